// A line's save posts what the line changed (its voucher lines, the
// voucher's total line, the VAT row, the instalments, its item's stock)
// without posting the whole invoice again; what it leaves must be what the
// header's save, which posts everything again, leaves. For a table of line
// edits on an invoice of the profile "Fatura" (account rows, stock, voucher;
// two instalments and a cash down payment), the rows the invoice posts are
// read after each edit and again after a save of the unchanged header: the
// save finds nothing to change, row for row and number for number.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/Invariants.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

// The rows of a statement, each as its columns and values, in the
// statement's order.
QStringList rowsOf(Connection& db, const QString& sql, const SqlParams& params) {
  QStringList out;
  Dataset d(&db, sql);
  for (const auto& [k, v] : params)
    if (sql.contains(QLatin1Char(':') + k)) d.setParam(k, v);
  d.open();
  for (d.first(); !d.eof(); d.next()) {
    QStringList row;
    for (Field* f : d.fields()) row << f->fieldName() + QLatin1Char('=') + f->value().toString();
    out << row.join(QLatin1Char(' '));
  }
  return out;
}

// The rows only one of the two lists holds, as the failure tells them.
std::string differences(const QStringList& incremental, const QStringList& whole) {
  QStringList out;
  for (const QString& r : incremental)
    if (!whole.contains(r)) out << L("after the line's save only: ") + r;
  for (const QString& r : whole)
    if (!incremental.contains(r)) out << L("after the header's save only: ") + r;
  if (out.isEmpty()) out << L("the same rows in another order");
  return out.join(QLatin1Char('\n')).toStdString();
}

// A company made by the upgrade chain with the posting profile "Fatura"
// (account, stock and voucher), a chart of three and two digits, the
// currencies TL and USD (28), the customer M1 and three cards counted in
// ADET.
class LinePosting : public OpenDocumentTest {
 protected:
  LinePosting() { wholeCompany = true; }
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(
        L("UPDATE Sistem SET Islem_Kur = 'TL', Masraf = '%', Kar_Hesapla = 'False', Indirim_T = 'Satış Fiyatı', "
          "Masraf_T = 'Satış Fiyatı', Aciklama_Ekle = 'False', Alt_Toplam_Hesapma = 'False', "
          "Tek_Sip_Denetle = 'False', Sifir_Alti = 'İzin Ver', Faturalandi = 'Fatura'"));
    db->exec(L("DELETE FROM Para"));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('TL', 'Türk Lirası', 1), ('USD', 'Dolar', 28)"));
    db->exec(L("DELETE FROM SistemMuh"));
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    for (const char* kod : {"100", "100.01", "120", "120.01", "391", "391.01", "391.02", "600", "600.01", "600.02"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    db->exec(L("DELETE FROM Fis_Turu WHERE Fis_Adi = 'Fatura'"));
    db->exec(
        L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre, Muhasebe_Enteg) "
          "VALUES ('Fatura', 'Fatura', 'True', 'True', 'True')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Satis_Tipi) VALUES ('M1', 'Ali', 'False')"));
    for (int i = 1; i <= 3; ++i)
      db->exec(
          L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Alis_Fiyat1, Alis_Kur1) VALUES (:k, :k, 'ADET', 5, 'TL')"),
          {{L("k"), L("S%1").arg(i)}});
    start();
  }
  void TearDown() override {
    fatura.reset();
    OpenDocumentTest::TearDown();
  }

  Dataset& h() { return belge->TableSatis_Isl_Irs; }

  // A new wholesale invoice in two instalments, its down payment in cash,
  // its header typed and saved.
  void newInvoice() {
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    fatura = std::make_unique<Fatura_Belgesi>(*belge);
    belge->Turu_Ac(Islem_Faturali_Toptan_Satis);
    h().append();
    for (const auto& [k, v] : SqlParams{{L("Musteri_No"), L("M1")},
                                        {L("Cari_Kod"), L("C1")},
                                        {L("Ad"), L("Ali")},
                                        {L("Tarih"), QDateTime(QDate(2026, 12, 1), QTime())},
                                        {L("Muh_Kod"), L("120.01")},
                                        {L("Kasa_Muh_Kod"), L("100.01")},
                                        {L("Kalan_Ode_Cesit"), L("Açık Hesap")},
                                        {L("Kalan_Vade_Tar"), QDateTime(QDate(2027, 1, 1), QTime())},
                                        {L("Pesinat_Kur"), L("TL")},
                                        {L("Pesin_Ode_Cesit"), L("Nakit")},
                                        {L("Taksit_Say"), 2.0}})
      if (Field* f = fieldIfAny(h(), k)) f->setValue(v);
    h().post();
  }
  // A new line of the card typed field by field and saved; its key.
  qint64 typeLine(const char* card, double miktar, double fiyat, double kdv, const char* kdvKod, const char* krsKod,
                  const SqlParams& more = {}) {
    lines().append();
    for (const auto& [k, v] :
         typedLine({{L("Mal_Kodu"), L(card)}}, fiyat, kdv, "EVET",
                   over({{L("Miktar"), miktar}, {L("Kdv_Muh_Kod"), L(kdvKod)}, {L("Krs_Muh_Kod"), L(krsKod)}}, more)))
      lines().field(k).setValue(v);
    lines().post();
    return valueOf(lines(), L("Kayit_No")).toLongLong();
  }
  // The saved line typed over and saved again.
  void changeLine(qint64 satir, const SqlParams& typed) {
    ASSERT_TRUE(lines().locate(L("Kayit_No"), satir));
    lines().edit();
    for (const auto& [k, v] : typed) lines().field(k).setValue(v);
    lines().post();
  }
  void deleteLine(qint64 satir) {
    ASSERT_TRUE(lines().locate(L("Kayit_No"), satir));
    lines().deleteRecord();
  }

  // Every row the invoice posts, with every column.
  QStringList posted() {
    const qint64 no = belge->kayitNo();
    const SqlParams p{{L("no"), no}, {L("tur"), Islem_Faturali_Toptan_Satis}};
    QStringList out;
    auto add = [&](const char* name, const QString& sql) {
      for (const QString& r : rowsOf(*db, sql, p)) out << L(name) + L(": ") + r;
    };
    add("Fis_Ana", L("SELECT * FROM Fis_Ana WHERE Balmo_Islem_Turu = :tur AND Balmo_Kayit_No = :no ORDER BY Kayit_No"));
    add("Fis_Alt", L("SELECT a.* FROM Fis_Alt a JOIN Fis_Ana f ON f.Kayit_No = a.Islem_No "
                     "WHERE f.Balmo_Islem_Turu = :tur AND f.Balmo_Kayit_No = :no ORDER BY a.Kayit_No"));
    add("Cari", L("SELECT * FROM Cari WHERE Ana_Table = :no ORDER BY Cari_Kayit_No"));
    add("GCari", L("SELECT g.* FROM GCari g JOIN Cari c ON c.Cari_Kayit_No = g.Islem_No WHERE c.Ana_Table = :no "
                   "ORDER BY g.Kayit_No"));
    add("Taksitler", L("SELECT * FROM Taksitler WHERE Islem_No = :no ORDER BY Kayit_No"));
    add("Islem_Kur", L("SELECT * FROM Islem_Kur WHERE Islem_No = :no ORDER BY Kayit_No"));
    add("Satis_Islem", L("SELECT * FROM Satis_Islem WHERE Kayit_No = :no"));
    add("Satis_Alt", L("SELECT * FROM Satis_Alt WHERE Islem_No = :no ORDER BY Kayit_No"));
    add("Stok", L("SELECT Mal_Kodu, Gelen_Mal, Cikan_Mal, Kalan_Mal FROM Stok WHERE Mal_Kodu IN ('S1', 'S2', 'S3') "
                  "ORDER BY Mal_Kodu"));
    return out;
  }
  // The invoice's voucher lines as (code, kind, debit, credit), by key.
  QStringList voucher() {
    QStringList out;
    Dataset d(db.get(),
              L("SELECT a.Kod, a.Tip_Kod, a.Borc, a.Alacak FROM Fis_Alt a JOIN Fis_Ana f ON f.Kayit_No = a.Islem_No "
                "WHERE f.Balmo_Islem_Turu = :tur AND f.Balmo_Kayit_No = :no ORDER BY a.Kayit_No"));
    d.setParam(L("tur"), Islem_Faturali_Toptan_Satis);
    d.setParam(L("no"), belge->kayitNo());
    d.open();
    for (d.first(); !d.eof(); d.next())
      out << L("%1 %2 %3/%4")
                 .arg(d.field(L("Kod")).asString(), d.field(L("Tip_Kod")).asString())
                 .arg(d.field(L("Borc")).asFloat(), 0, 'f', 2)
                 .arg(d.field(L("Alacak")).asFloat(), 0, 'f', 2);
    return out;
  }
  double taksit(int n) {
    return db
        ->scalar(L("SELECT Miktar FROM Taksitler WHERE Taksit_Cari_Kod = :k"),
                 {{L("k"), QStringLiteral("%1T%2").arg(belge->kayitNo()).arg(n)}})
        .toDouble();
  }
  double stock(const char* card, const char* column) {
    return db->scalar(L("SELECT %1 FROM Stok WHERE Mal_Kodu = :k").arg(L(column)), {{L("k"), L(card)}}).toDouble();
  }

  std::unique_ptr<Fatura_Belgesi> fatura;
};
BALMO_ON_BOTH_ENGINES(LinePosting);

// Each edit of the table, then the header saved unchanged: the save, which
// posts the voucher, the account rows, the instalments and the stock of the
// whole invoice again, finds them as the line's save left them. At the end
// the figures are those worked out by hand.
TEST_P(LinePosting, ALineSavePostsWhatTheHeaderSaveWould) {
  dialogs::Script script;
  newInvoice();
  qint64 a = 0, b = 0, c = 0;
  const struct {
    const char* edit;
    std::function<void()> run;
  } edits[] = {
      {"a first line: 2 x 10 at 18%", [&] { a = typeLine("S1", 2, 10, 18, "391.01", "600.01"); }},
      {"the header given a down payment of 20",
       [&] {
         h().edit();
         h().field(L("Pesinat")).setValue(20.0);
         h().post();
       }},
      {"a second line on other codes: 1 x 25 at 8%", [&] { b = typeLine("S2", 1, 25, 8, "391.02", "600.02"); }},
      {"the first line's quantity to 5",
       [&] {
         changeLine(a, {{L("Miktar"), 5.0}});
       }},
      {"the second line's price to 40",
       [&] {
         changeLine(b, {{L("Fiyat"), 40.0}});
       }},
      {"the first line's VAT to 8% on the second line's code",
       [&] {
         changeLine(a, {{L("KDV_O"), 8.0}, {L("Kdv_Muh_Kod"), L("391.02")}});
       }},
      {"a discount of 10% on the second line",
       [&] {
         changeLine(b, {{L("Indirim"), 10.0}});
       }},
      {"a line priced in USD: 1 x 2 at 18%",
       [&] {
         c = typeLine("S3", 1, 2, 18, "391.01", "600.01", {{L("Fiyat_Kur"), L("USD")}});
       }},
      {"the USD line back in TL at 30",
       [&] {
         changeLine(c, {{L("Fiyat_Kur"), L("TL")}, {L("Fiyat"), 30.0}});
       }},
      {"a line marked \"-\"",
       [&] {
         changeLine(c, {{L("Hesapla"), L("-")}});
       }},
      {"the second line deleted",
       [&] {
         script.answer(dialogs::Answer::Yes);
         deleteLine(b);
       }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.edit);
    try {
      e.run();
    } catch (const Abort&) {
      QStringList shown;
      for (const dialogs::Shown& s : script.shown()) shown << s.caption + L(": ") + s.text;
      FAIL() << "the edit was refused: " << shown.join(L("; ")).toStdString();
    }
    if (HasFatalFailure()) return;
    const QStringList incremental = posted();
    h().edit();
    h().post();
    const QStringList whole = posted();
    EXPECT_EQ(incremental, whole) << differences(incremental, whole);
    const QStringList faults = fixtures::ledgerFaults(*db) + fixtures::invoiceAccountFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }
  // Left: S1 5 x 10 at 8% (VAT 4, code 391.02) and S3 1 x 30 at 18% (VAT
  // 5.40, code 391.01), both on 600.01: 80 net, 9.40 VAT, 89.40 in all. The
  // voucher's lines in the order they were first written: the total and
  // 600.01 with the first line, the down payment's two with the header's
  // save, 391.02 with the second line; 391.01 went with the first line's
  // change of code and came back with S3, 600.02 went with the second line.
  // The down payment of 20 leaves 69.40 in two instalments of 34.70.
  EXPECT_EQ(voucher(), (QStringList{L("120.01 FATMUH 89.40/0.00"), L("600.01 FATKRS_KOD 0.00/80.00"),
                                    L("100.01 FATKASAMUH 20.00/0.00"), L("120.01 FATKASAKRSMUH 0.00/20.00"),
                                    L("391.02 FATKDV 0.00/4.00"), L("391.01 FATKDV 0.00/5.40")}));
  EXPECT_NEAR(taksit(1), 34.70, 0.005);
  EXPECT_NEAR(taksit(2), 34.70, 0.005);
  EXPECT_DOUBLE_EQ(stock("S1", "Cikan_Mal"), 5.0);
  EXPECT_DOUBLE_EQ(stock("S2", "Cikan_Mal"), 0.0);
  EXPECT_DOUBLE_EQ(stock("S3", "Cikan_Mal"), 1.0);
}

}  // namespace
