// Copying one repair form of another company database of this program into
// this one, with its children and its first invoice, in one transaction.
#pragma once
#include <QString>

class Connection;
class QWidget;

// Copies the form kaynakKayitNo of the source connection (read-only: nothing
// of it is written) into the company database: header with its kind, rate
// rows, item lines, accessories and expenses through the repair model with
// the rules of the form's own kind, then the form's first invoice through
// the invoice window (common/Fatura_Yaz.h), and last the mark
// (Aktarim_Kayit_No = kaynakKayitNo, Aktarim_Makine = makine). One
// transaction: a refusal throws after everything of the form was taken
// back. Returns the new form's Kayit_no; a form already marked with the
// same kaynakKayitNo and makine is not copied again, and its Kayit_no is
// returned. Needs the invoice window registered when the form has an
// invoice; owner (the repair window) owns that window while it exists.
qint64 Ariza_Formu_Aktar(Connection& kaynak, qint64 kaynakKayitNo, const QString& makine, QWidget* owner);
