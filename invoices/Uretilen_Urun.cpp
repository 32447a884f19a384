/*
 * Fills a four-column grid with product rows and runs commands on the product of the current row.
 * The constructor builds the widgets and calls Doldur, which folds the invoice's line dataset into
 * rows; an opener can then swap those rows through Satirlari_Goster. The commands share one path:
 * kod reads the code from the grid, an empty code ends the command, the invoice's lines are
 * changed, and Doldur rebuilds the grid from them. The grid's text is therefore also the commands'
 * input, so the column order set in Doldur has to match what kod, ad and BitBtn4Click read.
 */
#include "invoices/Uretilen_Urun.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/Bilesik_Urun.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kSilBaslik = QStringLiteral("Üretilen Ürünü Sil");

// An empty mask means no format is set, and the fallback then applies. The fallback is read as
// Latin-1, so keep it plain ASCII.
QString maskOr(const QString& mask, const char* fallback) {
  return mask.isEmpty() ? QString::fromLatin1(fallback) : mask;
}

// The lines' controls stay off while the composite's lines go one by one.
class LinesStill {
 public:
  explicit LinesStill(Dataset& ds) : ds_(ds) { ds_.disableControls(); }
  // A destructor that lets an exception out ends the program, so an error from enableControls is
  // swallowed here. This matters when a failed delete is already unwinding the stack.
  ~LinesStill() {
    try {
      ds_.enableControls();
    } catch (...) {
    }
  }
  // A copy would enable the controls twice for a single disable.
  LinesStill(const LinesStill&) = delete;
  LinesStill& operator=(const LinesStill&) = delete;

 private:
  Dataset& ds_;
};

}  // namespace

TFormUretilen_Urun::TFormUretilen_Urun(Fatura_Belgesi& fatura, QWidget* parent) : QDialog(parent), fatura_(fatura) {
  setObjectName(QStringLiteral("FormUretilen_Urun"));
  setWindowTitle(QStringLiteral("Üretilen Ürün"));
  auto* layout = new QVBoxLayout(this);
  StringGrid1 = new QTableWidget(0, 4, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setHorizontalHeaderLabels(
      {QStringLiteral("Stok Kodu"), QStringLiteral("Stok Adı"), QStringLiteral("Miktar"), QStringLiteral("Toplam Tutar")});
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  const int widths[] = {169, 306, 64, 108};
  for (int i = 0; i < 4; ++i) StringGrid1->setColumnWidth(i, widths[i]);
  // The columns take 169 + 306 + 64 + 108 = 647 pixels; the frame on both sides and 4 spare pixels
  // are added so that they fit without scrolling.
  StringGrid1->setMinimumWidth(169 + 306 + 64 + 108 + 2 * StringGrid1->frameWidth() + 4);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(StringGrid1, 1);
  resize(720, 320);
  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them,
    // "Sil" included.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  BitBtn3 = button("BitBtn3", "Miktarı Değiştir");
  BitBtn4 = button("BitBtn4", "Toplam Fiyatı Değiştir");
  BitBtn1 = button("BitBtn1", "Sil");
  BitBtn2 = button("BitBtn2", "Kapat");
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { guard([this] { BitBtn3Click(); }); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { guard([this] { BitBtn4Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  Doldur();
  StringGrid1->setFocus();
}

// Only the caption and the three command buttons change; the rows stay as they are and "Kapat"
// remains visible.
void TFormUretilen_Urun::saltListe(bool on) {
  setWindowTitle(on ? QStringLiteral("Faturadaki Ürünler") : QStringLiteral("Üretilen Ürün"));
  for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn1}) b->setVisible(!on);
}

void TFormUretilen_Urun::Doldur() {
  // Read before the row count changes, because shrinking the grid can move the current row.
  const int row = StringGrid1->currentRow();
  const QVector<ProducedProduct> rows = Uretilen_Urun_Topla(fatura_.belge.TableSatis_Alt_Irs, {});
  StringGrid1->setRowCount(int(rows.size()));
  const QString miktar = maskOr(Miktar_Formati, "#,##0.00"), fiyat = maskOr(Fiyat_Formati, "#,##0.00");
  for (int i = 0; i < rows.size(); ++i) {
    const ProducedProduct& p = rows.at(i);
    const QString cells[] = {p.code, p.name, displayformat::formatNumber(miktar, p.quantity),
                             displayformat::formatNumber(fiyat, p.amount)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      StringGrid1->setItem(i, c, item);
    }
  }
  // Keeps the selection near its old place: with row 4 current and four rows left, row 3 is
  // chosen. On the first fill the current row is -1, which becomes 0. The empty check keeps the
  // upper bound from falling below the lower one.
  if (!rows.isEmpty()) StringGrid1->setCurrentCell(qBound(0, row, int(rows.size()) - 1), 0);
}

void TFormUretilen_Urun::Satirlari_Goster(const QVariantList& rows) {
  StringGrid1->setRowCount(int(rows.size()));
  for (int i = 0; i < rows.size(); ++i) {
    const QStringList cells = rows.at(i).toStringList();
    for (int c = 0; c < 4; ++c) {
      // A row with fewer than four texts gets empty cells, since value returns an empty string
      // past the end of the list.
      auto* item = new QTableWidgetItem(cells.value(c));
      if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      StringGrid1->setItem(i, c, item);
    }
  }
  if (!rows.isEmpty()) StringGrid1->setCurrentCell(0, 0);
}

QString TFormUretilen_Urun::kod() const {
  const QTableWidgetItem* item = StringGrid1->currentRow() >= 0 ? StringGrid1->item(StringGrid1->currentRow(), 0) : nullptr;
  return item ? item->text() : QString();
}

QString TFormUretilen_Urun::ad() const {
  const QTableWidgetItem* item = StringGrid1->currentRow() >= 0 ? StringGrid1->item(StringGrid1->currentRow(), 1) : nullptr;
  return item ? item->text() : QString();
}

void TFormUretilen_Urun::BitBtn1Click() {
  const QString code = kod();
  if (code.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Üretilen Ürünü Listeden Silmek İstediğinize Eminmisiniz...?"), kSilBaslik) !=
      dialogs::Answer::Yes)
    return;
  Ticari_Belge& b = fatura_.belge;
  Dataset& lines = b.TableSatis_Alt_Irs;
  Connection& c = b.connection();
  // The keys are collected and the query released before any delete, so the loop below does not
  // depend on a result set whose rows are disappearing.
  QVariantList keys;
  QSqlQuery& q = c.run(QStringLiteral("Select Kayit_No From Satis_Alt Where Per_Ozel_Kod=:Per_Ozel_Kod and "
                                      "Islem_No=:Islem_No Order By Kayit_No"),
                       {{QStringLiteral("Per_Ozel_Kod"), code}, {QStringLiteral("Islem_No"), b.kayitNo()}});
  while (q.next()) keys << q.value(0);
  c.release(q);
  if (!keys.isEmpty()) {
    // The composite goes with all its lines or not at all; the lines' own
    // delete checks run, except the refusal of a single component line.
    fatura_.Silme_Calisiyor = QStringLiteral("EVET");
    // Declared before the transaction and so destroyed after it: the flag stays "EVET" until the
    // transaction has ended, and goes back to "HAYIR" on an exception too.
    struct Reset {
      Fatura_Belgesi& f;
      ~Reset() { f.Silme_Calisiyor = QStringLiteral("HAYIR"); }
    } reset{fatura_};
    // A half-typed line is dropped first, so that moving to the lines to delete does not carry a
    // pending edit along.
    if (lines.editing()) lines.cancel();
    Transaction t(c);
    // The lines' items are all locked before the first line goes.
    b.Kalemleri_Kilitle();
    {
      // The inner block ends before the commit, so the controls are on again by then, also when a
      // delete throws.
      LinesStill still(lines);
      for (const QVariant& key : keys)
        if (lines.locate(QStringLiteral("Kayit_No"), key)) lines.deleteRecord();
    }
    t.commit();
  }
  // Runs even when no line carried the code, so the grid matches the invoice's lines either way.
  Doldur();
}

void TFormUretilen_Urun::BitBtn3Click() {
  const QString code = kod();
  if (code.isEmpty()) return;
  // The same call as in BitBtn4Click, but with zeros in place of the new total, the old total and
  // the quantity.
  Bilesik_Urun_Ekle(fatura_.belge.TableSatis_Alt_Irs, int(fatura_.belge.kayitNo()), 1, code, 0, 0, 0);
  Doldur();
}

void TFormUretilen_Urun::BitBtn4Click() {
  // Row and code are taken before the dialog opens, so the answer is applied to the row the user
  // started from.
  const int row = StringGrid1->currentRow();
  const QString code = kod();
  if (code.isEmpty()) return;
  // The dialog names the product of the row the value applies to.
  WindowRequest r{QStringLiteral("TFormBilesik_Urun")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.caption = QStringLiteral("Bileşik Ürün");
  r.extra.insert(QStringLiteral("Label1"), code);
  r.extra.insert(QStringLiteral("Label2"), ad());
  QVariant choice;
  if (windows::exec(r, &choice) != QDialog::Accepted) return;
  const double yeniToplam = choice.toDouble();
  const auto cell = [&](int column) {
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    // The cells hold formatted text, so it is turned back into a number; a missing cell is passed
    // on as an empty string.
    return TDataModule2::Sayiya_Cevir(item ? item->text() : QString());
  };
  const double miktar = cell(2), eskiToplam = cell(3);
  Bilesik_Urun_Ekle(fatura_.belge.TableSatis_Alt_Irs, int(fatura_.belge.kayitNo()), 1, code, yeniToplam, eskiToplam,
                    miktar);
  Doldur();
}
