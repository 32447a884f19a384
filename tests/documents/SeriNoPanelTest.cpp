// The serial panel of the document windows, embedded by name in a stand-in
// document window in the main window as a window of another library embeds
// it: the rules of the line's serial rows in both schemes (price, rate,
// check digit, the purchase check, sign and journal), the cancelled-note
// lock, deleting selected serials with the register rolled back, and the
// header's Seri_No_Goster. A whole company of each engine.
#include <gtest/gtest.h>

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "LinePickFixture.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "documents/SeriNoPanel.h"
#include "documents/SeriNoSatis.h"
#include "documents/Seri_No_Yeni.h"
#include "fixtures/Notices.h"
#include "platform/DataGrid.h"

// A document window as the delivery note is one: a header, its lines in a
// grid and, to their right, the serial panel it asks for by name.
class StandInNote : public QWidget {
  Q_OBJECT
 public:
  StandInNote(qint64 headerNo, const QString& kind) {
    setObjectName(QStringLiteral("StandInNote"));
    openDocument(header, lines, headerNo);
    auto* layout = new QHBoxLayout(this);
    grid = new DataGrid(this);
    grid->setColumns({GridColumn{QStringLiteral("Mal_Kodu")}, GridColumn{QStringLiteral("Miktar")}});
    grid->setDataset(&lines);
    layout->addWidget(grid, 1);
    windows::publishDataset(this, header.name, &header);
    WindowRequest r{QStringLiteral("SeriNoPanel")};
    r.owner = this;
    r.kind = kind;
    r.dataSource = &lines;
    r.extra.insert(QStringLiteral("headerDataset"), header.name);
    panel = qobject_cast<SeriNoPanel*>(windows::create(r));
    if (panel) layout->addWidget(panel);
  }
  ~StandInNote() override {
    delete panel;
    grid->setDataset(nullptr);
  }

  Dataset header, lines;
  DataGrid* grid;
  SeriNoPanel* panel = nullptr;
};

namespace {

class SeriNoPanelTest : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    currencies();
    mainWindow();
    windows::registerWindow(QStringLiteral("StandInNote"),
                            [this](const WindowRequest& r) -> QWidget* { return new StandInNote(headerNo, r.kind); });
  }

  // A note of the kind with one line of item S1 at 10 USD (the note's own
  // USD rate 31), moving stock in the kind's direction.
  void note(const QString& kind, const char* direction = "Çıkış") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Cari_Kod, Musteri_No, Kalan_Banka, Seri_No_Goster) "
               "VALUES (:k, 'C1', 'C1', 'False', 'True')"),
             {{L("k"), kind}});
    headerNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'USD', 31)"), {{L("h"), headerNo}});
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Fiyat, Fiyat_Kur, Depo, "
               "Stok, Genel_Islem, Musteri_No) VALUES (:h, :k, 'S1', 'Seri Mal', 3, 10, 'USD', 'D1', 'EVET', :g, "
               "'C1')"),
             {{L("h"), headerNo}, {L("k"), kind}, {L("g"), L(direction)}});
    lineNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }

  // The stand-in over the note, a child of the main window.
  StandInNote& window(const QString& kind) {
    WindowRequest r{L("StandInNote")};
    r.kind = kind;
    auto* w = qobject_cast<StandInNote*>(windows::open(r));
    EXPECT_NE(w, nullptr);
    EXPECT_NE(w->panel, nullptr);
    showActive(w);
    return *w;
  }

  static void setSetting(const char* name, const char* value) {
    DataModule1->ADOZNT.exec(L("UPDATE Sistem SET %1 = :v").arg(L(name)), {{L("v"), L(value)}});
    DataModule2->TableSistem.close();
  }

  // A serial row typed into the older scheme; false when it was refused.
  static bool addSerial(SeriNoPanel& p, const QString& seri) {
    Dataset& s = p.Tableseri_No;
    s.append();
    s.field(L("Seri_no")).setValue(seri);
    try {
      s.post();
      return true;
    } catch (...) {
      s.cancel();
      throw;
    }
  }

  void registerRow(const char* seri, const char* item, const char* durum, qint64 satis = 0) {
    db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum, Alis_Numara, Satis_Numara) VALUES (:b, :m, :d, 0, :s)"),
             {{L("b"), L(seri)}, {L("m"), L(item)}, {L("d"), L(durum)}, {L("s"), satis}});
  }
  QString durum(const char* seri) {
    return db->scalar(L("SELECT Durum FROM Barkod WHERE Barkod = :b"), {{L("b"), L(seri)}}).toString();
  }
  QStringList rowsOf(const char* table, const char* column) {
    QStringList out;
    QSqlQuery& q =
        db->run(L("SELECT %1 FROM %2 WHERE Islem_No = :l ORDER BY %1").arg(L(column), L(table)), {{L("l"), lineNo}});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out;
  }
  // Selects rows of the panel's grid as the user does with Ctrl and a click.
  static void select(SeriNoPanel& p, std::initializer_list<int> rows) {
    QItemSelectionModel* m = p.dxDBGrid1->view()->selectionModel();
    m->clearSelection();
    for (int r : rows)
      m->select(p.dxDBGrid1->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  qint64 headerNo = 0;
  qint64 lineNo = 0;
};
BALMO_ON_BOTH_ENGINES(SeriNoPanelTest);

// A serial row takes the line's item, price and currency, the note's
// account, kind and line, and the local amount at the note's own rate of
// the currency, else the day's rate, else 1.
TEST_P(SeriNoPanelTest, RowsTakeTheLinePriceAndRate) {
  note(Islem_Toptan_Satis);
  const struct {
    const char* kur;
    double tl;
  } cases[] = {{"USD", 310}, {"EUR", 330}, {"XAU", 10}};
  StandInNote& w = window(Islem_Toptan_Satis);
  for (const auto& c : cases) {
    db->exec(L("UPDATE Satis_Alt SET Fiyat_Kur = :k WHERE Kayit_No = :l"), {{L("k"), L(c.kur)}, {L("l"), lineNo}});
    w.lines.requery();
    const QString seri = L("S-%1").arg(L(c.kur));
    ASSERT_TRUE(addSerial(*w.panel, seri));
    QSqlQuery& q = db->run(L("SELECT Islem_No, Islem_Turu, Mal_Kodu, Cari_Kod, Islem_Fiyat, Islem_Kur, TL_Tutar "
                             "FROM Seri_no WHERE Seri_no = :s"),
                           {{L("s"), seri}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), lineNo);
    EXPECT_EQ(q.value(1).toString(), Islem_Toptan_Satis);
    EXPECT_EQ(q.value(2).toString(), L("S1"));
    EXPECT_EQ(q.value(3).toString(), L("C1"));
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 10);
    EXPECT_EQ(q.value(5).toString(), L(c.kur));
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), c.tl) << c.kur;
    db->release(q);
  }
}

// A saved row is read again with the line's rows and becomes the current
// one; a row saved for another line is not among them, and the user is
// asked to check the table. A row taken off again before the save's
// transaction ends (as the register takes a refused serial off) is not.
TEST_P(SeriNoPanelTest, ASavedRowIsReadAgainAndOneOfAnotherLineIsTold) {
  note(Islem_Toptan_Satis);
  StandInNote& w = window(Islem_Toptan_Satis);
  Dataset& s = w.panel->Tableseri_No;
  const struct {
    const char* seri;
    qint64 islemNo;  // 0: the line's own
    bool takenOff;
    bool told;
  } cases[] = {{"K-1", 0, false, false}, {"K-2", 0, false, false}, {"K-3", 99999, false, true},
               {"K-4", 0, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seri);
    dialogs::Script script;
    {
      // The panel's own connection: the save joins its transaction.
      Connection& company = DataModule1->ADOZNT;
      Transaction t(company);
      s.append();
      s.field(L("Seri_no")).setValue(L(c.seri));
      if (c.islemNo) s.field(L("Islem_No")).setValue(c.islemNo);
      s.post();
      if (c.takenOff) company.exec(L("DELETE FROM Seri_no WHERE Seri_no = :s"), {{L("s"), L(c.seri)}});
      t.commit();
    }
    if (c.takenOff) {
      EXPECT_TRUE(script.shown().isEmpty());
      continue;
    }
    const qint64 saved =
        db->scalar(L("SELECT Kayit_no FROM Seri_no WHERE Seri_no = :s"), {{L("s"), L(c.seri)}}).toLongLong();
    QStringList warnings;
    for (const dialogs::Shown& m : script.shown())
      if (m.kind == dialogs::Kind::Warning) warnings << m.caption + L(": ") + m.text;
    EXPECT_EQ(warnings, c.told ? QStringList{L("Kontrol: Seri Numarası Tablosunu Lütfen Kontrol Ediniz...!")}
                               : QStringList{});
    if (!c.told) EXPECT_EQ(valueOf(s, L("Kayit_no")).toLongLong(), saved);
  }
  // The rows shown are the line's as the database holds them.
  EXPECT_EQ(s.recordCount(), 2);
}

// Twelve digits get their EAN-13 check digit when the company asks for
// it; anything else is stored as typed (surrounding spaces dropped).
TEST_P(SeriNoPanelTest, TwelveDigitSerialsGetTheirCheckDigit) {
  note(Islem_Toptan_Satis);
  const struct {
    const char* ean13;
    const char* typed;
    const char* stored;
  } cases[] = {
      {"True", "590123412345", "5901234123457"},  {"True", "59012341234", "59012341234"},
      {"True", "5901234123457", "5901234123457"}, {"True", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"False", "400638133393", "400638133393"},  {"True", " 400638133393 ", "4006381333931"},
  };
  StandInNote& w = window(Islem_Toptan_Satis);
  for (const auto& c : cases) {
    setSetting("Seri_No_Info_EAN13", c.ean13);
    db->exec(L("DELETE FROM Seri_no"));
    w.panel->Tableseri_No.requery();
    ASSERT_TRUE(addSerial(*w.panel, L(c.typed)));
    EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), QStringList{L(c.stored)}) << c.ean13 << " " << c.typed;
  }
}

// On a purchase a serial another item holds is refused with the reason; one
// the item itself held is taken with a notice. A sale does not ask.
TEST_P(SeriNoPanelTest, APurchaseSerialOfAnotherItemIsRefused) {
  note(Islem_Alis, "Giriş");
  registerRow("X1", "S2", "True");
  registerRow("X2", "S1", "False");
  StandInNote& w = window(Islem_Alis);
  NoticeRecorder notices;
  try {
    addSerial(*w.panel, L("X1"));
    ADD_FAILURE() << "taken";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("Belirtilen Seri Nosu Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!\nBu Sebeple Seri "
                             "Numarası İptal Edilecektir!"));
    EXPECT_EQ(e.caption(), L("Seri No"));
  }
  EXPECT_TRUE(rowsOf("Seri_no", "Seri_no").isEmpty());
  ASSERT_TRUE(addSerial(*w.panel, L("X2")));
  EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), QStringList{L("X2")});
  EXPECT_EQ(notices.notices, QStringList{L("Seri No: Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!")});

  w.header.edit();
  w.header.field(L("Islem_Turu")).setValue(Islem_Toptan_Satis);
  w.header.post();
  ASSERT_TRUE(addSerial(*w.panel, L("X1")));  // a sale line does not ask
  EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), (QStringList{L("X1"), L("X2")}));
}

// A cancelled note takes no serial change: a new or edited row, a delete,
// the newer editor; "Seri No Ekle" and "Seri No Düzenle" do nothing. The
// panel's own "Seri No Göster" still writes the header.
TEST_P(SeriNoPanelTest, ACancelledNoteTakesNoSerialChange) {
  note(Islem_Toptan_Satis);
  db->exec(L("INSERT INTO Seri_no (Islem_No, Mal_Kodu, Seri_no) VALUES (:l, 'S1', 'A1')"), {{L("l"), lineNo}});
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'True'"));
  StandInNote& w = window(Islem_Toptan_Satis);
  SeriNoPanel& p = *w.panel;
  ASSERT_TRUE(p.locked());
  NoticeRecorder notices;
  dialogs::Script script;  // no dialog may open
  const QString locked = L("İptal İrsaliye: İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!");

  EXPECT_THROW(p.Tableseri_No.append(), Abort);
  EXPECT_EQ(p.Tableseri_No.state(), DatasetState::Browse);
  EXPECT_THROW(p.Tableseri_No.edit(), Abort);
  EXPECT_THROW(p.ADOQuerySeri_no_Yeni.append(), Abort);
  p.BitBtn4->click();
  p.SeriNoekle1->trigger();
  p.SeriNoDzenle1->trigger();
  p.dxBarButton13->trigger();
  EXPECT_EQ(notices.notices, QStringList({locked, locked, locked, locked, locked}));
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), QStringList{L("A1")});

  p.SeriNoGster1->trigger();  // up
  EXPECT_EQ(db->scalar(L("SELECT Seri_No_Goster FROM Satis_Islem")).toString(), L("False"));
  EXPECT_FALSE(p.isVisible());
}

// "Seri Numarası Sil" deletes the rows selected in the grid after its
// question, each serial's register row rolled back to its state before the
// line (a sold serial is in stock again); No deletes nothing.
TEST_P(SeriNoPanelTest, DeletingSelectedSerialsRollsTheRegisterBack) {
  note(Islem_Toptan_Satis);
  for (const char* s : {"A1", "A2", "A3"}) {
    db->exec(L("INSERT INTO Seri_no (Islem_No, Mal_Kodu, Seri_no, Islem_Turu) VALUES (:l, 'S1', :s, :k)"),
             {{L("l"), lineNo}, {L("s"), L(s)}, {L("k"), Islem_Toptan_Satis}});
    registerRow(s, "S1", "False", lineNo);
  }
  StandInNote& w = window(Islem_Toptan_Satis);
  SeriNoPanel& p = *w.panel;
  ASSERT_EQ(p.Tableseri_No.recordCount(), 3);

  dialogs::Script script;
  script.answer(dialogs::Answer::No);
  select(p, {0, 2});
  p.BitBtn4->click();
  EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), (QStringList{L("A1"), L("A2"), L("A3")}));

  script.answer(dialogs::Answer::Yes);
  select(p, {0, 2});
  p.BitBtn4->click();
  for (const auto& sh : script.shown()) qWarning() << "SHOWN" << int(sh.kind) << sh.caption << sh.text;
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown().back().caption, L("Seri Numarası Silme"));
  EXPECT_EQ(script.shown().back().text, L("Seçili Seri Numaralı Kayıtları Silmek İstiyormusunuz...?"));
  EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), QStringList{L("A2")});
  EXPECT_EQ(durum("A1"), L("True"));
  EXPECT_EQ(durum("A2"), L("False"));
  EXPECT_EQ(durum("A3"), L("True"));
  EXPECT_EQ(w.lines.field(L("Miktar")).asFloat(), 3);  // Onc_Seri_No_Kont off
  EXPECT_TRUE(script.unused().isEmpty());
}

// Under the newer scheme the grid shows the line's Seri_No_Yeni rows and
// "Seri Numarası Sil" deletes those (also on a line without older rows);
// with Onc_Seri_No_Kont the line's quantity becomes the rows left.
TEST_P(SeriNoPanelTest, TheNewerSchemeDeletesWhatItShows) {
  setSetting("Seri_no_Yeni", "True");
  setSetting("Onc_Seri_No_Kont", "True");
  note(Islem_Toptan_Satis);
  for (const char* s : {"N1", "N2", "N3"})
    db->exec(L("INSERT INTO Seri_No_Yeni (Urun_Kodu, Seri_No_Yeni, Islem_Tipi, Islem_No) VALUES ('S1', :s, '-', :l)"),
             {{L("s"), L(s)}, {L("l"), lineNo}});
  StandInNote& w = window(Islem_Toptan_Satis);
  SeriNoPanel& p = *w.panel;
  ASSERT_TRUE(p.newerScheme());
  EXPECT_EQ(p.dxDBGrid1->dataset(), &p.ADOQuerySeri_no_Yeni);
  EXPECT_EQ(p.dxDBGrid1->columns().at(0).fieldName, L("Seri_No_Yeni"));
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  select(p, {0, 1});
  p.BitBtn4->click();
  EXPECT_EQ(rowsOf("Seri_No_Yeni", "Seri_No_Yeni"), QStringList{L("N3")});
  EXPECT_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Kayit_No = :l"), {{L("l"), lineNo}}).toDouble(), 1);
}

// A newer-scheme row takes the line and its item, "+" on an incoming line
// and "-" on an outgoing one, and every save writes a journal row; a row
// without a serial is not saved.
TEST_P(SeriNoPanelTest, NewerRowsTakeTheDirectionAndAreJournalled) {
  for (const char* direction : {"Giriş", "Çıkış"}) {
    note(Islem_Alis, direction);
    StandInNote& w = window(Islem_Alis);
    Dataset& s = w.panel->ADOQuerySeri_no_Yeni;
    s.append();
    s.field(L("Seri_No_Yeni")).setValue(L("N'1"));  // a quote is text like any other
    s.post();
    s.edit();
    s.field(L("Seri_No_Yeni")).setValue(L("N'2"));
    s.post();
    s.append();
    s.field(L("Seri_No_Yeni")).setValue(L("  "));
    EXPECT_THROW(s.post(), Abort);
    s.cancel();
    QSqlQuery& q = db->run(L("SELECT Urun_Kodu, Islem_Tipi, Seri_No_Yeni FROM Seri_No_Yeni WHERE Islem_No = :l"),
                           {{L("l"), lineNo}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), L("S1"));
    EXPECT_EQ(q.value(1).toString(), qstrcmp(direction, "Giriş") == 0 ? L("+") : L("-"));
    EXPECT_EQ(q.value(2).toString(), L("N'2"));
    EXPECT_FALSE(q.next());
    db->release(q);
    EXPECT_EQ(rowsOf("Seri_No_Islem", "Seri_No_Islem"), (QStringList{L("N'1"), L("N'2")}));
    EXPECT_EQ(
        db->scalar(L("SELECT MIN(Stok_Kodu) FROM Seri_No_Islem WHERE Islem_No = :l"), {{L("l"), lineNo}}).toString(),
        L("S1"));
    closeWindow(&w);
  }
}

// The panel shows when the note's Seri_No_Goster is "True"; "Seri No
// Göster" (Ctrl+W anywhere in the window) and "Tabloyu Kapat" write it.
TEST_P(SeriNoPanelTest, ShowingThePanelFollowsTheHeader) {
  note(Islem_Toptan_Satis);
  StandInNote& w = window(Islem_Toptan_Satis);
  SeriNoPanel& p = *w.panel;
  const auto stored = [&] { return db->scalar(L("SELECT Seri_No_Goster FROM Satis_Islem")).toString(); };
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(p.SeriNoGster1->isChecked());
  w.grid->view()->setFocus();
  press(Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(stored(), L("False"));
  press(Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(stored(), L("True"));
  p.BitBtn3->click();
  EXPECT_FALSE(p.isVisible());
  EXPECT_FALSE(p.SeriNoGster1->isChecked());
  EXPECT_EQ(stored(), L("False"));
  EXPECT_EQ(w.header.state(), DatasetState::Browse);
}

// "Seri No (Yeni)" (Ctrl+E in the window) opens the newer editor on the
// line's rows: what it adds takes the line's direction and is journalled,
// and under Onc_Seri_No_Kont the line's quantity becomes the rows' count.
// "Seri Numarası Ekle" opens the same editor under the newer scheme.
TEST_P(SeriNoPanelTest, TheNewerEditorFillsTheLine) {
  setSetting("Seri_no_Yeni", "True");
  setSetting("Onc_Seri_No_Kont", "True");
  note(Islem_Alis, "Giriş");
  StandInNote& w = window(Islem_Alis);
  SeriNoPanel& p = *w.panel;
  dialogs::Script script;
  QString shownItem;
  script.onDialog([&](QDialog& d) {
    auto& e = dynamic_cast<TFormSeri_No_Yeni&>(d);
    shownItem = e.Mal_Kodu->text() + L("/") + e.Mal_Adi->text();
    e.Edit1->setText(L("Y1"));
    e.BitBtn1Click();
    e.Edit2->setText(L("Y"));
    e.Edit1->setText(L("10"));
    e.SpinEdit1->setValue(1);
    e.SpinEdit2->setValue(2);
    e.BitBtn2Click();
    return int(QDialog::Rejected);
  });
  w.grid->view()->setFocus();
  press(Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(shownItem, L("S1/Seri Mal"));
  EXPECT_EQ(rowsOf("Seri_No_Yeni", "Seri_No_Yeni"), (QStringList{L("Y1"), L("Y10"), L("Y11")}));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Seri_No_Yeni WHERE Islem_Tipi = '+' AND Urun_Kodu = 'S1'")).toInt(), 3);
  EXPECT_EQ(rowsOf("Seri_No_Islem", "Seri_No_Islem"), (QStringList{L("Y1"), L("Y10"), L("Y11")}));
  EXPECT_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Kayit_No = :l"), {{L("l"), lineNo}}).toDouble(), 3);
  EXPECT_EQ(p.ADOQuerySeri_no_Yeni.recordCount(), 3);

  script.onDialog([](QDialog& d) {
    EXPECT_EQ(d.objectName(), L("FormSeri_No_Yeni"));
    return int(QDialog::Rejected);
  });
  p.BitBtn2->click();
  EXPECT_TRUE(script.unused().isEmpty());
}

// A chooser's serials read by "Oku", as the user types them into "Barkod".
void readInto(SerialChooser& c, std::initializer_list<const char*> serials) {
  for (const char* s : serials) {
    c.Edit2->setText(L(s));
    c.Button1Click();
  }
}

// "Seri No Ekle" on a sale: the delivery note's chooser offers the item's
// serials in stock; those read ("A1" twice is one) become the line's rows
// at its price and leave stock with the line as their sale. A second command
// re-prices nothing it did not add. Ctrl+E in the serial grid is the same
// command.
TEST_P(SeriNoPanelTest, ASalePicksSerialsInStock) {
  note(Islem_Toptan_Satis);
  registerRow("A1", "S1", "True");
  registerRow("A2", "S1", "True");
  registerRow("A3", "S1", "False");
  registerRow("B1", "S2", "True");
  StandInNote& w = window(Islem_Toptan_Satis);
  SeriNoPanel& p = *w.panel;
  dialogs::Script script;
  QString offered, mode;
  script.onDialog([&](QDialog& d) {
    auto& c = dynamic_cast<SerialChooser&>(d);
    showActive(&c);
    offered = listedColumn(c.QuerySeriNo, L("Barkod"));
    mode = d.objectName();
    readInto(c, {"A1", "A1", "A3", "B1"});
    c.BitBtn1->click();
    return c.result();
  });
  p.SeriNoekle1->trigger();
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(mode, L("FormIrsaliyeSeriNoSatis"));
  EXPECT_EQ(offered, L("A1,A2"));
  EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), QStringList{L("A1")});
  EXPECT_EQ(p.Tableseri_No.recordCount(), 1);
  QSqlQuery& q =
      db->run(L("SELECT Durum, Satis_Fiyat, Satis_Kur, Satis_TL, Satis_Numara FROM Barkod WHERE Barkod = 'A1'"), {});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), L("False"));
  EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10);
  EXPECT_EQ(q.value(2).toString(), L("USD"));
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 310);
  EXPECT_EQ(q.value(4).toLongLong(), lineNo);
  db->release(q);
  EXPECT_EQ(durum("A2"), L("True"));
  screenshot(frame, L("SeriNoPanel"));

  // The second command: OK with an empty list takes the selected rows; the
  // line's price changed meanwhile, and the serial sold before keeps its.
  db->exec(L("UPDATE Satis_Alt SET Fiyat = 20 WHERE Kayit_No = :l"), {{L("l"), lineNo}});
  w.lines.requery();
  script.onDialog([&](QDialog& d) {
    auto& c = dynamic_cast<SerialChooser&>(d);
    showActive(&c);
    offered = listedColumn(c.QuerySeriNo, L("Barkod"));
    c.dxDBGrid1->view()->selectAll();
    c.BitBtn1->click();
    return c.result();
  });
  showActive(&w, p.dxDBGrid1->view());
  press(Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(offered, L("A2"));
  EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), (QStringList{L("A1"), L("A2")}));
  EXPECT_EQ(db->scalar(L("SELECT Satis_Fiyat FROM Barkod WHERE Barkod = 'A1'")).toDouble(), 10);
  EXPECT_EQ(db->scalar(L("SELECT Satis_Fiyat FROM Barkod WHERE Barkod = 'A2'")).toDouble(), 20);
  EXPECT_EQ(durum("A2"), L("False"));
}

// A sale return offers only the serials sold to the note's customer and
// brings the one picked back into stock.
TEST_P(SeriNoPanelTest, ASaleReturnTakesBackWhatTheCustomerBought) {
  note(Islem_Toptan_Satis_Iade, "Giriş");
  for (const auto& [seri, cari] : {std::pair{"R1", "C1"}, std::pair{"R2", "C2"}}) {
    db->exec(L("INSERT INTO Seri_no (Islem_No, Mal_Kodu, Seri_no, Islem_Turu, Cari_Kod) VALUES (0, 'S1', :s, :k, :c)"),
             {{L("s"), L(seri)}, {L("k"), Islem_Toptan_Satis}, {L("c"), L(cari)}});
    registerRow(seri, "S1", "False", 999);
  }
  StandInNote& w = window(Islem_Toptan_Satis_Iade);
  dialogs::Script script;
  QString offered;
  script.onDialog([&](QDialog& d) {
    auto& c = dynamic_cast<SerialChooser&>(d);
    showActive(&c);
    offered = listedColumn(c.QuerySeriNo, L("Barkod"));
    readInto(c, {"R1", "R2"});
    c.BitBtn1->click();
    return c.result();
  });
  w.panel->BitBtn2->click();
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(offered, L("R1"));
  EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), QStringList{L("R1")});
  EXPECT_EQ(durum("R1"), L("True"));
  EXPECT_EQ(durum("R2"), L("False"));
  EXPECT_EQ(db->scalar(L("SELECT Satis_Numara FROM Barkod WHERE Barkod = 'R1'")).toLongLong(), lineNo);
}

// A purchase enters its serials into the line's rows in the chooser; as it
// closes, a serial unknown to the register is registered in stock with the
// line as its purchase; another item's serial is refused with the reason.
// A cancelled chooser on a sale adds nothing.
TEST_P(SeriNoPanelTest, APurchaseEntersNewSerials) {
  note(Islem_Alis, "Giriş");
  registerRow("X1", "S2", "True");
  StandInNote& w = window(Islem_Alis);
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& c = dynamic_cast<SerialChooser&>(d);
    showActive(&c);
    EXPECT_TRUE(c.showsLineRows());
    readInto(c, {"P1", "X1", "P2", "P1"});
    c.BitBtn1->click();
    return c.result();
  });
  w.panel->SeriNoekle1->trigger();
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), (QStringList{L("P1"), L("P2")}));
  // X1, another item's serial, was refused with the reason.
  ASSERT_EQ(script.shown().size(), 2);  // the chooser, then the reason
  EXPECT_EQ(script.shown().at(1).caption, L("Seri No"));
  EXPECT_TRUE(script.shown().at(1).text.startsWith(L("Belirtilen Seri Nosu Daha Önce Farklı Bir Mal")));
  EXPECT_EQ(db->scalar(L("SELECT Stok_Kodu FROM Barkod WHERE Barkod = 'X1'")).toString(), L("S2"));
  QSqlQuery& q = db->run(L("SELECT Durum, Stok_Kodu, Alis_Fiyat, Alis_TL, Alis_Numara, Satis_Numara FROM Barkod "
                           "WHERE Barkod = 'P1'"),
                         {});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), L("True"));
  EXPECT_EQ(q.value(1).toString(), L("S1"));
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 10);
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 310);
  EXPECT_EQ(q.value(4).toLongLong(), lineNo);
  EXPECT_EQ(q.value(5).toLongLong(), 0);
  db->release(q);
  closeWindow(&w);

  note(Islem_Toptan_Satis);
  registerRow("A1", "S1", "True");
  StandInNote& sale = window(Islem_Toptan_Satis);
  script.onDialog([&](QDialog& d) {
    auto& c = dynamic_cast<SerialChooser&>(d);
    showActive(&c);
    readInto(c, {"A1"});
    c.BitBtn2->click();
    return c.result();
  });
  sale.panel->SeriNoekle1->trigger();
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(rowsOf("Seri_no", "Seri_no").isEmpty());
  EXPECT_EQ(durum("A1"), L("True"));
}

// "Seri No Düzenle" shows the line's rows; a serial typed there that the
// register cannot sell (out already) is taken off the line again with the
// reason, and one in stock is sold.
TEST_P(SeriNoPanelTest, EditingASaleLineSellsOnlyWhatIsInStock) {
  note(Islem_Toptan_Satis);
  registerRow("A1", "S1", "True");
  registerRow("A3", "S1", "False", 777);
  StandInNote& w = window(Islem_Toptan_Satis);
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& c = dynamic_cast<SerialChooser&>(d);
    showActive(&c);
    EXPECT_TRUE(c.showsLineRows());
    readInto(c, {"A1", "A3"});
    c.BitBtn1->click();
    return c.result();
  });
  press(Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(rowsOf("Seri_no", "Seri_no"), QStringList{L("A1")});
  EXPECT_EQ(w.panel->Tableseri_No.recordCount(), 1);
  EXPECT_EQ(durum("A1"), L("False"));
  EXPECT_EQ(db->scalar(L("SELECT Satis_Numara FROM Barkod WHERE Barkod = 'A3'")).toLongLong(), 777);
  ASSERT_FALSE(script.shown().isEmpty());
  EXPECT_EQ(script.shown().back().caption, L("Seri No"));
  EXPECT_EQ(script.shown().back().text, L("A3 Seri Numaralı Mal Stokta Kalmadı...!"));
}

}  // namespace

#include "SeriNoPanelTest.moc"
