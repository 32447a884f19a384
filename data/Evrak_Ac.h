// Opening the document a row of a list or report comes from (the stock
// movement browser, the invoice search, stock tracking, the VAT report, the
// serial-number windows, the salary report): the list hands over the row's
// transaction kind, the document's record number and, when it knows it, the
// line's; the document window of that kind opens on them.
//
// The window is opened by its class name through the window registry, with
// the request described in docs/windows.md ("Opening a record's document"):
// the window positions itself on the record while it is made. What the
// window cannot find is told here, before it opens.
#pragma once
#include <QString>

// The document window class of a transaction kind: "TFormSatis_Islem" for
// the invoice kinds, "TFormIrsaliye" for delivery notes, "TFormStokArtAzl"
// for stock slips, "TFormSiparis" for the three order kinds,
// "TFormProforma" for the three proforma kinds, "TFormDepo_Transfer" for
// "Depo Fişi", "TFormCek" for "Çek Alınması"; empty for every other kind (collections, payments,
// salaries, expenses, endorsed or returned cheques, ...), which opens
// nothing.
QString Evrak_Penceresi(const QString& islemTuru);

// Opens the document window of islemTuru on the header whose Kayit_No is
// kayitNo and, when satirNo is above 0, on its line whose Kayit_No is
// satirNo. "Depo Fişi" opens the transfer window on the transfer line whose
// Kayit_no is minus Acilacak_Kayit_No (data/Globals.h), which the caller
// sets; kayitNo and satirNo are then not used.
//
// - A header or line that does not exist gives the warning "Lütfen Kayıt
//   Sisteminizi Kontrol Ediniz...!" ("Kayıt Sistemi") and the window still
//   opens, on whatever record it would show. A missing header is told once:
//   its lines are not looked for.
// - The invoice, delivery-note, stock-slip, order, proforma and transfer
//   windows open as a new window every time; the cheque window exists once: an open one is
//   given the request and brought to the front.
// - A kind whose window is not in the program yet is told by the
//   registry, naming the kind; a kind without a document window does
//   nothing, without a message.
// Database errors are thrown to the calling list.
void Evrak_Ac(const QString& islemTuru, double kayitNo, double satirNo);

// After a document header, a line, a serial row or an instalment is saved or
// deleted, the document windows of the system call a main-window hook
// (Kayit_Sonrasi, two arguments) that does nothing. It has no counterpart
// here: what has to follow such a save belongs in the dataset's afterPost or
// afterDelete rule in data/, which runs for every window that saves through
// it, or in a window's listener for DataEvent::Posted.
