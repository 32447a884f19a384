// Due dates and holidays of the current accounts. The balance, credit-limit
// and due-date routines of the first data module (TDataModule1::
// Cari_Bakiye_Ac, Risk_Kont, Vade_Hesapla) are defined with them in
// Vade.cpp.
#pragma once
#include <QDateTime>
#include <QString>

// The holiday policies of a collection channel (Banka_Hesap_Durum.Tatil_Politikasi).
inline const QString kHolidaySameDay = QStringLiteral("Aynı Gün");
inline const QString kHolidayDayBefore = QStringLiteral("Tatil Olmayan Önceki Gün");
inline const QString kHolidayDayAfter = QStringLiteral("Tatil Olmayan Sonraki Gün");
inline const QString kHolidayNextPeriod = QStringLiteral("Bir Sonraki Dönemi");

// A date that is a row of the holiday table Tatil_Gunleri moves by the
// policy and is tested again until it is no holiday: "Aynı Gün" keeps it,
// "Tatil Olmayan Önceki Gün" steps one day back, "Tatil Olmayan Sonraki Gün"
// one day on, "Bir Sonraki Dönemi" one period on (the one positive count of
// weeks, days, months or years; a month on keeps the day or takes the last
// day of a shorter month). A holiday under any other policy gives the empty
// date (a null QDateTime). A date that is no holiday comes back unchanged;
// holidays are plain dates, so a date with a time of day is never one.
QDateTime Tatil_Gunu_Kaydir(const QString& politika, int hafta, int gun, const QDateTime& tarih, int ay, int yil);
