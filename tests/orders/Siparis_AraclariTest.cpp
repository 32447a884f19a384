// The order window's commands over the whole order, from its menu as the
// program opens it, on both engines: "Risk Limit Kontrolü" with the
// customer's open received orders, "Siparişi Veren Firmaya Mail Gönder"
// through the mail relay, and "Fiyat ve Kar Değişikliği" over every line.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include "data/DataModule4.h"
#include "data/Passwords.h"
#include "documents/Top_Dov_Deg.h"
#include "fixtures/Notices.h"
#include "fixtures/TestHttpServer.h"
#include "orders/OrderWindowFixture.h"
#include "orders/Siparis_Araclari.h"
#include "platform/Workstation.h"

namespace {

class SiparisAraclari : public OrderWindowTest {
 protected:
  // A received wholesale order of M1 with one K1 line of the quantity.
  Siparis_Penceresi* order(const char* miktar) {
    Siparis_Penceresi* w = open("ToptanVerilenSipari1Click");
    if (!w) return nullptr;
    newDocument(w);
    newLine(w, miktar);
    return w;
  }
  qint64 line(Siparis_Penceresi* w) { return valueOf(s(w), L("Kayit_No")).toLongLong(); }
  QVariant col(qint64 satir, const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Kayit_No = :k").arg(L(column)), {{L("k"), satir}});
  }
  // The messages a command showed.
  static QStringList run(QAction* a, dialogs::Script& script) {
    a->trigger();
    QStringList said;
    for (const dialogs::Shown& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) said << m.caption + L(": ") + m.text;
    return said;
  }
  void limit(double kredi, const char* kur = "TL") {
    db->exec(L("UPDATE Musteri SET Soyad = 'Veli', Kredi_Limit = :l, Kredi_Kur = :k WHERE Cari_Kod = 'M1'"),
             {{L("l"), kredi}, {L("k"), L(kur)}});
  }
  // A balance on the account's ledger.
  void ledger(double borc) {
    db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Doviz, Borc, Alacak, Borc_TL, Alacak_TL, Kayit_Tur) "
               "VALUES ('M1', 'Cari', 'TL', :b, 0, :b, 0, 'A')"),
             {{L("b"), borc}});
  }
};
BALMO_ON_BOTH_ENGINES(SiparisAraclari);

// The open amount of the customer's received orders is what their lines
// still owe: 10 at 118 with 4 delivered owe 708; a line of quantity 0
// counts its whole amount instead of failing the sum.
TEST_P(SiparisAraclari, TheOpenOrdersOweWhatIsNotDelivered) {
  db->exec(L("UPDATE Stok SET Satis_Fiyat1 = 100 WHERE Mal_Kodu = 'K1'"));
  Siparis_Penceresi* w = order("10");
  ASSERT_NE(w, nullptr);
  const qint64 satir = line(w);
  EXPECT_NEAR(col(satir, "Kalan").toDouble(), 1180, 1e-9);
  db->exec(L("UPDATE Satis_Alt SET Iade = 4 WHERE Kayit_No = :k"), {{L("k"), satir}});
  EXPECT_NEAR(Acik_Siparis_Tutari(*w->belge, L("M1")), 708, 1e-9);
  db->exec(L("UPDATE Satis_Alt SET Miktar = 0 WHERE Kayit_No = :k"), {{L("k"), satir}});
  EXPECT_NEAR(Acik_Siparis_Tutari(*w->belge, L("M1")), 1180, 1e-9);
  EXPECT_EQ(Acik_Siparis_Tutari(*w->belge, L("YOK")), 0);
}

// The limit against the account's risk plus the open received orders: a
// limit of 1000 with 700 on the account and 400 open is over by 100; within
// the limit, or without one, nothing is said.
TEST_P(SiparisAraclari, TheRiskLimitCountsTheOpenOrders) {
  // 40 TL without VAT: 10 of them owe 400.
  db->exec(L("UPDATE Stok SET Satis_Fiyat1 = 40, Kdv_Orani = 0 WHERE Mal_Kodu = 'K1'"));
  ledger(700);
  Siparis_Penceresi* w = order("10");
  ASSERT_NE(w, nullptr);
  const struct {
    double limit;
    bool over;
  } cases[] = {{1000, true}, {1100, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    limit(c.limit);
    dialogs::Script script;
    const QStringList said = run(w->dxBarButton18, script);
    if (!c.over) {
      EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
      continue;
    }
    const QString crlf = L("\r\n\r\n");
    EXPECT_EQ(said, QStringList{L("Risk Limiti: Ali Veli Risk Limitini Aştı...!") + crlf +
                                L("Belirlenen Risk Limiti..........:=1.000,00 TL") + crlf +
                                L("Şu Anki Riski...................:=1.100,00 TL") + crlf +
                                L("Geçilen Risk....................:=100,00 TL")});
    EXPECT_TRUE(Risk_Limit_Kontrol(*w->belge));
  }
}

// A cancelled order owes nothing: of two received orders of 400 TL each the
// one cancelled ("İptal Et") leaves the open amount at 400, and the risk with
// 700 on the account at 1.100 against a limit of 1000; both cancelled, 700
// is within it.
TEST_P(SiparisAraclari, ACancelledOrderIsNoOpenDemand) {
  db->exec(L("UPDATE Stok SET Satis_Fiyat1 = 40, Kdv_Orani = 0 WHERE Mal_Kodu = 'K1'"));
  ledger(700);
  limit(1000);
  Siparis_Penceresi* w = order("10");
  ASSERT_NE(w, nullptr);
  newDocument(w);
  newLine(w, "10");
  EXPECT_NEAR(Acik_Siparis_Tutari(*w->belge, L("M1")), 800, 1e-9);
  w->ptallemi1->trigger();
  ASSERT_TRUE(w->belge->iptal());
  EXPECT_NEAR(Acik_Siparis_Tutari(*w->belge, L("M1")), 400, 1e-9);
  {
    dialogs::Script script;
    const QString crlf = L("\r\n\r\n");
    EXPECT_EQ(run(w->dxBarButton18, script), QStringList{L("Risk Limiti: Ali Veli Risk Limitini Aştı...!") + crlf +
                                                         L("Belirlenen Risk Limiti..........:=1.000,00 TL") + crlf +
                                                         L("Şu Anki Riski...................:=1.100,00 TL") + crlf +
                                                         L("Geçilen Risk....................:=100,00 TL")});
  }
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'True'"));
  EXPECT_NEAR(Acik_Siparis_Tutari(*w->belge, L("M1")), 0, 1e-9);
  {
    dialogs::Script script;
    const QStringList said = run(w->dxBarButton18, script);
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
  }
}

// With "Siparişle Carileştir" on a received order owes its open amount on
// the account already (its "SPR" row): 700 on the account and an order of
// 400 are a risk of 1.100, not 1.500. The account's own check says so first,
// then the order's, both with 1.100 against the limit of 1000; a limit of
// 1200 holds, where the order counted twice would not. A cancelled order
// leaves the account and the risk.
TEST_P(SiparisAraclari, WithOrdersPostedToTheAccountTheRiskCountsThemOnce) {
  db->exec(L("UPDATE Ana_Sistem2 SET Siparile_Carilestir = 'True'"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1 = 40, Kdv_Orani = 0 WHERE Mal_Kodu = 'K1'"));
  ledger(700);
  Siparis_Penceresi* w = order("10");
  ASSERT_NE(w, nullptr);
  const QString spr = QString::number(w->belge->kayitNo()) + L("SPR") + QString::number(w->belge->kayitNo());
  ASSERT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = :k"), {{L("k"), spr}}), 1);
  limit(1000);
  {
    dialogs::Script script;
    const QStringList said = run(w->dxBarButton18, script);
    ASSERT_EQ(said.size(), 2) << said.join(L("; ")).toStdString();
    EXPECT_EQ(said[0], L("Risk Limiti: Ali Veli Risk Limitini Aştı...!\n\n"
                         "Belirlenen Risk Limiti..........:=1.000,00 TL\n\n"
                         "Şu Anki Riski...................:=1.100,00 TL\n\n"
                         "Geçilen Risk....................:=100,00 TL"));
    const QString crlf = L("\r\n\r\n");
    EXPECT_EQ(said[1], L("Risk Limiti: Ali Veli Risk Limitini Aştı...!") + crlf +
                           L("Belirlenen Risk Limiti..........:=1.000,00 TL") + crlf +
                           L("Şu Anki Riski...................:=1.100,00 TL") + crlf +
                           L("Geçilen Risk....................:=100,00 TL"));
  }
  limit(1200);
  {
    dialogs::Script script;
    const QStringList said = run(w->dxBarButton18, script);
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
    EXPECT_FALSE(Risk_Limit_Kontrol(*w->belge));
  }
  limit(750);
  w->ptallemi1->trigger();
  ASSERT_TRUE(w->belge->iptal());
  {
    dialogs::Script script;
    const QStringList said = run(w->dxBarButton18, script);
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
  }
}

// The confirmation mail: the text of two lines exactly, the file it goes in
// handed to the relay for the card's address under "Sipariş Kabul"; a card
// without an address, or no card, says so and sends nothing.
TEST_P(SiparisAraclari, TheOrderConfirmationGoesThroughTheRelay) {
  TestHttpServer server;
  db->exec(L("UPDATE Ana_Sistem2 SET Mail_Sistem_Adresi = 'FRM-7', Mail_Servis_Adresi = :s"),
           {{L("s"), server.address()}});
  DataModule1->ADOQueryAna_Sistem2.close();
  DataModule1->ADOQueryAna_Sistem2.open();
  workstation::settings().remove(QLatin1String(TDataModule4::secondRelaySetting));
  db->exec(L("UPDATE Musteri SET Soyad = 'Veli' WHERE Cari_Kod = 'M1'"));
  Siparis_Penceresi* w = order("2");
  ASSERT_NE(w, nullptr);
  newLine(w, "1,5", "K2");
  EXPECT_EQ(Siparis_Mail_Metni(*w->belge), L("Sayın Ali \r\n Siparişiniz Aşağıda Belirtildiği Gibidir...\r\n"
                                             "\r\nElma\t\t\t\t\t\t2\t\tAdet"
                                             "\r\nArmut\t\t\t\t\t\t1,5\t\tAdet"));
  {
    dialogs::Script script;
    EXPECT_EQ(run(w->dxBarButton17, script),
              QStringList{L("Mail Gönderim: Müşteri Kartında Yetkili E-Mail Adresi Belirtilmemiş...!")});
    EXPECT_TRUE(server.requests().isEmpty());
  }
  db->exec(L("UPDATE Musteri SET Yetkili_Email = 'ali@musteri.com.tr' WHERE Cari_Kod = 'M1'"));
  {
    dialogs::Script script;
    run(w->dxBarButton17, script);
    ASSERT_EQ(server.requests().size(), 1);
    const auto parts = TestHttpServer::formParts(server.requests().first());
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(QString::fromUtf8(parts[0].body), Siparis_Mail_Metni(*w->belge));
    EXPECT_EQ(QString::fromUtf8(parts[1].body), L("Sipariş Kabul"));
    EXPECT_EQ(parts[2].body, "ali@musteri.com.tr");
  }
  db->exec(L("DELETE FROM Musteri"));
  {
    dialogs::Script script;
    EXPECT_EQ(run(w->dxBarButton17, script), QStringList{L("Kayıt Hatası: Belirtilen Müşteri Bulunamadı")});
    EXPECT_EQ(server.requests().size(), 1);
  }
}

// "Fiyat ve Kar Değişikliği" into USD converts the lines in TL at the order's
// own rate and leaves those already in USD; closed with "İptal" it changes
// no price. A cancelled order is refused in its words.
TEST_P(SiparisAraclari, ThePriceChangeConvertsTheOtherCurrenciesAtTheOrdersRate) {
  currencies();
  db->exec(L("UPDATE Stok SET Satis_Fiyat1 = 2, Satis_Kur1 = 'USD' WHERE Mal_Kodu = 'K2'"));
  Siparis_Penceresi* w = order("1");
  ASSERT_NE(w, nullptr);
  const qint64 tl = line(w);
  newLine(w, "1", "K2");
  const qint64 usd = line(w);
  db->exec(L("UPDATE Islem_Kur SET Kur = 25 WHERE Islem_No = :k AND Kisaltma = 'USD'"), {{L("k"), w->belge->kayitNo()}});
  w->belge->TableIslemKur.requery();
  const auto change = [&](const char* doviz, bool ok) {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* t = dynamic_cast<TFormTop_Dov_Deg*>(&d);
      EXPECT_NE(t, nullptr);
      if (!t) return int(QDialog::Rejected);
      showActive(t);
      t->ComboBox1->setCurrentIndex(t->ComboBox1->findText(L(doviz)));
      if (!ok) return int(QDialog::Rejected);
      t->BitBtn1->click();
      return t->result();
    });
    w->dxBarButton19->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
  };
  change("USD", false);
  EXPECT_EQ(col(tl, "Fiyat_Kur").toString(), L("TL"));
  EXPECT_DOUBLE_EQ(col(tl, "Fiyat").toDouble(), 10);

  change("USD", true);
  EXPECT_EQ(col(tl, "Fiyat_Kur").toString(), L("USD"));
  EXPECT_DOUBLE_EQ(col(tl, "Fiyat").toDouble(), 0.4);
  EXPECT_NEAR(col(tl, "TLTutar").toDouble(), 10, 1e-9);
  EXPECT_DOUBLE_EQ(col(usd, "Fiyat").toDouble(), 2);
  EXPECT_EQ(col(usd, "Fiyat_Kur").toString(), L("USD"));
  EXPECT_FALSE(s(w).editing());

  w->ptallemi1->trigger();
  NoticeRecorder notices;
  dialogs::Script script;
  EXPECT_TRUE(run(w->dxBarButton19, script).isEmpty());
  EXPECT_EQ(notices.notices, QStringList{L("İptal Sipariş: İptal Edilmiş Siparişte Değişiklik Yapamazsınız...!")});
}

}  // namespace
