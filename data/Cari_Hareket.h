// The one way money movements are written: every writer of a Cari row (a
// receipt line, a slip line, a currency trade, an import expense ...) builds
// the key of its source line and hands it here with the columns it fills.
// The row is saved through DataModule1->TableAktifCari, whose events keep
// the ledger rows (GCari) and the operation log in step with it.
//
//   Transaction t(DataModule1->ADOZNT);
//   Cari_Hareket_Yaz(key, [&](Dataset& c) {
//     c.field(L("Car_Kod")).setValue(hesap);
//     c.field(L("Cari_Alacak")).setValue(tutar);
//   });
//   t.commit();
//
// The key format is the writer's own; the writer runs inside the caller's
// transaction (joining it), so a failure anywhere rolls the caller's work and
// the movement back together.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class Dataset;
class QDateTime;

// Re-points DataModule1->TableAktifCari on the movement keyed `key`
// (Cari_Kodu_A); true when one exists (the dataset stands on the first such
// row, the oldest). An empty key finds nothing and leaves the dataset alone.
bool Cari_Hareket_Bul(const QString& key);

// The upsert every writer uses, inside the caller's transaction: the
// movement of `key` is edited, or appended with the key; `fill` sets the
// writer's columns (a column it leaves keeps its value on an existing row and
// its default on a new one); it is posted (its ledger rows and log row
// follow). Returns its Cari_Kayit_No. An empty key, or a `fill` that changes
// the key, is refused with DatabaseError and nothing is written.
qint64 Cari_Hareket_Yaz(const QString& key, const std::function<void(Dataset&)>& fill);

// Deletes the movement of `key` with its ledger rows (and log row); false
// when none (an empty key never names one).
bool Cari_Hareket_Sil(const QString& key);

// A document's movements read ahead, for a stretch of work in which only
// the look-ups below and the movements' own saves and deletes write the
// movements and their ledger rows (an invoice's totals posted to its VAT
// row and instalments): the movements whose Ana_Table is `document` and
// those of `keys` are read in one statement, and the ledger rows of them
// all in one more, the first time one of them writes its ledger rows. A
// movement, and a movement's ledger rows, are then taken from that read
// once, in place of their own read; a second look-up, a key the read does
// not answer, or any open of TableAktifCari but openMovement's reads the
// table again. Only within the running transaction of DataModule1->ADOZNT;
// endMovementReadAhead() ends it.
void readMovementsAhead(double document, const QStringList& keys);
void endMovementReadAhead();
// Re-points DataModule1->TableAktifCari on the movement keyed `key` as
// querylists::open on Cari_Kodu_A does (keys compared the Turkish way,
// ignoring case), from the read ahead when it answers the key; true when
// there is one.
bool openMovement(const QString& key);

// The stamp a new record keys its movements by until (and after) it has its
// own number: the moment as a day number (days since 30.12.1899, the time as
// the fraction, made unique within the session), written with the
// workstation's decimal mark. A stored stamp is only ever compared whole.
QString provisionalNumber();

// One line of a record's two-line voucher: the line kind (Tip_Kod), the code
// the record had when its editing began and the code it has now, and which
// side the line takes.
struct VoucherLine {
  QString tipKod;
  QString was;
  QString now;
  bool debit = false;
};

// The two voucher lines of a money movement, inside the caller's
// transaction: a line whose code changed moves to the new code (or goes when
// the pair is no longer written); with both codes given and `posts` the two
// lines are written (voucher kind "Mahsup", currency "TL"), `amount` on each
// line's own side and 0 on the other, first the first line. Without both
// codes (or without `posts`) no line of the record is left.
void writeVoucherPair(int kayitNo, const QString& tur, const QDateTime& tarih, const QString& aciklama,
                      double amount, const VoucherLine& first, const VoucherLine& second, bool posts = true);
// Removes the lines of the two codes the record holds now (`now`; an empty
// code names no line).
void deleteVoucherPair(int kayitNo, const QString& tur, const VoucherLine& first, const VoucherLine& second);
