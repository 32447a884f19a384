/*
 * Shows a read-only list of the movements recorded for one portfolio number. The constructor
 * builds the grid, binds it to a dataset the dialog owns and then runs the query once with that
 * number as its parameter. Nothing here queries again, so the list stays as it was when the window
 * opened.
 */
#include "cheques/Evrak_Tarihce.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"

namespace {

// Max() holds each name lookup to a single value even when several Cari_Kod rows share the code,
// and gives null when there is none, so the line still shows. The join is an inner one: a line
// whose Islem_No matches no slip drops out.
const char* const kHistory =
    "Select Cek_Senet.Tarih,Cek_Senet_Alt.Car_Kod,Cek_Senet_Alt.Sira_No,\n"
    "Cek_Senet_Alt.Islem_Turu,Cek_Senet.Islem_Turu As Islem_Turu_1,Cek_Senet_Alt.Kayit_No,\n"
    "(Select Max(Cari_Kod.Ad) From Cari_Kod Where Cari_Kod.Cari_Kod=Cek_Senet_Alt.Car_Kod) As Ad,\n"
    "(Select Max(Cari_Kod.Soyad) From Cari_Kod Where Cari_Kod.Cari_Kod=Cek_Senet_Alt.Car_Kod) As Soyad\n"
    "From Cek_Senet_Alt\n"
    "Join Cek_Senet On Cek_Senet.Kayit_no=Cek_Senet_Alt.Islem_No\n"
    "Where Cek_Senet_Alt.PortFoy=:Portfoy\n"
    "Order By Cek_Senet_Alt.Sira_No,Cek_Senet_Alt.Kayit_No";

}  // namespace

TFormEvrak_Tarihce::TFormEvrak_Tarihce(const QString& portfoy, QWidget* parent)
    : QDialog(parent), list_(std::make_unique<Dataset>()), QueryTarihce(*list_) {
  setObjectName(L("FormEvrak_Tarihce"));
  setWindowTitle(L("Evrak Tarihçesi"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(720, 360);

  QueryTarihce.name = L("QueryTarihce");
  if (DataModule1) QueryTarihce.setConnection(&DataModule1->ADOZNT);

  auto* layout = new QVBoxLayout(this);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const struct {
    const char *field, *caption;
    int width;
  } columns[] = {
      {"Tarih", "Tarih", 100}, {"Islem_Turu_1", "İşlem", 160}, {"Ad", "Ad", 120},
      {"Soyad", "Soyad", 120}, {"Islem_Turu", "İşlem Durumu", 180},
  };
  QVector<GridColumn> grid;
  for (const auto& c : columns) {
    GridColumn g;
    g.fieldName = L(c.field);
    g.caption = L(c.caption);
    g.width = c.width;
    g.name = L("dxDBGrid1") + g.fieldName;
    grid << g;
  }
  dxDBGrid1->setColumns(grid);
  // Rows alternate on the tooltip colour and aqua, the selection on blue.
  dxDBGrid1->setListColors();
  dxDBGrid1->setDataset(&QueryTarihce);
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(L("Çıkış"), this);
  BitBtn1->setObjectName(L("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

  guard([&] {
    QueryTarihce.setSql(L(kHistory));
    QueryTarihce.setParam(L("Portfoy"), portfoy);
    QueryTarihce.open();
  });
  dxDBGrid1->view()->setFocus();
}

// C++ destroys list_ before the QWidget base deletes the grid, so the grid must let go of the
// dataset first or it would hold a dangling pointer.
TFormEvrak_Tarihce::~TFormEvrak_Tarihce() { dxDBGrid1->setDataset(nullptr); }

void TFormEvrak_Tarihce::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends this event at every showing; the flag keeps a later one from undoing a move by the
  // user.
  if (centred_) return;
  centred_ = true;
  // At 720 by 360 the centre of rect() is (359, 179), so the top left corner lands that far before
  // the owner's centre.
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  dxDBGrid1->view()->setFocus();
}
