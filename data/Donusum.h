// Small shared conversions that stand on their own.
#pragma once
#include <QString>

// The integer part of a value (truncated toward zero) with its digits grouped
// by "." in threes: 1234567 gives "1.234.567", -123456.7 gives "-123.456".
QString Binlik_Ayir(double value);

// "1" followed by filler (empty: "0") repeated width - length(text) - 1
// times, put before text, or after it when atEnd is "True". The pad always
// begins with "1": Kod_Doldur(12, "345", "0", "") gives "100000000345".
QString Kod_Doldur(int width, const QString& text, const QString& filler, const QString& atEnd);

// The name of the company database DataModule1->ADOZNT is pointed at: the
// PostgreSQL database, or the SQLite file's name without its extension.
QString Veritabani_Adi();

// 1 when the customer has a discount row for the stock group
// (Grup_Indirim), else 0.
int Grup_Indirim_Var(const QString& cariKod, const QString& grupKodu);
