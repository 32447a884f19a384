#include "data/Belge_Penceresi.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>
#include <initializer_list>
#include <memory>

#include "data/Balmo_Language.h"
#include "data/Belge_Musteri.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Lot_Takibi.h"
#include "data/Ticari_Belge.h"
#include "platform/ColorValue.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

Belge_Basligi::Belge_Basligi(QWidget* box, Dataset& header)
    : box(box), grid(new QGridLayout(box)), header_(header) {
  grid->setContentsMargins(0, 0, 0, 0);
}

void Belge_Basligi::put(QWidget* control, const QString& caption) {
  const int row = place_ / 4, col = (place_ % 4) * 2;
  auto* label = new QLabel(caption, box);
  label->setBuddy(control);
  grid->addWidget(label, row, col);
  grid->addWidget(control, row, col + 1);
  ++place_;
}

void Belge_Basligi::edit(DBEdit* e, const char* field, const QString& caption, QToolButton* button) {
  e->setObjectName(QString::fromLatin1(field));
  e->bind(&header_, QString::fromLatin1(field));
  put(button ? Dugmeli(e, button) : e, caption);
}

QWidget* Belge_Basligi::Dugmeli(QWidget* control, QToolButton* button) {
  auto* pair = new QWidget(control->parentWidget());
  auto* row = new QHBoxLayout(pair);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(control, 1);
  row->addWidget(button);
  return pair;
}

DBComboBox* Belge_Basligi::combo(const char* field, const QString& caption) {
  auto* c = new DBComboBox(box);
  c->setObjectName(QString::fromLatin1(field));
  c->bind(&header_, QString::fromLatin1(field));
  put(c, caption);
  return c;
}

QStringList Birim_Listesi(Connection& c) {
  QStringList units{QStringLiteral("%")};
  QSqlQuery& q = c.run(QStringLiteral("Select Kisaltma From Para"), {});
  while (q.next()) units << q.value(0).toString();
  c.release(q);
  return units;
}

QColor Kdv_Satir_Rengi(const Dataset& satirlar, int datasetRow) {
  const Field* f = satirlar.findField(QStringLiteral("Kdv_Dahil"));
  if (!f || datasetRow < 0 || datasetRow >= satirlar.recordCount()) return {};
  if (satirlar.valueAt(datasetRow, f->index()).toString() == QLatin1String("Dahil")) return {};
  return colorvalue::toColor(QString::number(Ayar_Renk_Kodu)).value_or(QColor(Qt::red));
}

void Satir_Gridi_Kur(DataGrid& grid, Dataset& satirlar, const QStringList& alanlar) {
  QVector<GridColumn> columns;
  for (const QString& f : alanlar) {
    GridColumn c{f};
    c.name = QStringLiteral("DBGrid1") + f;
    columns << c;
  }
  grid.setColumns(columns);
  grid.setDataset(&satirlar);
  grid.setRowTextColor([&satirlar](int row) { return Kdv_Satir_Rengi(satirlar, row); });
}

void Satir_Odagi_Bagla(QWidget& pencere, DataGrid& grid, Ticari_Belge& belge) {
  QObject::connect(qApp, &QApplication::focusChanged, &pencere,
                   [&pencere, &grid, &belge](QWidget* from, QWidget* to) {
                     if (!from || !to || !pencere.isAncestorOf(to)) return;
                     const bool wasIn = grid.isAncestorOf(from), isIn = grid.isAncestorOf(to);
                     if (!wasIn && isIn && belge.TableSatis_Isl_Irs.editing())
                       guard([&belge] { belge.Baslik_Kaydet_Kontrol(); });
                     Dataset& s = belge.TableSatis_Alt_Irs;
                     if (wasIn && !isIn && s.active() && s.editing() &&
                         !textOf(s, QStringLiteral("Mal_Kodu")).isEmpty() &&
                         s.field(QStringLiteral("Miktar")).asFloat() > 0)
                       guard([&grid, &s] {
                         grid.commitEditor();
                         s.post();
                       });
                   });
}

void Menu_Dugmeleri(QToolBar& bar, std::initializer_list<QMenu*> menuler) {
  for (QMenu* m : menuler) {
    auto* button = new QToolButton(&bar);
    button->setObjectName(m->objectName() + QStringLiteral("Button"));
    button->setText(m->title());
    button->setMenu(m);
    button->setPopupMode(QToolButton::InstantPopup);
    bar.addWidget(button);
  }
}

int Adres_Sec(Ticari_Belge& belge, QWidget* owner, QVariantMap& secilen) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || (h.isEmpty() && !h.editing())) return 0;
  DataControl::commitFocused();
  const QString musteriNo = textOf(h, QStringLiteral("Musteri_No"));
  if (musteriNo.isEmpty()) return 0;
  Dataset& kart = DataModule2->TableMusteri;
  bool bulundu = false;
  if (setting(QStringLiteral("Musteri_Yuzde")) == QLatin1String("0")) {
    DataModule2->findAllCustomers(false);
    bulundu = kart.locate(QStringLiteral("Musteri_No"), musteriNo);
  } else {
    bulundu = DataModule2->Musteri_Bul(musteriNo, true, QStringLiteral("Musteri_No"));
  }
  if (!bulundu) return 0;
  Dataset& adresler = DataModule2->TableAdres;
  if (!adresler.active()) adresler.open();

  WindowRequest r{QStringLiteral("TFormAdres_Ara")};
  r.showing = Showing::Modal;
  r.owner = owner;
  std::unique_ptr<QWidget> window(windows::create(r));
  auto* dialog = qobject_cast<QDialog*>(window.get());
  if (!dialog) return 0;
  const int sonuc = dialogs::exec(*dialog);
  secilen = dialog->property("choice").toMap();
  return sonuc;
}

namespace {

QString metin(const QVariantMap& row, const char* name) { return Secilen_Alan(row, QLatin1String(name)).toString(); }

}  // namespace

SqlParams Adres_Degerleri(int sonuc, const QVariantMap& secilen) {
  if (secilen.isEmpty()) return {};
  if (sonuc == 1)
    return {{QStringLiteral("Telefon"), metin(secilen, "Tel")},
            {QStringLiteral("Adres1"), metin(secilen, "Adres1")},
            {QStringLiteral("Adres2"), QString(metin(secilen, "Adres2") + QLatin1Char(' ') + metin(secilen, "Adres3"))},
            {QStringLiteral("Semt"), metin(secilen, "Semt")},
            {QStringLiteral("Ilce"), metin(secilen, "Ilce")},
            {QStringLiteral("Il"), metin(secilen, "Il")},
            {QStringLiteral("Fax"), metin(secilen, "Fax")}};
  if (sonuc == 4)
    return {{QStringLiteral("Telefon"), metin(secilen, "Tel")},   {QStringLiteral("Adres1"), metin(secilen, "Adres1")},
            {QStringLiteral("Adres2"), metin(secilen, "Adres2")}, {QStringLiteral("Semt"), metin(secilen, "Semt")},
            {QStringLiteral("Ilce"), metin(secilen, "Ilce")},     {QStringLiteral("Il"), metin(secilen, "Il")},
            {QStringLiteral("Fax"), metin(secilen, "Mus_Fax")}};
  return {};
}

QString Belge_Satir_Sorgusu() {
  return QStringLiteral("Select * From Satis_Alt Where Islem_No=:Kayit_No Order By ") +
         Dialect::orderKey(QStringLiteral("Sira_Numarasi"));
}

void Belge_Satirlarini_Goster(QWidget* owner, qint64 kayitNo, bool modal) {
  const QString lines = Belge_Satir_Sorgusu();
  const QString pencere = QStringLiteral("TFormFat_Ara_Det");
  if (QWidget* open = windows::findOpen(pencere)) {
    if (Dataset* q = windows::publishedDataset(open, QStringLiteral("ADOQueryDetay"))) {
      q->close();
      q->setSql(lines);
      q->setParam(QStringLiteral("Kayit_No"), kayitNo);
      q->open();
    }
    windows::bringToFront(pencere);
    return;
  }
  WindowRequest r{pencere};
  r.owner = owner;
  r.showing = Showing::Separate;
  r.caption = QStringLiteral("Detay Verileri");
  r.askedBy = QStringLiteral("Detay Verileri");
  r.key = kayitNo;
  r.extra.insert(QStringLiteral("sql"), lines);
  r.extra.insert(QStringLiteral("params"), QVariantMap{{QStringLiteral("Kayit_No"), kayitNo}});
  if (modal)
    windows::exec(r);
  else
    windows::open(r);
}

bool Kayitli_Satir(Dataset& satirlar) {
  return satirlar.active() && !satirlar.isEmpty() && satirlar.state() != DatasetState::Insert &&
         valueOf(satirlar, QStringLiteral("Kayit_No")).toLongLong() > 0;
}

void Renk_Beden_Ac(Ticari_Belge& belge, DataGrid& grid, Dataset& renkBeden, QWidget* owner) {
  Dataset& s = belge.TableSatis_Alt_Irs;
  grid.commitEditor();
  if (!belge.Satir_Kaydet_Kontrol() || !Kayitli_Satir(s)) return;
  if (!renkBeden.active()) renkBeden.open();
  WindowRequest r{QStringLiteral("TFormRenk_Beden")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.dataSource = &renkBeden;
  r.extra.insert(QStringLiteral("Mal_Kodu"), textOf(s, QStringLiteral("Mal_Kodu")));
  r.extra.insert(QStringLiteral("Mal_Adi"), textOf(s, QStringLiteral("Mal_Adi")));
  windows::exec(r);
}

void Lot_Miad_Ac(Ticari_Belge& belge, DataGrid& grid, LotRows& lots, QWidget* owner) {
  grid.commitEditor();
  if (!belge.Satir_Kaydet_Kontrol() || !Kayitli_Satir(belge.TableSatis_Alt_Irs)) return;
  lots.Lot_Miad_Bilgisi(owner);
}

Stok_Paneli Stok_Paneli_Kur(QWidget* parent, const char* simdiBirimAdi, const char* kalanBirimAdi) {
  Stok_Paneli p{};
  p.panel = new QWidget(parent);
  p.panel->setObjectName(QStringLiteral("Panel2"));
  auto* row = new QHBoxLayout(p.panel);
  row->setContentsMargins(0, 0, 0, 0);
  const auto sayi = [&](QLineEdit*& e, const char* name, const char* caption) {
    row->addWidget(new QLabel(QString::fromUtf8(caption), p.panel));
    e = new QLineEdit(p.panel);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(90);
    row->addWidget(e);
  };
  const auto birim = [&](QLabel*& l, const char* name) {
    l = new QLabel(p.panel);
    l->setObjectName(QString::fromLatin1(name));
    // Room for a unit's name beside the numbers.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("Paket  ")));
    row->addWidget(l);
  };
  sayi(p.simdi, "dxCurrencyEdit1", "Şu Anki Stok");
  birim(p.simdiBirim, simdiBirimAdi);
  sayi(p.islem, "dxCurrencyEdit2", "İşlem Gören");
  sayi(p.kalan, "dxCurrencyEdit3", "Kalan Stok");
  birim(p.kalanBirim, kalanBirimAdi);
  row->addStretch(1);
  p.panel->hide();
  return p;
}
