// The services window and the charges window of a repair form on a whole
// company of each engine, opened from the repair window's "Diğer İşlemler"
// as the user opens them ("Hizmet Takip", "Cari Yapısı ve Ödeme") and
// driven with their buttons, keys and double clicks: a service card appended
// moves the header's totals, the technician periods open only for a chosen
// service, a completed form keeps its services against Ctrl+Delete, the
// pickers write their choice and the model's rules follow, the charges'
// toggle saves the hourly and travel charges and the "Ara" pickers fill the
// service codes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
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
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Form.h"
#include "service/Ariza_Odeme.h"
#include "service/Ariza_Penceresi.h"
#include "service/GAYAp_Islem.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

class GAYApIslem : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    settings();
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='1', Satis_Tipi='False'"));
    db->exec(L("UPDATE Baslangic SET Ariza_Form_No=1"));
    currencies(true);
    db->exec(L("DELETE FROM Kdv"));
    db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (8)"));
    db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (18)"));
    db->exec(L("DELETE FROM Servis_Bedelleri"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Vade_Opsiyon) VALUES ('M1', 'C1', 'ABC', 'S', 0)"));
    db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod) VALUES ('P01', 'AYŞE', 'YILMAZ', 'P01')"));
    // Two service cards.
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Orani, Kdv_Durum) VALUES "
               "('HZ1', 'MONTAJ', 'True', 118, 'TL', 18, 'Dahil')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Orani, Kdv_Durum) VALUES "
               "('HZ2', 'SERVİS YOLU', 'True', 10, 'TL', 18, 'Dahil')"));
    // A saved form with its rates.
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Car_Kod, Tarih, Tamamlandi, "
               "Servis_Ucr_Doviz, Pesinat_Ucr_Doviz, Teknik_Servis_Dov, Kasa_Kodu, Servis_Kdv_O, Servis_Kdv_Durum, "
               "Yol_Kdv, Yol_Kdv_Durum, Servis_Ucr, Teknik_Servis_Bedeli, Pesinat_Ucr) VALUES ('Gelen Ariza', 1, "
               "'4600', 'M1', 'C1', :t, 'False', 'TL', 'TL', 'TL', 'MERKEZ', 18, 'Dahil Değil', 18, 'Dahil', 0, 0, 0)"),
             {{L("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
    key = db->scalar(L("SELECT Kayit_no FROM Ariza_Form")).toLongLong();
    for (const char* kur : {"'TL', 'Türk Lirası', 1", "'USD', 'Amerikan Doları', 30"})
      db->exec(L("INSERT INTO Ariza_Kur (Islem_no, Kisaltma, Doviz, Kur) VALUES (:n, %1)").arg(L(kur)),
               {{L("n"), key}});
    registerWindows();
    // The stock search answers with the card the test names, and tells
    // whether it was asked for services.
    windows::registerWindow(L("TFormCinsAra"), [this](const WindowRequest& r) -> QWidget* {
      searchedServices << r.extra.value(L("Hizmet")).toBool();
      auto* d = new QDialog(r.owner);
      d->setObjectName(L("FormCinsAra"));
      d->setProperty("choice", QStringList{card});
      return d;
    });
    Fiyat_Formati = L("#,##0.00");
  }

  void TearDown() override {
    closeFrame();
    EXPECT_EQ(FormAriza_Form, nullptr);
    Fiyat_Formati.clear();
    ArizaTest::TearDown();
  }

  // The services window from "Hizmet Takip", driven by drive while shown;
  // further dialogs it opens are answered by the handlers queued after it.
  void services(dialogs::Script& script, const std::function<void(TFormGAYAp_Islem&)>& drive) {
    TFormAriza_Form* w = open();
    ASSERT_NE(w, nullptr);
    bool driven = false;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormGAYAp_Islem*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f, f->DBGrid1->view());
      drive(*f);
      driven = true;
      f->BitBtn3->click();
      return f->result();
    });
    w->HizmetTakip1->trigger();
    EXPECT_TRUE(driven);
  }
  // The charges window from "Cari Yapısı ve Ödeme".
  void charges(dialogs::Script& script, const std::function<void(TFormAriza_Odeme&)>& drive) {
    TFormAriza_Form* w = open();
    ASSERT_NE(w, nullptr);
    bool driven = false;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormAriza_Odeme*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      drive(*f);
      driven = true;
      f->BitBtn2->click();
      return f->result();
    });
    w->CariOdeme1->trigger();
    EXPECT_TRUE(driven);
  }

  // A service row of the form, by SQL.
  void addService(const char* adi, const char* durum, const char* hesapla, double ucret = 0) {
    db->exec(L("INSERT INTO Teknik_Servis (Islem_no, Hizmet_Kodu, Servis_Adi, Ucret, Doviz, Kdv_O, Kdv_Durum, Durum, "
               "Son_Durum, Hesapla, Birim_Miktar, Kdv_Miktar, Toplam_Miktar) VALUES (:n, :a, :a, :u, 'TL', 18, "
               "'Dahil Değil', :d, 'False', :h, :u, 0, :u)"),
             {{L("n"), key}, {L("a"), L(adi)}, {L("u"), ucret}, {L("d"), L(durum)}, {L("h"), L(hesapla)}});
  }
  QVariant header(const char* column) {
    return db->scalar(L("SELECT %1 FROM Ariza_Form WHERE Kayit_no=:k").arg(L(column)), {{L("k"), key}});
  }
  QVariant service(const char* column, const char* adi) {
    return db->scalar(L("SELECT %1 FROM Teknik_Servis WHERE Servis_Adi=:a").arg(L(column)), {{L("a"), L(adi)}});
  }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }

  static void doubleClick(DataGrid* grid, const char* field) {
    QTableView* view = qobject_cast<QTableView*>(grid->view());
    ASSERT_NE(view, nullptr);
    const int row = grid->dataset()->recNo() - 1;
    const QModelIndex at = grid->model()->index(row, grid->columnOf(L(field)));
    ASSERT_TRUE(at.isValid());
    const QPoint p = view->visualRect(at).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, p);
  }
  // The stock search's stand-in closed with OK.
  static int searched(QDialog& d) {
    EXPECT_EQ(d.objectName(), L("FormCinsAra"));
    return int(QDialog::Accepted);
  }

  qint64 key = 0;
  QString card = L("HZ1");
  QList<bool> searchedServices;
};
BALMO_ON_BOTH_ENGINES(GAYApIslem);

}  // namespace

// "Yeni İşlem": the stock search in service mode; the card becomes a chosen
// service row, saved; billed at its own price (Hesapla ticked with Space)
// its amounts reach the header's totals and what is left to pay.
TEST_P(GAYApIslem, ANewServiceFromACardMovesTheHeaderTotals) {
  dialogs::Script script;
  services(script, [&](TFormGAYAp_Islem& f) {
    EXPECT_EQ(f.windowTitle(), L("Gelen Arıza Yapılan İşlem Takibi"));
    script.onDialog(searched);
    f.YeniIslem1->trigger();
    Dataset& s = f.services();
    ASSERT_FALSE(s.editing());
    ASSERT_EQ(s.recordCount(), 1);
    EXPECT_EQ(textOf(s, L("Hizmet_Kodu")), L("HZ1"));
    EXPECT_EQ(textOf(s, L("Servis_Adi")), L("MONTAJ"));
    EXPECT_EQ(textOf(s, L("Durum")), L("True"));
    EXPECT_EQ(textOf(s, L("Kdv_Durum")), L("Dahil"));
    EXPECT_DOUBLE_EQ(numberOf(s, L("Birim_Miktar")), 100);
    // Billed by the hour: no price in the header yet.
    EXPECT_DOUBLE_EQ(header("Teknik_Servis_Bedeli").toDouble(), 0);

    f.DBGrid1->setCurrentColumn(L("Hesapla"));
    f.DBGrid1->view()->setFocus();
    press(Qt::Key_Space);
    f.Kaydet1->trigger();
    EXPECT_FALSE(s.editing());
  });
  EXPECT_EQ(searchedServices, QList<bool>{true});
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(service("Hesapla", "MONTAJ").toString(), L("True"));
  EXPECT_DOUBLE_EQ(header("Teknik_Servis_Bedeli").toDouble(), 118);
  EXPECT_DOUBLE_EQ(header("Servis_Kdv").toDouble(), 18);
  EXPECT_DOUBLE_EQ(header("Servis_Tutar").toDouble(), 100);
  EXPECT_DOUBLE_EQ(header("Kalan_Ucr").toDouble(), 118);
  expectInvariants();
}

// "Çalışma Zamanları" opens the technician periods over this window only
// for a chosen service; "Servis Bilgilerini Güncelle" adds the defined fees
// the form lacks and keeps the current row.
TEST_P(GAYApIslem, WorkingPeriodsOpenOnlyForAChosenServiceAndTheFeesAreAdded) {
  addService("AYAR", "False", "False");
  addService("BAKIM", "True", "False");
  addService("KURULUM", "True", "False");
  db->exec(L("UPDATE Teknik_Servis SET Son_Durum='True' WHERE Servis_Adi='KURULUM'"));
  db->exec(L("INSERT INTO Servis_Bedelleri (Servis_Adi, Servis_Aciklama, Servis_Ucreti, Kdv_Oran, Kdv_Durum, Doviz) "
             "VALUES ('SB1', 'TEMİZLİK', 50, 18, 'Dahil', 'TL')"));
  QStringList opened;
  windows::registerWindow(L("TFormeknik_Mesai"), [&opened](const WindowRequest& r) -> QWidget* {
    Ariza_Formu* form = arizaFormu(r.owner);
    opened << (form ? textOf(form->TableTeknik_Servis, L("Servis_Adi")) : L("-"));
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("Formeknik_Mesai"));
    return d;
  });
  dialogs::Script script;
  services(script, [&](TFormGAYAp_Islem& f) {
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    Dataset& s = f.services();
    const struct {
      const char* adi;
      bool opens;
    } cases[] = {{"AYAR", false}, {"BAKIM", true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.adi);
      opened.clear();
      ASSERT_TRUE(s.locate(L("Servis_Adi"), L(c.adi)));
      f.BitBtn2->click();
      EXPECT_EQ(opened, c.opens ? QStringList{L(c.adi)} : QStringList());
    }
    f.BitBtn1->click();
    EXPECT_EQ(listedColumn(s, L("Servis_Adi")), L("AYAR,BAKIM,KURULUM,TEMİZLİK"));
    EXPECT_EQ(textOf(s, L("Servis_Adi")), L("BAKIM"));
    // Pressed again, nothing new.
    f.BitBtn1->click();
    EXPECT_EQ(s.recordCount(), 4);
    // Chosen rows in their colours, the one in work and the closed one,
    // as the two labels show them.
    const auto shown = [&](int row, int role) {
      return f.DBGrid1->model()->data(f.DBGrid1->model()->index(row, f.DBGrid1->columnOf(L("Servis_Adi"))), role);
    };
    const struct {
      int row;
      QColor background, text;
      bool bold;
    } rows[] = {{0, QColor(), QColor(), false},
                {1, QColor(0x00, 0xFF, 0xFF), QColor(Qt::black), true},
                {2, QColor(0x40, 0x80, 0x80), QColor(Qt::white), true}};
    for (const auto& r : rows) {
      SCOPED_TRACE(r.row);
      EXPECT_EQ(shown(r.row, Qt::BackgroundRole).value<QColor>(), r.background);
      EXPECT_EQ(shown(r.row, Qt::ForegroundRole).value<QColor>(), r.text);
      EXPECT_EQ(shown(r.row, Qt::FontRole).value<QFont>().bold(), r.bold);
    }
    EXPECT_EQ(f.Label1->text(), L("Devam Eden İşlemler"));
    EXPECT_EQ(f.Label2->text(), L("Biten İşlemler"));
    ASSERT_TRUE(s.locate(L("Servis_Adi"), L("AYAR")));
    screenshot(&f, "GAYAp_Islem");
  });
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(service("Hizmet_Kodu", "TEMİZLİK").toString(), L("SB1"));
  EXPECT_EQ(service("Durum", "TEMİZLİK").toString(), L("False"));
  expectInvariants();
}

// Ctrl+Delete in the grid: refused without a word on a completed form;
// otherwise it asks, keeps the row on No and on Yes deletes it with its
// technician periods, the header's totals following.
TEST_P(GAYApIslem, CtrlDeleteIsRefusedOnACompletedFormAndOtherwiseAsks) {
  const struct {
    const char* tamamlandi;
    std::optional<dialogs::Answer> answer;
    bool deleted;
  } cases[] = {{"True", std::nullopt, false}, {"False", dialogs::Answer::No, false}, {"False", dialogs::Answer::Yes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tamamlandi) + (c.answer ? (*c.answer == dialogs::Answer::Yes ? " Yes" : " No") : ""));
    db->exec(L("DELETE FROM Teknik_Personel_Mesai"));
    db->exec(L("DELETE FROM Teknik_Servis"));
    db->exec(L("UPDATE Ariza_Form SET Tamamlandi=:t, Teknik_Servis_Bedeli=100"), {{L("t"), L(c.tamamlandi)}});
    addService("BAKIM", "True", "True", 100);
    db->exec(L("INSERT INTO Teknik_Personel_Mesai (Islem_no, PErsonel_no) SELECT Kayit_no, 'P01' FROM Teknik_Servis"));
    dialogs::Script script;
    if (c.answer) script.answer(*c.answer);
    services(script, [&](TFormGAYAp_Islem& f) {
      ASSERT_EQ(f.services().recordCount(), 1);
      f.DBGrid1->view()->setFocus();
      press(Qt::Key_Delete, Qt::ControlModifier);
    });
    EXPECT_EQ(messages(script), c.answer ? QStringList{L("Kayıt Silme: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")}
                                         : QStringList());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Teknik_Servis"), c.deleted ? 0 : 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Teknik_Personel_Mesai"), c.deleted ? 0 : 1);
    EXPECT_DOUBLE_EQ(header("Teknik_Servis_Bedeli").toDouble(), c.deleted ? 0 : 100);
    // The window again for the next case.
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  expectInvariants();
}

// A double click on a column, or F5 on it, opens its picker; the choice
// goes into the row, which "Kaydet" saves through the service row's rules.
TEST_P(GAYApIslem, TheDoubleClickPickersWriteTheirChoice) {
  addService("BAKIM", "True", "True", 118);
  const struct {
    const char* column;
    const char* dialog;  // objectName of the picker
    const char* title;   // its caption, when the window sets one
    QVariant choice;
    const char* field;
    QVariant stored;
  } cases[] = {
      {"Kdv_Durum", "FormPesin_Ekran", "Kdv Dahil", L("Dahil"), "Kdv_Durum", L("Dahil")},
      {"Kdv_O", "FormBankaAra", "Kdv Oran Ara", 8.0, "Kdv_O", 8.0},
      {"Doviz", "FormSatis_Kur", nullptr, L("USD"), "Doviz", L("USD")},
      {"Personel_No", "FormPersonelAra", nullptr,
       QVariantMap{{L("Eleman_Kodu"), L("P01")}, {L("Eleman_Adi"), L("AYŞE")}, {L("Eleman_Soyadi"), L("YILMAZ")}},
       "Personel_Bilgi", L("AYŞE YILMAZ")},
      {"Servis_Adi", "FormIs_Neden", nullptr, QVariant(), "Aciklama", L("KABLO DEĞİŞTİ")},
  };
  for (const bool byKey : {false, true})
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + (byKey ? " F5" : " double click"));
    db->exec(L("UPDATE Teknik_Servis SET Aciklama=NULL"));
    dialogs::Script script;
    QString shownTitle;
    QStringList offered;
    services(script, [&](TFormGAYAp_Islem& f) {
      script.onDialog([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), L(c.dialog));
        shownTitle = d.windowTitle();
        if (qstrcmp(c.dialog, "FormIs_Neden") == 0) {
          auto* memo = d.findChild<DBMemo*>(L("DBMemo1"));
          EXPECT_NE(memo, nullptr);
          if (!memo) return int(QDialog::Rejected);
          showActive(&d, memo);
          typeIntoFocus(L("KABLO DEĞİŞTİ"));
          d.accept();
          return int(QDialog::Accepted);
        }
        d.setProperty("choice", c.choice);
        return int(QDialog::Accepted);
      });
      if (byKey) {
        f.DBGrid1->setCurrentColumn(L(c.column));
        f.DBGrid1->view()->setFocus();
        press(Qt::Key_F5);
      } else {
        doubleClick(f.DBGrid1, c.column);
      }
      EXPECT_TRUE(f.services().editing());
      f.Kaydet1->trigger();
      EXPECT_FALSE(f.services().editing());
    });
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(messages(script), QStringList());
    if (c.title) EXPECT_EQ(shownTitle, L(c.title));
    const QVariant stored = service(c.field, "BAKIM");
    if (c.stored.type() == QVariant::Double)
      EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored.toDouble());
    else
      EXPECT_EQ(stored.toString(), c.stored.toString());
  }
  // "Dahil" chosen at 8 %: 118 holds its VAT.
  EXPECT_NEAR(service("Birim_Miktar", "BAKIM").toDouble(), 118 * 100 / 108.0, 0.0001);
  EXPECT_EQ(service("Personel_No", "BAKIM").toString(), L("P01"));
  expectInvariants();
}

// A typed service row and the two ways out: "Kapat" saves it and, when the
// form refuses it (the name emptied), shows why and stays open; Esc gives
// the row up whatever it holds and a second Esc closes the window.
TEST_P(GAYApIslem, EscGivesUpTheTypedRowAndKapatSavesIt) {
  addService("BAKIM", "True", "False", 100);
  const QString refused = L("Bilgi Eksikliği: Bilgilerin Eksiksiz Doldurulduğuna Emin Olunuz...!");
  const struct {
    const char* typed;  // the new name, "" to empty it
    bool escape;        // Esc first, else "Kapat"
    bool closes;        // the first key closes the window
    const char* stored;
    bool warned;
  } cases[] = {{"AYAR", false, true, "AYAR", false},
               {"AYAR", true, false, "BAKIM", false},
               {"", false, false, "BAKIM", true},
               {"", true, false, "BAKIM", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.escape ? " Esc" : " Kapat"));
    db->exec(L("UPDATE Teknik_Servis SET Servis_Adi='BAKIM'"));
    dialogs::Script script;
    bool stillOpen = false, editingAfter = false;
    services(script, [&](TFormGAYAp_Islem& f) {
      f.DBGrid1->setCurrentColumn(L("Servis_Adi"));
      f.DBGrid1->view()->setFocus();
      if (*c.typed) {
        for (const QChar ch : L(c.typed)) typeIntoFocus(QString(ch));
      } else {
        typeIntoFocus(L("X"));
        press(Qt::Key_Backspace);
      }
      ASSERT_TRUE(f.services().editing());
      if (c.escape) {
        press(Qt::Key_Escape);  // the cell
        EXPECT_TRUE(f.services().editing());
        press(Qt::Key_Escape);  // the row
      } else {
        f.BitBtn3->click();
      }
      stillOpen = f.isVisible();
      editingAfter = f.services().editing();
      if (stillOpen && editingAfter) {
        // Refused on "Kapat": Esc is the way out of the row.
        press(Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.services().editing());
        EXPECT_EQ(textOf(f.services(), L("Servis_Adi")), L("BAKIM"));
      }
      if (f.isVisible()) {
        f.DBGrid1->view()->setFocus();
        press(Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
      }
    });
    EXPECT_EQ(stillOpen, !c.closes);
    EXPECT_EQ(editingAfter, c.warned);
    EXPECT_EQ(messages(script), c.warned ? QStringList{refused} : QStringList());
    EXPECT_EQ(service("Servis_Adi", c.stored).toString(), L(c.stored));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Teknik_Servis"), 1);
    // The repair window again for the next case.
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  expectInvariants();
}

// The toggle: "Değiştir" while the header browses (the boxes take no
// typing), "Kaydet" once changed; saved, the hourly and travel charges are
// the header's rules on what was typed, with the VAT by its state.
TEST_P(GAYApIslem, TheChargesToggleSavesWithTheHeaderRules) {
  const struct {
    const char* kdvDurum;
    double srvUcreti;
  } cases[] = {{"Dahil Değil", 295}, {"Dahil", 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kdvDurum);
    db->exec(L("UPDATE Ariza_Form SET Servis_Kdv_Durum=:d"), {{L("d"), L(c.kdvDurum)}});
    dialogs::Script script;
    charges(script, [&](TFormAriza_Odeme& f) {
      EXPECT_EQ(f.windowTitle(), L("Arıza Ödeme"));
      // The hourly rates' captions stand beside their boxes; "Arıza Kdv"
      // heads the VAT rates.
      const struct {
        const char* caption;
        QWidget* box;
      } captions[] = {{"Saat Servis Ücreti", f.DBEditSrv_Saat_Ucr},
                      {"Saat Yol Ücreti", f.DBEditYol_Saat_Ucr},
                      {"Arıza Kdv", nullptr}};
      for (const auto& k : captions) {
        SCOPED_TRACE(k.caption);
        QLabel* shown = nullptr;
        for (QLabel* l : f.findChildren<QLabel*>())
          if (l->text() == L(k.caption)) shown = l;
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        if (k.box) {
          EXPECT_EQ(shown->buddy(), k.box);
          EXPECT_TRUE(k.box->toolTip().isEmpty());
        }
      }
      EXPECT_EQ(f.BitBtn1->text(), L("Değiştir"));
      EXPECT_TRUE(f.DBEditSrv_Fat_Suresi->isReadOnly());
      QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
      EXPECT_EQ(f.BitBtn1->text(), L("Kaydet"));
      EXPECT_TRUE(f.form.TableAriza_Form.editing());
      EXPECT_FALSE(f.DBEditSrv_Fat_Suresi->isReadOnly());
      EXPECT_TRUE(f.DBEditSrv_Ucreti->isReadOnly());
      retype(f.DBEditSrv_Fat_Suresi, L("2,5"));
      retype(f.DBEditSrv_Saat_Ucr, L("100"));
      retype(f.DBEditYol_Fat_Suresi, L("40"));
      retype(f.DBEditYol_Saat_Ucr, L("2"));
      retype(f.DBEditPesinat_Ucr, L("45"));
      screenshot(&f, "Ariza_Odeme");
      QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
      EXPECT_EQ(f.BitBtn1->text(), L("Değiştir"));
      EXPECT_FALSE(f.form.TableAriza_Form.editing());
    });
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_DOUBLE_EQ(header("Srv_Fat_Suresi").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(header("Srv_Ucreti").toDouble(), c.srvUcreti);
    EXPECT_DOUBLE_EQ(header("Yol_Ucreti").toDouble(), 80);  // travel "Dahil"
    EXPECT_DOUBLE_EQ(header("Kalan_Ucr").toDouble(), c.srvUcreti + 80 - 45);
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  expectInvariants();
}

// The two "Ara" buttons pick a service card: from a browsing header they
// start its change, and the travel's and the hourly charge's codes and
// names take the cards; the toggle saves them.
TEST_P(GAYApIslem, TheAraPickersFillTheServiceCodes) {
  dialogs::Script script;
  charges(script, [&](TFormAriza_Odeme& f) {
    card = L("HZ2");
    script.onDialog(searched);
    script.onDialog(searched);
    QTest::mouseClick(f.SpeedButtonYol, Qt::LeftButton);
    EXPECT_TRUE(f.form.TableAriza_Form.editing());
    EXPECT_EQ(f.BitBtn1->text(), L("Kaydet"));
    EXPECT_EQ(f.DBEditArac_Hizmet_Kodu->text(), L("HZ2"));
    card = L("HZ1");
    QTest::mouseClick(f.SpeedButtonServis, Qt::LeftButton);
    EXPECT_EQ(f.DBEditServis_Hizmet_Adi->text(), L("MONTAJ"));
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
  });
  EXPECT_EQ(searchedServices, (QList<bool>{true, true}));
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(header("Arac_Hizmet_Kodu").toString(), L("HZ2"));
  EXPECT_EQ(header("Arac_Hizmet_Adi").toString(), L("SERVİS YOLU"));
  EXPECT_EQ(header("Servis_Hizmet_Kodu").toString(), L("HZ1"));
  EXPECT_EQ(header("Servis_Hizmet_Adi").toString(), L("MONTAJ"));
  expectInvariants();
}

// Opened over a window that holds no repair form, neither window opens.
TEST_P(GAYApIslem, WithoutARepairFormNeitherWindowOpens) {
  QWidget owner;
  for (const char* name : {"TFormGAYAp_Islem", "TFormAriza_Odeme"}) {
    SCOPED_TRACE(name);
    dialogs::Script script;
    WindowRequest r{L(name)};
    r.owner = &owner;
    r.showing = Showing::Modal;
    EXPECT_EQ(windows::exec(r), int(QDialog::Rejected));
    EXPECT_TRUE(script.shown().isEmpty());
  }
}
