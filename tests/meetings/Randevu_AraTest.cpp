// The meeting search on a whole company of each engine: every criterion of
// the search bound (texts with quotes too), the date kinds on their own
// columns, the four orders, the day planner beside the list, the export,
// and the window as the meeting window opens it to choose a meeting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "data/DataModule1.h"
#include "data/Rapor_Sablonu.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "fixtures/Xlsx.h"
#include "meetings/GorusmeTestFixture.h"
#include "meetings/MeetingsUnits.h"
#include "meetings/Randevu_Ara.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/DayPlanner.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

QString rndAraTestL(const char* text) { return QString::fromUtf8(text); }

class RandevuAra : public GorusmeTest {
 protected:
  void SetUp() override {
    GorusmeTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(rndAraTestL("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M1', 'C1', 'ABC', 'A')"));
    db->exec(rndAraTestL("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M2', 'C2', 'DEF', 'D')"));
    db->exec(rndAraTestL("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M3', 'C''3', 'O''KEEFE', 'K')"));
    // Two meetings at 09:00 on Monday 04.03.2024 and one at 09:30; one of a
    // customer without a card; the rest on the days after.
    m1 = meeting("C1", "Tanıtım", QDate(2024, 3, 4), QTime(9, 0), QTime(10, 0), "False", QDate(2024, 3, 10),
                 QDate(2024, 2, 1), QDate(2024, 3, 4), 5, "Normal", "Olumlu", "İlk görüşme");
    m2 = meeting("C2", "Şikayet", QDate(2024, 3, 4), QTime(9, 30), QTime(11, 0), "True", QDate(2024, 3, 4),
                 QDate(2024, 2, 15), QDate(2024, 3, 4), 8, "Yüksek", "Olumsuz", "");
    m3 = meeting("C1", "Tanıtım", QDate(2024, 3, 5), QTime(14, 0), QTime(15, 0), nullptr, QDate(2024, 3, 5),
                 QDate(2024, 2, 15), QDate(), 0, "Normal", nullptr, "");
    m4 = meeting("X9", "Arama", QDate(2024, 3, 4), QTime(13, 0), QTime(14, 0), "False", QDate(2024, 3, 4),
                 QDate(2024, 2, 15), QDate(2024, 3, 4), 5, "Normal", nullptr, "");
    m5 = meeting("C'3", "Arama", QDate(2024, 3, 6), QTime(8, 0), QTime(8, 30), "False", QDate(2024, 3, 6),
                 QDate(2024, 2, 20), QDate(2024, 3, 6), 3, "Normal", nullptr, "O'Neil");
    m6 = meeting("C2", "Arama", QDate(2024, 3, 4), QTime(9, 0), QTime(9, 30), "False", QDate(2024, 3, 4),
                 QDate(2024, 3, 1), QDate(2024, 3, 4), -1, "Normal", nullptr, "");
    db->exec(rndAraTestL("UPDATE Gorusmeler SET Adres1=:a WHERE Kayit_no=:k"),
             {{rndAraTestL("a"), rndAraTestL("Cad. 'A' No:1")}, {rndAraTestL("k"), m5}});
    db->exec(rndAraTestL("INSERT INTO Gorusme_Yapanlar (Sira_No, Gorusme_Yapan) VALUES (:k, 'P''1')"),
             {{rndAraTestL("k"), m2}});
    db->exec(rndAraTestL("INSERT INTO Gorusme_Urunleri (Islem_no, Stok_Kodu) VALUES (:k, 'EKRAN')"),
             {{rndAraTestL("k"), m3}});
    db->exec(rndAraTestL("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('EKRAN', 'LCD EKRAN')"));
    readRows();
    registerRandevu_AraWindows();
    // The windows the search opens by name, as plain stand-ins that note
    // what they were asked.
    for (const char* name : {"TFormRandevu_Ayrt", "TFormGrs_Ist", "TFormPersonelAra", "TFormCinsAra"})
      windows::registerWindow(QLatin1String(name), [this, name](const WindowRequest& r) -> QWidget* {
        opened << QLatin1String(name) + QLatin1Char(' ') + r.key.toString() + QLatin1Char(' ') + r.caption;
        auto* d = new QDialog(r.owner);
        d->setObjectName(QLatin1String(name));
        return d;
      });
  }

  // A meeting; a null text or date is left NULL, a score below 0 too.
  qint64 meeting(const char* musteri, const char* sebep, const QDate& gun, const QTime& bas, const QTime& bit,
                 const char* tamam, const QDate& bitTar, const QDate& alinma, const QDate& basTar, double puan,
                 const char* onem, const char* netice, const char* aciklama) {
    const auto text = [](const char* t) { return t ? QVariant(rndAraTestL(t)) : QVariant(QVariant::String); };
    const auto day = [](const QDate& d) { return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(QVariant::DateTime); };
    const auto time = [](const QTime& t) { return QVariant(QDateTime(QDate(1899, 12, 30), t)); };
    db->exec(rndAraTestL("INSERT INTO Gorusmeler (Musteri_No, Sebep, Baslamasi_Ger_Tar, Baslamasi_Ger_Saat, "
                         "Bit_Bek_Tar, Bit_Bek_Saat, Tamamlandi, Bit_Tar, Alinma_Tarih, Bas_Tar, Puan, Onemlilik, "
                         "Gor_Neticesi, Aciklama) VALUES (:m, :s, :g, :bs, :g, :bb, :t, :bt, :a, :ba, :p, :o, :n, :ac)"),
             {{rndAraTestL("m"), text(musteri)},
              {rndAraTestL("s"), text(sebep)},
              {rndAraTestL("g"), day(gun)},
              {rndAraTestL("bs"), time(bas)},
              {rndAraTestL("bb"), time(bit)},
              {rndAraTestL("t"), text(tamam)},
              {rndAraTestL("bt"), day(bitTar)},
              {rndAraTestL("a"), day(alinma)},
              {rndAraTestL("ba"), day(basTar)},
              {rndAraTestL("p"), puan < 0 ? QVariant(QVariant::Double) : QVariant(puan)},
              {rndAraTestL("o"), text(onem)},
              {rndAraTestL("n"), text(netice)},
              {rndAraTestL("ac"), text(aciklama)}});
    return db->scalar(rndAraTestL("SELECT MAX(Kayit_no) FROM Gorusmeler")).toLongLong();
  }

  // The meetings a search lists, in its order.
  QList<qint64> listed(const Randevu_Ara_Kosul& k) {
    const Randevu_Ara_Sorgu s = Randevu_Ara_Sorgusu(k);
    Dataset q(&DataModule1->ADOZNT, s.sql);
    for (const auto& [name, value] : s.params) q.setParam(name, value);
    q.open();
    QList<qint64> out;
    for (q.first(); !q.eof(); q.next()) out << q.value(rndAraTestL("Kayit_no")).toLongLong();
    return out;
  }

  qint64 m1 = 0, m2 = 0, m3 = 0, m4 = 0, m5 = 0, m6 = 0;
  QStringList opened;
};

TEST_P(RandevuAra, EachCriterionListsItsMeetingsAndNoneWithoutACustomerCard) {
  const QString farketmez = rndAraTestL("Farketmez");
  const auto k = [&](std::function<void(Randevu_Ara_Kosul&)> set) {
    Randevu_Ara_Kosul c;
    c.tarihTuru = farketmez;
    c.tarih1 = c.tarih2 = QDate(2030, 1, 1);
    set(c);
    return c;
  };
  const struct {
    const char* what;
    Randevu_Ara_Kosul kosul;
    QList<qint64> expected;
  } cases[] = {
      // "Farketmez" ignores the dates (2030 here); the meeting of "X9" never shows.
      {"Farketmez", k([](auto&) {}), {m1, m6, m2, m3, m5}},
      {"Başlaması Gereken Tarih", k([](auto& c) {
         c.tarihTuru = rndAraTestL("Başlaması Gereken Tarih");
         c.tarih1 = c.tarih2 = QDate(2024, 3, 4);
       }),
       {m1, m6, m2}},
      // The actual end Bit_Tar: m1 was expected to end on 04.03 but ended on 10.03.
      {"Bitiş Tarihi", k([](auto& c) {
         c.tarihTuru = rndAraTestL("Bitiş Tarihi");
         c.tarih1 = QDate(2024, 3, 4);
         c.tarih2 = QDate(2024, 3, 5);
       }),
       {m6, m2, m3}},
      {"Alınma Tarihi", k([](auto& c) {
         c.tarihTuru = rndAraTestL("Alınma Tarihi");
         c.tarih1 = QDate(2024, 2, 10);
         c.tarih2 = QDate(2024, 2, 15);
       }),
       {m2, m3}},
      {"Başlama Tarihi", k([](auto& c) {
         c.tarihTuru = rndAraTestL("Başlama Tarihi");
         c.tarih1 = c.tarih2 = QDate(2024, 3, 6);
       }),
       {m5}},
      // An empty state is neither open nor held.
      {"Devam Eden", k([](auto& c) { c.durum = rndAraTestL("Devam Eden"); }), {m1, m6, m5}},
      {"Tamamlanan", k([](auto& c) { c.durum = rndAraTestL("Tamamlanan"); }), {m2}},
      {"customer with a quote", k([](auto& c) { c.sahisNo = rndAraTestL("C'3"); }), {m5}},
      {"address with quotes", k([](auto& c) { c.adres1 = rndAraTestL("Cad. 'A' No:1"); }), {m5}},
      {"score from", k([](auto& c) { c.puan1 = 6; }), {m2}},
      {"score to", k([](auto& c) { c.puan2 = 6; }), {m1, m3, m5}},
      {"score between", k([](auto& c) { c.puan1 = 4, c.puan2 = 6; }), {m1}},
      {"reason", k([](auto& c) { c.sebep = rndAraTestL("Şikayet"); }), {m2}},
      {"outcome", k([](auto& c) { c.netice = rndAraTestL("Olumlu"); }), {m1}},
      {"importance", k([](auto& c) { c.onemlilik = rndAraTestL("Yüksek"); }), {m2}},
      {"attendee with a quote", k([](auto& c) { c.personel = rndAraTestL("P'1"); }), {m2}},
      {"product", k([](auto& c) { c.stokKodu = rndAraTestL("EKRAN"); }), {m3}},
      {"two criteria", k([](auto& c) {
         c.sebep = rndAraTestL("Arama");
         c.durum = rndAraTestL("Devam Eden");
       }),
       {m6, m5}},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.kosul), c.expected) << c.what;
  // Nothing of a value ever reaches the statement's text.
  const Randevu_Ara_Sorgu s = Randevu_Ara_Sorgusu(cases[7].kosul);
  EXPECT_FALSE(s.sql.contains(QLatin1Char('\''))) << s.sql.toStdString();
}

TEST_P(RandevuAra, TheFourOrders) {
  const struct {
    const char* order;
    QList<qint64> expected;
  } cases[] = {
      // At 09:00: ABC (Tanıtım) before DEF (Arama) by name, after it by reason.
      {"Tarih-Firma-Sebep", {m1, m6, m2, m3, m5}},
      {"Tarih-Sebep-Firma", {m6, m1, m2, m3, m5}},
      {"Firma-Sebep-Tarih", {m1, m3, m6, m2, m5}},
      // "Şikayet" between "Arama" and "Tanıtım", the Turkish way.
      {"Sebep-Firma-Tarih", {m6, m5, m2, m1, m3}},
  };
  for (const auto& c : cases) {
    Randevu_Ara_Kosul k;
    k.tarihTuru = rndAraTestL("Farketmez");
    k.siralama = QLatin1String(c.order);
    EXPECT_EQ(listed(k), c.expected) << c.order;
  }
}

// As the meeting window opens it: the mode "FormRandevu_Belirleme", shown
// modally; the planner follows the list; a double click hands the meeting
// back instead of opening the detail view.
TEST_P(RandevuAra, OpenedToChooseAMeetingHandsItBack) {
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormRandevu_Ara*>(&d);
    EXPECT_NE(w, nullptr) << d.objectName().toStdString();
    if (!w) return int(QDialog::Rejected);
    EXPECT_EQ(w->windowTitle(), rndAraTestL("Randevu Ara"));
    EXPECT_EQ(w->ComboBoxTarih->currentText(), rndAraTestL("Başlaması Gereken Tarih"));
    EXPECT_EQ(w->dxDateEditTarih1->date(), QDate::currentDate());
    showActive(w);
    // Shown, it searched once: nothing planned today.
    EXPECT_TRUE(w->QueryGorusme.active());
    EXPECT_TRUE(w->QueryGorusme.isEmpty());
    w->dxDateEditTarih1->setDate(QDate(2024, 3, 4));
    w->dxDateEditTarih2->setDate(QDate(2024, 3, 6));
    w->BitBtnFilitre->click();
    EXPECT_EQ(w->QueryGorusme.recordCount(), 5);
    // The planner shows the first row's day, the meeting of "X9" too (it
    // reads Gorusmeler alone); m1 and m6 side by side at 09:00.
    DayPlanner* p = w->Planlayici;
    EXPECT_EQ(p->date(), QDate(2024, 3, 4));
    EXPECT_EQ(p->items().size(), 4);
    int i1 = -1, i6 = -1;
    for (int i = 0; i < p->items().size(); ++i) {
      if (p->items()[i].key.toLongLong() == m1) i1 = i;
      if (p->items()[i].key.toLongLong() == m6) i6 = i;
    }
    EXPECT_GE(i1, 0);
    EXPECT_GE(i6, 0);
    if (i1 < 0 || i6 < 0) return int(QDialog::Rejected);
    EXPECT_EQ(p->itemRect(i1).top(), p->itemRect(i6).top());
    EXPECT_FALSE(p->itemRect(i1).intersects(p->itemRect(i6)));
    EXPECT_EQ(p->items()[i1].subject, rndAraTestL("Tanıtım"));
    EXPECT_EQ(p->currentIndex(), i1);
    EXPECT_EQ(w->MemoAciklama->toPlainText(), rndAraTestL("İlk görüşme"));
    screenshot(w, "Randevu_Ara");
    // Another day's row moves the planner there.
    EXPECT_TRUE(w->QueryGorusme.locate(rndAraTestL("Kayit_no"), m5));
    EXPECT_EQ(p->date(), QDate(2024, 3, 6));
    EXPECT_EQ(p->items().size(), 1);
    EXPECT_EQ(w->MemoAciklama->toPlainText(), rndAraTestL("O'Neil"));
    EXPECT_TRUE(w->QueryGorusme.locate(rndAraTestL("Kayit_no"), m2));
    EXPECT_EQ(p->date(), QDate(2024, 3, 4));
    w->dxDBGrid1DblClick();
    return w->result();
  });
  WindowRequest r{rndAraTestL("TFormRandevu_Ara")};
  r.showing = Showing::Modal;
  r.mode = rndAraTestL("FormRandevu_Belirleme");
  QVariant chosen;
  EXPECT_EQ(windows::exec(r, &chosen), int(QDialog::Accepted));
  EXPECT_EQ(chosen.toLongLong(), m2);
  EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// Opened as a plain search: a double click on a row or a planner item shows
// the detail view of that meeting; the statistics open from their button;
// a cancelled picker drops its criterion; the list prints with the shipped
// template and goes to a workbook.
TEST_P(RandevuAra, PlainSearchShowsDetailsStatisticsAndExports) {
  QTemporaryDir dir;
  const QString file = dir.filePath(rndAraTestL("liste.xlsx"));
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormRandevu_Ara*>(&d);
    EXPECT_NE(w, nullptr) << d.objectName().toStdString();
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    w->ComboBoxTarih->setCurrentText(rndAraTestL("Farketmez"));
    w->BitBtnFilitre->click();
    EXPECT_TRUE(w->QueryGorusme.locate(rndAraTestL("Kayit_no"), m1));
    for (int i = 0; i < 3; ++i) script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->dxDBGrid1DblClick();
    // The planner's double click: its current item, m2 (09:30).
    DayPlanner* p = w->Planlayici;
    for (int i = 0; i < p->items().size(); ++i)
      if (p->items()[i].key.toLongLong() == m2) p->setCurrentIndex(i);
    w->PlanlayiciDblClick();
    w->BitBtnIstatistik->click();

    // The staff picker chosen, then cancelled.
    script.onDialog([](QDialog& s) {
      s.setProperty("choice", QVariantMap{{rndAraTestL("Eleman_Kodu"), rndAraTestL("P'1")},
                                          {rndAraTestL("Eleman_Adi"), rndAraTestL("Ali")},
                                          {rndAraTestL("Eleman_Soyadi"), rndAraTestL("Veli")}});
      return int(QDialog::Accepted);
    });
    w->SpeedButtonPersonel->click();
    EXPECT_EQ(w->EditPersonel_Adi->text(), rndAraTestL("Ali Veli"));
    w->BitBtnFilitre->click();
    EXPECT_EQ(w->QueryGorusme.recordCount(), 1);
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->SpeedButtonPersonel->click();
    EXPECT_TRUE(w->EditPersonel_Kodu->text().isEmpty());
    EXPECT_TRUE(w->EditPersonel_Adi->text().isEmpty());
    w->BitBtnFilitre->click();
    EXPECT_EQ(w->QueryGorusme.recordCount(), 5);
    // The product search chosen, then cancelled.
    script.onDialog([](QDialog& s) {
      s.setProperty("choice", QStringList{rndAraTestL("EKRAN")});
      return int(QDialog::Accepted);
    });
    w->SpeedButtonUrun->click();
    EXPECT_EQ(w->EditUrun_Adi->text(), rndAraTestL("LCD EKRAN"));
    w->BitBtnFilitre->click();
    EXPECT_EQ(w->QueryGorusme.recordCount(), 1);
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->SpeedButtonUrun->click();
    EXPECT_TRUE(w->EditUrun_Kodu->text().isEmpty());
    EXPECT_TRUE(w->EditUrun_Adi->text().isEmpty());
    w->BitBtnFilitre->click();
    EXPECT_EQ(w->QueryGorusme.recordCount(), 5);

    // The list template the program ships, over the result.
    Report rapor = Rapor_Sablonu(rndAraTestL("Randevu_ListesiX"));
    rapor.setDataset(&w->QueryGorusme);
    const QString page = rapor.pageTexts(0).join(QLatin1Char('|'));
    for (const char* text : {"Randevu Listesi", "Tanıtım", "O'KEEFE", "İlk görüşme", "Olumsuz"})
      EXPECT_TRUE(page.contains(rndAraTestL(text))) << text << ": " << page.toStdString();

    script.fileName(file);
    w->BitBtnExcel->click();
    return int(QDialog::Rejected);
  });
  WindowRequest r{rndAraTestL("TFormRandevu_Ara")};
  r.showing = Showing::Modal;
  EXPECT_EQ(windows::exec(r), int(QDialog::Rejected));
  EXPECT_TRUE(script.unanswered().isEmpty());
  ASSERT_EQ(opened.size(), 7) << opened.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(opened[0], rndAraTestL("TFormRandevu_Ayrt %1 {Tanıtım} 04.03.2024  09:00-10:00").arg(m1));
  EXPECT_EQ(opened[1], rndAraTestL("TFormRandevu_Ayrt %1 {Şikayet} 04.03.2024  09:30-11:00").arg(m2));
  EXPECT_TRUE(opened[2].startsWith(rndAraTestL("TFormGrs_Ist"))) << opened[2].toStdString();
  EXPECT_TRUE(opened[3].startsWith(rndAraTestL("TFormPersonelAra"))) << opened[3].toStdString();
  EXPECT_TRUE(opened[4].startsWith(rndAraTestL("TFormPersonelAra"))) << opened[4].toStdString();
  EXPECT_TRUE(opened[5].startsWith(rndAraTestL("TFormCinsAra"))) << opened[5].toStdString();

  ASSERT_TRUE(QFile::exists(file));
  const QString strings = unzip(file, "xl/sharedStrings.xml");
  for (const char* text : {"Durum", "Baş. Tarih", "Netice", "Tanıtım", "O&apos;KEEFE", "Olumsuz"})
    EXPECT_TRUE(strings.contains(rndAraTestL(text)) || strings.contains(rndAraTestL(text).replace(rndAraTestL("&apos;"), rndAraTestL("'"))))
        << text;
  EXPECT_FALSE(strings.contains(rndAraTestL("X9")));
}

BALMO_ON_BOTH_ENGINES(RandevuAra);

}  // namespace
