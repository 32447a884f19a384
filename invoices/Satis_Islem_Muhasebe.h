// The invoice's accounting voucher: the lines its header's save writes
// (FATMUH, FATKASAMUH, FATKASAKRSMUH, FATKDV, FATKRS_KOD) through the
// vouchers' own routines (TDataModule2::Fis_Satir_Yaz and its siblings), the
// lines of codes no line or payment row uses any more, the groupings that
// answer whether a code is still in use, and the rule of the invoice's
// account-code fields. Every step runs inside the save or delete that calls
// it: a failure refuses it whole.
#pragma once
#include <QString>
#include <vector>

class Dataset;
class Fatura_Belgesi;
class Ticari_Belge;

// One group of the invoice's lines or payment rows by their two codes.
// Lines: Mal_Kodu the VAT account (Kdv_Muh_Kod), Mal_Adi the counter account
// (Krs_Muh_Kod), Miktar Sum(Kdv), TLTutar Sum(TLTutar), Kalan Sum(Kalan).
// Payment rows: Mal_Kodu Muhasebe_Kodu, Mal_Adi Krs_Muhs_Kodu, Miktar the
// bank's net amount Sum(Banka_Yatan × rate), TLTutar Sum(TLTutar), Kalan
// Sum(TLTutar − Banka_Yatan × rate).
struct Muhasebe_Grubu {
  QString Mal_Kodu, Mal_Adi;
  double Miktar = 0, TLTutar = 0, Kalan = 0;
};

// The saved lines of the invoice grouped by (Kdv_Muh_Kod, Krs_Muh_Kod),
// ordered by the codes; with a value only the lines whose column
// ("Kdv_Muh_Kod" or "Krs_Muh_Kod") holds it, so that an empty answer says
// no line uses the code. Empty for a header not saved yet. A database error
// is thrown on (it refuses the save that asked, rather than taking a code
// in use for an abandoned one).
std::vector<Muhasebe_Grubu> Satir_Muhasebe_Grupla(Ticari_Belge& belge, const QString& deger = {},
                                                  const QString& sutun = {});
// The same over the invoice's payment rows (Kapali_Fatura) joined with its
// rate rows by currency (a row whose currency has no rate row is left out);
// column "Muhasebe_Kodu" or "Krs_Muhs_Kodu".
std::vector<Muhasebe_Grubu> Odeme_Muhasebe_Grupla(Ticari_Belge& belge, const QString& deger = {},
                                                  const QString& sutun = {});

// The voucher of the header's after-save. First the upkeep against the
// header as its edit began: a changed customer account drops its FATMUH and
// FATKASAKRSMUH lines and moves FATANA to the new code; a changed cash
// account drops its FATKASAMUH line; accounting switched off drops every
// line of the invoice's kinds (the payment rows' FATANA, FATODEME and
// FATKOMS and the re-rating's FATIND_KOD included). Then, with the profile's Muhasebe_Enteg "True", the
// five lines on the kind's side (Islem_Turu_Kurali::cariTarafi), with a
// notice after the commit when they do not balance.
void Muhasebe_Fisi_Yaz(Ticari_Belge& belge);

// Every line of the invoice's voucher, of all the kinds an invoice writes
// (its header's, its rate's and its payment rows'), read from the voucher
// itself: lines of codes the header no longer names go too. For an invoice
// deleted or cancelled.
void Fatura_Fis_Satirlarini_Sil(Ticari_Belge& belge);

// After a line's save: the FATKRS_KOD (and the re-rating's FATIND_KOD) and
// FATKDV lines of the codes the line left (Satir_Onceki's Krs_Muh_Kod and
// Kdv_Muh_Kod) go when no line of the invoice uses them any more.
void Satir_Muhasebe_Sonrasi(Ticari_Belge& belge);
// After a line's delete: the same for the deleted line's codes.
void Satir_Silme_Muhasebe(Ticari_Belge& belge);

// After a payment row's save: the FATODEME and FATKOMS lines of the codes
// the row left (Onceki_Muhasebe_Kodu, Onceki_Krs_Muhs_Kodu) go when no
// payment row uses them any more; with the profile's Muhasebe_Enteg "True"
// on an invoice not cancelled, every payment group's lines are written
// again: FATODEME its Kalan on Mal_Kodu, FATKOMS its Miktar on Mal_Adi,
// both on the side FATMUH takes (Islem_Turu_Kurali::cariTarafi), and
// FATANA the groups' TLTutar on Muh_Kod on the other side. Running it
// again leaves the same lines.
void Odeme_Muhasebe_Sonrasi(Fatura_Belgesi& fatura);
// After a payment row's delete: the same removal for the row's codes;
// FATANA goes once no payment row is left, else the lines of the rows left
// are written again as above.
void Odeme_Silme_Muhasebe(Fatura_Belgesi& fatura);

// The rule of an account-code field when its value changes: a blank mask
// (Muh_Kod_Maskesi with blanks for "#") becomes empty, any other text the
// full code of the chart the accountCode hook gives (which may ask the user
// to pick one) or empty. Stands aside while the document writes the field
// itself (the stock-code fill, copied lines, the engine's re-posts): those
// values come from cards and tables whose own code fields follow this rule.
// Binds Muh_Kod and Kasa_Muh_Kod of the header and Kdv_Muh_Kod and
// Krs_Muh_Kod of the lines.
void Muh_Kod_Alanlarini_Bagla(Fatura_Belgesi& fatura);
// The same for a dataset of the invoice's payment rows: Muhasebe_Kodu and
// Krs_Muhs_Kodu.
void Odeme_Muh_Kod_Alanlarini_Bagla(Ticari_Belge& belge, Dataset& odemeler);
