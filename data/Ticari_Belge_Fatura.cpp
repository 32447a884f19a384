// What the document engine does for an invoice header: its new-record
// defaults, its number from the counters, the checks of its save and the
// register of invoice numbers (Fat_Numarasi), all inside the header's save.
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/Counters.h"
#include "data/Ean13.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/InvoiceCounters.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

const QString kTrue = QStringLiteral("True");

// The e-invoice type and the sending way of the company (Ana_Sistem2), each
// empty when the column or the row is missing.
std::pair<QString, QString> eFaturaAyarlari(Connection& c) {
  std::pair<QString, QString> ayar;
  if (!c.hasTable(QStringLiteral("Ana_Sistem2"))) return ayar;
  QSqlQuery& q = c.run(QStringLiteral("Select * From Ana_Sistem2"), {});
  if (q.next()) {
    const QSqlRecord r = q.record();
    auto t = [&r](const char* f) {
      const int i = r.indexOf(QLatin1String(f));
      return i < 0 ? QString() : r.value(i).toString();
    };
    ayar = {t("E_Fatura_Tipi"), t("Gonderim_Sekli")};
  }
  c.release(q);
  return ayar;
}

// Stops the save on the notice panel.
[[noreturn]] void durdur(const QString& metin, const QString& baslik) {
  notice(metin, baslik, 1);
  abortOperation();
}

}  // namespace

void Ticari_Belge::Fatura_Varsayilanlari(Dataset& d) {
  const Islem_Turu_Kurali* tur = islemTuruKurali(islemTuru_);
  const auto [eFaturaTipi, gonderim] = eFaturaAyarlari(c_);
  setIfPresent(d, QStringLiteral("EFatura_Tipi"), eFaturaTipi.isEmpty() ? QStringLiteral("TICARIFATURA") : eFaturaTipi);
  setIfPresent(d, QStringLiteral("Gonderim_Sekli"), gonderim.isEmpty() ? QStringLiteral("Mail") : gonderim);
  setIfPresent(d, QStringLiteral("EDoviz"), QStringLiteral("TRY"));
  const QDateTime today(QDate::currentDate(), QTime());
  for (const char* f : {"Fatura_Tarih", "Vade_Opsiyonu", "Sevk_Tarihi"}) setIfPresent(d, QLatin1String(f), today);
  setIfPresent(d, QStringLiteral("Visa_Oran"), settingNumber(QStringLiteral("Visa_Oran")));
  // The quick cash sales have a posting profile of their own; the kind of
  // paper is the company's default profile's for every kind, so that a
  // quick cash sale is an invoice numbered from its own counter.
  const QString varsayilan = setting(QStringLiteral("Faturalandi"));
  setIfPresent(d, QStringLiteral("Faturalandi"), tur->express ? QStringLiteral("EXPRESS") : varsayilan);
  const Fis_Turu_Profili p = profil(varsayilan);
  if (p.bulundu) setIfPresent(d, QStringLiteral("Fis_Turu"), p.Fis_Turu);
  setIfPresent(d, QStringLiteral("Taksit_Say"), 1);
  // A service has no serials.
  if (tur->hizmet) setIfPresent(d, QStringLiteral("Seri_No_Goster"), QStringLiteral("False"));
  setIfPresent(d, QStringLiteral("Pesin_Taksit"), Ayar_Pesinat_Dahil);
  setIfPresent(d, QStringLiteral("Kasa_Kodu"), Varsayilan_Kasa_Kodu);
  setIfPresent(d, QStringLiteral("Satir_Taksit"), Ayar_Urunlere_Taksit);
}

void Ticari_Belge::Fatura_Numarala() {
  Dataset& h = TableSatis_Isl_Irs;
  if (!h.editing()) return;
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  if (!tur || !tur->fatura) return;
  // The other party's number is typed by the user.
  if (tur->faturaNoKarsiTaraftan && setting(QStringLiteral("Hemen_Irs")) == kTrue) return;
  if (setting(QStringLiteral("Sira_Takip_Et")) != kTrue || numberOf(h, QStringLiteral("Fatura_No")) > 0) return;
  const QString sayac = invoiceCounter(*tur, textOf(h, QStringLiteral("Fis_Turu")));
  // The counter holds the last number given: the invoice takes the next.
  h.field(QStringLiteral("Fatura_No")).setValue(sayac.isEmpty() ? 0.0 : drawCounter(sayac) + 1);
}

void Ticari_Belge::Fatura_Kaydet_Kontrolleri() {
  Dataset& h = TableSatis_Isl_Irs;
  if (!fatura() || kendiniYaziyor()) return;
  const Baslik_Onceki& eski = baslikOnceki_;
  const QString hesapPlani = QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!");
  const QString hesapPlaniBaslik = QStringLiteral("Hesap Planı");

  // Once payments are posted, the open amount may not fall below what the
  // automatic open-account row (the summary row "*") still holds.
  const bool odeme = c_.hasTable(QStringLiteral("Kapali_Fatura")) && odemeSatiriVar();
  std::optional<double> ozet;
  double eskiKalan = 0;
  if (odeme) {
    const QVariant v =
        c_.scalar(QStringLiteral(
                      "Select TLTutar From Kapali_Fatura Where Islem_No = :no And Islem_Tipi = :tip Order By Kayit_No"),
                  {{QStringLiteral("no"), kayitNo()}, {QStringLiteral("tip"), QStringLiteral("*")}});
    if (v.isValid()) ozet = v.toDouble();
    eskiKalan = Belge_Doviz_Cevir(Yerel_Para_Kodu, eski.Kalan_Kur, eski.Kalan_Miktar);
    const double vade = numberOf(h, QStringLiteral("T_Vade_Mik"));
    if (vade != eski.T_Vade_Mik) {
      // The old open amount without its term interest, with the new one.
      const double bolen = eski.T_Vade_Mik + 100;
      const double taban = bolen != 0 ? eskiKalan * 100 / bolen : eskiKalan;
      const double yeniKalan = taban * vade / 100 + taban;
      if (ozet ? *ozet - yeniKalan > 0.001 : yeniKalan < -0.001) durdur(hesapPlani, hesapPlaniBaslik);
    }
  }
  // The user's limit of the discount in percent; -1: none.
  if (Aktif_Yuzde_Indirim > -1 && numberOf(h, QStringLiteral("Yuzde_Ind")) > Aktif_Yuzde_Indirim)
    durdur(QStringLiteral("Belirtilen Yüzde Oranı Limitinizden Yüksektir"), QStringLiteral("İndirim Yüzdesi"));
  if (profil().Muhasebe_Enteg == kTrue && textOf(h, QStringLiteral("Muh_Kod")).trimmed().isEmpty())
    durdur(QStringLiteral("Fatura İçin Cari Hesap Koduna Ait Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"),
           QStringLiteral("Muhasebe Kod Eksikliği"));
  // The down payment's voucher lines need the cash account as much as the
  // invoice's own.
  if (profil().Muhasebe_Enteg == kTrue && numberOf(h, QStringLiteral("Pesinat")) != 0 &&
      textOf(h, QStringLiteral("Kasa_Muh_Kod")).trimmed().isEmpty())
    durdur(QStringLiteral("Peşinat İçin Kasa Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"),
           QStringLiteral("Muhasebe Kod Eksikliği"));
  if (odeme) {
    const double fark = ozet.value_or(0) - eskiKalan;
    const double yeniKalan = Belge_Doviz_Cevir(Yerel_Para_Kodu, textOf(h, QStringLiteral("Kalan_Kur")),
                                               numberOf(h, QStringLiteral("Kalan_Miktar")));
    if (yeniKalan + fark < -0.001) durdur(hesapPlani, hesapPlaniBaslik);
  }
  // A document number as an EAN-13 barcode: "2", the counter padded with
  // zeros to twelve digits, the check digit. The counter then stands on the
  // next number. The leading 2 (the in-store range, which no maker's
  // barcode takes) keeps the documents' series apart from the stock cards'
  // generated barcodes; a number a card carries all the same is passed
  // over, so a scanned document never finds an item.
  const QString evrakSayaci = QStringLiteral("Evrak_No_X");
  if (textOf(h, QStringLiteral("Belge_No")).isEmpty() && c_.column(QStringLiteral("Baslangic"), evrakSayaci) &&
      readCounter(evrakSayaci) > 0) {
    QString belgeNo;
    for (int deneme = 0; deneme < 1000; ++deneme) {
      const QString sayi = QString::number(qint64(drawCounter(evrakSayaci)));
      const QString oniki = QLatin1Char('2') + sayi.rightJustified(11, QLatin1Char('0'));
      const QString barkod = ean13Barcode(oniki);
      belgeNo = barkod.isEmpty() ? oniki : barkod;
      if (!barcodeInUse(c_, oniki, belgeNo)) break;
    }
    setIfPresent(h, QStringLiteral("Belge_No"), belgeNo);
  }
}

void Ticari_Belge::Fatura_Numarasi_Kaydet(bool yeni) {
  Dataset& h = TableSatis_Isl_Irs;
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  if (!tur || !tur->fatura) return;
  const double numara = numberOf(h, QStringLiteral("Fatura_No"));
  const qint64 key = kayitNo();
  if (setting(QStringLiteral("Tek_Fatura_Numarasi")) != kTrue || numara <= 0 || key <= 0) return;
  const SqlParams anahtar{{QStringLiteral("no"), key}};
  const Baslik_Onceki& eski = baslikOnceki_;
  // A "Fiş" is no numbered invoice: an invoice that became one leaves the
  // register.
  if (textOf(h, QStringLiteral("Fis_Turu")) == Metin_Fis) {
    if (!yeni && eski.Fis_Turu != Metin_Fis)
      c_.exec(QStringLiteral("Delete From Fat_Numarasi Where Cins_No = :no"), anahtar);
    return;
  }
  if (profil().Express == kTrue) return;
  const bool var =
      c_.scalar(QStringLiteral("Select Count(*) From Fat_Numarasi Where Cins_No = :no"), anahtar).toLongLong() > 0;
  // A new number, a new invoice, a "Fiş" that became an invoice again, or
  // a numbered invoice its writer saved without its register row (a
  // delivery note made into its invoice).
  if (!yeni && eski.Fis_Turu != Metin_Fis && numara == eski.Fatura_No && var) return;
  SqlParams p{{QStringLiteral("no"), key},
              {QStringLiteral("numara"), numara},
              {QStringLiteral("cins"), QStringLiteral("FATURA")}};
  QString atama = QStringLiteral("Numara = :numara, Cins = :cins");
  QString sutunlar = QStringLiteral("Cins_No, Numara, Cins");
  QString degerler = QStringLiteral(":no, :numara, :cins");
  // The company's own numbers are unique in the company (whatever title the
  // row names); the other party's among that party's.
  if (!tur->numaraKaydiTarafi.isEmpty()) {
    const bool alis = tur->numaraKaydiTarafi == L("Alış");
    p.push_back({QStringLiteral("tur"), tur->numaraKaydiTarafi});
    p.push_back({QStringLiteral("firma"), alis ? textOf(h, QStringLiteral("Cari_Kod")) : Firma_Unvani});
    atama += QStringLiteral(", Islem_Turu = :tur, Firma_Adi = :firma");
    sutunlar += QStringLiteral(", Islem_Turu, Firma_Adi");
    degerler += QStringLiteral(", :tur, :firma");
  }
  // A row the upgrade marked as repeating an earlier number comes under
  // the rule again with its new number.
  if (var && c_.column(QStringLiteral("Fat_Numarasi"), QStringLiteral("Mukerrer")))
    atama += QStringLiteral(", Mukerrer = Null");
  try {
    if (var)
      c_.exec(QStringLiteral("Update Fat_Numarasi Set ") + atama + QStringLiteral(" Where Cins_No = :no"), p);
    else
      c_.exec(QStringLiteral("Insert Into Fat_Numarasi (") + sutunlar + QStringLiteral(") Values (") + degerler +
                  QLatin1Char(')'),
              p);
  } catch (const DatabaseError& e) {
    if (!e.uniqueKeyViolated()) throw;
    // The number was given before: nothing of the save is kept.
    faturaNumarasiTekrar_ = true;
    afterSave([] {
      dialogs::error(QStringLiteral("Belirtilen Fatura Numarasının Daha Önce Girilmediğine Emin Olunuz...!"),
                     QStringLiteral("Fatura Numarası"));
    });
    abortOperation();
  }
}
