// The premium settings window opened by the main menu's "Mal Bazlı Prim
// Tablosu" on a whole company of each engine: schemes typed and saved, the
// transfers of the item list into rules, the refusals of repeated names and
// rules, the delete of a scheme with its rules, the scheme picker and the
// print; and the upgrade that gives an older company the premium tables.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "TestSupport.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Invariants.h"
#include "personnel/Mal_Bazli_Prim.h"
#include "personnel/PersonnelWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "schema/Upgrade.h"

namespace {

class MalBazliPrim : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerPersonnelWindows();
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Stok", "Semt"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const char* kod : {"A1", "B1", "C1", "D1"}) card(L(kod));
    for (const char* s : {"Merkez", "Kuzey", "Güney", "Batı"})
      db->exec(L("INSERT INTO Semt (Semt) VALUES (:s)"), {{L("s"), L(s)}});
  }

  TFormMal_Bazli_Prim* open() {
    if (!frame) mainWindow();
    dialogs::Script script;
    if (!frame->runCommand(L("MalBazlPrimTablosu1Click"))) return nullptr;
    auto* w = dynamic_cast<TFormMal_Bazli_Prim*>(windows::findOpen(L("TFormMal_Bazli_Prim")));
    EXPECT_NE(w, nullptr);
    if (w) showActive(w);
    return w;
  }

  // A scheme typed as the user types it: "Yeni", the name (the focus is on
  // it), the price basis, "Kaydet".
  static void yeniGrup(TFormMal_Bazli_Prim* w, dialogs::Script& script, const char* ad, int fiyatTuru = 0) {
    w->BitBtnYeni->click();
    EXPECT_EQ(focused(), w->DBEditPrim_Adi);
    typeIntoFocus(L(ad));
    w->DBComboBoxFiyat_Turu->setFocus();
    for (int i = w->DBComboBoxFiyat_Turu->currentIndex(); i < fiyatTuru; ++i) press(Qt::Key_Down);
    w->BitBtnKaydet->click();
    (void)script;
  }

  // The rows of the item list marked, in the order given.
  static void isaretle(TFormMal_Bazli_Prim* w, const QStringList& kodlar) {
    QTableView* v = w->DBGridStok->view();
    v->selectionModel()->clearSelection();
    const int field = w->TableStok.field(L("Mal_Kodu")).index();
    for (const QString& kod : kodlar)
      for (int r = 0; r < v->model()->rowCount(); ++r)
        if (w->TableStok.valueAt(w->DBGridStok->datasetRow(r), field).toString() == kod)
          v->selectionModel()->select(v->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // The rules of a scheme as "item/district/basis", in their numbers' order.
  QString kurallar(const char* prim) {
    VariantRows r(3);
    db->read(L("SELECT Mal_Kodu, Semt, Fiyat FROM Mal_Bazi_Prim WHERE Prim_Adi=:p ORDER BY Kayit_No"),
             {{L("p"), L(prim)}}, r);
    QStringList out;
    for (const QVector<QVariant>& row : r.rows)
      out << row[0].toString() + L("/") + row[1].toString() + L("/") + row[2].toString();
    return out.join(L(","));
  }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }
  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }
};
BALMO_ON_BOTH_ENGINES(MalBazliPrim);

}  // namespace

// Three marked items and four districts give twelve rules, district by
// district in their stored order and the items in the order they were
// marked, at the scheme's price basis; the same transfer again adds nothing
// and says nothing. "Tamamnı Aktar" on a scheme priced with VAT adds the
// missing rules at the plain sale price.
TEST_P(MalBazliPrim, TransfersMakeOneRulePerItemAndDistrictOnce) {
  TFormMal_Bazli_Prim* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Prim Ayarları"));
  dialogs::Script script;
  yeniGrup(w, script, "YAZ", 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Prim_Grup WHERE Prim_Adi='YAZ' AND Fiyat_Turu='Satış Fiyatı+Kdv'")), 1);
  isaretle(w, {L("C1"), L("A1"), L("B1")});
  w->BitBtnSeciliAktar->click();
  const QString beklenen = [] {
    QStringList out;
    for (const char* s : {"Merkez", "Kuzey", "Güney", "Batı"})
      for (const char* k : {"C1", "A1", "B1"}) out << L(k) + L("/") + L(s) + L("/Satış Fiyatı+Kdv");
    return out.join(L(","));
  }();
  EXPECT_EQ(kurallar("YAZ"), beklenen);
  EXPECT_EQ(w->TableMal_Bazi_Prim.recordCount(), 12);

  w->BitBtnSeciliAktar->click();
  EXPECT_EQ(kurallar("YAZ"), beklenen);

  w->BitBtnTumunuAktar->click();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mal_Bazi_Prim WHERE Prim_Adi='YAZ'")), 16);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mal_Bazi_Prim WHERE Mal_Kodu='D1' AND Fiyat='Satış Fiyatı'")), 4);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mal_Bazi_Prim WHERE Fiyat='Satış Fiyatı+Kdv'")), 12);
  EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
  screenshot(w, L("Mal_Bazli_Prim"));
  expectSound();
}

// The item list opens with nothing marked, and "Seçili Olanları Aktar"
// then writes nothing and says why. The list marks as lists do: a click
// marks its row alone, Shift+click the run from the row clicked before,
// Ctrl+click takes a row out or adds one; the transfer takes exactly the
// marked items (B1, D1 and A1: three items in four districts, twelve
// rules; C1 none).
TEST_P(MalBazliPrim, TheItemListOpensUnmarkedAndMarksAsListsDo) {
  TFormMal_Bazli_Prim* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  yeniGrup(w, script, "KIŞ");
  ASSERT_FALSE(w->TablePrim_Grup.editing());
  QTableView* v = w->DBGridStok->view();
  const auto isaretli = [&] {
    QStringList out;
    const int field = w->TableStok.field(L("Mal_Kodu")).index();
    for (int r = 0; r < v->model()->rowCount(); ++r)
      if (v->selectionModel()->isRowSelected(r, QModelIndex()))
        out << w->TableStok.valueAt(w->DBGridStok->datasetRow(r), field).toString();
    return out.join(L(","));
  };
  EXPECT_EQ(isaretli(), QString());
  {
    dialogs::Script bos;
    w->BitBtnSeciliAktar->click();
    ASSERT_EQ(bos.shown().size(), 1);
    EXPECT_EQ(bos.shown().first().text, L("Aktarılacak Ürünleri Listeden Seçiniz...!"));
    EXPECT_EQ(bos.shown().first().caption, L("Ürün Bilgisi"));
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mal_Bazi_Prim")), 0);

  const auto tikla = [&](const char* kod, Qt::KeyboardModifiers tus = Qt::NoModifier) {
    const int field = w->TableStok.field(L("Mal_Kodu")).index();
    for (int r = 0; r < v->model()->rowCount(); ++r)
      if (w->TableStok.valueAt(w->DBGridStok->datasetRow(r), field).toString() == L(kod))
        QTest::mouseClick(v->viewport(), Qt::LeftButton, tus, v->visualRect(v->model()->index(r, 1)).center());
  };
  const struct {
    const char* kod;
    Qt::KeyboardModifiers tus;
    const char* isaretli;
  } adimlar[] = {
      {"A1", Qt::NoModifier, "A1"},
      {"B1", Qt::NoModifier, "B1"},
      {"D1", Qt::ShiftModifier, "B1,C1,D1"},
      {"C1", Qt::ControlModifier, "B1,D1"},
      {"A1", Qt::ControlModifier, "A1,B1,D1"},
  };
  for (const auto& a : adimlar) {
    tikla(a.kod, a.tus);
    EXPECT_EQ(isaretli(), L(a.isaretli)) << a.kod;
  }
  // The record follows the last click.
  EXPECT_EQ(textOf(w->TableStok, L("Mal_Kodu")), L("A1"));
  w->BitBtnSeciliAktar->click();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mal_Bazi_Prim WHERE Prim_Adi='KIŞ'")), 12);
  for (const char* kod : {"A1", "B1", "D1"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mal_Bazi_Prim WHERE Mal_Kodu='%1'").arg(L(kod))), 4) << kod;
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mal_Bazi_Prim WHERE Mal_Kodu='C1'")), 0);
  // Transferring leaves the marks as they were.
  EXPECT_EQ(isaretli(), L("A1,B1,D1"));
  EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
  expectSound();
}

// A scheme name used before, in other letter case, is refused with the
// window's words and the focus on the name; the scheme stays in editing,
// and only its "Kaydet" and "İptal" are enabled. A rule repeated for an
// item and district is refused the same way.
TEST_P(MalBazliPrim, RepeatedNamesAndRulesAreRefusedInWords) {
  TFormMal_Bazli_Prim* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    yeniGrup(w, script, "KIŞ");
    EXPECT_TRUE(script.shown().isEmpty());
  }
  {
    dialogs::Script script;
    yeniGrup(w, script, "kış");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().text, L("Verilen Prim Grup Adının Daha Önce Kullaılmadığına Emin Olunuz...!"));
    EXPECT_EQ(script.shown().first().caption, L("Prim Grup Adı"));
    EXPECT_EQ(focused(), w->DBEditPrim_Adi);
    EXPECT_TRUE(w->TablePrim_Grup.editing());
    for (QWidget* b : std::initializer_list<QWidget*>{w->BitBtnYeni, w->DBNavigator1, w->SpeedButtonAra,
                                                      w->BitBtnPrimYeni, w->BitBtnSeciliAktar, w->BitBtnTumunuAktar,
                                                      w->BitBtnKapat})
      EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->BitBtnKaydet->isEnabled() && w->BitBtniptal->isEnabled());
    w->BitBtniptal->click();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Prim_Grup")), 1);
  EXPECT_TRUE(w->BitBtnYeni->isEnabled() && !w->BitBtnKaydet->isEnabled());

  // A rule through its own buttons: the item and district chosen in the
  // drop-downs of a new rule.
  const auto yeniKural = [w](dialogs::Script&) {
    w->BitBtnPrimYeni->click();
    EXPECT_EQ(focused(), w->ComboBoxMal);
    EXPECT_FALSE(w->BitBtnYeni->isEnabled());
    w->ComboBoxMal->setCurrentIndex(w->ComboBoxMal->findData(L("B1")));
    w->ComboBoxMal->activated(w->ComboBoxMal->currentIndex());
    w->ComboBoxSemt->setCurrentIndex(w->ComboBoxSemt->findText(L("Kuzey")));
    w->ComboBoxSemt->activated(w->ComboBoxSemt->currentIndex());
    w->BitBtnPrimKaydet->click();
  };
  {
    dialogs::Script script;
    yeniKural(script);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(kurallar("KIŞ"), L("B1/Kuzey/Satış Fiyatı"));
  {
    dialogs::Script script;
    yeniKural(script);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().text, L("Girilen Ürün Bilgisi Bu Katagoride Zaten Mevcuttur...!"));
    EXPECT_EQ(script.shown().first().caption, L("Ürün Bilgisi"));
    EXPECT_TRUE(w->TableMal_Bazi_Prim.editing());
    w->BitBtnPrimIptal->click();
  }
  EXPECT_EQ(kurallar("KIŞ"), L("B1/Kuzey/Satış Fiyatı"));
  expectSound();
}

// Deleting a scheme asks first: No keeps the scheme and its rules, Yes
// takes both; the rules of another scheme stay.
TEST_P(MalBazliPrim, DeletingASchemeTakesItsRules) {
  TFormMal_Bazli_Prim* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script quiet;
  yeniGrup(w, quiet, "KALAN");
  isaretle(w, {L("A1")});
  w->BitBtnSeciliAktar->click();
  yeniGrup(w, quiet, "GIDEN");
  isaretle(w, {L("A1"), L("B1")});
  w->BitBtnSeciliAktar->click();
  ASSERT_EQ(count(L("SELECT COUNT(*) FROM Mal_Bazi_Prim")), 12);
  for (const dialogs::Answer cevap : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    dialogs::Script script;
    script.answer(cevap);
    w->BitBtnSil->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().text, L("Aktif Prim Grubu Silmek İstediğinize Eminmisiniz...?"));
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Prim_Grup")), 1);
  EXPECT_EQ(kurallar("GIDEN"), QString());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mal_Bazi_Prim WHERE Prim_Adi='KALAN'")), 4);
  EXPECT_EQ(textOf(w->TablePrim_Grup, L("Prim_Adi")), L("KALAN"));
  EXPECT_EQ(w->TableMal_Bazi_Prim.recordCount(), 4);
  expectSound();
}

// The picker moves the window's scheme while its grid moves: cancelled, the
// window is back on the scheme current before; with OK the chosen one
// stays. It prints the current scheme's rules by district.
TEST_P(MalBazliPrim, ThePickerCancelledReturnsAndTheRulesPrint) {
  TFormMal_Bazli_Prim* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script quiet;
    yeniGrup(w, quiet, "BİRİNCİ");
    yeniGrup(w, quiet, "İKİNCİ");
    isaretle(w, {L("A1")});
    w->BitBtnSeciliAktar->click();
  }
  ASSERT_EQ(textOf(w->TablePrim_Grup, L("Prim_Adi")), L("İKİNCİ"));
  {
    dialogs::Script script;
    QString gordugu;
    script.onDialog([&gordugu](QDialog& d) {
      gordugu = d.windowTitle();
      auto* p = qobject_cast<TFormPrim_Ara*>(&d);
      EXPECT_NE(p, nullptr);
      if (!p) return int(QDialog::Rejected);
      showActive(p, p->DBGrid1->view());
      press(Qt::Key_Up);  // the grid moves the window's scheme
      EXPECT_EQ(textOf(*p->DBGrid1->dataset(), L("Prim_Adi")), L("BİRİNCİ"));
      press(Qt::Key_Escape);
      return p->result();
    });
    w->SpeedButtonAra->click();
    EXPECT_EQ(gordugu, L("Prim Ara"));
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(textOf(w->TablePrim_Grup, L("Prim_Adi")), L("İKİNCİ"));
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto* p = qobject_cast<TFormPrim_Ara*>(&d);
      if (!p) return int(QDialog::Rejected);
      showActive(p, p->DBGrid1->view());
      press(Qt::Key_Up);
      press(Qt::Key_Return);  // Enter in the list chooses as OK does
      return p->result();
    });
    w->SpeedButtonAra->click();
  }
  EXPECT_EQ(textOf(w->TablePrim_Grup, L("Prim_Adi")), L("BİRİNCİ"));
  EXPECT_EQ(w->TableMal_Bazi_Prim.recordCount(), 0);

  // Back on the second scheme, its rules printed.
  w->TablePrim_Grup.last();
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("prim.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtnYazdir->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(QFile::exists(pdf)) << "the preview was not shown or saved nothing";
  const QString printed = pdfText(pdf);
  for (const char* s : {"MAL BAZLI PRİM HESABI", "İKİNCİ", "A1 adı", "Merkez", "Batı"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
}

// A company whose extra tables' step ran in the version before the premium
// tables: the step is pending again, and running it makes the four tables
// with their keys, the scheme's name unique the Turkish way.
TEST_P(MalBazliPrim, AnOlderCompanyGetsThePremiumTablesFromTheUpgrade) {
  Connection report(reportString);
  report.open();
  for (const char* t : {"Personel_Prim_Hesapla", "HesaplananPrim", "Mal_Bazi_Prim", "Prim_Grup"})
    db->exec(L("DROP TABLE %1").arg(L(t)));
  int step = -1;
  for (int i = 0; i < schema::Upgrade::stepCount(); ++i)
    if (schema::Upgrade::stepName(i) == L("Ek_Tablolari_Olustur")) step = i;
  ASSERT_GE(step, 0);
  db->exec(L("UPDATE Sema_Surumu SET Surum = 1 WHERE Adim = :a"), {{L("a"), schema::Upgrade::stepName(step)}});
  db->forgetCatalogue();
  ASSERT_EQ(schema::Upgrade::firstPendingStep(*db, report), step);

  schema::Upgrade(*db, report).runFrom(step);
  db->forgetCatalogue();
  EXPECT_FALSE(schema::Upgrade::needed(*db, report));
  for (const char* t : {"Personel_Prim_Hesapla", "HesaplananPrim", "Mal_Bazi_Prim", "Prim_Grup"})
    EXPECT_TRUE(db->hasTable(L(t))) << t;
  const struct {
    const char* first;
    const char* second;
    bool refused;
  } cases[] = {
      {"INSERT INTO Prim_Grup (Prim_Adi) VALUES ('şema')", "INSERT INTO Prim_Grup (Prim_Adi) VALUES ('ŞEMA')", true},
      {"INSERT INTO Mal_Bazi_Prim (Prim_Adi, Mal_Kodu, Semt) VALUES ('ŞEMA', 'A1', 'Merkez')",
       "INSERT INTO Mal_Bazi_Prim (Prim_Adi, Mal_Kodu, Semt) VALUES ('şema', 'a1', 'MERKEZ')", true},
      {"", "INSERT INTO Mal_Bazi_Prim (Prim_Adi, Mal_Kodu, Semt) VALUES ('ŞEMA', 'A1', 'Kuzey')", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    if (*c.first) db->exec(QString::fromUtf8(c.first));
    bool refused = false;
    try {
      db->exec(QString::fromUtf8(c.second));
    } catch (const DatabaseError& e) {
      refused = e.uniqueKeyViolated();
    }
    EXPECT_EQ(refused, c.refused);
  }
}
