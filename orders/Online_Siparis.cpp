/*
 * Copies one saved order of a branch, header and lines, into the central company's database as an
 * incoming order there. The button handler finds the branch name and the central address, opens
 * the central connection and starts the transfer, asking for the address when it is not set or
 * cannot be opened. The address and password are kept in the workstation's settings, one group per
 * company database. The transfer reads the branch rows first, then does its check for an earlier
 * copy and its writes in one central transaction. The column lists drive the check of the central
 * tables, the INSERT statements and the values, so these three stay in step.
 */
#include "orders/Online_Siparis.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/TurkishText.h"
#include "platform/Workstation.h"

namespace {

const QString kCaption = QStringLiteral("Sipariş Aktarım Modülü");
const QString kCentralCaption = QStringLiteral("Merkez Veritabanı");
// Also serves as a mark: BitBtn1Click compares the caption of a caught UserError with this text to
// tell an order sent before from other refusals.
const QString kAlreadySentCaption = QStringLiteral("Aktarılmış Evrak");

// The key space of the transfer's lock on a branch order (branch name and
// number) in the central database.
constexpr qint64 kOnlineOrderLockSpace = 7406560;

// Central columns that take a column of the central card, by the card's name.
struct CardColumn {
  // A column of the central Satis_Islem header.
  const char* target;
  // The column of the central Musteri row that supplies its value.
  const char* card;
};
// Read twice by the transfer: for the SELECT on the card and for the header values. Names differ
// in places, so Telefon is filled from Tel. A card column added here must also stand in the
// Musteri list of requireCentralColumns, or its absence is found only when the SELECT runs.
constexpr CardColumn kCardColumns[] = {
    {"Musteri_No", "Musteri_No"},
    {"Ad", "Ad"},
    {"Soyad", "Soyad"},
    {"Adres1", "Adres1"},
    {"Adres2", "Adres2"},
    {"Semt", "Semt"},
    {"Ilce", "Ilce"},
    {"Il", "Il"},
    {"Telefon", "Tel"},
    {"Vergi_Dairesi", "Vergi_Daire"},
    {"Vergi_Numarasi", "Vergi_no"},
    {"Cari_Kod", "Cari_Kod"},
    {"Mus_Ulke", "Mus_Ulke"},
};

// Empty parts are skipped, so a doubled or trailing space makes no nameless column. The lists are
// joined from adjacent literals, so each piece but the last must end in a space or two names would
// run together.
QStringList words(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// ---------------------------------------------------------------------------
// The workstation's settings

// Where the settings of a company's central database are kept: under a
// digest of the company's connection (without any password), as the mail
// passwords are.
QString settingsGroup(const Connection& company) {
  // With the password left out, a changed password still leads to the same group.
  const QByteArray place = connectionTextWithoutPassword(company.connectionString()).toUtf8();
  // 24 hex digits stand for the first 12 bytes of the digest; they hold no slash, which QSettings
  // would take as a further group level.
  const QString digest =
      QString::fromLatin1(QCryptographicHash::hash(place, QCryptographicHash::Sha256).toHex().left(24));
  // Ends in a slash because callers append the key name directly.
  return QStringLiteral("Online_Siparis/%1/").arg(digest);
}

// A key stream for the stored password, from a random salt kept with it and
// this workstation's name. It keeps the password from being read off the
// settings file at a glance; what protects it is that the file is its
// owner's only.
QByteArray keyStream(const QByteArray& salt, int size) {
  // Each round adds the 32 bytes of one SHA-256 digest over salt, workstation name and block
  // number. For 40 bytes, blocks 0 and 1 give 64, cut back to 40; size 0 gives an empty stream.
  // The same salt and name must give the same stream, so a password stored under one workstation
  // name does not read back under another.
  QByteArray out;
  for (quint32 block = 0; out.size() < size; ++block) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(workstation::name().toUtf8());
    h.addData(QByteArray::number(block));
    out += h.result();
  }
  return out.left(size);
}

// Running it twice with the same key gives the data back, so it serves both directions. The key
// must be at least as long as the data; data is a copy, so the caller's bytes stay as they were.
QByteArray xorWith(QByteArray data, const QByteArray& key) {
  for (int i = 0; i < data.size(); ++i) data[i] = char(data.at(i) ^ key.at(i));
  return data;
}

// Stored as "1", salt and data, parted by colons. Base64 has no colon, so unscramble can split on
// it and expect exactly three parts. The salt is drawn anew each time, so the same password is
// stored differently at each save.
QString scramble(const QString& password) {
  QByteArray salt(16, Qt::Uninitialized);
  for (char& c : salt) c = char(QRandomGenerator::system()->bounded(256));
  const QByteArray data = password.toUtf8();
  return QStringLiteral("1:%1:%2").arg(QString::fromLatin1(salt.toBase64()),
                                       QString::fromLatin1(xorWith(data, keyStream(salt, data.size())).toBase64()));
}

// Reverses scramble. Text in another form, including a setting that was never written, yields an
// empty password instead of an error.
QString unscramble(const QString& stored) {
  const QStringList parts = stored.split(QLatin1Char(':'));
  if (parts.size() != 3 || parts.at(0) != QLatin1String("1")) return {};
  const QByteArray salt = QByteArray::fromBase64(parts.at(1).toLatin1());
  const QByteArray data = QByteArray::fromBase64(parts.at(2).toLatin1());
  return QString::fromUtf8(xorWith(data, keyStream(salt, data.size())));
}

// The place a connection string names, to tell whether two strings name the
// same database.
QString placeOf(const QString& text) {
  // The user name is not part of the result, so two addresses that differ only in the user count
  // as the same database. Both callers run this inside a try that catches DatabaseError.
  const ConnectionString cs = ConnectionString::parse(text);
  if (cs.engine == Engine::SQLite) {
    const QFileInfo f(cs.file);
    // The canonical path resolves symbolic links, so two routes to one file compare equal. Qt
    // returns an empty canonical path for a file that does not exist, hence the absolute path in
    // that case.
    return QStringLiteral("sqlite:") + (f.exists() ? f.canonicalFilePath() : f.absoluteFilePath());
  }
  return QStringLiteral("postgresql:%1:%2/%3?%4").arg(cs.host.toLower()).arg(cs.port).arg(cs.database, cs.schema);
}

// ---------------------------------------------------------------------------
// The transfer

UserError ownDatabase() {
  // Returned rather than thrown, so the throw stays visible at the call; saving and opening the
  // address give the same message.
  return UserError(QStringLiteral("Merkez veritabanı şubenin kendi veritabanı olamaz; sipariş aktarılmadı."),
                   kCentralCaption);
}

UserError noBranchName() {
  return UserError(
      QStringLiteral("Şubenin adı (Sistem Ayarları: \"Ana Server Adı\") tanımlı değil; sipariş aktarılmadı."),
      kCaption);
}

// Every column the transfer writes or reads must be in the central tables;
// a central database of an older version says which one it lacks.
void requireCentralColumns(Connection& central) {
  // Runs before the central transaction, so an unsuitable database is refused before anything is
  // written. The first unsuitable table ends the check.
  const struct {
    const char* table;
    QStringList columns;
  } needed[] = {
      {"Satis_Islem", Online_Siparis_Baslik_Kolonlari()},
      {"Satis_Alt", Online_Siparis_Satir_Kolonlari()},
      {"Musteri", words("Online_Isim Musteri_No Ad Soyad Adres1 Adres2 Semt Ilce Il Tel Vergi_Daire Vergi_no "
                        "Cari_Kod Mus_Ulke")},
  };
  for (const auto& n : needed) {
    const QString table = QLatin1String(n.table);
    if (!central.hasTable(table))
      throw DatabaseError(QStringLiteral("Merkez veritabanında %1 tablosu yok; sipariş aktarılmadı.").arg(table));
    // Collected over the whole table, so one message names all the columns it lacks.
    QStringList missing;
    for (const QString& c : n.columns)
      if (!central.column(table, c)) missing << c;
    if (!missing.isEmpty())
      throw DatabaseError(QStringLiteral("Merkez veritabanının %1 tablosunda şu alanlar yok: %2; sipariş aktarılmadı.")
                              .arg(table, missing.join(QStringLiteral(", "))));
  }
}

// Placeholders carry the column names, so parameters are bound by column: Satis_Alt with Islem_No
// and Fiyat gives "INSERT INTO Satis_Alt (Islem_No, Fiyat) VALUES (:Islem_No, :Fiyat)". Names go
// into the text as they are and must come from the fixed lists.
QString insertStatement(const QString& table, const QStringList& columns) {
  QStringList marks;
  for (const QString& c : columns) marks << QLatin1Char(':') + c;
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The current row's value of a column, by name.
QVariant branchValue(Dataset& ds, const QString& column) {
  // A column missing at the branch stops the transfer; it is not passed on as a null, which would
  // look like an empty value at the centre.
  Field* f = ds.findField(column);
  if (!f)
    throw DatabaseError(QStringLiteral("Şube veritabanında %1 tablosunun %2 alanı yok; sipariş aktarılmadı.")
                            .arg(ds.updateTable(), column));
  return f->value();
}

}  // namespace

// Kayit_No is left out because the central database gives the header its own number; the branch's
// number travels in Sube_Kayit_No. A name added here must exist in the central table, and also in
// the branch's Satis_Islem unless baslikDegeri supplies its value.
const QStringList& Online_Siparis_Baslik_Kolonlari() {
  static const QStringList columns = words(
      "Musteri_No Ad Soyad Adres1 Adres2 Semt Ilce Il Telefon Vergi_Dairesi Vergi_Numarasi Cari_Kod Personel_No "
      "Tarih Toplam_Fiyat Toplam_Fiyat_Kur Kdv Toplam_Indirim Aciklama Sevk Toplam_Masraf Toplam_Mas_Kur Kdv_Dahil "
      "Belge_No Ozel_Kod Fatura_No Fatura_Tarih Fatura_Ozel_No Genel_Toplam Kalan_Ode_Cesit Kalan_Miktar Kalan_Kur "
      "Kalan_Vade_Tar Kalan_Banka Kalan_Sube Kalan_Kart_No Pesinat Pesinat_Kur Pesin_Banka Pesin_Sube Pesin_Kart_No "
      "Pesin_Vade_Tar Pesin_Ode_Cesit Islem_Turu Hesap_No Kdv_Matrah Irsaliye Kesideci Keside_Yeri Y_Kayit_No "
      "Irsaliye_No Irsaliye_Tarih Vade_Opsiyonu Faturalandi Taksit_Say Vade_Orani Gen_Ind_Tur Gen_Ind_Mik "
      "Gen_Ind_Kur Toplam_Ind Gen_Mas_Tur Gen_Mas_Mik Gen_Mas_Kur Toplam_Mas Visa_Oran Irs_Kayit_No "
      "Siparis_Kayit_No Kalan_Doviz_Kur Fis_Turu Seri_No_Goster Kapali_Fatura Ortalama_Gun T_Vade_Mik Vade_Uyg_Bic "
      "Depo Islem_Kayit_No Yuvarlama Ind_Kod Yuzde_Ind Kdv_Ayri Pesin_Taksit Sip_Tar Satir_Taksit Odeme_Tar_Sekli "
      "Mus_Ulke Sube_Kayit_No Sube_Adi");
  return columns;
}

// Here too Kayit_No is left out, and Islem_No ties the line to the new central header. Names for
// which satirDegeri has no case are copied from the branch line, so they must exist there as well.
const QStringList& Online_Siparis_Satir_Kolonlari() {
  static const QStringList columns = words(
      "Islem_No Mal_Kodu Seri_No Barkod Depo Grup Miktar Miktar_Birim Fiyat Fiyat_Kur Kdv Kdv_Kur Kdv_Ekle Aciklama "
      "Per_Ozel_Kod Indirim_Turu Indirim Indirim_Kur Masraf_Turu Masraf Masraf_Kur Islem_Turu Pesin Tarih Kalan "
      "KDV_O Kdv_Dahil Genel_Islem Reyon Irsaliyeli TLTutar Musteri_No Iade Iade_Birim Kalan_Miktar Iade_Kayit_No "
      "Kar Stok Kalan_Kendi Islem_Tip Kalan_Kdvsiz_Kendi Son_Alis_Fiyat Son_Alis_Kur Son_Alis_Tar "
      "Son_Alis_Islem_no G_Tutar Siparislendi Ind_Tur2 Ind_Dov2 Ind_Mik2 Mas_Tur2 Mas_Dov2 Mas_Mik2 Irsaliye_no "
      "Opsiyon Opsiyon_Turu Sira_Numarasi Ay S_I Indirim_Miktari Masraf_Miktari G_Kalan Y_TLTutar T_Kalan "
      "Fat_Ind_Oran Fat_Mas_Oran Mal_Adi Kdv_Hes Tutar Marka Indirim3 Indirim4 Taksit_Say Aciklama2 A_Firma_Kodu "
      "Islem_Tarih Satir_Miktar Goruntu Hesapla");
  return columns;
}

// An empty address means that none has been set; the callers test for that.
CentralOrderDatabase centralOrderDatabase(const Connection& company) {
  QSettings& s = workstation::settings();
  const QString group = settingsGroup(company);
  return {s.value(group + QStringLiteral("Merkez_Veritabani")).toString().trimmed(),
          unscramble(s.value(group + QStringLiteral("Merkez_Sifre")).toString())};
}

// All checks come before the first setValue, so a refused address leaves the kept settings
// unchanged.
void keepCentralOrderDatabase(const Connection& company, const CentralOrderDatabase& central) {
  const QString address = central.address.trimmed();
  if (address.isEmpty()) throw UserError(QStringLiteral("Merkez veritabanının adresini yazınız."), kCentralCaption);
  // An address that loses something when its password is stripped had one in it. Only the separate
  // password field goes through scramble, while the address is stored as plain text.
  if (connectionTextWithoutPassword(address) != address)
    throw UserError(QStringLiteral("Bağlantı adresine şifre yazılmaz; şifreyi \"Şifre\" alanına yazınız."),
                    kCentralCaption);
  try {
    if (placeOf(address) == placeOf(company.connectionString())) throw ownDatabase();
  } catch (const DatabaseError& e) {
    // An address that cannot be read is an input mistake here, so it is told as a UserError under
    // the dialog's caption.
    throw UserError(e.message(), kCentralCaption);
  }
  QSettings& s = workstation::settings();
  const QString group = settingsGroup(company);
  s.setValue(group + QStringLiteral("Merkez_Veritabani"), address);
  // An emptied field removes the old password, which would otherwise stay in use with the new
  // address.
  if (central.password.isEmpty())
    s.remove(group + QStringLiteral("Merkez_Sifre"));
  else
    s.setValue(group + QStringLiteral("Merkez_Sifre"), scramble(central.password));
  // setValue reports no write error itself; sync forces the write so that status can be checked.
  s.sync();
  if (s.status() != QSettings::NoError)
    throw DatabaseError(
        QStringLiteral("Merkez veritabanı bilgisi iş istasyonunun ayar dosyasına yazılamadı: %1").arg(s.fileName()));
}

void openCentralOrderDatabase(const Connection& company, const CentralOrderDatabase& central, Connection& target) {
  // The address as it may appear in the error message, without a password.
  const QString shown = connectionTextWithoutPassword(central.address);
  if (central.address.isEmpty())
    throw UserError(QStringLiteral("Merkez veritabanı tanımlı değil; sipariş aktarılmadı."), kCentralCaption);
  try {
    if (placeOf(central.address) == placeOf(company.connectionString())) throw ownDatabase();
    // The connection string must be set before the password, because target.engine() in the next
    // step depends on it.
    target.setConnectionString(central.address);
    // The central database is only ever opened, never made.
    target.setPassword(target.engine() == Engine::PostgreSQL ? central.password : QString());
    target.open(Connection::OpenMode::Existing);
  } catch (const DatabaseError& e) {
    throw DatabaseError(
        QStringLiteral("Merkez veritabanına bağlanılamadı (%1); sipariş aktarılmadı.\n%2").arg(shown, e.message()));
  }
}

// Returns the order's number in the central database. The branch is only read. Every refusal is an
// exception, and the commit comes after the last line has been written.
qint64 Online_Siparis_Aktar(Connection& branch, Connection& central, qint64 kayitNo, const QString& subeAdi,
                            const QDateTime& now) {
  const QString sube = subeAdi.trimmed();
  if (sube.isEmpty()) throw noBranchName();
  // Dates to the second, as every other date of a document.
  const QDateTime simdi(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
  requireCentralColumns(central);

  // The branch order, read before the central transaction begins.
  Dataset baslik(&branch, QStringLiteral("SELECT * FROM Satis_Islem WHERE Kayit_No = :Kayit_No"));
  baslik.setParam(QStringLiteral("Kayit_No"), kayitNo);
  baslik.open();
  if (baslik.isEmpty())
    throw UserError(QStringLiteral("Aktarılacak sipariş bulunamadı; önce siparişi kaydediniz."), kCaption);
  // Kayit_No settles the order of lines with equal Sira_Numarasi, so the lines are inserted at the
  // centre in a fixed sequence.
  Dataset satirlar(&branch, QStringLiteral("SELECT * FROM Satis_Alt WHERE Islem_No = :Kayit_No ORDER BY ") +
                                Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No"));
  satirlar.setParam(QStringLiteral("Kayit_No"), kayitNo);
  satirlar.open();

  // Lock, lookup and inserts must keep this order inside one transaction: a lookup made before the
  // lock could miss a header that another workstation commits during the wait. The line break in
  // the lock key keeps name and number apart; without it branch "A1" with order 2 and branch "A"
  // with order 12 would both give "A12".
  Transaction t(central);
  // Two workstations of one branch sending the same order: the second waits
  // here and then finds the first one's header.
  central.lockKeys(kOnlineOrderLockSpace, {turkish::toUpper(sube) + QLatin1Char('\n') + QString::number(kayitNo)});
  // Order numbers are given by each branch database for itself, so a number identifies an order
  // only together with the branch name.
  const SqlParams bag = {{QStringLiteral("Sube_Kayit_No"), kayitNo}, {QStringLiteral("Sube_Adi"), sube}};
  if (central
          .scalar(QStringLiteral("SELECT Kayit_No FROM Satis_Islem WHERE Sube_Kayit_No = :Sube_Kayit_No AND "
                                 "Sube_Adi = :Sube_Adi LIMIT 1"),
                  bag)
          .isValid())
    throw UserError(QStringLiteral("Aktif Siparişinizin Daha Önce Aktarım İşlemi Yapılmıştır...!"),
                    kAlreadySentCaption);

  // The central card of the branch.
  QHash<QString, QVariant> kart;
  {
    // The SELECT list is built from the table in its order, so the value at index i below belongs
    // to cardColumns.at(i).
    QStringList cardColumns;
    for (const CardColumn& c : kCardColumns) cardColumns << QLatin1String(c.card);
    QSqlQuery& q =
        central.run(QStringLiteral("SELECT %1 FROM Musteri WHERE Online_Isim = :Online_Isim ORDER BY %2 "
                                   "LIMIT 1")
                        .arg(cardColumns.join(QStringLiteral(", ")), Dialect::orderKey(QStringLiteral("Musteri_No"))),
                    {{QStringLiteral("Online_Isim"), sube}});
    // Kept in a variable so that the values are copied out and the query released before a missing
    // card is reported. If several cards carry the branch's name, the first by Musteri_No is
    // taken.
    const bool found = q.next();
    if (found)
      for (int i = 0; i < cardColumns.size(); ++i) kart.insert(cardColumns.at(i), q.value(i));
    central.release(q);
    if (!found)
      throw UserError(QStringLiteral("Merkez veritabanında bu şubenin cari kartı (Online İsim: \"%1\") bulunamadı; "
                                     "sipariş aktarılmadı.")
                          .arg(sube),
                      kCaption);
  }

  // The header.
  const QStringList& baslikKolonlari = Online_Siparis_Baslik_Kolonlari();
  // The cases are tried in order: card columns first, then the values set by the transfer, then
  // the branch's own. Ad therefore comes from the central card even though the branch header has
  // an Ad too, while Toplam_Fiyat falls through to the branch value.
  const auto baslikDegeri = [&](const QString& c) -> QVariant {
    for (const CardColumn& k : kCardColumns)
      if (c == QLatin1String(k.target)) return kart.value(QLatin1String(k.card));
    if (c == QLatin1String("Tarih") || c == QLatin1String("Sip_Tar")) return simdi;
    if (c == QLatin1String("Islem_Turu")) return Islem_Toptan_Gelen_Siparis;
    if (c == QLatin1String("Sube_Kayit_No")) return kayitNo;
    if (c == QLatin1String("Sube_Adi")) return sube;
    return branchValue(baslik, c);
  };
  SqlParams degerler;
  for (const QString& c : baslikKolonlari) degerler.append({c, baslikDegeri(c)});
  const QString baslikYaz = insertStatement(QStringLiteral("Satis_Islem"), baslikKolonlari);
  qint64 merkezNo = 0;
  // PostgreSQL hands back the new number through RETURNING; otherwise it is the last inserted id.
  // Either way it is read before the query is released.
  if (central.engine() == Engine::PostgreSQL) {
    QSqlQuery& q = central.run(baslikYaz + QStringLiteral(" RETURNING Kayit_No"), degerler);
    if (q.next()) merkezNo = q.value(0).toLongLong();
    central.release(q);
  } else {
    QSqlQuery& q = central.run(baslikYaz, degerler);
    merkezNo = q.lastInsertId().toLongLong();
    central.release(q);
  }
  // The lines need this number as their Islem_No, so without a positive one no line is written.
  if (merkezNo <= 0)
    throw DatabaseError(QStringLiteral("Merkez veritabanına siparişin başlığı yazılamadı; sipariş aktarılmadı."));

  // The lines.
  const QStringList& satirKolonlari = Online_Siparis_Satir_Kolonlari();
  // Built once and run for each line with fresh values.
  const QString satirYaz = insertStatement(QStringLiteral("Satis_Alt"), satirKolonlari);
  // Taken from the transfer's date, like Tarih and Islem_Tarih of the lines, not from the branch
  // line.
  const QString ay = TDataModule1::Ay_Kodu(simdi.date());
  const QVariant musteriNo = kart.value(QStringLiteral("Musteri_No"));
  const auto satirDegeri = [&](const QString& c) -> QVariant {
    if (c == QLatin1String("Islem_No")) return merkezNo;
    if (c == QLatin1String("Islem_Turu")) return Islem_Toptan_Gelen_Siparis;
    if (c == QLatin1String("Tarih") || c == QLatin1String("Islem_Tarih")) return simdi;
    // The goods leave the central stock.
    if (c == QLatin1String("Genel_Islem")) return Metin_Cikis;
    if (c == QLatin1String("Musteri_No")) return musteriNo;
    if (c == QLatin1String("Ay")) return ay;
    if (c == QLatin1String("Satir_Miktar")) {
      // What comes in at the branch goes out of the centre.
      const QVariant m = branchValue(satirlar, c);
      return m.isNull() ? m : QVariant(-m.toDouble());
    }
    return branchValue(satirlar, c);
  };
  // An order without lines skips the loop, and its header alone is sent.
  for (satirlar.first(); !satirlar.eof(); satirlar.next()) {
    SqlParams satir;
    for (const QString& c : satirKolonlari) satir.append({c, satirDegeri(c)});
    central.exec(satirYaz, satir);
  }
  // Ends the unit of header and lines; the number is returned only after the commit.
  t.commit();
  return merkezNo;
}

// Returns false on cancel, with the settings unchanged, and true once the new address is stored.
// The dialog has already closed when keepCentralOrderDatabase checks the input, so a refused
// address leaves this method as a UserError.
bool TFormOnline_Siparis::Merkez_Sor() {
  const CentralOrderDatabase kept = centralOrderDatabase(company_);
  // Lives on the stack and owns its widgets, so they go with it on every way out.
  QDialog d(owner_);
  d.setObjectName(QStringLiteral("FormMerkez_Veritabani"));
  d.setWindowTitle(kCentralCaption);
  auto* layout = new QVBoxLayout(&d);
  auto* info = new QLabel(QStringLiteral("Siparişlerin aktarılacağı merkez şirketin veritabanı (sqlite:<dosya> veya "
                                         "postgresql://kullanıcı@sunucu:port/veritabanı)"),
                          &d);
  info->setWordWrap(true);
  layout->addWidget(info);
  auto* form = new QFormLayout;
  auto* adres = new QLineEdit(kept.address, &d);
  adres->setObjectName(QStringLiteral("EditAdres"));
  adres->setMinimumWidth(360);
  auto* sifre = new QLineEdit(kept.password, &d);
  sifre->setObjectName(QStringLiteral("EditSifre"));
  sifre->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("Merkez Veritabanı"), adres);
  form->addRow(QStringLiteral("Şifre"), sifre);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialogs::exec(d) != QDialog::Accepted) return false;
  keepCentralOrderDatabase(company_, {adres->text().trimmed(), sifre->text()});
  return true;
}

void TFormOnline_Siparis::BitBtn1Click() {
  // No saved order yet, so the click does nothing.
  if (Online_Siparis_Kayit_No <= 0) return;
  const QString sube = setting(QStringLiteral("Makine_Adi")).trimmed();
  if (sube.isEmpty()) throw noBranchName();
  // Cancelling the first request for an address ends the operation before a connection is tried.
  if (centralOrderDatabase(company_).address.isEmpty() && !Merkez_Sor()) abortOperation();
  // Declared outside the loop because the connection opened there is used for the transfer
  // afterwards.
  Connection central;
  // A centre that cannot be reached (or an address kept by hand that names
  // the company itself) may be changed and tried again.
  for (;;) {
    try {
      // The settings are read again on each pass, so an address changed in Merkez_Sor takes effect
      // at the next try.
      openCentralOrderDatabase(company_, centralOrderDatabase(company_), central);
      break;
    } catch (const UserError& e) {
      dialogs::warning(e.message(), e.caption());
    } catch (const DatabaseError& e) {
      dialogs::error(e.message(), kCentralCaption);
    }
    // Merkez_Sor is asked only after a yes; a no, or a cancel in its dialog, ends the operation.
    // This stands outside the try, so a UserError from Merkez_Sor leaves the method instead of
    // starting another pass.
    if (dialogs::question(QStringLiteral("Merkez veritabanının bağlantı bilgilerini değiştirmek ister misiniz?"),
                          kCentralCaption) != dialogs::Answer::Yes ||
        !Merkez_Sor())
      abortOperation();
  }
  try {
    // A failed transfer is not repeated, unlike a failed opening; apart from the order sent
    // before, its errors go on to the caller.
    Online_Siparis_Aktar(company_, central, Online_Siparis_Kayit_No, sube);
  } catch (const UserError& e) {
    // An order sent before is told with the error symbol.
    if (e.caption() != kAlreadySentCaption) throw;
    dialogs::error(e.message(), e.caption());
    // The flow relies on abortOperation not returning, as the success message would follow
    // otherwise.
    abortOperation();
  }
  dialogs::information(QStringLiteral("İşlem Bitti"), kCaption);
}
