// The invoice window's delivery notes and orders, opened as the program
// opens it, on a whole company of each engine: the note an invoice makes of
// its lines (number, rates, back links, lines turned stock lines, a second
// run for new lines only, the note then refusing changes, the refusals
// before it), the uninvoiced notes taken in (the stock rule, the marks of
// the invoice and the notes), the open orders taken in (the open quantity,
// the order line closed, the general discount and expense, the quantity
// given back with the line) and the lists of the notes and orders an
// invoice holds. On PostgreSQL, two workstations taking the same order line
// or the same note at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "documents/F_Siz_Irsaliye.h"
#include "documents/FaturadakiIrsaliye.h"
#include "documents/Irsaliye.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Notices.h"
#include "fixtures/OtherWorkstation.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class Satis_Islem_Irsaliye : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    db->exec(
        L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', Faturalandi='FATURALANDI', "
          "Islem_Kur='TL', Sifir_Alti='İzin Ver', Depo_Kontrolu='False', Son_Alis_Uyg='False'"));
    DataModule2->TableSistem.requery();
    for (const char* kod : {"K1", "K2", "K3"}) {
      card(L(kod));
      unit(L(kod), L("Adet"), 1);
    }
    db->exec(L("UPDATE Stok SET Kalan_Mal = 0, Kritik = -1000, Birim = 'Adet'"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali', 'M1')"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
    // The invoices' profiles: "FATURALANDI" moves stock, "FATURALANDI1"
    // does not; neither posts to the accounts.
    db->exec(L("DELETE FROM Fis_Turu WHERE Fis_Adi IN ('FATURALANDI', 'FATURALANDI1')"));
    for (const auto& [ad, stok] : {std::pair{"FATURALANDI", "True"}, std::pair{"FATURALANDI1", "False"}})
      db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre, Muhasebe_Enteg) "
                 "VALUES (:a, 'Fatura', 'False', :s, 'False')"),
               {{L("a"), L(ad)}, {L("s"), L(stok)}});
    db->exec(L("UPDATE Baslangic SET Irsaliye_Baslangic = 40"));
  }

  qint64 last(const char* table) {
    return db->scalar(L("SELECT MAX(Kayit_No) FROM %1").arg(L(table))).toLongLong();
  }
  void rates(qint64 h) {
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1), (:h, 'USD', 30)"), {{L("h"), h}});
  }
  // A saved wholesale invoice of M1, number 501, under the profile.
  qint64 invoice(const char* profil = "FATURALANDI", const QString& kind = Islem_Faturali_Toptan_Satis) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Soyad, Cari_Kod, Tarih, Fatura_Tarih, "
               "Kalan_Banka, Kdv_Ayri, Faturalandi, Fis_Turu, Fatura_No, Kalan_Kur, Gen_Ind_Kur, Gen_Mas_Kur) "
               "VALUES (:t, 'M1', 'Ali', 'Veli', 'M1', :d, :d, 'False', 'B', :p, 'Fatura', 501, 'TL', '%', 'TL')"),
             {{L("t"), kind}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}, {L("p"), L(profil)}});
    const qint64 h = last("Satis_Islem");
    rates(h);
    return h;
  }
  // A line of 10 TL a unit, written directly; more overrides.
  qint64 lineOf(qint64 h, const QString& kind, const char* kod, double miktar, const SqlParams& more = {}) {
    static double sira = 0;
    SqlParams p{{L("Islem_No"), h},
                {L("Islem_Turu"), kind},
                {L("Mal_Kodu"), L(kod)},
                {L("Mal_Adi"), L(kod)},
                {L("Miktar"), miktar},
                {L("Iade"), 0.0},
                {L("Miktar_Birim"), L("Adet")},
                {L("Fiyat"), 10.0},
                {L("Fiyat_Kur"), L("TL")},
                {L("G_Tutar"), 10.0 * miktar},
                {L("Kdv_Dahil"), L("Dahil Değil")},
                {L("KDV_O"), 0.0},
                {L("Sira_Numarasi"), ++sira},
                {L("Depo"), L("D1")},
                {L("Stok"), L("HAYIR")},
                {L("Kalan_Miktar"), 1.0},
                {L("Genel_Islem"), L("Çıkış")},
                {L("Hesapla"), L("+")},
                {L("Tarih"), QDateTime(QDate(2026, 12, 1), QTime(9, 0))}};
    for (const auto& m : more) {
      auto it = std::find_if(p.begin(), p.end(), [&m](const auto& d) { return d.first == m.first; });
      if (it != p.end())
        it->second = m.second;
      else
        p << m;
    }
    QStringList names, marks;
    for (const auto& [n, v] : p) names << n, marks << L(":") + n;
    db->exec(L("INSERT INTO Satis_Alt (%1) VALUES (%2)").arg(names.join(L(", ")), marks.join(L(", "))), p);
    return last("Satis_Alt");
  }
  // A free wholesale delivery note of M1.
  qint64 note(const char* numara, const char* siparisK = "") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Soyad, Cari_Kod, Tarih, Irsaliye_Tarih, "
               "Kalan_Banka, Irsaliye_No, Kdv_Ayri, Irsaliye, Siparis_K) VALUES ('Toptan Satış', 'M1', 'Ali', "
               "'Veli', 'M1', :d, :d, 'False', :n, 'B', 'İrsaliye', :s)"),
             {{L("d"), QDateTime(QDate(2026, 11, 20), QTime())}, {L("n"), L(numara)}, {L("s"), L(siparisK)}});
    const qint64 h = last("Satis_Islem");
    rates(h);
    return h;
  }
  // An open wholesale order of M1 (or a given order of a purchase).
  qint64 order(const QString& kind = L("Toptan Gelen Sipariş")) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Cari_Kod, Ad, Tarih, Sip_Tar, Kalan_Banka, "
               "Kdv_Ayri, Irsaliye) VALUES (:t, 'M1', 'M1', 'Ali', :d, :d, 'False', 'B', 'Sipariş')"),
             {{L("t"), kind}, {L("d"), QDateTime(QDate(2026, 11, 1), QTime())}});
    return last("Satis_Islem");
  }

  // The invoice window of the kind opened from the main window and
  // showing the invoice h, as the search brings it.
  TFormSatis_Islem* open(qint64 h, const char* command = "ToptanSatFaturas1Click") {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (!w) return nullptr;
    w->Kayit_Goster(h);
    EXPECT_EQ(w->belge->kayitNo(), h);
    showActive(w, w->Ad);
    return w;
  }
  void closeAll() {
    if (frame)
      for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Runs the command whose list of open notes or orders is answered with
  // the headers chosen selected and "Tamam" (none: "İptal"); what the list
  // showed fixed goes into `fixed` ("code|name|kind|enabled"). The notices
  // shown meanwhile go into notices, boxes into boxes.
  bool pull(QAction* command, const QVector<qint64>& chosen) {
    bool opened = false;
    NoticeRecorder shown;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* list = dynamic_cast<TFormF_Siz_Irsaliye*>(&d);
      EXPECT_NE(list, nullptr) << d.objectName().toStdString();
      if (!list) return int(QDialog::Rejected);
      opened = true;
      showActive(list);
      fixed = QStringList{list->Edit1->text(), list->Edit2->text(), list->ComboBox1->currentText(),
                          list->ComboBox1->isEnabled() || list->SpeedButton1->isEnabled() ? L("open") : L("fixed")}
                  .join(L("|"));
      if (chosen.isEmpty()) {
        list->BitBtn3->click();
        return list->result();
      }
      QTableView* view = list->dxDBGrid1->view();
      view->clearSelection();
      const int key = list->QuerySonuc.findField(L("Kayit_No"))->index();
      for (int row = 0; row < list->QuerySonuc.recordCount(); ++row)
        if (chosen.contains(list->QuerySonuc.valueAt(row, key).toLongLong()))
          view->selectionModel()->select(view->model()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
      list->BitBtn2->click();
      return list->result();
    });
    command->trigger();
    notices = shown.notices;
    boxes.clear();
    for (int i = opened ? 1 : 0; i < script.shown().size(); ++i)
      boxes << script.shown().at(i).caption + L(": ") + script.shown().at(i).text;
    return opened;
  }

  QVariant header(qint64 h, const char* field) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No=:h").arg(L(field)), {{L("h"), h}});
  }
  QVariant lineValue(qint64 satir, const char* field) {
    return db->scalar(L("SELECT %1 FROM Satis_Alt WHERE Kayit_No=:k").arg(L(field)), {{L("k"), satir}});
  }
  // A document's lines as "code quantity stock", in their order.
  QStringList lines(qint64 h, const char* extra = nullptr) {
    Dataset d(&DataModule1->ADOZNT, L("SELECT * FROM Satis_Alt WHERE Islem_No=:h ORDER BY Sira_Numarasi, Kayit_No"));
    d.setParam(L("h"), h);
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next()) {
      QString s = textOf(d, L("Mal_Kodu")) + L(" ") + QString::number(numberOf(d, L("Miktar"))) + L(" ") +
                  textOf(d, L("Stok"));
      if (extra) s += L(" ") + valueOf(d, L(extra)).toString();
      out << s;
    }
    return out;
  }
  double stock(const char* kod) {
    return db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu=:k"), {{L("k"), L(kod)}}).toDouble();
  }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }

  QString fixed;
  QStringList notices, boxes;
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Irsaliye);

// "İrsa&liyele Kes" makes the note of the invoice's lines: the next note
// number, today's date, the invoice's rates, one line per invoice line
// pointing back at it, the invoice lines pointing at the note; a line that
// moved no stock moves it now under a stock-moving profile. The note opens
// in its window. A second run makes a note of the line added since, a
// third finds none. The note, an invoiced one, refuses its cancel, its
// delete and a change of its lines.
TEST_P(Satis_Islem_Irsaliye, TheInvoiceMakesItsNoteOfItsNewLines) {
  const qint64 h = invoice();
  const qint64 l1 = lineOf(h, Islem_Faturali_Toptan_Satis, "K1", 3);
  const qint64 l2 = lineOf(h, Islem_Faturali_Toptan_Satis, "K2", 2, {{L("Stok"), L("EVET")}});
  TFormSatis_Islem* w = open(h);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->rsaliyekart2->isEnabled());
  {
    dialogs::Script script;
    w->rsaliyekart2->trigger();
    for (const dialogs::Shown& m : script.shown()) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  const qint64 n = db->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Irs_Kayit_No = :h"), {{L("h"), h}}).toLongLong();
  ASSERT_GT(n, 0);
  EXPECT_EQ(header(n, "Islem_Turu").toString(), L("Toptan Satış"));
  EXPECT_EQ(header(n, "Irsaliye_No").toString(), L("41"));
  EXPECT_EQ(header(n, "Irsaliye").toString(), L("İrsaliyelendi"));
  EXPECT_EQ(header(n, "Tarih").toDate(), QDate::currentDate());
  EXPECT_EQ(header(n, "Cari_Kod").toString(), L("M1"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No = :n AND (Kisaltma = 'TL' AND Kur = 1 OR "
                    "Kisaltma = 'USD' AND Kur = 30)"),
                  {{L("n"), n}}),
            2);
  EXPECT_EQ(lines(n, "Irsaliyeli"),
            (QStringList{L("K1 3 HAYIR ") + QString::number(l1), L("K2 2 HAYIR ") + QString::number(l2)}));
  // The invoice lines: pointed at the note, the first a stock line now.
  EXPECT_EQ(lines(h, "Irsaliye_No"),
            (QStringList{L("K1 3 EVET ") + QString::number(n), L("K2 2 EVET ") + QString::number(n)}));
  EXPECT_DOUBLE_EQ(lineValue(l1, "Kalan_Miktar").toDouble(), 1);
  EXPECT_DOUBLE_EQ(stock("K1"), -3);

  // The note's window shows the note.
  TFormIrsaliye* irsaliye = FormIrsaliye;
  ASSERT_NE(irsaliye, nullptr);
  EXPECT_EQ(irsaliye->belge->kayitNo(), n);
  EXPECT_EQ(irsaliye->windowTitle(), L("Toptan Satış"));
  screenshot(irsaliye, L("fatura_irsaliyesi"));

  // The invoiced note refuses its cancel, delete and a line change.
  {
    showActive(irsaliye);
    NoticeRecorder shown;
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes).answer(dialogs::Answer::Yes).answer(dialogs::Answer::Yes);
    irsaliye->ptallemi1->trigger();
    irsaliye->Sil1->trigger();
    irsaliye->Sil2->trigger();
    Dataset& ns = irsaliye->belge->TableSatis_Alt_Irs;
    ASSERT_FALSE(ns.isEmpty());
    guard([&] {
      ns.edit();
      ns.field(L("Miktar")).setValue(9.0);
      ns.post();
    });
    if (ns.editing()) ns.cancel();
    const QString islem = L("Faturalı İrsaliye: Faturalandırılmış İrsaliyede Bu İşlemi Yapamazsınız...!");
    const QString degisiklik = L("Faturalı İrsaliye: Faturalandırılmış İrsaliyede Değişiklik Yapamazsınız...!");
    // The cancel, the delete (after its questions), the line's delete and
    // the line's change.
    EXPECT_EQ(shown.notices, (QStringList{islem, islem, degisiklik, degisiklik}));
    EXPECT_NE(header(n, "Kalan_Banka").toString(), L("True"));
    EXPECT_EQ(lines(n), (QStringList{L("K1 3 HAYIR"), L("K2 2 HAYIR")}));
  }
  closeWindow(irsaliye);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A line added since gets a note of its own; then none is left.
  const qint64 l3 = lineOf(h, Islem_Faturali_Toptan_Satis, "K3", 1);
  w->belge->TableSatis_Alt_Irs.requery();
  showActive(w, w->Ad);
  {
    dialogs::Script script;
    w->rsaliyekart2->trigger();
    EXPECT_TRUE(script.shown().isEmpty());
  }
  const qint64 n2 = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem WHERE Irs_Kayit_No = :h"), {{L("h"), h}})
                        .toLongLong();
  ASSERT_GT(n2, n);
  EXPECT_EQ(header(n2, "Irsaliye_No").toString(), L("42"));
  EXPECT_EQ(lines(n2, "Irsaliyeli"), QStringList{L("K3 1 HAYIR ") + QString::number(l3)});
  EXPECT_EQ(lines(n), (QStringList{L("K1 3 HAYIR"), L("K2 2 HAYIR")}));
  EXPECT_EQ(lineValue(l3, "Irsaliye_No").toLongLong(), n2);
  if (FormIrsaliye) closeWindow(FormIrsaliye);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  showActive(w, w->Ad);
  {
    dialogs::Script script;
    w->rsaliyekart2->trigger();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, L("Mevcut Faturada İrsaliyelenecek Satır Bulunamadı...!"));
    EXPECT_EQ(script.shown().at(0).caption, L("İrsaliyelendirme"));
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Irs_Kayit_No = :h"), {{L("h"), h}}), 2);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Irsaliye_Baslangic FROM Baslangic")).toDouble(), 42);
}

// What stops "İrsa&liyele Kes" before anything is written: a "Fiş", an
// invoice without a number (boxes), a cancelled invoice and one with
// payment rows (notices). Under a profile that moves no stock the lines
// stay outside stock.
TEST_P(Satis_Islem_Irsaliye, TheNoteIsRefusedBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    const char* set;  // the header's change
    bool odeme;
    QString said;     // empty: the note is made
  } cases[] = {
      {"a Fiş", "Fis_Turu = 'Fiş'", false,
       L("Fatura Kaydı: İrsaliyelendirilecek Olan Kaydın Bir Fatura Kaydı Olduğuna Emin Olunuz...!")},
      {"no number", "Fatura_No = 0", false,
       L("Fatura Kaydı: İrsaliyelendirilecek Olan Kaydın Bir Fatura Kaydı Olduğuna Emin Olunuz...!")},
      {"cancelled", "Kalan_Banka = 'True'", false,
       L("İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!")},
      {"payment rows", "Fis_Turu = 'Fatura'", true,
       L("Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!")},
      {"a profile without stock", "Faturalandi = 'FATURALANDI1'", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    closeAll();
    const qint64 h = invoice();
    const qint64 l = lineOf(h, Islem_Faturali_Toptan_Satis, "K1", 3);
    db->exec(L("UPDATE Satis_Islem SET %1 WHERE Kayit_No = :h").arg(L(c.set)), {{L("h"), h}});
    if (c.odeme)
      db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Evrak_Turu, Tutar, Doviz) VALUES (:h, 'Nakit', 30, 'TL')"),
               {{L("h"), h}});
    TFormSatis_Islem* w = open(h);
    ASSERT_NE(w, nullptr);
    NoticeRecorder shown;
    dialogs::Script script;
    w->rsaliyekart2->trigger();
    QStringList said = shown.notices;
    for (const dialogs::Shown& m : script.shown()) said << m.caption + L(": ") + m.text;
    EXPECT_EQ(said, c.said.isEmpty() ? QStringList{} : QStringList{c.said});
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Irs_Kayit_No = :h"), {{L("h"), h}}),
              c.said.isEmpty() ? 1 : 0);
    EXPECT_EQ(lineValue(l, "Stok").toString(), L("HAYIR"));
    EXPECT_DOUBLE_EQ(stock("K1"), 0);
  }
}

// A line the stock cannot take when it becomes a stock line ("İzin
// Verme") gives the note up whole: no note, no rate rows, the counter as it
// was, the invoice lines as they were, the window browsing.
TEST_P(Satis_Islem_Irsaliye, ARefusedStockLineGivesTheNoteUp) {
  db->exec(L("UPDATE Sistem SET Sifir_Alti = 'İzin Verme'"));
  DataModule2->TableSistem.requery();
  db->exec(L("UPDATE Stok SET Kalan_Mal = 10 WHERE Mal_Kodu = 'K2'"));
  const qint64 h = invoice();
  const qint64 l1 = lineOf(h, Islem_Faturali_Toptan_Satis, "K2", 1);
  const qint64 l2 = lineOf(h, Islem_Faturali_Toptan_Satis, "K1", 3);
  const int notlar = count(L("SELECT COUNT(*) FROM Satis_Islem"));
  const int kurlar = count(L("SELECT COUNT(*) FROM Islem_Kur"));
  TFormSatis_Islem* w = open(h);
  ASSERT_NE(w, nullptr);
  NoticeRecorder shown;
  dialogs::Script script;
  w->rsaliyekart2->trigger();
  EXPECT_EQ(shown.notices, QStringList{L("Eksi Stok: Stok Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!")});
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), notlar);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Islem_Kur")), kurlar);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Irsaliye_Baslangic FROM Baslangic")).toDouble(), 40);
  for (const qint64 l : {l1, l2}) {
    EXPECT_EQ(lineValue(l, "Stok").toString(), L("HAYIR"));
    EXPECT_TRUE(lineValue(l, "Irsaliye_No").isNull() || lineValue(l, "Irsaliye_No").toLongLong() == 0);
  }
  EXPECT_DOUBLE_EQ(stock("K2"), 10);
  EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
  EXPECT_EQ(FormIrsaliye, nullptr);
}

// "Faturalanmamış İrsaliyeler" lists the free notes of the invoice's
// account and kind and takes the chosen ones in: their lines outside stock,
// except under a stock-moving profile those of a note that moved none; the
// notes marked with the invoice; the invoice marked "FATURALANDI" (or
// "FATURALANDI1" where that is its profile) and "S" for a note made from an
// order. A note not chosen stays free.
TEST_P(Satis_Islem_Irsaliye, UninvoicedNotesAreTakenIn) {
  const struct {
    const char* profil;
    const char* stoksuzNotunSatiri;  // the line of the note that moved no stock
    double k1;                       // K1's stock after
    const char* faturalandi;
    const char* irsaliye;
  } cases[] = {
      {"FATURALANDI", "EVET", -4, "FATURALANDI", "FATURALANDI"},
      {"FATURALANDI1", "HAYIR", 0, "FATURALANDI1", "FATURALANDI1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profil);
    closeAll();
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    db->exec(L("UPDATE Stok SET Kalan_Mal = 0"));
    const qint64 h = invoice(c.profil);
    // A note that moved no stock, one that did and came from an order, and
    // one not chosen.
    const qint64 stoksuz = note("7");
    lineOf(stoksuz, L("Toptan Satış"), "K1", 4, {{L("Kalan_Miktar"), -1.0}});
    lineOf(stoksuz, L("Toptan Satış"), "K3", 1, {{L("Kalan_Miktar"), -1.0}, {L("Hesapla"), L("-")}});
    const qint64 stoklu = note("8", "S");
    lineOf(stoklu, L("Toptan Satış"), "K2", 2, {{L("Stok"), L("EVET")}});
    const qint64 secilmeyen = note("9");
    lineOf(secilmeyen, L("Toptan Satış"), "K2", 1, {{L("Stok"), L("EVET")}});

    TFormSatis_Islem* w = open(h);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pull(w->FaturalanmamisIrsaliyeler1, {stoksuz, stoklu}));
    EXPECT_EQ(fixed, L("M1|Ali Veli|Toptan Satış|fixed"));
    EXPECT_TRUE(notices.isEmpty()) << notices.join(L("\n")).toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(L("\n")).toStdString();

    EXPECT_EQ(lines(h, "Irsaliye_No"), (QStringList{L("K1 4 %1 %2").arg(L(c.stoksuzNotunSatiri)).arg(stoksuz),
                                                    L("K2 2 HAYIR %1").arg(stoklu)}));
    EXPECT_DOUBLE_EQ(stock("K1"), c.k1);
    EXPECT_DOUBLE_EQ(stock("K2"), 0);
    for (const qint64 n : {stoksuz, stoklu}) {
      EXPECT_EQ(header(n, "Irs_Kayit_No").toLongLong(), h);
      EXPECT_EQ(header(n, "Irsaliye").toString(), L("İrsaliyelendi"));
      EXPECT_DOUBLE_EQ(header(n, "Fatura_No").toDouble(), 501);
    }
    EXPECT_EQ(header(secilmeyen, "Irsaliye").toString(), L("İrsaliye"));
    EXPECT_EQ(header(h, "Faturalandi").toString(), L(c.faturalandi));
    EXPECT_EQ(header(h, "Irsaliye").toString(), L(c.irsaliye));
    EXPECT_EQ(header(h, "Siparis_K").toString(), L("S"));
    EXPECT_EQ(w->belge->TableSatis_Alt_Irs.recordCount(), 2);
    EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());

    // The taken notes are listed from the invoice; the list offers them no
    // more.
    QStringList listed;
    {
      dialogs::Script script;
      script.onDialog([&](QDialog& d) {
        auto* list = dynamic_cast<TFormFaturadakiIrsaliye*>(&d);
        EXPECT_NE(list, nullptr);
        if (!list) return int(QDialog::Rejected);
        for (list->QueryFAturakiIrsaliye.first(); !list->QueryFAturakiIrsaliye.eof(); list->QueryFAturakiIrsaliye.next())
          listed << textOf(list->QueryFAturakiIrsaliye, L("Irsaliye_No"));
        d.reject();
        return d.result();
      });
      w->FaturadakiIrsaliyeler1->trigger();
    }
    listed.sort();
    EXPECT_EQ(listed, (QStringList{L("7"), L("8")}));
    bool bos = false;
    {
      dialogs::Script script;
      script.onDialog([&](QDialog& d) {
        auto& list = dynamic_cast<TFormF_Siz_Irsaliye&>(d);
        showActive(&list);
        bos = list.QuerySonuc.recordCount() == 1 && valueOf(list.QuerySonuc, L("Kayit_No")).toLongLong() == secilmeyen;
        list.BitBtn3->click();
        return list.result();
      });
      w->FaturalanmamisIrsaliyeler1->trigger();
    }
    EXPECT_TRUE(bos) << "only the note not chosen is left";
  }
}

// Under a profile that posts to the accounts, an invoice with per-line
// instalments gives each line taken from a note its own plan, and the
// invoice's account rows follow its new total.
TEST_P(Satis_Islem_Irsaliye, NoteLinesTakeTheirOwnInstalments) {
  db->exec(L("UPDATE Fis_Turu SET Cari_Entegre = 'True' WHERE Fis_Adi = 'FATURALANDI'"));
  const qint64 h = invoice();
  db->exec(L("UPDATE Satis_Islem SET Satir_Taksit = 'True', Taksit_Say = 1, Kalan_Ode_Cesit = 'Açık Hesap', "
             "Kalan_Vade_Tar = :v WHERE Kayit_No = :h"),
           {{L("v"), QDateTime(QDate(2027, 1, 10), QTime())}, {L("h"), h}});
  const qint64 n = note("7");
  lineOf(n, L("Toptan Satış"), "K1", 4,
         {{L("Stok"), L("EVET")}, {L("Taksit_Say"), 2}, {L("Kalan_Kendi"), 40.0}, {L("Kalan"), 40.0},
          {L("Kalan_Kdvsiz_Kendi"), 40.0}, {L("TLTutar"), 40.0}});
  TFormSatis_Islem* w = open(h);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(pull(w->FaturalanmamisIrsaliyeler1, {n}));
  EXPECT_TRUE(notices.isEmpty()) << notices.join(L("\n")).toStdString();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(L("\n")).toStdString();
  const qint64 yeni = db->scalar(L("SELECT Kayit_No FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}}).toLongLong();
  ASSERT_GT(yeni, 0);
  Dataset plan(&DataModule1->ADOZNT,
               L("SELECT Taksit_Cari_Kod, Miktar FROM Taksitler WHERE Satir_Katir_No = :s ORDER BY Taksit_Cari_Kod"));
  plan.setParam(L("s"), double(yeni));
  plan.open();
  QStringList rows;
  for (plan.first(); !plan.eof(); plan.next())
    rows << textOf(plan, L("Taksit_Cari_Kod")) + L(" ") + QString::number(numberOf(plan, L("Miktar")));
  EXPECT_EQ(rows, (QStringList{QString::number(yeni) + L("F0 20"), QString::number(yeni) + L("F1 20")}));
  const double borc = db->scalar(L("SELECT SUM(COALESCE(Cari_Borc, 0) - COALESCE(Cari_Alacak, 0)) FROM Cari "
                                   "WHERE Ana_Table = :h"),
                                 {{L("h"), h}})
                          .toDouble();
  EXPECT_NEAR(borc, header(h, "Genel_Toplam").toDouble(), 1e-6);
  EXPECT_NEAR(borc, 40, 1e-6);
}

// The open orders of the account: an order line of 10 with 4 delivered
// arrives with 6 and closes at 10, a line delivered already or not to
// deliver stays out; the general discount and expense are the lines' shares
// in the settings currency, in Gen_Ind_Kur/Gen_Mas_Kur; under the profile
// "FATURALANDI1" the lines move no stock. Deleting the invoice line gives
// the 6 back. A purchase invoice takes the given orders.
TEST_P(Satis_Islem_Irsaliye, OpenOrdersAreTakenIn) {
  const struct {
    const char* profil;
    const char* command;
    QString kind, orderKind;
    const char* stok;
    double k1;
  } cases[] = {
      {"FATURALANDI", "ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, L("Toptan Gelen Sipariş"), "EVET", -6},
      {"FATURALANDI1", "ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, L("Toptan Gelen Sipariş"), "HAYIR", 0},
      {"FATURALANDI", "MalAlFaturas1Click", Islem_Faturali_Alis, L("Verilen Sipariş"), "EVET", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profil << " " << c.command);
    closeAll();
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    db->exec(L("UPDATE Stok SET Kalan_Mal = 0"));
    const qint64 h = invoice(c.profil, c.kind);
    const qint64 o = order(c.orderKind);
    const char* yon = c.kind == Islem_Faturali_Alis ? "Giriş" : "Çıkış";
    const qint64 acik = lineOf(o, c.orderKind, "K1", 10,
                               {{L("Iade"), 4.0},
                                {L("Stok"), L("EVET")},
                                {L("Genel_Islem"), L(yon)},
                                {L("Fat_Ind_Oran"), 10.0},
                                {L("Fat_Mas_Oran"), 5.0}});
    const qint64 bitmis = lineOf(o, c.orderKind, "K2", 2, {{L("Iade"), 2.0}, {L("Genel_Islem"), L(yon)}});
    const qint64 tire = lineOf(o, c.orderKind, "K3", 2, {{L("Hesapla"), L("-")}, {L("Genel_Islem"), L(yon)}});

    TFormSatis_Islem* w = open(h, c.command);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pull(w->FaturalanmamisSiparisler1, {o}));
    EXPECT_EQ(fixed, L("M1|Ali Veli|") + c.orderKind + L("|fixed"));
    EXPECT_TRUE(notices.isEmpty()) << notices.join(L("\n")).toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(L("\n")).toStdString();

    EXPECT_EQ(lines(h, "Iade"), QStringList{L("K1 6 %1 6").arg(L(c.stok))});
    const qint64 yeni = db->scalar(L("SELECT Kayit_No FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}}).toLongLong();
    EXPECT_EQ(lineValue(yeni, "Iade_Kayit_No").toLongLong(), acik);
    EXPECT_EQ(lineValue(yeni, "Islem_Turu").toString(), c.kind);
    EXPECT_DOUBLE_EQ(lineValue(acik, "Iade").toDouble(), 10);
    EXPECT_DOUBLE_EQ(lineValue(bitmis, "Iade").toDouble(), 2);
    EXPECT_DOUBLE_EQ(lineValue(tire, "Iade").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stock("K1"), c.k1);
    EXPECT_EQ(header(h, "Siparis_K").toString(), L("S"));
    // 6 × 10 TL: 10 % and 5 % of it.
    EXPECT_NEAR(header(h, "Gen_Ind_Mik").toDouble(), 6, 1e-9);
    EXPECT_NEAR(header(h, "Gen_Mas_Mik").toDouble(), 3, 1e-9);
    EXPECT_EQ(header(h, "Gen_Ind_Kur").toString(), L("TL"));
    EXPECT_EQ(header(h, "Gen_Mas_Kur").toString(), L("TL"));

    // The orders the invoice delivers.
    int listed = -1;
    {
      dialogs::Script script;
      script.onDialog([&](QDialog& d) {
        auto* list = dynamic_cast<TFormFaturadakiIrsaliye*>(&d);
        EXPECT_NE(list, nullptr);
        if (!list) return int(QDialog::Rejected);
        EXPECT_EQ(list->windowTitle(), L("FATURADAKİ SİPARİŞLER"));
        listed = list->QueryFAturakiIrsaliye.recordCount();
        EXPECT_EQ(valueOf(list->QueryFAturakiIrsaliye, L("Kayit_No")).toLongLong(), o);
        d.reject();
        return d.result();
      });
      w->FaturadaBulunanSiparisler1->trigger();
    }
    EXPECT_EQ(listed, 1);

    // The invoice line deleted: its 6 go back to the order line.
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    ASSERT_TRUE(s.locate(L("Kayit_No"), yeni));
    showActive(w, w->DBGrid1->view());
    {
      dialogs::Script script;
      script.answer(dialogs::Answer::Yes);
      press(Qt::Key_F10);
    }
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}}), 0);
    EXPECT_DOUBLE_EQ(lineValue(acik, "Iade").toDouble(), 4);
    EXPECT_DOUBLE_EQ(stock("K1"), 0);
  }
}

// Under "İzin Verme" an order line the stock cannot cover is left out with
// the notice and stays open; the other line is taken.
TEST_P(Satis_Islem_Irsaliye, AnOrderLineTheStockCannotCoverIsLeftOut) {
  db->exec(L("UPDATE Sistem SET Sifir_Alti = 'İzin Verme'"));
  DataModule2->TableSistem.requery();
  db->exec(L("UPDATE Stok SET Kalan_Mal = 4 WHERE Mal_Kodu = 'K1'"));
  db->exec(L("UPDATE Stok SET Kalan_Mal = 50 WHERE Mal_Kodu = 'K2'"));
  db->exec(L("INSERT INTO Depo_Stoklari (Depo_Kodu, Urun_Kodu, Giren, Cikan, Kalan) VALUES ('D1', 'K2', 50, 0, 50)"));
  const qint64 h = invoice();
  const qint64 o = order();
  const qint64 kisa = lineOf(o, L("Toptan Gelen Sipariş"), "K1", 5, {{L("Stok"), L("EVET")}});
  const qint64 yeterli = lineOf(o, L("Toptan Gelen Sipariş"), "K2", 2, {{L("Stok"), L("EVET")}});
  TFormSatis_Islem* w = open(h);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(pull(w->FaturalanmamisSiparisler1, {o}));
  EXPECT_EQ(notices, QStringList{L("Eksi Stok: Stok Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!")});
  EXPECT_EQ(lines(h), QStringList{L("K2 2 EVET")});
  EXPECT_DOUBLE_EQ(lineValue(kisa, "Iade").toDouble(), 0);
  EXPECT_DOUBLE_EQ(lineValue(yeterli, "Iade").toDouble(), 2);
}

// A cancelled invoice takes no orders in; a list closed with "İptal" takes
// nothing.
TEST_P(Satis_Islem_Irsaliye, NothingIsTakenIntoACancelledInvoiceOrFromAClosedList) {
  const qint64 o = order();
  const qint64 satir = lineOf(o, L("Toptan Gelen Sipariş"), "K1", 5, {{L("Stok"), L("EVET")}});
  const struct {
    const char* iptal;
    bool listOpened;
    QStringList notices;
  } cases[] = {
      {"True", false, {L("İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!")}},
      {"False", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iptal);
    closeAll();
    const qint64 h = invoice();
    db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = :i WHERE Kayit_No = :h"), {{L("i"), L(c.iptal)}, {L("h"), h}});
    TFormSatis_Islem* w = open(h);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pull(w->FaturalanmamisSiparisler1, c.listOpened ? QVector<qint64>{} : QVector<qint64>{o}),
              c.listOpened);
    EXPECT_EQ(notices, c.notices);
    EXPECT_TRUE(lines(h).isEmpty());
    EXPECT_DOUBLE_EQ(lineValue(satir, "Iade").toDouble(), 0);
  }
}

// A line the invoice's own rules refuse (a negative price) gives the whole
// pull up: no line is kept, the order lines stay open, the note stays free
// and the invoice unmarked; the window is left browsing, and the next pull
// goes through.
TEST_P(Satis_Islem_Irsaliye, ARefusedLineGivesThePullUpWhole) {
  const QString refused = L("Fiyat Belirtim Hatası: Fiyatı Doğru Belirtmeden İşlem Yapamazsınız...!");
  for (const bool siparis : {true, false}) {
    SCOPED_TRACE(siparis ? "orders" : "notes");
    closeAll();
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    db->exec(L("UPDATE Stok SET Kalan_Mal = 0"));
    const qint64 h = invoice();
    const QString kind = siparis ? L("Toptan Gelen Sipariş") : L("Toptan Satış");
    const qint64 bozuk = siparis ? order() : note("7");
    const qint64 iyi = lineOf(bozuk, kind, "K2", 2, {{L("Stok"), L("EVET")}});
    lineOf(bozuk, kind, "K1", 3, {{L("Stok"), L("EVET")}, {L("Fiyat"), -5.0}});
    const qint64 saglam = siparis ? order() : note("8");
    lineOf(saglam, kind, "K3", 1, {{L("Stok"), L("EVET")}});
    QAction* command = nullptr;
    TFormSatis_Islem* w = open(h);
    ASSERT_NE(w, nullptr);
    command = siparis ? w->FaturalanmamisSiparisler1 : w->FaturalanmamisIrsaliyeler1;

    ASSERT_TRUE(pull(command, {bozuk}));
    EXPECT_EQ(notices, QStringList{refused});
    EXPECT_TRUE(lines(h).isEmpty());
    EXPECT_EQ(w->belge->TableSatis_Alt_Irs.recordCount(), 0);
    EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
    EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
    EXPECT_DOUBLE_EQ(lineValue(iyi, "Iade").toDouble(), 0);
    EXPECT_EQ(header(bozuk, "Irsaliye").toString(), siparis ? L("Sipariş") : L("İrsaliye"));
    EXPECT_EQ(header(bozuk, "Irs_Kayit_No").toLongLong(), 0);
    EXPECT_TRUE(header(h, "Irsaliye").toString().isEmpty());
    EXPECT_TRUE(header(h, "Siparis_K").toString().isEmpty());
    EXPECT_DOUBLE_EQ(stock("K2"), 0);
    EXPECT_FALSE(w->belge->suruyor(Belge_Islemi::Toplu_Aktarim));
    EXPECT_FALSE(w->belge->suruyor(Belge_Islemi::Satir_Kopyalama));
    EXPECT_TRUE(w->IrsaliyeSiparis1->isEnabled());

    ASSERT_TRUE(pull(command, {saglam}));
    EXPECT_TRUE(notices.isEmpty()) << notices.join(L("\n")).toStdString();
    EXPECT_EQ(lines(h), QStringList{siparis ? L("K3 1 EVET") : L("K3 1 HAYIR")});
  }
}

// "Faturadaki İrsaliyeler" on a "Fiş" or an "İrsaliyeli Fatura" says that
// it has none; an invoice lists the notes its lines name.
TEST_P(Satis_Islem_Irsaliye, TheNotesOfTheInvoiceAreListedOnlyForAnInvoice) {
  const struct {
    const char* fisTuru;
    QString said;  // empty: the list opens
  } cases[] = {
      {"Fiş", L("İrsaliyesi Olmayan Kayıt: Fiş Türü Kayıtların İrsaliyesi Olmaz...!")},
      {"İrsaliyeli Fatura", L("İrsaliyeli Fatura: Mevcut Kayıt Zaten Bir İrsaliyeli Faturadır...!")},
      {"Fatura", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fisTuru);
    closeAll();
    const qint64 h = invoice();
    const qint64 n = note("7");
    lineOf(h, Islem_Faturali_Toptan_Satis, "K1", 1, {{L("Irsaliye_No"), n}});
    db->exec(L("UPDATE Satis_Islem SET Fis_Turu = :f WHERE Kayit_No = :h"), {{L("f"), L(c.fisTuru)}, {L("h"), h}});
    TFormSatis_Islem* w = open(h);
    ASSERT_NE(w, nullptr);
    QStringList listed;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* list = dynamic_cast<TFormFaturadakiIrsaliye*>(&d);
      EXPECT_NE(list, nullptr);
      if (!list) return int(QDialog::Rejected);
      for (list->QueryFAturakiIrsaliye.first(); !list->QueryFAturakiIrsaliye.eof(); list->QueryFAturakiIrsaliye.next())
        listed << valueOf(list->QueryFAturakiIrsaliye, L("Kayit_No")).toString();
      d.reject();
      return d.result();
    });
    w->FaturadakiIrsaliyeler1->trigger();
    ASSERT_EQ(script.shown().size(), 1);
    if (c.said.isEmpty()) {
      EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Dialog);
      EXPECT_EQ(listed, QStringList{QString::number(n)});
    } else {
      EXPECT_EQ(script.shown().at(0).caption + L(": ") + script.shown().at(0).text, c.said);
      EXPECT_TRUE(listed.isEmpty());
    }
  }
}

// Two workstations at once, on PostgreSQL.
class Satis_Islem_IrsaliyeIkiIstasyon : public Satis_Islem_Irsaliye {};

// Another invoice takes the whole of the order line while this one waits
// for its lock (the other holding the item's lock and the order line's, or
// only the order line's row): this invoice then takes nothing of it, and
// the order line is delivered once.
TEST_P(Satis_Islem_IrsaliyeIkiIstasyon, AnOrderLineIsDeliveredOnce) {
  for (const bool kalemKilidi : {true, false}) {
    SCOPED_TRACE(kalemKilidi ? "item and row" : "row only");
    closeAll();
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    const qint64 h = invoice();
    const qint64 o = order();
    const qint64 satir = lineOf(o, L("Toptan Gelen Sipariş"), "K1", 10, {{L("Iade"), 4.0}, {L("Stok"), L("EVET")}});
    TFormSatis_Islem* w = open(h);
    ASSERT_NE(w, nullptr);
    const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
    bool waited = false;
    OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
      Transaction t(c);
      if (kalemKilidi) lockStockItems(c, {L("K1")});
      c.scalar(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No = :k FOR UPDATE"), {{L("k"), satir}});
      self.step = 1;
      waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
      c.exec(L("UPDATE Satis_Alt SET Iade = Miktar WHERE Kayit_No = :k"), {{L("k"), satir}});
      t.commit();
    });
    ASSERT_TRUE(other.waitForStep(1));
    ASSERT_TRUE(pull(w->FaturalanmamisSiparisler1, {o}));
    EXPECT_EQ(other.join(), "");
    EXPECT_TRUE(waited);
    EXPECT_TRUE(lines(h).isEmpty());
    EXPECT_DOUBLE_EQ(lineValue(satir, "Iade").toDouble(), 10);
    EXPECT_DOUBLE_EQ(stock("K1"), 0);
  }
}

// Another invoice takes the note while this one waits for its lock: this
// invoice is told and takes nothing of it.
TEST_P(Satis_Islem_IrsaliyeIkiIstasyon, ANoteGoesIntoOneInvoice) {
  const qint64 h = invoice();
  const qint64 baska = invoice();
  const qint64 n = note("7");
  lineOf(n, L("Toptan Satış"), "K1", 4, {{L("Stok"), L("EVET")}});
  TFormSatis_Islem* w = open(h);
  ASSERT_NE(w, nullptr);
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  bool waited = false;
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.scalar(L("SELECT Irsaliye FROM Satis_Islem WHERE Kayit_No = :k FOR UPDATE"), {{L("k"), n}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    c.exec(L("UPDATE Satis_Islem SET Irs_Kayit_No = :f, Irsaliye = 'İrsaliyelendi' WHERE Kayit_No = :k"),
           {{L("f"), baska}, {L("k"), n}});
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  ASSERT_TRUE(pull(w->FaturalanmamisIrsaliyeler1, {n}));
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited);
  EXPECT_EQ(notices, QStringList{L("Faturalı İrsaliye: Başka Bir Faturaya Aktarılmış İrsaliye Alınmadı...! 7")});
  EXPECT_TRUE(lines(h).isEmpty());
  EXPECT_EQ(header(n, "Irs_Kayit_No").toLongLong(), baska);
  EXPECT_NE(header(h, "Irsaliye").toString(), L("FATURALANDI"));
}

// Another workstation makes the invoice's note while this one waits for
// the invoice's lock: this one then finds no line left and makes none.
TEST_P(Satis_Islem_IrsaliyeIkiIstasyon, AnInvoiceMakesOneNote) {
  const qint64 h = invoice();
  const qint64 l = lineOf(h, Islem_Faturali_Toptan_Satis, "K1", 3);
  const qint64 baska = note("99");
  TFormSatis_Islem* w = open(h);
  ASSERT_NE(w, nullptr);
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  bool waited = false;
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Kayit_No = :k FOR UPDATE"), {{L("k"), h}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    c.exec(L("UPDATE Satis_Alt SET Irsaliye_No = :n WHERE Kayit_No = :k"), {{L("n"), baska}, {L("k"), l}});
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  dialogs::Script script;
  w->rsaliyekart2->trigger();
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).text, L("Mevcut Faturada İrsaliyelenecek Satır Bulunamadı...!"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Irs_Kayit_No = :h"), {{L("h"), h}}), 0);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Irsaliye_Baslangic FROM Baslangic")).toDouble(), 40);
  EXPECT_EQ(lineValue(l, "Irsaliye_No").toLongLong(), baska);
}

INSTANTIATE_TEST_SUITE_P(Engines, Satis_Islem_IrsaliyeIkiIstasyon, ::testing::Values(Engine::PostgreSQL), engineName);

}  // namespace
