/*
 * Changes VAT, prices, currencies, discounts or barcodes of many stock cards in one run. ComboBox1
 * chooses the criterion and fills CheckListBox1, the radio group chooses the kind of change, and
 * CheckListBox2 the price levels. BitBtn2Click checks the input, asks, and then runs one of three
 * routes in a transaction: rateRoute for the VAT rate criterion, cardRoute for scaled prices and
 * barcodes, statementRoute for the rest. The routes read the check marks from the lists again, so
 * the lists must not be refilled between the checks and the run.
 */
#include "stock/Kdv_Degistir.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Donusum.h"
#include "data/Ean13.h"
#include "data/Fields.h"
#include "data/StockPick.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "stock/Toplu_Kart.h"

namespace {

const QString kToplu = QStringLiteral("Toplu Değişiklik");
const QString kSoru = QStringLiteral("Değiştirmek İstediğinize Eminmisiniz...!");

// A price level and the columns of Stok each kind of change writes for it.
// Statements take their column names from here only, never from typed text.
struct Seviye {
  // The caption in CheckListBox2; the other four members are column names.
  const char* ad;
  const char* kdv;
  // Takes the text of ComboBox2 in a VAT change, "Dahil" or "Dahil Değil".
  const char* durum;
  const char* fiyat;
  // Takes a currency's Kisaltma, as ComboBox2 lists it.
  const char* kur;
};
// The position is the row in CheckListBox2 and the number checkedLevels returns. The sales levels
// must stay in front and the purchase levels behind them in the order of ComboBox3, since
// cardRoute computes the position of a purchase level.
constexpr Seviye kSeviyeler[] = {
    {"1. Satış Fiyatı", "Kdv_Orani", "Kdv_Durum", "Satis_Fiyat1", "Satis_Kur1"},
    {"2. Satış Fiyatı", "Kdv_Orani2", "Kdv_Durum2", "Satis_Fiyat2", "Satis_Kur2"},
    {"3. Satış Fiyatı", "Kdv_Orani3", "Kdv_Durum3", "Satis_Fiyat3", "Satis_Kur3"},
    {"4. Satış Fiyatı", "Kdv_Orani4", "Kdv_Durum4", "Satis_Fiyat4", "Satis_Kur4"},
    {"1. Alış Fiyatı", "Alis_Kdv1", "Alis_Kdv_Durum1", "Alis_Fiyat1", "Alis_Kur1"},
    {"2. Alış Fiyatı", "Alis_Kdv2", "Alis_Kdv_Durum2", "Alis_Fiyat2", "Alis_Kur2"},
};
constexpr int kSatisSeviyesi = 4;  // the first four levels are sales prices

// Codes bound into one "in (...)" list at most; a longer selection runs as
// several statements of the same transaction.
constexpr int kKodParcasi = 500;

// round(x) = trunc(x / 10^r + 0.5) x 10^r, halves upward. The small nudge
// keeps a half that the binary fraction makes 0.4999... a half.
double yuvarla(double x, int r) {
  if (r < 0) {
    // With r = -2 and x = 12.345, m is 100: 1234.5 + 0.5 gives 1235 after trunc, and dividing by m
    // gives 12.35.
    const double m = std::pow(10.0, -r);
    return std::trunc(x * m + 0.5 + 1e-9) / m;
  }
  // With r = 2 and x = 1250, p is 100: 12.5 + 0.5 gives 13, so the result is 1300. With r = 0 p is
  // 1 and the result is a whole number.
  const double p = std::pow(10.0, r);
  return std::trunc(x / p + 0.5 + 1e-9) * p;
}

// Returns the first selected column of each row as text, in the order of the statement; a query
// without rows gives an empty list.
QStringList rowsOf(Connection& c, const QString& sql, const SqlParams& params = {}) {
  Dataset q(&c, sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
  QStringList out;
  for (q.first(); !q.eof(); q.next()) out << q.fields().at(0)->asString();
  return out;
}

}  // namespace

TFormKdv_Degistir::TFormKdv_Degistir(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormKdv_Degistir"));
  setWindowTitle(QStringLiteral("Toplu Değişim"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(640, 520);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems({L("Gruba Göre"), L("Stok Kodlarına Göre"), L("Kdv Oranına Göre")});
  // No criterion is chosen at the start, so CheckListBox1 stays empty until the user picks one.
  ComboBox1->setCurrentIndex(-1);
  auto* kriter = new QHBoxLayout;
  kriter->addWidget(namedLabel(this, "Label1", L("Neye Göre")));
  kriter->addWidget(ComboBox1, 1);
  left->addLayout(kriter);

  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  left->addWidget(CheckListBox1, 1);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  // The codes come from the stock picker only. BitBtn1Click compares them with the item texts
  // letter by letter.
  for (QLineEdit* e : {Edit1, Edit2}) e->setReadOnly(true);
  SpeedButton1 = namedButton(this, "SpeedButton1", QStringLiteral("..."));
  SpeedButton2 = namedButton(this, "SpeedButton2", QStringLiteral("..."));
  auto* aralik = new QGridLayout;
  aralik->addWidget(namedLabel(this, "Label2", L("Stok Kodu1")), 0, 0);
  aralik->addWidget(Edit1, 0, 1);
  aralik->addWidget(SpeedButton1, 0, 2);
  aralik->addWidget(namedLabel(this, "Label3", L("Stok Kodu2")), 1, 0);
  aralik->addWidget(Edit2, 1, 1);
  aralik->addWidget(SpeedButton2, 1, 2);
  for (QPushButton* b : {SpeedButton1, SpeedButton2}) b->setFixedWidth(28);
  left->addLayout(aralik);
  BitBtn1 = namedButton(this, "BitBtn1", L("İşaretle"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", L("Tümünü Seç"), ButtonFocus::Takes);
  auto* isaret = new QHBoxLayout;
  isaret->addWidget(BitBtn1);
  isaret->addWidget(BitBtn4);
  left->addLayout(isaret);

  right->addWidget(namedLabel(this, "Label4", L("Hangi Fiyatların")));
  CheckListBox2 = new QListWidget(this);
  CheckListBox2->setObjectName(QStringLiteral("CheckListBox2"));
  for (const Seviye& s : kSeviyeler) {
    auto* item = new QListWidgetItem(L(s.ad), CheckListBox2);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // The factor 6 is the number of entries in kSeviyeler; with more levels the list would have to
  // scroll.
  CheckListBox2->setFixedHeight(CheckListBox2->sizeHintForRow(0) * 6 + 8);
  right->addWidget(CheckListBox2);

  RadioGroup1 = new QGroupBox(L("Seçim"), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1Items = new QButtonGroup(this);
  auto* secimler = new QGridLayout(RadioGroup1);
  // The position in this array becomes the button's id, which secim() returns and the code
  // compares with Kdv, Fiyat, Oran and the others, so captions and constants must keep the same
  // order. Two buttons share a row: id 3, "Barkod", lands in row 1, column 1.
  const char* adlar[] = {"Kdv", "Fiyat", "Oran", "Barkod", "Satış İskontosu", "Alış İskontosu", "Döviz Cinsi"};
  for (int i = 0; i < 7; ++i) {
    auto* b = new QRadioButton(L(adlar[i]), RadioGroup1);
    RadioGroup1Items->addButton(b, i);
    secimler->addWidget(b, i / 2, i % 2);
  }
  // Has to be checked before FormShow below, which sets up the value boxes from the checked
  // button.
  RadioGroup1Items->button(Kdv)->setChecked(true);
  right->addWidget(RadioGroup1);

  dxCurrencyEdit1 = new QLineEdit(this);
  dxCurrencyEdit1->setObjectName(QStringLiteral("dxCurrencyEdit1"));
  dxCurrencyEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  // The power of ten that yuvarla rounds to: -2 keeps two decimals, 0 gives whole numbers, 2 gives
  // hundreds.
  SpinEdit1->setRange(-6, 6);
  SpinEdit1->setValue(-2);
  SpinEdit1->hide();
  ComboBox3 = new QComboBox(this);
  ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
  // cardRoute uses the index: 0 scales each price from itself, 1 and 2 name the purchase level to
  // start from.
  ComboBox3->addItems({L("Yok"), L("Alış Fiyatı1"), L("Alış Fiyat2")});
  ComboBox3->setCurrentIndex(0);
  ComboBox3->setEnabled(false);
  auto* deger = new QGridLayout;
  deger->addWidget(namedLabel(this, "Label5", L("Yeni Değer")), 0, 0);
  deger->addWidget(dxCurrencyEdit1, 0, 1);
  deger->addWidget(ComboBox2, 0, 2);
  deger->addWidget(SpinEdit1, 0, 3);
  deger->addWidget(ComboBox3, 1, 1, 1, 3);
  right->addLayout(deger);
  right->addStretch(1);

  BitBtn2 = namedButton(this, "BitBtn2", L("İşlemi Tamamla"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", L("&Kapat"), ButtonFocus::Takes);
  auto* dugmeler = new QHBoxLayout;
  dugmeler->addStretch(1);
  dugmeler->addWidget(BitBtn2);
  dugmeler->addWidget(BitBtn3);
  right->addLayout(dugmeler);

  // activated comes only from the user, and also when the same entry is chosen again, so choosing
  // it once more reloads the list.
  connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this, [this] { guard([this] { ComboBox1Change(); }); });
  // Not sent when code checks a button, which is why FormShow calls RadioGroup1Click itself.
  connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { guard([this] { RadioGroup1Click(); }); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because RadioGroup1Click works on widgets created throughout the constructor.
  guard([this] { FormShow(); });
}

void TFormKdv_Degistir::FormShow() {
  if (!DataModule2->TablePara.active()) DataModule2->TablePara.open();
  RadioGroup1Click();
}

int TFormKdv_Degistir::secim() const { return RadioGroup1Items->checkedId(); }

// Refills CheckListBox1 for the criterion, and all check marks are lost with it. BitBtn2Click also
// calls it after a VAT run by rate, when the table Kdv may have gained a row.
void TFormKdv_Degistir::ComboBox1Change() {
  CheckListBox1->clear();
  Connection& c = DataModule1->ADOZNT;
  const int kriter = ComboBox1->currentIndex();
  if (kriter < 0) {
    dialogs::warning(L("Lütfen Kdv yi Değiştireceğiniz Seçeneği Belirtiniz...!"), L("Kdv Seçenekler"));
    ComboBox1->setFocus();
    return;
  }
  const auto add = [this](const QString& text, const QVariant& data) {
    auto* item = new QListWidgetItem(text, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    // The value beside the text matters for rates: QString::number shows six significant digits at
    // most, while rateRoute binds this stored number.
    item->setData(Qt::UserRole, data);
  };
  if (kriter == GrubaGore) {
    for (const QString& g : rowsOf(c, L("Select Mal_Grup From Mal_Grup Order By Mal_Grup"))) add(g, g);
  } else if (kriter == StokKodlarinaGore) {
    for (const QString& k : rowsOf(c, L("Select Mal_Kodu From Stok Order By Mal_Kodu"))) add(k, k);
  } else {
    Dataset q(&c, L("Select Kdv_Orani From Kdv Order By Kayit_no"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
      const double oran = numberOf(q, L("Kdv_Orani"));
      add(QString::number(oran), oran);
    }
  }
}

// Fits the value boxes to the kind of change. ComboBox2 holds VAT statuses for Kdv and currencies
// for Fiyat and DovizCinsi, so it is refilled at each change; for the other kinds it is only
// hidden and keeps its entries.
void TFormKdv_Degistir::RadioGroup1Click() {
  const int s = secim();
  if (s == Kdv) {
    ComboBox2->clear();
    ComboBox2->addItems({L("Dahil"), L("Dahil Değil")});
    // findText gives -1 when the setting matches no entry, which leaves the box without a choice.
    ComboBox2->setCurrentIndex(ComboBox2->findText(setting(L("Kdv_Durum"))));
  } else if (s == Fiyat || s == DovizCinsi) {
    ComboBox2->clear();
    Dataset& para = DataModule2->TablePara;
    if (!para.active()) para.open();
    for (para.first(); !para.eof(); para.next()) ComboBox2->addItem(textOf(para, L("Kisaltma")));
    ComboBox2->setCurrentIndex(ComboBox2->findText(setting(L("Islem_Kur"))));
  }
  const bool kutu = s == Kdv || s == Fiyat || s == DovizCinsi;
  ComboBox2->setVisible(kutu);
  SpinEdit1->setVisible(s == Oran);
  ComboBox3->setEnabled(s == Oran);
  // A barcode counter is at most twelve digits.
  dxCurrencyEdit1->setMaxLength(s == Barkod ? 12 : 32767);
}

// Checks the items from the first one equal to Edit1 through the first later
// one equal to Edit2, or through the last item when no later one is.
void TFormKdv_Degistir::BitBtn1Click() {
  int i = 0;
  const int n = CheckListBox1->count();
  while (i < n && CheckListBox1->item(i)->text() != Edit1->text()) ++i;
  // With the items A, B, C, D and the codes B and C this checks B and C. When no item equals
  // Edit1, i has already reached n and nothing is checked. Marks set earlier stay, so several
  // ranges can be gathered one after another.
  for (; i < n; ++i) {
    CheckListBox1->item(i)->setCheckState(Qt::Checked);
    if (CheckListBox1->item(i)->text() == Edit2->text()) break;
  }
}

void TFormKdv_Degistir::BitBtn4Click() {
  for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(Qt::Checked);
}

void TFormKdv_Degistir::SpeedButton1Click() {
  StockPick p;
  p.owner = this;
  const QStringList k = pickStock(p);
  // value(0) of an empty list is an empty string, so a picker that returns nothing clears the box.
  Edit1->setText(k.value(0));
}

void TFormKdv_Degistir::SpeedButton2Click() {
  StockPick p;
  p.owner = this;
  const QStringList k = pickStock(p);
  Edit2->setText(k.value(0));
}

// The texts in list order: group names, stock codes or rates, depending on the criterion that
// filled the list.
QStringList TFormKdv_Degistir::checkedItems() const {
  QStringList out;
  for (int i = 0; i < CheckListBox1->count(); ++i)
    if (CheckListBox1->item(i)->checkState() == Qt::Checked) out << CheckListBox1->item(i)->text();
  return out;
}

// Positions in kSeviyeler in ascending order, so sales levels come before purchase levels;
// cardRoute depends on that.
QList<int> TFormKdv_Degistir::checkedLevels() const {
  QList<int> out;
  for (int i = 0; i < CheckListBox2->count(); ++i)
    if (CheckListBox2->item(i)->checkState() == Qt::Checked) out << i;
  return out;
}

// Works in a fixed order: read the value, check the selections, ask, run the route, then refresh
// what the run may have changed. Up to the last question each return leaves the database
// untouched.
void TFormKdv_Degistir::BitBtn2Click() {
  const int kriter = ComboBox1->currentIndex();
  if (kriter < 0) {
    ComboBox1->setFocus();
    return;
  }
  const int s = secim();
  // The value is read before anything is asked: a text that is no number
  // (or, for the barcode counter, no whole number) is refused at its box.
  const QString v = dxCurrencyEdit1->text().trimmed();
  double deger = 0;
  bool sayi = true;
  if (s == Barkod) {
    // An empty box passes as well and counts as 0.
    sayi = QRegularExpression(L("^[0-9]*$")).match(v).hasMatch();
    // Twelve digits fit into a double exactly, so the conversion back to an integer in cardRoute
    // loses nothing.
    deger = v.toDouble();
  } else {
    try {
      deger = TDataModule2::Sayiya_Cevir(v);
    } catch (const DatabaseError&) {
      sayi = false;
    }
  }
  if (!sayi || !std::isfinite(deger)) {
    dialogs::warning(L("Yeni Değer Alanına Geçerli Bir Sayı Giriniz...!"), kToplu);
    dxCurrencyEdit1->setFocus();
    return;
  }
  // What the run needs is checked before it starts, so that the user hears
  // why rather than the server's error on an empty statement.
  const QStringList secili = checkedItems();
  if (secili.isEmpty()) {
    dialogs::warning(L("Lütfen Değiştirilecek Kayıtları İşaretleyiniz...!"), kToplu);
    CheckListBox1->setFocus();
    return;
  }
  // The kinds that write columns of the checked levels. Discounts and barcodes have one column of
  // their own, and a VAT change by rate finds its columns by the rates they hold, so these need no
  // level.
  const bool seviyeli = s == Fiyat || s == Oran || s == DovizCinsi || (s == Kdv && kriter != KdvOraninaGore);
  if (seviyeli && checkedLevels().isEmpty()) {
    dialogs::warning(L("Lütfen Değiştirilecek Fiyatları İşaretleyiniz...!"), kToplu);
    CheckListBox2->setFocus();
    return;
  }
  // rateRoute builds assignments for these two kinds only; another kind would leave its Set list
  // empty.
  if (kriter == KdvOraninaGore && s != Kdv && s != Fiyat) {
    dialogs::warning(L("Kdv Oranına Göre Yalnızca Kdv ve Fiyat Bilgisi Değiştirilebilir...!"), kToplu);
    return;
  }

  // Zero gets a question of its own: under Oran, for example, it is a factor that turns each
  // selected price into 0.
  if (deger == 0 &&
      dialogs::question(L("Sıfır Değeriyle Değiştirmek İstediğinize Eminmisiniz...!"), kToplu) != dialogs::Answer::Yes)
    return;
  const QString c = ComboBox2->currentText();
  const QString crlf = QStringLiteral("\r\n");
  QString soru = L("Kriteri ") + ComboBox1->currentText() + L(" Olan ");
  switch (s) {
    case Kdv: soru += L(" KDV Oranını ") + v + L(" Değeriyle ") + c + L(" Şeklinde ") + crlf + kSoru; break;
    case Fiyat: soru += L(" Fiyat Bilgisini ") + v + L(" ") + c + L(" Şeklinde ") + crlf + kSoru; break;
    case Oran: soru += L(" Fiyat Bilgisini ") + v + L(" Oranıyla ") + crlf + kSoru; break;
    case SatisIskontosu: soru += L(" Satış İskontosunu ") + v + L(" Oranıyla ") + crlf + kSoru; break;
    case AlisIskontosu: soru += L(" Alış İskontosunu ") + v + L(" Oranıyla ") + crlf + kSoru; break;
    case DovizCinsi: soru += L(" Döviz Bilgisini ") + c + L(" Şeklinde ") + crlf + kSoru; break;
    default: soru = L("Barkod Bilgisini Değiştirmek İstediğinize Eminmisiniz...!"); break;
  }
  if (dialogs::question(soru, kToplu) != dialogs::Answer::Yes) return;

  // One run is one transaction: a refused card or a failing statement
  // leaves every card as it was.
  const bool kartlar = (s == Oran || s == Barkod) && kriter != KdvOraninaGore;
  int adet = 0;
  try {
    // Declared inside the try block, so it has ended before the handler runs and the requery there
    // reads the state after the run was undone.
    Transaction t(DataModule1->ADOZNT);
    if (kriter == KdvOraninaGore)
      adet = rateRoute(s, deger, c);
    else if (kartlar)
      adet = cardRoute(s, kriter, deger);
    else
      adet = statementRoute(s, kriter, deger, c);
    t.commit();
  } catch (...) {
    // The shared card may hold values of the rolled-back run.
    if (kartlar && DataModule2->TableStok.active() && !DataModule2->TableStok.editing())
      DataModule2->TableStok.requery();
    // Passed on so that the success message below is not reached.
    throw;
  }
  if (kartlar && DataModule2->TableStok.active()) DataModule2->TableStok.requery();
  // The run may have added the new rate to the table Kdv, so the list is read again.
  if (kriter == KdvOraninaGore && s == Kdv) ComboBox1Change();
  dialogs::information(L("İŞLEM TAMAMLANDI\n") + QString::number(adet) + L(" Kart Değiştirildi"),
                       L("İŞLEM DEĞİŞİKLİĞİ"));
}

// The generated "Update Stok" of the kinds that need no posting rule. Column
// names come from kSeviyeler; every value, group and code is bound. Returns
// the rows the statements changed.
int TFormKdv_Degistir::statementRoute(int s, int kriter, double deger, const QString& c) {
  Connection& db = DataModule1->ADOZNT;
  QStringList atamalar;
  SqlParams degerler;
  int n = 0;
  for (int i : checkedLevels()) {
    const Seviye& sv = kSeviyeler[i];
    // Counts the checked levels, not their positions, which keeps the parameter names unique. Kdv
    // on "1. Satış Fiyatı" and "1. Alış Fiyatı" gives
    // "Kdv_Orani=:V1,Kdv_Durum=:C1,Alis_Kdv1=:V2,Alis_Kdv_Durum1=:C2".
    ++n;
    const QString vn = QStringLiteral("V%1").arg(n), cn = QStringLiteral("C%1").arg(n);
    if (s == Kdv || s == Fiyat) {
      atamalar << L(s == Kdv ? sv.kdv : sv.fiyat) + L("=:") + vn << L(s == Kdv ? sv.durum : sv.kur) + L("=:") + cn;
      degerler << qMakePair(vn, QVariant(deger)) << qMakePair(cn, QVariant(c));
    } else if (s == DovizCinsi) {
      // Only the currency column is written; the price keeps its number and is not converted.
      atamalar << L(sv.kur) + L("=:") + cn;
      degerler << qMakePair(cn, QVariant(c));
    }
  }
  // The loop above adds nothing for the discounts: they write a single column, whatever levels are
  // checked.
  if (s == SatisIskontosu || s == AlisIskontosu) {
    atamalar = QStringList{L(s == SatisIskontosu ? "Iskonto" : "Onceki_Mal_Alis") + L("=:V1")};
    degerler = SqlParams{{L("V1"), deger}};
  }
  const QString bas = L("Update Stok Set ") + atamalar.join(QLatin1Char(','));
  int adet = 0;
  const QStringList secili = checkedItems();
  if (kriter == StokKodlarinaGore) {
    // 1200 codes run as three statements of 500, 500 and 200, and their row counts are added up.
    for (int from = 0; from < secili.size(); from += kKodParcasi) {
      const QStringList parca = secili.mid(from, kKodParcasi);
      QStringList adlar;
      // Each statement starts from a fresh copy of the shared values, because the code names begin
      // again at K1.
      SqlParams p = degerler;
      for (int k = 0; k < parca.size(); ++k) {
        adlar << QStringLiteral(":K%1").arg(k + 1);
        p << qMakePair(QStringLiteral("K%1").arg(k + 1), QVariant(parca[k]));
      }
      adet += db.exec(bas + L(" Where Mal_Kodu in (") + adlar.join(QLatin1Char(',')) + L(")"), p);
    }
  } else {
    // One statement for each group, with the group bound under the same name each time.
    for (const QString& grup : secili) {
      SqlParams p = degerler;
      p << qMakePair(L("Mal_Grubu"), QVariant(grup));
      adet += db.exec(bas + L("\n Where Mal_Grubu=:Mal_Grubu"), p);
    }
  }
  return adet;
}

// "Kdv Oranına Göre": the cards where any of the six VAT columns holds a
// checked rate. "Kdv" sets each such column to the value and its status to
// ComboBox2; "Fiyat" sets every checked level's price and currency on those
// cards. One statement, so the count is the cards it changed. A new rate of
// a "Kdv" run is added to table Kdv.
int TFormKdv_Degistir::rateRoute(int s, double deger, const QString& c) {
  Connection& db = DataModule1->ADOZNT;
  // V and C are bound once and used by all the assignments of the statement.
  SqlParams p{{L("V"), deger}, {L("C"), c}};
  QStringList oranlar;
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    if (CheckListBox1->item(i)->checkState() != Qt::Checked) continue;
    oranlar << QStringLiteral(":R%1").arg(oranlar.size() + 1);
    // The size has already grown by the line before, so both lines produce the same name: R1 for
    // the first checked rate.
    p << qMakePair(QStringLiteral("R%1").arg(oranlar.size()), CheckListBox1->item(i)->data(Qt::UserRole));
  }
  // Needs at least one checked rate, which BitBtn2Click makes sure of; an empty "in ()" would be
  // no valid list.
  const QString liste = L(" in (") + oranlar.join(QLatin1Char(',')) + L(")");
  QStringList atamalar, kosul;
  for (const Seviye& sv : kSeviyeler) {
    const QString kdv = L(sv.kdv), durum = L(sv.durum);
    kosul << kdv + liste;
    if (s == Kdv) {
      // A card is selected when a single column matches, so each column needs its own test. With
      // 18 checked and 20 as the new value, a card holding 18 in Kdv_Orani and 8 in Kdv_Orani2
      // ends with 20 and 8.
      atamalar << kdv + L("=Case When ") + kdv + liste + L(" Then :V Else ") + kdv + L(" End");
      // The status is chosen by the rate as well. In an Update the right-hand sides read the row
      // as it was before, so the test still sees the old rate.
      atamalar << durum + L("=Case When ") + kdv + liste + L(" Then :C Else ") + durum + L(" End");
    }
  }
  if (s == Fiyat) {
    // No test for each column here: the checked levels are written on each card found, even if
    // another level's rate made it match.
    for (int i : checkedLevels()) atamalar << L(kSeviyeler[i].fiyat) + L("=:V") << L(kSeviyeler[i].kur) + L("=:C");
  }
  const int adet =
      db.exec(L("Update Stok Set ") + atamalar.join(QLatin1Char(',')) + L(" Where ") + kosul.join(L(" Or ")), p);
  // Counted first so that a rate the table already has is not added a second time.
  if (s == Kdv && db.scalar(L("Select Count(*) From Kdv Where Kdv_Orani=:V"), {{L("V"), deger}}).toInt() == 0)
    db.exec(L("Insert Into Kdv (Kdv_Orani) Values (:V)"), {{L("V"), deger}});
  return adet;
}

// The scaled prices and the barcodes, card by card through TableStok.
// Returns the cards saved.
int TFormKdv_Degistir::cardRoute(int s, int kriter, double deger) {
  Connection& db = DataModule1->ADOZNT;
  QStringList kodlar;
  const QStringList secili = checkedItems();
  if (kriter == GrubaGore) {
    // The codes are gathered before the first card is saved. Their order by Mal_Kodu also decides
    // the order in which barcode numbers are handed out within a group.
    for (const QString& grup : secili)
      kodlar << rowsOf(db, L("Select Mal_Kodu From Stok Where Mal_Grubu=:Mal_Grubu Order By Mal_Kodu"),
                       {{L("Mal_Grubu"), grup}});
  } else {
    kodlar = secili;
  }
  const QList<int> seviyeler = checkedLevels();
  const int r = SpinEdit1->value();
  // The purchase price the sales levels are scaled from (codes only).
  const int taban = kriter == StokKodlarinaGore ? ComboBox3->currentIndex() : 0;
  // The typed number counts as the last one used, since the loop adds one before its first try:
  // 100 makes 101 the first candidate.
  qint64 sayac = qint64(deger);
  int adet = 0;
  for (const QString& kod : kodlar) {
    // A code that is not found is passed over and not counted.
    if (!DataModule2->Stok_Bul(kod, true, L("Mal_Kodu"))) continue;
    Dataset& kart = DataModule2->TableStok;
    if (s == Barkod) {
      // A card that has a barcode keeps it and uses up no number of the counter.
      if (!textOf(kart, L("Barkod")).isEmpty()) continue;
      // Bodies an extra barcode or another card carries already are passed
      // over; the counter runs on from card to card.
      QString govde, tam;
      do {
        ++sayac;
        govde = Kod_Doldur(12, QString::number(sayac), L("0"), QString());
        tam = ean13Barcode(govde);
        // An empty result means no barcode could be formed from the body. The exception ends the
        // whole run, including the cards already given a barcode.
        if (tam.isEmpty()) throw UserError(L("Barkod Sayacı 12 Haneyi Aşamaz...!"), kToplu);
      } while (barcodeInUse(db, govde, tam));
      saveCardOfRun(
          kod, [&](Dataset& d) { d.field(L("Barkod")).setValue(tam); }, kToplu);
    } else {
      saveCardOfRun(
          kod,
          [&](Dataset& d) {
            // The levels come in ascending order, so the sales prices are computed from the
            // purchase price before this loop scales the purchase price itself.
            for (int i : seviyeler) {
              const Seviye& sv = kSeviyeler[i];
              if (taban > 0 && i < kSatisSeviyesi) {
                // ComboBox3 at 2 gives 4 + 2 - 1 = 5, the entry "2. Alış Fiyatı". A purchase price
                // of 50 with the value 1.2 then makes a sales price of 60.
                const Seviye& alis = kSeviyeler[kSatisSeviyesi + taban - 1];
                d.field(L(sv.fiyat)).setValue(yuvarla(numberOf(d, L(alis.fiyat)) * deger, r));
                // The new price is an amount in the purchase currency, so that currency has to
                // come along.
                d.field(L(sv.kur)).setValue(textOf(d, L(alis.kur)));
              } else {
                // The value is a factor and not a percentage: 1.1 turns 100 into 110. Purchase
                // levels come here even when a base price is chosen.
                d.field(L(sv.fiyat)).setValue(yuvarla(numberOf(d, L(sv.fiyat)) * deger, r));
              }
            }
          },
          kToplu);
    }
    // Reached only after a save; the cards skipped above went on with continue.
    ++adet;
  }
  return adet;
}
