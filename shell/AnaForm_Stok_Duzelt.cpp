// The stock total repairs as the main window runs them (data/Stok_Duzelt.h)
// and the start-up checks that run them.
#include "data/Fields.h"
#include "data/Stok_Duzelt.h"
#include "shell/AnaForm.h"

void TFormAnaForm::Gelen_Mal_Duzelt() { ::Gelen_Mal_Duzelt(); }

void TFormAnaForm::Cikan_Mal_Duzelt() { ::Cikan_Mal_Duzelt(); }

void TFormAnaForm::Devir_Duzelt() { ::Devir_Duzelt(); }

void TFormAnaForm::checkStockTotals() {
  const qint64 nok = qRound64(settingNumber(QStringLiteral("Stok_Say_Nok")));
  const qint64 aralik = nok >= 1 ? nok : 15;
  const bool sira = qRound64(settingNumber(QStringLiteral("Stok_Say"))) % aralik == 0;
  const auto calissin = [&](const char* anahtar) {
    return setting(QString::fromLatin1(anahtar)) != QLatin1String("True") || sira;
  };
  const bool devirSay = calissin("Devir_Say"), satisSay = calissin("Satis_Say"), alisSay = calissin("Alis_Say");
  if (devirSay) Devir_Duzelt();
  if (satisSay) Cikan_Mal_Duzelt();
  if (alisSay) Gelen_Mal_Duzelt();
}
