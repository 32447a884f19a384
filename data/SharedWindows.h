// Opening the shared windows of the data layer (common/: the long-text
// dialog, the one-column picker; accounts/: the chart picker) on a caller's
// dataset, by name through the window registry.
#pragma once
#include "platform/WindowRegistry.h"

// The long-text dialog TFormIs_Neden, modal over owner: its memo edits field
// of dataset in place.
void editLongText(Dataset& dataset, const QString& field, QWidget* owner);

// A modal request for the one-column picker TFormBankaAra over owner: it is
// captioned caption and lists field of list in one column titled title, 244
// wide; it moves list to the row chosen, and its choice is that row's field.
// The caller adds what else it needs and runs it with windows::exec.
// The one-column pick list TFormDeReAra over a shared dataset (opened when
// closed): modal, captioned `caption`, its column titled `title`; the
// chosen row stays current in `list`.
WindowRequest deReAraRequest(Dataset& list, const QString& field, const QString& caption, const QString& title,
                             QWidget* owner);

WindowRequest listPickerRequest(Dataset& list, const QString& field, const QString& caption, const QString& title,
                                QWidget* owner);

// The one-column chooser TFormPesin_Ekran, modal over owner, captioned
// caption over the rows: the row the user chose, or empty when cancelled.
QString pickOneOf(const QString& caption, const QStringList& rows, QWidget* owner);

// The chart picker TFormKart_Ara, modal over owner, on an empty search: the
// full code of the account picked (the chart's dataset TableFis_Kodu stands
// on it), or empty when the user cancels or picks a group account.
QString pickAccountCode(QWidget* owner);
