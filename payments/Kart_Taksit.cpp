#include "payments/Kart_Taksit.h"

#include <cmath>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Dataset.h"

namespace {

// A channel column of the current row, or nothing when the open result
// lacks it (a company database not yet brought up to date).
const Field* column(const Dataset& channels, const char* name) {
  if (!channels.active()) return nullptr;
  const Field* f = channels.findField(L(name));
  return f && f->index() >= 0 ? f : nullptr;
}

double number(const Dataset& channels, const char* name) {
  const Field* f = column(channels, name);
  return f ? f->asFloat() : 0.0;
}

QString text(const Dataset& channels, const char* name) {
  const Field* f = column(channels, name);
  return f ? f->asString() : QString();
}

}  // namespace

Kart_Kanali Kart_Kanali_Oku(const Dataset& channels) {
  Kart_Kanali k;
  k.Visa_Oran = number(channels, "Visa_Oran");
  k.Mus_Visa_Oran = number(channels, "Mus_Visa_Oran");
  // Vade_Gun is a float column; the rule counts whole days.
  k.Vade_Gun = int(std::lround(number(channels, "Vade_Gun")));
  k.Odeme_Tar_Sekli = text(channels, "Odeme_Tar_Sekli");
  k.Taksit_Arasi_Gun = int(std::lround(number(channels, "Taksit_Arasi_Gun")));
  k.Tatil_Politikasi = text(channels, "Tatil_Politikasi");
  k.Tam_Ay = text(channels, "Tam_Ay") == QLatin1String("True");
  return k;
}

QVector<Kart_Taksiti> Taksit_Plani(const Kart_Kanali& kanal, int n, double brut, const QDate& tarih) {
  QVector<Kart_Taksiti> plan;
  if (brut == 0) return plan;
  if (n <= 0) n = 1;
  const double pay = brut / n;
  const QDateTime ilk = DataModule1->Vade_Hesapla(kanal.Vade_Gun, kanal.Odeme_Tar_Sekli, QDateTime(tarih, QTime(0, 0)),
                                                  kanal.Tatil_Politikasi, 0);
  // The later instalments of a day-of-month rule fall on the fixed day
  // Taksit_Arasi_Gun; without one they keep the channel's own day.
  const bool gunuAyin = kanal.Odeme_Tar_Sekli == L("Her Ayın") || kanal.Odeme_Tar_Sekli == L("Gelecek Ayın");
  plan.reserve(n);
  for (int k = 0; k < n; ++k) {
    QDateTime vade = ilk;
    if (k > 0) {
      const QDateTime baz = kanal.Tam_Ay ? ilk.addMonths(k) : ilk.addDays(qint64(k) * kanal.Vade_Gun);
      vade = DataModule1->Vade_Hesapla(gunuAyin ? kanal.Vade_Gun : 0, kanal.Odeme_Tar_Sekli, baz,
                                       kanal.Tatil_Politikasi, kanal.Taksit_Arasi_Gun);
    }
    Kart_Taksiti t;
    t.Taksit = k + 1;
    t.Bnk_Vade = vade.date();
    t.Pay = pay;
    t.Fiyat = pay - pay * kanal.Mus_Visa_Oran / 100;
    t.Bnk_Ytn_Fiyat = pay - pay * kanal.Visa_Oran / 100;
    plan.append(t);
  }
  return plan;
}
