// The column layout of the stock search's grids, kept per workstation in the
// local table Cins_Ara_Dizayn (schema/workstation.tables): one row per grid
// column, numbered from 0 by Kayit_no. The table is made with its twelve
// default rows the first time it is read.
#pragma once
#include <QString>
#include <QVector>

struct CinsAraKolon {
  QString field, caption;  // Field (the list's column) and Caption
  int width = 0;           // Genisilik, pixels
  bool visible = true;     // Goruntu "True"
  int colour = -1;         // Renk: background as a Windows colour value (red in the low byte); -1 keeps the grid's
  int order = 0;           // Kayit_no: the grid column the row describes, from 0
  int textColour = -1;     // Text_Renk, as colour
};

// The search grids have this many columns; rows after them describe nothing.
constexpr int kCinsAraKolonSayisi = 12;

// The workstation's rows in order (at most kCinsAraKolonSayisi), made with
// the defaults when the table is missing or empty.
QVector<CinsAraKolon> cinsAraDizayn();

// Writes caption, width, visibility and colours of the row numbered
// kolon.order; its field and number stay.
void saveCinsAraKolon(const CinsAraKolon& kolon);

// Moves the row numbered order one place up (step -1) or down (step +1) by
// swapping numbers with its neighbour; false, with nothing changed, at
// either end.
bool moveCinsAraKolon(int order, int step);
