#include "service/Ariza_Aktarim.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <optional>
#include <span>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Passwords.h"
#include "data/StockCodeColumns.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Aktarim_Kopya.h"
#include "service/Ariza_Penceresi.h"
#include "service/ServiceUnits.h"

namespace {

const QString kAktKaynakTablo = QStringLiteral("Online_Bilgisayarlar");

// The customer card's columns a copy takes, as they are (also when empty).
const char* const kAktMusteriAlanlari[] = {
    "Musteri_No",    "Ad",          "Soyad",       "Adres1",       "Adres2",        "Posta_Kod",
    "Semt",          "Il",          "Ilce",        "Vergi_Daire",  "Vergi_no",      "Tel",
    "Fax",           "Alici",       "Satici",      "Firma",        "Aciklama",      "Yetkili_Adi",
    "Yetkili_Soyad", "Yetkili_Tel", "Kredi_Limit", "Kredi_Kur",    "Yetkili_Email", "FirmaWeb",
    "Yetkili_Fax",   "Konumu",      "Turu",        "Cari_Kod",     "Indirim_Orani", "Satis_Fiyat",
    "Satis_Oran",    "Satis_Tipi",  "HESAP_NO",    "Vade_Opsiyon", "Opsiyon_Turu",  "Kara_Kutu_Acik",
    "Islem_Yapma",   "Ozel_Kod",    "Doviz",       "Mus_Fax",      "Mus_Ulke"};

// The stock card's columns a copy takes when the source's value is not
// empty (an empty one leaves the new card's default).
const char* const kAktStokAlanlari[] = {"Mal_Kodu",
                                        "Mal_Adi",
                                        "Mal_Grubu",
                                        "Birim",
                                        "Barkod",
                                        "Seri_No",
                                        "Ilk_Alis_Tar",
                                        "Ilk_Alis",
                                        "Son_Alis_Tar",
                                        "Son_Alis_Kayit_No",
                                        "Alis_Fiyat2",
                                        "Alis_Kur2",
                                        "Alis_Kdv_Durum2",
                                        "Azami",
                                        "Kritik",
                                        "Kar",
                                        "Kar1",
                                        "Satis_Fiyat1",
                                        "Satis_Kur1",
                                        "Satis_Fiyat2",
                                        "Satis_Kur2",
                                        "Satis_Fiyat3",
                                        "Satis_Kur3",
                                        "Satis_Fiyat4",
                                        "Satis_Kur4",
                                        "Alis_Fiyat1",
                                        "Alis_Kur1",
                                        "Alis_Kdv_Durum1",
                                        "Alis_Tarihi",
                                        "Kdv_Orani",
                                        "Kdv_Orani2",
                                        "Kdv_Orani3",
                                        "Kdv_Orani4",
                                        "Kdv_Durum",
                                        "Kdv_Durum2",
                                        "Kdv_Durum3",
                                        "Kdv_Durum4",
                                        "Depo_Kodu",
                                        "Alinan_Firma",
                                        "Iskonto",
                                        "Reyon",
                                        "Renk",
                                        "Beden",
                                        "Beden2",
                                        "Marka",
                                        "Model",
                                        "Mal_Alis_Tar",
                                        "Onceki_Mal_Alis",
                                        "Once_Mal_Alis_Kur",
                                        "Onceki_Alis_Tar",
                                        "Aciklama",
                                        "Resim",
                                        "Kar2",
                                        "Kar3",
                                        "Barkod_Artim",
                                        "Mal_Cesiti",
                                        "Depo",
                                        "Seri_No_Artim",
                                        "Seri_No_Cesit",
                                        "Alis_Kdv1",
                                        "Alis_Kdv2",
                                        "Kullanilmiyan",
                                        "Garanti_Suresi",
                                        "Garanti_Kapsami",
                                        "Son_Sevk_Saat",
                                        "Otomatik_Uyg",
                                        "Hizmet",
                                        "Mut_Fiyat",
                                        "Taksit_Say",
                                        "PLU",
                                        "Alis_Fyt_Yns",
                                        "Uretilen_Urun",
                                        "Ondalik_Hane",
                                        "Urt_Ond_Hane",
                                        "Birim_Miktar"};

bool aktBos(const QVariant& v) {
  return v.isNull() || !v.isValid() || (v.type() == QVariant::String && v.toString().isEmpty());
}

Connection& aktSirket() { return DataModule1->ADOZNT; }

// Why a copy failed, in the words of the error that stopped it.
QString aktNeden(const std::exception& e) {
  if (const auto* u = dynamic_cast<const UserError*>(&e)) return u->message();
  if (const auto* d = dynamic_cast<const DatabaseError*>(&e)) return d->message();
  return QString::fromUtf8(e.what());
}

// The keys a column of this database holds, folded the Turkish way so that
// they compare as the database compares text.
QSet<QString> aktAnahtarlar(Connection& c, const QString& sql, const SqlParams& params = {}) {
  QSet<QString> out;
  QSqlQuery& q = c.run(sql, params);
  while (q.next())
    if (!q.value(0).isNull()) out.insert(turkish::toUpper(q.value(0).toString().trimmed()));
  c.release(q);
  return out;
}

// The connection text of a source row, read and checked: the program's own
// form, or a refusal that names what the row holds (without a password).
QString aktBaglantiMetni(const QString& text) {
  const QString shown = connectionTextWithoutPassword(text);
  const QString t = text.trimmed();
  bool okunur = t.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ||
                t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive);
  if (okunur) {
    try {
      ConnectionString::parse(shown.trimmed());
    } catch (const DatabaseError&) {
      okunur = false;
    }
  }
  if (!okunur)
    throw UserError(QStringLiteral("Bağlantı Bilgisi Okunamadı...! (%1)\nBağlantı bilgisi \"sqlite:<dosya>\" ya da "
                                   "\"postgresql://kullanıcı@sunucu/veritabanı\" biçiminde olmalıdır.")
                        .arg(shown),
                    QStringLiteral("Bağlantı Bilgisi"));
  return t;
}

// The source row as typed: computer and database (both required), the
// connection text checked, and the password of the row (its box, or the
// one typed into a PostgreSQL address), which is kept on this workstation,
// never in the row.
struct AktYazilanKaynak {
  QString bilgisayar, veriTabani, yazilan, sifre;
};
AktYazilanKaynak aktYazilanKaynak(const QLineEdit* bilgisayar, const QLineEdit* veriTabani, const QLineEdit* baglanti,
                                  const QLineEdit* sifre) {
  AktYazilanKaynak k{bilgisayar->text().trimmed(), veriTabani->text().trimmed(), QString(), sifre->text()};
  if (k.bilgisayar.isEmpty() || k.veriTabani.isEmpty())
    throw UserError(QStringLiteral("Bilgisayar ve Veri Tabanı Adını Belirtiniz...!"), QStringLiteral("Eksik Bilgi"));
  k.yazilan = aktBaglantiMetni(baglanti->text());
  if (k.sifre.isEmpty() && k.yazilan.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive))
    k.sifre = QUrl(k.yazilan).password(QUrl::FullyDecoded);
  return k;
}

// The file a SQLite connection text names, as the file system names it:
// "./", "..", and links lead to the same text.
QString aktSqliteDosyasi(const QString& text) {
  const ConnectionString cs = ConnectionString::parse(connectionTextWithoutPassword(text).trimmed());
  if (cs.file == QLatin1String(":memory:")) return QString();
  const QFileInfo fi(cs.file);
  const QString kanonik = fi.canonicalFilePath();
  return kanonik.isEmpty() ? fi.absoluteFilePath() : kanonik;
}

// The PostgreSQL server and database a connection reaches, as the server
// itself tells: "localhost" and "127.0.0.1", or a name and its address,
// reach the same server, which was started once.
QString aktSunucuKimligi(Connection& c) {
  QSqlQuery& q = c.run(QStringLiteral("SELECT pg_postmaster_start_time()::text, inet_server_port(), "
                                      "current_database()"),
                       {});
  QString out;
  if (q.next()) out = QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
  c.release(q);
  return out;
}

// Whether the source is this company's own database, spelt another way or not.
bool aktKendiVeriTabani(Connection& sirket, Connection& kaynak) {
  if (sirket.engine() != kaynak.engine()) return false;
  if (sirket.engine() == Engine::SQLite) {
    const QString a = aktSqliteDosyasi(sirket.connectionString());
    return !a.isEmpty() && a == aktSqliteDosyasi(kaynak.connectionString());
  }
  const auto sema = [](Connection& c) {
    const QString s = ConnectionString::parse(c.connectionString()).schema;
    return s.isEmpty() ? QStringLiteral("public") : s.toLower();
  };
  return sema(sirket) == sema(kaynak) && aktSunucuKimligi(sirket) == aktSunucuKimligi(kaynak);
}

}  // namespace

TFormAriza_Aktarim::TFormAriza_Aktarim(QWidget* parent) : QDialog(parent), formuAktar(&Ariza_Formu_Aktar) {
  setObjectName(QStringLiteral("FormAriza_Aktarim"));
  setWindowTitle(QStringLiteral("Arıza Aktarım"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* kutu = new QGroupBox(QStringLiteral("Bağlanılacak Bilgisayar"), this);
  Edit1 = new QLineEdit(kutu);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setReadOnly(true);
  Edit1->setFixedWidth(60);
  Edit2 = new QLineEdit(kutu);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setReadOnly(true);
  SpeedButton1 = new QToolButton(kutu);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("..."));
  auto* ust = new QHBoxLayout(kutu);
  ust->addWidget(Edit1);
  ust->addWidget(Edit2, 1);
  ust->addWidget(SpeedButton1);

  auto* kaynakKutu = new QGroupBox(QStringLiteral("Kaynak Bilgileri"), this);
  auto* g = new QGridLayout(kaynakKutu);
  auto edit = [&](QLineEdit*& e, const char* name, const QString& label, int row) {
    e = new QLineEdit(kaynakKutu);
    e->setObjectName(QLatin1String(name));
    auto* l = new QLabel(label, kaynakKutu);
    l->setBuddy(e);
    g->addWidget(l, row, 0);
    g->addWidget(e, row, 1, 1, 3);
  };
  edit(EditBilgisayar, "EditBilgisayar", QStringLiteral("Bilgisayar"), 0);
  edit(EditVeriTabani, "EditVeriTabani", QStringLiteral("Veri Tabanı"), 1);
  edit(EditBaglanti, "EditBaglanti", QStringLiteral("Bağlantı"), 2);
  edit(EditSifre, "EditSifre", QStringLiteral("Şifre"), 3);
  EditBilgisayar->setMaxLength(100);
  EditVeriTabani->setMaxLength(100);
  EditBaglanti->setMaxLength(1500);
  EditSifre->setEchoMode(QLineEdit::Password);
  auto button = [&](QPushButton*& b, const char* name, const QString& text, int column) {
    b = new QPushButton(text, kaynakKutu);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    g->addWidget(b, 4, column);
  };
  button(ButtonEkle, "ButtonEkle", QStringLiteral("Ekle"), 1);
  button(ButtonDegistir, "ButtonDegistir", QStringLiteral("Değiştir"), 2);
  button(ButtonSil, "ButtonSil", QStringLiteral("Sil"), 3);

  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  BitBtn1 = new QPushButton(QStringLiteral("Aktarım İşlemini Başlat"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  BitBtn2 = new QPushButton(QStringLiteral("Kapat"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setAutoDefault(false);
  auto* alt = new QHBoxLayout;
  alt->addStretch(1);
  alt->addWidget(BitBtn1);
  alt->addWidget(BitBtn2);

  auto* v = new QVBoxLayout(this);
  v->addWidget(kutu);
  v->addWidget(kaynakKutu);
  v->addWidget(Label3);
  v->addWidget(ProgressBar1);
  v->addLayout(alt);
  resize(520, 330);

  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(ButtonEkle, &QPushButton::clicked, this, [this] { guard([this] { Kaynak_Ekle(); }); });
  connect(ButtonDegistir, &QPushButton::clicked, this, [this] { guard([this] { Kaynak_Degistir(); }); });
  connect(ButtonSil, &QPushButton::clicked, this, [this] { guard([this] { Kaynak_Sil(); }); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFormAriza_Aktarim::~TFormAriza_Aktarim() = default;

void TFormAriza_Aktarim::kaynakSec(qint64 kayitNo) {
  Edit1->clear();
  Edit2->clear();
  EditSifre->clear();
  if (kayitNo <= 0) return;
  QSqlQuery& q = aktSirket().run(
      QStringLiteral("SELECT Kayit_no, Bilgisayar_Adi, Veri_Tablosu_Adi, Baglanti_Kodu FROM Online_Bilgisayarlar "
                     "WHERE Kayit_no = :k"),
      {{QStringLiteral("k"), kayitNo}});
  if (q.next()) {
    Edit1->setText(q.value(0).toString());
    EditBilgisayar->setText(q.value(1).toString());
    EditVeriTabani->setText(q.value(2).toString());
    // A password someone left in the row is never shown.
    const QString adres = connectionTextWithoutPassword(q.value(3).toString());
    Edit2->setText(adres);
    EditBaglanti->setText(adres);
  }
  aktSirket().release(q);
}

void TFormAriza_Aktarim::SpeedButton1Click() {
  Dataset& online = DataModule1->ADOQueryOnline_Comp;
  online.close();
  online.open();
  WindowRequest r{QStringLiteral("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.caption = QStringLiteral("NewtWork Bilgisayarları");
  r.dataSource = &online;
  r.dataField = QStringLiteral("Bilgisayar_Adi");
  r.extra.insert(QStringLiteral("columnTitle"), QStringLiteral("Bilgisayar"));
  std::unique_ptr<QWidget> w(windows::create(r));
  auto* picker = qobject_cast<QDialog*>(w.get());
  if (!picker) return;
  // The database of each computer beside it.
  if (auto* grid = picker->findChild<DataGrid*>(QStringLiteral("DBGrid1")))
    grid->addColumn(grid->makeColumn(QStringLiteral("Veri_Tablosu_Adi"), QStringLiteral("Veri Tabanı"), 150));
  const bool ok = dialogs::exec(*picker) == QDialog::Accepted && online.active() && !online.isEmpty();
  kaynakSec(ok ? valueOf(online, QStringLiteral("Kayit_no")).toLongLong() : 0);
}

void TFormAriza_Aktarim::Kaynak_Ekle() {
  const AktYazilanKaynak k = aktYazilanKaynak(EditBilgisayar, EditVeriTabani, EditBaglanti, EditSifre);
  const QString &bilgisayar = k.bilgisayar, &veriTabani = k.veriTabani, &yazilan = k.yazilan;
  const QString& sifre = k.sifre;
  const QString metin = connectionTextWithoutPassword(yazilan);
  Connection& c = aktSirket();
  qint64 kayitNo = 0;
  try {
    Transaction t(c);
    c.exec(QStringLiteral("INSERT INTO Online_Bilgisayarlar (Bilgisayar_Adi, Veri_Tablosu_Adi, Baglanti_Kodu) "
                          "VALUES (:b, :v, :k)"),
           {{QStringLiteral("b"), bilgisayar}, {QStringLiteral("v"), veriTabani}, {QStringLiteral("k"), metin}});
    kayitNo = c.scalar(QStringLiteral("SELECT Kayit_no FROM Online_Bilgisayarlar WHERE Bilgisayar_Adi = :b AND "
                                      "Veri_Tablosu_Adi = :v"),
                       {{QStringLiteral("b"), bilgisayar}, {QStringLiteral("v"), veriTabani}})
                  .toLongLong();
    t.commit();
  } catch (const DatabaseError& e) {
    if (!e.uniqueKeyViolated()) throw;
    throw UserError(QStringLiteral("Bu Bilgisayar ve Veri Tabanı Daha Önce Tanımlanmıştır...!"),
                    QStringLiteral("Tanımlı Kaynak"));
  }
  if (!sifre.isEmpty()) passwords::keepMailPassword(c, kAktKaynakTablo, kayitNo, sifre);
  kaynakSec(kayitNo);
}

void TFormAriza_Aktarim::Kaynak_Degistir() {
  const qint64 kayitNo = Edit1->text().toLongLong();
  if (kayitNo <= 0) return;
  const AktYazilanKaynak k = aktYazilanKaynak(EditBilgisayar, EditVeriTabani, EditBaglanti, EditSifre);
  const QString &bilgisayar = k.bilgisayar, &veriTabani = k.veriTabani, &yazilan = k.yazilan;
  const QString& sifre = k.sifre;
  Connection& c = aktSirket();
  const QString onceki =
      c.scalar(QStringLiteral("SELECT Baglanti_Kodu FROM Online_Bilgisayarlar WHERE Kayit_no = :n"),
               {{QStringLiteral("n"), kayitNo}})
          .toString();
  try {
    Transaction t(c);
    c.exec(QStringLiteral("UPDATE Online_Bilgisayarlar SET Bilgisayar_Adi = :b, Veri_Tablosu_Adi = :v, "
                          "Baglanti_Kodu = :k WHERE Kayit_no = :n"),
           {{QStringLiteral("b"), bilgisayar},
            {QStringLiteral("v"), veriTabani},
            {QStringLiteral("k"), connectionTextWithoutPassword(yazilan)},
            {QStringLiteral("n"), kayitNo}});
    t.commit();
  } catch (const DatabaseError& e) {
    if (!e.uniqueKeyViolated()) throw;
    throw UserError(QStringLiteral("Bu Bilgisayar ve Veri Tabanı Daha Önce Tanımlanmıştır...!"),
                    QStringLiteral("Tanımlı Kaynak"));
  }
  if (!sifre.isEmpty())
    passwords::keepMailPassword(c, kAktKaynakTablo, kayitNo, sifre);
  else if (passwords::serverPasswordOwner(onceki) != passwords::serverPasswordOwner(yazilan) &&
           !passwords::mailPassword(c, kAktKaynakTablo, kayitNo).isEmpty())
    // The kept password was the old server's: it is not sent to another one.
    passwords::keepMailPassword(c, kAktKaynakTablo, kayitNo, QString());
  kaynak_.reset();
  kaynakSec(kayitNo);
}

void TFormAriza_Aktarim::Kaynak_Sil() {
  const qint64 kayitNo = Edit1->text().toLongLong();
  if (kayitNo <= 0) return;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  Connection& c = aktSirket();
  Transaction t(c);
  c.exec(QStringLiteral("DELETE FROM Online_Bilgisayarlar WHERE Kayit_no = :n"), {{QStringLiteral("n"), kayitNo}});
  t.commit();
  if (!passwords::mailPassword(c, kAktKaynakTablo, kayitNo).isEmpty())
    passwords::keepMailPassword(c, kAktKaynakTablo, kayitNo, QString());
  kaynak_.reset();
  kaynakSec(0);
  EditBilgisayar->clear();
  EditVeriTabani->clear();
  EditBaglanti->clear();
}

void TFormAriza_Aktarim::reject() {
  if (!running_) QDialog::reject();
}

void TFormAriza_Aktarim::calisiyor(bool running) {
  running_ = running;
  for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, EditBilgisayar, EditVeriTabani, EditBaglanti,
                                                    EditSifre, ButtonEkle, ButtonDegistir, ButtonSil, BitBtn1, BitBtn2})
    w->setEnabled(!running);
}

void TFormAriza_Aktarim::ilerleme(int k, int n) {
  QApplication::processEvents();
  ProgressBar1->setValue(n > 0 ? int(std::lround(k * 100.0 / n)) : 100);
}

// Opens the chosen source read-only. False, after telling the user why,
// when its row is gone, unreadable or the database cannot be reached.
bool TFormAriza_Aktarim::kaynagiAc() {
  const qint64 kayitNo = Edit1->text().toLongLong();
  const QVariant kod =
      aktSirket().scalar(QStringLiteral("SELECT Baglanti_Kodu FROM Online_Bilgisayarlar WHERE Kayit_no = :k"),
                         {{QStringLiteral("k"), kayitNo}});
  if (!kod.isValid()) {
    kaynakSec(0);
    throw UserError(QStringLiteral("Seçilen Bilgisayar Kaydı Bulunamadı...!"), QStringLiteral("Aktarım İşlemi"));
  }
  const QString metin = aktBaglantiMetni(kod.toString());
  const auto kendisi = [] {
    return UserError(QStringLiteral("Seçilen Veri Tabanı Bu Şirketin Kendi Veri Tabanıdır...!"),
                     QStringLiteral("Aktarım İşlemi"));
  };
  if (connectionTextWithoutPassword(metin) == connectionTextWithoutPassword(aktSirket().connectionString()))
    throw kendisi();
  if (kaynak_ && kaynak_->isOpen() && kaynak_->connectionString() == connectionTextWithoutPassword(metin)) return true;
  // A password someone left in the row is used, never shown.
  const QString adres = connectionTextWithoutPassword(metin);
  auto c = std::make_unique<Connection>(adres);
  QString sifre = passwords::mailPassword(aktSirket(), kAktKaynakTablo, kayitNo);
  if (sifre.isEmpty() && c->engine() == Engine::PostgreSQL) sifre = QUrl(metin).password(QUrl::FullyDecoded);
  const auto ac = [&](const QString& s) -> std::optional<QString> {
    try {
      c->setConnectionString(adres);
      if (!s.isEmpty()) c->setPassword(s);
      c->open(Connection::OpenMode::ReadOnly);
      return std::nullopt;
    } catch (const DatabaseError& e) {
      return e.message();
    }
  };
  std::optional<QString> hata = ac(sifre);
  // A server that wants a password this workstation does not keep yet asks
  // for it once; the password that lets in is kept.
  if (hata && c->engine() == Engine::PostgreSQL && sifre.isEmpty()) {
    const std::optional<QString> yazilan = dialogs::input(
        QStringLiteral("Bağlantı Şifresi"), ConnectionString::parse(adres).describe() + QStringLiteral(" şifresi"));
    if (!yazilan) return false;
    if (!yazilan->isEmpty()) {
      hata = ac(*yazilan);
      if (!hata) passwords::keepMailPassword(aktSirket(), kAktKaynakTablo, kayitNo, *yazilan);
    }
  }
  if (hata) {
    dialogs::error(QStringLiteral("Kaynak Veri Tabanına Bağlanılamadı...!\n%1").arg(*hata),
                   QStringLiteral("Aktarım İşlemi"));
    return false;
  }
  // Opened read-only: nothing of the source is ever written. The same
  // database under another name is refused as the company's own.
  if (aktKendiVeriTabani(aktSirket(), *c)) throw kendisi();
  for (const char* tablo : {"Musteri", "Stok", "Ariza_Form"}) {
    if (!c->hasTable(QLatin1String(tablo))) {
      dialogs::error(
          QStringLiteral("Kaynak Veri Tabanı Bu Programın Bir Şirket Veri Tabanı Değil...!\n(%1 tablosu yok)")
              .arg(QLatin1String(tablo)),
          QStringLiteral("Aktarım İşlemi"));
      return false;
    }
  }
  kaynak_ = std::move(c);
  return true;
}

// The copies are appended through the shared card datasets: a card being
// edited in an open window is never thrown away, the run is refused instead.
void TFormAriza_Aktarim::kartlarBosta() {
  if (DataModule2->TableMusteri.editing())
    throw UserError(QStringLiteral("Açık Bir Müşteri Kartında Kaydedilmemiş Değişiklik Var...!\n"
                                   "Kartı kaydedip ya da değişiklikten vazgeçip aktarımı yeniden başlatınız."),
                    QStringLiteral("Aktarım İşlemi"));
  if (DataModule2->TableStok.editing())
    throw UserError(QStringLiteral("Açık Bir Stok Kartında Kaydedilmemiş Değişiklik Var...!\n"
                                   "Kartı kaydedip ya da değişiklikten vazgeçip aktarımı yeniden başlatınız."),
                    QStringLiteral("Aktarım İşlemi"));
}

void TFormAriza_Aktarim::BitBtn1Click() {
  if (Edit1->text().trimmed().isEmpty()) return;
  if (dialogs::question(QStringLiteral("Aktarım İşlemini Başlatmak İstediğinize Eminisiniz...?"),
                        QStringLiteral("Aktarım İşlemi")) != dialogs::Answer::Yes)
    return;
  musteriAktarilan = stokAktarilan = formAktarilan = 0;
  barkodNotlari.clear();
  kartlarBosta();
  if (!kaynagiAc()) return;
  calisiyor(true);
  struct Geri {
    TFormAriza_Aktarim* w;
    ~Geri() { w->calisiyor(false); }
  } geri{this};
  // The cards copied with another barcode are named when the run ends, also
  // when a later card or form stops it.
  const auto barkodlar = [this] {
    if (!barkodNotlari.isEmpty())
      dialogs::warning(QStringLiteral("Barkodu Bu Şirkette Başka Bir Kartta Olan Stok Kartları Yeni Barkodla "
                                      "Aktarıldı:\n") +
                           barkodNotlari.join(QLatin1Char('\n')),
                       QStringLiteral("Aktarım İşlemi"));
  };
  try {
    Musteri_Aktar();
    Stok_Aktar();
    Formlari_Aktar();
  } catch (...) {
    barkodlar();
    throw;
  }
  barkodlar();
}

// A card table copied by Kartlari_Aktar: the cards of the source whose key
// this database lacks are appended, one transaction a card.
struct TFormAriza_Aktarim::Kart_Tanimi {
  const char* etiket;   // the progress caption
  const char* kartAdi;  // the card's name in a refusal
  const char* anahtar;  // the key column
  QString anahtarSql;   // the keys held here
  QString kaynakSql;    // the source's cards, by key
  Dataset& kart;        // the card table the copies are appended to
  // Readies the card table for appending.
  std::function<void()> hazirla;
  std::span<const char* const> alanlar;
  // An empty source value leaves the new card's default.
  bool boslariAtla;
  // Nothing to copy: the card table is left as it is.
  bool eksikYoksaDur;
  // The columns the source's forms point at the card by: a copy saved with
  // another value there is taken back (an empty source value is not checked).
  std::span<const char* const> korunanlar;
  // The stock card's barcode: one another card carries here is not copied,
  // the card's rules draw one, and the run names both afterwards.
  bool barkodDenetle = false;
};

namespace {
const char* const kAktMusteriKorunan[] = {"Musteri_No", "Cari_Kod"};
const char* const kAktStokKorunan[] = {"Mal_Kodu"};
}  // namespace

void TFormAriza_Aktarim::Musteri_Aktar() {
  Dataset& kart = DataModule2->TableMusteri;
  Kartlari_Aktar({"Müşteri", "Müşteri Kartı", "Musteri_No", QStringLiteral("SELECT Musteri_No FROM Musteri"),
                  QStringLiteral("Select * From Musteri Order By Musteri_No"), kart,
                  [&kart] {
                    if (!kart.active()) kart.open();
                  },
                  kAktMusteriAlanlari, false, false, kAktMusteriKorunan},
                 musteriAktarilan);
}

void TFormAriza_Aktarim::Stok_Aktar() {
  Kartlari_Aktar({"Stok", "Stok Kartı", "Mal_Kodu", QStringLiteral("SELECT Mal_Kodu FROM Stok"),
                  QStringLiteral("Select * From Stok Order By Mal_Kodu"), DataModule2->TableStok,
                  [] { DataModule2->findAllStock(false, QStringLiteral("Top 1 *")); },  // used only for appending
                  kAktStokAlanlari, true, true, kAktStokKorunan, true},
                 stokAktarilan);
}

void TFormAriza_Aktarim::Kartlari_Aktar(const Kart_Tanimi& t, int& aktarilan) {
  Label3->setText(QString::fromUtf8(t.etiket));
  const QString anahtar = QLatin1String(t.anahtar);
  const QSet<QString> burada = aktAnahtarlar(aktSirket(), t.anahtarSql);
  Dataset kaynak(kaynak_.get(), t.kaynakSql);
  kaynak.open();
  QVector<int> eksik;
  // Missing keys that fold alike ("m1", "M1"): only the first can be copied
  // under its own key; the others stop the run when they are reached.
  QSet<QString> eksikKatlanmis;
  QSet<int> esKatlanan;
  for (int i = 0; i < kaynak.recordCount(); ++i) {
    kaynak.setRecNo(i + 1);
    const QString no = textOf(kaynak, anahtar).trimmed();
    const QString katlanmis = turkish::toUpper(no);
    if (no.isEmpty() || burada.contains(katlanmis)) continue;
    if (eksikKatlanmis.contains(katlanmis)) esKatlanan.insert(i + 1);
    eksikKatlanmis.insert(katlanmis);
    eksik << i + 1;
  }
  if (eksik.isEmpty() && t.eksikYoksaDur) return;
  Dataset& kart = t.kart;
  kartlarBosta();
  t.hazirla();
  const QString kartAdi = QString::fromUtf8(t.kartAdi);
  for (int k = 0; k < eksik.size(); ++k) {
    ilerleme(k + 1, int(eksik.size()));
    kaynak.setRecNo(eksik[k]);
    if (esKatlanan.contains(eksik[k]))
      throw UserError(QStringLiteral("%1 Aktarılamadı: %2\nBu numara, aktarılan başka bir kartın numarasıyla aynı "
                                     "sayılıyor. Kaynaktaki kartın numarasını düzeltip aktarımı yeniden başlatınız.")
                          .arg(kartAdi, textOf(kaynak, anahtar)),
                      QStringLiteral("Aktarım İşlemi"));
    std::optional<Transaction> tr(std::in_place, aktSirket());
    QString hata;  // why the card was not copied
    QString barkodNotu;  // the card's barcode, carried here by another card
    try {
      kart.append();
      for (const char* a : t.alanlar) {
        const QString alan = QLatin1String(a);
        if (!fieldIfAny(kaynak, alan)) continue;
        const QVariant v = valueOf(kaynak, alan);
        if (!t.boslariAtla || !aktBos(v)) setIfPresent(kart, alan, v);
      }
      // Two companies that drew their barcodes from the same counter carry
      // the same first ones: the copy takes a barcode drawn here instead.
      const QString kaynakBarkod = t.barkodDenetle ? textOf(kaynak, QStringLiteral("Barkod")).trimmed() : QString();
      const QString sahibi = cardCarryingBarcode(kaynakBarkod, textOf(kaynak, anahtar));
      if (!sahibi.isEmpty()) kart.field(QStringLiteral("Barkod")).clear();
      kart.post();
      if (!sahibi.isEmpty()) {
        const QString yeni = textOf(kart, QStringLiteral("Barkod"));
        barkodNotu = QStringLiteral("%1 (%2): kaynaktaki barkod %3 bu şirkette %4 kartında; %5")
                         .arg(textOf(kart, anahtar), textOf(kart, QStringLiteral("Mal_Adi")), kaynakBarkod, sahibi,
                              yeni.isEmpty() ? QStringLiteral("kart barkodsuz aktarıldı")
                                             : QStringLiteral("yeni barkod %1").arg(yeni));
      }
      QString farkli;  // a column the card's rules saved with another value
      for (const char* a : t.korunanlar) {
        const QString alan = QLatin1String(a);
        if (!fieldIfAny(kaynak, alan) || aktBos(valueOf(kaynak, alan))) continue;
        if (textOf(kart, alan) != textOf(kaynak, alan)) {
          farkli = QStringLiteral("%1: \"%2\" yerine \"%3\"").arg(alan, textOf(kaynak, alan), textOf(kart, alan));
          break;
        }
      }
      // Such a card is taken back with the transaction: the source's forms
      // would point at another card, or at none.
      if (farkli.isEmpty()) {
        tr->commit();
        if (!barkodNotu.isEmpty()) barkodNotlari << barkodNotu;
      } else
        hata = QStringLiteral("%1 Aktarılamadı: %2\nKart bu şirkette kaynaktaki numarasıyla kaydedilemiyor (%3). "
                              "Kartı düzeltip aktarımı yeniden başlatınız.")
                   .arg(kartAdi, textOf(kaynak, anahtar), farkli);
    } catch (const Abort&) {
      // The card's rules refused it without a word of their own.
      hata = QStringLiteral("%1 Aktarılamadı: %2").arg(kartAdi, textOf(kaynak, anahtar));
    } catch (const std::exception& e) {
      hata = QStringLiteral("%1 Aktarılamadı: %2\n%3").arg(kartAdi, textOf(kaynak, anahtar), aktNeden(e));
    }
    if (!hata.isEmpty()) {
      // Rolled back first: the card table is then left with nothing of it.
      tr.reset();
      if (kart.editing()) kart.cancel();
      throw UserError(hata, QStringLiteral("Aktarım İşlemi"));
    }
    ++aktarilan;
  }
  ProgressBar1->setValue(100);
}

void TFormAriza_Aktarim::Formlari_Aktar() {
  Label3->setText(QStringLiteral("Arıza Formu"));
  const QString makine = Edit1->text().trimmed();
  // The forms copied from this source before carry its number.
  const QSet<QString> aktarilmis =
      aktAnahtarlar(aktSirket(), QStringLiteral("SELECT Aktarim_Kayit_No FROM Ariza_Form WHERE Aktarim_Makine = :m"),
                    {{QStringLiteral("m"), makine}});
  QVector<qint64> eksik;
  QSqlQuery& q = kaynak_->run(QStringLiteral("SELECT Kayit_no FROM Ariza_Form ORDER BY Kayit_no"), {});
  while (q.next())
    if (!aktarilmis.contains(q.value(0).toString())) eksik << q.value(0).toLongLong();
  kaynak_->release(q);
  for (int k = 0; k < eksik.size(); ++k) {
    ilerleme(k + 1, int(eksik.size()));
    try {
      formuAktar(*kaynak_, eksik[k], makine, this);
    } catch (const Abort&) {
      throw UserError(QStringLiteral("Arıza Formu Aktarılamadı (Kaynak Kayıt No: %1)").arg(eksik[k]),
                      QStringLiteral("Aktarım İşlemi"));
    } catch (const std::exception& e) {
      throw UserError(QStringLiteral("Arıza Formu Aktarılamadı (Kaynak Kayıt No: %1)\n%2").arg(eksik[k]).arg(aktNeden(e)),
                      QStringLiteral("Aktarım İşlemi"));
    }
    ++formAktarilan;
  }
  ProgressBar1->setValue(100);
}

void registerAriza_AktarimWindows() {
  // Over the open repair form of its owner: the copied forms are written
  // through its model. Without one, nothing opens.
  windows::registerWindow(QStringLiteral("TFormAriza_Aktarim"), [](const WindowRequest& request) -> QWidget* {
    if (!arizaFormu(request.owner)) return nullptr;
    return new TFormAriza_Aktarim(request.owner);
  });
}
