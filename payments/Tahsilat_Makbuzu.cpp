/*
 * Keeps the receipts of collections and payments: a header, its lines, its own exchange rates and
 * the instalments of card lines, each held in a dataset that follows the one above it. The rules
 * sit in the datasets' events, so posting a row applies them. The header is saved first; its
 * after-save prepares the rate rows and, when currency, account or rate changed, saves the lines
 * again. A saved line brings its instalments up to date, writes its account movement and
 * accounting lines, and then has the header's totals worked out anew. Flags in State stop these
 * nested saves from setting each other off.
 */
#include "payments/Tahsilat_Makbuzu.h"

#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "data/Hooks.h"
#include "data/Kur_Satirlari.h"
#include "data/QueryLists.h"
#include "platform/Database.h"

namespace {

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// A record number as decimal digits ("1170"; an empty value gives "0").
QString digits(double value) { return QString::number(value, 'f', 0); }

// Yes in the text columns is this exact spelling, which is both written to Kdv_Dur and compared
// with it; any other text counts as no.
const QString& kTrue() {
  static const QString t = QStringLiteral("True");
  return t;
}

// The link text of a new header or line: the clock as a day number, unique
// within the run.
QString linkText() { return QString::number(DataModule1->Benzersiz_Sayi(), 'f', 10); }

// The line kinds of a line's two voucher lines.
const QString& kDebitLine() {
  static const QString t = QStringLiteral("MUH_KOD");
  return t;
}
const QString& kCreditLine() {
  static const QString t = QStringLiteral("MUH_KS_KOD");
  return t;
}

// The values a total is made of, read from a saved line.
struct TotalLine {
  // Both are as the line holds them: the amount in the line's own currency and the VAT as a
  // percentage. Toplam_Hesapla converts the amount and splits the VAT off or adds it.
  double miktar = 0, kdv = 0;
  QString doviz, kdvDur;
};

}  // namespace

// What the event handlers need to know about each other while one save runs inside another. The
// flags are raised through QScopedValueRollback, so each drops back even when a refusal leaves the
// save by an exception.
struct Tahsilat_Makbuzu::State {
  // Held while a receipt's lines are deleted with it: no totals per line.
  bool deletingReceipt = false;
  // Held while the header's after-save saves every line again.
  bool resavingLines = false;
  // Held while a line's save or delete posts the header with its totals.
  bool savingTotals = false;
  // Held while the header's own after-save runs.
  bool headerAfterSave = false;
  // The receipt shown before a new one was begun; shown again when the new
  // one is given up.
  qint64 shownBeforeNew = 0;
  // The plan a channel pick asks the current line's save to write in place
  // of the line's instalments.
  struct Plan {
    int n = 0;
    // The amount before the customer's rate comes off. With Tutar 1000 and a rate of 3 the line's
    // Miktar is 970, while the plan still shares out 1000.
    double brut = 0;
    Kart_Kanali kanal;
  };
  // Lives only for the one post that Kanal_Uygula starts. lineAfterPost takes it out as it reads
  // it, so a later save of the same line cannot build the instalments a second time.
  std::optional<Plan> channelPlan;
};

// ---------------------------------------------------------------------------
// Datasets

Tahsilat_Makbuzu::Tahsilat_Makbuzu(Connection& connection)
    : TableIslem_Turu(&connection, QStringLiteral("Select * From Islem_Turu Order By Kayit_No")),
      TableTahsilatMak(&connection, QStringLiteral("Select * From TahsilatMak Where Kayit_No=:Kayit_No")),
      TableTahsilat_Alt(&connection,
                        QStringLiteral("Select * From Taksilat_Alt Where Makbuz_No=:Kayit_no Order By Kayit_no")),
      TableTahsilatKur(&connection, QStringLiteral("Select * From TahsilatKur Where Tahsilat_no=:Kayit_No Order By ") +
                                        Dialect::orderKey(QStringLiteral("Doviz")) + QStringLiteral(", Kayit_No")),
      ADOQueryVisa_Taksit(&connection,
                          QStringLiteral("Select * From Visa_Taksiti Where Islem_No=:Kayit_no Order By Kayit_no")),
      c_(connection),
      s_(std::make_unique<State>()) {
  TableIslem_Turu.name = QStringLiteral("TableIslem_Turu");
  TableTahsilatMak.name = QStringLiteral("TableTahsilatMak");
  TableTahsilat_Alt.name = QStringLiteral("TableTahsilat_Alt");
  TableTahsilatKur.name = QStringLiteral("TableTahsilatKur");
  ADOQueryVisa_Taksit.name = QStringLiteral("ADOQueryVisa_Taksit");
  // Number 0 stands for no receipt, so the header can be opened before one is chosen and comes up
  // empty, and the details that take their parameter from it follow.
  TableTahsilatMak.setParam(QStringLiteral("Kayit_No"), 0);
  TableTahsilatMak.setUpdateTable(QStringLiteral("TahsilatMak"));
  TableTahsilat_Alt.setUpdateTable(QStringLiteral("Taksilat_Alt"));
  TableTahsilatKur.setUpdateTable(QStringLiteral("TahsilatKur"));
  ADOQueryVisa_Taksit.setUpdateTable(QStringLiteral("Visa_Taksiti"));

  // The header's saves change neither its lines nor its rate rows but where
  // its after-save writes them, and that reads them again itself.
  TableTahsilat_Alt.setParamsFrom(&TableTahsilatMak);
  TableTahsilat_Alt.keepOnMasterSave = true;
  TableTahsilatKur.setParamsFrom(&TableTahsilatMak);
  TableTahsilatKur.keepOnMasterSave = true;
  ADOQueryVisa_Taksit.setParamsFrom(&TableTahsilat_Alt);
  ADOQueryVisa_Taksit.keepOnMasterSave = true;

  // The columns the rules and the window name keep the model's spelling on
  // every engine (PostgreSQL would give a "Select *" in lower case), and
  // what a window sets on them (formats, masks) stays across every open.
  const auto declare = [](Dataset& d, std::initializer_list<const char*> names) {
    for (const char* n : names) d.field(QLatin1String(n));
  };
  declare(TableIslem_Turu, {"Kayit_No", "Islem_Turu"});
  declare(TableTahsilatMak, {"Kayit_No", "Makbuz_No", "Islem_Turu", "Musteri_No", "Cari_Kod", "Ad", "Soyad", "Tel",
                             "Muhasebe_Kodu", "Tarih", "Doviz", "Kur", "Toplam", "KDVToplam", "Kdv", "GToplam",
                             "Aciklama", "Cari_Kod1"});
  declare(TableTahsilat_Alt,
          {"Kayit_No", "Makbuz_No", "Miktar", "Doviz", "Vade_Tarihi", "Aciklama", "Odeme_Sekli", "Kasa_Kodu", "Hesap_No",
           "Cevrilecek", "Cevrilecek_Dov", "TLTutar", "Kdv", "Kdv_Dur", "Tarih", "Car_Kod", "Ad", "Soyad", "Telefon",
           "Islem_Turu", "Muhasebe_Kodu", "Krs_Muhs_Kodu", "Banka_Hesap", "Visa_Hesap_Adi", "Mst_Oran", "Bnk_Oran",
           "Bnk_Taksit"});
  declare(TableTahsilatKur, {"Kayit_No", "Tahsilat_No", "Doviz", "Kisaltma", "Kur"});
  declare(ADOQueryVisa_Taksit, {"Kayit_no", "Islem_No", "Bnk_Vade", "Bnk_Ytn_Fiyat", "Fiyat", "Taksit"});

  // The lines' labels, in every grid and export that shows them.
  for (const auto& [name, label] : {std::pair{"Vade_Tarihi", "Vade Tarihi"}, std::pair{"Aciklama", "Açıklama"},
                                    std::pair{"Kdv_Dur", "Kdv Durum"}})
    TableTahsilat_Alt.field(QLatin1String(name)).displayLabel = QString::fromUtf8(label);
  // An instalment shows its line's channel name and currency.
  ADOQueryVisa_Taksit.addLookupField(QStringLiteral("Hesap_Numarasi"), FieldType::String, &TableTahsilat_Alt,
                                     QStringLiteral("Islem_No"), QStringLiteral("Kayit_No"),
                                     QStringLiteral("Visa_Hesap_Adi"));
  ADOQueryVisa_Taksit.addLookupField(QStringLiteral("Doviz"), FieldType::String, &TableTahsilat_Alt,
                                     QStringLiteral("Islem_No"), QStringLiteral("Kayit_No"), QStringLiteral("Doviz"));

  wireHeader();
  wireLines();
  ADOQueryVisa_Taksit.onNewRecord = [this](Dataset& d) {
    // The new instalment belongs to the current line, which must therefore be saved and carry its
    // number before rows are appended.
    d.field(QStringLiteral("Islem_No")).setValue(valueOf(TableTahsilat_Alt, QStringLiteral("Kayit_No")));
  };
  ADOQueryVisa_Taksit.afterPost = [this](Dataset& d) { instalmentAfterPost(d); };
  // Covers a row deleted through the dataset. deleteInstalments removes the rows by a statement,
  // which does not pass through this event, and so it deletes their bank movements itself.
  ADOQueryVisa_Taksit.beforeDelete = [this](Dataset& d) {
    const QString key = instalmentMovementKey(valueOf(d, QStringLiteral("Islem_No")).toLongLong(),
                                              valueOf(d, QStringLiteral("Kayit_no")).toLongLong());
    if (!key.isEmpty()) Cari_Hareket_Sil(key);
  };
  TableTahsilatKur.onNewRecord = [this](Dataset& d) {
    d.field(QStringLiteral("Tahsilat_No")).setValue(valueOf(TableTahsilatMak, QStringLiteral("Kayit_No")));
  };
}

Tahsilat_Makbuzu::~Tahsilat_Makbuzu() {
  // Details first: each listens to the dataset above it.
  ADOQueryVisa_Taksit.close();
  TableTahsilatKur.close();
  TableTahsilat_Alt.close();
  TableTahsilatMak.close();
  TableIslem_Turu.close();
}

// Empty while the kind table is closed or has no rows. The cast is there because the dataset is
// read through members that are not const; nothing is changed.
QString Tahsilat_Makbuzu::kind() const {
  Dataset& k = const_cast<Dataset&>(TableIslem_Turu);
  if (!k.active() || k.isEmpty()) return {};
  return textOf(k, QStringLiteral("Islem_Turu"));
}

// Gives 0 for a closed or empty header and for a receipt still being entered. Callers take any
// value above 0 as proof that a saved receipt is shown, which lines, rate rows and navigation all
// depend on.
qint64 Tahsilat_Makbuzu::kayitNo() const {
  Dataset& h = const_cast<Dataset&>(TableTahsilatMak);
  if (!h.active() || h.isEmpty() || h.state() == DatasetState::Insert) return 0;
  return valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
}

// The receipt's own kind wins over the kind table's row, because Makbuz_Ac opens a receipt by
// number without looking at its kind. Only a receipt without a kind falls back to the table.
QString Tahsilat_Makbuzu::receiptKind() {
  const QString k = textOf(TableTahsilatMak, QStringLiteral("Islem_Turu"));
  return k.isEmpty() ? kind() : k;
}

// ---------------------------------------------------------------------------
// Kind and navigation

bool Tahsilat_Makbuzu::Tur_Sec(const QString& tur) {
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
  // The kind table has to stand on the new kind before Ilk runs, since Ilk asks kind() which
  // receipts to look among. An unknown kind gives false and the shown receipt stays.
  if (!TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), tur)) return false;
  Ilk();
  return true;
}

// The one place that changes the shown receipt. The header is opened again under the new number,
// and details not yet open are opened after it, in order, since the instalments follow the lines.
// A key of 0 gives an empty header. Nothing pending is saved here, so the navigation calls
// leaveEditing first.
void Tahsilat_Makbuzu::show(qint64 key) {
  Dataset& h = TableTahsilatMak;
  h.close();
  h.setParam(QStringLiteral("Kayit_No"), key);
  h.open();
  for (Dataset* d : {&TableTahsilat_Alt, &TableTahsilatKur, &ADOQueryVisa_Taksit})
    if (!d->active()) d->open();
}

namespace {

// The order of the receipts of a kind: date, number, record number; an
// empty date or number before every other.
// The columns of a chosen channel the plan reads, as Kart_Kanali_Oku reads
// them from a channel row.
Kart_Kanali channelOf(const QVariantMap& row) {
  Kart_Kanali k;
  k.Visa_Oran = row.value(QStringLiteral("Visa_Oran")).toDouble();
  k.Mus_Visa_Oran = row.value(QStringLiteral("Mus_Visa_Oran")).toDouble();
  // Rounded rather than cut off, so a day count that arrives as 29.9999 stays 30.
  k.Vade_Gun = int(std::lround(row.value(QStringLiteral("Vade_Gun")).toDouble()));
  k.Odeme_Tar_Sekli = row.value(QStringLiteral("Odeme_Tar_Sekli")).toString();
  k.Taksit_Arasi_Gun = int(std::lround(row.value(QStringLiteral("Taksit_Arasi_Gun")).toDouble()));
  k.Tatil_Politikasi = row.value(QStringLiteral("Tatil_Politikasi")).toString();
  k.Tam_Ay = row.value(QStringLiteral("Tam_Ay")).toString() == QLatin1String("True");
  return k;
}

// The key prefix of an instalment's bank movement.
const QString& kInstalmentKeyPrefix() {
  static const QString t = QStringLiteral("TVisa");
  return t;
}

// Database engines do not agree on where empty values sort. Replacing them with a fixed lowest
// value gives the same order everywhere and also lets neighbour compare them with > and <, which a
// null would never satisfy.
const QString kTarihSirasi = QStringLiteral("COALESCE(Tarih, :Bos_Tarih)");
const QString kNumaraSirasi = QStringLiteral("COALESCE(Makbuz_No, :Bos_Numara)");
// Below every receipt number (and within what a bound number may be).
constexpr double kBosNumara = -999999999999999.0;

SqlParams orderParams(const QString& tur) {
  return {{QStringLiteral("Islem_Turu"), tur},
          {QStringLiteral("Bos_Tarih"), QDateTime(QDate(1000, 1, 1), QTime(0, 0))},
          {QStringLiteral("Bos_Numara"), kBosNumara}};
}

// No row gives 0. Ilk and Son pass that on to show, which opens an empty receipt for a kind that
// has none, while neighbour reads it as the end of the list.
qint64 firstKey(Connection& c, const QString& sql, const SqlParams& params) {
  const QVariant v = c.scalar(sql, params);
  return v.isValid() ? v.toLongLong() : 0;
}

}  // namespace

void Tahsilat_Makbuzu::leaveEditing() {
  // What is pending is saved as the save command saves it: the header
  // first (a line waits for its receipt), then the line. A refusal keeps
  // the receipt shown and what was typed.
  Kaydet();
  if (TableTahsilatMak.editing() || TableTahsilat_Alt.editing()) abortOperation();
}

void Tahsilat_Makbuzu::Ilk() {
  leaveEditing();
  show(firstKey(c_,
                QStringLiteral("Select Kayit_No From TahsilatMak Where Islem_Turu=:Islem_Turu Order By %1, %2, "
                               "Kayit_No Limit 1")
                    .arg(kTarihSirasi, kNumaraSirasi),
                orderParams(kind())));
}

void Tahsilat_Makbuzu::Son() {
  leaveEditing();
  show(firstKey(c_,
                QStringLiteral("Select Kayit_No From TahsilatMak Where Islem_Turu=:Islem_Turu Order By Kayit_No Desc "
                               "Limit 1"),
                {{QStringLiteral("Islem_Turu"), kind()}}));
}

void Tahsilat_Makbuzu::neighbour(bool next) {
  leaveEditing();
  const qint64 current = kayitNo();
  if (current <= 0) {
    // Without a saved receipt there is no place to step from, so stepping forward goes to Son and
    // stepping back to Ilk.
    next ? Son() : Ilk();
    return;
  }
  Dataset& h = TableTahsilatMak;
  const QDateTime tarih = h.field(QStringLiteral("Tarih")).asDateTime();
  const QVariant numara = valueOf(h, QStringLiteral("Makbuz_No"));
  SqlParams p = orderParams(kind());
  // An empty date or number gets the same lowest value the order expressions give it, so the shown
  // receipt is compared at the very place where the query sorts it.
  p.append({QStringLiteral("Tarih"), tarih.isValid() ? tarih : QDateTime(QDate(1000, 1, 1), QTime(0, 0))});
  p.append({QStringLiteral("Makbuz_No"), numara.isNull() ? kBosNumara : numara.toDouble()});
  p.append({QStringLiteral("Kayit_No"), current});
  const QString lt = next ? QStringLiteral(">") : QStringLiteral("<");
  const QString dir = next ? QString() : QStringLiteral(" Desc");
  // Compares date first, then number, then record number, so receipts with the same date and
  // number are still stepped through one by one. Forward from number 12, record 40, a receipt of
  // the same day with number 12 and record 41 comes next, before number 13. Backward both the
  // comparisons and the sort are turned round, so the first row is the nearest one in either
  // direction.
  const QString sql =
      QStringLiteral("Select Kayit_No From TahsilatMak Where Islem_Turu=:Islem_Turu and (%1 %3 :Tarih or (%1 = :Tarih "
                     "and (%2 %3 :Makbuz_No or (%2 = :Makbuz_No and Kayit_No %3 :Kayit_No)))) Order By %1%4, %2%4, "
                     "Kayit_No%4 Limit 1")
          .arg(kTarihSirasi, kNumaraSirasi, lt, dir);
  const qint64 found = firstKey(c_, sql, p);
  // At either end the receipt shown stays.
  show(found > 0 ? found : current);
}

void Tahsilat_Makbuzu::Onceki() { neighbour(false); }

void Tahsilat_Makbuzu::Sonraki() { neighbour(true); }

bool Tahsilat_Makbuzu::Makbuz_Ac(qint64 key) {
  leaveEditing();
  show(key);
  // False means that no receipt has this number; the header and its details are then left open and
  // empty.
  return !TableTahsilatMak.isEmpty();
}

// ---------------------------------------------------------------------------
// Header

void Tahsilat_Makbuzu::Yeni() {
  Dataset& h = TableTahsilatMak;
  leaveEditing();
  // Remembered after leaveEditing, when the shown receipt is surely saved, and before show(0)
  // empties the header. The header's afterCancel uses it to bring that receipt back.
  s_->shownBeforeNew = kayitNo();
  // The new receipt starts without lines and rate rows: the details follow
  // an empty header.
  show(0);
  h.append();
}

// Copies the chosen account into the header and leaves it in edit; saving is up to the caller. A
// closed header is opened empty first.
void Tahsilat_Makbuzu::Hesap_Aktar(const Hesap& hesap) {
  Dataset& h = TableTahsilatMak;
  if (!h.active()) show(0);
  if (!h.editing()) h.edit();
  h.field(QStringLiteral("Musteri_No")).setValue(hesap.Musteri_No);
  h.field(QStringLiteral("Cari_Kod")).setValue(hesap.Cari_Kod);
  h.field(QStringLiteral("Ad")).setValue(hesap.Ad);
  h.field(QStringLiteral("Soyad")).setValue(hesap.Soyad);
  h.field(QStringLiteral("Tel")).setValue(hesap.Tel);
  setIfPresent(h, QStringLiteral("Muhasebe_Kodu"), hesap.Muhasebe_Kodu);
  // Set last, and only when the account names a currency, so otherwise the header keeps its own.
  // Changing it runs the Doviz rule, which also replaces the header's Kur.
  if (!hesap.Doviz.isEmpty()) h.field(QStringLiteral("Doviz")).setValue(hesap.Doviz);
}

// Saves the header and then the line, and the order matters: lineBeforePost ends the operation
// while the header is still being changed. The account is checked before the transaction begins,
// so that refusal leaves nothing to roll back.
void Tahsilat_Makbuzu::Kaydet() {
  Dataset& h = TableTahsilatMak;
  if (h.editing()) {
    if (textOf(h, QStringLiteral("Musteri_No")).trimmed().isEmpty()) refuseWithoutAccount();
    // Spans the header's row and everything its after-save writes: rate rows, lines, movements and
    // totals. A refusal in one of them takes the header's change back in the database too.
    Transaction t(c_);
    // Puts the totals into the pending header so that they are saved with it. For a new receipt it
    // returns at once, as there are no saved lines yet. When currency or rate changed,
    // headerAfterSave works them out once more with the new rate rows.
    Toplam_Hesapla();
    h.post();
    t.commit();
  }
  if (!h.editing() && TableTahsilat_Alt.editing()) TableTahsilat_Alt.post();
}

void Tahsilat_Makbuzu::refuseWithoutAccount() {
  throw UserError(QStringLiteral("Müşteri Bilgilerini Lütfen Giriniz...!"), QStringLiteral("Müşteri Bilgisi"));
}

// What is pending is given up first, the line before the header. A receipt never saved is only
// cancelled, since there is no row to delete, and its cancel brings back the receipt shown before
// it. The confirmation question is not asked here.
void Tahsilat_Makbuzu::Makbuz_Sil() {
  Dataset& h = TableTahsilatMak;
  if (TableTahsilat_Alt.editing()) TableTahsilat_Alt.cancel();
  if (h.state() == DatasetState::Insert) {
    h.cancel();
    return;
  }
  if (h.editing()) h.cancel();
  if (!h.active() || h.isEmpty()) return;
  h.deleteRecord();
}

void Tahsilat_Makbuzu::lockHeader(qint64 key) {
  const QString kilit = c_.dialect().forUpdate();
  // Engines whose dialect has no row lock give an empty text, and the step is left out. Elsewhere
  // the header's row is taken first by header saves, line saves and deletes alike, so two users at
  // the same receipt wait for each other instead of locking in opposite orders.
  if (key <= 0 || kilit.isEmpty()) return;
  c_.exec(QStringLiteral("Select Kayit_No From TahsilatMak Where Kayit_No=:Kayit_No") + kilit,
          {{QStringLiteral("Kayit_No"), key}});
}

// Removes the rows that name the receipt as a whole, those with Alt_Islem_No 0. The kind is part
// of the condition, because the number alone is not taken as enough to tell the records apart.
void Tahsilat_Makbuzu::removeOpenItemLinks(qint64 key, const QString& tur) {
  c_.exec(QStringLiteral("Delete From Hesap_Kapat_Tablo Where Ana_Islem_No=:Ana_Islem_No and Alt_Islem_No=0 and "
                         "Islem_Turu=:Islem_Turu"),
          {{QStringLiteral("Ana_Islem_No"), key}, {QStringLiteral("Islem_Turu"), tur}});
}

double Tahsilat_Makbuzu::headerRate(const QString& doviz) {
  // The receipt's own rate row of the currency, else the company's rate of
  // the receipt's date; 1 when there is none.
  if (const std::optional<double> row = rateRow(doviz); row && *row != 0) return *row;
  const QDateTime tarih = TableTahsilatMak.field(QStringLiteral("Tarih")).asDateTime();
  const double kur = companyRate(doviz, tarih.isValid() ? tarih.date() : QDate::currentDate());
  // The header's totals are multiplied by this rate, so a missing one must not become 0, which
  // would wipe out the amounts in local currency.
  return kur != 0 ? kur : 1.0;
}

void Tahsilat_Makbuzu::wireHeader() {
  Dataset& h = TableTahsilatMak;
  h.onNewRecord = [this](Dataset& d) {
    d.field(QStringLiteral("Tarih")).setValue(today());
    d.field(QStringLiteral("Cari_Kod1")).setValue(linkText());
    d.field(QStringLiteral("Islem_Turu")).setValue(kind());
    // Setting the default currency runs the Doviz rule below, so a new receipt starts with a rate
    // as well.
    d.field(QStringLiteral("Doviz")).setValue(setting(QStringLiteral("Islem_Kur")));
  };
  // A new currency brings its rate.
  h.field(QStringLiteral("Doviz")).onChange = [this](Field& f) {
    const QString doviz = f.asString();
    if (doviz.isEmpty()) return;
    f.dataset().field(QStringLiteral("Kur")).setValue(headerRate(doviz));
  };
  // Runs for every post of the header, including the one Toplam_Hesapla makes, and so repeats the
  // account check that Kaydet made for its own path.
  h.beforePost = [this](Dataset& d) {
    if (textOf(d, QStringLiteral("Musteri_No")).trimmed().isEmpty()) refuseWithoutAccount();
    if (d.state() == DatasetState::Edit) {
      // The header's row comes before the counters and the lines' rows.
      lockHeader(valueOf(d, QStringLiteral("Kayit_No")).toLongLong());
      return;
    }
    // A new receipt takes its number when it is saved, unless one was typed.
    const QVariant no = valueOf(d, QStringLiteral("Makbuz_No"));
    // A typed 0 counts as no number. Payments and collections draw from separate counters, and the
    // receipt takes the drawn value plus one: 1169 gives receipt 1170. Drawing only at the save
    // means a receipt given up uses no number.
    if (no.isNull() || no.toDouble() == 0) {
      const QString counter = textOf(d, QStringLiteral("Islem_Turu")) == Islem_Tediye ? QStringLiteral("Tediye_Num")
                                                                                        : QStringLiteral("Tahsilat_Num");
      d.field(QStringLiteral("Makbuz_No")).setValue(drawCounter(counter) + 1);
    }
  };
  h.afterPost = [this](Dataset&) {
    // The post that only stores totals ends here. Without this it would run the whole after-save
    // again for a change that came from the lines in the first place.
    if (s_->savingTotals) return;
    QScopedValueRollback<bool> running(s_->headerAfterSave, true);
    headerAfterSave();
  };
  h.beforeDelete = [this](Dataset&) { receiptBeforeDelete(); };
  h.afterCancel = [this](Dataset& d) {
    // A new receipt given up: the one shown before comes back.
    const qint64 before = std::exchange(s_->shownBeforeNew, 0);
    // Only a cancelled new receipt leaves the header empty. Cancelling a change to a saved receipt
    // leaves its row in place, and nothing is reopened.
    if (d.isEmpty() && before > 0) show(before);
  };
}

// Decides from the old and new values how far a change of the header must reach. A new date alone
// is carried over by statements in Tarih_Aktar; a new currency, account or rate needs every line
// saved again; when none of these changed, the lines are left alone.
void Tahsilat_Makbuzu::headerAfterSave() {
  Dataset& h = TableTahsilatMak;
  const qint64 key = valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
  if (key <= 0) return;
  s_->shownBeforeNew = 0;
  // The statement follows the saved receipt, so reading it again finds it.
  h.setParam(QStringLiteral("Kayit_No"), key);

  // What the header was when its change began (all empty for a new one).
  const QString eskiDoviz = oldValueOf(h, QStringLiteral("Doviz")).toString();
  const QString eskiCari = oldValueOf(h, QStringLiteral("Cari_Kod")).toString();
  const double eskiKur = oldValueOf(h, QStringLiteral("Kur")).toDouble();
  const QDate eskiTarih = oldValueOf(h, QStringLiteral("Tarih")).toDate();
  const QString doviz = textOf(h, QStringLiteral("Doviz"));
  const QString cari = textOf(h, QStringLiteral("Cari_Kod"));
  const double kur = numberOf(h, QStringLiteral("Kur"));
  const QDate tarih = valueOf(h, QStringLiteral("Tarih")).toDate();
  const QString tur = receiptKind();

  const bool ayniDoviz = eskiDoviz.isEmpty() || eskiDoviz == doviz;
  const bool ayniCari = eskiCari.isEmpty() || eskiCari == cari;
  // A new receipt has no old rate, so this is false for it, and it always takes the longer path
  // below, which reads its lines under the new number. An old rate of 0 is treated the same way.
  const bool ayniKur = eskiKur != 0 && eskiKur == kur;

  // Every save brings the rate rows along: a receipt without them gets
  // them, and its own currency's row takes the header's rate.
  Kur_Tablosu_Hazirla();
  if (ayniDoviz && ayniCari && ayniKur) {
    if (eskiTarih != tarih) {
      removeOpenItemLinks(key, tur);
      Tarih_Aktar(eskiTarih);
    }
    return;
  }
  // A change of the rate alone keeps the open-item links; another currency or another account
  // removes them.
  if (!ayniDoviz || !ayniCari) removeOpenItemLinks(key, tur);
  resaveLines();
  // With only the account changed the amounts are the same, so the totals can stay. The lines' own
  // saves do not work them out here, because resavingLines holds them back.
  if (!(ayniDoviz && ayniKur)) Toplam_Hesapla();
}

// Posts each line unchanged so that its before-save and after-save events run: the line takes over
// the header's account, date and currency, its converted amounts are worked out again and its
// movement is rewritten. The flag keeps each line from recalculating the totals.
void Tahsilat_Makbuzu::resaveLines() {
  Dataset& lines = TableTahsilat_Alt;
  QScopedValueRollback<bool> mark(s_->resavingLines, true);
  // A line being typed is saved with the header.
  if (lines.editing()) lines.post();
  const QVariant current = lines.active() && !lines.isEmpty() ? valueOf(lines, QStringLiteral("Kayit_No")) : QVariant();
  // Read again from the table, so that the loop meets exactly the saved lines of this receipt,
  // also when the header has just received its number.
  lines.close();
  lines.open();
  for (lines.first(); !lines.eof(); lines.next()) {
    EditScope line(lines);
    line.post();
  }
  if (current.isValid()) lines.locate(QStringLiteral("Kayit_No"), current);
}

void Tahsilat_Makbuzu::receiptBeforeDelete() {
  Dataset& h = TableTahsilatMak;
  Dataset& lines = TableTahsilat_Alt;
  const qint64 key = valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
  if (key <= 0) return;
  lockHeader(key);
  {
    QScopedValueRollback<bool> deleting(s_->deletingReceipt, true);
    if (lines.editing()) lines.cancel();
    lines.close();
    lines.open();
    // Deletes row by row instead of by one statement, because each line's beforeDelete must remove
    // its movement, accounting lines and instalments. The first row is taken each time until none
    // is left.
    while (!lines.isEmpty()) {
      lines.first();
      lines.deleteRecord();
    }
  }
  c_.exec(QStringLiteral("Delete From TahsilatKur Where Tahsilat_No=:Tahsilat_No"),
          {{QStringLiteral("Tahsilat_No"), key}});
  removeOpenItemLinks(key, receiptKind());
}

// ---------------------------------------------------------------------------
// Rates, conversion and totals

std::optional<double> Tahsilat_Makbuzu::rateRow(const QString& doviz) {
  Dataset& r = TableTahsilatKur;
  // A receipt being entered has no rows yet (the rows shown are another's).
  if (!r.active() || TableTahsilatMak.state() == DatasetState::Insert) return std::nullopt;
  Field* kisaltma = r.findField(QStringLiteral("Kisaltma"));
  Field* kurAlani = r.findField(QStringLiteral("Kur"));
  if (!kisaltma || !kurAlani) return std::nullopt;
  // Read without moving: the window's grid may stand on any row.
  for (int i = 0; i < r.recordCount(); ++i)
    if (r.valueAt(i, kisaltma->index()).toString() == doviz) return r.valueAt(i, kurAlani->index()).toDouble();
  return std::nullopt;
}

// Falls through step by step: history for another day, then the current rate when history has
// none, then 1 for the local currency. Any other unknown currency gives 0, and the caller has to
// deal with that.
double Tahsilat_Makbuzu::companyRate(const QString& doviz, const QDate& gun) {
  // As the company converts: the day's last rate of the history for a day
  // other than today, else the current rate.
  if (gun.isValid() && gun != QDate::currentDate())
    if (const std::optional<double> r = DataModule2->Gecmis_Kur(doviz, gun)) return *r;
  const QVariant kur = c_.scalar(QStringLiteral("Select Kur From Para Where Kisaltma=:Kisaltma Limit 1"),
                                 {{QStringLiteral("Kisaltma"), doviz}});
  if (kur.isValid()) return kur.toDouble();
  // The local currency is the measure of the others.
  return doviz == Yerel_Para_Kodu ? 1.0 : 0.0;
}

// Converts with the receipt's own rate rows, so an old receipt keeps the rates it was saved with.
// Equal currencies return the amount untouched, without a trip through the rates. If either
// currency is empty the result is 0, not the unconverted amount.
double Tahsilat_Makbuzu::Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar) {
  if (hedef == kaynak) return tutar;
  if (hedef.isEmpty() || kaynak.isEmpty()) return 0;
  Dataset& h = TableTahsilatMak;
  const QDateTime tarih = h.active() ? h.field(QStringLiteral("Tarih")).asDateTime() : QDateTime();
  return Kur_Satirlari_Cevir(TableTahsilatKur, hedef, kaynak, tutar,
                             tarih.isValid() ? tarih.date() : QDate::currentDate());
}

// Works from the saved lines in the table, not from the grid, so a line still being typed is not
// counted. The result is stored in one of three ways: into a header being edited, by a statement
// inside the header's own after-save, or by a small save of its own.
void Tahsilat_Makbuzu::Toplam_Hesapla() {
  Dataset& h = TableTahsilatMak;
  if (!h.active() || h.state() == DatasetState::Insert || h.isEmpty()) return;
  const qint64 key = valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
  if (key <= 0) return;
  std::vector<TotalLine> lines;
  QSqlQuery& q = c_.run(
      QStringLiteral("Select Miktar, Doviz, Kdv, Kdv_Dur From Taksilat_Alt Where Makbuz_No=:Makbuz_No Order By Kayit_No"),
      {{QStringLiteral("Makbuz_No"), key}});
  while (q.next()) lines.push_back({q.value(0).toDouble(), q.value(2).toDouble(), q.value(1).toString(), q.value(3).toString()});
  c_.release(q);

  const QString doviz = textOf(h, QStringLiteral("Doviz"));
  const double kur = numberOf(h, QStringLiteral("Kur"));
  double net = 0, vat = 0;
  for (const TotalLine& l : lines) {
    const double m = Kur_Cevir(doviz, l.doviz, l.miktar);
    if (l.kdvDur == kTrue()) {
      // Takes VAT out of an amount that includes it: 118 at 18 percent gives 118 * 100 / 118 = 100
      // net and 18 VAT. In the other branch 100 at 18 percent stays 100 net and 18 is added. Both
      // lines weigh the same in the totals.
      const double n = m * 100 / (l.kdv + 100);
      net += n;
      vat += m - n;
    } else {
      net += m;
      vat += m * l.kdv / 100;
    }
  }
  // Toplam is in the receipt's currency, the other three are multiplied by its rate. With net 100,
  // VAT 18 and rate 30, before settleAmount: Toplam 118, KDVToplam 3000, Kdv 540, GToplam 3540.
  const std::pair<const char*, double> totals[] = {{"Toplam", settleAmount(net + vat)},
                                                   {"KDVToplam", settleAmount(net * kur)},
                                                   {"Kdv", settleAmount(vat * kur)},
                                                   {"GToplam", settleAmount(net * kur + vat * kur)}};
  // The caller is about to post the header, so the values only join what is pending. A post from
  // here would save it too early.
  if (h.editing()) {
    for (const auto& [name, value] : totals) h.field(QLatin1String(name)).setValue(value);
    return;
  }
  if (s_->headerAfterSave) {
    // The header's own save is running: the totals go into its row by a
    // statement, and the row is read back.
    SqlParams p{{QStringLiteral("Kayit_No"), key}};
    for (const auto& [name, value] : totals) p.append({QLatin1String(name), value});
    c_.exec(QStringLiteral("Update TahsilatMak Set Toplam=:Toplam, KDVToplam=:KDVToplam, Kdv=:Kdv, GToplam=:GToplam "
                           "Where Kayit_No=:Kayit_No"),
            p);
    h.refreshRecord();
    return;
  }
  bool same = true;
  for (const auto& [name, value] : totals) same = same && numberOf(h, QLatin1String(name)) == value;
  // Unchanged totals write nothing, which spares the header a needless save after every line that
  // does not alter them.
  if (same) return;
  // Tells the header's afterPost that only totals are being stored, so the lines are not saved
  // again because of it.
  QScopedValueRollback<bool> saving(s_->savingTotals, true);
  EditScope row(h);
  for (const auto& [name, value] : totals) h.field(QLatin1String(name)).setValue(value);
  row.post();
}

// Makes sure the receipt has its rate rows and that the row of its own currency agrees with the
// header's Kur. It needs a saved receipt, since the rows carry its number.
void Tahsilat_Makbuzu::Kur_Tablosu_Hazirla() {
  Dataset& h = TableTahsilatMak;
  Dataset& r = TableTahsilatKur;
  const qint64 key = kayitNo();
  if (key <= 0) return;
  const QString doviz = textOf(h, QStringLiteral("Doviz"));
  const double kur = numberOf(h, QStringLiteral("Kur"));
  // The rows of a receipt are written whole or not at all.
  Transaction t(c_);
  if (r.editing()) r.post();
  r.close();
  r.open();
  // The first time, one row per currency of Para is copied, with the header's rate for its own
  // currency: a receipt in USD at 32.5 gets 32.5 even when Para says 32.1. Later calls touch only
  // the row of the header's currency; the others keep the rates they were copied with.
  if (r.isEmpty()) {
    struct Para {
      QString kisaltma, ad;
      double kur;
    };
    std::vector<Para> paralar;
    QSqlQuery& q = c_.run(QStringLiteral("Select Kisaltma, Parabirimi, Kur From Para Order By ") +
                              Dialect::orderKey(QStringLiteral("Kisaltma")),
                          {});
    while (q.next()) paralar.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
    c_.release(q);
    for (const Para& p : paralar) {
      EditScope row(r, EditScope::Append);
      r.field(QStringLiteral("Kisaltma")).setValue(p.kisaltma);
      // In the rate rows Doviz holds the currency's name and Kisaltma its code. The header's Doviz
      // is compared with the code.
      r.field(QStringLiteral("Doviz")).setValue(p.ad);
      r.field(QStringLiteral("Kur")).setValue(p.kisaltma == doviz ? kur : p.kur);
      row.post();
    }
    r.first();
  } else if (r.locate(QStringLiteral("Kisaltma"), doviz) && numberOf(r, QStringLiteral("Kur")) != kur) {
    EditScope row(r);
    r.field(QStringLiteral("Kur")).setValue(kur);
    row.post();
  }
  t.commit();
}

// Carries a changed date to the lines and their movements by statements, so the lines' events do
// not run and amounts stay as they were. The lines are updated first, because the movement updates
// copy their dates from the lines.
void Tahsilat_Makbuzu::Tarih_Aktar(const QDate& eskiTarih) {
  Dataset& h = TableTahsilatMak;
  const qint64 key = valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
  if (key <= 0) return;
  const SqlParams n{{QStringLiteral("n"), key}};
  Transaction t(c_);
  c_.exec(QStringLiteral("Update Taksilat_Alt Set Tarih = (Select Tarih From TahsilatMak Where Kayit_No = "
                         "Taksilat_Alt.Makbuz_No) Where Makbuz_No = :n"),
          n);
  // A line due on the receipt's day stays due on it: the day it moves to.
  const QDate yeniTarih = h.field(QStringLiteral("Tarih")).asDateTime().date();
  // The range takes in the whole old day whatever time is stored. If the receipt moves from the
  // 5th to the 8th, a line due on the 5th becomes due on the 8th, while one due on the 20th stays.
  // An empty due date matches nothing here and remains empty; its movement then takes the line's
  // date.
  if (eskiTarih.isValid() && yeniTarih.isValid())
    c_.exec(QStringLiteral("Update Taksilat_Alt Set Vade_Tarihi = :yeni Where Makbuz_No = :n "
                           "And Vade_Tarihi >= :eski And Vade_Tarihi < :sonra"),
            {{QStringLiteral("yeni"), QDateTime(yeniTarih, QTime(0, 0))},
             {QStringLiteral("n"), key},
             {QStringLiteral("eski"), QDateTime(eskiTarih, QTime(0, 0))},
             {QStringLiteral("sonra"), QDateTime(eskiTarih.addDays(1), QTime(0, 0))}});
  // A line's own movement row, found by the line it names and by its key:
  // a card instalment's row names the line's number where a line's row
  // names the receipt's, and may name a receipt and line of the same
  // numbers; its key tells it apart.
  const QString lineOf = QStringLiteral(
      "From Taksilat_Alt t Where t.Makbuz_No = %1.Ana_Table and t.Kayit_No = %1.Alt_Table and t.Islem_Turu = "
      "%1.Islem_Turu and %1.%2 = CAST(t.Kayit_No AS TEXT) || t.Hesap_No");
  // The match on number and link text repeats in SQL the key that lineKey builds; the two must
  // change together, or the movements would no longer be found and would keep the old date.
  c_.exec(QStringLiteral("Update Cari Set Tarih = (Select t.Tarih %1), "
                         "Vade_Tar = (Select COALESCE(t.Vade_Tarihi, t.Tarih) %1) "
                         "Where Ana_Table = :n and Exists (Select 1 %1)")
              .arg(lineOf.arg(QStringLiteral("Cari"), QStringLiteral("Cari_Kodu_A"))),
          n);
  // The ledger's month follows its date; every line of the receipt now has
  // the receipt's date.
  const QDateTime tarih = h.field(QStringLiteral("Tarih")).asDateTime();
  c_.exec(QStringLiteral("Update GCari Set Tarih = (Select t.Tarih %1), "
                         "Vade = (Select COALESCE(t.Vade_Tarihi, t.Tarih) %1), Ay = :Ay "
                         "Where Ana_Table = :n and Exists (Select 1 %1)")
              .arg(lineOf.arg(QStringLiteral("GCari"), QStringLiteral("Aktif_Cari_Kod"))),
          {{QStringLiteral("n"), key},
           {QStringLiteral("Ay"), tarih.isValid() ? TDataModule1::Ay_Kodu(tarih.date()) : QString()}});
  t.commit();
  Dataset& lines = TableTahsilat_Alt;
  // The statements went past the dataset, so its rows still show the old dates and are read again.
  // A line being typed is left alone, since closing would lose it.
  if (lines.active() && !lines.editing()) {
    const QVariant current = lines.isEmpty() ? QVariant() : valueOf(lines, QStringLiteral("Kayit_No"));
    lines.close();
    lines.open();
    if (current.isValid()) lines.locate(QStringLiteral("Kayit_No"), current);
  }
}

// Opens the instalments anew for the current line and returns to the given one; 0 asks for no
// particular row.
void Tahsilat_Makbuzu::Taksit_Ac(qint64 taksitNo) {
  Dataset& v = ADOQueryVisa_Taksit;
  if (!TableTahsilat_Alt.active()) return;
  v.close();
  v.open();
  if (taksitNo > 0) v.locate(QStringLiteral("Kayit_no"), taksitNo);
}

// ---------------------------------------------------------------------------
// Lines

QString Tahsilat_Makbuzu::lineKey(Dataset& line) {
  // The name under which the line's movement is written, found and deleted. Hesap_No holds the
  // link text given when the line was begun and must not change afterwards, or the old movement
  // would be left behind.
  return digits(numberOf(line, QStringLiteral("Kayit_No"))) + textOf(line, QStringLiteral("Hesap_No"));
}

// Finds the key of a movement already written. The prefix is needed because a line's own movement
// uses the same two columns for receipt and line numbers, which may happen to be equal to a line
// and instalment number. Empty when there is none.
QString Tahsilat_Makbuzu::instalmentMovementKey(qint64 lineNo, qint64 taksitNo) {
  if (lineNo <= 0 || taksitNo <= 0) return {};
  const QVariant key = c_.scalar(
      QStringLiteral("Select Cari_Kodu_A From Cari Where Ana_Table=:Ana_Table and Alt_Table=:Alt_Table and "
                     "Cari_Kodu_A Like :Onek Order By Cari_Kayit_No Limit 1"),
      {{QStringLiteral("Ana_Table"), lineNo},
       {QStringLiteral("Alt_Table"), taksitNo},
       {QStringLiteral("Onek"), QString(kInstalmentKeyPrefix() + QLatin1Char('%'))}});
  return key.isValid() ? key.toString() : QString();
}

void Tahsilat_Makbuzu::deleteInstalments(Dataset& line) {
  const qint64 lineNo = valueOf(line, QStringLiteral("Kayit_No")).toLongLong();
  if (lineNo <= 0) return;
  // The bank movements of the line's instalments, by the line and
  // instalment numbers they carry: the channel name in their keys may no
  // longer be the line's.
  QStringList keys;
  QSqlQuery& q = c_.run(
      QStringLiteral("Select c.Cari_Kodu_A From Cari c Where c.Ana_Table=:Islem_No and c.Cari_Kodu_A Like :Onek and "
                     "Exists (Select 1 From Visa_Taksiti v Where v.Islem_No=:Islem_No and v.Kayit_no=c.Alt_Table) "
                     "Order By c.Cari_Kayit_No"),
      {{QStringLiteral("Islem_No"), lineNo}, {QStringLiteral("Onek"), QString(kInstalmentKeyPrefix() + QLatin1Char('%'))}});
  while (q.next()) keys << q.value(0).toString();
  c_.release(q);
  // The movements go before the instalment rows, because the query above recognises them by
  // instalments that still exist. The keys were collected first, so the query is released before
  // anything is deleted.
  for (const QString& key : keys) Cari_Hareket_Sil(key);
  const int deleted =
      c_.exec(QStringLiteral("Delete From Visa_Taksiti Where Islem_No=:Islem_No"), {{QStringLiteral("Islem_No"), lineNo}});
  if ((deleted > 0 || !keys.isEmpty()) && ADOQueryVisa_Taksit.active()) ADOQueryVisa_Taksit.requery();
}

// Fills the current instalment, which must already be in edit. Both rates come off the same gross
// share: 250 with a customer rate of 3 and a bank rate of 2 gives Fiyat 242.50 and Bnk_Ytn_Fiyat
// 245.
void Tahsilat_Makbuzu::Taksit_Tutar_Yaz(double bnkOran, double mstOran, double pay) {
  Dataset& v = ADOQueryVisa_Taksit;
  v.field(QStringLiteral("Fiyat")).setValue(pay - pay * mstOran / 100);
  v.field(QStringLiteral("Bnk_Ytn_Fiyat")).setValue(pay - pay * bnkOran / 100);
}

// Appends the plan's instalments to the current saved line; without such a line, or with an empty
// plan, nothing is written. Rows already there are not removed, so the caller clears them first.
// Each post also writes the instalment's bank movement.
void Tahsilat_Makbuzu::Taksit_Olustur(int n, double brut, const Kart_Kanali& kanal) {
  Dataset& line = TableTahsilat_Alt;
  if (!line.active() || line.isEmpty() || valueOf(line, QStringLiteral("Kayit_No")).toLongLong() <= 0) return;
  const QDateTime tarih = TableTahsilatMak.field(QStringLiteral("Tarih")).asDateTime();
  const QVector<Kart_Taksiti> plan =
      Taksit_Plani(kanal, n, brut, tarih.isValid() ? tarih.date() : QDate::currentDate());
  if (plan.isEmpty()) return;
  const double bnkOran = numberOf(line, QStringLiteral("Bnk_Oran"));
  const double mstOran = numberOf(line, QStringLiteral("Mst_Oran"));
  Transaction t(c_);
  Taksit_Ac(0);
  for (const Kart_Taksiti& k : plan) {
    EditScope row(ADOQueryVisa_Taksit, EditScope::Append);
    ADOQueryVisa_Taksit.field(QStringLiteral("Bnk_Vade")).setValue(QDateTime(k.Bnk_Vade, QTime(0, 0)));
    ADOQueryVisa_Taksit.field(QStringLiteral("Taksit")).setValue(k.Taksit);
    Taksit_Tutar_Yaz(bnkOran, mstOran, k.Pay);
    row.post();
  }
  t.commit();
}

void Tahsilat_Makbuzu::repriceInstalments(Dataset& line) {
  // The gross amount the line's amount was taken from, shared as the plan
  // shares it.
  const double mstOran = numberOf(line, QStringLiteral("Mst_Oran"));
  const double bnkOran = numberOf(line, QStringLiteral("Bnk_Oran"));
  const double miktar = numberOf(line, QStringLiteral("Miktar"));
  // Undoes the deduction made in Kanal_Uygula: Miktar 970 at 3 percent gives back 1000, so four
  // instalments get 250 each. From 100 percent on the division has no meaning, and the amount
  // itself is used.
  const double brut = mstOran < 100 ? miktar * 100 / (100 - mstOran) : miktar;
  // An empty or zero count is taken as one instalment, which also keeps the division below from
  // dividing by zero.
  const int n = std::max(1, int(numberOf(line, QStringLiteral("Bnk_Taksit"))));
  const double pay = brut / n;
  Dataset& v = ADOQueryVisa_Taksit;
  Taksit_Ac(0);
  // Only the amounts change; the number of rows and their due dates stay as planned. Posting each
  // row brings its bank movement up to the new amount.
  for (v.first(); !v.eof(); v.next()) {
    EditScope row(v);
    Taksit_Tutar_Yaz(bnkOran, mstOran, pay);
    row.post();
  }
}

// Writes the bank side of a card line, one movement per instalment, for the amount left after the
// bank's rate. It reads the current line and header, so both must stand on the records the
// instalment belongs to.
void Tahsilat_Makbuzu::instalmentAfterPost(Dataset& v) {
  Dataset& h = TableTahsilatMak;
  Dataset& line = TableTahsilat_Alt;
  const qint64 lineNo = valueOf(v, QStringLiteral("Islem_No")).toLongLong();
  const qint64 taksitNo = valueOf(v, QStringLiteral("Kayit_no")).toLongLong();
  QString key = instalmentMovementKey(lineNo, taksitNo);
  // A movement already written keeps its key even if the line's channel name has changed since; a
  // new key is made only for an instalment without one. Otherwise a renamed channel would leave
  // two movements for one instalment.
  if (key.isEmpty())
    key = kInstalmentKeyPrefix() + QString::number(taksitNo) + textOf(line, QStringLiteral("Visa_Hesap_Adi"));

  const bool tediye = receiptKind() == Islem_Tediye;
  const QString hesap = textOf(line, QStringLiteral("Banka_Hesap"));
  const QString doviz = textOf(line, QStringLiteral("Doviz"));
  const double tutar = numberOf(v, QStringLiteral("Bnk_Ytn_Fiyat"));
  const double tutarTl = doviz == Yerel_Para_Kodu ? tutar : Kur_Cevir(Yerel_Para_Kodu, doviz, tutar);
  std::optional<std::pair<QString, QString>> banka;
  QSqlQuery& q = c_.run(
      QStringLiteral("Select Banka, Sube From Hesap_No Where Hesap_no=:Hesap_no Order By Kayit_No Limit 1"),
      {{QStringLiteral("Hesap_no"), hesap}});
  if (q.next()) banka = std::pair{q.value(0).toString(), q.value(1).toString()};
  c_.release(q);

  Cari_Hareket_Yaz(key, [&](Dataset& c) {
    c.field(QStringLiteral("Hesap_No")).setValue(hesap);
    // Without a matching account row, bank and branch are not touched.
    if (banka) {
      c.field(QStringLiteral("Banka")).setValue(banka->first);
      c.field(QStringLiteral("Sube")).setValue(banka->second);
    }
    const QString side = tediye ? QStringLiteral("Banka_Alacak") : QStringLiteral("Banka_Borc");
    c.field(side).setValue(tutar);
    c.field(side + QStringLiteral("_TL")).setValue(tutarTl);
    c.field(QStringLiteral("Odeme_Ces")).setValue(textOf(line, QStringLiteral("Odeme_Sekli")));
    c.field(QStringLiteral("B_A")).setValue(tediye ? QStringLiteral("S") : QStringLiteral("A"));
    c.field(QStringLiteral("Car_Kod")).setValue(textOf(h, QStringLiteral("Cari_Kod")));
    c.field(QStringLiteral("Banka_Kur")).setValue(doviz);
    c.field(QStringLiteral("Kur")).setValue(textOf(line, QStringLiteral("Cevrilecek_Dov")));
    c.field(QStringLiteral("Islem_Turu")).setValue(receiptKind());
    c.field(QStringLiteral("Tarih")).setValue(valueOf(h, QStringLiteral("Tarih")));
    c.field(QStringLiteral("Fatura")).setValue(digits(numberOf(h, QStringLiteral("Makbuz_No"))));
    c.field(QStringLiteral("Aciklama")).setValue(textOf(line, QStringLiteral("Aciklama")));
    c.field(QStringLiteral("Personel")).setValue(Aktif_Personel_Kodu);
    c.field(QStringLiteral("Vade_Tar")).setValue(valueOf(v, QStringLiteral("Bnk_Vade")));
    // Line and instalment number go here, not receipt and line as in writeLineMovement.
    // instalmentMovementKey and deleteInstalments search by exactly this pair.
    c.field(QStringLiteral("Ana_Table")).setValue(double(lineNo));
    c.field(QStringLiteral("Alt_Table")).setValue(double(taksitNo));
  });
}

// Turns the current line into a card line on the chosen channel and saves it at once. The plan
// cannot be built here, because a new line has no number before its post; it is left in
// channelPlan for lineAfterPost.
void Tahsilat_Makbuzu::Kanal_Uygula(const QVariantMap& kanal) {
  Dataset& line = TableTahsilat_Alt;
  if (!line.active()) return;
  const double brut = kanal.value(QStringLiteral("Tutar")).toDouble();
  const double mus = kanal.value(QStringLiteral("Mus_Visa_Oran")).toDouble();
  const int n = kanal.value(QStringLiteral("Taksit_Sayisi")).toInt();
  if (!line.editing()) line.edit();
  if (textOf(line, QStringLiteral("Odeme_Sekli")) == Tur_Nakit)
    line.field(QStringLiteral("Odeme_Sekli")).setValue(Tur_Visa);
  line.field(QStringLiteral("Banka_Hesap")).setValue(kanal.value(QStringLiteral("Hesap_Kodu")));
  line.field(QStringLiteral("Visa_Hesap_Adi")).setValue(kanal.value(QStringLiteral("Islem_Adi")));
  line.field(QStringLiteral("Doviz")).setValue(kanal.value(QStringLiteral("Doviz")));
  // The line holds what remains after the customer's rate: 1000 at 3 percent gives 970. The gross
  // amount travels in the plan.
  line.field(QStringLiteral("Miktar")).setValue(brut - brut * mus / 100);
  line.field(QStringLiteral("Mst_Oran")).setValue(mus);
  line.field(QStringLiteral("Bnk_Oran")).setValue(kanal.value(QStringLiteral("Visa_Oran")).toDouble());
  line.field(QStringLiteral("Bnk_Taksit")).setValue(n);
  s_->channelPlan = State::Plan{n, brut, channelOf(kanal)};
  try {
    line.post();
  } catch (...) {
    // A refused save must not leave the plan waiting, or the line's next ordinary save would
    // replace its instalments.
    s_->channelPlan.reset();
    throw;
  }
  s_->channelPlan.reset();
}

void Tahsilat_Makbuzu::refuseLine(const char* column) {
  // Leaves the column's name for the window, which can put the focus there after the operation has
  // ended.
  Reddedilen_Alan = QLatin1String(column);
  abortOperation();
}

void Tahsilat_Makbuzu::lineBeforePost(Dataset& line) {
  Dataset& h = TableTahsilatMak;
  Reddedilen_Alan.clear();
  // A line belongs to a saved receipt, and waits while the receipt itself
  // is being changed: it takes the receipt's values as saved.
  const qint64 key = kayitNo();
  // Ending here, before any field is set, leaves the typed line as it was. During resaveLines the
  // header is already posted, so those saves pass.
  if (key <= 0 || h.editing()) abortOperation();
  lockHeader(key);
  line.field(QStringLiteral("Makbuz_No")).setValue(key);

  const QVariant miktar = valueOf(line, QStringLiteral("Miktar"));
  // Empty, zero and negative amounts are all refused. The direction of the money comes from the
  // receipt's kind, not from a sign.
  if (miktar.isNull() || miktar.toDouble() <= 0) refuseLine("Miktar");
  const QString doviz = textOf(line, QStringLiteral("Doviz"));
  if (doviz.isEmpty()) refuseLine("Doviz");

  const QString sekil = textOf(line, QStringLiteral("Odeme_Sekli"));
  if (sekil == Tur_Visa) {
    const QString hesap = textOf(line, QStringLiteral("Banka_Hesap"));
    if (hesap.isEmpty()) refuseLine("Banka_Hesap");
    QSqlQuery& q = c_.run(QStringLiteral("Select Kur From Hesap_No Where Hesap_no=:Hesap_no Order By Kayit_No Limit 1"),
                          {{QStringLiteral("Hesap_no"), hesap}});
    const bool found = q.next();
    const QString hesapDoviz = found ? q.value(0).toString() : QString();
    c_.release(q);
    if (found && hesapDoviz != doviz) {
      afterSave([] {
        notice(QStringLiteral("Belirtilen Döviz Hesap Numarasıyla Uyuşmuyor...!"), QStringLiteral("Döviz Uyumsuzluğu"),
               1);
      });
      refuseLine("Doviz");
    }
  } else {
    // Only card lines have a channel.
    if (sekil != Tur_Nakit) line.field(QStringLiteral("Odeme_Sekli")).setValue(Tur_Nakit);
    for (const char* name : {"Banka_Hesap", "Visa_Hesap_Adi", "Mst_Oran", "Bnk_Oran", "Bnk_Taksit"})
      if (Field* f = fieldIfAny(line, QLatin1String(name)); f && !f->isNull()) f->clear();
  }

  const QString makbuzDoviz = textOf(h, QStringLiteral("Doviz"));
  // From here on the line takes over the header's values at every save, so whatever stood in these
  // columns is replaced. This is how resaveLines carries a new account, date or currency into the
  // lines.
  line.field(QStringLiteral("Cevrilecek_Dov")).setValue(makbuzDoviz);
  line.field(QStringLiteral("Tarih")).setValue(valueOf(h, QStringLiteral("Tarih")));
  line.field(QStringLiteral("Ad")).setValue(textOf(h, QStringLiteral("Ad")));
  line.field(QStringLiteral("Soyad")).setValue(textOf(h, QStringLiteral("Soyad")));
  line.field(QStringLiteral("Telefon")).setValue(textOf(h, QStringLiteral("Tel")));
  line.field(QStringLiteral("Car_Kod")).setValue(textOf(h, QStringLiteral("Cari_Kod")));
  if (textOf(line, QStringLiteral("Islem_Turu")).isEmpty())
    line.field(QStringLiteral("Islem_Turu")).setValue(receiptKind());
  const double m = miktar.toDouble();
  // Two conversions of the same amount: TLTutar in the local currency and Cevrilecek in the
  // receipt's. A line of 100 USD on a EUR receipt gets both through the receipt's rate rows, while
  // a line in the receipt's own currency keeps 100 in Cevrilecek.
  line.field(QStringLiteral("TLTutar")).setValue(doviz == Yerel_Para_Kodu ? m : Kur_Cevir(Yerel_Para_Kodu, doviz, m));
  line.field(QStringLiteral("Cevrilecek")).setValue(doviz == makbuzDoviz ? m : Kur_Cevir(makbuzDoviz, doviz, m));
}

// Writes the line's single movement under lineKey, with the account on one side and the cash desk
// on the other. A collection credits the account and debits cash; a payment does the reverse.
void Tahsilat_Makbuzu::writeLineMovement(Dataset& line) {
  Dataset& h = TableTahsilatMak;
  const bool tediye = receiptKind() == Islem_Tediye;
  const bool kart = textOf(line, QStringLiteral("Odeme_Sekli")) == Tur_Visa;
  const QString doviz = textOf(line, QStringLiteral("Doviz"));
  const QString cariDoviz = textOf(line, QStringLiteral("Cevrilecek_Dov"));
  const double cari = numberOf(line, QStringLiteral("Cevrilecek"));
  // Card money does not reach the cash desk, so its cash side is 0. The bank side comes from the
  // instalments' own movements, and the account is still settled with the full amount.
  const double kasa = kart ? 0.0 : numberOf(line, QStringLiteral("Miktar"));
  const double cariTl = cariDoviz == Yerel_Para_Kodu ? cari : Kur_Cevir(Yerel_Para_Kodu, cariDoviz, cari);
  const double kasaTl = doviz == Yerel_Para_Kodu ? kasa : Kur_Cevir(Yerel_Para_Kodu, doviz, kasa);
  Cari_Hareket_Yaz(lineKey(line), [&](Dataset& c) {
    const QString cariSide = tediye ? QStringLiteral("Cari_Borc") : QStringLiteral("Cari_Alacak");
    const QString kasaSide = tediye ? QStringLiteral("Kasa_Alacak") : QStringLiteral("Kasa_Borc");
    c.field(QStringLiteral("Kasa_Kodu")).setValue(textOf(line, QStringLiteral("Kasa_Kodu")));
    c.field(cariSide).setValue(cari);
    c.field(cariSide + QStringLiteral("_TL")).setValue(cariTl);
    c.field(kasaSide).setValue(kasa);
    c.field(kasaSide + QStringLiteral("_TL")).setValue(kasaTl);
    c.field(QStringLiteral("Odeme_Ces")).setValue(textOf(line, QStringLiteral("Odeme_Sekli")));
    c.field(QStringLiteral("B_A")).setValue(tediye ? QStringLiteral("S") : QStringLiteral("A"));
    c.field(QStringLiteral("Car_Kod")).setValue(textOf(h, QStringLiteral("Cari_Kod")));
    c.field(QStringLiteral("Kasa_Kur")).setValue(doviz);
    c.field(QStringLiteral("Kur")).setValue(cariDoviz);
    c.field(QStringLiteral("Islem_Turu")).setValue(receiptKind());
    c.field(QStringLiteral("Tarih")).setValue(valueOf(h, QStringLiteral("Tarih")));
    c.field(QStringLiteral("Fatura")).setValue(digits(numberOf(h, QStringLiteral("Makbuz_No"))));
    c.field(QStringLiteral("Aciklama")).setValue(textOf(line, QStringLiteral("Aciklama")));
    c.field(QStringLiteral("Personel")).setValue(Aktif_Personel_Kodu);
    c.field(QStringLiteral("Vade_Tar")).setValue(valueOf(line, QStringLiteral("Vade_Tarihi")));
    c.field(QStringLiteral("Ana_Table")).setValue(numberOf(h, QStringLiteral("Kayit_No")));
    c.field(QStringLiteral("Alt_Table")).setValue(numberOf(line, QStringLiteral("Kayit_No")));
  });
}

void Tahsilat_Makbuzu::lineAfterPost(Dataset& line) {
  Dataset& h = TableTahsilatMak;
  // The codes the line had before this save (empty for a new line).
  const QString eskiBorcKodu = oldValueOf(line, QStringLiteral("Muhasebe_Kodu")).toString();
  const QString eskiAlacakKodu = oldValueOf(line, QStringLiteral("Krs_Muhs_Kodu")).toString();
  const int lineNo = int(valueOf(line, QStringLiteral("Kayit_No")).toLongLong());
  const QString lineKind = textOf(line, QStringLiteral("Islem_Turu"));

  // Three cases for the instalments: a cash line loses any it had, a line with a fresh channel
  // plan gets new ones in place of the old, and any other card line keeps its own, repriced only
  // if its amount changed.
  if (textOf(line, QStringLiteral("Odeme_Sekli")) != Tur_Visa) {
    deleteInstalments(line);
  } else if (const std::optional<State::Plan> plan = std::exchange(s_->channelPlan, std::nullopt)) {
    deleteInstalments(line);
    Taksit_Olustur(plan->n, plan->brut, plan->kanal);
  } else {
    const double eski = oldValueOf(line, QStringLiteral("Miktar")).toDouble();
    // A new line has no old amount and is passed over, as there are no instalments to reprice yet.
    if (eski > 0 && eski != numberOf(line, QStringLiteral("Miktar"))) repriceInstalments(line);
  }
  writeLineMovement(line);

  const QString borcKodu = textOf(line, QStringLiteral("Muhasebe_Kodu"));
  const QString alacakKodu = textOf(line, QStringLiteral("Krs_Muhs_Kodu"));
  // The code is part of what identifies an accounting line, so the one under the former code has
  // to be removed here; writing under the new code would not replace it.
  if (!eskiBorcKodu.isEmpty() && eskiBorcKodu != borcKodu)
    DataModule2->Fis_Satir_Sil(lineNo, lineKind, eskiBorcKodu, kDebitLine());
  if (!eskiAlacakKodu.isEmpty() && eskiAlacakKodu != alacakKodu)
    DataModule2->Fis_Satir_Sil(lineNo, lineKind, eskiAlacakKodu, kCreditLine());
  // Both codes are required, because the two lines written carry the same local amount, one as
  // debit and one as credit, and balance each other.
  if (!borcKodu.isEmpty() && !alacakKodu.isEmpty()) {
    const double a = Kur_Cevir(Yerel_Para_Kodu, textOf(line, QStringLiteral("Doviz")),
                               numberOf(line, QStringLiteral("Miktar")));
    const QDateTime tarih = line.field(QStringLiteral("Tarih")).asDateTime();
    const QString tur = textOf(h, QStringLiteral("Islem_Turu"));
    DataModule2->Fis_Satir_Yaz(lineNo, lineKind, tarih, QStringLiteral("Mahsup"), borcKodu, a, 0, QStringLiteral("TL"),
                               kDebitLine(), tur + QStringLiteral(" Muhasebe Kodu Girişi"));
    DataModule2->Fis_Satir_Yaz(lineNo, lineKind, tarih, QStringLiteral("Mahsup"), alacakKodu, 0, a,
                               QStringLiteral("TL"), kCreditLine(), tur + QStringLiteral(" Muhasebe Karşı Kodu Girişi"));
  }
  // The header's after-save does the totals once, after the last line; doing them here would
  // repeat the work for every line.
  if (s_->resavingLines) return;
  Toplam_Hesapla();
  // The instalments show their line's channel and currency as saved.
  Dataset& v = ADOQueryVisa_Taksit;
  if (v.active() && !v.editing()) Taksit_Ac(v.isEmpty() ? 0 : valueOf(v, QStringLiteral("Kayit_no")).toLongLong());
}

// Runs while the line's row still exists, because its key, codes and instalments are all read from
// it. The header is locked first, as in a line's save.
void Tahsilat_Makbuzu::lineBeforeDelete(Dataset& line) {
  const qint64 key = kayitNo();
  lockHeader(key);
  Cari_Hareket_Sil(lineKey(line));
  const int lineNo = int(valueOf(line, QStringLiteral("Kayit_No")).toLongLong());
  const QString lineKind = textOf(line, QStringLiteral("Islem_Turu"));
  if (const QString kod = textOf(line, QStringLiteral("Muhasebe_Kodu")); !kod.isEmpty())
    DataModule2->Fis_Satir_Sil(lineNo, lineKind, kod, kDebitLine());
  if (const QString kod = textOf(line, QStringLiteral("Krs_Muhs_Kodu")); !kod.isEmpty())
    DataModule2->Fis_Satir_Sil(lineNo, lineKind, kod, kCreditLine());
  deleteInstalments(line);
}

void Tahsilat_Makbuzu::wireLines() {
  Dataset& lines = TableTahsilat_Alt;
  lines.onNewRecord = [this](Dataset& d) {
    Dataset& h = TableTahsilatMak;
    // A line is added only to a receipt that is shown and saved, and not
    // while the receipt is being changed.
    const qint64 key = kayitNo();
    if (key <= 0 || h.editing()) abortOperation();
    d.field(QStringLiteral("Makbuz_No")).setValue(key);
    d.field(QStringLiteral("Kdv")).setValue(settingNumber(QStringLiteral("Kdv")));
    d.field(QStringLiteral("Kdv_Dur")).setValue(kTrue());
    d.field(QStringLiteral("Doviz")).setValue(textOf(h, QStringLiteral("Doviz")));
    // The account's accounting code is the credit side of a collection and
    // the debit side of a payment.
    const QString muhasebe = textOf(h, QStringLiteral("Muhasebe_Kodu"));
    // The other side stays empty, so no accounting lines are written until the user fills it in.
    if (!muhasebe.isEmpty())
      d.field(receiptKind() == Islem_Tahsilat ? QStringLiteral("Krs_Muhs_Kodu") : QStringLiteral("Muhasebe_Kodu"))
          .setValue(muhasebe);
    // A fresh link text for each line, which together with the record number forms its movement's
    // key.
    d.field(QStringLiteral("Hesap_No")).setValue(linkText());
    d.field(QStringLiteral("Islem_Turu")).setValue(receiptKind());
    d.field(QStringLiteral("Kasa_Kodu")).setValue(Varsayilan_Kasa_Kodu);
    d.field(QStringLiteral("Odeme_Sekli")).setValue(Tur_Nakit);
  };
  for (const char* name : {"Muhasebe_Kodu", "Krs_Muhs_Kodu"})
    lines.field(QLatin1String(name)).onChange = accountCodeFieldRule;
  // A line is paid in cash or by card; only a card line names a channel.
  lines.field(QStringLiteral("Odeme_Sekli")).onChange = [](Field& f) {
    const QString sekil = f.asString();
    if (sekil != Tur_Nakit && sekil != Tur_Visa) f.setValue(Tur_Nakit);
    // A card line keeps its channel here; for cash the channel names are cleared as soon as the
    // choice is made, and lineBeforePost clears the rates and the instalment count as well.
    if (f.asString() == Tur_Visa) return;
    for (const char* name : {"Banka_Hesap", "Visa_Hesap_Adi"})
      if (Field* c = fieldIfAny(f.dataset(), QLatin1String(name)); c && !c->isNull()) c->clear();
  };
  // The codes take the chart's mask as it stands when the lines are read.
  lines.addListener([&lines](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    for (const char* name : {"Muhasebe_Kodu", "Krs_Muhs_Kodu"}) lines.field(QLatin1String(name)).setEditMask(Muh_Kod_Maskesi);
  });
  lines.beforePost = [this](Dataset& d) { lineBeforePost(d); };
  lines.afterPost = [this](Dataset& d) { lineAfterPost(d); };
  lines.beforeDelete = [this](Dataset& d) { lineBeforeDelete(d); };
  lines.afterDelete = [this](Dataset&) {
    // Only after the delete is the row gone from the table Toplam_Hesapla reads. While the whole
    // receipt is being deleted its totals no longer matter, and saving them would post a header
    // that is about to go.
    if (!s_->deletingReceipt) Toplam_Hesapla();
  };
}
