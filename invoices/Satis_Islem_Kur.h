// The rate commands of the invoice window, on its open document
// (Ticari_Belge): the invoice's amounts in every currency of the document
// and its rate dialog (the bulk change of the lines is data/Toplu_Degisiklik.h).
// The dialogs are opened by name.
#pragma once
#include "data/Toplu_Degisiklik.h"
#include <QString>
#include <QStringList>

class QWidget;
class Fatura_Belgesi;
class Ticari_Belge;

// "Dövizli Tutarlar": a pending line and header are saved; then
// TFormDovizSatisFiyat, captioned "<Fatura_No> Nolu Faturanın Döviz Bazlı
// Tutarları", shows Kdv_Matrah and Genel_Toplam in every currency of the
// document. Nothing is written.
void dxBarButtonDFaClick(Ticari_Belge& belge, QWidget* owner);

// "Kur Bilgisi" (tlFisi false) and "K&ur Bilgisi " (tlFisi true) of the
// invoice window: the rate dialog TFormislem_Kuru on the invoice's rate rows
// (a saved header not being edited; the currencies of Para it lacks are
// added first unless it has payment rows or is cancelled). When a rate was
// saved (the dialog's "Post"), the invoice has no payment row, is not
// cancelled and does not wait for approval, the document is re-rated
// (Ticari_Belge::Kurlari_Uygula, one transaction); on class K its account
// rows and voucher follow (Kur_Sonrasi) before the header is posted again.
// Otherwise the user has only looked at the rates: nothing changes.
void Kur_Bilgisi_Ac(Fatura_Belgesi& fatura, bool tlFisi, QWidget* owner = nullptr);

// The invoice's steps after its foreign lines' local amounts followed new
// rates, in the re-rating's transaction: the account rows (Kur_Cari_Yenile),
// then the voucher (Kur_Fisi_Yaz). Nothing for a document that is no
// invoice.
void Kur_Sonrasi(Fatura_Belgesi& fatura, bool tlFisi);

// The local amounts of the invoice's money movements at its rates, in two
// statements: the Cari rows of the invoice (Ana_Table = Kayit_No, the
// header's Islem_Turu) take Cari_Borc_TL and Cari_Alacak_TL from Cari_Borc
// and Cari_Alacak at the rate of Kur, and the cheque and note sides theirs at
// Cek_Kur and Senet_Kur; their ledger rows in GCari take Borc_TL and
// Alacak_TL at the rate of Doviz. Only sides in a currency other than the
// local one whose rate row is above 0 change, so each ledger row keeps the
// local amount of its movement's side.
void Kur_Cari_Yenile(Ticari_Belge& belge);

// The voucher written again after a re-rating, with the profile's
// Muhasebe_Enteg "True" (and, for "Kur Bilgisi", a Muh_Kod), each line on
// the side FATMUH takes on the kind (Islem_Turu_Kurali::cariTarafi):
// 1. per payment group (for "Kur Bilgisi" only unless
//    Ana_Sistem2.Odemeleri_Muhasebelestirme is "True"): FATODEME and FATKOMS
//    on the debit side: "Kur Bilgisi" puts the bank's amount (Miktar) on
//    FATODEME and the rest (Kalan) on FATKOMS, "K&ur Bilgisi " the other way
//    round, as the payment rows' own lines have them;
// 2. FATANA, the groups' TLTutar on Muh_Kod, credit, no description;
// 3. FATMUH Genel_Toplam on Muh_Kod, debit;
// 4, 5. FATKASAMUH on Kasa_Muh_Kod (debit) and FATKASAKRSMUH on Muh_Kod
//    (credit), the down payment in the voucher currency: Sistem.SKGLEEW,
//    "TL" for "K&ur Bilgisi ";
// 6. for "Kur Bilgisi" unless Ana_Sistem2.Muhasebe_Isk_Dahil is "True":
//    FATIND_KOD, the lines' TLTutar per Krs_Muh_Kod, debit. It stands against
//    the FATKRS_KOD line of the same code, so the voucher no longer
//    balances: debits exceed credits by the lines' TLTutar;
// 7. FATKDV, the lines' Kdv per Kdv_Muh_Kod, credit;
// 8. FATKRS_KOD, the lines' TLTutar per Krs_Muh_Kod, credit.
// A line of 0 goes, an empty code writes none.
void Kur_Fisi_Yaz(Fatura_Belgesi& fatura, bool tlFisi);
