// The document's rate dialog as a document window opens it, by name on its
// own rate rows, with the main window there: the local currency's rate
// cell, the rate format, Space and Down, the choice whichever button closes
// it, and the download from the rate page into the document's rows only
// (the rules' reading by offset and length, a marker in capitals, 0 and a
// value that is no number), a page of the main window's download never
// reaching it, and a failed fetch.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

#include "data/Fields.h"
#include "documents/DocumentsWindows.h"
#include "documents/islem_Kuru.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/RatePage.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class IslemKuru : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Doviz_Indir", "Islem_Kur"});
    ratepage::addCurrencies(*db);
    db->exec(L("UPDATE Sistem SET SKGLEEW = 'TRY', SKGLEEW_Alt = 'Kuruş'"));
    // The document's rows, and those of another document.
    for (const auto& [islemNo, code, name] : {std::tuple{7, "TL", "TÜRK LİRASI"},
                                              {7, "USD", "ABD DOLARI"},
                                              {7, "EUR", "EURO"},
                                              {7, "TRY", "YENİ LİRA"},
                                              {7, "JPY", "JAPON YENİ"},
                                              {8, "USD", "ABD DOLARI"}})
      db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Doviz, Kur) VALUES (:n, :k, :d, 1)"),
               {{L("n"), islemNo}, {L("k"), L(code)}, {L("d"), L(name)}});
    db->forgetCatalogue();
    createModules();
    frame = std::make_unique<TFormAnaForm>();
    frame->setGeometry(0, 0, 1024, 700);
    frame->show();
    windows::clearRegistry();
    registerDocumentsWindows();
    rates.setConnection(&DataModule1->ADOZNT);
    rates.setSql(L("Select * From Islem_Kur Where Islem_No=7 Order By Kayit_No"));
    rates.setUpdateTable(L("Islem_Kur"));
    rates.open();
    Doviz_Indir_Istendi = false;
  }
  void TearDown() override {
    rates.close();
    windows::clearRegistry();
    frame.reset();
    Doviz_Indir_Istendi = false;
    CompanyTest::TearDown();
  }

  // Opens the dialog on the rate rows as a document window does; work drives
  // it while it is shown and active.
  int open(dialogs::Script& script, const std::function<void(TFormislem_Kuru&)>& work, QVariant* choice) {
    script.onDialog([&work](QDialog& d) {
      auto* dialog = dynamic_cast<TFormislem_Kuru*>(&d);
      EXPECT_NE(dialog, nullptr);
      if (!dialog) return int(QDialog::Rejected);
      showActive(dialog);
      work(*dialog);
      return dialog->result();
    });
    WindowRequest r{L("TFormislem_Kuru")};
    r.dataSource = &rates;
    r.showing = Showing::Modal;
    return windows::exec(r, choice);
  }

  double stored(int islemNo, const char* code) {
    return db
        ->scalar(L("SELECT Kur FROM Islem_Kur WHERE Islem_No = :n AND Kisaltma = :k"),
                 {{L("n"), islemNo}, {L("k"), L(code)}})
        .toDouble();
  }
  double para(const char* code) {
    return db->scalar(L("SELECT Kur FROM Para WHERE Kisaltma = :k"), {{L("k"), L(code)}}).toDouble();
  }
  int rowCount() { return db->scalar(L("SELECT COUNT(*) FROM Islem_Kur")).toInt(); }
  void onRate(TFormislem_Kuru& d, const char* code) {
    ASSERT_TRUE(rates.locate(L("Kisaltma"), L(code)));
    d.DBGrid1->setCurrentColumn(L("Kur"));
    d.DBGrid1->view()->setFocus();
    QCoreApplication::processEvents();
  }
  void address(const QString& a) {
    db->exec(L("UPDATE Sistem SET Animasyon = :a"), {{L("a"), a}});
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
  }
  // The page saved where Sistem.Animasyon points, as the download reads it.
  void pageAt(const QString& text) {
    const QString path = home.path() + L("/kurlar.html");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    address(QUrl::fromLocalFile(path).toString());
  }
  // Typed into the grid as the user types: the first key opens the cell.
  static void typeInCell(const QString& text) {
    for (const QChar c : text) typeText(focused(), QString(c));
  }
  static void download(TFormislem_Kuru& d) {
    d.BitBtn3->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.downloadRunning(); }, 20000));
  }
  QStringList errors(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind == dialogs::Kind::Error) out << s.caption + L(": ") + s.text;
    return out;
  }

  std::unique_ptr<TFormAnaForm> frame;
  Dataset rates;
};
BALMO_ON_BOTH_ENGINES(IslemKuru);

}  // namespace

// The Kur cell of the local currency takes no typing (by "TL", by
// Sistem.SKGLEEW); a foreign one does, Space adding three zeros; the rates
// are shown "#.0,00000".
TEST_P(IslemKuru, OnlyForeignRatesAreTyped) {
  dialogs::Script script;
  QVariant choice;
  const int result = open(
      script,
      [&](TFormislem_Kuru& d) {
        EXPECT_EQ(Formislem_Kuru, &d);
        EXPECT_EQ(d.windowTitle(), L("İşlem Kuru"));
        EXPECT_EQ(d.BitBtn3->text(), L("İnternetten Kur Bilgilerini Al"));
        EXPECT_FALSE(d.Label1->isVisible());
        QAbstractItemModel* m = d.DBGrid1->model();
        QStringList captions;
        for (int c = 0; c < m->columnCount(); ++c) captions << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(captions, (QStringList{L("Kısaltma"), L("Döviz"), L("Kur")}));

        const struct {
          const char* code;
          bool readOnly;
        } cells[] = {{"TL", true}, {"USD", false}, {"TRY", true}, {"EUR", false}};
        for (const auto& c : cells) {
          SCOPED_TRACE(c.code);
          onRate(d, c.code);
          EXPECT_EQ(d.DBGrid1->currentColumnReadOnly(), c.readOnly);
          EXPECT_EQ(TDataModule1::Sayisal_Alan_Kont(d.DBGrid1->view()), !c.readOnly);
        }
        // The code and name columns never take typing.
        d.DBGrid1->setCurrentColumn(L("Doviz"));
        EXPECT_TRUE(d.DBGrid1->currentColumnReadOnly());

        onRate(d, "TL");
        typeInCell(L("5"));
        EXPECT_EQ(rates.state(), DatasetState::Browse);

        onRate(d, "USD");
        typeInCell(L("12"));
        press(Qt::Key_Space);
        press(Qt::Key_Up);  // the row is saved as the grid leaves it
        EXPECT_DOUBLE_EQ(stored(7, "USD"), 12000);
        EXPECT_EQ(d.Label1->text(), L("Post"));

        onRate(d, "EUR");
        press(Qt::Key_Space);  // on the cell itself: three zero keystrokes
        typeInCell(L("7"));
        press(Qt::Key_Return);  // ends the dialog with OK, saving the row
        if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
          d.grab().save(QString::fromLocal8Bit(dir) + L("/islem_Kuru.png"));
      },
      &choice);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(choice, QVariant(true));
  EXPECT_DOUBLE_EQ(stored(7, "EUR"), 7);  // "0007"
  EXPECT_DOUBLE_EQ(stored(7, "TL"), 1);
  EXPECT_DOUBLE_EQ(stored(8, "USD"), 1);
  EXPECT_EQ(rates.state(), DatasetState::Browse);
  EXPECT_EQ(Formislem_Kuru, nullptr);

  // Rates in the dialog's format: six decimals, thousands grouped.
  dialogs::Script again;
  open(
      again,
      [&](TFormislem_Kuru& d) {
        ASSERT_TRUE(rates.locate(L("Kisaltma"), L("USD")));
        const QModelIndex at = d.DBGrid1->model()->index(rates.recNo() - 1, d.DBGrid1->columnOf(L("Kur")));
        EXPECT_EQ(at.data().toString(), L("12.000,000000"));
        d.reject();
      },
      nullptr);
}

// The choice tells the opener whether a rate was saved, whichever button
// closed the dialog: İptal keeps a typed rate (and says so); Down on the
// last row leaves no new row.
TEST_P(IslemKuru, TheChoiceSaysWhetherARateWasSaved) {
  const struct {
    const char* what;
    const char* typed;  // into USD's rate; none: nothing typed
    bool ok;
    int result;
    bool saved;
  } cases[] = {
      {"OK, nothing typed", nullptr, true, QDialog::Accepted, false},
      {"İptal, nothing typed", nullptr, false, QDialog::Rejected, false},
      {"İptal after a rate", "36,5", false, QDialog::Accepted, true},
      {"OK after a rate", "37", true, QDialog::Accepted, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs::Script script;
    QVariant choice;
    const int result = open(
        script,
        [&](TFormislem_Kuru& d) {
          rates.last();
          d.DBGrid1->view()->setFocus();
          press(Qt::Key_Down);
          EXPECT_EQ(rates.state(), DatasetState::Browse);
          EXPECT_EQ(rates.recordCount(), 5);
          if (c.typed) {
            onRate(d, "USD");
            typeInCell(L(c.typed));
          }
          (c.ok ? d.BitBtn1 : d.BitBtn2)->click();
        },
        &choice);
    EXPECT_EQ(result, c.result);
    if (result == QDialog::Accepted) {
      EXPECT_EQ(choice, QVariant(c.saved));
    }
    if (c.typed) {
      EXPECT_DOUBLE_EQ(stored(7, "USD"), QString::fromLatin1(c.typed).replace(',', '.').toDouble());
    }
    EXPECT_EQ(rowCount(), 6);
    EXPECT_EQ(rates.state(), DatasetState::Browse);
  }
}

// The download writes what the rules read into the document's rows, each
// saved, and leaves Para, its history and other documents alone; a
// currency the document lacks changes nothing, 0 and "yok" are not rates.
TEST_P(IslemKuru, TheDownloadFillsTheDocumentsRates) {
  ratepage::addRules(*db);
  pageAt(ratepage::page());
  dialogs::Script script;
  QVariant choice;
  const int result = open(
      script,
      [&](TFormislem_Kuru& d) {
        download(d);
        EXPECT_FALSE(d.downloadAsked());
        EXPECT_EQ(frame->Label1->text(), L("Döviz Bilgisi"));
        EXPECT_EQ(frame->Label2->text(), L("Döviz Bilgisi Alınma İşlemi Tamamlandı.!"));
        d.BitBtn2->click();
      },
      &choice);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(choice, QVariant(true));
  EXPECT_DOUBLE_EQ(stored(7, "USD"), 35.4213);
  EXPECT_DOUBLE_EQ(stored(7, "EUR"), 37.129);
  EXPECT_DOUBLE_EQ(stored(7, "JPY"), 1);  // read as 0
  EXPECT_DOUBLE_EQ(stored(7, "TL"), 1);
  EXPECT_DOUBLE_EQ(stored(8, "USD"), 1);
  EXPECT_EQ(errors(script), QStringList{L("Geri Dönmesini İstediğiniz Değer: Geriye Dönen Değer...:yok")});
  for (const char* code : {"USD", "EUR", "GBP"}) EXPECT_DOUBLE_EQ(para(code), 1) << code;
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM GecmisPara")).toInt(), 0);
  EXPECT_FALSE(Doviz_Indir_Istendi);
}

// One rule on a small page at a time: the value is taken at the rule's
// offset from the marker's first character, for the rule's length.
TEST_P(IslemKuru, TheRulesOnAPage) {
  const struct {
    const char* what;
    const char* marker;
    const char* separator;
    const char* page;
    double usd;  // 1: not written
    const char* error;
  } cases[] = {
      {"offset 10, length 6", "usd/try", ",", "kurlar: usd/try   34,1234 eur/try 36,9", 34.123, nullptr},
      {"a marker in capitals", "USD/TRY", ",", "kurlar: USD/TRY   34,1234", 1, nullptr},
      {"zero", "usd/try", ",", "kurlar: usd/try   00,0000", 1, nullptr},
      {"no number", "usd/try", ",", "kurlar: usd/try   yok yok", 1,
       "Geri Dönmesini İstediğiniz Değer: Geriye Dönen Değer...:yok yo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db->exec(L("DELETE FROM Doviz_Indir"));
    db->exec(L("UPDATE Islem_Kur SET Kur = 1"));
    rates.requery();
    ratepage::addRule(*db, L(c.marker), 10, 6, L(c.separator), L("USD"));
    pageAt(L(c.page));
    dialogs::Script script;
    QVariant choice;
    open(
        script,
        [&](TFormislem_Kuru& d) {
          download(d);
          d.BitBtn1->click();
        },
        &choice);
    EXPECT_DOUBLE_EQ(stored(7, "USD"), c.usd);
    EXPECT_EQ(choice, QVariant(c.usd != 1));
    EXPECT_EQ(errors(script), c.error ? QStringList{L(c.error)} : QStringList{});
  }
}

// A page reaches only the window that asked for it: the main window's
// download never fills a dialog's rows, nor the dialog's Para; a page the
// dialog did not ask for is ignored.
TEST_P(IslemKuru, APageReachesOnlyTheWindowThatAskedForIt) {
  ratepage::addRules(*db);
  pageAt(ratepage::page());
  dialogs::Script script;
  open(
      script,
      [&](TFormislem_Kuru& d) {
        // The main window asked; a page handed to the dialog is not its own.
        Doviz_Indir_Istendi = true;
        d.HttpScan1PageReceived(ratepage::page());
        EXPECT_DOUBLE_EQ(stored(7, "USD"), 1);
        EXPECT_TRUE(Doviz_Indir_Istendi);
        // The main window's page goes into Para only.
        frame->HttpScan1PageReceived(ratepage::page());
        EXPECT_DOUBLE_EQ(para("USD"), 35.4213);
        EXPECT_DOUBLE_EQ(stored(7, "USD"), 1);
        EXPECT_EQ(d.Label1->text(), QString());
        // The dialog's download leaves the main window's flag alone.
        db->exec(L("UPDATE Para SET Kur = 1"));
        download(d);
        EXPECT_DOUBLE_EQ(stored(7, "USD"), 35.4213);
        EXPECT_FALSE(Doviz_Indir_Istendi);
        EXPECT_DOUBLE_EQ(para("USD"), 1);
        d.BitBtn1->click();
      },
      nullptr);
}

// A page that cannot be fetched is told once and changes no rate.
TEST_P(IslemKuru, AFailedFetchIsTold) {
  ratepage::addRules(*db);
  for (const QString& a : {QUrl::fromLocalFile(home.path() + L("/yok.html")).toString(), QString()}) {
    SCOPED_TRACE(a.toStdString());
    address(a);
    dialogs::Script script;
    QVariant choice;
    open(
        script,
        [&](TFormislem_Kuru& d) {
          download(d);
          d.BitBtn1->click();
        },
        &choice);
    EXPECT_EQ(errors(script),
              QStringList{L("Bağlantı Problemi: Internet Bağlantısını ve Ayarlarınızı Kontrol Ediniz...!")});
    EXPECT_EQ(choice, QVariant(false));
    EXPECT_DOUBLE_EQ(stored(7, "USD"), 1);
  }
}
