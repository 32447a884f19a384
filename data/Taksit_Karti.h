// The instalment card of an account: its open balance broken into due
// periods (month, day or week) and netted first in, first out, in the
// report work table Borc_Alacak.
#pragma once
#include <QDateTime>
#include <QString>

class QWidget;

// The period an open amount belongs to, and the customer it is carried for.
// A period without a due date has year, month and day 0.
struct TaksitDonemi {
  QString ad, soyad, telefon;
  int yil = 0, ay = 0, gun = 0;
};

// Breaks the ledger rows of an account (GCari rows of kind "Cari", detail
// rows "M" left out) into one period per currency and due month; by due day
// when Sistem.Tks_Gun is "True", by due week when it is "Haft" (Gun then
// holds the ISO 8601 week number: weeks start on Monday, week 1 holds the
// year's first Thursday, so 30.12.2024 is in week 1). Rows without a due
// date are a period of their own that comes first. The periods are netted
// with Borc_Alacak_Mahsup in order: currency, then date (inside a month by
// day or week, a December week 1 after week 52).
//
// The work is done on this session's twin of Borc_Alacak on the report
// connection, so other workstations never see these rows; with clear
// "EVET" the twin is emptied first. Afterwards DataModule1->
// ADOQueryBorcAlacak is open on the rows (by account, currency and period)
// and the general report variables hold the paid instalment `odenen` and
// its date `odemeZamani` (today when invalid). With noPrint empty the card
// "Taksit_Kart" is previewed (the company's template, else the shipped one)
// and the datasets are closed; otherwise they stay open for the caller.
void Taksit_Karti_Hazirla(const QString& cariKod, const QString& noPrint, const QString& clear, double odenen,
                          const QDateTime& odemeZamani, QWidget* parent = nullptr);

// Nets an amount of one kind ("Borç" or "Alacak") against the oldest open
// rows (by Kayit_no) of the other kind of the same account and currency in
// Borc_Alacak: each row it covers is deleted, a row it does not cover is
// reduced; what is left, or the whole amount when no opposite row is open,
// becomes a new row carrying the period. An amount of 0 or less does
// nothing. Amounts are kept to six decimals, so sums of two-decimal
// amounts that balance leave no residue.
void Borc_Alacak_Mahsup(const QString& cariKod, const QString& doviz, const QString& tur, double miktar,
                        const TaksitDonemi& donem);
