// The parts window of a repair form and its serial scan on a whole company
// of each engine, opened from the repair window's "Parça Talep/Değişim" as
// the user opens them and driven with their keys: the returned quantity of
// typed parts, a new part from the stock search, the delete, the returned
// serial's warranty, the warehouse pick by the below-zero setting and the
// serial lists.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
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
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Form.h"
#include "service/Kll_Parcalar.h"
#include "service/Seri_No_Tara.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

class KllParcalar : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Tkn_Srv_Snr_Ftr='False', Sifir_Alti='İzin Ver', "
               "Depo_Kontrolu='False'"));
    currencies(true);
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M1', 'C1', 'ABC MARKET', 'S')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M2', 'C2', 'DEF LTD', 'T')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Satis_Fiyat1, Satis_Kur1, Garanti_Suresi, Kalan_Mal) "
               "VALUES ('P1', 'ANAKART', 'ADET', 250, 'USD', 24, 0)"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Satis_Fiyat1, Satis_Kur1, Garanti_Suresi, Kalan_Mal) "
               "VALUES ('P2', 'EKRAN', 'ADET', 90, 'TL', 12, 0)"));
    db->exec(L("DELETE FROM Depo"));
    for (const char* depo : {"MERKEZ", "SUBE", "BOS"})
      db->exec(L("INSERT INTO Depo (Depo) VALUES (:d)"), {{L("d"), L(depo)}});
    // The part's rows: two defined warehouses and one no longer defined;
    // another item's row in a third.
    for (const auto& [urun, depo] : {std::pair{"P1", "MERKEZ"}, {"P1", "SUBE"}, {"P1", "ESKI"}, {"P2", "BOS"}})
      db->exec(L("INSERT INTO Depo_Stoklari (Urun_Kodu, Depo_Kodu, Giren, Cikan, Kalan) VALUES (:u, :d, 0, 0, 0)"),
               {{L("u"), L(urun)}, {L("d"), L(depo)}});
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Car_Kod, Tarih, Tamamlandi) "
               "VALUES ('Gelen Ariza', 1, 'C1', 'M1', 'C1', :t, 'False')"),
             {{L("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
    formNo = db->scalar(L("SELECT Kayit_no FROM Ariza_Form")).toLongLong();
    registerWindows();
  }

  // "Parça Talep/Değişim" with drive working the parts window while it is
  // shown; the windows it opens take the handlers queued after it.
  void parts(TFormAriza_Form* w, dialogs::Script& script, std::function<void(TFormKll_Parcalar&)> drive) {
    bool opened = false;
    script.onDialog([&opened, drive](QDialog& d) {
      auto* p = qobject_cast<TFormKll_Parcalar*>(&d);
      EXPECT_NE(p, nullptr) << d.objectName().toStdString();
      if (!p) return int(QDialog::Rejected);
      opened = true;
      showActive(p, p->DBGrid1->view());
      drive(*p);
      return p->result();
    });
    w->ParcaTalep1->trigger();
    EXPECT_TRUE(opened);
  }

  // A stock search that hands back code, or is cancelled without one.
  void stockSearch(QString code) {
    windows::registerWindow(L("TFormCinsAra"), [this, code](const WindowRequest&) -> QWidget* {
      ++searches;
      auto* d = new QDialog;
      d->setObjectName(L("FormCinsAra"));
      if (!code.isEmpty()) d->setProperty("choice", QStringList{code});
      return d;
    });
  }
  static std::function<int(QDialog&)> answer(bool ok) {
    return [ok](QDialog&) { return int(ok ? QDialog::Accepted : QDialog::Rejected); };
  }

  // The cell of a field in the current row, shown (as the header's menu
  // shows a hidden column), current and focused.
  static QModelIndex cell(TFormKll_Parcalar& p, const char* field) {
    DataGrid* g = p.DBGrid1;
    const int column = g->columnOf(L(field));
    EXPECT_GE(column, 0) << field;
    GridColumn def = g->columns().value(column);
    if (!def.visible) {
      def.visible = true;
      g->updateColumn(column, def);
    }
    QTableView* v = g->view();
    const int row = v->currentIndex().isValid() ? v->currentIndex().row() : 0;
    const QModelIndex index = v->model()->index(row, column);
    v->setCurrentIndex(index);
    v->scrollTo(index);
    v->setFocus();
    return index;
  }
  static void typeCell(TFormKll_Parcalar& p, const char* field, const QString& text) {
    cell(p, field);
    for (const QChar c : text) typeIntoFocus(QString(c));
  }
  static void doubleClick(TFormKll_Parcalar& p, const char* field) {
    const QModelIndex index = cell(p, field);
    QTableView* v = p.DBGrid1->view();
    const QPoint at = v->visualRect(index).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
  }

  qint64 addPart(const char* kod, double talep = 0, double miktar = 0) {
    db->exec(L("INSERT INTO Ariza_Kll_Dgst (Islem_No, Islem_Tipi, Stok_Kodu, Stok_Adi, Talep, Miktar, Depo, "
               "Garnti_Kps, Garanti_Iade) VALUES (:n, 'Değiştir', :k, 'PARÇA', :t, :m, 'MERKEZ', 'False', 'False')"),
             {{L("n"), formNo}, {L("k"), L(kod)}, {L("t"), talep}, {L("m"), miktar}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Ariza_Kll_Dgst")).toLongLong();
  }
  QVariant stored(const char* column, qint64 part) {
    return db->scalar(L("SELECT %1 FROM Ariza_Kll_Dgst WHERE Kayit_no=:k").arg(L(column)), {{L("k"), part}});
  }

  // A serial's movement on a line of a document dated on a day.
  void serial(const char* seri, const char* kod, const char* musteri, const char* tipi, const QDate& gun) {
    const QDateTime tarih(gun, QTime(0, 0));
    db->exec(L("INSERT INTO Satis_Islem (Fatura_No, Cari_Kod, Musteri_No, Tarih, Islem_Turu) "
               "VALUES (:f, 'C1', :m, :t, 'Faturalı Toptan Satış')"),
             {{L("f"), ++documentNo}, {L("m"), L(musteri)}, {L("t"), tarih}});
    const qint64 fis = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Musteri_No, Tarih) VALUES (:n, :k, :m, :t)"),
             {{L("n"), fis}, {L("k"), L(kod)}, {L("m"), L(musteri)}, {L("t"), tarih}});
    const qint64 satir = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
    db->exec(L("INSERT INTO Seri_No_Yeni (Urun_Kodu, Seri_No_Yeni, Islem_Tipi, Islem_No) VALUES (:k, :s, :i, :n)"),
             {{L("k"), L(kod)}, {L("s"), L(seri)}, {L("i"), L(tipi)}, {L("n"), satir}});
  }

  qint64 formNo = 0;
  int searches = 0;
  int documentNo = 5000;
};
BALMO_ON_BOTH_ENGINES(KllParcalar);

}  // namespace

// Quantities typed into the grid: what was asked for and not used is
// returned, never below nothing; the keys save and the buttons follow, and
// closing the window saves what is typed.
TEST_P(KllParcalar, TypedQuantitiesStoreTheReturnedRest) {
  const qint64 part = addPart("P1");
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char *talep, *miktar;
    double iade;
  } cases[] = {{"5", "3", 2}, {"5", "6", 0}, {"4", "4", 0}};
  dialogs::Script script;
  parts(w, script, [&](TFormKll_Parcalar& p) {
    EXPECT_EQ(p.windowTitle(), L("Kullanılan/Değişen Parçalar"));
    EXPECT_EQ(listedColumn(p.Parcalar, L("Stok_Kodu")), L("P1"));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.miktar);
      typeCell(p, "Talep", L(c.talep));
      EXPECT_EQ(p.Parcalar.state(), DatasetState::Edit);
      EXPECT_TRUE(p.BitBtnKaydet->isEnabled());
      EXPECT_TRUE(p.BitBtnIptal->isEnabled());
      EXPECT_FALSE(p.BitBtnYeni->isEnabled());
      EXPECT_FALSE(p.BitBtnKapat->isEnabled());
      press(Qt::Key_Tab);
      typeCell(p, "Miktar", L(c.miktar));
      press(Qt::Key_F2);
      EXPECT_FALSE(p.Parcalar.editing());
      EXPECT_TRUE(p.BitBtnYeni->isEnabled());
      EXPECT_FALSE(p.BitBtnKaydet->isEnabled());
      EXPECT_DOUBLE_EQ(stored("Talep", part).toDouble(), QString::fromLatin1(c.talep).toDouble());
      EXPECT_DOUBLE_EQ(stored("Miktar", part).toDouble(), QString::fromLatin1(c.miktar).toDouble());
      EXPECT_DOUBLE_EQ(stored("Iade", part).toDouble(), c.iade);
      EXPECT_DOUBLE_EQ(numberOf(p.Parcalar, L("Iade")), c.iade);
    }
    // Typed and given up with Esc: nothing written.
    typeCell(p, "Talep", L("9"));
    press(Qt::Key_Escape);  // the cell
    press(Qt::Key_Escape);  // the part
    EXPECT_FALSE(p.Parcalar.editing());
    EXPECT_DOUBLE_EQ(stored("Talep", part).toDouble(), 4);
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      p.grab().save(QString::fromLocal8Bit(dir) + L("/Kll_Parcalar.png"));
    // Typed and the window closed by its close box: the part is saved.
    typeCell(p, "Talep", L("7"));
    p.close();
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(p.Parcalar.editing());
    EXPECT_DOUBLE_EQ(stored("Talep", part).toDouble(), 7);
    EXPECT_DOUBLE_EQ(stored("Iade", part).toDouble(), 3);
  });
  EXPECT_TRUE(script.unanswered().isEmpty());
  expectInvariants();
}

// "Yeni" opens the stock search at once: the card fills the new part, a
// cancelled search leaves it empty, and a double click on the code asks
// again; the currency column takes the picker's choice. "Sil" asks first.
TEST_P(KllParcalar, NewPartsComeFromTheStockSearchAndADeleteAsks) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  parts(w, script, [&](TFormKll_Parcalar& p) {
    Dataset& d = p.Parcalar;
    // Cancelled: a new, empty part waits in insert, given up by Esc.
    stockSearch({});
    script.onDialog(answer(false));
    press(Qt::Key_F8);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(d.state(), DatasetState::Insert);
    EXPECT_TRUE(textOf(d, L("Stok_Kodu")).isEmpty());
    EXPECT_EQ(textOf(d, L("Depo")), Varsayilan_Depo_Kodu);
    press(Qt::Key_Escape);
    EXPECT_FALSE(d.editing());
    EXPECT_EQ(d.recordCount(), 0);

    // Chosen: the card's code, name, price and currency.
    stockSearch(L("P2"));
    script.onDialog(answer(true));
    press(Qt::Key_F8);
    EXPECT_EQ(d.state(), DatasetState::Insert);
    EXPECT_EQ(textOf(d, L("Stok_Kodu")), L("P2"));
    EXPECT_EQ(textOf(d, L("Stok_Adi")), L("EKRAN"));
    EXPECT_DOUBLE_EQ(numberOf(d, L("Fiyat")), 90);
    EXPECT_EQ(textOf(d, L("Doviz")), L("TL"));
    press(Qt::Key_F2);
    ASSERT_FALSE(d.editing());
    const qint64 part = valueOf(d, L("Kayit_no")).toLongLong();
    EXPECT_EQ(stored("Islem_No", part).toLongLong(), formNo);
    EXPECT_EQ(stored("Islem_Tipi", part).toString(), L("Değiştir"));

    // A double click on the saved part's code: another card.
    stockSearch(L("P1"));
    script.onDialog(answer(true));
    doubleClick(p, "Stok_Kodu");
    EXPECT_EQ(d.state(), DatasetState::Edit);
    EXPECT_EQ(textOf(d, L("Stok_Adi")), L("ANAKART"));
    EXPECT_EQ(textOf(d, L("Doviz")), L("USD"));
    // The currency picker on its column.
    script.onDialog([](QDialog& c) {
      EXPECT_EQ(c.objectName(), L("FormSatis_Kur"));
      showActive(&c);
      DataModule2->TablePara.locate(L("Kisaltma"), L("TL"));
      press(Qt::Key_Return);
      return c.result();
    });
    doubleClick(p, "Doviz");
    press(Qt::Key_F2);
    EXPECT_FALSE(d.editing());
    EXPECT_EQ(stored("Stok_Kodu", part).toString(), L("P1"));
    EXPECT_DOUBLE_EQ(stored("Fiyat", part).toDouble(), 250);
    EXPECT_EQ(stored("Doviz", part).toString(), L("TL"));

    // The delete asks; No keeps the part, Yes deletes it.
    p.DBGrid1->view()->setFocus();
    script.answer(dialogs::Answer::No);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Ariza_Kll_Dgst")).toInt(), 1);
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Ariza_Kll_Dgst")).toInt(), 0);
    EXPECT_EQ(d.recordCount(), 0);
    p.BitBtnKapat->click();
  });
  const QString question = L("Kayıt Silme: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?");
  EXPECT_EQ(messages(script), (QStringList{question, question}));
  EXPECT_TRUE(script.unanswered().isEmpty());
  expectInvariants();
}

// A part typed while the form is new would belong to no form: refused.
TEST_P(KllParcalar, APartNeedsASavedForm) {
  db->exec(L("DELETE FROM Ariza_Form"));
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  parts(w, script, [&](TFormKll_Parcalar& p) {
    press(Qt::Key_F8);
    EXPECT_FALSE(p.Parcalar.editing());
    p.BitBtnKapat->click();
  });
  EXPECT_EQ(messages(script), QStringList{L("Eksik Bilgi: Parça Eklemek İçin Önce Arıza Formunu Kaydediniz...!")});
  EXPECT_EQ(searches, 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Ariza_Kll_Dgst")).toInt(), 0);
}

// The returned serial: the scan lists what left for this customer; a sale
// whose warranty has run out is told in days since its end, one still under
// warranty marks the part.
TEST_P(KllParcalar, TheReturnedSerialsWarrantyFromItsSale) {
  const QDate today = QDate::currentDate();
  serial("S30", "P1", "M1", "-", today.addMonths(-30));
  serial("S12", "P1", "M1", "-", today.addMonths(-12));
  serial("SM2", "P1", "M2", "-", today.addMonths(-3));   // another customer's
  serial("SIN", "P1", "M1", "+", today.addMonths(-1));   // in stock
  serial("SP2", "P2", "M1", "-", today.addMonths(-2));   // another item
  const qint64 part = addPart("P1");
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* seri;
    int soldMonthsAgo;
    bool warned;
  } cases[] = {{"S30", 30, true}, {"S12", 12, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seri);
    db->exec(L("UPDATE Ariza_Kll_Dgst SET Garnti_Kps='False'"));
    dialogs::Script script;
    QString listed;
    parts(w, script, [&](TFormKll_Parcalar& p) {
      script.onDialog([&](QDialog& d) {
        auto* t = qobject_cast<TFormSeri_No_Tara*>(&d);
        EXPECT_NE(t, nullptr);
        if (!t) return int(QDialog::Rejected);
        showActive(t);
        EXPECT_EQ(t->windowTitle(), L("Seri Numarası Tara"));
        QStringList serials = listedColumn(DataModule1->ADOQuerySeri_no_Duzenle, L("Seri_No_Yeni")).split(L(","));
        serials.sort();
        listed = serials.join(L(","));
        // Typed and left: the list stands on it; Enter there chooses it.
        EXPECT_EQ(focused(), t->Edit1);
        typeIntoFocus(L(c.seri));
        press(Qt::Key_Return);
        EXPECT_EQ(textOf(DataModule1->ADOQuerySeri_no_Duzenle, L("Seri_No_Yeni")), L(c.seri));
        press(Qt::Key_Return);
        return t->result();
      });
      doubleClick(p, "Old_Seri_Nosu");
      press(Qt::Key_F2);
      EXPECT_FALSE(p.Parcalar.editing());
      p.BitBtnKapat->click();
    });
    EXPECT_EQ(listed, L("S12,S30"));
    EXPECT_EQ(stored("Old_Seri_Nosu", part).toString(), L(c.seri));
    const QDate end = today.addMonths(-c.soldMonthsAgo).addMonths(24);
    if (c.warned) {
      EXPECT_EQ(messages(script),
                QStringList{L("Garanti Süresi: Garanti Süresi %1 Gün Geçmiştir").arg(end.daysTo(today))});
      EXPECT_EQ(stored("Garnti_Kps", part).toString(), L("False"));
    } else {
      EXPECT_TRUE(messages(script).isEmpty());
      EXPECT_EQ(stored("Garnti_Kps", part).toString(), L("True"));
    }
  }
  expectInvariants();
}

// The new serial: the scan lists the part's serials in stock; cancelled, the
// part keeps what it had.
TEST_P(KllParcalar, TheNewSerialIsOneInStock) {
  const QDate today = QDate::currentDate();
  serial("IN1", "P1", "M2", "+", today.addDays(-9));
  serial("IN2", "P1", "M2", "+", today.addDays(-8));
  serial("OUT", "P1", "M1", "-", today.addDays(-7));
  serial("IN3", "P2", "M2", "+", today.addDays(-6));
  const qint64 part = addPart("P1");
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    dialogs::Script script;
    QString listed;
    parts(w, script, [&](TFormKll_Parcalar& p) {
      script.onDialog([&](QDialog& d) {
        auto* t = qobject_cast<TFormSeri_No_Tara*>(&d);
        EXPECT_NE(t, nullptr);
        if (!t) return int(QDialog::Rejected);
        showActive(t);
        QStringList serials = listedColumn(DataModule1->ADOQuerySeri_no_Duzenle, L("Seri_No_Yeni")).split(L(","));
        serials.sort();
        listed = serials.join(L(","));
        typeIntoFocus(L("ın2"));  // "I" is the capital of "ı"
        press(Qt::Key_Return);
        press(ok ? Qt::Key_Return : Qt::Key_Escape);
        return t->result();
      });
      doubleClick(p, "New_Seri_Nosu");
      press(Qt::Key_F2);
      p.BitBtnKapat->click();
    });
    EXPECT_EQ(listed, L("IN1,IN2"));
    EXPECT_EQ(stored("New_Seri_Nosu", part).toString(), ok ? L("IN2") : QString());
  }
}

// The warehouse: any warehouse while stock may go below zero, otherwise
// only the warehouses that keep a stock row of the part.
TEST_P(KllParcalar, TheWarehousePickFollowsTheBelowZeroSetting) {
  const qint64 part = addPart("P1");
  const struct {
    const char *sifirAlti, *window, *listed, *chosen;
    bool byKey;  // F5 on the column instead of the double click
  } cases[] = {{"İzin Ver", "FormDeReAra", "BOS,MERKEZ,SUBE", "BOS", false},
               {"Uyar", "FormDeReAra", "BOS,MERKEZ,SUBE", "MERKEZ", false},
               {"İzin Verme", "FormDepo_Ara", "MERKEZ,SUBE", "SUBE", false},
               {"İzin Ver", "FormDeReAra", "BOS,MERKEZ,SUBE", "SUBE", true},
               {"İzin Verme", "FormDepo_Ara", "MERKEZ,SUBE", "MERKEZ", true}};
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sifirAlti) + (c.byKey ? " F5" : ""));
    db->exec(L("UPDATE Sistem SET Sifir_Alti=:s"), {{L("s"), L(c.sifirAlti)}});
    DataModule2->TableSistem.requery();
    dialogs::Script script;
    QString shown, listed;
    parts(w, script, [&](TFormKll_Parcalar& p) {
      script.onDialog([&](QDialog& d) {
        shown = d.objectName();
        showActive(&d);
        const bool stocks = shown == L("FormDepo_Ara");
        Dataset& list = stocks ? DataModule1->ADOQueryDepo_Stoklari : DataModule2->TableDepo;
        const QString field = stocks ? L("Depo_Kodu") : L("Depo");
        QStringList rows = listedColumn(list, field).split(L(","));
        rows.sort();
        listed = rows.join(L(","));
        list.locate(field, L(c.chosen));
        d.findChild<DataGrid*>()->view()->setFocus();
        press(Qt::Key_Return);
        return d.result();
      });
      if (c.byKey) {
        cell(p, "Depo");
        press(Qt::Key_F5);
      } else {
        doubleClick(p, "Depo");
      }
      press(Qt::Key_F2);
      EXPECT_FALSE(p.Parcalar.editing());
      p.BitBtnKapat->click();
    });
    EXPECT_EQ(shown, L(c.window));
    EXPECT_EQ(listed, L(c.listed));
    EXPECT_EQ(stored("Depo", part).toString(), L(c.chosen));
  }
  expectInvariants();
}

// F5 on a column runs the pick its double click runs, for each column that
// has one; a column without a pick opens nothing. The warehouse takes no
// typing: under "İzin Verme" a typed warehouse would skip the part's stock
// rows.
TEST_P(KllParcalar, F5OnAColumnRunsItsPickAndTheWarehouseIsNotTyped) {
  db->exec(L("UPDATE Sistem SET Sifir_Alti='İzin Verme'"));
  const qint64 part = addPart("P1");
  stockSearch({});
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  DataModule2->TableSistem.requery();
  const struct {
    const char* field;
    const char* opens;  // objectName of the window, nullptr for none
    const char* label;  // the serial scan's label
  } cases[] = {{"Stok_Kodu", "FormCinsAra", nullptr},       {"Stok_Adi", "FormCinsAra", nullptr},
               {"Old_Seri_Nosu", "FormSeri_No_Tara", "Iade"}, {"New_Seri_Nosu", "FormSeri_No_Tara", ""},
               {"Depo", "FormDepo_Ara", nullptr},          {"Doviz", "FormSatis_Kur", nullptr},
               {"Talep", nullptr, nullptr}};
  dialogs::Script script;
  parts(w, script, [&](TFormKll_Parcalar& p) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.field);
      QString opened, label;
      if (c.opens)
        script.onDialog([&](QDialog& d) {
          opened = d.objectName();
          if (auto* t = qobject_cast<TFormSeri_No_Tara*>(&d)) label = t->Label1->text();
          return int(QDialog::Rejected);
        });
      cell(p, c.field);
      press(Qt::Key_F5);
      EXPECT_EQ(opened, c.opens ? L(c.opens) : QString());
      if (c.label) EXPECT_EQ(label, L(c.label));
      // Cancelled: the part is as it was.
      if (p.Parcalar.editing()) press(Qt::Key_Escape);
      EXPECT_EQ(textOf(p.Parcalar, L("Stok_Kodu")), L("P1"));
    }
    // Letters typed on the warehouse change nothing.
    typeCell(p, "Depo", L("ESKI"));
    press(Qt::Key_F2);
    EXPECT_FALSE(p.Parcalar.editing());
    EXPECT_EQ(textOf(p.Parcalar, L("Depo")), L("MERKEZ"));
    p.BitBtnKapat->click();
  });
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(searches, 2);
  EXPECT_EQ(stored("Depo", part).toString(), L("MERKEZ"));
  expectInvariants();
}
