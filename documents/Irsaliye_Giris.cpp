// The delivery note's ways of finding a line's item other than typing its
// code: the stock search for one or several lines, and the stock panels of
// the line in hand (the item's remaining stock under the grid, and what the
// line leaves of it while it is being typed).
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Satir_Secimi.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");

}  // namespace

// ---------------------------------------------------------------------------
// The stock search

void TFormIrsaliye::Mal_Ara() { Stok_Sec(*belge, *DBGrid1, this); }

void TFormIrsaliye::Mal_Ara_Barkod() {
  {
    // The search takes the focus from the barcode box: that is no leaving
    // of the box, which would give the new line up.
    barkodIsleniyor_ = true;
    struct Reset {
      bool& b;
      ~Reset() { b = false; }
    } reset{barkodIsleniyor_};
    Mal_Ara();
  }
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!belge->Hizli_Barkod_Acik() || !s.active() || !s.editing()) return;
  if (!textOf(s, QStringLiteral("Mal_Kodu")).isEmpty()) guard([&s] { s.post(); });
}

// ---------------------------------------------------------------------------
// The stock panels

void TFormIrsaliye::buildStockPanels(QBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  // The item of the current line and its remaining stock.
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* p1 = new QHBoxLayout(Panel1);
  p1->setContentsMargins(0, 0, 0, 0);
  Panel1Ad = new QLabel(Panel1);
  Panel1Ad->setObjectName(QStringLiteral("Panel1Ad"));
  Panel1Kalan = new QLabel(Panel1);
  Panel1Kalan->setObjectName(QStringLiteral("Panel1Kalan"));
  QFont kalin = Panel1Kalan->font();
  kalin.setBold(true);
  Panel1Kalan->setFont(kalin);
  p1->addWidget(Panel1Ad);
  p1->addWidget(Panel1Kalan);
  p1->addStretch(1);
  row->addWidget(Panel1, 1);

  // What the line in hand leaves of the item's stock.
  const Stok_Paneli p = Stok_Paneli_Kur(this, "Label10", "Label27");
  Panel2 = p.panel;
  dxCurrencyEdit1 = p.simdi;
  dxCurrencyEdit2 = p.islem;
  dxCurrencyEdit3 = p.kalan;
  Label10 = p.simdiBirim;
  Label27 = p.kalanBirim;
  row->addWidget(Panel2);
  layout->addLayout(row);

  ADOQueryKalanStok.name = QStringLiteral("ADOQueryKalanStok");
  ADOQueryKalanStok.setConnection(&DataModule1->ADOZNT);
  ADOQueryKalanStok.setSql(QStringLiteral("Select Kritik,Kalan_Mal From stok Where Mal_Kodu=:Mal_Kodu"));
}

void TFormIrsaliye::Kalan_Stok_Ac() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!kalanStokAcik_) {
    if (ADOQueryKalanStok.active()) ADOQueryKalanStok.close();
    return;
  }
  const QString kod = s.active() && !s.isEmpty() ? textOf(s, QStringLiteral("Mal_Kodu")) : QString();
  if (ADOQueryKalanStok.active()) ADOQueryKalanStok.close();
  ADOQueryKalanStok.setParam(QStringLiteral("Mal_Kodu"), kod);
  ADOQueryKalanStok.open();
  const bool var = !ADOQueryKalanStok.isEmpty();
  const double kalan = var ? numberOf(ADOQueryKalanStok, QStringLiteral("Kalan_Mal")) : 0;
  const double kritik = var ? numberOf(ADOQueryKalanStok, QStringLiteral("Kritik")) : 0;
  Panel1Ad->setText(s.active() && !s.isEmpty() ? textOf(s, QStringLiteral("Mal_Adi")) : QString());
  Panel1Kalan->setText(var ? displayformat::formatNumber(Miktar_Formati, kalan) : QString());
  // Red at or below the critical level.
  Panel1Kalan->setStyleSheet(kritik >= kalan ? QStringLiteral("color: red;") : QStringLiteral("color: blue;"));
}

void TFormIrsaliye::Kalan_Paneli() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (setting(QStringLiteral("Kalan_Goster")) != kTrue || !s.editing()) return;
  if (textOf(s, QStringLiteral("Stok")) != QLatin1String("EVET")) {
    Panel2->hide();
    return;
  }
  Panel2->show();
  Kalan_Stok_Goster();
}

void TFormIrsaliye::Kalan_Stok_Goster() {
  const Kalan_Stok k = Kalan_Stok_Hesapla(*belge, kind());
  if (!k.var) return;
  Label10->setText(k.anaBirim);
  Label27->setText(k.anaBirim);
  dxCurrencyEdit1->setText(displayformat::formatNumber(Miktar_Formati, k.kalan));
  dxCurrencyEdit2->setText(displayformat::formatNumber(Miktar_Formati, k.miktar));
  dxCurrencyEdit3->setText(displayformat::formatNumber(Miktar_Formati, k.sonuc));
}

void TFormIrsaliye::Satir_Stok_Takibi(DataEvent e, Field* f) {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (e == DataEvent::StateChanged) {
    if (!s.editing())
      Panel2->hide();
    else
      Kalan_Paneli();
  }
  if (e == DataEvent::FieldChanged && f && s.editing()) {
    const QString name = f->fieldName().toLower();
    if ((name == QLatin1String("miktar") || name == QLatin1String("miktar_birim") ||
         name == QLatin1String("mal_kodu")) &&
        !textOf(s, QStringLiteral("Mal_Kodu")).isEmpty() && !textOf(s, QStringLiteral("Miktar_Birim")).isEmpty())
      Kalan_Paneli();
  }
  if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::Posted || e == DataEvent::DataSetChanged ||
      e == DataEvent::Closed ||
      (e == DataEvent::FieldChanged && f && f->fieldName().toLower() == QLatin1String("mal_kodu")))
    Kalan_Stok_Ac();
}

void TFormIrsaliye::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  kalanStokAcik_ = setting(QStringLiteral("Kalan_Goster")) == kTrue;
  Panel1->setVisible(kalanStokAcik_);
  Kalan_Stok_Ac();
}
