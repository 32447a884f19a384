// The small shared routines: a JPEG picture to the bitmap work file, a colour
// and size barcode under the one-item rule, and an outside program waited for
// a bounded time.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include "data/Fields.h"
#include "data/SharedRoutines.h"
#include "fixtures/StokFixture.h"

namespace {


// ---------------------------------------------------------------------------
// Barcodes

class BarkodEkle : public StockTest {
 protected:
  int rows(const QString& barkod) {
    return db->scalar(L("SELECT COUNT(*) FROM Barkod_Stok WHERE Barkod=:b"), {{L("b"), barkod}}).toInt();
  }
};

TEST_P(BarkodEkle, ABarcodeBelongsToOneItemWhenTheSettingsSaySo) {
  card(L("K1"));
  card(L("K2"));
  dialogs::Script script;
  EXPECT_FALSE(Barkod_Ekle({}, L("K1")));
  EXPECT_FALSE(Barkod_Ekle(L("8690001"), {}));
  EXPECT_TRUE(Barkod_Ekle(L("8690001"), L("K1")));
  EXPECT_EQ(db->scalar(L("SELECT Stok_Kodu || '/' || Durum FROM Barkod_Stok WHERE Barkod='8690001'")).toString(),
            L("K1/RB"));
  {
    // Called from a row's save: the save goes on after both answers, and
    // the box waits until it has ended.
    Transaction save(DataModule1->ADOZNT);
    EXPECT_TRUE(Barkod_Ekle(L("8690001"), L("k1")));
    EXPECT_FALSE(Barkod_Ekle(L("8690001"), L("K2")));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_NO_THROW(save.commit());
  }
  EXPECT_EQ(rows(L("8690001")), 1);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Error);
  EXPECT_EQ(script.shown().at(0).text, L("Belirtilen Barkod K1 Ürünü İçin Kullanılmıştır...!"));
  EXPECT_EQ(script.shown().at(0).caption, L("Barkod Bilgisi"));

  // Without the rule a barcode may belong to another item as well; the
  // item that has it already gets no second row.
  db->exec(L("UPDATE Sistem SET Barkod_Tek='False'"));
  DataModule2->TableSistem.requery();
  EXPECT_TRUE(Barkod_Ekle(L("8690001"), L("K2")));
  EXPECT_TRUE(Barkod_Ekle(L("8690001"), L("K1")));
  EXPECT_TRUE(Barkod_Ekle(L("8690001"), L("k2")));
  EXPECT_EQ(rows(L("8690001")), 2);
  EXPECT_EQ(script.shown().size(), 1);
}

// A barcode the item has already, under either setting and whatever its
// Durum (a card barcode, a colour and size one), writes nothing.
TEST_P(BarkodEkle, ABarcodeTheItemHasIsNotWrittenAgain) {
  card(L("K1"));
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES ('8690009', 'K1', 'True')"));
  for (const char* tek : {"True", "False"}) {
    SCOPED_TRACE(tek);
    db->exec(L("UPDATE Sistem SET Barkod_Tek=:t"), {{L("t"), L(tek)}});
    DataModule2->TableSistem.requery();
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(Barkod_Ekle(L("8690002"), L("K1")));
      EXPECT_TRUE(Barkod_Ekle(L("8690009"), L("K1")));
    }
    EXPECT_EQ(rows(L("8690002")), 1);
    EXPECT_EQ(rows(L("8690009")), 1);
  }
}

BALMO_ON_BOTH_ENGINES(BarkodEkle);

// ---------------------------------------------------------------------------
// Pictures

class JpgBmpCevir : public ::testing::Test {
 protected:
  QString workFile() const { return workstation::path(L("BALMOJPGTOBMP.BMP")); }
  QString file(const char* name) const { return home.path() + QLatin1Char('/') + L(name); }
  static QImage picture() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    return image;
  }
  static QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  HomeFolder home;
};

TEST_F(JpgBmpCevir, OnlyAJpegBecomesTheBitmapWorkFile) {
  QFile old(workFile());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("eski");
  old.close();
  ASSERT_TRUE(picture().save(file("resim.png"), "PNG"));
  EXPECT_FALSE(Jpg_Bmp_Cevir(file("resim.png")));
  EXPECT_EQ(contents(workFile()), QByteArray("eski"));

  for (const char* name : {"Foto.Jpg", "FOTO.JPEG", "foto.jpeg"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(picture().save(file(name), "JPG"));
    ASSERT_TRUE(Jpg_Bmp_Cevir(file(name)));
    const QByteArray bmp = contents(workFile());
    ASSERT_GE(bmp.size(), 54 + 4 * 3 * 4);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 32);  // bits per pixel
    EXPECT_EQ(bmp.size(), 54 + 4 * 3 * 4);
    const QImage back(workFile());
    ASSERT_EQ(back.size(), QSize(4, 3));
    const QColor c = back.pixelColor(3, 2);
    EXPECT_NEAR(c.red(), 200, 12);
    EXPECT_NEAR(c.green(), 30, 12);
    EXPECT_NEAR(c.blue(), 30, 12);
  }

  // A file named as a JPEG that is none is refused; the work file stays.
  const QByteArray before = contents(workFile());
  ASSERT_TRUE(picture().save(file("sahte.jpg"), "PNG"));
  EXPECT_THROW(Jpg_Bmp_Cevir(file("sahte.jpg")), UserError);
  EXPECT_THROW(Jpg_Bmp_Cevir(file("yok.jpg")), UserError);
  EXPECT_EQ(contents(workFile()), before);
}

// The bitmap made in memory is the work file's, byte for byte; a picture
// file of another kind is stored as it is; a file that is not there is
// refused in Turkish.
TEST_F(JpgBmpCevir, StoredPicturesAreMadeInMemory) {
  ASSERT_TRUE(picture().save(file("foto.JPEG"), "JPG"));
  ASSERT_TRUE(picture().save(file("resim.png"), "PNG"));
  ASSERT_TRUE(Jpg_Bmp_Cevir(file("foto.JPEG")));
  const QByteArray written = contents(workFile());
  QFile::remove(workFile());
  const std::optional<QByteArray> bitmap = jpegAsBitmap(file("foto.JPEG"));
  ASSERT_TRUE(bitmap.has_value());
  EXPECT_EQ(*bitmap, written);
  EXPECT_EQ(storedPicture(file("foto.JPEG")), written);
  EXPECT_FALSE(jpegAsBitmap(file("resim.png")).has_value());
  EXPECT_EQ(storedPicture(file("resim.png")), contents(file("resim.png")));
  EXPECT_FALSE(QFile::exists(workFile()));
  const std::optional<UserError> missing = refusal([&] { storedPicture(file("yok.bmp")); });
  ASSERT_TRUE(missing.has_value());
  EXPECT_TRUE(missing->message().contains(L("Dosyası Okunamadı"))) << missing->message().toStdString();
}

// ---------------------------------------------------------------------------
// Programs

TEST(ProgramCalistir, WaitsNoLongerThanToldAndReportsAFailedStart) {
  {
    // Outlives the wait and goes on.
    QElapsedTimer timer;
    timer.start();
    const ProgramRun run = Program_Calistir(L("sleep"), {L("5")}, 300);
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_GE(timer.elapsed(), 250);
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.finished);
    ASSERT_GT(run.processId, 0);
    EXPECT_EQ(::kill(pid_t(run.processId), 0), 0);
    ::kill(pid_t(run.processId), SIGKILL);
  }
  {
    // Each argument reaches the program whole: no shell splits or reads it.
    const ProgramRun run = Program_Calistir(L("test"), {L("a b;"), L("="), L("a b;")}, 5000);
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    const ProgramRun failed = Program_Calistir(L("test"), {L("a"), L("="), L("b")}, 5000);
    EXPECT_TRUE(failed.finished);
    EXPECT_EQ(failed.exitCode, 1);
  }
  {
    const ProgramRun run = Program_Calistir(L("balmo-olmayan-program"), {}, 5000);
    EXPECT_FALSE(run.started);
    EXPECT_FALSE(run.errorText.isEmpty());
  }
}

}  // namespace
