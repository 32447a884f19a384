// Renaming a code (an account, customer, stock, staff or cash-desk code) in
// every column that holds it. The code-relation catalogue Relation_Yapisi
// lists those columns per kind of code (Relation_Tip); the bulk code change
// window and the cash desk's save both rename through renameCode.
#pragma once
#include <QPair>
#include <QString>
#include <QVector>

class Connection;

// Table and column names, as the catalogue gives them.
using CodeColumns = QVector<QPair<QString, QString>>;

// The catalogue rows (Tablo_Adi, Alan_Adi) of one kind, in catalogue order.
CodeColumns codeColumnsOf(Connection& connection, const QString& relationTip);

// Which rows of a column hold codes of the kind. A column that holds the
// codes of more than one kind tells them apart by a column of its own row:
// the register's Personel_Kod holds a customer's number on a customer's row
// (Cins "Müşteri") and a staff member's code on a staff row (Cins
// "Personel"), so a change of one kind never reaches the other's rows there.
// An empty column: every row of the column holds the kind.
struct RowKind {
  QString column;
  QString value;
};
RowKind rowKindOf(const QString& relationTip, const QString& table, const QString& column);

// Changes oldCode to newCode in every listed column of the kind: one bound
// "UPDATE <table> SET <column> = :Yeni WHERE <column> = :Eski" per row (and
// "AND <kind column> = :Tur" where the column holds more than one kind), all
// in one transaction (the caller's, when one is open on the connection). A
// row naming a table or column the database does not have is skipped; the
// others' names are quoted as the database spells them. Any statement
// refused throws (DatabaseError, or UserError for a code too long for a
// column) and the transaction is rolled back whole, the caller's with it.
// An empty old code renames nothing: it would stand for every empty column.
// Returns the rows changed.
//
// The system began such a change with a transaction on its local
// workstation database as well (Transaction_Baslat); the workstation's
// tables hold no code that the catalogue lists, so the company database's
// transaction is the only one.
int renameCode(Connection& connection, const QString& relationTip, const CodeColumns& columns, const QString& oldCode,
               const QString& newCode);

// renameCode over the catalogue rows of a kind.
int renameCode(Connection& connection, const QString& relationTip, const QString& oldCode, const QString& newCode);
