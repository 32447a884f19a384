/*
 * Builds a WindowRequest for a modal window chosen by its registered name, with the caller's
 * dataset and field, or its rows, as input. Two of the functions only return the request, so the
 * caller can add to it before running it; the others run it at once with windows::exec. A pick
 * comes back as the row a shared dataset is left on, or through a variable handed to exec.
 */
#include "data/SharedWindows.h"

#include <QDialog>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Hesap_Plani.h"
#include "platform/Dataset.h"

void editLongText(Dataset& dataset, const QString& field, QWidget* owner) {
  WindowRequest request{QStringLiteral("TFormIs_Neden")};
  request.dataSource = &dataset;
  request.dataField = field;
  request.owner = owner;
  request.showing = Showing::Modal;
  windows::exec(request);
}

WindowRequest deReAraRequest(Dataset& list, const QString& field, const QString& caption, const QString& title,
                             QWidget* owner) {
  WindowRequest request{QStringLiteral("TFormDeReAra")};
  request.showing = Showing::Modal;
  request.owner = owner;
  // A list that is already open is used as it stands. The opening happens while the request is
  // built, before the window runs.
  if (!list.active()) list.open();
  request.dataSource = &list;
  request.dataField = field;
  request.caption = caption;
  request.askedBy = caption;
  request.extra.insert(QStringLiteral("columnTitle"), title);
  return request;
}

WindowRequest listPickerRequest(Dataset& list, const QString& field, const QString& caption, const QString& title,
                                QWidget* owner) {
  WindowRequest request{QStringLiteral("TFormBankaAra")};
  request.showing = Showing::Modal;
  request.owner = owner;
  request.caption = caption;
  request.askedBy = caption;
  request.dataSource = &list;
  request.dataField = field;
  request.extra.insert(QStringLiteral("columnTitle"), title);
  request.extra.insert(QStringLiteral("columnWidth"), 244);
  return request;
}

QString pickAccountCode(QWidget* owner) {
  WindowRequest request{QStringLiteral("TFormKart_Ara")};
  request.showing = Showing::Modal;
  request.owner = owner;
  if (windows::exec(request) != QDialog::Accepted) return {};
  Dataset& chart = DataModule1->TableFis_Kodu;
  if (!chart.active() || chart.isEmpty()) return {};
  const QString kod = textOf(chart, QStringLiteral("Kod"));
  // The length tells a full account from a group: if accountCodeLength() gives 10, a picked code
  // of 3 characters returns empty, just as a cancel does.
  return kod.size() == accountCodeLength() ? kod : QString();
}

QString pickOneOf(const QString& caption, const QStringList& rows, QWidget* owner) {
  WindowRequest request{QStringLiteral("TFormPesin_Ekran")};
  request.showing = Showing::Modal;
  request.owner = owner;
  request.caption = caption;
  request.askedBy = caption;
  request.extra.insert(QStringLiteral("rows"), rows);
  QVariant choice;
  // An accepted row with no text gives the same empty string as a cancel, so the caller cannot
  // tell the two apart.
  if (windows::exec(request, &choice) != QDialog::Accepted) return {};
  return choice.toString();
}
