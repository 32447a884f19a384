// The quick money-movement journal window as the program opens it, on a
// whole company of each engine: from the main menu's command in the main
// window, a line typed with the keys a user presses and the Cari row its
// save posts, the defaults of a new line, the buttons and the group and kind
// columns by the line's state, a refused save, the delete question, the
// column pickers, the balance of the line's account, the filter the window
// opens with, two windows each with its own batch, printing and export.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "PaymentsFixture.h"
#include "accounts/Cari_Ara.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/Invariants.h"
#include "payments/Hizli_Cari.h"
#include "payments/Hizli_Cari_Islem.h"
#include "payments/Hizli_Cek_Senet_Ara.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

class HizliCariPencere : public ReceiptWindowTest {
 protected:
  void SetUp() override {
    ReceiptWindowTest::SetUp();
    if (HasFatalFailure()) return;
    registerDocumentsWindows();
    registerPaymentsWindows();
    unutSonSatir();
    account("C1", "C1", "ALİ", "ÇELİK", "0212 555 11 22");
    account("C2", "C2", "AYŞE", "ÖZ", "0216 444 33 22");
    for (const char* kasa : {"KASA1", "KASA2"})
      db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES (:k)"), {{L("k"), L(kasa)}});
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('B1', 'ZİRAAT', 'MERKEZ', 'TL')"));
  }
  void TearDown() override {
    ReceiptWindowTest::TearDown();
    unutSonSatir();
  }
  static void unutSonSatir() {
    for (QString* s : {&Son_Cari_Turu, &Son_Islem_Turu, &Son_Hesap_Kod1, &Son_Aciklama}) s->clear();
  }

  // The journal the menu command opened in the main window, active, the
  // focus on its grid.
  TFormHizli_Cari* ac() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("dxBarButton48Click")));
    TFormHizli_Cari* w = FormHizli_Cari;
    if (w) showActive(w, w->DBGrid1->view());
    return w;
  }
  static Dataset& lines(TFormHizli_Cari* w) { return w->islem().ADOQueryHizli_Cari; }
  // The current column's field as the grid declares it (PostgreSQL gives
  // the fields of "Select *" in lower case).
  static QString currentColumn(TFormHizli_Cari* w) {
    const Field* f = w->DBGrid1->currentField();
    if (!f) return QString();
    const int c = w->DBGrid1->columnOf(f->fieldName());
    return c >= 0 ? w->DBGrid1->columns().at(c).fieldName : f->fieldName();
  }
  static GridColumn column(TFormHizli_Cari* w, const char* field) {
    return w->DBGrid1->columns().at(w->DBGrid1->columnOf(L(field)));
  }

  // Which buttons are on, in the row's order.
  static QString buttons(TFormHizli_Cari* w) {
    const std::pair<QPushButton*, const char*> all[] = {
        {w->BtnYenit, "Yeni"}, {w->BtnKaydett, "Kaydet"}, {w->BtnSilt, "Sil"},    {w->Btniptalt, "İptal"},
        {w->BitBtn3, "Cari"},  {w->BitBtn1, "Filitre"},   {w->BitBtn5, "Yazdır"}, {w->BitBtn2, "Kapat"},
    };
    QStringList on;
    for (const auto& [b, name] : all)
      if (b->isEnabled()) on << QString::fromUtf8(name);
    return on.join(QLatin1Char(' '));
  }

  // Types into a grid cell of the current line as a user does: the cell
  // chosen, the text typed, Enter to the next cell.
  static void cell(TFormHizli_Cari* w, const char* field, const char* text) {
    w->DBGrid1->view()->setFocus();
    w->DBGrid1->setCurrentColumn(L(field));
    ASSERT_EQ(currentColumn(w), L(field));
    for (const QChar c : QString::fromUtf8(text)) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
  }

  // A "H-Tahsilat" line typed and saved with F2: desk, amount, account.
  void tahsilat(TFormHizli_Cari* w, const char* kasa, const char* borc, const char* cari) {
    press(Qt::Key_F8);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    ASSERT_EQ(currentColumn(w), L("Cari_Turu"));
    cell(w, "Cari_Turu", "Kasa");
    ASSERT_EQ(textOf(lines(w), L("Islem_Turu")), L("H-Tahsilat"));
    cell(w, "Hesap_Kod1", kasa);
    cell(w, "Borc", borc);
    cell(w, "K_Hesap_Kod1", cari);
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  }

  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
};
BALMO_ON_BOTH_ENGINES(HizliCariPencere);

}  // namespace

// The command opens a maximized child of the main window captioned
// "Hızlı Cari İşlemler"; a "H-Tahsilat" line typed with the keys and saved
// with F2 is stored in the window's batch and posts its one Cari row:
// the desk debited, the counter account credited.
TEST_P(HizliCariPencere, TypedCollectionLinePostsItsCariRow) {
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Hızlı Cari İşlemler"));
  EXPECT_EQ(w->objectName(), L("FormHizli_Cari"));
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_GT(w->islem().Kayit_Islem_No(), 0);

  ASSERT_NO_FATAL_FAILURE(tahsilat(w, "KASA1", "100", "C1"));
  const qint64 satir = qint64(numberOf(lines(w), L("Kayit_no")));
  ASSERT_GT(satir, 0);
  Dataset line(db.get(), L("Select * From Hizli_Cari_Girisi Where Kayit_no=:n"));
  line.setParam(L("n"), double(satir));
  line.open();
  ASSERT_EQ(line.recordCount(), 1);
  EXPECT_EQ(textOf(line, L("Cari_Turu")), L("Kasa"));
  EXPECT_EQ(textOf(line, L("Islem_Turu")), L("H-Tahsilat"));
  EXPECT_EQ(textOf(line, L("Hesap_Kod1")), L("KASA1"));
  EXPECT_EQ(textOf(line, L("K_Hesap_Kod1")), L("C1"));
  EXPECT_DOUBLE_EQ(numberOf(line, L("Borc")), 100);
  EXPECT_DOUBLE_EQ(numberOf(line, L("K_Alacak")), 100);
  EXPECT_EQ(qint64(numberOf(line, L("Kayit_Islem_No"))), w->islem().Kayit_Islem_No());

  Dataset cari(db.get(), L("Select * From Cari Where Cari_Kodu_A=:k"));
  cari.setParam(L("k"), Hizli_Cari_Anahtar(satir));
  cari.open();
  ASSERT_EQ(cari.recordCount(), 1);
  EXPECT_EQ(textOf(cari, L("Kasa_Kodu")), L("KASA1"));
  EXPECT_DOUBLE_EQ(numberOf(cari, L("Kasa_Borc")), 100);
  EXPECT_EQ(textOf(cari, L("Car_Kod")), L("C1"));
  EXPECT_DOUBLE_EQ(numberOf(cari, L("Cari_Alacak")), 100);
  // The grid shows the batch's lines, on the saved one, amounts formatted.
  EXPECT_EQ(lines(w).recordCount(), 1);
  EXPECT_EQ(lines(w).field(L("Borc")).displayFormat, L("#,##0.00"));

  // The line being typed shows its amount as the saved ones do, with the
  // workstation's decimal comma.
  press(Qt::Key_F8);
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  cell(w, "Borc", "1234,5");
  EXPECT_DOUBLE_EQ(numberOf(lines(w), L("Borc")), 1234.5);
  const QModelIndex typed = w->DBGrid1->view()->currentIndex();
  const int borc = w->DBGrid1->columnOf(L("Borc"));
  EXPECT_EQ(w->DBGrid1->model()->index(typed.row(), borc).data().toString(), L("1.234,50"));
  cell(w, "K_Hesap_Kod1", "C2");
  press(Qt::Key_F2);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  const QStringList faults = fixtures::companyInvariants(*db);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
}

// F8 on the first line of the run gives only the currencies, today and the
// batch; once a line is saved, F8 in a journal opened later repeats its
// group, kind, first code and description. Each of two journals opened by
// the command saves into its own batch.
TEST_P(HizliCariPencere, NewLineDefaultsAndOneBatchPerWindow) {
  TFormHizli_Cari* w1 = ac();
  ASSERT_NE(w1, nullptr);
  press(Qt::Key_F8);
  Dataset& l1 = lines(w1);
  ASSERT_EQ(l1.state(), DatasetState::Insert);
  EXPECT_EQ(textOf(l1, L("Cari_Turu")), QString());
  EXPECT_EQ(textOf(l1, L("Islem_Turu")), QString());
  EXPECT_EQ(textOf(l1, L("Doviz")), L("TL"));
  EXPECT_EQ(textOf(l1, L("K_Doviz")), L("TL"));
  EXPECT_EQ(l1.field(L("Tarih")).asDateTime().date(), QDate::currentDate());
  EXPECT_EQ(qint64(numberOf(l1, L("Kayit_Islem_No"))), w1->islem().Kayit_Islem_No());
  press(Qt::Key_Escape);
  ASSERT_EQ(l1.state(), DatasetState::Browse);
  ASSERT_NO_FATAL_FAILURE(tahsilat(w1, "KASA1", "40", "C1"));

  TFormHizli_Cari* w2 = ac();
  ASSERT_NE(w2, nullptr);
  ASSERT_NE(w1, w2);
  EXPECT_EQ(frame->findChildren<TFormHizli_Cari*>().size(), 2);
  EXPECT_NE(w1->islem().Kayit_Islem_No(), w2->islem().Kayit_Islem_No());
  press(Qt::Key_F8);
  Dataset& l2 = lines(w2);
  ASSERT_EQ(l2.state(), DatasetState::Insert);
  EXPECT_EQ(textOf(l2, L("Cari_Turu")), L("Kasa"));
  EXPECT_EQ(textOf(l2, L("Islem_Turu")), L("H-Tahsilat"));
  EXPECT_EQ(textOf(l2, L("Hesap_Kod1")), L("KASA1"));
  cell(w2, "Borc", "60");
  cell(w2, "K_Hesap_Kod1", "C2");
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  ASSERT_EQ(l2.state(), DatasetState::Browse);

  // Back in the first journal, one more line there.
  frame->findChild<QMdiArea*>()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w1->parentWidget()));
  showActive(w1, w1->DBGrid1->view());
  ASSERT_NO_FATAL_FAILURE(tahsilat(w1, "KASA2", "5", "C2"));
  for (TFormHizli_Cari* w : {w1, w2}) {
    SCOPED_TRACE(w == w1 ? "first" : "second");
    const SqlParams p{{L("b"), double(w->islem().Kayit_Islem_No())}};
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi WHERE Kayit_Islem_No=:b"), p), w == w1 ? 2 : 1);
    EXPECT_EQ(lines(w).recordCount(), w == w1 ? 2 : 1);
  }
}

// The buttons and the group and kind columns follow the line's state:
// browsing, a new line, a saved line typed into, cancelled.
TEST_P(HizliCariPencere, ButtonsAndGroupColumnsFollowTheLineState) {
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  const unsigned krem = 0xFFFCFDC8u;
  const auto check = [&](const char* step, const char* on, bool ekleniyor) {
    SCOPED_TRACE(step);
    EXPECT_EQ(buttons(w), L(on));
    for (const char* f : {"Cari_Turu", "Islem_Turu"}) {
      EXPECT_EQ(column(w, f).readOnly, !ekleniyor) << f;
      EXPECT_EQ(column(w, f).background, ekleniyor ? 0u : krem) << f;
    }
    // "Rapor Al" reads saved lines only, whatever the line being typed.
    EXPECT_TRUE(w->BitBtn4->isEnabled());
  };
  check("opened", "Yeni Sil Cari Filitre Yazdır Kapat", false);
  press(Qt::Key_F8);
  check("new line", "Yeni Kaydet İptal Cari Filitre Yazdır", true);
  press(Qt::Key_Escape);
  check("cancelled", "Yeni Sil Cari Filitre Yazdır Kapat", false);
  ASSERT_NO_FATAL_FAILURE(tahsilat(w, "KASA1", "100", "C1"));
  check("saved", "Yeni Sil Cari Filitre Yazdır Kapat", false);
  // The kind of a saved "H-Tahsilat" line: the desk, the amount in "Borç",
  // the account in column 10.
  EXPECT_EQ(column(w, "Hesap_Kod1").caption, L("Kasa Kodu"));
  EXPECT_TRUE(column(w, "Borc").visible);
  EXPECT_FALSE(column(w, "Borc").readOnly);
  // The side the kind does not take stays in sight for the other lines,
  // cream and not typed into.
  EXPECT_TRUE(column(w, "Alacak").visible);
  EXPECT_TRUE(column(w, "Alacak").readOnly);
  EXPECT_EQ(column(w, "Alacak").background, krem);
  EXPECT_EQ(column(w, "K_Hesap_Kod1").caption, L("Cari Kod"));
  EXPECT_EQ(column(w, "K_Hesap_Kod_Ack1").background, krem);
  EXPECT_FALSE(column(w, "Ozel_Kod1").visible);
  EXPECT_EQ(column(w, "Islem_Turu").pickList, Islem_Turu_Listesi(L("Kasa")));
  cell(w, "Aciklama", "NOT");
  ASSERT_EQ(lines(w).state(), DatasetState::Edit);
  check("saved line typed into", "Yeni Kaydet İptal Cari Filitre Yazdır", false);
  // Ctrl+F10 and the close button do nothing while a line is typed.
  {
    dialogs::Script script;
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  press(Qt::Key_Escape);
  check("edit cancelled", "Yeni Sil Cari Filitre Yazdır Kapat", false);
  EXPECT_EQ(textOf(lines(w), L("Aciklama")), QString());
}

// A save the checks refuse shows the refusal and keeps the line in
// insertion with everything typed; F8 then adds nothing.
TEST_P(HizliCariPencere, RefusedSaveKeepsTheLine) {
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  press(Qt::Key_F8);
  cell(w, "Cari_Turu", "Kasa");
  cell(w, "Borc", "75");
  cell(w, "Aciklama", "YARIM");
  // Enter out of the last cell passes through the group's cell again: the
  // group written there once more keeps what was typed.
  ASSERT_EQ(currentColumn(w), L("Cari_Turu"));
  for (Qt::Key key : {Qt::Key_F2, Qt::Key_F8}) {
    SCOPED_TRACE(key == Qt::Key_F2 ? "F2" : "F8");
    dialogs::Script script;
    script.answer(dialogs::Answer::Ok);
    press(key);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().text, L("Hesap Kodunu Giriniz...!"));
    EXPECT_EQ(lines(w).state(), DatasetState::Insert);
    EXPECT_EQ(textOf(lines(w), L("Cari_Turu")), L("Kasa"));
    EXPECT_DOUBLE_EQ(numberOf(lines(w), L("Borc")), 75);
    EXPECT_EQ(textOf(lines(w), L("Aciklama")), L("YARIM"));
    EXPECT_TRUE(w->isAncestorOf(focused()));
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi")), 0);
  // Typed to the end, the same line saves.
  cell(w, "Hesap_Kod1", "KASA1");
  cell(w, "K_Hesap_Kod1", "C1");
  dialogs::Script script;
  press(Qt::Key_F2);
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi WHERE Aciklama='YARIM'")), 1);
}

// Ctrl+F10: nothing on an empty grid; on a line the question, No keeps the
// line and its row, Yes deletes both. The keys stay with the grid.
TEST_P(HizliCariPencere, DeleteAsksAndNoKeepsTheLine) {
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  ASSERT_NO_FATAL_FAILURE(tahsilat(w, "KASA1", "100", "C1"));
  const qint64 satir = qint64(numberOf(lines(w), L("Kayit_no")));
  const SqlParams p{{L("k"), Hizli_Cari_Anahtar(satir)}};
  const struct {
    const char* name;
    dialogs::Answer answer;
    int left;
  } cases[] = {{"No", dialogs::Answer::No, 1}, {"Yes", dialogs::Answer::Yes, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    script.answer(c.answer);
    press(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(script.shown().first().caption, L("Kayıt Sil"));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi")), c.left);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A=:k"), p), c.left);
    EXPECT_EQ(lines(w).recordCount(), c.left);
    EXPECT_TRUE(w->isAncestorOf(focused()));
  }
}

// F5 by column: the group and kind of a saved line, the document number
// of a line that is no cheque or note and the description open nothing; the desk
// code of a cash line opens the cash-desk list, whose OK writes the code
// into a browsed line (putting it into editing); the date picker writes
// the date.
TEST_P(HizliCariPencere, ColumnPickers) {
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(tahsilat(w, "KASA1", "100", "C1"));
  for (const char* f : {"Cari_Turu", "Islem_Turu", "Evrak_No", "Aciklama"}) {
    SCOPED_TRACE(f);
    dialogs::Script script;
    QStringList opened;
    script.onDialog([&](QDialog& d) {
      opened << d.windowTitle();
      return int(QDialog::Rejected);
    });
    w->DBGrid1->setCurrentColumn(L(f));
    press(Qt::Key_F5);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(L(",")).toStdString();
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  }
  {
    dialogs::Script script;
    QStringList opened;
    script.onDialog([&](QDialog& d) {
      opened << QString::fromLatin1(d.metaObject()->className()) + L(" ") + d.windowTitle();
      d.setProperty("choice", L("KASA2"));
      return int(QDialog::Accepted);
    });
    w->DBGrid1->setCurrentColumn(L("Hesap_Kod1"));
    press(Qt::Key_F5);
    EXPECT_EQ(opened, QStringList{L("TFormBankaAra Kasa_Kodu")});
  }
  EXPECT_EQ(lines(w).state(), DatasetState::Edit);
  EXPECT_EQ(textOf(lines(w), L("Hesap_Kod1")), L("KASA2"));
  {
    dialogs::Script script;
    QStringList opened;
    script.onDialog([&](QDialog& d) {
      opened << QString::fromLatin1(d.metaObject()->className());
      d.setProperty("choice", QDate(2026, 1, 15));
      return int(QDialog::Accepted);
    });
    w->DBGrid1->setCurrentColumn(L("Vade_Tar"));
    press(Qt::Key_F5);
    EXPECT_EQ(opened, QStringList{L("TFormTarih")});
  }
  EXPECT_EQ(lines(w).field(L("Vade_Tar")).asDateTime().date(), QDate(2026, 1, 15));
  dialogs::Script script;
  press(Qt::Key_F2);
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(db->scalar(L("SELECT Kasa_Kodu FROM Cari WHERE Cari_Kodu_A=:k"),
                       {{L("k"), Hizli_Cari_Anahtar(qint64(numberOf(lines(w), L("Kayit_no"))))}})
                .toString(),
            L("KASA2"));
}

// F12 on a "H-Tahsilat" line opens the balances of its counter account,
// on a "H-Cari Borçlandır" line those of its first code.
TEST_P(HizliCariPencere, F12OpensTheLinesAccountBalance) {
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(tahsilat(w, "KASA1", "100", "C1"));
  Dataset& bakiye = DataModule1->QueryVadeSiz_Kont;
  // The balances open in the due-accounts window over the journal.
  const auto f12 = [&](const char* hesap) {
    SCOPED_TRACE(hesap);
    bakiye.close();
    dialogs::Script script;
    QStringList opened;
    script.onDialog([&](QDialog& d) {
      opened << d.windowTitle();
      return int(QDialog::Rejected);
    });
    press(Qt::Key_F12);
    EXPECT_TRUE(bakiye.active());
    EXPECT_EQ(bakiye.param(L("Car_Kod")).toString(), L(hesap));
    EXPECT_EQ(opened, QStringList{L("Vadesi Gelen Hesaplar")});
    EXPECT_TRUE(w->isAncestorOf(focused()));
  };
  f12("C1");

  press(Qt::Key_F8);
  cell(w, "Cari_Turu", "Cari");
  ASSERT_EQ(textOf(lines(w), L("Islem_Turu")), L("H-Cari Alacaklandır"));
  w->DBGrid1->setCurrentColumn(L("Islem_Turu"));
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), L("İşlem Türü"));
      d.setProperty("choice", L("H-Cari Borçlandır"));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
  }
  ASSERT_EQ(textOf(lines(w), L("Islem_Turu")), L("H-Cari Borçlandır"));
  cell(w, "Hesap_Kod1", "C2");
  cell(w, "Borc", "10");
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  f12("C2");
}

// Opened, the window shows today's lines of every batch, ordered by date
// and number; other days' lines only when the filter asks for them.
TEST_P(HizliCariPencere, FilterDefaultsShowTodaysLinesOfEveryBatch) {
  const QDateTime bugun(QDate::currentDate(), QTime(0, 0));
  const struct {
    int batch;
    QDateTime tarih;
    const char* aciklama;
  } satirlar[] = {{901, bugun, "BUGÜN-A"}, {902, bugun.addDays(-1), "DÜN"}, {903, bugun, "BUGÜN-B"}};
  for (const auto& s : satirlar)
    db->exec(L("INSERT INTO Hizli_Cari_Girisi (Cari_Turu, Islem_Turu, Tarih, Hesap_Kod1, Borc, Alacak, Doviz, "
               "K_Doviz, Aciklama, Kayit_Islem_No) VALUES ('Cari', 'H-Cari Borçlandır', :t, 'C1', 5, 0, 'TL', 'TL', "
               ":a, :b)"),
             {{L("t"), s.tarih}, {L("a"), L(s.aciklama)}, {L("b"), s.batch}});
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->CheckBox5->isChecked());
  EXPECT_TRUE(w->CheckBox6->isChecked());
  EXPECT_EQ(w->dxDateEdit1->date(), QDate::currentDate());
  EXPECT_EQ(w->dxDateEdit2->date(), QDate::currentDate());
  EXPECT_EQ(w->ComboBox1->itemText(0), L("Kasa Seçiniz"));
  EXPECT_EQ(w->ComboBox1->count(), 3);
  EXPECT_EQ(w->ComboBox2->itemText(1), L("B1"));
  EXPECT_EQ(w->ComboBox3->currentText(), L("Cari İşlem Türü Seçin"));
  EXPECT_EQ(w->ComboBox7->count(), 10);
  EXPECT_TRUE(w->CheckBox7->isChecked());
  EXPECT_EQ(listedColumn(lines(w), L("Aciklama")), L("BUGÜN-A,BUGÜN-B"));

  w->dxDateEdit1->setDate(QDate::currentDate().addDays(-1));
  w->BitBtn1->click();
  EXPECT_EQ(listedColumn(lines(w), L("Aciklama")), L("DÜN,BUGÜN-A,BUGÜN-B"));
  // A saved line brings the grid back to the window's own batch.
  ASSERT_NO_FATAL_FAILURE(tahsilat(w, "KASA1", "1", "C1"));
  EXPECT_EQ(lines(w).recordCount(), 1);
}

// "Yazdır" with no template in the company's folder previews the program's
// own; "Excel'e Aktar" on the grid's menu writes the lines to a workbook.
TEST_P(HizliCariPencere, PrintWithoutTemplateAndExport) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), folder.path()}});
  DataModule2->TableSistem.requery();
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(tahsilat(w, "KASA1", "100", "C1"));
  {
    dialogs::Script script;
    QStringList shown;
    script.onDialog([&](QDialog& d) {
      shown << d.windowTitle();
      return int(QDialog::Accepted);
    });
    w->BitBtn5->click();
    EXPECT_EQ(shown, QStringList{L("Hızlı Cari İşlemler")});
    // The right button opens the same template in the designer.
    shown.clear();
    script.onDialog([&](QDialog& d) {
      shown << d.windowTitle();
      return int(QDialog::Rejected);
    });
    Q_EMIT w->BitBtn5->customContextMenuRequested(QPoint(2, 2));
    EXPECT_EQ(shown.size(), 1);
  }
  {
    dialogs::Script script;
    script.fileName(folder.filePath(L("hizli")));
    w->ExceleAktar1->trigger();
    for (const dialogs::Shown& m : script.shown()) EXPECT_NE(m.kind, dialogs::Kind::Warning) << m.text.toStdString();
  }
  // The program's template prints the lines.
  std::optional<Report> shipped = Report::loadFile(schema::shippedTemplate(L("Hizli_Cari.kreport")));
  ASSERT_TRUE(shipped.has_value());
  shipped->setDataset(&lines(w));
  const QString page = shipped->pageTexts(0).join(L("|"));
  EXPECT_TRUE(page.contains(L("Hızlı Cari İşlemler"))) << page.toStdString();
  EXPECT_TRUE(page.contains(L("H-Tahsilat"))) << page.toStdString();
  EXPECT_TRUE(page.contains(L("KASA1"))) << page.toStdString();
  QFile xlsx(folder.filePath(L("hizli.xlsx")));
  EXPECT_TRUE(xlsx.exists());
  EXPECT_GT(xlsx.size(), 0);
}

// Moving through lines of several kinds arranges the columns for each
// line: the first code's caption, which amounts show, the counter code.
TEST_P(HizliCariPencere, ColumnsFollowTheCurrentLinesKind) {
  const QDateTime bugun(QDate::currentDate(), QTime(0, 0));
  const struct {
    const char *grup, *tur, *kod, *ack1, *ack2, *kKod, *kAck1, *evrak;
    double borc, alacak;
    // What the grid shows on the line.
    const char *kodBasligi, *kKodBasligi;
    bool borcYazilir, alacakYazilir;
  } satirlar[] = {
      {"Kasa", "H-Tahsilat", "KASA1", "", "", "C1", "ALİ", "", 100, 0, "Kasa Kodu", "Cari Kod", true, false},
      {"Banka", "H-Gelen Havale", "B1", "ZİRAAT", "MERKEZ", "C2", "AYŞE", "", 2500.5, 0, "Hesap Numarası", "Cari Kod",
       true, false},
      {"Çek", "H-Çek Alınması", "C1", "ALİ", "", "", "", "Ç-1001", 0, 750, "Cari Kod", "", false, true},
      {"Cari", "H-Cari Borçlandır", "C2", "AYŞE", "", "", "", "", 12, 0, "Cari Kod", "", true, false},
      {"Kasa", "H-Personel Maaş", "C1", "ALİ", "ÇELİK", "KASA2", "", "", 9000, 0, "Personel No", "Kasa Kodu", true,
       false},
      {"Banka", "H-Banka Virman", "B1", "ZİRAAT", "MERKEZ", "B1", "ZİRAAT", "", 0, 400, "Hesap Numarası",
       "Hesap Numarası", true, true},
  };
  for (const auto& s : satirlar)
    db->exec(L("INSERT INTO Hizli_Cari_Girisi (Cari_Turu, Islem_Turu, Tarih, Hesap_Kod1, Hesap_Kod_Ack1, "
               "Hesap_Kod_Ack2, K_Hesap_Kod1, K_Hesap_Kod_Ack1, Evrak_No, Borc, Alacak, Doviz, K_Doviz, Aciklama, "
               "Kayit_Islem_No) VALUES (:g, :t, :d, :k, :a1, :a2, :kk, :ka, :e, :b, :al, 'TL', 'TL', 'DENEME', 900)"),
             {{L("g"), L(s.grup)},
              {L("t"), L(s.tur)},
              {L("d"), bugun},
              {L("k"), L(s.kod)},
              {L("a1"), L(s.ack1)},
              {L("a2"), L(s.ack2)},
              {L("kk"), L(s.kKod)},
              {L("ka"), L(s.kAck1)},
              {L("e"), L(s.evrak)},
              {L("b"), s.borc},
              {L("al"), s.alacak}});
  if (!frame) {
    mainWindow();
    frame->setGeometry(0, 0, 1366, 740);
  }
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(lines(w).recordCount(), int(std::size(satirlar)));
  // From the last line up, as the arrow keys move.
  lines(w).last();
  for (int i = int(std::size(satirlar)) - 1; i >= 0; --i) {
    const auto& s = satirlar[i];
    SCOPED_TRACE(s.tur);
    ASSERT_EQ(textOf(lines(w), L("Islem_Turu")), L(s.tur));
    EXPECT_EQ(column(w, "Hesap_Kod1").caption, L(s.kodBasligi));
    EXPECT_EQ(column(w, "K_Hesap_Kod1").caption.trimmed(), L(s.kKodBasligi));
    EXPECT_EQ(column(w, "K_Hesap_Kod1").visible, *s.kKodBasligi != 0);
    // A title the kind leaves empty is a blank header, not the field's name.
    const int kk = w->DBGrid1->columnOf(L("K_Hesap_Kod1"));
    EXPECT_EQ(w->DBGrid1->model()->headerData(kk, Qt::Horizontal).toString().trimmed(), L(s.kKodBasligi));
    // Both amounts are in sight on every line; only the kind's sides take
    // typing. Each line shows its own amount, whatever the current line's
    // kind: the cheque line's credit while a collection is current.
    for (const char* f : {"Borc", "Alacak"}) EXPECT_TRUE(column(w, f).visible) << f;
    EXPECT_EQ(column(w, "Borc").readOnly, !s.borcYazilir);
    EXPECT_EQ(column(w, "Alacak").readOnly, !s.alacakYazilir);
    EXPECT_EQ(w->DBGrid1->model()->headerData(w->DBGrid1->columnOf(L("Alacak")), Qt::Horizontal).toString(),
              L("Alacak"));
    const int alacak = w->DBGrid1->columnOf(L("Alacak")), borc = w->DBGrid1->columnOf(L("Borc"));
    EXPECT_EQ(w->DBGrid1->model()->index(2, alacak).data().toString(), L("750,00"));
    EXPECT_EQ(w->DBGrid1->model()->index(1, borc).data().toString(), L("2.500,50"));
    EXPECT_EQ(column(w, "Islem_Turu").pickList, Islem_Turu_Listesi(L(s.grup)));
    if (i == 1) screenshot(*frame, "Hizli_Cari_Havale");
    if (i > 0) press(Qt::Key_Up);
  }
  screenshot(*frame, "Hizli_Cari_Tahsilat");
}

// The account-range buttons: OK on the first sets both bounds, on the
// second only the upper one; a cancel empties its own bound. "Filitre Et"
// then keeps the lines whose first or counter code is an account in range.
TEST_P(HizliCariPencere, AccountRangePickersAndTheirFilter) {
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(tahsilat(w, "KASA1", "10", "C1"));
  ASSERT_NO_FATAL_FAILURE(tahsilat(w, "KASA1", "20", "C2"));
  const struct {
    const char* name;
    bool first;          // SpeedButton1, else SpeedButton2
    const char* chosen;  // nullptr: cancelled
    const char *edit1, *edit2, *edit3, *edit4;
    const char* lines;  // the amounts the filter then shows
  } cases[] = {
      {"lower and upper", true, "C1", "C1", "ALİ ÇELİK", "C1", "ALİ ÇELİK", "10"},
      {"upper only", false, "C2", "C1", "ALİ ÇELİK", "C2", "AYŞE ÖZ", "10,20"},
      {"lower cancelled", true, nullptr, "", "", "C2", "AYŞE ÖZ", "10,20"},
      {"upper cancelled", false, nullptr, "", "", "", "", "10,20"},
      {"only the second", true, "C2", "C2", "AYŞE ÖZ", "C2", "AYŞE ÖZ", "20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    if (c.chosen)
      script.onDialog(pickAccount(L(c.chosen)));
    else
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    (c.first ? w->SpeedButton1 : w->SpeedButton2)->click();
    EXPECT_EQ(w->Edit1->text(), L(c.edit1));
    EXPECT_EQ(w->Edit2->text(), L(c.edit2));
    EXPECT_EQ(w->Edit3->text(), L(c.edit3));
    EXPECT_EQ(w->Edit4->text(), L(c.edit4));
    w->BitBtn1->click();
    QStringList amounts;
    for (const QString& b : listedColumn(lines(w), L("Borc")).split(L(","))) amounts << QString::number(b.toDouble());
    EXPECT_EQ(amounts.join(L(",")), L(c.lines));
  }
}

// F5 while a new line is typed: the group and kind columns open the text
// chooser with the groups or the group's kinds; a code column the picker
// its caption names: "Cari Kod" the account picker with its kind box
// emptied and fixed (every kind), "Personel No" and "Genel Gider" the same
// picker fixed on staff or on expense accounts, "Hesap Numarası" the bank
// account picker. Each choice is written, a code with what its look-up
// fills beside it.
TEST_P(HizliCariPencere, ColumnPickersWhileInserting) {
  for (const auto& [kod, ad, cins] : {std::tuple{"P1", "VELİ", "Personel"}, std::tuple{"G1", "KİRA", "Genel Giderler"}})
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad, Cins) VALUES (:k, :a, 'KAYA', :c)"),
             {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("c"), L(cins)}});
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  press(Qt::Key_F8);
  const QVariantMap hesap{{L("Hesap_no"), L("B1")}};
  const struct {
    const char* column;
    const char* opens;  // class and caption
    QStringList rows;   // the chooser's rows
    QVariant choice;    // none: the account picker chooses `value`
    const char* value;  // what the column then holds
    const char* kindBox = "";  // the account picker's kind box: "fixed:<text>"
    const char* ack1 = nullptr;  // the side's descriptions then
    const char* ack2 = nullptr;
  } cases[] = {
      {"Cari_Turu",
       "TFormPesin_Ekran Ödeme Türü",
       {L("Cari"), L("Banka"), L("Kasa"), L("Çek"), L("Senet")},
       L("Kasa"),
       "Kasa"},
      {"Islem_Turu", "TFormPesin_Ekran İşlem Türü", Islem_Turu_Listesi(L("Kasa")), L("H-Ödeme"), "H-Ödeme"},
      {"K_Hesap_Kod1", "TFormCari_Ara Cari Ara", {}, QVariant(), "C2", "fixed:"},
      {"Islem_Turu", "TFormPesin_Ekran İşlem Türü", Islem_Turu_Listesi(L("Kasa")), L("H-Personel Maaş"),
       "H-Personel Maaş"},
      {"Hesap_Kod1", "TFormCari_Ara Cari Ara", {}, QVariant(), "P1", "fixed:Personel", "VELİ", "KAYA"},
      {"Islem_Turu", "TFormPesin_Ekran İşlem Türü", Islem_Turu_Listesi(L("Kasa")), L("H-Genel Gider"),
       "H-Genel Gider"},
      {"Hesap_Kod1", "TFormCari_Ara Cari Ara", {}, QVariant(), "G1", "fixed:Genel Giderler", "KİRA", "KAYA"},
      {"Cari_Turu",
       "TFormPesin_Ekran Ödeme Türü",
       {L("Cari"), L("Banka"), L("Kasa"), L("Çek"), L("Senet")},
       L("Banka"),
       "Banka"},
      {"Hesap_Kod1", "TFormBankaHesapAra Banka Hesap Ara", {}, hesap, "B1", "", "ZİRAAT", "MERKEZ"},
      {"Cari_Turu",
       "TFormPesin_Ekran Ödeme Türü",
       {L("Cari"), L("Banka"), L("Kasa"), L("Çek"), L("Senet")},
       L("Cari"),
       "Cari"},
      {"Hesap_Kod1", "TFormCari_Ara Cari Ara", {}, QVariant(), "C1", "fixed:", "ALİ", "ÇELİK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + c.value);
    dialogs::Script script;
    QString opened;
    QString kindBox;
    script.onDialog([&](QDialog& d) {
      opened = QString::fromLatin1(d.metaObject()->className()) + L(" ") + d.windowTitle();
      if (auto* cari = qobject_cast<TFormCari_Ara*>(&d))
        kindBox = (cari->ComboBox1->isEnabled() ? L("open:") : L("fixed:")) + cari->ComboBox1->currentText();
      if (c.choice.isValid()) {
        d.setProperty("choice", c.choice);
        return int(QDialog::Accepted);
      }
      return pickAccount(L(c.value))(d);
    });
    w->DBGrid1->view()->setFocus();
    w->DBGrid1->setCurrentColumn(L(c.column));
    press(Qt::Key_F5);
    EXPECT_EQ(opened, L(c.opens));
    EXPECT_EQ(kindBox, L(c.kindBox));
    EXPECT_EQ(textOf(lines(w), L(c.column)), L(c.value));
    if (c.ack1) {
      EXPECT_EQ(textOf(lines(w), L("Hesap_Kod_Ack1")), L(c.ack1));
      EXPECT_EQ(textOf(lines(w), L("Hesap_Kod_Ack2")), L(c.ack2));
    }
    EXPECT_EQ(lines(w).state(), DatasetState::Insert);
    EXPECT_TRUE(w->isAncestorOf(focused()));
  }
  // The line as the pickers left it is a whole "Cari" line.
  EXPECT_EQ(textOf(lines(w), L("Islem_Turu")), L("H-Cari Alacaklandır"));
  EXPECT_EQ(column(w, "Alacak").caption, L("Alacak"));
  EXPECT_TRUE(column(w, "Alacak").visible);
  press(Qt::Key_Escape);
}

// Closing the journal while a line is typed asks whether to save it: Yes
// saves it, No gives it up; a line the checks refuse is told about before
// it is given up, never dropped silently.
TEST_P(HizliCariPencere, ClosingWithATypedLineAsks) {
  const struct {
    const char* name;
    dialogs::Answer answer;
    bool complete;
    int saved;
    QStringList told;
  } cases[] = {
      {"Yes", dialogs::Answer::Yes, true, 1, {L("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?")}},
      {"No", dialogs::Answer::No, true, 0, {L("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?")}},
      {"Yes but refused",
       dialogs::Answer::Yes,
       false,
       0,
       {L("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?"), L("Karşı Hesap Kodunu Giriniz...!")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(L("DELETE FROM Hizli_Cari_Girisi"));
    TFormHizli_Cari* w = ac();
    ASSERT_NE(w, nullptr);
    press(Qt::Key_F8);
    cell(w, "Cari_Turu", "Kasa");
    cell(w, "Hesap_Kod1", "KASA1");
    cell(w, "Borc", "30");
    if (c.complete) cell(w, "K_Hesap_Kod1", "C1");
    QPointer<TFormHizli_Cari> kalan(w);
    dialogs::Script script;
    script.answer(c.answer).answer(dialogs::Answer::Ok).answer(dialogs::Answer::Ok);
    w->parentWidget()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList told;
    for (const dialogs::Shown& m : script.shown())
      if (m.kind != dialogs::Kind::Information) told << m.text;
    EXPECT_EQ(told, c.told);
    EXPECT_TRUE(kalan.isNull());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi")), c.saved);
  }
}

// A line of an earlier batch the filter showed, changed in the grid and
// saved by moving to another row, moves into this window's batch; once the
// move is over the grid shows the window's batch on that line.
TEST_P(HizliCariPencere, LineSavedByMovingBringsBackTheBatch) {
  const QDateTime bugun(QDate::currentDate(), QTime(0, 0));
  for (const char* aciklama : {"ESKİ-A", "ESKİ-B"})
    db->exec(L("INSERT INTO Hizli_Cari_Girisi (Cari_Turu, Islem_Turu, Tarih, Hesap_Kod1, Borc, Alacak, Doviz, "
               "K_Doviz, Aciklama, Kayit_Islem_No) VALUES ('Cari', 'H-Cari Borçlandır', :t, 'C1', 5, 0, 'TL', 'TL', "
               ":a, 901)"),
             {{L("t"), bugun}, {L("a"), L(aciklama)}});
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(listedColumn(lines(w), L("Aciklama")), L("ESKİ-A,ESKİ-B"));
  lines(w).first();
  {
    // Enter out of the last cell moves to the next line, saving this one.
    dialogs::Script script;
    cell(w, "Aciklama", "YENİ");
    QApplication::sendPostedEvents();
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(listedColumn(lines(w), L("Aciklama")), L("YENİ"));
  EXPECT_EQ(textOf(lines(w), L("Aciklama")), L("YENİ"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi WHERE Aciklama='YENİ' AND Kayit_Islem_No=:b"),
                  {{L("b"), double(w->islem().Kayit_Islem_No())}}),
            1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Aciklama='YENİ'")), 1);
}

namespace {

// Cheque lines written straight into the journal table: two cheques
// received from C1 a month ago, and on request Ç-1 given back to C1 today.
void cekGecmisi(Connection& db, bool verilen) {
  const QDateTime once(QDate::currentDate().addDays(-30), QTime(0, 0));
  const QDateTime bugun(QDate::currentDate(), QTime(0, 0));
  const struct {
    const char *tur, *evrak;
    QDateTime tarih;
    QDate vade;
    double borc, alacak;
    const char* aciklama;
  } satirlar[] = {
      {"H-Çek Alınması", "Ç-1", once, QDate(2026, 5, 1), 0, 100, "ÇEK A"},
      {"H-Çek Alınması", "Ç-2", once, QDate(2026, 6, 1), 0, 50, "ÇEK B"},
      {"H-Çek Verilmesi", "Ç-1", bugun, QDate(2026, 5, 1), 100, 0, "ÇEK A {Evrak İade Edildi}"},
  };
  for (const auto& s : satirlar) {
    if (!verilen && s.borc > 0) continue;
    db.exec(L("INSERT INTO Hizli_Cari_Girisi (Cari_Turu, Islem_Turu, Tarih, Vade_Tar, Hesap_Kod1, Hesap_Kod_Ack1, "
              "Evrak_No, Borc, Alacak, Doviz, K_Doviz, Aciklama, Kayit_Islem_No) VALUES ('Çek', :t, :d, :v, 'C1', "
              "'ALİ', :e, :b, :a, 'TL', 'TL', :ac, 900)"),
            {{L("t"), L(s.tur)},
             {L("d"), s.tarih},
             {L("v"), QDateTime(s.vade, QTime(0, 0))},
             {L("e"), L(s.evrak)},
             {L("b"), s.borc},
             {L("a"), s.alacak},
             {L("ac"), L(s.aciklama)}});
  }
}

// The descriptions of a dataset's rows in its order.
QStringList aciklamalari(Dataset& d) {
  QStringList out;
  const int i = d.field(L("Aciklama")).index();
  for (int r = 0; r < d.recordCount(); ++r) out << d.valueAt(r, i).toString();
  return out;
}

// Double-clicks the current cell of a grid.
void hucreyeCiftTikla(QTableView* v) {
  const QRect r = v->visualRect(v->currentIndex());
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

// A "H-Çek Verilmesi" line for the account a cheque came from: F5 or a
// double click on its document number opens the document picker over the
// journal, listing the cheques in hand; the row chosen writes its number
// and fills the line (the amount on the other side, the due date, the
// description of a cheque given back); F2 saves it with its Cari row and
// the focus is in the grid again. "Evrak Listesi" then shows the history
// of the line's cheque.
TEST_P(HizliCariPencere, DocumentPickerFillsAChequeLine) {
  cekGecmisi(*db, false);
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* how;
    const char* evrak;
    QStringList listed;  // the picker's rows
    const char* borc;
    QDate vade;
    const char* aciklama;
  } cases[] = {
      {"F5", "Ç-1", {L("ÇEK A"), L("ÇEK B")}, "100", QDate(2026, 5, 1), "ÇEK A {Evrak İade Edildi}"},
      {"double click", "Ç-2", {L("ÇEK B")}, "50", QDate(2026, 6, 1), "ÇEK B {Evrak İade Edildi}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    press(Qt::Key_F8);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    cell(w, "Cari_Turu", "Çek");
    {
      dialogs::Script script;
      script.onDialog([](QDialog& d) {
        d.setProperty("choice", L("H-Çek Verilmesi"));
        return int(QDialog::Accepted);
      });
      w->DBGrid1->setCurrentColumn(L("Islem_Turu"));
      press(Qt::Key_F5);
    }
    cell(w, "Hesap_Kod1", "C1");
    w->DBGrid1->setCurrentColumn(L("Evrak_No"));
    dialogs::Script script;
    QStringList opened, listed;
    script.onDialog([&](QDialog& d) {
      opened << QString::fromLatin1(d.metaObject()->className());
      auto* p = qobject_cast<TFormHizli_Cek_Senet_Ara*>(&d);
      if (!p) return int(QDialog::Rejected);
      EXPECT_EQ(p->parentWidget(), w);
      EXPECT_FALSE(p->BitBtn3->isEnabled());
      showActive(p, p->DBGrid1->view());
      listed = aciklamalari(p->ADOQueryCek_Senet_Ara);
      EXPECT_TRUE(p->ADOQueryCek_Senet_Ara.locate(L("Evrak_No"), L(c.evrak)));
      press(Qt::Key_Return);
      return p->result();
    });
    if (QString::fromUtf8(c.how) == L("F5"))
      press(Qt::Key_F5);
    else
      hucreyeCiftTikla(w->DBGrid1->view());
    EXPECT_EQ(opened, QStringList{L("TFormHizli_Cek_Senet_Ara")});
    EXPECT_EQ(listed, c.listed);
    Dataset& l = lines(w);
    EXPECT_EQ(textOf(l, L("Evrak_No")), L(c.evrak));
    EXPECT_EQ(numberOf(l, L("Borc")), L(c.borc).toDouble());
    EXPECT_EQ(numberOf(l, L("Alacak")), 0.0);
    EXPECT_EQ(l.field(L("Vade_Tar")).asDateTime().date().toString(Qt::ISODate), c.vade.toString(Qt::ISODate));
    EXPECT_EQ(textOf(l, L("Aciklama")), L(c.aciklama));

    dialogs::Script kayit;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : kayit.shown()) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_EQ(l.state(), DatasetState::Browse);
    EXPECT_TRUE(w->DBGrid1->isAncestorOf(focused()));
    const qint64 satir = qint64(numberOf(l, L("Kayit_no")));
    EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Hizli_Cari_Girisi WHERE Kayit_no=:n AND Evrak_No=:e"),
                         {{L("n"), satir}, {L("e"), L(c.evrak)}})
                  .toString(),
              L(c.aciklama));
    Dataset cari(db.get(), L("Select * From Cari Where Cari_Kodu_A=:k"));
    cari.setParam(L("k"), Hizli_Cari_Anahtar(satir));
    cari.open();
    ASSERT_EQ(cari.recordCount(), 1);
    EXPECT_EQ(textOf(cari, L("Car_Kod")), L("C1"));
    EXPECT_EQ(textOf(cari, L("Fatura")), L(c.evrak));
    EXPECT_EQ(numberOf(cari, L("Cari_Borc")), L(c.borc).toDouble());
  }

  // "Evrak Listesi" on the line just saved: its cheque's whole history.
  dialogs::Script script;
  QStringList listed;
  script.onDialog([&](QDialog& d) {
    auto* p = qobject_cast<TFormHizli_Cek_Senet_Ara*>(&d);
    EXPECT_NE(p, nullptr) << d.metaObject()->className();
    if (!p) return int(QDialog::Rejected);
    EXPECT_EQ(p->parentWidget(), w);
    EXPECT_TRUE(p->BitBtn3->isEnabled());
    listed = aciklamalari(p->ADOQueryCek_Senet_Ara);
    return int(QDialog::Rejected);
  });
  QTest::mouseClick(w->BitBtn6, Qt::LeftButton);
  EXPECT_EQ(listed, QStringList({L("ÇEK B"), L("ÇEK B {Evrak İade Edildi}")}));
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// A saved cheque line whose due date is corrected keeps the correction
// when its document number is passed through, typed again or with its
// editor opened by a double click (the picker given up) and left with
// Enter; F2 saves the corrected date.
TEST_P(HizliCariPencere, ACorrectedChequeLineKeepsItsDueDateThroughTheNumber) {
  cekGecmisi(*db, true);
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  Dataset& l = lines(w);
  ASSERT_TRUE(l.locate(L("Aciklama"), L("ÇEK A {Evrak İade Edildi}")));
  const qint64 satir = qint64(numberOf(l, L("Kayit_no")));
  const struct {
    const char* how;
    QDate vade;
  } cases[] = {
      {"typed again", QDate(2027, 1, 15)},
      {"editor opened by a double click", QDate(2027, 2, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    {
      dialogs::Script script;
      script.onDialog([&](QDialog& d) {
        d.setProperty("choice", c.vade);
        return int(QDialog::Accepted);
      });
      w->DBGrid1->view()->setFocus();
      w->DBGrid1->setCurrentColumn(L("Vade_Tar"));
      press(Qt::Key_F5);
    }
    ASSERT_EQ(l.state(), DatasetState::Edit);
    ASSERT_EQ(l.field(L("Vade_Tar")).asDateTime().date().toString(Qt::ISODate), c.vade.toString(Qt::ISODate));
    if (QString::fromUtf8(c.how) == L("typed again")) {
      cell(w, "Evrak_No", "Ç-1");
    } else {
      dialogs::Script script;
      QStringList opened;
      script.onDialog([&](QDialog& d) {
        opened << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
      });
      w->DBGrid1->setCurrentColumn(L("Evrak_No"));
      hucreyeCiftTikla(w->DBGrid1->view());
      EXPECT_EQ(opened, QStringList{L("TFormHizli_Cek_Senet_Ara")});
      press(Qt::Key_Return);
    }
    EXPECT_EQ(textOf(l, L("Evrak_No")), L("Ç-1"));
    EXPECT_EQ(l.field(L("Vade_Tar")).asDateTime().date().toString(Qt::ISODate), c.vade.toString(Qt::ISODate));
    EXPECT_EQ(numberOf(l, L("Borc")), 100.0);
    dialogs::Script kayit;
    press(Qt::Key_F2);
    EXPECT_TRUE(kayit.shown().isEmpty());
    ASSERT_EQ(l.state(), DatasetState::Browse);
    EXPECT_EQ(db->scalar(L("SELECT Vade_Tar FROM Hizli_Cari_Girisi WHERE Kayit_no=:n"), {{L("n"), satir}})
                  .toDateTime()
                  .date()
                  .toString(Qt::ISODate),
              c.vade.toString(Qt::ISODate));
  }
}

// Codes typed through the grid in lower case are stored as the registers
// spell them, the account with its name beside it, on the line and in its
// Cari row.
TEST_P(HizliCariPencere, TypedCodesBecomeTheRegistersCapitals) {
  db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad, Cins) VALUES ('İADE', 'İADE HESABI', '', 'Müşteri')"));
  TFormHizli_Cari* w = ac();
  ASSERT_NE(w, nullptr);
  const struct {
    const char *kasa, *cari;
    const char *kasaKodu, *cariKodu, *ad;
  } cases[] = {
      {"kasa1", "c2", "KASA1", "C2", "AYŞE"},
      {"KASA2", "iade", "KASA2", "İADE", "İADE HESABI"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kasa) + " " + c.cari);
    ASSERT_NO_FATAL_FAILURE(tahsilat(w, c.kasa, "10", c.cari));
    Dataset& l = lines(w);
    EXPECT_EQ(textOf(l, L("Hesap_Kod1")), L(c.kasaKodu));
    EXPECT_EQ(textOf(l, L("K_Hesap_Kod1")), L(c.cariKodu));
    EXPECT_EQ(textOf(l, L("K_Hesap_Kod_Ack1")), L(c.ad));
    Dataset cari(db.get(), L("Select * From Cari Where Cari_Kodu_A=:k"));
    cari.setParam(L("k"), Hizli_Cari_Anahtar(qint64(numberOf(l, L("Kayit_no")))));
    cari.open();
    ASSERT_EQ(cari.recordCount(), 1);
    EXPECT_EQ(textOf(cari, L("Kasa_Kodu")), L(c.kasaKodu));
    EXPECT_EQ(textOf(cari, L("Car_Kod")), L(c.cariKodu));
  }
}
