// The second one-column picker: the departments by default, and the list of
// a customer's earlier serial numbers on its own query, which the caller
// points at a statement with bound values (a value holding a quote is a
// value like any other); the choice is then the whole row.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "PickerFixture.h"
#include "common/DeReAra.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"

namespace {

class DeReAra : public PickerTest {
 protected:
  void line(const char* musteri, const char* seri, int islem, const char* mal, const QDate& tarih) {
    db->exec(L("INSERT INTO Satis_Alt (Musteri_No, Seri_No, Islem_No, Mal_Kodu, Mal_Adi, Tarih) "
               "VALUES (:m, :s, :i, :k, :a, :t)"),
             {{L("m"), L(musteri)},
              {L("s"), seri ? QVariant(L(seri)) : QVariant()},
              {L("i"), islem},
              {L("k"), L(mal)},
              {L("a"), QString(L(mal) + L(" adı"))},
              {L("t"), QDateTime(tarih, QTime(0, 0))}});
  }

  // The serial numbers of a customer's other lines, as the sales line asks
  // for them.
  static WindowRequest serials(const QVariantMap& params) {
    WindowRequest r{L("TFormDeReAra")};
    r.caption = L("Seri No");
    r.dataField = L("Seri_no");
    r.extra.insert(L("sql"), L("Select Seri_no,Mal_Kodu,Mal_Adi,Tarih From Satis_Alt\n"
                               "Where Musteri_no=:Musteri_No\n"
                               "and not(Seri_No is null) and Seri_no<>:Seri_no\n"
                               "and Islem_no<>:Islem_no\n"
                               "and not (Seri_no like 'm%')\n"
                               "Order By Tarih"));
    r.extra.insert(L("params"), params);
    return r;
  }
  static QStringList column0(const TFormDeReAra& d) {
    QStringList out;
    for (int r = 0; r < d.DBGrid1->model()->rowCount(); ++r) out << d.DBGrid1->model()->index(r, 0).data().toString();
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(DeReAra);

}  // namespace

// The departments by default, opened when the dialog becomes active, found
// by their beginning in the case typed.
TEST_P(DeReAra, ListsTheDepartmentsByDefault) {
  for (const char* reyon : {"Gıda", "GİYİM", "Giyim Aksesuar", "Temizlik"})
    db->exec(L("INSERT INTO Reyon (Reyon) VALUES (:r)"), {{L("r"), L(reyon)}});
  Dataset& reyonlar = DataModule2->TableReyon;
  ASSERT_FALSE(reyonlar.active());
  const Outcome out = run<TFormDeReAra>(WindowRequest{L("TFormDeReAra")}, [&](TFormDeReAra& d) {
    EXPECT_EQ(FormDeReAra, &d);
    EXPECT_EQ(d.windowTitle(), L("Arama"));
    EXPECT_TRUE(reyonlar.active());
    EXPECT_EQ(focused(), d.Edit1);
    EXPECT_EQ(column0(d).size(), 4);
    EXPECT_EQ(d.DBGrid1->model()->columnCount(), 1);
    typeIntoFocus(L("Giy"));
    EXPECT_EQ(textOf(reyonlar, L("Reyon")), L("Giyim Aksesuar"));
    press(Qt::Key_Return);  // to the list
    press(Qt::Key_Return);  // chooses
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice.toString(), L("Giyim Aksesuar"));
}

// The customer's other lines with a serial number, in date order: not the
// line being entered, not its own serial number, none without one and none
// beginning with "m". The customer's number holds a quote.
TEST_P(DeReAra, ListsTheSerialNumbersOfTheBoundStatement) {
  line("O'NEİL", "S-1", 10, "TV", QDate(2024, 3, 1));
  line("O'NEİL", "S'2", 11, "RADYO", QDate(2024, 1, 15));
  line("O'NEİL", nullptr, 12, "KABLO", QDate(2024, 1, 1));
  line("O'NEİL", "m-77", 13, "FİŞ", QDate(2024, 1, 2));
  line("O'NEİL", "BU-SERİ", 14, "TV", QDate(2024, 1, 3));
  line("O'NEİL", "S-9", 20, "TV", QDate(2024, 1, 4));  // the line being entered
  line("ONEIL", "X-1", 30, "TV", QDate(2024, 1, 5));
  const QVariantMap params{{L("Musteri_No"), L("O'NEİL")}, {L("Seri_no"), L("BU-SERİ")}, {L("Islem_no"), 20}};
  const Outcome out = run<TFormDeReAra>(serials(params), [](TFormDeReAra& d) {
    EXPECT_EQ(d.windowTitle(), L("Seri No"));
    EXPECT_EQ(d.DBGrid1->dataset(), &d.ADOQueryKatalog_No);
    EXPECT_EQ(column0(d), (QStringList{L("S'2"), L("S-1")}));
    // Three further columns, hidden.
    ASSERT_EQ(d.DBGrid1->model()->columnCount(), 4);
    for (int c = 1; c < 4; ++c) EXPECT_TRUE(d.DBGrid1->view()->isColumnHidden(c));
    EXPECT_EQ(focused(), d.Edit1);
    typeIntoFocus(L("S-"));
    d.BitBtn1->click();
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  const QVariantMap row = out.choice.toMap();
  EXPECT_EQ(row.value(L("Seri_no")).toString(), L("S-1"));
  EXPECT_EQ(row.value(L("Mal_Kodu")).toString(), L("TV"));
  EXPECT_EQ(row.value(L("Mal_Adi")).toString(), L("TV adı"));
  EXPECT_EQ(row.value(L("Tarih")).toDateTime().date(), QDate(2024, 3, 1));
}

// A statement whose values the caller left out, or given a value it has no
// parameter for, does not open: the user is told and nothing is chosen.
TEST_P(DeReAra, AStatementWithoutAllItsValuesIsRefused) {
  line("A", "S-1", 1, "TV", QDate(2024, 3, 1));
  const struct {
    const char* name;
    QVariantMap params;
    const char* told;
  } cases[] = {
      {"a value missing", {{L("Musteri_No"), L("A")}, {L("Seri_no"), L("")}}, ":Islem_no"},
      {"a value too many",
       {{L("Musteri_No"), L("A")}, {L("Seri_no"), L("")}, {L("Islem_no"), 0}, {L("Tarih"), 0}},
       ":Tarih"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    WindowRequest r = serials(c.params);
    r.showing = Showing::Modal;
    QVariant choice;
    EXPECT_EQ(windows::exec(r, &choice), QDialog::Rejected);
    EXPECT_FALSE(choice.isValid());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Error);
    EXPECT_TRUE(script.shown().at(0).text.contains(L(c.told))) << script.shown().at(0).text.toStdString();
  }
}
