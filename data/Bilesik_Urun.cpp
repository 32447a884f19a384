#include "data/Bilesik_Urun.h"

#include <QDialog>
#include <QHash>
#include <QSqlQuery>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/StockLocks.h"
#include "platform/Dataset.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kCaption = QStringLiteral("Bileşik Ürün");

// One row of a product's tree.
struct TreeRow {
  QString component;
  double quantity = 0;  // per one product
  bool composite = false;
};

QVector<TreeRow> treeOf(Connection& c, const QString& product) {
  QVector<TreeRow> rows;
  QSqlQuery& q = c.run(QStringLiteral("Select Alt_Stok_Kodu,Miktar,Mamul_Durum From Urun_Agaci\n"
                                      "Where Stok_Kodu=:Stok_Kodu Order By Kayit_no"),
                       {{QStringLiteral("Stok_Kodu"), product}});
  while (q.next())
    rows.push_back({q.value(0).toString(), q.value(1).toDouble(), isCompositeMark(q.value(2).toString())});
  c.release(q);
  return rows;
}

// Codes compare as the database compares them: without case, the Turkish way.
QString codeKey(const QString& code) { return turkish::toUpper(code.trimmed()); }

// Calls plain(component, quantity) for every plain component of `quantity`
// products, walking down the composite rows. `path` holds the products being
// walked: a row naming one of them (marked composite or not: a plain line of
// the product itself would expand again when the document enters it) means
// the tree contains itself, which is refused instead of recursing without end.
void walk(Connection& c, const QString& product, double quantity, QStringList& path,
          const std::function<void(const QString&, double)>& plain) {
  path << product;
  for (const TreeRow& row : treeOf(c, product)) {
    for (const QString& above : path) {
      if (codeKey(above) != codeKey(row.component)) continue;
      throw UserError(QStringLiteral("%1 ürününün ağacı kendisini içeriyor (%2 → %3). Ürün ağacını düzeltiniz...!")
                          .arg(row.component, path.join(QStringLiteral(" → ")), row.component),
                      QStringLiteral("Ürün Ağacı"));
    }
    if (row.composite)
      walk(c, row.component, quantity * row.quantity, path, plain);
    else
      plain(row.component, quantity * row.quantity);
  }
  path.removeLast();
}

// The plain components of `quantity` products, each once with its total, in
// the order the tree first reaches them.
struct Component {
  QString code;
  double quantity = 0;
};

QVector<Component> componentsOf(Connection& c, const QString& product, double quantity) {
  QVector<Component> out;
  QHash<QString, int> at;
  QStringList path;
  walk(c, product, quantity, path, [&](const QString& code, double miktar) {
    const QString key = codeKey(code);
    if (const auto it = at.constFind(key); it != at.cend()) {
      out[*it].quantity += miktar;
      return;
    }
    at.insert(key, int(out.size()));
    out.push_back({code, miktar});
  });
  return out;
}

// The codes of the components, for the locks of the items an entry changes.
QStringList codesOf(const QVector<Component>& parts) {
  QStringList codes;
  for (const Component& p : parts) codes << p.code;
  return codes;
}

Connection& connectionOf(Dataset& lines) { return lines.connection() ? *lines.connection() : DataModule1->ADOZNT; }

// The grid over the lines stays still while code goes through them.
class ControlsOff {
 public:
  explicit ControlsOff(Dataset& ds) : ds_(ds) { ds_.disableControls(); }
  // Left by an error, the error is the one to report: what showing the rows
  // again throws is dropped.
  ~ControlsOff() {
    try {
      ds_.enableControls();
    } catch (...) {
    }
  }
  ControlsOff(const ControlsOff&) = delete;
  ControlsOff& operator=(const ControlsOff&) = delete;

 private:
  Dataset& ds_;
};

// What the routines read of the composite's card, taken before the lines'
// own rules move the shared card to the components.
struct Card {
  QString code, name;
  bool composite = false, pricedFromComponents = false;
  double salePrice = 0;
};

Card cardOf(const QString& malKodu) {
  Dataset& stok = DataModule2->TableStok;
  Card card;
  if (!malKodu.isEmpty()) {
    if (!DataModule2->Stok_Bul(turkish::toUpper(malKodu), true, QStringLiteral("Mal_Kodu"))) return card;
  } else if (!stok.active() || stok.isEmpty()) {
    return card;
  }
  card.code = textOf(stok, QStringLiteral("Mal_Kodu"));
  card.name = textOf(stok, QStringLiteral("Mal_Adi"));
  card.composite = isCompositeMark(textOf(stok, QStringLiteral("Uretilen_Urun")));
  card.pricedFromComponents = textOf(stok, QStringLiteral("Bilesik_Fiyat")) == QLatin1String("True");
  card.salePrice = numberOf(stok, QStringLiteral("Satis_Fiyat1"));
  return card;
}

// The number of composites entered, asked in the composite dialog
// (TFormBilesik_Urun) under the product's code and name; nullopt when the
// user cancels. The dialog itself refuses a text that is no number.
std::optional<double> askProductCount(const Card& card) {
  WindowRequest r{QStringLiteral("TFormBilesik_Urun")};
  r.showing = Showing::Modal;
  r.caption = kCaption;
  r.extra.insert(QStringLiteral("Label1"), card.code);
  r.extra.insert(QStringLiteral("Label2"), card.name);
  QVariant choice;
  if (windows::exec(r, &choice) != QDialog::Accepted) return std::nullopt;
  return choice.toDouble();
}

// A component line already in the document.
struct ComponentLine {
  QVariant kayitNo;
  QString code;
};

QVector<ComponentLine> componentLinesOf(Connection& c, const QString& composite, int islemNo) {
  QVector<ComponentLine> lines;
  QSqlQuery& q = c.run(QStringLiteral("Select Kayit_No,Mal_Kodu From Satis_Alt\n"
                                      "Where Per_Ozel_Kod=:Per_Ozel_Kod and Islem_No=:Islem_No Order By Kayit_No"),
                       {{QStringLiteral("Per_Ozel_Kod"), composite}, {QStringLiteral("Islem_No"), islemNo}});
  while (q.next()) lines.push_back({q.value(0), q.value(1).toString()});
  c.release(q);
  return lines;
}

// Sets or increases the component lines of `card` in the document to
// `number` composites and, with an old total, re-prices them.
void changeComponentLines(Dataset& lines, const QVector<ComponentLine>& existing, const QVector<Component>& parts,
                          bool replace, double newTotal, double oldTotal) {
  QHash<QString, double> perCode;
  for (const Component& p : parts) perCode.insert(codeKey(p.code), p.quantity);
  ControlsOff still(lines);
  for (const ComponentLine& line : existing) {
    // Only lines the caller holds are changed; the window holds every line
    // of its document.
    if (!lines.locate(QStringLiteral("Kayit_No"), line.kayitNo)) continue;
    EditScope row(lines);
    const double miktar = perCode.value(codeKey(line.code)) + (replace ? 0 : numberOf(lines, QStringLiteral("Miktar")));
    lines.field(QStringLiteral("Miktar")).setValue(miktar);
    if (oldTotal > 0) {
      const double amount = numberOf(lines, QStringLiteral("Kalan")) * newTotal / oldTotal;
      const double kdv = numberOf(lines, QStringLiteral("Kdv_O"));
      // A line without quantity has no unit price to give.
      if (miktar != 0 && 100 + kdv != 0) {
        const double unit = amount / miktar;
        lines.field(QStringLiteral("Fiyat"))
            .setValue(textOf(lines, QStringLiteral("Kdv_Dahil")) == QLatin1String("Dahil") ? unit
                                                                                           : unit * 100 / (100 + kdv));
      }
    }
    row.post();
  }
}

}  // namespace

bool isCompositeMark(const QString& value) {
  const QString v = value.trimmed();
  return v == QLatin1String("*") || v == QLatin1String("True");
}

bool Bilesik_Urun_Ekle(Dataset& lines, int islemNo, double replace, const QString& malKodu, double newTotal,
                       double oldTotal, double quantity, const Bilesen_Doldur& fill,
                       const std::function<void()>& done) {
  const Card card = cardOf(malKodu);
  if (card.code.isEmpty()) return false;
  Connection& c = connectionOf(lines);

  if (card.composite && !card.pricedFromComponents) {
    // A tree that contains itself is refused while the line is still as
    // the user typed it.
    componentsOf(c, card.code, 1);
    if (lines.editing()) lines.cancel();
    const std::optional<double> number = oldTotal != 0 ? std::optional<double>(quantity) : askProductCount(card);
    if (!number || *number <= 0) return true;
    // The whole entry is one operation: every component line or none. The
    // items of all its lines are locked before the first line changes, so
    // an entry of other components in the opposite order on another
    // workstation waits instead of failing.
    Transaction t(c);
    const QVector<Component> parts = componentsOf(c, card.code, *number);
    const QVector<ComponentLine> existing = componentLinesOf(c, card.code, islemNo);
    QStringList items = codesOf(parts);
    for (const ComponentLine& line : existing) items << line.code;
    lockStockItems(c, items);
    if (!existing.isEmpty())
      changeComponentLines(lines, existing, parts, replace != 0, newTotal, oldTotal);
    else
      Bilesen_Ekle(lines, card.code, card.code, *number, fill);
    if (done) done();
    t.commit();
    return true;
  }

  if (card.pricedFromComponents && lines.editing()) {
    const double components =
        c.scalar(QStringLiteral("Select Sum(Stok.Satis_Fiyat1*Urun_Agaci.Miktar) As T_Fiyat From Stok,Urun_Agaci\n"
                                "Where Stok.Mal_Kodu=Urun_Agaci.Alt_Stok_Kodu and\n"
                                "Urun_Agaci.Stok_Kodu=:Stok_Kodu"),
                 {{QStringLiteral("Stok_Kodu"), card.code}})
            .toDouble();
    lines.field(QStringLiteral("Fiyat")).setValue(components + card.salePrice);
  }
  return false;
}

void Bilesen_Ekle(Dataset& lines, const QString& malKodu, const QString& tag, double quantity,
                  const Bilesen_Doldur& fill) {
  Connection& c = connectionOf(lines);
  // The whole tree is read (and a cycle refused) before any line changes.
  const QVector<Component> parts = componentsOf(c, malKodu, quantity);
  StockSave t(c, codesOf(parts));
  ControlsOff still(lines);
  for (const Component& p : parts) {
    if (lines.locate(QStringLiteral("Mal_Kodu;Per_Ozel_Kod"), {p.code, tag}, {.caseInsensitive = true})) {
      EditScope row(lines);
      lines.field(QStringLiteral("Miktar")).setValue(numberOf(lines, QStringLiteral("Miktar")) + p.quantity);
      row.post();
      continue;
    }
    EditScope row(lines, EditScope::Append);
    lines.field(QStringLiteral("Mal_Kodu")).setValue(p.code);
    if (fill) fill(p.code);
    lines.field(QStringLiteral("Miktar")).setValue(p.quantity);
    lines.field(QStringLiteral("Per_Ozel_Kod")).setValue(tag);
    row.post();
  }
  t.commit();
}

double Bilesen_Miktari(const QString& component, const QString& product, double quantity) {
  double sum = 0;
  const QString key = codeKey(component);
  QStringList path;
  walk(DataModule1->ADOZNT, product, quantity, path, [&](const QString& code, double miktar) {
    if (codeKey(code) == key) sum += miktar;
  });
  return sum;
}

namespace {

// The composite's name and unit from its card, read through its first tree
// row; found is false when the product has no tree.
struct CompositeName {
  bool found = false;
  QString name, unit;
};

CompositeName compositeName(Connection& c, const QString& code) {
  CompositeName n;
  QSqlQuery& q = c.run(QStringLiteral("Select Stok.Mal_Adi,Stok.Birim As St_Birim From Urun_Agaci,Stok\n"
                                      "Where Urun_Agaci.Stok_Kodu=:Mal_Kodu and Stok.Mal_Kodu=Urun_Agaci.Stok_Kodu "
                                      "LIMIT 1"),
                       {{QStringLiteral("Mal_Kodu"), code}});
  if (q.next()) n = {true, q.value(0).toString(), q.value(1).toString()};
  c.release(q);
  return n;
}

// Empties the report table and writes the rows that have a quantity, in one
// transaction on the report connection.
void fillReportTable(const QVector<ProducedProduct>& rows) {
  Connection& rapor = DataModule1->ADOZNTRapor;
  Dataset& u = DataModule2->ADOQueryUretilen_Fatura;
  Transaction t(rapor);
  u.close();
  rapor.exec(QStringLiteral("Delete From Uretilen_Fatura"));
  u.open();
  for (const ProducedProduct& r : rows) {
    if (r.quantity == 0) continue;
    EditScope row(u, EditScope::Append);
    u.field(QStringLiteral("Stok_Kodu")).setValue(r.code);
    u.field(QStringLiteral("Stok_Ad")).setValue(r.name);
    u.field(QStringLiteral("Birim")).setValue(r.unit);
    u.field(QStringLiteral("Miktar")).setValue(r.quantity);
    u.field(QStringLiteral("Toplam_Fiyat")).setValue(r.localAmount);
    row.post();
  }
  t.commit();
}

}  // namespace

QVector<ProducedProduct> Uretilen_Urun_Topla(Dataset& lines, const QString& flag) {
  Connection& c = DataModule1->ADOZNT;
  // The rows are read where they stand, so the lines' cursor and any edit
  // in progress stay as they are.
  const auto column = [&](const char* name) {
    const Field* f = lines.active() ? lines.findField(QString::fromLatin1(name)) : nullptr;
    return f ? f->index() : -1;
  };
  const int kodAt = column("Mal_Kodu"), adAt = column("Mal_Adi"), birimAt = column("Miktar_Birim"),
            miktarAt = column("Miktar"), kalanAt = column("Kalan"), tlAt = column("TLTutar"),
            etiketAt = column("Per_Ozel_Kod");

  QVector<ProducedProduct> rows;
  QHash<QString, int> compositeAt;   // the row of each composite
  QHash<QString, bool> withoutTree;  // composites whose lines are left out
  for (int i = 0; i < lines.recordCount(); ++i) {
    const auto text = [&](int at) { return lines.valueAt(i, at).toString(); };
    const auto number = [&](int at) { return lines.valueAt(i, at).toDouble(); };
    const QString etiket = text(etiketAt);
    if (etiket.isEmpty()) {
      if (!flag.isEmpty())
        rows.push_back({text(kodAt), text(adAt), text(birimAt), number(miktarAt), number(kalanAt), number(tlAt)});
      continue;
    }
    const QString key = codeKey(etiket);
    if (withoutTree.contains(key)) continue;
    int at = compositeAt.value(key, -1);
    if (at < 0) {
      const CompositeName n = compositeName(c, etiket);
      if (!n.found) {
        withoutTree.insert(key, true);
        continue;
      }
      at = int(rows.size());
      compositeAt.insert(key, at);
      rows.push_back({etiket, n.name, n.unit});
    }
    ProducedProduct& row = rows[at];
    row.amount += number(kalanAt);
    row.localAmount += number(tlAt);
    // A component without a quantity in the tree (taken out of it, or
    // written with 0) cannot say how many composites its line stands for:
    // it is never divided by, and the next line of the composite tells.
    if (row.quantity == 0) {
      const double perProduct = Bilesen_Miktari(text(kodAt), etiket, 1);
      if (perProduct != 0) row.quantity = number(miktarAt) / perProduct;
    }
  }
  if (!flag.isEmpty()) fillReportTable(rows);
  return rows;
}
