// The quick journal's cheques and notes: the search mode of each kind, the
// document search with its last-line rule and history, the fill of a line
// from its document's last line, and the document picker's filter
// statement, on both engines.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <memory>

#include "HizliEvrakFixture.h"
#include "PaymentsFixture.h"
#include "payments/Hizli_Cari_Filtre.h"

namespace {

using hizli_evrak::aciklamalar;
using hizli_evrak::gun;

class HizliEvrak : public PaymentsTest {
 protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    createReceiptTables();
    fixtures::createTables(*db, {"Hizli_Cari_Girisi", "Hizli_Cari_Kayit_No", "Kasa_Turleri"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    hizli_evrak::kodlar(*db);
    forgetLastLine();
    m = std::make_unique<Hizli_Cari_Islem>(DataModule1->ADOZNT);
    m->Ac();
    hizli_evrak::gecmis(*m);
  }
  void TearDown() override {
    m.reset();
    forgetLastLine();
    PaymentsTest::TearDown();
  }
  static void forgetLastLine() {
    for (QString* s : {&Son_Cari_Turu, &Son_Islem_Turu, &Son_Hesap_Kod1, &Son_Aciklama}) s->clear();
  }

  Dataset& lines() { return m->ADOQueryHizli_Cari; }

  // The line as the fill left it: "Borc Alacak due-date description".
  QString state() {
    const QDateTime vade = valueOf(lines(), L("Vade_Tar")).toDateTime();
    return L("%1 %2 %3 %4")
        .arg(numberOf(lines(), L("Borc")))
        .arg(numberOf(lines(), L("Alacak")))
        .arg(vade.isValid() ? vade.date().toString(Qt::ISODate) : L("-"))
        .arg(textOf(lines(), L("Aciklama")));
  }

  std::unique_ptr<Hizli_Cari_Islem> m;
};
BALMO_ON_BOTH_ENGINES(HizliEvrak);

}  // namespace

// The search mode of the twelve cheque and note kinds; every other kind has
// none.
TEST_P(HizliEvrak, SearchModeOfEachKind) {
  QStringList verme, alma, yok;
  for (const Hizli_Islem_Turu& k : Hizli_Islem_Turleri()) {
    const QString mod = Hizli_Evrak_Modu(k.tur);
    (mod == L("Verme") ? verme : mod == L("Alma") ? alma : yok) << k.tur;
    EXPECT_TRUE(mod.isEmpty() || mod == L("Verme") || mod == L("Alma")) << k.tur.toStdString();
  }
  EXPECT_EQ(verme, QStringList({L("H-Çek Alınması"), L("H-Çek Kasa Ödeme"), L("H-Çek Banka Ödeme"),
                                L("H-Senet Alınması"), L("H-Senet Kasa Ödeme"), L("H-Senet Banka Ödeme")}));
  EXPECT_EQ(alma, QStringList({L("H-Çek Verilmesi"), L("H-Çek Kasa Tahsilatı"), L("H-Çek Banka Tahsilatı"),
                               L("H-Senet Verilmesi"), L("H-Senet Kasa Tahsilatı"), L("H-Senet Banka Tahsilatı")}));
  // The cash desk's collection and payment are no document kinds.
  EXPECT_TRUE(yok.contains(L("H-Tahsilat")));
  EXPECT_TRUE(yok.contains(L("H-Ödeme")));
  EXPECT_EQ(yok.size(), 18);
  EXPECT_TRUE(Hizli_Evrak_Modu(QString()).isEmpty());
}

// The document search: only each document's last cheque or note line
// unless the mode is "Tarihce" (a number is compared the Turkish way, in
// the database's grouping too), narrowed by group, code, number and the
// mode's kinds, ordered by date and due date.
TEST_P(HizliEvrak, DocumentSearch) {
  const struct {
    const char *grup, *kod, *evrak, *mod;
    QStringList found;
  } cases[] = {
      // In hand: Ç-1 (the cash receipt numbered Ç-1 hides nothing); ORTAK's
      // last line is the note, I-5's the line numbered "ı-5".
      {"Çek", "", "", "Alma", {"ÇEK A"}},
      {"Çek", "", "", "Verme", {"ÇEK B CİRO", "ÇEK I CİRO"}},
      {"Senet", "", "", "", {"SENET", "ORTAK SENET"}},
      {"", "", "", "", {"SENET", "ÇEK A", "ÇEK B CİRO", "ORTAK SENET", "ÇEK I CİRO"}},
      {"Çek", "c1", "", "", {"ÇEK A"}},
      {"Çek", "", "ORTAK", "Alma", {}},
      {"", "", "I-5", "", {"ÇEK I CİRO"}},
      // The history of one number: both groups, same day by due date.
      {"", "", "ortak", "Tarihce", {"ORTAK SENET", "ORTAK ÇEK"}},
      {"", "", "Ç-2", "Tarihce", {"ÇEK B", "ÇEK B CİRO"}},
      {"", "", "ı-5", "Tarihce", {"ÇEK I", "ÇEK I CİRO"}},
      {"", "", "i-5", "Tarihce", {}},
      {"Çek", "", "Ç-1", "Tarihce", {"ÇEK A"}},
      // Without a number: every line of the journal.
      {"",
       "",
       "",
       "Tarihce",
       {"SENET", "ÇEK A", "ÇEK B", "ÇEK B CİRO", "MAKBUZ", "ORTAK SENET", "ORTAK ÇEK", "ÇEK I", "ÇEK I CİRO"}},
      {"", "", "x' or '1'='1", "Tarihce", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.grup) + "|" + c.kod + "|" + c.evrak + "|" + c.mod);
    const bool found = m->Evrak_Ara(L(c.grup), L(c.kod), L(c.evrak), L(c.mod));
    EXPECT_EQ(aciklamalar(m->ADOQueryCek_Senet_Ara), c.found);
    EXPECT_EQ(found, !c.found.isEmpty());
  }
}

// Entering a document number on a new cheque or note line fills it from
// the document's last line of its group found by the kind's mode; anything
// else leaves the line as typed ("0 0 - YAZILAN").
TEST_P(HizliEvrak, ANumberFillsTheLineFromTheDocumentsLastLine) {
  const char* const untouched = "0 0 - YAZILAN";
  const struct {
    const char* why;
    const char *grup, *tur, *kod, *evrak;
    const char* state;  // "Borc Alacak due-date description"
  } cases[] = {
      {"returned to the account it came from", "Çek", "H-Çek Verilmesi", "C1", "Ç-1",
       "100 0 2026-05-01 ÇEK A {Evrak İade Edildi}"},
      {"endorsed to another account", "Çek", "H-Çek Verilmesi", "C2", "Ç-1",
       "100 0 2026-05-01 ÇEK A{C1 Evrak Ciro Edildi}"},
      {"the number in Turkish lower case", "Çek", "H-Çek Verilmesi", "C2", "ç-1",
       "100 0 2026-05-01 ÇEK A{C1 Evrak Ciro Edildi}"},
      {"a cheque given out is not given again", "Çek", "H-Çek Verilmesi", "C1", "Ç-2", untouched},
      {"taken back from the account it was given to", "Çek", "H-Çek Alınması", "C2", "Ç-2",
       "0 50 2026-06-01 ÇEK B CİRO {Evrak Geri Alındı}"},
      {"taken from another account", "Çek", "H-Çek Alınması", "C1", "Ç-2", "0 50 2026-06-01 ÇEK B CİRO"},
      {"a cheque in hand is not received again", "Çek", "H-Çek Alınması", "C1", "Ç-1", untouched},
      {"collected at a cash desk", "Çek", "H-Çek Kasa Tahsilatı", "K1", "Ç-1", "100 0 2026-05-01 ÇEK A{C1}"},
      {"collected at a bank", "Çek", "H-Çek Banka Tahsilatı", "B1", "Ç-1", "100 0 2026-05-01 ÇEK A{C1}"},
      {"paid out from a bank account", "Çek", "H-Çek Banka Ödeme", "B1", "Ç-2", "0 50 2026-06-01 ÇEK B CİRO{C2}"},
      {"a cheque in hand is not paid out", "Çek", "H-Çek Kasa Ödeme", "K1", "Ç-1", untouched},
      {"a note endorsed", "Senet", "H-Senet Verilmesi", "C1", "S-1", "70 0 2026-07-01 SENET{C2 Evrak Ciro Edildi}"},
      {"a cheque's number on a note line", "Senet", "H-Senet Verilmesi", "C1", "Ç-1", untouched},
      {"a number whose last line is of the other group", "Çek", "H-Çek Verilmesi", "C1", "ORTAK", untouched},
      {"a number no line carries", "Çek", "H-Çek Verilmesi", "C1", "Ç-9", untouched},
      {"no number", "Çek", "H-Çek Verilmesi", "C1", "", untouched},
      {"a cash line", "Kasa", "H-Ödeme", "K1", "Ç-1", untouched},
      {"an account line", "Cari", "H-Cari Borçlandır", "C1", "Ç-1", untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    m->Yeni();
    Dataset& l = lines();
    l.field(L("Cari_Turu")).setValue(L(c.grup));
    l.field(L("Islem_Turu")).setValue(L(c.tur));
    l.field(L("Hesap_Kod1")).setValue(L(c.kod));
    l.field(L("Aciklama")).setValue(L("YAZILAN"));
    l.field(L("Evrak_No")).setValue(L(c.evrak));
    EXPECT_EQ(state(), L(c.state));
    // One side at most, whatever the document's line held.
    EXPECT_TRUE(numberOf(l, L("Borc")) == 0 || numberOf(l, L("Alacak")) == 0);
    m->Sil();
  }
}

// A stored line whose number is entered anew is filled from its document
// as it stood before the line: not from itself, nor from a later line.
TEST_P(HizliEvrak, AStoredLineLooksAtItsDocumentBeforeIt) {
  // Ç-2 comes back from C2 after it was given to C2.
  hizli_evrak::kaydet(*m,
                      {"Çek", "H-Çek Alınması", "C2", "", "Ç-2", QDate(2026, 3, 8), QDate(2026, 6, 1), 0, 50, "GERİ"});
  const qint64 verilen =
      db->scalar(L("SELECT Kayit_no FROM Hizli_Cari_Girisi WHERE Aciklama = :a"), {{L("a"), L("ÇEK B CİRO")}})
          .toLongLong();
  m->Satirlari_Ac(verilen);
  ASSERT_EQ(lines().field(L("Kayit_no")).asInteger(), verilen);
  lines().edit();
  lines().field(L("Borc")).setValue(1.0);
  lines().field(L("Evrak_No")).setValue(QString());
  lines().field(L("Evrak_No")).setValue(L("Ç-2"));
  EXPECT_EQ(state(), L("50 0 2026-06-01 ÇEK B{C1 Evrak Ciro Edildi}"));
  m->Kaydet();
  EXPECT_EQ(db->scalar(L("SELECT Borc FROM Hizli_Cari_Girisi WHERE Kayit_no = :n"), {{L("n"), verilen}}).toDouble(),
            50.0);

  // The document's last line is the line itself: the fill reads the line
  // before it, and the line is endorsed again rather than left as typed.
  const qint64 son =
      db->scalar(L("SELECT Kayit_no FROM Hizli_Cari_Girisi WHERE Aciklama = :a"), {{L("a"), L("ÇEK I CİRO")}})
          .toLongLong();
  m->Satirlari_Ac(son);
  lines().edit();
  lines().field(L("Evrak_No")).setValue(QString());
  lines().field(L("Evrak_No")).setValue(L("ı-5"));
  EXPECT_EQ(state(), L("20 0 2026-05-20 ÇEK I{C1 Evrak Ciro Edildi}"));
  lines().cancel();
}

// The number is kept without the spaces around it, so later searches find
// it. Writing the number a line already has (the grid writes a cell again
// when Enter leaves its editor) fills nothing: what was corrected after the
// fill stays, on a new line and on a stored one; a number written anew
// fills again.
TEST_P(HizliEvrak, TheNumberIsTrimmedAndFillsOnlyWhenItChanges) {
  const QDateTime duzeltilen(QDate(2027, 1, 15), QTime(0, 0));
  Dataset& l = lines();
  m->Yeni();
  l.field(L("Cari_Turu")).setValue(L("Çek"));
  l.field(L("Islem_Turu")).setValue(L("H-Çek Verilmesi"));
  l.field(L("Hesap_Kod1")).setValue(L("C1"));
  l.field(L("Evrak_No")).setValue(L(" Ç-1  "));
  EXPECT_EQ(textOf(l, L("Evrak_No")), L("Ç-1"));
  EXPECT_EQ(state(), L("100 0 2026-05-01 ÇEK A {Evrak İade Edildi}"));
  const struct {
    const char* why;
    const char* written;
    const char* state;
  } cases[] = {
      {"the same number", "Ç-1", "90 0 2027-01-15 DÜZELTİLDİ"},
      {"the same number with spaces", "Ç-1 ", "90 0 2027-01-15 DÜZELTİLDİ"},
  };
  const auto duzelt = [&] {
    l.field(L("Vade_Tar")).setValue(duzeltilen);
    l.field(L("Borc")).setValue(90.0);
    l.field(L("Aciklama")).setValue(L("DÜZELTİLDİ"));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    duzelt();
    l.field(L("Evrak_No")).setValue(L(c.written));
    EXPECT_EQ(state(), L(c.state));
    EXPECT_EQ(textOf(l, L("Evrak_No")), L("Ç-1"));
  }
  m->Kaydet();
  const qint64 n = l.field(L("Kayit_no")).asInteger();
  EXPECT_EQ(db->scalar(L("SELECT Evrak_No FROM Hizli_Cari_Girisi WHERE Kayit_no = :n"), {{L("n"), n}}).toString(),
            L("Ç-1"));
  // The stored number is found: Ç-1 is now out of hand.
  EXPECT_FALSE(m->Evrak_Ara(L("Çek"), QString(), L("Ç-1"), L("Alma")));
  EXPECT_TRUE(m->Evrak_Ara(L("Çek"), QString(), L("Ç-1"), L("Verme")));

  m->Satirlari_Ac(n);
  ASSERT_EQ(l.field(L("Kayit_no")).asInteger(), n);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("stored line: ") + c.why);
    l.edit();
    duzelt();
    l.field(L("Evrak_No")).setValue(L(c.written));
    EXPECT_EQ(state(), L(c.state));
    m->Kaydet();
  }
  l.edit();
  l.field(L("Evrak_No")).setValue(L("Ç-9"));
  l.field(L("Evrak_No")).setValue(L("Ç-1"));
  EXPECT_EQ(state(), L("100 0 2026-05-01 ÇEK A {Evrak İade Edildi}"));
  l.cancel();
}

// The picker's strip: cheque and note lines only, each document's last
// line when asked, the first-code range, one kind of each list (both:
// nothing), whole days of the line or due date; ordered by code, date and
// due date. Every value is bound.
TEST_P(HizliEvrak, PickerFilterStatement) {
  using F = Hizli_Cek_Senet_Filtre;
  const QStringList hepsi{"ÇEK A", "ÇEK B", "ORTAK ÇEK", "ÇEK I", "SENET", "ÇEK B CİRO", "ORTAK SENET", "ÇEK I CİRO"};
  const struct {
    const char* why;
    std::function<void(F&)> set;
    QStringList found;
  } cases[] = {
      {"the strip as it opens", [](F&) {}, hepsi},
      {"last lines only",
       [](F& f) { f.sonSatir = true; },
       {"ÇEK A", "SENET", "ÇEK B CİRO", "ORTAK SENET", "ÇEK I CİRO"}},
      {"lower code", [](F& f) { f.cariKod1 = L("C2"); }, {"SENET", "ÇEK B CİRO", "ORTAK SENET", "ÇEK I CİRO"}},
      {"upper code", [](F& f) { f.cariKod2 = L("C1"); }, {"ÇEK A", "ÇEK B", "ORTAK ÇEK", "ÇEK I"}},
      {"one code in lower case",
       [](F& f) {
         f.cariKod1 = L("c1");
         f.cariKod2 = L(" c1 ");
       },
       {"ÇEK A", "ÇEK B", "ORTAK ÇEK", "ÇEK I"}},
      {"a cheque kind", [](F& f) { f.turCek = L("H-Çek Verilmesi"); }, {"ÇEK B CİRO", "ÇEK I CİRO"}},
      {"a note kind", [](F& f) { f.turSenet = L("H-Senet Alınması"); }, {"SENET"}},
      {"a kind of each list",
       [](F& f) {
         f.turCek = L("H-Çek Alınması");
         f.turSenet = L("H-Senet Alınması");
       },
       {}},
      {"line dates",
       [](F& f) {
         f.tarihTuru = F::TarihTuru::Tarih;
         f.tarih1 = QDate(2026, 3, 2);
         f.tarih2 = QDate(2026, 3, 5);
       },
       {"ÇEK B", "ORTAK ÇEK", "ÇEK B CİRO", "ORTAK SENET"}},
      {"due dates",
       [](F& f) {
         f.tarihTuru = F::TarihTuru::Vade;
         f.tarih1 = QDate(2026, 5, 10);
         f.tarih2 = QDate(2026, 5, 20);
       },
       {"ORTAK ÇEK", "ÇEK I", "ORTAK SENET", "ÇEK I CİRO"}},
      {"dates kept but not asked for",
       [](F& f) {
         f.tarih1 = QDate(2030, 1, 1);
         f.tarih2 = QDate(2030, 1, 1);
       },
       hepsi},
      {"everything at once",
       [](F& f) {
         f.sonSatir = true;
         f.cariKod1 = f.cariKod2 = L("C2");
         f.turCek = L("H-Çek Verilmesi");
         f.tarihTuru = F::TarihTuru::Tarih;
         f.tarih1 = QDate(2026, 3, 1);
         f.tarih2 = QDate(2026, 3, 31);
       },
       {"ÇEK B CİRO", "ÇEK I CİRO"}},
      {"a quote in every text", [](F& f) { f.cariKod1 = f.cariKod2 = f.turCek = L("x' or '1'='1"); }, {}},
  };
  const QRegularExpression name(L(":([A-Za-z_][A-Za-z0-9_]*)"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    F f;
    c.set(f);
    const HizliCariSorgu s = hizliCekSenetSorgu(f);
    Dataset d(db.get(), s.sql);
    for (const auto& p : s.params) d.setParam(p.first, p.second);
    d.open();
    EXPECT_EQ(aciklamalar(d), c.found) << s.sql.toStdString();
    // No literal in the text; each name bound once.
    EXPECT_FALSE(s.sql.contains(QLatin1Char('\''))) << s.sql.toStdString();
    QStringList named, bound;
    for (auto it = name.globalMatch(s.sql); it.hasNext();) named << it.next().captured(1);
    for (const auto& p : s.params) bound << p.first;
    EXPECT_EQ(named.size(), QSet<QString>(named.begin(), named.end()).size()) << s.sql.toStdString();
    named.sort();
    bound.sort();
    EXPECT_EQ(named, bound);
  }
  // The document search binds its values too.
  for (const char* mod : {"Alma", "Verme", "Tarihce", ""}) {
    const HizliCariSorgu s = hizliEvrakSorgu(L("Çek"), L("C1"), L("Ç-1"), L(mod), 3);
    EXPECT_FALSE(s.sql.contains(QLatin1Char('\''))) << s.sql.toStdString();
  }
}
