// The cheque and note document picker of the quick money-movement journal
// (TFormHizli_Cek_Senet_Ara, "Çek Senet Ara"): the journal lines of
// documents found by the journal's ADOQueryCek_Senet_Ara, with a filter
// strip of its own, the document's history and printing. It shows and
// rebuilds the query of the journal that opened it.
#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class Hizli_Cari_Islem;
class QWidget;

// F5 on the document-number column of a cheque or note line: searches the
// line's group by the mode of its kind, shows the picker (its filter button
// off) and returns the chosen document number, nullopt on cancel.
std::optional<QString> Hizli_Evrak_Sec(Hizli_Cari_Islem& journal, QWidget* owner);
// "Evrak Listesi": the history of the current line's document (every line
// when it has none), shown in the picker; the choice is not used.
void Hizli_Evrak_Listesi(Hizli_Cari_Islem& journal, QWidget* owner);
