/*
 * Lists the stock cards that are no services and works out for each row, on the client, what came
 * in, went out and remains. The window owns one dataset, shared by the grid, the exports and the
 * print; the first show, the filter dialog, the removal of the filter and the card form all
 * replace its rows through listele. The dialog only builds a statement with bound values and hands
 * it over through the global Formgenel_Stok_Durum, so that pointer has to name a live window when
 * the dialog applies its filter. Buttons, menu entries and function keys end in the same methods.
 */
#include "reports/Genel_Stok_Durum.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "common/StokRaporKriter.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/StockPick.h"
#include "platform/ArrowFocus.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Set by the constructor and again by FiltreEt. closeEvent and the destructor clear it only when
// it still names the window going away, so closing an older window leaves the pointer to a newer
// one alone.
TFormgenel_Stok_Durum* Formgenel_Stok_Durum = nullptr;

namespace {

// What came in and what went out of a card, from its counters; an empty
// counter counts 0.
const char* const kGirenAlanlari[] = {"Gelen_Mal",       "Cikan_Iade",       "Devir",          "Alinan_Hediye",
                                      "Alinan_Konsinye", "Verilen_Iade_Kon", "Uretimden_Cikis"};
// The list a counter stands in decides its sign in Kalan: Cikan_Iade adds, Gelen_Iade subtracts. A
// counter moved to the other list shifts Kalan by twice its amount.
const char* const kCikanAlanlari[] = {"Cikan_Mal",       "Gelen_Iade", "Verilen_Hediye", "Verilen_Kons",
                                      "Alinan_Iade_Kon", "Fire_Mal",   "Kullanilan_Mal", "Uretime_Giris"};

// A counter the result set has no column for is skipped and adds nothing, so a statement with
// fewer columns still gives a sum.
double stokToplami(Dataset& d, const char* const* names, int count) {
  double sum = 0;
  for (int i = 0; i < count; ++i)
    if (Field* f = d.findField(QString::fromLatin1(names[i]))) sum += f->asFloat();
  return sum;
}

// Hizmet needs its own test for Null, since comparing Null with 'False' is not true and would drop
// those cards. FiltreKaldir and sorgu repeat the same rule and must change together with this one.
const QString kIlkSorgu =
    QStringLiteral("Select * From Stok Where (Hizmet='False') or (Hizmet is Null) Order By Birim,Mal_Kodu");

// The operators of "Kalan Miktar"; the statement takes only these.
const QStringList kOperatorler = {QStringLiteral("Hepsi"), QStringLiteral(">"),  QStringLiteral(">="),
                                  QStringLiteral("<"),     QStringLiteral("<="), QStringLiteral("="),
                                  QStringLiteral("<>")};

}  // namespace

// Builds the dataset with its computed fields first, then the grid and the buttons on top of it.
// No rows are read here; showEvent decides whether the list opens by itself.
TFormgenel_Stok_Durum::TFormgenel_Stok_Durum(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Formgenel_Stok_Durum"));
  setWindowTitle(QStringLiteral("Genel Stok Durum"));
  resize(900, 560);
  QueryStok_Durum = std::make_unique<Dataset>(&DataModule1->ADOZNT);
  QueryStok_Durum->name = QStringLiteral("QueryStok_Durum");
  QueryStok_Durum->setSql(kIlkSorgu);
  // These names are used again by onCalcFields below and by the grid's columns, so a rename has to
  // reach all three places.
  for (const char* name : {"Giren", "Cikan", "Kalan"})
    QueryStok_Durum->addCalculatedField(QString::fromLatin1(name), FieldType::Float).displayFormat = Miktar_Formati;
  // Runs for each row, from the counters the statement brought along. With Gelen_Mal 10,
  // Cikan_Iade 2, Cikan_Mal 4 and Gelen_Iade 1, Giren is 12, Cikan 5 and Kalan 7.
  QueryStok_Durum->onCalcFields = [](Dataset& d) {
    const double giren = stokToplami(d, kGirenAlanlari, int(std::size(kGirenAlanlari)));
    const double cikan = stokToplami(d, kCikanAlanlari, int(std::size(kCikanAlanlari)));
    d.field(QStringLiteral("Giren")).setValue(giren);
    d.field(QStringLiteral("Cikan")).setValue(cikan);
    d.field(QStringLiteral("Kalan")).setValue(giren - cikan);
  };
  // The print reads the grid's own dataset, so it holds the rows of the last filter. cikti_ is
  // declared after QueryStok_Durum in the class and is therefore destroyed before it, while the
  // dataset it was given still exists.
  cikti_ = std::make_unique<ReportOutput>(QStringLiteral("Stok_Durum"));
  cikti_->setDataset(QueryStok_Durum.get());

  auto* layout = new QVBoxLayout(this);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setRowColors(QColor(0, 255, 255), palette().color(QPalette::ToolTipBase));
  // Names each column after the grid and its field, as in "dxDBGrid1Mal_Kodu". Captions go through
  // fromUtf8 because they hold Turkish letters; the field names are plain ASCII.
  const auto column = [&](const char* field, const char* caption, int width) {
    GridColumn c = dxDBGrid1->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    c.name = QStringLiteral("dxDBGrid1") + QString::fromLatin1(field);
    return c;
  };
  dxDBGrid1->setDataset(QueryStok_Durum.get());
  dxDBGrid1->setColumns({column("Mal_Kodu", "Stok Kodu", 110), column("Mal_Adi", "Stok Adı", 240),
                         column("Birim", "Birim", 60), column("Giren", "Giren", 80), column("Cikan", "Çıkan", 80),
                         column("Kalan", "Kalan", 80), column("Mal_Grubu", "Grubu", 100),
                         column("Marka", "Kateg.", 100)});
  // kIlkSorgu, FiltreKaldir and sorgu sort by Birim first, in step with this grouping.
  dxDBGrid1->setGroupColumn(QStringLiteral("Birim"));
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnAktar = namedButton(this, "BitBtnAktar", QStringLiteral("&Aktar"));
  auto* aktar = new QMenu(BitBtnAktar);
  ExcelOlarakKaydet1 = aktar->addAction(QStringLiteral("Excel Olarak Kaydet"));
  HTMLOlarakKaydet1 = aktar->addAction(QStringLiteral("HTML Olarak Kaydet"));
  RaporAl1 = aktar->addAction(QStringLiteral("Rapor Al"));
  RaporDuzenle1 = aktar->addAction(QStringLiteral("Rapor Düzenle"));
  ExcelOlarakKaydet1->setObjectName(QStringLiteral("ExcelOlarakKaydet1"));
  HTMLOlarakKaydet1->setObjectName(QStringLiteral("HTMLOlarakKaydet1"));
  RaporAl1->setObjectName(QStringLiteral("RaporAl1"));
  RaporDuzenle1->setObjectName(QStringLiteral("RaporDuzenle1"));
  // The keys as the menu shows them; the window's key handler runs them.
  HTMLOlarakKaydet1->setShortcut(QKeySequence(Qt::Key_F4));
  RaporAl1->setShortcut(QKeySequence(Qt::Key_F5));
  // Qt's default context is the whole window, where F4 and F5 would be taken as shortcuts before
  // keyPressEvent gets them. The narrow context leaves them as a hint in the menu.
  for (QAction* a : aktar->actions()) a->setShortcutContext(Qt::WidgetShortcut);
  BitBtnAktar->setMenu(aktar);
  BitBtnFiltre = namedButton(this, "BitBtnFiltre", QStringLiteral("Filitre Et (F11)"));
  BitBtnKaldir = namedButton(this, "BitBtnKaldir", QStringLiteral("Filitre Kaldır (F3)"));
  BitBtnKart = namedButton(this, "BitBtnKart", QStringLiteral("Stok Kartı (F7)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat"));
  for (QPushButton* b : {BitBtnAktar, BitBtnFiltre, BitBtnKaldir, BitBtnKart, BitBtnKapat}) {
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    buttons->addWidget(b);
  }
  // Index 4 is the place before the fifth button: the first four stay on the left and BitBtnKapat
  // is pushed to the right edge.
  buttons->insertStretch(4, 1);
  layout->addLayout(buttons);
  connect(ExcelOlarakKaydet1, &QAction::triggered, this, [this] { guard([this] { ExcelKaydet(); }); });
  connect(HTMLOlarakKaydet1, &QAction::triggered, this, [this] { guard([this] { HtmlKaydet(); }); });
  connect(RaporAl1, &QAction::triggered, this, [this] { guard([this] { RaporAl(); }); });
  connect(RaporDuzenle1, &QAction::triggered, this, [this] { guard([this] { RaporDuzenle(); }); });
  connectGuarded(BitBtnFiltre, &QPushButton::clicked, this, [this] { FiltreEt(); });
  connectGuarded(BitBtnKaldir, &QPushButton::clicked, this, [this] { FiltreKaldir(); });
  connectGuarded(BitBtnKart, &QPushButton::clicked, this, [this] { StokKarti(); });
  connect(BitBtnKapat, &QPushButton::clicked, this, &QWidget::close);

  Etiket_Basliklarini_Uygula(this, QStringLiteral("Formgenel_Stok_Durum"));
  // Published last, when the dataset, the grid and the buttons exist for whoever follows the
  // pointer.
  Formgenel_Stok_Durum = this;
}

TFormgenel_Stok_Durum::~TFormgenel_Stok_Durum() {
  if (Formgenel_Stok_Durum == this) Formgenel_Stok_Durum = nullptr;
  // The members are destroyed right after this body, but the child widgets only later, in the base
  // class. Without this line the grid would outlive the dataset and keep a pointer to it.
  dxDBGrid1->setDataset(nullptr);
}

// Qt sends a show event each time the window appears, so the flag keeps a later show from
// replacing a filtered list with the full one. It is set before the list is opened, so an opening
// that fails is not tried again by the next show.
void TFormgenel_Stok_Durum::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // "0": the cards at once; otherwise the list waits for a filter.
  if (setting(QStringLiteral("Arama_Karakter")).trimmed() == QLatin1String("0")) listele(kIlkSorgu, {});
}

// Clears the pointer at closing, as the object may live on after it; the destructor does the same
// for a window destroyed without being closed.
void TFormgenel_Stok_Durum::closeEvent(QCloseEvent* event) {
  if (Formgenel_Stok_Durum == this) Formgenel_Stok_Durum = nullptr;
  QDialog::closeEvent(event);
}

// Gets a key only when the focused child did not use it. The keys handled return at once; the
// others go to QDialog, which closes the window on Esc.
void TFormgenel_Stok_Durum::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F3:
      guard([this] { FiltreKaldir(); });
      return;
    case Qt::Key_F4:
      guard([this] { HtmlKaydet(); });
      return;
    case Qt::Key_F5:
      guard([this] { RaporAl(); });
      return;
    case Qt::Key_F7:
      guard([this] { StokKarti(); });
      return;
    case Qt::Key_F11:
      guard([this] { FiltreEt(); });
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// The one place where the list changes. The old result is closed before the statement is replaced,
// and the values are bound after setSql because they belong to the new statement. Each name in
// params has to occur in sql as ":name"; a statement without such marks takes an empty list.
void TFormgenel_Stok_Durum::listele(const QString& sql, const SqlParams& params) {
  QueryStok_Durum->close();
  QueryStok_Durum->setSql(sql);
  for (const auto& p : params) QueryStok_Durum->setParam(p.first, p.second);
  QueryStok_Durum->open();
}

// Gives the same cards in the same order as kIlkSorgu. It also fills a list that showEvent left
// closed, and brings back all cards after StokKarti has narrowed the list to one.
void TFormgenel_Stok_Durum::FiltreKaldir() {
  listele(QStringLiteral("Select * From Stok Where (Hizmet is Null) or (Hizmet=:Hizmet) order by Birim,Mal_Kodu"),
          {{QStringLiteral("Hizmet"), QStringLiteral("False")}});
}

void TFormgenel_Stok_Durum::FiltreEt() {
  // The dialog sends its statement to this pointer, which may name a newer window, or none after
  // this one was closed and shown again. Setting it here makes the filter reach the window it was
  // called from.
  Formgenel_Stok_Durum = this;
  TFormStok_durum_Rap dialog(this);
  // The result is not looked at: the list has already been replaced, through BitBtn1Click, while
  // the dialog was still open.
  dialogs::exec(dialog);
  dxDBGrid1->setFocus();
}

// Opens the card of the current row and afterwards lists only the card that was saved. A list that
// is still closed or has no rows offers no card, so nothing happens.
void TFormgenel_Stok_Durum::StokKarti() {
  if (!QueryStok_Durum->active() || QueryStok_Durum->isEmpty()) return;
  const QString code = QueryStok_Durum->value(QStringLiteral("Mal_Kodu")).toString();
  WindowRequest r{QStringLiteral("TFormStokEkle")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = code;
  r.caption = QStringLiteral("Stok Kartı");
  QVariant saved;
  // A card form left without accepting keeps the list and its filter as they are.
  if (windows::exec(r, &saved) != QDialog::Accepted) return;
  // The form may hand back a different code. From "A1", an empty answer lists "A1" again, while
  // "B7" lists "B7".
  const QString shown = saved.toString().isEmpty() ? code : saved.toString();
  // Carries no condition on Hizmet, so the card shows even if it has just been marked as a
  // service. F3 brings the full list back.
  listele(QStringLiteral("Select * From Stok Where Mal_Kodu=:Mal_Kodu"), {{QStringLiteral("Mal_Kodu"), shown}});
}

// The print's heading: the company's title and the day it is printed, as
// the other stock prints carry them.
void TFormgenel_Stok_Durum::setHeadingVariables() {
  cikti_->setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  cikti_->setVariable(QStringLiteral("DATE"), QDate::currentDate());
}

// The heading is set before each run and not once in the constructor, so a window left open
// overnight prints the new day's date.
void TFormgenel_Stok_Durum::RaporAl() {
  setHeadingVariables();
  cikti_->run(ReportOutput::Yazici, this);
}

void TFormgenel_Stok_Durum::RaporDuzenle() {
  setHeadingVariables();
  cikti_->run(ReportOutput::RaporDuzenle, this);
}

bool TFormgenel_Stok_Durum::ExcelKaydet() { return gridExcelKaydet(dxDBGrid1, windowTitle()); }

bool TFormgenel_Stok_Durum::HtmlKaydet() { return gridHtmlKaydet(dxDBGrid1, windowTitle()); }

TFormStok_durum_Rap::TFormStok_durum_Rap(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormStok_durum_Rap"));
  setWindowTitle(QStringLiteral("Filitre Formu"));
  auto* grid = new QGridLayout(this);
  int r = 0;
  Edit1 = upperCaseEdit(this, "Edit1");
  Edit2 = readOnlyEdit(this, "Edit2");
  Edit3 = upperCaseEdit(this, "Edit3");
  Edit4 = readOnlyEdit(this, "Edit4");
  // Lays out one code row: label, code, picker button, read-only name. The outer lambda may
  // capture by reference because it runs only inside the constructor; the click handler copies its
  // pointers, since it runs when these locals are gone.
  const auto stokSatiri = [&](const char* label, QLineEdit* code, QLineEdit* name, const char* button, bool ilk) {
    grid->addWidget(namedLabel(this, label, QString::fromUtf8(label)), r, 0);
    grid->addWidget(code, r, 1);
    QToolButton* b = speedButton(this, button, QStringLiteral("..."), QString());
    grid->addWidget(b, r, 2);
    grid->addWidget(name, r, 3);
    connectGuarded(b, &QToolButton::clicked, this, [this, code, name, ilk] {
      // The first picker also passes on the second code's boxes, the second one only its own.
      if (ilk) stokSec(this, code, name, Edit3, Edit4);
      else stokSec(this, code, name);
    });
    ++r;
  };
  // keyPressEvent looks the picker buttons up by these object names, so a renamed button would no
  // longer answer to F5.
  stokSatiri("Stok Kodu1", Edit1, Edit2, "SpeedButton1", true);
  stokSatiri("Stok Kodu2", Edit3, Edit4, "SpeedButton2", false);
  const auto listeSatiri = [&](const char* label, const char* name, const char* button, QLineEdit* ikinci,
                               const TekSutunListe& liste) {
    QLineEdit* box = upperCaseEdit(this, name);
    grid->addWidget(namedLabel(this, label, QString::fromUtf8(label)), r, 0);
    grid->addWidget(box, r, 1);
    QToolButton* b = speedButton(this, button, QStringLiteral("..."), QString());
    grid->addWidget(b, r, 2);
    // liste is copied into the handler, as the list passed in is a temporary that is gone once the
    // row is built.
    connectGuarded(b, &QToolButton::clicked, this, [this, box, ikinci, liste] {
      tekSutunSec(box, liste, this);
      if (ikinci && !box->text().isEmpty()) ikinci->setText(box->text());
    });
    ++r;
    return box;
  };
  Edit5 = listeSatiri("Stok Grubu1", "Edit5", "SpeedButton3", nullptr, stokGrubuListesi());
  Edit6 = listeSatiri("Stok Grubu2", "Edit6", "SpeedButton4", nullptr, stokGrubuListesi());
  Edit7 = listeSatiri("Kateg.1", "Edit7", "SpeedButton5", nullptr, markaListesi());
  Edit8 = listeSatiri("Kateg.2", "Edit8", "SpeedButton6", nullptr, markaListesi());
  grid->addWidget(namedLabel(this, "Label7", QStringLiteral("Kalan Miktar")), r, 0);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // The entries are the very list sorgu searches, so the two cannot drift apart. "Hepsi" comes
  // first and is preselected, which leaves the amount in Edit9 without effect until an operator is
  // chosen.
  ComboBox1->addItems(kOperatorler);
  grid->addWidget(ComboBox1, r, 1);
  Edit9 = new QLineEdit(this);
  Edit9->setObjectName(QStringLiteral("Edit9"));
  Edit9->setAlignment(Qt::AlignRight);
  Edit9->setText(displayformat::formatNumber(QStringLiteral(",0.0;-,0.0"), 1));
  grid->addWidget(Edit9, r, 3);
  ++r;
  CheckBox1 = new QCheckBox(QStringLiteral("Ekleme Tarih"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  DateTimePicker1 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker2 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
  grid->addWidget(CheckBox1, r, 0);
  grid->addWidget(DateTimePicker1, r, 1);
  grid->addWidget(DateTimePicker2, r, 3);
  ++r;
  grid->addWidget(namedLabel(this, "Label8", QStringLiteral("Ürün Tipi")), r, 0);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  // The blank entry stands for no condition: sorgu trims the text and skips an empty one.
  QStringList tipler{QStringLiteral(" ")};
  {
    Connection& c = DataModule1->ADOZNT;
    // Group by yields each Ozel_Kod3 once, and Null is left out below. The list is read anew for
    // each dialog, so a value added meanwhile appears the next time the filter opens.
    QSqlQuery& q = c.run(QStringLiteral("SElect Ozel_Kod3 From Stok_Ozel_Kod Group by Ozel_Kod3"), {});
    while (q.next())
      if (!q.value(0).isNull()) tipler << q.value(0).toString();
    c.release(q);
  }
  ComboBox2->addItems(tipler);
  grid->addWidget(ComboBox2, r, 1);
  ++r;
  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Filitre Et (F11)"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Kapat (Esc)"), ButtonFocus::Takes);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, r, 0, 1, 4);
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  moveFocusWithArrows(this);
  Edit1->setFocus();
}

// F11 applies the filter, F5 presses a picker button, and the rest, Esc among it, goes to QDialog.
// F5 is used up even when the focus is in a box without a picker.
void TFormStok_durum_Rap::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F11) {
    guard([this] { BitBtn1Click(); });
    return;
  }
  if (event->key() == Qt::Key_F5) {
    // The picker of the range box that has the focus.
    const QPair<QLineEdit*, const char*> pickers[] = {{Edit1, "SpeedButton1"}, {Edit3, "SpeedButton2"},
                                                      {Edit5, "SpeedButton3"}, {Edit6, "SpeedButton4"},
                                                      {Edit7, "SpeedButton5"}, {Edit8, "SpeedButton6"}};
    // click() takes the same guarded path as the mouse, so the picker is written only once.
    for (const auto& [box, button] : pickers)
      if (box->hasFocus())
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(button))) b->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Starts from a condition that is there in any case, so each further one can begin with "and". A
// value is appended to params in the same branch that writes its mark, which keeps marks and
// values in step for listele.
QString TFormStok_durum_Rap::sorgu(SqlParams& params) const {
  QString sql = QStringLiteral("Select * From Stok Where Mal_Kodu is Not Null");
  const QString kod1 = Edit1->text().trimmed(), kod2 = Edit3->text().trimmed();
  // Two codes give a range with both ends included, one alone an exact match: "100" and "200" list
  // 100 to 200, "100" by itself only that card. The group and category boxes differ, as one of
  // them alone leaves the other end open.
  if (!kod1.isEmpty() && !kod2.isEmpty()) {
    sql += QStringLiteral(" and Mal_Kodu>=:Mal_Kodu1 and Mal_Kodu<=:Mal_Kodu2");
    params.append({QStringLiteral("Mal_Kodu1"), kod1});
    params.append({QStringLiteral("Mal_Kodu2"), kod2});
  } else if (!kod1.isEmpty()) {
    sql += QStringLiteral(" and Mal_Kodu=:Mal_Kodu1");
    params.append({QStringLiteral("Mal_Kodu1"), kod1});
  } else if (!kod2.isEmpty()) {
    sql += QStringLiteral(" and Mal_Kodu=:Mal_Kodu2");
    params.append({QStringLiteral("Mal_Kodu2"), kod2});
  }
  // Trimming only decides whether there is a condition; the value is bound as read from the table,
  // so it still equals the stored text.
  if (!ComboBox2->currentText().trimmed().isEmpty()) {
    sql += QStringLiteral(" and Mal_Kodu in (Select Mal_Kodu From Stok_Ozel_Kod Where Ozel_Kod3=:Ozel_Kod3)");
    params.append({QStringLiteral("Ozel_Kod3"), ComboBox2->currentText()});
  }
  if (!Edit5->text().isEmpty()) {
    sql += QStringLiteral(" and Mal_Grubu>=:Grup");
    params.append({QStringLiteral("Grup"), Edit5->text()});
  }
  if (!Edit6->text().isEmpty()) {
    sql += QStringLiteral(" and Mal_Grubu<=:Grup1");
    params.append({QStringLiteral("Grup1"), Edit6->text()});
  }
  // The outer brackets are needed because "and" binds tighter than "or"; without them a card with
  // a Null Hizmet would pass whatever the other criteria say.
  sql += QStringLiteral(" and ((Hizmet is Null) or (Hizmet=:Hizmet))");
  params.append({QStringLiteral("Hizmet"), QStringLiteral("False")});
  if (!Edit7->text().isEmpty()) {
    sql += QStringLiteral(" and Marka>=:Marka");
    params.append({QStringLiteral("Marka"), Edit7->text()});
  }
  if (!Edit8->text().isEmpty()) {
    sql += QStringLiteral(" and Marka<=:Marka1");
    params.append({QStringLiteral("Marka1"), Edit8->text()});
  }
  if (CheckBox1->isChecked()) {
    // Both days whole, whatever the time the first purchase carries.
    sql += QStringLiteral(" and Ilk_Alis_Tar>=:Ilk_Alis_Tar1 and Ilk_Alis_Tar<:Ilk_Alis_Tar2");
    // From 1 to 3 March the bounds are the start of 1 March and the start of 4 March, the latter
    // excluded. A card without a first purchase date matches neither condition and drops out.
    params.append({QStringLiteral("Ilk_Alis_Tar1"), dayBegins(DateTimePicker1->date())});
    params.append({QStringLiteral("Ilk_Alis_Tar2"), dayAfter(DateTimePicker2->date())});
  }
  const int op = kOperatorler.indexOf(ComboBox1->currentText());
  // Index 0 is "Hepsi" and -1 a text not in the list; both mean no condition on the amount.
  if (op > 0) {
    const std::optional<double> miktar = displayformat::parseNumber(Edit9->text());
    // Thrown before the statement reaches the window, so the present list stays as it is.
    if (!miktar) throw UserError(QStringLiteral("Kalan Miktar bir sayı olmalıdır...!"), QStringLiteral("Uyarı"));
    // An operator cannot be bound as a value, so it is joined into the text, taken from the fixed
    // list. The condition uses the stored Kalan_Mal because Kalan is computed on the client and
    // unknown to the database.
    sql += QStringLiteral(" and Kalan_Mal") + kOperatorler.at(op) + QStringLiteral(":Kalan_Mal");
    params.append({QStringLiteral("Kalan_Mal"), *miktar});
  }
  sql += QStringLiteral(" Order By Birim,Mal_Kodu");
  return sql;
}

// Does nothing when no status window is registered. The statement is complete before listele
// closes the old list, and the dialog stays open for another try.
void TFormStok_durum_Rap::BitBtn1Click() {
  if (!Formgenel_Stok_Durum) return;
  SqlParams params;
  const QString sql = sorgu(params);
  Formgenel_Stok_Durum->listele(sql, params);
}
