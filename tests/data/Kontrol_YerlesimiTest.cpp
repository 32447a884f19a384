// Layout rows of Component_Control and caption rows of Stok_Kont_Adi, read
// through the shared datasets and applied to a small window as it would be
// created: rows in turn, a failing row named in a box, windows recognising
// their own kinds, a window key Fromlar lacks, and the workstation's caption
// tables made and listed.
#include "data/Kontrol_Yerlesimi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <array>
#include <climits>

#include "fixtures/CompanyFixture.h"
#include "platform/ControlLayout.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"

namespace {

// Stands for "no value" because 0 is a real measure in these rows; layoutRows leaves such a column
// out of its INSERT.
constexpr int kNull = INT_MIN;

// A Component_Control row; kNull and nullptr leave the column NULL.
struct LayoutRow {
  const char* form;
  const char* control;
  const char* kind;
  // The order is that of the table's measures, not of QRect: 80, 17, 20, 10 means width 80, height
  // 17, top 20, left 10 and is checked as QRect(10, 20, 80, 17).
  int width = kNull, height = kNull, top = kNull, left = kNull, tab = kNull;
  // Only the exact text "True" is expected to show a control: "true" and "EVET" both hide theirs
  // in the first test. An empty string is stored as such and differs from nullptr, which leaves
  // the column out.
  const char* visible = nullptr;
  const char* caption = nullptr;
};

// A window of the kind the rows are written for, with its controls in a
// layout, a command and a grid whose columns carry component names.
struct TestWindow {
  // Owns everything the pointers below refer to: the layout hands the widgets to it and the action
  // has it as parent, so nothing is deleted by hand and no pointer may outlive the TestWindow.
  QWidget window;
  QLabel *Label1, *Label2;
  DBEdit *DBEdit1, *DBEdit2;
  QPushButton* btnKaydet;
  QAction* dxBarButton1;
  DataGrid* dxDBGrid1;

  // The name given here is what the rows' Form_Adi is matched with; it may be empty, for a window
  // without a name.
  explicit TestWindow(const QString& name) {
    window.setObjectName(name);
    auto* top = new QVBoxLayout(&window);
    // Names each control as the rows' Control_Adi does, and returns it with its own type so that
    // it fits the member it is assigned to.
    const auto add = [&](auto* w, const char* n) {
      w->setObjectName(QString::fromLatin1(n));
      top->addWidget(w);
      return w;
    };
    Label1 = add(new QLabel(QStringLiteral("Stok Kodu")), "Label1");
    Label2 = add(new QLabel(QStringLiteral("Stok Adı")), "Label2");
    DBEdit1 = add(new DBEdit, "DBEdit1");
    DBEdit2 = add(new DBEdit, "DBEdit2");
    btnKaydet = add(new QPushButton(QStringLiteral("Kaydet")), "btnKaydet");
    dxDBGrid1 = add(new DataGrid, "dxDBGrid1");
    GridColumn kod{QStringLiteral("Mal_Kodu"), QStringLiteral("Stok Kodu")};
    // A caption row finds a column by this component name, not by its field Mal_Kodu; the "Stok
    // Kodu" header is the text such a row replaces.
    kod.name = QStringLiteral("dxDBGrid1Mal_Kodu");
    dxDBGrid1->setColumns({kod});
    // An action is no widget and cannot go into the layout, so it is tied to the window by its
    // parent and by addAction.
    dxBarButton1 = new QAction(QStringLiteral("Yeni"), &window);
    dxBarButton1->setObjectName(QStringLiteral("dxBarButton1"));
    window.addAction(dxBarButton1);
    window.resize(500, 400);
    window.show();
  }
  // Forces the pending layout pass and delivers queued events before anything is measured. A
  // geometry merely set on a widget the layout still manages could be overwritten here, so checks
  // made afterwards show that a row's geometry lasts.
  void settle() {
    window.layout()->activate();
    QApplication::processEvents();
  }
  // Asks whether the control would be seen if the window were, so the answer depends on the
  // control's own hiding and not on the window's state on screen.
  bool shown(const QWidget* w) const { return w->isVisibleTo(&window); }
  // Section 0 is the grid's only column, the one set up in the constructor.
  QString header() const { return dxDBGrid1->view()->model()->headerData(0, Qt::Horizontal).toString(); }
};

// Flattens each box to "kind caption: text" in the order shown, for example "info Bilgi: Label2",
// so one list comparison checks number, order and wording. Every kind other than Error reads as
// "info".
QStringList boxes(const dialogs::Script& script) {
  QStringList out;
  for (const dialogs::Shown& s : script.shown())
    out << QStringLiteral("%1 %2: %3")
               .arg(s.kind == dialogs::Kind::Error ? QStringLiteral("error") : QStringLiteral("info"), s.caption,
                    s.text);
  return out;
}

class KontrolYerlesimi : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lines below would go on with a company database that may not be there.
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Component_Control"});
    // The table was made after the connection was opened, so what the connection remembers of the
    // tables has to be dropped before the modules use it.
    db->forgetCatalogue();
    createModules();
    // Makes the workstation tables the tests write to: captionRows inserts into Stok_Kont_Adi, and
    // Fromlar is filled with the windows' keys.
    ensureCaptionTables();
  }

  // Writes the rows one INSERT at a time in the order given, which matters where two rows name the
  // same control. A column without a value is left out of the statement, except Form_Adi, which is
  // always named and gets an explicit NULL for nullptr.
  void layoutRows(std::initializer_list<LayoutRow> rows) {
    for (const LayoutRow& r : rows) {
      SqlParams values{{QStringLiteral("Form_Adi"), r.form ? QVariant(QString::fromLatin1(r.form)) : QVariant()},
                       {QStringLiteral("Control_Adi"), QString::fromLatin1(r.control)},
                       {QStringLiteral("Control_Tipi"), QString::fromLatin1(r.kind)}};
      const std::pair<const char*, int> numbers[] = {
          {"Width_", r.width}, {"Height_", r.height}, {"Top_", r.top}, {"Left_", r.left}, {"Tab_", r.tab}};
      for (const auto& [column, value] : numbers)
        if (value != kNull) values.append({QString::fromLatin1(column), value});
      if (r.visible) values.append({QStringLiteral("Visible"), QString::fromUtf8(r.visible)});
      if (r.caption) values.append({QStringLiteral("Caption"), QString::fromUtf8(r.caption)});
      QStringList columns, marks;
      for (const auto& v : values) {
        columns << v.first;
        // The column name serves as parameter name too, so a row with only Visible set ends as
        // "(Form_Adi, Control_Adi, Control_Tipi, Visible) VALUES (:Form_Adi, :Control_Adi,
        // :Control_Tipi, :Visible)" and the values bind by the same names.
        marks << QStringLiteral(":") + v.first;
      }
      db->exec(QStringLiteral("INSERT INTO Component_Control (%1) VALUES (%2)")
                   .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values);
    }
  }

  // These rows go to the workstation's own store and not to the company database, hence no use of
  // db. Each array holds window key, control, kind and caption, in that order.
  static void captionRows(std::initializer_list<std::array<const char*, 4>> rows) {
    for (const auto& r : rows)
      workstation::localStore().exec(
          QStringLiteral("INSERT INTO Stok_Kont_Adi (Form, Control_Adi, Control_Tip, Caption) VALUES (:f, :a, :t, :c)"),
          {{QStringLiteral("f"), QString::fromUtf8(r[0])},
           {QStringLiteral("a"), QString::fromUtf8(r[1])},
           {QStringLiteral("t"), QString::fromUtf8(r[2])},
           {QStringLiteral("c"), QString::fromUtf8(r[3])}});
  }
};

TEST_P(KontrolYerlesimi, TheWindowsRowsApplyInTurnAndAFailingOneIsNamed) {
  // The row for Label2 with kind TDBEdit is the failing one, as Label2 is a QLabel. It stands in
  // the middle so that the rows after it prove that the run goes on.
  layoutRows({
      {"FormStok", "Label1", "TLabel", 80, 17, 20, 10, 0, "true", "Kodu"},
      {"FormStok", "DBEdit1", "TDBEdit", kNull, kNull, kNull, kNull, kNull, "True"},
      {"FormStok", "DBEdit2", "TDBEdit", 50, 20, 1, 1, 0, "True"},
      {"FormStok", "Label2", "TDBEdit", 10, 10, 10, 10, 0, "True"},
      {"FormStok", "Label9", "TLabel", 10, 10, 10, 10, 0, "True", "Yok"},
      {"FormStok", "DBEdit2", "TDBEdit", 70, 21, 40, 100, 0, "True"},
      {"FormStok", "dxBarButton1", "TdxBarButton", 5, 5, 5, 5, 0, "EVET", "Sakla"},
      {"FormStok", "FormStok", "TForm", 450, 350, 0, 0, 0, "", "Stok Kartı"},
      {"FormMusteri", "Label2", "TLabel", 10, 10, 10, 10, 0, "True", "Başka Pencere"},
      {nullptr, "Label2", "TLabel", 10, 10, 10, 10, 0, "", "Adsız"},
  });
  TestWindow t(QStringLiteral("FormStok"));
  dialogs::Script script;
  Kontrol_Yerlesimi_Uygula(&t.window);
  t.settle();

  // One box for ten rows: the kind mismatch on Label2 is reported by control name, while Label9,
  // which the window does not have, is passed over silently.
  EXPECT_EQ(boxes(script), QStringList({QStringLiteral("info Bilgi: Label2")}));
  EXPECT_EQ(t.Label1->text(), QStringLiteral("Kodu"));
  EXPECT_FALSE(t.shown(t.Label1));
  // NULL measures count as 0 and do not keep the designed place; the edit still counts as shown,
  // since its Visible is "True".
  EXPECT_EQ(t.DBEdit1->geometry(), QRect(0, 0, 0, 0));
  EXPECT_TRUE(t.shown(t.DBEdit1));
  // Two rows name DBEdit2 and the later one wins: 70, 21, 40, 100 replaces 50, 20, 1, 1.
  EXPECT_EQ(t.DBEdit2->geometry(), QRect(100, 40, 70, 21));
  // Three rows could have changed Label2: the failing one, one of FormMusteri and one whose
  // Form_Adi is NULL. None may leave a trace, neither a caption nor the hiding an empty Visible
  // would bring.
  EXPECT_EQ(t.Label2->text(), QStringLiteral("Stok Adı"));
  EXPECT_TRUE(t.shown(t.Label2));
  // A command takes its caption and visibility from the row; the row's measures have nothing to
  // act on in a QAction.
  EXPECT_EQ(t.dxBarButton1->text(), QStringLiteral("Sakla"));
  EXPECT_FALSE(t.dxBarButton1->isVisible());
  EXPECT_EQ(t.window.windowTitle(), QStringLiteral("Stok Kartı"));
  // The row naming the window itself, kind TForm, sets its title and replaces the 500 by 400 of
  // the constructor.
  EXPECT_EQ(t.window.size(), QSize(450, 350));
}

TEST_P(KontrolYerlesimi, AWindowWithoutRowsOrNameStaysAsDesigned) {
  layoutRows({{"FormStok", "Label1", "TLabel", 1, 1, 1, 1, 0, "", "x"},
              {nullptr, "Label1", "TLabel", 1, 1, 1, 1, 0, "", "x"},
              {"", "Label1", "TLabel", 1, 1, 1, 1, 0, "", "x"}});
  // The unnamed window is the edge case: neither the row with a NULL Form_Adi nor the one with an
  // empty Form_Adi may be taken as its own.
  for (const QString& name : {QStringLiteral("FormMusAra"), QString()}) {
    SCOPED_TRACE(name.toStdString());
    TestWindow t(name);
    // Settled before measuring, so that the geometry compared later is the finished layout and not
    // the state before the first pass.
    t.settle();
    const QRect designed = t.Label1->geometry();
    dialogs::Script script;
    Kontrol_Yerlesimi_Uygula(&t.window);
    t.settle();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(t.Label1->geometry(), designed);
    EXPECT_EQ(t.Label1->text(), QStringLiteral("Stok Kodu"));
    EXPECT_TRUE(t.shown(t.Label1));
  }
}

// Each window sets only the kinds it recognises: the command of the stock
// card's bar and grids are not everyone's.
TEST_P(KontrolYerlesimi, EachWindowRecognisesItsOwnKinds) {
  // The flags say which of the three rows, command, grid and edit, has an effect in that window.
  const struct {
    const char* window;
    bool command, grid, edit;
  } windows[] = {
      {"FormStok", true, true, true},      {"FormStokEkle", false, true, true},
      {"FormMusteri", false, false, true}, {"FormMusteri_Modal_Ekle", false, false, true},
      {"FormMusAra", false, false, false},  // the customer search has no data-aware edits
  };
  // All windows' rows are stored before the first window is opened, so each must also pick out its
  // own from among the others'.
  for (const auto& w : windows)
    layoutRows({{w.window, "dxBarButton1", "TdxBarButton", 0, 0, 0, 0, 0, "True", "Yeni Kart"},
                {w.window, "dxDBGrid1", "TDBGrid", 200, 90, 30, 20, 0, "True"},
                {w.window, "DBEdit1", "TDBEdit", 60, 20, 5, 5, 0, "True"}});
  for (const auto& w : windows) {
    SCOPED_TRACE(w.window);
    TestWindow t(QString::fromLatin1(w.window));
    Kontrol_Yerlesimi_Uygula(&t.window);
    t.settle();
    // Comparing the outcome with the flag checks both directions: where the flag is false, the
    // control must not have taken the row's value.
    EXPECT_EQ(t.dxBarButton1->text() == QStringLiteral("Yeni Kart"), w.command);
    EXPECT_EQ(t.dxDBGrid1->geometry() == QRect(20, 30, 200, 90), w.grid);
    EXPECT_EQ(t.DBEdit1->geometry() == QRect(5, 5, 60, 20), w.edit);
  }
}

TEST_P(KontrolYerlesimi, AMissingLayoutTableReachesTheCaller) {
  db->exec(QStringLiteral("DROP TABLE Component_Control"));
  // The modules read through their own connection, which must forget its remembered tables as
  // well, or it could go on as if the dropped one were there.
  DataModule1->ADOZNT.forgetCatalogue();
  TestWindow t(QStringLiteral("FormStok"));
  dialogs::Script script;
  // Unlike a single failing row, which ends in a box while the rest go on, a failure to read the
  // table is thrown to the caller and no box is shown.
  EXPECT_THROW(Kontrol_Yerlesimi_Uygula(&t.window), DatabaseError);
  EXPECT_TRUE(script.shown().isEmpty());
}

// Layout first, then captions: a label named in both ends with the caption
// row's text; rows of kinds the window does not recognise, of other keys and
// of controls the window lacks change nothing.
TEST_P(KontrolYerlesimi, CaptionRowsFollowTheLayout) {
  layoutRows({{"FormStok", "Label1", "TLabel", 80, 17, 20, 10, 0, "True", "Kodu"},
              {"FormStok", "Label2", "TLabel", 80, 17, 40, 10, 0, "True", "Adı"}});
  // The same controls appear under several keys with different captions, so a row applied under
  // the wrong key shows up as a wrong text below.
  captionRows({{"Stok", "Label1", "TLabel", "Ürün Kodu"},
               {"Stok", "btnKaydet", "TBitBtn", "Sakla"},
               {"Stok", "dxDBGrid1Mal_Kodu", "TdxDBGridMaskColumn", "Ürün"},
               {"Stok", "Label8", "TLabel", "Yok"},
               {"FormStok_Rapor", "Label2", "TLabel", "Rapor"},
               {"FormStok_Rapor", "btnKaydet", "TBitBtn", "Yaz"},
               {"FormStok_Rapor", "dxDBGrid1Mal_Kodu", "TdxDBGridMaskColumn", "Ürün Kodu"},
               {"Formgenel_Stok_Durum", "Label1", "TLabel", "Durum"},
               {"Formgenel_Stok_Durum", "dxDBGrid1Mal_Kodu", "TdxDBGridMaskColumn", "Kod"}});
  // Shared by all three windows, so the last check covers every call: unrecognised kinds and the
  // absent Label8 raise no box.
  dialogs::Script script;
  {
    TestWindow t(QStringLiteral("FormStok"));
    Kontrol_Yerlesimi_Uygula(&t.window);
    // The stock card's key is "Stok", not its object name FormStok, so the key is passed apart
    // from the window. This call must come second, or the layout row's "Kodu" would replace "Ürün
    // Kodu".
    Etiket_Basliklarini_Uygula(&t.window, QStringLiteral("Stok"));
    EXPECT_EQ(t.Label1->text(), QStringLiteral("Ürün Kodu"));
    EXPECT_EQ(t.Label1->geometry(), QRect(10, 20, 80, 17));
    EXPECT_EQ(t.Label2->text(), QStringLiteral("Adı"));
    // Under "Stok" only the label row takes effect; the button and column rows exist for this key
    // but are of kinds it does not recognise.
    EXPECT_EQ(t.btnKaydet->text(), QStringLiteral("Kaydet"));
    EXPECT_EQ(t.header(), QStringLiteral("Stok Kodu"));
  }
  {
    TestWindow t(QStringLiteral("FormStok_Rapor"));
    Etiket_Basliklarini_Uygula(&t.window, QStringLiteral("FormStok_Rapor"));
    EXPECT_EQ(t.Label1->text(), QStringLiteral("Stok Kodu"));
    EXPECT_EQ(t.Label2->text(), QStringLiteral("Rapor"));
    // This window recognises labels, buttons and grid columns alike, so each of its three rows
    // shows.
    EXPECT_EQ(t.btnKaydet->text(), QStringLiteral("Yaz"));
    EXPECT_EQ(t.header(), QStringLiteral("Ürün Kodu"));
  }
  {
    TestWindow t(QStringLiteral("Formgenel_Stok_Durum"));
    Etiket_Basliklarini_Uygula(&t.window, QStringLiteral("Formgenel_Stok_Durum"));
    // Here only the grid column is recognised: the label row "Durum" is stored under this very key
    // and still changes nothing.
    EXPECT_EQ(t.Label1->text(), QStringLiteral("Stok Kodu"));
    EXPECT_EQ(t.header(), QStringLiteral("Kod"));
  }
  EXPECT_TRUE(script.shown().isEmpty());
}

// The stock card without its Fromlar row: the error box once, the layout
// still applied, the design captions kept.
TEST_P(KontrolYerlesimi, AKeyFromlarLacksShowsTheWindowsErrorBox) {
  layoutRows({{"FormStok", "Label1", "TLabel", 80, 17, 20, 10, 0, "True", "Kodu"}});
  captionRows({{"Stok", "Label2", "TLabel", "Ürün Adı"}});
  // SetUp had the key written, so it has to be taken out again before the captions are asked for.
  workstation::localStore().exec(QStringLiteral("DELETE FROM Fromlar WHERE Formlar = 'Stok'"));
  TestWindow t(QStringLiteral("FormStok"));
  dialogs::Script script;
  Kontrol_Yerlesimi_Uygula(&t.window);
  Etiket_Basliklarini_Uygula(&t.window, QStringLiteral("Stok"));
  EXPECT_EQ(boxes(script),
            QStringList({QStringLiteral("error Stok Form Listesi: Stok Form Listesi Kayıtlı Değildir...!")}));
  EXPECT_EQ(t.Label1->text(), QStringLiteral("Kodu"));
  EXPECT_EQ(t.Label1->geometry(), QRect(10, 20, 80, 17));
  // A caption row for Label2 does exist; without the key in Fromlar it is not applied.
  EXPECT_EQ(t.Label2->text(), QStringLiteral("Stok Adı"));
}

// The twelve windows' keys are what Fromlar is written with, and each has
// its error box.
TEST_P(KontrolYerlesimi, EveryCaptionWindowHasItsKeyAndErrorBox) {
  // Apart from "Stok", a box's title is the key itself and its text is the key followed by "
  // Listesi Kayıtlı Değildir...!", which is why FormAlis_Fiyat_Listesi reads "Listesi" twice.
  const struct {
    const char* key;
    const char* caption;
    const char* text;
  } windows[] = {
      {"Stok", "Stok Form Listesi", "Stok Form Listesi Kayıtlı Değildir...!"},
      {"FormF_Siz_Irsaliye", "FormF_Siz_Irsaliye", "FormF_Siz_Irsaliye Listesi Kayıtlı Değildir...!"},
      {"FormStok_Takip", "FormStok_Takip", "FormStok_Takip Listesi Kayıtlı Değildir...!"},
      {"FormUrunBilgisi", "FormUrunBilgisi", "FormUrunBilgisi Listesi Kayıtlı Değildir...!"},
      {"FormStok_Rapor", "FormStok_Rapor", "FormStok_Rapor Listesi Kayıtlı Değildir...!"},
      {"Formgenel_Stok_Durum", "Formgenel_Stok_Durum", "Formgenel_Stok_Durum Listesi Kayıtlı Değildir...!"},
      {"FormDepo_Stok_Takip", "FormDepo_Stok_Takip", "FormDepo_Stok_Takip Listesi Kayıtlı Değildir...!"},
      {"FormReyon_Stok_Takip", "FormReyon_Stok_Takip", "FormReyon_Stok_Takip Listesi Kayıtlı Değildir...!"},
      {"FormKritik_Azami", "FormKritik_Azami", "FormKritik_Azami Listesi Kayıtlı Değildir...!"},
      {"FormAlis_Fiyat_Listesi", "FormAlis_Fiyat_Listesi", "FormAlis_Fiyat_Listesi Listesi Kayıtlı Değildir...!"},
      {"FormStok_Izlem_Ozet", "FormStok_Izlem_Ozet", "FormStok_Izlem_Ozet Listesi Kayıtlı Değildir...!"},
      {"FormSiparis_Toplam", "FormSiparis_Toplam", "FormSiparis_Toplam Listesi Kayıtlı Değildir...!"},
      {"FormHareket_Rapor", "FormHareket_Rapor", "FormHareket_Rapor Listesi Kayıtlı Değildir...!"},
  };
  QStringList keys;
  for (const auto& w : windows) keys << QString::fromLatin1(w.key);
  // The lists are compared in order, so a new key needs its entry at the same position in the
  // table above.
  EXPECT_EQ(captionWindowKeys(), keys);
  Connection& store = workstation::localStore();
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM Fromlar")).toInt(), keys.size());

  // The name matches none of the keys, which shows that the box depends on the key passed in and
  // not on the window.
  TestWindow t(QStringLiteral("FormDeneme"));
  for (const auto& w : windows) {
    SCOPED_TRACE(w.key);
    // Listed: no box.
    dialogs::Script listed;
    Etiket_Basliklarini_Uygula(&t.window, QString::fromLatin1(w.key));
    EXPECT_TRUE(listed.shown().isEmpty());
  }
  store.exec(QStringLiteral("DELETE FROM Fromlar"));
  // The dataset may still hold the rows read before the deletion; it is read again so that the
  // keys are really missing for the second loop.
  DataModule2->TableForm.requery();
  for (const auto& w : windows) {
    SCOPED_TRACE(w.key);
    // A fresh script for each key, so the comparison also proves that exactly one box is shown per
    // call.
    dialogs::Script missing;
    Etiket_Basliklarini_Uygula(&t.window, QString::fromLatin1(w.key));
    EXPECT_EQ(
        boxes(missing),
        QStringList({QStringLiteral("error %1: %2").arg(QString::fromUtf8(w.caption), QString::fromUtf8(w.text))}));
  }
}

// Parameterised tests run only once their suite is instantiated, which this does for both database
// engines.
BALMO_ON_BOTH_ENGINES(KontrolYerlesimi);

// The workstation's caption tables: made in a new store and in one an
// earlier version made without them, Fromlar written once with the windows'
// keys, and a Fromlar the workstation filled itself left alone.
TEST(CaptionTables, MadeAndListedOnce) {
  // The store is asked for at each call instead of being kept, because every block below works in
  // a HomeFolder of its own.
  const auto count = [](const char* sql) { return workstation::localStore().scalar(QLatin1String(sql)).toInt(); };
  const auto listed = [] {
    QStringList keys;
    QSqlQuery& q = workstation::localStore().run(QStringLiteral("SELECT Formlar FROM Fromlar"), {});
    while (q.next()) keys << q.value(0).toString();
    // The query has no ORDER BY, so both this list and the expected one are sorted before they are
    // compared.
    keys.sort();
    return keys;
  };
  QStringList expected = captionWindowKeys();
  expected.sort();
  {
    HomeFolder home;
    schema::ensureWorkstationTables();  // a new store
    ensureCaptionTables();
    EXPECT_EQ(listed(), expected);
    // Both calls are repeated to show that they can run at every start: a second writing would put
    // each key in the list twice.
    ensureCaptionTables();
    schema::ensureWorkstationTables();
    EXPECT_EQ(listed(), expected);
  }
  {
    HomeFolder home;
    // A store an earlier version made: its companies, no caption tables.
    Connection& store = workstation::localStore();
    // Only Sirket is made by hand and ensureWorkstationTables is not called, so the caption tables
    // must come from ensureCaptionTables alone.
    store.exec(QStringLiteral("CREATE TABLE Sirket (Kayit_No INTEGER PRIMARY KEY, Unvani TEXT)"));
    store.exec(QStringLiteral("INSERT INTO Sirket (Unvani) VALUES ('ESKİ FİRMA')"));
    ensureCaptionTables();
    EXPECT_TRUE(store.hasTable(QStringLiteral("Stok_Kont_Adi")));
    EXPECT_EQ(listed(), expected);
    // The company already stored must survive, and the new Stok_Kont_Adi starts empty: only
    // Fromlar is filled with rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sirket"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Stok_Kont_Adi"), 0);
  }
  {
    HomeFolder home;
    schema::ensureWorkstationTables();
    // One row is enough for Fromlar to count as filled. The other keys are then not added, so a
    // window the workstation left out stays out.
    workstation::localStore().exec(QStringLiteral("INSERT INTO Fromlar (Formlar) VALUES ('Stok')"));
    ensureCaptionTables();
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Stok")}));
  }
}

}  // namespace
