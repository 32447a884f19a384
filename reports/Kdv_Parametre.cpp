/*
 * Edits the shared VAT table of DataModule2 in a grid, so the row being typed lives in that
 * dataset and not in the dialog. The first show reopens the table and sets the mask of the code
 * columns. From then on a double click goes through eventFilter to KodSec, which writes the picked
 * code but leaves the row in edit state. Posting is left to Kaydet, which runs when the focus
 * moves from the grid to another control of the window and again in done, before the dialog may
 * close.
 */
#include "reports/Kdv_Parametre.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

namespace {

// The rate's own column stands out as the one that takes no typing.
constexpr unsigned kKdvPrmOranRengi = 0xFFFFFFE1u;

}  // namespace

// One list serves both the mask in showEvent and the double-click test in eventFilter. A code
// column added to the grid gets neither until it is named here.
const QStringList& TFormKdv_Prm::kodAlanlari() {
  static const QStringList fields{QStringLiteral("Sat_Kdv_Kod"), QStringLiteral("Sat_Krs_Kdv_Kod"),
                                  QStringLiteral("Alis_Kdv_Kod"), QStringLiteral("Alis_Krs_Kdv_Kod")};
  return fields;
}

TFormKdv_Prm::TFormKdv_Prm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormKdv_Prm"));
  setWindowTitle(QStringLiteral("Kdv Tanımı"));
  resize(760, 360);

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  GridColumn oran = DBGrid1->makeColumn(QStringLiteral("Kdv_Orani"), QStringLiteral("Kdv Oranı"), 95);
  oran.readOnly = true;
  oran.background = kKdvPrmOranRengi;
  const auto column = [this](const char* field, const char* caption, int width) {
    return DBGrid1->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
  };
  DBGrid1->setColumns({oran, column("Sat_Kdv_Kod", "Satış Kdv Muh", 135), column("Sat_Krs_Kdv_Kod", "Satış Krş. Muh", 135),
                       column("Alis_Kdv_Kod", "Alış Kdv Muh.", 135), column("Alis_Krs_Kdv_Kod", "Alış Krş. Muh", 135),
                       column("Pos_Kdv", "Pos Kdv", 75)});
  DBGrid1->setDataset(&DataModule2->TableKDV);
  layout->addWidget(DBGrid1, 1);

  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Kapat"), ButtonFocus::Takes);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  // The reject ends in done, as Esc does, so both ways out pass through Kaydet.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

  // The double click of a code column is the picker's, not the cell editor's.
  DBGrid1->view()->viewport()->installEventFilter(this);
  // Leaving the grid for another control of the window saves the row typed.
  leaveWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Moves between cells and editors inside the grid do not post the row. One of the two pointers
    // is null when the application itself gains or loses the focus, which is no reason to save
    // either.
    if (!old || !now || !DBGrid1->isAncestorOf(old) || DBGrid1->isAncestorOf(now)) return;
    if (now->window() != window() || !isVisible()) return;  // a picker, a message, a closing window
    Kaydet();
  });
}

TFormKdv_Prm::~TFormKdv_Prm() {
  // The focus moves while the children go: the grid is no longer asked.
  disconnect(leaveWatch_);
  // The table belongs to DataModule2 and not to the dialog, so the grid lets go of it before its
  // own parts are destroyed.
  DBGrid1->setDataset(nullptr);
}

void TFormKdv_Prm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  guard([] {
    Dataset& t = DataModule2->TableKDV;
    // The table may already be open from elsewhere; closing it first makes the open read the rates
    // afresh.
    t.close();
    t.open();
    for (const QString& f : kodAlanlari()) t.field(f).setEditMask(Muh_Kod_Maskesi);
  });
}

bool TFormKdv_Prm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick && watched == DBGrid1->view()->viewport()) {
    const QModelIndex index = DBGrid1->view()->indexAt(static_cast<QMouseEvent*>(event)->pos());
    if (index.isValid() && DBGrid1->datasetRow(index.row()) >= 0) {
      // The clicked cell becomes current first, because currentField and KodSec both work on the
      // current row and column.
      DBGrid1->view()->setCurrentIndex(index);
      Field* field = DBGrid1->currentField();
      if (field && kodAlanlari().contains(field->fieldName(), Qt::CaseInsensitive)) {
        const QString name = field->fieldName();
        guard([this, name] { KodSec(name); });
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TFormKdv_Prm::KodSec(const QString& field) {
  Dataset& t = DataModule2->TableKDV;
  if (!t.active() || t.isEmpty()) return false;
  // Text still in a cell editor goes to the dataset before the pick, so it cannot later overwrite
  // the picked code.
  DBGrid1->commitEditor();
  const QString kod = pickAccountCode(this);
  if (kod.isEmpty()) return false;
  // A row already being typed stays in its edit state and keeps the values of its other columns.
  if (!t.editing()) t.edit();
  t.field(field).setValue(kod);
  return true;
}

bool TFormKdv_Prm::Kaydet() {
  Dataset& t = DataModule2->TableKDV;
  DBGrid1->commitEditor();
  // With nothing being typed there is nothing to refuse, so the answer is true and done may close.
  if (!t.active() || !t.editing()) return true;
  QString neden;
  try {
    t.post();
    return true;
  } catch (const UserError& e) {
    neden = e.message();
  } catch (const DatabaseError& e) {
    neden = e.message();
  }
  dialogs::warning(QStringLiteral("Kdv tanımı kaydedilemedi, lütfen satırı düzeltiniz...!\n") + neden, windowTitle());
  return false;
}

void TFormKdv_Prm::done(int result) {
  // A refused row keeps the window open, the row as it was typed.
  if (!Kaydet()) return;
  QDialog::done(result);
}
