/*
 * Finds the sale of a serial number and copies it, with the matching purchase, into the current
 * line of a repair form. A lookup builds a statement and its values, opens the pick window by
 * name, and the registered factory loads the list through Sorgu_Ac; the accepted row comes back as
 * a map from which the sale, purchase and warranty steps work. Inside the window a filter rebuilds
 * the statement from the controls and takes the opener's values from the parameters still held by
 * QuerySeri_Ara. Two serial schemes run side by side and return the same column names. The window
 * must be registered before a lookup asks for it.
 */
#include "service/Ariza_Seri_No.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QRegularExpression>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"
#include "service/ServiceUnits.h"

namespace {

// Runs left when the watched control loses the focus to another control of
// its window.
class AsnLeaveWatch : public QObject {
 public:
  // The watched control is passed as parent, so Qt deletes the watch together with it and left
  // cannot be called for a control that is gone.
  AsnLeaveWatch(QObject* parent, std::function<void()> left) : QObject(parent), left_(std::move(left)) {}

 protected:
  // The cast holds because Qt delivers FocusOut as a QFocusEvent. Returning false lets the event
  // go on to the control, which still has to do its own focus handling.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // A context menu arrives as PopupFocusReason and another window coming to the front as
      // ActiveWindowFocusReason. Without this test a message shown during a filter would take the
      // focus and start the same filter again.
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) left_();
    }
    return false;
  }

 private:
  std::function<void()> left_;
};

}  // namespace

namespace {

// The hidden label's text while no stock code was given.
const QString& asnNoStock() {
  // The constructor writes this text and filtre compares the label with it, so both must use this
  // one constant.
  static const QString s = QStringLiteral("Stok_Kodu");
  return s;
}

// The columns of every statement the list shows, spelled so on both engines.
constexpr const char* kAsnColumns[] = {"Mal_Kodu", "Fatura_Tarih", "Fatura_No", "Cari_Kod", "Seri_no",
                                       "Islem_Fiyat", "Islem_No", "Islem_Kur", "TL_Tutar"};

// The new scheme's prices are the sale line's amounts divided by its
// quantity: a line of quantity 0 would stop the whole list, so the lists
// leave such lines out (this clause) and tell how many they left.
const QString& asnNonZero() {
  // A Null quantity is kept on purpose: dividing by Null gives Null, not an error, and without the
  // second half the comparison with 0 would be unknown and drop the row. Sorgu_Ac searches
  // statements for this exact text, so it must go into them unaltered apart from the outer blanks.
  static const QString s = QStringLiteral(" and (Satis_Alt.Miktar<>0 or Satis_Alt.Miktar Is Null)");
  return s;
}
// The counterpart that Sorgu_Ac swaps in to count the lines left out. Null quantities do not match
// it, which fits, since the list shows them.
const QString& asnZero() {
  static const QString s = QStringLiteral(" and Satis_Alt.Miktar=0");
  return s;
}

// The statement the lookup opens on when its opener gives none: the units
// bought (on a purchase or a purchase invoice) from a supplier that are
// still in stock, of one product; the outgoing lines window lists them so.
QString asnDesignText() {
  // Its opener has to bind exactly Islem_Turu1, Islem_Turu2, Mal_Kodu1, Car_Kod, Durum and
  // Mal_Kodu; the product goes in twice, once for the serial row and once for the register. There
  // is no third kind here, which filtre has to allow for.
  return QStringLiteral(
      "Select Distinct(Seri_No.Mal_Kodu),Satis_Islem.Fatura_Tarih,\n"
      "Satis_Islem.Fatura_No,Satis_Islem.Cari_Kod,\n"
      "Seri_No.Seri_no,Seri_No.Islem_Fiyat,Seri_No.Islem_No,\n"
      "Seri_No.Islem_Kur,Seri_No.TL_Tutar from \n"
      "Seri_No,Satis_Alt,Satis_Islem,Barkod\n"
      "Where (Seri_No.Islem_Turu=:Islem_Turu1 or\n"
      "Seri_No.Islem_Turu=:Islem_Turu2 ) AND\n"
      "Seri_no.Mal_Kodu=:Mal_Kodu1\n"
      "and Seri_No.Cari_Kod=:Car_Kod\n"
      "and Satis_Alt.Kayit_No=Seri_No.Islem_No\n"
      "and Satis_Islem.Kayit_No=Satis_Alt.Islem_No\n"
      "and Seri_No.Seri_no in (Select Barkod From Barkod  Where\n"
      "Barkod.Durum=:Durum and Barkod.Stok_Kodu=:Mal_Kodu)");
}

// The three sale kinds the lookups list.
QVariantMap asnSaleKinds() {
  // The keys are the parameter names that both schemes' statements use; asnLookup adds the account
  // and the product to this map.
  return {{QStringLiteral("Islem_Turu1"), L("Faturalı Toptan Satış")},
          {QStringLiteral("Islem_Turu2"), L("Faturalı Perakende Satış")},
          {QStringLiteral("Islem_Turu3"), QStringLiteral("Express Kasa")}};
}

// Only the exact text "True", blanks around it aside, selects the new scheme; "true", "1" or an
// empty setting selects the old one.
bool asnNewScheme() { return setting(QStringLiteral("Seri_no_Yeni")).trimmed() == QLatin1String("True"); }

// One row of a statement, typed as the database model types its columns;
// an empty list when there is none.
QVariantList asnRow(const QString& sql, const SqlParams& params, std::initializer_list<const char*> columns) {
  // Only the first row is read, so callers wanting the latest one sort by Kayit_no descending. The
  // values come in the order of columns and callers index them by position: a list that is not
  // empty has one entry for each name asked for.
  Dataset d(&DataModule1->ADOZNT, sql);
  for (const auto& p : params) d.setParam(p.first, p.second);
  d.open();
  QVariantList out;
  if (!d.isEmpty())
    for (const char* c : columns) out << valueOf(d, QLatin1String(c));
  d.close();
  return out;
}

void asnSet(Dataset& d, const char* field, const QVariant& value) { setIfPresent(d, QLatin1String(field), value); }

// The warning once the warranty has ended: end is the warranty's last day.
void asnWarrantyPassed(const QDate& end, const QDate& today, const char* before, const char* after,
                       const QString& caption) {
  if (!end.isValid()) return;
  const qint64 days = end.daysTo(today);
  // The last day itself already warns: with end on 10 March, today 10 March gives 0 days and a
  // warning, 15 March gives 5, and 9 March gives -1 and stays silent.
  if (days < 0) return;
  dialogs::warning(L(before) + QString::number(days) + L(after), caption);
}

}  // namespace

// ---------------------------------------------------------------------------
// The statements

QString seriSatisSorgusu(bool withProduct, bool withAccount) {
  // The two flags change the set of parameters as well as the text: withProduct needs Mal_Kodu1
  // and Mal_Kodu, withAccount needs Car_Kod. The caller's values must follow the same flags,
  // because Sorgu_Ac refuses a missing value and a surplus one alike.
  QStringList s{QStringLiteral("Select Distinct(Seri_No.Mal_Kodu),Satis_Islem.Fatura_Tarih,Satis_Islem.Fatura_No,"),
                QStringLiteral("Satis_Islem.Cari_Kod,Seri_No.Seri_no,Seri_No.Islem_Fiyat,Seri_No.Islem_No,"),
                QStringLiteral("Seri_No.Islem_Kur,Seri_No.TL_Tutar from Seri_No,Satis_Alt,Satis_Islem,Barkod"),
                QStringLiteral("Where (Seri_No.Islem_Turu=:Islem_Turu1 or"),
                QStringLiteral("Seri_No.Islem_Turu=:Islem_Turu2"),
                QStringLiteral("or Seri_No.Islem_Turu=:Islem_Turu3)")};
  if (withProduct) s << QStringLiteral("AND Seri_no.Mal_Kodu=:Mal_Kodu1");
  if (withAccount) s << QStringLiteral("and Seri_No.Cari_Kod=:Car_Kod");
  s << QStringLiteral("and Satis_Alt.Kayit_No=Seri_No.Islem_No")
    << QStringLiteral("and Satis_Islem.Kayit_No=Satis_Alt.Islem_No")
    << QStringLiteral("and Seri_No.Seri_no in (Select Barkod From Barkod  Where") << QStringLiteral("Barkod.Durum=:Durum ");
  // This still belongs to the subselect, which the parenthesis below closes. It makes the register
  // entry match the product too, so an equal serial registered for another product does not count.
  if (withProduct) s << QStringLiteral("and Barkod.Stok_Kodu=:Mal_Kodu");
  s << QStringLiteral(")");
  return s.join(QLatin1Char('\n'));
}

// The aliases bring the new tables' columns to the names in kAsnColumns, so the grid and chosen()
// work unchanged on either scheme. Barkod is not joined here, hence the statement takes neither
// Durum nor Mal_Kodu, while Car_Kod is required whatever the flag says.
QString seriSatisSorgusuYeni(bool withProduct) {
  QStringList s{
      QStringLiteral("Select Distinct(Seri_No_Yeni.Urun_Kodu) as Mal_Kodu,Satis_Islem.Fatura_Tarih,Satis_Islem.Fatura_No,"),
      QStringLiteral("Satis_Islem.Cari_Kod,Seri_No_Yeni.Seri_no_Yeni As Seri_No,"
                     "(Satis_Alt.Kalan_Kdvsiz_Kendi/Satis_Alt.Miktar) As Islem_Fiyat,Seri_No_Yeni.Islem_No,"),
      QStringLiteral("Satis_Alt.Fiyat_Kur as Islem_Kur,(Satis_Alt.TLTutar/Satis_Alt.Miktar) As TL_Tutar from "
                     "Seri_No_Yeni,Satis_Alt,Satis_Islem"),
      QStringLiteral("Where (Satis_Alt.Islem_Turu=:Islem_Turu1 or"),
      QStringLiteral("Satis_Alt.Islem_Turu=:Islem_Turu2"),
      QStringLiteral("or Satis_Alt.Islem_Turu=:Islem_Turu3)")};
  if (withProduct) s << QStringLiteral("AND Satis_Alt.Mal_Kodu=:Mal_Kodu1");
  s << QStringLiteral("and Satis_Islem.Cari_Kod=:Car_Kod") << QStringLiteral("and Satis_Alt.Kayit_No=Seri_No_Yeni.Islem_No")
    << QStringLiteral("and Satis_Islem.Kayit_No=Satis_Alt.Islem_No") << asnNonZero().trimmed();
  return s.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------
// The pick window

TFormAriza_Seri_No::TFormAriza_Seri_No(QWidget* parent) : PickerDialog(parent) {
  setObjectName(QStringLiteral("FormAriza_Seri_No"));
  setWindowTitle(L("Arızalı Seri Numarası"));
  QuerySeri_Ara.name = QStringLiteral("QuerySeri_Ara");
  QuerySeri_Ara.setConnection(&DataModule1->ADOZNT);
  // The columns are named before any statement opens, so the types and display formats below have
  // something to attach to.
  for (const char* c : kAsnColumns) QuerySeri_Ara.field(QLatin1String(c));
  // In the new scheme both amounts are quotients and not table columns, so their type is stated
  // here.
  QuerySeri_Ara.setExpressionType(QStringLiteral("Islem_Fiyat"), FieldType::Float);
  QuerySeri_Ara.setExpressionType(QStringLiteral("TL_Tutar"), FieldType::Float);
  const QString fiyat = Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati;
  QuerySeri_Ara.field(QStringLiteral("Islem_Fiyat")).displayFormat = fiyat;
  QuerySeri_Ara.field(QStringLiteral("TL_Tutar")).displayFormat = fiyat;
  QuerySeri_Ara.field(QStringLiteral("Fatura_Tarih")).displayFormat = QStringLiteral("dd.mm.yyyy");

  auto* layout = new QVBoxLayout(this);
  auto* filter = new QHBoxLayout;
  filter->addWidget(namedLabel(this, "Label1", L("Seri No")));
  EditSeri_No = new QLineEdit(this);
  EditSeri_No->setObjectName(QStringLiteral("EditSeri_No"));
  EditSeri_No->setMinimumWidth(140);
  filter->addWidget(EditSeri_No, 1);
  CheckBoxTarih = new QCheckBox(L("Tarih"), this);
  CheckBoxTarih->setObjectName(QStringLiteral("CheckBoxTarih"));
  filter->addWidget(CheckBoxTarih);
  DateEdit1 = dateEdit(this, "DateEdit1");
  DateEdit2 = dateEdit(this, "DateEdit2");
  // The dates have no effect until CheckBoxTarih is ticked; ticked with the dates untouched, it
  // limits the list to today.
  DateEdit1->setDate(QDate::currentDate());
  DateEdit2->setDate(QDate::currentDate());
  DateEdit1->setFixedWidth(130);
  DateEdit2->setFixedWidth(130);
  filter->addWidget(DateEdit1);
  filter->addWidget(DateEdit2);
  BtnFiltre = namedButton(this, "BtnFiltre", L("Filitre Et"), ButtonFocus::Takes);
  filter->addWidget(BtnFiltre);
  LabelStok_Kodu = namedLabel(this, "LabelStok_Kodu", asnNoStock());
  // The label is kept only as storage: the factory writes the product code into it and filtre
  // reads it back.
  LabelStok_Kodu->hide();
  filter->addWidget(LabelStok_Kodu);
  layout->addLayout(filter);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setColumns({dxDBGrid1->makeColumn(QStringLiteral("Fatura_Tarih"), L("Fatura Tarihi"), 115),
                         dxDBGrid1->makeColumn(QStringLiteral("Cari_Kod"), L("Cari Kod"), 90),
                         dxDBGrid1->makeColumn(QStringLiteral("Mal_Kodu"), L("Mal Kodu"), 100),
                         dxDBGrid1->makeColumn(QStringLiteral("Seri_no"), L("Seri No"), 120),
                         dxDBGrid1->makeColumn(QStringLiteral("Islem_Fiyat"), L("İşlem Fiyatı"), 100),
                         dxDBGrid1->makeColumn(QStringLiteral("Islem_Kur"), L("İşlem Kuru"), 90),
                         dxDBGrid1->makeColumn(QStringLiteral("TL_Tutar"), L("YTL Tutar"), 100)});
  dxDBGrid1->setListColors();
  dxDBGrid1->setDataset(&QuerySeri_Ara);
  layout->addWidget(dxDBGrid1, 1);
  addOkCancel(layout);
  setList(dxDBGrid1);
  setTabOrder(EditSeri_No, CheckBoxTarih);

  // Sorgu_Ac reports a refused statement by throwing, and an exception must not leave a slot into
  // Qt's event loop, so the call goes through guard.
  connect(BtnFiltre, &QPushButton::clicked, this, [this] { guard([this] { Filitre(); }); });
  // Leaving "Seri No" with a serial in it (or Enter on it) filters for it,
  // each time, changed or not; not as the window closes or another window
  // comes up over it.
  const auto leftSerial = [this] {
    // Leaving an empty edit keeps the list as it stands. After clearing a serial, the button is
    // therefore what brings the wider list back.
    if (closing_ || EditSeri_No->text().isEmpty()) return;
    guard([this] { Filitre(); });
  };
  connect(EditSeri_No, &QLineEdit::returnPressed, this, leftSerial);
  EditSeri_No->installEventFilter(new AsnLeaveWatch(EditSeri_No, leftSerial));
  setFixedSize(780, 420);
}

// The grid is a child widget and is destroyed by the QWidget base, after the member QuerySeri_Ara
// has already gone. Detaching first keeps the grid from holding a dataset that no longer exists.
TFormAriza_Seri_No::~TFormAriza_Seri_No() { dxDBGrid1->setDataset(nullptr); }

void TFormAriza_Seri_No::done(int result) {
  // Closing hides the window and takes the focus from the serial edit, which would start a filter
  // in the middle of the close. The flag covers the base call and is cleared afterwards, so the
  // same window object filters normally if shown again.
  closing_ = true;
  PickerDialog::done(result);
  closing_ = false;
}

// Closes the old list, sets the text, binds and checks the values in both directions, then opens.
// When a check throws, the dataset stays closed with the new text already in it, so the earlier
// list and its statement are gone.
void TFormAriza_Seri_No::Sorgu_Ac(const QString& sql, const QVariantMap& params) {
  Dataset& q = QuerySeri_Ara;
  q.close();
  q.setSql(sql);
  const QStringList names = q.paramNames();
  SqlParams bound;
  for (const QString& name : names) {
    // QVariantMap looks keys up with regard to case, while parameter names here are matched
    // without it, so the map is searched entry by entry: :car_kod in a text finds the value
    // Car_Kod.
    const auto it = std::find_if(params.constKeyValueBegin(), params.constKeyValueEnd(),
                                 [&](const auto& p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; });
    // Only a missing key is refused. A key present with a null value passes, and filtre relies on
    // that when the previous statement had no such parameter.
    if (it == params.constKeyValueEnd())
      throw DatabaseError(QStringLiteral("QuerySeri_Ara: :%1 parametresine değer verilmedi.").arg(name));
    q.setParam(name, (*it).second);
    bound.push_back({name, (*it).second});
  }
  for (auto it = params.constBegin(); it != params.constEnd(); ++it)
    if (!names.contains(it.key(), Qt::CaseInsensitive))
      throw DatabaseError(QStringLiteral("QuerySeri_Ara: komutta :%1 parametresi yok.").arg(it.key()));
  q.open();
  // The lines the list left out for their quantity of 0, told once.
  sifir_ = 0;
  // The count reuses the list's own joins and restrictions: only the quantity clause is exchanged
  // for Satis_Alt.Miktar=0, so a date range or serial applies to it as well. Old scheme statements
  // lack the clause, at is -1, and sifir_ stays 0 without a second query.
  if (const int at = sql.indexOf(asnNonZero().trimmed()); at >= 0) {
    // Cuts the select list off at the first whole word "from", in any case. The select list holds
    // the divisions by the quantity, which would fail on just the rows being counted, so it must
    // not survive into the count.
    static const QRegularExpression from(QStringLiteral("\\bfrom\\b"), QRegularExpression::CaseInsensitiveOption);
    QString count = sql;
    count.replace(at, asnNonZero().trimmed().size(), asnZero().trimmed());
    count = QStringLiteral("Select Count(*) ") + count.mid(from.match(count).capturedStart());
    // Neither of the exchanged clauses has a parameter, so the values bound for the list fit the
    // count exactly.
    sifir_ = DataModule1->ADOZNT.scalar(count, bound).toInt();
    if (sifir_ > 0)
      dialogs::warning(L("Miktarı 0 Olan %1 Satış Satırı Listeye Alınmadı...!").arg(sifir_), L("Seri No"));
  }
}

void TFormAriza_Seri_No::Filtre_Uygula() { filtre(false); }
void TFormAriza_Seri_No::Filtre_Uygula_Yeni() { filtre(true); }
void TFormAriza_Seri_No::Filitre() { filtre(asnNewScheme()); }

// Builds text and values anew from the controls and from the parameters of the statement loaded
// last. Everything kept must be read into v before Sorgu_Ac runs, since that replaces the text the
// values hang on.
void TFormAriza_Seri_No::filtre(bool yeni) {
  Dataset& q = QuerySeri_Ara;
  const QStringList had = q.paramNames();
  const auto has = [&had](const char* name) { return had.contains(QLatin1String(name), Qt::CaseInsensitive); };
  // Whether the list is limited to an account is read from the last statement, not stored apart.
  // Because the new text has Car_Kod under the same condition, the limit survives any number of
  // filters in a row.
  const bool hesap = has("Car_Kod");
  const QString stok = LabelStok_Kodu->text();
  const bool stoklu = stok != asnNoStock() && !stok.isEmpty();
  // Gives the value bound last time, or the fallback when the last statement had no such
  // parameter; without a fallback that is a null value.
  const auto kept = [&](const char* name, const QVariant& otherwise = QVariant()) {
    return has(name) ? q.param(QLatin1String(name)) : otherwise;
  };

  QString t;
  QVariantMap v;
  if (!yeni) {
    t = QStringLiteral(
        "Select Distinct(Seri_No.Mal_Kodu),Satis_Islem.Fatura_Tarih,Satis_Islem.Fatura_No,"
        " Satis_Islem.Cari_Kod,Seri_No.Seri_no,Seri_No.Islem_Fiyat,Seri_No.Islem_No, "
        " Seri_No.Islem_Kur,Seri_No.TL_Tutar from Seri_No,Satis_Alt,Satis_Islem,Barkod "
        " Where (Seri_No.Islem_Turu=:Islem_Turu1 or "
        " Seri_No.Islem_Turu=:Islem_Turu2 "
        " or Seri_No.Islem_Turu=:Islem_Turu3 ) ");
    if (stoklu) t += QStringLiteral(" AND Seri_no.Mal_Kodu=:Mal_Kodu1 ");
    if (hesap) t += QStringLiteral(" and Seri_No.Cari_Kod=:Car_Kod ");
    t += QStringLiteral(
        " and Satis_Alt.Kayit_No=Seri_No.Islem_No "
        " and Satis_Islem.Kayit_No=Satis_Alt.Islem_No "
        " and Seri_No.Seri_no in (Select Barkod From Barkod  Where "
        " Barkod.Durum=:Durum ");
    if (stoklu) t += QStringLiteral(" and Barkod.Stok_Kodu=:Mal_Kodu");
    t += QStringLiteral(")");
    v.insert(QStringLiteral("Durum"), kept("Durum"));
    // Statements of the new scheme hold the product only as Mal_Kodu1, so the search goes from
    // Mal_Kodu to Mal_Kodu1 and at last to the label's code.
    if (stoklu) v.insert(QStringLiteral("Mal_Kodu"), kept("Mal_Kodu", kept("Mal_Kodu1", stok)));
  } else {
    t = QStringLiteral(
        "Select Distinct(Seri_No_Yeni.Urun_Kodu) As Mal_Kodu,Satis_Islem.Fatura_Tarih,Satis_Islem.Fatura_No,"
        " Satis_Islem.Cari_Kod,Seri_No_Yeni.Seri_no_Yeni As Seri_No,"
        "(Satis_Alt.Kalan_Kdvsiz_Kendi/Satis_Alt.Miktar) As Islem_Fiyat,Seri_No_Yeni.Islem_No, "
        " Satis_Alt.Fiyat_Kur As Islem_Kur,(Satis_Alt.TLTutar/Satis_Alt.Miktar) As TL_Tutar from "
        "Seri_No_Yeni,Satis_Alt,Satis_Islem "
        " Where (Satis_Alt.Islem_Turu=:Islem_Turu1 or "
        " Satis_Alt.Islem_Turu=:Islem_Turu2 "
        " or Satis_Alt.Islem_Turu=:Islem_Turu3 ) ");
    if (stoklu) t += QStringLiteral(" AND Seri_no_Yeni.Urun_Kodu=:Mal_Kodu1 ");
    if (hesap) t += QStringLiteral(" and Satis_Islem.Cari_Kod=:Car_Kod ");
    t += QStringLiteral(
        " and Satis_Alt.Kayit_No=Seri_No_Yeni.Islem_No "
        " and Satis_Islem.Kayit_No=Satis_Alt.Islem_No ");
    // Sorgu_Ac recognises a new scheme list by this clause; written in another form, the lines
    // left out would no longer be counted or told.
    t += asnNonZero();
  }
  // Both texts end at the outer Where level, the old one with its subselect closed, so the clauses
  // from here on can simply be appended for either scheme.
  if (CheckBoxTarih->isChecked()) {
    t += QStringLiteral(" and Fatura_Tarih>=:Fatura_Tarih1 and Fatura_Tarih<=:Fatura_Tarih2 ");
    // Whole days: the second date up to its last moment.
    v.insert(QStringLiteral("Fatura_Tarih1"), QDateTime(DateEdit1->date(), QTime(0, 0)));
    // An invoice stamped 15:00 on the second day is still listed; with a bound of 00:00 it would
    // drop out.
    v.insert(QStringLiteral("Fatura_Tarih2"), QDateTime(DateEdit2->date(), QTime(23, 59, 59, 999)));
  }
  // The serial is compared for equality exactly as typed, so part of a number finds nothing and
  // blanks count as characters.
  if (!EditSeri_No->text().isEmpty()) {
    t += yeni ? QStringLiteral(" and Seri_no_Yeni.Seri_No_Yeni=:Seri_No") : QStringLiteral(" and Seri_no.Seri_No=:Seri_No");
    v.insert(QStringLiteral("Seri_No"), EditSeri_No->text());
  }
  v.insert(QStringLiteral("Islem_Turu1"), kept("Islem_Turu1"));
  v.insert(QStringLiteral("Islem_Turu2"), kept("Islem_Turu2"));
  // The design text has two kinds but the rebuilt one has three, so the third parameter needs an
  // entry even when the opener gave none.
  v.insert(QStringLiteral("Islem_Turu3"), kept("Islem_Turu3", QString()));
  if (hesap) v.insert(QStringLiteral("Car_Kod"), kept("Car_Kod"));
  // The conditions here and above mirror those under which the clauses were added; if they drift
  // apart, Sorgu_Ac refuses the statement.
  if (stoklu) v.insert(QStringLiteral("Mal_Kodu1"), kept("Mal_Kodu1", kept("Mal_Kodu", stok)));
  Sorgu_Ac(t, v);
}

// Copies the current row into a map, so the choice does not depend on the window's dataset
// afterwards. A closed or empty list gives a null value, which asnLookup sees as an empty map and
// treats as nothing chosen. The const_cast is there for reading only.
QVariant TFormAriza_Seri_No::chosen() const {
  Dataset& q = const_cast<Dataset&>(QuerySeri_Ara);
  if (!q.active() || q.isEmpty()) return {};
  QVariantMap row;
  for (const char* c : kAsnColumns) row.insert(QLatin1String(c), valueOf(q, QLatin1String(c)));
  return row;
}

// ---------------------------------------------------------------------------
// The lookups

namespace {

// Works in a fixed order: pick the sale, complete the product, write the sale columns, follow the
// serial back to its purchase, check the warranty. True means a row was chosen and written, even
// when no purchase was found.
bool asnLookup(Ariza_Formu& form, QWidget* owner, bool yeni, const QDate& bugun) {
  Dataset& a = form.TableAriza_Alt;
  Dataset& h = form.TableAriza_Form;
  // An empty table passes while it is being edited, because a first line under entry is not yet a
  // stored row.
  if (!a.active() || !h.active() || (a.isEmpty() && !a.editing())) return false;
  // The name decides, not the code: a line with a code but no name is searched without a product
  // limit and gets its product from the chosen sale.
  const bool urunlu = !textOf(a, QStringLiteral("Mal_Adi")).isEmpty();
  const QString urun = textOf(a, QStringLiteral("Mal_Kodu"));

  QVariantMap values = asnSaleKinds();
  values.insert(QStringLiteral("Car_Kod"), textOf(h, QStringLiteral("Car_Kod")));
  if (urunlu) values.insert(QStringLiteral("Mal_Kodu1"), urun);
  // The new scheme's statement has no register subselect, so passing these two values there would
  // be refused as surplus.
  if (!yeni) {
    values.insert(QStringLiteral("Durum"), QStringLiteral("False"));  // sold units
    if (urunlu) values.insert(QStringLiteral("Mal_Kodu"), urun);
  }
  WindowRequest r{QStringLiteral("TFormAriza_Seri_No")};
  r.owner = owner;
  r.showing = Showing::Modal;
  r.askedBy = L("Arızalı Seri Numarası");
  r.extra.insert(QStringLiteral("dataset"), QStringLiteral("QuerySeri_Ara"));
  r.extra.insert(QStringLiteral("sql"), yeni ? seriSatisSorgusuYeni(urunlu) : seriSatisSorgusu(urunlu, true));
  r.extra.insert(QStringLiteral("params"), values);
  // Without the code in the label, the first filter in the window would drop the product clause
  // and offer other products' serials.
  if (urunlu) r.extra.insert(QStringLiteral("Stok_Kodu"), urun);
  QVariant choice;
  if (windows::exec(r, &choice) != QDialog::Accepted) return false;
  const QVariantMap row = choice.toMap();
  if (row.isEmpty()) return false;

  // Editing starts only after a row was chosen, so a cancelled window leaves the line as it was.
  if (!a.editing()) a.edit();
  // This has to come before the later steps, which read Mal_Kodu and Garanti_Suresi back from the
  // line. Without a stock card the line keeps its own values and the purchase is searched with
  // those.
  if (!urunlu) {
    const QVariantList stok = asnRow(QStringLiteral("Select Mal_Kodu, Mal_Adi, Garanti_Suresi From Stok Where Mal_Kodu=:Mal_Kodu"),
                                     {{QStringLiteral("Mal_Kodu"), row.value(QStringLiteral("Mal_Kodu"))}},
                                     {"Mal_Kodu", "Mal_Adi", "Garanti_Suresi"});
    if (!stok.isEmpty()) {
      asnSet(a, "Mal_Kodu", stok[0]);
      asnSet(a, "Mal_Adi", stok[1]);
      asnSet(a, "Garanti_Suresi", stok[2]);
    }
  }
  // Keys of the row are case-sensitive: Seri_no must be spelled as in kAsnColumns, although the
  // line's own column is written Seri_No.
  const QString seri = row.value(QStringLiteral("Seri_no")).toString();
  asnSet(a, "Seri_No", seri);
  asnSet(a, "Fatura_Tar", row.value(QStringLiteral("Fatura_Tarih")));
  asnSet(a, "Fatura_No", row.value(QStringLiteral("Fatura_No")));
  asnSet(a, "Sat_Fiyat", row.value(QStringLiteral("Islem_Fiyat")));
  asnSet(a, "Sat_Dov", row.value(QStringLiteral("Islem_Kur")));
  asnSet(a, "Sat_TL", row.value(QStringLiteral("TL_Tutar")));
  // The number stored is that of the sale line: the statements join Islem_No to
  // Satis_Alt.Kayit_No, not to the document in Satis_Islem.
  asnSet(a, "Satis_Islem_No", row.value(QStringLiteral("Islem_No")));

  // The purchase: the unit's entering row, its document line and document;
  // of several, the latest.
  const QString malKodu = textOf(a, QStringLiteral("Mal_Kodu"));
  // Holds Satis_Alt.Islem_No, the key of the purchase document in Satis_Islem. satirli records
  // separately that the line was found, since the value read may itself be null.
  QVariant alisSatiri;
  bool satirli = false;
  if (!yeni) {
    const QVariantList giris = asnRow(
        QStringLiteral("Select Islem_Fiyat, Islem_Kur, TL_Tutar, Islem_No From Seri_No Where Seri_no=:Seri_No And "
                       "Mal_Kodu=:Mal_Kodu And Islem_Turu=:Islem_Turu Order By Kayit_no Desc"),
        {{QStringLiteral("Seri_No"), seri}, {QStringLiteral("Mal_Kodu"), malKodu}, {QStringLiteral("Islem_Turu"), L("Faturalı Alış")}},
        {"Islem_Fiyat", "Islem_Kur", "TL_Tutar", "Islem_No"});
    // The old scheme keeps prices on the serial row itself, so they are written even if the
    // document line below is missing; only the supplier, invoice and warranty steps depend on that
    // line.
    if (!giris.isEmpty()) {
      asnSet(a, "Alis_Fiyat", giris[0]);
      asnSet(a, "Alis_Dov", giris[1]);
      asnSet(a, "Alis_TL", giris[2]);
      const QVariantList satir = asnRow(QStringLiteral("Select Islem_No From Satis_Alt Where Kayit_No=:Kayit_No"),
                                        {{QStringLiteral("Kayit_No"), giris[3]}}, {"Islem_No"});
      if (!satir.isEmpty()) {
        satirli = true;
        alisSatiri = satir[0];
      }
    }
  } else {
    // The new scheme's serial row gives only the link, with "+" marking the entering one; the
    // prices come from the document line it points to.
    const QVariantList giris = asnRow(
        QStringLiteral("Select Islem_No From Seri_No_Yeni Where Seri_No_Yeni=:Seri_No And Urun_Kodu=:Mal_Kodu And "
                       "Islem_Tipi=:Islem_Tipi Order By Kayit_no Desc"),
        {{QStringLiteral("Seri_No"), seri}, {QStringLiteral("Mal_Kodu"), malKodu}, {QStringLiteral("Islem_Tipi"), QStringLiteral("+")}},
        {"Islem_No"});
    if (!giris.isEmpty()) {
      const QVariantList satir =
          asnRow(QStringLiteral("Select Kalan_Kdvsiz_Kendi, Fiyat_Kur, TLTutar, Miktar, Islem_No From Satis_Alt Where "
                                "Kayit_No=:Kayit_No"),
                 {{QStringLiteral("Kayit_No"), giris[0]}}, {"Kalan_Kdvsiz_Kendi", "Fiyat_Kur", "TLTutar", "Miktar", "Islem_No"});
      if (!satir.isEmpty()) {
        satirli = true;
        alisSatiri = satir[4];
        const double miktar = satir[3].toDouble();
        // A Null quantity reads as 0 and takes the warning branch as well. Otherwise the line
        // total is spread over the units: 500 over a quantity of 4 writes 125. The currency is
        // written in both cases.
        if (miktar != 0) {
          asnSet(a, "Alis_Fiyat", satir[0].toDouble() / miktar);
          asnSet(a, "Alis_TL", satir[2].toDouble() / miktar);
        } else {
          // No unit price from a line of no quantity: the prices stay.
          dialogs::warning(L("Alış Satırının Miktarı 0 Olduğundan Alış Fiyatı Alınmadı...!"), L("Seri No"));
        }
        asnSet(a, "Alis_Dov", satir[1]);
      }
    }
  }
  if (!satirli) return true;  // no purchase found: no warranty check
  const QVariantList belge =
      asnRow(QStringLiteral("Select Musteri_No, Fatura_No, Fatura_Tarih From Satis_Islem Where Kayit_No=:Kayit_No"),
             {{QStringLiteral("Kayit_No"), alisSatiri}}, {"Musteri_No", "Fatura_No", "Fatura_Tarih"});
  if (!belge.isEmpty()) {
    asnSet(a, "Saglayici_Firma", belge[0]);
    asnSet(a, "A_Fatura_No", belge[1].isNull() ? QVariant() : QVariant(double(qint64(belge[1].toDouble()))));
    asnSet(a, "A_Fatura_Tar", belge[2]);
  }
  // The warranty: whole calendar months from the sale date.
  const double sure = numberOf(a, QStringLiteral("Garanti_Suresi"));
  const QDate satis = valueOf(a, QStringLiteral("Fatura_Tar")).toDateTime().date();
  // A period of 0 is checked and ends on the sale day; a negative one skips the check. Fractions
  // are dropped, 12.5 counting as 12 months, and addMonths settles on the month's last day when
  // needed: 31 January plus 1 month ends on the last day of February.
  if (sure > -1 && satis.isValid())
    asnWarrantyPassed(satis.addMonths(int(sure)), bugun, "Garanti Süre ", " Gün Geçmiştir", L("Geçen Garanti Süresi"));
  return true;
}

}  // namespace

bool Satis_Seri_Bul(Ariza_Formu& form, QWidget* owner, const QDate& bugun) { return asnLookup(form, owner, false, bugun); }
bool Satis_Seri_Bul_Yeni(Ariza_Formu& form, QWidget* owner, const QDate& bugun) {
  return asnLookup(form, owner, true, bugun);
}
bool Seri_Satis_Bul(Ariza_Formu& form, QWidget* owner, const QDate& bugun) {
  return asnLookup(form, owner, asnNewScheme(), bugun);
}

void Seri_Tekrar_Ariza(Ariza_Formu& form, const QDate& bugun) {
  Dataset& a = form.TableAriza_Alt;
  if (!a.active() || !a.editing()) return;
  const QString seri = textOf(a, QStringLiteral("Seri_No"));
  if (seri.trimmed().isEmpty()) return;
  // An unsaved line has no Kayit_no yet. Comparing with Null in SQL is never true and would hide
  // every earlier line, so 0 is used instead.
  const QVariant bu = valueOf(a, QStringLiteral("Kayit_no")).isNull() ? QVariant(0) : valueOf(a, QStringLiteral("Kayit_no"));
  // The latest other line of the serial: its product's descriptors only.
  const QVariantList onceki = asnRow(
      QStringLiteral("Select Mal_Kodu, Mal_Adi, Urun_Grubu, Urun_Marka, Urun_Model From Ariza_Alt Where Seri_No=:Seri_No "
                     "And Kayit_no<>:Kayit_no Order By Kayit_no Desc"),
      {{QStringLiteral("Seri_No"), seri}, {QStringLiteral("Kayit_no"), bu}},
      {"Mal_Kodu", "Mal_Adi", "Urun_Grubu", "Urun_Marka", "Urun_Model"});
  // With no other line of the serial there can be none with a followed warranty either, so the
  // second search is skipped too.
  if (onceki.isEmpty()) return;
  // Only the latest other line is compared; an older one of the same product is not looked for. A
  // different product leaves the descriptors alone, but the warranty search below still runs.
  if (onceki[0].toString() == textOf(a, QStringLiteral("Mal_Kodu"))) {
    asnSet(a, "Mal_Adi", onceki[1]);
    asnSet(a, "Urun_Grubu", onceki[2]);
    asnSet(a, "Urun_Marka", onceki[3]);
    asnSet(a, "Urun_Model", onceki[4]);
  }
  // The latest other line of the serial whose warranty is followed: its
  // period in calendar months from its form's date.
  const QVariantList takip = asnRow(
      QStringLiteral("Select Garanti_Suresi, Sira_No From Ariza_Alt Where Seri_No=:Seri_No And Garanti_TAkibi=:Evet "
                     "And Kayit_no<>:Kayit_no Order By Kayit_no Desc"),
      {{QStringLiteral("Seri_No"), seri}, {QStringLiteral("Evet"), QStringLiteral("True")}, {QStringLiteral("Kayit_no"), bu}},
      {"Garanti_Suresi", "Sira_No"});
  // takip holds the period and then Sira_No, which is the Kayit_no of the form the earlier line
  // belongs to.
  if (takip.isEmpty()) return;
  const QVariantList formu = asnRow(QStringLiteral("Select Tarih From Ariza_Form Where Kayit_no=:Kayit_no"),
                                    {{QStringLiteral("Kayit_no"), takip[1]}}, {"Tarih"});
  if (formu.isEmpty()) return;
  const QDate tarih = formu[0].toDateTime().date();
  if (!tarih.isValid()) return;
  // With a form of 10 March and a period of 6, the last day is 10 September, and on 12 September
  // the warning tells 2 days. A null period counts as 0 months and ends on the form's own date.
  asnWarrantyPassed(tarih.addMonths(int(takip[0].toDouble())), bugun, "Garanti Süresi ", " Gün Geçmiştir...!",
                    L("Garanti Süresi Bitiş"));
}

// ---------------------------------------------------------------------------

void registerAriza_Seri_NoWindows() {
  // The factory runs for each request. Without an owner the main frame becomes the parent, so the
  // window still belongs to something that will delete it.
  windows::registerWindow(QStringLiteral("TFormAriza_Seri_No"), [](const WindowRequest& request) -> QWidget* {
    auto* w = new TFormAriza_Seri_No(request.owner ? request.owner : MainFrame::instance());
    const QString stok = request.extra.value(QStringLiteral("Stok_Kodu")).toString();
    if (!stok.isEmpty()) w->LabelStok_Kodu->setText(stok);
    const QString sql = request.extra.value(QStringLiteral("sql")).toString();
    const QVariantMap params = request.extra.value(QStringLiteral("params")).toMap();
    // Params are needed even without "sql", because the design text has its own parameters to
    // fill. If opening fails, the half-made window is deleted and null returned, so no window
    // without a list is shown.
    if (!guard([&] { w->Sorgu_Ac(sql.isEmpty() ? asnDesignText() : sql, params); })) {
      delete w;
      return nullptr;
    }
    return w;
  });
}
