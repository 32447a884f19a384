/*
 * Searches document headers by the filters typed, lists them in a grid and acts on the current
 * row. openList() gathers the edits into a FaturaAraFilter, faturaAraSearch() turns that into a
 * statement with named parameters, and TableIslem runs it; grid, reports, exports and buttons then
 * work from TableIslem. prepare() adapts the window to its opener and belongs before the first
 * show, when showEvent() runs the first search. A locked filter outlives the window in the global
 * Fatura_Ara_Kilitli_Suzme. Buttons that change an invoice work through the owner, if that is an
 * invoice window.
 */
#include "invoices/Fatura_Ara.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "data/Belge_Penceresi.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Evrak_Ac.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem.h"
#include "invoices/Satis_Islem_Kalan.h"
#include "invoices/Satis_Islem_Sil.h"
#include "platform/ColorValue.h"
#include "platform/DataGrid.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"
#include "invoices/Satis_Islem_Kopyala.h"

namespace {

// dateColumn() has no case for this text, so choosing it leaves the list without a date condition.
const char* const kOnemsiz = "Önemsiz";
const char* const kTitle = "Fatura Ara";

// The list's head: every header column and K_Gercek, what is really open of
// the invoice. An invoice with payment rows of its own (any row not marked
// '*', the automatic rest row) is open by the sum of its rest rows, empty
// when it has none; one without is open by its Kalan_Miktar.
const char* const kHead =
    "Select Satis_Islem.*,\n"
    "Case When (Select Count(*) From Kapali_Fatura\n"
    "Where Kapali_Fatura.Islem_No=Satis_Islem.Kayit_No\n"
    "and Coalesce(Kapali_Fatura.Islem_Tipi,'')<>'*')>0 Then\n"
    "(Select Sum(Kapali_Fatura.Donusen_Tutar) From Kapali_Fatura\n"
    "Where Kapali_Fatura.Islem_No=Satis_Islem.Kayit_No\n"
    "and Kapali_Fatura.Islem_Tipi='*') Else Satis_Islem.Kalan_Miktar End As K_Gercek From Satis_Islem";

// Stands in when the kind edit is empty: no kind chosen means these invoice kinds, not every
// document in Satis_Islem.
QStringList invoiceKinds() {
  return {Islem_Faturali_Toptan_Satis,    Islem_Faturali_Toptan_Satis_Iade, Islem_Faturali_Perakende_Satis,
          Islem_Faturali_Perakende_Satis_Iade, Islem_Faturali_Alis,           Islem_Faturali_Alis_Iade,
          Islem_Express_Kasa,             Islem_Express_Iade};
}

// The kinds of the kind edit's text "'A','B'".
QStringList kindsOf(const QString& text) {
  // Takes what stands between each pair of apostrophes, so "'A','B'" gives A and B. Text without
  // apostrophes gives an empty list, which faturaAraSearch() replaces by invoiceKinds(). A kind
  // that itself held an apostrophe would not survive the round trip through quotedList().
  QStringList out;
  static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
  for (auto it = quoted.globalMatch(text); it.hasNext();) out << it.next().captured(1);
  return out;
}

// The inverse of kindsOf(). An empty list gives an empty text, so unticking everything reads as no
// choice of kind. The text looks like SQL, but openList() takes it apart again and the kinds are
// bound one by one.
QString quotedList(const QStringList& kinds) {
  QStringList q;
  for (const QString& k : kinds) q << QLatin1Char('\'') + k + QLatin1Char('\'');
  return q.join(QLatin1Char(','));
}

// The date column of a date kind; empty for "Önemsiz".
QString dateColumn(const QString& kind) {
  // The result is pasted into the statement as a column name, so it comes from this fixed list and
  // not from the typed text. The proforma and order kinds are not among the combo's standard
  // items; an opener brings them in through "Tarih_Turleri".
  if (kind == L("Tarih")) return L("Tarih");
  if (kind == L("Fatura Tarihi")) return L("Fatura_Tarih");
  if (kind == L("Proforma Tarihi")) return L("Prof_Tar");
  if (kind == L("Sipariş Tarihi")) return L("Sip_Tar");
  if (kind == L("Sevk Tarihi")) return L("Sevk_Tarihi");
  return {};
}

// A typed number of the range: "12", "12,5" or "12.5"; refused otherwise
// with the focus and the text kept.
double parsedNumber(QLineEdit* edit) {
  const QString text = edit->text().trimmed();
  bool ok = false;
  // Turkish is tried first because there the dot groups thousands: "1.250" becomes 1250, while the
  // C locale would make it 1.25. "12.5" is no valid Turkish grouping and falls through to the C
  // locale as 12.5. Empty text would be refused, so callers test for it beforehand.
  double v = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(text, &ok);
  if (!ok) v = QLocale::c().toDouble(text, &ok);
  if (!ok) {
    edit->setFocus();
    throw UserError(L("'") + text + L("' Geçerli Bir Sayı Değil...!"), L(kTitle));
  }
  return v;
}

// Text of a template found in the report folder, else the one shipped.
std::optional<Report> listTemplate(const QString& name) {
  // The template in the folder wins over the shipped one. A shipped one is given the folder's path
  // as its file name, so that the report no longer carries the shipped file's; with no folder set
  // it keeps its own. When neither loads the result is empty, and the callers return without a
  // message.
  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, name + L(".frf"));
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(name + L(".kreport")));
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, name));
  }
  return report;
}

// A column's name as the model spells it (PostgreSQL reports names in
// lower case), so templates find `Satis_Alt.Mal_Adi` on both engines.
QHash<QString, QString> modelNames(const QString& table) {
  // Maps the lower-case name to the model's spelling, so "mal_adi" finds "Mal_Adi". If the model
  // does not know the table the map stays empty, and detailRows() then uses the names as the
  // dataset reports them.
  QHash<QString, QString> out;
  try {
    for (const schema::ColumnDef& c : schema::Upgrade::finalTable(table).columns) out.insert(c.name.toLower(), c.name);
  } catch (const DatabaseError&) {
  }
  return out;
}

// A column an opener names ("Tarih_Alani", "No_Alani") goes into the
// statement's text: only a plain identifier is taken.
const QString& plainColumn(const QString& name) {
  // A column name cannot be bound as a parameter, which is why its spelling is checked instead.
  // "Sip_No" passes; an empty name or one with a dot, space or quote throws DatabaseError. The
  // argument itself is returned by reference, so it must outlive the use of the result.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(name).hasMatch()) throw DatabaseError(L("Geçersiz sütun adı: ") + name);
  return name;
}

// The number that goes with a date in the list's order: an order's by its
// order date, a proforma's by its proforma date.
QString numberOfDate(const QString& dateField) {
  // Asked when the opener gave no number column of its own. For another date the result is empty
  // and the order leaves the number out.
  if (dateField == L("Sip_Tar")) return L("Sip_No");
  if (dateField == L("Prof_Tar")) return L("Prof_No");
  return {};
}

// Whether a header column holds numbers (Prof_No, Fatura_No), so that its
// range compares as numbers; a text column (Sip_No) compares as text.
bool numericColumn(const QString& column) {
  // The column types are read from the model once, on the first call, and kept for the rest of the
  // run. A column not found there counts as Unknown and so as text; if the model lookup fails,
  // that holds for all columns.
  static const QHash<QString, FieldType> types = [] {
    QHash<QString, FieldType> out;
    try {
      for (const schema::ColumnDef& c : schema::Upgrade::finalTable(L("Satis_Islem")).columns)
        out.insert(c.name.toLower(), c.type);
    } catch (const DatabaseError&) {
    }
    return out;
  }();
  const FieldType t = types.value(column.toLower(), FieldType::Unknown);
  return t == FieldType::Integer || t == FieldType::Float;
}

// The shortcut acts while the focus is in a widget that holds the action. A menu alone is not
// enough for that, so an action with keys must also be added to the dialog, as the constructor
// does for F6 and F7.
QAction* menuAction(QMenu* menu, const char* name, const QString& text, const QString& keys = {}) {
  QAction* a = menu->addAction(text);
  a->setObjectName(L(name));
  if (!keys.isEmpty()) {
    a->setShortcut(QKeySequence(keys));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  return a;
}

}  // namespace

// Adds two conditions for one prefix. The like, with its wildcards escaped by '!', decides the
// match; the half-open range gives plain bounds that an index on the column can serve. For
// Satis_Islem.Ad the parameters are Satis_Islem_Ad, Satis_Islem_Ad_Alt and Satis_Islem_Ad_Ust,
// since a parameter name cannot hold the dot. The names come from the column, so use it once per
// column and search.
void FaturaAraSearch::prefix(const QString& column, const QString& text) {
  const QString name = QString(column).replace(QLatin1Char('.'), QLatin1Char('_'));
  add(L("%1 like :%2 escape '!'").arg(column, name));
  bind(name, Dialect::likePrefix(text));
  add(L("%1>=:%2_Alt and %1<:%2_Ust").arg(column, name));
  bind(name + L("_Alt"), text);
  bind(name + L("_Ust"), Dialect::prefixEnd(text));
}

// The conditions are joined by "and", so a caller may add them in any order, but one that contains
// an "or" needs its own brackets. With no condition the Where is left out as well.
QString FaturaAraSearch::statement() const {
  QString sql = L(kHead);
  if (!where.isEmpty()) sql += L("\nWhere ") + where.join(L("\nand "));
  if (!order.isEmpty()) sql += L("\nOrder By ") + order;
  return sql;
}

// Works from the filter alone and touches no widget. An empty field adds no condition. Kinds A and
// B with account 100 give "CAST(Satis_Islem.Islem_Turu AS TEXT) in (:Tur0,:Tur1)" and
// "Satis_Islem.Cari_Kod=:Cari_Kod", with the values kept apart in the parameters.
FaturaAraSearch faturaAraSearch(const FaturaAraFilter& f) {
  FaturaAraSearch s;
  // Kinds, each bound. The kinds are most of the headers: when an account,
  // a name or one header narrows the list, its index answers and the kind
  // is read under CAST, which keeps the column's collation but is no way
  // into an index on the kind (SQLite, without statistics, would read every
  // header of the kinds by it instead).
  const QStringList kinds = f.kinds.isEmpty() ? invoiceKinds() : f.kinds;
  QStringList names;
  for (int i = 0; i < kinds.size(); ++i) {
    names << L(":Tur%1").arg(i);
    s.bind(L("Tur%1").arg(i), kinds.at(i));
  }
  // An account counts as narrowing whether it is matched whole or by prefix. A surname or a date
  // range alone does not, so the kind column is then compared without the CAST.
  const bool narrowed = !f.account.isEmpty() || !f.name.isEmpty() || f.record > 0;
  s.add((narrowed ? L("CAST(Satis_Islem.Islem_Turu AS TEXT)") : L("Satis_Islem.Islem_Turu")) + L(" in (") +
        names.join(L(",")) + L(")"));
  if (!f.account.isEmpty()) {
    if (f.accountPrefix) {
      s.prefix(L("Satis_Islem.Cari_Kod"), f.account);
    } else {
      s.add(L("Satis_Islem.Cari_Kod=:Cari_Kod"));
      s.bind(L("Cari_Kod"), f.account);
    }
  }
  if (!f.name.isEmpty()) s.prefix(L("Satis_Islem.Ad"), f.name);
  if (!f.surname.isEmpty()) s.prefix(L("Satis_Islem.Soyad"), f.surname);
  // A header that never had the mark is no cancelled one.
  if (!f.cancelledToo) s.add(L("Coalesce(Satis_Islem.Kalan_Banka,'False')<>'True'"));
  if (!f.dateColumn.isEmpty()) {
    // Whole days: a document with a time of day on the last day counts.
    s.add(L("Satis_Islem.") + f.dateColumn + L(">=:Tarih1 and Satis_Islem.") + f.dateColumn + L("<:Tarih2"));
    s.bind(L("Tarih1"), QDateTime(f.from, QTime(0, 0)));
    // The upper bound is midnight of the day after and is itself excluded. For 1 to 3 March the
    // range runs from 1 March 00:00 to before 4 March 00:00, so a document of 3 March 17:30 is in
    // it.
    s.bind(L("Tarih2"), QDateTime(f.to.addDays(1), QTime(0, 0)));
  }
  if (!f.profile.isEmpty()) {
    s.add(L("Satis_Islem.Faturalandi=:Faturalandi"));
    s.bind(L("Faturalandi"), f.profile);
  }
  if (!f.numberColumn.isEmpty()) {
    const struct {
      const QVariant& value;
      const char* op;
      const char* param;
    } ends[] = {{f.firstNumber, ">=", "No1"}, {f.lastNumber, "<=", "No2"}};
    for (const auto& e : ends) {
      // An invalid value means that end of the range is open: with a first number of 10 and no
      // last one, just ">=:No1" is added. The array holds references into the filter, so it must
      // not outlive this call.
      if (!e.value.isValid()) continue;
      s.add(L("Satis_Islem.") + plainColumn(f.numberColumn) + L(e.op) + L(":") + L(e.param));
      s.bind(L(e.param), e.value);
    }
  }
  if (f.staffOnly) {
    s.add(L("Satis_Islem.Personel_No=:Personel_No"));
    s.bind(L("Personel_No"), f.staff);
  }
  if (f.record > 0) {
    s.add(L("Satis_Islem.Kayit_No=:Kayit_No"));
    s.bind(L("Kayit_No"), f.record);
  }
  // Order columns are pasted into the text and may come from an opener, so each passes
  // plainColumn() first.
  const auto key = [](const QString& column) { return Dialect::orderKey(L("Satis_Islem.") + plainColumn(column)); };
  // The first two cases have a fixed number column and ignore numberField; an empty date field is
  // ordered like a delivery note's. In the last case Sip_Tar without a numberField gives Sip_Tar,
  // Sip_No, Kayit_No, and Sevk_Tarihi gives Sevk_Tarihi, Kayit_No. Ending on the record number
  // keeps rows of equal date and number in a fixed order.
  if (f.dateField == L("Fatura_Tarih")) {
    s.order = key(L("Fatura_Tarih")) + L(",") + key(L("Fatura_No")) + L(",") + key(L("Belge_No"));
  } else if (f.dateField.isEmpty() || f.dateField == L("Irsaliye_Tarih")) {
    s.order = key(L("Irsaliye_Tarih")) + L(",") + key(L("Irsaliye_No")) + L(",") + key(L("Belge_No"));
  } else {
    // An order's or a proforma's date, its number, then the record.
    const QString number = f.numberField.isEmpty() ? numberOfDate(f.dateField) : f.numberField;
    s.order = key(f.dateField) + L(",");
    if (!number.isEmpty()) s.order += key(number) + L(",");
    s.order += L("Satis_Islem.Kayit_No");
  }
  return s;
}

// Builds the window and its connections without running a search. DataModule1 must exist by now,
// as its connection is used unchecked. The parent is remembered in owner_, because its type
// decides later which buttons can act.
TFormFatura_Ara::TFormFatura_Ara(QWidget* parent) : QDialog(parent), owner_(parent) {
  setObjectName(L("FormFatura_Ara"));
  setWindowTitle(L(kTitle));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMaximizeButtonHint);

  TableIslem.name = L("TableIslem");
  TableIslem.setConnection(&DataModule1->ADOZNT);
  // The condition is false for every row, so opening the table before a search would give the
  // columns and no headers.
  TableIslem.setSql(L(kHead) + L("\nWhere 1=0"));
  for (const char* f : {"Kalan_Miktar", "Genel_Toplam", "K_Gercek", "Kdv_Matrah", "Kdv", "Toplam_Fiyat", "Toplam_Ind",
                        "Toplam_Mas", "Pesinat"})
    TableIslem.field(L(f)).displayFormat = Fiyat_Formati;
  QueryAltDeger.name = L("QueryAltDeger");
  QueryAltDeger.setConnection(&DataModule1->ADOZNT);
  QueryAltDeger.setSql(Belge_Satir_Sorgusu());
  for (const char* f : {"Fiyat", "Kalan_Kendi", "Kalan_Kdvsiz_Kendi"})
    QueryAltDeger.field(L(f)).displayFormat = Fiyat_Formati;
  QueryAltDeger.setParamsFrom(&TableIslem);
  ADOQueryEvrak_Dokum.name = L("ADOQueryEvrak_Dokum");
  ADOQueryEvrak_Dokum.setConnection(&DataModule1->ADOZNT);
  ADOQueryEvrak_Dokum.setSql(L("Select * From Evrak_Dokum Where Islem_Turu=:Islem_Turu"));
  // Set once here; DigerDokumler1Click() closes and reopens the query and relies on the value
  // still being there.
  ADOQueryEvrak_Dokum.setParam(L("Islem_Turu"), L("Islem Ara"));
  windows::publishDataset(this, L("TableIslem"), &TableIslem);

  // Menu bar.
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(L("MainMenu1"));
  QMenu* aktarim = MainMenu1->addMenu(L("Aktarım"));
  Aktarim1 = aktarim->menuAction();
  Aktarim1->setObjectName(L("Aktarim1"));
  ExceleAktar1 = menuAction(aktarim, "ExceleAktar1", L("Excel'e Aktar"));
  HTMLAltar1 = menuAction(aktarim, "HTMLAltar1", L("HTML Altar"));
  aktarim->addSeparator();
  WordeAktar1 = menuAction(aktarim, "WordeAktar1", L("Word'e Aktar"));
  DetayliWordeAktar1 = menuAction(aktarim, "DetayliWordeAktar1", L("Detaylı Word'e Aktar"));
  AktifKaydiDetayliWordeAktar1 =
      menuAction(aktarim, "AktifKaydiDetayliWordeAktar1", L("Aktif Kaydı Detaylı Word'e Aktar"));
  QMenu* rapor = MainMenu1->addMenu(L("Rapor"));
  RaporAl1 = menuAction(rapor, "RaporAl1", L("Rapor Al (F6)"), L("F6"));
  RaporDuzenle1 = menuAction(rapor, "RaporDuzenle1", L("Rapor Düzenle"));
  QMenu* detayli = MainMenu1->addMenu(L("Detaylı"));
  DetayliAl1 = menuAction(detayli, "DetayliAl1", L("Detaylı Al (F7)"), L("F7"));
  DetayliDuzenle1 = menuAction(detayli, "DetayliDuzenle1", L("Detaylı Düzenle"));
  auto barAction = [this](const char* name, const QString& text, const QString& keys) {
    QAction* a = MainMenu1->addAction(text);
    a->setObjectName(L(name));
    if (!keys.isEmpty()) {
      a->setShortcut(QKeySequence(keys));
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // Added to the dialog as well as to the menu bar, so that the key works while the focus is in
    // an edit or the grid.
    addAction(a);
    return a;
  };
  DetayliAra1 = barAction("DetayliAra1", L("Detaylı Ara (F12)"), L("F12"));
  dxBarButton8 = barAction("dxBarButton8", L("Süzmeyi Kilitle (F4)"), L("F4"));
  dxBarButton8->setCheckable(true);
  dxBarButton9 = barAction("dxBarButton9", L("Filitre Et (F11)"), L("F11"));
  DetayGoster1 = barAction("DetayGoster1", L("Detay Göster(F3)"), L("F3"));
  DigerDokumler1 = barAction("DigerDokumler1", L("Diğer Dökümler"), {});
  // Without this F6 and F7 would not answer from the edits or the grid, as their actions would
  // belong to the menus alone.
  addActions({RaporAl1, DetayliAl1});
  connectGuarded(ExceleAktar1, &QAction::triggered, this, [this] { ExceleAktar1Click(); });
  connectGuarded(HTMLAltar1, &QAction::triggered, this, [this] { HTMLAltar1Click(); });
  connectGuarded(WordeAktar1, &QAction::triggered, this, [this] { WordeAktar1Click(false); });
  connectGuarded(DetayliWordeAktar1, &QAction::triggered, this, [this] { WordeAktar1Click(true); });
  connectGuarded(AktifKaydiDetayliWordeAktar1, &QAction::triggered, this,
                 [this] { AktifKaydiDetayliWordeAktar1Click(); });
  connectGuarded(RaporAl1, &QAction::triggered, this, [this] { RaporAl1Click(); });
  connectGuarded(RaporDuzenle1, &QAction::triggered, this, [this] { RaporDuzenle1Click(); });
  connectGuarded(DetayliAl1, &QAction::triggered, this, [this] { DetayliAl1Click(); });
  connectGuarded(DetayliDuzenle1, &QAction::triggered, this, [this] { DetayliDuzenle1Click(); });
  connectGuarded(DetayliAra1, &QAction::triggered, this, [this] { DetayliAra1Click(); });
  connectGuarded(dxBarButton8, &QAction::toggled, this, [this] { dxBarButton8Click(); });
  connectGuarded(dxBarButton9, &QAction::triggered, this, [this] { dxBarButton9Click(); });
  connectGuarded(DetayGoster1, &QAction::triggered, this, [this] { DetayGoster1Click(); });
  connectGuarded(DigerDokumler1, &QAction::triggered, this, [this] { DigerDokumler1Click(); });

  // Filter controls.
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(L(name));
    e->installEventFilter(this);
    return e;
  };
  Label1 = namedLabel(this, "Label1", setting(L("Morva_Mod")) == L("True") ? L("&Müşt. No") : L("&Cari No"));
  Edit1 = edit("Edit1");
  // textEdited reports typing but not setText(), so writing the upper-case text back does not
  // start this again. Turkish rules turn "i" into "İ" and "ı" into "I". setText() moves the cursor
  // to the end, hence its position is put back, or typing in the middle of a code would jump.
  connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(text);
    if (upper != text) {
      const int at = Edit1->cursorPosition();
      Edit1->setText(upper);
      Edit1->setCursorPosition(at);
    }
    // In quick mode the search runs anew at each edit of the code, and openList() then matches the
    // account by prefix, since the code is still incomplete.
    if (setting(L("Hizli_Fat_Ara")) == L("True")) guard([this] { dxBarButton9Click(); });
  });
  Label1->setBuddy(Edit1);
  SpeedButton2 = speedButton(this, "SpeedButton2", L("..."), L("Cari Kart Arama"));
  Label2 = namedLabel(this, "Label2", L("&Tür"));
  Edit2 = edit("Edit2");
  Label2->setBuddy(Edit2);
  SpeedButton3 = speedButton(this, "SpeedButton3", L("..."), L("Fiş Türü Arama"));
  Label3 = namedLabel(this, "Label3", L("Tari&h"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  ComboBox1->addItems({L(kOnemsiz), L("Tarih"), L("Fatura Tarihi"), L("Sevk Tarihi")});
  ComboBox1->installEventFilter(this);
  Label3->setBuddy(ComboBox1);
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  dxDateEdit2 = dateEdit(this, "dxDateEdit2");
  dxDateEdit1->setDate(QDate::currentDate());
  dxDateEdit2->setDate(QDate::currentDate());
  Label4 = namedLabel(this, "Label4", L("&Ad"));
  Edit3 = edit("Edit3");
  Label4->setBuddy(Edit3);
  Label5 = namedLabel(this, "Label5", L("&Soyad"));
  Edit4 = edit("Edit4");
  Label5->setBuddy(Edit4);
  Label6 = namedLabel(this, "Label6", L("İşlem"));
  Edit5 = edit("Edit5");
  Edit5->setReadOnly(true);
  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName(L("CheckListBox1"));
  for (const QString& k : {Islem_Faturali_Alis, Islem_Faturali_Alis_Iade, Islem_Faturali_Perakende_Satis,
                           Islem_Faturali_Perakende_Satis_Iade, Islem_Faturali_Toptan_Satis,
                           Islem_Faturali_Toptan_Satis_Iade, Islem_Express_Kasa, Islem_Express_Iade}) {
    auto* item = new QListWidgetItem(k, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  CheckListBox1->hide();
  // Connected after the items have been ticked off above, so filling the list does not write to
  // Edit5. From then on each change of a tick rewrites the kind text.
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this] { writeKinds(); });
  Label7 = namedLabel(this, "Label7", L("&Fat. No"));
  Edit6 = edit("Edit6");
  Edit7 = edit("Edit7");
  Label7->setBuddy(Edit6);
  // A single number typed first becomes a range of that one number: 15 and an empty end turn into
  // 15 to 15. An end already typed is left alone. openList() does the same for a search started
  // before the edit is left.
  connect(Edit6, &QLineEdit::editingFinished, this, [this] {
    if (Edit7->text().isEmpty()) Edit7->setText(Edit6->text());
  });
  CheckBox1 = new QCheckBox(L("İptalleride Göster"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  CheckBox1->installEventFilter(this);
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });

  BitBtn2 = namedButton(this, "BitBtn2", L("Hepsi Peşin (F9)"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Faturayı Sil"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Fatura Kopyala (F8)"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Proforma Kopyala"));
  BitBtn5->hide();
  BitBtn1 = namedButton(this, "BitBtn1", L("OK (F2)"));
  BitBtn6 = namedButton(this, "BitBtn6", L("&Kapat"));
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { accept(); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { reject(); });
  // The buttons' keys act only while their button is there to press.
  const struct {
    const char* key;
    QPushButton* button;
  } keys[] = {{"F9", BitBtn2}, {"F8", BitBtn4}, {"F2", BitBtn1}};
  for (const auto& k : keys) {
    auto* a = new QAction(this);
    a->setShortcut(QKeySequence(L(k.key)));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QPushButton* b = k.button;
    connect(a, &QAction::triggered, this, [b] {
      if (b->isEnabled() && b->isVisible()) b->click();
    });
    addAction(a);
  }

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  const QString dateFormat = L("dd.mm.yyyy");
  // The column's name is built from its first field. prepare() later changes fieldName and caption
  // for other documents but not this name, so "dxDBGrid1Fatura_Tarih" can end up showing
  // Irsaliye_Tarih.
  auto column = [](const char* field, const char* caption, int width, bool visible = true, QString format = {}) {
    GridColumn c{L(field), L(caption), width, format};
    c.visible = visible;
    c.name = L("dxDBGrid1") + L(field);
    return c;
  };
  dxDBGrid1->setColumns({
      column("Tarih", "Tarih", 80, false, dateFormat),
      column("Fatura_Tarih", "Fatura Tarihi", 115, true, dateFormat),
      column("Fatura_No", "Fatura No", 90),
      column("Belge_No", "Belge No", 80),
      column("Islem_Turu", "İşlem Türü", 150),
      column("Cari_Kod", "Cari Kod", 80),
      column("Musteri_No", "Musteri_No", 80, false),
      column("Ad", "Ad", 130),
      column("Soyad", "Soyad", 90),
      column("Kdv_Matrah", "Kdv Matrahı", 100),
      column("Kdv", "Kdv", 70),
      column("Genel_Toplam", "Genel Toplam (TL)", 125),
      column("K_Gercek", "Kalan Miktar", 90),
      column("Kalan_Kur", "Döviz", 50),
  });
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->setRowColors(QColor(), QColor());
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxDBGrid1->view()->setSelectionMode(QAbstractItemView::SingleSelection);
  dxDBGrid1->view()->installEventFilter(this);
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { rowDoubleClicked(); }); });
  dxDBGrid1->setDataset(&TableIslem);
  // Hooks up the row colours before the first search; the searches call it again to reread the
  // profile colours.
  colours();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setMenuBar(MainMenu1);
  auto* filters = new QGridLayout;
  filters->addWidget(Label1, 0, 0);
  auto* account = new QHBoxLayout;
  account->addWidget(Edit1);
  account->addWidget(SpeedButton2);
  filters->addLayout(account, 0, 1);
  filters->addWidget(Label4, 0, 2);
  filters->addWidget(Edit3, 0, 3);
  filters->addWidget(Label5, 0, 4);
  filters->addWidget(Edit4, 0, 5);
  filters->addWidget(Label2, 1, 0);
  auto* profile = new QHBoxLayout;
  profile->addWidget(Edit2);
  profile->addWidget(SpeedButton3);
  filters->addLayout(profile, 1, 1);
  filters->addWidget(Label3, 1, 2);
  filters->addWidget(ComboBox1, 1, 3);
  auto* dates = new QHBoxLayout;
  dates->addWidget(dxDateEdit1);
  dates->addWidget(dxDateEdit2);
  filters->addLayout(dates, 1, 4, 1, 2);
  filters->addWidget(Label6, 2, 0);
  filters->addWidget(Edit5, 2, 1, 1, 3);
  filters->addWidget(Label7, 2, 4);
  auto* numbers = new QHBoxLayout;
  numbers->addWidget(Edit6);
  numbers->addWidget(Edit7);
  filters->addLayout(numbers, 2, 5);
  filters->addWidget(CheckListBox1, 3, 1, 1, 3);
  filters->addWidget(CheckBox1, 3, 4, 1, 2);
  layout->addLayout(filters);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn6);
  layout->addLayout(buttons);
  layout->addWidget(dxDBGrid1, 1);
  resize(1100, 560);
}

// The lines popup belongs to a row of this list and closes with it. The grid is a child widget,
// deleted later by the base class, so it must let go of TableIslem here.
TFormFatura_Ara::~TFormFatura_Ara() {
  if (QWidget* lines = windows::findOpen(L("TFormFat_Ara_Det"))) lines->close();
  dxDBGrid1->setDataset(nullptr);
}

// Null when the opener is another kind of window or there is none, so the actions on an invoice
// have to test it before use.
TFormSatis_Islem* TFormFatura_Ara::invoiceWindow() const { return qobject_cast<TFormSatis_Islem*>(owner_); }

// Applies the request's options, and their order counts. The combo's items are replaced before
// "Tarih_Turu" picks one of them, and the kind sets the delivery-note columns before "Tarih_Alani"
// and "No_Alani" may replace them. Anything but a modal showing sets child_, which makes a double
// click open the document instead of choosing it.
void TFormFatura_Ara::prepare(const WindowRequest& r) {
  child_ = r.showing != Showing::Modal;
  if (!r.caption.isEmpty()) setWindowTitle(r.caption);
  const QVariantHash& x = r.extra;
  if (x.contains(L("Tarih_Turleri"))) {
    ComboBox1->clear();
    ComboBox1->addItems(x.value(L("Tarih_Turleri")).toStringList());
  }
  kind_ = r.kind;
  if (!kind_.isEmpty()) {
    Edit5->setText(quotedList({kind_}));
    // A kind fixed by the opener stays fixed: eventFilter() opens the tick list just for an
    // enabled Edit5.
    Edit5->setEnabled(false);
    // A delivery note's search lists and orders by the note's date and
    // number.
    const Islem_Turu_Kurali* tur = islemTuruKurali(kind_);
    // A kind without a rule keeps the invoice's date and number columns.
    if (tur && !tur->fatura) {
      dateField_ = L("Irsaliye_Tarih");
      QVector<GridColumn> cols = dxDBGrid1->columns();
      for (GridColumn& c : cols) {
        if (c.fieldName == L("Fatura_Tarih")) {
          c.fieldName = L("Irsaliye_Tarih");
          c.caption = L("İrsaliye Tarihi");
        } else if (c.fieldName == L("Fatura_No")) {
          c.fieldName = L("Irsaliye_No");
          c.caption = L("İrsaliye No");
        }
      }
      dxDBGrid1->setColumns(cols);
    }
  }
  if (x.contains(L("Tarih_Alani"))) {
    dateField_ = x.value(L("Tarih_Alani")).toString();
    QVector<GridColumn> cols = dxDBGrid1->columns();
    for (GridColumn& c : cols)
      if (c.fieldName == L("Fatura_Tarih") || c.fieldName == L("Irsaliye_Tarih")) {
        c.fieldName = dateField_;
        c.caption = x.value(L("Tarih_Basligi"), c.caption).toString();
      }
    dxDBGrid1->setColumns(cols);
  }
  if (x.contains(L("No_Alani"))) {
    // The number the document is known by: the grid's number column shows
    // it, the range filters it, the list is ordered by it after the date.
    numberField_ = x.value(L("No_Alani")).toString();
    QVector<GridColumn> cols = dxDBGrid1->columns();
    for (GridColumn& c : cols)
      if (c.fieldName == L("Fatura_No") || c.fieldName == L("Irsaliye_No")) {
        c.fieldName = numberField_;
        c.caption = x.value(L("No_Basligi"), c.caption).toString();
      }
    dxDBGrid1->setColumns(cols);
  }
  if (x.contains(L("No_Etiketi"))) Label7->setText(x.value(L("No_Etiketi")).toString());
  // The combo is not editable, so a text missing from its items leaves the selection as it was.
  if (x.contains(L("Tarih_Turu"))) ComboBox1->setCurrentText(x.value(L("Tarih_Turu")).toString());
  for (const char* f : {"Cari_Kod", "Ad", "Soyad"}) {
    if (!x.contains(L(f))) continue;
    QLineEdit* e = QString::fromLatin1(f) == L("Cari_Kod") ? Edit1 : QString::fromLatin1(f) == L("Ad") ? Edit3 : Edit4;
    e->setText(x.value(L(f)).toString());
  }
  // The buttons that act on the invoice window only with one to act on.
  const bool invoice = invoiceWindow() != nullptr;
  for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4}) b->setEnabled(invoice);
  if (x.contains(L("Hepsi_Pesin"))) BitBtn2->setVisible(x.value(L("Hepsi_Pesin")).toBool());
  BitBtn5->setVisible(x.value(L("Proforma")).toBool());
  const QStringList hidden = x.value(L("hidden")).toStringList();
  // The captions are compared as they stand, ampersand and key included: "&Kapat" hides the last
  // button, "Kapat" hides nothing.
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6})
    if (hidden.contains(b->text())) b->hide();
  if (x.contains(L("gridShorterBy"))) gridBelow_ = x.value(L("gridShorterBy")).toInt();
  // Lists at once by the customer card's rules, see openList(true), after the fields above have
  // been filled.
  if (x.value(L("Listele")).toBool()) guard([this] { SpeedButton1Click(); });
}

// The constructor puts both date edits on today, so choosing "Tarih" is enough to limit the list
// to today's documents.
void TFormFatura_Ara::applyListTodaySetting() {
  if (setting(L("Listede_Bugun")) == L("True")) ComboBox1->setCurrentText(L("Tarih"));
}

// Ignores calls meant for another grid. A text that is no number gives 0, which resizeEvent()
// takes as no limit. child_ is set as well, so a double click opens the document.
void TFormFatura_Ara::fitGridHeight(const QString& grid, const QString& below) {
  if (grid != dxDBGrid1->objectName()) return;
  gridBelow_ = below.toInt();
  child_ = true;
  // The main menu's list: nothing here acts on an invoice window.
  for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(false);
}

void TFormFatura_Ara::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // gridBelow_ pixels of the window's height are kept free of the grid, which may still have 120:
  // a height of 560 with 200 below gives 360, a height of 250 gives 120 and not 50.
  if (gridBelow_ > 0) dxDBGrid1->setMaximumHeight(qMax(120, height() - gridBelow_));
}

// ---------------------------------------------------------------------------
// The list

void TFormFatura_Ara::openList(bool listele) {
  // Serves two callers. With listele, the customer card's list, the account is matched whole, and
  // the name, surname, cancelled box and onlyRecord_ are not read. Without it the edits count in
  // full, and in quick mode the account is a prefix.
  FaturaAraFilter f;
  f.kinds = kindsOf(Edit5->text());
  f.account = Edit1->text();
  f.accountPrefix = !listele && setting(L("Hizli_Fat_Ara")) == L("True");
  if (!listele) {
    f.name = Edit3->text();
    f.surname = Edit4->text();
    f.cancelledToo = CheckBox1->isChecked();
  }
  f.dateColumn = dateColumn(ComboBox1->currentText());
  f.from = dxDateEdit1->date();
  f.to = dxDateEdit2->date();
  f.profile = Edit2->text();
  // A range given by its first number alone is that one number, as
  // leaving the first edit makes it.
  if (Edit7->text().trimmed().isEmpty()) Edit7->setText(Edit6->text());
  // The range's column: the opener's number, else the label's; a text
  // column (an order's Sip_No) compares the typed texts as texts.
  const QString label = Label7->text();
  // When the opener named no number column, the caption of Label7 decides, compared with its
  // ampersand. An opener that sets the label to "&Pro. No" thereby switches the range to Prof_No,
  // so these captions cannot be reworded here alone.
  const QString number = !numberField_.isEmpty()  ? numberField_
                         : label == L("&Pro. No") ? L("Prof_No")
                         : label == L("Sip. No")  ? L("Sip_No")
                                                  : L("Fatura_No");
  // The kind of comparison matters: as text "100" lies between "10" and "20", as a number it does
  // not. A column named by the opener is looked up in the model; of the three standard ones Sip_No
  // is the text column.
  const bool asText = numberField_.isEmpty() ? number == L("Sip_No") : !numericColumn(number);
  // The customer card's list takes no order number.
  if (!(listele && number == L("Sip_No"))) {
    f.numberColumn = number;
    if (!Edit6->text().trimmed().isEmpty())
      f.firstNumber = asText ? QVariant(Edit6->text()) : QVariant(parsedNumber(Edit6));
    if (!Edit7->text().trimmed().isEmpty())
      f.lastNumber = asText ? QVariant(Edit7->text()) : QVariant(parsedNumber(Edit7));
  }
  // With this setting the list is held to the documents of the current staff member.
  f.staffOnly = Aktif_Islemleri_Gor == L("False");
  f.staff = Aktif_Personel_Kodu;
  if (!listele) f.record = onlyRecord_;
  f.dateField = dateField_;
  f.numberField = numberField_;
  const FaturaAraSearch s = faturaAraSearch(f);
  // A refused number or column name has thrown by now, so the former list stays on screen in that
  // case. Parameters are set after the statement that declares them.
  TableIslem.close();
  TableIslem.setSql(s.statement());
  for (const auto& [name, value] : s.params) TableIslem.setParam(name, value);
  TableIslem.open();
  colours();
}

// The two texts are set after the head as they are, so where must bring its own "Where" and
// orderBy its own "Order By". None of openList()'s conditions is added, the staff one included:
// the caller's text has to carry all limits it wants. Values belong in params.
void TFormFatura_Ara::Detayli_Suzme(const QString& where, const QVariantMap& params, const QString& orderBy) {
  TableIslem.close();
  TableIslem.setSql(L(kHead) + L("\n") + where + L("\n") + orderBy);
  for (auto it = params.begin(); it != params.end(); ++it) TableIslem.setParam(it.key(), it.value());
  TableIslem.open();
  colours();
}

// With the lock on, the fields as they are now become the kept filter, so later changes to them
// are taken along at each search; with it off, a filter kept earlier is forgotten.
void TFormFatura_Ara::dxBarButton9Click() {
  if (dxBarButton8->isChecked())
    keepFilter();
  else
    Fatura_Ara_Kilitli_Suzme = {};
  openList(false);
  // While a code is being typed in quick mode the focus must stay in Edit1, or the next letter
  // would land in the grid.
  const bool quick = setting(L("Hizli_Fat_Ara")) == L("True") && Edit1->hasFocus();
  if (!quick && isVisible()) dxDBGrid1->view()->setFocus();
}

void TFormFatura_Ara::SpeedButton1Click() { openList(true); }

// Must stay in step with restoreFilter(). The kind text is stored too but not written back:
// showEvent() uses it to tell whether the filter fits this window.
void TFormFatura_Ara::keepFilter() {
  Fatura_Ara_Suzme& k = Fatura_Ara_Kilitli_Suzme;
  k.islemler = Edit5->text();
  k.cariKod = Edit1->text();
  k.ad = Edit3->text();
  k.soyad = Edit4->text();
  k.tur = Edit2->text();
  k.tarihTuru = ComboBox1->currentText();
  k.tarih1 = dxDateEdit1->date();
  k.tarih2 = dxDateEdit2->date();
  k.noBas = Edit6->text();
  k.noSon = Edit7->text();
  k.iptaller = CheckBox1->isChecked();
}

void TFormFatura_Ara::restoreFilter() {
  const Fatura_Ara_Suzme& k = Fatura_Ara_Kilitli_Suzme;
  Edit1->setText(k.cariKod);
  Edit3->setText(k.ad);
  Edit4->setText(k.soyad);
  Edit2->setText(k.tur);
  ComboBox1->setCurrentText(k.tarihTuru);
  // An invalid date leaves the edit on the date it has.
  if (k.tarih1.isValid()) dxDateEdit1->setDate(k.tarih1);
  if (k.tarih2.isValid()) dxDateEdit2->setDate(k.tarih2);
  Edit6->setText(k.noBas);
  Edit7->setText(k.noSon);
  CheckBox1->setChecked(k.iptaller);
  // Ticking the lock would otherwise run dxBarButton8Click() and write the filter just being read.
  // The blocker holds until the end of the function.
  const QSignalBlocker quiet(dxBarButton8);
  dxBarButton8->setChecked(true);
}

void TFormFatura_Ara::dxBarButton8Click() {
  if (dxBarButton8->isChecked())
    keepFilter();
  else
    Fatura_Ara_Kilitli_Suzme = {};
}

// Rebuilds the text from all ticks instead of adding to it. With none ticked the edit becomes
// empty, which searches all of invoiceKinds().
void TFormFatura_Ara::writeKinds() {
  QStringList ticked;
  for (int i = 0; i < CheckListBox1->count(); ++i)
    if (CheckListBox1->item(i)->checkState() == Qt::Checked) ticked << CheckListBox1->item(i)->text();
  Edit5->setText(quotedList(ticked));
}

void TFormFatura_Ara::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first show alone restores and searches; showing the window again after it was hidden keeps
  // its list and fields.
  if (shown_) return;
  shown_ = true;
  const Fatura_Ara_Suzme& k = Fatura_Ara_Kilitli_Suzme;
  // A kept filter is taken back if it was kept for the same kinds: one locked in a delivery-note
  // search does not turn up in an invoice search. An empty kind text counts as nothing kept. The
  // fields are restored before the search reads them, and the row is looked for after it.
  restored_ = !k.islemler.isEmpty() && k.islemler == Edit5->text();
  if (restored_) restoreFilter();
  if (ComboBox1->currentIndex() < 0) ComboBox1->setCurrentIndex(0);
  guard([this] { dxBarButton9Click(); });
  if (restored_) positionOnOpener();
  if (!restored_ && setting(L("Hizli_Fat_Ara")) == L("True"))
    Edit3->setFocus();
  else
    dxDBGrid1->view()->setFocus();
}

// The document the opening invoice window shows.
void TFormFatura_Ara::positionOnOpener() {
  // Needs an open list and an invoice window as owner; otherwise the list stays on the row it is
  // on.
  TFormSatis_Islem* w = invoiceWindow();
  if (!w || !TableIslem.active()) return;
  const qint64 no = w->belge->kayitNo();
  if (no > 0) TableIslem.locate(L("Kayit_No"), no);
}

// Runs the statement already in TableIslem again with its parameters, so a list from
// Detayli_Suzme() is reread as it was and not replaced by the edits' filter. Since reopening loses
// the row, the document is located again by its number.
void TFormFatura_Ara::reopen(qint64 no) {
  TableIslem.close();
  TableIslem.open();
  colours();
  if (no > 0) TableIslem.locate(L("Kayit_No"), no);
}

// ---------------------------------------------------------------------------
// Row colours

void TFormFatura_Ara::colours() {
  // Reads the profiles' background and text colours into a map by name, so that painting a row
  // needs no search in the table. If the profile table cannot be opened the map stays empty and
  // the rows lose just their profile colours.
  profileColours_.clear();
  Dataset& f = DataModule1->TableFis_Turu;
  if (!f.active()) guard([&f] { f.open(); });
  if (f.active()) {
    const int at = f.recNo();
    for (int i = 1; i <= f.recordCount(); ++i) {
      f.setRecNo(i);
      profileColours_.insert(textOf(f, L("Fis_Adi")), {textOf(f, L("Renk")), textOf(f, L("Text_Renk"))});
    }
    // The table is shared through the data module, so it is put back on the record where others
    // left it.
    if (at > 0) f.setRecNo(at);
  }
  // Reads a row by its index without moving the current record, as painting must not change the
  // selection. An unknown column or a row out of range gives an empty value.
  auto valueOfRow = [this](int row, const char* field) -> QVariant {
    const Field* f = TableIslem.findField(L(field));
    if (!f || row < 0 || row >= TableIslem.recordCount()) return {};
    return TableIslem.valueAt(row, f->index());
  };
  // An open amount of zero is settled; a null one is not, since nothing is known about it.
  auto settled = [valueOfRow](int row) {
    const QVariant v = valueOfRow(row, "Kalan_Miktar");
    return !v.isNull() && qFuzzyIsNull(v.toDouble());
  };
  auto cancelled = [valueOfRow](int row) { return valueOfRow(row, "Kalan_Banka").toString() == L("True"); };
  // These functions run later, while the grid paints, so the helpers are captured by value. White
  // is the partner of the settled row's dark background below.
  dxDBGrid1->setRowTextColor([this, valueOfRow, settled](int row) -> QColor {
    if (settled(row)) return Qt::white;
    const auto c = profileColours_.value(valueOfRow(row, "Faturalandi").toString());
    if (const auto colour = colorvalue::toColor(c.second)) return *colour;
    return {};
  });
  // Cancelled goes before settled, and settled before the profile's colour. A row that is both
  // cancelled and settled gets the cancelled background with white text, because the text colour
  // looks at settled alone. A colour that cannot be read gives no background.
  dxDBGrid1->setRowBackground([this, valueOfRow, settled, cancelled](int row) -> QColor {
    if (cancelled(row)) return colorvalue::toColor(QString::number(Ayar_Iptal_Fatura_Renk)).value_or(QColor());
    if (settled(row)) return QColor(0x00, 0x80, 0x80);
    const auto c = profileColours_.value(valueOfRow(row, "Faturalandi").toString());
    return colorvalue::toColor(c.first).value_or(QColor());
  });
}

// ---------------------------------------------------------------------------
// Pickers

void TFormFatura_Ara::SpeedButton2Click() {
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Cari Kart Arama");
  QVariant chosen;
  // The search may be closed and freed while the pick runs.
  const QPointer<TFormFatura_Ara> self(this);
  const int picked = windows::exec(r, &chosen);
  if (!self) return;
  if (picked == QDialog::Accepted) {
    const QVariantMap m = chosen.toMap();
    Edit1->setText(m.value(L("Cari_Kod")).toString());
    Edit3->setText(m.value(L("Ad")).toString());
    Edit4->setText(m.value(L("Soyad")).toString());
  } else {
    // Leaving the picker without a choice empties the three fields, which makes it a way to drop
    // the account filter.
    Edit1->clear();
    Edit3->clear();
    Edit4->clear();
  }
}

void TFormFatura_Ara::SpeedButton3Click() {
  WindowRequest r{L("TFormFis_Tur_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Fiş Türü Arama");
  QVariant chosen;
  if (windows::exec(r, &chosen) == QDialog::Accepted && chosen.isValid())
    Edit2->setText(chosen.toString());
  else
    Edit2->clear();
}

void TFormFatura_Ara::DetayliAra1Click() {
  WindowRequest r{L("TFormDetay_Arama")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Detaylı Ara");
  // The filter goes along as it stands in the edits; the numbers are passed as typed texts and not
  // checked here.
  r.extra.insert(L("Islem_Turleri"), Edit5->text());
  r.extra.insert(L("Cari_Kod"), Edit1->text());
  r.extra.insert(L("Tarih_Turu"), ComboBox1->currentText());
  r.extra.insert(L("Tarih1"), dxDateEdit1->date());
  r.extra.insert(L("Tarih2"), dxDateEdit2->date());
  r.extra.insert(L("Faturalandi"), Edit2->text());
  r.extra.insert(L("Fatura_No1"), Edit6->text());
  r.extra.insert(L("Fatura_No2"), Edit7->text());
  r.extra.insert(L("Iptalleri_Goster"), CheckBox1->isChecked());
  windows::exec(r);
}

// The lines of the current row in the one lines popup.
void TFormFatura_Ara::DetayGoster1Click() {
  if (!TableIslem.active() || TableIslem.isEmpty()) return;
  const qint64 no = TableIslem.value(L("Kayit_No")).toLongLong();
  Belge_Satirlarini_Goster(this, no);
}

// ---------------------------------------------------------------------------
// Actions on the invoice window

bool TFormFatura_Ara::showInInvoiceWindow(qint64 no) {
  TFormSatis_Islem* w = invoiceWindow();
  if (!w || no <= 0) return false;
  // Kayit_Goster() may leave the invoice window on another document, so success is judged by the
  // number it then shows, in up to three tries. On false the callers must not go on: delete, copy
  // and cash payment act on whatever that window has loaded.
  for (int attempt = 0; attempt < 3; ++attempt) {
    w->Kayit_Goster(no);
    if (w->belge->kayitNo() == no) return true;
  }
  return false;
}

void TFormFatura_Ara::BitBtn2Click() {
  if (!TableIslem.active() || TableIslem.isEmpty()) return;
  // With nothing left open there is nothing to pay. The row's stored Kalan_Miktar is tested, not
  // K_Gercek, the column the grid shows as remaining.
  if (qFuzzyIsNull(numberOf(TableIslem, L("Kalan_Miktar")))) return;
  const qint64 no = TableIslem.value(L("Kayit_No")).toLongLong();
  const dialogs::FocusKeeper keep(this);
  if (showInInvoiceWindow(no)) {
    HepsiPein1Click(*invoiceWindow()->fatura);
    // Shown again so that the invoice window reads the document after the payment; the list is
    // reread below for the same reason.
    invoiceWindow()->Kayit_Goster(no);
  }
  reopen(no);
}

void TFormFatura_Ara::BitBtn3Click() {
  if (!TableIslem.active() || TableIslem.isEmpty()) return;
  const qint64 no = TableIslem.value(L("Kayit_No")).toLongLong();
  const dialogs::FocusKeeper keep(this);
  if (!showInInvoiceWindow(no)) {
    reopen(no);
    return;
  }
  TFormSatis_Islem* w = invoiceWindow();
  Dataset& h = w->belge->TableSatis_Isl_Irs;
  if (h.isEmpty()) return;
  // A fully settled invoice stays.
  Dataset& taksit = w->fatura->TableTaksitler;
  // The installment table's current amount, or 0 when there is none. A total of 500 with nothing
  // remaining and no installment returns here; with an installment of 100 it goes on to the
  // delete. An invoice whose total is 0 goes on too.
  const double taksitTutari = taksit.active() && !taksit.isEmpty() ? numberOf(taksit, L("Miktar")) : 0;
  if (numberOf(h, L("Islem_Toplam")) > 0 && qFuzzyIsNull(numberOf(h, L("Kalan_Miktar"))) &&
      qFuzzyIsNull(taksitTutari))
    return;
  // The invoice's delete: refused with payment rows, else asked.
  w->Sil1Click();
  reopen(no);
}

void TFormFatura_Ara::BitBtn4Click() {
  if (!TableIslem.active() || TableIslem.isEmpty()) return;
  if (dialogs::question(L("Faturayı Kopyalamak İstediğinize Eminmisiniz...?"), L("Fatura Kopyala")) !=
      dialogs::Answer::Yes)
    return;
  const qint64 no = TableIslem.value(L("Kayit_No")).toLongLong();
  TFormSatis_Islem* w = invoiceWindow();
  if (!w) return;
  const dialogs::FocusKeeper keep(this);
  // The invoice window's document takes the copy as its new invoice.
  if (!showInInvoiceWindow(no)) {
    reopen(no);
    return;
  }
  // Two numbers are in play: the invoice window moves to the copy, while the list is reread and
  // stays on the document it was copied from.
  const qint64 yeni = Fatura_Kopyala(*w->fatura, no);
  w->Kayit_Goster(yeni);
  reopen(no);
}

void TFormFatura_Ara::BitBtn5Click() {
  if (!TableIslem.active() || TableIslem.isEmpty()) return;
  if (dialogs::question(L("Proformayı Kopyalamak İstediğinize Eminmisiniz...?"), L("Proformayı Kopyala")) !=
      dialogs::Answer::Yes)
    return;
  const qint64 no = TableIslem.value(L("Kayit_No")).toLongLong();
  // The proforma window copies the document into a new proforma itself.
  WindowRequest r{L("TFormProforma")};
  // The opener becomes the owner, not this search, so the proforma window does not hang on a
  // dialog that may close.
  r.owner = owner_;
  r.askedBy = L("Proforma Kopyala");
  r.mode = L("Copy");
  r.extra.insert(L("Kopyalanacak_Kayit_No"), no);
  windows::open(r);
  reopen(no);
}

// ---------------------------------------------------------------------------
// Reports and exports

void TFormFatura_Ara::RaporAl1Click() {
  // The report reads TableIslem itself, so it prints the list as filtered. A template that cannot
  // be found ends the command quietly.
  std::optional<Report> report = listTemplate(L("Fatura_Ara"));
  if (!report) return;
  report->setDataset(&TableIslem);
  report->preview(this);
}

void TFormFatura_Ara::RaporDuzenle1Click() {
  std::optional<Report> report = listTemplate(L("Fatura_Ara"));
  if (!report) return;
  report->setDataset(&TableIslem);
  report->design(this);
}

// Joins headers and lines in memory: an invoice with three lines gives three rows that repeat the
// header's columns, with the line's columns under "Satis_Alt.". Rows are read by index, so the
// grid's current record does not move. The lines are queried once per listed header, which takes
// time on a long list.
QVector<QVariantMap> TFormFatura_Ara::detailRows() {
  QVector<QVariantMap> rows;
  if (!TableIslem.active()) return rows;
  const QVector<Field*> headerFields = TableIslem.fields();
  const QHash<QString, QString> headerNames = modelNames(L("Satis_Islem"));
  const QHash<QString, QString> lineNames = modelNames(L("Satis_Alt"));
  const auto named = [](const QHash<QString, QString>& names, const QString& field) {
    return names.value(field.toLower(), field);
  };
  Dataset lines(&DataModule1->ADOZNT, L("Select * From Satis_Alt Where Islem_No=:no Order By ") +
                                          Dialect::orderKey(L("Sira_Numarasi")));
  for (int r = 0; r < TableIslem.recordCount(); ++r) {
    QVariantMap header;
    for (int i = 0; i < headerFields.size(); ++i) header.insert(named(headerNames, headerFields.at(i)->fieldName()), TableIslem.valueAt(r, i));
    lines.close();
    lines.setParam(L("no"), TableIslem.valueAt(r, TableIslem.field(L("Kayit_No")).index()));
    lines.open();
    const QVector<Field*> lineFields = lines.fields();
    if (lines.isEmpty()) {
      // An invoice without lines still gets one row, its line columns empty, or it would be
      // missing from the report.
      QVariantMap row = header;
      for (Field* f : lineFields) row.insert(L("Satis_Alt.") + named(lineNames, f->fieldName()), QVariant());
      rows << row;
    }
    for (int l = 0; l < lines.recordCount(); ++l) {
      QVariantMap row = header;
      for (int i = 0; i < lineFields.size(); ++i)
        row.insert(L("Satis_Alt.") + named(lineNames, lineFields.at(i)->fieldName()), lines.valueAt(l, i));
      rows << row;
    }
  }
  return rows;
}

void TFormFatura_Ara::DetayliAl1Click() {
  std::optional<Report> report = listTemplate(L("Fatura_Ara_Detay"));
  if (!report) return;
  report->setRows(detailRows());
  report->preview(this);
}

void TFormFatura_Ara::DetayliDuzenle1Click() {
  std::optional<Report> report = listTemplate(L("Fatura_Ara_Detay"));
  if (!report) return;
  report->setRows(detailRows());
  report->design(this);
}

void TFormFatura_Ara::WordeAktar1Click(bool detayli) {
  // The name is asked first, so cancelling costs no query. The file gets RTF content under a DOC
  // name.
  const auto file = gridexport::askFileName(L("Word Dosyaları (*.DOC)|*.DOC"), L("DOC"));
  if (!file) return;
  std::optional<Report> report = listTemplate(detayli ? L("Fatura_Ara_Detay") : L("Fatura_Ara"));
  if (!report) return;
  if (detayli)
    report->setRows(detailRows());
  else
    report->setDataset(&TableIslem);
  if (!report->exportRtf(*file)) throw UserError(*file + L(" Dosyası Yazılamadı...!"), L(kTitle));
}

// The detailed export of the current document alone; the list comes back
// whole however the export ends.
void TFormFatura_Ara::AktifKaydiDetayliWordeAktar1Click() {
  if (!TableIslem.active() || TableIslem.isEmpty()) return;
  const qint64 no = TableIslem.value(L("Kayit_No")).toLongLong();
  struct Restore {
    TFormFatura_Ara* w;
    qint64 no;
    // A destructor, so it runs after a cancelled or failed export as well. onlyRecord_ is cleared
    // before the search, which would otherwise list the single document again. guard() is needed
    // because an exception leaving a destructor would end the program.
    ~Restore() {
      w->onlyRecord_ = 0;
      guard([this] {
        w->dxBarButton9Click();
        w->TableIslem.locate(L("Kayit_No"), no);
      });
    }
  } restore{this, no};
  // Set after restore exists, so that a failure in the narrowed search is undone too. The number
  // is added to the other filters by openList(), and detailRows() then finds this one header.
  onlyRecord_ = no;
  dxBarButton9Click();
  WordeAktar1Click(true);
}

void TFormFatura_Ara::ExceleAktar1Click() {
  // Exports what the grid holds, under the window's title, which an opener may have changed. No
  // file name means nothing is written.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormFatura_Ara::HTMLAltar1Click() {
  if (const auto file = gridexport::askFileName(Filtre_Html, L("HTM")))
    gridexport::saveHtml(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormFatura_Ara::DigerDokumler1Click() {
  Dataset& q = ADOQueryEvrak_Dokum;
  // Reopened at each use, so that a form added in the meantime is offered.
  q.close();
  q.open();
  WindowRequest r{L("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &q;
  r.dataField = L("Evrak_Adi");
  r.caption = L("Evrak Döküm");
  r.askedBy = L("Evrak Döküm");
  r.extra.insert(L("columnTitle"), L("Evrak Adı"));
  // The picker works on this query, and the row it stands on afterwards names the template file.
  // If that file does not load, the standard list template takes its place.
  if (windows::exec(r) != QDialog::Accepted || q.isEmpty()) return;
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), textOf(q, L("Dosya_Adi")) + L(".frf"));
  if (!report) report = listTemplate(L("Fatura_Ara"));
  if (!report) return;
  report->setDataset(&TableIslem);
  report->preview(this);
}

// ---------------------------------------------------------------------------
// Choosing and keys

void TFormFatura_Ara::rowDoubleClicked() {
  // In a modal search the double click chooses the row, like OK. Otherwise the document is opened
  // by its kind and number.
  if (!child_) {
    accept();
    return;
  }
  if (!TableIslem.active() || TableIslem.isEmpty()) return;
  const qint64 no = TableIslem.value(L("Kayit_No")).toLongLong();
  Acilacak_Kayit_No = int(no);
  struct Reset {
    // The global number is meant for the call to Evrak_Ac() alone; the destructor clears it even
    // if that call throws, so a later opening does not pick it up.
    ~Reset() { Acilacak_Kayit_No = 0; }
  } reset;
  Evrak_Ac(textOf(TableIslem, L("Islem_Turu")), double(no), 0);
}

// OK hands back the current row's number; in the main menu's list OK and
// "&Kapat" just close.
void TFormFatura_Ara::done(int result) {
  if (result == QDialog::Accepted) {
    QVariantMap choice;
    // On an empty list the choice is an empty map although the result is Accepted, so an opener
    // has to test for Kayit_No. It is set before QDialog::done(), which lets the opener go on.
    if (TableIslem.active() && !TableIslem.isEmpty()) choice = {{L("Kayit_No"), TableIslem.value(L("Kayit_No"))}};
    setProperty("choice", choice);
  }
  QDialog::done(result);
}

bool TFormFatura_Ara::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    if (watched == dxDBGrid1->view()) {
      if (k == Qt::Key_Space) {
        guard([this] { DetayGoster1Click(); });
        return true;
      }
      // In a child window Enter is not taken here and stays with the table view.
      if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !child_) {
        accept();
        return true;
      }
    } else {
      // Down leads from an edit into the list. The combo is left out because there Down moves
      // through its items.
      if (k == Qt::Key_Down && watched != ComboBox1) {
        dxDBGrid1->view()->setFocus();
        return true;
      }
      // F5 stands for the picker button beside the field; code, name and surname share the account
      // picker, which fills all three.
      if (k == Qt::Key_F5) {
        if (watched == Edit1 || watched == Edit3 || watched == Edit4) {
          guard([this] { SpeedButton2Click(); });
          return true;
        }
        if (watched == Edit2) {
          guard([this] { SpeedButton3Click(); });
          return true;
        }
      }
    }
  } else if (event->type() == QEvent::MouseButtonPress && watched == Edit5 && Edit5->isEnabled()) {
    // A click on the kind edit opens the tick list and the next one closes it. Closing writes the
    // kinds once more, so the text agrees with the ticks even if none was changed.
    CheckListBox1->setVisible(!CheckListBox1->isVisible());
    if (!CheckListBox1->isVisible()) writeKinds();
  }
  return QDialog::eventFilter(watched, event);
}
