#include "data/SharedWindows.h"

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
