/*
 * Edits rich text in a dialog, either for a dataset field or as a file on disk. SelectionChange
 * copies the state of the cursor into the bars, the ruler and the status bar; the button handlers
 * go the other way and merge their one property into the text, with updating_ keeping the first
 * from setting off the second. A ruler marker reports its drop to markerReleased, which turns
 * pixels into points and writes the paragraph's indents. Accepting goes through done(), where
 * writeBack leaves the text in the "choice" property and, after bindField, in the field.
 */
#include "documents/RichBalmo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/RichText.h"

// The editor created last. The destructor clears it only if it still points to the editor being
// destroyed, so an older one closing does not wipe out a newer one.
TFormRichEdit* FormRichEdit = nullptr;

namespace {

// A marker of the ruler: a small triangle the user drags along it. Pressed,
// its middle jumps under the mouse; let go, the editor takes the indent its
// place shows.
class RulerMarker : public QWidget {
 public:
  // The kind decides only which way the triangle points; markerReleased tells the markers apart by
  // their pointers.
  enum Kind { First, Left, Right };
  RulerMarker(Kind kind, TFormRichEdit* editor, QWidget* ruler) : QWidget(ruler), kind_(kind), editor_(editor) {
    setFixedSize(kWidth, 9);
    setCursor(Qt::SizeHorCursor);
  }
  static constexpr int kWidth = 10;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(palette().color(QPalette::Mid));
    const qreal w = width() - 1, h = height() - 1;
    // The first-line marker points down from the top, the others up.
    const QPointF down[] = {{0, 0}, {w, 0}, {w / 2, h}};
    const QPointF up[] = {{0, h}, {w, h}, {w / 2, 0}};
    p.drawPolygon(kind_ == First ? down : up, 3);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // Half the width, 5 of 10 pixels, and not the spot that was hit, so the marker centres itself
    // under the mouse: pressed at 105 on the ruler, it moves to 100. The same offset goes to
    // markerReleased for the way back to points.
    offset_ = width() / 2;
    follow(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (dragging_) follow(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    // Cleared before the editor is told, since markerReleased ends in SelectionChange, which moves
    // the markers itself.
    dragging_ = false;
    editor_->markerReleased(this, offset_);
  }

 private:
  // The event's position is relative to the marker, which moves along with the mouse, so it is
  // turned into ruler coordinates first. Only x changes.
  void follow(QMouseEvent* event) { move(mapToParent(event->pos()).x() - offset_, y()); }

  Kind kind_;
  TFormRichEdit* editor_;
  bool dragging_ = false;
  int offset_ = 0;
};

// The ruler: a tick at every tab stop, as its caption of tabs and bars
// showed, and the line under them.
class RulerPanel : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    for (int x = kTab; x < width(); x += kTab) p.drawLine(x, 11, x, 15);
  }

 private:
  static constexpr int kTab = 48;  // half an inch
};

// Points and the pixels of the ruler and of the paragraph format.
constexpr double kPixelsPerPoint = 4.0 / 3.0;
// Cuts off the fraction, while points() rounds, and so whole points survive the way there and
// back: 10 points give 13 pixels, and 13 pixels are 9.75 points, rounded to 10.
int pixels(int points) { return static_cast<int>(points * kPixelsPerPoint); }
int points(double pixels) { return static_cast<int>(std::lround(pixels / kPixelsPerPoint)); }

// The alignment buttons' tags: the paragraph alignment each sets.
Qt::Alignment alignmentOf(int tag) {
  // The tags are set on the buttons in the constructor. They do not follow the order of the bar:
  // the middle button has 2 and the right one 1.
  switch (tag) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

bool isTextFile(const QString& path) {
  // Only the name decides, not the content: "not.TXT" is plain text and any other ending, or none,
  // is rich text. Opening and saving both ask here, so a file is written in the kind it was read.
  return QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
}

// Qt owns the codec, so callers must not delete it. Rich text files pass through it in both
// directions.
QTextCodec* ansi() { return QTextCodec::codecForName("Windows-1254"); }

// A plain text file: UTF-8 when it reads as such, else the Turkish ANSI code page.
QString decodeText(const QByteArray& bytes) {
  QTextCodec::ConverterState state;
  const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
  // One invalid sequence sends the whole file to the ANSI code page. A "ş" there is the byte FE,
  // which cannot occur in UTF-8; plain ASCII reads the same either way.
  if (state.invalidChars == 0) return utf8;
  return ansi()->toUnicode(bytes);
}

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text, const QString& tip,
                        bool checkable = false) {
  auto* b = new QToolButton(bar);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setToolTip(tip);
  b->setCheckable(checkable);
  // A click must not take the focus from the editor, or typing would not go on where it stopped.
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRaise(true);
  bar->addWidget(b);
  return b;
}

QToolButton* commandButton(QToolBar* bar, const char* name, QAction* action) {
  auto* b = new QToolButton(bar);
  b->setObjectName(QString::fromLatin1(name));
  // The button takes its text, tool tip and enabled state from the action and triggers it when
  // clicked, so the handler is connected once, at the action.
  b->setDefaultAction(action);
  b->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRaise(true);
  bar->addWidget(b);
  return b;
}

}  // namespace

// Also the mark of a text without a file: FileSave compares FileName with it and asks for a name
// when they are equal.
QString TFormRichEdit::untitled() { return L("Açıklama"); }
QString TFormRichEdit::title() { return L("Balmo Ticari Entegre Sistemi Metin Editörü"); }

TFormRichEdit::TFormRichEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormRichEdit"));
  setWindowTitle(L("Balmo Yazım Editörü"));
  // Comes before the ruler exists, yet resizeEvent uses it: Qt holds back the resize event of a
  // hidden widget until it is shown, and by then the constructor has finished.
  resize(720, 480);

  // The commands.
  const auto command = [this](const char* name, const QString& text, const QKeySequence& keys,
                              QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    // SP_CustomBase, the default argument, means "no icon" here; commandButton then shows the text
    // of the action.
    if (icon != QStyle::SP_CustomBase) a->setIcon(style()->standardIcon(icon));
    // A shortcut works only for an action that belongs to a widget. FileExitCmd has no button and
    // is reached by its keys alone, through the dialog.
    addAction(a);
    return a;
  };
  FileNewCmd = command("FileNewCmd", L("&New"), QKeySequence(QStringLiteral("Ctrl+N")), QStyle::SP_FileIcon);
  FileOpenCmd =
      command("FileOpenCmd", L("&Open..."), QKeySequence(QStringLiteral("Ctrl+O")), QStyle::SP_DialogOpenButton);
  FileSaveCmd = command("FileSaveCmd", L("&Save"), QKeySequence(QStringLiteral("Ctrl+S")), QStyle::SP_DialogSaveButton);
  FilePrintCmd = command("FilePrintCmd", L("&Print"), QKeySequence(QStringLiteral("Ctrl+P")));
  FileExitCmd = command("FileExitCmd", L("E&xit"), QKeySequence(QStringLiteral("Alt+X")));
  FileSaveAsCmd = command("FileSaveAsCmd", L("Save &As..."), QKeySequence());
  // The editor answers its own Ctrl+Z, X, C and V; the commands serve the bar.
  EditUndoCmd = command("EditUndoCmd", L("&Undo"), QKeySequence());
  EditCutCmd = command("EditCutCmd", L("Cu&t"), QKeySequence());
  EditCopyCmd = command("EditCopyCmd", L("&Copy"), QKeySequence());
  EditPasteCmd = command("EditPasteCmd", L("&Paste"), QKeySequence());
  EditFontCmd = command("EditFontCmd", L("&Font..."), QKeySequence());
  EditUndoCmd->setToolTip(L("Geri Al (Ctrl+Z)"));
  EditCutCmd->setToolTip(L("Kes (Ctrl+X)"));
  EditCopyCmd->setToolTip(L("Kopyala (Ctrl+C)"));
  EditPasteCmd->setToolTip(L("Yapıştır (Ctrl+V)"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The formatting bar.
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(L("ToolBar1"));
  ToolBar->setIconSize(QSize(16, 16));
  NewButton = commandButton(ToolBar, "NewButton", FileNewCmd);
  OpenButton = commandButton(ToolBar, "OpenButton", FileOpenCmd);
  SaveButton = commandButton(ToolBar, "SaveButton", FileSaveCmd);
  PrintButton = commandButton(ToolBar, "PrintButton", FilePrintCmd);
  FontButton = commandButton(ToolBar, "FontButton", EditFontCmd);
  ToolBar->addSeparator();
  CutButton = commandButton(ToolBar, "CutButton", EditCutCmd);
  CopyButton = commandButton(ToolBar, "CopyButton", EditCopyCmd);
  PasteButton = commandButton(ToolBar, "PasteButton", EditPasteCmd);
  UndoButton = commandButton(ToolBar, "UndoButton", EditUndoCmd);
  ToolBar->addSeparator();
  OkButton = toolButton(ToolBar, "OkButton", L("Tamam (F2)"), L("Kaydet ve Kapat"));
  CloseButton = toolButton(ToolBar, "CloseButton", L("Kapat (Esc)"), L("Kaydetmeden Kapat"));
  layout->addWidget(ToolBar);
  // The format of the text on a bar of its own.
  FormatBar = new QToolBar(this);
  FormatBar->setObjectName(L("ToolBar2"));
  FontName = new QComboBox(FormatBar);
  FontName->setObjectName(L("FontName"));
  QStringList families = QFontDatabase().families();
  families.sort(Qt::CaseInsensitive);
  FontName->addItems(families);
  FontName->setMinimumContentsLength(14);
  FontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FormatBar->addWidget(FontName);
  FontSize = new QSpinBox(FormatBar);
  FontSize->setObjectName(L("FontSize"));
  FontSize->setRange(1, 1638);
  FormatBar->addWidget(FontSize);
  FormatBar->addSeparator();
  BoldButton = toolButton(FormatBar, "BoldButton", L("K"), L("Kalın"), true);
  ItalicButton = toolButton(FormatBar, "ItalicButton", L("T"), L("Eğik"), true);
  UnderlineButton = toolButton(FormatBar, "UnderlineButton", L("A"), L("Altı Çizili"), true);
  QFont f = BoldButton->font();
  f.setBold(true);
  BoldButton->setFont(f);
  f = ItalicButton->font();
  f.setItalic(true);
  ItalicButton->setFont(f);
  f = UnderlineButton->font();
  f.setUnderline(true);
  UnderlineButton->setFont(f);
  FormatBar->addSeparator();
  LeftAlign = toolButton(FormatBar, "LeftAlign", L("Sola"), L("Sola Yasla"), true);
  CenterAlign = toolButton(FormatBar, "CenterAlign", L("Ortala"), L("Ortala"), true);
  RightAlign = toolButton(FormatBar, "RightAlign", L("Sağa"), L("Sağa Yasla"), true);
  LeftAlign->setProperty("tag", 0);
  CenterAlign->setProperty("tag", 2);
  RightAlign->setProperty("tag", 1);
  BulletsButton = toolButton(FormatBar, "BulletsButton", L("• Madde"), L("Madde İşaretleri"), true);
  layout->addWidget(FormatBar);

  TitlePanel = new QLabel(L("Balmo Ticari Entegre Sistemi Yazım Editörü"), this);
  TitlePanel->setObjectName(L("Panel1"));
  TitlePanel->setAlignment(Qt::AlignCenter);
  TitlePanel->setFrameShape(QFrame::StyledPanel);
  f = TitlePanel->font();
  f.setBold(true);
  TitlePanel->setFont(f);
  layout->addWidget(TitlePanel);

  // The ruler.
  Ruler = new RulerPanel(this);
  Ruler->setObjectName(L("Ruler"));
  Ruler->setFixedHeight(26);
  Ruler->setFrameShape(QFrame::Panel);
  Ruler->setFrameShadow(QFrame::Raised);
  // The line and the markers are placed by hand, as the ruler has no layout. The markers are
  // created after the line and so lie above it. The line's width and the place of RightInd hold
  // only until resizeEvent knows the real width.
  RulerLine = new QFrame(Ruler);
  RulerLine->setObjectName(L("RulerLine"));
  RulerLine->setFrameShape(QFrame::HLine);
  RulerLine->setFrameShadow(QFrame::Sunken);
  RulerLine->setGeometry(4, 12, 100, 2);
  FirstInd = new RulerMarker(RulerMarker::First, this, Ruler);
  FirstInd->setObjectName(L("FirstInd"));
  FirstInd->move(2, 2);
  LeftInd = new RulerMarker(RulerMarker::Left, this, Ruler);
  LeftInd->setObjectName(L("LeftInd"));
  LeftInd->move(2, 15);
  RightInd = new RulerMarker(RulerMarker::Right, this, Ruler);
  RightInd->setObjectName(L("RightInd"));
  RightInd->move(100, 15);
  layout->addWidget(Ruler);

  Editor = new QTextEdit(this);
  Editor->setObjectName(L("Editor"));
  Editor->setAcceptRichText(true);
  // Tab is typed into the text instead of moving to the next control.
  Editor->setTabChangesFocus(false);
  // What is typed into an empty editor: the program's own font (the font
  // of its windows), at its size in points.
  const QFont base = QApplication::font();
  QFont editorFont(base.family());
  // A font whose size is given in pixels has a point size of -1; 9 points serve then.
  editorFont.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() : 9);
  Editor->document()->setDefaultFont(editorFont);
  Editor->setCurrentFont(editorFont);
  layout->addWidget(Editor, 1);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(L("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  StatusPanel0 = new QLabel(StatusBar);
  StatusPanel0->setObjectName(L("StatusPanel0"));
  StatusPanel0->setMinimumWidth(180);
  StatusPanel1 = new QLabel(StatusBar);
  StatusPanel1->setObjectName(L("StatusPanel1"));
  StatusBar->addWidget(StatusPanel0);
  StatusBar->addWidget(StatusPanel1, 1);
  layout->addWidget(StatusBar);

  // Commands and buttons.
  const auto on = [this](QAction* action, std::function<void()> work) {
    // openFile and saveFile throw UserError, and Qt does not support exceptions leaving a slot, so
    // the work of an action runs inside guard.
    connect(action, &QAction::triggered, this, [work = std::move(work)] { guard(work); });
  };
  on(FileNewCmd, [this] { FileNew(); });
  on(FileOpenCmd, [this] { FileOpen(); });
  on(FileSaveCmd, [this] { FileSave(); });
  on(FileSaveAsCmd, [this] { FileSaveAs(); });
  on(FilePrintCmd, [this] { FilePrint(); });
  on(FileExitCmd, [this] { reject(); });
  on(EditUndoCmd, [this] { Editor->undo(); });
  on(EditCutCmd, [this] { Editor->cut(); });
  on(EditCopyCmd, [this] { Editor->copy(); });
  on(EditPasteCmd, [this] { Editor->paste(); });
  on(EditFontCmd, [this] { SelectFont(); });
  connectGuarded(BoldButton, &QToolButton::clicked, this, [this] { BoldButtonClick(); });
  connectGuarded(ItalicButton, &QToolButton::clicked, this, [this] { ItalicButtonClick(); });
  connectGuarded(UnderlineButton, &QToolButton::clicked, this, [this] { UnderlineButtonClick(); });
  connectGuarded(BulletsButton, &QToolButton::clicked, this, [this] { BulletsButtonClick(); });
  for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign})
    connectGuarded(b, &QToolButton::clicked, this, [this, b] { AlignButtonClick(b->property("tag").toInt()); });
  connectGuarded(OkButton, &QToolButton::clicked, this, [this] { accept(); });
  connectGuarded(CloseButton, &QToolButton::clicked, this, [this] { reject(); });
  // activated comes only from a choice by the user, but valueChanged on the next line also comes
  // when SelectionChange sets the size. FontSizeChange therefore depends on updating_.
  connect(FontName, qOverload<int>(&QComboBox::activated), this, [this] { guard([this] { FontNameChange(); }); });
  connect(FontSize, qOverload<int>(&QSpinBox::valueChanged), this, [this] { guard([this] { FontSizeChange(); }); });

  // The three signals cover different cases: moving the cursor, changing the selection, and
  // changing the format while the cursor stands still, as the bold button does in an empty
  // paragraph.
  connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
  connect(Editor, &QTextEdit::selectionChanged, this, [this] { SelectionChange(); });
  connect(Editor, &QTextEdit::currentCharFormatChanged, this, [this] { SelectionChange(); });
  connect(Editor->document(), &QTextDocument::modificationChanged, this, [this](bool m) { setModifiedMark(m); });

  FileName = untitled();
  updateCaption();
  SelectionChange();
  Editor->setFocus();
  FormRichEdit = this;
}

TFormRichEdit::~TFormRichEdit() {
  if (FormRichEdit == this) FormRichEdit = nullptr;
}

void TFormRichEdit::updateCaption() {
  setWindowTitle(QStringLiteral("%1 - %2").arg(QFileInfo(FileName).fileName(), title()));
}

void TFormRichEdit::setModifiedMark(bool modified) {
  StatusPanel1->setText(modified ? L("Değiştiriliyor") : QString());
}

void TFormRichEdit::setStoredText(const QString& stored) {
  richtext::read(stored, *Editor->document());
  Editor->moveCursor(QTextCursor::Start);
  // Cleared after the reading, so that loading does not count as a change by the user.
  // modificationChanged comes only when the flag turns, so the mark in the status bar is cleared
  // directly as well.
  Editor->document()->setModified(false);
  setModifiedMark(false);
  SelectionChange();
}

QString TFormRichEdit::storedText() const { return richtext::write(*Editor->document()); }

void TFormRichEdit::bindField(Dataset* dataset, const QString& fieldName, bool post) {
  // The dataset is kept as a plain pointer and is not owned, so it must live until the editor has
  // closed. The post flag matters only in writeBack, when the dataset is not being edited.
  dataset_ = dataset;
  fieldName_ = fieldName;
  post_ = post;
  // A dataset without rows is read only while it is being edited; otherwise the editor keeps the
  // text it has.
  if (dataset_ && dataset_->active() && (dataset_->editing() || !dataset_->isEmpty()))
    setStoredText(textOf(*dataset_, fieldName_));
}

// ---------------------------------------------------------------------------
// Paragraph indents

TFormRichEdit::Indents TFormRichEdit::indents() const {
  // Reverses setIndents. With first 36 and left 18 the margin is 54 points (72 pixels) and the
  // text indent -18 points (-24 pixels); reading back gives left 18 and first 54 - 18 = 36. left
  // must be found first, since first is worked out from it.
  const QTextBlockFormat f = Editor->textCursor().blockFormat();
  Indents i;
  i.left = points(-f.textIndent());
  i.first = points(f.leftMargin()) - i.left;
  i.right = points(f.rightMargin());
  return i;
}

// The first line begins at first, the other lines at first + left: the
// paragraph's margin is where the other lines begin and its text indent
// takes the first line back to its place.
void TFormRichEdit::setIndents(const Indents& i) {
  QTextBlockFormat f;
  f.setLeftMargin((i.first + i.left) * kPixelsPerPoint);
  f.setTextIndent(-i.left * kPixelsPerPoint);
  f.setRightMargin(i.right * kPixelsPerPoint);
  QTextCursor c = Editor->textCursor();
  // The format holds just the three indents, so merging leaves the alignment and list of the
  // selected paragraphs as they were.
  c.mergeBlockFormat(f);
  Editor->setTextCursor(c);
}

void TFormRichEdit::markerReleased(QWidget* marker, int offset) {
  Indents i = indents();
  // Undoes the placing in SelectionChange: 36 points stand at pixel 48 + 2 = 50, and (50 + 5 - 6)
  // / (4/3) is 36.75, cut to 36.
  const auto fromMarker = [offset](QWidget* m) { return static_cast<int>((m->x() + offset - 6) / kPixelsPerPoint); };
  if (marker == FirstInd) {
    i.first = fromMarker(FirstInd);
    // left is measured from first, so it is worked out again from where LeftInd stands, and the
    // other lines stay in place while the first line moves.
    i.left = fromMarker(LeftInd) - i.first;
  } else if (marker == LeftInd) {
    i.left = fromMarker(LeftInd) - i.first;
  } else if (marker == RightInd) {
    // Measured from the right edge, again undoing SelectionChange: an indent of 30 puts the marker
    // 54 pixels before the edge, and (54 + 5 - 2) / (4/3) is 42.75, cut to 42, less 12 is 30.
    i.right = static_cast<int>((Ruler->width() + offset - RightInd->x() - 2) / kPixelsPerPoint) - 12;
  }
  setIndents(i);
  // Moves the markers to the whole points that were stored, which may differ by a pixel from where
  // the mouse let go.
  SelectionChange();
}

void TFormRichEdit::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The line under the ticks keeps the ruler's width less twice its left offset.
  const int left = RulerLine->x();
  RulerLine->resize(Ruler->width() - 2 * left, RulerLine->height());
  // RightInd is placed from the right edge, so it has to move whenever the width changes.
  SelectionChange();
}

void TFormRichEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  SelectionChange();
}

// ---------------------------------------------------------------------------
// The bar and the status bar follow the selection

void TFormRichEdit::SelectionChange() {
  // Setting the controls below would otherwise run FontSizeChange and write the size at the cursor
  // over a selection of mixed sizes. The flag is cleared on the last line, so a return added in
  // between would leave the formatting buttons without effect.
  updating_ = true;
  const Indents i = indents();
  FirstInd->move(pixels(i.first) + 2, FirstInd->y());
  LeftInd->move(pixels(i.left + i.first) + 2, LeftInd->y());
  RightInd->move(Ruler->width() - pixels(i.right + 6) - 6, RightInd->y());

  const QTextCursor cursor = Editor->textCursor();
  const QTextCharFormat format = Editor->currentCharFormat();
  const QFont font = format.font();
  BoldButton->setChecked(font.bold());
  ItalicButton->setChecked(font.italic());
  UnderlineButton->setChecked(font.underline());
  BulletsButton->setChecked(cursor.currentList() != nullptr);
  // The box holds whole points: 10.5 is shown as 10, while the text keeps its 10.5. A format
  // without a point size shows that of the document's default font.
  const int size =
      static_cast<int>(font.pointSizeF() > 0 ? font.pointSizeF() : Editor->document()->defaultFont().pointSizeF());
  FontSize->setValue(size);
  // The family the font resolves to (a generic name such as "Sans Serif"
  // is no entry of the list).
  int family = FontName->findText(font.family());
  if (family < 0) family = FontName->findText(QFontInfo(font).family());
  // If neither name is in the list the index is -1 and the box is blank; FontNameChange ignores
  // the empty text.
  FontName->setCurrentIndex(family);
  const Qt::Alignment align = Editor->alignment() & Qt::AlignHorizontal_Mask;
  // Left is lit whenever neither centre nor right is set, so justified paragraphs show as left
  // too.
  LeftAlign->setChecked(!(align & (Qt::AlignHCenter | Qt::AlignRight)));
  CenterAlign->setChecked(align & Qt::AlignHCenter);
  RightAlign->setChecked(align & Qt::AlignRight);

  // Counts paragraphs, not the lines they wrap into on the screen. Both numbers begin at 0 in Qt,
  // hence the 1 added.
  const int line = cursor.blockNumber() + 1;
  const int column = cursor.positionInBlock() + 1;
  StatusPanel0->setText(QString::asprintf("Satır: %3d   Sütun: %3d", line, column));
  updating_ = false;
}

// ---------------------------------------------------------------------------
// Formatting

void TFormRichEdit::BoldButtonClick() {
  if (updating_) return;
  QTextCharFormat f;
  // The click has already turned the button, so isChecked() is the state wanted. Only the weight
  // is in the format, and merging leaves fonts, sizes and colours within the selection as they
  // are.
  f.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
  Editor->mergeCurrentCharFormat(f);
}

void TFormRichEdit::ItalicButtonClick() {
  if (updating_) return;
  QTextCharFormat f;
  f.setFontItalic(ItalicButton->isChecked());
  Editor->mergeCurrentCharFormat(f);
}

void TFormRichEdit::UnderlineButtonClick() {
  if (updating_) return;
  QTextCharFormat f;
  f.setFontUnderline(UnderlineButton->isChecked());
  Editor->mergeCurrentCharFormat(f);
}

void TFormRichEdit::FontNameChange() {
  if (updating_ || FontName->currentText().isEmpty()) return;
  QTextCharFormat f;
  f.setFontFamily(FontName->currentText());
  Editor->mergeCurrentCharFormat(f);
}

void TFormRichEdit::FontSizeChange() {
  if (updating_) return;
  QTextCharFormat f;
  f.setFontPointSize(FontSize->value());
  Editor->mergeCurrentCharFormat(f);
}

void TFormRichEdit::SelectFont() {
  QFontDialog dialog(Editor->currentFont(), this);
  dialog.setObjectName(L("FontDialog1"));
  if (dialogs::exec(dialog) != QDialog::Accepted) return;
  QTextCharFormat f;
  // Takes over all properties of the chosen font, not one as the buttons do, so a mixed selection
  // comes out uniform.
  f.setFont(dialog.currentFont());
  Editor->mergeCurrentCharFormat(f);
  SelectionChange();
  Editor->setFocus();
}

// Every paragraph of the selection goes into one bulleted list, or out of
// its list, as the button now shows.
void TFormRichEdit::BulletsButtonClick() {
  if (updating_) return;
  const bool on = BulletsButton->isChecked();
  QTextCursor cursor = Editor->textCursor();
  QTextDocument* doc = Editor->document();
  // Without a selection start and end are the same, and only the paragraph of the cursor is
  // handled. A selection that ends at the very start of a paragraph includes that paragraph.
  const QTextBlock last = doc->findBlock(cursor.selectionEnd());
  // Joins the changes to all the paragraphs into one step for undo.
  cursor.beginEditBlock();
  QTextList* list = nullptr;
  for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
    if (on) {
      // The list of the first paragraph, if it has one, takes in the rest; otherwise a new one
      // begins there. With three paragraphs of which only the second is in a list, the first
      // starts a new list, the second is moved over to it and the third is added.
      if (!list) list = b.textList();
      if (!list) {
        QTextCursor at(b);
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        list = at.createList(format);
      } else if (b.textList() != list) {
        if (QTextList* other = b.textList()) other->remove(b);
        list->add(b);
      }
    } else if (QTextList* other = b.textList()) {
      other->remove(b);
      QTextCursor at(b);
      QTextBlockFormat f = at.blockFormat();
      // QTextList::remove gives the list's indent to the paragraph itself, which would leave it
      // shifted to the right without its bullet.
      f.setIndent(0);
      at.setBlockFormat(f);
    }
    // Tested at the end of the round, so that the last paragraph is handled too.
    if (b == last) break;
  }
  cursor.endEditBlock();
  SelectionChange();
}

void TFormRichEdit::AlignButtonClick(int tag) {
  if (updating_) return;
  Editor->setAlignment(alignmentOf(tag));
  // The three buttons can be checked independently of each other; this call unlights the one that
  // was lit before.
  SelectionChange();
}

// ---------------------------------------------------------------------------
// Files

void TFormRichEdit::FileNew() {
  FileName = untitled();
  Editor->clear();
  // A file opened as read-only leaves the editor locked, and a new text must be writable.
  Editor->setReadOnly(false);
  Editor->document()->setModified(false);
  setModifiedMark(false);
  updateCaption();
  SelectionChange();
}

void TFormRichEdit::FileOpen() {
  bool readOnly = false;
  const auto path = dialogs::openFileName(L("Aç"), QCoreApplication::applicationDirPath(),
                                          L("Rich Text Dosyası (*.RTF)|*.RTF|Text Dosyası (*.TXT)|*.TXT"), &readOnly);
  if (!path) return;
  openFile(*path, readOnly);
}

void TFormRichEdit::openFile(const QString& path, bool readOnly) {
  QFile file(path);
  // Fails before anything has changed, so the text, FileName and the caption still belong to the
  // previous file.
  if (!file.open(QIODevice::ReadOnly))
    throw UserError(QStringLiteral("%1 dosyası açılamadı.").arg(QFileInfo(path).fileName()), L("Dosya Aç"));
  const QByteArray bytes = file.readAll();
  if (isTextFile(path))
    Editor->setPlainText(decodeText(bytes));
  else
    richtext::read(ansi()->toUnicode(bytes), *Editor->document());
  FileName = path;
  Editor->setReadOnly(readOnly);
  Editor->moveCursor(QTextCursor::Start);
  Editor->document()->setModified(false);
  setModifiedMark(false);
  updateCaption();
  SelectionChange();
  Editor->setFocus();
}

void TFormRichEdit::saveFile(const QString& path) {
  QFile file(path);
  // Opening already empties an existing file, so a failure further on does not bring its old
  // content back.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw UserError(QStringLiteral("%1 dosyasına yazılamadı.").arg(QFileInfo(path).fileName()), L("Dosya Kaydet"));
  const QByteArray bytes =
      isTextFile(path) ? Editor->toPlainText().toUtf8() : ansi()->fromUnicode(richtext::write(*Editor->document()));
  // A short write throws before the modified flag is cleared, so the text still counts as unsaved.
  if (file.write(bytes) != bytes.size())
    throw UserError(QStringLiteral("%1 dosyasına yazılamadı.").arg(QFileInfo(path).fileName()), L("Dosya Kaydet"));
  file.close();
  Editor->document()->setModified(false);
  setModifiedMark(false);
}

void TFormRichEdit::FileSave() {
  if (FileName == untitled()) {
    FileSaveAs();
    return;
  }
  saveFile(FileName);
}

void TFormRichEdit::FileSaveAs() {
  const auto path = dialogs::saveFileName(L("Farklı Kaydet"), QCoreApplication::applicationDirPath(),
                                          L("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT"),
                                          dialogs::Overwrite::CallerAsks);
  if (!path) return;
  // The file dialog is told to leave the question of overwriting to its caller. Only Yes goes on;
  // No and Cancel both give up the save.
  if (QFileInfo::exists(*path) && dialogs::question(QStringLiteral("OK Üzerine Yaz %1").arg(*path), L("Onay"),
                                                    dialogs::Buttons::YesNoCancel) != dialogs::Answer::Yes)
    return;
  saveFile(*path);
  // Taken over only after saveFile has returned: if it throws, the editor keeps its former name
  // and the next save goes there.
  FileName = *path;
  updateCaption();
}

void TFormRichEdit::FilePrint() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(L("PrintDialog"));
  if (dialogs::exec(dialog) != QDialog::Accepted) return;
  printer.setDocName(FileName);
  Editor->document()->print(&printer);
}

// ---------------------------------------------------------------------------
// Keys and closing

void TFormRichEdit::keyPressEvent(QKeyEvent* event) {
  // The editor has no use for F2 and Escape and passes them up to the dialog. With a modifier held
  // they go on to QDialog.
  if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
    guard([this] { accept(); });
    return;
  }
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormRichEdit::writeBack() {
  const QString text = storedText();
  // Set first, so the text is there for the caller even when no dataset is bound.
  setProperty("choice", text);
  if (!dataset_) return;
  Dataset& d = *dataset_;
  // A record already being edited only receives the value; posting it is left to whoever began the
  // edit, even if post_ is set.
  if (d.editing()) {
    d.field(fieldName_).setValue(text);
    return;
  }
  if (post_) {
    EditScope scope(d);
    d.field(fieldName_).setValue(text);
    scope.post();
    return;
  }
  // Without post_ the record is put into editing and stays so, with the new text in it, for the
  // caller to post or cancel.
  d.edit();
  d.field(fieldName_).setValue(text);
}

void TFormRichEdit::done(int result) {
  // accept() and reject() both end here, and only accepting writes. If writeBack fails, a warning
  // is shown and the dialog stays open, so the text typed is not lost.
  if (result == QDialog::Accepted && !guard([this] { writeBack(); }, ShowAs::Warning)) return;
  QDialog::done(result);
}
