#include "invoices/Satis_Islem_Adres.h"

#include <QDialog>
#include <memory>
#include <utility>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// A column of a chosen row, whatever case the engine spells its name in.
QString metin(const QVariantMap& row, const char* name) {
  const QString ad = QLatin1String(name);
  const auto exact = row.constFind(ad);
  if (exact != row.constEnd()) return exact.value().toString();
  for (auto i = row.constBegin(); i != row.constEnd(); ++i)
    if (i.key().compare(ad, Qt::CaseInsensitive) == 0) return i.value().toString();
  return {};
}

// The chooser's results that bring an address.
constexpr int kAdresSecildi = 1;
constexpr int kFaturaAdresi = 4;

}  // namespace

void SpeedButton9Click(Fatura_Belgesi& fatura, QWidget* owner) {
  Ticari_Belge& belge = fatura.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  DataControl::commitFocused();
  const QString musteriNo = textOf(h, QStringLiteral("Musteri_No"));
  if (musteriNo.isEmpty()) return;
  Dataset& kart = DataModule2->TableMusteri;
  bool bulundu = false;
  if (setting(QStringLiteral("Musteri_Yuzde")) == QLatin1String("0")) {
    DataModule2->findAllCustomers(false);
    bulundu = kart.locate(QStringLiteral("Musteri_No"), musteriNo);
  } else {
    bulundu = DataModule2->Musteri_Bul(musteriNo, true, QStringLiteral("Musteri_No"));
  }
  if (!bulundu) return;
  Dataset& adresler = DataModule2->TableAdres;
  if (!adresler.active()) adresler.open();

  WindowRequest r{QStringLiteral("TFormAdres_Ara")};
  r.showing = Showing::Modal;
  r.owner = owner;
  std::unique_ptr<QWidget> window(windows::create(r));
  auto* dialog = qobject_cast<QDialog*>(window.get());
  if (!dialog) return;
  const int sonuc = dialogs::exec(*dialog);
  const QVariantMap secilen = dialog->property("choice").toMap();
  window.reset();
  Fatura_Adresi_Yaz(fatura, sonuc, secilen);
}

void Fatura_Adresi_Yaz(Fatura_Belgesi& fatura, int sonuc, const QVariantMap& secilen) {
  if (sonuc != kAdresSecildi && sonuc != kFaturaAdresi) return;
  Ticari_Belge& belge = fatura.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  // Waiting for approval: refused without a word.
  if (belge.Onay_Bekliyor()) return;
  if (belge.iptal()) {
    notice(Mesaj_Iptal_Faturada_Degisiklik, Metin_Iptal_Fatura, 1);
    return;
  }
  if (secilen.isEmpty()) return;

  // Header column <- the chosen row's column.
  std::vector<std::pair<const char*, QString>> degerler;
  if (sonuc == kAdresSecildi)
    degerler = {{"Telefon", metin(secilen, "Tel")},
                {"Adres1", metin(secilen, "Adres1")},
                {"Adres2", metin(secilen, "Adres2") + QLatin1Char(' ') + metin(secilen, "Adres3")},
                {"Semt", metin(secilen, "Semt")},
                {"Ilce", metin(secilen, "Ilce")},
                {"Fax", metin(secilen, "Fax")},
                {"Il", metin(secilen, "Il")}};
  else
    degerler = {{"Telefon", metin(secilen, "Tel")},   {"Adres1", metin(secilen, "Adres1")},
                {"Adres2", metin(secilen, "Adres2")}, {"Semt", metin(secilen, "Semt")},
                {"Ilce", metin(secilen, "Ilce")},     {"Il", metin(secilen, "Il")},
                {"Fax", metin(secilen, "Mus_Fax")}};

  const bool baslatti = !h.editing();
  if (baslatti) h.edit();
  for (const auto& [alan, deger] : degerler) setIfPresent(h, QLatin1String(alan), deger);
  if (baslatti) h.post();
}

bool Hizli_Satis_Mi(const Ticari_Belge& belge) { return belge.fatura() && belge.Hizli_Barkod_Acik(); }

bool Islem_Turu_Eslestir(Dataset& turler, Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return false;
  const QString tur = textOf(h, QStringLiteral("Islem_Turu"));
  if (!turler.active()) turler.open();
  if (tur.isEmpty()) return false;
  if (!turler.isEmpty() && textOf(turler, QStringLiteral("Islem_Turu")) == tur) return false;
  return turler.locate(QStringLiteral("Islem_Turu"), tur);
}
