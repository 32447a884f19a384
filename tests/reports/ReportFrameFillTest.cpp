// The report frame's work table fill on both engines: what a bound INSERT
// refuses (an odd value, a text longer than its column) is refused naming
// the column, also after thousands of rows went to the engine, and the
// table keeps the rows of the run before; a number written to an integer
// column is stored as a bound one is.
#include "TestSupport.h"
#include "common/ReportFrame.h"
#include "documents/LinePickFixture.h"

namespace {

class ReportFrameFill : public LinePickTest {};
BALMO_ON_BOTH_ENGINES(ReportFrameFill);

struct RffRefusal {
  const char* column;
  QVariant value;
  QString message;
};

}  // namespace

TEST_P(ReportFrameFill, ARefusedValueLeavesTheRowsOfTheRunBefore) {
  Connection& rapor = DataModule1->ADOZNTRapor;
  const QStringList cols{L("Stok_Kodu"), L("Mal_Adi"), L("Giren")};
  fillWorkTable(rapor, L("Stok_Kalan_Rapor"), cols, {{L("X"), L("Eski"), 1.0}, {L("Y"), QVariant(), 2.0}});
  const std::vector<RffRefusal> refusals = {
      {"Stok_Kodu", QString(26, QLatin1Char('K')), L("Stok_Kodu alanı en çok 25 karakter alabilir.")},
      {"Giren", 1e16, L("Giren alanı için geçersiz sayı.")},
      {"Mal_Adi", QDateTime(QDate(10000, 1, 1), QTime(0, 0)),
       L("Mal_Adi alanı için geçersiz tarih: yıl 1 ile 9999 arasında olmalıdır.")},
      {"Mal_Adi", QString(L("a") + QChar(0) + L("b")), QString()},
  };
  for (const RffRefusal& r : refusals) {
    SCOPED_TRACE(r.column);
    // Enough rows before the bad one that some reach the engine first.
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < 30000; ++i) rows.append({L("K%1").arg(i), L("Ad"), double(i)});
    QVector<QVariant> bad{L("Z"), L("Ad"), 3.0};
    bad[int(cols.indexOf(L(r.column)))] = r.value;
    rows.append(bad);
    try {
      fillWorkTable(rapor, L("Stok_Kalan_Rapor"), cols, rows);
      ADD_FAILURE() << "not refused";
    } catch (const UserError& e) {
      if (!r.message.isEmpty()) EXPECT_EQ(e.message(), r.message);
      EXPECT_TRUE(e.message().startsWith(L(r.column))) << e.message().toStdString();
    }
    EXPECT_EQ(rapor.scalar(L("SELECT COUNT(*) FROM Stok_Kalan_Rapor")).toInt(), 2);
    EXPECT_EQ(rapor.scalar(L("SELECT Mal_Adi FROM Stok_Kalan_Rapor WHERE Stok_Kodu='X'")).toString(), L("Eski"));
  }
  // The connection goes on: the next fill writes its rows.
  EXPECT_EQ(fillWorkTable(rapor, L("Stok_Kalan_Rapor"), cols, {{L("W"), L(""), 0.5}}), 1);
  EXPECT_EQ(rapor.scalar(L("SELECT COUNT(*) FROM Stok_Kalan_Rapor WHERE Mal_Adi = ''")).toInt(), 1);
}

// Numbers written to an integer key column read back as the same values
// bound to an INSERT of the connection: whole ones on both engines, and on
// PostgreSQL halves, which it rounds away from zero (SQLite's row id takes
// no fraction, bound or written).
TEST_P(ReportFrameFill, NumbersInAnIntegerColumnAreStoredAsBoundOnes) {
  Connection& rapor = DataModule1->ADOZNTRapor;
  QVector<double> numbers{-3.0, 7.0, 1234567.0};
  if (rapor.engine() == Engine::PostgreSQL) numbers << 2.5 << -4.5 << 0.49999999999999994 << 1234568.5;
  QVector<QVector<QVariant>> rows;
  for (int i = 0; i < numbers.size(); ++i) rows.append({numbers[i], L("K%1").arg(i)});
  const auto stored = [&rapor] {
    VariantRows r(1);
    rapor.read(L("SELECT CAST(Kayit_no AS VARCHAR(40)) FROM Suan_Durum ORDER BY Urun_Kodu"), {}, r);
    QStringList out;
    for (const QVector<QVariant>& row : r.rows) out << row[0].toString();
    return out;
  };
  EXPECT_EQ(fillWorkTable(rapor, L("Suan_Durum"), {L("Kayit_no"), L("Urun_Kodu")}, rows), numbers.size());
  const QStringList written = stored();
  Transaction t(rapor);
  rapor.exec(L("DELETE FROM Suan_Durum"));
  for (const QVector<QVariant>& row : rows)
    rapor.exec(L("INSERT INTO Suan_Durum (Kayit_no, Urun_Kodu) VALUES (:n, :k)"), {{L("n"), row[0]}, {L("k"), row[1]}});
  t.commit();
  EXPECT_EQ(written, stored());
  const QStringList expected = rapor.engine() == Engine::PostgreSQL
                                   ? QStringList{L("-3"), L("7"), L("1234567"), L("3"), L("-5"), L("0"), L("1234569")}
                                   : QStringList{L("-3"), L("7"), L("1234567")};
  EXPECT_EQ(written, expected);
}
