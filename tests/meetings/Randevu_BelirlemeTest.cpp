// The meeting window on a whole company of each engine, opened by the main
// menu's "Görüşmeler" as the user opens it and driven with its keys: the
// time order of a save, the planned times copied into a meeting not held,
// the day list (customers on file only, once per attendee), the delete with
// its attendees, expenses and products, and its refusal while a cash
// voucher carries one of its expenses.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "meetings/Gorusenler.h"
#include "meetings/GorusmeTestFixture.h"
#include "meetings/MeetingsWindows.h"
#include "meetings/Randevu_Ara.h"
#include "meetings/Randevu_Belirleme.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "service/Adres_Cari_Ara.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

class RandevuBelirleme : public GorusmeTest {
 protected:
  void SetUp() override {
    GorusmeTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(folder.isValid());
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Randevu_Gun='3', Fatura_Yol=:f"), {{L("f"), folder.path()}});
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Tel) "
               "VALUES ('M1', 'C1', 'ABC MARKET', 'S', 'MERKEZ 1', '111')"));
    db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi) VALUES ('P1', 'AYŞE', 'YILMAZ')"));
    db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi) VALUES ('P2', 'ALİ', 'KAYA')"));
    readRows();
    registerAccountsWindows();
    registerCommonWindows();
    registerDocumentsWindows();
    registerShellWindows();
    registerServiceWindows();
    registerMeetingsWindows();
    Aktif_Personel_Kodu = L("P1");
  }

  void TearDown() override {
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete frame;
      frame = nullptr;
    }
    EXPECT_EQ(FormRandevu_Belirleme, nullptr);
    Aktif_Personel_Kodu.clear();
    GorusmeTest::TearDown();
  }

  TFormRandevu_Belirleme* open() {
    if (!frame) {
      frame = new TFormAnaForm;
      frame->setGeometry(QRect(QPoint(0, 0), QSize(1200, 900)));
      showActive(frame);
    }
    if (!frame->runCommand(L("RandevuAyarla1Click"))) return nullptr;
    auto* w = qobject_cast<TFormRandevu_Belirleme*>(windows::findOpen(L("TFormRandevu_Belirleme")));
    if (w) showActive(w);
    return w;
  }

  // The customer picker's answer: the customer named, by its own filter and F2.
  static std::function<int(QDialog&)> picks(const char* name) {
    return [name](QDialog& d) {
      auto* f = qobject_cast<TFormAdres_Cari_Ara*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditAd, L(name));
      f->dxDBGrid1->view()->setFocus();
      press(Qt::Key_F2);
      return f->result();
    };
  }

  // The messages a script answered, questions left out.
  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog && m.kind != dialogs::Kind::Question) out << m.caption + L(": ") + m.text;
    return out;
  }

  void screenshot(const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || !frame) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    frame->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }

  // A meeting written as the window writes one; its number.
  qint64 meeting(const char* cariKod, const QDate& day, const QTime& at, const char* ad) {
    db->exec(L("INSERT INTO Gorusmeler (Musteri_No, Sahis_Adi, Baslamasi_Ger_Tar, Baslamasi_Ger_Saat, "
               "Bit_Bek_Tar, Bit_Bek_Saat, Tamamlandi, Ran_Alan_Ad) VALUES (:k, :a, :t, :s, :t, :s, 'False', 'AYŞE')"),
             {{L("k"), L(cariKod)},
              {L("a"), L(ad)},
              {L("t"), QDateTime(day, QTime(0, 0))},
              {L("s"), gorusmeSaati(QDateTime(day, at))}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Gorusmeler")).toLongLong();
  }

  TFormAnaForm* frame = nullptr;
  QTemporaryDir folder;  // the company's report folder, without templates of its own
};
BALMO_ON_BOTH_ENGINES(RandevuBelirleme);

}  // namespace

// "Yeni" fills the user's staff member and opens the customer picker; an
// expected end equal to the planned start saves, one a minute earlier is
// refused and the meeting stays in editing; a held meeting's actual end is
// held to the same order; a meeting not held keeps its planned times as its
// actual ones.
TEST_P(RandevuBelirleme, TheSaveKeepsTheTimeOrderAndCopiesThePlannedTimes) {
  const QDate day(2024, 3, 12);
  const struct {
    const char* name;
    int endMinutes;        // expected end after the planned start
    bool held;
    int actualEndMinutes;  // actual end after the actual start, when held
    const char* refusal;
  } cases[] = {
      {"equal end", 0, false, 0, nullptr},
      {"a minute earlier", -1, false, 0, "Randevu Zamanı: Bitiş Zamanının Başlangıç Saatinden Önce Olmadığına Dikkat Ediniz...!"},
      {"held, actual end earlier", 30, true, -5,
       "Randevu Zamanı: Görüşme Sonrası Bitiş Zamanının Başlangıç Saatinden Önce Olmadığına Dikkat Ediniz...!"},
      {"held, in order", 30, true, 45, nullptr},
  };
  TFormRandevu_Belirleme* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Görüşmeler"));
  Dataset& h = w->model.TableGorusme;
  int saved = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    script.onDialog(picks("ABC"));
    press(Qt::Key_F8);
    ASSERT_EQ(h.state(), DatasetState::Insert);
    EXPECT_EQ(textOf(h, L("Alan_Kisi")), L("P1"));
    EXPECT_EQ(textOf(h, L("Ran_Alan_Ad")), L("AYŞE"));
    EXPECT_EQ(textOf(h, L("Musteri_No")), L("C1"));
    EXPECT_EQ(textOf(h, L("Onemlilik")), L("Normal"));
    EXPECT_EQ(textOf(h, L("Tah_Sure")), L("3"));
    const QDateTime start(day, QTime(10, 0));
    const QDateTime end = start.addSecs(60 * c.endMinutes);
    h.field(L("Baslamasi_Ger_Tar")).setValue(QDateTime(day, QTime(0, 0)));
    h.field(L("Baslamasi_Ger_Saat")).setValue(gorusmeSaati(start));
    h.field(L("Bit_Bek_Tar")).setValue(QDateTime(end.date(), QTime(0, 0)));
    h.field(L("Bit_Bek_Saat")).setValue(gorusmeSaati(end));
    const QDateTime actual(day, QTime(14, 0));
    if (c.held) {
      h.field(L("Tamamlandi")).setValue(L("True"));
      h.field(L("Bas_Tar")).setValue(QDateTime(day, QTime(0, 0)));
      h.field(L("Bas_Saat")).setValue(gorusmeSaati(actual));
      h.field(L("Bit_Tar")).setValue(QDateTime(day, QTime(0, 0)));
      h.field(L("Bit_Saat")).setValue(gorusmeSaati(actual.addSecs(60 * c.actualEndMinutes)));
    }
    press(Qt::Key_F2);
    if (c.refusal) {
      EXPECT_EQ(messages(script), QStringList{L(c.refusal)});
      EXPECT_EQ(h.state(), DatasetState::Insert);
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Gorusmeler")), saved);
      EXPECT_EQ(focused(), c.held ? static_cast<QWidget*>(w->DBDateEditBit_Tar) : w->DBDateEditBit_Bek_Tar);
      press(Qt::Key_Escape);
      w->Iptal1->trigger();
      ASSERT_FALSE(h.editing());
      continue;
    }
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_FALSE(h.editing());
    ++saved;
    const qint64 no = w->model.kayitNo();
    ASSERT_GT(no, 0);
    Dataset row(db.get(), L("SELECT * FROM Gorusmeler WHERE Kayit_no=:n"));
    row.setParam(L("n"), no);
    row.open();
    const QDateTime bas = gorusmeAni(row.value(L("Bas_Tar")), row.value(L("Bas_Saat")));
    const QDateTime bit = gorusmeAni(row.value(L("Bit_Tar")), row.value(L("Bit_Saat")));
    EXPECT_EQ(bas, c.held ? actual : start);
    EXPECT_EQ(bit, c.held ? actual.addSecs(60 * c.actualEndMinutes) : end);
    EXPECT_EQ(textOf(row, L("Sonraki_Rand")), L("False"));
    EXPECT_EQ(w->model.listeGunu(), day);
    expectInvariants();
  }
  EXPECT_EQ(saved, 2);
  screenshot("Randevu_Belirleme");
  // The command again brings the one window to the front.
  EXPECT_EQ(open(), w);
  EXPECT_EQ(windows::findAllOpen(L("TFormRandevu_Belirleme")).size(), 1);
}

// The day list: meetings of the day whose customer is on file, once per
// attendee and once without any; another day's and an unknown customer's
// are not listed. The buttons move the day.
TEST_P(RandevuBelirleme, TheDayListShowsKnownCustomersOncePerAttendee) {
  const QDate day(2024, 5, 6);
  const qint64 ikiKisi = meeting("C1", day, QTime(9, 0), "IKI");
  meeting("C1", day, QTime(11, 0), "YALNIZ");
  meeting("XX", day, QTime(10, 0), "BILINMEYEN");
  meeting("C1", day.addDays(1), QTime(9, 0), "YARIN");
  for (const char* p : {"P1", "P2"})
    db->exec(L("INSERT INTO Gorusme_Yapanlar (Sira_No, Gorusme_Yapan) VALUES (:n, :p)"),
             {{L("n"), ikiKisi}, {L("p"), L(p)}});

  TFormRandevu_Belirleme* w = open();
  ASSERT_NE(w, nullptr);
  w->model.Kayit_Ac(ikiKisi);
  Dataset& q = w->model.QueryGorusme;
  EXPECT_EQ(w->model.listeGunu(), day);
  QStringList adlar;
  for (q.first(); !q.eof(); q.next()) adlar << textOf(q, L("Sahis_Adi")) + L("/") + textOf(q, L("Gorusme_Yapan"));
  adlar.sort();
  EXPECT_EQ(adlar, (QStringList{L("IKI/P1"), L("IKI/P2"), L("YALNIZ/")}));
  EXPECT_TRUE(w->LabelGun->text().startsWith(L("06.05.2024")));
  screenshot("Randevu_Belirleme_Gun");

  QTest::mouseClick(w->ButtonSonraki, Qt::LeftButton);
  EXPECT_EQ(w->model.listeGunu(), day.addDays(1));
  EXPECT_EQ(q.recordCount(), 1);
  QTest::mouseClick(w->ButtonAktif, Qt::LeftButton);
  EXPECT_EQ(w->model.listeGunu(), day);
  EXPECT_EQ(q.recordCount(), 3);
}

// The attendee grid shows each attendee's staff code with the staff
// member's first name and surname under "Personel No", "Ad" and "Soyad";
// one added through "Görüşen Şahıslar" shows its names at once, also a
// staff member recorded after the window opened.
TEST_P(RandevuBelirleme, TheAttendeeGridShowsTheStaffNames) {
  const qint64 no = meeting("C1", QDate(2024, 5, 6), QTime(9, 0), "GÖRÜŞME");
  for (const char* p : {"P2", "P1"})
    db->exec(L("INSERT INTO Gorusme_Yapanlar (Sira_No, Gorusme_Yapan) VALUES (:n, :p)"),
             {{L("n"), no}, {L("p"), L(p)}});
  TFormRandevu_Belirleme* w = open();
  ASSERT_NE(w, nullptr);
  w->model.Kayit_Ac(no);
  QAbstractItemModel* grid = w->DBGridGorusen->view()->model();
  ASSERT_EQ(grid->columnCount(), 3);
  QStringList captions;
  for (int c = 0; c < grid->columnCount(); ++c) captions << grid->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(captions, (QStringList{L("Personel No"), L("Ad"), L("Soyad")}));
  const auto rows = [grid] {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
      out << grid->index(r, 0).data().toString() + L(" ") + grid->index(r, 1).data().toString() + L(" ") +
                 grid->index(r, 2).data().toString();
    out.sort();
    return out;
  };
  EXPECT_EQ(rows(), (QStringList{L("P1 AYŞE YILMAZ"), L("P2 ALİ KAYA")}));

  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi) VALUES ('P3', 'CAN', 'ÖZ')"));
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto* g = qobject_cast<TFormGorusenler*>(&d);
    EXPECT_NE(g, nullptr) << d.objectName().toStdString();
    if (!g) return int(QDialog::Rejected);
    showActive(g);
    g->CheckListBox1->setCurrentItem(g->CheckListBox1->findItems(L("P3"), Qt::MatchExactly).value(0));
    g->SpeedButton1->click();
    g->BitBtnOK->click();
    return g->result();
  });
  w->Gorusenler1->trigger();
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Gorusme_Yapanlar WHERE Sira_No=:n AND Gorusme_Yapan='P3'"), {{L("n"), no}}),
            1);
  EXPECT_EQ(rows(), (QStringList{L("P1 AYŞE YILMAZ"), L("P2 ALİ KAYA"), L("P3 CAN ÖZ")}));
}

// "Sil" takes the meeting with its attendees, expenses and products in one
// go; while a cash voucher line carries one of its expenses the delete is
// refused naming the voucher, and nothing goes.
TEST_P(RandevuBelirleme, TheDeleteTakesEveryChildUnlessAVoucherCarriesAnExpense) {
  for (const bool carried : {true, false}) {
    SCOPED_TRACE(carried ? "carried into a voucher" : "free");
    const QDate day(2024, 6, 3);
    const qint64 no = meeting("C1", day, QTime(9, 0), "SILINECEK");
    const SqlParams p{{L("n"), no}};
    db->exec(L("INSERT INTO Gorusme_Yapanlar (Sira_No, Gorusme_Yapan) VALUES (:n, 'P1')"), p);
    db->exec(L("INSERT INTO Gorusme_Harc (Sira_No, Harcama, Harcama_Dov, Cari_Kod) VALUES (:n, 25, 'TL', 'G1')"), p);
    db->exec(L("INSERT INTO Gorusme_Urunleri (Islem_no, Stok_Kodu, Stok_Adi) VALUES (:n, 'U1', 'URUN')"), p);
    const qint64 harcama = db->scalar(L("SELECT MAX(Kayit_No) FROM Gorusme_Harc")).toLongLong();
    if (carried)
      db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Car_Kod, Doviz, Gid_Islem_Tur, Gid_Kal, Miktar) VALUES (77, 'G1', 'TL', 'Harcamalar', :h, 25)"),
               {{L("h"), QString::number(harcama)}});

    TFormRandevu_Belirleme* w = open();
    ASSERT_NE(w, nullptr);
    w->model.Kayit_Ac(no);
    ASSERT_EQ(w->model.kayitNo(), no);
    EXPECT_EQ(w->model.TableGorusenler.recordCount(), 1);
    EXPECT_EQ(w->model.ADOQueryUrunler.recordCount(), 1);
    w->DBGridGun->view()->setFocus();
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.shown().first().caption, L("Randevu Silme"));
    EXPECT_EQ(script.shown().first().text, L("Aktif Randevu Bilgisini Silmek İstediğinize Eminmisiniz...?"));
    const int left = carried ? 1 : 0;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Gorusmeler WHERE Kayit_no=:n"), p), left);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Gorusme_Yapanlar WHERE Sira_No=:n"), p), left);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Gorusme_Harc WHERE Sira_No=:n"), p), left);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Gorusme_Urunleri WHERE Islem_no=:n"), p), left);
    if (carried) {
      ASSERT_EQ(messages(script).size(), 1);
      EXPECT_TRUE(messages(script).first().contains(L("77"))) << messages(script).first().toStdString();
      EXPECT_EQ(w->model.kayitNo(), no);
      // The expense alone is refused too.
      EXPECT_FALSE(guard([w] { w->model.TableHarcamalar.deleteRecord(); }, ShowAs::Warning));
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Gorusme_Harc WHERE Sira_No=:n"), p), 1);
      db->exec(L("DELETE FROM Taksilat_Alt"));
    } else {
      EXPECT_EQ(messages(script), QStringList());
    }
    expectInvariants();
  }
}

// "Yazdır" previews the day list with the shipped template when the
// company's folder has none: saved to PDF from the preview, it lists the
// day's meetings under their attendees with the expense total.
TEST_P(RandevuBelirleme, YazdirPrintsTheDayListWithTheShippedTemplate) {
  const QDate day(2024, 7, 1);
  const qint64 no = meeting("C1", day, QTime(9, 30), "ABC MARKET");
  db->exec(L("INSERT INTO Gorusme_Yapanlar (Sira_No, Gorusme_Yapan) VALUES (:n, 'P1')"), {{L("n"), no}});
  db->exec(L("INSERT INTO Gorusme_Harc (Sira_No, Harcama, Harcama_Dov) VALUES (:n, 12.5, 'TL')"), {{L("n"), no}});
  TFormRandevu_Belirleme* w = open();
  ASSERT_NE(w, nullptr);
  w->model.Kayit_Ac(no);
  ASSERT_EQ(w->model.listeGunu(), day);

  const QString pdf = folder.filePath(L("Randevu.pdf"));
  dialogs::Script script;
  script.fileName(pdf);
  QString title;
  script.onDialog([&title](QDialog& d) {
    title = d.objectName();
    auto* save = d.findChild<QPushButton*>(L("pdfKaydet"));
    EXPECT_NE(save, nullptr);
    if (!save) return int(QDialog::Rejected);
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty()) {
      d.show();
      QApplication::processEvents();
      d.grab().save(QString::fromLocal8Bit(dir) + L("/Randevu_Yazdir.png"));
    }
    save->click();
    d.accept();
    return d.result();
  });
  w->Yazdir1->trigger();
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  EXPECT_TRUE(title.startsWith(L("RaporOnizleme"))) << title.toStdString();
  ASSERT_TRUE(QFileInfo::exists(pdf));
  const QString text = pdfText(pdf);
  for (const char* shown : {"Randevular 01.07.2024", "ABC MARKET", "09:30", "AYŞE YILMAZ", "12,50"})
    EXPECT_TRUE(text.contains(L(shown))) << shown << "\n" << text.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Report::templatePath(folder.path(), L("Randevu"))));
}

// Ticking "Görüşme Sonrası" on a meeting being changed opens the actual
// times and fills them from the planned ones when the actual start is empty
// or older than 100 days; a recent one is kept.
TEST_P(RandevuBelirleme, GorusmeSonrasiFillsOnlyMissingOrOldActualTimes) {
  const QDate today = QDate::currentDate();
  const struct {
    const char* name;
    QVariant basTar;
    bool filled;
  } cases[] = {
      {"empty", QVariant(), true},
      {"ten days ago", QDateTime(today.addDays(-10), QTime(0, 0)), false},
      {"two hundred days ago", QDateTime(today.addDays(-200), QTime(0, 0)), true},
  };
  const QDate day(2024, 8, 5);
  TFormRandevu_Belirleme* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->model.TableGorusme;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 no = meeting("C1", day, QTime(9, 0), "ABC MARKET");
    db->exec(L("UPDATE Gorusmeler SET Bas_Tar=:b, Bas_Saat=NULL, Bit_Tar=NULL, Bit_Saat=NULL WHERE Kayit_no=:n"),
             {{L("b"), c.basTar}, {L("n"), no}});
    w->model.Kayit_Ac(no);
    EXPECT_FALSE(w->DBDateEditBas_Tar->isEnabled());
    w->DBGridGun->view()->setFocus();
    press(Qt::Key_F7);
    ASSERT_EQ(h.state(), DatasetState::Edit);
    QTest::mouseClick(w->DBCheckBoxTamamlandi, Qt::LeftButton);
    EXPECT_EQ(textOf(h, L("Tamamlandi")), L("True"));
    EXPECT_TRUE(w->DBDateEditBas_Tar->isEnabled());
    EXPECT_EQ(gorusmeAni(h.value(L("Bas_Tar")), h.value(L("Bas_Saat"))).isValid() &&
                  h.value(L("Bas_Tar")).toDateTime().date() == day,
              c.filled);
    EXPECT_EQ(h.value(L("Bit_Saat")).toDateTime().time() == QTime(9, 0), c.filled);
    w->Iptal1->trigger();
  }
}

// A planned date moved past the expected end takes the end with it and the
// day list to the new date; when the list already stands on a meeting of
// the new date, nothing else changes.
TEST_P(RandevuBelirleme, APlannedDatePastTheEndMovesTheEndUnlessTheListShowsThatDay) {
  const QDate day(2024, 9, 2);
  const qint64 no = meeting("C1", day, QTime(9, 0), "ABC MARKET");
  meeting("C1", day.addDays(3), QTime(9, 0), "SONRAKI");
  TFormRandevu_Belirleme* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->model.TableGorusme;
  for (const bool listShowsTheDay : {false, true}) {
    SCOPED_TRACE(listShowsTheDay ? "the list shows the day" : "another day listed");
    w->model.Kayit_Ac(no);
    if (listShowsTheDay) w->model.Gun_Ac(day.addDays(3));
    w->DBGridGun->view()->setFocus();
    press(Qt::Key_F7);
    ASSERT_EQ(h.state(), DatasetState::Edit);
    h.field(L("Baslamasi_Ger_Tar")).setValue(QDateTime(day.addDays(3), QTime(0, 0)));
    EXPECT_EQ(h.value(L("Bit_Bek_Tar")).toDateTime().date(), listShowsTheDay ? day : day.addDays(3));
    EXPECT_EQ(w->model.listeGunu(), day.addDays(3));
    w->Iptal1->trigger();
    ASSERT_FALSE(h.editing());
  }
}

// Without a staff code of the user "Yeni" opens the staff picker first;
// cancelled, "Kaydet" says nothing, keeps the meeting in editing and puts
// the focus on the staff picker.
TEST_P(RandevuBelirleme, WithoutAUserStaffCodeYeniAsksForTheStaffMember) {
  Aktif_Personel_Kodu.clear();
  TFormRandevu_Belirleme* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->model.TableGorusme;
  dialogs::Script script;
  QString picker;
  script.onDialog([&picker](QDialog& d) {
    picker = d.objectName();
    return int(QDialog::Rejected);
  });
  press(Qt::Key_F8);
  EXPECT_EQ(picker, L("FormPersonelAra"));
  ASSERT_EQ(h.state(), DatasetState::Insert);
  EXPECT_TRUE(textOf(h, L("Alan_Kisi")).isEmpty());
  EXPECT_TRUE(w->SpeedButtonPersonel->isEnabled());
  w->DBEditKonu_Baslik->setFocus();
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(h.state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->SpeedButtonPersonel);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Gorusmeler")), 0);
  w->Iptal1->trigger();
  EXPECT_FALSE(h.editing());
}

// "Randevular" opens the search in the mode that hands a meeting back; the
// row chosen there becomes the window's meeting, a cancel keeps the one shown.
TEST_P(RandevuBelirleme, RandevularReturnsTheChosenMeeting) {
  const QDate day = QDate::currentDate();
  const qint64 ilk = meeting("C1", day, QTime(9, 0), "ILK");
  const qint64 ikinci = meeting("C1", day, QTime(11, 0), "IKINCI");
  TFormRandevu_Belirleme* w = open();
  ASSERT_NE(w, nullptr);
  w->model.Kayit_Ac(ilk);
  const auto choose = [&](qint64 which) {
    dialogs::Script script;
    script.onDialog([which](QDialog& d) {
      auto* ara = qobject_cast<TFormRandevu_Ara*>(&d);
      EXPECT_NE(ara, nullptr) << d.objectName().toStdString();
      if (!ara) return int(QDialog::Rejected);
      EXPECT_EQ(ara->LabelMod->text(), L("FormRandevu_Belirleme"));
      if (which <= 0) return int(QDialog::Rejected);
      showActive(ara);  // the search runs as the window is shown
      EXPECT_TRUE(ara->QueryGorusme.locate(L("Kayit_no"), which));
      ara->dxDBGrid1DblClick();
      return ara->result();
    });
    ASSERT_TRUE(w->Randevular1->isEnabled());
    w->Randevular1->trigger();
    EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(L(", ")).toStdString();
    EXPECT_TRUE(script.unanswered().isEmpty());
  };
  choose(0);
  EXPECT_EQ(w->model.kayitNo(), ilk);
  choose(ikinci);
  EXPECT_EQ(w->model.kayitNo(), ikinci);
  EXPECT_EQ(textOf(w->model.TableGorusme, L("Sahis_Adi")), L("IKINCI"));
}

// A date box refusing what is typed, again and again: every Enter shows its
// refusal once, under the box's words, keeps the focus on the box and lets
// nothing reach the program's outermost catch; the text put right is taken.
TEST_P(RandevuBelirleme, ADateRefusedTwiceIsShownEachTimeAndNeverEscapes) {
  const QDate day(2026, 12, 12);
  const qint64 no = meeting("C1", day, QTime(9, 0), "ABC MARKET");
  TFormRandevu_Belirleme* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->model.TableGorusme;
  w->model.Kayit_Ac(no);
  w->DBGridGun->view()->setFocus();
  press(Qt::Key_F7);
  ASSERT_EQ(h.state(), DatasetState::Edit);
  DBDateEdit* box = w->DBDateEditBas_Ger_Tar;
  box->setFocus();
  box->setCursorPosition(0);
  const int escaped = escapedCount();
  const struct {
    const char* typed;  // typed at the cursor, over what the box holds
    const char* refusal;
  } steps[] = {
      {"85", "'85.12.2026' Geçerli Bir Tarih Değil...!"},
      {"322", "'83.22.2026' Geçerli Bir Tarih Değil...!"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    dialogs::Script script;
    if (QString::fromLatin1(step.typed) == L("322")) box->setCursorPosition(1);
    typeIntoFocus(L(step.typed));
    press(Qt::Key_Return);
    EXPECT_EQ(messages(script), QStringList{L("Uyarı: ") + L(step.refusal)});
    EXPECT_EQ(focused(), box);
    EXPECT_EQ(escapedCount(), escaped);
  }
  dialogs::Script script;
  retype(box, L("13.12.2026"));
  press(Qt::Key_Return);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(h.value(L("Baslamasi_Ger_Tar")).toDateTime().date(), QDate(2026, 12, 13));
  EXPECT_EQ(escapedCount(), escaped);
  w->Iptal1->trigger();
}
