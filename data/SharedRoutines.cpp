#include "data/SharedRoutines.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSaveFile>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/QueryLists.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/TurkishText.h"
#include "platform/Workstation.h"

namespace {

// A bitmap file of 32 bits per pixel (BI_RGB, rows bottom-up), which Qt's
// own writer does not make: it writes 24.
QByteArray bitmap32(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const quint32 w = quint32(image.width()), h = quint32(image.height());
  const quint32 headers = 14 + 40, pixels = w * h * 4;
  QByteArray out;
  out.reserve(int(headers + pixels));
  QDataStream s(&out, QIODevice::WriteOnly);
  s.setByteOrder(QDataStream::LittleEndian);
  s.writeRawData("BM", 2);
  s << quint32(headers + pixels) << quint32(0) << quint32(headers);
  s << quint32(40) << w << h << quint16(1) << quint16(32) << quint32(0) << pixels;
  s << quint32(2835) << quint32(2835) << quint32(0) << quint32(0);  // 72 dots per inch, no palette
  for (int y = int(h) - 1; y >= 0; --y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
      s.writeRawData(reinterpret_cast<const char*>(line), int(w * 4));  // B, G, R, A already
    } else {
      for (quint32 x = 0; x < w; ++x) s << quint32(line[x]);
    }
  }
  return out;
}

// The busy cursor for a scope, where there is a screen to show it on.
class BusyCursor {
 public:
  BusyCursor() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (on_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BusyCursor() {
    if (on_) QGuiApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool on_;
};

}  // namespace

std::optional<QByteArray> jpegAsBitmap(const QString& fileName) {
  const QString uzanti = QFileInfo(fileName).suffix().toUpper();
  if (uzanti != QLatin1String("JPG") && uzanti != QLatin1String("JPEG")) return std::nullopt;
  if (!QFileInfo::exists(fileName))
    throw UserError(QStringLiteral("%1 Dosyası Bulunamadı...!").arg(QDir::toNativeSeparators(fileName)),
                    QStringLiteral("Resim"));
  // Read as a JPEG whatever the file holds, as its name says it is one.
  QImageReader reader(fileName, "jpeg");
  const QImage image = reader.read();
  if (image.isNull())
    throw UserError(
        QStringLiteral("%1 Dosyası JPEG Resmi Olarak Okunamadı...!").arg(QDir::toNativeSeparators(fileName)),
        QStringLiteral("Resim"));
  return bitmap32(image);
}

QByteArray storedPicture(const QString& fileName) {
  if (std::optional<QByteArray> bitmap = jpegAsBitmap(fileName)) return *std::move(bitmap);
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw UserError(QStringLiteral("%1 Dosyası Okunamadı...!").arg(QDir::toNativeSeparators(fileName)),
                    QStringLiteral("Resim"));
  return file.readAll();
}

bool Jpg_Bmp_Cevir(const QString& fileName) {
  const std::optional<QByteArray> bitmap = jpegAsBitmap(fileName);
  if (!bitmap) return false;
  const QString hedef = workstation::path(QStringLiteral("BALMOJPGTOBMP.BMP"));
  QDir().mkpath(QFileInfo(hedef).absolutePath());
  QSaveFile file(hedef);
  if (!file.open(QIODevice::WriteOnly) || file.write(*bitmap) < 0 || !file.commit())
    throw UserError(
        QStringLiteral("%1 Dosyası Yazılamadı...!\n%2").arg(QDir::toNativeSeparators(hedef), file.errorString()),
        QStringLiteral("Resim"));
  return true;
}

bool Barkod_Ekle(const QString& barkod, const QString& stokKodu) {
  if (barkod.isEmpty() || stokKodu.isEmpty()) return false;
  Connection& c = DataModule1->ADOZNT;
  Dataset& b = DataModule1->TableStokBarkod;
  // The look-up and the new row are one operation (inside a save, that
  // save's).
  Transaction t(c);
  // A barcode the item has already is not written again, whatever the
  // settings: every save of a colour and size row registers its barcode.
  if (querylists::open(c, QStringLiteral("Barkod_Stok"), b,
                       {{QStringLiteral("Barkod"), barkod}, {QStringLiteral("Stok_Kodu"), stokKodu}}, true,
                       QStringLiteral("Top 1 *"))) {
    t.commit();
    return true;
  }
  if (setting(QStringLiteral("Barkod_Tek")) == QLatin1String("True")) {
    if (querylists::open(c, QStringLiteral("Barkod_Stok"), b, {{QStringLiteral("Barkod"), barkod}}, true)) {
      const QString sahibi = textOf(b, QStringLiteral("Stok_Kodu"));
      // Only read: committed, so a save this runs in goes on.
      t.commit();
      if (turkish::equalsIgnoreCase(sahibi, stokKodu)) return true;
      afterSave([sahibi] {
        dialogs::error(QStringLiteral("Belirtilen Barkod ") + sahibi + QStringLiteral(" Ürünü İçin Kullanılmıştır...!"),
                       QStringLiteral("Barkod Bilgisi"));
      });
      return false;
    }
  } else {
    querylists::findAll(c, b, QStringLiteral("Barkod_Stok"), false, QStringLiteral("Top 1 *"));
  }
  EditScope row(b, EditScope::Append);
  b.field(QStringLiteral("Stok_Kodu")).setValue(stokKodu);
  b.field(QStringLiteral("Barkod")).setValue(barkod);
  b.field(QStringLiteral("Durum")).setValue(QStringLiteral("RB"));
  row.post();
  t.commit();
  return true;
}

ProgramRun Program_Calistir(const QString& program, const QStringList& arguments, int milliseconds) {
  ProgramRun run;
  BusyCursor busy;
  // Made on the heap: a QProcess that is destroyed kills its program, and a
  // program still running after the wait must go on.
  auto* process = new QProcess;
  process->setProgram(program);
  process->setArguments(arguments);
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->start();
  if (!process->waitForStarted()) {
    run.errorText = process->errorString();
    delete process;
    return run;
  }
  run.started = true;
  run.processId = process->processId();
  if (process->waitForFinished(qMax(0, milliseconds))) {
    run.finished = true;
    run.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    delete process;
    return run;
  }
  QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process, &QObject::deleteLater);
  return run;
}
