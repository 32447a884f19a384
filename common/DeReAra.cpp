/*
 * Fills a one-column picker from one of two sources: DataModule2's TableReyon at first, or the
 * window's own query once showQuery() has bound a caller's statement to it. The bound source also
 * decides the result, since chosen() answers with rowOf() for the query and leaves other lists to
 * OneColumnPicker.
 */
#include "common/DeReAra.h"

#include <QEvent>
#include <algorithm>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/Dataset.h"

TFormDeReAra* FormDeReAra = nullptr;

TFormDeReAra::TFormDeReAra(QWidget* parent)
    : OneColumnPicker(parent), katalog_(std::make_unique<Dataset>()), ADOQueryKatalog_No(*katalog_) {
  setObjectName(L("FormDeReAra"));
  setWindowTitle(L("Arama"));
  ADOQueryKatalog_No.name = L("ADOQueryKatalog_No");
  if (DataModule1) ADOQueryKatalog_No.setConnection(&DataModule1->ADOZNT);
  ADOQueryKatalog_No.setSql(L("Select Seri_no,Mal_Kodu,Mal_Adi,Tarih From Satis_Alt LIMIT 1"));
  if (DataModule2) bindList(&DataModule2->TableReyon, L("Reyon"));
  FormDeReAra = this;
}

TFormDeReAra::~TFormDeReAra() {
  bindList(nullptr, {});  // the list lets go of the query before it goes
  // A later instance may have taken over the pointer, so only the one it names clears it.
  if (FormDeReAra == this) FormDeReAra = nullptr;
}

void TFormDeReAra::showQuery(const QString& sql, const QVariantMap& params, const QString& field) {
  Dataset& q = ADOQueryKatalog_No;
  q.close();
  q.setSql(sql);
  // Parameters are matched to the caller's values by name, ignoring case, so :Kod takes a value
  // given as "kod". A parameter without a value, or a value without a parameter, throws before the
  // query is opened.
  for (const QString& name : q.paramNames()) {
    const auto it = std::find_if(params.constKeyValueBegin(), params.constKeyValueEnd(),
                                 [&](const auto& p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (it == params.constKeyValueEnd())
      throw DatabaseError(QStringLiteral("ADOQueryKatalog_No: :%1 parametresine değer verilmedi.").arg(name));
    q.setParam(name, (*it).second);
  }
  for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
    if (!q.paramNames().contains(it.key(), Qt::CaseInsensitive))
      throw DatabaseError(QStringLiteral("ADOQueryKatalog_No: komutta :%1 parametresi yok.").arg(it.key()));
  }
  q.open();
  // The line of each serial number, in columns the user may show.
  setHiddenFields({L("Mal_Kodu"), L("Mal_Adi"), L("Tarih")});
  bindList(&q, field.isEmpty() ? L("Seri_no") : field);
}

bool TFormDeReAra::event(QEvent* event) {
  const bool done = OneColumnPicker::event(event);
  // Activation recurs whenever the user comes back to the window, so the list is prepared each
  // time, after the base class has handled the event.
  if (event->type() == QEvent::WindowActivate) prepareList();
  return done;
}

QVariant TFormDeReAra::chosen() const {
  if (listDataset() != &ADOQueryKatalog_No) return OneColumnPicker::chosen();
  return rowOf(ADOQueryKatalog_No);
}
