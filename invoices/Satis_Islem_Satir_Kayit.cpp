#include "invoices/Satis_Islem_Satir_Kayit.h"

#include <optional>

#include "data/Balmo_Language.h"
#include "data/Counters.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Log_Yaz.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Taksit.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kEvet = QStringLiteral("EVET");

// A refusal on the notice panel; the save or delete stops.
[[noreturn]] void refuse(const QString& text, const QString& title) {
  notice(text, title, 1);
  abortOperation();
}

[[noreturn]] void hesapPlani() {
  refuse(QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"),
         QStringLiteral("Hesap Planı"));
}

// The document posts its lines itself (its delete and cancel, the header's
// after-save, the general discount's shares, the engine's re-posts): the
// user's checks and records of a line stand aside.
bool belgeYaziyor(Ticari_Belge& b) {
  return b.satirKontrolleriAtlanir() || b.kendiniYaziyor() || b.suruyor(Belge_Islemi::Oran_Yazimi);
}

// The user's own save of a line of an invoice.
bool kullaniciKaydi(Fatura_Belgesi& f) { return f.belge.fatura() && !belgeYaziyor(f.belge); }

// Only the ASCII letters upper-cased: "i" becomes "I", "ı" and "ş" stay.
QString asciiBuyuk(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return r;
}

// The automatic rest row of the invoice's payments (Islem_Tipi "*"): its
// TLTutar; none when the invoice has no such row.
std::optional<double> kalanSatiri(Ticari_Belge& b) {
  const QVariant v = b.connection().scalar(
      QStringLiteral("Select TLTutar From Kapali_Fatura Where Islem_No = :no And Islem_Tipi = :tip Order By Kayit_No"),
      {{QStringLiteral("no"), b.kayitNo()}, {QStringLiteral("tip"), QStringLiteral("*")}});
  if (!v.isValid()) return std::nullopt;
  return v.toDouble();
}

// Sums that should meet exactly may miss by a few units of the last place.
constexpr double kKurus = 1e-9;

}  // namespace

void Satir_Arsiv_No_Ver(Fatura_Belgesi& f) {
  if (!kullaniciKaydi(f)) return;
  Ticari_Belge& b = f.belge;
  Dataset& s = b.TableSatis_Alt_Irs;
  const QString sart = setting(QStringLiteral("Arsiv_No_Sarti"));
  if (sart.isEmpty() || asciiBuyuk(sart) != asciiBuyuk(textOf(b.TableSatis_Isl_Irs, QStringLiteral("Ozel_Kod"))))
    return;
  if (!textOf(s, QStringLiteral("Seri_No")).isEmpty()) return;
  // The counter holds the last number given: the line takes the next.
  const double no = drawCounter(QStringLiteral("Satir_Arsiv_No")) + 1;
  s.field(QStringLiteral("Seri_No")).setValue(QString::number(qint64(no)));
}

void Fatura_Satir_Kontrolleri(Fatura_Belgesi& f) {
  if (!kullaniciKaydi(f)) return;
  Ticari_Belge& b = f.belge;
  Dataset& s = b.TableSatis_Alt_Irs;
  const QString kodEksik = QStringLiteral("Muhasebe Kod Eksikliği");
  if (setting(QStringLiteral("Personel_Sart")) == kTrue && textOf(s, QStringLiteral("Personel")).trimmed().isEmpty())
    refuse(QStringLiteral("Personel Belirtmeden İşlem Yapamazsınız...!"), QStringLiteral("Personel Belirtimi Yapın"));
  const bool muhasebe = b.profil().Muhasebe_Enteg == kTrue;
  if (muhasebe && textOf(s, QStringLiteral("Krs_Muh_Kod")).trimmed().isEmpty())
    refuse(QStringLiteral("Satır İçin Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"), kodEksik);

  // Once payments are posted, what a line takes off the open amount must
  // still be held by the automatic rest row.
  const double azalis = b.onceki().Kalan - numberOf(s, QStringLiteral("Kalan"));
  if (azalis > kKurus && b.odemeSatiriVar()) {
    const std::optional<double> kalan = kalanSatiri(b);
    if (!kalan || *kalan + kKurus < azalis) hesapPlani();
  }

  if (muhasebe && numberOf(s, QStringLiteral("Kdv")) > 0 &&
      textOf(s, QStringLiteral("Kdv_Muh_Kod")).trimmed().isEmpty())
    refuse(QStringLiteral("Satır İçin KDV Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"), kodEksik);
  // The user's limit of a line's discounts in percent; -1: none.
  if (Aktif_Yuzde_Indirim > -1 &&
      numberOf(s, QStringLiteral("Indirim")) + numberOf(s, QStringLiteral("Ind_Mik2")) > Aktif_Yuzde_Indirim + kKurus)
    refuse(QStringLiteral("Belirtilen Yüzde Oranı Limitinizden Yüksektir"), QStringLiteral("İndirim Yüzdesi"));
}

void Satir_Kayit_Oncesi_Logu(Fatura_Belgesi& f) {
  if (!kullaniciKaydi(f)) return;
  Ticari_Belge& b = f.belge;
  Dataset& s = b.TableSatis_Alt_Irs;
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  // The card the line's save has just read: not read again.
  const double kalanMal = b.Kart_Kalan_Mal(kod);
  Log_Yaz(QStringLiteral("Stok Etkile Önce"), textOf(b.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")),
          kod + QStringLiteral(" Ö.D=") + b.onceki().Depo + QStringLiteral(" Ş.D=") + textOf(s, QStringLiteral("Depo")),
          numberOf(s, QStringLiteral("Miktar")), textOf(s, QStringLiteral("Miktar_Birim")), kalanMal);
}

void Fatura_Satir_Silme_Kontrolleri(Fatura_Belgesi& f) {
  Ticari_Belge& b = f.belge;
  if (!b.fatura()) return;
  if (b.Onay_Bekliyor()) abortOperation();
  // The document's own delete and cancel settle its payments themselves.
  if (b.kendiniYaziyor() || b.satirKontrolleriAtlanir()) return;
  Dataset& s = b.TableSatis_Alt_Irs;
  if (b.odemeSatiriVar()) {
    const std::optional<double> kalan = kalanSatiri(b);
    if (!kalan || *kalan + kKurus < numberOf(s, QStringLiteral("Kalan"))) hesapPlani();
  } else if (setting(QStringLiteral("Fatura_Pesinat_Yuksek")) != kTrue) {
    // A down payment the total would no longer hold stops the delete, by
    // its amount (after "Peşin (F9)" it is the whole invoice).
    Dataset& h = b.TableSatis_Isl_Irs;
    const double pesinat = numberOf(h, QStringLiteral("Pesinat"));
    const QString kur = textOf(h, QStringLiteral("Pesinat_Kur"));
    double yerel = pesinat != 0 && !kur.isEmpty() && kur != Yerel_Para_Kodu
                       ? b.Belge_Doviz_Cevir(Yerel_Para_Kodu, kur, pesinat)
                       : pesinat;
    // A card down payment counts without the customer's commission, as the
    // header's save counts it.
    if (textOf(h, QStringLiteral("Pesin_Ode_Cesit")) == Tur_Visa)
      yerel = yerel * (100 - numberOf(h, QStringLiteral("Mus_Visa_Oran"))) / 100;
    const double kalanToplam = numberOf(h, QStringLiteral("Genel_Toplam")) - numberOf(s, QStringLiteral("Kalan"));
    if (pesinat > 0 && kalanToplam - yerel < -0.1)
      refuse(QStringLiteral("Faturanın ") +
                 displayformat::formatNumber(Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati,
                                             pesinat) +
                 QLatin1Char(' ') + (kur.isEmpty() ? Yerel_Para_Kodu : kur) +
                 QStringLiteral(" Peşinatı Bu Satır Silinirse Toplamı Geçer; Önce Peşinatı Değiştiriniz...!"),
             QStringLiteral("Eksi Değer"));
  }
  if (setting(QStringLiteral("Uretim_Mod")) == kTrue && f.Silme_Calisiyor != kEvet &&
      !textOf(s, QStringLiteral("Per_Ozel_Kod")).trimmed().isEmpty())
    refuse(QStringLiteral("Üretilen Ürünleri Listeden Tek Tek Silemezsiniz...!"), QStringLiteral("Üretilen Ürünü Sil"));
}

void Satir_Taksitlerini_Sil(Fatura_Belgesi& f) {
  Ticari_Belge& b = f.belge;
  if (!b.fatura() || textOf(b.TableSatis_Isl_Irs, QStringLiteral("Satir_Taksit")) != kTrue) return;
  Satir_Taksit_Sil(f, valueOf(b.TableSatis_Alt_Irs, QStringLiteral("Kayit_No")).toLongLong());
}

void Satir_Silme_Kaydi(Fatura_Belgesi& f) {
  Ticari_Belge& b = f.belge;
  if (!b.fatura()) return;
  Dataset& s = b.TableSatis_Alt_Irs;
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  Log_Yaz(QStringLiteral("Sil"), textOf(s, QStringLiteral("Islem_Turu")) + QStringLiteral(" Sil"), kod,
          valueOf(s, QStringLiteral("Kayit_No")).toDouble());
  afterCommit([kod] { notice(kod + QStringLiteral(" Kodlu Kayıt Silindi...!"), QStringLiteral("Satır Sil"), 0.5); });
}

void Fatura_Satir_Sil(Fatura_Belgesi& f) {
  Ticari_Belge& b = f.belge;
  Dataset& s = b.TableSatis_Alt_Irs;
  if (!s.active()) return;
  if (s.state() == DatasetState::Insert) {
    s.cancel();
    return;
  }
  if (s.editing()) s.cancel();
  if (s.isEmpty()) return;
  // Asked before the delete's transaction: the question waits for the user,
  // the transaction would hold the line's items meanwhile. The checks come
  // first and run again inside the delete.
  Fatura_Satir_Silme_Kontrolleri(f);
  if (textOf(s, QStringLiteral("Stok")) == kEvet &&
      dialogs::question(
          textOf(s, QStringLiteral("Mal_Adi")) + QStringLiteral(" Malını Silmek İstediğinize Eminmisiniz...?"),
          QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
    abortOperation();
  s.deleteRecord();
}
