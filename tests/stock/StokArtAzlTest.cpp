// The stock slip opened as the program opens it, by the main window's five
// slip commands (and by a record's document), on a whole company of each
// engine: the kind and caption each command opens on, a slip with a line
// saved through the window moving the stock the kind's way and its delete
// moving it back, the transaction numbers, a date change reaching the
// lines, the kind switch's question and the closing question.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolBar>

#include "data/Evrak_Ac.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Notices.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "stock/StokArtAzl.h"

namespace {

// Command, kind, caption.
struct Komut {
  const char* command;
  const char* kind;
  const char* caption;
};
const Komut kKomutlar[] = {
    {"StokArtr1Click", "Stok Artır", "Stok Artır"}, {"StokAzalt1Click", "Stok Azalt", "Stok Azalt"},
    {"FireFii2Click", "Fire", "Stok Fire"},         {"SarfFii1Click", "Sarf", "Stok Sarf"},
    {"DevirFii1Click", "Devir", "Stok Devir"},
};

class StokArtAzl : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("K1"));
    db->exec(L("UPDATE Stok SET Kalan_Mal=0 WHERE Mal_Kodu='K1'"));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'Adet', 1)"));
  }

  // A saved slip of the kind written directly.
  qint64 slip(const char* kind, QDate tarih = QDate(2026, 12, 1)) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Kalan_Banka) VALUES (:t, :d, 'False')"),
             {{L("t"), L(kind)}, {L("d"), tarih}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  // The slip window the command opened, shown and active.
  TFormStokArtAzl* open(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormStokArtAzl* w = FormStokArtAzl;
    if (w) showActive(w);
    return w;
  }
  double value(const char* sql) { return db->scalar(L(sql)).toDouble(); }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }

  // F8 and F2: a new slip saved as it comes.
  static void newSlip(TFormStokArtAzl* w) {
    w->Belge_No->setFocus();
    press(Qt::Key_F8);
    ASSERT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
    w->Belge_No->setFocus();
    press(Qt::Key_F2);
    ASSERT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  }
  // Ins, its stock search cancelled: the new line waits for its item.
  static void insertLine(TFormStokArtAzl* w) {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      d.reject();
      return d.result();
    });
    w->Belge_No->setFocus();
    press(Qt::Key_Insert);
    EXPECT_EQ(script.shown().size(), 1);
  }
  // A line of n K1 at 10 TL added with Ins and saved with F2.
  static void newLine(TFormStokArtAzl* w, double n) {
    insertLine(w);
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    ASSERT_EQ(s.state(), DatasetState::Insert);
    for (const auto& [f, v] : SqlParams{{L("Mal_Kodu"), L("K1")},
                                        {L("Mal_Adi"), L("K1 adı")},
                                        {L("Miktar_Birim"), L("Adet")},
                                        {L("Miktar"), n},
                                        {L("Fiyat_Kur"), L("TL")},
                                        {L("Kdv_Dahil"), L("Dahil Değil")},
                                        {L("KDV_O"), 0.0},
                                        {L("Fiyat"), 10.0}})
      s.field(f).setValue(v);
    w->Belge_No->setFocus();
    press(Qt::Key_F2);
    ASSERT_FALSE(s.editing());
  }
};
BALMO_ON_BOTH_ENGINES(StokArtAzl);

}  // namespace

// Each slip command makes a new window on its kind, with the command's
// caption, the kind's oldest slip and the slip grid's layout.
TEST_P(StokArtAzl, EachCommandOpensANewWindowOnItsKind) {
  for (const Komut& k : kKomutlar) {
    slip(k.kind, QDate(2026, 12, 2));
    slip(k.kind, QDate(2026, 11, 30));
  }
  mainWindow();
  int windowsOpen = 0;
  for (const Komut& k : kKomutlar) {
    TFormStokArtAzl* w = open(k.command);
    ASSERT_NE(w, nullptr) << k.command;
    EXPECT_EQ(frame->childWindows().size(), ++windowsOpen) << k.command;
    EXPECT_EQ(w->windowTitle(), L(k.caption)) << k.command;
    EXPECT_EQ(w->kind(), L(k.kind)) << k.command;
    Dataset& h = w->belge->TableSatis_Isl_Irs;
    EXPECT_EQ(textOf(h, L("Islem_Turu")), L(k.kind)) << k.command;
    EXPECT_EQ(valueOf(h, L("Tarih")).toDate(), QDate(2026, 11, 30)) << k.command;
    EXPECT_EQ(w->DBGrid1->columns().at(1).fieldName, L("Mal_Kodu")) << k.command;
    EXPECT_EQ(w->DBGrid1->columns().at(19).fieldName, L("Kalan_Kendi")) << k.command;
  }
}

// A slip with a line saved through the window: the header's slip values,
// the line's direction and signed quantity, the item's stock totals; the
// slip's delete takes the stock back.
TEST_P(StokArtAzl, ASlipMovesTheStockItsKindsWayAndItsDeleteMovesItBack) {
  const struct {
    const Komut& komut;
    const char* genelIslem;
    double satirMiktar, kalanMal;
    const char* toplam;  // the Stok column of the kind's direction
  } cases[] = {
      {kKomutlar[0], "Giriş", 3, 3, "Gelen_Mal"},  {kKomutlar[1], "Çıkış", -3, -3, "Cikan_Mal"},
      {kKomutlar[2], "Çıkış", -3, -3, "Fire_Mal"}, {kKomutlar[3], "Çıkış", -3, -3, "Kullanilan_Mal"},
      {kKomutlar[4], "Giriş", 3, 3, "Devir"},
  };
  db->exec(L("UPDATE Sistem SET Masraf='%'"));
  DataModule2->TableSistem.requery();
  mainWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.komut.kind);
    TFormStokArtAzl* w = open(c.komut.command);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newSlip(w));
    const qint64 h = w->belge->kayitNo();
    ASSERT_GT(h, 0);
    const SqlParams key{{L("h"), h}};
    EXPECT_EQ(db->scalar(L("SELECT Irsaliye FROM Satis_Islem WHERE Kayit_No=:h"), key).toString(), L("Stok Art/Azl"));
    EXPECT_EQ(db->scalar(L("SELECT Gen_Mas_Tur FROM Satis_Islem WHERE Kayit_No=:h"), key).toString(), L("%"));
    EXPECT_EQ(db->scalar(L("SELECT Islem_Turu FROM Satis_Islem WHERE Kayit_No=:h"), key).toString(), L(c.komut.kind));

    ASSERT_NO_FATAL_FAILURE(newLine(w, 3));
    EXPECT_EQ(db->scalar(L("SELECT Genel_Islem FROM Satis_Alt WHERE Islem_No=:h"), key).toString(), L(c.genelIslem));
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Satir_Miktar FROM Satis_Alt WHERE Islem_No=:h"), key).toDouble(),
                     c.satirMiktar);
    EXPECT_DOUBLE_EQ(value("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'"), c.kalanMal);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT %1 FROM Stok WHERE Mal_Kodu='K1'").arg(L(c.toplam))).toDouble(), 3);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No=:h"), key).toDouble(), 30);

    {
      dialogs::Script script;
      script.answer(dialogs::Answer::Yes);
      w->Belge_No->setFocus();
      press(Qt::Key_F10, Qt::ControlModifier);
      ASSERT_EQ(script.shown().size(), 1);
      EXPECT_EQ(script.shown().at(0).text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?\nStok ve Cari deki "
                                             "Bütün Kayıtları Etkileyecek Bir İşlem yapıyorsunuz...!"));
      EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Islem_Kur"), 0);
    EXPECT_DOUBLE_EQ(value("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'"), 0);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT %1 FROM Stok WHERE Mal_Kodu='K1'").arg(L(c.toplam))).toDouble(), 0);
  }
}

// A new slip draws its transaction number at once: one given up with Esc
// leaves its number unused.
TEST_P(StokArtAzl, ACancelledNewSlipLeavesAGapInTheNumbers) {
  TFormStokArtAzl* w = open("StokArtr1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  const qint64 first = value("SELECT MAX(Islem_Kayit_No) FROM Satis_Islem");
  w->Belge_No->setFocus();
  press(Qt::Key_F8);
  ASSERT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
  w->Belge_No->setFocus();
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 2);
  EXPECT_EQ(qint64(value("SELECT MAX(Islem_Kayit_No) FROM Satis_Islem")), first + 2);
}

// A saved slip's new date reaches its lines' date and month; another
// header change leaves them alone.
TEST_P(StokArtAzl, ADateChangeMovesTheLinesDateAndMonth) {
  TFormStokArtAzl* w = open("StokAzalt1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, 1));
  ASSERT_NO_FATAL_FAILURE(newLine(w, 2));
  Dataset& h = w->belge->TableSatis_Isl_Irs;

  h.edit();
  h.field(L("Belge_No")).setValue(L("B-1"));
  w->Belge_No->setFocus();
  press(Qt::Key_F2);
  ASSERT_FALSE(h.editing());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Ay='03.2025'"), 0);

  h.edit();
  h.field(L("Tarih")).setValue(QDateTime(QDate(2025, 3, 14), QTime()));
  w->Belge_No->setFocus();
  press(Qt::Key_F2);
  ASSERT_FALSE(h.editing());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Ay='03.2025'"), 2);
  QSqlQuery& q = db->run(L("SELECT Tarih FROM Satis_Alt"), {});
  while (q.next()) EXPECT_EQ(q.value(0).toDate(), QDate(2025, 3, 14));
  db->release(q);
}

// A kind switch with a line still pending (no item yet) asks: Yes keeps
// the line and the kind, No gives the line up and switches.
TEST_P(StokArtAzl, AKindSwitchAsksWhileALineIsPending) {
  slip("Fire");
  TFormStokArtAzl* w = open("StokArtr1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  insertLine(w);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_EQ(s.state(), DatasetState::Insert);
  for (const auto answer : {dialogs::Answer::Yes, dialogs::Answer::No}) {
    dialogs::Script script;
    script.answer(answer);
    w->FRE1Click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("Aktif Kayıttaki Değişiklikleri Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Değişikliği"));
    const bool kept = answer == dialogs::Answer::Yes;
    EXPECT_EQ(w->kind(), kept ? L("Stok Artır") : L("Fire"));
    EXPECT_EQ(s.state(), kept ? DatasetState::Insert : DatasetState::Browse);
  }
  EXPECT_EQ(w->windowTitle(), L("Fire"));
  EXPECT_EQ(textOf(w->belge->TableSatis_Isl_Irs, L("Islem_Turu")), L("Fire"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 0);
  // The kind menu offers the five kinds and the way out.
  QStringList items;
  for (QAction* a : w->PopupMenu1->actions())
    if (!a->isSeparator()) items << a->text();
  EXPECT_EQ(items, (QStringList{L("STOK ARTIR"), L("STOK AZALT"), L("FİRE"), L("SARF"), L("DEVİR"), L("ÇIKIŞ")}));
}

// Closing with a pending new slip asks: No gives it up, Yes saves it (a
// slip needs no customer). Leaving the window first keeps the edit.
TEST_P(StokArtAzl, ClosingAsksAndDeactivatingKeepsTheEdit) {
  for (const auto answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    TFormStokArtAzl* w = open("SarfFii1Click");
    ASSERT_NE(w, nullptr);
    w->Belge_No->setFocus();
    press(Qt::Key_F8);
    QApplication::setActiveWindow(frame);
    showActive(w);
    EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
    NoticeRecorder notes;
    dialogs::Script script;
    script.answer(answer);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().at(0).caption, L("Değişiklik"));
    EXPECT_EQ(FormStokArtAzl, nullptr);
    EXPECT_TRUE(notes.notices.isEmpty());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Islem_Turu='Sarf'"), 1);
}

// A record's document opens a slip window on that slip, its kind and line;
// the bar holds its commands in their order.
TEST_P(StokArtAzl, ARecordsDocumentOpensOnItsSlip) {
  slip("Stok Artır");
  const qint64 h = slip("Devir");
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Kdv_Dahil, Stok) "
             "VALUES (:h, 'Devir', 'K1', 'K1 adı', 1, 'Dahil Değil', 'HAYIR')"),
           {{L("h"), h}});
  const qint64 line = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  mainWindow();
  Evrak_Ac(L("Devir"), h, line);
  TFormStokArtAzl* w = FormStokArtAzl;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->belge->kayitNo(), h);
  EXPECT_EQ(w->kind(), L("Devir"));
  EXPECT_EQ(w->belge->TableSatis_Alt_Irs.value(L("Kayit_No")).toLongLong(), line);
  // The line without included VAT in the settings' colour.
  EXPECT_EQ(w->DBGrid1->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

  QStringList bar;
  for (const char* row : {"dxBarManager1Bar1", "dxBarManager1Bar2"})
    for (QAction* a : w->findChild<QToolBar*>(L(row))->actions()) bar << a->text();
  EXPECT_EQ(bar, (QStringList{L("Satır Ekle (Ins)"), L("Satır Sil (F10)"), L("Ara (F11)"), L("Kayıt Sil (Ctrl+F10)"),
                              L("İptal (Esc)"), L("Ta&blo Düzenle"), L("Stok Kartı Göster"), L("Hesap Makinası"),
                              L("Kapat")}));
  showActive(w);
  screenshot(w, L("StokArtAzl"));
}

// A saved slip of each kind with fractional amounts, opened by its command,
// reads in the company's formats at once, before any edit redraws a box:
// 1,5 × 66,6666 = 99,9999 (quantity 1,5, price 66,67, amount 100,00), 20 %
// VAT 19,99998 (20,00), 119,99988 in all (120,00), a discount of 10,555
// (10,56).
TEST_P(StokArtAzl, ASavedSlipShowsItsAmountsFormattedAtOnce) {
  const QScopedValueRollback<QString> fiyat(Fiyat_Formati, L("#,##0.00"));
  const QScopedValueRollback<QString> miktar(Miktar_Formati, L("#,##0.##"));
  mainWindow();
  for (const Komut& k : kKomutlar) {
    SCOPED_TRACE(k.command);
    const qint64 h = slip(k.kind);
    db->exec(L("UPDATE Satis_Islem SET Toplam_Fiyat = 99.9999, Toplam_Indirim = 10.555, Toplam_Masraf = 0, "
               "Kdv_Matrah = 99.9999, Kdv = 19.99998, Genel_Toplam = 119.99988 WHERE Kayit_No = :h"),
             {{L("h"), h}});
    db->exec(
        L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Fiyat, Fiyat_Kur, "
          "G_Tutar, Tutar, KDV_O, Kdv_Hes, Kdv_Dahil, Stok) VALUES (:h, :t, 'K1', 'K1 adı', 1.5, 'Adet', "
          "66.6666, 'TL', 99.9999, 99.9999, 20, 19.99998, 'Dahil Değil', 'HAYIR')"),
        {{L("h"), h}, {L("t"), L(k.kind)}});
    TFormStokArtAzl* w = open(k.command);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->belge->kayitNo(), h);
    EXPECT_EQ(w->Toplam_Fiyat->text(), L("100,00"));
    EXPECT_EQ(w->Toplam_Indirim->text(), L("10,56"));
    EXPECT_EQ(w->Toplam_Masraf->text(), L("0,00"));
    EXPECT_EQ(w->Kdv_Matrah->text(), L("100,00"));
    EXPECT_EQ(w->Kdv->text(), L("20,00"));
    EXPECT_EQ(w->Genel_Toplam->text(), L("120,00"));
    const auto cell = [w](const char* field) -> QString {
      const int c = w->DBGrid1->columnOf(L(field));
      return c < 0 ? L("(no column ") + L(field) + L(")") : w->DBGrid1->model()->index(0, c).data().toString();
    };
    EXPECT_EQ(cell("Miktar"), L("1,5"));
    EXPECT_EQ(cell("Fiyat"), L("66,67"));
    EXPECT_EQ(cell("Tutar"), L("100,00"));
    EXPECT_EQ(cell("Kdv_Hes"), L("20,00"));
  }
}
