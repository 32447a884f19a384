/*
 * Builds a dialog that gathers account codes into a tickable list and turns the ticked entries
 * into the lines of one voucher. The controls are the only state: BitBtn3Click fills the list from
 * Musteri, and Satirlar reads the list and the value fields when a run starts. BitBtn1Click then
 * hands those lines to a voucher window, which it creates, calls by method name and deletes again.
 * The list therefore has to be filled before a run, and no ledger row is written from here.
 */
#include "accounts/Borc_Alacak_Dagitim.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "accounts/ComboRows.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// Used both to look for an open voucher window and to create the hidden one, so the two steps must
// keep the same name.
const char* const kFisPenceresi = "TFormTahsilatMak";

}  // namespace

// Every control gets the dialog or one of its children as parent, so Qt frees them with it and the
// destructor has nothing to delete.
TFormBorc_Alacak_Dagitim::TFormBorc_Alacak_Dagitim(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormBorc_Alacak_Dagitim"));
  setWindowTitle(L("Borç Alacak Dağıtımı"));
  resize(560, 640);

  auto* layout = new QVBoxLayout(this);
  auto* range = new QGridLayout;
  Edit1 = readOnlyEdit(this, "Edit1");
  Edit3 = readOnlyEdit(this, "Edit3");
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Cari Kart Arama"));
  Edit2 = readOnlyEdit(this, "Edit2");
  Edit4 = readOnlyEdit(this, "Edit4");
  SpeedButton2 = speedButton(this, "SpeedButton2", L("..."), L("Cari Kart Arama"));
  range->addWidget(namedLabel(this, "Label1", L("Cari Kod1")), 0, 0);
  range->addWidget(Edit1, 0, 1);
  range->addWidget(SpeedButton1, 0, 2);
  range->addWidget(Edit3, 0, 3);
  range->addWidget(namedLabel(this, "Label2", L("Cari Kod2")), 1, 0);
  range->addWidget(Edit2, 1, 1);
  range->addWidget(SpeedButton2, 1, 2);
  range->addWidget(Edit4, 1, 3);
  range->setColumnStretch(3, 1);
  layout->addLayout(range);
  BitBtn3 = namedButton(this, "BitBtn3", L("Belirlediğim Carileri Listeye Al"));
  layout->addWidget(BitBtn3);

  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName(L("CheckListBox1"));
  // Sorting is by text, so "10" stands before "9". Satirlar walks the list by index and gives the
  // voucher lines in this same order.
  CheckListBox1->setSortingEnabled(true);
  CheckListBox1->setMinimumHeight(200);
  layout->addWidget(CheckListBox1, 1);
  Edit6 = readOnlyEdit(this, "Edit6");
  layout->addWidget(Edit6);

  auto* values = new QGridLayout;
  dxCurrencyEdit1 = new QDoubleSpinBox(this);
  dxCurrencyEdit1->setObjectName(L("dxCurrencyEdit1"));
  // A QDoubleSpinBox stops at 99.99 by default, so without this range an amount such as 1250.50
  // could not be entered. Negative amounts are accepted too.
  dxCurrencyEdit1->setRange(-1e12, 1e12);
  dxCurrencyEdit1->setDecimals(2);
  dxCurrencyEdit1->setButtonSymbols(QAbstractSpinBox::NoButtons);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  Edit5 = new QLineEdit(L("Toplu Cari İşlemler"), this);
  Edit5->setObjectName(L("Edit5"));
  values->addWidget(namedLabel(this, "Label3", L("Miktar")), 0, 0);
  values->addWidget(dxCurrencyEdit1, 0, 1);
  values->addWidget(namedLabel(this, "Label4", L("Döviz")), 0, 2);
  values->addWidget(ComboBox1, 0, 3);
  values->addWidget(namedLabel(this, "Label5", L("Vade Tarihi")), 1, 0);
  values->addWidget(dxDateEdit1, 1, 1);
  values->addWidget(namedLabel(this, "Label6", L("Açıklama")), 2, 0);
  values->addWidget(Edit5, 2, 1, 1, 3);
  layout->addLayout(values);

  RadioGroup1 = choiceBox(this, "RadioGroup1", L("Cari İşlem Tipi"));
  RadioBorclandir = choice(RadioGroup1, "RadioBorclandir", L("Cari Borçlandır"));
  RadioAlacaklandir = choice(RadioGroup1, "RadioAlacaklandir", L("Cari Alacaklandır"));
  layout->addWidget(RadioGroup1);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(L("ProgressBar1"));
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("İşlemi Başlat"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Kapat"));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // itemClicked comes from the mouse, so Edit6 shows the entry last clicked and does not follow
  // the arrow keys.
  connect(CheckListBox1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { guard([&] { CheckListBox1Click(item); }); });

  // The currencies, read anew for every window; the company's own chosen.
  guard([this] { listCurrenciesIn(ComboBox1); });
}

TFormBorc_Alacak_Dagitim::~TFormBorc_Alacak_Dagitim() = default;

// Serves both ends of the range. Code and name are written or cleared as a pair, so a name never
// stays beside another account's code.
void TFormBorc_Alacak_Dagitim::aralikSonu(QLineEdit* kod, QLineEdit* ad) {
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Cari Kart Arama");
  QVariant chosen;
  // Accepting the search is not enough: a result that is not a map has no row to read and is
  // treated like a cancel.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) {
    kod->clear();
    ad->clear();
    return;
  }
  const QVariantMap row = chosen.toMap();
  kod->setText(row.value(L("Cari_Kod")).toString());
  ad->setText(row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString());
}

void TFormBorc_Alacak_Dagitim::SpeedButton1Click() { aralikSonu(Edit1, Edit3); }
void TFormBorc_Alacak_Dagitim::SpeedButton2Click() { aralikSonu(Edit2, Edit4); }

void TFormBorc_Alacak_Dagitim::BitBtn3Click() {
  Connection& c = DataModule1->ADOZNT;
  // The window's own look at the cards: the shared customer dataset other
  // windows show is left where it is.
  QSqlQuery& q = c.run(L("Select Cari_Kod From Musteri Where Cari_Kod>=:Mus1 and Cari_Kod<=:Mus2 Order By Cari_Kod"),
                       {{L("Mus1"), Edit1->text()}, {L("Mus2"), Edit2->text()}});
  // The codes are copied out first because q must not be read once it has been released to the
  // connection.
  QStringList kodlar;
  while (q.next()) kodlar << q.value(0).toString();
  c.release(q);
  for (const QString& kod : kodlar) {
    // A code already listed is skipped with its tick untouched. If A1 is listed but unticked and
    // the range gives A1 and A2, only A2 is added and A1 stays unticked.
    if (kod.isEmpty() || !CheckListBox1->findItems(kod, Qt::MatchExactly).isEmpty()) continue;
    auto* item = new QListWidgetItem(kod);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a tick box only for an item that has a check state, and Satirlar would pass over an
    // item without one.
    item->setCheckState(Qt::Checked);
    CheckListBox1->addItem(item);
  }
}

void TFormBorc_Alacak_Dagitim::CheckListBox1Click(QListWidgetItem* item) {
  if (!item) return;
  // Shows Ad alone, whereas the range fields join Ad and Soyad.
  Edit6->setText(
      DataModule1->ADOZNT.scalar(L("Select Ad From Musteri Where Cari_Kod=:Mus1"), {{L("Mus1"), item->text()}})
          .toString());
}

// The text is used as the request's kind and caption as well as in the messages, so changing it
// changes what the voucher window is asked for. Anything but a ticked RadioAlacaklandir counts as
// a debit.
QString TFormBorc_Alacak_Dagitim::islemTipi() const {
  return RadioAlacaklandir->isChecked() ? L("Cari Alacaklandır") : L("Cari Borçlandır");
}

// The amount is repeated, not divided: three ticked accounts with 100.00 give three lines of
// 100.00, 300.00 in all. With nothing ticked the result is an empty list.
QVariantList TFormBorc_Alacak_Dagitim::Satirlar() const {
  QVariantList lines;
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    const QListWidgetItem* item = CheckListBox1->item(i);
    if (item->checkState() != Qt::Checked) continue;
    lines << QVariantMap{{L("Car_Kod"), item->text()},
                         {L("Miktar"), dxCurrencyEdit1->value()},
                         {L("Doviz"), ComboBox1->currentText()},
                         {L("Vade_Tarihi"), dxDateEdit1->date()},
                         {L("Aciklama"), Edit5->text()}};
  }
  return lines;
}

void TFormBorc_Alacak_Dagitim::BitBtn1Click() {
  // Read once, so the question, the messages and the voucher all carry the same kind.
  const QString tip = islemTipi();
  if (dialogs::question(tip + L(" İşlemi Başlatmak İstediğinize Eminmisiniz...?"), L("Cari İşlem")) !=
      dialogs::Answer::Yes)
    return;
  const QString pencere = L(kFisPenceresi);
  // A voucher the user is entering is not taken over for the run.
  if (windows::findOpen(pencere)) {
    dialogs::warning(
        L("Açık olan cari fiş penceresini kapatıp işlemi yeniden başlatınız; ") + tip + L(" fişi yazılmadı."),
        L("Cari İşlem"));
    return;
  }
  const QVariantList lines = Satirlar();
  WindowRequest r{pencere};
  r.kind = tip;
  r.caption = tip;
  r.mode = L("Toplu");
  r.owner = this;
  r.extra.insert(L("Satirlar"), lines);
  // A window missing from the program or refusing the kind says so itself.
  QWidget* fis = windows::create(r);
  if (!fis) return;
  bool written = false;
  // The method is found by name at run time, so its name and argument types must match exactly or
  // invokeMethod returns false. The direct connection makes the call finish here, which a return
  // value requires.
  const bool invoked = QMetaObject::invokeMethod(fis, "topluFisYaz", Qt::DirectConnection, Q_RETURN_ARG(bool, written),
                                                 Q_ARG(QVariantList, lines));
  // The window belongs to this method once created. Deleting it before the results are checked
  // covers every return below.
  delete fis;
  // invoked tells whether the method could be called at all, written whether it posted the
  // voucher. Only the first failure needs a message from here.
  if (!invoked) {
    dialogs::warning(L("Cari fiş penceresi toplu fiş yazamıyor: ") + tip + L(" fişi yazılmadı."), L("Cari İşlem"));
    return;
  }
  // A refused voucher was told by the window, with nothing written.
  if (!written) return;
  // The whole run is one call with no steps to count, so the bar goes straight to full, and only
  // after a written voucher.
  ProgressBar1->setValue(100);
}
