// The line-grid layouts of the document windows (delivery notes, invoices,
// orders, proformas, stock slips), kept per workstation in the local table
// Islem_Grid (schema/workstation.tables): one row per document kind and grid
// column. Only rows whose Gozukme is "False" take part, in the order of
// Sira; any other Gozukme keeps a row out of the grid and out of the layout
// editor (TFormIslem_Grid), and its position untouched.
//
// The company database has a table of the same name (the warehouse
// transfer's grid, "Depo Transfer"); it is another table and nothing here
// reads it.
//
// A document window lays its grid out when it is opened for a kind, on every
// kind command and after the layout editor closes:
//
//   void TFormIrsaliye::Grid_Duzenle() {
//     ::Grid_Duzenle(*DBGrid1, kind, rateCodes, &TableSatis_Isl_Irs);
//   }
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class DataGrid;
class Dataset;

struct IslemGridSatiri {
  qint64 kayitNo = 0;   // Kayit_No
  QString islemTuru;    // Islem_Turu
  int sira = 0;         // Sira
  QString alan;         // Alan: the line's field
  QString label;        // Label: the column's title
  double genislik = 0;  // Genislik: pixels
  bool goruntu = true;  // Goruntu "True": shown
  bool atla = false;    // Atla "True": read-only while shown
};

// The rows of a kind that take part (Gozukme "False"), in Sira order. The
// table is made, with its rows for the delivery-note, stock-slip, invoice,
// order and proforma kinds, when the store lacks it or it is empty; a store
// made before the invoice kinds had rows gets theirs when it holds none of
// them, and so does one made before the order and proforma kinds had rows.
QVector<IslemGridSatiri> islemGridSatirlari(const QString& kind);

// Writes Goruntu, Atla, Genislik and Sira of the row satir.kayitNo.
void saveIslemGridSatiri(const IslemGridSatiri& satir);

// Moves the row kayitNo of a kind one place up (step -1) or down (step +1)
// among the rows that take part: the row holding the neighbouring position
// takes the moved row's, the moved row the neighbour's (when no row holds it
// the moved row is only renumbered). Nothing at the first position or row
// (up) or at the last (down); false then. One transaction.
bool moveIslemGridSatiri(const QString& kind, qint64 kayitNo, int step);

// The pick list of a grid column by the field it shows: the document's rate
// codes for the currency fields, the fixed lists of the option and the
// discount and expense kinds and the VAT sign, else none.
QStringList islemGridSecimleri(const QString& field, const QStringList& rateCodes);

// Lays the grid out by the kind's rows: column i (in row order) gets the
// row's field, title and width; a row with Goruntu "True" shows its column,
// read-only exactly when Atla is "True", any other hides it (its read-only
// state left); each such column gets its pick list. Columns beyond the last
// row, and rows beyond the grid's columns, are left alone; a kind without
// rows leaves the grid as it is. With a header dataset, when
// Sistem.Hemen_Irs is "True", its Irsaliye_No is required on a note kind
// whose number the other party gives (numaraZorunlu: "Alış", "Toptan Satış
// İade", "Perakende Satış İade") and its Fatura_No on an invoice kind with
// faturaNoZorunlu ("Faturalı Alış", "Faturalı Toptan Satış İade",
// "Faturalı Perakende Satış İade", "Alınan Hizmet Faturası"); both are
// optional otherwise.
//
// The invoice grid has 20 columns and each invoice kind 20 rows, the order
// grid 31 and the proforma grid 33 with as many rows of their kinds; a
// layout of more rows than the grid has columns only lays out as many as
// there are columns: the grid does not grow, the rows beyond stay in the
// table (the layout editor still lists them).
void Grid_Duzenle(DataGrid& grid, const QString& kind, const QStringList& rateCodes, Dataset* header = nullptr);
