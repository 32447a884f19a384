// Small routines several windows share: a JPEG picture turned into the 32-bit
// bitmap a stock card's picture is stored as (in memory, or as the bitmap
// work file), a colour and size barcode registered for an item, and an
// outside program started and waited for.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Converts a picture whose extension is .jpg or .jpeg (any letter case) into
// the work file BALMOJPGTOBMP.BMP of the workstation folder, a bitmap of 32
// bits per pixel; returns true then. Any other extension returns false and
// leaves the work file alone. A file that cannot be read as a JPEG picture,
// or a work file that cannot be written, throws UserError.
bool Jpg_Bmp_Cevir(const QString& fileName);

// The bytes of the bitmap Jpg_Bmp_Cevir writes for a .jpg or .jpeg file
// (any letter case), made in memory: no file is written. nullopt for any
// other extension; a file that cannot be read as a JPEG picture throws
// UserError.
std::optional<QByteArray> jpegAsBitmap(const QString& fileName);

// What a picture file is stored as: a JPEG (by its extension) as the bitmap
// of jpegAsBitmap, any other file as it is. A file that cannot be read, or a
// JPEG that cannot be decoded, throws UserError.
QByteArray storedPicture(const QString& fileName);

// Registers barkod as a colour and size barcode (Durum "RB") of stokKodu in
// Barkod_Stok, through DataModule1->TableStokBarkod; false for an empty
// barcode or code. A barcode the item has already (any Durum, the code
// compared the Turkish way) returns true without a new row, whatever the
// settings. When Sistem.Barkod_Tek is "True" a barcode belongs to one item:
// one of another item shows "Belirtilen Barkod <item> Ürünü İçin
// Kullanılmıştır...!" ("Barkod Bilgisi"; inside a save, once it has ended)
// and returns false. Without it one barcode may belong to several items.
bool Barkod_Ekle(const QString& barkod, const QString& stokKodu);

// What became of a program Program_Calistir started.
struct ProgramRun {
  bool started = false;   // false: it could not be started, errorText says why
  bool finished = false;  // it ended within the wait
  int exitCode = 0;       // when finished
  qint64 processId = 0;   // when started
  QString errorText;
};

// Starts program with its arguments (each passed as it is, no shell reads
// them), its standard channels on the null device, and waits until it ends
// or milliseconds have passed (a negative wait is no wait); a program that
// is still running then goes on on its own. The busy cursor shows meanwhile.
// The caller tells the user, if it wants to, that the program did not start.
[[nodiscard]] ProgramRun Program_Calistir(const QString& program, const QStringList& arguments, int milliseconds);
