// The moments of a recurring meeting series, without a window: from the
// pattern chosen in "Görüşme Periyotları", the base date, the time of day and
// a repeat count or an end date, the start of every meeting to create; and
// the duration each generated meeting keeps.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

enum class PeriyotModeli {
  Yok,           // no pattern ticked: nothing is created
  DirektZaman,   // "Direkt Zaman": one meeting at the base date and time
  AySonu,        // "Ay Sonu": the last day of each following month
  HaftaninGunu,  // "Haftanın Günü": every week on one weekday
  HerAyin,       // "Her Ayın": every month on one day
  PeriyodikGun,  // "Periyodik Gün": every N days
};

struct Periyot {
  PeriyotModeli model = PeriyotModeli::Yok;
  QDate tarih;             // the base date
  QTime saat;              // the time of day of every meeting
  int haftaGunu = 1;       // "Haftanın Günü": 1 Monday ("Pazartesi") .. 7 Sunday ("Pazar")
  int ayinGunu = 1;        // "Her Ayın": the day of the month
  int gunAraligi = 1;      // "Periyodik Gün": days between meetings
  int tekrarSayisi = 0;    // "Tekrar Sayısı": this many meetings, when above 0
  QDate bitisTarihi;       // "Bitiş Tarihi" (at 00:00) without a count; none: nothing
};

// The starts of the meetings, in order. Each next one is reckoned from the
// date of the one before, so a "Her Ayın" series that reaches a shorter
// month keeps the shorter day. A "Her Ayın" day the base month does not
// have (31 in April) gives none.
QList<QDateTime> periyotAnlari(const Periyot& p);

// The length of a meeting as the dialog presets it: whole days, whole hours
// and whole minutes of the rest plus one.
struct PeriyotSuresi {
  int gun = 0;
  int saat = 0;
  int dakika = 0;
};
PeriyotSuresi periyotSuresi(const QDateTime& baslangic, const QDateTime& bitis);
// The end of a meeting starting at an: the days, then the hours, then the
// minutes added.
QDateTime periyotBitisi(const QDateTime& an, const PeriyotSuresi& sure);
