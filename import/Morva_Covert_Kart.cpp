// The card jobs of the migration tool: customers with their address rows,
// stock cards with their special codes, groups, brands and models, and the
// product trees, brought over from the databases of former systems.
//
// Every card is written through the shared card datasets, so the rules of
// the datasets (numbering, defaults, required fields, the card's special
// codes row) apply to migrated cards as to typed ones. Each card, with all
// it brings along, is one MigrationJob::write keyed by what names it in the
// source (the item code, the firm code, the title text): a job run again
// writes nothing twice, and a card the rules refuse stops the job naming its
// source row, with nothing of that card written and the cards before it
// kept.
//
// The statements the former systems were read with (the codes the
// movements use but the item table lacks, the ledger's distinct items) are
// worked out here over the rows of the source, so every kind of source
// serves.
#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "import/ImportSource.h"
#include "import/Migration.h"
#include "import/Morva_Covert.h"
#include "import/Morva_Isleri.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace {

// ---------------------------------------------------------------------------
// Texts

QString mkClean(const SourceRow& row, const char* column) {
  return TFormMorva_Conv::Metin_Duzelt(row.raw(QLatin1String(column)));
}

QString mkText(const SourceRow& row, const char* column) { return row.text(QLatin1String(column)).trimmed(); }

// A code as the former systems keep it: trimmed, apostrophes dropped (they
// broke the statements it was used in).
QString mkCode(const QString& code) {
  QString c = code;
  c.remove(QLatin1Char('\''));
  return c.trimmed();
}

// Characters from..from+count-1 of a source text, cleaned on their own: a
// text longer than its column is cut first, so the cut falls where the
// source put it and each of them comes trimmed.
QString mkCleanSlice(const SourceRow& row, const char* column, int from, int count) {
  return TFormMorva_Conv::Metin_Duzelt(row.raw(QLatin1String(column)).mid(from, count));
}

// The code page 857 letters cleaned of a DOS text column; empty stays empty.
QString mkDos(const SourceRow& row, const char* column) { return mkClean(row, column); }

// The key of a row by its code; a row without a code is keyed by its place
// in the source ("satır 7"), so each such row is written once and none is
// taken for one written before.
QString mkKeyOf(const QString& code, int rowNo) {
  return code.isEmpty() ? QStringLiteral("satır %1").arg(rowNo) : code;
}

// Writes one card through the job (which makes its key fit).
bool mkWrite(MigrationJob& job, const QString& key, const QString& where, const std::function<QString()>& writeOne) {
  return job.write(key, where, writeOne);
}

// Keys of rows that have no code of their own: the text, and from its
// second occurrence on "#2", "#3", ..., so that equal texts stay apart and a
// run over the same source gives the same keys.
class MkOccurrences {
 public:
  QString keyOf(const QString& text) {
    const int n = ++seen_[text];
    return n == 1 ? text : QStringLiteral("%1#%2").arg(text).arg(n);
  }

 private:
  QHash<QString, int> seen_;
};

// ---------------------------------------------------------------------------
// The shared datasets

// Where a refused card left the shared datasets in edit, the edit is given
// up: the card's transaction takes back what was saved of it.
void mkGiveUp() {
  for (Dataset* d : {&DataModule1->TableStok_Kod, &DataModule2->TableStok, &DataModule2->TableAdres,
                     &DataModule2->TableMusteri, &DataModule2->TableCariKod, &DataModule2->TableMal_Grup,
                     &DataModule2->TableMarka, &DataModule2->TableModel, &DataModule1->TableOzel_Kod})
    if (d->editing()) d->cancel();
}

// After a job stopped: the lists are read again without the rows the
// refused card's transaction took back.
void mkReadAgain() {
  for (Dataset* d :
       {&DataModule2->TableMal_Grup, &DataModule2->TableMarka, &DataModule2->TableModel, &DataModule1->TableOzel_Kod})
    if (d->active()) d->requery();
  DataModule1->TableStok_Kod.close();
  DataModule2->findAllStock(false, QStringLiteral("Top 1 *"));
  DataModule2->findAllCustomers(false, QStringLiteral("Top 1 *"));
}

const QString kMkStockRefused = QStringLiteral(
    "kartın kuralları kabul etmedi (stok kodu, adı ve birimi gerekli; aynı barkod başka bir kartta olmamalı).");
const QString kMkCustomerRefused = QStringLiteral(
    "kartın kuralları kabul etmedi (müşteri numarası, cari kodu ve adı gerekli; numarası kaynakta olmayan kartlar "
    "için otomatik müşteri numarası açık olmalı; cari kod başka bir hesapta olmamalı).");

// One card's writing: a refusal of the rules without a word of their own
// gets the card's; any refusal leaves no dataset in edit.
QString mkCard(const QString& what, const std::function<QString()>& body) {
  try {
    return body();
  } catch (const Abort&) {
    mkGiveUp();
    const bool customer = what.startsWith(QStringLiteral("Müşteri"));
    throw UserError(QStringLiteral("%1 kaydedilemedi: %2").arg(what, customer ? kMkCustomerRefused : kMkStockRefused),
                    QStringLiteral("Aktarım İşlemi"));
  } catch (...) {
    mkGiveUp();
    throw;
  }
}

// Runs a job's body; when it stops, the shared datasets are read again
// before the refusal goes on.
int mkRun(MigrationJob& job, const MigrationRun& run, const std::function<void()>& body) {
  job.progress = run.progress;
  job.tally = run.tally;
  try {
    body();
  } catch (...) {
    // A longer transaction rolled back puts the lists' own saves back into
    // editing: given up before the lists are read again.
    mkGiveUp();
    mkReadAgain();
    throw;
  }
  return job.written;
}

Connection& mkCompany() { return DataModule1->ADOZNT; }

int mkCount(const QString& sql, const SqlParams& params) { return mkCompany().scalar(sql, params).toInt(); }

bool mkStockExists(const QString& code) {
  if (code.isEmpty()) return false;
  return mkCount(QStringLiteral("Select Count(*) From Stok Where Mal_Kodu=:Mal_Kodu"),
                 {{QStringLiteral("Mal_Kodu"), code}}) > 0;
}

// The name of the card with that code, when there is one.
QString mkStockName(const QString& code) {
  if (code.isEmpty()) return {};
  return mkCompany()
      .scalar(QStringLiteral("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"), {{QStringLiteral("Mal_Kodu"), code}})
      .toString();
}

bool mkCustomerExists(const QString& column, const QString& value) {
  if (value.isEmpty()) return false;
  return DataModule2->Musteri_Bul(value, true, column, QStringLiteral("Top 1 *"));
}

// The special code joins the list of codes when the list lacks it.
void mkListSpecialCode(const QString& code) {
  if (code.isEmpty()) return;
  if (mkCount(QStringLiteral("Select Count(*) From Ozel_Kod Where Ozel_Kod=:Ozel_Kod"),
              {{QStringLiteral("Ozel_Kod"), code}}) > 0)
    return;
  Dataset& liste = DataModule1->TableOzel_Kod;
  liste.close();
  liste.open();
  liste.append();
  liste.field(QStringLiteral("Ozel_Kod")).setValue(code);
  liste.post();
}

// The group, brand and model lists, each given the row's text when it lacks
// it; a model is kept among the models of its brand.
void mkKeepGroups(const QString& grup, const QString& marka, const QString& model) {
  if (grup.isEmpty()) return;
  TDataModule2& m = *DataModule2;
  Dataset& g = m.TableMal_Grup;
  g.close();
  g.open();
  if (!g.locate(QStringLiteral("Mal_Grup"), grup)) {
    g.append();
    g.field(QStringLiteral("Mal_Grup")).setValue(grup);
    g.post();
  }
  if (marka.isEmpty()) return;
  Dataset& b = m.TableMarka;
  b.close();
  b.open();
  if (!b.locate(QStringLiteral("Marka"), marka)) {
    b.append();
    b.field(QStringLiteral("Marka")).setValue(marka);
    b.post();
    b.locate(QStringLiteral("Marka"), marka);
  }
  if (model.isEmpty()) return;
  Dataset& t = m.TableModel;
  t.close();
  t.open();
  if (!t.locate(QStringLiteral("Tipi"), model)) {
    t.append();
    t.field(QStringLiteral("Marka")).setValue(marka);
    t.field(QStringLiteral("Tipi")).setValue(model);
    t.post();
  }
}

// A new stock card through the shared stock dataset: its new-row defaults,
// then the code, the name and what `fill` writes, then its save (the card's
// rules check it and save its special-codes row, `Ozel_Kod3` = `ozelKod3`
// when that is given). Returns the code saved.
QString mkAppendStock(const QString& kod, const QString& ad, const std::function<void(Dataset&)>& fill,
                      const std::optional<QString>& ozelKod3 = std::nullopt) {
  TDataModule2& m = *DataModule2;
  Dataset& stok = m.TableStok;
  DataModule1->TableStok_Kod.close();
  m.findAllStock(false, QStringLiteral("Top 1 *"));
  stok.append();
  stok.field(QStringLiteral("Mal_Kodu")).setValue(kod);
  setIfPresent(stok, QStringLiteral("Mal_Adi"), ad);
  if (fill) fill(stok);
  Dataset& kodlar = DataModule1->TableStok_Kod;
  if (ozelKod3 && kodlar.editing()) setIfPresent(kodlar, QStringLiteral("Ozel_Kod3"), *ozelKod3);
  stok.post();
  return textOf(stok, QStringLiteral("Mal_Kodu"));
}

// An existing card edited through the shared stock dataset and saved; false
// when there is no card of that code.
bool mkEditStock(const QString& kod, const std::function<void(Dataset& stok, Dataset& kodlar)>& change) {
  TDataModule2& m = *DataModule2;
  DataModule1->TableStok_Kod.close();
  if (!m.Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))) return false;
  Dataset& stok = m.TableStok;
  stok.edit();
  change(stok, DataModule1->TableStok_Kod);
  stok.post();
  return true;
}

// Thrown from inside a card's writing when there turned out to be nothing to
// write: its transaction is taken back, no key is recorded, and the job goes
// on with the next row.
struct MkNothingToWrite {};

// A new customer card through the shared customer dataset, saved by its
// rules. A card given its number gets the same account code; a card given
// none takes the number the rules draw (automatic customer numbers) and no
// account code. Returns the card's number.
QString mkAppendCustomer(const QString& no, const std::function<void(Dataset&)>& fill) {
  TDataModule2& m = *DataModule2;
  Dataset& kart = m.TableMusteri;
  m.findAllCustomers(false, QStringLiteral("Top 1 *"));
  kart.append();
  if (!no.isEmpty()) {
    setIfPresent(kart, QStringLiteral("Musteri_No"), no);
    setIfPresent(kart, QStringLiteral("Cari_Kod"), no);
  }
  fill(kart);
  kart.post();
  return textOf(kart, QStringLiteral("Musteri_No"));
}

// An address row of the current customer card.
void mkAppendAddress(const std::function<void(Dataset&)>& fill) {
  Dataset& adres = DataModule2->TableAdres;
  adres.close();
  adres.open();
  adres.append();
  fill(adres);
  adres.post();
}

// A text written only when there is one: the former systems' empty values
// leave the new card's default.
void mkSet(Dataset& ds, const char* field, const QString& value) {
  if (!value.isEmpty()) setIfPresent(ds, QLatin1String(field), value);
}

// ---------------------------------------------------------------------------
// The production system

// `Eleman.Turu` → the kind written into Ozel_Kod3; any other kind leaves it
// empty.
QString mkKindCode(int turu) {
  static const char* const kinds[] = {"MAMÜL", "EMTEA", "SAİR", "SERVİS", "AKSESUAR", "ÜRETİM", "DİĞER"};
  return turu >= 1 && turu <= 7 ? QString::fromUtf8(kinds[turu - 1]) : QString();
}

// "A..." (as read): the item is no longer in use.
QString mkUnused(const SourceRow& row) {
  return row.text(QStringLiteral("Durum")).startsWith(QLatin1Char('A')) ? QStringLiteral("True")
                                                                        : QStringLiteral("False");
}

QString mkItemCode(const SourceRow& row) { return mkClean(row, "GrupKodu") + mkClean(row, "ElemanKodu"); }

// The semi-finished or finished items: a card each, with its own special code.
void mkProductionProducts(MigrationJob& job, const char* table, const char* codeColumn, const char* nameColumn,
                          const QString& ozelKod) {
  const ImportSource& source = job.source();
  const QList<SourceRow> rows = source.rows(QLatin1String(table));
  // The products' special code joins the list before the rows, an empty
  // table too.
  {
    Transaction t(job.company());
    mkListSpecialCode(ozelKod);
    t.commit();
  }
  for (int i = 0; i < rows.size(); ++i) {
    job.step(int(rows.size()), i + 1);
    const SourceRow& row = rows[i];
    const QString kod = mkClean(row, codeColumn), key = mkKeyOf(kod, i + 1);
    mkWrite(job, key, QStringLiteral("%1 %2").arg(QLatin1String(table), key), [&] {
      return mkCard(QStringLiteral("Stok kartı %1").arg(kod), [&] {
        mkListSpecialCode(ozelKod);
        return mkAppendStock(
            kod, mkClean(row, nameColumn),
            [&](Dataset& stok) { setIfPresent(stok, QStringLiteral("Kullanilmiyan"), mkUnused(row)); }, ozelKod);
      });
    });
  }
}

// The card, when there is one, marked as produced here.
void mkMarkProduced(const QString& kod) {
  if (!mkStockExists(kod)) return;
  mkEditStock(kod, [](Dataset& stok, Dataset&) { setIfPresent(stok, QStringLiteral("Uretilen_Mamul"), L("True")); });
}

void mkAppendTreeRow(const std::function<void(Dataset&)>& fill) {
  Dataset agac(&mkCompany(), QStringLiteral("Select * From Urun_Agaci Where 1=0"));
  agac.open();
  agac.append();
  fill(agac);
  agac.post();
}

}  // namespace

namespace migration {

int Urun_Agaci_Aktar(const ImportSource& source, const MigrationRun& run);

// The product trees of the production system: the components of each
// semi-finished item (YMAMULICE) and the semi-finished items of each
// finished one (MAMULICE), as Urun_Agaci rows; the products' cards marked as
// produced. A component without a card still gets its row, without a name.
int Urun_Agaci_Aktar(const ImportSource& source, const MigrationRun& run) {
  int written = 0;
  {
    MigrationJob job(QStringLiteral("production-semi-finished-trees"), source);
    written += mkRun(job, run, [&] {
      const QList<SourceRow> rows = source.rows(QStringLiteral("YMAMULICE"));
      MkOccurrences keys;
      for (int i = 0; i < rows.size(); ++i) {
        job.step(int(rows.size()), i + 1);
        const SourceRow& row = rows[i];
        const QString urun = mkClean(row, "YariMamulKodu"), alt = mkItemCode(row);
        mkWrite(job, keys.keyOf(urun + QLatin1Char('|') + alt), QStringLiteral("YMAMULICE %1 / %2").arg(urun, alt), [&] {
          return mkCard(QStringLiteral("Ürün ağacı %1").arg(urun), [&] {
            mkMarkProduced(urun);
            mkAppendTreeRow([&](Dataset& a) {
              setIfPresent(a, QStringLiteral("Stok_Kodu"), urun);
              setIfPresent(a, QStringLiteral("Alt_Stok_Kodu"), alt);
              setIfPresent(a, QStringLiteral("Stok_Adi"), mkStockName(alt));
              setIfPresent(a, QStringLiteral("Miktar"), row.number(QStringLiteral("Adedi")));
              setIfPresent(a, QStringLiteral("Mamul_Durum"), QString());
              setIfPresent(a, QStringLiteral("Alt_Stk_Kod"), QStringLiteral("-1"));
              setIfPresent(a, QStringLiteral("Bilesik_Masraf"), QStringLiteral("True"));
              setIfPresent(a, QStringLiteral("Devre_Yeri"), mkClean(row, "DevreYeri"));
            });
            return urun;
          });
        });
      }
    });
  }
  {
    MigrationJob job(QStringLiteral("production-finished-trees"), source);
    written += mkRun(job, run, [&] {
      const QList<SourceRow> rows = source.rows(QStringLiteral("MAMULICE"));
      MkOccurrences keys;
      for (int i = 0; i < rows.size(); ++i) {
        job.step(int(rows.size()), i + 1);
        const SourceRow& row = rows[i];
        // The finished products' rows keep the codes as read.
        const QString urun = row.text(QStringLiteral("MamulKodu")), alt = row.text(QStringLiteral("YariMamulKodu"));
        mkWrite(job, keys.keyOf(urun + QLatin1Char('|') + alt), QStringLiteral("MAMULICE %1 / %2").arg(urun, alt), [&] {
          return mkCard(QStringLiteral("Ürün ağacı %1").arg(urun), [&] {
            mkMarkProduced(mkClean(row, "MamulKodu"));
            mkAppendTreeRow([&](Dataset& a) {
              setIfPresent(a, QStringLiteral("Stok_Kodu"), urun);
              setIfPresent(a, QStringLiteral("Alt_Stok_Kodu"), alt);
              setIfPresent(a, QStringLiteral("Stok_Adi"), mkStockName(alt));
              setIfPresent(a, QStringLiteral("Miktar"), row.number(QStringLiteral("Adedi")));
              setIfPresent(a, QStringLiteral("Mamul_Durum"), QStringLiteral("*"));
              setIfPresent(a, QStringLiteral("Alt_Stk_Kod"), QStringLiteral("-1"));
              setIfPresent(a, QStringLiteral("Bilesik_Masraf"), QStringLiteral("True"));
            });
            return urun;
          });
        });
      }
    });
  }
  return written;
}

int productionItems(const ImportSource& source, const MigrationRun& run) {
  int written = 0;
  {
    MigrationJob job(QStringLiteral("production-items"), source);
    written += mkRun(job, run, [&] {
      const QList<SourceRow> rows = source.rows(QStringLiteral("Eleman"));
      for (int i = 0; i < rows.size(); ++i) {
        job.step(int(rows.size()), i + 1);
        const SourceRow& row = rows[i];
        const QString kod = mkItemCode(row), key = mkKeyOf(kod, i + 1);
        mkWrite(job, key, QStringLiteral("Eleman %1").arg(key), [&] {
          return mkCard(QStringLiteral("Stok kartı %1").arg(kod), [&] {
            const QString grup = mkClean(row, "GrupKodu"), marka = mkClean(row, "Markasi"),
                          model = mkClean(row, "Modeli");
            mkKeepGroups(grup, marka, model);
            const QString ozel = mkKindCode(int(row.number(QStringLiteral("Turu"))));
            const QString saved = mkAppendStock(
                kod, mkClean(row, "ElemanAdi"),
                [&](Dataset& stok) {
                  setIfPresent(stok, QStringLiteral("Marka"), marka);
                  setIfPresent(stok, QStringLiteral("Mal_Grubu"), grup);
                  setIfPresent(stok, QStringLiteral("Model"), model);
                  setIfPresent(stok, QStringLiteral("Kritik"), row.number(QStringLiteral("AsgariMiktar")));
                  setIfPresent(stok, QStringLiteral("Kullanilmiyan"), mkUnused(row));
                  setIfPresent(stok, QStringLiteral("Reyon"), mkClean(row, "DepoYeri"));
                  mkSet(stok, "Seri_No", row.text(QStringLiteral("OrjinalKodu")));
                },
                ozel);
            mkListSpecialCode(ozel);
            return saved;
          });
        });
      }
    });
  }
  {
    MigrationJob job(QStringLiteral("production-semi-finished"), source);
    written += mkRun(job, run, [&] {
      mkProductionProducts(job, "YARIMAMUL", "YariMamulKodu", "YariMamulAdi", QStringLiteral("YARIMAMUL"));
    });
  }
  {
    MigrationJob job(QStringLiteral("production-finished"), source);
    written +=
        mkRun(job, run, [&] { mkProductionProducts(job, "MAMUL", "MamulKodu", "MamulAdi", QStringLiteral("MAMUL")); });
  }
  return written + Urun_Agaci_Aktar(source, run);
}

int productionFirms(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("production-firms"), source);
  return mkRun(job, run, [&] {
    const QList<SourceRow> rows = source.rows(QStringLiteral("FIRMALAR"));
    for (int i = 0; i < rows.size(); ++i) {
      job.step(int(rows.size()), i + 1);
      const SourceRow& row = rows[i];
      const QString kod = mkClean(row, "FirmaKodu"), key = mkKeyOf(kod, i + 1);
      mkWrite(job, key, QStringLiteral("FIRMALAR %1").arg(key), [&] {
        return mkCard(QStringLiteral("Müşteri kartı %1").arg(kod), [&] {
          return mkAppendCustomer(kod, [&](Dataset& k) {
            mkSet(k, "Ad", mkClean(row, "FirmaAdi"));
            mkSet(k, "Yetkili_Adi", mkClean(row, "FirmaYetkilisi"));
            mkSet(k, "Tel", mkClean(row, "Tel1"));
            mkSet(k, "Yetkili_Tel", mkClean(row, "Tel2"));
            mkSet(k, "Mus_Fax", mkClean(row, "Fax1"));
            mkSet(k, "Fax", mkClean(row, "Fax2"));
            mkSet(k, "FirmaWeb", mkClean(row, "Web"));
            mkSet(k, "Yetkili_Email", mkClean(row, "EMail"));
            mkSet(k, "Adres1", mkCleanSlice(row, "Adres", 0, 50));
            mkSet(k, "Adres2", mkCleanSlice(row, "Adres", 50, 50));
            mkSet(k, "Konumu", mkClean(row, "Gorev"));
            mkSet(k, "Vergi_no", mkClean(row, "VNo"));
            mkSet(k, "Vergi_Daire", mkClean(row, "VDaire"));
            mkSet(k, "Il", mkClean(row, "Il"));
            mkSet(k, "Ilce", mkClean(row, "Ilce"));
            mkSet(k, "Mus_Ulke", mkClean(row, "Ulke"));
            mkSet(k, "Posta_Kod", mkClean(row, "Pk"));
          });
        });
      });
    }
  });
}

int productionItemMarks(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("production-item-marks"), source);
  return mkRun(job, run, [&] {
    const QList<SourceRow> rows = source.rows(QStringLiteral("EMTEA"));
    for (int i = 0; i < rows.size(); ++i) {
      job.step(int(rows.size()), i + 1);
      const QString kod = mkItemCode(rows[i]);
      if (!mkStockExists(kod)) continue;  // an item without a card
      try {
        mkWrite(job, kod, QStringLiteral("EMTEA %1").arg(kod), [&] {
          return mkCard(QStringLiteral("Stok kartı %1").arg(kod), [&] {
            // The marked items' code joins the list of special codes, so
            // that the card's special-code choice offers it.
            const QString kodu = QStringLiteral("EMTEA1");
            bool marked = false;
            const bool found = mkEditStock(kod, [&](Dataset&, Dataset& kodlar) {
              if (!kodlar.editing()) return;
              setIfPresent(kodlar, QStringLiteral("Ozel_Kod3"), kodu);
              marked = true;
            });
            if (!found || !marked) {
              mkGiveUp();
              throw MkNothingToWrite{};
            }
            mkListSpecialCode(kodu);
            return kod;
          });
        });
      } catch (const MkNothingToWrite&) {
        // No card, or no codes row to mark: no key, so a later run marks it.
      }
    }
  });
}

// ---------------------------------------------------------------------------
// The DOS system

int dosFirms(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("dos-firms"), source);
  return mkRun(job, run, [&] {
    const QList<SourceRow> firms = source.rows(QStringLiteral("FIRMA"));
    // The account codes the movements use but the firm table lacks.
    QSet<QString> known;
    for (const SourceRow& r : firms) known.insert(mkText(r, "FIRMA_KOD"));
    QStringList missing;
    QSet<QString> listed;
    for (const SourceRow& r : source.rows(QStringLiteral("CARI"))) {
      const QString kod = mkText(r, "FIRMA_KOD");
      if (kod.isEmpty() || known.contains(kod) || listed.contains(kod)) continue;
      listed.insert(kod);
      missing << kod;
    }
    std::sort(missing.begin(), missing.end());
    const int total = int(firms.size() + missing.size());
    int at = 0;
    for (const SourceRow& row : firms) {
      job.step(total, ++at);
      const QString kod = mkText(row, "FIRMA_KOD");
      const QString key = mkKeyOf(kod, at);
      if (mkCustomerExists(QStringLiteral("Musteri_No"), kod)) {
        job.passOver(key);
        continue;
      }
      mkWrite(job, key, QStringLiteral("FIRMA %1").arg(key), [&] {
        return mkCard(QStringLiteral("Müşteri kartı %1").arg(kod), [&] {
          return mkAppendCustomer(kod, [&](Dataset& k) {
            const QString ad = mkDos(row, "FIR_ADI");
            setIfPresent(k, QStringLiteral("Ad"), ad.isEmpty() ? QStringLiteral("X") : ad);
            mkSet(k, "Soyad", mkDos(row, "FIR_ADI2"));
            mkSet(k, "Yetkili_Adi", mkDos(row, "FYETKI"));
            mkSet(k, "Adres1", mkDos(row, "ADR1"));
            mkSet(k, "Adres2", mkDos(row, "ADR2"));
            mkSet(k, "Semt", mkDos(row, "ADR3"));
            mkSet(k, "Il", mkDos(row, "SEHIR"));
            mkSet(k, "Posta_Kod", mkDos(row, "POSTA"));
            mkSet(k, "Vergi_Daire", mkDos(row, "V_DAIRE"));
            mkSet(k, "Vergi_no", mkDos(row, "V_NO"));
            mkSet(k, "Tel", mkDos(row, "TEL1"));
            mkSet(k, "Yetkili_Tel", mkDos(row, "TEL2"));
            mkSet(k, "Mus_Fax", mkDos(row, "FAX"));
          });
        });
      });
    }
    for (const QString& kod : missing) {
      job.step(total, ++at);
      if (mkCustomerExists(QStringLiteral("Musteri_No"), kod)) {
        job.passOver(kod);
        continue;
      }
      mkWrite(job, kod, QStringLiteral("CARI %1").arg(kod), [&] {
        return mkCard(QStringLiteral("Müşteri kartı %1").arg(kod), [&] {
          return mkAppendCustomer(kod, [&](Dataset& k) {
            setIfPresent(k, QStringLiteral("Ad"), kod);
            setIfPresent(k, QStringLiteral("Soyad"), kod);
          });
        });
      });
    }
  });
}

int dosItems(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("dos-items"), source);
  return mkRun(job, run, [&] {
    QList<SourceRow> rows = source.rows(QStringLiteral("AMBKOD"));
    std::stable_sort(rows.begin(), rows.end(), [](const SourceRow& a, const SourceRow& b) {
      return a.text(QStringLiteral("MALKOD")) < b.text(QStringLiteral("MALKOD"));
    });
    for (int i = 0; i < rows.size(); ++i) {
      job.step(int(rows.size()), i + 1);
      const SourceRow& row = rows[i];
      const QString kod = mkCode(row.text(QStringLiteral("MALKOD")));
      const QString key = mkKeyOf(kod, i + 1);
      if (mkStockExists(kod)) {
        job.passOver(key);
        continue;
      }
      mkWrite(job, key, QStringLiteral("AMBKOD %1").arg(key), [&] {
        return mkCard(QStringLiteral("Stok kartı %1").arg(kod), [&] {
          return mkAppendStock(kod, mkDos(row, "ACIKLA"), [&](Dataset& stok) {
            mkSet(stok, "Marka", mkDos(row, "MARKA"));
            mkSet(stok, "Model", mkDos(row, "MODEL"));
            for (int n = 1; n <= 4; ++n)
              setIfPresent(stok, QStringLiteral("Satis_Fiyat%1").arg(n), row.number(QStringLiteral("FIYAT%1").arg(n)));
          });
        });
      });
    }
  });
}

int dosMissingItems(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("dos-missing-items"), source);
  return mkRun(job, run, [&] {
    QSet<QString> known;
    for (const SourceRow& r : source.rows(QStringLiteral("AMBKOD"))) known.insert(r.text(QStringLiteral("MALKOD")));
    for (const char* table : {"SPCARI", "ZCARI"}) {
      // The codes of the movement lines the item table lacks, each once.
      QStringList missing;
      QSet<QString> listed;
      for (const SourceRow& r : source.rows(QLatin1String(table))) {
        const QString kod = r.text(QStringLiteral("MALKOD"));
        if (kod.isEmpty() || known.contains(kod) || listed.contains(kod)) continue;
        listed.insert(kod);
        missing << kod;
      }
      std::sort(missing.begin(), missing.end());
      for (int i = 0; i < missing.size(); ++i) {
        job.step(int(missing.size()), i + 1);
        const QString kod = mkCode(missing[i]);
        if (kod.isEmpty()) continue;
        if (mkStockExists(kod)) {
          job.passOver(kod);
          continue;
        }
        mkWrite(job, kod, QStringLiteral("%1 %2").arg(QLatin1String(table), kod), [&] {
          return mkCard(QStringLiteral("Stok kartı %1").arg(kod),
                        [&] { return mkAppendStock(kod, QStringLiteral("X"), {}); });
        });
      }
    }
  });
}

// ---------------------------------------------------------------------------
// The stock ledger program

int ledgerItems(const ImportSource& source, const QString& table, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("ledger-items"), source);
  return mkRun(job, run, [&] {
    // Each code and name once (the ledger's items), in the order they come.
    QList<QPair<QString, QString>> items;
    QSet<QString> seen;
    for (const SourceRow& r : source.rows(table)) {
      const QString kod = r.text(QStringLiteral("Stok_Kodu")), ad = r.text(QStringLiteral("Stok_Adi"));
      const QString both = kod + QChar(0) + ad;
      if (seen.contains(both)) continue;
      seen.insert(both);
      items.append({kod, ad});
    }
    for (int i = 0; i < items.size(); ++i) {
      job.step(int(items.size()), i + 1);
      const QString kod = mkCode(items[i].first), ad = items[i].second.trimmed();
      // Movements without an item code bring no card.
      if (kod.isEmpty()) continue;
      if (mkStockExists(kod)) {
        job.passOver(kod);
        continue;
      }
      mkWrite(job, kod, QStringLiteral("%1 %2").arg(table, kod), [&] {
        return mkCard(QStringLiteral("Stok kartı %1").arg(kod), [&] { return mkAppendStock(kod, ad, {}); });
      });
    }
  });
}

int ledgerCustomers(const ImportSource& source, const QString& table, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("ledger-customers"), source);
  return mkRun(job, run, [&] {
    QStringList names;
    QSet<QString> seen;
    for (const SourceRow& r : source.rows(table)) {
      const QString ad = mkText(r, "Musteri_Adi");
      if (ad.isEmpty() || seen.contains(ad)) continue;
      seen.insert(ad);
      names << ad;
    }
    for (int i = 0; i < names.size(); ++i) {
      job.step(int(names.size()), i + 1);
      const QString& ad = names[i];
      mkWrite(job, ad, QStringLiteral("%1 %2").arg(table, ad), [&] {
        return mkCard(QStringLiteral("Müşteri kartı %1").arg(ad), [&] {
          const QString no =
              mkAppendCustomer({}, [&](Dataset& k) { setIfPresent(k, QStringLiteral("Ad"), ad); });
          // The ledger's invoices find their customer by name in the
          // account register: a card the rules gave no account code takes
          // its drawn number as its code, and with it its register row.
          Dataset& kart = DataModule2->TableMusteri;
          if (!no.isEmpty() && textOf(kart, QStringLiteral("Cari_Kod")).isEmpty()) {
            EditScope row(kart, EditScope::Edit);
            kart.field(QStringLiteral("Cari_Kod")).setValue(no);
            row.post();
          }
          return no;
        });
      });
    }
  });
}

// ---------------------------------------------------------------------------
// Access files

int accessCustomers(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("access-customers"), source);
  return mkRun(job, run, [&] {
    const QList<SourceRow> rows = source.rows(QStringLiteral("CARI"));
    for (int i = 0; i < rows.size(); ++i) {
      job.step(int(rows.size()), i + 1);
      const SourceRow& row = rows[i];
      const QString no = mkText(row, "MUSKODU");
      if (no.isEmpty()) continue;
      if (mkCustomerExists(QStringLiteral("Musteri_No"), no)) {
        job.passOver(no);
        continue;
      }
      mkWrite(job, no, QStringLiteral("CARI %1").arg(no), [&] {
        return mkCard(QStringLiteral("Müşteri kartı %1").arg(no), [&] {
          return mkAppendCustomer(no, [&](Dataset& k) {
            mkSet(k, "Ad", mkText(row, "MUSADI"));
            mkSet(k, "Adres1", mkText(row, "ADRES1"));
            mkSet(k, "Adres2", mkText(row, "ADRES2"));
            mkSet(k, "Il", mkText(row, "SEHIR"));
            mkSet(k, "Vergi_Daire", mkText(row, "V_DAIRESI"));
            mkSet(k, "Vergi_no", mkText(row, "V_NO"));
          });
        });
      });
    }
  });
}

int titleCustomers(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("title-customers"), source);
  return mkRun(job, run, [&] {
    for (const char* table : {"Unv", "Unv1"}) {
      const QString name = QLatin1String(table);
      // Unv keeps the faculty in Fk, Unv1 in Fl.
      const QString fkColumn = name == QLatin1String("Unv") ? QStringLiteral("Fk") : QStringLiteral("Fl");
      const QList<SourceRow> rows = source.rows(name);
      // A title row and the rows below it up to the next title.
      struct Title {
        int row;
        QString unv;
        QList<QPair<QString, QString>> addresses;  // Fk, Blm
      };
      QList<Title> titles;
      QString fk;
      for (int i = 0; i < rows.size(); ++i) {
        const SourceRow& r = rows[i];
        const QString f = r.text(fkColumn).trimmed();
        if (!f.isEmpty()) fk = f;
        const QString unv = mkText(r, "Unv");
        if (!unv.isEmpty())
          titles.append({i + 1, unv, {}});
        else if (!titles.isEmpty())
          titles.last().addresses.append({fk, mkText(r, "Blm")});
      }
      for (int i = 0; i < titles.size(); ++i) {
        job.step(int(titles.size()), i + 1);
        const Title& t = titles[i];
        // A title whose customer exists is left with its rows.
        if (mkCustomerExists(QStringLiteral("Ad"), t.unv)) {
          job.passOver(t.unv);
          continue;
        }
        mkWrite(job, t.unv, QStringLiteral("%1 satır %2 (%3)").arg(name).arg(t.row).arg(t.unv), [&] {
          return mkCard(QStringLiteral("Müşteri kartı %1").arg(t.unv), [&] {
            const QString no = mkAppendCustomer({}, [&](Dataset& k) { setIfPresent(k, QStringLiteral("Ad"), t.unv); });
            for (const auto& a : t.addresses)
              mkAppendAddress([&](Dataset& adres) {
                mkSet(adres, "Adres1", a.first);
                mkSet(adres, "Adres2", a.second);
              });
            return no;
          });
        });
      }
    }
  });
}

// The member list's city: the members are of one city.
const char* const kMkMemberCity = "İSTANBUL";

int members(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("members"), source);
  return mkRun(job, run, [&] {
    // The member table: one named UYE or UYELER, else the file's first.
    const QStringList tables = source.tables();
    QString table = tables.value(0);
    for (const QString& t : tables)
      if (t.compare(QLatin1String("UYE"), Qt::CaseInsensitive) == 0 ||
          t.compare(QLatin1String("UYELER"), Qt::CaseInsensitive) == 0)
        table = t;
    if (table.isEmpty())
      throw UserError(QStringLiteral("%1 kaynağında üye tablosu yok.").arg(source.name()),
                      QStringLiteral("Aktarım İşlemi"));
    const QList<SourceRow> rows = source.rows(table);
    MkOccurrences keys;
    for (int i = 0; i < rows.size(); ++i) {
      job.step(int(rows.size()), i + 1);
      const SourceRow& row = rows[i];
      const QString adi = mkClean(row, "ADI"), soyadi = mkClean(row, "SOYADI"), is = mkClean(row, "ISADRES1");
      const QString yetkili = QString(adi + QLatin1Char(' ') + soyadi).trimmed();
      mkWrite(job, keys.keyOf(is.isEmpty() ? yetkili : is + QLatin1Char('|') + yetkili),
                QStringLiteral("%1 satır %2 (%3)").arg(table).arg(i + 1).arg(yetkili), [&] {
                  return mkCard(QStringLiteral("Müşteri kartı %1").arg(yetkili), [&] {
                    const QString no = mkAppendCustomer({}, [&](Dataset& k) {
                      if (!is.isEmpty()) {
                        setIfPresent(k, QStringLiteral("Ad"), is);
                      } else {
                        mkSet(k, "Ad", adi);
                        mkSet(k, "Soyad", soyadi);
                      }
                      mkSet(k, "Yetkili_Adi", yetkili);
                      mkSet(k, "Tel", mkClean(row, "ISTEL"));
                      mkSet(k, "Yetkili_Fax", mkClean(row, "ISMODEM"));
                      mkSet(k, "Mus_Fax", mkClean(row, "ISFAX"));
                      mkSet(k, "Adres1", mkCleanSlice(row, "ISADRES2", 0, 50));
                      setIfPresent(k, QStringLiteral("Il"), QString::fromUtf8(kMkMemberCity));
                      mkSet(k, "Semt", mkClean(row, "ISSEMT_"));
                      mkSet(k, "Mus_Ulke", mkClean(row, "OKAYIT"));
                      mkSet(k, "Ozel_Kod", row.text(QStringLiteral("BOLGE")));
                    });
                    mkAppendAddress([&](Dataset& adres) {
                      setIfPresent(adres, QStringLiteral("Musteri_no"), no);
                      setIfPresent(adres, QStringLiteral("Adres_Tip"), QStringLiteral("EV"));
                      mkSet(adres, "Adres1", mkClean(row, "EVADRES1"));
                      mkSet(adres, "Adres2", mkClean(row, "EVADRES2"));
                      mkSet(adres, "Semt", mkClean(row, "EVSEMT_"));
                      mkSet(adres, "Tel", mkClean(row, "EVTEL"));
                    });
                    return no;
                  });
                });
    }
  });
}

// ---------------------------------------------------------------------------
// The accounts program

int accountsCustomers(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(QStringLiteral("accounts-customers"), source);
  return mkRun(job, run, [&] {
    const QList<SourceRow> rows = source.rows(QStringLiteral("S1"));
    for (int i = 0; i < rows.size(); ++i) {
      job.step(int(rows.size()), i + 1);
      const SourceRow& row = rows[i];
      // The program kept "0" where it had nothing ("0", "0 "). Its columns
      // are of fixed width and may come padded with blanks: every value is
      // trimmed first, so that "0  " is nothing too and a nine-digit tax
      // number is filled to ten.
      const auto value = [&](int n) {
        const QString v = row.text(QStringLiteral("K%1").arg(n)).trimmed();
        return v == QLatin1String("0") ? QString() : v;
      };
      const QString no = row.text(QStringLiteral("K1")).trimmed(), key = mkKeyOf(no, i + 1);
      mkWrite(job, key, QStringLiteral("S1 %1").arg(key), [&] {
        return mkCard(QStringLiteral("Müşteri kartı %1").arg(no), [&] {
          return mkAppendCustomer(no, [&](Dataset& k) {
            mkSet(k, "Ad", row.text(QStringLiteral("K2")).trimmed());
            mkSet(k, "Adres1", value(3));
            mkSet(k, "Tel", value(4));
            QString aciklama = value(5) + value(6);
            mkSet(k, "Yetkili_Adi", value(7));
            mkSet(k, "Mus_Fax", value(8));
            mkSet(k, "Yetkili_Soyad", value(9));
            mkSet(k, "Il", value(11));
            mkSet(k, "Vergi_Daire", value(12));
            if (!value(14).isEmpty()) aciklama += QLatin1Char(' ') + value(14);
            mkSet(k, "Aciklama", aciklama);
            if (!value(15).isEmpty())
              setIfPresent(k, QStringLiteral("Vergi_no"), TFormMorva_Conv::Sifir_Doldur(value(15), 10));
          });
        });
      });
    }
  });
}

}  // namespace migration
