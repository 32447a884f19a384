// The repair form without its window: the amounts of services, hours and
// travel, the totals of the lists, the service number, the rate rows, the
// money movement, completion, the cascade delete and the one transaction of
// a save, on both engines.
#include <gtest/gtest.h>

#include <QDateTime>
#include <atomic>

#include "data/Cari_Hareket.h"
#include "data/Counters.h"
#include "data/Fields.h"
#include "fixtures/Invariants.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/Outcome.h"
#include "fixtures/StokFixture.h"
#include "service/Ariza_Formu.h"

namespace {

// Midnight of 30 December 1899 is the zero of Delphi-style date values, so a date field holding it
// stands for "no date"; the completion test writes it and expects NULL to be stored.
const QDateTime kArzZero(QDate(1899, 12, 30), QTime(0, 0));

// Drives Ariza_Formu with no window. The helpers type into the form's own datasets, so its saving
// rules run on every append, edit and post, and the tests then read the stored rows back by SQL
// through db. Most helpers act on the form the header dataset stands on, so a test that has moved
// to another form must call Kayit_Ac first.
class ArizaFormu : public StockTest {
 protected:
  // Set in the constructor so that it already holds when SetUp runs; the table creation there is
  // for a company that is not whole.
  ArizaFormu() { wholeCompany = true; }
  void SetUp() override {
    StockTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // set-up would go on with a half-made company.
    if (HasFatalFailure()) return;
    if (!wholeCompany) fixtures::createTables(*db, {"Ariza_Form", "Ariza_Alt", "Ariza_Kur", "Ariza_Emanet", "Teknik_Servis",
                                 "Teknik_Personel_Mesai", "Ariza_Kll_Dgst", "Ariza_Masraf", "Servis_Arac_Kll",
                                 "Ariza_Alt_Pers", "Servis_Bedelleri", "Cari", "GCari", "Portfoy", "Kullanici",
                                 "Tatil_Gunleri"});
    // The counter starts from 0, so the first form saved takes number 1, the value the number
    // checks count on.
    db->exec(L("UPDATE Baslangic SET Ariza_Form_No=0"));
    // Charges go straight to the customer's movement by default; the movement test switches this
    // setting itself.
    db->exec(L("UPDATE Sistem SET Tkn_Srv_Snr_Ftr='False'"));
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    // The row was changed by plain SQL, and an open dataset keeps the values it has read until it
    // is queried again.
    DataModule2->TableSistem.requery();
    form = std::make_unique<Ariza_Formu>(DataModule1->ADOZNT);
    form->Turu_Ac();
  }
  void TearDown() override {
    // The form was built on the data module's connection, so it is destroyed before the base class
    // takes its own parts down.
    form.reset();
    StockTest::TearDown();
  }

  Dataset& h() { return form->TableAriza_Form; }
  void set(Dataset& d, const char* name, const QVariant& v) { d.field(L(name)).setValue(v); }
  // Posts the row and gives the outcome as text: "ok", or how the save was refused. After a
  // refusal the edit is cancelled, so the next append starts from a browsing dataset; the refused
  // values are gone by the time this returns.
  QString save(Dataset& d) {
    const QString r = fixtures::outcome([&] { d.post(); });
    if (r != L("ok") && d.editing()) d.cancel();
    return r;
  }
  // A new form for the customer, saved.
  qint64 newForm(const char* musteri = "M001", double pesinat = 0) {
    // Leaves the new form current, so lines and services added next belong to it. An advance of 0
    // is not written at all, which keeps the field as the form's defaults leave it. A failed save
    // is reported but does not stop the test, so callers that depend on the key check it.
    h().append();
    set(h(), "Musteri_no", L(musteri));
    set(h(), "Car_Kod", L(musteri));
    if (pesinat) set(h(), "Pesinat_Ucr", pesinat);
    EXPECT_EQ(save(h()), L("ok"));
    return form->kayitNo();
  }
  // Edits the form that is current. Called with an empty change it serves to run the save's rules
  // again, for instance after a setting or an invoice has changed.
  void editHeader(const std::function<void(Dataset&)>& change) {
    h().edit();
    change(h());
    EXPECT_EQ(save(h()), L("ok"));
  }
  // The price includes 18 percent VAT, so a fee of 118 stands for 100 net and 18 of tax. The code
  // given here comes back as Hizmet_Kodu in the service row a form's save makes from the fee.
  void fee(const char* kod, double ucret) {
    db->exec(L("INSERT INTO Servis_Bedelleri (Servis_Adi, Servis_Aciklama, Servis_Ucreti, Doviz, Kdv_Oran, Kdv_Durum) "
               "VALUES (:k, :a, :u, 'TL', 18, 'Dahil')"),
             {{L("k"), L(kod)}, {L("a"), QString(L(kod) + L(" hizmeti"))}, {L("u"), ucret}});
  }
  // A service row typed in the list.
  QString service(const char* ad, double ucret, const char* durum, const char* hesapla, const char* kdvDurum = "Dahil") {
    // durum tells whether the service is done and hesapla whether it is billed at its own price;
    // with hesapla "False" it is an hourly one, counted by its time. The outcome is returned
    // unchecked, so that a test can expect a refusal.
    Dataset& s = form->TableTeknik_Servis;
    s.append();
    set(s, "Servis_Adi", L(ad));
    set(s, "Ucret", ucret);
    set(s, "Kdv_O", 18.0);
    set(s, "Kdv_Durum", L(kdvDurum));
    set(s, "Durum", L(durum));
    set(s, "Hesapla", L(hesapla));
    return save(s);
  }
  QString line(const char* malKodu, double ucret) {
    Dataset& a = form->TableAriza_Alt;
    a.append();
    set(a, "Mal_Kodu", L(malKodu));
    set(a, "Ucret", ucret);
    return save(a);
  }
  // Reads the stored row and not the dataset, so values still being typed are not seen. A column
  // name cannot be a bound parameter, hence it is put into the text while the key is bound.
  QVariant header(qint64 key, const char* column) {
    return db->scalar(L("SELECT %1 FROM Ariza_Form WHERE Kayit_no=:n").arg(L(column)), {{L("n"), key}});
  }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  // A form's movement is found by its stamp, its record number and "ARI" joined: stamp 46000,5 and
  // record 7 give "46000,57ARI". The stamp is read from the stored form, so this works only while
  // the form exists.
  int movements(qint64 key) {
    return count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A=:k"),
                 {{L("k"), QString(header(key, "Cari_Kod").toString() + QString::number(key) + L("ARI"))}});
  }
  QVariant movement(qint64 key, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cari WHERE Cari_Kodu_A=:k").arg(L(column)),
                      {{L("k"), QString(header(key, "Cari_Kod").toString() + QString::number(key) + L("ARI"))}});
  }
  // Plain SQL does not reach the settings dataset that is already open; the requery makes the new
  // value count from the next save on.
  void setting(const char* sql) {
    db->exec(L(sql));
    DataModule2->TableSistem.requery();
  }
  void expectInvariants() { EXPECT_EQ(fixtures::companyInvariants(*db), QStringList()); }

  std::unique_ptr<Ariza_Formu> form;
};
BALMO_ON_BOTH_ENGINES(ArizaFormu);

}  // namespace

// The amounts the text gives as examples.
TEST(ArizaFormuTutarlari, ServiceAndHourlyAmounts) {
  // With VAT included, 118 splits into 118 * 100 / 118 = 100 and 18 of tax. With VAT excluded, 118
  // is the net price, the tax is 118 * 0.18 = 21.24 and the total 139.24.
  const struct {
    double ucret, kdv;
    const char* durum;
    double birim, kdvMiktar, toplam;
  } services[] = {{118, 18, "Dahil", 100, 18, 118}, {118, 18, "Dahil Değil", 118, 21.24, 139.24}};
  for (const auto& c : services) {
    const Hizmet_Tutari t = hizmetTutari(c.ucret, c.kdv, L(c.durum));
    EXPECT_DOUBLE_EQ(t.Birim_Miktar, c.birim) << c.durum;
    EXPECT_DOUBLE_EQ(t.Kdv_Miktar, c.kdvMiktar) << c.durum;
    EXPECT_DOUBLE_EQ(t.Toplam_Miktar, c.toplam) << c.durum;
  }
  // Two and a half hours at 100 make 250; only a price without VAT is raised by the 18 percent, to
  // 295.
  EXPECT_DOUBLE_EQ(saatlikUcret(2.5, 100, L("Dahil Değil"), 18), 295);
  EXPECT_DOUBLE_EQ(saatlikUcret(2.5, 100, L("Dahil"), 18), 250);
}

TEST_P(ArizaFormu, ANewFormTakesDefaultsRatesAServiceRowPerFeeAndOneNumber) {
  fee("MONTAJ", 50);
  fee("BAKIM", 80);
  db->exec(L("INSERT INTO Musteri (Musteri_No, Vade_Opsiyon) VALUES ('M001', 30)"));
  form->Turu_Ac();
  const qint64 key = newForm();
  ASSERT_GT(key, 0);
  // The payment term is not typed: it comes from the card of the customer named in the form.
  EXPECT_EQ(numberOf(h(), L("Vade_Opsiyon")), 30);
  EXPECT_EQ(header(key, "Islem_Turu").toString(), L("Gelen Ariza"));
  EXPECT_EQ(header(key, "Tamamlandi").toString(), L("False"));
  EXPECT_EQ(header(key, "Servis_Ucr_Doviz").toString(), L("TL"));
  EXPECT_EQ(header(key, "Kasa_Kodu").toString(), L("MERKEZ"));
  EXPECT_FALSE(header(key, "Cari_Kod").toString().isEmpty());
  EXPECT_EQ(header(key, "Ariza_Form_No").toDouble(), 1);
  // One rate row per currency, at today's rate.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Kur WHERE Islem_no=:n"), {{L("n"), key}}), 2);
  EXPECT_EQ(db->scalar(L("SELECT Kur FROM Ariza_Kur WHERE Islem_no=:n AND Kisaltma='USD'"), {{L("n"), key}}).toDouble(), 30);
  // The fees' services, not chosen; a second save adds none.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Teknik_Servis WHERE Islem_no=:n AND Durum='False'"), {{L("n"), key}}), 2);
  EXPECT_EQ(form->TableTeknik_Servis.recordCount(), 2);
  // The fee of 80 includes VAT, so its net price is about 67.80. The expected value passes through
  // settleAmount so that both sides are rounded in the same way.
  EXPECT_EQ(db->scalar(L("SELECT Birim_Miktar FROM Teknik_Servis WHERE Islem_no=:n AND Hizmet_Kodu='BAKIM'"),
                       {{L("n"), key}})
                .toDouble(),
            settleAmount(80 * 100.0 / 118));
  // These saves change no field; they show that saving again neither repeats the service rows nor
  // draws another number.
  editHeader([](Dataset&) {});
  editHeader([](Dataset&) {});
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Teknik_Servis WHERE Islem_no=:n"), {{L("n"), key}}), 2);
  // Saved three times: one number.
  EXPECT_EQ(header(key, "Ariza_Form_No").toDouble(), 1);
  EXPECT_EQ(readCounter(L("Ariza_Form_No")), 1);
  // A typed number is kept and the counter left alone.
  h().append();
  set(h(), "Musteri_no", L("M002"));
  set(h(), "Ariza_Form_No", 500.0);
  ASSERT_EQ(save(h()), L("ok"));
  EXPECT_EQ(header(form->kayitNo(), "Ariza_Form_No").toDouble(), 500);
  EXPECT_EQ(readCounter(L("Ariza_Form_No")), 1);
  expectInvariants();
}

TEST_P(ArizaFormu, ListsRollTheirAmountsUpAndRefuseBadRows) {
  const qint64 key = newForm();
  // Service rows: the text's 118 with and without VAT; a nameless one is refused.
  ASSERT_EQ(service("TAMIR", 118, "True", "True"), L("ok"));
  EXPECT_EQ(numberOf(form->TableTeknik_Servis, L("Birim_Miktar")), 100);
  EXPECT_EQ(numberOf(form->TableTeknik_Servis, L("Kdv_Miktar")), 18);
  // A VAT state other than the two is taken for "Dahil Değil".
  ASSERT_EQ(service("KONTROL", 118, "False", "True", "Hariç"), L("ok"));
  EXPECT_EQ(textOf(form->TableTeknik_Servis, L("Kdv_Durum")), L("Dahil Değil"));
  EXPECT_EQ(numberOf(form->TableTeknik_Servis, L("Toplam_Miktar")), 139.24);
  EXPECT_EQ(service("", 10, "True", "True"), L("Bilgi Eksikliği"));
  // Only the done services billed at their price count.
  EXPECT_EQ(header(key, "Teknik_Servis_Bedeli").toDouble(), 118);
  // TAMIR alone makes up the totals: 100 net and 18 of VAT. KONTROL is billed at its price but not
  // done, so its 139.24 stays out.
  EXPECT_EQ(header(key, "Servis_Kdv").toDouble(), 18);
  EXPECT_EQ(header(key, "Servis_Tutar").toDouble(), 100);

  // Technician periods of 1 h 40 min and 50 min on an hourly service.
  ASSERT_EQ(service("SAATLIK", 0, "True", "False"), L("ok"));
  // The technicians' periods belong to the service the list stands on, so the hourly one must be
  // current before they are added.
  ASSERT_TRUE(form->TableTeknik_Servis.locate(L("Servis_Adi"), L("SAATLIK")));
  Dataset& m = form->TableTeknik_Personel_Mesai;
  const QDateTime t0(QDate(2024, 3, 5), QTime(9, 0));
  const struct {
    QDateTime bas, bit;
    const char* outcome;
  } periods[] = {{t0, t0.addSecs(100 * 60), "ok"}, {t0, t0.addSecs(50 * 60), "ok"}, {t0.addSecs(60), t0, "abort"}};
  // The first two periods start at the same moment and both count. The third ends a minute before
  // it starts and is refused, so it adds nothing to the sums below.
  for (const auto& p : periods) {
    m.append();
    set(m, "Bas_Zamani", p.bas);
    set(m, "Bit_Zamani", p.bit);
    EXPECT_EQ(save(m), L(p.outcome));
  }
  // 100 and 50 minutes make 150, kept as 2 hours and 30 minutes; the minutes of the two periods
  // are added before they are split, not period by period.
  EXPECT_EQ(numberOf(form->TableTeknik_Servis, L("Hiz_Saat")), 2);
  EXPECT_EQ(numberOf(form->TableTeknik_Servis, L("Hiz_dk")), 30);
  // An hourly service's time is billable time.
  EXPECT_EQ(header(key, "Srv_Fat_Suresi").toDouble(), 2.5);
  EXPECT_EQ(header(key, "Srv_Suresi").toDouble(), 2.5);

  // Parts: what is left of the request goes back.
  Dataset& p = form->TableAriza_Kll_Dgst;
  for (const auto& c : {std::pair{5.0, 3.0}, std::pair{5.0, 6.0}}) {
    p.append();
    EXPECT_EQ(textOf(p, L("Islem_Tipi")), L("Değiştir"));
    set(p, "Talep", c.first);
    set(p, "Miktar", c.second);
    ASSERT_EQ(save(p), L("ok"));
    // Of 5 requested and 3 used, 2 go back; with 6 used the return is 0 and never negative.
    EXPECT_EQ(numberOf(p, L("Iade")), c.first >= c.second ? c.first - c.second : 0);
  }
  // Trips: their kilometres into the header; a trip ending below its start is refused.
  Dataset& v = form->TableServis_Arac_Kll;
  const struct {
    double bas, bit;
    const char* outcome;
  } trips[] = {{100, 150, "ok"}, {200, 230, "ok"}, {150, 100, "abort"}};
  for (const auto& t : trips) {
    v.append();
    set(v, "Plakasi", L("34 AB 12"));
    set(v, "Baslangic_Km", t.bas);
    set(v, "Bitis_Km", t.bit);
    EXPECT_EQ(save(v), L(t.outcome));
  }
  // Yol_Suresi takes the sum of the kilometres driven: 50 + 30 = 80, without the refused trip.
  EXPECT_EQ(header(key, "Yol_Suresi").toDouble(), 80);
  // The warranty's end, the day clipped to the month's end, only while it is followed.
  Dataset& a = form->TableAriza_Alt;
  a.append();
  set(a, "Islem_Tarihi", QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
  set(a, "Garanti_Suresi", 1.0);
  set(a, "Garanti_TAkibi", L("True"));
  ASSERT_EQ(save(a), L("ok"));
  // One month after 31 January 2024 would be 31 February, so the date falls on the 29th, the last
  // day of that month in a leap year.
  EXPECT_EQ(a.field(L("Garan_Bitim_Tar")).asDateTime().date(), QDate(2024, 2, 29));
  a.edit();
  set(a, "Garanti_TAkibi", L("False"));
  ASSERT_EQ(save(a), L("ok"));
  EXPECT_TRUE(a.field(L("Garan_Bitim_Tar")).isNull());
  // Items left and expenses need their text.
  form->TableAriza_Emanet.append();
  EXPECT_EQ(save(form->TableAriza_Emanet), L("Bilgi Eksikliği"));
  form->TableAriza_Masraf.append();
  EXPECT_EQ(save(form->TableAriza_Masraf), L("Bilgi Eksikliği"));
  expectInvariants();
}

TEST_P(ArizaFormu, TheMovementFollowsChargesSettingsAndTheInvoice) {
  // No charge, no advance: no movement.
  const qint64 bos = newForm("M009");
  EXPECT_EQ(movements(bos), 0);

  // The text's movement: lines 200, a service billed at 118, 2.5 hours at
  // 100 plus VAT, an advance of 50.
  const qint64 key = newForm("M001", 50);
  EXPECT_EQ(movements(key), 1);  // the advance alone moves
  ASSERT_EQ(line("URUN", 200), L("ok"));
  ASSERT_EQ(service("TAMIR", 118, "True", "True"), L("ok"));
  // This service has neither a price nor the done mark; only its time matters, and it is typed
  // straight into the hours and minutes below instead of coming from technicians' periods.
  ASSERT_EQ(service("SAATLIK", 0, "False", "False"), L("ok"));
  ASSERT_TRUE(form->TableTeknik_Servis.locate(L("Servis_Adi"), L("SAATLIK")));
  form->TableTeknik_Servis.edit();
  set(form->TableTeknik_Servis, "Hiz_Saat", 2.0);
  set(form->TableTeknik_Servis, "Hiz_dk", 30.0);
  ASSERT_EQ(save(form->TableTeknik_Servis), L("ok"));
  editHeader([&](Dataset& d) {
    set(d, "Srv_Saat_Ucr", 100.0);
    set(d, "Servis_Kdv_Durum", L("Dahil Değil"));
  });
  // 2.5 hours at 100 are 250, and 295 with the 18 percent VAT added.
  EXPECT_EQ(header(key, "Srv_Ucreti").toDouble(), 295);
  // 200 for the line, 118 for the service and 295 for the hours make 613; less the advance of 50,
  // 563 is left.
  EXPECT_EQ(header(key, "Kalan_Ucr").toDouble(), 563);
  EXPECT_EQ(movements(key), 1);
  EXPECT_EQ(numberOf(h(), L("Toplam_Bedel")), 613);
  // The customer is debited with the whole 613, not with the remaining 563; the advance stands
  // beside it as a credit of 50 and as 50 received in the cash desk.
  EXPECT_EQ(movement(key, "Cari_Borc").toDouble(), 613);
  EXPECT_EQ(movement(key, "Cari_Alacak").toDouble(), 50);
  EXPECT_EQ(movement(key, "Kasa_Borc").toDouble(), 50);
  EXPECT_EQ(movement(key, "Ana_Skont").toDouble(), key);
  EXPECT_EQ(movement(key, "Car_Kod").toString(), L("M001"));
  EXPECT_EQ(movement(key, "B_A").toString(), L("A"));
  EXPECT_EQ(movement(key, "Odeme_Ces").toString(), L("Nakit"));
  // The movement's detail rows hang on its own record number, not on the form's.
  EXPECT_GT(count(L("SELECT COUNT(*) FROM GCari WHERE Islem_No=:n"), {{L("n"), movement(key, "Cari_Kayit_No")}}), 0);
  expectInvariants();

  // Charged through the invoice: until there is one the movement keeps the
  // advance alone, in the desk and to the customer's credit.
  setting("UPDATE Sistem SET Tkn_Srv_Snr_Ftr='True'");
  // The test saves the form again so that its stored movement is worked out under the new setting.
  editHeader([](Dataset&) {});
  EXPECT_EQ(movements(key), 1);
  EXPECT_EQ(movement(key, "Cari_Borc").toDouble(), 0);
  EXPECT_EQ(movement(key, "Cari_Borc_TL").toDouble(), 0);
  EXPECT_EQ(movement(key, "Cari_Alacak").toDouble(), 50);
  EXPECT_EQ(movement(key, "Kasa_Borc").toDouble(), 50);
  expectInvariants();
  setting("UPDATE Sistem SET Tkn_Srv_Snr_Ftr='False'");
  editHeader([](Dataset&) {});
  EXPECT_EQ(movements(key), 1);

  // Once an invoice names the form the movement goes, and the form cannot be deleted.
  db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Fatura_No, Ariza_Relation) VALUES ('Satış Faturası', 7001, :n)"),
           {{L("n"), key}});
  // Ariza_Relation ties the invoice to the form. This save finds it and removes the movement, even
  // though the charges and the advance are still in the form.
  editHeader([](Dataset&) {});
  EXPECT_EQ(movements(key), 0);
  ASSERT_TRUE(form->Kayit_Ac(key));
  // The exception is caught here because save outcomes carry too little: the message itself must
  // name the invoice by its number, 7001.
  try {
    h().deleteRecord();
    ADD_FAILURE() << "an invoiced form was deleted";
  } catch (const UserError& e) {
    EXPECT_TRUE(e.message().contains(L("7001"))) << e.message().toStdString();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Form WHERE Kayit_no=:n"), {{L("n"), key}}), 1);
  expectInvariants();
}

TEST_P(ArizaFormu, AnOldFormWhoseStampHasACommaKeepsItsMovement) {
  const qint64 key = newForm("M001");
  db->exec(L("UPDATE Ariza_Form SET Cari_Kod='46000,5' WHERE Kayit_no=:n"), {{L("n"), key}});
  const QString anahtar = L("46000,5") + QString::number(key) + L("ARI");
  qint64 eski = 0;
  {
    // Writes the movement beforehand under the key the form will look for, and keeps its record
    // number to tell an update from a delete and a new insert.
    Transaction t(DataModule1->ADOZNT);
    eski = Cari_Hareket_Yaz(anahtar, [](Dataset& c) { c.field(L("Car_Kod")).setValue(L("M001")); });
    t.commit();
  }
  // The stamp was changed by plain SQL, so the header is read again before the form works out its
  // movement key from it.
  h().requery();
  ASSERT_TRUE(form->Kayit_Ac(key));
  editHeader([&](Dataset& d) { set(d, "Pesinat_Ucr", 50.0); });
  // One row under the same record number shows that the comma did not make the save miss the old
  // movement and add a second one.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  EXPECT_EQ(db->scalar(L("SELECT Cari_Kayit_No FROM Cari WHERE Cari_Kodu_A=:k"), {{L("k"), anahtar}}).toLongLong(), eski);
  EXPECT_EQ(db->scalar(L("SELECT Kasa_Borc FROM Cari WHERE Cari_Kodu_A=:k"), {{L("k"), anahtar}}).toDouble(), 50);
  expectInvariants();
}

TEST_P(ArizaFormu, ACurrencyChangeUsesTheFormsRatesAndAZeroRateRefusesTheSave) {
  const qint64 key = newForm();
  ASSERT_EQ(service("TAMIR", 118, "True", "True"), L("ok"));
  // Today's rate moves on; the form keeps the rate of its first save.
  db->exec(L("UPDATE Para SET Kur=40 WHERE Kisaltma='USD'"));
  // At the form's own rate of 30, 300 TL are 10 dollars; today's rate of 40 would give 7.5. The
  // target currency comes first and the source second.
  EXPECT_DOUBLE_EQ(form->Kur_Cevir(L("USD"), L("TL"), 300), 10);
  EXPECT_DOUBLE_EQ(form->Kur_Cevir(L("TL"), L("TL"), 300), 300);
  EXPECT_DOUBLE_EQ(form->Kur_Cevir(L(""), L("TL"), 300), 0);
  editHeader([&](Dataset& d) { set(d, "Servis_Ucr_Doviz", L("USD")); });
  // The service row stays in TL and only the header's totals are converted: 118, 18 and 100
  // divided by 30 are about 3.93, 0.60 and 3.33.
  EXPECT_EQ(header(key, "Teknik_Servis_Bedeli").toDouble(), settleAmount(118.0 / 30));
  EXPECT_EQ(header(key, "Servis_Kdv").toDouble(), settleAmount(18.0 / 30));
  EXPECT_EQ(header(key, "Servis_Tutar").toDouble(), settleAmount(100.0 / 30));

  // A rate of 0: the save is refused and the stored totals stay.
  db->exec(L("UPDATE Ariza_Kur SET Kur=0 WHERE Islem_no=:n AND Kisaltma='USD'"), {{L("n"), key}});
  h().edit();
  set(h(), "Pesinat_Ucr", 10.0);
  set(h(), "Pesinat_Ucr_Doviz", L("TL"));
  // The change is only an advance in TL, but the save works the totals out again, and the TL
  // service cannot be brought into dollars at a rate of 0.
  EXPECT_EQ(save(h()), L("Kur Giriş Hatası"));
  EXPECT_EQ(header(key, "Teknik_Servis_Bedeli").toDouble(), settleAmount(118.0 / 30));
  // An advance never entered may be stored as NULL or as 0; either shows that the refused 10 was
  // not written.
  EXPECT_TRUE(header(key, "Pesinat_Ucr").isNull() || header(key, "Pesinat_Ucr").toDouble() == 0);
  expectInvariants();
}

TEST_P(ArizaFormu, CompletionClosesOnceZeroDatesGoAndTheWarningFollowsTheProduct) {
  const qint64 onceki = newForm("M001");
  Dataset& a = form->TableAriza_Alt;
  a.append();
  set(a, "Mal_Kodu", L("YAZICI"));
  set(a, "Uyari_Cumlesi", L("Kartuşu kontrol et"));
  ASSERT_EQ(save(a), L("ok"));
  ASSERT_GT(onceki, 0);

  const qint64 key = newForm("M001");
  a.append();
  set(a, "Mal_Kodu", L("YAZICI"));
  // The warning arrives as soon as the product code is set, before the line is saved, taken from
  // this customer's earlier line for the same product.
  EXPECT_EQ(textOf(a, L("Uyari_Cumlesi")), L("Kartuşu kontrol et"));
  set(a, "Islem_Tarihi", kArzZero);
  ASSERT_EQ(save(a), L("ok"));
  EXPECT_TRUE(db->scalar(L("SELECT Islem_Tarihi FROM Ariza_Alt WHERE Sira_No=:n"), {{L("n"), key}}).isNull());
  ASSERT_EQ(service("TAMIR", 118, "True", "True"), L("ok"));
  // Another customer's product brings no warning.
  const qint64 baska = newForm("M002");
  a.append();
  set(a, "Mal_Kodu", L("YAZICI"));
  EXPECT_TRUE(textOf(a, L("Uyari_Cumlesi")).isEmpty());
  // The unsaved line is dropped before the test goes back to the earlier form.
  a.cancel();
  ASSERT_GT(baska, 0);

  ASSERT_TRUE(form->Kayit_Ac(key));
  // Completing the form also stamps today's date on its delivery and approval and closes its
  // services and lines, all within this one save.
  editHeader([&](Dataset& d) {
    set(d, "Tamamlandi", L("True"));
    set(d, "Fatura_Tarih", kArzZero);
  });
  const QDate bugun = QDate::currentDate();
  EXPECT_TRUE(header(key, "Fatura_Tarih").isNull());
  EXPECT_EQ(header(key, "Teslim_Edilen").toDate(), bugun);
  EXPECT_EQ(header(key, "Onay_Tarihi").toDate(), bugun);
  EXPECT_EQ(db->scalar(L("SELECT Son_Durum FROM Teknik_Servis WHERE Islem_no=:n"), {{L("n"), key}}).toString(), L("True"));
  EXPECT_EQ(db->scalar(L("SELECT Yapilan_Islem FROM Ariza_Alt WHERE Sira_No=:n"), {{L("n"), key}}).toString(), L("True"));
  EXPECT_EQ(db->scalar(L("SELECT Sonuc_Tar FROM Ariza_Alt WHERE Sira_No=:n"), {{L("n"), key}}).toDate(), bugun);
  // A completed form's services and items left take no change.
  EXPECT_EQ(fixtures::outcome([&] { form->TableTeknik_Servis.edit(); }), L("abort"));
  EXPECT_EQ(fixtures::outcome([&] { form->TableAriza_Emanet.append(); }), L("abort"));
  EXPECT_FALSE(form->TableTeknik_Servis.editing());
  // Saved again completed: the lines keep their finishing date.
  db->exec(L("UPDATE Ariza_Alt SET Sonuc_Tar=:t WHERE Sira_No=:n"),
           {{L("n"), key}, {L("t"), QDateTime(QDate(2024, 1, 2), QTime(0, 0))}});
  // An old finishing date is put in by SQL first, because a date of today would look the same
  // whether the save had kept it or stamped it anew.
  editHeader([](Dataset&) {});
  EXPECT_EQ(db->scalar(L("SELECT Sonuc_Tar FROM Ariza_Alt WHERE Sira_No=:n"), {{L("n"), key}}).toDate(), QDate(2024, 1, 2));
  expectInvariants();
}

TEST_P(ArizaFormu, ADeleteTakesEveryChildAndTheMovement) {
  const qint64 key = newForm("M001", 50);
  ASSERT_EQ(line("URUN", 200), L("ok"));
  // The staff row hangs on the line saved just before it, and the period further down on the
  // service. They are grandchildren of the form, so the delete has to reach two levels down.
  form->TableAriza_Alt_Pers.append();
  set(form->TableAriza_Alt_Pers, "PErsonel_Alt_No", L("P1"));
  ASSERT_EQ(save(form->TableAriza_Alt_Pers), L("ok"));
  ASSERT_EQ(service("TAMIR", 118, "True", "True"), L("ok"));
  form->TableTeknik_Personel_Mesai.append();
  ASSERT_EQ(save(form->TableTeknik_Personel_Mesai), L("ok"));
  form->TableAriza_Emanet.append();
  set(form->TableAriza_Emanet, "Urun", L("Şarj aleti"));
  ASSERT_EQ(save(form->TableAriza_Emanet), L("ok"));
  form->TableAriza_Masraf.append();
  set(form->TableAriza_Masraf, "Aciklama", L("Kargo"));
  ASSERT_EQ(save(form->TableAriza_Masraf), L("ok"));
  form->TableAriza_Kll_Dgst.append();
  ASSERT_EQ(save(form->TableAriza_Kll_Dgst), L("ok"));
  form->TableServis_Arac_Kll.append();
  set(form->TableServis_Arac_Kll, "Plakasi", L("34 AB 12"));
  ASSERT_EQ(save(form->TableServis_Arac_Kll), L("ok"));
  ASSERT_EQ(movements(key), 1);
  // The movement's key is built now, since the stamp it needs disappears with the form.
  const QString anahtar = header(key, "Cari_Kod").toString() + QString::number(key) + L("ARI");

  ASSERT_TRUE(form->Kayit_Ac(key));
  ASSERT_EQ(fixtures::outcome([&] { h().deleteRecord(); }), L("ok"));
  // Whole tables are counted instead of rows with this form's key, so a child left behind with a
  // broken link would show too.
  for (const char* t : {"Ariza_Form", "Ariza_Alt", "Ariza_Kur", "Ariza_Emanet", "Teknik_Servis", "Teknik_Personel_Mesai",
                        "Ariza_Kll_Dgst", "Ariza_Masraf", "Servis_Arac_Kll", "Ariza_Alt_Pers", "Cari", "GCari"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1").arg(L(t))), 0) << t;
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A=:k"), {{L("k"), anahtar}}), 0);
  expectInvariants();
}

TEST_P(ArizaFormu, AFailureAfterTheHeaderInsertLeavesNothing) {
  // The fee makes the save write a service row, which the trigger below refuses; by then the
  // header has already been inserted.
  fee("MONTAJ", 50);
  if (GetParam() == Engine::SQLite) {
    db->exec(L("CREATE TRIGGER ariza_red BEFORE INSERT ON Teknik_Servis BEGIN SELECT RAISE(ABORT, 'red'); END"));
  } else {
    // PostgreSQL takes the trigger's body as a separate function, while SQLite writes it inside
    // the trigger.
    db->exec(L("CREATE FUNCTION ariza_red() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'red'; END $$ LANGUAGE plpgsql"));
    db->exec(L("CREATE TRIGGER ariza_red BEFORE INSERT ON Teknik_Servis FOR EACH ROW EXECUTE FUNCTION ariza_red()"));
  }
  h().append();
  set(h(), "Musteri_no", L("M001"));
  set(h(), "Pesinat_Ucr", 50.0);
  EXPECT_EQ(save(h()), L("db"));
  for (const char* t : {"Ariza_Form", "Ariza_Kur", "Teknik_Servis", "Cari", "GCari"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1").arg(L(t))), 0) << t;
  // The counter goes back with the rest, so the failed save uses up no number.
  EXPECT_EQ(readCounter(L("Ariza_Form_No")), 0);
  expectInvariants();
}

// Another workstation draws a number while this one saves: the save waits
// for it and takes the next.
class ArizaFormuIkiIstasyon : public ArizaFormu {};

TEST_P(ArizaFormuIkiIstasyon, TwoSavesAtOnceTakeDifferentNumbers) {
  // The server process of the connection the form saves on; the other workstation needs it to see
  // when this save is waiting for a lock.
  const QVariant ownPid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  // The other workstation raises the counter and keeps its transaction open, so the counter's row
  // stays locked. It commits only once it sees this save waiting, which makes the two really
  // overlap without relying on timing.
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.exec(L("UPDATE Baslangic SET Ariza_Form_No=COALESCE(Ariza_Form_No, 0)+1"));
    self.step = 1;
    OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, ownPid); });
    t.commit();
  });
  // The save may start only after the other side holds the lock; otherwise it could draw its
  // number first and the order would be left to chance.
  ASSERT_TRUE(other.waitForStep(1));
  const qint64 key = newForm();
  EXPECT_EQ(other.join(), "");
  // The other workstation's commit left the counter at 1, so this save, reading it after the wait,
  // takes 2.
  EXPECT_EQ(header(key, "Ariza_Form_No").toDouble(), 2);
  EXPECT_EQ(readCounter(L("Ariza_Form_No")), 2);
}

// Only PostgreSQL is used, as the test asks the server for process numbers and lock waits.
INSTANTIATE_TEST_SUITE_P(Engines, ArizaFormuIkiIstasyon, ::testing::Values(Engine::PostgreSQL), engineName);

// The receiving staff member's name comes from the staff table; a saved
// line is read again with the lines (rows another workstation wrote appear)
// and stays current; the header's edit keeps the service row it began on.
TEST_P(ArizaFormu, StaffLookupLinesReadAgainAndTheServiceBookmark) {
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi) VALUES ('P01', 'Ayşe', 'Yılmaz')"));
  fee("MONTAJ", 50);
  fee("BAKIM", 80);
  form->Turu_Ac();
  h().append();
  set(h(), "Musteri_no", L("M001"));
  set(h(), "Car_Kod", L("M001"));
  set(h(), "Personel", L("P01"));
  ASSERT_EQ(save(h()), L("ok"));
  const qint64 key = form->kayitNo();
  EXPECT_EQ(textOf(h(), L("Personel_Ad")), L("Ayşe"));
  EXPECT_EQ(textOf(h(), L("Personel_Soyad")), L("Yılmaz"));
  // A staff code that is not in the table is still saved; the looked-up name simply becomes empty.
  editHeader([&](Dataset& d) { set(d, "Personel", L("YOK")); });
  EXPECT_TRUE(textOf(h(), L("Personel_Ad")).isEmpty());

  // Lines: one saved here, one written by another workstation, then a line
  // saved while the header is being changed.
  Dataset& a = form->TableAriza_Alt;
  ASSERT_EQ(line("YAZICI", 10), L("ok"));
  db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Kodu, Ucret) VALUES (:n, 'BASKA', 5)"), {{L("n"), key}});
  h().edit();
  ASSERT_EQ(line("EKRAN", 20), L("ok"));
  // YAZICI, EKRAN and the row BASKA, which was written past the dataset and appears only because
  // saving a line reads the list again.
  EXPECT_EQ(a.recordCount(), 3);
  EXPECT_EQ(textOf(a, L("Mal_Kodu")), L("EKRAN"));
  a.first();
  a.edit();
  set(a, "Ucret", 12.0);
  ASSERT_EQ(save(a), L("ok"));
  EXPECT_EQ(textOf(a, L("Mal_Kodu")), L("YAZICI"));
  ASSERT_EQ(save(h()), L("ok"));

  // Services (by name: BAKIM, MONTAJ): standing on MONTAJ, a save that adds
  // a new fee's row and a cancel after moving both return to MONTAJ.
  Dataset& s = form->TableTeknik_Servis;
  // The list is ordered by name, so the last row is MONTAJ; its record number is kept, as a row's
  // position changes when others are added.
  s.last();
  const QVariant montaj = valueOf(s, L("Kayit_no"));
  ASSERT_EQ(textOf(s, L("Hizmet_Kodu")), L("MONTAJ"));
  fee("ZAMAN", 30);
  editHeader([](Dataset&) {});
  EXPECT_EQ(s.recordCount(), 3);
  EXPECT_EQ(valueOf(s, L("Kayit_no")), montaj);
  // The place is remembered when the edit begins, so moving to the first service in between does
  // not change where the cancel returns to.
  h().edit();
  s.first();
  h().cancel();
  EXPECT_EQ(valueOf(s, L("Kayit_no")), montaj);
  // A new form starts without a bookmark: its save leaves its own rows.
  h().append();
  set(h(), "Musteri_no", L("M002"));
  set(h(), "Car_Kod", L("M002"));
  ASSERT_EQ(save(h()), L("ok"));
  // Three fees exist by now, so the new form has three service rows of its own, none of them from
  // the form before.
  EXPECT_EQ(s.recordCount(), 3);
  expectInvariants();
}
