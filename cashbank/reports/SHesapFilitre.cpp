/*
 * Turns the choices in the dialog into SQL conditions with bound values and hands them to the bank
 * account movement list. Kosullar builds the text and the values side by side, and
 * SpeedButton1Click passes both to the list's Sorgu_Yenile, or calls it without arguments to drop
 * the filter. SpeedButton2Click fills the account code from the search window. A choice changed
 * while the filter is on reaches the list only when the button is released and pressed down again.
 */
#include "cashbank/reports/SHesapFilitre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbank/reports/Hesabim.h"
#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormSHesapFilitre* FormSHesapFilitre = nullptr;

namespace {

// Midnight of a day, and of the day after: a date range takes whole days.
QDateTime gunBasi(const QDate& gun) { return QDateTime(gun, QTime(0, 0)); }
// Used as an exclusive upper bound: 31 January gives 1 February 00:00, so a row of 31 January
// 17:45 is still inside.
QDateTime ertesiGun(const QDate& gun) { return QDateTime(gun.addDays(1), QTime(0, 0)); }

}  // namespace

// The cast gives null for a missing parent or one of another type; the open FormHesabim then takes
// its place further down. If that is null too, SpeedButton1Click does nothing.
TFormSHesapFilitre::TFormSHesapFilitre(QWidget* parent) : QDialog(parent), liste_(qobject_cast<TFormHesabim*>(parent)) {
  setObjectName(L("FormSHesapFilitre"));
  setWindowTitle(L("Hesap No Filitresi"));
  FormSHesapFilitre = this;
  if (!liste_) liste_ = FormHesabim;

  CheckBox1 = new QCheckBox(L("Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  // The entry's text is itself the value compared with Islem_Turu, so each entry must read exactly
  // as the movements store it. Metin_Hepsi is the exception: Kosullar takes it as no condition.
  ComboBox1->addItems({Metin_Hepsi,
                       Islem_Banka_Acilis_Fisi,
                       Islem_Banka_Faiz_Gelirleri,
                       Islem_Bankadan_Doviz_Alim_Satim,
                       Islem_Bankadan_Para_Odeme,
                       Islem_Cekin_Odenmesi,
                       Islem_Faturali_Perakende_Satis,
                       Islem_Faturali_Perakende_Satis_Iade,
                       Islem_Faturali_Toptan_Satis,
                       Islem_Faturali_Toptan_Satis_Iade,
                       Islem_Faturali_Alis,
                       Islem_Faturali_Alis_Iade,
                       Islem_Express_Kasa,
                       Islem_Express_Iade,
                       Islem_Gelen_Havale,
                       Islem_Giden_Havale,
                       Islem_Genel_Giderler,
                       Islem_Para_Cek,
                       Islem_Para_Yatir,
                       Islem_Virman});
  ComboBox1->setCurrentIndex(0);
  Edit1 = upperCaseEdit(this, "Edit1");
  SpeedButton2 = speedButton(this, "SpeedButton2", L("..."), L("Cari Kod Seç"));
  Edit2 = readOnlyEdit(this, "Edit2");
  QPalette gri = Edit2->palette();
  gri.setColor(QPalette::Base, palette().color(QPalette::Window));
  Edit2->setPalette(gri);
  Edit2->setFocusPolicy(Qt::NoFocus);
  CheckBox2 = new QCheckBox(L("Vadesi Gelenler"), this);
  CheckBox2->setObjectName(L("CheckBox2"));
  // Ticked from the start, so the first press already limits the list by due date, even if nothing
  // else was set.
  CheckBox2->setChecked(true);
  DateTimePicker3 = dateEdit(this, "DateTimePicker3");
  SpeedButton1 = namedButton(this, "SpeedButton1", L("Filitre Et"));
  // Qt switches a checkable button before it emits clicked, so SpeedButton1Click already reads the
  // new state.
  SpeedButton1->setCheckable(true);
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat"));

  auto* grid = new QGridLayout;
  grid->addWidget(CheckBox1, 0, 0);
  auto* tarihler = new QHBoxLayout;
  tarihler->addWidget(DateTimePicker1);
  tarihler->addWidget(namedLabel(this, "Label1", L("ile")));
  tarihler->addWidget(DateTimePicker2);
  tarihler->addStretch(1);
  grid->addLayout(tarihler, 0, 1);
  grid->addWidget(namedLabel(this, "Label2", L("İşlem Türü")), 1, 0);
  grid->addWidget(ComboBox1, 1, 1);
  grid->addWidget(namedLabel(this, "Label3", L("Cari Kod")), 2, 0);
  auto* cari = new QHBoxLayout;
  cari->addWidget(Edit1, 2);
  cari->addWidget(SpeedButton2);
  cari->addWidget(Edit2, 3);
  grid->addLayout(cari, 2, 1);
  grid->addWidget(CheckBox2, 3, 0);
  auto* vade = new QHBoxLayout;
  vade->addWidget(DateTimePicker3);
  vade->addStretch(1);
  grid->addLayout(vade, 3, 1);
  grid->setColumnStretch(1, 1);
  auto* tuslar = new QHBoxLayout;
  tuslar->addStretch(1);
  tuslar->addWidget(SpeedButton1);
  tuslar->addWidget(BitBtn1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addStretch(1);
  outer->addLayout(tuslar);

  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(470, 210);
}

TFormSHesapFilitre::~TFormSHesapFilitre() {
  if (FormSHesapFilitre == this) FormSHesapFilitre = nullptr;
}

// Each condition starts with " and ", so the list's statement must already have a Where part to
// append to. Values are only appended, never cleared, so the caller passes an empty list, and each
// name must match its placeholder in the text.
QString TFormSHesapFilitre::Kosullar(SqlParams* degerler) const {
  QString out;
  // A first date after the second is not swapped: 10 May to 8 May asks for Tarih from 10 May and
  // before 9 May, which no row meets.
  if (CheckBox1->isChecked()) {
    out += L(" and Tarih>=:Tarih1 and Tarih<:Tarih2");
    degerler->append({L("Tarih1"), gunBasi(DateTimePicker1->date())});
    degerler->append({L("Tarih2"), ertesiGun(DateTimePicker2->date())});
  }
  if (ComboBox1->currentText() != Metin_Hepsi) {
    out += L(" and Islem_Turu=:Islem_Turu");
    degerler->append({L("Islem_Turu"), ComboBox1->currentText()});
  }
  // A code of blanks alone counts as none. Only the code filters; the name in Edit2 is for
  // display.
  const QString kod = Edit1->text().trimmed();
  if (!kod.isEmpty()) {
    out += L(" and Car_Kod=:Car_Kod");
    degerler->append({L("Car_Kod"), kod});
  }
  if (CheckBox2->isChecked()) {
    // The brackets keep the "or" from loosening the conditions joined before it. Rows without a
    // due date stay in the list, and a due date of the 15th is compared with the 16th at 00:00, so
    // the 15th itself is included.
    out += L(" and (Vade_Tar<:Vade_Tar or Vade_Tar is Null)");
    degerler->append({L("Vade_Tar"), ertesiGun(DateTimePicker3->date())});
  }
  return out;
}

void TFormSHesapFilitre::SpeedButton1Click() {
  if (!liste_) return;
  // The button has just been released: the list is rebuilt without conditions, whatever the dialog
  // still shows.
  if (!SpeedButton1->isChecked()) {
    liste_->Sorgu_Yenile();
    return;
  }
  // A fresh list for each press, since Kosullar adds to what it is given and old values would
  // otherwise pile up.
  SqlParams degerler;
  const QString kosullar = Kosullar(&degerler);
  liste_->Sorgu_Yenile(kosullar, degerler);
}

void TFormSHesapFilitre::SpeedButton2Click() {
  const QVariantMap row = windows::pickRow(L("TFormCari_Ara"), this);
  // A search that returns no row clears the code and the name, which removes the account condition
  // from the next press. The list itself is not refreshed here.
  if (row.isEmpty()) {
    Edit1->clear();
    Edit2->clear();
    return;
  }
  Edit1->setText(row.value(L("Cari_Kod")).toString());
  Edit2->setText(row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString());
}
