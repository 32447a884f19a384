/*
 * Turns the shared cost criteria window into the profit analysis. The constructor picks the report
 * templates and hides the criteria that play no part here; BitBtn1Click then takes the criteria
 * through the computation to the chosen output. Designing a template leaves early and works on
 * rows computed before.
 */
#include "reports/Kar_Analizi.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "data/DataModule1.h"
#include "data/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"

TFormKar_Analizi* FormKar_Analizi = nullptr;

TFormKar_Analizi::TFormKar_Analizi(QWidget* parent)
    : MaliyetPenceresi(parent, "FormKar_Analizi", QStringLiteral("Kar Analizi"), QString::fromUtf8("Karı Hesapla"),
                       {QString::fromUtf8("Ürün'e Göre")}, 0) {
  tekSablon_ = QStringLiteral("Kar");
  depoSablon_ = QStringLiteral("Depo_Kar");
  karAnalizi_ = true;
  // Kept with the values the analysis reads, out of sight: the warehouse
  // switch the command sets, the price switch, local currency, one order.
  for (QWidget* w : depoSatirlari_) w->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{GroupBox1, RadioGroup1, RadioGroup3}) w->hide();
  Label8->clear();
  FormKar_Analizi = this;
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TFormKar_Analizi::~TFormKar_Analizi() {
  // A newer window may already have taken the pointer, so it is cleared only while it still names
  // this one.
  if (FormKar_Analizi == this) FormKar_Analizi = nullptr;
}

void TFormKar_Analizi::BitBtn1Click() {
  const int cikti = radioIndex(RadioGroup2);
  if (cikti == CiktiDuzenle) {
    gorunumuAc(Kar_Analizi_Gorunum());
    ciktiVer(cikti, {});
    return;
  }
  MaliyetKriter k = kriter();
  // The analysis takes no warehouse range and no other currency.
  k.depo1.clear();
  k.depo2.clear();
  k.kendiDoviz = false;
  k.urunSirasi = true;
  MaliyetSonucu sonuc;
  Label8->setText(QString::fromUtf8("Analiz Yapılıyor"));
  // setText alone waits for the event loop, which the computation keeps busy; repaint draws the
  // text at once.
  Label8->repaint();
  hesaplarken([&] {
    sonuc = Kar_Analizi_Hesapla(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, k, Yerel_Para_Kodu,
                                [this](int p) { ProgressBar1->setValue(p); });
    // Opened after the computation, because the display statement reads the work table that it
    // fills.
    gorunumuAc(Kar_Analizi_Gorunum());
  });
  Label8->clear();
  sonucuBildir(sonuc);
  const bool depoyaGore = k.depoyaGore;
  ciktiVer(cikti, [this, depoyaGore] {
    TFormAlis_Maliyet_Ekran ekran(&ADOQueryDepo_Rapor, &this->cikti(), this);
    ekran.karAnaliziDuzeni(depoyaGore);
    ekran.Label1->setText(sablonAdi());
    dialogs::exec(ekran);
  });
}
