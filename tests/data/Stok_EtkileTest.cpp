// The stock effect of document lines: every total of the item and of its
// warehouse rows is the sum of its stock lines after each save and delete,
// in the line's own transaction, also when two workstations save lines of
// one item at once and when a refused save is made again; a unit without a
// conversion refuses the line, the card's own save rules do not.
#include <gtest/gtest.h>

#include "data/StockLocks.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/StokFixture.h"
#include "shell/AnaForm.h"

namespace {

class StokEtkile : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    card(QStringLiteral("K1"));
    unit(QStringLiteral("K1"), QStringLiteral("Koli"), 12);
  }
  Dataset& lineAt(qint64 kayitNo) {
    Dataset& alt = DataModule1->TableStok_Islem_Alt;
    EXPECT_TRUE(TFormAnaForm::Sorgu_Ac(DataModule1->ADOZNT, QStringLiteral("Satis_Alt"), alt,
                                       QStringLiteral("Kayit_No"), QString::number(kayitNo)));
    return alt;
  }
  QString totals(const QString& kod) {
    QStringList out;
    for (const char* c : {"Gelen_Mal", "Cikan_Mal", "Cikan_Iade", "Fire_Mal", "Devir", "Kalan_Mal"})
      out << QString::number(stok(kod, QString::fromLatin1(c)));
    return out.join(QLatin1Char(' '));
  }
};

TEST_P(StokEtkile, PostingsAcrossTwoWarehousesAndADelete) {
  const QString m = QStringLiteral("MERKEZ"), s = QStringLiteral("ŞUBE"), k = QStringLiteral("K1");
  struct Step {
    const char* tur;
    double miktar;
    const char* birim;
    QString depo;
    const char* totals;  // Gelen Cikan Cikan_Iade Fire Devir Kalan
    const char* merkez;  // Giren/Cikan/Kalan
    const char* sube;
  };
  const Step steps[] = {
      {"Faturalı Alış", 2, "Koli", m, "24 0 0 0 0 24", "24/0/24", "-"},
      {"Faturalı Toptan Satış", 5, "Adet", m, "24 5 0 0 0 19", "24/5/19", "-"},
      {"Toptan Satış İade", 1, "Adet", s, "24 5 1 0 0 20", "24/5/19", "1/0/1"},
      {"Fire", 2, "Adet", s, "24 5 1 2 0 18", "24/5/19", "1/2/-1"},
      {"Devir", 10, "Adet", s, "24 5 1 2 10 28", "24/5/19", "11/2/9"},
  };
  QVector<qint64> lines;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.tur);
    lines << line(QString::fromUtf8(st.tur), k, st.miktar, QString::fromLatin1(st.birim), st.depo);
    EXPECT_EQ(totals(k), QString::fromLatin1(st.totals));
    EXPECT_EQ(depo(k, m), QString::fromLatin1(st.merkez));
    EXPECT_EQ(depo(k, s), QString::fromLatin1(st.sube));
  }
  // The lines carry the base quantity, negative when stock goes out, and
  // the month of their date.
  Dataset& alis = lineAt(lines[0]);
  EXPECT_EQ(alis.field(QStringLiteral("Satir_Miktar")).asFloat(), 24);
  EXPECT_EQ(alis.field(QStringLiteral("Ay")).asString(), QStringLiteral("03.2024"));
  EXPECT_EQ(lineAt(lines[1]).field(QStringLiteral("Satir_Miktar")).asFloat(), -5);

  // Deleting the sale takes it out of every total, down to 0.
  lineAt(lines[1]).deleteRecord();
  EXPECT_EQ(totals(k), QStringLiteral("24 0 1 2 10 33"));
  EXPECT_EQ(depo(k, m), QStringLiteral("24/0/24"));
}

TEST_P(StokEtkile, AChangedItemAndWarehouseBringBothUpToDate) {
  card(QStringLiteral("K2"));
  const qint64 n = line(QStringLiteral("Alış"), QStringLiteral("K1"), 4, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
  Dataset& alt = lineAt(n);
  alt.edit();
  alt.field(QStringLiteral("Mal_Kodu")).setValue(QStringLiteral("K2"));
  alt.field(QStringLiteral("Depo")).setValue(QStringLiteral("ŞUBE"));
  alt.post();
  EXPECT_EQ(stok(QStringLiteral("K1"), QStringLiteral("Gelen_Mal")), 0);
  EXPECT_EQ(stok(QStringLiteral("K2"), QStringLiteral("Gelen_Mal")), 4);
  EXPECT_EQ(depo(QStringLiteral("K1"), QStringLiteral("MERKEZ")), QStringLiteral("0/0/0"));
  EXPECT_EQ(depo(QStringLiteral("K2"), QStringLiteral("ŞUBE")), QStringLiteral("4/0/4"));

  // A line that changes its kind leaves the old total too.
  alt.edit();
  alt.field(QStringLiteral("Islem_Turu")).setValue(QStringLiteral("Devir"));
  alt.post();
  EXPECT_EQ(stok(QStringLiteral("K2"), QStringLiteral("Gelen_Mal")), 0);
  EXPECT_EQ(stok(QStringLiteral("K2"), QStringLiteral("Devir")), 4);
}

TEST_P(StokEtkile, ServiceItemsKeepTheirTotals) {
  card(QStringLiteral("H1"), QStringLiteral("Saat"), QStringLiteral("True"));
  line(QStringLiteral("Faturalı Toptan Satış"), QStringLiteral("H1"), 3, QStringLiteral("Saat"), QStringLiteral("MERKEZ"));
  EXPECT_EQ(stok(QStringLiteral("H1"), QStringLiteral("Cikan_Mal")), 0);
  EXPECT_EQ(depo(QStringLiteral("H1"), QStringLiteral("MERKEZ")), QStringLiteral("-"));
}

TEST_P(StokEtkile, WarningsOfAPostThatTakesStockBelowItsLimits) {
  line(QStringLiteral("Toptan Satış"), QStringLiteral("K1"), 2, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
  EXPECT_EQ(notices(), (QStringList{QStringLiteral("Kritik Stok: Kritik Stok Miktarının Altına Düştünüz...!"),
                                  QStringLiteral("Eksi Stok: K1 Kodlu Stok Miktarı Sıfırın Altına Düştü...!")}));
  notices().clear();
  db->exec(QStringLiteral("UPDATE Sistem SET Sifir_Alti='İzin Verme'"));
  DataModule2->TableSistem.requery();
  dialogs::Script script;
  line(QStringLiteral("Toptan Satış"), QStringLiteral("K1"), 1, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
  EXPECT_TRUE(notices().contains(QStringLiteral("Depo Eksi Durumu: Belirtilen Depoda Yeterli Miktarda Ürünüzün Yok...!")));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Eksi Stok Uyarısı"));
  EXPECT_EQ(stok(QStringLiteral("K1"), QStringLiteral("Cikan_Mal")), 3);
}

TEST_P(StokEtkile, ALineThatCannotBeCountedIsNotSaved) {
  // A unit the item does not have: the save is refused with the reason and
  // nothing is saved.
  dialogs::Script script;
  const auto e = refusal([&] {
    line(QStringLiteral("Alış"), QStringLiteral("K1"), 2, QStringLiteral("Paket"), QStringLiteral("MERKEZ"));
  });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->message(), QStringLiteral("Lütfen K1 Stok Kodlu Ürün İçin Paket İçin Dönüşüm Değerini Belirtiniz...!"));
  EXPECT_EQ(e->caption(), QStringLiteral("Birim Dönüşümü"));
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Alt")).toInt(), 0);
  EXPECT_EQ(depo(QStringLiteral("K1"), QStringLiteral("MERKEZ")), QStringLiteral("-"));
}

// The totals are written straight to the card: a card that its own save
// would refuse (no name, no base unit, a barcode that does not fit) counts
// its lines all the same, and a posting neither draws a barcode nor makes
// the card an extra-codes row.
TEST_P(StokEtkile, TotalsAreWrittenWithoutTheCardsSaveRules) {
  db->exec(QStringLiteral("UPDATE Baslangic SET Barkod_Deger=1234567"));
  db->exec(QStringLiteral("UPDATE Sistem SET B_Stk_Grp=0, B_Stk_Mrk=0, B_Stk_Mdl=0"));
  db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Birim, Hizmet) VALUES ('ADSIZ', 'Adet', 'False')"));
  db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Hizmet) VALUES ('BIRIMSIZ', 'Birimsiz', 'False')"));
  DataModule2->TableSistem.requery();
  const struct { const char *kod, *birim; } cards[] = {{"ADSIZ", "Adet"}, {"BIRIMSIZ", ""}, {"K1", "Adet"}};
  for (const auto& c : cards) {
    SCOPED_TRACE(c.kod);
    const QString kod = QString::fromLatin1(c.kod);
    line(QStringLiteral("Alış"), kod, 3, QString::fromLatin1(c.birim), QStringLiteral("MERKEZ"));
    line(QStringLiteral("Toptan Satış"), kod, 1, QString::fromLatin1(c.birim), QStringLiteral("MERKEZ"));
    EXPECT_EQ(stok(kod, QStringLiteral("Gelen_Mal")), 3);
    EXPECT_EQ(stok(kod, QStringLiteral("Cikan_Mal")), 1);
    EXPECT_EQ(stok(kod, QStringLiteral("Kalan_Mal")), 2);
    EXPECT_EQ(depo(kod, QStringLiteral("MERKEZ")), QStringLiteral("3/1/2"));
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Barkod FROM Stok WHERE Mal_Kodu=:k"), {{QStringLiteral("k"), kod}})
                    .toString()
                    .isEmpty());
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stok_Ozel_Kod WHERE Mal_Kodu=:k"), {{QStringLiteral("k"), kod}})
            .toInt(),
        0);
  }
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Barkod_Deger FROM Baslangic")).toInt(), 1234567);
}

// A line saved again after its first save was refused, with its item, kind
// or warehouse changed: the totals it left and those it joined are both
// right, whether the line's own save was refused or the operation around
// it was refused after the line had gone through.
TEST_P(StokEtkile, ALineSavedAgainAfterARefusalLeavesItsOldTotals) {
  enum class Refusal { OwnSave, Operation };
  const struct {
    const char* change;
    const char* field;
    const char* value;  // "B" stands for the case's second item
    Refusal refusal;
    const char* after;  // A and B: Gelen Devir Kalan; their rows: MERKEZ, ŞUBE
  } cases[] = {
      {"item", "Mal_Kodu", "B", Refusal::OwnSave, "A 0 0 0 | B 4 0 4 | AM 0/0/0 | AS - | BM 4/0/4 | BS -"},
      {"item", "Mal_Kodu", "B", Refusal::Operation, "A 0 0 0 | B 4 0 4 | AM 0/0/0 | AS - | BM 4/0/4 | BS -"},
      {"kind", "Islem_Turu", "Devir", Refusal::OwnSave, "A 0 4 4 | B 0 0 0 | AM 4/0/4 | AS - | BM - | BS -"},
      {"kind", "Islem_Turu", "Devir", Refusal::Operation, "A 0 4 4 | B 0 0 0 | AM 4/0/4 | AS - | BM - | BS -"},
      {"warehouse", "Depo", "ŞUBE", Refusal::OwnSave, "A 4 0 4 | B 0 0 0 | AM 0/0/0 | AS 4/0/4 | BM - | BS -"},
      {"warehouse", "Depo", "ŞUBE", Refusal::Operation, "A 4 0 4 | B 0 0 0 | AM 0/0/0 | AS 4/0/4 | BM - | BS -"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.change) + (c.refusal == Refusal::OwnSave ? ", own save" : ", operation"));
    const QString a = QStringLiteral("A%1").arg(++n), b = QStringLiteral("B%1").arg(n);
    card(a);
    card(b);
    Dataset& alt = lineAt(line(QStringLiteral("Alış"), a, 4, QStringLiteral("Adet"), QStringLiteral("MERKEZ")));
    const QString value = QString::fromUtf8(c.value) == QLatin1String("B") ? b : QString::fromUtf8(c.value);

    alt.edit();
    alt.field(QString::fromLatin1(c.field)).setValue(value);
    if (c.refusal == Refusal::OwnSave) {
      // A unit neither item has.
      alt.field(QStringLiteral("Miktar_Birim")).setValue(QStringLiteral("Paket"));
      EXPECT_TRUE(refusal([&] { alt.post(); }).has_value());
      alt.field(QStringLiteral("Miktar_Birim")).setValue(QStringLiteral("Adet"));
    } else {
      // The document the line belongs to is refused after the line's save.
      EXPECT_TRUE(refusal([&] {
                    Transaction document(DataModule1->ADOZNT);
                    alt.post();
                    throw UserError(QStringLiteral("Belge kaydedilemedi"));
                  }).has_value());
    }
    // Nothing of the refused save is left, and the line waits to be saved again.
    EXPECT_EQ(stok(a, QStringLiteral("Gelen_Mal")), 4);
    EXPECT_EQ(depo(a, QStringLiteral("MERKEZ")), QStringLiteral("4/0/4"));
    ASSERT_EQ(alt.state(), DatasetState::Edit);
    EXPECT_EQ(alt.field(QString::fromLatin1(c.field)).asString(), value);
    alt.post();

    const auto totals = [&](const QString& kod) {
      return QStringLiteral("%1 %2 %3")
          .arg(stok(kod, QStringLiteral("Gelen_Mal")))
          .arg(stok(kod, QStringLiteral("Devir")))
          .arg(stok(kod, QStringLiteral("Kalan_Mal")));
    };
    const QString m = QStringLiteral("MERKEZ"), s = QStringLiteral("ŞUBE");
    EXPECT_EQ(QStringLiteral("A %1 | B %2 | AM %3 | AS %4 | BM %5 | BS %6")
                  .arg(totals(a), totals(b), depo(a, m), depo(a, s), depo(b, m), depo(b, s)),
              QString::fromUtf8(c.after));
  }
}

TEST_P(StokEtkile, NewHeaderDrawsItsNumberAndRateRowsJoinIt) {
  Dataset& h = DataModule1->TableStok_Islem;
  h.open();
  h.append();
  EXPECT_EQ(h.field(QStringLiteral("Islem_Kayit_No")).asFloat(), 1);
  EXPECT_EQ(h.field(QStringLiteral("Taksit_Say")).asInteger(), 1);
  h.cancel();  // the number stays drawn
  h.append();
  EXPECT_EQ(h.field(QStringLiteral("Islem_Kayit_No")).asFloat(), 2);
  h.post();
  Dataset& kur = DataModule1->TableStok_Islem_Kur;
  kur.open();
  kur.append();
  EXPECT_EQ(kur.field(QStringLiteral("Islem_No")).asInteger(), h.field(QStringLiteral("Kayit_No")).asInteger());
  kur.cancel();
}

BALMO_ON_BOTH_ENGINES(StokEtkile);

// Two workstations save lines of one item at once on PostgreSQL: each
// save counts the lines the other committed before it, whichever comes
// first, and none is refused.
class StokEtkileTwoWorkstations : public StokEtkile {
 protected:
  void SetUp() override {
    StokEtkile::SetUp();
    if (HasFatalFailure()) return;
    pid = DataModule1->ADOZNT.scalar(QStringLiteral("SELECT pg_backend_pid()"));
  }
  // The other workstation's posting: its line, then the totals, under the
  // item's lock, in one transaction; `held` runs while it holds the lock.
  static void otherPosting(Connection& c, double miktar, const std::function<void()>& held) {
    Transaction t(c);
    lockStockItems(c, {QStringLiteral("K1")});
    c.exec(QStringLiteral("INSERT INTO Satis_Alt (Mal_Kodu, Stok, Islem_Turu, Genel_Islem, Depo, Miktar, "
                          "Miktar_Birim, Satir_Miktar) VALUES ('K1', 'EVET', 'Alış', 'Giriş', 'MERKEZ', :m, "
                          "'Adet', :m)"),
           {{QStringLiteral("m"), miktar}});
    TDataModule1::recomputeStockTotals(c, QStringLiteral("K1"), QStringLiteral("K1"), QStringLiteral("MERKEZ"),
                                       QStringLiteral("MERKEZ"), QStringLiteral("Gelen"));
    held();
    t.commit();
  }
  // Every total of K1 against the sums of its lines.
  void expectTotalsAreTheSumsOfLines(const char* expected) {
    const QString sums =
        QStringLiteral("%1/%2")
            .arg(db->scalar(QStringLiteral("SELECT SUM(Satir_Miktar) FROM Satis_Alt WHERE Satir_Miktar>0")).toDouble())
            .arg(
                -db->scalar(QStringLiteral("SELECT SUM(Satir_Miktar) FROM Satis_Alt WHERE Satir_Miktar<0")).toDouble());
    EXPECT_EQ(QStringLiteral("%1/%2")
                  .arg(stok(QStringLiteral("K1"), QStringLiteral("Gelen_Mal")))
                  .arg(stok(QStringLiteral("K1"), QStringLiteral("Cikan_Mal"))),
              sums);
    EXPECT_EQ(depo(QStringLiteral("K1"), QStringLiteral("MERKEZ")), QString::fromLatin1(expected));
    const QString parts = QString::fromLatin1(expected).section(QLatin1Char('/'), 2, 2);
    EXPECT_EQ(stok(QStringLiteral("K1"), QStringLiteral("Kalan_Mal")), parts.toDouble());
  }
  QVariant pid;  // the module's session
};

TEST_P(StokEtkileTwoWorkstations, ASaveWaitsForTheOtherWorkstationsPostingAndCountsIt) {
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    otherPosting(c, 5, [&] {
      self.step = 1;
      // Held until this workstation's save waits for the item.
      OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    });
  });
  ASSERT_TRUE(other.waitForStep(1));
  // The purchase is saved once the other one commits, and counts its 5.
  line(QStringLiteral("Alış"), QStringLiteral("K1"), 3, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
  EXPECT_EQ(other.join(), "");
  expectTotalsAreTheSumsOfLines("8/0/8");
}

TEST_P(StokEtkileTwoWorkstations, TheOtherWorkstationWaitsForTheSaveAndNoBoxIsOpenWhileItDoes) {
  db->exec(QStringLiteral("UPDATE Sistem SET Sifir_Alti='İzin Verme'"));
  DataModule2->TableSistem.requery();
  dialogs::Script script;
  std::optional<OtherWorkstation> other;
  {
    // A document of two sales: the item stays locked until it commits.
    Transaction document(DataModule1->ADOZNT);
    line(QStringLiteral("Toptan Satış"), QStringLiteral("K1"), 3, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
    line(QStringLiteral("Toptan Satış"), QStringLiteral("K1"), 1, QStringLiteral("Adet"), QStringLiteral("MERKEZ"));
    std::atomic<qint64> otherPid{0};
    other.emplace(companyString, [&otherPid](Connection& c, OtherWorkstation& self) {
      otherPid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
      self.step = 1;
      otherPosting(c, 5, [] {});
    });
    ASSERT_TRUE(other->waitForStep(1));
    ASSERT_TRUE(OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(*db, qint64(otherPid)); }));
    // The stock went below zero: the boxes wait for the commit.
    EXPECT_TRUE(script.shown().isEmpty());
    document.commit();
  }
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Eksi Stok Uyarısı"));
  EXPECT_EQ(other->join(), "");
  expectTotalsAreTheSumsOfLines("5/4/1");
}

// SQLite has one writer at a time: its write transaction serialises them.
INSTANTIATE_TEST_SUITE_P(Engines, StokEtkileTwoWorkstations, ::testing::Values(Engine::PostgreSQL), engineName);

}  // namespace
