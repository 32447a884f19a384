// A whole company of each engine set up for the cheque and note slip
// windows as the program opens them: the modules and caption tables as
// start-up makes them, the windows the slips reach registered by name, the
// lira and the dollar at 30, the money format and the account setting the
// slips read (restored afterwards), the main window shown on demand and a
// slip window opened in it by name or from its command, the keys that type
// a slip and a line, and readers of a card, its Cari rows and the voucher
// lines a slip line posted.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QSqlQuery>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "accounts/AccountsWindows.h"
#include "cheques/CekSenetFis.h"
#include "cheques/Cek_Senet_Fisi.h"
#include "cheques/ChequesWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

class SlipWindowTest : public CompanyTest {
 protected:
  SlipWindowTest() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    createModules();
    ensureCaptionTables();  // as start-up does
    windows::clearRegistry();
    registerAccountsWindows();
    registerCommonWindows();
    registerShellWindows();
    registerChequesWindows();
    registerDocumentsWindows();
    Fiyat_Formati = QStringLiteral("#,##0.00");
    savedCariDegistir = Ayar_Cari_Degistir;
    Ayar_Cari_Degistir = QStringLiteral("False");
    db->exec(QStringLiteral("UPDATE Sistem SET Islem_Kur='TL'"));
    db->exec(QStringLiteral("DELETE FROM Para"));
    for (const auto& [code, name, rate] : {std::tuple{"TL", "Türk Lirası", 1.0}, {"USD", "Amerikan Doları", 30.0}})
      db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES (:k, :p, :r)"),
               {{QStringLiteral("k"), QString::fromUtf8(code)},
                {QStringLiteral("p"), QString::fromUtf8(name)},
                {QStringLiteral("r"), rate}});
    DataModule2->TableSistem.requery();
    DataModule2->TablePara.close();
  }

  void TearDown() override {
    models.clear();
    if (frame) {
      // A window left with something typed asks as it closes: No.
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) {
        quiet.answer(dialogs::Answer::No);
        closeWindow(w);
      }
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete frame;
      frame = nullptr;
    }
    Ayar_Cari_Degistir = savedCariDegistir;
    Fiyat_Formati.clear();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // An account with its staff code, names, phone and accounting code.
  void hesap(const char* kod, const char* personel, const char* ad, const char* soyad, const char* muh = "") {
    db->exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Telefon1, Cins, Muh_Kod) "
                            "VALUES (:k, :p, :a, :s, '0212 555 11 22', 'Müşteri', :m)"),
             {{QStringLiteral("k"), QString::fromUtf8(kod)},
              {QStringLiteral("p"), QString::fromUtf8(personel)},
              {QStringLiteral("a"), QString::fromUtf8(ad)},
              {QStringLiteral("s"), QString::fromUtf8(soyad)},
              {QStringLiteral("m"), QString::fromUtf8(muh)}});
  }

  // A card due in 30 days, drawn by "KEŞİDECİ" payable in "İSTANBUL";
  // an empty state is a card never moved, a null column is left unset.
  struct Kart {
    const char* no;
    const char* evrak = "Çek";
    const char* sahip = "MÇ";
    double tutar = 0;
    const char* doviz = "TL";
    const char* tur = "";
    QVariant oncKayitNo = 0;
    QVariant cekNo;
    QVariant bankaKodu;
  };
  void portfoyKarti(const Kart& k) {
    const auto orNull = [](const QVariant& v, QVariant::Type t) { return v.isNull() ? QVariant(t) : v; };
    db->exec(QStringLiteral("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Evrak_Sahibi, Tur, Vade, Tutar, Doviz, "
                            "Kayit_No, Sira_No, Onc_Kayit_no, Ilk_Borclu_Bilgi, Odeme_ili, Cek_no, Banka_Kodu) "
                            "VALUES (:p, :e, :s, :t, :v, :u, :d, 0, 0, :o, 'KEŞİDECİ', 'İSTANBUL', :n, :b)"),
             {{QStringLiteral("p"), QString::fromUtf8(k.no)},
              {QStringLiteral("e"), QString::fromUtf8(k.evrak)},
              {QStringLiteral("s"), QString::fromUtf8(k.sahip)},
              {QStringLiteral("t"), *k.tur ? QVariant(QString::fromUtf8(k.tur)) : QVariant(QVariant::String)},
              {QStringLiteral("v"), QDateTime(QDate::currentDate().addDays(30), QTime(0, 0))},
              {QStringLiteral("u"), k.tutar},
              {QStringLiteral("d"), QString::fromUtf8(k.doviz)},
              {QStringLiteral("o"), orNull(k.oncKayitNo, QVariant::Double)},
              {QStringLiteral("n"), orNull(k.cekNo, QVariant::Double)},
              {QStringLiteral("b"), orNull(k.bankaKodu, QVariant::String)}});
  }

  // A slip model of the kind, opened as its window opens it, kept until the
  // test ends or `models` is cleared.
  Cek_Senet_Fisi& model(const Cek_Senet_Fis_Turu& tur) {
    models.push_back(std::make_unique<Cek_Senet_Fisi>(DataModule1->ADOZNT, tur));
    models.back()->Ac();
    return *models.back();
  }

  // The main window, shown.
  TFormAnaForm* anaForm() {
    if (!frame) {
      frame = new TFormAnaForm;
      frame->setGeometry(0, 0, 1024, 760);
      showActive(frame);
    }
    return frame;
  }

  // The slip window opened by name in the main window, active, the focus
  // on its grid; null when it does not open or is not a W.
  template <class W = TFormCekSenetFis>
  W* openSlip(const WindowRequest& r) {
    anaForm();
    auto* w = dynamic_cast<W*>(windows::open(r));
    if (w) showActive(w, w->DBGrid1->view());
    return w;
  }

  // The slip window the main window's command opens (found open by its
  // class name), active, the focus on its grid; null when the command does
  // not run or opens nothing of the kind.
  template <class W = TFormCekSenetFis>
  W* openFromCommand(const char* command, const char* windowClass) {
    if (!anaForm()->runCommand(QString::fromUtf8(command))) return nullptr;
    auto* w = dynamic_cast<W*>(windows::findOpen(QString::fromUtf8(windowClass)));
    if (w) showActive(w, w->DBGrid1->view());
    return w;
  }

  static Dataset& header(TFormCekSenetFis* w) { return w->fis.TableCek_Senet; }
  static Dataset& lines(TFormCekSenetFis* w) { return w->fis.TableCek_Senet_Alt; }

  // The account picker answered with the account, as its OK hands it back.
  static std::function<int(QDialog&)> pickAccount(const char* code = "M1") {
    const QString kod = QString::fromUtf8(code);
    return [kod](QDialog& d) {
      EXPECT_EQ(std::string(d.metaObject()->className()), "TFormCari_Ara");
      Dataset row(&DataModule1->ADOZNT, QStringLiteral("Select * From Cari_Kod Where Cari_Kod=:k"));
      row.setParam(QStringLiteral("k"), kod);
      row.open();
      d.setProperty("choice", rowAsChoice(row));
      return int(QDialog::Accepted);
    };
  }

  // The messages shown under a script, the modal windows left out.
  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog) out << m.caption + QStringLiteral(": ") + m.text;
    return out;
  }

  // F8, the account picked, F2: a saved slip for the account.
  static void newSlip(TFormCekSenetFis* w, const char* cari = "M1") {
    dialogs::Script script;
    script.onDialog(pickAccount(cari));
    press(Qt::Key_F8);
    ASSERT_EQ(header(w).state(), DatasetState::Insert);
    EXPECT_EQ(textOf(header(w), QStringLiteral("Car_Kod")), QString::fromUtf8(cari));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_EQ(header(w).state(), DatasetState::Browse);
    EXPECT_EQ(textOf(header(w), QStringLiteral("Car_Kod")), QString::fromUtf8(cari));
    EXPECT_TRUE(script.unused().isEmpty());
  }

  // Insert, the card number typed into the cell the window leaves the
  // focus on, Enter (the number's check runs), F2.
  static void newLine(TFormCekSenetFis* w, const char* no) {
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    ASSERT_TRUE(w->DBGrid1->isAncestorOf(focused()));
    ASSERT_NE(w->DBGrid1->currentField(), nullptr);
    EXPECT_EQ(w->DBGrid1->currentField()->fieldName(), QStringLiteral("PortFoy"));
    dialogs::Script script;
    for (const QChar c : QString::fromUtf8(no)) typeIntoFocus(QString(c));  // the first key opens the cell
    press(Qt::Key_Return);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
    EXPECT_TRUE(script.unused().isEmpty());
  }

  QVariant alan(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p); }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  QString text(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toString(); }

  // A column (or expression) of card `no`.
  QVariant kartAlani(const char* no, const char* column) {
    return db->scalar(QStringLiteral("SELECT %1 FROM Portfoy WHERE Portfoy = :p").arg(QString::fromUtf8(column)),
                      {{QStringLiteral("p"), QString::fromUtf8(no)}});
  }

  // A column of the Cari row a line of a slip of one of the kinds posted
  // for document `no`.
  QVariant cariAlani(const char* no, const char* column, const QStringList& kinds) {
    SqlParams p{{QStringLiteral("p"), QString::fromUtf8(no)}};
    QStringList names;
    for (int i = 0; i < kinds.size(); ++i) {
      names << QStringLiteral(":k%1").arg(i);
      p.push_back({QStringLiteral("k%1").arg(i), kinds.at(i)});
    }
    return db->scalar(QStringLiteral("SELECT c.%1 FROM Cari c JOIN Cek_Senet_Alt a ON a.Kayit_No = c.Alt_Table "
                                     "JOIN Cek_Senet s ON s.Kayit_no = a.Islem_No "
                                     "WHERE c.Cek_No = :p AND s.Islem_Turu IN (%2)")
                          .arg(QString::fromUtf8(column), names.join(QStringLiteral(", "))),
                      p);
  }

  // The voucher lines a line of a slip of the kind posted for document
  // `no`: "code debit/credit", sorted.
  QStringList voucherLines(const char* no, const QString& kind) {
    QStringList out;
    QSqlQuery& q = db->run(QStringLiteral("SELECT fa.Kod, fa.Borc, fa.Alacak FROM Fis_Alt fa JOIN Fis_Ana f ON "
                                          "fa.Islem_No = f.Kayit_No JOIN Cek_Senet_Alt a ON a.Kayit_No = "
                                          "f.Balmo_Kayit_No WHERE f.Balmo_Islem_Turu = :k AND a.PortFoy = :p"),
                           {{QStringLiteral("k"), kind}, {QStringLiteral("p"), QString::fromUtf8(no)}});
    while (q.next())
      out << QStringLiteral("%1 %2/%3")
                 .arg(q.value(0).toString())
                 .arg(q.value(1).toDouble())
                 .arg(q.value(2).toDouble());
    db->release(q);
    out.sort();
    return out;
  }

  std::vector<std::unique_ptr<Cek_Senet_Fisi>> models;
  TFormAnaForm* frame = nullptr;
  QString savedCariDegistir;
};
