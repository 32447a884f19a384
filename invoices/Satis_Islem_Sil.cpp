#include "invoices/Satis_Islem_Sil.h"

#include <QSqlQuery>
#include <utility>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/InvoiceCounters.h"
#include "data/Islem_Turleri.h"
#include "data/Lot_Takibi.h"
#include "data/QueryLists.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Cari.h"
#include "invoices/Satis_Islem_Muhasebe.h"
#include "invoices/Satis_Islem_Taksit.h"
#include "platform/Database.h"
#include "platform/Dialect.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kHayir = QStringLiteral("HAYIR");

[[noreturn]] void hesapPlani() {
  notice(QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"),
         QStringLiteral("Hesap Planı"), 1);
  abortOperation();
}

// The counter the invoice's number was drawn from, as the numbering chose
// it; empty when no counter gave it or the header cannot tell which did.
QString sayaci(Ticari_Belge& b, const Islem_Turu_Kurali& tur) {
  Dataset& h = b.TableSatis_Isl_Irs;
  return invoiceCounterToGiveBack(tur, textOf(h, QStringLiteral("Fis_Turu")),
                                  textOf(h, QStringLiteral("Siparis_K")) == QLatin1String("S"));
}

// The counter holds the last number given. One statement lowers it only
// while it still holds this invoice's number, so a number drawn meanwhile by
// another workstation is never given out twice.
void sayaciGeriVer(Ticari_Belge& b, const Islem_Turu_Kurali& tur) {
  const double numara = numberOf(b.TableSatis_Isl_Irs, QStringLiteral("Fatura_No"));
  const QString sayac = sayaci(b, tur);
  Connection& c = b.connection();
  if (numara <= 0 || sayac.isEmpty() || !c.column(QStringLiteral("Baslangic"), sayac)) return;
  const QString s = c.dialect().quoteIdentifier(sayac);
  c.exec(QStringLiteral("Update Baslangic Set %1 = %1 - 1 Where Kayit_no = (Select Min(Kayit_no) From Baslangic) "
                        "And %1 = :numara")
             .arg(s),
         {{QStringLiteral("numara"), numara}});
}

// The delivery notes the invoice took become notes without an invoice.
void irsaliyeleriBirak(Ticari_Belge& b) {
  Dataset& h = b.TableSatis_Isl_Irs;
  Connection& c = b.connection();
  const qint64 no = b.kayitNo();
  const QString irsaliye = QStringLiteral("İrsaliye");
  if (textOf(h, QStringLiteral("Fis_Turu")) == Metin_Fatura)
    c.exec(QStringLiteral("Update Satis_Islem Set Fatura_No = Null, Fatura_Tarih = Null, Irs_Kayit_No = Null, "
                          "Irsaliye = :irsaliye Where Kayit_No In (Select Irsaliye_no From Satis_Alt "
                          "Where Islem_No = :no And Irsaliye_no > 0) "
                          "And (Irs_Kayit_No Is Null Or Irs_Kayit_No = 0 Or Irs_Kayit_No = :no)"),
           {{QStringLiteral("irsaliye"), irsaliye}, {QStringLiteral("no"), no}});
  const QString faturalandi = textOf(h, QStringLiteral("Faturalandi"));
  if (faturalandi != QLatin1String("FATURALANDI") && faturalandi != QLatin1String("FATURALANDI1")) return;
  c.exec(QStringLiteral("Update Satis_Islem Set Fatura_No = 0, Fatura_Tarih = Null, Irsaliye = :irsaliye, "
                        "Irs_Kayit_No = 0 Where Irs_Kayit_No = :no"),
         {{QStringLiteral("irsaliye"), irsaliye}, {QStringLiteral("no"), no}});
  if (setting(QStringLiteral("Gaz_Istasyonu")) == kTrue && c.hasTable(QStringLiteral("Gaz_Irsaliye")))
    c.exec(QStringLiteral("Update Gaz_Irsaliye Set Fat_No = Null, Fat_Tarih = Null, Fat_Kayit_No = Null "
                          "Where Fat_Kayit_No = :no"),
           {{QStringLiteral("no"), no}});
}

// What the delete of a line outside stock takes along and the document's
// delete, which undoes only the stock lines' effects, would leave: the
// source line's count, the lots and the serial, newer serial and
// colour/size rows. The line's other rows go with the engine's delete.
void stokDisiSatirlariBirak(Ticari_Belge& b) {
  Dataset& s = b.TableSatis_Alt_Irs;
  if (!s.active()) return;
  Connection& c = b.connection();
  s.requery();
  for (s.first(); !s.eof(); s.next()) {
    if (textOf(s, QStringLiteral("Stok")) != kHayir) continue;
    if (numberOf(s, QStringLiteral("Iade_Kayit_No")) > 0) b.Iade_Baglantisi_Coz();
    const qint64 satir = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
    const SqlParams p{{QStringLiteral("satir"), satir}};
    deleteLotRows(c, satir);
    c.exec(QStringLiteral("Delete From Seri_No Where Islem_No = :satir"), p);
    c.exec(QStringLiteral("Delete From Seri_No_Yeni Where Islem_No = :satir"), p);
    c.exec(QStringLiteral("Delete From Renk_Beden Where Islem_no = :satir"), p);
  }
}

// An invoice made from an order took over the order's down-payment row: the
// row stays, as the order's again (its kind and header), with what it holds.
void siparisSatiriniGeriVer(Ticari_Belge& b) {
  const qint64 siparis = qint64(numberOf(b.TableSatis_Isl_Irs, QStringLiteral("Siparis_Kayit_No")));
  if (siparis <= 0) return;
  Connection& c = b.connection();
  const QVariant tur = c.scalar(QStringLiteral("Select Islem_Turu From Satis_Islem Where Kayit_No = :siparis"),
                                {{QStringLiteral("siparis"), siparis}});
  if (!tur.isValid() || tur.isNull()) return;
  TDataModule1& m = *DataModule1;
  Dataset& cari = m.TableAktifCari;
  const QString key = QString::number(siparis) + QStringLiteral("KB");
  if (!querylists::open(m.ADOZNT, QStringLiteral("Cari"), cari, {{QStringLiteral("Cari_Kodu_A"), key}}, true)) return;
  if (qint64(numberOf(cari, QStringLiteral("Ana_Table"))) != b.kayitNo()) return;
  EditScope satir(cari, EditScope::Edit);
  cari.field(QStringLiteral("Ana_Table")).setValue(double(siparis));
  cari.field(QStringLiteral("Islem_Turu")).setValue(tur.toString());
  satir.post();
}

}  // namespace

bool Fatura_Sil(Fatura_Belgesi& f) {
  Ticari_Belge& b = f.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return false;
  if (b.kayitNo() > 0 && b.odemeSatiriVar()) {
    notice(QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"),
           QStringLiteral("Hesap Planı"), 1);
    return false;
  }
  return b.Belge_Sil();
}

void Fatura_Silinecek(Fatura_Belgesi& f) {
  Ticari_Belge& b = f.belge;
  const qint64 no = b.kayitNo();
  if (!b.fatura() || no <= 0) return;
  Dataset& h = b.TableSatis_Isl_Irs;
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  if (!tur) return;
  if (b.Onay_Bekliyor()) abortOperation();
  if (b.odemeSatiriVar()) hesapPlani();
  Connection& c = b.connection();
  const SqlParams anahtar{{QStringLiteral("no"), no}};

  // Counters, then items, then the journal.
  sayaciGeriVer(b, *tur);
  b.Kalemleri_Kilitle();
  Ticari_Belge::Islem iptal(b, Belge_Islemi::Iptal);

  if (c.hasTable(QStringLiteral("Fat_Numarasi")))
    c.exec(QStringLiteral("Delete From Fat_Numarasi Where Cins_No = :no"), anahtar);
  irsaliyeleriBirak(b);
  stokDisiSatirlariBirak(b);
  if (c.hasTable(QStringLiteral("Taksitler"))) Taksitleri_Sil(f);
  if (c.hasTable(QStringLiteral("Cari"))) {
    Fatura_Cari_Satirlarini_Sil(b);
    siparisSatiriniGeriVer(b);
  }
  if (c.hasTable(QStringLiteral("Fat_Irsaliye_List")))
    c.exec(QStringLiteral("Delete From Fat_Irsaliye_List Where Islem_no = :no"), anahtar);
  Fatura_Fis_Satirlarini_Sil(b);

  const QString cariKod = textOf(h, QStringLiteral("Cari_Kod"));
  afterCommit([cariKod] {
    notice(cariKod + QStringLiteral(" Cari Kodlu Kayıt Silindi...!"), QStringLiteral("Fatura Sil"), 1);
  });
}
