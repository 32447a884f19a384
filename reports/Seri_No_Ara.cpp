/*
 * Lists document lines joined with their document and stock card, and lets the user filter them,
 * export them, print them or go from a line to related windows. Every listing goes through
 * Listele, which puts filter lines and bound values onto one fixed Select and reopens the query
 * the grid shows. TFormIsl_Filt turns its controls into those lines, calls Listele on the window
 * that opened it and then stores its choices in the global Islem_Ara_Suzme, from which the next
 * dialog fills itself. The menu commands work on the current row of the query and do nothing when
 * there is none.
 */
#include "reports/Seri_No_Ara.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/ReportFrame.h"
#include "common/StokRaporKriter.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Evrak_Ac.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/GridExport.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

// The filter last remembered, shared by the window and its dialog. TFormIsl_Filt reads it when
// built and replaces it in remember(); FilitreyiKaldirClick resets it.
IslemAraSuzme Islem_Ara_Suzme;
// Points to the window built last. The destructor clears it just when it still points to the
// window being destroyed.
TFormSeri_No_Ara* FormSeri_No_Ara = nullptr;

namespace {

using SnaParams = QVector<QPair<QString, QVariant>>;

const char* const kSnaSablonu = "Islem_Ara";
const char* const kSnaSayiFormati = "#,##0.00";

// The selection and join every statement of the window starts with. The
// per-unit values divide by a quantity of 0 as NULL on both engines.
QStringList snaBase() {
  // The text ends inside an open Where, so every filter line added after it has to begin with "
  // and". The parameter :Stok is bound by Listele. As an example of the per-unit values, a TLTutar
  // of 100 with a Miktar of 4 gives a TLFiyat of 25, and with a Miktar of 0 it gives NULL.
  return {QStringLiteral("Select Satis_Alt.Kayit_No,Satis_Alt.Islem_No,Satis_Islem.Tarih,"),
          QStringLiteral("Satis_Islem.Musteri_No,Cari_Kod,Ad,Soyad,Satis_Alt.Mal_Kodu,"),
          QStringLiteral("Satis_Alt.Seri_No,Satis_Alt.Barkod,Satis_Alt.Depo,Stok.Mal_Adi,"),
          QStringLiteral("Satis_Alt.Kalan_Kdvsiz_Kendi,Satis_Alt.Kalan_Kendi,Satis_Alt.Kalan,"),
          QStringLiteral("Stok.Mal_Grubu,Stok.Marka,Fiyat,Fiyat_Kur,Satis_Islem.Islem_Turu,Stok.Barkod As Stk_Barkod,"),
          QStringLiteral("Stok,Miktar,Miktar_Birim,(Satis_Alt.Kdv/NullIf(Miktar,0)) as KDV,"),
          QStringLiteral("(TLTutar/NullIf(Miktar,0)) As TLFiyat,Stok.Garanti_Suresi,Satis_Alt.Kdv_Dahil from"),
          QStringLiteral("Satis_alt,Satis_Islem,Stok"),
          QStringLiteral("Where Satis_Islem.Kayit_No=Satis_Alt.Islem_No and"),
          QStringLiteral("Satis_Alt.Mal_Kodu=Stok.Mal_Kodu and Stok=:Stok")};
}

QString snaMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

// "Hepsi" has to stay first, because the filter takes index 0 as no condition. The other texts are
// bound as they stand and compared with Satis_Islem.Islem_Turu, so their spelling must match the
// stored one; those containing "Faturalı" also open the document type box in FisTuruDurumu.
const QStringList& snaIslemTurleri() {
  static const QStringList kinds{
      QStringLiteral("Hepsi"), QStringLiteral("Alınan Hediye"), QStringLiteral("Alınan İade Konsinye"),
      QStringLiteral("Alınan Konsinye"), QStringLiteral("Alış"), QStringLiteral("Alış İade"),
      QStringLiteral("Depo Fişi"), QStringLiteral("Devir"), QStringLiteral("Express İade"),
      QStringLiteral("Express Kasa"), QStringLiteral("Faturalı Alış"), QStringLiteral("Faturalı Alış İade"),
      QStringLiteral("Faturalı Perakende Satış"), QStringLiteral("Faturalı Perakende Satış İade"),
      QStringLiteral("Faturalı Toptan Satış"), QStringLiteral("Faturalı Toptan Satış İade"), QStringLiteral("Fire"),
      QStringLiteral("Perakende Satış"), QStringLiteral("Perakende Satış İade"), QStringLiteral("Sarf"),
      QStringLiteral("Stok Artır"), QStringLiteral("Stok Azalt"), QStringLiteral("Toptan Satış"),
      QStringLiteral("Toptan Satış İade"), QStringLiteral("Verilen Hediye"), QStringLiteral("Verilen İade Konsinye"),
      QStringLiteral("Verilen Konsinye")};
  return kinds;
}

}  // namespace

// An invalid date or a negative number of months gives an invalid QDate, which the caller shows as
// no end date. Zero months gives the date itself, and 31.01.2023 with 1 month gives 28.02.2023.
QDate garantiBitis(const QDate& tarih, int months) {
  if (months < 0 || !tarih.isValid()) return {};
  return tarih.addMonths(months);  // the day clipped to the month's end
}

// QuerySeri_No_Ara is a reference to the Dataset that query_ owns, so query_ has to be initialised
// before it. The constructor sets up fields, grids, customer band and commands but runs no query;
// the first listing is left to showEvent.
TFormSeri_No_Ara::TFormSeri_No_Ara(QWidget* parent)
    : QWidget(parent), query_(std::make_unique<Dataset>(&DataModule1->ADOZNT)), QuerySeri_No_Ara(*query_) {
  setObjectName(QStringLiteral("FormSeri_No_Ara"));
  setWindowTitle(QStringLiteral("İşlem Ara"));
  FormSeri_No_Ara = this;
  resize(1000, 580);

  Dataset& q = QuerySeri_No_Ara;
  q.name = QStringLiteral("QuerySeri_No_Ara");
  // These two fields are not in the Select. They are computed for each row by onCalcFields below,
  // and the grids, the row colour and the exports read them like any other field.
  q.addCalculatedField(QStringLiteral("Gercek_Fiyat"), FieldType::Float);
  q.addCalculatedField(QStringLiteral("Garanti_Bit_Tar"), FieldType::DateTime);
  q.onCalcFields = [](Dataset& d) {
    // The line's net amount divided by its quantity: a Kalan_Kdvsiz_Kendi of 120 with a Miktar of
    // 4 gives 30. A quantity of 0 gives an empty value instead of a division by zero.
    const double miktar = d.field(QStringLiteral("Miktar")).asFloat();
    d.field(QStringLiteral("Gercek_Fiyat"))
        .setValue(miktar == 0 ? QVariant() : QVariant(d.field(QStringLiteral("Kalan_Kdvsiz_Kendi")).asFloat() / miktar));
    const QVariant sure = d.field(QStringLiteral("Garanti_Suresi")).value();
    const QDate bitis = sure.isNull() ? QDate()
                                      : garantiBitis(d.field(QStringLiteral("Tarih")).value().toDateTime().date(),
                                                     int(sure.toDouble()));
    // Stored as midnight of the end date, or as null when there is none; the row colour tests for
    // that null.
    d.field(QStringLiteral("Garanti_Bit_Tar")).setValue(bitis.isValid() ? QVariant(QDateTime(bitis, QTime(0, 0))) : QVariant());
  };
  for (const char* f : {"Fiyat", "Gercek_Fiyat", "KDV", "TLFiyat"})
    q.field(QString::fromLatin1(f)).displayFormat = QLatin1String(kSnaSayiFormati);
  q.field(QStringLiteral("Miktar")).displayFormat = snaMiktarFormati();
  q.field(QStringLiteral("Tarih")).displayFormat = QStringLiteral("dd.mm.yyyy");
  q.field(QStringLiteral("Garanti_Bit_Tar")).displayFormat = QStringLiteral("dd.mm.yyyy");

  auto* layout = new QVBoxLayout(this);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const auto column = [this](const char* field, const char* caption, int width) {
    return dxDBGrid1->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
  };
  // Fiyat is the price as stored on the line, Gercek_Fiyat the calculated one from onCalcFields.
  // Both stand side by side so they can be compared.
  dxDBGrid1->setColumns({column("Stk_Barkod", "Stok Barkod", 100), column("Tarih", "Tarih", 100),
                         column("Mal_Kodu", "Mal Kodu", 90), column("Mal_Adi", "Mal Adı", 160),
                         column("Mal_Grubu", "Grup", 90), column("Marka", "Marka", 80),
                         column("Miktar", "Miktar", 65), column("Miktar_Birim", "Birim", 55),
                         column("Fiyat", "Fiyat", 80), column("Gercek_Fiyat", "Fiyat-Indirim+Masraf", 150),
                         column("Islem_Turu", "İşlem Türü", 140), column("Kdv_Dahil", "Kdv Durum", 70),
                         column("TLFiyat", "YTL Fiyat", 80)});
  // Under warranty red, from its last day on blue.
  dxDBGrid1->setRowTextColor([this](int row) -> QColor {
    // With an end date of 10.05 the row is red up to 09.05 and blue from 10.05 on, because the
    // comparison is strict.
    Dataset& d = QuerySeri_No_Ara;
    // valueAt reads the row being painted by its number, not the current record, so each row gets
    // the colour of its own date.
    const QVariant bitis = d.valueAt(row, d.field(QStringLiteral("Garanti_Bit_Tar")).index());
    // A line without an end date returns an invalid QColor, meaning no colour of its own.
    if (bitis.isNull() || !bitis.isValid()) return {};
    return QDate::currentDate() < bitis.toDateTime().date() ? QColor(Qt::red) : QColor(Qt::blue);
  });
  dxDBGrid1->setDataset(&q);
  layout->addWidget(dxDBGrid1, 1);

  // The export grids stay hidden: the first holds every column of the
  // result under its field name (spelled alike on every engine), the second
  // the short list of the "K" workbook.
  dxDBGrid2 = new DataGrid(this);
  dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
  dxDBGrid2->setReadOnly(true);
  dxDBGrid2->hide();
  {
    QVector<GridColumn> tum;
    for (const char* f : {"Kayit_No", "Islem_No", "Tarih", "Musteri_No", "Cari_Kod", "Ad", "Soyad", "Mal_Kodu",
                          "Seri_No", "Barkod", "Depo", "Mal_Adi", "Kalan_Kdvsiz_Kendi", "Kalan_Kendi", "Kalan",
                          "Mal_Grubu", "Marka", "Fiyat", "Fiyat_Kur", "Islem_Turu", "Stok", "Miktar", "Miktar_Birim",
                          "KDV", "TLFiyat", "Garanti_Suresi", "Kdv_Dahil", "Stk_Barkod", "Gercek_Fiyat",
                          "Garanti_Bit_Tar"})
      tum << dxDBGrid2->makeColumn(QString::fromLatin1(f), QString::fromLatin1(f), 90);
    dxDBGrid2->setColumns(tum);
  }
  dxDBGrid3 = new DataGrid(this);
  dxDBGrid3->setObjectName(QStringLiteral("dxDBGrid3"));
  dxDBGrid3->setReadOnly(true);
  dxDBGrid3->hide();
  const auto kisa = [this](const char* field, const char* caption) {
    return dxDBGrid3->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 90);
  };
  // Stk_Barkod appears twice on purpose of the layout, once as "Ürün Kodu" and once as "Barkod";
  // the workbook has a column for each.
  dxDBGrid3->setColumns({kisa("Stk_Barkod", "Ürün Kodu"), kisa("Mal_Adi", "Ürün Adı"), kisa("Fiyat", "Fiyat"),
                         kisa("KDV", "KDV"), kisa("Miktar_Birim", "Birim"), kisa("Tarih", "Baş. Tarih"),
                         kisa("Miktar", "Miktar"), kisa("Marka", "Marka"), kisa("Stk_Barkod", "Barkod"),
                         kisa("Mal_Kodu", "Yazar Adı"), kisa("Mal_Grubu", "Yayın Evi")});

  auto* band = new QGroupBox(QStringLiteral("Müşteri Bilgisi"), this);
  band->setObjectName(QStringLiteral("GroupBoxMusteri"));
  auto* bandLayout = new QHBoxLayout(band);
  DBEditMusteriNo = readOnlyEdit(band, "DBEditMusteriNo");
  DBEditAd = readOnlyEdit(band, "DBEditAd");
  DBEditSoyad = readOnlyEdit(band, "DBEditSoyad");
  DBEditCariKod = readOnlyEdit(band, "DBEditCariKod");
  bandLayout->addWidget(namedLabel(band, "LabelMusNo", QStringLiteral("Müşteri No")));
  bandLayout->addWidget(DBEditMusteriNo);
  bandLayout->addWidget(namedLabel(band, "LabelAd", QStringLiteral("Ad")));
  bandLayout->addWidget(DBEditAd);
  bandLayout->addWidget(namedLabel(band, "LabelSoyad", QStringLiteral("Soyad")));
  bandLayout->addWidget(DBEditSoyad);
  bandLayout->addWidget(namedLabel(band, "LabelCariKod", QStringLiteral("Cari Kod")));
  bandLayout->addWidget(DBEditCariKod);
  layout->addWidget(band);
  // The four boxes are plain line edits, so this listener copies the current row into them on
  // every event of the query. The test for a row comes first: with a closed or empty list the
  // boxes are blanked and no field is read.
  q.addListener([this](DataEvent, Field*) {
    Dataset& d = QuerySeri_No_Ara;
    const bool row = d.active() && !d.isEmpty();
    const auto show = [&](QLineEdit* e, const char* f) {
      e->setText(row ? d.field(QString::fromLatin1(f)).asString() : QString());
    };
    show(DBEditMusteriNo, "Musteri_No");
    show(DBEditAd, "Ad");
    show(DBEditSoyad, "Soyad");
    show(DBEditCariKod, "Cari_Kod");
  });

  auto* bar = new QHBoxLayout;
  Aktar = menuButton(this, "Aktar", QStringLiteral("Aktar"));
  ExcelAktar = menuCommand(this, Aktar, "ExcelAktar", QStringLiteral("Excel Aktar"), QKeySequence(Qt::Key_F3));
  HtmlAktar = menuCommand(this, Aktar, "HtmlAktar", QStringLiteral("HTML Aktar"), {});
  RaporAl = menuCommand(this, Aktar, "RaporAl", QStringLiteral("Rapor Al"), QKeySequence(Qt::Key_F5));
  RaporDuzenleAct = menuCommand(this, Aktar, "RaporDuzenle", QStringLiteral("Rapor Düzenle"), {});
  Git = menuButton(this, "Git", QStringLiteral("Git"));
  MalHareketineGit = menuCommand(this, Git, "MalHareketineGit", QStringLiteral("Mal Hareketine Git"), QKeySequence(QStringLiteral("Ctrl+F1")));
  GrupHareketineGit = menuCommand(this, Git, "GrupHareketineGit", QStringLiteral("Grup Hareketine Git"), QKeySequence(QStringLiteral("Ctrl+F2")));
  DepoHareketineGit = menuCommand(this, Git, "DepoHareketineGit", QStringLiteral("Depo Hareketine Git"), QKeySequence(QStringLiteral("Ctrl+F3")));
  GrupRapor = menuCommand(this, Git, "GrupRapor", QStringLiteral("Grup Rapor"), QKeySequence(QStringLiteral("Ctrl+G")));
  MarkaRapor = menuCommand(this, Git, "MarkaRapor", QStringLiteral("Marka Rapor"), QKeySequence(QStringLiteral("Ctrl+M")));
  DepoRapor = menuCommand(this, Git, "DepoRapor", QStringLiteral("Depo Rapor"), QKeySequence(QStringLiteral("Ctrl+D")));
  ExtraAl = menuCommand(this, Git, "ExtraAl", QStringLiteral("Extra Al"), QKeySequence(QStringLiteral("Ctrl+F5")));
  KayitGoster = menuCommand(this, Git, "KayitGoster", QStringLiteral("Kayit Göster"), QKeySequence(Qt::Key_F12));
  HareketeKonumlan = menuCommand(this, Git, "HareketeKonumlan", QStringLiteral("Harekete Konumlan"), QKeySequence(QStringLiteral("Ctrl+H")));
  FilitreFormu = namedButton(this, "FilitreFormu", QStringLiteral("Filitre Formu"), ButtonFocus::Takes);
  FilitreyiKaldir = namedButton(this, "FilitreyiKaldir", QStringLiteral("Filitreyi Kaldır"), ButtonFocus::Takes);
  Kapat = namedButton(this, "Kapat", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  // A bare action, in no menu, that gives closing a shortcut. WidgetWithChildrenShortcut limits it
  // to the time the focus is in this window or one of its children, so other open windows keep
  // their own Ctrl+X.
  auto* kapatKisayol = new QAction(this);
  kapatKisayol->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  kapatKisayol->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(kapatKisayol);
  bar->addWidget(Aktar);
  bar->addWidget(FilitreFormu);
  bar->addWidget(FilitreyiKaldir);
  bar->addWidget(Git);
  bar->addStretch(1);
  bar->addWidget(Kapat);
  layout->addLayout(bar);

  // Wraps each menu command in guard, the same wrapper the double click uses. f is captured by
  // value because the parameter is gone once on returns, while the connection lasts as long as the
  // action.
  const auto on = [this](QAction* a, std::function<void()> f) {
    connect(a, &QAction::triggered, this, [f] { guard(f); });
  };
  on(ExcelAktar, [this] { ExcelAktarClick(); });
  on(HtmlAktar, [this] { HtmlAktarClick(); });
  on(RaporAl, [this] { Rapor().preview(this); });
  on(RaporDuzenleAct, [this] { Rapor().design(this); });
  on(MalHareketineGit, [this] { Hareket(QStringLiteral("Stok Hareketi")); });
  on(GrupHareketineGit, [this] { Hareket(QStringLiteral("Grup Hareketi")); });
  on(DepoHareketineGit, [this] { Hareket(QStringLiteral("Depo Hareketi")); });
  on(GrupRapor, [this] { UrunRapor(QStringLiteral("Mal_Grubu")); });
  on(MarkaRapor, [this] { UrunRapor(QStringLiteral("Marka")); });
  on(DepoRapor, [this] { UrunRapor(QStringLiteral("Depo")); });
  on(ExtraAl, [this] { ExtraAlClick(); });
  on(KayitGoster, [this] { KayitGosterClick(); });
  on(HareketeKonumlan, [this] { HareketeKonumlanClick(); });
  connectGuarded(FilitreFormu, &QPushButton::clicked, this, [this] { FilitreFormuClick(); });
  connectGuarded(FilitreyiKaldir, &QPushButton::clicked, this, [this] { FilitreyiKaldirClick(); });
  connect(Kapat, &QPushButton::clicked, this, [this] { closeWindow(this); });
  connect(kapatKisayol, &QAction::triggered, this, [this] { closeWindow(this); });
  // A double click on a line does the same as "Kayit Göster".
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { KayitGosterClick(); }); });
}

// query_ is a member and dies right after this body, while the grids are child widgets that
// QWidget deletes later still. Without the detaching they would point to a destroyed Dataset in
// between.
TFormSeri_No_Ara::~TFormSeri_No_Ara() {
  dxDBGrid1->setDataset(nullptr);
  dxDBGrid2->setDataset(nullptr);
  dxDBGrid3->setDataset(nullptr);
  if (FormSeri_No_Ara == this) FormSeri_No_Ara = nullptr;
}

void TFormSeri_No_Ara::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the window is shown again, and the automatic listing must not
  // then replace the user's filtered list.
  if (shownOnce_) return;
  shownOnce_ = true;
  // "0" (or nothing): every line at once; otherwise the list waits for the filter.
  const QString arama = setting(QStringLiteral("Arama_Karakter")).trimmed();
  // With Arama_Karakter empty or "0" the full list is read here; with "3", for example, the grid
  // stays empty until a filter is run. guard takes an error of the query, so it does not leave the
  // event handler.
  if (arama.isEmpty() || arama == QLatin1String("0"))
    guard([this] { Listele({}, {}, QStringLiteral("Order By Satis_Alt.Mal_Kodu,Satis_Islem.Tarih")); });
}

// Joins the fixed Select, the filter lines and the order into one statement and opens it. Each
// filter line must begin with " and", and params must hold a value for each parameter those lines
// name. order must be a started Order By clause, since the line number is added to it with a
// comma: "Order By Satis_Islem.Tarih" becomes "Order By Satis_Islem.Tarih,Satis_Alt.Kayit_No".
void TFormSeri_No_Ara::Listele(const QStringList& filterLines, const SnaParams& params, const QString& order) {
  QStringList sql = snaBase();
  sql << filterLines;
  // The line's own number last: one order on every engine.
  sql << order + QStringLiteral(",Satis_Alt.Kayit_No");
  Dataset& q = QuerySeri_No_Ara;
  // The old rows are dropped before the statement changes, and the values are bound after it, so
  // each name is set against the new text.
  q.close();
  q.setSql(sql.join(QLatin1Char('\n')));
  // The base condition Stok=:Stok is part of every listing, so its value is bound here and not by
  // the callers.
  q.setParam(QStringLiteral("Stok"), QStringLiteral("EVET"));
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
}

// The dialog gets this window and calls Listele on it while it is still open, so there is no
// result to fetch after exec.
void TFormSeri_No_Ara::FilitreFormuClick() {
  TFormIsl_Filt dialog(this);
  dialogs::exec(dialog);
}

// The list is read first and the remembered filter dropped afterwards. If the query throws, the
// old filter is still there for the next dialog.
void TFormSeri_No_Ara::FilitreyiKaldirClick() {
  Listele({}, {});
  Islem_Ara_Suzme = IslemAraSuzme{};
}

// Opens the document of the current line. Islem_No is the number of the document and Kayit_No that
// of the line within it; Evrak_Ac is given both, with the line's Islem_Turu to tell the kind of
// document.
void TFormSeri_No_Ara::KayitGosterClick() {
  Dataset& q = QuerySeri_No_Ara;
  if (!q.active() || q.isEmpty()) return;
  const double belge = q.field(QStringLiteral("Islem_No")).asFloat();
  Acilacak_Kayit_No = int(belge);
  // Acilacak_Kayit_No is a global that must hold the number just while the document is being
  // opened. The destructor puts it back to 0 when Evrak_Ac returns and also when it throws.
  struct Reset {
    ~Reset() { Acilacak_Kayit_No = 0; }
  } reset;
  Evrak_Ac(q.field(QStringLiteral("Islem_Turu")).asString(), belge, q.field(QStringLiteral("Kayit_No")).asFloat());
}

// Opens a movement browser for the item, group or warehouse of the current line. The request
// carries the value in key, and in extra the two field names keyField and masterField. A mode
// other than "Grup Hareketi" and "Depo Hareketi" is treated as the item case.
void TFormSeri_No_Ara::Hareket(const QString& mode) {
  Dataset& q = QuerySeri_No_Ara;
  if (!q.active() || q.isEmpty()) return;
  // A new browser every time, even when one is open.
  WindowRequest r{QStringLiteral("TFormHareket")};
  r.caption = mode;
  r.askedBy = mode;
  // The group goes by three names here: the value comes from Mal_Grubu of this list, while the
  // request names Grup as key field and Mal_Grup as master field. They must not be made alike.
  if (mode == QLatin1String("Grup Hareketi")) {
    r.key = q.field(QStringLiteral("Mal_Grubu")).asString();
    r.extra.insert(QStringLiteral("keyField"), QStringLiteral("Grup"));
    r.extra.insert(QStringLiteral("masterField"), QStringLiteral("Mal_Grup"));
  } else if (mode == QLatin1String("Depo Hareketi")) {
    r.key = q.field(QStringLiteral("Depo")).asString();
    r.extra.insert(QStringLiteral("keyField"), QStringLiteral("Depo"));
    r.extra.insert(QStringLiteral("masterField"), QStringLiteral("Depo"));
  } else {
    r.key = q.field(QStringLiteral("Mal_Kodu")).asString();
    r.extra.insert(QStringLiteral("keyField"), QStringLiteral("Mal_Kodu"));
    r.extra.insert(QStringLiteral("masterField"), QStringLiteral("Mal_Kodu"));
  }
  windows::open(r);
}

// Asks for the stock window with the item code of the current line as key; mode says that the key
// is an item code.
void TFormSeri_No_Ara::HareketeKonumlanClick() {
  Dataset& q = QuerySeri_No_Ara;
  if (!q.active() || q.isEmpty()) return;
  WindowRequest r{QStringLiteral("TFormStok_Takip")};
  r.askedBy = QStringLiteral("Harekete Konumlan");
  r.key = q.field(QStringLiteral("Mal_Kodu")).asString();
  r.mode = QStringLiteral("Stok Koduna Göre");
  windows::open(r);
}

// field is both the column read from the current line and the name under which its value travels
// in extra. Brand and warehouse have captions of their own, and anything else is asked for as
// "Grup Rapor".
void TFormSeri_No_Ara::UrunRapor(const QString& field) {
  Dataset& q = QuerySeri_No_Ara;
  if (!q.active() || q.isEmpty()) return;
  WindowRequest r{QStringLiteral("TFormStok_Rapor")};
  r.askedBy = field == QLatin1String("Marka") ? QStringLiteral("Marka Rapor")
              : field == QLatin1String("Depo") ? QStringLiteral("Depo Rapor")
                                              : QStringLiteral("Grup Rapor");
  // The product report's lists hold groups and brands, never warehouses:
  // "Depo Rapor" lists every card.
  if (field == QLatin1String("Depo")) r.extra.insert(QStringLiteral("Mal_Grubu"), QString());
  else r.extra.insert(field, q.field(field).asString());
  windows::open(r);
}

// Hands the account statement window a ready query together with its values. The account is the
// line's Cari_Kod and the currency its Fiyat_Kur, so entries in other currencies are left out, as
// are those with Kayit_Tur 'M'.
void TFormSeri_No_Ara::ExtraAlClick() {
  Dataset& q = QuerySeri_No_Ara;
  if (!q.active() || q.isEmpty()) return;
  WindowRequest r{QStringLiteral("TFormDevirliCariDokum")};
  r.askedBy = QStringLiteral("Extra Al");
  r.owner = this;
  r.extra.insert(QStringLiteral("sql"),
                 QStringLiteral("Select * From GCari\nWhere Car_Kod=:Car_Kod and Kayit_Tur<>'M' and Doviz=:Doviz and "
                                "Tur=:Tur\nOrder By Doviz,Tarih,Car_Kod"));
  // The keys must match the parameter names in the statement above: Car_Kod, Doviz and Tur.
  QVariantMap params;
  params.insert(QStringLiteral("Car_Kod"), q.field(QStringLiteral("Cari_Kod")).asString());
  params.insert(QStringLiteral("Doviz"), q.field(QStringLiteral("Fiyat_Kur")).asString());
  params.insert(QStringLiteral("Tur"), QStringLiteral("Cari"));
  r.extra.insert(QStringLiteral("params"), params);
  windows::open(r);
}

// Builds the printed report from the rows now in the list, without a new query, so preview and
// design show what the filter left. A closed list still gives a report, with the column names and
// no rows.
Report TFormSeri_No_Ara::Rapor() {
  Report report = Rapor_Sablonu(QString::fromLatin1(kSnaSablonu));
  // One group per item: the rows by item (each item's in the list's order)
  // with the item's sums of Miktar and TLFiyat on every row of it.
  static const char* const columns[] = {"Mal_Kodu", "Mal_Adi", "Miktar", "Miktar_Birim", "TLFiyat",
                                        "Fiyat",    "Fiyat_Kur", "Tarih", "Islem_Turu"};
  // The order of the columns counts further down: the item code is read as row[0], the quantity as
  // row[2] and TLFiyat as row[4]. A column put in between shifts these places.
  QStringList names;
  for (const char* c : columns) names << QString::fromLatin1(c);
  QVector<QVariantList> rows;
  Dataset& q = QuerySeri_No_Ara;
  if (q.active()) {
    QVector<int> index;
    // Field places are looked up once, before the loop over the rows; valueAt then reads each row
    // without moving the current record of the list.
    for (const QString& n : names) index << q.field(n).index();
    for (int r = 0; r < q.recordCount(); ++r) {
      QVariantList row;
      for (int i : index) row << q.valueAt(r, i);
      rows << row;
    }
  }
  // The sort brings the lines of one item together, which grouping needs, since the list may come
  // in another order. It has to be stable so that lines of the same item keep the order they had
  // in the list.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const QVariantList& a, const QVariantList& b) { return a[0].toString() < b[0].toString(); });
  // Two lines of one item with quantities 2 and 3 and TLFiyat 10 and 12 both end up carrying the
  // totals 5 and 22. A null counts as 0.
  QHash<QString, QPair<double, double>> sums;
  for (const QVariantList& row : rows) {
    auto& s = sums[row[0].toString()];
    s.first += row[2].toDouble();
    s.second += row[4].toDouble();
  }
  // A second pass is needed because a sum is complete only after all rows have been read. The two
  // values land at places 9 and 10, behind the nine columns, and the names below are added in the
  // same order.
  for (QVariantList& row : rows) row << sums[row[0].toString()].first << sums[row[0].toString()].second;
  names << QStringLiteral("Toplam_Miktar") << QStringLiteral("Toplam_TLFiyat");
  report.setRows(names, rows);
  for (const char* f : {"Fiyat", "TLFiyat", "Toplam_TLFiyat"})
    report.setFormat(QString::fromLatin1(f), QLatin1String(kSnaSayiFormati));
  report.setFormat(QStringLiteral("Miktar"), snaMiktarFormati());
  report.setFormat(QStringLiteral("Toplam_Miktar"), snaMiktarFormati());
  report.setFormat(QStringLiteral("Tarih"), QStringLiteral("dd.mm.yyyy"));
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  return report;
}

namespace {

// What a hidden grid holds while it is bound to the result: it follows the
// list only for the export, and lets go of it however the export ends.
gridexport::Table snaTablo(DataGrid* grid, Dataset& result, const QString& title) {
  // Its destructor unbinds the grid both on a normal return and when exportTable throws, so a
  // hidden grid does not go on following the list.
  struct Unbind {
    DataGrid* grid;
    ~Unbind() { grid->setDataset(nullptr); }
  } unbind{grid};
  grid->setDataset(&result);
  // The returned table is built before unbind is destroyed, so the grid is still bound while it is
  // read.
  return grid->exportTable(title);
}

}  // namespace

// Writes two workbooks from one chosen name: the full column set of dxDBGrid2 under the name
// itself and the short list of dxDBGrid3 under the same name with a K behind it, liste.XLS and
// liste.XLSK. A cancelled file choice writes nothing and returns false.
bool TFormSeri_No_Ara::ExcelAktarClick() {
  const auto file = gridexport::askFileName(QStringLiteral("Excel Dosyaları (*.XLS)|*.XLS"), QStringLiteral("XLS"));
  if (!file) return false;
  gridexport::saveXlsx(snaTablo(dxDBGrid2, QuerySeri_No_Ara, windowTitle()), *file);
  gridexport::saveXlsx(snaTablo(dxDBGrid3, QuerySeri_No_Ara, windowTitle()), *file + QLatin1Char('K'));
  return true;
}

// Takes the full column set of dxDBGrid2, as the first workbook does; the short list has no HTML
// form. Returns false when no file was chosen.
bool TFormSeri_No_Ara::HtmlAktarClick() {
  const auto file = gridexport::askFileName(QStringLiteral("HTML Dosyaları (*.HTM)|*.HTM"), QStringLiteral("HTM"));
  if (!file) return false;
  gridexport::saveHtml(snaTablo(dxDBGrid2, QuerySeri_No_Ara, windowTitle()), *file);
  return true;
}

// ---------------------------------------------------------------------------

TFormIsl_Filt::TFormIsl_Filt(TFormSeri_No_Ara* search) : QDialog(search), search_(search) {
  setObjectName(QStringLiteral("FormIsl_Filt"));
  setWindowTitle(QStringLiteral("Filitreleme"));
  CheckBoxTarih = new QCheckBox(QStringLiteral("Tarih"), this);
  CheckBoxTarih->setObjectName(QStringLiteral("CheckBoxTarih"));
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  dxDateEdit2 = dateEdit(this, "dxDateEdit2");
  // Today is the starting value for both dates; a remembered range replaces it further down.
  dxDateEdit1->setDate(QDate::currentDate());
  dxDateEdit2->setDate(QDate::currentDate());
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  EditMalKodu = edit("EditMalKodu");
  EditMalAdi = readOnlyEdit(this, "EditMalAdi");
  BtnMalKodu = speedButton(this, "BtnMalKodu", QStringLiteral("…"), QStringLiteral("Mal Kodu"));
  EditMalKodu2 = edit("EditMalKodu2");
  EditMalAdi2 = readOnlyEdit(this, "EditMalAdi2");
  BtnMalKodu2 = speedButton(this, "BtnMalKodu2", QStringLiteral("…"), QStringLiteral("Mal Kodu2"));
  ComboIslemTuru = new QComboBox(this);
  ComboIslemTuru->setObjectName(QStringLiteral("ComboIslemTuru"));
  ComboIslemTuru->addItems(snaIslemTurleri());
  ComboFisTuru = new QComboBox(this);
  ComboFisTuru->setObjectName(QStringLiteral("ComboFisTuru"));
  // As with the kinds, index 0 means no condition, and the other texts are bound as they stand
  // against Fis_Turu.
  ComboFisTuru->addItems({QStringLiteral("Hepsi"), QStringLiteral("İrsaliyeli Fatura"), QStringLiteral("Fatura"),
                          QStringLiteral("Fiş")});
  EditMusteri = edit("EditMusteri");
  EditMusteriAdi = readOnlyEdit(this, "EditMusteriAdi");
  BtnMusteri = speedButton(this, "BtnMusteri", QStringLiteral("…"), QStringLiteral("Müşteri"));
  EditSeriNo = edit("EditSeriNo");
  // Turns the serial number into capitals while it is typed. setText moves the cursor to the end,
  // so its place is kept and put back, which allows typing in the middle. textEdited is sent for
  // the user's typing and not for setText, so the slot does not call itself.
  connect(EditSeriNo, &QLineEdit::textEdited, this, [this](const QString& t) {
    const int at = EditSeriNo->cursorPosition();
    EditSeriNo->setText(t.toUpper());
    EditSeriNo->setCursorPosition(at);
  });
  EditGrup = edit("EditGrup");
  EditDepo = edit("EditDepo");
  BtnGrup = speedButton(this, "BtnGrup", QStringLiteral("…"), QStringLiteral("Grup"));
  BtnDepo = speedButton(this, "BtnDepo", QStringLiteral("…"), QStringLiteral("Depo"));
  FilitreEt = namedButton(this, "FilitreEt", QStringLiteral("Filitre Et"), ButtonFocus::Takes);
  // The button stays down while a filter is on. Its clicked signal passes the new state, which
  // FilitreEtClick uses to tell filtering from releasing.
  FilitreEt->setCheckable(true);
  Kapat = namedButton(this, "Kapat", QStringLiteral("&Kapat"), ButtonFocus::Takes);

  auto* form = new QFormLayout(this);
  auto* dates = new QHBoxLayout;
  dates->addWidget(dxDateEdit1);
  dates->addWidget(dxDateEdit2);
  form->addRow(CheckBoxTarih, dates);
  const auto row = [this](std::initializer_list<QWidget*> widgets) {
    auto* h = new QHBoxLayout;
    for (QWidget* w : widgets) h->addWidget(w);
    return h;
  };
  form->addRow(QStringLiteral("Mal Kodu"), row({EditMalKodu, EditMalAdi, BtnMalKodu}));
  form->addRow(QStringLiteral("Mal Kodu2"), row({EditMalKodu2, EditMalAdi2, BtnMalKodu2}));
  form->addRow(QStringLiteral("İşlem Türü"), ComboIslemTuru);
  form->addRow(QStringLiteral("Fiş Türü"), ComboFisTuru);
  form->addRow(QStringLiteral("Müşteri"), row({EditMusteri, EditMusteriAdi, BtnMusteri}));
  form->addRow(QStringLiteral("Seri No"), EditSeriNo);
  form->addRow(QStringLiteral("Grup"), row({EditGrup, BtnGrup}));
  form->addRow(QStringLiteral("Depo"), row({EditDepo, BtnDepo}));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FilitreEt);
  buttons->addStretch(1);
  buttons->addWidget(Kapat);
  form->addRow(buttons);

  // The remembered filter back; the names and the document form are not kept.
  const IslemAraSuzme& s = Islem_Ara_Suzme;
  // The date switch is remembered as the text "True" or "False". Unless it was on, the box stays
  // unticked and both dates stay at today.
  if (s.Tarih == QLatin1String("True")) {
    CheckBoxTarih->setChecked(true);
    if (s.Tarih1.isValid()) dxDateEdit1->setDate(s.Tarih1);
    if (s.Tarih2.isValid()) dxDateEdit2->setDate(s.Tarih2);
  }
  EditMalKodu->setText(s.Mal_Kodu1);
  EditMalKodu2->setText(s.Mal_Kodu2);
  EditMusteri->setText(s.Musteri_No);
  EditSeriNo->setText(s.Seri_No);
  EditGrup->setText(s.Grup);
  EditDepo->setText(s.Depo);
  // findText gives -1 for a text that is not in the list, and the box then falls back to "Hepsi".
  const int kind = ComboIslemTuru->findText(s.Islem_Turu);
  ComboIslemTuru->setCurrentIndex(kind < 0 ? 0 : kind);
  // Called by hand because the signal is connected after the index was set, so the restored kind
  // has not yet reached the document type box.
  FisTuruDurumu();

  connect(ComboIslemTuru, &QComboBox::currentTextChanged, this, [this] { FisTuruDurumu(); });
  connect(FilitreEt, &QPushButton::clicked, this, [this](bool down) { guard([this, down] { FilitreEtClick(down); }); });
  connect(Kapat, &QPushButton::clicked, this, &QDialog::reject);
  // The first button hands over both code and name pairs, the second just its own.
  connectGuarded(BtnMalKodu, &QToolButton::clicked, this,
                 [this] { stokSec(this, EditMalKodu, EditMalAdi, EditMalKodu2, EditMalAdi2); });
  connectGuarded(BtnMalKodu2, &QToolButton::clicked, this, [this] { stokSec(this, EditMalKodu2, EditMalAdi2); });
  connectGuarded(BtnMusteri, &QToolButton::clicked, this, [this] { MusteriSec(); });
  connectGuarded(BtnGrup, &QToolButton::clicked, this, [this] {
    tekSutunSec(EditGrup,
                {&DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"), QStringLiteral("Grup Ara"), QStringLiteral("Stok Grubu")},
                this);
  });
  connectGuarded(BtnDepo, &QToolButton::clicked, this, [this] {
    tekSutunSec(EditDepo, {&DataModule2->TableDepo, QStringLiteral("Depo"), QStringLiteral("Depo Ara"), QStringLiteral("Depo")},
                this);
  });
  // The size hint is taken last, when all rows are in the layout, so the fixed window fits them.
  setFixedSize(sizeHint());
}

// The document type applies to invoiced kinds: "Faturalı Alış" enables the box, "Alış" and "Hepsi"
// disable it.
void TFormIsl_Filt::FisTuruDurumu() { ComboFisTuru->setEnabled(ComboIslemTuru->currentText().contains(QStringLiteral("Faturalı"))); }

// Lets Enter and the arrow keys walk through the fields. Keys the focused control has used up
// itself do not arrive here.
void TFormIsl_Filt::keyPressEvent(QKeyEvent* event) {
  const bool inList = qobject_cast<QComboBox*>(focusWidget()) != nullptr;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // On a push button Enter is left to QDialog. The "…" buttons are tool buttons, so from them
      // Enter moves on like from a text field.
      if (qobject_cast<QPushButton*>(focusWidget())) break;
      focusNextChild();
      return;
    case Qt::Key_Down:
      // In a drop-down list Up and Down change the entry, so they must not move the focus.
      if (inList) break;
      focusNextChild();
      return;
    case Qt::Key_Up:
      if (inList) break;
      focusPreviousChild();
      return;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

// Fetches a customer through the modal search window, which gives back a map with Musteri_No, Ad
// and Soyad. The number is what the filter uses; the name is for display.
void TFormIsl_Filt::MusteriSec() {
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Müşteri");
  QVariant chosen;
  // Closing the search without a choice empties both boxes, which also takes the customer out of
  // the filter.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) {
    EditMusteri->clear();
    EditMusteriAdi->clear();
    return;
  }
  const QVariantMap m = chosen.toMap();
  EditMusteri->setText(m.value(QStringLiteral("Musteri_No")).toString());
  EditMusteriAdi->setText(m.value(QStringLiteral("Ad")).toString() + QStringLiteral(" ") +
                          m.value(QStringLiteral("Soyad")).toString());
}

// Copies the boxes into the shared filter. A fresh structure is filled and then assigned whole, so
// nothing of the earlier filter survives; with the date box unticked the dates are left unset.
void TFormIsl_Filt::remember() {
  IslemAraSuzme s;
  s.Tarih = CheckBoxTarih->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
  if (CheckBoxTarih->isChecked()) {
    s.Tarih1 = dxDateEdit1->date();
    s.Tarih2 = dxDateEdit2->date();
  }
  s.Mal_Kodu1 = EditMalKodu->text();
  s.Mal_Kodu2 = EditMalKodu2->text();
  s.Islem_Turu = ComboIslemTuru->currentText();
  s.Musteri_No = EditMusteri->text();
  s.Seri_No = EditSeriNo->text();
  s.Grup = EditGrup->text();
  s.Depo = EditDepo->text();
  Islem_Ara_Suzme = s;
}

// Pressed, it checks the dates, gathers one condition for each filled box and runs the listing;
// released, it goes back to the unfiltered list. Empty boxes add no condition, so pressing with
// nothing filled lists every line the base statement allows.
void TFormIsl_Filt::FilitreEtClick(bool down) {
  if (!down) {
    // Released: every line again, unless the list waits for a filter.
    const QString arama = setting(QStringLiteral("Arama_Karakter")).trimmed();
    // In this case the list keeps its filtered rows. The return also passes over remember(), so
    // the remembered filter stays as it was.
    if (!arama.isEmpty() && arama != QLatin1String("0")) return;
    search_->Listele({}, {});
    remember();
    return;
  }
  // Checked before anything is built, and just when the date box is ticked. Two equal dates pass
  // and mean that one day.
  if (CheckBoxTarih->isChecked() && dxDateEdit1->date() > dxDateEdit2->date()) {
    // The click has already pushed the button down, so it is raised again before the error leaves.
    // setChecked does not send clicked, so this does not start the release branch.
    FilitreEt->setChecked(false);
    throw UserError(QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz."), windowTitle());
  }
  QStringList lines;
  SnaParams params;
  // Adds a condition and its value together, so the statement has no parameter left without a
  // value.
  const auto add = [&](const QString& line, const char* name, const QVariant& value) {
    lines << line;
    params.append({QString::fromLatin1(name), value});
  };
  if (!EditMusteri->text().isEmpty())
    add(QStringLiteral(" and Satis_Islem.Musteri_no=:Musteri_No"), "Musteri_No", EditMusteri->text());
  const QString kod1 = EditMalKodu->text(), kod2 = EditMalKodu2->text();
  // Two codes form a range with both ends in it: A10 and A20 give everything from A10 to A20 in
  // the database's text order. One code alone, in either box, means exactly that item and not an
  // open range.
  if (!kod1.isEmpty() && !kod2.isEmpty()) {
    add(QStringLiteral(" and Satis_Alt.Mal_Kodu>=:Mal_Kodu1"), "Mal_Kodu1", kod1);
    add(QStringLiteral(" and Satis_Alt.Mal_Kodu<=:Mal_Kodu2"), "Mal_Kodu2", kod2);
  } else if (!kod1.isEmpty()) {
    add(QStringLiteral(" and Satis_Alt.Mal_Kodu=:Mal_Kodu1"), "Mal_Kodu1", kod1);
  } else if (!kod2.isEmpty()) {
    add(QStringLiteral(" and Satis_Alt.Mal_Kodu=:Mal_Kodu2"), "Mal_Kodu2", kod2);
  }
  if (ComboIslemTuru->currentIndex() > 0)
    add(QStringLiteral(" and Satis_Islem.Islem_Turu=:Islem_Turu"), "Islem_Turu", ComboIslemTuru->currentText());
  if (!EditGrup->text().isEmpty()) add(QStringLiteral(" and Stok.Mal_Grubu=:Grup"), "Grup", EditGrup->text());
  if (!EditDepo->text().isEmpty()) add(QStringLiteral(" and Satis_Alt.Depo=:Depo"), "Depo", EditDepo->text());
  if (CheckBoxTarih->isChecked()) {
    // Whole days: up to the start of the day after the second.
    lines << QStringLiteral(" and Satis_Islem.Tarih>=:Tarih1 and Satis_Islem.Tarih<:Tarih2");
    // For 01.03 to 05.03 the bounds are 01.03 00:00 and 06.03 00:00, the second excluded, so a
    // document of 05.03 at 23:59 is still found.
    params.append({QStringLiteral("Tarih1"), QDateTime(dxDateEdit1->date(), QTime(0, 0))});
    params.append({QStringLiteral("Tarih2"), QDateTime(dxDateEdit2->date().addDays(1), QTime(0, 0))});
  }
  if (!EditSeriNo->text().isEmpty()) {
    // The setting decides which of the two serial number tables is searched. In both, Islem_No
    // holds the number of a document line, which is why it is matched with Satis_Alt.Kayit_No and
    // not with the document's number.
    const bool yeni = setting(QStringLiteral("Seri_no_Yeni")).trimmed() == QLatin1String("True");
    add(yeni ? QStringLiteral(" and Satis_Alt.Kayit_No in (Select Seri_no_Yeni.Islem_No From Seri_no_Yeni Where "
                              "Seri_no_Yeni=:Seri_No)")
             : QStringLiteral(" and Satis_Alt.Kayit_No in (Select Seri_no.Islem_No From Seri_no Where Seri_no=:Seri_No)"),
        "Seri_No", EditSeriNo->text());
  }
  // The document type is a field of the document, so the lines are picked through the documents
  // having that Fis_Turu.
  if (ComboFisTuru->currentIndex() > 0)
    add(QStringLiteral(" and Satis_Alt.Islem_No in (Select Kayit_No From Satis_Islem Where Fis_Turu=:Fis_Turu)"),
        "Fis_Turu", ComboFisTuru->currentText());
  // The listing comes before remember(): if the query throws, the choices that failed are not
  // stored.
  search_->Listele(lines, params);
  remember();
}
