// Text files of separated values read through the source interface: the
// separator the first line uses, quoted fields, UTF-8 and code page 1254
// files, and a folder of files as tables.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include "TestSupport.h"
#include "data/Fields.h"
#include "import/ImportSource.h"
#include "platform/Database.h"

namespace {

void csvTestWrite(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The rows as lines of "column=value" joined by "|", to compare at a glance.
QStringList csvTestShown(const QList<SourceRow>& rows) {
  QStringList out;
  for (const SourceRow& r : rows) {
    QStringList cells;
    for (const QString& c : r.columns()) cells << c + QLatin1Char('=') + r.value(c).toString();
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

TEST(CsvSourceTest, SeparatorsAndQuotes) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList expected;
  };
  const Case cases[] = {
      {"tab",
       "KOD\tAD\tFIYAT\nK1\tBir, iki; \xC3\xBC\xC3\xA7\t12,5\n",
       {QStringLiteral("KOD=K1|AD=Bir, iki; üç|FIYAT=12,5")}},
      {"semicolon",
       "Kod;Ad;Not\r\nK1;\"A;B\";\"\"\"X\"\" dedi\"\r\nK2;;\r\n",
       {QStringLiteral("Kod=K1|Ad=A;B|Not=\"X\" dedi"), QStringLiteral("Kod=K2|Ad=|Not=")}},
      // A line with fewer fields than the header is refused (below); extra
      // fields have no column name and are left out.
      {"comma",
       "Kod,Ad\nK1,\"Soyad, Ad\"\n\nK3,C,fazla\n",
       {QStringLiteral("Kod=K1|Ad=Soyad, Ad"), QStringLiteral("Kod=K3|Ad=C")}},
      // Blanks around an unquoted field go, inside quotes they stay.
      {"blanks", "Kod;Ad\n K1 ;\" A \"\n", {QStringLiteral("Kod=K1|Ad= A ")}},
      {"header only", "Kod;Ad\n", {}},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("liste.csv"));
    csvTestWrite(path, c.bytes);
    const auto source = openCsvSource(path);
    const QList<SourceRow> rows = source->rows(QStringLiteral("LISTE"));
    EXPECT_EQ(csvTestShown(rows), c.expected) << c.name;
    for (const SourceRow& r : rows)
      for (const QString& col : r.columns()) {
        EXPECT_EQ(r.value(col).userType(), QMetaType::QString) << c.name;
        EXPECT_FALSE(r.value(col).isNull()) << c.name;
      }
  }
}

// A spreadsheet's cell of several lines comes in quotes over its line
// ends (LF or CR LF, kept as they are): the field is read whole, with its
// doubled quotes, and the fields after it stay in their columns.
TEST(CsvSourceTest, AQuotedFieldRunsOverLineEnds) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList expected;
  };
  const Case cases[] = {
      {"semicolon, LF",
       "Kod;Adres;Il;Tel\nF1;\"Atat\xC3\xBCrk Cad. No 5\nkat 2\";BURSA;224\nF2;\"Tek "
       "\"\"sat\xC4\xB1r\"\"\";\xC4\xB0ZM\xC4\xB0R;232\n",
       {L("Kod=F1|Adres=Atatürk Cad. No 5\nkat 2|Il=BURSA|Tel=224"), L("Kod=F2|Adres=Tek \"satır\"|Il=İZMİR|Tel=232")}},
      {"comma, CR LF, a quote on a line of its own",
       "Kod,Not\r\nK1,\"bir\r\n\"\"\r\n\"\r\nK2,son\r\n",
       {L("Kod=K1|Not=bir\r\n\"\r\n"), L("Kod=K2|Not=son")}},
      {"tab, the last line without its end", "Kod\tAd\nK1\t\"iki\n\nsat\xC4\xB1r\"", {L("Kod=K1|Ad=iki\n\nsatır")}},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("firma.csv"));
    csvTestWrite(path, c.bytes);
    const auto source = openCsvSource(path);
    EXPECT_EQ(csvTestShown(source->rows(QStringLiteral("firma"))), c.expected) << c.name;
  }
  // An 8-bit file keeps the bytes of such a field, its line end with them.
  const QString dos = dir.filePath(QStringLiteral("dos.csv"));
  csvTestWrite(dos,
               "KOD;ADR1;SEHIR\r\nF1;\"\x9E"
               "ehir\r\nkat 2\";BURSA\r\n");
  const QList<SourceRow> rows = openCsvSource(dos)->rows(QStringLiteral("dos"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].raw(QStringLiteral("ADR1")), QByteArray("\x9E"
                                                            "ehir\r\nkat 2"));
  EXPECT_EQ(rows[0].text(QStringLiteral("SEHIR")), QStringLiteral("BURSA"));
}

// A broken file is refused when the source is opened, naming the file and
// the line, whichever file of a folder it is: a quote never closed (a file
// cut short), a quote where none may stand, a record short of fields. The
// lines are the file's own, counted over a field of several lines and over
// empty lines.
TEST(CsvSourceTest, ABrokenFileIsRefusedNamingItsLine) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* message;  // after "<path> dosyası okunamadı: "
  };
  const Case cases[] = {
      {"cut inside a quote", "Kod;Ad\nK1;A\nK2;\"yar\xC4\xB1m\nkalan",
       "3. satırda açılan tırnak dosyanın sonuna kadar kapanmıyor (dosya yarım kalmış olabilir)."},
      {"text after a closing quote, on the line after a field of two lines",
       "Kod;Ad\nK1;\"iki\nsat\xC4\xB1r\"\nK2;\"ad\"soyad\n",
       "4. satırda tırnak işareti yanlış yerde (tırnaklı bir alan kapandıktan sonra ayırıcı ya da satır sonu gelmeli, "
       "alanın içindeki tırnak iki kez yazılmalı)."},
      {"a quote inside an unquoted field", "Kod;Ad\nK1;12\" ekran\n",
       "2. satırda tırnak işareti yanlış yerde (tırnaklı bir alan kapandıktan sonra ayırıcı ya da satır sonu gelmeli, "
       "alanın içindeki tırnak iki kez yazılmalı)."},
      {"a quote left open swallowing the next line", "Kod;Ad;Il\nK1;\"a\nK2;b;\"c\"\n",
       "2. satırda başlayan kaydın 3. satırında tırnak işareti yanlış yerde (tırnaklı bir alan kapandıktan sonra "
       "ayırıcı ya da satır sonu gelmeli, alanın içindeki tırnak iki kez yazılmalı)."},
      {"a short line after empty lines", "Kod;Ad;Il\r\nK1;A;X\r\n\r\n  \r\nK2;B\r\n",
       "5. satırdaki kayıtta 2 alan var, başlık satırında 3 sütun var."},
      {"a short record after a field of two lines", "Kod,Ad,Il\nK1,\"A\nB\",X\nK2\n",
       "4. satırdaki kayıtta 1 alan var, başlık satırında 3 sütun var."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    // The broken file second in its folder: the folder is refused when it
    // is opened, before any table of it is read.
    csvTestWrite(dir.filePath(QStringLiteral("A.csv")), "Kod;Ad\nK1;A\n");
    const QString path = dir.filePath(QStringLiteral("B.csv"));
    csvTestWrite(path, c.bytes);
    for (const QString& opened : {path, dir.path()}) {
      try {
        openCsvSource(opened);
        ADD_FAILURE() << "opened " << opened.toStdString();
      } catch (const UserError& e) {
        EXPECT_EQ(e.message(), L("%1 dosyası okunamadı: %2").arg(path, L(c.message)));
      }
    }
  }
}

TEST(CsvSourceTest, ReadsUtf8AndTurkishCodePageFiles) {
  QTemporaryDir dir;
  const QString utf8 = dir.filePath(QStringLiteral("utf8.csv")), cp1254 = dir.filePath(QStringLiteral("eski.csv"));
  csvTestWrite(utf8, QByteArray("\xEF\xBB\xBF") + L("Kod;Ad\nK1;ŞİŞLİ\n").toUtf8());
  csvTestWrite(cp1254, "Kod;Ad\nK1;\xDE\xDD\xDE\x4C\xDD\n");
  for (const QString& path : {utf8, cp1254}) {
    const auto source = openCsvSource(path);
    const QList<SourceRow> rows = source->rows(source->tables().value(0));
    ASSERT_EQ(rows.size(), 1) << path.toStdString();
    // The byte-order mark does not end up in the first column's name.
    EXPECT_EQ(rows[0].columns(), (QStringList{QStringLiteral("Kod"), QStringLiteral("Ad")}));
    EXPECT_EQ(rows[0].text(QStringLiteral("Ad")), L("ŞİŞLİ")) << path.toStdString();
    EXPECT_EQ(rows[0].raw(QStringLiteral("Ad")), QByteArray("\xDE\xDD\xDE\x4C\xDD"));
  }
}

// A DOS program's export in code page 857: bytes such as 0x81 (ü), 0x8D (ı)
// and 0x9E (ş) have no letter in 1254, so each field keeps the file's bytes
// for the clean-up of DOS texts, quoted or not, blanks around them cut but
// 0x85 (à) and 0xA0 (á) kept as the letters they are.
TEST(CsvSourceTest, ACodePage857FileKeepsEachFieldsBytes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("firma.csv"));
  csvTestWrite(path, QByteArray("KOD;AD;SEMT\r\n"
                                " F1 ;\"\x9E" "eker \x81r\x81n\";kad\x8Dk\x94y\r\n"
                                "F2;\xA0" "a\x85;\r\n"));
  const auto source = openCsvSource(path);
  const QList<SourceRow> rows = source->rows(QStringLiteral("firma"));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].columns(), (QStringList{QStringLiteral("KOD"), QStringLiteral("AD"), QStringLiteral("SEMT")}));
  const struct {
    int row;
    const char* column;
    QByteArray raw;
  } cases[] = {
      {0, "KOD", "F1"},
      {0, "AD", "\x9E" "eker \x81r\x81n"},
      {0, "SEMT", "kad\x8Dk\x94y"},
      {1, "AD", "\xA0" "a\x85"},
  };
  for (const auto& c : cases) {
    const SourceRow& r = rows[c.row];
    EXPECT_EQ(r.raw(QLatin1String(c.column)), c.raw) << c.column;
    // The value is those bytes read as 1254.
    EXPECT_EQ(r.text(QLatin1String(c.column)), QTextCodec::codecForName("Windows-1254")->toUnicode(c.raw)) << c.column;
  }
  EXPECT_EQ(rows[1].text(QStringLiteral("SEMT")), QString());
  EXPECT_FALSE(rows[1].value(QStringLiteral("SEMT")).isNull());
}

TEST(CsvSourceTest, AFolderIsASourceOfItsCsvFiles) {
  QTemporaryDir dir;
  csvTestWrite(dir.filePath(QStringLiteral("Stok.csv")), "Kod;Ad\nS1;A\nS2;B\n");
  csvTestWrite(dir.filePath(QStringLiteral("CARI.CSV")), "Kod,Unvan\nC1,X\n");
  csvTestWrite(dir.filePath(QStringLiteral("oku.txt")), "Kod\nT1\n");
  const auto source = openCsvSource(dir.path());
  EXPECT_EQ(source->tables(), (QStringList{QStringLiteral("CARI"), QStringLiteral("Stok")}));
  EXPECT_EQ(csvTestShown(source->rows(QStringLiteral("stok"))),
            (QStringList{QStringLiteral("Kod=S1|Ad=A"), QStringLiteral("Kod=S2|Ad=B")}));
  EXPECT_EQ(csvTestShown(source->rows(QStringLiteral("Cari"))), QStringList{QStringLiteral("Kod=C1|Unvan=X")});
  try {
    source->rows(QStringLiteral("oku"));
    ADD_FAILURE() << "read a file that is no .csv";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("%1 klasöründe oku tablosu yok.").arg(dir.path()));
  }
  EXPECT_THROW(openCsvSource(dir.filePath(QStringLiteral("yok.csv"))), UserError);
  QTemporaryDir empty;
  EXPECT_THROW(openCsvSource(empty.path()), UserError);
}

}  // namespace
