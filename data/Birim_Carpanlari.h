// The unit factors of many stock cards read at once, for the reports that
// convert every line to its card's base unit: a unit matches as
// TDataModule1::Birim_Cevir matches it (the unit as the card spells it in
// any letter case, else the one unit whose Turkish upper case agrees with
// the dotted and the dotless capital I taken alike), without a lookup or a
// message per line.
#pragma once
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>

class Connection;

class BirimCarpanlari {
 public:
  // Reads the Birim rows of the cards numbered in kartNo (by their code in
  // Turkish upper case) whose code lies in the range (empty bounds are open).
  void oku(Connection& company, const QHash<QString, int>& kartNo, const QString& kod1, const QString& kod2);

  // The number of base units in one `birim` of card `kart` whose base unit
  // is anaBirim; 0 when the unit cannot be converted. The base unit
  // without a row of its own holds one.
  double carpan(int kart, const QString& birim, const QString& anaBirim) const;

 private:
  QHash<QPair<int, QString>, double> tam_;        // by the unit in Turkish upper case
  QHash<QPair<int, QString>, double> carpanlar_;  // by the unit's key (I and İ alike)
  QSet<QPair<int, QString>> ikiKez_;              // a key two of the card's units answer to
};
