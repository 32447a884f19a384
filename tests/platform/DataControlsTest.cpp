/*
 * Drives data-bound controls with real keystrokes and focus changes against an in-memory SQLite
 * database. The fixture creates and fills two tables, opens their datasets, binds the controls to
 * the fields and activates the window, because typed text is written to its field when the control
 * loses the focus. Typing puts the dataset into Edit and leaves the text pending; leaving the
 * control or pressing Enter converts and validates it, and post() carries the field to the table.
 * Check boxes, combos, pictures and the calendar write at once instead. Refusals are read from a
 * dialogs::Script, which records the messages shown.
 */
#include "platform/DataControls.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ControlTexts.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"


namespace {

// Builds a small one-colour picture in memory. Encoding the same colour again gives the same
// bytes, so a test can compare a stored blob with a fresh call.
QByteArray pngBytes(QColor color) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A window of controls bound to an in-memory stock table, shown and active so
// that the focus moves as it does for a user.
class DataControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An in-memory SQLite database lives only as long as its connection, so each test creates its
    // tables here and starts from the same two stock rows.
    db.open();
    const Dialect& d = db.dialect();
    db.exec(QStringLiteral("CREATE TABLE Grup (Kod %1 PRIMARY KEY, Ad %2)")
                .arg(d.columnType(FieldType::String, 10), d.columnType(FieldType::String, 30)));
    // Hand-made, not the model's Stok: the platform layer is tested without the schema.
    db.exec(QStringLiteral("CREATE TABLE Stok (%1, Kod %2, Fiyat %3, Tarih %4, Aktif %5, Birim %6, Grup_Kod %7, "
                           "Aciklama %8, Resim %9)")
                .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                     d.columnType(FieldType::Float), d.columnType(FieldType::DateTime),
                     d.columnType(FieldType::String, 5), d.columnType(FieldType::String, 10),
                     d.columnType(FieldType::String, 10), d.columnType(FieldType::Memo),
                     d.columnType(FieldType::Blob)));
    // The first entry spells out std::pair so that the type of the list can be deduced; the bare
    // braces after it take that type. The names hold Turkish letters, hence fromUtf8.
    for (const auto& [kod, ad] : {std::pair{"G1", "Gıda"}, {"G2", "Temizlik"}, {"G3", "Kırtasiye"}})
      db.exec(QStringLiteral("INSERT INTO Grup (Kod, Ad) VALUES (:K, :A)"),
              {{QStringLiteral("K"), QString::fromUtf8(kod)}, {QStringLiteral("A"), QString::fromUtf8(ad)}});
    db.exec(QStringLiteral("INSERT INTO Stok (Kod, Fiyat, Tarih, Aktif, Birim, Grup_Kod, Aciklama, Resim) "
                           "VALUES ('A1', 1234.5, :T, 'True', 'Kg', 'G2', :M, :R)"),
            {{QStringLiteral("T"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
             {QStringLiteral("M"), QStringLiteral("iki\nsatır")},
             {QStringLiteral("R"), pngBytes(Qt::red)}});
    // Leaves Tarih, Aciklama and Resim null, against a first row that fills them all, so that
    // moving between the two shows each control with and without a value. Identity numbers follow
    // the order of insertion: A1 is 1 and B2 is 2.
    db.exec(QStringLiteral("INSERT INTO Stok (Kod, Fiyat, Aktif, Birim, Grup_Kod) VALUES ('B2', 7, 'False', 'Adet', 'G1')"));

    grup.setSql(QStringLiteral("SELECT * FROM Grup ORDER BY Kod"));
    grup.open();
    stok.setSql(QStringLiteral("SELECT * FROM Stok ORDER BY Kayit_No"));
    // Set before the dataset opens, so that the first display already uses it: 1234.5 appears as
    // "1.234,50".
    stok.field(QStringLiteral("Fiyat")).displayFormat = QStringLiteral("#,##0.00");
    stok.open();

    auto* form = new QFormLayout(&window);
    // Returns the control with its own type, so that the result can go straight into the typed
    // member. The field name doubles as the label of the form row.
    auto add = [&](auto* control, const char* field) {
      form->addRow(QString::fromLatin1(field), control);
      control->bind(&stok, QString::fromLatin1(field));
      return control;
    };
    kod = add(new DBEdit, "Kod");
    fiyat = add(new DBNumberEdit, "Fiyat");
    tarih = add(new DBDateEdit, "Tarih");
    aktif = add(new DBCheckBox(QStringLiteral("Aktif")), "Aktif");
    birim = new DBComboBox;
    birim->addItems({QStringLiteral("Adet"), QStringLiteral("Kg"), QStringLiteral("Lt")});
    add(birim, "Birim");
    grupKod = new DBLookupCombo;
    // Kod is the value stored in the record and Ad is what the user reads: a stored G2 shows as
    // "Temizlik".
    grupKod->setList(&grup, QStringLiteral("Kod"), QStringLiteral("Ad"));
    add(grupKod, "Grup_Kod");
    aciklama = add(new DBMemo, "Aciklama");
    resim = add(new DBImage, "Resim");
    resim->setMinimumSize(40, 30);
    navigator = new DBNavigator;
    navigator->bind(&stok);
    form->addRow(navigator);

    window.show();
    QApplication::setActiveWindow(&window);
    // Focus events need an active window, and the writing of typed text hangs on them. A failed
    // assertion here skips the test body instead of letting it fail in confusing ways.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // What each control shows, in a form easy to compare.
  QStringList shown() const {
    // The places in this list matter: tests compare it whole and also take entry 0 as the code
    // box.
    return {kod->text(),
            fiyat->text(),
            tarih->text(),
            aktif->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]"),
            birim->currentText(),
            grupKod->currentText(),
            aciklama->toPlainText(),
            resim->pixmap(Qt::ReturnByValue).isNull() ? QStringLiteral("-") : QStringLiteral("resim")};
  }

  bool allEnabled(bool on) const {
    // True only when the whole set agrees with the argument. With some controls on and some off,
    // both allEnabled(true) and allEnabled(false) are false, so the one is not the opposite of the
    // other.
    for (const QWidget* w : std::initializer_list<const QWidget*>{kod, fiyat, tarih, aktif, birim, grupKod, aciklama,
                                                                  resim, navigator})
      if (w->isEnabled() != on) return false;
    return true;
  }

  // One digit per button in enum order: two backward moves, two forward moves, three that change
  // records, then post and cancel. "001111100" therefore means no way back and nothing to post.
  QString navigatorEnabled() const {
    QString out;
    for (int b = 0; b < DBNavigator::ButtonCount; ++b)
      out += navigator->button(DBNavigator::Button(b))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
  }

  // Types into a control as a user does: focus, replace all text, leave.
  void type(QWidget* control, const QString& text) {
    // Clearing first means that an empty text still touches the control, which is how the tests
    // blank a field. The focus stays in the control on return, so the text remains pending until
    // leave() or Enter.
    control->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Delete);
    QTest::keyClicks(control, text);
  }
  // Losing the focus is what makes a control write. The focus goes to the Birim combo, so that
  // combo cannot itself be tested this way.
  void leave() { birim->setFocus(Qt::TabFocusReason); }

  // Members are destroyed in reverse order: the window with its controls goes first, then the
  // datasets, then the connection they use. Keep the connection first.
  Connection db{QStringLiteral("sqlite::memory:")};
  Dataset grup{&db}, stok{&db};
  QWidget window;
  DBEdit* kod;
  DBNumberEdit* fiyat;
  DBDateEdit* tarih;
  DBCheckBox* aktif;
  DBComboBox* birim;
  DBLookupCombo* grupKod;
  DBMemo* aciklama;
  DBImage* resim;
  DBNavigator* navigator;
};

TEST_F(DataControlsTest, ControlsShowTheCurrentRecordAndFollowTheDataset) {
  const QStringList first = {QStringLiteral("A1"), QStringLiteral("1.234,50"), QStringLiteral("05.03.2024"),
                             QStringLiteral("[x]"), QStringLiteral("Kg"), QStringLiteral("Temizlik"),
                             QStringLiteral("iki\nsatır"), QStringLiteral("resim")};
  // A null number would be blank, but an empty date still shows the two dots of its mask. The null
  // memo is an empty text and the missing picture a null pixmap.
  const QStringList second = {QStringLiteral("B2"), QStringLiteral("7,00"), QStringLiteral(".."),
                              QStringLiteral("[ ]"), QStringLiteral("Adet"), QStringLiteral("Gıda"), QString(),
                              QStringLiteral("-")};
  EXPECT_EQ(shown(), first);
  // The limit comes from the column, declared as a String of 10, and not from the control's own
  // setup.
  EXPECT_EQ(kod->maxLength(), 10);
  EXPECT_EQ(grupKod->count(), 3);
  EXPECT_EQ(navigatorEnabled(), QStringLiteral("001111100"));  // first row: only forward moves

  stok.next();
  EXPECT_EQ(shown(), second);
  EXPECT_EQ(navigatorEnabled(), QStringLiteral("110011100"));  // last row

  stok.close();
  EXPECT_TRUE(allEnabled(false));
  EXPECT_EQ(kod->text(), QString());
  // The lookup combo's list dataset is still open here; it is the closing of the record's dataset
  // that leaves it without a choice.
  EXPECT_EQ(grupKod->currentIndex(), -1);

  stok.open();
  EXPECT_TRUE(allEnabled(true));
  EXPECT_EQ(shown(), first);

  // A read-only field disables its control.
  stok.field(QStringLiteral("Kod")).readOnly = true;
  // Moving to another record refreshes the controls, and the new flag then shows as a disabled box
  // for this field alone.
  stok.next();
  EXPECT_FALSE(kod->isEnabled());
  EXPECT_TRUE(fiyat->isEnabled());

  // Editing: only post and cancel.
  stok.edit();
  EXPECT_EQ(navigatorEnabled(), QStringLiteral("000000011"));
}

TEST_F(DataControlsTest, TypingStartsEditingAndTheValueIsWrittenWhenTheControlIsLeft) {
  // A second control on Birim, next to the combo that leave() moves to. Its mask is set on the
  // control itself and not on the field.
  DBMaskEdit* kodMask = new DBMaskEdit;
  kodMask->setEditMask(QStringLiteral("AA.99;_"));
  kodMask->bind(&stok, QStringLiteral("Birim"));
  window.layout()->addWidget(kodMask);
  kodMask->show();

  // Here stored is the value the field must hold after leaving, and shownAfter the text as
  // redisplayed. Only digits are typed for the date: "07082023" picks up its dots from the mask.
  // An empty number or date is stored as null, while a blank mask stores an empty text.
  const struct {
    const char* name;
    QWidget* control;
    const char* typed;
    const char* field;
    QVariant stored;
    const char* shownAfter;
  } cases[] = {
      {"text", kod, "Z9", "Kod", QStringLiteral("Z9"), "Z9"},
      {"number in display form", fiyat, "1.234,5", "Fiyat", 1234.5, "1.234,50"},
      {"plain number", fiyat, "12", "Fiyat", 12.0, "12,00"},
      {"empty number", fiyat, "", "Fiyat", QVariant(), ""},
      {"date", tarih, "07082023", "Tarih", QDateTime(QDate(2023, 8, 7), QTime(0, 0)), "07.08.2023"},
      {"empty date", tarih, "", "Tarih", QVariant(), ".."},
      {"memo", aciklama, "yeni not", "Aciklama", QStringLiteral("yeni not"), nullptr},
      {"mask", kodMask, "KG12", "Birim", QStringLiteral("KG.12"), "KG.12"},
      {"blank mask", kodMask, "", "Birim", QStringLiteral(""), "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on record 1 in Browse, so that the Edit state seen after typing can only
    // come from the keystrokes.
    stok.first();
    ASSERT_EQ(stok.state(), DatasetState::Browse);
    type(c.control, QString::fromUtf8(c.typed));
    EXPECT_EQ(stok.state(), DatasetState::Edit);  // auto-edit
    leave();
    const Field& f = stok.field(QString::fromLatin1(c.field));
    EXPECT_EQ(f.value(), c.stored);
    // The memo is not a QLineEdit, so the cast below would give null for it; its case leaves
    // shownAfter null to skip this check.
    if (c.shownAfter) {
      auto* edit = qobject_cast<QLineEdit*>(c.control);
      EXPECT_EQ(edit->text(), QString::fromUtf8(c.shownAfter));
    }
    stok.post();
    // Asks only whether the posted column is null or not. An empty text counts as not null, which
    // keeps the blank mask apart from the empty number and the empty date.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Kayit_No = 1 AND ") +
                        (c.stored.isNull() ? QStringLiteral("%1 IS NULL").arg(QLatin1String(c.field))
                                           : QStringLiteral("%1 IS NOT NULL").arg(QLatin1String(c.field)))),
              1);
  }
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT Kod FROM Stok WHERE Kayit_No = 1")), QStringLiteral("Z9"));

  // Space types three zeros into a number.
  fiyat->setFocus();
  QTest::keyClick(fiyat, Qt::Key_End);
  QTest::keyClicks(fiyat, QStringLiteral("5"));
  // The price was left null by the "empty number" case, so the box holds just the 5; three zeros
  // make it 5000.
  QTest::keyClick(fiyat, Qt::Key_Space);
  leave();
  EXPECT_EQ(stok.field(QStringLiteral("Fiyat")).asFloat(), 5000.0);
  stok.cancel();
}

TEST_F(DataControlsTest, AnUpperCaseEditTypesCapitalsTheTurkishWay) {
  // What the field holds is shown as it is.
  stok.edit();
  stok.field(QStringLiteral("Kod")).setValue(QStringLiteral("ab"));
  stok.post();
  kod->setUpperCase(true);
  // Switching capitals on affects what is typed from now on; the "ab" already in the field is
  // neither changed nor shown differently.
  EXPECT_EQ(kod->text(), QStringLiteral("ab"));
  type(kod, QString());
  typeText(kod, QStringLiteral("kıişğ"));
  EXPECT_EQ(kod->text(), QStringLiteral("KIİŞĞ"));
  leave();
  EXPECT_EQ(stok.field(QStringLiteral("Kod")).asString(), QStringLiteral("KIİŞĞ"));
  stok.cancel();

  kod->setUpperCase(false);
  type(kod, QStringLiteral("ab"));
  EXPECT_EQ(kod->text(), QStringLiteral("ab"));
  stok.cancel();
}

// Stored edit masks in the input mask syntax of the text edits.
TEST(DataControls, StoredEditMasksBecomeInputMasks) {
  // The two syntaxes give 0 and 9 opposite meanings: in Qt 9 is a required digit and 0 an optional
  // one, so "999.99" turns into "000.00" and "000-00" into "999-99". The middle part is dropped
  // and the last names the blank; with none named the result ends in a space as blank. B and H are
  // codes in Qt only, so they are escaped.
  const struct {
    const char* stored;
    const char* input;
  } cases[] = {
      {"", ""},
      {"###.##.###", "###.##.###; "},     // account codes: optional digits
      {"!999.99;1;_", "000.00;_"},        // optional digits, blank named
      {"000-00;0;*", "999-99;*"},         // required digits
      {">LL-0000;1;_", ">AA-9999;_"},     // upper-case letters
      {"<>AAaa;1;_", "!NNnn;_"},          // alphanumerics, case left alone
      {"CC\\9c", "XX\\9x; "},             // an escaped character stays literal
      {"AB/H1", "N\\B/\\H1; "},           // codes of the other syntax are literals
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(inputMaskOf(QString::fromUtf8(c.stored)), QString::fromUtf8(c.input));
  }
}

// A field's edit mask reaches the text edits bound to it at once and an
// untouched mask stores an empty text; without a mask the edit is plain again.
TEST_F(DataControlsTest, AFieldsEditMaskIsTheInputMaskOfItsEdit) {
  Field& f = stok.field(QStringLiteral("Kod"));
  // The edit was bound long before this call, so the change has to travel from the field to the
  // controls already listening.
  f.setEditMask(QStringLiteral("00.000;1;_"));
  EXPECT_EQ(kod->inputMask(), QStringLiteral("99.999;_"));
  type(kod, QStringLiteral("12345"));
  leave();
  // The digits run past the dot of the mask, and the dot is stored with them: 12345 becomes
  // "12.345".
  EXPECT_EQ(f.asString(), QStringLiteral("12.345"));
  type(kod, QString());
  leave();
  EXPECT_EQ(f.asString(), QString());
  // Drops the unposted texts, so that the field is back at A1 when the mask is taken away and the
  // plain edit can show it.
  stok.cancel();
  f.setEditMask(QString());
  EXPECT_EQ(kod->inputMask(), QString());
  EXPECT_EQ(kod->text(), QStringLiteral("A1"));
}

TEST_F(DataControlsTest, CancelShowsTheRecordAgainAndAutoEditCanBeTurnedOff) {
  type(kod, QStringLiteral("XX"));
  EXPECT_EQ(stok.state(), DatasetState::Edit);
  stok.cancel();
  EXPECT_EQ(kod->text(), QStringLiteral("A1"));
  leave();  // nothing left to write
  EXPECT_EQ(stok.state(), DatasetState::Browse);

  setAutoEdit(&window, false);
  stok.first();  // any refresh applies it
  EXPECT_TRUE(kod->isReadOnly());
  type(kod, QStringLiteral("XX"));
  EXPECT_EQ(kod->text(), QStringLiteral("A1"));
  EXPECT_EQ(stok.state(), DatasetState::Browse);
  // QComboBox has no read-only mode, so the bound combo has to refuse the key itself and stay at
  // "Kg", where a plain one would move on to "Lt".
  QTest::keyClick(birim, Qt::Key_Down);  // choices are refused as well
  EXPECT_EQ(birim->currentText(), QStringLiteral("Kg"));
  EXPECT_EQ(stok.state(), DatasetState::Browse);

  // With automatic editing off, an explicit edit() is what opens the controls again.
  stok.edit();
  EXPECT_FALSE(kod->isReadOnly());
  type(kod, QStringLiteral("XX"));
  leave();
  EXPECT_EQ(stok.field(QStringLiteral("Kod")).asString(), QStringLiteral("XX"));
}

TEST_F(DataControlsTest, ARefusedValueIsShownAndTheControlKeepsTheFocusAndTheText) {
  // Throwing DatabaseError is how a field handler refuses a value; the control turns it into a
  // warning.
  stok.field(QStringLiteral("Kod")).onValidate = [](Field& f) {
    if (f.asString() == QLatin1String("YOK")) throw DatabaseError(QStringLiteral("Bu Kod Kullanılamaz...!"));
  };
  // Records the dialogs raised during the test, so that their kind and text can be checked and no
  // one has to close them.
  dialogs::Script script;
  const struct {
    DBEdit* control;
    const char* field;
    const char* bad;
    const char* message;
    const char* good;
  } cases[] = {
      {kod, "Kod", "YOK", "Bu Kod Kullanılamaz...!", "VAR"},
      {fiyat, "Fiyat", "12a", "'12a' Geçerli Bir Sayı Değil...!", "13"},
      {tarih, "Tarih", "3113", "'31.13.' Geçerli Bir Tarih Değil...!", "01012025"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bad);
    const Field& field = stok.field(QString::fromLatin1(c.field));
    const QVariant before = field.value();
    type(c.control, QString::fromUtf8(c.bad));
    // Read back from the control because a mask may have added to it: the typed "3113" stands as
    // "31.13.", which is also how the message quotes it.
    const QString typed = c.control->text();
    leave();
    // Must stop the test when no dialog came, as last() may not be called on an empty list.
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.shown().last().kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown().last().text, QString::fromUtf8(c.message));
    // leave() had asked for the focus to go to the combo; the refusal brings it back to the box
    // that needs correcting.
    EXPECT_EQ(QApplication::focusWidget(), c.control);
    EXPECT_EQ(c.control->text(), typed);
    // The text counts as not yet written, so the next attempt to leave tries it again instead of
    // losing it.
    EXPECT_TRUE(c.control->pending());
    EXPECT_EQ(field.value(), before);
    // Corrected, it is written.
    const int warnings = script.shown().size();
    type(c.control, QString::fromUtf8(c.good));
    leave();
    // An unchanged count shows that the corrected text went through without another warning.
    EXPECT_EQ(script.shown().size(), warnings);
    EXPECT_EQ(QApplication::focusWidget(), birim);
    EXPECT_FALSE(c.control->pending());
  }
  EXPECT_EQ(stok.field(QStringLiteral("Kod")).asString(), QStringLiteral("VAR"));
  EXPECT_EQ(stok.field(QStringLiteral("Fiyat")).asFloat(), 13.0);
  EXPECT_EQ(stok.field(QStringLiteral("Tarih")).asDateTime().date(), QDate(2025, 1, 1));
}

TEST_F(DataControlsTest, ChoicesAreWrittenAtOnce) {
  // Check box: the stored texts, default and custom.
  aktif->click();
  EXPECT_EQ(stok.state(), DatasetState::Edit);
  EXPECT_EQ(stok.field(QStringLiteral("Aktif")).asString(), QStringLiteral("False"));
  // The field still holds "False", which is not the new checked text "EVET", so the box stays off;
  // the next click then stores the new text.
  aktif->setValues(QStringLiteral("EVET"), QStringLiteral("HAYIR"));
  EXPECT_FALSE(aktif->isChecked());
  aktif->click();
  EXPECT_EQ(stok.field(QStringLiteral("Aktif")).asString(), QStringLiteral("EVET"));

  // Combo box: the chosen text.
  QTest::keyClick(birim, Qt::Key_Down);
  // The items are Adet, Kg, Lt, so one step down from Kg gives Lt, and the field has it without
  // the combo being left.
  EXPECT_EQ(stok.field(QStringLiteral("Birim")).asString(), QStringLiteral("Lt"));

  // Lookup combo: the chosen row's key; the list follows its dataset.
  EXPECT_EQ(grupKod->currentText(), QStringLiteral("Temizlik"));
  QTest::keyClick(grupKod, Qt::Key_Down);
  EXPECT_EQ(stok.field(QStringLiteral("Grup_Kod")).asString(), QStringLiteral("G3"));
  EXPECT_EQ(grupKod->currentText(), QStringLiteral("Kırtasiye"));
  grup.append();
  grup.field(QStringLiteral("Kod")).setValue(QStringLiteral("G0"));
  grup.field(QStringLiteral("Ad")).setValue(QStringLiteral("Boya"));
  grup.post();
  // The combo rebuilds its list when grup posts a row. The choice is held by its key G3, not by
  // its position, so the new entry does not change what is shown.
  EXPECT_EQ(grupKod->count(), 4);
  EXPECT_EQ(grupKod->currentText(), QStringLiteral("Kırtasiye"));
  stok.post();
  // Joins the three columns in SQL so that one comparison covers them: EVET, Lt and G3.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT Aktif || Birim || Grup_Kod FROM Stok WHERE Kod = 'A1'")),
            QStringLiteral("EVETLtG3"));

  // Picture: loaded from a file, cleared; a file that is no picture is refused.
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("mavi.png")), text = dir.filePath(QStringLiteral("not.txt"));
  {
    // The inner block closes both files at its end, which flushes them to disk before
    // loadPicture() opens them.
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pngBytes(Qt::blue));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("metin");
  }
  stok.next();
  EXPECT_TRUE(resim->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_TRUE(resim->loadPicture(png));
  // The field holds the same bytes as the file, although the record has not been posted.
  EXPECT_EQ(stok.field(QStringLiteral("Resim")).asBytes(), pngBytes(Qt::blue));
  EXPECT_FALSE(resim->pixmap(Qt::ReturnByValue).isNull());
  dialogs::Script script;
  // The file exists but is no picture: the call gives false after a single warning.
  EXPECT_FALSE(resim->loadPicture(text));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_TRUE(resim->clearPicture());
  EXPECT_TRUE(stok.field(QStringLiteral("Resim")).isNull());
  EXPECT_TRUE(resim->pixmap(Qt::ReturnByValue).isNull());
}

// The date edit's calendar: a day, today or empty is written at once; the
// buttons carry the texts the program gives them; a date that takes no input
// opens no calendar.
TEST_F(DataControlsTest, TheDateCalendarWritesItsChoiceAtOnce) {
  // controlTexts() returns a reference to texts shared by the whole program, so a copy is kept and
  // put back at the end; later tests would otherwise see these two labels.
  const ControlTexts saved = controlTexts();
  controlTexts().today = QStringLiteral("Bu gün");
  controlTexts().clear = QStringLiteral("Boşalt");
  const auto open = [&]() -> QWidget* {
    tarih->showCalendar();
    auto* popup = qobject_cast<QWidget*>(QApplication::activePopupWidget());
    // Gives null both when no popup opened and when the active one is not the calendar, so callers
    // can test for either with one check.
    return popup && popup->objectName() == QLatin1String("calendarPopup") ? popup : nullptr;
  };
  // Asks for the field's value anew at each call, because each choice below changes it.
  const auto storedDate = [&] { return stok.field(QStringLiteral("Tarih")).asDateTime(); };

  QWidget* popup = open();
  ASSERT_NE(popup, nullptr);
  auto* calendar = popup->findChild<QCalendarWidget*>();
  auto* today = popup->findChild<QPushButton*>(QStringLiteral("todayButton"));
  auto* clear = popup->findChild<QPushButton*>(QStringLiteral("clearButton"));
  ASSERT_TRUE(calendar && today && clear);
  EXPECT_EQ(today->text(), QStringLiteral("Bu gün"));
  EXPECT_EQ(clear->text(), QStringLiteral("Boşalt"));
  EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));  // the record's date
  calendar->setSelectedDate(QDate(2024, 3, 20));
  // Setting the date only moves the selection. Return in the calendar's inner table is what
  // confirms it, and that key has to go to the table view, not to the calendar around it.
  QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
  EXPECT_EQ(stok.state(), DatasetState::Edit);
  // Written without leaving the date box, and with the time at midnight. The popup is expected to
  // be gone as well.
  EXPECT_EQ(storedDate(), QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
  EXPECT_EQ(tarih->text(), QStringLiteral("20.03.2024"));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  // Fetched again for each choice, as the previous popup closed with the one before.
  popup = open();
  ASSERT_NE(popup, nullptr);
  popup->findChild<QPushButton*>(QStringLiteral("todayButton"))->click();
  EXPECT_EQ(storedDate(), QDateTime(QDate::currentDate(), QTime(0, 0)));

  // Alt+Down opens it too.
  tarih->setFocus();
  QTest::keyClick(tarih, Qt::Key_Down, Qt::AltModifier);
  popup = qobject_cast<QWidget*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr);
  popup->findChild<QPushButton*>(QStringLiteral("clearButton"))->click();
  EXPECT_TRUE(stok.field(QStringLiteral("Tarih")).isNull());
  EXPECT_EQ(tarih->text(), QStringLiteral(".."));
  stok.post();
  EXPECT_TRUE(db.scalar(QStringLiteral("SELECT Tarih FROM Stok WHERE Kod = 'A1'")).isNull());

  setAutoEdit(&window, false);
  // The refresh takes over the changed setting. The dataset is in Browse after the post, so the
  // date box takes no input and its calendar stays shut.
  stok.first();
  EXPECT_EQ(open(), nullptr);
  controlTexts() = saved;
}

TEST_F(DataControlsTest, NavigatorMovesAndEditsTheDataset) {
  auto click = [&](DBNavigator::Button b) { navigator->button(b)->click(); };
  click(DBNavigator::Last);
  EXPECT_EQ(stok.recNo(), 2);
  click(DBNavigator::Prior);
  EXPECT_EQ(stok.recNo(), 1);
  click(DBNavigator::Edit);
  EXPECT_EQ(stok.state(), DatasetState::Edit);
  kod->setFocus();
  QTest::keyClick(kod, Qt::Key_End);
  // Puts X behind the stored "A1". A programmatic click() does not move the focus, so when Post is
  // clicked this text is still only in the box.
  QTest::keyClicks(kod, QStringLiteral("X"));
  click(DBNavigator::Post);  // writes what the focused control holds first
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT Kod FROM Stok WHERE Kayit_No = 1")), QStringLiteral("A1X"));
  click(DBNavigator::Append);
  EXPECT_EQ(stok.state(), DatasetState::Insert);
  EXPECT_EQ(shown().at(0), QString());
  click(DBNavigator::Cancel);
  EXPECT_EQ(stok.state(), DatasetState::Browse);

  dialogs::Script script;
  // The answers are used up in order: the first Delete meets No and leaves both records, the
  // second meets Yes and leaves one.
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  click(DBNavigator::Delete);
  EXPECT_EQ(stok.recordCount(), 2);
  click(DBNavigator::Delete);
  EXPECT_EQ(stok.recordCount(), 1);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Stok")), 1);
  EXPECT_EQ(script.shown().at(0).caption, QStringLiteral("Kayıt Sil"));
}

// One rule says where Space types "000" and Ctrl+L opens the calculator: a
// data field of a number type, writable, in an edit that takes input or in a
// grid's current column that is not read-only.
TEST(DataControls, OnlyWritableNumberFieldsTakeNumberKeys) {
  Connection db(QStringLiteral("sqlite::memory:"));
  db.open();
  const Dialect& d = db.dialect();
  db.exec(QStringLiteral("CREATE TABLE Grup (Kod %1 PRIMARY KEY, Oran %2)")
              .arg(d.columnType(FieldType::String, 10), d.columnType(FieldType::Float)));
  // Kilitli shares %3 with Fiyat, and Grup shares %2 with Kod; QString::arg fills each occurrence
  // of a number with the same type.
  db.exec(QStringLiteral("CREATE TABLE Satir (%1, Kod %2, Fiyat %3, Miktar %4, Kilitli %3, Grup %2, Tarih %5)")
              .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                   d.columnType(FieldType::Float), d.columnType(FieldType::Integer),
                   d.columnType(FieldType::DateTime)));
  db.exec(QStringLiteral("INSERT INTO Grup (Kod, Oran) VALUES ('G1', 18)"));
  db.exec(QStringLiteral("INSERT INTO Satir (Kod, Fiyat, Miktar, Kilitli, Grup) VALUES ('A', 12.5, 3, 1, 'G1')"));
  Dataset grup(&db, QStringLiteral("SELECT * FROM Grup"));
  grup.open();
  Dataset satir(&db, QStringLiteral("SELECT * FROM Satir"));
  // Tutar exists only in the dataset: for the one row it comes to 12.5 times 3, or 37.5. It is a
  // float like Fiyat, so only its being calculated can keep the number keys out.
  satir.addCalculatedField(QStringLiteral("Tutar"), FieldType::Float);
  satir.onCalcFields = [](Dataset& ds) {
    ds.field(QStringLiteral("Tutar")).setValue(ds.field(QStringLiteral("Fiyat")).asFloat() *
                                               ds.field(QStringLiteral("Miktar")).asFloat());
  };
  // Finds the grup row whose Kod equals this row's Grup and takes its Oran, so G1 gives 18. The
  // value belongs to the other table and cannot be typed here.
  satir.addLookupField(QStringLiteral("Oran"), FieldType::Float, &grup, QStringLiteral("Grup"), QStringLiteral("Kod"),
                       QStringLiteral("Oran"));
  satir.field(QStringLiteral("Kilitli")).readOnly = true;
  satir.open();

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  QHash<QString, DBEdit*> edits;
  for (const char* name : {"Kod", "Fiyat", "Miktar", "Kilitli", "Tutar", "Oran", "Tarih"}) {
    const QString field = QString::fromLatin1(name);
    // Even the text field Kod gets a DBNumberEdit, so that the answer has to come from the type of
    // the field and not from the class of the control.
    DBEdit* e = field == QLatin1String("Tarih") ? static_cast<DBEdit*>(new DBDateEdit(&window)) : new DBNumberEdit(&window);
    e->bind(&satir, field);
    layout->addWidget(e);
    edits.insert(field, e);
  }
  auto* plain = new QLineEdit(&window);
  layout->addWidget(plain);
  auto* grid = new DataGrid(&window);
  QVector<GridColumn> columns;
  for (const char* name : {"Kod", "Fiyat", "Miktar", "Tutar", "Oran", "Kilitli"}) {
    GridColumn c;
    c.fieldName = QString::fromLatin1(name);
    // The column is closed in the grid while its field stays writable. Miktar therefore counts as
    // a number field in its edit but not in the grid.
    c.readOnly = c.fieldName == QLatin1String("Miktar");
    columns << c;
  }
  grid->setColumns(columns);
  grid->setDataset(&satir);
  // Puts a QLineEdit inside the grid that belongs to no field; one case below picks it out and
  // expects no field behind it.
  grid->setFilterBarVisible(true);
  layout->addWidget(grid);
  auto* list = new DataGrid(&window);  // a picker's list: read-only as a whole
  list->setReadOnly(true);
  list->setDataset(&satir);
  layout->addWidget(list);
  window.resize(700, 600);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // The grid with its current cell in a column.
  const auto cell = [](DataGrid* g, const char* field) -> QWidget* {
    // For a grid the answer depends on the current column, so the cell has to be made current
    // before the view is handed over.
    g->view()->setCurrentIndex(g->model()->index(0, g->columnOf(QString::fromLatin1(field))));
    return g->view();
  };
  const auto edit = [&](const char* field) -> QWidget* { return edits.value(QString::fromLatin1(field)); };
  // The control is a function because many cases share one grid: its current cell must be moved
  // just before the check, not while the table is built. Cases with a comma do the move and then
  // return the grid or its search line.
  const struct {
    const char* name;
    std::function<QWidget*()> control;
    const char* field;  // the field behind the control
    bool number;
  } cases[] = {
      {"float edit", [&] { return edit("Fiyat"); }, "Fiyat", true},
      {"integer edit", [&] { return edit("Miktar"); }, "Miktar", true},
      {"text edit", [&] { return edit("Kod"); }, "Kod", false},
      {"date edit", [&] { return edit("Tarih"); }, "Tarih", false},
      {"calculated", [&] { return edit("Tutar"); }, "Tutar", false},
      {"looked up", [&] { return edit("Oran"); }, "Oran", false},
      {"read-only field", [&] { return edit("Kilitli"); }, "Kilitli", false},
      {"unbound edit", [&] { return plain; }, nullptr, false},
      {"no control", [] { return nullptr; }, nullptr, false},
      {"grid, float column", [&] { return cell(grid, "Fiyat"); }, "Fiyat", true},
      {"the grid itself", [&] { return (cell(grid, "Fiyat"), grid); }, "Fiyat", true},
      {"grid, text column", [&] { return cell(grid, "Kod"); }, "Kod", false},
      {"grid, read-only column", [&] { return cell(grid, "Miktar"); }, "Miktar", false},
      {"grid, calculated column", [&] { return cell(grid, "Tutar"); }, "Tutar", false},
      {"grid, looked-up column", [&] { return cell(grid, "Oran"); }, "Oran", false},
      {"grid, read-only field", [&] { return cell(grid, "Kilitli"); }, "Kilitli", false},
      {"read-only grid", [&] { return cell(list, "Fiyat"); }, "Fiyat", false},
      {"grid's search line", [&] { return (cell(grid, "Fiyat"), grid->findChild<QLineEdit*>()); }, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* control = c.control();
    EXPECT_EQ(isWritableNumberField(control), c.number);
    // Compared by address: fieldBehind() must return the dataset's own field. It does so for
    // read-only and calculated fields too, since only isWritableNumberField() judges whether they
    // can be typed into.
    EXPECT_EQ(fieldBehind(control), c.field ? satir.findField(QString::fromLatin1(c.field)) : nullptr);
  }

  // An edit of a window that edits only after F7 takes no input while browsing.
  setAutoEdit(&window, false);
  satir.first();  // any refresh applies it
  EXPECT_FALSE(isWritableNumberField(edit("Fiyat")));
  satir.edit();
  EXPECT_TRUE(isWritableNumberField(edit("Fiyat")));
  satir.cancel();
  setAutoEdit(&window, true);
  satir.first();

  // Space in a cell editor: "000" in a number column, a blank in a text one.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const auto typeInCell = [&](const char* field, const QString& text) {
    QTableView* view = grid->view();
    const QModelIndex at = grid->model()->index(0, grid->columnOf(QString::fromLatin1(field)));
    view->setFocus();
    view->setCurrentIndex(at);
    // Opening the editor moves the focus into it, which is how the next line finds it without
    // knowing the grid's inner widgets.
    view->edit(at);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Gives a telling text when the cell did not open, in place of a crash on the null pointer.
    if (!editor) return QStringLiteral("<no editor>");
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Space);
    // Must be read before Return, which commits the cell and ends the editor. The events processed
    // afterwards let it finish closing before the next cell is opened.
    const QString typed = editor->text();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    return typed;
  };
  // The typed 2 and the three zeros from Space make 2000; the same key in the text column below
  // adds one blank.
  EXPECT_EQ(typeInCell("Fiyat", QStringLiteral("2")), QStringLiteral("2000"));
  EXPECT_EQ(satir.field(QStringLiteral("Fiyat")).asFloat(), 2000.0);
  EXPECT_EQ(typeInCell("Kod", QStringLiteral("B")), QStringLiteral("B "));
}

TEST(DataControls, EitherTheControlOrTheDatasetMayGoFirst) {
  Connection db(QStringLiteral("sqlite::memory:"));
  db.open();
  db.exec(QStringLiteral("CREATE TABLE T (Ad TEXT)"));
  db.exec(QStringLiteral("INSERT INTO T VALUES ('bir'), ('iki')"));

  // Held by a pointer so that the dataset can be destroyed while the edit declared after it lives
  // on.
  auto ds = std::make_unique<Dataset>(&db, QStringLiteral("SELECT * FROM T"));
  ds->open();
  DBEdit survivor;
  survivor.bind(ds.get(), QStringLiteral("Ad"));
  {
    DBEdit gone;
    gone.bind(ds.get(), QStringLiteral("Ad"));
    DBLookupCombo list;
    list.setList(ds.get(), QStringLiteral("Ad"), QStringLiteral("Ad"));
  }
  ds->next();  // the destroyed controls no longer listen
  EXPECT_EQ(survivor.text(), QStringLiteral("iki"));

  // The reverse case: the dataset goes first. The edit has to forget its pointer, go blank and be
  // disabled, since any later access through it would reach freed memory.
  ds.reset();
  EXPECT_EQ(survivor.dataset(), nullptr);
  EXPECT_FALSE(survivor.isEnabled());
  EXPECT_EQ(survivor.text(), QString());
}

}  // namespace

// A refusal names a field without a label by the caption the user sees it
// under: the header of its column in the grid being typed in, else a shown
// grid's, else the label of its box; with none shown, by its name.
TEST_F(DataControlsTest, ARefusalNamesTheFieldByTheCaptionItIsShownUnder) {
  // The fixture's form also shows Birim, with a label of its own, and would supply a caption where
  // the first check expects none.
  window.hide();
  Field& birim = stok.field(QStringLiteral("Birim"));
  birim.required = true;
  QWidget other;
  auto* layout = new QVBoxLayout(&other);
  // The ampersand marks the shortcut letter and the colon is decoration; neither may appear in the
  // message, which says "Satış Birimi". setBuddy() below is what ties this label to the box.
  auto* label = new QLabel(QStringLiteral("Satış &Birimi:"), &other);
  auto* box = new DBEdit(&other);
  box->bind(&stok, QStringLiteral("Birim"));
  label->setBuddy(box);
  layout->addWidget(label);
  layout->addWidget(box);
  auto* grid = new DataGrid(&other);
  grid->setColumns({grid->makeColumn(QStringLiteral("Kod"), QStringLiteral("Stok Kodu"), 80),
                    grid->makeColumn(QStringLiteral("Birim"), QStringLiteral("Ölçü Birimi"), 80)});
  grid->setDataset(&stok);
  layout->addWidget(grid);
  // Forces one refusal and returns its message. Both ways out cancel, so the next call finds the
  // record unchanged and in Browse; "saved" would mean that post() took the empty required field.
  const auto refusal = [&] {
    stok.edit();
    birim.clear();
    try {
      stok.post();
    } catch (const DatabaseError& e) {
      stok.cancel();
      return e.message();
    }
    stok.cancel();
    return QStringLiteral("saved");
  };
  const QString says = QStringLiteral("'%1' alanına bir değer girilmelidir");
  EXPECT_EQ(refusal(), says.arg(QStringLiteral("Birim")));  // nothing shown
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // Grid and labelled box are both visible now, and the column header wins.
  EXPECT_EQ(refusal(), says.arg(QStringLiteral("Ölçü Birimi")));
  grid->hide();
  EXPECT_EQ(refusal(), says.arg(QStringLiteral("Satış Birimi")));
  birim.displayLabel = QStringLiteral("Birim Adı");
  // A label on the field itself comes before whatever is on the screen, here the label of the box.
  EXPECT_EQ(refusal(), says.arg(QStringLiteral("Birim Adı")));
}

// A masked box writes what it shows, on leaving it and on Enter: a place
// left blank inside the text stays a blank (QLineEdit's own text would run
// "120.01 .001" together into another code), the blanks at the end go, and
// a text that leaves a required place blank is refused in words, the box
// keeping the text and the focus and the field its value.
TEST_F(DataControlsTest, AMaskedBoxWritesWhatItShowsOrRefusesIt) {
  Field& f = stok.field(QStringLiteral("Kod"));
  dialogs::Script script;
  // A typed dot jumps to the next group: "120.01.001" leaves the sixth place blank and shows
  // "120.01 .001", which is stored with its gap. "12001" stops in the second group, so the blanks
  // after the last dot are cut and "120.01 ." is stored. With the required places of "00.000", the
  // text "12" leaves three gaps and is refused.
  const struct {
    const char* mask;
    const char* typed;
    Qt::Key key;        // Qt::Key_unknown: the box is left for another
    const char* shown;  // what the box shows
    const char* kept;   // the field after; nullptr: refused
  } cases[] = {
      {"###.###.###", "120.01.001", Qt::Key_unknown, "120.01 .001", "120.01 .001"},
      {"###.###.###", "120.01.001", Qt::Key_Return, "120.01 .001", "120.01 .001"},
      {"###.###.###", "12001", Qt::Key_Return, "120.01 .   ", "120.01 ."},
      {"###.###.###", "120001001", Qt::Key_unknown, "120.001.001", "120.001.001"},
      {"00.000;1;_", "12", Qt::Key_unknown, "12.___", nullptr},
      {"00.000;1;_", "12", Qt::Key_Return, "12.___", nullptr},
      {"00.000;1;_", "12345", Qt::Key_Return, "12.345", "12.345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(
        QStringLiteral("%1 %2 %3").arg(QLatin1String(c.mask), QLatin1String(c.typed)).arg(c.key).toStdString());
    f.setEditMask(QString::fromLatin1(c.mask));
    // The value and the number of warnings are taken before typing, as the script goes on counting
    // over all the cases.
    const QString before = f.asString();
    const int warnings = script.shown().size();
    type(kod, QString::fromLatin1(c.typed));
    if (c.key == Qt::Key_unknown)
      leave();
    else
      QTest::keyClick(kod, c.key);
    // displayText() keeps the blanks of the mask, whereas text() would drop them and hide the gap
    // this test is about.
    EXPECT_EQ(kod->displayText(), QString::fromLatin1(c.shown));
    if (c.kept) {
      EXPECT_EQ(f.asString(), QString::fromLatin1(c.kept));
      EXPECT_FALSE(kod->pending());
      EXPECT_EQ(script.shown().size(), warnings);
    } else {
      EXPECT_EQ(f.asString(), before);
      EXPECT_TRUE(kod->pending());
      EXPECT_EQ(QApplication::focusWidget(), kod);
      // Exactly one more: a refusal that brings the focus back must not raise a second warning for
      // the same text. The assertion also guards last() on the next line.
      ASSERT_EQ(script.shown().size(), warnings + 1);
      EXPECT_EQ(script.shown().last().text,
                QStringLiteral("'%1' Eksik Yazılmış: Biçimin Bütün Zorunlu Yerlerini Doldurunuz...!")
                    .arg(QString::fromLatin1(c.shown)));
    }
    // Throws away the kept text along with the edit, so that a refused case leaves nothing pending
    // when the next mask is set.
    stok.cancel();
  }
  f.setEditMask(QString());
}
