// The lots and expiry dates of document lines (Lot_Takibi): which lot, with
// which expiry date and how many units of the line belong to it. The sum of
// the signed quantities (Y_Miktar) of a lot's rows is what remains of it,
// so the table is also the lot stock.
//
// A document window keeps the rows of its current line in a LotRows, a
// detail of its line dataset (Satis_Alt, read for Kayit_No, Mal_Kodu,
// Mal_Adi and Genel_Islem), and opens the entry dialog with
// Lot_Miad_Bilgisi:
//
//   LotRows lots{lines};            // after the line dataset, so it goes first
//   lots.Lot_Miad_Bilgisi(this);    // "Lot/Miad Bilgisi"
#pragma once
#include <QtGlobal>

#include "platform/Dataset.h"

class QWidget;

// The rules of a dataset of one line's lot rows, the line being the current
// row of lines:
// - a new row takes the line (Islem_no), its item (Stok_Kodu) and direction
//   (Islem, the line's Genel_Islem), Miktar 1 and an empty lot number;
// - a save with Miktar not above 0 is refused without a word (the row stays
//   in editing); Y_Miktar is Miktar on an entering line ("Giriş") and minus
//   Miktar on any other;
// - after a save the rows are read again (controls disabled meanwhile) and
//   the saved row is current again; when it is not found the warning
//   "Satis_Alt Tablosunu Lütfen Kontrol Ediniz...!" ("Kontrol") is shown.
// Nothing compares the lots' quantities with the line's.
void wireLotRowRules(Dataset& lots, Dataset& lines);

class LotRows {
 public:
  // The rows "Select * From Lot_Takibi Where Islem_No=:Kayit_No" of the
  // current line, on the company connection, with the rules above; opened
  // with the lines and read again as the lines move or save.
  explicit LotRows(Dataset& lines);
  ~LotRows();
  LotRows(const LotRows&) = delete;
  LotRows& operator=(const LotRows&) = delete;

  Dataset ADOQueryLot_Takip;

  // "Lot/Miad Bilgisi": the lot entry TFormLot_Takip, modal, on the current
  // line's rows, its Mal_Adi in the dialog's item box. Nothing without a
  // line (no open line dataset or no row in it).
  void Lot_Miad_Bilgisi(QWidget* owner);

 private:
  Dataset& lines_;
  int linesListener_ = -1;
};

// A line deleted, or its item changed, takes its lot rows with it; joins the
// caller's transaction.
void deleteLotRows(Connection& connection, qint64 satirKayitNo);
