// The newer serial editor "Seri Numarası Düzenle", opened by name on a
// document line's Seri_No_Yeni rows as a document window opens it, over
// the main window. The line's dataset fills the line, the item and the sign
// of each row it is given, as the document windows' events do. A whole
// company of each engine, with a history of serial movements of item K1.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>

#include "LinePickFixture.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "documents/Seri_No_Yeni.h"
#include "platform/DataGrid.h"

namespace {

class SeriNoYeni : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    mainWindow();
    card(L("K1"));
    card(L("K2"));
    // In stock: S1, S4, S7 bought from TED, S5 from TED2; S2 sold to M1,
    // S3 to M2; Z1 is another item's.
    const qint64 alis = historyLine("2024-01-01", "TED");
    const qint64 alis2 = historyLine("2024-01-05", "TED2");
    const qint64 satis = historyLine("2024-02-01", "M1");
    const qint64 satis2 = historyLine("2024-02-02", "M2");
    for (const char* s : {"S1", "S2", "S3", "S4", "S7"}) movement(alis, "K1", s, "+");
    movement(alis2, "K1", "S5", "+");
    movement(alis, "K2", "Z1", "+");
    movement(satis, "K1", "S2", "-");
    movement(satis2, "K1", "S3", "-");
    switchTo(false);
  }

  qint64 historyLine(const char* tarih, const char* musteri) {
    db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Tarih, Depo, Musteri_No) VALUES ('K1', :t, 'D1', :m)"),
             {{L("t"), QDateTime(QDate::fromString(L(tarih), Qt::ISODate), QTime(0, 0))}, {L("m"), L(musteri)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  void movement(qint64 line, const char* item, const char* serial, const char* sign) {
    db->exec(L("INSERT INTO Seri_No_Yeni (Islem_No, Urun_Kodu, Seri_No_Yeni, Islem_Tipi) VALUES (:n, :u, :s, :t)"),
             {{L("n"), line}, {L("u"), L(item)}, {L("s"), L(serial)}, {L("t"), L(sign)}});
  }
  void switchTo(bool on) {
    db->exec(L("UPDATE Sistem SET Onc_Seri_No_Kont = :v"), {{L("v"), on ? L("True") : L("False")}});
    DataModule2->TableSistem.close();
  }

  // Opens the editor by name on a new line of the kind (item K1, warehouse
  // D1, the customer given) and runs body on it, shown and active.
  void withEditor(const QString& kind, const char* musteri, const std::function<void(TFormSeri_No_Yeni&)>& body) {
    db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Tarih, Depo, Musteri_No, Islem_Turu) "
               "VALUES ('K1', :t, 'D1', :m, :k)"),
             {{L("t"), QDateTime(QDate(2024, 6, 1), QTime(0, 0))}, {L("m"), L(musteri)}, {L("k"), kind}});
    lineNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
    const bool entering = kind == Islem_Alis || kind.contains(L("Satış İade"));
    Dataset serials(&DataModule1->ADOZNT,
                    L("Select * From Seri_No_Yeni Where Islem_no=:Kayit_No Order By Seri_No_Yeni"));
    serials.setParam(L("Kayit_No"), lineNo);
    serials.onNewRecord = [this](Dataset& d) {
      d.field(L("Islem_No")).setValue(lineNo);
      d.field(L("Urun_Kodu")).setValue(L("K1"));
    };
    serials.beforePost = [entering](Dataset& d) { d.field(L("Islem_Tipi")).setValue(entering ? L("+") : L("-")); };
    serials.open();

    WindowRequest r{QStringLiteral("TFormSeri_No_Yeni")};
    r.showing = Showing::Modal;
    r.owner = frame;
    r.dataSource = &serials;
    r.kind = kind;
    r.extra[L("Mal_Kodu")] = L("K1");
    r.extra[L("Mal_Adi")] = L("K1 adı");
    r.extra[L("Depo")] = L("D1");
    r.extra[L("Musteri_No")] = L(musteri);
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormSeri_No_Yeni*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      ran = true;
      showActive(f);
      body(*f);
      return int(QDialog::Rejected);
    });
    windows::exec(r);
    EXPECT_TRUE(ran);
  }

  // Takes the last line's serials back, so the next case starts from the
  // same history.
  void forgetLine() { db->exec(L("DELETE FROM Seri_No_Yeni WHERE Islem_No = :n"), {{L("n"), lineNo}}); }

  // The line's stored serials, ordered.
  QString stored() const {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Seri_No_Yeni, Urun_Kodu, Islem_Tipi FROM Seri_No_Yeni WHERE Islem_No = :n"),
                           {{L("n"), lineNo}});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    out.sort();
    return out.join(L(","));
  }
  static QString offered() {
    QStringList out = listedColumn(DataModule1->ADOQuerySeri_no_Duzenle, L("Seri_No_Yeni")).split(L(","));
    out.sort();
    return out.join(L(","));
  }
  static QString shownSerials(TFormSeri_No_Yeni& f) {
    QStringList out = listedColumn(*f.DBGrid1->dataset(), L("Seri_No_Yeni")).split(L(","));
    out.sort();
    return out.join(L(","));
  }
  // Messages and questions shown (not the editor, nor a file's choice).
  QStringList messages() const {
    QStringList out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog && s.kind != dialogs::Kind::OpenFile) out << s.caption + L(": ") + s.text;
    return out;
  }
  static void typeSerial(TFormSeri_No_Yeni& f, const QString& text) {
    retype(f.Edit1, text);
    QTest::keyClick(f.Edit1, Qt::Key_Return);
  }
  // Selects the offered rows of the serials in DBGrid2.
  static void selectOffered(TFormSeri_No_Yeni& f, const QStringList& serials) {
    QTableView* view = f.DBGrid2->view();
    view->clearSelection();
    const int column = f.DBGrid2->columnOf(L("Seri_No_Yeni"));
    for (int r = 0; r < view->model()->rowCount(); ++r)
      if (serials.contains(view->model()->index(r, column).data().toString()))
        view->selectionModel()->select(view->model()->index(r, column),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  dialogs::Script script;
  qint64 lineNo = 0;
};
BALMO_ON_BOTH_ENGINES(SeriNoYeni);

// Shown: the list offered by the line's kind (first matching text wins),
// of the line's item only; the focus on Edit1.
TEST_P(SeriNoYeni, OffersSerialsByTheLineKind) {
  const struct {
    QString kind;
    const char* musteri;
    const char* offered;
  } cases[] = {
      {Islem_Toptan_Satis, "M9", "S1,S4,S5,S7"},       // in stock
      {Islem_Toptan_Satis_Iade, "M1", "S2"},           // sold to this customer
      {Islem_Faturali_Toptan_Satis_Iade, "M2", "S3"},  // "Satış İade" before "Satış"
      {Islem_Alis_Iade, "TED", "S1,S4,S7"},            // in stock, bought from this supplier
      {Islem_Alis, "TED", "S1,S4,S5,S7"},              // in stock
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    withEditor(c.kind, c.musteri, [&](TFormSeri_No_Yeni& f) {
      EXPECT_EQ(offered(), L(c.offered));
      EXPECT_EQ(focused(), f.Edit1);
      EXPECT_EQ(f.windowTitle(), L("Seri Numarası Düzenle"));
      EXPECT_EQ(f.Mal_Kodu->text(), L("K1"));
      EXPECT_EQ(f.Mal_Adi->text(), L("K1 adı"));
      EXPECT_EQ(f.DBGrid1->columns().at(0).caption, L("Seri Numarası Listesi"));
      EXPECT_EQ(f.DBGrid2->columns().at(0).caption, L("İşlem Yapılabilecek Seri Numaraları"));
      if (c.kind == Islem_Toptan_Satis) {
        typeSerial(f, L("S1"));
        screenshot(&f, L("Seri_No_Yeni"));
      }
    });
    forgetLine();
  }
  EXPECT_TRUE(messages().isEmpty()) << messages().join(L("\n")).toStdString();
}

// Onc_Seri_No_Kont: a sale takes only serials in stock, a purchase only
// serials not in stock; a refused serial is cleared silently and the focus
// stays. With the switch off both are taken.
TEST_P(SeriNoYeni, StockCheckRefusesSerialsTheLineCannotMove) {
  const struct {
    bool on;
    QString kind;
    const char* serial;
    bool taken;
  } cases[] = {
      {true, Islem_Toptan_Satis, "S2", false}, {true, Islem_Toptan_Satis, "S1", true},  {true, Islem_Alis, "S1", false},
      {true, Islem_Alis, "N1", true},          {false, Islem_Toptan_Satis, "S2", true}, {false, Islem_Alis, "S1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.toStdString() + " " + c.serial + (c.on ? " on" : " off"));
    switchTo(c.on);
    withEditor(c.kind, "M9", [&](TFormSeri_No_Yeni& f) {
      typeSerial(f, L(c.serial));
      EXPECT_EQ(stored(), c.taken ? L(c.serial) : QString());
      EXPECT_EQ(f.Edit1->text(), QString());
      EXPECT_EQ(focused(), f.Edit1);
    });
    forgetLine();
  }
  EXPECT_TRUE(messages().isEmpty()) << messages().join(L("\n")).toStdString();
}

// A serial typed twice (with blanks around it) is stored once, in the table
// and the list; an empty box reads nothing. A sale's serial leaves the
// offered list once it is on the line.
TEST_P(SeriNoYeni, ASerialTypedTwiceIsStoredOnce) {
  withEditor(Islem_Toptan_Satis, "M9", [&](TFormSeri_No_Yeni& f) {
    typeSerial(f, L("  S4 "));
    typeSerial(f, L("S4"));
    typeSerial(f, QString());
    typeSerial(f, L("   "));
    EXPECT_EQ(stored(), L("S4"));
    EXPECT_EQ(shownSerials(f), L("S4"));
    EXPECT_EQ(offered(), L("S1,S5,S7"));
  });
  EXPECT_EQ(db->scalar(L("SELECT Islem_Tipi FROM Seri_No_Yeni WHERE Islem_No = :n"), {{L("n"), lineNo}}).toString(),
            L("-"));
}

// A series: prefix, first number, step, count, numbers in their shortest
// form. A sale's series stops at the first serial it may not use, whatever
// the switch; a first number that is no number says so and adds nothing.
TEST_P(SeriNoYeni, SeriesOfSerials) {
  const auto series = [](TFormSeri_No_Yeni& f, const char* prefix, const char* first, int step, int count) {
    f.Edit2->setText(L(prefix));
    f.Edit1->setText(L(first));
    f.SpinEdit1->setValue(step);
    f.SpinEdit2->setValue(count);
    f.BitBtn2->click();
  };
  withEditor(Islem_Alis, "TED", [&](TFormSeri_No_Yeni& f) {
    series(f, "A", "100", 5, 3);
    EXPECT_EQ(stored(), L("A100,A105,A110"));
    EXPECT_EQ(f.Edit1->text(), QString());
    EXPECT_EQ(focused(), f.Edit1);
    EXPECT_TRUE(offered().contains(L("A105")));
    series(f, "B", "2.5", 1, 2);
    series(f, "A", "105", 5, 2);  // A105 again: stored once
    EXPECT_EQ(stored(), L("A100,A105,A110,B2.5,B3.5"));
    EXPECT_TRUE(messages().isEmpty());
    series(f, "C", "on", 1, 2);
    EXPECT_EQ(stored(), L("A100,A105,A110,B2.5,B3.5"));
    EXPECT_EQ(messages(), QStringList{L("Seri Üret: Seri Üretmek İçin Başlangıç Numarasını Sayı Olarak Giriniz...!")});
  });
  forgetLine();
  withEditor(Islem_Toptan_Satis, "M9", [&](TFormSeri_No_Yeni& f) {
    series(f, "S", "4", 1, 4);  // S6 is not in stock: S7 is never reached
    EXPECT_EQ(stored(), L("S4,S5"));
    EXPECT_EQ(offered(), L("S1,S7"));
    EXPECT_EQ(f.Edit1->text(), QString());
  });
}

// "Dışardan Veri Al": every non-empty line read as typed, from a UTF-8 file
// and a code page 1254 one; a file that cannot be read says so and adds
// nothing; a cancelled choice does nothing.
TEST_P(SeriNoYeni, FileImportReadsEveryNonEmptyLine) {
  QTemporaryDir dir;
  const auto write = [&](const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(L(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  const QString utf8 = write("utf8.txt", QByteArray("\xEF\xBB\xBF") + L("Ş1\n\n  \nÇ2 \nŞ1\n").toUtf8());
  const QString cp1254 = write("cp1254.txt", QByteArray("\xDD"
                                                        "3\r\n\r\n\xD0"
                                                        "4\r\n"));
  withEditor(Islem_Alis, "TED", [&](TFormSeri_No_Yeni& f) {
    script.fileName(utf8).fileName(cp1254).fileName(dir.filePath(L("yok.txt"))).fileName(std::nullopt);
    f.BitBtn4->click();
    EXPECT_EQ(stored(), L("Ç2,Ş1"));
    f.BitBtn4->click();
    EXPECT_EQ(stored(), L("Ç2,Ğ4,İ3,Ş1"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(L("\n")).toStdString();
    f.BitBtn4->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).startsWith(L("Dışardan Veri Al: Dosya Okunamadı...!")))
        << messages().at(0).toStdString();
    f.BitBtn4->click();
    EXPECT_EQ(stored(), L("Ç2,Ğ4,İ3,Ş1"));
  });
  EXPECT_TRUE(script.unused().isEmpty());
}

// F10 from any control asks about the current serial: No keeps it, Yes
// deletes it and the offered list follows.
TEST_P(SeriNoYeni, F10DeletesTheCurrentSerialAfterAsking) {
  withEditor(Islem_Alis, "TED", [&](TFormSeri_No_Yeni& f) {
    typeSerial(f, L("X1"));
    typeSerial(f, L("X2"));
    ASSERT_EQ(stored(), L("X1,X2"));
    const QString current = f.DBGrid1->dataset()->field(L("Seri_No_Yeni")).asString();
    EXPECT_TRUE(offered().contains(current));
    const QString question = current + L(" Seri Numaralı Ürünü Silmek İstediğinize Eminmisiniz...?");

    script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    f.Edit2->setFocus();
    QTest::keyClick(f.Edit2, Qt::Key_F10);
    EXPECT_EQ(stored(), L("X1,X2"));
    f.SpinEdit1->setFocus();
    QTest::keyClick(focused(), Qt::Key_F10);
    EXPECT_EQ(stored(), current == L("X1") ? L("X2") : L("X1"));
    EXPECT_EQ(shownSerials(f), stored());
    EXPECT_FALSE(offered().contains(current));
    // Esc closes the editor.
    QTest::keyClick(f.Edit1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), (QStringList{L("Seri Numarası Silme: ") + question, L("Seri Numarası Silme: ") + question}));
  });
  EXPECT_TRUE(script.unused().isEmpty());
}

// The pop-up command adds the selected offered serials, each once, and a
// double click the one clicked, without the stock check (a purchase with
// the switch on would refuse them typed).
TEST_P(SeriNoYeni, PopupAndDoubleClickAddOfferedSerialsOnce) {
  switchTo(true);
  withEditor(Islem_Alis, "TED", [&](TFormSeri_No_Yeni& f) {
    QAction* command = f.PopupMenu1->actions().value(0);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), L("Seçili Seri Numaralarını İşleme Koy"));
    selectOffered(f, {L("S1"), L("S4")});
    command->trigger();
    EXPECT_EQ(stored(), L("S1,S4"));
    selectOffered(f, {L("S1"), L("S5")});
    command->trigger();
    EXPECT_EQ(stored(), L("S1,S4,S5"));

    QTableView* view = f.DBGrid2->view();
    const int column = f.DBGrid2->columnOf(L("Seri_No_Yeni"));
    int row = -1;
    for (int r = 0; r < view->model()->rowCount(); ++r)
      if (view->model()->index(r, column).data().toString() == L("S7")) row = r;
    ASSERT_GE(row, 0);
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(stored(), L("S1,S4,S5,S7"));
    EXPECT_EQ(shownSerials(f), L("S1,S4,S5,S7"));
  });
  EXPECT_TRUE(messages().isEmpty()) << messages().join(L("\n")).toStdString();
}

}  // namespace
