// Orders and delivery notes made into invoices by one workstation of
// several at once, or by one that is killed in the middle, on the first
// company of the workstation (BALMO_HOME), as the order and note windows'
// "&Faturalandır" does it: the order's command (Siparisi_Donustur) and the
// note's (Faturalandir), each posting the invoice whole in one transaction
// through the invoice's rules.
//
//   balmo_crossing_conversions cross <items> <rounds>
//   balmo_crossing_conversions loop <seed> [operations]
//
// cross: each round, on the comma-separated <items> in that order (each
// workstation is given them in an order of its own), for the customer M1
// at 10 TL a piece plus 18 % VAT:
// - an order received, entered through its rules (header, then each line)
//   and made into its invoice: in rounds 1, 4, ... whole; in rounds 2, 5,
//   ... in part: first with the first half of its lines, then, its first
//   line raised by one piece and the other lines added, again, so that the
//   second invoice takes a part of a line partly delivered; in rounds 3, 6,
//   ... a proforma made into its invoice;
// - the newest order of another workstation that still has a line open,
//   made into an invoice here (its owner may still be entering it, or be
//   about to convert it: whoever comes second takes what is left);
// - a delivery note of one piece of each item entered (each line moving
//   stock), its header saved again with the note "Sevk Edildi" and the
//   note made into its invoice; and the newest note of another workstation
//   so marked and not invoiced yet, made into an invoice here (when its
//   owner was first, the command says the invoice is there);
// - an invoice of the same items typed as the invoice window types it:
//   the header (the customer card filled in) saved, each line saved, then
//   "Kaydet (F2)" with a changed note, which posts the header again with
//   every item;
// - a collection receipt of 5 TL from M1, header and line.
// Its standard output says "ready" once the data modules stand; it then
// waits for a line on standard input, so that all workstations start
// together, and says "ok <n>" after each round.
//
// loop: operations chosen by the seed on the items the company has, until
// it is killed or <operations> are done: an order (in one of three, taken
// in two conversions as above), a proforma, or a delivery note (each line
// moving stock as it is saved) made into its invoice. Each says
// "begin <n> <what>" right before the conversion it is about to run (what
// comes before it, the order or note entered, is saved already) and
// "ok <n> <microseconds the conversions took>" after it.
//
// A failure, a refusal or a message box ends either with status 2 and says
// why on standard error.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "data/Balmo_Language.h"
#include "data/Belge_Kopyala.h"
#include "data/Belge_Musteri.h"
#include "data/DataModule1.h"
#include "data/DataModules.h"
#include "data/DocumentRules.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "orders/Siparis_Belgesi.h"
#include "orders/Siparis_Donustur.h"
#include "payments/Tahsilat_Makbuzu.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void say(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

Connection& company() { return DataModule1->ADOZNT; }

// What a step showed in a box, as one text; empty when nothing.
QString shownIn(const dialogs::Script& script) {
  QStringList out;
  for (const dialogs::Shown& s : script.shown()) out << s.caption + S(": ") + s.text;
  return out.join(S("; "));
}

const QString kNothingOpen = S("Karşılanmayan Sipariş Kaydına Rastlanamadı...!");

// The lines of a document typed as its window types them: the item, one
// unit "Adet" of 10 TL plus 18 % VAT, no discounts, warehouse MERKEZ.
void typeLine(Dataset& s, const QString& kod, double miktar) {
  s.append();
  s.field(S("Mal_Kodu")).setValue(kod);
  const std::pair<const char*, QVariant> values[] = {{"Miktar_Birim", S("Adet")},
                                                     {"Miktar", miktar},
                                                     {"Fiyat_Kur", S("TL")},
                                                     {"Kdv_Dahil", S("Dahil Değil")},
                                                     {"KDV_O", 18.0},
                                                     {"Indirim_Turu", S("%")},
                                                     {"Indirim", 0.0},
                                                     {"Masraf_Turu", S("%")},
                                                     {"Ind_Tur2", S("%")},
                                                     {"Mas_Tur2", S("%")},
                                                     {"Depo", S("MERKEZ")},
                                                     {"Fiyat", 10.0}};
  for (const auto& [name, value] : values) setIfPresent(s, QLatin1String(name), value);
  s.post();
}

// An order or proforma of the kind, open through its rules as its window
// holds it.
class Order {
 public:
  explicit Order(const QString& kind) : rules_(belge_) {
    belge_.Turu_Ac(kind, S("Order By Kayit_No"), {}, {}, true);
    Dataset& h = belge_.TableSatis_Isl_Irs;
    h.append();
    const std::pair<const char*, QVariant> values[] = {
        {"Musteri_No", S("M1")}, {"Ad", S("Ali")},     {"Cari_Kod", S("M1")},      {"Kalan_Kur", S("TL")},
        {"Gen_Ind_Kur", S("%")}, {"Gen_Ind_Mik", 0.0}, {"Gen_Ind_Tur", S("False")}};
    for (const auto& [name, value] : values) setIfPresent(h, QLatin1String(name), value);
    h.post();
  }
  // An order saved before, as another workstation's window opens it.
  explicit Order(qint64 kayitNo) : rules_(belge_) { belge_.Kayit_Ac(kayitNo); }

  qint64 kayitNo() const { return belge_.kayitNo(); }
  void line(const QString& kod, double miktar) { typeLine(belge_.TableSatis_Alt_Irs, kod, miktar); }
  // The order's first line raised by one piece, as its grid saves it.
  void raiseFirstLine() {
    Dataset& s = belge_.TableSatis_Alt_Irs;
    s.first();
    s.edit();
    s.field(S("Miktar")).setValue(numberOf(s, S("Miktar")) + 1);
    s.post();
  }
  // "&Faturalandır". False when there was nothing open any more (another
  // workstation took it all), which the command says in its one box.
  bool convert() {
    dialogs::Script script;
    script.answer(dialogs::Answer::Ok);
    const qint64 made = Siparisi_Donustur(belge_, Siparis_Hedefi::Fatura, nullptr);
    const QString shown = shownIn(script);
    if (made > 0 && shown.isEmpty()) return true;
    if (made <= 0 && script.shown().size() == 1 && script.shown().first().text == kNothingOpen) return false;
    throw DatabaseError(S("order %1 made into invoice %2, shown: %3").arg(kayitNo()).arg(made).arg(shown));
  }

 private:
  Ticari_Belge belge_{company()};
  Siparis_Belgesi rules_;
};

// A delivery note of the sale to M1, entered as its window enters it:
// header saved (numbered), then each line saved, each moving stock.
class Note {
 public:
  Note() {
    belge_.Turu_Ac(Islem_Toptan_Satis, S("Order By Kayit_No"), {}, {}, true);
    Dataset& h = belge_.TableSatis_Isl_Irs;
    h.append();
    const std::pair<const char*, QVariant> values[] = {{"Musteri_No", S("M1")},
                                                       {"Ad", S("Ali")},
                                                       {"Cari_Kod", S("M1")},
                                                       {"Depo", S("MERKEZ")},
                                                       {"Kalan_Kur", S("TL")}};
    for (const auto& [name, value] : values) setIfPresent(h, QLatin1String(name), value);
    h.post();
  }
  // A note saved before, as another workstation's window opens it.
  explicit Note(qint64 kayitNo) { belge_.Kayit_Ac(kayitNo); }

  qint64 kayitNo() const { return belge_.kayitNo(); }
  void line(const QString& kod, double miktar) { typeLine(belge_.TableSatis_Alt_Irs, kod, miktar); }
  // The header saved again with its note: "Sevk Edildi", which tells the
  // other workstations the note is whole.
  void markShipped() {
    Dataset& h = belge_.TableSatis_Isl_Irs;
    h.edit();
    h.field(S("Aciklama")).setValue(kShipped);
    h.post();
  }
  // The note's "&Faturalandır". False when another workstation invoiced it
  // first, which the command says in its one box.
  bool invoice() {
    dialogs::Script script;
    script.answer(dialogs::Answer::Ok);
    const Faturalandirma f = Faturalandir(belge_);
    if (f.sonuc == Faturalandirma::Yazildi && script.shown().isEmpty()) return true;
    if (f.sonuc == Faturalandirma::Mevcut && script.shown().size() == 1 &&
        script.shown().first().text == S("Bu İrsaliyenin Faturalı Kaydı Mevcuttur...!"))
      return false;
    throw DatabaseError(S("note %1 was not invoiced: %2").arg(kayitNo()).arg(shownIn(script)));
  }

  static inline const QString kShipped = S("Sevk Edildi");

 private:
  Ticari_Belge belge_{company()};
};

// An invoice of the items typed as the invoice window types it.
void typedInvoice(const QStringList& items, int n) {
  Ticari_Belge belge(company());
  const std::unique_ptr<DocumentRules> rules = bindInvoiceRules(belge);
  belge.Turu_Ac(Islem_Faturali_Toptan_Satis, S("Order By Kayit_No"), {}, {}, true);
  Dataset& h = belge.TableSatis_Isl_Irs;
  h.append();
  rules->fillCustomer(Musteri_Karti(company(), S("M1")));
  h.post();
  for (int i = 0; i < items.size(); ++i) typeLine(belge.TableSatis_Alt_Irs, items[i], 1 + (i + n) % 2);
  // "Kaydet (F2)" after a change of the header.
  h.edit();
  h.field(S("Aciklama")).setValue(S("Tur %1").arg(n));
  dialogs::Script script;
  if (!belge.Baslik_Kaydet() || !script.shown().isEmpty())
    throw DatabaseError(S("the typed invoice %1 was not saved: %2").arg(belge.kayitNo()).arg(shownIn(script)));
}

// A collection of 5 TL from M1 in cash, as the receipt window enters it.
void receipt(Tahsilat_Makbuzu& m) {
  if (!m.Tur_Sec(Islem_Tahsilat)) throw DatabaseError(S("the company has no collection kind"));
  m.Yeni();
  m.Hesap_Aktar({S("M1"), S("M1"), S("Ali"), QString(), QString(), QString(), S("TL")});
  m.Kaydet();
  Dataset& l = m.TableTahsilat_Alt;
  l.append();
  l.field(S("Miktar")).setValue(5.0);
  l.post();
}

// --- cross ---------------------------------------------------------------

class Crossing {
 public:
  // step: what the round is doing, for its failure.
  Crossing(const QStringList& items, QString& step) : step(step), items_(items) {}

  void round(int n) {
    auto quantity = [&](int i) { return 1 + (i + n) % 3; };
    step = S("its order made into an invoice");
    if (n % 3 == 1) {
      Order o(Islem_Toptan_Gelen_Siparis);
      mine_ << o.kayitNo();
      for (int i = 0; i < items_.size(); ++i) o.line(items_[i], quantity(i));
      o.convert();
    } else if (n % 3 == 2) {
      Order o(Islem_Toptan_Gelen_Siparis);
      mine_ << o.kayitNo();
      const int half = int(items_.size()) / 2;
      for (int i = 0; i < half; ++i) o.line(items_[i], quantity(i));
      o.convert();
      o.raiseFirstLine();
      for (int i = half; i < items_.size(); ++i) o.line(items_[i], quantity(i));
      o.convert();
    } else {
      Order o(Islem_Toptan_Gelen_Proforma_Fatura);
      mine_ << o.kayitNo();
      for (int i = 0; i < items_.size(); ++i) o.line(items_[i], quantity(i));
      o.convert();
    }
    if (const qint64 other = othersOpenOrder(); other > 0) {
      step = S("order %1 of another workstation made into an invoice").arg(other);
      if (Order(other).convert()) say(S("took from %1").arg(other));
    }
    step = S("its delivery note invoiced");
    {
      Note note;
      mineNotes_ << note.kayitNo();
      for (int i = 0; i < items_.size(); ++i) note.line(items_[i], 1);
      note.markShipped();
      note.invoice();
    }
    if (const qint64 other = othersShippedNote(); other > 0) {
      step = S("note %1 of another workstation invoiced").arg(other);
      say(Note(other).invoice() ? S("invoiced %1").arg(other) : S("found invoiced %1").arg(other));
    }
    step = S("an invoice typed");
    typedInvoice(items_, n);
    step = S("a receipt");
    receipt(receipts_);
  }

 private:
  // The newest order of another workstation with a line still open.
  qint64 othersOpenOrder() {
    QSqlQuery& q = company().run(
        S("Select Distinct h.Kayit_No From Satis_Islem h Join Satis_Alt a On a.Islem_No = h.Kayit_No "
          "Where h.Islem_Turu = :tur And Coalesce(a.Miktar, 0) - Coalesce(a.Iade, 0) > 0 Order By h.Kayit_No Desc"),
        {{S("tur"), Islem_Toptan_Gelen_Siparis}});
    qint64 found = 0;
    while (found == 0 && q.next())
      if (!mine_.contains(q.value(0).toLongLong())) found = q.value(0).toLongLong();
    company().release(q);
    return found;
  }

  // The newest note of another workstation entered whole and not invoiced.
  qint64 othersShippedNote() {
    QSqlQuery& q = company().run(S("Select Kayit_No From Satis_Islem Where Islem_Turu = :tur And Aciklama = :sevk "
                                   "And Coalesce(Irs_Kayit_No, 0) = 0 Order By Kayit_No Desc"),
                                 {{S("tur"), Islem_Toptan_Satis}, {S("sevk"), Note::kShipped}});
    qint64 found = 0;
    while (found == 0 && q.next())
      if (!mineNotes_.contains(q.value(0).toLongLong())) found = q.value(0).toLongLong();
    company().release(q);
    return found;
  }

  QString& step;
  QStringList items_;
  QSet<qint64> mine_, mineNotes_;
  Tahsilat_Makbuzu receipts_{company()};
};

// --- loop ----------------------------------------------------------------

class Loop {
 public:
  explicit Loop(quint64 seed) : rng_(seed) {
    QSqlQuery& q = company().run(S("Select Mal_Kodu From Stok Order By Mal_Kodu"), {});
    while (q.next()) items_ << q.value(0).toString();
    company().release(q);
    if (items_.isEmpty()) throw DatabaseError(S("the company has no stock card"));
  }

  // One operation; begin is told right before each conversion.
  void step(int n, const std::function<void(const QString&)>& begin) {
    conversions_ = 0;
    const int roll = pick(0, 9);
    const QStringList lines = someItems();
    auto timed = [this](const std::function<void()>& f) {
      QElapsedTimer t;
      t.start();
      f();
      conversions_ += t.nsecsElapsed() / 1000;
    };
    if (roll < 4) {
      Order o(Islem_Toptan_Gelen_Siparis);
      for (const QString& kod : lines) o.line(kod, pick(1, 4));
      begin(S("convert order %1").arg(o.kayitNo()));
      timed([&o] { o.convert(); });
    } else if (roll < 6) {
      // In two conversions: the second takes a part of a line and the
      // lines added.
      Order o(Islem_Toptan_Gelen_Siparis);
      const int half = std::max(1, int(lines.size()) / 2);
      for (int i = 0; i < half; ++i) o.line(lines[i], pick(1, 4));
      begin(S("convert order %1 (first part)").arg(o.kayitNo()));
      timed([&o] { o.convert(); });
      o.raiseFirstLine();
      for (int i = half; i < lines.size(); ++i) o.line(lines[i], pick(1, 4));
      begin(S("convert order %1 (the rest)").arg(o.kayitNo()));
      timed([&o] { o.convert(); });
    } else if (roll < 7) {
      Order o(Islem_Toptan_Gelen_Proforma_Fatura);
      for (const QString& kod : lines) o.line(kod, pick(1, 4));
      begin(S("convert proforma %1").arg(o.kayitNo()));
      timed([&o] { o.convert(); });
    } else {
      Note note;
      for (const QString& kod : lines) note.line(kod, pick(1, 4));
      begin(S("invoice note %1").arg(note.kayitNo()));
      timed([&note] { note.invoice(); });
    }
    (void)n;
  }
  qint64 conversionMicroseconds() const { return conversions_; }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Two to four different items in a random order.
  QStringList someItems() {
    QStringList all = items_;
    std::shuffle(all.begin(), all.end(), rng_);
    return all.mid(0, std::min<int>(all.size(), pick(2, 4)));
  }

  std::mt19937_64 rng_;
  QStringList items_;
  qint64 conversions_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
  if ((mode != S("cross") || argc < 4) && (mode != S("loop") || argc < 3)) {
    std::fputs(
        "usage: balmo_crossing_conversions cross <items> <rounds>\n"
        "       balmo_crossing_conversions loop <seed> [operations]\n",
        stderr);
    return 1;
  }

  dialogs::Script script;  // a box would wait for a user who is not there
  int n = 0;
  QString what;
  try {
    createDataModules();
    if (!script.shown().isEmpty())
      throw DatabaseError(S("the data modules did not open: %1").arg(script.shown().first().text));
    // The notices of the main window's panel, which tell why a rule
    // stopped silently, go to standard error.
    windowHooks.notice = [](const QString& text, const QString& title, double) {
      std::fprintf(stderr, "notice: %s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    };
    // The workstation's desk and warehouse.
    Varsayilan_Kasa_Kodu = S("MERKEZ");
    Varsayilan_Depo_Kodu = S("MERKEZ");
    // The invoice's postings for the invoices the commands write; the
    // invoice window they open afterwards only shows it, and is left out.
    registerInvoiceDocumentRules();
    windows::registerWindow(S("TFormSatis_Islem"), [](const WindowRequest&) -> QWidget* { return nullptr; });
    if (mode == S("cross")) {
      const QStringList items = QString::fromUtf8(argv[2]).split(QLatin1Char(','));
      const int rounds = QByteArray(argv[3]).toInt();
      Crossing crossing(items, what);
      say(S("ready"));
      QTextStream(stdin).readLine();
      for (n = 1; n <= rounds; ++n) {
        crossing.round(n);
        if (!script.shown().isEmpty()) throw DatabaseError(S("a box was shown: %1").arg(shownIn(script)));
        say(S("ok %1").arg(n));
      }
    } else {
      const quint64 seed = QByteArray(argv[2]).toULongLong();
      const int operations = argc > 3 ? QByteArray(argv[3]).toInt() : 0;
      Loop loop(seed);
      say(S("ready"));
      for (n = 1; operations == 0 || n <= operations; ++n) {
        loop.step(n, [&](const QString& w) {
          what = w;
          say(S("begin %1 %2").arg(n).arg(w));
        });
        if (!script.shown().isEmpty()) throw DatabaseError(S("a box was shown: %1").arg(shownIn(script)));
        say(S("ok %1 %2").arg(n).arg(loop.conversionMicroseconds()));
      }
    }
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "%d (%s) failed: %s\n", n, qUtf8Printable(what), qUtf8Printable(e.message()));
    return 2;
  } catch (const UserError& e) {
    std::fprintf(stderr, "%d (%s) refused: %s: %s\n", n, qUtf8Printable(what), qUtf8Printable(e.caption()),
                 qUtf8Printable(e.message()));
    return 2;
  } catch (const Abort&) {
    std::fprintf(stderr, "%d (%s) stopped silently\n", n, qUtf8Printable(what));
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%d (%s) failed: %s\n", n, qUtf8Printable(what), e.what());
    return 2;
  }
  destroyDataModules();
  workstation::reset();
  return 0;
}
