// The detailed statement on a whole company of each engine: the carry up to
// and including its day, the running balance per currency, an invoice's
// lines under its first movement only, long line texts in the work table,
// two workstations on one report database, and the window opened once from
// the main window's command, choosing an account and previewing.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

#include "CustomerListFixture.h"
#include "accounts/Ayrintili_Extra.h"
#include "accounts/Cari_Ara.h"
#include "data/DataModule1.h"
#include "platform/Database.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "shell/AnaForm.h"

namespace {

QDate day(int d) { return QDate(2026, 3, d); }

class AyrintiliExtra : public CustomerListTest {
 protected:
  void SetUp() override {
    CustomerListTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL'"));
    DataModule2->TableSistem.requery();
    db->exec(
        L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins) VALUES "
          "('120.01', 'M1', 'ALİ', 'VELİ', 'Müşteri'), ('120.02', 'M2', 'AYŞE', 'KARA', 'Müşteri'), "
          "('320.01', 'P1', 'PERSONEL', '', 'Personel')"));
    Fiyat_Formati = L("#,##0.00");
  }
  void TearDown() override {
    delete window;
    Fiyat_Formati.clear();
    CustomerListTest::TearDown();
  }

  // One ledger row of the account; `saat` puts it later in its day.
  void ledger(const QString& kod, const QDate& tarih, double borc, double alacak, const QString& doviz = L("TL"),
              const QString& islemTuru = L("Tahsilat"), qint64 belge = 0, const QString& kayitTur = L("A"),
              const QTime& saat = QTime(0, 0)) {
    db->exec(L("INSERT INTO GCari (Car_Kod, Tarih, Borc, Alacak, Doviz, Tur, Kayit_Tur, Islem_Turu, Ana_Table) "
               "VALUES (:k, :t, :b, :a, :d, 'Cari', :kt, :it, :ana)"),
             {{L("k"), kod},
              {L("t"), QDateTime(tarih, saat)},
              {L("b"), borc},
              {L("a"), alacak},
              {L("d"), doviz},
              {L("kt"), kayitTur},
              {L("it"), islemTuru},
              {L("ana"), double(belge)}});
  }
  void line(qint64 belge, int sira, const QString& kod, const QString& ad, double miktar, double tutar,
            const QString& kur = L("TL")) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Sira_Numarasi, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Kalan_Kendi, "
               "Fiyat_Kur) VALUES (:i, :s, :k, :a, :m, 'Adet', :t, :f)"),
             {{L("i"), belge},
              {L("s"), sira},
              {L("k"), kod},
              {L("a"), ad},
              {L("m"), miktar},
              {L("t"), tutar},
              {L("f"), kur}});
  }

  TFormAyrintili_Extra& open() {
    window = new TFormAyrintili_Extra;
    showActive(window);
    return *window;
  }
  // The rows as "currency|balance|debit balance|credit balance|group carry|item".
  static QStringList balances(const TFormAyrintili_Extra& w) {
    QStringList out;
    for (const QVariantMap& r : w.satirlar)
      out << QStringList{r.value(L("Doviz")).toString(),
                         QString::number(r.value(L("Kalan")).toDouble()),
                         QString::number(r.value(L("Borc_Kalan")).toDouble()),
                         QString::number(r.value(L("Alacak_Kalan")).toDouble()),
                         QString::number(r.value(L("Grup_Devir_Kalan")).toDouble()),
                         r.value(L("Urun_Kodu")).toString()}
                 .join(L("|"));
    return out;
  }

  TFormAyrintili_Extra* window = nullptr;
};
BALMO_ON_BOTH_ENGINES(AyrintiliExtra);

}  // namespace

// "Devir" on the 5th: the carry takes the 5th whole (a movement late in the
// day included) and the statement starts on the 6th; each currency carries
// and runs on its own. Without "Devir" every movement runs from zero.
// Another account, a memo row ("M") and another kind of row stay out.
TEST_P(AyrintiliExtra, CarriesUpToAndIncludingItsDayAndRunsPerCurrency) {
  ledger(L("120.01"), day(1), 100, 0);
  ledger(L("120.01"), day(5), 0, 30, L("TL"), L("Tahsilat"), 0, L("A"), QTime(17, 45));
  ledger(L("120.01"), day(6), 50, 0);
  ledger(L("120.01"), day(8), 0, 200);
  ledger(L("120.01"), day(2), 10, 0, L("USD"));
  ledger(L("120.01"), day(7), 5, 0, L("USD"));
  ledger(L("120.01"), day(6), 999, 0, L("TL"), L("Not"), 0, L("M"));
  ledger(L("120.02"), day(6), 777, 0);
  db->exec(L("INSERT INTO GCari (Car_Kod, Tarih, Borc, Doviz, Tur, Kayit_Tur) VALUES ('120.01', :t, 555, 'TL', 'Kasa', "
             "'A')"),
           {{L("t"), QDateTime(day(6), QTime(0, 0))}});
  TFormAyrintili_Extra& w = open();
  w.Edit1->setText(L("120.01"));
  const struct {
    bool devir;
    int gun;
    const char* kur;
    QStringList rows;
  } cases[] = {
      {false, 5, "TL", {L("TL|100|100|0|0|"), L("TL|70|70|0|0|"), L("TL|120|120|0|0|"), L("TL|-80|0|80|0|")}},
      {true,
       5,
       "Hepsi",
       {L("TL|70|70|0|70|"), L("TL|120|120|0|70|"), L("TL|-80|0|80|70|"), L("USD|10|10|0|10|"), L("USD|15|15|0|10|")}},
      {true, 5, "USD", {L("USD|10|10|0|10|"), L("USD|15|15|0|10|")}},
      // A currency whose movements all fall before the day shows its carry.
      {true, 7, "Hepsi", {L("TL|120|120|0|120|"), L("TL|-80|0|80|120|"), L("USD|15|15|0|15|")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kur) + (c.devir ? " devir " : " ") + std::to_string(c.gun));
    w.CheckBox1->setChecked(c.devir);
    w.DateTimePicker1->setDate(day(c.gun));
    w.ComboBox1->setCurrentText(QString::fromUtf8(c.kur));
    ASSERT_TRUE(w.Hazirla());
    EXPECT_EQ(balances(w), c.rows);
    EXPECT_EQ(w.ProgressBar1->value(), 100);
  }
  EXPECT_EQ(w.satirlar[0].value(L("Islem_Turu")).toString(), L("Devir"));
  EXPECT_EQ(w.satirlar[0].value(L("Borc")).toDouble(), 150);
  EXPECT_EQ(w.satirlar[0].value(L("Alacak")).toDouble(), 30);

  // A credit carry, printed through the company's own template: the
  // variable Devir_Alacak_Kalan keeps the minus sign the rows'
  // Alacak_Kalan drops.
  const QString folder = home.path() + L("/Sablonlar");
  QDir().mkpath(folder);
  QFile own(folder + L("/A_Extra.kreport"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  const auto item = [](const char* source, double y) {
    return QStringLiteral(
               "<report:field report:item-data-source=\"%1\" svg:x=\"0cm\" svg:y=\"%2cm\" svg:width=\"6cm\" "
               "svg:height=\"0.45cm\"><report:text-style fo:font-size=\"8\"/></report:field>")
        .arg(QLatin1String(source))
        .arg(y);
  };
  own.write(
      (L("<report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
         "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"><report:title>Kendi</report:title>"
         "<report:body><report:section report:section-type=\"header-page-any\" svg:height=\"2.5cm\">") +
       item("Devir_Borc", 0) + item("Devir_Alacak", 0.5) + item("Devir_Borc_Kalan", 1) +
       item("Devir_Alacak_Kalan", 1.5) +
       L("</report:section><report:detail><report:section report:section-type=\"detail\" svg:height=\"0.5cm\">") +
       item("Alacak_Kalan", 0) + L("</report:section></report:detail></report:body></report:content>"))
          .toUtf8());
  own.close();
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:f"), {{L("f"), folder}});
  DataModule2->TableSistem.requery();
  w.CheckBox1->setChecked(true);
  w.DateTimePicker1->setDate(day(6));
  w.ComboBox1->setCurrentText(L("TL"));
  db->exec(L("INSERT INTO GCari (Car_Kod, Tarih, Alacak, Doviz, Tur, Kayit_Tur) VALUES ('120.01', :t, 500, 'TL', "
             "'Cari', 'A')"),
           {{L("t"), QDateTime(day(6), QTime(9, 0))}});
  ASSERT_TRUE(w.Hazirla());
  EXPECT_EQ(balances(w), (QStringList{L("TL|-380|0|380|-380|"), L("TL|-580|0|580|-380|")}));
  std::optional<Report> report = w.Rapor();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->title(), L("Kendi"));
  EXPECT_EQ(report->pageTexts(0),
            (QStringList{L("150,00"), L("530,00"), L("0,00"), L("-380,00"), L("380,00"), L("580,00")}));
}

// An invoice's lines follow its first movement in the order of the document,
// and a second movement of the same invoice shows none; a collection with
// the same document number is no invoice. Long names are cut to the work
// column, and a line without quantity has a unit price of 0. The preview
// prints each line once, under its movement.
TEST_P(AyrintiliExtra, InvoiceLinesFollowTheirMovementOnce) {
  const QString uzun = L("Paslanmaz Çelik Çatal Bıçak Takımı, Altı Kişilik, Hediye Kutulu");
  line(7, 2, L("S2"), uzun, 4, 100);
  line(7, 1, L("S1"), L("VİDA"), 10, 25);
  line(7, 3, L("S3"), L("NAVLUN"), 0, 12);
  line(8, 1, L("S9"), L("BAŞKA FATURA"), 1, 1);
  ledger(L("120.01"), day(1), 137, 0, L("TL"), L("Faturalı Toptan Satış"), 7);
  ledger(L("120.01"), day(2), 0, 37, L("TL"), L("Faturalı Satış İadesi"), 7);
  ledger(L("120.01"), day(3), 0, 50, L("TL"), L("Tahsilat"), 8);
  TFormAyrintili_Extra& w = open();
  w.Edit1->setText(L("120.01"));
  ASSERT_TRUE(w.Hazirla());
  EXPECT_EQ(balances(w), (QStringList{L("TL|137|137|0|0|S1"), L("TL|137|137|0|0|S2"), L("TL|137|137|0|0|S3"),
                                      L("TL|100|100|0|0|"), L("TL|50|50|0|0|")}));
  QStringList sira;
  for (const QVariantMap& r : w.satirlar) sira << r.value(L("Sira")).toString();
  EXPECT_EQ(sira, (QStringList{L("1"), L("1"), L("1"), L("2"), L("3")}));
  QSqlQuery& q = DataModule1->ADOZNTRapor.run(
      L("SELECT Urun_Kodu, Urun_Adi, Birim_Fiyat, Tutar, Alt_Doviz FROM Aytinti_Extra ORDER BY Kayit_no"), {});
  QStringList work;
  while (q.next())
    work << QStringList{q.value(0).toString(), q.value(1).toString(), QString::number(q.value(2).toDouble()),
                        QString::number(q.value(3).toDouble()), q.value(4).toString()}
                .join(L("|"));
  DataModule1->ADOZNTRapor.release(q);
  EXPECT_EQ(work,
            (QStringList{L("S1|VİDA|2.5|25|TL"), L("S2|") + uzun.left(50) + L("|25|100|TL"), L("S3|NAVLUN|0|12|TL")}));

  std::optional<Report> report = w.Rapor();
  ASSERT_TRUE(report);
  QStringList texts;
  for (int p = 0; p < report->pageCount(); ++p) texts << report->pageTexts(p);
  EXPECT_EQ(texts.count(L("VİDA")), 1);
  EXPECT_EQ(texts.count(L("Faturalı Satış İadesi")), 1);
  const int fatura = texts.indexOf(L("Faturalı Toptan Satış"));
  const int iade = texts.indexOf(L("Faturalı Satış İadesi"));
  const int vida = texts.indexOf(L("VİDA"));
  EXPECT_TRUE(fatura >= 0 && fatura < vida && vida < iade) << texts.join(L(" / ")).toStdString();
  EXPECT_FALSE(texts.contains(L("BAŞKA FATURA")));
}

// Two workstations on one report database: each run fills its own rows of
// the work table and the permanent table holds no one's.
TEST_P(AyrintiliExtra, EachSessionKeepsItsOwnWorkRows) {
  line(7, 1, L("S1"), L("VİDA"), 10, 25);
  ledger(L("120.01"), day(1), 25, 0, L("TL"), L("Faturalı Toptan Satış"), 7);
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  other.makeTemporaryTwin(L("Aytinti_Extra"));
  other.exec(L("INSERT INTO Aytinti_Extra (Islem_no, Urun_Kodu, Islem_Kayit_no) VALUES (1, 'UZAK', 1)"));
  TFormAyrintili_Extra& w = open();
  ASSERT_TRUE(w.Hazirla());
  EXPECT_EQ(balances(w), QStringList{L("TL|25|25|0|0|S1")});
  EXPECT_EQ(other.scalar(L("SELECT Urun_Kodu FROM Aytinti_Extra")).toString(), L("UZAK"));
  EXPECT_EQ(other.scalar(L("SELECT COUNT(*) FROM Aytinti_Extra")).toInt(), 1);
  Connection third(DataModule1->ADOZNTRapor.connectionString());
  third.open();
  EXPECT_EQ(third.scalar(L("SELECT COUNT(*) FROM Aytinti_Extra")).toInt(), 0);
}

// The main window's command opens the statement once as its child; without
// a chosen code it prints the register's first customer; the picker fills
// the account, "Yazdır" previews, and closing frees it.
TEST_P(AyrintiliExtra, OpensOnceFromItsCommandAndPreviewsTheChosenAccount) {
  ledger(L("120.01"), day(1), 11, 0);
  ledger(L("120.02"), day(1), 22, 0);
  db->exec(L("DELETE FROM Para WHERE Kisaltma='USD'"));
  db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('EUR', 33)"));
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  showActive(&frame);
  ASSERT_TRUE(frame.runCommand(L("dxBarButton16Click")));
  TFormAyrintili_Extra* w = FormAyrintili_Extra;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(frame.childWindows().contains(w));
  EXPECT_TRUE(frame.runCommand(L("dxBarButton16Click")));
  EXPECT_EQ(FormAyrintili_Extra, w);
  EXPECT_EQ(frame.childWindows().count(w), 1);
  EXPECT_EQ(w->windowTitle(), L("Ayrıntılı Hesap Extrası"));
  QStringList kurlar;
  for (int i = 0; i < w->ComboBox1->count(); ++i) kurlar << w->ComboBox1->itemText(i);
  EXPECT_EQ(kurlar, (QStringList{L("Hepsi"), L("EUR"), L("TL")}));
  EXPECT_EQ(w->ComboBox1->currentText(), L("TL"));
  EXPECT_FALSE(w->CheckBox1->isChecked());
  EXPECT_TRUE(w->RadioYazici->isChecked());

  ASSERT_TRUE(w->Hazirla());
  ASSERT_EQ(w->satirlar.size(), 1);
  EXPECT_EQ(w->satirlar[0].value(L("Kart_Cari_Kod")).toString(), L("120.01"));

  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto* picker = qobject_cast<TFormCari_Ara*>(&d);
    EXPECT_NE(picker, nullptr) << d.objectName().toStdString();
    if (!picker) return int(QDialog::Rejected);
    showActive(picker);
    picker->Edit1->setText(L("120.02"));
    picker->accept();
    return picker->result();
  });
  w->BitBtn1->click();
  EXPECT_EQ(w->Edit1->text(), L("120.02"));
  EXPECT_EQ(w->Edit2->text(), L("AYŞE"));
  EXPECT_EQ(w->Edit3->text(), L("KARA"));
  shot(*w, "ayrintili_extra");

  QStringList printed;
  script.onDialog([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), L("RaporOnizleme"));
    return int(QDialog::Accepted);
  });
  w->BitBtn2->click();
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  ASSERT_EQ(w->satirlar.size(), 1);
  EXPECT_EQ(w->satirlar[0].value(L("Borc")).toDouble(), 22);

  // "Rapor Düzenle" opens the template in the designer instead.
  w->RadioDuzenle->setChecked(true);
  script.onDialog([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), L("RaporTasarim"));
    return int(QDialog::Rejected);
  });
  w->BitBtn2->click();
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();

  // The picker cancelled clears the account.
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  w->BitBtn1->click();
  EXPECT_TRUE(w->Edit1->text().isEmpty());

  // No customer account at all: a warning, nothing printed.
  db->exec(L("DELETE FROM Cari_Kod WHERE Cins='Müşteri'"));
  const int shown = script.shown().size();
  w->BitBtn2->click();
  ASSERT_EQ(script.shown().size(), shown + 1);
  EXPECT_EQ(script.shown().last().kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown().last().text, L("Müşteri cari hesabı bulunamadı."));

  w->BitBtn3->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormAyrintili_Extra, nullptr);
}
