// The invoice's own steps around the save and the delete of one of its
// lines, on top of the document engine's line posting
// (data/Ticari_Belge_Satir.cpp). The open invoice (Fatura_Belgesi) runs them
// from the engine's hooks, so each joins the line's save or delete
// transaction: a refusal or an error in any of them leaves nothing of the
// save or delete behind (no counter drawn, no audit row, no instalment
// removed). Every refusal shows its notice and stops the operation (Abort).
//
// None of them runs while the document posts its lines itself (its delete,
// the cancel walk, the header's after-save, the shares of the general
// discount, a batch of lines taken over): those are not the user's saves.
#pragma once

class Fatura_Belgesi;

// --- Before a line is saved -------------------------------------------------

// The archive number of a line: when Sistem.Arsiv_No_Sarti is not empty and
// equals the header's Ozel_Kod (ASCII letters compared in upper case), a
// line without Seri_No takes Baslangic.Satir_Arsiv_No + 1 (the counter is
// raised, drawn in the save: a refused save gives the number back). A line
// that has a Seri_No keeps it. Run before the line's items are locked
// (counters come first).
void Satir_Arsiv_No_Ver(Fatura_Belgesi& fatura);

// The invoice's checks of a line being saved, in this order:
// - Sistem.Personel_Sart "True" and no Personel: "Personel Belirtmeden
//   İşlem Yapamazsınız...!" ("Personel Belirtimi Yapın");
// - the profile's Muhasebe_Enteg "True" and no Krs_Muh_Kod: "Satır İçin
//   Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!" ("Muhasebe Kod
//   Eksikliği");
// - the payment plan: with payment rows, a line whose Kalan fell below the
//   value it had when its edit began needs the automatic rest row
//   (Kapali_Fatura.Islem_Tipi "*") to cover the decrease by its TLTutar:
//   "Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"
//   ("Hesap Planı");
// - Muhasebe_Enteg "True", Kdv above 0 and no Kdv_Muh_Kod: "Satır İçin KDV
//   Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!" ("Muhasebe Kod
//   Eksikliği");
// - the user's discount limit (Aktif_Yuzde_Indirim above −1) below Indirim +
//   Ind_Mik2: "Belirtilen Yüzde Oranı Limitinizden Yüksektir" ("İndirim
//   Yüzdesi").
void Fatura_Satir_Kontrolleri(Fatura_Belgesi& fatura);

// The audit row of a line that passed its checks, just before its row is
// written: "Stok Etkile Önce" under the header's kind, the code with the
// warehouse before the edit (" Ö.D=") and now (" Ş.D="), the quantity, the
// unit, and the item's Kalan_Mal before the save.
void Satir_Kayit_Oncesi_Logu(Fatura_Belgesi& fatura);

// --- Deleting a line ----------------------------------------------------------

// The checks before a line of the invoice goes, in this order: an invoice
// waiting for approval refuses silently; with payment rows the automatic
// rest row must hold at least the line's Kalan ("Hesap Planı"); unless the
// document deletes or changes its lines itself, a component line of a
// produced product (Per_Ozel_Kod) is refused under Sistem.Uretim_Mod "True"
// ("Üretilen Ürünleri Listeden Tek Tek Silemezsiniz...!", "Üretilen Ürünü
// Sil").
void Fatura_Satir_Silme_Kontrolleri(Fatura_Belgesi& fatura);

// The line's own instalments go with it (header Satir_Taksit "True"), each
// with its account row.
void Satir_Taksitlerini_Sil(Fatura_Belgesi& fatura);

// The audit row "Sil" of the line going (its kind + " Sil", its code, its
// Kayit_No as the quantity) and, once the delete has committed, the notice
// "<code> Kodlu Kayıt Silindi...!" ("Satır Sil") for half a second.
void Satir_Silme_Kaydi(Fatura_Belgesi& fatura);

// "Satır Sil", the invoice's command on its current line: a line being
// inserted is given up, one being edited loses its edit; then the checks
// above and, for a stock line (Stok "EVET"), the question "<Mal_Adi> Malını
// Silmek İstediğinize Eminmisiniz...?" ("Kayıt Sil", Yes/No) before the
// line is deleted. A refusal or No throws Abort and the line stays. The
// question comes before the delete's transaction, which holds the items'
// locks while it runs.
void Fatura_Satir_Sil(Fatura_Belgesi& fatura);
