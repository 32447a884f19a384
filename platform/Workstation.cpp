#include "platform/Workstation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSysInfo>
#include <QUuid>
#include <memory>

#include "platform/Database.h"

namespace workstation {
namespace {

// The open store and settings. reset() closes them; an application
// destroyed without it closes them as it goes (a post routine of the
// application). A store still open at static destruction is left to the
// operating system: by then Qt's database layer may be gone, and closing
// the connection through it would crash the process on its way out.
struct Held {
  std::unique_ptr<Connection> store;
  std::unique_ptr<QSettings> settings;
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() { (void)store.release(); }
};

Held& held() {
  static Held h;
  return h;
}

bool closesWithApplication = false;

void closeWithApplication() {
  if (closesWithApplication || !QCoreApplication::instance()) return;
  closesWithApplication = true;
  qAddPostRoutine([] {
    closesWithApplication = false;
    reset();
  });
}

constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;

bool openToOthers(const QString& path) {
  constexpr QFile::Permissions others =
      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  return (QFile::permissions(path) & others) != 0;
}

// The workstation's files hold its companies, settings and mail passwords:
// no one but the owner reads them.
void ownerOnly(const QString& file) {
  if (QFile::exists(file) && openToOthers(file)) QFile::setPermissions(file, kOwnerFile);
}

}  // namespace

QString home() {
  const QString env = qEnvironmentVariable("BALMO_HOME");
  return QDir::cleanPath(env.isEmpty() ? QDir::homePath() + QStringLiteral("/Balmo") : env);
}

QString path(const QString& relative) { return QDir::cleanPath(home() + QLatin1Char('/') + relative); }

QString aliasFolder(const QString& alias) {
  static const QStringList demo = {QStringLiteral("Satis"), QStringLiteral("Pazarlama"), QStringLiteral("Firma"),
                                   QStringLiteral("BosData")};
  if (demo.contains(alias, Qt::CaseInsensitive)) return path(QStringLiteral("DemoData"));
  if (alias.compare(QLatin1String("RaporData"), Qt::CaseInsensitive) == 0) return path(QStringLiteral("RaporData"));
  return {};
}

void ensureFolders() {
  for (const char* sub : {"", "DemoData", "RaporData", "Mail_G"}) {
    const QString p = sub[0] ? path(QString::fromLatin1(sub)) : home();
    if (!QDir().mkpath(p)) throw DatabaseError(QStringLiteral("İş istasyonu klasörü oluşturulamadı: %1").arg(p));
    // Only the owner goes in (a file system without permissions keeps its own).
    if (openToOthers(p)) QFile::setPermissions(p, kOwnerFolder);
  }
}

QString localStorePath() { return path(QStringLiteral("DemoData/Yerel.db")); }

Connection& localStore() {
  auto& s = held().store;
  if (!s) {
    ensureFolders();
    auto c = std::make_unique<Connection>(QStringLiteral("sqlite:") + localStorePath());
    c->open(Connection::OpenMode::Create);
    // A store an earlier version made readable by others is closed to them.
    for (const char* suffix : {"", "-wal", "-shm"}) ownerOnly(localStorePath() + QLatin1String(suffix));
    s = std::move(c);
    closeWithApplication();
  }
  return *s;
}

QSettings& settings() {
  auto& s = held().settings;
  if (!s) {
    ensureFolders();
    const QString file = path(QStringLiteral("Ayarlar.ini"));
    // Made empty and owner-only before QSettings first writes it; QSettings
    // keeps the permissions of the file it replaces.
    if (!QFile::exists(file)) QFile(file).open(QIODevice::WriteOnly);
    ownerOnly(file);
    s = std::make_unique<QSettings>(file, QSettings::IniFormat);
    closeWithApplication();
  }
  return *s;
}

void reset() {
  held().store.reset();
  held().settings.reset();
}

namespace {

// Under a digest of the company's connection string, as the settings file
// keeps everything of one company.
QString reportFolderKey(const QString& company) {
  const QByteArray place = company.trimmed().toUtf8();
  return QStringLiteral("Rapor_Yollari/%1")
      .arg(QString::fromLatin1(QCryptographicHash::hash(place, QCryptographicHash::Sha256).toHex().left(24)));
}

}  // namespace

QString reportFolder(const QString& company) {
  if (company.trimmed().isEmpty()) return {};
  return settings().value(reportFolderKey(company)).toString().trimmed();
}

void keepReportFolder(const QString& company, const QString& folder) {
  QSettings& s = settings();
  if (folder.trimmed().isEmpty())
    s.remove(reportFolderKey(company));
  else
    s.setValue(reportFolderKey(company), folder.trimmed());
  s.sync();
}

QString name() {
  QSettings& s = settings();
  const QString key = QStringLiteral("Istasyon/Bilgisayar_Adi");
  QString name = s.value(key).toString().trimmed();
  if (name.isEmpty()) {
    QString host = QSysInfo::machineHostName().trimmed();
    if (host.isEmpty()) host = QStringLiteral("ISTASYON");
    name = host.left(80) + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
    s.setValue(key, name);
    s.sync();
  }
  return name;
}

}  // namespace workstation
