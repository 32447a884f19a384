/*
 * Works out the starts of a meeting series and the length of a meeting by pure date arithmetic.
 * periyotAnlari validates the pattern, sets a date to reckon from and then steps with
 * grsPrtSonraki, feeding each result's date into the next step, until the count or the end date
 * stops it. A pattern that cannot be used gives an empty list, not an error.
 */
#include "meetings/Grs_Prt_Anlar.h"

namespace {

// The next start after the date of the previous meeting.
QDateTime grsPrtSonraki(const Periyot& p, const QDate& onceki) {
  switch (p.model) {
    case PeriyotModeli::AySonu: {
      // Two months on, back to the 1st, minus a day: 15 January goes to 15 March, 1 March, then
      // the last day of February.
      const QDate ikiAySonra = onceki.addMonths(2);
      return QDateTime(QDate(ikiAySonra.year(), ikiAySonra.month(), 1).addDays(-1), p.saat);
    }
    case PeriyotModeli::HaftaninGunu:
      return QDateTime(onceki.addDays(7), p.saat);
    case PeriyotModeli::HerAyin:
      return QDateTime(onceki.addMonths(1), p.saat);
    case PeriyotModeli::PeriyodikGun:
      return QDateTime(onceki.addDays(p.gunAraligi), p.saat);
    default:
      return {};
  }
}

}  // namespace

QList<QDateTime> periyotAnlari(const Periyot& p) {
  QList<QDateTime> anlar;
  if (!p.tarih.isValid() || !p.saat.isValid()) return anlar;
  if (p.model == PeriyotModeli::DirektZaman) {
    anlar << QDateTime(p.tarih, p.saat);
    return anlar;
  }
  // The date the first meeting is reckoned from.
  QDate onceki;
  switch (p.model) {
    case PeriyotModeli::AySonu:
    case PeriyotModeli::PeriyodikGun:
      onceki = p.tarih;
      break;
    case PeriyotModeli::HaftaninGunu: {
      // The search starts on the day after the base, so a base that is itself the weekday, say the
      // 1st, yields the 8th. Taking 7 days off cancels the first step.
      QDate w = p.tarih.addDays(1);
      while (w.dayOfWeek() != p.haftaGunu) w = w.addDays(1);
      onceki = w.addDays(-7);
      break;
    }
    case PeriyotModeli::HerAyin:
      if (!QDate::isValid(p.tarih.year(), p.tarih.month(), p.ayinGunu)) return anlar;
      onceki = QDate(p.tarih.year(), p.tarih.month(), p.ayinGunu);
      break;
    default:
      return anlar;
  }
  if (p.model == PeriyotModeli::HaftaninGunu && (p.haftaGunu < 1 || p.haftaGunu > 7)) return anlar;
  // With an interval of 0 the end date loop below would stay on one date forever.
  if (p.model == PeriyotModeli::PeriyodikGun && p.gunAraligi < 1) return anlar;

  if (p.tekrarSayisi > 0) {
    for (int i = 0; i < p.tekrarSayisi; ++i) {
      const QDateTime c = grsPrtSonraki(p, onceki);
      anlar << c;
      onceki = c.date();
    }
    return anlar;
  }
  if (!p.bitisTarihi.isValid()) return anlar;
  const QDateTime son(p.bitisTarihi, QTime(0, 0));
  while (!(son < QDateTime(onceki, QTime(0, 0)))) {
    const QDateTime c = grsPrtSonraki(p, onceki);
    // The end date counts from 00:00, so a 09:00 meeting on that day is already past it and is
    // left out.
    if (son < c) break;
    anlar << c;
    onceki = c.date();
  }
  return anlar;
}

PeriyotSuresi periyotSuresi(const QDateTime& baslangic, const QDateTime& bitis) {
  PeriyotSuresi s;
  if (!baslangic.isValid() || !bitis.isValid()) {
    // With either moment unknown the preset is one minute.
    s.dakika = 1;
    return s;
  }
  // Reckoned in whole seconds, so that 26 hours is 1 day and 2 hours
  // exactly, never 1 hour and 59 minutes of a rounded fraction.
  const qint64 saniye = baslangic.secsTo(bitis);
  s.gun = int(saniye / 86400);
  s.saat = int((saniye % 86400) / 3600);
  // The minute added is how the duration has always been preset.
  s.dakika = int((saniye % 3600) / 60) + 1;
  return s;
}

QDateTime periyotBitisi(const QDateTime& an, const PeriyotSuresi& sure) {
  // The factors are widened to qint64 so that large entries do not overflow int.
  return an.addDays(sure.gun).addSecs(qint64(sure.saat) * 3600).addSecs(qint64(sure.dakika) * 60);
}
