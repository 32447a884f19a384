/*
 * Lists the lines that match one kind and hands two key values of the chosen line back to the
 * caller. Listele builds the query anew each time it runs: once at the end of construction, then
 * whenever the filter button changes state. The two pick buttons do not run it; they fill the
 * read-only boxes that Listele reads while the filter button is down, so a new pick shows at the
 * next toggle. The dialog's result travels in the dynamic property "choice", set just before
 * accept().
 */
#include "stock/Reyon_Faliyet_Ara.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormReyon_Faliyet_Ara::TFormReyon_Faliyet_Ara(const QString& kind, QWidget* parent) : QDialog(parent), kind_(kind) {
  setObjectName(L("FormReyon_Faliyet_Ara"));
  setWindowTitle(L("Reyon Faliyeti Ara"));
  resize(820, 480);
  ADOQuery1 = new Dataset(&DataModule1->ADOZNT);
  ADOQuery1->name = L("ADOQuery1");

  auto* layout = new QVBoxLayout(this);
  auto* filters = new QGridLayout;
  CheckBoxTarih = new QCheckBox(L("Tarih"), this);
  CheckBoxTarih->setObjectName(L("CheckBoxTarih"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  filters->addWidget(CheckBoxTarih, 0, 0);
  filters->addWidget(DateTimePicker1, 0, 1);
  filters->addWidget(DateTimePicker2, 0, 2);
  // Read-only boxes keep each code and its name in step: the pick methods fill or clear both
  // together, and nothing can be typed between them.
  auto readOnly = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(L(name));
    e->setReadOnly(true);
    return e;
  };
  EditMal_Kodu = readOnly("EditMal_Kodu");
  EditMal_Adi = readOnly("EditMal_Adi");
  EditPersonel_No = readOnly("EditPersonel_No");
  EditPersonel_Adi = readOnly("EditPersonel_Adi");
  QPushButton* urun = namedButton(this, "SpeedButtonUrun", L("Ürün"));
  QPushButton* personel = namedButton(this, "SpeedButtonPersonel", L("Personel"));
  filters->addWidget(urun, 1, 0);
  filters->addWidget(EditMal_Kodu, 1, 1);
  filters->addWidget(EditMal_Adi, 1, 2);
  filters->addWidget(personel, 2, 0);
  filters->addWidget(EditPersonel_No, 2, 1);
  filters->addWidget(EditPersonel_Adi, 2, 2);
  SpeedButtonFiltre = namedButton(this, "SpeedButtonFiltre", L("Filitre Et"));
  // A checkable button emits toggled on the way down and on the way up, so the list is run again
  // both when the filter goes on and when it comes off.
  SpeedButtonFiltre->setCheckable(true);
  filters->addWidget(SpeedButtonFiltre, 0, 3);
  layout->addLayout(filters);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(ADOQuery1);
  DBGrid1->setReadOnly(true);
  // Rows by their index on the tooltip colour and aqua, the chosen row blue.
  DBGrid1->setListColors();
  layout->addWidget(DBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BitBtnOK = namedButton(this, "BitBtnOK", L("OK"));
  QPushButton* iptal = namedButton(this, "BitBtnIptal", L("İptal"));
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(iptal);
  layout->addLayout(buttons);

  connect(urun, &QPushButton::clicked, this, [this] { guard([this] { UrunClick(); }); });
  connect(personel, &QPushButton::clicked, this, [this] { guard([this] { PersonelClick(); }); });
  connect(SpeedButtonFiltre, &QPushButton::toggled, this, [this] { guard([this] { Listele(); }); });
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(DBGrid1->view(), &QTableView::doubleClicked, this, [this] { BitBtnOKClick(); });
  connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
  // Must stay last: Listele reads the toggle, the date boxes and the edits and sets the grid's
  // columns. The toggle is still up here, so the first list is unfiltered.
  guard([this] { Listele(); });
}

TFormReyon_Faliyet_Ara::~TFormReyon_Faliyet_Ara() {
  // The grid is a child widget and is destroyed after this body ends, so it must let go of the
  // dataset before the dataset is deleted.
  DBGrid1->setDataset(nullptr);
  delete ADOQuery1;
}

void TFormReyon_Faliyet_Ara::Listele() {
  // Every value is a parameter; the columns are named so that the line's
  // and the header's numbers stay apart on both engines.
  QString sql =
      L("Select A.Kayit_No As Kayit_No, R.Kayit_No As Kayit_No_1, R.Tarih As Tarih, A.Mal_Kodu As Mal_Kodu, "
        "S.Mal_Adi As Mal_Adi, A.Miktar As Miktar, A.Birim As Birim, A.Reyon As Reyon, "
        "E.Eleman_Soyadi As Eleman_Soyadi, E.Eleman_Adi As Eleman_Adi, R.Personel_No As Personel_No "
        "From Reyon_Suzenle_Alt A Inner Join Reyon_Duzenle R On R.Kayit_No=A.Sira_No "
        "Left Join Stok S On S.Mal_Kodu=A.Mal_Kodu Left Join Eleman E On E.Eleman_Kodu=R.Personel_No "
        "Where R.Islem_Turu=:Islem_Turu");
  // The list of values grows in step with the SQL: each branch that adds a placeholder adds its
  // value too. Keep the two together, because a placeholder without a value cannot be bound.
  SqlParams params{{L("Islem_Turu"), kind_}};
  if (SpeedButtonFiltre->isChecked()) {
    if (CheckBoxTarih->isChecked()) {
      // The range is half open, so the last day counts whole: with 1 May and 3 May the bounds are
      // 1 May 00:00 and 4 May 00:00, and a line of 3 May 23:59 is listed. If the first date is
      // later than the day after the second, nothing matches.
      sql += L(" and R.Tarih>=:Tarih1 and R.Tarih<:Tarih2");
      params.append({L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0))});
      params.append({L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0))});
    }
    // An empty box adds no condition, so leaving the member unpicked means any member.
    if (!EditPersonel_No->text().isEmpty()) {
      sql += L(" and R.Personel_No=:Personel_No");
      params.append({L("Personel_No"), EditPersonel_No->text()});
    }
    if (!EditMal_Kodu->text().isEmpty()) {
      sql += L(" and A.Mal_Kodu=:Mal_Kodu");
      params.append({L("Mal_Kodu"), EditMal_Kodu->text()});
    }
  }
  // The line's own number follows the date, which keeps lines of the same date in a fixed order.
  sql += L(" Order By ") + Dialect::orderKey(L("R.Tarih")) + L(", A.Kayit_No");
  // The old result is closed before the text is replaced, and the values are set between the new
  // text and open(), which needs them.
  ADOQuery1->close();
  ADOQuery1->setSql(sql);
  for (const auto& [name, value] : params) ADOQuery1->setParam(name, value);
  ADOQuery1->open();
  auto col = [](const char* f, const char* c, int w) {
    GridColumn g;
    g.fieldName = L(f);
    g.caption = L(c);
    g.width = w;
    g.readOnly = true;
    return g;
  };
  // Kayit_No and Kayit_No_1 get no column, yet they must stay in the Select because BitBtnOKClick
  // reads them from the current row.
  DBGrid1->setColumns({col("Tarih", "Tarih", 80), col("Mal_Kodu", "Ürün Kodu", 90), col("Mal_Adi", "Ürün Adı", 180),
                       col("Miktar", "Miktar", 60), col("Birim", "Birim", 50), col("Reyon", "Reyon", 60),
                       col("Eleman_Soyadi", "Personel Soyadı", 100), col("Eleman_Adi", "Personel Adı", 100),
                       col("Personel_No", "Personel No", 80)});
}

// Picking nothing clears both boxes, which is also the way to drop the item condition. If several
// codes come back, the first is used.
void TFormReyon_Faliyet_Ara::UrunClick() {
  StockPick request;
  request.owner = this;
  const QStringList codes = pickStock(request);
  EditMal_Kodu->setText(codes.isEmpty() ? QString() : codes.first());
  EditMal_Adi->setText(codes.isEmpty() ? QString()
                                       : DataModule1->ADOZNT
                                             .scalar(L("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"),
                                                     {{L("Mal_Kodu"), codes.first()}})
                                             .toString());
}

void TFormReyon_Faliyet_Ara::PersonelClick() {
  WindowRequest r{L("TFormPersonelAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  // The row stays empty unless the window was accepted, so cancelling clears a member picked
  // earlier.
  QVariant chosen;
  QVariantMap row;
  if (windows::exec(r, &chosen) == QDialog::Accepted) row = chosen.toMap();
  // Map keys are case-sensitive, so the keys are walked and compared without regard to case. A
  // column that is not there gives an empty string.
  auto column = [&row](const char* name) {
    for (auto it = row.begin(); it != row.end(); ++it)
      if (it.key().compare(L(name), Qt::CaseInsensitive) == 0) return it.value().toString();
    return QString();
  };
  EditPersonel_No->setText(column("Eleman_Kodu"));
  // Without the test for an empty row, a cancelled pick would leave the single joining space in
  // the box.
  EditPersonel_Adi->setText(row.isEmpty() ? QString() : column("Eleman_Adi") + L(" ") + column("Eleman_Soyadi"));
}

// Also reached by a double click in the grid. With no row to choose, the dialog ends as rejected
// and "choice" is not set.
void TFormReyon_Faliyet_Ara::BitBtnOKClick() {
  if (!ADOQuery1->active() || ADOQuery1->isEmpty()) return reject();
  // Set before accept(), so the values are already there when the caller's exec returns.
  setProperty("choice", QVariantMap{{L("Kayit_No"), valueOf(*ADOQuery1, L("Kayit_No"))},
                                    {L("Kayit_No_1"), valueOf(*ADOQuery1, L("Kayit_No_1"))}});
  accept();
}
