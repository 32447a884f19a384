// A whole company of each engine with the windows the program registers and
// a small document for the document side dialogs: two cards with pictures
// in Stok_Resim, contacts, staff, and one delivery note (Satis_Islem) with a
// line of K1 (Satis_Alt) and the line's extension (Satis_Alt_Devam), read
// into a header and a line-extension dataset as a document window holds
// them.
#pragma once
#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>

#include "LinePickFixture.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"

class SideDialogTest : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("K1"));
    card(L("K2"));
    // Pictures: K1 two (red 4x3, green 6x2), K2 one (blue 5x5).
    picture1 = storePicture(L("K1"), L("Ön"), png(QSize(4, 3), Qt::red));
    picture2 = storePicture(L("K1"), L("Yan"), png(QSize(6, 2), Qt::green));
    pictureOfK2 = storePicture(L("K2"), L("Arka"), png(QSize(5, 5), Qt::blue));
    // name, surname, telephone, position
    const char* const contacts[][4] = {{"AYŞE", "KAYA", "0212 111", "MÜDÜR"},
                                       {"OYA", "O'HARA", "0216 222", "MUHASEBE"}};
    for (const auto& c : contacts)
      db->exec(L("INSERT INTO Kayit_Kisi (Ad, Soyad, Tel, Konumu) VALUES (:a, :s, :t, :k)"),
               {{L("a"), L(c[0])}, {L("s"), L(c[1])}, {L("t"), L(c[2])}, {L("k"), L(c[3])}});
    const char* const staff[][4] = {{"P1", "C1", "ALİ", "VELİ"}, {"P2", "C2", "ŞULE", "ÇAKIR"}};
    for (const auto& s : staff)
      db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Cari_Kod, Eleman_Adi, Eleman_Soyadi) VALUES (:k, :c, :a, :s)"),
               {{L("k"), L(s[0])}, {L("c"), L(s[1])}, {L("a"), L(s[2])}, {L("s"), L(s[3])}});
    db->exec(
        L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Irsaliye_No) VALUES ('Satış İrsaliyesi', 'M1', 'I1')"));
    headerNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(
        L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar) VALUES (:h, 'Satış İrsaliyesi', 'K1', 1)"),
        {{L("h"), headerNo}});
    lineNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
    db->exec(L("INSERT INTO Satis_Alt_Devam (Kayit_no, Resim_No) VALUES (:k, :r)"),
             {{L("k"), lineNo}, {L("r"), picture1}});
  }
  void TearDown() override {
    header.close();
    lineExtension.close();
    LinePickTest::TearDown();
  }

  static QByteArray png(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }
  qint64 storePicture(const QString& item, const QString& aciklama, const QByteArray& bytes) {
    db->exec(L("INSERT INTO Stok_Resim (Stok_Kodu, Aciklama, REsim) VALUES (:s, :a, :r)"),
             {{L("s"), item}, {L("a"), aciklama}, {L("r"), bytes}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Stok_Resim")).toLongLong();
  }
  // A picture file in the user's own folder (not the workstation's).
  QString pictureFile(const QString& name, const QSize& size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    const QString path = userFolder.path() + QLatin1Char('/') + name;
    EXPECT_TRUE(image.save(path, format));
    return path;
  }
  // The files of the workstation folder, the company's databases left out.
  QStringList workstationFiles() const {
    QStringList files;
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      const QString name = QFileInfo(f).fileName();
      if (!name.startsWith(L("Sirket.db")) && !name.startsWith(L("Rapor.db"))) files << f;
    }
    files.sort();
    return files;
  }

  // The document as a document window holds it: its header and the
  // extension of its current line.
  void openDocument() {
    header.name = L("TableSatis_Isl_Irs");
    header.setConnection(&DataModule1->ADOZNT);
    header.setSql(L("Select * From Satis_Islem Where Kayit_No=:Kayit_No"));
    header.setParam(L("Kayit_No"), headerNo);
    header.open();
    lineExtension.name = L("TableSatis_Alt_Devam");
    lineExtension.setConnection(&DataModule1->ADOZNT);
    lineExtension.setSql(L("Select * From Satis_Alt_Devam Where Kayit_no=:Kayit_no"));
    lineExtension.setParam(L("Kayit_no"), lineNo);
    lineExtension.open();
  }
  QVariant stored(const char* table, const char* column, qint64 key, const char* keyColumn) {
    return db->scalar(L("SELECT %1 FROM %2 WHERE %3=:k").arg(L(column), L(table), L(keyColumn)), {{L("k"), key}});
  }

  qint64 picture1 = 0, picture2 = 0, pictureOfK2 = 0, headerNo = 0, lineNo = 0;
  Dataset header, lineExtension;
  QTemporaryDir userFolder;
};
