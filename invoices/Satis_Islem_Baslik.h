// The invoice header's commands and field rules, on the open invoice
// (Fatura_Belgesi): a new invoice, the posting-profile button and the
// profile typed into its field. The header's defaults, number, register and
// save checks are the document engine's (data/Ticari_Belge_Fatura.cpp).
#pragma once

class QWidget;
class Fatura_Belgesi;

// Whether the invoice has no payment rows (Kapali_Fatura) yet.
bool Odeme_Satiri_Yok(Fatura_Belgesi& fatura);

// "Yeni (F8)": a line being typed is saved when it has an item and a
// quantity above 0; while a line is still being typed, or the header being
// edited cannot be saved, nothing more happens (false). A quick cash sale on
// screen (yenidePesinKapanir) with an open amount and no payment row is
// settled in cash first ("Peşin (F9)", invoices/Satis_Islem_Kalan.h). Otherwise a header
// of the document's kind is appended: a quick cash sale takes
// Sistem.Express_Cari_Kod as its account, customer number, name and
// surname and gets its first line at once; any other kind opens the
// customer button's search (SpeedButton1Click, invoices/Satis_Islem_Musteri.h).
bool BitBtnYeniClick(Fatura_Belgesi& fatura, QWidget* owner);

// The posting-profile button: nothing while the invoice waits for
// approval; a cancelled invoice is refused with a notice. Otherwise the
// profile picker (TFormFis_Tur_Ara, only the Express profiles for the quick
// cash sales); the chosen profile becomes the header's Faturalandi with
// its kind of paper (Fis_Turu). An invoice with payment rows takes only a
// profile that posts to the accounts (else the notice "Hesap Planı
// Çıkartılmış Bir İşlemde Cari Entegresi Kesilmiş Bir Fiş Türü
// Girilemez...!") and is saved at once.
void SpeedButton2Click(Fatura_Belgesi& fatura, QWidget* owner);

// The header's field rules: a profile typed or chosen into Faturalandi
// brings its kind of paper into Fis_Turu (TableSatis_IslFaturalandiValidate).
// Installed after any handler already there.
void Fatura_Alanlarini_Bagla(Fatura_Belgesi& fatura);
