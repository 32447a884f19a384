// The collection slip, headless on its model and as the program opens it
// from the main window's command. Customer documents are received through
// a receive slip first, so the company holds the whole chain; after each
// step the card, the line's Cari rows and voucher lines, and the company's
// invariants are checked on both engines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <memory>
#include <tuple>
#include <vector>

#include "accounts/AccountsWindows.h"
#include "cheques/Cek_Senet_Fisi.h"
#include "cheques/Cek_Tahsil.h"
#include "cheques/PortFoy.h"
#include "cheques/ChequesWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

#include "SlipWindowFixture.h"

namespace {

using Sonuc = Cek_Senet_Fisi::Evrak_Sonucu;

// What a collection line is given before its save.
struct Satir {
  const char* no;
  const char* yol = "Kasa";     // Odeme_Tur
  const char* hesap = "";       // Banka_Kod
  double masraf = 0;            // Mas_Tutar
  const char* masrafYolu = "";  // Mas_Ode_Sek; empty: the default
  double yuk = 0;               // charged to the customer; 0: not charged
  const char* masrafDoviz = "";
};

class CekTahsil : public SlipWindowTest {
 protected:
  CekTahsil() { frameSize = QSize(1200, 800); }

  void SetUp() override {
    SlipWindowTest::SetUp();
    if (HasFatalFailure()) return;
    varsayilanKasa("KASA1", "MERKEZ KASA");
    ucBasamakliKodlar({"101.01.001", "102.01.001", "770.01.001", "770.01.002", "100.01.001"});
    hesap("M1", "M1", "ALİ", "KAYA");
    hesap("M2", "M2", "AYŞE", "KAYA");
    bankaHesabi("B-TL", "ZİRAAT", "MERKEZ", "TL");
    bankaHesabi("B-USD", "GARANTİ", "KADIKÖY", "USD");
    // Every text at its column's width: the card's Yer would exceed 75.
    bankaHesabi("HESAP-1234567890123456789", "UZUN BANKA ADI 1234567890", "UZUN ŞUBE ADI 12345678901", "TL");
  }

  // A customer's document never moved, due in `gun` days.
  void kart(const char* no, const char* evrak, double tutar, const char* doviz = "TL", int gun = 30) {
    Kart k = yeniKart(no, evrak, L(evrak) == L("Çek") ? "MÇ" : "MS", tutar, doviz);
    k.gun = gun;
    portfoyKarti(k);
  }
  static QDateTime vade(int gun) { return QDateTime(QDate::currentDate().addDays(gun), QTime(0, 0)); }

  // Document `no` received from account `cari`: in the portfolio, held
  // under 101.01.001.
  void al(const char* no, const char* cari = "M1") {
    SlipWindowTest::al(no, cari, kartAlani(no, "Evrak_Turu").toString() == L("Çek"));
  }

  // A new collection slip of the model, saved.
  Cek_Senet_Fisi& tahsilat() {
    models.push_back(std::make_unique<Cek_Senet_Fisi>(DataModule1->ADOZNT, tahsilatTuru()));
    Cek_Senet_Fisi& m = *models.back();
    Tahsilat_Kurallari(m);
    m.Ac();
    m.Yeni();
    m.Kaydet();
    EXPECT_GT(m.kayitNo(), 0);
    return m;
  }

  // Line `s` added to slip `m` and saved; its Kayit_No.
  static qint64 ekle(Cek_Senet_Fisi& m, const Satir& s) {
    m.Satir_Ekle();
    EXPECT_EQ(m.Portfoy_Yaz(L(s.no)), Sonuc::Kabul) << s.no;
    yaz(m, s);
    m.Kaydet();
    EXPECT_FALSE(m.TableCek_Senet_Alt.editing());
    return qint64(numberOf(m.TableCek_Senet_Alt, L("Kayit_No")));
  }
  static void yaz(Cek_Senet_Fisi& m, const Satir& s) {
    Dataset& l = m.TableCek_Senet_Alt;
    if (!l.editing()) l.edit();
    l.field(L("Odeme_Tur")).setValue(L(s.yol));
    if (*s.hesap) l.field(L("Banka_Kod")).setValue(L(s.hesap));
    l.field(L("Mas_Tutar")).setValue(s.masraf);
    if (*s.masrafYolu) l.field(L("Mas_Ode_Sek")).setValue(L(s.masrafYolu));
    if (*s.masrafDoviz) l.field(L("Mas_Dov")).setValue(L(s.masrafDoviz));
    if (s.yuk > 0) {
      l.field(L("Mus_Mas_Yuk")).setValue(L("Evet"));
      l.field(L("Mas_Yuk_Mik")).setValue(s.yuk);
    }
  }

  // A column of the line's collected-amount row / expense row.
  QVariant ana(qint64 satir, const char* column) {
    return db->scalar(
        L("SELECT %1 FROM Cari WHERE Alt_Table = :n AND Cari_Kodu_A NOT LIKE 'Mas%'").arg(L(column)),
        {{L("n"), satir}});
  }
  QVariant masraf(qint64 satir, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cari WHERE Alt_Table = :n AND Cari_Kodu_A LIKE 'Mas%'").arg(L(column)),
                      {{L("n"), satir}});
  }
  int satirlari(qint64 satir) {
    return db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Alt_Table = :n"), {{L("n"), satir}}).toInt();
  }
  // The voucher lines of collection line `satir`: "type code debit/credit".
  QStringList fisSatirlari(qint64 satir) {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT fa.Tip_Kod, fa.Kod, fa.Borc, fa.Alacak FROM Fis_Alt fa JOIN Fis_Ana f ON "
                             "fa.Islem_No = f.Kayit_No WHERE f.Balmo_Islem_Turu = 'Çek-Senet Tahsilatı' AND "
                             "f.Balmo_Kayit_No = :n"),
                           {{L("n"), satir}});
    while (q.next())
      out << L("%1 %2 %3/%4")
                 .arg(q.value(0).toString(), q.value(1).toString())
                 .arg(q.value(2).toDouble())
                 .arg(q.value(3).toDouble());
    db->release(q);
    out.sort();
    return out;
  }

  // The card collected by line `satir`: "T", its place, the movement text,
  // its debtor kept, the line its last movement.
  void expectCollected(const char* no, qint64 satir, const QString& yer, const QString& durum) {
    EXPECT_EQ(kartAlani(no, "Tur").toString(), L("T"));
    EXPECT_EQ(kartAlani(no, "Yer").toString(), yer);
    EXPECT_EQ(kartAlani(no, "Son_Durum").toString(), durum);
    EXPECT_EQ(kartAlani(no, "Son_Borclu").toString(), L("M1"));
    EXPECT_EQ(kartAlani(no, "Kayit_No").toLongLong(), satir);
    EXPECT_DOUBLE_EQ(kartAlani(no, "Sira_No").toDouble(), 2.0);
  }
  // The card back in the portfolio with its receipt as its last movement.
  void expectInPortfolio(const char* no) {
    EXPECT_EQ(kartAlani(no, "Tur").toString(), L("P"));
    EXPECT_EQ(kartAlani(no, "Coalesce(Yer, '')").toString(), QString());
    EXPECT_EQ(kartAlani(no, "Son_Borclu").toString(), L("M1"));
    EXPECT_EQ(kartAlani(no, "Son_Durum").toString().endsWith(L("Portföye Alındı")), true);
    EXPECT_DOUBLE_EQ(kartAlani(no, "Sira_No").toDouble(), 1.0);
  }

  TFormCek_Tahsil* open() {
    TFormCek_Tahsil* w = openFromCommand<TFormCek_Tahsil>("ekiTahsilEtme1Click", "TFormCek_Tahsil");
    EXPECT_NE(w, nullptr);
    return w;
  }
};
BALMO_ON_BOTH_ENGINES(CekTahsil);

}  // namespace

// Each way a document is collected, with and without an expense: the card,
// the collected-amount row, the expense row and the voucher lines.
TEST_P(CekTahsil, PostingsByWayAndExpense) {
  const QString bTL = L("B-TL ZİRAAT Bankası MERKEZ Şubesi TL Hesabı");
  const QString bUSD = L("B-USD GARANTİ Bankası KADIKÖY Şubesi USD Hesabı");
  using Kolonlar = std::vector<std::pair<const char*, QVariant>>;
  const struct {
    const char* what;
    const char *evrak, *doviz;
    double tutar;
    Satir satir;
    QString yer, durum;
    Kolonlar anaRow;     // the collected-amount row
    Kolonlar masrafRow;  // the expense row; empty: none
  } cases[] = {
      {"a cheque of 1000 cashed",
       "Çek",
       "TL",
       1000,
       {"T-1"},
       L("Kasa"),
       L("Çek Kasadan Tahsil Edildi"),
       {{"B_A", L("A")},
        {"Kasa_Kodu", L("KASA1")},
        {"Kasa_Borc", 1000.0},
        {"Kasa_Borc_TL", 1000.0},
        {"Kasa_Kur", L("TL")},
        {"Cek_Alacak", 1000.0},
        {"Cek_Alacak_TL", 1000.0},
        {"Senet_Alacak", 0.0},
        {"Banka_Borc", 0.0},
        {"Coalesce(Hesap_No, '')", QString()},
        {"Odeme_Ces", L("Çek")},
        {"Odeme", L("True")},
        {"Car_Kod", L("M1")},
        {"Coalesce(Cari_Borc, 0)", 0.0},
        {"Coalesce(Cari_Alacak, 0)", 0.0},
        {"Islem_Turu", L("Çek Kasadan Tahsil Edildi")},
        {"K_Kart_No", L("77")}},
       {}},
      {"a note collected into a dollar account",
       "Senet",
       "TL",
       600,
       {"T-2", "Banka", "B-USD"},
       bUSD,
       L("Senet Bankadan Tahsil Edildi"),
       {{"B_A", L("A")},
        {"Coalesce(Kasa_Kodu, '')", QString()},
        {"Kasa_Borc", 0.0},
        {"Banka_Borc", 20.0},
        {"Banka_Borc_TL", 600.0},
        {"Banka_Kur", L("USD")},
        {"Hesap_No", L("B-USD")},
        {"Banka", L("GARANTİ")},
        {"Sube", L("KADIKÖY")},
        {"Senet_Alacak", 600.0},
        {"Senet_Alacak_TL", 600.0},
        {"Cek_Alacak", 0.0},
        {"Odeme_Ces", L("Senet")},
        {"Odeme", L("True")}},
       {}},
      {"a dollar cheque handed to the bank",
       "Çek",
       "USD",
       100,
       {"T-3", "Bankaya Ver", "B-TL"},
       bTL,
       L("Çek Bankaya Verildi"),
       {{"Banka_Borc", 3000.0},
        {"Banka_Borc_TL", 3000.0},
        {"Cek_Alacak", 100.0},
        {"Cek_Alacak_TL", 3000.0},
        {"Cek_Kur", L("USD")},
        {"Vade_Tar", vade(30)}},
       {}},
      {"an expense of 50 paid from the bank, 60 charged",
       "Çek",
       "TL",
       1000,
       {"T-4", "Banka", "B-TL", 50, "Banka", 60},
       bTL,
       L("Çek Bankadan Tahsil Edildi"),
       {{"Banka_Borc", 1000.0}, {"Cek_Alacak", 1000.0}},
       {{"B_A", L("B")},
        {"Banka_Alacak", 50.0},
        {"Banka_Alacak_TL", 50.0},
        {"Kasa_Alacak", 0.0},
        {"Hesap_No", L("B-TL")},
        {"Cari_Borc", 60.0},
        {"Cari_Borc_TL", 60.0},
        {"Car_Kod", L("M1")},
        {"Islem_Turu", L("Çek-Senet Masrafının İşlenmesi")},
        {"Aciklama", L("Çek Masrafının Banka dan Ödenmesi")},
        {"Odeme_Ces", L("Nakit")}}},
      {"an expense marked bank on a cash line is paid from the cash desk, 60 charged",
       "Çek",
       "TL",
       1000,
       {"T-5", "Kasa", "", 50, "Banka", 60},
       L("Kasa"),
       L("Çek Kasadan Tahsil Edildi"),
       {{"Kasa_Borc", 1000.0}},
       {{"B_A", L("B")},
        {"Kasa_Kodu", L("KASA1")},
        {"Kasa_Alacak", 50.0},
        {"Kasa_Alacak_TL", 50.0},
        {"Banka_Alacak", 0.0},
        {"Cari_Borc", 60.0},
        {"Car_Kod", L("M1")},
        {"Aciklama", L("Çek Masrafının Banka dan Ödenmesi")}}},
      {"an expense of 50 paid in cash on a bank line: from the user's desk",
       "Çek",
       "TL",
       1000,
       {"T-7", "Banka", "B-TL", 50, "Kasa"},
       bTL,
       L("Çek Bankadan Tahsil Edildi"),
       {{"Banka_Borc", 1000.0}, {"Cek_Alacak", 1000.0}},
       {{"B_A", L("B")},
        {"Kasa_Kodu", L("KASA1")},
        {"Kasa_Alacak", 50.0},
        {"Banka_Alacak", 0.0},
        {"Aciklama", L("Çek Masrafının Kasa dan Ödenmesi")}}},
      {"a dollar expense of a note paid from the cash desk, not charged",
       "Senet",
       "TL",
       300,
       {"T-6", "Kasa", "", 2, "Kasa", 0, "USD"},
       L("Kasa"),
       L("Senet Kasadan Tahsil Edildi"),
       {{"Senet_Alacak", 300.0}},
       {{"Kasa_Alacak", 2.0},
        {"Kasa_Alacak_TL", 60.0},
        {"Kasa_Kur", L("USD")},
        {"Cari_Borc", 0.0},
        {"Coalesce(Car_Kod, '')", QString()},
        {"Aciklama", L("Çek Masrafının Kasa dan Ödenmesi")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kart(c.satir.no, c.evrak, c.tutar, c.doviz);
    ASSERT_NO_FATAL_FAILURE(al(c.satir.no));
    Cek_Senet_Fisi& m = tahsilat();
    const qint64 satir = ekle(m, c.satir);
    ASSERT_GT(satir, 0);
    expectCollected(c.satir.no, satir, c.yer, c.durum);
    EXPECT_EQ(ana(satir, "Tarih").toDateTime().date(), QDate::currentDate());
    for (const auto& [column, value] : c.anaRow) {
      const QVariant got = ana(satir, column);
      if (value.type() == QVariant::Double)
        EXPECT_NEAR(got.toDouble(), value.toDouble(), 1e-6) << column;
      else if (value.type() == QVariant::DateTime)
        EXPECT_EQ(got.toDateTime().date(), value.toDateTime().date()) << column;
      else
        EXPECT_EQ(got.toString(), value.toString()) << column;
    }
    EXPECT_EQ(satirlari(satir), c.masrafRow.empty() ? 1 : 2);
    for (const auto& [column, value] : c.masrafRow) {
      const QVariant got = masraf(satir, column);
      if (value.type() == QVariant::Double)
        EXPECT_NEAR(got.toDouble(), value.toDouble(), 1e-6) << column;
      else
        EXPECT_EQ(got.toString(), value.toString()) << column;
    }
    // The code the document was received under is credited.
    EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("Krs_Muhs_Kodu")), L("101.01.001"));
    EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("Evrak_Turu")), L("P"));
    expectSound(c.what);
  }
}

// The expense voucher pair follows the line's codes: the first credited,
// the second debited; a code replaced takes its line away; an expense back
// to 0 deletes the expense row and its voucher lines, the document's pair
// stays.
TEST_P(CekTahsil, ExpenseVoucherLinesAndExpenseBackToZero) {
  kart("V-1", "Çek", 500);
  ASSERT_NO_FATAL_FAILURE(al("V-1"));
  Cek_Senet_Fisi& m = tahsilat();
  Dataset& l = m.TableCek_Senet_Alt;
  m.Satir_Ekle();
  ASSERT_EQ(m.Portfoy_Yaz(L("V-1")), Sonuc::Kabul);
  yaz(m, {"V-1", "Kasa", "", 40});
  l.field(L("Muhasebe_Kodu")).setValue(L("100.01.001"));
  l.field(L("Mas_Muhasebe_Kodu")).setValue(L("100.01.001"));
  l.field(L("Mas_Krs_Muhs_Kodu")).setValue(L("770.01.001"));
  m.Kaydet();
  ASSERT_FALSE(l.editing());
  const qint64 satir = qint64(numberOf(l, L("Kayit_No")));
  const struct {
    const char* what;
    const char* karsi;  // Mas_Krs_Muhs_Kodu typed
    double masraf;
    QStringList fis;
    int rows;
  } steps[] = {
      {"first save", nullptr, 40,
       QStringList{L("MUH_KOD 100.01.001 500/0"), L("MUH_KS_KOD 101.01.001 0/500"),
                   L("MUH_KS_MSR_KOD 770.01.001 40/0"), L("MUH_MSR_KOD 100.01.001 0/40")},
       2},
      {"expense counter code replaced", "770.01.002", 40,
       QStringList{L("MUH_KOD 100.01.001 500/0"), L("MUH_KS_KOD 101.01.001 0/500"),
                   L("MUH_KS_MSR_KOD 770.01.002 40/0"), L("MUH_MSR_KOD 100.01.001 0/40")},
       2},
      {"expense changed", nullptr, 25,
       QStringList{L("MUH_KOD 100.01.001 500/0"), L("MUH_KS_KOD 101.01.001 0/500"),
                   L("MUH_KS_MSR_KOD 770.01.002 25/0"), L("MUH_MSR_KOD 100.01.001 0/25")},
       2},
      {"expense back to 0", nullptr, 0,
       QStringList{L("MUH_KOD 100.01.001 500/0"), L("MUH_KS_KOD 101.01.001 0/500")}, 1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.karsi || s.masraf != 40) {
      l.edit();
      if (s.karsi) l.field(L("Mas_Krs_Muhs_Kodu")).setValue(L(s.karsi));
      l.field(L("Mas_Tutar")).setValue(s.masraf);
      m.Kaydet();
      ASSERT_FALSE(l.editing());
    }
    EXPECT_EQ(fisSatirlari(satir), s.fis);
    EXPECT_EQ(satirlari(satir), s.rows);
    if (s.rows == 2) {
      EXPECT_DOUBLE_EQ(masraf(satir, "Kasa_Alacak").toDouble(), s.masraf);
    }
    EXPECT_DOUBLE_EQ(numberOf(m.TableCek_Senet, L("Toplam_Masraf")), s.masraf);
    expectSound(s.what);
  }
}

// The slip's totals: T.Tahsilat the lines in local currency, Toplam Masraf
// the expenses in local currency, the age weighted by the amounts.
TEST_P(CekTahsil, TotalsAndAgeWithExpenses) {
  kart("Y-1", "Çek", 1000, "TL", 30);
  kart("Y-2", "Senet", 100, "USD", 60);
  for (const char* no : {"Y-1", "Y-2"}) ASSERT_NO_FATAL_FAILURE(al(no));
  Cek_Senet_Fisi& m = tahsilat();
  ekle(m, {"Y-1", "Kasa", "", 20});
  EXPECT_DOUBLE_EQ(numberOf(m.TableCek_Senet, L("Toplam_Tutar")), 1000.0);
  EXPECT_DOUBLE_EQ(numberOf(m.TableCek_Senet, L("Toplam_Masraf")), 20.0);
  EXPECT_DOUBLE_EQ(numberOf(m.TableCek_Senet, L("Bordro_Yasi")), 30.0);
  ekle(m, {"Y-2", "Banka", "B-USD", 1, "Banka", 0, "USD"});
  // 100 USD at 30; expenses 20 TL and 1 USD.
  EXPECT_DOUBLE_EQ(numberOf(m.TableCek_Senet, L("Toplam_Tutar")), 4000.0);
  EXPECT_DOUBLE_EQ(numberOf(m.TableCek_Senet, L("Toplam_Masraf")), 50.0);
  EXPECT_DOUBLE_EQ(numberOf(m.TableCek_Senet, L("Bordro_Yasi")), (30.0 * 1000 + 60.0 * 3000) / 4000);
  const qint64 slip = m.kayitNo();
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Toplam_Masraf FROM Cek_Senet WHERE Kayit_no=:k"), {{L("k"), slip}}).toDouble(),
                   50.0);
  // The dollar line's expense from the dollar account: 1 USD.
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Banka_Alacak FROM Cari WHERE Cek_No='Y-2' AND Cari_Kodu_A LIKE 'Mas%'"))
                       .toDouble(),
                   1.0);
  expectSound("totals");
}

// A line deleted gives its card back to the portfolio with Yer emptied and
// takes its rows away; the slip deleted does so for every line.
TEST_P(CekTahsil, DeletesRestoreThePortfolio) {
  kart("D-1", "Çek", 100);
  kart("D-2", "Senet", 200);
  kart("D-3", "Çek", 300);
  for (const char* no : {"D-1", "D-2", "D-3"}) ASSERT_NO_FATAL_FAILURE(al(no));
  Cek_Senet_Fisi& m = tahsilat();
  const qint64 s1 = ekle(m, {"D-1", "Banka", "B-TL", 10, "Banka", 12});
  const qint64 s2 = ekle(m, {"D-2", "Kasa", "", 5});
  const qint64 s3 = ekle(m, {"D-3", "Bankaya Ver", "B-TL"});
  EXPECT_EQ(kartAlani("D-1", "Tur").toString(), L("T"));
  expectSound("collected");

  ASSERT_TRUE(m.TableCek_Senet_Alt.locate(L("Kayit_No"), s1));
  m.Satir_Sil();
  ASSERT_NO_FATAL_FAILURE(expectInPortfolio("D-1"));
  EXPECT_EQ(satirlari(s1), 0);
  EXPECT_DOUBLE_EQ(numberOf(m.TableCek_Senet, L("Toplam_Tutar")), 500.0);
  EXPECT_DOUBLE_EQ(numberOf(m.TableCek_Senet, L("Toplam_Masraf")), 5.0);
  expectSound("line deleted");

  m.Fis_Sil();
  for (const char* no : {"D-2", "D-3"}) {
    SCOPED_TRACE(no);
    ASSERT_NO_FATAL_FAILURE(expectInPortfolio(no));
  }
  EXPECT_EQ(satirlari(s2) + satirlari(s3), 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cek_Senet WHERE Islem_Turu='Çek-Senet Tahsilatı'")).toInt(), 0);
  expectSound("slip deleted");
  // Collected again afterwards.
  Cek_Senet_Fisi& again = tahsilat();
  const qint64 yeni = ekle(again, {"D-1"});
  expectCollected("D-1", yeni, L("Kasa"), L("Çek Kasadan Tahsil Edildi"));
}

// Which cards a collection takes: customer documents in the portfolio. A
// bounced, collected or given document, or an own cheque, is emptied for
// the list and nothing is written.
TEST_P(CekTahsil, OnlyPortfolioCustomerDocumentsAreTaken) {
  const struct {
    const char *no, *evrak, *sahip, *tur;
    Sonuc sonuc;
  } cases[] = {
      {"A-1", "Çek", "MÇ", "P", Sonuc::Kabul},  {"A-2", "Senet", "MS", "P", Sonuc::Kabul},
      {"A-3", "Çek", "MÇ", "K", Sonuc::Secim},  {"A-4", "Çek", "MÇ", "T", Sonuc::Secim},
      {"A-5", "Çek", "MÇ", "C", Sonuc::Secim},  {"A-6", "Çek", "BÇ", "P", Sonuc::Secim},
      {"A-7", "Senet", "MS", "", Sonuc::Secim},
  };
  Cek_Senet_Fisi& m = tahsilat();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.no);
    kart(c.no, c.evrak, 100);
    db->exec(L("UPDATE Portfoy SET Tur=:t, Evrak_Sahibi=:s, Son_Borclu='M1' WHERE Portfoy=:p"),
             {{L("t"), *c.tur ? QVariant(L(c.tur)) : QVariant(QVariant::String)},
              {L("s"), L(c.sahip)},
              {L("p"), L(c.no)}});
    m.Satir_Ekle();
    EXPECT_EQ(m.Portfoy_Yaz(L(c.no)), c.sonuc);
    EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("PortFoy")), c.sonuc == Sonuc::Kabul ? L(c.no) : QString());
    if (c.sonuc == Sonuc::Kabul) {
      EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("Car_Kod")), L("M1"));
      EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("CekSenet")), L(c.evrak));
      EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("Islem_Turu")), QString(L(c.evrak) + L(" Tahsil Edildi")));
    }
    m.Iptal();
    EXPECT_EQ(kartAlani(c.no, "Coalesce(Tur, '')").toString(), L(c.tur));
    // The card was put into its state by hand, without the movement that
    // state needs: it goes before the company is checked.
    db->exec(L("DELETE FROM Portfoy WHERE Portfoy=:p"), {{L("p"), L(c.no)}});
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No=:n"), {{L("n"), m.kayitNo()}}).toInt(), 0);
  expectSound("refused cards");
}

// Refusals, each leaving nothing written: a line without a saved slip, a
// bank way without its account, a missing rate (never a silent 0). A long
// bank text is cut to Yer's 75 characters and the card is saved.
TEST_P(CekTahsil, RefusalsAndTheLongBankText) {
  kart("R-1", "Çek", 100);
  kart("R-2", "Çek", 100, "USD");
  ASSERT_NO_FATAL_FAILURE(al("R-1"));
  ASSERT_NO_FATAL_FAILURE(al("R-2"));
  {
    SCOPED_TRACE("no slip");
    models.push_back(std::make_unique<Cek_Senet_Fisi>(DataModule1->ADOZNT, tahsilatTuru()));
    Cek_Senet_Fisi& m = *models.back();
    Tahsilat_Kurallari(m);
    m.Ac();
    EXPECT_THROW(m.Satir_Ekle(), UserError);
    EXPECT_FALSE(m.TableCek_Senet_Alt.active() && m.TableCek_Senet_Alt.editing());
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cek_Senet WHERE Islem_Turu='Çek-Senet Tahsilatı'")).toInt(), 0);
  }
  Cek_Senet_Fisi& m = tahsilat();
  Dataset& l = m.TableCek_Senet_Alt;
  {
    SCOPED_TRACE("bank way without an account");
    m.Satir_Ekle();
    ASSERT_EQ(m.Portfoy_Yaz(L("R-1")), Sonuc::Kabul);
    l.field(L("Odeme_Tur")).setValue(L("Banka"));
    EXPECT_EQ(textOf(l, L("Kasa_Kodu")), QString());
    EXPECT_THROW(m.Kaydet(), UserError);
    EXPECT_TRUE(l.editing());
    l.field(L("Banka_Kod")).setValue(L("YOK-9"));
    EXPECT_THROW(m.Kaydet(), UserError);
    m.Iptal();
    EXPECT_EQ(kartAlani("R-1", "Tur").toString(), L("P"));
  }
  {
    SCOPED_TRACE("a rate of 0");
    db->exec(L("UPDATE Cek_Senet_Doviz SET Kur=0 WHERE Kisaltma='USD' AND Cek_Senet_No=:n"),
             {{L("n"), m.kayitNo()}});
    m.TableCek_Senet_Doviz.requery();
    m.Satir_Ekle();
    EXPECT_THROW(m.Portfoy_Yaz(L("R-2")), UserError);
    m.Iptal();
    EXPECT_EQ(kartAlani("R-2", "Tur").toString(), L("P"));
    db->exec(L("UPDATE Cek_Senet_Doviz SET Kur=30 WHERE Kisaltma='USD' AND Cek_Senet_No=:n"),
             {{L("n"), m.kayitNo()}});
    m.TableCek_Senet_Doviz.requery();
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No=:n"), {{L("n"), m.kayitNo()}}).toInt(), 0);
  expectSound("refused");
  {
    SCOPED_TRACE("long bank text");
    const qint64 satir = ekle(m, {"R-1", "Banka", "HESAP-1234567890123456789"});
    const QString yer = kartAlani("R-1", "Yer").toString();
    EXPECT_EQ(yer.size(), 75);
    EXPECT_TRUE(yer.startsWith(L("HESAP-1234567890123456789 UZUN BANKA ADI 1234567890 Bankası "))) << yer.toStdString();
    expectCollected("R-1", satir, yer, L("Çek Bankadan Tahsil Edildi"));
  }
  expectSound("long text");
}

// The payment way's rules on the line: any other text is cash; a bank way
// empties the cash desk, cash empties the account and brings the desk back;
// the expense way, the charge and the currencies take their defaults.
TEST_P(CekTahsil, LineFieldRules) {
  Cek_Senet_Fisi& m = tahsilat();
  kart("F-1", "Çek", 100);
  ASSERT_NO_FATAL_FAILURE(al("F-1"));
  Dataset& l = m.TableCek_Senet_Alt;
  m.Satir_Ekle();
  EXPECT_EQ(textOf(l, L("Odeme_Tur")), L("Kasa"));
  EXPECT_EQ(textOf(l, L("Kasa_Kodu")), L("KASA1"));
  EXPECT_EQ(textOf(l, L("Mas_Ode_Sek")), L("Kasa"));
  EXPECT_EQ(textOf(l, L("Mus_Mas_Yuk")), L("Hayır"));
  EXPECT_EQ(textOf(l, L("Mas_Dov")), L("TL"));
  EXPECT_EQ(textOf(l, L("Mas_Yuk_Dov")), L("TL"));
  const struct {
    const char *field, *typed, *kept;
  } cases[] = {
      {"Odeme_Tur", "Havale", "Kasa"},  {"Odeme_Tur", "", "Kasa"},       {"Odeme_Tur", "Bankaya Ver", "Bankaya Ver"},
      {"Mas_Ode_Sek", "Kredi", "Kasa"}, {"Mas_Ode_Sek", "Banka", "Banka"}, {"Mus_Mas_Yuk", "Belki", "Hayır"},
      {"Mus_Mas_Yuk", "Evet", "Evet"},  {"Mas_Dov", "EUR", "TL"},        {"Mas_Dov", "USD", "USD"},
      {"Mas_Yuk_Dov", "", "TL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    l.field(L(c.field)).setValue(L(c.typed));
    EXPECT_EQ(textOf(l, L(c.field)), L(c.kept));
  }
  l.field(L("Odeme_Tur")).setValue(L("Banka"));
  l.field(L("Banka_Kod")).setValue(L("B-TL"));
  EXPECT_EQ(textOf(l, L("Kasa_Kodu")), QString());
  l.field(L("Odeme_Tur")).setValue(L("Kasa"));
  EXPECT_EQ(textOf(l, L("Banka_Kod")), QString());
  EXPECT_EQ(textOf(l, L("Kasa_Kodu")), L("KASA1"));
  m.Iptal();
}

// A new slip date posts every line again: every row takes the date, a cash
// or bank line's due date too, a line handed to the bank keeps the
// document's maturity.
TEST_P(CekTahsil, NewDateRepostsEveryLine) {
  kart("N-1", "Çek", 100);
  kart("N-2", "Çek", 200);
  for (const char* no : {"N-1", "N-2"}) ASSERT_NO_FATAL_FAILURE(al(no));
  Cek_Senet_Fisi& m = tahsilat();
  const qint64 s1 = ekle(m, {"N-1", "Kasa", "", 10});
  const qint64 s2 = ekle(m, {"N-2", "Bankaya Ver", "B-TL"});
  const QDate yeni = QDate::currentDate().addDays(-3);
  m.TableCek_Senet.edit();
  m.TableCek_Senet.field(L("Tarih")).setValue(QDateTime(yeni, QTime(0, 0)));
  m.Kaydet();
  ASSERT_FALSE(m.TableCek_Senet.editing());
  EXPECT_EQ(ana(s1, "Tarih").toDateTime().date(), yeni);
  EXPECT_EQ(ana(s1, "Vade_Tar").toDateTime().date(), yeni);
  EXPECT_EQ(masraf(s1, "Tarih").toDateTime().date(), yeni);
  EXPECT_EQ(ana(s2, "Tarih").toDateTime().date(), yeni);
  EXPECT_EQ(ana(s2, "Vade_Tar").toDateTime().date(), QDate::currentDate().addDays(30));
  EXPECT_EQ(kartAlani("N-1", "Son_Hareket_Tar").toDateTime().date(), yeni);
  expectSound("new date");
}

// The window from the main window's command: caption, the slip's own
// boxes, no account boxes; a slip and a line typed with the keys; F5 on
// the way and the account; F10 deletes the line.
TEST_P(CekTahsil, WindowFromTheCommandTypedWithKeys) {
  kart("W-1", "Çek", 750);
  kart("W-2", "Senet", 250);
  for (const char* no : {"W-1", "W-2"}) ASSERT_NO_FATAL_FAILURE(al(no));
  TFormCek_Tahsil* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Tahsilat"));
  EXPECT_EQ(w->kind(), L("Çek-Senet Tahsilatı"));
  EXPECT_FALSE(w->DBEdit2->isVisible());
  EXPECT_TRUE(w->DBEditKod->isVisible());
  EXPECT_TRUE(w->DBEditMasraf->isVisible());
  auto* toplam = w->findChild<QLabel*>(L("Label9"));
  ASSERT_NE(toplam, nullptr);
  EXPECT_EQ(toplam->text(), L("T.Tahsilat"));
  QStringList captions;
  for (const GridColumn& g : w->DBGrid1->columns()) captions << g.caption;
  EXPECT_EQ(captions, QStringList({L("Portföy"), L("Ödeme Türü"), L("Hesap No"), L("Banka Adı"), L("Keşideci"),
                                   L("Keşide Yeri"), L("Vade Tarihi"), L("Tutar"), L("İşlem Türü"),
                                   L("Masraf Ödeme Şekli"), L("Masraf Tutarı"), L("Müşteri Masrafı Yükleme"),
                                   L("Müş. Yük. Mas. Mik."), L("Açıklama"), L("Özel Kod")}));
  Dataset& h = w->fis.TableCek_Senet;
  Dataset& l = w->fis.TableCek_Senet_Alt;
  {
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_EQ(h.state(), DatasetState::Insert);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_EQ(h.state(), DatasetState::Browse);
  }
  // A cash line: the number typed, F2.
  {
    dialogs::Script script;
    press(Qt::Key_Insert);
    ASSERT_EQ(l.state(), DatasetState::Insert);
    for (const QChar c : L("W-1")) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    EXPECT_EQ(textOf(l, L("PortFoy")), L("W-1"));
    EXPECT_DOUBLE_EQ(numberOf(l, L("TLTutar")), 750.0);
    // The code the document was received under, kept by the chart's check.
    EXPECT_EQ(textOf(l, L("Krs_Muhs_Kodu")), L("101.01.001"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(l.state(), DatasetState::Browse);
  }
  EXPECT_EQ(kartAlani("W-1", "Tur").toString(), L("T"));
  EXPECT_EQ(kartAlani("W-1", "Yer").toString(), L("Kasa"));
  EXPECT_EQ(w->DBEditCar_Kod->text(), L("M1"));
  EXPECT_EQ(w->EditAd->text(), L("ALİ"));
  expectSound("cash line");
  // A bank line: F5 on the way chooses "Banka", F5 on the account picks it.
  {
    dialogs::Script script;
    QStringList asked;
    const auto handler = [&asked](QDialog& d) {
      asked << QString::fromLatin1(d.metaObject()->className()) + L(" ") + d.windowTitle();
      if (QString::fromLatin1(d.metaObject()->className()) == L("TFormBankaHesapAra"))
        d.setProperty("choice", QVariantMap{{L("Hesap_no"), L("B-TL")}});
      else
        d.setProperty("choice", L("Banka"));
      return int(QDialog::Accepted);
    };
    script.onDialog(handler).onDialog(handler);
    press(Qt::Key_Insert);
    for (const QChar c : L("W-2")) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    w->DBGrid1->setCurrentColumn(L("Odeme_Tur"));
    press(Qt::Key_F5);
    EXPECT_EQ(textOf(l, L("Odeme_Tur")), L("Banka"));
    w->DBGrid1->setCurrentColumn(L("Banka_Kod"));
    press(Qt::Key_F5);
    EXPECT_EQ(textOf(l, L("Banka_Kod")), L("B-TL"));
    EXPECT_EQ(textOf(l, L("Banka_Adi")), L("ZİRAAT"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(asked, QStringList({L("TFormPesin_Ekran Ödeme Türü"), L("TFormBankaHesapAra Banka Hesap Ara")}));
    EXPECT_EQ(l.state(), DatasetState::Browse);
  }
  EXPECT_EQ(kartAlani("W-2", "Son_Durum").toString(), L("Senet Bankadan Tahsil Edildi"));
  EXPECT_DOUBLE_EQ(numberOf(h, L("Toplam_Tutar")), 1000.0);
  expectSound("bank line");
  const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
  if (!dir.isEmpty() && GetParam() == Engine::SQLite)
    w->window()->grab().save(QString::fromLocal8Bit(dir) + L("/Cek_Tahsil.png"));
  // F10, Yes: the line goes, its card back to the portfolio.
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F10);
    EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
  }
  ASSERT_NO_FATAL_FAILURE(expectInPortfolio("W-2"));
  EXPECT_DOUBLE_EQ(numberOf(h, L("Toplam_Tutar")), 750.0);
  expectSound("deleted");
}

// One transaction per line save: a save that fails after the card moved
// (the expense's currency has a rate of 0) leaves the card, the rows and
// the voucher lines as they were, the line still being typed; put right,
// the same line saves whole.
TEST_P(CekTahsil, FailedSaveLeavesNothingWritten) {
  kart("X-1", "Çek", 400);
  ASSERT_NO_FATAL_FAILURE(al("X-1"));
  Cek_Senet_Fisi& m = tahsilat();
  Dataset& l = m.TableCek_Senet_Alt;
  db->exec(L("UPDATE Cek_Senet_Doviz SET Kur=0 WHERE Kisaltma='USD' AND Cek_Senet_No=:n"), {{L("n"), m.kayitNo()}});
  m.TableCek_Senet_Doviz.requery();
  m.Satir_Ekle();
  ASSERT_EQ(m.Portfoy_Yaz(L("X-1")), Sonuc::Kabul);
  yaz(m, {"X-1", "Kasa", "", 3, "Kasa", 0, "USD"});
  try {
    m.Kaydet();
    ADD_FAILURE() << "saved with a rate of 0";
  } catch (const UserError& e) {
    EXPECT_EQ(e.caption(), L("Kur Giriş Hatası"));
  }
  EXPECT_TRUE(l.editing());
  EXPECT_EQ(kartAlani("X-1", "Tur").toString(), L("P"));
  EXPECT_EQ(kartAlani("X-1", "Coalesce(Yer, '')").toString(), QString());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cek_No='X-1'")).toInt(), 1);  // the receipt's
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No=:n"), {{L("n"), m.kayitNo()}}).toInt(), 0);
  expectSound("refused");
  db->exec(L("UPDATE Cek_Senet_Doviz SET Kur=30 WHERE Kisaltma='USD' AND Cek_Senet_No=:n"), {{L("n"), m.kayitNo()}});
  m.TableCek_Senet_Doviz.requery();
  m.Kaydet();
  ASSERT_FALSE(l.editing());
  const qint64 satir = qint64(numberOf(l, L("Kayit_No")));
  expectCollected("X-1", satir, L("Kasa"), L("Çek Kasadan Tahsil Edildi"));
  EXPECT_DOUBLE_EQ(masraf(satir, "Kasa_Alacak_TL").toDouble(), 90.0);
  expectSound("saved");
}

// A saved line moved to another document: the old card goes back to the
// portfolio with its receipt's date, debtor and text, the new one is
// collected; the line's rows follow it.
TEST_P(CekTahsil, LineMovedToAnotherDocument) {
  kart("M-1", "Çek", 100);
  kart("M-2", "Senet", 200);
  for (const char* no : {"M-1", "M-2"}) ASSERT_NO_FATAL_FAILURE(al(no));
  Cek_Senet_Fisi& m = tahsilat();
  const qint64 satir = ekle(m, {"M-1", "Kasa", "", 5});
  ASSERT_EQ(m.Portfoy_Yaz(L("M-2")), Sonuc::Kabul);
  m.Kaydet();
  ASSERT_FALSE(m.TableCek_Senet_Alt.editing());
  ASSERT_NO_FATAL_FAILURE(expectInPortfolio("M-1"));
  expectCollected("M-2", satir, L("Kasa"), L("Senet Kasadan Tahsil Edildi"));
  EXPECT_EQ(ana(satir, "Cek_No").toString(), L("M-2"));
  EXPECT_DOUBLE_EQ(ana(satir, "Senet_Alacak").toDouble(), 200.0);
  EXPECT_DOUBLE_EQ(ana(satir, "Cek_Alacak").toDouble(), 0.0);
  EXPECT_EQ(masraf(satir, "Cek_No").toString(), L("M-2"));
  EXPECT_DOUBLE_EQ(numberOf(m.TableCek_Senet, L("Toplam_Tutar")), 200.0);
  expectSound("moved");
}

// The collection slip as the bounce slip: the description's editor button,
// the line buttons "Yeni (Insert)" and "Sil (F10)", the line's account
// read-only on silver below the grid, the age captioned "Bodro Yaşı". Space
// types no "000" into an expense; F7 shows the line's card only (the cheque
// or the note dialog, no mark, Kart_Acik not set).
TEST_P(CekTahsil, SettlementWindowLooksAndKeys) {
  kart("W-1", "Çek", 750);
  kart("W-2", "Senet", 40);
  ASSERT_NO_FATAL_FAILURE(al("W-1"));
  ASSERT_NO_FATAL_FAILURE(al("W-2"));
  TFormCek_Tahsil* w = open();
  ASSERT_NE(w, nullptr);
  auto* yas = w->findChild<QLabel*>(L("Label11"));
  ASSERT_NE(yas, nullptr);
  EXPECT_EQ(yas->text(), L("Bodro Yaşı"));
  EXPECT_EQ(w->BitBtn7->text(), L("Yeni (Insert)"));
  EXPECT_EQ(w->BitBtn8->text(), L("Sil (F10)"));
  ASSERT_NE(w->DBEditCar_Kod, nullptr);
  EXPECT_EQ(w->DBEditCar_Kod, w->DBEditCari);
  for (QLineEdit* e : {w->DBEditCari, w->DBEditAd, w->DBEditSoyad}) {
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_EQ(e->palette().color(QPalette::Base), QColor(192, 192, 192)) << e->objectName().toStdString();
  }
  Dataset& h = w->fis.TableCek_Senet;
  Dataset& l = w->fis.TableCek_Senet_Alt;
  {
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_EQ(h.state(), DatasetState::Insert);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_EQ(h.state(), DatasetState::Browse);
  }
  {
    dialogs::Script script;
    QString dialog;
    script.onDialog([&](QDialog& d) {
      dialog = QString::fromLatin1(d.metaObject()->className());
      return int(QDialog::Rejected);
    });
    ASSERT_NE(w->SpeedButtonAciklama, nullptr);
    EXPECT_TRUE(w->SpeedButtonAciklama->isVisible());
    w->SpeedButtonAciklama->click();
    EXPECT_EQ(dialog, L("TFormIs_Neden"));
  }
  // Each document on a line, its expense typed with a Space after it.
  for (const char* no : {"W-1", "W-2"}) {
    SCOPED_TRACE(no);
    dialogs::Script script;
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Insert);
    ASSERT_EQ(l.state(), DatasetState::Insert);
    for (const QChar c : L(no)) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    w->DBGrid1->setCurrentColumn(L("Mas_Tutar"));
    typeIntoFocus(L("5"));
    press(Qt::Key_Space);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_EQ(l.state(), DatasetState::Browse);
    EXPECT_DOUBLE_EQ(numberOf(l, L("Mas_Tutar")), 5.0);
  }
  EXPECT_EQ(w->DBEditCari->text(), L("M1"));
  EXPECT_EQ(w->DBEditAd->text(), L("ALİ"));
  const struct {
    const char *no, *dialog;
  } cases[] = {{"W-1", "TFormPortFoy"}, {"W-2", "TFormSenetPortFoy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.no);
    ASSERT_TRUE(l.locate(L("PortFoy"), L(c.no)));
    w->DBGrid1->view()->setFocus();
    dialogs::Script script;
    QString dialog, mark, acik = L("-");
    script.onDialog([&](QDialog& d) {
      dialog = QString::fromLatin1(d.metaObject()->className());
      if (auto* kartPenceresi = qobject_cast<TFormPortFoy*>(&d)) mark = kartPenceresi->Label22->text();
      acik = w->fis.Kart_Acik;
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(dialog, L(c.dialog));
    // The dialog's own text stands where a caller's mark would.
    EXPECT_EQ(mark, L("Label22"));
    EXPECT_EQ(acik, QString());
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(l.state(), DatasetState::Browse);
  }
  expectSound("settlement window");
}
