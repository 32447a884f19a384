// The selection of the cheque and note list report ("Çek Senet Listesi"):
// the window's choices as plain data, and the one statement that lists the
// slip lines they select, one row per line with its slip, its card and the
// card's last holder. The window fills a CekSenetListeFiltre from its
// controls and opens its report dataset on
//
//   const CekSenetListeSorgu s = cekSenetListeSorgu(filtre);
//   QueryAlt.setSql(s.sql);
//   for (const auto& p : s.params) QueryAlt.setParam(p.first, p.second);
//
// Every value, every ticked text included, is a bound parameter: the
// statement text holds only names, so a text with a quote selects exactly
// its own lines.
#pragma once
#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct CekSenetListeFiltre {
  // Which movements of a document the list holds: only its last one (the
  // card's Kayit_No), only the earlier ones, or every one.
  enum class SonIslem { Son, Onceki, Hepsi };

  // Text ranges, bounds included; an empty box is no bound.
  QString cariKod1, cariKod2;  // the line's account (Car_Kod)
  QString portfoy1, portfoy2;  // the document number
  QString ozelKod1, ozelKod2;  // the line's special code (Ozel_Kod)

  // Date ranges, each when its box is ticked. Whole days: the upper bound
  // takes its day up to its end. A line without a date drops out.
  bool tarihVar = false;  // the line's date
  QDate tarih1, tarih2;
  bool vadeVar = false;  // the card's due date
  QDate vade1, vade2;

  // The ticked movement texts of the lines and kinds of the slips; an
  // empty list is no condition.
  QStringList durumlar;
  QStringList turler;

  SonIslem sonIslem = SonIslem::Son;
  // With the last movement only: the documents still in the portfolio
  // (Tur "P") and the endorsed ones (Tur "C"); neither ticked, no condition.
  bool portfoyde = false;
  bool cirolu = false;

  // The sort fields in priority order, from sortFields() only; any other
  // text is left out.
  QStringList siralama;
};

struct CekSenetListeSorgu {
  QString sql;
  QVector<QPair<QString, QVariant>> params;  // ":Name" of the statement and its value
};

// The sort fields the list offers, in their first order; with `islemeGore`
// false the movement text is left out.
QStringList cekSenetListeSiralari(bool islemeGore = true);

CekSenetListeSorgu cekSenetListeSorgu(const CekSenetListeFiltre& filtre);
