/*
 * Searches saved transfer slips and hands the chosen one back to the caller. The constructor
 * builds the filter boxes and the grid, then runs the query once, so the list is filled before the
 * user does anything. Filtrele turns the boxes into one SQL statement and reopens the dataset
 * shown by the grid; the pick buttons only fill boxes, and the list follows when the filter button
 * is pressed. Confirming a row leaves its record numbers in the dialog's "choice" property and
 * accepts; cancelling leaves no choice.
 */
#include "stock/Depo_Transfer_Ara.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormDepo_Transfer_Ara::TFormDepo_Transfer_Ara(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormDepo_Transfer_Ara"));
  setWindowTitle(L("Depo Fişi Ara"));
  resize(1040, 520);
  // Belongs to the dialog: the grid only shows it, and the destructor deletes it.
  QueryTransfer_Ara = new Dataset(&DataModule1->ADOZNT);
  QueryTransfer_Ara->name = L("QueryTransfer_Ara");

  auto* layout = new QVBoxLayout(this);
  auto* filters = new QGridLayout;
  CheckBox1 = new QCheckBox(L("Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(L(name));
    return e;
  };
  Edit1 = edit("Edit1");
  Edit2 = edit("Edit2");
  Edit3 = edit("Edit3");
  Edit4 = edit("Edit4");
  QPushButton* stok = namedButton(this, "SpeedButton1", L("Stok Adı"));
  QPushButton* kaynak = namedButton(this, "SpeedButton2", L("Kaynak Depo"));
  QPushButton* hedef = namedButton(this, "SpeedButton3", L("Hedef Depo"));
  BitBtnFiltre = namedButton(this, "BitBtnFiltre", L("Filitre"), ButtonFocus::Takes);
  filters->addWidget(CheckBox1, 0, 0);
  filters->addWidget(DateTimePicker1, 0, 1);
  filters->addWidget(DateTimePicker2, 0, 2);
  filters->addWidget(stok, 1, 0);
  filters->addWidget(Edit1, 1, 1);
  filters->addWidget(Edit2, 1, 2, 1, 2);
  filters->addWidget(kaynak, 2, 0);
  filters->addWidget(Edit3, 2, 1);
  filters->addWidget(hedef, 2, 2);
  filters->addWidget(Edit4, 2, 3);
  filters->addWidget(BitBtnFiltre, 0, 4);
  filters->setColumnStretch(3, 1);
  layout->addLayout(filters);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  // Makes a read-only column whose name is the grid's name plus the field, so Tarih becomes
  // "dxDBGrid1Tarih". The names stay distinct as long as no field is listed twice.
  auto col = [](const char* field, const char* caption, int width, const QString& format = {}) {
    GridColumn c;
    c.fieldName = L(field);
    c.caption = L(caption);
    c.width = width;
    c.displayFormat = format;
    c.readOnly = true;
    c.name = L("dxDBGrid1") + c.fieldName;
    return c;
  };
  // The field names must match the aliases in Filtrele's Select. Renaming an alias there means
  // renaming it here too.
  dxDBGrid1->setColumns({col("Tarih", "Tarih", 115), col("Evrak_no", "Evrak", 80), col("Hedef_Depo", "Hedef Depo", 110),
                         col("Kaynak_Depo", "Kaynak Depo", 110), col("Stok_Kodu", "Stok Kodu", 90),
                         col("Stok_Adi", "Stok Adı", 170), col("Miktar", "Miktar", 60), col("Birim", "Birim", 50),
                         col("Fiyat", "Fiyat", 80, Fiyat_Formati), col("Doviz", "Döviz", 50),
                         col("Alis_Fiyat", "Alış Fiyat", 80, Fiyat_Formati), col("Alis_Fiyat_Kur", "Alış Döviz", 60)});
  dxDBGrid1->setDataset(QueryTransfer_Ara);
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->setGroupPanelVisible(true);
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnExcel = namedButton(this, "BitBtnExcel", L("Excel"), ButtonFocus::Takes);
  BitBtnHtml = namedButton(this, "BitBtnHtml", L("HTML"), ButtonFocus::Takes);
  BitBtnOK = namedButton(this, "BitBtnOK", L("OK"), ButtonFocus::Takes);
  QPushButton* iptal = namedButton(this, "BitBtnIptal", L("İptal"), ButtonFocus::Takes);
  buttons->addWidget(BitBtnExcel);
  buttons->addWidget(BitBtnHtml);
  buttons->addStretch(1);
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(iptal);
  layout->addLayout(buttons);

  connectGuarded(stok, &QPushButton::clicked, this, [this] { StokClick(); });
  connectGuarded(kaynak, &QPushButton::clicked, this, [this] { DepoClick(Edit3); });
  connectGuarded(hedef, &QPushButton::clicked, this, [this] { DepoClick(Edit4); });
  connectGuarded(BitBtnFiltre, &QPushButton::clicked, this, [this] { Filtrele(); });
  connectGuarded(BitBtnExcel, &QPushButton::clicked, this, [this] { ExcelClick(); });
  connectGuarded(BitBtnHtml, &QPushButton::clicked, this, [this] { HtmlClick(); });
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(dxDBGrid1->view(), &QTableView::doubleClicked, this, [this] { BitBtnOKClick(); });
  connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
  // Runs last because it reads the filter boxes and fills the dataset bound above. The boxes are
  // still empty and the date box is unticked, so this first list holds the lines of all slips.
  guard([this] { Filtrele(); });
}

// The child widgets, the grid among them, are destroyed only after this body has run. The grid is
// therefore detached first, so that it never points at a deleted dataset.
TFormDepo_Transfer_Ara::~TFormDepo_Transfer_Ara() {
  dxDBGrid1->setDataset(nullptr);
  delete QueryTransfer_Ara;
}

// Gives one row per transfer line, with the slip's fields repeated on each: a slip with three
// lines shows three times, and one without lines not at all, because of the inner join. Filters
// that are filled in must all match; an empty box adds no condition.
void TFormDepo_Transfer_Ara::Filtrele() {
  // The columns are named in the statement, so the slip's and the line's
  // numbers and notes stay apart and are spelled alike on both engines.
  QString sql =
      L("Select H.Kayit_no As Kayit_no, H.Tarih As Tarih, H.Evrak_no As Evrak_no, H.Kaynak_Depo As Kaynak_Depo, "
        "H.Hedef_Depo As Hedef_Depo, H.Aciklama As Aciklama, H.Toplam_Matrah As Toplam_Matrah, "
        "H.Toplam_Kdv As Toplam_Kdv, H.Ozel_Kod As Ozel_Kod, H.Personel_No As Personel_No, "
        "A.Kayit_no As Kayit_no_1, A.Sira_no As Sira_no, A.Barkod As Barkod, A.Stok_Kodu As Stok_Kodu, "
        "A.Stok_Adi As Stok_Adi, A.Mal_Grup As Mal_Grup, A.Miktar As Miktar, A.Birim As Birim, A.Fiyat As Fiyat, "
        "A.Doviz As Doviz, A.Kdv_Oran As Kdv_Oran, A.Kdv_Durum As Kdv_Durum, A.Alis_Fiyat As Alis_Fiyat, "
        "A.Alis_Fiyat_Kur As Alis_Fiyat_Kur, A.Aciklama As Aciklama_1 "
        "From Transfer_Depo H Inner Join Transfer_Depo_Alt A On A.Sira_no=H.Kayit_no Where 1=1");
  // Each clause is added together with its value, so the statement never names a parameter that
  // has none. "Where 1=1" lets every clause begin with "and", whichever of them is present.
  SqlParams params;
  if (CheckBox1->isChecked()) {
    // Whole days: the second date's slips count whatever their time.
    sql += L(" and H.Tarih>=:Tarih1 and H.Tarih<:Tarih2");
    params.append({L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0))});
    // From 1 March to 3 March the bounds are 1 March 00:00 and 4 March 00:00, so a slip of 3 March
    // 18:30 is found and one of 4 March 00:00 is not. A first date later than the second finds
    // nothing.
    params.append({L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0))});
  }
  // Only the code in Edit1 filters, as an exact match. The name in Edit2 is for display, and
  // typing there changes nothing in the result.
  if (!Edit1->text().isEmpty()) {
    sql += L(" and A.Stok_Kodu=:Stok_Kodu");
    params.append({L("Stok_Kodu"), Edit1->text()});
  }
  if (!Edit4->text().isEmpty()) {
    sql += L(" and H.Hedef_Depo=:Hedef_Depo");
    params.append({L("Hedef_Depo"), Edit4->text()});
  }
  if (!Edit3->text().isEmpty()) {
    sql += L(" and H.Kaynak_Depo=:Kaynak_Depo");
    params.append({L("Kaynak_Depo"), Edit3->text()});
  }
  // The slip's number after the date keeps the lines of one slip together when several slips share
  // the same date value; the line's own number then fixes the order inside the slip.
  sql += L(" Order By ") + Dialect::orderKey(L("H.Tarih")) + L(", H.Kayit_no, A.Kayit_no");
  QueryTransfer_Ara->close();
  QueryTransfer_Ara->setSql(sql);
  for (const auto& [name, value] : params) QueryTransfer_Ara->setParam(name, value);
  QueryTransfer_Ara->open();
}

// Only the first picked code is used. Coming back without a code empties both boxes, which also
// drops the stock condition from the next Filtrele.
void TFormDepo_Transfer_Ara::StokClick() {
  StockPick request;
  request.owner = this;
  const QStringList codes = pickStock(request);
  Edit1->setText(codes.isEmpty() ? QString() : codes.first());
  Edit2->setText(codes.isEmpty() ? QString()
                                 : DataModule1->ADOZNT
                                       .scalar(L("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"),
                                               {{L("Mal_Kodu"), codes.first()}})
                                       .toString());
}

// Serves both warehouse boxes; the caller passes the one to fill. Leaving the lookup without
// accepting clears the box, so an earlier warehouse is not kept.
void TFormDepo_Transfer_Ara::DepoClick(QLineEdit* box) {
  QVariant chosen;
  const bool ok = windows::exec(deReAraRequest(DataModule2->TableDepo, L("Depo"), L("Depo Ara"), L("Depo"), this),
                                &chosen) == QDialog::Accepted;
  box->setText(ok ? chosen.toString() : QString());
}

void TFormDepo_Transfer_Ara::ExcelClick() {
  // No file name means nothing is written. The export takes its table from the grid, not from a
  // new query, so changed filter boxes count only after Filtrele has run.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormDepo_Transfer_Ara::HtmlClick() {
  if (const auto file = gridexport::askFileName(Filtre_Html, L("HTM")))
    gridexport::saveHtml(dxDBGrid1->exportTable(windowTitle()), *file);
}

// Reached from the OK button and from a double click in the grid. With no rows there is nothing to
// choose, so it ends like a cancel.
void TFormDepo_Transfer_Ara::BitBtnOKClick() {
  if (!QueryTransfer_Ara->active() || QueryTransfer_Ara->isEmpty()) return reject();
  // Kayit_no is the slip and Kayit_no_1 the line of the current row, so the caller can open the
  // slip and find that very line. The property is set before accept(), which ends the dialog and
  // notifies its listeners.
  setProperty("choice", QVariantMap{{L("Kayit_no"), valueOf(*QueryTransfer_Ara, L("Kayit_no"))},
                                    {L("Kayit_no_1"), valueOf(*QueryTransfer_Ara, L("Kayit_no_1"))}});
  accept();
}
