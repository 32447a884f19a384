// The invoice's automatic rest row (a payment row of kind "Açık Hesap" with
// Islem_Tipi "*") that holds what its ordinary payment rows leave open, the
// rest shown on the window, the cash settlement "Peşin (F9)" and the
// payment-table commands.
#pragma once
#include <QString>
#include <QVariant>

class Connection;
class Fatura_Belgesi;

// Brings the rest row in step with the other payment rows.
void Kalan_Satiri_Guncelle(Fatura_Belgesi& fatura);
// Sets Fatura_Belgesi::Kalan_Tutar to the open amount less the ordinary rows.
void Kalan_Tutari_Goster(Fatura_Belgesi& fatura);

// "Peşin (F9)": the header being edited and a pending payment row are saved
// (a payment row that cannot be saved is given up), then a pending line;
// when nothing is left in edit, Pesin_Kapat. Refusals are shown.
void HepsiPein1Click(Fatura_Belgesi& fatura);
// The cash settlement. Nothing while the invoice waits for approval. An
// invoice with payment rows: the current row (not a cheque or note) takes
// the rest row's amount besides its own: a cash or open-account row as
// Tutar, a card row as Cekilen_Tutar gross of the customer's commission
// (Must_Kom). An invoice without payment rows: every line is marked "Net
// Peşin" and the whole Genel_Toplam becomes the down payment (a card down
// payment gross of Mus_Visa_Oran), in one transaction with the header's
// save. Otherwise the notice of the cancelled invoice, or of an invoice
// with payment rows and nothing left to settle.
void Pesin_Kapat(Fatura_Belgesi& fatura);
// "Ödeme Tablo (F3)": a cancelled invoice says so; nothing else yet.
void KapalFatura1Click(Fatura_Belgesi& fatura);
// "Ödeme Tablosunu İptal Et": every payment row of the invoice deleted after
// the question, in one transaction; refused when a row's document moved on.
// When a card channel of a row reflects its commission on the invoice
// (Banka_Hesap_Durum.Fatura_Yansit "True"), the header's T_Vade_Mik becomes
// 0. True when the rows were deleted.
bool KapalFaturakart1Click(Fatura_Belgesi& fatura);

// The header's field rules of the payment state: a new Tarih is the
// invoice's, shipping, term and due date too; a cash desk typed into
// Kasa_Kodu brings its account code into Kasa_Muh_Kod. Installed after any
// handler already there.
void Kalan_Alanlarini_Bagla(Fatura_Belgesi& fatura);

// The accounting code of the cash desk kasa (Kasa_Turleri.Muhasebe_Kodu):
// what a desk chosen in the header brings into Kasa_Muh_Kod. Invalid for a
// company without the column or a desk without a row.
QVariant Kasa_Muhasebe_Kodu(Connection& connection, const QString& kasa);
