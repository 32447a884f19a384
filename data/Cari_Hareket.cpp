// Money movements and the per-account ledger, and the rate history of the
// currencies.
//
// Every money movement is one Cari row saved through DataModule1's
// TableAktifCari: a writer locates the row by its own key Cari_Kodu_A, edits
// it or appends it, and posts. The events below keep the ledger GCari in step
// with the row (one GCari row per non-zero account, cheque and note amount)
// and write the operation log. They run inside the transaction of the post
// or delete, so a movement and its ledger rows are saved or refused together.
#include <QDate>
#include <QDateTime>

#include "data/DataModule1.h"
#include "data/Rules.h"
#include "data/DataModule2.h"
#include "platform/Dialogs.h"
#include "data/Globals.h"
#include "data/Log_Yaz.h"

namespace {

// Columns that later schema steps add are written only when the table has
// them.
Field* column(Dataset& d, const char* name) {
  Field* f = d.findField(QLatin1String(name));
  return f && f->index() >= 0 ? f : nullptr;
}

void setIfPresent(Dataset& d, const char* name, const QVariant& value) {
  if (Field* f = column(d, name)) f->setValue(value);
}

QVariant valueIfPresent(Dataset& d, const char* name) {
  Field* f = column(d, name);
  return f ? f->value() : QVariant();
}

double amount(Dataset& d, const char* name) { return d.field(QLatin1String(name)).asFloat(); }

QString text(Dataset& d, const char* name) { return d.field(QLatin1String(name)).asString(); }

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// Time-only values sit on 30.12.1899, as the system has always stored them.
QDateTime timeOfDayNow() {
  const QTime now = QTime::currentTime();
  return QDateTime(QDate(1899, 12, 30), QTime(now.hour(), now.minute(), now.second()));
}

// A due date earlier than the same day a hundred years ago counts as empty.
bool usableDueDate(const QDateTime& due) { return due.isValid() && due.date() >= QDate::currentDate().addYears(-100); }

// A record number as decimal digits ("1170"; an empty value gives "0").
QString digits(double value) { return QString::number(value, 'f', 0); }

// The local currency code of the settings (Sistem.Islem_Kur).
QString localCurrency() {
  if (!DataModule2 || !DataModule2->TableSistem.active()) return {};
  Field* f = column(DataModule2->TableSistem, "Islem_Kur");
  return f ? f->asString() : QString();
}

// The six sides of a movement that reach the ledger, in the order they are
// written.
struct Side {
  const char* amount;    // column of the Cari row
  const char* amountTl;  // its local-currency twin
  const char* currency;  // the side's currency column
  QChar letter;          // the ledger row's key is the record number plus this letter
  const char* tur;       // GCari.Tur, UTF-8
  bool debit;            // Borc or Alacak in the ledger
};

const Side sides[] = {
    {"Cari_Borc", "Cari_Borc_TL", "Kur", QLatin1Char('A'), "Cari", true},
    {"Cari_Alacak", "Cari_Alacak_TL", "Kur", QLatin1Char('B'), "Cari", false},
    {"Cek_Alacak", "Cek_Alacak_TL", "Cek_Kur", QLatin1Char('D'), "Çek", false},
    {"Cek_Borc", "Cek_Borc_TL", "Cek_Kur", QLatin1Char('C'), "Çek", true},
    {"Senet_Alacak", "Senet_Alacak_TL", "Senet_Kur", QLatin1Char('F'), "Senet", false},
    {"Senet_Borc", "Senet_Borc_TL", "Senet_Kur", QLatin1Char('E'), "Senet", true},
};

// Defaults and the check shared by the ledger's own rows and the detail rows
// that windows add through TableMuavin.
void newLedgerRow(Dataset& d, const QString& kayitTur) {
  for (const char* name : {"Borc", "Alacak", "Borc_TL", "Alacak_TL"}) d.field(QLatin1String(name)).setValue(0.0);
  d.field(QStringLiteral("Kayit_Tur")).setValue(kayitTur);
}

void ledgerRowBeforePost(Dataset& d) {
  const QDateTime tarih = d.field(QStringLiteral("Tarih")).asDateTime();
  d.field(QStringLiteral("Ay")).setValue(tarih.isValid() ? TDataModule1::Ay_Kodu(tarih.date()) : QString());
  setIfPresent(d, "Satir_Bakiye", amount(d, "Borc") - amount(d, "Alacak"));
}

}  // namespace

// ---------------------------------------------------------------------------
// The movement dataset

void TDataModule1::Cari_Hareket_Olaylari() {
  TableAktifCari.onNewRecord = [this](Dataset& d) { TableAktifCariNewRecord(d); };
  TableAktifCari.beforePost = [this](Dataset& d) { TableAktifCariBeforePost(d); };
  TableAktifCari.afterPost = [this](Dataset& d) { TableAktifCariAfterPost(d); };
  TableAktifCari.beforeDelete = [this](Dataset& d) { TableAktifCariBeforeDelete(d); };
  TableGCari.onNewRecord = [this](Dataset& d) { TableGCariNewRecord(d); };
  TableGCari.beforePost = [this](Dataset& d) { TableGCariBeforePost(d); };
  TableMuavin.onNewRecord = [this](Dataset& d) { TableMuavinNewRecord(d); };
  TableMuavin.beforePost = [this](Dataset& d) { TableMuavinBeforePost(d); };
}

void TDataModule1::TableAktifCariNewRecord(Dataset& dataSet) {
  dataSet.field(QStringLiteral("Odeme")).setValue(QStringLiteral("False"));
  dataSet.field(QStringLiteral("Tarih")).setValue(today());
  const QString kur = localCurrency();
  for (const char* name : {"Kur", "Kasa_Kur", "Banka_Kur"}) dataSet.field(QLatin1String(name)).setValue(kur);
  dataSet.field(QStringLiteral("Odeme_Ces")).setValue(QStringLiteral("Nakit"));
  for (const char* name : {"AcikHesap_Kur", "Senet_Kur", "Cek_Kur", "Kredi_Kur"})
    dataSet.field(QLatin1String(name)).setValue(kur);
  // A provisional key until the writer sets its own: now as a day number
  // (days since 30.12.1899, the time of day as the fraction), written with
  // the workstation's decimal mark.
  const QDateTime now = QDateTime::currentDateTime();
  const double gunSayisi =
      double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
  dataSet.field(QStringLiteral("Cari_Kodu_A"))
      .setValue(QString::number(gunSayisi, 'f', 8).replace(QLatin1Char('.'), Ondalik_Ayirac()));
  dataSet.field(QStringLiteral("Kasa_Borc")).setValue(0.0);
  dataSet.field(QStringLiteral("Kasa_Alacak")).setValue(0.0);
  setIfPresent(dataSet, "Kap_Fat", QString());
}

void TDataModule1::TableAktifCariBeforePost(Dataset& dataSet) {
  dataSet.field(QStringLiteral("Kayit_Tar")).setValue(today());
  dataSet.field(QStringLiteral("Kayit_Saat")).setValue(timeOfDayNow());
  Field& vade = dataSet.field(QStringLiteral("Vade_Tar"));
  if (!usableDueDate(vade.asDateTime())) vade.setValue(dataSet.field(QStringLiteral("Tarih")).value());
}

// The saved row is still the current one, with the record number the
// database gave it: its ledger rows and log row are written from it, in the
// same transaction as the row itself.
void TDataModule1::TableAktifCariAfterPost(Dataset& dataSet) {
  const QVariant kayitNo = dataSet.field(QStringLiteral("Cari_Kayit_No")).value();
  if (kayitNo.isNull())
    throw DatabaseError(QStringLiteral("Kaydedilen cari hareketin kayıt numarası alınamadı; hareket kaydedilmedi."));
  try {
    GCari_Yaz(text(dataSet, "Car_Kod"), QString::number(kayitNo.toLongLong()));
  } catch (...) {
    // The whole save is rolled back: the ledger query must not show rows
    // that are about to vanish.
    TableGCari.cancel();
    TableGCari.close();
    throw;
  }
  Log_Yaz(text(dataSet, "Odeme_Ces"), text(dataSet, "Islem_Turu"),
                        text(dataSet, "Car_Kod") + QLatin1Char(' ') + digits(amount(dataSet, "Ana_Table")) +
                            QLatin1Char(' ') + digits(amount(dataSet, "Alt_Table")));
}

void TDataModule1::TableAktifCariBeforeDelete(Dataset& dataSet) {
  // Every ledger row of the movement goes with it, whatever its letter.
  const QVariant kayitNo = dataSet.field(QStringLiteral("Cari_Kayit_No")).value();
  if (!kayitNo.isNull())
    ADOZNT.exec(QStringLiteral("Delete From GCari Where Islem_No=:Islem_No"), {{QStringLiteral("Islem_No"), kayitNo}});
  TableGCari.close();
  TableGCari.open();
  Log_Yaz(text(dataSet, "Odeme_Ces"), text(dataSet, "Islem_Turu") + QStringLiteral(" Sil"),
                        text(dataSet, "Car_Kod") + QLatin1Char(' ') + digits(amount(dataSet, "Ana_Table")) +
                            QLatin1Char(' ') + digits(amount(dataSet, "Alt_Table")));
}

void TDataModule1::GCari_Yaz(const QString& hesapKodu, const QString& kayitNo) {
  Dataset& m = TableAktifCari;
  Dataset& g = TableGCari;
  g.close();
  g.open();

  const QDateTime vadeTar = m.field(QStringLiteral("Vade_Tar")).asDateTime();
  const QString islemTuru = text(m, "Islem_Turu");
  // Account rows of invoices and express sales are told apart ("K") unless
  // the movement is a cash payment of the other direction.
  const bool faturali = islemTuru.contains(QStringLiteral("Faturalı")) || islemTuru.contains(QStringLiteral("Express"));
  const double kasaBorc = amount(m, "Kasa_Borc");
  const double kasaAlacak = amount(m, "Kasa_Alacak");
  const bool kasaYok = kasaBorc == 0 && kasaAlacak == 0;

  for (const Side& side : sides) {
    const QString key = kayitNo + side.letter;
    const double tutar = amount(m, side.amount);
    if (tutar == 0) {
      if (g.locate(QStringLiteral("Cari_Kod"), key)) g.deleteRecord();
      continue;
    }
    if (g.locate(QStringLiteral("Cari_Kod"), key)) {
      g.edit();
    } else {
      g.append();
      g.field(QStringLiteral("Cari_Kod")).setValue(key);
    }
    g.field(QStringLiteral("Car_Kod")).setValue(hesapKodu);
    g.field(QStringLiteral("Aktif_Cari_Kod")).setValue(m.field(QStringLiteral("Cari_Kodu_A")).value());
    g.field(QStringLiteral("Tur")).setValue(QString::fromUtf8(side.tur));
    g.field(QStringLiteral("B_A")).setValue(m.field(QStringLiteral("B_A")).value());
    g.field(QStringLiteral("Ana_Table")).setValue(m.field(QStringLiteral("Ana_Table")).value());
    g.field(QStringLiteral("Alt_Table")).setValue(m.field(QStringLiteral("Alt_Table")).value());
    g.field(side.debit ? QStringLiteral("Borc") : QStringLiteral("Alacak")).setValue(tutar);
    g.field(side.debit ? QStringLiteral("Borc_TL") : QStringLiteral("Alacak_TL"))
        .setValue(m.field(QLatin1String(side.amountTl)).value());
    g.field(QStringLiteral("Doviz")).setValue(m.field(QLatin1String(side.currency)).value());
    g.field(QStringLiteral("Portfoy")).setValue(m.field(QStringLiteral("Cek_No")).value());
    g.field(QStringLiteral("Tarih")).setValue(m.field(QStringLiteral("Tarih")).value());
    g.field(QStringLiteral("Vade")).setValue(usableDueDate(vadeTar) ? QVariant(vadeTar) : QVariant());
    g.field(QStringLiteral("Aciklama")).setValue(m.field(QStringLiteral("Aciklama")).value());
    g.field(QStringLiteral("Islem_Turu")).setValue(islemTuru);
    g.field(QStringLiteral("Fatura")).setValue(m.field(QStringLiteral("Fatura")).value());
    g.field(QStringLiteral("Cesit")).setValue(m.field(QStringLiteral("Odeme_Ces")).value());
    g.field(QStringLiteral("Personel")).setValue(m.field(QStringLiteral("Personel")).value());
    if (faturali && side.letter == QLatin1Char('A') && (kasaBorc > 0 || kasaYok))
      g.field(QStringLiteral("Kayit_Tur")).setValue(QStringLiteral("K"));
    if (faturali && side.letter == QLatin1Char('B') && (kasaAlacak > 0 || kasaYok))
      g.field(QStringLiteral("Kayit_Tur")).setValue(QStringLiteral("K"));
    setIfPresent(g, "Ana_Skont", valueIfPresent(m, "Ana_Skont"));
    setIfPresent(g, "Alt_Skont", valueIfPresent(m, "Alt_Skont"));
    setIfPresent(g, "Kap_Fat", valueIfPresent(m, "Kap_Fat"));
    setIfPresent(g, "Stok_Kodu", m.field(QStringLiteral("Evrak_Turu")).value());
    g.post();
  }
}

// ---------------------------------------------------------------------------
// Ledger rows of a movement (TableGCari) and detail rows (TableMuavin). A
// saved row stays the current one with the key the database gave it; the
// datasets are not reopened inside their own save, whose rollback puts back
// the rows they held.

void TDataModule1::TableGCariNewRecord(Dataset& dataSet) {
  newLedgerRow(dataSet, QStringLiteral("G"));
  dataSet.field(QStringLiteral("Islem_No")).setValue(TableAktifCari.field(QStringLiteral("Cari_Kayit_No")).value());
}

void TDataModule1::TableGCariBeforePost(Dataset& dataSet) { ledgerRowBeforePost(dataSet); }

void TDataModule1::TableMuavinNewRecord(Dataset& dataSet) { newLedgerRow(dataSet, QStringLiteral("M")); }

void TDataModule1::TableMuavinBeforePost(Dataset& dataSet) { ledgerRowBeforePost(dataSet); }

// ---------------------------------------------------------------------------
// Currencies and their rate history

void TDataModule2::Para_Olaylari() {
  TablePara.onNewRecord = [this](Dataset& d) { TableParaNewRecord(d); };
  TablePara.afterPost = [this](Dataset& d) { TableParaAfterPost(d); };
}

void TDataModule2::TableParaNewRecord(Dataset& dataSet) { dataSet.field(QStringLiteral("Kur")).setValue(1.0); }

// Every save appends the rate to the history, changed or not: rates at a
// past date are read from there. The history row is part of the currency's
// save: when it cannot be written, the currency is not saved either.
void TDataModule2::TableParaAfterPost(Dataset& dataSet) {
  Dataset& h = TableGecmisPara;
  if (!h.active()) h.open();
  h.append();
  try {
    for (const char* name : {"Kisaltma", "Parabirimi", "Ulke"}) setIfPresent(h, name, valueIfPresent(dataSet, name));
    h.field(QStringLiteral("Tarih")).setValue(today());
    h.field(QStringLiteral("Saat")).setValue(timeOfDayNow());
    h.field(QStringLiteral("Kur")).setValue(dataSet.field(QStringLiteral("Kur")).value());
    h.post();
  } catch (...) {
    h.cancel();
    throw;
  }
}

void wireMovementRules(TDataModule1& m) { m.Cari_Hareket_Olaylari(); }

void wireCurrencyRules(TDataModule2& m) { m.Para_Olaylari(); }
