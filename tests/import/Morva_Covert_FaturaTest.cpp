// The migration's invoice jobs, on a whole company of each engine, through
// the real invoice window: one invoice per source document with its lines
// and postings, the customers and stock cards it needs made on the way, a
// second run writing nothing, a refused document leaving the ones before it
// whole, and the date and quantity rules of the sources.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include "accounts/AccountsWindows.h"
#include "common/Fatura_Yaz.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Ticari_Belge.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Invariants.h"
#include "import/MemorySource.h"
#include "import/Migration.h"
#include "import/Morva_Isleri.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class MorvaFatura : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Kdv=18, Kdv_Durum='Dahil', Arama_Karakter='0', "
               "F5_Kayit_Ekle='False', Bugun='False', Faturalandi='FATURALANDI', Sifir_Alti='İzin Ver'"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Tel) "
               "VALUES ('M1', 'C1', 'ABC MARKET', 'S', 'MERKEZ 1', '111')"));
    // Its account card, as the customer card's save leaves it.
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad, Adres1, Telefon1, Sicil_No) "
               "VALUES ('C1', 'ABC MARKET', 'S', 'MERKEZ 1', '111', '123')"));
    card(L("K1"));
    DataModule2->TableSistem.requery();
  }
  void TearDown() override {
    dialogs::Script quiet;
    while (QWidget* f = windows::findOpen(L("TFormSatis_Islem"))) closeWindow(f);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LinePickTest::TearDown();
  }

  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }
  QString text(const char* sql) { return db->scalar(L(sql)).toString(); }
  // The invoices of a kind as "Musteri_No/Ad: code×quantity@price, ..." in
  // their order.
  QStringList invoices(const QString& kind) {
    QStringList out;
    Dataset h(db.get(), L("SELECT Kayit_No, Musteri_No, Ad FROM Satis_Islem WHERE Islem_Turu = :t ORDER BY Kayit_No"));
    h.setParam(L("t"), kind);
    h.open();
    for (h.first(); !h.eof(); h.next()) {
      QStringList lines;
      Dataset s(db.get(), L("SELECT Mal_Kodu, Miktar, Fiyat FROM Satis_Alt WHERE Islem_No = :n ORDER BY Kayit_No"));
      s.setParam(L("n"), valueOf(h, L("Kayit_No")));
      s.open();
      for (s.first(); !s.eof(); s.next())
        lines << textOf(s, L("Mal_Kodu")) + L("×") + QString::number(valueOf(s, L("Miktar")).toDouble()) + L("@") +
                     QString::number(valueOf(s, L("Fiyat")).toDouble());
      out << textOf(h, L("Musteri_No")) + L("/") + textOf(h, L("Ad")) + L(": ") + lines.join(L(", "));
    }
    return out;
  }
  void expectInvariants() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }

  // The production system's purchases: FATMAIN headers and FATCHILD lines.
  static void purchases(MemorySource& s, const QList<QVariantList>& lines) {
    s.table(L("FATMAIN"), {L("Anah"), L("FirmaKod"), L("Tarih"), L("Aciklama")},
            {{120, L("m1"), QDateTime(QDate(2026, 3, 1), QTime()), L("İLK")},
             {121, L("ted9"), L("02.03.2026"), L("İKİNCİ")},
             {99, L("M1"), L("31.12.2005"), L("ESKİ")}});
    s.table(L("FATCHILD"), {L("FatKod"), L("GrupKodu"), L("ElemanKodu"), L("Adet"), L("BirimFiyati")}, lines);
  }

  MigrationRun run;
};

BALMO_ON_BOTH_ENGINES(MorvaFatura);

// Fatura_Yaz through a window opened before: each request appends its own
// header there and no second window opens; a transaction of the caller
// around two runs takes both in, and its rollback leaves neither; a window
// closed meanwhile is replaced by a new one.
TEST_P(MorvaFatura, InvoicesWrittenThroughOneOpenWindow) {
  const auto istek = [](const char* musteri, double miktar, const QPointer<QWidget>& pencere) {
    Fatura_Istegi i;
    i.islemTuru = Islem_Faturali_Toptan_Satis;
    i.pencere = pencere;
    i.yeniBaslik = true;
    i.baslik = {{L("Musteri_No"), L(musteri)}, {L("Cari_Kod"), L("C1")}, {L("Ad"), L("ABC MARKET")}};
    Fatura_Satiri satir;
    satir.ekle = true;
    satir.degerler = {{L("Mal_Kodu"), L("K1")}, {L("Miktar"), miktar}};
    i.satirlar.push_back(satir);
    return i;
  };
  const Fatura_Sonucu ilk = Fatura_Yaz(istek("M1", 1, nullptr));
  ASSERT_NE(ilk.pencere, nullptr);
  QPointer<QWidget> tutulan(ilk.pencere);  // what the caller keeps of the window
  const Fatura_Sonucu ikinci = Fatura_Yaz(istek("M1", 2, tutulan));
  ASSERT_FALSE(tutulan.isNull());
  EXPECT_EQ(ikinci.pencere, ilk.pencere);
  screenshot(ikinci.pencere, L("migration-invoice-window"));
  EXPECT_NE(ikinci.faturaKayitNo, ilk.faturaKayitNo);
  int acik = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (QLatin1String(w->metaObject()->className()) == QLatin1String("TFormSatis_Islem") && w->isVisible()) ++acik;
  EXPECT_EQ(acik, 1);
  EXPECT_EQ(invoices(Islem_Faturali_Toptan_Satis), QStringList({L("M1/ABC MARKET: K1×1@0"), L("M1/ABC MARKET: K1×2@0")}));
  expectInvariants();

  {
    Transaction t(DataModule1->ADOZNT);
    Fatura_Yaz(istek("M1", 3, tutulan));
    Fatura_Yaz(istek("M1", 4, tutulan));
    EXPECT_EQ(DataModule1->ADOZNT.scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), 4);
  }  // not committed
  EXPECT_EQ(invoices(Islem_Faturali_Toptan_Satis).size(), 2);
  expectInvariants();

  {
    dialogs::Script quiet;
    closeWindow(tutulan);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(tutulan.isNull());
  const Fatura_Sonucu yeni = Fatura_Yaz(istek("M1", 5, tutulan));
  ASSERT_NE(yeni.pencere, nullptr);
  EXPECT_EQ(invoices(Islem_Faturali_Toptan_Satis).size(), 3);
  expectInvariants();
}

// One FatKod whose rows another invoice's row splits makes one invoice with
// both lines; a supplier no customer has becomes a customer named by its
// code upper-cased, and the header is filled from it; a header before 2006
// stays behind; the items are made from the cleaned codes; a second run
// writes nothing.
TEST_P(MorvaFatura, ProductionPurchasesOneInvoicePerKeyOnce) {
  MemorySource s(L("uretim"));
  purchases(s, {{120, QByteArray("k"), QByteArray("1"), 2, 10.0},
                {121, QByteArray("a"), QByteArray("\x9F" "1", 2), 3, 4.0},
                {120, QByteArray("k"), QByteArray("2"), 5, 1.5},
                {99, QByteArray("k"), QByteArray("1"), 7, 1.0}});
  db->exec(L("UPDATE Musteri SET Musteri_No='m1' WHERE Musteri_No='M1'"));
  // The progress of each document, and the invoice windows open meanwhile:
  // the run writes through one.
  QStringList progress;
  int mostOpen = 0;
  run.progress = [&](int total, int at) {
    progress << QStringLiteral("%1/%2").arg(total).arg(at);
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (QLatin1String(w->metaObject()->className()) == QLatin1String("TFormSatis_Islem") && w->isVisible()) ++open;
    mostOpen = std::max(mostOpen, open);
  };
  EXPECT_EQ(migration::productionPurchases(s, run), 2);
  EXPECT_EQ(progress, QStringList({L("2/1"), L("2/2")}));
  EXPECT_EQ(mostOpen, 1);
  EXPECT_EQ(windows::findOpen(L("TFormSatis_Islem")), nullptr);  // closed when the run ended
  EXPECT_EQ(invoices(Islem_Faturali_Alis),
            QStringList({L("m1/ABC MARKET: K1×2@10, K2×5@1.5"), L("ted9/TED9: AŞ1×3@4")}));
  EXPECT_EQ(text("SELECT Cari_Kod FROM Musteri WHERE Musteri_No = 'ted9'"), L("ted9"));
  EXPECT_EQ(text("SELECT Adres1 FROM Satis_Islem WHERE Musteri_No = 'm1'"), L("MERKEZ 1"));
  EXPECT_EQ(text("SELECT Mal_Grubu FROM Stok WHERE Mal_Kodu = 'AŞ1'"), L("A"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Migration_Keys WHERE Job = 'production-purchases'"), 2);
  expectInvariants();

  EXPECT_EQ(migration::productionPurchases(s, run), 0);
  EXPECT_EQ(invoices(Islem_Faturali_Alis).size(), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Musteri WHERE Musteri_No = 'ted9'"), 1);
  expectInvariants();
}

// A document the card rules refuse (an item code longer than its column)
// is taken back whole with the customer it made, the job stops naming it,
// the invoice before it stays; once the source is put right the next run
// writes it and only it.
// A migrated invoice's lines are written as one batch: the header is posted
// as often for five lines as for one (its account's log row, one a post,
// not one again after every line), and it holds the total of them all: K1's
// card carries no VAT, the cards the job makes the company's 18 % on top:
// 2×10 + (5×1.5 + 1×4 + 3×2 + 1×1) × 1.18 = 41.83; its books balanced.
TEST_P(MorvaFatura, AnInvoiceHeaderTakesItsLinesTotalsOnceAfterTheLast) {
  const auto headerPosts = [&](int fatKod, const QList<QVariantList>& lines) {
    MemorySource s(L("uretim"));
    s.table(L("FATMAIN"), {L("Anah"), L("FirmaKod"), L("Tarih"), L("Aciklama")},
            {{fatKod, L("M1"), QDateTime(QDate(2026, 3, 1), QTime()), L("TOPLU")}});
    QList<QVariantList> rows;
    for (const QVariantList& line : lines) rows << (QVariantList{fatKod} << line);
    s.table(L("FATCHILD"), {L("FatKod"), L("GrupKodu"), L("ElemanKodu"), L("Adet"), L("BirimFiyati")}, rows);
    const int before = count("SELECT COUNT(*) FROM Logfile WHERE Islem LIKE 'C1 %'");
    EXPECT_EQ(migration::productionPurchases(s, run), 1);
    return count("SELECT COUNT(*) FROM Logfile WHERE Islem LIKE 'C1 %'") - before;
  };
  const int one = headerPosts(130, {{QByteArray("k"), QByteArray("1"), 2, 10.0}});
  const int five = headerPosts(131, {{QByteArray("k"), QByteArray("1"), 2, 10.0},
                                     {QByteArray("k"), QByteArray("2"), 5, 1.5},
                                     {QByteArray("k"), QByteArray("3"), 1, 4.0},
                                     {QByteArray("k"), QByteArray("4"), 3, 2.0},
                                     {QByteArray("k"), QByteArray("5"), 1, 1.0}});
  EXPECT_EQ(one, 1);
  EXPECT_EQ(five, 1);
  const QString last = L("(SELECT MAX(Kayit_No) FROM Satis_Islem WHERE Aciklama = 'TOPLU')");
  EXPECT_NEAR(db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No = ") + last).toDouble(), 41.83, 0.005);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = ") + last).toInt(), 5);
  expectInvariants();
}

TEST_P(MorvaFatura, ARefusedDocumentIsAbsentUntilTheSourceIsPutRight) {
  const QByteArray uzun = QByteArray("U").repeated(30);
  MemorySource bad(L("uretim"));
  purchases(bad, {{120, QByteArray("k"), QByteArray("1"), 2, 10.0}, {121, QByteArray("k"), uzun, 1, 1.0}});
  std::optional<UserError> e;
  {
    dialogs::Script script;
    e = refusal([&] { migration::productionPurchases(bad, run); });
  }
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->message().contains(L("FatKod 121"))) << e->message().toStdString();
  EXPECT_EQ(invoices(Islem_Faturali_Alis), QStringList({L("M1/ABC MARKET: K1×2@10")}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Musteri WHERE Musteri_No = 'ted9'"), 0);
  expectInvariants();

  MemorySource good(L("uretim"));
  purchases(good, {{120, QByteArray("k"), QByteArray("1"), 2, 10.0}, {121, QByteArray("k"), QByteArray("3"), 1, 1.0}});
  EXPECT_EQ(migration::productionPurchases(good, run), 1);
  EXPECT_EQ(invoices(Islem_Faturali_Alis),
            QStringList({L("M1/ABC MARKET: K1×2@10"), L("ted9/TED9: K3×1@1")}));
  expectInvariants();
}

// A line the invoice's rules refuse (a sale below zero stock, under "İzin
// Verme"): that invoice is taken back whole, the job stops naming it, the
// one before it stays; with the stock there the next run writes it alone.
TEST_P(MorvaFatura, AnInvoiceTheWindowRefusesIsWrittenByTheNextRun) {
  db->exec(L("UPDATE Sistem SET Sifir_Alti='İzin Verme'"));
  DataModule2->TableSistem.requery();
  MemorySource alis(L("uretim"));
  purchases(alis, {{120, QByteArray("k"), QByteArray("1"), 3, 1.0}});
  ASSERT_EQ(migration::productionPurchases(alis, run), 1);
  MemorySource satis(L("uretim"));
  satis.table(L("EFATMAIN"), {L("Anah"), L("MusKodu"), L("Tarih"), L("FatSeriNo"), L("Aciklama")},
              {{7, L("M1"), L("05.04.2026"), L("A"), L("")}, {8, L("M1"), L("06.04.2026"), L("B"), L("")}});
  satis.table(L("EFATCHILD"), {L("FatKod"), L("UrunKodu"), L("UrunAdi"), L("Adet"), L("BirimFiyati")},
              {{7, QByteArray("K1"), QByteArray("K1"), 2, 5.0}, {8, QByteArray("K1"), QByteArray("K1"), 4, 5.0}});
  std::optional<UserError> e;
  QStringList shown;
  {
    dialogs::Script script;
    e = refusal([&] { migration::productionSales(satis, run); });
    for (const dialogs::Shown& m : script.shown()) shown << m.text;
  }
  ASSERT_TRUE(e.has_value()) << shown.join(L(" | ")).toStdString();
  EXPECT_TRUE(e->message().contains(L("FatKod 8"))) << e->message().toStdString();
  EXPECT_EQ(invoices(Islem_Faturali_Toptan_Satis), QStringList({L("M1/ABC MARKET: K1×2@5")}));
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), 1);
  expectInvariants();

  purchases(alis, {{120, QByteArray("k"), QByteArray("1"), 3, 1.0}, {121, QByteArray("k"), QByteArray("1"), 10, 1.0}});
  ASSERT_EQ(migration::productionPurchases(alis, run), 1);
  EXPECT_EQ(migration::productionSales(satis, run), 1);
  EXPECT_EQ(invoices(Islem_Faturali_Toptan_Satis),
            QStringList({L("M1/ABC MARKET: K1×2@5"), L("M1/ABC MARKET: K1×4@5")}));
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), 7);
  expectInvariants();
}

// The sales of the production system: Fatura_No and Belge_No from the
// header, the item code without its first "-", a card made with the
// cleaned name and the group after the "-".
TEST_P(MorvaFatura, ProductionSalesTakeTheirNumbersAndCodes) {
  MemorySource s(L("uretim"));
  s.table(L("EFATMAIN"), {L("Anah"), L("MusKodu"), L("Tarih"), L("FatSeriNo"), L("Aciklama")},
          {{7, L("M1"), L("2026-04-05"), L("A-77"), L("SATIŞ")}});
  s.table(L("EFATCHILD"), {L("FatKod"), L("UrunKodu"), L("UrunAdi"), L("Adet"), L("BirimFiyati")},
          {{7, QByteArray("K-1"), QByteArray("kalem"), 2, 5.0}, {7, QByteArray("P-9"), QByteArray("\x8Dp"), 1, 3.0}});
  EXPECT_EQ(migration::productionSales(s, run), 1);
  EXPECT_EQ(invoices(Islem_Faturali_Toptan_Satis), QStringList({L("M1/ABC MARKET: K1×2@5, P9×1@3")}));
  EXPECT_EQ(db->scalar(L("SELECT Fatura_No FROM Satis_Islem")).toDouble(), 7);
  EXPECT_EQ(text("SELECT Belge_No FROM Satis_Islem"), L("A-77"));
  EXPECT_EQ(text("SELECT Mal_Adi || '/' || Mal_Grubu FROM Stok WHERE Mal_Kodu = 'P9'"), L("IP/9"));
  EXPECT_EQ(db->scalar(L("SELECT Tarih FROM Satis_Islem")).toDate(), QDate(2026, 4, 5));
  expectInvariants();
}

// The DOS history: the account card's name when it has the firm, else "X"
// with the source's name; an item no card has is "X1"; ADET of 1 or less
// keeps the line's default quantity; Belge_No "S-" and the time.
TEST_P(MorvaFatura, DosHistoryPlaceholdersAndQuantities) {
  MemorySource s(L("dos"));
  s.table(L("SIP"), {L("SINO"), L("TARIH"), L("T_TARIH"), L("T_SAAT"), L("FIRMA_KOD"), L("ADI"), L("SOYADI")},
          {{1, L("05.01.2026"), QVariant(), L("10:30"), L("C1"), L("a"), L("b")},
           {2, L("06.01.2026"), L("09.01.2026"), L("11:00"), L("YOK"), L("AYŞE"), L("KAYA")},
           // A firm without an account card: its DOS name cleaned of the
           // code page 857 letters.
           {3, L("07.01.2026"), QVariant(), L("12:00"), QByteArray("yok2"), QByteArray("\x9F" "eker"),
            QByteArray("k\x81\x8D")}});
  s.table(L("SPCARI"), {L("SINO"), L("Tip"), L("MALKOD"), L("SNO"), L("ADET"), L("FIYAT")},
          {{1, L("B"), L("'K1'"), L("S1"), 3, 2.0},
           {1, L("X"), L("K1"), L(""), 9, 9.0},
           {2, L("M"), L("K1"), L(""), 1, 4.0},
           {2, L("B"), L("NONE"), L(""), 0.5, 6.0},
           {3, L("B"), L("K1"), L(""), 2, 1.0}});
  EXPECT_EQ(migration::dosSalesHistory(s, Islem_Faturali_Toptan_Satis, run), 3);
  const QStringList got = invoices(Islem_Faturali_Toptan_Satis);
  ASSERT_EQ(got.size(), 3);
  EXPECT_EQ(got[2], L("X/ŞEKER: K1×2@1"));
  EXPECT_EQ(text("SELECT Soyad FROM Satis_Islem WHERE Fatura_No = 3"), L("KÜI"));
  EXPECT_EQ(got[0], L("C1/ABC MARKET: K1×3@2"));
  EXPECT_TRUE(got[1].startsWith(L("X/AYŞE: K1×"))) << got[1].toStdString();
  // The default quantity of a new line, whatever it is, not the source's.
  const QString varsayilan = got[1].section(L("×"), 1).section(L("@"), 0, 0);
  EXPECT_NE(varsayilan, L("0.5"));
  EXPECT_EQ(got[1], L("X/AYŞE: K1×%1@4, X1×%1@6").arg(varsayilan));
  EXPECT_EQ(text("SELECT Belge_No FROM Satis_Islem WHERE Fatura_No = 2"), L("S-11:00"));
  EXPECT_EQ(db->scalar(L("SELECT Sevk_Tarihi FROM Satis_Islem WHERE Fatura_No = 2")).toDate(), QDate(2026, 1, 9));
  EXPECT_EQ(db->scalar(L("SELECT Sevk_Tarihi FROM Satis_Islem WHERE Fatura_No = 1")).toDate(), QDate(2026, 1, 5));
  EXPECT_EQ(text("SELECT Seri_No FROM Satis_Alt WHERE Fiyat = 2"), L("S1"));
  expectInvariants();
  EXPECT_EQ(migration::dosSalesHistory(s, Islem_Faturali_Toptan_Satis, run), 0);
}

// The stock ledger: one purchase per (Belge_No, Tarih, Musteri_Adi) of
// Giren > 0 and one sale per triple of Cikan > 0, each once over runs, the
// rows of one triple wherever they stand.
TEST_P(MorvaFatura, LedgerPurchasesAndSalesEachOnce) {
  card(L("K2"));
  MemorySource s(L("defter"));
  s.table(L("Hareket"), {L("Belge_No"), L("Tarih"), L("Musteri_Adi"), L("Stok_Kodu"), L("Giren"), L("Cikan"), L("Doviz")},
          {{L("B1"), L("03.02.2026"), L(" ABC MARKET "), L("K1"), 4, 0, L("TL")},
           {L("S1"), L("04.02.2026"), L("ABC MARKET"), L("K2"), 0, 2, L("TL")},
           {L("B1"), L("03.02.2026"), L("ABC MARKET"), L("'K2'"), 6, 0, L("TL")},
           {L("S1"), L("04.02.2026"), L("ABC MARKET"), L("K1"), 0, 1, L("TL")}});
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(migration::ledgerPurchases(s, L("Hareket"), Islem_Faturali_Alis, run), pass ? 0 : 1);
    EXPECT_EQ(migration::ledgerSales(s, L("Hareket"), run), pass ? 0 : 1);
    const QStringList alis = invoices(Islem_Faturali_Alis), satis = invoices(Islem_Faturali_Toptan_Satis);
    ASSERT_EQ(alis.size(), 1);
    ASSERT_EQ(satis.size(), 1);
    EXPECT_TRUE(alis[0].startsWith(L("C1/ABC MARKET: K1×4@"))) << alis[0].toStdString();
    EXPECT_TRUE(alis[0].contains(L("K2×6@"))) << alis[0].toStdString();
    EXPECT_TRUE(satis[0].startsWith(L("C1/ABC MARKET: K2×2@"))) << satis[0].toStdString();
    expectInvariants();
  }
}

// The export: a header row with the lines under it; a date more than two
// years ahead gives way to the other date, or today; a missing customer
// (named by its code upper-cased, not by Cari_Ad) and item are made;
// Ozel_Kod takes Belge_No only from a header whose account card is found.
// A second run says the source was migrated before; another file of the
// same rows is a source of its own.
TEST_P(MorvaFatura, ExportDatesAndMissingCards) {
  const QDate uzak = QDate::currentDate().addYears(3);
  const QStringList kolonlar{L("Cari_Kod"), L("Cari_Ad"), L("Fat_No"),    L("Belge_No"),
                             L("Fat_Tarih"), L("Tarih"), L("Vade"), L("Stok_Kodu"),
                             L("Stok_Adi"), L("Miktar"), L("Net_Fiyat")};
  const QList<QVariantList> satirlar{
          {L("C1"), L("ABC"), L("F1"), L("OZ1"), uzak, QDate(2026, 5, 6), L("07.06.2026"), QVariant(), QVariant(), 0, 0},
           {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), L("K1"), L("KALEM"), 2, 7.5},
           {L("yeni"), L("BAŞKA AD"), L("F2"), L("OZ2"), uzak, uzak, QVariant(), QVariant(), QVariant(), 0, 0},
           {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), L("Z9"), L("SİLGİ"), 1, 2}};
  MemorySource s(L("ihrac"));
  s.table(L("KVXSATISAKTARIM"), kolonlar, satirlar);
  EXPECT_EQ(migration::exportInvoices(s, Islem_Faturali_Toptan_Satis, run), 2);
  EXPECT_EQ(invoices(Islem_Faturali_Toptan_Satis),
            QStringList({L("C1/ABC MARKET: K1×2@7.5"), L("yeni/YENİ: Z9×1@2")}));
  EXPECT_EQ(db->scalar(L("SELECT Tarih FROM Satis_Islem WHERE Belge_No = 'F1'")).toDate(), QDate(2026, 5, 6));
  EXPECT_EQ(db->scalar(L("SELECT Tarih FROM Satis_Islem WHERE Belge_No = 'F2'")).toDate(), QDate::currentDate());
  EXPECT_EQ(text("SELECT Ozel_Kod FROM Satis_Islem WHERE Belge_No = 'F1'"), L("OZ1"));
  EXPECT_EQ(text("SELECT COALESCE(Ozel_Kod, '') FROM Satis_Islem WHERE Belge_No = 'F2'"), QString());
  EXPECT_EQ(text("SELECT Ad FROM Musteri WHERE Musteri_No = 'yeni'"), L("YENİ"));
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Vade_Tar FROM Satis_Islem WHERE Belge_No = 'F1'")).toDate(), QDate(2026, 6, 7));
  EXPECT_EQ(text("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'Z9'"), L("SİLGİ"));
  expectInvariants();
  {
    // Everything passed over is counted into the run's tally; the job
    // itself says nothing (the tool window does, once per run).
    dialogs::Script script;
    MigrationTally tally;
    run.tally = &tally;
    EXPECT_EQ(migration::exportInvoices(s, Islem_Faturali_Toptan_Satis, run), 0);
    run.tally = nullptr;
    EXPECT_EQ(tally.written, 0);
    EXPECT_EQ(tally.skipped, 2);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 2);

  MemorySource ikinci(L("klasor/ihrac2.mdb"));
  ikinci.table(L("KVXSATISAKTARIM"), kolonlar, satirlar);
  EXPECT_EQ(migration::exportInvoices(ikinci, Islem_Faturali_Toptan_Satis, run), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Migration_Keys WHERE Job = 'export-invoices' AND Source_Key LIKE 'klasor/ihrac2.mdb:%'"),
            2);
  expectInvariants();
}

// The customer fill is the invoice window's own: the card's ledger account
// and term reach the header, the term running from the invoice's date, and
// with "Opsiyon_Vade_Zamani" the remainder falls due then too. A header
// without a customer code takes the placeholder "X", and no card is made
// for it.
TEST_P(MorvaFatura, ProductionInvoicesCustomerTermAndPlaceholder) {
  db->exec(L("UPDATE Musteri SET Opsiyon_Turu = 'Hafta', Vade_Opsiyon = 2, Muh_Kod = '120.01' "
             "WHERE Musteri_No = 'M1'"));
  db->exec(L("UPDATE Sistem SET Opsiyon_Vade_Zamani = 'True'"));
  DataModule2->TableSistem.requery();
  MemorySource s(L("uretim"));
  s.table(L("FATMAIN"), {L("Anah"), L("FirmaKod"), L("Tarih"), L("Aciklama")},
          {{120, L("M1"), L("01.03.2026"), L("")}, {121, L("  "), L("02.03.2026"), L("")}});
  s.table(L("FATCHILD"), {L("FatKod"), L("GrupKodu"), L("ElemanKodu"), L("Adet"), L("BirimFiyati")},
          {{120, QByteArray("k"), QByteArray("1"), 2, 1.0}, {121, QByteArray("k"), QByteArray("1"), 1, 1.0}});
  const int musteriler = count("SELECT COUNT(*) FROM Musteri");
  EXPECT_EQ(migration::productionPurchases(s, run), 2);
  EXPECT_EQ(invoices(Islem_Faturali_Alis), QStringList({L("M1/ABC MARKET: K1×2@1"), L("X/X: K1×1@1")}));
  const QDate vade(2026, 3, 15);
  EXPECT_EQ(db->scalar(L("SELECT Vade_Opsiyonu FROM Satis_Islem WHERE Musteri_No = 'M1'")).toDate(), vade);
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Vade_Tar FROM Satis_Islem WHERE Musteri_No = 'M1'")).toDate(), vade);
  EXPECT_EQ(text("SELECT Muh_Kod FROM Satis_Islem WHERE Musteri_No = 'M1'"), L("120.01"));
  EXPECT_EQ(text("SELECT Cari_Kod FROM Satis_Islem WHERE Musteri_No = 'X'"), L("X"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Musteri"), musteriler);
  expectInvariants();
}

// The window a run opened is closed when the run ends, also when its first
// document was refused.
TEST_P(MorvaFatura, TheRunClosesItsWindowAfterARefusedFirstDocument) {
  MemorySource bad(L("uretim"));
  purchases(bad, {{120, QByteArray("k"), QByteArray("U").repeated(30), 2, 10.0}});
  std::optional<UserError> e;
  {
    dialogs::Script script;
    e = refusal([&] { migration::productionPurchases(bad, run); });
  }
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->message().contains(L("FatKod 120"))) << e->message().toStdString();
  EXPECT_EQ(windows::findOpen(L("TFormSatis_Islem")), nullptr);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 0);
}

// The DOS amateur history: Belge_No "A-" and the time, lines without
// serial numbers even where the source has them.
TEST_P(MorvaFatura, DosAmateurHistoryTakesNoSerials) {
  MemorySource s(L("dos"));
  s.table(L("ZARF"), {L("SINO"), L("TARIH"), L("T_TARIH"), L("T_SAAT"), L("FIRMA_KOD"), L("ADI"), L("SOYADI")},
          {{4, L("05.01.2026"), QVariant(), L("09:15"), L("C1"), L(""), L("")}});
  s.table(L("ZCARI"), {L("SINO"), L("Tip"), L("MALKOD"), L("SNO"), L("ADET"), L("FIYAT")},
          {{4, L("B"), L("K1"), L("SR9"), 2, 3.0}, {4, L("C"), L("K1"), L(""), 5, 5.0}});
  EXPECT_EQ(migration::dosAmateurHistory(s, Islem_Faturali_Alis, run), 1);
  EXPECT_EQ(invoices(Islem_Faturali_Alis), QStringList({L("C1/ABC MARKET: K1×2@3")}));
  EXPECT_EQ(text("SELECT Belge_No FROM Satis_Islem"), L("A-09:15"));
  EXPECT_EQ(text("SELECT COALESCE(Seri_No, '') FROM Satis_Alt"), QString());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Migration_Keys WHERE Job = 'dos-amateur-history'"), 1);
  expectInvariants();
  EXPECT_EQ(migration::dosAmateurHistory(s, Islem_Faturali_Alis, run), 0);
}

// The ledger's customer no account card has: the placeholder "X" with the
// ledger's name, "X" for no name at all. A date the ledger's text does not
// give stops the job at that document, naming it.
TEST_P(MorvaFatura, LedgerPlaceholdersAndUnreadableDates) {
  const QStringList columns{L("Belge_No"), L("Tarih"), L("Musteri_Adi"), L("Stok_Kodu"), L("Giren"), L("Cikan"),
                            L("Doviz")};
  MemorySource s(L("defter"));
  s.table(L("Hareket"), columns,
          {{L("B1"), L("03.02.2026"), L("YENİ FİRMA"), L("K1"), 4, 0, L("")},
           {L("B2"), L("03.02.2026"), L(""), L("K1"), 1, 0, L("")}});
  EXPECT_EQ(migration::ledgerPurchases(s, L("Hareket"), Islem_Faturali_Alis, run), 2);
  EXPECT_EQ(invoices(Islem_Faturali_Alis), QStringList({L("X/YENİ FİRMA: K1×4@0"), L("X/X: K1×1@0")}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Cari_Kod = 'X'"), 2);
  expectInvariants();

  MemorySource bozuk(L("defter2"));
  bozuk.table(L("Hareket"), columns,
              {{L("B3"), L("03.02.2026"), L("ABC MARKET"), L("K1"), 2, 0, L("")},
               {L("B4"), L("31.02.20"), L("ABC MARKET"), L("K1"), 1, 0, L("")}});
  std::optional<UserError> e;
  {
    dialogs::Script script;
    e = refusal([&] { migration::ledgerPurchases(bozuk, L("Hareket"), Islem_Faturali_Alis, run); });
  }
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->message().contains(L("Belge_No B4"))) << e->message().toStdString();
  EXPECT_TRUE(e->message().contains(L("31.02.20"))) << e->message().toStdString();
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Belge_No = 'B3'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Belge_No = 'B4'"), 0);
  expectInvariants();
}

// The stock ledger's chain as its button runs it: items, customers, then
// purchases and sales over one movement table. The customers the chain
// made are found by the invoices (no "X"), whether the customer rules give
// a drawn card its number as its account code or not.
TEST_P(MorvaFatura, LedgerChainFindsTheCustomersItMade) {
  const struct {
    const char* cariSahisAyni;
    const char* customer;
  } cases[] = {{"False", "YENİ TİCARET"}, {"True", "ÖTEKİ LTD"}};
  db->exec(L("UPDATE Baslangic SET Mus_Sira='True'"));
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cariSahisAyni);
    db->exec(L("UPDATE Sistem SET Cari_Sahis_Ayni = :v"), {{L("v"), L(c.cariSahisAyni)}});
    DataModule2->TableSistem.requery();
    MemorySource s(L("defter%1").arg(++n));
    s.table(L("Hareket"), {L("Belge_No"), L("Tarih"), L("Musteri_Adi"), L("Stok_Kodu"), L("Stok_Adi"), L("Giren"),
                           L("Cikan"), L("Doviz")},
            {{L("A%1").arg(n), L("03.02.2026"), L(c.customer), L("L%1").arg(n), L("Kalem"), 4, 0, L("TL")},
             {L("S%1").arg(n), L("04.02.2026"), L(c.customer), L("L%1").arg(n), L("Kalem"), 0, 1, L("TL")}});
    {
      dialogs::Script script;
      EXPECT_EQ(migration::ledgerItems(s, L("Hareket"), run), 1);
      EXPECT_EQ(migration::ledgerCustomers(s, L("Hareket"), run), 1);
      EXPECT_EQ(migration::ledgerPurchases(s, L("Hareket"), Islem_Faturali_Alis, run), 1);
      EXPECT_EQ(migration::ledgerSales(s, L("Hareket"), run), 1);
    }
    const QString code =
        db->scalar(L("SELECT Cari_Kod FROM Musteri WHERE Ad = :a"), {{L("a"), L(c.customer)}}).toString();
    EXPECT_FALSE(code.isEmpty());
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod = :k"), {{L("k"), code}}).toInt(), 1);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem WHERE Cari_Kod = :k AND Ad = :a"),
                         {{L("k"), code}, {L("a"), L(c.customer)}})
                  .toInt(),
              2);
    expectInvariants();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Cari_Kod = 'X'"), 0);
}

}  // namespace

namespace {

// The rows of `sql` (bound to :h, the invoice's record number), one text a
// row of its columns but those named in `skipped`, in the statement's order.
// Amounts to four decimals; a key made of the invoice's number and a letter
// (a movement's) shows "#" for the number.
QStringList invoiceRows(Connection& c, const QString& sql, qint64 h, const QStringList& skipped) {
  QStringList out;
  const QString no = QString::number(h);
  SqlParams params{{L("h"), h}};
  if (sql.contains(L(":p"))) params = {{L("p"), QString(no + L("%"))}};
  QSqlQuery& q = c.run(sql, params);
  while (q.next()) {
    const QSqlRecord r = q.record();
    QStringList cells;
    for (int i = 0; i < r.count(); ++i) {
      const QString name = r.fieldName(i).toLower();
      if (skipped.contains(name, Qt::CaseInsensitive)) continue;
      const QVariant v = r.value(i);
      QString text;
      if (v.isNull())
        text = L("null");
      else if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float)
        text = QString::number(v.toDouble(), 'f', 4);
      else
        text = v.toString();
      if (text.startsWith(no) && text.size() > no.size() && text.at(no.size()).isLetter())
        text = L("#") + text.mid(no.size());
      cells << name + L("=") + text;
    }
    // A movement of another invoice whose number begins with this one's.
    if (!cells.join(L(" ")).contains(L("=#")) && sql.contains(L(":p"))) continue;
    out << cells.join(L(" "));
  }
  c.release(q);
  return out;
}

// Everything an invoice posted: its header, lines, their extension rows and
// its rates, its instalments, its voucher with its lines, and its account
// movements.
struct Posted {
  QStringList header, lines, lineExtensions, rates, instalments, voucher, voucherLines, movements, accountRows;
};

Posted postedBy(Connection& c, qint64 h) {
  // Record numbers and keys (the movements' Ana_Table and Alt_Table are the
  // invoice's), the running number every document draws (Islem_Kayit_No),
  // and the moments of the save.
  const QStringList keys{L("kayit_no"),  L("islem_no"),   L("cari_kayit_no"), L("islem_kayit_no"), L("ana_table"),
                         L("alt_table"), L("sevk_saati"), L("saat"),          L("kayit_tar"),      L("kayit_saat")};
  Posted p;
  p.header = invoiceRows(c, L("SELECT * FROM Satis_Islem WHERE Kayit_No = :h"), h, keys);
  p.lines = invoiceRows(c, L("SELECT * FROM Satis_Alt WHERE Islem_No = :h ORDER BY Kayit_No"), h, keys);
  p.lineExtensions = invoiceRows(c,
                                 L("SELECT d.* FROM Satis_Alt_Devam d JOIN Satis_Alt a ON a.Kayit_No = d.Kayit_no "
                                   "WHERE a.Islem_No = :h ORDER BY d.Kayit_no"),
                                 h, keys);
  p.rates = invoiceRows(c, L("SELECT * FROM Islem_Kur WHERE Islem_No = :h ORDER BY Kisaltma"), h, keys);
  p.instalments = invoiceRows(c, L("SELECT * FROM Taksitler WHERE Islem_No = :h ORDER BY Kayit_No"), h, keys);
  p.voucher =
      invoiceRows(c, L("SELECT * FROM Fis_Ana WHERE Balmo_Kayit_No = :h"), h, keys + QStringList{L("balmo_kayit_no")});
  p.voucherLines = invoiceRows(c,
                               L("SELECT a.* FROM Fis_Alt a JOIN Fis_Ana f ON f.Kayit_No = a.Islem_No "
                                 "WHERE f.Balmo_Kayit_No = :h ORDER BY a.Kod, a.Tip_Kod, a.Kayit_no"),
                               h, keys);
  p.movements = invoiceRows(c, L("SELECT * FROM GCari WHERE Islem_No = :h ORDER BY Kayit_No"), h, keys);
  p.accountRows = invoiceRows(c, L("SELECT * FROM Cari WHERE Cari_Kodu_A LIKE :p ORDER BY Cari_Kayit_No"), h, keys);
  return p;
}

}  // namespace

// A migrated invoice posts exactly as the same invoice typed in its window:
// the production purchase of K1, K2 and K3 (2 × 10 + 3 × 20 + 1 × 30 = 110)
// written by the job, then typed through the purchase invoice window opened
// by its command (F8 with the supplier chosen, the date and description
// typed, F2; each line by Ins, the item chosen, its quantity and price typed,
// F2), under the profile that posts the account, the stock and the voucher. The
// two leave the same header, lines, rates, instalment, voucher lines and
// account movements (their record numbers and times aside), and each moves
// every item's stock by its quantity.
TEST_P(MorvaFatura, AMigratedInvoicePostsAsTheSameInvoiceTyped) {
  db->exec(L("DELETE FROM SistemMuh"));
  db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
  for (const char* kod : {"153", "153.01", "153.01.001", "191", "191.01", "191.01.001", "320", "320.01", "320.01.001"})
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
  DataModule1->ADOQuerySistemMuh.close();
  db->exec(L("DELETE FROM Fis_Turu WHERE Fis_Adi = 'FATURALANDI'"));
  db->exec(
      L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre, Muhasebe_Enteg) "
        "VALUES ('FATURALANDI', 'Fatura', 'True', 'True', 'True')"));
  db->exec(L("UPDATE Musteri SET Muh_Kod = '320.01.001' WHERE Musteri_No = 'M1'"));
  const struct {
    const char* kod;
    double fiyat;
    int miktar;
  } kalemler[] = {{"K1", 10, 2}, {"K2", 20, 3}, {"K3", 30, 1}};
  card(L("K2"));
  card(L("K3"));
  for (const auto& k : kalemler) {
    db->exec(L("INSERT INTO Stok_Ozel_Kod (Mal_Kodu, Alis_Muh_Kod, Alis_Krs_Krs_Muh_Kod) "
               "VALUES (:k, '153.01.001', '191.01.001')"),
             {{L("k"), L(k.kod)}});
  }
  const auto stock = [&] {
    QStringList out;
    for (const auto& k : kalemler)
      out << QString::number(
          db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = :k"), {{L("k"), L(k.kod)}}).toDouble());
    return out;
  };
  const QDate today = QDate::currentDate();
  const auto newest = [&] { return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong(); };

  // The job's invoice.
  MemorySource s(L("uretim"));
  s.table(L("FATMAIN"), {L("Anah"), L("FirmaKod"), L("Tarih"), L("Aciklama")},
          {{140, L("M1"), QDateTime(today, QTime()), L("AKTARIM")}});
  QList<QVariantList> rows;
  for (const auto& k : kalemler) rows << QVariantList{140, QByteArray("K"), QByteArray(k.kod + 1), k.miktar, k.fiyat};
  s.table(L("FATCHILD"), {L("FatKod"), L("GrupKodu"), L("ElemanKodu"), L("Adet"), L("BirimFiyati")}, rows);
  ASSERT_EQ(stock(), QStringList({L("0"), L("0"), L("0")}));
  ASSERT_EQ(migration::productionPurchases(s, run), 1);
  const qint64 aktarilan = newest();
  EXPECT_EQ(stock(), QStringList({L("2"), L("3"), L("1")}));
  EXPECT_NEAR(
      db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), aktarilan}}).toDouble(), 110,
      0.005);

  // The same invoice typed.
  mainWindow();
  ASSERT_TRUE(frame->runCommand(L("MalAlFaturas1Click")));
  TFormSatis_Islem* w = FormSatis_Islem;
  ASSERT_NE(w, nullptr);
  showActive(w, w->Ad);
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      showActive(&d);
      retype(d.findChild<QLineEdit*>(L("EditMusNo")), L("M1"));
      press(Qt::Key_Return);
      return d.result();
    });
    press(Qt::Key_F8);
    ASSERT_TRUE(script.unused().isEmpty()) << "the customer search was not opened";
  }
  Dataset& h = w->belge->TableSatis_Isl_Irs;
  ASSERT_EQ(textOf(h, L("Musteri_No")), L("M1"));
  showActive(w, w->Tarih);
  retype(w->Tarih, today.toString(L("dd.MM.yyyy")));
  w->Aciklama->setFocus();
  typeIntoFocus(L("AKTARIM"));
  showActive(w, w->Belge_No);
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  ASSERT_FALSE(h.editing());
  const qint64 yazilan = w->belge->kayitNo();
  ASSERT_GT(yazilan, aktarilan);
  for (const auto& k : kalemler) {
    SCOPED_TRACE(k.kod);
    {
      dialogs::Script script;
      search(script, {L(k.kod)});
      w->DBGrid1->view()->setFocus();
      press(Qt::Key_Insert);
      ASSERT_TRUE(script.unused().isEmpty()) << "the stock search was not opened";
    }
    ASSERT_TRUE(focused() && w->isAncestorOf(focused())) << "the focus left the invoice";
    dialogs::Script script;
    for (const QChar c : QString::number(k.miktar)) typeIntoFocus(QString(c));
    ASSERT_NO_FATAL_FAILURE(toCell(w, w->DBGrid1, "Fiyat"));
    for (const QChar c : QString::number(k.fiyat)) typeIntoFocus(QString(c));
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
  }
  EXPECT_EQ(stock(), QStringList({L("4"), L("6"), L("2")}));
  // The window marks the invoice finished when it leaves it, as the job's
  // window did when the run ended.
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  const Posted migrated = postedBy(*db, aktarilan), typed = postedBy(*db, yazilan);
  EXPECT_EQ(migrated.lines.size(), 3);
  EXPECT_EQ(migrated.instalments.size(), 1);
  EXPECT_FALSE(migrated.voucherLines.isEmpty());
  EXPECT_FALSE(migrated.movements.isEmpty());
  EXPECT_EQ(migrated.header, typed.header);
  EXPECT_EQ(migrated.lines, typed.lines);
  EXPECT_EQ(migrated.lineExtensions.size(), 3);
  EXPECT_EQ(migrated.lineExtensions, typed.lineExtensions);
  EXPECT_EQ(migrated.rates, typed.rates);
  EXPECT_EQ(migrated.instalments, typed.instalments);
  EXPECT_EQ(migrated.voucher, typed.voucher);
  EXPECT_EQ(migrated.voucherLines, typed.voucherLines);
  EXPECT_EQ(migrated.movements, typed.movements);
  EXPECT_EQ(migrated.accountRows, typed.accountRows);
  expectInvariants();
}
