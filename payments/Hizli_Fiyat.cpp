#include "payments/Hizli_Fiyat.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormHizli_Fiyat::TFormHizli_Fiyat(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormHizli_Fiyat"));
  setWindowTitle(L("Grid Yapısı"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  GridColumn goster;
  goster.fieldName = L("Alan_Goster");
  goster.caption = L("Göster");
  goster.width = 77;
  goster.checkBox = true;
  GridColumn alan;
  alan.fieldName = L("Alan_Etiket");
  alan.caption = L("Alan");
  alan.width = 229;
  GridColumn boyut;
  boyut.fieldName = L("Alan_Boyut");
  boyut.caption = L("Boyutu");
  boyut.width = 70;
  // Kayit_no, Alan_Adi, Alan_Read_Only and Alan_Sira have no column.
  dxDBGrid1->setColumns({goster, alan, boyut});

  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  SpeedButton1->setArrowType(Qt::UpArrow);
  SpeedButton1->setToolTip(L("Yukarı"));
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  SpeedButton2 = new QToolButton(this);
  SpeedButton2->setObjectName(L("SpeedButton2"));
  SpeedButton2->setArrowType(Qt::DownArrow);
  SpeedButton2->setToolTip(L("Aşağı"));
  SpeedButton2->setFocusPolicy(Qt::NoFocus);
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat"));
  BitBtn1->setAutoDefault(false);

  auto* layout = new QGridLayout(this);
  layout->addWidget(dxDBGrid1, 0, 0);
  auto* arrows = new QVBoxLayout;
  arrows->addWidget(SpeedButton1);
  arrows->addWidget(SpeedButton2);
  arrows->addStretch(1);
  layout->addLayout(arrows, 0, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons, 1, 0, 1, 2);
  resize(443, 433);

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  // What was typed in the grid is saved as the focus leaves it for another
  // control of this dialog (a window the grid's own keys open keeps it).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (!old || !dxDBGrid1->isAncestorOf(old)) return;
    if (now && (dxDBGrid1->isAncestorOf(now) || now->window() != this)) return;
    dxDBGrid1->postPending();
  });

  // The rows read afresh: another window may have changed them.
  guard([this] {
    Dataset& q = rows();
    q.close();
    q.open();
    dxDBGrid1->setDataset(&q);
  });
}

Dataset& TFormHizli_Fiyat::rows() const { return DataModule2->ADOQueryHizli_Tablo; }

void TFormHizli_Fiyat::SpeedButton1Click() { kaydir(-1); }
void TFormHizli_Fiyat::SpeedButton2Click() { kaydir(+1); }

void TFormHizli_Fiyat::kaydir(int step) {
  Dataset& q = rows();
  if (!q.active() || q.isEmpty()) return;
  if (!dxDBGrid1->postPending()) return;
  const double n = q.value(L("Alan_Sira")).toDouble();
  if (step < 0 && (n == 0 || q.recNo() <= 1)) return;
  if (step > 0 && q.recNo() >= q.recordCount()) return;
  const QVariant kayitNo = q.value(L("Kayit_no"));
  Connection& c = *q.connection();
  {
    // Both rows or neither: a move cut halfway would leave two rows on one
    // position.
    Transaction t(c);
    const QVariant komsu = c.scalar(L("SELECT Kayit_no FROM Hizli_Fiyat_Tablo WHERE Alan_Sira = :s AND Kayit_no <> "
                                      ":k ORDER BY Kayit_no"),
                                    {{L("s"), n + step}, {L("k"), kayitNo}});
    if (!komsu.isNull())
      c.exec(L("UPDATE Hizli_Fiyat_Tablo SET Alan_Sira = :s WHERE Kayit_no = :k"), {{L("s"), n}, {L("k"), komsu}});
    c.exec(L("UPDATE Hizli_Fiyat_Tablo SET Alan_Sira = :s WHERE Kayit_no = :k"), {{L("s"), n + step}, {L("k"), kayitNo}});
    t.commit();
  }
  q.disableControls();
  try {
    q.close();
    q.open();
    q.locate(L("Kayit_no"), kayitNo);
  } catch (...) {
    q.enableControls();
    throw;
  }
  q.enableControls();
}

void TFormHizli_Fiyat::done(int result) {
  // A row still being typed is saved (or, refused, told and given up) before
  // the opener reads the rows.
  dxDBGrid1->postPending();
  // The dialog's one button is also its cancel: closing always answers OK.
  QDialog::done(result == QDialog::Rejected ? QDialog::Accepted : result);
}

void TFormHizli_Fiyat::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  dxDBGrid1->setFocus();
}
