// The list of stock-code columns against a company database as the creation
// and upgrade chain makes it: every column named like a stock code is in the
// list or set aside below with its reason, every row of the code-relation
// catalogue of kind "Mal_Kodu" is in the list, and every entry of the list
// is a column of that database. A new table or column that carries a stock
// code fails here until it is given its place. The report database holds
// only work tables that each report empties and fills; it is not looked at.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "data/StockCodeColumns.h"
#include "fixtures/CompanyFixture.h"

namespace {

QString key(const QString& table, const QString& column) { return (table + QLatin1Char('.') + column).toLower(); }

// Columns named like a stock code that hold no code of a stock card.
// clang-format off
const char* const kNotStockCodes[][3] = {
    {"Stok", "Mal_Kodu", "the card's own code"},
    {"Sistem", "Stok_Kodu_Ata", "switch: codes made from group, brand and model prefixes"},
    {"Mal_Grup", "Stok_Kod", "prefix of the codes of a group's new cards"},
    {"Marka", "Stok_Kod", "prefix of the codes of a brand's new cards"},
    {"Model", "Stok_Kod", "prefix of the codes of a model's new cards"},
    {"Marka", "Stk_Kd_Frm", "edit mask of the code field"},
    {"Urun_Agaci", "Alt_Stk_Kod", "a mark of imported tree rows (\"-1\")"},
    {"Yazar_Kasa_Entg", "Mal_Kodu", "position of the code in a cash register's file"},
    {"Yazar_Kasa_Entg", "Mal_Kodu_Son", "position of the code in a cash register's file"},
    {"Yazar_Kasa_Entg", "Mal_Kod_Salt_Oku", "switch of a cash register's file"},
    {"Stok_Islem_Macro", "Grup_Mal_Kodu", "switch of a bulk stock change"},
    {"LogFile", "Stok_Kodu", "the operation log keeps what was done under the code of the day"},
    {"Siparis_Raporu_Hazirla", "Mal_Kodu", "work table that each purchase suggestion empties and fills"},
};
// clang-format on

QRegularExpression stockCodeName() {
  return QRegularExpression(QStringLiteral("(mal|stok|stk|urun|hizmet|mamul|item).*(kod|kd|code)"),
                            QRegularExpression::CaseInsensitiveOption);
}

class StockCodeColumns : public CompanyTest {
 protected:
  StockCodeColumns() { wholeCompany = true; }
};

TEST_P(StockCodeColumns, TheListHoldsEveryStockCodeColumnOfACompany) {
  QSet<QString> listed;
  for (const StockCodeColumn& c : stockCodeColumns()) {
    const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
    SCOPED_TRACE(key(table, column).toStdString());
    EXPECT_FALSE(listed.contains(key(table, column))) << "listed twice";
    listed << key(table, column);
    ASSERT_TRUE(db->hasTable(table));
    EXPECT_TRUE(db->column(table, column).has_value());
  }

  QSet<QString> setAside;
  for (const auto& n : kNotStockCodes) {
    const QString table = QString::fromLatin1(n[0]), column = QString::fromLatin1(n[1]);
    SCOPED_TRACE(key(table, column).toStdString());
    EXPECT_FALSE(listed.contains(key(table, column)));
    EXPECT_TRUE(db->column(table, column).has_value()) << "set aside, but not in the schema";
    setAside << key(table, column);
  }

  // Every column whose name says it holds a stock code has its place.
  const QRegularExpression named = stockCodeName();
  int looked = 0;
  for (const QString& table : db->tables()) {
    for (const ColumnInfo& c : db->columns(table)) {
      if (!named.match(c.name).hasMatch()) continue;
      ++looked;
      const QString k = key(table, c.name);
      EXPECT_TRUE(listed.contains(k) || setAside.contains(k))
          << k.toStdString()
          << " is named like a stock code: list it in data/StockCodeColumns.cpp or set it aside here";
    }
  }
  EXPECT_GT(looked, 60);

  // The catalogue the bulk code change reads names exactly these columns
  // and the card's own code, each once.
  Dataset relations(db.get(),
                    QStringLiteral("SELECT Tablo_Adi, Alan_Adi FROM Relation_Yapisi WHERE Relation_Tip = 'Mal_Kodu'"));
  relations.open();
  QSet<QString> catalogued;
  for (relations.first(); !relations.eof(); relations.next()) {
    const QString k = key(relations.field(QStringLiteral("Tablo_Adi")).asString(),
                          relations.field(QStringLiteral("Alan_Adi")).asString());
    EXPECT_FALSE(catalogued.contains(k)) << k.toStdString() << " is catalogued twice";
    catalogued << k;
  }
  EXPECT_EQ(catalogued, listed + QSet<QString>{key(QStringLiteral("Stok"), QStringLiteral("Mal_Kodu"))});
}

BALMO_ON_BOTH_ENGINES(StockCodeColumns);

}  // namespace
