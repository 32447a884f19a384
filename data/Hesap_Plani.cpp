// The chart of accounts (Fis_Kodl): the account card's events and the rule
// every account-code field of the data modules follows.
#include <QStringList>

#include "data/Hesap_Plani.h"

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Rules.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"

namespace {

// Whether the chart holds a card of that code.
bool inChart(Connection& db, const QString& kod) {
  return db.scalar(L("SELECT 1 FROM Fis_Kodl WHERE Kod = :Kod LIMIT 1"), {{L("Kod"), kod}}).isValid();
}

// Whether the pattern of the levels allows the code (a code of one level, or
// the first levels with their dots, each of its length).
bool fitsPattern(const QString& kod, const QVector<int>& levels) {
  const int l1 = levels.value(0);
  const int l2 = levels.value(1) > 0 ? levels.value(1) + 1 : 0;
  const int l3 = levels.value(2) > 0 ? levels.value(2) + 1 : 0;
  const int l4 = levels.value(3) > 0 ? levels.value(3) + 1 : 0;
  const int n = int(kod.size());
  const int dot1 = int(kod.indexOf(QLatin1Char('.')));
  if (dot1 < 0) return n == l1;
  const int dot2 = int(kod.indexOf(QLatin1Char('.'), dot1 + 1));
  if (dot2 < 0) return n == l1 + l2;
  if (dot2 - dot1 != l2) return false;
  const int dot3 = int(kod.indexOf(QLatin1Char('.'), dot2 + 1));
  if (dot3 < 0) return n == l1 + l2 + l3;
  if (dot3 - dot2 != l3) return false;
  if (l4 == 0) return true;
  return kod.indexOf(QLatin1Char('.'), dot3 + 1) < 0 && n == l1 + l2 + l3 + l4;
}

// A length setting that is read as a number; empty is 0.
int lengthSetting(Dataset& muh, const char* name) {
  const QString value = textOf(muh, L(name)).trimmed();
  if (value.isEmpty()) return 0;
  bool ok = false;
  const int n = value.toInt(&ok);
  if (!ok)
    throw DatabaseError(L("Muhasebe kod düzeni ayarında (SistemMuh.%1) sayı olmayan bir değer var: \"%2\". "
                          "Lütfen hesap kodu uzunluklarını düzeltiniz...!")
                            .arg(L(name), value));
  return n;
}

}  // namespace

QVector<int> accountCodeLevels() {
  Dataset& muh = DataModule1->ADOQuerySistemMuh;
  if (!muh.active()) muh.open();
  QVector<int> levels(4, 0);
  if (muh.isEmpty()) return levels;
  const char* const names[] = {"ilk_Kod", "Orta_Kod", "Son_Kod", "En_Skont"};
  for (int i = 0; i < 4; ++i) {
    // The lengths form a prefix: behind a missing level nothing counts (and
    // is not read).
    const int n = lengthSetting(muh, names[i]);
    if (n < 1) break;
    levels[i] = n;
  }
  return levels;
}

int accountCodeLength() {
  int total = 0;
  const QVector<int> levels = accountCodeLevels();
  for (int i = 0; i < levels.size() && levels.at(i) > 0; ++i) total += levels.at(i) + (i > 0 ? 1 : 0);
  return total;
}

QString formatAccountCode(const QString& code) {
  if (code.isEmpty()) return {};
  QString digits = code;
  while (digits.contains(QLatin1Char('.'))) {
    digits.remove(digits.indexOf(QLatin1Char('.')), 1);
    digits = digits.trimmed();
  }
  QString result;
  int at = 0;
  const QVector<int> seviye = accountCodeLevels();
  for (int i = 0; i < seviye.size() && seviye.at(i) > 0; ++i) {
    const QString segment = digits.mid(at, seviye.at(i));
    at += seviye.at(i);
    if (i == 0)
      result = segment;
    else if (!segment.isEmpty())
      result += QLatin1Char('.') + segment;
  }
  return result;
}

namespace {

// The rule of every account-code field: a blank mask becomes empty, any
// other text a full-length code of the chart (through
// windowHooks.accountCode, which lets the user pick one). A text for which
// the chart gives no full code is refused in words and the field keeps what
// it held before, so that the text typed stays in its box and is never
// cleared without a word. Without the hook a typed code is left as it is.
void accountCodeRule(Field& sender) {
  const QString typed = sender.asString();
  if (typed.isEmpty()) return;
  QString blank = Muh_Kod_Maskesi;
  blank.replace(QLatin1Char('#'), QLatin1Char(' '));
  if (typed == blank) {
    sender.setValue(QString());
    return;
  }
  if (!windowHooks.accountCode) return;  // nobody to ask: left as typed
  const QString result = windowHooks.accountCode(typed);
  if (result.isEmpty()) {
    sender.setValue(sender.previousValue());
    // The code as typed, without the separators and blanks of the places
    // left empty in the mask ("120.01" of "120.01.   ").
    QString shown = typed.trimmed();
    while (shown.endsWith(QLatin1Char('.')) || shown.endsWith(QLatin1Char(' '))) shown.chop(1);
    throw UserError(L("'%1' Hesap Planında Tam Uzunlukta Bir Hesap Kodu Değil...!").arg(shown), L("Muhasebe Kodu"));
  }
  if (sender.asString() != result) sender.setValue(result);
}

// ---------------------------------------------------------------------------
// The account card

void TableFis_KoduNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, L("Doviz"), L("TL"));
  setIfPresent(dataSet, L("Bilanco"), QString());
  setIfPresent(dataSet, L("Cins"), QString());
}

// An account is saved only with a code: one the code check refused was
// cleared, and a card without one would stay in the chart as a blank row.
// The focus goes to the code once the refused save has ended.
void TableFis_KoduBeforePost(Dataset& dataSet) {
  if (!textOf(dataSet, L("Kod")).trimmed().isEmpty()) return;
  Dataset* card = &dataSet;
  afterSave([card] {
    if (Field* f = fieldIfAny(*card, L("Kod"))) focusControlOf(*f);
  });
  throw UserError(L("Hesap Kodu Boş Olamaz...!"), L("Hesap Kartı"));
}

void TableFis_KoduAfterPost(TDataModule1& m, Dataset& dataSet) {
  const QString kod = textOf(dataSet, L("Kod"));
  const QString ad = textOf(dataSet, L("Kod_Adi"));
  const QString oldAd = dataSet.field(L("Kod_Adi")).oldValue().toString();
  dataSet.close();
  dataSet.setSql(L("Select * From Fis_Kodl Where Kod=:Kod"));
  dataSet.setParam(L("Kod"), kod);
  dataSet.open();
  dataSet.locate(L("Kod"), kod);
  // Every voucher line of the account shows its new name; the update is part
  // of the card's save.
  if (!oldAd.isEmpty() && ad != oldAd)
    m.ADOZNT.exec(L("UPDATE Fis_Alt SET Kod_Adi = :Kod_Adi WHERE Kod = :Kod"), {{L("Kod_Adi"), ad}, {L("Kod"), kod}});
}

void TableFis_KoduKodChange(TDataModule1& m, Field& sender) {
  Dataset& card = sender.dataset();
  const QString kod = sender.asString();
  if (kod.isEmpty() || textOf(card, L("Cins")) == L("*")) return;

  const QVariant bilanco =
      m.ADOZNT.scalar(L("SELECT Bilanco FROM Fis_Kodl WHERE Kod = :Kod LIMIT 1"), {{L("Kod"), kod.left(3)}});
  if (!bilanco.toString().isEmpty()) setIfPresent(card, L("Bilanco"), bilanco.toString());

  const auto refuse = [&](const char* message, const char* caption) {
    dialogs::warning(L(message), L(caption));
    sender.setValue(QString());
  };
  if (!fitsPattern(kod, accountCodeLevels())) {
    refuse("Belirtilen Kod Düzenine Aykırı Bir Kod Kullandınız...!", "Kod Düzeni");
    return;
  }

  const int lastDot = int(kod.lastIndexOf(QLatin1Char('.')));
  const QString parent = lastDot < 0 ? kod : kod.left(lastDot);
  if (inChart(m.ADOZNT, parent)) {
    if (m.ADOZNT.scalar(L("SELECT 1 FROM Fis_Alt WHERE Kod = :Kod LIMIT 1"), {{L("Kod"), parent}}).isValid()) {
      refuse("Hesap Hareket Gördüğünü İçin Alt Seviye Bir Kod Açamazsnız...!", "Hesap Seviyesi");
      return;
    }
  } else if (lastDot >= 0) {
    refuse("Kod Düzeyi Hatalı...!", "Kod Düzeyi");
    return;
  }
  setIfPresent(card, L("Alt_Tbl"), lastDot < 0 ? L("-1") : parent);
}

}  // namespace

void accountCodeFieldRule(Field& field) { accountCodeRule(field); }

void bindAccountCodeFields(Dataset& dataSet, const QStringList& fields, Masked masked) {
  dataSet.addListener([&dataSet, fields, masked](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    for (const QString& name : fields) {
      Field* f = fieldIfAny(dataSet, name);
      if (!f) continue;
      f->onChange = accountCodeRule;
      if (masked == Masked::Yes) f->setEditMask(Muh_Kod_Maskesi);
    }
  });
}


namespace {
// The stock card's account codes, each typed into the chart's mask.
QStringList stockCardCodeFields() {
  return {L("Satis_Muh_Kod"),     L("Satis_Iade_Muh_Kod"),     L("Alis_Muh_Kod"),         L("Alis_Iade_Muh_Kod"),
          L("Satis_Krs_Muh_Kod"), L("Satis_Iade_Krs_Muh_Kod"), L("Alis_Krs_Krs_Muh_Kod"), L("Alis_Iade_Krs_Muh_Kod")};
}
}  // namespace

void setAccountCodeMask(const QString& mask) {
  Muh_Kod_Maskesi = mask;
  // The datasets wired with Masked::Yes; those closed take it when they open.
  const std::pair<Dataset*, QStringList> masked[] = {
      {DataModule1 ? &DataModule1->TableGenel_Gider : nullptr, {L("Muh_Kod")}},
      {DataModule1 ? &DataModule1->TableStok_Kod : nullptr, stockCardCodeFields()},
      {DataModule2 ? &DataModule2->TableMusteri : nullptr, {L("Muh_Kod")}},
      {DataModule2 ? &DataModule2->TablePersonel : nullptr, {L("Muh_Kod")}}};
  for (const auto& [ds, fields] : masked)
    for (const QString& name : fields)
      if (Field* f = ds && ds->active() ? ds->findField(name) : nullptr) f->setEditMask(mask);
}

bool TDataModule1::accountCodeInUse(const QString& kod) {
  if (kod.isEmpty()) return false;
  // A prefix compare: a code holding "%" or "_" needs no escaping.
  return ADOZNT
      .scalar(L("SELECT 1 FROM Fis_Alt WHERE substr(Kod, 1, :N) = :Kod LIMIT 1"),
              {{L("N"), int(kod.size())}, {L("Kod"), kod}})
      .isValid();
}

void wireChartRules(TDataModule1& m) {
  m.TableFis_Kodu.onNewRecord = TableFis_KoduNewRecord;
  m.TableFis_Kodu.beforePost = TableFis_KoduBeforePost;
  m.TableFis_Kodu.afterPost = [&m](Dataset& d) { TableFis_KoduAfterPost(m, d); };
  m.TableFis_Kodu.field(L("Kod")).onChange = [&m](Field& f) { TableFis_KoduKodChange(m, f); };

  const QString muhasebeKodu = L("Muhasebe_Kodu");
  bindAccountCodeFields(m.TableBankaDoviz, {L("Kaynak_Muh"), L("Hedef_Muh")});
  bindAccountCodeFields(m.TableDovizAlimSatim, {L("Kaynak_Muh"), L("Hedef_Muh")});
  bindAccountCodeFields(m.TableGenel_Gider, {L("Muh_Kod")}, Masked::Yes);
  bindAccountCodeFields(m.TableBankaHesap, {muhasebeKodu, L("Msr_Muhasebe_Kodu")});
  bindAccountCodeFields(m.ADOQueryKasa_Turleri, {muhasebeKodu});
  bindAccountCodeFields(m.TableStok_Kod, stockCardCodeFields(), Masked::Yes);
  bindAccountCodeFields(m.ADOQueryIthalat_Param, {L("Vergi_Muh"), L("Odeme_Tipi_Muh"), L("Cari_Muh")});
}

void wireAccountCodeFields(TDataModule2& m) {
  bindAccountCodeFields(m.TablePersonel, {L("Muh_Kod")}, Masked::Yes);
  bindAccountCodeFields(m.TableMusteri, {L("Muh_Kod")}, Masked::Yes);
  bindAccountCodeFields(m.TableKDV,
                        {L("Sat_Kdv_Kod"), L("Alis_Kdv_Kod"), L("Sat_Krs_Kdv_Kod"), L("Alis_Krs_Kdv_Kod")});
}
