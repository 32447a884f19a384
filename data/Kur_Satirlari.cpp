// Conversions by a document's own rate rows. The rows are read where they
// stand (Dataset::lookup), so the window showing them keeps its current row
// and a rate being typed in is not saved behind the user's back.
#include "data/Kur_Satirlari.h"

#include <QDate>
#include <optional>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/Dataset.h"

namespace {

const QString kCaption = QStringLiteral("Kur Giriş Hatası");

[[noreturn]] void noRate(const QString& detail) {
  throw UserError(L("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...! (%1)").arg(detail), kCaption);
}

// The rate of the row of `code`; none when the document has no such row.
std::optional<double> documentRate(Dataset& rates, const QString& code) {
  const QVariant row = rates.lookup(QStringLiteral("Kisaltma"), {code}, QStringLiteral("Kisaltma;Kur"));
  if (!row.isValid()) return std::nullopt;
  const double kur = row.toList().value(1).toDouble();
  if (kur == 0) noRate(code);
  return kur;
}

}  // namespace

double Kur_Satirlari_Cevir(Dataset& rates, const QString& hedef, const QString& kaynak, double tutar,
                           const QDate& gun) {
  if (hedef == kaynak) return tutar;
  if (tutar == 0) return 0;
  if (hedef.isEmpty() || kaynak.isEmpty()) throw UserError(L("Para birimini belirtiniz...!"), kCaption);
  if (!rates.active()) rates.open();
  const std::optional<double> hedefKur = documentRate(rates, hedef);
  const std::optional<double> kaynakKur = documentRate(rates, kaynak);
  if (hedefKur && kaynakKur) return tutar * *kaynakKur / *hedefKur;

  // A currency the document keeps no rate for takes the company's rate of
  // the day, for both sides of the conversion.
  const QDate day = gun.isValid() ? gun : QDate::currentDate();
  const RateConversion r = DataModule2->Doviz_Cevir(hedef, kaynak, tutar, day);
  if (!r.ok()) noRate(r.missingCurrency + QStringLiteral(", ") + day.toString(QStringLiteral("dd.MM.yyyy")));
  return r.amount;
}
