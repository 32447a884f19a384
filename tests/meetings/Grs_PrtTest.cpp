// Recurring meetings: the moments of each pattern as a table, the duration
// preset, and "Görüşme Periyotları" opened by name over a meeting window on
// a whole company of each engine: its preset, its tick rules and its two
// refusals, a series written with the source's attendees and products (not
// its expenses), and a write that fails midway leaving nothing behind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "meetings/GorusmeTestFixture.h"
#include "meetings/Grs_Prt.h"
#include "meetings/Grs_Prt_Anlar.h"
#include "meetings/MeetingsUnits.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

QDateTime grsPrtAn(int y, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi)); }

}  // namespace

// Each pattern from the base date: a count, or an end date at 00:00 that
// takes a meeting on its own day only at 00:00.
TEST(GrsPrtAnlar, TheMomentsOfEachPattern) {
  const auto sayili = [](PeriyotModeli m, QDate t, QTime h, int adet) {
    Periyot p;
    p.model = m;
    p.tarih = t;
    p.saat = h;
    p.tekrarSayisi = adet;
    return p;
  };
  Periyot pazartesi = sayili(PeriyotModeli::HaftaninGunu, QDate(2024, 1, 1), QTime(9, 0), 3);
  pazartesi.haftaGunu = 1;
  Periyot carsamba = pazartesi;
  carsamba.haftaGunu = 3;
  Periyot otuzBir = sayili(PeriyotModeli::HerAyin, QDate(2023, 1, 10), QTime(10, 30), 3);
  otuzBir.ayinGunu = 31;
  Periyot nisan = otuzBir;
  nisan.tarih = QDate(2023, 4, 10);
  Periyot onBes = sayili(PeriyotModeli::HerAyin, QDate(2024, 3, 10), QTime(9, 0), 1);
  onBes.ayinGunu = 15;
  const Periyot aySonu = sayili(PeriyotModeli::AySonu, QDate(2024, 1, 10), QTime(14, 0), 3);
  Periyot onGun = sayili(PeriyotModeli::PeriyodikGun, QDate(2024, 1, 1), QTime(9, 0), 0);
  onGun.gunAraligi = 10;
  onGun.bitisTarihi = QDate(2024, 1, 21);
  Periyot onGunGeceYarisi = onGun;
  onGunGeceYarisi.saat = QTime(0, 0);
  Periyot bitissiz = onGun;
  bitissiz.bitisTarihi = QDate();
  Periyot direkt = sayili(PeriyotModeli::DirektZaman, QDate(2024, 5, 6), QTime(16, 15), 0);
  Periyot desensiz = sayili(PeriyotModeli::Yok, QDate(2024, 1, 1), QTime(9, 0), 3);

  const struct {
    const char* name;
    Periyot p;
    QList<QDateTime> anlar;
  } cases[] = {
      // The source's own weekday: the first meeting a week later.
      {"Pazartesi", pazartesi, {grsPrtAn(2024, 1, 8, 9), grsPrtAn(2024, 1, 15, 9), grsPrtAn(2024, 1, 22, 9)}},
      {"Çarşamba", carsamba, {grsPrtAn(2024, 1, 3, 9), grsPrtAn(2024, 1, 10, 9), grsPrtAn(2024, 1, 17, 9)}},
      // A shorter month keeps its shorter day from then on.
      {"31", otuzBir, {grsPrtAn(2023, 2, 28, 10, 30), grsPrtAn(2023, 3, 28, 10, 30), grsPrtAn(2023, 4, 28, 10, 30)}},
      {"31 in April", nisan, {}},
      {"15 from 10 March", onBes, {grsPrtAn(2024, 4, 15, 9)}},
      {"Ay Sonu", aySonu, {grsPrtAn(2024, 2, 29, 14), grsPrtAn(2024, 3, 31, 14), grsPrtAn(2024, 4, 30, 14)}},
      {"Periyodik Gün 09:00", onGun, {grsPrtAn(2024, 1, 11, 9)}},
      {"Periyodik Gün 00:00", onGunGeceYarisi, {grsPrtAn(2024, 1, 11), grsPrtAn(2024, 1, 21)}},
      {"no end date", bitissiz, {}},
      {"Direkt Zaman", direkt, {grsPrtAn(2024, 5, 6, 16, 15)}},
      {"no pattern", desensiz, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(periyotAnlari(c.p), c.anlar) << c.name;
}

// From 09:00 to 11:00 the next day: 1 day, 2 hours and the minute added;
// each copy ends that long after its start.
TEST(GrsPrtAnlar, TheDurationPresetAndTheEndOfACopy) {
  const struct {
    QDateTime bas, bit;
    int gun, saat, dakika;
  } cases[] = {
      {grsPrtAn(2024, 1, 1, 9), grsPrtAn(2024, 1, 2, 11), 1, 2, 1},
      {grsPrtAn(2024, 1, 1, 9), grsPrtAn(2024, 1, 1, 9), 0, 0, 1},
      {grsPrtAn(2024, 1, 1, 9), grsPrtAn(2024, 1, 1, 9, 45), 0, 0, 46},
      {grsPrtAn(2024, 2, 28, 23, 30), grsPrtAn(2024, 3, 1, 0, 15), 1, 0, 46},
  };
  for (const auto& c : cases) {
    const PeriyotSuresi s = periyotSuresi(c.bas, c.bit);
    EXPECT_EQ(s.gun, c.gun) << c.bit.toString().toStdString();
    EXPECT_EQ(s.saat, c.saat) << c.bit.toString().toStdString();
    EXPECT_EQ(s.dakika, c.dakika) << c.bit.toString().toStdString();
  }
  EXPECT_EQ(periyotBitisi(grsPrtAn(2024, 1, 31, 23, 0), {1, 2, 1}), grsPrtAn(2024, 2, 2, 1, 1));
}

namespace {

// The meeting window as the dialog sees it: a window holding one meeting.
using GrsPrtSahibi = GorusmeSahibi<QWidget>;

class GrsPrt : public GorusmeTest {
 protected:
  void SetUp() override {
    GorusmeTest::SetUp();
    if (HasFatalFailure()) return;
    // The source: Monday 01.01.2024 09:00 to 02.01.2024 11:00, held, with
    // two attendees, two products and an expense; quotes in codes and names.
    db->exec(L("INSERT INTO Gorusmeler (Alinma_Tarih, Alan_Kisi, Ran_Alan_Ad, Ran_Alan_Soyad, Musteri_No, "
               "Sahis_Adi, Sahis_Soyad, Sahis_Tel, Adres1, Adres2, Adres3, Gor_Kisi, Gor_Pozis, Gor_Kont1, "
               "Gor_Kont2, Sebep, Onemlilik, Konu_Baslik, Aciklama, Tah_Sure, Puan, Gor_Neticesi, Tamamlandi, "
               "Sonraki_Rand, Sahis_No, Baslamasi_Ger_Tar, Baslamasi_Ger_Saat, Bit_Bek_Tar, Bit_Bek_Saat, "
               "Bas_Tar, Bas_Saat, Bit_Tar, Bit_Saat) VALUES (:at, 'P1', 'Ayşe', 'Işık', 'C-1', 'Şükrü', "
               "'O''Brien', '0212', 'Adres 1', 'Adres 2', 'İstanbul', 'Gül', 'Müdür', '0555', 'g@x.tr', "
               "'Tanıtım', 'Yüksek', 'Başlık', 'Notlar', '7', 8, 'Olumlu', 'True', 'False', 5, :bt, :bs, "
               ":et, :es, :bt, :bs, :et, :es)"),
             {{L("at"), grsPrtAn(2023, 12, 20)},
              {L("bt"), grsPrtAn(2024, 1, 1)},
              {L("bs"), gorusmeSaati(grsPrtAn(2024, 1, 1, 9))},
              {L("et"), grsPrtAn(2024, 1, 2)},
              {L("es"), gorusmeSaati(grsPrtAn(2024, 1, 2, 11))}});
    kaynak = db->scalar(L("SELECT MAX(Kayit_no) FROM Gorusmeler")).toInt();
    const SqlParams k{{L("k"), kaynak}};
    db->exec(L("INSERT INTO Gorusme_Yapanlar (Sira_No, Gorusme_Yapan) VALUES (:k, 'P1')"), k);
    db->exec(L("INSERT INTO Gorusme_Yapanlar (Sira_No, Gorusme_Yapan) VALUES (:k, 'O''NEIL')"), k);
    db->exec(L("INSERT INTO Gorusme_Urunleri (Islem_no, Stok_Kodu, Stok_Adi, Aciklama) "
               "VALUES (:k, 'S-1', 'Ürün ''bir''', 'konuşuldu')"),
             k);
    db->exec(L("INSERT INTO Gorusme_Urunleri (Islem_no, Stok_Kodu, Stok_Adi) VALUES (:k, 'S''2', 'İki')"), k);
    db->exec(L("INSERT INTO Gorusme_Harc (Sira_No, Harcama, Harcama_Dov, Harcama_Acik) "
               "VALUES (:k, 150, 'TL', 'Yol')"),
             k);

    readRows();
    registerGrs_PrtWindows();
    sahibi = std::make_unique<GrsPrtSahibi>(*db);
    sahibi->setObjectName(L("FormRandevu_Belirleme"));
    sahibi->resize(900, 600);
    gosterilen(kaynak);
    showActive(sahibi.get());
  }

  void TearDown() override {
    db->statementSeen = nullptr;
    sahibi.reset();
    GorusmeTest::TearDown();
  }

  // The meeting window showing meeting no.
  void gosterilen(int no) {
    Dataset& m = sahibi->model.TableGorusme;
    m.close();
    m.setParam(L("Kayit_No"), no);
    m.open();
  }

  // "Periyodik" over the meeting window: "Evet" to the question, then the
  // dialog shown and worked by work; the dialog's result and its choice.
  int periyodik(dialogs::Script& script, const std::function<void(TFormGrs_Prt&)>& work, QVariant* choice) {
    script.answer(dialogs::Answer::Yes);
    script.onDialog([&work](QDialog& d) {
      auto& dialog = dynamic_cast<TFormGrs_Prt&>(d);
      dialog.show();
      QApplication::setActiveWindow(&dialog);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
      work(dialog);
      return dialog.result();
    });
    WindowRequest r{L("TFormGrs_Prt")};
    r.showing = Showing::Modal;
    r.owner = sahibi.get();
    return windows::exec(r, choice);
  }

  // Keys: a box ticked or cleared with Space, a number typed over a spin box.
  static void tick(QCheckBox* c) {
    c->setFocus();
    press(Qt::Key_Space);
  }
  static void typeNumber(QSpinBox* s, const QString& n) {
    s->setFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(n);
  }

  int count(const char* sql) { return db->scalar(L(sql), {{L("k"), kaynak}}).toInt(); }

  int kaynak = 0;
  std::unique_ptr<GrsPrtSahibi> sahibi;
};
BALMO_ON_BOTH_ENGINES(GrsPrt);

const QString grsPrtDevam = L("Periyodik Randevu İşlemine Devam Etmek İstiyormusunuz...?");

}  // namespace

// The dialog shows the source's start and length, starts on "Direkt Zaman",
// and its boxes tick as the rules say; clearing a box clears nothing else.
TEST_P(GrsPrt, PresetAndTickRules) {
  dialogs::Script script;
  QVariant choice;
  const int result = periyodik(
      script,
      [](TFormGrs_Prt& d) {
        EXPECT_EQ(d.windowTitle(), L("Görüşme Periyotları"));
        EXPECT_EQ(d.Edit1->text(), L("01.01.2024"));
        EXPECT_EQ(d.Edit2->text(), L("09:00"));
        EXPECT_TRUE(d.Edit1->isReadOnly());
        EXPECT_EQ(d.SpinEdit3->value(), 1);
        EXPECT_EQ(d.SpinEdit5->value(), 2);
        EXPECT_EQ(d.SpinEdit6->value(), 1);
        EXPECT_EQ(d.ComboBox2->currentText(), L("Pazartesi"));
        screenshot(&d, "Grs_Prt");

        QCheckBox* const all[] = {d.CheckBox7, d.CheckBox4, d.CheckBox1, d.CheckBox2,
                                  d.CheckBox3, d.CheckBox6, d.CheckBox5};
        const auto ticked = [&] {
          QStringList on;
          for (QCheckBox* c : all)
            if (c->isChecked()) on << c->text();
          return on.join(L(","));
        };
        EXPECT_EQ(ticked(), L("Direkt Zaman"));
        const struct {
          std::vector<QCheckBox*> clicks;  // from the start, each with Space
          const char* ticked;
        } cases[] = {
            {{d.CheckBox4}, "Ay Sonu"},
            {{d.CheckBox4, d.CheckBox1}, "Haftanın Günü"},
            {{d.CheckBox2, d.CheckBox5}, "Her Ayın,Tekrar Sayısı"},
            {{d.CheckBox3, d.CheckBox5, d.CheckBox6}, "Periyodik Gün,Bitiş Tarihi"},
            {{d.CheckBox3, d.CheckBox6, d.CheckBox5}, "Periyodik Gün,Tekrar Sayısı"},
            {{d.CheckBox1, d.CheckBox5, d.CheckBox7}, "Direkt Zaman"},
            {{d.CheckBox1, d.CheckBox5, d.CheckBox1}, "Tekrar Sayısı"},
            {{d.CheckBox7}, ""},
        };
        for (const auto& c : cases) {
          // Back to the start: "Direkt Zaman" alone.
          if (!d.CheckBox7->isChecked()) tick(d.CheckBox7);
          for (QCheckBox* b : c.clicks) tick(b);
          EXPECT_EQ(ticked(), L(c.ticked)) << c.ticked;
        }
        press(Qt::Key_Escape);
      },
      &choice);
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(messages(script), QStringList{L("Periyodik Randevu: ") + grsPrtDevam});
  EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusmeler"), 1);
}

// OK without a limit or a direct moment, and a direct moment not after the
// source's start, are refused with the dialog open; a minute later makes one
// copy whose actual times are left to fill; a count without a pattern
// closes the dialog and makes nothing.
TEST_P(GrsPrt, RefusalsAndTheDirectCopy) {
  dialogs::Script script;
  QVariant choice;
  int result = periyodik(
      script,
      [this](TFormGrs_Prt& d) {
        tick(d.CheckBox4);  // "Ay Sonu" without a count or an end date
        d.BitBtn1->setFocus();
        press(Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        tick(d.CheckBox7);
        d.MaskEdit2->setFocus();
        d.MaskEdit2->selectAll();
        typeIntoFocus(L("0900"));
        EXPECT_EQ(d.MaskEdit2->text(), L("09:00"));
        d.BitBtn1->setFocus();
        press(Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(focused(), d.dxDateEdit3);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusmeler"), 1);
        d.MaskEdit2->setFocus();
        d.MaskEdit2->selectAll();
        typeIntoFocus(L("0901"));
        d.BitBtn1->setFocus();
        press(Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
      },
      &choice);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(messages(script),
            (QStringList{L("Periyodik Randevu: ") + grsPrtDevam,
                         L("Periyodik Randevu: Periyodik Zaman Dilimlerini Üretme Modellerinden Birini Seçmek "
                           "Zorundasınız...!"),
                         L("Periyodik Randevu: Periyodik Belirttiğiniz Zaman Dilimini Lütfen Kontrol Ediniz...!")}));
  ASSERT_EQ(choice.toList().size(), 1);
  Dataset copy(db.get(), L("Select * From Gorusmeler Where Kayit_no=:k"));
  copy.setParam(L("k"), choice.toList().at(0));
  copy.open();
  ASSERT_EQ(copy.recordCount(), 1);
  EXPECT_EQ(gorusmeAni(copy.value(L("Baslamasi_Ger_Tar")), copy.value(L("Baslamasi_Ger_Saat"))),
            grsPrtAn(2024, 1, 1, 9, 1));
  EXPECT_EQ(gorusmeAni(copy.value(L("Bit_Bek_Tar")), copy.value(L("Bit_Bek_Saat"))), grsPrtAn(2024, 1, 2, 11, 2));
  for (const char* f : {"Bas_Tar", "Bas_Saat", "Bit_Tar", "Bit_Saat"}) EXPECT_TRUE(copy.field(L(f)).isNull()) << f;

  // A count without a pattern: closed, nothing made.
  dialogs::Script again;
  result = periyodik(
      again,
      [](TFormGrs_Prt& d) {
        tick(d.CheckBox5);
        d.BitBtn1->setFocus();
        press(Qt::Key_Return);
      },
      &choice);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(choice.toList().isEmpty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusmeler"), 2);
  EXPECT_EQ(fixtures::companyInvariants(*db), QStringList());
}

// "Çarşamba" three times from Monday 01.01.2024: three meetings a week apart,
// each as long as the source, marked as generated from it, with its
// attendees and products (quotes kept) and without its expense. A generated
// meeting warns before it is repeated.
TEST_P(GrsPrt, ASeriesCopiesAttendeesAndProductsButNotExpenses) {
  dialogs::Script script;
  QVariant choice;
  const int result = periyodik(
      script,
      [](TFormGrs_Prt& d) {
        tick(d.CheckBox1);
        d.ComboBox2->setFocus();
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        EXPECT_EQ(d.ComboBox2->currentText(), L("Çarşamba"));
        tick(d.CheckBox5);
        typeNumber(d.SpinEdit4, L("3"));
        d.BitBtn1->setFocus();
        press(Qt::Key_Return);
      },
      &choice);
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(choice.toList().size(), 3);

  Dataset made(db.get(), L("Select * From Gorusmeler Where Onc_Kayit_No=:k Order By Baslamasi_Ger_Tar"));
  made.setParam(L("k"), kaynak);
  made.open();
  ASSERT_EQ(made.recordCount(), 3);
  Dataset source(db.get(), L("Select * From Gorusmeler Where Kayit_no=:k"));
  source.setParam(L("k"), kaynak);
  source.open();
  const QList<QDateTime> starts{grsPrtAn(2024, 1, 3, 9), grsPrtAn(2024, 1, 10, 9), grsPrtAn(2024, 1, 17, 9)};
  QStringList numbers;
  for (int i = 0; i < 3; ++i, made.next()) {
    SCOPED_TRACE(i);
    const QDateTime bas = gorusmeAni(made.value(L("Baslamasi_Ger_Tar")), made.value(L("Baslamasi_Ger_Saat")));
    const QDateTime bit = gorusmeAni(made.value(L("Bit_Bek_Tar")), made.value(L("Bit_Bek_Saat")));
    EXPECT_EQ(bas, starts.at(i));
    EXPECT_EQ(bit, starts.at(i).addDays(1).addSecs(2 * 3600 + 60));
    EXPECT_EQ(gorusmeAni(made.value(L("Bas_Tar")), made.value(L("Bas_Saat"))), bas);
    EXPECT_EQ(gorusmeAni(made.value(L("Bit_Tar")), made.value(L("Bit_Saat"))), bit);
    EXPECT_EQ(made.value(L("Sonraki_Rand")).toString(), L("True"));
    EXPECT_EQ(made.value(L("Onc_Kayit_No")).toInt(), kaynak);
    EXPECT_EQ(made.value(L("Tamamlandi")).toString(), L("False"));
    EXPECT_EQ(made.field(L("Alinma_Tarih")).asDateTime().date(), QDate::currentDate());
    for (const char* f : {"Sahis_No", "Alan_Kisi", "Onemlilik", "Ran_Alan_Ad", "Ran_Alan_Soyad", "Musteri_No",
                          "Gor_Kisi", "Gor_Pozis", "Gor_Kont1", "Gor_Kont2", "Adres1", "Adres2", "Adres3",
                          "Sahis_Tel", "Sahis_Adi", "Sahis_Soyad", "Sebep"})
      EXPECT_EQ(made.value(L(f)).toString(), source.value(L(f)).toString()) << f;
    for (const char* f : {"Konu_Baslik", "Aciklama", "Tah_Sure", "Puan", "Gor_Neticesi"})
      EXPECT_TRUE(made.field(L(f)).isNull()) << f;
    numbers << made.value(L("Kayit_no")).toString();
    const SqlParams no{{L("n"), made.value(L("Kayit_no"))}};
    Dataset people(db.get(), L("Select Gorusme_Yapan From Gorusme_Yapanlar Where Sira_No=:n Order By Kayit_No"));
    people.setParam(L("n"), made.value(L("Kayit_no")));
    people.open();
    EXPECT_EQ(listedColumn(people, L("Gorusme_Yapan")), L("P1,O'NEIL"));
    Dataset products(db.get(),
                     L("Select Stok_Kodu, Stok_Adi, Aciklama From Gorusme_Urunleri Where Islem_no=:n Order By Kayit_no"));
    products.setParam(L("n"), made.value(L("Kayit_no")));
    products.open();
    EXPECT_EQ(listedColumn(products, L("Stok_Kodu")), L("S-1,S'2"));
    EXPECT_EQ(listedColumn(products, L("Stok_Adi")), L("Ürün 'bir',İki"));
    EXPECT_EQ(listedColumn(products, L("Aciklama")), L(","));
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Gorusme_Harc WHERE Sira_No=:n"), no).toInt(), 0);
  }
  QStringList chosen;
  for (const QVariant& v : choice.toList()) chosen << v.toString();
  EXPECT_EQ(chosen, numbers);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusme_Harc"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusme_Yapanlar WHERE Sira_No=:k"), 2);
  EXPECT_EQ(fixtures::companyInvariants(*db), QStringList());

  // A generated meeting as the source: warned, and "Hayır" opens nothing.
  gosterilen(numbers.at(0).toInt());
  dialogs::Script no;
  no.answer(dialogs::Answer::No);
  WindowRequest r{L("TFormGrs_Prt")};
  r.showing = Showing::Modal;
  r.owner = sahibi.get();
  EXPECT_EQ(windows::exec(r), QDialog::Rejected);
  EXPECT_EQ(messages(no), QStringList{L("Periyodik Randevu: Periyodik Üretilmiş Bir Randevuyu Tekrar Periyodik "
                                        "Olarak Üretmek Üzeresiniz...!\r\n") +
                                      grsPrtDevam});
  EXPECT_TRUE(no.unused().isEmpty());
}

// A statement refused while the second meeting's products are written: the
// first meeting and its children go too, the dialog stays with the choice,
// and OK again writes the whole series.
TEST_P(GrsPrt, AFailureMidwayLeavesNothing) {
  int productWrites = 0;
  db->statementSeen = [&productWrites](const QString& sql, const SqlParams&) {
    if (sql.contains(L("INSERT INTO Gorusme_Urunleri")) && ++productWrites == 2)
      throw DatabaseError(L("Bağlantı koptu"));
  };
  dialogs::Script script;
  QVariant choice;
  const int result = periyodik(
      script,
      [this](TFormGrs_Prt& d) {
        tick(d.CheckBox3);
        typeNumber(d.SpinEdit2, L("10"));
        tick(d.CheckBox5);
        typeNumber(d.SpinEdit4, L("3"));
        d.BitBtn1->setFocus();
        press(Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusmeler"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusme_Yapanlar"), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusme_Urunleri"), 2);
        EXPECT_EQ(fixtures::companyInvariants(*db), QStringList());
        db->statementSeen = nullptr;
        d.BitBtn1->setFocus();
        press(Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
      },
      &choice);
  EXPECT_EQ(result, QDialog::Accepted);
  ASSERT_EQ(messages(script).size(), 2);
  EXPECT_TRUE(messages(script).at(1).contains(L("Bağlantı koptu")));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusmeler WHERE Onc_Kayit_No=:k"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusme_Yapanlar"), 8);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusme_Urunleri"), 8);
  EXPECT_EQ(fixtures::companyInvariants(*db), QStringList());
}

// Without a saved meeting to repeat the dialog does not open: no meeting
// window, an empty one, one whose meeting is being edited.
TEST_P(GrsPrt, OpensOnlyOverASavedMeeting) {
  const struct {
    const char* name;
    std::function<QWidget*()> owner;
    const char* message;
  } cases[] = {
      {"no meeting window", [] { return nullptr; }, "Periyodik Olarak Üretilecek Bir Randevu Seçilmedi...!"},
      {"no meeting",
       [this]() -> QWidget* {
         gosterilen(-1);
         return sahibi.get();
       },
       "Periyodik Olarak Üretilecek Bir Randevu Seçilmedi...!"},
      {"being edited",
       [this]() -> QWidget* {
         gosterilen(kaynak);
         sahibi->model.TableGorusme.edit();
         return sahibi.get();
       },
       "Randevuyu Periyodik Olarak Üretmeden Önce Kaydediniz...!"},
  };
  for (const auto& c : cases) {
    dialogs::Script script;
    WindowRequest r{L("TFormGrs_Prt")};
    r.showing = Showing::Modal;
    r.owner = c.owner();
    EXPECT_EQ(windows::exec(r), QDialog::Rejected) << c.name;
    EXPECT_EQ(messages(script), QStringList{L("Periyodik Randevu: ") + L(c.message)}) << c.name;
  }
  sahibi->model.TableGorusme.cancel();
  EXPECT_EQ(count("SELECT COUNT(*) FROM Gorusmeler"), 1);
}
