/*
 * Sums the company's position by section (cash, bank, open accounts, cheques, notes, stock) and
 * currency, converts it to one currency on request, and shows it as a printed report or a
 * workbook. Durum_Raporu_Doldur works apart from the form: it takes its SQL from drSorgu, builds
 * the rows and writes them to the Suan_Durum work table. The form then reopens ADOQueryDurum over
 * that table, and both Rapor and excelYaz read from it, so filling must come before reopening.
 * Issued cheques and notes are stored as negative amounts, which lets net totals be plain sums.
 * The table holds no section number; drBolumOf recovers it from module and sign.
 */
#include "reports/Durum_Raporu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "common/ReportFrame.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/TurkishText.h"

TFormDurum_Raporu* FormDurum_Raporu = nullptr;

// Serves twice: Durum_Kur_Cevir hands it back as the reason for a 0, and BitBtn1Click shows it in
// the warning box.
const QString Durum_Kur_Uyarisi = QStringLiteral("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!");
const QString Durum_Kur_Basligi = QStringLiteral("Kur Giriş Hatası");

namespace {

const char* const kDrTablo = "Suan_Durum";
const char* const kDrSablon = "Suan_Durum";
const char* const kDrDonusturme = "Dönüştürme";

// The work table's columns, in the order a run writes them, and the widths
// of its texts.
const QStringList kDrKolonlar = {QStringLiteral("Kayit_no"), QStringLiteral("Durum"),    QStringLiteral("Modul"),
                                 QStringLiteral("Urun_Kodu"), QStringLiteral("Deger1"),   QStringLiteral("Deger2"),
                                 QStringLiteral("Fiyat"),     QStringLiteral("Doviz"),    QStringLiteral("Kalan"),
                                 QStringLiteral("Birim_Fiyat")};

// The price and currency columns of each "Stok Fiyat Türü".
const char* const kDrFiyatKolonu[][2] = {{"Alis_Fiyat1", "Alis_Kur1"},   {"Alis_Fiyat2", "Alis_Kur2"},
                                         {"Satis_Fiyat1", "Satis_Kur1"}, {"Satis_Fiyat2", "Satis_Kur2"},
                                         {"Satis_Fiyat3", "Satis_Kur3"}, {"Satis_Fiyat4", "Satis_Kur4"}};

// Rate table keys and the codes looked up in it must both pass through here, otherwise " usd " in
// a movement would miss "USD" in the rates.
QString drKod(const QString& kod) { return turkish::toUpper(kod.trimmed()); }

// The configured format wins; the fixed one steps in while the setting is empty, so amounts never
// reach the grid, report or workbook without a format.
QString drFiyatFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }
QString drMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

// One section: its status text, its module and how its rows read.
struct DrBolum {
  const char* metin;  // the progress text
  const char* modul;  // Suan_Durum.Modul
  const char* baslik; // the workbook's heading
};
// Indexed by section number, so the order must follow the section constants. "Çek" and "Senet"
// each name two sections, received and issued, which is why a stored row also needs its sign to be
// traced back to one.
const DrBolum kDrBolumler[DurumBolumSayisi] = {
    {"Kasa İşlemleri Hesaplanıyor", "Kasa", "Kasalar"},
    {"Banka Hesapları Hesaplanıyor", "Banka", "Bankalar"},
    {"Açık Hesap Cari İşlemleri Hesaplanıyor", "Cari", "Açık Hesaplar"},
    {"Portföydeki Çekler Hesaplanıyor", "Çek", "Tahsil Edilecek Çekler"},
    {"Portföydeki Senetler Hesaplanıyor", "Senet", "Tahsil Edilecek Senetler"},
    {"Verilen Çekler Hesaplanıyor", "Çek", "Ödenecek Çekler"},
    {"Verilen Senet Hesaplanıyor", "Senet", "Ödenecek Senetler"},
    {"Stoklar Hesaplanıyor", "Stok", "Stoklarım"},
};

// The statement of a section and how its columns map: column 0 the amount,
// 1 its currency, then the detail columns of the ungrouped form. `sira`
// orders its rows by currency and key: converted amounts share the target
// currency, and rows of one key in several currencies then keep the same
// order on both engines (the work table's order ends with Kayit_no).
struct DrSorgu {
  QString sql;
  QString sira;
  SqlParams params;
};

// Builds the statement for one section from the options. Each branch must select the amount first
// and the currency second, and as many columns as drGenislik reports, because the caller reads
// them by position. The form of the query follows s.grup: grouped gives one row per currency,
// ungrouped one row per currency and key.
DrSorgu drSorgu(int bolum, const DurumSecenekleri& s) {
  const bool g = s.grup[bolum];
  const auto ok = [](const char* expression) { return Dialect::orderKey(QString::fromLatin1(expression)); };
  DrSorgu q;
  switch (bolum) {
    case DurumKasa:
      // An empty amount counts as 0. Only movements through a desk count:
      // the others carry the default currency in Kasa_Kur at 0.
      q.sql = QStringLiteral("Select Sum(Coalesce(Kasa_Borc,0))-Sum(Coalesce(Kasa_Alacak,0)),Kasa_Kur%1 From Cari "
                             "Where Kasa_Kur<>'' and (Kasa_Borc<>0 or Kasa_Alacak<>0) Group By Kasa_Kur%1")
                  .arg(g ? QString() : QStringLiteral(",Kasa_Kodu"));
      // The sort text names the same columns the query groups by, so it stays valid in both forms.
      // It holds no "Order By" itself; the caller adds that when it needs the order.
      q.sira = g ? QStringLiteral("Kasa_Kur") : QStringLiteral("Kasa_Kur,") + ok("Kasa_Kodu");
      break;
    case DurumBanka:
      // The join keeps only movements whose account exists in Hesap_No. Bank name and branch
      // appear in the Group By as well, because they are selected without an aggregate.
      q.sql = QStringLiteral("Select Sum(Coalesce(Cari.Banka_Borc,0))-Sum(Coalesce(Cari.Banka_Alacak,0)),Cari.Banka_Kur%1 "
                             "From Cari,Hesap_No Where Hesap_No.Hesap_no=Cari.Hesap_No Group By Cari.Banka_Kur%1")
                  .arg(g ? QString() : QStringLiteral(",Cari.Hesap_No,Hesap_No.Banka,Hesap_No.Sube"));
      q.sira = g ? ok("Cari.Banka_Kur") : ok("Cari.Banka_Kur") + QStringLiteral(",Cari.Hesap_No");
      break;
    case DurumAcikHesap: {
      // Debit minus credit, so a positive balance is owed to the company and a negative one is
      // owed by it. Coalesce keeps a side with nothing but nulls from turning the whole balance
      // into null.
      const QString bakiye = QStringLiteral("(Sum(Coalesce(GCari.Borc,0))-Sum(Coalesce(GCari.Alacak,0)))");
      const QString kosul = QStringLiteral("GCari.Tur=:Tur and GCari.Kayit_Tur<>:Kayit_Tur");
      // Drops settled accounts, with a small margin for the residue of floating-point sums:
      // 0.0000004 is left out, while 5 passes the first test and -5 the second. The placeholder
      // occurs twice and one arg call fills both.
      const QString esik = QStringLiteral("Having %1>0.000001 or -%1>0.000001").arg(bakiye);
      // By account: the ledger summed by currency and account first, then
      // the account's one card joined for its names.
      if (g) {
        // Grouped by currency alone, so the threshold applies to the currency's net balance and
        // not to single accounts: 300 receivable and 300 payable in one currency cancel out and
        // give no row.
        q.sql = QStringLiteral("Select %1,GCari.Doviz From GCari,Cari_Kod Where %2 and Cari_Kod.Cari_Kod=GCari.Car_Kod "
                               "Group By GCari.Doviz %3")
                    .arg(bakiye, kosul, esik);
        q.sira = ok("GCari.Doviz");
      } else {
        // The threshold sits inside the subquery, so settled accounts are gone before the card
        // join. An account without a card in Cari_Kod yields no row.
        q.sql = QStringLiteral("Select B.Bakiye,B.Doviz,B.Car_Kod,Cari_Kod.Ad,Cari_Kod.Soyad From (Select %1 As Bakiye,"
                               "GCari.Doviz As Doviz,GCari.Car_Kod As Car_Kod From GCari Where %2 "
                               "Group By GCari.Doviz,GCari.Car_Kod %3) B,Cari_Kod Where Cari_Kod.Cari_Kod=B.Car_Kod")
                    .arg(bakiye, kosul, esik);
        q.sira = ok("B.Doviz") + QStringLiteral(",B.Car_Kod");
      }
      // Both forms of the query contain the same condition, so one set of parameters serves
      // either.
      q.params = {{QStringLiteral("Tur"), QStringLiteral("Cari")}, {QStringLiteral("Kayit_Tur"), QStringLiteral("M")}};
      break;
    }
    case DurumAlinanCek:
    case DurumAlinanSenet:
    case DurumVerilenCek:
    case DurumVerilenSenet: {
      // Three pieces are joined: select list, shared filter and grouping. The first and last must
      // come from the same form, since the names in the ungrouped select have to be in its Group
      // By. The filter is common, so both forms count the same documents.
      q.sql = (g ? QStringLiteral("Select Sum(Portfoy.Tutar),Portfoy.Doviz From Portfoy,Cari_Kod ")
                 : QStringLiteral("Select Sum(Portfoy.Tutar),Portfoy.Doviz,Portfoy.Son_Borclu,Cari_Kod.Ad,"
                                  "Cari_Kod.Soyad From Portfoy,Cari_Kod ")) +
              QStringLiteral("Where Portfoy.Tur=:Tur and Portfoy.Evrak_Sahibi=:Evrak_Sahibi "
                             "and Cari_Kod.Cari_Kod=Portfoy.Son_Borclu ") +
              (g ? QStringLiteral("Group By Portfoy.Doviz")
                 : QStringLiteral("Group By Portfoy.Doviz,Portfoy.Son_Borclu,Cari_Kod.Ad,Cari_Kod.Soyad"));
      q.sira = g ? ok("Portfoy.Doviz") : ok("Portfoy.Doviz") + QStringLiteral(",Portfoy.Son_Borclu");
      const bool alinan = bolum == DurumAlinanCek || bolum == DurumAlinanSenet;
      const bool cek = bolum == DurumAlinanCek || bolum == DurumVerilenCek;
      // Two values pick one of four portfolios: Tur separates received from issued, Evrak_Sahibi
      // also separates cheques from notes. An issued note, for example, is looked up with "C" and
      // "BS".
      q.params = {{QStringLiteral("Tur"), alinan ? QStringLiteral("P") : QStringLiteral("C")},
                  {QStringLiteral("Evrak_Sahibi"), alinan ? (cek ? QStringLiteral("MÇ") : QStringLiteral("MS"))
                                                          : (cek ? QStringLiteral("BÇ") : QStringLiteral("BS"))}};
      break;
    }
    case DurumStok: {
      // The value indexes a table of six rows, so it is forced into range: -1 becomes 0 and 9
      // becomes 5.
      const int t = std::clamp(s.fiyatTuru, 0, 5);
      // Column names cannot be bound as parameters, so they are put into the SQL text; they come
      // from the fixed table above and not from user input.
      const QString p = QString::fromLatin1(kDrFiyatKolonu[t][0]);
      const QString k = QString::fromLatin1(kDrFiyatKolonu[t][1]);
      // The amount is price times quantity left, with an empty price as 0: 4 pieces at 12.5 give
      // 50. Items with no stock or negative stock are left out. The ungrouped form selects the
      // bare price again as its last column, which becomes Birim_Fiyat.
      q.sql = g ? QStringLiteral("Select Sum(Coalesce(%1,0)*Kalan_Mal),%2 From Stok Where Kalan_Mal>0 Group By %2")
                      .arg(p, k)
                : QStringLiteral("Select Coalesce(%1,0)*Kalan_Mal,%2,Mal_Kodu,Mal_Adi,Birim,Kalan_Mal,%1 From Stok "
                                 "Where Kalan_Mal>0")
                      .arg(p, k);
      q.sira = g ? Dialect::orderKey(k) : Dialect::orderKey(k) + QStringLiteral(",Mal_Kodu");
      break;
    }
    default: break;
  }
  return q;
}

// Number of columns drSorgu selects for the section; the two must change together. A grouped row
// has just amount and currency, a cash row adds the desk code, most others add a key and two
// texts, and stock also adds quantity and price.
int drGenislik(int bolum, bool grup) {
  if (grup) return 2;
  switch (bolum) {
    case DurumKasa: return 3;
    case DurumStok: return 7;
    default: return 5;
  }
}

// Loads the exchange rates into a map keyed by the normalised currency code.
QHash<QString, double> drKurlar(Connection& sirket) {
  VariantRows r(2);
  sirket.read(QStringLiteral("Select Kisaltma,Kur From Para"), {}, r);
  QHash<QString, double> out;
  // A blank code is skipped. If two rows normalise to the same code, the one read last wins. An
  // empty rate is read as 0, which the conversion treats as unusable.
  for (const auto& row : r.rows)
    if (!row[0].toString().trimmed().isEmpty()) out.insert(drKod(row[0].toString()), row[1].toDouble());
  return out;
}

// The section a work-table row belongs to, from its module and sign.
int drBolumOf(const QString& modul, const QString& durum) {
  const bool arti = durum == QLatin1String("+");
  if (modul == QLatin1String("Kasa")) return DurumKasa;
  if (modul == QLatin1String("Banka")) return DurumBanka;
  if (modul == QLatin1String("Cari")) return DurumAcikHesap;
  if (modul == QStringLiteral("Çek")) return arti ? DurumAlinanCek : DurumVerilenCek;
  if (modul == QLatin1String("Senet")) return arti ? DurumAlinanSenet : DurumVerilenSenet;
  return DurumStok;
}

}  // namespace

// Converts through the common base of the rates: amount times source rate, divided by target rate.
// With 100 at a source rate of 30 and a target rate of 40 the result is 75. A conversion that
// cannot be done gives 0. The text behind uyari is written only for a warning, so the caller must
// pass it in empty.
double Durum_Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar,
                       const QHash<QString, double>& kurlar, QString* uyari) {
  const QString h = drKod(hedef), k = drKod(kaynak);
  // Tested first, so an amount already in the target currency needs no rate at all and is returned
  // unrounded. Two blank codes also count as equal.
  if (h == k) return tutar;
  if (h.isEmpty() || k.isEmpty()) return 0;
  const auto warn = [uyari] {
    if (uyari) *uyari = Durum_Kur_Uyarisi;
    return 0.0;
  };
  const auto hedefKur = kurlar.constFind(h);
  // A target that is missing or has rate 0 warns for any source in another currency; the zero test
  // also guards the division below.
  if (hedefKur == kurlar.constEnd() || *hedefKur == 0) return warn();
  const auto kaynakKur = kurlar.constFind(k);
  // A source code absent from the rates gives 0 without the warning, unlike one that is listed
  // with rate 0.
  if (kaynakKur == kurlar.constEnd()) return 0;
  if (*kaynakKur == 0) return warn();
  return tutar * *kaynakKur / *hedefKur;
}

// The order is that of the section numbers, since the form labels its checkboxes by index from
// this list. The list is built on the first call and shared afterwards.
const QStringList& durumBolumAdlari() {
  static const QStringList adlar{QStringLiteral("Kasa"),
                                 QStringLiteral("Banka"),
                                 QStringLiteral("Açık Hesap"),
                                 QStringLiteral("Tahsil Edilecek Çekler"),
                                 QStringLiteral("Tahsil Edilecek Senetler"),
                                 QStringLiteral("Ödenecek Çekler"),
                                 QStringLiteral("Ödenecek Senetler"),
                                 QStringLiteral("Stok")};
  return adlar;
}

// The position of an entry is the price type itself: the combo box index goes straight to the row
// of kDrFiyatKolonu, so both lists must keep the same order.
const QStringList& durumFiyatTurleri() {
  static const QStringList turler{QStringLiteral("Alış Fiyatı1"),  QStringLiteral("Alış Fiyatı2"),
                                  QStringLiteral("Satış Fiyatı1"), QStringLiteral("Satış Fiyatı2"),
                                  QStringLiteral("Satış Fiyatı3"), QStringLiteral("Satış Fiyatı4")};
  return turler;
}

// Reads the ticked sections from sirket and writes the result to rapor. Rows are collected in
// memory and written in one call at the end, so a failing read leaves before the work table is
// touched by this run. The callback receives a text and a percentage and may be empty. The result
// carries the row count and whether a rate was unusable.
DurumSonucu Durum_Raporu_Doldur(Connection& sirket, Connection& rapor, const DurumSecenekleri& s,
                                const std::function<void(const QString&, int)>& ilerleme) {
  DurumSonucu sonuc;
  const auto bildir = [&](const QString& metin, int yuzde) {
    if (ilerleme) ilerleme(metin, yuzde);
  };
  bildir(QStringLiteral("Hesaplama İçin Sistem Ayarlanıyor"), 0);
  const bool donustur = !s.doviz.trimmed().isEmpty();
  // Read once for the whole run, so that all sections convert with the same rates, and not at all
  // when amounts keep their own currency.
  const QHash<QString, double> kurlar = donustur ? drKurlar(sirket) : QHash<QString, double>();
  const QString hedef = drKod(s.doviz);
  QVector<QVector<QVariant>> rows;
  // Cuts a text to the width of its work table column.
  const auto metin = [](const QVariant& v, int genislik) { return v.toString().left(genislik); };
  for (int b = 0; b < DurumBolumSayisi; ++b) {
    if (!s.islem[b]) continue;
    const QString durumMetni = QString::fromUtf8(kDrBolumler[b].metin);
    bildir(durumMetni, 0);
    const DrSorgu q = drSorgu(b, s);
    const bool g = s.grup[b];
    // The row reader is told the column count beforehand, so it must match the form of the query
    // chosen just above.
    VariantRows r(drGenislik(b, g));
    // The explicit order is needed when converting, as all rows then end up in one currency and
    // Kayit_no has to settle the order of equal keys. Without conversion the work table's own sort
    // by currency keeps them apart.
    sirket.read(donustur ? q.sql + QStringLiteral(" Order By ") + q.sira : q.sql, q.params, r);
    const int n = int(r.rows.size());
    const bool verilen = b == DurumVerilenCek || b == DurumVerilenSenet;
    for (int i = 0; i < n; ++i) {
      const QVector<QVariant>& row = r.rows.at(i);
      // Percentage within the current section, not of the whole run: with 3 rows it goes 33, 67,
      // 100 and then starts again at 0 for the next section.
      bildir(durumMetni, int(std::lround(double(i + 1) * 100.0 / n)));
      double tutar = row[0].toDouble();
      // The portfolio holds issued documents as positive amounts; turning the sign makes them
      // reduce the net total.
      if (verilen) tutar = -tutar;
      QString doviz = row[1].toString();
      if (donustur) {
        QString uyari;
        // From here on the amount may be 0 for want of a rate, while row[0] still holds the
        // original figure.
        tutar = Durum_Kur_Cevir(hedef, doviz, tutar, kurlar, &uyari);
        if (!uyari.isEmpty()) sonuc.kurUyarisi = true;
        // The normalised code replaces the row's own, even when no conversion was needed, so that
        // all rows fall under one currency heading.
        doviz = hedef;
      }
      QString durum;
      if (b == DurumKasa || b == DurumBanka || b == DurumAcikHesap)
        durum = row[0].toDouble() > 0 ? QStringLiteral("+") : QStringLiteral("-");
      else
        durum = verilen ? QStringLiteral("-") : QStringLiteral("+");
      QString kod, deger1, deger2;
      // Stay unset except for ungrouped stock, so the other rows store an empty value instead of a
      // misleading 0.
      QVariant kalan, birimFiyat;
      if (!g) {
        kod = metin(row[2], 25);
        // Cash rows have just three columns, so reading the two texts would run past the end of
        // the row.
        if (b != DurumKasa) {
          deger1 = metin(row[3], 50);
          deger2 = metin(row[4], 50);
        }
        if (b == DurumStok) {
          kalan = row[5].toDouble();
          birimFiyat = row[6].isNull() ? 0.0 : row[6].toDouble();
        }
      }
      // The values must follow the order of kDrKolonlar. Kayit_no starts at 1 and keeps counting
      // across sections, which makes it a unique last sort key.
      rows.append({double(rows.size() + 1), durum, QString::fromUtf8(kDrBolumler[b].modul), kod, deger1, deger2, tutar,
                   doviz.left(25), kalan, birimFiyat});
    }
  }
  sonuc.satir = fillWorkTable(rapor, QString::fromLatin1(kDrTablo), kDrKolonlar, rows);
  return sonuc;
}

// Builds the controls in code, fills the currency list and opens the work table, so the report can
// be designed before a first calculation. DataModule1 and DataModule2 must already exist, since
// their connection and currency table are used here.
TFormDurum_Raporu::TFormDurum_Raporu(QWidget* parent)
    : QDialog(parent), durum_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)), ADOQueryDurum(*durum_) {
  setObjectName(QStringLiteral("FormDurum_Raporu"));
  setWindowTitle(QStringLiteral("Durum Raporu"));
  FormDurum_Raporu = this;
  ADOQueryDurum.name = QStringLiteral("ADOQueryDurum");
  // Kayit_no ends the sort, so rows equal in all other columns still come in a fixed order. Rapor
  // and excelYaz both build on this order.
  ADOQueryDurum.setSql(QStringLiteral("Select * From Suan_Durum Order By ") + Dialect::orderKey(QStringLiteral("Doviz")) +
                       QStringLiteral(",Modul,Durum,Urun_Kodu,Kayit_no"));
  for (const char* f : {"Fiyat", "Birim_Fiyat"}) ADOQueryDurum.field(QString::fromLatin1(f)).displayFormat = drFiyatFormati();
  ADOQueryDurum.field(QStringLiteral("Kalan")).displayFormat = drMiktarFormati();

  // Object names by section number, parallel to grupAdlari below. They are not consecutive:
  // section 1, the bank, has CheckBox15 here and CheckBox16 for grouping.
  const char* const islemAdlari[] = {"CheckBox1", "CheckBox15", "CheckBox2", "CheckBox7",
                                     "CheckBox8", "CheckBox3",  "CheckBox4", "CheckBox5"};
  const char* const grupAdlari[] = {"CheckBox6",  "CheckBox16", "CheckBox9",  "CheckBox13",
                                    "CheckBox14", "CheckBox10", "CheckBox11", "CheckBox12"};
  // The initial ticks come from the defaults of the options type, so they are defined in one place
  // for the form and for callers that run without it.
  const DurumSecenekleri varsayilan;
  auto* islemKutusu = new QGroupBox(QStringLiteral("İşlemler"), this);
  islemKutusu->setObjectName(QStringLiteral("GroupBox1"));
  auto* grupKutusu = new QGroupBox(QStringLiteral("Gruplama"), this);
  grupKutusu->setObjectName(QStringLiteral("GroupBox2"));
  auto* islemDuzen = new QVBoxLayout(islemKutusu);
  auto* grupDuzen = new QVBoxLayout(grupKutusu);
  for (int b = 0; b < DurumBolumSayisi; ++b) {
    islem[b] = new QCheckBox(durumBolumAdlari().at(b), islemKutusu);
    islem[b]->setObjectName(QString::fromLatin1(islemAdlari[b]));
    islem[b]->setChecked(varsayilan.islem[b]);
    islemDuzen->addWidget(islem[b]);
    grup[b] = new QCheckBox(durumBolumAdlari().at(b), grupKutusu);
    grup[b]->setObjectName(QString::fromLatin1(grupAdlari[b]));
    grup[b]->setChecked(varsayilan.grup[b]);
    grupDuzen->addWidget(grup[b]);
  }
  // These members are second names for the boxes created in the loop, not additional controls.
  // Each must point to the box whose object name it bears.
  CheckBox1 = islem[DurumKasa];
  CheckBox15 = islem[DurumBanka];
  CheckBox2 = islem[DurumAcikHesap];
  CheckBox7 = islem[DurumAlinanCek];
  CheckBox8 = islem[DurumAlinanSenet];
  CheckBox3 = islem[DurumVerilenCek];
  CheckBox4 = islem[DurumVerilenSenet];
  CheckBox5 = islem[DurumStok];
  CheckBox6 = grup[DurumKasa];
  CheckBox16 = grup[DurumBanka];
  CheckBox9 = grup[DurumAcikHesap];
  CheckBox13 = grup[DurumAlinanCek];
  CheckBox14 = grup[DurumAlinanSenet];
  CheckBox10 = grup[DurumVerilenCek];
  CheckBox11 = grup[DurumVerilenSenet];
  CheckBox12 = grup[DurumStok];

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems(durumFiyatTurleri());
  ComboBox1->setCurrentIndex(0);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  // Entry 0 stands for "no conversion". It must stay first, because secenekler and Rapor test for
  // an index above 0.
  ComboBox2->addItem(QString::fromUtf8(kDrDonusturme));
  guard([this] {
    Dataset& para = DataModule2->TablePara;
    // Closing first forces a fresh read, so currencies added since the table was last opened
    // appear in the list.
    para.close();
    para.open();
    const int kisaltma = para.field(QStringLiteral("Kisaltma")).index();
    for (int r = 0; r < para.recordCount(); ++r) {
      const QString kod = para.valueAt(r, kisaltma).toString();
      if (!kod.trimmed().isEmpty()) ComboBox2->addItem(kod);
    }
  });
  ComboBox2->setCurrentIndex(0);

  RadioGroup1 = choiceBox(this, "RadioGroup1", QStringLiteral("Çıktı Türü"));
  RadioExcel = choice(RadioGroup1, "RadioGroup1_0", QStringLiteral("Excel"));
  RadioEkran = choice(RadioGroup1, "RadioGroup1_1", QStringLiteral("Ekran"));
  RadioEkran->setChecked(true);

  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Hesapla"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Kapat"), ButtonFocus::Takes);
  Label2 = namedLabel(this, "Label2", QString());
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);

  auto* layout = new QVBoxLayout(this);
  auto* kutular = new QHBoxLayout;
  kutular->addWidget(islemKutusu);
  kutular->addWidget(grupKutusu);
  auto* sag = new QVBoxLayout;
  sag->addWidget(RadioGroup1);
  sag->addStretch(1);
  kutular->addLayout(sag);
  layout->addLayout(kutular);
  auto* secimler = new QGridLayout;
  secimler->addWidget(namedLabel(this, "Label1", QStringLiteral("Stok Fiyat Türü")), 0, 0);
  secimler->addWidget(ComboBox1, 0, 1);
  secimler->addWidget(namedLabel(this, "Label3", QStringLiteral("Para Birimi")), 1, 0);
  secimler->addWidget(ComboBox2, 1, 1);
  secimler->setColumnStretch(1, 1);
  layout->addLayout(secimler);
  layout->addWidget(Label2);
  layout->addWidget(ProgressBar1);
  auto* dugmeler = new QHBoxLayout;
  dugmeler->addStretch(1);
  dugmeler->addWidget(BitBtn1);
  dugmeler->addWidget(BitBtn2);
  layout->addLayout(dugmeler);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // A push button emits clicked for the left button only, so the right button has to be caught by
  // the event filter.
  BitBtn1->installEventFilter(this);
  guard([this] { tabloAc(); });
}

TFormDurum_Raporu::~TFormDurum_Raporu() {
  // Cleared only if it still points here: when a second form has been created meanwhile,
  // destroying the older one must not wipe the pointer to the newer.
  if (FormDurum_Raporu == this) FormDurum_Raporu = nullptr;
}

// Prepares the work table on the report connection and reads it anew. The table is set up before
// the query opens, as the query selects from it.
void TFormDurum_Raporu::tabloAc() {
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  rapor.makeTemporaryTwin(QString::fromLatin1(kDrTablo));
  ADOQueryDurum.close();
  ADOQueryDurum.open();
}

DurumSecenekleri TFormDurum_Raporu::secenekler() const {
  DurumSecenekleri s;
  for (int b = 0; b < DurumBolumSayisi; ++b) {
    s.islem[b] = islem[b]->isChecked();
    s.grup[b] = grup[b]->isChecked();
  }
  // An empty selection reports index -1, which becomes 0, the first price type.
  s.fiyatTuru = std::max(0, ComboBox1->currentIndex());
  // An empty currency is the signal to Durum_Raporu_Doldur that amounts stay in their own
  // currencies.
  s.doviz = ComboBox2->currentIndex() > 0 ? ComboBox2->currentText() : QString();
  return s;
}

// Runs one calculation from the current choices and shows it in the chosen form. Returns the
// number of rows reported by the fill, which may exceed what is shown, since small open account
// balances are dropped later.
int TFormDurum_Raporu::BitBtn1Click() {
  const DurumSecenekleri s = secenekler();
  ProgressBar1->setValue(0);
  const DurumSonucu sonuc = Durum_Raporu_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, s,
                                                [this](const QString& metin, int yuzde) {
                                                  Label2->setText(metin);
                                                  ProgressBar1->setValue(yuzde);
                                                });
  Label2->clear();
  ProgressBar1->setValue(100);
  // Needed after the fill: the report and the workbook read the dataset, which otherwise still
  // holds the rows of the previous opening.
  tabloAc();
  // A currency without a usable rate is told once; its figures count as 0.
  if (sonuc.kurUyarisi) dialogs::warning(Durum_Kur_Uyarisi, Durum_Kur_Basligi);
  if (RadioEkran->isChecked()) {
    Rapor().preview(this);
  } else {
    // The name carries the time down to the millisecond, so a new run does not try to overwrite a
    // workbook that is still open in another program.
    const QString dosya = QDir(QDir::tempPath())
                              .filePath(QStringLiteral("Durum_Raporu_%1.xlsx")
                                            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz"))));
    excelYaz(dosya);
    // If nothing can open the file, the message gives its full path; the workbook itself has been
    // written and stays in the temporary folder.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(dosya)))
      dialogs::warning(dosya + QStringLiteral(" Açacak Bir Program Bulunamadı"));
  }
  return sonuc.satir;
}

// Turns the work table rows into a flat row set for the template, with headings and totals already
// calculated here. Used for both preview and design; when the dataset is closed, the report still
// gets its columns but no rows.
Report TFormDurum_Raporu::Rapor() {
  Report report = Rapor_Sablonu(QString::fromLatin1(kDrSablon));
  // The order must match the values appended for each row below, as they are paired by position.
  const QStringList kolonlar{QStringLiteral("Durum"),         QStringLiteral("Durum_Adi"),
                             QStringLiteral("Modul"),         QStringLiteral("Urun_Kodu"),
                             QStringLiteral("Deger1"),        QStringLiteral("Deger2"),
                             QStringLiteral("Kalan"),         QStringLiteral("Birim_Fiyat"),
                             QStringLiteral("Fiyat"),         QStringLiteral("Doviz"),
                             QStringLiteral("Grup_Toplam"),   QStringLiteral("Bolum"),
                             QStringLiteral("Bolum_Adi"),     QStringLiteral("Bolum_Toplami"),
                             QStringLiteral("Durum_Basligi"), QStringLiteral("Durum_Toplam_Basligi"),
                             QStringLiteral("Durum_Toplami"), QStringLiteral("Net_Basligi"),
                             QStringLiteral("Net_Toplam"),    QStringLiteral("Toplam_Doviz"),
                             QStringLiteral("Net_Doviz"),     QStringLiteral("Durum_Sira")};
  QVector<QVariantList> rows;
  Dataset& t = ADOQueryDurum;
  if (t.active()) {
    const auto col = [&](const char* f) { return t.field(QString::fromLatin1(f)).index(); };
    const int cDurum = col("Durum"), cModul = col("Modul"), cKod = col("Urun_Kodu"), cD1 = col("Deger1"),
              cD2 = col("Deger2"), cKalan = col("Kalan"), cBirim = col("Birim_Fiyat"), cFiyat = col("Fiyat"),
              cDoviz = col("Doviz");
    // The rows the workbook holds (open account balances between -1 and 1
    // stay off both), by currency in the screen's order, the assets before
    // the liabilities, then section by section in the screen's order.
    struct Satir {
      // Row number in the dataset, index of the currency, side (0 for assets, 1 for liabilities)
      // and section number.
      int r, doviz, arti, bolum;
    };
    QVector<Satir> satirlar;
    QStringList dovizler;
    for (int r = 0; r < t.recordCount(); ++r) {
      const int b = drBolumOf(t.valueAt(r, cModul).toString(), t.valueAt(r, cDurum).toString());
      // The limit is applied to the stored, possibly converted amount: 1 and -1 are dropped, 1.01
      // stays. An account converted to 0 for want of a rate disappears too.
      if (b == DurumAcikHesap && std::fabs(t.valueAt(r, cFiyat).toDouble()) <= 1) continue;
      const QString doviz = t.valueAt(r, cDoviz).toString();
      // A currency gets its number from its first kept row. As the dataset is sorted by currency,
      // these numbers follow the screen's order.
      if (!dovizler.contains(doviz)) dovizler << doviz;
      satirlar.append(
          {r, int(dovizler.indexOf(doviz)), t.valueAt(r, cDurum).toString() == QLatin1String("+") ? 0 : 1, b});
    }
    // The sort must be stable: rows of the same currency, side and section compare as equal and
    // have to keep the dataset's order by Urun_Kodu and Kayit_no.
    std::stable_sort(satirlar.begin(), satirlar.end(), [](const Satir& a, const Satir& b) {
      return std::tie(a.doviz, a.arti, a.bolum) < std::tie(b.doviz, b.arti, b.bolum);
    });
    // The sums of each section, each side and each currency.
    QHash<QString, double> bolumToplami, durumToplami, netToplam;
    // The separator keeps keys distinct. The currency is part of the key, so a change of currency
    // starts a new side even when both rows are assets.
    const auto durumAnahtari = [](const Satir& s) { return QStringLiteral("%1/%2").arg(s.doviz).arg(s.arti); };
    const auto bolumAnahtari = [](const Satir& s) {
      return QStringLiteral("%1/%2/%3").arg(s.doviz).arg(s.arti).arg(s.bolum);
    };
    // Totals need a full pass of their own, because the first row of a section already carries the
    // finished sum. Liabilities are negative, so 500 of assets and -200 of debts give a net of
    // 300.
    for (const Satir& s : satirlar) {
      const double tutar = t.valueAt(s.r, cFiyat).toDouble();
      bolumToplami[bolumAnahtari(s)] += tutar;
      durumToplami[durumAnahtari(s)] += tutar;
      netToplam[QString::number(s.doviz)] += tutar;
    }
    for (int i = 0; i < satirlar.size(); ++i) {
      const Satir& s = satirlar.at(i);
      // Compared with the neighbouring rows, which works only because the rows were sorted
      // beforehand. A side with a single row is first and last at once.
      const bool ilkDurum = i == 0 || durumAnahtari(satirlar.at(i - 1)) != durumAnahtari(s);
      const bool sonDurum = i + 1 == satirlar.size() || durumAnahtari(satirlar.at(i + 1)) != durumAnahtari(s);
      const bool sonDoviz = i + 1 == satirlar.size() || satirlar.at(i + 1).doviz != s.doviz;
      const QString durumAdi = s.arti == 0 ? QStringLiteral("Varlıklar (+)") : QStringLiteral("Borçlar (-)");
      // Open accounts stand on both sides: the receivables and the payables.
      const QString bolumAdi = s.bolum == DurumAcikHesap
                                   ? (s.arti == 0 ? QStringLiteral("Alacaklarım") : QStringLiteral("Borçlarım"))
                                   : QString::fromUtf8(kDrBolumler[s.bolum].baslik);
      // The report engine prints every group's header and footer at any
      // break, so what belongs to a side or a currency is set on its first
      // or last row only. The groups sort the rows by their columns: the
      // side's (Durum_Sira) and the section's (Bolum) keep this order.
      rows.append({t.valueAt(s.r, cDurum),
                   durumAdi,
                   t.valueAt(s.r, cModul),
                   t.valueAt(s.r, cKod),
                   t.valueAt(s.r, cD1),
                   t.valueAt(s.r, cD2),
                   t.valueAt(s.r, cKalan),
                   t.valueAt(s.r, cBirim),
                   t.valueAt(s.r, cFiyat),
                   t.valueAt(s.r, cDoviz),
                   durumToplami.value(durumAnahtari(s)),
                   s.doviz * 100 + s.arti * 10 + s.bolum,
                   bolumAdi,
                   bolumToplami.value(bolumAnahtari(s)),
                   ilkDurum ? QVariant(durumAdi) : QVariant(),
                   sonDurum
                       ? QVariant(s.arti == 0 ? QStringLiteral("Varlıklar Toplamı") : QStringLiteral("Borçlar Toplamı"))
                       : QVariant(),
                   sonDurum ? QVariant(durumToplami.value(durumAnahtari(s))) : QVariant(),
                   sonDoviz ? QVariant(QStringLiteral("Net Durum")) : QVariant(),
                   sonDoviz ? QVariant(netToplam.value(QString::number(s.doviz))) : QVariant(),
                   sonDurum ? t.valueAt(s.r, cDoviz) : QVariant(),
                   sonDoviz ? t.valueAt(s.r, cDoviz) : QVariant(),
                   s.doviz * 10 + s.arti});
    }
  }
  report.setRows(kolonlar, rows);
  for (const char* f : {"Fiyat", "Birim_Fiyat", "Grup_Toplam", "Bolum_Toplami", "Durum_Toplami", "Net_Toplam"})
    report.setFormat(QString::fromLatin1(f), drFiyatFormati());
  report.setFormat(QStringLiteral("Kalan"), drMiktarFormati());
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  // Shows the current choice in the combo box, not the one used for the last fill.
  report.setVariable(QStringLiteral("Para_Birimi"),
                     ComboBox2->currentIndex() > 0 ? ComboBox2->currentText() : QString::fromUtf8(kDrDonusturme));
  return report;
}

// Writes the dataset to a workbook by section, with currencies mixed inside a section and totalled
// separately. Unlike the printed report, open accounts stay under one heading, receivables and
// payables together.
void TFormDurum_Raporu::excelYaz(const QString& dosya) {
  using gridexport::Column;
  using gridexport::Row;
  gridexport::Table table;
  table.title = QStringLiteral("Durum Raporu");
  const QString fiyat = drFiyatFormati(), miktar = drMiktarFormati();
  table.columns = {Column{QStringLiteral("Kod"), FieldType::String, {}, 120},
                   Column{QStringLiteral("Açıklama"), FieldType::String, {}, 200},
                   Column{QStringLiteral("Açıklama 2"), FieldType::String, {}, 120},
                   Column{QStringLiteral("Durum"), FieldType::String, {}, 50},
                   Column{QStringLiteral("Kalan"), FieldType::Float, miktar, 80},
                   Column{QStringLiteral("Birim Fiyat"), FieldType::Float, fiyat, 90},
                   Column{QStringLiteral("Tutar"), FieldType::Float, fiyat, 110},
                   Column{QStringLiteral("Döviz"), FieldType::String, {}, 60}};
  Dataset& t = ADOQueryDurum;
  const auto col = [&](const char* f) { return t.field(QString::fromLatin1(f)).index(); };
  const int cDurum = col("Durum"), cModul = col("Modul"), cKod = col("Urun_Kodu"), cD1 = col("Deger1"),
            cD2 = col("Deger2"), cKalan = col("Kalan"), cBirim = col("Birim_Fiyat"), cFiyat = col("Fiyat"),
            cDoviz = col("Doviz");
  // The rows of each section, in the screen's order within it.
  QVector<int> bolumSatirlari[DurumBolumSayisi];
  // Collects row numbers per section first, because the dataset is sorted by currency and a
  // section's rows may lie scattered through it.
  for (int r = 0; t.active() && r < t.recordCount(); ++r) {
    const int b = drBolumOf(t.valueAt(r, cModul).toString(), t.valueAt(r, cDurum).toString());
    // Open account balances between -1 and 1 stay off the workbook.
    if (b == DurumAcikHesap && std::fabs(t.valueAt(r, cFiyat).toDouble()) <= 1) continue;
    bolumSatirlari[b].append(r);
  }
  // Adds one total line per currency, since amounts in different currencies cannot be added. The
  // map is sorted by key, so the lines come in order of the currency code; the empty cells keep
  // amount and currency under their own columns.
  const auto toplamSatirlari = [&](const QString& baslik, const QMap<QString, double>& toplam) {
    for (auto it = toplam.constBegin(); it != toplam.constEnd(); ++it)
      table.rows.append(Row{Row::Kind::Total, {baslik, QString(), QString(), QString(), QVariant(), QVariant(),
                                               it.value(), it.key()}});
  };
  QMap<QString, double> genel;
  for (int b = 0; b < DurumBolumSayisi; ++b) {
    // A section without rows gets neither a heading nor a total, including open accounts whose
    // balances were all too small.
    if (bolumSatirlari[b].isEmpty()) continue;
    table.rows.append(Row{Row::Kind::Group, {QString::fromUtf8(kDrBolumler[b].baslik)}});
    QMap<QString, double> toplam;
    for (int r : bolumSatirlari[b]) {
      const QString doviz = t.valueAt(r, cDoviz).toString();
      const double tutar = t.valueAt(r, cFiyat).toDouble();
      toplam[doviz] += tutar;
      genel[doviz] += tutar;
      // Cells must follow the order of table.columns.
      table.rows.append(Row{Row::Kind::Data,
                            {t.valueAt(r, cKod), t.valueAt(r, cD1), t.valueAt(r, cD2), t.valueAt(r, cDurum),
                             t.valueAt(r, cKalan), t.valueAt(r, cBirim), tutar, doviz}});
    }
    toplamSatirlari(QStringLiteral("Toplam"), toplam);
  }
  // Sums across all sections with liabilities negative, so for each currency this is the net
  // position.
  toplamSatirlari(QStringLiteral("Genel Toplam"), genel);
  gridexport::saveXlsx(table, dosya);
}

void TFormDurum_Raporu::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on the window's background chooses "Excel".
  RadioExcel->setChecked(true);
  QDialog::mouseDoubleClickEvent(event);
}

// Returning true consumes the event, so the button does not see the right-button release;
// everything else goes on to the dialog. The event type is tested before the cast, which is valid
// for mouse events only.
bool TFormDurum_Raporu::eventFilter(QObject* watched, QEvent* event) {
  // The right button on "Hesapla" opens the designer on the template.
  if (watched == BitBtn1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // The designer gets the report with the rows of the last fill, so the template can be edited
    // against real data.
    guard([this] { Rapor().design(this); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
