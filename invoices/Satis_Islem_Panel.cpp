// The invoice window's stock panel under the line grid.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Turleri.h"
#include "data/Satir_Secimi.h"
#include "data/Ticari_Belge.h"
#include "invoices/Satis_Islem.h"
#include "platform/DisplayFormat.h"

// The panel members are set before the listener goes in, because Kalan_Paneli uses Panel2 without
// a null check.
void TFormSatis_Islem::buildStockPanel() {
  const Stok_Paneli p = Stok_Paneli_Kur(this, "Label33", "Label39");
  Panel2 = p.panel;
  dxCurrencyEdit1 = p.simdi;
  dxCurrencyEdit2 = p.islem;
  dxCurrencyEdit3 = p.kalan;
  Label33 = p.simdiBirim;
  Label39 = p.kalanBirim;
  // The listener captures this window; the id kept is what removeListener needs to detach it.
  stockPanelListener_ =
      belge->TableSatis_Alt_Irs.addListener([this](DataEvent e, Field* f) { Kalan_Paneli(e, f); });
}

void TFormSatis_Islem::Kalan_Paneli(DataEvent e, Field* f) {
  Dataset& s = belge->TableSatis_Alt_Irs;
  // Tested ahead of the Kalan_Goster setting, so the end of an edit hides the panel whatever the
  // setting says.
  if (e == DataEvent::StateChanged && !s.editing()) {
    Panel2->hide();
    return;
  }
  if (!s.editing() || setting(QStringLiteral("Kalan_Goster")) != QLatin1String("True")) return;
  if (e == DataEvent::FieldChanged) {
    const QString name = f ? f->fieldName().toLower() : QString();
    // Names are compared in lower case; a change that carries no field gives an empty name and
    // returns here.
    if (name != QLatin1String("miktar") && name != QLatin1String("miktar_birim") && name != QLatin1String("mal_kodu") &&
        name != QLatin1String("stok"))
      return;
  } else if (e != DataEvent::StateChanged) {
    return;
  }
  // A line outside stock, or any line of a service invoice, has no stock
  // to show.
  const Islem_Turu_Kurali* kural = islemTuruKurali(kind());
  // A kind without a rule leaves the decision to the line's Stok alone.
  if (textOf(s, QStringLiteral("Stok")) != QLatin1String("EVET") || (kural && kural->hizmet)) {
    Panel2->hide();
    return;
  }
  if (textOf(s, QStringLiteral("Mal_Kodu")).isEmpty() || textOf(s, QStringLiteral("Miktar_Birim")).isEmpty()) return;
  // Shown first, since Kalan_Stok_Goster may hide it again for a service item; the other order
  // would leave it visible.
  Panel2->show();
  Kalan_Stok_Goster();
}

void TFormSatis_Islem::Kalan_Stok_Goster() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  if (kod.isEmpty() || textOf(s, QStringLiteral("Miktar_Birim")).isEmpty()) return;
  // This asks the item's own card, apart from the kind's rule; an item without a card counts as
  // goods.
  const bool hizmet = belge->connection()
                          .scalar(QStringLiteral("Select Hizmet From Stok Where Mal_Kodu=:k"), {{QStringLiteral("k"), kod}})
                          .toString() == QLatin1String("True");
  if (hizmet) {
    Panel2->hide();
    return;
  }
  const Kalan_Stok k = Kalan_Stok_Hesapla(*belge, kind());
  if (!k.var) return;
  Label33->setText(k.anaBirim);
  Label39->setText(k.anaBirim);
  // Mind the names: k.kalan fills the box taken from p.simdi, while the p.kalan box gets k.sonuc.
  dxCurrencyEdit1->setText(displayformat::formatNumber(Miktar_Formati, k.kalan));
  dxCurrencyEdit2->setText(displayformat::formatNumber(Miktar_Formati, k.miktar));
  dxCurrencyEdit3->setText(displayformat::formatNumber(Miktar_Formati, k.sonuc));
}
