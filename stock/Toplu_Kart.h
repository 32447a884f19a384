// Saving one card of a bulk run: the bulk changes of the stock cards put
// the card DataModule2->TableStok stands on into edit, change it and save
// it, so the card's posting rules run for it. A refusal (a check of the
// rules, a silent stop, a database error) is thrown again naming the card,
// with the card's edit given up; the run's transaction then leaves every
// card as it was.
#pragma once
#include <QString>
#include <functional>

class Dataset;

void saveCardOfRun(const QString& kod, const std::function<void(Dataset&)>& change, const QString& caption);
