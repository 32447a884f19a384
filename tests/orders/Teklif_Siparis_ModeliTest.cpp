// The quote and order models, opened from the main menu's "Teklif ve Sipariş
// Modeli" as the program opens them, on both engines: a new type by typing
// it and pressing "Yeni", a save without a type refused, the navigation and
// the type pick, a row moved to the type typed, the delete, the button
// states, and the rows the window saves read by the document check as
// "Evrak Denetimi" reads them.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "common/DeReAra.h"
#include "data/DataModule2.h"
#include "data/Teklif_Modeli_Kont.h"
#include "orders/OrderWindowFixture.h"
#include "orders/Teklif_Siparis_Modeli.h"

namespace {

using ModelRows = QVector<QStringList>;

class Teklif_Siparis_Modeli : public OrderWindowTest {
 protected:
  void SetUp() override {
    OrderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("DELETE FROM Teklif_Siparis_Modeli_Alt"));
    db->exec(L("DELETE FROM Mal_Grup"));
    for (const char* g : {"MASA", "SANDALYE", "LAMBA"})
      db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES (:g)"), {{L("g"), L(g)}});
    DataModule2->TableMal_Grup.close();
  }

  // The window the main menu's command opened, shown and active.
  TFormTeklif_Siparis_Modeli_Alt* open() {
    if (!frame) mainWindow();
    const QList<QWidget*> before = frame->childWindows();
    EXPECT_TRUE(frame->runCommand(L("dxBarButton40Click")));
    TFormTeklif_Siparis_Modeli_Alt* w = nullptr;
    for (QWidget* c : frame->childWindows())
      if (!before.contains(c)) w = qobject_cast<TFormTeklif_Siparis_Modeli_Alt*>(c);
    EXPECT_NE(w, nullptr);
    if (w) showActive(w, w->Edit1);
    return w;
  }
  static Dataset& rows(TFormTeklif_Siparis_Modeli_Alt* w) { return *w->ADOQueryTeklif_Siparis_Modeli_Alt; }

  // F5 in the focused control, the one-column pick list answered by typing
  // the beginning of a value and choosing it with Enter; the caption it had.
  static QString pickWithF5(const QString& typed) {
    QString caption;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* p = qobject_cast<TFormDeReAra*>(&d);
      EXPECT_NE(p, nullptr) << d.objectName().toStdString();
      if (!p) return int(QDialog::Rejected);
      caption = d.windowTitle();
      showActive(&d, p->Edit1);
      typeIntoFocus(typed);
      press(Qt::Key_Return);  // to the list
      press(Qt::Key_Return);  // chooses
      return d.result();
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty()) << "no pick list was opened";
    return caption;
  }
  // The group of the current row picked in the grid.
  static void pickGroup(TFormTeklif_Siparis_Modeli_Alt* w, const char* group) {
    w->dxDBGrid1->setCurrentColumn(L("Stok_Grubu"));
    w->dxDBGrid1->view()->setFocus();
    EXPECT_EQ(pickWithF5(L(group)), L("Grup Ara"));
  }
  // Space on the current row's "Gereklilik".
  static void toggleRequired(TFormTeklif_Siparis_Modeli_Alt* w) {
    w->dxDBGrid1->setCurrentColumn(L("Gereklilik"));
    w->dxDBGrid1->view()->setFocus();
    press(Qt::Key_Space);
  }
  // F2, with nothing said.
  static void save(TFormTeklif_Siparis_Modeli_Alt* w) {
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& s : script.shown())
      ADD_FAILURE() << s.caption.toStdString() << ": " << s.text.toStdString();
    EXPECT_FALSE(rows(w).editing());
  }
  // "type/group/required" of every row, in the order entered.
  QStringList stored() {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Teklif_Turu, Stok_Grubu, Gereklilik FROM Teklif_Siparis_Modeli_Alt "
                             "ORDER BY Kayit_no"),
                           {});
    while (q.next()) out << q.value(0).toString() + L("/") + q.value(1).toString() + L("/") + q.value(2).toString();
    db->release(q);
    return out;
  }
  static QString types(TFormTeklif_Siparis_Modeli_Alt* w) {
    return listedColumn(*w->ADOQueryTeklif_Grup, L("Teklif_Turu"));
  }
  // Which of the buttons are enabled, by caption.
  static QStringList enabled(TFormTeklif_Siparis_Modeli_Alt* w) {
    QStringList out;
    for (QWidget* b : std::initializer_list<QWidget*>{w->BitBtn1, w->BitBtn3, w->BitBtn4, w->BitBtn2, w->BitBtn5,
                                                      w->BitBtn6, w->BitBtn7, w->BitBtn8})
      if (b->isEnabled()) out << b->objectName();
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(Teklif_Siparis_Modeli);

const QStringList kBrowsing = {L("BitBtn1"), L("BitBtn4"), L("BitBtn2"), L("BitBtn5"),
                               L("BitBtn6"), L("BitBtn7"), L("BitBtn8")};
const QStringList kEditing = {L("BitBtn3")};

}  // namespace

// An empty table shows no type and no rows; "Yeni" and "Kaydet" without a
// type is refused with the warning and the row stays in editing. A type
// typed with "Yeni" becomes a model once its first row is saved: the type
// list holds it and the field shows it. A row without a group is refused.
TEST_P(Teklif_Siparis_Modeli, NewTypeStartsWithYeniAndAnEmptyTypeIsRefused) {
  TFormTeklif_Siparis_Modeli_Alt* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Teklif ve Sipariş Modeli"));
  // A sub-window of the frame with a single border and the system menu only.
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isVisible());
  EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
  EXPECT_EQ(w->Edit1->text(), L(""));
  EXPECT_EQ(rows(w).recordCount(), 0);
  EXPECT_EQ(types(w), L(""));
  EXPECT_EQ(enabled(w), kBrowsing);

  press(Qt::Key_F8);
  ASSERT_EQ(rows(w).state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->Edit1);
  EXPECT_EQ(enabled(w), kEditing);
  EXPECT_FALSE(w->SpeedButton1->isEnabled());
  EXPECT_EQ(textOf(rows(w), L("Gereklilik")), L("True"));
  pickGroup(w, "MA");
  EXPECT_EQ(textOf(rows(w), L("Stok_Grubu")), L("MASA"));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, L("Teklif Türü"));
    EXPECT_EQ(script.shown()[0].text, L("Lütfen Teklif Türünü Belirtiniz...!"));
  }
  EXPECT_EQ(rows(w).state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->Edit1);
  EXPECT_EQ(textOf(rows(w), L("Stok_Grubu")), L("MASA"));
  EXPECT_TRUE(stored().isEmpty());

  typeIntoFocus(L("Çalışma Masası"));
  save(w);
  EXPECT_EQ(stored(), (QStringList{L("Çalışma Masası/MASA/True")}));
  EXPECT_EQ(types(w), L("Çalışma Masası"));
  EXPECT_EQ(w->Edit1->text(), L("Çalışma Masası"));
  EXPECT_EQ(rows(w).recordCount(), 1);
  EXPECT_EQ(enabled(w), kBrowsing);
  screenshot(*w, "teklif_siparis_modeli");
  screenshot(*frame, "teklif_siparis_modeli_cercevede");

  // A row without a group: the database's refusal, the row kept.
  w->BitBtn1->click();
  ASSERT_EQ(rows(w).state(), DatasetState::Insert);
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown()[0].text.contains(L("Stok Grubu"))) << script.shown()[0].text.toStdString();
  }
  EXPECT_EQ(rows(w).state(), DatasetState::Insert);
  press(Qt::Key_Escape);  // gives the row up
  EXPECT_FALSE(rows(w).editing());
  EXPECT_EQ(stored().size(), 1);
  press(Qt::Key_Escape);  // closes the window
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormTeklif_Siparis_Modeli_Alt, nullptr);
  EXPECT_TRUE(frame->childWindows().isEmpty());
}

// The navigation steps through the types in their order; the type pick
// shows the rows of the type chosen; a row saved while the field holds
// another type's text moves to that type; "Sil" asks and deletes, and a
// type whose last row went leaves the list. Each command makes a new window.
TEST_P(Teklif_Siparis_Modeli, NavigationPickMoveAndDelete) {
  for (const char* r : {"Büro/MASA/True", "Büro/LAMBA/False", "Salon/SANDALYE/True"}) {
    const QStringList v = L(r).split(L("/"));
    db->exec(L("INSERT INTO Teklif_Siparis_Modeli_Alt (Teklif_Turu, Stok_Grubu, Gereklilik) VALUES (:t, :g, :r)"),
             {{L("t"), v[0]}, {L("g"), v[1]}, {L("r"), v[2]}});
  }
  TFormTeklif_Siparis_Modeli_Alt* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(types(w), L("Büro,Salon"));
  EXPECT_EQ(w->Edit1->text(), L("Büro"));
  EXPECT_EQ(listedColumn(rows(w), L("Stok_Grubu")), L("MASA,LAMBA"));

  const struct {
    QPushButton* button;
    const char* type;
    const char* groups;
  } steps[] = {{w->BitBtn7, "Salon", "SANDALYE"},
               {w->BitBtn7, "Salon", "SANDALYE"},
               {w->BitBtn6, "Büro", "MASA,LAMBA"},
               {w->BitBtn8, "Salon", "SANDALYE"},
               {w->BitBtn5, "Büro", "MASA,LAMBA"}};
  for (const auto& s : steps) {
    s.button->click();
    EXPECT_EQ(w->Edit1->text(), L(s.type)) << s.button->objectName().toStdString();
    EXPECT_EQ(listedColumn(rows(w), L("Stok_Grubu")), L(s.groups)) << s.button->objectName().toStdString();
  }

  // LAMBA of "Büro" made required under the text "Salon": it moves there.
  ASSERT_TRUE(rows(w).locate(L("Stok_Grubu"), L("LAMBA")));
  retype(w->Edit1, L("Salon"));
  toggleRequired(w);
  EXPECT_EQ(rows(w).state(), DatasetState::Edit);
  EXPECT_EQ(enabled(w), kEditing);
  save(w);
  EXPECT_EQ(stored(), (QStringList{L("Büro/MASA/True"), L("Salon/LAMBA/True"), L("Salon/SANDALYE/True")}));
  EXPECT_EQ(w->Edit1->text(), L("Salon"));
  EXPECT_EQ(listedColumn(rows(w), L("Stok_Grubu")), L("LAMBA,SANDALYE"));
  EXPECT_EQ(textOf(rows(w), L("Stok_Grubu")), L("LAMBA"));  // the row saved stays current

  // The type pick, in the case the user types it.
  w->Edit1->setFocus();
  EXPECT_EQ(pickWithF5(L("Bü")), L("Teklif Türü"));
  EXPECT_EQ(w->Edit1->text(), L("Büro"));
  EXPECT_EQ(listedColumn(rows(w), L("Stok_Grubu")), L("MASA"));

  // "Sil": No keeps the row, Yes deletes it; "Büro" leaves the list.
  for (const dialogs::Answer a : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    dialogs::Script script;
    script.answer(a);
    w->dxDBGrid1->view()->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, L("Kayıt Sil"));
    EXPECT_EQ(script.shown()[0].text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
  }
  EXPECT_EQ(stored(), (QStringList{L("Salon/LAMBA/True"), L("Salon/SANDALYE/True")}));
  EXPECT_EQ(rows(w).recordCount(), 0);
  EXPECT_EQ(types(w), L("Salon"));

  // Another use of the command makes another window, on the first type.
  TFormTeklif_Siparis_Modeli_Alt* second = open();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, w);
  EXPECT_EQ(frame->childWindows().size(), 2);
  EXPECT_EQ(second->Edit1->text(), L("Salon"));
}

// A model of A, A (required) and B (optional) made in the window is what
// the document check reads: a document with both A lines and B passes, one
// missing A stops it and lists the row, a missing B is the user's choice.
TEST_P(Teklif_Siparis_Modeli, TheCheckReadsTheModelTheWindowSaves) {
  TFormTeklif_Siparis_Modeli_Alt* w = open();
  ASSERT_NE(w, nullptr);
  retype(w->Edit1, L("Bilgisayar"));
  for (const char* group : {"MASA", "MASA", "LAMBA"}) {
    w->BitBtn1->click();
    pickGroup(w, group);
    if (group == std::string("LAMBA")) toggleRequired(w);
    save(w);
  }
  EXPECT_EQ(stored(), (QStringList{L("Bilgisayar/MASA/True"), L("Bilgisayar/MASA/True"), L("Bilgisayar/LAMBA/False")}));
  EXPECT_EQ(listedColumn(rows(w), L("Stok_Grubu")), L("MASA,MASA,LAMBA"));

  ModelRows listed;
  windows::registerWindow(L("TFormSiparis_Teklif"), [&](const WindowRequest& r) {
    ModelRows shown;
    for (const QVariant& row : r.extra.value(L("rows")).toList()) shown.append(row.toStringList());
    listed = shown;
    return new QDialog;
  });
  const struct {
    const char* what;
    int islemNo;
    QStringList lines;
    bool question;  // the optional rows' question, answered No
    const char* result;
    ModelRows missing;
  } cases[] = {
      {"both A lines and B", 9001, {L("LAMBA"), L("MASA"), L("MASA")}, false, "EVET", {}},
      {"one A missing", 9002, {L("MASA"), L("LAMBA")}, false, "HAYIR", {{L("MASA"), L("Gerekli")}}},
      {"the optional B missing", 9003, {L("MASA"), L("MASA")}, true, "EVET", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& g : c.lines)
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Grup) VALUES (:i, :g)"), {{L("i"), c.islemNo}, {L("g"), g}});
    Dataset lines(&DataModule1->ADOZNT, L("Select * From Satis_Alt Where Islem_No=:Islem_No Order By Kayit_No"));
    lines.setParam(L("Islem_No"), c.islemNo);
    lines.open();
    listed.clear();
    dialogs::Script script;
    if (c.question) script.answer(dialogs::Answer::No);
    if (!c.missing.isEmpty()) script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    // The document's header names its model in the case the user typed.
    EXPECT_EQ(Teklif_Modeli_Kont(lines, L("BİLGİSAYAR")), L(c.result));
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(listed, c.missing);
  }
}
