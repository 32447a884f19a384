// Copying a whole invoice into a new one through the open invoice document.
#pragma once
#include <QtGlobal>

class Fatura_Belgesi;

// The invoice kaynakKayitNo copied into a new invoice of the open document
// (Kopya_Modu::Fatura_Kopya): a header appended, filled from the source and
// saved by the invoice's own save rules (its number, its rate rows, its
// postings); then one line per source line, in the order of Sira_Numarasi,
// each filled from its source with the copy running (the line rules do not
// price it again from the stock card) and saved by the invoice's line
// rules. One transaction: a refused save (the refusal is shown, then
// UserError) or a failure rolls it all back and propagates. The document is
// left on the new invoice; returns its Kayit_No.
qint64 Fatura_Kopyala(Fatura_Belgesi& fatura, qint64 kaynakKayitNo);
