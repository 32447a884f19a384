// The stock search as a picker for the stock windows: "TFormCinsAra" shown
// modally by name; the chosen card codes (Mal_Kodu), empty when cancelled.
// A choice handed back as a row or a list of rows gives their Mal_Kodu.
#pragma once
#include <QStringList>

class QWidget;

QStringList chooseStockCards(QWidget* owner, bool several = false);
