/*
 * Attaches two helpers to an editable grid: one posts the row being typed when focus moves to
 * another control of the same window, the other lets Down append a row at the end of the list.
 * Both are QObject children of the grid, so Qt deletes them with it and callers keep no handle.
 */
#include "stock/GridRows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"

namespace gridrows {

namespace {

class LeaveWatcher : public QObject {
 public:
  LeaveWatcher(QWidget* window, DataGrid* grid) : QObject(grid), window_(window), grid_(grid) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
      // A null widget means focus crossed the application's border, so nothing is posted.
      if (!old || !now || !grid_->isAncestorOf(old) || grid_->isAncestorOf(now)) return;
      if (now->window() != window_->window() || !window_->isVisible()) return;  // a picker, a closing window
      grid_->postPending();
    });
  }

 private:
  QWidget* window_;
  DataGrid* grid_;
};

class DownWatcher : public QObject {
 public:
  explicit DownWatcher(DataGrid* grid) : QObject(grid), grid_(grid) { grid->view()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    Dataset* rows = grid_->dataset();
    if (!rows || !rows->active()) return false;
    if (rows->state() == DatasetState::Insert) {
      // Consuming the key keeps the view from moving and avoids a second blank row.
      if (!rows->modified()) return true;  // the new row is still empty
    } else if (!rows->isEmpty() && rows->recNo() < rows->recordCount()) {
      return false;
    }
    guard(
        [this, rows] {
          QTableView* view = grid_->view();
          // Read before the post and the append, which can move the current cell.
          const int column = view->currentIndex().column();
          // A false result ends here: no row is appended behind one that was not posted.
          if (!grid_->postPending()) return;
          rows->append();
          // The new row keeps the column the cursor was in.
          const int last = view->model()->rowCount() - 1;
          if (column >= 0 && last >= 0) view->setCurrentIndex(view->model()->index(last, column));
        },
        ShowAs::Warning);
    return true;
  }

 private:
  DataGrid* grid_;
};

}  // namespace

void postWhenLeft(QWidget* window, DataGrid* grid) { new LeaveWatcher(window, grid); }

void appendOnDown(DataGrid* grid) { new DownWatcher(grid); }

}  // namespace gridrows
