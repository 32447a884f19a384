// The attendee chooser, the expense window and the detail view of a meeting
// on a whole company of each engine, opened by name as the meeting window
// opens them, with a stand-in owner that holds the meeting: the same-day
// questions (a held meeting, another day and the meeting itself not
// counted; a No stops the adding), attendees added and removed with keys
// and buttons, expenses typed with the expense-account picker, the refused
// delete of an expense a voucher line was made from, and the read-only view.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/Genel_Gider_Ara.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "meetings/Gorusenler.h"
#include "meetings/Gorusme.h"
#include "meetings/GorusmeTestFixture.h"
#include "meetings/Harcamalar.h"
#include "meetings/MeetingsUnits.h"
#include "meetings/Randevu_Ayrt.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// The meeting window as these windows see it: a dialog holding a meeting.
using GrsSahiplik = GorusmeSahibi<QDialog>;

const QDate kGrsGun(2026, 3, 10);

class Gorusenler : public GorusmeTest {
 protected:
  void SetUp() override {
    GorusmeTest::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& [kod, ad, soyad] : {std::tuple{"P1", "Ali", "Yılmaz"}, std::tuple{"P2", "Ayşe", "Kaya"},
                                         std::tuple{"P3", "Can", "Demir"}})
      db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi) VALUES (:k, :a, :s)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
    db->exec(L("INSERT INTO Genel_Gider (Genel_Gider, Cari_Kod) VALUES ('KİRA', 'G1')"));
    db->exec(L("INSERT INTO Genel_Gider (Genel_Gider, Cari_Kod) VALUES ('YAKIT', 'G2')"));
    db->exec(L("DELETE FROM Para"));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('TL', 'Türk Lirası', 1)"));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('USD', 'Amerikan Doları', 30)"));
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Rand_Kont='True'"));
    readRows();
    registerCommonWindows();
    registerAccountsWindows();
    registerGorusenlerWindows();
    owner = new GrsSahiplik(DataModule1->ADOZNT);
    owner->resize(200, 100);
    showActive(owner);
  }

  void TearDown() override {
    delete owner;
    GorusmeTest::TearDown();
  }

  // A meeting of customer C1 on day + its time to end + its end time; the
  // staff codes given are its attendees.
  qint64 meeting(const QDate& gun, QTime bas, const QDate& bitGun, QTime bit, const QVariant& tamam,
                 const QStringList& yapanlar = {}) {
    db->exec(L("INSERT INTO Gorusmeler (Musteri_No, Sahis_Adi, Sahis_Soyad, Sebep, Konu_Baslik, Gor_Kisi, Adres1, "
               "Adres2, Adres3, Ran_Alan_Ad, Ran_Alan_Soyad, Alinma_Tarih, Alinma_Saat, Baslamasi_Ger_Tar, "
               "Baslamasi_Ger_Saat, Bit_Bek_Tar, Bit_Bek_Saat, Bas_Tar, Bas_Saat, Bit_Tar, Bit_Saat, Tamamlandi, "
               "Gor_Neticesi, Aciklama) VALUES ('C1', 'Ayşe', 'Işık', 'Tanıtım', 'Yeni Ürünler', 'Mehmet Öz', "
               "'Çiçek Sok. 5', 'Kat 2', 'İzmir', 'Ali', 'Yılmaz', :at, :as, :bt, :bs, :et, :es, :bt, :bs, :et, :es, "
               ":t, 'Olumlu', 'Katalog bırakıldı.')"),
             {{L("at"), QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
              {L("as"), QDateTime(QDate(1899, 12, 30), QTime(16, 5))},
              {L("bt"), QDateTime(gun, QTime(0, 0))},
              {L("bs"), QDateTime(QDate(1899, 12, 30), bas)},
              {L("et"), QDateTime(bitGun, QTime(0, 0))},
              {L("es"), QDateTime(QDate(1899, 12, 30), bit)},
              {L("t"), tamam}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_no) FROM Gorusmeler")).toLongLong();
    for (const QString& kod : yapanlar)
      db->exec(L("INSERT INTO Gorusme_Yapanlar (Sira_No, Gorusme_Yapan) VALUES (:n, :k)"),
               {{L("n"), no}, {L("k"), kod}});
    return no;
  }

  // The owner on meeting no, its details opened.
  void show(qint64 no) {
    Gorusme& g = owner->model;
    g.TableGorusme.close();
    g.TableGorusme.setParam(L("Kayit_No"), no);
    g.TableGorusme.open();
    for (Dataset* d : {&g.TableGorusenler, &g.TableHarcamalar}) {
      d->close();
      d->setParam(d->paramNames().value(0), no);
      d->open();
    }
  }

  QStringList attendees(qint64 no) {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Gorusme_Yapan FROM Gorusme_Yapanlar WHERE Sira_No=:n ORDER BY Kayit_No"),
                           {{L("n"), no}});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out;
  }

  // The window of a class opened modally over the owner; inside(window)
  // runs while it is shown.
  template <class W>
  void openModal(const char* cls, const std::function<void(W&)>& inside, dialogs::Script& script) {
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<W*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      inside(*w);
      ran = true;
      return w->isVisible() ? int(QDialog::Rejected) : w->result();
    });
    WindowRequest r{L(cls)};
    r.owner = owner;
    r.showing = Showing::Modal;
    windows::exec(r);
    EXPECT_TRUE(ran) << cls;
  }

  GrsSahiplik* owner = nullptr;
};

// The other meetings of a staff member that lie wholly on the planned day
// and are not held: a held one, one of another day, one running into the
// next day and the meeting itself are not counted; the code is matched
// without regard to case.
TEST_P(Gorusenler, TheSameDayMeetingsOfAStaffMember) {
  const qint64 own = meeting(kGrsGun, QTime(10, 0), kGrsGun, QTime(11, 0), L("False"), {L("P1")});
  const qint64 acik = meeting(kGrsGun, QTime(9, 0), kGrsGun, QTime(9, 30), L("False"), {L("P1")});
  const qint64 bos = meeting(kGrsGun, QTime(14, 0), kGrsGun, QTime(15, 0), QVariant(), {L("P1"), L("P2")});
  meeting(kGrsGun, QTime(16, 0), kGrsGun, QTime(17, 0), L("True"), {L("P1")});
  meeting(kGrsGun.addDays(1), QTime(9, 0), kGrsGun.addDays(1), QTime(10, 0), L("False"), {L("P1")});
  meeting(kGrsGun, QTime(18, 0), kGrsGun.addDays(1), QTime(8, 0), L("False"), {L("P1")});
  const struct {
    const char* kod;
    qint64 gorusme;
    QVector<qint64> beklenen;
  } cases[] = {
      {"P1", own, {acik, bos}},
      {"p1", own, {acik, bos}},
      {"P2", own, {bos}},
      {"P2", bos, {}},
      {"P3", own, {}},
  };
  for (const auto& c : cases) {
    QVector<qint64> bulunan;
    for (const Gorusme_Cakisma& k : gorusmeCakismalari(DataModule1->ADOZNT, L(c.kod), c.gorusme, kGrsGun))
      bulunan << k.kayitNo;
    EXPECT_EQ(bulunan, c.beklenen) << c.kod << " " << c.gorusme;
  }
  const auto k = gorusmeCakismalari(DataModule1->ADOZNT, L("P1"), own, kGrsGun);
  ASSERT_EQ(k.size(), 2);
  EXPECT_EQ(k[0].baslangic, QDateTime(kGrsGun, QTime(9, 0)));
  EXPECT_EQ(k[0].bitis, QDateTime(kGrsGun, QTime(9, 30)));
}

// OK asks once per other open meeting of the day of each new attendee, in
// list order; a No keeps the attendees before it and adds no later one.
// Without the setting nothing is asked.
TEST_P(Gorusenler, OkAsksAboutTheSameDayMeetingsOfEachNewAttendee) {
  const qint64 own = meeting(kGrsGun, QTime(10, 0), kGrsGun, QTime(11, 0), L("False"));
  meeting(kGrsGun, QTime(9, 0), kGrsGun, QTime(9, 30), L("False"), {L("P1")});
  meeting(kGrsGun, QTime(14, 0), kGrsGun, QTime(15, 0), QVariant(), {L("P1")});
  meeting(kGrsGun, QTime(16, 0), kGrsGun, QTime(17, 0), L("True"), {L("P3")});
  const QString ilk =
      L("Ali Yılmaz Adlı Personelin Aynı Zaman Dilimlerine Gelen...:\r\n10.03.2026 09:00:00 Zamanında Başlayıp "
        "10.03.2026 09:30:00 Zamanında Biteceği Tahmin\r\nEdilen Randevusu Mevcuttur...! Devam Etmek "
        "İstiyormusunuz...?");
  const struct {
    const char* randKont;
    QVector<dialogs::Answer> cevaplar;
    int sorulan;
    QStringList eklenen;
  } cases[] = {
      {"True", {dialogs::Answer::Yes, dialogs::Answer::Yes}, 2, {L("P2"), L("P1"), L("P3")}},
      {"True", {dialogs::Answer::Yes, dialogs::Answer::No}, 2, {L("P2")}},
      {"True", {dialogs::Answer::No}, 1, {L("P2")}},
      {"False", {}, 0, {L("P2"), L("P1"), L("P3")}},
  };
  for (const auto& c : cases) {
    db->exec(L("DELETE FROM Gorusme_Yapanlar WHERE Sira_No=:n"), {{L("n"), own}});
    db->exec(L("UPDATE Sistem SET Rand_Kont=:r"), {{L("r"), L(c.randKont)}});
    DataModule2->TableSistem.requery();
    show(own);
    dialogs::Script s;
    for (dialogs::Answer a : c.cevaplar) s.answer(a);
    openModal<TFormGorusenler>("TFormGorusenler", [&](TFormGorusenler& w) {
      for (const char* kod : {"P2", "P1", "P3"}) {
        w.CheckListBox1->setCurrentItem(w.CheckListBox1->findItems(L(kod), Qt::MatchExactly).value(0));
        w.SpeedButton1->click();
      }
      w.BitBtnOK->click();
    }, s);
    QStringList sorular;
    for (const QString& m : messages(s)) sorular << m;
    EXPECT_EQ(sorular.size(), c.sorulan) << c.randKont << " " << sorular.join(L("|")).toStdString();
    if (c.sorulan > 0 && !sorular.isEmpty()) EXPECT_EQ(sorular[0], L("Tekrarlanan Randevu: ") + ilk);
    EXPECT_EQ(attendees(own), c.eklenen) << c.randKont;
    EXPECT_EQ(listedColumn(owner->model.TableGorusenler, L("Gorusme_Yapan")), c.eklenen.join(L(",")));
    expectInvariants();
  }
}

// Enter on a staff code adds it once, ticked codes come with the second
// button; Delete on an attendee deletes its row at once, which cancelling
// does not bring back, and codes added but not confirmed are not written.
TEST_P(Gorusenler, AttendeesAreAddedAndRemovedWithKeys) {
  const qint64 own = meeting(kGrsGun, QTime(10, 0), kGrsGun, QTime(11, 0), L("False"), {L("P1")});
  show(own);
  {
    dialogs::Script s;
    openModal<TFormGorusenler>("TFormGorusenler", [&](TFormGorusenler& w) {
      EXPECT_EQ(w.windowTitle(), L("Görüşenler"));
      EXPECT_EQ(w.secilenler(), QStringList{L("P1")});
      w.CheckListBox1->setFocus();
      w.CheckListBox1->setCurrentRow(1);
      EXPECT_EQ(w.LabelAdi->text(), L("Ayşe"));
      EXPECT_EQ(w.LabelSoyadi->text(), L("Kaya"));
      EXPECT_EQ(textOf(DataModule2->TablePersonel, L("Eleman_Kodu")), L("P2"));
      press(Qt::Key_Return);
      press(Qt::Key_Return);
      w.CheckListBox1->item(0)->setCheckState(Qt::Checked);
      w.CheckListBox1->item(2)->setCheckState(Qt::Checked);
      w.SpeedButton2->click();
      EXPECT_EQ(w.secilenler(), (QStringList{L("P1"), L("P2"), L("P3")}));
      screenshot(&w, "Gorusenler");
      w.ListBox1->setFocus();
      w.ListBox1->setCurrentRow(0);
      press(Qt::Key_Delete);
      EXPECT_EQ(w.secilenler(), (QStringList{L("P2"), L("P3")}));
      EXPECT_EQ(attendees(own), QStringList());
      press(Qt::Key_Escape);
    }, s);
    EXPECT_EQ(s.unanswered(), QStringList());
  }
  EXPECT_EQ(attendees(own), QStringList());
  expectInvariants();

  {
    dialogs::Script s;
    openModal<TFormGorusenler>("TFormGorusenler", [&](TFormGorusenler& w) {
      EXPECT_EQ(w.secilenler(), QStringList());
      w.CheckListBox1->setFocus();
      w.CheckListBox1->setCurrentRow(2);
      press(Qt::Key_Return);
      w.CheckListBox1->setCurrentRow(0);
      w.CheckListBox1->itemDoubleClicked(w.CheckListBox1->item(0));
      w.BitBtnOK->click();
    }, s);
  }
  EXPECT_EQ(attendees(own), (QStringList{L("P3"), L("P1")}));
  expectInvariants();
  {
    dialogs::Script s;
    openModal<TFormGorusenler>("TFormGorusenler", [&](TFormGorusenler& w) {
      w.SpeedButton4->click();
      EXPECT_EQ(w.ListBox1->count(), 0);
      w.BitBtnOK->click();
    }, s);
  }
  EXPECT_EQ(attendees(own), QStringList());
  EXPECT_EQ(owner->model.TableGorusenler.recordCount(), 0);
  expectInvariants();
}

// "&Yeni" takes the account from the picker and puts the focus on the
// amount; a save without an amount keeps the expense typed; saved, it is
// the meeting's with today's date and the company currency, its note in
// Harcama_Acik, and the meeting's own list reads it; "&Sil" asks first.
TEST_P(Gorusenler, ExpensesAreTypedSavedAndDeleted) {
  const qint64 own = meeting(kGrsGun, QTime(10, 0), kGrsGun, QTime(11, 0), L("False"));
  show(own);
  Dataset& h = DataModule2->TableHarcamalar;
  dialogs::Script s;
  s.answer(dialogs::Answer::No);
  openModal<TFormHarcamalar>("TFormHarcamalar", [&](TFormHarcamalar& w) {
    EXPECT_EQ(w.windowTitle(), L("Harcamalar"));
    EXPECT_FALSE(w.BitBtnKaydet->isEnabled());
    EXPECT_FALSE(w.SpeedButton1->isEnabled());
    // The expense-account picker, opened by "&Yeni": the second account.
    s.onDialog([](QDialog& d) {
      auto* g = qobject_cast<TFormGenel_Gider_Ara*>(&d);
      EXPECT_NE(g, nullptr);
      if (!g) return int(QDialog::Rejected);
      showActive(g);
      EXPECT_TRUE(g->TableAra->locate(L("Cari_Kod"), L("G2")));
      g->DBGrid1->view()->setFocus();
      press(Qt::Key_Return);
      return g->result();
    });
    w.DBEditCari_Kod->setFocus();
    press(Qt::Key_F8);
    ASSERT_EQ(h.state(), DatasetState::Insert);
    EXPECT_EQ(textOf(h, L("Cari_Kod")), L("G2"));
    EXPECT_EQ(w.EditGider->text(), L("YAKIT"));
    EXPECT_EQ(focused(), w.DBEditHarcama);
    EXPECT_TRUE(w.BitBtnKaydet->isEnabled());
    EXPECT_TRUE(w.SpeedButton1->isEnabled());
    EXPECT_FALSE(w.BitBtnYeni->isEnabled());
    press(Qt::Key_F2);
    EXPECT_EQ(h.state(), DatasetState::Insert);
    EXPECT_EQ(focused(), w.DBEditHarcama);
    typeIntoFocus(L("125,5"));
    w.DBMemoAciklama->setFocus();
    typeIntoFocus(L("Yol masrafı"));
    screenshot(&w, "Harcamalar");
    press(Qt::Key_F2);
    EXPECT_EQ(h.state(), DatasetState::Browse);
    press(Qt::Key_F10, Qt::ControlModifier);  // answered No
    EXPECT_EQ(h.recordCount(), 1);
  }, s);
  QSqlQuery& q = db->run(L("SELECT Sira_No, Cari_Kod, Harcama, Harcama_Dov, Harcama_Acik, Tarih FROM Gorusme_Harc"), {});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toLongLong(), own);
  EXPECT_EQ(q.value(1).toString(), L("G2"));
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 125.5);
  EXPECT_EQ(q.value(3).toString(), L("TL"));
  EXPECT_EQ(q.value(4).toString(), L("Yol masrafı"));
  EXPECT_EQ(q.value(5).toDateTime().date(), QDate::currentDate());
  EXPECT_FALSE(q.next());
  db->release(q);
  EXPECT_EQ(owner->model.TableHarcamalar.recordCount(), 1);
  expectInvariants();

  // The delete, answered Yes this time.
  dialogs::Script s2;
  s2.answer(dialogs::Answer::Yes);
  openModal<TFormHarcamalar>("TFormHarcamalar", [&](TFormHarcamalar& w) {
    EXPECT_EQ(w.EditGider->text(), L("YAKIT"));
    w.DBEditCari_Kod->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
  }, s2);
  EXPECT_EQ(messages(s2), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Gorusme_Harc")).toInt(), 0);
  EXPECT_EQ(owner->model.TableHarcamalar.recordCount(), 0);
  expectInvariants();

  // Without a meeting "&Yeni" does nothing.
  show(-1);
  dialogs::Script s3;
  openModal<TFormHarcamalar>("TFormHarcamalar", [&](TFormHarcamalar& w) {
    w.DBEditCari_Kod->setFocus();
    press(Qt::Key_F8);
    w.BitBtnYeni->click();
    EXPECT_EQ(h.state(), DatasetState::Browse);
  }, s3);
  EXPECT_EQ(messages(s3), QStringList());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Gorusme_Harc")).toInt(), 0);
}

// An expense a voucher line was made from is not deleted: the warning names
// the voucher, nothing is asked and the expense stays; another expense of
// the meeting is deleted as before.
TEST_P(Gorusenler, AnExpenseCarriedIntoAVoucherIsNotDeleted) {
  const qint64 own = meeting(kGrsGun, QTime(10, 0), kGrsGun, QTime(11, 0), L("False"));
  db->exec(L("INSERT INTO Gorusme_Harc (Sira_No, Harcama, Harcama_Dov, Cari_Kod) VALUES (:n, 70, 'TL', 'G1')"),
           {{L("n"), own}});
  db->exec(L("INSERT INTO Gorusme_Harc (Sira_No, Harcama, Harcama_Dov, Cari_Kod) VALUES (:n, 40, 'TL', 'G2')"),
           {{L("n"), own}});
  // Another meeting's expense, not the window's.
  db->exec(L("INSERT INTO Gorusme_Harc (Sira_No, Harcama, Harcama_Dov, Cari_Kod) VALUES (:n, 5, 'TL', 'G2')"),
           {{L("n"), own + 100}});
  const qint64 tasinan =
      db->scalar(L("SELECT Kayit_No FROM Gorusme_Harc WHERE Cari_Kod='G1' AND Sira_No=:n"), {{L("n"), own}}).toLongLong();
  db->exec(L("INSERT INTO TahsilatMak (Musteri_No, Islem_Turu, Tarih, Toplam) VALUES ('', 'Genel Giderler', :t, 70)"),
           {{L("t"), QDateTime(kGrsGun, QTime(0, 0))}});
  const qint64 fis = db->scalar(L("SELECT MAX(Kayit_No) FROM TahsilatMak")).toLongLong();
  db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Car_Kod, Miktar, Doviz, Gid_Islem_Tur, Gid_Kal) "
             "VALUES (:f, 'G1', 70, 'TL', 'Harcamalar', :k)"),
           {{L("f"), fis}, {L("k"), QString::number(tasinan)}});
  EXPECT_EQ(harcamaFisi(DataModule1->ADOZNT, tasinan), L("Fiş No: %1 - Genel Giderler").arg(fis));
  const QStringList once = fixtures::companyInvariants(*db);
  show(own);
  Dataset& shared = DataModule2->TableHarcamalar;
  const QString sql = shared.sql();
  const bool acik = shared.active();

  dialogs::Script s;
  s.answer(dialogs::Answer::Yes);
  openModal<TFormHarcamalar>("TFormHarcamalar", [&](TFormHarcamalar& w) {
    Dataset& h = DataModule2->TableHarcamalar;
    ASSERT_TRUE(h.locate(L("Kayit_No"), tasinan));
    EXPECT_EQ(w.EditGider->text(), L("KİRA"));
    w.DBEditCari_Kod->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(h.recordCount(), 2);
    ASSERT_TRUE(h.locate(L("Cari_Kod"), L("G2")));
    press(Qt::Key_F10, Qt::ControlModifier);
  }, s);
  EXPECT_EQ(messages(s),
            (QStringList{L("Kayıt Sil: Bu Harcamadan Fiş Kesilmiştir (Fiş No: %1 - Genel Giderler). Harcamayı Silmek "
                           "İçin Fişteki Satırını Siliniz...!")
                             .arg(fis),
                         L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")}));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Gorusme_Harc WHERE Sira_No=:n"), {{L("n"), own}}).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Gorusme_Harc WHERE Kayit_No=:k"), {{L("k"), tasinan}}).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Gorusme_Harc")).toInt(), 2);
  // The shared dataset is given back as the window found it.
  EXPECT_EQ(shared.sql(), sql);
  EXPECT_EQ(shared.active(), acik);
  EXPECT_EQ(fixtures::companyInvariants(*db), once);
}

// The detail view shows the meeting it is opened on, its products and
// attendees with their names, captioned with its reason and times, and
// takes no typing.
TEST_P(Gorusenler, TheDetailViewShowsTheMeeting) {
  meeting(kGrsGun, QTime(8, 0), kGrsGun, QTime(8, 30), L("False"), {L("P3")});
  const qint64 no = meeting(kGrsGun, QTime(10, 0), kGrsGun, QTime(11, 15), L("True"), {L("P2"), L("P1")});
  db->exec(L("INSERT INTO Gorusme_Urunleri (Islem_no, Stok_Kodu, Stok_Adi, Aciklama) VALUES (:n, 'U1', 'Vida', "
             "'Numune')"),
           {{L("n"), no}});
  dialogs::Script s;
  s.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormRandevu_Ayrt*>(&d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    EXPECT_EQ(w->windowTitle(), L("{Tanıtım} 10.03.2026  10:00-11:15"));
    const struct {
      const char* name;
      const char* text;
    } kutular[] = {
        {"DBEditSahis_Adi", "Ayşe"},         {"DBEditSahis_Soyad", "Işık"},
        {"DBEditGor_Kisi", "Mehmet Öz"},     {"DBEditKonu_Baslik", "Yeni Ürünler"},
        {"DBEditAdres3", "İzmir"},           {"DBEditAlinma", "01.03.2026 16:05"},
        {"DBEditRan_Alan_Ad", "Ali"},        {"DBEditSebep", "Tanıtım"},
        {"EditBaslangic", "10.03.2026 10:00"}, {"EditBitis", "10.03.2026 11:15"},
        {"EditGorusme_Bas", "10.03.2026 10:00"}, {"DBEditGor_Neticesi", "Olumlu"},
    };
    for (const auto& k : kutular) {
      QLineEdit* e = w->kutu(L(k.name));
      EXPECT_NE(e, nullptr) << k.name;
      if (!e) continue;
      EXPECT_EQ(e->text(), L(k.text)) << k.name;
      EXPECT_TRUE(e->isReadOnly()) << k.name;
    }
    EXPECT_TRUE(w->DBCheckBoxTamamlandi->isChecked());
    EXPECT_FALSE(w->DBCheckBoxTamamlandi->isEnabled());
    EXPECT_EQ(w->DBMemoAciklama->toPlainText(), L("Katalog bırakıldı."));
    EXPECT_TRUE(w->DBMemoAciklama->isReadOnly());
    EXPECT_EQ(listedColumn(*w->ADOQueryUrunler, L("Stok_Adi")), L("Vida"));
    EXPECT_EQ(listedColumn(*w->ADOQueryGorusen, L("Gorusme_Yapan")), L("P2,P1"));
    EXPECT_EQ(listedColumn(*w->ADOQueryGorusen, L("Eleman_Soyadi")), L("Kaya,Yılmaz"));
    screenshot(w, "Randevu_Ayrt");
    w->BitBtnKapat->click();
    return w->result();
  });
  WindowRequest r{L("TFormRandevu_Ayrt")};
  r.owner = owner;
  r.key = no;
  r.showing = Showing::Modal;
  windows::exec(r);
  EXPECT_EQ(s.unused(), QStringList());
}

}  // namespace

BALMO_ON_BOTH_ENGINES(Gorusenler);
