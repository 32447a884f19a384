// Reading the day's exchange rates out of a downloaded page by the rules of
// the company's Doviz_Indir table (DataModule1->TableDoviz_Indir), one rule a
// row in table order, and storing them as the currencies' current rates or
// as the rates of one document; and the fetch of that page.
#pragma once
#include <QString>
#include <QVector>

class Dataset;
class PageFetch;
class QObject;

struct RateRead {
  QString kisaltma;  // the rule's Aktiracak_Degisken
  double kur = 0;
};

// The rates the rules read on the page (the rule reading described below),
// in rule order, one per currency: of several rules for one currency the
// later row wins. Only values above 0.
QVector<RateRead> readRates(const QString& page);

// For every rule: the page's letters A to Z are lowered (no other letter
// changes), the rule's marker Doviz_Turu is looked for; the value starts
// Arti_Deger characters after the marker's first character and is
// Indirilecek_Deger characters long (both rounded, fewer when the page ends
// first), read by TDataModule2::Ondalik_Cevir with the rule's Ondalik as
// decimal separator. A rule whose marker is not on the page is skipped; so is
// one whose value is no number (Ondalik_Cevir says so) or not above 0, and one
// whose currency Aktiracak_Degisken is not in Para. Of several rules for one
// currency the later row wins. The values are then posted to
// DataModule2->TablePara (Kur), each currency once, in one transaction: the
// currency's save appends today's GecmisPara row. Returns the number of
// currencies posted.
int Doviz_Bilgisi_Oku(const QString& page);

// The same rates written into a document's rate rows: each currency read
// goes into the row of rates whose Kisaltma it is (located with the rows'
// own letter case), which is edited, given Kur and posted, so the owner's
// after-post handling runs for each; currencies without a row change
// nothing. A row being typed is posted first. One transaction. Returns the
// number of rows posted.
int writeRates(const QString& page, Dataset& rates);

// The fetch of the rate page as every download asks for it: the scanner's
// user agent, the time-out per attempt and three further attempts. Owned by
// parent; each requester makes its own.
PageFetch* makeRatePageFetch(QObject* parent);
// Where the rate page is: Sistem.Animasyon.
QString ratePageAddress();
inline constexpr const char* kRatePageUserAgent = "Mozilla/4.0 (compatible; MSIE 5.0; Windows NT; DigExt)";
inline constexpr int kRatePageRetries = 3;
inline constexpr int kRatePageTimeoutMs = 30000;  // per attempt
