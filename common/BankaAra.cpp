/*
 * Sets up the one-column picker with the bank list as its default and prepares that list once, at
 * the first show, after the base class has handled the event.
 */
#include "common/BankaAra.h"

#include <QHeaderView>
#include <QTableView>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"

TFormBankaAra* FormBankaAra = nullptr;

TFormBankaAra::TFormBankaAra(QWidget* parent) : OneColumnPicker(parent) {
  setObjectName(L("FormBankaAra"));
  setWindowTitle(L("Banka & Şube"));
  QFont bold = DBGrid1->view()->horizontalHeader()->font();
  bold.setBold(true);
  DBGrid1->view()->horizontalHeader()->setFont(bold);
  if (DataModule1) bindList(&DataModule1->TableBanka, L("Banka"));
  FormBankaAra = this;
}

TFormBankaAra::~TFormBankaAra() {
  // Another picker may have taken the pointer since, so it is cleared only while it still names
  // this one.
  if (FormBankaAra == this) FormBankaAra = nullptr;
}

void TFormBankaAra::showEvent(QShowEvent* event) {
  OneColumnPicker::showEvent(event);
  if (shown_) return;
  shown_ = true;
  prepareList();
}
