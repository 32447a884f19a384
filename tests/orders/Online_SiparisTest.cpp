// An order sent to the central company database from the order window's
// "Online Sipariş Aktarmı", on both engines: the branch a company of its
// own, the centre a second company of the same engine. What arrives (the
// kind, today's dates, the quantities negated, the branch's card), a second
// run refused, two branches with one order number, no card, a line refused
// after the header, an unreachable centre, and the central database asked
// for and kept on the workstation.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "fixtures/CompanyTemplate.h"
#include "orders/Online_Siparis.h"
#include "orders/OrderWindowFixture.h"
#include "orders/Siparis_Penceresi.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"

namespace {

class OnlineSiparis : public OrderWindowTest {
 protected:
  void SetUp() override {
    OrderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    merkez = centre(GetParam(), centralDir.path(), merkezString);
    ASSERT_TRUE(merkez);
    branchName("KADIKÖY");
    keepCentre(L(""));
  }
  void TearDown() override {
    merkez.reset();
    for (const QString& s : made) {
      try {
        dropTestDatabase(s);
      } catch (const DatabaseError& e) {
        ADD_FAILURE() << e.message().toStdString();
      }
    }
    OrderWindowTest::TearDown();
  }

  // A central company of the engine, with the cards of two branches (the
  // first one's name has a quote); `address` takes its connection string.
  std::unique_ptr<Connection> centre(Engine engine, const QString& folder, QString& address) {
    const fixtures::CompanyStrings c = fixtures::newCompanyFromTemplate(engine, folder);
    made << c.company << c.report;
    address = c.company;
    if (address.isEmpty()) return nullptr;
    auto m = std::make_unique<Connection>(address);
    m->open();
    for (const auto& [no, ad, online] :
         {std::tuple{"S1", "O'Kadıköy Şube", "KADIKÖY"}, {"S2", "Üsküdar Şube", "ÜSKÜDAR"}})
      m->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Tel, Vergi_Daire, Vergi_no, Cari_Kod, Online_Isim) "
                "VALUES (:n, :a, 'Şube', '0216 1', 'Kadıköy', '123', :n, :o)"),
              {{L("n"), L(no)}, {L("a"), L(ad)}, {L("o"), L(online)}});
    return m;
  }

  void branchName(const char* name) {
    db->exec(L("UPDATE Sistem SET Makine_Adi = :m"), {{L("m"), L(name)}});
    DataModule2->TableSistem.requery();
  }
  // The centre this workstation keeps for the company.
  void keepCentre(const QString& password, const QString& address = {}) {
    keepCentralOrderDatabase(DataModule1->ADOZNT, {address.isEmpty() ? merkezString : address, password});
  }

  // A supplier order ("Verilen Sipariş": its lines come in) of K1 with the
  // quantities, dated long ago.
  Siparis_Penceresi* order(std::initializer_list<const char*> miktarlar) {
    Siparis_Penceresi* w = open("Al5Click");
    if (!w) return nullptr;
    newDocument(w);
    for (const char* m : miktarlar) newLine(w, m);
    db->exec(L("UPDATE Satis_Islem SET Tarih = :t, Sip_Tar = :t, Aciklama = :a WHERE Kayit_No = :k"),
             {{L("t"), QDateTime(QDate(2020, 1, 5), QTime(9, 0))},
              {L("a"), L("Ali'nin siparişi")},
              {L("k"), w->belge->kayitNo()}});
    db->exec(L("UPDATE Satis_Alt SET Tarih = :t, Islem_Tarih = :t WHERE Islem_No = :k"),
             {{L("t"), QDateTime(QDate(2020, 1, 5), QTime(9, 0))}, {L("k"), w->belge->kayitNo()}});
    return w;
  }

  // The command run with its questions answered; what it showed, as
  // "caption: text".
  static QStringList send(Siparis_Penceresi* w, std::initializer_list<dialogs::Answer> answers = {},
                          std::function<int(QDialog&)> dialog = {}, QVector<dialogs::Shown>* shown = nullptr) {
    dialogs::Script script;
    for (dialogs::Answer a : answers) script.answer(a);
    if (dialog) script.onDialog(dialog);
    w->dxBarButton16->trigger();
    QStringList said;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog) said << s.caption + L(": ") + s.text;
    EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(L("; ")).toStdString();
    if (shown) *shown = script.shown();
    return said;
  }

  int central(const char* sql, const SqlParams& p = {}) { return merkez->scalar(L(sql), p).toInt(); }

  QTemporaryDir centralDir;
  QString merkezString;
  QStringList made;  // the databases to drop
  std::unique_ptr<Connection> merkez;
  const QString done = L("Sipariş Aktarım Modülü: İşlem Bitti");
};
BALMO_ON_BOTH_ENGINES(OnlineSiparis);

// An order of 5 arrives as a received wholesale order of the branch's card:
// the header and line as the branch has them, dated now, the line going out
// (-5, "Çıkış"), this month in Ay, the link to the branch order; quotes in
// the branch's and the card's texts arrive as they are. The branch database
// is left as it was. A second run is refused and writes nothing.
TEST_P(OnlineSiparis, AnOrderArrivesOnceAsAReceivedOrderGoingOut) {
  Siparis_Penceresi* w = order({"5"});
  ASSERT_NE(w, nullptr);
  const qint64 no = w->belge->kayitNo();
  const int branchHeaders = count(L("SELECT COUNT(*) FROM Satis_Islem"));
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  EXPECT_EQ(send(w), QStringList{done});
  const QDateTime after = QDateTime::currentDateTime().addSecs(1);

  Dataset h(merkez.get(), L("SELECT * FROM Satis_Islem"));
  h.open();
  ASSERT_EQ(h.recordCount(), 1);
  EXPECT_EQ(textOf(h, L("Islem_Turu")), L("Toptan Gelen Sipariş"));
  EXPECT_EQ(textOf(h, L("Musteri_No")), L("S1"));
  EXPECT_EQ(textOf(h, L("Cari_Kod")), L("S1"));
  EXPECT_EQ(textOf(h, L("Ad")), L("O'Kadıköy Şube"));
  EXPECT_EQ(textOf(h, L("Telefon")), L("0216 1"));
  EXPECT_EQ(textOf(h, L("Vergi_Dairesi")), L("Kadıköy"));
  EXPECT_EQ(textOf(h, L("Vergi_Numarasi")), L("123"));
  EXPECT_EQ(textOf(h, L("Aciklama")), L("Ali'nin siparişi"));
  EXPECT_EQ(valueOf(h, L("Sube_Kayit_No")).toLongLong(), no);
  EXPECT_EQ(textOf(h, L("Sube_Adi")), L("KADIKÖY"));
  EXPECT_TRUE(textOf(h, L("Sip_No")).isEmpty());
  EXPECT_DOUBLE_EQ(
      numberOf(h, L("Genel_Toplam")),
      db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), no}}).toDouble());
  for (const char* f : {"Tarih", "Sip_Tar"}) {
    const QDateTime t = h.field(L(f)).asDateTime();
    EXPECT_TRUE(t >= before && t <= after) << f << " " << t.toString(Qt::ISODate).toStdString();
  }
  const qint64 merkezNo = valueOf(h, L("Kayit_No")).toLongLong();

  Dataset s(merkez.get(), L("SELECT * FROM Satis_Alt"));
  s.open();
  ASSERT_EQ(s.recordCount(), 1);
  EXPECT_EQ(valueOf(s, L("Islem_No")).toLongLong(), merkezNo);
  EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("K1"));
  EXPECT_DOUBLE_EQ(numberOf(s, L("Miktar")), 5);
  EXPECT_DOUBLE_EQ(numberOf(s, L("Satir_Miktar")), -5);
  EXPECT_EQ(textOf(s, L("Genel_Islem")), L("Çıkış"));
  EXPECT_EQ(textOf(s, L("Islem_Turu")), L("Toptan Gelen Sipariş"));
  EXPECT_EQ(textOf(s, L("Musteri_No")), L("S1"));
  EXPECT_EQ(textOf(s, L("Ay")), TDataModule1::Ay_Kodu(QDate::currentDate()));
  for (const char* f : {"Tarih", "Islem_Tarih"}) {
    const QDateTime t = s.field(L(f)).asDateTime();
    EXPECT_TRUE(t >= before && t <= after) << f << " " << t.toString(Qt::ISODate).toStdString();
  }
  EXPECT_EQ(central("SELECT COUNT(*) FROM Islem_Kur"), 0);
  // Nothing written at the branch: the order keeps its line of +5.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), branchHeaders);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Satir_Miktar FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), no}}).toDouble(),
                   5);

  QVector<dialogs::Shown> shown;
  EXPECT_EQ(send(w, {}, {}, &shown),
            QStringList{L("Aktarılmış Evrak: Aktif Siparişinizin Daha Önce Aktarım İşlemi Yapılmıştır...!")});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).kind, dialogs::Kind::Error);
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 1);
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Alt"), 1);
}

// The pair of the branch's name and order number tells a transfer: a second
// branch sends its order of the same number under its own card; the first
// branch's name in other letters (Turkish case) is the first branch.
TEST_P(OnlineSiparis, BranchesAreToldByNameAndNumber) {
  Siparis_Penceresi* w = order({"2", "3"});
  ASSERT_NE(w, nullptr);
  const qint64 no = w->belge->kayitNo();
  const struct {
    const char* branch;
    bool arrives;
    const char* card;
  } cases[] = {
      {"KADIKÖY", true, "S1"},
      {"ÜSKÜDAR", true, "S2"},
      {"kadıköy", false, ""},
  };
  int headers = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.branch);
    branchName(c.branch);
    const QStringList said = send(w);
    if (!c.arrives) {
      EXPECT_EQ(said, QStringList{L("Aktarılmış Evrak: Aktif Siparişinizin Daha Önce Aktarım İşlemi Yapılmıştır...!")});
      EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), headers);
      continue;
    }
    EXPECT_EQ(said, QStringList{done});
    ++headers;
    const qint64 merkezNo =
        merkez
            ->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Sube_Kayit_No = :k AND Sube_Adi = :b"),
                     {{L("k"), no}, {L("b"), L(c.branch)}})
            .toLongLong();
    ASSERT_GT(merkezNo, 0);
    EXPECT_EQ(
        merkez->scalar(L("SELECT Musteri_No FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), merkezNo}}).toString(),
        L(c.card));
    EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k AND Musteri_No = :m",
                      {{L("k"), merkezNo}, {L("m"), L(c.card)}}),
              2);
    EXPECT_DOUBLE_EQ(
        merkez->scalar(L("SELECT SUM(Satir_Miktar) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), merkezNo}})
            .toDouble(),
        -5);
  }
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 2);
}

// Refusals that write nothing centrally: a branch without a central card
// (instead of an order with no customer), a branch without a name, a centre
// lacking a column; and a line refused by the central database after the
// header was written takes the header back, so the order is sent whole
// once the fault is gone.
TEST_P(OnlineSiparis, NothingArrivesHalfOrForNobody) {
  Siparis_Penceresi* w = order({"5", "1"});
  ASSERT_NE(w, nullptr);
  branchName("BEYKOZ");
  EXPECT_EQ(send(w), QStringList{L("Sipariş Aktarım Modülü: Merkez veritabanında bu şubenin cari kartı (Online İsim: "
                                   "\"BEYKOZ\") bulunamadı; sipariş aktarılmadı.")});
  branchName("");
  EXPECT_EQ(send(w), QStringList{L("Sipariş Aktarım Modülü: Şubenin adı (Sistem Ayarları: \"Ana Server Adı\") tanımlı "
                                   "değil; sipariş aktarılmadı.")});
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 0);

  branchName("KADIKÖY");
  // A centre of an older version, without a column the line takes.
  merkez->exec(L("ALTER TABLE Satis_Alt DROP COLUMN Hesapla"));
  EXPECT_EQ(send(w), QStringList{L("Hata Mesajı: Merkez veritabanının Satis_Alt tablosunda şu alanlar yok: Hesapla; "
                                   "sipariş aktarılmadı.")});
  merkez->exec(L("ALTER TABLE Satis_Alt ADD COLUMN Hesapla ") + merkez->dialect().columnType(FieldType::String, 5));
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 0);

  if (merkez->engine() == Engine::SQLite) {
    merkez->exec(
        L("CREATE TRIGGER Satir_Reddi BEFORE INSERT ON Satis_Alt WHEN NEW.Miktar = 1 "
          "BEGIN SELECT RAISE(ABORT, 'satır reddedildi'); END"));
  } else {
    merkez->exec(
        L("CREATE FUNCTION satir_reddi() RETURNS trigger LANGUAGE plpgsql AS "
          "$$BEGIN IF NEW.Miktar = 1 THEN RAISE EXCEPTION 'satır reddedildi'; END IF; RETURN NEW; END$$"));
    merkez->exec(
        L("CREATE TRIGGER Satir_Reddi BEFORE INSERT ON Satis_Alt FOR EACH ROW EXECUTE FUNCTION satir_reddi()"));
  }
  QVector<dialogs::Shown> shown;
  const QStringList said = send(w, {}, {}, &shown);
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said.at(0).contains(L("satır reddedildi"))) << said.at(0).toStdString();
  EXPECT_EQ(shown.at(0).kind, dialogs::Kind::Error);
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 0);
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Alt"), 0);

  merkez->exec(L("DROP TRIGGER Satir_Reddi") + (merkez->engine() == Engine::SQLite ? L("") : L(" ON Satis_Alt")));
  EXPECT_EQ(send(w), QStringList{done});
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 1);
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Alt"), 2);
}

// A centre that cannot be reached (a file that is not there, a server that
// does not answer) says so, asks whether to change the address and writes
// nothing; a missing file is never made. Changed to the right address in
// the dialog, the next attempt sends the order.
TEST_P(OnlineSiparis, AnUnreachableCentreSaysSoAndWritesNothing) {
  Siparis_Penceresi* w = order({"5"});
  ASSERT_NE(w, nullptr);
  const QString missingFile = centralDir.path() + L("/Yok.db");
  for (const QString& address : QStringList{L("sqlite:") + missingFile, L("postgresql://balmo@127.0.0.1:1/yok")}) {
    SCOPED_TRACE(address.toStdString());
    keepCentre(L(""), address);
    QVector<dialogs::Shown> shown;
    const QStringList said = send(w, {dialogs::Answer::No}, {}, &shown);
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said.at(0).startsWith(L("Merkez Veritabanı: Merkez veritabanına bağlanılamadı (") + address +
                                      L("); sipariş aktarılmadı.")))
        << said.at(0).toStdString();
    EXPECT_EQ(shown.at(0).kind, dialogs::Kind::Error);
    EXPECT_EQ(said.at(1), L("Merkez Veritabanı: Merkez veritabanının bağlantı bilgilerini değiştirmek ister misiniz?"));
  }
  EXPECT_FALSE(QFile::exists(missingFile));
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 0);

  const QStringList said = send(w, {dialogs::Answer::Yes}, [this](QDialog& d) {
    d.findChild<QLineEdit*>(L("EditAdres"))->setText(merkezString);
    return int(QDialog::Accepted);
  });
  ASSERT_EQ(said.size(), 3);
  EXPECT_EQ(said.at(2), done);
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 1);
  EXPECT_EQ(centralOrderDatabase(DataModule1->ADOZNT).address, merkezString);
}

// Without a centre kept, the command asks for it: cancelled, nothing
// happens; an address with a password in it, or naming the branch's own
// database, is refused and not kept; the address and password typed are
// kept for the company on this workstation, the password not as typed in
// the settings file, and never in Sistem.
TEST_P(OnlineSiparis, TheCentreIsAskedForAndKeptOnTheWorkstation) {
  Siparis_Penceresi* w = order({"5"});
  ASSERT_NE(w, nullptr);
  workstation::settings().remove(L("Online_Siparis"));
  const auto answer = [](const QString& address, const QString& password) {
    return [address, password](QDialog& d) {
      d.findChild<QLineEdit*>(L("EditAdres"))->setText(address);
      d.findChild<QLineEdit*>(L("EditSifre"))->setText(password);
      return int(QDialog::Accepted);
    };
  };
  EXPECT_TRUE(send(w, {}, [](QDialog&) { return int(QDialog::Rejected); }).isEmpty());
  EXPECT_EQ(send(w, {}, answer(L("postgresql://balmo:gizli@127.0.0.1/merkez"), L(""))),
            QStringList{L("Merkez Veritabanı: Bağlantı adresine şifre yazılmaz; şifreyi \"Şifre\" alanına yazınız.")});
  EXPECT_EQ(
      send(w, {}, answer(DataModule1->ADOZNT.connectionString(), L(""))),
      QStringList{L("Merkez Veritabanı: Merkez veritabanı şubenin kendi veritabanı olamaz; sipariş aktarılmadı.")});
  EXPECT_TRUE(centralOrderDatabase(DataModule1->ADOZNT).address.isEmpty());
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 0);

  const QString password = L("Kx9Parola'Şifre");
  EXPECT_EQ(send(w, {}, answer(merkezString, password)), QStringList{done});
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 1);
  EXPECT_FALSE(qEnvironmentVariableIsSet("PGPASSWORD"));
  const CentralOrderDatabase kept = centralOrderDatabase(DataModule1->ADOZNT);
  EXPECT_EQ(kept.address, merkezString);
  EXPECT_EQ(kept.password, password);
  workstation::settings().sync();
  QFile ini(workstation::settings().fileName());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QByteArray text = ini.readAll();
  EXPECT_FALSE(text.contains("Kx9Parola")) << text.toStdString();
  EXPECT_TRUE(text.contains("Merkez_Sifre"));
  EXPECT_EQ(ini.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
  const int inSistem = db->scalar(L("SELECT COUNT(*) FROM Sistem WHERE Denetim_Program LIKE :p OR Denetim_Yolu LIKE "
                                    ":p OR Makine_Adi LIKE :p"),
                                  {{L("p"), L("%Kx9Parola%")}})
                           .toInt();
  EXPECT_EQ(inSistem, 0);
}

// A branch on one engine sends to a centre on the other: dates, numbers
// and texts arrive as the branch holds them (a date-time to the second).
TEST_P(OnlineSiparis, ACentreOnTheOtherEngineTakesTheValuesAsTheyAre) {
  const Engine other = GetParam() == Engine::SQLite ? Engine::PostgreSQL : Engine::SQLite;
  if (other == Engine::PostgreSQL && testClusterUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL cluster";
  QTemporaryDir folder;
  QString address;
  std::unique_ptr<Connection> m = centre(other, folder.path(), address);
  ASSERT_TRUE(m);
  keepCentre(L(""), address);
  Siparis_Penceresi* w = order({"5", "2,5"});
  ASSERT_NE(w, nullptr);
  const QDateTime fatura(QDate(2021, 3, 4), QTime(10, 20, 30));
  db->exec(L("UPDATE Satis_Islem SET Fatura_Tarih = :t, Belge_No = :b WHERE Kayit_No = :k"),
           {{L("t"), fatura}, {L("b"), L("ÇĞİÖŞÜ çğıöşü 'x'")}, {L("k"), w->belge->kayitNo()}});
  EXPECT_EQ(send(w), QStringList{done});
  Dataset h(m.get(), L("SELECT * FROM Satis_Islem"));
  h.open();
  ASSERT_EQ(h.recordCount(), 1);
  EXPECT_EQ(h.field(L("Fatura_Tarih")).asDateTime(), fatura);
  EXPECT_EQ(textOf(h, L("Belge_No")), L("ÇĞİÖŞÜ çğıöşü 'x'"));
  EXPECT_EQ(valueOf(h, L("Sube_Kayit_No")).toLongLong(), w->belge->kayitNo());
  EXPECT_DOUBLE_EQ(
      numberOf(h, L("Genel_Toplam")),
      db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), w->belge->kayitNo()}})
          .toDouble());
  Dataset s(m.get(), L("SELECT * FROM Satis_Alt ORDER BY Sira_Numarasi"));
  s.open();
  ASSERT_EQ(s.recordCount(), 2);
  EXPECT_DOUBLE_EQ(numberOf(s, L("Satir_Miktar")), -5);
  s.next();
  EXPECT_DOUBLE_EQ(numberOf(s, L("Satir_Miktar")), -2.5);
  EXPECT_DOUBLE_EQ(numberOf(s, L("Miktar")), 2.5);
  EXPECT_EQ(central("SELECT COUNT(*) FROM Satis_Islem"), 0);
}

}  // namespace
