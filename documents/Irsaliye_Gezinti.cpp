// The delivery note's navigation from note to note and its look-up commands
// around the current note and line: the dialogs of the "&Satır", "&Kayıt"
// and "Sipariş" menus, the open orders of the line's item and the delivery
// address taken from the customer's addresses.
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVariantMap>
#include <memory>

#include "data/Belge_Komutlari.h"
#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Satir_Secimi.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// The text doubles as a state mark: SiparisDurumunda1Click puts it on Panel7 when open orders were
// found, and Panel7Click opens the list only while the panel shows exactly this text. Both sides
// must keep using this one constant.
const QString kSiparisVar = QStringLiteral("Siparişi Var");

// The open order lines of one item: lines of the orders (Irsaliye
// "Sipariş", a kind ending in "Sipariş") with a quantity still to deliver.
const char* const kSiparisSql =
    "Select Satis_Islem.Sip_Tar,Satis_Islem.Musteri_no,Satis_Islem.Ad,"
    "Satis_Islem.Soyad,Satis_Islem.Sip_no,Satis_Alt.Mal_Kodu,Satis_Alt.Miktar-"
    "Satis_Alt.Iade As K_Siparis,(Satis_Alt.Miktar-Satis_Alt.Iade)*Birim.Miktar "
    "As K_Siparis_S,Satis_Alt.Miktar_Birim,Stok.Birim,Stok.Mal_Adi,Satis_Alt.Miktar,"
    "Satis_Alt.Iade,Satis_Alt.Kalan_Kendi/Satis_Alt.Miktar As Kdv_Dahil_Fiyat,"
    "Satis_Alt.Fiyat_Kur "
    "From Satis_Alt,Satis_Islem,Stok,Birim "
    "Where Stok.Mal_Kodu=Satis_Alt.Mal_Kodu and "
    "Satis_Islem.Kayit_no=Satis_Alt.Islem_No "
    "and Stok.Mal_Kodu=Birim.Mal_Kodu and Stok.Birim=Birim.Birim "
    "and Satis_Alt.Mal_Kodu=:Mal_Kodu "
    "and (Satis_Alt.Miktar-Satis_Alt.Iade)>0 and Satis_Islem.Irsaliye='Sipariş' "
    "and Satis_Islem.Islem_Turu like '%Sipariş' "
    "Order By Satis_Islem.Sip_Tar NULLS FIRST,Satis_Islem.Musteri_No";

}  // namespace

// ---------------------------------------------------------------------------
// Controls

void TFormIrsaliye::buildNavigation(QWidget* box) {
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  // Each entry holds a reference to the button member itself, so the assignment in the loop below
  // fills SpeedButton5 to SpeedButton8 directly. A plain pointer here would leave the members
  // unset.
  const struct {
    QToolButton*& button;
    const char* name;
    const char* text;
    Gezinti yon;
  } buttons[] = {
      {SpeedButton5, "SpeedButton5", "|◀", Gezinti::Ilk},
      {SpeedButton6, "SpeedButton6", "◀", Gezinti::Onceki},
      {SpeedButton7, "SpeedButton7", "▶", Gezinti::Sonraki},
      {SpeedButton8, "SpeedButton8", "▶|", Gezinti::Son},
  };
  for (const auto& b : buttons) {
    b.button = speedButton(box, b.name, QString::fromUtf8(b.text), QString());
    // The direction is copied out because the table is local and gone when a button is clicked;
    // the handler must carry its own value, not a reference into the table.
    const Gezinti yon = b.yon;
    connect(b.button, &QToolButton::clicked, this, [this, yon] { guard([this, yon] { Gezin(yon); }); });
    row->addWidget(b.button);
  }
  // The box has no handler of its own. Gezin reads its state at each move, so ticking it takes
  // effect with the next step and does not change the shown note.
  CheckBox1 = new QCheckBox(box);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setToolTip(
      QStringLiteral("İşaretli Durumdayken Aktif Cari Kodlu Kişinin\nKayıtları Üzerinden Gezinti Yaparsınız"));
  row->addWidget(CheckBox1);
  row->addStretch(1);
}

void TFormIrsaliye::buildLookups() {
  const auto menu = [this](const char* name, const char* caption) {
    auto* m = new QMenu(QString::fromUtf8(caption), this);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  // The action is taken by reference so that the window's member receives it, and the same action
  // is both registered with keys_ and put in the menu. Commands without a shortcut pass nullptr
  // for keys.
  const auto command = [this](QMenu* m, QAction*& a, const char* name, const char* caption, const char* keys,
                              std::function<void()> run) {
    a = keys_->add(name, caption, keys, std::move(run));
    m->addAction(a);
  };
  QMenu* satir = menu("Satir1", "&Satır");
  command(satir, EnIyiAlislar1, "EnIyiAlislar1", "En İyi Alışlar", "F6", [this] { EnIyiAlislar1Click(); });
  command(satir, OncekiFaturalar1, "OncekiFaturalar1", "Ürüne Ait Önceki Faturalar", nullptr,
          [this] { OncekiFaturalar1Click(); });
  command(satir, DepoDurumlari1, "DepoDurumlari1", "Depo Durumları", nullptr, [this] { DepoDurumlari1Click(); });
  command(satir, SatirdaUrunAra1, "SatirdaUrunAra1", "Satırda Ürün Ara", nullptr, [this] { SatirdaUrunAra1Click(); });
  QMenu* kayit = menu("Kayit1", "&Kayıt");
  command(kayit, dxBarButton3, "dxBarButton3", "Diğer İrsaliye Bilgileri", "Ctrl+R", [this] { dxBarButton3Click(); });
  command(kayit, dxBarButton11, "dxBarButton11", "Dövizli Fiyatlar", "Ctrl+Shift+F2", [this] { dxBarButton11Click(); });
  command(kayit, StokKotaTablosu1, "StokKotaTablosu1", "Stok Kota Tablosu", nullptr,
          [this] { StokKotaTablosu1Click(); });
  QMenu* siparis = menu("Siparis1", "Sipariş");
  command(siparis, SiparisDurumunda1, "SiparisDurumunda1", "Sipariş Durumunda Olanlar", nullptr,
          [this] { SiparisDurumunda1Click(); });
  command(siparis, dxBarButton7, "dxBarButton7", "İrsaliyede Bulunan Siparişler", nullptr,
          [this] { dxBarButton7Click(); });
  command(siparis, dxBarButton6, "dxBarButton6", "Toplu Siparişi İrsaliyelendirme", nullptr,
          [this] { dxBarButton6Click(); });

  // A new extension row belongs to the current line.
  belge->ADOQuerySatis_ALt_D.onNewRecord = [this](Dataset& d) {
    // The extension row takes the Kayit_no of the line that is current at the moment the row is
    // created. With no current line the field is not set here.
    Dataset& s = belge->TableSatis_Alt_Irs;
    if (s.active() && !s.isEmpty())
      d.field(QStringLiteral("Kayit_no")).setValue(valueOf(s, QStringLiteral("Kayit_No")));
  };
}

// ---------------------------------------------------------------------------
// Navigation

void TFormIrsaliye::Gezin(Gezinti yon) {
  // Leaving a note goes in a fixed order: the focused control and the grid's cell editor hand over
  // what is being typed, then header and line are checked for saving, and only then is the target
  // looked up. If either check fails, the shown note stays. Checking before the commits would miss
  // the last typed value.
  if (!belge->TableSatis_Isl_Irs.active() || kind().isEmpty()) return;
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (!belge->Baslik_Kaydet_Kontrol()) return;
  if (!belge->Satir_Kaydet_Kontrol()) return;
  // The note's order: its delivery date, its number as text.
  static const Gezinti_Sirasi sira{QStringLiteral("Irsaliye_Tarih"), QStringLiteral("Irsaliye_No"), false};
  // The tick restricts the walk to notes of the current customer. A result of zero or less means
  // there is no such note, and the current note's own number means there is nowhere further to go;
  // both leave the window as it is.
  const qint64 hedef = Gezinti_Hedefi(*belge, kind(), sira, yon, CheckBox1->isChecked());
  // Past either end the shown note stays.
  if (hedef <= 0 || hedef == belge->kayitNo()) return;
  Kayit_Goster(hedef);
}

// The four buttons built in buildNavigation call Gezin themselves inside guard; these methods make
// the same moves without that wrapper.
void TFormIrsaliye::SpeedButton5Click() { Gezin(Gezinti::Ilk); }
void TFormIrsaliye::SpeedButton6Click() { Gezin(Gezinti::Onceki); }
void TFormIrsaliye::SpeedButton7Click() { Gezin(Gezinti::Sonraki); }
void TFormIrsaliye::SpeedButton8Click() { Gezin(Gezinti::Son); }

// ---------------------------------------------------------------------------
// Look-ups around the current line

namespace {

// Whether the lines have a current row (one being typed counts).
bool satirVar(Dataset& s) { return s.active() && (!s.isEmpty() || s.editing()); }

}  // namespace

void TFormIrsaliye::EnIyiAlislar1Click() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!satirVar(s)) return;
  WindowRequest r{QStringLiteral("TFormFiyat_Bilgisi")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &s;
  windows::exec(r);
}

void TFormIrsaliye::OncekiFaturalar1Click() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  DBGrid1->commitEditor();
  // The line being typed is posted first. If it is still in edit after the guarded post, the post
  // did not go through, and the window is not opened over an unfinished line.
  if (s.active() && s.editing()) {
    guard([&s] { s.post(); });
    if (s.editing()) return;
  }
  WindowRequest r{QStringLiteral("TFormOnc_Fatura")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.extra.insert(QStringLiteral("Musteri_no"), textOf(belge->TableSatis_Isl_Irs, QStringLiteral("Musteri_No")));
  // Without a current line the item code goes out empty and the window still opens, unlike
  // EnIyiAlislar1Click and DepoDurumlari1Click, which return.
  r.extra.insert(QStringLiteral("Mal_Kodu"), satirVar(s) ? textOf(s, QStringLiteral("Mal_Kodu")) : QString());
  windows::exec(r);
}

void TFormIrsaliye::dxBarButton3Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  Dataset& s = belge->TableSatis_Alt_Irs;
  Dataset& devam = belge->ADOQuerySatis_ALt_D;
  // The extension rows are opened on first use and left open afterwards, so later calls skip this
  // step.
  if (!devam.active()) devam.open();
  WindowRequest r{QStringLiteral("TFormFat_Dig_Deg")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &h;
  // The dataset travels as an untyped pointer. The receiver has to cast it back to exactly
  // Dataset*, and ownership stays with belge.
  r.extra.insert(QStringLiteral("Satis_Alt_Devam"), QVariant::fromValue(static_cast<void*>(&devam)));
  if (satirVar(s)) r.extra.insert(QStringLiteral("Mal_Kodu"), textOf(s, QStringLiteral("Mal_Kodu")));
  windows::exec(r);
}

void TFormIrsaliye::DepoDurumlari1Click() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!satirVar(s)) return;
  WindowRequest r{QStringLiteral("TFormDepo_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = textOf(s, QStringLiteral("Mal_Kodu"));
  r.mode = QString();
  windows::exec(r);
}

void TFormIrsaliye::SatirdaUrunAra1Click() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!s.active()) return;
  DBGrid1->commitEditor();
  // A line that cannot be saved stops the search, so the current row is not left half typed.
  if (!belge->Satir_Kaydet_Kontrol()) return;
  Satirda_Urun_Ara(s, this);
}

// ---------------------------------------------------------------------------
// Look-ups around the note

void TFormIrsaliye::dxBarButton11Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  // The line is checked before the header here, and both before the totals are read below, so the
  // amounts are taken only once pending edits have been dealt with.
  if (!belge->Satir_Kaydet_Kontrol()) return;
  if (!belge->Baslik_Kaydet_Kontrol()) return;
  const qint64 kayit = belge->kayitNo();
  if (kayit <= 0) return;
  const double matrah = numberOf(h, QStringLiteral("Kdv_Matrah"));
  const double toplam = numberOf(h, QStringLiteral("Genel_Toplam"));
  Connection& c = belge->connection();
  QVector<QPair<QString, double>> kurlar;
  QSqlQuery& q = c.run(QStringLiteral("Select Kisaltma, Kur From Islem_Kur Where Islem_No = :no Order By Kayit_No"),
                       {{QStringLiteral("no"), kayit}});
  while (q.next()) kurlar.append({q.value(0).toString(), q.value(1).toDouble()});
  // The rates have been copied into kurlar by now, so the query can be given back before the rows
  // are built; q must not be used after this.
  c.release(q);
  QVariantList rows;
  for (const auto& [kod, kur] : kurlar) {
    QStringList row{kod, QString(), QString()};
    // A rate of zero or below leaves both amounts blank instead of dividing by it, but the
    // currency still gets its row. With a matrah of 1000, a toplam of 1200 and a rate of 40, the
    // row shows 25 and 30.
    if (kur > 0) {
      row[1] = displayformat::formatNumber(Fiyat_Formati, matrah / kur);
      row[2] = displayformat::formatNumber(Fiyat_Formati, toplam / kur);
    }
    // Wrapping the list in a QVariant keeps code and two amounts together as one element, so the
    // window receives one entry per currency.
    rows << QVariant(row);
  }
  WindowRequest r{QStringLiteral("TFormDovizSatisFiyat")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.caption = textOf(h, QStringLiteral("Irsaliye_No")) + QStringLiteral(" Nolu Irsaliyenin Döviz Bazlı Tutarları");
  r.extra.insert(QStringLiteral("rows"), rows);
  windows::exec(r);
}

void TFormIrsaliye::StokKotaTablosu1Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  WindowRequest r{QStringLiteral("TFormEn_Iyi_Alis")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.caption = QStringLiteral("Stok Kota Tablosu");
  r.key = belge->kayitNo();
  // The window opens even when the header is closed; the customer code is then empty.
  r.extra.insert(QStringLiteral("Cari_Kod"), h.active() ? textOf(h, QStringLiteral("Cari_Kod")) : QString());
  windows::exec(r);
}

void TFormIrsaliye::dxBarButton7Click() {
  WindowRequest r{QStringLiteral("TFormFaturadakiIrsaliye")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = QStringLiteral("Siparis");
  r.key = belge->kayitNo();
  r.caption = QStringLiteral("İRSALİYEDEKİ SİPARİŞLER");
  r.extra.insert(QStringLiteral("band"), r.caption);
  windows::exec(r);
}

// ---------------------------------------------------------------------------
// The open orders of the line's item

void TFormIrsaliye::SiparisDurumunda1Click() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  // With no current line the query still runs, with an empty code, so the panel text and the
  // remembered code are refreshed in every case.
  const QString kod = satirVar(s) ? textOf(s, QStringLiteral("Mal_Kodu")) : QString();
  Dataset& q = DataModule2->ADOQuerySiparisler;
  q.close();
  // The query is closed before its text is replaced. An order line with Miktar 10 and Iade 4 gives
  // K_Siparis 6, and with a Birim.Miktar of 12 K_Siparis_S 72; a line with Iade 10 has nothing
  // open and drops out.
  q.setSql(QString::fromUtf8(kSiparisSql));
  q.setParam(QStringLiteral("Mal_Kodu"), kod);
  q.open();
  // The code is kept because Panel7 may be clicked later, when another line is current; the list
  // then still opens for the item that was queried.
  siparisMalKodu_ = kod;
  const bool var = !q.isEmpty();
  Panel7->setText(var ? kSiparisVar : QString());
  if (var) siparisListesi();
}

void TFormIrsaliye::Panel7Click() {
  if (Panel7->text() == kSiparisVar) siparisListesi();
}

void TFormIrsaliye::siparisListesi() {
  WindowRequest r{QStringLiteral("TFormSiparis_Dosyasi")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = siparisMalKodu_;
  windows::exec(r);
}

// ---------------------------------------------------------------------------
// The delivery address

void TFormIrsaliye::SpeedButton9Click() {
  // Pending edits are not committed here, unlike in Gezin. The call gets the open note, the parent
  // window and the wording about a cancelled invoice.
  Teslim_Adresi_Al(*belge, this, QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"),
                   QStringLiteral("İptal Fatura"));
}
