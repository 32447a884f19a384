/*
 * Fills a read-only grid from one query on Satis_Islem and runs approve, delete and cash-approve
 * on its current row. The constructor builds the widgets, wires buttons and shortcut keys to the
 * same methods, and reads the list last. Each action takes the row's key from seciliKayit(),
 * passes it with the shared Fatura_Belgesi to a free function, then calls Listeyi_Ac() to read the
 * rows again. Closing goes through done(), which leaves the chosen key in a property of the
 * dialog.
 */
#include "invoices/Onaylanmayan_Satislar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Onay.h"
#include "platform/DataGrid.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

namespace {

const QString kKayitNo = QStringLiteral("Kayit_No");

}  // namespace

// NULLS FIRST puts invoices without a number at the top; Kayit_No settles the order among equal or
// missing numbers.
TFormOnaylanmayan_Satislar::TFormOnaylanmayan_Satislar(Fatura_Belgesi& f, const QString& islemTuru, QWidget* parent)
    : QDialog(parent),
      fatura(f),
      QueryOnaylanmayan_Satislar(&f.belge.connection(),
                                 QStringLiteral("Select * From Satis_Islem Where Kesideci='K' and "
                                                "Islem_Turu=:Islem_Turu\nOrder By Fatura_No NULLS FIRST, Kayit_No")) {
  setObjectName(QStringLiteral("FormOnaylanmayan_Satislar"));
  setWindowTitle(QStringLiteral("Onaylanmayan İşlemler"));
  // CustomizeWindowHint turns off the default title bar hints, so just the title and the close
  // button named here are asked for.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  QueryOnaylanmayan_Satislar.name = QStringLiteral("QueryOnaylanmayan_Satislar");
  // Must be set before Listeyi_Ac() opens the query at the end of the constructor.
  QueryOnaylanmayan_Satislar.setParam(QStringLiteral("Islem_Turu"), islemTuru);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setReadOnly(true);
  DBGrid1->setListColors();
  const auto col = [](const char* field, const QString& caption, int width, const char* format = "") {
    GridColumn c{QLatin1String(field), caption, width, QLatin1String(format)};
    c.name = QStringLiteral("DBGrid1") + QLatin1String(field);
    return c;
  };
  DBGrid1->setColumns(
      {col("Fatura_No", QStringLiteral("Fatura No"), 90), col("Tarih", QStringLiteral("Tarih"), 115, "dd.mm.yyyy"),
       col("Musteri_No", QStringLiteral("Müşteri No"), 100), col("Ad", QStringLiteral("Ad"), 150),
       col("Soyad", QStringLiteral("Soyad"), 120), col("Kalan_Miktar", QStringLiteral("Kalan Miktar"), 110, ",0.00"),
       col("Kalan_Kur", QStringLiteral("Döviz"), 60)});
  DBGrid1->setDataset(&QueryOnaylanmayan_Satislar);
  connect(DBGrid1->view(), &QTableView::doubleClicked, this, [this] { accept(); });

  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Onayla (F2)"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Güncelle (F5)"));
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Sil (Ctrl+F10)"));
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Peşin Onay (F9)"));
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("OK"));
  BitBtn6 = namedButton(this, "BitBtn6", QStringLiteral("İptal"));
  // Enter anywhere in the list approves and closes.
  BitBtn1->setDefault(true);
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn6, &QPushButton::clicked, this, &QDialog::reject);

  // The keys act and leave the list open.
  const auto key = [this](const QKeySequence& k, void (TFormOnaylanmayan_Satislar::*action)()) {
    auto* a = new QAction(this);
    a->setShortcut(k);
    // The shortcut answers while the focus is on the dialog or a child such as the grid; the
    // action must also be added to the dialog to be live.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, action] { guard([this, action] { (this->*action)(); }); });
  };
  // Bound to Onayla itself, since BitBtn1Click would also close the dialog.
  key(QKeySequence(Qt::Key_F2), &TFormOnaylanmayan_Satislar::Onayla);
  key(QKeySequence(Qt::Key_F5), &TFormOnaylanmayan_Satislar::BitBtn2Click);
  key(QKeySequence(QStringLiteral("Ctrl+F10")), &TFormOnaylanmayan_Satislar::BitBtn3Click);
  key(QKeySequence(Qt::Key_F9), &TFormOnaylanmayan_Satislar::BitBtn4Click);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(DBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn5);
  buttons->addWidget(BitBtn6);
  layout->addLayout(buttons);
  resize(800, 380);

  guard([this] { Listeyi_Ac(); });
}

// The query is a member and is destroyed before the child widgets, so the grid must let go of it
// here.
TFormOnaylanmayan_Satislar::~TFormOnaylanmayan_Satislar() { DBGrid1->setDataset(nullptr); }

// 0 also stands for a query not yet open, so callers treat values up to 0 as no row.
qint64 TFormOnaylanmayan_Satislar::seciliKayit() const {
  Dataset& q = const_cast<Dataset&>(QueryOnaylanmayan_Satislar);
  if (!q.active() || q.isEmpty()) return 0;
  return valueOf(q, kKayitNo).toLongLong();
}

void TFormOnaylanmayan_Satislar::Listeyi_Ac() {
  Dataset& q = QueryOnaylanmayan_Satislar;
  // Key and position are taken before the reread, which may move the cursor or drop the row.
  const qint64 kayit = seciliKayit();
  const int sira = q.active() ? q.recNo() : 0;
  if (q.active())
    q.requery();
  else
    q.open();
  // An empty list must leave here: the bounds below would become 1 to 0.
  if (q.isEmpty() || (kayit > 0 && q.locate(kKayitNo, kayit))) return;
  // With the last of 5 rows gone, sira 5 is held to 4; on the first opening sira 0 becomes 1.
  q.setRecNo(qBound(1, sira, q.recordCount()));
}

void TFormOnaylanmayan_Satislar::Onayla() {
  const qint64 kayit = seciliKayit();
  if (kayit <= 0) return;
  Fatura_Onayla(fatura, kayit);
  Listeyi_Ac();
}

// With no current row it still closes; an exception from the approval skips accept().
void TFormOnaylanmayan_Satislar::BitBtn1Click() {
  Onayla();
  accept();
}

void TFormOnaylanmayan_Satislar::BitBtn2Click() { Listeyi_Ac(); }

// The list is reread even if the row was kept, and the key lookup then returns to it.
void TFormOnaylanmayan_Satislar::BitBtn3Click() {
  const qint64 kayit = seciliKayit();
  if (kayit <= 0) return;
  Onay_Faturasini_Sil(fatura, kayit);
  Listeyi_Ac();
}

void TFormOnaylanmayan_Satislar::BitBtn4Click() {
  const qint64 kayit = seciliKayit();
  if (kayit <= 0) return;
  Fatura_Pesin_Onayla(fatura, kayit);
  Listeyi_Ac();
}

void TFormOnaylanmayan_Satislar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBGrid1->view()->setFocus();
}

// Both accept() and reject() end here. The property is set before QDialog::done() ends the modal
// run, and a rejected dialog sets none.
void TFormOnaylanmayan_Satislar::done(int result) {
  if (result == QDialog::Accepted && seciliKayit() > 0) setProperty("choice", seciliKayit());
  QDialog::done(result);
}
