// Passwords in the rows of a company database.
//
// - The passwords the program checks (users, approvers, the settings; the
//   columns of schema/PasswordColumns.h) are saved as salted hashes: a
//   password typed into such a column is replaced by its hash before the row
//   is written. An empty text (no password) and a hash stay as they are.
// - Mail passwords must be read back to log in to a mail server, so they
//   cannot be hashed; a company database is shared by every workstation, so
//   they are not kept there either. A mail password typed into a mail
//   setting (Ana_Sistem2.Mail_Sifre, MailOzellik.Sifre) is taken out of the
//   row before it is written and kept in this workstation's settings file
//   (owner-readable only, platform/Workstation.h), under the company's
//   connection and the row's Kayit_no. An empty column leaves the kept
//   password as it is. Another workstation asks for the password once.
#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

class Connection;
class Dataset;

namespace passwords {

// Puts the rules above on every dataset of the list whose table has a
// password or mail password column, after the rules it already has. The
// data modules call it last in their constructors; a window with a dataset
// of its own on such a table calls it for that dataset.
void wirePasswordRules(const QVector<Dataset*>& datasets);

// The mail password kept for a row of Ana_Sistem2 or MailOzellik of the
// company database on `company`; empty when none is kept.
QString mailPassword(const Connection& company, const QString& table, const QVariant& kayitNo);
void keepMailPassword(const Connection& company, const QString& table, const QVariant& kayitNo,
                      const QString& password);

// Passwords of other PostgreSQL servers the program logs in to (the stock
// pull's main server, Sistem.ANA_Makine_Remote): kept in this workstation's
// settings file under the server's address, database and user
// (`serverPasswordOwner`), never in a company database. A password typed
// into Sistem.ANA_Makine_Remote is taken out of the text before the row is
// written and kept here.
QString serverPasswordOwner(const QString& connectionText);
QString serverPassword(const QString& connectionText);
// An empty password forgets the kept one.
void keepServerPassword(const QString& connectionText, const QString& password);

// Moves mail passwords an older version left in the company database to
// this workstation, emptying their columns. Returns how many were moved.
int moveMailPasswordsToWorkstation(Connection& company);

}  // namespace passwords
