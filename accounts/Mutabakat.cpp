/*
 * Sums the debit and credit of accounts from GCari and prints the result as a numbered letter.
 * Yazdir drives the whole run: sablon loads the template, Bakiye_Ac opens the balance query,
 * Doldur draws the number and fills the report, and the preview comes last. Bakiye_Ac must run
 * before Doldur, because the report reads the rows of the shared QueryVade.
 */
#include "accounts/Mutabakat.h"

#include <QDate>
#include <QStringList>

#include "data/Balmo_Language.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Dataset.h"
#include "platform/Report.h"

TFormMutabakat* FormMutabakat = nullptr;

TFormMutabakat::TFormMutabakat(QWidget* parent) : QWidget(parent), query_(std::make_unique<Dataset>()) {
  setObjectName(QStringLiteral("FormMutabakat"));
  setAttribute(Qt::WA_DontShowOnScreen);
  QueryVade = query_.get();
  FormMutabakat = this;
}

TFormMutabakat::~TFormMutabakat() {
  // Cleared only while it still points here, so destroying an older instance leaves a newer one
  // reachable.
  if (FormMutabakat == this) FormMutabakat = nullptr;
}

// Kalan is debit minus credit: 100 against 150 gives -50 and "Alacak", while a settled account
// with 0 counts as "Borç".
void TFormMutabakat::Bakiye_Ac(const QString& kod, const QString& doviz) {
  Dataset& q = *QueryVade;
  q.close();
  // Account rows, and cheques and notes while their card is in the portfolio.
  QStringList lines{
      QStringLiteral("Select GCari.Car_Kod,GCari.Doviz,Sum(GCari.Borc) As Toplam_Borc,"),
      QStringLiteral("Sum(GCari.Alacak) As Toplam_Alacak,"),
      QStringLiteral("Sum(GCari.Borc)-Sum(GCari.Alacak) As Kalan,Cari_Kod.Ad,Cari_Kod.Soyad,"),
      QStringLiteral("Case When Sum(GCari.Borc)-Sum(GCari.Alacak)<0 Then 'Alacak' Else 'Borç' End As Borc_Alacak,"),
      QStringLiteral("Cari_Kod.Telefon1 As Telefon,Cari_Kod.Ozel_Kod As Ozel_Kod"),
      QStringLiteral("From GCari,Cari_Kod"),
      QStringLiteral("Where GCari.Car_Kod=Cari_Kod.Cari_Kod and GCari.Kayit_Tur<>:Kayit_Tur")};
  if (!kod.isEmpty()) lines << QStringLiteral("and GCari.Car_Kod=:Cari_Kod56");
  // The outer brackets hold the three kinds of row together. Without them the "or" would let notes
  // in past the account and currency conditions.
  lines << QStringLiteral("and (GCari.Tur=:Tur1 or (GCari.Tur=:Tur2 and GCari.Portfoy in (Select Portfoy From Portfoy")
        << QStringLiteral("Where Tur=:P_Tur1))")
        << QStringLiteral("or (GCari.Tur=:Tur3 and GCari.Portfoy in (Select Portfoy From Portfoy")
        << QStringLiteral("Where Tur=:P_Tur2)))") << QStringLiteral("and GCari.Doviz=:Kur")
        << QStringLiteral("Group by GCari.Car_Kod,GCari.Doviz,Cari_Kod.Ad,Cari_Kod.Soyad,Cari_Kod.Telefon1")
        << QStringLiteral(",Cari_Kod.Ozel_Kod");
  q.setConnection(&DataModule1->ADOZNT);
  q.setSql(lines.join(QLatin1Char('\n')));
  q.setParam(QStringLiteral("Kayit_Tur"), QStringLiteral("M"));
  // Set under the same test that added the line naming it, so the parameter and the SQL stay in
  // step.
  if (!kod.isEmpty()) q.setParam(QStringLiteral("Cari_Kod56"), kod);
  q.setParam(QStringLiteral("Tur1"), Tur_Cari);
  q.setParam(QStringLiteral("Tur2"), Tur_Cek);
  q.setParam(QStringLiteral("Tur3"), Tur_Senet);
  q.setParam(QStringLiteral("P_Tur1"), QStringLiteral("P"));
  q.setParam(QStringLiteral("P_Tur2"), QStringLiteral("P"));
  q.setParam(QStringLiteral("Kur"), doviz);
  q.open();
  for (const char* f : {"Toplam_Borc", "Toplam_Alacak", "Kalan"})
    if (Field* x = q.findField(QLatin1String(f))) x->displayFormat = Fiyat_Formati;
}

std::optional<Report> TFormMutabakat::sablon() {
  return Report::load(setting(QStringLiteral("Fatura_Yol")), QStringLiteral("Mutabakat"));
}

// The number is used up here, before the preview opens, so a letter that is looked at but not
// printed still takes one.
double TFormMutabakat::Doldur(Report& report) {
  // Drawn in a transaction of its own: two workstations never print one number.
  sonNumara_ = drawCounter(QStringLiteral("Mutabakat")) + 1;
  report.setDataset(QueryVade);
  // Converted to an integer first: as a double, 1234567 would be written 1.23457e+06.
  report.setVariable(QStringLiteral("Mutabakat_No"), QString::number(qint64(sonNumara_)));
  report.setVariable(QStringLiteral("Tarih"), QDate::currentDate());
  return sonNumara_;
}

bool TFormMutabakat::Yazdir(const QString& kod, const QString& doviz) {
  std::optional<Report> report = sablon();
  // Without a template no letter is printed and no number is used up.
  if (!report) return false;
  Bakiye_Ac(kod, doviz);
  Doldur(*report);
  report->preview(parentWidget());
  return true;
}
