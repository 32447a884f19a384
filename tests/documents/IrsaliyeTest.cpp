// The delivery note opened as the program opens it, by the main window's
// delivery-note commands (and by a record's document), on a whole company of
// each engine: the kind it opens on and switches to, the caption of a
// cancelled note, the command states that follow the header and the lines,
// a note and its line saved through the window with the stock following,
// cancel and reinstate, delete, the line colours and the closing question.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

#include "LinePickFixture.h"
#include "data/Evrak_Ac.h"
#include "data/Globals.h"
#include "accounts/AccountsWindows.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "documents/SeriNoPanel.h"
#include "fixtures/Invariants.h"
#include "fixtures/Notices.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class Irsaliye : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    card(L("K1"));
    db->exec(L("UPDATE Stok SET Kalan_Mal=0 WHERE Mal_Kodu='K1'"));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'Adet', 1)"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
  }

  // A saved note of the kind written directly, with its local rate row.
  qint64 note(const char* kind, const char* iptal = "False", const char* no = "1") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Tarih, Kalan_Banka, Irsaliye_No, Kdv_Ayri) "
               "VALUES (:t, 'M1', 'Ali', :d, :i, :n, 'B')"),
             {{L("t"), L(kind)}, {L("d"), QDate(2026, 12, 1)}, {L("i"), L(iptal)}, {L("n"), L(no)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    return h;
  }
  // The note the command opened, shown and active.
  TFormIrsaliye* open(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormIrsaliye* w = FormIrsaliye;
    if (w) showActive(w);
    return w;
  }
  int openNotes() {
    int n = 0;
    for (QWidget* w : frame->childWindows()) n += qobject_cast<TFormIrsaliye*>(w) != nullptr;
    return n;
  }
  static QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  double stock() { return db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'")).toDouble(); }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }

  // What is enabled of the commands that follow the datasets' state.
  struct States {
    bool kaydet, iptal, sil, kur, ara, kapat;
  };
  static States states(TFormIrsaliye* w) {
    return {w->BitBtnKaydet->isEnabled(), w->ptal1->isEnabled(), w->Sil1->isEnabled(),
            w->KurSistemi1->isEnabled(),  w->Ara1->isEnabled(),  w->BitBtn1->isEnabled()};
  }
  static void expectStates(TFormIrsaliye* w, bool browsing, const char* where) {
    const States s = states(w);
    EXPECT_EQ(s.kaydet, !browsing) << where;
    EXPECT_EQ(s.iptal, !browsing) << where;
    EXPECT_EQ(s.sil, browsing) << where;
    EXPECT_EQ(s.kur, browsing) << where;
    EXPECT_EQ(s.ara, browsing) << where;
    EXPECT_EQ(s.kapat, browsing) << where;
  }

  // F8 on the window: a new header, whose customer search is closed.
  static void yeni(TFormIrsaliye* w) {
    w->Musteri_No->setFocus();
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unused().isEmpty()) << "the customer search was not opened";
  }

  // A new note for M1 typed in the window and saved with F2.
  void newNote(TFormIrsaliye* w) {
    yeni(w);
    ASSERT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
    retype(w->Musteri_No, L("M1"));
    // The name comes from the customer choice.
    w->belge->TableSatis_Isl_Irs.field(L("Ad")).setValue(L("Ali"));
    press(Qt::Key_F2);
    ASSERT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  }
  // A line of n K1 at 10 TL added with Ins and saved with F2.
  void newLine(TFormIrsaliye* w, double n, const char* kdvDahil = "Dahil Değil") {
    w->Musteri_No->setFocus();
    {
      // The stock search opens for the new line; it is closed here.
      dialogs::Script search;
      search.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      press(Qt::Key_Insert);
      EXPECT_TRUE(search.unused().isEmpty());
    }
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    ASSERT_EQ(s.state(), DatasetState::Insert);
    // The kind and the item's name as the line-entry rules write them.
    for (const auto& [f, v] : SqlParams{{L("Islem_Turu"), w->kind()},
                                        {L("Mal_Kodu"), L("K1")},
                                        {L("Mal_Adi"), L("K1 adı")},
                                        {L("Miktar_Birim"), L("Adet")},
                                        {L("Miktar"), n},
                                        {L("Kalan_Miktar"), n},
                                        {L("Fiyat_Kur"), L("TL")},
                                        {L("Kdv_Dahil"), L(kdvDahil)},
                                        {L("KDV_O"), 0.0},
                                        {L("Indirim_Turu"), L("%")},
                                        {L("Masraf_Turu"), L("%")},
                                        {L("Ind_Tur2"), L("%")},
                                        {L("Mas_Tur2"), L("%")},
                                        {L("Stok"), L("EVET")},
                                        {L("Fiyat"), 10.0}})
      s.field(f).setValue(v);
    w->Musteri_No->setFocus();
    press(Qt::Key_F2);
    ASSERT_FALSE(s.editing());
  }
};
BALMO_ON_BOTH_ENGINES(Irsaliye);

}  // namespace

// Each delivery-note command opens the note on its kind, with the kind's
// caption, its VAT modes and its first document; the gift notes too.
TEST_P(Irsaliye, EachKindCommandOpensTheNoteOnItsKind) {
  const struct {
    const char* command;
    const char* kind;
    QStringList kdv;
  } cases[] = {
      {"ToptanAlrsaliyesi1Click", "Toptan Satış", {"A", "Y", "B", "T"}},
      {"ToptanSatadersaliyesi1Click", "Toptan Satış İade", {"A", "Y", "B", "T"}},
      {"PerakendeAlrsaliyesi1Click", "Perakende Satış", {"A", "Y", "B", "T"}},
      {"Pe1Click", "Perakende Satış İade", {"A", "Y", "B", "T"}},
      {"Alrsaliyesi2Click", "Alış", {"A", "B", "T"}},
      {"Aladersaliyesi1Click", "Alış İade", {"A", "Y", "B", "T"}},
      {"AlnanKonsinyersaliyesi1Click", "Alınan Konsinye", {"A", "Y", "B", "T"}},
      {"Konsinyekrsaliyesi1Click", "Verilen Konsinye", {"A", "Y", "B", "T"}},
      {"KonsinyeGiriadersaliyesi1Click", "Alınan İade Konsinye", {"A", "Y", "B", "T"}},
      {"Konsinyekadersaliyesi1Click", "Verilen İade Konsinye", {"A", "Y", "B", "T"}},
      {"AlnanHediye1Click", "Alınan Hediye", {"A", "Y", "B", "T"}},
      {"VerilenHediye1Click", "Verilen Hediye", {"A", "Y", "B", "T"}},
  };
  for (const auto& c : cases) note(c.kind);
  mainWindow();
  for (const auto& c : cases) {
    // One note at a time, as a user closes one before the next kind.
    for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TFormIrsaliye* w = open(c.command);
    ASSERT_NE(w, nullptr) << c.command;
    EXPECT_EQ(w->windowTitle(), L(c.kind)) << c.command;
    EXPECT_EQ(w->kind(), L(c.kind)) << c.command;
    EXPECT_EQ(items(w->Kdv_Ayri), c.kdv) << c.command;
    EXPECT_EQ(textOf(w->belge->TableSatis_Isl_Irs, L("Islem_Turu")), L(c.kind)) << c.command;
    EXPECT_EQ(w->belge->TableSatis_Isl_Irs.recordCount(), 1) << c.command;
  }
}

// A second kind command switches the open note (no second window); a gift
// note always makes a new one. A cancelled note's caption says so.
TEST_P(Irsaliye, ASecondKindCommandSwitchesTheOpenNote) {
  const qint64 satis = note("Toptan Satış");
  const qint64 alis = note("Alış", "True");
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->belge->kayitNo(), satis);
  EXPECT_FALSE(w->ptallemi1->isChecked());

  EXPECT_EQ(open("Alrsaliyesi2Click"), w);
  EXPECT_EQ(openNotes(), 1);
  EXPECT_EQ(w->belge->kayitNo(), alis);
  EXPECT_EQ(w->windowTitle(), L("Alış {İptal}"));
  EXPECT_TRUE(w->ptallemi1->isChecked());
  EXPECT_EQ(items(w->Kdv_Ayri), (QStringList{L("A"), L("B"), L("T")}));

  // The window's own menu does the same.
  w->PopupMenu1->findChild<QAction*>(L("TOPTANSATIRSALYES1"))->trigger();
  EXPECT_EQ(w->windowTitle(), L("Toptan Satış"));
  EXPECT_EQ(w->belge->kayitNo(), satis);

  TFormIrsaliye* gift = open("AlnanHediye1Click");
  EXPECT_NE(gift, w);
  EXPECT_EQ(openNotes(), 2);
  EXPECT_EQ(gift->windowTitle(), L("Alınan Hediye"));
}

// A kind command while the new header cannot be saved asks; Yes keeps the
// kind and the pending header, No gives the header up and switches.
TEST_P(Irsaliye, AKindCommandAsksWhenTheHeaderCannotBeSaved) {
  note("Toptan Satış");
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  yeni(w);  // no customer: the save cannot run
  for (const auto answer : {dialogs::Answer::Yes, dialogs::Answer::No}) {
    dialogs::Script script;
    script.answer(answer);
    open("Alrsaliyesi2Click");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("Aktif Kayıttaki Değişiklikleri Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Değişikliği"));
    const bool kept = answer == dialogs::Answer::Yes;
    EXPECT_EQ(w->windowTitle(), kept ? L("Toptan Satış") : L("Alış"));
    EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), kept ? DatasetState::Insert : DatasetState::Browse);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 1);
}

// The commands follow the header's and the lines' state: while either is
// being typed, save and cancel; while both browse, the rest.
TEST_P(Irsaliye, CommandsFollowTheHeaderAndTheLines) {
  note("Toptan Satış");
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  expectStates(w, true, "browsing");
  yeni(w);
  expectStates(w, false, "new header");
  press(Qt::Key_Escape);
  EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Browse);
  expectStates(w, true, "header given up");
  for (const bool byKey : {true, false}) {
    w->belge->TableSatis_Alt_Irs.append();
    expectStates(w, false, "new line");
    if (byKey) {
      w->Musteri_No->setFocus();
      press(Qt::Key_Escape);
    } else {
      w->ptal1->trigger();
    }
    EXPECT_EQ(w->belge->TableSatis_Alt_Irs.state(), DatasetState::Browse);
    expectStates(w, true, "line given up");
  }
  EXPECT_EQ(FormIrsaliye, w);  // Esc gave the line up, it did not close
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 1);
}

// A note typed in the window: F8, F2 saves header and rate rows, Ins adds a
// line whose save moves the stock; "İptal Et" takes the line out of stock
// and puts it back; "Kayıt Sil" after its question removes the note.
TEST_P(Irsaliye, ANoteIsSavedCancelledReinstatedAndDeleted) {
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newNote(w));
  const qint64 h = w->belge->kayitNo();
  ASSERT_GT(h, 0);
  EXPECT_EQ(db->scalar(L("SELECT Islem_Turu FROM Satis_Islem WHERE Kayit_No=:h"), {{L("h"), h}}).toString(),
            L("Toptan Satış"));
  EXPECT_GT(db->scalar(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No=:h"), {{L("h"), h}}).toInt(), 0);

  ASSERT_NO_FATAL_FAILURE(newLine(w, 2));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 1);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt")).toDouble(), 2);
  EXPECT_DOUBLE_EQ(stock(), -2);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Toplam_Fiyat FROM Satis_Islem")).toDouble(), 20);
  EXPECT_EQ(w->Panel6->text(), L("  Satır Sayısı : 1"));

  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Ok);
    w->ptallemi1->trigger();
  }
  EXPECT_EQ(w->windowTitle(), L("Toptan Satış {İptal}"));
  EXPECT_TRUE(w->ptallemi1->isChecked());
  EXPECT_DOUBLE_EQ(stock(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Stok='HAYIR'"), 1);

  w->ptallemi1->trigger();
  EXPECT_EQ(w->windowTitle(), L("Toptan Satış"));
  EXPECT_FALSE(w->ptallemi1->isChecked());
  EXPECT_DOUBLE_EQ(stock(), -2);

  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    w->Sil1->trigger();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 1);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->Musteri_No->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(script.shown().size(), 1);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 0);
  EXPECT_DOUBLE_EQ(stock(), 0);
}

// A line the database refuses in the middle of the cancel walk (a trigger
// turning back the second line's move out of stock): the user reads that
// refusal, not what the aborted transaction says of the statements after
// it; nothing of the cancel is kept, the window still shows the note as it
// is, and once the refusal is gone the same command cancels it.
TEST_P(Irsaliye, ALineRefusedInTheCancelWalkIsTheErrorShownAndNothingChanges) {
  TFormIrsaliye* w = open("Alrsaliyesi2Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newNote(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, 2));
  ASSERT_NO_FATAL_FAILURE(newLine(w, 3));
  ASSERT_DOUBLE_EQ(stock(), 5);
  const bool postgres = GetParam() == Engine::PostgreSQL;
  if (postgres) {
    db->exec(L("CREATE FUNCTION ikinci_satir_iptal() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
               "IF NEW.Stok = 'HAYIR' AND NEW.Kayit_No = (SELECT MAX(Kayit_No) FROM Satis_Alt) THEN "
               "RAISE EXCEPTION 'İkinci satır iptal edilemez'; END IF; RETURN NEW; END $$"));
    db->exec(L("CREATE TRIGGER ikinci_satir_iptal BEFORE UPDATE ON Satis_Alt FOR EACH ROW "
               "EXECUTE FUNCTION ikinci_satir_iptal()"));
  } else {
    db->exec(L("CREATE TRIGGER ikinci_satir_iptal BEFORE UPDATE ON Satis_Alt WHEN NEW.Stok = 'HAYIR' AND "
               "NEW.Kayit_No = (SELECT MAX(Kayit_No) FROM Satis_Alt) "
               "BEGIN SELECT RAISE(ABORT, 'İkinci satır iptal edilemez'); END"));
  }
  {
    dialogs::Script script;
    w->ptallemi1->trigger();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown().at(0).text.contains(L("İkinci satır iptal edilemez"))) << script.shown().at(0).text.toStdString();
    EXPECT_FALSE(script.shown().at(0).text.contains(L("aborted"))) << script.shown().at(0).text.toStdString();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Kalan_Banka='True'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Stok='EVET'"), 2);
  EXPECT_DOUBLE_EQ(stock(), 5);
  Dataset& h = w->belge->TableSatis_Isl_Irs;
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  EXPECT_FALSE(h.editing());
  EXPECT_EQ(textOf(h, L("Kalan_Banka")), L("False"));
  EXPECT_EQ(w->windowTitle(), L("Alış"));
  EXPECT_FALSE(w->ptallemi1->isChecked());
  ASSERT_TRUE(s.active());
  EXPECT_EQ(s.recordCount(), 2);
  for (s.first(); !s.eof(); s.next()) EXPECT_EQ(textOf(s, L("Stok")), L("EVET"));
  // The current line's extension row follows the line again.
  EXPECT_TRUE(w->belge->ADOQuerySatis_ALt_D.active());
  EXPECT_EQ(w->belge->ADOQuerySatis_ALt_D.recordCount(), 1);

  db->exec(postgres ? L("DROP TRIGGER ikinci_satir_iptal ON Satis_Alt") : L("DROP TRIGGER ikinci_satir_iptal"));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Ok);
    w->ptallemi1->trigger();
  }
  EXPECT_EQ(w->windowTitle(), L("Alış {İptal}"));
  EXPECT_DOUBLE_EQ(stock(), 0);
  Connection company(companyString);
  company.open();
  const QStringList faults = fixtures::companyInvariants(company);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// F10 asks with the line's item name and deletes the line on Yes.
TEST_P(Irsaliye, ALineIsDeletedAfterItsQuestion) {
  TFormIrsaliye* w = open("Alrsaliyesi2Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newNote(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, 3));
  EXPECT_DOUBLE_EQ(stock(), 3);
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  w->Musteri_No->setFocus();
  press(Qt::Key_F10);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).text, L("K1 adı Malını Silmek İstediğinize Eminmisiniz...?"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 0);
  EXPECT_DOUBLE_EQ(stock(), 0);
}

// Lines whose VAT is not included are drawn in the settings' colour.
TEST_P(Irsaliye, LinesWithoutIncludedVatAreDrawnInTheSettingsColour) {
  const qint64 h = note("Toptan Satış");
  for (const char* kdv : {"Dahil", "Dahil Değil"})
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Kdv_Dahil, Stok, Sira_Numarasi) "
               "VALUES (:h, 'Toptan Satış', 'K1', 1, :k, 'HAYIR', :s)"),
             {{L("h"), h}, {L("k"), L(kdv)}, {L("s"), QString::fromUtf8(kdv).size()}});
  // The serial panel beside the grid, as the note asks.
  db->exec(L("UPDATE Satis_Islem SET Seri_No_Goster='True', Sevk='Sevk Edildi'"));
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  QAbstractItemModel* m = w->DBGrid1->model();
  ASSERT_EQ(m->rowCount(), 2);
  const int kdvColumn = w->DBGrid1->columnOf(L("Kdv_Dahil"));
  ASSERT_GE(kdvColumn, 0);
  for (int r = 0; r < 2; ++r) {
    const bool dahil = m->index(r, kdvColumn).data().toString() == L("Dahil");
    const QVariant colour = m->index(r, 1).data(Qt::ForegroundRole);
    if (dahil)
      EXPECT_FALSE(colour.isValid());
    else
      EXPECT_EQ(colour.value<QColor>(), QColor(Qt::red));
  }
  screenshot(w, L("Irsaliye"));
}

// A record's document opens a note of its own on that note, its kind and
// its line.
TEST_P(Irsaliye, ARecordsDocumentOpensOnItsNote) {
  note("Toptan Satış");
  const qint64 h = note("Alış İade");
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Stok) VALUES (:h, 'Alış İade', 'K1', 1, "
             "'HAYIR')"),
           {{L("h"), h}});
  const qint64 line = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  mainWindow();
  Evrak_Ac(L("Alış İade"), h, line);
  TFormIrsaliye* w = FormIrsaliye;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->belge->kayitNo(), h);
  EXPECT_EQ(w->kind(), L("Alış İade"));
  EXPECT_EQ(w->windowTitle(), L("Alış İade"));
  EXPECT_EQ(w->belge->TableSatis_Alt_Irs.value(L("Kayit_No")).toLongLong(), line);
}

// Leaving the window keeps what is typed; closing it asks, and No gives
// the pending header up; Yes with too little typed tells so and gives it
// up too.
TEST_P(Irsaliye, ClosingAsksAndDeactivatingKeepsTheEdit) {
  for (const auto answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
    ASSERT_NE(w, nullptr);
    yeni(w);
    retype(w->Musteri_No, L("M1"));
    QApplication::setActiveWindow(frame);
    showActive(w);
    EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
    NoticeRecorder notes;
    dialogs::Script script;
    script.answer(answer);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().at(0).caption, L("Değişiklik"));
    EXPECT_EQ(FormIrsaliye, nullptr);
    EXPECT_EQ(notes.notices.size(), answer == dialogs::Answer::Yes ? 1 : 0);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 0);
}

// The commands and keys of the bar reach their windows: the rate dialog, the
// price in every currency and the layout editor open over the note; the
// search names its window, which this version lacks; the commands of later
// versions say so.
TEST_P(Irsaliye, CommandsReachTheirWindows) {
  const qint64 h = note("Toptan Satış");
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Fiyat, Fiyat_Kur, Stok) "
             "VALUES (:h, 'Toptan Satış', 'K1', 1, 10, 'TL', 'HAYIR')"),
           {{L("h"), h}});
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  const struct {
    const char* what;
    std::function<void()> run;
    dialogs::Kind kind;
    const char* shown;  // a modal window's objectName, or the start of a message
  } cases[] = {
      {"Ctrl+A", [] { press(Qt::Key_A, Qt::ControlModifier); }, dialogs::Kind::Dialog, "Formislem_Kuru"},
      {"Shift+F2", [] { press(Qt::Key_F2, Qt::ShiftModifier); }, dialogs::Kind::Dialog, "FormDovizSatisFiyat"},
      {"Ta&blo Düzenle", [w] { w->TabloDzenle1->trigger(); }, dialogs::Kind::Dialog, "FormIslem_Grid"},
      {"F11", [] { press(Qt::Key_F11); }, dialogs::Kind::Information, "\"İrsaliye Ara\""},
      {"&Faturalandır", [w] { w->Faturalandr1->trigger(); }, dialogs::Kind::Information,
       "\"Faturalı Toptan Satış\" penceresi"},
      {"F4", [] { press(Qt::Key_F4); }, dialogs::Kind::Dialog, "RaporOnizleme"},
  };
  for (const auto& c : cases) {
    dialogs::Script script;
    QString modal;
    script.onDialog([&modal](QDialog& d) {
      modal = d.objectName();
      return int(QDialog::Rejected);
    });
    w->Musteri_No->setFocus();
    c.run();
    // The print may first warn that the company has no template of its own.
    const auto& shown = script.shown();
    const auto it = std::find_if(shown.begin(), shown.end(), [&c](const dialogs::Shown& s) {
      return s.kind == c.kind || s.kind != dialogs::Kind::Warning;
    });
    ASSERT_NE(it, shown.end()) << c.what;
    const dialogs::Shown& s = *it;
    EXPECT_EQ(s.kind, c.kind) << c.what;
    if (c.kind == dialogs::Kind::Dialog)
      EXPECT_EQ(modal, L(c.shown)) << c.what;
    else
      EXPECT_TRUE(s.text.startsWith(L(c.shown))) << c.what << ": " << s.text.toStdString();
  }
  EXPECT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Browse);
}

// Ctrl+S takes the grid to the quantity, Alt+G to its first column, from
// anywhere in the note; the names the customer choice fills take no typing.
TEST_P(Irsaliye, KeysMoveIntoTheGridAndNamesTakeNoTyping) {
  const qint64 h = note("Toptan Satış");
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Stok) "
             "VALUES (:h, 'Toptan Satış', 'K1', 1, 'HAYIR')"),
           {{L("h"), h}});
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  w->Musteri_No->setFocus();
  press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(focused(), w->DBGrid1->view());
  ASSERT_NE(w->DBGrid1->currentField(), nullptr);
  EXPECT_EQ(w->DBGrid1->currentField()->fieldName().toLower(), L("miktar"));
  w->Musteri_No->setFocus();
  press(Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(focused(), w->DBGrid1->view());
  EXPECT_EQ(w->DBGrid1->view()->currentIndex().column(), 0);

  yeni(w);
  ASSERT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
  for (QLineEdit* e : {static_cast<QLineEdit*>(w->Ad), static_cast<QLineEdit*>(w->Soyad)}) {
    e->setFocus();
    QTest::keyClicks(e, L("X"));
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  }
  w->ptal1->trigger();
}

// The window holds one note, the first of its kind by note date: with
// Sistem.Bugun the first of the day's, and for a user who may not see every
// record the first of his own.
TEST_P(Irsaliye, TheWindowOpensOnTheFirstOfTheDayAndTheUsersOwnNotes) {
  const QDate today = QDate::currentDate(), earlier = today.addDays(-30);
  // In note-date order: the two earlier ones first.
  auto note = [&](const QDate& tarih, const char* personel) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Tarih, Irsaliye_Tarih, Kalan_Banka, "
               "Personel_No) VALUES ('Toptan Satış', 'M1', 'Ali', :d, :d, 'False', :p)"),
             {{L("d"), QDateTime(tarih, QTime())}, {L("p"), L(personel)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  };
  const qint64 eskiP2 = note(earlier, "P2"), bugunP2 = note(today, "P2"), eskiP1 = note(earlier, "P1"),
               bugunP1 = note(today, "P1");
  const QString savedSee = Aktif_Islemleri_Gor, savedCode = Aktif_Personel_Kodu;
  struct Case {
    const char *bugun, *gor;
    qint64 shown;
  };
  for (const Case& c : {Case{"False", "True", eskiP2}, Case{"True", "True", bugunP2}, Case{"True", "False", bugunP1},
                        Case{"False", "False", eskiP1}}) {
    SCOPED_TRACE(std::string(c.bugun) + " " + c.gor);
    db->exec(L("UPDATE Sistem SET Bugun = :b"), {{L("b"), L(c.bugun)}});
    if (DataModule2) DataModule2->TableSistem.requery();
    Aktif_Islemleri_Gor = L(c.gor);
    Aktif_Personel_Kodu = L("P1");
    if (frame)
      for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->belge->kayitNo(), c.shown);
    EXPECT_EQ(w->belge->TableSatis_Isl_Irs.recordCount(), 1);
  }
  Aktif_Islemleri_Gor = savedSee;
  Aktif_Personel_Kodu = savedCode;
}

// Going into the lines saves the header being typed; leaving them for
// another control of the note saves a line with an item and a quantity,
// and keeps one without a quantity as it is.
TEST_P(Irsaliye, TheGridSavesTheHeaderOnEntryAndTheLineOnLeaving) {
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  yeni(w);
  retype(w->Musteri_No, L("M1"));
  w->belge->TableSatis_Isl_Irs.field(L("Ad")).setValue(L("Ali"));
  w->DBGrid1->view()->setFocus();
  EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 1);

  Dataset& s = w->belge->TableSatis_Alt_Irs;
  s.append();
  s.field(L("Mal_Kodu")).setValue(L("K1"));
  s.field(L("Miktar")).setValue(0.0);
  w->Tarih->setFocus();
  EXPECT_EQ(s.state(), DatasetState::Insert) << "a line without a quantity stays typed";
  w->DBGrid1->view()->setFocus();
  s.field(L("Miktar")).setValue(2.0);
  w->Tarih->setFocus();
  EXPECT_FALSE(s.editing());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Mal_Kodu = 'K1' AND Miktar = 2"), 1);
}

// A saved note with fractional amounts, opened by its command, reads in the
// company's formats at once: 1,5 × 55,555556 = 83,333333 (83,33), 20 % VAT
// 16,666667 (16,67), 100 in all (100,00).
TEST_P(Irsaliye, ASavedNoteShowsItsAmountsFormattedAtOnce) {
  const QScopedValueRollback<QString> fiyat(Fiyat_Formati, L("#,##0.00"));
  const QScopedValueRollback<QString> miktar(Miktar_Formati, L("#,##0.##"));
  const qint64 kayit = note("Toptan Satış");
  db->exec(L("UPDATE Satis_Islem SET Toplam_Fiyat = 83.3333333333333, Kdv_Matrah = 83.3333333333333, "
             "Kdv = 16.6666666666667, Genel_Toplam = 100 WHERE Kayit_No = :h"),
           {{L("h"), kayit}});
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Fiyat, Tutar, KDV_O, Kdv_Hes, "
             "Stok) VALUES (:h, 'Toptan Satış', 'K1', 'Elma', 1.5, 55.5555555555556, 83.3333333333333, 20, "
             "16.6666666666667, 'HAYIR')"),
           {{L("h"), kayit}});
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), kayit);
  EXPECT_EQ(w->Toplam_Fiyat->text(), L("83,33"));
  EXPECT_EQ(w->Kdv->text(), L("16,67"));
  EXPECT_EQ(w->Genel_Toplam->text(), L("100,00"));
  const auto cell = [w](const char* field) -> QString {
    const int c = w->DBGrid1->columnOf(L(field));
    return c < 0 ? L("(no column ") + L(field) + L(")") : w->DBGrid1->model()->index(0, c).data().toString();
  };
  EXPECT_EQ(cell("Miktar"), L("1,5"));
  EXPECT_EQ(cell("Fiyat"), L("55,56"));
  EXPECT_EQ(cell("Tutar"), L("83,33"));
}
