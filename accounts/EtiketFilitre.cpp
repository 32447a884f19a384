/*
 * Prints address labels for customers chosen by open balance, by overdue balance, by the search
 * window's filter or by its selected row. The dialog gathers its own controls and the search
 * window's boxes into one selection, from which Etiket_Sorgusu() builds a SELECT with named
 * parameters. That query runs in the search window's dataset QueryAdresEtiket, which stays open
 * afterwards. The label button then reads the dataset, sets the customers two to a row and
 * previews them in the label template.
 */
#include "accounts/EtiketFilitre.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "accounts/MusAra.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

const char* const kAmountMask = ",0.00 ;-,0.00 TL";
const char* const kCaption = "Etiket Filitre";

}  // namespace

// Starts from the customers that have an Adres1 and adds conditions by mode. Values travel as
// parameters; s.column alone is written into the text, so it must be a column name and not
// something typed by the user.
EtiketSorgusu Etiket_Sorgusu(const EtiketSecimi& s) {
  EtiketSorgusu q;
  QStringList lines{L("Select * From Musteri"), L("Where not((Adres1 is null) or (Adres1=:Adres1))")};
  const auto bind = [&](const char* name, const QVariant& value) { q.params.append({L(name), value}); };
  bind("Adres1", QString(L("")));
  switch (s.mode) {
    case EtiketSecimi::BakiyesiKalan:
    case EtiketSecimi::VadesiGecen:
      // A ledger row without a kind is no opening row either.
      lines << L("and Cari_Kod in (Select Car_Kod From GCari Where")
            << L("(Kayit_Tur is Null or Kayit_Tur<>:Kayit_Tur)") << L("and Tur=:Tur");
      bind("Kayit_Tur", L("M"));
      bind("Tur", L("Cari"));
      // The overdue choice narrows the rows before they are summed: those due by today's midnight
      // or without a due date count, and a row due tomorrow is left out whether it is debit or
      // credit.
      if (s.mode == EtiketSecimi::VadesiGecen) {
        lines << L("and (Vade<=:Vade or Vade is Null)");
        bind("Vade", QDateTime(s.bugun, QTime(0, 0)));
      }
      // The balance is summed per account in one currency and must exceed the limit: 500 debit
      // against 400 credit passes a limit of 99 but not one of 100. Coalesce keeps a null amount
      // from making a sum null, which would drop the account.
      lines << L("and Doviz=:Doviz") << L("Group By Car_Kod")
            << L("Having (Sum(Coalesce(Borc,0))-Sum(Coalesce(Alacak,0))>:Kalan))");
      bind("Doviz", s.doviz);
      bind("Kalan", s.kalan);
      break;
    case EtiketSecimi::Suzulmus:
      // With no search box filled, nothing is added and all customers with an address are taken.
      if (!s.column.isEmpty() && !s.text.isEmpty()) {
        lines << QStringLiteral("and %1 like :Aranan escape '!'").arg(s.column);
        bind("Aranan", Dialect::likePrefix(s.text));
      }
      break;
    case EtiketSecimi::SeciliKayit:
      // The address condition above still holds, so a selected customer without an Adres1 gives no
      // label.
      lines << L("and Cari_Kod=:Cari_Kod");
      bind("Cari_Kod", s.cariKod);
      break;
  }
  // Konum_Filtresi_Ekle
  if (!s.konum.isEmpty() && s.konum != L("Hepsi")) {
    // Applies on top of each mode, the single selected record included.
    lines << L("and Konumu=:Konum");
    bind("Konum", s.konum);
  }
  lines << L("Order By Musteri_No");
  q.sql = lines.join(QLatin1Char(' '));
  return q;
}

// Two customers share a row, told apart by a suffix: Adres1 becomes Adres1_1 on the left and
// Adres1_2 on the right. Three customers give two rows, the second with the _1 names only.
QVector<QVariantMap> Etiket_Satirlari(const QVector<QVariantMap>& customers) {
  QVector<QVariantMap> rows;
  for (int i = 0; i < customers.size(); i += 2) {
    QVariantMap row;
    for (int side = 0; side < 2 && i + side < customers.size(); ++side) {
      const QVariantMap& c = customers.at(i + side);
      for (auto it = c.cbegin(); it != c.cend(); ++it)
        row.insert(it.key() + QStringLiteral("_%1").arg(side + 1), it.value());
    }
    rows << row;
  }
  return rows;
}

TFormEtiketFilitre::TFormEtiketFilitre(TFormMusAra* search, QWidget* parent) : QDialog(parent), search_(search) {
  setObjectName(L("FormEtiketFilitre"));
  setWindowTitle(L(kCaption));
  auto* outer = new QVBoxLayout(this);

  RadioGroup1 = new QGroupBox(L("Etiket"), this);
  RadioGroup1->setObjectName(L("RadioGroup1"));
  auto* radios = new QVBoxLayout(RadioGroup1);
  const auto radio = [&](const char* name, const char* caption) {
    auto* r = new QRadioButton(L(caption), RadioGroup1);
    r->setObjectName(L(name));
    radios->addWidget(r);
    connect(r, &QRadioButton::toggled, this, [this] { modeChanged(); });
    return r;
  };
  RadioBakiye = radio("RadioBakiye", "Bakiyesi Kalan Alacaklarıma");
  RadioVade = radio("RadioVade", "Vadesi Geçen Alacaklarıma");
  RadioSuzulmus = radio("RadioSuzulmus", "Şuan Süzülmüş Kayıtlara");
  RadioSecili = radio("RadioSecili", "Sadece Seçili Kayıt");
  outer->addWidget(RadioGroup1);

  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setAlignment(Qt::AlignRight);
  Edit1->setText(displayformat::formatNumber(L(kAmountMask), 0));
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(L("ComboBox2"));
  grid->addWidget(namedLabel(this, "Label1", L("Döviz")), 0, 0);
  grid->addWidget(ComboBox1, 0, 1);
  grid->addWidget(namedLabel(this, "Label2", L("Bakiye")), 1, 0);
  grid->addWidget(Edit1, 1, 1);
  grid->addWidget(namedLabel(this, "Label3", L("Konum")), 2, 0);
  grid->addWidget(ComboBox2, 2, 1);
  grid->setColumnStretch(1, 1);

  auto* bar = new QHBoxLayout;
  outer->addLayout(bar);
  BitBtn1 = namedButton(this, "BitBtn1", L("Adresleri Etiketle (F4)"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Etiket Düzenle (F6)"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Kapat"));
  bar->addWidget(BitBtn1);
  bar->addWidget(BitBtn2);
  bar->addStretch(1);
  bar->addWidget(BitBtn3);
  // The click handlers can throw, and an exception must not escape from a Qt slot.
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

  guard([this] {
    Connection& c = DataModule1->ADOZNT;
    QSqlQuery& q = c.run(L("Select Kisaltma From Para Order By Kisaltma"), {});
    while (q.next()) ComboBox1->addItem(q.value(0).toString());
    c.release(q);
    // The list cannot be typed into, so this selects an existing entry; it has to follow the
    // filling and changes nothing when no entry matches.
    ComboBox1->setCurrentText(setting(L("Islem_Kur")));
    ComboBox2->addItem(L("Hepsi"));
    // A database without this table offers just "Hepsi", which adds no condition.
    if (c.hasTable(L("Konum"))) {
      QSqlQuery& k = c.run(L("Select Konum From Konum Order By Konum"), {});
      while (k.next()) ComboBox2->addItem(k.value(0).toString());
      c.release(k);
    }
  });
  ComboBox1->setEditable(false);
  // Checking a radio calls modeChanged(), which touches ComboBox1 and Edit1, so the first choice
  // is made after both exist.
  RadioSuzulmus->setChecked(true);
  modeChanged();
}

// Falls back to the filtered rows when no other radio is checked.
EtiketSecimi::Mode TFormEtiketFilitre::mode() const {
  if (RadioBakiye->isChecked()) return EtiketSecimi::BakiyesiKalan;
  if (RadioVade->isChecked()) return EtiketSecimi::VadesiGecen;
  if (RadioSecili->isChecked()) return EtiketSecimi::SeciliKayit;
  return EtiketSecimi::Suzulmus;
}

// The mode is used as an index, so the array must follow the order of the values in
// EtiketSecimi::Mode.
void TFormEtiketFilitre::setMode(EtiketSecimi::Mode m) {
  QRadioButton* radios[] = {RadioBakiye, RadioVade, RadioSuzulmus, RadioSecili};
  radios[m]->setChecked(true);
}

// The currency and the amount matter only for the balance choices.
void TFormEtiketFilitre::modeChanged() {
  const bool balance = mode() == EtiketSecimi::BakiyesiKalan || mode() == EtiketSecimi::VadesiGecen;
  ComboBox1->setEnabled(balance);
  Edit1->setEnabled(balance);
}

EtiketSecimi TFormEtiketFilitre::secim() const {
  EtiketSecimi s;
  s.mode = mode();
  s.doviz = ComboBox1->currentText();
  // An amount that cannot be read becomes 0 here; Etiket_Sorgusunu_Ac() refuses such a text before
  // it asks for the selection.
  s.kalan = displayformat::parseNumber(Edit1->text()).value_or(0);
  s.konum = ComboBox2->currentText();
  s.bugun = QDate::currentDate();
  if (search_) {
    // The first filled box from Number to Type decides the filter and later ones are ignored.
    for (int b = TFormMusAra::Number; b <= TFormMusAra::Type; ++b) {
      const QString t = search_->box(TFormMusAra::Box(b))->text();
      if (t.isEmpty()) continue;
      s.column = TFormMusAra::column(TFormMusAra::Box(b));
      s.text = t;
      break;
    }
    s.cariKod = search_->current(L("Cari_Kod"));
  }
  return s;
}

// Opens the label query and returns the number of customers found. The amount is checked in all
// modes, even where its box is disabled.
int TFormEtiketFilitre::Etiket_Sorgusunu_Ac() {
  if (!search_) return 0;
  if (!displayformat::parseNumber(Edit1->text()))
    throw UserError(L("Bakiye bir sayı olmalıdır."), L(kCaption));
  const EtiketSorgusu q = Etiket_Sorgusu(secim());
  Dataset& d = search_->QueryAdresEtiket;
  d.close();
  d.setSql(q.sql);
  for (const auto& p : q.params) d.setParam(p.first, p.second);
  d.open();
  return d.recordCount();
}

void TFormEtiketFilitre::BitBtn1Click() {
  Etiket_Sorgusunu_Ac();
  Dataset& d = search_->QueryAdresEtiket;
  QVector<QVariantMap> customers;
  // Each row with its columns spelled as the model spells them, as the
  // template names them on both engines.
  for (d.first(); !d.eof(); d.next()) customers << rowAsChoice(d).toMap();
  // The template is looked for before the empty result is reported, so a missing one shows up even
  // when there is nothing to print.
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), L("AdresEtiket.frf"));
  if (!report) report = Report::loadFile(schema::shippedTemplate(L("AdresEtiket.kreport")));
  if (!report) throw UserError(L("AdresEtiket rapor şablonu okunamadı."), L(kCaption));
  if (customers.isEmpty()) {
    dialogs::information(L("Etiket basılacak adres bulunamadı."), L(kCaption));
    return;
  }
  report->setRows(Etiket_Satirlari(customers));
  report->preview(this);
}

void TFormEtiketFilitre::BitBtn2Click() {
  if (search_) search_->BitBtn6Click();
}

// F4 and F6 act as the two buttons do, but only without modifier keys: Alt+F4 goes on to QDialog.
void TFormEtiketFilitre::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier) {
    if (event->key() == Qt::Key_F4) {
      guard([this] { BitBtn1Click(); });
      return;
    }
    if (event->key() == Qt::Key_F6) {
      guard([this] { BitBtn2Click(); });
      return;
    }
  }
  QDialog::keyPressEvent(event);
}
