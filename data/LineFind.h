// Finding a line of a document by what the line finder (TFormUrun_Satir_Ara)
// hands back: the document windows move their own line dataset with it.
#pragma once
#include <QVariant>

class Dataset;

// Moves lines to the first line whose Barkod is the choice's "Barkod"
// exactly, when that is filled; else to the first whose Mal_Kodu begins
// with "Mal_Kodu"; else whose Mal_Adi begins with "Mal_Adi" (letter case
// significant: "ab" does not find "ABC"). Nothing filled, or nothing
// found: the lines stay where they are. True when a line was found.
bool locateLine(Dataset& lines, const QVariant& choice);
