/*
 * Turns words typed against the description texts of stock cards into an SQL condition on Stok.
 * Kosul builds the condition with its bound values, and BitBtn1Click publishes it as the "choice"
 * property and through the searched signal. The dialog stays open, so the search can be refined
 * and repeated; its result is settled on closing, by whether a search was made.
 */
#include "stock/Detay_Aciklama.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "stock/Detay_Ara.h"

namespace {

// Zero-based positions; their captions are fixed, so the loop over the caption table must pass
// them by.
constexpr int kCustomerNumber = 12, kCustomerName = 13;  // texts 13 and 14

}  // namespace

TFormDetay_Aciklama::TFormDetay_Aciklama(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormDetay_Aciklama"));
  setWindowTitle(L("Açıklamalarına Göre Ara"));
  resize(760, 420);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Two columns of boxes: texts 1..13 on the left, 14..25 on the right.
  for (int i = 0; i < kTexts; ++i) {
    Labels[i] = namedLabel(this, QByteArray("Label" + QByteArray::number(i + 1)).constData(), QString());
    Edits[i] = new QLineEdit(this);
    Edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    Edits[i]->setProperty("tag", i + 1);
    Edits[i]->setMaxLength(75);
    Labels[i]->setBuddy(Edits[i]);
    // Position 12 lands in row 12 of the left pair, and position 13 starts the right pair at row
    // 0, column 2. The box sits one column after its label.
    const int row = i < 13 ? i : i - 13, column = i < 13 ? 0 : 2;
    grid->addWidget(Labels[i], row, column);
    grid->addWidget(Edits[i], row, column + 1);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("Ara"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("Kapat"));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &TFormDetay_Aciklama::reject);

  // The captions as they are now.
  Labels[kCustomerNumber]->setText(L("Cari Kart No"));
  Labels[kCustomerName]->setText(L("Cari Kart İsmi"));
  guard([this] {
    Dataset& c = DataModule2->ADOQueryStok_Detay_Caption;
    c.close();
    c.open();
    for (int i = 0; i < kTexts; ++i)
      if (i != kCustomerNumber && i != kCustomerName && !c.isEmpty())
        Labels[i]->setText(c.field(QStringLiteral("Aciklama%1").arg(i + 1)).asString());
  });
  Edits[0]->setFocus();
}

TFormDetay_Aciklama::~TFormDetay_Aciklama() = default;

// Filled boxes are joined with AND: "abc" in the first adds Stok_Detay.Aciklama1 LIKE :Aciklama1.
// With all boxes empty, the condition still limits the result to items that have a Stok_Detay row.
// The NOT NULL test gives each AND something to follow.
QVariantHash TFormDetay_Aciklama::Kosul() const {
  QString where = QStringLiteral(
      "Stok.Mal_Kodu IN (SELECT Stok_Detay.Mal_Kodu FROM Stok_Detay WHERE Stok_Detay.Mal_Kodu IS NOT NULL");
  QVariantHash params;
  for (int i = 0; i < kTexts; ++i) {
    const QString text = Edits[i]->text();
    if (text.isEmpty()) continue;
    const QString column = QStringLiteral("Aciklama%1").arg(Edits[i]->property("tag").toInt());
    where += QStringLiteral(" AND Stok_Detay.%1 LIKE :%1 ESCAPE '!'").arg(column);
    params.insert(column, containsPattern(text));
  }
  where += QLatin1Char(')');
  return {{QStringLiteral("where"), where}, {QStringLiteral("params"), params}};
}

void TFormDetay_Aciklama::BitBtn1Click() {
  const QVariantHash condition = Kosul();
  // Stored before the signal, so a receiver can already read the property.
  setProperty("choice", condition);
  searchedOnce_ = true;
  Q_EMIT searched(condition);
}

// Escape and the window's close button come through here as well as Kapat, so each of them reports
// Accepted once a search was made.
void TFormDetay_Aciklama::reject() { done(searchedOnce_ ? Accepted : Rejected); }
