// Bank accounts (TableBankaHesap on Hesap_No), the payment channels of each
// account (ADOQueryHesap_Durum on Banka_Hesap_Durum: the card and
// instalment terms under which collections through the account settle) and
// the cash desks (ADOQueryKasa_Turleri).
//
// - Every account with a number has one main channel ("ANA HESAP") that its
//   save writes with the account's terms; every channel of the account takes
//   the account's bank, branch, accounting codes and currency in the same
//   save, and an account whose number changes takes its channels along.
// - Deleting an account deletes its channels in the delete's transaction.
// - An account without a number has no channels: its save and delete touch
//   none (an empty number would stand for every channel not yet assigned).
// - A bank name, a branch name within its bank and an account number are
//   each given once: the tables have no unique index (older data may hold
//   twins), so a save that writes a name anew is refused after a count when
//   another row holds it; a twin of older data saved unrenamed stays.
// - A renamed bank takes its branches, accounts and channels along; a new
//   branch or account takes the bank the detail lists follow.
// - A cash desk needs a code no other desk holds, new or renamed.
// - A cash desk that a catalogued column still names is not deleted.
// - A cash desk whose code changes carries the new code into every column
//   the catalogue lists for "Kasa_Kodu", in the desk's own save: a refused
//   statement refuses the save, and nothing keeps the new code.
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Kod_Degistir.h"
#include "data/QueryLists.h"
#include "data/Rules.h"
#include "platform/TurkishText.h"

namespace {

const QString kMainChannel = QStringLiteral("ANA HESAP");
const QString kChannels = QStringLiteral("Banka_Hesap_Durum");

// An empty text that the database stores as such (not NULL): the channel's
// bank and currency may not be NULL.
QString nonNull(const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; }

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Sets the field's change rule whenever the dataset opens with the field.
void onChangeOf(Dataset& d, const QString& field, const std::function<void(Field&)>& rule) {
  d.addListener([&d, field, rule](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    if (Field* f = fieldIfAny(d, field)) f->onChange = rule;
  });
}

// The channel list shows what the database holds after a change made by
// statements; a channel the user is typing is never closed (the list is
// read again after its own save).
void reopenChannels(TDataModule1& m) {
  Dataset& ch = m.ADOQueryHesap_Durum;
  if (!ch.active() || ch.state() != DatasetState::Browse) return;
  ch.close();
  ch.open();
}

void ADOQueryHesap_DurumNewRecord(Dataset& d);
void ADOQueryHesap_DurumBeforePost(Dataset& d);
void ADOQueryHesap_DurumTaksit_SayisiChange(Field& sender);

// A stored channel of one of the numbers being changed in the shared list:
// the account's save rewrites those rows, and the user's later save of the
// channel would put the old values back. A delete also refuses a new channel
// being typed for the account, which would outlive it.
void refuseWhileAChannelOfIsEdited(TDataModule1& m, const QStringList& numbers, bool newOnesToo = false) {
  Dataset& ch = m.ADOQueryHesap_Durum;
  if (!ch.active()) return;
  if (ch.state() != DatasetState::Edit && !(newOnesToo && ch.state() == DatasetState::Insert)) return;
  const QStringList held{oldValueOf(ch, L("Hesap_Kodu")).toString(), textOf(ch, L("Hesap_Kodu"))};
  for (const QString& n : numbers)
    if (!n.isEmpty() && held.contains(n)) querylists::checkNoPendingChange(ch);
}

// ---------------------------------------------------------------------------
// Banks and branches

// Whether the save writes a name the row did not hold before: a new row, or
// a changed one (not only in its letter case, which compares equal).
bool namesAnew(Dataset& d, const QString& field) {
  if (d.state() == DatasetState::Insert) return true;
  return !turkish::equalsIgnoreCase(oldValueOf(d, field).toString(), textOf(d, field));
}

// The row's own number, or one no row has.
QVariant ownRow(Dataset& d, const QString& field) {
  const QVariant v = valueOf(d, field);
  return v.isNull() ? QVariant(-1) : v;
}

void TableBankaBeforePost(TDataModule1& m, Dataset& d) {
  const QString banka = textOf(d, L("Banka"));
  if (banka.isEmpty() || !namesAnew(d, L("Banka"))) return;
  Connection& c = m.ADOZNT;
  if (c.scalar(L("SELECT COUNT(*) FROM Banka WHERE Banka = :Banka"), {{L("Banka"), banka}}).toInt() > 0)
    throw UserError(L("Girilen Banka İsminin Daha Önceden Girilmediğine Emin Olun...!"), L("Banka İsmi"));
  // Branches, accounts and channels point to their bank by its name: a
  // renamed bank takes them along in its own save.
  const QString was = d.state() == DatasetState::Insert ? QString() : oldValueOf(d, L("Banka")).toString();
  if (was.isEmpty()) return;
  for (const char* table : {"Sube", "Hesap_No", "Banka_Hesap_Durum"})
    c.exec(L("UPDATE %1 SET Banka = :Yeni WHERE Banka = :Eski").arg(L(table)), {{L("Yeni"), banka}, {L("Eski"), was}});
}

void TableSubeBeforePost(TDataModule1& m, Dataset& d) {
  const QString sube = textOf(d, L("Sube"));
  if (sube.isEmpty() || !namesAnew(d, L("Sube"))) return;
  if (m.ADOZNT
          .scalar(L("SELECT COUNT(*) FROM Sube WHERE Banka = :Banka AND Sube = :Sube AND Kayit_No <> :Kayit_No"),
                  {{L("Banka"), textOf(d, L("Banka"))}, {L("Sube"), sube}, {L("Kayit_No"), ownRow(d, L("Kayit_No"))}})
          .toInt() > 0)
    throw UserError(L("Girilen Şube İsminin Daha Önceden Girilmediğine Emin Olun...!"), L("Şube İsmi"));
}

// ---------------------------------------------------------------------------
// Bank accounts

// A branch or an account made through the bank's detail list belongs to the
// bank the list follows.
void takeCurrentBank(TDataModule1& m, Dataset& d) {
  Dataset& b = m.TableBanka;
  if (b.active() && !b.isEmpty()) setIfPresent(d, L("Banka"), valueOf(b, L("Banka")));
}

void TableBankaHesapNewRecord(TDataModule1& m, Dataset& d) {
  setIfPresent(d, L("Odeme_Tar_Sekli"), L("Gün"));
  takeCurrentBank(m, d);
}

// An account number names the account in every posting: a second account
// of the number would share the first one's movements and channels.
void TableBankaHesapBeforePost(TDataModule1& m, Dataset& d) {
  const QString hesapNo = textOf(d, L("Hesap_no"));
  if (hesapNo.isEmpty() || !namesAnew(d, L("Hesap_no"))) return;
  if (m.ADOZNT
          .scalar(L("SELECT COUNT(*) FROM Hesap_No WHERE Hesap_no = :Hesap_no AND Kayit_No <> :Kayit_No"),
                  {{L("Hesap_no"), hesapNo}, {L("Kayit_No"), ownRow(d, L("Kayit_No"))}})
          .toInt() > 0)
    throw UserError(L("Belirtilen Hesap Numarasının Daha Önce Verilmediğinize Emin Olun...?"), L("Hesap no"));
}

void TableBankaHesapAfterPost(TDataModule1& m, Dataset& d) {
  const QString hesapNo = textOf(d, L("Hesap_no"));
  if (hesapNo.isEmpty()) return;
  Connection& c = m.ADOZNT;
  const QString was = oldValueOf(d, L("Hesap_no")).toString();
  refuseWhileAChannelOfIsEdited(m, {hesapNo, was});

  // A renumbered account takes its channels along, unless another account
  // still holds the old number.
  if (!was.isEmpty() && was != hesapNo &&
      !c.scalar(L("SELECT 1 FROM Hesap_No WHERE Hesap_no = :Hesap_no LIMIT 1"), {{L("Hesap_no"), was}}).isValid())
    c.exec(L("UPDATE Banka_Hesap_Durum SET Hesap_Kodu = :Yeni WHERE Hesap_Kodu = :Eski"),
           {{L("Yeni"), hesapNo}, {L("Eski"), was}});

  // Every channel of the account: bank, branch, accounting codes and
  // currency. Only the columns the table has are named.
  const struct {
    const char* column;
    const char* from;
    bool notNull;
  } shared[] = {{"Banka", "Banka", true},
                {"Sube", "Sube", false},
                {"Muhasebe_Kodu", "Muhasebe_Kodu", false},
                {"Msr_Muhasebe_Kodu", "Msr_Muhasebe_Kodu", false},
                {"Doviz", "Kur", true}};
  QStringList sets;
  SqlParams params;
  for (const auto& s : shared) {
    if (!c.column(kChannels, L(s.column)) || !fieldIfAny(d, L(s.from))) continue;
    sets << c.dialect().quoteIdentifier(L(s.column)) + L(" = :") + L(s.column);
    params.append({L(s.column), s.notNull ? QVariant(nonNull(textOf(d, L(s.from)))) : valueOf(d, L(s.from))});
  }
  if (!sets.isEmpty()) {
    params.append({L("Hesap_no"), hesapNo});
    c.exec(L("UPDATE Banka_Hesap_Durum SET %1 WHERE Hesap_Kodu = :Hesap_no").arg(sets.join(L(", "))), params);
  }

  // The main channel, found by name and account, or made with the channel
  // defaults.
  const QVariant mainNo =
      c.scalar(L("SELECT Kayit_no FROM Banka_Hesap_Durum WHERE Islem_Adi = :Islem_Adi AND Hesap_Kodu = :Hesap_Kodu "
                 "ORDER BY Kayit_no LIMIT 1"),
               {{L("Islem_Adi"), kMainChannel}, {L("Hesap_Kodu"), hesapNo}});
  // Written through a channel list of the save's own, with the channels'
  // rules: the shared list may hold a new channel the user is typing (the
  // channels window defines an account through its lookup).
  Dataset ch(&c, L("Select * From Banka_Hesap_Durum"));
  ch.onNewRecord = ADOQueryHesap_DurumNewRecord;
  ch.beforePost = ADOQueryHesap_DurumBeforePost;
  onChangeOf(ch, L("Taksit_Sayisi"), ADOQueryHesap_DurumTaksit_SayisiChange);
  ch.open();
  bool found = mainNo.isValid() && ch.locate(L("Kayit_no"), mainNo.toLongLong());
  if (mainNo.isValid() && !found)
    found = querylists::open(c, kChannels, ch, {{L("Kayit_no"), QString::number(mainNo.toLongLong())}}, true);
  EditScope row(ch, found ? EditScope::Edit : EditScope::Append);
  if (!found) ch.field(L("Islem_Adi")).setValue(kMainChannel);
  ch.field(L("Hesap_Kodu")).setValue(hesapNo);
  ch.field(L("Banka")).setValue(nonNull(textOf(d, L("Banka"))));
  setIfPresent(ch, L("Sube"), valueOf(d, L("Sube")));
  ch.field(L("Doviz")).setValue(nonNull(textOf(d, L("Kur"))));
  for (const char* name : {"Visa_Oran", "Mus_Visa_Oran", "Odeme_Tar_Sekli", "Muhasebe_Kodu", "Msr_Muhasebe_Kodu"})
    setIfPresent(ch, L(name), valueOf(d, L(name)));
  setIfPresent(ch, L("Vade_Gun"), valueOf(d, L("Visa_Vade_Gun")));
  row.post();
  reopenChannels(m);
}

void TableBankaHesapBeforeDelete(TDataModule1& m, Dataset& d) {
  const QString hesapNo = textOf(d, L("Hesap_no"));
  if (hesapNo.isEmpty()) return;
  Connection& c = m.ADOZNT;
  // Another account of the same number keeps the channels.
  if (c.scalar(L("SELECT COUNT(*) FROM Hesap_No WHERE Hesap_no = :Hesap_no"), {{L("Hesap_no"), hesapNo}}).toInt() > 1)
    return;
  refuseWhileAChannelOfIsEdited(m, {hesapNo}, true);
  c.exec(L("DELETE FROM Banka_Hesap_Durum WHERE Hesap_Kodu = :Hesap_Kodu"), {{L("Hesap_Kodu"), hesapNo}});
  reopenChannels(m);
}

// ---------------------------------------------------------------------------
// Channels

void ADOQueryHesap_DurumNewRecord(Dataset& d) {
  setIfPresent(d, L("Odeme_Tar_Sekli"), L("Gün"));
  setIfPresent(d, L("Taksit_Sayisi"), 1);
  setIfPresent(d, L("Tam_Ay"), L("True"));
  setIfPresent(d, L("Tatil_Politikasi"), L("Aynı Gün"));
  setIfPresent(d, L("Hesap_Kodu"), nonNull(QString()));
  setIfPresent(d, L("Mail_Order"), L("False"));
  setIfPresent(d, L("Fatura_Yansit"), L("True"));
  setIfPresent(d, L("Ilk_Hesap_Visa_Degil"), L("True"));
  setIfPresent(d, L("Kom_Bed_Tak"), 0);
  setIfPresent(d, L("Vade_Frk_Yns"), L("True"));
}

// A mail-order collection is not paid by card: the due-date difference is
// not passed on.
//
// Both rates are percentages of the amount: the customer's rate grosses an
// amount up by 100 / (100 - rate), so neither may reach 100 nor fall below 0.
void ADOQueryHesap_DurumBeforePost(Dataset& d) {
  const struct {
    const char *field, *caption;
  } rates[] = {{"Mus_Visa_Oran", "Müşteri Oranı"}, {"Visa_Oran", "Banka Oranı"}};
  for (const auto& r : rates) {
    if (!fieldIfAny(d, L(r.field))) continue;
    const double rate = numberOf(d, L(r.field));
    if (rate < 0 || rate >= 100)
      throw UserError(L("%1 Kanalının %2 (%3) 0 İle 100 Arasında Olmalıdır...!")
                          .arg(textOf(d, L("Islem_Adi")), L(r.caption), QString::number(rate)),
                      L("Oran Hatası"));
  }
  if (textOf(d, L("Mail_Order")) == L("True")) setIfPresent(d, L("Vade_Frk_Yns"), L("False"));
}

void ADOQueryHesap_DurumTaksit_SayisiChange(Field& sender) {
  setIfPresent(sender.dataset(), L("Must_Taksitleri"), sender.value());
}

// ---------------------------------------------------------------------------
// Cash desks

void ADOQueryKasa_TurleriBeforePost(TDataModule1& m, Dataset& d) {
  const bool inserting = d.state() == DatasetState::Insert;
  const QString was = inserting ? QString() : oldValueOf(d, L("Kasa_Kodu")).toString();
  const QString kod = textOf(d, L("Kasa_Kodu"));
  if (!inserting && (was.isEmpty() || kod == was)) return;
  // A new desk is checked as a renamed one: told in words, not by the
  // table's index.
  if (kod.isEmpty()) throw UserError(L("Kasa Kodu Boş Bırakılamaz...!"), L("Kasa Kodu"));
  Connection& c = m.ADOZNT;
  // A code another desk holds would make the two desks one.
  const QVariant kayitNo = valueOf(d, L("Kayit_no"));
  if (c.scalar(L("SELECT COUNT(*) FROM Kasa_Turleri WHERE Kasa_Kodu = :Yeni AND Kayit_no <> :Kayit_no"),
               {{L("Yeni"), kod}, {L("Kayit_no"), kayitNo.isNull() ? QVariant(-1) : kayitNo}})
          .toInt() > 0)
    throw UserError(L("%1 Kodu Daha Önce Tanımlanmıştır, Başka Bir Kod Giriniz...!").arg(kod), L("Kasa Kodu"));
  if (inserting) return;  // a new desk renames nothing

  // The desk's own row is written by this save; every other column of the
  // catalogue is renamed here, in the save's transaction.
  CodeColumns columns;
  for (const auto& tc : codeColumnsOf(c, L("Kasa_Kodu")))
    if (!(sameName(tc.first, L("Kasa_Turleri")) && sameName(tc.second, L("Kasa_Kodu")))) columns.append(tc);
  try {
    renameCode(c, L("Kasa_Kodu"), columns, was, kod);
  } catch (const DatabaseError& e) {
    throw DatabaseError(L("İşlem Yapılırken Bir Sorunla Karşılaşıldı...! Kasa kodu %1 yerine %2 yapılamadı; "
                          "hiçbir kayıt değişmedi: %3")
                            .arg(was, kod, e.message()));
  }
}

// A desk whose code a catalogued column still holds is kept: those rows
// would name a desk no list offers any more. The refusal names the table.
void ADOQueryKasa_TurleriBeforeDelete(TDataModule1& m, Dataset& d) {
  const QString kod = textOf(d, L("Kasa_Kodu"));
  if (kod.isEmpty()) return;
  Connection& c = m.ADOZNT;
  for (const auto& [table, column] : codeColumnsOf(c, L("Kasa_Kodu"))) {
    if (sameName(table, L("Kasa_Turleri")) && sameName(column, L("Kasa_Kodu"))) continue;
    // Names come from a table anyone may edit: only the database's own are
    // named in a statement.
    if (table.isEmpty() || column.isEmpty() || !c.hasTable(table) || !c.column(table, column)) continue;
    const QString sql = L("SELECT 1 FROM %1 WHERE %2 = :Kasa_Kodu LIMIT 1")
                            .arg(c.dialect().quoteIdentifier(table), c.dialect().quoteIdentifier(column));
    if (!c.scalar(sql, {{L("Kasa_Kodu"), kod}}).isValid()) continue;
    throw UserError(L("\"%1\" Kasası %2 Tablosunda Kullanıldığı İçin Silinemez...!").arg(kod, table), L("Kayıt Sil"));
  }
}

}  // namespace

void wireBankAccountRules(TDataModule1& m) {
  m.TableBanka.beforePost = [&m](Dataset& d) { TableBankaBeforePost(m, d); };
  m.TableSube.beforePost = [&m](Dataset& d) { TableSubeBeforePost(m, d); };
  m.TableSube.onNewRecord = [&m](Dataset& d) { takeCurrentBank(m, d); };
  m.TableBankaHesap.onNewRecord = [&m](Dataset& d) { TableBankaHesapNewRecord(m, d); };
  m.TableBankaHesap.beforePost = [&m](Dataset& d) { TableBankaHesapBeforePost(m, d); };
  m.TableBankaHesap.afterPost = [&m](Dataset& d) { TableBankaHesapAfterPost(m, d); };
  m.TableBankaHesap.beforeDelete = [&m](Dataset& d) { TableBankaHesapBeforeDelete(m, d); };
  m.ADOQueryHesap_Durum.onNewRecord = ADOQueryHesap_DurumNewRecord;
  m.ADOQueryHesap_Durum.beforePost = ADOQueryHesap_DurumBeforePost;
  onChangeOf(m.ADOQueryHesap_Durum, L("Taksit_Sayisi"), ADOQueryHesap_DurumTaksit_SayisiChange);
  m.ADOQueryKasa_Turleri.beforePost = [&m](Dataset& d) { ADOQueryKasa_TurleriBeforePost(m, d); };
  m.ADOQueryKasa_Turleri.beforeDelete = [&m](Dataset& d) { ADOQueryKasa_TurleriBeforeDelete(m, d); };
}
