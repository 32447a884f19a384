// The data-terminal import "Dışardan Bilgi Al", opened by name as a document
// window opens it, over a stand-in document window whose Satis_Alt line
// dataset keeps its own rules: its field events are logged in the order they
// come, and its check before a save refuses the barcode "RED". A whole
// company of each engine; the files lie in a temporary folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "LinePickFixture.h"
#include "data/DataModule1.h"
#include "data/Hooks.h"
#include "documents/Depo_Sayac.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DisplayFormat.h"

namespace {

using Columns = QList<QPair<QString, QVariant>>;

// Closing sentence that the tests below expect at the end of each refusal message, after the line,
// its code and the reason.
const QString kStopped =
    QString::fromUtf8("Aktarım bu satırda durdu: önceki satırlar belgeye yazıldı, bu satır ve sonrakiler yazılmadı.");

// The tests share one pattern: layoutRow() stores how a file is to be read, withImport() or
// importOnce() runs the dialog over document number 77, and stored(), messages(), events and
// result show what came of it. The number 77 ties existingLine(), the line dataset and stored()
// together, so it must change in all of them at once.
class DepoSayac : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the rest would run on a half-built company.
    if (HasFatalFailure()) return;
    freshScript();
    mainWindow();
    // Copied before the separators change, because settings() hands out the shared object itself
    // and TearDown must put the old values back for later tests.
    saved = displayformat::settings();
    displayformat::settings().decimalSeparator = QLatin1Char(',');
    displayformat::settings().thousandSeparator = QLatin1Char('.');
    // A static that outlives the dialog. It is cleared here and in TearDown, otherwise a file
    // chosen in one test would be the fallback choice in the next.
    TFormDepo_Sayac::lastChosenFile.clear();
    ASSERT_TRUE(dir.isValid());
    // The frame is the parent and so owns the widget; the fixture does not delete it.
    document = new QWidget(frame);
    document->setObjectName(L("FormStokArtAzl"));
  }
  void TearDown() override {
    displayformat::settings() = saved;
    TFormDepo_Sayac::lastChosenFile.clear();
    LinePickTest::TearDown();
    // Released last, so the script is still in place for whatever the base TearDown does.
    script.reset();
  }

  // Answers and records the dialogs from here on.
  void freshScript() {
    // Destroys the old script before the new one is built. The assignment alone would construct
    // the new one first, and two would exist for a moment.
    script.reset();
    script = std::make_unique<dialogs::Script>();
  }

  // The one layout row, its columns as given.
  void layoutRow(const Columns& columns) {
    // Each pair serves as column name and as parameter: {"Barkod", 1} becomes Barkod in the column
    // list, :Barkod among the values, and a bound 1. Names go into the statement as text, so they
    // must be plain column names. Columns not given are left out of the insert.
    db->exec(L("DELETE FROM Depo_Sayac"));
    QStringList names, marks;
    SqlParams params;
    for (const auto& [name, value] : columns) {
      names << name;
      marks << L(":") + name;
      params.append({name, value});
    }
    db->exec(L("INSERT INTO Depo_Sayac (%1) VALUES (%2)").arg(names.join(L(", ")), marks.join(L(", "))), params);
  }
  // Writes the bytes untouched, so a test decides the encoding and line ends itself, and returns
  // the full path for Evrak_Adi. A file of the same name is overwritten. The QFile closes on
  // return, which flushes the bytes before an import reads them.
  QString file(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  // A line of the document before the import.
  void existingLine(const char* barkod, double miktar) {
    // Item K and warehouse D1 are fixed marks: if they are still there after an import, it left
    // those fields alone.
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Barkod, Mal_Kodu, Miktar, Depo) VALUES (77, :b, 'K', :m, 'D1')"),
             {{L("b"), L(barkod)}, {L("m"), miktar}});
  }

  // Opens the import by name on the document's lines and runs body on it,
  // shown and active; the dialog's result is what body returns.
  void withImport(const QString& mode, const std::function<int(TFormDepo_Sayac&)>& body) {
    // The dataset and its handlers live on this stack frame, which is enough because the request
    // is modal and exec() returns only after the dialog is done.
    Dataset lines(&DataModule1->ADOZNT, L("Select * From Satis_Alt Where Islem_No = :no Order By Kayit_No"));
    lines.setParam(L("no"), 77);
    // Without the number a line added by the import would fall outside the Islem_No filter here
    // and in stored().
    lines.onNewRecord = [](Dataset& d) { d.field(L("Islem_No")).setValue(77); };
    lines.beforePost = [](Dataset& d) {
      // Three ways to refuse a line, each leading to a different reason in the import's message:
      // an error with its own text, a notice followed by an abort, and an abort without a word.
      if (d.field(L("Barkod")).asString() == L("RED")) throw UserError(L("Bu Ürün Belgeye Eklenemez...!"));
      // Refused on the notice panel, as the document's line checks do.
      if (d.field(L("Mal_Kodu")).asString() == L("SIFIR") && d.field(L("Miktar")).asFloat() <= 0) {
        notice(L("Miktarı Doğru Belirtmeden İşlem Yapamazsınız...!"), L("Miktar Belirtim Hatası"), 1);
        abortOperation();
      }
      if (d.field(L("Mal_Kodu")).asString() == L("SESSIZ")) abortOperation();
    };
    lines.open();
    // Logs only the field's name, once per change, in order. Depo is watched too, so an import
    // that set the warehouse would show up as an extra event.
    for (const char* name : {"Barkod", "Mal_Kodu", "Miktar", "G_Tutar", "Miktar_Birim", "Depo"})
      lines.field(L(name)).onChange = [this, name](Field&) { events << L(name); };

    WindowRequest r{QStringLiteral("TFormDepo_Sayac")};
    r.showing = Showing::Modal;
    r.owner = document;
    r.dataSource = &lines;
    r.kind = L("Stok Artır");
    r.mode = mode;
    // Proves that the dialog came up; otherwise a request that opened nothing would skip every
    // expectation in body unnoticed.
    bool ran = false;
    script->onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormDepo_Sayac*>(&d);
      EXPECT_NE(f, nullptr);
      // An ASSERT cannot be used here, since it returns nothing and the lambda must return an int.
      if (!f) return int(QDialog::Rejected);
      ran = true;
      EXPECT_EQ(f->parentWidget(), document);
      showActive(f);
      return body(*f);
    });
    result = windows::exec(r);
    EXPECT_TRUE(ran);
  }
  // Imports the layout's file with "Bilgileri Al".
  void importOnce(const QString& mode = {}) {
    // Returns Rejected whatever the import did, so callers judge by stored() and messages(), not
    // by result.
    withImport(mode, [](TFormDepo_Sayac& f) {
      f.BitBtn1->click();
      return int(QDialog::Rejected);
    });
  }

  // The document's lines: Barkod|Mal_Kodu|Miktar|G_Tutar|Miktar_Birim|Depo,
  // an empty place for a value not set.
  QStringList stored() const {
    // Quantity and amount pass through double so that both engines give the same text, 2.5 or 3. A
    // line with only barcode and quantity reads "8690001||3|||".
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Barkod, Mal_Kodu, Miktar, G_Tutar, Miktar_Birim, Depo FROM Satis_Alt "
                             "WHERE Islem_No = 77 ORDER BY Kayit_No"),
                           {});
    while (q.next()) {
      QStringList row;
      for (int c = 0; c < 6; ++c)
        row << (q.value(c).isNull() ? QString()
                : c == 2 || c == 3  ? QString::number(q.value(c).toDouble())
                                    : q.value(c).toString());
      out << row.join(L("|"));
    }
    db->release(q);
    return out;
  }
  // The import window itself is recorded as a Dialog and left out; what remains are the message
  // boxes since the last freshScript().
  QStringList messages() const {
    QStringList out;
    for (const dialogs::Shown& s : script->shown())
      if (s.kind != dialogs::Kind::Dialog) out << s.caption + L(": ") + s.text;
    return out;
  }

  std::unique_ptr<dialogs::Script> script;
  displayformat::Settings saved;
  QTemporaryDir dir;
  QWidget* document = nullptr;
  QStringList events;
  // Neither Rejected (0) nor Accepted (1), so a result that was never set is noticed.
  int result = -1;
};

BALMO_ON_BOTH_ENGINES(DepoSayac);

TEST_P(DepoSayac, ReadsBothFormatsByTheLayout) {
  // Layout numbers are field numbers when Karakter is given, otherwise start positions counted
  // from 1, with the _Son columns as lengths. In "---B1 2.599" the barcode is positions 4 to 6,
  // "B1 " with its blank, the quantity 7 to 9, "2.5", and the amount 10 to 11, "99". Without a
  // quantity column each reading counts 1.
  struct Case {
    const char* name;
    Columns layout;  // besides Evrak_Adi
    QByteArray text;
    QStringList lines;
    QStringList messages;
  } cases[] = {
      {"three readings of one barcode count three",
       {{L("Karakter"), L(";")}, {L("Barkod"), 1}},
       "8690001\n8690001\n8690001\n",
       {L("8690001||3|||")},
       {}},
      {"a quantity with a decimal comma",
       {{L("Karakter"), L(";")}, {L("Barkod"), 1}, {L("Miktar"), 2}, {L("Ondalik"), L(",")}},
       "8690001;2,5\n",
       {L("8690001||2.5|||")},
       {}},
      {"a quantity with a thousands point is no quantity",
       {{L("Karakter"), L(";")}, {L("Barkod"), 1}, {L("Miktar"), 2}, {L("Ondalik"), L(",")}, {L("Ayirac"), L(".")}},
       "8690001;1.234\n",
       {L("8690001|||||")},
       {L("Geri Dönmesini İstediğiniz Değer: Geriye Dönen Değer...:1.234")}},
      {"a warehouse in field 5 is never read; the amount and unit are",
       {{L("Karakter"), L("\t")}, {L("Barkod"), 1}, {L("G_Tutar"), 2}, {L("Birim"), 3}, {L("Depo"), 5}},
       " 8690001 \t12,5\tKOLI\tx\tD9\n",
       {L("8690001||1|12.5|KOLI|")},
       {}},
      {"the later of two columns of one number wins",
       {{L("Karakter"), L(";")}, {L("Barkod"), 1}, {L("Urn_Kod"), 1}},
       "K100\n",
       {L("|K100|1|||")},
       {}},
      {"Bsl_Str skips its lines over ilk_Satir",
       {{L("Karakter"), L(";")}, {L("Barkod"), 1}, {L("ilk_Satir"), L("True")}, {L("Bsl_Str"), 3}},
       "BASLIK\nH2\nH3\nA1\nA2\n",
       {L("A1||1|||"), L("A2||1|||")},
       {}},
      {"ilk_Satir alone skips the heading",
       {{L("Karakter"), L(";")}, {L("Barkod"), 1}, {L("ilk_Satir"), L("True")}},
       "BARKOD\nA1\n",
       {L("A1||1|||")},
       {}},
      {"empty lines of a separated file are skipped",
       {{L("Karakter"), L(";")}, {L("Barkod"), 1}, {L("Miktar"), 2}},
       "A1;2\n\n;\nA2;3\n\n",
       {L("A1||2|||"), L("A2||3|||")},
       {}},
      {"a fixed line shorter than the barcode's start is skipped; parts are used as cut",
       {{L("Barkod"), 4},
        {L("Barkod_Son"), 3},
        {L("Miktar"), 7},
        {L("Miktar_Son"), 3},
        {L("Ondalik"), L(".")},
        {L("G_Tutar"), 10},
        {L("G_TutarSon"), 2},
        {L("Depo"), 12},
        {L("Depo_Son"), 4}},
       "XY\n---B1 2.599\n---AB7 10\n",
       {L("B1 ||2.5|99||"), L("AB7||10|||")},
       {}},
      {"a fixed item code alone",
       {{L("Urn_Kod"), 1}, {L("Urn_Kod_Son"), 5}, {L("Birim"), 6}, {L("Birim_Son"), 3}},
       "K1   ADT\n     ADT\n",
       {L("|K1   |1||ADT|")},
       {}},
  };
  // Lines and messages must start empty for each case. Barcode 8690001 comes back in several, and
  // a known barcode is raised: 2,5 on top of the first case's 3 would store 5.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshScript();
    db->exec(L("DELETE FROM Satis_Alt"));
    Columns layout = c.layout;
    layout.prepend({L("Evrak_Adi"), file(L("sayim.txt"), c.text)});
    layoutRow(layout);
    importOnce();
    EXPECT_EQ(stored(), c.lines);
    EXPECT_EQ(messages(), c.messages);
  }
}

// A1 goes from 5 to 5 + 2 = 7 and keeps its item and warehouse, B2 becomes a new line, RED is
// refused as the third line, and C3 is never reached.
TEST_P(DepoSayac, AKnownBarcodeRaisesItsLineAndARefusedReadingStopsTheImport) {
  existingLine("A1", 5);
  layoutRow({{L("Evrak_Adi"), file(L("el.txt"), "A1;2;9;ADT;D7\nB2;1\nRED;1\nC3;1\n")},
             {L("Karakter"), L(";")},
             {L("Barkod"), 1},
             {L("Miktar"), 2},
             {L("G_Tutar"), 3},
             {L("Birim"), 4}});
  importOnce();
  // The amount and unit of a known barcode are left; the lines before the
  // refused one stay, the ones after it are not read.
  EXPECT_EQ(stored(), (QStringList{L("A1|K|7|||D1"), L("B2||1|||")}));
  EXPECT_EQ(messages(), QStringList{L("Dışardan Bilgi Al: el.txt dosyasının 3. satırı (Barkod: RED) belgeye "
                                      "aktarılamadı...!\nBu Ürün Belgeye Eklenemez...!\n") +
                                    kStopped});
}

// A refused reading is reported with its line, its code and the reason the
// document gave: a refusal of its own, one on the notice panel, or one
// without words; the lines before it stay and the rest are not read.
TEST_P(DepoSayac, ARefusedReadingIsReportedWithItsLineCodeAndReason) {
  // The message names just the codes the line has: ";SIFIR;0" has no barcode, so only the item
  // code appears, while "B3;SESSIZ;1" shows both.
  const struct {
    const char* file;
    QStringList lines;
    QString message;
  } cases[] = {
      {"A1;;2\n;SIFIR;0\nB2;;1\n", {L("A1||2|||")},
       L("Dışardan Bilgi Al: el.txt dosyasının 2. satırı (Stok Kodu: SIFIR) belgeye aktarılamadı...!\n"
         "Miktarı Doğru Belirtmeden İşlem Yapamazsınız...!\n") +
           kStopped},
      {"A1;;2\nA2;K2;1\nB3;SESSIZ;1\nB2;;1\n", {L("A1||2|||"), L("A2|K2|1|||")},
       L("Dışardan Bilgi Al: el.txt dosyasının 3. satırı (Barkod: B3, Stok Kodu: SESSIZ) belgeye aktarılamadı...!\n"
         "Belge bu satırı kabul etmedi.\n") +
           kStopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    db->exec(L("DELETE FROM Satis_Alt"));
    freshScript();
    layoutRow({{L("Evrak_Adi"), file(L("el.txt"), c.file)},
               {L("Karakter"), L(";")},
               {L("Barkod"), 1},
               {L("Urn_Kod"), 2},
               {L("Miktar"), 3}});
    importOnce();
    EXPECT_EQ(stored(), c.lines);
    // Exactly one message: the notice's text is carried inside the import's report and does not
    // appear as a box of its own.
    EXPECT_EQ(messages(), QStringList{c.message});
  }
}

TEST_P(DepoSayac, TheInvoiceSetsUnitAndWarehouseFirst) {
  // One file serves both formats: cut by position, "A1;2;3;KG" has A1 at 1 to 2, the quantity 2 at
  // 4 and KG at 8 to 9.
  const QString path = file(L("f.txt"), "A1;2;3;KG\n");
  struct Case {
    const char* mode;
    Columns layout;
    QStringList events;
  } cases[] = {
      {"Satış",
       {{L("Karakter"), L(";")}, {L("Barkod"), 1}, {L("Miktar"), 2}, {L("G_Tutar"), 3}, {L("Birim"), 4}},
       {L("Barkod"), L("Miktar_Birim"), L("Miktar"), L("G_Tutar")}},
      {"",
       {{L("Karakter"), L(";")}, {L("Barkod"), 1}, {L("Miktar"), 2}, {L("G_Tutar"), 3}, {L("Birim"), 4}},
       {L("Barkod"), L("Miktar"), L("G_Tutar"), L("Miktar_Birim")}},
      {"Satış",  // the fixed format keeps the common order
       {{L("Barkod"), 1},
        {L("Barkod_Son"), 2},
        {L("Miktar"), 4},
        {L("Miktar_Son"), 1},
        {L("Birim"), 8},
        {L("Birim_Son"), 2}},
       {L("Barkod"), L("Miktar"), L("Miktar_Birim")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The log runs on across imports, so it must be emptied before each comparison.
    events.clear();
    db->exec(L("DELETE FROM Satis_Alt"));
    Columns layout = c.layout;
    layout.prepend({L("Evrak_Adi"), path});
    layoutRow(layout);
    importOnce(L(c.mode));
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(messages(), QStringList());
  }
}

TEST_P(DepoSayac, AMaskOffersTheFolderAndEnterImportsTheChosenFile) {
  // a.TXT must match *.txt despite its capitals, c.dat matches neither pattern, and b.txt is
  // written first to show that the list is sorted.
  file(L("b.txt"), "B1\n");
  file(L("a.TXT"), "A1\n");
  file(L("c.dat"), "C1\n");
  file(L("d.csv"), "D1\n");
  // Two patterns in one mask.
  layoutRow({{L("Evrak_Adi"), dir.path()}, {L("Filter"), L("*.txt;*.csv")}, {L("Karakter"), L(";")}, {L("Barkod"), 1}});

  // "Bilgileri Al" before a file was chosen says so and reads nothing.
  withImport({}, [&](TFormDepo_Sayac& f) {
    QStringList names;
    for (int i = 0; i < f.ListBox1->count(); ++i) names << f.ListBox1->item(i)->text();
    EXPECT_EQ(names, (QStringList{L("a.TXT"), L("b.txt"), L("d.csv")}));
    EXPECT_TRUE(f.ListBox1->hasFocus());
    // With nothing selected and no file remembered from an earlier import, the button has nothing
    // to read.
    f.ListBox1->clearSelection();
    f.BitBtn1->click();
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(messages(), QStringList{L("Dışardan Bilgi Al: Lütfen Listeden Bilgi Alınacak Dosyayı Seçiniz...!")});
  EXPECT_TRUE(stored().isEmpty());

  // Enter on the second file reads it and closes the dialog.
  freshScript();
  withImport({}, [&](TFormDepo_Sayac& f) {
    // Rows count from 0, so this is b.txt in the order checked above.
    f.ListBox1->setCurrentRow(1);
    QTest::keyClick(f.ListBox1, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.RichEdit1->toPlainText(), L("B1"));
    return f.result();
  });
  EXPECT_EQ(result, int(QDialog::Accepted));
  EXPECT_EQ(stored(), QStringList{L("B1||1|||")});
  EXPECT_EQ(TFormDepo_Sayac::lastChosenFile, L("b.txt"));

  // The file chosen stays for the run: the list shows it chosen again, and a
  // later "Bilgileri Al" with nothing selected reads it again.
  withImport({}, [&](TFormDepo_Sayac& f) {
    EXPECT_EQ(f.ListBox1->currentItem() ? f.ListBox1->currentItem()->text() : QString(), L("b.txt"));
    // Now the remembered b.txt steps in. B1 is already a line, so its quantity rises from 1 to 2
    // instead of a second line appearing.
    f.ListBox1->clearSelection();
    f.BitBtn1->click();
    // The button leaves the dialog open after an import, whereas Enter in the list closed it.
    EXPECT_TRUE(f.isVisible());
    screenshot(&f, L("Depo_Sayac"));
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(stored(), QStringList{L("B1||2|||")});
  EXPECT_EQ(messages(), QStringList());
}

// These bytes are not valid UTF-8, and Latin-1 would give other letters for the last two, so only
// the right code page yields the expected code. The carriage return must not spoil the quantity.
TEST_P(DepoSayac, AFileInCodePage1254AndAMissingFile) {
  // "ÇİĞ" in code page 1254.
  layoutRow({{L("Evrak_Adi"), file(L("eski.txt"), QByteArray("\xC7\xDD\xD0;2\r\n"))},
             {L("Karakter"), L(";")},
             {L("Urn_Kod"), 1},
             {L("Miktar"), 2}});
  importOnce();
  EXPECT_EQ(stored(), QStringList{L("|ÇİĞ|2|||")});

  layoutRow({{L("Evrak_Adi"), dir.filePath(L("yok.txt"))}, {L("Karakter"), L(";")}, {L("Barkod"), 1}});
  importOnce();
  // Both imports share one script: two dialogs, then the error at index 2. A fatal check, because
  // at(2) needs that entry to exist.
  ASSERT_EQ(script->shown().size(), 3u);
  EXPECT_EQ(script->shown().at(2).kind, dialogs::Kind::Error);
  EXPECT_TRUE(script->shown().at(2).text.startsWith(L("Dosya Okunamadı...!")))
      << script->shown().at(2).text.toStdString();
  // The line from the first import is still the only one; the unreadable file added nothing.
  EXPECT_EQ(stored().size(), 1);
}

TEST_P(DepoSayac, TheFirstLayoutByNameIsUsed) {
  // Inserted directly, because layoutRow() would delete the first row. The z file goes in before
  // the a file, so taking the first row inserted would give Z1.
  db->exec(L("INSERT INTO Depo_Sayac (Evrak_Adi, Karakter, Barkod) VALUES (:e, ';', 1)"),
           {{L("e"), file(L("z.txt"), "Z1\n")}});
  db->exec(L("INSERT INTO Depo_Sayac (Evrak_Adi, Karakter, Barkod) VALUES (:e, ';', 1)"),
           {{L("e"), file(L("a.txt"), "A1\n")}});
  importOnce();
  EXPECT_EQ(stored(), QStringList{L("A1||1|||")});
}

// Calls exec() itself, since withImport() supplies the lines and fails when no dialog comes up.
// Here dataSource stays unset, and the only thing shown is the error.
TEST_P(DepoSayac, WithoutLinesItDoesNotOpen) {
  WindowRequest r{QStringLiteral("TFormDepo_Sayac")};
  r.showing = Showing::Modal;
  r.owner = document;
  windows::exec(r);
  EXPECT_EQ(messages(), QStringList{L("Hata Mesajı: Bilgilerin Aktarılacağı Belge Satırları Bulunamadı...!")});
  EXPECT_EQ(FormDepo_Sayac, nullptr);
}

}  // namespace
