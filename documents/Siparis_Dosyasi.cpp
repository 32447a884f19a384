/*
 * Builds a window that displays the rows of a query owned by DataModule2, with three edits for the
 * item above a grid of orders. The constructor binds the edits and the grid to that one shared
 * dataset, and the destructor unbinds them. Nothing here opens, filters or closes the query, so it
 * must be ready before the window is created.
 */
#include "documents/Siparis_Dosyasi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/NamedControls.h"

namespace {

// The tint of every second column.
constexpr unsigned kTint = 0xFFFFFFE1;

// NoFocus keeps the edit out of the tab order and from taking clicks, on top of being read-only.
// The field name must be one of ADOQuerySiparisler.
DBEdit* itemEdit(QWidget* parent, const char* name, const char* field) {
  auto* e = new DBEdit(parent);
  e->setObjectName(L(name));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->bind(&DataModule2->ADOQuerySiparisler, L(field));
  return e;
}

}  // namespace

TFormSiparis_Dosyasi::TFormSiparis_Dosyasi(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormSiparis_Dosyasi"));
  setWindowTitle(L("Sipariş Listesi"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Dataset& orders = DataModule2->ADOQuerySiparisler;
  DBEdit1 = itemEdit(this, "DBEdit1", "Mal_Kodu");
  DBEdit2 = itemEdit(this, "DBEdit2", "Mal_Adi");
  DBEdit3 = itemEdit(this, "DBEdit3", "Birim");

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  QVector<GridColumn> columns{
      GridColumn{L("Sip_Tar"), L("S. Tarih"), 110, L("dd.mm.yyyy")},
      GridColumn{L("Sip_no"), L("S. No"), 70},
      GridColumn{L("Musteri_no"), L("Müşteri No"), 100},
      GridColumn{L("Ad"), L("Ad"), 130},
      GridColumn{L("Soyad"), L("Soyad"), 100},
      GridColumn{L("Miktar"), L("Verilen"), 80, Miktar_Formati},
      GridColumn{L("Iade"), L("Karşılanan"), 100, Miktar_Formati},
      GridColumn{L("K_Siparis"), L("K. Sipariş"), 95, Miktar_Formati},
      GridColumn{L("Miktar_Birim"), L("Birim"), 60},
      GridColumn{L("Kdv_Dahil_Fiyat"), L("Kdv Dahil Fiyatı"), 130, Fiyat_Formati},
      GridColumn{L("Fiyat_Kur"), L("Döviz"), 60},
  };
  // Names are built from the field, so the second column becomes "dxDBGrid1Sip_no". Counting from
  // 0, odd indexes get the tint: 1, 3, 5, 7 and 9 of the 11 columns. A column inserted in the list
  // shifts the tint of those after it.
  for (int i = 0; i < columns.size(); ++i) {
    columns[i].name = L("dxDBGrid1") + columns[i].fieldName;
    if (i % 2 == 1) columns[i].background = kTint;
  }
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setDataset(&orders);

  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat"));
  // Closing goes through reject, the same path as Esc, so the dialog's result is Rejected either
  // way.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* item = new QGridLayout;
  item->addWidget(namedLabel(this, "Label1", L("Ürün Kodu")), 0, 0);
  item->addWidget(DBEdit1, 0, 1);
  item->addWidget(namedLabel(this, "Label2", L("Ürün Adı")), 0, 2);
  item->addWidget(DBEdit2, 0, 3);
  item->addWidget(namedLabel(this, "Label3", L("Birim")), 0, 4);
  item->addWidget(DBEdit3, 0, 5);
  item->setColumnStretch(3, 1);
  layout->addLayout(item);
  layout->addWidget(dxDBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  resize(1060, 380);
}

// The dataset is not this window's, so the controls are detached here. They are child widgets,
// which the QWidget destructor deletes only after this body, so the pointers are still valid.
TFormSiparis_Dosyasi::~TFormSiparis_Dosyasi() {
  dxDBGrid1->setDataset(nullptr);
  for (DBEdit* e : {DBEdit1, DBEdit2, DBEdit3}) e->bind(nullptr, QString());
}
