// The invoice window's line details: the serial panel to the right of the
// lines (the documents library's, made by name), the serial commands with
// the invoice's own guards, the lots and the colour/size rows of the
// current line, and the continuation row's key.
#include <QAction>
#include <QBoxLayout>

#include "data/Belge_Penceresi.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Lot_Takibi.h"
#include "data/Renk_Beden.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem.h"
#include "platform/DataGrid.h"
#include "platform/WindowRegistry.h"

void TFormSatis_Islem::Satir_Detay_Kur(QBoxLayout* middle) {
  Dataset& s = belge->TableSatis_Alt_Irs;

  WindowRequest r{QStringLiteral("SeriNoPanel")};
  r.owner = this;
  r.kind = kind();
  r.dataSource = &s;
  r.extra.insert(QStringLiteral("headerDataset"), QStringLiteral("TableSatis_Isl_Irs"));
  r.extra.insert(QStringLiteral("chooser"), QStringLiteral("TFormSeriNoSatis"));
  Panel3 = windows::create(r);
  if (Panel3) {
    middle->addWidget(Panel3);
    // The invoice's own commands run the panel's; their keys are the
    // window's (Ctrl+W is "Depo Durumları" here, and "Seri Numarasını
    // Göster" shows the panel).
    for (QAction* a : Panel3->findChildren<QAction*>()) a->setShortcut(QKeySequence());
    if (QAction* goster = Panel3->findChild<QAction*>(QStringLiteral("SeriNoGster1"))) removeAction(goster);
  }

  lots = std::make_shared<LotRows>(s);

  ADOQueryRenk_Beden.name = QStringLiteral("ADOQueryRenk_Beden");
  ADOQueryRenk_Beden.setConnection(s.connection());
  ADOQueryRenk_Beden.setSql(QStringLiteral("Select * From Renk_Beden Where Islem_no=:Kayit_No"));
  ADOQueryRenk_Beden.setParam(QStringLiteral("Kayit_No"), QVariant());
  wireColourSizeRules(ADOQueryRenk_Beden, s, ColourSizeQuantity::BaseUnit);

  // A new continuation row belongs to the current line.
  belge->ADOQuerySatis_ALt_D.onNewRecord = [&s](Dataset& d) {
    d.field(QStringLiteral("Kayit_no")).setValue(valueOf(s, QStringLiteral("Kayit_No")));
  };
}

void TFormSatis_Islem::Satir_Detay_Birak() {
  delete Panel3;
  Panel3 = nullptr;
  lots.reset();
  ADOQueryRenk_Beden.clearMasterLink();
  ADOQueryRenk_Beden.close();
}

bool TFormSatis_Islem::Seri_Degisebilir() {
  if (belge->Onay_Bekliyor()) return false;
  if (belge->iptalKilidiAcik()) return true;
  if (belge->iptal()) {
    notice(QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"), QStringLiteral("İptal Fatura"), 1);
    return false;
  }
  if (belge->odemeSatiriVar()) {
    notice(QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"),
           QStringLiteral("Hesap Planı"), 1);
    return false;
  }
  return true;
}

void TFormSatis_Islem::Seri_Komutu(const char* panelCommand, bool guarded) {
  if (!Panel3) return;
  QAction* a = Panel3->findChild<QAction*>(QLatin1String(panelCommand));
  if (!a) return;
  if (guarded) {
    // Nothing on an invoice waiting for approval, with payment rows or
    // cancelled; a pending header and payment row are saved, then a line
    // being typed: while any of them is still typed, nothing more.
    if (belge->Onay_Bekliyor() || belge->odemeSatiriVar() || belge->iptal()) return;
    DBGrid1->commitEditor();
    if (!belge->Baslik_Kaydet_Kontrol() || fatura->TableKapali_Fatura.editing()) return;
    if (!belge->Satir_Kaydet_Kontrol()) return;
  }
  a->trigger();
}

void TFormSatis_Islem::Lot_Miad_Bilgisi() {
  if (lots) Lot_Miad_Ac(*belge, *DBGrid1, *lots, this);
}

void TFormSatis_Islem::Renk_Beden() { Renk_Beden_Ac(*belge, *DBGrid1, ADOQueryRenk_Beden, this); }
