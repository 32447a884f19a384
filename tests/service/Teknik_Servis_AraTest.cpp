// The repair search on a whole company of each engine, opened from the
// incoming repair window's "Ara" as the user opens it: its filters through
// its controls (a service name alone, a technician alone, "Hepsi", a date
// range with both days whole, the states, values with quotes and LIKE marks
// taken as text), forms without an account-code row never listed, its
// pickers, the chosen form made current on OK, and the services lists it
// opens beside itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Form.h"
#include "service/ServiceWindows.h"
#include "service/Servis_Hizmetleri.h"
#include "service/Teknik_Servis_Ara.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

class TeknikServisAra : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Tkn_Srv_Snr_Ftr='False'"));
    for (const char* row : {"('C1', 'ABC', 'MARKET')", "('C2', 'DEF', 'LTD')", "('C''3', 'GHİ', 'AŞ')"})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES %1").arg(L(row)));
    db->exec(L("INSERT INTO Servis_Grubu (Servis_Grubu) VALUES ('BEYAZ EŞYA')"));
    db->exec(L("INSERT INTO Servis_Grubu (Servis_Grubu) VALUES ('BİLGİSAYAR')"));
    // Four incoming forms (C9 has no account-code row) and an outgoing one.
    const struct {
      const char *stamp, *kind, *car, *grup, *garanti, *once;
      QDateTime tarih;
    } forms[] = {
        {"F1", "Gelen Ariza", "C1", "BEYAZ EŞYA", "True", "ÇALIŞMIYOR", QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {"F2", "Gelen Ariza", "C2", "BİLGİSAYAR", "False", "", QDateTime(QDate(2024, 3, 5), QTime(10, 30))},
        {"F3", "Gelen Ariza", "C9", "BEYAZ EŞYA", "True", "", QDateTime(QDate(2024, 3, 2), QTime(0, 0))},
        {"F4", "Gelen Ariza", "C'3", "BİLGİSAYAR", "False", "", QDateTime(QDate(2024, 3, 10), QTime(0, 0))},
        {"F5", "Giden Arıza Formu", "C1", "BEYAZ EŞYA", "True", "", QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
    };
    int no = 0;
    for (const auto& f : forms)
      db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Car_Kod, Musteri_no, Servis_Grubu, "
                 "Garantili, Sozlesmeli, Tamamlandi, Yrn_Srv, Arizasi_Onc, Tarih) "
                 "VALUES (:t, :n, :s, :c, 'M1', :g, :w, 'False', 'False', 'False', :o, :d)"),
               {{L("t"), L(f.kind)}, {L("n"), ++no}, {L("s"), L(f.stamp)}, {L("c"), L(f.car)},
                {L("g"), L(f.grup)}, {L("w"), L(f.garanti)}, {L("o"), L(f.once)}, {L("d"), f.tarih}});
    // Services: name, done, technician.
    const struct {
      const char *stamp, *name, *durum, *personel;
    } services[] = {
        {"F1", "EKRAN TAMİRİ", "True", "P01"},   {"F1", "TEMİZLİK", "False", "P02"},
        {"F2", "KART DEĞİŞİMİ", "True", "P02"},  {"F2", "EKRAN AYARI", "False", "P01"},
        {"F3", "EKRAN TAMİRİ", "True", "P01"},   {"F4", "O'RING DEĞİŞİMİ", "True", "P03"},
        {"F5", "EKRAN TAMİRİ", "True", "P01"},
    };
    for (const auto& s : services)
      db->exec(L("INSERT INTO Teknik_Servis (Islem_no, Servis_Adi, Durum, Son_Durum, Personel_No, Personel_Bilgi, "
                 "Ucret, Doviz, Aciklama) SELECT Kayit_no, :a, :d, 'False', :p, :p, 100, 'TL', :a FROM Ariza_Form "
                 "WHERE Cari_Kod=:s"),
               {{L("a"), L(s.name)}, {L("d"), L(s.durum)}, {L("p"), L(s.personel)}, {L("s"), L(s.stamp)}});
    registerWindows();
  }

  void TearDown() override {
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : windows::findAllOpen(L("TFormServis_Hizmetleri"))) w->close();
    }
    closeFrame();
    EXPECT_EQ(FormServis_Hizmetleri, nullptr);
    ArizaTest::TearDown();
  }

  // "Ara" with the search driven by drive, which returns its result.
  void search(TFormAriza_Form* w, const std::function<int(TFormTeknik_Servis_Ara&)>& drive) {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* s = qobject_cast<TFormTeknik_Servis_Ara*>(&d);
      EXPECT_NE(s, nullptr) << d.objectName().toStdString();
      if (!s) return int(QDialog::Rejected);
      showActive(s, s->dxDBGrid1->view());
      return drive(*s);
    });
    w->Ara1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(script.shown().size(), 1);
  }

  static QString listed(TFormTeknik_Servis_Ara& s) { return listedColumn(s.QueryTeknik_Servis, L("Car_Kod")); }
  static bool locateCar(TFormTeknik_Servis_Ara& s, const char* car) {
    return s.QueryTeknik_Servis.locate(L("Car_Kod"), L(car));
  }
};
BALMO_ON_BOTH_ENGINES(TeknikServisAra);

}  // namespace

// Each filter set through the controls and "Filitre Et": the incoming forms
// listed (by account code). C9 has no account-code row and is never
// listed; the outgoing form is never listed either.
TEST_P(TeknikServisAra, TheFiltersListTheMatchingIncomingForms) {
  const struct {
    const char* what;
    std::function<void(TFormTeknik_Servis_Ara&)> set;
    const char* expected;
  } cases[] = {
      {"nothing", [](TFormTeknik_Servis_Ara&) {}, "C1,C2,C'3"},
      {"a service name alone, in any case, done rows only",
       [](TFormTeknik_Servis_Ara& s) { retype(s.EditServis, L("ekran")); }, "C1"},
      {"a technician alone, done rows only", [](TFormTeknik_Servis_Ara& s) { retype(s.EditPersonel_Kod, L("P02")); },
       "C2"},
      {"technician and service on the same row",
       [](TFormTeknik_Servis_Ara& s) {
         retype(s.EditPersonel_Kod, L("P01"));
         retype(s.EditServis, L("KART"));
       },
       ""},
      {"\"Hepsi\" adds nothing", [](TFormTeknik_Servis_Ara& s) { s.ComboBoxServis_Grubu->setCurrentIndex(0); },
       "C1,C2,C'3"},
      {"a service group",
       [](TFormTeknik_Servis_Ara& s) { s.ComboBoxServis_Grubu->setCurrentText(L("BİLGİSAYAR")); }, "C2,C'3"},
      {"a date range, the last day whole",
       [](TFormTeknik_Servis_Ara& s) {
         s.CheckBoxTarih->setChecked(true);
         s.DateEdit1->setDate(QDate(2024, 3, 1));
         s.DateEdit2->setDate(QDate(2024, 3, 5));
       },
       "C1,C2"},
      {"a date range, the first day whole",
       [](TFormTeknik_Servis_Ara& s) {
         s.CheckBoxTarih->setChecked(true);
         s.DateEdit1->setDate(QDate(2024, 3, 5));
         s.DateEdit2->setDate(QDate(2024, 3, 10));
       },
       "C2,C'3"},
      {"dates not ticked add nothing",
       [](TFormTeknik_Servis_Ara& s) {
         s.DateEdit1->setDate(QDate(2030, 1, 1));
         s.DateEdit2->setDate(QDate(2030, 1, 1));
       },
       "C1,C2,C'3"},
      {"warranty", [](TFormTeknik_Servis_Ara& s) { s.ComboBoxGaranti->setCurrentIndex(1); }, "C1"},
      {"no warranty", [](TFormTeknik_Servis_Ara& s) { s.ComboBoxGaranti->setCurrentIndex(2); }, "C2,C'3"},
      {"completed", [](TFormTeknik_Servis_Ara& s) { s.ComboBoxIs_Durumu->setCurrentIndex(1); }, ""},
      {"a customer code", [](TFormTeknik_Servis_Ara& s) { retype(s.EditCari_Kod, L("c2")); }, "C2"},
      {"a customer code with a quote", [](TFormTeknik_Servis_Ara& s) { retype(s.EditCari_Kod, L("C'3")); }, "C'3"},
      {"a customer without an account-code row", [](TFormTeknik_Servis_Ara& s) { retype(s.EditCari_Kod, L("C9")); },
       ""},
      {"a service name with a quote", [](TFormTeknik_Servis_Ara& s) { retype(s.EditServis, L("O'RING")); }, "C'3"},
      {"a quote that would end the text",
       [](TFormTeknik_Servis_Ara& s) { retype(s.EditServis, L("X' or '1'='1")); }, ""},
      {"a LIKE mark taken as itself", [](TFormTeknik_Servis_Ara& s) { retype(s.EditServis, L("%")); }, ""},
      {"an underscore taken as itself", [](TFormTeknik_Servis_Ara& s) { retype(s.EditServis, L("EKRAN_")); }, ""},
  };
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  search(w, [&](TFormTeknik_Servis_Ara& s) {
    EXPECT_EQ(s.windowTitle(), L("Teknik Servis Ara"));
    EXPECT_EQ(listed(s), L("C1,C2,C'3"));  // every incoming form at first
    EXPECT_EQ(s.ComboBoxServis_Grubu->count(), 3);
    EXPECT_EQ(s.ComboBoxServis_Grubu->currentText(), L("Hepsi"));
    EXPECT_TRUE(locateCar(s, "C1"));
    EXPECT_EQ(s.LabelOnce->text(), L("ÇALIŞMIYOR"));
    screenshot(&s, "Teknik_Servis_Ara");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      // Back to no conditions, then the case's.
      for (QLineEdit* e : {s.EditCari_Kod, s.EditPersonel_Kod, s.EditServis}) e->clear();
      for (QComboBox* b : {s.ComboBoxServis_Grubu, s.ComboBoxGaranti, s.ComboBoxSozlesme, s.ComboBoxIs_Durumu,
                           s.ComboBoxYerinde})
        b->setCurrentIndex(0);
      s.CheckBoxTarih->setChecked(false);
      c.set(s);
      QTest::mouseClick(s.BitBtnFilitre, Qt::LeftButton);
      EXPECT_EQ(listed(s), L(c.expected));
    }
    return int(QDialog::Rejected);
  });
}

// The pickers fill the filter's boxes; cancelled, they empty them.
TEST_P(TeknikServisAra, ThePickersFillAndCancelEmpties) {
  db->exec(L("INSERT INTO Servis_Bedelleri (Servis_Adi, Servis_Aciklama, Servis_Ucreti, Doviz) "
             "VALUES ('S1', 'KART DEĞİŞİMİ', 50, 'TL')"));
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  search(w, [&](TFormTeknik_Servis_Ara& s) {
    const struct {
      QToolButton* button;
      const char* picker;
      QVariant choice;
      QLineEdit *code, *name;
      const char *shownCode, *shownName;
    } cases[] = {
        {s.SpeedButtonCari, "FormMusAra",
         QVariantMap{{L("Cari_Kod"), L("C2")}, {L("Ad"), L("DEF")}, {L("Soyad"), L("LTD")}}, s.EditCari_Kod,
         s.EditCari_Ad, "C2", "DEF LTD"},
        {s.SpeedButtonPersonel, "FormPersonelAra",
         QVariantMap{{L("Eleman_Kodu"), L("P02")}, {L("Eleman_Adi"), L("AYŞE")}, {L("Eleman_Soyadi"), L("KAYA")}},
         s.EditPersonel_Kod, s.EditPersonel_Ad, "P02", "AYŞE KAYA"},
        {s.SpeedButtonServis, "FormBankaAra", QVariant(L("KART DEĞİŞİMİ")), s.EditServis, nullptr, "KART DEĞİŞİMİ",
         nullptr},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.picker);
      for (bool ok : {true, false}) {
        dialogs::Script picks;
        QString title;
        picks.onDialog([&](QDialog& d) {
          EXPECT_EQ(d.objectName(), L(c.picker));
          title = d.windowTitle();
          if (!ok) return int(QDialog::Rejected);
          d.setProperty("choice", c.choice);
          return int(QDialog::Accepted);
        });
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_TRUE(picks.unanswered().isEmpty());
        if (!ok && !c.name) {
          EXPECT_EQ(c.code->text(), L(c.shownCode));  // the service name stays on a cancel
          continue;
        }
        EXPECT_EQ(c.code->text(), ok ? L(c.shownCode) : QString());
        if (c.name) EXPECT_EQ(c.name->text(), ok ? L(c.shownName) : QString());
        if (c.name == nullptr) EXPECT_EQ(title, L("Teknik Servis"));
      }
    }
    // The fees are listed by their code for the picker.
    EXPECT_TRUE(DataModule1->TableServis_Bedelleri.sql().contains(L("Order By Servis_Adi")));
    QTest::mouseClick(s.BitBtnFilitre, Qt::LeftButton);
    EXPECT_EQ(listed(s), L("C2"));  // the service name kept: KART DEĞİŞİMİ is done on C2's form
    return int(QDialog::Rejected);
  });
}

// Enter on a row of the list (as OK) makes its form current in the repair
// window; cancelled, the window stays on its form.
TEST_P(TeknikServisAra, TheChosenFormBecomesCurrent) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->form.TableAriza_Form;
  ASSERT_EQ(textOf(h, L("Cari_Kod")), L("F4"));  // the last incoming form
  search(w, [](TFormTeknik_Servis_Ara& s) {
    EXPECT_TRUE(locateCar(s, "C2"));
    press(Qt::Key_Escape);
    return s.result();
  });
  EXPECT_EQ(textOf(h, L("Cari_Kod")), L("F4"));
  search(w, [](TFormTeknik_Servis_Ara& s) {
    EXPECT_TRUE(locateCar(s, "C2"));
    s.dxDBGrid1->view()->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(s.property("choice").toMap().value(L("Car_Kod")).toString(), L("C2"));
    return s.result();
  });
  EXPECT_EQ(textOf(h, L("Cari_Kod")), L("F2"));
  EXPECT_EQ(textOf(h, L("Car_Kod")), L("C2"));
}

// F3 (in a filter box) and Space in the list each open a new services list of the current
// row beside the search (the done services only); FormServis_Hizmetleri is
// the last one. Closing the search closes that last one; the first stays
// open on top, and once closed it is freed.
TEST_P(TeknikServisAra, EachDetailOpensAListAndClosingTheSearchClosesTheLast) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  QPointer<TFormServis_Hizmetleri> first, second;
  search(w, [&](TFormTeknik_Servis_Ara& s) {
    EXPECT_TRUE(locateCar(s, "C1"));
    s.EditServis->setFocus();  // F3 anywhere in the search
    press(Qt::Key_F3);
    const QList<QWidget*> one = windows::findAllOpen(L("TFormServis_Hizmetleri"));
    EXPECT_EQ(one.size(), 1);
    first = qobject_cast<TFormServis_Hizmetleri*>(one.value(0));
    EXPECT_EQ(FormServis_Hizmetleri, first.data());
    showActive(&s, s.dxDBGrid1->view());
    EXPECT_TRUE(locateCar(s, "C2"));
    press(Qt::Key_Space);
    const QList<QWidget*> two = windows::findAllOpen(L("TFormServis_Hizmetleri"));
    EXPECT_EQ(two.size(), 2);
    for (QWidget* l : two)
      if (l != first) second = qobject_cast<TFormServis_Hizmetleri*>(l);
    EXPECT_EQ(FormServis_Hizmetleri, second.data());
    if (second) EXPECT_EQ(listedColumn(second->ADOQueryServiler, L("Servis_Adi")), L("KART DEĞİŞİMİ"));
    if (second) screenshot(second, "Servis_Hizmetleri");
    showActive(&s, s.EditServis);
    press(Qt::Key_Escape);
    return s.result();
  });
  ASSERT_TRUE(first);
  EXPECT_FALSE(second);  // closed and freed with the search
  EXPECT_EQ(FormServis_Hizmetleri, nullptr);
  EXPECT_EQ(windows::findAllOpen(L("TFormServis_Hizmetleri")), QList<QWidget*>{first.data()});
  EXPECT_EQ(first->windowTitle(), L("Teknik Servis Hizmetleri"));
  EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(listedColumn(first->ADOQueryServiler, L("Servis_Adi")), L("EKRAN TAMİRİ"));
  EXPECT_EQ(textOf(first->ADOQueryServiler, L("Tarih")).isEmpty(), false);
  EXPECT_EQ(first->LabelAciklama->text(), L("EKRAN TAMİRİ"));
  QTest::mouseClick(first->BitBtnKapat, Qt::LeftButton);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(first);
  EXPECT_TRUE(windows::findAllOpen(L("TFormServis_Hizmetleri")).isEmpty());
}

// FormServis_Hizmetleri lets go of the last list the moment it closes, by
// "Kapat" or by its close box, while the window itself is freed only
// later; closing an older list leaves it on the last one.
TEST_P(TeknikServisAra, TheLastListIsForgottenTheMomentItCloses) {
  const struct {
    const char* how;
    std::function<void(TFormServis_Hizmetleri&)> close;
  } ways[] = {
      {"Kapat", [](TFormServis_Hizmetleri& l) { QTest::mouseClick(l.BitBtnKapat, Qt::LeftButton); }},
      {"the close box", [](TFormServis_Hizmetleri& l) { l.close(); }},
  };
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  search(w, [&](TFormTeknik_Servis_Ara& s) {
    for (const auto& way : ways) {
      SCOPED_TRACE(way.how);
      // Space on C1, then on C2: two lists, C2's the last.
      const auto list = [&s](const char* car) {
        showActive(&s, s.dxDBGrid1->view());
        EXPECT_TRUE(locateCar(s, car));
        press(Qt::Key_Space);
        return QPointer<TFormServis_Hizmetleri>(FormServis_Hizmetleri);
      };
      const QPointer<TFormServis_Hizmetleri> older = list("C1");
      const QPointer<TFormServis_Hizmetleri> last = list("C2");
      EXPECT_TRUE(older && last && older != last);
      if (!older || !last) break;
      way.close(*older);
      EXPECT_EQ(FormServis_Hizmetleri, last.data());
      way.close(*last);
      EXPECT_TRUE(last);  // closed, not yet freed
      EXPECT_FALSE(last->isVisible());
      EXPECT_EQ(FormServis_Hizmetleri, nullptr);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_FALSE(older);
      EXPECT_FALSE(last);
      EXPECT_EQ(FormServis_Hizmetleri, nullptr);
    }
    showActive(&s, s.dxDBGrid1->view());
    press(Qt::Key_Escape);
    return s.result();
  });
}
