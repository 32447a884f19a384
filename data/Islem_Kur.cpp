/*
 * Keeps a document's own exchange rates and converts amounts with them. Belge_Doviz_Cevir fills an
 * empty rate table through Kurlari_Yaz, then asks rateOf for both currencies; rateOf repairs a
 * missing or zero row through Islem_Kur_Ekle, which copies from Para. Only when a rate is still 0
 * does the conversion go to DataModule2. Kur_Sinifi and Yerel_Tutarlari_Olcekle work on the
 * Satis_Alt lines instead, the first telling whether the second is enough after a rate change.
 */
#include "data/Islem_Kur.h"

#include <QSqlQuery>
#include <QVariant>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "platform/Database.h"

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

}  // namespace

Islem_Kur::Islem_Kur(Connection& connection, qint64 kayitNo, const QDate& tarih, const QString& tablo,
                     const QString& anahtar)
    : c_(connection), kayitNo_(kayitNo), tarih_(tarih), tablo_(tablo), anahtar_(anahtar) {
  // The names go into the statements as they are: they must be the
  // database's own.
  for (const char* column : {"Kisaltma", "Doviz", "Kur"})
    if (!c_.column(tablo_, QLatin1String(column)))
      throw DatabaseError(L("Kur tablosu bulunamadı: ") + tablo_ + QLatin1Char('.') + QLatin1String(column));
  if (!c_.column(tablo_, anahtar_))
    throw DatabaseError(L("Kur tablosu bulunamadı: ") + tablo_ + QLatin1Char('.') + anahtar_);
}

QString Islem_Kur::onRates(const char* sql) const { return QString::fromUtf8(sql).arg(tablo_, anahtar_); }

bool Islem_Kur::Islem_Kur_Ekle(const QString& kod) {
  QSqlQuery& q =
      c_.run(QStringLiteral("Select Parabirimi, Kur From Para Where Kisaltma = :kod"), {{QStringLiteral("kod"), kod}});
  // Empty means Para lacks the code, which is different from a Para rate of 0: that one is still
  // written to the document. The values are copied out so that the query can be released before
  // the writes.
  std::optional<std::pair<QVariant, double>> para;
  if (q.next()) para = std::pair{q.value(0), q.value(1).toDouble()};
  c_.release(q);
  if (!para) return false;

  Transaction transaction(c_);
  const SqlParams params{{QStringLiteral("doviz"), para->first},
                         {QStringLiteral("kur"), para->second},
                         {QStringLiteral("no"), kayitNo_},
                         {QStringLiteral("kod"), kod}};
  // The count of updated rows decides: 0 means the document has no row for the code yet, so one is
  // inserted with the same parameters.
  if (c_.exec(onRates("Update %1 Set Doviz = :doviz, Kur = :kur Where %2 = :no And Kisaltma = :kod"), params) == 0)
    c_.exec(onRates("Insert Into %1 (Doviz, Kur, %2, Kisaltma) Values (:doviz, :kur, :no, :kod)"), params);
  transaction.commit();
  return true;
}

void Islem_Kur::Kurlari_Yaz() {
  Transaction transaction(c_);
  QStringList codes;
  QSqlQuery& q = c_.run(onRates("Select Kisaltma From Para Where Kisaltma Is Not Null And Not Exists (Select 1 From "
                                "%1 K Where K.%2 = :no And K.Kisaltma = Para.Kisaltma) Order By Kisaltma"),
                        {{QStringLiteral("no"), kayitNo_}});
  // The codes are gathered first and the query released, because Islem_Kur_Ekle runs its own
  // statements on this connection. A code that Para holds twice is taken once.
  while (q.next()) {
    const QString code = q.value(0).toString();
    if (!codes.contains(code)) codes << code;
  }
  c_.release(q);
  for (const QString& code : codes) Islem_Kur_Ekle(code);
  transaction.commit();
}

double Islem_Kur::rateOf(const QString& kod) {
  const QString sql = onRates("Select Kur From %1 Where %2 = :no And Kisaltma = :kod Order By Kayit_No");
  QSqlQuery& q = c_.run(sql, {{QStringLiteral("no"), kayitNo_}, {QStringLiteral("kod"), kod}});
  // Three cases follow: a nonzero rate is used as it stands, a row with rate 0 is refused under
  // refuseZero_, and a missing row is written from Para even then.
  std::optional<double> rate;
  if (q.next()) rate = q.value(0).toDouble();
  c_.release(q);
  if (rate && *rate != 0) return *rate;
  if (rate && refuseZero_) throw UserError(kod + L(" İçin Döviz Kuru Bulunamadı...!"), L("Döviz Kuru"));
  // No row, or a row without a rate: (re)written from Para when Para has it.
  if (!Islem_Kur_Ekle(kod)) return 0;
  // Read back from the document's table; still 0 when Para's own rate is 0, which the caller
  // treats as missing.
  return c_.scalar(sql, {{QStringLiteral("no"), kayitNo_}, {QStringLiteral("kod"), kod}}).toDouble();
}

double Islem_Kur::Belge_Doviz_Cevir(const QString& hedef, const QString& kaynak, double tutar) {
  // Tested before the empty codes, so two empty codes return the amount unchanged, not 0.
  if (hedef == kaynak) return tutar;
  if (tutar == 0 || hedef.isEmpty() || kaynak.isEmpty()) return 0;

  // Covers the first fill and both lookups. It is committed before the fallback below, so a
  // conversion that ends in the UserError does not by itself undo the rate rows written here.
  Transaction transaction(c_);
  if (c_.scalar(onRates("Select Count(*) From %1 Where %2 = :no"), {{QStringLiteral("no"), kayitNo_}}).toLongLong() ==
      0)
    Kurlari_Yaz();
  const double e = rateOf(hedef);
  const double a = rateOf(kaynak);
  transaction.commit();
  // Rates are local money per unit: 100 at source rate 30 and target rate 40 gives 100 * (30 / 40)
  // = 75.
  if (e != 0 && a != 0) return tutar * (a / e);

  // The company's own rates of the header date, asked only when the data
  // modules work on this very connection.
  QString missing = e == 0 ? hedef : kaynak;
  if (DataModule2 && DataModule1 && &DataModule1->ADOZNT == &c_) {
    const RateConversion converted = DataModule2->Doviz_Cevir(hedef, kaynak, tutar, tarih_);
    if (converted.ok()) return converted.amount;
    missing = converted.missingCurrency;
  }
  throw UserError(missing + L(" İçin Döviz Kuru Bulunamadı...!"), L("Döviz Kuru"));
}

QChar Islem_Kur::Kur_Sinifi(const QString& yerelKod) {
  auto foreign = [&](const QVariant& code) {
    const QString c = code.toString();
    return !c.isEmpty() && c != yerelKod;
  };
  bool foreignPrice = false;
  bool fixedForeign = false;
  // The loop below reads these columns by position, so a change in the Select order must be
  // carried into pairs. Grouping folds lines with equal values into one row.
  QSqlQuery& q = c_.run(
      QStringLiteral("Select Fiyat_Kur, Indirim_Turu, Indirim_Kur, Ind_Tur2, Ind_Dov2, Masraf_Turu, Masraf_Kur, "
                     "Mas_Tur2, Mas_Dov2, Indirim, Masraf, Ind_Mik2, Mas_Mik2 From Satis_Alt Where Islem_No = :no "
                     "Group By Fiyat_Kur, Indirim_Turu, Indirim_Kur, Ind_Tur2, Ind_Dov2, Masraf_Turu, Masraf_Kur, "
                     "Mas_Tur2, Mas_Dov2, Indirim, Masraf, Ind_Mik2, Mas_Mik2"),
      {{QStringLiteral("no"), kayitNo_}});
  // (kind, currency, value) columns of the two discounts and two expenses.
  static constexpr int pairs[4][3] = {{1, 2, 9}, {3, 4, 11}, {5, 6, 10}, {7, 8, 12}};
  // Only 'F' ends the loop early. A foreign price does not, since a later line may still hold a
  // fixed foreign amount, which outranks 'K'.
  while (!fixedForeign && q.next()) {
    for (const auto& p : pairs)
      if (q.value(p[0]).toString() != QLatin1String("%") && foreign(q.value(p[1])) && q.value(p[2]).toDouble() > 0)
        fixedForeign = true;
    if (foreign(q.value(0))) foreignPrice = true;
  }
  c_.release(q);
  if (fixedForeign) return QLatin1Char('F');
  return foreignPrice ? QLatin1Char('K') : QLatin1Char('L');
}

int Islem_Kur::Yerel_Tutarlari_Olcekle(const QString& yerelKod) {
  // The document's rate of the line's price currency; the same correlated
  // subquery on both engines (no UPDATE ... FROM).
  const QString rate = QStringLiteral(
      "(Select Max(K.Kur) From Islem_Kur K Where K.Islem_No = Satis_Alt.Islem_No And K.Kisaltma = "
      "Satis_Alt.Fiyat_Kur)");
  // Kalan / Kalan_Kendi is the old rate: with Kalan 3000, Kalan_Kendi 100 and a new rate of 33,
  // Kalan becomes 3000 * 33 / 30 = 3300. Kalan is itself among the columns set, so this relies on
  // the SQL rule that each expression reads the row's values from before the update. Kalan_Kendi
  // must stay out of the list; a second run then finds the new rate and changes nothing.
  QStringList sets;
  for (const char* column :
       {"Kdv_Hes", "Kdv", "TLTutar", "Kalan", "Indirim_Miktari", "Masraf_Miktari", "T_Kalan", "Y_TLTutar"})
    sets << QStringLiteral("%1 = (%1 * %2) / (Kalan / Kalan_Kendi)").arg(QLatin1String(column), rate);
  // Without a rate row the subquery is NULL and the last condition fails, so the line is skipped
  // instead of having its amounts set to NULL. The tests on Kalan and Kalan_Kendi keep both
  // divisions away from zero.
  return c_.exec(QStringLiteral("Update Satis_Alt Set ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" Where Islem_No = :no And Fiyat_Kur <> :yerel And Kalan > 0 And Kalan_Kendi > 0 "
                                    "And ") +
                     rate + QStringLiteral(" > 0"),
                 {{QStringLiteral("no"), kayitNo_}, {QStringLiteral("yerel"), yerelKod}});
}
