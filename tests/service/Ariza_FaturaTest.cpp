// Invoicing a repair form through the real invoice window, on a whole
// company of each engine, from the repair window's "Diğer İşlemler" as the
// user runs it: one invoice line per used part, billed service, hourly and
// travel charge, kept one per source over runs, removed when their source
// no longer qualifies; the checks and questions before anything is written;
// an open invoice window; a refusal of the invoice's rules taking the whole
// run back; a program without the invoice window; the form's own movement
// once the invoice exists; the advance and the whole charge in the books
// before and after the invoice; the posting profile the invoice needs;
// "Servis Faturasına Git".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QThread>

#include "accounts/AccountsWindows.h"
#include "data/DataModule2.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/Notices.h"
#include "fixtures/OtherWorkstation.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "service/Ariza_Form.h"
#include "service/Ariza_Odeme.h"
#include "service/ServiceWindows.h"

namespace {

class ArizaFatura : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    registerServiceWindows();
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Kdv=18, Kdv_Durum='Dahil', Tkn_Srv_Snr_Ftr='True', "
               "Musteri_Yuzde='1', Satis_Tipi='False', Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', "
               "Faturalandi='FATURALANDI', Sifir_Alti='İzin Ver'"));
    db->exec(L("UPDATE Baslangic SET Ariza_Form_No=0"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Tel, Vade_Opsiyon) "
               "VALUES ('M1', 'C1', 'ABC MARKET', 'S', 'MERKEZ 1', '111', 30)"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
    // Two parts, the billed service and the codes the hourly and travel
    // charges are invoiced under (service cards).
    for (const auto& [kod, ad, hizmet, fiyat] :
         {std::tuple{"PARCA1", "ANAKART", "False", 50.0}, std::tuple{"PARCA2", "FAN", "False", 20.0},
          std::tuple{"HZM1", "MONTAJ", "True", 0.0}, std::tuple{"SAAT", "İŞÇİLİK", "True", 0.0},
          std::tuple{"YOL", "YOL", "True", 0.0}}) {
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, "
                 "Kdv_Orani, Kalan_Mal) VALUES (:k, :a, 'Adet', :h, :f, 'TL', 'Dahil Değil', 18, 0)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("h"), L(hizmet)}, {L("f"), fiyat}});
      unit(L(kod), L("Adet"), 1);
    }
    DataModule2->TableSistem.requery();
  }
  void TearDown() override {
    closeInvoice();
    LinePickTest::TearDown();
  }

  // A saved repair form of M1: 2.5 billable hours at 100, 40 km at 2, parts
  // PARCA1 used 3 and PARCA2 used 0, the service MONTAJ billed at 118 and
  // done, and the unbilled work the hours come from.
  qint64 repairForm(const char* tamamlandi = "False", const char* aracKodu = "YOL") {
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, A_F_Keside_Yeri, Musteri_no, Car_Kod, "
               "Musteri_Ad, Musteri_Soyad, Musteri_Tel, Adres1, Il_, V_Daire, Tarih, Tamamlandi, Servis_Ucr_Doviz, "
               "Pesinat_Ucr_Doviz, Teknik_Servis_Dov, Servis_Hizmet_Kodu, Servis_Hizmet_Adi, Servis_Kdv_O, "
               "Servis_Kdv_Durum, Srv_Fat_Suresi, Srv_Saat_Ucr, Srv_Ucreti, Arac_Hizmet_Kodu, Arac_Hizmet_Adi, "
               "Yol_Kdv, Yol_Kdv_Durum, Yol_Fat_Suresi, Yol_Saat_Ucr, Yol_Ucreti, Servis_Ucr, Teknik_Servis_Bedeli, "
               "Pesinat_Ucr, Kalan_Ucr) VALUES ('Gelen Ariza', 1, '46000', '1', 'M1', 'C1', 'ABC MARKET', 'S', '111', "
               "'MERKEZ 1', 'İSTANBUL', 'KADIKÖY VD', :t, :tamam, 'TL', 'TL', 'TL', 'SAAT', 'İŞÇİLİK', 18, 'Dahil', "
               "2.5, 100, 250, :arac, 'YOL', 18, 'Dahil', 40, 2, 80, 0, 118, 0, 448)"),
             {{L("t"), QDateTime(QDate(2026, 12, 1), QTime())}, {L("tamam"), L(tamamlandi)}, {L("arac"), L(aracKodu)}});
    form = db->scalar(L("SELECT MAX(Kayit_no) FROM Ariza_Form")).toLongLong();
    db->exec(L("INSERT INTO Ariza_Kur (Islem_no, Kisaltma, Doviz, Kur) VALUES (:n, 'TL', 'Türk Lirası', 1)"),
             {{L("n"), form}});
    for (const auto& [kod, ad, miktar] : {std::tuple{"PARCA1", "ANAKART", 3.0}, std::tuple{"PARCA2", "FAN", 0.0}})
      db->exec(L("INSERT INTO Ariza_Kll_Dgst (Islem_No, Islem_Tipi, Stok_Kodu, Stok_Adi, Talep, Miktar) "
                 "VALUES (:n, 'Sarf', :k, :a, 3, :m)"),
               {{L("n"), form}, {L("k"), L(kod)}, {L("a"), L(ad)}, {L("m"), miktar}});
    parca = db->scalar(L("SELECT MIN(Kayit_no) FROM Ariza_Kll_Dgst")).toLongLong();
    db->exec(L("INSERT INTO Teknik_Servis (Islem_no, Hizmet_Kodu, Servis_Adi, Ucret, Doviz, Kdv_O, Kdv_Durum, "
               "Birim_Miktar, Kdv_Miktar, Toplam_Miktar, Durum, Son_Durum, Hesapla, Hiz_Saat, Hiz_dk) VALUES "
               "(:n, 'HZM1', 'MONTAJ', 118, 'TL', 18, 'Dahil', 100, 18, 118, 'True', 'False', 'True', 0, 0)"),
             {{L("n"), form}});
    hizmet = db->scalar(L("SELECT MAX(Kayit_no) FROM Teknik_Servis")).toLongLong();
    db->exec(L("INSERT INTO Teknik_Servis (Islem_no, Hizmet_Kodu, Servis_Adi, Ucret, Doviz, Kdv_O, Kdv_Durum, "
               "Birim_Miktar, Kdv_Miktar, Toplam_Miktar, Durum, Son_Durum, Hesapla, Hiz_Saat, Hiz_dk) VALUES "
               "(:n, 'ISC', 'İŞÇİLİK', 0, 'TL', 18, 'Dahil', 0, 0, 0, 'True', 'False', 'False', 2, 30)"),
             {{L("n"), form}});
    return form;
  }

  // The repair window as "Gelen Arızalar" opens it, on the form.
  TFormAriza_Form* repairWindow() {
    if (!frame) mainWindow();
    if (!frame->runCommand(L("GelenArzalar1Click"))) return nullptr;
    auto* w = qobject_cast<TFormAriza_Form*>(windows::findOpen(L("TFormAriza_Form")));
    if (w) showActive(w);
    return w;
  }

  // "Servis İşlemlerini Faturalandır/Güncelle" with the answers given; the
  // messages and questions shown.
  QStringList invoiceIt(TFormAriza_Form* w, const std::vector<dialogs::Answer>& answers = {}) {
    dialogs::Script script;
    for (dialogs::Answer a : answers) script.answer(a);
    showActive(w);
    EXPECT_TRUE(w->Faturalandir1->isEnabled());
    w->Faturalandir1->trigger();
    EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(L(", ")).toStdString();
    QStringList out;
    for (const dialogs::Shown& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) out << m.caption + L(": ") + m.text;
    return out;
  }
  void closeInvoice() {
    dialogs::Script quiet;
    if (QWidget* f = windows::findOpen(L("TFormSatis_Islem"))) closeWindow(f);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  qint64 invoiceNo() {
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem WHERE Ariza_Relation = :n"), {{L("n"), form}})
        .toLongLong();
  }
  int invoices() {
    return db->scalar(L("SELECT COUNT(*) FROM Satis_Islem WHERE Ariza_Relation = :n"), {{L("n"), form}}).toInt();
  }
  // The invoice's lines by source: "<kind> <source> <code> <quantity> <price>".
  QStringList invoiceLines() {
    QStringList out;
    Dataset d(db.get(), L("SELECT Iade_Birim, Irsaliyeli, Mal_Kodu, Miktar, Fiyat FROM Satis_Alt WHERE Islem_No IN "
                          "(SELECT Kayit_No FROM Satis_Islem WHERE Ariza_Relation = :n) ORDER BY Iade_Birim, Irsaliyeli"));
    d.setParam(L("n"), form);
    d.open();
    for (d.first(); !d.eof(); d.next())
      out << L("%1 %2 %3 %4 %5")
                 .arg(textOf(d, L("Iade_Birim")), source(textOf(d, L("Iade_Birim")), numberOf(d, L("Irsaliyeli"))),
                      textOf(d, L("Mal_Kodu")))
                 .arg(numberOf(d, L("Miktar")))
                 .arg(numberOf(d, L("Fiyat")));
    return out;
  }
  // A source key by its name in the expected lines.
  QString source(const QString& kind, double key) const {
    if (kind == L("Parca") && qint64(key) == parca) return L("parca");
    if (kind == L("Servis") && qint64(key) == hizmet) return L("hizmet");
    if (kind.startsWith(L("Ek-")) && qint64(key) == form) return L("form");
    return QString::number(key);
  }
  QString completed() {
    return db->scalar(L("SELECT Tamamlandi FROM Ariza_Form WHERE Kayit_no = :n"), {{L("n"), form}}).toString();
  }
  void expectInvariants() { EXPECT_EQ(fixtures::companyInvariants(*db), QStringList()); }
  // A picture of the window, when BALMO_SCREENSHOTS names a folder.
  void shot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (GetParam() != Engine::SQLite || dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w->grab().save(QString::fromLocal8Bit(dir) + L("/%1.png").arg(L(name)));
  }

  // A saved form without parts for a customer of its own (Musteri_No and
  // Cari_Kod `kod`), its advance to be paid into the desk `kasa`: the
  // service HZM1 billed at `bedel` ("Dahil", 18%) and done when bedel is
  // above 0; the hours go under SAAT with 18% added, travel under YOL with
  // 18% included, their quantities and rates typed in the charges window.
  qint64 chargedForm(const QString& kod, const QString& kasa, double bedel) {
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Tel, Vade_Opsiyon) "
               "VALUES (:k, :k, 'ABC MARKET', 'S', 'MERKEZ 1', '111', 30)"),
             {{L("k"), kod}});
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, A_F_Keside_Yeri, Musteri_no, Car_Kod, "
               "Musteri_Ad, Musteri_Soyad, Tarih, Tamamlandi, Servis_Ucr_Doviz, Pesinat_Ucr_Doviz, Teknik_Servis_Dov, "
               "Kasa_Kodu, Servis_Hizmet_Kodu, Servis_Hizmet_Adi, Servis_Kdv_O, Servis_Kdv_Durum, Arac_Hizmet_Kodu, "
               "Arac_Hizmet_Adi, Yol_Kdv, Yol_Kdv_Durum, Srv_Fat_Suresi, Srv_Saat_Ucr, Srv_Ucreti, Yol_Fat_Suresi, "
               "Yol_Saat_Ucr, Yol_Ucreti, Servis_Ucr, Teknik_Servis_Bedeli, Pesinat_Ucr, Kalan_Ucr) VALUES "
               "('Gelen Ariza', 1, '46000', '1', :k, :k, 'ABC MARKET', 'S', :t, 'False', 'TL', 'TL', 'TL', :kasa, "
               "'SAAT', 'İŞÇİLİK', 18, 'Dahil Değil', 'YOL', 'YOL', 18, 'Dahil', 0, 0, 0, 0, 0, 0, 0, :b, 0, :b)"),
             {{L("k"), kod}, {L("t"), QDateTime(QDate(2026, 12, 1), QTime())}, {L("kasa"), kasa}, {L("b"), bedel}});
    form = db->scalar(L("SELECT MAX(Kayit_no) FROM Ariza_Form")).toLongLong();
    db->exec(L("INSERT INTO Ariza_Kur (Islem_no, Kisaltma, Doviz, Kur) VALUES (:n, 'TL', 'Türk Lirası', 1)"),
             {{L("n"), form}});
    if (bedel > 0)
      db->exec(L("INSERT INTO Teknik_Servis (Islem_no, Hizmet_Kodu, Servis_Adi, Ucret, Doviz, Kdv_O, Kdv_Durum, "
                 "Birim_Miktar, Kdv_Miktar, Toplam_Miktar, Durum, Son_Durum, Hesapla, Hiz_Saat, Hiz_dk) VALUES "
                 "(:n, 'HZM1', 'MONTAJ', :b, 'TL', 18, 'Dahil', :net, :kdv, :b, 'True', 'False', 'True', 0, 0)"),
               {{L("n"), form}, {L("b"), bedel}, {L("net"), bedel / 1.18}, {L("kdv"), bedel - bedel / 1.18}});
    return form;
  }

  // "Cari Yapısı ve Ödeme" of the repair window: "Değiştir", the boxes
  // typed (empty texts are left alone), "Kaydet", "Kapat".
  void typeCharges(TFormAriza_Form* w, const QString& saat, const QString& saatUcret, const QString& km,
                   const QString& kmUcret, const QString& pesinat) {
    dialogs::Script script;
    bool driven = false;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormAriza_Odeme*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
      EXPECT_TRUE(f->form.TableAriza_Form.editing());
      for (const auto& [box, text] : {std::pair{f->DBEditSrv_Fat_Suresi, saat},
                                      {f->DBEditSrv_Saat_Ucr, saatUcret},
                                      {f->DBEditYol_Fat_Suresi, km},
                                      {f->DBEditYol_Saat_Ucr, kmUcret},
                                      {f->DBEditPesinat_Ucr, pesinat}})
        if (!text.isEmpty()) retype(box, text);
      QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
      EXPECT_FALSE(f->form.TableAriza_Form.editing());
      driven = true;
      f->BitBtn2->click();
      return f->result();
    });
    showActive(w);
    w->CariOdeme1->trigger();
    EXPECT_TRUE(driven);
    EXPECT_EQ(script.shown().size(), 1);  // the window alone, no message
  }

  // What the customer owes and what the desk holds, from the raw movement
  // rows; the form's own movement rows.
  double owed(const QString& kod) {
    return db
        ->scalar(L("SELECT COALESCE(SUM(COALESCE(Cari_Borc,0) - COALESCE(Cari_Alacak,0)), 0) FROM Cari "
                   "WHERE Car_Kod=:k"),
                 {{L("k"), kod}})
        .toDouble();
  }
  double cash(const QString& kasa) {
    return db
        ->scalar(L("SELECT COALESCE(SUM(COALESCE(Kasa_Borc,0) - COALESCE(Kasa_Alacak,0)), 0) FROM Cari "
                   "WHERE Kasa_Kodu=:k"),
                 {{L("k"), kasa}})
        .toDouble();
  }
  int formMovements(TFormAriza_Form* w) {
    return db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A=:k"), {{L("k"), w->form.hareketAnahtari()}})
        .toInt();
  }
  void invoicingSetting(const char* value) {
    db->exec(L("UPDATE Sistem SET Tkn_Srv_Snr_Ftr=:s"), {{L("s"), L(value)}});
    DataModule2->TableSistem.requery();
  }
  // The repair window opened anew (it reads the forms again, and its
  // invoicing item follows the setting) on the form.
  TFormAriza_Form* reopen() {
    if (QWidget* open = windows::findOpen(L("TFormAriza_Form"))) closeWindow(open);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TFormAriza_Form* w = repairWindow();
    if (w) EXPECT_TRUE(w->form.Kayit_Ac(form));
    return w;
  }

  qint64 form = 0, parca = 0, hizmet = 0;
};
BALMO_ON_BOTH_ENGINES(ArizaFatura);

const QStringList kArzFtrAllLines = {"Ek-Servis form SAAT 2.5 100", "Ek-Yol form YOL 40 2", "Parca parca PARCA1 3 50",
                               "Servis hizmet HZM1 1 118"};

}  // namespace

// The first run asks before it starts the invoice, completes the form and
// writes one line per source through the invoice window, which shows the
// invoice; a second run asks nothing and keeps one line per source; travel
// brought to 0 takes its line away, a service undone its own; the invoice's
// account rows and stock are those of a typed invoice, and the form's own
// movement is gone.
TEST_P(ArizaFatura, EachRunKeepsOneLinePerSourceAndRemovesWhatNoLongerQualifies) {
  repairForm();
  TFormAriza_Form* w = repairWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->form.kayitNo(), form);

  EXPECT_EQ(invoiceIt(w, {dialogs::Answer::Yes}),
            QStringList{L("Kullanılan Parça: Aktif Arıza Formu İçin Kullanılan Parçaları Girmek Üzeresiniz. Devam "
                          "Etmek İstiyomusunuz...?")});
  EXPECT_EQ(completed(), L("True"));
  EXPECT_EQ(invoices(), 1);
  EXPECT_EQ(invoiceLines(), kArzFtrAllLines);
  auto* fatura = qobject_cast<TFormSatis_Islem*>(windows::findOpen(L("TFormSatis_Islem")));
  ASSERT_NE(fatura, nullptr);
  // In front of the repair window, whole inside the frame's area (narrower
  // here than the invoice is designed), its every button there too.
  EXPECT_EQ(frame->activeChild(), fatura);
  auto* sub = qobject_cast<QMdiSubWindow*>(fatura->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(frame->childArea().contains(sub->geometry())) << sub->x() << " " << sub->width();
  for (QAbstractButton* b : fatura->findChildren<QAbstractButton*>())
    if (b->isVisibleTo(fatura) && !b->text().isEmpty())
      EXPECT_TRUE(frame->childArea().contains(QRect(b->mapTo(frame->mdiArea()->viewport(), QPoint(0, 0)), b->size())))
          << b->text().toStdString();
  EXPECT_EQ(fatura->kind(), L("Faturalı Toptan Satış"));
  EXPECT_EQ(fatura->windowTitle(), L("Faturalı Toptan Satış"));
  Dataset& h = *windows::publishedDataset(fatura, L("TableSatis_Isl"));
  EXPECT_EQ(valueOf(h, L("Kayit_No")).toLongLong(), invoiceNo());
  EXPECT_EQ(textOf(h, L("Cari_Kod")), L("C1"));
  EXPECT_EQ(textOf(h, L("Ad")), L("ABC MARKET"));
  EXPECT_EQ(textOf(h, L("Vergi_Dairesi")), L("KADIKÖY VD"));
  EXPECT_EQ(windows::publishedDataset(fatura, L("TableSatis_Alt"))->recordCount(), 4);
  EXPECT_FALSE(fatura->SpeedButton1->isEnabled());  // a repair invoice keeps its customer
  shot(frame, "Ariza_Fatura");
  // As a typed invoice: the part left the stock, the account owes the total.
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='PARCA1'")).toDouble(), -3);
  const double toplam =
      db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), invoiceNo()}}).toDouble();
  EXPECT_GT(toplam, 0);
  EXPECT_NEAR(db->scalar(L("SELECT SUM(COALESCE(Cari_Borc,0) - COALESCE(Cari_Alacak,0)) FROM Cari "
                           "WHERE Car_Kod='C1' AND Ana_Table=:k"),
                         {{L("k"), invoiceNo()}})
                  .toDouble(),
              toplam, 0.005);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE '%ARI'")).toInt(), 0);
  expectInvariants();

  const struct {
    const char* what;
    std::function<void()> change;
    QStringList lines;
  } runs[] = {
      {"again", [] {}, kArzFtrAllLines},
      {"no travel",
       [&] {
         Dataset& f = w->form.TableAriza_Form;
         f.edit();
         f.field(L("Yol_Fat_Suresi")).setValue(0);
         f.post();
       },
       {"Ek-Servis form SAAT 2.5 100", "Parca parca PARCA1 3 50", "Servis hizmet HZM1 1 118"}},
      {"service undone",
       [&] {
         // The service list of a completed form takes no edit: undone elsewhere.
         db->exec(L("UPDATE Teknik_Servis SET Durum='False' WHERE Kayit_no=:s"), {{L("s"), hizmet}});
         w->form.TableTeknik_Servis.requery();
       },
       {"Ek-Servis form SAAT 2.5 100", "Parca parca PARCA1 3 50"}},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.what);
    closeInvoice();
    r.change();
    EXPECT_EQ(invoiceIt(w), QStringList());
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(invoiceLines(), r.lines);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='PARCA1'")).toDouble(), -3);
    expectInvariants();
  }
}

// What stops before anything is written: the travel or service charge
// without its code (a warning), only unused parts (the question answered
// No), no invoice yet (the question answered No). The form stays as it was.
TEST_P(ArizaFatura, ChecksAndQuestionsStopBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    const char* sql;  // the form changed before the run
    std::vector<dialogs::Answer> answers;
    QString shown;
  } cases[] = {
      {"travel without its code", "UPDATE Ariza_Form SET Arac_Hizmet_Kodu=NULL", {},
       L("Yol Hizmet Kodu: Yol Bedeli Olan Faturalarda Yol Hizmet Kodunun Girişini Yapmadan "
         "Faturalandıramazsınız...!")},
      {"hours without the service code", "UPDATE Ariza_Form SET Servis_Hizmet_Kodu=''", {},
       L("Servis Hizmet Kodu: Servis Bedeli Olan Faturalarda Servis Hizmet Kodunun Girişini Yapmadan "
         "Faturalandıramazsınız...!")},
      {"only unused parts", "UPDATE Ariza_Kll_Dgst SET Miktar=0", {dialogs::Answer::No},
       L("Servis Hizmet Kodu: Talep Edilen Parçalardan Hiçbiri Kullanılmadı...! Devam Etmek İstiyormusunuz?")},
      {"no to the first invoice", "UPDATE Ariza_Form SET Tamamlandi='False'", {dialogs::Answer::No},
       L("Kullanılan Parça: Aktif Arıza Formu İçin Kullanılan Parçaları Girmek Üzeresiniz. Devam Etmek "
         "İstiyomusunuz...?")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    closeInvoice();
    if (frame)
      for (QWidget* open : frame->childWindows()) closeWindow(open);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db->exec(L("DELETE FROM Teknik_Servis"));
    db->exec(L("DELETE FROM Ariza_Kll_Dgst"));
    db->exec(L("DELETE FROM Ariza_Kur"));
    db->exec(L("DELETE FROM Ariza_Form"));
    repairForm();
    db->exec(L(c.sql));
    TFormAriza_Form* w = repairWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(invoiceIt(w, c.answers), QStringList{c.shown});
    EXPECT_EQ(invoices(), 0);
    EXPECT_EQ(completed(), L("False"));
    EXPECT_EQ(windows::findOpen(L("TFormSatis_Islem")), nullptr);
  }
  // A form without any part row asks nothing about parts.
  db->exec(L("DELETE FROM Ariza_Kll_Dgst"));
  TFormAriza_Form* w = repairWindow();
  w->form.TableAriza_Kll_Dgst.requery();
  EXPECT_EQ(invoiceIt(w, {dialogs::Answer::Yes}).size(), 1);
  EXPECT_EQ(invoiceLines(),
            (QStringList{"Ek-Servis form SAAT 2.5 100", "Ek-Yol form YOL 40 2", "Servis hizmet HZM1 1 118"}));
  expectInvariants();
}

// With an invoice window open the run completes the form and switches that
// window to the wholesale invoices, writing nothing; without the invoice
// window in the program the registry says so and nothing is written, the
// completion neither.
TEST_P(ArizaFatura, AnOpenOrMissingInvoiceWindowWritesNoInvoice) {
  repairForm();
  TFormAriza_Form* w = repairWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(frame->runCommand(L("MalAlFaturas1Click")));
  auto* acik = qobject_cast<TFormSatis_Islem*>(windows::findOpen(L("TFormSatis_Islem")));
  ASSERT_NE(acik, nullptr);
  EXPECT_EQ(acik->kind(), L("Faturalı Alış"));
  EXPECT_EQ(invoiceIt(w, {dialogs::Answer::Yes}).size(), 1);
  EXPECT_EQ(completed(), L("True"));
  EXPECT_EQ(invoices(), 0);
  EXPECT_EQ(acik->kind(), L("Faturalı Toptan Satış"));
  EXPECT_EQ(windows::findAllOpen(L("TFormSatis_Islem")).size(), 1);
  expectInvariants();

  closeInvoice();
  db->exec(L("UPDATE Ariza_Form SET Tamamlandi='False'"));
  w->form.TableAriza_Form.requery();
  windows::clearRegistry();
  registerServiceWindows();
  EXPECT_EQ(invoiceIt(w, {dialogs::Answer::Yes}),
            (QStringList{L("Kullanılan Parça: Aktif Arıza Formu İçin Kullanılan Parçaları Girmek Üzeresiniz. Devam "
                           "Etmek İstiyomusunuz...?"),
                         L("Faturalı Toptan Satış: \"Faturalı Toptan Satış\" penceresi programın bu sürümünde henüz "
                           "yok.")}));
  EXPECT_EQ(completed(), L("False"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), 0);
}

// A company whose kinds lack the wholesale invoice is told so by the
// invoice window, as its own kind commands tell it, and nothing is written:
// the invoice is not made under another kind, the form stays open.
TEST_P(ArizaFatura, AKindTheCompanyLacksWritesNoInvoice) {
  repairForm();
  db->exec(L("DELETE FROM Islem_Turu WHERE Islem_Turu = :t"), {{L("t"), L("Faturalı Toptan Satış")}});
  TFormAriza_Form* w = repairWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(invoiceIt(w, {dialogs::Answer::Yes}),
            (QStringList{L("Kullanılan Parça: Aktif Arıza Formu İçin Kullanılan Parçaları Girmek Üzeresiniz. Devam "
                           "Etmek İstiyomusunuz...?"),
                         L("İşlem Türü: 'Faturalı Toptan Satış' İşlem Türü Tanımlı Değil...!")}));
  EXPECT_EQ(completed(), L("False"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), 0);
  EXPECT_EQ(windows::findOpen(L("TFormSatis_Islem")), nullptr);
  expectInvariants();
}

// A line the invoice's rules refuse takes the whole run back, what was
// written before it too (the form's completion, the service's line removed,
// the part's line changed): the invoice, its lines, its account rows, the
// stock and the form as they were, and the window shows the invoice as it
// was, nothing left in editing.
TEST_P(ArizaFatura, ARefusalOfTheInvoiceLeavesItAsItWas) {
  repairForm();
  TFormAriza_Form* w = repairWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(invoiceIt(w, {dialogs::Answer::Yes}).size(), 1);
  ASSERT_EQ(invoiceLines(), kArzFtrAllLines);
  const QString cari =
      db->scalar(L("SELECT SUM(COALESCE(Cari_Borc,0)) FROM Cari WHERE Ana_Table=:k"), {{L("k"), invoiceNo()}})
          .toString();

  const struct {
    const char* what;
    double parca, yolUcret;  // the part's quantity, the travel rate
  } cases[] = {{"the first line written refused", 1e12, 2}, {"the last line written refused", 5, 1e12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    closeInvoice();
    db->exec(L("UPDATE Ariza_Kll_Dgst SET Miktar=:m WHERE Kayit_no=:p"), {{L("m"), c.parca}, {L("p"), parca}});
    db->exec(L("UPDATE Teknik_Servis SET Durum='False' WHERE Kayit_no=:s"), {{L("s"), hizmet}});
    db->exec(L("UPDATE Ariza_Form SET Tamamlandi='False', Yol_Saat_Ucr=:y"), {{L("y"), c.yolUcret}});
    w->form.TableAriza_Form.requery();
    ASSERT_EQ(w->form.kayitNo(), form);
    NoticeRecorder notices;
    EXPECT_EQ(invoiceIt(w), QStringList());
    ASSERT_EQ(notices.notices.size(), 1);
    EXPECT_TRUE(notices.notices[0].startsWith(L("Tutar Sınırı: Tutar Çok Büyük"))) << notices.notices[0].toStdString();
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(invoiceLines(), kArzFtrAllLines);
    EXPECT_EQ(db->scalar(L("SELECT SUM(COALESCE(Cari_Borc,0)) FROM Cari WHERE Ana_Table=:k"), {{L("k"), invoiceNo()}})
                  .toString(),
              cari);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='PARCA1'")).toDouble(), -3);
    EXPECT_EQ(completed(), L("False"));
    EXPECT_FALSE(w->form.TableAriza_Form.editing());
    EXPECT_EQ(textOf(w->form.TableAriza_Form, L("Tamamlandi")), L("False"));
    auto* fatura = qobject_cast<TFormSatis_Islem*>(windows::findOpen(L("TFormSatis_Islem")));
    ASSERT_NE(fatura, nullptr);
    Dataset& h = *windows::publishedDataset(fatura, L("TableSatis_Isl"));
    Dataset& s = *windows::publishedDataset(fatura, L("TableSatis_Alt"));
    EXPECT_FALSE(h.editing());
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(valueOf(h, L("Kayit_No")).toLongLong(), invoiceNo());
    EXPECT_EQ(listedColumn(s, L("Iade_Birim")), L("Parca,Servis,Ek-Servis,Ek-Yol"));
    ASSERT_TRUE(s.locate(L("Iade_Birim"), L("Parca")));
    EXPECT_DOUBLE_EQ(numberOf(s, L("Miktar")), 3);
    expectInvariants();
  }
}

// A form invoiced before the setting was turned on had its own movement:
// it goes once the invoice exists.
TEST_P(ArizaFatura, TheFormsOwnMovementGoesWithTheInvoice) {
  db->exec(L("UPDATE Sistem SET Tkn_Srv_Snr_Ftr='False'"));
  DataModule2->TableSistem.requery();
  repairForm("True");
  TFormAriza_Form* w = repairWindow();
  ASSERT_NE(w, nullptr);
  {
    Dataset& f = w->form.TableAriza_Form;
    f.edit();
    f.field(L("Pesinat_Ucr")).setValue(10);
    f.post();
  }
  const QString anahtar = w->form.hareketAnahtari();
  const auto movements = [&] {
    return db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A=:k"), {{L("k"), anahtar}}).toInt();
  };
  ASSERT_EQ(movements(), 1);
  db->exec(L("UPDATE Sistem SET Tkn_Srv_Snr_Ftr='True'"));
  DataModule2->TableSistem.requery();
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  w = repairWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(invoiceIt(w, {dialogs::Answer::Yes}).size(), 1);
  EXPECT_EQ(invoices(), 1);
  EXPECT_EQ(movements(), 0);
  expectInvariants();
}

// "Servis Faturasına Git": no invoice asks, No stops and Yes opens the
// window empty on the kind; with the invoice it opens on it without a word;
// an open window only switches to the wholesale kind.
TEST_P(ArizaFatura, GoingToTheInvoice) {
  repairForm();
  TFormAriza_Form* w = repairWindow();
  ASSERT_NE(w, nullptr);
  const auto go = [&](std::initializer_list<dialogs::Answer> answers) {
    dialogs::Script script;
    for (dialogs::Answer a : answers) script.answer(a);
    w->FaturayaGit1->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
    return int(script.shown().size());
  };
  EXPECT_EQ(go({dialogs::Answer::No}), 1);
  EXPECT_EQ(windows::findOpen(L("TFormSatis_Islem")), nullptr);
  EXPECT_EQ(go({dialogs::Answer::Yes}), 1);
  auto* f = qobject_cast<TFormSatis_Islem*>(windows::findOpen(L("TFormSatis_Islem")));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind(), L("Faturalı Toptan Satış"));
  EXPECT_TRUE(windows::publishedDataset(f, L("TableSatis_Isl"))->isEmpty());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), 0);
  closeInvoice();

  ASSERT_EQ(invoiceIt(w, {dialogs::Answer::Yes}).size(), 1);
  closeInvoice();
  EXPECT_EQ(go({}), 0);
  f = qobject_cast<TFormSatis_Islem*>(windows::findOpen(L("TFormSatis_Islem")));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(valueOf(*windows::publishedDataset(f, L("TableSatis_Isl")), L("Kayit_No")).toLongLong(), invoiceNo());
  EXPECT_EQ(windows::publishedDataset(f, L("TableSatis_Alt"))->recordCount(), 4);
  f->ALIFATURASI1Click();
  EXPECT_EQ(f->kind(), L("Faturalı Alış"));
  EXPECT_EQ(go({}), 0);
  EXPECT_EQ(f->kind(), L("Faturalı Toptan Satış"));
  EXPECT_EQ(windows::findAllOpen(L("TFormSatis_Islem")).size(), 1);
}

// Two workstations invoice the same form at once: the second waits for the
// first and writes its lines into the invoice the first made, one invoice.
TEST_P(ArizaFatura, TwoWorkstationsInvoicingTheSameFormLeaveOneInvoice) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "one writer at a time on SQLite";
  repairForm("True");
  TFormAriza_Form* w = repairWindow();
  ASSERT_NE(w, nullptr);
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  bool waited = false;
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    // The lock an invoicing run of the form takes before it reads the invoice.
    c.lockKeys(7406580, {L("Ariza_Relation\n") + QString::number(form)});
    c.exec(L("INSERT INTO Satis_Islem (Islem_Turu, Ariza_Relation, Musteri_No, Cari_Kod, Ad, Kalan_Banka, Kdv_Ayri, "
             "Faturalandi) VALUES ('Faturalı Toptan Satış', :n, 'M1', 'C1', 'ABC MARKET', 'False', 'B', 'FATURALANDI')"),
           {{L("n"), form}});
    c.exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES ((SELECT MAX(Kayit_No) FROM Satis_Islem), 'TL', 1)"));
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  // The other's invoice is not committed yet: the first-invoice question.
  EXPECT_EQ(invoiceIt(w, {dialogs::Answer::Yes}).size(), 1);
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited);
  EXPECT_EQ(invoices(), 1);
  EXPECT_EQ(invoiceLines(), kArzFtrAllLines);
  expectInvariants();
}

// The form's movement and its invoice, figures worked out by hand: before
// the invoice the form posts its advance (the desk receives it, the
// customer is credited) and, unless the company charges its repairs
// through the invoice, its whole charge, hours and travel alone included;
// the invoice then posts the charge and takes the advance over as its cash
// down payment into the same desk, and the form's own movement goes. A
// second run counts nothing twice.
TEST_P(ArizaFatura, TheAdvanceAndTheWholeChargeStayInTheBooksThroughTheInvoice) {
  const struct {
    const char* what;
    const char* setting;                                    // Tkn_Srv_Snr_Ftr while the form is saved
    double bedel;                                           // the service billed at its price, VAT included
    const char *saat, *saatUcret, *km, *kmUcret, *pesinat;  // typed in the charges window
    double owedBefore, cashBefore;
    double owedAfter;  // the desk holds the advance after the invoice
  } cases[] = {
      // 1,180 + 2.5 h × 40 + 18% (118) + 20 km × 1 (20) = 1,318, less 100 paid.
      {"charge and advance", "False", 1180, "2,5", "40", "20", "1", "100", 1218, 100, 1218},
      {"charge and advance, charged through the invoice", "True", 1180, "2,5", "40", "20", "1", "100", -100, 100, 1218},
      {"hours alone", "False", 0, "2,5", "40", "", "", "", 118, 0, 118},
      {"travel alone", "False", 0, "", "", "20", "1", "", 20, 0, 20},
      {"hours alone, charged through the invoice", "True", 0, "2,5", "40", "", "", "", 0, 0, 118},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString kod = L("C%1").arg(++n + 1), kasa = L("KASA%1").arg(n);
    const double pesinat = QString(L(c.pesinat)).isEmpty() ? 0 : QString(L(c.pesinat)).toDouble();
    invoicingSetting(c.setting);
    chargedForm(kod, kasa, c.bedel);
    TFormAriza_Form* w = reopen();
    ASSERT_NE(w, nullptr);
    typeCharges(w, L(c.saat), L(c.saatUcret), L(c.km), L(c.kmUcret), L(c.pesinat));
    EXPECT_NEAR(owed(kod), c.owedBefore, 0.005);
    EXPECT_NEAR(cash(kasa), c.cashBefore, 0.005);
    EXPECT_EQ(formMovements(w), c.owedBefore == 0 && c.cashBefore == 0 ? 0 : 1);
    expectInvariants();

    invoicingSetting("True");
    w = reopen();
    ASSERT_NE(w, nullptr);
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE(run);
      closeInvoice();
      EXPECT_EQ(invoiceIt(w, run == 1 ? std::vector{dialogs::Answer::Yes} : std::vector<dialogs::Answer>{}).size(),
                run == 1 ? 1 : 0);
      ASSERT_EQ(invoices(), 1);
      EXPECT_NEAR(owed(kod), c.owedAfter, 0.005);
      EXPECT_NEAR(cash(kasa), pesinat, 0.005);
      EXPECT_EQ(formMovements(w), 0);
      // The invoice holds the whole charge; its down payment is the advance,
      // in cash into the form's desk.
      const auto header = [&](const char* column) {
        return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No=:k").arg(L(column)), {{L("k"), invoiceNo()}});
      };
      EXPECT_NEAR(header("Genel_Toplam").toDouble(), c.owedAfter + pesinat, 0.005);
      EXPECT_NEAR(header("Pesinat").toDouble(), pesinat, 0.005);
      if (pesinat > 0) {
        EXPECT_EQ(header("Pesin_Ode_Cesit").toString(), L("Nakit"));
        EXPECT_EQ(header("Kasa_Kodu").toString(), kasa);
      }
      expectInvariants();
    }
    closeInvoice();
  }
}

// Without a posting profile the invoice would move no stock and charge no
// account. A company without a default profile, or with one that names no
// Fis_Turu row, is told so as a typed invoice is, before any question, and
// nothing is written: no invoice, no completion, the advance's movement,
// the stock and the accounts as they were. An invoice that has its own
// profile is brought up to date whatever the default; one without is told
// the same.
TEST_P(ArizaFatura, WithoutAPostingProfileNothingIsWritten) {
  repairForm();
  db->exec(L("UPDATE Ariza_Form SET Kasa_Kodu='KASA1' WHERE Kayit_no=:n"), {{L("n"), form}});
  TFormAriza_Form* w = reopen();
  ASSERT_NE(w, nullptr);
  typeCharges(w, {}, {}, {}, {}, L("100"));
  const auto books = [&] {
    return db
        ->scalar(L("SELECT COUNT(*) || ' ' || COALESCE(SUM(Cari_Borc), 0) || ' ' || COALESCE(SUM(Cari_Alacak), "
                   "0) || ' ' || COALESCE(SUM(Kasa_Borc), 0) FROM Cari"))
        .toString();
  };
  const QString before = books();
  ASSERT_EQ(formMovements(w), 1);
  const QString refused = L("Fiş Türü: Lütfen Fiş Türünü Belirleyiniz...!");
  // The command with Yes ready for the first-invoice question, which the
  // refusal comes before.
  const auto refusedRun = [&] {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    showActive(w);
    w->Faturalandir1->trigger();
    QStringList out;
    for (const dialogs::Shown& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) out << m.caption + L(": ") + m.text;
    return out;
  };
  for (const char* profile : {"", "YOK"}) {
    SCOPED_TRACE(profile);
    db->exec(L("UPDATE Sistem SET Faturalandi=:p"), {{L("p"), L(profile)}});
    DataModule2->TableSistem.requery();
    EXPECT_EQ(refusedRun(), QStringList{refused});
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), 0);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt")).toInt(), 0);
    EXPECT_EQ(windows::findOpen(L("TFormSatis_Islem")), nullptr);
    EXPECT_EQ(completed(), L("False"));
    EXPECT_FALSE(w->form.TableAriza_Form.editing());
    EXPECT_EQ(books(), before);
    EXPECT_EQ(formMovements(w), 1);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='PARCA1'")).toDouble(), 0);
    expectInvariants();
  }

  // Invoiced under the company's profile, the invoice keeps it: a later run
  // brings it up to date with no default.
  db->exec(L("UPDATE Sistem SET Faturalandi='FATURALANDI'"));
  DataModule2->TableSistem.requery();
  ASSERT_EQ(invoiceIt(w, {dialogs::Answer::Yes}).size(), 1);
  ASSERT_EQ(invoices(), 1);
  EXPECT_EQ(db->scalar(L("SELECT Faturalandi FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), invoiceNo()}}).toString(),
            L("FATURALANDI"));
  closeInvoice();
  db->exec(L("UPDATE Sistem SET Faturalandi=''"));
  DataModule2->TableSistem.requery();
  db->exec(L("UPDATE Ariza_Kll_Dgst SET Miktar=2 WHERE Kayit_no=:p"), {{L("p"), parca}});
  w->form.TableAriza_Kll_Dgst.requery();
  EXPECT_EQ(invoiceIt(w), QStringList());
  EXPECT_EQ(invoiceLines(), (QStringList{"Ek-Servis form SAAT 2.5 100", "Ek-Yol form YOL 40 2",
                                         "Parca parca PARCA1 2 50", "Servis hizmet HZM1 1 118"}));
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='PARCA1'")).toDouble(), -2);
  expectInvariants();

  // An invoice without a profile of its own is refused the same way.
  closeInvoice();
  db->exec(L("UPDATE Satis_Islem SET Faturalandi='' WHERE Kayit_No=:k"), {{L("k"), invoiceNo()}});
  db->exec(L("UPDATE Sistem SET Faturalandi='FATURALANDI'"));
  DataModule2->TableSistem.requery();
  db->exec(L("UPDATE Ariza_Kll_Dgst SET Miktar=1 WHERE Kayit_no=:p"), {{L("p"), parca}});
  w->form.TableAriza_Kll_Dgst.requery();
  EXPECT_EQ(refusedRun(), QStringList{refused});
  EXPECT_EQ(windows::findOpen(L("TFormSatis_Islem")), nullptr);
  EXPECT_EQ(invoiceLines()[2], L("Parca parca PARCA1 2 50"));
}

// Under a profile of the company's own that posts stock and accounts, the
// used parts leave the stock of their warehouses and the customer owes the
// invoice, worked out by hand: PARCA1 3 × 50 and PARCA2 2 × 20, each plus
// 18%, 177 + 47.20; the service 118, 2.5 hours at 100 (250) and 40 km at 2
// (80), VAT included: 672.20 in all.
TEST_P(ArizaFatura, TheDefaultProfileMovesThePartsAndChargesTheAccount) {
  db->exec(
      L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Stok_Entegre, Cari_Entegre, Express, Kar_E, Kdv_Oran_E) "
        "VALUES ('SERVİS', 'Fatura', 'True', 'True', 'False', 'False', 'False')"));
  db->exec(L("UPDATE Sistem SET Faturalandi='SERVİS'"));
  DataModule2->TableSistem.requery();
  repairForm();
  db->exec(L("UPDATE Ariza_Kll_Dgst SET Depo='D1' WHERE Stok_Kodu='PARCA1'"));
  db->exec(L("UPDATE Ariza_Kll_Dgst SET Depo='D2', Miktar=2 WHERE Stok_Kodu='PARCA2'"));
  TFormAriza_Form* w = reopen();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(invoiceIt(w, {dialogs::Answer::Yes}).size(), 1);
  ASSERT_EQ(invoices(), 1);
  EXPECT_EQ(db->scalar(L("SELECT Faturalandi FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), invoiceNo()}}).toString(),
            L("SERVİS"));
  const auto stock = [&](const char* kod) {
    return db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu=:k"), {{L("k"), L(kod)}}).toDouble();
  };
  const auto inWarehouse = [&](const char* kod, const char* depo) {
    return db
        ->scalar(L("SELECT COALESCE(SUM(Kalan), 0) FROM Depo_Stoklari WHERE Urun_Kodu=:k AND Depo_Kodu=:d"),
                 {{L("k"), L(kod)}, {L("d"), L(depo)}})
        .toDouble();
  };
  EXPECT_DOUBLE_EQ(stock("PARCA1"), -3);
  EXPECT_DOUBLE_EQ(inWarehouse("PARCA1", "D1"), -3);
  EXPECT_DOUBLE_EQ(stock("PARCA2"), -2);
  EXPECT_DOUBLE_EQ(inWarehouse("PARCA2", "D2"), -2);
  EXPECT_DOUBLE_EQ(inWarehouse("PARCA1", "D2") + inWarehouse("PARCA2", "D1"), 0);
  EXPECT_NEAR(owed(L("C1")), 672.2, 0.005);
  EXPECT_GT(
      db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Car_Kod='C1' AND Ana_Table=:k"), {{L("k"), invoiceNo()}}).toInt(),
      0);
  EXPECT_EQ(formMovements(w), 0);
  expectInvariants();
}

// An advance above the invoice's total is refused by the invoice's own rule
// on its down payment, and the whole run is taken back: no invoice, no
// completion, the advance still on the form's movement.
TEST_P(ArizaFatura, AnAdvanceAboveTheInvoiceIsRefusedAndStaysOnTheForm) {
  invoicingSetting("True");
  chargedForm(L("C2"), L("KASA1"), 118);
  TFormAriza_Form* w = reopen();
  ASSERT_NE(w, nullptr);
  typeCharges(w, {}, {}, {}, {}, L("200"));
  ASSERT_EQ(formMovements(w), 1);
  NoticeRecorder notices;
  EXPECT_EQ(invoiceIt(w, {dialogs::Answer::Yes}).size(), 1);
  EXPECT_EQ(notices.notices, QStringList{L("Eksi Değer: Girilen Miktarla Kalan Sıfırın Altına Düşüyor...!")});
  EXPECT_EQ(invoices(), 0);
  EXPECT_EQ(completed(), L("False"));
  EXPECT_EQ(formMovements(w), 1);
  EXPECT_NEAR(owed(L("C2")), -200, 0.005);
  EXPECT_NEAR(cash(L("KASA1")), 200, 0.005);
  expectInvariants();
}
