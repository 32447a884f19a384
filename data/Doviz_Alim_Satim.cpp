// Currency trades at the cash desks (TableDovizAlimSatim, "Kasadan Döviz
// Alım Satım") and currency exchanges between bank accounts
// (TableBankaDoviz). Each record sells an amount of one currency and takes
// in an amount of another; its save posts two money movements through the
// shared movement dataset TableAktifCari (one incoming, one outgoing, keyed
// by the record number and a tag) and, when both accounting codes are given,
// a two-line voucher ("Kasa Virman" or "Banka Virman") that moves the local
// value of the amount given out from the source code to the target code.
//
// The record, its movements with their ledger rows, its voucher lines and
// the trade's number are one transaction: the dataset's save (or delete)
// opens it and everything below joins it, so a failure anywhere leaves
// nothing half-posted and the record stays in editing.
//
// The codes a record had when its editing began are the fields' old values,
// which the after-post events still read (empty for a new record).
#include <QDate>
#include <QDateTime>
#include <optional>

#include "data/Cari_Hareket.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Rules.h"

namespace {

const QString kTradeVoucher = QStringLiteral("Kasa Virman");
const QString kExchangeVoucher = QStringLiteral("Banka Virman");

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// The current rate of a currency of the currency list; none for a code the
// list does not hold.
std::optional<double> currentRate(Connection& c, const QString& currency) {
  if (currency.isEmpty()) return std::nullopt;
  const QVariant kur =
      c.scalar(L("SELECT Kur FROM Para WHERE Kisaltma = :Kisaltma LIMIT 1"), {{L("Kisaltma"), currency}});
  if (!kur.isValid()) return std::nullopt;
  return kur.toDouble();
}

// A rate field takes the currency's current rate when the currency is known.
void takeRate(TDataModule1& m, Field& currency, const QString& rateField) {
  if (const auto kur = currentRate(m.ADOZNT, currency.asString())) setIfPresent(currency.dataset(), rateField, *kur);
}

// A rate of 0 or less would post amounts without a local value.
void requirePositiveRate(Dataset& d, const QString& rateField, const QString& currencyField) {
  if (numberOf(d, rateField) > 0) return;
  const QString currency = textOf(d, currencyField);
  throw UserError(L("%1 Kuru Sıfırdan Büyük Olmalıdır; Lütfen Kuru Kontrol Ediniz...!")
                      .arg(currency.isEmpty() ? L("Döviz") : currency),
                  L("Kur Kontrolü"));
}

// An exchange's rates have no control of their own: a currency the list
// lacks (or none) leaves its rate at 0, which the save refuses by name,
// instead of keeping the previous currency's rate for amounts in another.
void takeRateOrNone(TDataModule1& m, Field& currency, const QString& rateField) {
  const auto kur = currentRate(m.ADOZNT, currency.asString());
  setIfPresent(currency.dataset(), rateField, kur ? *kur : 0.0);
}

// Sets the field's change rule whenever the dataset opens with the field.
void onChangeOf(Dataset& d, const QStringList& fields, const std::function<void(Field&)>& rule) {
  d.addListener([&d, fields, rule](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    for (const QString& name : fields)
      if (Field* f = fieldIfAny(d, name)) f->onChange = rule;
  });
}

// The voucher of a record: "MUH_KAY" credits the source code, "MUH_HED"
// debits the target code, each with the local value of the amount given out.
void writeVoucher(int kayitNo, const QString& tur, const QDateTime& tarih, const QString& aciklama, double tutar,
                  const QString& oldKaynak, const QString& kaynak, const QString& oldHedef, const QString& hedef) {
  writeVoucherPair(kayitNo, tur, tarih, aciklama, tutar, {L("MUH_KAY"), oldKaynak, kaynak, false},
                   {L("MUH_HED"), oldHedef, hedef, true});
}

void deleteVoucher(int kayitNo, const QString& tur, const QString& kaynak, const QString& hedef) {
  deleteVoucherPair(kayitNo, tur, {L("MUH_KAY"), {}, kaynak, false}, {L("MUH_HED"), {}, hedef, true});
}

// The record number the database gave the saved record.
qint64 savedNumber(Dataset& d, const QString& field) {
  const QVariant no = valueOf(d, field);
  if (no.isNull() || !no.isValid())
    throw DatabaseError(L("Kaydedilen işlemin kayıt numarası alınamadı; işlem kaydedilmedi."));
  return no.toLongLong();
}

// ---------------------------------------------------------------------------
// Cash-desk trades

void TableDovizAlimSatimNewRecord(TDataModule1& m, Dataset& d) {
  setIfPresent(d, L("Tarih"), today());
  setIfPresent(d, L("Alinan_No"), provisionalNumber());
  setIfPresent(d, L("Satilan_Doviz"), Yerel_Para_Kodu);
  setIfPresent(d, L("Alinan_Doviz"), Yerel_Para_Kodu);
  setIfPresent(d, L("A_Kasa_Kodu"), Varsayilan_Kasa_Kodu);
  setIfPresent(d, L("S_Kasa_Kodu"), Varsayilan_Kasa_Kodu);
}

void TableDovizAlimSatimBeforePost(TDataModule1& m, Dataset& d) {
  requirePositiveRate(d, L("Satilan_Kur"), L("Satilan_Doviz"));
  requirePositiveRate(d, L("Alinan_Kur"), L("Alinan_Doviz"));
  m.Doviz_Miktar_Hesapla();
  // The trade's number is drawn once, under the counter's lock, in this save.
  if (numberOf(d, L("Sira_Numarasi")) <= 0) setIfPresent(d, L("Sira_Numarasi"), drawCounter(L("Banka_Doviz")) + 1);
}

void TableDovizAlimSatimAfterPost(TDataModule1& m, Dataset& d) {
  const QString oldKaynak = oldValueOf(d, L("Kaynak_Muh")).toString();
  const QString oldHedef = oldValueOf(d, L("Hedef_Muh")).toString();
  const qint64 kayitNo = savedNumber(d, L("Kayit_no"));
  // A trade the table does not hold under its number (removed by the
  // database as it was written) gets no movements or voucher lines: the
  // save is refused and nothing of it stays.
  if (m.ADOZNT.scalar(L("SELECT COUNT(*) FROM DovizAlimSatim WHERE Kayit_no = :Kayit_no"), {{L("Kayit_no"), kayitNo}})
          .toInt() == 0)
    throw UserError(L("Döviz Alım Satım Tablosunu Lütfen Kontrol Ediniz...!"), L("Kontrol"));
  const QDateTime tarih = d.field(L("Tarih")).asDateTime();
  const double alinanMik = numberOf(d, L("Alinan_Mik")), alinanKur = numberOf(d, L("Alinan_Kur"));
  const double satilanMik = numberOf(d, L("Satilan_Mik")), satilanKur = numberOf(d, L("Satilan_Kur"));
  const QString key = QString::number(kayitNo);

  const auto common = [&](Dataset& c) {
    c.field(L("Tarih")).setValue(tarih);
    c.field(L("Ana_Table")).setValue(kayitNo);
    c.field(L("Personel")).setValue(Aktif_Personel_Kodu);
    c.field(L("Islem_Turu")).setValue(L("Döviz Alım Satım İşlemi"));
    c.field(L("Odeme_Ces")).setValue(L("Nakit"));
  };
  Cari_Hareket_Yaz(key + L("ADOVIZ"), [&](Dataset& c) {
    common(c);
    c.field(L("Kasa_Borc")).setValue(alinanMik);
    c.field(L("Kasa_Borc_TL")).setValue(alinanMik * alinanKur);
    c.field(L("Kasa_Alacak")).setValue(0.0);
    c.field(L("Kasa_Alacak_TL")).setValue(0.0);
    c.field(L("Kasa_Kur")).setValue(textOf(d, L("Alinan_Doviz")));
    setIfPresent(c, L("Kasa_Kodu"), textOf(d, L("A_Kasa_Kodu")));
    c.field(L("TL_Deger")).setValue(alinanKur);
  });
  Cari_Hareket_Yaz(key + L("SDOVIZ"), [&](Dataset& c) {
    common(c);
    c.field(L("Kasa_Borc")).setValue(0.0);
    c.field(L("Kasa_Borc_TL")).setValue(0.0);
    c.field(L("Kasa_Alacak")).setValue(satilanMik);
    c.field(L("Kasa_Alacak_TL")).setValue(satilanMik * satilanKur);
    c.field(L("Kasa_Kur")).setValue(textOf(d, L("Satilan_Doviz")));
    setIfPresent(c, L("Kasa_Kodu"), textOf(d, L("S_Kasa_Kodu")));
    c.field(L("TL_Deger")).setValue(satilanKur);
  });
  writeVoucher(int(kayitNo), kTradeVoucher, tarih, L("Döviz Alım Satım İşlemi"), satilanMik * satilanKur, oldKaynak,
               textOf(d, L("Kaynak_Muh")), oldHedef, textOf(d, L("Hedef_Muh")));
}

void TableDovizAlimSatimBeforeDelete(TDataModule1& m, Dataset& d) {
  const QVariant no = valueOf(d, L("Kayit_no"));
  if (no.isNull() || !no.isValid()) return;
  const QString key = QString::number(no.toLongLong());
  Cari_Hareket_Sil(key + L("ADOVIZ"));
  Cari_Hareket_Sil(key + L("SDOVIZ"));
  deleteVoucher(int(no.toLongLong()), kTradeVoucher, textOf(d, L("Kaynak_Muh")), textOf(d, L("Hedef_Muh")));
}

// ---------------------------------------------------------------------------
// Bank exchanges

void TableBankaDovizNewRecord(TDataModule1& m, Dataset& d) {
  setIfPresent(d, L("Islem_Tarih"), today());
  setIfPresent(d, L("Alinan_Cari_Kod"), provisionalNumber());
}

void TableBankaDovizBeforePost(TDataModule1& m, Dataset& d) {
  requirePositiveRate(d, L("Satilan_Tutar"), L("Satilan_Doviz"));
  requirePositiveRate(d, L("Alinan_Tutar"), L("Alinan_Doviz"));
  // The two movements are keyed by the record number and these two links:
  // each must be there and differ from the other, or the two would be one
  // row (or another record's).
  if (textOf(d, L("Alinan_Cari_Kod")).isEmpty()) setIfPresent(d, L("Alinan_Cari_Kod"), provisionalNumber());
  if (textOf(d, L("Satilan_Cari_Kod")).isEmpty() || textOf(d, L("Satilan_Cari_Kod")) == textOf(d, L("Alinan_Cari_Kod")))
    setIfPresent(d, L("Satilan_Cari_Kod"), provisionalNumber());
}

void TableBankaDovizAfterPost(TDataModule1& m, Dataset& d) {
  const QString oldKaynak = oldValueOf(d, L("Kaynak_Muh")).toString();
  const QString oldHedef = oldValueOf(d, L("Hedef_Muh")).toString();
  const qint64 kayitNo = savedNumber(d, L("Kayit_No"));
  const QString key = QString::number(kayitNo);
  const QDateTime tarih = d.field(L("Islem_Tarih")).asDateTime();
  const double tutar = numberOf(d, L("Tutar")), alinanKur = numberOf(d, L("Alinan_Tutar"));
  const double satilanMiktar = numberOf(d, L("Satilan_Miktar")), satilanKur = numberOf(d, L("Satilan_Tutar"));

  // A link that changed leaves no movement under its old key.
  for (const char* link : {"Alinan_Cari_Kod", "Satilan_Cari_Kod"}) {
    const QString was = oldValueOf(d, L(link)).toString();
    if (!was.isEmpty() && was != textOf(d, L(link))) Cari_Hareket_Sil(key + was);
  }

  const auto common = [&](Dataset& c) {
    c.field(L("Tarih")).setValue(tarih);
    c.field(L("Ana_Table")).setValue(kayitNo);
    c.field(L("Personel")).setValue(Aktif_Personel_Kodu);
    c.field(L("Islem_Turu")).setValue(L("Bankadan Döviz Alım Satım"));
    c.field(L("Odeme_Ces")).setValue(L("Banka"));
    c.field(L("Aciklama")).setValue(valueOf(d, L("Aciklama")));
  };
  Cari_Hareket_Yaz(key + textOf(d, L("Alinan_Cari_Kod")), [&](Dataset& c) {
    common(c);
    c.field(L("Banka_Borc")).setValue(tutar);
    c.field(L("Banka_Borc_TL")).setValue(tutar * alinanKur);
    c.field(L("Banka_Alacak")).setValue(0.0);
    c.field(L("Banka_Alacak_TL")).setValue(0.0);
    c.field(L("Banka_Kur")).setValue(textOf(d, L("Alinan_Doviz")));
    c.field(L("Hesap_No")).setValue(textOf(d, L("Alim_Doviz_Hesap")));
    c.field(L("Banka")).setValue(textOf(d, L("Alinan_Banka")));
    c.field(L("Sube")).setValue(textOf(d, L("Alinan_Sube")));
  });
  Cari_Hareket_Yaz(key + textOf(d, L("Satilan_Cari_Kod")), [&](Dataset& c) {
    common(c);
    c.field(L("Banka_Borc")).setValue(0.0);
    c.field(L("Banka_Borc_TL")).setValue(0.0);
    c.field(L("Banka_Alacak")).setValue(satilanMiktar);
    c.field(L("Banka_Alacak_TL")).setValue(satilanMiktar * satilanKur);
    c.field(L("Banka_Kur")).setValue(textOf(d, L("Satilan_Doviz")));
    c.field(L("Hesap_No")).setValue(textOf(d, L("Satim_Doviz_Hesap")));
    c.field(L("Banka")).setValue(textOf(d, L("Verilen_Banka")));
    c.field(L("Sube")).setValue(textOf(d, L("Verilen_Sube")));
  });
  writeVoucher(int(kayitNo), kExchangeVoucher, tarih, L("Banka Virman İşlemi"), satilanMiktar * satilanKur, oldKaynak,
               textOf(d, L("Kaynak_Muh")), oldHedef, textOf(d, L("Hedef_Muh")));
}

void TableBankaDovizBeforeDelete(TDataModule1& m, Dataset& d) {
  const QVariant no = valueOf(d, L("Kayit_No"));
  if (no.isNull() || !no.isValid()) return;
  const QString key = QString::number(no.toLongLong());
  // A link left empty would key the movement by the record number alone.
  for (const char* link : {"Alinan_Cari_Kod", "Satilan_Cari_Kod"})
    if (!textOf(d, L(link)).isEmpty()) Cari_Hareket_Sil(key + textOf(d, L(link)));
  deleteVoucher(int(no.toLongLong()), kExchangeVoucher, textOf(d, L("Kaynak_Muh")), textOf(d, L("Hedef_Muh")));
}

void TableBankaDovizHesapChange(Field& sender) {
  Dataset& d = sender.dataset();
  setIfPresent(d, L("Aciklama"),
               QString(textOf(d, L("Satim_Doviz_Hesap")) + L("==>") + textOf(d, L("Alim_Doviz_Hesap"))));
}

}  // namespace

void TDataModule1::Doviz_Miktar_Hesapla() {
  Dataset& d = TableDovizAlimSatim;
  if (!d.editing()) return;
  const double satilanKur = numberOf(d, L("Satilan_Kur")), alinanKur = numberOf(d, L("Alinan_Kur"));
  if (satilanKur == 0 || alinanKur == 0) return;
  setIfPresent(d, L("Alinan_Mik"), numberOf(d, L("Satilan_Mik")) * satilanKur / alinanKur);
}

void TDataModule1::Banka_Doviz_Tutar_Hesapla() {
  Dataset& d = TableBankaDoviz;
  if (!d.editing()) return;
  const double alinanKur = numberOf(d, L("Alinan_Tutar")), satilanKur = numberOf(d, L("Satilan_Tutar"));
  const double miktar = numberOf(d, L("Satilan_Miktar"));
  if (alinanKur <= 0 || satilanKur <= 0 || miktar <= 0) return;
  setIfPresent(d, L("Tutar"), satilanKur * miktar / alinanKur);
}

void wireCurrencyTradeRules(TDataModule1& m) {
  Dataset& trade = m.TableDovizAlimSatim;
  trade.onNewRecord = [&m](Dataset& d) { TableDovizAlimSatimNewRecord(m, d); };
  trade.beforePost = [&m](Dataset& d) { TableDovizAlimSatimBeforePost(m, d); };
  trade.afterPost = [&m](Dataset& d) { TableDovizAlimSatimAfterPost(m, d); };
  trade.beforeDelete = [&m](Dataset& d) { TableDovizAlimSatimBeforeDelete(m, d); };
  onChangeOf(trade, {L("Satilan_Doviz")}, [&m](Field& f) { takeRate(m, f, L("Satilan_Kur")); });
  onChangeOf(trade, {L("Alinan_Doviz")}, [&m](Field& f) { takeRate(m, f, L("Alinan_Kur")); });

  Dataset& exchange = m.TableBankaDoviz;
  exchange.onNewRecord = [&m](Dataset& d) { TableBankaDovizNewRecord(m, d); };
  exchange.beforePost = [&m](Dataset& d) { TableBankaDovizBeforePost(m, d); };
  exchange.afterPost = [&m](Dataset& d) { TableBankaDovizAfterPost(m, d); };
  exchange.beforeDelete = [&m](Dataset& d) { TableBankaDovizBeforeDelete(m, d); };
  onChangeOf(exchange, {L("Alinan_Doviz")}, [&m](Field& f) { takeRateOrNone(m, f, L("Alinan_Tutar")); });
  onChangeOf(exchange, {L("Satilan_Doviz")}, [&m](Field& f) { takeRateOrNone(m, f, L("Satilan_Tutar")); });
  onChangeOf(exchange, {L("Alinan_Tutar"), L("Satilan_Tutar"), L("Satilan_Miktar")},
             [&m](Field&) { m.Banka_Doviz_Tutar_Hesapla(); });
  onChangeOf(exchange, {L("Alim_Doviz_Hesap"), L("Satim_Doviz_Hesap")}, TableBankaDovizHesapChange);

  // The document rates are read again after each save.
  m.TableKur_Islem.afterPost = [](Dataset& d) {
    d.close();
    d.open();
  };
}
