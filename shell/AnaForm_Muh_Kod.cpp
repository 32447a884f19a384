// Account codes of the chart of accounts: formatting, the check that accepts
// only full codes of the chart, the chart picker and the account card (both
// windows of accounts/, opened through the registry).
#include <QDialog>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Hesap_Plani.h"
#include "platform/Dataset.h"
#include "shell/AnaForm.h"
#include "platform/WindowRegistry.h"

namespace {

// Shows the chart picker with a search text; the full code picked, else empty.
// A code typed into the edit mask of the code lengths keeps the separators
// and blanks of the segments not typed ("770.01." of "770.01"): they are no
// part of the search.
QString pick(QString search, int fullLength) {
  while (search.endsWith(QLatin1Char('.')) || search.endsWith(QLatin1Char(' '))) search.chop(1);
  WindowRequest request;
  request.windowClass = L("TFormKart_Ara");
  request.key = search;
  request.showing = Showing::Modal;
  if (windows::exec(request) != QDialog::Accepted) return {};
  Dataset& chart = DataModule1->TableFis_Kodu;
  if (!chart.active() || chart.isEmpty()) return {};
  const QString kod = chart.field(L("Kod")).asString();
  return kod.size() == fullLength ? kod : QString();
}

}  // namespace

QString TFormAnaForm::Muh_Kod_Bicimle(const QString& code) { return formatAccountCode(code); }

QString TFormAnaForm::Muh_Kod_Kont(const QString& code) {
  const int fullLength = accountCodeLength();
  if (!code.isEmpty() &&
      Sorgu_Ac(DataModule1->ADOZNT, L("Fis_Kodl"), DataModule1->TableKart_Ara, {{L("Kod"), code}}, true) &&
      code.size() == fullLength)
    return code;
  return pick(code, fullLength);
}

bool TFormAnaForm::Muh_Kod_Sec(Dataset& dataSet) {
  const int fullLength = accountCodeLength();
  if (pick(QString(), fullLength).isEmpty()) return false;
  if (!dataSet.editing()) dataSet.edit();
  return true;
}

bool TFormAnaForm::Hesap_Karti_Ac(const QString& code, const QString& mode, const QString& modalText) {
  WindowRequest request;
  request.windowClass = L("TFormFis_Tanim");
  request.key = code;
  request.mode = mode;
  request.extra.insert(L("Label10"), modalText);  // "Modal": a save closes the card with OK
  request.showing = Showing::Modal;
  return windows::exec(request) == QDialog::Accepted;
}
