/*
 * Runs the average cost analysis of stock items from a dialog and shows or prints its rows.
 * TFormMAnaliz gathers the filters into one MaliyetKriter, and Hesapla passes it to the
 * calculation, which fills a work table on the report connection. Hesapla then opens
 * QueryMaliyet_Analiz over that table and sends it either to the printer output or to the modal
 * TFormMAnaliz_Cikti. Both windows share that dataset and the ReportOutput cikti_, which belong to
 * TFormMAnaliz, so the output window must not outlive it. The mode, summary or detailed, is read
 * from a hidden label when Hesapla starts and decides the SQL, the template and the columns.
 */
#include "reports/Maliyet_Analiz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "common/StokRaporKriter.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/ScreenPlace.h"

TFormMAnaliz* FormMAnaliz = nullptr;

namespace {

// The pattern is read when the window is built, so a changed setting reaches only windows opened
// afterwards.
QString mavFiyatFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }
QString mavMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

const char* const kMavMiktarAlanlari[] = {"A_Miktar", "C_Miktar"};
// Yuzde is a percentage but takes the price format along with the amounts.
const char* const kMavTutarAlanlari[] = {"A_B_Fiyat", "A_Tutar", "C_B_Fiyat", "C_Tutar", "Maliyet", "Kar", "Yuzde"};

TekSutunListe mavGrupListesi() {
  return {&DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"), QStringLiteral("Grup Ara"),
          QStringLiteral("Stok Grubu")};
}

// Draws the cells of the rows `kalin` names in bold, through the grid's own
// delegate for everything else (it keeps editing and check boxes).
class MavKalinSatirlar : public QStyledItemDelegate {
 public:
  // `kalin` is asked with the row of the view, not of the dataset; the caller has to map it when
  // the two can differ.
  MavKalinSatirlar(QAbstractItemDelegate* inner, std::function<bool(int viewRow)> kalin, QObject* parent)
      : QStyledItemDelegate(parent), inner_(inner), kalin_(std::move(kalin)) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The option arrives const, so the bold font goes on a copy and stays limited to this cell.
    QStyleOptionViewItem o(option);
    if (kalin_(index.row())) o.font.setBold(true);
    inner_->paint(painter, o, index);
  }
  // Measures with the unchanged option, so bold text does not count towards the size.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return inner_->sizeHint(option, index);
  }

 private:
  // Borrowed: it is not deleted here and must live as long as this delegate.
  QAbstractItemDelegate* inner_;
  std::function<bool(int)> kalin_;
};

}  // namespace

TFormMAnaliz::TFormMAnaliz(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormMAnaliz"));
  setWindowTitle(QStringLiteral("Maliyet Analizi (Ayrıntılı)"));
  // Bound to the report connection because the work table is written there; the stock data itself
  // is read over ADOZNT. The dataset stays closed until the first Hesapla.
  QueryMaliyet_Analiz = std::make_unique<Dataset>(&DataModule1->ADOZNTRapor);
  QueryMaliyet_Analiz->name = QStringLiteral("QueryMaliyet_Analiz");
  for (const char* f : kMavMiktarAlanlari) QueryMaliyet_Analiz->field(QString::fromLatin1(f)).displayFormat = mavMiktarFormati();
  for (const char* f : kMavTutarAlanlari) QueryMaliyet_Analiz->field(QString::fromLatin1(f)).displayFormat = mavFiyatFormati();
  QueryMaliyet_Analiz->field(QStringLiteral("Tarih")).displayFormat = QStringLiteral("dd.mm.yyyy");
  // The output gets a bare pointer to the dataset. The class declares cikti_ after
  // QueryMaliyet_Analiz, so cikti_ is destroyed first; keep that order. The template name given
  // here is replaced on each run.
  cikti_ = std::make_unique<ReportOutput>(QStringLiteral("Maliyet_Analiz"));
  cikti_->setDataset(QueryMaliyet_Analiz.get());

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int r = 0;
  CheckBox1 = new QCheckBox(QStringLiteral("Tarih"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  // Both dates start at today but filter nothing until CheckBox1 is ticked.
  DateTimePicker1 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker2 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
  grid->addWidget(CheckBox1, r, 0);
  grid->addWidget(DateTimePicker1, r, 1);
  grid->addWidget(DateTimePicker2, r, 3);
  ++r;
  grid->addWidget(namedLabel(this, "Label2", QStringLiteral("Ürün Kodu")), r, 0);
  Edit1 = upperCaseEdit(this, "Edit1");
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("..."), QString());
  Edit3 = readOnlyEdit(this, "Edit3");
  grid->addWidget(Edit1, r, 1);
  grid->addWidget(SpeedButton1, r, 2);
  grid->addWidget(Edit3, r, 3);
  ++r;
  Edit2 = upperCaseEdit(this, "Edit2");
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("..."), QString());
  Edit4 = readOnlyEdit(this, "Edit4");
  grid->addWidget(Edit2, r, 1);
  grid->addWidget(SpeedButton2, r, 2);
  grid->addWidget(Edit4, r, 3);
  showStockName(Edit1, Edit3);
  showStockName(Edit2, Edit4);
  ++r;
  grid->addWidget(namedLabel(this, "Label3", QStringLiteral("Ürün Grubu")), r, 0);
  Edit5 = upperCaseEdit(this, "Edit5");
  SpeedButton3 = speedButton(this, "SpeedButton3", QStringLiteral("..."), QString());
  Edit6 = upperCaseEdit(this, "Edit6");
  SpeedButton4 = speedButton(this, "SpeedButton4", QStringLiteral("..."), QString());
  grid->addWidget(Edit5, r, 1);
  grid->addWidget(SpeedButton3, r, 2);
  // The second group field and its button share column 3, the one that stretches, so the grid
  // needs no fifth column.
  auto* grup2 = new QHBoxLayout;
  grup2->addWidget(Edit6, 1);
  grup2->addWidget(SpeedButton4);
  grid->addLayout(grup2, r, 3);
  ++r;
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);

  Label1 = namedLabel(this, "Label1",
                      QStringLiteral("Ortalama Eldekiler Maliyet Yöntemine Göre Maliyet\n"
                                     "Analizi İçin Hesapla Butonuna Tıklayınız"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Label1->setAlignment(Qt::AlignCenter);
  layout->addWidget(Label1);
  // The starting text is not "K", so the window is in the detailed mode unless the label is
  // changed before Hesapla runs.
  Label5 = namedLabel(this, "Label5", QStringLiteral("Label5"));
  Label5->hide();

  QGroupBox* cikis = choiceBox(this, "RadioGroup1", QStringLiteral("Çıktı Birim"));
  RadioEkran = choice(cikis, "RadioEkran", QStringLiteral("Ekran"));
  RadioYazici = choice(cikis, "RadioYazici", QStringLiteral("Yazıcı"));
  RadioEkran->setChecked(true);
  layout->addWidget(cikis);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar2 = new QProgressBar(this);
  ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
  for (QProgressBar* p : {ProgressBar1, ProgressBar2}) {
    // Matches the calculation's progress callback, which reports 0 to 100.
    p->setRange(0, 100);
    p->setValue(0);
    layout->addWidget(p);
  }
  busy_ = makeBusyLabel(this);
  layout->addWidget(busy_);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Hesapla"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("&Kapat"));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { stokSec(true); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { stokSec(false); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] {
    tekSutunSec(Edit5, mavGrupListesi(), this);
    // Copying the lower group over the upper one makes the range a single group. For a wider range
    // the upper group has to be chosen after the lower one.
    if (!Edit5->text().isEmpty()) Edit6->setText(Edit5->text());
  });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { tekSutunSec(Edit6, mavGrupListesi(), this); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { Hesapla(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  FormMAnaliz = this;
}

TFormMAnaliz::~TFormMAnaliz() {
  // With two windows open the pointer belongs to the later one; closing the earlier one must not
  // clear it.
  if (FormMAnaliz == this) FormMAnaliz = nullptr;
}

bool TFormMAnaliz::ozet() const { return Label5->text() == QLatin1String("K"); }

MaliyetKriter TFormMAnaliz::kriter() const {
  MaliyetKriter k;
  k.tarih = CheckBox1->isChecked();
  k.ilk = DateTimePicker1->date();
  k.son = DateTimePicker2->date();
  k.kod1 = Edit1->text();
  k.kod2 = Edit2->text();
  // Works on the code pair inside k, so both codes have to be set before this call.
  oneCodeOrRange(k);
  // Trimming makes a field of blanks count as empty, and an empty bound adds no condition to the
  // item query.
  k.grup1 = Edit5->text().trimmed();
  k.grup2 = Edit6->text().trimmed();
  k.yontem = MaliyetYontemi::Ortalama;
  k.ozet = ozet();
  return k;
}

// The "from" search fills both pairs, its cancel empties its own pair; the
// "to" search fills or empties its own.
void TFormMAnaliz::stokSec(bool ilk) {
  // The leading :: reaches the free function; without it the name would find this member, which
  // takes only a bool.
  if (ilk) ::stokSec(this, Edit1, Edit3, Edit2, Edit4);
  else ::stokSec(this, Edit2, Edit4);
}

void TFormMAnaliz::Hesapla() {
  // Taken once, so the calculation, the view's SQL, the template and the output window all work
  // with the same filters and mode.
  const MaliyetKriter k = kriter();
  // Checked before anything is touched, so a refused range leaves the previous rows and result in
  // place. Equal dates pass and cover that one day; unticked dates are not compared.
  if (k.tarih && k.ilk > k.son)
    throw UserError(QStringLiteral("İlk tarih son tarihten sonra olamaz...!"), QStringLiteral("Maliyet Analizi"));
  ProgressBar1->setValue(0);
  ProgressBar2->setValue(0);
  // The lambda captures by reference and the code below reads sonuc_, so the work has to be
  // finished when this call returns.
  whileBusy(busy_, BitBtn1, [&] {
    // The old rows are let go before the calculation refills the table they came from.
    QueryMaliyet_Analiz->close();
    // One overall percentage drives both bars. Reading takes it to 15, the items share the next
    // 75, and writing ends at 100: with four items the walk reports 15, 33, 52 and 71.
    sonuc_ = Maliyet_Analizi_Hesapla(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, k, [this](int p) {
      ProgressBar1->setValue(p);
      ProgressBar2->setValue(p);
    });
    // The summary view selects only rows whose Son_Satir is "*"; both views sort by Kayit_No,
    // which keeps the order of the calculation.
    QueryMaliyet_Analiz->setSql(Maliyet_Analizi_Gorunum(k));
    QueryMaliyet_Analiz->open();
  });
  // What the run left out, named once after it.
  if (!sonuc_.sifirMiktarlilar.isEmpty())
    dialogs::warning(QStringLiteral("Miktarı sıfır olan satırlar hesaba katılmadı. Ürünler: ") +
                         sonuc_.sifirMiktarlilar.join(QStringLiteral(", ")),
                     QStringLiteral("Maliyet Analizi"));
  // Each entry is code/unit and appears once: item A1 with lines in an unconvertible unit KUTU
  // gives "A1/KUTU". If the card's own unit has no positive factor, that unit is named instead.
  if (!sonuc_.birimUyarilari.isEmpty())
    dialogs::warning(QStringLiteral("Dönüşüm değeri olmayan birimlerdeki satırlar hesaba katılmadı "
                                    "(Ürün/Birim): ") +
                         sonuc_.birimUyarilari.join(QStringLiteral(", ")),
                     QStringLiteral("Birim Dönüşümü"));

  // Set on every run, because the mode and the date range may have changed since the last one.
  cikti_->setSablon(k.ozet ? QStringLiteral("M_Analiz_Top") : QStringLiteral("Maliyet_Analiz"));
  cikti_->setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  cikti_->setVariable(QStringLiteral("DATE"), QDate::currentDate());
  cikti_->setVariable(QStringLiteral("Tarih_Aralik"), tarihAralik(k.tarih, k.ilk, k.son, QStringLiteral("----")));
  if (RadioYazici->isChecked()) {
    // Caught here so that the message appears under its own caption; the calculated rows stay open
    // either way.
    try {
      cikti_->run(ReportOutput::Yazici, this);
    } catch (const UserError& e) {
      dialogs::warning(e.message(), QStringLiteral("Fatura Yolu"));
    }
    return;
  }
  // Lives on the stack, so the call below must block until the window closes. The dataset and the
  // output remain with this window for the next run.
  TFormMAnaliz_Cikti cikti(QueryMaliyet_Analiz.get(), cikti_.get(), k.ozet, this);
  dialogs::exec(cikti);
}

// ---- The output window

TFormMAnaliz_Cikti::TFormMAnaliz_Cikti(Dataset* dataset, ReportOutput* output, bool ozet, QWidget* parent)
    : ReportGrid(dataset, output, parent) {
  setObjectName(QStringLiteral("FormMAnaliz_Cikti"));
  setWindowTitle(QStringLiteral("Maliyet Analizi"));
  // Its designed size where the screen has room, else the screen's: every
  // column scrolls into view and the buttons stay on the screen.
  placeOnScreen(this, parent, QSize(1320, 560));
  BitBtnHtml->setText(QStringLiteral("Html Olarak Kaydet"));
  BitBtnTxt->hide();
  const auto kolon = [](DataGrid* g, const char* field, const char* caption, int width, bool visible = true) {
    GridColumn c = g->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width, visible);
    // The grid's object name goes in front, so the two grids can show the same field under
    // different column names, such as dxDBGrid2Birim. The grid must therefore have its object name
    // before its columns are made.
    c.name = g->objectName() + QString::fromLatin1(field);
    return c;
  };
  // The summary has no dates or unit prices; their widths go to the
  // column on their right.
  const int tarih = ozet ? 110 : 0, fiyat = ozet ? 90 : 0;
  DataGrid* g = dxDBGrid1;
  g->setCentredHeaders(true);
  // The total width is the same in both modes: the summary hides Tarih (110) and widens Islem_Turu
  // from 190 to 300, and each hidden unit price (90) widens its amount from 95 to 185.
  g->setColumns({kolon(g, "Urun_Kodu", "Ürün Kodu", 80), kolon(g, "Stok_adi", "Ürün Adı", 140),
                 kolon(g, "Birim", "Birim", 60), kolon(g, "Tarih", "Tarih", 110, !ozet),
                 kolon(g, "Islem_Turu", "İşlem Türü", 190 + tarih), kolon(g, "A_Miktar", "Giriş Miktar", 95),
                 kolon(g, "A_B_Fiyat", "Giriş Fiyat", 90, !ozet), kolon(g, "A_Tutar", "Giriş Tutar", 95 + fiyat),
                 kolon(g, "C_Miktar", "Çıkış Miktar", 95), kolon(g, "C_B_Fiyat", "Çıkış Fiyat", 90, !ozet),
                 kolon(g, "C_Tutar", "Çıkış Tutar", 95 + fiyat), kolon(g, "Maliyet", "Maliyet", 85),
                 kolon(g, "Kar", "Kar", 85), kolon(g, "Yuzde", "%", 70), kolon(g, "Depo", "Depo", 60, false),
                 kolon(g, "Son_Satir", "Son_Satir", 30, false)});
  // In the summary every row is a total, so marking them would set nothing apart.
  if (!ozet && dataset) {
    // The totals in red and bold.
    int son = -1;
    const QVector<Field*> fields = dataset->fields();
    for (int i = 0; i < fields.size(); ++i)
      if (fields[i]->fieldName().compare(QLatin1String("Son_Satir"), Qt::CaseInsensitive) == 0) son = i;
    // Without the Son_Satir field the grid simply keeps its plain look.
    if (son >= 0) {
      // Takes a dataset row; a negative one counts as no total. The calculation writes "*" only
      // into an item's closing TOPLAM row.
      const auto toplam = [dataset, son](int row) {
        return row >= 0 && dataset->valueAt(row, son).toString() == QLatin1String("*");
      };
      // An invalid QColor leaves the row without a colour of its own.
      g->setRowTextColor([toplam](int row) { return toplam(row) ? QColor(Qt::red) : QColor(); });
      QTableView* view = g->view();
      // The current delegate is fetched before the new one replaces it. The view neither deletes
      // the old one nor owns the new one through setItemDelegate, so the new one gets the view as
      // its parent. The delegate is asked with view rows, hence the mapping through datasetRow.
      view->setItemDelegate(new MavKalinSatirlar(
          view->itemDelegate(), [g, toplam](int viewRow) { return toplam(g->datasetRow(viewRow)); }, view));
    }
  }

  // The export grid: grouped by item, its own captions.
  dxDBGrid2 = new DataGrid(this);
  dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
  dxDBGrid2->setReadOnly(true);
  // Never shown; it exists so that the exports can have captions, order and grouping different
  // from the visible grid.
  dxDBGrid2->hide();
  dxDBGrid2->setDataset(dataset);
  DataGrid* e = dxDBGrid2;
  e->setColumns({kolon(e, "Urun_Kodu", "Ürün Kodu", 90), kolon(e, "Stok_adi", "Stok Adı", 160),
                 kolon(e, "Birim", "Birim", 50), kolon(e, "Islem_Turu", "İşlem Türü", 180),
                 kolon(e, "Tarih", "Tarih", 80, !ozet), kolon(e, "A_Miktar", "Alış Miktarı", 70, !ozet),
                 kolon(e, "A_B_Fiyat", "Alış Fiyatı", 80), kolon(e, "A_Tutar", "Alış Tutarı", 80),
                 kolon(e, "C_Miktar", "Çıkış Miktarı", 70, !ozet), kolon(e, "C_B_Fiyat", "Çıkış Fiyatı", 80),
                 kolon(e, "C_Tutar", "Çıkış Tutarı", 80), kolon(e, "Maliyet", "Maliyet", 80),
                 kolon(e, "Kar", "Kar", 80), kolon(e, "Yuzde", "%", 60)});
  e->setGroupColumn(QStringLiteral("Urun_Kodu"));

  // Drops every handler already on the buttons' clicked signals; otherwise a click would run those
  // as well as the ones connected below. It has to come before the new connections, which it would
  // remove too.
  disconnect(BitBtnExcel, &QPushButton::clicked, nullptr, nullptr);
  disconnect(BitBtnHtml, &QPushButton::clicked, nullptr, nullptr);
  connectGuarded(BitBtnExcel, &QPushButton::clicked, this, [this] { excelAktar(); });
  connectGuarded(BitBtnHtml, &QPushButton::clicked, this, [this] { htmlOlarakKaydet(); });
  // The missing template named under the report folder's caption.
  for (QPushButton* b : {BitBtnYazdir, BitBtnDuzenle}) {
    disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    // Fixed per button and captured by value, since the handler runs long after this loop has
    // ended.
    const ReportOutput::Choice choice = b == BitBtnYazdir ? ReportOutput::Yazici : ReportOutput::RaporDuzenle;
    connectGuarded(b, &QPushButton::clicked, this, [this, output, choice] {
      try {
        output->run(choice, this);
      } catch (const UserError& e) {
        dialogs::warning(e.message(), QStringLiteral("Fatura Yolu"));
      }
    });
  }
}

// Both exports read the hidden grid, so a column changed in the visible one does not reach the
// files. The window title is passed along, so changing it affects the exports too.
bool TFormMAnaliz_Cikti::excelAktar() { return gridExcelKaydet(dxDBGrid2, windowTitle()); }

bool TFormMAnaliz_Cikti::htmlOlarakKaydet() { return gridHtmlKaydet(dxDBGrid2, windowTitle()); }
