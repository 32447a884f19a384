/*
 * Turns stored RTF into a QTextDocument or into plain text, and a QTextDocument back into RTF;
 * stored text that does not begin as RTF passes through as plain text. On the way in, Reader walks
 * the characters, decodes them and pushes text and paragraph ends to a Sink: DocumentSink builds
 * blocks and lists, PlainSink joins lines. Paragraph formatting reaches the sink only with the
 * paragraph's end, so DocumentSink holds a paragraph's runs until then and looks fonts up in the
 * Reader's table. On the way out, Writer goes over the document twice, because the font table
 * precedes the text.
 */
#include "platform/RichText.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVector>

#include <functional>

namespace richtext {

namespace {

// ---------------------------------------------------------------------------
// Reading
//
// The reader walks the text token by token (groups, control words, control
// symbols, characters) over a stack of group states. Character formatting
// belongs to the group it was set in; paragraph formatting lasts until \pard,
// as the rich-edit control writes it (a bulleted paragraph's \pn group sets
// the bullet of the paragraphs after it). What it reads goes to a Sink: the
// document builder or the plain-text collector.

enum class ListKind { None, Bullet, Numbered };

// The values -1 and 0 mean "not set" and are resolved only in DocumentSink::charFormat. Equality
// decides whether two pieces of text join into one run, so a new field has to be compared here
// too.
struct CharProps {
  bool bold = false, italic = false, underline = false;
  int font = -1;       // index into the font table; -1: the default font
  int halfPoints = 0;  // 0: the document's size
  bool operator==(const CharProps& o) const {
    return bold == o.bold && italic == o.italic && underline == o.underline && font == o.font &&
           halfPoints == o.halfPoints;
  }
};

// Distances are in twips, twentieths of a point. Reader keeps a single ParaProps outside the group
// stack, so a closing brace does not undo it.
struct ParaProps {
  Qt::Alignment align = Qt::AlignLeft;
  int leftTwips = 0, firstTwips = 0, rightTwips = 0;
  ListKind list = ListKind::None;
  QList<QTextOption::Tab> tabs;
  // The type the next tab stop gets: \tqr, \tqc and \tqdec come before the \tx they describe,
  // which sets this back to left.
  QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

enum class Destination { Text, FontTable, Skip, ListDefinition };

// Copied at '{' and dropped at '}'. A nested group therefore inherits its destination, and
// everything inside a skipped group stays skipped.
struct GroupState {
  CharProps chars;
  Destination destination = Destination::Text;
  int unicodeSkip = 1;  // \ucN: characters that stand in for a \uN
};

// Receives the decoded text. Calls to text() come first, then paragraph() with the formatting that
// holds for all of them; finish() comes once, after the input, for text that no paragraph end
// followed.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void text(const QString& text, const CharProps& chars) = 0;
  virtual void paragraph(const ParaProps& para, const CharProps& chars) = 0;
  virtual void finish(const ParaProps& para, const CharProps& chars) = 0;
};

// Destinations whose content is not text of the document, even without \*.
bool skippedDestination(const QString& word) {
  // clang-format off
  static const QStringList words = {
      "annotation", "atnid", "colorschememapping", "colortbl", "datastore", "fldinst", "filetbl", "footer",
      "footerf", "footerl", "footerr", "footnote", "header", "headerf", "headerl", "headerr", "info",
      "latentstyles", "listoverridetable", "listtable", "listtext", "nonshppict", "objdata", "pict", "pntext",
      "revtbl", "rxe", "stylesheet", "tc", "template", "themedata", "txe", "xe"};
  // clang-format on
  return words.contains(word);
}

// Tries the name "windows-N", then "CPN". Zero, negative and unknown pages fall back to
// Windows-1254. Qt owns the codec, so callers must not delete it.
QTextCodec* codecForPage(int page) {
  QTextCodec* codec = nullptr;
  if (page > 0) {
    codec = QTextCodec::codecForName(QByteArray("windows-") + QByteArray::number(page));
    if (!codec) codec = QTextCodec::codecForName(QByteArray("CP") + QByteArray::number(page));
  }
  return codec ? codec : QTextCodec::codecForName("Windows-1254");
}

class Reader {
 public:
  Reader(const QString& input, Sink& sink) : in_(input), sink_(sink) { stack_.push_back(GroupState{}); }

  // Consumes the whole input. Missing closing braces do no harm, since the end of the text simply
  // finishes with whatever state is on top.
  void run() {
    while (pos_ < in_.size()) {
      const QChar c = in_.at(pos_++);
      if (c == QLatin1Char('{')) {
        // The waiting bytes belong to the formatting of the group around this one, so they go out
        // before the stack changes.
        flushBytes();
        skipAfterUnicode_ = 0;
        stack_.push_back(stack_.back());
        starDestination_ = false;
      } else if (c == QLatin1Char('}')) {
        flushBytes();
        skipAfterUnicode_ = 0;
        closeGroup();
      } else if (c == QLatin1Char('\\')) {
        controlSequence();
      } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        // Raw line breaks only lay out the file. Paragraphs end through \par and its relatives, or
        // through a backslash before the break.
        continue;
      } else if (c == QLatin1Char('\t')) {
        flushBytes();
        if (!skipOne()) emitText(QStringLiteral("\t"));
      } else if (c.unicode() < 0x80) {
        if (!skipOne()) addByte(char(c.unicode()));
      } else {
        // A character outside ASCII stored as such: already Unicode.
        flushBytes();
        if (!skipOne()) emitText(QString(c));
      }
    }
    flushBytes();
    sink_.finish(para_, state().chars);
  }

 private:
  GroupState& state() { return stack_.back(); }

  void closeGroup() {
    // A last font name without its ';' is still stored. If the name was already ended, the buffer
    // is empty and this does nothing.
    if (state().destination == Destination::FontTable) endFontName();
    // The bottom state stays, because state() needs an entry at any time.
    if (stack_.size() > 1) stack_.pop_back();  // a surplus '}' is ignored
  }

  // True when the character is one of those that stand in for the last \uN.
  bool skipOne() {
    if (skipAfterUnicode_ <= 0) return false;
    --skipAfterUnicode_;
    return true;
  }

  // The destination decides where a byte goes: into a font name up to its ';', into the waiting
  // text, or nowhere. Bullet texts inside a \pn group are dropped here.
  void addByte(char b) {
    if (state().destination == Destination::FontTable) {
      if (b == ';') {
        endFontName();
      } else {
        fontName_.append(b);
      }
      return;
    }
    if (state().destination != Destination::Text) return;
    bytes_.append(b);
  }

  // Decodes the waiting bytes as one piece, so the bytes of a multi-byte character stay together.
  // It has to run before the codec, the formatting or the group changes, since it uses the current
  // ones.
  void flushBytes() {
    if (bytes_.isEmpty()) return;
    const QString text = codec_->toUnicode(bytes_);
    bytes_.clear();
    sink_.text(text, state().chars);
  }

  void emitText(const QString& text) {
    if (state().destination != Destination::Text) return;
    flushBytes();
    sink_.text(text, state().chars);
  }

  // The first name given for a font number wins. Empty names are ignored, which makes a second
  // call at the closing brace harmless.
  void endFontName() {
    const QString name = codec_->toUnicode(fontName_).trimmed();
    fontName_.clear();
    if (fontNumber_ >= 0 && !name.isEmpty() && !fonts_.contains(fontNumber_)) fonts_.insert(fontNumber_, name);
  }

  static bool isLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
  }
  static bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
  static bool isHexDigit(QChar c) {
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
  }

  // Starts with pos_ just past the backslash and leaves it past the whole sequence. A backslash at
  // the very end of the input is ignored.
  void controlSequence() {
    if (pos_ >= in_.size()) return;
    const QChar c = in_.at(pos_);
    if (isLetter(c)) {
      const int start = pos_;
      while (pos_ < in_.size() && isLetter(in_.at(pos_)) && pos_ - start < 32) ++pos_;
      const QString word = in_.mid(start, pos_ - start);
      bool hasParam = false, negative = false;
      qint64 param = 0;
      // The '-' belongs to the word only when a digit follows; otherwise it stays in the input and
      // is read as text.
      if (pos_ < in_.size() && in_.at(pos_) == QLatin1Char('-') && pos_ + 1 < in_.size() && isDigit(in_.at(pos_ + 1))) {
        negative = true;
        ++pos_;
      }
      // Digits after the tenth are consumed but not counted, so param cannot overflow 64 bits:
      // \fs99999999999 gives 9999999999, which the call below limits to INT_MAX.
      for (int digits = 0; pos_ < in_.size() && isDigit(in_.at(pos_)); ++pos_, ++digits)
        if (digits < 10) param = param * 10 + in_.at(pos_).digitValue(), hasParam = true;
      // One blank ends the word and is swallowed; a second one is text, so "\b  x" yields " x".
      if (pos_ < in_.size() && in_.at(pos_) == QLatin1Char(' ')) ++pos_;
      if (negative) param = -param;
      controlWord(word, hasParam, int(qBound<qint64>(INT_MIN, param, INT_MAX)));
      return;
    }
    ++pos_;
    // This branch does not flush, so successive \'hh bytes gather and are decoded together.
    if (c == QLatin1Char('\'')) {
      int digits = 0;  // a cut-off \'h gives no character
      while (digits < 2 && pos_ + digits < in_.size() && isHexDigit(in_.at(pos_ + digits))) ++digits;
      const int value = in_.mid(pos_, digits).toInt(nullptr, 16);
      pos_ += digits;
      if (skipOne() || digits < 2) return;
      addByte(char(value));
      return;
    }
    flushBytes();
    if (c == QLatin1Char('*')) {
      starDestination_ = true;
      return;
    }
    if (skipOne()) return;
    switch (c.unicode()) {
      case '\\':
      case '{':
      case '}': addByte(char(c.unicode())); break;
      case '~': emitText(QString(QChar(0x00A0))); break;
      case '-': emitText(QString(QChar(0x00AD))); break;
      case '_': emitText(QString(QChar(0x2011))); break;
      // With "\r\n" after the backslash, the '\r' ends the paragraph and run() then ignores the
      // '\n', so only one paragraph ends.
      case '\r':
      case '\n': endParagraph(); break;
      case '\t': emitText(QStringLiteral("\t")); break;
      default: break;  // \| \: and the like carry nothing shown
    }
  }

  // Paragraph ends inside skipped groups, such as a page header, add no empty lines to the
  // document.
  void endParagraph() {
    if (state().destination != Destination::Text) return;
    flushBytes();
    sink_.paragraph(para_, state().chars);
  }

  void controlWord(const QString& w, bool hasParam, int n) {
    flushBytes();
    GroupState& s = state();
    // The mark from \* holds for the one word after it, so it is taken and cleared before any
    // return.
    const bool star = starDestination_;
    starDestination_ = false;

    if (w == QLatin1String("bin")) {  // binary data: n characters follow
      // The data is jumped over in every destination, because its characters could look like
      // braces or backslashes. The jump stops at the end of the input.
      if (hasParam && n > 0) pos_ = int(qMin<qint64>(in_.size(), qint64(pos_) + n));
      return;
    }
    if (w == QLatin1String("u")) {
      if (!hasParam || skipOne()) return;
      emitText(QString(QChar(ushort(n < 0 ? n + 65536 : n))));
      skipAfterUnicode_ = s.unicodeSkip;
      return;
    }
    if (skipOne()) return;

    // Destinations
    if (w == QLatin1String("pn")) {
      // Tested before the check for \*, which would otherwise skip "{\*\pn ...}" and lose the
      // list. The kind is stored in para_, so it outlives the group until \pard. Within skipped
      // groups the word has no effect.
      if (s.destination != Destination::Text) return;
      s.destination = Destination::ListDefinition;
      // A list until a level word says which kind; a kind set earlier is kept.
      if (para_.list == ListKind::None) para_.list = ListKind::Bullet;
      return;
    }
    if (s.destination == Destination::ListDefinition) {
      if (w == QLatin1String("pnlvlblt"))
        para_.list = ListKind::Bullet;
      else if (w == QLatin1String("pnlvlbody"))
        para_.list = ListKind::Numbered;
      return;  // the rest of the list definition: the bullet's font, indents, texts
    }
    if (w == QLatin1String("fonttbl")) {
      s.destination = Destination::FontTable;
      return;
    }
    // The destination is set on the current group only, so its closing brace brings back the one
    // before.
    if (star || skippedDestination(w)) {
      s.destination = Destination::Skip;
      return;
    }
    // Only \fN matters here: it begins a new entry and drops a name left unfinished. Character set
    // and family words are ignored.
    if (s.destination == Destination::FontTable) {
      if (w == QLatin1String("f") && hasParam) {
        fontName_.clear();
        fontNumber_ = n;
      }
      return;
    }
    if (s.destination == Destination::Skip) return;

    // Document
    if (w == QLatin1String("ansicpg")) {
      codec_ = codecForPage(n);
    } else if (w == QLatin1String("deff")) {
      defaultFont_ = n;
    } else if (w == QLatin1String("uc")) {
      s.unicodeSkip = qMax(0, n);
    }
    // Characters
    else if (w == QLatin1String("plain")) {
      s.chars = CharProps{};
    } else if (w == QLatin1String("b")) {
      // \b and \b1 switch on, \b0 switches off; the italic and underline words work the same way.
      s.chars.bold = !hasParam || n != 0;
    } else if (w == QLatin1String("i")) {
      s.chars.italic = !hasParam || n != 0;
    } else if (w == QLatin1String("ulnone")) {
      s.chars.underline = false;
    } else if (w == QLatin1String("ul") || w == QLatin1String("uld") || w == QLatin1String("uldb") ||
               w == QLatin1String("ulw") || w == QLatin1String("uldash") || w == QLatin1String("ulth")) {
      s.chars.underline = !hasParam || n != 0;
    } else if (w == QLatin1String("f")) {
      if (hasParam) s.chars.font = n;
    } else if (w == QLatin1String("fs")) {
      // The size is in half points, so \fs22 is 11 points. Zero and negative sizes leave the
      // current one, and larger ones stop at 3276.
      if (hasParam && n > 0) s.chars.halfPoints = qMin(n, 3276);
    }
    // Paragraphs
    else if (w == QLatin1String("par") || w == QLatin1String("page") || w == QLatin1String("sect") ||
             w == QLatin1String("row")) {
      // Tables have no structure in the editor: each \cell becomes a tab and \row ends the
      // paragraph, so a row with cells a and b reads as "a", tab, "b", tab.
      endParagraph();
    } else if (w == QLatin1String("pard")) {
      // Clears the list kind and the tab stops along with alignment and indents; character
      // formatting is untouched.
      para_ = ParaProps{};
    } else if (w == QLatin1String("ql")) {
      para_.align = Qt::AlignLeft;
    } else if (w == QLatin1String("qc")) {
      para_.align = Qt::AlignHCenter;
    } else if (w == QLatin1String("qr")) {
      para_.align = Qt::AlignRight;
    } else if (w == QLatin1String("qj")) {
      para_.align = Qt::AlignJustify;
    } else if (w == QLatin1String("li")) {
      para_.leftTwips = n;
    } else if (w == QLatin1String("fi")) {
      para_.firstTwips = n;
    } else if (w == QLatin1String("ri")) {
      para_.rightTwips = n;
    } else if (w == QLatin1String("tqr")) {
      para_.nextTabType = QTextOption::RightTab;
    } else if (w == QLatin1String("tqc")) {
      para_.nextTabType = QTextOption::CenterTab;
    } else if (w == QLatin1String("tqdec")) {
      para_.nextTabType = QTextOption::DelimiterTab;
    } else if (w == QLatin1String("tx") || w == QLatin1String("tb")) {
      // Twenty twips make one unit of the document, so \tx1440 puts the stop at 72. Writer
      // multiplies by 20 on the way back.
      QTextOption::Tab tab(n / 20.0, para_.nextTabType);
      // Decimal tabs align at the comma.
      if (tab.type == QTextOption::DelimiterTab) tab.delimiter = QLatin1Char(',');
      para_.tabs.append(tab);
      para_.nextTabType = QTextOption::LeftTab;
    }
    // Special characters
    else if (w == QLatin1String("tab") || w == QLatin1String("cell")) {
      emitText(QStringLiteral("\t"));
    } else if (w == QLatin1String("line")) {
      // A line break within the paragraph: the separator keeps both lines in the same block.
      emitText(QString(QChar::LineSeparator));
    } else if (w == QLatin1String("emdash")) {
      emitText(QString(QChar(0x2014)));
    } else if (w == QLatin1String("endash")) {
      emitText(QString(QChar(0x2013)));
    } else if (w == QLatin1String("bullet")) {
      emitText(QString(QChar(0x2022)));
    } else if (w == QLatin1String("lquote")) {
      emitText(QString(QChar(0x2018)));
    } else if (w == QLatin1String("rquote")) {
      emitText(QString(QChar(0x2019)));
    } else if (w == QLatin1String("ldblquote")) {
      emitText(QString(QChar(0x201C)));
    } else if (w == QLatin1String("rdblquote")) {
      emitText(QString(QChar(0x201D)));
    }
    // Any other word is formatting the editor does not offer.
  }

 public:
  // Public because DocumentSink looks families up while the reader runs. It does so at a
  // paragraph's end, so the font table must have been read by then.
  QHash<int, QString> fonts_;
  int defaultFont_ = 0;

 private:
  // A reference, not a copy: the input has to outlive the reader.
  const QString& in_;
  Sink& sink_;
  int pos_ = 0;
  QVector<GroupState> stack_;
  ParaProps para_;
  QTextCodec* codec_ = codecForPage(1254);
  // Bytes waiting to be decoded, of the text and of the current font name. They are kept apart
  // because only the text is sent to the sink.
  QByteArray bytes_, fontName_;
  int fontNumber_ = -1;
  int skipAfterUnicode_ = 0;
  bool starDestination_ = false;
};

// Collects the characters: paragraphs on lines of their own.
class PlainSink : public Sink {
 public:
  QString out;
  // Writes the owed line break first, then replaces characters that plain text does without: soft
  // hyphens vanish, non-breaking blanks and hyphens become ordinary ones.
  void text(const QString& text, const CharProps&) override {
    out += open_;
    open_.clear();
    for (const QChar c : text) {
      switch (c.unicode()) {
        case QChar::LineSeparator: out += QLatin1Char('\n'); break;
        case 0x00A0: out += QLatin1Char(' '); break;
        case 0x00AD: break;
        case 0x2011: out += QLatin1Char('-'); break;
        default: out += c;
      }
    }
  }
  // The break is only owed here, so the last paragraph leaves none behind: "a\par b\par" gives "a"
  // and "b" on two lines with nothing after "b". Empty paragraphs between them still count.
  void paragraph(const ParaProps&, const CharProps&) override {
    out += open_;
    open_ = QStringLiteral("\n");
  }
  void finish(const ParaProps&, const CharProps&) override {}

 private:
  QString open_;  // the line break owed to the paragraph before
};

// Builds the document: a block per paragraph, a fragment per run; bulleted
// paragraphs in a row share one list.
class DocumentSink : public Sink {
 public:
  // Expects an emptied document, as the first paragraph reuses the block it already has. The
  // reader must outlive this object.
  DocumentSink(QTextDocument& doc, const Reader* reader) : cursor_(&doc), reader_(reader) {}

  void text(const QString& text, const CharProps& chars) override {
    if (text.isEmpty()) return;
    // Each control word cuts the text into pieces, even one that changes nothing; pieces with
    // equal formatting are joined again here.
    if (!runs_.isEmpty() && runs_.last().chars == chars)
      runs_.last().text += text;
    else
      runs_.append({text, chars});
  }

  void paragraph(const ParaProps& para, const CharProps& chars) override { flush(para, chars); }

  void finish(const ParaProps& para, const CharProps& chars) override {
    // Text without a closing \par still gets its block. After a final \par there is no extra empty
    // one, while input with no paragraphs at all formats the first block.
    if (!runs_.isEmpty() || first_) flush(para, chars);
  }

 private:
  QTextCharFormat charFormat(const CharProps& c) const {
    QTextCharFormat f;
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    if (c.halfPoints > 0) f.setFontPointSize(c.halfPoints / 2.0);
    const int index = c.font >= 0 ? c.font : reader_->defaultFont_;
    // An unknown font number falls back to the default font's name. If that is missing too, no
    // family is set and the document's own font applies.
    const QString family = reader_->fonts_.value(index, reader_->fonts_.value(reader_->defaultFont_));
    if (!family.isEmpty()) f.setFontFamily(family);
    return f;
  }

  // Writes one paragraph: block first, then list membership, then the runs, which are cleared for
  // the next paragraph.
  void flush(const ParaProps& para, const CharProps& chars) {
    QTextBlockFormat block;
    block.setAlignment(para.align);
    block.setLeftMargin(para.leftTwips / 20.0);
    block.setTextIndent(para.firstTwips / 20.0);
    block.setRightMargin(para.rightTwips / 20.0);
    if (!para.tabs.isEmpty()) block.setTabPositions(para.tabs);
    // An empty paragraph has no run to take its formatting from, so the one in force at its end is
    // used.
    const QTextCharFormat blockChars = charFormat(runs_.isEmpty() ? chars : runs_.first().chars);
    if (first_) {
      cursor_.setBlockFormat(block);
      cursor_.setBlockCharFormat(blockChars);
      first_ = false;
    } else {
      cursor_.insertBlock(block, blockChars);
    }
    if (para.list == ListKind::None) {
      // A paragraph outside a list ends the list, so a later one starts again at 1.
      list_ = nullptr;
    } else {
      const QTextListFormat::Style style =
          para.list == ListKind::Numbered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
      // Neighbours of the same style share one list, which keeps the numbering going; a change of
      // style starts a new list.
      if (list_ && list_->format().style() == style) {
        list_->add(cursor_.block());
      } else {
        QTextListFormat format;
        format.setStyle(style);
        list_ = cursor_.createList(format);
      }
    }
    for (const Run& r : qAsConst(runs_)) cursor_.insertText(r.text, charFormat(r.chars));
    runs_.clear();
  }

  struct Run {
    QString text;
    CharProps chars;
  };
  QTextCursor cursor_;
  const Reader* reader_;
  QVector<Run> runs_;
  QTextList* list_ = nullptr;
  bool first_ = true;
};

// ---------------------------------------------------------------------------
// Writing

QString twips(double points) { return QString::number(qRound(points * 20)); }

// Builds the RTF in body_ and remembers the formatting last written, so runs only write what
// changes. It refers to the document, which must outlive it.
class Writer {
 public:
  explicit Writer(const QTextDocument& doc) : doc_(doc), codec_(QTextCodec::codecForName("Windows-1254")) {}

  QString run() {
    const QFont base = doc_.defaultFont();
    bool lists = false;
    // First pass: finds the families the text uses and whether there are lists, both needed for
    // the font table.
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
      lists = lists || b.textList();
      for (auto it = b.begin(); !it.atEnd(); ++it) fontIndex(effectiveFont(it.fragment().charFormat()).family());
    }
    if (fonts_.isEmpty()) fontIndex(base.family());
    // The bullet font takes the number after the families found so far; it stays -1 when there are
    // no lists.
    if (lists) symbolFont_ = fonts_.size();

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl");
    for (int i = 0; i < fonts_.size(); ++i)
      out += QStringLiteral("{\\f%1\\fnil\\fcharset162 %2;}").arg(i).arg(escaped(fonts_.at(i)));
    if (symbolFont_ >= 0) out += QStringLiteral("{\\f%1\\fnil\\fcharset2 Symbol;}").arg(symbolFont_);
    out += QStringLiteral("}\n\\viewkind4\\uc1");
    body_.swap(out);
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) paragraph(b);
    body_ += QStringLiteral("}\n");
    return body_;
  }

 private:
  // Fills what the run leaves open from the document's default font. A size in pixels is converted
  // at 96 per inch, so 16 pixels are 12 points; without any size 12 is taken.
  QFont effectiveFont(const QTextCharFormat& f) const {
    QFont font = f.font().resolve(doc_.defaultFont());
    if (font.pointSizeF() <= 0) font.setPointSizeF(font.pixelSize() > 0 ? font.pixelSize() * 0.75 : 12);
    return font;
  }

  int fontIndex(const QString& family) {
    int i = fonts_.indexOf(family);
    if (i < 0) {
      i = fonts_.size();
      fonts_.append(family);
    }
    return i;
  }

  // Leaves the word open: if plain text comes next, literal() adds a blank, since "\b" followed
  // directly by "x" would read as the word "bx".
  void word(const QString& w) {
    body_ += QLatin1Char('\\');
    body_ += w;
    delimit_ = true;
  }

  void paragraph(const QTextBlock& b) {
    // Resets the paragraph before, so only settings that differ from the defaults follow. It must
    // precede the list group, because \pard clears the list on reading. Character formatting
    // carries on across it.
    word(QStringLiteral("pard"));
    if (const QTextList* list = b.textList()) {
      const bool numbered = list->format().style() == QTextListFormat::ListDecimal;
      const QString sym = QString::number(symbolFont_);
      if (numbered) {
        // \pntext holds the number as finished text for programs that do not know \pn; Reader
        // skips it and uses the \pn group. itemNumber() counts from 0.
        body_ += QStringLiteral("{\\pntext\\f%1 %2.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0{\\pntxta .}}")
                     .arg(QString::number(chars_.valid ? fontIndex(chars_.family) : 0))
                     .arg(list->itemNumber(b) + 1);
      } else {
        body_ +=
            QStringLiteral("{\\pntext\\f%1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf%1\\pnindent0{\\pntxtb\\'B7}}").arg(sym);
      }
      delimit_ = false;
    }
    const QTextBlockFormat f = b.blockFormat();
    if (f.textIndent() != 0) word(QStringLiteral("fi") + twips(f.textIndent()));
    if (f.leftMargin() != 0) word(QStringLiteral("li") + twips(f.leftMargin()));
    if (f.rightMargin() != 0) word(QStringLiteral("ri") + twips(f.rightMargin()));
    // Left is what \pard sets, so it needs no word.
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
      word(QStringLiteral("qc"));
    else if (align & Qt::AlignRight)
      word(QStringLiteral("qr"));
    else if (align & Qt::AlignJustify)
      word(QStringLiteral("qj"));
    // The word for the type comes before the position, the order in which the reader applies it.
    for (const QTextOption::Tab& tab : f.tabPositions()) {
      if (tab.type == QTextOption::RightTab)
        word(QStringLiteral("tqr"));
      else if (tab.type == QTextOption::CenterTab)
        word(QStringLiteral("tqc"));
      else if (tab.type == QTextOption::DelimiterTab)
        word(QStringLiteral("tqdec"));
      word(QStringLiteral("tx") + twips(tab.position));
    }
    bool any = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      runFormat(effectiveFont(fragment.charFormat()));
      text(fragment.text());
      any = true;
    }
    // An empty paragraph writes its block's formatting, so its size survives the round trip.
    if (!any) runFormat(effectiveFont(b.charFormat()));
    word(QStringLiteral("par"));
    // The line break ends \par and is ignored on reading, so no blank is due.
    body_ += QLatin1Char('\n');
    delimit_ = false;
  }

  // The character formatting of a run, as the words that change it.
  void runFormat(const QFont& font) {
    const int index = fontIndex(font.family());
    const int half = qRound(font.pointSizeF() * 2);
    if (!chars_.valid || chars_.family != font.family()) word(QStringLiteral("f") + QString::number(index));
    if (!chars_.valid || chars_.half != half) word(QStringLiteral("fs") + QString::number(half));
    // Before the first run nothing has been written, and a reader starts with bold off: only "on"
    // needs a word then. Later each change is written, in either direction. Italic and underline
    // follow the same rule.
    if (!chars_.valid ? font.bold() : chars_.bold != font.bold())
      word(font.bold() ? QStringLiteral("b") : QStringLiteral("b0"));
    if (!chars_.valid ? font.italic() : chars_.italic != font.italic())
      word(font.italic() ? QStringLiteral("i") : QStringLiteral("i0"));
    if (!chars_.valid ? font.underline() : chars_.underline != font.underline())
      word(font.underline() ? QStringLiteral("ul") : QStringLiteral("ulnone"));
    chars_ = {true, font.family(), half, font.bold(), font.italic(), font.underline()};
  }

  void literal(const QString& s) {
    if (delimit_) body_ += QLatin1Char(' ');
    delimit_ = false;
    body_ += s;
  }

  QString escaped(const QString& s) const {
    QString out;
    for (const QChar c : s) {
      const ushort u = c.unicode();
      if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
        out += QLatin1Char('\\');
        out += c;
      } else if (u >= 0x20 && u < 0x7F) {
        out += c;
      } else if (u >= 0x80 && codec_->canEncode(c)) {
        const QByteArray b = codec_->fromUnicode(QString(c));
        if (b.size() == 1) {
          out += QStringLiteral("\\'%1").arg(uchar(b.at(0)), 2, 16, QLatin1Char('0'));
          continue;
        }
        out += QStringLiteral("\\u%1?").arg(short(u));
      } else if (u >= 0x20) {
        out += QStringLiteral("\\u%1?").arg(short(u));
      }
    }
    return out;
  }

  void text(const QString& s) {
    for (const QChar c : s) {
      switch (c.unicode()) {
        case '\t': word(QStringLiteral("tab")); continue;
        case QChar::LineSeparator: word(QStringLiteral("line")); continue;
        case QChar::ObjectReplacementCharacter: continue;  // pictures are not kept
        // These three have control symbols of their own and are caught before escaped(), which
        // would write this one as \'a0. A control symbol needs no blank after it.
        case 0x00A0:
          body_ += QStringLiteral("\\~");
          delimit_ = false;
          continue;
        case 0x00AD:
          body_ += QStringLiteral("\\-");
          delimit_ = false;
          continue;
        case 0x2011:
          body_ += QStringLiteral("\\_");
          delimit_ = false;
          continue;
        default: break;
      }
      const QString e = escaped(QString(c));
      // Escaped backslashes and braces go to literal() like ordinary characters; the other escapes
      // start with a backslash, which already ends an open word.
      if (e.startsWith(QLatin1Char('\\')) && e != QLatin1String("\\\\") && e != QLatin1String("\\{") &&
          e != QLatin1String("\\}")) {
        body_ += e;  // \'hh and \uN? end themselves
        delimit_ = false;
      } else {
        literal(e);
      }
    }
  }

  // The formatting last written to the output; valid is false until the first run.
  struct Chars {
    bool valid = false;
    QString family;
    int half = 0;
    bool bold = false, italic = false, underline = false;
  };
  const QTextDocument& doc_;
  QTextCodec* codec_;
  QStringList fonts_;
  int symbolFont_ = -1;
  QString body_;
  Chars chars_;
  bool delimit_ = false;
};

}  // namespace

// White space before the opening brace is allowed. Empty text is not RTF.
bool isRtf(const QString& text) {
  int i = 0;
  while (i < text.size() && text.at(i).isSpace()) ++i;
  return QStringRef(&text, i, text.size() - i).startsWith(QLatin1String("{\\rtf"));
}

// Replaces the document's content. Text that is not RTF is set as it stands, with no formatting
// read from it.
void read(const QString& stored, QTextDocument& doc) {
  if (!isRtf(stored)) {
    doc.setPlainText(stored);
    return;
  }
  doc.clear();
  // Reader needs a sink when it is built and the builder needs the reader, so this one stands
  // between them and passes calls on. Its inner pointer has to be set before run().
  struct Late : Sink {  // the reader holds the font table the builder needs
    DocumentSink* inner = nullptr;
    void text(const QString& t, const CharProps& c) override { inner->text(t, c); }
    void paragraph(const ParaProps& p, const CharProps& c) override { inner->paragraph(p, c); }
    void finish(const ParaProps& p, const CharProps& c) override { inner->finish(p, c); }
  } late;
  Reader reader(stored, late);
  DocumentSink builder(doc, &reader);
  late.inner = &builder;
  reader.run();
  // Filling the document counts as changes to it; clearing the flag lets later edits show up as
  // the first ones.
  doc.setModified(false);
}

// The default font is set first and shows wherever the stored text names no font or size.
void read(const QString& stored, QTextDocument& doc, const QFont& defaultFont) {
  doc.setDefaultFont(defaultFont);
  read(stored, doc);
}

// The result begins with "{\rtf", so isRtf() recognises it when it is read back.
QString write(const QTextDocument& doc) { return Writer(doc).run(); }

// Text that is not RTF comes back unchanged, without the replacements PlainSink makes.
QString plainText(const QString& stored) {
  if (!isRtf(stored)) return stored;
  PlainSink sink;
  Reader(stored, sink).run();
  return sink.out;
}

}  // namespace richtext
