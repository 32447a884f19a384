#include "reports/Depo_Raporu.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "common/StokRaporKriter.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/TurkishText.h"

TFormAlisMaliyet* FormAlisMaliyet = nullptr;

namespace {

QString drL(const char* s) { return QString::fromUtf8(s); }

QString drFiyatFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }
QString drMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

// A radio group laid out top to bottom; its radio buttons are its items in
// creation order, as the presets number them.
TekSutunListe drDepoListesi() {
  return {&DataModule2->TableDepo, QStringLiteral("Depo"), QStringLiteral("Depo Ara"), QStringLiteral("Depo")};
}

TekSutunListe drGrupListesi() {
  return {&DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"), QStringLiteral("Grup Ara"),
          QStringLiteral("Stok Grubu")};
}

// The fields of Maliyet_Analiz the grid lists hidden, for the user to show.
const char* const kDrGizliAlanlar[] = {"Kayit_No", "Tarih", "Islem_Turu", "Fis_No", "A_B_Fiyat", "C_B_Fiyat",
                                       "C_Miktar", "C_Tutar", "Kar", "Yuzde", "Son_Satir"};

}  // namespace

// ---- The criteria dialog both costing windows are made of

MaliyetPenceresi::MaliyetPenceresi(QWidget* parent, const char* objectName, const QString& caption,
                                   const QString& runCaption, const QStringList& siralama, int siralamaIndex)
    : QDialog(parent),
      gorunum_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)),
      ADOQueryDepo_Rapor(*gorunum_),
      cikti_(std::make_unique<ReportOutput>(QString())) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(caption);
  setModal(true);
  ADOQueryDepo_Rapor.name = QStringLiteral("ADOQueryDepo_Rapor");
  for (const char* f : {"Maliyet", "A_Tutar", "C_Tutar", "Kar", "Yuzde"})
    ADOQueryDepo_Rapor.field(QString::fromLatin1(f)).displayFormat = drFiyatFormati();
  ADOQueryDepo_Rapor.field(QStringLiteral("A_Miktar")).displayFormat = drMiktarFormati();
  cikti_->setDataset(&ADOQueryDepo_Rapor);
  cikti_->setPrepare([this](Report& report) { raporuHazirla(report); });

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int r = 0;
  CheckBox3 = new QCheckBox(QStringLiteral("Tarih"), this);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  for (DateEdit* d : {DateTimePicker1, DateTimePicker2}) d->setDate(QDate::currentDate());
  grid->addWidget(CheckBox3, r, 0);
  grid->addWidget(DateTimePicker1, r, 1);
  grid->addWidget(DateTimePicker2, r, 3);
  ++r;

  // The item code rows: a code typed, or one the search fills (the "from"
  // search fills the "to" pair too; a cancel empties the button's own
  // pair), with its card's name beside it.
  const auto stokSatiri = [&](const char* label, const char* code, const char* name, const char* button) {
    QLineEdit* c = upperCaseEdit(this, code);
    QLineEdit* n = readOnlyEdit(this, name);
    showStockName(c, n);
    QToolButton* b = speedButton(this, button, QStringLiteral("…"), drL(label));
    grid->addWidget(namedLabel(this, QByteArray("Label").append(code).constData(), drL(label)), r, 0);
    grid->addWidget(c, r, 1);
    grid->addWidget(b, r, 2);
    grid->addWidget(n, r, 3);
    ++r;
    return std::tuple{c, n, b};
  };
  std::tie(Edit1, Edit7, SpeedButton1) = stokSatiri("Ürün Kodu1", "Edit1", "Edit7", "SpeedButton1");
  std::tie(Edit2, Edit8, SpeedButton2) = stokSatiri("Ürün Kodu2", "Edit2", "Edit8", "SpeedButton2");
  const auto stokSec = [this](QLineEdit* code, QLineEdit* name, QLineEdit* code2, QLineEdit* name2) {
    ::stokSec(this, code, name, code2, name2);
  };
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [=, this] { stokSec(Edit1, Edit7, Edit2, Edit8); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [=, this] { stokSec(Edit2, Edit8, nullptr, nullptr); });

  // The one-column ranges: the "from" list fills the "to" box too; a cancel
  // empties the button's own box.
  const auto listeSatiri = [&](const char* label, const char* name, const char* button) {
    QLineEdit* box = readOnlyEdit(this, name);
    QToolButton* b = speedButton(this, button, QStringLiteral("…"), drL(label));
    QLabel* l = namedLabel(this, QByteArray("Label").append(name).constData(), drL(label));
    grid->addWidget(l, r, 0);
    grid->addWidget(box, r, 1);
    grid->addWidget(b, r, 2);
    ++r;
    return std::tuple{box, b, l};
  };
  QLabel* depoEtiket1;
  QLabel* depoEtiket2;
  std::tie(Edit3, SpeedButton3, std::ignore) = listeSatiri("Ürün Grubu1", "Edit3", "SpeedButton3");
  std::tie(Edit4, SpeedButton4, std::ignore) = listeSatiri("Ürün Grubu2", "Edit4", "SpeedButton4");
  std::tie(Edit5, SpeedButton5, depoEtiket1) = listeSatiri("Depo1", "Edit5", "SpeedButton5");
  std::tie(Edit6, SpeedButton6, depoEtiket2) = listeSatiri("Depo2", "Edit6", "SpeedButton6");
  depoSatirlari_ = {depoEtiket1, Edit5, SpeedButton5, depoEtiket2, Edit6, SpeedButton6};
  const auto listeSec = [this](QToolButton* b, QLineEdit* box, QLineEdit* ikinci, TekSutunListe (*liste)()) {
    connectGuarded(b, &QToolButton::clicked, this, [this, box, ikinci, liste] {
      tekSutunSec(box, liste(), this);
      if (ikinci && !box->text().isEmpty()) ikinci->setText(box->text());
    });
  };
  listeSec(SpeedButton3, Edit3, Edit4, drGrupListesi);
  listeSec(SpeedButton4, Edit4, nullptr, drGrupListesi);
  listeSec(SpeedButton5, Edit5, Edit6, drDepoListesi);
  listeSec(SpeedButton6, Edit6, nullptr, drDepoListesi);
  grid->setColumnMinimumWidth(1, 150);
  grid->setColumnMinimumWidth(3, 200);
  grid->setColumnStretch(4, 1);
  layout->addLayout(grid);

  // The switches.
  auto* secenekler = new QHBoxLayout;
  GroupBox1 = new QGroupBox(QStringLiteral("Grupla"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* gl = new QVBoxLayout(GroupBox1);
  CheckBox1 = new QCheckBox(QStringLiteral("Depo"), GroupBox1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox2 = new QCheckBox(QStringLiteral("Fiyat"), GroupBox1);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setChecked(true);
  gl->addWidget(CheckBox1);
  gl->addWidget(CheckBox2);
  gl->addStretch(1);
  RadioGroup4 = radioGroup(this, "RadioGroup4", QStringLiteral("Kdv"), {QStringLiteral("Fiyat"), drL("Fiyat+Kdv")}, 0);
  RadioGroup1 = radioGroup(this, "RadioGroup1", drL("Sıralama"), siralama, siralamaIndex);
  RadioGroup3 = radioGroup(this, "RadioGroup3", QStringLiteral("Fiyat"),
                             {Yerel_Para_Kodu + QStringLiteral(" Cinsinden"), drL("Kendi Dövizinden")}, 0);
  RadioGroup5 = radioGroup(this, "RadioGroup5", drL("Envanter Türü"),
                             {QStringLiteral("Fifo"), QStringLiteral("Lifo"), QStringLiteral("Ortalama")}, 0);
  RadioGroup2 = radioGroup(this, "RadioGroup2", drL("Çıktı Birim"),
                             {QStringLiteral("Ekran"), drL("Yazıcı"), drL("Düzenle")}, CiktiYazici);
  for (QWidget* w : std::initializer_list<QWidget*>{GroupBox1, RadioGroup4, RadioGroup1, RadioGroup3, RadioGroup5, RadioGroup2})
    secenekler->addWidget(w);
  secenekler->addStretch(1);
  layout->addLayout(secenekler);

  Label8 = namedLabel(this, "Label8", QString());
  // One line, empty or not, and never wider than the window: what a run
  // writes into it moves nothing.
  Label8->setMinimumHeight(Label8->fontMetrics().height());
  Label8->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  layout->addWidget(Label8);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);
  busy_ = makeBusyLabel(this);
  layout->addWidget(busy_);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", runCaption, ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

MaliyetPenceresi::~MaliyetPenceresi() = default;

MaliyetKriter MaliyetPenceresi::kriter() const {
  MaliyetKriter k;
  k.tarih = CheckBox3->isChecked();
  k.ilk = DateTimePicker1->date();
  k.son = DateTimePicker2->date();
  k.kod1 = Edit1->text();
  k.kod2 = Edit2->text();
  oneCodeOrRange(k);
  k.grup1 = Edit3->text();
  k.grup2 = Edit4->text();
  k.depo1 = Edit5->text();
  k.depo2 = Edit6->text();
  k.depoyaGore = CheckBox1->isChecked();
  k.fiyatli = CheckBox2->isChecked();
  k.kdvli = radioIndex(RadioGroup4) == 1;
  k.kendiDoviz = radioIndex(RadioGroup3) == 1;
  k.yontem = MaliyetYontemi(std::max(0, radioIndex(RadioGroup5)));
  k.urunSirasi = RadioGroup1->findChildren<QRadioButton*>().size() == 1 || radioIndex(RadioGroup1) == 0;
  return k;
}

QString MaliyetPenceresi::sablonAdi() const { return CheckBox1->isChecked() ? depoSablon_ : tekSablon_; }

void MaliyetPenceresi::hesaplarken(const std::function<void()>& work) {
  ProgressBar1->setValue(0);
  whileBusy(busy_, BitBtn1, work);
}

void MaliyetPenceresi::sonucuBildir(const MaliyetSonucu& sonuc) {
  QStringList metin;
  if (!sonuc.sifirMiktarlilar.isEmpty())
    metin << drL("Miktarı sıfır olan satırları bulunan ürünler hesaba katılmadı:\n") +
                 sonuc.sifirMiktarlilar.join(QLatin1Char('\n'));
  if (!sonuc.birimUyarilari.isEmpty())
    metin << drL("Birim çevrimi bulunamayan satırlar hesaba katılmadı:\n") + sonuc.birimUyarilari.join(QLatin1Char('\n'));
  if (!metin.isEmpty()) dialogs::warning(metin.join(QStringLiteral("\n\n")), drL("Maliyet"));
}

void MaliyetPenceresi::gorunumuAc(const QString& sql) {
  ADOQueryDepo_Rapor.close();
  ADOQueryDepo_Rapor.setSql(sql);
  ADOQueryDepo_Rapor.open();
}

void MaliyetPenceresi::ciktiVer(int cikti, const std::function<void()>& ekran) {
  cikti_->setSablon(sablonAdi());
  cikti_->setVariable(QStringLiteral("Tarih_Aralik"),
                      tarihAralik(CheckBox3->isChecked(), DateTimePicker1->date(), DateTimePicker2->date(),
                                  QStringLiteral(" - ")));
  cikti_->setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  cikti_->setVariable(QStringLiteral("DATE"), QDate::currentDate());
  // The costing method, as the "Envanter Türü" box names it.
  QString yontem;
  for (QRadioButton* b : RadioGroup5->findChildren<QRadioButton*>())
    if (b->isChecked()) yontem = b->text();
  cikti_->setVariable(QStringLiteral("Yontem"), yontem);
  if (cikti == CiktiEkran) {
    if (ekran) ekran();
    return;
  }
  Report& report = cikti_->load();
  if (cikti == CiktiDuzenle) report.design(this);
  else report.preview(this);
}

// The print's rows are the display's, in the order of the template's groups
// (currency, warehouse with "Depo", item; the profit by warehouse by item
// only), each with the totals of its groups, made here from the rows
// themselves: a second statement over the work table would read another
// connection's empty table, the rows living in the report connection's
// temporary twin. The report engine prints every group's header and footer
// at any break, so a group's heading is set on its first row only and its
// totals on its last row only (empty elsewhere); the innermost group's
// footer is read at its last row too. Columns: "<Level>_Basligi" (the
// warehouse heading), "<Level>_Toplam_Basligi" and "<Level>_<sum>" for the
// levels Doviz, Depo and Urun and the sums A_Miktar, A_Tutar (and C_Tutar,
// Kar, Yuzde for the profit); the grand totals are the values
// "Genel_<sum>" with "Genel_Doviz", their amounts left empty when the rows
// are in more than one currency.
void MaliyetPenceresi::raporuHazirla(Report& report) {
  Dataset& ds = ADOQueryDepo_Rapor;
  const bool depo = CheckBox1->isChecked();
  struct Seviye {
    QString ad, kolon;
  };
  QVector<Seviye> seviyeler;
  // The on-hand rows may be in their lines' own currencies; the profit's
  // are all in local currency.
  if (!karAnalizi_) seviyeler << Seviye{QStringLiteral("Doviz"), QStringLiteral("Doviz")};
  if (depo && !karAnalizi_) seviyeler << Seviye{QStringLiteral("Depo"), QStringLiteral("Depo")};
  if (depo || !karAnalizi_) seviyeler << Seviye{QStringLiteral("Urun"), QStringLiteral("Urun_Kodu")};
  QStringList toplanan{QStringLiteral("A_Miktar"), QStringLiteral("A_Tutar")};
  if (karAnalizi_) toplanan << QStringLiteral("C_Tutar") << QStringLiteral("Kar");

  QStringList kolonlar;
  QVector<QVariantList> satirlar;
  if (ds.active()) {
    for (const Field* f : ds.fields()) kolonlar << f->fieldName();
    for (int r = 0; r < ds.recordCount(); ++r) {
      QVariantList row;
      for (int c = 0; c < ds.fieldCount(); ++c) row << ds.valueAt(r, c);
      satirlar << row;
    }
  }
  const auto kolon = [&](const QString& name) {
    for (int c = 0; c < kolonlar.size(); ++c)
      if (kolonlar.at(c).compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
  };
  QVector<int> anahtar;
  for (const Seviye& s : seviyeler) anahtar << kolon(s.kolon);
  QVector<int> tutar;
  for (const QString& t : toplanan) tutar << kolon(t);
  const int cDoviz = kolon(QStringLiteral("Doviz")), cDepo = kolon(QStringLiteral("Depo")),
            cKod = kolon(QStringLiteral("Urun_Kodu"));
  const auto metin = [&](const QVariantList& row, int c) { return c >= 0 ? row.at(c).toString() : QString(); };
  const auto sayi = [&](const QVariantList& row, int c) { return c >= 0 ? row.at(c).toDouble() : 0.0; };

  // In the order the template's groups sort them (empty first, then the
  // Turkish order), which the report then keeps.
  std::stable_sort(satirlar.begin(), satirlar.end(), [&](const QVariantList& a, const QVariantList& b) {
    for (int c : anahtar) {
      if (c < 0) continue;
      const QString x = a.at(c).toString(), y = b.at(c).toString();
      if (x.isEmpty() != y.isEmpty()) return x.isEmpty();
      if (const int k = turkish::compare(x, y); k != 0) return k < 0;
    }
    return false;
  });
  // The rows of one group at a level: equal keys down to that level.
  const auto ayniGrup = [&](const QVariantList& a, const QVariantList& b, int seviye) {
    for (int i = 0; i <= seviye; ++i)
      if (anahtar[i] >= 0 && a.at(anahtar[i]).toString() != b.at(anahtar[i]).toString()) return false;
    return true;
  };
  const auto yuzde = [](double kar, double maliyet) { return maliyet > 0 ? kar * 100 / maliyet : 0.0; };

  const int n = int(satirlar.size());
  QVector<QVariantList> ekler(n);
  for (int i = 0; i < seviyeler.size(); ++i) {
    const QString& ad = seviyeler[i].ad;
    kolonlar << ad + QStringLiteral("_Basligi") << ad + QStringLiteral("_Toplam_Basligi");
    for (const QString& t : toplanan) kolonlar << ad + QLatin1Char('_') + t;
    if (karAnalizi_) kolonlar << ad + QStringLiteral("_Yuzde");
    for (int bas = 0; bas < n;) {
      int son = bas;
      while (son + 1 < n && ayniGrup(satirlar[son + 1], satirlar[bas], i)) ++son;
      QVector<double> toplam(tutar.size(), 0.0);
      for (int r = bas; r <= son; ++r)
        for (int k = 0; k < tutar.size(); ++k) toplam[k] += sayi(satirlar[r], tutar[k]);
      const QVariantList& ilk = satirlar[bas];
      QString baslik, toplamBasligi;
      if (ad == QLatin1String("Doviz")) {
        toplamBasligi = metin(ilk, cDoviz) + QStringLiteral(" Toplamı");
      } else if (ad == QLatin1String("Depo")) {
        baslik = QStringLiteral("Depo: ") + metin(ilk, cDepo);
        toplamBasligi = metin(ilk, cDepo) + QStringLiteral(" Toplamı");
      } else {
        toplamBasligi = metin(ilk, cKod) + QStringLiteral(" Toplamı");
      }
      for (int r = bas; r <= son; ++r) {
        QVariantList& ek = ekler[r];
        ek << (r == bas ? QVariant(baslik) : QVariant()) << (r == son ? QVariant(toplamBasligi) : QVariant());
        for (double t : toplam) ek << (r == son ? QVariant(t) : QVariant());
        if (karAnalizi_) ek << (r == son ? QVariant(yuzde(toplam[3], toplam[1])) : QVariant());
      }
      bas = son + 1;
    }
  }
  for (int r = 0; r < n; ++r) satirlar[r] << ekler[r];
  report.setRows(kolonlar, satirlar);

  // The grand totals: the quantity always, the amounts of one currency.
  QStringList dovizler;
  for (const QVariantList& row : satirlar)
    if (!dovizler.contains(metin(row, cDoviz))) dovizler << metin(row, cDoviz);
  const bool tekDoviz = dovizler.size() <= 1;
  QVector<double> genel(tutar.size(), 0.0);
  for (const QVariantList& row : satirlar)
    for (int k = 0; k < tutar.size(); ++k) genel[k] += sayi(row, tutar[k]);
  for (int k = 0; k < toplanan.size(); ++k)
    report.setVariable(QStringLiteral("Genel_") + toplanan[k], k == 0 || tekDoviz ? QVariant(genel[k]) : QVariant());
  if (karAnalizi_)
    report.setVariable(QStringLiteral("Genel_Yuzde"), tekDoviz ? QVariant(yuzde(genel[3], genel[1])) : QVariant());
  report.setVariable(QStringLiteral("Genel_Doviz"), tekDoviz ? dovizler.value(0) : QString());

  // Quantities in the quantity format, amounts and costs in the price one.
  QStringList miktarlar{QStringLiteral("A_Miktar"), QStringLiteral("Genel_A_Miktar")};
  QStringList fiyatlar{QStringLiteral("Maliyet"),       QStringLiteral("A_Tutar"),   QStringLiteral("C_Tutar"),
                       QStringLiteral("Kar"),           QStringLiteral("Yuzde"),     QStringLiteral("Genel_A_Tutar"),
                       QStringLiteral("Genel_C_Tutar"), QStringLiteral("Genel_Kar"), QStringLiteral("Genel_Yuzde")};
  for (const Seviye& s : seviyeler) {
    miktarlar << s.ad + QStringLiteral("_A_Miktar");
    for (const char* f : {"_A_Tutar", "_C_Tutar", "_Kar", "_Yuzde"}) fiyatlar << s.ad + QLatin1String(f);
  }
  for (const QString& f : miktarlar) report.setFormat(f, drMiktarFormati());
  for (const QString& f : fiyatlar) report.setFormat(f, drFiyatFormati());
}

// ---- The stock on hand cost

TFormAlisMaliyet::TFormAlisMaliyet(QWidget* parent)
    : MaliyetPenceresi(parent, "FormAlisMaliyet", drL("Eldeki Ürün Maliyeti"), QStringLiteral("Hesapla"),
                       {drL("Ürün'e Göre"), drL("Depo'ya Göre")}, 1) {
  tekSablon_ = QStringLiteral("Alis_Maliyet");
  depoSablon_ = QStringLiteral("Depo_Alis_Maliyet");
  Label8->hide();
  FormAlisMaliyet = this;
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TFormAlisMaliyet::~TFormAlisMaliyet() {
  if (FormAlisMaliyet == this) FormAlisMaliyet = nullptr;
}

void TFormAlisMaliyet::BitBtn1Click() {
  const int cikti = radioIndex(RadioGroup2);
  if (cikti == CiktiDuzenle) {
    // The designer over what the work table holds from the last run.
    gorunumuAc(Eldeki_Maliyet_Gorunum(kriter()));
    ciktiVer(cikti, {});
    return;
  }
  // The average is always in local currency: the user sees "Fiyat" change.
  if (radioIndex(RadioGroup5) == int(MaliyetYontemi::Ortalama)) setRadioIndex(RadioGroup3, 0);
  const MaliyetKriter k = kriter();
  MaliyetSonucu sonuc;
  hesaplarken([&] {
    sonuc = Eldeki_Maliyet_Hesapla(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, k, Yerel_Para_Kodu,
                                   [this](int p) { ProgressBar1->setValue(p); });
    gorunumuAc(Eldeki_Maliyet_Gorunum(k));
  });
  sonucuBildir(sonuc);
  ciktiVer(cikti, [this] {
    TFormAlis_Maliyet_Ekran ekran(&ADOQueryDepo_Rapor, &this->cikti(), this);
    ekran.Label1->setText(sablonAdi());
    dialogs::exec(ekran);
  });
}

// ---- The result grid

TFormAlis_Maliyet_Ekran::TFormAlis_Maliyet_Ekran(Dataset* dataset, ReportOutput* output, QWidget* parent)
    : ReportGrid(dataset, output, parent) {
  setObjectName(QStringLiteral("FormAlis_Maliyet_Ekran"));
  setWindowTitle(drL("Alış Maliyet Ekranı"));
  BitBtnExcel->setText(QStringLiteral("Excel"));
  BitBtnHtml->setText(QStringLiteral("HTML"));
  BitBtnTxt->hide();
  Label1 = namedLabel(this, "Label1", output ? output->sablon() : QString());
  Label1->hide();
  DataGrid* g = dxDBGrid1;
  QVector<GridColumn> columns{g->makeColumn(QStringLiteral("Depo"), QStringLiteral("Depo"), 90, false),
                              g->makeColumn(QStringLiteral("Urun_Kodu"), drL("Ürün Kodu"), 90),
                              g->makeColumn(QStringLiteral("Stok_adi"), drL("Ürün Adı"), 220),
                              g->makeColumn(QStringLiteral("Birim"), QStringLiteral("Birim"), 60),
                              g->makeSumColumn(QStringLiteral("A_Miktar"), QStringLiteral("Miktar"), 90, drMiktarFormati()),
                              g->makeColumn(QStringLiteral("Maliyet"), QStringLiteral("Maliyet"), 90),
                              g->makeColumn(QStringLiteral("Doviz"), drL("Döviz"), 50),
                              g->makeSumColumn(QStringLiteral("A_Tutar"), QStringLiteral("Tutar"), 100, drFiyatFormati())};
  // Amounts in the cards' own currencies ("Kendi Dövizinden") are summed
  // only where the rows share one currency: an item, a one-currency
  // warehouse; elsewhere the sum stays empty rather than add lira to dollars.
  columns.last().sumUnitField = QStringLiteral("Doviz");
  for (const char* f : kDrGizliAlanlar)
    columns << g->makeColumn(QString::fromLatin1(f), QString::fromLatin1(f), 90, false);
  g->setColumns(columns);
  // The grid groups by the warehouse and, within it, by the item: a heading
  // per warehouse and under it one per item (its code and name), each with
  // its subtotals.
  g->setGroupColumn(QStringLiteral("Depo"));
  g->setSubGroupColumn(QStringLiteral("Urun_Kodu"), QStringLiteral("Stok_adi"));
}

void TFormAlis_Maliyet_Ekran::karAnaliziDuzeni(bool depoyaGore) {
  setWindowTitle(QStringLiteral("Kar Analizi"));
  resize(1000, height());
  DataGrid* g = dxDBGrid1;
  // The quantity, outgoing amount, profit and percentage as wide as the cost.
  const int w = 110;
  QVector<GridColumn> columns{g->makeColumn(QStringLiteral("Urun_Kodu"), drL("Ürün Kodu"), 90),
                              g->makeColumn(QStringLiteral("Stok_adi"), drL("Ürün Adı"), 150)};
  if (depoyaGore) columns << g->makeColumn(QStringLiteral("Depo"), QStringLiteral("Depo"), 80);
  columns << g->makeColumn(QStringLiteral("Birim"), QStringLiteral("Birim"), 50)
          << g->makeSumColumn(QStringLiteral("A_Miktar"), QStringLiteral("Toplam Miktar"), w, drMiktarFormati())
          << g->makeSumColumn(QStringLiteral("A_Tutar"), QStringLiteral("Maliyeti"), w, drFiyatFormati())
          << g->makeColumn(QStringLiteral("Doviz"), drL("Döviz"), 50)
          << g->makeSumColumn(QStringLiteral("C_Tutar"), drL("Çıkış Tutarı"), w, drFiyatFormati())
          << g->makeSumColumn(QStringLiteral("Kar"), QStringLiteral("Kar"), w, drFiyatFormati())
          << g->makeColumn(QStringLiteral("Yuzde"), drL("Yüzde"), w);
  if (!depoyaGore) columns << g->makeColumn(QStringLiteral("Depo"), QStringLiteral("Depo"), 80, false);
  columns << g->makeColumn(QStringLiteral("Maliyet"), QStringLiteral("Maliyet"), 90, false);
  for (const char* f : kDrGizliAlanlar)
    if (qstrcmp(f, "C_Tutar") && qstrcmp(f, "Kar") && qstrcmp(f, "Yuzde"))
      columns << g->makeColumn(QString::fromLatin1(f), QString::fromLatin1(f), 90, false);
  g->setSubGroupColumn(QString());
  g->setGroupColumn(QString());
  g->setColumns(columns);
}
