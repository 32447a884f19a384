// dBASE tables read through the source interface: .dbf files the test
// writes with shapelib, texts in the DOS code page 857 kept as their bytes,
// numbers, dates, yes/no and nulls by kind, deleted records left out, a
// folder of tables, and files that are no dBASE tables refused.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "data/Fields.h"
#include "import/ImportSource.h"
#include "platform/Database.h"

namespace {

// The Stok table of an older DOS program: two records and one deleted
// between them, texts in code page 857 ("\x9F" "EH" "\x8D" "R" is ŞEHIR).
void dbaseTestWriteStok(const QString& path) {
  DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
  ASSERT_NE(h, nullptr);
  DBFAddField(h, "KOD", FTString, 10, 0);
  DBFAddField(h, "AD", FTString, 20, 0);
  DBFAddField(h, "FIYAT", FTDouble, 12, 2);
  DBFAddField(h, "ADET", FTInteger, 5, 0);
  DBFAddNativeFieldType(h, "TARIH", 'D', 8, 0);
  DBFAddNativeFieldType(h, "AKTIF", 'L', 1, 0);
  DBFAddNativeFieldType(h, "ACIKLAMA", 'M', 10, 0);
  DBFWriteStringAttribute(h, 0, 0, "K1");
  DBFWriteStringAttribute(h, 0, 1,
                          "\x9F"
                          "EH"
                          "\x8D"
                          "R");
  DBFWriteDoubleAttribute(h, 0, 2, 12.5);
  DBFWriteIntegerAttribute(h, 0, 3, 3);
  // shapelib writes a date field as a number; the stored text goes directly.
  char date[] = "20070305";
  DBFWriteAttributeDirectly(h, 0, 4, date);
  DBFWriteLogicalAttribute(h, 0, 5, 'T');
  DBFWriteStringAttribute(h, 0, 6, "0000000001");
  DBFWriteStringAttribute(h, 1, 0, "SILINDI");
  DBFWriteDoubleAttribute(h, 1, 2, 1);
  DBFMarkRecordDeleted(h, 1, 1);
  DBFWriteStringAttribute(h, 2, 0, "K2");
  DBFWriteStringAttribute(h, 2, 1,
                          "\xDE"
                          "AL ");
  DBFWriteNULLAttribute(h, 2, 2);
  DBFWriteIntegerAttribute(h, 2, 3, 0);
  DBFWriteNULLAttribute(h, 2, 4);
  DBFWriteLogicalAttribute(h, 2, 5, 'F');
  DBFClose(h);
}

void dbaseTestWriteCari(const QString& path, int records) {
  DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
  ASSERT_NE(h, nullptr);
  DBFAddField(h, "CARIKOD", FTString, 10, 0);
  for (int i = 0; i < records; ++i) DBFWriteStringAttribute(h, i, 0, QByteArray::number(i + 1).constData());
  DBFClose(h);
}

TEST(DbaseSourceTest, ReadsEachKindAndLeavesDeletedRecordsOut) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("stok.dbf"));
  dbaseTestWriteStok(path);
  const auto source = openDbaseSource(path);
  EXPECT_EQ(source->tables(), QStringList{QStringLiteral("stok")});
  const QList<SourceRow> rows = source->rows(QStringLiteral("STOK"));
  ASSERT_EQ(rows.size(), 2);

  const SourceRow& a = rows[0];
  EXPECT_EQ(a.value(QStringLiteral("kod")), QVariant(QStringLiteral("K1")));
  // The stored bytes, without the field's padding blanks.
  EXPECT_EQ(a.raw(QStringLiteral("AD")), QByteArray("\x9F"
                                                    "EH"
                                                    "\x8D"
                                                    "R"));
  EXPECT_EQ(a.value(QStringLiteral("FIYAT")).userType(), QMetaType::Double);
  EXPECT_DOUBLE_EQ(a.number(QStringLiteral("FIYAT")), 12.5);
  EXPECT_EQ(a.value(QStringLiteral("ADET")).userType(), QMetaType::Double);
  EXPECT_DOUBLE_EQ(a.number(QStringLiteral("ADET")), 3);
  EXPECT_EQ(a.value(QStringLiteral("TARIH")), QVariant(QDateTime(QDate(2007, 3, 5), QTime(0, 0))));
  EXPECT_EQ(a.value(QStringLiteral("AKTIF")), QVariant(true));
  // Memo fields live in a side file the reader does not open.
  EXPECT_TRUE(a.has(QStringLiteral("ACIKLAMA")));
  EXPECT_TRUE(a.value(QStringLiteral("ACIKLAMA")).isNull());

  const SourceRow& b = rows[1];
  EXPECT_EQ(b.value(QStringLiteral("KOD")), QVariant(QStringLiteral("K2")));
  // Code page 1254 bytes read as their letters.
  EXPECT_EQ(b.value(QStringLiteral("AD")), QVariant(L("ŞAL")));
  EXPECT_EQ(b.raw(QStringLiteral("AD")), QByteArray("\xDE"
                                                    "AL"));
  EXPECT_TRUE(b.value(QStringLiteral("FIYAT")).isNull());
  EXPECT_EQ(b.value(QStringLiteral("ADET")), QVariant(0.0));
  EXPECT_TRUE(b.value(QStringLiteral("TARIH")).isNull());
  EXPECT_EQ(b.value(QStringLiteral("AKTIF")), QVariant(false));
}

TEST(DbaseSourceTest, AFolderIsASourceOfItsTablesWhateverTheCaseOfTheirEndings) {
  QTemporaryDir dir;
  dbaseTestWriteStok(dir.filePath(QStringLiteral("Stok.dbf")));
  // shapelib writes a lower-case ending; the DOS program wrote upper case.
  dbaseTestWriteCari(dir.filePath(QStringLiteral("cari.dbf")), 3);
  ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("cari.dbf")), dir.filePath(QStringLiteral("CARI.DBF"))));
  QFile other(dir.filePath(QStringLiteral("oku.txt")));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("not a table");
  other.close();

  const auto source = openDbaseSource(dir.path());
  EXPECT_EQ(source->name(), dir.path());
  EXPECT_EQ(source->tables(), (QStringList{QStringLiteral("CARI"), QStringLiteral("Stok")}));
  const QList<SourceRow> cari = source->rows(QStringLiteral("Cari"));
  ASSERT_EQ(cari.size(), 3);
  EXPECT_EQ(cari[2].text(QStringLiteral("CariKod")), QStringLiteral("3"));
  EXPECT_EQ(source->rows(QStringLiteral("stok")).size(), 2);
  try {
    source->rows(QStringLiteral("Fatura"));
    ADD_FAILURE() << "read a missing table";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("%1 klasöründe Fatura tablosu yok.").arg(dir.path()));
  }
}

TEST(DbaseSourceTest, AFileThatIsNoDbaseTableIsRefusedWhenTheSourceIsOpened) {
  QTemporaryDir dir;
  const QString text = dir.filePath(QStringLiteral("bozuk.dbf"));
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("KOD;AD\nK1;Bir metin dosyası, tablo değil\n");
  f.close();
  const QString shortFile = dir.filePath(QStringLiteral("kisa.dbf"));
  QFile s(shortFile);
  ASSERT_TRUE(s.open(QIODevice::WriteOnly));
  s.write("\x03\x01");
  s.close();
  const QString missing = dir.filePath(QStringLiteral("yok.dbf"));
  for (const QString& path : {text, shortFile, missing}) {
    try {
      openDbaseSource(path);
      ADD_FAILURE() << "opened " << path.toStdString();
    } catch (const UserError& e) {
      EXPECT_TRUE(e.message().startsWith(L("%1 dosyası açılamadı: ").arg(path))) << e.message().toStdString();
    }
  }
  // A folder holding a bad table is refused as a whole, naming that file.
  dbaseTestWriteCari(dir.filePath(QStringLiteral("cari.dbf")), 1);
  try {
    openDbaseSource(dir.path());
    ADD_FAILURE() << "opened the folder";
  } catch (const UserError& e) {
    EXPECT_TRUE(e.message().startsWith(L("%1 dosyası açılamadı: ").arg(text))) << e.message().toStdString();
  }
  QTemporaryDir empty;
  EXPECT_THROW(openDbaseSource(empty.path()), UserError);
}

// A copy cut short: shorter than its header says, whether inside a record,
// at a record's end or inside the header itself. shapelib would read the
// missing records as rows of empty values; the file is refused when the
// source is opened, naming it and the first record that is not whole, and
// so is a folder holding it.
TEST(DbaseSourceTest, AFileShorterThanItsHeaderSaysIsRefused) {
  QTemporaryDir dir;
  const QString whole = dir.filePath(QStringLiteral("tam.dbf"));
  dbaseTestWriteCari(whole, 3);
  QFile w(whole);
  ASSERT_TRUE(w.open(QIODevice::ReadOnly));
  const QByteArray bytes = w.readAll();
  w.close();
  // One text field of 10 characters: a header of 32 + 32 + 1 bytes, records
  // of 11 (the deletion mark and the field), the end-of-file mark after them.
  ASSERT_EQ(bytes.size(), 65 + 3 * 11 + 1);
  EXPECT_EQ(openDbaseSource(whole)->rows(QStringLiteral("tam")).size(), 3);
  struct Case {
    const char* name;
    int size;
    const char* message;  // after "<path> dosyası açılamadı: "
  };
  const Case cases[] = {
      {"without its end-of-file mark", 65 + 33, nullptr},
      {"inside the third record", 65 + 2 * 11 + 4,
       "başlığında 3 kayıt yazıyor, dosya 3. kayıtta kesiliyor (dosya yarım kalmış olabilir)."},
      {"after the first record", 65 + 11,
       "başlığında 3 kayıt yazıyor, dosya 2. kayıtta kesiliyor (dosya yarım kalmış olabilir)."},
      {"after the header", 65, "başlığında 3 kayıt yazıyor, dosya 1. kayıtta kesiliyor (dosya yarım kalmış olabilir)."},
      {"inside the header", 40, "bir dBASE dosyası değil ya da bozuk."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("CARI.DBF"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.left(c.size));
    f.close();
    if (!c.message) {
      EXPECT_EQ(openDbaseSource(path)->rows(QStringLiteral("CARI")).size(), 3);
      continue;
    }
    for (const QString& opened : {path, folder.path()}) {
      try {
        openDbaseSource(opened);
        ADD_FAILURE() << "opened " << opened.toStdString();
      } catch (const UserError& e) {
        EXPECT_EQ(e.message(), L("%1 dosyası açılamadı: %2").arg(path, L(c.message)));
      }
    }
  }
}

}  // namespace
