// "Veri Al" of the account vouchers: the fee receipts that an outside
// program keeps in table SMMUcret of an Access file imported as vouchers of
// the window's kind, 50 lines to a voucher. Only "Cari Alacaklandır" (the
// receipts with an amount paid, ODENEN > 0, for that amount) and "Cari
// Borçlandır" (those with a net amount payable, NETODE > 0, for that amount)
// take them; the other kinds are refused before anything is read.
//
// Each receipt becomes one line: Tarih and Vade_Tarihi its TARIH, Car_Kod
// its firm number FıRMANO when the account register holds that code (else
// "BILINMEZ"), Aciklama its MAKBUZNO and ACıKLAMA, Doviz "TL", Miktar the
// amount. Every line rule and posting of the vouchers applies
// (Cari_Fisi::Toplu_Yaz).
//
// The whole file is read and checked before the first voucher is written:
// a receipt without a date, with an amount that is not a number, or with a
// text too long for the line, and a missing "BILINMEZ" account when a firm
// number is not registered, stop the import with a message and nothing
// written. Each voucher (header and lines) is one transaction; a stop
// between vouchers (the progress dialog's cancel) keeps the vouchers
// written and says so.
#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class Cari_Fisi;
class QWidget;

struct Ucret_Aktarim {
  int fisler = 0;        // vouchers written
  int satirlar = 0;      // lines written
  int toplam = 0;        // receipts of the kind's amount (lines to write)
  int atlanan = 0;       // receipts without an amount of the kind, not imported
  int bilinmeyen = 0;    // lines written under "BILINMEZ"
  bool durduruldu = false;  // stopped by the user between two vouchers
  qint64 sonFis = 0;     // the Kayit_No of the last voucher written
  QString mesaj;         // the summary shown to the user
};

// Called before each voucher with the lines written so far and the lines to
// write; false stops the import there (what is written stays).
using Ucret_Ilerleme = std::function<bool(int yazilan, int toplam)>;

// The receipts per voucher.
constexpr int kUcretFisSatiri = 50;

// Imports `kayitlar` (rows of SMMUcret by column name, as AccessFile reads
// them) into vouchers of `fis`'s kind, then shows the last voucher written.
// A refusal (the kind, a bad receipt, no "BILINMEZ" account) throws
// UserError with nothing written; a voucher refused on its way (a line
// rule) throws UserError saying how many vouchers were written before it.
// Nothing to import is no error: the result's message says so.
Ucret_Aktarim Ucret_Aktar(Cari_Fisi& fis, const QList<QVariantMap>& kayitlar, const Ucret_Ilerleme& ilerleme = {});
// The same from table SMMUcret of the Access file `dosya` (an unreadable
// file or a missing table: UserError naming it, nothing written).
Ucret_Aktarim Ucret_Aktar(Cari_Fisi& fis, const QString& dosya, const Ucret_Ilerleme& ilerleme = {});

// The command of the voucher window: the kind checked, the file asked for
// ("vt1.mdb" offered), the import run behind a modal progress dialog with a
// cancel button, and its summary shown. Errors are shown by the caller's
// guard.
void Ucret_Veri_Al(Cari_Fisi& fis, QWidget* parent);
