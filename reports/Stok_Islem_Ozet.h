// The stock transaction summary without its window: the criteria of one
// run, the grouped statement over the stock lines, the fill of the work
// table Stok_Islem_Ozet (one row per key with a quantity and an amount
// column per kind), the template name a run builds, the display statement
// and the captions of the result grid. The window (reports/Stok_Izlem_Ozet.h)
// turns its controls into a StokIslemKriter and calls these.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "platform/Database.h"

class Connection;
class Dataset;
class Dialect;

// The ten kind boxes, in the window's order.
enum StokIslemTuru {
  TurSatis = 0,   // "Satış"
  TurSIade,       // "Satış İade"
  TurAlis,        // "Alış"
  TurAIade,       // "Alış İade"
  TurAKons,       // "Alınan Konsiye"
  TurAIKons,      // "Alınan İade Konsinye"
  TurVKons,       // "Verilen Konsinye"
  TurVIKons,      // "Verilen İade Konsinye"
  TurAHediye,     // "Alınan Hediye"
  TurVHediye,     // "Verilen Hediye"
  TurSayisi
};

// The three states of the "Stok Kodu" grouping box.
enum class StokGruplama { Kodlu, Gri, Yok };

struct StokIslemKriter {
  bool tarih = false;  // "Tarih": both days whole
  QDate ilk, son;
  QString stok1, stok2;    // item code range; empty is open
  QString depo1, depo2;    // warehouse range
  QString grup1, grup2;    // stock group range
  QString cari1, cari2;    // account code range
  QString marka1, marka2;  // brand range
  QStringList fisTurleri;  // ticked posting profiles (Satis_Islem.Faturalandi)
  QStringList plasiyerler; // ticked staff codes (Satis_Islem.Personel_No)
  std::array<bool, TurSayisi> turler{};  // no kind ticked: every stock line
  StokGruplama stok = StokGruplama::Kodlu;
  bool grup = false;     // "Grup"
  bool depo = false;     // "Depo"
  bool cariKod = false;  // "Cari Kod"
  bool ozet = true;         // "İşlem Türü": "Özet" (per month) or "Sonuç"
  bool kdvli = true;        // "Fiyat+Kdv"
  bool kendiDoviz = false;  // "Kendi Döviz Cinsinden"
  int kritik = 0;           // "Hiçbiri", "Toplam Kritik", "Depolara Göre Kritik"
  int odeme = 0;            // "Farketmez", "Peşin Kapatıldı", "Ödeme Tablosuyla Kapatıldı "
  QString kalanIsleci = QStringLiteral("Hepsi");  // "Stok Kalan Miktarı" against Stok.Kalan_Mal
  double kalan = 1;
  QString cikanIsleci = QStringLiteral("Hepsi");  // "Çıkan Miktarı" against Stok.Cikan_Mal
  double cikan = 1;
  bool toplamSatiri = false;  // "Mail Gönder": the "ZZZ---TOPLAM:" row
};

// A statement with its values bound.
struct BoundSql {
  QString sql;
  SqlParams params;
};

// The grouped statement over Satis_Alt, Satis_Islem and Stok (and Cari_Kod
// with "Cari Kod"): one row per key and kind. Every value is bound, a list
// one value per item; the operators come from the fixed list.
BoundSql Stok_Islem_Sorgu(const StokIslemKriter& kriter, const QString& yerelPara);
// The same statement as the fill runs it: the key texts selected and grouped
// by their bytes (Dialect::byBytes), so that the engine makes no collation
// key per line; groups that differ only in letter case come apart and the
// fill merges them the Turkish way, to the same rows.
BoundSql Stok_Islem_Sorgu(const StokIslemKriter& kriter, const QString& yerelPara, const Dialect& dialect);

// The totals of a run over its sales and purchases.
struct StokIslemToplamlari {
  double satisMiktar = 0, satisTutar = 0, alisMiktar = 0, alisTutar = 0;
};

// Empties the report connection's temporary twin of Stok_Islem_Ozet and
// fills it from the statement's rows in one transaction: rows merged in
// memory by Stok_Kodu, Depo, Doviz, Cari_Kod, Ay_Yil and Stok_Grubu,
// quantities in base units. A failed run leaves the rows of the run before.
// A unit without a conversion is named once per code and unit in
// `uyarilar` (the caller shows them after the run). Returns the rows written.
int Stok_Islem_Ozet_Doldur(Connection& company, Connection& rapor, const StokIslemKriter& kriter,
                           const QString& yerelPara, StokIslemToplamlari* toplamlar = nullptr,
                           QStringList* uyarilar = nullptr, const std::function<void(int)>& progress = {});

// The template a run prints: the report key ("S_O_R", "S_I_R") extended by
// the grouping order, the critical choice, the ticked kinds, the currency and
// the row limit ("S_O_R_S_S_SI_T").
QString Stok_Izlem_Sablon_Adi(const QString& raporKodu, const QStringList& grupSirasi,
                              const StokIslemKriter& kriter, int kayitSayisi);

// The columns of Stok_Islem_Ozet a list may name, and the Net_ fields the
// display computes.
const QStringList& Stok_Islem_Ozet_Alanlari();

// The display statement over the work table: the grouping order (with
// grupSirasiOnce) then the sort entries (a field, or a field + " Desc"),
// at most kayitSayisi rows (0: all); Ay_Yil sorts by its date, and rows
// equal in every key run in date order. An entry that is no column of the
// work table is left out and named in `birakilanlar`.
QString Stok_Islem_Ozet_Gorunum(const QStringList& grupSirasi, bool grupSirasiOnce, const QStringList& siralama,
                                int kayitSayisi, QStringList* birakilanlar = nullptr);

// Adds the calculated Net_ fields and the display formats to the display
// dataset (before it opens).
void Stok_Islem_Ozet_Alanlari_Kur(Dataset& gorunum);

// The result grid's caption of a field; the field's own name when the
// table has none.
QString Stok_Islem_Alan_Basligi(const QString& alan);
