#include "data/Teklif_Modeli_Kont.h"

#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kEvet = QStringLiteral("EVET");
const QString kHayir = QStringLiteral("HAYIR");
// Only optional rows are missing so far: the user decides.
const QString kEvetHayir = QStringLiteral("EVETHAYIR");

struct MissingRow {
  QString group, label;
};

// The model rows of one model, in the order they were entered (both engines
// give them so).
void openModel(Dataset& model, const QString& teklifTuru) {
  querylists::checkNoPendingChange(model);
  model.close();
  model.setSql(
      QStringLiteral("Select * From Teklif_Siparis_Modeli_Alt\n"
                     "Where Teklif_Turu=:Teklif_Turu\n"
                     "Order By Kayit_no"));
  model.setParam(QStringLiteral("Teklif_Turu"), teklifTuru);
  model.open();
}

// The missing model rows, in the order of the model. Lines are matched by
// their position in the dataset, so lines not yet saved (without a record
// number) count each on its own. Both lists grow with the model and the
// document: there is no limit to the lines taken or the rows missing.
QVector<MissingRow> missingRows(Dataset& model, Dataset& lines) {
  const int lineCount = lines.active() ? lines.recordCount() : 0;
  const int grup = lineCount > 0 ? lines.field(QStringLiteral("Grup")).index() : -1;
  QVector<bool> taken(lineCount, false);
  QVector<MissingRow> missing;
  const int stokGrubu = model.field(QStringLiteral("Stok_Grubu")).index();
  const int gereklilik = model.field(QStringLiteral("Gereklilik")).index();
  for (int m = 0; m < model.recordCount(); ++m) {
    const QString group = model.valueAt(m, stokGrubu).toString();
    bool found = false;
    for (int l = 0; l < lineCount && !found; ++l) {
      if (taken[l] || lines.valueAt(l, grup).toString() != group) continue;
      taken[l] = true;
      found = true;
    }
    if (found) continue;
    const bool required = model.valueAt(m, gereklilik).toString() == QLatin1String("True");
    missing.append({group, required ? QStringLiteral("Gerekli") : QStringLiteral("Opsiyonel")});
  }
  return missing;
}

// The model window lists the missing rows (group, label).
void showMissing(const QVector<MissingRow>& missing) {
  QVariantList rows;
  for (const MissingRow& r : missing) rows.append(QStringList{r.group, r.label});
  WindowRequest request;
  request.windowClass = QStringLiteral("TFormSiparis_Teklif");
  request.askedBy = QStringLiteral("Evrak Modeli");
  request.extra.insert(QStringLiteral("rows"), rows);
  request.showing = Showing::Modal;
  windows::exec(request);
}

}  // namespace

QString Teklif_Modeli_Kont(Dataset& lines, const QString& teklifTuru) {
  Dataset& model = DataModule2->ADOQueryTeklif_Modeli;
  openModel(model, teklifTuru);
  const QVector<MissingRow> missing = missingRows(model, lines);

  QString result = kEvet;
  for (const MissingRow& r : missing) {
    if (r.label == QLatin1String("Gerekli"))
      result = kHayir;
    else if (result != kHayir)
      result = kEvetHayir;
  }
  if (result == kEvetHayir) {
    const dialogs::Answer answer =
        dialogs::question(L("Evraklarınızda Opsiyonel Olması Gerek Stoklara Rastlanmamıştır...!\n"
                            "Görmek İstermisiniz...?"),
                          L("Opsiyonel Ürün"));
    result = answer == dialogs::Answer::Yes ? kHayir : kEvet;
  }
  if (result == kHayir) showMissing(missing);
  return result;
}
