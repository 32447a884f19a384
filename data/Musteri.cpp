// The customer cards (TableMusteri) and the account-code register Cari_Kod
// (TableCariKod) that follows every current account: customer cards, the
// employees' register rows (TablePersonel) and the expense accounts'
// (DataModule1->TableGenel_Gider), the customer's extra addresses
// (TableAdres) and the contact row (Kayit_Kisi, Degis "*") that a card keeps
// of itself.
//
// A card's save is one transaction with its register and contact rows and
// with the customer number it draws: a refusal or a failure anywhere leaves
// none of them. No look-up or delete here runs with an empty code or number
// (the query helpers would take it for every row): a card without an
// account code has no register or contact row, and a delete skips the rows
// keyed by a value the card does not have.
#include "data/Balmo_Language.h"
#include "data/CariKodColumns.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/QueryLists.h"
#include "data/Rules.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"
#include "platform/TurkishText.h"

// ---------------------------------------------------------------------------
// The register's columns

namespace {

// Register column <- card column, for a customer card.
constexpr RegisterColumn customerColumns[] = {
    {"Cari_Kod", "Cari_Kod"},
    {"Personel_Kod", "Musteri_No"},
    {"Ozel_Kod", "Ozel_Kod"},
    {"Ad", "Ad"},
    {"Soyad", "Soyad"},
    {"Adres1", "Adres1"},
    {"Adres2", "Adres2"},
    {"Semt", "Semt"},
    {"Posta_Kod", "Posta_Kod"},
    {"Ilce", "Ilce"},
    {"Il", "Il"},
    {"Mus_Ulke", "Mus_Ulke"},
    {"Telefon1", "Tel"},
    {"Telefon2", "Fax"},
    {"Mus_Fax", "Mus_Fax"},
    {"Vergi_Dairesi", "Vergi_Daire"},
    {"Sicil_No", "Vergi_no"},
    {"Vade_Ops", "Vade_Opsiyon"},
    {"Risk", "Kredi_Limit"},
    {"Kur", "Kredi_Kur"},
    {"Doviz_X", "Doviz"},
    {"Muh_Kod", "Muh_Kod"},
};

// The same, for an employee card (an employee has no tax office: its tax
// number takes that place).
constexpr RegisterColumn employeeColumns[] = {
    {"Cari_Kod", "Cari_Kod"},      {"Personel_Kod", "Eleman_Kodu"}, {"Ad", "Eleman_Adi"},   {"Soyad", "Eleman_Soyadi"},
    {"Vergi_Dairesi", "Vergi_no"}, {"Sicil_No", "Sicil_No"},        {"Muh_Kod", "Muh_Kod"},
};

// The same, for an expense account: its name is the register's personal
// code, the owner of the account its name.
constexpr RegisterColumn expenseAccountColumns[] = {
    {"Cari_Kod", "Cari_Kod"},           {"Personel_Kod", "Genel_Gider"}, {"Ad", "Yatirilan_Sahip_Ad"},
    {"Soyad", "Yatirilan_Sahip_Soyad"}, {"Telefon1", "Telefon"},         {"Muh_Kod", "Muh_Kod"},
};

}  // namespace

std::span<const RegisterColumn> registerColumns(RegisterSource source) {
  switch (source) {
    case RegisterSource::Customer: return customerColumns;
    case RegisterSource::Employee: return employeeColumns;
    case RegisterSource::ExpenseAccount: break;
  }
  return expenseAccountColumns;
}

QString registerSourceTable(RegisterSource source) {
  switch (source) {
    case RegisterSource::Customer: return QStringLiteral("Musteri");
    case RegisterSource::Employee: return QStringLiteral("Eleman");
    case RegisterSource::ExpenseAccount: break;
  }
  return QStringLiteral("Genel_Gider");
}

QString registerKind(RegisterSource source) {
  switch (source) {
    case RegisterSource::Customer: return Metin_Musteri;
    case RegisterSource::Employee: return Metin_Personel;
    case RegisterSource::ExpenseAccount: break;
  }
  return Islem_Genel_Giderler;
}

namespace {

const QChar kDotlessI(0x131);

// Sistem.Musteri_Yuzde "0": the customer and register datasets hold whole
// tables and a row is found by moving to it; otherwise they are re-pointed
// at the one row looked up.
bool wholeTables() { return setting(L("Musteri_Yuzde")) == L("0"); }

// The register dataset on the row of the code; false when there is none.
bool findRegisterRow(TDataModule2& m, const QString& kod) {
  if (kod.isEmpty()) return false;
  if (wholeTables()) {
    m.findAllCurrentAccounts(false);
    return m.TableCariKod.locate(L("Cari_Kod"), kod, LocateOptions{true, false});
  }
  return m.Cari_Kod_Bul(kod, true, L("Cari_Kod"));
}

// The customer dataset on the card of the number; false when there is none.
bool findCustomer(TDataModule2& m, const QString& no) {
  if (no.isEmpty()) return false;
  if (wholeTables()) {
    m.findAllCustomers(false);
    return m.TableMusteri.locate(L("Musteri_No"), no, LocateOptions{true, false});
  }
  return m.Musteri_Bul(no, true, L("Musteri_No"));
}

// Whether a row of the table holds the value in the column, asked through
// the module's look-up query (the card and register datasets stay where
// they are while a card is typed).
bool taken(TDataModule2& m, const QString& table, const QString& column, const QString& value) {
  if (value.isEmpty()) return false;
  return querylists::open(DataModule1->ADOZNT, table, m.ADOQueryGenel_Ara, {{column, value}}, true,
                          QStringLiteral("Top 1 *"));
}

int digitCount(qint64 n) { return int(QString::number(n).size()); }

// The account code a card derives from its own code (a customer's number,
// an employee's code) under Sistem.Cari_Sahis_Ayni: the code itself when
// the register does not hold it, else the code with the first free suffix
// of 1 to 24, else with 25, unchecked.
QString derivedAccountCode(TDataModule2& m, const QString& kod) {
  if (!taken(m, L("Cari_Kod"), L("Cari_Kod"), kod)) return kod;
  for (int n = 1; n <= 24; ++n)
    if (!taken(m, L("Cari_Kod"), L("Cari_Kod"), kod + QString::number(n))) return kod + QString::number(n);
  return kod + QStringLiteral("25");
}

// Every dotless "ı" of a number or code becomes "I"; the field is set only
// when that changes it. Returns the value the field holds.
QString dotlessToUpper(Field& f) {
  QString v = f.asString();
  if (v.contains(kDotlessI)) {
    v.replace(kDotlessI, QLatin1Char('I'));
    f.setValue(v);
  }
  return v;
}

// The focus goes to the control of the field once the save (if one is
// running) has ended; without a window nothing happens.
void focusField(Dataset& ds, const QString& name) {
  Dataset* d = &ds;
  afterSave([d, name] {
    if (Field* f = fieldIfAny(*d, name)) focusControlOf(*f);
  });
}

// ---------------------------------------------------------------------------
// The register row of a card

// Contact row columns that take the card's value of the same name.
const char* const contactColumns[] = {
    "Musteri_No", "Ad",          "Soyad",          "Adres1",      "Adres2",        "Posta_Kod", "Semt",        "Il",
    "Ilce",       "Vergi_Daire", "Vergi_no",       "Tel",         "Fax",           "Mus_Fax",   "Ozel_Kod",    "Firma",
    "Aciklama",   "Yetkili_Adi", "Yetkili_Soyad",  "Yetkili_Tel", "Yetkili_Email", "FirmaWeb",  "Yetkili_Fax", "Konumu",
    "Turu",       "Cari_Kod",    "Kara_Kutu_Acik", "Islem_Yapma"};

void fillRegisterRow(Dataset& kayit, Dataset& kart, RegisterSource source) {
  for (const RegisterColumn& c : registerColumns(source)) setIfPresent(kayit, L(c.kayit), valueOf(kart, L(c.kart)));
  setIfPresent(kayit, L("Cins"), registerKind(source));
}

// Whether a card's account code was changed from the code it had: the
// register compares codes the Turkish way, ignoring case, so a code typed
// again in other letters names the same row.
bool changedCode(const QString& was, const QString& kod) {
  return !was.isEmpty() && !turkish::equalsIgnoreCase(was, kod);
}

// A card's code changed onto a code another register row holds would make
// two accounts one: refused before anything is written.
void refuseTakenCode(TDataModule2& m, const QString& kod) {
  if (!findRegisterRow(m, kod)) return;
  throw UserError(QStringLiteral("Belirtilen Cari Kod Daha Önce Tanımlanmıştır...!"),
                  QStringLiteral("Tanımlı Cari Kod"));
}

// Posts the register row. A row the dataset refuses before writing it (a
// text too long for its column) is given up and the reason shown once the
// card's save has ended; false then. A failure of the database itself goes
// up and takes the whole save back.
bool postRegisterRow(Dataset& kayit) {
  try {
    kayit.post();
    return true;
  } catch (const UserError& e) {
    kayit.cancel();
    const UserError shown = e;
    afterSave([shown] { dialogs::warning(shown.message(), shown.caption()); });
    return false;
  } catch (...) {
    if (kayit.editing()) kayit.cancel();
    throw;
  }
}

// The register dataset is read again before a card is written into it; a
// change of the user's still pending in it is never dropped.
void reopenRegister(TDataModule2& m) {
  Dataset& r = m.TableCariKod;
  querylists::checkNoPendingChange(r);
  if (r.editing()) r.cancel();
  r.close();
  r.open();
}

// ---------------------------------------------------------------------------
// Customer numbers

// The n-th candidate for a taken customer number: the number, zeros and n,
// so that the candidates of one number have one width (100 and "ABC":
// ABC001 ... ABC099, ABC100). A candidate that would not fit in the column
// gives up the end of the typed number, never the suffix.
QString numberCandidate(const QString& typed, qint64 tries, qint64 n, int width) {
  const QString ek = QString(qMax(0, digitCount(tries) - digitCount(n)), QLatin1Char('0')) + QString::number(n);
  return typed.left(qMax(0, width - int(ek.size()))) + ek;
}

void TableMusteriMusteri_NoChange(TDataModule2& m, Field& f) {
  const QString no = dotlessToUpper(f);
  if (no.isEmpty()) return;
  Dataset& card = f.dataset();
  if (card.state() != DatasetState::Insert) return;

  if (taken(m, L("Musteri"), L("Musteri_No"), no)) {
    const qint64 tries = qint64(settingNumber(L("Musteri_Uret")));
    if (tries <= 0) {
      afterSave([] {
        dialogs::warning(QStringLiteral("Belirtilen Müşteri Kodu Daha Önce Tanımlanmıştır...!"),
                         QStringLiteral("Tanımlı Müşteri Kodu"));
      });
      f.setValue(QString());
      focusField(card, L("Musteri_No"));
      return;
    }
    const int width = f.size() > 0 ? f.size() : 25;
    for (qint64 n = 1; n <= tries; ++n) {
      const QString aday = numberCandidate(no, tries, n, width);
      if (taken(m, L("Musteri"), L("Musteri_No"), aday)) continue;
      afterCommit([] {
        notice(QStringLiteral("Müşteri Kodu Daha Önce Bulunduğu İçin Değiştiliyor...!"),
               QStringLiteral("Otomatik Kod Değişikliği"), 1);
      });
      f.setValue(aday);
      break;
    }
  }

  if (setting(L("Cari_Sahis_Ayni")) != L("True")) return;
  const QString numara = f.asString();
  if (numara.isEmpty()) return;
  // The account code follows the number.
  setIfPresent(card, L("Cari_Kod"), derivedAccountCode(m, numara));
  focusField(card, L("Firma"));
}

void TableMusteriCari_KodChange(TDataModule2& m, Field& f) {
  const QString kod = dotlessToUpper(f);
  if (kod.isEmpty()) return;
  Dataset& card = f.dataset();
  if (card.state() != DatasetState::Insert || kod == setting(L("Express_Cari_Kod"))) return;
  if (!taken(m, L("Cari_Kod"), L("Cari_Kod"), kod)) return;
  afterSave([] {
    dialogs::warning(QStringLiteral("Belirtilen Cari Kod Daha Önce Tanımlanmıştır...!"),
                     QStringLiteral("Tanımlı Cari Kod"));
  });
  f.setValue(QString());
  focusField(card, L("Cari_Kod"));
}

// A new number from the customer counter, drawn under its lock inside the
// card's save; a number a card already holds (typed by hand) is passed over.
QString drawCustomerNumber(TDataModule2& m) {
  const double uret = settingNumber(L("Musteri_Uret"));
  QString no;
  do {
    no = TDataModule2::sequentialStockCode(drawCounter(L("Musteri")) + 1, uret);
  } while (taken(m, L("Musteri"), L("Musteri_No"), no));
  return no;
}

bool automaticNumbers() {
  Dataset& bas = DataModule1->TableBaslangic;
  bas.close();
  bas.open();
  return textOf(bas, L("Mus_Sira")) == L("True");
}

// The contact row is a copy of the card in narrower columns (a description
// of 4000 characters, a firm of 30, where the contact keeps 250 and 5): a
// text is kept as far as it fits, so a long text never stops the card's save.
void setFitting(Dataset& ds, const QString& name, const QVariant& value) {
  Field* f = fieldIfAny(ds, name);
  if (!f) return;
  if (value.userType() == QMetaType::QString && f->size() > 0 && value.toString().size() > f->size())
    f->setValue(value.toString().left(f->size()));
  else
    f->setValue(value);
}

// ---------------------------------------------------------------------------
// Card events

void TableMusteriNewRecord(TDataModule2& m, Dataset& card) {
  setIfPresent(card, L("Satis_Tipi"), setting(L("Satis_Tipi")));
  setIfPresent(card, L("Vade_Opsiyon"), double(qint64(settingNumber(L("Vade_Opsiyon")))));
  setIfPresent(card, L("Opsiyon_Turu"), setting(L("Opsiyon_Tur")));
  setIfPresent(card, L("Satis_Fiyat"), setting(L("Satis_Fiyat")));
  setIfPresent(card, L("Doviz"), setting(L("Islem_Kur")));
  setIfPresent(card, L("Kredi_Kur"), setting(L("Islem_Kur")));
  setIfPresent(card, L("Firma"), QString());
  m.Onceki_Cari_Kod.clear();
}

void TableMusteriBeforePost(TDataModule2& m, Dataset& card) {
  const bool yeni = card.state() == DatasetState::Insert;
  const bool dolu = !textOf(card, L("Musteri_No")).isEmpty() && !textOf(card, L("Cari_Kod")).isEmpty() &&
                    !textOf(card, L("Ad")).isEmpty();
  if (!dolu) {
    if (!yeni || !automaticNumbers()) abortOperation();
    if (textOf(card, L("Musteri_No")).isEmpty()) setIfPresent(card, L("Musteri_No"), drawCustomerNumber(m));
    // The number rule cleared a number it found taken meanwhile.
    if (textOf(card, L("Musteri_No")).isEmpty()) abortOperation();
  }
  const QString kod = textOf(card, L("Cari_Kod"));
  if (kod != setting(L("Express_Cari_Kod")) && !m.Musteri_Cari_Kod_Yaz(yeni ? L("Yeni") : L("Degis"))) abortOperation();
}

void TableMusteriAfterPost(TDataModule2& m, Dataset& card) {
  // The card is read again where it was saved; the rest works on that row.
  if (!findCustomer(m, textOf(card, L("Musteri_No")))) return;
  m.Musteri_Cari_Kod_Guncelle();

  DataModule1->TableBaslangic.close();
  DataModule1->TableBaslangic.open();
  Dataset& kisi = DataModule1->TableKisiler;
  querylists::checkNoPendingChange(kisi);
  kisi.close();
  kisi.open();

  // The contact row the card keeps of itself, found by the code the card had
  // when its editing began (a renamed code carries its contact along).
  Dataset& kart = m.TableMusteri;
  const QString kod = textOf(kart, L("Cari_Kod"));
  const QString onceki = m.Onceki_Cari_Kod;
  const QString aranan = !onceki.isEmpty() && onceki != kod ? onceki : kod;
  if (aranan.isEmpty()) return;
  const bool var = querylists::open(DataModule1->ADOZNT, L("Kayit_Kisi"), kisi, {{L("Cari_Kod"), aranan}}, true);
  EditScope row(kisi, var ? EditScope::Edit : EditScope::Append);
  for (const char* c : contactColumns) setFitting(kisi, L(c), valueOf(kart, L(c)));
  setIfPresent(kisi, L("Degis"), L("*"));
  row.post();
}

// What keeps a customer card from being deleted: its account's money
// movements, ledger rows and documents, each a column that holds the
// account code or the customer number.
const struct {
  const char* table;
  const char* column;
  bool byNumber;
  const char* what;
} customerUses[] = {
    {"Cari", "Car_Kod", false, "Cari Hareketleri"},   {"GCari", "Car_Kod", false, "Cari Hesap Kayıtları"},
    {"Satis_Islem", "Cari_Kod", false, "Belgeleri"},  {"Satis_Islem", "Musteri_No", true, "Belgeleri"},
    {"Fatura_Ust", "Musteri_no", true, "Faturaları"}, {"GFatura_Ust", "Cari_Kod", false, "Faturaları"},
};

void TableMusteriBeforeDelete(Dataset& card) {
  TDataModule2::checkCustomerNotInUse(card);
  Connection& c = DataModule1->ADOZNT;
  const QString no = textOf(card, L("Musteri_No")), kod = textOf(card, L("Cari_Kod"));
  const struct {
    const char *table, *column;
    const QString& value;
  } cascade[] = {
      {"Cari_Kod", "Cari_Kod", kod},         {"Kayit_Kisi", "Cari_Kod", kod}, {"Stok_Mus_Indirim", "Musteri_Kodu", no},
      {"Gorusme_Gunleri", "Musteri_No", no}, {"Adres", "Musteri_No", no},
  };
  for (const auto& d : cascade) {
    if (d.value.isEmpty() || !c.hasTable(L(d.table))) continue;
    querylists::remove(c, DataModule2->ADOQuerySil, L(d.table), {{L(d.column), d.value}});
  }
}

void TableMusteriAfterOpen(TDataModule2& m, Dataset& card) {
  if (Field* f = fieldIfAny(card, L("Musteri_No")))
    f->onChange = [&m](Field& sender) { TableMusteriMusteri_NoChange(m, sender); };
  if (Field* f = fieldIfAny(card, L("Cari_Kod")))
    f->onChange = [&m](Field& sender) { TableMusteriCari_KodChange(m, sender); };
  Connection& c = DataModule1->ADOZNT;
  // The positions' list is the customer windows' (they open it themselves):
  // it is read again with a card only while one of them shows it, not for a
  // card a document looks up.
  const struct {
    Dataset* ds;
    const char* table;
    bool whileOpen;
  } followers[] = {{&m.TableAdres, "Adres", false}, {&DataModule1->ADOQueryKonum, "Konum", true}};
  for (const auto& d : followers) {
    if ((d.whileOpen && !d.ds->active()) || !c.hasTable(L(d.table)) || d.ds->editing()) continue;
    d.ds->close();
    d.ds->open();
  }
}

void TableAdresNewRecord(TDataModule2& m, Dataset& adres) {
  for (const char* flag : {"Posta", "Is_Adres", "Ev"}) setIfPresent(adres, L(flag), false);
  setIfPresent(adres, L("Musteri_no"), valueOf(m.TableMusteri, L("Musteri_No")));
  setIfPresent(adres, L("Il"), valueOf(m.TableMusteri, L("Il")));
}

// ---------------------------------------------------------------------------
// Employees and expense accounts

void TablePersonelBeforePost(TDataModule2& m, Dataset& card) {
  const bool yeni = card.state() == DatasetState::Insert;
  if (!m.Personel_Cari_Kod_Yaz(yeni ? L("Yeni") : L("Degis"))) abortOperation();
}

// The register row of a deleted employee or expense account goes with it.
void deleteRegisterRow(Dataset& card) {
  TDataModule2& m = *DataModule2;
  if (findRegisterRow(m, textOf(card, L("Cari_Kod")))) m.TableCariKod.deleteRecord();
}

// An employee's code typed into a new card: in Turkish upper case with no
// dotless "ı" left; with Sistem.Cari_Sahis_Ayni "True" an empty account
// code is derived from it.
void TablePersonelEleman_KoduChange(TDataModule2& m, Field& f) {
  const QString typed = f.asString();
  const QString kod = turkish::toUpper(typed).replace(kDotlessI, QLatin1Char('I'));
  if (kod != typed) f.setValue(kod);
  Dataset& card = f.dataset();
  if (kod.isEmpty() || card.state() != DatasetState::Insert) return;
  if (setting(L("Cari_Sahis_Ayni")) != L("True") || !textOf(card, L("Cari_Kod")).isEmpty()) return;
  setIfPresent(card, L("Cari_Kod"), derivedAccountCode(m, kod));
}

// The records of an employee, each table with the column holding his code.
const struct {
  const char* table;
  const char* column;
} employeeRecords[] = {
    {"Nufus", "Musteri_no"},         {"Cocuk", "Personel_No"},         {"Cocuk_Ayrinti", "Personel_No"},
    {"Personel_Sart", "Personel_No"}, {"Dil", "Personel_No"},           {"Referans", "Personel_No"},
    {"Konut", "Personel_No"},         {"PersonelAdres", "Personel_No"}, {"Egitim", "Personel_No"},
    {"Gec_Dep", "Personel_No"},       {"Deneyim", "Personel_No"},       {"Gecmis_Personel_Maas", "Personel_Kodu"},
};

// An employee whose account has movements stays. Otherwise his register
// row, his personal records and his salary periods go with the card, in the
// delete's transaction (left behind, they became the records of the next
// card given that code).
void TablePersonelBeforeDelete(Dataset& card) {
  TDataModule2::checkEmployeeNotInUse(card);
  deleteRegisterRow(card);
  const QString kod = textOf(card, L("Eleman_Kodu"));
  if (kod.isEmpty()) return;
  Connection& c = DataModule1->ADOZNT;
  for (const auto& r : employeeRecords) {
    if (!c.hasTable(L(r.table))) continue;
    querylists::remove(c, DataModule2->ADOQuerySil, L(r.table), {{L(r.column), kod}});
  }
}

const QString kKodVar = QStringLiteral("Belirtilen Cari Kodun Daha Önce Var Olmadığından Emin Olunuz...!");

// An expense account's save writes its register row first, inside the same
// transaction as the account itself: a refusal of the account (a name
// already given) leaves no changed register row behind. The row is the one
// of the code the account had (a code changed while it has no movements
// moves its row along). A new account gets a new row (the window refuses a
// code the register holds before it saves); a changed account whose row is
// missing is refused, as a code that is not the account's own. An account
// without a code has no register row.
void TableGenel_GiderBeforePost(Dataset& gider) {
  TDataModule2& m = *DataModule2;
  const bool yeni = gider.state() == DatasetState::Insert;
  const QString kod = textOf(gider, L("Cari_Kod"));
  const QString onceki = yeni ? QString() : oldValueOf(gider, L("Cari_Kod")).toString();
  if (!kod.isEmpty()) {
    reopenRegister(m);
    // A changed code may not land on another account's row.
    if (changedCode(onceki, kod) && findRegisterRow(m, kod)) throw UserError(kKodVar, QStringLiteral("Cari Kod"));
    Dataset& kayit = m.TableCariKod;
    const bool found = findRegisterRow(m, onceki.isEmpty() ? kod : onceki);
    if (!yeni && !found) throw UserError(kKodVar, QStringLiteral("Cari Kod"));
    found ? kayit.edit() : kayit.append();
    fillRegisterRow(kayit, gider, RegisterSource::ExpenseAccount);
    try {
      kayit.post();
    } catch (const UserError&) {
      if (kayit.editing()) kayit.cancel();
      throw UserError(kKodVar, QStringLiteral("Cari Kod"));
    }
  }

  // The name is the account's key: another account of that name refuses the save.
  const QString ad = textOf(gider, L("Genel_Gider"));
  const QString eskiAd = yeni ? QString() : oldValueOf(gider, L("Genel_Gider")).toString();
  if (yeni || !turkish::equalsIgnoreCase(ad, eskiAd)) {
    if (taken(m, L("Genel_Gider"), L("Genel_Gider"), ad))
      throw UserError(QStringLiteral("Belirtilen Genel Giderin Daha Önce Verilmediğine Dikkat Ediniz...!"),
                      QStringLiteral("Genel Gider"));
  }
}

void TableGenel_GiderNewRecord(Dataset& gider) {
  setIfPresent(gider, L("Odeme_Sekli"), L("Nakit"));
  setIfPresent(gider, L("Kdv_Durum"), Metin_Dahil_Degil);
  setIfPresent(gider, L("Kdv_Oran"), 18);
}

}  // namespace

// ---------------------------------------------------------------------------
// The register writers

void TDataModule2::checkCustomerNotInUse(Dataset& card) {
  Connection& c = DataModule1->ADOZNT;
  const QString no = textOf(card, L("Musteri_No")), kod = textOf(card, L("Cari_Kod"));
  for (const auto& u : customerUses) {
    const QString value = u.byNumber ? no : kod;
    const QString table = L(u.table), column = L(u.column);
    if (value.isEmpty() || !c.hasTable(table) || !c.column(table, column)) continue;
    if (!c.scalar(L("Select 1 From %1 Where %2=:Deger LIMIT 1").arg(table, column), {{L("Deger"), value}}).isValid())
      continue;
    throw UserError(QStringLiteral("Silmek İstediğiniz Müşterinin %1 Bulunduğu İçin Silemezsiniz...!").arg(L(u.what)),
                    QStringLiteral("Kullanılan Müşteri"));
  }
}

void TDataModule2::checkEmployeeNotInUse(Dataset& card) {
  const QString kod = textOf(card, L("Cari_Kod"));
  if (kod.isEmpty()) return;
  Connection& c = DataModule1->ADOZNT;
  if (!c.scalar(L("Select Count(*) From Cari Where Car_Kod=:Car_Kod"), {{L("Car_Kod"), kod}}).toLongLong()) return;
  throw UserError(QStringLiteral("Silmek İstediğiniz Personel İşlemlerinizde Kullanılmıştır Bu Nedenle Silemezsiniz...!"),
                  QStringLiteral("Kullanılan Personel"));
}

bool TDataModule2::Musteri_Cari_Kod_Yaz(const QString& mode) {
  Dataset& kart = TableMusteri;
  const QString kod = textOf(kart, L("Cari_Kod"));
  // A card without an account code has no register row.
  if (kod.isEmpty()) return true;
  reopenRegister(*this);
  bool ekle = true;
  if (mode == L("Yeni")) {
    if (findRegisterRow(*this, kod)) return false;
  } else {
    const bool renamed = changedCode(Onceki_Cari_Kod, kod);
    if (renamed) refuseTakenCode(*this, kod);
    ekle = !findRegisterRow(*this, renamed ? Onceki_Cari_Kod : kod);
  }
  Dataset& kayit = TableCariKod;
  ekle ? kayit.append() : kayit.edit();
  fillRegisterRow(kayit, kart, RegisterSource::Customer);
  return postRegisterRow(kayit);
}

bool TDataModule2::Musteri_Cari_Kod_Guncelle() {
  Dataset& kart = TableMusteri;
  const QString kod = textOf(kart, L("Cari_Kod"));
  if (kod.isEmpty()) return false;
  Dataset& kayit = TableCariKod;
  findRegisterRow(*this, kod) ? kayit.edit() : kayit.append();
  fillRegisterRow(kayit, kart, RegisterSource::Customer);
  return postRegisterRow(kayit);
}

bool TDataModule2::Personel_Cari_Kod_Yaz(const QString& mode) {
  Dataset& kart = TablePersonel;
  const QString kod = textOf(kart, L("Cari_Kod"));
  // An employee without an account code has no register row.
  if (kod.isEmpty()) return true;
  // A changed code gets a row of its own (the old code's row stays), so the
  // row found under it would be another account's.
  if (mode != L("Yeni") && changedCode(oldValueOf(kart, L("Cari_Kod")).toString(), kod)) refuseTakenCode(*this, kod);
  const bool var = findRegisterRow(*this, kod);
  if (mode == L("Yeni") && var) return false;
  Dataset& kayit = TableCariKod;
  var ? kayit.edit() : kayit.append();
  fillRegisterRow(kayit, kart, RegisterSource::Employee);
  return postRegisterRow(kayit);
}

// ---------------------------------------------------------------------------

void wireCustomerRules(TDataModule2& m) {
  Dataset& musteri = m.TableMusteri;
  musteri.onNewRecord = [&m](Dataset& d) { TableMusteriNewRecord(m, d); };
  musteri.beforeEdit = [&m](Dataset& d) { m.Onceki_Cari_Kod = textOf(d, L("Cari_Kod")); };
  musteri.beforePost = [&m](Dataset& d) { TableMusteriBeforePost(m, d); };
  musteri.afterPost = [&m](Dataset& d) { TableMusteriAfterPost(m, d); };
  musteri.beforeDelete = TableMusteriBeforeDelete;
  musteri.afterOpen = [&m](Dataset& d) { TableMusteriAfterOpen(m, d); };

  // A saved register row stays the current one after the reads again.
  m.TableCariKod.afterPost = [&m](Dataset& d) { findRegisterRow(m, textOf(d, L("Cari_Kod"))); };
  m.TableAdres.onNewRecord = [&m](Dataset& d) { TableAdresNewRecord(m, d); };

  m.TablePersonel.beforePost = [&m](Dataset& d) { TablePersonelBeforePost(m, d); };
  m.TablePersonel.beforeDelete = TablePersonelBeforeDelete;
  m.TablePersonel.afterOpen = [&m](Dataset& d) {
    if (Field* f = fieldIfAny(d, L("Eleman_Kodu")))
      f->onChange = [&m](Field& sender) { TablePersonelEleman_KoduChange(m, sender); };
  };
}

void wireExpenseAccountRules(TDataModule1& m) {
  m.TableGenel_Gider.onNewRecord = TableGenel_GiderNewRecord;
  m.TableGenel_Gider.beforeDelete = deleteRegisterRow;
  m.TableGenel_Gider.beforePost = TableGenel_GiderBeforePost;
}
