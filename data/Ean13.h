// EAN-13 barcodes: twelve digits followed by a check digit (the GS1 rule:
// the digits weighted 1, 3, 1, 3 ... from the left, and the digit that
// brings their sum to a multiple of ten).
#pragma once
#include <QString>

class Connection;

// The check digit of twelve digits ('0'..'9'); a null QChar when the text
// is not exactly twelve ASCII digits.
QChar Ean13_Kontrol_Hanesi(const QString& oniki);
// The twelve digits followed by their check digit; empty when the text is
// not exactly twelve ASCII digits.
QString ean13Barcode(const QString& oniki);
// Whether a text is thirteen digits whose last one is their check digit.
bool isValidEan13(const QString& barkod);
// Whether a stock card carries the barcode, as its twelve digits or whole
// with its check digit: on the card itself or among its extra barcodes.
bool barcodeInUse(Connection& c, const QString& twelve, const QString& full);
