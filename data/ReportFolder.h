// The report folder (Sistem.Fatura_Yol, "Rapor Yolu"): where a workstation
// finds the company's own report templates. An embedded company has one
// workstation, and its settings row keeps the folder. A shared company
// (PostgreSQL) is used from several workstations, each with a disc of its
// own: each keeps its folder in its own settings (workstation::reportFolder),
// made when it makes the company and kept whenever it saves the setting. A
// workstation that keeps none takes the row's folder only when that folder
// is there on its own disc: a folder of another workstation is read as none,
// and the shipped templates are used.
#pragma once
#include <QString>

class Connection;
class Dataset;

namespace reportfolder {

// The folder this workstation reads the company's templates from; `rowValue`
// is what the settings row holds.
QString current(const Connection& company, const QString& rowValue);

// Whether the company's folder is the workstation's own rather than the row's.
bool keptByWorkstation(const Connection& company);

// The rule of the settings row (Sistem) of a shared company: a folder saved
// into Fatura_Yol becomes this workstation's own.
void wire(Dataset& sistem);

// The workstation's own folder of a shared company put into the row being
// edited (the settings window) where the row holds another; nothing when
// the workstation keeps none, nor on an embedded company.
void showInRow(Dataset& sistem);

}  // namespace reportfolder
