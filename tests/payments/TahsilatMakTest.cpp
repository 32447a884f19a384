// The account voucher window as the program opens it, on a whole company of
// each engine: from the main menu's commands in the main window (kind,
// caption, the oldest voucher, the grid as designed), the kind menu and its
// grid arrangement per kind, a voucher typed with the keys a user presses
// and what it posts, the questions, the command states, the navigation with
// and without "Kayıt Kilitle", the column pickers; modally from the real
// customer search for one account; unshown for a bulk voucher from the real
// debt and receivable distribution and from the maturity-difference
// charges, a voucher window the user has open being left alone.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <memory>

#include "PaymentsFixture.h"
#include "documents/DocumentsWindows.h"
#include "documents/StringGridPicker.h"
#include "accounts/Borc_Alacak.h"
#include "accounts/Borc_Alacak_Dagitim.h"
#include "accounts/MusAra.h"
#include "data/DataModule2.h"
#include "payments/TahMakAra.h"
#include "payments/TahsilatMak.h"
#include "payments/Tarih.h"
#include "reports/Genel_Kdv.h"
#include "reports/ReportsWindows.h"
#include "platform/DataControls.h"

namespace {

class TahsilatMak : public ReceiptWindowTest {
 protected:
  void SetUp() override {
    ReceiptWindowTest::SetUp();
    if (HasFatalFailure()) return;
    account("M1", "M1", "ALİ", "ÇELİK", "0212 555 11 22");
    account("M2", "M2", "AYŞE", "ÖZ", "0216 444 33 22");
    account("M3", "M3", "CEM", "CAN", "0232 111 22 33");
  }
  int count(const char* sql) { return db->scalar(QString::fromUtf8(sql)).toInt(); }
  double number(const char* sql) { return db->scalar(QString::fromUtf8(sql)).toDouble(); }

  static Dataset& header(TFormTahsilatMak* w) { return w->fis.TableTahsilatMak; }
  static Dataset& lines(TFormTahsilatMak* w) { return w->fis.TableTahsilat_Alt; }

  // A saved voucher written directly, a line per (account, amount); its Kayit_No.
  qint64 voucher(const char* kind, const QDate& tarih, const QVector<std::pair<const char*, double>>& satirlar = {}) {
    const QDateTime at(tarih, QTime(0, 0));
    db->exec(L("INSERT INTO TahsilatMak (Islem_Turu, Musteri_No, Tarih, GToplam) VALUES (:k, '', :t, 0)"),
             {{L("k"), L(kind)}, {L("t"), at}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM TahsilatMak")).toLongLong();
    for (const auto& [cari, miktar] : satirlar)
      db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Islem_Turu, Miktar, Doviz, Kur, TLTutar, Car_Kod, Tarih, Ad, "
                 "Odeme_Sekli) VALUES (:h, :k, :m, 'TL', 1, :m, :c, :t, 'AD', 'Nakit')"),
               {{L("h"), no}, {L("k"), L(kind)}, {L("m"), miktar}, {L("c"), L(cari)}, {L("t"), at}});
    db->exec(L("UPDATE TahsilatMak SET GToplam=(SELECT COALESCE(SUM(TLTutar), 0) FROM Taksilat_Alt WHERE Makbuz_No=:h) "
               "WHERE Kayit_No=:h"),
             {{L("h"), no}});
    return no;
  }

  // The voucher window a menu command opened in the main window, active,
  // with the focus on its grid.
  TFormTahsilatMak* openVoucher(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(QString::fromUtf8(command)));
    TFormTahsilatMak* w = FormTahsilatMak;
    if (w) showActive(w, w->DBGrid1->view());
    return w;
  }

  // The grid's shown columns by caption, "|" between them.
  static QString shownColumns(TFormTahsilatMak* w) {
    QStringList out;
    for (const GridColumn& c : w->DBGrid1->columns())
      if (c.visible) out << c.caption;
    return out.join(L("|"));
  }
  static QString currentColumn(TFormTahsilatMak* w) {
    const Field* f = w->DBGrid1->currentField();
    return f ? f->fieldName() : QString();
  }

  // Which of the window's commands are on, in a fixed order.
  static QString enabledCommands(TFormTahsilatMak* w) {
    const std::pair<QWidget*, const char*> all[] = {
        {w->BitBtn1, "Yeni"},     {w->BitBtn2, "Sil"},    {w->BitBtn3, "SatırEkle"}, {w->BitBtn4, "Kaydet"},
        {w->BitBtn5, "SatırSil"}, {w->BitBtn6, "İptal"},  {w->BitBtn7, "GenelAra"},  {w->BitBtn8, "Ara"},
        {w->BitBtn9, "Cari"},     {w->BitBtn10, "Kapat"}, {w->SpeedButton1, "İlk"},  {w->SpeedButton4, "Son"},
    };
    QStringList on;
    for (const auto& [b, name] : all)
      if (b->isEnabled()) on << QString::fromUtf8(name);
    return on.join(QLatin1Char(' '));
  }

  // Types an amount into the focused grid cell and saves it with F2; what
  // the window showed meanwhile fails the test.
  static void typeAmountAndSave(const char* miktar) {
    for (const QChar c : QString::fromUtf8(miktar)) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
};
BALMO_ON_BOTH_ENGINES(TahsilatMak);

}  // namespace

// Each command opens a child of the main window on its kind and caption,
// showing the kind's oldest voucher, the grid as designed: all eight
// columns (and the VAT rate on the expenses), the account column titled
// "Cari Kod", whatever Grid_Duzenle did.
TEST_P(TahsilatMak, MenuCommandsOpenTheirKindWithTheGridAsDesigned) {
  const struct {
    const char *command, *kind, *caption;
  } cases[] = {
      {"DierFiler1Click", "Cari Borçlandır", "Cari Borçlandır"},
      {"CariAlacaklandr1Click", "Cari Alacaklandır", "Cari Alacaklandır"},
      {"PersonelMaa1Click", "Personel Maaş", "Personel Maaşı"},
      {"GenelGiderler3Click", "Genel Giderler", "Genel Giderler"},
  };
  QMap<QString, qint64> oldest;
  for (const auto& c : cases) oldest[L(c.kind)] = voucher(c.kind, QDate(2026, 3, 1), {{"M1", 100}, {"M2", 25.5}});
  for (const auto& c : cases) voucher(c.kind, QDate(2026, 2, 1), {{"M3", 7}});
  const QString designed = L("Tarih|Vade Tarihi|Cari Kod|Ad|Soyad|Miktar|Döviz|Açıklama");
  for (const auto& c : cases) {
    // The expenses carry a VAT rate besides.
    const QString columns = designed + (c.kind == L("Genel Giderler") ? L("|Kdv") : QString());
    SCOPED_TRACE(c.command);
    TFormTahsilatMak* w = openVoucher(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(frame->childWindows().contains(w));
    EXPECT_EQ(w->objectName(), L("FormTahsilatMak"));
    EXPECT_EQ(w->windowTitle(), L(c.caption));
    EXPECT_EQ(w->kind(), L(c.kind));
    EXPECT_EQ(w->fis.kayitNo(), oldest[L(c.kind)]);
    EXPECT_EQ(lines(w).recordCount(), 2);
    EXPECT_EQ(shownColumns(w), columns);
    EXPECT_EQ(w->size(), QSize(901, 549));
    EXPECT_FALSE(w->BitBtn12->isVisible());
    if (c.kind == L("Cari Borçlandır")) screenshot(*w, "tahsilatmak");
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormTahsilatMak, nullptr);
  }
}

// The kind menu (Ctrl+Z, title "CARİ") shows the kind's oldest voucher,
// sets the caption to the kind and arranges the grid for it; Grid_Duzenle
// leaves the arrangement as it is.
TEST_P(TahsilatMak, KindMenuArrangesTheGridPerKind) {
  QMap<QString, qint64> shown;
  for (const char* k : {"Cari Borçlandır", "Cari Alacaklandır", "Personel Maaş", "Genel Giderler"})
    shown[L(k)] = voucher(k, QDate(2026, 3, 1), {{"M1", 10}});
  TFormTahsilatMak* w = openVoucher("GenelGiderler3Click");
  ASSERT_NE(w, nullptr);
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(w->PopupMenu1->isVisible());
  w->PopupMenu1->close();
  EXPECT_EQ(w->PopupMenu1->title(), L("CARİ"));
  QStringList items;
  for (QAction* a : w->PopupMenu1->actions()) items << (a->isSeparator() ? L("-") : a->text());
  EXPECT_EQ(items, (QStringList{L("CARİ BORÇLANDIR"), L("CARİ ALACAKLANDIR"), L("-"), L("PERSONEL MAAŞI ÖDEME"),
                                L("GENEL GİDERLER")}));

  const struct {
    QAction* action;
    const char *kind, *columns;
  } cases[] = {
      {w->GENELGDERLER1, "Genel Giderler", "Tarih|Vade Tarihi|G. Gider|Miktar|Döviz|Açıklama|Kdv"},
      {w->CARBORLANDIR1, "Cari Borçlandır", "Tarih|Vade Tarihi|Ad|Ad|Soyad|Miktar"},
      {w->PERSONELMAAIDEME1, "Personel Maaş", "Tarih|Vade Tarihi|Ad|Ad|Miktar|Döviz|Açıklama"},
      {w->CARALACAKLANDIR1, "Cari Alacaklandır", "Tarih|Vade Tarihi|Ad|Ad|Soyad|Miktar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    c.action->trigger();
    EXPECT_EQ(w->kind(), L(c.kind));
    EXPECT_EQ(w->windowTitle(), L(c.kind));
    EXPECT_EQ(w->fis.kayitNo(), shown[L(c.kind)]);
    EXPECT_EQ(shownColumns(w), L(c.columns));
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "Grid_Duzenle", Qt::DirectConnection));
    EXPECT_EQ(shownColumns(w), L(c.columns));
  }

  // An opener moving the published kind table shows that kind's voucher.
  Dataset* kinds = windows::publishedDataset(w, L("TableIslem_Turu"));
  ASSERT_NE(kinds, nullptr);
  ASSERT_TRUE(kinds->locate(L("Islem_Turu"), L("Personel Maaş")));
  EXPECT_EQ(w->kind(), L("Personel Maaş"));
  EXPECT_EQ(w->fis.kayitNo(), shown[L("Personel Maaş")]);
}

// A line the rules refuse stops the kind switch: the refusal is shown, then
// the question; Yes keeps the kind, its caption and the line being typed,
// No gives the line up and switches.
TEST_P(TahsilatMak, KindSwitchAsksForAPendingLine) {
  voucher("Cari Borçlandır", QDate(2026, 3, 1), {{"M1", 10}});
  const qint64 alacak = voucher("Cari Alacaklandır", QDate(2026, 3, 1));
  TFormTahsilatMak* w = openVoucher("DierFiler1Click");
  ASSERT_NE(w, nullptr);
  press(Qt::Key_Insert);  // in the grid: a line without the account picker
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->CARALACAKLANDIR1->trigger();
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown()[1].text, L("Değişiklikleri Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown()[1].caption, L("Kayıt Değişikliği"));
  }
  EXPECT_EQ(w->kind(), L("Cari Borçlandır"));
  EXPECT_EQ(w->windowTitle(), L("Cari Borçlandır"));
  EXPECT_EQ(lines(w).state(), DatasetState::Insert);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    w->CARALACAKLANDIR1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(w->kind(), L("Cari Alacaklandır"));
  EXPECT_EQ(w->windowTitle(), L("Cari Alacaklandır"));
  EXPECT_EQ(w->fis.kayitNo(), alacak);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 1);
}

// F8 makes a saved voucher and its first line with the account picker; the
// amount typed and F2 post the line's movement and the total. Ins outside
// the grid adds a line with the picker (cancelled: no code); its save is
// refused with the account's column in focus; Esc gives it up. F10 and
// Ctrl+F10 ask; No keeps, Yes deletes with the movements. Ctrl+F7 shows
// the hidden commands.
TEST_P(TahsilatMak, VoucherTypedWithKeysPostsAndDeletes) {
  TFormTahsilatMak* w = openVoucher("DierFiler1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->fis.kayitNo(), 0);
  EXPECT_EQ(enabledCommands(w), L("Yeni Sil SatırEkle SatırSil GenelAra Ara Cari Kapat İlk Son"));
  // No voucher yet: the deletes do nothing and ask nothing; a line is
  // refused with the warning.
  {
    dialogs::Script script;
    press(Qt::Key_F10, Qt::ControlModifier);
    press(Qt::Key_F10);
    EXPECT_TRUE(script.shown().isEmpty());
    w->DBEdit1->setFocus();
    press(Qt::Key_Insert);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown()[0].text, L("Öncelikle İşlem Yapacağınız Cari Kartı Belirtiniz...!"));
    EXPECT_EQ(script.shown()[0].caption, L("Cari Kart Belirtim"));
  }
  EXPECT_FALSE(lines(w).editing());
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 0);
  showActive(w, w->DBGrid1->view());
  {
    dialogs::Script script;
    script.onDialog(pickAccount(L("M1")));
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak WHERE Islem_Turu='Cari Borçlandır'"), 1);
  EXPECT_GT(w->fis.kayitNo(), 0);
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  EXPECT_EQ(textOf(lines(w), L("Car_Kod")), L("M1"));
  EXPECT_EQ(textOf(lines(w), L("Ad")), L("ALİ"));
  EXPECT_EQ(lines(w).field(L("Vade_Tarihi")).asDateTime().date(), QDate::currentDate());
  EXPECT_EQ(focused(), w->DBGrid1->view());
  EXPECT_EQ(currentColumn(w), L("Miktar"));
  EXPECT_EQ(enabledCommands(w), L("Yeni SatırEkle Kaydet İptal GenelAra Cari"));
  ASSERT_NO_FATAL_FAILURE(typeAmountAndSave("150"));
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_DOUBLE_EQ(number("SELECT SUM(Cari_Borc) FROM Cari WHERE Car_Kod='M1'"), 150);
  EXPECT_DOUBLE_EQ(number("SELECT GToplam FROM TahsilatMak"), 150);
  EXPECT_EQ(w->DBEdit2->text(), L("150,0"));

  // Ins outside the grid: the picker, cancelled.
  w->DBEdit1->setFocus();
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_Insert);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  EXPECT_TRUE(textOf(lines(w), L("Car_Kod")).isEmpty());
  ASSERT_NO_FATAL_FAILURE(typeIntoFocus(L("5")));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  }
  EXPECT_EQ(lines(w).state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBGrid1->view());
  EXPECT_EQ(currentColumn(w), L("Car_Kod"));
  press(Qt::Key_Escape);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 1);

  press(Qt::Key_F7, Qt::ControlModifier);
  for (QPushButton* b : {w->BitBtn11, w->BitBtn12, w->BitBtn13}) EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
  {
    dialogs::Script script;
    w->BitBtn11->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("İşlem Bitti"));
  }
  {
    dialogs::Script script;
    w->BitBtn13->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("İşlem Bitti"));
  }
  EXPECT_DOUBLE_EQ(number("SELECT SUM(Cari_Borc) FROM Cari WHERE Car_Kod='M1'"), 150);

  showActive(w, w->DBGrid1->view());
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
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 1);  // an empty voucher stays
  ASSERT_TRUE(focused() && w->isAncestorOf(focused()));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 1);
    press(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 2);
    for (const dialogs::Shown& m : script.shown()) {
      EXPECT_EQ(m.text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
      EXPECT_EQ(m.caption, L("Kayıt Sil"));
      EXPECT_EQ(m.kind, dialogs::Kind::Question);
    }
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 0);
}

// Ins in the grid adds a line without the picker, the grid on its date and
// due today; F8 with that line refused makes no voucher.
TEST_P(TahsilatMak, InsertInTheGridAndARefusedLineStopsANewVoucher) {
  voucher("Cari Borçlandır", QDate(2026, 3, 1), {{"M1", 10}});
  TFormTahsilatMak* w = openVoucher("DierFiler1Click");
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    press(Qt::Key_Insert);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  EXPECT_EQ(currentColumn(w), L("Tarih"));
  EXPECT_EQ(lines(w).field(L("Tarih")).asDateTime().date(), QDate(2026, 3, 1));
  EXPECT_EQ(lines(w).field(L("Vade_Tarihi")).asDateTime().date(), QDate::currentDate());
  {
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 1);
  EXPECT_EQ(lines(w).state(), DatasetState::Insert);
  press(Qt::Key_Escape);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
}

// The four buttons walk the kind's vouchers by number, staying at either
// end; with "Kayıt Kilitle" they walk the lines of the current line's
// account within the kind, other accounts and kinds skipped.
TEST_P(TahsilatMak, NavigationWithAndWithoutTheLock) {
  const qint64 v1 = voucher("Cari Borçlandır", QDate(2026, 3, 1), {{"M1", 10}, {"M2", 20}});
  const qint64 v2 = voucher("Cari Borçlandır", QDate(2026, 3, 2), {{"M2", 30}});
  voucher("Cari Alacaklandır", QDate(2026, 3, 3), {{"M1", 40}});
  const qint64 v3 = voucher("Cari Borçlandır", QDate(2026, 3, 4), {{"M1", 50}});
  TFormTahsilatMak* w = openVoucher("DierFiler1Click");
  ASSERT_NE(w, nullptr);
  const struct {
    QToolButton* button;
    bool locked;
    qint64 voucher;
    double miktar;  // the current line's; 0: not checked
  } steps[] = {
      {w->SpeedButton4, false, v3, 0},  {w->SpeedButton3, false, v3, 0}, {w->SpeedButton2, false, v2, 0},
      {w->SpeedButton2, false, v1, 0},  {w->SpeedButton2, false, v1, 0}, {w->SpeedButton3, false, v2, 0},
      {w->SpeedButton1, false, v1, 10}, {w->SpeedButton3, true, v3, 50}, {w->SpeedButton3, true, v3, 50},
      {w->SpeedButton2, true, v1, 10},  {w->SpeedButton4, true, v3, 50}, {w->SpeedButton1, true, v1, 10},
  };
  int i = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(i++);
    w->CheckBox1->setChecked(s.locked);
    if (s.locked) ASSERT_EQ(textOf(lines(w), L("Car_Kod")), L("M1"));
    s.button->click();
    EXPECT_EQ(w->fis.kayitNo(), s.voucher);
    if (s.miktar > 0) EXPECT_DOUBLE_EQ(numberOf(lines(w), L("Miktar")), s.miktar);
  }
}

// An expense typed by keys takes its VAT rate from the rate codes' picker
// (F5 on "Kdv"): the line is saved with the rate and the VAT mode a voucher
// gives ("Dahil"), and "Genel Kdv" lists it among the VAT to be claimed:
// 118 TL at 18 % included is a base of 100 and a VAT of 18. A cancelled picker leaves the
// rate as it was; the other kinds show no rate.
TEST_P(TahsilatMak, AnExpenseTakesItsVatRateFromThePicker) {
  db->exec(L("INSERT INTO Genel_Gider (Genel_Gider, Cari_Kod) VALUES ('KIRA', 'G1')"));
  db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Cins) VALUES ('G1', 'KIRA', 'Genel Giderler')"));
  db->exec(L("DELETE FROM Kdv"));
  for (double oran : {8.0, 18.0}) db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (:o)"), {{L("o"), oran}});
  TFormTahsilatMak* w = openVoucher("GenelGiderler3Click");
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog(pickAccount(L("G1")));
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  EXPECT_EQ(currentColumn(w), L("Miktar"));
  for (const QChar c : L("118")) typeIntoFocus(QString(c));
  press(Qt::Key_Return);
  w->DBGrid1->setCurrentColumn(L("Kdv"));
  QString title;
  QStringList offered;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      // The rate typed into the picker's search box; Enter goes into the
      // list, Enter there takes the row.
      title = d.windowTitle();
      auto* search = d.findChild<QLineEdit*>(L("Edit1"));
      EXPECT_NE(search, nullptr);
      if (!search) return int(QDialog::Rejected);
      showActive(&d, search);
      Dataset& list = DataModule2->TableKDV;
      for (list.first(); !list.eof(); list.next()) offered << list.field(L("Kdv_Orani")).asString();
      typeIntoFocus(L("18"));
      press(Qt::Key_Return);
      press(Qt::Key_Return);
      return d.result();
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ(title, L("Kdv Oran Ara"));
  EXPECT_EQ(offered.size(), 2);
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown()) ADD_FAILURE() << m.text.toStdString();
  }
  ASSERT_EQ(lines(w).state(), DatasetState::Browse);
  // The row as the general VAT report selects it.
  const QString report =
      L("FROM Taksilat_Alt WHERE Islem_Turu='Genel Giderler' AND Kdv>0 AND TLTutar>0 AND Car_Kod='G1'");
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) ") + report).toInt(), 1);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kdv ") + report).toDouble(), 18);
  EXPECT_EQ(db->scalar(L("SELECT Kdv_Dur ") + report).toString(), L("Dahil"));
  const double tutar = db->scalar(L("SELECT TLTutar ") + report).toDouble();
  EXPECT_DOUBLE_EQ(tutar, 118);
  EXPECT_NEAR(tutar * 100 / 118, 100, 1e-9);  // the base at 18 % included

  // "Genel Kdv" run from the main menu lists it to be claimed: 100 and 18.
  registerReportsWindows();
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), QDir::tempPath()}});
  DataModule2->TableSistem.requery();
  ASSERT_TRUE(frame->runCommand(L("dxBarButton13Click")));
  TFormGenel_Kdv_Raporu* kdv = FormGenel_Kdv_Raporu;
  ASSERT_NE(kdv, nullptr);
  showActive(kdv);
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Accepted); });  // the result window
    kdv->BitBtn1->click();
  }
  Dataset& t = kdv->ADOQueryKdv_Raporu;
  ASSERT_TRUE(t.active());
  QStringList listed;
  for (int r = 0; r < t.recordCount(); ++r) {
    const auto v = [&](const char* f) { return t.valueAt(r, t.field(L(f)).index()); };
    listed << QStringList{v("Gelir_Gider").toString(), v("Islem_Turu").toString(),
                          QString::number(v("Kdv_Orani").toDouble()),
                          QString::number(v("Matrah").toDouble(), 'f', 2),
                          QString::number(v("Olusan_Kdv").toDouble(), 'f', 2), v("Cari_Kod").toString()}
                  .join(L("|"));
  }
  EXPECT_EQ(listed, QStringList{L("Alınacak|Genel Giderler|18|100.00|18.00|G1")});
  closeWindow(kdv);
  showActive(w, w->DBGrid1->view());
  w->DBGrid1->setCurrentColumn(L("Kdv"));

  // A cancelled picker keeps the rate.
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  if (lines(w).editing()) press(Qt::Key_F2);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kdv ") + report).toDouble(), 18);

  // The other kinds carry no rate column.
  w->CARBORLANDIR1->trigger();
  EXPECT_FALSE(shownColumns(w).split(L("|")).contains(L("Kdv")));
  w->GENELGDERLER1->trigger();
  EXPECT_TRUE(shownColumns(w).split(L("|")).contains(L("Kdv")));
}

// F5 (and a double click) on a column opens its picker; a choice is written
// into the line, put into edit; a cancelled picker changes nothing; the
// amount has none.
TEST_P(TahsilatMak, ColumnPickers) {
  voucher("Cari Borçlandır", QDate(2026, 3, 1), {{"M1", 10}});
  // The currency picker stands in by name: it hands back USD.
  windows::registerWindow(L("TFormSatis_Kur"), [](const WindowRequest&) -> QWidget* {
    auto* d = new QDialog;
    d->setObjectName(L("FormSatis_Kur"));
    d->setProperty("choice", L("USD"));
    return d;
  });
  TFormTahsilatMak* w = openVoucher("DierFiler1Click");
  ASSERT_NE(w, nullptr);
  const auto pickDate = [](QDialog& d) {
    auto* t = qobject_cast<TFormTarih*>(&d);
    EXPECT_NE(t, nullptr);
    if (!t) return int(QDialog::Rejected);
    t->MonthCalendar1->setSelectedDate(QDate(2026, 5, 20));
    t->BitBtn1->click();
    return t->result();
  };
  const struct {
    const char* column;
    std::function<int(QDialog&)> answer;
    const char* field;
    QVariant stored;
  } cases[] = {
      {"Car_Kod", pickAccount(L("M2")), "Car_Kod", L("M2")},
      {"Car_Kod", [](QDialog&) { return int(QDialog::Rejected); }, "Car_Kod", L("M2")},
      {"Doviz", [](QDialog&) { return int(QDialog::Accepted); }, "Doviz", L("USD")},
      {"Vade_Tarihi", pickDate, "Vade_Tarihi", QDate(2026, 5, 20)},
      {"Tarih", pickDate, "Tarih", QDate(2026, 5, 20)},
      {"Miktar", nullptr, "Miktar", 10.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    showActive(w, w->DBGrid1->view());
    w->DBGrid1->setCurrentColumn(L(c.column));
    dialogs::Script script;
    if (c.answer) script.onDialog(c.answer);
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
    if (lines(w).editing()) press(Qt::Key_F2);
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
    const QVariant v = db->scalar(L("SELECT %1 FROM Taksilat_Alt").arg(L(c.field)));
    if (c.stored.type() == QVariant::Date)
      EXPECT_EQ(v.toDate(), c.stored.toDate());
    else if (c.stored.type() == QVariant::Double)
      EXPECT_DOUBLE_EQ(v.toDouble(), c.stored.toDouble());
    else
      EXPECT_EQ(v.toString(), c.stored.toString());
  }
  EXPECT_EQ(textOf(lines(w), L("Ad")), L("AYŞE"));

  // The settlement and second-account columns wait under the hidden
  // columns; shown, F5 on the settlement offers its three kinds.
  QStringList hidden;
  for (const GridColumn& c : w->DBGrid1->columns())
    if (!c.visible) hidden << c.caption;
  EXPECT_EQ(hidden, (QStringList{L("Ödeme Şekli"), L("Banka Hesabı"), L("Gideri Yapan Cari"), L("Muhasebe Kodu"),
                                 L("Karşı Muh. Kodu")}));
  registerDocumentsWindows();  // the string chooser
  const int sekil = w->DBGrid1->columnOf(L("Odeme_Sekli"));
  w->DBGrid1->view()->horizontalHeader()->setSectionHidden(sekil, false);
  showActive(w, w->DBGrid1->view());
  w->DBGrid1->setCurrentColumn(L("Odeme_Sekli"));
  QStringList offered;
  {
    dialogs::Script script;
    script.onDialog([&offered](QDialog& d) {
      if (auto* p = dynamic_cast<StringGridPicker*>(&d))
        for (int r = 0; r < 3; ++r) offered << p->rowTexts(r).value(0);
      d.setProperty("choice", L("Banka"));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ(offered, (QStringList{L("Nakit"), L("Banka"), L("Açık Hesap")}));
  EXPECT_EQ(textOf(lines(w), L("Odeme_Sekli")), L("Banka"));
  lines(w).cancel();
}

// The customer search's "Cari Borçlandır" and "Cari Alacaklandır": a modal
// voucher window with a saved voucher and a line for the customer's
// account (its currency when the card has one), the grid on the amount;
// the amount typed and F2 post it, Esc closes the window.
TEST_P(TahsilatMak, CustomerSearchOpensAVoucherForTheAccount) {
  db->exec(L("UPDATE Musteri SET Doviz='USD' WHERE Musteri_No='M2'"));
  const struct {
    const char *action, *kind, *musteri, *ad, *doviz, *column;
    double tlTutar;
  } cases[] = {
      {"CariBorclandir1", "Cari Borçlandır", "M1", "ALİ", "TL", "Cari_Borc", 250},
      {"CariAlacaklandir1", "Cari Alacaklandır", "M2", "AYŞE", "USD", "Cari_Alacak", 7500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TFormMusAra f;
    f.prepare(WindowRequest{L("TFormMusAra")});
    showActive(&f);
    retype(f.EditAd, L(c.ad));
    dialogs::Script script;
    QStringList seen;
    script.onDialog([&](QDialog& d) {
      auto* w = d.findChild<TFormTahsilatMak*>();
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      EXPECT_EQ(FormTahsilatMak, w);
      showActive(&d);
      seen << d.windowTitle() << w->kind() << QString::number(w->fis.kayitNo() > 0);
      for (const char* n : {"Car_Kod", "Ad", "Doviz"}) seen << textOf(lines(w), L(n));
      EXPECT_EQ(lines(w).state(), DatasetState::Insert);
      EXPECT_EQ(focused(), w->DBGrid1->view());
      EXPECT_EQ(currentColumn(w), L("Miktar"));
      typeAmountAndSave("250");
      EXPECT_EQ(lines(w).state(), DatasetState::Browse);
      press(Qt::Key_Escape);
      EXPECT_FALSE(d.isVisible());
      return d.result();
    });
    auto* action = f.PopupMenu1->findChild<QAction*>(L(c.action));
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(seen, (QStringList{L(c.kind), L(c.kind), L("1"), L(c.musteri), L(c.ad), L(c.doviz)}));
    EXPECT_EQ(FormTahsilatMak, nullptr);
    const QString where = L(" WHERE Islem_Turu='%1' AND Car_Kod='%2'").arg(L(c.kind), L(c.musteri));
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT TLTutar FROM Taksilat_Alt") + where).toDouble(), c.tlTutar);
    EXPECT_DOUBLE_EQ(
        db->scalar(L("SELECT SUM(%1) FROM Cari WHERE Car_Kod='%2'").arg(L(c.column), L(c.musteri))).toDouble(), 250);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 2);
}

// "Toplu Cari İşlemler": three accounts ticked make one voucher of three
// lines, each posting its movement. A card whose account the register
// lacks refuses the whole voucher, told by the voucher window, nothing
// written; a voucher window the user has open is left alone.
TEST_P(TahsilatMak, BulkPostingsMakeOneVoucher) {
  db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad) VALUES ('M9', 'M9', 'KAYITSIZ')"));
  mainWindow();
  const auto run = [this](const char* from, const char* to, std::function<void(dialogs::Script&)> check) {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormBorc_Alacak_Dagitim*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      w->Edit1->setText(L(from));
      w->Edit2->setText(L(to));
      w->BitBtn3->click();
      w->dxCurrencyEdit1->setValue(100);
      w->Edit5->setText(L("KİRA PAYI"));
      dialogs::Script inner;
      inner.answer(dialogs::Answer::Yes);
      w->BitBtn1->click();
      check(inner);
      return int(QDialog::Rejected);
    });
    EXPECT_TRUE(frame->runCommand(L("dxBarButton63Click")));
    EXPECT_TRUE(script.unused().isEmpty());
  };

  run("M1", "M3", [](dialogs::Script& s) { EXPECT_EQ(s.shown().size(), 1); });
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak WHERE Islem_Turu='Cari Borçlandır'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt WHERE Aciklama='KİRA PAYI'"), 3);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT Makbuz_No) FROM Taksilat_Alt"), 1);
  EXPECT_DOUBLE_EQ(number("SELECT SUM(Cari_Borc) FROM Cari"), 300);
  EXPECT_DOUBLE_EQ(number("SELECT GToplam FROM TahsilatMak"), 300);
  EXPECT_EQ(FormTahsilatMak, nullptr);

  run("M1", "M9", [](dialogs::Script& s) {
    ASSERT_EQ(s.shown().size(), 2);
    EXPECT_TRUE(s.shown()[1].text.contains(L("M9"))) << s.shown()[1].text.toStdString();
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 3);

  TFormTahsilatMak* open = openVoucher("DierFiler1Click");
  ASSERT_NE(open, nullptr);
  const qint64 shown = open->fis.kayitNo();
  run("M1", "M3", [](dialogs::Script& s) {
    ASSERT_EQ(s.shown().size(), 2);
    EXPECT_EQ(s.shown()[1].kind, dialogs::Kind::Warning);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 3);
  EXPECT_EQ(FormTahsilatMak, open);
  EXPECT_EQ(open->fis.kayitNo(), shown);
}

// The maturity-difference charges: Yes posts the one overdue item's charge
// (1,000 due 45 days ago at 2 % a month: 30) as a "Cari Borçlandır" voucher
// line linked to its movement; a second run finds it charged and makes no
// voucher; a voucher window the user has open is left alone.
TEST_P(TahsilatMak, MaturityChargesPostOneVoucher) {
  const QDate bugun = QDate::currentDate();
  db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Kayit_Tur, Borc, Alacak, Doviz, Islem_Turu, Fatura, Aciklama, Tarih, "
             "Vade, Ana_Table, Alt_Table) VALUES ('M1', 'Cari', 'B', 1000, 0, 'TL', 'Faturalı Satış', 'E1', '', :t, "
             ":t, 11, 7)"),
           {{L("t"), QDateTime(bugun.addDays(-45), QTime(10, 0))}});
  const auto run = [](int questions, int messages) {
    TFormBorc_Alacak w;
    w.CheckBox3->setChecked(true);
    w.Edit1->setText(L("2"));
    w.RadioGroup1Items->button(TFormBorc_Alacak::Ekran)->setChecked(true);
    dialogs::Script s;
    s.answer(dialogs::Answer::Yes);
    w.BitBtn1Click();
    EXPECT_EQ(s.shown().size(), questions + messages);
    return s.shown().isEmpty() ? QString() : s.shown().last().text;
  };
  run(1, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak WHERE Islem_Turu='Cari Borçlandır'"), 1);
  ASSERT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 1);
  QSqlQuery& q =
      db->run(L("SELECT Car_Kod, Miktar, Gid_Kal, Gid_Islem_Tur, Vade_Ana, Vade_Alt, Aciklama FROM Taksilat_Alt"), {});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), L("M1"));
  EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 30);
  EXPECT_EQ(q.value(2).toString(), L("Vade Farkı"));
  EXPECT_EQ(q.value(3).toString(), L("Faturalı Satış"));
  EXPECT_EQ(q.value(4).toInt(), 11);
  EXPECT_EQ(q.value(5).toInt(), 7);
  EXPECT_EQ(q.value(6).toString(), L("Faturalı Satış İşlemine Ait Aylık Vade Farkı"));
  db->release(q);
  EXPECT_DOUBLE_EQ(number("SELECT SUM(Cari_Borc) FROM Cari WHERE Car_Kod='M1'"), 30);

  EXPECT_EQ(run(1, 1), L("Vade Farkı Eklenecek Kayıt Bulunamadı...!"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 1);

  db->exec(L("DELETE FROM Taksilat_Alt"));
  TFormTahsilatMak* open = openVoucher("DierFiler1Click");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(run(1, 1).contains(L("Önce Onu Kapatınız")));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 0);
}

// F11 (with or without Ctrl) searches the kind's lines; the chosen line's
// voucher is shown, on that line.
TEST_P(TahsilatMak, SearchShowsTheChosenLinesVoucher) {
  voucher("Cari Alacaklandır", QDate(2026, 3, 1), {{"M1", 10}});
  const qint64 second = voucher("Cari Alacaklandır", QDate(2026, 3, 2), {{"M2", 20}, {"M3", 30}});
  const qint64 line30 = db->scalar(L("SELECT Kayit_No FROM Taksilat_Alt WHERE Miktar=30")).toLongLong();
  for (const Qt::KeyboardModifiers mods :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    TFormTahsilatMak* w = openVoucher("CariAlacaklandr1Click");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->fis.kayitNo(), second);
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
    press(Qt::Key_F11, mods);
    EXPECT_EQ(seen, L("Cari Alacaklandır Ara"));
    EXPECT_EQ(w->fis.kayitNo(), second);
    EXPECT_EQ(lines(w).field(L("Kayit_No")).asInteger(), line30);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// F7 on the amount of a line being typed opens the calculator and writes
// its result; Space types "000" into the amount.
TEST_P(TahsilatMak, CalculatorAndSpaceInTheAmount) {
  voucher("Cari Borçlandır", QDate(2026, 3, 1));
  QVariant offered;
  windows::registerWindow(L("TFormHesapMakinasi"), [&offered](const WindowRequest& r) -> QWidget* {
    offered = r.extra.value(L("value"));
    auto* d = new QDialog;
    d->setObjectName(L("FormHesapMakinasi"));
    d->setProperty("choice", 99.0);
    return d;
  });
  TFormTahsilatMak* w = openVoucher("DierFiler1Click");
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog(pickAccount(L("M1")));
    w->BitBtn3->click();
  }
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  ASSERT_EQ(currentColumn(w), L("Miktar"));
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) { return d.objectName() == L("FormHesapMakinasi") ? int(QDialog::Accepted) : 0; });
    press(Qt::Key_F7);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_DOUBLE_EQ(offered.toDouble(), 0);
  EXPECT_DOUBLE_EQ(numberOf(lines(w), L("Miktar")), 99);
  press(Qt::Key_F2);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);

  {
    dialogs::Script script;
    script.onDialog(pickAccount(L("M2")));
    w->BitBtn3->click();
  }
  ASSERT_EQ(currentColumn(w), L("Miktar"));
  typeIntoFocus(L("7"));
  press(Qt::Key_Space);
  press(Qt::Key_F2);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt WHERE Miktar=7000 AND Car_Kod='M2'"), 1);
  EXPECT_DOUBLE_EQ(number("SELECT GToplam FROM TahsilatMak"), 7099);
}

// Closing the window while a line is typed asks to save it: Yes saves it,
// No gives it up.
TEST_P(TahsilatMak, ClosingAsksForWhatIsTyped) {
  voucher("Cari Borçlandır", QDate(2026, 3, 1));
  for (const auto& [answer, saved] : {std::pair{dialogs::Answer::Yes, 1}, std::pair{dialogs::Answer::No, 0}}) {
    SCOPED_TRACE(saved);
    db->exec(L("DELETE FROM Taksilat_Alt"));
    TFormTahsilatMak* w = openVoucher("DierFiler1Click");
    ASSERT_NE(w, nullptr);
    {
      dialogs::Script script;
      script.onDialog(pickAccount(L("M3")));
      w->BitBtn3->click();
    }
    for (const QChar c : L("25")) typeIntoFocus(QString(c));
    dialogs::Script script;
    script.answer(answer);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(script.unused().isEmpty());
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.shown()[0].text, L("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(FormTahsilatMak, nullptr);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt WHERE Miktar=25 AND Car_Kod='M3'"), saved);
  }
}

// A kind the workstation's kind table lacks opens nothing and says why.
TEST_P(TahsilatMak, AnUnknownKindOpensNothing) {
  WindowRequest r{L("TFormTahsilatMak")};
  r.kind = L("Tahsilat");
  dialogs::Script script;
  EXPECT_EQ(windows::create(r), nullptr);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown()[0].text, L("İşlem türü bulunamadı: Tahsilat"));
  EXPECT_EQ(FormTahsilatMak, nullptr);
}

// Two lines typed as a user types them: F8 with the picker for the first,
// Ins in the grid and the account code typed into its cell for the second,
// each amount typed and saved with F2. The red total box follows every
// saved line, the amounts show with thousands and two places, the total
// with one; the grid stays on the column the line was saved from and its
// columns keep their designed widths. A deleted line leaves the box too.
TEST_P(TahsilatMak, TotalBoxFollowsTheLinesTyped) {
  voucher("Cari Borçlandır", QDate(2026, 3, 1), {{"M3", 1234567.8}});
  TFormTahsilatMak* w = openVoucher("DierFiler1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DBEdit2->text(), L("1.234.567,8"));
  {
    dialogs::Script script;
    script.onDialog(pickAccount(L("M1")));
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  ASSERT_EQ(currentColumn(w), L("Miktar"));
  EXPECT_EQ(w->DBEdit2->text(), L("0,0"));
  ASSERT_NO_FATAL_FAILURE(typeAmountAndSave("100"));
  EXPECT_EQ(w->DBEdit2->text(), L("100,0"));

  // Ins in the grid: a line on its date, Enter to the account's cell.
  press(Qt::Key_Insert);
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  ASSERT_EQ(currentColumn(w), L("Tarih"));
  EXPECT_EQ(lines(w).field(L("Vade_Tarihi")).asDateTime().date(), QDate::currentDate());
  press(Qt::Key_Return);
  EXPECT_EQ(currentColumn(w), L("Vade_Tarihi"));
  press(Qt::Key_Return);
  ASSERT_EQ(currentColumn(w), L("Car_Kod"));
  {
    dialogs::Script script;
    for (const QChar c : L("m2")) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(textOf(lines(w), L("Car_Kod")), L("M2"));
  EXPECT_EQ(textOf(lines(w), L("Ad")), L("AYŞE"));
  for (int i = 0; i < 4 && currentColumn(w) != L("Miktar"); ++i) press(Qt::Key_Return);
  ASSERT_EQ(currentColumn(w), L("Miktar"));
  for (const QChar c : L("25,50")) typeIntoFocus(QString(c));
  press(Qt::Key_Return);
  const QString kolon = currentColumn(w);
  EXPECT_EQ(kolon, L("Doviz"));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  // The grid stays on the column the line was saved from.
  EXPECT_EQ(focused(), w->DBGrid1->view());
  EXPECT_EQ(currentColumn(w), kolon);
  EXPECT_EQ(lines(w).recordCount(), 2);
  EXPECT_DOUBLE_EQ(number("SELECT GToplam FROM TahsilatMak WHERE Kayit_No=(SELECT MAX(Kayit_No) FROM TahsilatMak)"),
                   125.5);
  EXPECT_EQ(w->DBEdit2->text(), L("125,5"));

  // Formats: amounts with two places, totals with one, both with thousands.
  EXPECT_EQ(lines(w).field(L("Miktar")).displayFormat, L("#,##0.00"));
  for (const char* f : {"GToplam", "KDVToplam", "Kdv"})
    EXPECT_EQ(header(w).field(L(f)).displayFormat, L("#,##0.0")) << f;
  QStringList shownAmounts;
  for (int r = 0; r < lines(w).recordCount(); ++r)
    shownAmounts << w->DBGrid1->view()->model()->index(r, w->DBGrid1->columnOf(L("Miktar"))).data().toString();
  shownAmounts.sort();
  EXPECT_EQ(shownAmounts, (QStringList{L("100,00"), L("25,50")}));

  // The widths as designed (a date column wide enough for its date).
  const struct {
    int column, width;
  } widths[] = {{0, 73}, {1, 78}, {2, 108}, {3, 104}, {4, 107}, {5, 75}, {7, 263}};
  for (const auto& c : widths) {
    SCOPED_TRACE(c.column);
    const int shown = w->DBGrid1->view()->columnWidth(c.column);
    if (c.column <= 1)
      EXPECT_GE(shown, c.width);
    else
      EXPECT_EQ(shown, c.width);
  }

  QApplication::processEvents();
  frame->grab().save(L("/tmp/voucher-check.png"));

  // A line deleted takes its amount out of the box.
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(lines(w).recordCount(), 1);
  const QString kalan = numberOf(lines(w), L("Miktar")) == 100 ? L("100,0") : L("25,5");
  EXPECT_EQ(w->DBEdit2->text(), kalan);

  // Each voucher the buttons show brings its own total.
  w->SpeedButton1->click();
  EXPECT_EQ(w->DBEdit2->text(), L("1.234.567,8"));
  w->SpeedButton4->click();
  EXPECT_EQ(w->DBEdit2->text(), kalan);
}

// The kind menu shows the kind's oldest voucher; a new line, added by Ins in
// the grid or outside it, falls due today only while the surname column is
// shown (the debit and credit kinds), and stays without a due date for the
// salary and expense kinds, whose menu hides it.
TEST_P(TahsilatMak, KindMenuShowsTheOldestVoucherAndNewLinesFallDueBySurnameColumn) {
  QMap<QString, qint64> oldest;
  for (const char* k : {"Cari Borçlandır", "Cari Alacaklandır", "Personel Maaş", "Genel Giderler"}) {
    oldest[L(k)] = voucher(k, QDate(2026, 3, 5), {{"M1", 10}});
    voucher(k, QDate(2026, 3, 1), {{"M2", 20}});
  }
  TFormTahsilatMak* w = openVoucher("DierFiler1Click");
  ASSERT_NE(w, nullptr);
  const struct {
    QAction* action;
    const char* kind;
    bool inGrid, dueToday;
  } cases[] = {
      {w->PERSONELMAAIDEME1, "Personel Maaş", true, false},  {w->PERSONELMAAIDEME1, "Personel Maaş", false, false},
      {w->GENELGDERLER1, "Genel Giderler", true, false},     {w->GENELGDERLER1, "Genel Giderler", false, false},
      {w->CARALACAKLANDIR1, "Cari Alacaklandır", true, true}, {w->CARALACAKLANDIR1, "Cari Alacaklandır", false, true},
      {w->CARBORLANDIR1, "Cari Borçlandır", true, true},     {w->CARBORLANDIR1, "Cari Borçlandır", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.inGrid ? " in the grid" : " outside the grid"));
    c.action->trigger();
    ASSERT_EQ(w->kind(), L(c.kind));
    EXPECT_EQ(w->fis.kayitNo(), oldest[L(c.kind)]);
    if (c.inGrid)
      w->DBGrid1->view()->setFocus();
    else
      w->DBEdit1->setFocus();
    {
      dialogs::Script script;
      if (!c.inGrid) script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      press(Qt::Key_Insert);
      EXPECT_TRUE(script.unused().isEmpty());
    }
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    EXPECT_EQ(lines(w).field(L("Makbuz_No")).asInteger(), oldest[L(c.kind)]);
    if (c.dueToday)
      EXPECT_EQ(lines(w).field(L("Vade_Tarihi")).asDateTime().date(), QDate::currentDate());
    else
      EXPECT_TRUE(lines(w).field(L("Vade_Tarihi")).isNull());
    press(Qt::Key_Escape);
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  }
}

// Ctrl+L opens the calculator on the amount the grid stands on; Down moves
// between the lines inside the grid and to the next control outside it;
// Esc with nothing to cancel closes the window.
TEST_P(TahsilatMak, CalculatorKeyAndMoveKeys) {
  voucher("Cari Borçlandır", QDate(2026, 3, 1), {{"M1", 10}, {"M2", 20}});
  QVariantList offered;
  windows::registerWindow(L("TFormParaDonustur"), [&offered](const WindowRequest& r) -> QWidget* {
    offered << r.extra.value(L("value"));
    return nullptr;
  });
  TFormTahsilatMak* w = openVoucher("DierFiler1Click");
  ASSERT_NE(w, nullptr);
  lines(w).first();
  w->DBGrid1->setCurrentColumn(L("Miktar"));
  press(Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(offered, (QVariantList{10.0}));

  press(Qt::Key_Down);
  EXPECT_EQ(focused(), w->DBGrid1->view());
  EXPECT_DOUBLE_EQ(numberOf(lines(w), L("Miktar")), 20);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);

  // Outside the grid Down moves on to the next control that takes the
  // focus: the window's buttons take none, so that is the grid.
  w->DBEdit1->setFocus();
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), w->DBGrid1->view());
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);

  // With nothing to cancel, Esc is "&Kapat (Esc)": the window closes.
  {
    dialogs::Script script;
    press(Qt::Key_Escape);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormTahsilatMak, nullptr);
}

// A bulk voucher's lines follow the typed line's due date: today while the
// surname column is shown, unless the opener gives a date; with the column
// hidden by the kind menu, only what the opener gives.
TEST_P(TahsilatMak, BulkLinesFallDueAsTypedLines) {
  const QDateTime verilen(QDate(2026, 6, 30), QTime(0, 0));
  const struct {
    bool soyadGizli;
    const char* kind;
  } cases[] = {{false, "Cari Borçlandır"}, {true, "Personel Maaş"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    db->exec(L("DELETE FROM Taksilat_Alt"));
    WindowRequest r{L("TFormTahsilatMak")};
    r.kind = L(c.kind);
    r.mode = L("Toplu");
    std::unique_ptr<QWidget> made(windows::create(r));
    auto* w = qobject_cast<TFormTahsilatMak*>(made.get());
    ASSERT_NE(w, nullptr);
    if (c.soyadGizli) w->PERSONELMAAIDEME1->trigger();
    const QVariantList satirlar{
        QVariantMap{{L("Car_Kod"), L("M1")}, {L("Miktar"), 10.0}, {L("Doviz"), L("TL")}},
        QVariantMap{{L("Car_Kod"), L("M2")}, {L("Miktar"), 20.0}, {L("Doviz"), L("TL")}, {L("Vade_Tarihi"), verilen}},
    };
    bool ok = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "topluFisYaz", Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QVariantList, satirlar)));
    EXPECT_TRUE(ok);
    const QVariant m1 = db->scalar(L("SELECT Vade_Tarihi FROM Taksilat_Alt WHERE Car_Kod='M1'"));
    if (c.soyadGizli)
      EXPECT_TRUE(m1.isNull());
    else
      EXPECT_EQ(m1.toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(db->scalar(L("SELECT Vade_Tarihi FROM Taksilat_Alt WHERE Car_Kod='M2'")).toDateTime().date(),
              verilen.date());
  }
}
