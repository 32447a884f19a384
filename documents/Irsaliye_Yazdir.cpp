// The delivery note's print, its extra templates, the template designer and
// the document model of the note.
#include <QAction>
#include <QMenu>
#include <optional>

#include "data/Belge_Komutlari.h"
#include "data/Fatura_Isl.h"
#include "data/Fatura_Isl_Satiri.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "platform/CommandKeys.h"
#include "platform/Frame.h"

void TFormIrsaliye::buildPrintCommands() {
  // The action is taken by reference to the member pointer, so each call fills the window's own
  // field with the action that keys_->add() returns. Evrak Denetimi passes nullptr where the
  // others pass a key.
  const auto command = [this](QAction*& a, const char* name, const char* caption, const char* keys,
                              std::function<void()> run) { a = keys_->add(name, caption, keys, std::move(run)); };
  command(dxBarButton2, "dxBarButton2", "Diğer Evraklar Döküm", "Ctrl+F3", [this] { dxBarButton2Click(); });
  command(rsaliyeFzenle1, "rsaliyeFzenle1", "Döküman Düzenle", "Ctrl+Alt+M", [this] { rsaliyeFzenle1Click(); });
  command(dxBarButton10, "dxBarButton10", "Evrak Denetimi", nullptr, [this] { dxBarButton10Click(); });

  Dokuman1 = new QMenu(QStringLiteral("Döküman"), this);
  Dokuman1->setObjectName(QStringLiteral("Dokuman1"));
  // Faturakart1 is not set in this method, so it has to exist before the menu is put together.
  Dokuman1->addActions({Faturakart1, dxBarButton2, rsaliyeFzenle1, dxBarButton10});
}

void TFormIrsaliye::Faturakart1Click() { Irsaliye_Yazdir(QStringLiteral("Irsaliye")); }

void TFormIrsaliye::Irsaliye_Yazdir(const QString& sablon) {
  DocumentPrint how;
  how.sablon = sablon;
  how.yolBasligi = QStringLiteral("İrsaliye Yolu");
  how.extras = PrintExtrasKind::DeliveryNote;
  // A general discount or expense in a currency: its rate rows are added
  // to the note (the amount itself is not printed).
  how.beforeExtras = [this] {
    Dataset& h = belge->TableSatis_Isl_Irs;
    // Discount and expense go through the same steps, each with its own currency and amount field.
    for (const auto& [kur, miktar] :
         {std::pair{"Gen_Ind_Kur", "Gen_Ind_Mik"}, std::pair{"Gen_Mas_Kur", "Gen_Mas_Mik"}}) {
      const QString kod = textOf(h, QLatin1String(kur));
      // Only a real currency code is converted: an empty code and "%" are passed over. With
      // Gen_Ind_Kur "%" and Gen_Mas_Kur "USD", the expense alone gets a conversion, from
      // Gen_Mas_Mik.
      if (!kod.isEmpty() && kod != QLatin1String("%"))
        belge->Belge_Doviz_Cevir(Yerel_Para_Kodu, kod, numberOf(h, QLatin1String(miktar)));
    }
  };
  Evrak_Yazdir(*belge, this, how);
}

void TFormIrsaliye::dxBarButton2Click() {
  // The test is on the optional, not on the text: without a value nothing is printed, while a
  // value is handed on as the template as it stands.
  if (const std::optional<QString> dosya = Evrak_Dokum_Sec(this, kind())) Irsaliye_Yazdir(*dosya);
}

void TFormIrsaliye::rsaliyeFzenle1Click() { Evrak_Duzenle(*belge, this, QStringLiteral("Irsaliye")); }

void TFormIrsaliye::dxBarButton10Click() { Evrak_Denetimi(*belge); }

void TFormIrsaliye::BitBtn5Click() { Evrak_Modulu_Sec(*belge, this); }
