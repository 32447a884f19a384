/*
 * Shows a read-only grid of texts handed in by the caller, with one button that rejects the
 * dialog. The constructor sets up two default columns, which setTitles can replace. setRows fills
 * as many cells per row as there are columns at that moment, so other titles have to be set before
 * the rows. A global pointer names the window constructed last, until that window is destroyed.
 */
#include "documents/Siparis_Teklif.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/Fields.h"

TFormSiparis_Teklif* FormSiparis_Teklif = nullptr;

namespace {

constexpr int kRowHeight = 18;

}  // namespace

TFormSiparis_Teklif::TFormSiparis_Teklif(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormSiparis_Teklif"));
  setWindowTitle(L("Evrak Modeli"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  StringGrid1 = new QTableWidget(this);
  StringGrid1->setObjectName(L("StringGrid1"));
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The minimum is brought down to the same 18 pixels, so the default height is not below the
  // smallest section size allowed.
  StringGrid1->verticalHeader()->setMinimumSectionSize(kRowHeight);
  StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
  StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StringGrid1->horizontalHeader()->setHighlightSections(false);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->setWordWrap(false);
  layout->addWidget(StringGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(L("İptal"), this);
  BitBtn1->setObjectName(L("BitBtn1"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

  // The last column stretches, so its 137 is only a starting width: it takes whatever the first
  // column's 501 leaves free.
  setTitles({L("Ürün Grubu"), L("Gereklilik")}, {501, 137});
  resize(680, 320);
  FormSiparis_Teklif = this;
}

TFormSiparis_Teklif::~TFormSiparis_Teklif() {
  // A window built later has already put itself into the pointer; the comparison keeps an older
  // one from clearing it.
  if (FormSiparis_Teklif == this) FormSiparis_Teklif = nullptr;
}

void TFormSiparis_Teklif::setTitles(const QStringList& titles, const QVector<int>& widths) {
  StringGrid1->setColumnCount(int(titles.size()));
  StringGrid1->setHorizontalHeaderLabels(titles);
  // Surplus widths are ignored, and columns without one keep their present width.
  for (int c = 0; c < widths.size() && c < titles.size(); ++c) StringGrid1->setColumnWidth(c, widths.at(c));
}

void TFormSiparis_Teklif::setRows(const QVector<QStringList>& rows) {
  StringGrid1->clearContents();
  StringGrid1->setRowCount(int(rows.size()));
  // A row shorter than the grid is padded with empty cells and surplus texts are dropped: with two
  // columns, a row of one text gets an empty second cell. The table owns the items, and
  // clearContents has deleted the earlier ones.
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < StringGrid1->columnCount(); ++c)
      StringGrid1->setItem(r, c, new QTableWidgetItem(c < rows.at(r).size() ? rows.at(r).at(c) : QString()));
  if (!rows.isEmpty()) StringGrid1->setCurrentCell(0, 0);
}
