/*
 * Reads and edits the workstation's grid layout rows through store(), which every public function
 * calls first so that the table exists and holds rows before the main statement runs. Kayit_no
 * orders the rows and also identifies them, so a number read into CinsAraKolon::order is the key
 * for saving and moving.
 */
#include "data/CinsAraDizayn.h"

#include "platform/Database.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

namespace {

const QString kTrue = QStringLiteral("True");

Connection& store() {
  // The table test comes first, so the count does not run against a missing table.
  Connection& s = workstation::localStore();
  // The model's seeds fill a new table, and one emptied by hand again.
  if (!s.hasTable(QStringLiteral("Cins_Ara_Dizayn")) ||
      s.scalar(QStringLiteral("SELECT COUNT(*) FROM Cins_Ara_Dizayn")).toInt() == 0)
    schema::ensureWorkstationTables();
  return s;
}

// A stored colour text; -1 for an empty or unreadable one.
int colourOf(const QVariant& stored) {
  // "255" gives 255; "", "abc" and "-5" all give -1.
  bool ok = false;
  const int value = stored.toString().trimmed().toInt(&ok);
  return ok && value >= 0 ? value : -1;
}

// The reverse of colourOf: a negative colour is stored as empty text and reads back as -1.
QString colourText(int colour) { return colour < 0 ? QString() : QString::number(colour); }

int rowCount(Connection& s) { return s.scalar(QStringLiteral("SELECT COUNT(*) FROM Cins_Ara_Dizayn")).toInt(); }

}  // namespace

QVector<CinsAraKolon> cinsAraDizayn() {
  Connection& s = store();
  QVector<CinsAraKolon> out;
  QSqlQuery& q = s.run(QStringLiteral("SELECT Field, Caption, Goruntu, Genisilik, Kayit_no, Renk, Text_Renk "
                                      "FROM Cins_Ara_Dizayn ORDER BY Kayit_no"),
                       {});
  while (q.next() && out.size() < kCinsAraKolonSayisi) {
    CinsAraKolon k;
    k.field = q.value(0).toString();
    k.caption = q.value(1).toString();
    k.visible = q.value(2).toString() == kTrue;
    // The fraction is cut off, so 120.7 becomes 120.
    k.width = int(q.value(3).toDouble());
    k.order = q.value(4).toInt();
    k.colour = colourOf(q.value(5));
    k.textColour = colourOf(q.value(6));
    out << k;
  }
  s.release(q);
  return out;
}

void saveCinsAraKolon(const CinsAraKolon& kolon) {
  store().exec(QStringLiteral("UPDATE Cins_Ara_Dizayn SET Caption = :Caption, Goruntu = :Goruntu, "
                              "Genisilik = :Genisilik, Renk = :Renk, Text_Renk = :Text_Renk WHERE Kayit_no = :Kayit_no"),
               {{QStringLiteral("Caption"), kolon.caption},
                {QStringLiteral("Goruntu"), kolon.visible ? kTrue : QStringLiteral("False")},
                {QStringLiteral("Genisilik"), kolon.width},
                {QStringLiteral("Renk"), colourText(kolon.colour)},
                {QStringLiteral("Text_Renk"), colourText(kolon.textColour)},
                {QStringLiteral("Kayit_no"), kolon.order}});
}

bool moveCinsAraKolon(int order, int step) {
  Connection& s = store();
  // Only the sign of step counts, and 0 moves down. The bounds test relies on numbers running from
  // 0 without gaps: with 12 rows, order 11 and step 1 give 12, which is refused.
  const int other = order + (step < 0 ? -1 : 1);
  if (order < 0 || other < 0 || order >= rowCount(s) || other >= rowCount(s)) return false;
  // One statement swaps the two numbers, so no moment has two rows on one.
  s.exec(QStringLiteral("UPDATE Cins_Ara_Dizayn SET Kayit_no = CASE WHEN Kayit_no = :a THEN :b ELSE :a END "
                        "WHERE Kayit_no = :a OR Kayit_no = :b"),
         {{QStringLiteral("a"), order}, {QStringLiteral("b"), other}});
  return true;
}
