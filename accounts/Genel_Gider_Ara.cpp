/*
 * Lets the user look up an expense account in a private query and hands the chosen row to the
 * opener as the "choice" property. Typing in a search box cleans the text and passes it with the
 * box's column to Ara, which closes, rewrites and reopens TableAra for the grid. The query stays
 * closed until the first showing. OK, a double click, Enter in the list and cancelling end in
 * done, which decides whether there is a choice and sets it before the dialog ends.
 */
#include "accounts/Genel_Gider_Ara.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"
#include "platform/Frame.h"
#include "platform/TurkishText.h"

TFormGenel_Gider_Ara::TFormGenel_Gider_Ara(QWidget* parent)
    : QDialog(parent), TableAra(std::make_unique<Dataset>(&DataModule1->ADOZNT, L("Select * From Genel_Gider"))) {
  setObjectName(L("FormGenel_Gider_Ara"));
  setWindowTitle(L("Genel Gider Ara"));
  resize(640, 440);

  auto* layout = new QVBoxLayout(this);
  auto* search = new QGridLayout;
  Edit1 = new QLineEdit(this);
  Edit2 = new QLineEdit(this);
  Edit3 = new QLineEdit(this);
  Edit4 = new QLineEdit(this);
  const struct {
    QLineEdit* edit;
    const char* name;
    const char* caption;
    const char* column;
    bool upper;
  } boxes[] = {
      {Edit1, "Edit1", "Genel Gider", "Genel_Gider", true},
      {Edit2, "Edit2", "Cari Kod", "Cari_Kod", true},
      {Edit3, "Edit3", "Gider Türü", "Genel_Gider_Turu", true},
      {Edit4, "Edit4", "Genel Gider Adı", "Yatirilan_Sahip_Ad", false},
  };
  int i = 0;
  for (const auto& b : boxes) {
    b.edit->setObjectName(L(b.name));
    b.edit->installEventFilter(this);
    search->addWidget(new QLabel(L(b.caption), this), 0, i);
    search->addWidget(b.edit, 1, i++);
    const QString column = L(b.column);
    QLineEdit* edit = b.edit;
    const bool upper = b.upper, quotes = b.edit == Edit1 || b.edit == Edit2;
    // textEdited reports typing but not setText or clear, so writing the cleaned text back does
    // not start a second search, and emptying a box on focus leaves the last result listed until
    // something is typed.
    connectGuarded(edit, &QLineEdit::textEdited, this, [this, edit, column, upper, quotes] {
      QString text = edit->text();
      if (quotes) text.remove(QLatin1Char('\''));
      if (upper) text = turkish::toUpper(text);
      if (text != edit->text()) {
        const int at = edit->cursorPosition();
        edit->setText(text);
        // setText moves the cursor to the end, so the old position is restored, capped at the new
        // length: ab' typed in Edit1 becomes AB, and position 3 becomes 2.
        edit->setCursorPosition(qMin(at, int(text.size())));
      }
      Ara(column, text);
    });
  }
  layout->addLayout(search);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(TableAra.get());
  DBGrid1->setColumns({
      GridColumn{L("Genel_Gider"), L("Genel Gider"), 160},
      GridColumn{L("Cari_Kod"), L("Cari Kod"), 130},
      GridColumn{L("Genel_Gider_Turu"), L("Gider Türü"), 130},
      GridColumn{L("Yatirilan_Sahip_Ad"), L("Genel Gider Adı"), 160},
  });
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->view()->installEventFilter(this);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  BitBtnOK = new QPushButton(L("OK"), this);
  BitBtnOK->setObjectName(L("BitBtnOK"));
  BitBtniptal = new QPushButton(L("İptal"), this);
  BitBtniptal->setObjectName(L("BitBtniptal"));
  for (QPushButton* b : {BitBtnOK, BitBtniptal}) {
    // Without auto-default buttons, Enter in a search box does not press OK.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtniptal, &QPushButton::clicked, this, &QDialog::reject);
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

// Defined here, where Dataset is a complete type: the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
TFormGenel_Gider_Ara::~TFormGenel_Gider_Ara() = default;

void TFormGenel_Gider_Ara::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A later showing keeps the open query and its rows.
  if (!TableAra->active()) guard([this] { Ara(QString(), QString()); });
  DBGrid1->view()->setFocus();
}

bool TFormGenel_Gider_Ara::eventFilter(QObject* watched, QEvent* event) {
  // A search box is emptied as it takes the focus.
  if (event->type() == QEvent::FocusIn)
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->clear();
  if (event->type() == QEvent::KeyPress && watched == DBGrid1->view()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormGenel_Gider_Ara::Ara(const QString& column, const QString& text) {
  Dataset& ara = *TableAra;
  ara.close();
  if (column.isEmpty() || text.isEmpty()) {
    ara.setSql(L("Select * From Genel_Gider"));
  } else {
    // A column name cannot be bound as a parameter, so it is put into the statement; the search
    // boxes take it from the fixed table in the constructor, while the typed text is bound. For
    // Cari_Kod this gives Where Cari_Kod like :Cari_Kod ESCAPE '!' Order By Cari_Kod.
    ara.setSql(L("Select * From Genel_Gider Where %1 like :%1 ESCAPE '!' Order By %1").arg(column));
    ara.setParam(column, Dialect::likePrefix(text));
  }
  ara.open();
}

void TFormGenel_Gider_Ara::done(int result) {
  // OK on an empty list chooses nothing.
  if (result == QDialog::Accepted && (!TableAra->active() || TableAra->recordCount() == 0)) result = QDialog::Rejected;
  // On cancel the invalid value also wipes the choice of an earlier run.
  setProperty("choice", result == QDialog::Accepted ? rowAsChoice(*TableAra) : QVariant());
  QDialog::done(result);
}
