// Accounting vouchers behind the postings of the documents.
//
// A document keeps one voucher: the Fis_Ana row of its kind and record
// number (Balmo_Islem_Turu, Balmo_Kayit_No), with one Fis_Alt line per
// account code and line kind (Kod, Tip_Kod). Windows never edit vouchers
// themselves: they call Fis_Satir_Yaz, Fis_Satir_Sil and
// Fis_Satir_Kod_Degistir, which write through DataModule1's ADOQueryMuh_Ana
// and ADOQueryMuh_Alt. The events of those two datasets keep the header's
// Borc and Alacak equal to the sums of its lines, delete a header that loses
// its last line and keep the journal numbers (Islem_Kayit_No) running from 1
// without gaps in date order.
//
// Each routine is one transaction: header, numbering, line and totals are
// saved together or not at all. Every writer of Fis_Ana takes the journal
// lock first, so the numbering reads of two workstations never overlap and
// no number is given twice or lost.
#include <QDateTime>

#include "data/Hooks.h"
#include "data/DataModule1.h"
#include "data/Rules.h"
#include "data/DataModule2.h"

namespace {

// Key of the transaction-scoped PostgreSQL lock that serialises voucher
// writers; the second key is the company's schema.
constexpr int kYevmiyeKilidi = 7406530;

const QString kAltSql = QStringLiteral("Select * From Fis_Alt Where Islem_no=:Kayit_No");

bool satirVar(const Dataset& d) { return d.active() && !d.isEmpty(); }

QVariant deger(Dataset& d, const char* alan) { return d.field(QLatin1String(alan)).value(); }

void yaz(Dataset& d, const char* alan, const QVariant& v) { d.field(QLatin1String(alan)).setValue(v); }

// While a parameter link is paused, the detail does not follow its master;
// the link comes back when the pause ends.
class BagDuraklat {
 public:
  BagDuraklat(Dataset& detay, Dataset& ana) : detay_(detay), ana_(ana) { detay_.clearMasterLink(); }
  ~BagDuraklat() { detay_.setParamsFrom(&ana_); }
  BagDuraklat(const BagDuraklat&) = delete;
  BagDuraklat& operator=(const BagDuraklat&) = delete;

 private:
  Dataset& detay_;
  Dataset& ana_;
};

// One change of a voucher: a transaction holding the journal lock. Left
// without bitir(), the datasets drop what they show (the rows the rollback
// took away) and the transaction is rolled back.
class FisYazimi {
 public:
  explicit FisYazimi(Connection& c) : t_(c) { TDataModule1::Yevmiye_Kilidi(c); }
  ~FisYazimi() {
    if (bitti_) return;
    for (Dataset* d : {&DataModule1->ADOQueryMuh_Alt, &DataModule1->ADOQueryMuh_Ana}) {
      try {
        if (d->editing()) d->cancel();
        d->close();
      } catch (...) {
      }
    }
  }
  FisYazimi(const FisYazimi&) = delete;
  FisYazimi& operator=(const FisYazimi&) = delete;
  void bitir() {
    t_.commit();
    bitti_ = true;
  }

 private:
  Transaction t_;
  bool bitti_ = false;
};

// Points ADOQueryMuh_Ana at the document's voucher; whether there is one.
// Its after-open event brings the voucher's lines into ADOQueryMuh_Alt.
bool fisiBul(int kayitNo, const QString& tur) {
  Dataset& ana = DataModule1->ADOQueryMuh_Ana;
  ana.setSql(QStringLiteral("Select * From Fis_Ana Where Balmo_Islem_Turu=:Balmo_Islem_Turu "
                            "and Balmo_Kayit_No=:Balmo_Kayit_No Order By Kayit_No LIMIT 1"));
  ana.setParam(QStringLiteral("Balmo_Islem_Turu"), tur);
  ana.setParam(QStringLiteral("Balmo_Kayit_No"), kayitNo);
  ana.open();
  return !ana.isEmpty();
}

// Moves ADOQueryMuh_Alt to the current voucher's line of the code and line
// kind; whether there is one. The database compares the codes, so they match
// as the unique line of the voucher does.
bool satiriBul(const QString& kod, const QString& tipKod) {
  Dataset& ana = DataModule1->ADOQueryMuh_Ana;
  Dataset& alt = DataModule1->ADOQueryMuh_Alt;
  if (!satirVar(ana)) return false;
  const QVariant no = DataModule1->ADOZNT.scalar(
      QStringLiteral("Select Kayit_no From Fis_Alt Where Islem_No=:Kayit_No and Kod=:Kod and Tip_Kod=:Tip_Kod "
                     "Order By Kayit_no LIMIT 1"),
      {{QStringLiteral("Kayit_No"), deger(ana, "Kayit_No")},
       {QStringLiteral("Kod"), kod},
       {QStringLiteral("Tip_Kod"), tipKod}});
  if (!no.isValid()) return false;
  if (!alt.active()) alt.open();
  return alt.locate(QStringLiteral("Kayit_no"), no.toLongLong());
}

// The chart of accounts' row of a code, in TableKart_Ara; whether there is one.
bool hesapBul(const QString& kod) {
  Dataset& kart = DataModule1->TableKart_Ara;
  kart.setSql(QStringLiteral("Select * From Fis_Kodl Where Kod=:Kod LIMIT 1"));
  kart.setParam(QStringLiteral("Kod"), kod);
  kart.open();
  return !kart.isEmpty();
}

// The line being edited takes the name of its own code, and the code and
// name of its three-character root account. A code that the chart does not
// hold leaves the name empty and is reported: the line is written all the
// same, with the code it was given, so the posting is not lost.
void hesabiYaz(Dataset& alt, const QString& kod) {
  Dataset& kart = DataModule1->TableKart_Ara;
  if (hesapBul(kod)) {
    yaz(alt, "Kod_Adi", deger(kart, "Kod_Adi"));
  } else {
    yaz(alt, "Kod_Adi", QVariant());
    notice(QStringLiteral("%1 Kodlu Hesap Hesap Planında Bulunamadı; Fiş Satırı Hesap Adı Olmadan "
                                    "Yazıldı...!")
                         .arg(kod),
                     QStringLiteral("Muhasebe Kodu"), 3);
  }
  if (hesapBul(kod.left(3))) {
    yaz(alt, "Islem_Turu", deger(kart, "Kod_Adi"));
    yaz(alt, "Fis_Kok", deger(kart, "Kod"));
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Journal numbers

void TDataModule1::Yevmiye_Kilidi(Connection& baglanti) {
  if (baglanti.transactionDepth() == 0)
    throw DatabaseError(QStringLiteral("Yevmiye kilidi yalnızca bir işlemin (transaction) içinde alınabilir."));
  if (baglanti.engine() == Engine::PostgreSQL)
    baglanti.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(current_schema()))").arg(kYevmiyeKilidi));
}

int TDataModule1::Yevmiye_No_Ver(Connection& c, int kayitNo, const QString& mod, int no, const QDateTime& tarih) {
  const bool yeni = mod == QLatin1String("Yeni");
  const bool sil = mod == QLatin1String("Sil");
  if (!yeni && !sil && mod != QLatin1String("Edit"))
    throw DatabaseError(QStringLiteral("Yevmiye numarası için bilinmeyen işlem: %1").arg(mod));

  Transaction t(c);
  Yevmiye_Kilidi(c);
  // The number the voucher holds now: another workstation may have moved
  // it since this one read the voucher.
  if (!yeni && kayitNo != 0) {
    const QVariant simdiki = c.scalar(QStringLiteral("Select Islem_Kayit_No From Fis_Ana Where Kayit_No=:Kayit_No"),
                                      {{QStringLiteral("Kayit_No"), kayitNo}});
    if (simdiki.isValid()) no = qRound(simdiki.toDouble());
  }

  if (sil) {
    // A voucher that never had a number leaves the others as they are.
    if (no > 0)
      c.exec(QStringLiteral("Update Fis_Ana Set Islem_Kayit_No=Islem_Kayit_No-1 Where Islem_Kayit_No>:Islem_Kayit_No1"),
             {{QStringLiteral("Islem_Kayit_No1"), no}});
    t.commit();
    return 0;
  }

  if (!tarih.isValid())
    throw DatabaseError(QStringLiteral("Muhasebe fişinin tarihi boş: yevmiye numarası verilemez."));
  const SqlParams tarihi{{QStringLiteral("Tarih"), tarih}};
  const bool sonrakiVar =
      c.scalar(QStringLiteral("Select Islem_Kayit_No From Fis_Ana Where Tarih>:Tarih LIMIT 1"), tarihi).isValid();
  // The first number after every voucher dated up to the date; the voucher
  // being moved still counts with its old date.
  const int b =
      qRound(c.scalar(QStringLiteral("Select Max(Islem_Kayit_No) As Max_Yev_No From Fis_Ana Where Tarih<=:Tarih"),
                      tarihi)
                 .toDouble()) +
      1;

  int sonuc = no;
  if (yeni || no <= 0) {
    // A new voucher (or one without a number yet) goes in after its date.
    if (sonrakiVar)
      c.exec(QStringLiteral("Update Fis_Ana Set Islem_Kayit_No=Islem_Kayit_No+1 Where Islem_Kayit_No>=:Islem_Kayit_No"),
             {{QStringLiteral("Islem_Kayit_No"), b}});
    sonuc = b;
  } else if (no < b) {
    // Moving later: the vouchers between close the gap it leaves.
    c.exec(QStringLiteral("Update Fis_Ana Set Islem_Kayit_No=Islem_Kayit_No-1 Where Islem_Kayit_No>:Islem_Kayit_No1 "
                          "and Islem_Kayit_No<:Islem_Kayit_No2"),
           {{QStringLiteral("Islem_Kayit_No1"), no}, {QStringLiteral("Islem_Kayit_No2"), b}});
    sonuc = b - 1;
  } else if (b < no) {
    // Moving earlier: the vouchers between make room.
    c.exec(QStringLiteral("Update Fis_Ana Set Islem_Kayit_No=Islem_Kayit_No+1 Where Islem_Kayit_No>=:Islem_Kayit_No1 "
                          "and Islem_Kayit_No<:Islem_Kayit_No2"),
           {{QStringLiteral("Islem_Kayit_No1"), b}, {QStringLiteral("Islem_Kayit_No2"), no}});
    sonuc = b;
  }
  t.commit();
  return sonuc;
}

int TDataModule1::Yevmiye_No_Ver(int kayitNo, const QString& mod, int no, const QDateTime& tarih) {
  const int sonuc = Yevmiye_No_Ver(ADOZNT, kayitNo, mod, no, tarih);
  if (mod != QLatin1String("Sil") && ADOQueryMuh_Ana.editing()) yaz(ADOQueryMuh_Ana, "Islem_Kayit_No", sonuc);
  return sonuc;
}

// ---------------------------------------------------------------------------
// Header events

void TDataModule1::ADOQueryMuh_AnaAfterOpen(Dataset& dataSet) {
  // A line being created (whose new-record event saves the header) keeps
  // its place; otherwise the lines follow the header.
  if (dataSet.isEmpty() || ADOQueryMuh_Alt.editing()) return;
  ADOQueryMuh_Alt.close();
  ADOQueryMuh_Alt.open();
}

void TDataModule1::ADOQueryMuh_AnaBeforeEdit(Dataset& dataSet) { muhAnaEskiTarih_ = deger(dataSet, "Tarih"); }

void TDataModule1::ADOQueryMuh_AnaBeforePost(Dataset& dataSet) {
  Yevmiye_Kilidi(ADOZNT);
  const QDateTime tarih = dataSet.field(QStringLiteral("Tarih")).asDateTime();
  if (dataSet.state() == DatasetState::Insert) {
    Yevmiye_No_Ver(0, QStringLiteral("Yeni"), 0, tarih);
  } else if (tarih != muhAnaEskiTarih_.toDateTime()) {
    Yevmiye_No_Ver(int(dataSet.field(QStringLiteral("Kayit_No")).asInteger()), QStringLiteral("Edit"),
                   qRound(dataSet.field(QStringLiteral("Islem_Kayit_No")).asFloat()), tarih);
  }
}

void TDataModule1::ADOQueryMuh_AnaAfterPost(Dataset& dataSet) {
  const QVariant kayitNo = deger(dataSet, "Kayit_No");
  dataSet.setSql(QStringLiteral("Select * From Fis_Ana Where Kayit_no=:Kayit_no"));
  dataSet.setParam(QStringLiteral("Kayit_no"), kayitNo);
  dataSet.open();
}

void TDataModule1::ADOQueryMuh_AnaBeforeDelete(Dataset& dataSet) {
  Yevmiye_No_Ver(int(dataSet.field(QStringLiteral("Kayit_No")).asInteger()), QStringLiteral("Sil"),
                 qRound(dataSet.field(QStringLiteral("Islem_Kayit_No")).asFloat()),
                 dataSet.field(QStringLiteral("Tarih")).asDateTime());
}

// ---------------------------------------------------------------------------
// Line events

void TDataModule1::ADOQueryMuh_AltNewRecord(Dataset& dataSet) {
  if (ADOQueryMuh_Ana.editing()) {
    // The header is saved first; while it is, the lines do not follow it,
    // so the line being created stays.
    BagDuraklat duraklat(dataSet, ADOQueryMuh_Ana);
    ADOQueryMuh_Ana.post();
  }
  if (ADOQueryMuh_Ana.editing()) abortOperation();
  yaz(dataSet, "Islem_No", satirVar(ADOQueryMuh_Ana) ? deger(ADOQueryMuh_Ana, "Kayit_No") : QVariant());
  for (const char* alan : {"Borc", "Alacak", "YTL_Borc", "YTL_Alacak"}) yaz(dataSet, alan, 0);
  yaz(dataSet, "Doviz", QStringLiteral("TL"));
}

void TDataModule1::ADOQueryMuh_AltBeforePost(Dataset& dataSet) {
  if (satirVar(ADOQueryMuh_Ana)) yaz(dataSet, "Islem_No", deger(ADOQueryMuh_Ana, "Kayit_No"));
}

void TDataModule1::ADOQueryMuh_AltAfterPost(Dataset&) { DataModule2->Fis_Toplam_Hesapla(); }

void TDataModule1::ADOQueryMuh_AltAfterDelete(Dataset& dataSet) {
  dataSet.setSql(kAltSql);
  dataSet.open();
  if (!dataSet.isEmpty()) {
    DataModule2->Fis_Toplam_Hesapla();
  } else if (satirVar(ADOQueryMuh_Ana)) {
    // A voucher without lines does not stay; its number goes with it.
    ADOQueryMuh_Ana.deleteRecord();
  }
}

void TDataModule1::Muhasebe_Fis_Olaylari() {
  ADOQueryMuh_Ana.afterOpen = [this](Dataset& d) { ADOQueryMuh_AnaAfterOpen(d); };
  ADOQueryMuh_Ana.beforeEdit = [this](Dataset& d) { ADOQueryMuh_AnaBeforeEdit(d); };
  ADOQueryMuh_Ana.beforePost = [this](Dataset& d) { ADOQueryMuh_AnaBeforePost(d); };
  ADOQueryMuh_Ana.afterPost = [this](Dataset& d) { ADOQueryMuh_AnaAfterPost(d); };
  ADOQueryMuh_Ana.beforeDelete = [this](Dataset& d) { ADOQueryMuh_AnaBeforeDelete(d); };
  ADOQueryMuh_Alt.onNewRecord = [this](Dataset& d) { ADOQueryMuh_AltNewRecord(d); };
  ADOQueryMuh_Alt.beforePost = [this](Dataset& d) { ADOQueryMuh_AltBeforePost(d); };
  ADOQueryMuh_Alt.afterPost = [this](Dataset& d) { ADOQueryMuh_AltAfterPost(d); };
  ADOQueryMuh_Alt.afterDelete = [this](Dataset& d) { ADOQueryMuh_AltAfterDelete(d); };
}

// ---------------------------------------------------------------------------
// Import files

void TDataModule1::Ithalat_Fis_Yaz() {
  Dataset& dosya = ADOQueryIthalat_Ana;
  // A file not saved yet has no record number to key its voucher by.
  if (!satirVar(dosya) || dosya.state() == DatasetState::Insert || dosya.field(QStringLiteral("Kayit_no")).isNull())
    return;
  const int kayitNo = int(dosya.field(QStringLiteral("Kayit_no")).asInteger());
  const QDateTime tarih = dosya.field(QStringLiteral("Tarih")).asDateTime();

  struct Kisim {
    const char* sql;
    const char* tipKod;
    bool alacak;
  };
  // Payments are credited with the gross, taxes and expenses debited with
  // the tax and the net; one line per code, rows without a code left out.
  static const Kisim kisimlar[] = {
      {"Select Sum(Toplam_TLTutar) As TLTutar,Odeme_Tipi_Muh As Kod From Ithalat_Param Where Islem_No=:Kayit_No "
       "and (Odeme_Tipi_Muh<>:Muh_Kod) Group By Odeme_Tipi_Muh Order By Sum(Toplam_TLTutar)",
       "ODEME_MUH_KOD", true},
      {"Select Sum(Vergi_Mikt) As TLTutar,Vergi_Muh As Kod From Ithalat_Param Where Islem_No=:Kayit_No "
       "and (Vergi_Muh<>:Muh_Kod) Group By Vergi_Muh Order By Sum(Vergi_Mikt)",
       "VERGI_MUH_KOD", false},
      {"Select Sum(Toplam_TLTutar-Vergi_Mikt) As TLTutar,Cari_Muh As Kod From Ithalat_Param Where Islem_No=:Kayit_No "
       "and (Cari_Muh<>:Muh_Kod) Group By Cari_Muh Order By Sum(Toplam_TLTutar-Vergi_Mikt)",
       "MUH_KOD", false},
  };

  Transaction t(ADOZNT);
  for (const Kisim& k : kisimlar) {
    QVector<QPair<QString, double>> satirlar;
    {
      // The work query takes its values here, not from the file's fields.
      BagDuraklat duraklat(ADOQueryMuh, dosya);
      ADOQueryMuh.setSql(QString::fromLatin1(k.sql));
      ADOQueryMuh.setParam(QStringLiteral("Kayit_No"), kayitNo);
      ADOQueryMuh.setParam(QStringLiteral("Muh_Kod"), QStringLiteral(""));
      ADOQueryMuh.open();
      for (ADOQueryMuh.first(); !ADOQueryMuh.eof(); ADOQueryMuh.next())
        satirlar.append({ADOQueryMuh.field(QStringLiteral("Kod")).asString(),
                         ADOQueryMuh.field(QStringLiteral("TLTutar")).asFloat()});
      ADOQueryMuh.close();
    }
    for (const auto& [kod, tutar] : satirlar) {
      if (tutar <= 0) continue;
      DataModule2->Fis_Satir_Yaz(kayitNo, QStringLiteral("Ithalat Dosyasi"), tarih, QStringLiteral("Mahsup"), kod,
                                 k.alacak ? 0 : tutar, k.alacak ? tutar : 0, QStringLiteral("TL"),
                                 QString::fromLatin1(k.tipKod), QStringLiteral("Ithalat Dosyasi"));
    }
  }
  t.commit();
}

// ---------------------------------------------------------------------------
// Voucher lines of a document

bool TDataModule2::Fis_Satir_Yaz(int kayitNo, const QString& tur, const QDateTime& tarih, const QString& islemTuru,
                                 const QString& kod, double borc, double alacak, const QString& /*doviz*/,
                                 const QString& tipKod, const QString& aciklama) {
  if (kod.trimmed().isEmpty()) return false;
  Dataset& ana = DataModule1->ADOQueryMuh_Ana;
  Dataset& alt = DataModule1->ADOQueryMuh_Alt;
  FisYazimi yazim(DataModule1->ADOZNT);

  if (borc == 0 && alacak == 0) {
    // Nothing to post: the line goes, and with the last line the voucher.
    if (fisiBul(kayitNo, tur) && satiriBul(kod, tipKod)) alt.deleteRecord();
    yazim.bitir();
    return false;
  }

  if (fisiBul(kayitNo, tur)) {
    ana.edit();
  } else {
    ana.append();
    yaz(ana, "Balmo_Islem_Turu", tur);
    yaz(ana, "Balmo_Kayit_No", kayitNo);
  }
  yaz(ana, "Tarih", tarih);
  yaz(ana, "Islem_Turu", islemTuru);
  ana.post();  // numbered by its events, then reopened on its own row with its lines

  if (satiriBul(kod, tipKod)) {
    alt.edit();
  } else {
    alt.append();
    yaz(alt, "Kod", kod);
  }
  hesabiYaz(alt, kod);
  yaz(alt, "Borc", borc);
  yaz(alt, "Alacak", alacak);
  yaz(alt, "Tip_Kod", tipKod);
  yaz(alt, "Aciklama", aciklama);
  alt.post();  // the header's totals follow
  yazim.bitir();
  return false;
}

void TDataModule2::Fis_Satir_Sil(int kayitNo, const QString& tur, const QString& kod, const QString& tipKod) {
  FisYazimi yazim(DataModule1->ADOZNT);
  if (fisiBul(kayitNo, tur) && satiriBul(kod, tipKod)) DataModule1->ADOQueryMuh_Alt.deleteRecord();
  yazim.bitir();
}

void TDataModule2::Fis_Satir_Kod_Degistir(int kayitNo, const QString& tur, const QString& eskiKod,
                                          const QString& tipKod, const QString& yeniKod) {
  // A line is never written without a code.
  if (yeniKod.trimmed().isEmpty()) return;
  Dataset& alt = DataModule1->ADOQueryMuh_Alt;
  FisYazimi yazim(DataModule1->ADOZNT);
  if (fisiBul(kayitNo, tur) && satiriBul(eskiKod, tipKod)) {
    alt.edit();
    yaz(alt, "Kod", yeniKod);
    hesabiYaz(alt, yeniKod);
    alt.post();
  }
  yazim.bitir();
}

void TDataModule2::Fis_Toplam_Hesapla() {
  Dataset& ana = DataModule1->ADOQueryMuh_Ana;
  if (!satirVar(ana)) return;
  Connection& c = DataModule1->ADOZNT;
  QSqlQuery& q = c.run(QStringLiteral("Select Sum(Borc) As Borc,Sum(Alacak) As Alacak From Fis_Alt Where Islem_No=:Islem_no"),
                       {{QStringLiteral("Islem_no"), deger(ana, "Kayit_No")}});
  double borc = 0, alacak = 0;
  if (q.next()) {
    borc = q.value(0).toDouble();
    alacak = q.value(1).toDouble();
  }
  c.release(q);
  ana.edit();
  yaz(ana, "Borc", borc);
  yaz(ana, "Alacak", alacak);
  ana.post();
}

void wireVoucherRules(TDataModule1& m) { m.Muhasebe_Fis_Olaylari(); }
