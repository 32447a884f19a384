// The quick journal's filter: the statement built from the panel's values,
// run against journal lines on both engines.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <functional>

#include "TestDatabase.h"
#include "data/Fields.h"
#include "fixtures/ModelTables.h"
#include "payments/Hizli_Cari_Filtre.h"
#include "platform/Dataset.h"

namespace {

const QDate kGun(2026, 3, 10);

class HizliCariFiltre : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Hizli_Cari_Girisi", "Cari_Kod"});
    for (const char* kod : {"120.01", "120.05", "320.01"})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod) VALUES (:k)"), {{L("k"), L(kod)}});
    struct Satir {
      const char* etiket;  // Aciklama, by which a line is told apart
      const char* grup;
      const char* tur;
      QDateTime tarih;
      QDateTime vade;
      const char* kod;
      const char* karsiKod;
      const char* evrak;
    };
    const QDateTime gun(kGun, QTime(0, 0));
    const Satir satirlar[] = {
        {"cari1", "Cari", "H-Cari Borçlandır", gun, {}, "120.01", nullptr, "A-1"},
        {"tah", "Kasa", "H-Tahsilat", gun, gun.addDays(30), "MERKEZ", "120.05", nullptr},
        // A time of day on the last day of the range.
        {"odeme", "Kasa", "H-Ödeme", gun.addSecs(15 * 3600 + 1800), {}, "ŞUBE", "320.01", nullptr},
        {"havale", "Banka", "H-Gelen Havale", gun, {}, "TR01", "120.01", nullptr},
        {"virman", "Kasa", "H-Kasa Virman", gun, {}, "ŞUBE", "MERKEZ", nullptr},
        {"cek", "Çek", "H-Çek Alınması", gun, gun.addDays(60), "120.05", nullptr, "İADE"},
        {"senet", "Senet", "H-Senet Verilmesi", gun, {}, "320.01", nullptr, "O'NEIL"},
        {"dun", "Cari", "H-Cari Alacaklandır", gun.addDays(-1), {}, "120.01", nullptr, nullptr},
        {"masraf", "Banka", "H-Banka Masrafları", gun, {}, "TR'02", nullptr, nullptr},
    };
    auto text = [](const char* s) { return s ? QVariant(L(s)) : QVariant(); };
    for (const Satir& s : satirlar)
      db->exec(L("INSERT INTO Hizli_Cari_Girisi (Cari_Turu, Islem_Turu, Tarih, Vade_Tar, Hesap_Kod1, "
                 "K_Hesap_Kod1, Evrak_No, Borc, Alacak, Doviz, K_Doviz, Aciklama) "
                 "VALUES (:g, :t, :d, :v, :k, :kk, :e, 100, 0, 'TL', 'TL', :a)"),
               {{L("g"), text(s.grup)},
                {L("t"), text(s.tur)},
                {L("d"), s.tarih},
                {L("v"), s.vade.isValid() ? QVariant(s.vade) : QVariant()},
                {L("k"), text(s.kod)},
                {L("kk"), text(s.karsiKod)},
                {L("e"), text(s.evrak)},
                {L("a"), L(s.etiket)}});
  }

  // The lines the statement selects, by their labels in its order.
  QStringList run(const HizliCariSorgu& s) {
    Dataset d(db.get(), s.sql);
    for (const auto& p : s.params) d.setParam(p.first, p.second);
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next()) out << d.field(L("Aciklama")).asString();
    return out;
  }
};

// The panel as the window opens it: both dates on the given day.
Hizli_Cari_Filtre panel() {
  Hizli_Cari_Filtre f;
  f.tarih1 = kGun;
  f.tarih2 = kGun;
  return f;
}

TEST_P(HizliCariFiltre, ThePanelSelectsItsLines) {
  struct Case {
    const char* name;
    std::function<void(Hizli_Cari_Filtre&)> set;
    QStringList expected;
  };
  const QStringList today{"cari1", "tah", "havale", "virman", "cek", "senet", "masraf", "odeme"};
  const Case cases[] = {
      // By date, then line number; the line with a time of day on the last
      // day is still in, the day before is out.
      {"defaults", [](Hizli_Cari_Filtre&) {}, today},
      {"no dates", [](Hizli_Cari_Filtre& f) { f.tarih1Var = f.tarih2Var = false; }, QStringList{"dun"} + today},
      {"lower date only",
       [](Hizli_Cari_Filtre& f) {
         f.tarih2Var = false;
         f.tarih1 = kGun.addDays(-1);
       },
       QStringList{"dun"} + today},
      {"due dates",
       [](Hizli_Cari_Filtre& f) {
         f.tarihTuru = Hizli_Cari_Filtre::TarihTuru::Vade;
         f.tarih1 = kGun.addDays(1);
         f.tarih2 = kGun.addDays(60);
       },
       {"tah", "cek"}},
      {"group Kasa", [](Hizli_Cari_Filtre& f) { f.grupKasa = true; }, {"tah", "virman", "odeme"}},
      {"groups Cari and Kasa, cash desk with Veya",
       [](Hizli_Cari_Filtre& f) {
         f.grupCari = f.grupKasa = true;
         f.kasaKodu = L("MERKEZ");
         f.kasaVeya = true;
       },
       {"cari1", "tah", "virman"}},
      {"groups Cari and Kasa, cash desk without Veya",
       [](Hizli_Cari_Filtre& f) {
         f.grupCari = f.grupKasa = true;
         f.kasaKodu = L("MERKEZ");
       },
       {"tah", "virman"}},
      {"cash desk without groups restricts every line",
       [](Hizli_Cari_Filtre& f) { f.kasaKodu = L("ŞUBE"); },
       {"virman", "odeme"}},
      {"groups Cari and Banka, bank account with Veya",
       [](Hizli_Cari_Filtre& f) {
         f.grupCari = f.grupBanka = true;
         f.hesapNo = L("TR01");
         f.hesapVeya = true;
       },
       {"cari1", "havale"}},
      {"bank account with a quote, without Veya", [](Hizli_Cari_Filtre& f) { f.hesapNo = L("TR'02"); }, {"masraf"}},
      // "Veya" narrows only the lines of its checked group: with the group
      // unchecked the cash desk or bank account narrows nothing.
      {"cash desk with Veya, its group unchecked",
       [](Hizli_Cari_Filtre& f) {
         f.kasaKodu = L("MERKEZ");
         f.kasaVeya = true;
       },
       today},
      {"bank account with Veya, another group checked",
       [](Hizli_Cari_Filtre& f) {
         f.grupCekSenet = true;
         f.hesapNo = L("TR01");
         f.hesapVeya = true;
       },
       {"cek", "senet"}},
      {"group Çek/Senet", [](Hizli_Cari_Filtre& f) { f.grupCekSenet = true; }, {"cek", "senet"}},
      // First or counter code an account code at or above the bound; cash
      // desks and bank accounts ("MERKEZ", "ŞUBE", "TR01") never pass.
      {"lower account bound", [](Hizli_Cari_Filtre& f) { f.cariKod1 = L("120.05"); }, {"tah", "cek", "senet", "odeme"}},
      {"upper account bound", [](Hizli_Cari_Filtre& f) { f.cariKod2 = L("120.01"); }, {"cari1", "havale"}},
      {"account range",
       [](Hizli_Cari_Filtre& f) {
         f.cariKod1 = L("120.01");
         f.cariKod2 = L("120.05");
       },
       {"cari1", "tah", "havale", "cek"}},
      {"one kind", [](Hizli_Cari_Filtre& f) { f.turCari = L("H-Cari Borçlandır"); }, {"cari1"}},
      {"kinds of two lists",
       [](Hizli_Cari_Filtre& f) {
         f.turKasa = L("H-Tahsilat");
         f.turBanka = L("H-Gelen Havale");
       },
       {"tah", "havale"}},
      {"kind and group",
       [](Hizli_Cari_Filtre& f) {
         f.turKasa = L("H-Tahsilat");
         f.grupBanka = true;
       },
       {}},
      {"document number", [](Hizli_Cari_Filtre& f) { f.evrakNo = L(" A-1 "); }, {"cari1"}},
      {"document number with a quote", [](Hizli_Cari_Filtre& f) { f.evrakNo = L("O'NEIL"); }, {"senet"}},
      {"document number in Turkish lower case", [](Hizli_Cari_Filtre& f) { f.evrakNo = L("iade"); }, {"cek"}},
      {"a quote in every text",
       [](Hizli_Cari_Filtre& f) { f.cariKod1 = f.kasaKodu = f.hesapNo = f.turCek = L("x' or '1'='1"); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hizli_Cari_Filtre f = panel();
    c.set(f);
    const HizliCariSorgu s = hizliCariSorgu(f);
    EXPECT_EQ(run(s), c.expected) << s.sql.toStdString();
  }
}

// Every value is a parameter: the text holds no literal, and its names and
// the bound values are the same set, each name once.
TEST_P(HizliCariFiltre, EveryValueIsBound) {
  Hizli_Cari_Filtre f = panel();
  f.cariKod1 = L("120.01");
  f.cariKod2 = L("320.01");
  f.grupCari = f.grupBanka = f.grupKasa = f.grupCekSenet = true;
  f.kasaKodu = L("MERKEZ");
  f.kasaVeya = true;
  f.hesapNo = L("TR01");
  f.turCari = L("H-Cari Borçlandır");
  f.turKasa = L("H-Tahsilat");
  f.turCek = L("H-Çek Alınması");
  f.turSenet = L("H-Senet Verilmesi");
  f.turBanka = L("H-Gelen Havale");
  f.evrakNo = L("A-1");
  const HizliCariSorgu s = hizliCariSorgu(f);
  EXPECT_FALSE(s.sql.contains(QLatin1Char('\''))) << s.sql.toStdString();
  QStringList named;
  const QRegularExpression name(L(":([A-Za-z_][A-Za-z0-9_]*)"));
  for (auto it = name.globalMatch(s.sql); it.hasNext();) named << it.next().captured(1);
  QStringList bound;
  for (const auto& p : s.params) bound << p.first;
  EXPECT_EQ(named.size(), QSet<QString>(named.begin(), named.end()).size()) << s.sql.toStdString();
  named.sort();
  bound.sort();
  EXPECT_EQ(named, bound);
  // Five kinds, one placeholder each.
  EXPECT_TRUE(
      s.sql.contains(L("Islem_Turu in (:Islem_Turu1, :Islem_Turu2, :Islem_Turu3, :Islem_Turu4, "
                       ":Islem_Turu5)")))
      << s.sql.toStdString();
  EXPECT_EQ(run(s), QStringList{});  // no line has "A-1" with the bank account TR01
  f.evrakNo.clear();
  EXPECT_EQ(run(hizliCariSorgu(f)), QStringList{"havale"});
}

BALMO_ON_BOTH_ENGINES(HizliCariFiltre);

}  // namespace
