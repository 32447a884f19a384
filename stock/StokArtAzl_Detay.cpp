// The stock slip's line details: the serial panel to the right of the
// lines, the lots and the colour/size rows of the current line, and the
// data-terminal import into the lines. The serial panel, the dialogs and the
// import belong to the documents library and are made by name.
#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QMenu>

#include "data/Belge_Penceresi.h"
#include "data/Fields.h"
#include "data/Lot_Takibi.h"
#include "data/Renk_Beden.h"
#include "data/Ticari_Belge.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/WindowRegistry.h"
#include "stock/StokArtAzl.h"

void TFormStokArtAzl::Detay_Kur() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  Dataset& s = belge->TableSatis_Alt_Irs;

  // The serial panel, asked for by name, right of the line grid.
  windows::publishDataset(this, QStringLiteral("TableSatis_Isl_Irs"), &h);
  WindowRequest r{QStringLiteral("SeriNoPanel")};
  r.owner = this;
  r.kind = kind();
  r.dataSource = &s;
  r.extra.insert(QStringLiteral("headerDataset"), QStringLiteral("TableSatis_Isl_Irs"));
  r.extra.insert(QStringLiteral("chooser"), QStringLiteral("TFormStokArtAzlSeriNoSatis"));
  Panel3 = windows::create(r);
  if (Panel3) {
    auto* outer = static_cast<QVBoxLayout*>(layout());
    const int at = outer->indexOf(DBGrid1);
    outer->removeWidget(DBGrid1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addWidget(Panel3);
    outer->insertLayout(at, middle, 1);
    // The panel's commands are actions of this window; their keys are the
    // panel's own shortcuts, which the window's key routing leaves alone.
    const auto panelAction = [this](const char* name) {
      return Panel3->findChild<QAction*>(QString::fromLatin1(name));
    };
    SeriNoekle1 = panelAction("SeriNoekle1");
    SeriNoDzenle1 = panelAction("SeriNoDzenle1");
    dxBarButton13 = panelAction("dxBarButton13");
    SeriNoGster1 = panelAction("SeriNoGster1");
  }

  lots = std::make_unique<LotRows>(s);

  ADOQueryRenk_Beden.name = QStringLiteral("ADOQueryRenk_Beden");
  ADOQueryRenk_Beden.setConnection(belge->TableSatis_Alt_Irs.connection());
  ADOQueryRenk_Beden.setSql(QStringLiteral("Select * From Renk_Beden Where Islem_no=:Kayit_No"));
  ADOQueryRenk_Beden.setParam(QStringLiteral("Kayit_No"), QVariant());
  wireColourSizeRules(ADOQueryRenk_Beden, s, ColourSizeQuantity::AsTyped);

  LotMiadBilgisi1 = Komut("LotMiadBilgisi1", "Lot/Miad Bilgisi", nullptr,
                          [this] { Lot_Miad_Ac(*belge, *DBGrid1, *lots, this); });
  RenkBeden1 = Komut("RenkBeden1", "Renk Beden", nullptr, [this] { Renk_Beden(); });
  DardanBilgiAl1 = Komut("DardanBilgiAl1", "Dışardan Bilgi Al", "Ctrl+F", [this] { DardanBilgiAl1Click(); });

  QList<QAction*> menu;
  for (QAction* a : {SeriNoekle1, SeriNoDzenle1, dxBarButton13, SeriNoGster1})
    if (a) menu << a;
  menu << LotMiadBilgisi1 << RenkBeden1 << DardanBilgiAl1;
  Islemler1->addSeparator();
  Islemler1->addActions(menu);

  // The serial commands follow the current line, not only the states.
  detailListener_ = s.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::Posted || e == DataEvent::DataSetChanged)
      Detay_Durumu();
  });
}

void TFormStokArtAzl::Detay_Birak() {
  if (detailListener_ >= 0) belge->TableSatis_Alt_Irs.removeListener(detailListener_);
  detailListener_ = -1;
  delete Panel3;
  Panel3 = nullptr;
  SeriNoekle1 = SeriNoDzenle1 = dxBarButton13 = SeriNoGster1 = nullptr;
  lots.reset();
  ADOQueryRenk_Beden.clearMasterLink();
}

// "Seri No Ekle" and "Seri No Düzenle" while the slip browses, on a saved
// line that moves stock.
void TFormStokArtAzl::Detay_Durumu() {
  if (!SeriNoekle1 || !SeriNoDzenle1) return;
  Dataset& s = belge->TableSatis_Alt_Irs;
  const bool browsing = !belge->TableSatis_Isl_Irs.editing() && !s.editing();
  const bool on = browsing && Kayitli_Satir(s) && textOf(s, QStringLiteral("Stok")) == QLatin1String("EVET");
  SeriNoekle1->setEnabled(on);
  SeriNoDzenle1->setEnabled(on);
}

void TFormStokArtAzl::Renk_Beden() { Renk_Beden_Ac(*belge, *DBGrid1, ADOQueryRenk_Beden, this); }

void TFormStokArtAzl::DardanBilgiAl1Click() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  // The import appends lines: the slip is saved and no line is pending.
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (!belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol()) return;
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty() || !s.active()) return;
  WindowRequest r{QStringLiteral("TFormDepo_Sayac")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &s;
  r.kind = kind();
  windows::exec(r);
}
