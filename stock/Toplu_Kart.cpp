/*
 * Wraps one edit, change and post of the current stock card so that a failed save comes back as an
 * error opening with the card's code.
 */
#include "stock/Toplu_Kart.h"

#include "data/DataModule2.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace {

QString refused(const QString& kod) {
  return kod + QStringLiteral(" Kodlu Stok Kartı Kaydedilemedi...! Yapılan Değişiklikler Geri Alındı.");
}

}  // namespace

void saveCardOfRun(const QString& kod, const std::function<void(Dataset&)>& change, const QString& caption) {
  Dataset& s = DataModule2->TableStok;
  try {
    s.edit();
    change(s);
    s.post();
  } catch (const UserError& e) {
    // edit() itself can throw, so the cancel depends on the card really being in edit.
    if (s.editing()) s.cancel();
    throw UserError(refused(kod) + QLatin1Char('\n') + e.message(), caption);
  } catch (const Abort&) {
    if (s.editing()) s.cancel();
    throw UserError(refused(kod), caption);
  } catch (const DatabaseError& e) {
    if (s.editing()) s.cancel();
    throw DatabaseError(refused(kod) + QLatin1Char('\n') + e.message());
  }
}
