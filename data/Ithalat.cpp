// Import-expense files: the file header (ADOQueryIthalat_Ana), its expense
// rows (ADOQueryIthalat_Param) and the purchase invoices it covers
// (ADOQueryIthalat_Item).
//
// Each expense row is paid in cash, through a bank, on an account or only
// simulated ("Similasyon"). A saved row writes its money movement through
// the shared movement dataset (key "<file>ITHALAT<row>"), the file's
// voucher lines, and the file's expense rate into every line of the covered
// invoices. The row's save or delete is one transaction with all of it: a
// failure anywhere rolls the row, its movement and ledger rows, the voucher
// lines and the rates back together, and the row stays in editing.
//
// The expense rate is the net expenses as a percent of the covered
// invoices' total, computed from the stored numbers (Ithalat_Toplamlari);
// the import window only shows it.
#include <QDate>
#include <QDateTime>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Rules.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"

namespace {

const QString kVoucherKind = QStringLiteral("Ithalat Dosyasi");

const QString kNakit = QStringLiteral("Nakit");
const QString kBanka = QStringLiteral("Banka");
const QString kAcikHesap = QString::fromUtf8("Açık Hesap");
const QString kSimulasyon = QStringLiteral("Similasyon");
const QString kDahil = QStringLiteral("Dahil");
const QString kDahilDegil = QString::fromUtf8("Dahil Değil");

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// The record number of the current file, 0 while it has none (not saved
// yet, or no file at all).
qint64 currentFile(TDataModule1& m) {
  Dataset& ana = m.ADOQueryIthalat_Ana;
  if (!ana.active() || ana.isEmpty() || ana.state() == DatasetState::Insert) return 0;
  Field* f = fieldIfAny(ana, L("Kayit_no"));
  return f && !f->isNull() ? f->asInteger() : 0;
}

// The key of an expense row's money movement: the file's and the row's
// record numbers around "ITHALAT" (file 7, row 12: "7ITHALAT12").
QString movementKey(qint64 file, qint64 row) {
  return QString::number(file) + QStringLiteral("ITHALAT") + QString::number(row);
}

// The voucher lines of the three accounting codes, with their line kinds.
struct CodeKind {
  const char* field;
  const char* tipKod;
  QString TDataModule1::*remembered;
};
const CodeKind codeKinds[] = {
    {"Cari_Muh", "MUH_KOD", &TDataModule1::Onceki_Cari_Muh},
    {"Vergi_Muh", "VERGI_MUH_KOD", &TDataModule1::Onceki_Vergi_Muh},
    {"Odeme_Tipi_Muh", "ODEME_MUH_KOD", &TDataModule1::Onceki_Odeme_Tipi_Muh},
};

void removeVoucherLine(qint64 file, const QString& kod, const char* tipKod) {
  if (file == 0 || kod.trimmed().isEmpty()) return;
  DataModule2->Fis_Satir_Sil(int(file), kVoucherKind, kod, QLatin1String(tipKod));
}

// ---------------------------------------------------------------------------
// Field rules of an expense row

// A currency of Para takes its rate, "%" the rate 1; any other code becomes
// the local currency (rate 1 when Para does not list it either).
void DovizChange(Field& f) {
  Dataset& row = f.dataset();
  const QString doviz = f.asString().trimmed();
  if (doviz == QLatin1String("%")) {
    setIfPresent(row, L("Kur"), 1.0);
    return;
  }
  Connection& c = DataModule1->ADOZNT;
  const QString sql = QStringLiteral("Select Kur From Para Where Kisaltma=:Kisaltma LIMIT 1");
  QVariant kur = doviz.isEmpty() ? QVariant() : c.scalar(sql, {{L("Kisaltma"), doviz}});
  if (!kur.isValid()) {
    f.setValue(Yerel_Para_Kodu);
    kur = c.scalar(sql, {{L("Kisaltma"), Yerel_Para_Kodu}});
    if (!kur.isValid()) kur = 1.0;
  }
  setIfPresent(row, L("Kur"), kur.toDouble());
}

void Odeme_SekliChange(Field& f) {
  const QString v = f.asString();
  if (v != kNakit && v != kBanka && v != kAcikHesap && v != kSimulasyon) f.setValue(kNakit);
}

void Vergi_DrmChange(Field& f) {
  const QString v = f.asString();
  if (v != kDahil && v != kDahilDegil) f.setValue(kDahilDegil);
}

// An expense account typed by name brings its description, tax and payment
// defaults; a name the expense accounts do not hold is cleared.
void Gider_KoduChange(Field& f) {
  const QString kod = f.asString();
  if (kod.trimmed().isEmpty()) return;  // an empty name looks nothing up
  Dataset& row = f.dataset();
  Dataset gider(&DataModule1->ADOZNT, QStringLiteral("Select * From Genel_Gider Where Genel_Gider=:Genel_Gider LIMIT 1"));
  gider.setParam(L("Genel_Gider"), kod);
  gider.open();
  if (gider.isEmpty()) {
    f.clear();
    return;
  }
  setIfPresent(row, L("Masraf_Adi"), textOf(gider, L("Yatirilan_Sahip_Ad")));
  setIfPresent(row, L("Vergi_Oran"), numberOf(gider, L("Kdv_Oran")));
  const QString durum = textOf(gider, L("Kdv_Durum"));
  if (!durum.trimmed().isEmpty()) setIfPresent(row, L("Vergi_Drm"), durum);
  const QString odeme = textOf(gider, L("Odeme_Sekli"));
  if (!odeme.trimmed().isEmpty()) setIfPresent(row, L("Odeme_Sekli"), odeme);
  setIfPresent(row, L("Vergi_Muh"), textOf(gider, L("Kdv_Muh_Kod")));
}

// The rules go on the fields of every open, whatever field list the
// statement brought.
void bindFieldRules(Dataset& d) {
  d.addListener([&d](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    const std::pair<const char*, void (*)(Field&)> rules[] = {
        {"Doviz", DovizChange},
        {"Odeme_Sekli", Odeme_SekliChange},
        {"Vergi_Drm", Vergi_DrmChange},
        {"Gider_Kodu", Gider_KoduChange},
    };
    for (const auto& [name, rule] : rules)
      if (Field* f = fieldIfAny(d, QLatin1String(name))) f->onChange = rule;
  });
}

// ---------------------------------------------------------------------------
// Expense rows

void ADOQueryIthalat_ParamNewRecord(TDataModule1& m, Dataset& row) {
  if (const qint64 file = currentFile(m)) setIfPresent(row, L("Islem_No"), file);
  setIfPresent(row, L("Doviz"), Yerel_Para_Kodu);
  setIfPresent(row, L("Odeme_Sekli"), kNakit);
  setIfPresent(row, L("Vergi_Oran"), 0.0);
  setIfPresent(row, L("Vergi_Drm"), kDahilDegil);
  setIfPresent(row, L("Tarih"), today());
  m.Onceki_Cari_Muh.clear();
  m.Onceki_Odeme_Tipi_Muh.clear();
  m.Onceki_Vergi_Muh.clear();
}

void ADOQueryIthalat_ParamBeforeEdit(TDataModule1& m, Dataset& row) {
  m.Onceki_Cari_Muh = textOf(row, L("Cari_Muh"));
  m.Onceki_Odeme_Tipi_Muh = textOf(row, L("Odeme_Tipi_Muh"));
  m.Onceki_Vergi_Muh = textOf(row, L("Vergi_Muh"));
}

// Expense rows and invoices are saved only in a saved file: a header being edited is
// saved first.
void saveOpenFile(TDataModule1& m) {
  if (m.ADOQueryIthalat_Ana.editing()) m.ADOQueryIthalat_Ana.post();
}

[[noreturn]] void refuseWithBox(const QString& text, const QString& caption) {
  afterSave([text, caption] { dialogs::error(text, caption); });
  abortOperation();
}

// The save refused without a message, the focus on the field's control.
[[noreturn]] void refuseAt(Dataset& row, const char* field) {
  Dataset* ds = &row;
  const QString name = QLatin1String(field);
  afterSave([ds, name] {
    if (Field* f = fieldIfAny(*ds, name)) focusControlOf(*f);
  });
  abortOperation();
}

bool filled(Dataset& row, const char* field) { return !textOf(row, QLatin1String(field)).trimmed().isEmpty(); }

void ADOQueryIthalat_ParamBeforePost(TDataModule1& m, Dataset& row) {
  if (!filled(row, "Gider_Kodu")) abortOperation();

  if (valueOf(row, L("Islem_No")).isNull()) {
    if (const qint64 file = currentFile(m)) row.field(L("Islem_No")).setValue(file);
  }
  if (valueOf(row, L("Islem_No")).isNull() || numberOf(row, L("Islem_No")) == 0)
    throw UserError(QString::fromUtf8("Lütfen Önce İthalat Dosyasını Kaydediniz...!"), QStringLiteral("Kayıt Girişi"));

  // The amount in local currency and the movement amount both divide or
  // multiply by the rate: a rate of 0 or below is no rate.
  const double kur = numberOf(row, L("Kur"));
  if (kur <= 0)
    refuseWithBox(QString::fromUtf8("Lütfen Masrafın Döviz Kurunu Sıfırdan Büyük Giriniz...!"),
                  QStringLiteral("Kur Belirtim"));

  const double d = numberOf(row, L("Tutar")) * kur;
  const double oran = numberOf(row, L("Vergi_Oran"));
  double vergi, toplam;
  if (textOf(row, L("Vergi_Drm")) == kDahilDegil) {
    vergi = oran * d / 100;
    toplam = d + vergi;
  } else {
    toplam = d;
    vergi = oran * (d * 100 / (oran + 100)) / 100;
  }
  row.field(L("Vergi_Mikt")).setValue(vergi);
  row.field(L("Toplam_TLTutar")).setValue(toplam);

  const QString odeme = textOf(row, L("Odeme_Sekli"));
  if (odeme == kBanka && !filled(row, "Hesap_No"))
    refuseWithBox(QString::fromUtf8("Lütfen İşlem Yapılan Hesap Numarasını Belirtiniz...!"),
                  QStringLiteral("Hesap No Belirtim"));
  if (odeme == kAcikHesap && !filled(row, "Cari_Kod"))
    refuseWithBox(QStringLiteral("Lütfen Bakiyelenecek Cari Kodu Belirtiniz...!"), QStringLiteral("Cari Kod Belirtim"));

  // The three accounting codes go together: all of them or none.
  const bool cari = filled(row, "Cari_Muh"), vergiMuh = filled(row, "Vergi_Muh"), odemeMuh = filled(row, "Odeme_Tipi_Muh");
  if (odemeMuh && (!cari || !vergiMuh)) refuseAt(row, "Odeme_Tipi_Muh");
  if (cari && (!odemeMuh || !vergiMuh)) refuseAt(row, "Cari_Muh");
  if (vergiMuh && (!cari || !odemeMuh)) refuseAt(row, "Vergi_Muh");

  if (!filled(row, "Masraf_Adi")) row.field(L("Masraf_Adi")).setValue(textOf(row, L("Gider_Kodu")));
}

void ADOQueryIthalat_ParamAfterPost(TDataModule1& m, Dataset& row) {
  m.Ithalat_Toplam_Hesapla();
  m.Ithalat_Cari_Yaz();
  m.Ithalat_Orani_Yaz();
  const qint64 file = qint64(numberOf(row, L("Islem_No")));
  for (const CodeKind& k : codeKinds) {
    const QString& eski = m.*k.remembered;
    if (!eski.trimmed().isEmpty() && eski != textOf(row, QLatin1String(k.field))) removeVoucherLine(file, eski, k.tipKod);
  }
  m.Ithalat_Fis_Yaz();
}

// The row's movement (and with it its ledger rows) and the voucher lines of
// its codes go with it. Lines of codes other rows still use are written
// again from those rows after the delete.
void ADOQueryIthalat_ParamBeforeDelete(TDataModule1& m, Dataset& row) {
  const qint64 file = qint64(numberOf(row, L("Islem_No")));
  const QVariant kayitNo = valueOf(row, L("Kayit_no"));
  if (file != 0 && !kayitNo.isNull()) Cari_Hareket_Sil(movementKey(file, kayitNo.toLongLong()));
  for (const CodeKind& k : codeKinds) removeVoucherLine(file, textOf(row, QLatin1String(k.field)), k.tipKod);
}

void ADOQueryIthalat_ParamAfterDelete(TDataModule1& m) {
  m.Ithalat_Toplam_Hesapla();
  m.Ithalat_Orani_Yaz();
  m.Ithalat_Fis_Yaz();
}

// ---------------------------------------------------------------------------
// Covered invoices

void clearInvoiceRate(TDataModule1& m, const QVariant& invoice) {
  if (invoice.isNull() || invoice.toLongLong() == 0) return;  // no invoice: no lines
  m.ADOZNT.exec(QStringLiteral("Update Satis_Alt Set Son_Alis_Fiyat=:Ithalat Where Islem_No=:Islem_No"),
                {{L("Ithalat"), 0.0}, {L("Islem_No"), invoice.toLongLong()}});
}

void ADOQueryIthalat_ItemNewRecord(TDataModule1& m, Dataset& item) {
  if (const qint64 file = currentFile(m)) setIfPresent(item, L("Islem_no"), file);
}

void ADOQueryIthalat_ItemBeforePost(TDataModule1& m, Dataset& item) {
  if (valueOf(item, L("Islem_no")).isNull()) {
    if (const qint64 file = currentFile(m)) item.field(L("Islem_no")).setValue(file);
  }
  if (numberOf(item, L("Islem_no")) == 0)
    throw UserError(QString::fromUtf8("Lütfen Önce İthalat Dosyasını Kaydediniz...!"), QStringLiteral("Kayıt Girişi"));
}

// A new or changed invoice changes the goods value and so the rate of every
// covered invoice; an invoice replaced by another loses the rate.
void ADOQueryIthalat_ItemAfterPost(TDataModule1& m, Dataset& item) {
  const QVariant eski = oldValueOf(item, L("Fat_Kayit_no"));
  if (eski.isValid() && !eski.isNull() && eski.toLongLong() != qint64(numberOf(item, L("Fat_Kayit_no"))))
    clearInvoiceRate(m, eski);
  m.Ithalat_Toplam_Hesapla();
  m.Ithalat_Orani_Yaz();
}

void ADOQueryIthalat_ItemAfterDelete(TDataModule1& m) {
  m.Ithalat_Toplam_Hesapla();
  m.Ithalat_Orani_Yaz();
}

// ---------------------------------------------------------------------------
// The file

// A file goes with its expense rows (their movements and voucher lines) and
// its covered invoices (their rate), all in the file's delete transaction:
// each detail row is deleted through its own dataset, so its rules run.
void ADOQueryIthalat_AnaBeforeDelete(TDataModule1& m) {
  for (Dataset* detail : {&m.ADOQueryIthalat_Param, &m.ADOQueryIthalat_Item}) {
    if (!detail->active()) detail->open();
    while (!detail->isEmpty()) {
      detail->first();
      detail->deleteRecord();
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Routines of the module

TDataModule1::ImportTotals TDataModule1::importTotals(Connection& connection, qint64 file) {
  ImportTotals t;
  if (file == 0) return t;
  const SqlParams key{{L("Islem_No"), file}};
  t.gross = connection.scalar(QStringLiteral("Select Sum(Toplam_TLTutar) From Ithalat_Param Where Islem_No=:Islem_No"), key)
                .toDouble();
  t.tax = connection.scalar(QStringLiteral("Select Sum(Vergi_Mikt) From Ithalat_Param Where Islem_No=:Islem_No"), key)
              .toDouble();
  t.net = t.gross - t.tax;
  t.invoices = connection
                   .scalar(QStringLiteral("Select Sum(TLTutar) From Ithalat_Skont Where Islem_no=:Islem_No"),
                           key)
                   .toDouble();
  t.expenseRate = t.invoices > 0 ? t.net * 100 / t.invoices : 0;
  return t;
}

const TDataModule1::ImportTotals& TDataModule1::Ithalat_Toplam_Hesapla() {
  importTotals_ = importTotals(ADOZNT, currentFile(*this));
  // Computed inside a save that is then rolled back, the totals would show
  // rows that are gone: they are read again after the rollback.
  if (ADOZNT.transactionDepth() > 0)
    ADOZNT.whenTransactionEnds({}, [this] {
      try {
        importTotals_ = importTotals(ADOZNT, currentFile(*this));
      } catch (const DatabaseError&) {
        importTotals_ = {};
      }
    });
  return importTotals_;
}

void TDataModule1::Ithalat_Orani_Yaz() {
  const qint64 file = currentFile(*this);
  if (file == 0) return;
  const ImportTotals t = importTotals(ADOZNT, file);
  ADOZNT.exec(QStringLiteral("Update Satis_Alt Set Son_Alis_Fiyat=:Ithalat "
                             "Where Islem_no in (Select Fat_Kayit_no From Ithalat_Skont Where Islem_no=:Islem_no)"),
              {{L("Ithalat"), t.expenseRate}, {L("Islem_no"), file}});
}

void TDataModule1::Ithalat_Cari_Yaz() {
  Dataset& row = ADOQueryIthalat_Param;
  const qint64 file = qint64(numberOf(row, L("Islem_No")));
  const QVariant kayitNo = valueOf(row, L("Kayit_no"));
  if (file == 0 || kayitNo.isNull()) return;  // a row not saved has no movement
  const QString key = movementKey(file, kayitNo.toLongLong());
  const QString odeme = textOf(row, L("Odeme_Sekli"));

  if (odeme == kSimulasyon) {
    Cari_Hareket_Sil(key);
    return;
  }

  const double kur = numberOf(row, L("Kur"));
  if (kur <= 0)
    throw UserError(QString::fromUtf8("Lütfen Masrafın Döviz Kurunu Sıfırdan Büyük Giriniz...!"),
                    QStringLiteral("Kur Belirtim"));
  QString doviz = textOf(row, L("Doviz"));
  if (doviz == QLatin1String("%")) doviz = Yerel_Para_Kodu;  // a percent row is kept in local currency
  const bool local = doviz == Yerel_Para_Kodu;
  const double a = numberOf(row, L("Toplam_TLTutar")) / kur;
  // The local twins at the row's own rate.
  const auto twin = [&](double amount) { return local ? amount : amount * kur; };
  QDateTime tarih = row.field(L("Tarih")).asDateTime();
  if (!tarih.isValid()) tarih = today();
  const double kasa = odeme == kNakit ? a : 0;
  const double banka = odeme == kBanka ? a : 0;
  const double cari = odeme == kAcikHesap ? a : 0;

  Cari_Hareket_Yaz(key, [&](Dataset& c) {
    c.field(L("Tarih")).setValue(tarih);
    c.field(L("Vade_Tar")).setValue(tarih);
    for (const char* name : {"Kasa_Kodu", "Hesap_No", "Banka", "Sube"})
      setIfPresent(c, QLatin1String(name), valueOf(row, QLatin1String(name)));
    c.field(L("Kasa_Alacak")).setValue(kasa);
    c.field(L("Banka_Alacak")).setValue(banka);
    c.field(L("Cari_Alacak")).setValue(cari);
    c.field(L("Kasa_Alacak_TL")).setValue(twin(kasa));
    c.field(L("Banka_Alacak_TL")).setValue(twin(banka));
    c.field(L("Cari_Alacak_TL")).setValue(twin(cari));
    for (const char* name : {"Kasa_Kur", "Banka_Kur", "Kur"}) c.field(QLatin1String(name)).setValue(doviz);
    c.field(L("Car_Kod")).setValue(textOf(row, L("Cari_Kod")));
    c.field(L("Odeme_Ces")).setValue(Tur_Nakit);
    c.field(L("B_A")).setValue(L("A"));
    c.field(L("Islem_Turu")).setValue(L("İthalat Harcamaları"));
    c.field(L("Aciklama")).setValue(textOf(row, L("Masraf_Adi")));
    c.field(L("Ana_Table")).setValue(file);
    c.field(L("Alt_Table")).setValue(kayitNo.toLongLong());
    c.field(L("TL_Deger")).setValue(kur);
    c.field(L("Personel")).setValue(Aktif_Personel_Kodu);
  });
}

void wireImportRules(TDataModule1& m) {
  Dataset& ana = m.ADOQueryIthalat_Ana;
  ana.onNewRecord = [](Dataset& d) { setIfPresent(d, L("Tarih"), today()); };
  // The expense rows and covered invoices follow the file through their
  // parameter links; the totals follow it here.
  ana.afterScroll = [&m](Dataset&) { m.Ithalat_Toplam_Hesapla(); };
  ana.beforeDelete = [&m](Dataset&) { ADOQueryIthalat_AnaBeforeDelete(m); };

  Dataset& param = m.ADOQueryIthalat_Param;
  bindFieldRules(param);
  param.onNewRecord = [&m](Dataset& d) { ADOQueryIthalat_ParamNewRecord(m, d); };
  param.afterOpen = [&m](Dataset&) { m.Ithalat_Toplam_Hesapla(); };
  param.beforeInsert = [&m](Dataset&) { saveOpenFile(m); };
  param.beforeEdit = [&m](Dataset& d) { ADOQueryIthalat_ParamBeforeEdit(m, d); };
  param.beforePost = [&m](Dataset& d) { ADOQueryIthalat_ParamBeforePost(m, d); };
  param.afterPost = [&m](Dataset& d) { ADOQueryIthalat_ParamAfterPost(m, d); };
  param.beforeDelete = [&m](Dataset& d) { ADOQueryIthalat_ParamBeforeDelete(m, d); };
  param.afterDelete = [&m](Dataset&) { ADOQueryIthalat_ParamAfterDelete(m); };

  Dataset& item = m.ADOQueryIthalat_Item;
  item.onNewRecord = [&m](Dataset& d) { ADOQueryIthalat_ItemNewRecord(m, d); };
  item.beforeInsert = [&m](Dataset&) { saveOpenFile(m); };
  item.beforeEdit = [&m](Dataset&) { saveOpenFile(m); };
  item.beforePost = [&m](Dataset& d) { ADOQueryIthalat_ItemBeforePost(m, d); };
  item.afterPost = [&m](Dataset& d) { ADOQueryIthalat_ItemAfterPost(m, d); };
  item.beforeDelete = [&m](Dataset& d) { clearInvoiceRate(m, valueOf(d, L("Fat_Kayit_no"))); };
  item.afterDelete = [&m](Dataset&) { ADOQueryIthalat_ItemAfterDelete(m); };
}
