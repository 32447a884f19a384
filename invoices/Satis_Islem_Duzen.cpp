/*
 * Turns a document kind and the header on screen into plain flag structs that the caller applies
 * to its controls. The kind's flags come from the kind's rule, two settings and the header's
 * Faturalandi; the record's flags come from the header, its posting profile and the cancelled
 * state. The functions share one test for a record: an open header dataset that has a row or is
 * being edited, so a new header counts before it is posted.
 */
#include "invoices/Satis_Islem_Duzen.h"

#include <QStringList>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Grid.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Musteri.h"
#include "platform/ColorValue.h"
#include "platform/Dataset.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// The profile names and note marks of an invoice made from delivery notes.
bool faturalandi(const QString& s) { return s == QLatin1String("FATURALANDI") || s == QLatin1String("FATURALANDI1"); }

// The document's rate codes, in the order of its rate rows.
QStringList kurKodlari(const Dataset& kurlar) {
  QStringList out;
  // Rows are read by index, so the current rate row stays put; a closed dataset or a missing
  // Kisaltma column gives an empty list.
  const Field* f = kurlar.active() ? kurlar.findField(QStringLiteral("Kisaltma")) : nullptr;
  if (!f) return out;
  for (int r = 0; r < kurlar.recordCount(); ++r) {
    const QString kod = kurlar.valueAt(r, f->index()).toString();
    if (!kod.isEmpty()) out << kod;
  }
  return out;
}

}  // namespace

Fatura_Tur_Duzeni Fatura_Tur_Duzeni_Al(const QString& kind, const QString& faturalandiAdi) {
  Fatura_Tur_Duzeni d;
  const Islem_Turu_Kurali* k = islemTuruKurali(kind);
  if (!k) return d;
  // For a kind with tekIndirimKilidi and Tek_Indirim "True", an empty profile locks the discount,
  // while "FATURALANDI1" leaves it open.
  d.genelIndirimKilitli = k->tekIndirimKilidi && setting(QStringLiteral("Tek_Indirim")) == kTrue &&
                          !faturalandi(faturalandiAdi) && Ayar_Alter_Column != kTrue;
  d.seriKomutu = d.irsaliyeSiparisKomutu = !k->hizmet;
  return d;
}

Fatura_Tur_Duzeni Fatura_Grid_Duzenle(DataGrid& grid, Ticari_Belge& belge, const QString& kind) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  Grid_Duzenle(grid, kind, kurKodlari(belge.TableIslemKur), h.active() ? &h : nullptr);
  // Without a record the profile is empty, which counts as not invoiced, so the lock can still
  // apply.
  const QString profil =
      h.active() && (!h.isEmpty() || h.editing()) ? textOf(h, QStringLiteral("Faturalandi")) : QString();
  return Fatura_Tur_Duzeni_Al(kind, profil);
}

bool Musteri_Degisebilir(const Fatura_Belgesi& fatura) {
  Dataset& h = fatura.belge.TableSatis_Isl_Irs;
  const bool kayit = h.active() && (!h.isEmpty() || h.editing());
  if (!kayit) return Musteri_Butonu(fatura);
  // Made from delivery notes or from a repair record: the customer stays.
  if (numberOf(h, QStringLiteral("Ariza_Relation")) > 0) return false;
  // The mark blocks the change only together with Fis_Turu; another document type carrying it
  // still goes on to Musteri_Butonu.
  if (textOf(h, QStringLiteral("Fis_Turu")) == Metin_Fatura && faturalandi(textOf(h, QStringLiteral("Irsaliye"))))
    return false;
  return Musteri_Butonu(fatura);
}

Fatura_Kayit_Durumu Pesin_Enabled(Fatura_Belgesi& fatura, bool odemeTablosuGorunur) {
  Ticari_Belge& b = fatura.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  Fatura_Kayit_Durumu d;
  const bool kayit = h.active() && (!h.isEmpty() || h.editing());
  d.musteriButonu = Musteri_Degisebilir(fatura);

  // Without a record this stays on and the profile is not consulted.
  d.irsaliyeleKes = !kayit || b.profil().Fis_Turu != Metin_Fis;
  d.iptalBasili = kayit && b.iptal();
  d.odemeTablosu = !d.iptalBasili && odemeTablosuGorunur;

  Dataset& odemeler = fatura.TableKapali_Fatura;
  // Opened only for a record, and only where the database has the table.
  if (!odemeler.active() && kayit && b.connection().hasTable(QStringLiteral("Kapali_Fatura"))) odemeler.open();
  return d;
}

void Seri_Numarasi_Goster(Ticari_Belge& belge, bool basili) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  // The display switch is no change of the invoice: a cancelled one takes
  // it as well.
  Ticari_Belge::Islem izin(belge, Belge_Islemi::Iptal);
  // Only a header put into editing here is posted here; one already in editing keeps the switch
  // among its pending changes. izin lasts to the end of the function, so it covers the post too.
  const bool tarama = !h.editing();
  if (tarama) h.edit();
  h.field(QStringLiteral("Seri_No_Goster")).setValue(basili ? kTrue : kFalse);
  if (tarama) h.post();
}
