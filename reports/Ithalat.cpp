/*
 * Runs the dialog in which an import file is kept: its header record, its expense lines and the
 * purchase invoices the expenses are spread over, with totals beside them. The header, the lines
 * and the invoice links are edited through shared datasets of DataModule1, whose events drive the
 * totals and the button states; the invoice list is a query of the window's own, which has to be
 * reopened after a link changes. Buttons run their handler under guard and then read totals and
 * states again, and the keyboard filter clicks those same buttons, so the enabled state of a
 * button also decides whether its key works. The constructor needs its order: listeners, then
 * controls, then the opening of the datasets.
 */
#include "reports/Ithalat.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "data/SharedWindows.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

// Set by the constructor; the destructor clears it only while it still points to the window being
// destroyed, so a newer window's pointer survives the end of an older one.
TFormIthalat* FormIthalat = nullptr;

namespace {

// The key under which Rapor asks Rapor_Sablonu for the print template.
const char* const kIthalatSablonu = "Ithalat_Dosyasi";
// Display format of the exchange rates: Kur of the lines, Kur1 and Kur2 of the file.
const char* const kIthalatKurFormati = "#.0,000";

// Fiyat_Formati is read at every call rather than kept, so a change of the global reaches the next
// formats() or total. While it is empty, two decimals with grouping are used.
QString ithalatFiyatFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

// Compares without regard to case, as the spelling of a column name may differ between the query
// and the code. A null field matches nothing.
bool ithalatAlanMi(const Field* f, const char* name) {
  return f && f->fieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A closed dataset or an absent field is passed over silently, which lets formats() run at any
// moment, also while some of the datasets are still closed.
void ithalatFormat(Dataset& d, const char* name, const QString& format) {
  if (!d.active()) return;
  if (Field* f = d.findField(QLatin1String(name))) f->displayFormat = format;
}

// A box that only shows its field: never writable, never reached by Tab.
class IthalatShowOnlyEdit : public DBEdit {
 public:
  // Focus by click still lets the user mark and copy the text, while Tab goes past the box.
  explicit IthalatShowOnlyEdit(QWidget* parent) : DBEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  // The second argument is replaced by false whatever the state of the record, so the box stays
  // unwritable even while the file is being edited. Its value changes through the dataset, as
  // SpeedButton1Click does it.
  void showState(bool enabled, bool) override { DBEdit::showState(enabled, false); }
};

// These boxes are bound to no field: Toplamlari_Goster writes their text, and Rapor reads that
// text back for the print.
QLineEdit* ithalatToplamKutusu(QWidget* parent, const char* name) {
  QLineEdit* e = readOnlyEdit(parent, name);
  e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  e->setFocusPolicy(Qt::ClickFocus);
  return e;
}

// The currency codes of Para, in code order.
QStringList ithalatDovizler() {
  // Queried afresh at each call, so a currency added to Para appears in the next list. A database
  // error leaves this function as an exception; both callers run it under guard.
  Dataset para(&DataModule1->ADOZNT, QStringLiteral("Select Kisaltma From Para Order By Kisaltma"));
  para.open();
  QStringList out;
  for (para.first(); !para.eof(); para.next()) out << para.field(QStringLiteral("Kisaltma")).asString();
  return out;
}

}  // namespace

// Listeners are added before the datasets are opened, so that Opened reaches them, and the
// controls are made before the opening too. Events may therefore arrive while controls are still
// absent, which Toplamlari_Goster and Buton_Durum check for themselves.
TFormIthalat::TFormIthalat(QWidget* parent) : QDialog(parent), ADOQueryFatura(&DataModule1->ADOZNT) {
  setObjectName(QStringLiteral("FormIthalat"));
  setWindowTitle(QString::fromUtf8("İthalat Haracamaları"));
  FormIthalat = this;

  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  Dataset& param = DataModule1->ADOQueryIthalat_Param;
  Dataset& item = DataModule1->ADOQueryIthalat_Item;
  ADOQueryFatura.name = QStringLiteral("ADOQueryFatura");
  // Kayit_no in the result is the key of the link in Ithalat_Skont, not that of the invoice, which
  // comes as Fat_Kayit_no; locating and removing rely on this. A link whose invoice is not in
  // Satis_Islem drops out of the list through the join.
  ADOQueryFatura.setSql(QStringLiteral(
      "Select Ithalat_Skont.*,Satis_Islem.Fatura_Tarih,\n"
      "Satis_Islem.Fatura_No,Satis_Islem.Kdv_Matrah,\n"
      "Satis_Islem.Cari_Kod,Satis_Islem.Ad\n"
      "From Ithalat_Skont,Satis_Islem\n"
      "Where Ithalat_Skont.Islem_no=:Kayit_no\n"
      "and Ithalat_Skont.Fat_Kayit_no=Satis_Islem.Kayit_no\n"
      "Order By Ithalat_Skont.Kayit_no"));
  // The parameter :Kayit_no comes from the current file record, which is why the file dataset is
  // opened before this query below.
  ADOQueryFatura.setParamsFrom(&ana);

  // Made before the controls bind, so the formats are set before they show.
  anaListener_ = ana.addListener([this](DataEvent e, Field*) {
    // Formats come first, so that the totals and the bound controls that follow the same event
    // already find them set.
    if (e == DataEvent::Opened) formats();
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::Posted || e == DataEvent::Closed ||
        e == DataEvent::DataSetChanged)
      Toplamlari_Goster();
    // StateChanged matters for the buttons but not for the totals: going into edit changes no
    // amount, yet it turns saving and cancelling on and the rest off.
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Scrolled ||
        e == DataEvent::Closed || e == DataEvent::DataSetChanged)
      Buton_Durum();
  });
  // Unlike the file's listener this one ignores Scrolled. The buttons ask whether there is a line
  // and whether it is being edited, not which line is current, so moving between lines changes
  // nothing they show.
  paramListener_ = param.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) formats();
    if (e == DataEvent::Opened || e == DataEvent::Posted || e == DataEvent::DataSetChanged) Toplamlari_Goster();
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::DataSetChanged)
      Buton_Durum();
  });
  // A link saved or deleted through the shared dataset: the list and the
  // totals follow it.
  itemListener_ = item.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Posted || e == DataEvent::DataSetChanged) {
      // Passing the key of the link just posted puts the invoice list on that row after reopening.
      // While the list is still closed, as during the constructor, there is nothing to reopen.
      if (ADOQueryFatura.active()) reopenInvoices(valueOf(DataModule1->ADOQueryIthalat_Item, QStringLiteral("Kayit_no")));
      Toplamlari_Goster();
    }
  });
  // This listener sets a format and nothing more, so reopening the list inside itemListener_
  // cannot start a further round of reopening. The button states after a reopening are the task of
  // reopenInvoices.
  ADOQueryFatura.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) ithalatFormat(ADOQueryFatura, "TLTutar", ithalatFiyatFormati());
  });

  buildControls();

  actions_ = new EntryActions(this);
  // The command keys of this window are handled in eventFilter, where they depend on whether the
  // file or a line is being edited.
  actions_->commandKeys = false;

  // The shared datasets are opened only if nobody has opened them yet, so the position another
  // window left them on is kept. An exception from one opening skips the ones after it, and the
  // invoice query stands last because it depends on the file.
  guard([&] {
    if (!DataModule2->TablePara.active()) DataModule2->TablePara.open();
    if (!DataModule1->ADOQueryKasa_Turleri.active()) DataModule1->ADOQueryKasa_Turleri.open();
    if (!ana.active()) ana.open();
    if (!param.active()) param.open();
    if (!item.active()) item.open();
    ADOQueryFatura.open();
  });
  // A shared dataset that was already open sends no Opened to the listeners added above, so its
  // formats have to be set here.
  formats();

  // A double click does the same as F5: it offers the choices for the column under the cursor.
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { Kolon_Sec(); }); });
  connect(DBGridDosya->view(), &QAbstractItemView::doubleClicked, this, [this] {
    // The grid shows the file dataset itself, so the row clicked is already the current file and
    // hiding the list is all that is needed to choose it.
    DBGridDosya->hide();
    // The chosen file's rate onto its invoices, as its list is opened.
    guard([] {
      // If Ithalat_Orani_Yaz throws, commit is not reached, so a half-written distribution of the
      // rate is not kept.
      Transaction t(DataModule1->ADOZNT);
      DataModule1->Ithalat_Orani_Yaz();
      t.commit();
    });
    // Outside the guard, so the totals are read after the transaction object is gone.
    Toplamlari_Goster();
  });
  // Installed on the application rather than on the dialog, so the keys are seen before a child
  // such as a cell editor gets them. The destructor must take it off again.
  qApp->installEventFilter(this);
  Buton_Durum();
}

// The shared datasets belong to DataModule1 and outlive the window, so the listeners, which hold
// this, are removed first. The children are deleted by hand because the member ADOQueryFatura
// would otherwise be destroyed before QDialog's base class deletes the grid bound to it.
TFormIthalat::~TFormIthalat() {
  qApp->removeEventFilter(this);
  DataModule1->ADOQueryIthalat_Ana.removeListener(anaListener_);
  DataModule1->ADOQueryIthalat_Param.removeListener(paramListener_);
  DataModule1->ADOQueryIthalat_Item.removeListener(itemListener_);
  delete actions_;
  actions_ = nullptr;
  // The controls go before the datasets they show.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  if (FormIthalat == this) FormIthalat = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormIthalat::buildControls() {
  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  // The header band.
  auto* header = new QGridLayout;
  // The buddy must already exist when this is called, so the labels are made during the layout,
  // after the boxes they belong to.
  const auto label = [this](const char* name, const char* caption, QWidget* buddy) {
    QLabel* l = namedLabel(this, name, QString::fromUtf8(caption));
    l->setBuddy(buddy);
    return l;
  };
  DBDateEdit1 = new DBDateEdit(this);
  DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
  DBDateEdit1->bind(&ana, QStringLiteral("Tarih"));
  BitBtnListe = namedButton(this, "BitBtnListe", QString::fromUtf8("Dosyalar ▼"));
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
  DBEdit1->bind(&ana, QStringLiteral("Belge_No"));
  // Code and name of the customs firm are filled together by SpeedButton1Click; with both boxes
  // closed to typing the two cannot drift apart through the keyboard.
  DBEdit2 = new IthalatShowOnlyEdit(this);
  DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
  DBEdit2->bind(&ana, QStringLiteral("G_Firma_Kodu"));
  DBEdit3 = new IthalatShowOnlyEdit(this);
  DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
  DBEdit3->bind(&ana, QStringLiteral("G_Firma_Adi"));
  SpeedButton1 = speedButton(this, "SpeedButton1", QString::fromUtf8("…"), QString::fromUtf8("Gümrük Firması"));
  DBEdit4 = new DBEdit(this);
  DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
  DBEdit4->bind(&ana, QStringLiteral("Ozel_Kod1"));
  DBLookupComboBox1 = new DBLookupCombo(this);
  DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
  // List and key column are the same, so the file stores the currency code itself rather than a
  // record number of Para.
  DBLookupComboBox1->setList(&DataModule2->TablePara, QStringLiteral("Kisaltma"), QStringLiteral("Kisaltma"));
  DBLookupComboBox1->bind(&ana, QStringLiteral("Doviz1"));
  DBEdit5 = new DBNumberEdit(this);
  DBEdit5->setObjectName(QStringLiteral("DBEdit5"));
  DBEdit5->bind(&ana, QStringLiteral("Kur1"));
  DBLookupComboBox2 = new DBLookupCombo(this);
  DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
  DBLookupComboBox2->setList(&DataModule2->TablePara, QStringLiteral("Kisaltma"), QStringLiteral("Kisaltma"));
  DBLookupComboBox2->bind(&ana, QStringLiteral("Doviz2"));
  DBEdit6 = new DBNumberEdit(this);
  DBEdit6->setObjectName(QStringLiteral("DBEdit6"));
  DBEdit6->bind(&ana, QStringLiteral("Kur2"));

  header->addWidget(label("Label1", "Tarih", DBDateEdit1), 0, 0);
  header->addWidget(DBDateEdit1, 0, 1);
  header->addWidget(BitBtnListe, 0, 2);
  header->addWidget(label("Label2", "Dosya Numarası", DBEdit1), 0, 3);
  header->addWidget(DBEdit1, 0, 4);
  header->addWidget(label("Label3", "Gümrük Firması", DBEdit2), 0, 5);
  auto* firma = new QHBoxLayout;
  firma->addWidget(DBEdit2, 1);
  firma->addWidget(DBEdit3, 2);
  firma->addWidget(SpeedButton1);
  header->addLayout(firma, 0, 6, 1, 3);
  header->addWidget(label("Label4", "Özel Kod", DBEdit4), 1, 0);
  header->addWidget(DBEdit4, 1, 1, 1, 2);
  header->addWidget(label("Label5", "Döviz 1", DBLookupComboBox1), 1, 3);
  auto* doviz1 = new QHBoxLayout;
  doviz1->addWidget(DBLookupComboBox1);
  doviz1->addWidget(DBEdit5);
  header->addLayout(doviz1, 1, 4);
  header->addWidget(label("Label6", "Döviz 2", DBLookupComboBox2), 1, 5);
  auto* doviz2 = new QHBoxLayout;
  doviz2->addWidget(DBLookupComboBox2);
  doviz2->addWidget(DBEdit6);
  header->addLayout(doviz2, 1, 6);
  header->setColumnStretch(4, 1);
  header->setColumnStretch(6, 2);
  outer->addLayout(header);

  auto* fileButtons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QString::fromUtf8("Yeni İşlem"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Kaydet"));
  BitBtn3 = namedButton(this, "BitBtn3", QString::fromUtf8("Değiştir"));
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Sil"));
  BitBtn5 = namedButton(this, "BitBtn5", QString::fromUtf8("İptal"));
  // The buttons up to BitBtn5 act on the file and those of the next row on its lines; Buton_Durum
  // never enables the saving of both at once.
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}) fileButtons->addWidget(b);
  fileButtons->addStretch(1);
  outer->addLayout(fileButtons);

  // The file list, shown over the expense lines while it is called up.
  DBGridDosya = new DataGrid(this);
  DBGridDosya->setObjectName(QStringLiteral("DBGridDosya"));
  DBGridDosya->setReadOnly(true);
  DBGridDosya->setListColors();
  // The date column is measured from a sample date in the current font plus 24 pixels, so a whole
  // date fits at other font sizes too.
  DBGridDosya->setColumns({DBGridDosya->makeColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih"),
                                                   fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 24),
                           DBGridDosya->makeColumn(QStringLiteral("Belge_No"), QStringLiteral("Belge No"), 240)});
  // Bound to the same dataset as the header boxes: moving in this list changes the current file at
  // once. BitBtnListe is therefore enabled only while nothing is being edited.
  DBGridDosya->setDataset(&ana);
  DBGridDosya->setMaximumHeight(180);
  DBGridDosya->hide();
  outer->addWidget(DBGridDosya);

  // The expense lines.
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  // The read-only columns are not typed into. Gider_Kodu is filled by the choice in Kolon_Sec,
  // Banka and Sube come with the chosen Hesap_No, and Cari_Ad comes with Cari_Kod.
  const struct {
    const char *field, *caption;
    int width;
    bool readOnly;
  } columns[] = {
      {"Tarih", "Tarih", 85, false},
      {"Gider_Kodu", "Masraf Kodu", 90, true},
      {"Masraf_Adi", "Masraf Adı", 160, false},
      {"Doviz", "Döviz", 50, false},
      {"Tutar", "Tutar", 85, false},
      {"Kur", "Kur", 80, false},
      {"Odeme_Sekli", "Ödeme Şekli", 85, false},
      {"Odeme_Tipi_Muh", "Ödeme Muh. Kodu", 105, false},
      {"Kasa_Kodu", "Kasa Kodu", 80, false},
      {"Hesap_No", "Hesap Numarası", 100, false},
      {"Banka", "Banka", 80, true},
      {"Sube", "Şube", 70, true},
      {"Vergi_Oran", "Vergi Oranı", 70, false},
      {"Vergi_Drm", "Vergi Durumu", 85, false},
      {"Vergi_Mikt", "Vergi Miktarı", 85, true},
      {"Vergi_Muh", "Vergi Muh. Kodu", 105, false},
      {"Cari_Muh", "Muhasebe Kodu", 105, false},
      {"Cari_Kod", "Cari Kod", 80, false},
      {"Cari_Ad", "Cari Ad", 120, true},
      {"Toplam_TLTutar", "YTL Tutar", 90, true},
  };
  // Every caption and a whole date read in the font of this system.
  const QFontMetrics fm = fontMetrics();
  const int tarihGenisligi = fm.horizontalAdvance(QStringLiteral("00.00.0000")) + 24;
  // The given width is a minimum that a wide caption raises. For "Vergi Oranı" with 70, a caption
  // measuring 40 pixels gives max(70, 60) = 70, and one measuring 95 gives max(70, 115) = 115.
  const auto genislik = [&](const char* caption, int width) {
    return std::max(width, fm.horizontalAdvance(QString::fromUtf8(caption)) + 20);
  };
  QVector<GridColumn> cols;
  for (const auto& c : columns) {
    // The date column takes the measured width of a date; the 85 in the table has no effect on it.
    const int width = QByteArray(c.field) == "Tarih" ? tarihGenisligi : genislik(c.caption, c.width);
    GridColumn g = dxDBGrid1->makeColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), width);
    g.readOnly = c.readOnly;
    // The background tells the user which cells do not accept typing.
    if (c.readOnly) g.background = 0xFFFFFFE1u;
    // This list is fixed and can be set here. The one for Doviz needs the database and is added at
    // the first showing.
    if (QByteArray(c.field) == "Odeme_Sekli")
      g.pickList = QStringList{QStringLiteral("Nakit"), QStringLiteral("Banka"), QString::fromUtf8("Açık Hesap")};
    cols << g;
  }
  // The columns are set before the dataset is bound, so the grid starts out with these and their
  // captions.
  dxDBGrid1->setColumns(cols);
  dxDBGrid1->setDataset(&DataModule1->ADOQueryIthalat_Param);
  outer->addWidget(dxDBGrid1, 3);

  auto* lineButtons = new QHBoxLayout;
  BitBtn6 = namedButton(this, "BitBtn6", QStringLiteral("&Yeni (F8)"));
  BitBtn7 = namedButton(this, "BitBtn7", QStringLiteral("&Kaydet (F2)"));
  BitBtn8 = namedButton(this, "BitBtn8", QStringLiteral("Degistir (F7)"));
  BitBtn9 = namedButton(this, "BitBtn9", QStringLiteral("Sil (Ctrl+F10)"));
  BitBtn10 = namedButton(this, "BitBtn10", QStringLiteral("&Iptal (Esc)"));
  BitBtn11 = namedButton(this, "BitBtn11", QString::fromUtf8("Masrafları Faturalara Yansıt"));
  for (QPushButton* b : {BitBtn6, BitBtn7, BitBtn8, BitBtn9, BitBtn10, BitBtn11}) lineButtons->addWidget(b);
  lineButtons->addStretch(1);
  outer->addLayout(lineButtons);

  // The invoices beside the totals.
  auto* bottom = new QHBoxLayout;
  dxDBGrid2 = new DataGrid(this);
  dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
  // The rows come from a join, so the grid is for viewing; links are added and removed through
  // ADOQueryIthalat_Item.
  dxDBGrid2->setReadOnly(true);
  dxDBGrid2->setColumns(
      {dxDBGrid2->makeColumn(QStringLiteral("Fatura_Tarih"), QStringLiteral("Fatura Tarih"),
                             std::max(tarihGenisligi, genislik("Fatura Tarih", 0))),
       dxDBGrid2->makeColumn(QStringLiteral("Fatura_No"), QStringLiteral("Fatura No"), genislik("Fatura No", 90)),
       dxDBGrid2->makeColumn(QStringLiteral("Cari_Kod"), QStringLiteral("Cari Kod"), genislik("Cari Kod", 90)),
       dxDBGrid2->makeColumn(QStringLiteral("Ad"), QStringLiteral("Ad"), 160),
       dxDBGrid2->makeColumn(QStringLiteral("TLTutar"), QStringLiteral("Tutar"), 110)});
  dxDBGrid2->setDataset(&ADOQueryFatura);
  bottom->addWidget(dxDBGrid2, 3);

  auto* totals = new QGroupBox(this);
  totals->setObjectName(QStringLiteral("GroupBox1"));
  auto* tg = new QGridLayout(totals);
  EditTutar = ithalatToplamKutusu(totals, "EditTutar");
  EditVergi = ithalatToplamKutusu(totals, "EditVergi");
  EditToplam = ithalatToplamKutusu(totals, "EditToplam");
  EditFatura = ithalatToplamKutusu(totals, "EditFatura");
  EditMasraf = ithalatToplamKutusu(totals, "EditMasraf");
  // The order here is the order of the rows on the form. Captions with Turkish letters pass
  // through fromUtf8 below.
  const std::pair<const char*, QLineEdit*> rows[] = {
      {"Tutar", EditTutar},
      {"Vergi", EditVergi},
      {"Toplam", EditToplam},
      {"Fatura Toplam Tutarı", EditFatura},
      {"% Masraf", EditMasraf}};
  int r = 0;
  for (const auto& [caption, edit] : rows) {
    // Wide enough for nine digits before the decimal sign with their separators.
    edit->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
    tg->addWidget(new QLabel(QString::fromUtf8(caption), totals), r, 0);
    // The row number goes up here, after caption and box have both used it.
    tg->addWidget(edit, r++, 1);
  }
  bottom->addWidget(totals, 1);

  auto* invoiceButtons = new QVBoxLayout;
  BitBtn12 = namedButton(this, "BitBtn12", QStringLiteral("Fatura Ekle"));
  BitBtn13 = namedButton(this, "BitBtn13", QString::fromUtf8("Faturayı Listeden Çıkart"));
  BitBtn14 = namedButton(this, "BitBtn14", QStringLiteral("Rapor Al"));
  BitBtn15 = namedButton(this, "BitBtn15", QStringLiteral("Kapat"));
  for (QPushButton* b : {BitBtn12, BitBtn13, BitBtn14, BitBtn15}) invoiceButtons->addWidget(b);
  invoiceButtons->addStretch(1);
  bottom->addLayout(invoiceButtons);
  outer->addLayout(bottom, 2);

  // One path for all handlers: guard around the action, then totals and button states. The last
  // two run also when the handler returned early, for instance after a picker was left without a
  // choice.
  const auto on = [this](QAbstractButton* b, void (TFormIthalat::*action)()) {
    connect(b, &QAbstractButton::clicked, this, [this, action] {
      guard([this, action] { (this->*action)(); });
      // Read again after the operation's transaction ended, committed or
      // rolled back.
      Toplamlari_Goster();
      Buton_Durum();
    });
  };
  on(BitBtn1, &TFormIthalat::BitBtn1Click);
  on(BitBtn2, &TFormIthalat::BitBtn2Click);
  on(BitBtn3, &TFormIthalat::BitBtn3Click);
  on(BitBtn4, &TFormIthalat::BitBtn4Click);
  on(BitBtn5, &TFormIthalat::BitBtn5Click);
  on(BitBtnListe, &TFormIthalat::BitBtnListeClick);
  on(SpeedButton1, &TFormIthalat::SpeedButton1Click);
  on(BitBtn6, &TFormIthalat::BitBtn6Click);
  on(BitBtn7, &TFormIthalat::BitBtn7Click);
  on(BitBtn8, &TFormIthalat::BitBtn8Click);
  on(BitBtn9, &TFormIthalat::BitBtn9Click);
  on(BitBtn10, &TFormIthalat::BitBtn10Click);
  on(BitBtn11, &TFormIthalat::BitBtn11Click);
  on(BitBtn12, &TFormIthalat::BitBtn12Click);
  on(BitBtn13, &TFormIthalat::BitBtn13Click);
  on(BitBtn14, &TFormIthalat::RaporAl);
  // Closing needs no guard: reject leads to done(), which cancels whatever is still being edited.
  connect(BitBtn15, &QPushButton::clicked, this, &QDialog::reject);
  BitBtn14->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right click opens the template for editing instead of printing it. The check holds the
  // designer to the same condition as the print: a file is there and nothing is being edited.
  connect(BitBtn14, &QWidget::customContextMenuRequested, this, [this] {
    if (BitBtn14->isEnabled()) guard([this] { RaporDuzenle(); });
  });

  resize(1180, 700);
}

// Sets the formats of all three datasets in one go. It can be repeated at will, as closed datasets
// are passed over, and reopenInvoices calls it after each reopening.
void TFormIthalat::formats() {
  const QString fiyat = ithalatFiyatFormati();
  const QString kur = QLatin1String(kIthalatKurFormati);
  Dataset& param = DataModule1->ADOQueryIthalat_Param;
  for (const char* f : {"Tutar", "Vergi_Mikt", "Toplam_TLTutar"}) ithalatFormat(param, f, fiyat);
  ithalatFormat(param, "Kur", kur);
  ithalatFormat(DataModule1->ADOQueryIthalat_Ana, "Kur1", kur);
  ithalatFormat(DataModule1->ADOQueryIthalat_Ana, "Kur2", kur);
  ithalatFormat(ADOQueryFatura, "TLTutar", fiyat);
}

// ---------------------------------------------------------------------------
// Totals and states

void TFormIthalat::Toplamlari_Goster() {
  // EditMasraf is the last of the five boxes to be made, so once it is there the others are too.
  // Until then, events from the shared datasets have nowhere to show their totals.
  if (!EditMasraf) return;
  // A new file has nothing yet.
  if (DataModule1->ADOQueryIthalat_Ana.state() == DatasetState::Insert) {
    // A file being inserted is not saved yet, so no expenses or invoices can belong to it; zeros
    // are shown rather than the figures of the file viewed before.
    for (QLineEdit* e : {EditTutar, EditVergi, EditToplam, EditFatura, EditMasraf}) e->setText(QStringLiteral("0"));
    return;
  }
  TDataModule1::ImportTotals t;
  guard([&] { t = DataModule1->Ithalat_Toplam_Hesapla(); });
  const QString format = ithalatFiyatFormati();
  const auto shown = [&](double v) { return displayformat::formatNumber(format, v); };
  EditTutar->setText(shown(t.net));
  EditVergi->setText(shown(t.tax));
  EditToplam->setText(shown(t.gross));
  EditFatura->setText(shown(t.invoices));
  // The share of the expenses needs a positive invoice total as its base. A file without invoices
  // shows a plain 0, whatever its expenses are.
  EditMasraf->setText(t.invoices > 0 ? shown(t.expenseRate) : QStringLiteral("0"));
}

// Sorts the window into one of three states: the file is being edited, a line is being edited, or
// neither. Saving and cancelling belong to the first two, everything that starts something new to
// the third. Browsing a file with no lines and no invoices, for example, leaves BitBtn6, BitBtn11
// and BitBtn12 on, but BitBtn8, BitBtn9 and BitBtn13 off.
void TFormIthalat::Buton_Durum() {
  // BitBtn15 is made after the other buttons, so its presence means that all those used below
  // exist.
  if (!BitBtn15) return;
  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  Dataset& param = DataModule1->ADOQueryIthalat_Param;
  const bool file = ana.editing();
  // The file goes first: should both be in edit, the line's own saving and cancelling stay off
  // until the file is saved or cancelled.
  const bool line = !file && param.active() && param.editing();
  const bool browse = !file && !line;
  const bool hasFile = ana.active() && !ana.isEmpty();
  const bool hasLine = param.active() && !param.isEmpty();
  const bool hasInvoice = ADOQueryFatura.active() && !ADOQueryFatura.isEmpty();

  BitBtn2->setEnabled(file);
  BitBtn5->setEnabled(file);
  SpeedButton1->setEnabled(file);
  BitBtn1->setEnabled(browse);
  BitBtn3->setEnabled(browse && hasFile);
  BitBtn4->setEnabled(browse && hasFile);
  BitBtnListe->setEnabled(browse);

  BitBtn7->setEnabled(line);
  BitBtn10->setEnabled(line);
  BitBtn6->setEnabled(browse && hasFile);
  BitBtn8->setEnabled(browse && hasLine);
  BitBtn9->setEnabled(browse && hasLine);
  BitBtn11->setEnabled(browse && hasFile);

  BitBtn12->setEnabled(browse && hasFile);
  BitBtn13->setEnabled(browse && hasInvoice);
  BitBtn14->setEnabled(browse && hasFile);
  // The button is off during an edit, so leaving by it or by Escape takes a save or a cancel
  // first.
  BitBtn15->setEnabled(browse);
}

// ---------------------------------------------------------------------------
// The file

void TFormIthalat::BitBtn1Click() {
  // Writes the text of the focused box to its field before append moves the dataset to a new
  // record.
  DataControl::commitFocused();
  DataModule1->ADOQueryIthalat_Ana.append();
  // The dataset is in insert state now, so this sets the boxes to 0.
  Toplamlari_Goster();
  if (isVisible()) DBDateEdit1->setFocus();
}

void TFormIthalat::BitBtn2Click() {
  // F2 clicks the button from code and does not move the focus, so the box being typed in has not
  // handed over its text yet. Without this call the last value would be missing from the saved
  // record.
  DataControl::commitFocused();
  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  if (ana.editing()) ana.post();
  Toplamlari_Goster();
}

void TFormIthalat::BitBtn3Click() {
  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  // With no file there is nothing to edit, and the call is skipped rather than turned into an
  // insert.
  if (ana.active() && !ana.isEmpty()) ana.edit();
  if (isVisible()) DBEdit1->setFocus();
}

void TFormIthalat::BitBtn4Click() {
  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  if (!ana.active() || ana.isEmpty()) return;
  const dialogs::FocusKeeper keep(this);
  // Any answer but Yes, closing the question included, leaves the file as it is.
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Silme")) != dialogs::Answer::Yes)
    return;
  ana.deleteRecord();
  Toplamlari_Goster();
}

void TFormIthalat::BitBtn5Click() {
  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  if (ana.editing()) ana.cancel();
  // Cancelling a new file returns to a saved one, whose totals replace the zeros shown during the
  // insert.
  Toplamlari_Goster();
}

void TFormIthalat::BitBtnListeClick() { DBGridDosya->setVisible(!DBGridDosya->isVisible()); }

void TFormIthalat::SpeedButton1Click() {
  const QVariantMap kart = windows::pickRow(QStringLiteral("TFormMusAra"), this);
  // A picker left without a choice gives no account code, and the file stays untouched.
  if (kart.value(QStringLiteral("Cari_Kod")).toString().isEmpty()) return;
  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  // Fields can be written only in edit state. The button is normally enabled just then, and the
  // check covers a call from elsewhere; the new firm is saved with the file by BitBtn2Click.
  if (!ana.editing()) ana.edit();
  ana.field(QStringLiteral("G_Firma_Kodu")).setValue(kart.value(QStringLiteral("Cari_Kod")).toString());
  ana.field(QStringLiteral("G_Firma_Adi"))
      .setValue(QString(kart.value(QStringLiteral("Ad")).toString() + QLatin1Char(' ') +
                        kart.value(QStringLiteral("Soyad")).toString()));
}

// ---------------------------------------------------------------------------
// The expense lines

void TFormIthalat::BitBtn6Click() {
  // Both a header box and an open grid cell may hold text not yet written; both hand it over
  // before append leaves the current line.
  DataControl::commitFocused();
  dxDBGrid1->commitEditor();
  DataModule1->ADOQueryIthalat_Param.append();
  if (isVisible()) {
    dxDBGrid1->view()->setFocus();
    // Entry starts at the expense code, which is chosen with F5 or a double click, as the column
    // takes no typing.
    dxDBGrid1->setCurrentColumn(QStringLiteral("Gider_Kodu"));
  }
}

void TFormIthalat::BitBtn7Click() {
  // The open cell writes its text into the line before post; otherwise the amount typed last would
  // be lost when F2 is pressed inside the cell.
  dxDBGrid1->commitEditor();
  DataControl::commitFocused();
  Dataset& param = DataModule1->ADOQueryIthalat_Param;
  if (param.active() && param.editing()) param.post();
  Toplamlari_Goster();
}

void TFormIthalat::BitBtn8Click() {
  Dataset& param = DataModule1->ADOQueryIthalat_Param;
  // Does nothing without a line, so an empty grid does not get one through this button.
  if (param.active() && !param.isEmpty()) param.edit();
  if (isVisible()) dxDBGrid1->view()->setFocus();
}

void TFormIthalat::BitBtn9Click() {
  Dataset& param = DataModule1->ADOQueryIthalat_Param;
  // Checked before the question, so the user is not asked about a line that does not exist.
  if (!param.active() || param.isEmpty()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Silme")) != dialogs::Answer::Yes)
    return;
  param.deleteRecord();
  Toplamlari_Goster();
}

void TFormIthalat::BitBtn10Click() {
  // Focus goes from an open cell back to the grid before the cancel. A value the cell hands over
  // on losing the focus then lands in the line while it is still in edit, and is dropped with it.
  if (dxDBGrid1->view()->isAncestorOf(focusWidget())) dxDBGrid1->view()->setFocus();
  Dataset& param = DataModule1->ADOQueryIthalat_Param;
  if (param.active() && param.editing()) param.cancel();
  Toplamlari_Goster();
}

void TFormIthalat::BitBtn11Click() {
  {
    // The inner block ends the transaction before the message is shown, so no transaction stays
    // open while the user reads it. An exception skips the message as well, so success is reported
    // only after the commit.
    Transaction t(DataModule1->ADOZNT);
    DataModule1->Ithalat_Orani_Yaz();
    t.commit();
  }
  Toplamlari_Goster();
  dialogs::information(QString::fromUtf8("İthalat MAsraf Dağılımı Başarıyla Yapıldı"),
                       QString::fromUtf8("Masraf Dağılımı"));
}

// Makes sure a line can take a chosen value: true for one already in edit, a new one included,
// otherwise the current line is put into edit. False means there is no line to write to. Callers
// ask after the choice is made, so a picker that was cancelled does not leave the line in edit.
bool TFormIthalat::lineForChoice() {
  Dataset& s = DataModule1->ADOQueryIthalat_Param;
  if (!s.active()) return false;
  // Asked before isEmpty, so a line just being inserted is accepted whatever the table holds so
  // far.
  if (s.editing()) return true;
  if (s.isEmpty()) return false;
  s.edit();
  return s.editing();
}

void TFormIthalat::pickDate() {
  Dataset& s = DataModule1->ADOQueryIthalat_Param;
  WindowRequest r{QStringLiteral("TFormTarih")};
  r.showing = Showing::Modal;
  r.owner = this;
  // The calendar starts from the date already in the line.
  r.key = s.field(QStringLiteral("Tarih")).asDateTime().date();
  QVariant date;
  // Leaving the calendar or getting back an invalid date keeps the old date.
  if (windows::exec(r, &date) != QDialog::Accepted || !date.toDate().isValid()) return;
  if (!lineForChoice()) return;
  // Stored with the time 00:00, so the line carries a pure date.
  s.field(QStringLiteral("Tarih")).setValue(QDateTime(date.toDate(), QTime(0, 0)));
}

// Offers the choices that fit the current column and writes the result into the line: a short
// list, a search window or the calendar. A column not named here does nothing. The value stays
// unsaved until BitBtn7Click posts the line.
void TFormIthalat::Kolon_Sec() {
  Dataset& s = DataModule1->ADOQueryIthalat_Param;
  const Field* f = dxDBGrid1->currentField();
  // An empty table is accepted only while a new line is being inserted into it.
  if (!f || !s.active() || (s.isEmpty() && !s.editing())) return;
  // A line is not changed while its file is in edit, the same rule Buton_Durum applies to the
  // buttons.
  if (DataModule1->ADOQueryIthalat_Ana.editing()) return;
  // Closes the open cell first, so its old text cannot be written over the choice afterwards.
  dxDBGrid1->commitEditor();
  const auto set = [&s](const char* field, const QVariant& value) {
    s.field(QLatin1String(field)).setValue(value);
  };

  if (ithalatAlanMi(f, "Doviz")) {
    const QString doviz = pickOneOf(QString::fromUtf8("Döviz Şekli"), ithalatDovizler(), this);
    // The order of the two conditions counts: an empty choice ends the test before lineForChoice
    // can put the line into edit.
    if (!doviz.isEmpty() && lineForChoice()) set("Doviz", doviz);
  } else if (ithalatAlanMi(f, "Odeme_Sekli")) {
    const QString odeme = pickOneOf(QString::fromUtf8("Ödeme Şekli"),
                                    {QStringLiteral("Nakit"), QStringLiteral("Banka"), QString::fromUtf8("Açık Hesap"),
                                     QStringLiteral("Similasyon")},
                                    this);
    if (!odeme.isEmpty() && lineForChoice()) set("Odeme_Sekli", odeme);
  } else if (ithalatAlanMi(f, "Vergi_Drm")) {
    const QString drm =
        pickOneOf(QString::fromUtf8("Ödeme Şekli"), {QStringLiteral("Dahil"), QString::fromUtf8("Dahil Değil")}, this);
    if (!drm.isEmpty() && lineForChoice()) set("Vergi_Drm", drm);
  } else if (ithalatAlanMi(f, "Odeme_Tipi_Muh") || ithalatAlanMi(f, "Vergi_Muh") || ithalatAlanMi(f, "Cari_Muh")) {
    // Three columns share this branch; the field name is kept before the picker opens, and the
    // code goes back to the column it was asked from.
    const QString field = f->fieldName();
    const QString kod = pickAccountCode(this);
    if (!kod.isEmpty() && lineForChoice()) s.field(field).setValue(kod);
  } else if (ithalatAlanMi(f, "Tarih")) {
    pickDate();
  } else if (ithalatAlanMi(f, "Hesap_No")) {
    // Bank and branch are taken from the same row as the account number, so the three always
    // describe one account.
    const QVariantMap hesap = windows::pickRow(QStringLiteral("TFormBankaHesapAra"), this);
    if (hesap.isEmpty()) return;
    // An account in another currency than the line's is not taken ("%"
    // takes any).
    const QString doviz = textOf(s, QStringLiteral("Doviz"));
    // A line in USD turns down an account whose Kur is EUR and stays out of edit, while a line
    // whose Doviz is "%" takes that account. The comparison is exact, so a difference in case also
    // counts as another currency.
    if (doviz != QLatin1String("%") && hesap.value(QStringLiteral("Kur")).toString() != doviz) return;
    if (!lineForChoice()) return;
    set("Hesap_No", hesap.value(QStringLiteral("Hesap_no")).toString());
    set("Banka", hesap.value(QStringLiteral("Banka")).toString());
    set("Sube", hesap.value(QStringLiteral("Sube")).toString());
  } else if (ithalatAlanMi(f, "Gider_Kodu") || ithalatAlanMi(f, "Masraf_Adi")) {
    // Both columns lead to the same search, and only the code is written here, also when the name
    // column was the one clicked.
    const QVariantMap gider = windows::pickRow(QStringLiteral("TFormGenel_Gider_Ara"), this);
    const QString kod = gider.value(QStringLiteral("Genel_Gider")).toString();
    if (!kod.isEmpty() && lineForChoice()) set("Gider_Kodu", kod);
  } else if (ithalatAlanMi(f, "Kasa_Kodu")) {
    Dataset& kasalar = DataModule1->ADOQueryKasa_Turleri;
    QVariant kasa;
    if (windows::exec(listPickerRequest(kasalar, QStringLiteral("Kasa_Kodu"), QStringLiteral("Kasa_Kodu"),
                                        QStringLiteral("Kasa Kodu"), this),
                      &kasa) != QDialog::Accepted)
      return;
    // The picker may be accepted without handing back a value; the row on which the cash desk
    // dataset stands is then taken as the choice.
    if (!kasa.isValid()) kasa = valueOf(kasalar, QStringLiteral("Kasa_Kodu"));
    if (lineForChoice()) set("Kasa_Kodu", kasa.toString());
  } else if (ithalatAlanMi(f, "Cari_Kod") || ithalatAlanMi(f, "Cari_Ad")) {
    // Code and name are written together, as the name column itself takes no typing.
    const QVariantMap kart = windows::pickRow(QStringLiteral("TFormMusAra"), this);
    const QString kod = kart.value(QStringLiteral("Cari_Kod")).toString();
    if (kod.isEmpty() || !lineForChoice()) return;
    set("Cari_Kod", kod);
    set("Cari_Ad", kart.value(QStringLiteral("Ad")).toString());
  }
}

// ---------------------------------------------------------------------------
// The invoices

void TFormIthalat::reopenInvoices(const QVariant& current) {
  // The key must be read before the close below, as the closed query has no current row any more.
  const QVariant keep = current.isValid() ? current
                        : ADOQueryFatura.active() && !ADOQueryFatura.isEmpty()
                            ? valueOf(ADOQueryFatura, QStringLiteral("Kayit_no"))
                            : QVariant();
  ADOQueryFatura.close();
  ADOQueryFatura.open();
  formats();
  // A link that is no longer in the list, such as one just removed, is simply not found, and the
  // result of the search is not needed.
  if (keep.isValid() && !keep.isNull()) ADOQueryFatura.locate(QStringLiteral("Kayit_no"), keep);
  // The listener of this query does not touch the buttons, so BitBtn13 learns here whether an
  // invoice is left.
  Buton_Durum();
}

void TFormIthalat::BitBtn12Click() {
  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  // The file has to be saved before an invoice can be linked to it. If post throws, the search
  // window does not open.
  if (ana.editing()) ana.post();
  if (!ana.active() || ana.isEmpty()) return;

  WindowRequest r{QStringLiteral("TFormFatura_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  // Narrows the search window to this use: purchase invoices, without the buttons that would
  // delete, copy or change them. The setting Listede_Bugun makes it start with the date choice
  // "Tarih".
  r.kind = QString::fromUtf8("Faturalı Alış");
  r.askedBy = QStringLiteral("Fatura Ekle");
  r.extra.insert(QStringLiteral("hidden"), QStringList{QString::fromUtf8("Hepsi Peşin (F9)"),
                                                       QString::fromUtf8("Faturayı Sil"),
                                                       QStringLiteral("Fatura Kopyala (F8)"),
                                                       QStringLiteral("OK (F2)")});
  r.extra.insert(QStringLiteral("gridShorterBy"), 135);
  if (setting(QStringLiteral("Listede_Bugun")) == QLatin1String("True"))
    r.extra.insert(QStringLiteral("Tarih_Turu"), QStringLiteral("Tarih"));
  QVariant choice;
  if (windows::exec(r, &choice) != QDialog::Accepted) return;
  const QVariant fatura = choice.toMap().value(QStringLiteral("Kayit_No"));
  if (!fatura.isValid() || fatura.isNull()) return;

  Connection& c = DataModule1->ADOZNT;
  const SqlParams key{{QStringLiteral("Fat_Kayit_no"), fatura.toLongLong()}};
  // The count has no condition on the file, so an invoice can be linked once across all files, not
  // once per file. Its cost lines would otherwise take the rate of two files.
  if (c.scalar(QStringLiteral("Select Count(*) From Ithalat_Skont Where Fat_Kayit_no=:Fat_Kayit_no"), key).toInt() >
      0) {
    dialogs::warning(QString::fromUtf8("Belirtilen Fatura Daha Önce İthalat İşlemlerinde Kullanılmıştır...!"),
                     QStringLiteral("Var Olan Fatura"));
    return;
  }
  // The amount before VAT is copied into the link as TLTutar, and that copy is what the list shows
  // as the invoice's amount.
  const double matrah = c.scalar(QStringLiteral("Select Kdv_Matrah From Satis_Islem Where Kayit_No=:Kayit_No"),
                                 {{QStringLiteral("Kayit_No"), fatura.toLongLong()}})
                            .toDouble();
  Dataset& item = DataModule1->ADOQueryIthalat_Item;
  // The link goes through the shared dataset rather than an insert statement, so its posting also
  // reaches itemListener_.
  item.append();
  item.field(QStringLiteral("Fat_Kayit_no")).setValue(fatura.toLongLong());
  item.field(QStringLiteral("TLTutar")).setValue(matrah);
  item.post();
  // Puts the list on the invoice just added, by the key the link has after post.
  reopenInvoices(valueOf(item, QStringLiteral("Kayit_no")));
  Toplamlari_Goster();
}

void TFormIthalat::BitBtn13Click() {
  if (!ADOQueryFatura.active() || ADOQueryFatura.isEmpty()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(
          QString::fromUtf8("Mevcut İthalat Faturasını Listeden Çıkartmak İstediğinize Eminmisiniz...?"),
          QString::fromUtf8("İthalat Faturası")) != dialogs::Answer::Yes)
    return;
  // Kayit_no in this list is the link's key. The invoice itself is not deleted, only its tie to
  // the file.
  const QVariant link = valueOf(ADOQueryFatura, QStringLiteral("Kayit_no"));
  Dataset& item = DataModule1->ADOQueryIthalat_Item;
  if (!item.active()) item.open();
  // The shared link's delete sets the invoice's lines back to 0 and writes
  // the rate again over the remaining invoices.
  if (item.locate(QStringLiteral("Kayit_no"), link)) item.deleteRecord();
  // Called without a key, as the removed link can no longer be returned to.
  reopenInvoices();
  Toplamlari_Goster();
}

// ---------------------------------------------------------------------------
// The print

Report TFormIthalat::Rapor() {
  Report report = Rapor_Sablonu(QLatin1String(kIthalatSablonu));
  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  // The cost per item of the file's invoices.
  Dataset maliyet(&DataModule1->ADOZNT,
                  QStringLiteral("Select Mal_Kodu,Mal_Adi,Sum(Miktar) As T_Miktar,Sum(TLTutar) As TLTutar,\n"
                                 "Sum(TLTutar+((TLTutar*Son_Alis_Fiyat)/100)) As Tam_Maliyet From Satis_Alt\n"
                                 "Where Islem_No in (Select Fat_Kayit_No From Ithalat_Skont\n"
                                 "Where Ithalat_Skont.Islem_no=:Kayit_no)\n"
                                 "Group By Mal_Kodu,Mal_Adi Order By Mal_Kodu,Mal_Adi"));
  // Son_Alis_Fiyat serves in this query as a percentage on the line's amount. Two lines of one
  // item with 1,000 and 200, both at 5, give 1,050 + 210 = 1,260 as Tam_Maliyet beside a TLTutar
  // of 1,200.
  maliyet.setParam(QStringLiteral("Kayit_no"), valueOf(ana, QStringLiteral("Kayit_no")).toLongLong());
  maliyet.open();
  // One list serves as column names and as reading order, so values and names cannot get out of
  // step. A new column has to be added to the query as well.
  const QStringList columns{QStringLiteral("Mal_Kodu"), QStringLiteral("Mal_Adi"), QStringLiteral("T_Miktar"),
                            QStringLiteral("TLTutar"), QStringLiteral("Tam_Maliyet")};
  // The rows are copied out because the dataset is local and closed before the report is returned.
  QVector<QVariantList> rows;
  for (maliyet.first(); !maliyet.eof(); maliyet.next()) {
    QVariantList row;
    for (const QString& c : columns) row << maliyet.field(c).value();
    rows << row;
  }
  maliyet.close();
  report.setRows(columns, rows);
  const QString fiyat = ithalatFiyatFormati();
  // Quantities have a format of their own and fall back to the price format while Miktar_Formati
  // is empty.
  report.setFormat(QStringLiteral("T_Miktar"), Miktar_Formati.isEmpty() ? fiyat : Miktar_Formati);
  report.setFormat(QStringLiteral("TLTutar"), fiyat);
  report.setFormat(QStringLiteral("Tam_Maliyet"), fiyat);
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("Belge_No"), textOf(ana, QStringLiteral("Belge_No")));
  report.setVariable(QStringLiteral("Tarih"), valueOf(ana, QStringLiteral("Tarih")));
  report.setVariable(QStringLiteral("G_Firma_Adi"), textOf(ana, QStringLiteral("G_Firma_Adi")));
  // The totals go in as finished text, so the print shows the same rounding as the window and the
  // template needs no format for them.
  report.setVariable(QStringLiteral("Tutar"), EditTutar->text());
  report.setVariable(QStringLiteral("Vergi"), EditVergi->text());
  report.setVariable(QStringLiteral("Toplam"), EditToplam->text());
  report.setVariable(QStringLiteral("Fatura_Tutar"), EditFatura->text());
  report.setVariable(QStringLiteral("Masraf"), EditMasraf->text());
  return report;
}

void TFormIthalat::RaporAl() {
  // Must come before Rapor(), which takes the texts of the total boxes.
  Toplamlari_Goster();
  Rapor().preview(this);
}

void TFormIthalat::RaporDuzenle() {
  // The designer gets the same current data as a print, so the template is edited against real
  // rows.
  Toplamlari_Goster();
  Rapor().design(this);
}

// ---------------------------------------------------------------------------
// Showing, closing, keys

void TFormIthalat::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The set-up below belongs to the first showing; hiding and showing the window again does not
  // repeat it.
  if (shown_) return;
  shown_ = true;
  QVector<GridColumn> cols = dxDBGrid1->columns();
  const int doviz = dxDBGrid1->columnOf(QStringLiteral("Doviz"));
  if (doviz >= 0) {
    // If the currencies cannot be read, the column keeps the list it had and the window still
    // opens.
    guard([&] { cols[doviz].pickList = ithalatDovizler(); });
    dxDBGrid1->updateColumn(doviz, cols[doviz]);
  }
  formats();
  Toplamlari_Goster();
  Buton_Durum();
}

// Every way of closing ends here, the frame's close button included, which is not held back during
// an edit as BitBtn15 is. Unsaved changes are cancelled without a question, the line first and
// then its file.
void TFormIthalat::done(int result) {
  // What is still typed goes with the window.
  dxDBGrid1->commitEditor();
  Dataset& param = DataModule1->ADOQueryIthalat_Param;
  if (param.active() && param.editing()) param.cancel();
  Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
  if (ana.editing()) ana.cancel();
  QDialog::done(result);
}

// Sees the key events of the whole application and turns those meant for this window into clicks.
// Returning false passes the key on to its usual receiver.
bool TFormIthalat::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride ahead of the key press, so both kinds must be dealt with to win a
  // key from a shortcut. Both are QKeyEvents, which makes the cast below valid.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Keys of the numeric pad carry an extra modifier; without removing it they would not count as
  // pressed alone.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool inGrid = dxDBGrid1->isAncestorOf(focus);
  // True while the focus is inside the grid but not on its view, that is, in an open cell.
  const bool cellEditor = inGrid && focus != dxDBGrid1->view();
  const auto button = [event](QPushButton* b) {
    // A disabled button does not use up its key, so the states set by Buton_Durum also govern the
    // keyboard.
    if (!b->isEnabled()) return false;
    return CommandKeys::take(event, [b] { b->click(); });
  };
  if (mods == Qt::NoModifier) {
    switch (key->key()) {
      case Qt::Key_F5:
        // Outside the expense grid there is no column to choose for, and F5 is left to others.
        if (!inGrid) return false;
        return CommandKeys::take(event, [this] {
          guard([this] { Kolon_Sec(); });
          // A choice may have put the line into edit, so saving and cancelling are switched on at
          // once.
          Buton_Durum();
        });
      case Qt::Key_F8: return button(BitBtn6);
      case Qt::Key_F7: return button(BitBtn8);
      case Qt::Key_F2:
        // One key saves whichever is in edit. The file goes first, matching Buton_Durum, which
        // keeps the line's button off while the file is being edited.
        if (DataModule1->ADOQueryIthalat_Ana.editing()) return button(BitBtn2);
        return button(BitBtn7);
      // Escape undoes one step at a time: an open cell with nothing changed closes, then an edit
      // of the file or of the line is cancelled, and only with neither left does the window close.
      // After a cancelled line a second Escape is needed to leave.
      case Qt::Key_Escape: {
        Dataset& param = DataModule1->ADOQueryIthalat_Param;
        const bool typing = DataModule1->ADOQueryIthalat_Ana.editing() || (param.active() && param.editing());
        // An open cell of a line nothing was typed into only closes.
        if (cellEditor && !typing) return false;
        if (DataModule1->ADOQueryIthalat_Ana.editing()) return button(BitBtn5);
        if (param.active() && param.editing()) return button(BitBtn10);
        return button(BitBtn15);
      }
      default: return false;
    }
  }
  // Deleting a line takes Ctrl as well, and BitBtn9Click still asks before it deletes.
  if (mods == Qt::ControlModifier && key->key() == Qt::Key_F10) return button(BitBtn9);
  return false;
}
