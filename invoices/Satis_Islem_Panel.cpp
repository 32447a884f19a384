// The invoice window's stock panel under the line grid.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Turleri.h"
#include "data/Satir_Secimi.h"
#include "data/Ticari_Belge.h"
#include "invoices/Satis_Islem.h"
#include "platform/DisplayFormat.h"

void TFormSatis_Islem::buildStockPanel() {
  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* p2 = new QHBoxLayout(Panel2);
  p2->setContentsMargins(0, 0, 0, 0);
  const auto sayi = [this, p2](QLineEdit*& e, const char* name, const char* caption) {
    p2->addWidget(new QLabel(QString::fromUtf8(caption), Panel2));
    e = new QLineEdit(Panel2);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(90);
    p2->addWidget(e);
  };
  const auto birim = [this, p2](QLabel*& l, const char* name) {
    l = new QLabel(Panel2);
    l->setObjectName(QString::fromLatin1(name));
    // Room for a unit's name beside the numbers.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("Paket  ")));
    p2->addWidget(l);
  };
  sayi(dxCurrencyEdit1, "dxCurrencyEdit1", "Şu Anki Stok");
  birim(Label33, "Label33");
  sayi(dxCurrencyEdit2, "dxCurrencyEdit2", "İşlem Gören");
  sayi(dxCurrencyEdit3, "dxCurrencyEdit3", "Kalan Stok");
  birim(Label39, "Label39");
  p2->addStretch(1);
  Panel2->hide();
  stockPanelListener_ =
      belge->TableSatis_Alt_Irs.addListener([this](DataEvent e, Field* f) { Kalan_Paneli(e, f); });
}

void TFormSatis_Islem::Kalan_Paneli(DataEvent e, Field* f) {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (e == DataEvent::StateChanged && !s.editing()) {
    Panel2->hide();
    return;
  }
  if (!s.editing() || setting(QStringLiteral("Kalan_Goster")) != QLatin1String("True")) return;
  if (e == DataEvent::FieldChanged) {
    const QString name = f ? f->fieldName().toLower() : QString();
    if (name != QLatin1String("miktar") && name != QLatin1String("miktar_birim") && name != QLatin1String("mal_kodu") &&
        name != QLatin1String("stok"))
      return;
  } else if (e != DataEvent::StateChanged) {
    return;
  }
  // A line outside stock, or any line of a service invoice, has no stock
  // to show.
  const Islem_Turu_Kurali* kural = islemTuruKurali(kind());
  if (textOf(s, QStringLiteral("Stok")) != QLatin1String("EVET") || (kural && kural->hizmet)) {
    Panel2->hide();
    return;
  }
  if (textOf(s, QStringLiteral("Mal_Kodu")).isEmpty() || textOf(s, QStringLiteral("Miktar_Birim")).isEmpty()) return;
  Panel2->show();
  Kalan_Stok_Goster();
}

void TFormSatis_Islem::Kalan_Stok_Goster() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  if (kod.isEmpty() || textOf(s, QStringLiteral("Miktar_Birim")).isEmpty()) return;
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
  dxCurrencyEdit1->setText(displayformat::formatNumber(Miktar_Formati, k.kalan));
  dxCurrencyEdit2->setText(displayformat::formatNumber(Miktar_Formati, k.miktar));
  dxCurrencyEdit3->setText(displayformat::formatNumber(Miktar_Formati, k.sonuc));
}
