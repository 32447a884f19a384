/*
 * Gathers the criteria for a stock transaction summary, runs it and shows the result. Ticking
 * boxes keeps two lists in step through small rules: the grouping order and the display fields. A
 * run reads the controls into one StokIslemKriter, fills the work table over the report
 * connection, reopens the display dataset on that same connection and hands it to a report
 * template, the result grid or a mail. A macro is one row of Stok_Islem_Macro; loading it sets the
 * same boxes, so their rules run again and the loading order matters. The report key comes in
 * through a global, and the built template name goes out through another.
 */
#include "reports/Stok_Izlem_Ozet.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "common/StokRaporKriter.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/StockPick.h"
#include "platform/ArrowFocus.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

// The open window, or null. The constructor sets it; closing and destruction clear it, so code
// that reads it must test for null.
TFormStok_Izlem_Ozet* FormStok_Izlem_Ozet = nullptr;
// The report key of the next run, read when the window is built and again at each run. Change it
// on an open window through setStok_Izlem_Rapor_Kodu, so that the output object follows.
QString Stok_Izlem_Rapor_Kodu;
// The template name the last run built. While a run is still working it holds the bare report key.
QString Stok_Izlem_Rapor_Adi;

// The mail call sits behind a replaceable function so that a caller can put another in its place;
// mailGonder skips the call when it is empty.
std::function<void(const QString&, const QString&, const QString&, const QString&, int)>
    TFormStok_Izlem_Ozet::mailYaz = &TDataModule2::Mail_Yaz;

namespace {

// Turkish captions are UTF-8 in the source, so they must be decoded as UTF-8; a Latin-1 conversion
// would garble letters such as "ş" and "İ".
QString sioL(const char* text) { return QString::fromUtf8(text); }

// The comparison operators of the two quantity combos, "Hepsi" first.
const QStringList& sioIslecler() {
  // These texts travel as they stand: kriter() passes the chosen one on and a macro stores it. A
  // reworded entry is no longer found when an older macro loads, and the combo then keeps its
  // current choice.
  static const QStringList list{sioL("Hepsi"), sioL("="), sioL("<="), sioL(">="), sioL("<"), sioL(">"), sioL("<>")};
  return list;
}

// The quantity and amount fields of each kind box, in StokIslemTuru order.
const char* const kSioTurAlanlari[TurSayisi][2] = {
    {"Satis_Mik", "Satis_Tutar"},
    {"Satis_Iade_Mik", "Satis_Iade_Tutar"},
    {"Alis_Mik", "Alis_Tutar"},
    {"Alis_Iade_Mik", "Alis_Iade_Tutar"},
    {"A_Konsinye_Mik", "A_Konsinye_Tutar"},
    {"A_Iade_Konsinye_Mik", "A_Iade_Konsinye_Tutar"},
    {"V_Konsinye_Mik", "V_Konsinye_Tutar"},
    {"V_Iade_Konsinye_Mik", "V_Iade_Konsinye_Tutar"},
    {"Alinan_Hediye_Mik", "Alinan_Hediye_Tutar"},
    {"Verilen_Hediye_Mik", "Verilen_Hediye_Tutar"},
};

// A kind and its return: both ticked add the pair's net fields.
struct SioNetCifti {
  // Both are StokIslemTuru values and index Turler directly.
  int tur, iade;
  // The net quantity field first, then the net amount, like the pairs in kSioTurAlanlari.
  const char* alanlar[2];
};
// The two gift kinds have no return kind and so no row here.
const SioNetCifti kSioNetCiftleri[] = {
    {TurSatis, TurSIade, {"Net_Satis_Mik", "Net_Satis_Tutar"}},
    {TurAlis, TurAIade, {"Net_Alis_Mik", "Net_Alis_Tutar"}},
    {TurVKons, TurVIKons, {"Net_Kons_Satis_Mik", "Net_Kons_Satis_Tutar"}},
    {TurAKons, TurAIKons, {"Net_Kons_Alis_Mik", "Net_Kons_Alis_Tutar"}},
};

// The kind boxes: object name, caption and macro column, in StokIslemTuru order.
struct SioTurKutusu {
  // The Qt object name of the box.
  const char* name;
  const char* caption;
  // The column of Stok_Islem_Macro that keeps the box's state; saving and loading both take it
  // from here, so the two cannot drift apart.
  const char* column;
};
// The row number is the kind's enum value, since the constructor builds Turler[i] from row i. A
// new kind needs its row at the same place here and in kSioTurAlanlari; a row too few still
// compiles and leaves null texts at the end.
const SioTurKutusu kSioTurKutulari[TurSayisi] = {
    {"CheckBoxSatis", "Satış", "Satis"},
    {"CheckBoxSIade", "Satış İade", "Satis_Iade"},
    {"CheckBoxAlis", "Alış", "Alis"},
    {"CheckBoxAIade", "Alış İade", "Alis_Iade"},
    {"CheckBoxAKons", "Alınan Konsiye", "Alinan_Konsinye"},
    {"CheckBoxAIKons", "Alınan İade Konsinye", "Alinan_Iade_Konsinye"},
    {"CheckBoxVKons", "Verilen Konsinye", "Verilen_Konsinye"},
    {"CheckBoxVIKons", "Verilen İade Konsinye", "Verilen_Iade_Konsinye"},
    {"CheckBoxAHediye", "Alınan Hediye", "Alinan_Hediye"},
    {"CheckBoxVHediye", "Verilen Hediye", "Verilen_Hediye"},
};

// Adds an entry once. One that is already there keeps its place, which lets the rules run
// repeatedly without disturbing an order the user or a macro has set.
void sioEkle(QListWidget* list, const QString& entry) {
  if (list->findItems(entry, Qt::MatchExactly).isEmpty()) list->addItem(entry);
}

// Deleting a QListWidgetItem also takes it out of its list. The loop runs over the separate result
// of findItems, so the deletions do not upset it.
void sioCikar(QListWidget* list, const QString& entry) {
  for (QListWidgetItem* item : list->findItems(entry, Qt::MatchExactly)) delete item;
}

QStringList sioGirdiler(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Replaces the whole list from a macro's text, one entry per line. Unlike sioEkle it does not look
// for duplicates.
void sioGirdileriKoy(QListWidget* list, const QString& lines) {
  list->clear();
  for (const QString& line : lines.split(QLatin1Char('\n'))) {
    // Trimming also drops the carriage return of text stored with Windows line ends, which would
    // otherwise make the entry differ from the field name.
    const QString entry = line.trimmed();
    if (!entry.isEmpty()) list->addItem(entry);
  }
}

// Moves the selected entry one place (-1 up, +1 down); nothing at the ends.
void sioTasi(QListWidget* list, int step) {
  // currentRow() is -1 when nothing is selected, and the test below then leaves the list alone.
  const int row = list->currentRow();
  const int to = row + step;
  // With three entries and the last one selected, row is 2 and a step of +1 gives 3, which equals
  // count(), so nothing moves.
  if (row < 0 || to < 0 || to >= list->count()) return;
  // takeItem hands the item's ownership to this function and insertItem gives it back, so there
  // must be no return between the two.
  QListWidgetItem* item = list->takeItem(row);
  list->insertItem(to, item);
  // The selection follows the entry, so pressing the same button again moves the same entry on.
  list->setCurrentRow(to);
}

void sioSil(QListWidget* list) {
  // takeItem only detaches the item; the delete is what frees it.
  if (list->currentRow() >= 0) delete list->takeItem(list->currentRow());
}

// The macro table keeps its flags as these words, and setCheckState compares with exactly this
// spelling.
QString sioBool(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// A radio group laid out top to bottom; its radio buttons are its items in
// creation order, as the presets number them.
QCheckBox* sioCheck(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QCheckBox(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

QComboBox* sioCombo(QWidget* parent, const char* name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->addItems(items);
  return c;
}

QListWidget* sioList(QWidget* parent, const char* name) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

// The display formats: quantities in Miktar_Formati, other numbers "#.0,0".
QString sioMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

}  // namespace

// ---- The window

TFormStok_Izlem_Ozet::TFormStok_Izlem_Ozet(QWidget* parent)
    : QWidget(parent),
      gorunum_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)),
      makrolar_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      QueryStok_Islem_Ozet(*gorunum_),
      QueryMacro(*makrolar_) {
  // Builds the controls first, then the connections, then the event filters. The filters are
  // installed on the widgets that exist at that moment, so a new control belongs before that step.
  // Default states are also set before the connections, so they run no list rule.
  setObjectName(QStringLiteral("FormStok_Izlem_Ozet"));
  setWindowTitle(sioL("Stok İşlem Özeti"));
  FormStok_Izlem_Ozet = this;
  resize(1000, 569);  // wide enough for every criterion; Ctrl+F10 gives the compact 874 × 569

  // The display dataset uses ADOZNTRapor because the fill writes its rows to a temporary table of
  // that connection; over another connection they could not be read. The macros are permanent rows
  // and are read over ADOZNT.
  QueryStok_Islem_Ozet.name = QStringLiteral("QueryStok_Islem_Ozet");
  Stok_Islem_Ozet_Alanlari_Kur(QueryStok_Islem_Ozet);
  QueryMacro.name = QStringLiteral("QueryMacro");
  QueryMacro.setSql(QStringLiteral("Select * From Stok_Islem_Macro"));
  // With no report key set, the output starts with the key "S_O_R".
  cikti_ = std::make_unique<ReportOutput>(Stok_Izlem_Rapor_Kodu.isEmpty() ? QStringLiteral("S_O_R") : Stok_Izlem_Rapor_Kodu);
  cikti_->setDataset(&QueryStok_Islem_Ozet);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  kriterler_ = new QWidget(this);
  kriterler_->setObjectName(QStringLiteral("Panel1"));
  outer->addWidget(kriterler_, 1);
  // The busy label stands beside the criteria panel and not inside it, because a run hands the two
  // to whileBusy separately.
  busy_ = makeBusyLabel(this);
  outer->addWidget(busy_);
  QWidget* p = kriterler_;
  auto* top = new QHBoxLayout;
  top->setSpacing(4);

  // -- Filters
  auto* filtre = new QGroupBox(sioL("Filtre"), p);
  filtre->setObjectName(QStringLiteral("GroupBox1"));
  auto* g = new QGridLayout(filtre);
  g->setContentsMargins(6, 4, 6, 4);
  g->setVerticalSpacing(3);
  int r = 0;
  CheckBox2 = sioCheck(filtre, "CheckBox2", sioL("Tarih"));
  DateTimePicker1 = dateEdit(filtre, "DateTimePicker1");
  DateTimePicker2 = dateEdit(filtre, "DateTimePicker2");
  // Both days start as today. The width is measured in the control's own font from a text one
  // character longer than a full date, so it grows with the font.
  for (DateEdit* d : {DateTimePicker1, DateTimePicker2}) {
    d->setDate(QDate::currentDate());
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 28);
  }
  g->addWidget(CheckBox2, r, 0);
  g->addWidget(DateTimePicker1, r, 1);
  g->addWidget(DateTimePicker2, r, 2);
  ++r;
  // Puts a code box and its pick button side by side in one grid cell; the box takes the spare
  // width.
  const auto kutuVeButon = [](QLineEdit* box, QToolButton* button) {
    auto* h = new QHBoxLayout;
    h->setSpacing(1);
    h->addWidget(box, 1);
    h->addWidget(button);
    return h;
  };
  // Builds one row with a code box, its pick button and the name beside it, and stores the new
  // widgets in the members passed by reference. It uses and advances the shared row number r, so
  // the order of the calls is the order on screen.
  const auto kodSatiri = [&](const char* label, const char* labelName, QLineEdit*& code, const char* codeName,
                            QToolButton*& button, const char* buttonName, QLineEdit*& name, const char* nameName) {
    code = readOnlyEdit(filtre, codeName);
    code->setMinimumWidth(72);
    name = readOnlyEdit(filtre, nameName);
    button = speedButton(filtre, buttonName, sioL("…"), sioL(label));
    g->addWidget(namedLabel(filtre, labelName, sioL(label)), r, 0);
    g->addLayout(kutuVeButon(code, button), r, 1);
    g->addWidget(name, r, 2);
    ++r;
  };
  kodSatiri("Stok Kodu1", "Label1", Edit1, "Edit1", SpeedButton2, "SpeedButton2", Edit5, "Edit5");
  kodSatiri("Stok Kodu2", "Label2", Edit2, "Edit2", SpeedButton3, "SpeedButton3", Edit6, "Edit6");
  // Builds one row with the first and last value of a range side by side. These lists have no name
  // to show, so the third column is free for the second box.
  const auto aralik = [&](const char* label, const char* labelName, QLineEdit*& ilk, const char* ilkName,
                          QToolButton*& ilkButon, const char* ilkButonName, QLineEdit*& son, const char* sonName,
                          QToolButton*& sonButon, const char* sonButonName) {
    ilk = readOnlyEdit(filtre, ilkName);
    son = readOnlyEdit(filtre, sonName);
    ilk->setMinimumWidth(72);
    son->setMinimumWidth(72);
    ilkButon = speedButton(filtre, ilkButonName, sioL("…"), sioL(label));
    sonButon = speedButton(filtre, sonButonName, sioL("…"), sioL(label));
    g->addWidget(namedLabel(filtre, labelName, sioL(label)), r, 0);
    g->addLayout(kutuVeButon(ilk, ilkButon), r, 1);
    g->addLayout(kutuVeButon(son, sonButon), r, 2);
    ++r;
  };
  aralik("Depo", "Label3", Edit3, "Edit3", SpeedButton4, "SpeedButton4", Edit4, "Edit4", SpeedButton1, "SpeedButton1");
  // The numbering runs backwards here: Edit8 holds the start of the range and Edit7 its end.
  // kriter(), the pick buttons and the F5 table rely on the same pairing.
  aralik("Stok Grubu", "Label4", Edit8, "Edit8", SpeedButton5, "SpeedButton5", Edit7, "Edit7", SpeedButton6,
         "SpeedButton6");
  kodSatiri("Cari Kod1", "Label5", Edit9, "Edit9", SpeedButton7, "SpeedButton7", Edit11, "Edit11");
  kodSatiri("Cari Kod2", "Label6", Edit10, "Edit10", SpeedButton8, "SpeedButton8", Edit13, "Edit13");
  aralik("Marka", "Label7", Edit14, "Edit14", SpeedButton20, "SpeedButton20", Edit15, "Edit15", SpeedButton21,
         "SpeedButton21");
  // A MultiPick comes as two widgets: its edit goes into the grid below, while its drop list is
  // placed over the window near the end of this constructor.
  FisTuru = new MultiPick(this, fisTurleri(true), "ComBoBox2", "CheckListBox2");
  Plasiyer = new MultiPick(this, plasiyerler(), "Edit12", "CheckListBox1");
  g->addWidget(namedLabel(filtre, "Label8", sioL("Fiş Türü")), r, 0);
  g->addWidget(FisTuru->edit(), r, 1, 1, 2);
  ++r;
  g->addWidget(namedLabel(filtre, "Label9", sioL("Plasiyer")), r, 0);
  g->addWidget(Plasiyer->edit(), r, 1, 1, 2);
  ++r;
  // Builds one row with an operator and a number. The combo starts on "Hepsi", the first operator,
  // and the number on 1, the same defaults as in StokIslemKriter.
  const auto miktarSatiri = [&](const char* label, const char* labelName, QComboBox*& combo, const char* comboName,
                                QDoubleSpinBox*& number, const char* numberName) {
    combo = sioCombo(filtre, comboName, sioIslecler());
    number = new QDoubleSpinBox(filtre);
    number->setObjectName(QString::fromLatin1(numberName));
    number->setRange(-1e12, 1e12);
    // The spin box rounds what it is given to two decimals, values loaded from a macro included.
    number->setDecimals(2);
    number->setValue(1);
    number->setAlignment(Qt::AlignRight);
    QLabel* l = namedLabel(filtre, labelName, sioL(label));
    l->setMinimumWidth(l->sizeHint().width());
    g->addWidget(l, r, 0);
    g->addWidget(combo, r, 1);
    g->addWidget(number, r, 2);
    ++r;
  };
  miktarSatiri("Stok Kalan Miktarı", "Label10", ComboBox4, "ComboBox4", dxCurrencyEdit1, "dxCurrencyEdit1");
  miktarSatiri("Çıkan Miktarı", "Label11", ComboBox5, "ComboBox5", dxCurrencyEdit2, "dxCurrencyEdit2");
  g->setRowStretch(r, 1);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(2, 1);
  top->addWidget(filtre, 5);

  // -- Kinds, groupings and the choices
  auto* orta = new QVBoxLayout;
  orta->setSpacing(3);
  auto* turKutusu = new QGroupBox(sioL("İşlem Türleri"), p);
  turKutusu->setObjectName(QStringLiteral("GroupBox2"));
  auto* tg = new QGridLayout(turKutusu);
  tg->setContentsMargins(6, 2, 6, 2);
  tg->setVerticalSpacing(0);
  // i is both the StokIslemTuru value and the grid row; later code reaches the boxes through this
  // array.
  for (int i = 0; i < TurSayisi; ++i) {
    Turler[i] = sioCheck(turKutusu, kSioTurKutulari[i].name, sioL(kSioTurKutulari[i].caption));
    tg->addWidget(Turler[i], i, 0);
  }
  // The named members are second pointers to the same boxes, not further controls.
  CheckBoxSatis = Turler[TurSatis];
  CheckBoxSIade = Turler[TurSIade];
  CheckBoxAlis = Turler[TurAlis];
  CheckBoxAIade = Turler[TurAIade];
  CheckBoxAKons = Turler[TurAKons];
  CheckBoxAIKons = Turler[TurAIKons];
  CheckBoxVKons = Turler[TurVKons];
  CheckBoxVIKons = Turler[TurVIKons];
  CheckBoxAHediye = Turler[TurAHediye];
  CheckBoxVHediye = Turler[TurVHediye];
  orta->addWidget(turKutusu);
  auto* grupKutusu = new QGroupBox(sioL("Gruplama"), p);
  grupKutusu->setObjectName(QStringLiteral("GroupBox3"));
  auto* gg = new QGridLayout(grupKutusu);
  gg->setContentsMargins(6, 2, 6, 2);
  gg->setVerticalSpacing(0);
  CheckBoxStok = sioCheck(grupKutusu, "CheckBoxStok", sioL("Stok Kodu"));
  // The third, grey state is a grouping choice of its own: kriter() turns it into
  // StokGruplama::Gri and a macro stores it as "Gray".
  CheckBoxStok->setTristate(true);
  CheckBox4 = sioCheck(grupKutusu, "CheckBox4", sioL("Grup"));
  CheckBoxDepo = sioCheck(grupKutusu, "CheckBoxDepo", sioL("Depo"));
  CheckBoxCari_Kod = sioCheck(grupKutusu, "CheckBoxCari_Kod", sioL("Cari Kod"));
  gg->addWidget(CheckBoxStok, 0, 0);
  gg->addWidget(CheckBox4, 1, 0);
  gg->addWidget(CheckBoxDepo, 2, 0);
  gg->addWidget(CheckBoxCari_Kod, 3, 0);
  orta->addWidget(grupKutusu);
  orta->addStretch(1);
  top->addLayout(orta, 1);
  auto* secimler = new QVBoxLayout;
  secimler->setSpacing(2);
  // The position of a caption is its meaning: kriter() and the macros work with the index, so
  // reordering captions would change what saved macros select. The last number is the choice at
  // the start, here "Özet".
  RadioGroup2 = radioGroup(p, "RadioGroup2", sioL("İşlem Türü"), {sioL("Özet"), sioL("Sonuç")}, 0);
  RadioGroup3 = radioGroup(p, "RadioGroup3", sioL("Fiyat"), {sioL("Fiyat"), sioL("Fiyat+Kdv")}, 1);
  // The local currency code is read once, when the window is built.
  RadioGroup4 = radioGroup(p, "RadioGroup4", sioL("Fiyat Türü"),
                              {Yerel_Para_Kodu + sioL(" Cinsinden"), sioL("Kendi Döviz Cinsinden")}, 0);
  RadioGroup5 = radioGroup(p, "RadioGroup5", sioL("Kritik Altı Stok"),
                              {sioL("Hiçbiri"), sioL("Toplam Kritik"), sioL("Depolara Göre Kritik")}, 0);
  RadioGroup6 = radioGroup(p, "RadioGroup6", sioL("Ödeme Şekline Göre"),
                              {sioL("Farketmez"), sioL("Peşin Kapatıldı"), sioL("Ödeme Tablosuyla Kapatıldı ")}, 0);
  auto* ikili = new QHBoxLayout;
  ikili->setSpacing(3);
  ikili->addWidget(RadioGroup2);
  ikili->addWidget(RadioGroup3);
  secimler->addLayout(ikili);
  for (QGroupBox* b : {RadioGroup4, RadioGroup5, RadioGroup6}) secimler->addWidget(b);
  secimler->addStretch(1);
  top->addLayout(secimler, 1);

  // -- The lists
  const QStringList alanlar = Stok_Islem_Ozet_Alanlari();
  auto* listeler = new QGroupBox(p);
  listeler->setObjectName(QStringLiteral("GroupBox4"));
  auto* lg = new QGridLayout(listeler);
  lg->setContentsMargins(6, 2, 6, 4);
  lg->setVerticalSpacing(2);
  // Builds a column of small buttons. It takes the address of each member pointer, so the new
  // button is stored in the member that the connections below use.
  const auto butonlar = [&](std::initializer_list<std::pair<QToolButton**, std::pair<const char*, const char*>>> list) {
    auto* v = new QVBoxLayout;
    v->setSpacing(1);
    for (const auto& [button, nameText] : list) {
      *button = speedButton(listeler, nameText.first, sioL(nameText.second), QString());
      v->addWidget(*button);
    }
    v->addStretch(1);
    return v;
  };
  CheckBox1 = sioCheck(listeler, "CheckBox1", sioL("Grup Sırası"));
  // Ticked from the start, so the grouping order leads the sort unless the user turns it off.
  CheckBox1->setChecked(true);
  lg->addWidget(CheckBox1, 0, 0);
  ListBoxGrup = sioList(listeler, "ListBoxGrup");
  lg->addWidget(ListBoxGrup, 1, 0);
  lg->addLayout(butonlar({{&SpeedButton10, {"SpeedButton10", "▲"}},
                          {&SpeedButton9, {"SpeedButton9", "▼"}},
                          {&SpeedButton11, {"SpeedButton11", "✕"}}}),
                1, 1);
  auto* siraSatiri = new QHBoxLayout;
  siraSatiri->setSpacing(2);
  siraSatiri->addWidget(namedLabel(listeler, "Label12", sioL("Sırala")));
  ComboBox1 = sioCombo(listeler, "ComboBox1", alanlar);
  siraSatiri->addWidget(ComboBox1, 1);
  SpeedButton15 = speedButton(listeler, "SpeedButton15", sioL("+"), sioL("Sıralamaya Ekle"));
  siraSatiri->addWidget(SpeedButton15);
  CheckBox3 = sioCheck(listeler, "CheckBox3", QString());
  siraSatiri->addWidget(CheckBox3);
  siraSatiri->addWidget(namedLabel(listeler, "Label13", sioL("Ters")));
  lg->addLayout(siraSatiri, 0, 2, 1, 2);
  ListBox2 = sioList(listeler, "ListBox2");
  lg->addWidget(ListBox2, 1, 2);
  lg->addLayout(butonlar({{&SpeedButton12, {"SpeedButton12", "▲"}},
                          {&SpeedButton13, {"SpeedButton13", "▼"}},
                          {&SpeedButton14, {"SpeedButton14", "✕"}}}),
                1, 3);
  auto* alanSatiri = new QHBoxLayout;
  alanSatiri->setSpacing(2);
  alanSatiri->addWidget(namedLabel(listeler, "Label14", sioL("Alanlar")));
  ComboBox3 = sioCombo(listeler, "ComboBox3", alanlar);
  alanSatiri->addWidget(ComboBox3, 1);
  SpeedButton16 = speedButton(listeler, "SpeedButton16", sioL("+"), sioL("Alan Ekle"));
  alanSatiri->addWidget(SpeedButton16);
  SpeedButton22 = speedButton(listeler, "SpeedButton22", sioL("…"), QString());
  alanSatiri->addWidget(SpeedButton22);
  lg->addLayout(alanSatiri, 0, 4, 1, 2);
  ListBox3 = sioList(listeler, "ListBox3");
  lg->addWidget(ListBox3, 1, 4);
  lg->addLayout(butonlar({{&SpeedButton17, {"SpeedButton17", "▲"}},
                          {&SpeedButton18, {"SpeedButton18", "▼"}},
                          {&SpeedButton19, {"SpeedButton19", "✕"}}}),
                1, 5);
  lg->setRowStretch(1, 1);
  for (int c : {0, 2, 4}) lg->setColumnStretch(c, 1);
  // The criteria on one page, the grouping order, the sort entries and the
  // fields on the other.
  auto* sayfalar = new QTabWidget(p);
  sayfalar->setObjectName(QStringLiteral("PageControl1"));
  auto* kriterSayfasi = new QWidget;
  kriterSayfasi->setObjectName(QStringLiteral("TabSheet1"));
  // Installing the layout on the page also moves the widgets in it from the panel to the page, so
  // the boxes built with parent p end up under TabSheet1.
  kriterSayfasi->setLayout(top);
  top->setContentsMargins(4, 4, 4, 4);
  sayfalar->addTab(kriterSayfasi, sioL("Kriterler"));
  auto* listeSayfasi = new QWidget;
  listeSayfasi->setObjectName(QStringLiteral("TabSheet2"));
  auto* ls = new QVBoxLayout(listeSayfasi);
  ls->setContentsMargins(4, 4, 4, 4);
  ls->addWidget(listeler);
  sayfalar->addTab(listeSayfasi, sioL("Sıralama ve Alanlar"));

  // -- The run: row limit, grouping, mail, macro and template names; below
  // them the output and the buttons.
  auto* alt = new QGroupBox(p);
  alt->setObjectName(QStringLiteral("GroupBox5"));
  auto* ag = new QGridLayout(alt);
  ag->setContentsMargins(6, 2, 6, 2);
  ag->setVerticalSpacing(2);
  SpinEdit1 = new QSpinBox(alt);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  // 0 means no row limit.
  SpinEdit1->setRange(0, 1000000);
  ag->addWidget(namedLabel(alt, "Label15", sioL("Görüntülenecek Kayıt Sayısı")), 0, 0);
  ag->addWidget(SpinEdit1, 0, 1);
  CheckBox5 = sioCheck(alt, "CheckBox5", sioL("Grupla"));
  CheckBox6 = sioCheck(alt, "CheckBox6", sioL("Mail Gönder"));
  ag->addWidget(CheckBox5, 0, 2);
  ag->addWidget(CheckBox6, 0, 3);
  ag->addWidget(namedLabel(alt, "Label19", sioL("Şablon")), 0, 4);
  Label20 = namedLabel(alt, "Label20", QString());
  Label20->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ag->addWidget(Label20, 0, 5);
  Edit16 = new QLineEdit(alt);
  Edit16->setObjectName(QStringLiteral("Edit16"));
  Edit17 = new QLineEdit(alt);
  Edit17->setObjectName(QStringLiteral("Edit17"));
  ag->addWidget(namedLabel(alt, "Label16", sioL("Makro Adı")), 1, 0);
  ag->addWidget(Edit16, 1, 1, 1, 3);
  ag->addWidget(namedLabel(alt, "Label17", sioL("Rapor Adı")), 1, 4);
  ag->addWidget(Edit17, 1, 5);
  ag->setColumnStretch(3, 1);
  ag->setColumnStretch(5, 2);
  auto* butonSatiri = new QHBoxLayout;
  butonSatiri->setSpacing(4);
  // The order of these captions must match the ReportOutput constants that sonucuGoster compares
  // the index with.
  RadioGroup1 = radioGroup(p, "RadioGroup1", sioL("Tür"), {sioL("Yazıcı"), sioL("Rapor Düzenle"), sioL("Ekran")}, 0, true);
  butonSatiri->addWidget(RadioGroup1);
  BitBtn1 = namedButton(p, "BitBtn1", sioL("Ok (F11)"), ButtonFocus::Takes);
  BitBtn4 = namedButton(p, "BitBtn4", sioL("Makro Çağır"), ButtonFocus::Takes);
  BitBtn5 = namedButton(p, "BitBtn5", sioL("Kaydet"), ButtonFocus::Takes);
  BitBtn2 = namedButton(p, "BitBtn2", sioL("&Kapat (Esc)"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn1, BitBtn4, BitBtn5, BitBtn2}) {
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    butonSatiri->addWidget(b, 0, Qt::AlignBottom);
  }
  // Before this line the row holds the radio group at 0 and the four buttons at 1 to 4. A stretch
  // inserted at 4 lands before the close button and pushes it to the right edge.
  butonSatiri->insertStretch(4, 1);
  auto* sutunlar = new QVBoxLayout(p);
  sutunlar->setContentsMargins(0, 0, 0, 0);
  sutunlar->setSpacing(3);
  sutunlar->addWidget(sayfalar, 1);
  sutunlar->addWidget(alt);
  sutunlar->addLayout(butonSatiri);

  // -- Behaviour
  const auto stokSec = [this](QLineEdit* code, QLineEdit* name, QLineEdit* code2, QLineEdit* name2) {
    ::stokSec(this, code, name, code2, name2);
  };
  // The first button of a range passes both pairs of boxes, the second only its own pair and nulls
  // for the other. The remaining pickers follow the same pattern.
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [=, this] { stokSec(Edit1, Edit5, Edit2, Edit6); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [=, this] { stokSec(Edit2, Edit6, nullptr, nullptr); });
  // Picks one value from a single-column list into box; ikinci is the end of the range, or null
  // for the second button.
  const auto listeSec = [this](QLineEdit* box, QLineEdit* ikinci, const TekSutunListe& liste) {
    tekSutunSec(box, liste, this);
    // A first value is copied to the end as well, so one pick gives a range of a single value:
    // choosing "01" sets "01" to "01", and the second button can then widen it. An empty result
    // leaves the end as it was.
    if (ikinci && !box->text().isEmpty()) ikinci->setText(box->text());
  };
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [=, this] { listeSec(Edit3, Edit4, depoListesi()); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [=, this] { listeSec(Edit4, nullptr, depoListesi()); });
  connectGuarded(SpeedButton5, &QToolButton::clicked, this, [=, this] { listeSec(Edit8, Edit7, stokGrubuListesi()); });
  connectGuarded(SpeedButton6, &QToolButton::clicked, this, [=, this] { listeSec(Edit7, nullptr, stokGrubuListesi()); });
  // Picks an account through the modal search window, which answers with a map holding the chosen
  // row.
  const auto cariSec = [this](QLineEdit* code, QLineEdit* name, QLineEdit* code2, QLineEdit* name2) {
    WindowRequest req{QStringLiteral("TFormMusAra")};
    req.showing = Showing::Modal;
    req.owner = this;
    req.askedBy = sioL("Cari Kod");
    QVariant chosen;
    // Cancelling, an answer that is no map and a row without a code are treated alike: the clicked
    // code and its name are cleared, which opens that side of the range. The other pair stays as
    // it is.
    if (windows::exec(req, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map ||
        chosen.toMap().value(QStringLiteral("Cari_Kod")).toString().isEmpty()) {
      code->clear();
      name->clear();
      return;
    }
    const QVariantMap row = chosen.toMap();
    const QString kod = row.value(QStringLiteral("Cari_Kod")).toString();
    const QString ad = row.value(QStringLiteral("Ad")).toString() + QLatin1Char(' ') + row.value(QStringLiteral("Soyad")).toString();
    // Writes code and name to both pairs; the second button passes nulls for its second pair,
    // which is skipped.
    for (auto [c, n] : {std::pair{code, name}, std::pair{code2, name2}}) {
      if (!c) continue;
      c->setText(kod);
      n->setText(ad);
    }
  };
  connectGuarded(SpeedButton7, &QToolButton::clicked, this, [=, this] { cariSec(Edit9, Edit11, Edit10, Edit13); });
  connectGuarded(SpeedButton8, &QToolButton::clicked, this, [=, this] { cariSec(Edit10, Edit13, nullptr, nullptr); });
  // Picks a brand through the shared brand table of DataModule2, shown in the general picker
  // window.
  const auto markaSec = [this](QLineEdit* box, QLineEdit* ikinci) {
    Dataset& marka = DataModule2->TableMarka;
    // The first button closes the table so that the open below reads the brands afresh; the second
    // uses the rows that are already loaded.
    if (ikinci) marka.close();
    if (!marka.active()) marka.open();
    WindowRequest req{QStringLiteral("TFormBankaAra")};
    req.showing = Showing::Modal;
    req.owner = this;
    req.caption = sioL("Marka");
    req.dataSource = &marka;
    req.dataField = QStringLiteral("Marka");
    req.extra[QStringLiteral("columnTitle")] = sioL("Marka");
    req.extra[QStringLiteral("columnWidth")] = 244;
    QVariant chosen;
    const bool ok = windows::exec(req, &chosen) == QDialog::Accepted;
    // Cancelling clears the clicked box, but the end of the range is overwritten only after a real
    // choice.
    box->setText(ok ? chosen.toString() : QString());
    if (ok && ikinci && !box->text().isEmpty()) ikinci->setText(box->text());
  };
  connectGuarded(SpeedButton20, &QToolButton::clicked, this, [=, this] { markaSec(Edit14, Edit15); });
  connectGuarded(SpeedButton21, &QToolButton::clicked, this, [=, this] { markaSec(Edit15, nullptr); });

  // The rules: on every change of a box, however it comes.
  for (int i = 0; i < TurSayisi; ++i)
    connect(Turler[i], &QCheckBox::toggled, this, [this, i] { kindRule(i); });
  // stateChanged and not toggled: a QCheckBox counts both grey and ticked as checked, so toggled
  // stays silent when the box goes from one to the other.
  connect(CheckBoxStok, &QCheckBox::stateChanged, this, [this] { stokRule(); });
  connect(CheckBoxDepo, &QCheckBox::toggled, this, [this] { depoRule(); });
  connect(CheckBoxCari_Kod, &QCheckBox::toggled, this, [this] { cariRule(); });
  connect(CheckBox4, &QCheckBox::toggled, this, [this] { grupRule(); });
  // Button 0 is "Özet", which groups by month, so the month field joins the display list. toggled
  // also fires for the button that goes off, hence the test of on.
  connect(RadioGroup2->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly).at(0), &QRadioButton::toggled, this, [this](bool on) {
    if (on) sioEkle(ListBox3, QStringLiteral("Ay_Yil"));
  });
  // Button 1 is "Sonuç", which has no months, so the field leaves the list.
  connect(RadioGroup2->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly).at(1), &QRadioButton::toggled, this, [this](bool on) {
    if (on) sioCikar(ListBox3, QStringLiteral("Ay_Yil"));
  });

  // The list buttons.
  connect(SpeedButton16, &QToolButton::clicked, this, [this] {
    if (!ComboBox3->currentText().isEmpty()) sioEkle(ListBox3, ComboBox3->currentText());
  });
  connect(SpeedButton17, &QToolButton::clicked, this, [this] { sioTasi(ListBox3, -1); });
  connect(SpeedButton18, &QToolButton::clicked, this, [this] { sioTasi(ListBox3, +1); });
  connect(SpeedButton19, &QToolButton::clicked, this, [this] { sioSil(ListBox3); });
  connect(SpeedButton10, &QToolButton::clicked, this, [this] { sioTasi(ListBoxGrup, -1); });
  connect(SpeedButton9, &QToolButton::clicked, this, [this] { sioTasi(ListBoxGrup, +1); });
  connect(SpeedButton11, &QToolButton::clicked, this, [this] { sioSil(ListBoxGrup); });
  connect(SpeedButton15, &QToolButton::clicked, this, [this] {
    const QString alan = ComboBox1->currentText();
    if (alan.isEmpty() || !CheckBox1->isChecked()) return;
    const QStringList sira = sioGirdiler(ListBox2);
    // A field sorts once. If "Depo" is in the sort list, neither "Depo" nor "Depo Desc" can be
    // added, and a field of the grouping order is refused too.
    if (sira.contains(alan) || sira.contains(alan + QStringLiteral(" Desc")) || !ListBoxGrup->findItems(alan, Qt::MatchExactly).isEmpty())
      return;
    ListBox2->addItem(CheckBox3->isChecked() ? alan + QStringLiteral(" Desc") : alan);
  });
  connect(SpeedButton12, &QToolButton::clicked, this, [this] { sioTasi(ListBox2, -1); });
  connect(SpeedButton13, &QToolButton::clicked, this, [this] { sioTasi(ListBox2, +1); });
  connect(SpeedButton14, &QToolButton::clicked, this, [this] { sioSil(ListBox2); });

  // These three reach the database or the report engine and are connected through connectGuarded;
  // closing needs no such wrapper.
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });

  // The pick lists drop below their edits, over the controls there.
  for (MultiPick* m : {FisTuru, Plasiyer}) {
    // As a child of the window the list is not clipped by its group box or tab page. Its position
    // is worked out each time it is shown, in eventFilter.
    m->list()->setParent(this);
    m->list()->hide();
    m->list()->installEventFilter(this);
  }

  moveFocusWithArrows(this);
  installEventFilter(this);
  // A key press goes to the focused widget first, so the filter has to sit on each control for the
  // window's keys to work ahead of the control's own handling.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // Runs last because both calls work on the finished set of controls.
  guard([this] {
    Kontrol_Yerlesimi_Uygula(this);
    Etiket_Basliklarini_Uygula(this, QStringLiteral("FormStok_Izlem_Ozet"));
  });
}

TFormStok_Izlem_Ozet::~TFormStok_Izlem_Ozet() {
  // The comparison matters when a newer window has already put itself into the global: destroying
  // the old one must not clear the new one's entry.
  if (FormStok_Izlem_Ozet == this) FormStok_Izlem_Ozet = nullptr;
}

void TFormStok_Izlem_Ozet::closeEvent(QCloseEvent* event) {
  // Cleared on closing too, since the object may live on for a while after its window has closed.
  if (FormStok_Izlem_Ozet == this) FormStok_Izlem_Ozet = nullptr;
  QWidget::closeEvent(event);
}

void TFormStok_Izlem_Ozet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show sets the focus; when the window is shown again, the focus stays where the
  // user left it.
  if (shownOnce_) return;
  shownOnce_ = true;
  CheckBox2->setFocus();
}

// ---- The list rules

void TFormStok_Izlem_Ozet::kindRule(int tur) {
  // Brings ListBox3 in line with one kind box. The box's state is read here and not passed in, so
  // the rule may also be called without a change.
  QCheckBox* box = Turler[tur];
  for (const char* alan : kSioTurAlanlari[tur]) {
    if (box->isChecked()) sioEkle(ListBox3, QString::fromLatin1(alan));
    else sioCikar(ListBox3, QString::fromLatin1(alan));
  }
  // Unticking ends here; net fields are a matter of ticking alone.
  if (!box->isChecked()) return;
  // Either half of a pair may be the one ticked last. Ticking "Satış İade" while "Satış" is on
  // matches the first row through iade, finds both boxes on and adds Net_Satis_Mik and
  // Net_Satis_Tutar.
  for (const SioNetCifti& c : kSioNetCiftleri)
    if ((c.tur == tur || c.iade == tur) && Turler[c.tur]->isChecked() && Turler[c.iade]->isChecked())
      for (const char* alan : c.alanlar) sioEkle(ListBox3, QString::fromLatin1(alan));
}

void TFormStok_Izlem_Ozet::stokRule() {
  // Grey and ticked act alike on the lists; they part only in kriter(). Unticking takes away the
  // grouping entry and leaves the display fields, which the user may still want to see.
  if (CheckBoxStok->checkState() == Qt::Unchecked) {
    sioCikar(ListBoxGrup, QStringLiteral("Stok_Kodu"));
    return;
  }
  sioEkle(ListBoxGrup, QStringLiteral("Stok_Kodu"));
  // Entries already in the list are skipped, so moving between grey and ticked does not reorder
  // the fields.
  for (const char* alan : {"Stok_Kodu", "Stok_Adi", "Stok_Grubu", "Birim"}) sioEkle(ListBox3, QString::fromLatin1(alan));
}

void TFormStok_Izlem_Ozet::depoRule() {
  // Follows the pattern of stokRule: off removes the grouping entry alone, on adds the entry and
  // the display field.
  if (!CheckBoxDepo->isChecked()) {
    sioCikar(ListBoxGrup, QStringLiteral("Depo"));
    return;
  }
  sioEkle(ListBoxGrup, QStringLiteral("Depo"));
  sioEkle(ListBox3, QStringLiteral("Depo"));
}

void TFormStok_Izlem_Ozet::cariRule() {
  if (!CheckBoxCari_Kod->isChecked()) {
    sioCikar(ListBoxGrup, QStringLiteral("Cari_Kod"));
    return;
  }
  sioEkle(ListBoxGrup, QStringLiteral("Cari_Kod"));
  // The name fields come with the code so that the grid shows who the account belongs to.
  for (const char* alan : {"Cari_Kod", "Cari_Ad", "Cari_Soyad"}) sioEkle(ListBox3, QString::fromLatin1(alan));
}

void TFormStok_Izlem_Ozet::grupRule() {
  if (!CheckBox4->isChecked()) {
    sioCikar(ListBoxGrup, QStringLiteral("Stok_Grubu"));
    return;
  }
  sioEkle(ListBoxGrup, QStringLiteral("Stok_Grubu"));
  sioEkle(ListBox3, QStringLiteral("Stok_Grubu"));
}

void TFormStok_Izlem_Ozet::setStok_Izlem_Rapor_Kodu(const QString& kod) {
  // Sets the global and the output's template together. The constructor read the global once, so
  // changing the global alone would leave cikti_ on the old key.
  Stok_Izlem_Rapor_Kodu = kod;
  cikti_->setSablon(kod);
}

// These methods run a box's rule on its present state without changing the box. Calling one twice
// does no harm, because adding and removing entries are both repeatable.
void TFormStok_Izlem_Ozet::CheckBoxStokClick() { stokRule(); }
void TFormStok_Izlem_Ozet::CheckBoxSatisClick() { kindRule(TurSatis); }
void TFormStok_Izlem_Ozet::CheckBoxSIadeClick() { kindRule(TurSIade); }
void TFormStok_Izlem_Ozet::CheckBoxAlisClick() { kindRule(TurAlis); }
void TFormStok_Izlem_Ozet::CheckBoxAIadeClick() { kindRule(TurAIade); }
void TFormStok_Izlem_Ozet::CheckBoxAKonsClick() { kindRule(TurAKons); }
void TFormStok_Izlem_Ozet::CheckBoxAIKonsClick() { kindRule(TurAIKons); }
void TFormStok_Izlem_Ozet::CheckBoxVKonsClick() { kindRule(TurVKons); }
void TFormStok_Izlem_Ozet::CheckBoxVIKonsClick() { kindRule(TurVIKons); }
void TFormStok_Izlem_Ozet::CheckBoxAHediyeClick() { kindRule(TurAHediye); }
void TFormStok_Izlem_Ozet::CheckBoxVHediyeClick() { kindRule(TurVHediye); }

// ---- The run

StokIslemKriter TFormStok_Izlem_Ozet::kriter() const {
  // Takes a snapshot of the controls. The fill and the template name work from the same snapshot,
  // so the name describes the data that was really collected.
  StokIslemKriter k;
  k.tarih = CheckBox2->isChecked();
  k.ilk = DateTimePicker1->date();
  k.son = DateTimePicker2->date();
  k.stok1 = Edit1->text();
  k.stok2 = Edit2->text();
  k.depo1 = Edit3->text();
  k.depo2 = Edit4->text();
  // Edit8 is the start and Edit7 the end; swapping them would turn the range round.
  k.grup1 = Edit8->text();
  k.grup2 = Edit7->text();
  k.cari1 = Edit9->text();
  k.cari2 = Edit10->text();
  k.marka1 = Edit14->text();
  k.marka2 = Edit15->text();
  k.fisTurleri = FisTuru->ticked();
  k.plasiyerler = Plasiyer->ticked();
  for (int i = 0; i < TurSayisi; ++i) k.turler[i] = Turler[i]->isChecked();
  // isChecked() would not do here: it is true for grey as well as for ticked.
  switch (CheckBoxStok->checkState()) {
    case Qt::Checked: k.stok = StokGruplama::Kodlu; break;
    case Qt::PartiallyChecked: k.stok = StokGruplama::Gri; break;
    default: k.stok = StokGruplama::Yok; break;
  }
  k.grup = CheckBox4->isChecked();
  k.depo = CheckBoxDepo->isChecked();
  k.cariKod = CheckBoxCari_Kod->isChecked();
  // Anything but "Sonuç" counts as monthly, so a group with no button chosen falls back to "Özet".
  k.ozet = radioIndex(RadioGroup2) != 1;
  k.kdvli = radioIndex(RadioGroup3) == 1;
  k.kendiDoviz = radioIndex(RadioGroup4) == 1;
  // A negative index, meaning no button is chosen, becomes 0, the choice that does not filter.
  k.kritik = std::max(0, radioIndex(RadioGroup5));
  k.odeme = std::max(0, radioIndex(RadioGroup6));
  k.kalanIsleci = ComboBox4->currentText();
  k.kalan = dxCurrencyEdit1->value();
  k.cikanIsleci = ComboBox5->currentText();
  k.cikan = dxCurrencyEdit2->value();
  // The total row belongs to the mailed table, so the mail box decides on it.
  k.toplamSatiri = CheckBox6->isChecked();
  return k;
}

void TFormStok_Izlem_Ozet::BitBtn1Click() {
  // Until the run gets through, the global holds the bare key, so a run that fails does not leave
  // the name of an earlier one behind.
  Stok_Izlem_Rapor_Adi = Stok_Izlem_Rapor_Kodu;
  const StokIslemKriter k = kriter();
  // Read once: the sort order and the template name must both be built from the same grouping
  // order.
  const QStringList grupSirasi = sioGirdiler(ListBoxGrup);
  QStringList uyarilar, birakilanlar;
  whileBusy(busy_, kriterler_, [&] {
    Stok_Islem_Ozet_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, k, Yerel_Para_Kodu, nullptr, &uyarilar);
    // The order counts: the fill has to be finished before the dataset opens, or the rows of the
    // run before would show. Closing first makes open() run the new statement.
    QueryStok_Islem_Ozet.close();
    QueryStok_Islem_Ozet.setSql(Stok_Islem_Ozet_Gorunum(grupSirasi, CheckBox1->isChecked(), sioGirdiler(ListBox2),
                                                        SpinEdit1->value(), &birakilanlar));
    QueryStok_Islem_Ozet.open();
  });
  // The messages wait until the busy block has ended, so no dialog opens in the middle of the
  // work.
  if (!uyarilar.isEmpty())
    dialogs::warning(sioL("Birim çevrimi bulunamayan satırlar miktarsız sayıldı:\n") + uyarilar.join(QLatin1Char('\n')),
                     sioL("Birim Çevrimi"));
  if (!birakilanlar.isEmpty())
    dialogs::warning(sioL("Tabloda olmayan sıralama alanları kullanılmadı:\n") + birakilanlar.join(QLatin1Char('\n')),
                     sioL("Sıralama"));
  const QString sablon = Stok_Izlem_Sablon_Adi(Stok_Izlem_Rapor_Kodu, grupSirasi, k, SpinEdit1->value());
  // The global and the label keep the built name even when the user has typed a template of their
  // own below.
  Stok_Izlem_Rapor_Adi = sablon;
  Label20->setText(sablon);
  // A typed report name wins over the built one; blanks alone count as nothing typed.
  const QString raporSablonu = Edit17->text().trimmed().isEmpty() ? sablon : Edit17->text().trimmed();
  // The variables are set before sonucuGoster, because the template is loaded and drawn in there.
  cikti_->setVariable(QStringLiteral("Tarih_Aralik"), tarihAralik(k.tarih, k.ilk, k.son, QStringLiteral("----")));
  // Only "Peşin Kapatıldı" (index 1) prints a word; the other two choices print nothing.
  cikti_->setVariable(QStringLiteral("Odeme"), k.odeme == 1 ? sioL("Nakit") : QString());
  cikti_->setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  cikti_->setVariable(QStringLiteral("DATE"), QDate::currentDate());
  sonucuGoster(raporSablonu);
}

void TFormStok_Izlem_Ozet::sonucuGoster(const QString& raporSablonu) {
  const int tur = radioIndex(RadioGroup1);
  if (tur == ReportOutput::Ekran) {
    // The screen output skips the template search and its notice; the output object just gets the
    // name.
    cikti_->setSablon(raporSablonu);
    ekran();
    return;
  }
  // The company's template of the built name; without it, a notice and the
  // shipped template of the report key, whose design saves under the built
  // name so that the next run finds it.
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  // An unset folder counts as no template. The load here is a test, and the report that is shown
  // comes from cikti_->load() below.
  const bool var = !folder.isEmpty() && Report::load(folder, raporSablonu).has_value();
  // Keys that begin with "S_I_R" share one shipped template and all others use "S_O_R": "S_I_R_S"
  // falls back to "S_I_R".
  const QString anahtar = Stok_Izlem_Rapor_Kodu.startsWith(QStringLiteral("S_I_R")) ? QStringLiteral("S_I_R")
                                                                                    : QStringLiteral("S_O_R");
  if (!var) dialogs::information(raporSablonu + QStringLiteral(".Frf"), sioL("Rapor"));
  // Must come before load(), which takes the template chosen here.
  cikti_->setSablon(var ? raporSablonu : anahtar);
  Report& report = cikti_->load();
  // Set on each run, since the quantity format is a setting and not part of the template.
  report.setFormat(QStringLiteral("Miktar"), sioMiktarFormati());
  if (!var && !folder.isEmpty()) report.setFileName(Report::templatePath(folder, raporSablonu));
  // "Rapor Düzenle" opens the designer; the printer choice opens the preview and does not print
  // straight away.
  if (tur == ReportOutput::RaporDuzenle) report.design(this);
  else report.preview(this);
}

void TFormStok_Izlem_Ozet::ekran() {
  // The table lives on the stack and uses this window's dataset and output, so it must be finished
  // with before either changes.
  TFormStok_Islem_Ozet_Tablo tablo(&QueryStok_Islem_Ozet, cikti_.get(), this);
  // Grouping in the grid is a choice apart from the grouping of the data: without "Grupla" an
  // empty list is passed and the rows stay flat.
  tablo.alanlariKur(sioGirdiler(ListBox3), CheckBox5->isChecked() ? sioGirdiler(ListBoxGrup) : QStringList());
  // When mailing, the table is never shown; its grid just supplies the columns and captions for
  // the export.
  if (CheckBox6->isChecked()) {
    mailGonder(tablo.dxDBGrid1, windowTitle());
    return;
  }
  tablo.setWindowTitle(windowTitle());
  dialogs::exec(tablo);
}

void TFormStok_Izlem_Ozet::mailGonder(DataGrid* grid, const QString& title) {
  // A true answer means the settings are lacking, and the mail stops before a file is written.
  if (DataModule1->Mail_Ayar_Kont()) {
    dialogs::warning(sioL("Mail Gönderim Ayarlarınız Yapılmamış Olabilir"), sioL("Mail Gönderim"));
    return;
  }
  const QString dosya = QDir(TDataModule4::mailFolder()).filePath(QStringLiteral("KVX_Rapor.xlsx"));
  // The file name is the same for each mail, so the workbook of an earlier run is removed before
  // the new one is written.
  if (QFile::exists(dosya)) QFile::remove(dosya);
  gridexport::saveXlsx(grid->exportTable(title), dosya);
  // The recipient is the address kept in Ana_Sistem2, not something entered in this window.
  const QString kime =
      DataModule1->ADOZNT.scalar(QStringLiteral("Select Ana_Makine_Mail From Ana_Sistem2")).toString().trimmed();
  const QString makro = Edit16->text();
  // With "Tarih" ticked the text is the date range, a blank and the macro name; otherwise it is
  // the macro name alone.
  const QString metin = CheckBox2->isChecked()
                            ? tarihAralik(true, DateTimePicker1->date(), DateTimePicker2->date(), QStringLiteral("-")) +
                                  QLatin1Char(' ') + makro
                            : makro;
  if (mailYaz) mailYaz(makro, kime, metin, dosya, 1);
}

// ---- Macros

void TFormStok_Izlem_Ozet::BitBtn4Click() {
  // Closed and opened again so that macros saved since the last call appear in the list.
  QueryMacro.close();
  QueryMacro.setSql(QStringLiteral("Select * From Stok_Islem_Macro Order By Macro_Adi"));
  QueryMacro.open();
  WindowRequest req{QStringLiteral("TFormBankaAra")};
  req.showing = Showing::Modal;
  req.owner = this;
  req.caption = sioL("Macro İşlemi");
  req.dataSource = &QueryMacro;
  req.dataField = QStringLiteral("Macro_Adi");
  req.extra[QStringLiteral("columnTitle")] = sioL("Macro İşlemi");
  req.extra[QStringLiteral("columnWidth")] = 244;
  // The picker leaves the list on the chosen row.
  if (windows::exec(req) != QDialog::Accepted || !QueryMacro.active() || QueryMacro.isEmpty()) return;
  // The name is read from the row the picker left current, and Makro_Yukle then fetches the macro
  // through a dataset of its own.
  Makro_Yukle(QueryMacro.value(QStringLiteral("Macro_Adi")).toString());
}

void TFormStok_Izlem_Ozet::setCheckState(QCheckBox* box, const QString& value) {
  // A tristate box takes a text that is neither "True" nor "False" as grey. BitBtn5Click writes
  // "Gray", but an empty or null column gives grey as well.
  if (box->isTristate()) {
    box->setCheckState(value == QLatin1String("True")    ? Qt::Checked
                       : value == QLatin1String("False") ? Qt::Unchecked
                                                         : Qt::PartiallyChecked);
    return;
  }
  // A two-state box is ticked by "True" alone; an empty column unticks it.
  box->setChecked(value == QLatin1String("True"));
}

bool TFormStok_Izlem_Ozet::Makro_Yukle(const QString& name) {
  Dataset m(&DataModule1->ADOZNT);
  m.setSql(QStringLiteral("Select * From Stok_Islem_Macro Where Macro_Adi=:Macro_Adi"));
  m.setParam(QStringLiteral("Macro_Adi"), name);
  m.open();
  // An unknown name changes no control and is reported by the return value.
  if (m.isEmpty()) return false;
  const auto text = [&](const char* column) { return m.value(QString::fromLatin1(column)).toString(); };
  const auto number = [&](const char* column) { return m.value(QString::fromLatin1(column)).toDouble(); };
  // A null or empty column leaves the radio group as it is, where toInt() would have turned it
  // into choice 0.
  const auto index = [&](const char* column, QGroupBox* group) {
    const QVariant v = m.value(QString::fromLatin1(column));
    if (!v.isNull() && !v.toString().isEmpty()) setRadioIndex(group, v.toInt());
  };
  // In this order: a box whose state changes runs its rule over the lists
  // the earlier steps left.
  setCheckState(CheckBoxSatis, text("Satis"));
  index("Cikti_Birimi", RadioGroup1);
  setCheckState(CheckBox5, text("Ekran_Grupla"));
  setCheckState(CheckBox6, text("Mail_Gonder"));
  setCheckState(CheckBox4, text("Stok_Grup_X"));
  // Starts at TurSIade because "Satis" was set above. Each box that changes adds or removes its
  // fields, so this must come before the saved field list is put in place.
  for (int i = TurSIade; i < TurSayisi; ++i) setCheckState(Turler[i], text(kSioTurKutulari[i].column));
  index("Fiyat", RadioGroup3);
  index("Fiyat_Turu", RadioGroup4);
  // The saved list replaces what the kind boxes have just added. A macro without a list keeps the
  // fields those boxes gave.
  if (!text("Alan_Listesi").trimmed().isEmpty()) sioGirdileriKoy(ListBox3, text("Alan_Listesi"));
  index("Kritik_Cesiti", RadioGroup5);
  setCheckState(CheckBox1, text("Grup_Sirala"));
  // Replaces the list even when the saved text is empty. The three grouping boxes below follow it
  // and skip entries already present, so a saved order "Depo", "Stok_Kodu" survives ticking both
  // boxes; set the other way round, the boxes' work would be overwritten.
  sioGirdileriKoy(ListBoxGrup, text("Grup_Sirala_List"));
  setCheckState(CheckBoxStok, text("Grup_Mal_Kodu"));
  setCheckState(CheckBoxCari_Kod, text("Grup_Cari_Kod"));
  setCheckState(CheckBoxDepo, text("Grup_Depo"));
  sioGirdileriKoy(ListBox2, text("Ana_Sirala_List"));
  Edit16->setText(text("Macro_Adi"));
  Edit17->setText(text("Rapor_Yolu"));
  // A null count reads as 0, which means no limit.
  SpinEdit1->setValue(int(number("Kayit_Sayisi")));
  for (auto [combo, column] : {std::pair{ComboBox4, "Kalan_Stok_Cins"}, std::pair{ComboBox5, "Top_Sat_Cins"}}) {
    const int i = combo->findText(text(column), Qt::MatchExactly);
    // An operator that is not in the list leaves the combo on its current choice.
    if (i >= 0) combo->setCurrentIndex(i);
  }
  dxCurrencyEdit1->setValue(number("Kalan_Stok_Say"));
  dxCurrencyEdit2->setValue(number("Top_Sat_Sayisi"));
  return true;
}

void TFormStok_Izlem_Ozet::BitBtn5Click() {
  // The trimmed name is the macro's key, so blanks around it do not make a second macro. Without a
  // name nothing is saved.
  const QString name = Edit16->text().trimmed();
  if (name.isEmpty()) return;
  // Three words for three states; setCheckState reads "Gray" back as grey because it is neither of
  // the other two.
  const QString stokDurumu = CheckBoxStok->checkState() == Qt::Checked            ? QStringLiteral("True")
                             : CheckBoxStok->checkState() == Qt::PartiallyChecked ? QStringLiteral("Gray")
                                                                                  : QStringLiteral("False");
  SqlParams v;
  // Collects column and value pairs; the statement below is built from this one list, so a new
  // column needs just one more put and its counterpart in Makro_Yukle.
  const auto put = [&](const char* column, const QVariant& value) { v.append({QString::fromLatin1(column), value}); };
  put("Macro_Adi", name);
  // Without a typed report name the template name from the last run is saved, which is empty
  // before the first run.
  put("Rapor_Yolu", Edit17->text().trimmed().isEmpty() ? Label20->text() : Edit17->text().trimmed());
  for (int i = 0; i < TurSayisi; ++i) put(kSioTurKutulari[i].column, sioBool(Turler[i]->isChecked()));
  put("Grup_Mal_Kodu", stokDurumu);
  put("Grup_Depo", sioBool(CheckBoxDepo->isChecked()));
  put("Grup_Cari_Kod", sioBool(CheckBoxCari_Kod->isChecked()));
  put("Stok_Grup_X", sioBool(CheckBox4->isChecked()));
  put("Grup_Sirala", sioBool(CheckBox1->isChecked()));
  // One entry per line, the form sioGirdileriKoy splits again, so an entry must not contain a line
  // break.
  put("Grup_Sirala_List", sioGirdiler(ListBoxGrup).join(QLatin1Char('\n')));
  put("Ana_Sirala_List", sioGirdiler(ListBox2).join(QLatin1Char('\n')));
  put("Alan_Listesi", sioGirdiler(ListBox3).join(QLatin1Char('\n')));
  put("Kritik_Cesiti", QString::number(radioIndex(RadioGroup5)));
  put("Fiyat", radioIndex(RadioGroup3));
  put("Fiyat_Turu", radioIndex(RadioGroup4));
  put("Cikti_Birimi", radioIndex(RadioGroup1));
  put("Kayit_Sayisi", SpinEdit1->value());
  put("Kalan_Stok_Cins", ComboBox4->currentText());
  put("Kalan_Stok_Say", dxCurrencyEdit1->value());
  put("Top_Sat_Cins", ComboBox5->currentText());
  put("Top_Sat_Sayisi", dxCurrencyEdit2->value());
  put("Mail_Gonder", sioBool(CheckBox6->isChecked()));
  put("Ekran_Grupla", sioBool(CheckBox5->isChecked()));

  Connection& c = DataModule1->ADOZNT;
  // The count and the write share one transaction, so the choice between update and insert belongs
  // to the same unit of work as the write itself.
  Transaction t(c);
  const bool var = c.scalar(QStringLiteral("Select Count(*) From Stok_Islem_Macro Where Macro_Adi=:Macro_Adi"),
                            {{QStringLiteral("Macro_Adi"), name}})
                       .toInt() > 0;
  QStringList columns, marks, sets;
  for (const auto& [column, value] : v) {
    (void)value;
    columns << column;
    marks << QLatin1Char(':') + column;
    // The column names are literals of this code and go into the text, while the values are bound:
    // "Fiyat" gives "Fiyat=:Fiyat". Macro_Adi is left out of the Set part because it finds the row
    // in the Where part.
    if (column != QLatin1String("Macro_Adi")) sets << column + QStringLiteral("=:") + column;
  }
  if (var)
    c.exec(QStringLiteral("Update Stok_Islem_Macro Set ") + sets.join(QLatin1Char(',')) +
               QStringLiteral(" Where Macro_Adi=:Macro_Adi"),
           v);
  else
    c.exec(QStringLiteral("Insert Into Stok_Islem_Macro (") + columns.join(QLatin1Char(',')) +
               QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
           v);
  // Reached only when the write did not throw.
  t.commit();
}

// ---- Keys and sizes

void TFormStok_Izlem_Ozet::sizeTo(int width, int height) {
  // Inside an MDI area the frame is resized by the difference, so that the content gets the wanted
  // size. With a frame 890 wide around a window 880 wide, asking for 874 makes the frame 890 - 880
  // + 874 = 884.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  if (frame == this) resize(width, height);
  else frame->resize(frame->width() - this->width() + width, frame->height() - this->height() + height);
  // Centres the frame in its host. A frame larger than the host would get a negative position, so
  // it is held at 0 and its top left corner stays in view.
  if (QWidget* host = frame->parentWidget())
    frame->move(std::max(0, (host->width() - frame->width()) / 2), std::max(0, (host->height() - frame->height()) / 2));
}

bool TFormStok_Izlem_Ozet::eventFilter(QObject* watched, QEvent* event) {
  for (MultiPick* m : {FisTuru, Plasiyer})
    if (watched == m->list() && event->type() == QEvent::Show) {
      QLineEdit* e = m->edit();
      // Worked out at each show, since the edit may have moved or been resized. The lower left
      // corner of the edit is mapped to window coordinates because the window is the list's
      // parent.
      m->list()->setGeometry(QRect(e->mapTo(this, QPoint(0, e->height())), QSize(e->width(), 120)));
      m->list()->raise();
    }
  if (escapeCloses(this, event)) return true;
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* k = static_cast<QKeyEvent*>(event);
  // The keypad's Enter carries KeypadModifier; taking it off lets it pass the tests for no
  // modifier like the main Enter key.
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier && k->key() == Qt::Key_F11) {
    // Runs inside guard because this call comes from an event handler and not through the button's
    // guarded connection.
    guard([this] { BitBtn1Click(); });
    return true;
  }
  if (mods == Qt::ControlModifier && (k->key() == Qt::Key_F10 || k->key() == Qt::Key_F9)) {
    if (k->key() == Qt::Key_F10) sizeTo(874, 569);
    else sizeTo(557, 447);
    return true;
  }
  if (mods == Qt::NoModifier && k->key() == Qt::Key_F5) {
    // Each code box with its own button. The pairs follow the constructor's connections, where
    // Edit4 goes with SpeedButton1 and Edit8 comes before Edit7.
    const std::pair<QLineEdit*, QToolButton*> pickers[] = {
        {Edit1, SpeedButton2},   {Edit2, SpeedButton3},   {Edit3, SpeedButton4}, {Edit4, SpeedButton1},
        {Edit14, SpeedButton20}, {Edit15, SpeedButton21}, {Edit8, SpeedButton5}, {Edit7, SpeedButton6},
        {Edit9, SpeedButton7},   {Edit10, SpeedButton8}};
    for (const auto& [box, button] : pickers)
      if (watched == box) {
        // Clicking the button runs the same picker code, the copy to the end of the range
        // included.
        button->click();
        return true;
      }
  }
  // Enter moves on to the next control, as Tab does (not on a button or a list).
  if (mods == Qt::NoModifier && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
      qobject_cast<QWidget*>(watched) && watched != this && !qobject_cast<QAbstractButton*>(watched) &&
      !qobject_cast<QAbstractItemView*>(watched)) {
    // Buttons and lists keep Enter for themselves, and the window is left out so that a key passed
    // up to it does not move the focus.
    focusNextChild();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- The result grid

TFormStok_Islem_Ozet_Tablo::TFormStok_Islem_Ozet_Tablo(Dataset* dataset, ReportOutput* output, QWidget* parent)
    : ReportGrid(dataset, output, parent) {
  setObjectName(QStringLiteral("FormStok_Islem_Ozet_Tablo"));
  setWindowTitle(sioL("Stok İşlem Özeti"));
  BitBtnExcel->setText(QStringLiteral("Excel"));
  BitBtnHtml->setText(QStringLiteral("HTML"));
  // Even rows (0, 2, ...) in the tip colour, odd rows aqua, the selection blue.
  dxDBGrid1->setRowColors(QColor(0, 255, 255), palette().color(QPalette::ToolTipBase));
  // A changed copy of the view's palette is set back, so the other colours stay as they were.
  QPalette pal = dxDBGrid1->view()->palette();
  pal.setColor(QPalette::Highlight, QColor(0, 0, 255));
  dxDBGrid1->view()->setPalette(pal);
}

void TFormStok_Islem_Ozet_Tablo::alanlariKur(const QStringList& alanlar, const QStringList& grupla) {
  // The chosen fields come first, in the order of the user's list, which thus fixes the order of
  // the columns on screen and in the mailed file.
  QVector<GridColumn> columns;
  for (const QString& alan : alanlar)
    columns << dxDBGrid1->makeColumn(alan, Stok_Islem_Alan_Basligi(alan), 90);
  // The other fields of the work table, hidden, for the user to show.
  for (const QString& alan : Stok_Islem_Ozet_Alanlari())
    if (!alanlar.contains(alan)) columns << dxDBGrid1->makeColumn(alan, Stok_Islem_Alan_Basligi(alan), 90, false);
  // The columns are set before the grouping, which refers to one of them by name.
  dxDBGrid1->setColumns(columns);
  // The grid groups by one column: the first grouping entry shown.
  for (const QString& g : grupla)
    if (alanlar.contains(g)) {
      // With the grouping order "Stok_Kodu", "Depo" and only Depo among the shown fields, the grid
      // groups by Depo. If no entry is shown, it stays ungrouped.
      dxDBGrid1->setGroupColumn(g);
      break;
    }
}
