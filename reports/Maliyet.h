// Stock costing without windows: what the stock on hand cost (FIFO, LIFO
// or the average of the purchases), what each item earned on its outgoing
// lines, and the walk of every line of an item at the average cost so far.
// Each reads the stock lines of its criteria once with a bound statement
// (ordered by item, date and Kayit_No) and values them in memory; each
// writes its rows into the report connection's temporary twins of
// Stok_Kalan_Rapor and Maliyet_Analiz in one transaction, so a failed run
// writes nothing and two workstations never see each other's rows. The
// windows (reports/Depo_Raporu.h, reports/Kar_Analizi.h,
// reports/Maliyet_Analiz.h) turn their controls into a MaliyetKriter.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class Connection;

// The valuation method of "Envanter Türü", in its order.
enum class MaliyetYontemi { Fifo = 0, Lifo = 1, Ortalama = 2 };

struct MaliyetKriter {
  bool tarih = false;  // "Tarih": both days whole
  QDate ilk, son;
  QString kod1, kod2;    // item code range; empty is open
  QString grup1, grup2;  // stock group range
  QString depo1, depo2;  // warehouse range (stock on hand only)
  bool depoyaGore = false;   // "Depo": per item and warehouse
  bool fiyatli = true;       // "Fiyat": one row per unit cost (stock on hand only)
  bool kdvli = false;        // "Kdv": "Fiyat+Kdv"
  bool kendiDoviz = false;   // "Kendi Dövizinden" (stock on hand, FIFO and LIFO only)
  MaliyetYontemi yontem = MaliyetYontemi::Fifo;
  bool urunSirasi = false;   // "Sıralama": "Ürün'e Göre"; else "Depo'ya Göre"
  bool ozet = false;         // average cost analysis: the "TOPLAM" rows only
};

// The item code boxes as the windows read them: both filled make the range
// from the one to the other, either alone names that one code (the other
// end set to it), both empty leave every item.
void oneCodeOrRange(MaliyetKriter& kriter);

// What a run wrote and what it left out: the items of lines whose quantity
// is zero (never divided by) and the units without a conversion (once per
// code and unit); the window shows both after the run.
struct MaliyetSonucu {
  int satirlar = 0;
  QStringList sifirMiktarlilar;
  QStringList birimUyarilari;
};

// The stock on hand valued: Stok_Kalan_Rapor with the remaining quantity
// per item (or item and warehouse), then Maliyet_Analiz with the valued
// rows. `progress` hears 0..100.
MaliyetSonucu Eldeki_Maliyet_Hesapla(Connection& company, Connection& rapor, const MaliyetKriter& kriter,
                                     const QString& yerelPara, const std::function<void(int)>& progress = {});

// The profit of the outgoing lines matched to the incoming layers (FIFO,
// LIFO) or valued at the running average: one Maliyet_Analiz row per item
// (or item and warehouse), only outgoing lines dated in the range counted.
MaliyetSonucu Kar_Analizi_Hesapla(Connection& company, Connection& rapor, const MaliyetKriter& kriter,
                                  const QString& yerelPara, const std::function<void(int)>& progress = {});

// The walk of every line of each item at the average cost of the purchases
// so far, an outgoing line the stock does not cover waiting for enough
// purchases: one row per line and a "TOPLAM" row per item.
MaliyetSonucu Maliyet_Analizi_Hesapla(Connection& company, Connection& rapor, const MaliyetKriter& kriter,
                                      const std::function<void(int)>& progress = {});

// The display statements of the three windows over Maliyet_Analiz.
QString Eldeki_Maliyet_Gorunum(const MaliyetKriter& kriter);  // by currency, warehouse, item
QString Kar_Analizi_Gorunum();                                // by currency, item, warehouse
QString Maliyet_Analizi_Gorunum(const MaliyetKriter& kriter); // all rows, or the "TOPLAM" rows
