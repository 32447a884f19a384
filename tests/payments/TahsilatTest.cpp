// The receipt window as the program opens it, from the main menu's commands
// in the main window and modally for one customer, on a whole company of
// each engine: its kind and caption, a receipt and its line typed with the
// keys a user presses and what they post, the deletes and their questions,
// the command states, the kind switch, the receipt buttons, the line search,
// the due-date picker, the open-item links and the print's values.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <functional>

#include "PaymentsFixture.h"
#include "accounts/Hesap_Kapat.h"
#include "data/DataModule2.h"
#include "data/SayiToYazi.h"
#include "payments/TahMakAra.h"
#include "payments/Tarih.h"
#include "platform/DataControls.h"
#include "platform/Report.h"

namespace {

class Tahsilat : public ReceiptWindowTest {
 protected:
  void SetUp() override {
    ReceiptWindowTest::SetUp();
    if (HasFatalFailure()) return;
    account("M1", "M1", "ALİ", "ÇELİK", "0212 555 11 22");
    account("M2", "M2", "AYŞE", "ÖZ", "0216 444 33 22", "USD");
  }

  int count(const char* sql) { return db->scalar(QString::fromUtf8(sql)).toInt(); }

  static Dataset& header(TFormTahsilatMak1* w) { return w->makbuz.TableTahsilatMak; }
  static Dataset& lines(TFormTahsilatMak1* w) { return w->makbuz.TableTahsilat_Alt; }
  static double shownNo(TFormTahsilatMak1* w) {
    Dataset& h = header(w);
    return h.active() && !h.isEmpty() ? h.field(QStringLiteral("Makbuz_No")).asFloat() : -1;
  }

  // A new receipt for M1 typed with the keys: F8, the account picked, F2.
  static void newReceipt(TFormTahsilatMak1* w, const char* cari = "M1") {
    showActive(w, w->DBGrid1->view());
    dialogs::Script script;
    script.onDialog(pickAccount(QString::fromUtf8(cari)));
    press(Qt::Key_F8);
    ASSERT_EQ(header(w).state(), DatasetState::Insert);
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_EQ(header(w).state(), DatasetState::Browse);
    EXPECT_TRUE(script.unused().isEmpty());
  }

  // Ins, the amount typed into the cell the window leaves the focus on,
  // Enter, F2.
  static void newLine(TFormTahsilatMak1* w, const char* miktar) {
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    ASSERT_EQ(focused(), w->DBGrid1->view());
    ASSERT_NE(w->DBGrid1->currentField(), nullptr);
    EXPECT_EQ(w->DBGrid1->currentField()->fieldName().toLower(), QStringLiteral("miktar"));
    for (const QChar c : QString::fromUtf8(miktar)) typeIntoFocus(QString(c));  // the first key opens the cell
    press(Qt::Key_Return);
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }

  // Which of the window's commands are on: "Yeni Kaydet ..." in a fixed order.
  static QString enabledCommands(TFormTahsilatMak1* w) {
    const std::pair<QWidget*, const char*> all[] = {
        {w->BitBtn1, "Yeni"},         {w->BitBtn2, "Kaydet"},     {w->BitBtn3, "Değiştir"},    {w->BitBtn4, "Sil"},
        {w->BitBtn5, "İptal"},        {w->BitBtn6, "Yazdır"},     {w->BitBtn7, "SatırEkle"},   {w->BitBtn8, "SatırSil"},
        {w->BitBtn9, "Ara"},          {w->BitBtn10, "KalanCari"}, {w->BitBtn11, "HesapKapat"}, {w->BitBtn12, "Kapat"},
        {w->SpeedButton1, "CariSeç"}, {w->SpeedButton2, "İlk"},
    };
    QStringList on;
    for (const auto& [b, name] : all)
      if (b->isEnabled()) on << QString::fromUtf8(name);
    return on.join(QLatin1Char(' '));
  }
};
BALMO_ON_BOTH_ENGINES(Tahsilat);

}  // namespace

// Each command opens a child of the main window on its kind and caption,
// showing a receipt of that kind, whose header boxes take no typing until a
// command puts the header into edit.
TEST_P(Tahsilat, MenuCommandsOpenTheirKind) {
  receipt(L("Tahsilat"), 5, QDate(2026, 3, 1), "M1", {100});
  receipt(L("Tediye"), 7, QDate(2026, 3, 1), "M1", {40});
  const struct {
    const char *command, *kind, *caption;
    double makbuzNo;
  } cases[] = {
      {"TahsilatMakbuzu1Click", "Tahsilat", "Tahsilat İşlemi", 5},
      {"TediyeMakbuzu1Click", "Tediye", "Ödeme İşlemi", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TFormTahsilatMak1* w = openFromMenu(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(frame->childWindows().contains(w));
    EXPECT_EQ(w->objectName(), L("FormTahsilatMak1"));
    EXPECT_EQ(w->windowTitle(), L(c.caption));
    EXPECT_EQ(w->kind(), L(c.kind));
    EXPECT_EQ(shownNo(w), c.makbuzNo);
    EXPECT_EQ(lines(w).recordCount(), 1);

    showActive(w, w->DBEdit1);
    typeIntoFocus(L("X"));
    EXPECT_EQ(header(w).state(), DatasetState::Browse);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormTahsilatMak1, nullptr);
  }
}

// F8, the account, F2, Ins, an amount, Enter, F2: the receipt and its line
// are saved, the line posts its movement and the total follows; F10 and
// Ctrl+F10 ask with their texts, and Yes takes the line with its movement,
// then the receipt.
TEST_P(Tahsilat, ReceiptTypedWithKeysPostsAndDeletes) {
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newReceipt(w));
  EXPECT_EQ(textOf(header(w), L("Musteri_No")), L("M1"));
  EXPECT_EQ(w->DBEdit3->text(), L("ALİ"));
  EXPECT_EQ(w->DBEdit5->text(), L("0212 555 11 22"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak WHERE Islem_Turu='Tahsilat' AND Cari_Kod='M1'"), 1);

  ASSERT_NO_FATAL_FAILURE(newLine(w, "150"));
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Taksilat_Alt")).toDouble(), 150);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT SUM(Cari_Alacak) FROM Cari WHERE Car_Kod='M1'")).toDouble(), 150);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT GToplam FROM TahsilatMak")).toDouble(), 150);
  EXPECT_DOUBLE_EQ(header(w).field(L("GToplam")).asFloat(), 150);

  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    press(Qt::Key_F10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 1);
    press(Qt::Key_F10);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(script.shown()[1].caption, L("Kayıt Sil"));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cari WHERE Car_Kod='M1'"), 0);
  ASSERT_TRUE(focused() && w->isAncestorOf(focused()));

  ASSERT_NO_FATAL_FAILURE(newLine(w, "20"));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text,
              L("Alt Kayıtlarla Birlikte Tahsilat İşlemini Silmek İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(script.shown()[0].caption, L("Kayıt Sil"));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cari"), 0);
}

// A receipt saved without its account: the focus goes to "Müşteri No" and
// nothing is written; Esc gives the new receipt up.
TEST_P(Tahsilat, SaveWithoutAccountFocusesTheAccount) {
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  press(Qt::Key_F8);
  ASSERT_EQ(header(w).state(), DatasetState::Insert);
  showActive(w, w->DBEdit7);
  press(Qt::Key_F2);
  EXPECT_EQ(header(w).state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBEdit1);
  press(Qt::Key_Escape);
  EXPECT_EQ(header(w).state(), DatasetState::Browse);
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 0);
  EXPECT_TRUE(script.shown().size() == 1) << "only the account picker";
}

// The commands follow the header's and the line's states; the account
// picker follows the header, and with Ayar_Cari_Degistir only a new
// receipt's.
TEST_P(Tahsilat, CommandStatesFollowTheStates) {
  receipt(L("Tahsilat"), 5, QDate(2026, 3, 1), "M1", {100});
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  const QString always = L("Yeni Yazdır SatırEkle KalanCari");
  EXPECT_EQ(enabledCommands(w), L("Yeni Değiştir Sil Yazdır SatırEkle SatırSil Ara KalanCari HesapKapat Kapat İlk"));

  press(Qt::Key_F7);
  EXPECT_EQ(header(w).state(), DatasetState::Edit);
  EXPECT_EQ(focused(), w->DBEdit7);
  EXPECT_EQ(enabledCommands(w), L("Yeni Kaydet İptal Yazdır SatırEkle KalanCari CariSeç İlk"));
  Ayar_Cari_Degistir = L("True");
  w->Buton_Durum();
  EXPECT_FALSE(w->SpeedButton1->isEnabled());
  press(Qt::Key_Escape);
  EXPECT_EQ(header(w).state(), DatasetState::Browse);

  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F8);
  }
  EXPECT_TRUE(w->SpeedButton1->isEnabled());
  press(Qt::Key_Escape);
  Ayar_Cari_Degistir = L("False");

  showActive(w, w->DBGrid1->view());
  press(Qt::Key_Insert);
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  EXPECT_EQ(enabledCommands(w), L("Yeni Kaydet İptal Yazdır SatırEkle KalanCari İlk"));
  // Keys of disabled commands do nothing: F10 asks no question.
  dialogs::Script script;
  press(Qt::Key_F10);
  EXPECT_TRUE(script.shown().isEmpty());
  press(Qt::Key_Escape);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(lines(w).recordCount(), 1);
}

// The kind menu switches kind and caption; a line the rules refuse keeps the
// window on its kind after Yes and is given up after No.
TEST_P(Tahsilat, KindMenuSwitchesAndAsksForWhatIsPending) {
  receipt(L("Tahsilat"), 5, QDate(2026, 3, 1), "M1", {100});
  receipt(L("Tediye"), 7, QDate(2026, 3, 1), "M1", {40});
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);

  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(w->PopupMenu1->isVisible());
  w->PopupMenu1->close();
  EXPECT_EQ(w->PopupMenu1->actions().size(), 2);
  w->TEDYEMAKBUZU1->trigger();
  EXPECT_EQ(w->windowTitle(), L("Ödeme İşlemi"));
  EXPECT_EQ(w->kind(), L("Tediye"));
  EXPECT_EQ(shownNo(w), 7);

  // A line with no amount: refused by the rules, so the switch asks.
  showActive(w, w->DBGrid1->view());
  press(Qt::Key_Insert);
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->TAHSLATMAKBUZU1->trigger();
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.shown().last().text, L("Aktif Kayıttaki Değişiklikleri Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().last().caption, L("Kayıt Değişiklikleri"));
  }
  EXPECT_EQ(w->kind(), L("Tediye"));
  EXPECT_EQ(lines(w).state(), DatasetState::Insert);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    w->TAHSLATMAKBUZU1->trigger();
  }
  EXPECT_EQ(w->kind(), L("Tahsilat"));
  EXPECT_EQ(w->windowTitle(), L("Tahsilat İşlemi"));
  EXPECT_EQ(shownNo(w), 5);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 2);
}

// The receipt buttons walk the kind's receipts by date and number; "last"
// is the one entered last, here the first by date.
TEST_P(Tahsilat, ReceiptButtonsWalkTheKind) {
  // Entered in this order; by date and number: 2 (1 March), 1, 3 (5 March).
  receipt(L("Tahsilat"), 1, QDate(2026, 3, 5), "M1");
  receipt(L("Tahsilat"), 3, QDate(2026, 3, 5), "M1");
  receipt(L("Tediye"), 9, QDate(2026, 3, 2), "M1");
  receipt(L("Tahsilat"), 2, QDate(2026, 3, 1), "M1");
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  const struct {
    QToolButton* button;
    double makbuzNo;
  } steps[] = {
      {w->SpeedButton5, 2}, {w->SpeedButton4, 1}, {w->SpeedButton4, 3}, {w->SpeedButton3, 1},
      {w->SpeedButton3, 2}, {w->SpeedButton3, 2}, {w->SpeedButton4, 1}, {w->SpeedButton2, 2},
  };
  int i = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(i++);
    s.button->click();
    EXPECT_EQ(shownNo(w), s.makbuzNo);
  }
}

// A new receipt still without its account is saved as "Kaydet" saves it
// before the receipt buttons or F8 move on: the header's refusal is told,
// the account picker opens, and the new receipt stays being typed. A
// header change that saves is saved, and the move goes on.
TEST_P(Tahsilat, MovesSaveWhatIsPendingFirst) {
  receipt(L("Tahsilat"), 1, QDate(2026, 3, 1), "M1", {10});
  receipt(L("Tahsilat"), 2, QDate(2026, 3, 2), "M1", {20});
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(shownNo(w), 1);
  const struct {
    const char* name;
    std::function<void()> move;
  } moves[] = {
      {"first", [w] { w->SpeedButton2->click(); }}, {"previous", [w] { w->SpeedButton3->click(); }},
      {"next", [w] { w->SpeedButton4->click(); }},  {"last", [w] { w->SpeedButton5->click(); }},
      {"F8", [] { press(Qt::Key_F8); }},
  };
  const auto cancelled = [](QDialog&) { return int(QDialog::Rejected); };
  for (const auto& mv : moves) {
    SCOPED_TRACE(mv.name);
    dialogs::Script script;
    script.onDialog(cancelled).onDialog(cancelled);
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_F8);
    ASSERT_EQ(header(w).state(), DatasetState::Insert);
    mv.move();
    EXPECT_EQ(header(w).state(), DatasetState::Insert);
    ASSERT_EQ(script.shown().size(), 3);  // the picker, the refusal, the picker
    EXPECT_EQ(script.shown().at(1).text, L("Müşteri Bilgilerini Lütfen Giriniz...!"));
    EXPECT_EQ(script.shown().at(1).caption, L("Müşteri Bilgisi"));
    press(Qt::Key_Escape);
    EXPECT_EQ(header(w).state(), DatasetState::Browse);
    EXPECT_EQ(shownNo(w), 1);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 2);

  press(Qt::Key_F7);
  ASSERT_EQ(header(w).state(), DatasetState::Edit);
  header(w).field(L("Aciklama")).setValue(L("DEĞİŞTİ"));
  w->SpeedButton4->click();
  EXPECT_EQ(shownNo(w), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak WHERE Makbuz_No = 1 AND Aciklama = 'DEĞİŞTİ'"), 1);
}

// The amounts show in the company's price format: the total, the lines and
// the current line's card instalments.
TEST_P(Tahsilat, AmountsShowInThePriceFormat) {
  Fiyat_Formati = L("#,##0.000");
  receipt(L("Tahsilat"), 1, QDate(2026, 3, 1), "M1", {1234.5});
  db->exec(L("UPDATE TahsilatMak SET GToplam = 1234.5"));
  db->exec(L("INSERT INTO Visa_Taksiti (Islem_No, Bnk_Vade, Bnk_Ytn_Fiyat, Fiyat, Taksit) "
             "SELECT Kayit_No, Tarih, 1209.81, 1234.5, 1 FROM Taksilat_Alt"));
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  Dataset& v = w->makbuz.ADOQueryVisa_Taksit;
  ASSERT_EQ(v.recordCount(), 1);
  const struct {
    Dataset* d;
    const char *field, *text;
  } cases[] = {{&header(w), "GToplam", "1.234,500"},
               {&lines(w), "Miktar", "1.234,500"},
               {&v, "Fiyat", "1.234,500"},
               {&v, "Bnk_Ytn_Fiyat", "1.209,810"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(c.d->field(L(c.field)).displayText(), L(c.text));
  }
  EXPECT_EQ(w->DBEdit8->text(), L("1.234,500"));
}

// F11: the search of the kind's lines; the chosen line's receipt is shown on
// that line.
TEST_P(Tahsilat, SearchShowsTheChosenLinesReceipt) {
  receipt(L("Tahsilat"), 1, QDate(2026, 3, 1), "M1", {10});
  const qint64 second = receipt(L("Tahsilat"), 2, QDate(2026, 3, 2), "M2", {20, 30});
  const qint64 line30 = db->scalar(L("SELECT Kayit_No FROM Taksilat_Alt WHERE Miktar=30")).toLongLong();
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(shownNo(w), 1);
  dialogs::Script script;
  QString seen;
  script.onDialog([&seen, line30](QDialog& d) {
    auto* f = qobject_cast<TFormTahMakAra*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    seen = f->windowTitle();
    showActive(f, f->dxDBGrid1->view());
    EXPECT_TRUE(f->TableTahsilatMak.locate(L("Kayit_No"), line30));
    press(Qt::Key_Return);
    return f->result();
  });
  press(Qt::Key_F11);
  EXPECT_EQ(seen, L("Tahsilat Ara"));
  EXPECT_EQ(header(w).field(L("Kayit_No")).asInteger(), second);
  EXPECT_EQ(lines(w).field(L("Kayit_No")).asInteger(), line30);
}

// F5 on the due date: the date picker's OK writes its date, "Temizle"
// empties the cell, "İptal" leaves it; F2 saves what was written.
TEST_P(Tahsilat, DueDatePickerWritesClearsOrLeaves) {
  receipt(L("Tahsilat"), 1, QDate(2026, 3, 1), "M1", {10});
  db->exec(L("UPDATE Taksilat_Alt SET Vade_Tarihi=:d"), {{L("d"), QDateTime(QDate(2026, 4, 1), QTime(0, 0))}});
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  const struct {
    const char* name;
    int button;  // 1 OK, 2 Temizle, 3 İptal
    QDate stored;
  } cases[] = {
      {"OK", 1, QDate(2026, 5, 20)},
      {"İptal", 3, QDate(2026, 5, 20)},
      {"Temizle", 2, QDate()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    showActive(w, w->DBGrid1->view());
    w->DBGrid1->setCurrentColumn(L("Vade_Tarihi"));
    dialogs::Script script;
    QDate offered;
    script.onDialog([&c, &offered](QDialog& d) {
      auto* t = qobject_cast<TFormTarih*>(&d);
      EXPECT_NE(t, nullptr);
      if (!t) return int(QDialog::Rejected);
      offered = t->MonthCalendar1->selectedDate();
      t->MonthCalendar1->setSelectedDate(QDate(2026, 5, 20));
      (c.button == 1 ? t->BitBtn1 : c.button == 2 ? t->BitBtn2 : t->BitBtn3)->click();
      return t->result();
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(offered.isValid());
    if (c.button != 3) {
      EXPECT_EQ(lines(w).state(), DatasetState::Edit);
      press(Qt::Key_F2);
    }
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
    EXPECT_EQ(db->scalar(L("SELECT Vade_Tarihi FROM Taksilat_Alt")).toDate(), c.stored);
  }
}

// "Hesap Kapat" opens the open-item links of the receipt shown, by kind,
// record number, account, name and currency.
TEST_P(Tahsilat, OpenItemLinksOfTheReceipt) {
  const qint64 no = receipt(L("Tahsilat"), 1, QDate(2026, 3, 1), "M1", {10});
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  QStringList seen;
  script.onDialog([&seen](QDialog& d) {
    auto* f = qobject_cast<TFormHesap_Kapat*>(&d);
    EXPECT_NE(f, nullptr);
    if (f) seen << f->Edit1->text() << f->Edit2->text() << f->Edit3->text() << f->Edit4->text() << f->Label4->text();
    return int(QDialog::Rejected);
  });
  w->BitBtn11->click();
  EXPECT_EQ(seen, (QStringList{L("M1"), L("AD SOYAD"), L("TL"), L("Tahsilat"), QString::number(no)}));
}

// The print: the kind's shipped template with the receipt's values, the
// amount in words by the sub-unit rule, and a template of the company's
// folder in place of the shipped one.
TEST_P(Tahsilat, PrintValuesAndTemplates) {
  receipt(L("Tahsilat"), 12, QDate(2026, 3, 1), "M1");
  receipt(L("Tediye"), 13, QDate(2026, 3, 1), "M1");
  db->exec(L("UPDATE TahsilatMak SET Toplam=1234.5, GToplam=1234.5, Doviz='TL', Aciklama='KİRA'"));
  EXPECT_EQ(TFormTahsilatMak1::Yalniz(1234.5), Yaziya_Cevir(L("1234")) + L(" TL ") + Yaziya_Cevir(L("50")) + L(" Kr"));
  EXPECT_EQ(TFormTahsilatMak1::Yalniz(12.999), Yaziya_Cevir(L("13")) + L(" TL "));

  const struct {
    const char *command, *title, *tip, *makbuzNo;
  } cases[] = {
      {"TahsilatMakbuzu1Click", "KASA TAHSİLAT MAKBUZU", "TAHSİLAT", "12"},
      {"TediyeMakbuzu1Click", "KASA TEDİYE MAKBUZU", "TEDİYE", "13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TFormTahsilatMak1* w = openFromMenu(c.command);
    ASSERT_NE(w, nullptr);
    std::optional<Report> report = w->Rapor_Hazirla();
    ASSERT_TRUE(report.has_value());
    const QStringList texts = report->pageTexts(0);
    for (const QString& t :
         {L(c.title), L(c.tip), L("FİŞ NO"), L(c.makbuzNo), L("TOPLAM TL TUTARI"), L("TOPLAM TL TUTAR"), L("1.234,50"),
          L("KİRA"), L("AD SOYAD"), TFormTahsilatMak1::Yalniz(1234.5)})
      EXPECT_TRUE(texts.contains(t)) << t.toStdString() << " in " << texts.join(L("|")).toStdString();
    EXPECT_EQ(texts.count(L("TEST FİRMA")), 2);  // the title at the top and at the foot
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      EXPECT_TRUE(report->exportPdf(QString::fromLocal8Bit(dir) + L("/") + L(c.tip) + L(".pdf")));
    closeWindow(w);
  }

  // The company's own template wins.
  const QString folder = home.path() + L("/Raporlar");
  QDir().mkpath(folder);
  QFile shipped(schema::shippedTemplate(L("Tahsilat.kreport")));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QFile own(folder + L("/Tahsilat.kreport"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.write(QString::fromUtf8(shipped.readAll()).replace(L("KASA TAHSİLAT MAKBUZU"), L("FİRMANIN MAKBUZU")).toUtf8());
  own.close();
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:f"), {{L("f"), folder}});
  DataModule2->TableSistem.requery();
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  std::optional<Report> report = w->Rapor_Hazirla();
  ASSERT_TRUE(report.has_value());
  EXPECT_TRUE(report->pageTexts(0).contains(L("FİRMANIN MAKBUZU")));
  EXPECT_TRUE(report->exportPdf(home.path() + L("/makbuz.pdf")));
}

// The modal opening for a customer: a new receipt of the kind for the
// account, its name and telephone from the register, no account picker;
// Esc gives it up, the kind menu renames the dialog, Esc closes it.
TEST_P(Tahsilat, ModalOpeningPresetsTheAccount) {
  const struct {
    const char *kind, *caption, *doviz, *expectedDoviz;
  } cases[] = {
      {"Tediye", "Ödeme İşlemi", "", "TL"},
      {"Tahsilat", "Tahsilat İşlemi", "USD", "USD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    WindowRequest r{L("TFormTahsilatMak1")};
    r.showing = Showing::Modal;
    r.kind = L(c.kind);
    r.extra.insert(L("Musteri_No"), L("M2"));
    r.extra.insert(L("Car_Kod"), L("M2"));
    r.extra.insert(L("Doviz"), L(c.doviz));
    dialogs::Script script;
    QStringList seen;
    script.onDialog([&seen](QDialog& d) {
      auto* w = d.findChild<TFormTahsilatMak1*>();
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      Dataset& h = w->makbuz.TableTahsilatMak;
      seen << d.windowTitle() << w->kind() << QString::number(int(h.state()));
      for (const char* f : {"Musteri_No", "Cari_Kod", "Ad", "Soyad", "Tel", "Doviz"}) seen << textOf(h, L(f));
      // Esc gives the new receipt up; the kind menu renames the dialog too;
      // Esc closes the window.
      showActive(&d, w->DBEdit7);
      press(Qt::Key_Escape);
      EXPECT_EQ(h.state(), DatasetState::Browse);
      EXPECT_TRUE(d.isVisible());
      w->TAHSLATMAKBUZU1->trigger();
      seen << d.windowTitle();
      press(Qt::Key_Escape);
      EXPECT_FALSE(d.isVisible());
      return d.result();
    });
    EXPECT_EQ(windows::exec(r), QDialog::Rejected);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(seen, (QStringList{L(c.caption), L(c.kind), QString::number(int(DatasetState::Insert)), L("M2"), L("M2"),
                                 L("AYŞE"), L("ÖZ"), L("0216 444 33 22"), L(c.expectedDoviz), L("Tahsilat İşlemi")}));
    EXPECT_EQ(FormTahsilatMak1, nullptr);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 0);
}

// A picture of the window with a receipt of three lines.
TEST_P(Tahsilat, Screenshot) {
  const qint64 no = receipt(L("Tahsilat"), 12, QDate(2026, 3, 1), "M1", {150, 2500.75, 40});
  db->exec(L("UPDATE TahsilatMak SET Tel='0212 555 11 22', Aciklama='MART AYI KİRA VE AİDAT', Toplam=2690.75, "
             "GToplam=2690.75 WHERE Kayit_No=:k"),
           {{L("k"), no}});
  db->exec(L("UPDATE Taksilat_Alt SET Vade_Tarihi=:d, Aciklama='MART KİRA' WHERE Miktar=2500.75"),
           {{L("d"), QDateTime(QDate(2026, 3, 31), QTime(0, 0))}});
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(lines(w).recordCount(), 3);
  EXPECT_EQ(w->DBEdit8->text(), L("2.690,75"));
  screenshot(*w, "TahsilatMak1");
}

// The line keys around the grid: with quick entry the account picked for a
// new receipt is followed by its first line; moving into the grid saves the
// header being typed; a line the rules refuse puts the focus on its column;
// F7 on a line being typed opens the calculator on the cell and writes its
// result; Space types "000" into the amount.
TEST_P(Tahsilat, LineKeysAroundTheGrid) {
  db->exec(L("UPDATE Sistem SET Tah_Ted_Hizli='True'"));
  DataModule2->TableSistem.requery();
  // The documents' calculator stands in by name: it hands back 99 for the value it got.
  QVariant offered;
  windows::registerWindow(L("TFormHesapMakinasi"), [&offered](const WindowRequest& r) -> QWidget* {
    offered = r.extra.value(L("value"));
    auto* d = new QDialog;
    d->setObjectName(L("FormHesapMakinasi"));
    d->setProperty("choice", 99.0);
    return d;
  });
  TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog(pickAccount(L("M1")));
    press(Qt::Key_F8);
  }
  EXPECT_EQ(header(w).state(), DatasetState::Browse);
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 1);
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBGrid1->view());

  // Nothing typed but a description: F2 is refused and the amount's column has the focus.
  w->DBGrid1->setCurrentColumn(L("Aciklama"));
  typeIntoFocus(L("A"));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(lines(w).state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBGrid1->view());
  ASSERT_NE(w->DBGrid1->currentField(), nullptr);
  EXPECT_EQ(w->DBGrid1->currentField()->fieldName().toLower(), L("miktar"));

  // F7 on the amount while the line is typed: the calculator's result.
  ASSERT_FALSE(w->BitBtn3->isEnabled());
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) { return d.objectName() == L("FormHesapMakinasi") ? int(QDialog::Accepted) : 0; });
    press(Qt::Key_F7);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_DOUBLE_EQ(offered.toDouble(), 0);
  EXPECT_DOUBLE_EQ(lines(w).field(L("Miktar")).asFloat(), 99);
  press(Qt::Key_F2);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Taksilat_Alt")).toDouble(), 99);

  // Space in the amount types "000".
  press(Qt::Key_Insert);
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  typeIntoFocus(L("7"));
  press(Qt::Key_Space);
  press(Qt::Key_F2);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt WHERE Miktar=7000"), 1);

  // F7 then a new number typed into "Makbuz No"; going into the grid saves it.
  showActive(w, w->DBEdit1);
  press(Qt::Key_F7);
  ASSERT_EQ(focused(), w->DBEdit7);
  typeIntoFocus(L("77"));
  w->DBGrid1->view()->setFocus();
  EXPECT_EQ(header(w).state(), DatasetState::Browse);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Makbuz_No FROM TahsilatMak")).toDouble(), 77);

  // Esc while nothing is typed closes the window.
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormTahsilatMak1, nullptr);
}

// Closing the window while a line is typed asks to save it: Yes saves it, No
// gives it up.
TEST_P(Tahsilat, ClosingAsksForWhatIsTyped) {
  receipt(L("Tahsilat"), 1, QDate(2026, 3, 1), "M1");
  for (const auto& [answer, saved] : {std::pair{dialogs::Answer::Yes, 1}, std::pair{dialogs::Answer::No, 0}}) {
    SCOPED_TRACE(saved);
    db->exec(L("DELETE FROM Taksilat_Alt"));
    TFormTahsilatMak1* w = openFromMenu("TahsilatMakbuzu1Click");
    ASSERT_NE(w, nullptr);
    press(Qt::Key_Insert);
    for (const QChar c : L("25")) typeIntoFocus(QString(c));
    dialogs::Script script;
    script.answer(answer);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(FormTahsilatMak1, nullptr);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt WHERE Miktar=25"), saved);
  }
}
