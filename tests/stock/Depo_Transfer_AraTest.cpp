// "Depo Fişi Ara", the warehouse transfer search, opened by name with the
// main window as owner on a whole company of each engine: the lines in date
// and slip order, the date, item and warehouse filters with bound values (an
// apostrophe in a code and a warehouse), cancelled pickers dropping their
// condition, the choice and the exports.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <optional>

#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DateEdit.h"
#include "stock/Depo_Transfer_Ara.h"

namespace {

class Depo_Transfer_Ara : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* depo : {"MERKEZ", "ŞUBE'1"})
      db->exec(L("INSERT INTO Depo (Depo) VALUES (:d)"), {{L("d"), L(depo)}});
    DataModule2->TableDepo.close();
    card(L("A'1"));
    card(L("B1"));
    // Slips out of date order; E4 has no lines.
    const QDate today = QDate::currentDate();
    const qint64 e3 = slip("E3", QDateTime(today.addDays(-20), QTime(9, 0)), "MERKEZ", "MERKEZ");
    const qint64 e1 = slip("E1", QDateTime(today.addDays(-10), QTime(0, 0)), "MERKEZ", "ŞUBE'1");
    const qint64 e2 = slip("E2", QDateTime(today, QTime(15, 30)), "ŞUBE'1", "MERKEZ");
    slip("E4", QDateTime(today, QTime(10, 0)), "MERKEZ", "ŞUBE'1");
    line(e1, "A'1");
    line(e1, "B1");
    wanted = line(e2, "B1");
    wantedSlip = e2;
    line(e3, "A'1");
  }

  qint64 slip(const char* evrak, const QDateTime& tarih, const char* kaynak, const char* hedef) {
    db->exec(L("INSERT INTO Transfer_Depo (Tarih, Evrak_no, Kaynak_Depo, Hedef_Depo) VALUES (:t, :e, :k, :h)"),
             {{L("t"), tarih}, {L("e"), L(evrak)}, {L("k"), L(kaynak)}, {L("h"), L(hedef)}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Transfer_Depo")).toLongLong();
  }
  qint64 line(qint64 sira, const char* kod) {
    db->exec(L("INSERT INTO Transfer_Depo_Alt (Sira_no, Stok_Kodu, Stok_Adi, Miktar, Birim, Fiyat, Doviz, Kdv_Oran, "
               "Kdv_Durum, Aciklama) VALUES (:s, :k, :a, 3, 'Adet', 12.5, 'TL', 18, 'Dahil', 'satır')"),
             {{L("s"), sira}, {L("k"), L(kod)}, {L("a"), QString(L(kod) + L(" adı"))}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Transfer_Depo_Alt")).toLongLong();
  }

  // The lines listed, "slip/item" in the grid's order.
  static QString listed(TFormDepo_Transfer_Ara& w) {
    QStringList out;
    Dataset& q = *w.QueryTransfer_Ara;
    for (int r = 0; r < w.dxDBGrid1->model()->rowCount(); ++r) {
      const int row = w.dxDBGrid1->datasetRow(r);
      out << q.valueAt(row, q.field(L("Evrak_no")).index()).toString() + L("/") +
                 q.valueAt(row, q.field(L("Stok_Kodu")).index()).toString();
    }
    return out.join(L(","));
  }

  // Opens the search by name over the main window; `drive` works it (its
  // pickers answered by the handlers it queues) and closes it. The choice,
  // or nothing when cancelled.
  std::optional<QVariant> run(dialogs::Script& script, std::function<void(TFormDepo_Transfer_Ara&)> drive) {
    if (!frame) mainWindow();
    script.onDialog([this, drive](QDialog& d) {
      auto* w = qobject_cast<TFormDepo_Transfer_Ara*>(&d);
      EXPECT_NE(w, nullptr) << d.metaObject()->className();
      if (!w) return int(QDialog::Rejected);
      EXPECT_EQ(w->windowTitle(), L("Depo Fişi Ara"));
      EXPECT_EQ(w->parentWidget(), static_cast<QWidget*>(frame));
      showActive(w);
      drive(*w);
      return w->result();
    });
    WindowRequest r{L("TFormDepo_Transfer_Ara")};
    r.showing = Showing::Modal;
    r.owner = frame;
    QVariant chosen;
    if (windows::exec(r, &chosen) != QDialog::Accepted) return std::nullopt;
    return chosen;
  }

  qint64 wanted = 0, wantedSlip = 0;
};
BALMO_ON_BOTH_ENGINES(Depo_Transfer_Ara);

}  // namespace

// Every line of every slip with lines, by date then slip; "Tarih" ticked
// with the dates it starts with keeps today's slips, whatever their time.
TEST_P(Depo_Transfer_Ara, ListsLinesInDateAndSlipOrder) {
  dialogs::Script script;
  run(script, [this](TFormDepo_Transfer_Ara& w) {
    screenshot(&w, L("Depo_Transfer_Ara"));
    const char* all = "E3/A'1,E1/A'1,E1/B1,E2/B1";
    EXPECT_EQ(listed(w), L(all));
    QStringList captions;
    for (const GridColumn& c : w.dxDBGrid1->columns()) captions << c.caption;
    EXPECT_EQ(captions.join(L(",")), L("Tarih,Evrak,Hedef Depo,Kaynak Depo,Stok Kodu,Stok Adı,Miktar,Birim,Fiyat,"
                                       "Döviz,Alış Fiyat,Alış Döviz"));
    w.BitBtnFiltre->click();
    EXPECT_EQ(listed(w), L(all));
    w.CheckBox1->setChecked(true);
    w.BitBtnFiltre->click();
    EXPECT_EQ(listed(w), L("E2/B1"));
    w.DateTimePicker1->setDate(QDate::currentDate().addDays(-15));
    w.DateTimePicker2->setDate(QDate::currentDate().addDays(-10));
    w.BitBtnFiltre->click();
    EXPECT_EQ(listed(w), L("E1/A'1,E1/B1"));
    w.reject();
  });
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// The pickers fill the boxes "Filitre" narrows by; a cancelled picker empties
// its box(es), so the next "Filitre" drops that condition.
TEST_P(Depo_Transfer_Ara, PickersSetAndClearTheFilters) {
  struct Step {
    const char* button;  // "stok", "kaynak", "hedef"
    const char* chosen;  // nullptr: the picker cancelled
    const char* listed;
  };
  const Step steps[] = {
      {"stok", "A'1", "E3/A'1,E1/A'1"},     {"hedef", "ŞUBE", "E1/A'1"},
      {"stok", nullptr, "E1/A'1,E1/B1"},    {"hedef", nullptr, "E3/A'1,E1/A'1,E1/B1,E2/B1"},
      {"kaynak", "ŞUBE", "E2/B1"},          {"stok", "A'1", ""},
      {"kaynak", nullptr, "E3/A'1,E1/A'1"},
  };
  dialogs::Script script;
  run(script, [&](TFormDepo_Transfer_Ara& w) {
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(s.button) + " " + (s.chosen ? s.chosen : "cancelled"));
      const QString button = L(s.button);
      QString seen;
      if (!s.chosen)
        script.onDialog([&seen](QDialog& d) {
          seen = QString::fromLatin1(d.metaObject()->className());
          return int(QDialog::Rejected);
        });
      else if (button == L("stok"))
        search(script, {L(s.chosen)});
      else
        script.onDialog(chooser(&seen, 0, s.chosen));
      const char* name = button == L("stok") ? "SpeedButton1" : button == L("kaynak") ? "SpeedButton2" : "SpeedButton3";
      w.findChild<QPushButton*>(L(name))->click();
      if (button == L("stok")) {
        EXPECT_EQ(w.Edit1->text(), s.chosen ? L(s.chosen) : QString());
        EXPECT_EQ(w.Edit2->text(), s.chosen ? L(s.chosen) + L(" adı") : QString());
      } else {
        if (s.chosen) EXPECT_EQ(seen, L("TFormDeReAra Depo Ara"));
        EXPECT_EQ((button == L("kaynak") ? w.Edit3 : w.Edit4)->text(), s.chosen ? L("ŞUBE'1") : QString());
      }
      w.BitBtnFiltre->click();
      EXPECT_EQ(listed(w), L(s.listed));
    }
    w.reject();
  });
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
}

// OK and a double click hand back the slip and the line; OK over an empty
// list closes as cancelled.
TEST_P(Depo_Transfer_Ara, ChoiceCarriesSlipAndLine) {
  dialogs::Script script;
  std::optional<QVariant> chosen = run(script, [this](TFormDepo_Transfer_Ara& w) {
    ASSERT_TRUE(w.QueryTransfer_Ara->locate(L("Kayit_no_1"), wanted));
    w.BitBtnOK->click();
  });
  ASSERT_TRUE(chosen.has_value());
  const QVariantMap expected{{L("Kayit_no"), wantedSlip}, {L("Kayit_no_1"), wanted}};
  EXPECT_EQ(chosen->toMap().value(L("Kayit_no")).toLongLong(), wantedSlip);
  EXPECT_EQ(chosen->toMap().value(L("Kayit_no_1")).toLongLong(), wanted);
  EXPECT_EQ(chosen->toMap().keys(), expected.keys());

  chosen = run(script, [this](TFormDepo_Transfer_Ara& w) {
    const int viewRow = 3;  // E2's line
    QTableView* v = w.dxDBGrid1->view();
    const QRect cell = v->visualRect(v->model()->index(viewRow, 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
  });
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->toMap().value(L("Kayit_no_1")).toLongLong(), wanted);

  chosen = run(script, [](TFormDepo_Transfer_Ara& w) {
    w.Edit1->setText(L("YOK"));
    w.BitBtnFiltre->click();
    w.BitBtnOK->click();
  });
  EXPECT_FALSE(chosen.has_value());
}

// Both exports write the rows listed: a real workbook and a page.
TEST_P(Depo_Transfer_Ara, ExportsWriteTheListedRows) {
  QTemporaryDir dir;
  dialogs::Script script;
  script.fileName(dir.filePath(L("transfer"))).fileName(dir.filePath(L("transfer")));
  run(script, [](TFormDepo_Transfer_Ara& w) {
    w.Edit4->setText(L("ŞUBE'1"));
    w.BitBtnFiltre->click();
    w.BitBtnExcel->click();
    w.BitBtnHtml->click();
    w.reject();
  });
  ASSERT_EQ(script.shown().size(), 3);  // the search, then both file dialogs
  EXPECT_EQ(script.shown().at(1).caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  const QString file = dir.filePath(L("transfer.xlsx"));
  const QString workbook = unzip(file, "xl/sharedStrings.xml") + unzip(file, "xl/worksheets/sheet1.xml");
  QFile page(dir.filePath(L("transfer.HTM")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const QString& text : {workbook, html}) {
    EXPECT_TRUE(text.contains(L("Hedef Depo")));
    EXPECT_TRUE(text.contains(L(">E1<")));
    EXPECT_FALSE(text.contains(L(">E2<")));
    EXPECT_FALSE(text.contains(L(">E3<")));
  }
}
