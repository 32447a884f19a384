// The repair form's trips, technician periods and expenses windows on a
// whole company of each engine, opened as the program opens them (the
// repair window's "Araç Takip" and "Diğer Kayıtlar", the periods by name
// over the repair window on a service row) and driven with their keys: what
// they refuse, what they write and what the form's rules make of it (the
// driven kilometres on the header, the hours on the service row).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "common/Is_Nedeni.h"
#include "common/PersonelAra.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/Arac_Kullanim.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Form.h"
#include "service/Ariza_Giderleri.h"
#include "service/ServiceWindows.h"
#include "service/Teknik_Mesai.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

class AracKullanim : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    settings();
    currencies(false);
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M1', 'C1', 'ABC MARKET', 'S')"));
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Car_Kod, Tamamlandi) "
               "VALUES ('Gelen Ariza', 1, '4600', 'M1', 'C1', 'False')"));
    key = db->scalar(L("SELECT Kayit_no FROM Ariza_Form")).toLongLong();
    registerWindows();
  }

  int count(const QString& sql) { return db->scalar(sql, {{L("n"), key}}).toInt(); }

  qint64 key = 0;
};
BALMO_ON_BOTH_ENGINES(AracKullanim);

// The staff picker's answer: the member whose name begins with `name`, by
// its filter and OK; no name: cancelled.
std::function<int(QDialog&)> arkPicksStaff(const char* name) {
  return [name](QDialog& d) {
    EXPECT_EQ(d.objectName(), L("FormPersonelAra"));
    if (!name) return int(QDialog::Rejected);
    showActive(&d);
    if (auto* f = qobject_cast<TFormPersonelAra*>(&d)) retype(f->EditAd, L(name));
    d.findChild<QPushButton*>(L("BitBtn1"))->click();
    return d.result();
  };
}

// Text typed a character at a time into whatever has the focus then: the
// first character typed into a grid opens the cell's editor, which takes the
// rest.
void arkTypeEach(const QString& text) {
  for (const QChar c : text) typeIntoFocus(QString(c));
}

}  // namespace

// "Araç Takip": a trip without a plate is refused, one whose start lies above
// its end stays typed, a saved one shows its kilometres on the form's header;
// the plates offered are those used before the window was made; a delete
// asks and takes the kilometres off the header.
TEST_P(AracKullanim, TripsAreTypedWithKeysAndTheirKilometresReachTheHeader) {
  db->exec(L("INSERT INTO Servis_Arac_Kll (Islem_No, Plakasi, Baslangic_Km, Bitis_Km, Yapilan_Km) "
             "VALUES (999, '34 ABC 12', 0, 10, 10)"));
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& v = w->form.TableServis_Arac_Kll;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* t = qobject_cast<TFormArac_Kullanim*>(&d);
      EXPECT_NE(t, nullptr) << d.objectName().toStdString();
      if (!t) return int(QDialog::Rejected);
      showActive(t, t->DBGrid1->view());
      EXPECT_EQ(t->windowTitle(), L("Araç Kullanımı"));
      EXPECT_EQ(t->DBComboBoxPlakasi->count(), 1);
      EXPECT_FALSE(t->BtnKaydet->isEnabled());

      press(Qt::Key_F8);
      EXPECT_EQ(v.state(), DatasetState::Insert);
      EXPECT_EQ(focused(), t->DBComboBoxPlakasi);
      EXPECT_FALSE(t->DBGrid1->isEnabled());
      EXPECT_FALSE(t->BtnYeni->isEnabled());
      press(Qt::Key_F2);
      EXPECT_EQ(messages(script), QStringList{L("Plaka Belirtimi: Lütfen Servise Çıkan Araç Plakasını Belirtiniz...")});
      EXPECT_EQ(v.state(), DatasetState::Insert);
      EXPECT_EQ(focused(), t->DBComboBoxPlakasi);

      // The plate used before, chosen from the list.
      press(Qt::Key_Down);
      EXPECT_EQ(t->DBComboBoxPlakasi->currentText(), L("34 ABC 12"));
      press(Qt::Key_Return);
      EXPECT_EQ(focused(), t->DBEditYol_Cikis_Zmn);
      retype(t->DBEditBaslangic_Km, L("1200"));
      retype(t->DBEditBitis_Km, L("1000"));
      t->DBEditSebep->setFocus();
      press(Qt::Key_F2);
      EXPECT_EQ(v.state(), DatasetState::Insert);  // refused by the form, without a word
      EXPECT_EQ(focused(), t->DBEditBitis_Km);
      EXPECT_EQ(messages(script).size(), 1);

      retype(t->DBEditBitis_Km, L("1250"));
      press(Qt::Key_F2);
      EXPECT_FALSE(v.editing());
      EXPECT_EQ(numberOf(v, L("Yapilan_Km")), 50);
      EXPECT_TRUE(t->DBGrid1->isEnabled());

      // A second trip on a new plate.
      press(Qt::Key_F8);
      typeIntoFocus(L("06 XYZ 99"));
      retype(t->DBEditBaslangic_Km, L("300"));
      retype(t->DBEditBitis_Km, L("400"));
      press(Qt::Key_F2);
      EXPECT_FALSE(v.editing());
      EXPECT_EQ(v.recordCount(), 2);
      EXPECT_EQ(t->DBComboBoxPlakasi->count(), 1);  // the list is made once
      screenshot(t, "Arac_Kullanim");
      press(Qt::Key_Escape);
      return t->result();
    });
    w->AracTakip1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Servis_Arac_Kll WHERE Islem_No=:n")), 2);
  EXPECT_EQ(db->scalar(L("SELECT Yapilan_Km FROM Servis_Arac_Kll WHERE Plakasi='34 ABC 12' AND Islem_No=:n"),
                       {{L("n"), key}})
                .toDouble(),
            50);
  EXPECT_EQ(db->scalar(L("SELECT Yol_Suresi FROM Ariza_Form")).toDouble(), 150);
  EXPECT_EQ(numberOf(w->form.TableAriza_Form, L("Yol_Suresi")), 150);
  expectInvariants();

  // Opened again: both plates; the delete asks, No keeps the trip.
  for (const dialogs::Answer answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    dialogs::Script script;
    script.answer(answer);
    QStringList plates;
    script.onDialog([&](QDialog& d) {
      auto* t = qobject_cast<TFormArac_Kullanim*>(&d);
      if (!t) return int(QDialog::Rejected);
      showActive(t, t->DBGrid1->view());
      for (int i = 0; i < t->DBComboBoxPlakasi->count(); ++i) plates << t->DBComboBoxPlakasi->itemText(i);
      plates.sort();
      v.locate(L("Plakasi"), L("06 XYZ 99"));
      press(Qt::Key_F10, Qt::ControlModifier);
      press(Qt::Key_Escape);
      return t->result();
    });
    w->AracTakip1->trigger();
    EXPECT_EQ(plates, (QStringList{L("06 XYZ 99"), L("34 ABC 12")}));
    EXPECT_EQ(messages(script),
              QStringList{L("Kayıt Silme: Aktif Araç Kaydını Silmek İstediğinize Eminmisiniz...?")});
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Servis_Arac_Kll WHERE Islem_No=:n")), 1);
  EXPECT_EQ(db->scalar(L("SELECT Yol_Suresi FROM Ariza_Form")).toDouble(), 50);
  expectInvariants();

  // A form not saved yet has no key to give a trip: nothing new is typed.
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });  // the customer picker
    press(Qt::Key_F8);
    ASSERT_EQ(w->form.TableAriza_Form.state(), DatasetState::Insert);
    script.onDialog([&](QDialog& d) {
      auto* t = qobject_cast<TFormArac_Kullanim*>(&d);
      if (!t) return int(QDialog::Rejected);
      showActive(t, t->DBGrid1->view());
      EXPECT_FALSE(t->BtnYeni->isEnabled());
      press(Qt::Key_F8);
      EXPECT_FALSE(v.editing());
      press(Qt::Key_Escape);
      return t->result();
    });
    w->AracTakip1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Servis_Arac_Kll")).toInt(), 2);
}

// The periods of a service row, opened by name over the repair window: "Yeni"
// takes the staff member from the picker, an empty one is refused, a start
// after the end stays typed; the saved periods give the service row its
// hours and minutes, and a delete asks first.
TEST_P(AracKullanim, PeriodsTakeTheStaffFromThePickerAndGiveTheServiceItsHours) {
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod) VALUES ('P01', 'AYŞE', 'YILMAZ', 'P01')"));
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod) VALUES ('P02', 'MEHMET', 'KAYA', 'P02')"));
  db->exec(L("INSERT INTO Teknik_Servis (Islem_no, Servis_Adi, Ucret, Doviz, Kdv_O, Kdv_Durum, Durum, Son_Durum, "
             "Hesapla) VALUES (:n, 'MONTAJ', 0, 'TL', 18, 'Dahil', 'True', 'False', 'False')"),
           {{L("n"), key}});
  const qint64 servis = db->scalar(L("SELECT Kayit_no FROM Teknik_Servis")).toLongLong();
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(valueOf(w->form.TableTeknik_Servis, L("Kayit_no")).toLongLong(), servis);
  Dataset& m = w->form.TableTeknik_Personel_Mesai;
  const auto periods = [&](std::function<void(TFormeknik_Mesai&)> drive,
                           std::initializer_list<std::function<int(QDialog&)>> pickers = {},
                           std::optional<dialogs::Answer> answer = std::nullopt) {
    dialogs::Script script;
    if (answer) script.answer(*answer);
    script.onDialog([&](QDialog& d) {
      auto* t = qobject_cast<TFormeknik_Mesai*>(&d);
      EXPECT_NE(t, nullptr) << d.objectName().toStdString();
      if (!t) return int(QDialog::Rejected);
      showActive(t, t->DBGrid1->view());
      drive(*t);
      if (t->isVisible()) press(Qt::Key_Escape);
      return t->result();
    });
    for (const auto& p : pickers) script.onDialog(p);
    WindowRequest r{L("TFormeknik_Mesai")};
    r.owner = w;
    r.showing = Showing::Modal;
    windows::exec(r);
    EXPECT_TRUE(script.unanswered().isEmpty());
    return messages(script);
  };
  const auto hours = [&] {
    return db->scalar(L("SELECT Hiz_Saat FROM Teknik_Servis WHERE Kayit_no=:k"), {{L("k"), servis}}).toInt() * 100 +
           db->scalar(L("SELECT Hiz_dk FROM Teknik_Servis WHERE Kayit_no=:k"), {{L("k"), servis}}).toInt();
  };

  // The picker cancelled: the period stays new and empty, and is refused.
  EXPECT_EQ(periods(
                [&](TFormeknik_Mesai& t) {
                  EXPECT_EQ(t.windowTitle(), L("Teknik Mesai"));
                  press(Qt::Key_F8);
                  EXPECT_EQ(m.state(), DatasetState::Insert);
                  EXPECT_TRUE(t.SpeedButtonPersonel->isEnabled());
                  press(Qt::Key_F2);
                  EXPECT_EQ(m.state(), DatasetState::Insert);
                  EXPECT_EQ(focused(), t.DBEditPErsonel_no);
                },
                {arkPicksStaff(nullptr)}),
            QStringList{L("Personel Belirtimi: Lütfen Arızada Çalışan Personelli Belirtiniz...")});
  EXPECT_FALSE(m.editing());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Teknik_Personel_Mesai")).toInt(), 0);

  // Two periods, one refused on the way: 10:00 to 12:30 and 13:00 to 13:45.
  EXPECT_EQ(periods(
                [&](TFormeknik_Mesai& t) {
                  const struct {
                    const char *bas, *bit;
                    bool saved;
                  } rows[] = {{"01.03.2024 12:00", "01.03.2024 10:00", false},
                              {"01.03.2024 10:00", "01.03.2024 12:30", true},
                              {"01.03.2024 13:00", "01.03.2024 13:45", true}};
                  for (const auto& r : rows) {
                    SCOPED_TRACE(r.bas);
                    if (!m.editing()) press(Qt::Key_F8);
                    EXPECT_EQ(t.DBEditPErsonel_no->text(), L("P02"));
                    EXPECT_EQ(t.DBEditPersonel_Adi->text(), L("MEHMET KAYA"));
                    retype(t.DBEditBas_Zamani, L(r.bas));
                    retype(t.DBEditBit_Zamani, L(r.bit));
                    t.DBEditHizmet_Yeri->setFocus();
                    press(Qt::Key_F2);
                    EXPECT_EQ(m.editing(), !r.saved);
                    if (!r.saved) EXPECT_EQ(focused(), t.DBEditBit_Zamani);
                  }
                  EXPECT_EQ(m.recordCount(), 2);
                  screenshot(&t, "Teknik_Mesai");
                },
                {arkPicksStaff("MEH"), arkPicksStaff("MEH")}),
            QStringList());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Teknik_Personel_Mesai WHERE Islem_no=:k AND PErsonel_no='P02' AND "
                         "Personel_Adi='MEHMET KAYA'"),
                       {{L("k"), servis}})
                .toInt(),
            2);
  EXPECT_EQ(hours(), 315);  // 3 h 15 min

  // The delete asks: No keeps the period, Yes takes it and its time.
  for (const dialogs::Answer answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    EXPECT_EQ(periods(
                  [&](TFormeknik_Mesai&) {
                    m.first();  // 10:00 to 12:30
                    press(Qt::Key_F10, Qt::ControlModifier);
                  },
                  {}, answer),
              QStringList{L("Kayıt Silme: Aktif Mesai Kaydını Silmek İstediğinize Eminmisiniz...?")});
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Teknik_Personel_Mesai")).toInt(), 1);
  EXPECT_EQ(hours(), 45);
  expectInvariants();

  // Without a repair form above it nothing opens.
  {
    dialogs::Script script;
    WindowRequest r{L("TFormeknik_Mesai")};
    r.showing = Showing::Modal;
    EXPECT_EQ(windows::exec(r), int(QDialog::Rejected));
    EXPECT_TRUE(script.shown().isEmpty());
  }
}

// The staff of a period by keys: F5 in "Personel No" opens the picker as
// its button does, and a number typed there brings the name from the staff
// list, an unknown or empty one empties it, so the name saved is never
// another member's.
TEST_P(AracKullanim, PeriodsTakeTheStaffByF5OrByATypedNumber) {
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod) VALUES ('P01', 'AYŞE', 'YILMAZ', 'P01')"));
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod) VALUES ('P02', 'MEHMET', 'KAYA', 'P02')"));
  db->exec(L("INSERT INTO Teknik_Servis (Islem_no, Servis_Adi, Ucret, Doviz, Kdv_O, Kdv_Durum, Durum, Son_Durum, "
             "Hesapla) VALUES (:n, 'MONTAJ', 0, 'TL', 18, 'Dahil', 'True', 'False', 'False')"),
           {{L("n"), key}});
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& m = w->form.TableTeknik_Personel_Mesai;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* t = qobject_cast<TFormeknik_Mesai*>(&d);
    EXPECT_NE(t, nullptr) << d.objectName().toStdString();
    if (!t) return int(QDialog::Rejected);
    showActive(t, t->DBGrid1->view());
    // A new period, the picker cancelled.
    script.onDialog(arkPicksStaff(nullptr));
    press(Qt::Key_F8);
    EXPECT_EQ(focused(), t->DBEditPErsonel_no);
    const struct {
      const char *typed, *name;
    } typed[] = {{"P01", "AYŞE YILMAZ"}, {"X99", ""}, {"p02", "MEHMET KAYA"}, {"", ""}};
    for (const auto& c : typed) {
      SCOPED_TRACE(c.typed);
      retype(t->DBEditPErsonel_no, L(c.typed));
      press(Qt::Key_Tab);
      EXPECT_EQ(t->DBEditPersonel_Adi->text(), L(c.name));
      EXPECT_EQ(textOf(m, L("Personel_Adi")), L(c.name));
    }
    // F5 in the box: the picker, over a number typed and not yet left.
    retype(t->DBEditPErsonel_no, L("P01"));
    script.onDialog(arkPicksStaff("MEH"));
    press(Qt::Key_F5);
    EXPECT_EQ(t->DBEditPErsonel_no->text(), L("P02"));
    EXPECT_EQ(t->DBEditPersonel_Adi->text(), L("MEHMET KAYA"));
    EXPECT_EQ(focused(), t->DBEditPErsonel_no);
    retype(t->DBEditBas_Zamani, L("01.03.2024 10:00"));
    retype(t->DBEditBit_Zamani, L("01.03.2024 11:00"));
    press(Qt::Key_F2);
    EXPECT_FALSE(m.editing());
    // Changed later: the typed number renames the period.
    t->DBGrid1->view()->setFocus();
    press(Qt::Key_F7);
    retype(t->DBEditPErsonel_no, L("P01"));
    press(Qt::Key_F2);
    EXPECT_FALSE(m.editing());
    // F5 outside the staff box, or while browsing, opens nothing.
    t->DBGrid1->view()->setFocus();
    press(Qt::Key_F5);
    t->DBEditPErsonel_no->setFocus();
    press(Qt::Key_F5);
    press(Qt::Key_Escape);
    return t->result();
  });
  WindowRequest r{L("TFormeknik_Mesai")};
  r.owner = w;
  r.showing = Showing::Modal;
  windows::exec(r);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(db->scalar(L("SELECT PErsonel_no || '/' || Personel_Adi FROM Teknik_Personel_Mesai")).toString(),
            L("P01/AYŞE YILMAZ"));
  expectInvariants();
}

// "Diğer Kayıtlar": expenses typed into the grid and saved as the window
// closes, the description through the long-text editor, a row with neither
// code nor text refused and given up, F10 deleting after the question.
TEST_P(AracKullanim, ExpensesAreTypedInTheGridAndDeletedAfterTheQuestion) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const auto expenses = [&](std::function<void(TFormAriza_Giderleri&)> drive,
                            std::function<int(QDialog&)> inner = {},
                            std::optional<dialogs::Answer> answer = std::nullopt) {
    dialogs::Script script;
    if (answer) script.answer(*answer);
    script.onDialog([&](QDialog& d) {
      auto* t = qobject_cast<TFormAriza_Giderleri*>(&d);
      EXPECT_NE(t, nullptr) << d.objectName().toStdString();
      if (!t) return int(QDialog::Rejected);
      showActive(t, t->DBGrid1->view());
      drive(*t);
      if (t->isVisible()) QTest::mouseClick(t->BitBtnKapat, Qt::LeftButton);
      return t->result();
    });
    if (inner) script.onDialog(inner);
    w->DigerKayitlar1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
    return messages(script);
  };
  const auto rows = [&] {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Aciklama, Baslangic_Deger, Bitis_Deger FROM Ariza_Masraf WHERE Islem_no=:n "
                             "ORDER BY Kayit_no"),
                           {{L("n"), key}});
    while (q.next()) out << q.value(0).toString() + L("|") + q.value(1).toString() + L("|") + q.value(2).toString();
    db->release(q);
    return out;
  };

  // Typed into the empty list, Enter to the next cell, saved on closing.
  EXPECT_EQ(expenses([&](TFormAriza_Giderleri& t) {
              EXPECT_EQ(t.windowTitle(), L("Diğer Açıklamalar"));
              arkTypeEach(L("KABLO"));
              press(Qt::Key_Return);
              arkTypeEach(L("10"));
              press(Qt::Key_Return);
              arkTypeEach(L("25"));
              screenshot(&t, "Ariza_Giderleri");
            }),
            QStringList());
  EXPECT_EQ(rows(), QStringList{L("KABLO|10|25")});
  EXPECT_FALSE(w->form.TableAriza_Masraf.editing());

  // The description's button: the long-text editor on the row's Aciklama.
  QString shownText, shownCaption;
  EXPECT_EQ(expenses(
                [&](TFormAriza_Giderleri& t) {
                  t.DBGrid1->setCurrentColumn(L("Aciklama"));
                  press(Qt::Key_F2);  // the cell's editor, with its button
                  auto* button = t.DBGrid1->view()->findChild<QAction*>(L("AciklamaEllipsis"));
                  ASSERT_NE(button, nullptr);
                  button->trigger();
                  QApplication::processEvents();
                },
                [&](QDialog& d) {
                  auto* e = qobject_cast<TFormIs_Neden*>(&d);
                  EXPECT_NE(e, nullptr) << d.objectName().toStdString();
                  if (!e) return int(QDialog::Rejected);
                  showActive(e, e->DBMemo1);
                  shownCaption = e->windowTitle();
                  shownText = e->DBMemo1->toPlainText();
                  e->DBMemo1->selectAll();
                  typeIntoFocus(L("KABLO VE SOKET DEĞİŞTİ"));
                  e->BitBtn1->click();
                  return e->result();
                }),
            QStringList());
  EXPECT_EQ(shownCaption, L("Açıklama"));
  EXPECT_EQ(shownText, L("KABLO"));
  EXPECT_EQ(rows(), QStringList{L("KABLO VE SOKET DEĞİŞTİ|10|25")});

  // A row with only a meter reading is refused as the window closes and given up.
  EXPECT_EQ(expenses([&](TFormAriza_Giderleri& t) {
              t.DBGrid1->setCurrentColumn(L("Baslangic_Deger"));
              press(Qt::Key_Insert);
              arkTypeEach(L("5"));
            }),
            QStringList{L("Bilgi Eksikliği: Bilgilerin Eksiksiz Doldurulduğuna Emin Olunuz...!")});
  EXPECT_EQ(rows(), QStringList{L("KABLO VE SOKET DEĞİŞTİ|10|25")});
  EXPECT_FALSE(w->form.TableAriza_Masraf.editing());

  // F10 asks; No keeps the row, Yes deletes it.
  for (const dialogs::Answer answer : {dialogs::Answer::No, dialogs::Answer::Yes})
    EXPECT_EQ(expenses([&](TFormAriza_Giderleri&) { press(Qt::Key_F10); }, {}, answer),
              QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
  EXPECT_EQ(rows(), QStringList());
  expectInvariants();
}
