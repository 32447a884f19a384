#include "platform/Workstation.h"

#include <QDir>
#include <QSettings>
#include <memory>

#include "platform/Database.h"

namespace workstation {
namespace {

std::unique_ptr<Connection>& store() {
  static std::unique_ptr<Connection> s;
  return s;
}

std::unique_ptr<QSettings>& settingsFile() {
  static std::unique_ptr<QSettings> s;
  return s;
}

}  // namespace

QString home() {
  const QString env = qEnvironmentVariable("BALMO_HOME");
  return QDir::cleanPath(env.isEmpty() ? QDir::homePath() + QStringLiteral("/Balmo") : env);
}

QString path(const QString& relative) { return QDir::cleanPath(home() + QLatin1Char('/') + relative); }

QString aliasFolder(const QString& alias) {
  static const QStringList demo = {QStringLiteral("Satis"), QStringLiteral("Pazarlama"),
                                   QStringLiteral("Firma"), QStringLiteral("BosData")};
  if (demo.contains(alias, Qt::CaseInsensitive)) return path(QStringLiteral("DemoData"));
  if (alias.compare(QLatin1String("RaporData"), Qt::CaseInsensitive) == 0) return path(QStringLiteral("RaporData"));
  return {};
}

void ensureFolders() {
  for (const char* sub : {"DemoData", "RaporData", "Mail_G"}) {
    const QString p = path(QString::fromLatin1(sub));
    if (!QDir().mkpath(p))
      throw DatabaseError(QStringLiteral("İş istasyonu klasörü oluşturulamadı: %1").arg(p));
  }
}

QString localStorePath() { return path(QStringLiteral("DemoData/Yerel.db")); }

Connection& localStore() {
  auto& s = store();
  if (!s) {
    ensureFolders();
    auto c = std::make_unique<Connection>(QStringLiteral("sqlite:") + localStorePath());
    c->open(Connection::OpenMode::Create);
    s = std::move(c);
  }
  return *s;
}

QSettings& settings() {
  auto& s = settingsFile();
  if (!s) s = std::make_unique<QSettings>(path(QStringLiteral("Ayarlar.ini")), QSettings::IniFormat);
  return *s;
}

void reset() {
  store().reset();
  settingsFile().reset();
}

}  // namespace workstation
