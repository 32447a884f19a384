// The shelf activity search opened by the shelf window's "Ara", on a whole
// company of each engine: the kind's lines only, the filters (an apostrophe
// in a code), a raised "Filitre Et" ignoring them, and the choice located
// back in the shelf window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "documents/LinePickFixture.h"
#include "platform/DateEdit.h"
#include "stock/Reyon_Duzenle.h"
#include "stock/Reyon_Faliyet_Ara.h"

namespace {

class Reyon_Faliyet_Ara : public LinePickTest {
 protected:
  qint64 header(const char* kind, const char* personel, QDate tarih) {
    db->exec(L("INSERT INTO Reyon_Duzenle (Tarih, Personel_No, Islem_Turu) VALUES (:d, :p, :t)"),
             {{L("d"), tarih}, {L("p"), L(personel)}, {L("t"), L(kind)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Reyon_Duzenle")).toLongLong();
  }
  qint64 line(qint64 sira, const char* kod) {
    db->exec(L("INSERT INTO Reyon_Suzenle_Alt (Sira_No, Mal_Kodu, Miktar, Birim, Reyon) "
               "VALUES (:s, :k, 2, 'Adet', 'R1')"),
             {{L("s"), sira}, {L("k"), L(kod)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Reyon_Suzenle_Alt")).toLongLong();
  }
  static QStringList codes(TFormReyon_Faliyet_Ara& f) {
    QStringList out;
    Dataset& q = *f.ADOQuery1;
    for (q.first(); !q.eof(); q.next()) out << textOf(q, L("Mal_Kodu"));
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(Reyon_Faliyet_Ara);

}  // namespace

TEST_P(Reyon_Faliyet_Ara, ListsTheKindAndFiltersByBoundValues) {
  const qint64 h1 = header("Reyona Ekle", "P'1", QDate(2026, 12, 1));
  line(h1, "A'1");
  line(h1, "B1");
  const qint64 h2 = header("Reyona Ekle", "P2", QDate(2026, 12, 5));
  line(h2, "A'1");
  line(header("Reyondan Kaldır", "P'1", QDate(2026, 12, 1)), "C1");

  TFormReyon_Faliyet_Ara f(L("Reyona Ekle"));
  EXPECT_EQ(codes(f), (QStringList{L("A'1"), L("B1"), L("A'1")}));
  TFormReyon_Faliyet_Ara k(L("Reyondan Kaldır"));
  EXPECT_EQ(codes(k), QStringList{L("C1")});

  // Filters count only while "Filitre Et" is down.
  f.EditMal_Kodu->setText(L("A'1"));
  f.EditPersonel_No->setText(L("P'1"));
  EXPECT_EQ(codes(f).size(), 3);
  f.SpeedButtonFiltre->setChecked(true);
  EXPECT_EQ(codes(f), QStringList{L("A'1")});
  f.EditPersonel_No->clear();
  f.CheckBoxTarih->setChecked(true);
  f.DateTimePicker1->setDate(QDate(2026, 12, 2));
  f.DateTimePicker2->setDate(QDate(2026, 12, 5));
  f.Listele();
  ASSERT_EQ(codes(f), QStringList{L("A'1")});
  EXPECT_EQ(valueOf(*f.ADOQuery1, L("Kayit_No_1")).toLongLong(), h2);
  f.SpeedButtonFiltre->setChecked(false);
  EXPECT_EQ(codes(f).size(), 3);
}

// "Ara" in the shelf window opens the search on its kind; OK locates the
// chosen header and line.
TEST_P(Reyon_Faliyet_Ara, ChoiceIsLocatedInTheShelfWindow) {
  const qint64 h1 = header("Reyona Ekle", "P1", QDate(2026, 12, 1));
  line(h1, "A1");
  const qint64 h2 = header("Reyona Ekle", "P1", QDate(2026, 12, 2));
  line(h2, "B1");
  const qint64 wanted = line(h2, "C1");
  mainWindow();
  ASSERT_TRUE(frame->runCommand(L("ReyonDzenleme1Click")));
  TFormReyon_Duzenle* w = FormReyon_Duzenle;
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->TableReyon_Duzenle->locate(L("Kayit_No"), h1));
  dialogs::Script script;
  script.onDialog([wanted](QDialog& d) {
    auto* f = qobject_cast<TFormReyon_Faliyet_Ara*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    EXPECT_EQ(f->windowTitle(), L("Reyon Faliyeti Ara"));
    EXPECT_TRUE(f->ADOQuery1->locate(L("Kayit_No"), wanted));
    f->BitBtnOKClick();
    return f->result();
  });
  w->BitBtnAra->click();
  EXPECT_EQ(script.shown().size(), 1);
  EXPECT_EQ(valueOf(*w->TableReyon_Duzenle, L("Kayit_No")).toLongLong(), h2);
  EXPECT_EQ(valueOf(*w->TableReyon_Duzenle_Alt, L("Kayit_No")).toLongLong(), wanted);
}

// The list's rows alternate on the tooltip colour and aqua, the chosen one
// blue; a header click orders them ignoring case the Turkish way, and the
// order and a search text outlive the lines being read again.
TEST_P(Reyon_Faliyet_Ara, GridOrdersAndFiltersItsRowsIgnoringCase) {
  const qint64 h = header("Reyona Ekle", "P1", QDate(2026, 12, 1));
  for (const char* kod : {"ç2", "B1", "c3", "a'1"}) line(h, kod);
  TFormReyon_Faliyet_Ara f(L("Reyona Ekle"));
  QTableView* v = f.DBGrid1->view();
  QAbstractItemModel* m = f.DBGrid1->model();
  EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
            QApplication::palette().color(QPalette::ToolTipBase));
  EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0x00, 0xFF, 0xFF));
  EXPECT_EQ(v->palette().color(QPalette::Active, QPalette::Highlight), QColor(0x00, 0x00, 0xFF));
  EXPECT_EQ(v->selectionBehavior(), QAbstractItemView::SelectRows);

  auto shown = [&f, m] {
    QStringList out;
    const int c = f.DBGrid1->columnOf(L("Mal_Kodu"));
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
  };
  f.show();
  QHeaderView* h1 = v->horizontalHeader();
  const int section = f.DBGrid1->columnOf(L("Mal_Kodu"));
  QTest::mouseClick(h1->viewport(), Qt::LeftButton, {},
                    QPoint(h1->sectionViewportPosition(section) + h1->sectionSize(section) / 2, h1->height() / 2));
  EXPECT_EQ(shown(), (QStringList{L("a'1"), L("B1"), L("c3"), L("ç2")}));
  f.DBGrid1->setFilterText(L("Ç"));
  EXPECT_EQ(shown(), QStringList{L("ç2")});
  f.DBGrid1->setFilterText(L("C"));
  f.SpeedButtonFiltre->setChecked(true);  // the lines read again
  EXPECT_EQ(shown(), QStringList{L("c3")});
  f.DBGrid1->setFilterText({});
  EXPECT_EQ(shown(), (QStringList{L("a'1"), L("B1"), L("c3"), L("ç2")}));
}
