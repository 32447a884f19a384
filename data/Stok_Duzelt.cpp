// Repairs of the stock cards' running totals (incoming, outgoing and
// carried-over goods) against the document lines they are made of.
#include "data/Stok_Duzelt.h"

#include <QStringList>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Log_Yaz.h"
#include "data/StockLocks.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"

namespace {

struct Correction {
  const char* kolon;             // the Stok total
  const char16_t* konu;          // subject of the log row
  const char16_t* hata;          // what the error box says
  int ilkParametre;              // number of the first kind parameter
  std::initializer_list<const char16_t*> turler;  // document kinds counted
  bool devir;
};

const Correction gelen{"Gelen_Mal", u"Alış Düzetilmi", u"Alış İşlemi", 1,
                     {u"Stok Artır", u"Faturalı Alış", u"Alış"}, false};
const Correction cikan{"Cikan_Mal", u"Satış Düzetilmi", u"Satış İşlem", 1,
                     {u"Stok Azalt", u"Express Kasa", u"Faturalı Perakende Satış", u"Faturalı Toptan Satış",
                      u"Perakende Satış", u"Toptan Satış"},
                     false};
const Correction devir{"Devir", u"Devir Düzetilmi", u"Devir Kaydı", 6, {u"Devir"}, true};

QString S(const char16_t* s) { return QString::fromUtf16(s); }

// Every card whose stored total differs from the sum of its counted lines in
// base units (a line counts through the unit row of its item and unit), with
// that sum. A card that has no line of the kinds left at all sums to 0, so a
// total whose lines were all deleted is found as well; lines that exist but
// cannot be converted leave the card alone. Service items are never counted;
// a card without a code cannot be re-pointed and is left out.
QString differenceQuery(const Correction& d, SqlParams& params) {
  QStringList turler;
  int n = d.ilkParametre;
  for (const char16_t* t : d.turler) {
    const QString p = QStringLiteral("Islem_Turu%1").arg(n++);
    turler << QStringLiteral("Satis_Islem.Islem_Turu=:") + p;
    params << qMakePair(p, QVariant(S(t)));
  }
  params << qMakePair(QStringLiteral("Stok_Evet"), QVariant(QStringLiteral("EVET")))
         << qMakePair(QStringLiteral("Hizmet"), QVariant(QStringLiteral("True")));
  const QString kolon = QStringLiteral("Stok.") + QString::fromLatin1(d.kolon);
  return QStringLiteral(
             "Select Stok.Mal_Kodu, Coalesce(L.Toplam, 0) As Toplam From Stok Left Join\n"
             "(Select Satis_Alt.Mal_Kodu As Mal_Kodu, Sum(Satis_Alt.Miktar*Birim.Miktar) As Toplam\n"
             " From Satis_Alt, Satis_Islem, Birim\n"
             " Where Satis_Alt.Islem_No=Satis_Islem.Kayit_No\n"
             " and Satis_Alt.Mal_Kodu=Birim.Mal_Kodu and Satis_Alt.Miktar_Birim=Birim.Birim\n"
             " and (%1)\n"
             " and Satis_Alt.Stok=:Stok_Evet\n"
             " Group by Satis_Alt.Mal_Kodu) L On L.Mal_Kodu=Stok.Mal_Kodu\n"
             "Where Coalesce(Stok.Hizmet, '')<>:Hizmet and Coalesce(Stok.Mal_Kodu, '')<>''\n"
             "and ((L.Mal_Kodu Is Not Null and Coalesce(L.Toplam, 0)<>Coalesce(%2, 0))\n"
             " or (L.Mal_Kodu Is Null and Coalesce(%2, 0)<>0 and not exists\n"
             "  (Select 1 From Satis_Alt, Satis_Islem Where Satis_Alt.Mal_Kodu=Stok.Mal_Kodu\n"
             "   and Satis_Alt.Islem_No=Satis_Islem.Kayit_No and (%1) and Satis_Alt.Stok=:Stok_Evet)))\n"
             "Order by Stok.Mal_Kodu")
      .arg(turler.join(QStringLiteral(" or ")), kolon);
}

// One card: its new total, its remaining quantity and its log rows in one
// transaction, under the item's lock. The total is written straight to the
// row: the card's save rules (codes, barcodes, warnings) have nothing to do
// with a repair.
void correct(const Correction& d, const QString& kod, double toplam) {
  Connection& c = DataModule1->ADOZNT;
  StockSave t(c, {kod});
  const QString kolon = L(d.kolon);
  try {
    c.exec(QStringLiteral("Update Stok Set %1=:Toplam, Kalan_Mal=%2 Where Mal_Kodu=:Mal_Kodu")
               .arg(kolon, TDataModule1::remainingQuantitySql(c, kolon, QStringLiteral(":Toplam"))),
           {{QStringLiteral("Toplam"), toplam}, {QStringLiteral("Mal_Kodu"), kod}});
  } catch (const DatabaseError& e) {
    throw DatabaseError(
        QStringLiteral("%1 Kodlu Stok Kartı Kaydedilemedi. Lütfen Stok Kartını Kontrol Ediniz...!\n").arg(kod) +
        e.message());
  }
  if (d.devir) ::Log_Yaz({}, {}, QStringLiteral("Devir ") + kod);
  ::Log_Yaz(QStringLiteral("Stok Sapması"), S(d.konu), kod);
  t.commit();
  // A card shown on the shared dataset shows the repaired total.
  Dataset& stok = DataModule2->TableStok;
  if (stok.active() && stok.state() == DatasetState::Browse && !stok.isEmpty() &&
      textOf(stok, QStringLiteral("Mal_Kodu")) == kod)
    stok.requery();
}

void runCorrection(const Correction& d) {
  try {
    Connection& c = DataModule1->ADOZNT;
    if (d.devir) {
      // The carry-over totals are repaired right after a carry-over run only,
      // that is while the newest line is a carry-over line.
      const QString son =
          c.scalar(QStringLiteral("Select Islem_Turu From Satis_Alt Order By Kayit_No Desc LIMIT 1")).toString();
      if (son != QLatin1String("Devir")) return;
    }
    SqlParams params;
    Dataset farklar(&c, differenceQuery(d, params));
    for (const auto& p : params) farklar.setParam(p.first, p.second);
    farklar.open();
    for (farklar.first(); !farklar.eof(); farklar.next())
      correct(d, farklar.field(QStringLiteral("Mal_Kodu")).asString(), farklar.field(QStringLiteral("Toplam")).asFloat());
  } catch (const dialogs::Unanswered&) {
    throw;
  } catch (const DatabaseError& e) {
    dialogs::error(S(d.hata) + QLatin1Char('\n') + e.message());
  } catch (const Abort&) {
    dialogs::error(S(d.hata));
  } catch (const std::exception& e) {
    dialogs::error(S(d.hata) + QLatin1Char('\n') + QString::fromUtf8(e.what()));
  }
}

}  // namespace

void Gelen_Mal_Duzelt() { runCorrection(gelen); }

void Cikan_Mal_Duzelt() { runCorrection(cikan); }

void Devir_Duzelt() { runCorrection(devir); }
