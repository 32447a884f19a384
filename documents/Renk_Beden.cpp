/*
 * Edits the opener's rows through bound controls, one row at a time: a row is appended or changed,
 * checked by rowPasses and then posted. bindRows must be called before the buttons can do
 * anything, since each handler returns at once without rows. A listener on the dataset keeps the
 * buttons and the total in step with it. The total comes from a separate query on the database, so
 * it counts saved rows and not what is still being typed. The barcode and variant buttons are
 * further ways to fill the same row.
 */
#include "documents/Renk_Beden.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Ean13.h"
#include "data/Fields.h"
#include "data/Renk_Beden.h"
#include "data/SharedRoutines.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Both data modules must exist before this dialog is made: the constructor takes its connection
// from one and the colour list from the other.
TFormRenk_Beden::TFormRenk_Beden(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormRenk_Beden"));
  setWindowTitle(L("Renk Beden"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(L("Edit3"));
  for (QLineEdit* e : {Edit2, Edit3}) {
    e->setReadOnly(true);
    // Keeps Tab and the mouse from stopping in boxes that cannot be typed in.
    e->setFocusPolicy(Qt::NoFocus);
  }
  Edit2->setFixedWidth(140);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setColumns({GridColumn{L("Barkod"), L("Barkod"), 130}, GridColumn{L("Renk"), L("Renk"), 120, {}, true},
                       GridColumn{L("Beden"), L("Beden"), 90}, GridColumn{L("Miktar"), L("Miktar"), 60}});

  DBLookupComboBox1 = new DBLookupCombo(this);
  DBLookupComboBox1->setObjectName(L("DBLookupComboBox1"));
  DBLookupComboBox1->setList(&DataModule2->TableRenk, L("Renk"), L("Renk"));
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit2 = new DBNumberEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit2->setFixedWidth(80);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setMaxLength(12);
  Edit1->setFixedWidth(120);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("Barkod"), L("Aktif Ürüne Barkod Vermek İçin Tıklayınız"));
  SpeedButton2 = speedButton(this, "SpeedButton2", L("…"), QString());

  Label5 = namedLabel(this, "Label5", L("Toplam"));
  DBText1 = namedLabel(this, "DBText1", QString());
  DBText1->setMinimumWidth(60);

  BitBtn1 = namedButton(this, "BitBtn1", L("Ekle"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Kaydet"));
  BitBtn3 = namedButton(this, "BitBtn3", L("İptal"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Sil"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Kapat"));
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });

  auto* item = new QHBoxLayout;
  item->addWidget(namedLabel(this, "Label1", L("Ürün")));
  item->addWidget(Edit2);
  item->addWidget(Edit3, 1);

  auto* gridRow = new QHBoxLayout;
  gridRow->addWidget(DBGrid1, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(SpeedButton2);
  side->addStretch();
  gridRow->addLayout(side);

  auto* fields = new QGridLayout;
  fields->addWidget(namedLabel(this, "Label2", L("Renk")), 0, 0);
  fields->addWidget(DBLookupComboBox1, 0, 1);
  fields->addWidget(namedLabel(this, "Label3", L("Beden")), 0, 2);
  fields->addWidget(DBEdit1, 0, 3);
  fields->addWidget(namedLabel(this, "Label4", L("Miktar")), 0, 4);
  fields->addWidget(DBEdit2, 0, 5);
  fields->addWidget(namedLabel(this, "Label6", L("Barkod")), 1, 0);
  auto* barcode = new QHBoxLayout;
  barcode->addWidget(Edit1);
  barcode->addWidget(SpeedButton1);
  barcode->addStretch();
  fields->addLayout(barcode, 1, 1, 1, 3);
  fields->addWidget(Label5, 1, 4);
  fields->addWidget(DBText1, 1, 5);
  fields->setColumnStretch(1, 1);
  fields->setColumnStretch(3, 1);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn5);

  auto* main = new QVBoxLayout(this);
  main->addLayout(item);
  main->addLayout(gridRow, 1);
  main->addLayout(fields);
  main->addLayout(buttons);
  resize(560, 400);

  ADOQueryR_B_Toplam = std::make_unique<Dataset>(
      &DataModule1->ADOZNT, L("Select Sum(Miktar) As Toplam From Renk_Beden Where Islem_no=:Islem_No"));
  // On creation the colour list is read again.
  DataModule2->TableRenk.close();
  DataModule2->TableRenk.open();
  // No rows are bound yet, so this switches all four editing buttons off.
  Buton_Durum();
}

// The rows outlive the dialog and the listener captures this; left registered, it would be called
// on a destroyed window.
TFormRenk_Beden::~TFormRenk_Beden() {
  if (rows_ && listener_) rows_->removeListener(listener_);
}

// May be called again with other rows, or with null: the old listener is removed first, and
// listener_ 0 stands for none.
void TFormRenk_Beden::bindRows(Dataset* rows, const QString& malKodu, const QString& malAdi) {
  if (rows_ && listener_) rows_->removeListener(listener_);
  rows_ = rows;
  Edit2->setText(malKodu);
  Edit3->setText(malAdi);
  DBGrid1->setDataset(rows);
  DBLookupComboBox1->bind(rows, L("Renk"));
  DBEdit1->bind(rows, L("Beden"));
  DBEdit2->bind(rows, L("Miktar"));
  // The total follows every saved row, whichever command saved it (Kaydet,
  // the barcode button, the picker's row).
  listener_ = rows ? rows->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) Buton_Durum();
    if (e == DataEvent::Posted) Toplam_Yenile();
  })
                   : 0;
  // Called directly as well, because the rows may already be open and the listener hears only what
  // happens later.
  Toplam_Yenile();
  Buton_Durum();
}

void TFormRenk_Beden::Toplam_Yenile() {
  Dataset& q = *ADOQueryR_B_Toplam;
  q.close();
  // The line number is read from the current row. With no row there is none, and -1 is asked for
  // instead; when no row matches, Sum gives null and the label stays blank instead of showing 0.
  const QVariant line = rows_ && rows_->active() && !rows_->isEmpty() ? rows_->value(L("Islem_no")) : QVariant();
  q.setParam(L("Islem_No"), line.isNull() ? QVariant(-1) : line);
  q.open();
  const QVariant toplam = q.value(L("Toplam"));
  DBText1->setText(toplam.isNull() ? QString() : QString::number(toplam.toLongLong()));
}

// With no rows bound or a closed dataset all four are off. "Sil" is also enabled for an open but
// empty dataset; BitBtn4Click itself turns that case away.
void TFormRenk_Beden::Buton_Durum() {
  const bool editing = rows_ && rows_->editing();
  const bool open = rows_ && rows_->active();
  BitBtn1->setEnabled(open && !editing);
  BitBtn4->setEnabled(open && !editing);
  BitBtn2->setEnabled(editing);
  BitBtn3->setEnabled(editing);
}

QWidget* TFormRenk_Beden::controlOf(const QString& field) const {
  if (field == L("Renk")) return DBLookupComboBox1;
  if (field == L("Beden")) return DBEdit1;
  // Any field other than Renk and Beden ends at the quantity box, so a new check on another field
  // needs its own branch here.
  return DBEdit2;
}

// Reads rows_ without testing it, so callers test it first. A failed check leaves the row unsaved
// and as typed, ready to be corrected.
bool TFormRenk_Beden::rowPasses() {
  const auto fault = Renk_Beden_Kontrol(*rows_);
  if (!fault) return true;
  dialogs::error(fault->message, fault->caption);
  controlOf(fault->field)->setFocus();
  return false;
}

void TFormRenk_Beden::BitBtn1Click() {
  if (!rows_) return;
  rows_->append();
  DBLookupComboBox1->setFocus();
}

void TFormRenk_Beden::BitBtn2Click() {
  if (!rows_ || !rows_->editing()) return;
  // Comes before the check, so that text still in the focused box is part of what is checked and
  // posted.
  DataControl::commitFocused();
  if (!rowPasses()) return;
  rows_->post();
  Toplam_Yenile();
}

void TFormRenk_Beden::BitBtn3Click() {
  if (rows_ && rows_->editing()) rows_->cancel();
}

void TFormRenk_Beden::BitBtn4Click() {
  if (!rows_ || !rows_->active() || rows_->isEmpty()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Silme")) != dialogs::Answer::Yes)
    return;
  rows_->deleteRecord();
  // The listener renews the total on Posted only, so a deletion has to do it here.
  Toplam_Yenile();
}

// Gives the current row a barcode and saves it in the same step. The row must pass the same check
// as for "Kaydet", as it is posted here too.
void TFormRenk_Beden::SpeedButton1Click() {
  if (!rows_ || !rows_->active()) return;
  DataControl::commitFocused();
  if (!rowPasses()) return;
  const QString oniki = Edit1->text();
  // Twelve digits make an EAN-13 barcode; anything else is not its first
  // twelve digits.
  const QString barkod = ean13Barcode(oniki);
  if (oniki.length() != 12 || barkod.isEmpty()) {
    dialogs::error(L("Barkod Uzunluğunun İlk 12 Hanesini Verme...!"), L("Barkod Uzunluğu"));
    return;
  }
  // Empties the box on every way out from here on, including a refused registration or an
  // exception. The length check above returns earlier, so digits of the wrong length stay for
  // correction.
  struct ClearAfter {
    QLineEdit* edit;
    ~ClearAfter() { edit->clear(); }
  } clear{Edit1};
  // The registration and the row's save are one operation.
  Transaction t(*rows_->connection());
  // A refusal leaves before the row is touched, and the transaction is not committed.
  if (!Barkod_Ekle(barkod, textOf(*rows_, L("Urun_Kodu")))) return;
  // A row just added or being changed is already in editing and keeps its values; a saved one is
  // put into editing so that the barcode can be set.
  if (!rows_->editing()) rows_->edit();
  rows_->field(L("Barkod")).setValue(barkod);
  rows_->post();
  t.commit();
  Toplam_Yenile();
}

void TFormRenk_Beden::SpeedButton2Click() {
  if (!rows_ || !rows_->active()) return;
  WindowRequest r{L("TFormRenk_Beden_Kalan")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.extra.insert(L("Mal_Kodu"), Edit2->text());
  QVariant choice;
  if (windows::exec(r, &choice) != QDialog::Accepted) return;
  const QVariantMap row = choice.toMap();
  // While a row is being edited, the chosen variant replaces its colour and size; otherwise a new
  // row is begun for it.
  if (!rows_->editing()) rows_->append();
  rows_->field(L("Renk")).setValue(row.value(L("Renk")));
  rows_->field(L("Beden")).setValue(row.value(L("Beden")));
  // The quantity is still to be typed. Nothing is posted here, so the row waits for "Kaydet" or
  // the barcode button.
  DBEdit2->setFocus();
}
