/*
 * Shows rows the caller has already read and runs no query of its own. Hazirla binds the caller's
 * dataset and builds the columns, so it has to be called before the window is shown. The two
 * export buttons work from the grid, while the print and design buttons call the caller's function
 * at each click and so get a freshly made template.
 */
#include "reports/Kdv_Rapor_Ekran.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"

namespace {

// An empty company format falls back to thousands groups and two decimals.
QString kdvEkranTutarFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

}  // namespace

// The function is kept and called later from the buttons, so whatever it captures must live as
// long as this window.
TFormKdv_Oran_Ekran::TFormKdv_Oran_Ekran(QWidget* parent, std::function<Report()> rapor)
    : QDialog(parent), rapor_(std::move(rapor)) {
  setObjectName(QStringLiteral("FormKdv_Oran_Ekran"));
  setWindowTitle(QStringLiteral("Kdv Raporu"));
  resize(1180, 560);
  auto* layout = new QVBoxLayout(this);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setListColors();
  layout->addWidget(dxDBGrid1, 1);
  Label1 = namedLabel(this, "Label1", QString());
  Label1->hide();

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Excel'e Aktar"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("HTML Kaydet"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Yazdır"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Rapor Düzenle"), ButtonFocus::Takes);
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn5);
  layout->addLayout(buttons);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { excelKaydet(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { htmlKaydet(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { rapor_().preview(this); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { rapor_().design(this); });
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormKdv_Oran_Ekran::Hazirla(Duzen duzen, Dataset* veri) {
  DataGrid* g = dxDBGrid1;
  const QString tutar = kdvEkranTutarFormati();
  const auto column = [g](const char* field, const char* caption, int width) {
    return g->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
  };
  // The format is captured by reference, which holds because the helper does not leave this call.
  const auto sum = [g, &tutar](const char* field, const char* caption, int width) {
    return g->makeSumColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width, tutar);
  };
  // The grid lets go of the old rows first, so they are not shown against half-replaced columns.
  // Each case below then sets the columns, the dataset and the grouping, in that order.
  g->setDataset(nullptr);
  switch (duzen) {
    case Duzen::Fatura_Icmal:
      g->setColumns({column("Islem_Turu", "İşlem Türü", 280), sum("Toplam_Matrah", "Matrah", 125),
                     sum("Toplam_Kdv", "Kdv Miktarı", 125)});
      g->setDataset(veri);
      // An empty name clears a grouping that an earlier call with Kdv_Listesi may have left on the
      // grid.
      g->setGroupColumn(QString());
      break;
    case Duzen::Kdv_Listesi: {
      // The kind stays among the columns although it is hidden, since setGroupColumn names it
      // below.
      GridColumn tur = column("Islem_Turu", "İşlem Türü", 160);
      tur.visible = false;  // the grouping column leaves the visible ones
      g->setColumns({column("Tarih", "Tarih", 95), tur, column("Kdv_O", "Kdv Oranı", 95),
                     column("Fatura_No", "Fatura No", 85), sum("Toplam_Matrah", "Matrah", 110),
                     sum("Toplam_Kdv", "Kdv Miktarı", 125), column("Cari_Kod", "Cari Kod", 90),
                     column("Cari_Ad", "Ad", 120), column("Cari_Soyad", "Soyad", 120)});
      g->setDataset(veri);
      // The ascending order agrees with the statement behind the list, which sorts by kind first.
      g->setGroupColumn(QStringLiteral("Islem_Turu"), Qt::AscendingOrder);
      break;
    }
    case Duzen::Genel:
      Label1->setText(QStringLiteral("Genel"));
      g->setColumns({column("Gelir_Gider", "Pozisyon", 100), column("Tarih", "Tarih", 105),
                     column("Islem_Turu", "İşlem Türü", 200), column("Fatura_No", "Fatura No", 85),
                     column("Kdv_Orani", "Kdv Oranı", 95), sum("Matrah", "Matrah", 110),
                     sum("Olusan_Kdv", "Kdv Miktarı", 125), column("Cari_Kod", "Cari Kod", 90),
                     column("Ad", "Ad", 120), column("Soyad", "Soyad", 120)});
      g->setDataset(veri);
      g->setGroupColumn(QString());
      break;
  }
}

// The answer is passed on to whoever calls this method; the button's own handler drops it.
bool TFormKdv_Oran_Ekran::excelKaydet() { return gridExcelKaydet(dxDBGrid1, windowTitle()); }

bool TFormKdv_Oran_Ekran::htmlKaydet() { return gridHtmlKaydet(dxDBGrid1, windowTitle()); }

void TFormKdv_Oran_Ekran::keyPressEvent(QKeyEvent* event) {
  // Esc is taken here because QDialog's own handling would reject, and the caller would see
  // another result than after "Kapat". The keypad flag is masked off, so it does not make the key
  // a different one; Esc with Shift, Ctrl or Alt goes on to QDialog.
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && event->key() == Qt::Key_Escape) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
