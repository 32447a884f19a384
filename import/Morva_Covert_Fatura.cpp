// The invoice jobs of the migration tool: the documents of a former system
// written as invoices through the invoice window (common/Fatura_Yaz.h), one
// MigrationJob::write per source document, so that a document, the cards it
// needs, its lines and their postings are kept together or not at all.
//
// A run opens one invoice window of its kind and writes every document
// through it; the window is closed when the run ends.
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "common/Fatura_Yaz.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "import/ImportSource.h"
#include "import/Migration.h"
#include "import/Morva_Covert.h"
#include "import/Morva_Isleri.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

QString mcfL(const char* s) { return QString::fromUtf8(s); }

// Documents dated before this day stay behind (the production system's
// years before the program).
const QDate& mcfIlkTarih() {
  static const QDate d(2006, 1, 1);
  return d;
}

// The invoice window of a run: opened by the first document, reused by the
// others while it is open, closed when the run ends (also when the first
// document was refused).
class McfPencere {
 public:
  McfPencere(QString islemTuru, const MigrationRun& run) : islemTuru_(std::move(islemTuru)), owner_(run.owner) {}
  ~McfPencere() {
    try {
      if (pencere_) closeWindow(pencere_);
    } catch (...) {
      // The run's own outcome is what the caller reports.
    }
  }

  Fatura_Istegi istek() const {
    Fatura_Istegi i;
    i.islemTuru = islemTuru_;
    i.owner = owner_;
    i.pencere = pencere_;
    i.yeniBaslik = true;
    // Many invoices of many lines: the header takes its lines' totals once.
    i.toplu = true;
    return i;
  }
  // The invoice written: its header's number for Migration_Keys.
  QString yaz(Fatura_Istegi istek) {
    // The run opens the window itself, so that it knows the window to
    // close whatever the first document's outcome.
    if (!pencere_ && windows::isRegistered(QStringLiteral("TFormSatis_Islem"))) {
      pencere_ = Fatura_Penceresi_Ac(istek);
      // A window that refused to open told the user why.
      if (!pencere_) abortOperation();
    }
    istek.pencere = pencere_;
    Fatura_Sonucu sonuc;
    try {
      sonuc = Fatura_Yaz(istek);
    } catch (const Abort&) {
      // The window gave the document up (a line its rules would not take):
      // the job stops at this document, which the message names.
      throw UserError(QStringLiteral("Fatura penceresi belgeyi kaydetmedi."));
    }
    if (sonuc.pencere) pencere_ = sonuc.pencere;
    // A program without the invoice window writes no invoice (the registry
    // told the user): the document is not recorded as written.
    if (!sonuc.pencere || sonuc.faturaKayitNo <= 0) abortOperation();
    return QString::number(sonuc.faturaKayitNo);
  }

 private:
  QString islemTuru_;
  QWidget* owner_;
  QPointer<QWidget> pencere_;
};

MigrationJob mcfJob(const char* name, const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(mcfL(name), source);
  job.progress = run.progress;
  job.tally = run.tally;
  return job;
}

// A column of the current row of a card dataset; "" when it has none.
QVariant mcfKart(Dataset& d, const char* alan) {
  Field* f = d.findField(mcfL(alan));
  return f ? f->value() : QVariant();
}

void mcfEkle(Fatura_Degerleri& degerler, const char* alan, const QVariant& deger) {
  degerler.append({mcfL(alan), deger});
}

// The customer card numbered `no` for the invoice window's own customer
// fill (Fatura_Istegi::musteriKarti): its columns, account and term as the
// window takes them when the customer is chosen.
bool mcfMusteridenDoldur(const QString& no, Fatura_Istegi& istek) {
  if (no.isEmpty() || !DataModule2->Musteri_Bul(no, true, mcfL("Musteri_No"))) return false;
  Dataset& m = DataModule2->TableMusteri;
  QVariantMap kart;
  for (const Field* f : m.fields()) kart.insert(f->fieldName(), f->value());
  istek.musteriKarti = kart;
  return true;
}

// The header's customer columns from the account card `kod` (looked up by
// `alan`): the customer number and account code are the card's code.
bool mcfCaridenDoldur(const QString& deger, const char* alan, Fatura_Degerleri& baslik) {
  if (deger.isEmpty() || !DataModule2->Cari_Kod_Bul(deger, true, mcfL(alan))) return false;
  Dataset& c = DataModule2->TableCariKod;
  const QString kod = mcfKart(c, "Cari_Kod").toString();
  mcfEkle(baslik, "Musteri_No", kod);
  mcfEkle(baslik, "Cari_Kod", kod);
  const char* const kKarttan[][2] = {{"Ad", "Ad"},         {"Soyad", "Soyad"},     {"Adres1", "Adres1"},
                                     {"Adres2", "Adres2"}, {"Telefon", "Telefon1"}, {"Vergi_Dairesi", "Vergi_Dairesi"},
                                     {"Vergi_Numarasi", "Sicil_No"}};
  for (const auto& [baslikAlani, kartAlani] : kKarttan) mcfEkle(baslik, baslikAlani, mcfKart(c, kartAlani));
  return true;
}

// A customer card numbered `no` (and account code `no`), named `ad`, saved
// through the shared customer dataset, its rules run.
void mcfMusteriYaz(const QString& no, const QString& ad) {
  Dataset& m = DataModule2->TableMusteri;
  DataModule2->findAllCustomers(false, mcfL("Top 1 *"));
  EditScope kart(m, EditScope::Append);
  m.field(mcfL("Musteri_No")).setValue(no);
  m.field(mcfL("Cari_Kod")).setValue(no);
  m.field(mcfL("Ad")).setValue(ad);
  kart.post();
}

// The header's customer: the customer `no`, made first when it is not
// there yet (named by its code upper-cased); no number at all takes the
// placeholder "X" and makes no card.
void mcfMusteriBaslik(const QString& no, Fatura_Istegi& istek) {
  if (no.isEmpty()) {
    for (const char* alan : {"Musteri_No", "Cari_Kod", "Ad"}) mcfEkle(istek.baslik, alan, mcfL("X"));
    return;
  }
  if (mcfMusteridenDoldur(no, istek)) return;
  mcfMusteriYaz(no, turkish::toUpper(no));
  if (!mcfMusteridenDoldur(no, istek))
    throw UserError(QStringLiteral("%1 numaralı müşteri kartı yazılamadı.").arg(no));
}

bool mcfStokVar(const QString& kod) { return migration::stockCardExists(kod); }

void mcfStokYaz(const QString& kod, const QString& ad, const QString& grup = {}) {
  migration::ensureStockCard(kod, ad, grup);
}

Fatura_Satiri mcfSatir(Fatura_Degerleri degerler) {
  Fatura_Satiri satir;
  satir.ekle = true;
  satir.degerler = std::move(degerler);
  return satir;
}

// The code of a card that has it, else the placeholder "X1" (a card of
// that code is made when it is missing, so that the line can be saved).
QString mcfKodYaDaX1(const QString& kod) {
  if (mcfStokVar(kod)) return kod;
  const QString x1 = mcfL("X1");
  mcfStokYaz(x1, x1);
  return x1;
}

// A line row together with the columns of its header row (the line's own
// value first when both have a column).
SourceRow mcfBirlestir(const SourceRow& satir, const SourceRow& baslik) {
  SourceRow out;
  for (const SourceRow* r : {&satir, &baslik})
    for (const QString& c : r->columns()) {
      if (out.has(c)) continue;
      const QVariant v = r->value(c);
      out.add(c, v, v.userType() == QMetaType::QString ? r->raw(c) : QByteArray());
    }
  return out;
}

// Line rows of `satirTablo` joined to their header rows of `baslikTablo`
// (line FatKod = header Anah), headers dated from 01.01.2006 on, ordered by
// `sira` of the header (source order kept among equals).
QList<SourceRow> mcfFaturaSatirlari(const ImportSource& source, const char* satirTablo, const char* baslikTablo,
                                    const char* sira) {
  QHash<QString, SourceRow> basliklar;
  for (const SourceRow& b : source.rows(mcfL(baslikTablo))) basliklar.insert(b.text(mcfL("Anah")), b);
  QList<SourceRow> out;
  for (const SourceRow& s : source.rows(mcfL(satirTablo))) {
    const auto b = basliklar.constFind(s.text(mcfL("FatKod")));
    if (b == basliklar.constEnd()) continue;
    const QDate tarih = b->date(mcfL("Tarih"));
    if (!tarih.isValid() || tarih < mcfIlkTarih()) continue;
    out << mcfBirlestir(s, *b);
  }
  const QString alan = mcfL(sira);
  std::stable_sort(out.begin(), out.end(), [&alan](const SourceRow& a, const SourceRow& b) {
    if (alan == QLatin1String("Tarih")) return a.date(alan) < b.date(alan);
    return a.number(alan) < b.number(alan);
  });
  return out;
}

QString mcfDuzelt(const SourceRow& r, const char* alan) { return TFormMorva_Conv::Metin_Duzelt(r.raw(mcfL(alan))); }

// The production system's invoices: one per FatKod, its customer made when
// missing, its items made when missing.
struct McfUretimFatura {
  const char* job;
  QString islemTuru;
  const char* satirTablo;
  const char* baslikTablo;
  const char* sira;
  const char* musteriAlani;
  bool satis;
};

int mcfUretimFaturalari(const ImportSource& source, const MigrationRun& run, const McfUretimFatura& tur) {
  MigrationJob job = mcfJob(tur.job, source, run);
  McfPencere pencere(tur.islemTuru, run);
  const auto gruplar = migration::groupedBy(mcfFaturaSatirlari(source, tur.satirTablo, tur.baslikTablo, tur.sira),
                                            [](const SourceRow& r) { return r.text(mcfL("FatKod")); });
  for (int i = 0; i < gruplar.size(); ++i) {
    const migration::RowGroup& g = gruplar[i];
    job.step(gruplar.size(), i + 1);
    job.write(g.key, QStringLiteral("FatKod %1").arg(g.key), [&] {
      const SourceRow& ilk = g.rows.first();
      Fatura_Istegi istek = pencere.istek();
      mcfMusteriBaslik(ilk.text(mcfL(tur.musteriAlani)).trimmed(), istek);
      mcfEkle(istek.baslik, "Tarih", ilk.date(mcfL("Tarih")));
      mcfEkle(istek.baslik, "Aciklama", ilk.text(mcfL("Aciklama")));
      if (tur.satis) {
        mcfEkle(istek.baslik, "Fatura_No", ilk.number(mcfL("FatKod")));
        mcfEkle(istek.baslik, "Belge_No", ilk.text(mcfL("FatSeriNo")));
      }
      // Each line's item code, and the group of a card made for it.
      struct Kalem {
        QString kod, ad, grup;
      };
      QList<Kalem> kalemler;
      for (const SourceRow& r : g.rows) {
        if (tur.satis) {
          // The item code without its first "-"; what follows it is the
          // group of a card made here.
          QByteArray urun = r.raw(mcfL("UrunKodu"));
          const int tire = urun.indexOf('-');
          if (tire >= 0) urun.remove(tire, 1);
          const QString metin = r.text(mcfL("UrunKodu"));
          const int t = metin.indexOf(QLatin1Char('-'));
          kalemler.push_back(
              {TFormMorva_Conv::Metin_Duzelt(urun), mcfDuzelt(r, "UrunAdi"), t >= 0 ? metin.mid(t + 1) : metin});
        } else {
          kalemler.push_back({mcfDuzelt(r, "GrupKodu") + mcfDuzelt(r, "ElemanKodu"), r.text(mcfL("ElemanKodu")),
                              turkish::toUpper(r.text(mcfL("GrupKodu"))).trimmed()});
        }
      }
      // The cards the document's items have, asked at once; a card is made
      // for each of the others.
      QStringList kodlar;
      for (const Kalem& k : kalemler) kodlar << k.kod;
      const QSet<QString> kartlar = migration::stockCardsPresent(kodlar);
      for (int n = 0; n < g.rows.size(); ++n) {
        const SourceRow& r = g.rows[n];
        const Kalem& k = kalemler[n];
        if (!kartlar.contains(k.kod)) mcfStokYaz(k.kod, k.ad, k.grup);
        istek.satirlar.push_back(mcfSatir({{mcfL("Mal_Kodu"), k.kod},
                                           {mcfL("Miktar"), r.number(mcfL("Adet"))},
                                           {mcfL("Fiyat"), r.number(mcfL("BirimFiyati"))}}));
      }
      return pencere.yaz(istek);
    });
  }
  return job.written;
}

// The DOS system's history: a header table with its lines of types "B"
// and "M" (by SINO).
int mcfDosGecmisi(const ImportSource& source, const QString& islemTuru, const MigrationRun& run, const char* jobAdi,
                  const char* baslikTablo, const char* satirTablo, const char* belgeOnEki, bool seriNo) {
  MigrationJob job = mcfJob(jobAdi, source, run);
  McfPencere pencere(islemTuru, run);
  QHash<QString, QList<SourceRow>> satirlar;
  for (const SourceRow& s : source.rows(mcfL(satirTablo))) {
    const QString tip = s.text(mcfL("Tip")).trimmed();
    if (tip == QLatin1String("B") || tip == QLatin1String("M")) satirlar[s.text(mcfL("SINO")).trimmed()] << s;
  }
  const QList<SourceRow> basliklar = source.rows(mcfL(baslikTablo));
  for (int i = 0; i < basliklar.size(); ++i) {
    const SourceRow& b = basliklar[i];
    const QString sino = b.text(mcfL("SINO")).trimmed();
    job.step(basliklar.size(), i + 1);
    job.write(sino, QStringLiteral("SINO %1").arg(sino), [&] {
      Fatura_Istegi istek = pencere.istek();
      const QString firma = b.text(mcfL("FIRMA_KOD")).trimmed();
      if (!mcfCaridenDoldur(firma, "Cari_Kod", istek.baslik)) {
        mcfEkle(istek.baslik, "Musteri_No", mcfL("X"));
        mcfEkle(istek.baslik, "Cari_Kod", mcfL("X"));
        // The DOS names cleaned of their code page 857 letters, as the DOS
        // firm cards' are.
        mcfEkle(istek.baslik, "Ad", mcfDuzelt(b, "ADI"));
        mcfEkle(istek.baslik, "Soyad", mcfDuzelt(b, "SOYADI"));
      }
      const QDate tarih = b.date(mcfL("TARIH"));
      const QDate sevk = b.date(mcfL("T_TARIH"));
      mcfEkle(istek.baslik, "Fatura_No", b.number(mcfL("SINO")));
      mcfEkle(istek.baslik, "Tarih", tarih);
      mcfEkle(istek.baslik, "Sevk_Tarihi", sevk.isValid() ? sevk : tarih);
      mcfEkle(istek.baslik, "Belge_No", QString(QLatin1String(belgeOnEki) + b.text(mcfL("T_SAAT")).trimmed()));
      for (const SourceRow& s : satirlar.value(sino)) {
        Fatura_Degerleri d;
        mcfEkle(d, "Mal_Kodu", mcfKodYaDaX1(s.text(mcfL("MALKOD")).remove(QLatin1Char('\'')).trimmed()));
        if (seriNo) mcfEkle(d, "Seri_No", s.text(mcfL("SNO")).trimmed());
        // A quantity of 1 or less keeps the line's own default.
        if (s.number(mcfL("ADET")) > 1) mcfEkle(d, "Miktar", s.number(mcfL("ADET")));
        mcfEkle(d, "Fiyat", s.number(mcfL("FIYAT")));
        mcfEkle(d, "Fiyat_Kur", mcfL("TL"));
        istek.satirlar.push_back(mcfSatir(std::move(d)));
      }
      return pencere.yaz(istek);
    });
  }
  return job.written;
}

// The stock ledger's movements of `miktarAlani` > 0, one invoice per
// (Belge_No, Tarih, Musteri_Adi), in that order.
int mcfDefterFaturalari(const ImportSource& source, const QString& table, const QString& islemTuru,
                        const MigrationRun& run, const char* jobAdi, const char* miktarAlani) {
  MigrationJob job = mcfJob(jobAdi, source, run);
  McfPencere pencere(islemTuru, run);
  const QString miktar = mcfL(miktarAlani);
  QList<SourceRow> rows;
  for (const SourceRow& r : source.rows(table))
    if (r.number(miktar) > 0) rows << r;
  const auto belge = [](const SourceRow& r) { return r.text(mcfL("Belge_No")).trimmed(); };
  const auto musteri = [](const SourceRow& r) { return r.text(mcfL("Musteri_Adi")).trimmed(); };
  const auto tarih = [](const SourceRow& r) { return r.date(mcfL("Tarih")); };
  std::stable_sort(rows.begin(), rows.end(), [&](const SourceRow& a, const SourceRow& b) {
    if (belge(a) != belge(b)) return belge(a) < belge(b);
    if (tarih(a) != tarih(b)) return tarih(a) < tarih(b);
    return musteri(a) < musteri(b);
  });
  const auto gruplar = migration::groupedBy(rows, [&](const SourceRow& r) {
    return QStringList{table, belge(r), tarih(r).toString(Qt::ISODate), musteri(r)}.join(QLatin1Char('|'));
  });
  for (int i = 0; i < gruplar.size(); ++i) {
    const migration::RowGroup& g = gruplar[i];
    const SourceRow& ilk = g.rows.first();
    job.step(gruplar.size(), i + 1);
    const QString yer = QStringLiteral("Belge_No %1, %2, %3")
                            .arg(belge(ilk), tarih(ilk).toString(QStringLiteral("dd.MM.yyyy")), musteri(ilk));
    job.write(g.key, yer, [&] {
      // A date the ledger's text does not give is not guessed.
      for (const SourceRow& r : g.rows)
        if (!tarih(r).isValid())
          throw UserError(QStringLiteral("\"%1\" tarihi okunamadı.").arg(r.text(mcfL("Tarih")).trimmed()));
      Fatura_Istegi istek = pencere.istek();
      if (!mcfCaridenDoldur(musteri(ilk), "Ad", istek.baslik)) {
        mcfEkle(istek.baslik, "Musteri_No", mcfL("X"));
        mcfEkle(istek.baslik, "Cari_Kod", mcfL("X"));
        mcfEkle(istek.baslik, "Ad", musteri(ilk).isEmpty() ? mcfL("X") : musteri(ilk));
      }
      mcfEkle(istek.baslik, "Belge_No", belge(ilk));
      mcfEkle(istek.baslik, "Tarih", tarih(ilk));
      for (const SourceRow& r : g.rows) {
        Fatura_Degerleri d;
        mcfEkle(d, "Mal_Kodu", mcfKodYaDaX1(r.text(mcfL("Stok_Kodu")).trimmed().remove(QLatin1Char('\''))));
        mcfEkle(d, "Miktar", r.number(miktar));
        const QString doviz = r.text(mcfL("Doviz")).trimmed();
        if (!doviz.isEmpty()) mcfEkle(d, "Fiyat_Kur", doviz);
        istek.satirlar.push_back(mcfSatir(std::move(d)));
      }
      return pencere.yaz(istek);
    });
  }
  return job.written;
}

// A date of the export taken when it is set and earlier than two years
// from today.
QDate mcfYakinTarih(const QDate& d) {
  return d.isValid() && d < QDate::currentDate().addYears(2) ? d : QDate();
}

}  // namespace

namespace migration {

int productionPurchases(const ImportSource& source, const MigrationRun& run) {
  return mcfUretimFaturalari(source, run,
                             {"production-purchases", Islem_Faturali_Alis, "FATCHILD", "FATMAIN", "Tarih", "FirmaKod",
                              false});
}

int productionSales(const ImportSource& source, const MigrationRun& run) {
  return mcfUretimFaturalari(source, run,
                             {"production-sales", Islem_Faturali_Toptan_Satis, "EFATCHILD", "EFATMAIN", "Anah",
                              "MusKodu", true});
}

int dosSalesHistory(const ImportSource& source, const QString& islemTuru, const MigrationRun& run) {
  return mcfDosGecmisi(source, islemTuru, run, "dos-sales-history", "SIP", "SPCARI", "S-", true);
}

int dosAmateurHistory(const ImportSource& source, const QString& islemTuru, const MigrationRun& run) {
  return mcfDosGecmisi(source, islemTuru, run, "dos-amateur-history", "ZARF", "ZCARI", "A-", false);
}

int ledgerPurchases(const ImportSource& source, const QString& table, const QString& islemTuru,
                    const MigrationRun& run) {
  return mcfDefterFaturalari(source, table, islemTuru, run, "ledger-purchases", "Giren");
}

int ledgerSales(const ImportSource& source, const QString& table, const MigrationRun& run) {
  return mcfDefterFaturalari(source, table, Islem_Faturali_Toptan_Satis, run, "ledger-sales", "Cikan");
}

int exportInvoices(const ImportSource& source, const QString& islemTuru, const MigrationRun& run) {
  MigrationJob job = mcfJob("export-invoices", source, run);
  McfPencere pencere(islemTuru, run);
  const QList<SourceRow> rows = source.rows(mcfL("KVXSATISAKTARIM"));
  const auto dolu = [](const SourceRow& r, const char* a, const char* b) {
    return !r.text(mcfL(a)).trimmed().isEmpty() && !r.text(mcfL(b)).trimmed().isEmpty();
  };
  // A line row belongs to the header row above it: the rows are taken in
  // the table's order, each header with the line rows that follow it.
  for (int i = 0; i < rows.size(); ++i) {
    if (!dolu(rows[i], "Cari_Kod", "Cari_Ad")) continue;
    const SourceRow& b = rows[i];
    QList<SourceRow> satirlar;
    int j = i + 1;
    for (; j < rows.size() && !dolu(rows[j], "Cari_Kod", "Cari_Ad"); ++j)
      if (dolu(rows[j], "Stok_Kodu", "Stok_Adi")) satirlar << rows[j];
    job.step(rows.size(), i + 1);
    const QString anahtar = job.rowKey(i + 1);
    job.write(anahtar, QStringLiteral("satır %1").arg(i + 1), [&] {
      Fatura_Istegi istek = pencere.istek();
      const QString kod = b.text(mcfL("Cari_Kod")).trimmed();
      // No account card: the customer of that number, made when missing.
      if (mcfCaridenDoldur(kod, "Cari_Kod", istek.baslik))
        mcfEkle(istek.baslik, "Ozel_Kod", b.text(mcfL("Belge_No")).trimmed());
      else
        mcfMusteriBaslik(kod, istek);
      mcfEkle(istek.baslik, "Belge_No", b.text(mcfL("Fat_No")).trimmed());
      QDate tarih = mcfYakinTarih(b.date(mcfL("Fat_Tarih")));
      if (!tarih.isValid()) tarih = mcfYakinTarih(b.date(mcfL("Tarih")));
      if (!tarih.isValid()) tarih = QDate::currentDate();
      mcfEkle(istek.baslik, "Tarih", tarih);
      if (const QDate vade = mcfYakinTarih(b.date(mcfL("Vade"))); vade.isValid())
        mcfEkle(istek.baslik, "Kalan_Vade_Tar", vade);
      for (const SourceRow& s : satirlar) {
        const QString stok = s.text(mcfL("Stok_Kodu")).trimmed();
        mcfStokYaz(stok, s.text(mcfL("Stok_Adi")).trimmed());
        if (!mcfStokVar(stok))
          throw UserError(QStringLiteral("%1 kodlu stok kartı bulunamadı; aktarım durduruldu.").arg(stok));
        istek.satirlar.push_back(mcfSatir({{mcfL("Mal_Kodu"), stok},
                                           {mcfL("Miktar"), s.number(mcfL("Miktar"))},
                                           {mcfL("Fiyat"), s.number(mcfL("Net_Fiyat"))},
                                           {mcfL("Fiyat_Kur"), mcfL("TL")}}));
      }
      return pencere.yaz(istek);
    });
    i = j - 1;
  }
  return job.written;
}

}  // namespace migration
