#include "invoices/Fatura_Belgesi.h"

#include <QSet>
#include <QSqlQuery>
#include <memory>
#include <utility>
#include <vector>

#include "data/Belge_Musteri.h"
#include "data/DocumentRules.h"
#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "invoices/Satis_Islem_Baslik.h"
#include "invoices/Satis_Islem_Cari.h"
#include "invoices/Satis_Islem_Iptal.h"
#include "invoices/Satis_Islem_Kalan.h"
#include "invoices/Satis_Islem_Kur.h"
#include "invoices/Satis_Islem_Muhasebe.h"
#include "invoices/Satis_Islem_Musteri.h"
#include "invoices/Satis_Islem_Odeme.h"
#include "invoices/Satis_Islem_Satir_Kayit.h"
#include "invoices/Satis_Islem_Seri.h"
#include "invoices/Satis_Islem_Sil.h"
#include "invoices/Satis_Islem_Sonrasi.h"
#include "invoices/Satis_Islem_Stok.h"
#include "invoices/Satis_Islem_Taksit.h"
#include "invoices/Satis_Islem_Yeniden.h"

Fatura_Belgesi::Fatura_Belgesi(Ticari_Belge& b)
    : belge(b),
      TableTaksitler(&b.connection(),
                     QStringLiteral("Select * From Taksitler Where Islem_No=:Kayit_No Order By Vade_Tarihi")),
      ADOQuerySatir_Taksit(&b.connection()),
      TableKapali_Fatura(&b.connection(),
                         QStringLiteral("Select * From Kapali_Fatura Where Islem_No=:Kayit_No Order By Vade")),
      ADOQueryPortfoy(&b.connection(),
                      QStringLiteral("Select * From Portfoy Where Portfoy=:Portfoy "
                                     "And Portfoy in (Select Portfoy From Kapali_Fatura Where Kayit_No=:Kayit_No "
                                     "and (Islem_Turu='Çek Alınması' or Islem_Turu='Çek Verilmesi' "
                                     "or Islem_Turu='Senet Alınması' or Islem_Turu='Senet Verilmesi'))")) {
  TableTaksitler.name = QStringLiteral("TableTaksitler");
  ADOQuerySatir_Taksit.name = QStringLiteral("ADOQuerySatir_Taksit");
  TableTaksitler.setUpdateTable(QStringLiteral("Taksitler"));
  ADOQuerySatir_Taksit.setUpdateTable(QStringLiteral("Taksitler"));
  TableTaksitler.setParamsFrom(&belge.TableSatis_Isl_Irs);
  TableKapali_Fatura.name = QStringLiteral("TableKapali_Fatura");
  TableKapali_Fatura.setUpdateTable(QStringLiteral("Kapali_Fatura"));
  TableKapali_Fatura.setParamsFrom(&belge.TableSatis_Isl_Irs);
  // The instalments and payment rows follow the header, which a line's save
  // writes again: within the operation they are read again only after a
  // write of their table.
  TableTaksitler.setReadOnce(true);
  TableKapali_Fatura.setReadOnce(true);
  // The header's after-save writes both through the datasets, which show
  // them as written: a post for the lines' totals does not read them again.
  belge.totalsKeep = {&TableTaksitler, &TableKapali_Fatura};
  ADOQueryPortfoy.name = QStringLiteral("ADOQueryPortfoy");
  ADOQueryPortfoy.setParamsFrom(&TableKapali_Fatura);
  belge.Baslik_Kaydedildi = [this] { Baslik_Sonrasi(); };
  belge.Baslik_Satirlari_Yazilacak = [this] { Baslik_Satirlarini_Yenile(*this); };
  belge.Satir_Kaydedilecek = [this] { Satir_Oncesi(); };
  belge.Satir_Kaydedildi = [this] { Satir_Sonrasi(); };
  belge.Satir_Silinecek = [this] { Satir_Silme_Oncesi(); };
  belge.Satir_Silindi = [this] { Satir_Silme_Sonrasi(); };
  belge.Satir_Numaralanacak = [this] { Satir_Arsiv_No_Ver(*this); };
  belge.Iptal_Edilecek = [this] { Fatura_Iptal_Kontrol(*this); };
  belge.Belge_Silinecek = [this] { Fatura_Silinecek(*this); };
  // A re-rating's account rows and voucher; the commands put their own.
  belge.Kur_Tutarlari_Olceklendi = [this] { Kur_Sonrasi(*this, false); };
  // The customer typed into the header is written first in its save, and
  // waits only as long as the header's edit: saved with it, or given up
  // with it.
  belge.Baslik_Ile_Kaydet = [this] {
    if (Yeni_Musteri_Ekle) Musteri_Kaydet(*this);
  };
  musteriDinleyici_ = belge.TableSatis_Isl_Irs.addListener([this](DataEvent e, Field*) {
    if ((e == DataEvent::StateChanged || e == DataEvent::Posted) && !belge.TableSatis_Isl_Irs.editing())
      Yeni_Musteri_Ekle = false;
  });
  Taksit_Olaylarini_Bagla(*this);
  Fatura_Alanlarini_Bagla(*this);
  Muh_Kod_Alanlarini_Bagla(*this);
  Odeme_Olaylarini_Bagla(*this);
  Kalan_Alanlarini_Bagla(*this);
}

Fatura_Belgesi::~Fatura_Belgesi() {
  belge.Baslik_Kaydedildi = nullptr;
  belge.totalsKeep.clear();
  belge.Baslik_Satirlari_Yazilacak = nullptr;
  belge.Satir_Kaydedilecek = nullptr;
  belge.Satir_Kaydedildi = nullptr;
  belge.Satir_Silinecek = nullptr;
  belge.Satir_Silindi = nullptr;
  belge.Satir_Numaralanacak = nullptr;
  belge.Iptal_Edilecek = nullptr;
  belge.Belge_Silinecek = nullptr;
  belge.Kur_Tutarlari_Olceklendi = nullptr;
  belge.Baslik_Ile_Kaydet = nullptr;
  belge.TableSatis_Isl_Irs.removeListener(musteriDinleyici_);
  ADOQueryPortfoy.close();
  TableKapali_Fatura.close();
  ADOQuerySatir_Taksit.close();
  TableTaksitler.close();
}

void Fatura_Belgesi::Baslik_Sonrasi() {
  if (!belge.fatura() || belge.kayitNo() <= 0) return;
  Ticari_Belge::Islem sonrasi(belge, Belge_Islemi::Baslik_Sonrasi);
  Dataset& h = belge.TableSatis_Isl_Irs;
  const QString kTrue = QStringLiteral("True");
  const bool cariEntegre = belge.profil().Cari_Entegre == kTrue;
  const bool iptal = belge.iptal();
  // A line's save or delete posts the header for its totals: what follows
  // from the totals is posted again (the voucher's lines, the VAT row, the
  // plan, the payment rows' rest); the down payment's row and the document's
  // rates are the header's own and stay as its last save left them.
  const bool satirdan = belge.suruyor(Belge_Islemi::Toplam_Kaydi) && !belge.suruyor(Belge_Islemi::Toplam_Zorla);
  // The payment rows: their rest row, and their postings when posting was
  // switched on again, or switched off or cancelled by this save.
  Odeme_Baslik_Sonrasi(*this);
  if (iptal) {
    // A cancelled invoice posts nothing: no account rows, plan or voucher.
    Iptal_Kayitlarini_Kaldir(*this);
    Kalan_Tutari_Goster(*this);
    return;
  }
  Muhasebe_Fisi_Yaz(belge);
  Siparis_Tespiti(*this);
  if (cariEntegre && !iptal) {
    // Refuses first a down payment it cannot post (Pesinat_Cesidi_Kontrol).
    Cari_Kaydi(belge, !satirdan);
    if (textOf(h, QStringLiteral("Satir_Taksit")) != kTrue) {
      // The plan of the invoice replaces the lines' own plans.
      Taksit_Olustur(*this);
    } else {
      // The lines' plans replace the invoice's; lines gone take theirs along.
      std::vector<std::pair<qint64, int>> satirlar;
      QSet<qint64> anahtarlar;
      QSqlQuery& q = belge.connection().run(
          QStringLiteral("Select Kayit_No, Taksit_Say From Satis_Alt Where Islem_No = :no Order By Kayit_No"),
          {{QStringLiteral("no"), belge.kayitNo()}});
      while (q.next()) {
        satirlar.emplace_back(q.value(0).toLongLong(), q.value(1).toInt());
        anahtarlar << q.value(0).toLongLong();
      }
      belge.connection().release(q);
      Taksitleri_Sil(*this, &anahtarlar);
      for (const auto& [satir, sayi] : satirlar) Satir_Taksit_Olustur(*this, sayi, satir);
      if (TableTaksitler.active()) TableTaksitler.requery();
    }
  } else {
    // Not posted to the account (any more): the VAT and down-payment rows go,
    // and the plan with its rows when posting was switched off or the invoice
    // cancelled by this save.
    Fatura_Cari_Satirlarini_Sil(belge);
    const Ticari_Belge::Baslik_Onceki& eski = belge.baslikOnceki();
    if ((eski.Cari_Entegre == kTrue && !cariEntegre) || (eski.Kalan_Banka != kTrue && iptal)) {
      Taksitleri_Sil(*this);
    }
  }
  if (!satirdan) Eksik_Kurlari_Ekle(*this);
  Risk_Kontrolu(*this);
  Irsaliyelere_Fatura_No(*this);
  Kalan_Tutari_Goster(*this);
}

void Fatura_Belgesi::Satir_Oncesi() {
  if (!belge.fatura()) return;
  Fatura_Satir_Kontrolleri(*this);
  Satir_Kayit_Oncesi_Logu(*this);
}

void Fatura_Belgesi::Satir_Sonrasi() {
  if (!belge.fatura()) return;
  Satir_Muhasebe_Sonrasi(belge);
  Renk_Beden_Birim_Degisti(*this);
  Satir_Seri_Sonrasi(belge);
  Satir_Taksit_Isle(*this);
}

void Fatura_Belgesi::Satir_Silme_Oncesi() {
  if (!belge.fatura()) return;
  Fatura_Satir_Silme_Kontrolleri(*this);
  Satir_Seri_Silinecek(belge);
  Satir_Taksitlerini_Sil(*this);
  Satir_Silme_Kaydi(*this);
}

void Fatura_Belgesi::Satir_Silme_Sonrasi() {
  if (!belge.fatura()) return;
  Satir_Silme_Muhasebe(belge);
}

void Fatura_Belgesi::Yazilani_Isle() {
  if (!belge.fatura() || belge.kayitNo() <= 0) return;
  Dataset& h = belge.TableSatis_Isl_Irs;
  Connection& c = belge.connection();
  EditScope kayit(h);
  if (textOf(h, QStringLiteral("Muh_Kod")).isEmpty()) {
    const QVariant muh =
        Secilen_Alan(Musteri_Karti(c, textOf(h, QStringLiteral("Musteri_No"))), QStringLiteral("Muh_Kod"));
    if (!muh.toString().isEmpty()) setIfPresent(h, QStringLiteral("Muh_Kod"), muh);
  }
  const QString kasa = textOf(h, QStringLiteral("Kasa_Kodu"));
  if (textOf(h, QStringLiteral("Kasa_Muh_Kod")).isEmpty() && !kasa.isEmpty()) {
    const QString muh = Kasa_Muhasebe_Kodu(c, kasa).toString();
    if (!muh.isEmpty()) setIfPresent(h, QStringLiteral("Kasa_Muh_Kod"), muh);
  }
  // The header first: its checks need the codes, its totals come from the
  // lines as they are written; then each line's own steps.
  kayit.post();
  Satir_Kayitlari(*this);
}

namespace {

class InvoiceRules : public DocumentRules {
 public:
  explicit InvoiceRules(Ticari_Belge& belge) : fatura_(belge) {}
  void fillCustomer(const QVariantMap& card) override { Musteri_Doldur(fatura_.belge, card); }
  void postWritten() override { fatura_.Yazilani_Isle(); }

 private:
  Fatura_Belgesi fatura_;
};

}  // namespace

void registerInvoiceDocumentRules() {
  registerInvoiceRules(
      [](Ticari_Belge& belge) -> std::unique_ptr<DocumentRules> { return std::make_unique<InvoiceRules>(belge); });
}
