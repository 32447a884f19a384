// The mail-order numbers customers pay under (Mail_Order_Num). A number is
// kept once in the whole company, for one customer, and never empty; every
// window that registers or changes a number goes by these two routines.
#pragma once
#include <QString>

// Whether `numara` is kept for a customer already. `haric` is the number the
// row being changed held before the change: keeping it is no repeat.
bool Mail_Order_Tutuluyor(const QString& numara, const QString& haric = QString());

// Registers `numara` (without surrounding blanks) for the customer
// `musteriNo`, last use empty. False, with nothing written, when the number is
// empty or already kept for any customer (also when another workstation
// registers it at the same moment).
bool Mail_Order_Kaydet(const QString& musteriNo, const QString& numara);
