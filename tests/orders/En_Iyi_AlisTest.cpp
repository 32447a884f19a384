// The best purchase prices and the quota tables, opened from the order
// window's commands (and the delivery note's and invoice's) as the program
// opens them, on both engines: the lowest purchase of the price history
// with its suppliers, currencies, factors and dates; the repricing at a
// factor with its refusals; the quota status in base units; the quotas
// made once from an order.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "accounts/MusAra.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "invoices/Satis_Islem.h"
#include "orders/En_Iyi_Alis.h"
#include "orders/OrderWindowFixture.h"
#include "orders/Siparis_Penceresi.h"
#include "platform/Dialogs.h"

namespace {

class EnIyiAlis : public OrderWindowTest {
 protected:
  void SetUp() override {
    OrderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    savedMiktar_ = Miktar_Formati;
    Miktar_Formati = L("#,##0.00");
    currencies();  // TL 1, USD 30, EUR 33; no GBP
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('T3', 'Üçüncü Tedarikçi', 'T3')"));
    unit(L("K1"), L("Koli"), 12);
    unit(L("K2"), L("Koli"), 12);
  }
  void TearDown() override {
    Miktar_Formati = savedMiktar_;
    OrderWindowTest::TearDown();
  }

  // A purchase of the price history, gunOnce days ago.
  void history(const char* firma, const char* kod, double fiyat, const char* doviz, const QVariant& katSayi,
               int gunOnce) {
    db->exec(L("INSERT INTO Fiyat_Takip (Mal_Kodu, Firma_Kod, Fiyat, Doviz, Kat_Sayi, Tarih) "
               "VALUES (:k, :f, :p, :d, :s, :t)"),
             {{L("k"), L(kod)},
              {L("f"), L(firma)},
              {L("p"), fiyat},
              {L("d"), L(doviz)},
              {L("s"), katSayi},
              {L("t"), QDateTime(QDate::currentDate().addDays(-gunOnce), QTime())}});
  }

  // The command run; its dialog handed to `work`; the messages shown on the
  // way, as "caption: text".
  static QStringList run(QAction* command, const std::function<void(TFormEn_Iyi_Alis&)>& work) {
    dialogs::Script script;
    bool opened = false;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormEn_Iyi_Alis*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      opened = true;
      showActive(f);
      work(*f);
      return int(QDialog::Rejected);
    });
    command->trigger();
    EXPECT_TRUE(opened) << command->objectName().toStdString();
    return messages(script);
  }
  static QStringList messages(const dialogs::Script& script) {
    QStringList said;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog && s.kind != dialogs::Kind::Question) said << s.caption + L(": ") + s.text;
    return said;
  }
  // A button clicked with the answers queued; the messages it showed.
  static QStringList click(QAbstractButton* b, std::initializer_list<dialogs::Answer> answers = {}) {
    dialogs::Script script;
    for (dialogs::Answer a : answers) script.answer(a);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(script.unused().isEmpty()) << b->objectName().toStdString();
    return messages(script);
  }

  QVariant lineValue(Siparis_Penceresi* w, const char* kod, const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Islem_No = :h AND Mal_Kodu = :k").arg(L(column)),
                      {{L("h"), w->belge->kayitNo()}, {L("k"), L(kod)}});
  }
  double quota(const char* kod, const char* cari) {
    return db
        ->scalar(L("SELECT Miktar FROM Stok_Kota_Tablo WHERE Stok_Kodu = :k AND Musteri_Kodu = :m"),
                 {{L("k"), L(kod)}, {L("m"), L(cari)}})
        .toDouble();
  }
  // A header of account M1 of a kind, and a stock line on it.
  qint64 header(const QString& kind, const char* cari = "M1") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Fatura_Tarih, Kalan_Banka, "
               "Kdv_Ayri, Faturalandi) VALUES (:t, :c, 'Ali', :c, :d, :d, 'False', 'B', 'FATURALANDI')"),
             {{L("t"), kind}, {L("c"), L(cari)}, {L("d"), QDateTime(QDate::currentDate(), QTime())}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    return h;
  }
  void stockLine(qint64 h, const QString& kind, const char* kod, double miktar, const char* birim, const char* yon,
                 const char* stok = "EVET") {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Stok, "
               "Genel_Islem, Fiyat, Fiyat_Kur, Sira_Numarasi) VALUES (:h, :t, :k, :a, :m, :b, :s, :y, 10, 'TL', 1)"),
             {{L("h"), h},
              {L("t"), kind},
              {L("k"), L(kod)},
              {L("a"), kod == std::string("K1") ? L("Elma") : L("Armut")},
              {L("m"), miktar},
              {L("b"), L(birim)},
              {L("s"), L(stok)},
              {L("y"), L(yon)}});
  }
  static QVector<QStringList> rows(const QTableWidget* grid) {
    QVector<QStringList> out;
    for (int r = 0; r < grid->rowCount(); ++r) out << row(grid, r);
    return out;
  }
  // The quota status listed in the dialog of the command.
  QVector<QStringList> listed(QAction* command) {
    QVector<QStringList> out;
    const QStringList said = run(command, [&](TFormEn_Iyi_Alis& f) {
      EXPECT_EQ(f.windowTitle(), L("Stok Kota Tablosu"));
      EXPECT_FALSE(f.BitBtn1->isEnabled());
      EXPECT_FALSE(f.BitBtn3->isEnabled());
      EXPECT_FALSE(f.BitBtn5->isEnabled());
      ASSERT_TRUE(f.BitBtn4->isEnabled());
      EXPECT_TRUE(click(f.BitBtn4).isEmpty());
      EXPECT_EQ(titles(f.StringGrid1),
                (QStringList{L("Ürün Kodu"), L("Ürün Adı"), L("Giriş"), L("Çıkış"), L("Kalan"), L("Kota")}));
      out = rows(f.StringGrid1);
      // One listing per opening.
      EXPECT_FALSE(f.BitBtn4->isEnabled());
      EXPECT_EQ(f.size(), QSize(813, 590));
      screenshot(f, "kota_durumu");
    });
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
    return out;
  }

  QString savedMiktar_;
};
BALMO_ON_BOTH_ENGINES(EnIyiAlis);

// K1's history: A 10 USD (300 TL), B 280 TL, C 8 EUR (264 TL, the latest),
// G 264 TL as well but older, D 500 TL without a factor, a row without a
// supplier at 100 TL and one of 1 GBP that Para does not know: C wins.
// K2 has no history and keeps its line as it was. The repricing refuses a
// factor that is no number, does nothing unticked or answered No, and at
// 1,2 gives K1 9,6 EUR through the line's pricing; K2 is left alone and
// named. Each command is one transaction.
TEST_P(EnIyiAlis, BestPricesAndTheRepricing) {
  history("T1", "K1", 10, "USD", 1, 10);
  history("T2", "K1", 280, "TL", 1, 9);
  history("T3", "K1", 8, "EUR", 1, 1);
  history("T6", "K1", 264, "TL", 1, 5);
  history("T4", "K1", 500, "TL", QVariant(QVariant::Double), 2);
  history("", "K1", 100, "TL", 1, 0);
  history("T5", "K1", 1, "GBP", 1, 0);
  Siparis_Penceresi* w = open("Al5Click");
  ASSERT_NE(w, nullptr);
  newDocument(w);
  newLine(w, "2", "K1");
  newLine(w, "3", "K2");
  const double k1Fiyat = lineValue(w, "K1", "Fiyat").toDouble();
  const double k2Fiyat = lineValue(w, "K2", "Fiyat").toDouble();
  const QString k2Kur = lineValue(w, "K2", "Fiyat_Kur").toString();

  const QStringList said = run(w->dxBarButton15, [&](TFormEn_Iyi_Alis& f) {
    EXPECT_EQ(f.windowTitle(), L("En İyi Alış Fiyat Takibi"));
    EXPECT_TRUE(f.BitBtn1->isEnabled());
    EXPECT_TRUE(f.BitBtn3->isEnabled());
    EXPECT_FALSE(f.BitBtn4->isEnabled());
    EXPECT_FALSE(f.BitBtn5->isEnabled());
    EXPECT_FALSE(f.SpeedButton1->isEnabled());
    EXPECT_EQ(f.dxCalcEdit1->text(), L("1"));

    const quint64 before = DataModule1->ADOZNT.transactionNumber();
    EXPECT_TRUE(click(f.BitBtn1).isEmpty());
    EXPECT_EQ(DataModule1->ADOZNT.transactionNumber() - before, 1u);
    EXPECT_EQ(f.ProgressBar1->value(), 100);
    EXPECT_EQ(f.Label1->text(), L("K2/Armut"));
    EXPECT_EQ(lineValue(w, "K1", "A_Firma_Kodu").toString(), L("T3"));
    EXPECT_EQ(lineValue(w, "K1", "A_Firma_Adi").toString(), L("Üçüncü Tedarikçi"));
    EXPECT_DOUBLE_EQ(lineValue(w, "K1", "A_Fiyat").toDouble(), 8);
    EXPECT_EQ(lineValue(w, "K1", "A_Fiyat_Doviz").toString(), L("EUR"));
    EXPECT_TRUE(lineValue(w, "K2", "A_Fiyat_Doviz").toString().isEmpty());
    EXPECT_TRUE(lineValue(w, "K2", "A_Fiyat").isNull());
    // The window's lines show what was written, their current line kept.
    EXPECT_EQ(textOf(s(w), L("Mal_Kodu")), L("K2"));
    ASSERT_TRUE(s(w).locate(L("Mal_Kodu"), L("K1")));
    EXPECT_EQ(textOf(s(w), L("A_Firma_Kodu")), L("T3"));

    // Refused or left: nothing changes.
    const struct {
      bool ticked;
      const char* factor;
      std::initializer_list<dialogs::Answer> answers;
      QStringList said;
    } refused[] = {
        {false, "1,2", {}, {}},
        {true, "abc", {}, {L("Aktarım İşlemi: Katsayı Olarak Geçerli Bir Sayı Giriniz...!")}},
        {true, "", {}, {L("Aktarım İşlemi: Katsayı Olarak Geçerli Bir Sayı Giriniz...!")}},
        {true, "1,2", {dialogs::Answer::No}, {}},
    };
    for (const auto& c : refused) {
      SCOPED_TRACE(testing::Message() << c.ticked << " '" << c.factor << "'");
      if (f.CheckBox1->isChecked() != c.ticked) QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
      ASSERT_EQ(f.CheckBox1->isChecked(), c.ticked);
      retype(f.dxCalcEdit1, L(c.factor));
      EXPECT_EQ(click(f.BitBtn3, c.answers), c.said);
      EXPECT_DOUBLE_EQ(lineValue(w, "K1", "Fiyat").toDouble(), k1Fiyat);
      EXPECT_EQ(lineValue(w, "K1", "Fiyat_Kur").toString(), L("TL"));
    }

    retype(f.dxCalcEdit1, L("1,2"));
    const quint64 beforeRepricing = DataModule1->ADOZNT.transactionNumber();
    EXPECT_EQ(click(f.BitBtn3, {dialogs::Answer::Yes}),
              QStringList{L("Aktarım İşlemi: En İyi Alış Fiyatı Bulunmayan Satırların Fiyatı Değiştirilmedi:\n"
                            "K2 Armut")});
    EXPECT_EQ(DataModule1->ADOZNT.transactionNumber() - beforeRepricing, 1u);
  });
  EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
  EXPECT_NEAR(lineValue(w, "K1", "Fiyat").toDouble(), 9.6, 1e-9);
  EXPECT_EQ(lineValue(w, "K1", "Fiyat_Kur").toString(), L("EUR"));
  EXPECT_DOUBLE_EQ(lineValue(w, "K2", "Fiyat").toDouble(), k2Fiyat);
  EXPECT_EQ(lineValue(w, "K2", "Fiyat_Kur").toString(), k2Kur);
  // The header took the lines' totals.
  const double toplam =
      db->scalar(L("SELECT Toplam_Fiyat FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), w->belge->kayitNo()}})
          .toDouble();
  EXPECT_NEAR(toplam, 2 * 9.6 * 33 + 3 * k2Fiyat, 1e-6);
}

// The dialog opened without the order window's document (a request of
// another window) leaves the best prices alone.
TEST_P(EnIyiAlis, BestPricesNeedTheOrderWindow) {
  WindowRequest r{L("TFormEn_Iyi_Alis")};
  r.mode = L("En_Iyi_Alis");
  std::unique_ptr<QWidget> d(windows::create(r));
  auto* f = qobject_cast<TFormEn_Iyi_Alis*>(d.get());
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->BitBtn1->isEnabled());
  EXPECT_FALSE(f->BitBtn3->isEnabled());
}

// Quota 100 of K1 for M1; M1 bought 30 and took 26 pieces and 2 boxes of 12
// (50 in pieces); another account's exits, order lines (no stock) and K2
// without a quota count for nothing. The note's, the invoice's and the
// order's command each list K1: in 30, out 50, left 80. Without the
// purchase: no entry, left 50.
TEST_P(EnIyiAlis, TheQuotaStatusOfEachOpener) {
  db->exec(
      L("INSERT INTO Stok_Kota_Tablo (Stok_Kodu, Stok_Adi, Musteri_Kodu, Musteri_Adi, Miktar) "
        "VALUES ('K1', 'Elma', 'M1', 'Ali', 100)"));
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M2', 'Veli', 'M2')"));
  db->exec(
      L("INSERT INTO Stok_Kota_Tablo (Stok_Kodu, Stok_Adi, Musteri_Kodu, Musteri_Adi, Miktar) "
        "VALUES ('K1', 'Elma', 'M2', 'Veli', 7)"));
  const qint64 alis = header(Islem_Faturali_Alis);
  stockLine(alis, Islem_Faturali_Alis, "K1", 30, "Adet", "Giriş");
  const qint64 not_ = header(Islem_Toptan_Satis);
  stockLine(not_, Islem_Toptan_Satis, "K1", 26, "Adet", "Çıkış");
  stockLine(not_, Islem_Toptan_Satis, "K1", 2, "Koli", "Çıkış");
  stockLine(not_, Islem_Toptan_Satis, "K2", 3, "Adet", "Çıkış");
  const qint64 baska = header(Islem_Toptan_Satis, "M2");
  stockLine(baska, Islem_Toptan_Satis, "K1", 1000, "Adet", "Çıkış");
  const qint64 siparisSatiri = header(Islem_Toptan_Satis);
  stockLine(siparisSatiri, Islem_Toptan_Satis, "K1", 500, "Adet", "Çıkış", "HAYIR");

  const QVector<QStringList> full{{L("K1"), L("Elma"), L("30,00"), L("50,00"), L("80,00"), L("100,00")}};
  mainWindow();
  {
    SCOPED_TRACE("delivery note");
    ASSERT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
    TFormIrsaliye* note = FormIrsaliye;
    ASSERT_NE(note, nullptr);
    showActive(note);
    note->Kayit_Goster(not_);
    EXPECT_EQ(listed(note->StokKotaTablosu1), full);
  }
  {
    SCOPED_TRACE("invoice");
    ASSERT_TRUE(frame->runCommand(L("MalAlFaturas1Click")));
    TFormSatis_Islem* invoice = FormSatis_Islem;
    ASSERT_NE(invoice, nullptr);
    invoice->Kayit_Goster(alis);
    showActive(invoice, invoice->DBGrid1->view());
    EXPECT_EQ(listed(invoice->StokKota1), full);
  }
  {
    SCOPED_TRACE("order");
    Siparis_Penceresi* w = open("Al5Click");
    ASSERT_NE(w, nullptr);
    newDocument(w);
    newLine(w, "4", "K1");
    EXPECT_EQ(listed(w->StokKotaTablosu1), full);
  }
  db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), alis}});
  {
    SCOPED_TRACE("exits only");
    ASSERT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
    TFormIrsaliye* note = FormIrsaliye;
    ASSERT_NE(note, nullptr);
    showActive(note);
    note->Kayit_Goster(not_);
    EXPECT_EQ(listed(note->StokKotaTablosu1),
              (QVector<QStringList>{{L("K1"), L("Elma"), L(""), L("50,00"), L("50,00"), L("100,00")}}));
  }
}

// "Kota Tablosu Oluştur" on an order of 20 pieces of K1 and 2 boxes of K2:
// No, and Yes without an account, write nothing; with M1 picked K1's quota
// of 100 becomes 120, K2 gets a quota of 24 pieces, and the order is
// marked. The window shows the order again with the command disabled;
// the mark refuses a second run; a new order takes the command again.
TEST_P(EnIyiAlis, QuotasAreMadeOnceFromAnOrder) {
  db->exec(
      L("INSERT INTO Stok_Kota_Tablo (Stok_Kodu, Stok_Adi, Musteri_Kodu, Musteri_Adi, Miktar) "
        "VALUES ('K1', 'Elma', 'M1', 'Ali', 100)"));
  Siparis_Penceresi* w = open("Al5Click");
  ASSERT_NE(w, nullptr);
  newDocument(w);
  newLine(w, "20", "K1");
  newLine(w, "2", "K2");
  const qint64 siparis = w->belge->kayitNo();
  db->exec(L("UPDATE Satis_Alt SET Miktar_Birim = 'Koli' WHERE Islem_No = :h AND Mal_Kodu = 'K2'"),
           {{L("h"), siparis}});
  EXPECT_TRUE(w->dxBarButton14->isEnabled());

  const QStringList said = run(w->dxBarButton14, [&](TFormEn_Iyi_Alis& f) {
    EXPECT_EQ(f.windowTitle(), L("Stok Kota Tablosu"));
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    EXPECT_FALSE(f.BitBtn3->isEnabled());
    EXPECT_FALSE(f.BitBtn4->isEnabled());
    EXPECT_TRUE(f.SpeedButton1->isEnabled());
    ASSERT_TRUE(f.BitBtn5->isEnabled());
    EXPECT_TRUE(click(f.BitBtn5, {dialogs::Answer::No}).isEmpty());
    EXPECT_EQ(click(f.BitBtn5, {dialogs::Answer::Yes}),
              QStringList{L("Kota Tablosu: Cari Kart Belirtmeden Kota Tablosu Belirtemezsiniz...!")});
    EXPECT_DOUBLE_EQ(quota("K1", "M1"), 100);

    // F5 asks the account search.
    {
      dialogs::Script script;
      script.onDialog([](QDialog& d) {
        auto* m = qobject_cast<TFormMusAra*>(&d);
        EXPECT_NE(m, nullptr);
        if (!m) return int(QDialog::Rejected);
        showActive(m);
        retype(m->EditMusNo, L("M1"));
        m->accept();
        return m->result();
      });
      f.activateWindow();
      QTest::keyClick(&f, Qt::Key_F5);
      EXPECT_TRUE(script.unused().isEmpty());
    }
    EXPECT_EQ(f.Edit1->text(), L("Ali"));
    EXPECT_EQ(f.Edit2->text(), L("M1"));
    EXPECT_FALSE(f.Edit2->isVisible());
    EXPECT_EQ(click(f.BitBtn5, {dialogs::Answer::Yes}), QStringList{L("Aktarım İşlemi: Aktarım İşlemi Tamamlandı")});
    EXPECT_FALSE(f.BitBtn5->isEnabled());
  });
  EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
  EXPECT_DOUBLE_EQ(quota("K1", "M1"), 120);
  EXPECT_DOUBLE_EQ(quota("K2", "M1"), 24);
  EXPECT_EQ(db->scalar(L("SELECT Stok_Adi || '/' || Musteri_Adi || '/' || Birim FROM Stok_Kota_Tablo "
                         "WHERE Stok_Kodu = 'K2'"))
                .toString(),
            L("Armut/Ali/Adet"));
  EXPECT_EQ(
      db->scalar(L("SELECT Toplam_Fiyat_Kur FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), siparis}}).toString(),
      L("M1"));
  EXPECT_EQ(w->belge->kayitNo(), siparis);
  EXPECT_EQ(textOf(h(w), L("Toplam_Fiyat_Kur")), L("M1"));
  EXPECT_FALSE(w->dxBarButton14->isEnabled());

  // Asked again all the same (another workstation, a stale window): refused whole.
  try {
    Kota_Olustur(DataModule1->ADOZNT, siparis, L("M1"), L("Ali"));
    ADD_FAILURE() << "a marked order made its quotas again";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("Bu Siparişin Kota Tablosu Daha Önce Oluşturulmuş...!"));
  }
  EXPECT_DOUBLE_EQ(quota("K1", "M1"), 120);

  newDocument(w);
  EXPECT_TRUE(w->dxBarButton14->isEnabled());
  // Back on the marked order: disabled again.
  w->Kayit_Goster(siparis);
  EXPECT_FALSE(w->dxBarButton14->isEnabled());
}

}  // namespace
