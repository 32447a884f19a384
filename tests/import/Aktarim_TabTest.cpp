// The stock list import window on a whole company of each engine, opened by
// the main window's "Dışarıdan Veri Al" as the user opens it: a list pasted
// through the clipboard with Ctrl+V fills the grid (columns fixed by the
// first line, the default headers), the field menu maps a column, and
// "Listeyi Aktar" creates or updates the cards through the shared stock
// datasets in one transaction; a refused row leaves nothing written.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "import/Aktarim_Tab.h"
#include "import/ImportWindows.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

class AktarimTab : public CompanyTest {
 protected:
  AktarimTab() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Birim='ADET', Barkod_Tek='False', Stok_Kodu_Ata='False'"));
    db->exec(L("UPDATE Baslangic SET Stok_Sira='False'"));
    db->exec(L("DELETE FROM Para"));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('TL', 'Türk Lirası', 1)"));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('USD', 'Amerikan Doları', 30)"));
  }

  void registerWindows() {
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerShellWindows();
    registerImportWindows();
  }

  void TearDown() override {
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete frame;
      frame = nullptr;
    }
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The window as "Dışarıdan Veri Al" opens it, shown active, handed to body;
  // closed with Esc afterwards.
  void withWindow(dialogs::Script& script, const std::function<void(TFormUrun_Aktarim&)>& body) {
    registerWindows();
    frame = new TFormAnaForm;
    frame->setGeometry(QRect(QPoint(0, 0), QSize(1100, 900)));
    showActive(frame);
    bool shown = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormUrun_Aktarim*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      shown = true;
      showActive(w);
      body(*w);
      if (w->isVisible() && focused()) press(Qt::Key_Escape);
      EXPECT_FALSE(w->isVisible());
      return w->result();
    });
    ASSERT_TRUE(frame->runCommand(L("dxBarButton62Click")));
    EXPECT_TRUE(shown);
  }

  // The text put on the clipboard and pasted with Ctrl+V into the grid.
  static void paste(TFormUrun_Aktarim& w, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    w.StringGrid1->setFocus();
    press(Qt::Key_V, Qt::ControlModifier);
  }

  // "Listeyi Aktar" by its key, the question answered Yes.
  static void importList(dialogs::Script& script) {
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_L, Qt::AltModifier);
  }

  // A column's header chosen from the field menu, as a click chooses it.
  static void mapColumn(TFormUrun_Aktarim& w, int column, const QString& caption) {
    w.StringGrid1->setCurrentCell(1, column);
    w.BitBtn3->click();
    QMenu* menu = w.PopupMenu1;
    for (QAction* a : menu->actions())
      if (a->text() == caption) a->trigger();
    menu->hide();
    // The menu's own activation events end before the window takes the
    // focus back.
    QApplication::processEvents();
    showActive(&w, w.StringGrid1);
    ASSERT_EQ(w.header(column), caption);
  }

  static QStringList headers(const TFormUrun_Aktarim& w) {
    QStringList out;
    for (int c = 0; c < w.StringGrid1->columnCount(); ++c) out << w.header(c);
    return out;
  }

  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog && m.kind != dialogs::Kind::Question) out << m.caption + L(": ") + m.text;
    return out;
  }

  QString value(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toString(); }
  int count(const QString& table) { return db->scalar(L("SELECT COUNT(*) FROM ") + table).toInt(); }

  void expectInvariants() { EXPECT_EQ(fixtures::companyInvariants(*db), QStringList()); }

  TFormAnaForm* frame = nullptr;
};

// The pasted texts, what the grid makes of them and what "Listeyi Aktar"
// says of the grid.
TEST_P(AktarimTab, PastedListsFillTheGridAndTheirHeadersAreChecked) {
  struct Case {
    const char* name;
    QString text;
    QStringList headers;
    int rows;
    QString message;  // what the import says; empty: it imports
  };
  QStringList fourteen;
  for (int i = 1; i <= 14; ++i) fourteen << L("H%1").arg(i);
  const Case cases[] = {
      {"the first line fixes the columns, surplus cells are dropped",
       L("P1\tKALEM\tKIRTASİYE\nP2\tSİLGİ\tKIRTASİYE\tX\nP3\tDEFTER\tKIRTASİYE\n"),
       {L("0"), L("Ürün Kodu"), L("Ürün Adı"), L("Ürün Grubu")},
       4,
       {}},
      {"two lines import", L("P4\tCETVEL\r\nP5\tTAHTA\r\n"), {L("0"), L("Ürün Kodu"), L("Ürün Adı")}, 3, {}},
      {"fourteen columns leave two headers empty",
       fourteen.join(L("\t")) + L("\n"),
       {L("0"), L("Ürün Kodu"), L("Ürün Adı"), L("Ürün Grubu"), L("Birim"), L("Satış Fiyat1"), L("Satış Döviz1"),
        L("Satış Fiyat2"), L("Satış Döviz2"), L("Alış Fiyat1"), L("Alış Döviz1"), L("Marka"), L("Model"), QString(),
        QString()},
       2,
       L("Eşleşmeyen Alan: Her Bir Sütunun Bir Alanla Eşleştiğine Emin Olunuz...!")},
  };
  dialogs::Script script;
  withWindow(script, [&](TFormUrun_Aktarim& w) {
    EXPECT_EQ(w.windowTitle(), L("Stok Listesi Aktar Aktarımı"));
    EXPECT_FALSE(w.Panel1->isVisible());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      paste(w, c.text);
      EXPECT_EQ(headers(w), c.headers);
      EXPECT_EQ(w.StringGrid1->rowCount(), c.rows);
      EXPECT_FALSE(w.Panel1->isVisible());
      const int before = count(L("Stok"));
      const qsizetype shown = script.shown().size();
      importList(script);
      QStringList now;
      for (qsizetype i = shown; i < script.shown().size(); ++i)
        if (script.shown()[i].kind != dialogs::Kind::Question)
          now << script.shown()[i].caption + L(": ") + script.shown()[i].text;
      if (c.message.isEmpty()) {
        EXPECT_EQ(now, QStringList());
        EXPECT_EQ(count(L("Stok")), before + c.rows - 1);
      } else {
        EXPECT_EQ(now, QStringList{c.message});
        EXPECT_EQ(count(L("Stok")), before);
      }
    }
    EXPECT_EQ(value(L("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu='P2'")), L("SİLGİ"));
    // Three rows of one group add it once.
    EXPECT_EQ(value(L("SELECT COUNT(*) || ':' || MIN(Mal_Grup) FROM Mal_Grup")), L("1:KIRTASİYE"));
    expectInvariants();

    // The same field twice: the second column mapped to "Ürün Adı" from the
    // field menu by keys (it opens on the column's own caption).
    paste(w, L("P6\tÇANTA\tOKUL\n"));
    w.StringGrid1->setCurrentCell(1, 3);
    press(Qt::Key_D, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_EQ(menu, w.PopupMenu1);
    for (QAction* a : w.PopupMenu1->actions())
      if (!a->isSeparator()) {
        EXPECT_EQ(a->isChecked(), a->text() == L("Ürün Grubu")) << a->text().toStdString();
      }
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(w.mappedColumn(), 3);
    EXPECT_EQ(headers(w), (QStringList{L("0"), L("Ürün Kodu"), L("Ürün Adı"), L("Ürün Adı")}));
    const qsizetype shown = script.shown().size();
    w.StringGrid1->setFocus();
    importList(script);
    ASSERT_EQ(script.shown().size(), shown + 2);
    EXPECT_EQ(script.shown().last().caption, L("Tekrarlı Alan"));
    EXPECT_EQ(script.shown().last().text, L("Ürün Adı Sütunu Tekrarlı Alan Durumda Lütfen Kontrol Ediniz..."));

    // "Sütun Sil" leaves the row numbers, and takes the duplicate away.
    w.StringGrid1->setCurrentCell(1, 0);
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w.StringGrid1->columnCount(), 4);
    w.StringGrid1->setCurrentCell(1, 3);
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(headers(w), (QStringList{L("0"), L("Ürün Kodu"), L("Ürün Adı")}));

    // "Satır Sil" on the only data row empties it; a grid without a data
    // row is refused.
    w.StringGrid1->setCurrentCell(1, 1);
    press(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(w.cell(1, 1), QString());
    EXPECT_EQ(w.cell(1, 0), L("1"));
    importList(script);
    EXPECT_EQ(script.shown().last().caption, L("Bilgi Tablosu"));
    EXPECT_EQ(script.shown().last().text, L("Tabloda Bilgi Olduğuna Emin Olunuz...?"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='P6'")), L("0"));

    // No answer Yes: nothing at all.
    paste(w, L("P7\tMASA\n"));
    script.answer(dialogs::Answer::No);
    press(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='P7'")), L("0"));

    // "Satır Sil" in the middle: the rows below move up, the row numbers
    // stay, the last row is emptied.
    // The question's own activation events end before the window takes
    // the focus back.
    QApplication::processEvents();
    showActive(&w, w.StringGrid1);
    paste(w, L("A1\tBİR\nA2\tİKİ\nA3\tÜÇ\n"));
    w.StringGrid1->setCurrentCell(2, 1);
    press(Qt::Key_T, Qt::AltModifier);
    const auto row = [&](int r) { return QStringList{w.cell(r, 0), w.cell(r, 1), w.cell(r, 2)}; };
    EXPECT_EQ(row(1), (QStringList{L("1"), L("A1"), L("BİR")}));
    EXPECT_EQ(row(2), (QStringList{L("2"), L("A3"), L("ÜÇ")}));
    EXPECT_EQ(row(3), (QStringList{L("3"), QString(), QString()}));

    // An empty clipboard: a grid of the row numbers only, no header given.
    showActive(&w, w.StringGrid1);
    paste(w, QString());
    EXPECT_EQ(headers(w), QStringList{L("0")});
    EXPECT_EQ(w.StringGrid1->rowCount(), 2);
  });
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// The field menu: its 42 captions in their order and its two separators.
TEST_P(AktarimTab, TheFieldMenuListsEveryFieldInItsOrder) {
  QStringList expected = {L("Barkod"),       L("Ürün Kodu"),   L("Ürün Adı"),     L("Ürün Grubu"),   L("Marka"),
                          L("Model"),        L("Birim"),       L("Satış Fiyat1"), L("Satış Döviz1"), L("Satış Fiyat2"),
                          L("Satış Döviz2"), L("Alış Fiyat1"), L("Alış Döviz1"),  L("Açıklama")};
  for (int i = 1; i <= 10; ++i) expected << L("Özel Kod%1").arg(i);
  expected << L("-");
  for (int n : {1, 5, 6, 7, 8, 13, 14, 17, 22, 25}) expected << L("Ek Açıklama%1").arg(n);
  expected << L("-") << L("Satış Muh. Kodu") << L("Alış Muh. Kodu") << L("Satış İade Muh. Kodu")
           << L("Alış İade Muh. Kodu") << L("Satış Krş. Muh. Kodu") << L("Alış Krş. Muh. Kodu")
           << L("Satış İade Krş. Muh. Kodu") << L("Alış İade Krş. Muh. Kodu");
  dialogs::Script script;
  withWindow(script, [&](TFormUrun_Aktarim& w) {
    QStringList got;
    for (QAction* a : w.PopupMenu1->actions()) got << (a->isSeparator() ? L("-") : a->text());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.size() - got.count(L("-")), 42);
  });
}

// The treatments of the values, each row one case, and the satellites of a
// new card; then a price that is no number refuses the whole list.
TEST_P(AktarimTab, ValuesAreTreatedAndABadPriceWritesNothing) {
  db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('VAR')"));
  // Codes of 3 + 2 digits ("600.01") are full codes of the chart.
  if (count(L("SistemMuh")) == 0) db->exec(L("INSERT INTO SistemMuh (ilk_Kod) VALUES (3)"));
  db->exec(L("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 0, En_Skont = 0"));
  db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES ('600.01', 'YURT İÇİ SATIŞLAR')"));
  const QString list =
      L(" a'b-1 \tkitap ışık\tkırtasiye ıı\tkutu\t1.234,50\tUSD\t\t\t12,5\tTL\tacme\tx1\tOK1\t\tek bir\n"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
        "c2\tikinci\tVAR\t\t0\tXYZ\t\t\t\t\t\t\tok1\tsn\t\n");
  struct Expect {
    const char* what;
    QString sql;
    QString value;
  };
  const Expect expects[] = {
      {"code trimmed, apostrophes gone, upper", L("SELECT Mal_Kodu FROM Stok WHERE Mal_Adi=:a"), L("AB-1")},
      {"name upper the Turkish way", L("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu='AB-1'"), L("KİTAP IŞIK")},
      // turkish::toUpper leaves no "ı" in any text, so the group's own
      // replacement of each "ı" by "I" cannot be told from it here: no text
      // exists that the upper-casing leaves with an "ı".
      {"every dotless i of a group", L("SELECT Mal_Grubu FROM Stok WHERE Mal_Kodu='AB-1'"), L("KIRTASİYE II")},
      {"the group is added", L("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup='KIRTASİYE II'"), L("1")},
      {"the unit as typed", L("SELECT Birim FROM Stok WHERE Mal_Kodu='AB-1'"), L("kutu")},
      {"a price with thousands", L("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu='AB-1'"), L("1234.5")},
      {"a known currency", L("SELECT Satis_Kur1 FROM Stok WHERE Mal_Kodu='AB-1'"), L("USD")},
      {"a purchase price", L("SELECT Alis_Fiyat1 FROM Stok WHERE Mal_Kodu='AB-1'"), L("12.5")},
      {"brand and model", L("SELECT Marka || '/' || Model FROM Stok WHERE Mal_Kodu='AB-1'"), L("ACME/X1")},
      {"the brand's model", L("SELECT COUNT(*) FROM Model WHERE Marka='ACME' AND Tipi='X1'"), L("1")},
      {"the special code", L("SELECT Ozel_Kod1 FROM Stok_Ozel_Kod WHERE Mal_Kodu='AB-1'"), L("OK1")},
      {"the extra description", L("SELECT Aciklama1 FROM Stok_Detay WHERE Mal_Kodu='AB-1'"), L("ek bir")},
      {"an empty row brings no card", L("SELECT COUNT(*) FROM Stok"), L("2")},
      // (a zero price over an old one: ExistingCardsAreUpdatedOnlyWhenAsked)
      {"a zero price leaves a new card at 0", L("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu='C2'"), L("0")},
      {"an unknown currency not written", L("SELECT Satis_Kur1 FROM Stok WHERE Mal_Kodu='C2'"), L("TL")},
      {"a second special code", L("SELECT Ozel_Kod2 FROM Stok_Ozel_Kod WHERE Mal_Kodu='C2'"), L("SN")},
      {"the list of special codes, none empty", L("SELECT COUNT(*) || ':' || MIN(Ozel_Kod) FROM Ozel_Kod"), L("2:OK1")},
  };
  dialogs::Script script;
  withWindow(script, [&](TFormUrun_Aktarim& w) {
    paste(w, list);
    mapColumn(w, 13, L("Özel Kod1"));
    mapColumn(w, 14, L("Özel Kod2"));
    mapColumn(w, 15, L("Ek Açıklama1"));
    w.StringGrid1->setFocus();
    importList(script);
    EXPECT_EQ(messages(script), QStringList());
    for (const Expect& e : expects) {
      SCOPED_TRACE(e.what);
      const QString got = e.sql.contains(L(":a")) ? value(e.sql, {{L("a"), L("KİTAP IŞIK")}}) : value(e.sql);
      if (e.sql.contains(L("Fiyat")))
        EXPECT_DOUBLE_EQ(got.toDouble(), e.value.toDouble());
      else
        EXPECT_EQ(got, e.value);
    }
    expectInvariants();
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) {
      w.StringGrid1->setCurrentCell(1, 0);
      QDir().mkpath(QString::fromLocal8Bit(dir));
      w.grab().save(QString::fromLocal8Bit(dir) + L("/Aktarim_Tab.png"));
    }

    // A price that is no number: refused naming its row before anything
    // is written, the good row before it included.
    const int stok = count(L("Stok")), gruplar = count(L("Mal_Grup"));
    paste(w, L("N1\tYENİ\tBAŞKA\tADET\t5\nN2\tBOZUK\tBAŞKA\tADET\tabc\n"));
    importList(script);
    ASSERT_FALSE(messages(script).isEmpty());
    EXPECT_TRUE(messages(script).last().contains(L("2. Satır"))) << messages(script).last().toStdString();
    EXPECT_TRUE(messages(script).last().contains(L("abc")));
    EXPECT_EQ(count(L("Stok")), stok);
    EXPECT_EQ(count(L("Mal_Grup")), gruplar);
    EXPECT_TRUE(w.BitBtn2->isEnabled());
    EXPECT_FALSE(w.Panel1->isVisible());

    // An accounting code the chart of accounts does not hold: refused
    // before anything is written, no picker asked in the middle.
    paste(w, L("N1\tYENİ\t600.01\nN2\tİKİ\t999\n"));
    mapColumn(w, 3, L("Satış Muh. Kodu"));
    importList(script);
    EXPECT_TRUE(messages(script).last().startsWith(L("Ürün Ekle: 2. Satırdaki Satış Muh. Kodu")))
        << messages(script).last().toStdString();
    EXPECT_EQ(count(L("Stok")), stok);
    // The code corrected in its cell: both rows come, the code with them.
    w.StringGrid1->setCurrentCell(2, 3);
    press(Qt::Key_F2);
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(L("600.01"));
    press(Qt::Key_Return);
    QApplication::processEvents();  // the cell takes the text once the editor closes
    ASSERT_EQ(w.cell(2, 3), L("600.01"));
    const qsizetype said = messages(script).size();
    importList(script);
    EXPECT_EQ(messages(script).size(), said);
    EXPECT_EQ(value(L("SELECT Satis_Muh_Kod FROM Stok_Ozel_Kod WHERE Mal_Kodu='N2'")), L("600.01"));
    EXPECT_EQ(count(L("Stok")), stok + 2);
    expectInvariants();
  });
}

// A code that is here already: left alone but for its group while
// "Bilgileri Güncelle" is off; updated with it on, an empty or zero price
// keeping the old one; a barcode another card holds, an unknown currency
// not written.
TEST_P(AktarimTab, ExistingCardsAreUpdatedOnlyWhenAsked) {
  db->exec(
      L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Satis_Fiyat1, Satis_Fiyat2, Satis_Kur1, Barkod) "
        "VALUES ('E1', 'ESKİ AD', 'ADET', 10, 20, 'TL', '')"));
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Barkod) VALUES ('E2', 'SAHİBİ', 'ADET', 'B9')"));
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES ('B9', 'E2', 'True')"));
  // Code, name, group, unit, sale price 1, its currency, sale price 2.
  const QString list = L("e1\tYENİ AD\tYENİGRUP\t\t\tXYZ\t0\n");
  dialogs::Script script;
  withWindow(script, [&](TFormUrun_Aktarim& w) {
    paste(w, list);
    importList(script);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(value(L("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu='E1'")), L("ESKİ AD"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup='YENİGRUP'")), L("1"));

    press(Qt::Key_B, Qt::AltModifier);
    ASSERT_TRUE(w.CheckBox1->isChecked());
    importList(script);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(value(L("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu='E1'")), L("YENİ AD"));
    EXPECT_EQ(value(L("SELECT Mal_Grubu FROM Stok WHERE Mal_Kodu='E1'")), L("YENİGRUP"));
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu='E1'")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Satis_Fiyat2 FROM Stok WHERE Mal_Kodu='E1'")).toDouble(), 20);
    EXPECT_EQ(value(L("SELECT Satis_Kur1 FROM Stok WHERE Mal_Kodu='E1'")), L("TL"));
    EXPECT_EQ(count(L("Mal_Grup WHERE Mal_Grup='YENİGRUP'")), 1);

    // A barcode another card holds: the card comes, its barcode does not;
    // a barcode no card holds is the new card's, registered for it.
    paste(w, L("N3\tBARKODLU\tB9\nN4\tSERBEST\tB10\n"));
    mapColumn(w, 3, L("Barkod"));
    importList(script);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(value(L("SELECT COALESCE(Barkod, '') FROM Stok WHERE Mal_Kodu='N3'")), QString());
    EXPECT_EQ(value(L("SELECT Stok_Kodu FROM Barkod_Stok WHERE Barkod='B9'")), L("E2"));
    EXPECT_EQ(value(L("SELECT Barkod FROM Stok WHERE Mal_Kodu='N4'")), L("B10"));
    EXPECT_EQ(value(L("SELECT Stok_Kodu FROM Barkod_Stok WHERE Barkod='B10'")), L("N4"));
    expectInvariants();
  });
}

// A name without a code takes the code the numbering gives; without a
// numbering the card is refused, naming its row, and the rows before it go
// too.
TEST_P(AktarimTab, ANameWithoutCodeTakesTheNumberingOrIsRefused) {
  dialogs::Script script;
  withWindow(script, [&](TFormUrun_Aktarim& w) {
    paste(w, L("K1\tKODLU\n\tKODSUZ\n"));
    importList(script);
    ASSERT_EQ(messages(script).size(), 1);
    EXPECT_TRUE(messages(script).last().startsWith(L("Ürün Ekle: 2. Satır"))) << messages(script).last().toStdString();
    EXPECT_EQ(count(L("Stok")), 0);
    EXPECT_EQ(count(L("Stok_Ozel_Kod")), 0);

    db->exec(L("UPDATE Baslangic SET Stok_Sira='True', Stok=500"));
    importList(script);
    EXPECT_EQ(messages(script).size(), 1);
    EXPECT_EQ(count(L("Stok")), 2);
    const QString kod = value(L("SELECT Mal_Kodu FROM Stok WHERE Mal_Adi='KODSUZ'"));
    EXPECT_FALSE(kod.isEmpty());
    EXPECT_NE(kod, L("K1"));
    expectInvariants();
  });
}

// A row refused after earlier rows were written takes back all they
// brought: cards, groups, brands, models, special codes and the list of
// special codes, its own group too; the shared lists are read again.
// (With unique barcodes the card rules' refusal of another card's barcode
// is not reached from here: a barcode a Barkod_Stok row holds is never
// written, and that row is what the rule looks for.)
TEST_P(AktarimTab, ARefusedRowTakesBackWhatEarlierRowsBrought) {
  db->exec(L("UPDATE Sistem SET Barkod_Tek='True'"));
  const char* const tables[] = {"Stok",     "Mal_Grup",      "Marka",      "Model",
                                "Ozel_Kod", "Stok_Ozel_Kod", "Stok_Detay", "Barkod_Stok"};
  QMap<QString, int> before;
  for (const char* t : tables) before[L(t)] = count(L(t));
  // Code, name, group, unit, 6 unused, brand, model, special code, extra
  // description, barcode.
  const QString list =
      L("K1\tKODLU\tGRUP1\tADET\t\t\t\t\t\t\tMARKA1\tMODEL1\tOZ1\tek bir\tB1\n"
        "\tKODSUZ\tGRUP2\tADET\t\t\t\t\t\t\tMARKA2\tMODEL2\tOZ2\tek iki\tB2\n");
  dialogs::Script script;
  withWindow(script, [&](TFormUrun_Aktarim& w) {
    paste(w, list);
    mapColumn(w, 13, L("Özel Kod1"));
    mapColumn(w, 14, L("Ek Açıklama1"));
    mapColumn(w, 15, L("Barkod"));
    w.StringGrid1->setFocus();
    importList(script);
    ASSERT_EQ(messages(script).size(), 1);
    EXPECT_TRUE(messages(script).last().startsWith(L("Ürün Ekle: 2. Satırdaki Ürün Aktarılamadı")))
        << messages(script).last().toStdString();
    for (const char* t : tables) EXPECT_EQ(count(L(t)), before[L(t)]) << t;
    for (Dataset* d : {&DataModule2->TableMal_Grup, &DataModule2->TableMarka, &DataModule1->TableOzel_Kod})
      EXPECT_FALSE(d->editing());
    if (DataModule2->TableMarka.active()) {
      DataModule2->TableMarka.requery();
      EXPECT_FALSE(DataModule2->TableMarka.locate(L("Marka"), L("MARKA1")));
    }
    EXPECT_TRUE(w.BitBtn2->isEnabled());
    expectInvariants();
  });
}

// An unsaved edit another window left in a dataset the import writes: the
// import is refused before it touches anything, and the edit stays as it
// was (neither saved nor given up).
TEST_P(AktarimTab, AnUnsavedEditOfAnotherWindowRefusesTheImport) {
  struct Case {
    const char* name;
    std::function<Dataset&()> dataset;
    const char* field;
  };
  const Case cases[] = {
      {"a brand", []() -> Dataset& { return DataModule2->TableMarka; }, "Marka"},
      {"a group", []() -> Dataset& { return DataModule2->TableMal_Grup; }, "Mal_Grup"},
      {"a special code", []() -> Dataset& { return DataModule1->TableOzel_Kod; }, "Ozel_Kod"},
  };
  dialogs::Script script;
  withWindow(script, [&](TFormUrun_Aktarim& w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Dataset& d = c.dataset();
      if (!d.active()) d.open();
      d.append();
      d.field(QLatin1String(c.field)).setValue(L("YARIM"));
      paste(w, L("R1\tYENİ\tRGRUP\tADET\t\t\t\t\t\t\tRMARKA\n"));
      const qsizetype said = messages(script).size();
      importList(script);
      ASSERT_EQ(messages(script).size(), said + 1);
      EXPECT_TRUE(messages(script).last().startsWith(L("Ürün Ekle: Açık Bir Pencerede Kaydedilmemiş Bir")))
          << messages(script).last().toStdString();
      EXPECT_EQ(count(L("Stok")), 0);
      EXPECT_EQ(count(L("Mal_Grup WHERE Mal_Grup IN ('RGRUP', 'YARIM')")), 0);
      EXPECT_EQ(count(L("Marka WHERE Marka IN ('RMARKA', 'YARIM')")), 0);
      ASSERT_TRUE(d.editing());
      EXPECT_EQ(d.field(QLatin1String(c.field)).asString(), L("YARIM"));
      d.cancel();
    }
    // Nothing left in edit: the list comes.
    importList(script);
    EXPECT_EQ(count(L("Stok WHERE Mal_Kodu='R1'")), 1);
    EXPECT_EQ(count(L("Marka WHERE Marka='RMARKA'")), 1);
    expectInvariants();
  });
}

// An existing card's extra descriptions and special codes: left alone while
// "Bilgileri Güncelle" is off; with it on, filled cells replace the old
// values and empty cells keep them.
TEST_P(AktarimTab, AnUpdatedCardKeepsTheCodesAndDescriptionsOfEmptyCells) {
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim) VALUES ('E1', 'ESKİ AD', 'ADET')"));
  db->exec(L("INSERT INTO Stok_Ozel_Kod (Mal_Kodu, Ozel_Kod1, Ozel_Kod2) VALUES ('E1', 'ESKİ1', 'ESKİ2')"));
  db->exec(L("INSERT INTO Stok_Detay (Mal_Kodu, Aciklama1, Aciklama5) VALUES ('E1', 'eski bir', 'eski beş')"));
  const auto state = [&] {
    return value(L("SELECT Ozel_Kod1 || '/' || Ozel_Kod2 FROM Stok_Ozel_Kod WHERE Mal_Kodu='E1'")) + L(" ") +
           value(L("SELECT Aciklama1 || '/' || Aciklama5 FROM Stok_Detay WHERE Mal_Kodu='E1'"));
  };
  dialogs::Script script;
  withWindow(script, [&](TFormUrun_Aktarim& w) {
    paste(w, L("e1\t\tyeni2\tyeni bir\t\n"));
    mapColumn(w, 2, L("Özel Kod1"));
    mapColumn(w, 3, L("Özel Kod2"));
    mapColumn(w, 4, L("Ek Açıklama1"));
    mapColumn(w, 5, L("Ek Açıklama5"));
    w.StringGrid1->setFocus();
    importList(script);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(state(), L("ESKİ1/ESKİ2 eski bir/eski beş"));

    press(Qt::Key_B, Qt::AltModifier);
    importList(script);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(state(), L("ESKİ1/YENİ2 yeni bir/eski beş"));
    EXPECT_EQ(count(L("Stok_Ozel_Kod WHERE Mal_Kodu='E1'")), 1);
    EXPECT_EQ(count(L("Stok_Detay WHERE Mal_Kodu='E1'")), 1);
    EXPECT_EQ(value(L("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu='E1'")), L("ESKİ AD"));
    EXPECT_EQ(count(L("Ozel_Kod WHERE Ozel_Kod='YENİ2'")), 1);
    expectInvariants();
  });
}

// Accounting codes with the levels of the chart set: full codes of the chart
// go to their columns; rows the import leaves out (a card that is here with
// "Bilgileri Güncelle" off, a row with neither code nor name) are not
// checked.
TEST_P(AktarimTab, AccountingCodesOfTheChartGoToTheirColumns) {
  if (count(L("SistemMuh")) == 0) db->exec(L("INSERT INTO SistemMuh (ilk_Kod) VALUES (3)"));
  db->exec(L("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 0, En_Skont = 0"));
  for (const char* kod : {"153.01", "391.01", "610.01"})
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:Kod, 'HESAP')"), {{L("Kod"), L(kod)}});
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim) VALUES ('E9', 'VAR OLAN', 'ADET')"));
  struct Case {
    const char* caption;
    const char* column;
    const char* code;
  };
  const Case cases[] = {{"Alış Muh. Kodu", "Alis_Muh_Kod", "153.01"},
                        {"Alış Krş. Muh. Kodu", "Alis_Krs_Krs_Muh_Kod", "391.01"},
                        {"Satış İade Krş. Muh. Kodu", "Satis_Iade_Krs_Muh_Kod", "610.01"}};
  dialogs::Script script;
  withWindow(script, [&](TFormUrun_Aktarim& w) {
    paste(w, L("M1\tMUH BİR\t153.01\t391.01\t610.01\nE9\t\t999\t\t\n\t\t998\t\t\n"));
    for (int i = 0; i < 3; ++i) mapColumn(w, 3 + i, L(cases[i].caption));
    w.StringGrid1->setFocus();
    importList(script);
    EXPECT_EQ(messages(script), QStringList());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.caption);
      EXPECT_EQ(value(L("SELECT %1 FROM Stok_Ozel_Kod WHERE Mal_Kodu='M1'").arg(L(c.column))), L(c.code));
    }
    EXPECT_EQ(count(L("Stok")), 2);
    EXPECT_EQ(count(L("Stok_Ozel_Kod WHERE Mal_Kodu='E9'")), 0);
    expectInvariants();
  });
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// Without levels of the chart the card's rules keep a typed accounting code
// as it is: the import writes it, asking nothing.
TEST_P(AktarimTab, WithoutChartLevelsAnAccountingCodeIsKeptAsTyped) {
  db->exec(L("DELETE FROM SistemMuh"));
  dialogs::Script script;
  withWindow(script, [&](TFormUrun_Aktarim& w) {
    paste(w, L("M2\tMUH İKİ\t12345\n"));
    mapColumn(w, 3, L("Satış Muh. Kodu"));
    w.StringGrid1->setFocus();
    importList(script);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(value(L("SELECT Satis_Muh_Kod FROM Stok_Ozel_Kod WHERE Mal_Kodu='M2'")), L("12345"));
    expectInvariants();
  });
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
}

BALMO_ON_BOTH_ENGINES(AktarimTab);

}  // namespace
