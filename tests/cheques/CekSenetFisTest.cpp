// The base window of the cheque and note slips, as the program opens it: a
// slip window of a test kind registered by name and opened in the main
// window, on a whole company of each engine. A slip and its lines typed
// with the keys a user presses (F8 and the account, Insert and a card
// number, F2) and what they post; the button states by the header's and
// the line's state; the deletes and their questions; Esc cancelling and
// closing; a used line drawn in red and refusing a change; the opening on a
// slip and line; a linked slip's caption and its refused account.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <tuple>

#include "accounts/AccountsWindows.h"
#include "accounts/Hesap_Kapat.h"
#include "cheques/CekSenetFis.h"
#include "cheques/Cek_Senet_Cogalt.h"
#include "cheques/ChequesWindows.h"
#include "cheques/PortFoy.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/SayiToYazi.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

#include "SlipWindowFixture.h"

namespace {

// A slip window of the cheque receipt kind, under a name of its own.
class TFormDenemeFis : public TFormCekSenetFis {
 public:
  TFormDenemeFis() : TFormCekSenetFis(tur()) { setObjectName(QStringLiteral("FormDenemeFis")); }
  explicit TFormDenemeFis(Cek_Senet_Fis_Turu t) : TFormCekSenetFis(std::move(t)) {
    setObjectName(QStringLiteral("FormDenemeFis"));
  }

  static Cek_Senet_Fis_Turu tur() {
    Cek_Senet_Fis_Turu t;
    t.Islem_Turu = L("Çek Alınması");
    t.Evrak_Kelimesi = L("Çek");
    t.Giris_Basligi = L("Çek Giriş İşlemi");
    t.Alis = true;
    t.Yeni_Kart = true;
    return t;
  }
  static QWidget* create(const WindowRequest& r) { return Istekle_Ac(new TFormDenemeFis, r); }
};

// The same kind with the rates dialog on F6.
class TFormDenemeKurFis : public TFormDenemeFis {
 public:
  static QWidget* create(const WindowRequest& r) { return Istekle_Ac(new TFormDenemeKurFis, r); }

 protected:
  bool Kur_Penceresi_Var() const override { return true; }
};

// A slip window whose kind, template and open-item button a test sets
// before it opens it.
class TFormDenemeKomutFis : public TFormDenemeFis {
 public:
  explicit TFormDenemeKomutFis(Cek_Senet_Fis_Turu t) : TFormDenemeFis(std::move(t)) {}
  static inline std::function<Cek_Senet_Fis_Turu()> turu;
  static inline QString sablon;
  static inline bool hesapKapat = false;
  static QWidget* create(const WindowRequest& r) {
    return Istekle_Ac(new TFormDenemeKomutFis(turu ? turu() : TFormDenemeFis::tur()), r);
  }

 protected:
  QString Sablon_Adi() const override { return sablon; }
  bool Hesap_Kapat_Var() const override { return hesapKapat; }
  void Rapor_Degerleri(Report& report) override { report.setVariable(L("EK"), L("EK DEĞER")); }
};

class CekSenetFis : public SlipWindowTest {
 protected:
  void SetUp() override {
    SlipWindowTest::SetUp();
    if (HasFatalFailure()) return;
    windows::registerWindow(L("TFormDenemeFis"), &TFormDenemeFis::create);
    windows::registerWindow(L("TFormDenemeKurFis"), &TFormDenemeKurFis::create);
    windows::registerWindow(L("TFormDenemeKomutFis"), &TFormDenemeKomutFis::create);
    TFormDenemeKomutFis::turu = nullptr;
    TFormDenemeKomutFis::sablon.clear();
    TFormDenemeKomutFis::hesapKapat = false;
    hesap("M1", "P1", "ALİ", "ÇELİK");
    for (const auto& [no, tutar] : {std::pair{"C1", 100.0}, {"C2", 250.0}, {"C3", 40.0}}) card(no, tutar);
  }

  // A customer's cheque never moved, of the amount, in TL.
  void card(const char* no, double tutar) {
    portfoyKarti({.no = no, .tutar = tutar, .oncKayitNo = QVariant(), .cekNo = 1000 + tutar});
  }

  // The window opened by name in the main window, active, the focus on its grid.
  TFormDenemeFis* open(WindowRequest r = WindowRequest{L("TFormDenemeFis")}) { return openSlip<TFormDenemeFis>(r); }

  // Which of the window's commands are on, in a fixed order.
  static QString enabledCommands(TFormDenemeFis* w) {
    const std::pair<QWidget*, const char*> all[] = {
        {w->BitBtn1, "Yeni"},         {w->BitBtn2, "Kaydet"}, {w->BitBtn3, "Sil"},        {w->BitBtn4, "İptal"},
        {w->BitBtn5, "Arama"},        {w->BitBtn6, "Kapat"},  {w->SpeedButton2, "İlk"},   {w->BitBtn7, "SatırEkle"},
        {w->BitBtn8, "SatırSil"},     {w->BitBtn9, "Kart"},   {w->BitBtn10, "KalanCari"}, {w->BitBtn11, "Çoğalt"},
        {w->SpeedButton1, "CariSeç"},
    };
    QStringList on;
    for (const auto& [b, name] : all)
      if (b->isEnabled()) on << L(name);
    return on.join(QLatin1Char(' '));
  }

  // The text colour the grid draws a row in.
  static QColor rowColour(TFormDenemeFis* w, int row) {
    const QVariant c = w->DBGrid1->model()->index(row, 0).data(Qt::ForegroundRole);
    return c.canConvert<QBrush>() ? c.value<QBrush>().color() : c.value<QColor>();
  }
};
BALMO_ON_BOTH_ENGINES(CekSenetFis);

}  // namespace

// F8, the account, F2; Insert, a card number, Enter, F2: the slip and its
// line are saved, the card moves into the portfolio, the total follows.
// F10 asks and keeps the line on No, deletes it on Yes; Ctrl+F10 asks with
// its own text and Yes deletes the slip.
TEST_P(CekSenetFis, SlipTypedWithKeysPostsAndDeletes) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(frame->childWindows().contains(w));
  EXPECT_EQ(w->windowTitle(), L("Çek Alınması"));
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  EXPECT_EQ(textOf(header(w), L("Ad")), L("ALİ"));
  EXPECT_EQ(w->DBEdit1->text(), L("P1"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C2"));

  const qint64 slip = w->fis.kayitNo();
  ASSERT_GT(slip, 0);
  EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt Where Islem_No=:n"), {{L("n"), slip}}), 2);
  EXPECT_EQ(text(L("Select Tur From Portfoy Where Portfoy='C1'")), L("P"));
  EXPECT_DOUBLE_EQ(db->scalar(L("Select Toplam_Tutar From Cek_Senet Where Kayit_no=:n"), {{L("n"), slip}}).toDouble(),
                   350.0);
  EXPECT_EQ(w->DBEdit6->text(), L("350,00"));

  // F10: No keeps the line, Yes deletes it and gives its card back.
  for (const dialogs::Answer answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    ASSERT_TRUE(lines(w).locate(L("PortFoy"), L("C2")));
    dialogs::Script script;
    script.answer(answer);
    press(Qt::Key_F10);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
    EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt Where Portfoy='C2'")), answer == dialogs::Answer::No ? 1 : 0);
  }
  EXPECT_EQ(text(L("Select Coalesce(Tur, '') From Portfoy Where Portfoy='C2'")), QString());
  EXPECT_DOUBLE_EQ(db->scalar(L("Select Toplam_Tutar From Cek_Senet Where Kayit_no=:n"), {{L("n"), slip}}).toDouble(),
                   100.0);

  // Ctrl+F10: the slip with its lines.
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("Aktif Kaydı Tüm Alt Kayıtlarıyla Birlikte Silmek İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().at(0).caption, L("Kayıt Sil"));
  }
  EXPECT_EQ(count(L("Select Count(*) From Cek_Senet Where Kayit_no=:n"), {{L("n"), slip}}), 0);
  EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt")), 0);
  EXPECT_EQ(text(L("Select Coalesce(Tur, '') From Portfoy Where Portfoy='C1'")), QString());
}

// The commands offered while everything is browsed, while a new slip is
// typed and while a line is typed; the account button by
// Ayar_Cari_Degistir.
TEST_P(CekSenetFis, ButtonsFollowTheHeaderAndLineStates) {
  const struct {
    const char* cariDegistir;
    const char *browsing, *newSlip, *newLine;
  } cases[] = {
      {"False", "Yeni Sil Arama Kapat İlk SatırEkle SatırSil Kart KalanCari Çoğalt CariSeç",
       "Yeni Kaydet İptal SatırEkle KalanCari CariSeç", "Yeni Kaydet İptal SatırEkle KalanCari CariSeç"},
      {"True", "Yeni Sil Arama Kapat İlk SatırEkle SatırSil Kart KalanCari Çoğalt",
       "Yeni Kaydet İptal SatırEkle KalanCari CariSeç", "Yeni Kaydet İptal SatırEkle KalanCari"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cariDegistir);
    Ayar_Cari_Degistir = L(c.cariDegistir);
    TFormDenemeFis* w = open();
    ASSERT_NE(w, nullptr);
    {
      dialogs::Script script;
      script.onDialog(pickAccount());
      press(Qt::Key_F8);
    }
    EXPECT_EQ(enabledCommands(w), L(c.newSlip));
    press(Qt::Key_F2);
    ASSERT_EQ(header(w).state(), DatasetState::Browse);
    EXPECT_EQ(enabledCommands(w), L(c.browsing));
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    EXPECT_EQ(enabledCommands(w), L(c.newLine));
    // A key whose button is off does nothing: no second new slip.
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(lines(w).state(), DatasetState::Insert);
    // Closed from the frame with a line begun: asked, and No gives it up.
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(messages(script), QStringList{L("Değişiklik: Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?")});
    EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt")), 0);
  }
}

// Esc while a line or the header is typed cancels it and leaves the window
// open; Esc while everything is browsed closes the window.
TEST_P(CekSenetFis, EscCancelsWhileTypingAndClosesWhileBrowsing) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  QPointer<TFormDenemeFis> alive(w);
  dialogs::Script script;
  press(Qt::Key_Insert);
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  press(Qt::Key_Escape);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  ASSERT_TRUE(alive);

  const QString vade = w->DBDateEdit2->text();
  retype(w->DBDateEdit2, QDate::currentDate().addDays(5).toString(L("dd.MM.yyyy")));
  ASSERT_EQ(header(w).state(), DatasetState::Edit);
  press(Qt::Key_Escape);
  EXPECT_EQ(header(w).state(), DatasetState::Browse);
  EXPECT_EQ(w->DBDateEdit2->text(), vade);
  ASSERT_TRUE(alive);
  EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt")), 0);
  EXPECT_EQ(messages(script), QStringList());

  // A new line nothing was typed into is given up as the grid is left.
  w->DBGrid1->view()->setFocus();
  press(Qt::Key_Insert);
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  w->DBDateEdit2->setFocus();
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(messages(script), QStringList());

  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
}

// A line whose card moved on through a later slip is drawn in red; typing
// into it and F10 are refused with the window's text, nothing changes, and
// the slip's date is read-only; the other line stays as it was.
TEST_P(CekSenetFis, UsedLineIsRedAndRefusesChanges) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C2"));
  const qint64 slip = w->fis.kayitNo();
  // C1 is given on by a later slip.
  db->exec(L("INSERT INTO Cek_Senet (Islem_Turu, Tarih) VALUES ('Çek Verilmesi', :t)"),
           {{L("t"), QDateTime::currentDateTime()}});
  const qint64 later = db->scalar(L("Select Max(Kayit_no) From Cek_Senet")).toLongLong();
  db->exec(L("INSERT INTO Cek_Senet_Alt (Islem_No, PortFoy, Islem_Turu) VALUES (:i, 'C1', 'Çek Ciro Edildi')"),
           {{L("i"), later}});
  const qint64 laterLine = db->scalar(L("Select Max(Kayit_No) From Cek_Senet_Alt")).toLongLong();
  db->exec(L("UPDATE Portfoy SET Kayit_No=:k, Tur='C' WHERE Portfoy='C1'"), {{L("k"), laterLine}});
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  WindowRequest r{L("TFormDenemeFis")};
  r.key = slip;
  w = open(r);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->fis.kayitNo(), slip);
  ASSERT_EQ(lines(w).recordCount(), 2);
  ASSERT_TRUE(lines(w).locate(L("PortFoy"), L("C1")));
  const int used = lines(w).recNo() - 1;
  EXPECT_EQ(rowColour(w, used), QColor(Qt::red));
  EXPECT_NE(rowColour(w, 1 - used), QColor(Qt::red));
  EXPECT_TRUE(w->DBDateEdit1->isReadOnly());

  const QString refusal =
      L("Kullanılan Kayıt: İşlem Yapmak İstediğiniz Kayıt Kullanılmıştır...!\r\n"
        "Bu Yüzden İşlem Yapamazsınız...!");
  {
    dialogs::Script script;
    w->DBGrid1->view()->setFocus();
    w->DBGrid1->setCurrentColumn(L("Hesap_No"));
    typeIntoFocus(L("X"));
    EXPECT_EQ(messages(script), QStringList{refusal});
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  }
  {
    dialogs::Script script;
    press(Qt::Key_F10);
    EXPECT_EQ(messages(script), QStringList{refusal});
  }
  EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt Where Islem_No=:n"), {{L("n"), slip}}), 2);
  EXPECT_EQ(
      text(L("Select Coalesce(Hesap_No, '') From Cek_Senet_Alt Where Islem_No=:n And PortFoy='C1'"), {{L("n"), slip}}),
      QString());
}

// A request with a slip and a line stands on them; without a line, on the
// slip; a slip of another kind or none leaves the window on the kind's
// last slip.
TEST_P(CekSenetFis, OpensOnTheRequestedSlipAndLine) {
  const QDateTime now = QDateTime::currentDateTime();
  const auto slip = [&](const char* kind) {
    db->exec(L("INSERT INTO Cek_Senet (Islem_Turu, Tarih, Vade_Tarihi, Car_Kod, Doviz, Kur, Toplam_Tutar, "
               "Fatura_Islem_No) VALUES (:k, :t, :t, 'M1', 'TL', 1, 0, 0)"),
             {{L("k"), L(kind)}, {L("t"), now}});
    return db->scalar(L("Select Max(Kayit_no) From Cek_Senet")).toLongLong();
  };
  const auto line = [&](qint64 islemNo, const char* portfoy) {
    db->exec(L("INSERT INTO Cek_Senet_Alt (Islem_No, PortFoy, Islem_Turu, Kapali_Fat_Islem) "
               "VALUES (:i, :p, 'Çek Portföye Alındı', 0)"),
             {{L("i"), islemNo}, {L("p"), L(portfoy)}});
    return db->scalar(L("Select Max(Kayit_No) From Cek_Senet_Alt")).toLongLong();
  };
  const qint64 first = slip("Çek Alınması");
  line(first, "C1");
  const qint64 second = line(first, "C2");
  const qint64 other = slip("Çek Verilmesi");
  const qint64 last = slip("Çek Alınması");
  line(last, "C3");

  const struct {
    const char* name;
    qint64 key, satirNo, slip;
    const char* portfoy;
  } cases[] = {
      {"slip and line", first, second, first, "C2"},
      {"slip only", first, 0, first, nullptr},
      {"other kind", other, 0, last, "C3"},
      {"nothing", 0, 0, last, "C3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRequest r{L("TFormDenemeFis")};
    if (c.key) r.key = c.key;
    r.extra.insert(L("Satir_No"), c.satirNo);
    TFormDenemeFis* w = open(r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->fis.kayitNo(), c.slip);
    if (c.portfoy) EXPECT_EQ(textOf(lines(w), L("PortFoy")), L(c.portfoy));
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A slip made from an invoice says so in the caption, and its account
// button is refused with the window's text.
TEST_P(CekSenetFis, LinkedSlipCaptionAndAccount) {
  const QDateTime now = QDateTime::currentDateTime();
  for (const double fatura : {0.0, 7.0})
    db->exec(L("INSERT INTO Cek_Senet (Islem_Turu, Tarih, Vade_Tarihi, Car_Kod, Doviz, Kur, Toplam_Tutar, "
               "Fatura_Islem_No) VALUES ('Çek Alınması', :t, :t, 'M1', 'TL', 1, 0, :f)"),
             {{L("t"), now}, {L("f"), fatura}});
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Çek Alınması { Bağlantı Fişi }"));
  {
    dialogs::Script script;
    w->SpeedButton1->click();
    EXPECT_EQ(messages(script),
              QStringList{L("Bağlantı Fişi: Bağlantı Fişli Çek Hesaplarında Değişim Buradan Yapılamaz...!")});
  }
  w->SpeedButton3->click();  // the earlier, plain slip
  EXPECT_EQ(w->windowTitle(), L("Çek Alınması"));
  w->SpeedButton5->click();
  EXPECT_EQ(w->windowTitle(), L("Çek Alınması { Bağlantı Fişi }"));
}

// F8 keeps a new slip in the company's document currency although the
// picked account keeps its balance in dollars; the account button, used
// on the slip afterwards, takes the account's currency.
TEST_P(CekSenetFis, ANewSlipKeepsTheDocumentCurrency) {
  db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Telefon1, Cins, Muh_Kod, Doviz_X) "
             "VALUES ('M2', 'P2', 'AYŞE', 'DOĞAN', '', 'Müşteri', '', 'USD')"));
  const auto pickM2 = [](QDialog& d) {
    Dataset row(&DataModule1->ADOZNT, L("Select * From Cari_Kod Where Cari_Kod='M2'"));
    row.open();
    d.setProperty("choice", rowAsChoice(row));
    return int(QDialog::Accepted);
  };
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  const QString islemKur = setting(L("Islem_Kur"));
  ASSERT_NE(islemKur, L("USD"));
  {
    dialogs::Script script;
    script.onDialog(pickM2);
    press(Qt::Key_F8);
    ASSERT_EQ(header(w).state(), DatasetState::Insert);
    EXPECT_EQ(textOf(header(w), L("Car_Kod")), L("M2"));
    EXPECT_EQ(textOf(header(w), L("Doviz")), islemKur);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  ASSERT_EQ(header(w).state(), DatasetState::Browse);
  EXPECT_EQ(textOf(header(w), L("Doviz")), islemKur);
  {
    dialogs::Script script;
    script.onDialog(pickM2);
    w->SpeedButton1->click();
    EXPECT_EQ(textOf(header(w), L("Doviz")), L("USD"));
    EXPECT_DOUBLE_EQ(numberOf(header(w), L("Kur")), 30.0);
  }
}

// The window with a slip of two lines, written as a picture when
// BALMO_SCREENSHOTS names a folder.
TEST_P(CekSenetFis, Screenshot) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C2"));
  const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
  if (!dir.isEmpty() && GetParam() == Engine::SQLite)
    w->window()->grab().save(QString::fromLocal8Bit(dir) + L("/CekSenetFis.png"));
  EXPECT_EQ(lines(w).recordCount(), 2);
}

// A typed number the kind does not take opens the portfolio picker on the
// cards the kind takes (a customer's cheque given out, or never moved);
// its choice becomes the line's card. A number not on file opens the
// new-card dialog on a card of the number, type and owner: saved (by the
// dialog or on its OK), the line takes it; cancelled, the line keeps the
// typed number and its save is refused.
TEST_P(CekSenetFis, TypedNumberOpensThePickerOrTheNewCardDialog) {
  card("C4", 60);
  db->exec(L("UPDATE Portfoy SET Tur='C' WHERE Portfoy='C4'"));
  card("S1", 70);
  db->exec(L("UPDATE Portfoy SET Evrak_Turu='Senet', Evrak_Sahibi='MS' WHERE Portfoy='S1'"));
  card("B1", 80);
  db->exec(L("UPDATE Portfoy SET Evrak_Sahibi='BÇ' WHERE Portfoy='B1'"));
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));

  // C1 is in the portfolio now: the picker, and C3 chosen there.
  {
    dialogs::Script script;
    QString listed;
    script.onDialog([&listed](QDialog& d) {
      EXPECT_EQ(std::string(d.metaObject()->className()), "TFormPortfoy_Listesi");
      Dataset* liste = windows::publishedDataset(&d, L("QueryPortfoy_Listesi"));
      if (!liste) return int(QDialog::Rejected);
      listed = listedColumn(*liste, L("Portfoy"));
      d.setProperty("choice", QVariantMap{{L("Portfoy"), L("C3")}});
      return int(QDialog::Accepted);
    });
    press(Qt::Key_Insert);
    for (const QChar c : L("C1")) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    EXPECT_EQ(listed, L("C2,C3,C4"));
    EXPECT_EQ(textOf(lines(w), L("PortFoy")), L("C3"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ(text(L("Select Tur From Portfoy Where Portfoy='C3'")), L("P"));

  // A number not on file: the new-card dialog, cancelled, saved by the
  // dialog, or left in edit by it and saved on its OK.
  const struct {
    const char* name;
    const char* no;
    int sonuc;
    bool dialogSaves;  // the dialog saves the card itself before OK
    double tutar;
  } cases[] = {
      {"cancelled", "C8", QDialog::Rejected, false, 30},
      {"saved by the dialog", "C9", QDialog::Accepted, true, 90},
      {"left in edit on OK", "C7", QDialog::Accepted, false, 35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool saved = c.sonuc == QDialog::Accepted;
    dialogs::Script script;
    QString shownCard;
    script.onDialog([&](QDialog& d) {
      EXPECT_EQ(std::string(d.metaObject()->className()), "TFormPortFoy");
      Dataset& kart = DataModule2->ADOQueryPortfoy;
      EXPECT_EQ(kart.state(), DatasetState::Insert);
      shownCard = textOf(kart, L("Portfoy")) + L(" ") + textOf(kart, L("Evrak_Turu")) + L(" ") +
                  textOf(kart, L("Evrak_Sahibi"));
      kart.field(L("Tutar")).setValue(c.tutar);
      kart.field(L("Doviz")).setValue(L("TL"));
      kart.field(L("Vade")).setValue(QDateTime(QDate::currentDate().addDays(10), QTime(0, 0)));
      if (c.dialogSaves) kart.post();
      return c.sonuc;
    });
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    for (const QChar ch : L(c.no)) typeIntoFocus(QString(ch));
    press(Qt::Key_Return);
    EXPECT_EQ(shownCard, L(c.no) + L(" Çek MÇ"));
    // The typed number stays in the line either way.
    EXPECT_EQ(textOf(lines(w), L("PortFoy")), L(c.no));
    EXPECT_EQ(DataModule2->ADOQueryPortfoy.editing(), false);
    press(Qt::Key_F2);
    if (saved) {
      EXPECT_EQ(messages(script), QStringList());
      EXPECT_EQ(lines(w).state(), DatasetState::Browse);
      EXPECT_EQ(text(L("Select Tur From Portfoy Where Portfoy=:p"), {{L("p"), L(c.no)}}), L("P"));
      EXPECT_DOUBLE_EQ(numberOf(lines(w), L("Tutar")), c.tutar);
    } else {
      // Without a card the line's save is refused and the line kept.
      EXPECT_EQ(messages(script), QStringList{L("Çek Giriş İşlemi: Girilen Kaydı Lütfen Kontrol Ediniz...!")});
      EXPECT_EQ(lines(w).state(), DatasetState::Insert);
      EXPECT_EQ(textOf(lines(w), L("PortFoy")), L(c.no));
      press(Qt::Key_Escape);
      EXPECT_EQ(count(L("Select Count(*) From Portfoy Where Portfoy=:p"), {{L("p"), L(c.no)}}), 0);
      EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt Where PortFoy=:p"), {{L("p"), L(c.no)}}), 0);
    }
  }
  EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), 100.0 + 40.0 + 90.0 + 35.0);
}

// F7 opens the line's card with the mark "D" and the model's Kart_Acik set
// while it is open; a new amount saved there is posted to the line and the
// slip's total at once.
TEST_P(CekSenetFis, CardDialogPostsTheLineAgain) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));
  dialogs::Script script;
  QString openCard;
  script.onDialog([&](QDialog& d) {
    EXPECT_EQ(std::string(d.metaObject()->className()), "TFormPortFoy");
    openCard = w->fis.Kart_Acik;
    Dataset& kart = DataModule2->ADOQueryPortfoy;
    kart.edit();
    kart.field(L("Tutar")).setValue(120.0);
    kart.post();
    return int(QDialog::Accepted);
  });
  press(Qt::Key_F7);
  EXPECT_EQ(openCard, L("C1"));
  EXPECT_TRUE(w->fis.Kart_Acik.isEmpty());
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_DOUBLE_EQ(db->scalar(L("Select TLTutar From Cek_Senet_Alt Where PortFoy='C1' And Islem_No=:n"),
                              {{L("n"), w->fis.kayitNo()}})
                       .toDouble(),
                   120.0);
  EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), 120.0);
}

// F11 opens the kind's line search; the chosen line's slip and line are
// shown.
TEST_P(CekSenetFis, SearchShowsTheChosenSlipAndLine) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C2"));
  const qint64 first = w->fis.kayitNo();
  ASSERT_TRUE(lines(w).locate(L("PortFoy"), L("C1")));
  const qint64 line = qint64(numberOf(lines(w), L("Kayit_No")));
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NE(w->fis.kayitNo(), first);

  dialogs::Script script;
  QString caption;
  script.onDialog([&](QDialog& d) {
    EXPECT_EQ(std::string(d.metaObject()->className()), "TFormCekSenetAra");
    caption = d.windowTitle();
    d.setProperty("choice", QVariantMap{{L("C_Kayit_No"), first}, {L("Kayit_No"), line}});
    return int(QDialog::Accepted);
  });
  press(Qt::Key_F11);
  EXPECT_EQ(caption, L("Çek Alınması Ara"));
  EXPECT_EQ(w->fis.kayitNo(), first);
  EXPECT_EQ(textOf(lines(w), L("PortFoy")), L("C1"));
  EXPECT_EQ(messages(script), QStringList());
}

// F5 opens the picker of the field under the cursor: the account's boxes
// the account picker, the card number the portfolio list, the line's
// description the long-text dialog; a picker cancelled changes nothing.
TEST_P(CekSenetFis, F5PicksForTheFocusedField) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));
  const struct {
    const char *where, *dialog;
  } cases[] = {
      {"DBEdit2", "TFormCari_Ara"},
      {"DBEdit5", "TFormCari_Ara"},
      {"PortFoy", "TFormPortfoy_Listesi"},
      {"Aciklama", "TFormIs_Neden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    if (auto* box = w->findChild<QWidget*>(L(c.where))) {
      box->setFocus();
    } else {
      w->DBGrid1->view()->setFocus();
      w->DBGrid1->setCurrentColumn(L(c.where));
    }
    dialogs::Script script;
    QString shown;
    script.onDialog([&shown](QDialog& d) {
      shown = QString::fromLatin1(d.metaObject()->className());
      return int(QDialog::Rejected);
    });
    press(Qt::Key_F5);
    EXPECT_EQ(shown, L(c.dialog));
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(header(w).state(), DatasetState::Browse);
    EXPECT_EQ(textOf(lines(w), L("PortFoy")), L("C1"));
  }
}

// F6 opens the slip's rates only where the kind has them: the rate rows of
// every currency, and a rate changed there re-posts the lines in it.
TEST_P(CekSenetFis, F6RatesWhereTheKindHasThem) {
  db->exec(L("UPDATE Portfoy SET Doviz='USD', Tutar=10 WHERE Portfoy='C3'"));
  for (const char* windowClass : {"TFormDenemeFis", "TFormDenemeKurFis"}) {
    SCOPED_TRACE(windowClass);
    const bool rates = QString::fromLatin1(windowClass) == L("TFormDenemeKurFis");
    TFormDenemeFis* w = open(WindowRequest{L(windowClass)});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newSlip(w));
    ASSERT_NO_FATAL_FAILURE(newLine(w, "C3"));
    EXPECT_DOUBLE_EQ(numberOf(lines(w), L("TLTutar")), 300.0);
    dialogs::Script script;
    QString listed;
    script.onDialog([&](QDialog& d) {
      EXPECT_EQ(std::string(d.metaObject()->className()), "TFormislem_Kuru");
      Dataset& r = w->fis.TableCek_Senet_Doviz;
      listed = listedColumn(r, L("Kisaltma"));
      if (r.locate(L("Kisaltma"), L("USD"))) {
        r.edit();
        r.field(L("Kur")).setValue(32.0);
        r.post();
      }
      return int(QDialog::Accepted);
    });
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F6);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(listed, rates ? L("TL,USD") : QString());
    EXPECT_EQ(script.unused().isEmpty(), rates);
    const double tl =
        db->scalar(L("Select TLTutar From Cek_Senet_Alt Where Islem_No=:n"), {{L("n"), w->fis.kayitNo()}}).toDouble();
    EXPECT_DOUBLE_EQ(tl, rates ? 320.0 : 300.0);
    EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), rates ? 320.0 : 300.0);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db->exec(L("DELETE FROM Cek_Senet_Alt"));
    db->exec(L("UPDATE Portfoy SET Tur=NULL, Kayit_No=0, Sira_No=0"));
  }
}

// The model's refusals are shown with their captions and nothing typed is
// lost: a line without a slip is not begun; a line without a card stays
// open with what was typed in it.
TEST_P(CekSenetFis, RefusalsAreShownAndKeepWhatWasTyped) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    press(Qt::Key_Insert);
    EXPECT_EQ(messages(script), QStringList{L("Cari Kod: Cari Kod Belirlemeden İşlem Yapamazsınız...!")});
    EXPECT_FALSE(lines(w).editing());
  }
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  dialogs::Script script;
  press(Qt::Key_Insert);
  ASSERT_EQ(lines(w).state(), DatasetState::Insert);
  w->DBGrid1->setCurrentColumn(L("Hesap_No"));
  for (const QChar c : L("H1")) typeIntoFocus(QString(c));
  press(Qt::Key_Return);
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList{L("Çek Giriş İşlemi: Girilen Kaydı Lütfen Kontrol Ediniz...!")});
  EXPECT_EQ(lines(w).state(), DatasetState::Insert);
  EXPECT_EQ(textOf(lines(w), L("Hesap_No")), L("H1"));
  EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt")), 0);
}

// Enter and Down move to the next box, Up to the previous one, past the
// boxes that only show the account.
TEST_P(CekSenetFis, EnterAndArrowsMoveBetweenTheBoxes) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  const struct {
    QWidget* from;
    Qt::Key key;
    QWidget* to;
  } cases[] = {
      {w->DBDateEdit1, Qt::Key_Return, w->DBMemo1},
      {w->DBDateEdit1, Qt::Key_Down, w->DBMemo1},
      {w->DBDateEdit2, Qt::Key_Up, w->DBMemo1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from->objectName().toStdString() + " " + std::to_string(int(c.key)));
    c.from->setFocus();
    press(c.key);
    EXPECT_EQ(focused(), c.to);
  }
  EXPECT_EQ(header(w).state(), DatasetState::Browse);
}

namespace {

// F4 answered with a count and an interval, as the dialog's OK hands them
// back.
void replicate(int adet, int aralik, dialogs::Script& script) {
  script.onDialog([adet, aralik](QDialog& d) {
    auto* c = qobject_cast<TFormCek_Senet_Cogalt*>(&d);
    EXPECT_NE(c, nullptr);
    if (!c) return int(QDialog::Rejected);
    EXPECT_EQ(d.windowTitle(), L("Evrak Ürt"));
    c->SpinEdit1->setValue(adet);
    c->SpinEdit2->setValue(aralik);
    d.done(QDialog::Accepted);
    return d.result();
  });
  press(Qt::Key_F4);
}

QDate dayAfter(int days) { return QDate::currentDate().addDays(days); }

}  // namespace

// F4 on a line: the dialog's count of copies, each a card with the next
// free number of the source's series (a whole number counted on in its
// width, any other the source with a running suffix; numbers on file
// passed over), the source's fields, a due
// date the interval further each, the cheque number counted on; each taken
// by a new line of the slip; the total over all of them.
TEST_P(CekSenetFis, ReplicateMakesTheNextNumbersOfTheSeries) {
  const struct {
    const char* source;
    QVariant cekNo;
    QStringList onFile;
    QStringList copies;
    QVariantList cekNos;
  } cases[] = {
      {"1001", 5000, {L("1003")}, {L("1002"), L("1004"), L("1005")}, {5001, 5002, 5003}},
      {"A12", QVariant(), {}, {L("A121"), L("A122"), L("A123")}, {QVariant(), QVariant(), QVariant()}},
      {"0012", 7, {L("0014")}, {L("0013"), L("0015"), L("0016")}, {8, 9, 10}},
      {"K-99", 99, {L("K-992")}, {L("K-991"), L("K-993"), L("K-994")}, {100, 101, 102}},
  };
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    for (const QString& no : c.onFile) {
      card(no.toUtf8().constData(), 10);
      db->exec(L("UPDATE Portfoy SET Evrak_Sahibi='MS', Evrak_Turu='Senet' WHERE Portfoy=:p"), {{L("p"), no}});
    }
    card(c.source, 75);
    db->exec(L("UPDATE Portfoy SET Cek_no=:n, Banka_Adi='ZİRAAT', Sube='KADIKÖY', Hesap_no='H-7', "
               "Vergi_No='123' WHERE Portfoy=:p"),
             {{L("n"), c.cekNo}, {L("p"), L(c.source)}});
    ASSERT_NO_FATAL_FAILURE(newSlip(w));
    ASSERT_NO_FATAL_FAILURE(newLine(w, c.source));
    const QString hareket = textOf(lines(w), L("Islem_Turu"));
    const qint64 slip = w->fis.kayitNo();
    // As after the window was opened on a saved slip: the shared card
    // dataset not open.
    DataModule2->ADOQueryPortfoy.close();
    {
      dialogs::Script script;
      replicate(3, 30, script);
      EXPECT_EQ(messages(script), QStringList());
    }
    EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt Where Islem_No=:n"), {{L("n"), slip}}), 4);
    for (int k = 0; k < 3; ++k) {
      const QString no = c.copies.at(k);
      SCOPED_TRACE(no.toStdString());
      Dataset kart(db.get(), L("Select * From Portfoy Where Portfoy=:p"));
      kart.setParam(L("p"), no);
      kart.open();
      ASSERT_EQ(kart.recordCount(), 1);
      EXPECT_EQ(kart.field(L("Vade")).asDateTime().date(), dayAfter(30 + 30 * (k + 1)));
      EXPECT_EQ(kart.field(L("Cek_no")).value().isNull(), c.cekNos.at(k).isNull());
      if (!c.cekNos.at(k).isNull()) EXPECT_DOUBLE_EQ(numberOf(kart, L("Cek_no")), c.cekNos.at(k).toDouble());
      EXPECT_DOUBLE_EQ(numberOf(kart, L("Tutar")), 75.0);
      for (const auto& [alan, deger] : {std::pair{"Evrak_Sahibi", "MÇ"},
                                        {"Evrak_Turu", "Çek"},
                                        {"Banka_Adi", "ZİRAAT"},
                                        {"Sube", "KADIKÖY"},
                                        {"Hesap_no", "H-7"},
                                        {"Vergi_No", "123"},
                                        {"Odeme_ili", "İSTANBUL"},
                                        {"Ilk_Borclu_Bilgi", "KEŞİDECİ"},
                                        {"Tur", "P"},
                                        {"Doviz", "TL"}})
        EXPECT_EQ(textOf(kart, L(alan)), L(deger)) << alan;
      // Each copy's line has the money rows on the account its source's has.
      const QString gcari = L("Select Count(*) From GCari Where Portfoy=:p And Car_Kod='M1'");
      EXPECT_GT(count(gcari, {{L("p"), L(c.source)}}), 0);
      EXPECT_EQ(count(gcari, {{L("p"), no}}), count(gcari, {{L("p"), L(c.source)}}));
      // The card's movement is its line on this slip.
      EXPECT_EQ(text(L("Select Islem_Turu From Cek_Senet_Alt Where Islem_No=:n And PortFoy=:p"),
                     {{L("n"), slip}, {L("p"), no}}),
                hareket);
      EXPECT_DOUBLE_EQ(
          db->scalar(L("Select a.Kayit_No - p.Kayit_No From Cek_Senet_Alt a Join Portfoy p On p.Portfoy=a.PortFoy "
                       "Where a.PortFoy=:p"),
                     {{L("p"), no}})
              .toDouble(),
          0.0);
    }
    // The cards on file are left as they were.
    for (const QString& no : c.onFile)
      EXPECT_EQ(text(L("Select Evrak_Sahibi From Portfoy Where Portfoy=:p"), {{L("p"), no}}), L("MS"));
    EXPECT_DOUBLE_EQ(db->scalar(L("Select Toplam_Tutar From Cek_Senet Where Kayit_no=:n"), {{L("n"), slip}}).toDouble(),
                     300.0);
    EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), 300.0);
  }
}

// A copy the card's rules refuse stops the run: the copies before it stay
// with their lines, nothing of the refused one is left, the total covers
// what stayed, and the next line's save counts in the total again.
TEST_P(CekSenetFis, RefusedCopyLeavesTheEarlierOnes) {
  TFormDenemeKomutFis::turu = [] {
    Cek_Senet_Fis_Turu t = TFormDenemeFis::tur();
    // The second copy comes without an amount, which a card refuses.
    t.Kopya_Hazirla = [](Dataset&, Dataset& kopya) {
      if (textOf(kopya, L("Portfoy")) == L("1003")) kopya.field(L("Tutar")).setValue(0.0);
    };
    return t;
  };
  card("1001", 50);
  TFormDenemeFis* w = open(WindowRequest{L("TFormDenemeKomutFis")});
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "1001"));
  const qint64 slip = w->fis.kayitNo();
  {
    dialogs::Script script;
    replicate(3, 10, script);
    EXPECT_EQ(messages(script), QStringList{L("Tutar Kontrolü: Evrakınızın Tutarını Kontrol Ediniz...!")});
  }
  EXPECT_EQ(count(L("Select Count(*) From Portfoy Where Portfoy In ('1002', '1003', '1004')")), 1);
  EXPECT_EQ(count(L("Select Count(*) From Portfoy Where Portfoy='1002' And Tur='P'")), 1);
  EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt Where Islem_No=:n"), {{L("n"), slip}}), 2);
  EXPECT_EQ(lines(w).recordCount(), 2);
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_DOUBLE_EQ(db->scalar(L("Select Toplam_Tutar From Cek_Senet Where Kayit_no=:n"), {{L("n"), slip}}).toDouble(),
                   100.0);
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));
  EXPECT_DOUBLE_EQ(db->scalar(L("Select Toplam_Tutar From Cek_Senet Where Kayit_no=:n"), {{L("n"), slip}}).toDouble(),
                   200.0);
}

// The give slips replicate their own cheques: the kind's hook gives each
// copy the source's bank account.
TEST_P(CekSenetFis, ReplicatesOwnChequesThroughTheKindsHook) {
  TFormDenemeKomutFis::turu = [] {
    Cek_Senet_Fis_Turu t;
    t.Islem_Turu = L("Çek Verilmesi");
    t.Evrak_Kelimesi = L("Çek");
    t.Giris_Basligi = L("Çek Çıkış İşlemi");
    t.Alis = false;
    t.Kopya_Hazirla = [](Dataset& kaynak, Dataset& kopya) {
      kopya.field(L("Banka_Kodu")).setValue(kaynak.field(L("Banka_Kodu")).value());
    };
    return t;
  };
  card("B100", 80);
  db->exec(
      L("UPDATE Portfoy SET Evrak_Sahibi='BÇ', Tur=NULL, Kayit_No=NULL, Banka_Kodu='HSB-1' "
        "WHERE Portfoy='B100'"));
  TFormDenemeFis* w = open(WindowRequest{L("TFormDenemeKomutFis")});
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "B100"));
  const QString tur = text(L("Select Tur From Portfoy Where Portfoy='B100'"));
  ASSERT_FALSE(tur.isEmpty());
  {
    dialogs::Script script;
    replicate(2, 7, script);
    EXPECT_EQ(messages(script), QStringList());
  }
  for (const char* no : {"B1001", "B1002"}) {
    SCOPED_TRACE(no);
    EXPECT_EQ(text(L("Select Evrak_Sahibi From Portfoy Where Portfoy=:p"), {{L("p"), L(no)}}), L("BÇ"));
    EXPECT_EQ(text(L("Select Banka_Kodu From Portfoy Where Portfoy=:p"), {{L("p"), L(no)}}), L("HSB-1"));
    EXPECT_EQ(text(L("Select Tur From Portfoy Where Portfoy=:p"), {{L("p"), L(no)}}), tur);
  }
  EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt Where Islem_No=:n"), {{L("n"), w->fis.kayitNo()}}), 3);
}

// F7 on a line whose card moved on through a later slip: the card is only
// shown (no "Düzenle (F7)"), and after OK neither the line, its total nor
// the card changes although the card's amount differs now.
TEST_P(CekSenetFis, CardOfAUsedLineIsShownOnly) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));
  const qint64 slip = w->fis.kayitNo();
  db->exec(L("INSERT INTO Cek_Senet (Islem_Turu, Tarih) VALUES ('Çek Verilmesi', :t)"),
           {{L("t"), QDateTime::currentDateTime()}});
  const qint64 later = db->scalar(L("Select Max(Kayit_no) From Cek_Senet")).toLongLong();
  db->exec(L("INSERT INTO Cek_Senet_Alt (Islem_No, PortFoy, Islem_Turu) VALUES (:i, 'C1', 'Çek Ciro Edildi')"),
           {{L("i"), later}});
  const qint64 laterLine = db->scalar(L("Select Max(Kayit_No) From Cek_Senet_Alt")).toLongLong();
  db->exec(L("UPDATE Portfoy SET Kayit_No=:k, Tur='C', Tutar=999 WHERE Portfoy='C1'"), {{L("k"), laterLine}});
  const auto rows = [this] {
    QStringList out;
    Dataset d(db.get(), L("Select a.Kayit_No, a.PortFoy, a.TLTutar, a.Donusen_Tutar, a.Islem_Turu, p.Kayit_No As Son, "
                          "p.Tur, h.Toplam_Tutar From Cek_Senet_Alt a Join Portfoy p On p.Portfoy=a.PortFoy "
                          "Join Cek_Senet h On h.Kayit_no=a.Islem_No Order By a.Kayit_No"));
    d.open();
    for (d.first(); !d.eof(); d.next()) {
      QStringList row;
      for (const Field* f : d.fields()) row << f->value().toString();
      out << row.join(L("|"));
    }
    // The account's movements: the card's line keeps its money row.
    Dataset cari(db.get(), L("Select Portfoy, Borc, Alacak, Tur From GCari Where Car_Kod='M1' Order By Kayit_No"));
    cari.open();
    for (cari.first(); !cari.eof(); cari.next())
      out << textOf(cari, L("Portfoy")) + L("|") + QString::number(numberOf(cari, L("Borc"))) + L("|") +
                 QString::number(numberOf(cari, L("Alacak"))) + L("|") + textOf(cari, L("Tur"));
    return out;
  };
  const QStringList before = rows();
  ASSERT_TRUE(w->fis.Evrak_Ac(slip));
  ASSERT_TRUE(lines(w).locate(L("PortFoy"), L("C1")));
  dialogs::Script script;
  bool duzenle = true;
  script.onDialog([&](QDialog& d) {
    EXPECT_EQ(std::string(d.metaObject()->className()), "TFormPortFoy");
    if (auto* kart = qobject_cast<TFormPortFoy*>(&d)) duzenle = kart->BitBtn4->isEnabled();
    return int(QDialog::Accepted);
  });
  press(Qt::Key_F7);
  EXPECT_FALSE(duzenle);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(rows(), before);
  EXPECT_DOUBLE_EQ(numberOf(lines(w), L("TLTutar")), 100.0);
}

// The open-item button, where the kind has it, opens the open-item dialog
// on the slip (its number, sub-record 0, kind, account, name, currency);
// the F3 key does not, and a kind without it has no button.
TEST_P(CekSenetFis, OpenItemButtonOpensTheSlipsOpenItems) {
  for (const bool var : {false, true}) {
    SCOPED_TRACE(var);
    TFormDenemeKomutFis::hesapKapat = var;
    TFormDenemeFis* w = open(WindowRequest{L("TFormDenemeKomutFis")});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->BitBtn13->isVisibleTo(w), var);
    ASSERT_NO_FATAL_FAILURE(newSlip(w));
    ASSERT_NO_FATAL_FAILURE(newLine(w, var ? "C1" : "C2"));
    dialogs::Script script;
    QStringList request;
    script.onDialog([&](QDialog& d) {
      auto* h = qobject_cast<TFormHesap_Kapat*>(&d);
      EXPECT_NE(h, nullptr);
      if (h)
        request << h->Label4->text() << h->Label1->text() << h->Edit4->text() << h->Edit1->text() << h->Edit2->text()
                << h->Edit3->text();
      return int(QDialog::Rejected);
    });
    press(Qt::Key_F3);
    EXPECT_TRUE(request.isEmpty());
    EXPECT_TRUE(script.shown().isEmpty());
    if (w->BitBtn13->isVisible()) w->BitBtn13->click();
    if (var)
      EXPECT_EQ(request, (QStringList{QString::number(w->fis.kayitNo()), L("0"), L("Çek Alınması"), L("M1"),
                                      L("ALİ ÇELİK"), L("TL")}));
    else
      EXPECT_TRUE(request.isEmpty());
    QPointer<TFormDenemeFis> alive(w);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// "Yazdır" where the kind names a template: the company's template fills
// with the slip's values, its lines, the amount in words and the kind's
// own values; written to PDF. A template missing from the company's folder
// falls back to the shipped one of that name, told once in the session.
TEST_P(CekSenetFis, PrintsTheSlipThroughItsTemplate) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile own(folder.path() + L("/Deneme_Bordro.kreport"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  const auto item = [](const char* source, double y) {
    return QStringLiteral(
               "<report:field report:item-data-source=\"%1\" svg:x=\"0cm\" svg:y=\"%2cm\" svg:width=\"12cm\" "
               "svg:height=\"0.45cm\"><report:text-style fo:font-size=\"8\"/></report:field>")
        .arg(QLatin1String(source))
        .arg(y);
  };
  own.write(
      (L("<report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
         "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"><report:title>Bordro</report:title>"
         "<report:body><report:section report:section-type=\"header-page-any\" svg:height=\"3.5cm\">") +
       item("TableCek_Senet.Car_Kod", 0) + item("Ad_Soyad", 0.5) + item("TableCek_Senet.Islem_Turu", 1) +
       item("EK", 1.5) + item("YALNIZ", 2.5) + item("Toplam_Tutar", 2) +
       L("</report:section><report:detail><report:section report:section-type=\"detail\" svg:height=\"0.5cm\">") +
       item("TableCek_Senet_Alt.PortFoy", 0) + L("</report:section></report:detail></report:body></report:content>"))
          .toUtf8());
  own.close();
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:f, SKGLEEW_Alt='Kuruş', SKGLEEW_Alt_Say=2"), {{L("f"), folder.path()}});
  DataModule2->TableSistem.requery();

  // No template named: no print button.
  TFormDenemeFis* w = open(WindowRequest{L("TFormDenemeKomutFis")});
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->BitBtn12->isVisibleTo(w));
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  TFormDenemeKomutFis::sablon = L("Deneme_Bordro");
  w = open(WindowRequest{L("TFormDenemeKomutFis")});
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->BitBtn12->isVisibleTo(w));
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C3"));
  NoticeRecorder notices;
  {
    std::optional<Report> report = w->Rapor_Hazirla();
    ASSERT_TRUE(report.has_value());
    const QString pdf = folder.path() + L("/bordro.pdf");
    ASSERT_TRUE(report->exportPdf(pdf)) << report->errorString().toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    const QString page = report->pageTexts(0).join(L("\n"));
    for (const QString& beklenen : {L("M1"), L("ALİ ÇELİK"), L("Çek Alınması"), L("EK DEĞER"), L("140,00"), L("C1"),
                                    L("C3"), w->Yalniz_Metni(140.0).trimmed()})
      EXPECT_TRUE(page.contains(beklenen)) << beklenen.toStdString() << "\n" << page.toStdString();
    EXPECT_TRUE(w->Yalniz_Metni(140.0).contains(L("TL"))) << w->Yalniz_Metni(140.0).toStdString();
  }
  EXPECT_EQ(notices.notices, QStringList());

  // The company's file gone: the shipped template of the name, told once.
  const char* const shipped = GetParam() == Engine::SQLite ? "Tahsilat" : "Muavin";
  TFormDenemeKomutFis::sablon = L(shipped);
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  w = open(WindowRequest{L("TFormDenemeKomutFis")});
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 2; ++i) {
    std::optional<Report> report = w->Rapor_Hazirla();
    ASSERT_TRUE(report.has_value());
    EXPECT_GT(report->pageCount(), 0);
  }
  ASSERT_EQ(notices.notices.size(), 1);
  EXPECT_TRUE(notices.notices.at(0).startsWith(L("Rapor Şablonu: "))) << notices.notices.at(0).toStdString();
  EXPECT_TRUE(notices.notices.at(0).contains(L(shipped)));

  // Neither in the folder nor shipped: refused with the file's name.
  TFormDenemeKomutFis::sablon = L("Olmayan_Sablon");
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  w = open(WindowRequest{L("TFormDenemeKomutFis")});
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  w->BitBtn12->click();
  ASSERT_EQ(messages(script).size(), 1);
  EXPECT_TRUE(messages(script).at(0).contains(L("Olmayan_Sablon"))) << messages(script).at(0).toStdString();
}

// F12 shows the open balances of the slip's account.
TEST_P(CekSenetFis, RemainingBalanceOfTheSlipsAccount) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C2"));
  QStringList shown;
  WindowHooks hooks = windowHooks;
  hooks.dueAccounts = [&shown](Dataset& d) {
    for (d.first(); !d.eof(); d.next())
      shown << textOf(d, L("Car_Kod")) + L(" ") + textOf(d, L("Doviz")) + L(" ") + textOf(d, L("Tur")) + L(" ") +
                   QString::number(numberOf(d, L("Kalan")));
  };
  const WindowHooksScope scope(hooks);
  press(Qt::Key_F12);
  // The cheque taken pays the account and stands open in the portfolio.
  EXPECT_EQ(shown, (QStringList{L("M1 TL Cari -250"), L("M1 TL Çek 250")}));
}

// The amount in words of the slip's print: the whole part and the local
// currency, the sub-unit rounded to the company's digits and named, none
// when it rounds away; without a sub-unit name the amount rounded whole.
TEST_P(CekSenetFis, AmountInWordsWithTheSubUnit) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* alt;
    double x;
    const char *tam, *kurus;
  } cases[] = {
      {"Kuruş", 1250.456, "1250", "46"}, {"Kuruş", 1250.996, "1251", nullptr}, {"Kuruş", 1250.004, "1250", nullptr},
      {"Kuruş", 7.5, "7", "50"},         {"", 1250.5, "1250", nullptr},        {"", 1251.5, "1252", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.alt) + " " + std::to_string(c.x));
    db->exec(L("UPDATE Sistem SET SKGLEEW_Alt=:a, SKGLEEW_Alt_Say=2"), {{L("a"), L(c.alt)}});
    DataModule2->TableSistem.requery();
    QString beklenen = Yaziya_Cevir(L(c.tam));
    if (*c.alt) beklenen += L(" TL ");
    if (c.kurus) beklenen += Yaziya_Cevir(L(c.kurus)) + L(" ") + L(c.alt);
    EXPECT_EQ(w->Yalniz_Metni(c.x), beklenen);
  }
}

// A receive slip keeps what the settlement slips change: "Bordro Yaşı", the
// line buttons' own names and no account boxes below the grid; Insert while
// a line is typed leaves the line as it is, and Ctrl+Delete on a line with
// an amount is swallowed.
TEST_P(CekSenetFis, ReceiveSlipKeepsItsOwnLineKeys) {
  TFormDenemeFis* w = open();
  ASSERT_NE(w, nullptr);
  auto* yas = w->findChild<QLabel*>(L("Label11"));
  ASSERT_NE(yas, nullptr);
  EXPECT_EQ(yas->text(), L("Bordro Yaşı"));
  EXPECT_EQ(w->BitBtn7->text(), L("Satır Ekle (Insert)"));
  EXPECT_EQ(w->BitBtn8->text(), L("Satır Sil (F10)"));
  EXPECT_EQ(w->DBEditCari, nullptr);
  EXPECT_EQ(w->SpeedButtonAciklama, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C1"));
  {
    dialogs::Script script;
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    for (const QChar c : L("C2")) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    press(Qt::Key_Insert);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(lines(w).state(), DatasetState::Insert);
    EXPECT_EQ(textOf(lines(w), L("PortFoy")), L("C2"));
    EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt Where PortFoy='C2'")), 0);
    press(Qt::Key_Escape);
  }
  {
    dialogs::Script script;
    ASSERT_TRUE(lines(w).locate(L("PortFoy"), L("C1")));
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(count(L("Select Count(*) From Cek_Senet_Alt Where PortFoy='C1'")), 1);
  }
}
