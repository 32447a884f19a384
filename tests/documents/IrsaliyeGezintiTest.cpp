// The delivery note's moves from note to note and its look-up commands,
// the note opened by the main window's command on a whole company of each
// engine: the order of the moves with ties, ends, an undated note, the
// account switch and the user's own notes; the dialogs each look-up opens
// and what it hands them; the other-currency totals; the line finder; the
// open orders panel; the delivery address taken from the customer.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QToolButton>

#include "LinePickFixture.h"
#include "accounts/AccountsWindows.h"
#include "data/Ticari_Belge.h"
#include "documents/Adres_Ara.h"
#include "documents/Irsaliye.h"
#include "fixtures/Notices.h"
#include "platform/DataGrid.h"
#include "platform/DisplayFormat.h"

namespace {

class IrsaliyeGezinti : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    savedSee_ = Aktif_Islemleri_Gor;
    savedCode_ = Aktif_Personel_Kodu;
    Aktif_Islemleri_Gor = L("True");
    for (const char* kod : {"K1", "K2", "K3"}) card(L(kod));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'Adet', 1)"));
    db->exec(
        L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Tel, Mus_Fax, Adres1, Adres2, Semt, Ilce, Il) "
          "VALUES ('M1', 'Ali', 'C1', '111', '112', 'Kart 1', 'Kart 2', 'Moda', 'Kadıköy', 'İstanbul')"));
  }
  void TearDown() override {
    Aktif_Islemleri_Gor = savedSee_;
    Aktif_Personel_Kodu = savedCode_;
    LinePickTest::TearDown();
  }

  struct Not {
    QVariant tarih;  // null: no date
    const char* no;
    const char* cari = "C1";
    const char* personel = "P1";
    const char* tur = "Toptan Satış";
    const char* iptal = "False";
  };
  // A saved note written directly, with its local rate row.
  qint64 note(const Not& n) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Irsaliye_Tarih, Irsaliye_No, "
               "Personel_No, Kalan_Banka, Kdv_Ayri) VALUES (:t, 'M1', 'Ali', :c, :d, :it, :n, :p, :i, 'B')"),
             {{L("t"), L(n.tur)},
              {L("c"), L(n.cari)},
              {L("d"), QDateTime(QDate::currentDate(), QTime())},
              {L("it"), n.tarih.isNull() ? QVariant(QVariant::DateTime) : n.tarih},
              {L("n"), L(n.no)},
              {L("p"), L(n.personel)},
              {L("i"), L(n.iptal)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    return h;
  }
  // A line of the note written directly.
  qint64 line(qint64 note, const char* kod, const char* barkod, const char* ad, int sira) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Barkod, Mal_Adi, Miktar, Sira_Numarasi) "
               "VALUES (:h, 'Toptan Satış', :k, :b, :a, 1, :s)"),
             {{L("h"), note}, {L("k"), L(kod)}, {L("b"), L(barkod)}, {L("a"), L(ad)}, {L("s"), sira}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  static QDateTime daysAgo(int n) { return QDateTime(QDate::currentDate().addDays(-n), QTime()); }

  // The wholesale note, opened by the main window's command, shown on kayit.
  TFormIrsaliye* open(qint64 kayit = 0) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
    TFormIrsaliye* w = FormIrsaliye;
    if (!w) return nullptr;
    showActive(w);
    if (kayit > 0) w->Kayit_Goster(kayit);
    return w;
  }

  // A window class answered by a stand-in dialog that keeps the request.
  void standIn(const char* windowClass) {
    windows::registerWindow(L(windowClass), [this](const WindowRequest& r) -> QWidget* {
      requests.append(r);
      auto* d = new QDialog(r.owner);
      d->setObjectName(r.windowClass.mid(1));
      return d;
    });
  }
  QVector<WindowRequest> requests;

 private:
  QString savedSee_, savedCode_;
};
BALMO_ON_BOTH_ENGINES(IrsaliyeGezinti);

enum Dugme { Ilk, Onceki, Sonraki, Son };

QToolButton* button(TFormIrsaliye* w, Dugme d) {
  return d == Ilk ? w->SpeedButton5 : d == Onceki ? w->SpeedButton6 : d == Sonraki ? w->SpeedButton7 : w->SpeedButton8;
}

}  // namespace

// The buttons walk the notes of the kind by delivery date (an undated note
// as today's), number as text and record number: both notes of one date and
// number are visited in turn both ways, either end keeps its note, other
// kinds are left out; with CheckBox1 only the shown note's account is
// walked.
TEST_P(IrsaliyeGezinti, TheButtonsWalkTheNotesInTheirOrder) {
  // In order: D, C ("10" before "5" as text), A and B (one date and number),
  // E (undated: today, "1"), F (today, "2").
  const qint64 d = note({daysAgo(20), "9", "C2"});
  const qint64 a = note({daysAgo(10), "5", "C1"});
  const qint64 e = note({QVariant(), "1", "C1"});
  const qint64 b = note({daysAgo(10), "5", "C2"});
  const qint64 f = note({daysAgo(0), "2", "C2"});
  const qint64 c = note({daysAgo(10), "10", "C1"});
  note({daysAgo(15), "7", "C1", "P1", "Alış"});
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CheckBox1->toolTip(),
            L("İşaretli Durumdayken Aktif Cari Kodlu Kişinin\nKayıtları Üzerinden Gezinti Yaparsınız"));

  const struct {
    Dugme dugme;
    bool cari;
    qint64 expected;
  } steps[] = {
      {Ilk, false, d},
      {Sonraki, false, c},
      {Sonraki, false, a},
      {Sonraki, false, b},
      {Sonraki, false, e},
      {Sonraki, false, f},
      {Sonraki, false, f},
      {Onceki, false, e},
      {Onceki, false, b},
      {Onceki, false, a},
      {Onceki, false, c},
      {Onceki, false, d},
      {Onceki, false, d},
      {Son, false, f},
      {Ilk, false, d},
      // D's account C2: D, B, F.
      {Sonraki, true, b},
      {Sonraki, true, f},
      {Sonraki, true, f},
      {Onceki, true, b},
      {Onceki, true, d},
      {Onceki, true, d},
      {Son, true, f},
      {Ilk, true, d},
      // C's account C1: C, A, E.
      {Sonraki, false, c},
      {Sonraki, true, a},
      {Sonraki, true, e},
      {Sonraki, true, e},
      {Onceki, true, a},
      {Onceki, true, c},
      {Onceki, true, c},
      {Son, true, e},
      {Ilk, true, c},
  };
  int n = 0;
  for (const auto& s : steps) {
    w->CheckBox1->setChecked(s.cari);
    button(w, s.dugme)->click();
    EXPECT_EQ(w->belge->kayitNo(), s.expected) << "step " << n;
    ++n;
  }
}

// A user who may not see every record walks his own notes only; while the
// header is being typed the buttons are off.
TEST_P(IrsaliyeGezinti, TheUserWalksHisOwnNotesAndNotWhileTyping) {
  const qint64 p1a = note({daysAgo(3), "1", "C1", "P1"});
  note({daysAgo(2), "2", "C1", "P2"});
  const qint64 p1b = note({daysAgo(1), "3", "C1", "P1"});
  note({daysAgo(0), "4", "C1", "P2"});
  Aktif_Islemleri_Gor = L("False");
  Aktif_Personel_Kodu = L("P1");
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    Dugme dugme;
    qint64 expected;
  } steps[] = {{Son, p1b}, {Onceki, p1a}, {Onceki, p1a}, {Sonraki, p1b}, {Sonraki, p1b}, {Ilk, p1a}};
  for (const auto& s : steps) {
    button(w, s.dugme)->click();
    EXPECT_EQ(w->belge->kayitNo(), s.expected) << int(s.dugme);
  }

  w->belge->TableSatis_Isl_Irs.edit();
  for (Dugme d : {Ilk, Onceki, Sonraki, Son}) EXPECT_FALSE(button(w, d)->isEnabled()) << int(d);
  w->belge->TableSatis_Isl_Irs.cancel();
  for (Dugme d : {Ilk, Onceki, Sonraki, Son}) EXPECT_TRUE(button(w, d)->isEnabled()) << int(d);
}

// Each look-up opens its dialog by name over the note with what it needs
// of the note and its current line.
TEST_P(IrsaliyeGezinti, EachLookUpOpensItsDialogWithItsRequest) {
  const qint64 h = note({daysAgo(1), "1"});
  const qint64 satir = line(h, "K1", "B1", "Kalem", 1);
  for (const char* cls : {"TFormFiyat_Bilgisi", "TFormOnc_Fatura", "TFormFat_Dig_Deg", "TFormDepo_Ara",
                          "TFormEn_Iyi_Alis", "TFormFaturadakiIrsaliye"})
    standIn(cls);
  TFormIrsaliye* w = open(h);
  ASSERT_NE(w, nullptr);
  Dataset& header = w->belge->TableSatis_Isl_Irs;
  Dataset& lines = w->belge->TableSatis_Alt_Irs;
  void* devam = &w->belge->ADOQuerySatis_ALt_D;

  const struct {
    QAction* command;
    QKeySequence key;
    const char* dialog;
    std::function<void(const WindowRequest&)> check;
  } cases[] = {
      {w->EnIyiAlislar1, QKeySequence(Qt::Key_F6), "FormFiyat_Bilgisi",
       [&](const WindowRequest& r) { EXPECT_EQ(r.dataSource, &lines); }},
      {w->OncekiFaturalar1,
       {},
       "FormOnc_Fatura",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.extra.value(L("Musteri_no")).toString(), L("M1"));
         EXPECT_EQ(r.extra.value(L("Mal_Kodu")).toString(), L("K1"));
       }},
      {w->dxBarButton3, QKeySequence(Qt::CTRL | Qt::Key_R), "FormFat_Dig_Deg",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.dataSource, &header);
         EXPECT_EQ(r.extra.value(L("Satis_Alt_Devam")).value<void*>(), devam);
         EXPECT_EQ(r.extra.value(L("Mal_Kodu")).toString(), L("K1"));
       }},
      {w->DepoDurumlari1,
       {},
       "FormDepo_Ara",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.key.toString(), L("K1"));
         EXPECT_EQ(r.mode, QString());
       }},
      {w->StokKotaTablosu1,
       {},
       "FormEn_Iyi_Alis",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.key.toLongLong(), h);
         EXPECT_EQ(r.extra.value(L("Cari_Kod")).toString(), L("C1"));
         EXPECT_EQ(r.caption, L("Stok Kota Tablosu"));
       }},
      {w->dxBarButton7,
       {},
       "FormFaturadakiIrsaliye",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.mode, L("Siparis"));
         EXPECT_EQ(r.key.toLongLong(), h);
         EXPECT_EQ(r.caption, L("İRSALİYEDEKİ SİPARİŞLER"));
         EXPECT_EQ(r.extra.value(L("band")).toString(), L("İRSALİYEDEKİ SİPARİŞLER"));
       }},
  };
  for (const auto& c : cases) {
    requests.clear();
    QString shown;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      return int(QDialog::Rejected);
    });
    if (!c.key.isEmpty()) {
      w->DBGrid1->view()->setFocus();
      QTest::keyClick(focused(), Qt::Key(c.key[0] & ~Qt::KeyboardModifierMask),
                      Qt::KeyboardModifiers(c.key[0] & Qt::KeyboardModifierMask));
    } else {
      c.command->trigger();
    }
    EXPECT_EQ(shown, L(c.dialog)) << c.command->objectName().toStdString();
    ASSERT_EQ(requests.size(), 1) << c.dialog;
    EXPECT_EQ(requests[0].owner, w) << c.dialog;
    EXPECT_EQ(requests[0].showing, Showing::Modal) << c.dialog;
    c.check(requests[0]);
  }

  // A new extension row belongs to the current line.
  Dataset& ext = w->belge->ADOQuerySatis_ALt_D;
  ext.append();
  EXPECT_EQ(valueOf(ext, L("Kayit_no")).toLongLong(), satir);
  ext.cancel();
}

// "Dövizli Fiyatlar" shows the note's taxable amount and total in every
// currency of its rate rows (none for a rate of 0), after the pending
// header was saved.
TEST_P(IrsaliyeGezinti, TheOtherCurrencyTotalsHaveOneRowPerRate) {
  const qint64 h = note({daysAgo(1), "A-7"});
  db->exec(L("UPDATE Satis_Islem SET Kdv_Matrah=300, Genel_Toplam=360 WHERE Kayit_No=:h"), {{L("h"), h}});
  db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'USD', 30), (:h, 'EUR', 0)"), {{L("h"), h}});
  standIn("TFormDovizSatisFiyat");
  TFormIrsaliye* w = open(h);
  ASSERT_NE(w, nullptr);
  w->belge->TableSatis_Isl_Irs.edit();
  w->belge->TableSatis_Isl_Irs.field(L("Ozel_Kod")).setValue(L("X"));
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  w->DBGrid1->view()->setFocus();
  press(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  EXPECT_EQ(db->scalar(L("SELECT Ozel_Kod FROM Satis_Islem WHERE Kayit_No=:h"), {{L("h"), h}}).toString(), L("X"));
  ASSERT_EQ(requests.size(), 1);
  const WindowRequest& r = requests[0];
  EXPECT_EQ(r.caption, L("A-7 Nolu Irsaliyenin Döviz Bazlı Tutarları"));
  const auto money = [](double v) { return displayformat::formatNumber(Fiyat_Formati, v); };
  QVector<QStringList> rows;
  for (const QVariant& row : r.extra.value(L("rows")).toList()) rows << row.toStringList();
  // The saved header's totals are those the note's own save computed.
  const double matrah = numberOf(w->belge->TableSatis_Isl_Irs, L("Kdv_Matrah"));
  const double toplam = numberOf(w->belge->TableSatis_Isl_Irs, L("Genel_Toplam"));
  EXPECT_EQ(rows, (QVector<QStringList>{{L("TL"), money(matrah), money(toplam)},
                                        {L("USD"), money(matrah / 30), money(toplam / 30)},
                                        {L("EUR"), QString(), QString()}}));
}

// "Satırda Ürün Ara" moves the lines to the barcode, else the code, else
// the name the finder hands back; nothing found keeps the line.
TEST_P(IrsaliyeGezinti, TheLineFinderMovesToTheLine) {
  const qint64 h = note({daysAgo(1), "1"});
  line(h, "K1", "B1", "Kalem", 1);
  line(h, "K2", "B2", "Defter", 2);
  line(h, "K3", "B3", "Silgi", 3);
  TFormIrsaliye* w = open(h);
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  const struct {
    const char *field, *text, *expected;
  } cases[] = {
      {"Barkod", "B2", "K2"}, {"Mal_Kodu", "K3", "K3"}, {"Mal_Adi", "Kal", "K1"},
      {"Barkod", "B9", "K1"}, {"Mal_Adi", "Def", "K2"},
  };
  for (const auto& c : cases) {
    dialogs::Script script;
    QString shown;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      d.setProperty("choice", QVariantMap{{L(c.field), L(c.text)}});
      return int(QDialog::Accepted);
    });
    w->SatirdaUrunAra1->trigger();
    EXPECT_EQ(shown, L("FormUrun_Satir_Ara"));
    EXPECT_EQ(textOf(s, L("Mal_Kodu")), L(c.expected)) << c.field << " " << c.text;
  }
}

// "Sipariş Durumunda Olanlar" tells of the open orders of the line's item
// on Panel7 and lists them; a click on the panel lists them again. Without
// open orders the panel stays empty and nothing opens.
TEST_P(IrsaliyeGezinti, TheOrdersPanelFollowsTheOpenOrdersOfTheItem) {
  const qint64 h = note({daysAgo(1), "1"});
  line(h, "K1", "B1", "Kalem", 1);
  line(h, "K2", "B2", "Defter", 2);
  // An order of K1 with 7 of 10 still open, and a delivered one of K2.
  for (const auto& [kod, iade] : {std::pair{"K1", 3}, {"K2", 10}}) {
    db->exec(
        L("INSERT INTO Satis_Islem (Islem_Turu, Irsaliye, Musteri_No, Ad, Sip_No) "
          "VALUES ('Toptan Gelen Sipariş', 'Sipariş', 'M1', 'Ali', 'S1')"));
    const qint64 o = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Iade, Kalan_Kendi) VALUES (:o, :k, 10, :i, 100)"),
             {{L("o"), o}, {L("k"), L(kod)}, {L("i"), iade}});
  }
  db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K2', 'Adet', 1)"));
  standIn("TFormSiparis_Dosyasi");
  TFormIrsaliye* w = open(h);
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;

  s.locate(L("Mal_Kodu"), L("K2"));
  {
    dialogs::Script script;
    w->SiparisDurumunda1->trigger();
    EXPECT_EQ(w->Panel7->text(), QString());
    EXPECT_TRUE(requests.isEmpty());
    QTest::mouseClick(w->Panel7, Qt::LeftButton);
    EXPECT_TRUE(requests.isEmpty());
  }

  s.locate(L("Mal_Kodu"), L("K1"));
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->SiparisDurumunda1->trigger();
    EXPECT_EQ(w->Panel7->text(), L("Siparişi Var"));
    Dataset& q = DataModule2->ADOQuerySiparisler;
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(numberOf(q, L("K_Siparis")), 7);
    QTest::mouseClick(w->Panel7, Qt::LeftButton);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  ASSERT_EQ(requests.size(), 2);
  for (const WindowRequest& r : requests) {
    EXPECT_EQ(r.key.toString(), L("K1"));
    EXPECT_EQ(r.showing, Showing::Modal);
  }
}

// The address button copies the chosen address (result 1) or the card's
// own (result 4) into the saved header; a cancelled note keeps its address
// and says why; a customer without a card opens nothing.
TEST_P(IrsaliyeGezinti, TheDeliveryAddressComesFromTheCustomer) {
  db->exec(
      L("INSERT INTO Adres (Musteri_no, Adres_Tip, Adres1, Adres2, Adres3, Tel, Semt, Ilce, Il, Fax) "
        "VALUES ('M1', 'Depo', 'Sevk 1', 'Sevk 2', 'Sevk 3', '221', 'Şişli', 'Merkez', 'Ankara', '222')"));
  const char* const fields[] = {"Telefon", "Adres1", "Adres2", "Semt", "Ilce", "Il", "Fax"};
  const struct {
    int result;
    const char* iptal;
    QStringList expected;
  } cases[] = {
      {1, "False", {"221", "Sevk 1", "Sevk 2 Sevk 3", "Şişli", "Merkez", "Ankara", "222"}},
      {4, "False", {"111", "Kart 1", "Kart 2", "Moda", "Kadıköy", "İstanbul", "112"}},
      {1, "True", {"", "", "", "", "", "", ""}},
      {4, "True", {"", "", "", "", "", "", ""}},
      {0, "False", {"", "", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    const qint64 h = note({daysAgo(1), "1", "C1", "P1", "Toptan Satış", c.iptal});
    TFormIrsaliye* w = FormIrsaliye ? FormIrsaliye : open();
    ASSERT_NE(w, nullptr);
    w->Kayit_Goster(h);
    NoticeRecorder notices;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      EXPECT_NE(qobject_cast<TFormAdres_Ara*>(&d), nullptr);
      showActive(&d);
      d.done(c.result);
      return d.result();
    });
    w->SpeedButton9->click();
    EXPECT_TRUE(script.unused().isEmpty());
    Dataset& header = w->belge->TableSatis_Isl_Irs;
    EXPECT_FALSE(header.editing());
    QStringList stored;
    for (const char* f : fields)
      stored << db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No=:h").arg(L(f)), {{L("h"), h}}).toString();
    EXPECT_EQ(stored, c.expected) << c.result << " " << c.iptal;
    const bool refused = QString::fromLatin1(c.iptal) == L("True") && c.result != 0;
    EXPECT_EQ(notices.notices, refused
                                   ? QStringList{L("İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!")}
                                   : QStringList{})
        << c.result << " " << c.iptal;
    if (c.result == 1 && QString::fromLatin1(c.iptal) == L("False")) screenshot(w, L("irsaliye_gezinti"));
  }

  // A number without a card opens no picker.
  const qint64 h = note({daysAgo(1), "2"});
  db->exec(L("UPDATE Satis_Islem SET Musteri_No='YOK' WHERE Kayit_No=:h"), {{L("h"), h}});
  FormIrsaliye->Kayit_Goster(h);
  dialogs::Script script;
  FormIrsaliye->SpeedButton9->click();
  EXPECT_TRUE(script.shown().isEmpty());
}
