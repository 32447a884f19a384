// The delivery note's print, its extra templates, the template designer and
// the document model of the note.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fatura_Isl.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SayiToYazi.h"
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

// Today's rate of a currency in Para; nullopt when Para does not know it.
std::optional<double> paraKuru(Connection& c, const QString& kod) {
  std::optional<double> kur;
  QSqlQuery& q =
      c.run(QStringLiteral("Select Kur From Para Where Kisaltma=:Kisaltma"), {{QStringLiteral("Kisaltma"), kod}});
  if (q.next() && !q.value(0).isNull()) kur = q.value(0).toDouble();
  c.release(q);
  return kur;
}

// The rate of a currency for the print: the note's own rate row, else Para.
std::optional<double> belgeKuru(Ticari_Belge& belge, const QString& kod) {
  Dataset& kurlar = belge.TableIslemKur;
  if (!kurlar.active()) kurlar.open();
  const QVariant kur = kurlar.lookup(QStringLiteral("Kisaltma"), {kod}, QStringLiteral("Kur"));
  if (kur.isValid() && !kur.isNull()) return kur.toDouble();
  return paraKuru(belge.connection(), kod);
}

QString kurYokMesaji(const QString& kod) { return kod + QStringLiteral(" İçin Döviz Kuru Bulunamadı...!"); }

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
  Dataset& fat = belge->TableFat_Isl;
  QString uyari;  // a rate the balance lacks, told once the row is saved
  try {
    Transaction t(c);
    // A general discount or expense in a currency: its rate rows are added
    // to the note (the amount itself is not printed).
    for (const auto& [kur, miktar] :
         {std::pair{"Gen_Ind_Kur", "Gen_Ind_Mik"}, std::pair{"Gen_Mas_Kur", "Gen_Mas_Mik"}}) {
      const QString kod = textOf(h, QLatin1String(kur));
      if (!kod.isEmpty() && kod != QLatin1String("%"))
        belge->Belge_Doviz_Cevir(Yerel_Para_Kodu, kod, numberOf(h, QLatin1String(miktar)));
    }

    if (!fat.active()) fat.open();
    if (fat.isEmpty()) {
      fat.append();
      fat.field(QStringLiteral("Islem_no")).setValue(belge->kayitNo());
    } else {
      fat.edit();
    }
    const double genelToplam = numberOf(h, QStringLiteral("Genel_Toplam"));
    const double kdv = numberOf(h, QStringLiteral("Kdv"));
    fat.field(QStringLiteral("Yalniz"))
        .setValue(Yalniz_Yaz(genelToplam, kdv, textOf(h, QStringLiteral("Kdv_Ayri")),
                             setting(QStringLiteral("SKGLEEW_Alt")), setting(QStringLiteral("SKGLEEW_Alt_Say")).toInt(),
                             Yerel_Para_Kodu));

    // The rate of the note's remaining currency; kept when none is known.
    const QString kalanKur = textOf(h, QStringLiteral("Kalan_Kur"));
    if (const std::optional<double> kur = belgeKuru(*belge, kalanKur)) fat.field(QStringLiteral("USD")).setValue(*kur);
    const double usd = numberOf(fat, QStringLiteral("USD"));

    // The account's balance in the remaining currency.
    QVariant bakiye = 0.0;
    if (setting(QStringLiteral("Son_Bakiye_Fatura")) == kTrue) {
      DataModule1->Cari_Bakiye_Ac(textOf(h, QStringLiteral("Cari_Kod")), QStringLiteral("Fatura"), QString());
      Dataset& q = DataModule1->QueryVadeSiz_Kont;
      const bool cekSenet = setting(QStringLiteral("Cek_Senet_Dahil")) == kTrue;
      double toplam = 0;
      for (q.first(); !q.eof() && uyari.isEmpty(); q.next()) {
        if (!cekSenet && textOf(q, QStringLiteral("Tur")) != QLatin1String("Cari")) continue;
        const QString doviz = textOf(q, QStringLiteral("Doviz"));
        std::optional<double> kur = belgeKuru(*belge, doviz);
        if (!kur && doviz == Yerel_Para_Kodu) kur = 1.0;
        if (!kur)
          uyari = kurYokMesaji(doviz);
        else
          toplam += numberOf(q, QStringLiteral("Kalan")) * *kur;
      }
      q.first();
      if (uyari.isEmpty() && usd == 0) uyari = kurYokMesaji(kalanKur);
      bakiye = uyari.isEmpty() ? QVariant(toplam / usd) : QVariant();
    }
    fat.field(QStringLiteral("Son_Bakiye")).setValue(bakiye);
    fat.field(QStringLiteral("Kdv_Toplam")).setValue(kdv);
    fat.field(QStringLiteral("Tutar")).setValue(numberOf(h, QStringLiteral("Kdv_Matrah")));
    fat.field(QStringLiteral("Genel_Toplam")).setValue(genelToplam);
    fat.post();
    t.commit();
  } catch (...) {
    if (fat.editing()) fat.cancel();
    throw;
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
