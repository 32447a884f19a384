// The electronic invoice: a saved invoice staged for the e-invoice sender
// (GFatura_Ust, GFatura_Alt, GFatura_Irsaliye of the company database) and
// the sender, an outside program, started on the staged row. The sender
// sends or cancels the document and writes its UUID and its own number
// (E_Fatura_No) back into the staged header row; a non-empty UUID means the
// invoice was sent.
//
// A staged header row is waiting (Invoice_ID the invoice's Kayit_No, UUID
// empty), then sent (UUID filled by the sender). The next send of a waiting
// invoice replaces the waiting row (its Invoice_ID "-1", its Fatura_No the
// invoice's Kayit_No alone) in the transaction that stages the new one; a
// sent invoice is never staged again.
#pragma once
#include <QString>
#include <QtGlobal>

class Connection;
class TFormSatis_Islem;
class Ticari_Belge;

// The workstation setting (Ayarlar.ini) naming the sender's program; empty
// or missing: EFAtura/EFatura (EFatura.exe on Windows) in the program's
// folder.
extern const char* const kEFaturaGondericiAyari;
// The sender's program on this workstation.
QString E_Fatura_Gonderici();

// The unit code the sender knows for a line's unit (Miktar_Birim, any case):
// "kg" KGM, "mt2" and "m2" MTK, "paket" PK, "metre" MTR, "m3" MTQ, anything
// else C62 (a piece).
QString E_Fatura_Birimi(const QString& birim);

// Stages the invoice on screen (its saved rows) and starts the sender with
// mode `mod` ("1" send, "2" cancel) on the new row. Returns the new
// GFatura_Ust.Kayit_no, 0 when nothing was staged. Nothing is staged, with a
// warning, when:
// - the invoice was sent already: "Belirttiğiniz Faturanın Gönderim İşlemi
//   Gerçekleşmiş...!" ("E-Fatura Gönderim İşlemi");
// - a line has a VAT rate the staging has no column for (0, 1, 8 and 18 %
//   have one): the rate is named ("KDV Uyarısı");
// - lines at 0 % VAT carry an amount and the header gives no reason
//   (Sifir_Kdv_Sebebi): "Lütfen Sıfır Kdv Sebebini Belirtiniz...! ..."
//   ("KDV Uyarısı");
// - a line has no quantity (its unit price cannot be staged).
// The header row, its lines and delivery notes, and the replacement of a
// waiting row, are one transaction, under the invoice header's row lock;
// the sender starts after it committed. A sender that does not start is
// told of; the staged row then waits for the next send.
qint64 E_Fatura_Aktar(Ticari_Belge& belge, const QString& mod);

// Starts the sender: its program with the mode, the staged row's number,
// "6" and Ana_Sistem2.E_FAtura_Dosya as four arguments, in its own folder,
// not waited for. False, after a warning naming the program, when it did
// not start.
bool E_Fatura_Gonderici_Baslat(Connection& c, const QString& mod, qint64 kayitNo);

// The e-invoice state of the invoice on screen: a sent invoice shows its
// invoice number red and the sender's number in Edit3; any other shows the
// number white and Edit3 empty.
void E_Fatura_Durum_Goster(TFormSatis_Islem& w);

// "E-Fatura/E-Arşiv Kes": a pending line edit, then a pending header edit,
// is saved (a refusal ends it); the invoice is staged and sent (mode "1");
// then its state is shown.
void dxBarButton20Click(TFormSatis_Islem& w);
// "E-Arşiv İptal": a sent invoice's staged row goes to the sender with mode
// "2"; an invoice staged but not sent is told "Belirttiğiniz Faturanın
// Gönderim İşlemi Yapılmamış...!" ("E-Fatura Gönderim İşlemi"); one never
// staged does nothing.
void dxBarButton21Click(TFormSatis_Islem& w);
