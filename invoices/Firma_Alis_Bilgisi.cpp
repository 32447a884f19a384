/*
 * Shows purchase lines in a grid that cannot be edited, from a statement its opener supplies. The
 * constructor builds the widgets and sets a plain Select over Satis_Alt, but reads nothing. Ac
 * then takes the opener's statement and values, opens the dataset and derives the columns from the
 * fields it finds. A double click on a row accepts the dialog and the button rejects it, so the
 * two ways out give different results.
 */
#include "invoices/Firma_Alis_Bilgisi.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"

namespace {

// Opaque ARGB form of rgb(252, 253, 200), the colour the edit boxes take from their style sheet;
// change both together.
constexpr unsigned kSari = 0xFF000000u | (252u << 16) | (253u << 8) | 200u;

QString maskOr(const QString& mask) { return mask.isEmpty() ? QStringLiteral("#,##0.00") : mask; }

}  // namespace

TFormFirma_Alis_Bilgisi::TFormFirma_Alis_Bilgisi(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormFirma_Alis_Bilgisi"));
  setWindowTitle(QStringLiteral("Firmalara Göre Alış Bilgis"));
  ADOQueryFirma_Alis.setConnection(&DataModule1->ADOZNT);
  ADOQueryFirma_Alis.setSql(QStringLiteral("Select Tarih,Mal_Kodu,Mal_Adi,Fiyat,Fiyat_Kur,Kdv_Dahil,\n"
                                           "Miktar,Kdv_O,TLTutar,Kalan_Kdvsiz_Kendi\nFrom Satis_Alt"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  const auto edit = [&](const char* name, int width) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFixedWidth(width);
    e->setStyleSheet(QStringLiteral("background-color: rgb(252, 253, 200);"));
    top->addWidget(e);
    return e;
  };
  Edit1 = edit("Edit1", 190);
  Edit2 = edit("Edit2", 502);
  Edit3 = edit("Edit3", 121);
  layout->addLayout(top);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setReadOnly(true);
  layout->addWidget(DBGrid1, 1);
  BitBtn1 = new QPushButton(QStringLiteral("Kapat"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  layout->addWidget(BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  connect(DBGrid1->view(), &QTableView::doubleClicked, this, &QDialog::accept);
  resize(840, 420);
}

// An empty statement keeps the one set before, at first the constructor's. The text is set ahead
// of the values, since the values belong to the names in that text, and the open comes before the
// columns, which are chosen from the dataset's fields.
void TFormFirma_Alis_Bilgisi::Ac(const QString& sql, const QVariantHash& params) {
  Dataset& q = ADOQueryFirma_Alis;
  q.close();
  if (!sql.isEmpty()) q.setSql(sql);
  for (auto it = params.cbegin(); it != params.cend(); ++it) q.setParam(it.key(), it.value());
  q.open();
  struct Kolon {
    const char* alan;
    const char* baslik;
    int genislik;
    bool sari;
    QString bicim;
  };
  const Kolon kolonlar[] = {
      {"Tarih", "Tarih", 74, false, {}},
      {"Mal_Kodu", "Ürün Kodu", 119, true, {}},
      {"Mal_Adi", "Ürün Adı", 146, false, {}},
      {"Fiyat", "Fiyat", 77, true, maskOr(Fiyat_Formati)},
      {"Fiyat_Kur", "Döviz", 50, false, {}},
      {"Miktar", "Miktar", 54, true, maskOr(Miktar_Formati)},
      {"Kdv_O", "Kdv", 50, false, {}},
      {"Kdv_Dahil", "Kdv Durum", 65, true, {}},
      {"TLTutar", "YTL Tutar", 75, false, maskOr(Fiyat_Formati)},
      {"Kalan_Kdvsiz_Kendi", "Döviz Tutar", 76, true, maskOr(Fiyat_Formati)},
  };
  QVector<GridColumn> columns;
  for (const Kolon& k : kolonlar) {
    // A field the opener's statement does not select loses its column and the others keep their
    // order, so a narrower Select still works.
    if (!q.findField(QString::fromLatin1(k.alan))) continue;
    GridColumn c;
    c.fieldName = QString::fromLatin1(k.alan);
    c.caption = QString::fromUtf8(k.baslik);
    c.width = k.genislik;
    c.displayFormat = k.bicim;
    c.readOnly = true;
    c.background = k.sari ? kSari : 0;
    columns.push_back(c);
  }
  DBGrid1->setDataset(&q);
  DBGrid1->setColumns(columns);
}
