#include "data/Doviz_Indir.h"

#include <QVector>
#include <algorithm>
#include <cmath>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace {

// Only the letters A to Z are lowered: the rules' markers are written that
// way, and a Turkish "İ" or "I" must stay as the page has it.
QString lowerAsciiLetters(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  return out;
}

int wholeNumber(const QVariant& v) {
  const double d = v.toDouble();
  return std::isfinite(d) ? int(std::lround(d)) : 0;
}

struct Rate {
  QString kisaltma;
  double kur;
};

}  // namespace

int Doviz_Bilgisi_Oku(const QString& body) {
  const QString page = lowerAsciiLetters(body);

  Dataset& rules = DataModule1->TableDoviz_Indir;
  // Read afresh at each download, unless the settings window holds a change
  // of them: then as they are.
  if (!rules.editing()) rules.close();
  if (!rules.active()) rules.open();

  // The rules are read where they stand, without moving the dataset the
  // settings window may be editing.
  const auto column = [&](const char* name) {
    for (const Field* f : rules.fields())
      if (f->fieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return f->index();
    return -1;
  };
  const int cMarker = column("Doviz_Turu"), cOffset = column("Arti_Deger"), cLength = column("Indirilecek_Deger"),
            cSeparator = column("Ondalik"), cCurrency = column("Aktiracak_Degisken");
  if (cMarker < 0 || cOffset < 0 || cLength < 0 || cCurrency < 0) return 0;

  QVector<Rate> rates;  // in rule order, one entry per currency (the later rule's value)
  for (int row = 0; row < rules.recordCount(); ++row) {
    const QString markerText = rules.valueAt(row, cMarker).toString();
    if (markerText.isEmpty()) continue;
    const int at = int(page.indexOf(markerText));
    if (at < 0) continue;  // not on the page: nothing to read, rather than a wrong rate
    const int start = qMax(0, at + wholeNumber(rules.valueAt(row, cOffset)));
    const int length = wholeNumber(rules.valueAt(row, cLength));
    const QString valueText = start < page.size() && length > 0 ? page.mid(start, length) : QString();
    const QString separator = cSeparator >= 0 ? rules.valueAt(row, cSeparator).toString() : QString();
    const double value = TDataModule2::Ondalik_Cevir(valueText, {}, separator);
    if (!(value > 0)) continue;
    const QString currency = rules.valueAt(row, cCurrency).toString();
    auto same = std::find_if(rates.begin(), rates.end(), [&](const Rate& r) { return r.kisaltma == currency; });
    if (same != rates.end())
      same->kur = value;
    else
      rates.append({currency, value});
  }
  if (rates.isEmpty()) return 0;

  Dataset& para = DataModule2->TablePara;
  querylists::checkNoPendingChange(para);
  if (!para.active()) para.open();
  int posted = 0;
  Transaction tx(*para.connection());
  for (const Rate& r : rates) {
    if (!para.locate(L("Kisaltma"), r.kisaltma)) continue;
    EditScope row(para, EditScope::Edit);
    para.field(L("Kur")).setValue(r.kur);
    row.post();
    ++posted;
  }
  tx.commit();
  return posted;
}
