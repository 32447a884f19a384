/*
 * Builds the common parts of the document windows and carries out what their user does with header
 * and lines. Nearly everything works on the two datasets of one Ticari_Belge: TableSatis_Isl_Irs,
 * the header, and TableSatis_Alt_Irs, its lines. Work on the lines generally goes through
 * Baslik_Kaydet_Kontrol or Satir_Kaydet_Kontrol first, and a false answer stops it or gives the
 * pending line up. Where a save runs inside guard, the dataset's editing state afterwards tells
 * whether it went through. Adres_Sec and Adres_Degerleri are two halves of one step, and
 * Gezinti_Hedefi only finds a record number, leaving the move to its caller.
 */
#include "data/Belge_Penceresi.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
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

// The new grid layout installs itself on box, so box must come without a layout of its own. The
// header is kept as a reference and must outlive this object.
Belge_Basligi::Belge_Basligi(QWidget* box, Dataset& header)
    : box(box), grid(new QGridLayout(box)), header_(header) {
  grid->setContentsMargins(0, 0, 0, 0);
}

// Each place takes two grid columns, the label's and the control's. With place_ 5 the row is 5 / 4
// = 1 and the column (5 % 4) * 2 = 2, so the label stands in column 2 and the control in column 3.
// Places are handed out in call order and none is given back.
void Belge_Basligi::put(QWidget* control, const QString& caption) {
  const int row = place_ / 4, col = (place_ % 4) * 2;
  auto* label = new QLabel(caption, box);
  label->setBuddy(control);
  grid->addWidget(label, row, col);
  grid->addWidget(control, row, col + 1);
  ++place_;
}

// The object name and the bound column are the same text, so renaming a column here also changes
// the name by which the control can be found.
void Belge_Basligi::edit(DBEdit* e, const char* field, const QString& caption, QToolButton* button) {
  e->setObjectName(QString::fromLatin1(field));
  e->bind(&header_, QString::fromLatin1(field));
  put(button ? Dugmeli(e, button) : e, caption);
}

// The pair takes the control's present parent, and the layout then moves control and button into
// the pair. Whoever places the result must therefore add the returned widget, not the control. The
// stretch of 1 gives the control all spare width.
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

// "%" stands first even when Para has no rows. The texts are copied into the list before the query
// is given back to the connection, so nothing of q is used after release.
QStringList Birim_Listesi(Connection& c) {
  QStringList units{QStringLiteral("%")};
  QSqlQuery& q = c.run(QStringLiteral("Select Kisaltma From Para"), {});
  while (q.next()) units << q.value(0).toString();
  c.release(q);
  return units;
}

// A row out of range or a dataset without the Kdv_Dahil column gives the invalid colour, so the
// grid may ask at any time. The comparison is exact: an empty Kdv_Dahil counts as VAT added on top
// and is coloured.
QColor Kdv_Satir_Rengi(const Dataset& satirlar, int datasetRow) {
  const Field* f = satirlar.findField(QStringLiteral("Kdv_Dahil"));
  if (!f || datasetRow < 0 || datasetRow >= satirlar.recordCount()) return {};
  if (satirlar.valueAt(datasetRow, f->index()).toString() == QLatin1String("Dahil")) return {};
  return colorvalue::toColor(QString::number(Ayar_Renk_Kodu)).value_or(QColor(Qt::red));
}

namespace {

// The amounts and quantities of a document's datasets. A line's Kdv is its
// rate, the header's its amount; a line's Kalan_Miktar is a quantity, the
// header's the open amount; a line's Kar its profit percentage.
const char* const kBaslikTutarlari[] = {
    "Gen_Ind_Mik",  "Gen_Mas_Mik",    "Islem_Toplam",  "Pesinat",    "Kdv_Indirimi", "Toplam_Fiyat", "Toplam_Ind",
    "Toplam_Mas",   "Toplam_Indirim", "Toplam_Masraf", "Kdv_Matrah", "Kdv",          "Kdv_Eski",     "Genel_Toplam",
    "Kalan_Miktar", "Yuvarlama",      "G_Ind_O",       "G_Mas_O",    "T_Vade_Mik"};
const char* const kSatirTutarlari[] = {
    "Fiyat",   "G_Tutar",         "Tutar",          "Kdv_Hes",        "Indirim",
    "Masraf",  "Indirim_Miktari", "Masraf_Miktari", "Ind_Mik2",       "Mas_Mik2",
    "TLTutar", "Y_TLTutar",       "Kalan",          "Kalan_Kendi",    "Kalan_Kdvsiz_Kendi",
    "G_Kalan", "T_Kalan",         "OTV_Tutar",      "Son_Alis_Fiyat", "Kar",
    "A_Fiyat"};
const char* const kSatirMiktarlari[] = {"Miktar", "Satir_Miktar", "Kalan_Miktar", "Iade"};
const char* const kOdemeTutarlari[] = {"Tutar", "TLTutar", "Donusen_Tutar"};

// Taking the array by reference keeps its length N, which the loop needs; passed as a pointer it
// could not be walked. A field added to one of the tables above needs no count changed.
template <size_t N>
QStringList names(const char* const (&alanlar)[N]) {
  QStringList out;
  for (const char* a : alanlar) out << QLatin1String(a);
  return out;
}

}  // namespace

QString documentPriceFormat() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

QString documentQuantityFormat() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

void applyDocumentFormats(Dataset& d, const QStringList& amounts, const QStringList& quantities) {
  d.setDisplayFormat(amounts, documentPriceFormat());
  d.setDisplayFormat(quantities, documentQuantityFormat());
}

void applyDocumentFormats(Ticari_Belge& belge, Dataset* odemeler) {
  applyDocumentFormats(belge.TableSatis_Isl_Irs, names(kBaslikTutarlari));
  applyDocumentFormats(belge.TableSatis_Alt_Irs, names(kSatirTutarlari), names(kSatirMiktarlari));
  if (odemeler) applyDocumentFormats(*odemeler, names(kOdemeTutarlari));
}

// The hidden fields follow the shown ones in column order. A field is hidden as soon as it stands
// in gizli, so the two lists are meant to share none. The colour rule holds satirlar by reference,
// and the dataset must live as long as the grid paints from it.
void Satir_Gridi_Kur(DataGrid& grid, Dataset& satirlar, const QStringList& alanlar, const QStringList& gizli) {
  QVector<GridColumn> columns;
  for (const QString& f : alanlar + gizli) {
    GridColumn c{f};
    c.name = QStringLiteral("DBGrid1") + f;
    c.visible = !gizli.contains(f);
    columns << c;
  }
  grid.setColumns(columns);
  grid.setDataset(&satirlar);
  grid.setRowTextColor([&satirlar](int row) { return Kdv_Satir_Rengi(satirlar, row); });
}

// The signal comes for every focus change in the application, so the handler itself sorts out what
// concerns this window. With pencere as the connection's context it ends with the window; grid and
// belge are held by reference and must live as long.
void Satir_Odagi_Bagla(QWidget& pencere, DataGrid& grid, Ticari_Belge& belge) {
  QObject::connect(qApp, &QApplication::focusChanged, &pencere,
                   [&pencere, &grid, &belge](QWidget* from, QWidget* to) {
                     // One side is null when the focus comes from or goes to another program.
                     // isAncestorOf counts only widgets of the same window, so a step into a
                     // dialog ends here even when pencere is the dialog's parent.
                     if (!from || !to || !pencere.isAncestorOf(to)) return;
                     const bool wasIn = grid.isAncestorOf(from), isIn = grid.isAncestorOf(to);
                     // Not from a message that refused the header, or it
                     // would never end.
                     if (!wasIn && isIn && pencere.isAncestorOf(from) && belge.TableSatis_Isl_Irs.editing())
                       guard([&belge] { belge.Baslik_Kaydet_Kontrol(); });
                     Dataset& s = belge.TableSatis_Alt_Irs;
                     // A line without an item or with quantity 0 is left pending instead of being
                     // posted, so leaving a barely begun line raises no message.
                     if (wasIn && !isIn && s.active() && s.editing() &&
                         !textOf(s, QStringLiteral("Mal_Kodu")).isEmpty() &&
                         s.field(QStringLiteral("Miktar")).asFloat() > 0)
                       guard([&grid, &s] {
                         // The cell editor is committed before the post, so that what was typed
                         // last is saved with the line.
                         grid.commitEditor();
                         s.post();
                       });
                   });
}

// The menus must have their object name and title before this call, as both are read once here.
// setMenu does not take ownership, so each menu needs an owner that outlives the bar's use of it.
// InstantPopup opens the menu on a plain click.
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
  // An empty dataset still counts as having a header while one is being typed into it.
  if (!h.active() || (h.isEmpty() && !h.editing())) return 0;
  // The focused control's text goes into its field first, so a customer number just typed is the
  // one read below.
  DataControl::commitFocused();
  const QString musteriNo = textOf(h, QStringLiteral("Musteri_No"));
  if (musteriNo.isEmpty()) return 0;
  Dataset& kart = DataModule2->TableMusteri;
  bool bulundu = false;
  // Both ways leave DataModule2's customer dataset on the header's customer, which stays its
  // current record after the dialog closes. Without such a card no dialog is shown.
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
  // The choice is read while the dialog still exists; window destroys it on return. On the earlier
  // returns of 0 secilen keeps what the caller put into it.
  secilen = dialog->property("choice").toMap();
  return sonuc;
}

namespace {

// A column the row does not have comes out as an empty text, since an invalid value converts to
// one.
QString metin(const QVariantMap& row, const char* name) { return Secilen_Alan(row, QLatin1String(name)).toString(); }

}  // namespace

// The result decides which kind of row secilen holds, and so which columns are read. Both kinds
// fill the same seven header fields, but the fax is Fax in an address row and Mus_Fax in a
// customer card.
SqlParams Adres_Degerleri(int sonuc, const QVariantMap& secilen) {
  if (secilen.isEmpty()) return {};
  // An address row has a third address line, which the header takes into Adres2: "Kat 2" and
  // "Daire 5" become "Kat 2 Daire 5". With an empty Adres3 the joining space remains at the end.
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

// The lines are tied to their document by Islem_No, while the parameter is named Kayit_No after
// the document's own key. Whoever runs the statement must bind it under that name.
QString Belge_Satir_Sorgusu() {
  return QStringLiteral("Select * From Satis_Alt Where Islem_No=:Kayit_No Order By ") +
         Dialect::orderKey(QStringLiteral("Sira_Numarasi"));
}

void Belge_Satirlarini_Goster(QWidget* owner, qint64 kayitNo, bool modal) {
  const QString lines = Belge_Satir_Sorgusu();
  const QString pencere = QStringLiteral("TFormFat_Ara_Det");
  if (QWidget* open = windows::findOpen(pencere)) {
    if (Dataset* q = windows::publishedDataset(open, QStringLiteral("ADOQueryDetay"))) {
      // The dataset is closed before its statement is replaced, and the parameter is set after the
      // statement it belongs to; only then does open read the other document's lines.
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

// Kayit_No is checked besides the state because a line without a key reads as 0. A saved line
// being changed passes, so callers that need its changes stored must save first, as the two below
// do.
bool Kayitli_Satir(Dataset& satirlar) {
  return satirlar.active() && !satirlar.isEmpty() && satirlar.state() != DatasetState::Insert &&
         valueOf(satirlar, QStringLiteral("Kayit_No")).toLongLong() > 0;
}

// The order matters: the cell editor is committed, the line saved, and only then is it tested for
// a key, which a new line does not have before its save. renkBeden is opened when needed and left
// open.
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

// The struct only points to the widgets; the panel owns them as their parent, so the pointers are
// good as long as the panel lives. The calls at the end set the order from left to right.
Stok_Paneli Stok_Paneli_Kur(QWidget* parent, const char* simdiBirimAdi, const char* kalanBirimAdi) {
  Stok_Paneli p{};
  p.panel = new QWidget(parent);
  p.panel->setObjectName(QStringLiteral("Panel2"));
  auto* row = new QHBoxLayout(p.panel);
  row->setContentsMargins(0, 0, 0, 0);
  // The pointer is taken by reference so that the new edit lands in the struct's member. NoFocus
  // keeps Tab from stopping at a number that cannot be typed into. Captions are read as UTF-8 for
  // their Turkish letters.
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

// ---------------------------------------------------------------------------
// From document to document

namespace {

// A column name spliced into the step's statement: a plain identifier, so
// nothing but a column can reach the text.
const QString& sutunAdi(const QString& ad) {
  // A column name cannot be bound as a parameter, hence the check on its text. "Tarih" passes,
  // while "Tarih Desc" throws because of its space. The argument itself is returned by reference
  // and must outlive the use of the result.
  static const QRegularExpression duz(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!duz.match(ad).hasMatch()) throw DatabaseError(QStringLiteral("Geçersiz sütun adı: ") + ad);
  return ad;
}

}  // namespace

// Dated and undated documents are searched by separate statements, each giving at most one
// candidate, and the nearer of the two is returned. Say today's document number 7 is shown and the
// step goes on: if the dated candidate is today's number 9 and the undated one number 8, the
// answer is number 8.
qint64 Gezinti_Hedefi(Ticari_Belge& belge, const QString& islemTuru, const Gezinti_Sirasi& sira, Gezinti yon,
                      bool cariyle) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  Connection& c = belge.connection();
  const qint64 kayit = belge.kayitNo();
  // Without a shown document a step on starts from either end.
  if (kayit <= 0 && yon == Gezinti::Onceki) yon = Gezinti::Son;
  if (kayit <= 0 && yon == Gezinti::Sonraki) yon = Gezinti::Ilk;
  // Both are derived after yon may have been turned into an end above. A step without a shown
  // document therefore has adim false, and the shown key, which does not exist, is never read.
  const bool geri = yon == Gezinti::Onceki || yon == Gezinti::Son;
  const bool adim = yon == Gezinti::Onceki || yon == Gezinti::Sonraki;

  // The order's key: the date, with a document without one as today's; the
  // number as text or as a number, an empty one as '' or 0; the record
  // number between equals. The kind's step index (kind, date,
  // Coalesce(number), record number) hands the dated documents and the
  // undated ones each in this order, so that each part is read from it
  // with no sort; of the first document of each the one first in the key
  // is taken.
  const QDateTime bugun(QDate::currentDate(), QTime(0, 0));
  const QString tarih = sutunAdi(sira.tarihAlani);
  const QString noAlani = sutunAdi(sira.noAlani);
  // The same expression must serve the filters, the sorting and the last comparison. Without
  // Coalesce a missing number would make a row comparison null, and the document would be skipped.
  // The prefix, such as "a.", is for the statement that names the table twice.
  const auto no = [&](const QString& tablo) {
    return QStringLiteral("Coalesce(%1%2,%3)")
        .arg(tablo, noAlani, sira.sayiNo ? QStringLiteral("0") : QStringLiteral("''"));
  };
  // The sign and the sort direction belong together: backwards takes the greatest key below the
  // shown one, forwards the smallest above it. Changing one alone would make LIMIT 1 return the
  // far end instead of the neighbour.
  const QString op = geri ? QStringLiteral("<") : QStringLiteral(">");
  QString secim = QStringLiteral("Select Kayit_No From Satis_Islem Where Islem_Turu=:Islem_Turu");
  SqlParams p{{QStringLiteral("Islem_Turu"), islemTuru}};
  // Just the exact text "False" limits the step to the user's own documents.
  if (Aktif_Islemleri_Gor == QLatin1String("False")) {
    secim += QStringLiteral(" and Personel_no=:Personel_No");
    p.append({QStringLiteral("Personel_No"), Aktif_Personel_Kodu});
  }
  if (cariyle) {
    secim += QStringLiteral(" and Cari_Kod=:Cari_Kod");
    p.append({QStringLiteral("Cari_Kod"), kayit > 0 ? textOf(h, QStringLiteral("Cari_Kod")) : QString()});
  }
  // In the index's order (the date leads even among the undated, where it
  // changes nothing), so that the engine reads the index as it stands.
  const QString sirala = (geri ? QStringLiteral(" Order By %1 Desc,%2 Desc,Kayit_No Desc LIMIT 1")
                               : QStringLiteral(" Order By %1,%2,Kayit_No LIMIT 1"))
                             .arg(tarih, no({}));

  QString tarihli = secim, tarihsiz = secim + QStringLiteral(" and %1 Is Null").arg(tarih);
  // The two statements get their own parameter lists because their conditions name different
  // parameters from here on.
  SqlParams pTarihli = p, pTarihsiz = p;
  // Whether an undated document can come next: every undated one takes
  // today's place, after a document of an earlier day and before one of a
  // later day; among today's by number and record number.
  bool tarihsizlar = true;
  if (adim) {
    const QVariant kendi = valueOf(h, sira.tarihAlani);
    const QDateTime kendiTarih = kendi.isNull() ? bugun : kendi.toDateTime();
    // The shown number as the order compares it: the stored number (a
    // part of it would let a step land on the shown document again), or
    // the text as it stands, a missing one as the empty text it counts as.
    QString metin = textOf(h, sira.noAlani);
    if (metin.isNull()) metin = QStringLiteral("");
    const QVariant kendiNo = sira.sayiNo ? QVariant(numberOf(h, sira.noAlani)) : QVariant(metin);
    // The row comparison goes by date, then number, then record number, and being strict it leaves
    // out the shown document. A null date makes it null, so undated rows drop out here without a
    // condition of their own.
    tarihli += QStringLiteral(" and (%1,%2,Kayit_No)%3(:Tarih,:No,:Kayit_No)").arg(tarih, no({}), op);
    pTarihli.append({QStringLiteral("Tarih"), kendiTarih});
    pTarihli.append({QStringLiteral("No"), kendiNo});
    pTarihli.append({QStringLiteral("Kayit_No"), kayit});
    // An undated header was given today's midnight, so it comes here too. All undated documents
    // share that date, which leaves number and record number to decide.
    if (kendiTarih == bugun) {
      tarihsiz += QStringLiteral(" and (%1,Kayit_No)%2(:No,:Kayit_No)").arg(no({}), op);
      pTarihsiz.append({QStringLiteral("No"), kendiNo});
      pTarihsiz.append({QStringLiteral("Kayit_No"), kayit});
    } else {
      // With another date the undated ones lie wholly on one side. From a document of yesterday
      // they can follow a step on but not a step back, and from one of tomorrow the reverse.
      tarihsizlar = geri ? kendiTarih > bugun : kendiTarih < bugun;
    }
  } else {
    // No key is compared for the first or last document, so the undated rows must be kept out
    // explicitly.
    tarihli += QStringLiteral(" and %1 Is Not Null").arg(tarih);
  }
  const qint64 tarihliIlk = c.scalar(tarihli + sirala, pTarihli).toLongLong();
  if (!tarihsizlar) return tarihliIlk;
  const qint64 tarihsizIlk = c.scalar(tarihsiz + sirala, pTarihsiz).toLongLong();
  // A statement without a row reads as 0, so the larger value is the one candidate found, or 0
  // when there is neither.
  if (tarihliIlk <= 0 || tarihsizIlk <= 0) return std::max(tarihliIlk, tarihsizIlk);
  // Both: the engine compares their keys as it orders them, a dated
  // document of today's midnight among the undated by number.
  const bool tarihliOnce =
      c.scalar(
           QStringLiteral("Select Count(*) From Satis_Islem a, Satis_Islem b Where a.Kayit_No=:a and "
                          "b.Kayit_No=:b and (Coalesce(a.%1,:Bugun),%2,a.Kayit_No)<(Coalesce(b.%1,:Bugun),%3,"
                          "b.Kayit_No)")
               .arg(tarih, no(QStringLiteral("a.")), no(QStringLiteral("b."))),
           {{QStringLiteral("a"), tarihliIlk}, {QStringLiteral("b"), tarihsizIlk}, {QStringLiteral("Bugun"), bugun}})
          .toLongLong() > 0;
  // Forwards the earlier of the two is nearer, backwards the later. With tarihliOnce true, a step
  // on returns the dated document and a step back the undated one.
  return tarihliOnce != geri ? tarihliIlk : tarihsizIlk;
}

// ---------------------------------------------------------------------------
// The barcode box

namespace {

// Writes a number typed into the box into the current line and saves it;
// a text that is no number, or a refused save, gives the line's edit up.
bool satirYaz(Ticari_Belge& belge, const QString& field, const QString& value) {
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (!s.active() || (s.isEmpty() && !s.editing())) return false;
  bool ok = false;
  // A comma is taken as the decimal point, so "3,5" gives 3.5. Thousands separators are not
  // understood: "1.250,5" turns into "1.250.5", which is no number.
  const double n = value.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok) {
    if (s.editing()) s.cancel();
    return false;
  }
  // A line already being typed is not put into edit again; its other pending fields are saved
  // together with this number.
  if (!s.editing()) s.edit();
  s.field(field).setValue(n);
  guard([&s] { s.post(); });
  // The editing state is the answer: a completed post has ended the edit, while after a refused
  // one the line is still open and is given up below.
  if (!s.editing()) return true;
  s.cancel();
  return false;
}

}  // namespace

void Barkod_Kutusu_Isle(Ticari_Belge& belge, const QString& metin) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  Dataset& s = belge.TableSatis_Alt_Irs;
  const QString text = metin.trimmed();
  if (text.isEmpty()) {
    if (s.active() && s.editing()) s.cancel();
    return;
  }
  // The discount is tested before the barcode mode, so it works in both modes. The sign is only a
  // mark and is cut off: "-10" sets Indirim to 10.
  if (text.startsWith(QLatin1Char('-'))) {
    if (belge.Baslik_Kaydet_Kontrol()) satirYaz(belge, QStringLiteral("Indirim"), text.mid(1));
    return;
  }
  // The order of the tests settles the meaning: a text beginning with "*" or with F in either case
  // is never looked up as a barcode.
  if (!belge.Hizli_Barkod_Acik()) return;
  if (text.startsWith(QLatin1Char('*'))) {
    satirYaz(belge, QStringLiteral("Miktar"), text.mid(1));
  } else if (text.startsWith(QLatin1Char('F'), Qt::CaseInsensitive)) {
    satirYaz(belge, QStringLiteral("Fiyat"), text.mid(1));
  } else if (belge.Baslik_Kaydet_Kontrol() && h.active() && !h.isEmpty()) {
    // A barcode: one more of its line, or a new line filled from it.
    if (!belge.Satir_Kaydet_Kontrol()) s.cancel();
    // A barcode already among the lines raises that line's quantity, from 2 to 3 for example,
    // instead of adding a second line.
    if (!s.isEmpty() && s.locate(QStringLiteral("Barkod"), text)) {
      s.edit();
      s.field(QStringLiteral("Miktar")).setValue(numberOf(s, QStringLiteral("Miktar")) + 1);
    } else {
      s.append();
      s.field(QStringLiteral("Barkod")).setValue(text);
    }
    // A barcode that brought no item leaves Mal_Kodu empty, and the line goes before any save is
    // tried. After that cancel the two tests below find nothing being edited and do nothing.
    if (s.editing() && textOf(s, QStringLiteral("Mal_Kodu")).isEmpty()) s.cancel();
    if (s.editing()) guard([&s] { s.post(); });
    if (s.editing()) s.cancel();
  }
}

void Satir_Sil(Ticari_Belge& belge, const std::function<void()>& vazgec) {
  DataControl::commitFocused();
  if (!belge.Baslik_Kaydet_Kontrol()) return;
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (!s.active()) return;
  // A line being added has no stored record to delete, so no question is asked and the window's
  // own vazgec gives it up.
  if (s.state() == DatasetState::Insert) {
    vazgec();
    return;
  }
  // Changes are dropped before the question, so it names the item as stored. The test for an empty
  // dataset comes after this, when no pending edit is left.
  if (s.editing()) s.cancel();
  if (s.isEmpty()) return;
  if (dialogs::question(
          textOf(s, QStringLiteral("Mal_Adi")) + QStringLiteral(" Malını Silmek İstediğinize Eminmisiniz...?"),
          QStringLiteral("Kayıt Sil")) == dialogs::Answer::Yes)
    s.deleteRecord();
}
