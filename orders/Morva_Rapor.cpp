/*
 * Lists the item lines of proforma quotes in a grid, narrowed by optional filters, and exports the
 * grid to a spreadsheet or HTML file. Filtre copies the window's boxes into a
 * Teklif_Rapor_Filtresi, Teklif_Rapor_Sorgusu turns that into SQL with named parameters, and
 * BitBtn1Click runs the result on ADOQueryProf_Rapor, which feeds the grid. The search buttons, or
 * F5 caught by an application-wide event filter, fill the filter boxes. For customer, item and
 * staff member a hidden box holds the code that filters, while a read-only box shows the name.
 * Both boxes of such a pair must change together.
 */
#include "orders/Morva_Rapor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/Belge_Musteri.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormMorva_Rapor* FormMorva_Rapor = nullptr;

// Builds the statement piece by piece and appends to p exactly the parameters that the chosen
// pieces name, so text and parameters must be changed together. p is not cleared here; the caller
// hands in an empty list.
QString Teklif_Rapor_Sorgusu(const Teklif_Rapor_Filtresi& f, SqlParams& p) {
  // The left join keeps quote lines whose Personel matches no staff record; their name columns
  // come back null. H_Tutar is plain quantity times price in the line's own currency Fiyat_Kur: 3
  // pieces at 12.5 give 37.5.
  QString sql = QStringLiteral(
      "Select Satis_Alt.Kayit_No,Satis_Islem.Tarih,Satis_Islem.Ad,\n"
      "Satis_Islem.Soyad,Satis_Islem.Adres1,\n"
      "Satis_Alt.Miktar,Satis_Alt.Miktar*Satis_Alt.Fiyat As H_Tutar,Satis_Islem.Il,\n"
      "Satis_Alt.Mal_Adi,Satis_Alt.Grup,Satis_Alt.Fiyat,Satis_Alt.Fiyat_Kur,\n"
      "Satis_Alt.Istatistik,Eleman.Eleman_Adi,Eleman.Eleman_Soyadi\n"
      "From Satis_Alt Inner Join Satis_Islem On Satis_Alt.Islem_No=Satis_Islem.Kayit_No\n"
      "Left Join Eleman On Eleman.Eleman_Kodu=Satis_Alt.Personel\n");
  // Both branches open the Where clause, which is why the later pieces can start with "And". The
  // brackets keep the "or" of the two document types from swallowing the conditions added after
  // it.
  if (f.verilen) {
    sql += QStringLiteral("Where (Satis_Islem.Islem_Turu=:Islem_Turu1\nor Satis_Islem.Islem_Turu=:Islem_Turu2)\n");
    p.append({QStringLiteral("Islem_Turu1"), Islem_Toptan_Gelen_Proforma_Fatura});
    p.append({QStringLiteral("Islem_Turu2"), Islem_Perakende_Gelen_Proforma_Fatura});
  } else {
    sql += QStringLiteral("Where (Satis_Islem.Islem_Turu=:Islem_Turu1)\n");
    p.append({QStringLiteral("Islem_Turu1"), Islem_Verilen_Proforma_Fatura});
  }
  if (!f.musteriNo.isEmpty()) {
    sql += QStringLiteral("And Satis_Islem.Musteri_No=:Musteri_No\n");
    p.append({QStringLiteral("Musteri_No"), f.musteriNo});
  }
  // The null test is needed because in SQL a comparison with null is not true: with "<>" alone,
  // lines whose Hesapla was never filled would drop out along with those marked "-".
  sql += QStringLiteral("and (Satis_Alt.Hesapla is Null or Satis_Alt.Hesapla<>:Hesapla)\n");
  p.append({QStringLiteral("Hesapla"), QStringLiteral("-")});
  // Adds one condition with its parameter, or neither when the value is empty, so an empty box
  // means no restriction. The name must match the placeholder in the text, without its colon.
  const auto condition = [&](const QString& value, const char* text, const char* name) {
    if (value.isEmpty()) return;
    sql += QLatin1String(text) + QLatin1Char('\n');
    p.append({QString::fromLatin1(name), value});
  };
  // The customer type is not on the quote, so it is matched through the customer card: the quote
  // passes if its customer is among those whose Firma equals the value.
  condition(f.musteriTipi, "And Satis_Islem.Musteri_No in (Select Musteri_no From Musteri Where Firma=:Firma)",
            "Firma");
  condition(f.altBirim, "And Satis_Islem.Adres1=:Adres1", "Adres1");
  condition(f.il, "And Satis_Islem.Il=:Il1", "Il1");
  condition(f.malKodu, "And Satis_Alt.Mal_Kodu=:Mal_Kodu", "Mal_Kodu");
  condition(f.personel, "And Satis_Alt.Personel=:Personel", "Personel");
  if (f.tarih) {
    sql += QStringLiteral("And Satis_Islem.Tarih>=:Tarih1 and Satis_Islem.Tarih<=:Tarih2\n");
    p.append({QStringLiteral("Tarih1"), QDateTime(f.tarih1, QTime(0, 0))});
    p.append({QStringLiteral("Tarih2"), QDateTime(f.tarih2, QTime(0, 0))});
  }
  // Both bounds are included. A line without a score is null and fails the comparison, so even a
  // range of 0 to 100 hides the unscored lines.
  if (f.puan) {
    sql += QStringLiteral("And Satis_Alt.Istatistik>=:Istatistik1\nAnd Satis_Alt.Istatistik<=:Istatistik2\n");
    p.append({QStringLiteral("Istatistik1"), f.puan1});
    p.append({QStringLiteral("Istatistik2"), f.puan2});
  }
  return sql;
}

// Gives the background for a score, in four bands whose upper limits are exclusive: 24.9 falls in
// the first, 25 in the second, 50 in the third, and 75 or more in the last. A null, blank or
// non-numeric value gives an invalid QColor, which the caller must read as "no colour".
QColor Puan_Rengi(const QVariant& puan) {
  if (!puan.isValid() || puan.isNull() || puan.toString().trimmed().isEmpty()) return {};
  bool ok = false;
  const double v = puan.toDouble(&ok);
  if (!ok) return {};
  if (v < 25) return QColor(0, 255, 0);
  if (v < 50) return QColor(166, 202, 240);
  if (v < 75) return QColor(192, 220, 192);
  return QColor(55, 98, 244);
}

namespace {

// The "Puan" cells on the colour of their score; a selected cell keeps the
// selection's highlight, an empty one the grid's own background.
class QuoteScoreDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base class goes first because it fills the option from the model, the background brush
    // included; a colour set before it would be overwritten.
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected) return;
    const QColor colour = Puan_Rengi(index.data(Qt::UserRole));
    if (colour.isValid()) option->backgroundBrush = colour;
  }
};

// Makes a named filter box. With typed false the box is read-only, yet it can still take the
// focus, which the F5 search relies on.
QLineEdit* quoteFilterBox(QWidget* parent, const char* name, bool typed = true) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  // The names of picked records are filled by their search only: a typed
  // name would filter on a code it does not match.
  e->setReadOnly(!typed);
  return e;
}

QCheckBox* quoteCheckBox(QWidget* parent, const char* name, const char* caption, bool checked) {
  auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setChecked(checked);
  return b;
}

// A score edit: digits and the workstation's decimal separator only.
QLineEdit* quoteScoreBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(QStringLiteral("0"), parent);
  e->setObjectName(QString::fromLatin1(name));
  // Escaped because a separator such as "." would otherwise match any character in the pattern.
  // With "," as separator the box takes "12", "12,5" and also an empty text, but no minus sign.
  // Since an empty box passes, Filtre still has to check that the text is a number.
  const QString separator = QRegularExpression::escape(QString(displayformat::settings().decimalSeparator));
  e->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*(%1[0-9]*)?").arg(separator)), e));
  return e;
}

}  // namespace

TFormMorva_Rapor::TFormMorva_Rapor(QWidget* parent) : QDialog(parent ? parent : MainFrame::instance()) {
  setObjectName(QStringLiteral("FormMorva_Rapor"));
  setWindowTitle(QStringLiteral("Teklif Rapor"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  // The global follows the window constructed last; the destructor clears it only if it still
  // points to the window being destroyed.
  FormMorva_Rapor = this;

  // Created without a parent and not opened here, so the grid starts empty until BitBtn1Click
  // runs. The destructor deletes it.
  ADOQueryProf_Rapor = new Dataset(&DataModule1->ADOZNT);
  ADOQueryProf_Rapor->name = QStringLiteral("ADOQueryProf_Rapor");

  auto* layout = new QVBoxLayout(this);
  auto* panel = new QGridLayout;
  CheckBox1 = quoteCheckBox(this, "CheckBox1", "Verilen Teklifler", true);
  Edit1 = quoteFilterBox(this, "Edit1", false);
  // Edit2, Edit8 and Edit11 are the hidden code boxes behind the names in Edit1, Edit6 and Edit9.
  // Filtre reads the hidden ones, so changing a visible name alone does not change the filter.
  Edit2 = quoteFilterBox(this, "Edit2", false);
  Edit2->hide();
  Edit3 = quoteFilterBox(this, "Edit3");
  Edit3->setMaxLength(255);  // Satis_Islem.Adres1
  Edit4 = quoteFilterBox(this, "Edit4");
  Edit4->setMaxLength(25);  // Satis_Islem.Il
  Edit5 = quoteFilterBox(this, "Edit5");
  Edit5->setMaxLength(30);  // Musteri.Firma
  Edit6 = quoteFilterBox(this, "Edit6", false);
  Edit8 = quoteFilterBox(this, "Edit8", false);
  Edit8->hide();
  Edit9 = quoteFilterBox(this, "Edit9", false);
  Edit11 = quoteFilterBox(this, "Edit11", false);
  Edit11->hide();
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("..."), QStringLiteral("Müşteri Ara (F5)"));
  SpeedButton4 = speedButton(this, "SpeedButton4", QStringLiteral("..."), QStringLiteral("İl Arama (F5)"));
  SpeedButton5 = speedButton(this, "SpeedButton5", QStringLiteral("..."), QStringLiteral("Müşteri Tipi (F5)"));
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("..."), QStringLiteral("Ürün Ara (F5)"));
  SpeedButton6 = speedButton(this, "SpeedButton6", QStringLiteral("..."), QStringLiteral("Personel Ara (F5)"));
  CheckBox2 = quoteCheckBox(this, "CheckBox2", "Tarih", false);
  DateEdit1 = dateEdit(this, "DateEdit1");
  DateEdit2 = dateEdit(this, "DateEdit2");
  CheckBox3 = quoteCheckBox(this, "CheckBox3", "Puan", false);
  Edit7 = quoteScoreBox(this, "Edit7");
  Edit10 = quoteScoreBox(this, "Edit10");

  // Places label, box and optional search button in three neighbouring columns from c on. Blocks
  // therefore start at columns 0 and 3, and the stretch set below on columns 1 and 4 goes to their
  // boxes.
  const auto row = [&](int r, int c, const char* label, const char* text, QLineEdit* box, QToolButton* button) {
    panel->addWidget(namedLabel(this, label, QString::fromUtf8(text)), r, c);
    panel->addWidget(box, r, c + 1);
    if (button) panel->addWidget(button, r, c + 2);
  };
  panel->addWidget(CheckBox1, 0, 0, 1, 2);
  row(1, 0, "Label1", "Müşteri Adı", Edit1, SpeedButton1);
  row(2, 0, "Label2", "Alt Birim", Edit3, nullptr);
  row(3, 0, "Label3", "İl Bilgisi", Edit4, SpeedButton4);
  row(0, 3, "Label4", "Müşteri Tipi", Edit5, SpeedButton5);
  row(1, 3, "Label5", "Ürün Adı", Edit6, SpeedButton2);
  row(2, 3, "Label6", "Personel", Edit9, SpeedButton6);
  panel->addWidget(CheckBox2, 0, 6);
  panel->addWidget(DateEdit1, 0, 7);
  panel->addWidget(DateEdit2, 0, 8);
  panel->addWidget(CheckBox3, 1, 6);
  panel->addWidget(Edit7, 1, 7);
  panel->addWidget(Edit10, 1, 8);
  panel->setColumnStretch(1, 2);
  panel->setColumnStretch(4, 2);

  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Filitre Et"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Excel'e Aktar"));
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("HTML Olarak Aktar"));
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Yazdır"));
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("Kapat"));
  BitBtn5->setToolTip(QStringLiteral("Esc"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn5);
  panel->addLayout(buttons, 3, 3, 1, 6);
  layout->addLayout(panel);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  {
    // Makes a read-only column for a field of the report query. The field name must be one the
    // Select list of Teklif_Rapor_Sorgusu returns.
    const auto col = [this](const char* field, const char* caption, int width, const QString& format = {}) {
      GridColumn c = dxDBGrid1->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
      c.displayFormat = format;
      c.readOnly = true;
      return c;
    };
    GridColumn kayit = col("Kayit_No", "Kayit_No", 60);
    kayit.visible = false;
    dxDBGrid1->setColumns({kayit, col("Tarih", "Tarih", 106), col("Ad", "Ad", 110), col("Soyad", "Soyad", 90),
                           col("Adres1", "Adres1", 110), col("Il", "İl", 80), col("Mal_Adi", "Ürün Adı", 140),
                           col("Grup", "Grup", 70), col("Miktar", "Miktar", 60, Miktar_Formati),
                           col("Fiyat", "Fiyat", 70, Fiyat_Formati), col("Fiyat_Kur", "Döviz", 52),
                           col("H_Tutar", "Tutar", 80, Fiyat_Formati), col("Istatistik", "Puan", 45),
                           col("Eleman_Adi", "Pers. Ad", 80), col("Eleman_Soyadi", "Pers. Soy", 80)});
  }
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The delegate is tied to a column position, so this has to come after setColumns, when the
  // position of Istatistik can be looked up.
  dxDBGrid1->view()->setItemDelegateForColumn(dxDBGrid1->columnOf(QStringLiteral("Istatistik")),
                                              new QuoteScoreDelegate(dxDBGrid1->view()));
  dxDBGrid1->setDataset(ADOQueryProf_Rapor);
  layout->addWidget(dxDBGrid1, 1);
  // The size it goes back to; shown, it fills the screen.
  resize(1100, 700);
  setWindowState(windowState() | Qt::WindowMaximized);

  // Filtre can throw a UserError out of BitBtn1Click, and Qt does not support exceptions leaving a
  // slot, so this handler needs more than a plain connect.
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { Aktar(true); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Aktar(false); });
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
  connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
  connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });

  FormShow();
  // Runs after the controls exist and have their names. FormShow runs once more when the window is
  // first shown, so the two captions, the dates and the number formats it sets are written again
  // after this call.
  guard([this] { Kontrol_Yerlesimi_Uygula(this); });
  // Installed on the application so that F5 is seen before the focused child box handles it. It
  // therefore receives the events of other windows too, and eventFilter has to sort those out.
  qApp->installEventFilter(this);
}

TFormMorva_Rapor::~TFormMorva_Rapor() {
  // Taken out first, so that no event of the application reaches this object while it is being
  // torn down.
  qApp->removeEventFilter(this);
  // If a second window was opened meanwhile, the global belongs to that one and must stay.
  if (FormMorva_Rapor == this) FormMorva_Rapor = nullptr;
  // The grid is a child widget and outlives this body, so it has to let go of the dataset before
  // the dataset is deleted.
  dxDBGrid1->setDataset(nullptr);
  delete ADOQueryProf_Rapor;
}

// Qt sends a show event again when a hidden or minimised window comes back. The flag limits
// FormShow to the first one; otherwise the dates the user had chosen would jump back to today.
void TFormMorva_Rapor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// The two columns of the name and address without a title, both dates
// today, the display formats of the company.
void TFormMorva_Rapor::FormShow() {
  dxDBGrid1->setColumnCaption(QStringLiteral("dxDBGrid1Soyad"), QString());
  dxDBGrid1->setColumnCaption(QStringLiteral("dxDBGrid1Adres1"), QString());
  DateEdit1->setDate(QDate::currentDate());
  DateEdit2->setDate(QDate::currentDate());
  // Changes the mask of one column by copying its definition, altering the copy and writing it
  // back, so width, caption and the rest stay as they are. A field without a column is skipped.
  const auto format = [this](const char* field, const QString& mask) {
    const int c = dxDBGrid1->columnOf(QString::fromLatin1(field));
    if (c < 0) return;
    GridColumn def = dxDBGrid1->columns().at(c);
    def.displayFormat = mask;
    dxDBGrid1->updateColumn(c, def);
  };
  format("Miktar", Miktar_Formati);
  format("Fiyat", Fiyat_Formati);
  format("H_Tutar", Fiyat_Formati);
}

// Collects the filter without touching the database. The dates are copied even when their box is
// unticked; the tarih flag decides whether the query uses them.
Teklif_Rapor_Filtresi TFormMorva_Rapor::Filtre() const {
  Teklif_Rapor_Filtresi f;
  f.verilen = CheckBox1->isChecked();
  f.musteriNo = Edit2->text();
  f.altBirim = Edit3->text();
  f.il = Edit4->text();
  f.musteriTipi = Edit5->text();
  f.malKodu = Edit8->text();
  f.personel = Edit11->text();
  f.tarih = CheckBox2->isChecked();
  f.tarih1 = DateEdit1->date();
  f.tarih2 = DateEdit2->date();
  f.puan = CheckBox3->isChecked();
  // The scores are parsed only when their filter is on, so unreadable text in an unused box does
  // not block the report. A bad entry gets the focus with its text selected, ready to be
  // overtyped, and the exception ends the whole run.
  if (f.puan) {
    const auto number = [](QLineEdit* box) {
      const std::optional<double> v = displayformat::parseNumber(box->text().trimmed());
      if (!v) {
        box->setFocus();
        box->selectAll();
        throw UserError(QStringLiteral("'%1' Geçerli Bir Sayı Değil...!").arg(box->text()), QStringLiteral("Puan"));
      }
      return *v;
    };
    f.puan1 = number(Edit7);
    f.puan2 = number(Edit10);
  }
  return f;
}

void TFormMorva_Rapor::BitBtn1Click() {
  // The filter is read before the dataset is closed: when a score is rejected, the exception
  // leaves here and the rows of the previous run stay in the grid.
  const Teklif_Rapor_Filtresi f = Filtre();
  SqlParams params;
  const QString sql = Teklif_Rapor_Sorgusu(f, params);
  Dataset& q = *ADOQueryProf_Rapor;
  q.close();
  // The text differs with the filters in use, so it is set anew on each run, followed by just the
  // parameters this text names.
  q.setSql(sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
}

void TFormMorva_Rapor::Aktar(bool excel) {
  const auto file = excel ? gridexport::askFileName(Filtre_Excel, QStringLiteral("XLS"))
                          : gridexport::askFileName(Filtre_Html, QStringLiteral("HTM"));
  // Without a file name nothing is exported.
  if (!file) return;
  // The export is taken from the grid, not from a new query, so filter boxes changed since the
  // last run have no effect on it. The window's title becomes the title of the table.
  const gridexport::Table table = dxDBGrid1->exportTable(windowTitle());
  excel ? gridexport::saveXlsx(table, *file) : gridexport::saveHtml(table, *file);
}

// The customer with one of its addresses: number, name and the address
// line as "Alt Birim"; cancelled, all three are emptied.
void TFormMorva_Rapor::SpeedButton1Click() {
  WindowRequest r{QStringLiteral("TFormAdres_Cari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Müşteri Ara");
  QVariant chosen;
  const bool ok = windows::exec(r, &chosen) == QDialog::Accepted;
  const QVariantMap row = chosen.toMap();
  // An accepted search that hands back no record is treated like a cancelled one.
  if (!ok || row.isEmpty()) {
    Edit2->clear();
    Edit1->clear();
    Edit3->clear();
    return;
  }
  Edit2->setText(Secilen_Alan(row, QStringLiteral("Musteri_No")).toString());
  Edit1->setText(Secilen_Alan(row, QStringLiteral("Ad")).toString() + QLatin1Char(' ') +
                 Secilen_Alan(row, QStringLiteral("Soyad")).toString());
  // Choosing a customer thus also narrows the report to the chosen address, which
  // Teklif_Rapor_Sorgusu compares for equality. Edit3 can be typed in, so emptying it brings back
  // the customer's quotes for every address.
  Edit3->setText(Secilen_Alan(row, QStringLiteral("Adres1_1")).toString());
}

// Picks the item to filter on. The report takes one item, so only the first code of the pick
// counts; the name is looked up in Stok merely for display. Picking nothing removes the item
// filter.
void TFormMorva_Rapor::SpeedButton2Click() {
  StockPick request;
  request.owner = this;
  const QStringList codes = pickStock(request);
  if (codes.isEmpty()) {
    Edit8->clear();
    Edit6->clear();
    return;
  }
  Edit8->setText(codes.first());
  Edit6->setText(DataModule1->ADOZNT
                     .scalar(QStringLiteral("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu=:Mal_Kodu"),
                             {{QStringLiteral("Mal_Kodu"), codes.first()}})
                     .toString());
}

// Picks a city from the list of the shared data module. The list is closed and opened again so
// that it is read afresh, and the picker returns the name itself rather than a record. Cancelling
// empties the box and so drops the filter, even if a city had been typed there.
void TFormMorva_Rapor::SpeedButton4Click() {
  Dataset& iller = DataModule2->ADOQueryIl_Bilgisi;
  iller.close();
  iller.open();
  QVariant chosen;
  if (windows::exec(listPickerRequest(iller, QStringLiteral("Il_Adi"), QStringLiteral("İl Arama"),
                                      QStringLiteral("İl Adı"), this),
                    &chosen) == QDialog::Accepted)
    Edit4->setText(chosen.toString());
  else
    Edit4->clear();
}

// Works like the city search, on the list of customer types. The chosen text is what the query
// compares with Firma on the customer card, so it is both the displayed value and the filter.
void TFormMorva_Rapor::SpeedButton5Click() {
  Dataset& tipler = DataModule2->ADOQueryFirma_Tipleri;
  tipler.close();
  tipler.open();
  QVariant chosen;
  if (windows::exec(listPickerRequest(tipler, QStringLiteral("Firma_Tipi"), QStringLiteral("Müşteri Tipi"),
                                      QStringLiteral("Müşteri Tipi"), this),
                    &chosen) == QDialog::Accepted)
    Edit5->setText(chosen.toString());
  else
    Edit5->clear();
}

// Picks the staff member: the code goes to the hidden Edit11, which filters, and the full name to
// Edit9. A cancelled search and one without a record both end as an empty row and clear the pair.
void TFormMorva_Rapor::SpeedButton6Click() {
  WindowRequest r{QStringLiteral("TFormPersonelAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  const QVariantMap row = windows::exec(r, &chosen) == QDialog::Accepted ? chosen.toMap() : QVariantMap();
  if (row.isEmpty()) {
    Edit11->clear();
    Edit9->clear();
    return;
  }
  Edit11->setText(Secilen_Alan(row, QStringLiteral("Eleman_Kodu")).toString());
  Edit9->setText(Secilen_Alan(row, QStringLiteral("Eleman_Adi")).toString() + QLatin1Char(' ') +
                 Secilen_Alan(row, QStringLiteral("Eleman_Soyadi")).toString());
}

// F5 opens the search of the focused filter box.
bool TFormMorva_Rapor::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees every kind of event in the application, so anything but a key press is passed
  // on at once.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Only the bare key counts; Shift+F5 or Ctrl+F5 goes on to its normal receiver.
  if (key->key() != Qt::Key_F5 || key->modifiers() != Qt::NoModifier) return QDialog::eventFilter(watched, event);
  // Pairs each box with the search its button starts. The boxes for address and scores are not
  // listed, so F5 pressed in them is passed on. A new searchable box needs an entry here as well
  // as its button's connection.
  const std::pair<QLineEdit*, void (TFormMorva_Rapor::*)()> pickers[] = {{Edit1, &TFormMorva_Rapor::SpeedButton1Click},
                                                                         {Edit6, &TFormMorva_Rapor::SpeedButton2Click},
                                                                         {Edit4, &TFormMorva_Rapor::SpeedButton4Click},
                                                                         {Edit5, &TFormMorva_Rapor::SpeedButton5Click},
                                                                         {Edit9, &TFormMorva_Rapor::SpeedButton6Click}};
  for (const auto& [box, pick] : pickers)
    if (focus == box) {
      // The search is guarded here because it is not started through a connected button, and an
      // exception must not escape from an event filter. The member pointer is copied by name since
      // C++17 does not let a lambda capture a structured binding directly.
      guard([this, pick = pick] { (this->*pick)(); });
      // Reports the key as handled, so the focused box does not receive the F5 as well.
      return true;
    }
  return QDialog::eventFilter(watched, event);
}
