// The fee import works in two passes. The first reads every receipt and
// builds every line, so that a file the import cannot take whole (a receipt
// without a date or a usable amount, a text longer than the line keeps, no
// "BILINMEZ" account for the unregistered firms) is refused before anything
// is written; the second writes the vouchers, one transaction each.
//
// Where this differs from the older import it replaces:
// - the firm numbers are looked up in the account register itself, by a
//   bound query on Cari_Kod, not among the rows a customer list happened
//   to hold;
// - no empty voucher is written first: each voucher gets its lines;
// - a voucher is written whole or not at all (Cari_Fisi::Toplu_Yaz), and
//   kinds whose lines would have no amount are refused before reading;
// - the file is chosen by the user instead of a fixed "C:\vt1.mdb", and the
//   import can be stopped between vouchers, saying what stayed written.
#include "payments/Ucret_Aktar.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QProgressDialog>
#include <cmath>

#include "payments/Cari_Fisi.h"
#include "platform/AccessFile.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/TurkishText.h"

namespace {

const QString kAlacak = QStringLiteral("Cari Alacaklandır");
const QString kBorc = QStringLiteral("Cari Borçlandır");
const QString kTablo = QStringLiteral("SMMUcret");
const QString kBilinmez = QStringLiteral("BILINMEZ");
// The column names as the outside program spells them, with a dotless ı.
const QString kFirma = QStringLiteral("FıRMANO");
const QString kTarih = QStringLiteral("TARIH");
const QString kAciklama = QStringLiteral("ACıKLAMA");
const QString kMakbuz = QStringLiteral("MAKBUZNO");
// The width of a line's Aciklama (Taksilat_Alt).
constexpr int kAciklamaGenisligi = 100;
// Bad receipts named in one message at most.
constexpr int kEnCokSayilan = 10;

// The amount column of the kind; refuses the kinds without one.
QString tutarSutunu(const QString& kind) {
  if (kind == kAlacak) return QStringLiteral("ODENEN");
  if (kind == kBorc) return QStringLiteral("NETODE");
  throw UserError(QStringLiteral("Veri Al yalnız \"%1\" ve \"%2\" fişlerine makbuz aktarır; \"%3\" fişlerinin "
                                 "satırlarına tutar verilemez.")
                      .arg(kBorc, kAlacak, kind));
}

// The receipt number as the line text begins with it: a whole number
// without decimals, others as they are.
QString makbuzMetni(const QVariant& v) {
  if (v.isNull()) return QString();
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return v.toString().trimmed();
  return QString::number(d, 'g', 15);
}

// How a receipt is named in a message: its place in the file and number.
QString kayitAdi(int sira, const QString& makbuz) {
  return makbuz.isEmpty() ? QStringLiteral("%1. kayıt").arg(sira)
                          : QStringLiteral("%1. kayıt (makbuz %2)").arg(sira).arg(makbuz);
}

}  // namespace

Ucret_Aktarim Ucret_Aktar(Cari_Fisi& fis, const QList<QVariantMap>& kayitlar, const Ucret_Ilerleme& ilerleme) {
  const QString tutar = tutarSutunu(fis.kind());
  Ucret_Aktarim sonuc;

  // The columns the import reads must all be there.
  if (!kayitlar.isEmpty())
    for (const QString& sutun : {kFirma, kTarih, kAciklama, kMakbuz, tutar})
      if (!kayitlar.first().contains(sutun))
        throw UserError(QStringLiteral("%1 tablosunda %2 sütunu yok; hiçbir fiş yazılmadı.").arg(kTablo, sutun));

  // First pass: every line built, the bad receipts collected.
  Connection& c = *fis.TableTahsilatMak.connection();
  QHash<QString, bool> kayitli;  // firm code → held by the register
  auto hesapVar = [&](const QString& kod) {
    auto it = kayitli.find(kod);
    if (it == kayitli.end())
      it = kayitli.insert(kod, !kod.isEmpty() &&
                                   c.scalar(QStringLiteral("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod = :k"),
                                            {{QStringLiteral("k"), kod}})
                                           .toLongLong() > 0);
    return *it;
  };
  QVariantList satirlar;
  QStringList hatalar;
  QStringList bilinmeyenler;
  int sira = 0;
  for (const QVariantMap& k : kayitlar) {
    ++sira;
    const QVariant m = k.value(tutar);
    const QString makbuz = makbuzMetni(k.value(kMakbuz));
    if (m.isNull()) {
      ++sonuc.atlanan;
      continue;
    }
    bool sayi = false;
    const double miktar = m.toDouble(&sayi);
    if (!sayi || !std::isfinite(miktar)) {
      hatalar << QStringLiteral("%1: %2 bir sayı değil").arg(kayitAdi(sira, makbuz), tutar);
      continue;
    }
    if (miktar <= 0) {
      ++sonuc.atlanan;
      continue;
    }
    const QDateTime tarih = k.value(kTarih).toDateTime();
    const QString aciklama =
        makbuz.isEmpty() ? k.value(kAciklama).toString() : makbuz + QLatin1Char(' ') + k.value(kAciklama).toString();
    if (!tarih.isValid()) {
      hatalar << QStringLiteral("%1: tarih yok").arg(kayitAdi(sira, makbuz));
      continue;
    }
    if (textLength(aciklama) > kAciklamaGenisligi) {
      hatalar << QStringLiteral("%1: açıklama %2 karakterden uzun").arg(kayitAdi(sira, makbuz)).arg(kAciklamaGenisligi);
      continue;
    }
    const QString firma = k.value(kFirma).toString();
    QString kod = turkish::toUpper(firma);
    if (!hesapVar(kod)) {
      if (!bilinmeyenler.contains(firma)) bilinmeyenler << firma;
      kod = kBilinmez;
      ++sonuc.bilinmeyen;
    }
    satirlar.append(QVariantMap{{QStringLiteral("Tarih"), tarih},
                                {QStringLiteral("Vade_Tarihi"), tarih},
                                {QStringLiteral("Car_Kod"), kod},
                                {QStringLiteral("Aciklama"), aciklama},
                                {QStringLiteral("Miktar"), miktar},
                                {QStringLiteral("Doviz"), QStringLiteral("TL")}});
  }
  if (!hatalar.isEmpty()) {
    QString metin = QStringLiteral("%1 tablosunda aktarılamayan %2 kayıt var; hiçbir fiş yazılmadı:\n")
                        .arg(kTablo)
                        .arg(hatalar.size());
    metin += hatalar.mid(0, kEnCokSayilan).join(QLatin1Char('\n'));
    if (hatalar.size() > kEnCokSayilan) metin += QStringLiteral("\n... ve %1 kayıt daha").arg(hatalar.size() - kEnCokSayilan);
    throw UserError(metin);
  }
  if (!bilinmeyenler.isEmpty() && !hesapVar(kBilinmez)) {
    QStringList ornek = bilinmeyenler.mid(0, kEnCokSayilan);
    for (QString& f : ornek)
      if (f.isEmpty()) f = QStringLiteral("(boş)");
    throw UserError(QStringLiteral("Cari kartlarda kayıtlı olmayan firma numaraları var (%1) ve bunların aktarılacağı "
                                   "\"%2\" kodlu cari kart yok. Önce \"%2\" kodlu bir cari kart açın; hiçbir fiş "
                                   "yazılmadı.")
                        .arg(ornek.join(QStringLiteral(", ")), kBilinmez));
  }

  sonuc.toplam = int(satirlar.size());
  if (satirlar.isEmpty()) {
    sonuc.bilinmeyen = 0;
    sonuc.mesaj = QStringLiteral("Dosyada aktarılacak makbuz yok: %1 tutarı 0'dan büyük kayıt bulunamadı. Hiçbir fiş "
                                 "yazılmadı.")
                      .arg(tutar);
    return sonuc;
  }

  // Second pass: one voucher per 50 lines, each in its own transaction.
  for (int bas = 0; bas < satirlar.size(); bas += kUcretFisSatiri) {
    if (ilerleme && !ilerleme(sonuc.satirlar, sonuc.toplam)) {
      sonuc.durduruldu = true;
      break;
    }
    const QVariantList parca = satirlar.mid(bas, kUcretFisSatiri);
    try {
      sonuc.sonFis = fis.Toplu_Yaz(parca);
    } catch (const UserError& e) {
      throw UserError(QStringLiteral("%1. fiş yazılamadı: %2\nAktarım durdu; önceki %3 fiş (%4 satır) yazıldı ve kaldı.")
                          .arg(sonuc.fisler + 1)
                          .arg(e.message())
                          .arg(sonuc.fisler)
                          .arg(sonuc.satirlar),
                      e.caption());
    }
    ++sonuc.fisler;
    sonuc.satirlar += int(parca.size());
  }
  if (ilerleme && !sonuc.durduruldu) ilerleme(sonuc.satirlar, sonuc.toplam);
  if (sonuc.sonFis) fis.Fis_Ac(sonuc.sonFis);

  if (sonuc.durduruldu)
    sonuc.mesaj = QStringLiteral("Aktarım durduruldu.\n%1 fiş, %2 satır yazıldı ve kaldı; %3 makbuz aktarılmadı.")
                      .arg(sonuc.fisler)
                      .arg(sonuc.satirlar)
                      .arg(sonuc.toplam - sonuc.satirlar);
  else
    sonuc.mesaj = QStringLiteral("Aktarım tamamlandı.\n%1 fiş, %2 satır yazıldı.").arg(sonuc.fisler).arg(sonuc.satirlar);
  if (sonuc.bilinmeyen)
    sonuc.mesaj += QStringLiteral("\n%1 satır, firma numarası cari kartlarda olmadığı için \"%2\" hesabına yazıldı.")
                       .arg(sonuc.bilinmeyen)
                       .arg(kBilinmez);
  if (sonuc.atlanan)
    sonuc.mesaj += QStringLiteral("\n%1 makbuzun %2 tutarı olmadığı için aktarılmadı.").arg(sonuc.atlanan).arg(tutar);
  return sonuc;
}

Ucret_Aktarim Ucret_Aktar(Cari_Fisi& fis, const QString& dosya, const Ucret_Ilerleme& ilerleme) {
  tutarSutunu(fis.kind());  // a kind without amounts is refused before the file is read
  const AccessFile file(dosya);
  return Ucret_Aktar(fis, file.rows(kTablo), ilerleme);
}

void Ucret_Veri_Al(Cari_Fisi& fis, QWidget* parent) {
  tutarSutunu(fis.kind());
  const std::optional<QString> dosya =
      dialogs::openFileName(QStringLiteral("Veri Al"), QDir::home().filePath(QStringLiteral("vt1.mdb")),
                            QStringLiteral("Access Veritabanları (*.mdb *.accdb)|*.mdb;*.accdb"));
  if (!dosya) return;

  QList<QVariantMap> kayitlar;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      kayitlar = AccessFile(*dosya).rows(kTablo);
    } catch (...) {
      QApplication::restoreOverrideCursor();
      throw;
    }
    QApplication::restoreOverrideCursor();
  }

  QProgressDialog ilerleme(QStringLiteral("Makbuzlar aktarılıyor..."), QStringLiteral("İptal"), 0, 1, parent);
  ilerleme.setWindowTitle(QStringLiteral("Veri Al"));
  ilerleme.setWindowModality(Qt::ApplicationModal);
  ilerleme.setMinimumDuration(0);
  ilerleme.setAutoClose(false);
  ilerleme.setAutoReset(false);
  const Ucret_Aktarim sonuc = Ucret_Aktar(fis, kayitlar, [&ilerleme](int yazilan, int toplam) {
    ilerleme.setMaximum(toplam);
    ilerleme.setValue(yazilan);
    ilerleme.setLabelText(QStringLiteral("Makbuzlar aktarılıyor: %1 / %2").arg(yazilan).arg(toplam));
    QApplication::processEvents();
    return !ilerleme.wasCanceled();
  });
  ilerleme.close();
  dialogs::information(sonuc.mesaj, QStringLiteral("Veri Al"));
}
