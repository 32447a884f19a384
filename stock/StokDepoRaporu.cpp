#include "stock/StokDepoRaporu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/Database.h"
#include "platform/ArrowFocus.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "stock/StokRaporKriter.h"

namespace {

const QString kFiyatBaslik = QStringLiteral("Genel Stok Durumu {Fiyat}");

// One work row, the "Giriş" and "Çıkış" totals of its key merged.
struct WorkRow {
  QString kod, depo, doviz, birim, ad, alisKur;
  QVariant alisFiyat;
  double giren = 0, cikan = 0, girenTL = 0, cikanTL = 0;
};

TekSutunListe grupListesi() {
  return {&DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"), QStringLiteral("Ürün Grubu Ara"),
          QStringLiteral("Ürün Grubu")};
}

TekSutunListe depoListesi() {
  return {&DataModule2->TableDepo, QStringLiteral("Depo"), QStringLiteral("Depo Ara"), QStringLiteral("Depo")};
}

}  // namespace

TFormDepo_Stok_Takip::TFormDepo_Stok_Takip(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDepo_Stok_Takip"));
  setWindowTitle(QStringLiteral("Stok Depo Raporu"));
  TableStok_Kalan_Rapor = new Dataset(&DataModule1->ADOZNTRapor);
  TableStok_Kalan_Rapor->name = QStringLiteral("TableStok_Kalan_Rapor");

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  int r = 0;
  Kriterler = new StokRaporKriter(this, criteria, r);
  CheckBox1 = Kriterler->CheckBox1;
  DateTimePicker1 = Kriterler->DateTimePicker1;
  DateTimePicker2 = Kriterler->DateTimePicker2;
  Edit1 = Kriterler->Edit1;
  Edit2 = Kriterler->Edit2;
  Edit3 = Kriterler->Edit3;
  Edit4 = Kriterler->Edit4;
  ++r;
  const AralikSatiri gruplar =
      aralikSatiri(this, criteria, r, QStringLiteral("Grup"),
                   {"Label5", "Edit7", "Edit8", "SpeedButton7", "SpeedButton8"}, grupListesi());
  Edit7 = gruplar.ilk;
  Edit8 = gruplar.son;
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems(
      {QStringLiteral("Hepsi"), QStringLiteral("İrsaliyeli Fatura"), QStringLiteral("Fatura"), QStringLiteral("Fiş")});
  ++r;
  criteria->addWidget(namedLabel(this, "Label6", QStringLiteral("Fiş Türü")), r, 0);
  criteria->addWidget(ComboBox1, r, 1);
  layout->addLayout(criteria);

  // The choices out of view: each stays at its default, so they narrow or
  // sort nothing unless set from code.
  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* gizli = new QGridLayout(Panel2);
  CheckBoxKonsinye = new QCheckBox(QStringLiteral("Konsinye İşlemleri Dahil"), Panel2);
  CheckBoxKonsinye->setObjectName(QStringLiteral("CheckBoxKonsinye"));
  CheckBoxKonsinye->setChecked(true);
  CheckBoxDoviz = new QCheckBox(QStringLiteral("Dövize Göre Sırala"), Panel2);
  CheckBoxDoviz->setObjectName(QStringLiteral("CheckBoxDoviz"));
  auto* sira = new QGroupBox(QStringLiteral("Sıralama"), Panel2);
  sira->setObjectName(QStringLiteral("RadioGroup2"));
  auto* siraBox = new QVBoxLayout(sira);
  RadioSiraStok = new QRadioButton(QStringLiteral("Stok Kodu"), sira);
  RadioSiraStok->setObjectName(QStringLiteral("RadioSiraStok"));
  RadioSiraDepo = new QRadioButton(QStringLiteral("Depo"), sira);
  RadioSiraDepo->setObjectName(QStringLiteral("RadioSiraDepo"));
  siraBox->addWidget(RadioSiraStok);
  siraBox->addWidget(RadioSiraDepo);
  RadioSiraStok->setChecked(true);
  RadioSiraDepo->hide();
  auto* doviz = new QGroupBox(QStringLiteral("Döviz"), Panel2);
  doviz->setObjectName(QStringLiteral("RadioGroup3"));
  auto* dovizBox = new QVBoxLayout(doviz);
  RadioYerelPara = new QRadioButton(Yerel_Para_Kodu + QStringLiteral(" Cinsinden"), doviz);
  RadioYerelPara->setObjectName(QStringLiteral("RadioYerelPara"));
  RadioIslemDovizi = new QRadioButton(QStringLiteral("İşlem Dövizi"), doviz);
  RadioIslemDovizi->setObjectName(QStringLiteral("RadioIslemDovizi"));
  dovizBox->addWidget(RadioYerelPara);
  dovizBox->addWidget(RadioIslemDovizi);
  RadioYerelPara->setChecked(true);
  const AralikSatiri depolar =
      aralikSatiri(Panel2, gizli, 0, QStringLiteral("Depo"),
                   {"Label3", "Edit5", "Edit6", "SpeedButton5", "SpeedButton6"}, depoListesi());
  Edit5 = depolar.ilk;
  Edit6 = depolar.son;
  ComboBox2 = new QComboBox(Panel2);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->addItems(
      {QStringLiteral("Hepsi"), QStringLiteral("Hammadde"), QStringLiteral("Yarı Mamül"), QStringLiteral("Mamül")});
  gizli->addWidget(namedLabel(Panel2, "Label4", QStringLiteral("Ürün Tipi")), 1, 0);
  gizli->addWidget(ComboBox2, 1, 1);
  gizli->addWidget(CheckBoxKonsinye, 2, 0);
  gizli->addWidget(CheckBoxDoviz, 2, 1);
  gizli->addWidget(sira, 3, 0);
  gizli->addWidget(doviz, 3, 1);
  Panel2->hide();
  layout->addWidget(Panel2);

  auto* choices = new QHBoxLayout;
  auto* fiyat = new QGroupBox(QStringLiteral("Fiyat"), this);
  fiyat->setObjectName(QStringLiteral("RadioGroup1"));
  auto* fiyatBox = new QVBoxLayout(fiyat);
  RadioFiyat = new QRadioButton(QStringLiteral("Fiyat"), fiyat);
  RadioFiyatKdv = new QRadioButton(QStringLiteral("Fiyat+Kdv"), fiyat);
  fiyatBox->addWidget(RadioFiyat);
  fiyatBox->addWidget(RadioFiyatKdv);
  RadioFiyat->setChecked(true);
  auto* tip = new QGroupBox(QStringLiteral("Rapor Tipi"), this);
  tip->setObjectName(QStringLiteral("GroupBox1"));
  auto* tipBox = new QVBoxLayout(tip);
  RadioEkran = new QRadioButton(QStringLiteral("Ekran"), tip);
  RadioYazdir = new QRadioButton(QStringLiteral("Yazdır"), tip);
  RadioDuzenle = new QRadioButton(QStringLiteral("Düzenle"), tip);
  for (QRadioButton* b : {RadioEkran, RadioYazdir, RadioDuzenle}) tipBox->addWidget(b);
  RadioEkran->setChecked(true);
  choices->addWidget(fiyat);
  choices->addWidget(tip);
  layout->addLayout(choices);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);
  auto* buttons = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Rapor Düzenle"), ButtonFocus::Takes);
  QPushButton* kapat = namedButton(this, "BitBtn1", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(kapat);
  layout->addLayout(buttons);

  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  moveFocusWithArrows(this);
}

TFormDepo_Stok_Takip::~TFormDepo_Stok_Takip() { delete TableStok_Kalan_Rapor; }

bool TFormDepo_Stok_Takip::fiyatModu() const { return windowTitle() == kFiyatBaslik; }

QString TFormDepo_Stok_Takip::sablon() const {
  return fiyatModu() ? QStringLiteral("G_Fiyat") : QStringLiteral("Depo_Rapor");
}

void TFormDepo_Stok_Takip::showEvent(QShowEvent* event) {
  Kriterler->setTarih(QDate::currentDate());
  QDialog::showEvent(event);
}

void TFormDepo_Stok_Takip::StokSec(QLineEdit* code, QLineEdit* name) { Kriterler->StokSec(code, name); }

void TFormDepo_Stok_Takip::GrupSec(QLineEdit* box) { tekSutunSec(box, grupListesi(), this); }

void TFormDepo_Stok_Takip::DepoSec(QLineEdit* box) { tekSutunSec(box, depoListesi(), this); }

DepoStokKriter TFormDepo_Stok_Takip::kriter() const {
  DepoStokKriter k;
  k.tarih = CheckBox1->isChecked();
  k.ilk = DateTimePicker1->date();
  k.son = DateTimePicker2->date();
  k.kod1 = Edit1->text();
  k.kod2 = Edit2->text();
  k.grup1 = Edit7->text();
  k.grup2 = Edit8->text();
  k.fisTuru = ComboBox1->currentText();
  k.kdvli = RadioFiyatKdv->isChecked();
  k.fiyatModu = fiyatModu();
  k.depo1 = Edit5->text();
  k.depo2 = Edit6->text();
  k.konsinye = CheckBoxKonsinye->isChecked();
  k.urunTipi = ComboBox2->currentText();
  k.islemDovizi = RadioIslemDovizi->isChecked();
  k.dovizeGore = CheckBoxDoviz->isChecked();
  k.depoyaGore = RadioSiraDepo->isChecked();
  return k;
}

void TFormDepo_Stok_Takip::Doldur() {
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  TableStok_Kalan_Rapor->close();
  const DepoStokKriter k = kriter();
  Depo_Stok_Doldur(DataModule1->ADOZNT, rapor, k, Yerel_Para_Kodu, [this](int p) { ProgressBar1->setValue(p); });
  TableStok_Kalan_Rapor->setSql(QStringLiteral("Select * From Stok_Kalan_Rapor Order By ") + Depo_Stok_Sirasi(k));
  TableStok_Kalan_Rapor->open();
}

QString Depo_Stok_Sirasi(const DepoStokKriter& k) {
  QString order = k.depoyaGore ? QStringLiteral("Depo, Stok_Kodu") : QStringLiteral("Stok_Kodu, Depo");
  return k.dovizeGore ? QStringLiteral("Doviz, ") + order : order;
}

int Depo_Stok_Doldur(Connection& company, Connection& rapor, const DepoStokKriter& k, const QString& yerelPara,
                     const std::function<void(int)>& progress) {
  // The totals of one direction, grouped by the company database and merged
  // here by (code, warehouse, currency): the work table lives in another
  // database, so its rows are written afterwards, each once.
  const QString deger = k.islemDovizi ? (k.kdvli ? QStringLiteral("Kalan_Kendi") : QStringLiteral("Kalan_Kdvsiz_Kendi"))
                                      : (k.kdvli ? QStringLiteral("Kalan") : QStringLiteral("TLTutar"));
  const QString doviz = k.islemDovizi ? QStringLiteral("Satis_Alt.Fiyat_Kur") : QStringLiteral("''");
  QString base =
      QStringLiteral(
          "Select Satis_Alt.Mal_Kodu, Satis_Alt.Depo, Sum(Satis_Alt.Miktar*Birim.Miktar), Sum(Satis_Alt.%1), "
          "Stok.Birim, Stok.Mal_Adi, Stok.Alis_Fiyat1, Stok.Alis_Kur1, %2 From Satis_Alt, Birim, Stok "
          "Where Satis_Alt.Stok='EVET' and Satis_Alt.Genel_Islem=:Genel_Islem "
          "and Stok.Mal_Kodu=Birim.Mal_Kodu and Stok.Mal_Kodu=Satis_Alt.Mal_Kodu "
          "and Birim.Birim=Satis_Alt.Miktar_Birim")
          .arg(deger, doviz);
  SqlParams params;
  if (k.tarih) {
    // Both days whole, whatever the lines' time.
    base += QStringLiteral(" and Satis_Alt.Tarih>=:Tarih1 and Satis_Alt.Tarih<:Tarih2");
    params.append({QStringLiteral("Tarih1"), QDateTime(k.ilk, QTime(0, 0))});
    params.append({QStringLiteral("Tarih2"), QDateTime(k.son.addDays(1), QTime(0, 0))});
  }
  const auto range = [&](const QString& value, const char* condition, const char* name) {
    if (value.isEmpty()) return;
    base += QLatin1String(condition);
    params.append({QString::fromLatin1(name), value});
  };
  range(k.kod1, " and Satis_Alt.Mal_Kodu>=:Kod1", "Kod1");
  range(k.kod2, " and Satis_Alt.Mal_Kodu<=:Kod2", "Kod2");
  range(k.grup1, " and Stok.Mal_Grubu>=:Grup1", "Grup1");
  range(k.grup2, " and Stok.Mal_Grubu<=:Grup2", "Grup2");
  range(k.depo1, " and Satis_Alt.Depo>=:Depo1", "Depo1");
  range(k.depo2, " and Satis_Alt.Depo<=:Depo2", "Depo2");
  if (k.fisTuru != QLatin1String("Hepsi")) {
    base += QStringLiteral(" and Satis_Alt.Islem_No In (Select Kayit_No From Satis_Islem Where Fis_Turu=:Fis_Turu)");
    params.append({QStringLiteral("Fis_Turu"), k.fisTuru});
  }
  // Consignment lines carry the kind "K"; lines without a kind stay in.
  if (!k.konsinye) base += QStringLiteral(" and (Satis_Alt.Islem_Tip<>'K' or Satis_Alt.Islem_Tip is Null)");
  // Raw materials are not produced; semi-finished goods are produced and go
  // into another product's tree; finished goods are produced and go into none.
  if (k.urunTipi == QLatin1String("Hammadde")) {
    base += QStringLiteral(" and (Stok.Uretilen_Mamul='False' or Stok.Uretilen_Mamul is Null)");
  } else if (k.urunTipi == QStringLiteral("Yarı Mamül") || k.urunTipi == QStringLiteral("Mamül")) {
    base += QStringLiteral(" and Stok.Uretilen_Mamul='True' and Stok.Mal_Kodu %1 "
                           "(Select Alt_Stok_Kodu From Urun_Agaci Where Alt_Stok_Kodu is not Null)")
                .arg(k.urunTipi == QStringLiteral("Mamül") ? QStringLiteral("not in") : QStringLiteral("in"));
  }
  base += QStringLiteral(
      " Group By Satis_Alt.Mal_Kodu, Stok.Mal_Adi, Stok.Birim, Satis_Alt.Depo, Stok.Alis_Fiyat1, Stok.Alis_Kur1");
  if (k.islemDovizi) base += QStringLiteral(", Satis_Alt.Fiyat_Kur");

  QVector<WorkRow> rows;
  QHash<QString, int> byKey;
  for (const bool giris : {true, false}) {
    SqlParams p = params;
    p.append({QStringLiteral("Genel_Islem"), giris ? QStringLiteral("Giriş") : QStringLiteral("Çıkış")});
    QSqlQuery& q = company.run(base, p);
    while (q.next()) {
      const QString kod = q.value(0).toString();
      if (kod.isEmpty()) continue;
      const QString depo = k.fiyatModu ? QString() : q.value(1).toString();
      const QString para = k.islemDovizi ? q.value(8).toString() : yerelPara;
      const QString key = kod + QChar(0x1f) + depo + QChar(0x1f) + para;
      auto found = byKey.constFind(key);
      if (found == byKey.cend()) {
        WorkRow w;
        w.kod = kod;
        w.depo = depo;
        w.doviz = para;
        w.birim = q.value(4).toString();
        w.ad = q.value(5).toString();
        w.alisFiyat = q.value(6);
        w.alisKur = q.value(7).toString();
        found = byKey.insert(key, rows.size());
        rows << w;
      }
      WorkRow& w = rows[*found];
      (giris ? w.giren : w.cikan) += q.value(2).toDouble();
      (giris ? w.girenTL : w.cikanTL) += q.value(3).toDouble();
    }
    company.release(q);
    if (progress) progress(giris ? 50 : 100);
  }

  rapor.makeTemporaryTwin(QStringLiteral("Stok_Kalan_Rapor"));
  Transaction t(rapor);
  rapor.exec(QStringLiteral("DELETE FROM Stok_Kalan_Rapor"));
  // Many rows a statement: a report of every card in every warehouse is
  // written in a few thousand round trips instead of one per row.
  const QStringList columns = QStringLiteral(
                                  "Stok_Kodu Depo Doviz Birim Stok_Adi Giren Cikan Giren_TL Cikan_TL Kalan Kalan_TL "
                                  "Son_Alis_Fiyat Son_Alis_Fiyat_Doviz")
                                  .split(QLatin1Char(' '));
  const int width = columns.size();
  constexpr int kBatch = 100;
  SqlParams batch(kBatch * width);
  for (int r = 0; r < kBatch; ++r)
    for (int c = 0; c < width; ++c) batch[r * width + c].first = columns.at(c) + QStringLiteral("_%1").arg(r);
  const auto insertOf = [&](int count) -> QString {
    QStringList values;
    for (int r = 0; r < count; ++r) {
      QStringList names;
      for (int c = 0; c < width; ++c) names << QLatin1Char(':') + batch.at(r * width + c).first;
      values << QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("INSERT INTO Stok_Kalan_Rapor (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES ") + values.join(QStringLiteral(", "));
  };
  const QString fullInsert = insertOf(kBatch);
  const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
  int filled = 0;
  for (int i = 0; i < rows.size(); ++i) {
    const WorkRow& w = rows.at(i);
    const QVariant values[] = {
        w.kod,     orNull(w.depo), orNull(w.doviz),   orNull(w.birim),       orNull(w.ad), w.giren,          w.cikan,
        w.girenTL, w.cikanTL,      w.giren - w.cikan, w.girenTL - w.cikanTL, w.alisFiyat,  orNull(w.alisKur)};
    for (int c = 0; c < width; ++c) batch[filled * width + c].second = values[c];
    if (++filled == kBatch) {
      rapor.exec(fullInsert, batch);
      filled = 0;
    }
  }
  if (filled > 0) rapor.exec(insertOf(filled), batch.mid(0, filled * width));
  t.commit();
  return rows.size();
}

void TFormDepo_Stok_Takip::BitBtn2Click() {
  ProgressBar1->setValue(0);
  Doldur();
  const bool fiyatli = fiyatModu();
  // Grouped by stock code, or by warehouse when sorted so; not at all when
  // the warehouses are merged.
  const QString grup =
      fiyatli ? QString() : (kriter().depoyaGore ? QStringLiteral("Depo") : QStringLiteral("Stok_Kodu"));
  if (RadioEkran->isChecked()) {
    WindowRequest r;
    r.windowClass = QStringLiteral("TFormReyon_Rapor_Ekran");
    r.caption = QStringLiteral("Stok Genel Durumu");
    r.dataSource = TableStok_Kalan_Rapor;
    r.owner = this;
    r.showing = Showing::Modal;
    r.extra.insert(QStringLiteral("Grup"), grup);
    // The grid prints "G_Fiyat" in price mode and "Depo_Rapor" otherwise:
    // its caption here names neither template.
    r.extra.insert(QStringLiteral("Sablon"), sablon());
    QStringList shown{QStringLiteral("Giren_TL"), QStringLiteral("Cikan_TL"), QStringLiteral("Kalan_TL"),
                      QStringLiteral("Doviz")};
    if (!fiyatli) shown << QStringLiteral("Depo");
    r.extra.insert(QStringLiteral("Goster"), shown);
    r.extra.insert(QStringLiteral("Gizle"), QStringList{QStringLiteral("Reyon")});
    windows::exec(r);
  } else {
    Stok_Kalan_Yazdir(this, TableStok_Kalan_Rapor, sablon(), grup, RadioDuzenle->isChecked());
  }
}

void Stok_Kalan_Yazdir(QWidget* owner, Dataset* data, const QString& sablon, const QString& groupField, bool design) {
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, sablon + QStringLiteral(".frf"));
  // Without the company's own template the shipped one serves; designed, it
  // is saved as the company's.
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(sablon + QStringLiteral(".kreport")));
    if (report) report->setFileName(Report::templatePath(folder, sablon + QStringLiteral(".frf")));
  }
  if (!report) throw UserError(sablon + QStringLiteral(" rapor şablonu okunamadı."), QStringLiteral("Yazdır"));
  report->setDataset(data);
  static const QHash<QString, QString> basliklar{{QStringLiteral("Stok_Kodu"), QStringLiteral("STOK KODU")},
                                                 {QStringLiteral("Depo"), QStringLiteral("DEPO")},
                                                 {QStringLiteral("Reyon"), QStringLiteral("REYON")}};
  const QString grup = groupField.isEmpty() ? QStringLiteral("Stok_Kodu") : groupField;
  report->setVariable(QStringLiteral("GrupSart"), QStringLiteral("[TableStok_Kalan_Rapor.\"%1\"]").arg(grup));
  report->setVariable(QStringLiteral("Grup_Baslik"), basliklar.value(grup));
  for (const char* n : {"Giren", "Cikan", "Kalan"})
    if (!Miktar_Formati.isEmpty()) report->setFormat(QString::fromLatin1(n), Miktar_Formati);
  for (const char* n : {"Giren_TL", "Cikan_TL", "Kalan_TL", "Son_Alis_Fiyat"})
    if (!Fiyat_Formati.isEmpty()) report->setFormat(QString::fromLatin1(n), Fiyat_Formati);
  if (design) {
    report->design(owner);
  } else {
    report->preview(owner);
  }
}
