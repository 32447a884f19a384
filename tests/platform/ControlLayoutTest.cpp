/*
 * Applies rows of stored settings (control name, kind, size, place, tab place, visibility,
 * caption) to live windows and reads the widgets back. A TestWindow builds named controls in
 * nested layouts, shows itself and lets the layouts run; a test then passes rows to
 * controllayout::applyRow or captions to applyCaption, and mostly settles the layouts once more
 * before looking, since a layout pass could undo a placement. Controls are found by object name,
 * so the names given through named() are the keys of the rows. The list of recognised kinds
 * decides whether a control's row acts at all, and a recognised kind that does not fit the control
 * raises KindMismatch.
 */
#include "platform/ControlLayout.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

using controllayout::Row;

// Kinds passed as recognised by default. TForm is not among them, yet the window's own row below
// still takes effect, so that row does not depend on this list.
const QStringList kAllKinds = {"TLabel",       "TBitBtn",       "TDBCheckBox",  "TBevel",
                               "TDBComboBox",  "TDBEdit",       "TDBGrid",      "TDBLookupComboBox",
                               "TdxBarButton", "TdxDBDateEdit", "TSpeedButton", "TTabSheet"};

// Hands back the same pointer with its own type, so that one expression can create a control, name
// it, store it in its member and add it to a layout.
template <class T>
T* named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

// A window as the rows are written for: controls placed by layouts (one
// nested in another), a page control with two pages, a command, a grid.
struct TestWindow {
  // Held by value and the root of the object tree: layouts, tab pages and the action's parent
  // argument make the controls its descendants, so the raw pointers below are freed with it and
  // must not be deleted by hand.
  QWidget window;
  QLabel* Label1;
  QPushButton* btnYeni;
  DBEdit *DBEdit1, *DBEdit2, *DBEdit3;
  DBCheckBox* DBCheckBox1;
  QFrame* Bevel1;
  QToolButton* SpeedButton1;
  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2;
  QLabel* Label2;   // on the first page
  DBEdit* DBEdit4;  // on the second page
  QAction* dxBarButton1;
  DataGrid* dxDBGrid1;

  TestWindow() {
    window.setObjectName(QStringLiteral("FormDeneme"));
    window.setWindowTitle(QStringLiteral("Deneme"));
    auto* top = new QVBoxLayout(&window);
    // Label1 and the three edits are items of this inner layout, not of the window's top one.
    // Looking them up in the top layout alone would miss them, which makes them the harder
    // controls to take out of layout control.
    auto* line = new QHBoxLayout;
    top->addLayout(line);
    line->addWidget(Label1 = named(new QLabel(QStringLiteral("Kod")), "Label1"));
    line->addWidget(DBEdit1 = named(new DBEdit, "DBEdit1"));
    line->addWidget(DBEdit2 = named(new DBEdit, "DBEdit2"));
    line->addWidget(DBEdit3 = named(new DBEdit, "DBEdit3"));
    top->addWidget(DBCheckBox1 = named(new DBCheckBox(QStringLiteral("Aktif")), "DBCheckBox1"));
    top->addWidget(Bevel1 = named(new QFrame, "Bevel1"));
    // A bare QFrame has no kind of its own (kindOf gives an empty text for one), so without this
    // call a TBevel row could not match it.
    controllayout::setKind(Bevel1, QStringLiteral("TBevel"));
    top->addWidget(SpeedButton1 = named(new QToolButton, "SpeedButton1"));
    top->addWidget(PageControl1 = named(new QTabWidget, "PageControl1"));
    PageControl1->addTab(TabSheet1 = named(new QWidget, "TabSheet1"), QStringLiteral("Genel"));
    PageControl1->addTab(TabSheet2 = named(new QWidget, "TabSheet2"), QStringLiteral("Fiyatlar"));
    (new QVBoxLayout(TabSheet1))->addWidget(Label2 = named(new QLabel(QStringLiteral("Adı")), "Label2"));
    (new QVBoxLayout(TabSheet2))->addWidget(DBEdit4 = named(new DBEdit, "DBEdit4"));
    top->addWidget(dxDBGrid1 = named(new DataGrid, "dxDBGrid1"));
    GridColumn kod{QStringLiteral("Mal_Kodu"), QStringLiteral("Stok Kodu")};
    // Caption rows address a column by this name, not by its field: dxDBGrid1Mal_Adi leads to
    // column 1, whose header starts as "Stok Adı".
    kod.name = QStringLiteral("dxDBGrid1Mal_Kodu");
    GridColumn adi{QStringLiteral("Mal_Adi"), QStringLiteral("Stok Adı")};
    adi.name = QStringLiteral("dxDBGrid1Mal_Adi");
    dxDBGrid1->setColumns({kod, adi});
    top->addWidget(btnYeni = named(new QPushButton(QStringLiteral("Yeni")), "btnYeni"));
    dxBarButton1 = named(new QAction(QStringLiteral("Kaydet"), &window), "dxBarButton1");
    window.addAction(dxBarButton1);
    // The command case compares against this size to show that a row for an action does not resize
    // the window.
    window.resize(640, 480);
    window.show();
    settle();
  }

  // Lets the layouts run their passes.
  void settle() {
    // activate() redoes an outdated layout at once; processEvents() then delivers the posted
    // layout requests, which reach nested widgets such as the tab pages. Geometry read before both
    // have run may still be the old one.
    window.layout()->activate();
    QApplication::processEvents();
  }
  // Asks whether the control would be visible if its parent were. DBEdit4 lies on the page that is
  // not current, so isVisible() would be false for it even though no row has hidden it.
  bool shown(const QWidget* w) const { return w->isVisibleTo(w->parentWidget()); }
  QString header(int column) const { return dxDBGrid1->view()->model()->headerData(column, Qt::Horizontal).toString(); }
};

TEST(ControlLayout, KindsOfControls) {
  TestWindow t;
  auto* number = new DBNumberEdit(&t.window);
  auto* date = new DBDateEdit(&t.window);
  auto* combo = new DBComboBox(&t.window);
  auto* lookup = new DBLookupCombo(&t.window);
  auto* image = new DBImage(&t.window);
  auto* plain = new QFrame(&t.window);
  auto* said = new QLabel(&t.window);
  // A kind set by hand wins over the one the class implies: this QLabel would otherwise count as
  // TLabel.
  controllayout::setKind(said, QStringLiteral("TDBText"));
  // DBNumberEdit and DBDateEdit are both DBEdits, but only the date edit has a kind of its own, so
  // the more special class has to win. TabSheet2 and the window are both plain QWidgets; being a
  // page of a tab widget is what makes the first a TTabSheet.
  const struct {
    const QObject* object;
    const char* kind;
  } cases[] = {
      {t.Label1, "TLabel"},
      {t.btnYeni, "TBitBtn"},
      {t.DBEdit1, "TDBEdit"},
      {number, "TDBEdit"},
      {date, "TdxDBDateEdit"},
      {t.DBCheckBox1, "TDBCheckBox"},
      {combo, "TDBComboBox"},
      {lookup, "TDBLookupComboBox"},
      {t.dxDBGrid1, "TDBGrid"},
      {t.SpeedButton1, "TSpeedButton"},
      {t.TabSheet2, "TTabSheet"},
      {t.dxBarButton1, "TdxBarButton"},
      {t.Bevel1, "TBevel"},
      {said, "TDBText"},
      // A picture is a QLabel, but no label; a plain frame or widget is nothing.
      {image, "TDBImage"},
      {plain, ""},
      {&t.window, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The class name is added because cases share a kind: two expect TDBEdit and two expect none,
    // so the trace alone would not tell which failed.
    EXPECT_EQ(controllayout::kindOf(c.object), QString::fromLatin1(c.kind)) << c.object->metaObject()->className();
  }
}

// Each case on a window of its own, shown, its layouts settled after the rows.
TEST(ControlLayout, RowsSetWhatTheirKindSets) {
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::function<void(TestWindow&)> check;
    // Cases that leave this out get the full list; only the case about an unrecognised kind
    // narrows it.
    QStringList recognised = kAllKinds;
  };
  const Case cases[] = {
      {"a label takes caption, geometry and stays shown",
       {{.control = "Label1",
         .kind = "TLabel",
         .width = 90,
         .height = 17,
         .top = 12,
         .left = 300,
         .visible = "True",
         .caption = "Ürün Kodu"}},
       [](TestWindow& t) {
         EXPECT_EQ(t.Label1->text(), QStringLiteral("Ürün Kodu"));
         // The row lists width, height, top, left, while QRect takes left, top, width, height: 90,
         // 17, 12, 300 becomes QRect(300, 12, 90, 17).
         EXPECT_EQ(t.Label1->geometry(), QRect(300, 12, 90, 17));
         EXPECT_TRUE(t.shown(t.Label1));
         EXPECT_EQ(t.Label1->parentWidget(), &t.window);
       }},
      {"empty columns put a label at its parent's top-left with no size, hidden",
       {{.control = "Label2", .kind = "TLabel"}},
       [](TestWindow& t) {
         // An omitted value is applied as zero or empty, not skipped. The label therefore loses
         // its text "Adı", its size and its visibility, but keeps its page as parent.
         EXPECT_EQ(t.Label2->geometry(), QRect(0, 0, 0, 0));
         EXPECT_EQ(t.Label2->parentWidget(), t.TabSheet1);
         EXPECT_FALSE(t.shown(t.Label2));
         EXPECT_EQ(t.Label2->text(), QString());
       }},
      {"of two rows for one control the later wins",
       {{.control = "DBEdit2", .kind = "TDBEdit", .width = 50, .height = 20, .top = 1, .left = 2, .visible = "EVET"},
        {.control = "DBEdit2", .kind = "TDBEdit", .width = 60, .height = 21, .top = 40, .left = 30, .visible = "True"}},
       [](TestWindow& t) {
         // The first row hides the edit, as "EVET" is not "True"; the second has to show it again
         // as well as move it.
         EXPECT_EQ(t.DBEdit2->geometry(), QRect(30, 40, 60, 21));
         EXPECT_TRUE(t.shown(t.DBEdit2));
       }},
      {"a button takes its caption; the window's other controls stay in the layout",
       {{.control = "btnYeni",
         .kind = "TBitBtn",
         .width = 75,
         .height = 25,
         .top = 400,
         .left = 8,
         .visible = "True",
         .caption = "&Ekle"}},
       [](TestWindow& t) {
         EXPECT_EQ(t.btnYeni->text(), QStringLiteral("&Ekle"));
         EXPECT_EQ(t.btnYeni->geometry(), QRect(8, 400, 75, 25));
         // Taking one control out of the layout must not disturb its neighbours: DBEdit1 still
         // gets a width and the check box still has an index in the layout.
         EXPECT_GT(t.DBEdit1->width(), 0);
         EXPECT_NE(t.window.layout()->indexOf(t.DBCheckBox1), -1);
       }},
      {"a check box, a bevel and a speed button",
       {{.control = "DBCheckBox1",
         .kind = "TDBCheckBox",
         .width = 100,
         .height = 17,
         .top = 3,
         .left = 4,
         .visible = "True",
         .caption = "Pasif"},
        {.control = "Bevel1",
         .kind = "TBevel",
         .width = 70,
         .height = 8,
         .top = 6,
         .left = 5,
         .visible = "True",
         .caption = "ignored"},
        {.control = "SpeedButton1",
         .kind = "TSpeedButton",
         .width = 23,
         .height = 22,
         .top = 7,
         .left = 9,
         .caption = "..."}},
       [](TestWindow& t) {
         EXPECT_EQ(t.DBCheckBox1->text(), QStringLiteral("Pasif"));
         EXPECT_EQ(t.Bevel1->geometry(), QRect(5, 6, 70, 8));
         EXPECT_TRUE(t.shown(t.Bevel1));
         EXPECT_EQ(t.SpeedButton1->text(), QStringLiteral("..."));
         // Its row gives no visible value, which hides it, while the caption is still applied.
         EXPECT_FALSE(t.shown(t.SpeedButton1));
       }},
      {"a command is renamed and hidden, nothing moves",
       {{.control = "dxBarButton1",
         .kind = "TdxBarButton",
         .width = 10,
         .height = 10,
         .top = 10,
         .left = 10,
         .caption = "Sakla"}},
       [](TestWindow& t) {
         EXPECT_EQ(t.dxBarButton1->text(), QStringLiteral("Sakla"));
         EXPECT_FALSE(t.dxBarButton1->isVisible());
         // An action has no geometry, so the tens in the row must be dropped and not land on the
         // window.
         EXPECT_EQ(t.window.size(), QSize(640, 480));
       }},
      {"a command with \"True\" is shown",
       {{.control = "dxBarButton1", .kind = "TdxBarButton", .visible = "True", .caption = "Kaydet"}},
       [](TestWindow& t) { EXPECT_TRUE(t.dxBarButton1->isVisible()); }},
      {"a page hides its tab only, and takes its caption",
       {{.control = "TabSheet1",
         .kind = "TTabSheet",
         .width = 5,
         .height = 5,
         .top = 5,
         .left = 5,
         .visible = "false",
         .caption = "Diğer"}},
       [](TestWindow& t) {
         // Hiding acts on the tab in the bar, found by the page's index. The page widget is left
         // to the QTabWidget, so the controls on both pages still count as shown and the width of
         // 5 is not applied.
         EXPECT_FALSE(t.PageControl1->isTabVisible(0));
         EXPECT_TRUE(t.PageControl1->isTabVisible(1));
         EXPECT_EQ(t.PageControl1->tabText(0), QStringLiteral("Diğer"));
         EXPECT_TRUE(t.shown(t.Label2));
         EXPECT_TRUE(t.shown(t.DBEdit4));
         EXPECT_GT(t.TabSheet1->width(), 5);
       }},
      {"a control on a page is placed on that page",
       {{.control = "dbedit4", .kind = "TDBEdit", .width = 80, .height = 21, .top = 30, .left = 40, .visible = "True"}},
       [](TestWindow& t) {
         EXPECT_EQ(t.DBEdit4->parentWidget(), t.TabSheet2);
         // The place is counted from the page's corner, not the window's. The row spells the name
         // "dbedit4", so names are matched whatever their case.
         EXPECT_EQ(t.DBEdit4->geometry(), QRect(40, 30, 80, 21));
       }},
      {"a grid is placed",
       {{.control = "dxDBGrid1",
         .kind = "TDBGrid",
         .width = 300,
         .height = 100,
         .top = 200,
         .left = 10,
         .visible = "True"}},
       [](TestWindow& t) { EXPECT_EQ(t.dxDBGrid1->geometry(), QRect(10, 200, 300, 100)); }},
      {"the window takes caption and geometry; its name as a control finds nothing",
       {{.control = "FormDeneme",
         .kind = "TForm",
         .width = 500,
         .height = 300,
         .top = 20,
         .left = 30,
         .visible = "",
         .caption = "Stok Kartı"}},
       [](TestWindow& t) {
         EXPECT_EQ(t.window.windowTitle(), QStringLiteral("Stok Kartı"));
         EXPECT_EQ(t.window.size(), QSize(500, 300));
         // An empty visible value hides a control but leaves the window itself shown.
         EXPECT_TRUE(t.window.isVisible());
       }},
      {"a kind the window does not recognise sets nothing",
       {{.control = "dxDBGrid1", .kind = "TDBGrid", .width = 3, .height = 3}},
       [](TestWindow& t) {
         // Had the row been applied, the grid would be 3 by 3 and, with no visible value, hidden.
         EXPECT_GT(t.dxDBGrid1->width(), 3);
         EXPECT_TRUE(t.shown(t.dxDBGrid1));
       },
       {"TLabel", "TDBEdit"}},
      {"a kind no window knows and a control the window lacks set nothing",
       {{.control = "Label1", .kind = "TEdit", .caption = "x"}, {.control = "Label9", .kind = "TLabel"}},
       [](TestWindow& t) {
         // A TEdit row for a label raises nothing, although a wrong but recognised kind does: rows
         // of unrecognised kinds are passed over before the kinds are compared.
         EXPECT_EQ(t.Label1->text(), QStringLiteral("Kod"));
         EXPECT_TRUE(t.shown(t.Label1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindow t;
    // The rows of one case go to the same window in their order, which is what lets a later row
    // override an earlier one. Unknown controls and kinds must not throw either.
    for (const Row& r : c.rows) EXPECT_NO_THROW(controllayout::applyRow(&t.window, r, c.recognised));
    t.settle();
    c.check(t);
  }
}

TEST(ControlLayout, OnlyTrueShows) {
  for (const char* visible : {"True", "true", "TRUE", "EVET", "", "False"}) {
    SCOPED_TRACE(visible);
    TestWindow t;
    controllayout::applyRow(
        &t.window, {.control = "DBEdit1", .kind = "TDBEdit", .width = 40, .height = 20, .visible = visible}, kAllKinds);
    // This comparison is case-sensitive, so of the six texts only the first is expected to show
    // the edit; "true" and "TRUE" hide it just as "EVET" does.
    EXPECT_EQ(t.shown(t.DBEdit1), QLatin1String(visible) == QLatin1String("True"));
  }
}

TEST(ControlLayout, PlacedControlsStayWhereTheRowPutThem) {
  TestWindow t;
  controllayout::applyRow(
      &t.window,
      {.control = "DBEdit1", .kind = "TDBEdit", .width = 33, .height = 19, .top = 250, .left = 500, .visible = "True"},
      kAllKinds);
  // Layout passes after a resize and after the window is shown again.
  t.window.resize(800, 600);
  t.settle();
  t.window.hide();
  t.window.show();
  t.settle();
  EXPECT_EQ(t.DBEdit1->geometry(), QRect(500, 250, 33, 19));
  EXPECT_EQ(t.DBEdit1->parentWidget(), &t.window);
  // A size below what the control asked for as its least still holds.
  t.DBEdit2->setMinimumWidth(120);
  // Qt holds a widget's size to its minimum, so a width of 40 can only come out if the row also
  // gets past the minimum of 120 set above.
  controllayout::applyRow(&t.window, {.control = "DBEdit2", .kind = "TDBEdit", .width = 40, .height = 20}, kAllKinds);
  t.settle();
  EXPECT_EQ(t.DBEdit2->size(), QSize(40, 20));
}

TEST(ControlLayout, AMismatchedKindIsRefusedAndChangesNothing) {
  TestWindow t;
  // Each kind here is recognised but belongs to another sort of control. The third row names a
  // date edit for a plain DBEdit; it also has no sizes and no visible value, so applying any of it
  // before the refusal would shrink or hide DBEdit1.
  const Row rows[] = {
      {.control = "Label1", .kind = "TDBEdit", .width = 1, .height = 1},
      {.control = "Bevel1", .kind = "TLabel", .caption = "x"},
      {.control = "DBEdit1", .kind = "TdxDBDateEdit"},
      {.control = "TabSheet1", .kind = "TBitBtn"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.control.toStdString());
    EXPECT_THROW(controllayout::applyRow(&t.window, r, kAllKinds), controllayout::KindMismatch);
  }
  t.settle();
  EXPECT_EQ(t.Label1->text(), QStringLiteral("Kod"));
  EXPECT_GT(t.Label1->width(), 1);
  EXPECT_TRUE(t.shown(t.DBEdit1));
  EXPECT_TRUE(t.PageControl1->isTabVisible(0));
}

// Controls a row gives a tab place follow one another by that place; the
// others keep theirs.
TEST(ControlLayout, TabPlacesOrderSiblings) {
  TestWindow t;
  // The three edits share one spot and size, so that only the tab place differs. Rows arrive one
  // at a time, so each call has to sort its control among the places given by earlier calls.
  const auto tab = [&](const char* control, int place) {
    Row r{.control = control, .kind = "TDBEdit", .width = 50, .height = 20, .tab = place, .visible = "True"};
    controllayout::applyRow(&t.window, r, kAllKinds);
  };
  tab("DBEdit1", 2);
  tab("DBEdit2", 0);
  tab("DBEdit3", 1);
  // Places 2, 0 and 1 give the order DBEdit2, DBEdit3, DBEdit1, whatever the order of the calls.
  EXPECT_EQ(t.DBEdit2->nextInFocusChain(), t.DBEdit3);
  EXPECT_EQ(t.DBEdit3->nextInFocusChain(), t.DBEdit1);
  // A later row moves one again.
  tab("DBEdit2", 5);
  // DBEdit2 has gone from place 0 to 5, behind DBEdit3 (1) and DBEdit1 (2), which stay next to
  // each other.
  EXPECT_EQ(t.DBEdit3->nextInFocusChain(), t.DBEdit1);
  EXPECT_EQ(t.DBEdit1->nextInFocusChain(), t.DBEdit2);
}

// Inside the frame the window's frame moves and takes the row's size.
TEST(ControlLayout, AWindowInTheFrameMovesItsFrame) {
  QMdiArea area;
  area.resize(900, 700);
  area.show();
  auto* window = new QWidget;
  // The returned QMdiSubWindow wraps the widget and is what the area positions, so a row for the
  // widget has to act on this frame.
  QMdiSubWindow* frame = area.addSubWindow(window);
  window->show();
  // An empty control name with TForm addresses the window itself, and the empty list of recognised
  // kinds does not stop it.
  controllayout::applyRow(
      window,
      {.control = "", .kind = "TForm", .width = 400, .height = 250, .top = 40, .left = 60, .caption = "Müşteri"}, {});
  EXPECT_EQ(frame->pos(), QPoint(60, 40));
  // A sub-window's size includes its title bar and borders, so the widget inside gets less than
  // 400 by 250.
  EXPECT_EQ(frame->size(), QSize(400, 250));
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Müşteri"));
}

TEST(ControlLayout, CaptionRows) {
  // Grid columns are not widgets and have a kind that only caption rows use here, so this test
  // brings its own list.
  const QStringList all = {"TLabel", "TBitBtn", "TdxDBGridMaskColumn"};
  struct Case {
    const char* what;
    const char* control;
    const char* kind;
    QStringList recognised;
    std::function<void(TestWindow&)> check;
  };
  const Case cases[] = {
      {"a label", "Label1", "TLabel", all, [](TestWindow& t) { EXPECT_EQ(t.Label1->text(), "Yeni"); }},
      {"a button", "btnYeni", "TBitBtn", all, [](TestWindow& t) { EXPECT_EQ(t.btnYeni->text(), "Yeni"); }},
      {"a label on a page", "label2", "TLabel", all, [](TestWindow& t) { EXPECT_EQ(t.Label2->text(), "Yeni"); }},
      {"a grid column's header", "dxDBGrid1Mal_Adi", "TdxDBGridMaskColumn", all,
       [](TestWindow& t) {
         // Only the named column changes; its neighbour keeps the header it was built with.
         EXPECT_EQ(t.header(1), "Yeni");
         EXPECT_EQ(t.header(0), "Stok Kodu");
       }},
      {"a kind the window does not recognise",
       "Label1",
       "TLabel",
       {"TdxDBGridMaskColumn"},
       [](TestWindow& t) { EXPECT_EQ(t.Label1->text(), "Kod"); }},
      {"a grid column as a label, and a column the grids lack", "dxDBGrid1Mal_Kodu", "TLabel", all,
       [](TestWindow& t) { EXPECT_EQ(t.header(0), "Stok Kodu"); }},
      {"a control the window lacks", "Label7", "TLabel", all,
       [](TestWindow& t) { EXPECT_EQ(t.Label1->text(), "Kod"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindow t;
    controllayout::applyCaption(&t.window, QString::fromLatin1(c.control), QString::fromLatin1(c.kind),
                                QStringLiteral("Yeni"), c.recognised);
    // Names a column the grid does not have. It runs after the real caption in each case, so the
    // expectations also show that it changes none of the texts they look at.
    controllayout::applyCaption(&t.window, QStringLiteral("dxDBGrid1Fiyat"), QStringLiteral("TdxDBGridMaskColumn"),
                                QStringLiteral("Yok"), all);
    c.check(t);
  }
}

}  // namespace
