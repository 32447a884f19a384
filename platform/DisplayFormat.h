// Display masks for numbers and dates as the system writes them
// ("#,##0.00", "#.0,0", "dd.mm.yyyy hh:nn"), one formatter and one parser,
// using the decimal and thousands separators learned at start.
#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

namespace displayformat {

struct Settings {
  QChar decimalSeparator = QLatin1Char(',');
  QChar thousandSeparator = QLatin1Char('.');
  QChar dateSeparator = QLatin1Char('.');
  QChar timeSeparator = QLatin1Char(':');
  QString shortDateFormat = QStringLiteral("dd.mm.yyyy");
  QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

// The process-wide settings (Turkish defaults until changed).
Settings& settings();

// Number mask: '0' digit, '#' optional digit, first '.' the decimal point,
// ',' anywhere turns on thousands grouping, quoted text is copied, ';'
// separates positive;negative;zero sections, "E+00" scientific.
QString formatNumber(const QString& mask, double value, const Settings& s = settings());

// Date mask: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz,
// am/pm, '/' date separator, ':' time separator, quoted text; "c" short date
// and long time. "m" after "h" means minutes.
QString formatDateTime(const QString& mask, const QDateTime& value, const Settings& s = settings());

// Text typed in the display form back to a value; nullopt when it is not one.
std::optional<double> parseNumber(const QString& text, const Settings& s = settings());
std::optional<QDateTime> parseDateTime(const QString& text, const Settings& s = settings());

}  // namespace displayformat
