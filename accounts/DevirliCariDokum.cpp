/*
 * Turns the ledger rows of a caller's SELECT into a statement table: running balances, interest
 * figures, the balance carried in and the account card beside each row. open() works in a fixed
 * order: rows and groups, then the carry that the balances start from, then the balances, the
 * cards and the column names. The results stay in Private, held by row or by group, and value()
 * maps a column name to the store that answers it. fill() copies the table through value() into a
 * report. The switches devir and adat are read in open() and again in value(), so they must not
 * change in between.
 */
#include "accounts/DevirliCariDokum.h"

#include <QDateTime>
#include <QSet>
#include <cmath>

#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DisplayFormat.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

// The account card columns a statement template may show.
const char* const kCardColumns[] = {"Cari_Kod", "Personel_Kod",  "Ad",        "Soyad",   "Cins",    "Adres1",
                                    "Adres2",   "Semt",          "Posta_Kod", "Ilce",    "Il",      "Telefon1",
                                    "Telefon2", "Vergi_Dairesi", "Sicil_No",  "Risk",    "Kur",     "Indirim",
                                    "Vade_Ops", "Ozel_Kod",      "Mus_Fax",   "Doviz_X", "Muh_Kod", "Mus_Ulke"};

// The values index both Private::computed and kComputedNames, so the two lists must keep the same
// order. Position matters too: value() answers null for everything from Gun on, so a new figure
// that carries a value has to stand before Gun.
enum Computed {
  Grup_No,
  Kalan,
  Borc_Kalan,
  Alacak_Kalan,
  Kalan_Adat,
  Miktar,
  Adat,
  Gun,
  Ort_Vade,
  Adat_Vade,
  kComputed
};
const char* const kComputedNames[] = {"Grup_No", "Kalan", "Borc_Kalan", "Alacak_Kalan", "Kalan_Adat",
                                      "Miktar",  "Adat",  "Gun",        "Ort_Vade",     "Adat_Vade"};

// The order matches kCarryNames. With the carry off, carryValue() answers null before
// Devir_Aciklama and an empty text from there on, so sums belong in the first part and texts in
// the second.
enum Carry {
  SUMOFBorc,
  SUMOFAlacak,
  SUMOFBorcSUMOFAla,
  Devir_Aciklama,
  Devir_Borc,
  Devir_Alacak,
  Devir_Doviz,
  Devir_Kalan,
  kCarry
};
const char* const kCarryNames[] = {"SUMOFBorc",  "SUMOFAlacak",  "SUMOFBorcSUMOFAla", "Devir_Aciklama",
                                   "Devir_Borc", "Devir_Alacak", "Devir_Doviz",       "Devir_Kalan"};

// Groups whose carry one statement sums; SQLite joins at most 500 SELECTs
// into one compound SELECT.
constexpr int kGroupsPerStatement = 200;

// Balances this close to zero are what is left of adding and taking away the
// same amounts in binary fractions: they are zero.
constexpr double kNoise = 1e-7;

// Width of the name and surname the statement offers.
constexpr int kNameWidth = 50;

// A null amount counts as zero, as does the sum of a column that is null in all its rows.
double number(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Days from `day` at `time` to `to` midnight, the time of day a fraction of a
// day.
double daysUntil(const QDate& day, const QTime& time, const QDate& to) {
  // From 1 March 12:00 to 11 March this is 10 - 43200000/86400000 = 9.5 days. The result is
  // negative when the day lies after `to`.
  return double(day.daysTo(to)) - time.msecsSinceStartOfDay() / 86400000.0;
}

// `text` with the parameters named in `replace` (":Name", ignoring case)
// turned into the given expressions; quoted texts are left as they are.
QString replaceParameters(const QString& text, const QHash<QString, QString>& replace) {
  // One pass from left to right, in which quoted texts, parameters and plain characters are copied
  // in turn. Inserted expressions are not scanned again.
  QString out;
  out.reserve(text.size() + 32);
  const auto identifier = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
  for (int i = 0; i < text.size();) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\'')) {
      // A doubled quote inside a text needs no special care: the first one ends the text and the
      // second opens the next at once. A quote that is not closed takes the rest of the text with
      // it.
      const int end = text.indexOf(QLatin1Char('\''), i + 1);
      const int stop = end < 0 ? text.size() : end + 1;
      out += text.midRef(i, stop - i);
      i = stop;
      continue;
    }
    // The look at the character before keeps a "::type" cast whole: its first colon has no name
    // after it and its second follows a colon.
    if (c == QLatin1Char(':') && i + 1 < text.size() && identifier(text.at(i + 1)) &&
        (i == 0 || text.at(i - 1) != QLatin1Char(':'))) {
      // The whole name is read before the lookup, so :Tarih2 is not mistaken for :Tarih followed
      // by a 2.
      int j = i + 1;
      while (j < text.size() && identifier(text.at(j))) ++j;
      const auto it = replace.constFind(text.mid(i + 1, j - i - 1).toLower());
      if (it != replace.constEnd()) {
        out += *it;
        i = j;
        continue;
      }
      // Other parameters stay in the text and are bound later from conditionParams.
      out += text.midRef(i, j - i);
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

SqlParams toParams(const QVariantMap& map) {
  SqlParams p;
  for (auto it = map.cbegin(); it != map.cend(); ++it) p.append({it.key(), it.value()});
  return p;
}

QString amountMask() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

}  // namespace

struct DevirliCariDokum::Private {
  explicit Private(Connection& c) : conn(c), rows(&c) {}

  // Held by reference, so the connection must outlive the printer.
  Connection& conn;
  QString sql = QStringLiteral("Select * From GCari Order By Doviz,") + Dialect::orderKey(QStringLiteral("Tarih")) +
                QStringLiteral(",Car_Kod");
  QVariantMap params;
  QString condition;
  QVariantMap conditionParams;

  Dataset rows;

  // Consecutive rows of one key; the carry belongs to the group's first row.
  struct Group {
    QString account;
    QString currency;
    // Takes the place of :Tarih in the carry condition. A group's rows must therefore come oldest
    // first if the carry is to cover what lies before them.
    QVariant firstDate;
    bool carried = false;  // the carry statement found rows
    double borc = 0, alacak = 0;
    // Stays -1 when no card has the account's code; value() then answers null for the card
    // columns.
    int card = -1;  // in cards
  };
  QVector<Group> groups;
  // Zero-based index into groups for each row; the Grup_No shown to a template is one higher.
  QVector<int> groupOfRow;
  // One vector per figure, each with an entry for every row.
  QVector<double> computed[kComputed];

  QStringList cardSource;  // the card's columns that exist, as Cari_Kod names them
  QStringList cardNames;   // as the rows offer them
  QVector<QVariantList> cards;

  enum class Source { Ledger, Computed, Card, Carry };
  // The meaning of index follows the source: a dataset field, a Computed or Carry value, or a
  // position in cardSource.
  struct Column {
    Source source;
    int index;
  };
  QStringList columnNames;
  QHash<QString, Column> columns;  // by lower-case name

  void readRows(bool local);
  void computeRows(bool carryOn, bool interest, bool local, const QDate& today);
  void readCarry(bool local);
  void readCards();
  void nameColumns();
  QVariant carryValue(int row, int which, bool carryOn) const;
};

DevirliCariDokum::DevirliCariDokum(Connection& company) : d(std::make_unique<Private>(company)) {}
DevirliCariDokum::~DevirliCariDokum() = default;

void DevirliCariDokum::setStatement(const QString& sql, const QVariantMap& params) {
  d->sql = sql;
  d->params = params;
}

void DevirliCariDokum::setCarryForward(const QString& condition, const QVariantMap& params) {
  d->condition = condition;
  d->conditionParams = params;
}

// May be called again for a new run. Only the stores that later steps append to are emptied here;
// computeRows(), readCards() and nameColumns() reset their own.
void DevirliCariDokum::open() {
  d->rows.close();
  d->groups.clear();
  d->groupOfRow.clear();
  d->cards.clear();
  d->readRows(yerelPara);
  const bool carryOn = devir > 0;
  // With a blank condition the groups keep sums of zero, so the carry columns show a carry of zero
  // rather than staying empty.
  if (carryOn && !d->condition.trimmed().isEmpty()) d->readCarry(yerelPara);
  d->computeRows(carryOn, adat, yerelPara, today);
  d->readCards();
  d->nameColumns();
}

// Runs the statement and cuts it into groups by comparing each row with the one before. The result
// must offer Car_Kod, Doviz and Tarih, and an account's rows must stand together to share one
// balance.
void DevirliCariDokum::Private::readRows(bool local) {
  rows.setSql(sql);
  for (auto it = params.cbegin(); it != params.cend(); ++it) rows.setParam(it.key(), it.value());
  rows.open();

  const int n = rows.recordCount();
  const int car = rows.field(QStringLiteral("Car_Kod")).index();
  const int doviz = rows.field(QStringLiteral("Doviz")).index();
  const int tarih = rows.field(QStringLiteral("Tarih")).index();
  groupOfRow.resize(n);
  // Rows A/TL, A/TL, A/USD, B/USD give the groups 0, 0, 1, 2; in a local-currency statement they
  // give 0, 0, 0, 1.
  for (int r = 0; r < n; ++r) {
    // A local-currency statement runs one balance per account over its currencies.
    if (r == 0 || !rows.sameValueAt(r, r - 1, car) || (!local && !rows.sameValueAt(r, r - 1, doviz))) {
      Group g;
      g.account = rows.valueAt(r, car).toString();
      g.currency = rows.valueAt(r, doviz).toString();
      g.firstDate = rows.valueAt(r, tarih);
      groups.append(g);
    }
    groupOfRow[r] = groups.size() - 1;
  }
}

// Walks the rows once in statement order. With a carry of 100 debit and 30 credit the balance
// starts at 70; a debit of 50 makes it 120, and a credit of 150 then makes it -30, shown as 30 in
// Alacak_Kalan and 0 in Borc_Kalan.
void DevirliCariDokum::Private::computeRows(bool carryOn, bool interest, bool local, const QDate& today) {
  const int n = rows.recordCount();
  for (auto& v : computed) v = QVector<double>(n, 0.0);
  const int borc = rows.field(QStringLiteral("Borc")).index();
  const int alacak = rows.field(QStringLiteral("Alacak")).index();
  const int netBorc = local ? rows.field(QStringLiteral("Borc_TL")).index() : borc;
  const int netAlacak = local ? rows.field(QStringLiteral("Alacak_TL")).index() : alacak;
  const int tarih = rows.field(QStringLiteral("Tarih")).index();
  const int vade = rows.field(QStringLiteral("Vade")).index();
  // Adat counts days to 31 December of today's year, while Kalan_Adat counts to today itself.
  const QDate yearEnd(today.year(), 12, 31);
  const QDate noDueBefore = today.addYears(-100);

  double balance = 0;
  // No group has this number, so the first row too loads its group's carry.
  int lastGroup = -1;
  for (int r = 0; r < n; ++r) {
    const double b = number(rows.valueAt(r, borc)), a = number(rows.valueAt(r, alacak));
    const double net = local ? number(rows.valueAt(r, netBorc)) - number(rows.valueAt(r, netAlacak)) : b - a;
    const int g = groupOfRow[r];
    if (g != lastGroup) {
      const Group& group = groups[g];
      balance = carryOn ? group.borc - group.alacak : 0.0;
    }
    lastGroup = g;
    balance += net;
    // 0.1 + 0.2 - 0.3 leaves about 5.6e-17 in binary. Clearing the balance itself, not just the
    // shown figure, keeps such a rest out of the following rows and of the debit and credit
    // columns.
    if (std::fabs(balance) < kNoise) balance = 0;
    computed[Grup_No][r] = g + 1;
    computed[Kalan][r] = balance;
    computed[Borc_Kalan][r] = balance > 0 ? balance : 0;
    computed[Alacak_Kalan][r] = balance < 0 ? -balance : 0;

    QDate postedDay;
    QTime postedTime;
    const bool posted = rows.dateTimeAt(r, tarih, postedDay, postedTime);
    // Amount times days: a net debit of 100 posted ten days before today gives 1000, a posting
    // after today gives a negative figure, and a row without a date gives 0.
    computed[Kalan_Adat][r] = posted ? (b - a) * daysUntil(postedDay, postedTime, today) : 0.0;
    if (interest) {
      // Interest runs from the due date, or from the posting when there is none.
      QDate fromDay;
      QTime fromTime;
      // A due date no later than a hundred years back (midnight) stands for none.
      bool from = rows.dateTimeAt(r, vade, fromDay, fromTime) &&
                  (fromDay > noDueBefore || (fromDay == noDueBefore && fromTime.msecsSinceStartOfDay() > 0));
      if (!from) {
        from = posted;
        fromDay = postedDay;
        fromTime = postedTime;
      }
      computed[Miktar][r] = net;
      // A net debit of 200 due on 1 December has 30 days to the year's end and gives 6000. A due
      // date beyond the year's end turns the sign round.
      computed[Adat][r] = from ? net * daysUntil(fromDay, fromTime, yearEnd) : 0.0;
    }
  }
}

// The carry of every group in one grouped statement: the groups' first rows
// are a small table joined to GCari in place of the condition's :Tarih,
// :Car_Kod and :Doviz.
void DevirliCariDokum::Private::readCarry(bool local) {
  // Without groups the joined table would have no SELECT at all and the statement would not parse.
  if (groups.isEmpty()) return;
  const bool pg = !conn.dialect().isSqlite();
  // Outside SQLite the date parameter is cast to this type, because a bare parameter in a SELECT
  // list has no column to take its type from.
  const QString dateType = conn.dialect().columnType(FieldType::DateTime);
  // The keys are in lower case because replaceParameters() looks names up that way.
  QHash<QString, QString> replace;
  replace.insert(QStringLiteral("tarih"), QStringLiteral("f.Ilk_Tarih"));
  replace.insert(QStringLiteral("car_kod"), QStringLiteral("f.Ilk_Car_Kod"));
  replace.insert(QStringLiteral("doviz"), QStringLiteral("f.Ilk_Doviz"));
  // "Tarih<:Tarih" becomes "Tarih<f.Ilk_Tarih". The Ilk_ names keep the small table's columns
  // apart from GCari's, so a bare Tarih in the condition still means the ledger's.
  const QString where = replaceParameters(condition, replace);
  // The same choice of columns as in computeRows(), so that the carry and the rows are added up in
  // one currency.
  const QString debit = local ? QStringLiteral("Borc_TL") : QStringLiteral("Borc");
  const QString credit = local ? QStringLiteral("Alacak_TL") : QStringLiteral("Alacak");

  // 450 groups take three statements: 0 to 199, 200 to 399 and 400 to 449. The condition's own
  // parameters are bound anew for each.
  for (int start = 0; start < groups.size(); start += kGroupsPerStatement) {
    QStringList firsts;
    SqlParams p = toParams(conditionParams);
    const int end = qMin(int(groups.size()), start + kGroupsPerStatement);
    for (int i = start; i < end; ++i) {
      const Group& g = groups[i];
      // Parameter names start again at 0 in each statement, while Grup_No keeps the overall index:
      // group 203 is bound as :fk3 but comes back as 203, ready to index groups.
      const QString k = QString::number(i - start);
      // The group number is this loop's own counter, not a value of the data.
      const QString date = pg ? QStringLiteral("CAST(:ft%1 AS %2)").arg(k, dateType) : QStringLiteral(":ft") + k;
      firsts << QStringLiteral("SELECT %1 AS Grup_No, :fk%2 AS Ilk_Car_Kod, :fd%2 AS Ilk_Doviz, %3 AS Ilk_Tarih")
                    .arg(QString::number(i), k, date);
      p.append({QStringLiteral("fk") + k, g.account});
      p.append({QStringLiteral("fd") + k, g.currency});
      p.append({QStringLiteral("ft") + k, g.firstDate});
    }
    // A group with no earlier ledger rows yields no result row and keeps its zero sums. All four
    // texts go in through one arg() call, so a percent sign in the condition is not taken for a
    // place marker.
    const QString statement = QStringLiteral(
                                  "SELECT f.Grup_No, Sum(GCari.%1) AS SUMOFBorc, Sum(GCari.%2) AS SUMOFAlacak "
                                  "FROM (%3) f, GCari WHERE %4 GROUP BY f.Grup_No")
                                  .arg(debit, credit, firsts.join(QStringLiteral(" UNION ALL ")), where);
    QSqlQuery& q = conn.run(statement, p);
    while (q.next()) {
      const int g = q.value(0).toInt();
      if (g < 0 || g >= groups.size()) continue;
      groups[g].carried = true;
      groups[g].borc = number(q.value(1));
      groups[g].alacak = number(q.value(2));
    }
    conn.release(q);
  }
}

void DevirliCariDokum::Private::readCards() {
  cardSource.clear();
  // A column the table lacks would make the whole SELECT fail, so the wanted list is first cut
  // down to what exists.
  QSet<QString> present;
  for (const ColumnInfo& c : conn.columns(QStringLiteral("Cari_Kod"))) present.insert(c.name.toLower());
  for (const char* name : kCardColumns)
    if (present.contains(QString::fromLatin1(name).toLower())) cardSource << QString::fromLatin1(name);
  // cardSource is already filled here, so a statement without rows still offers the card columns
  // by name.
  if (cardSource.isEmpty() || groups.isEmpty()) return;

  QStringList accounts;
  // An account with groups in several currencies is asked for once.
  QHash<QString, int> seen;
  for (const Group& g : groups)
    if (!seen.contains(g.account)) {
      seen.insert(g.account, -1);
      accounts << g.account;
    }
  QVector<int> shortNames;
  for (const char* name : {"Ad", "Soyad"})
    if (const int c = cardSource.indexOf(QString::fromLatin1(name)); c >= 0) shortNames << c;
  QHash<QString, int> byCode;  // lower case: codes compare ignoring case
  for (int start = 0; start < accounts.size(); start += kGroupsPerStatement) {
    QStringList marks;
    SqlParams p;
    for (int i = start; i < qMin(accounts.size(), start + kGroupsPerStatement); ++i) {
      marks << QStringLiteral(":k%1").arg(i - start);
      p.append({QStringLiteral("k%1").arg(i - start), accounts[i]});
    }
    QSqlQuery& q = conn.run(QStringLiteral("SELECT %1 FROM Cari_Kod WHERE Cari_Kod IN (%2)")
                                .arg(cardSource.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                            p);
    while (q.next()) {
      QVariantList values;
      for (int c = 0; c < cardSource.size(); ++c) values << q.value(c);
      // The statement shows the name and surname in 50 characters.
      for (const int c : shortNames)
        if (!values[c].isNull()) values[c] = values[c].toString().left(kNameWidth);
      // Cari_Kod has to stay first in kCardColumns, since value 0 is taken as the card's key. Of
      // codes that differ only in case, the first card read is kept.
      const QString code = values.value(0).toString().toLower();
      if (byCode.contains(code)) continue;
      byCode.insert(code, cards.size());
      cards.append(values);
    }
    conn.release(q);
  }
  for (Group& g : groups) g.card = byCode.value(g.account.toLower(), -1);
}

// The order of adding decides who gets a name: ledger columns come first, then computed figures,
// the carry and the card. A ledger column thus hides a figure of the same name.
void DevirliCariDokum::Private::nameColumns() {
  columnNames.clear();
  columns.clear();
  const auto add = [&](const QString& name, Source s, int index) {
    if (columns.contains(name.toLower())) return false;
    columns.insert(name.toLower(), Column{s, index});
    columnNames << name;
    return true;
  };
  const QVector<Field*> fields = rows.fields();
  for (Field* f : fields) add(f->fieldName(), Source::Ledger, f->index());
  for (int i = 0; i < kComputed; ++i) add(QString::fromLatin1(kComputedNames[i]), Source::Computed, i);
  for (int i = 0; i < kCarry; ++i) add(QString::fromLatin1(kCarryNames[i]), Source::Carry, i);
  cardNames.clear();
  for (int i = 0; i < cardSource.size(); ++i) {
    const QString name = cardSource[i];
    // When Ozel_Kod is already taken by the ledger, the card's column is offered as Kart_Ozel_Kod.
    const QString offered = add(name, Source::Card, i) ? name : QStringLiteral("Kart_") + name;
    if (offered != name) add(offered, Source::Card, i);
    cardNames << offered;
  }
}

QVariant DevirliCariDokum::Private::carryValue(int row, int which, bool carryOn) const {
  const Group& g = groups[groupOfRow[row]];
  if (!carryOn) return which >= Devir_Aciklama ? QVariant(QString()) : QVariant();
  switch (which) {
    case SUMOFBorc: return g.borc;
    case SUMOFAlacak: return g.alacak;
    case SUMOFBorcSUMOFAla: return g.borc - g.alacak;
    case Devir_Aciklama: return QStringLiteral("DEVREDEN YEKÜN...:");
    case Devir_Borc: return displayformat::formatNumber(amountMask(), g.borc);
    case Devir_Alacak: return displayformat::formatNumber(amountMask(), g.alacak);
    // Taken from the row itself, so within one group of a local-currency statement it can differ
    // from row to row.
    case Devir_Doviz: return rows.valueAt(row, rows.findField(QStringLiteral("Doviz"))->index());
    case Devir_Kalan: return displayformat::formatNumber(amountMask(), g.borc - g.alacak);
  }
  return {};
}

// Zero before open(), which lets value() and fill() run on a printer that has no rows yet.
int DevirliCariDokum::rowCount() const { return d->rows.active() ? d->rows.recordCount() : 0; }

QStringList DevirliCariDokum::columns() const { return d->columnNames; }

// Column names match in any case; an unknown column or a row out of range gives null.
QVariant DevirliCariDokum::value(int row, const QString& column) const {
  if (row < 0 || row >= rowCount()) return {};
  const auto it = d->columns.constFind(column.toLower());
  if (it == d->columns.constEnd()) return {};
  switch (it->source) {
    case Private::Source::Ledger: return d->rows.valueAt(row, it->index);
    case Private::Source::Computed:
      // Figures that are not worked out are answered as nulls that still carry their type, instead
      // of the zeros held in computed.
      if (it->index >= Gun || (!adat && (it->index == Miktar || it->index == Adat)))
        return it->index == Adat_Vade ? QVariant(QVariant::DateTime) : QVariant(QVariant::Double);
      if (it->index == Grup_No) return int(d->computed[Grup_No][row]);
      return d->computed[it->index][row];
    case Private::Source::Card: {
      const int card = d->groups[d->groupOfRow[row]].card;
      return card < 0 ? QVariant() : d->cards[card].value(it->index);
    }
    case Private::Source::Carry: return d->carryValue(row, it->index, devir > 0);
  }
  return {};
}

void DevirliCariDokum::fill(Report& report) const {
  const int n = rowCount();
  const int width = d->columnNames.size();
  QVector<QVariantList> data;
  data.reserve(n);
  for (int r = 0; r < n; ++r) {
    QVariantList row;
    row.reserve(width);
    for (const QString& c : d->columnNames) row << value(r, c);
    data << row;
  }
  report.setRows(d->columnNames, data);

  // Without rows there is no first row to take the carry from, so the variables become empty
  // texts.
  const bool carryOn = devir > 0 && n > 0;
  report.setVariable(QStringLiteral("Devir_Aciklama"),
                     carryOn ? value(0, QStringLiteral("Devir_Aciklama")) : QString());
  report.setVariable(QStringLiteral("Borc"), carryOn ? value(0, QStringLiteral("Devir_Borc")) : QString());
  report.setVariable(QStringLiteral("Alacak"), carryOn ? value(0, QStringLiteral("Devir_Alacak")) : QString());
  report.setVariable(QStringLiteral("Doviz"), carryOn ? value(0, QStringLiteral("Devir_Doviz")) : QString());
  report.setVariable(QStringLiteral("Kalan"), carryOn ? value(0, QStringLiteral("Devir_Kalan")) : QString());

  const QString mask = amountMask();
  for (const char* c : {"Borc", "Alacak", "Borc_TL", "Alacak_TL", "Kalan", "Borc_Kalan", "Alacak_Kalan", "Miktar",
                        "Adat", "Kalan_Adat"})
    report.setFormat(QString::fromLatin1(c), mask);
  report.setFormat(QStringLiteral("SUMOFBorc"), QStringLiteral("#.0,"));
  report.setFormat(QStringLiteral("SUMOFAlacak"), QStringLiteral("#.0,"));
  report.setFormat(QStringLiteral("SUMOFBorcSUMOFAla"), QStringLiteral("#.0,0"));
}

// Tries the company's folder first and the shipped template second. The result is empty when
// neither can be read, so callers must check it.
std::optional<Report> DevirliCariDokum::loadTemplate(const QString& name) {
  QString base = name;
  while (base.startsWith(QLatin1Char('\\')) || base.startsWith(QLatin1Char('/'))) base.remove(0, 1);
  std::optional<Report> report = Report::load(setting(QStringLiteral("Fatura_Yol")), base);
  if (report) return report;
  // A dot in first place is not taken as the start of an extension, which would leave no name at
  // all.
  const int dot = base.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) base.truncate(dot);
  return Report::loadFile(schema::shippedTemplate(base + QStringLiteral(".kreport")));
}
