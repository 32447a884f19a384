/*
 * Writes one price and currency to the stock cards whose label row in Stok_Ozel_Kod carries the
 * chosen code. The constructor builds the dialog and fills both lists through FormShow, so they
 * are loaded before the window is first shown. BitBtn1Click checks the value, asks for
 * confirmation, then walks the label rows inside one transaction and passes each matching card to
 * saveCardOfRun. TableStok outlives the dialog, so it is requeried after a run that changed cards
 * and, unless it is being edited, after a failed one.
 */
#include "stock/Kodla_Degistir.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "stock/Toplu_Kart.h"

namespace {

// The label columns of Stok_Ozel_Kod and the price and currency columns of
// Stok each governs, in the order a row is looked at.
struct Etiket {
  const char* etiket;
  const char* fiyat;
  const char* kur;
};
// The label and price columns share their names but sit in different tables: etiket is read from
// the label row, fiyat and kur are written to the card. A row with the code in Satis_Fiyat1 and
// Alis_Fiyat2 changes Satis_Fiyat1, Satis_Kur1, Alis_Fiyat2 and Alis_Kur2.
constexpr Etiket kEtiketler[] = {
    {"Satis_Fiyat1", "Satis_Fiyat1", "Satis_Kur1"}, {"Satis_Fiyat2", "Satis_Fiyat2", "Satis_Kur2"},
    {"Satis_Fiyat3", "Satis_Fiyat3", "Satis_Kur3"}, {"Satis_Fiyat4", "Satis_Fiyat4", "Satis_Kur4"},
    {"Alis_Fiyat1", "Alis_Fiyat1", "Alis_Kur1"},    {"Alis_Fiyat2", "Alis_Fiyat2", "Alis_Kur2"},
};

const QString kBaslik = QStringLiteral("Toplu Değişim");

}  // namespace

TFormKodla_Degistir::TFormKodla_Degistir(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormKodla_Degistir"));
  setWindowTitle(QStringLiteral("Kodla Fiyat Değiştir"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(380, 190);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  dxCurrencyEdit1 = new QLineEdit(this);
  dxCurrencyEdit1->setObjectName(QStringLiteral("dxCurrencyEdit1"));
  dxCurrencyEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  grid->addWidget(namedLabel(this, "Label1", L("Özel Kod")), 0, 0);
  grid->addWidget(ComboBox2, 0, 1, 1, 2);
  grid->addWidget(namedLabel(this, "Label2", L("Yeni Değer")), 1, 0);
  grid->addWidget(dxCurrencyEdit1, 1, 1);
  grid->addWidget(ComboBox1, 1, 2);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);
  layout->addStretch(1);
  BitBtn1 = namedButton(this, "BitBtn1", L("Değiştir"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("&Kapat"), ButtonFocus::Takes);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  // BitBtn1Click rethrows what stops a run, so it is connected through connectGuarded; closing
  // needs only the plain connect.
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  guard([this] { FormShow(); });
}

// Both lists are cleared before filling, so a second call doubles nothing. The loops move the
// cursors of the two data module tables and leave them past the last row.
void TFormKodla_Degistir::FormShow() {
  Dataset& para = DataModule2->TablePara;
  if (!para.active()) para.open();
  Dataset& kodlar = DataModule1->TableOzel_Kod;
  if (!kodlar.active()) kodlar.open();
  ComboBox1->clear();
  for (para.first(); !para.eof(); para.next()) ComboBox1->addItem(textOf(para, L("Kisaltma")));
  ComboBox2->clear();
  for (kodlar.first(); !kodlar.eof(); kodlar.next()) ComboBox2->addItem(textOf(kodlar, L("Ozel_Kod")));
  // An empty list gets index -1, so its currentText is empty; an empty code then matches no label
  // in BitBtn1Click.
  ComboBox1->setCurrentIndex(ComboBox1->count() ? 0 : -1);
  ComboBox2->setCurrentIndex(ComboBox2->count() ? 0 : -1);
}

void TFormKodla_Degistir::BitBtn1Click() {
  // A value that is no number is refused at its box before the question.
  double deger = 0;
  bool sayi = true;
  try {
    deger = TDataModule2::Sayiya_Cevir(dxCurrencyEdit1->text().trimmed());
  } catch (const DatabaseError&) {
    sayi = false;
  }
  // Infinity and NaN can be held by a double without any exception, so they are tested apart from
  // the failed conversion.
  if (!sayi || !std::isfinite(deger)) {
    dialogs::warning(L("Yeni Değer Alanına Geçerli Bir Sayı Giriniz...!"), kBaslik);
    dxCurrencyEdit1->setFocus();
    return;
  }
  if (dialogs::question(L("İşleme Başlamak Üzeresiniz...! Devam Etmek İstiyormusunuz...?"), kBaslik) !=
      dialogs::Answer::Yes)
    return;
  const QString kod = ComboBox2->currentText();
  const QString kur = ComboBox1->currentText();
  Connection& db = DataModule1->ADOZNT;
  // The whole run is one transaction: a card refused by its posting rules
  // leaves every card as it was, and the message names that card.
  QSet<QString> degisen;
  try {
    // An exception destroys t before the catch block below is entered, so the requery there
    // already reads the state after the rollback.
    Transaction t(db);
    Dataset satirlar(&db, L("Select * From Stok_Ozel_Kod Order By Kayit_No"));
    satirlar.open();
    const int toplam = satirlar.recordCount();
    int n = 0;
    for (satirlar.first(); !satirlar.eof(); satirlar.next(), ++n) {
      // n counts the skipped rows too: at the third of 8 rows n is 2 and the bar shows 25. The
      // full 100 is set only after the commit.
      ProgressBar1->setValue(toplam ? int(std::lround(n * 100.0 / toplam)) : 0);
      QVector<const Etiket*> etiketler;
      // One row may match in several columns; they are collected first so that the card is saved
      // once for the row.
      for (const Etiket& e : kEtiketler)
        if (!kod.isEmpty() && textOf(satirlar, L(e.etiket)) == kod) etiketler << &e;
      if (etiketler.isEmpty()) continue;
      const QString malKodu = textOf(satirlar, L("Mal_Kodu"));
      // A label row of no card is passed over.
      if (malKodu.isEmpty() || !DataModule2->Stok_Bul(malKodu, true, L("Mal_Kodu"))) continue;
      saveCardOfRun(
          malKodu,
          [&](Dataset& d) {
            for (const Etiket* e : etiketler) {
              d.field(L(e->fiyat)).setValue(deger);
              d.field(L(e->kur)).setValue(kur);
            }
          },
          kBaslik);
      // A set, so a card with two matching label rows counts as one in the final message.
      degisen.insert(malKodu);
    }
    t.commit();
  } catch (...) {
    ProgressBar1->setValue(0);
    // The shared card may hold values of the rolled-back run.
    if (DataModule2->TableStok.active() && !DataModule2->TableStok.editing()) DataModule2->TableStok.requery();
    throw;
  }
  if (!degisen.isEmpty() && DataModule2->TableStok.active()) DataModule2->TableStok.requery();
  ProgressBar1->setValue(100);
  dialogs::information(L("İşlem Bitti...!\n") + QString::number(degisen.size()) + L(" Kart Değiştirildi"),
                       L("İşlem Tamamlandı"));
}
