// Cancelling an invoice: the refusals of "İptal Et" that are the invoice's
// (the document's Iptal_Et turns the switch and runs the cancel walk), and
// what the header's save does in place of the postings while the invoice is
// cancelled: its account rows, instalments and voucher lines go, and the
// delivery notes it had taken in are free again.
#pragma once

class Fatura_Belgesi;

// Before the cancel switch turns (Ticari_Belge::Iptal_Edilecek), for an
// invoice: nothing while it waits for approval; with payment rows the
// notice "Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"
// ("Hesap Planı"); an invoice cancelled after taking delivery notes in
// (Fis_Turu "Fatura", Irsaliye "FATURALANDI" or "FATURALANDI1") gave its
// notes back and stays cancelled: the box "İptal Edilen Faturanın İçindeki
// Satırlar İrsaliyeden Geçirilmiş...!" / "Bu Nedenle İptal İşlemini
// Kaldıramazsınız...!" ("İşlem Hatası"). A header being edited counts as
// cancelled by its saved switch. Each refusal throws Abort.
void Fatura_Iptal_Kontrol(Fatura_Belgesi& fatura);

// The header's after-save of a cancelled invoice, in the save's transaction
// and instead of its postings: the VAT and down-payment rows and the whole
// instalment plan with its rows go; a save that has just cancelled an
// invoice which took delivery notes in frees them (their Fatura_No,
// Fatura_Tarih and Irs_Kayit_No emptied, Irsaliye "İrsaliye") and empties
// every line's Irsaliye_no; last, every voucher line of the invoice's kinds
// goes (the journal is locked last). A failure refuses the save whole.
void Iptal_Kayitlarini_Kaldir(Fatura_Belgesi& fatura);
