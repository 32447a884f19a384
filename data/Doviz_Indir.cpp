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
#include "platform/PageFetch.h"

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

}  // namespace

QVector<RateRead> readRates(const QString& body) {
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
  QVector<RateRead> rates;  // in rule order, one entry per currency (the later rule's value)
  if (cMarker < 0 || cOffset < 0 || cLength < 0 || cCurrency < 0) return rates;
  // in rule order, one entry per currency (the later rule's value)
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
    auto same = std::find_if(rates.begin(), rates.end(), [&](const RateRead& r) { return r.kisaltma == currency; });
    if (same != rates.end())
      same->kur = value;
    else
      rates.append({currency, value});
  }
  return rates;
}

int Doviz_Bilgisi_Oku(const QString& body) {
  const QVector<RateRead> rates = readRates(body);
  if (rates.isEmpty()) return 0;

  Dataset& para = DataModule2->TablePara;
  querylists::checkNoPendingChange(para);
  if (!para.active()) para.open();
  int posted = 0;
  Transaction tx(*para.connection());
  for (const RateRead& r : rates) {
    if (!para.locate(L("Kisaltma"), r.kisaltma)) continue;
    EditScope row(para, EditScope::Edit);
    para.field(L("Kur")).setValue(r.kur);
    row.post();
    ++posted;
  }
  tx.commit();
  return posted;
}

int writeRates(const QString& body, Dataset& rates) {
  const QVector<RateRead> read = readRates(body);
  if (read.isEmpty() || !rates.active()) return 0;
  if (rates.editing()) rates.post();
  int posted = 0;
  Transaction tx(*rates.connection());
  for (const RateRead& r : read) {
    if (!rates.locate(L("Kisaltma"), r.kisaltma)) continue;
    EditScope row(rates, EditScope::Edit);
    rates.field(L("Kur")).setValue(r.kur);
    row.post();
    ++posted;
  }
  tx.commit();
  return posted;
}

PageFetch* makeRatePageFetch(QObject* parent) {
  auto* fetch = new PageFetch(parent);
  fetch->userAgent = QString::fromLatin1(kRatePageUserAgent);
  fetch->timeoutMs = kRatePageTimeoutMs;
  fetch->retries = kRatePageRetries;
  return fetch;
}

QString ratePageAddress() { return setting(L("Animasyon")).trimmed(); }
