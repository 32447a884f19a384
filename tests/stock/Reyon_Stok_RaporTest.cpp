// The stock by shelf report opened by the main window's "Stok Reyon Takip",
// on a whole company of each engine: document lines and shelf placements
// merged per code and shelf in the card's unit, a unit without conversion
// warned about once and counted as nothing, placements dated by their slip,
// the sort order and the grid's grouping, and the print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "documents/LinePickFixture.h"
#include "common/OneColumnPicker.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "stock/Reyon_Rapor_Ekran.h"
#include "stock/Reyon_Stok_Rapor.h"

namespace {

class Reyon_Stok_Rapor : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    item(L("Ç'1"), {{L("Koli"), 12}});
    item(L("K2"), {});
    // On R1: 5 pieces and 2 boxes of 12 in, 4 pieces out, a line without a
    // shelf, and packets that no unit row converts.
    line(L("Ç'1"), true, 5, L("Adet"), L("R1"));
    line(L("Ç'1"), true, 2, L("Koli"), L("R1"));
    line(L("Ç'1"), false, 4, L("Adet"), L("R1"));
    line(L("Ç'1"), true, 100, L("Adet"), {});
    line(L("Ç'1"), true, 3, L("Paket"), L("R1"));
    line(L("Ç'1"), false, 1, L("Paket"), L("R2"));
    // Placements: a box onto R2 early in March, three pieces of K2 taken off
    // R3, which never received any, later.
    const qint64 early = slip(L("Reyona Ekle"), QDate(2024, 3, 1));
    const qint64 late = slip(L("Reyondan Kaldır"), QDate(2024, 3, 10));
    placement(early, L("Ç'1"), 1, L("Koli"), L("R2"));
    placement(late, L("K2"), 3, L("Adet"), L("R3"));
  }

  void item(const QString& kod, QVector<QPair<QString, double>> units) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim) VALUES (:k, :a, 'Adet')"),
             {{L("k"), kod}, {L("a"), QString(kod + L(" adı"))}});
    units.prepend({L("Adet"), 1});
    for (const auto& [birim, miktar] : units) unit(kod, birim, miktar);
  }
  void line(const QString& kod, bool giris, double miktar, const QString& birim, const QString& reyon) {
    db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Miktar, Miktar_Birim, Reyon, Tarih, Genel_Islem, Stok) "
               "VALUES (:k, :m, :b, :r, :t, :g, 'EVET')"),
             {{L("k"), kod},
              {L("m"), miktar},
              {L("b"), birim},
              {L("r"), reyon.isEmpty() ? QVariant() : QVariant(reyon)},
              {L("t"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
              {L("g"), giris ? L("Giriş") : L("Çıkış")}});
  }
  qint64 slip(const QString& tur, const QDate& tarih) {
    db->exec(L("INSERT INTO Reyon_Duzenle (Tarih, Islem_Turu) VALUES (:t, :i)"),
             {{L("t"), QDateTime(tarih, QTime(0, 0))}, {L("i"), tur}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Reyon_Duzenle")).toLongLong();
  }
  void placement(qint64 sira, const QString& kod, double miktar, const QString& birim, const QString& reyon) {
    const QString tur =
        db->scalar(L("SELECT Islem_Turu FROM Reyon_Duzenle WHERE Kayit_No=:s"), {{L("s"), sira}}).toString();
    db->exec(L("INSERT INTO Reyon_Suzenle_Alt (Sira_No, Mal_Kodu, Miktar, Birim, Reyon, Islem_Turu) "
               "VALUES (:s, :k, :m, :b, :r, :i)"),
             {{L("s"), sira}, {L("k"), kod}, {L("m"), miktar}, {L("b"), birim}, {L("r"), reyon}, {L("i"), tur}});
  }

  void run(const std::function<void(TFormReyon_Stok_Takip&)>& act, dialogs::Script& script) {
    if (!frame) mainWindow();
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormReyon_Stok_Takip*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      act(*w);
      w->reject();
      return w->result();
    });
    ASSERT_TRUE(frame->runCommand(L("GenelStokDurumu21Click")));
  }

  // The work rows in the window's order as "code|shelf|unit|in|out|left".
  static QStringList rows(Dataset& t) {
    QStringList out;
    for (t.first(); !t.eof(); t.next())
      out << QStringList{t.field(L("Stok_Kodu")).asString(),
                         t.field(L("Reyon")).asString(),
                         t.field(L("Birim")).asString(),
                         QString::number(t.field(L("Giren")).asFloat()),
                         QString::number(t.field(L("Cikan")).asFloat()),
                         QString::number(t.field(L("Kalan")).asFloat())}
                 .join(QLatin1Char('|'));
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(Reyon_Stok_Rapor);

}  // namespace

// Lines and placements merged per code and shelf in the card's unit (5
// pieces and 2 boxes of 12 are 29); a line without a shelf is not counted; a
// removal from a shelf that never got the item goes negative; packets have
// no conversion: one warning for the code and unit, counted as nothing.
TEST_P(Reyon_Stok_Rapor, ShelfTotalsInTheCardsUnit) {
  dialogs::Script script;
  run(
      [&](TFormReyon_Stok_Takip& w) {
        EXPECT_EQ(w.windowTitle(), L("Stok Reyon Raporu"));
        EXPECT_TRUE(w.RadioReyon->isChecked());
        screenshot(&w, L("Reyon_Stok_Rapor"));
        w.Doldur();
        EXPECT_EQ(rows(*w.TableStok_Kalan_Rapor),
                  (QStringList{L("Ç'1|R1|Adet|29|4|25"), L("Ç'1|R2|Adet|12|0|12"), L("K2|R3|Adet|0|3|-3")}));
      },
      script);
  int warnings = 0;
  for (const dialogs::Shown& s : script.shown())
    if (s.kind == dialogs::Kind::Warning) {
      ++warnings;
      EXPECT_TRUE(s.text.contains(L("Ç'1")) && s.text.contains(L("Paket"))) << s.text.toStdString();
    }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT Mal_Adi FROM Stok_Kalan_Rapor WHERE Reyon='R3'")).toString(),
            L("K2 adı"));
}

// The date range applies to the lines' dates and to the placements' slip
// dates; shelves and codes are bound, an apostrophe included.
TEST_P(Reyon_Stok_Rapor, CriteriaNarrowLinesAndPlacements) {
  const struct {
    QDate from, to;
    const char *kod, *reyon1, *reyon2;
    QStringList rows;
  } cases[] = {
      {QDate(2024, 3, 5),
       QDate(2024, 3, 12),
       "",
       "",
       "",
       {L("Ç'1|R1|Adet|29|4|25"), L("Ç'1|R2|Adet|0|0|0"), L("K2|R3|Adet|0|3|-3")}},
      {QDate(2024, 3, 1), QDate(2024, 3, 1), "", "", "", {L("Ç'1|R2|Adet|12|0|12")}},
      {{}, {}, "Ç'1", "R2", "R3", {L("Ç'1|R2|Adet|12|0|12")}},
  };
  dialogs::Script script;
  run(
      [&](TFormReyon_Stok_Takip& w) {
        for (const auto& c : cases) {
          SCOPED_TRACE(c.rows.join(L(" ")).toStdString());
          w.CheckBox1->setChecked(c.from.isValid());
          if (c.from.isValid()) {
            w.DateTimePicker1->setDate(c.from);
            w.DateTimePicker2->setDate(c.to);
          }
          w.Edit1->setText(QString::fromUtf8(c.kod));
          w.Edit2->setText(QString::fromUtf8(c.kod));
          w.Edit9->setText(QString::fromUtf8(c.reyon1));
          w.Edit10->setText(QString::fromUtf8(c.reyon2));
          w.Doldur();
          EXPECT_EQ(rows(*w.TableStok_Kalan_Rapor), c.rows);
        }
      },
      script);
}

// The sort choice orders the work table and groups the grid; the grid,
// captioned "Reyon Raporu", prints "Reyon_Rapor" (the shipped one here).
TEST_P(Reyon_Stok_Rapor, SortGroupsTheGridWhichPrintsTheShelfTemplate) {
  const QString folder = home.path() + L("/Raporlar");
  QDir().mkpath(folder);
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:f"), {{L("f"), folder}});
  DataModule2->TableSistem.requery();
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("reyon.pdf"));
  dialogs::Script script;
  run(
      [&](TFormReyon_Stok_Takip& w) {
        w.RadioStokKodu->setChecked(true);
        w.Doldur();
        EXPECT_EQ(rows(*w.TableStok_Kalan_Rapor).size(), 3);
        w.RadioReyon->setChecked(true);
        script.onDialog([&](QDialog& d) {
          auto* g = qobject_cast<TFormReyon_Rapor_Ekran*>(&d);
          EXPECT_NE(g, nullptr) << d.objectName().toStdString();
          if (!g) return int(QDialog::Rejected);
          showActive(g, g->dxDBGrid1->view());
          EXPECT_EQ(g->windowTitle(), L("Reyon Raporu"));
          EXPECT_EQ(g->grupAlani(), L("Reyon"));
          EXPECT_EQ(g->yazdirilacakSablon(), L("Reyon_Rapor"));
          script.fileName(pdf);
          script.onDialog([](QDialog& p) {
            if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
            return int(QDialog::Accepted);
          });
          QTest::keyClick(g->dxDBGrid1->view(), Qt::Key_F5);
          g->BitBtnKapat->click();
          return g->result();
        });
        w.BitBtn2->click();
        EXPECT_EQ(rows(*w.TableStok_Kalan_Rapor),
                  (QStringList{L("Ç'1|R1|Adet|29|4|25"), L("Ç'1|R2|Adet|12|0|12"), L("K2|R3|Adet|0|3|-3")}));
      },
      script);
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  EXPECT_TRUE(printed.contains(L("Stok Reyon Raporu"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(L("K2 adı"))) << printed.toStdString();
}

// The pickers: each code box with its name, the shelf boxes from the
// one-column shelf list; OK fills the box it was opened for, Cancel empties
// it (and the code's name).
TEST_P(Reyon_Stok_Rapor, PickersFillAndCancelClears) {
  db->exec(L("DELETE FROM Reyon"));
  for (const char* r : {"R1", "S2"}) db->exec(L("INSERT INTO Reyon (Reyon) VALUES (:r)"), {{L("r"), L(r)}});
  DataModule2->TableReyon.close();
  const struct {
    const char* button;
    const char* box;
    const char* name;   // the box of the code's name, if any
    const char* code;   // the stock search's choice
    const char* typed;  // typed into the shelf list
    const char* value;
  } cases[] = {
      {"SpeedButton1", "Edit1", "Edit3", "K2", nullptr, "K2"},
      {"SpeedButton2", "Edit2", "Edit4", "Ç'1", nullptr, "Ç'1"},
      {"SpeedButton9", "Edit9", nullptr, nullptr, "S", "S2"},
      {"SpeedButton10", "Edit10", nullptr, nullptr, "R", "R1"},
  };
  dialogs::Script script;
  run(
      [&](TFormReyon_Stok_Takip& w) {
        for (const auto& c : cases) {
          SCOPED_TRACE(c.button);
          auto* button = w.findChild<QToolButton*>(QLatin1String(c.button));
          auto* box = w.findChild<QLineEdit*>(QLatin1String(c.box));
          auto* name = c.name ? w.findChild<QLineEdit*>(QLatin1String(c.name)) : nullptr;
          ASSERT_TRUE(button && box && (name || !c.name));
          QString seen;
          if (c.code) {
            search(script, {L(c.code)});
          } else {
            script.onDialog([&](QDialog& d) {
              QString title;
              if (auto* p = qobject_cast<OneColumnPicker*>(&d)) title = p->DBGrid1->columns().value(0).caption;
              const int result = chooser(&seen, 0, c.typed)(d);
              seen += QLatin1Char('/') + title;
              return result;
            });
          }
          button->click();
          EXPECT_EQ(box->text(), L(c.value));
          if (name) EXPECT_EQ(name->text(), L(c.code) + L(" adı"));
          if (!c.code) EXPECT_EQ(seen, L("TFormDeReAra Reyon Ara/Reyon"));
          script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
          button->click();
          EXPECT_EQ(box->text(), QString());
          if (name) EXPECT_EQ(name->text(), QString());
        }
      },
      script);
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
}

// The dates open on their design day; Up and Down move between the controls
// as Shift+Tab and Tab do, from a date box too (it types as the slip's date).
TEST_P(Reyon_Stok_Rapor, ArrowsMoveBetweenControls) {
  dialogs::Script script;
  run(
      [&](TFormReyon_Stok_Takip& w) {
        EXPECT_EQ(w.DateTimePicker1->date(), QDate(2002, 9, 12));
        EXPECT_EQ(w.DateTimePicker2->date(), QDate(2002, 9, 12));
        for (QLineEdit* from : {w.Edit1, w.Edit9}) {
          SCOPED_TRACE(from->objectName().toStdString());
          from->setFocus();
          QTest::keyClick(from, Qt::Key_Tab);
          QWidget* next = QApplication::focusWidget();
          ASSERT_NE(next, from);
          from->setFocus();
          QTest::keyClick(from, Qt::Key_Down);
          EXPECT_EQ(QApplication::focusWidget(), next);
          QTest::keyClick(next, Qt::Key_Up);
          EXPECT_EQ(QApplication::focusWidget(), from);
        }
        w.DateTimePicker2->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QWidget* above = QApplication::focusWidget();
        EXPECT_NE(above, w.DateTimePicker2);
        QTest::keyClick(above, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), w.DateTimePicker2);
        EXPECT_EQ(w.DateTimePicker2->date(), QDate(2002, 9, 12));
      },
      script);
}
