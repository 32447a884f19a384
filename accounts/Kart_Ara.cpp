#include "accounts/Kart_Ara.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"

TFormKart_Ara* FormKart_Ara = nullptr;

TFormKart_Ara::TFormKart_Ara(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormKart_Ara"));
  setWindowTitle(QStringLiteral("Kart Ara"));
  resize(480, 420);
  FormKart_Ara = this;

  auto* layout = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("Hesap Kodu"), this));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  search->addWidget(Edit1, 1);
  layout->addLayout(search);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setDataset(&DataModule1->TableFis_Kodu);
  DBGrid1->setColumns({GridColumn{QStringLiteral("Kod"), QStringLiteral("Hesap Kodu"), 140},
                       GridColumn{QStringLiteral("Kod_Adi"), QStringLiteral("Hesap Adı"), 280}});
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
  BitBtniptal = new QPushButton(QStringLiteral("İptal"), this);
  for (QPushButton* b : {BitBtnOK, BitBtniptal}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtniptal, &QPushButton::clicked, this, &QDialog::reject);
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
  connectGuarded(Edit1, &QLineEdit::textChanged, this, [this] { Ara(); });
}

TFormKart_Ara::~TFormKart_Ara() {
  if (FormKart_Ara == this) FormKart_Ara = nullptr;
}

void TFormKart_Ara::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guard([this] { Ara(); });
  Edit1->setFocus();
}

void TFormKart_Ara::Ara() {
  Dataset& chart = DataModule1->TableFis_Kodu;
  if (chart.editing()) return;
  const QString text = Edit1->text();
  chart.close();
  if (text.isEmpty()) {
    chart.setSql(QStringLiteral("Select * From Fis_Kodl Order By Kod"));
  } else {
    // A prefix compare: "%" and "_" in the search are plain characters.
    chart.setSql(QStringLiteral("Select * From Fis_Kodl Where substr(Kod, 1, :N) = :Kod Order By Kod"));
    chart.setParam(QStringLiteral("N"), int(text.size()));
    chart.setParam(QStringLiteral("Kod"), text);
  }
  chart.open();
}
