#include "invoices/Satis_Islem.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/Belge_Musteri.h"
#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Hooks.h"
#include "data/Islem_Grid.h"
#include "data/Islem_Turleri.h"
#include "data/Satir_Secimi.h"
#include "data/SharedWindows.h"
#include "data/Ticari_Belge.h"
#include "invoices/E_Fatura.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Adres.h"
#include "invoices/Satis_Islem_Baslik.h"
#include "invoices/Satis_Islem_Cek_Senet.h"
#include "invoices/Satis_Islem_Duzen.h"
#include "invoices/Satis_Islem_Gaz.h"
#include "invoices/Satis_Islem_Irsaliye.h"
#include "invoices/Satis_Islem_Kalan.h"
#include "invoices/Satis_Islem_Kolon.h"
#include "invoices/Satis_Islem_Kur.h"
#include "invoices/Satis_Islem_Musteri.h"
#include "invoices/Satis_Islem_Odeme.h"
#include "invoices/Satis_Islem_Onay.h"
#include "invoices/Satis_Islem_Satir.h"
#include "invoices/Satis_Islem_Satir_Kayit.h"
#include "invoices/Satis_Islem_Sil.h"
#include "invoices/Satis_Islem_Siparis.h"
#include "invoices/Satis_Islem_Sonrasi.h"
#include "invoices/Satis_Islem_Taksit.h"
#include "invoices/Satis_Islem_Taksit_Formu.h"
#include "invoices/Satis_Islem_Tutar.h"
#include "invoices/Satis_Islem_Yazdir.h"
#include "platform/ColorValue.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormSatis_Islem* FormSatis_Islem = nullptr;

namespace {

// The line grid's designed columns, in order; the kind's layout re-assigns
// them.
const char* const kColumns[] = {"Barkod",    "Mal_Kodu",   "Mal_Adi",      "Miktar",    "Miktar_Birim", "Fiyat",
                                "Fiyat_Kur", "Depo",       "G_Tutar",      "Tutar",     "Kar",          "KDV_O",
                                "Kdv_Ekle",  "Kdv_Hes",    "Indirim_Turu", "Indirim",   "Indirim_Kur",  "Masraf_Turu",
                                "Masraf",    "Masraf_Kur", "Aciklama",     "Ind_Tur2",  "Ind_Mik2",     "Ind_Dov2",
                                "Mas_Tur2",  "Mas_Mik2",   "Mas_Dov2",     "Kdv_Dahil", "Opsiyon",      "Opsiyon_Turu",
                                "Reyon",     "Kalan_Kendi"};
// Columns the lines have for the user to show: the salesperson's staff code
// (Personel, the code the premium computation counts the line by).
const char* const kGizliKolonlar[] = {"Personel"};

// The payment rows' columns shown by "Ödeme Tablo (F3)".
// The rows of the line grid in view at least, as the window is designed.
constexpr int kLineRows = 5;

// The height a grid needs for its titles, `rows` rows and its scroll bar.
int gridHeightFor(DataGrid& grid, int rows) {
  QTableView* v = grid.view();
  return v->horizontalHeader()->sizeHint().height() + rows * v->verticalHeader()->defaultSectionSize() +
         v->horizontalScrollBar()->sizeHint().height() + 2 * v->frameWidth();
}

// The payment grid's columns: field, caption, typed by the user.
const struct {
  const char* field;
  const char* caption;
  bool typed;
} kOdemeKolonlari[] = {{"Islem_Turu", "İşlem Türü", true},
                       {"Vade", "Vade", true},
                       {"Tutar", "Tutar", true},
                       {"Doviz", "Döviz", true},
                       {"TLTutar", "TL Tutar", false},
                       {"Aciklama", "Açıklama", true},
                       {"PortFoy", "Evrak No", true},
                       {"Muhasebe_Kodu", "Muhasebe Kodu", true},
                       {"Krs_Muhs_Kodu", "Karşı Muh. Kodu", true}};
// The account-code columns, shown while the posting profile keeps the
// invoice's voucher.
bool muhasebeKolonu(const QString& alan) {
  return alan == QLatin1String("Muhasebe_Kodu") || alan == QLatin1String("Krs_Muhs_Kodu");
}

const QString kIptalEki = QStringLiteral(" {İptal}");
const QString kIptalText = QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!");
const QString kIptalTitle = QStringLiteral("İptal Fatura");

// A value the window only shows (a total): never writable.
class ShownEdit : public DBNumberEdit {
 public:
  using DBNumberEdit::DBNumberEdit;

 protected:
  void showState(bool enabled, bool) override { DBNumberEdit::showState(enabled, false); }
};

// The grid's colour while no line is typed, and while one is.
const char* const kGridBrowsing = "QTableView { background: white; }";
const char* const kGridEditing = "QTableView { background: #FFFFC4; }";

}  // namespace

TFormSatis_Islem::TFormSatis_Islem(QWidget* parent) : QWidget(parent), keys_(new CommandKeys(this)) {
  setObjectName(QStringLiteral("FormSatis_Islem"));
  setWindowTitle(QStringLiteral("Fatura"));
  FormSatis_Islem = this;
  belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
  fatura = std::make_unique<Fatura_Belgesi>(*belge);
  // An invoice left with lines is finished, waiting for approval.
  Bitmis_Isaretle_Bagla(*fatura);
  belge->Pencereye_Bagla(this, TableIslem_Turu);
  // The formats before any box or grid binds, so the first paint has them.
  Tutar_Bicimleri();
  // The invoice's own names of the header and the lines.
  windows::publishDataset(this, QStringLiteral("TableSatis_Isl"), &belge->TableSatis_Isl_Irs);
  windows::publishDataset(this, QStringLiteral("TableSatis_Alt"), &belge->TableSatis_Alt_Irs);
  windows::publishDataset(this, QStringLiteral("TableKapali_Fatura"), &fatura->TableKapali_Fatura);
  windows::publishDataset(this, QStringLiteral("TableTaksitler"), &fatura->TableTaksitler);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* headerBox = new QWidget(this);
  buildHeader(headerBox);
  outer->addWidget(headerBox);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  QStringList columns, gizli;
  for (const char* f : kColumns) columns << QString::fromLatin1(f);
  for (const char* f : kGizliKolonlar) gizli << QString::fromLatin1(f);
  Satir_Gridi_Kur(*DBGrid1, belge->TableSatis_Alt_Irs, columns, gizli);
  DBGrid1->view()->setStyleSheet(QString::fromLatin1(kGridBrowsing));
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { Kolon_Sec(); }); });
  auto* middle = new QHBoxLayout;
  middle->addWidget(DBGrid1, 1);
  outer->addLayout(middle, 1);
  Satir_Detay_Kur(middle);
  buildStockPanel();
  outer->addWidget(Panel2);

  // The payment rows, under the lines while "Ödeme Tablo (F3)" shows them.
  OdemeTablosu = new DataGrid(this);
  OdemeTablosu->setObjectName(QStringLiteral("OdemeTablosu"));
  QVector<GridColumn> odeme;
  for (const auto& k : kOdemeKolonlari) {
    GridColumn c{QString::fromLatin1(k.field), QString::fromUtf8(k.caption)};
    c.readOnly = !k.typed;
    if (c.fieldName == QLatin1String("Islem_Turu")) c.pickList = Odeme_Turleri();
    odeme << c;
  }
  OdemeTablosu->setColumns(odeme);
  OdemeTablosu->setDataset(&fatura->TableKapali_Fatura);
  OdemeTablosu->setMaximumHeight(140);
  // The two grids share the height: the lines keep their designed rows in
  // view while the payment rows show under them, which keep two at least
  // (the window grows to hold both where the screen has room).
  DBGrid1->setMinimumHeight(gridHeightFor(*DBGrid1, kLineRows));
  OdemeTablosu->setMinimumHeight(gridHeightFor(*OdemeTablosu, 2));
  // The cell a refusal names shows in the selected row.
  OdemeTablosu->setCurrentCellMarked(true);
  OdemeTablosu->hide();
  outer->addWidget(OdemeTablosu);

  auto* totals = new QGridLayout;
  const auto total = [&](DBEdit*& e, const char* field, const char* caption, int row, int col) {
    e = new ShownEdit(this);
    e->setObjectName(QString::fromLatin1(field));
    e->bind(&belge->TableSatis_Isl_Irs, QString::fromLatin1(field));
    totals->addWidget(new QLabel(L(caption), this), row, col * 2);
    totals->addWidget(e, row, col * 2 + 1);
  };
  total(Toplam_Fiyat, "Toplam_Fiyat", "Toplam Fiyat", 0, 0);
  total(Toplam_Ind, "Toplam_Ind", "Toplam İndirim", 0, 1);
  total(Toplam_Mas, "Toplam_Mas", "Toplam Masraf", 0, 2);
  total(G_Ind_O, "G_Ind_O", "% Gen. İndirim", 1, 1);
  total(G_Mas_O, "G_Mas_O", "% Gen. Masraf", 1, 2);
  total(Kdv_Matrah, "Kdv_Matrah", "KDV Matrahı", 1, 0);
  total(Kdv, "Kdv", "KDV", 2, 0);
  total(Genel_Toplam, "Genel_Toplam", "Genel Toplam", 0, 3);
  {
    QFont f = Genel_Toplam->font();
    f.setBold(true);
    Genel_Toplam->setFont(f);
  }
  Kalan_Bedel = new QLineEdit(this);
  Kalan_Bedel->setObjectName(QStringLiteral("Kalan_Bedel"));
  Kalan_Bedel->setReadOnly(true);
  Kalan_Bedel->setFocusPolicy(Qt::NoFocus);
  Kalan_Bedel->setAlignment(Qt::AlignRight);
  {
    QFont f = Kalan_Bedel->font();
    f.setBold(true);
    Kalan_Bedel->setFont(f);
  }
  Kalan_Bedel->setStyleSheet(QStringLiteral("QLineEdit { background: red; color: white; }"));
  auto* kalanEtiket = new QLabel(QStringLiteral("Kalan &Bedel"), this);
  kalanEtiket->setBuddy(Kalan_Bedel);
  totals->addWidget(kalanEtiket, 1, 6);
  totals->addWidget(Kalan_Bedel, 1, 7);
  outer->addLayout(totals);

  buildCommands();
  for (const char* row : {"dxBarManager1Bar1", "dxBarManager1Bar2"})
    outer->addWidget(findChild<QToolBar*>(QLatin1String(row)));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(SpeedButton10);
  bottom->addStretch(1);
  bottom->addWidget(BitBtnYeni);
  bottom->addWidget(BitBtnKaydet);
  bottom->addWidget(BitBtn6);
  outer->addLayout(bottom);

  // The kind table's row is the window's kind; the window follows it only
  // through its own switch (Tur_Sec) and the shell's locate before showing.
  kindListener_ = TableIslem_Turu.addListener([this](DataEvent e, Field*) {
    if (e != DataEvent::Scrolled && e != DataEvent::Opened) return;
    if (switching_ || kind().isEmpty() || kind() == belge->islemTuru()) return;
    // The catalogue's other kinds (notes, repairs) are no invoices: the
    // window only passes over them.
    const Islem_Turu_Kurali* k = islemTuruKurali(kind());
    if (!k || !k->fatura) return;
    guard([this] { Kayitlari_Ac(); });
  });
  headerListener_ = belge->TableSatis_Isl_Irs.addListener([this](DataEvent e, Field*) {
    Dataset& h = belge->TableSatis_Isl_Irs;
    if (e == DataEvent::StateChanged) {
      Ust_Butonlari(!h.editing());
      // A new header owes nothing yet.
      if (h.state() == DatasetState::Insert) kalanGoster();
    }
    if (e == DataEvent::Opened) {
      Tutar_Bicimleri();
      TableSatis_IslAfterOpen();
    }
    if (e == DataEvent::Scrolled || e == DataEvent::Opened) E_Fatura_Durum_Goster(*this);
    if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::Posted ||
        e == DataEvent::DataSetChanged) {
      Baslik_Guncelle();
      if (!h.editing()) Pesin_Enabled();
      kalanGoster();
    }
  });
  lineListener_ = belge->TableSatis_Alt_Irs.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) Tutar_Bicimleri();
    if (e == DataEvent::Scrolled || e == DataEvent::Opened) Uretim_Satiri();
    if (e != DataEvent::StateChanged) return;
    if (belge->suruyor(Belge_Islemi::Baslik_Sonrasi) || belge->suruyor(Belge_Islemi::Toplu_Aktarim)) return;
    const bool browsing = !belge->TableSatis_Alt_Irs.editing();
    DBGrid1->view()->setStyleSheet(QString::fromLatin1(browsing ? kGridBrowsing : kGridEditing));
    Satir_Butonlari(browsing);
  });
  paymentListener_ = fatura->TableKapali_Fatura.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened) Tutar_Bicimleri();
    if (e == DataEvent::Posted || e == DataEvent::DataSetChanged || e == DataEvent::Opened) kalanGoster();
    // A payment row typed waits on "Kaydet (F2)" as a header or line does.
    if (e == DataEvent::StateChanged || e == DataEvent::FieldChanged) Kaydet_Durumu();
  });
  // A card dialog or picker that filled a payment row saves as F2 does.
  fatura->Kaydet_Komutu = [this] { BitBtnKaydetClick(); };

  Ust_Butonlari(true);
  move(120, 12);
  resize(1100, 640);
  qApp->installEventFilter(this);
  Satir_Odagi_Bagla(*this, *DBGrid1, *belge);
  Tutar_Bicimleri();
}

void TFormSatis_Islem::Tutar_Bicimleri() {
  applyDocumentFormats(*belge, &fatura->TableKapali_Fatura);
  // The account codes are typed into the chart's mask.
  const struct {
    Dataset* d;
    const char* alanlar[2];
  } kodlar[] = {{&belge->TableSatis_Isl_Irs, {"Muh_Kod", "Kasa_Muh_Kod"}},
                {&belge->TableSatis_Alt_Irs, {"Kdv_Muh_Kod", "Krs_Muh_Kod"}},
                {&fatura->TableKapali_Fatura, {"Muhasebe_Kodu", "Krs_Muhs_Kodu"}}};
  for (const auto& k : kodlar)
    for (const char* a : k.alanlar)
      if (Field* f = k.d->findField(QLatin1String(a))) f->setEditMask(Muh_Kod_Maskesi);
}

// A batch of lines (Toplu_Satirlar_Baslat): the document's batch and the
// lines' controls held back while it runs.
struct TFormSatis_Islem::Toplu_Yazim {
  explicit Toplu_Yazim(Ticari_Belge& belge) : satirlar(belge), lines(belge.TableSatis_Alt_Irs) {
    lines.disableControls();
  }
  ~Toplu_Yazim() { lines.enableControls(); }
  Ticari_Belge::Toplu_Satirlar satirlar;
  Dataset& lines;
};

void TFormSatis_Islem::Toplu_Satirlar_Baslat() {
  if (!toplu_) toplu_ = std::make_unique<Toplu_Yazim>(*belge);
}

void TFormSatis_Islem::Toplu_Satirlar_Bitir(bool yaz) {
  if (!toplu_) return;
  std::unique_ptr<Toplu_Yazim> bitti = std::move(toplu_);
  if (yaz) bitti->satirlar.yaz();
}

TFormSatis_Islem::~TFormSatis_Islem() {
  toplu_.reset();
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
  TableIslem_Turu.removeListener(kindListener_);
  belge->TableSatis_Isl_Irs.removeListener(headerListener_);
  belge->TableSatis_Alt_Irs.removeListener(lineListener_);
  belge->TableSatis_Alt_Irs.removeListener(stockPanelListener_);
  fatura->TableKapali_Fatura.removeListener(paymentListener_);
  delete actions_;
  actions_ = nullptr;
  Satir_Detay_Birak();
  DBGrid1->setDataset(nullptr);
  OdemeTablosu->setDataset(nullptr);
  fatura.reset();
  belge.reset();
  if (FormSatis_Islem == this) FormSatis_Islem = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormSatis_Islem::buildHeader(QWidget* box) {
  Dataset* h = &belge->TableSatis_Isl_Irs;
  Belge_Basligi form(box, *h);
  QGridLayout* grid = form.grid;
  enum Kind { Text, Number, Date };
  const auto edit = [&](DBEdit*& e, const char* field, const char* caption, Kind type = Text,
                        QToolButton* button = nullptr) {
    e = type == Number ? new DBNumberEdit(box) : type == Date ? new DBDateEdit(box) : new DBEdit(box);
    form.edit(e, field, L(caption), button);  // "&Ad": Alt and the letter
  };
  const auto combo = [&](DBComboBox*& c, const char* field, const char* caption) { c = form.combo(field, L(caption)); };
  SpeedButton1 = speedButton(box, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Müşteri Seç (F5)"));
  SpeedButton2 = speedButton(box, "SpeedButton2", QStringLiteral("…"), QStringLiteral("Fiş Türü (F5)"));
  edit(Musteri_No, "Musteri_No", "No", Text, SpeedButton1);
  Musteri_No->setReadOnly(true);
  edit(Ad, "Ad", "&Ad");
  edit(Soyad, "Soyad", "Soyad");
  edit(Tarih, "Tarih", "Tarih", Date);
  edit(Fatura_No, "Fatura_No", "Fatura No", Number);
  edit(Fatura_Tarih, "Fatura_Tarih", "Fatura Tarihi", Date);
  edit(Belge_No, "Belge_No", "Belge No");
  edit(Faturalandi, "Faturalandi", "Fiş Türü", Text, SpeedButton2);
  edit(Sevk_Tarihi, "Sevk_Tarihi", "Sevk Zamanı", Date);
  h->field(QStringLiteral("Sevk_Saati")).displayFormat = QStringLiteral("hh:nn");
  edit(Sevk_Saati, "Sevk_Saati", "Sevk Saati");
  edit(Gen_Ind_Mik, "Gen_Ind_Mik", "Genel İndirim", Number);
  combo(Gen_Ind_Kur, "Gen_Ind_Kur", "İnd. Birimi");
  edit(Gen_Mas_Mik, "Gen_Mas_Mik", "Genel Masraf", Number);
  combo(Gen_Mas_Kur, "Gen_Mas_Kur", "Mas. Birimi");
  edit(Yuzde_Ind, "Yuzde_Ind", "% İndirim", Number);
  edit(Yuzde_Mas, "Yuzde_Mas", "% Masraf", Number);
  edit(Islem_Toplam, "Islem_Toplam", "İşlem Toplamı", Number);
  edit(Pesinat, "Pesinat", "Peşinat", Number);
  edit(Kalan_Vade_Tar, "Kalan_Vade_Tar", "Vade Tarihi", Date);
  SpinEdit1 = new QSpinBox(box);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  SpinEdit1->setRange(0, 9999);
  form.put(SpinEdit1, QStringLiteral("Vade &Zamanı"));
  combo(Kalan_Kur, "Kalan_Kur", "Döviz");
  edit(Kdv_Indirimi, "Kdv_Indirimi", "KDV İndirimi", Number);
  combo(Gonderim_Sekli, "Gonderim_Sekli", "Gönderim Şekli");
  Gonderim_Sekli->addItems({QStringLiteral("Mail"), QStringLiteral("Posta"), QStringLiteral("Kargo")});
  Edit3 = new QLineEdit(box);
  Edit3->setObjectName(QStringLiteral("Edit3"));
  Edit3->setReadOnly(true);
  Edit3->setFocusPolicy(Qt::NoFocus);
  form.put(Edit3, QStringLiteral("E-Fatura No"));
  Doviz_Listeleri();

  Aciklama = new DBMemo(box);
  Aciklama->setObjectName(QStringLiteral("Aciklama"));
  Aciklama->bind(h, QStringLiteral("Aciklama"));
  Aciklama->setMaximumHeight(40);
  const int memoRow = form.nextRow();
  grid->addWidget(new QLabel(QStringLiteral("Açıklama"), box), memoRow, 0);
  grid->addWidget(Aciklama, memoRow, 1, 1, 5);

  // The address line; F5 on it or its button shows the address panel.
  SpeedButton4 = speedButton(box, "SpeedButton4", QStringLiteral("…"), QStringLiteral("Adres Bilgisi (F5)"));
  Edit1 = new QLineEdit(QStringLiteral("Adres Bilgi İçin F5"), box);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setReadOnly(true);
  QWidget* adres = Belge_Basligi::Dugmeli(Edit1, SpeedButton4);
  grid->addWidget(adres, memoRow, 6, 1, 2, Qt::AlignTop);

  // The address panel over the header's address fields, hidden at first.
  Panel4 = new QWidget(box);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  auto* panel = new QGridLayout(Panel4);
  panel->setContentsMargins(0, 0, 0, 0);
  int at = 0;
  const auto adresEdit = [&](DBEdit*& e, const char* field, const char* caption) {
    e = new DBEdit(Panel4);
    e->setObjectName(QString::fromLatin1(field));
    e->bind(h, QString::fromLatin1(field));
    panel->addWidget(new QLabel(L(caption), Panel4), at / 3, (at % 3) * 2);
    panel->addWidget(e, at / 3, (at % 3) * 2 + 1);
    ++at;
  };
  adresEdit(Telefon, "Telefon", "Telefon");
  adresEdit(Adres1, "Adres1", "Adres");
  adresEdit(Adres2, "Adres2", "");
  adresEdit(Semt, "Semt", "Semt");
  adresEdit(Ilce, "Ilce", "İlçe");
  adresEdit(Il, "Il", "İl");
  adresEdit(Vergi_Dairesi, "Vergi_Dairesi", "Vergi Dairesi");
  adresEdit(Vergi_Numarasi, "Vergi_Numarasi", "Vergi No");
  adresEdit(Fax, "Fax", "Fax");
  // The address from the customer's addresses.
  SpeedButton9 = speedButton(Panel4, "SpeedButton9", QStringLiteral("…"), QStringLiteral("Sevk Adresi"));
  panel->addWidget(SpeedButton9, 0, 6);
  connect(SpeedButton9, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton9Click(*fatura, this); }); });
  Panel4->hide();
  grid->addWidget(Panel4, memoRow + 1, 0, 1, 8);

  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton2Click(*fatura, this); }); });
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton4Click(); }); });
  SpinEdit1->installEventFilter(this);
}

void TFormSatis_Islem::buildCommands() {
  auto* bar = new QToolBar(QStringLiteral("Fatura"), this);
  bar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const auto command = [this](QAction*& a, const char* name, const char* caption, const char* keys,
                              std::function<void()> run) { a = keys_->add(name, caption, keys, std::move(run)); };
  // Commands whose window comes with a later version of the program say so
  // through the registry, by the window's name.
  const auto later = [this](const char* windowClass, const char* caption) {
    return [this, windowClass, caption] {
      WindowRequest r{QString::fromLatin1(windowClass)};
      r.showing = Showing::Modal;
      r.kind = kind();
      r.caption = QString::fromUtf8(caption);
      r.owner = this;
      windows::exec(r);
    };
  };
  // Commands whose routine comes with a later version say so.
  const auto sonra = [](const char* caption) {
    return [caption] {
      const QString name = QString::fromUtf8(caption);
      dialogs::information(QStringLiteral("\"%1\" komutu programın bu sürümünde henüz yok.").arg(name), name);
    };
  };
  command(Sil1, "Sil1", "Fatura Sil (Ctrl+F10)", nullptr, [this] { Sil1Click(); });
  command(ptal1, "ptal1", "İşlem İptal (Esc)", nullptr, [this] { ptal1Click(); });
  command(ptallemi1, "ptallemi1", "İptal Et", nullptr, [this] { ptallemi1Click(); });
  ptallemi1->setCheckable(true);
  command(KapalFatura1, "KapalFatura1", "Ödeme Tablo (F3)", "F3", [this] {
    KapalFatura1Click(*fatura);
    OdemeTablosunuGoster();
  });
  command(KapalFaturakart1, "KapalFaturakart1", "Ödeme Tablosunu İptal Et", "Alt+T", [this] {
    const dialogs::FocusKeeper keep(this);
    KapalFaturakart1Click(*fatura);
    kalanGoster();
  });
  command(HepsiPein1, "HepsiPein1", "Peşin (F9)", "F9", [this] {
    DataControl::commitFocused();
    DBGrid1->commitEditor();
    if (!Odeme_Hucresi_Yazildi()) return;
    // Settled into a payment row, the invoice waits on its save: the focus
    // goes to "Kaydet (F2)", or to "Kapat" when there is nothing to save.
    Dataset& odeme = fatura->TableKapali_Fatura;
    const QString tur = odeme.active() && !odeme.isEmpty() ? textOf(odeme, QStringLiteral("Islem_Turu")) : QString();
    const bool satira = belge->odemeSatiriVar() && !belge->iptal() && !tur.contains(QStringLiteral("Çek")) &&
                        !tur.contains(QStringLiteral("Senet"));
    HepsiPein1Click(*fatura);
    kalanGoster();
    if (satira) (BitBtnKaydet->isEnabled() ? BitBtnKaydet : BitBtn6)->setFocus();
  });
  command(KalanBor1, "KalanBor1", "Kalan Borç", "F12", [this] {
    DataModule1->Cari_Bakiye_Ac(textOf(belge->TableSatis_Isl_Irs, QStringLiteral("Cari_Kod")), QString(), QString());
    Belge_No->setFocus();
  });
  command(OnaylanmayanIslemler1, "OnaylanmayanIslemler1", "Onaylanmayan İşlemler", "Ctrl+F6", [this] {
    Onaylanmayanlemler1Click(*fatura, this);
    Pesin_Enabled();
  });
  // A key only: no menu shows it (a hidden action would not answer its
  // key either).
  command(Onayla1, "Onayla1", "Onayla", "Ctrl+O", [] {});
  Onayla1->setVisible(false);
  command(IslemMenusu1, "IslemMenusu1", "İşlem Menüsü", "Ctrl+Z", [] {});
  command(Ekle1, "Ekle1", "Satır Ekle (Ins)", "Ins", [this] { Ekle1Click(); });
  command(Sil2, "Sil2", "Satır Sil (F10)", "F10", [this] { Sil2Click(); });
  command(ArayaSatrEkle1, "ArayaSatrEkle1", "Araya Satır Ekle", "Ctrl+Ins", [this] { ArayaSatrEkle1Click(); });
  command(DvizliFiyat1, "DvizliFiyat1", "Dövizli Fiyat", "Shift+F2", [this] { belge->Dovizli_Fiyat(this); });
  command(KurSistemi1, "KurSistemi1", "K&ur Bilgisi ", "Ctrl+A", [this] { Kur_Bilgisi_Ac(*fatura, true, this); });
  command(KurBilgisi2, "KurBilgisi2", "Kur Bilgisi", nullptr, [this] { Kur_Bilgisi_Ac(*fatura, false, this); });
  command(Ara1, "Ara1", "Ara (F11)", "F11", [this] { Ara1Click(); });
  command(TabloDzenle1, "TabloDzenle1", "Ta&blo Düzenle", nullptr, [this] {
    WindowRequest r{QStringLiteral("TFormIslem_Grid")};
    r.showing = Showing::Modal;
    r.kind = kind();
    r.owner = this;
    windows::exec(r);
  });
  command(Taksitlendir1, "Taksitlendir1", "&Taksitlendir", "Ctrl+V", [this] {
    DataControl::commitFocused();
    Taksitlendir1Click(*fatura, this);
  });
  command(SatirdaUrunAra1, "SatirdaUrunAra1", "Satırda Ürün Ara", nullptr, [this] {
    Dataset& s = belge->TableSatis_Alt_Irs;
    if (!s.active()) return;
    DBGrid1->commitEditor();
    if (!belge->Satir_Kaydet_Kontrol()) return;
    Satirda_Urun_Ara(s, this);
  });
  command(DepoDurumlari1, "DepoDurumlari1", "Depo Durumları", "Ctrl+W", [this] {
    Dataset& s = belge->TableSatis_Alt_Irs;
    if (!s.active() || s.isEmpty()) return;
    WindowRequest r{QStringLiteral("TFormDepo_Ara")};
    r.showing = Showing::Modal;
    r.key = textOf(s, QStringLiteral("Mal_Kodu"));
    r.owner = this;
    windows::exec(r);
  });
  command(SiparisDurumundakiler1, "SiparisDurumundakiler1", "Sipariş Durumundakiler", nullptr, [this] {
    WindowRequest r{QStringLiteral("TFormSiparis_Dosyasi")};
    r.showing = Showing::Modal;
    r.key = textOf(belge->TableSatis_Alt_Irs, QStringLiteral("Mal_Kodu"));
    r.owner = this;
    windows::exec(r);
  });
  // The document's other values over the header, with the line's extension
  // row and item.
  command(DigerFaturaBilgileri1, "DigerFaturaBilgileri1", "Diğer Fatura Bilgileri", "Ctrl+R", [this] {
    Dataset& h = belge->TableSatis_Isl_Irs;
    if (!h.active() || (h.isEmpty() && !h.editing())) return;
    Dataset& s = belge->TableSatis_Alt_Irs;
    Dataset& devam = belge->ADOQuerySatis_ALt_D;
    if (!devam.active()) devam.open();
    WindowRequest r{QStringLiteral("TFormFat_Dig_Deg")};
    r.showing = Showing::Modal;
    r.owner = this;
    r.dataSource = &h;
    r.extra.insert(QStringLiteral("Satis_Alt_Devam"), QVariant::fromValue(static_cast<void*>(&devam)));
    if (s.active() && !s.isEmpty()) r.extra.insert(QStringLiteral("Mal_Kodu"), textOf(s, QStringLiteral("Mal_Kodu")));
    windows::exec(r);
  });
  command(DisardanBilgiAl1, "DisardanBilgiAl1", "Dışardan Bilgi Al", "Ctrl+F",
          [this] { Disardan_Bilgi_Al(*fatura, this); });
  command(YazarKasa1, "YazarKasa1", "Yazar Kasadan Bilgi Al", nullptr,
          later("TFormYazar_Kasa_Mod", "Yazar Kasadan Bilgi Al"));
  command(Yazdir1, "Yazdir1", "Yazdır", "F4", [this] { Yazdir1Click(*belge, this); });
  // The current line's stock card, modal.
  command(AciklamaEkle1, "AciklamaEkle1", "Açıklama Ekle", "Ctrl+M", [this] {
    DataControl::commitFocused();
    Fatura_Aciklama_Ekle(*belge, this);
  });
  command(TopluDvizDeiiklii1, "TopluDvizDeiiklii1", "Toplu (Döviz && Kar) Değişikliği", "Ctrl+P", [this] {
    DataControl::commitFocused();
    DBGrid1->commitEditor();
    TopluDvizDeiiklii1Click(*belge, this);
  });
  command(dxBarButtonDFa, "dxBarButtonDFa", "Dövizli Tutarlar", "Ctrl+Shift+F2", [this] {
    DataControl::commitFocused();
    DBGrid1->commitEditor();
    dxBarButtonDFaClick(*belge, this);
  });
  command(TutarHesapla1, "TutarHesapla1", "Tutar Hesapla", nullptr, [this] {
    DataControl::commitFocused();
    Tutar_Hesapla(*belge);
  });
  command(TaksitKartiCikart1, "TaksitKartiCikart1", "Taksit Kartı Çıkart", "Shift+F5",
          [this] { Taksit_Karti_Cikart(*belge, this); });
  // F7 itself is the entry keys' calculator.
  command(HesapMakinasi1, "HesapMakinasi1", "Hesap Makinası", nullptr,
          [this] { calculateIntoField(this, focusWidget()); });
  command(SeriNumarasiniGoster1, "SeriNumarasiniGoster1", "Seri Numarasını Göster", nullptr,
          [this] { Seri_Numarasi_Goster(*belge, SeriNumarasiniGoster1->isChecked()); });
  SeriNumarasiniGoster1->setCheckable(true);
  // The commands of the notes and orders, the serials, lots and item views,
  // and the electronic invoice.
  command(EFaturaKes1, "EFaturaKes1", "E-Fatura/E-Arşiv Kes", nullptr, [this] { dxBarButton20Click(*this); });
  command(EArsivIptal1, "EArsivIptal1", "E-Arşiv İptal", nullptr, [this] { dxBarButton21Click(*this); });
  command(StokHareketi1, "StokHareketi1", "Stok Hareketi", "Ctrl+F1",
          [this] { Hareket_Ac(*belge, Hareket_Turu::Stok, this); });
  command(HareketiniGoster1, "HareketiniGoster1", "Hareketini Göster", nullptr,
          [this] { Hareketini_Goster(*belge, this); });
  command(GrupHareketineGit1, "GrupHareketineGit1", "Grup Hareketine Git", "Ctrl+F2",
          [this] { Hareket_Ac(*belge, Hareket_Turu::Grup, this); });
  command(DepoHareketineGit1, "DepoHareketineGit1", "Depo Hareketine Git", "Ctrl+F5",
          [this] { Hareket_Ac(*belge, Hareket_Turu::Depo, this); });
  command(EnIyiAlis1, "EnIyiAlis1", "En İyi Alış Bilgileri", "F6", [this] {
    DBGrid1->commitEditor();
    En_Iyi_Alis(*belge, this);
  });
  command(rsaliyekart2, "rsaliyekart2", "İrsa&liyele Kes", nullptr, [this] { Irsaliyele_Kes(*fatura, this); });
  command(FaturadakiIrsaliyeler1, "FaturadakiIrsaliyeler1", "Faturadaki İrsaliyeler", nullptr,
          [this] { Faturadaki_Belgeler(*fatura, this, false); });
  command(FaturalanmamisIrsaliyeler1, "FaturalanmamisIrsaliyeler1", "Faturalanmamış İrsaliyeler", nullptr, [this] {
    guard([this] { Faturalanmamis_Irsaliyeler(*fatura, this); });
    Grid_Duzenle();
  });
  command(FaturadaBulunanSiparisler1, "FaturadaBulunanSiparisler1", "Faturada Bulunan Siparişler", nullptr,
          [this] { Faturadaki_Belgeler(*fatura, this, true); });
  command(FaturalanmamisSiparisler1, "FaturalanmamisSiparisler1", "Faturalanmamış Siparişler", nullptr, [this] {
    guard([this] { Faturalanmamis_Siparisler(*fatura, this); });
    Grid_Duzenle();
  });
  command(SiparisToplamlari1, "SiparisToplamlari1", "Sipariş Toplamları", nullptr, [this] {
    DBGrid1->commitEditor();
    Siparis_Toplamlari(*fatura, this);
    Grid_Duzenle();
  });
  command(OtomatikSiparis1, "OtomatikSiparis1", "Otomatik Sipariş Karşıla (FİFO)", nullptr, [this] {
    DBGrid1->commitEditor();
    Otomatik_Siparis_Karsila(*fatura, this);
  });
  command(TopluFaturalandirma1, "TopluFaturalandirma1", "Toplu Faturalandırma", nullptr,
          [this] { Toplu_Faturalandirma(*this); });
  command(GazIrsaliyeleri1, "GazIrsaliyeleri1", "Faturaki Gaz İrsaliyeleri", nullptr,
          [this] { Faturaki_Gaz_Irsaliyeleri(*this); });
  command(UrunToplamlari1, "UrunToplamlari1", "Faturadaki Ürün Toplamları", nullptr,
          [this] { Urun_Toplamlari(*fatura, this); });
  command(UretilenUrunler1, "UretilenUrunler1", "Üretilen Ürünler", nullptr, [this] {
    DataControl::commitFocused();
    WindowRequest r{QStringLiteral("TFormUretilen_Urun")};
    r.showing = Showing::Modal;
    r.owner = this;
    r.extra.insert(QStringLiteral("Fatura_Belgesi"), QVariant::fromValue(static_cast<void*>(fatura.get())));
    windows::exec(r);
    // The lines may have changed under the stock panel's figures.
    Panel2->hide();
  });
  command(StokKota1, "StokKota1", "Stok Kota Kontrolü", nullptr, [this] { Stok_Kota_Kontrolu(*belge, this); });
  // Produced products only where the company produces.
  UretilenUrunler1->setVisible(setting(QStringLiteral("Uretim_Mod")) == QLatin1String("True"));
  command(SeriNoYeni1, "SeriNoYeni1", "Seri No (Yeni)", "Ctrl+E", [this] { Seri_Komutu("dxBarButton13", false); });
  command(SeriNoEkle1, "SeriNoEkle1", "Seri No Ekle", nullptr, [this] { Seri_Komutu("SeriNoekle1", true); });
  command(SeriNoDuzenle1, "SeriNoDuzenle1", "Seri No Düzenle", "Ctrl+D",
          [this] { Seri_Komutu("SeriNoDzenle1", false); });
  command(LotMiad1, "LotMiad1", "Lot/Miad Bilgisi", nullptr, [this] { Lot_Miad_Bilgisi(); });
  command(RenkBeden1, "RenkBeden1", "Renk Beden", nullptr, [this] { Renk_Beden(); });
  command(StokKarti1, "StokKarti1", "Stok Kartı", "Shift+F7", [this] {
    Dataset& s = belge->TableSatis_Alt_Irs;
    if (!s.active() || (s.isEmpty() && !s.editing())) return;
    const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
    if (kod.isEmpty()) return;
    WindowRequest r{QStringLiteral("TFormStokEkle")};
    r.showing = Showing::Modal;
    r.owner = this;
    r.key = kod;
    r.caption = QStringLiteral("Stok Kartı");
    windows::exec(r);
  });

  // The bar: "&Kayıt", then the commands used on every invoice; the three
  // groups stand beside it as menus of their own.
  Kayit1 = new QMenu(QStringLiteral("&Kayıt"), this);
  Kayit1->setObjectName(QStringLiteral("Kayit1"));
  Kayit1->addActions({EArsivIptal1, EFaturaKes1, KurBilgisi2, ptal1, AciklamaEkle1});
  Kayit1->addSeparator();
  Kayit1->addAction(ptallemi1);
  Kayit1->addSeparator();
  Kayit1->addActions({TabloDzenle1, StokHareketi1});
  Kayit1->addSeparator();
  // The commands with keys of their own that no group names.
  Kayit1->addActions({KapalFatura1, KapalFaturakart1, Taksitlendir1, TaksitKartiCikart1, KurSistemi1, IslemMenusu1});
  IrsaliyeSiparis1 = new QMenu(QStringLiteral("İrsaliye/Sipariş"), this);
  IrsaliyeSiparis1->setObjectName(QStringLiteral("IrsaliyeSiparis1"));
  IrsaliyeSiparis1->addActions({rsaliyekart2, FaturadakiIrsaliyeler1, FaturalanmamisIrsaliyeler1});
  IrsaliyeSiparis1->addSeparator();
  IrsaliyeSiparis1->addActions({FaturadaBulunanSiparisler1, FaturalanmamisSiparisler1, SiparisToplamlari1});
  IrsaliyeSiparis1->addSeparator();
  IrsaliyeSiparis1->addAction(OtomatikSiparis1);
  IrsaliyeSiparis1->addSeparator();
  IrsaliyeSiparis1->addActions({TopluFaturalandirma1, GazIrsaliyeleri1});
  GenelIslemler1 = new QMenu(QStringLiteral("Genel İşlemler"), this);
  GenelIslemler1->setObjectName(QStringLiteral("GenelIslemler1"));
  GenelIslemler1->addAction(HesapMakinasi1);
  GenelIslemler1->addSeparator();
  GenelIslemler1->addActions({DisardanBilgiAl1, YazarKasa1});
  GenelIslemler1->addSeparator();
  GenelIslemler1->addActions({TopluDvizDeiiklii1, dxBarButtonDFa, UrunToplamlari1, UretilenUrunler1, StokKota1});
  GenelIslemler1->addSeparator();
  GenelIslemler1->addActions({DigerFaturaBilgileri1, SeriNumarasiniGoster1, TutarHesapla1, Onayla1});
  DigerIslemler1 = new QMenu(QStringLiteral("Diğer İşlemler"), this);
  DigerIslemler1->setObjectName(QStringLiteral("DigerIslemler1"));
  DigerIslemler1->addAction(SeriNoYeni1);
  DigerIslemler1->addSeparator();
  DigerIslemler1->addActions({SeriNoEkle1, SeriNoDuzenle1});
  DigerIslemler1->addSeparator();
  DigerIslemler1->addAction(LotMiad1);
  DigerIslemler1->addSeparator();
  DigerIslemler1->addAction(RenkBeden1);
  DigerIslemler1->addSeparator();
  DigerIslemler1->addActions({ArayaSatrEkle1, DvizliFiyat1, SiparisDurumundakiler1, DepoDurumlari1});
  // The line's movements and best purchase, by their keys.
  DigerIslemler1->addSeparator();
  DigerIslemler1->addActions({HareketiniGoster1, GrupHareketineGit1, DepoHareketineGit1, EnIyiAlis1});
  Yazdir_Komutlari(*belge, this, *keys_, Kayit1, DigerIslemler1);
  Menu_Dugmeleri(*bar, {Kayit1, IrsaliyeSiparis1, GenelIslemler1, DigerIslemler1});
  bar->addActions({Ekle1, Sil2});
  // The rest on a second row: one row at the window's width would hide
  // the last commands behind its extension button.
  auto* bar2 = new QToolBar(QStringLiteral("Fatura 2"), this);
  bar2->setObjectName(QStringLiteral("dxBarManager1Bar2"));
  bar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar2->addActions({Sil1, HepsiPein1, Ara1, KalanBor1, Yazdir1, StokKarti1, SatirdaUrunAra1});

  BitBtnYeni = namedButton(this, "BitBtnYeni", QStringLiteral("Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QStringLiteral("Kaydet (F2)"));
  BitBtn6 = namedButton(this, "BitBtn6", QStringLiteral("&Kapat (Ctrl+F4)"));
  BitBtn6->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
  SpeedButton10 = namedButton(this, "SpeedButton10", QStringLiteral("FTR KNT"));
  SpeedButton10->hide();
  connect(SpeedButton10, &QPushButton::clicked, this, [this] { guard([this] { SpeedButton10Click(); }); });

  actions_ = new EntryActions(this);
  actions_->setMainDataset(&belge->TableSatis_Isl_Irs);
  actions_->adoptButton(EntryActions::New, BitBtnYeni);
  actions_->adoptButton(EntryActions::Save, BitBtnKaydet);
  actions_->adoptButton(EntryActions::Close, BitBtn6);
  actions_->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions_->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions_->setAction(EntryActions::Cancel, [this] { ptal1Click(); });
  actions_->setAction(EntryActions::Delete, [this] { Sil1Click(); });
  // F7 is the calculator on the focused number field.
  actions_->setAction(EntryActions::Change, [this] { calculateIntoField(this, focusWidget()); });
  actions_->search = [this] { Ara1Click(); };
  actions_->afterUpdate = [this] {
    Ust_Butonlari(!belge->TableSatis_Isl_Irs.editing());
    Satir_Butonlari(!belge->TableSatis_Alt_Irs.editing());
  };
}

// ---------------------------------------------------------------------------
// Kinds

QString TFormSatis_Islem::kind() const {
  Dataset& k = const_cast<Dataset&>(TableIslem_Turu);
  if (!k.active() || k.isEmpty()) return {};
  return textOf(k, QStringLiteral("Islem_Turu"));
}

void TFormSatis_Islem::Kayitlari_Ac() {
  const QString k = kind();
  if (belge->TableSatis_Isl_Irs.editing()) belge->TableSatis_Isl_Irs.cancel();
  // With Sistem.Bugun the day's invoices only; a user who may not see every
  // record sees his own.
  const bool bugun = setting(QStringLiteral("Bugun")) == QLatin1String("True");
  belge->Turu_Ac(k,
                 QStringLiteral("Order By ") + Dialect::orderKey(QStringLiteral("Fatura_Tarih")) +
                     QStringLiteral(",Fatura_No,Kayit_No"),
                 bugun ? QDate::currentDate() : QDate(),
                 Aktif_Islemleri_Gor == QLatin1String("False") ? Aktif_Personel_Kodu : QString(), true);
  // With Sistem.Bugun the window opens empty, ready for the day's first
  // invoice; a switch or "Yeni (F8)" shows the day's first one.
  if (ilkAcilis_ && bugun) belge->Kayit_Ac(0);
  ilkAcilis_ = false;
  Baslik_Guncelle();
}

void TFormSatis_Islem::Islem_Turu_Eslestir() {
  // The kind table follows the header; the window does not reload on it.
  switching_ = true;
  ::Islem_Turu_Eslestir(TableIslem_Turu, *belge);
  switching_ = false;
}

void TFormSatis_Islem::TableSatis_IslAfterOpen() {
  Islem_Turu_Eslestir();
  for (Dataset* d : {&fatura->TableTaksitler, &fatura->TableKapali_Fatura}) {
    if (d->active()) d->close();
    guard([d] { d->open(); });
  }
}

void TFormSatis_Islem::Kayit_Goster(qint64 kayitNo, qint64 satirNo) {
  ilkAcilis_ = false;
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
  belge->Kayit_Ac(kayitNo);
  Islem_Turu_Eslestir();
  // A new header the user starts from here takes the shown invoice's kind.
  if (!kind().isEmpty() && kind() != belge->islemTuru()) {
    belge->Turu_Ac(kind());
    belge->Kayit_Ac(kayitNo);
  }
  if (satirNo > 0) belge->TableSatis_Alt_Irs.locate(QStringLiteral("Kayit_No"), satirNo);
  Baslik_Guncelle();
  Pesin_Enabled();
  Grid_Duzenle();
}

bool TFormSatis_Islem::Tur_Sec(const QString& newKind) {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
  // A kind the catalogue lacks is refused before anything pending is
  // touched: the window stays on its kind.
  {
    Dataset probe(&belge->connection(), QStringLiteral("Select Kayit_No From Islem_Turu Where Islem_Turu = :t"));
    probe.setParam(QStringLiteral("t"), newKind);
    probe.open();
    if (probe.isEmpty())
      throw UserError(QStringLiteral("'%1' İşlem Türü Tanımlı Değil...!").arg(newKind), QStringLiteral("İşlem Türü"));
  }
  // A payment row being typed is saved first; one that cannot be is kept
  // with the kind, or given up, as the header and the line are.
  Dataset& odeme = fatura->TableKapali_Fatura;
  if (odemeYaziliyor() && !guard([this] { Odeme_Satirini_Kaydet(); }, ShowAs::Warning)) {
    if (dialogs::question(QStringLiteral("Aktif Kayıttaki Değişiklikleri Kaydetmek İstiyormusunuz...?"),
                          QStringLiteral("Kayıt Değişikliği")) == dialogs::Answer::Yes)
      return false;
    odeme.cancel();
  }
  if (!belge->Bekleyenleri_Kaydet_Ya_Da_Birak()) return false;
  if (odeme.active() && odeme.editing()) odeme.cancel();
  switching_ = true;
  TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), newKind);
  switching_ = false;
  setWindowTitle(newKind);
  Kayitlari_Ac();
  Pesin_Enabled();
  Grid_Duzenle();
  return true;
}

void TFormSatis_Islem::TOPTANSATIFATURASI1Click() {
  guard([this] { Tur_Sec(Islem_Faturali_Toptan_Satis); });
}
void TFormSatis_Islem::TOPTANADESATIFATURASI1Click() {
  guard([this] { Tur_Sec(Islem_Faturali_Toptan_Satis_Iade); });
}
void TFormSatis_Islem::PERAKENDESATIFATURASI1Click() {
  guard([this] { Tur_Sec(Islem_Faturali_Perakende_Satis); });
}
void TFormSatis_Islem::PERAKENDEADESATIFATURASI1Click() {
  guard([this] { Tur_Sec(Islem_Faturali_Perakende_Satis_Iade); });
}
void TFormSatis_Islem::ALIFATURASI1Click() {
  guard([this] { Tur_Sec(Islem_Faturali_Alis); });
}
void TFormSatis_Islem::ALIADEFATURASI1Click() {
  guard([this] { Tur_Sec(Islem_Faturali_Alis_Iade); });
}
void TFormSatis_Islem::ALINANHZMETFATURASI1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Alınan Hizmet Faturası")); });
}
void TFormSatis_Islem::VERLENHZMETFATURASI1Click() {
  guard([this] { Tur_Sec(QStringLiteral("Verilen Hizmet Faturası")); });
}
void TFormSatis_Islem::EXPRESSKASA1Click() {
  guard([this] { Tur_Sec(Islem_Express_Kasa); });
}
void TFormSatis_Islem::EXPRESSADE1Click() {
  guard([this] { Tur_Sec(Islem_Express_Iade); });
}

void TFormSatis_Islem::fillCustomer(const QVariantMap& card) { Musteri_Doldur(*belge, card); }

void TFormSatis_Islem::Grid_Duzenle() {
  // The layout is laid over the columns as the kind designed them.
  if (uretimKilidi_) uretimKilidiUygula(false);
  const Fatura_Tur_Duzeni duzen = Fatura_Grid_Duzenle(*DBGrid1, *belge, kind());
  Gen_Ind_Mik->setReadOnly(duzen.genelIndirimKilitli);
  Gen_Mas_Mik->setReadOnly(duzen.genelIndirimKilitli);
  // A service invoice takes no delivery notes or orders.
  irsaliyeSiparisAcik_ = duzen.irsaliyeSiparisKomutu;
  irsaliyeKomutlari(!belge->TableSatis_Isl_Irs.editing() && !belge->TableSatis_Alt_Irs.editing());
  SeriNumarasiniGoster1->setVisible(duzen.seriKomutu);
  SeriNumarasiniGoster1->setEnabled(duzen.seriKomutu);
  // What the layout itself locks stays locked whatever the line.
  tasarimKilitli_.clear();
  for (const GridColumn& c : DBGrid1->columns())
    if (c.readOnly) tasarimKilitli_ << c.fieldName.toLower();
  Uretim_Satiri();
}

void TFormSatis_Islem::Uretim_Satiri() {
  if (setting(QStringLiteral("Uretim_Mod")) != QLatin1String("True")) return;
  Dataset& s = belge->TableSatis_Alt_Irs;
  // A component line of a produced product keeps the product's quantity
  // and unit.
  uretimKilidiUygula(s.active() && !s.isEmpty() && s.findField(QStringLiteral("Per_Ozel_Kod")) &&
                     !textOf(s, QStringLiteral("Per_Ozel_Kod")).isEmpty());
}

void TFormSatis_Islem::uretimKilidiUygula(bool kilit) {
  uretimKilidi_ = kilit;
  QVector<GridColumn> columns = DBGrid1->columns();
  bool degisti = false;
  for (GridColumn& c : columns) {
    const QString f = c.fieldName.toLower();
    if (f != QLatin1String("miktar") && f != QLatin1String("miktar_birim")) continue;
    const bool readOnly = kilit || tasarimKilitli_.contains(f);
    if (c.readOnly == readOnly) continue;
    c.readOnly = readOnly;
    degisti = true;
  }
  if (!degisti) return;
  // The grid stays on the dataset's current line and keeps its column.
  const int column = DBGrid1->view()->currentIndex().column();
  DBGrid1->setColumns(columns);
  const QModelIndex at = DBGrid1->view()->currentIndex();
  if (at.isValid() && column >= 0) DBGrid1->view()->setCurrentIndex(DBGrid1->model()->index(at.row(), column));
}

void TFormSatis_Islem::Pesin_Enabled() {
  const Islem_Turu_Kurali* k = islemTuruKurali(kind());
  const bool express = k && k->express;
  // The cash settlement stands on every invoice; the cash-register import
  // only on the quick cash sale that settles in cash.
  HepsiPein1->setVisible(true);
  YazarKasa1->setEnabled(express && k->yenidePesinKapanir);
  if (!belge->TableSatis_Isl_Irs.active()) return;
  // The record's own state: the customer, the note from the invoice, the
  // cancel switch and the payment table (none on a cancelled invoice).
  const Fatura_Kayit_Durumu d = ::Pesin_Enabled(*fatura, KapalFatura1->isVisible());
  SpeedButton1->setEnabled(d.musteriButonu);
  irsaliyeleKesAcik_ = d.irsaliyeleKes;
  irsaliyeKomutlari(!belge->TableSatis_Alt_Irs.editing());
  const QSignalBlocker quiet(ptallemi1);
  ptallemi1->setChecked(d.iptalBasili);
  KapalFatura1->setEnabled(d.odemeTablosu);
  KapalFaturakart1->setEnabled(d.odemeTablosu);
  if (d.iptalBasili) OdemeTablosu->hide();
}

void TFormSatis_Islem::Baslik_Guncelle() {
  QString caption = kind();
  if (caption.isEmpty()) caption = QStringLiteral("Fatura");
  const bool iptal = belge->iptal();
  if (iptal) caption += kIptalEki;
  setWindowTitle(caption);
  const QSignalBlocker quiet(ptallemi1);
  ptallemi1->setChecked(iptal);
  Dataset& h = belge->TableSatis_Isl_Irs;
  {
    const QSignalBlocker quietSeri(SeriNumarasiniGoster1);
    SeriNumarasiniGoster1->setChecked(h.active() && (!h.isEmpty() || h.editing()) &&
                                      h.findField(QStringLiteral("Seri_No_Goster")) &&
                                      textOf(h, QStringLiteral("Seri_No_Goster")) == QLatin1String("True"));
  }
  const QSignalBlocker quietSpin(SpinEdit1);
  SpinEdit1->setValue(h.active() && !h.isEmpty() && h.findField(QStringLiteral("Vade_Gun"))
                          ? int(numberOf(h, QStringLiteral("Vade_Gun")))
                          : 0);
}

void TFormSatis_Islem::kalanGoster() {
  if (!Kalan_Bedel) return;
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || (h.isEmpty() && h.state() != DatasetState::Insert)) {
    Kalan_Bedel->clear();
    return;
  }
  guard([this] { Kalan_Tutari_Goster(*fatura); });
  Kalan_Bedel->setText(displayformat::formatNumber(Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati,
                                                   fatura->Kalan_Tutar));
}

// ---------------------------------------------------------------------------
// Commands

void TFormSatis_Islem::BitBtnYeniClick() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  // The new header takes the payment rows with it: one being typed is
  // saved first.
  Odeme_Satirini_Kaydet();
  // The new header joins the headers on screen: the list is not opened
  // again first, so that a quick cash sale still open is settled in cash
  // (BitBtnYeniClick of Satis_Islem_Baslik.h) on the invoice the user saw,
  // not on the first of the kind.
  if (!::BitBtnYeniClick(*fatura, this)) return;
  if (belge->TableSatis_Alt_Irs.editing()) {
    // A quick cash sale starts with its first line.
    DBGrid1->view()->setFocus();
    DBGrid1->setCurrentColumn(QStringLiteral("Mal_Kodu"));
  } else if (belge->TableSatis_Isl_Irs.editing()) {
    Musteri_No->setFocus();
  }
}

void TFormSatis_Islem::BitBtnKaydetClick() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  // A payment row being typed is saved through its own checks; F2 pressed
  // in the payment grid leaves the focus there.
  const bool odemede = OdemeTablosu->isVisible() && OdemeTablosu->isAncestorOf(QApplication::focusWidget());
  Odeme_Satirini_Kaydet();
  if (Musteri_Ile_Kaydet(*fatura, this)) (odemede ? OdemeTablosu->view() : DBGrid1->view())->setFocus();
}

void TFormSatis_Islem::Sil1Click() {
  const dialogs::FocusKeeper keep(this);
  if (Fatura_Sil(*fatura)) Baslik_Guncelle();
}

void TFormSatis_Islem::ptal1Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  Dataset& s = belge->TableSatis_Alt_Irs;
  Dataset& odeme = fatura->TableKapali_Fatura;
  DBGrid1->commitEditor();
  if (h.editing()) {
    h.cancel();
    Panel4->hide();
  }
  if (s.active() && s.editing()) s.cancel();
  if (odeme.active() && odeme.editing()) odeme.cancel();
}

void TFormSatis_Islem::ptallemi1Click() {
  try {
    belge->Iptal_Et();
  } catch (...) {
    Baslik_Guncelle();
    throw;
  }
  Baslik_Guncelle();
}

void TFormSatis_Islem::Ekle1Click() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (!belge->Baslik_Kaydet_Kontrol()) return;
  if (!belge->Satir_Ekle()) return;
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(QStringLiteral("Mal_Kodu"));
  if (!belge->Hizli_Barkod_Acik()) Urun_Ara();
}

void TFormSatis_Islem::ArayaSatrEkle1Click() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (!belge->Baslik_Kaydet_Kontrol()) return;
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  if (!belge->Araya_Satir_Ekle()) return;
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(QStringLiteral("Mal_Kodu"));
  if (!belge->Hizli_Barkod_Acik()) Urun_Ara();
}

void TFormSatis_Islem::Sil2Click() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (!belge->Baslik_Kaydet_Kontrol()) return;
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!s.active()) return;
  // A line being added is given up with every pending edit; nothing saved
  // is deleted.
  if (s.state() == DatasetState::Insert) {
    ptal1Click();
    return;
  }
  const dialogs::FocusKeeper keep(this);
  Fatura_Satir_Sil(*fatura);
}

void TFormSatis_Islem::Urun_Ara() { Stok_Sec(*belge, *DBGrid1, this); }

void TFormSatis_Islem::Kolon_Sec() {
  Kolon_Secimi secim;
  secim.kind = kind();
  secim.yazilabilir = [this] { return !belge->iptal() && !belge->Onay_Bekliyor(); };
  secim.stokSec = [this] { Urun_Ara(); };
  secim.kolon = [this, yazilabilir = secim.yazilabilir](const QString& alan) {
    return Fatura_Kolon_Sec(*belge, this, alan, yazilabilir);
  };
  // With colours defined, the quantity is broken down by colour and size.
  secim.miktar = [this] {
    if (belge->connection().scalar(QStringLiteral("Select Count(*) From Renk")).toLongLong() <= 0) return false;
    RenkBeden1->trigger();
    return true;
  };
  ::Kolon_Sec(*belge, *DBGrid1, this, secim);
}

void TFormSatis_Islem::Ara1Click() {
  // The invoice chosen takes the place of this one: a payment row being
  // typed is saved first.
  Odeme_Satirini_Kaydet();
  WindowRequest r{QStringLiteral("TFormFatura_Ara")};
  r.showing = Showing::Modal;
  r.kind = kind();
  r.caption = QStringLiteral("Fatura Ara");
  r.owner = this;
  // The search's own "Hepsi Peşin (F9)" works where the window's does; with
  // Sistem.Listede_Bugun its dates are the invoices' Tarih.
  r.extra.insert(QStringLiteral("Hepsi_Pesin"), HepsiPein1->isVisible());
  if (setting(QStringLiteral("Listede_Bugun")) == QLatin1String("True"))
    r.extra.insert(QStringLiteral("Tarih_Turu"), QStringLiteral("Tarih"));
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const qint64 no = Secilen_Alan(chosen.toMap(), QStringLiteral("Kayit_No")).toLongLong();
  if (no > 0) Kayit_Goster(no);
}

void TFormSatis_Islem::SpeedButton1Click() {
  switch (::SpeedButton1Click(*fatura, this)) {
    case Musteri_Secimi::Arama_Kapandi: Musteri_No->setFocus(); break;
    case Musteri_Secimi::Engellendi: Panel4->hide(); break;
    case Musteri_Secimi::Kart_Alindi: Edit1->setFocus(); break;
    default: break;
  }
}

void TFormSatis_Islem::SpeedButton4Click() {
  Panel4->setVisible(!Panel4->isVisible());
  if (Panel4->isVisible()) Telefon->setFocus();
}

void TFormSatis_Islem::SpinEdit1Exit() {
  const int gun = SpinEdit1->value();
  if (gun == vadeOnceki_ || belge->Onay_Bekliyor()) return;
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  if (belge->iptal()) {
    notice(kIptalText, kIptalTitle, 1);
    const QSignalBlocker quiet(SpinEdit1);
    SpinEdit1->setValue(vadeOnceki_);
    return;
  }
  vadeOnceki_ = gun;
  if (!h.editing()) h.edit();
  h.field(QStringLiteral("Kalan_Vade_Tar")).setValue(valueOf(h, QStringLiteral("Tarih")).toDate().addDays(gun));
}

void TFormSatis_Islem::OdemeTablosunuGoster() {
  if (belge->iptal()) return;
  Dataset& odeme = fatura->TableKapali_Fatura;
  if (!odeme.active()) odeme.open();
  OdemeTablosu->setVisible(!OdemeTablosu->isVisible());
  if (!OdemeTablosu->isVisible()) return;
  Odeme_Kolonlarini_Ayarla();
  OdemeTablosu->view()->setFocus();
}

void TFormSatis_Islem::Odeme_Kolonlarini_Ayarla() {
  const bool muhasebe = belge->profil().Muhasebe_Enteg == QLatin1String("True");
  const QVector<GridColumn> kolonlar = OdemeTablosu->columns();
  for (int i = 0; i < kolonlar.size(); ++i) {
    GridColumn k = kolonlar.at(i);
    if (!muhasebeKolonu(k.fieldName) || k.visible == muhasebe) continue;
    k.visible = muhasebe;
    OdemeTablosu->updateColumn(i, k);
  }
}

void TFormSatis_Islem::Odeme_Satiri_Ekle() {
  DataControl::commitFocused();
  if (!Odeme_Hucresi_Yazildi()) return;
  if (!belge->Baslik_Kaydet_Kontrol()) return;
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  if (belge->iptal()) {
    notice(kIptalText, kIptalTitle, 1);
    return;
  }
  Dataset& odeme = fatura->TableKapali_Fatura;
  if (!odeme.active()) odeme.open();
  // The row being typed is saved first; one that cannot be stays.
  if (odeme.editing()) {
    if (odeme.state() == DatasetState::Insert && !odeme.modified()) return;
    Odeme_Satirini_Kaydet();
  }
  Odeme_Kolonlarini_Ayarla();
  odeme.append();
  OdemeTablosu->view()->setFocus();
  OdemeTablosu->setCurrentColumn(QStringLiteral("Islem_Turu"));
}

void TFormSatis_Islem::Odeme_Satiri_Sil() {
  const dialogs::FocusKeeper keep(this);
  OdemeTablosu->commitEditor();
  Dataset& odeme = fatura->TableKapali_Fatura;
  if (!odeme.active()) return;
  // A row being added is given up; a saved one goes after the question,
  // through its own checks and reversals.
  if (odeme.state() == DatasetState::Insert) {
    odeme.cancel();
    return;
  }
  if (odeme.editing()) odeme.cancel();
  if (odeme.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  odeme.deleteRecord();
}

void TFormSatis_Islem::Odeme_Sonraki_Hucre() {
  // A value the row refused keeps the typing position on its cell.
  if (!Odeme_Hucresi_Yazildi()) return;
  Dataset& odeme = fatura->TableKapali_Fatura;
  QAbstractItemView* v = OdemeTablosu->view();
  const QVector<GridColumn> kolonlar = OdemeTablosu->columns();
  const QModelIndex at = v->currentIndex();
  // The next column the user types into; past the last, the row is saved.
  for (int c = at.isValid() ? at.column() + 1 : 0; c < kolonlar.size(); ++c) {
    if (!kolonlar.at(c).visible || kolonlar.at(c).readOnly) continue;
    v->setCurrentIndex(OdemeTablosu->model()->index(qMax(at.row(), 0), c));
    return;
  }
  if (odeme.active() && odeme.editing()) Odeme_Satirini_Kaydet();
  if (odeme.active() && !odeme.isEmpty()) OdemeTablosu->setCurrentColumn(QStringLiteral("Islem_Turu"));
}

bool TFormSatis_Islem::odemeYaziliyor() const {
  Dataset& odeme = fatura->TableKapali_Fatura;
  return odeme.active() && odeme.editing() && (odeme.state() != DatasetState::Insert || odeme.modified());
}

bool TFormSatis_Islem::Odeme_Hucresi_Yazildi() {
  if (OdemeTablosu->writeEditor()) return true;
  // Refused at the cell (and told there): the cell stays current.
  OdemeTablosu->view()->setFocus();
  return false;
}

void TFormSatis_Islem::Odeme_Satirini_Kaydet() {
  if (!Odeme_Hucresi_Yazildi()) abortOperation();
  Dataset& odeme = fatura->TableKapali_Fatura;
  if (!odeme.active() || !odeme.editing()) return;
  // A new row nothing was typed into is given up without a word.
  if (!odemeYaziliyor()) {
    odeme.cancel();
    return;
  }
  try {
    odeme.post();
  } catch (...) {
    Odeme_Hucresine_Git();
    throw;
  }
}

void TFormSatis_Islem::Odeme_Hucresine_Git() {
  Dataset& odeme = fatura->TableKapali_Fatura;
  if (!odeme.active()) return;
  QString alan = fatura->Odeme_Reddedilen_Alan;
  // Otherwise the dataset refused a required field left empty: the first
  // one in the row's order, as its check names it.
  if (alan.isEmpty() && odeme.editing()) {
    for (const Field* f : odeme.fields())
      if (f->required && f->isNull()) {
        alan = f->fieldName();
        break;
      }
  }
  const int kolon = alan.isEmpty() ? -1 : OdemeTablosu->columnOf(alan);
  if (kolon < 0) return;
  OdemeTablosu->show();
  QAbstractItemView* v = OdemeTablosu->view();
  const QAbstractItemModel* m = OdemeTablosu->model();
  int satir = v->currentIndex().row();
  if (satir < 0) satir = odeme.state() == DatasetState::Insert ? m->rowCount() - 1 : qMax(odeme.recNo() - 1, 0);
  if (satir < 0) return;
  v->setCurrentIndex(m->index(satir, kolon));
  v->scrollTo(v->currentIndex());
  v->setFocus();
}

void TFormSatis_Islem::Kaydet_Durumu() {
  if (belge->suruyor(Belge_Islemi::Ic_Kayit) || belge->suruyor(Belge_Islemi::Kur_Yenileme) ||
      belge->suruyor(Belge_Islemi::Iptal_Yurutme) || belge->suruyor(Belge_Islemi::Baslik_Sonrasi))
    return;
  BitBtnKaydet->setEnabled(belge->TableSatis_Isl_Irs.editing() || belge->TableSatis_Alt_Irs.editing() ||
                           odemeYaziliyor());
}

void TFormSatis_Islem::Odeme_Kolon_Sec() {
  Dataset& odeme = fatura->TableKapali_Fatura;
  if (!odeme.active()) return;
  if (!Odeme_Hucresi_Yazildi()) return;
  const Field* f = OdemeTablosu->currentField();
  const QString alan = f ? f->fieldName() : QString();
  const auto is = [&alan](const char* name) { return alan.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  const QString tur = odeme.isEmpty() && !odeme.editing() ? QString() : textOf(odeme, QStringLiteral("Islem_Turu"));
  if (muhasebeKolonu(alan) && !tur.isEmpty()) {
    // A full code of the chart; the field's rule takes it as it is.
    const QString kod = pickAccountCode(this);
    if (kod.isEmpty()) return;
    if (!odeme.editing()) odeme.edit();
    odeme.field(alan).setValue(kod);
    return;
  }
  if (is("Islem_Turu") || (tur.isEmpty() && !is("Doviz"))) {
    // The eight kinds.
    const QString secim = pickOneOf(QStringLiteral("İşlem Türü"), Odeme_Turleri(), this);
    if (secim.isEmpty()) return;
    if (odeme.isEmpty() && !odeme.editing()) odeme.append();
    if (!odeme.editing()) odeme.edit();
    odeme.field(QStringLiteral("Islem_Turu")).setValue(secim);
    return;
  }
  if (is("Doviz")) {
    WindowRequest r{QStringLiteral("TFormSatis_Kur")};
    r.showing = Showing::Modal;
    r.owner = this;
    QVariant secim;
    if (windows::exec(r, &secim) != QDialog::Accepted || secim.toString().isEmpty()) return;
    if (!odeme.editing()) odeme.edit();
    odeme.field(QStringLiteral("Doviz")).setValue(secim.toString());
    return;
  }
  // A card row: its channel; a cheque or note row: a fitting card.
  if (tur == Tur_Visa) {
    Kart_Kanali_Sec();
  } else if (tur.contains(QStringLiteral("Çek")) || tur.contains(QStringLiteral("Senet"))) {
    Portfoy_Sec(*fatura);
  }
}

void TFormSatis_Islem::Kart_Kanali_Sec() {
  Dataset& odeme = fatura->TableKapali_Fatura;
  if (!odeme.active() || odeme.isEmpty() || textOf(odeme, QStringLiteral("Islem_Turu")) != Tur_Visa) return;
  WindowRequest r{QStringLiteral("TFormHesap_Durum_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = Tur_Visa;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QVariantMap kanal = chosen.toMap();
  OdemeTablosu->commitEditor();
  if (!odeme.editing()) odeme.edit();
  const struct {
    const char *row, *channel;
  } copies[] = {{"Banka", "Banka"},
                {"Sube", "Sube"},
                {"Hesap_No_1", "Hesap_Kodu"},
                {"Visa_Kom", "Visa_Oran"},
                {"Must_Kom", "Mus_Visa_Oran"},
                {"Taksit_Sayisi", "Taksit_Sayisi"}};
  for (const auto& c : copies)
    setIfPresent(odeme, QString::fromLatin1(c.row), kanal.value(QString::fromLatin1(c.channel)));
}

void TFormSatis_Islem::SpeedButton10Click() {
  // Every invoice of the kind, each in a transaction of its own: every
  // line's quantity written back and saved, so that its amounts and stock
  // are posted anew.
  Connection& c = belge->connection();
  Dataset basliklar(&c, QStringLiteral("Select Kayit_No From Satis_Islem Where Islem_Turu = :t Order By Kayit_No"));
  basliklar.setParam(QStringLiteral("t"), kind());
  basliklar.open();
  QVector<qint64> nolar;
  for (basliklar.first(); !basliklar.eof(); basliklar.next()) nolar << numberOf(basliklar, QStringLiteral("Kayit_No"));
  QProgressDialog progress(QStringLiteral("Faturalar Yeniden İşleniyor..."), QString(), 0, nolar.size(), this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  Dataset& s = belge->TableSatis_Alt_Irs;
  for (int i = 0; i < nolar.size(); ++i) {
    progress.setValue(i);
    belge->Kayit_Ac(nolar[i]);
    Transaction t(c);
    for (s.first(); !s.eof(); s.next()) {
      s.edit();
      s.field(QStringLiteral("Miktar")).setValue(numberOf(s, QStringLiteral("Miktar")));
      s.post();
    }
    t.commit();
  }
  progress.setValue(nolar.size());
  Kayitlari_Ac();
}

// ---------------------------------------------------------------------------
// Command states

void TFormSatis_Islem::Ust_Butonlari(bool browsing) {
  if (belge->suruyor(Belge_Islemi::Ic_Kayit) || belge->suruyor(Belge_Islemi::Kur_Yenileme) ||
      belge->suruyor(Belge_Islemi::Iptal_Yurutme))
    return;
  const bool lineBrowsing = !belge->TableSatis_Alt_Irs.editing();
  browsing = browsing && lineBrowsing;
  BitBtnKaydet->setEnabled(!browsing || odemeYaziliyor());
  ptal1->setEnabled(!browsing);
  SpeedButton1->setEnabled(Musteri_Degisebilir(*fatura));
  for (QAction* a : {OnaylanmayanIslemler1, Sil1, Ara1, TabloDzenle1, KurSistemi1, Taksitlendir1, SatirdaUrunAra1})
    a->setEnabled(browsing);
  irsaliyeKomutlari(browsing);
  BitBtn6->setEnabled(browsing);
}

void TFormSatis_Islem::irsaliyeKomutlari(bool browsing) {
  // A service invoice takes no delivery notes or orders; a posting profile
  // of the kind "Fiş" makes no note.
  IrsaliyeSiparis1->setEnabled(browsing && irsaliyeSiparisAcik_);
  if (auto* button = findChild<QToolButton*>(QStringLiteral("IrsaliyeSiparis1Button")))
    button->setEnabled(browsing && irsaliyeSiparisAcik_);
  rsaliyekart2->setEnabled(browsing && irsaliyeSiparisAcik_ && irsaliyeleKesAcik_);
}

void TFormSatis_Islem::Satir_Butonlari(bool browsing) {
  if (belge->suruyor(Belge_Islemi::Ic_Kayit) || belge->suruyor(Belge_Islemi::Kur_Yenileme) ||
      belge->suruyor(Belge_Islemi::Iptal_Yurutme) || belge->suruyor(Belge_Islemi::Baslik_Sonrasi))
    return;
  const bool headerBrowsing = !belge->TableSatis_Isl_Irs.editing();
  BitBtnKaydet->setEnabled(!(browsing && headerBrowsing) || odemeYaziliyor());
  ptal1->setEnabled(!(browsing && headerBrowsing));
  for (QAction* a : {Sil1, Ara1, SatirdaUrunAra1, TabloDzenle1}) a->setEnabled(browsing && headerBrowsing);
  irsaliyeKomutlari(browsing && headerBrowsing);
  BitBtn6->setEnabled(browsing && headerBrowsing);
}

// ---------------------------------------------------------------------------
// Activation, keys and closing

void TFormSatis_Islem::Doviz_Listeleri() {
  // The unit lists: "%" and every currency.
  const QStringList units = Birim_Listesi(DataModule1->ADOZNT);
  const auto fill = [](DBComboBox* c, const QStringList& items) {
    QStringList now;
    for (int i = 0; i < c->count(); ++i) now << c->itemText(i);
    if (now == items) return;
    // The value shown stays: only the list under it grows.
    const QSignalBlocker quiet(c);
    const QString shown = c->currentText();
    c->clear();
    c->addItems(items);
    c->setCurrentText(shown);
  };
  fill(Gen_Ind_Kur, units);
  fill(Gen_Mas_Kur, units);
  fill(Kalan_Kur, units.mid(1));
}

void TFormSatis_Islem::FormActivate() {
  // A currency defined in another window while this one was open.
  guard([this] { Doviz_Listeleri(); });
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active()) return;
  if (!h.editing()) Pesin_Enabled();
  kalanGoster();
}

void TFormSatis_Islem::changeEvent(QEvent* event) {
  // Leaving the window keeps what is typed; only closing asks.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  // A caption given from outside (the menu command's) still tells a
  // cancelled invoice.
  if (event->type() == QEvent::WindowTitleChange && belge && belge->iptal() && !windowTitle().endsWith(kIptalEki))
    setWindowTitle(windowTitle() + kIptalEki);
  QWidget::changeEvent(event);
}

bool TFormSatis_Islem::eventFilter(QObject* watched, QEvent* event) {
  // A currency defined in another window is offered as soon as a list of
  // currencies takes the focus.
  if (event->type() == QEvent::FocusIn && (watched == Kalan_Kur || watched == Gen_Ind_Kur || watched == Gen_Mas_Kur))
    guard([this] { Doviz_Listeleri(); });
  if (watched == SpinEdit1) {
    if (event->type() == QEvent::FocusIn) vadeOnceki_ = SpinEdit1->value();
    if (event->type() == QEvent::FocusOut) guard([this] { SpinEdit1Exit(); });
    return false;
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QKeySequence pressed = CommandKeys::pressed(key);
  // Ctrl+F12 shows the hidden "FTR KNT".
  if (pressed == QKeySequence(Qt::CTRL | Qt::Key_F12))
    return CommandKeys::take(event, [this] { SpeedButton10->show(); });
  // Esc on the address panel hides it and goes back to Belge_No.
  if (pressed == QKeySequence(Qt::Key_Escape) && Panel4->isVisible() && Panel4->isAncestorOf(focus))
    return CommandKeys::take(event, [this] {
      Panel4->hide();
      Belge_No->setFocus();
    });
  // F5 by the focused control: the address panel, the customer, the
  // posting profile, else the line grid's column picker.
  if (pressed == QKeySequence(Qt::Key_F5))
    return CommandKeys::take(event, [this, focus] {
      if (focus == Edit1)
        guard([this] { SpeedButton4Click(); });
      else if (focus == Musteri_No || focus == Ad || focus == Soyad)
        guard([this] { SpeedButton1Click(); });
      else if (focus == Faturalandi) {
        if (SpeedButton2->isEnabled()) guard([this] { SpeedButton2Click(*fatura, this); });
      } else if (OdemeTablosu->isAncestorOf(focus))
        guard([this] { Odeme_Kolon_Sec(); });
      else
        guard([this] { Kolon_Sec(); });
    });
  // Ins, F10 and Enter act on the grid that has the focus: in the payment
  // rows they add, delete and save a payment row.
  if (OdemeTablosu->isAncestorOf(focus)) {
    if (pressed == QKeySequence(Qt::Key_Insert))
      return CommandKeys::take(event, [this] { guard([this] { Odeme_Satiri_Ekle(); }, ShowAs::Warning); });
    if (pressed == QKeySequence(Qt::Key_F10))
      return CommandKeys::take(event, [this] { guard([this] { Odeme_Satiri_Sil(); }, ShowAs::Warning); });
    if (pressed == QKeySequence(Qt::Key_Return) || pressed == QKeySequence(Qt::Key_Enter))
      return CommandKeys::take(event, [this] { guard([this] { Odeme_Sonraki_Hucre(); }, ShowAs::Warning); });
  }
  // Ctrl+Delete in the lines is the grid's delete of the line, which asks;
  // an invoice with payment rows or cancelled swallows it.
  if (pressed == QKeySequence(Qt::CTRL | Qt::Key_Delete) && focus == DBGrid1->view())
    return CommandKeys::take(event, [this] {
      if (!Fatura_Satir_Silme_Tusu_Yutulur(*belge)) guard([this] { Sil2Click(); });
    });
  // Space's "000" and the calculator pop-up.
  if (::Giris_Tusu(this, focus, key)) return true;
  // A text box keeps its own Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+Z.
  if (CommandKeys::editorKey(focus, key)) return false;
  QAction* action = keys_->action(key);
  const bool cellEditor = DBGrid1->isAncestorOf(focus) && focus != DBGrid1->view();
  if (!action && pressed == QKeySequence(Qt::Key_Escape) && !cellEditor && belge->TableSatis_Alt_Irs.editing() &&
      !belge->TableSatis_Isl_Irs.editing())
    action = ptal1;
  return CommandKeys::answer(event, action);
}

void TFormSatis_Islem::closeEvent(QCloseEvent* event) {
  // What is typed is taken first; a value that cannot be keeps the window.
  if (!closeAfter(event, [this] {
        DataControl::commitFocused();
        DBGrid1->commitEditor();
        if (!Odeme_Hucresi_Yazildi()) abortOperation();
      }))
    return;
  // A payment row being typed asks as the header and the line do.
  Degisiklik_Kapanisi([this] { return BitBtnKaydet->isEnabled() || odemeYaziliyor(); },
                      [this] { guard([this] { BitBtnKaydetClick(); }); }, [this] { ptal1Click(); });
  event->accept();
  QWidget::closeEvent(event);
}
