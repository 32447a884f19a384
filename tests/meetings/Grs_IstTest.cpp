// The meeting statistics on a whole company of each engine: the window
// opened by its class name as the meeting search opens it, a meeting with
// two attendees and three products as six rows counted once per group, the
// criteria on meetings and document lines (staff, product, kinds,
// cancelled documents), lines marked "-" left out, the lines' states, the
// grouped window and its printed counts, and two workstations whose runs
// overlap each reading only their own rows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>

#include "TestSupport.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "documents/LinePickFixture.h"
#include "meetings/Gorusme_Ist_Snc.h"
#include "meetings/Grs_Ist.h"
#include "meetings/MeetingsWindows.h"
#include "platform/Dataset.h"
#include "platform/WindowRegistry.h"

namespace {

class GrsIst : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerMeetingsWindows();
    for (const char* t : {"Gorusmeler", "Gorusme_Yapanlar", "Gorusme_Urunleri", "Eleman", "Satis_Islem", "Satis_Alt"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    for (const auto& [kod, ad, soyad] : {std::tuple{"P1", "Ali", "Kaya"}, std::tuple{"P2", "Veli", "Demir"}})
      db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi) VALUES (:k, :a, :s)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
    for (const char* kod : {"U1", "U2", "U3"})
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim) VALUES (:k, :a, 'Adet')"),
               {{L("k"), L(kod)}, {L("a"), QString(L("Ürün ") + L(kod))}});
    // M1: two attendees, three products; M2: neither.
    m1 = meeting("C1", "Firma A", QDate(2026, 3, 1));
    for (const char* p : {"P1", "P2"})
      db->exec(L("INSERT INTO Gorusme_Yapanlar (Sira_No, Gorusme_Yapan) VALUES (:n, :p)"), {{L("n"), m1}, {L("p"), L(p)}});
    for (const char* u : {"U1", "U2", "U3"})
      db->exec(L("INSERT INTO Gorusme_Urunleri (Islem_no, Stok_Kodu) VALUES (:n, :u)"), {{L("n"), m1}, {L("u"), L(u)}});
    m2 = meeting("C2", "Firma B", QDate(2026, 3, 5));
    // An order whose first line was carried into a delivery note, a line
    // marked "-" and one with an empty mark; the note; a cancelled invoice.
    const qint64 s1 = document(Islem_Toptan_Gelen_Siparis, "False", QDate(2026, 3, 2));
    l1 = line(s1, "U1", "P1", QVariant());
    line(s1, "U2", "P2", L("-"));
    line(s1, "U3", "P1", L(""));
    const qint64 s2 = document(Islem_Toptan_Satis, "False", QDate(2026, 3, 3));
    const qint64 l4 = line(s2, "U1", "P2", QVariant());
    db->exec(L("UPDATE Satis_Alt SET Irsaliyeli=:i WHERE Kayit_No=:k"), {{L("i"), double(l1)}, {L("k"), l4}});
    const qint64 s3 = document(Islem_Faturali_Toptan_Satis, "True", QDate(2026, 3, 4));
    line(s3, "U1", "P1", QVariant());
  }

  qint64 meeting(const char* musteri, const char* ad, const QDate& gun) {
    db->exec(L("INSERT INTO Gorusmeler (Musteri_No, Sahis_Adi, Adres1, Adres3, Sebep, Gor_Neticesi, Puan, Bas_Tar, "
               "Bas_Saat, Bit_Tar, Bit_Saat, Baslamasi_Ger_Tar) VALUES (:m, :a, 'Cadde 1', 'İzmir', 'Tanıtım', "
               "'Olumlu', 5, :g, :bs, :g, :bt, :g)"),
             {{L("m"), L(musteri)},
              {L("a"), L(ad)},
              {L("g"), QDateTime(gun, QTime(0, 0))},
              {L("bs"), QDateTime(QDate(1899, 12, 30), QTime(9, 0))},
              {L("bt"), QDateTime(QDate(1899, 12, 30), QTime(10, 30))}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Gorusmeler")).toLongLong();
  }
  qint64 document(const QString& tur, const char* iptal, const QDate& gun) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Cari_Kod, Ad, Adres1, Il, Kalan_Banka) "
               "VALUES (:t, :d, 'C1', 'Müşteri', 'Sokak 2', 'Ankara', :i)"),
             {{L("t"), tur}, {L("d"), QDateTime(gun, QTime(0, 0))}, {L("i"), L(iptal)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  qint64 line(qint64 belge, const char* mal, const char* personel, const QVariant& hesapla) {
    const QString tur =
        db->scalar(L("SELECT Islem_Turu FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), belge}}).toString();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Fiyat, Fiyat_Kur, Personel, "
               "Hesapla, Istatistik) VALUES (:i, :t, :m, :m, 2, 10, 'TL', :p, :h, 3)"),
             {{L("i"), belge}, {L("t"), tur}, {L("m"), L(mal)}, {L("p"), L(personel)}, {L("h"), hesapla}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }

  // The rows of a report connection's work table, sorted:
  // "kind|staff|product|result" (a null as "~").
  static QStringList rowsOf(Connection& c) {
    VariantRows r(4);
    c.read(L("SELECT Islem_Turu, Personel_Ad, Stok_Kodu, Sonuc FROM Gorusme_Istatistik"), {}, r);
    QStringList out;
    for (const auto& row : r.rows) {
      QStringList cells;
      for (const QVariant& v : row) cells << (v.isNull() ? L("~") : v.toString());
      out << cells.join(QLatin1Char('|'));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The window opened by name, as the meeting search opens it.
  void open(const std::function<void(TFormGrs_Ist&)>& act, dialogs::Script* outer = nullptr) {
    if (!frame) mainWindow();
    std::optional<dialogs::Script> own;
    dialogs::Script& script = outer ? *outer : own.emplace();
    bool opened = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormGrs_Ist*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      opened = true;
      showActive(w);
      act(*w);
      w->reject();
      return w->result();
    });
    WindowRequest r{L("TFormGrs_Ist")};
    r.showing = Showing::Modal;
    r.owner = frame;
    windows::exec(r);
    EXPECT_TRUE(opened);
  }
  // Its "Detay", the grouped window handed to `act`.
  static void detay(TFormGrs_Ist& w, dialogs::Script& script, const std::function<void(TFormGorusme_Ist_Snc&)>& act) {
    script.onDialog([&](QDialog& d) {
      auto* s = qobject_cast<TFormGorusme_Ist_Snc*>(&d);
      EXPECT_NE(s, nullptr) << d.objectName().toStdString();
      if (!s) return int(QDialog::Rejected);
      showActive(s);
      act(*s);
      return int(QDialog::Rejected);
    });
    w.BitBtn3->click();
  }
  static void shot(QWidget& w, const char* name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
  // The grouped rows: "count|group columns...".
  static QStringList counts(Dataset& q) {
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
      QStringList cells;
      for (const char* f : {"Sayi", "Cari_Bilgi", "Stok_Bilgisi", "Personel_Bilgi", "Islem_Turu", "Sebep", "Sonuc"})
        if (q.findField(L(f))) cells << q.field(L(f)).asString();
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }

  qint64 m1 = 0, m2 = 0, l1 = 0;
};
BALMO_ON_BOTH_ENGINES(GrsIst);

const QString kGrsIstSiparis = L("Toptan Gelen Sipariş"), kGrsIstIrsaliye = L("Toptan Satış"), kGrsIstFatura = L("Faturalı Toptan Satış");

}  // namespace

// The whole run: the meeting with two attendees and three products as six
// rows, the one with neither as one empty row; the order line carried into
// the note "İrsaliyelendi", the lines not carried on without a result, the
// cancelled invoice's line "İptal", the line marked "-" nowhere and the one
// with an empty mark in. "Rapor Aç" reads the rows again without a run.
// The grouped window counts the meeting once in every group that keeps it
// whole, also by staff.
TEST_P(GrsIst, ARunFillsTheRowsAndTheGroupsCountEachMeetingOnce) {
  dialogs::Script script;
  open(
      [&](TFormGrs_Ist& w) {
        EXPECT_EQ(w.windowTitle(), L("Görüşme İstatistikleri"));
        w.BitBtn1->click();
        const QStringList all = rowsOf(DataModule1->ADOZNTRapor);
        EXPECT_EQ(all, QStringList({L("Faturalı Toptan Satış|Ali|U1|İptal"), L("Görüşme|Ali|U1|Olumlu"),
                                    L("Görüşme|Ali|U2|Olumlu"), L("Görüşme|Ali|U3|Olumlu"), L("Görüşme|Veli|U1|Olumlu"),
                                    L("Görüşme|Veli|U2|Olumlu"), L("Görüşme|Veli|U3|Olumlu"), L("Görüşme|~|~|Olumlu"),
                                    L("Toptan Gelen Sipariş|Ali|U1|İrsaliyelendi"), L("Toptan Gelen Sipariş|Ali|U3|~"),
                                    L("Toptan Satış|Veli|U1|~")}))
            << all.join(L(", ")).toStdString();
        Dataset& q = *w.ADOQueryIstatistik;
        int n = 0;
        for (q.first(); !q.eof(); q.next()) ++n;
        EXPECT_EQ(n, 11);
        shot(w, "Grs_Ist");
        // A meeting row opens its detail view captioned with its reason and
        // times; a document row nothing.
        QStringList opened;
        script.onDialog([&](QDialog& d) {
          opened << d.objectName() + L(" ") + d.windowTitle();
          return int(QDialog::Rejected);
        });
        for (q.first(); !q.eof(); q.next())
          if (q.field(L("Islem_Turu")).asString() == kGrsIstFatura) w.satirAc();
        for (q.first(); !q.eof(); q.next())
          if (q.field(L("Islem_Turu")).asString() == L("Görüşme") && q.field(L("Islem_No")).asInteger() == m1) {
            w.satirAc();
            break;
          }
        EXPECT_EQ(opened, QStringList{L("FormRandevu_Ayrt {Tanıtım} 01.03.2026  09:00-10:30")});
        // A meeting added meanwhile is no row until the next run.
        meeting("C3", "Firma C", QDate(2026, 3, 6));
        w.BitBtn2->click();
        n = 0;
        for (q.first(); !q.eof(); q.next()) ++n;
        EXPECT_EQ(n, 11);

        detay(w, script, [&](TFormGorusme_Ist_Snc& s) {
          // Customer, product, kind, reason and result: one meeting a group.
          EXPECT_TRUE(counts(*s.ADOQueryGrup).contains(L("1|Firma A Cadde 1|U1 Ürün U1|Görüşme|Tanıtım|Olumlu")))
              << counts(*s.ADOQueryGrup).join(L(", ")).toStdString();
          shot(s, "Gorusme_Ist_Snc");
          const struct {
            std::vector<QCheckBox*> on;
            QStringList expected;
          } cases[] = {
              // By customer: the six rows of M1 are one meeting.
              {{s.CheckBox1},
               {L("1|Firma A Cadde 1"), L("1|Firma B Cadde 1"), L("3|Müşteri Sokak 2")}},
              // By staff and kind: each attendee's rows are his one meeting.
              {{s.CheckBox6, s.CheckBox3},
               {L("1| |Görüşme"), L("1|Ali Kaya|Faturalı Toptan Satış"), L("1|Ali Kaya|Görüşme"),
                L("1|Ali Kaya|Toptan Gelen Sipariş"), L("1|Veli Demir|Görüşme"), L("1|Veli Demir|Toptan Satış")}},
          };
          for (const auto& c : cases) {
            for (QCheckBox* b : {s.CheckBox1, s.CheckBox2, s.CheckBox3, s.CheckBox4, s.CheckBox5, s.CheckBox6})
              b->setChecked(std::find(c.on.begin(), c.on.end(), b) != c.on.end());
            s.BitBtn1->click();
            QStringList got = counts(*s.ADOQueryGrup);
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, c.expected) << got.join(L(", ")).toStdString();
          }
          // Nothing ticked leaves the counts as they were.
          for (QCheckBox* b : {s.CheckBox1, s.CheckBox2, s.CheckBox3, s.CheckBox4, s.CheckBox5, s.CheckBox6})
            b->setChecked(false);
          s.BitBtn1->click();
          EXPECT_EQ(counts(*s.ADOQueryGrup).size(), 6);
        });
      },
      &script);
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// The criteria: a staff member keeps only his attendances of his meetings
// and the lines he sold; a product the same for the product; the kinds;
// the documents not cancelled, or only the cancelled ones; no kind at all
// leaves the table empty, also of an earlier run.
TEST_P(GrsIst, CriteriaNarrowMeetingsAndLines) {
  const struct {
    const char* name;
    std::function<void(Grs_Ist_Kriteri&)> set;
    QStringList expected;
  } cases[] = {
      {"staff",
       [](Grs_Ist_Kriteri& k) { k.personel = L("P1"); },
       {kGrsIstFatura + L("|Ali|U1|İptal"), L("Görüşme|Ali|U1|Olumlu"), L("Görüşme|Ali|U2|Olumlu"),
        L("Görüşme|Ali|U3|Olumlu"), kGrsIstSiparis + L("|Ali|U1|İrsaliyelendi"), kGrsIstSiparis + L("|Ali|U3|~")}},
      {"product",
       [](Grs_Ist_Kriteri& k) { k.stok = L("U1"); },
       {kGrsIstFatura + L("|Ali|U1|İptal"), L("Görüşme|Ali|U1|Olumlu"), L("Görüşme|Veli|U1|Olumlu"),
        kGrsIstSiparis + L("|Ali|U1|İrsaliyelendi"), kGrsIstIrsaliye + L("|Veli|U1|~")}},
      {"orders only",
       [](Grs_Ist_Kriteri& k) {
         k.gorusmeler = k.faturalar = k.irsaliyeler = k.proformalar = false;
       },
       {kGrsIstSiparis + L("|Ali|U1|İrsaliyelendi"), kGrsIstSiparis + L("|Ali|U3|~")}},
      {"not cancelled, no meetings",
       [](Grs_Ist_Kriteri& k) {
         k.gorusmeler = false;
         k.evraklar = Qt::Unchecked;
       },
       {kGrsIstSiparis + L("|Ali|U1|İrsaliyelendi"), kGrsIstSiparis + L("|Ali|U3|~"), kGrsIstIrsaliye + L("|Veli|U1|~")}},
      {"cancelled only",
       [](Grs_Ist_Kriteri& k) {
         k.gorusmeler = false;
         k.evraklar = Qt::PartiallyChecked;
       },
       {kGrsIstFatura + L("|Ali|U1|İptal")}},
      {"a day of meetings and documents",
       [](Grs_Ist_Kriteri& k) {
         k.tarih = true;
         k.tarih1 = k.tarih2 = QDate(2026, 3, 5);
       },
       {L("Görüşme|~|~|Olumlu")}},
      {"no kind",
       [](Grs_Ist_Kriteri& k) {
         k.gorusmeler = k.faturalar = k.irsaliyeler = k.siparisler = k.proformalar = false;
       },
       {}},
  };
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Grs_Ist_Kriteri k;
    c.set(k);
    EXPECT_EQ(Gorusme_Istatistik_Doldur(*db, rapor, k), c.expected.size());
    QStringList expected = c.expected;
    std::sort(expected.begin(), expected.end());
    const QStringList got = rowsOf(rapor);
    EXPECT_EQ(got, expected) << got.join(L(", ")).toStdString();
  }
}

// "Çıktı Al" offers the outputs in the chooser; "Yazdır" previews the
// shipped template over the counts, saved as PDF.
TEST_P(GrsIst, PrintsTheCountsToPdf) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("Gorusme.pdf"));
  dialogs::Script script;
  QStringList offered;
  open(
      [&](TFormGrs_Ist& w) {
        w.BitBtn1->click();
        detay(w, script, [&](TFormGorusme_Ist_Snc& s) {
          script.onDialog([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), L("FormPesin_Ekran"));
            EXPECT_EQ(d.windowTitle(), L("Çıktı Tipi"));
            d.setProperty("choice", L("Yazdır"));
            return int(QDialog::Accepted);
          });
          script.fileName(pdf);
          script.onDialog([](QDialog& p) {
            EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
            if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
            return int(QDialog::Accepted);
          });
          s.BitBtn2->click();
        });
      },
      &script);
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  for (const dialogs::Shown& m : script.shown())
    if (m.kind == dialogs::Kind::Warning || m.kind == dialogs::Kind::Error)
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  for (const char* s : {"Görüşme İstatistikleri", "Firma A Cadde 1", "U2 Ürün U2", "İrsaliyelendi", "İptal"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
}

// Two workstations on one report database whose runs overlap: the other's
// run is still uncommitted while ours runs; each reads only its own rows,
// and a third connection none.
TEST_P(GrsIst, OverlappingRunsOfTwoWorkstationsStayApart) {
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  Connection otherCompany(DataModule1->ADOZNT.connectionString());
  otherCompany.open();
  Connection& ours = DataModule1->ADOZNTRapor;
  ours.ensureOpen();
  Grs_Ist_Kriteri staff;
  staff.personel = L("P2");
  {
    // SQLite lets one writer at a time into the file: there the other's run
    // ends first.
    std::optional<Transaction> open;
    if (GetParam() == Engine::PostgreSQL) open.emplace(other);
    EXPECT_EQ(Gorusme_Istatistik_Doldur(otherCompany, other, staff), 4);
    EXPECT_EQ(Gorusme_Istatistik_Doldur(*db, ours, Grs_Ist_Kriteri{}), 11);
    if (open) open->commit();
  }
  EXPECT_EQ(rowsOf(other).size(), 4);
  EXPECT_EQ(rowsOf(ours).size(), 11);
  Connection third(DataModule1->ADOZNTRapor.connectionString());
  third.open();
  EXPECT_EQ(third.scalar(L("SELECT COUNT(*) FROM Gorusme_Istatistik")).toInt(), 0);
}
