/*
 * Checks that RTF stored in text columns can be recognised, turned into plain text, read into a
 * QTextDocument and written back. Tables of small RTF strings go through richtext::plainText and
 * mostly also through richtext::read, and both results must agree. The helpers marks() and
 * described() turn a document's formatting into strings that can be compared whole. The last part
 * binds a memo, a grid and an edit to one dataset and checks that rich values are shown as plain
 * text and cannot be edited there.
 */
#include "platform/RichText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVBoxLayout>
#include <functional>

#include "QtPrinters.h"
#include "TestDatabase.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/GridExport.h"

namespace {

// The literals here are UTF-8, so Turkish letters have to pass through this. The RTF samples that
// are pure 7-bit give the same string through fromLatin1.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Text as the older editor stored it: font and colour tables, Turkish letters
// as \'hh of code page 1254 and as \uN, a bold run, a centred paragraph.
const char* const kOldEditorSample =
    "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 MS Sans Serif;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fswiss\\fcharset162 Arial;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
    "{\\*\\generator Riched20 5.50.99.2050;}\\viewkind4\\uc1\\pard\\lang1055\\f0\\fs16 Say\\'fdn m\\'fc\\'feteri, "
    "\\cf1\\b kal\\'fdn \\u287?\\u351?\\cf0\\b0  d\\'fcz\\par\r\n"
    "\\pard\\qc\\f2\\fs24\\i ortada\\i0\\par\r\n"
    "}\r\n";

// One letter a character: 'x' where has(format) holds, '-' elsewhere.
QString marks(const QTextBlock& block, const std::function<bool(const QTextCharFormat&)>& has) {
  // A run adds as many marks as it has UTF-16 units, so the result lines up with block.text():
  // "abc" with only the b bold gives "-x-".
  QString out;
  for (auto it = block.begin(); !it.atEnd(); ++it)
    out += QString(it.fragment().length(), has(it.fragment().charFormat()) ? QLatin1Char('x') : QLatin1Char('-'));
  return out;
}

// What the editor shows of a document: per paragraph its text, alignment,
// indents, list and tabs, then a line per run of the same formatting.
QStringList described(const QTextDocument& doc) {
  QStringList out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat f = b.blockFormat();
    // A left tab at 72 points becomes "72:0 ", the position followed by the number of the tab
    // type.
    QString tabs;
    for (const QTextOption::Tab& t : f.tabPositions()) tabs += QStringLiteral("%1:%2 ").arg(t.position).arg(t.type);
    out << QStringLiteral("[%1] align %2 left %3 first %4 right %5 list %6 tabs %7")
               .arg(b.text())
               .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
               .arg(f.leftMargin())
               .arg(f.textIndent())
               .arg(f.rightMargin())
               .arg(b.textList() ? int(b.textList()->format().style()) : 0)
               .arg(tabs);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      // Resolving against the default font fills in what the run leaves unset. A run without a
      // font of its own is therefore described the same as one that names the default family and
      // size explicitly.
      const QFont font = it.fragment().charFormat().font().resolve(doc.defaultFont());
      out << QStringLiteral("  '%1' %2 %3pt%4%5%6")
                 .arg(it.fragment().text(), font.family())
                 .arg(font.pointSizeF())
                 .arg(font.bold() ? QStringLiteral(" b") : QString(), font.italic() ? QStringLiteral(" i") : QString(),
                      font.underline() ? QStringLiteral(" u") : QString());
    }
  }
  return out;
}

TEST(RichTextTest, TextOfTheOlderEditorReadsWithItsFormatting) {
  const QString sample = QString::fromLatin1(kOldEditorSample);
  ASSERT_TRUE(richtext::isRtf(sample));
  EXPECT_EQ(richtext::plainText(sample), q("Sayın müşteri, kalın ğş düz\nortada"));

  QTextDocument doc;
  richtext::read(sample, doc);
  ASSERT_EQ(doc.blockCount(), 2);
  EXPECT_EQ(doc.toPlainText(), richtext::plainText(sample));

  const QTextBlock first = doc.firstBlock();
  EXPECT_EQ(first.text(), q("Sayın müşteri, kalın ğş düz"));
  // "Sayın müşteri, " is 15 characters, the bold "kalın ğş" is 8 and " düz" is 4. The bold ends at
  // \b0, not at the colour change before it.
  EXPECT_EQ(marks(first, [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Normal; }),
            QStringLiteral("---------------xxxxxxxx----"));
  // QTextBlock::length() also counts the paragraph separator, which belongs to no run, hence the 1
  // taken off.
  EXPECT_EQ(marks(first, [](const QTextCharFormat& f) { return f.fontFamily() == QLatin1String("MS Sans Serif"); }),
            QString(first.length() - 1, QLatin1Char('x')));
  // \fs counts half-points, so \fs16 is 8 points, and \fs24 in the second paragraph is 12.
  EXPECT_EQ(marks(first, [](const QTextCharFormat& f) { return f.fontPointSize() == 8; }),
            QString(first.length() - 1, QLatin1Char('x')));
  EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

  const QTextBlock second = first.next();
  EXPECT_EQ(second.text(), QStringLiteral("ortada"));
  EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(marks(second,
                  [](const QTextCharFormat& f) {
                    return f.fontItalic() && f.fontFamily() == QLatin1String("Arial") && f.fontPointSize() == 12;
                  }),
            QStringLiteral("xxxxxx"));
}

TEST(RichTextTest, BulletedParagraphsOfTheOlderEditorFormOneList) {
  // Only the first bulleted paragraph carries a \pn group; the second has just the \pntext
  // fallback. Both must still land in one list, and the \pard before "son" has to end it.
  const QString sample = QString::fromLatin1(
      "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 MS Sans Serif;}"
      "{\\f1\\fnil\\fcharset2 Symbol;}}\n\\viewkind4\\uc1\\pard\\f0\\fs16 giri\\'fe\\par\n"
      "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-200\\li200 bir\\par\n"
      "{\\pntext\\f1\\'B7\\tab}iki\\tab s\\'fctun\\par\n"
      "\\pard\\li720\\ri360\\tx1440 son\\par\n}");
  // The bullet and the tab inside \pntext are left out, while the \tab within the text of "iki" is
  // kept.
  EXPECT_EQ(richtext::plainText(sample), q("giriş\nbir\niki\tsütun\nson"));

  QTextDocument doc;
  richtext::read(sample, doc);
  ASSERT_EQ(doc.blockCount(), 4);
  const QTextBlock giris = doc.firstBlock(), bir = giris.next(), iki = bir.next(), son = iki.next();
  EXPECT_EQ(giris.textList(), nullptr);
  // Fatal on purpose, because the style check below dereferences the list.
  ASSERT_NE(bir.textList(), nullptr);
  EXPECT_EQ(bir.textList(), iki.textList());
  EXPECT_EQ(bir.textList()->format().style(), QTextListFormat::ListDisc);
  // RTF measures indents in twips, 20 to a point: \li200 is 10 and \fi-200 is -10, while \li720,
  // \ri360 and \tx1440 below come to 36, 18 and 72.
  EXPECT_EQ(bir.blockFormat().leftMargin(), 10);
  EXPECT_EQ(bir.blockFormat().textIndent(), -10);
  EXPECT_EQ(son.textList(), nullptr);
  EXPECT_EQ(son.blockFormat().leftMargin(), 36);
  EXPECT_EQ(son.blockFormat().rightMargin(), 18);
  // The -10 of the list paragraphs must not carry over, since \pard resets the paragraph's
  // formatting.
  EXPECT_EQ(son.blockFormat().textIndent(), 0);
  // Must hold before first() is called, which is not allowed on an empty list.
  ASSERT_EQ(son.blockFormat().tabPositions().size(), 1);
  EXPECT_EQ(son.blockFormat().tabPositions().first().position, 72);
}

struct RoundTrip {
  const char* name;
  // Gets a cursor at the start of an empty document, so the first paragraph already exists and is
  // formatted with setBlockFormat; insertBlock starts the later ones.
  std::function<void(QTextCursor&)> build;
};

// Sets the weight alone; family and size stay unset and fall back to the document's default font.
QTextCharFormat bold() {
  QTextCharFormat f;
  f.setFontWeight(QFont::Bold);
  return f;
}

QTextBlockFormat aligned(Qt::Alignment a) {
  QTextBlockFormat f;
  f.setAlignment(a);
  return f;
}

TEST(RichTextTest, WhatIsWrittenReadsBackTheSame) {
  const std::vector<RoundTrip> cases = {
      {"bold",
       [](QTextCursor& c) {
         // The empty format on the last piece is needed: insertText without a format goes on with
         // that of the text before the cursor, and " son" would be bold too.
         c.insertText(q("düz ")), c.insertText(q("kalın"), bold()), c.insertText(q(" son"), QTextCharFormat());
       }},
      {"italic and underline",
       [](QTextCursor& c) {
         QTextCharFormat i, u, iu;
         i.setFontItalic(true);
         u.setFontUnderline(true);
         iu.setFontItalic(true), iu.setFontUnderline(true);
         c.insertText(q("eğik"), i), c.insertText(q(" altı çizili"), u), c.insertText(q(" ikisi"), iu);
         c.insertText(q(" hiçbiri"), QTextCharFormat());
       }},
      {"size and font",
       [](QTextCursor& c) {
         QTextCharFormat big, courier, both;
         big.setFontPointSize(14);
         courier.setFontFamily(QStringLiteral("Courier New"));
         // 9.5 points is 19 half-points, so a fractional size comes through RTF without rounding.
         both.setFontFamily(QStringLiteral("Times New Roman")), both.setFontPointSize(9.5),
             both.setFontWeight(QFont::Bold);
         c.insertText(q("büyük"), big), c.insertText(q(" sabit"), courier), c.insertText(q(" ikisi"), both);
         c.insertText(q(" varsayılan"), QTextCharFormat());
       }},
      {"alignment",
       [](QTextCursor& c) {
         c.setBlockFormat(aligned(Qt::AlignHCenter)), c.insertText(q("ortada"));
         c.insertBlock(aligned(Qt::AlignRight)), c.insertText(q("sağda"));
         c.insertBlock(aligned(Qt::AlignJustify)), c.insertText(q("iki yana"));
         c.insertBlock(aligned(Qt::AlignLeft)), c.insertText(q("solda"));
       }},
      {"indents",
       [](QTextCursor& c) {
         QTextBlockFormat f;
         // In twips these are 720, -360 and 210, all whole numbers, so the values can be compared
         // exactly after the round trip.
         f.setLeftMargin(36), f.setTextIndent(-18), f.setRightMargin(10.5);
         c.setBlockFormat(f), c.insertText(q("girintili uzun bir paragraf"));
         // An insertBlock without a format would copy the indents of the paragraph above.
         c.insertBlock(QTextBlockFormat()), c.insertText(q("girintisiz"));
       }},
      {"bullet list",
       [](QTextCursor& c) {
         c.insertText(q("başlık"));
         c.insertBlock(QTextBlockFormat());
         QTextListFormat disc;
         disc.setStyle(QTextListFormat::ListDisc);
         // Makes the paragraph the cursor is in the first item, which is why "başlık" gets a
         // paragraph of its own beforehand.
         c.createList(disc);
         c.insertText(q("birinci"));
         c.insertBlock(), c.insertText(q("ikinci"));  // the new paragraph stays in the list
         // List membership is part of the block format, so a fresh format takes this paragraph out
         // of the list.
         c.insertBlock(QTextBlockFormat()), c.insertText(q("sonra"));
       }},
      {"tabs",
       [](QTextCursor& c) {
         QTextBlockFormat f;
         f.setTabPositions({QTextOption::Tab(72, QTextOption::LeftTab), QTextOption::Tab(200, QTextOption::RightTab),
                            QTextOption::Tab(250, QTextOption::CenterTab)});
         c.setBlockFormat(f), c.insertText(q("Kod\tAdı\tTutar\tOrta"));
       }},
      {"Turkish letters and characters outside the code page",
       [](QTextCursor& c) {
         // Mixes letters that code page 1254 has, among them €, with ones it lacks. The emoji is
         // two UTF-16 units in a QString, and both have to come back.
         c.insertText(q("ĞÜŞİÖÇ ğüşıöç € ✓ 😀 Ωmega"));
         // Braces and backslashes are RTF syntax, so they only survive if the writer escapes them.
         c.insertBlock(), c.insertText(q("{süslü} ters\\bölü; \"tırnak\""), bold());
       }},
      {"line breaks, empty paragraphs and special spaces",
       [](QTextCursor& c) {
         // toPlainText() turns the line separator into a newline and the no-break space into a
         // plain one. Only described(), which uses the block's own text, can tell whether the
         // characters themselves survived.
         c.insertText(q("bir") + QChar(QChar::LineSeparator) + q("satır\u00a0daha"));
         c.insertBlock(), c.insertBlock(), c.insertText(q("boşluktan sonra"));
         // Leaves an empty last paragraph, which must not be lost although the reader treats a
         // final \par as the end of the text and not as a new paragraph.
         c.insertBlock();
       }},
  };
  // A failed ASSERT leaves the whole test, so later cases do not run; the trace names the case
  // that stopped it.
  for (const RoundTrip& t : cases) {
    SCOPED_TRACE(t.name);
    QTextDocument original;
    // Gives unformatted runs a known font, so that described() has a definite family and size to
    // compare.
    original.setDefaultFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QTextCursor cursor(&original);
    t.build(cursor);

    const QString rtf = richtext::write(original);
    ASSERT_TRUE(richtext::isRtf(rtf)) << rtf.toStdString();
    EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl"))) << rtf.toStdString();
    for (const QChar c : rtf) ASSERT_LT(c.unicode(), 0x80) << "written RTF is 7-bit: " << rtf.toStdString();

    // Its default font is not set here, unlike the original's, so the matching font has to come
    // out of the RTF.
    QTextDocument back;
    richtext::read(rtf, back);
    EXPECT_EQ(described(back), described(original)) << rtf.toStdString();
    // plainText works from the RTF without a document of the caller's, and must still agree with
    // what the document says.
    EXPECT_EQ(richtext::plainText(rtf), original.toPlainText()) << rtf.toStdString();
    // What was read once is written again the same way.
    EXPECT_EQ(richtext::write(back), rtf);
  }
}

TEST(RichTextTest, WriterUsesTheCodePageAndTheOlderEditorsBullets) {
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText(q("ı ✓ € \\"));
  QTextListFormat disc;
  disc.setStyle(QTextListFormat::ListDisc);
  // Turns the paragraph already typed into a list item.
  c.createList(disc);
  const QString rtf = richtext::write(doc);
  EXPECT_TRUE(rtf.contains(QLatin1String("\\'fd \\u10003? \\'80 \\\\"))) << rtf.toStdString();
  // The bullet group refers to font 1 and byte B7, which is a bullet in the Symbol font, so that
  // font has to be in the table.
  EXPECT_TRUE(rtf.contains(QLatin1String("\\fnil\\fcharset2 Symbol;}"))) << rtf.toStdString();
  EXPECT_TRUE(
      rtf.contains(QLatin1String("{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}")))
      << rtf.toStdString();
  EXPECT_TRUE(rtf.contains(QLatin1String("\\uc1"))) << rtf.toStdString();
}

TEST(RichTextTest, PlainTextStaysPlain) {
  // Each text misses part of the signature: the backslash, the opening brace or the rtf word
  // itself. Such text must pass through unchanged, even where it contains something like a control
  // word.
  for (const char* text : {"", "düz metin", "iki\nsatır\n", "{rtf değil}", " \\rtf1 başta değil", "{\\b kalın}"}) {
    SCOPED_TRACE(text);
    const QString plain = q(text);
    EXPECT_FALSE(richtext::isRtf(plain));
    EXPECT_EQ(richtext::plainText(plain), plain);
    QTextDocument doc;
    richtext::read(plain, doc);
    EXPECT_EQ(doc.toPlainText(), plain);
    // Every newline starts a paragraph, also a trailing one: "iki\nsatır\n" gives three blocks,
    // and the empty text gives one.
    EXPECT_EQ(doc.blockCount(), plain.count(QLatin1Char('\n')) + 1);
  }
  // White space before the opening brace does not stop text from counting as RTF.
  EXPECT_TRUE(richtext::isRtf(QStringLiteral(" \r\n{\\rtf1 x}")));
}

TEST(RichTextTest, WhatTheEditorDoesNotShowIsSkipped) {
  struct Case {
    const char* rtf;
    const char* text;
  };
  // Unknown control words vanish but the text around them stays; an unknown group marked \*
  // vanishes with everything nested in it. Objects and fields show only their result part. In the
  // \bin3 case the three characters "{}}" after the delimiting space are raw data, so their braces
  // close nothing and "son" is still read.
  const std::vector<Case> cases = {
      {"{\\rtf1\\ansi\\foo123\\expndtw-5\\kerning1\\highlight2 g\\'f6r\\'fcnen\\nosupersub  metin}", "görünen metin"},
      {"{\\rtf1{\\*\\generator Msftedit;}{\\*\\bilinmeyen {i\\'e7} te}a{\\*\\bkmkstart x}b}", "ab"},
      {"{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\b Heading 1;}}{\\info{\\title Ba\\'fel\\'fdk}{\\author A}}x}", "x"},
      {"{\\rtf1 a{\\pict\\wmetafile8\\picw100\\pich100 0100090000035000\n00000000}b{\\*\\shppict{\\pict\\pngblip "
       "89504e47}}{\\nonshppict{\\pict 00}}c}",
       "abc"},
      {"{\\rtf1 a{\\object{\\*\\objdata 0105}{\\result sonu\\'e7}}b}", "asonuçb"},
      {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt ba\\'f0}}\\bin3 {}}son}", "bağson"},
      {"{\\rtf1 {\\header \\'fcst}{\\footer alt}{\\footnote not}metin}", "metin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(richtext::plainText(QString::fromLatin1(c.rtf)), q(c.text));
    QTextDocument doc;
    richtext::read(QString::fromLatin1(c.rtf), doc);
    EXPECT_EQ(doc.toPlainText(), q(c.text));
  }
}

TEST(RichTextTest, EscapesCodePagesAndUnicodeSkipCounts) {
  struct Case {
    const char* rtf;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"{\\rtf1 a\\{b\\}c\\\\d\\tab e\\line f\\par g}", "a{b}c\\d\te\nf\ng"},
      {"{\\rtf1 a\\~b\\-c\\_d}", "a bc-d"},
      {"{\\rtf1\\ansi\\ansicpg1251 \\'e0\\'e1}", "аб"},
      {"{\\rtf1\\ansi\\ansicpg99999 \\'fd\\'f0}", "ığ"},
      {"{\\rtf1\\ansi \\'fd\\'DE}", "ıŞ"},
      {"{\\rtf1\\uc2\\u8364\\'80\\'80x\\uc0\\u305 y}", "€xıy"},
      {"{\\rtf1\\uc1\\u-10916?\\u10003?{\\uc3\\u287}z}", "한✓ğz"},
      {"{\\rtf1\\uc1 {\\u351}?}", "ş?"},
      {"{\\rtf1\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}", "—–•‘’“”"},
      {"{\\rtf1 a\\par\\par b\\par}", "a\n\nb"},
      {"{\\rtf1 a\\par b\\par\n\\par}", "a\nb\n"},
      {"{\\rtf1 Ümit}", "Ümit"},  // stored already as Unicode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    // Uses q() and not fromLatin1, because one case holds a real Ü and not an escape.
    EXPECT_EQ(richtext::plainText(q(c.rtf)), q(c.text));
  }
}

TEST(RichTextTest, BrokenTextReadsWhatItCan) {
  struct Case {
    const char* rtf;
    const char* text;
  };
  // Text that stops inside a group, an escape or a \bin block keeps what came before. Surplus
  // closing braces do not end the reading, so " fazla" is still there. An escape without hex
  // digits loses only its \' and leaves "zz1". Numbers too large for an integer must not disturb
  // the text after them.
  const std::vector<Case> cases = {
      {"{\\rtf1 abc", "abc"},
      {"{\\rtf1 {\\b kal\\'fdn} d\\'fcz}}} fazla", "kalın düz fazla"},
      {"{\\rtf1 x\\'f", "x"},
      {"{\\rtf1 x\\'", "x"},
      {"{\\rtf1 x\\", "x"},
      {"{\\rtf1 x\\u", "x"},
      {"{\\rtf1 x\\uc5\\u305", "xı"},
      {"{\\rtf1 x\\bin99999 yz", "x"},
      {"{\\rtf1 {\\fonttbl{\\f0 Arial", ""},
      {"{\\rtf1 {\\*\\pn\\pnlvlblt a", ""},
      {"{\\rtf1 x\\fs99999999999999999999 y\\li-99999999999 z}", "xyz"},
      {"{\\rtf1 \\'zz1}", "zz1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(richtext::plainText(q(c.rtf)), q(c.text));
    QTextDocument doc;
    richtext::read(q(c.rtf), doc);
    EXPECT_EQ(doc.toPlainText(), q(c.text));
    // The result is not compared; the call makes the writer go through whatever formatting the
    // broken input left, such as that of the oversized \fs.
    richtext::write(doc);
  }
}

// A memo bound to stored texts, one rich and one plain, in a shown window.
class RichTextMemoTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    const Dialect& d = db->dialect();
    // Column types come from the dialect, so the same table can be created on each engine the
    // tests run on.
    db->exec(QStringLiteral("CREATE TABLE Notlar (%1, Kod %2, Aciklama %3)")
                 .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                      d.columnType(FieldType::Memo)));
    for (const auto& [kod, text] : {std::pair{"R", kOldEditorSample}, {"P", "düz\nmetin"}})
      db->exec(QStringLiteral("INSERT INTO Notlar (Kod, Aciklama) VALUES (:K, :A)"),
               {{QStringLiteral("K"), q(kod)}, {QStringLiteral("A"), q(text)}});
    notlar = std::make_unique<Dataset>(db.get());
    // The order follows the inserts, so row 0 is the rich text and row 1 the plain one; the tests
    // count on that.
    notlar->setSql(QStringLiteral("SELECT * FROM Notlar ORDER BY Kayit_No"));
    notlar->open();

    auto* layout = new QVBoxLayout(&window);
    memo = new DBMemo;
    layout->addWidget(memo);
    memo->bind(notlar.get(), QStringLiteral("Aciklama"));
    grid = new DataGrid;
    layout->addWidget(grid);
    grid->setDataset(notlar.get());
    other = new DBEdit;
    layout->addWidget(other);
    other->bind(notlar.get(), QStringLiteral("Kod"));
    window.show();
    QApplication::setActiveWindow(&window);
    // Typing and focus changes need an active window. A fatal failure in SetUp keeps the test body
    // from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override {
    // The window is a member and outlives the dataset, so the controls let go of it first. The
    // dataset in turn holds a plain pointer to the database and goes before the base class tears
    // down.
    memo->bind(nullptr), other->bind(nullptr), grid->setDataset(nullptr);
    notlar.reset();
    DatabaseTest::TearDown();
  }

  // Reads the dataset's current row, so the result depends on next() and prior(), whereas
  // gridText() takes any row.
  QString stored() const { return notlar->field(QStringLiteral("Aciklama")).asString(); }
  QString gridText(int row) const {
    const auto* model = grid->view()->model();
    return model->index(row, grid->columnOf(QStringLiteral("Aciklama"))).data().toString();
  }
  // Appends "ek" at the end of the text and then moves the focus away, as a user tabbing on would.
  // In a read-only memo the keys change nothing.
  void typeIntoMemo() {
    memo->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("ek"));
    other->setFocus(Qt::TabFocusReason);
  }

  std::unique_ptr<Dataset> notlar;
  QWidget window;
  // Adding the controls to the window's layout makes them its children, so the window deletes them
  // and the fixture keeps plain pointers.
  DBMemo* memo;
  DataGrid* grid;
  DBEdit* other;
};

TEST_P(RichTextMemoTest, RichValueShowsItsPlainTextReadOnlyAndPlainValueStaysEditable) {
  const QString rich = QString::fromLatin1(kOldEditorSample);
  const QString tip = q("Biçimli metin: değiştirmek için yazım editörünü kullanınız.");
  // The conversion depends on the type: the same RTF is shown as plain text for a memo and left as
  // it is for a string field, as the export checks below show.
  ASSERT_EQ(notlar->field(QStringLiteral("Aciklama")).dataType(), FieldType::Memo);

  // Where stored texts are shown: the field's display text, the grid, exports.
  EXPECT_EQ(notlar->field(QStringLiteral("Aciklama")).displayText(), q("Sayın müşteri, kalın ğş düz\nortada"));
  EXPECT_EQ(gridText(0), q("Sayın müşteri, kalın ğş düz\nortada"));
  EXPECT_EQ(gridText(1), q("düz\nmetin"));
  EXPECT_EQ(gridexport::displayText(rich, FieldType::Memo, QString()), richtext::plainText(rich));
  EXPECT_EQ(gridexport::displayText(rich, FieldType::String, QString()), rich);

  EXPECT_EQ(memo->toPlainText(), q("Sayın müşteri, kalın ğş düz\nortada"));
  EXPECT_TRUE(memo->showsRichText());
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->toolTip(), tip);
  // Neither the keys nor the loss of focus may start an edit or replace the stored RTF with its
  // plain text.
  typeIntoMemo();
  EXPECT_FALSE(notlar->editing());
  EXPECT_EQ(stored(), rich);

  // Editing the row does not make the rich text writable in the memo.
  notlar->edit();
  EXPECT_TRUE(memo->isReadOnly());
  notlar->cancel();

  notlar->next();
  EXPECT_EQ(notlar->field(QStringLiteral("Aciklama")).displayText(), q("düz\nmetin"));
  EXPECT_EQ(memo->toPlainText(), q("düz\nmetin"));
  EXPECT_FALSE(memo->showsRichText());
  EXPECT_FALSE(memo->isReadOnly());
  EXPECT_TRUE(memo->toolTip().isEmpty());
  typeIntoMemo();
  // Typing alone put the dataset into edit mode; no edit() was called for this row.
  EXPECT_TRUE(notlar->editing());
  notlar->post();
  EXPECT_EQ(stored(), q("düz\nmetinek"));

  // Back on the rich row, and a rich text written by code into the plain row.
  notlar->prior();
  EXPECT_TRUE(memo->isReadOnly());
  notlar->next();
  EXPECT_FALSE(memo->isReadOnly());
  notlar->edit();
  notlar->field(QStringLiteral("Aciklama")).setValue(rich);
  // The memo has to react to a changed value within the same row, not just to a move to another
  // one.
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->toPlainText(), richtext::plainText(rich));
  notlar->post();
  // The RTF itself is stored, not the plain text the memo shows.
  EXPECT_EQ(stored(), rich);
}

// A TEST_P body runs only when its suite is instantiated with parameters.
BALMO_ON_BOTH_ENGINES(RichTextMemoTest);

}  // namespace
