/*
 * Shows an invoice's amounts in foreign currencies and, after its exchange rates were edited,
 * carries the new rates into what depends on them. Kur_Bilgisi_Ac opens the rate window, installs
 * Kur_Sonrasi as the document's hook and starts the re-rating with Kurlari_Uygula. Kur_Sonrasi
 * then recalculates the local amounts in Cari and GCari and has the accounting voucher written
 * line by line. The SQL takes its rates from Islem_Kur, so they must be stored before the
 * movements are refreshed.
 */
#include "invoices/Satis_Islem_Kur.h"

#include <QDateTime>
#include <QDialog>
#include <QSqlQuery>
#include <QVariantMap>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Muhasebe.h"
#include "invoices/Satis_Islem_Tutar.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

}  // namespace

void dxBarButtonDFaClick(Ticari_Belge& b, QWidget* owner) {
  Dataset& h = b.TableSatis_Isl_Irs;
  Dataset& s = b.TableSatis_Alt_Irs;
  // An empty header table still counts while a new header is being typed.
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  // The line is posted before the header, which carries the lines' totals; the two amounts read
  // below then belong to the saved state.
  if (s.active() && s.editing()) s.post();
  if (h.editing()) h.post();

  WindowRequest r{L("TFormDovizSatisFiyat")};
  r.owner = owner;
  r.showing = Showing::Modal;
  r.caption = QString::number(qint64(numberOf(h, L("Fatura_No")))) + L(" Nolu Faturanın Döviz Bazlı Tutarları");
  r.extra.insert(L("rows"), b.Doviz_Karsiliklari(numberOf(h, L("Kdv_Matrah")), numberOf(h, L("Genel_Toplam"))));
  windows::exec(r);
}

namespace {

const QString kTrue = QStringLiteral("True");

// A switch of the company's accounting settings (Ana_Sistem2, one row);
// empty when the column is missing.
QString anaSistem2(Connection& c, const QString& sql, const QString& sutun) {
  // Asking for a missing column would make the statement fail. The empty answer differs from
  // kTrue, so callers treat the switch as off.
  if (!c.column(QStringLiteral("Ana_Sistem2"), sutun)) return {};
  return c.scalar(sql, {}).toString();
}

// The re-rating's hook of the document for the length of one command: the
// command's own voucher, the window's again afterwards.
class Kur_Kancasi {
 public:
  // The initializer moves the old hook into eski_ before the body installs the new one; the other
  // way round the old hook would be lost.
  Kur_Kancasi(Ticari_Belge& b, std::function<void()> kanca) : b_(b), eski_(std::move(b.Kur_Tutarlari_Olceklendi)) {
    b_.Kur_Tutarlari_Olceklendi = std::move(kanca);
  }
  // Runs on every way out of the scope, an exception included, so the window's hook always comes
  // back.
  ~Kur_Kancasi() { b_.Kur_Tutarlari_Olceklendi = std::move(eski_); }
  // A copy would put the old hook back when it is destroyed, while the first object still needs
  // its own in place.
  Kur_Kancasi(const Kur_Kancasi&) = delete;
  Kur_Kancasi& operator=(const Kur_Kancasi&) = delete;

 private:
  Ticari_Belge& b_;
  std::function<void()> eski_;
};

}  // namespace

void Kur_Bilgisi_Ac(Fatura_Belgesi& fatura, bool tlFisi, QWidget* owner) {
  Ticari_Belge& b = fatura.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  // A header in edit is refused too: the rates belong to a saved invoice.
  if (!h.active() || b.kayitNo() <= 0 || h.editing()) return;
  // Rates of an invoice whose payments are posted, or of a cancelled one,
  // are only shown: no row is added to them.
  auto kilitli = [&b] { return b.odemeSatiriVar() || b.iptal(); };
  if (kilitli())
    b.Islem_Kur_Ac(1);
  else
    b.Kurlari_Tamamla();

  WindowRequest r{L("TFormislem_Kuru")};
  r.dataSource = &b.TableIslemKur;
  r.owner = owner;
  r.showing = Showing::Modal;
  QVariant kaydedildi;
  windows::exec(r, &kaydedildi);
  // Closing without saving leaves the QVariant unset, which reads as false. The lock is asked
  // again because the state may have changed while the window was open.
  if (!kaydedildi.toBool() || kilitli() || b.Onay_Bekliyor()) return;

  // Has to be a named object: a temporary would restore the old hook before Kurlari_Uygula runs.
  Kur_Kancasi kanca(b, [&fatura, tlFisi] { Kur_Sonrasi(fatura, tlFisi); });
  b.Kurlari_Uygula();
}

void Kur_Sonrasi(Fatura_Belgesi& fatura, bool tlFisi) {
  if (!fatura.belge.fatura() || fatura.belge.kayitNo() <= 0) return;
  Kur_Cari_Yenile(fatura.belge);
  Kur_Fisi_Yaz(fatura, tlFisi);
}

void Kur_Cari_Yenile(Ticari_Belge& b) {
  const SqlParams p{{L("no"), b.kayitNo()},
                    {L("tur"), textOf(b.TableSatis_Isl_Irs, L("Islem_Turu"))},
                    {L("yerel"), Yerel_Para_Kodu}};
  // The invoice's rate of a currency column of the row being written: a
  // correlated subquery, the same text on both engines (no UPDATE ... FROM).
  auto kur = [](const char* tablo, const char* sutun) {
    // Max brings the rates down to a single value even if a currency has several rows, and gives
    // NULL when it has none.
    return L("(Select Max(k.Kur) From Islem_Kur k Where k.Islem_No = %1.Ana_Table And k.Kisaltma = %1.%2)")
        .arg(L(tablo), L(sutun));
  };
  // One side of a movement: its local amount at the rate of its currency
  // when that currency is foreign and has a rate, else as it was.
  auto taraf = [&kur](const char* tutar, const char* tutarTl, const char* doviz) {
    // With Cari_Borc 100 in USD and a rate of 32.5, Cari_Borc_TL becomes 3250. A missing rate is
    // NULL, the comparison with 0 is then not true, and Else keeps the old amount; a missing
    // foreign amount counts as 0.
    const QString k = kur("Cari", doviz);
    return L("%1 = Case When %2 <> :yerel And %3 > 0 Then COALESCE(%4, 0) * %3 Else %1 End")
        .arg(L(tutarTl), L(doviz), k, L(tutar));
  };
  Connection& c = b.connection();
  // Account, cheque and note sides each follow their own currency column, so one row may mix
  // currencies.
  c.exec(L("Update Cari Set ") +
             QStringList{taraf("Cari_Borc", "Cari_Borc_TL", "Kur"), taraf("Cari_Alacak", "Cari_Alacak_TL", "Kur"),
                         taraf("Cek_Borc", "Cek_Borc_TL", "Cek_Kur"), taraf("Cek_Alacak", "Cek_Alacak_TL", "Cek_Kur"),
                         taraf("Senet_Borc", "Senet_Borc_TL", "Senet_Kur"),
                         taraf("Senet_Alacak", "Senet_Alacak_TL", "Senet_Kur")}
                 .join(L(", ")) +
             L(" Where Ana_Table = :no And Islem_Turu = :tur"),
         p);
  const QString g = kur("GCari", "Doviz");
  // Both sides share the one currency Doviz, so the conditions can stand in the Where: rows in
  // local currency or without a rate are not touched at all.
  c.exec(L("Update GCari Set Borc_TL = COALESCE(Borc, 0) * %1, Alacak_TL = COALESCE(Alacak, 0) * %1 "
           "Where Ana_Table = :no And Islem_Turu = :tur And Doviz <> :yerel And %1 > 0")
             .arg(g),
         p);
}

void Kur_Fisi_Yaz(Fatura_Belgesi& fatura, bool tlFisi) {
  Ticari_Belge& b = fatura.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  if (b.kayitNo() <= 0 || b.profil().Muhasebe_Enteg != kTrue) return;
  const QString muhKod = textOf(h, L("Muh_Kod"));
  // An empty Muh_Kod stops the ordinary voucher, but not the one asked for with tlFisi.
  if (!tlFisi && muhKod.isEmpty()) return;
  const QString tur = textOf(h, L("Islem_Turu"));
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  // An unknown kind, or one without a customer side, gives no way to tell debit from credit.
  if (!kural || kural->cariTarafi == CariTarafi::Yok) return;

  QString doviz = tlFisi ? L("TL") : setting(L("SKGLEEW"));
  if (doviz.isEmpty()) doviz = Yerel_Para_Kodu;
  const bool satis = kural->cariTarafi == CariTarafi::Satis;
  const int no = int(b.kayitNo());
  const QDateTime tarih = valueOf(h, L("Tarih")).toDateTime();
  const QString n = QString::number(std::llround(numberOf(h, L("Fatura_No"))));
  // borcta: the line is a debit on the sale side, a credit on the other.
  auto yaz = [&](const QString& kod, const char* tip, double tutar, bool borcta, const QString& aciklama) {
    // For 500 with borcta true, a sale gets debit 500 and credit 0, any other kind debit 0 and
    // credit 500; with borcta false the two swap.
    const bool borc = borcta == satis;
    DataModule2->Fis_Satir_Yaz(no, tur, tarih, L("Mahsup"), kod, borc ? tutar : 0, borc ? 0 : tutar, doviz, L(tip),
                               aciklama);
  };
  Connection& c = b.connection();

  // With tlFisi the payment lines are written whatever the company's switch says; otherwise they
  // are left out when it is "True".
  if (tlFisi || anaSistem2(c, L("Select Odemeleri_Muhasebelestirme From Ana_Sistem2"),
                           L("Odemeleri_Muhasebelestirme")) != kTrue) {
    double toplam = 0;
    for (const Muhasebe_Grubu& g : Odeme_Muhasebe_Grupla(b)) {
      // In these groups Mal_Kodu and Mal_Adi hold account codes: the first for the payment, the
      // second for its commission.
      yaz(g.Mal_Kodu, "FATODEME", tlFisi ? g.Kalan : g.Miktar, true, n + L(" Numaralı Fatura Ödeme"));
      yaz(g.Mal_Adi, "FATKOMS", tlFisi ? g.Miktar : g.Kalan, true, n + L(" Numaralı Fatura Komisyon"));
      toplam += g.TLTutar;
    }
    // One line on the opposite side stands against all payment groups together.
    yaz(muhKod, "FATANA", toplam, false, QString());
  }

  yaz(muhKod, "FATMUH", numberOf(h, L("Genel_Toplam")), true, n + L(" Numaralı Fatura"));
  QString pesinatKur = textOf(h, L("Pesinat_Kur"));
  if (pesinatKur.isEmpty()) pesinatKur = Yerel_Para_Kodu;
  // The converted amount is computed once and used for both cash lines, which stand on opposite
  // sides and therefore cancel out at any rate.
  const double pesinat = b.Belge_Doviz_Cevir(doviz, pesinatKur, numberOf(h, L("Pesinat")));
  yaz(textOf(h, L("Kasa_Muh_Kod")), "FATKASAMUH", pesinat, true, n + L(" Numaralı Fatura Kasa"));
  yaz(muhKod, "FATKASAKRSMUH", pesinat, false, n + L(" Numaralı Fatura Karşı Kasa"));

  const std::vector<Muh_Kod_Toplami> karsi = Muh_Kod_Toplam_Ac(b, L("KRS"));
  if (!tlFisi &&
      anaSistem2(c, L("Select Muhasebe_Isk_Dahil From Ana_Sistem2"), L("Muhasebe_Isk_Dahil")) != kTrue)
    for (const Muh_Kod_Toplami& t : karsi)
      yaz(t.Kod, "FATIND_KOD", t.Kalan, true, n + L(" Numaralı Faturaya Ait Indirim"));
  // VAT goes opposite the invoice total: a sale of 1200 with 200 VAT has 1200 as debit on Muh_Kod
  // and 200 as credit on the VAT code.
  for (const Muh_Kod_Toplami& t : Muh_Kod_Toplam_Ac(b, L("KDV")))
    yaz(t.Kod, "FATKDV", t.Kalan, false, n + L(" Numaralı Faturaya Ait Kdv"));
  for (const Muh_Kod_Toplami& t : karsi)
    yaz(t.Kod, "FATKRS_KOD", t.Kalan, false, n + L(" Numaralı Faturaya Ait Karşı Kod"));
}
