// The instalments of an invoice and of its lines through the open invoice,
// on both engines: the plan the header's save builds (amounts, keys, due
// dates, a new count), the last row absorbing a change, the per-line plans
// (a new count, the VAT in a row of its own), the sides by payment kind,
// amounts too small to post, negative instalments refused.
#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>

#include "data/Balmo_Language.h"
#include "fixtures/ModelTables.h"
#include "fixtures/Notices.h"
#include "invoices/InvoiceAccountFixture.h"
#include "invoices/Satis_Islem_Taksit.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

class Satis_Islem_Taksit : public InvoiceAccountTest {
 protected:
  // The user changes the amount of the instalment keyed k and saves it.
  void typeAmount(const QString& k, double miktar) {
    Dataset& t = taksitler();
    ASSERT_TRUE(t.locate(L("Taksit_Cari_Kod"), k));
    t.edit();
    t.field(L("Miktar")).setValue(miktar);
    t.post();
  }
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Taksit);

// 1000 in three: rows of 1000/3 keyed ...T1 to ...T3, each posted on its
// due date; a first row set to 400 leaves the last one the rest.
TEST_P(Satis_Islem_Taksit, ThePlanSplitsTheOpenAmountAndItsLastRowAbsorbsAChange) {
  invoice(Islem_Faturali_Toptan_Satis, 1000, 0, {{L("Aciklama"), L("Mart")}});
  save([](Dataset& b) { b.field(L("Taksit_Say")).setValue(3); });
  auto r = rows();
  ASSERT_EQ(r.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(r[n].key, key("T") + QString::number(n + 1));
    EXPECT_DOUBLE_EQ(r[n].miktar, 1000.0 / 3);
    EXPECT_EQ(r[n].vade, QDate(2026, 4 + n, 1));
    const QString k = fKey(r[n].kayitNo);
    EXPECT_DOUBLE_EQ(cari(k, "Cari_Borc").toDouble(), 1000.0 / 3);
    EXPECT_EQ(cari(k, "Taksit").toString(), L("*"));
    EXPECT_EQ(cari(k, "Vade_Tar").toDate(), r[n].vade);
    EXPECT_EQ(cari(k, "Alt_Table").toLongLong(), r[n].kayitNo);
    EXPECT_EQ(cari(k, "Odeme_Ces").toString(), L("Açık Hesap"));
    // A plan of several rows does not carry the header's description.
    EXPECT_NE(cari(k, "Aciklama").toString(), L("Mart"));
  }

  typeAmount(key("T1"), 400);
  expectSound();
  r = rows();
  EXPECT_DOUBLE_EQ(r[0].miktar, 400);
  EXPECT_DOUBLE_EQ(r[1].miktar, 1000.0 / 3);
  EXPECT_NEAR(r[2].miktar, 1000 - 400 - 1000.0 / 3, 1e-9);
  EXPECT_NEAR(cari(fKey(r[2].kayitNo), "Cari_Borc").toDouble(), 266.6666666667, 1e-9);
  EXPECT_NEAR(balance(), 1000, 1e-9);

  // The next save of the header splits the amount evenly again.
  save();
  for (const auto& t : rows()) EXPECT_DOUBLE_EQ(t.miktar, 1000.0 / 3);

  // The only instalment carries the header's description.
  save([](Dataset& b) { b.field(L("Taksit_Say")).setValue(1); });
  r = rows();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(cari(fKey(r[0].kayitNo), "Aciklama").toString(), L("Mart"));
}

// Due dates run monthly from the first, on the month's last day when it is
// shorter; no first date gives rows without one.
TEST_P(Satis_Islem_Taksit, DueDatesRunMonthlyFromTheFirst) {
  const struct {
    QDate ilk;
    QDate vadeler[3];
  } durumlar[] = {
      {QDate(2026, 1, 31), {QDate(2026, 1, 31), QDate(2026, 2, 28), QDate(2026, 3, 31)}},
      {QDate(2028, 1, 31), {QDate(2028, 1, 31), QDate(2028, 2, 29), QDate(2028, 3, 31)}},
      {QDate(), {QDate(), QDate(), QDate()}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ilk.toString(Qt::ISODate).toStdString());
    invoice(Islem_Faturali_Toptan_Satis, 100, 0, {{L("Taksit_Say"), 3}});
    save([&](Dataset& b) { b.field(L("Kalan_Vade_Tar")).setValue(d.ilk.isValid() ? QVariant(d.ilk) : QVariant()); });
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    for (int n = 0; n < 3; ++n) {
      EXPECT_EQ(r[n].vade, d.vadeler[n]);
      // Without a due date the movement falls due on the invoice's date.
      EXPECT_EQ(cari(fKey(r[n].kayitNo), "Vade_Tar").toDate(),
                d.vadeler[n].isValid() ? d.vadeler[n] : QDate(2026, 3, 20));
    }
  }
}

// A new count rebuilds the plan: the old rows go with their movements.
TEST_P(Satis_Islem_Taksit, ANewCountRebuildsThePlan) {
  // No count is one instalment: the open amount always reaches the account.
  invoice(Islem_Faturali_Toptan_Satis, 1000, 0, {{L("Taksit_Say"), QVariant()}});
  save();
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_DOUBLE_EQ(rows()[0].miktar, 1000);
  save([](Dataset& b) { b.field(L("Taksit_Say")).setValue(3); });
  const auto once = rows();
  save([](Dataset& b) { b.field(L("Taksit_Say")).setValue(4); });
  const auto r = rows();
  ASSERT_EQ(r.size(), 4u);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(r[n].key, key("T") + QString::number(n + 1));
    EXPECT_DOUBLE_EQ(r[n].miktar, 250);
    for (const auto& eski : once) EXPECT_NE(r[n].kayitNo, eski.kayitNo);
  }
  for (const auto& eski : once) EXPECT_EQ(cariRows(fKey(eski.kayitNo)), 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Taksit = '*'")).toInt(), 4);
  // The same count keeps the rows.
  save();
  for (int n = 0; n < 4; ++n) EXPECT_EQ(rows()[n].kayitNo, r[n].kayitNo);
}

// Per-line instalments split each line's open amount: 300 in three, then in
// two; with the VAT in a row of its own the line is split without its VAT.
TEST_P(Satis_Islem_Taksit, PerLinePlansFollowTheLinesCount) {
  const struct {
    const char* kdvAyri;
    double kdv, taksit3, taksit2, bakiye;
  } durumlar[] = {
      {"B", 0, 100, 150, 300},
      {"True", 18, 100, 150, 354},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.kdvAyri);
    invoice(Islem_Faturali_Toptan_Satis, 300, d.kdv, {{L("Kdv_Ayri"), L(d.kdvAyri)}});
    db->exec(L("UPDATE Satis_Alt SET Taksit_Say = 3 WHERE Kayit_No = :k"), {{L("k"), line}});
    save([](Dataset& b) {
      b.field(L("Satir_Taksit")).setValue(L("True"));
      b.field(L("Pesinat")).setValue(50.0);
    });
    auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r[i].key, QString::number(line) + L("F") + QString::number(i));
      EXPECT_DOUBLE_EQ(r[i].miktar, d.taksit3);
      EXPECT_EQ(r[i].vade, QDate(2026, 4 + i, 1));
      EXPECT_DOUBLE_EQ(cari(fKey(r[i].kayitNo), "Cari_Borc").toDouble(), d.taksit3);
    }
    // The down payment only credits the account: the lines carry the total.
    EXPECT_DOUBLE_EQ(cari(key("KB"), "Cari_Borc").toDouble(), 0);
    EXPECT_NEAR(balance(), d.bakiye - 50, 1e-9);

    db->exec(L("UPDATE Satis_Alt SET Taksit_Say = 2 WHERE Kayit_No = :k"), {{L("k"), line}});
    save();
    const auto once = r;
    r = rows();
    ASSERT_EQ(r.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(r[i].kayitNo, once[i].kayitNo);
      EXPECT_DOUBLE_EQ(r[i].miktar, d.taksit2);
      EXPECT_DOUBLE_EQ(cari(fKey(r[i].kayitNo), "Cari_Borc").toDouble(), d.taksit2);
    }
    EXPECT_EQ(cariRows(fKey(once[2].kayitNo)), 0);

    // A second line gets its plan; when it is gone, its plan goes too.
    const qint64 ikinci = addLine(Islem_Faturali_Toptan_Satis, 60, 0, {{L("Taksit_Say"), 2}});
    save();
    ASSERT_EQ(rows().size(), 4u);
    db->exec(L("DELETE FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), ikinci}});
    save();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(
        db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Taksit = '*' AND Ana_Table = :h"), {{L("h"), header}}).toInt(),
        2);

    // Back to the invoice's plan: the lines' rows give way to it.
    save([](Dataset& b) { b.field(L("Satir_Taksit")).setValue(L("False")); });
    r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].key, key("T1"));
    for (const auto& eski : once) EXPECT_EQ(cariRows(fKey(eski.kayitNo)), 0);
  }
}

// A line saved by the user makes its own plan again, a line that moves no
// stock included: a new count or a new price.
TEST_P(Satis_Islem_Taksit, ALinesSaveMakesItsPlan) {
  invoice(Islem_Faturali_Toptan_Satis, 300, 0);
  db->exec(L("UPDATE Satis_Alt SET Taksit_Say = 3, Stok = 'HAYIR' WHERE Kayit_No = :k"), {{L("k"), line}});
  save([](Dataset& b) { b.field(L("Satir_Taksit")).setValue(L("True")); });
  ASSERT_EQ(rows().size(), 3u);
  Dataset& s = belge->TableSatis_Alt_Irs;
  s.requery();
  ASSERT_TRUE(s.locate(L("Kayit_No"), line));
  ASSERT_EQ(textOf(s, L("Stok")), L("HAYIR"));
  s.edit();
  s.field(L("Taksit_Say")).setValue(2);
  s.post();
  auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  for (const auto& t : r) {
    EXPECT_DOUBLE_EQ(t.miktar, 150);
    EXPECT_DOUBLE_EQ(cari(fKey(t.kayitNo), "Cari_Borc").toDouble(), 150);
  }
  expectSound();

  s.edit();
  s.field(L("Fiyat")).setValue(numberOf(s, L("Fiyat")) * 2);
  s.post();
  r = rows();
  ASSERT_EQ(r.size(), 2u);
  for (const auto& t : r) EXPECT_DOUBLE_EQ(t.miktar, 300);
  expectSound();
}

// The sides of an instalment follow its payment kind and the invoice's side.
TEST_P(Satis_Islem_Taksit, SidesByPaymentKind) {
  const struct {
    const QString& kind;
    const char* odeme;
    std::vector<const char*> dolu, bos;
    const char* kurSutunu;
  } durumlar[] = {
      {Islem_Faturali_Toptan_Satis, "Nakit", {"Cari_Borc", "Cari_Borc_TL"}, {"Cari_Alacak", "Cek_Borc"}, "Kur"},
      {Islem_Faturali_Toptan_Satis, "Çek", {"Cari_Alacak", "Cek_Borc", "Cek_Borc_TL"}, {"Cari_Borc"}, "Cek_Kur"},
      {Islem_Faturali_Toptan_Satis, "Senet", {"Cari_Alacak", "Senet_Borc"}, {"Cari_Borc", "Cek_Borc"}, "Senet_Kur"},
      {Islem_Faturali_Alis, "Senet", {"Cari_Borc", "Senet_Alacak"}, {"Cari_Alacak", "Senet_Borc"}, "Senet_Kur"},
      {Islem_Faturali_Alis, "Çek", {"Cari_Borc", "Cek_Alacak"}, {"Cari_Alacak"}, "Cek_Kur"},
      {Islem_Faturali_Alis, "Açık Hesap", {"Cari_Alacak"}, {"Cari_Borc"}, "Kur"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.kind.toStdString() + " " + d.odeme);
    invoice(d.kind, 250, 0, {{L("Kalan_Ode_Cesit"), L(d.odeme)}});
    save();
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    const QString k = fKey(r[0].kayitNo);
    EXPECT_EQ(cari(k, "Odeme_Ces").toString(), L(d.odeme));
    for (const char* c : d.dolu) EXPECT_DOUBLE_EQ(cari(k, c).toDouble(), 250) << c;
    for (const char* c : d.bos) EXPECT_DOUBLE_EQ(cari(k, c).toDouble(), 0) << c;
    EXPECT_EQ(cari(k, d.kurSutunu).toString(), L("TL"));
  }
}

// An amount within ±0.09 is no instalment of the invoice: its movement
// goes. A line's instalment is posted down to the last cent.
TEST_P(Satis_Islem_Taksit, AmountsTooSmallToPost) {
  invoice(Islem_Faturali_Toptan_Satis, 1000, 0, {{L("Taksit_Say"), 2}});
  save();
  typeAmount(key("T1"), 0.05);
  expectSound();
  auto r = rows();
  EXPECT_EQ(cariRows(fKey(r[0].kayitNo)), 0);
  EXPECT_DOUBLE_EQ(r[1].miktar, 999.95);
  EXPECT_DOUBLE_EQ(cari(fKey(r[1].kayitNo), "Cari_Borc").toDouble(), 999.95);

  invoice(Islem_Faturali_Toptan_Satis, 0.15, 0, {{L("Satir_Taksit"), L("True")}});
  db->exec(L("UPDATE Satis_Alt SET Taksit_Say = 3 WHERE Kayit_No = :k"), {{L("k"), line}});
  save();
  r = rows();
  ASSERT_EQ(r.size(), 3u);
  for (const auto& t : r) EXPECT_NEAR(cari(fKey(t.kayitNo), "Cari_Borc").toDouble(), 0.05, 1e-12);
}

// A negative instalment cannot be posted: the change that would make one is
// refused and the plan stays as it was.
TEST_P(Satis_Islem_Taksit, ANegativeInstalmentIsRefused) {
  invoice(Islem_Faturali_Toptan_Satis, 1000, 0, {{L("Taksit_Say"), 2}});
  save();
  const auto once = rows();
  const struct {
    const char* ad;
    const char* k;
    double miktar;
  } durumlar[] = {{"the last row would take -500", "T1", 1500}, {"typed below zero", "T2", -5}};
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    NoticeRecorder notices;
    EXPECT_THROW(typeAmount(key(d.k), d.miktar), Abort);
    EXPECT_TRUE(notices.notices.contains(L("Negatif Değer: Negatif Değerde İşlem Yapıyorsunuz...!")))
        << notices.notices.join(';').toStdString();
    taksitler().cancel();
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    for (int n = 0; n < 2; ++n) {
      EXPECT_DOUBLE_EQ(r[n].miktar, 500);
      EXPECT_DOUBLE_EQ(cari(fKey(r[n].kayitNo), "Cari_Borc").toDouble(), 500);
    }
    expectSound();
  }
  EXPECT_EQ(rows()[0].kayitNo, once[0].kayitNo);

  // A down payment above the total, where the company allows one, would
  // leave a negative open amount to split: the whole save is refused, the
  // rows it had rewritten come back.
  settings(L("Fatura_Pesinat_Yuksek = 'True'"));
  save([](Dataset& b) { b.field(L("Pesinat")).setValue(100.0); });
  ASSERT_DOUBLE_EQ(cari(key("KB"), "Kasa_Borc").toDouble(), 100);
  NoticeRecorder notices;
  h().edit();
  h().field(L("Pesinat")).setValue(1200.0);
  EXPECT_THROW(h().post(), Abort);
  EXPECT_EQ(notices.notices, QStringList{L("Negatif Değer: Negatif Değerde İşlem Yapıyorsunuz...!")});
  EXPECT_DOUBLE_EQ(cari(key("KB"), "Kasa_Borc").toDouble(), 100);
  for (const auto& t : rows()) EXPECT_DOUBLE_EQ(t.miktar, 450);
  h().cancel();
  expectSound();
}

}  // namespace

namespace {

// The plan's rows as the user edits them in the instalment window: a new
// row is refused where the plan is not the user's to change; a deleted one
// is put back so that the plan adds up again.
TEST_P(Satis_Islem_Taksit, TheUsersChangesToThePlan) {
  const struct {
    const char* ad;
    SqlParams baslik;
    bool odemeSatiri;
    const char* bildirim;  // empty: refused silently
  } durumlar[] = {
      {"per-line instalments", {{L("Satir_Taksit"), L("True")}}, false, ""},
      {"a payment row", {}, true, "Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"},
      {"cancelled",
       {{L("Kalan_Banka"), L("True")}},
       false,
       "İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    invoice(Islem_Faturali_Toptan_Satis, 1000, 0, d.baslik);
    if (d.odemeSatiri) insert("Kapali_Fatura", {{L("Islem_No"), header}});
    taksitler().open();
    NoticeRecorder notices;
    EXPECT_THROW(taksitler().append(), Abort);
    EXPECT_FALSE(taksitler().editing());
    EXPECT_EQ(notices.notices.join(';'), L(d.bildirim));
  }

  invoice(Islem_Faturali_Toptan_Satis, 1000, 0, {{L("Taksit_Say"), 3}, {L("Kalan_Ode_Cesit"), L("Senet")}});
  save();
  const auto once = rows();
  // A deleted instalment takes its movement along; the plan is made whole.
  ASSERT_TRUE(taksitler().locate(L("Taksit_Cari_Kod"), key("T2")));
  taksitler().deleteRecord();
  expectSound();
  auto r = rows();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].key, key("T2"));
  EXPECT_NE(r[1].kayitNo, once[1].kayitNo);
  EXPECT_EQ(cariRows(fKey(once[1].kayitNo)), 0);
  EXPECT_DOUBLE_EQ(cari(fKey(r[1].kayitNo), "Senet_Borc").toDouble(), 1000.0 / 3);

  // A row added by hand takes the header's payment kind and currency; the
  // plan, which it does not belong to, is built anew without it.
  taksitler().append();
  EXPECT_EQ(taksitler().field(L("Islem_No")).asInteger(), header);
  taksitler().field(L("Miktar")).setValue(50.0);
  taksitler().post();
  expectSound();
  r = rows();
  ASSERT_EQ(r.size(), 3u);
  for (const auto& t : r) EXPECT_DOUBLE_EQ(t.miktar, 1000.0 / 3);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Taksitler WHERE Odeme_Sekli = 'Senet' AND Kur = 'TL'")).toInt(), 3);

  // While the invoice itself deletes its plan, a deleted row is not put back.
  {
    Ticari_Belge::Islem silme(*belge, Belge_Islemi::Iptal);
    ASSERT_TRUE(taksitler().locate(L("Taksit_Cari_Kod"), key("T3")));
    taksitler().deleteRecord();
  }
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_EQ(cariRows(fKey(r[2].kayitNo)), 0);
}

// A sale its order posted to the account already keeps its plan without
// movements of its own, while its down payment is posted.
TEST_P(Satis_Islem_Taksit, ASalePostedByItsOrderPostsNoInstalments) {
  db->exec(L("UPDATE Ana_Sistem2 SET Siparile_Carilestir = 'True'"));
  invoice(Islem_Faturali_Toptan_Satis, 1000, 0, {{L("Siparis_K"), L("S")}, {L("Taksit_Say"), 2}});
  save([](Dataset& b) { b.field(L("Pesinat")).setValue(100.0); });
  const auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  for (const auto& t : r) EXPECT_EQ(cariRows(fKey(t.kayitNo)), 0);
  EXPECT_EQ(cariRows(key("KB")), 1);
}

// The first save of a new invoice builds its plan on the key the database
// gave the header.
TEST_P(Satis_Islem_Taksit, TheFirstSaveBuildsThePlanOfTheNewHeader) {
  belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
  fatura = std::make_unique<Fatura_Belgesi>(*belge);
  belge->Turu_Ac(Islem_Faturali_Toptan_Satis);
  h().append();
  h().field(L("Musteri_No")).setValue(L("M1"));
  h().field(L("Ad")).setValue(L("Ali"));
  h().field(L("Cari_Kod")).setValue(L("C1"));
  h().field(L("Faturalandi")).setValue(L("Fatura"));
  h().field(L("Taksit_Say")).setValue(2);
  h().post();
  header = belge->kayitNo();
  ASSERT_GT(header, 0);
  const auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].key, key("T1"));
  EXPECT_EQ(r[1].key, key("T2"));
  expectSound();
}

}  // namespace

namespace {

// "Taksit Kartı Çıkart": the account's card shows the invoice's instalments
// by due month, and is previewed.
TEST_P(Satis_Islem_Taksit, TheInstalmentCardOfTheInvoicesAccount) {
  fixtures::createTables(DataModule1->ADOZNTRapor, {"Borc_Alacak"});
  db->exec(L("UPDATE Musteri SET Cari_Kod = 'C1'"));
  invoice(Islem_Faturali_Toptan_Satis, 1000, 0, {{L("Taksit_Say"), 2}});
  save();
  QStringList kart;
  dialogs::Script script;
  script.onDialog([&kart](QDialog&) {
    Dataset& b = DataModule1->ADOQueryBorcAlacak;
    for (b.first(); !b.eof(); b.next())
      kart << QStringLiteral("%1 %2 %3/%4")
                  .arg(b.field(L("Tur")).asString())
                  .arg(b.field(L("Miktar")).asFloat())
                  .arg(b.field(L("Ay")).asInteger())
                  .arg(b.field(L("Yil")).asInteger());
    return int(QDialog::Rejected);
  });
  Taksit_Karti_Cikart(*belge);
  EXPECT_EQ(script.shown().size(), 1);
  EXPECT_EQ(kart, (QStringList{L("Borç 500 4/2026"), L("Borç 500 5/2026")}));
}

}  // namespace

namespace {

// The last row of the plan deleted by the user: the plan is built again.
TEST_P(Satis_Islem_Taksit, TheOnlyRowDeletedComesBack) {
  invoice(Islem_Faturali_Toptan_Satis, 1000, 0);
  save();
  ASSERT_TRUE(taksitler().locate(L("Taksit_Cari_Kod"), key("T1")));
  taksitler().deleteRecord();
  expectSound();
  const auto r = rows();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_DOUBLE_EQ(cari(fKey(r[0].kayitNo), "Cari_Borc").toDouble(), 1000);
}

}  // namespace
