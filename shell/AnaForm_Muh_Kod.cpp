// Account codes of the chart of accounts: their segment lengths, formatting,
// the check that accepts only full codes of the chart, the chart picker and
// the account card.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <memory>

#include "data/DataModule1.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"
#include "shell/Fis_Tanim.h"
#include "shell/Kart_Ara.h"

namespace {

QString L(const char* text) { return QString::fromUtf8(text); }

// Shows the chart picker with a search text; the full code picked, else empty.
QString pick(const QString& search, int fullLength) {
  auto picker = std::make_unique<TFormKart_Ara>();
  {
    const QSignalBlocker quiet(picker->Edit1);
    picker->Edit1->setText(search);
  }
  picker->Ara();
  if (dialogs::exec(*picker) != QDialog::Accepted) return {};
  Dataset& chart = DataModule1->TableFis_Kodu;
  if (!chart.active() || chart.isEmpty()) return {};
  const QString kod = chart.field(L("Kod")).asString();
  return kod.size() == fullLength ? kod : QString();
}

}  // namespace

int TFormAnaForm::Muh_Kod_Uzunlugu() {
  int total = 0;
  const QVector<int> seviye = Muh_Kod_Seviyeleri();
  for (int i = 0; i < seviye.size() && seviye.at(i) > 0; ++i) total += seviye.at(i) + (i > 0 ? 1 : 0);
  return total;
}

QString TFormAnaForm::Muh_Kod_Bicimle(const QString& code) {
  if (code.isEmpty()) return {};
  QString digits = code;
  while (digits.contains(QLatin1Char('.'))) {
    digits.remove(digits.indexOf(QLatin1Char('.')), 1);
    digits = digits.trimmed();
  }
  QString result;
  int at = 0;
  const QVector<int> seviye = Muh_Kod_Seviyeleri();
  for (int i = 0; i < seviye.size() && seviye.at(i) > 0; ++i) {
    const QString piece = digits.mid(at, seviye.at(i));
    at += seviye.at(i);
    if (i == 0)
      result = piece;
    else if (!piece.isEmpty())
      result += QLatin1Char('.') + piece;
  }
  return result;
}

QString TFormAnaForm::Muh_Kod_Kont(const QString& code) {
  const int fullLength = Muh_Kod_Uzunlugu();
  // The look-up takes a list of values: a code with ";" in it is none of the
  // chart's and goes to the picker.
  if (!code.isEmpty() && !code.contains(QLatin1Char(';')) &&
      Sorgu_Ac(DataModule1->ADOZNT, L("Fis_Kodl"), DataModule1->TableKart_Ara, L("Kod"), code, true) &&
      code.size() == fullLength)
    return code;
  return pick(code, fullLength);
}

bool TFormAnaForm::Muh_Kod_Sec(Dataset& dataSet) {
  const int fullLength = Muh_Kod_Uzunlugu();
  if (pick(QString(), fullLength).isEmpty()) return false;
  if (!dataSet.editing()) dataSet.edit();
  return true;
}

bool TFormAnaForm::Hesap_Karti_Ac(const QString& code, const QString& mode, const QString& modalText) {
  auto card = std::make_unique<TFormFis_Tanim>();
  if (mode == L("Yeni")) {
    Dataset& chart = DataModule1->TableFis_Kodu;
    chart.append();
    if (!code.isEmpty()) chart.field(L("Kod")).setValue(code);
  }
  card->Label10->setText(modalText == L("Modal") ? L("Modal") : QString());
  return dialogs::exec(*card) == QDialog::Accepted;
}
