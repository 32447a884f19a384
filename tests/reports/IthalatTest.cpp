// The import files window opened by the main menu's "İthalat Dosyası" on a
// whole company of each engine: a file and its expense line typed in the
// window, its invoices added through the invoice search, the totals and the
// rate on the invoices' lines as shown and as stored, an invoice of another
// file refused, an invoice taken out again, the pickers of the expense
// grid, the button states and the print.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>
#include <functional>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/Genel_Gider_Ara.h"
#include "accounts/Kart_Ara.h"
#include "accounts/MusAra.h"
#include "cashbank/CashbankWindows.h"
#include "common/BankaHesapAra.h"
#include "documents/LinePickFixture.h"
#include "invoices/Fatura_Ara.h"
#include "invoices/InvoicesWindows.h"
#include "payments/PaymentsWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "reports/Ithalat.h"
#include "reports/ReportsWindows.h"

namespace {

QDateTime ithalatBugun() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

class IthalatPenceresi : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    registerPaymentsWindows();
    registerCashbankWindows();
    registerReportsWindows();
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Ithalat_Ana", "Ithalat_Param", "Ithalat_Skont", "Genel_Gider", "Musteri", "Para"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const auto& [kod, kur] : {std::pair{"TL", 1.0}, {"EUR", 30.0}, {"USD", 28.0}})
      db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES (:k, :r)"), {{L("k"), L(kod)}, {L("r"), kur}});
    DataModule2->TablePara.close();
    db->exec(L("INSERT INTO Genel_Gider (Genel_Gider, Yatirilan_Sahip_Ad, Kdv_Oran, Kdv_Durum, Odeme_Sekli, "
               "Kdv_Muh_Kod) VALUES ('GÜMRÜK', 'Gümrük Vergisi', 0, '', '', '')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M1', 'G1', 'Hızlı', 'Gümrük')"));
    db->exec(L("DELETE FROM SistemMuh"));
    db->exec(L("DELETE FROM Fis_Kodl"));
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
    for (const char* kod : {"191.01.001", "320.01.001", "770.01.001"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, 'X')"), {{L("k"), L(kod)}});
    DataModule1->ADOQuerySistemMuh.close();
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
  }

  // A purchase invoice as the invoice rules leave it, with lines of the
  // given local amounts; returns its number.
  qint64 invoice(const char* no, double matrah, const QVector<double>& lines) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Fatura_Tarih, Fatura_No, Cari_Kod, Ad, Kdv_Matrah) "
               "VALUES ('Faturalı Alış', :d, :d, :n, 'S1', 'Tedarikçi', :m)"),
             {{L("d"), ithalatBugun()}, {L("n"), L(no)}, {L("m"), matrah}});
    const qint64 kayit = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    int i = 0;
    for (double tl : lines)
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, TLTutar, Son_Alis_Fiyat) "
                 "VALUES (:n, 'Faturalı Alış', :k, :a, 2, :t, 0)"),
               {{L("n"), kayit}, {L("k"), L("K%1%2").arg(no).arg(++i)}, {L("a"), L("Kalem %1").arg(i)}, {L("t"), tl}});
    return kayit;
  }
  // A file with one expense line as the window and its rules save them:
  // 967,60 with 18 % tax included, 820 net.
  qint64 file(const char* belge, const QDateTime& tarih) {
    db->exec(L("INSERT INTO Ithalat_Ana (Tarih, Belge_No) VALUES (:t, :b)"), {{L("t"), tarih}, {L("b"), L(belge)}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Ithalat_Ana")).toLongLong();
  }
  void expense(qint64 dosya) {
    db->exec(L("INSERT INTO Ithalat_Param (Islem_No, Tarih, Gider_Kodu, Masraf_Adi, Doviz, Kur, Tutar, Odeme_Sekli, "
               "Vergi_Oran, Vergi_Drm, Vergi_Mikt, Toplam_TLTutar) VALUES (:f, :t, 'GÜMRÜK', 'Gümrük Vergisi', 'TL', 1, "
               "967.6, 'Similasyon', 18, 'Dahil', 147.6, 967.6)"),
             {{L("f"), dosya}, {L("t"), ithalatBugun()}});
  }
  void link(qint64 dosya, qint64 fatura, double tl) {
    db->exec(L("INSERT INTO Ithalat_Skont (Islem_no, Fat_Kayit_no, TLTutar) VALUES (:f, :k, :t)"),
             {{L("f"), dosya}, {L("k"), fatura}, {L("t"), tl}});
  }
  // "rate,rate" of the invoice's lines as stored.
  QStringList rates(qint64 fatura) {
    Dataset d(db.get(), L("SELECT Son_Alis_Fiyat FROM Satis_Alt WHERE Islem_No=:n ORDER BY Kayit_No"));
    d.setParam(L("n"), fatura);
    d.open();
    QStringList out;
    for (; !d.eof(); d.next()) out << QString::number(d.field(L("Son_Alis_Fiyat")).asFloat(), 'f', 6);
    return out;
  }

  // The window through the main menu's command; body drives it while it is
  // shown modally.
  void run(const std::function<void(TFormIthalat&)>& body) {
    if (!frame) mainWindow();
    bool seen = false;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormIthalat*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      seen = true;
      EXPECT_EQ(FormIthalat, w);
      showActive(w);
      body(*w);
      return int(QDialog::Rejected);
    });
    EXPECT_TRUE(frame->runCommand(L("dxBarButton60Click")));
    EXPECT_TRUE(seen);
    EXPECT_EQ(FormIthalat, nullptr);
  }

  // The invoice search answered with the invoice `fatura`: its limits
  // checked, the row found, Enter in the grid.
  static void chooseInvoice(dialogs::Script& script, qint64 fatura) {
    script.onDialog([fatura](QDialog& d) {
      auto* f = qobject_cast<TFormFatura_Ara*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      EXPECT_EQ(f->Edit5->text(), L("'Faturalı Alış'"));
      EXPECT_FALSE(f->Edit5->isEnabled());
      for (QPushButton* b : {f->BitBtn1, f->BitBtn2, f->BitBtn3, f->BitBtn4}) {
        EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
      }
      EXPECT_TRUE(f->TableIslem.locate(L("Kayit_No"), fatura));
      f->dxDBGrid1->view()->setFocus();
      press(Qt::Key_Return);
      return f->result();
    });
  }

  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
  static QString totals(TFormIthalat& w) {
    return QStringList{w.EditTutar->text(), w.EditVergi->text(), w.EditToplam->text(), w.EditFatura->text(),
                       w.EditMasraf->text()}
        .join(L(" | "));
  }
  // The enabled buttons by name, in a fixed order.
  static QString enabled(TFormIthalat& w) {
    QStringList out;
    const std::pair<const char*, QAbstractButton*> buttons[] = {
        {"Yeni İşlem", w.BitBtn1}, {"Kaydet", w.BitBtn2},     {"Değiştir", w.BitBtn3},  {"Sil", w.BitBtn4},
        {"İptal", w.BitBtn5},      {"Liste", w.BitBtnListe},  {"Firma", w.SpeedButton1}, {"S.Yeni", w.BitBtn6},
        {"S.Kaydet", w.BitBtn7},   {"S.Degistir", w.BitBtn8}, {"S.Sil", w.BitBtn9},     {"S.Iptal", w.BitBtn10},
        {"Yansıt", w.BitBtn11},    {"F.Ekle", w.BitBtn12},    {"F.Çıkart", w.BitBtn13}, {"Rapor", w.BitBtn14},
        {"Kapat", w.BitBtn15}};
    for (const auto& [name, b] : buttons)
      if (b->isEnabled()) out << L(name);
    return out.join(L(","));
  }
  // Text typed into a cell of the current expense line, Enter after it.
  static void typeCell(TFormIthalat& w, const char* field, const char* text) {
    toCell(&w, w.dxDBGrid1, field);
    // One key at a time to whatever has the focus: the first opens the
    // cell's editor.
    for (const QChar c : L(text)) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
  }
};
BALMO_ON_BOTH_ENGINES(IthalatPenceresi);

}  // namespace

// A new file typed in the header (its customs agent from the customer
// search), an expense line typed in the grid: the expense picked, 967,60 at
// 18 % with the tax state "Dahil" picked, saved with F2. Two invoices of
// 10 000 and 30 000 added through the invoice search: "% Masraf" shows the
// rate in the company format, 2,73 over the 30 000 alone (stored
// unrounded), 2,05 over both; every line of both invoices carries it.
TEST_P(IthalatPenceresi, AnExpenseOverTwoInvoicesSetsTheRateOnTheirLines) {
  const qint64 on = invoice("10", 10000, {4000, 6000});
  const qint64 otuz = invoice("30", 30000, {30000});
  run([&](TFormIthalat& w) {
    EXPECT_EQ(w.windowTitle(), L("İthalat Haracamaları"));
    Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
    Dataset& param = DataModule1->ADOQueryIthalat_Param;
    w.BitBtn1->click();
    EXPECT_EQ(ana.state(), DatasetState::Insert);
    EXPECT_EQ(totals(w), L("0 | 0 | 0 | 0 | 0"));
    retype(w.DBEdit1, L("IT-7"));
    {
      dialogs::Script s;
      s.onDialog([](QDialog& d) {
        auto* m = qobject_cast<TFormMusAra*>(&d);
        EXPECT_NE(m, nullptr);
        if (!m) return int(QDialog::Rejected);
        showActive(m);
        retype(m->EditMusNo, L("M1"));
        m->accept();
        return m->result();
      });
      w.SpeedButton1->click();
    }
    EXPECT_EQ(w.DBEdit2->text(), L("G1"));
    EXPECT_EQ(w.DBEdit3->text(), L("Hızlı Gümrük"));
    w.DBEdit1->setFocus();
    press(Qt::Key_F2);
    ASSERT_EQ(ana.state(), DatasetState::Browse);
    EXPECT_EQ(textOf(ana, L("Belge_No")), L("IT-7"));
    EXPECT_EQ(textOf(ana, L("G_Firma_Adi")), L("Hızlı Gümrük"));

    press(Qt::Key_F8);
    ASSERT_EQ(param.state(), DatasetState::Insert);
    QString drm;
    {
      dialogs::Script s;
      s.onDialog([](QDialog& d) {
        auto* g = qobject_cast<TFormGenel_Gider_Ara*>(&d);
        EXPECT_NE(g, nullptr);
        if (!g) return int(QDialog::Rejected);
        showActive(g);
        g->DBGrid1->view()->setFocus();
        press(Qt::Key_Return);
        return g->result();
      });
      s.onDialog(chooser(&drm, 0));  // "Dahil", the first of the tax states
      toCell(&w, w.dxDBGrid1, "Gider_Kodu");
      press(Qt::Key_F5);
      typeCell(w, "Tutar", "967,6");
      typeCell(w, "Vergi_Oran", "18");
      toCell(&w, w.dxDBGrid1, "Vergi_Drm");
      press(Qt::Key_F5);
      EXPECT_TRUE(s.unanswered().isEmpty()) << s.unanswered().join(L("; ")).toStdString();
    }
    EXPECT_EQ(drm, L("TFormPesin_Ekran Ödeme Şekli"));
    EXPECT_EQ(textOf(param, L("Gider_Kodu")), L("GÜMRÜK"));
    EXPECT_EQ(textOf(param, L("Masraf_Adi")), L("Gümrük Vergisi"));
    EXPECT_EQ(textOf(param, L("Vergi_Drm")), L("Dahil"));
    press(Qt::Key_F2);
    ASSERT_EQ(param.state(), DatasetState::Browse);
    EXPECT_EQ(totals(w), L("820,00 | 147,60 | 967,60 | 0,00 | 0"));

    {
      dialogs::Script s;
      chooseInvoice(s, otuz);
      w.BitBtn12->click();
      EXPECT_TRUE(s.unanswered().isEmpty()) << s.unanswered().join(L("; ")).toStdString();
    }
    EXPECT_EQ(totals(w), L("820,00 | 147,60 | 967,60 | 30.000,00 | 2,73"));
    EXPECT_EQ(rates(otuz), QStringList{L("2.733333")});
    EXPECT_NEAR(db->scalar(L("SELECT Son_Alis_Fiyat FROM Satis_Alt WHERE Islem_No=:n"), {{L("n"), otuz}}).toDouble(),
                820.0 * 100 / 30000, 1e-9);
    {
      dialogs::Script s;
      chooseInvoice(s, on);
      w.BitBtn12->click();
    }
    EXPECT_EQ(totals(w), L("820,00 | 147,60 | 967,60 | 40.000,00 | 2,05"));
    EXPECT_EQ(rates(on), (QStringList{L("2.050000"), L("2.050000")}));
    EXPECT_EQ(rates(otuz), QStringList{L("2.050000")});
    EXPECT_EQ(listedColumn(w.ADOQueryFatura, L("Fatura_No")), L("30,10"));
    EXPECT_EQ(w.dxDBGrid2->model()->index(1, w.dxDBGrid2->columnOf(L("TLTutar"))).data().toString(), L("10.000,00"));
    screenshot(&w, "Ithalat");
  });
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Ithalat_Skont")).toInt(), 2);
}

// The file list chooses the file; an invoice another file holds is
// refused and added nowhere; an invoice taken out of the only file that
// has it goes back to 0 on its lines, and "% Masraf" to "0".
TEST_P(IthalatPenceresi, AnInvoiceBelongsToOneFileAndLeavesItWithoutTheRate) {
  const qint64 x = invoice("91", 20000, {20000});
  const qint64 y = invoice("92", 30000, {10000, 20000});
  const qint64 a = file("A", ithalatBugun().addDays(-2));
  link(a, x, 20000);
  const qint64 b = file("B", ithalatBugun().addDays(-1));
  expense(b);
  run([&](TFormIthalat& w) {
    Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
    EXPECT_EQ(textOf(ana, L("Belge_No")), L("A"));
    w.BitBtnListe->click();
    ASSERT_TRUE(w.DBGridDosya->isVisible());
    QTableView* list = w.DBGridDosya->view();
    const QModelIndex second = list->model()->index(1, 0);
    list->setCurrentIndex(second);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    EXPECT_FALSE(w.DBGridDosya->isVisible());
    ASSERT_EQ(textOf(ana, L("Belge_No")), L("B"));
    EXPECT_EQ(totals(w), L("820,00 | 147,60 | 967,60 | 0,00 | 0"));

    {
      dialogs::Script s;
      chooseInvoice(s, x);
      w.BitBtn12->click();
      ASSERT_EQ(s.shown().size(), 2);
      EXPECT_EQ(s.shown().last().caption, L("Var Olan Fatura"));
      EXPECT_EQ(s.shown().last().text, L("Belirtilen Fatura Daha Önce İthalat İşlemlerinde Kullanılmıştır...!"));
    }
    EXPECT_EQ(listedColumn(w.ADOQueryFatura, L("Fatura_No")), L(""));
    {
      dialogs::Script s;
      chooseInvoice(s, y);
      w.BitBtn12->click();
    }
    EXPECT_EQ(w.EditMasraf->text(), L("2,73"));
    EXPECT_EQ(rates(y), (QStringList{L("2.733333"), L("2.733333")}));
    {
      dialogs::Script s;
      s.answer(dialogs::Answer::Yes);
      w.BitBtn13->click();
      ASSERT_EQ(s.shown().size(), 1);
      EXPECT_EQ(s.shown().first().caption, L("İthalat Faturası"));
      EXPECT_EQ(s.shown().first().text,
                L("Mevcut İthalat Faturasını Listeden Çıkartmak İstediğinize Eminmisiniz...?"));
    }
    EXPECT_EQ(totals(w), L("820,00 | 147,60 | 967,60 | 0,00 | 0"));
    EXPECT_EQ(listedColumn(w.ADOQueryFatura, L("Fatura_No")), L(""));
    EXPECT_FALSE(w.BitBtn13->isEnabled());
  });
  EXPECT_EQ(rates(y), (QStringList{L("0.000000"), L("0.000000")}));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Ithalat_Skont WHERE Islem_no=:b"), {{L("b"), b}}).toInt(), 0);
  EXPECT_EQ(db->scalar(L("SELECT Islem_no FROM Ithalat_Skont WHERE Fat_Kayit_no=:x"), {{L("x"), x}}).toLongLong(), a);
}

// While the file is edited only its save, cancel and the agent picker;
// while an expense line is edited only the line's save and cancel; Esc
// gives up each edit, the Sil questions ask as they should, and a line the
// rules refuse stays on the screen in editing.
TEST_P(IthalatPenceresi, TheButtonsFollowTheFileAndTheLineBeingEdited) {
  const qint64 b = file("B", ithalatBugun());
  expense(b);
  const char* const browse =
      "Yeni İşlem,Değiştir,Sil,Liste,S.Yeni,S.Degistir,S.Sil,Yansıt,F.Ekle,Rapor,Kapat";
  run([&](TFormIthalat& w) {
    Dataset& ana = DataModule1->ADOQueryIthalat_Ana;
    Dataset& param = DataModule1->ADOQueryIthalat_Param;
    EXPECT_EQ(enabled(w), L(browse));
    w.BitBtn3->click();
    EXPECT_EQ(ana.state(), DatasetState::Edit);
    EXPECT_EQ(enabled(w), L("Kaydet,İptal,Firma"));
    press(Qt::Key_F8);  // no line while the file is edited
    EXPECT_EQ(param.state(), DatasetState::Browse);
    press(Qt::Key_Escape);
    EXPECT_EQ(ana.state(), DatasetState::Browse);
    EXPECT_EQ(enabled(w), L(browse));

    toCell(&w, w.dxDBGrid1, "Tutar");
    press(Qt::Key_F7);
    EXPECT_EQ(param.state(), DatasetState::Edit);
    EXPECT_EQ(enabled(w), L("S.Kaydet,S.Iptal"));
    w.dxDBGrid1->view()->setFocus();
    press(Qt::Key_Escape);
    EXPECT_EQ(param.state(), DatasetState::Browse);
    EXPECT_EQ(enabled(w), L(browse));

    {
      dialogs::Script s;
      s.answer(dialogs::Answer::No);
      press(Qt::Key_F10, Qt::ControlModifier);
      ASSERT_EQ(s.shown().size(), 1);
      EXPECT_EQ(s.shown().first().caption, L("Kayıt Silme"));
      EXPECT_EQ(s.shown().first().text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
    }
    EXPECT_EQ(param.recordCount(), 1);
    {
      dialogs::Script s;
      s.answer(dialogs::Answer::Yes);
      w.BitBtn9->click();
    }
    EXPECT_EQ(param.recordCount(), 0);
    EXPECT_EQ(totals(w), L("0,00 | 0,00 | 0,00 | 0,00 | 0"));
    EXPECT_EQ(enabled(w), L("Yeni İşlem,Değiştir,Sil,Liste,S.Yeni,Yansıt,F.Ekle,Rapor,Kapat"));

    // A bank payment without its account is refused with the rules'
    // message; the line stays as typed, in editing, until Esc.
    press(Qt::Key_F8);
    ASSERT_EQ(param.state(), DatasetState::Insert);
    {
      dialogs::Script s;
      s.onDialog([](QDialog& d) {
        showActive(&d);
        auto* g = qobject_cast<TFormGenel_Gider_Ara*>(&d);
        if (!g) return int(QDialog::Rejected);
        g->DBGrid1->view()->setFocus();
        press(Qt::Key_Return);
        return g->result();
      });
      QString seen;
      s.onDialog(chooser(&seen, 1));  // "Banka"
      toCell(&w, w.dxDBGrid1, "Gider_Kodu");
      press(Qt::Key_F5);
      typeCell(w, "Tutar", "50");
      toCell(&w, w.dxDBGrid1, "Odeme_Sekli");
      press(Qt::Key_F5);
      press(Qt::Key_F2);
      ASSERT_EQ(s.shown().size(), 3);
      EXPECT_EQ(s.shown().last().caption, L("Hesap No Belirtim"));
      EXPECT_EQ(s.shown().last().text, L("Lütfen İşlem Yapılan Hesap Numarasını Belirtiniz...!"));
    }
    EXPECT_EQ(param.state(), DatasetState::Insert);
    EXPECT_EQ(textOf(param, L("Odeme_Sekli")), L("Banka"));
    EXPECT_EQ(param.field(L("Tutar")).asFloat(), 50);
    EXPECT_EQ(enabled(w), L("S.Kaydet,S.Iptal"));
    w.dxDBGrid1->view()->setFocus();
    press(Qt::Key_Escape);
    EXPECT_EQ(param.state(), DatasetState::Browse);
    EXPECT_EQ(param.recordCount(), 0);
  });
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Ithalat_Param")).toInt(), 0);
}

// F5 in each column of the expense grid opens its picker and writes the
// choice into the line, putting a saved line into editing; a cancelled
// picker changes nothing.
TEST_P(IthalatPenceresi, ThePickersOfTheExpenseGridWriteTheirChoice) {
  const qint64 b = file("B", ithalatBugun());
  expense(b);
  db->exec(L("DELETE FROM Kasa_Turleri"));
  db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES ('MERKEZ')"));
  DataModule1->ADOQueryKasa_Turleri.close();
  db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M2', 'C2', 'Veli', 'Can')"));
  const auto musteri = [](const char* no) {
    return [no](QDialog& d) {
      auto* m = qobject_cast<TFormMusAra*>(&d);
      EXPECT_NE(m, nullptr);
      if (!m) return int(QDialog::Rejected);
      showActive(m);
      retype(m->EditMusNo, L(no));
      m->accept();
      return m->result();
    };
  };
  const auto hesap = [](const char* kod) {
    return [kod](QDialog& d) {
      auto* k = qobject_cast<TFormKart_Ara*>(&d);
      EXPECT_NE(k, nullptr);
      if (!k) return int(QDialog::Rejected);
      showActive(k);
      retype(k->Edit1, L(kod));
      press(Qt::Key_Down);
      press(Qt::Key_Return);
      return k->result();
    };
  };
  const auto text = [](int down) {
    return [down](QDialog& d) {
      showActive(&d);
      for (int i = 0; i < down; ++i) press(Qt::Key_Down);
      press(Qt::Key_Return);
      return d.result();
    };
  };
  const auto tarih = [](QDialog& d) {
    showActive(&d);
    if (auto* c = d.findChild<QCalendarWidget*>()) c->setSelectedDate(QDate(2026, 3, 5));
    if (auto* ok = d.findChild<QPushButton*>(L("BitBtn1"))) ok->click();
    return d.result();
  };
  db->exec(L("DELETE FROM Hesap_No"));
  db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('TL-1', 'Garanti', 'Kadıköy', 'TL')"));
  db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('USD-1', 'Garanti', 'Kadıköy', 'USD')"));
  const auto banka = [](const char* hesapNo) {
    return [hesapNo](QDialog& d) {
      auto* p = qobject_cast<TFormBankaHesapAra*>(&d);
      EXPECT_NE(p, nullptr);
      if (!p) return int(QDialog::Rejected);
      showActive(p);
      EXPECT_TRUE(p->TableBankaHesap.locate(L("Hesap_no"), L(hesapNo)));
      p->DBGrid1->view()->setFocus();
      press(Qt::Key_Return);
      return p->result();
    };
  };
  const auto cancel = [](QDialog&) { return int(QDialog::Rejected); };
  QString kasa;
  const struct {
    const char* column;
    std::function<int(QDialog&)> answer;
    const char* field;
    const char* value;  // nullptr: the line as it was, not in editing
  } cases[] = {
      {"Doviz", text(0), "Doviz", "EUR"},  // EUR, TL, USD by code
      {"Doviz", text(2), "Doviz", "USD"},
      {"Doviz", cancel, "Doviz", nullptr},
      {"Hesap_No", banka("USD-1"), "Hesap_No", nullptr},  // not in the line's currency
      {"Hesap_No", banka("TL-1"), "Hesap_No", "TL-1"},
      {"Hesap_No", banka("TL-1"), "Sube", "Kadıköy"},
      {"Odeme_Sekli", text(2), "Odeme_Sekli", "Açık Hesap"},
      {"Odeme_Sekli", text(3), "Odeme_Sekli", "Similasyon"},
      {"Vergi_Drm", text(1), "Vergi_Drm", "Dahil Değil"},
      {"Odeme_Tipi_Muh", hesap("320"), "Odeme_Tipi_Muh", "320.01.001"},
      {"Vergi_Muh", hesap("191"), "Vergi_Muh", "191.01.001"},
      {"Cari_Muh", hesap("770"), "Cari_Muh", "770.01.001"},
      {"Cari_Muh", cancel, "Cari_Muh", nullptr},
      {"Cari_Kod", musteri("M2"), "Cari_Ad", "Veli"},
      {"Kasa_Kodu", chooser(&kasa, 0, "MER"), "Kasa_Kodu", "MERKEZ"},
      {"Tarih", tarih, "Tarih", "05.03.2026"},
  };
  run([&](TFormIthalat& w) {
    Dataset& param = DataModule1->ADOQueryIthalat_Param;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.column << " " << (c.value ? c.value : "cancelled"));
      const QString before = param.field(L(c.field)).asString();
      toCell(&w, w.dxDBGrid1, c.column);
      dialogs::Script s;
      s.onDialog(c.answer);
      press(Qt::Key_F5);
      EXPECT_TRUE(s.unanswered().isEmpty()) << s.unanswered().join(L("; ")).toStdString();
      const Field& f = param.field(L(c.field));
      const QString now = f.dataType() == FieldType::DateTime ? f.asDateTime().toString(L("dd.MM.yyyy")) : f.asString();
      EXPECT_EQ(now, c.value ? L(c.value) : before);
      EXPECT_EQ(param.editing(), c.value != nullptr);
      if (param.editing()) {
        w.dxDBGrid1->view()->setFocus();
        w.BitBtn10->click();
      }
    }
    EXPECT_EQ(kasa, L("TFormBankaAra Kasa_Kodu"));
    // A code chosen by the picker stays when the line is saved.
    toCell(&w, w.dxDBGrid1, "Cari_Kod");
    dialogs::Script s;
    s.onDialog(musteri("M2"));
    press(Qt::Key_F5);
    press(Qt::Key_F2);
    EXPECT_EQ(param.state(), DatasetState::Browse);
  });
  EXPECT_EQ(db->scalar(L("SELECT Cari_Kod FROM Ithalat_Param")).toString(), L("C2"));
}

// "Masrafları Faturalara Yansıt" writes the rate and says so; "Rapor Al"
// previews the shipped template: the five totals and the full cost of each
// item (6 000 at 2,7333... % costs 6.164,00); a right click designs it.
TEST_P(IthalatPenceresi, TheReportShowsTheTotalsAndTheFullCostPerItem) {
  const qint64 y = invoice("92", 30000, {6000, 24000});
  const qint64 b = file("B", ithalatBugun());
  expense(b);
  link(b, y, 30000);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("ithalat.pdf"));
  run([&](TFormIthalat& w) {
    EXPECT_EQ(totals(w), L("820,00 | 147,60 | 967,60 | 30.000,00 | 2,73"));
    {
      dialogs::Script s;
      w.BitBtn11->click();
      ASSERT_EQ(s.shown().size(), 1);
      EXPECT_EQ(s.shown().first().caption, L("Masraf Dağılımı"));
      EXPECT_EQ(s.shown().first().text, L("İthalat MAsraf Dağılımı Başarıyla Yapıldı"));
    }
    EXPECT_EQ(rates(y), (QStringList{L("2.733333"), L("2.733333")}));
    dialogs::Script s;
    s.fileName(pdf);
    s.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* save = p.findChild<QPushButton*>(L("pdfKaydet"))) save->click();
      return int(QDialog::Accepted);
    });
    w.BitBtn14->click();
    EXPECT_TRUE(s.unanswered().isEmpty()) << s.unanswered().join(L("; ")).toStdString();
    // A right click opens the template in the designer.
    QString designer;
    s.onDialog([&designer](QDialog& d) {
      designer = d.objectName();
      return int(QDialog::Rejected);
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, w.BitBtn14->rect().center());
    QApplication::sendEvent(w.BitBtn14, &menu);
    EXPECT_EQ(designer, L("RaporTasarim"));
  });
  ASSERT_TRUE(QFile::exists(pdf)) << "the preview was not shown or saved nothing";
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/Ithalat_Dosyasi.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Ithalat_Dosyasi.pdf"));
  }
  const QString printed = pdfText(pdf);
  for (const char* t : {"İTHALAT DOSYASI", "820,00", "147,60", "967,60", "30.000,00", "2,73", "K921", "6.000,00",
                        "6.164,00", "24.656,00"})
    EXPECT_TRUE(printed.contains(L(t))) << t << " in " << printed.toStdString();
}
