// The bank's mail-order notice: a text the user pastes in which the card
// holder's first name, surname, date and card or mail-order number sit at
// places the company describes once in Mail_Order_Ayar, each by a start rule
// and an end rule over one line of the text.
//
// Start rule "<line>X<how><where>": the line (1-based) before the first "X";
// <how> "S": the value begins after the first occurrence of <where> in that
// line (blanks after it skipped), any other letter: <where> is the 1-based
// column the value begins at. "2XS:" starts after the first colon of line 2,
// "3XN12" at column 12 of line 3.
// End rule: "S<text>" ends the value before the first <text> (searched from
// the value's start), "XE" runs it to the line's end, "L<n>" takes n
// characters. "S " ends it at the next blank.
// A start delimiter missing from the line starts the value at the line's
// start, except that with an end delimiter the value is empty; a missing end
// delimiter, a line past the end of the text or an unreadable rule give an
// empty value. Values come back without surrounding blanks.
#pragma once
#include <QString>
#include <QStringList>

class Connection;

struct Mail_Order_Bilgisi {
  QString Numara, Adi, Soyadi, Tarihi;
};

// One value of a pasted notice (its lines) by a start and an end rule.
QString Bildirim_Degeri(const QStringList& satirlar, const QString& bas, const QString& bit);

// The four values of the notice by the first row of Mail_Order_Ayar; all
// empty when the company has described no layout.
Mail_Order_Bilgisi Bildirim_Ayristir(Connection& c, const QString& bildirim);
