// The delivery note's print, its extra templates, the template designer and
// the document model of the note.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fatura_Isl.h"
#include "data/Fatura_Isl_Satiri.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Teklif_Modeli_Kont.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");

}  // namespace

void TFormIrsaliye::buildPrintCommands() {
  const auto command = [this](QAction*& a, const char* name, const char* caption, const char* keys,
                              std::function<void()> run) { a = keys_->add(name, caption, keys, std::move(run)); };
  command(dxBarButton2, "dxBarButton2", "Diğer Evraklar Döküm", "Ctrl+F3", [this] { dxBarButton2Click(); });
  command(rsaliyeFzenle1, "rsaliyeFzenle1", "Döküman Düzenle", "Ctrl+Alt+M", [this] { rsaliyeFzenle1Click(); });
  command(dxBarButton10, "dxBarButton10", "Evrak Denetimi", nullptr, [this] { dxBarButton10Click(); });

  Dokuman1 = new QMenu(QStringLiteral("Döküman"), this);
  Dokuman1->setObjectName(QStringLiteral("Dokuman1"));
  Dokuman1->addActions({Faturakart1, dxBarButton2, rsaliyeFzenle1, dxBarButton10});
}

void TFormIrsaliye::Faturakart1Click() { Irsaliye_Yazdir(QStringLiteral("Irsaliye")); }

void TFormIrsaliye::Irsaliye_Yazdir(const QString& sablon) {
  Dataset& h = belge->TableSatis_Isl_Irs;
  Dataset& s = belge->TableSatis_Alt_Irs;
  // The print reads the saved note.
  DataControl::commitFocused();
  if (!belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol()) return;
  if (!h.active() || h.isEmpty() || belge->kayitNo() <= 0) return;

  if (setting(QStringLiteral("Tek_Sip_Denetle")) == kTrue &&
      Teklif_Modeli_Kont(s, textOf(h, QStringLiteral("Kalan_Kart_No"))) == QLatin1String("HAYIR"))
    return;

  Connection& c = belge->connection();
  QString uyari;  // a rate the balance lacks, told once the row is saved
  {
    Transaction t(c);
    // A general discount or expense in a currency: its rate rows are added
    // to the note (the amount itself is not printed).
    for (const auto& [kur, miktar] :
         {std::pair{"Gen_Ind_Kur", "Gen_Ind_Mik"}, std::pair{"Gen_Mas_Kur", "Gen_Mas_Mik"}}) {
      const QString kod = textOf(h, QLatin1String(kur));
      if (!kod.isEmpty() && kod != QLatin1String("%"))
        belge->Belge_Doviz_Cevir(Yerel_Para_Kodu, kod, numberOf(h, QLatin1String(miktar)));
    }
    uyari = Fatura_Isl_Yaz(*belge, false);
    t.commit();
  }
  // The balance prints empty rather than wrong.
  if (!uyari.isEmpty()) dialogs::warning(uyari, QStringLiteral("Döviz Kuru"));

  TFormFatura_Isl print(c);
  print.open(h, TFormFatura_Isl::HeaderRow::PrintExtras);
  print.loadTemplate(sablon, QStringLiteral("İrsaliye Yolu"));
  if (setting(QStringLiteral("Fatura_Text")) == QLatin1String("False"))
    print.print(this, false);
  else
    print.preview(this);
}

namespace {

// The one-column picker over a field of q; true when a row was chosen (q
// then stands on it).
bool listedenSec(QWidget* owner, Dataset& q, const QString& field, const QString& caption, const QString& title,
                 QVariant* chosen = nullptr) {
  WindowRequest r{QStringLiteral("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.dataSource = &q;
  r.dataField = field;
  r.caption = caption;
  r.askedBy = caption;
  r.extra.insert(QStringLiteral("columnTitle"), title);
  return windows::exec(r, chosen) == QDialog::Accepted && !q.isEmpty();
}

}  // namespace

void TFormIrsaliye::dxBarButton2Click() {
  Dataset& q = DataModule1->ADOQueryEvrak_Dokum;
  q.close();
  q.setParam(QStringLiteral("Islem_Turu"), kind());
  q.open();
  if (!listedenSec(this, q, QStringLiteral("Evrak_Adi"), QStringLiteral("Evrak Döküm"), QStringLiteral("Evrak Adı")))
    return;
  Irsaliye_Yazdir(textOf(q, QStringLiteral("Dosya_Adi")));
}

void TFormIrsaliye::rsaliyeFzenle1Click() {
  TFormFatura_Isl print(belge->connection());
  print.open(int(belge->kayitNo()), TFormFatura_Isl::HeaderRow::PrintExtras);
  print.loadTemplate(QStringLiteral("Irsaliye"), QStringLiteral("Döküman Yolu"));
  print.design(this);
}

void TFormIrsaliye::dxBarButton10Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (Teklif_Modeli_Kont(belge->TableSatis_Alt_Irs, textOf(h, QStringLiteral("Kalan_Kart_No"))) ==
      QLatin1String("EVET"))
    dialogs::information(QStringLiteral("Evrakınızda Herhangi Bir Eksikliğe Rastlanmamıştır...!"),
                         QStringLiteral("Opsiyonel Ürün"));
}

void TFormIrsaliye::BitBtn5Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || (!h.editing() && h.isEmpty())) return;
  Dataset& q = DataModule2->ADOQueryTeklif_Gruplari;
  q.close();
  q.open();
  QVariant chosen;
  if (!listedenSec(this, q, QStringLiteral("Teklif_Turu"), QStringLiteral("Teklif Türü"), QStringLiteral("Teklif Türü"),
                   &chosen))
    return;
  if (!h.editing()) h.edit();
  h.field(QStringLiteral("Kalan_Kart_No")).setValue(chosen.toString());
}
