// The customer of an open invoice on a whole company of each engine, driven
// through the real dialogs as a user answers them: the customer search,
// the quick customer dialog over the header, the modal customer card. A
// number the search does not know becomes a pending customer under the
// first free account code and is written with the invoice's save or not at
// all; blocked accounts give the header up; the chosen card fills the
// header with its terms counted in their units; the button's refusals and
// when it works.
#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "accounts/Musteri_Modal_Ekle.h"
#include "data/Balmo_Language.h"
#include "data/Belge_Musteri.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/Musteri_Ekle.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Musteri.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"

namespace {

class FaturaMusteri : public OpenDocumentTest {
 protected:
  FaturaMusteri() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& [kod, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 30.0}})
      db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES (:k, :k, :v)"),
               {{L("k"), L(kod)}, {L("v"), kur}});
    db->exec(
        L("UPDATE Sistem SET Islem_Kur = 'TL', Masraf = '%', Kar_Hesapla = 'False', "
          "Indirim_T = 'Satış Fiyatı', Masraf_T = 'Satış Fiyatı', Musteri_Uret = 0, Cari_Sahis_Ayni = 'False', "
          "Faturalandi = 'FATURA'"));
    // The posting profile a new invoice takes: it posts to the account.
    db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre) "
               "VALUES ('FATURA', 'Fatura', 'True', 'True')"));
    // The chart of accounts knows the customers' account code, which the
    // invoice's account-code field checks.
    db->exec(L("DELETE FROM SistemMuh"));
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 0, '0')"));
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES ('120.07', 'ALICILAR')"));
    start();
    registerAccountsWindows();
    savedLock = Aktif_Is_Bitimi_Kilitle;
    savedCariDegistir = Ayar_Cari_Degistir;
    Aktif_Is_Bitimi_Kilitle = L("False");
    Ayar_Cari_Degistir = L("False");
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    fatura = std::make_unique<Fatura_Belgesi>(*belge);
  }
  void TearDown() override {
    fatura.reset();
    Aktif_Is_Bitimi_Kilitle = savedLock;
    Ayar_Cari_Degistir = savedCariDegistir;
    OpenDocumentTest::TearDown();
  }

  Dataset& h() { return belge->TableSatis_Isl_Irs; }
  QString header(const char* f) { return textOf(h(), L(f)); }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }

  void customer(const char* no, const char* ad, const SqlParams& more = {}) {
    insert("Musteri", over({{L("Musteri_No"), L(no)}, {L("Ad"), L(ad)}, {L("Cari_Kod"), L(no)}}, more));
  }
  // A row of the account-code register that is no customer.
  void registerRow(const QString& kod) {
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Cins) VALUES (:k, 'Personel', 'Personel')"), {{L("k"), kod}});
  }
  // A saved wholesale invoice of M0.
  qint64 invoice(const SqlParams& more = {}) {
    return insert("Satis_Islem", over({{L("Islem_Turu"), Islem_Faturali_Toptan_Satis},
                                       {L("Musteri_No"), L("M0")},
                                       {L("Ad"), L("Eski")},
                                       {L("Cari_Kod"), L("M0")},
                                       {L("Tarih"), QDate(2026, 12, 1)},
                                       {L("Kalan_Banka"), L("False")},
                                       {L("Kdv_Ayri"), L("B")}},
                                      more));
  }
  // A new wholesale invoice header, being typed.
  void newHeader() {
    belge->Turu_Ac(Islem_Faturali_Toptan_Satis);
    h().append();
    ASSERT_EQ(h().state(), DatasetState::Insert);
  }

  // The customer button, pressed over the main window.
  Musteri_Secimi button() { return SpeedButton1Click(*fatura, frame.get()); }
  // "Kaydet (F2)" of the header with its pending customer; a refusal is
  // shown as the window's action would show it.
  bool save() {
    bool saved = false;
    guard([&] { saved = Musteri_Ile_Kaydet(*fatura, frame.get()); });
    return saved;
  }

  // The customer search answered: the number and the name typed, then OK.
  static void search(dialogs::Script& script, const char* number, const char* name = "") {
    script.onDialog([number, name](QDialog& d) {
      auto* f = qobject_cast<TFormMusAra*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      if (*number) retype(f->EditMusNo, L(number));
      if (*name) retype(f->EditAd, L(name));
      f->accept();
      return f->result();
    });
  }
  // The quick customer dialog answered: the code it shows noted, the name
  // typed, then OK or İptal.
  static void details(dialogs::Script& script, bool ok, QString* code = nullptr, const char* ad = "Veli") {
    script.onDialog([ok, code, ad](QDialog& d) {
      auto* f = qobject_cast<TFormMusteriEkle*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      if (code) *code = f->findChild<QLineEdit*>(L("DBEdit2"))->text();
      retype(f->findChild<QLineEdit*>(L("DBEdit3")), L(ad));
      (ok ? f->BitBtn1 : f->BitBtn2)->click();
      return f->result();
    });
  }
  // The captions of the message boxes shown (the modal windows left out).
  static QStringList captions(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog) out << s.caption;
    return out;
  }
  // The message boxes shown, as "caption: text".
  static QStringList messages(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog) out << s.caption + L(": ") + s.text;
    return out;
  }

  std::unique_ptr<Fatura_Belgesi> fatura;
  QString savedLock, savedCariDegistir;
};
BALMO_ON_BOTH_ENGINES(FaturaMusteri);

}  // namespace

// A number the search does not know becomes, after Yes, the new customer's
// number and account code: the number itself, else with the first suffix
// no register row holds. The
// customer waits only as long as the header's edit.
TEST_P(FaturaMusteri, ATypedNumberTakesTheFirstFreeAccountCode) {
  const struct {
    const char* typed;
    QStringList taken;  // register rows that are no customers
    const char* code;
  } cases[] = {
      {"T", {}, "T"},
      {"T", {L("T")}, "T1"},
      {"T", {L("T"), L("T1")}, "T2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.taken.join(',').toStdString());
    db->exec(L("DELETE FROM Cari_Kod"));
    for (const QString& kod : c.taken) registerRow(kod);
    ASSERT_NO_FATAL_FAILURE(newHeader());
    dialogs::Script script;
    search(script, c.typed);
    script.answer(dialogs::Answer::Yes);
    QString shown;
    details(script, true, &shown);
    EXPECT_EQ(button(), Musteri_Secimi::Yeni_Musteri);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(captions(script), QStringList{L("Müşteri Bulunmadı")});
    EXPECT_EQ(shown, L(c.code));
    EXPECT_EQ(header("Musteri_No"), L(c.code));
    EXPECT_EQ(header("Cari_Kod"), L(c.code));
    EXPECT_TRUE(fatura->Yeni_Musteri_Ekle);
    h().cancel();
    EXPECT_FALSE(fatura->Yeni_Musteri_Ekle);
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 0);
}

// No to the question, or the quick dialog given up, makes no customer.
TEST_P(FaturaMusteri, NoCustomerIsMadeWithoutTheUsersYes) {
  const struct {
    const char* how;
    dialogs::Answer answer;
    bool dialogOk;
  } cases[] = {{"No", dialogs::Answer::No, true}, {"İptal", dialogs::Answer::Yes, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_NO_FATAL_FAILURE(newHeader());
    fatura->Yeni_Musteri_Ekle = true;  // left from an earlier choice
    dialogs::Script script;
    search(script, "YENI");
    script.answer(c.answer);
    if (c.answer == dialogs::Answer::Yes) details(script, c.dialogOk);
    EXPECT_EQ(button(), Musteri_Secimi::Degismedi);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_FALSE(fatura->Yeni_Musteri_Ekle);
    if (h().editing()) h().cancel();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);
}

// A card with a black-box note warns with it; one that takes no business
// gives the header's edit up (a new header is discarded, a saved one keeps
// what it had, together with the line being typed); any other is taken.
TEST_P(FaturaMusteri, BlockedAccountsGiveTheHeaderUpAndNotesAreShown) {
  const struct {
    const char* no;
    const char* note;  // Kara_Kutu_Acik
    const char* blocked;
    Musteri_Secimi result;
  } cases[] = {
      {"B1", "Karşılıksız çek", "True", Musteri_Secimi::Engellendi},
      {"B2", "", "True", Musteri_Secimi::Engellendi},
      {"B3", "Geç öder", "False", Musteri_Secimi::Kart_Alindi},
      {"B4", "", "", Musteri_Secimi::Kart_Alindi},
  };
  for (const auto& c : cases)
    customer(c.no, "Veli",
             {{L("Soyad"), L("Kara")}, {L("Kara_Kutu_Acik"), L(c.note)}, {L("Islem_Yapma"), L(c.blocked)}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.no);
    ASSERT_NO_FATAL_FAILURE(newHeader());
    dialogs::Script script;
    search(script, c.no);
    EXPECT_EQ(button(), c.result);
    QStringList warned;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind == dialogs::Kind::Warning) warned << s.caption + L(": ") + s.text;
    if (*c.note)
      EXPECT_EQ(warned, QStringList{L("Kara Kutu: Veli Kara ye Ait \n%1 Açıklaması Mevcuttur...!").arg(L(c.note))});
    else
      EXPECT_TRUE(warned.isEmpty());
    if (c.result == Musteri_Secimi::Engellendi) {
      EXPECT_FALSE(h().editing());
      EXPECT_TRUE(h().isEmpty());
    } else {
      EXPECT_EQ(header("Musteri_No"), L(c.no));
      h().cancel();
    }
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);

  // A saved invoice with a line being typed: both edits are given up.
  const qint64 saved = invoice();
  belge->Kayit_Ac(saved);
  belge->TableSatis_Alt_Irs.append();
  belge->TableSatis_Alt_Irs.field(L("Aciklama")).setValue(L("yazılıyor"));
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  search(script, "B2");
  EXPECT_EQ(button(), Musteri_Secimi::Engellendi);
  EXPECT_EQ(captions(script).value(0), L("Müşteri Bilgi Değişikliği"));
  EXPECT_FALSE(h().editing());
  EXPECT_FALSE(belge->TableSatis_Alt_Irs.editing());
  EXPECT_EQ(header("Musteri_No"), L("M0"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Musteri_No = 'M0'")), 1);
}

// The chosen card fills the header: names, address, country, telephone,
// fax, tax data, account and accounting codes; both due dates are today
// plus the card's term in its unit; the balance's currency follows the
// card's only when it has one. The header is saved without a second card.
TEST_P(FaturaMusteri, TheChosenCardFillsTheInvoiceHeader) {
  customer("M7", "Ayşe",
           {{L("Soyad"), L("Yılmaz")},
            {L("Adres1"), L("Çarşı 1")},
            {L("Adres2"), L("Kat 2")},
            {L("Semt"), L("Alsancak")},
            {L("Ilce"), L("Konak")},
            {L("Il"), L("İzmir")},
            {L("Mus_Ulke"), L("Türkiye")},
            {L("Tel"), L("555 01 02")},
            {L("Mus_Fax"), L("555 01 03")},
            {L("Vergi_Daire"), L("Kordon")},
            {L("Vergi_no"), L("1234567890")},
            {L("Cari_Kod"), L("C7")},
            {L("Muh_Kod"), L("120.07")},
            {L("Opsiyon_Turu"), L("Ay")},
            {L("Vade_Opsiyon"), 2},
            {L("Doviz"), L("USD")}});
  customer("M8", "Can", {{L("Opsiyon_Turu"), L("Hafta")}, {L("Vade_Opsiyon"), 3}, {L("Doviz"), L("")}});
  const struct {
    const char* no;
    const char* kalanKurBefore;
    int days;
    const char* kalanKur;
  } cases[] = {{"M7", "TL", 60, "USD"}, {"M8", "USD", 21, "USD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.no);
    ASSERT_NO_FATAL_FAILURE(newHeader());
    h().field(L("Kalan_Kur")).setValue(L(c.kalanKurBefore));
    dialogs::Script script;
    search(script, c.no);
    EXPECT_EQ(button(), Musteri_Secimi::Kart_Alindi);
    EXPECT_TRUE(captions(script).isEmpty());
    const QDate due = QDate::currentDate().addDays(c.days);
    EXPECT_EQ(valueOf(h(), L("Vade_Opsiyonu")).toDate(), due);
    EXPECT_EQ(valueOf(h(), L("Kalan_Vade_Tar")).toDate(), due);
    EXPECT_EQ(header("Kalan_Kur"), L(c.kalanKur));
    EXPECT_FALSE(fatura->Yeni_Musteri_Ekle);
    h().cancel();
  }

  ASSERT_NO_FATAL_FAILURE(newHeader());
  dialogs::Script script;
  search(script, "M7");
  button();
  const struct {
    const char *field, *value;
  } filled[] = {{"Musteri_No", "M7"},
                {"Ad", "Ayşe"},
                {"Soyad", "Yılmaz"},
                {"Adres1", "Çarşı 1"},
                {"Adres2", "Kat 2"},
                {"Semt", "Alsancak"},
                {"Ilce", "Konak"},
                {"Il", "İzmir"},
                {"Mus_Ulke", "Türkiye"},
                {"Telefon", "555 01 02"},
                {"Fax", "555 01 03"},
                {"Vergi_Dairesi", "Kordon"},
                {"Vergi_Numarasi", "1234567890"},
                {"Cari_Kod", "C7"},
                {"Muh_Kod", "120.07"}};
  for (const auto& f : filled) EXPECT_EQ(header(f.field), L(f.value)) << f.field;
  EXPECT_TRUE(save());
  EXPECT_FALSE(h().editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Musteri_No = 'M7' AND Cari_Kod = 'C7' "
                    "AND Muh_Kod = '120.07'")),
            1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 2);  // no card of its own
}

// A name typed into the search that finds no card opens the modal customer
// card on a new card of that name: saved, it is the customer chosen; given
// up, nothing changes.
TEST_P(FaturaMusteri, ANameWithoutACardBecomesACardAtOnce) {
  const struct {
    bool save;
    Musteri_Secimi result;
    const char* musteriNo;
    int cards;
  } cases[] = {{false, Musteri_Secimi::Degismedi, "", 0}, {true, Musteri_Secimi::Kart_Alindi, "Z1", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.save);
    ASSERT_NO_FATAL_FAILURE(newHeader());
    dialogs::Script script;
    search(script, "", "ZEYNEP");
    QString name;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormMusteri_Modal_Ekle*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      name = f->pages.DBEdit3->text();
      if (!c.save) {
        press(Qt::Key_Escape);
        return f->result();
      }
      retype(f->pages.DBEdit1, L("Z1"));
      retype(f->pages.DBEdit2, L("Z1"));
      press(Qt::Key_F2);
      return f->result();
    });
    EXPECT_EQ(button(), c.result);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(name, L("ZEYNEP"));
    EXPECT_EQ(header("Musteri_No"), L(c.musteriNo));
    EXPECT_EQ(header("Ad"), c.save ? L("ZEYNEP") : QString());
    EXPECT_EQ(header("Cari_Kod"), L(c.musteriNo));
    EXPECT_FALSE(fatura->Yeni_Musteri_Ekle);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No = 'Z1'")), c.cards);
    h().cancel();
  }
}

// The button refuses an invoice with payment rows, then a cancelled one,
// each with its notice; an invoice waiting for approval silently; a saved
// invoice otherwise asks first, and No leaves it as it is.
TEST_P(FaturaMusteri, TheButtonRefusesInvoicesThatMayNotChange) {
  const struct {
    const char* name;
    bool payment, cancelled, waiting;
    const char* notice;
    const char* asked;
  } cases[] = {
      {"payment rows", true, false, false,
       "Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!", ""},
      {"payment rows, cancelled", true, true, false,
       "Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!", ""},
      {"cancelled", false, true, false, "İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!", ""},
      {"waiting for approval", false, false, true, "", ""},
      {"open", false, false, false, "", "Müşteri Bilgi Değişikliği"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 saved = invoice({{L("Kalan_Banka"), L(c.cancelled ? "True" : "False")},
                                  {L("Kesideci"), L(c.waiting ? "K" : "")},
                                  {L("Toplam_Fiyat"), 100.0},
                                  {L("Kdv"), 18.0},
                                  {L("Kdv_Matrah"), 100.0}});
    if (c.payment) insert("Kapali_Fatura", {{L("Islem_No"), saved}, {L("Tutar"), 10.0}, {L("Doviz"), L("TL")}});
    Aktif_Is_Bitimi_Kilitle = L(c.waiting ? "True" : "False");
    belge->Kayit_Ac(saved);
    NoticeRecorder notes;
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    EXPECT_EQ(button(), Musteri_Secimi::Degismedi);
    EXPECT_EQ(notes.notices, *c.notice ? QStringList{L(c.notice)} : QStringList{});
    EXPECT_EQ(captions(script), *c.asked ? QStringList{L(c.asked)} : QStringList{});
    EXPECT_FALSE(h().editing());
    EXPECT_EQ(header("Musteri_No"), L("M0"));
  }
}

// A typed customer's card is written in the invoice's save and in its
// transaction: a refused save leaves neither card nor register row nor
// header, the next save writes all three once, a later change no second
// card.
TEST_P(FaturaMusteri, ANewCustomerIsSavedWithTheInvoiceOnly) {
  registerRow(L("YENI"));
  ASSERT_NO_FATAL_FAILURE(newHeader());
  {
    dialogs::Script script;
    search(script, "YENI");
    script.answer(dialogs::Answer::Yes);
    details(script, true);
    ASSERT_EQ(button(), Musteri_Secimi::Yeni_Musteri);
  }
  ASSERT_TRUE(fatura->Yeni_Musteri_Ekle);

  db->exec(L("UPDATE Sistem SET Tek_Sip_Denetle = 'True'"));
  DataModule2->TableSistem.requery();
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Ok);
    EXPECT_FALSE(save());
    EXPECT_EQ(captions(script), QStringList{L("Evrak Denetim Türü")});
  }
  EXPECT_TRUE(h().editing());
  EXPECT_TRUE(fatura->Yeni_Musteri_Ekle);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod = 'YENI1'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);

  db->exec(L("UPDATE Sistem SET Tek_Sip_Denetle = 'False'"));
  DataModule2->TableSistem.requery();
  EXPECT_TRUE(save());
  EXPECT_FALSE(h().editing());
  EXPECT_FALSE(fatura->Yeni_Musteri_Ekle);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No = 'YENI1' AND Cari_Kod = 'YENI1' AND "
                    "Ad = 'VELİ'")),
            1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod = 'YENI1'")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Musteri_No = 'YENI1'")), 1);

  h().edit();
  h().field(L("Belge_No")).setValue(L("B-1"));
  EXPECT_TRUE(save());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 1);
}

// A card the save refuses (its code registered meanwhile by another
// workstation) refuses the invoice: nothing is written, the user is told
// and gets the quick dialog over the header still being typed; given up
// there, the header goes with the customer.
TEST_P(FaturaMusteri, ARefusedCardLeavesNoInvoice) {
  ASSERT_NO_FATAL_FAILURE(newHeader());
  {
    dialogs::Script script;
    search(script, "YENI");
    script.answer(dialogs::Answer::Yes);
    details(script, true);
    ASSERT_EQ(button(), Musteri_Secimi::Yeni_Musteri);
  }
  registerRow(L("YENI"));
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    dialogs::Script script;
    details(script, keep);
    EXPECT_FALSE(save());
    EXPECT_TRUE(script.unanswered().isEmpty());
    // The card's own reason, then the customer number to be checked.
    EXPECT_EQ(messages(script), (QStringList{L("Tanımlı Cari Kod: Belirtilen Cari Kod Daha Önce Tanımlanmıştır...!"),
                                             L("Müşteri No: Müşteri Nosunu Lütfen Kontrol Ediniz...!")}));
    EXPECT_EQ(h().editing(), keep);
    EXPECT_EQ(fatura->Yeni_Musteri_Ekle, keep);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod = 'YENI' AND Cins = 'Personel'")), 1);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod")), 1);
  }
}

// A customer card being changed elsewhere in the shared card dataset is
// neither written over nor saved by the invoice: the save stops and says so.
TEST_P(FaturaMusteri, AnotherCardBeingChangedIsNotWrittenOver) {
  customer("M5", "Eda");
  ASSERT_NO_FATAL_FAILURE(newHeader());
  {
    dialogs::Script script;
    search(script, "YENI");
    script.answer(dialogs::Answer::Yes);
    details(script, true);
    ASSERT_EQ(button(), Musteri_Secimi::Yeni_Musteri);
  }
  Dataset& kart = DataModule2->TableMusteri;
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("M5"), true, L("Musteri_No")));
  kart.edit();
  kart.field(L("Ad")).setValue(L("Edanur"));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Ok);
    EXPECT_FALSE(save());
    EXPECT_EQ(captions(script), QStringList{L("Kaydedilmemiş Değişiklik")});
  }
  EXPECT_TRUE(h().editing());
  EXPECT_TRUE(kart.editing());
  EXPECT_EQ(textOf(kart, L("Ad")), L("Edanur"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No = 'M5' AND Ad = 'Eda'")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);

  // Once that card is saved, the invoice is saved with its own.
  kart.post();
  EXPECT_TRUE(save());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No = 'YENI'")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No = 'M5' AND Ad = 'Edanur'")), 1);
}

// With Ayar_Cari_Degistir "True" the button works only on a new header;
// otherwise always.
TEST_P(FaturaMusteri, TheButtonWorksOnANewHeaderOnlyWhenTheSettingSaysSo) {
  const qint64 saved = invoice();
  const struct {
    const char* setting;
    bool browsing, editing, inserting;
  } cases[] = {{"True", false, false, true}, {"False", true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Ayar_Cari_Degistir = L(c.setting);
    belge->Kayit_Ac(saved);
    EXPECT_EQ(Musteri_Butonu(*fatura), c.browsing);
    h().edit();
    EXPECT_EQ(Musteri_Butonu(*fatura), c.editing);
    h().cancel();
    ASSERT_NO_FATAL_FAILURE(newHeader());
    EXPECT_EQ(Musteri_Butonu(*fatura), c.inserting);
    h().cancel();
  }
}
