/*
 * Turns the user's choices into one grouped SQL statement over the ledger and runs it in the query
 * of a result window. Each press of "Tamam" makes a new TFormCariHesapOzetiRaporu; Hazirla writes
 * the statement, binds its values, opens it and attaches the rows to the grid. Only after that
 * does BitBtn2Click decide between previewing the template and showing the window. The pickers do
 * no more than write the edit fields, which Hazirla reads when the button is pressed.
 */
#include "accounts/Cari_Hesap_Ozeti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounts/Cari_Hesap_Ozeti_Rapor.h"
#include "accounts/ComboRows.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

// Set at the end of the constructor and cleared by the destructor, so it is null while no such
// window exists.
TFormCariHesapOzeti* FormCariHesapOzeti = nullptr;

namespace {

// The codes can be typed; the names only come from the picker.
QLineEdit* edit(QWidget* parent, const char* name, int width, bool readOnly) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(L(name));
  e->setReadOnly(readOnly);
  e->setMinimumWidth(width);
  return e;
}

QToolButton* pickButton(QWidget* parent, const char* name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(L(name));
  b->setText(L("..."));
  return b;
}

// Radio buttons with the same parent exclude one another. The parent must therefore be the group
// box and not the window, or a choice under "Rapor Tipi" would clear the one under "Seçim".
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption) {
  auto* r = new QRadioButton(caption, parent);
  r->setObjectName(L(name));
  return r;
}

}  // namespace

TFormCariHesapOzeti::TFormCariHesapOzeti(QWidget* parent) : QWidget(parent) {
  setObjectName(L("FormCariHesapOzeti"));
  setWindowTitle(L("Cari Hesap Özeti"));
  // Closing deletes the object, so it has to be created with new, and a pointer to it must not be
  // used after the close.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  Edit1 = edit(this, "Edit1", 100, false);
  Edit2 = edit(this, "Edit2", 140, true);
  Edit3 = edit(this, "Edit3", 120, true);
  BitBtn1 = pickButton(this, "BitBtn1");
  Edit4 = edit(this, "Edit4", 100, false);
  Edit5 = edit(this, "Edit5", 140, true);
  Edit6 = edit(this, "Edit6", 120, true);
  BitBtn4 = pickButton(this, "BitBtn4");
  grid->addWidget(namedLabel(this, "Label1", L("Cari Kod1")), 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(BitBtn1, 0, 2);
  grid->addWidget(namedLabel(this, "Label2", L("Ad1")), 0, 3);
  grid->addWidget(Edit2, 0, 4);
  grid->addWidget(Edit3, 0, 5);
  grid->addWidget(namedLabel(this, "Label3", L("Cari Kod2")), 1, 0);
  grid->addWidget(Edit4, 1, 1);
  grid->addWidget(BitBtn4, 1, 2);
  grid->addWidget(namedLabel(this, "Label4", L("Ad2")), 1, 3);
  grid->addWidget(Edit5, 1, 4);
  grid->addWidget(Edit6, 1, 5);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(L("ComboBox2"));
  // The item text is data as well as caption: Hazirla binds the current text as :Tur. The first
  // item becomes current when the empty box is filled, and the disabled box keeps it there.
  ComboBox2->addItems({L("Cari"), L("Çek"), L("Senet")});
  ComboBox2->setEnabled(false);  // the summary is of current-account rows only
  grid->addWidget(namedLabel(this, "Label5", L("Kur")), 2, 0);
  grid->addWidget(ComboBox1, 2, 1);
  grid->addWidget(namedLabel(this, "Label6", L("Tür")), 2, 3);
  grid->addWidget(ComboBox2, 2, 4);

  CheckBox1 = new QCheckBox(L("Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  grid->addWidget(CheckBox1, 3, 0);
  grid->addWidget(DateTimePicker1, 3, 1);
  grid->addWidget(DateTimePicker2, 3, 4);
  grid->setColumnStretch(4, 1);
  layout->addLayout(grid);

  auto* groups = new QHBoxLayout;
  auto* secim = new QGroupBox(L("Seçim"), this);
  secim->setObjectName(L("RadioGroup1"));
  auto* secimLayout = new QVBoxLayout(secim);
  RadioBorclular = radio(secim, "RadioBorclular", L("Borçlular"));
  RadioAlacaklilar = radio(secim, "RadioAlacaklilar", L("Alacaklılar"));
  RadioHepsi = radio(secim, "RadioHepsi", L("Borçlular - Alacaklılar"));
  // With this default Hazirla adds neither the debit nor the credit condition.
  RadioHepsi->setChecked(true);
  for (QRadioButton* r : {RadioBorclular, RadioAlacaklilar, RadioHepsi}) secimLayout->addWidget(r);
  auto* tip = new QGroupBox(L("Rapor Tipi"), this);
  tip->setObjectName(L("RadioGroup2"));
  auto* tipLayout = new QVBoxLayout(tip);
  RadioEkran = radio(tip, "RadioEkran", L("Ekran"));
  RadioYazici = radio(tip, "RadioYazici", L("Yazıcı"));
  RadioEkran->setChecked(true);
  tipLayout->addWidget(RadioEkran);
  tipLayout->addWidget(RadioYazici);
  tipLayout->addStretch(1);
  groups->addWidget(secim, 1);
  groups->addWidget(tip, 1);
  layout->addLayout(groups);

  auto* buttons = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", L("Tamam"));
  BitBtn3 = namedButton(this, "BitBtn3", L("&Kapat"));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);

  connectGuarded(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn4, &QToolButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);

  // "Hepsi" first and chosen, then the currencies as the table holds them.
  ComboBox1->addItem(L("Hepsi"));
  guard([this] { listCurrenciesIn(ComboBox1); });
  // Hazirla compares the current text with "Hepsi" to leave the currency condition out, so this
  // caption and that comparison have to stay the same.
  ComboBox1->setCurrentIndex(0);
  FormCariHesapOzeti = this;
}

TFormCariHesapOzeti::~TFormCariHesapOzeti() {
  // The test keeps the pointer of a newer window: if another one has registered itself meanwhile,
  // the end of this one must not clear it.
  if (FormCariHesapOzeti == this) FormCariHesapOzeti = nullptr;
}

namespace {

// The account-code search, modal over the window; the chosen row, or an
// empty map when the user cancels.
QVariantMap pickAccount(QWidget* owner) {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.askedBy = L("Cari Ara");
  QVariant chosen;
  // A result that is not a map counts as a cancel, so callers need to test only for an empty map.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return {};
  return chosen.toMap();
}

// An empty map yields empty strings for all three keys, so filling from a cancelled search is what
// clears the fields.
void fill(const QVariantMap& row, QLineEdit* kod, QLineEdit* ad, QLineEdit* soyad) {
  kod->setText(row.value(L("Cari_Kod")).toString());
  ad->setText(row.value(L("Ad")).toString());
  soyad->setText(row.value(L("Soyad")).toString());
}

}  // namespace

// Picking account 120 sets both ends to 120, a range of one account, which BitBtn4 can then widen.
// After a cancel the last code stays as it was and the range is merely open at its start.
void TFormCariHesapOzeti::BitBtn1Click() {
  const QVariantMap row = pickAccount(this);
  fill(row, Edit1, Edit2, Edit3);
  if (!row.isEmpty()) fill(row, Edit4, Edit5, Edit6);
}

// A cancel empties the last code, which leaves the range open at its end.
void TFormCariHesapOzeti::BitBtn4Click() { fill(pickAccount(this), Edit4, Edit5, Edit6); }

// The statement grows in a fixed order: the conditions must all be in place before Group By is
// appended. Each value enters params beside the text that holds its marker, so an unused choice
// leaves neither a marker nor a value behind.
void TFormCariHesapOzeti::Hazirla(TFormCariHesapOzetiRaporu& rapor) {
  const QString month = L("Cast(date_part('month', GCari.Tarih) As Integer)");
  const QString year = L("Cast(date_part('year', GCari.Tarih) As Integer)");
  // The inner join drops ledger rows whose account code is not in Cari_Kod. Account, currency,
  // month and year together make one result row, so amounts in different currencies are never
  // added up.
  QStringList sql{L("Select GCari.Car_Kod As Cari_Kod,Cari_Kod.Ad As Cari_Ad,Cari_Kod.Soyad As Cari_Soyad,"),
                  month + L(" As Tarih_Ay,") + year + L(" As Yil,"),
                  L("Sum(Borc) As Tutar_Borc,Sum(Alacak) As Tutar_Alacak,Sum(Borc)-Sum(Alacak) As Tutar_Kalan,"),
                  L("GCari.Doviz As Doviz"), L("From GCari Inner Join Cari_Kod On Cari_Kod.Cari_Kod=GCari.Car_Kod"),
                  L("Where GCari.Tur=:Tur"),
                  // A row without a kind is no sub-ledger row, so it counts.
                  L("and (GCari.Kayit_Tur is Null or GCari.Kayit_Tur<>:Kayit_Tur)")};
  QVariantMap params{{L("Tur"), ComboBox2->currentText()}, {L("Kayit_Tur"), L("M")}};
  // Without the check every day counts, including rows that have no date; these form a group with
  // an empty month and year. With it such rows drop out, since a comparison with null is not true.
  if (CheckBox1->isChecked()) {
    // Whole days: the last day counts up to its end.
    sql << L("and GCari.Tarih>=:Tarih1 and GCari.Tarih<:Tarih2");
    params.insert(L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
    // With 31 January as the last day the bound is 1 February 00:00, and the "<" still takes in a
    // row of 31 January 23:59.
    params.insert(L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0)));
  }
  // The codes and the currency are bound: a quote in a code is data.
  QString extra;
  // An empty code adds no condition and leaves that side open. If the first code lies after the
  // last one, no row meets both conditions and the summary is empty.
  if (!Edit1->text().isEmpty()) {
    extra += L(" and GCari.Car_Kod>=:Kod1");
    params.insert(L("Kod1"), Edit1->text());
  }
  if (!Edit4->text().isEmpty()) {
    extra += L(" and GCari.Car_Kod<=:Kod2");
    params.insert(L("Kod2"), Edit4->text());
  }
  // The conditions work on single rows before the sums. Take one month with debit rows of 500 and
  // 200 and a credit row of 300, the other side of each being 0: "Borçlular" gives debit 700,
  // credit 0, balance 700, while all rows give 700, 300 and 400.
  if (RadioBorclular->isChecked()) extra += L(" and Borc>0");
  if (RadioAlacaklilar->isChecked()) extra += L(" and Alacak>0");
  if (ComboBox1->currentText() != L("Hepsi")) {
    extra += L(" and GCari.Doviz=:Doviz");
    params.insert(L("Doviz"), ComboBox1->currentText());
  }
  sql << extra;
  // Every selected column that is not a sum has to be grouped too. Using the same month and year
  // strings as the select list keeps the expressions identical, as the database requires. The year
  // keeps January of two years apart.
  sql << L("Group By GCari.Car_Kod,Cari_Kod.Ad,Cari_Kod.Soyad,GCari.Doviz,") + month + L(",") + year;
  // Currency and account come first because they make up the group heading of the grid. The year
  // goes before the month, so December 2023 stands ahead of January 2024.
  sql << L("Order By GCari.Doviz,GCari.Car_Kod,") + Dialect::orderKey(year) + L(",") + Dialect::orderKey(month);

  Dataset& q = *rapor.ADOQueryCariOzet;
  q.close();
  // Replaces the one-account statement the result window was built with; the binding loop then
  // supplies a value for each marker of the new text.
  q.setSql(sql.join(L("\n")));
  for (auto i = params.cbegin(); i != params.cend(); ++i) q.setParam(i.key(), i.value());
  q.open();
  rapor.YilGoster(80);
  rapor.Bagla();
}

// The result window is a local object, so its query is freed whenever this method is left, also by
// the exception below. Nothing carries over from one press to the next.
void TFormCariHesapOzeti::BitBtn2Click() {
  TFormCariHesapOzetiRaporu rapor(this);
  Hazirla(rapor);
  if (RadioYazici->isChecked()) {
    // Printed at once over the rows; the result window is not shown.
    std::optional<Report> report = rapor.Rapor();
    // Rapor has also tried the shipped template by now; the message names the path where the
    // company's own one would be.
    if (!report)
      throw UserError(
          L("Rapor şablonu bulunamadı: ") + Report::templatePath(setting(L("Fatura_Yol")), rapor.Sablon_Adi()),
          L("Cari Hesap Özeti"));
    report->preview(this);
    return;
  }
  dialogs::exec(rapor);
}
