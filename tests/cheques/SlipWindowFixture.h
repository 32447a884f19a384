// A whole company of each engine set up for the cheque and note slip
// windows as the program opens them: the modules and caption tables as
// start-up makes them, the windows the slips reach registered by name, the
// lira and the dollar at 30, the money format and the account setting the
// slips read (restored afterwards), the main window shown on demand and a
// slip window opened in it by name or from its command, the keys that type
// a slip and a line, cards received into the portfolio or given out through
// the slips' models, and readers of a card, its Cari rows and the voucher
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
#include "cheques/Cari_Cek_Ver.h"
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
#include "fixtures/Invariants.h"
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
    savedKasa = Varsayilan_Kasa_Kodu;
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
      // Every window closed leaves no frame of its own behind.
      EXPECT_TRUE(frame->childWindows().isEmpty());
      delete frame;
      frame = nullptr;
    }
    Ayar_Cari_Degistir = savedCariDegistir;
    Varsayilan_Kasa_Kodu = savedKasa;
    Fiyat_Formati.clear();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // An account with its staff code (none when empty), names, phone and
  // accounting code.
  void hesap(const char* kod, const char* personel, const char* ad, const char* soyad, const char* muh = "") {
    db->exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Telefon1, Cins, Muh_Kod) "
                            "VALUES (:k, :p, :a, :s, '0212 555 11 22', 'Müşteri', :m)"),
             {{QStringLiteral("k"), QString::fromUtf8(kod)},
              {QStringLiteral("p"), *personel ? QVariant(QString::fromUtf8(personel)) : QVariant(QVariant::String)},
              {QStringLiteral("a"), QString::fromUtf8(ad)},
              {QStringLiteral("s"), QString::fromUtf8(soyad)},
              {QStringLiteral("m"), QString::fromUtf8(muh)}});
  }

  // The chart of accounting codes of three, two and three digits
  // ("101.01.001") with the codes given.
  void ucBasamakliKodlar(std::initializer_list<const char*> kodlar) {
    db->exec(QStringLiteral("DELETE FROM SistemMuh"));
    db->exec(QStringLiteral("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
    DataModule1->ADOQuerySistemMuh.close();
    muhasebeKodlari(kodlar);
  }
  // Accounting codes, each named by itself.
  void muhasebeKodlari(std::initializer_list<const char*> kodlar) {
    for (const char* kod : kodlar)
      db->exec(QStringLiteral("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"),
               {{QStringLiteral("k"), QString::fromUtf8(kod)}});
  }

  // A bank account of the bank and branch, in the currency.
  void bankaHesabi(const char* no, const char* banka, const char* sube, const char* kur) {
    db->exec(QStringLiteral("INSERT INTO Hesap_no (Hesap_no, Banka, Sube, Kur) VALUES (:h, :b, :s, :k)"),
             {{QStringLiteral("h"), QString::fromUtf8(no)},
              {QStringLiteral("b"), QString::fromUtf8(banka)},
              {QStringLiteral("s"), QString::fromUtf8(sube)},
              {QStringLiteral("k"), QString::fromUtf8(kur)}});
  }

  // The cash desk the slips fall back on, made when the company lacks it;
  // the former default comes back as the test ends.
  void varsayilanKasa(const char* kod, const char* ad = nullptr) {
    Varsayilan_Kasa_Kodu = QString::fromUtf8(kod);
    if (ad && count(QStringLiteral("SELECT COUNT(*) FROM Kasa_Turleri WHERE Kasa_Kodu = :k"),
                    {{QStringLiteral("k"), Varsayilan_Kasa_Kodu}}) == 0)
      db->exec(QStringLiteral("INSERT INTO Kasa_Turleri (Kasa_Kodu, Kasa_Adi) VALUES (:k, :a)"),
               {{QStringLiteral("k"), Varsayilan_Kasa_Kodu}, {QStringLiteral("a"), QString::fromUtf8(ad)}});
  }

  // A card due in `gun` days, drawn by `ilkBorclu` (null when none)
  // payable in "İSTANBUL"; an empty state is a card never moved, a null
  // column is left unset.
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
    int gun = 30;
    const char* ilkBorclu = "KEŞİDECİ";
    QVariant bankaAdi;
    QVariant sube;
    QVariant yer;
  };
  // A card never moved of the kind, owner, amount and currency, its
  // cheque number 77.
  static Kart yeniKart(const char* no, const char* evrak, const char* sahip, double tutar, const char* doviz) {
    return {.no = no, .evrak = evrak, .sahip = sahip, .tutar = tutar, .doviz = doviz, .cekNo = 77};
  }
  void portfoyKarti(const Kart& k) {
    const auto orNull = [](const QVariant& v, QVariant::Type t) { return v.isNull() ? QVariant(t) : v; };
    db->exec(
        QStringLiteral("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Evrak_Sahibi, Tur, Vade, Tutar, Doviz, "
                       "Kayit_No, Sira_No, Onc_Kayit_no, Ilk_Borclu_Bilgi, Odeme_ili, Cek_no, Banka_Kodu, "
                       "Banka_Adi, Sube, Yer) VALUES (:p, :e, :s, :t, :v, :u, :d, 0, 0, :o, :i, 'İSTANBUL', :n, "
                       ":b, :ba, :su, :y)"),
        {{QStringLiteral("p"), QString::fromUtf8(k.no)},
         {QStringLiteral("e"), QString::fromUtf8(k.evrak)},
         {QStringLiteral("s"), QString::fromUtf8(k.sahip)},
         {QStringLiteral("t"), *k.tur ? QVariant(QString::fromUtf8(k.tur)) : QVariant(QVariant::String)},
         {QStringLiteral("v"), QDateTime(QDate::currentDate().addDays(k.gun), QTime(0, 0))},
         {QStringLiteral("u"), k.tutar},
         {QStringLiteral("d"), QString::fromUtf8(k.doviz)},
         {QStringLiteral("o"), orNull(k.oncKayitNo, QVariant::Double)},
         {QStringLiteral("i"), k.ilkBorclu ? QVariant(QString::fromUtf8(k.ilkBorclu)) : QVariant(QVariant::String)},
         {QStringLiteral("n"), orNull(k.cekNo, QVariant::Double)},
         {QStringLiteral("b"), orNull(k.bankaKodu, QVariant::String)},
         {QStringLiteral("ba"), orNull(k.bankaAdi, QVariant::String)},
         {QStringLiteral("su"), orNull(k.sube, QVariant::String)},
         {QStringLiteral("y"), orNull(k.yer, QVariant::String)}});
  }

  // The receive slip as far as the later slips need it: a customer's
  // document taken into the portfolio, the line's debit code the account
  // the document is held under.
  static Cek_Senet_Fis_Turu alinmaTuru(bool cek, const QString& kod) {
    Cek_Senet_Fis_Turu t;
    t.Islem_Turu = cek ? QStringLiteral("Çek Alınması") : QStringLiteral("Senet Alınması");
    t.Evrak_Kelimesi = cek ? QStringLiteral("Çek") : QStringLiteral("Senet");
    t.Giris_Basligi = QStringLiteral("Çek Giriş İşlemi");
    t.Alis = true;
    t.Hareket_Metni = [cek](Dataset&, Dataset&) {
      return cek ? QStringLiteral("Çek Portföye Alındı") : QStringLiteral("Senet Portföye Alındı");
    };
    t.Satir_Varsayilan = [kod](Dataset& line, Dataset&) { line.field(QStringLiteral("Muhasebe_Kodu")).setValue(kod); };
    return t;
  }

  // Card `no` received from account `cari` through a receive slip of the
  // model, under accounting code `kod`: in the portfolio, its last debtor
  // the account.
  void al(const char* no, const char* cari, bool cek = true, const char* kod = "101.01.001") {
    tekSatirliFis(alinmaTuru(cek, QString::fromUtf8(kod)), no, cari, nullptr, {}, "P");
  }

  // Own document or a portfolio one, `no`, given to account `cari` (its
  // accounting code `kod`) through a give slip of the model, dated `tarih`
  // when one is given: given out ("C").
  void ver(const char* no, const char* cari, bool cek = true, const QDateTime& tarih = {}, const char* kod = "") {
    tekSatirliFis(vermeTuru(cek ? cekVermeMetinleri() : senetVermeMetinleri()), no, cari, kod, tarih, "C");
  }

  // A saved slip of the kind for account `cari` (accounting code `muh`,
  // none when null), dated `tarih` when one is given, with one saved line
  // taking document `no`; the card then in state `tur`.
  void tekSatirliFis(const Cek_Senet_Fis_Turu& turu, const char* no, const char* cari, const char* muh,
                     const QDateTime& tarih, const char* tur) {
    Cek_Senet_Fisi& m = model(turu);
    m.Yeni();
    m.Hesap_Aktar({QStringLiteral("P"), QString::fromUtf8(cari), QStringLiteral("AD"), QStringLiteral("SOYAD"),
                   QStringLiteral("555"), muh ? QString::fromUtf8(muh) : QString(), QString()});
    if (tarih.isValid()) m.TableCek_Senet.field(QStringLiteral("Tarih")).setValue(tarih);
    m.Kaydet();
    m.Satir_Ekle();
    ASSERT_EQ(m.Portfoy_Yaz(QString::fromUtf8(no)), Cek_Senet_Fisi::Evrak_Sonucu::Kabul) << no;
    m.Kaydet();
    ASSERT_FALSE(m.TableCek_Senet_Alt.editing());
    ASSERT_EQ(kartAlani(no, "Tur").toString(), QString::fromUtf8(tur));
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
      frame->setGeometry(QRect(QPoint(0, 0), frameSize));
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

  // F6 in slip window `w`: the rate grid opens, the rate row of currency
  // `kisaltma` takes `kur` and the grid is accepted, with no message shown.
  static void kurGir(TFormCekSenetFis* w, const char* kisaltma, double kur) {
    dialogs::Script script;
    QString dialog;
    script.onDialog([&](QDialog& d) {
      dialog = QString::fromLatin1(d.metaObject()->className());
      Dataset& r = w->fis.TableCek_Senet_Doviz;
      if (r.locate(QStringLiteral("Kisaltma"), QString::fromUtf8(kisaltma))) {
        r.edit();
        r.field(QStringLiteral("Kur")).setValue(kur);
        r.post();
      }
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F6);
    EXPECT_EQ(dialog, QStringLiteral("TFormislem_Kuru"));
    EXPECT_EQ(messages(script), QStringList());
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

  // The company's invariants and the cards' movements hold after `step`.
  void expectSound(const char* step) {
    const QStringList faults = fixtures::companyInvariants(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << step << ": " << faults.join(QStringLiteral("\n")).toStdString();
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
  QSize frameSize{1024, 760};  // the main window's size as it is shown
  QString savedCariDegistir;
  QString savedKasa;
};
