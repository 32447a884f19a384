/*
 * Shows what a customer's orders still hold open and gathers picks from them into a ticked list.
 * Ac stores the customer number and opens the totals per item; the row they stand on drives the
 * query of order lines, which a dataset listener reopens through Satirlari_Ac. Secime_Ekle copies
 * the current order line into ListView1 under its Kayit_No, and Miktar_Degistir can change its
 * quantity later. A new filter or another item row leaves the list alone, so one visit can gather
 * lines of several items. Ac has to run before the filter, which reuses the stored customer
 * number.
 */
#include "invoices/Yedek_Toplamlari.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/StockPick.h"
#include "invoices/Sip_Gir_Ekr.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

namespace {

// The columns of the picks.
enum Kolon { kUrun = 0, kTarih = 1, kMiktar = 2, kSiparisNo = 3, kUrunAdi = 4 };
// The quantity is kept as a number under this role, beside the text shown in the same column, so
// that Secilenler need not read a number back from formatted text.
constexpr int kMiktarRolu = Qt::UserRole;

// Both the grid columns and the picks use this mask, so a quantity looks the same on either side.
// An empty Miktar_Formati falls back to at most two decimals.
QString miktarMaskesi() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

// The open ordered quantities of a customer per item. Every value is bound;
// the order kinds are those whose name ends in "Sipariş".
QString toplamSql(bool kodlu) {
  // A line counts only while Miktar less Iade is above zero, and that test comes before the sums.
  // With a unit factor of 1, a line of 10 with 4 met and a line of 5 with 5 met give Siparis_Top
  // 10, Karsilanan_Top 4 and K_Siparis_S 6: the finished line is in none of them. Grouping by
  // Mal_Adi as well gives one item code a row for each name it was ordered under.
  return QStringLiteral(
             "Select Satis_Alt.Mal_Kodu,Sum((Satis_Alt.Miktar-Coalesce(Satis_Alt.Iade,0))*Birim.Miktar)\n"
             "As K_Siparis_S,Stok.Birim,Satis_Alt.Mal_Adi,\n"
             "Sum(Satis_Alt.Miktar*Birim.Miktar) As Siparis_Top,\n"
             "Sum(Coalesce(Satis_Alt.Iade,0)*Birim.Miktar) As Karsilanan_Top\n"
             "From Satis_Alt,Stok,Birim,Satis_Islem\n"
             "Where Stok.Mal_Kodu=Satis_Alt.Mal_Kodu\n") +
         (kodlu ? QStringLiteral("and Stok.Mal_Kodu=:Mal_Kodu\n") : QString()) +
         QStringLiteral(
             "and Stok.Mal_Kodu=Birim.Mal_Kodu and Stok.Birim=Birim.Birim\n"
             "and Satis_Alt.Islem_no=Satis_Islem.Kayit_no\n"
             "and Satis_Islem.Musteri_No=:Musteri_No\n"
             "and (Satis_Alt.Miktar-Coalesce(Satis_Alt.Iade,0))>0 and Satis_Islem.Irsaliye=:Irsaliye\n"
             "and Satis_Islem.Islem_Turu like :Siparis_Turleri\n"
             "and (Satis_Alt.Hesapla is Null or Satis_Alt.Hesapla<>:Hesaplanmaz)\n"
             "Group By Satis_Alt.Mal_Kodu,Satis_Alt.Mal_Adi,Stok.Birim\n"
             "Order By Satis_Alt.Mal_Kodu");
}

// The conditions must stay equal to those of toplamSql, or the lines shown would not be the ones
// summed above them. Mal_Adi is matched too because the totals are grouped by it. K_Siparis is not
// multiplied by Birim.Miktar here, unlike the total. Birim gives no column but still filters: an
// item without a Birim row for its own unit appears in neither query. Kayit_No at the end of the
// order keeps lines of the same date and number in a fixed sequence.
QString satirSql() {
  return QStringLiteral(
             "Select Satis_Islem.Sip_Tar,Satis_Islem.Sip_no,Satis_Alt.Kayit_No,Satis_Alt.Islem_No,\n"
             "Satis_Alt.Mal_Kodu,Satis_Alt.Miktar-Coalesce(Satis_Alt.Iade,0) As K_Siparis,\n"
             "Satis_Alt.Miktar_Birim,Satis_Alt.Miktar,Satis_Alt.Iade,Satis_Alt.Fiyat,\n"
             "Satis_Alt.Fiyat_Kur,Satis_Alt.Islem_Tarih\n"
             "From Satis_Alt,Satis_Islem,Stok,Birim\n"
             "Where Stok.Mal_Kodu=Satis_Alt.Mal_Kodu and Satis_Islem.Kayit_no=Satis_Alt.Islem_No\n"
             "and Stok.Mal_Kodu=Birim.Mal_Kodu and Stok.Birim=Birim.Birim\n"
             "and Satis_Alt.Mal_Kodu=:Mal_Kodu and Satis_Islem.Musteri_No=:Musteri_No\n"
             "and Satis_Alt.Mal_Adi=:Mal_Adi\n"
             "and (Satis_Alt.Miktar-Coalesce(Satis_Alt.Iade,0))>0 and Satis_Islem.Irsaliye=:Irsaliye\n"
             "and Satis_Islem.Islem_Turu like :Siparis_Turleri\n"
             "and (Satis_Alt.Hesapla is Null or Satis_Alt.Hesapla<>:Hesaplanmaz)\n"
             "Order By ") +
         Dialect::orderKey(QStringLiteral("Satis_Islem.Sip_Tar")) + QStringLiteral(",") +
         Dialect::orderKey(QStringLiteral("Satis_Islem.Sip_no")) + QStringLiteral(",Satis_Alt.Kayit_No");
}

// Both statements name these three parameters, so each open is preceded by this call. The "%"
// accepts any text in front of "Sipariş". "-" marks the lines to leave out; the statements test
// for Null separately because in SQL a Null compared with <> is not true and such lines would be
// lost.
void ortakParametreler(Dataset& d) {
  d.setParam(QStringLiteral("Irsaliye"), QStringLiteral("Sipariş"));
  d.setParam(QStringLiteral("Siparis_Turleri"), QStringLiteral("%Sipariş"));
  d.setParam(QStringLiteral("Hesaplanmaz"), QStringLiteral("-"));
}

// Field names are plain ASCII, while the captions hold Turkish letters and therefore have to be
// read as UTF-8.
GridColumn kolon(const char* alan, const char* baslik, int genislik, const QString& bicim = {}) {
  GridColumn c{QString::fromLatin1(alan), QString::fromUtf8(baslik), genislik, bicim};
  c.readOnly = true;
  return c;
}

}  // namespace

// The queries get their connection and text here but stay closed, since the customer number
// arrives only with Ac.
TFormYedek_Toplamlari::TFormYedek_Toplamlari(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormYedek_Toplamlari"));
  setWindowTitle(QStringLiteral("Sipariş Toplamları"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  ADOQuerySiparisler.name = QStringLiteral("ADOQuerySiparisler");
  ADOQuerySiparisler.setConnection(&DataModule1->ADOZNT);
  ADOQuerySiparisler.setSql(toplamSql(false));
  ADOQuerySiparis_Alt.name = QStringLiteral("ADOQuerySiparis_Alt");
  ADOQuerySiparis_Alt.setConnection(&DataModule1->ADOZNT);
  ADOQuerySiparis_Alt.setSql(satirSql());

  const QString miktar = miktarMaskesi();
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setColumns({kolon("Mal_Kodu", "Stok Kodu", 110), kolon("Mal_Adi", "Stok Adı", 200),
                         kolon("Birim", "Birim", 60), kolon("Siparis_Top", "Sip. Top.", 80, miktar),
                         kolon("Karsilanan_Top", "Karş. Top.", 85, miktar),
                         kolon("K_Siparis_S", "Kalan Sip.", 90, miktar)});
  dxDBGrid1->setDataset(&ADOQuerySiparisler);
  dxDBGrid2 = new DataGrid(this);
  dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
  dxDBGrid2->setReadOnly(true);
  dxDBGrid2->setColumns({kolon("Islem_Tarih", "Sevk. Tarih", 100, QStringLiteral("dd.mm.yyyy")),
                         kolon("Sip_Tar", "Sip. Tar.", 100, QStringLiteral("dd.mm.yyyy")),
                         kolon("Sip_no", "Sip. No", 70), kolon("Miktar", "Sip.", 60, miktar),
                         kolon("Iade", "Karş.", 60, miktar), kolon("K_Siparis", "Kalan", 60, miktar),
                         kolon("Miktar_Birim", "Birim", 55),
                         kolon("Fiyat", "Fiyat", 80,
                               Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati),
                         kolon("Fiyat_Kur", "Döviz", 50)});
  dxDBGrid2->setDataset(&ADOQuerySiparis_Alt);

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setHeaderLabels({QStringLiteral("Ürün"), QStringLiteral("Tarih"), QStringLiteral("Miktar"),
                              QStringLiteral("Sip. No"), QStringLiteral("Ürün Adı")});
  ListView1->setColumnWidth(kUrun, 80);
  ListView1->setColumnWidth(kTarih, 100);
  ListView1->setColumnWidth(kMiktar, 60);
  // The hidden column carries the order line's Kayit_No as text. It is the key of an entry: girdi,
  // Miktar_Degistir and Secilenler read it back, so it must stay filled although nobody sees it.
  ListView1->setColumnHidden(kSiparisNo, true);
  ListView1->setColumnWidth(kUrunAdi, 120);

  Label1 = namedLabel(this, "Label1", QStringLiteral("Seçili Ürün Adı"));
  Label2 = namedLabel(this, "Label2", QStringLiteral("&Stok Kodu"));
  Edit1 = upperCaseEdit(this, "Edit1");
  Label2->setBuddy(Edit1);
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Ürün Ara (F5)"));
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Filitre Et (F11)"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("OK (F2)"));
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("İptal"));
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral(" Seçim (Space [Boşluk])"));
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("Miktarı Belirle (F7)"));
  BitBtn5->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  auto* ust = new QHBoxLayout;
  ust->addWidget(Label2);
  ust->addWidget(Edit1);
  ust->addWidget(SpeedButton1);
  ust->addWidget(BitBtn1);
  ust->addStretch();
  layout->addLayout(ust);
  auto* orta = new QHBoxLayout;
  auto* gridler = new QVBoxLayout;
  gridler->addWidget(dxDBGrid1, 1);
  gridler->addWidget(dxDBGrid2, 1);
  orta->addLayout(gridler, 5);
  auto* secim = new QVBoxLayout;
  secim->addWidget(ListView1, 1);
  secim->addWidget(Label1);
  orta->addLayout(secim, 2);
  layout->addLayout(orta, 1);
  auto* alt = new QHBoxLayout;
  alt->addWidget(BitBtn4);
  alt->addWidget(BitBtn5);
  alt->addStretch();
  alt->addWidget(BitBtn2);
  alt->addWidget(BitBtn3);
  layout->addLayout(alt);
  resize(1180, 600);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] {
    // The property is set before accept(), so it is already there when the caller's exec returns.
    // Cancelling never sets it.
    setProperty("choice", Secilenler());
    accept();
  });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(dxDBGrid1->view(), &QTableView::doubleClicked, this, [this] { guard([this] { Hepsini_Sec(); }); });
  connect(dxDBGrid2->view(), &QTableView::doubleClicked, this, [this] { guard([this] { Secime_Ekle(false); }); });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { guard([this] { Miktar_Degistir(); }); });
  connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { Etiketi_Guncelle(); });
  // The signal reports focus changes of the whole application. The focus normally lands on the
  // view inside the grid, hence the ancestor test; `now` is null when the focus leaves the
  // application, which disables the button as well.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    BitBtn5->setEnabled(now && (now == dxDBGrid2 || dxDBGrid2->isAncestorOf(now)));
  });
  // The order lines follow the item row.
  itemListener_ = ADOQuerySiparisler.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::DataSetChanged)
      guard([this] { Satirlari_Ac(); });
  });
  // Keys reach the focused widget first, and the views would use Space and Enter for themselves,
  // so each is filtered directly. The filter on the dialog below catches keys that the other
  // children pass up.
  for (QWidget* w : {static_cast<QWidget*>(dxDBGrid1->view()), static_cast<QWidget*>(dxDBGrid2->view()),
                     static_cast<QWidget*>(ListView1), static_cast<QWidget*>(Edit1)})
    w->installEventFilter(this);
  installEventFilter(this);
  // This order is also the path of the Enter key, which calls focusNextChild.
  setTabOrder(Edit1, dxDBGrid1->view());
  setTabOrder(dxDBGrid1->view(), dxDBGrid2->view());
  setTabOrder(dxDBGrid2->view(), ListView1);
}

TFormYedek_Toplamlari::~TFormYedek_Toplamlari() {
  // No focus change of the base classes' teardown reaches this window.
  disconnect(qApp, nullptr, this, nullptr);
  // The listener calls back into this window, so it has to go before the members it uses are
  // destroyed.
  ADOQuerySiparisler.removeListener(itemListener_);
  // The grids are child widgets and are deleted by the base class, after the dataset members of
  // this class are gone. They must let go of the datasets while those still exist.
  dxDBGrid1->setDataset(nullptr);
  dxDBGrid2->setDataset(nullptr);
}

// Starts from the unfiltered statement even if a filter was in force before. Entries already in
// ListView1 and the text in Edit1 are not cleared.
void TFormYedek_Toplamlari::Ac(const QString& musteriNo) {
  musteriNo_ = musteriNo;
  ADOQuerySiparisler.close();
  ADOQuerySiparisler.setSql(toplamSql(false));
  ADOQuerySiparisler.setParam(QStringLiteral("Musteri_No"), musteriNo_);
  ortakParametreler(ADOQuerySiparisler);
  ADOQuerySiparisler.open();
  Satirlari_Ac();
  dxDBGrid1->view()->setFocus();
}

void TFormYedek_Toplamlari::Satirlari_Ac() {
  Dataset& d = ADOQuerySiparis_Alt;
  // Closing first removes the lines of the previous item. If there is no item row the query stays
  // closed, and Secime_Ekle and Hepsini_Sec then find nothing to pick. Running this twice for the
  // same row just reads the same lines again.
  d.close();
  if (!ADOQuerySiparisler.active() || ADOQuerySiparisler.isEmpty()) return;
  d.setParam(QStringLiteral("Mal_Kodu"), textOf(ADOQuerySiparisler, QStringLiteral("Mal_Kodu")));
  d.setParam(QStringLiteral("Mal_Adi"), textOf(ADOQuerySiparisler, QStringLiteral("Mal_Adi")));
  d.setParam(QStringLiteral("Musteri_No"), musteriNo_);
  ortakParametreler(d);
  d.open();
}

// The code is compared with "=", so the beginning of a code does not find the item. An empty or
// blank Edit1 brings all items back.
void TFormYedek_Toplamlari::BitBtn1Click() {
  const QString kod = Edit1->text().trimmed();
  Dataset& d = ADOQuerySiparisler;
  d.close();
  d.setSql(toplamSql(!kod.isEmpty()));
  d.setParam(QStringLiteral("Musteri_No"), musteriNo_);
  // :Mal_Kodu stands in the statement only when toplamSql was given true, so the same test decides
  // whether it is bound.
  if (!kod.isEmpty()) d.setParam(QStringLiteral("Mal_Kodu"), kod);
  ortakParametreler(d);
  d.open();
  Satirlari_Ac();
}

// Only the first code chosen is used, and the totals do not change until the filter is run.
void TFormYedek_Toplamlari::SpeedButton1Click() {
  StockPick p;
  p.owner = this;
  p.text = Edit1->text().trimmed();
  const QStringList kodlar = pickStock(p);
  Edit1->setText(kodlar.isEmpty() ? QString() : kodlar.first());
  Edit1->setFocus();
}

// Returns the entry made from this order line, ticked or not, or null. Secime_Ekle relies on it to
// keep each Kayit_No in the list once.
QTreeWidgetItem* TFormYedek_Toplamlari::girdi(qint64 kayitNo) const {
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ListView1->topLevelItem(i);
    if (item->text(kSiparisNo).toLongLong() == kayitNo) return item;
  }
  return nullptr;
}

// The number and its text are written together here so that they cannot drift apart: with a
// two-decimal mask 2.345 is shown shortened, while the role still holds 2.345.
void TFormYedek_Toplamlari::girdiMiktari(QTreeWidgetItem* item, double miktar) {
  item->setData(kMiktar, kMiktarRolu, miktar);
  item->setText(kMiktar, displayformat::formatNumber(miktarMaskesi(), miktar));
}

void TFormYedek_Toplamlari::Secime_Ekle(bool sor) {
  Dataset& d = ADOQuerySiparis_Alt;
  if (!d.active() || d.isEmpty()) return;
  const qint64 kayitNo = valueOf(d, QStringLiteral("Kayit_No")).toLongLong();
  // An order line that is already listed is left exactly as it is: a changed quantity survives,
  // and an unticked entry is not ticked again.
  if (girdi(kayitNo)) return;
  const QString kod = textOf(d, QStringLiteral("Mal_Kodu"));
  const QString ad = textOf(ADOQuerySiparisler, QStringLiteral("Mal_Adi"));
  // The open quantity is in the order line's own count, without the unit factor: 10 ordered with 4
  // met offers 6.
  const double acik = numberOf(d, QStringLiteral("K_Siparis"));
  const QDateTime tarih = valueOf(d, QStringLiteral("Sip_Tar")).toDateTime();
  double miktar = acik;
  if (sor) {
    TFormSip_Gir_Ekr soru(this);
    soru.Label2->setText(kod);
    soru.Label3->setText(ad);
    soru.setValue(acik);
    const bool tamam = dialogs::exec(soru) == QDialog::Accepted;
    // A cancelled question is passed on as nullopt, and Miktar_Siniri decides the quantity for it.
    // The entry is added in either case.
    miktar = TFormSip_Gir_Ekr::Miktar_Siniri(tamam ? std::optional<double>(soru.value()) : std::nullopt, acik);
  }
  auto* item = new QTreeWidgetItem(ListView1);
  item->setText(kUrun, kod);
  item->setText(kTarih, tarih.isValid() ? tarih.date().toString(QStringLiteral("dd.MM.yyyy")) : QString());
  girdiMiktari(item, miktar);
  item->setText(kSiparisNo, QString::number(kayitNo));
  item->setText(kUrunAdi, ad);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // An entry starts ticked; clearing the tick later leaves it in the list but out of Secilenler.
  item->setCheckState(kUrun, Qt::Checked);
}

// Each row goes through Secime_Ekle, which reads the current record, so the dataset itself has to
// be moved. Lines picked earlier keep their quantities.
void TFormYedek_Toplamlari::Hepsini_Sec() {
  Dataset& d = ADOQuerySiparis_Alt;
  if (d.active())
    for (d.first(); !d.eof(); d.next()) Secime_Ekle(false);
  dxDBGrid1->view()->setFocus();
}

void TFormYedek_Toplamlari::Miktar_Degistir() {
  QTreeWidgetItem* item = ListView1->currentItem();
  if (!item) return;
  const qint64 kayitNo = item->text(kSiparisNo).toLongLong();
  Connection& c = DataModule1->ADOZNT;
  QString kod, ad;
  double acik = 0;
  bool bulundu = false;
  {
    // The open quantity is read from the table again because the entry may belong to an item whose
    // lines are no longer in the second grid, and the order line may have changed since it was
    // picked.
    QSqlQuery& q = c.run(QStringLiteral("Select Mal_Kodu, Mal_Adi, Coalesce(Miktar, 0) - Coalesce(Iade, 0) "
                                        "From Satis_Alt Where Kayit_No = :k"),
                         {{QStringLiteral("k"), kayitNo}});
    if (q.next()) {
      bulundu = true;
      kod = q.value(0).toString();
      ad = q.value(1).toString();
      acik = q.value(2).toDouble();
    }
    // The values have been copied out, so the query is given back before the question opens and is
    // not held while the user thinks.
    c.release(q);
  }
  // An order line gone meanwhile keeps the pick as it is.
  if (!bulundu) return;
  TFormSip_Gir_Ekr soru(this);
  soru.Label2->setText(kod);
  soru.Label3->setText(ad);
  // The question starts from all that is still open, not from the quantity picked before.
  soru.setValue(acik);
  if (dialogs::exec(soru) != QDialog::Accepted) return;
  girdiMiktari(item, TFormSip_Gir_Ekr::Miktar_Siniri(soru.value(), acik));
}

QVariantList TFormYedek_Toplamlari::Secilenler() const {
  QVariantList r;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ListView1->topLevelItem(i);
    if (item->checkState(kUrun) != Qt::Checked) continue;
    r.append(QVariantMap{{QStringLiteral("Kayit_No"), item->text(kSiparisNo).toLongLong()},
                         {QStringLiteral("Miktar"), item->data(kMiktar, kMiktarRolu).toDouble()}});
  }
  return r;
}

// Without a current entry the label keeps its last text.
void TFormYedek_Toplamlari::Etiketi_Guncelle() {
  const QTreeWidgetItem* item = ListView1->currentItem();
  if (item) Label1->setText(item->text(kUrunAdi));
}

bool TFormYedek_Toplamlari::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched == ListView1) {
    // Entering the list selects its first entry when none is.
    if (!ListView1->currentItem() && ListView1->topLevelItemCount() > 0)
      ListView1->setCurrentItem(ListView1->topLevelItem(0));
    Etiketi_Guncelle();
    // False lets the list handle the focus event itself as well.
    return false;
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Combinations with Ctrl or Alt are left to Qt; Shift does not stop the keys below.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QDialog::eventFilter(watched, event);
  switch (key->key()) {
    case Qt::Key_F2:
      BitBtn2->click();
      return true;
    case Qt::Key_F11:
      BitBtn1->click();
      return true;
    case Qt::Key_F5:
      if (watched == Edit1) {
        SpeedButton1->click();
        return true;
      }
      break;
    // Taking the key here also keeps QDialog from pressing its default button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter moves on as Tab does.
      focusNextChild();
      return true;
    case Qt::Key_Space:
      if (watched == dxDBGrid1->view()) {
        guard([this] { Hepsini_Sec(); });
        return true;
      }
      if (watched == dxDBGrid2->view()) {
        guard([this] { Secime_Ekle(false); });
        dxDBGrid2->view()->setFocus();
        return true;
      }
      // Qt would toggle the tick on Space. Here the key asks for the quantity instead.
      if (watched == ListView1) {
        guard([this] { Miktar_Degistir(); });
        ListView1->setFocus();
        return true;
      }
      // Elsewhere Space keeps its usual meaning, so a blank can be typed into Edit1.
      break;
    case Qt::Key_F7:
      // The only way to a pick that asks for its quantity first; with the focus elsewhere the key
      // passes on.
      if (watched == dxDBGrid2->view()) {
        guard([this] { Secime_Ekle(true); });
        dxDBGrid2->view()->setFocus();
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}
