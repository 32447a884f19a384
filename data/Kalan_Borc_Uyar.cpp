// The remaining-debt check of a sales line (TDataModule2::Kalan_Borc_Uyar)
// and the rule of its limits rows (TableBorc_Uyari on Kalan_Borc_Uyarisi, one
// row per account). Before a line adds to what a customer owes, an overdue
// debt above the account's limit either refuses the line or opens the
// warning window TFormKalan_Borc_Uyarisi (common/, opened by name), where the
// user may change the account's limits.
#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/QueryLists.h"
#include "data/Rules.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/WindowRegistry.h"

namespace {

// Sums of floating amounts that should meet exactly (a balanced account, a
// total equal to the limit) may miss by a few units of the last place.
constexpr double kAmountNoise = 1e-9;

QDateTime midnight(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// The currency of a limits row; a row without one (the company left its
// default currency empty) counts in the local currency.
QString limitCurrency(Dataset& row) {
  const QString doviz = textOf(row, L("Kalan_Doviz")).trimmed();
  return doviz.isEmpty() ? Yerel_Para_Kodu : doviz;
}

// Amount given in currency, expressed in the limit's currency. An amount
// that cannot be converted is never taken for converted.
double converted(const QString& into, const QString& currency, double amount, const QDate& date) {
  const RateConversion c = DataModule2->Doviz_Cevir(into, currency, amount, date);
  if (!c.ok() && amount != 0)
    throw DatabaseError(QStringLiteral("Kalan borç hesaplanamadı: %1 kuru yok...!")
                            .arg(c.missingCurrency.isEmpty() ? QStringLiteral("boş para birimi") : c.missingCurrency));
  return c.ok() ? c.amount : 0;
}

// The account's limits row, made with the company defaults when it has none.
void openLimitsRow(TDataModule2& m, const QString& cariKod) {
  Dataset& row = m.TableBorc_Uyari;
  if (querylists::open(DataModule1->ADOZNT, QStringLiteral("Kalan_Borc_Uyarisi"), row,
                       {{QStringLiteral("Cari_Kod"), cariKod}}, true))
    return;
  EditScope scope(row, EditScope::Append);
  row.field(L("Cari_Kod")).setValue(cariKod);
  setIfPresent(row, L("Baslangic_Tarihi"), midnight(QDate::currentDate()));
  setIfPresent(row, L("Uyari_Durum"), L("False"));
  setIfPresent(row, L("Kalan_Miktar"), settingNumber(L("Uyari_Tutar")));
  setIfPresent(row, L("Kalan_Doviz"), setting(L("Uyari_Doviz")));
  setIfPresent(row, L("Miktar_Uyari_Durum"), L("False"));
  setIfPresent(row, L("Uyari_Gun"), qRound(settingNumber(L("Uyari_Gun"))));
  scope.post();
}

// The account's open balance per currency: account-side ledger rows only
// (no cheque or note rows), leaving out detail rows of kind "M".
void openBalances(const QString& cariKod) {
  Dataset& q = DataModule1->QueryVadeSiz_Kont;
  querylists::checkNoPendingChange(q);
  q.close();
  q.setConnection(&DataModule1->ADOZNT);
  q.setSql((TDataModule1::balanceQueryHead()
            << QStringLiteral("Where Car_Kod=:Car_Kod and Kayit_Tur<>:Kayit_Tur") << QStringLiteral("and Tur=:Tur")
            << QStringLiteral("Group By Doviz,Car_Kod,Tur"))
               .join(QLatin1Char('\n')));
  q.setParam(QStringLiteral("Car_Kod"), cariKod);
  q.setParam(QStringLiteral("Kayit_Tur"), QStringLiteral("M"));
  q.setParam(QStringLiteral("Tur"), Tur_Cari);
  q.open();
}

// The latest due date of the account's debit rows of every kind; invalid
// when it has none.
QDateTime latestDueDate(TDataModule2& m, const QString& cariKod) {
  Dataset& q = m.ADOQueryIslem;
  querylists::checkNoPendingChange(q);
  q.close();
  q.setConnection(&DataModule1->ADOZNT);
  q.setSql(
      QStringLiteral("Select Max(Vade) As Vade from GCari\n"
                     "Where Car_Kod=:Car_Kod\n"
                     "and Kayit_Tur<>:Kayit_Tur and Borc>0"));
  q.setParam(QStringLiteral("Car_Kod"), cariKod);
  q.setParam(QStringLiteral("Kayit_Tur"), QStringLiteral("M"));
  q.open();
  const QDateTime vade = q.isEmpty() ? QDateTime() : q.fields().value(0)->asDateTime();
  q.close();
  return vade;
}

// The warning window on the account's limits row, once the save that asked
// (if any) has ended: the window edits and saves the row, which must not
// happen inside the line's transaction. The row is looked up again then.
void showWarningWindow(TDataModule2* m, const QString& cariKod, const QStringList& lines) {
  afterSave([m, cariKod, lines] {
    Dataset& row = m->TableBorc_Uyari;
    const bool found = querylists::open(DataModule1->ADOZNT, QStringLiteral("Kalan_Borc_Uyarisi"), row,
                                        {{QStringLiteral("Cari_Kod"), cariKod}}, true);
    WindowRequest r{QStringLiteral("TFormKalan_Borc_Uyarisi")};
    r.caption = QStringLiteral("Kalan Borç Uyarısı");
    r.askedBy = r.caption;
    r.showing = Showing::Modal;
    r.key = cariKod;
    r.extra.insert(QStringLiteral("lines"), lines);
    if (found) r.dataSource = &row;
    windows::exec(r);
  });
}

// A limits row was saved: the dataset is read again and stands on it.
void TableBorc_UyariAfterPost(Dataset& d) {
  const QVariant kod = valueOf(d, L("Cari_Kod"));
  d.disableControls();
  try {
    d.close();
    d.open();
    if (!d.locate(L("Cari_Kod"), kod))
      afterSave([] {
        dialogs::warning(QStringLiteral("Borç Uyarı Tablosunu Lütfen Kontrol Ediniz...!"), QStringLiteral("Kontrol"));
      });
  } catch (...) {
    d.enableControls();
    throw;
  }
  d.enableControls();
}

}  // namespace

void TDataModule2::Kalan_Borc_Uyar(const QString& cariKod, QString& sonuc, const QDate& tarih, double tutar,
                                   const QDate& tutarTarihi) {
  if (setting(L("Borclulari_Uyar")) != QLatin1String("True")) return;
  // An empty code would stand for every limits row of the look-up: a line
  // without an account has no debt to check.
  if (cariKod.trimmed().isEmpty()) return;

  openLimitsRow(*this, cariKod);
  Dataset& row = TableBorc_Uyari;
  const QString doviz = limitCurrency(row);

  openBalances(cariKod);
  Dataset& balances = DataModule1->QueryVadeSiz_Kont;
  double total = 0;
  for (balances.first(); !balances.eof(); balances.next())
    total += converted(doviz, textOf(balances, L("Doviz")), numberOf(balances, L("Kalan")), tarih);
  total += converted(doviz, Yerel_Para_Kodu, tutar, tutarTarihi);

  if (total <= kAmountNoise || textOf(row, L("Miktar_Uyari_Durum")) == QLatin1String("True")) {
    sonuc = QStringLiteral("True");
    return;
  }
  const QDateTime vade = latestDueDate(*this, cariKod);
  if (total <= numberOf(row, L("Kalan_Miktar")) + kAmountNoise) return;
  // The warning starts Uyari_Gun days after the latest due date; an account
  // without a debit row has no due date and is warned.
  const int graceDays = int(numberOf(row, L("Uyari_Gun")));
  if (vade.isValid() && midnight(QDate::currentDate().addDays(-graceDays)) < vade) return;

  if (textOf(row, L("Uyar")) == QLatin1String("True")) {
    afterSave([] {
      dialogs::warning(QStringLiteral("Hesap Durumları Nedeniyle Belirtilen Şahsa İşlem Yapılamaz...!"),
                       QStringLiteral("İşlem Yapma Engeli"));
    });
    sonuc = QStringLiteral("False");
    return;
  }
  const QStringList lines{
      cariKod + QStringLiteral(" Cari Kodlu Müşterinin"),
      displayformat::formatDateTime(displayformat::settings().shortDateFormat, midnight(tarih)) +
          QStringLiteral(" Tarihi İtibariyle "),
      displayformat::formatNumber(Fiyat_Formati, total) + QLatin1Char(' ') + doviz,
      QStringLiteral(" Tutarında Borcunun Vadesi Geçmiştir...!"),
  };
  showWarningWindow(this, cariKod, lines);
}

void wireDebtWarningRules(TDataModule2& m) {
  Dataset& limits = m.TableBorc_Uyari;
  // The account's name, from the register's rows as TableCariKod holds them.
  for (const char* name : {"Ad", "Soyad"})
    limits.addLookupField(L(name), FieldType::String, &m.TableCariKod, L("Cari_Kod"), L("Cari_Kod"), L(name));
  limits.afterPost = TableBorc_UyariAfterPost;
}
