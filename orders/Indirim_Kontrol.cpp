// The discount check of an order or proforma (Siparis_Belgesi::
// Indirim_Kontrol). For the order type in the header's Kalan_Sube:
// - a bracket of Indirim_Kalem of that type, above 0 and not above the
//   document's Toplam_Fiyat (in local money), opens the item discounts;
// - a line's entitled rate E and highest rate H are the Indirim_Orani and
//   Max_Oran of its item's Urun_Indirim row of that type with the largest
//   rate whose bracket threshold (in the bracket's currency) the document
//   reaches;
// - the line's present discount L is what its own-currency remainder leaves
//   of Miktar × Fiyat, in percent.
// Then a line above H is capped at H (and no later line of the run is raised
// or reset any more), one below E is raised to E, one raised by an earlier
// check ("*" in S_I) that now stands above E goes back to the item's or
// customer's discount (the larger, or E when that is larger), and without an
// entitled rate the line takes the larger of the item's and the customer's
// discount. Differences of 0.1 or less count as equal. A line given a
// discount has one percentage discount and is priced again.
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <vector>

#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "orders/Siparis_Belgesi.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace {

const QString kYuzde = QStringLiteral("%");
const QString kDahil = QStringLiteral("Dahil");

struct Kalem_Indirimi {
  double oran = 0, enFazla = 0, esik = 0;
  QString doviz;
};

// An amount of a bracket in local money at the document's rates; an empty
// currency is local.
double yerelde(Ticari_Belge& b, double tutar, const QString& doviz) {
  if (doviz.isEmpty() || doviz == Yerel_Para_Kodu) return tutar;
  return b.Belge_Doviz_Cevir(Yerel_Para_Kodu, doviz, tutar);
}

double okunanSayi(Connection& c, const QString& sql, const SqlParams& p) {
  return c.scalar(sql, p).toDouble();
}

}  // namespace

bool Siparis_Belgesi::Indirim_Kontrol(int* degisen) {
  if (degisen) *degisen = 0;
  Dataset& h = belge.TableSatis_Isl_Irs;
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (!h.active() || (h.isEmpty() && !h.editing())) return false;
  if (!belge.Baslik_Kaydet_Kontrol() || !belge.Satir_Kaydet_Kontrol()) return false;
  if (indirimSuruyor_ || belge.kayitNo() <= 0 || !s.active()) return false;
  Connection& c = belge.connection();
  const QString turu = textOf(h, QStringLiteral("Kalan_Sube"));
  const double toplam = numberOf(h, QStringLiteral("Toplam_Fiyat"));
  const QString musteri = textOf(h, QStringLiteral("Musteri_No"));

  struct Suruyor {
    bool& b;
    explicit Suruyor(bool& x) : b(x) { b = true; }
    ~Suruyor() { b = false; }
  } suruyor(indirimSuruyor_);

  int degisti = 0;
  const qint64 yerinde = s.isEmpty() ? 0 : valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
  {
    Transaction t(c);
    belge.Kalemleri_Kilitle();
    // Is there a bracket of the type the document reaches?
    bool dilimVar = false;
    {
      std::vector<std::pair<double, QString>> dilimler;
      QSqlQuery& q = c.run(QStringLiteral("Select Tutar, Doviz From Indirim_Kalem Where Siparis_Turu = :tur "
                                          "And Tutar > 0 Order By Kod"),
                           {{QStringLiteral("tur"), turu}});
      while (q.next()) dilimler.emplace_back(q.value(0).toDouble(), q.value(1).toString());
      c.release(q);
      for (const auto& [tutar, doviz] : dilimler)
        if (yerelde(belge, tutar, doviz) <= toplam) {
          dilimVar = true;
          break;
        }
    }
    const double musteriIndirimi =
        musteri.isEmpty() ? 0
                          : okunanSayi(c, QStringLiteral("Select Indirim_Orani From Musteri Where Musteri_No = :m"),
                                       {{QStringLiteral("m"), musteri}});

    // The lines are saved one by one; the header takes their totals once.
    Ticari_Belge::Toplu_Satirlar toplu(belge);
    bool sinirlandi = false;
    s.disableControls();
    try {
      s.requery();
      for (s.first(); !s.eof(); s.next()) {
        const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
        const double miktar = numberOf(s, QStringLiteral("Miktar"));
        const double fiyat = numberOf(s, QStringLiteral("Fiyat"));
        // A line without an item card, quantity or price has no discount
        // to measure.
        if (kod.isEmpty() || miktar == 0 || fiyat == 0) continue;
        if (c.scalar(QStringLiteral("Select Count(*) From Stok Where Mal_Kodu = :k"), {{QStringLiteral("k"), kod}})
                .toLongLong() == 0)
          continue;
        double E = -1, H = -1;
        if (dilimVar) {
          std::vector<Kalem_Indirimi> satirlar;
          QSqlQuery& q = c.run(QStringLiteral("Select U.Indirim_Orani, U.Max_Oran, K.Tutar, K.Doviz From Urun_Indirim U "
                                              "Join Indirim_Kalem K On K.Kod = U.Indirim_Kodu "
                                              "Where U.Urun_Kodu = :kod And K.Siparis_Turu = :tur Order By U.Kayit_no"),
                               {{QStringLiteral("kod"), kod}, {QStringLiteral("tur"), turu}});
          while (q.next())
            satirlar.push_back(
                {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toString()});
          c.release(q);
          for (const Kalem_Indirimi& r : satirlar)
            if (yerelde(belge, r.esik, r.doviz) <= toplam && r.oran > E) {
              E = r.oran;
              H = r.enFazla;
            }
        }
        const double kalan = numberOf(s, textOf(s, QStringLiteral("Kdv_Dahil")) == kDahil
                                             ? QStringLiteral("Kalan_Kendi")
                                             : QStringLiteral("Kalan_Kdvsiz_Kendi"));
        const double L = 100 - (kalan / miktar * 100 / fiyat);
        auto kartVeMusteri = [&] {
          const double kart = okunanSayi(c, QStringLiteral("Select Iskonto From Stok Where Mal_Kodu = :k"),
                                         {{QStringLiteral("k"), kod}});
          return std::max(kart, musteriIndirimi);
        };
        std::optional<double> yeni;
        bool isaretli = false;
        if (H > -1 && L > H + 0.1 && dilimVar && E > 0 && E <= H) {
          yeni = H, isaretli = true, sinirlandi = true;
        } else if (E > -1 && !sinirlandi && E > L + 0.1 && dilimVar && E > 0) {
          yeni = E, isaretli = true;
        } else if (E > -1 && !sinirlandi && textOf(s, QStringLiteral("S_I")) == QLatin1String("*") && L > E + 0.1 &&
                   dilimVar && E > 0) {
          yeni = std::max(kartVeMusteri(), E);
        } else if (E == -1) {
          const double G = kartVeMusteri();
          if (!(G - 0.1 < L && L <= G + 0.1)) yeni = G;
        }
        if (!yeni) continue;
        EditScope duzen(s);
        s.field(QStringLiteral("Indirim_Turu")).setValue(kYuzde);
        s.field(QStringLiteral("Indirim")).setValue(*yeni);
        s.field(QStringLiteral("Ind_Tur2")).setValue(kYuzde);
        s.field(QStringLiteral("Ind_Mik2")).setValue(0.0);
        s.field(QStringLiteral("S_I")).setValue(isaretli ? QStringLiteral("*") : QString());
        duzen.post();
        ++degisti;
      }
      if (yerinde > 0) s.locate(QStringLiteral("Kayit_No"), yerinde);
    } catch (...) {
      s.enableControls();
      throw;
    }
    s.enableControls();
    toplu.yaz();
    t.commit();
  }
  if (degisen) *degisen = degisti;
  return true;
}
