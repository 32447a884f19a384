/*
 * Turns the criteria on screen into VAT and base sums over the invoice lines, one list per invoice
 * and rate and one per kind, and shows, prints or designs them. BitBtn1Click drives the run: it
 * checks the criteria, opens the list unless the summary is wanted, opens the totals per kind and
 * has them written as one row of the work table Kdv_Rapor. ADOQueryToplam reads that row back and
 * calculates the net VAT from it. Rapor takes its rows from these datasets as the last run left
 * them, and okundu_ tells it whether there was a run. The hidden text of Label6 decides which
 * result is shown and which template is used.
 */
#include "reports/Kdv_Raporlari.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>
#include <optional>
#include <QHash>

#include "common/ReportFrame.h"
#include "data/DataModule1.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "reports/Kdv_Rapor_Ekran.h"

// Set by the constructor and cleared by the destructor, so null means that no such window is open.
TFormKdv_Raporlari* FormKdv_Raporlari = nullptr;

// Each entry ties a kind's name, as stored in Islem_Turu, to its three columns in Kdv_Rapor. The
// third name holds the kind's VAT, although most of these end in Genel_Toplam. Kdv_Rapor_Yaz finds
// a kind by its name here and derives its columns from its position, so an entry may move but its
// four parts must stay together.
const Kdv_Rapor_Turu Kdv_Rapor_Turleri[10] = {
    {"Faturalı Toptan Satış", "FTSTLMatrah", "FTSTLGenel_Toplam", "FTS"},
    {"Faturalı Toptan Satış İade", "FTSITLMatrah", "FTSITLGenel_Toplam", "FTSI"},
    {"Alınan Hizmet Faturası", "AHMatrah", "AHGToplam", "AHIT"},
    {"Verilen Hizmet Faturası", "VHMatrah", "VHGToplam", "VHIT"},
    {"Faturalı Perakende Satış", "FPSTLMatrah", "FPSTLGenel_Toplam", "FPS"},
    {"Faturalı Perakende Satış İade", "FPSITLMatrah", "FPSITLGenel_Toplam", "FPSI"},
    {"Express Kasa", "ESTLMatrah", "ESTLGenel_Toplam", "ES"},
    {"Express İade", "ESITLMatrah", "ESITLGenel_Toplam", "ESI"},
    {"Faturalı Alış", "FATLMatrah", "FATLGenel_Toplam", "FA"},
    {"Faturalı Alış İade", "FAITLMatrah", "FAITLGenel_Toplam", "FAI"},
};

// The net VAT: sales, purchase returns and services given count as plus, while purchases, sales
// returns and services received count as minus. Retail sales with 180 of VAT, purchases with 100
// and retail returns with 18 give 180 - 100 - 18 = 62. A column that is missing or null counts as
// 0, so a kind without documents needs no special case.
double Kdv_Genel_Toplam(const QVariantMap& satir) {
  const auto kdv = [&satir](const char* column) { return satir.value(QString::fromLatin1(column)).toDouble(); };
  return kdv("FPSTLGenel_Toplam") + kdv("FTSTLGenel_Toplam") + kdv("ESTLGenel_Toplam") + kdv("FAITLGenel_Toplam") -
         kdv("FTSITLGenel_Toplam") - kdv("FATLGenel_Toplam") - kdv("FPSITLGenel_Toplam") - kdv("ESITLGenel_Toplam") +
         kdv("VHGToplam") - kdv("AHGToplam");
}

namespace {

const char* const kKdvlTablo = "Kdv_Rapor";
const char* const kKdvlIcmal = "Fatura_Icmal";

// "Tür", in the list's order, and the kinds each choice counts; "HEPSİ"
// takes every kind named "...Faturalı..." through its first, a LIKE pattern.
enum KdvlTur { KdvlHepsi = 0, KdvlSatis, KdvlAlis, KdvlSatisIade, KdvlAlisIade };
// ComboBox2 is filled from this list and its index is read as a KdvlTur, so the two orders must
// change together.
const QStringList kKdvlTurler = {QStringLiteral("HEPSİ"), QStringLiteral("SATIŞ"), QStringLiteral("ALIŞ"),
                                 QStringLiteral("SATIŞ İADE"), QStringLiteral("ALIŞ İADE")};

// The returned names become bound values of the kind clause, so they must match the stored kind
// names exactly, apart from the pattern of the default case.
QStringList kdvlTurleri(int secim) {
  switch (secim) {
    case KdvlSatis:
      return {QStringLiteral("Faturalı Perakende Satış"), QStringLiteral("Faturalı Toptan Satış"),
              QStringLiteral("Express Kasa"), QStringLiteral("Verilen Hizmet Faturası")};
    case KdvlSatisIade:
      return {QStringLiteral("Faturalı Perakende Satış İade"), QStringLiteral("Faturalı Toptan Satış İade"),
              QStringLiteral("Express İade")};
    case KdvlAlis:
      return {QStringLiteral("Faturalı Alış"), QStringLiteral("Alınan Hizmet Faturası")};
    case KdvlAlisIade:
      return {QStringLiteral("Faturalı Alış İade")};
    default:
      // The pattern has to stay first, because KdvlKriter::ekle uses "like" for the first name and
      // "=" for the others. The Express and service kinds are listed by name since the pattern
      // does not match them: "Faturası" is not "Faturalı".
      return {QStringLiteral("%Faturalı%"), QStringLiteral("Express Kasa"), QStringLiteral("Express İade"),
              QStringLiteral("Alınan Hizmet Faturası"), QStringLiteral("Verilen Hizmet Faturası")};
  }
}

// "Rapor Türü", in its order.
enum KdvlCikti { KdvlEkran = 0, KdvlYazici = 1, KdvlTasarla = 2 };

QString kdvlTutarFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

// A box's text as a whole number; an empty box gives nothing, any other
// text that is no whole number is refused.
std::optional<qlonglong> kdvlTamSayi(const QString& text, const QString& mesaj) {
  // Blanks around the number are dropped, so " 12 " gives 12, while "12,5" and "12a" are refused
  // with the caller's message. An empty result is not the same as 0, which is a real bound when
  // typed.
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok);
  if (!ok) throw UserError(mesaj);
  return v;
}

// The Kdv_Rapor columns in the kinds' order: base, VAT, text of each.
QStringList kdvlKolonlar() {
  QStringList out;
  // Three names per kind in table order: kind i starts at position i * 3, which Kdv_Rapor_Yaz
  // relies on when it fills its row.
  for (const Kdv_Rapor_Turu& t : Kdv_Rapor_Turleri)
    out << QString::fromLatin1(t.matrah) << QString::fromLatin1(t.kdv) << QString::fromLatin1(t.metin);
  return out;
}

// Rapor looks these names up in the open list, so each must be a column that the statement of
// Liste_Sorgusu_Ac selects.
const QStringList kKdvlListeKolonlari = {
    QStringLiteral("Kayit_No"),   QStringLiteral("Fatura_No"),  QStringLiteral("Tarih"),
    QStringLiteral("Cari_Kod"),   QStringLiteral("Islem_Turu"), QStringLiteral("Cari_Ad"),
    QStringLiteral("Cari_Soyad"), QStringLiteral("Kdv_O"),      QStringLiteral("Toplam_Kdv"),
    QStringLiteral("Toplam_Matrah")};
// The same for the totals per kind, whose statement selects just these three.
const QStringList kKdvlGrupKolonlari = {QStringLiteral("Islem_Turu"), QStringLiteral("Toplam_Kdv"),
                                        QStringLiteral("Toplam_Matrah")};

}  // namespace

// The public dataset references are bound to objects the unique_ptrs own, so the pointers have to
// be initialized first. The two source queries run on ADOZNT; the one over the work table uses
// ADOZNTRapor, the connection Kdv_Rapor_Yaz writes through.
TFormKdv_Raporlari::TFormKdv_Raporlari(QWidget* parent)
    : QWidget(parent),
      liste_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      grup_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      toplam_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)),
      QueryKdvRapor(*liste_),
      ADOQueryKdv_Rapor_Grup(*grup_),
      ADOQueryToplam(*toplam_) {
  setObjectName(QStringLiteral("FormKdv_Raporlari"));
  setWindowTitle(QStringLiteral("Kdv Raporları"));
  FormKdv_Raporlari = this;
  resize(640, 330);

  // Read once here for the fields of the datasets; Rapor reads the format again for the template.
  const QString tutar = kdvlTutarFormati();
  QueryKdvRapor.name = QStringLiteral("QueryKdvRapor");
  ADOQueryKdv_Rapor_Grup.name = QStringLiteral("ADOQueryKdv_Rapor_Grup");
  for (Dataset* d : {&QueryKdvRapor, &ADOQueryKdv_Rapor_Grup})
    for (const char* f : {"Toplam_Kdv", "Toplam_Matrah"}) d->field(QString::fromLatin1(f)).displayFormat = tutar;
  QueryKdvRapor.field(QStringLiteral("Tarih")).displayFormat = QStringLiteral("dd.mm.yyyy");
  QueryKdvRapor.field(QStringLiteral("Fatura_No")).displayFormat = QStringLiteral("0");
  ADOQueryToplam.name = QStringLiteral("ADOQueryToplam");
  ADOQueryToplam.setSql(QStringLiteral("Select * From Kdv_Rapor"));
  ADOQueryToplam.addCalculatedField(QStringLiteral("Genel_Toplam"), FieldType::Float).displayFormat = tutar;
  // The net VAT is not stored in Kdv_Rapor but worked out for the row as it is read. The map
  // receives all thirty columns, of which Kdv_Genel_Toplam uses the ten VAT ones.
  ADOQueryToplam.onCalcFields = [](Dataset& d) {
    QVariantMap satir;
    for (const QString& k : kdvlKolonlar()) satir.insert(k, d.value(k));
    d.field(QStringLiteral("Genel_Toplam")).setValue(Kdv_Genel_Toplam(satir));
  };

  CheckBox1 = new QCheckBox(QStringLiteral("Tarih"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  for (DateEdit* d : {DateTimePicker1, DateTimePicker2}) {
    d->setDate(QDate::currentDate());
    d->setFixedWidth(132);
  }
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit3 = upperCaseEdit(this, "Edit3");
  // An account code can be picked but not typed. Leaving the picker without a choice empties the
  // box again.
  Edit3->setReadOnly(true);
  Edit4 = upperCaseEdit(this, "Edit4");
  Edit4->setReadOnly(true);
  Edit5 = readOnlyEdit(this, "Edit5");
  Edit6 = readOnlyEdit(this, "Edit6");
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("…"), QStringLiteral("Şahıs1"));
  SpeedButton4 = speedButton(this, "SpeedButton4", QStringLiteral("…"), QStringLiteral("Şahıs2"));

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // "Hepsi" has to stay at index 0, since kdvlKriter adds a rate condition just for an index above
  // 0.
  ComboBox1->addItem(QStringLiteral("Hepsi"));
  guard([this] {
    Connection& c = DataModule1->ADOZNT;
    QSqlQuery& q = c.run(QStringLiteral("Select Kdv_Orani From Kdv Order By Kayit_no"), {});
    // A rate that is null is left out. The number is written without trailing zeros, so 18.0 is
    // offered as "18", a text kdvlTamSayi can read back as a whole number.
    while (q.next())
      if (!q.value(0).isNull()) ComboBox1->addItem(QString::number(q.value(0).toDouble(), 'g', 15));
    c.release(q);
  });
  ComboBox1->setCurrentIndex(0);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->addItems(kKdvlTurler);
  ComboBox2->setCurrentIndex(KdvlHepsi);
  RadioGroup1 = radioGroup(this, "RadioGroup1", QStringLiteral("Rapor Türü"),
                           {QStringLiteral("Ekran"), QStringLiteral("Yazıcı"), QStringLiteral("Tasarla")}, KdvlEkran);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("İşlemi Uygula"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  // The label carries the mode of the window and is no caption: icmal compares its text and Rapor
  // uses the same text as the template's name. The window starts as the summary per kind.
  Label6 = namedLabel(this, "Label6", QString::fromLatin1(kKdvlIcmal));
  Label6->hide();

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  const auto withButton = [](QLineEdit* box, QToolButton* button) {
    auto* h = new QHBoxLayout;
    h->addWidget(box, 1);
    h->addWidget(button);
    return h;
  };
  auto* tarih = new QHBoxLayout;
  tarih->addWidget(DateTimePicker1);
  tarih->addWidget(DateTimePicker2);
  tarih->addStretch(1);
  criteria->addWidget(CheckBox1, 0, 0);
  criteria->addLayout(tarih, 0, 1, 1, 3);
  criteria->addWidget(namedLabel(this, "Label1", QStringLiteral("Fatura1")), 1, 0);
  criteria->addWidget(Edit1, 1, 1);
  criteria->addWidget(namedLabel(this, "Label2", QStringLiteral("Fatura2")), 1, 2);
  criteria->addWidget(Edit2, 1, 3);
  criteria->addWidget(namedLabel(this, "Label3", QStringLiteral("Şahıs1")), 2, 0);
  criteria->addLayout(withButton(Edit3, SpeedButton2), 2, 1);
  criteria->addWidget(Edit5, 2, 2, 1, 2);
  criteria->addWidget(namedLabel(this, "Label4", QStringLiteral("Şahıs2")), 3, 0);
  criteria->addLayout(withButton(Edit4, SpeedButton4), 3, 1);
  criteria->addWidget(Edit6, 3, 2, 1, 2);
  criteria->addWidget(namedLabel(this, "Label5", QStringLiteral("Kdv Oranı")), 4, 0);
  criteria->addWidget(ComboBox1, 4, 1);
  criteria->addWidget(namedLabel(this, "Label7", QStringLiteral("Tür")), 4, 2);
  criteria->addWidget(ComboBox2, 4, 3);
  criteria->setColumnMinimumWidth(1, 150);
  criteria->setColumnMinimumWidth(3, 170);
  criteria->setColumnStretch(3, 1);
  layout->addLayout(criteria);
  auto* alt = new QHBoxLayout;
  alt->addWidget(RadioGroup1);
  alt->addStretch(1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  alt->addLayout(buttons);
  layout->addLayout(alt);
  layout->addStretch(1);

  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });

  // The filter goes on the window and on the children that exist now, so Esc is seen whichever of
  // them has the focus. This must stay behind the creation of the controls, as a widget added
  // later would not be watched.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TFormKdv_Raporlari::~TFormKdv_Raporlari() {
  // The pointer is cleared only if it still means this window, so a newer one that has taken it
  // over stays registered.
  if (FormKdv_Raporlari == this) FormKdv_Raporlari = nullptr;
}

// Any text other than Fatura_Icmal means the list per invoice and rate.
bool TFormKdv_Raporlari::icmal() const { return Label6->text() == QLatin1String(kKdvlIcmal); }

namespace {

// Fills a code box and its name box from the modal account search. A cancelled search, an answer
// that is no map and a row without a code all clear both boxes, which also removes that bound from
// the criteria, because ekle skips an empty code.
void kdvlCariSec(QWidget* owner, QLineEdit* kod, QLineEdit* ad, const QString& soran) {
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.askedBy = soran;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map ||
      chosen.toMap().value(QStringLiteral("Cari_Kod")).toString().isEmpty()) {
    kod->clear();
    ad->clear();
    return;
  }
  const QVariantMap row = chosen.toMap();
  kod->setText(row.value(QStringLiteral("Cari_Kod")).toString());
  ad->setText(row.value(QStringLiteral("Ad")).toString() + QLatin1Char(' ') + row.value(QStringLiteral("Soyad")).toString());
}

// The kind clause and the conditions of the boxes, each value bound; the
// numbers are read first, so a refusal leaves the lists as they were.
struct KdvlKriter {
  QStringList turler;
  bool hepsi = false;
  bool tarih = false;
  QDateTime tarih1, tarih2;
  std::optional<qlonglong> fatura1, fatura2, oran;
  QString cari1, cari2;

  // Continues a Where clause that has already begun, so each part starts with "and". A condition's
  // text and its value are added together, which keeps the statement and its parameters in step. A
  // box left empty adds neither, and that end of the range stays open.
  void ekle(QStringList& sql, SqlParams& params) const {
    QStringList tur;
    for (int i = 0; i < turler.size(); ++i) {
      // The names count from 1: "SATIŞ" with its four kinds gives Islem_Turu1 to Islem_Turu4.
      const QString name = QStringLiteral("Islem_Turu%1").arg(i + 1);
      tur << (i == 0 && hepsi ? QStringLiteral("Satis_Islem.Islem_Turu like :") : QStringLiteral("Satis_Islem.Islem_Turu=:")) +
                 name;
      params.append({name, turler.at(i)});
    }
    // The brackets keep the "or" parts together. Without them every kind after the first would
    // bypass the conditions in front, and cancelled invoices would be counted.
    sql << QStringLiteral("and (") + tur.join(QStringLiteral(" or ")) + QLatin1Char(')');
    if (tarih) {
      sql << QStringLiteral("and Satis_Islem.Tarih>=:Tarih1 and Satis_Islem.Tarih<:Tarih2");
      params.append({QStringLiteral("Tarih1"), tarih1});
      params.append({QStringLiteral("Tarih2"), tarih2});
    }
    // The test asks whether a number was given and not whether it is above 0, so a typed 0 is
    // bound too. The first number alone lists from that invoice upwards, the second alone up to
    // it.
    if (fatura1) {
      sql << QStringLiteral("and Satis_Islem.Fatura_No>=:Fatura_No1");
      params.append({QStringLiteral("Fatura_No1"), *fatura1});
    }
    if (fatura2) {
      sql << QStringLiteral("and Satis_Islem.Fatura_No<=:Fatura_No2");
      params.append({QStringLiteral("Fatura_No2"), *fatura2});
    }
    if (!cari1.isEmpty()) {
      sql << QStringLiteral("and Satis_Islem.Cari_Kod>=:Cari_Kod1");
      params.append({QStringLiteral("Cari_Kod1"), cari1});
    }
    if (!cari2.isEmpty()) {
      sql << QStringLiteral("and Satis_Islem.Cari_Kod<=:Cari_Kod2");
      params.append({QStringLiteral("Cari_Kod2"), cari2});
    }
    // The rate belongs to the line and not to the invoice. An invoice with lines at 8 and 18
    // counts with its 18 lines alone when 18 is chosen.
    if (oran) {
      sql << QStringLiteral("and Satis_Alt.Kdv_O=:Kdv_O");
      params.append({QStringLiteral("Kdv_O"), *oran});
    }
  }
};

// Reads the boxes and touches no dataset, which is why BitBtn1Click can call it merely as a check.
// Both statements build their criteria through it, so the list and the totals answer to the same
// conditions.
KdvlKriter kdvlKriter(const TFormKdv_Raporlari& w) {
  KdvlKriter k;
  k.hepsi = w.ComboBox2->currentIndex() == KdvlHepsi;
  k.turler = kdvlTurleri(w.ComboBox2->currentIndex());
  k.tarih = w.CheckBox1->isChecked();
  k.tarih1 = dayBegins(w.DateTimePicker1->date());
  // The upper bound is exclusive in the statement, so the day after the last one is used: a range
  // ending on the 5th takes documents before the 6th begins, whatever their time of day.
  k.tarih2 = dayAfter(w.DateTimePicker2->date());
  const QString numara = QStringLiteral("Fatura Numarası Tam Sayı Olmalıdır...!");
  k.fatura1 = kdvlTamSayi(w.Edit1->text(), numara);
  k.fatura2 = kdvlTamSayi(w.Edit2->text(), numara);
  k.cari1 = w.Edit3->text();
  k.cari2 = w.Edit4->text();
  if (w.ComboBox1->currentIndex() > 0)
    k.oran = kdvlTamSayi(w.ComboBox1->currentText(), QStringLiteral("Kdv Oranı Tam Sayı Olmalıdır...!"));
  return k;
}

// The fixed values of both lists: no receipt-type documents, lines whose
// VAT is added, no cancelled invoices (a header without the switch counts).
void kdvlSabitler(SqlParams& params) {
  // Both statements name these three parameters, so a change to one of the names has to be made in
  // both texts as well.
  params.append({QStringLiteral("Fis_Turu"), QStringLiteral("Fiş")});
  params.append({QStringLiteral("Kdv_Ekle"), QStringLiteral("+")});
  params.append({QStringLiteral("Iptal_Fatura"), QStringLiteral("True")});
}

void kdvlAc(Dataset& d, const QStringList& sql, const SqlParams& params) {
  // The dataset is closed before its text changes, and the values are set after the text that
  // names their parameters.
  d.close();
  d.setSql(sql.join(QLatin1Char('\n')));
  for (const auto& [name, value] : params) d.setParam(name, value);
  d.open();
}

}  // namespace

void TFormKdv_Raporlari::SpeedButton2Click() { kdvlCariSec(this, Edit3, Edit5, QStringLiteral("Şahıs1")); }

void TFormKdv_Raporlari::SpeedButton4Click() { kdvlCariSec(this, Edit4, Edit6, QStringLiteral("Şahıs2")); }

// One row is one invoice at one rate: an invoice with lines at 8 and 18 gives two rows, each with
// its own sums. The names come from a subquery reduced to one card per code, because joining the
// cards directly would count each line once per card when a code has several. The criteria are
// read before the open list is touched, so a refused number keeps it.
void TFormKdv_Raporlari::Liste_Sorgusu_Ac() {
  const KdvlKriter k = kdvlKriter(*this);
  // The account's names joined to the invoice, one card per code: an
  // invoice whose account has no card is listed with empty names, as the
  // totals per kind count it.
  QStringList sql{
      QStringLiteral("Select Satis_Islem.Kayit_No,Satis_Islem.Fatura_No,Satis_Islem.Tarih,Satis_Islem.Cari_Kod,"),
      QStringLiteral("Satis_Islem.Islem_Turu,Kartlar.Ad As Cari_Ad,Kartlar.Soyad As Cari_Soyad,Satis_Alt.Kdv_O,"),
      QStringLiteral("Sum(Satis_Alt.Kdv) as Toplam_Kdv,Sum(Satis_Alt.TLTutar) As Toplam_Matrah"),
      QStringLiteral("From Satis_Islem Inner Join Satis_Alt On Satis_Islem.Kayit_No=Satis_Alt.Islem_No"),
      QStringLiteral("Inner Join Fis_Turu On Satis_Islem.Faturalandi=Fis_Turu.Fis_Adi"),
      QStringLiteral("Left Join (Select Cari_Kod,Min(Ad) As Ad,Min(Soyad) As Soyad From Cari_Kod Group By Cari_Kod) "
                     "Kartlar On Kartlar.Cari_Kod=Satis_Islem.Cari_Kod"),
      QStringLiteral("Where Fis_Turu.Fis_Turu<>:Fis_Turu and Satis_Alt.Kdv_Ekle=:Kdv_Ekle"),
      QStringLiteral("and Coalesce(Satis_Islem.Kalan_Banka,'False')<>:Iptal_Fatura")};
  SqlParams params;
  kdvlSabitler(params);
  k.ekle(sql, params);
  // Every selected column that is not summed has to be grouped. Kayit_No keeps two documents apart
  // that share a number and a date, and as the last sort key it gives them a settled order.
  sql << QStringLiteral("Group By Satis_Islem.Islem_Turu,Satis_Alt.Kdv_O,")
      << QStringLiteral("Satis_Islem.Kayit_No,Satis_Islem.Fatura_No,Satis_Islem.Tarih,Satis_Islem.Cari_Kod,Kartlar.Ad,"
                        "Kartlar.Soyad")
      << QStringLiteral("Order By Satis_Islem.Islem_Turu,Satis_Alt.Kdv_O,Satis_Islem.Tarih,Satis_Islem.Fatura_No,"
                        "Satis_Islem.Kayit_No");
  kdvlAc(QueryKdvRapor, sql, params);
}

// One row per kind under the same criteria. It is needed in both modes: it is the summary itself,
// and Kdv_Rapor_Yaz takes its figures from it.
void TFormKdv_Raporlari::Grup_Sorgusu_Ac() {
  const KdvlKriter k = kdvlKriter(*this);
  QStringList sql{
      QStringLiteral("Select Satis_Islem.Islem_Turu,Sum(Satis_Alt.Kdv) as Toplam_Kdv,Sum(Satis_Alt.TLTutar) As "
                     "Toplam_Matrah"),
      QStringLiteral("From Satis_Islem Inner Join Satis_Alt On Satis_Islem.Kayit_No=Satis_Alt.Islem_No"),
      QStringLiteral("Where Satis_Islem.Fis_Turu<>:Fis_Turu and Satis_Alt.Kdv_Ekle=:Kdv_Ekle"),
      QStringLiteral("and Coalesce(Satis_Islem.Kalan_Banka,'False')<>:Iptal_Fatura")};
  SqlParams params;
  kdvlSabitler(params);
  k.ekle(sql, params);
  sql << QStringLiteral("Group By Satis_Islem.Islem_Turu") << QStringLiteral("Order By Satis_Islem.Islem_Turu");
  kdvlAc(ADOQueryKdv_Rapor_Grup, sql, params);
}

// The one row of Kdv_Rapor from the totals per kind: each kind's figures
// in its columns; a kind outside the ten writes nothing. No totals, no row.
void TFormKdv_Raporlari::Kdv_Rapor_Yaz() {
  Dataset& g = ADOQueryKdv_Rapor_Grup;
  const QStringList kolonlar = kdvlKolonlar();
  QVector<QVector<QVariant>> rows;
  if (!g.isEmpty()) {
    // All cells start as null, so a kind without totals leaves its three columns empty, and the
    // net VAT reads them as 0.
    QVector<QVariant> row(kolonlar.size());
    const int cTur = g.field(QStringLiteral("Islem_Turu")).index();
    const int cKdv = g.field(QStringLiteral("Toplam_Kdv")).index();
    const int cMatrah = g.field(QStringLiteral("Toplam_Matrah")).index();
    for (int r = 0; r < g.recordCount(); ++r) {
      const QString tur = g.valueAt(r, cTur).toString();
      // Names are compared in Turkish upper case, where i becomes İ and ı becomes I; a plain
      // conversion would turn both into I.
      const QString buyuk = turkish::toUpper(tur);
      for (int i = 0; i < int(std::size(Kdv_Rapor_Turleri)); ++i) {
        if (buyuk != turkish::toUpper(QString::fromUtf8(Kdv_Rapor_Turleri[i].islemTuru))) continue;
        // "Faturalı Alış" stands at i = 8 and so fills positions 24 with its base, 25 with its VAT
        // and 26 with its name. The whole name has to match, so a sale is not taken for its own
        // return.
        row[i * 3] = g.valueAt(r, cMatrah);
        row[i * 3 + 1] = g.valueAt(r, cKdv);
        row[i * 3 + 2] = tur;
        break;
      }
    }
    rows.append(row);
  }
  fillWorkTable(DataModule1->ADOZNTRapor, QString::fromLatin1(kKdvlTablo), kolonlar, rows);
  // Reopening makes the query read the row just written; without it Rapor would print the figures
  // of the previous run.
  ADOQueryToplam.close();
  ADOQueryToplam.open();
}

void TFormKdv_Raporlari::BitBtn1Click() {
  const int cikti = radioIndex(RadioGroup1);
  if (cikti == KdvlTasarla) {
    // Designing reads nothing anew: the template gets the rows of the last run, or none before the
    // first.
    Rapor().design(this);
    return;
  }
  kdvlKriter(*this);  // a number that is no whole number stops the run here
  if (!icmal()) Liste_Sorgusu_Ac();
  // This must come before Kdv_Rapor_Yaz, which reads the totals from the open dataset.
  Grup_Sorgusu_Ac();
  Kdv_Rapor_Yaz();
  // Set after all the reading steps, so an error in the first run leaves it false and Rapor hands
  // out a template without rows.
  okundu_ = true;
  if (cikti == KdvlYazici) {
    Rapor().preview(this);
    return;
  }
  // The window calls back into Rapor for each print or design, over the datasets opened above. It
  // is modal and lives in this call, so the captured window and its rows stay in place while it is
  // open.
  TFormKdv_Oran_Ekran ekran(this, [this] { return Rapor(); });
  ekran.Hazirla(icmal() ? TFormKdv_Oran_Ekran::Duzen::Fatura_Icmal : TFormKdv_Oran_Ekran::Duzen::Kdv_Listesi,
                icmal() ? &ADOQueryKdv_Rapor_Grup : &QueryKdvRapor);
  dialogs::exec(ekran);
}

// Builds the report from two sources: the rows of the list or of the totals per kind, and single
// variables from the Kdv_Rapor row. It runs no statement for the figures, so it can be called
// repeatedly after one run with the same result.
Report TFormKdv_Raporlari::Rapor() {
  Report report = Rapor_Sablonu(Label6->text());
  const QString tutar = kdvlTutarFormati();
  const bool grup = icmal();
  Dataset& d = grup ? ADOQueryKdv_Rapor_Grup : QueryKdvRapor;
  const QStringList& kolonlar = grup ? kKdvlGrupKolonlari : kKdvlListeKolonlari;
  // The rows, each with the sums of its kind for the template's group
  // footers (Tur_Kdv, Tur_Matrah).
  QStringList columns = kolonlar;
  columns << QStringLiteral("Tur_Kdv") << QStringLiteral("Tur_Matrah");
  QVector<QVariantList> rows;
  // Before the first run the template still gets its column names, with no rows, which is enough
  // to design it.
  if (okundu_ && d.active()) {
    QVector<int> idx;
    for (const QString& k : kolonlar) idx << d.field(k).index();
    const int cTur = d.field(QStringLiteral("Islem_Turu")).index();
    const int cKdv = d.field(QStringLiteral("Toplam_Kdv")).index();
    const int cMatrah = d.field(QStringLiteral("Toplam_Matrah")).index();
    // The key is the kind in Turkish upper case, so spellings that differ just in case share one
    // sum. The second pass has to build its key in the same way to find it.
    QHash<QString, QPair<double, double>> turToplami;
    // Two passes are needed because a row carries the sum of its whole kind, later rows included.
    // Three rows of one kind with VAT 10, 20 and 30 each get Tur_Kdv 60.
    for (int r = 0; r < d.recordCount(); ++r) {
      auto& t = turToplami[turkish::toUpper(d.valueAt(r, cTur).toString())];
      t.first += d.valueAt(r, cKdv).toDouble();
      t.second += d.valueAt(r, cMatrah).toDouble();
    }
    for (int r = 0; r < d.recordCount(); ++r) {
      QVariantList row;
      for (int i = 0; i < idx.size(); ++i) {
        QVariant v = d.valueAt(r, idx[i]);
        // The invoice number is rounded to a whole number, so 1024.0 goes out as 1024. A null
        // stays null and does not turn into invoice 0.
        if (kolonlar[i] == QLatin1String("Fatura_No") && !v.isNull()) v = qlonglong(std::llround(v.toDouble()));
        row << v;
      }
      const auto t = turToplami.value(turkish::toUpper(d.valueAt(r, cTur).toString()));
      // Appended in the order of the two extra column names above: VAT first, then base.
      row << t.first << t.second;
      rows.append(row);
    }
  }
  report.setRows(columns, rows);
  for (const char* f : {"Toplam_Kdv", "Toplam_Matrah", "Tur_Kdv", "Tur_Matrah"})
    report.setFormat(QString::fromLatin1(f), tutar);
  report.setFormat(QStringLiteral("Tarih"), QStringLiteral("dd.mm.yyyy"));
  // These totals sum the row columns and not Tur_Kdv or Tur_Matrah, which repeat on every row of a
  // kind and would be counted several times.
  report.setTotal(QStringLiteral("Kdv_Toplami"), QStringLiteral("Toplam_Kdv"));
  report.setTotal(QStringLiteral("Matrah_Toplami"), QStringLiteral("Toplam_Matrah"));

  // The Kdv_Rapor row: every kind's base, VAT and text, and the net VAT.
  Dataset& t = ADOQueryToplam;
  // The work table has a row only when the last run found totals. Otherwise the variables below
  // are still set, to empty values, so the template finds each name.
  const bool satir = okundu_ && t.active() && !t.isEmpty();
  if (satir) t.first();
  for (const Kdv_Rapor_Turu& k : Kdv_Rapor_Turleri) {
    for (const char* f : {k.matrah, k.kdv, k.metin}) {
      const QString name = QString::fromLatin1(f);
      report.setVariable(name, satir ? t.value(name) : QVariant());
    }
    report.setFormat(QString::fromLatin1(k.matrah), tutar);
    report.setFormat(QString::fromLatin1(k.kdv), tutar);
  }
  report.setVariable(QStringLiteral("Genel_Toplam"), satir ? t.value(QStringLiteral("Genel_Toplam")) : QVariant());
  report.setFormat(QStringLiteral("Genel_Toplam"), tutar);
  report.setVariable(QStringLiteral("I_Turu"), ComboBox2->currentText());
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  report.setVariable(QStringLiteral("Tarih_Aralik"), tarihAralik(CheckBox1->isChecked(), DateTimePicker1->date(),
                                                                 DateTimePicker2->date(), QStringLiteral(" - ")));
  return report;
}

// Sees the events of the window and of its controls. Once Esc has been handled the event stops
// here, so the control that had the focus does not act on it as well.
bool TFormKdv_Raporlari::eventFilter(QObject* watched, QEvent* event) {
  if (escapeCloses(this, event)) return true;
  return QWidget::eventFilter(watched, event);
}
