// The employee's record windows opened from the card's buttons on a whole
// company of each engine, driven through their boxes and buttons: the
// identity row "Değiştir" starts, the photograph shown only while its file
// exists (the path kept), the salary periods the history refuses and saves,
// a list window's new row with its staff picker and its delete, and the
// housing row that starts blank.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "common/PersonelAra.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Invariants.h"
#include "personnel/Personel.h"
#include "personnel/Personel_Kayitlari.h"
#include "personnel/PersonnelWindows.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"

namespace {

// Stored periods begin and end at midnight, so personelKayitGun(1, 31) is 31.01.2026 00:00 and a
// typed 31.01.2026 names the same day as that stored end.
QDateTime personelKayitGun(int m, int d) { return QDateTime(QDate(2026, m, d), QTime(0, 0)); }

// Starts each test with the employees P1 and P2 and with the tables it counts emptied. A test gets
// the card from card() and hands its steps to withRecords(), which runs them while the record
// window is open. The saved rows are then read back by SQL, apart from the datasets the windows
// work on.
class PersonelKayit : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // statements below would run on a company that was not set up.
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerPersonnelWindows();
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='1', Cari_Sahis_Ayni='True', Islem_Kur='TL'"));
    // The UPDATE above goes straight to the database, so the shared dataset has to read its row
    // again to carry the new settings.
    DataModule2->TableSistem.requery();
    // Several tests count a whole table without a WHERE, so rows left here would break their
    // numbers. Cocuk and Cocuk_Ayrinti are not in this list; the children test empties them
    // itself.
    for (const char* t : {"Eleman", "Cari_Kod", "Nufus", "Gecmis_Personel_Maas", "Referans", "Konut"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    // The first pair names its type so that the list's element type can be deduced; the braces
    // after it take the same type. The two employees share surname and father's name, so only code
    // and first name tell them apart.
    for (const auto& [kod, ad] : {std::pair{"P1", "ALİ"}, {"P2", "AYŞE"}}) {
      db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Baba_Adi, Cari_Kod, Aktif) "
                 "VALUES (:k, :a, 'KAYA', 'OSMAN', :k, 'True')"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}});
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins) VALUES (:k, :k, :a, 'KAYA', "
                 "'Personel')"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}});
    }
  }

  // The card as the menu opens it, on employee P1.
  TFormPersonel* card() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("PersonelTanmlar1Click")));
    TFormPersonel* w = FormPersonel;
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    showActive(w, w->BitBtnYeni);
    // The record windows work for the employee the card stands on: the rows they start get P1 as
    // their employee code because of this move.
    EXPECT_TRUE(DataModule2->TablePersonel.locate(L("Eleman_Kodu"), L("P1")));
    return w;
  }

  // A record window opened by its card button and worked by `work` while it
  // is shown; it is closed with its own close button afterwards.
  template <class Window>
  void withRecords(QPushButton* button, std::function<void(Window&)> work) {
    // The handler has to be in place before the click, because the window is opened, worked and
    // closed inside button->click().
    dialogs::Script script;
    // Without this flag a button that opens nothing would skip every expectation in `work` and the
    // test would still pass.
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<Window*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      // An ASSERT inside `work` leaves only that lambda. The failure is recorded, but ran is still
      // set, the window is closed and the test goes on after the click.
      work(*w);
      ran = true;
      // `work` may have ended the window with one of its own buttons, as the housing test does
      // with Vazgeç and Tamam; reject() is for a window still open.
      if (w->isVisible()) w->reject();
      return int(QDialog::Rejected);
    });
    button->click();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }

  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    // Opened windows are recorded in the same list as message boxes, so they are filtered out;
    // what remains compares as "caption: text" in the order shown.
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog) out << m.caption + L(": ") + m.text;
    return out;
  }
  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }
  static void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    // Pictures are taken only when the variable names a directory, and for one engine only, since
    // both runs would write the same file name.
    if (!dir.isEmpty() && GetParam() == Engine::SQLite)
      w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
  // Gives null for a control that is not a line edit, so check boxes and combo boxes need a cast
  // of their own, as in the children test.
  static QLineEdit* edit(QWidget* control) { return qobject_cast<QLineEdit*>(control); }
};
BALMO_ON_BOTH_ENGINES(PersonelKayit);

}  // namespace

TEST_P(PersonelKayit, ChangeStartsTheIdentityRowOfAnEmployeeWithoutOne) {
  TFormPersonel* w = card();
  ASSERT_NE(w, nullptr);
  withRecords<TFormNufus>(w->BitBtnNufus, [&](TFormNufus& f) {
    // Nufus is empty at this point, so these two texts can only come from the employee's own row
    // in Eleman.
    EXPECT_EQ(f.findChild<QLineEdit*>(L("EditEleman_Adi"))->text(), L("ALİ"));
    EXPECT_EQ(f.findChild<QLineEdit*>(L("EditBaba_Adi"))->text(), L("OSMAN"));
    EXPECT_FALSE(f.BitBtnKaydet->isEnabled());
    f.BitBtnDegis->click();
    Dataset& n = DataModule2->TableNufus;
    ASSERT_EQ(n.state(), DatasetState::Insert);
    EXPECT_EQ(textOf(n, L("Musteri_no")), L("P1"));
    EXPECT_TRUE(f.BitBtnKaydet->isEnabled());
    EXPECT_FALSE(f.BitBtnDegis->isEnabled());
    retype(edit(f.control(L("Uyruk"))), L("TC"));
    retype(edit(f.control(L("Kim_no"))), L("12345678901"));
    retype(edit(f.control(L("Ver_Tar"))), L("01.03.2020"));
    f.BitBtnKaydet->click();
    EXPECT_FALSE(n.editing());
    screenshot(f, "Nufus");
  });
  EXPECT_EQ(db->scalar(L("SELECT Uyruk || '|' || Kim_no FROM Nufus WHERE Musteri_no='P1'")).toString(),
            L("TC|12345678901"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Nufus")).toInt(), 1);
  EXPECT_FALSE(DataModule2->TableNufus.active()) << "closing closes the identity data";

  // Again: "Değiştir" edits the row he has now.
  withRecords<TFormNufus>(w->BitBtnNufus, [&](TFormNufus& f) {
    // The dataset was closed with the first window, so this text has been read back from the saved
    // row and is not left over from typing.
    EXPECT_EQ(edit(f.control(L("Uyruk")))->text(), L("TC"));
    f.BitBtnDegis->click();
    EXPECT_EQ(DataModule2->TableNufus.state(), DatasetState::Edit);
    // Cancelling the edit must leave the one row as it is; the count after it would be 2 if
    // Değiştir had started a second row.
    f.BitBtniptal->click();
  });
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Nufus")).toInt(), 1);
  expectSound();
}

TEST_P(PersonelKayit, ThePhotographIsShownOnlyWhileItsFileIsThereAndItsPathStays) {
  QTemporaryDir dir;
  const QString resim = dir.filePath(L("ali.png"));
  QPixmap picture(40, 50);
  picture.fill(Qt::darkBlue);
  ASSERT_TRUE(picture.save(resim));
  TFormPersonel* w = card();
  ASSERT_NE(w, nullptr);

  // Picked by a double click on the picture while the row is edited.
  withRecords<TFormNufus>(w->BitBtnNufus, [&](TFormNufus& f) {
    dialogs::Script script;
    // One file name is queued for two double clicks. The first, while browsing, must not ask for
    // it; the second uses it up, which the unused() check below confirms.
    script.fileName(resim);
    QTest::mouseDClick(f.Image1, Qt::LeftButton);
    EXPECT_EQ(script.shown().size(), 0) << "not while browsing";
    f.BitBtnDegis->click();
    QTest::mouseDClick(f.Image1, Qt::LeftButton);
    EXPECT_FALSE(f.Image1->pixmap(Qt::ReturnByValue).isNull());
    f.BitBtnKaydet->click();
    EXPECT_TRUE(script.unused().isEmpty());
  });
  // The path column is read as bytes and decoded as UTF-8 before it is compared as text.
  const QString stored = QString::fromUtf8(db->scalar(L("SELECT Resim FROM Nufus WHERE Musteri_no='P1'")).toByteArray());
  EXPECT_EQ(stored, resim);

  const struct {
    bool fileThere;
    bool shown;
  } cases[] = {{true, true}, {false, false}};
  // The order matters: both passes use the same file and the second removes it for good. Opening
  // and closing the window without the picture must not blank the stored path, which is read again
  // after each pass.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileThere);
    if (!c.fileThere) ASSERT_TRUE(QFile::remove(resim));
    withRecords<TFormNufus>(w->BitBtnNufus, [&](TFormNufus& f) {
      EXPECT_EQ(!f.Image1->pixmap(Qt::ReturnByValue).isNull(), c.shown);
      EXPECT_EQ(f.photoPath(), resim);
    });
    EXPECT_EQ(QString::fromUtf8(db->scalar(L("SELECT Resim FROM Nufus WHERE Musteri_no='P1'")).toByteArray()), resim);
  }
}

// Periods include both end days, so two collide when each starts no later than the other ends.
// Against the stored 01.01 to 31.01, a period from 15.01 to 15.02 collides because 15.01 is before
// 31.01 and 15.02 is after 01.01, while one starting on 01.02 is free.
TEST_P(PersonelKayit, TheSalaryHistoryRefusesPeriodsThatShareADayThroughItsBoxes) {
  db->exec(L("INSERT INTO Gecmis_Personel_Maas (Personel_Kodu, Bas_Tarih, Bit_Tarih, Maas, Maas_Kur) "
             "VALUES ('P1', :b, :e, 1000, 'TL')"),
           {{L("b"), personelKayitGun(1, 1)}, {L("e"), personelKayitGun(1, 31)}});
  // Another employee's period on the same days is no obstacle.
  db->exec(L("INSERT INTO Gecmis_Personel_Maas (Personel_Kodu, Bas_Tarih, Bit_Tarih, Maas, Maas_Kur) "
             "VALUES ('P2', :b, :e, 1000, 'TL')"),
           {{L("b"), personelKayitGun(2, 1)}, {L("e"), personelKayitGun(2, 28)}});
  const QString overlap = L("Arşiv Maaş: Maaş Dönemlerinizi Kontrol Ediniz...!");
  const QString reversed = L("Arşiv Maaş: Başlangıç Tarihi Bitiş Tarihinden Daha Önce Olmalıdır...!");
  // The cases run in one window and build on each other: 02.02 to 28.02 must also clear the
  // one-day period saved just before it. The reversed case lies in March, away from the stored
  // rows, so only the order of its dates can refuse it.
  const struct {
    const char *bas, *bit;
    QString message;  // empty: saved
  } cases[] = {
      {"15.01.2026", "15.02.2026", overlap},  // reaches over the end
      {"01.12.2025", "01.01.2026", overlap},  // ends on the stored start day
      {"31.01.2026", "31.01.2026", overlap},  // one day, the stored last one
      {"01.12.2025", "28.02.2026", overlap},  // encloses it
      {"10.03.2026", "09.03.2026", reversed},
      {"01.02.2026", "01.02.2026", {}},       // one day after it: saves
      {"02.02.2026", "28.02.2026", {}},
  };
  TFormPersonel* w = card();
  ASSERT_NE(w, nullptr);
  withRecords<TFormArsiv_Maas>(w->BitBtnMaas, [&](TFormArsiv_Maas& f) {
    Dataset& maas = f.records;
    EXPECT_EQ(maas.recordCount(), 1);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.bas);
      dialogs::Script script;
      // Each round begins from the list, so that F8 is pressed from the same place whichever box
      // the previous case ended in.
      f.DBGrid1->view()->setFocus();
      press(Qt::Key_F8);
      ASSERT_EQ(focused(), f.control(L("Bas_Tarih")));
      EXPECT_EQ(textOf(maas, L("Maas_Kur")), L("TL"));
      retype(edit(f.control(L("Bas_Tarih"))), L(c.bas));
      press(Qt::Key_Return);
      retype(edit(f.control(L("Bit_Tarih"))), L(c.bit));
      press(Qt::Key_Return);
      retype(edit(f.control(L("Maas"))), L("2500"));
      press(Qt::Key_F2);
      if (c.message.isEmpty()) {
        EXPECT_TRUE(messages(script).isEmpty()) << messages(script).join(L("; ")).toStdString();
        EXPECT_FALSE(maas.editing());
        EXPECT_EQ(maas.field(L("Bas_Tarih")).asDateTime().date(), QDate::fromString(L(c.bas), L("dd.MM.yyyy")));
      } else {
        EXPECT_EQ(messages(script), QStringList{c.message});
        EXPECT_EQ(maas.state(), DatasetState::Insert) << "the typed period stays for correction";
        // Drops the refused row, so the next F8 starts from browsing and only accepted periods
        // reach the totals below.
        press(Qt::Key_Escape);
        EXPECT_FALSE(maas.editing());
      }
    }
    screenshot(f, "Arsiv_Maas");
  });
  // Three rows are the stored one and the two accepted cases; their sum is 1000 + 2500 + 2500 =
  // 6000. P2's row is left out by the WHERE.
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Gecmis_Personel_Maas WHERE Personel_Kodu='P1'")).toInt(), 3);
  EXPECT_EQ(db->scalar(L("SELECT SUM(Maas) FROM Gecmis_Personel_Maas WHERE Personel_Kodu='P1'")).toDouble(), 6000.0);
  expectSound();
}

TEST_P(PersonelKayit, AListRowTakesTheEmployeeAndThePickedInterviewerAndIsDeletedAfterTheQuestion) {
  TFormPersonel* w = card();
  ASSERT_NE(w, nullptr);
  withRecords<TFormReferans>(w->BitBtnReferans, [&](TFormReferans& f) {
    QPushButton* picker = f.button(L("Gorusen_Sahis"));
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isEnabled()) << "pickers only while editing";
    EXPECT_FALSE(f.BitBtnKaydet->isEnabled());
    f.BitBtnYeni->click();
    EXPECT_FALSE(f.DBGrid1->isEnabled());
    EXPECT_FALSE(f.BitBtnSil->isEnabled());
    EXPECT_TRUE(picker->isEnabled());
    EXPECT_EQ(focused(), f.control(L("Referans_Adi")));
    typeIntoFocus(L("MEHMET"));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), f.control(L("Referans_Soyadi")));
    // This script serves the picker opened from within the record window, so it is set up inside
    // the outer handler and before the picker is clicked.
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto* p = qobject_cast<TFormPersonelAra*>(&d);
      EXPECT_NE(p, nullptr);
      if (!p) return int(QDialog::Rejected);
      showActive(p);
      retype(p->EditMusNo, L("P2"));
      p->accept();
      return p->result();
    });
    picker->click();
    EXPECT_EQ(edit(f.control(L("Gorusen_Sahis")))->text(), L("P2"));
    // The box keeps the code that is saved, while the label beside it shows the name and surname
    // belonging to that code.
    EXPECT_EQ(f.findChild<QLabel*>(L("LabelGorusen_Sahis"))->text(), L("AYŞE KAYA"));
    f.BitBtnKaydet->click();
    EXPECT_FALSE(f.records.editing());
    // The surname box was passed over without typing. The closing bar shows it was saved as empty
    // text: a null in any of the columns would make the whole joined value null.
    EXPECT_EQ(db->scalar(L("SELECT Personel_No || '|' || Referans_Adi || '|' || Gorusen_Sahis || '|' || "
                           "Referans_Soyadi FROM Referans"))
                  .toString(),
              L("P1|MEHMET|P2|"));
    screenshot(f, "Referans");

    // No has to come first, because both passes ask about the same row: it leaves 1 row, then Yes
    // leaves 0. A new script per pass keeps each message list to its own question.
    for (const auto& [answer, left] : {std::pair{dialogs::Answer::No, 1}, {dialogs::Answer::Yes, 0}}) {
      dialogs::Script ask;
      ask.answer(answer);
      f.BitBtnSil->click();
      EXPECT_EQ(messages(ask), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
      EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Referans")).toInt(), left);
    }
  });
  expectSound();
}

TEST_P(PersonelKayit, TheHousingRowStartsWithoutAllotmentAndSavesOnOk) {
  TFormPersonel* w = card();
  ASSERT_NE(w, nullptr);
  // "Vazgeç" leaves nothing; "Tamam" saves the choice.
  withRecords<TFormKonut>(w->BitBtnKonut, [&](TFormKonut& f) {
    // The window starts a row as soon as it opens for an employee without one, so Vazgeç has to
    // discard an insert already under way.
    EXPECT_EQ(DataModule2->TableKonut.state(), DatasetState::Insert);
    EXPECT_TRUE(f.RadioGroupIs_Yeri->buttons[0]->isChecked());
    f.BitBtnVazgec->click();
  });
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Konut")).toInt(), 0);
  withRecords<TFormKonut>(w->BitBtnKonut, [&](TFormKonut& f) {
    f.RadioGroupIs_Yeri->buttons[2]->click();
    f.DBCheckBoxKendi_Konut->click();
    f.BitBtnTamam->click();
  });
  // Es_Konut was not touched and is expected as False rather than null, which would make the
  // joined text null. The third radio button is saved as its text, not as its index.
  EXPECT_EQ(db->scalar(L("SELECT Personel_No || '|' || Is_Yeri || '|' || Kendi_Konut || '|' || Es_Konut FROM Konut"))
                .toString(),
            L("P1|Sıra Tahsisli|True|False"));
  expectSound();
}

TEST_P(PersonelKayit, TheChildrenRowIsEditedFromTheStartAndTheirEducationOpensFromIt) {
  // SetUp leaves these two tables alone, and the checks below read them without a WHERE.
  db->exec(L("DELETE FROM Cocuk"));
  db->exec(L("DELETE FROM Cocuk_Ayrinti"));
  TFormPersonel* w = card();
  ASSERT_NE(w, nullptr);
  withRecords<TFormCocuk>(w->BitBtnCocuk, [&](TFormCocuk& f) {
    EXPECT_EQ(DataModule2->TableCocuk.state(), DatasetState::Insert);
    retype(edit(f.control(L("Ilk"))), L("2"));
    f.BitBtnVazgec->click();
  });
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cocuk")).toInt(), 0);

  withRecords<TFormCocuk>(w->BitBtnCocuk, [&](TFormCocuk& f) {
    retype(edit(f.control(L("Ilk"))), L("2"));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), f.control(L("Orta")));
    retype(edit(f.control(L("Es_Adi"))), L("zeynep"));
    qobject_cast<QAbstractButton*>(f.control(L("Es_Calisyormu")))->click();
    // The children's education list, a row of its own per child.
    dialogs::Script script;
    // The education list opens while the children row is still an unsaved insert, so its own row
    // is saved first and the row behind it only with Tamam.
    script.onDialog([](QDialog& d) {
      auto* a = qobject_cast<TFormCocukAyrinti*>(&d);
      EXPECT_NE(a, nullptr);
      if (!a) return int(QDialog::Rejected);
      showActive(a);
      a->BitBtnYeni->click();
      typeIntoFocus(L("ELİF"));
      auto* ogrenim = qobject_cast<QComboBox*>(a->control(L("Ogrenim")));
      EXPECT_EQ(ogrenim->count(), 9);
      a->BitBtnKaydet->click();
      EXPECT_FALSE(a->records.editing());
      a->reject();
      return int(QDialog::Rejected);
    });
    f.BitBtnAyrinti->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
    f.BitBtnTamam->click();
  });
  // Es_Adi is expected back in lower case, just as it was typed, unlike the names on the employee
  // card.
  EXPECT_EQ(db->scalar(L("SELECT Personel_No || '|' || Ilk || '|' || Es_Adi || '|' || Es_Calisyormu FROM Cocuk"))
                .toString(),
            L("P1|2|zeynep|True"));
  // Only the child's name was typed, so P1 in this row was filled in by the window.
  EXPECT_EQ(db->scalar(L("SELECT Personel_No || '|' || Ad FROM Cocuk_Ayrinti")).toString(), L("P1|ELİF"));
  expectSound();
}
