// The stock slip's line entry: a new line (at the end or between two lines)
// followed by the stock search, the picker of the grid's current column,
// the stock panel of the line being typed, the entry keys and the line
// finder. The routines the delivery note shares live in data/Satir_Secimi.
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Satir_Secimi.h"
#include "data/Ticari_Belge.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "stock/StokArtAzl.h"

void TFormStokArtAzl::Giris_Kur() {
  ArayaSatrEkle1 = Komut("ArayaSatrEkle1", "Araya Satır Ekle", "Ctrl+Ins", [this] { ArayaSatrEkle1Click(); });
  SatirdaUrunAra1 = Komut("SatirdaUrunAra1", "Satırda Ürün Ara", nullptr, [this] { SatirdaUrunAra1Click(); });
  Islemler1->addActions({ArayaSatrEkle1, SatirdaUrunAra1});

  // The stock panel, under the lines.
  PanelStok = new QWidget(this);
  PanelStok->setObjectName(QStringLiteral("PanelStok"));
  auto* row = new QHBoxLayout(PanelStok);
  row->setContentsMargins(0, 0, 0, 0);
  const auto sayi = [this, row](QLineEdit*& e, QLabel*& birim, const char* name, const char* caption) {
    row->addWidget(new QLabel(QString::fromUtf8(caption), PanelStok));
    e = new QLineEdit(PanelStok);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(100);
    row->addWidget(e);
    birim = new QLabel(PanelStok);
    birim->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Birim"));
    // Room for a unit's name beside the number.
    birim->setMinimumWidth(birim->fontMetrics().horizontalAdvance(QStringLiteral("Paket  ")));
    row->addWidget(birim);
  };
  sayi(Su_Anki_Stok, Su_Anki_Birim, "Su_Anki_Stok", "Şu Anki Stok");
  sayi(Islem_Goren, Islem_Birim, "Islem_Goren", "İşlem Gören");
  sayi(Kalan_Stok, Kalan_Birim, "Kalan_Stok", "Kalan Stok");
  row->addStretch(1);
  PanelStok->hide();
  auto* outer = static_cast<QVBoxLayout*>(layout());
  outer->insertWidget(outer->indexOf(DBGrid1) + 1, PanelStok);
  stokPanelListener_ = belge->TableSatis_Alt_Irs.addListener([this](DataEvent e, Field* f) { Stok_Paneli(e, f); });

  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { Kolon_Sec(); }); });
}

// ---------------------------------------------------------------------------
// New lines

void TFormStokArtAzl::Stok_Sec() {
  Stok_Sec_Ayari ayar;
  // "No" to the new-card question keeps the line for the user to type.
  ayar.hayirSatiriBirakir = true;
  ::Stok_Sec(*belge, *DBGrid1, this, ayar);
}

void TFormStokArtAzl::ArayaSatrEkle1Click() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (!belge->Baslik_Kaydet_Kontrol()) return;
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  if (!belge->Araya_Satir_Ekle()) return;
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(QStringLiteral("Mal_Kodu"));
  Stok_Sec();
}

// ---------------------------------------------------------------------------
// The column picker

void TFormStokArtAzl::Kolon_Sec() {
  Kolon_Secimi secim;
  secim.kind = kind();
  secim.depoHepListe = true;
  secim.stokSec = [this] { Stok_Sec(); };
  // With colours defined, the quantity is broken down by colour and size.
  secim.miktar = [this] {
    Connection& c = belge->connection();
    QSqlQuery& q = c.run(QStringLiteral("Select Count(*) From Renk"), {});
    const bool renkVar = q.next() && q.value(0).toLongLong() > 0;
    c.release(q);
    if (renkVar) Renk_Beden();
    return renkVar;
  };
  ::Kolon_Sec(*belge, *DBGrid1, this, secim);
}

// ---------------------------------------------------------------------------
// The stock panel

void TFormStokArtAzl::Stok_Durumu_Goster() {
  const ::Kalan_Stok k = Kalan_Stok_Hesapla(*belge, kind());
  if (!k.var) {
    for (QLineEdit* e : {Su_Anki_Stok, Islem_Goren, Kalan_Stok}) e->clear();
    for (QLabel* l : {Su_Anki_Birim, Islem_Birim, Kalan_Birim}) l->clear();
    return;
  }
  Dataset& s = belge->TableSatis_Alt_Irs;
  Su_Anki_Stok->setText(displayformat::formatNumber(Miktar_Formati, k.kalan));
  Islem_Goren->setText(displayformat::formatNumber(Miktar_Formati, k.miktar));
  Kalan_Stok->setText(displayformat::formatNumber(Miktar_Formati, k.sonuc));
  Su_Anki_Birim->setText(k.anaBirim);
  Islem_Birim->setText(textOf(s, QStringLiteral("Miktar_Birim")));
  Kalan_Birim->setText(k.anaBirim);
}

// Shown while the line is typed (a line that moves no stock hides it once
// it has its item and unit), hidden while it browses.
void TFormStokArtAzl::Stok_Paneli(DataEvent e, Field* f) {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (e == DataEvent::StateChanged && !s.editing()) {
    PanelStok->hide();
    return;
  }
  if (!s.editing()) return;
  if (e == DataEvent::FieldChanged && f) {
    const QString name = f->fieldName().toLower();
    if (name != QLatin1String("miktar") && name != QLatin1String("miktar_birim") && name != QLatin1String("mal_kodu") &&
        name != QLatin1String("stok"))
      return;
  } else if (e != DataEvent::StateChanged) {
    return;
  }
  const bool dolu =
      !textOf(s, QStringLiteral("Mal_Kodu")).isEmpty() && !textOf(s, QStringLiteral("Miktar_Birim")).isEmpty();
  if (dolu && textOf(s, QStringLiteral("Stok")) != QLatin1String("EVET")) {
    PanelStok->hide();
    return;
  }
  PanelStok->show();
  Stok_Durumu_Goster();
}

// ---------------------------------------------------------------------------
// Keys and the line finder

bool TFormStokArtAzl::Giris_Tuslari(QWidget* focus, QKeyEvent* key) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  // F5: the picker of the grid's column, in any state.
  if (key->key() == Qt::Key_F5 && mods == Qt::NoModifier) {
    if (key->type() == QEvent::ShortcutOverride)
      key->accept();
    else
      guard([this] { Kolon_Sec(); });
    return true;
  }
  return ::Giris_Tusu(this, focus, key);
}

void TFormStokArtAzl::SatirdaUrunAra1Click() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!s.active()) return;
  DBGrid1->commitEditor();
  if (!belge->Satir_Kaydet_Kontrol()) return;
  Satirda_Urun_Ara(s, this);
}
