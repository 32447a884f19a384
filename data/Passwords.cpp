#include "data/Passwords.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QSqlQuery>
#include <QUrl>
#include <memory>

#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Password.h"
#include "platform/Workstation.h"
#include "schema/PasswordColumns.h"

namespace passwords {
namespace {

// The columns of mail settings that hold a password to log in with.
constexpr schema::PasswordColumn kMailColumns[] = {{"Ana_Sistem2", "Mail_Sifre"}, {"MailOzellik", "Sifre"}};

const QString kKayitNo = QStringLiteral("Kayit_no");

// Runs `rule` after (or, with first, before) what the event already does.
void chain(Dataset::Event& event, Dataset::Event rule, bool first = false) {
  if (!event) {
    event = std::move(rule);
    return;
  }
  event = [before = std::move(event), rule = std::move(rule), first](Dataset& d) {
    if (first) rule(d);
    before(d);
    if (!first) rule(d);
  };
}

// A password typed into one of the columns (a value changed by this edit)
// is replaced by its hash; what was read from the row is left alone.
void hashTypedPasswords(Dataset& dataSet, const QStringList& columns) {
  for (const QString& column : columns) {
    Field* f = fieldIfAny(dataSet, column);
    if (!f || f->value() == f->oldValue()) continue;
    const QString typed = f->asString();
    if (typed.isEmpty() || password::isHash(typed)) continue;
    f->setValue(password::hash(typed));
  }
}

void wireMailPassword(Dataset& dataSet, const QString& table, const QString& column) {
  // What was typed, between the check before the save and the one after it,
  // which knows the row's Kayit_no (a new row gets it when written).
  auto typed = std::make_shared<QString>();
  chain(dataSet.beforePost, [typed, column](Dataset& d) {
    typed->clear();
    Field* f = fieldIfAny(d, column);
    if (!f || f->asString().isEmpty()) return;
    *typed = f->asString();
    f->clear();
  });
  // First, before a rule that reopens the dataset loses the row.
  chain(
      dataSet.afterPost,
      [typed, table](Dataset& d) {
        if (typed->isEmpty()) return;
        keepMailPassword(*d.connection(), table, valueOf(d, kKayitNo), *typed);
        typed->clear();
      },
      true);
}

// Where a mail password of a company's row is kept in the settings file:
// under a digest of the company's connection (without any password).
QString settingsKey(const Connection& company, const QString& table, const QVariant& kayitNo) {
  const QByteArray place = connectionTextWithoutPassword(company.connectionString()).toUtf8();
  const QString digest =
      QString::fromLatin1(QCryptographicHash::hash(place, QCryptographicHash::Sha256).toHex().left(24));
  return QStringLiteral("Mail_Sifreleri/%1/%2_%3").arg(digest, table, kayitNo.toString());
}

// The connection texts that may name another server with its password.
constexpr schema::PasswordColumn kServerColumns[] = {{"Sistem", "ANA_Makine_Remote"}};

void wireServerPassword(Dataset& dataSet, const QString& column) {
  auto typed = std::make_shared<QPair<QString, QString>>();  // address, password
  chain(dataSet.beforePost, [typed, column](Dataset& d) {
    *typed = {};
    Field* f = fieldIfAny(d, column);
    if (!f) return;
    const QString text = f->asString();
    const QString without = connectionTextWithoutPassword(text);
    if (without == text) return;
    const QString password = QUrl(text.trimmed()).password(QUrl::FullyDecoded);
    f->setValue(without);
    if (!password.isEmpty()) *typed = {without, password};
  });
  chain(
      dataSet.afterPost,
      [typed](Dataset&) {
        if (typed->second.isEmpty()) return;
        const auto [address, password] = *typed;
        *typed = {};
        keepServerPassword(address, password);
      },
      true);
}

QString serverSettingsKey(const QString& connectionText) {
  const QByteArray owner = serverPasswordOwner(connectionText).toUtf8();
  return QStringLiteral("Sunucu_Sifreleri/%1")
      .arg(QString::fromLatin1(QCryptographicHash::hash(owner, QCryptographicHash::Sha256).toHex().left(24)));
}

}  // namespace

QString serverPasswordOwner(const QString& connectionText) {
  try {
    const ConnectionString cs = ConnectionString::parse(connectionTextWithoutPassword(connectionText).trimmed());
    if (cs.engine != Engine::PostgreSQL) return QString();
    return QStringLiteral("%1:%2/%3@%4").arg(cs.host.toLower()).arg(cs.port).arg(cs.database, cs.user);
  } catch (const DatabaseError&) {
    return QString();
  }
}

QString serverPassword(const QString& connectionText) {
  if (serverPasswordOwner(connectionText).isEmpty()) return QString();
  return workstation::settings().value(serverSettingsKey(connectionText)).toString();
}

void keepServerPassword(const QString& connectionText, const QString& password) {
  if (serverPasswordOwner(connectionText).isEmpty()) return;
  QSettings& s = workstation::settings();
  if (password.isEmpty())
    s.remove(serverSettingsKey(connectionText));
  else
    s.setValue(serverSettingsKey(connectionText), password);
  s.sync();
  if (s.status() != QSettings::NoError)
    throw DatabaseError(
        QStringLiteral("Sunucu şifresi iş istasyonunun ayar dosyasına yazılamadı: %1").arg(s.fileName()));
}

void wirePasswordRules(const QVector<Dataset*>& datasets) {
  for (Dataset* ds : datasets) {
    const QString table = ds->updateTable();
    if (table.isEmpty()) continue;
    QStringList hashed;
    for (const schema::PasswordColumn& pc : schema::passwordColumns())
      if (table.compare(QLatin1String(pc.table), Qt::CaseInsensitive) == 0) hashed << QLatin1String(pc.column);
    if (!hashed.isEmpty()) chain(ds->beforePost, [hashed](Dataset& d) { hashTypedPasswords(d, hashed); });
    for (const schema::PasswordColumn& mc : kMailColumns)
      if (table.compare(QLatin1String(mc.table), Qt::CaseInsensitive) == 0)
        wireMailPassword(*ds, QLatin1String(mc.table), QLatin1String(mc.column));
    for (const schema::PasswordColumn& sc : kServerColumns)
      if (table.compare(QLatin1String(sc.table), Qt::CaseInsensitive) == 0)
        wireServerPassword(*ds, QLatin1String(sc.column));
  }
}

QString mailPassword(const Connection& company, const QString& table, const QVariant& kayitNo) {
  return workstation::settings().value(settingsKey(company, table, kayitNo)).toString();
}

void keepMailPassword(const Connection& company, const QString& table, const QVariant& kayitNo,
                      const QString& password) {
  QSettings& s = workstation::settings();
  s.setValue(settingsKey(company, table, kayitNo), password);
  s.sync();
  if (s.status() != QSettings::NoError)
    throw DatabaseError(QStringLiteral("Mail şifresi iş istasyonunun ayar dosyasına yazılamadı: %1").arg(s.fileName()));
}

int moveMailPasswordsToWorkstation(Connection& company) {
  int moved = 0;
  for (const schema::PasswordColumn& mc : kMailColumns) {
    const QString table = QLatin1String(mc.table), column = QLatin1String(mc.column);
    if (!company.column(table, column) || !company.column(table, kKayitNo)) continue;
    QVector<QPair<QVariant, QString>> found;
    QSqlQuery& q = company.run(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL AND %2 <> ''").arg(kKayitNo, column, table), {});
    while (q.next()) found.append({q.value(0), q.value(1).toString()});
    company.release(q);
    if (found.isEmpty()) continue;
    // Kept on the workstation (and written to disk) before the company
    // database lets go of them.
    for (const auto& [kayitNo, password] : found) keepMailPassword(company, table, kayitNo, password);
    Transaction t(company);
    for (const auto& [kayitNo, password] : found)
      company.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = :k").arg(table, column, kKayitNo),
                   {{QStringLiteral("k"), kayitNo}});
    t.commit();
    moved += found.size();
  }
  return moved;
}

}  // namespace passwords
