// The serials of a warehouse transfer line, "Seri Numarası Düzenle", opened
// by name as the transfer window opens it, over the main window, on a whole
// company of each engine. The serials of item K1 have a history of real
// movements: bought into MERKEZ (A100, A101, A102, A104, S9) or into ŞUBE
// (A103); S9 sold again. The company keeps stock by warehouse and the
// transfer's source is MERKEZ, so A100, A101, A102 and A104 are available.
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

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "documents/LinePickFixture.h"
#include "platform/DataGrid.h"
#include "stock/Depo_Transfer_Srn.h"

namespace {

constexpr qint64 kLine = 71;   // the transfer line the dialog edits
constexpr qint64 kOther = 72;  // another line of the slip

class Depo_Transfer_Srn : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    mainWindow();
    card(L("K1"));
    const qint64 merkez = historyLine("2024-01-01", "MERKEZ");
    const qint64 sube = historyLine("2024-01-02", "ŞUBE");
    const qint64 satis = historyLine("2024-02-01", "MERKEZ");
    for (const char* s : {"A100", "A101", "A102", "A104", "S9"}) movement(merkez, s, "+");
    movement(sube, "A103", "+");
    movement(satis, "S9", "-");
    db->exec(L("INSERT INTO Depo_Seri_No (Islem_no, Seri_No_Yeni) VALUES (:n, 'A100')"), {{L("n"), kOther}});
    db->exec(L("UPDATE Sistem SET Depo_Kontrolu = 'True'"));
    switchTo(false);
  }

  qint64 historyLine(const char* tarih, const char* depo) {
    db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Tarih, Depo, Musteri_No) VALUES ('K1', :t, :d, 'TED')"),
             {{L("t"), QDateTime(QDate::fromString(L(tarih), Qt::ISODate), QTime(0, 0))}, {L("d"), L(depo)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  void movement(qint64 line, const char* serial, const char* sign) {
    db->exec(L("INSERT INTO Seri_No_Yeni (Islem_No, Urun_Kodu, Seri_No_Yeni, Islem_Tipi) VALUES (:n, 'K1', :s, :t)"),
             {{L("n"), line}, {L("s"), L(serial)}, {L("t"), L(sign)}});
  }
  void switchTo(bool on) {
    db->exec(L("UPDATE Sistem SET Onc_Seri_No_Kont = :v"), {{L("v"), on ? L("True") : L("False")}});
    DataModule2->TableSistem.close();
  }

  WindowRequest request(qint64 line) const {
    WindowRequest r{QStringLiteral("TFormDepo_Transfer_Seri")};
    r.showing = Showing::Modal;
    r.owner = frame;
    r.key = line;
    r.extra[L("Stok_Kodu")] = L("K1");
    r.extra[L("Stok_Adi")] = L("K1 adı");
    r.extra[L("Kaynak_Depo")] = L("MERKEZ");
    return r;
  }

  // Opens the dialog by name on the line and runs body on it, shown and
  // active; the line's rows start empty.
  void withDialog(const std::function<void(TFormDepo_Transfer_Seri&)>& body) {
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormDepo_Transfer_Seri*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      ran = true;
      showActive(f);
      body(*f);
      return int(QDialog::Rejected);
    });
    windows::exec(request(kLine));
    EXPECT_TRUE(ran);
  }
  void forgetLine() { db->exec(L("DELETE FROM Depo_Seri_No WHERE Islem_no = :n"), {{L("n"), kLine}}); }

  // A line's stored serials, in the order they were added.
  QString stored(qint64 line = kLine) const {
    QStringList out;
    QSqlQuery& q =
        db->run(L("SELECT Seri_No_Yeni FROM Depo_Seri_No WHERE Islem_no = :n ORDER BY Kayit_no"), {{L("n"), line}});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out.join(L(","));
  }
  static QString shown(TFormDepo_Transfer_Seri& f) { return listedColumn(f.ADOQueryDepo_Seri, L("Seri_No_Yeni")); }
  static QString available() {
    QStringList out = listedColumn(DataModule1->ADOQuerySeri_no_Duzenle, L("Seri_No_Yeni")).split(L(","));
    out.sort();
    return out.join(L(","));
  }
  // Messages and questions shown (not the dialog, nor a file's choice).
  QStringList messages() const {
    QStringList out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog && s.kind != dialogs::Kind::OpenFile) out << s.caption + L(": ") + s.text;
    return out;
  }
  static void typeSerial(TFormDepo_Transfer_Seri& f, const QString& text) {
    retype(f.Edit1, text);
    QTest::keyClick(f.Edit1, Qt::Key_Return);
  }
  static void selectAvailable(TFormDepo_Transfer_Seri& f, const QStringList& serials) {
    QTableView* view = f.DBGrid2->view();
    view->clearSelection();
    const int column = f.DBGrid2->columnOf(L("Seri_No_Yeni"));
    for (int r = 0; r < view->model()->rowCount(); ++r)
      if (serials.contains(view->model()->index(r, column).data().toString()))
        view->selectionModel()->select(view->model()->index(r, column),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  dialogs::Script script;
};
BALMO_ON_BOTH_ENGINES(Depo_Transfer_Srn);

}  // namespace

// Shown: the item, the serials in stock in the source warehouse, the focus
// in Edit1 and only this line's rows.
TEST_P(Depo_Transfer_Srn, ShowsTheLineAndTheSerialsInStockInTheSource) {
  db->exec(L("INSERT INTO Depo_Seri_No (Islem_no, Seri_No_Yeni) VALUES (:n, 'A104')"), {{L("n"), kLine}});
  withDialog([&](TFormDepo_Transfer_Seri& f) {
    EXPECT_EQ(f.windowTitle(), L("Seri Numarası Düzenle"));
    EXPECT_EQ(f.Stok_Kodu->text(), L("K1"));
    EXPECT_EQ(f.Stok_Adi->text(), L("K1 adı"));
    EXPECT_EQ(f.DBGrid1->columns().at(0).caption, L("Seri Numarası Listesi"));
    EXPECT_EQ(f.DBGrid2->columns().at(0).caption, L("İşlem Yapılabilecek Seri Numaraları"));
    EXPECT_EQ(available(), L("A100,A101,A102,A104"));
    EXPECT_EQ(shown(f), L("A104"));
    EXPECT_EQ(focused(), f.Edit1);
    typeSerial(f, L("A101"));
    screenshot(&f, L("Depo_Transfer_Srn"));
  });
  EXPECT_EQ(stored(), L("A104,A101"));
  EXPECT_EQ(stored(kOther), L("A100"));
  EXPECT_TRUE(messages().isEmpty()) << messages().join(L("\n")).toStdString();
}

// "Oku": under Onc_Seri_No_Kont "True" only a serial in stock in the source
// is taken, a refused one cleared silently with the focus kept; with the
// switch off any serial is taken. Either way a serial is on the line once.
TEST_P(Depo_Transfer_Srn, TypedSerialFollowsTheStockCheck) {
  const struct {
    bool on;
    const char* serial;
    bool taken;
  } cases[] = {
      {true, "A103", false},  // in stock, but in the other warehouse
      {true, "S9", false},    // sold
      {true, "X1", false},    // never seen
      {true, "A102", true},  {false, "X1", true}, {false, "A103", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.serial) + (c.on ? " on" : " off"));
    switchTo(c.on);
    withDialog([&](TFormDepo_Transfer_Seri& f) {
      typeSerial(f, L(c.serial));
      EXPECT_EQ(stored(), c.taken ? L(c.serial) : QString());
      EXPECT_EQ(shown(f), stored());
      EXPECT_EQ(f.Edit1->text(), QString());
      EXPECT_EQ(focused(), f.Edit1);
      f.Edit1->setText(L(c.serial));
      f.BitBtn1->click();
      EXPECT_EQ(stored(), c.taken ? L(c.serial) : QString());
      typeSerial(f, L("  "));  // nothing
      EXPECT_EQ(stored(), c.taken ? L(c.serial) : QString());
    });
    forgetLine();
  }
  EXPECT_TRUE(messages().isEmpty()) << messages().join(L("\n")).toStdString();
}

// "Seri Üret": prefix + start + step × i; the line's own serials are passed
// over, the first serial not in stock in the source ends the series and
// the ones before it stay. Under either setting of the stock check.
TEST_P(Depo_Transfer_Srn, GeneratesASeriesUpToTheFirstSerialNotInStock) {
  const struct {
    bool on;
    const char* before;  // on the line already
    const char* start;
    int step, count;
    const char* after;
  } cases[] = {
      {false, "", "100", 1, 3, "A100,A101,A102"},
      {true, "", "100", 1, 3, "A100,A101,A102"},
      {false, "", "100", 1, 5, "A100,A101,A102"},  // A103 is in ŞUBE: A104 never reached
      {false, "A101", "100", 1, 3, "A101,A100,A102"},
      {false, "", "100", 2, 3, "A100,A102,A104"},
      {false, "", "99", 1, 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "+" + std::to_string(c.step) + "x" + std::to_string(c.count) + " " + c.before);
    switchTo(c.on);
    if (*c.before)
      db->exec(L("INSERT INTO Depo_Seri_No (Islem_no, Seri_No_Yeni) VALUES (:n, :s)"),
               {{L("n"), kLine}, {L("s"), L(c.before)}});
    withDialog([&](TFormDepo_Transfer_Seri& f) {
      f.Edit2->setText(L("A"));
      f.Edit1->setText(L(c.start));
      f.SpinEdit1->setValue(c.step);
      f.SpinEdit2->setValue(c.count);
      f.BitBtn2->click();
      EXPECT_EQ(stored(), L(c.after));
      EXPECT_EQ(shown(f), stored());
      EXPECT_EQ(f.Edit1->text(), QString());
      EXPECT_EQ(focused(), f.Edit1);
    });
    forgetLine();
  }
  EXPECT_TRUE(messages().isEmpty()) << messages().join(L("\n")).toStdString();
  withDialog([&](TFormDepo_Transfer_Seri& f) {
    f.Edit1->setText(L("on"));
    f.BitBtn2->click();
  });
  EXPECT_EQ(stored(), QString());
  EXPECT_EQ(messages(), QStringList{L("Seri Üret: Seri Üretmek İçin Başlangıç Numarasını Sayı Olarak Giriniz...!")});
}

// "Sil (F10)" and F10 ask about the current serial: No keeps it, Yes
// deletes it from the line alone; with no serials nothing is asked.
TEST_P(Depo_Transfer_Srn, DeletesTheCurrentSerialAfterAsking) {
  withDialog([&](TFormDepo_Transfer_Seri& f) {
    f.BitBtn3->click();
    EXPECT_TRUE(messages().isEmpty());
    typeSerial(f, L("A100"));
    typeSerial(f, L("A101"));
    ASSERT_EQ(stored(), L("A100,A101"));
    const QString current = f.ADOQueryDepo_Seri.field(L("Seri_No_Yeni")).asString();
    const QString question = current + L(" Seri Numaralı Ürünü Silmek İstediğinize Eminmisiniz...?");
    script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    f.SpinEdit1->setFocus();
    QTest::keyClick(focused(), Qt::Key_F10);
    EXPECT_EQ(stored(), L("A100,A101"));
    f.BitBtn3->click();
    EXPECT_EQ(stored(), current == L("A100") ? L("A101") : L("A100"));
    EXPECT_EQ(shown(f), stored());
    EXPECT_EQ(messages(), (QStringList{L("Seri Numarası Silme: ") + question, L("Seri Numarası Silme: ") + question}));
    QTest::keyClick(f.Edit1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(stored(kOther), L("A100"));
  EXPECT_TRUE(script.unused().isEmpty());
}

// "Dışardan Veri Al": every non-empty line read as typed, from a UTF-8 file
// and a code page 1254 one; under the stock check a serial not in stock is
// left out; a file that cannot be read says so.
TEST_P(Depo_Transfer_Srn, ImportsSerialsFromAUtf8OrCp1254File) {
  QTemporaryDir dir;
  const auto write = [&](const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(L(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  const QString utf8 = write("utf8.txt", L("Ş1\n\n  \nİ2 \nŞ1\n").toUtf8());
  const QString cp1254 = write("cp1254.txt", QByteArray("\xDE"
                                                        "3\r\n\r\n\xDD"
                                                        "4\r\nA100\r\n"));
  withDialog([&](TFormDepo_Transfer_Seri& f) {
    script.fileName(utf8).fileName(cp1254).fileName(dir.filePath(L("yok.txt"))).fileName(std::nullopt);
    f.BitBtn4->click();
    EXPECT_EQ(stored(), L("Ş1,İ2"));
    f.BitBtn4->click();
    EXPECT_EQ(stored(), L("Ş1,İ2,Ş3,İ4,A100"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(L("\n")).toStdString();
    f.BitBtn4->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).startsWith(L("Dışardan Veri Al: Dosya Okunamadı...!")))
        << messages().at(0).toStdString();
    f.BitBtn4->click();  // cancelled
    EXPECT_EQ(stored(), L("Ş1,İ2,Ş3,İ4,A100"));
  });
  forgetLine();
  switchTo(true);
  withDialog([&](TFormDepo_Transfer_Seri& f) {
    script.fileName(cp1254);
    f.BitBtn4->click();
  });
  EXPECT_EQ(stored(), L("A100"));
  EXPECT_TRUE(script.unused().isEmpty());
}

// The pop-up command adds the selected available serials the line does
// not have yet, a double click the one clicked; the list is read again.
TEST_P(Depo_Transfer_Srn, SelectedSerialsCommandAddsEachOnce) {
  switchTo(true);
  withDialog([&](TFormDepo_Transfer_Seri& f) {
    QAction* command = f.PopupMenu1->actions().value(0);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), L("Seçili Seri Numaralarını İşleme Koy"));
    selectAvailable(f, {L("A100"), L("A102")});
    command->trigger();
    EXPECT_EQ(stored(), L("A100,A102"));
    selectAvailable(f, {L("A102"), L("A101")});
    command->trigger();
    EXPECT_EQ(stored(), L("A100,A102,A101"));
    selectAvailable(f, {});
    command->trigger();
    EXPECT_EQ(stored(), L("A100,A102,A101"));

    QTableView* view = f.DBGrid2->view();
    const int column = f.DBGrid2->columnOf(L("Seri_No_Yeni"));
    int row = -1;
    for (int r = 0; r < view->model()->rowCount(); ++r)
      if (view->model()->index(r, column).data().toString() == L("A104")) row = r;
    ASSERT_GE(row, 0);
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(stored(), L("A100,A102,A101,A104"));
    EXPECT_EQ(shown(f), stored());
  });
  EXPECT_EQ(stored(kOther), L("A100"));
  EXPECT_TRUE(messages().isEmpty()) << messages().join(L("\n")).toStdString();
}

// A line not saved yet has no serials to edit: the dialog does not open.
TEST_P(Depo_Transfer_Srn, RefusesALineNotSaved) {
  EXPECT_NE(windows::exec(request(0)), QDialog::Accepted);
  EXPECT_EQ(messages(), QStringList{L("Hata Mesajı: Seri Numaraları İçin Belge Satırı Bulunamadı...!")});
}
