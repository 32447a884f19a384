/*
 * Applies stored layout and caption overrides to a window's controls. Kontrol_Yerlesimi_Uygula
 * loads a window's layout rows into the shared ADOQueryControl and has Kontrol_Satiri_Uygula apply
 * the row the cursor stands on. Etiket_Basliklarini_Uygula finds a window's key in Fromlar and
 * applies the caption rows that follow it. Two constant tables say which kinds of control each
 * window accepts, and the second also supplies the keys that ensureCaptionTables writes into an
 * empty Fromlar.
 */
#include "data/Kontrol_Yerlesimi.h"

#include <QWidget>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/QueryLists.h"
#include "platform/ControlLayout.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

namespace {

// clang-format off

// The windows that apply Component_Control, by name, and the kinds of
// control their rows may set besides "TForm".
const struct {
  // Matched exactly, case included, with the window's objectName.
  const char* name;
  // kindList cuts at single spaces, so a literal continued on the next line must end in a space;
  // otherwise two class names would run together.
  const char* kinds;  // separated by spaces
} kLayoutWindows[] = {
    {"FormStok",               "TLabel TBitBtn TDBCheckBox TBevel TDBComboBox TDBEdit TDBGrid TDBLookupComboBox "
                               "TdxBarButton TdxDBDateEdit TSpeedButton TTabSheet"},
    {"FormStokEkle",           "TLabel TBitBtn TDBCheckBox TBevel TDBComboBox TDBEdit TDBGrid TDBLookupComboBox "
                               "TdxDBDateEdit TSpeedButton TTabSheet"},
    {"FormMusteri",            "TLabel TBitBtn TDBCheckBox TBevel TDBComboBox TDBEdit TDBLookupComboBox "
                               "TdxDBDateEdit TSpeedButton TTabSheet"},
    {"FormMusteri_Modal_Ekle", "TLabel TBitBtn TDBCheckBox TBevel TDBComboBox TDBEdit TDBLookupComboBox "
                               "TdxDBDateEdit TSpeedButton TTabSheet"},
    {"FormMusAra",             "TLabel TBitBtn TBevel TSpeedButton"},
};

// The windows that apply Stok_Kont_Adi, by their key in Fromlar: the kinds
// of row they apply, and the error box shown when Fromlar lacks the key.
// Fromlar is written with these keys (ensureCaptionTables).
const struct {
  // A key of its own, not always the window's name: the stock window is "Stok" here but "FormStok"
  // in kLayoutWindows.
  const char* key;
  const char* kinds;  // separated by spaces
  // Holds Turkish letters and is therefore read with fromUtf8, while the keys and kinds are plain
  // ASCII and go through Latin-1.
  const char* errorText;
  const char* errorCaption;
} kCaptionWindows[] = {
    {"Stok",                   "TLabel",
     "Stok Form Listesi Kayıtlı Değildir...!",                   "Stok Form Listesi"},
    {"FormF_Siz_Irsaliye",     "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormF_Siz_Irsaliye Listesi Kayıtlı Değildir...!",          "FormF_Siz_Irsaliye"},
    {"FormStok_Takip",         "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormStok_Takip Listesi Kayıtlı Değildir...!",              "FormStok_Takip"},
    {"FormUrunBilgisi",        "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormUrunBilgisi Listesi Kayıtlı Değildir...!",             "FormUrunBilgisi"},
    {"FormStok_Rapor",         "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormStok_Rapor Listesi Kayıtlı Değildir...!",              "FormStok_Rapor"},
    {"Formgenel_Stok_Durum",   "TdxDBGridMaskColumn",
     "Formgenel_Stok_Durum Listesi Kayıtlı Değildir...!",        "Formgenel_Stok_Durum"},
    {"FormDepo_Stok_Takip",    "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormDepo_Stok_Takip Listesi Kayıtlı Değildir...!",         "FormDepo_Stok_Takip"},
    {"FormReyon_Stok_Takip",   "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormReyon_Stok_Takip Listesi Kayıtlı Değildir...!",        "FormReyon_Stok_Takip"},
    {"FormKritik_Azami",       "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormKritik_Azami Listesi Kayıtlı Değildir...!",            "FormKritik_Azami"},
    {"FormAlis_Fiyat_Listesi", "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormAlis_Fiyat_Listesi Listesi Kayıtlı Değildir...!",      "FormAlis_Fiyat_Listesi"},
    {"FormStok_Izlem_Ozet",    "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormStok_Izlem_Ozet Listesi Kayıtlı Değildir...!",         "FormStok_Izlem_Ozet"},
    {"FormSiparis_Toplam",     "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormSiparis_Toplam Listesi Kayıtlı Değildir...!",          "FormSiparis_Toplam"},
    {"FormHareket_Rapor",      "TLabel TBitBtn TdxDBGridMaskColumn",
     "FormHareket_Rapor Listesi Kayıtlı Değildir...!",           "FormHareket_Rapor"},
};

// clang-format on

QStringList kindList(const char* kinds) { return QString::fromLatin1(kinds).split(QLatin1Char(' ')); }

}  // namespace

QStringList layoutKinds(const QString& windowName) {
  for (const auto& w : kLayoutWindows)
    if (windowName == QLatin1String(w.name)) return kindList(w.kinds);
  // An unlisted window takes the first entry's kinds, so FormStok has to stay first and keep the
  // widest list; a shorter entry in its place would narrow every unlisted window.
  return kindList(kLayoutWindows[0].kinds);
}

QStringList captionWindowKeys() {
  QStringList keys;
  for (const auto& w : kCaptionWindows) keys << QString::fromLatin1(w.key);
  return keys;
}

// Copies the fields of the current row into a controllayout::Row and passes it on. The query must
// already be open and standing on a row; the cursor is not moved here, as the caller's loop does
// that.
void Kontrol_Satiri_Uygula(QWidget* window, const QStringList& kinds) {
  Dataset& q = DataModule1->ADOQueryControl;
  controllayout::Row row;
  row.control = q.field(QStringLiteral("Control_Adi")).asString();
  row.kind = q.field(QStringLiteral("Control_Tipi")).asString();
  row.width = int(q.field(QStringLiteral("Width_")).asInteger());
  row.height = int(q.field(QStringLiteral("Height_")).asInteger());
  row.top = int(q.field(QStringLiteral("Top_")).asInteger());
  row.left = int(q.field(QStringLiteral("Left_")).asInteger());
  row.tab = int(q.field(QStringLiteral("Tab_")).asInteger());
  // Passed on as text, unlike the numbers above, so its meaning is settled in applyRow.
  row.visible = q.field(QStringLiteral("Visible")).asString();
  row.caption = q.field(QStringLiteral("Caption")).asString();
  controllayout::applyRow(window, row, kinds);
}

// The objectName must be set before this call, as it selects both the rows and the kinds.
void Kontrol_Yerlesimi_Uygula(QWidget* window) {
  const QString name = window->objectName();
  // An empty value would also match rows without a window name.
  if (name.isEmpty()) return;
  // One query serves all windows, so each call replaces the rows of the one before; they have to
  // be used up within this call.
  Dataset& q = DataModule1->ADOQueryControl;
  // Ordered by Kayit_no: rows come in the order they were written on either
  // engine, so of two rows for one control the later one wins everywhere.
  querylists::open(DataModule1->ADOZNT, QStringLiteral("Component_Control"), q, {{QStringLiteral("Form_Adi"), name}},
                   false, QStringLiteral("*"), false, true, QStringLiteral("Kayit_no"));
  const QStringList kinds = layoutKinds(name);
  for (q.first(); !q.eof(); q.next()) {
    // The try stands inside the loop so that a failing row costs only itself. The open above is
    // outside it, so a failure to read the table reaches the caller.
    try {
      Kontrol_Satiri_Uygula(window, kinds);
    } catch (const std::exception&) {
      // The cursor has not moved since the failure, so this field still names the control
      // concerned.
      dialogs::information(q.field(QStringLiteral("Control_Adi")).asString());
    }
  }
}

// The key is looked up twice: in kCaptionWindows for the kinds and the error texts, then in
// Fromlar for the rows to apply.
void Etiket_Basliklarini_Uygula(QWidget* window, const QString& key) {
  // These defaults serve a key that kCaptionWindows does not list; its error text is built from
  // the key in the same wording as the table's.
  QStringList kinds = kindList("TLabel TBitBtn TdxDBGridMaskColumn");
  QString errorText = key + QStringLiteral(" Listesi Kayıtlı Değildir...!"), errorCaption = key;
  for (const auto& w : kCaptionWindows) {
    if (key != QLatin1String(w.key)) continue;
    // For "Stok" this cuts the three default kinds down to TLabel, and for "Formgenel_Stok_Durum"
    // down to TdxDBGridMaskColumn.
    kinds = kindList(w.kinds);
    errorText = QString::fromUtf8(w.errorText);
    errorCaption = QString::fromUtf8(w.errorCaption);
  }
  Dataset& forms = DataModule2->TableForm;
  Dataset& rows = DataModule2->TableStok_Kont_Adi;
  // Both datasets are left open at the end, so the next window finds them active and only moves
  // the cursor.
  if (!forms.active()) forms.open();
  if (!rows.active()) rows.open();
  // Has to succeed before the rows are read: without it they would belong to whichever key was
  // current before.
  if (!forms.locate(QStringLiteral("Formlar"), key)) {
    dialogs::error(errorText, errorCaption);
    return;
  }
  // The detail follows Fromlar's current row: the rows of this key.
  for (rows.first(); !rows.eof(); rows.next())
    controllayout::applyCaption(window, rows.field(QStringLiteral("Control_Adi")).asString(),
                                rows.field(QStringLiteral("Control_Tip")).asString(),
                                rows.field(QStringLiteral("Caption")).asString(), kinds);
}

void ensureCaptionTables() {
  Connection& store = workstation::localStore();
  // Comes before the count below, which needs Fromlar to exist.
  if (!store.hasTable(QStringLiteral("Fromlar")) || !store.hasTable(QStringLiteral("Stok_Kont_Adi")))
    schema::ensureWorkstationTables();
  // A single row is enough to stop the filling, so a key added to kCaptionWindows later does not
  // reach a store already filled.
  if (store.scalar(QStringLiteral("SELECT COUNT(*) FROM Fromlar")).toInt() > 0) return;
  // The keys go in together or not at all: a list broken off halfway would pass the count above at
  // the next call and stay incomplete.
  Transaction t(store);
  for (const QString& key : captionWindowKeys())
    store.exec(QStringLiteral("INSERT INTO Fromlar (Formlar) VALUES (:Formlar)"), {{QStringLiteral("Formlar"), key}});
  t.commit();
}
