// The bulk debit and credit postings on a whole company of each engine: the
// window opened by the main window's command, ranges of customer codes (one
// with an apostrophe, so a value pasted into the statement would break it)
// gathered into a sorted ticked list without repeats, an open range adding
// nothing, the lines of the ticked entries, and the run: the question, then
// the voucher handed to the account voucher window by name (here a
// stand-in: the real window posts it in tests/payments/TahsilatMakTest.cpp);
// a voucher window the user has open is never taken over.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "accounts/Borc_Alacak_Dagitim.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

// A voucher window that takes a bulk voucher (the request of
// accounts/Borc_Alacak_Dagitim.h), or refuses it.
class ReceiptStandIn : public QWidget {
  Q_OBJECT
 public:
  QVariantList* written = nullptr;
  bool accepts = true;
  Q_INVOKABLE bool topluFisYaz(const QVariantList& lines) {
    if (accepts) *written = lines;
    return accepts;
  }
};

class Borc_Alacak_Dagitim : public CompanyTest {
 protected:
  Borc_Alacak_Dagitim() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('EUR', 35), ('TL', 1), ('USD', 30)"));
    db->exec(
        L("INSERT INTO Musteri (Cari_Kod, Ad, Soyad) VALUES ('A1', 'AHMET', 'AK'), ('A2', 'AYŞE', 'AY'), "
          "('B''1', 'BÜLENT', 'BAŞ'), ('B2', 'BERNA', 'BOZ'), ('C1', 'CEM', 'CAN')"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerShellWindows();
    registerAccountsWindows();
    // The customer search picks the code queued; an empty one cancels.
    windows::registerWindow(L("TFormMusAra"), [this](const WindowRequest& r) -> QWidget* {
      auto* d = new QDialog(r.owner);
      d->setObjectName(L("FormMusAra"));
      const QString kod = searches.isEmpty() ? QString() : searches.takeFirst();
      if (!kod.isEmpty())
        d->setProperty("choice", QVariantMap{{L("Cari_Kod"), kod}, {L("Ad"), L("AD")}, {L("Soyad"), kod}});
      return d;
    });
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // Picks both ends of the range with the customer search.
  void range(TFormBorc_Alacak_Dagitim& w, const QString& first, const QString& last) {
    dialogs::Script s;
    s.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    s.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    searches = QStringList{first, last};
    w.SpeedButton1->click();
    w.SpeedButton2->click();
  }
  static QStringList entries(const TFormBorc_Alacak_Dagitim& w) {
    QStringList out;
    for (int i = 0; i < w.CheckListBox1->count(); ++i)
      out << w.CheckListBox1->item(i)->text() +
                 (w.CheckListBox1->item(i)->checkState() == Qt::Checked ? L("+") : L("-"));
    return out;
  }
  int ledgerRows() { return db->scalar(L("SELECT COUNT(*) FROM GCari")).toInt(); }

  // Runs the main window's command and body in the window it shows.
  void command(const std::function<void(TFormBorc_Alacak_Dagitim&)>& body) {
    TFormAnaForm frame;
    frame.show();
    QPointer<TFormBorc_Alacak_Dagitim> opened;
    bool seen = false;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormBorc_Alacak_Dagitim*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      opened = w;
      seen = true;
      EXPECT_EQ(w->parentWidget(), &frame);
      showActive(w);
      body(*w);
      QTest::keyClick(w, Qt::Key_Escape);
      return w->result();
    });
    ASSERT_TRUE(frame.runCommand(L("dxBarButton63Click")));
    ASSERT_TRUE(seen) << "the command showed no window";
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());  // freed when it closed
  }

  QStringList searches;
};
BALMO_ON_BOTH_ENGINES(Borc_Alacak_Dagitim);

}  // namespace

// The command's window starts on the company's currency, today, "Cari
// Borçlandır" and its description. Ranges add their codes ticked and
// sorted, a second range only the codes not listed yet, a range without a
// last code nothing. A click on an entry shows its holder; the lines are
// those of the ticked entries. No to the question stops quietly.
TEST_P(Borc_Alacak_Dagitim, RangesTicksAndTheQuestion) {
  command([&](TFormBorc_Alacak_Dagitim& w) {
    EXPECT_EQ(w.windowTitle(), L("Borç Alacak Dağıtımı"));
    EXPECT_EQ(w.ComboBox1->currentText(), L("TL"));
    EXPECT_EQ(w.ComboBox1->count(), 3);
    EXPECT_EQ(w.dxDateEdit1->date(), QDate::currentDate());
    EXPECT_EQ(w.Edit5->text(), L("Toplu Cari İşlemler"));
    EXPECT_TRUE(w.RadioBorclandir->isChecked());

    range(w, L("A2"), L("B2"));
    EXPECT_EQ(w.Edit1->text(), L("A2"));
    EXPECT_EQ(w.Edit4->text(), L("AD B2"));
    w.BitBtn3->click();
    EXPECT_EQ(entries(w), (QStringList{L("A2+"), L("B'1+"), L("B2+")}));
    range(w, L("A1"), QString());  // the search cancelled: the last code cleared
    EXPECT_TRUE(w.Edit2->text().isEmpty());
    EXPECT_TRUE(w.Edit4->text().isEmpty());
    w.BitBtn3->click();
    EXPECT_EQ(entries(w).size(), 3);
    w.CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    range(w, L("A1"), L("C1"));
    w.BitBtn3->click();
    EXPECT_EQ(entries(w), (QStringList{L("A1+"), L("A2+"), L("B'1-"), L("B2+"), L("C1+")}));

    QListWidgetItem* item = w.CheckListBox1->item(2);
    QTest::mouseClick(w.CheckListBox1->viewport(), Qt::LeftButton, {}, w.CheckListBox1->visualItemRect(item).center());
    EXPECT_EQ(w.Edit6->text(), L("BÜLENT"));
    EXPECT_EQ(item->checkState(), Qt::Unchecked);

    w.dxCurrencyEdit1->setValue(250.5);
    w.ComboBox1->setCurrentText(L("USD"));
    w.dxDateEdit1->setDate(QDate(2024, 6, 30));
    w.RadioAlacaklandir->setChecked(true);
    const QVariantList lines = w.Satirlar();
    ASSERT_EQ(lines.size(), 4);
    QStringList codes;
    for (const QVariant& l : lines) {
      const QVariantMap m = l.toMap();
      codes << m.value(L("Car_Kod")).toString();
      EXPECT_DOUBLE_EQ(m.value(L("Miktar")).toDouble(), 250.5);
      EXPECT_EQ(m.value(L("Doviz")).toString(), L("USD"));
      EXPECT_EQ(m.value(L("Vade_Tarihi")).toDate(), QDate(2024, 6, 30));
      EXPECT_EQ(m.value(L("Aciklama")).toString(), L("Toplu Cari İşlemler"));
    }
    EXPECT_EQ(codes, (QStringList{L("A1"), L("A2"), L("B2"), L("C1")}));
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      w.grab().save(QString::fromLocal8Bit(dir) + L("/Borc_Alacak_Dagitim.png"));

    dialogs::Script run;
    run.answer(dialogs::Answer::No);
    w.BitBtn1->click();
    ASSERT_EQ(run.shown().size(), 1);
    EXPECT_EQ(run.shown()[0].caption, L("Cari İşlem"));
    EXPECT_EQ(run.shown()[0].text, L("Cari Alacaklandır İşlemi Başlatmak İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(ledgerRows(), 0);
    EXPECT_EQ(entries(w).size(), 5);  // the list stays
  });
}

// The run hands the voucher window the voucher's kind and lines; one the
// user has open is left alone and the run posts nothing; a voucher the
// window refuses (it tells why) leaves the progress where it was, with no
// second message.
TEST_P(Borc_Alacak_Dagitim, TheVoucherWindowTakesTheVoucherUnlessItIsInUse) {
  const struct {
    const char* name;
    bool inUse, accepts;
  } cases[] = {{"free", false, true}, {"in use", true, true}, {"refused", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVariantList written;
    QVector<WindowRequest> asked;
    windows::registerWindow(L("TFormTahsilatMak"), [&](const WindowRequest& r) -> QWidget* {
      asked << r;
      auto* w = new ReceiptStandIn;
      w->written = &written;
      w->accepts = c.accepts;
      return w;
    });
    QWidget open;
    open.setObjectName(L("FormTahsilatMak"));
    if (c.inUse) open.show();
    int progress = -1;
    command([&](TFormBorc_Alacak_Dagitim& w) {
      range(w, L("A1"), L("A2"));
      w.BitBtn3->click();
      w.dxCurrencyEdit1->setValue(10);
      dialogs::Script run;
      run.answer(dialogs::Answer::Yes);
      w.BitBtn1->click();
      EXPECT_EQ(run.shown().size(), c.inUse ? 2 : 1);
      EXPECT_TRUE(run.unanswered().isEmpty());
      progress = w.ProgressBar1->value();
    });
    EXPECT_EQ(progress == 100, c.accepts && !c.inUse);
    if (c.inUse) {
      EXPECT_TRUE(asked.isEmpty());
      EXPECT_TRUE(written.isEmpty());
      continue;
    }
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, L("Cari Borçlandır"));
    EXPECT_EQ(asked[0].mode, L("Toplu"));
    if (!c.accepts) continue;
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].toMap().value(L("Car_Kod")).toString(), L("A1"));
    EXPECT_DOUBLE_EQ(written[1].toMap().value(L("Miktar")).toDouble(), 10);
  }
}

#include "Borc_Alacak_DagitimTest.moc"
