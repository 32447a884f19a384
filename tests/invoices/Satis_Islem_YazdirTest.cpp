// The invoice's print opened as the program opens it, from the invoice
// window's keys: the print-extras row with the amount in words, the
// question before a second print, the serial check that stops it, the
// template by kind and the direct print of the plain invoice, the extra
// templates with their printer, a real PDF and a Word file of a fixture
// invoice, the extra report and the earlier invoices of a line's item.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "QtPrinters.h"
#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fatura_Isl.h"
#include "data/Fatura_Isl_Satiri.h"
#include "data/SayiToYazi.h"
#include "data/Ticari_Belge.h"
#include "documents/F_Siz_Irsaliye.h"
#include "documents/LinePickFixture.h"
#include "documents/Onc_Faturalari.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "invoices/Satis_Islem_Yazdir.h"
#include "platform/DataControls.h"
#include "platform/Report.h"

namespace {

class Satis_Islem_Yazdir : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    folder = home.path() + L("/Raporlar");
    QDir().mkpath(folder);
    printed = home.path() + L("/yazici.pdf");
    TFormFatura_Isl::setDirectPrintFile(printed);
    sistem(
        "Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', Faturalandi='FATURALANDI', Fatura_Yol=:f, "
        "SKGLEEW_Alt='Kr', SKGLEEW_Alt_Say=2, Fatura_Text='True', Son_Bakiye_Fatura='False', "
        "Onc_Seri_No_Kont='False', Gruplama_Fatura='False', Uretim_Mod='False', Gaz_Istasyonu='False'",
        {{L("f"), folder}});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Seri_no) VALUES ('K1', 'Elma', 'Adet', 'False', "
               "'False')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali', 'M1')"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
  }
  void TearDown() override {
    TFormFatura_Isl::setDirectPrintFile({});
    LinePickTest::TearDown();
  }

  void sistem(const char* assignments, const SqlParams& params = {}) {
    db->exec(L("UPDATE Sistem SET ") + L(assignments), params);
    if (DataModule2 && DataModule2->TableSistem.active()) DataModule2->TableSistem.requery();
  }

  // A saved invoice of 1234.56 in all with VAT at 1 % and 18 %, its two
  // lines outside stock and its local rate row.
  qint64 invoice(const QString& kind) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Fatura_Tarih, Fatura_No, "
               "Kalan_Banka, Kdv_Ayri, Kalan_Kur, Kalan_Miktar, Kdv, Kdv_Matrah, Genel_Toplam, Faturalandi) "
               "VALUES (:t, 'M1', 'Ali', 'M1', :d, :d, 501, 'False', 'B', 'TL', 1234.56, 181.16, 1053.4, 1234.56, "
               "'FATURALANDI')"),
             {{L("t"), kind}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    line(h, kind, 1, 100, 1);
    line(h, kind, 2, 953.4, 18);
    return h;
  }
  qint64 line(qint64 h, const QString& kind, double miktar, double tutar, double kdvO) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Sira_Numarasi, Mal_Kodu, Mal_Adi, Miktar, "
               "Miktar_Birim, Fiyat, Fiyat_Kur, TLTutar, KDV_O, Kdv, Stok) "
               "VALUES (:h, :t, :s, 'K1', 'Elma', :m, 'Adet', :f, 'TL', :tt, :o, :k, 'HAYIR')"),
             {{L("h"), h},
              {L("t"), kind},
              {L("s"), kdvO},
              {L("m"), miktar},
              {L("f"), tutar / miktar},
              {L("tt"), tutar},
              {L("o"), kdvO},
              {L("k"), tutar * kdvO / 100}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }

  // The invoice window the kind's command opens, on the kind's invoice,
  // with the focus where it leaves it.
  TFormSatis_Islem* open(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (w) showActive(w, w->Ad);
    return w;
  }

  QVariant extras(qint64 h, const char* field) {
    return db->scalar(L("SELECT %1 FROM Fatura_Isl WHERE Islem_no=:h").arg(L(field)), {{L("h"), h}});
  }
  int extrasRows(qint64 h) {
    return db->scalar(L("SELECT COUNT(*) FROM Fatura_Isl WHERE Islem_no=:h"), {{L("h"), h}}).toInt();
  }
  static int count(const dialogs::Script& script, dialogs::Kind kind) {
    return int(std::count_if(script.shown().begin(), script.shown().end(),
                             [kind](const dialogs::Shown& s) { return s.kind == kind; }));
  }
  // Answers every modal window: the preview's page label is kept (a preview
  // was shown), every other window is accepted.
  static void previews(dialogs::Script& script, int* shown) {
    script.onDialog([shown](QDialog& d) {
      if (d.findChild<QLabel*>(L("sayfa"))) ++*shown;
      return int(QDialog::Accepted);
    });
  }

  // A free wholesale delivery note of M1 dated `tarih`, numbered `numara`,
  // with one line of `miktar` K1 at `fiyat` TL and `kdvO` % VAT, as the
  // note's window saves it.
  qint64 note(const char* numara, const QDate& tarih, double miktar, double fiyat, double kdvO) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Irsaliye_Tarih, Kalan_Banka, "
               "Irsaliye_No, Kdv_Ayri, Irsaliye, Kalan_Kur) VALUES ('Toptan Satış', 'M1', 'Ali', 'M1', :d, :d, 'False', "
               ":n, 'B', 'İrsaliye', 'TL')"),
             {{L("d"), QDateTime(tarih, QTime())}, {L("n"), L(numara)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    const double tutar = miktar * fiyat, kdv = tutar * kdvO / 100;
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Sira_Numarasi, Mal_Kodu, Mal_Adi, Miktar, Iade, "
               "Miktar_Birim, Fiyat, Fiyat_Kur, Tutar, G_Tutar, KDV_O, Kdv_Hes, Kdv, TLTutar, Y_TLTutar, Kalan, "
               "Kalan_Kendi, Kalan_Kdvsiz_Kendi, Kdv_Dahil, Indirim_Turu, Masraf_Turu, Ind_Tur2, Mas_Tur2, Stok, "
               "Kalan_Miktar, Genel_Islem, Hesapla, Tarih) "
               "VALUES (:h, 'Toptan Satış', 1, 'K1', 'Elma', :m, 0, 'Adet', :f, 'TL', :t, :t, :o, :k, :k, :t, :t, "
               ":g, :g, :t, 'Dahil Değil', '%', '%', '%', '%', 'EVET', 1, 'Çıkış', '+', :d)"),
             {{L("h"), h},
              {L("m"), miktar},
              {L("f"), fiyat},
              {L("t"), tutar},
              {L("o"), kdvO},
              {L("k"), kdv},
              {L("g"), tutar + kdv},
              {L("d"), QDateTime(tarih, QTime(9, 0))}});
    return h;
  }

  // A wholesale invoice made as the user makes it: the window opened from
  // the menu, F8, the customer, its date 14 November 2025 and number 4711
  // typed over the defaults, F2; then the delivery notes IRS-7 (2 × 100 TL
  // at 20 %) and IRS-8 (3 × 50 TL at 10 %) taken in through
  // "Faturalanmamış İrsaliyeler". Returns the window.
  TFormSatis_Islem* savedInvoice() {
    const qint64 irs7 = note("IRS-7", QDate(2025, 11, 3), 2, 100, 20);
    const qint64 irs8 = note("IRS-8", QDate(2025, 11, 5), 3, 50, 10);
    TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
    if (!w) return nullptr;
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });  // the customer search
      press(Qt::Key_F8);
    }
    Dataset& h = w->belge->TableSatis_Isl_Irs;
    EXPECT_EQ(h.state(), DatasetState::Insert);
    const QDateTime tarih(kFaturaTarihi, QTime());
    for (const auto& [f, v] : SqlParams{{L("Musteri_No"), L("M1")},
                                        {L("Ad"), L("Ali")},
                                        {L("Cari_Kod"), L("M1")},
                                        {L("Tarih"), tarih},
                                        {L("Fatura_Tarih"), tarih},
                                        {L("Fatura_No"), L("4711")}})
      h.field(f).setValue(v);
    showActive(w, w->Belge_No);
    {
      dialogs::Script script;
      press(Qt::Key_F2);
      for (const dialogs::Shown& m : script.shown())
        ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    }
    EXPECT_FALSE(h.editing());
    {
      dialogs::Script script;
      script.onDialog([&](QDialog& d) {
        auto* list = dynamic_cast<TFormF_Siz_Irsaliye*>(&d);
        EXPECT_NE(list, nullptr) << d.objectName().toStdString();
        if (!list) return int(QDialog::Rejected);
        showActive(list);
        QTableView* view = list->dxDBGrid1->view();
        view->clearSelection();
        const int key = list->QuerySonuc.findField(L("Kayit_No"))->index();
        for (int row = 0; row < list->QuerySonuc.recordCount(); ++row)
          if (const qint64 k = list->QuerySonuc.valueAt(row, key).toLongLong(); k == irs7 || k == irs8)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->BitBtn2->click();
        return list->result();
      });
      w->FaturalanmamisIrsaliyeler1->trigger();
      EXPECT_TRUE(script.unused().isEmpty()) << "the list of notes was not opened";
      for (int i = 1; i < script.shown().size(); ++i)
        ADD_FAILURE() << script.shown().at(i).caption.toStdString() << ": " << script.shown().at(i).text.toStdString();
    }
    EXPECT_EQ(w->belge->TableSatis_Alt_Irs.recordCount(), 2);
    showActive(w, w->Ad);
    return w;
  }
  // The shipped template `sablon` printed over the invoice to a PDF file;
  // its text as the page lays it out. A copy goes to the screenshots.
  QString printedWith(qint64 h, const QString& sablon) {
    TFormFatura_Isl print(*db);
    print.open(int(h));
    const qint64 kalan = db->scalar(L("SELECT Kalan_Miktar FROM Satis_Islem WHERE Kayit_No=:h"), {{L("h"), h}})
                             .toLongLong();
    print.setKALAN(double(kalan));
    print.setExtraValue(L("Kalan_Borc"), Kalan_Borc_Yazisi(double(kalan)));
    print.loadBuiltInTemplate({}, sablon + L(".kreport"));
    const QString pdf = home.path() + L("/") + sablon + L(".pdf");
    EXPECT_TRUE(print.exportPdf(pdf)) << sablon.toStdString();
    keepCopy(pdf, sablon);
    return pdfText(pdf);
  }
  void keepCopy(const QString& pdf, const QString& name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite) {
      const QString copy = QString::fromLocal8Bit(dir) + L("/") + name + L(".pdf");
      QFile::remove(copy);
      QFile::copy(pdf, copy);
    }
  }

  const QDate kFaturaTarihi{2025, 11, 14};
  QString folder, printed;
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Yazdir);

// F4 writes the print-extras row (the amount in words with its sub-unit,
// the VAT of each rate, the totals) and previews the invoice; a second F4
// asks first: No leaves the row as it was, Yes writes it again.
TEST_P(Satis_Islem_Yazdir, F4WritesTheExtrasAndAsksBeforeASecondPrint) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), h);
  {
    dialogs::Script script;
    int shown = 0;
    previews(script, &shown);
    press(Qt::Key_F4);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(count(script, dialogs::Kind::Question), 0);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_EQ(extrasRows(h), 1);
  EXPECT_EQ(extras(h, "Yalniz").toString(), Yaziya_Cevir(L("1234")) + L(" TL ") + Yaziya_Cevir(L("56")) + L(" Kr"));
  EXPECT_DOUBLE_EQ(extras(h, "Kdv_1").toDouble(), 1);
  EXPECT_DOUBLE_EQ(extras(h, "Kdv_18").toDouble(), 171.612);
  EXPECT_DOUBLE_EQ(extras(h, "Kdv_8").toDouble(), 0);
  EXPECT_DOUBLE_EQ(extras(h, "Genel_Toplam").toDouble(), 1234.56);

  db->exec(L("UPDATE Fatura_Isl SET Yalniz='ESKİ' WHERE Islem_no=:h"), {{L("h"), h}});
  for (const auto answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    const bool yes = answer == dialogs::Answer::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    dialogs::Script script;
    script.answer(answer);
    int shown = 0;
    previews(script, &shown);
    showActive(w, w->Ad);
    press(Qt::Key_F4);
    ASSERT_EQ(count(script, dialogs::Kind::Question), 1);
    EXPECT_EQ(script.shown().at(0).text, L("Bu Fatura Daha Önce Çıkarılmış Tekrar Fatura Çıkartmak İstiyormusunuz...?"));
    EXPECT_EQ(script.shown().at(0).caption, L("Fatura"));
    EXPECT_EQ(shown, yes ? 1 : 0);
    EXPECT_EQ(extrasRows(h), 1);
    EXPECT_EQ(extras(h, "Yalniz").toString() == L("ESKİ"), !yes);
  }
}

// A serial item whose line has fewer serials than pieces stops the print
// after "Seri Denetim" lists it; nothing is written. Without the setting,
// or under a profile that posts no stock, the invoice prints.
TEST_P(Satis_Islem_Yazdir, ASerialMismatchStopsThePrint) {
  db->exec(L("UPDATE Stok SET Seri_no='True' WHERE Mal_Kodu='K1'"));
  db->exec(L("DELETE FROM Fis_Turu WHERE Fis_Adi='FATURALANDI'"));
  db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Stok_Entegre) VALUES ('FATURALANDI', 'Fatura', 'True')"));
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  const qint64 satir = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt WHERE Islem_No=:h"), {{L("h"), h}}).toLongLong();
  db->exec(L("INSERT INTO Seri_No_Yeni (Urun_Kodu, Seri_No_Yeni, Islem_Tipi, Islem_No) VALUES ('K1', 'S-1', 'C', :s)"),
           {{L("s"), satir}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);

  const struct {
    const char* kontrol;
    const char* stokEntegre;
    bool stops;
  } cases[] = {{"True", "True", true}, {"False", "True", false}, {"True", "False", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kontrol) + " " + c.stokEntegre);
    db->exec(L("DELETE FROM Fatura_Isl"));
    sistem("Onc_Seri_No_Kont=:k", {{L("k"), L(c.kontrol)}});
    db->exec(L("UPDATE Fis_Turu SET Stok_Entegre=:s WHERE Fis_Adi='FATURALANDI'"), {{L("s"), L(c.stokEntegre)}});
    dialogs::Script script;
    QString title;
    QVector<QStringList> rows;
    QStringList titles;
    int shown = 0;
    script.onDialog([&](QDialog& d) {
      if (d.findChild<QLabel*>(L("sayfa"))) {
        ++shown;
      } else if (auto* grid = d.findChild<QTableWidget*>()) {
        title = d.windowTitle();
        for (int col = 0; col < grid->columnCount(); ++col) titles << grid->horizontalHeaderItem(col)->text();
        for (int r = 0; r < grid->rowCount(); ++r) {
          QStringList row;
          for (int col = 0; col < grid->columnCount(); ++col) row << (grid->item(r, col) ? grid->item(r, col)->text() : QString());
          rows << row;
        }
      }
      return int(QDialog::Accepted);
    });
    showActive(w, w->Ad);
    press(Qt::Key_F4);
    if (c.stops) {
      EXPECT_EQ(title, L("Seri Denetim"));
      EXPECT_EQ(titles, (QStringList{L("Ürün Bilgisi"), L("Girilen Seri"), L("Girilen Miktar")}));
      // Both lines are of the serial item: one piece without a serial, two
      // pieces with one.
      EXPECT_EQ(rows, (QVector<QStringList>{{L("K1 Elma"), L("0"), L("1")}, {L("K1 Elma"), L("1"), L("2")}}));
      EXPECT_EQ(shown, 0);
      EXPECT_EQ(extrasRows(h), 0);
    } else {
      EXPECT_TRUE(title.isEmpty());
      EXPECT_EQ(shown, 1);
      EXPECT_EQ(extrasRows(h), 1);
    }
  }
}

// With Fatura_Text "False" only the template "Fatura" goes straight to the
// printer (here a PDF file, a real one holding the invoice's texts); the
// retail sale's "FaturaPer" still opens the preview, from which a Word
// export writes the same template's pages. The shipped template of the
// name stands in for a missing file, after the warning "Fatura Yolu".
TEST_P(Satis_Islem_Yazdir, OnlyThePlainInvoicePrintsWithoutPreview) {
  sistem("Fatura_Text='False'");
  invoice(Islem_Faturali_Toptan_Satis);
  invoice(Islem_Faturali_Perakende_Satis);
  const QString word = home.path() + L("/fatura.doc");
  const struct {
    const char* command;
    const char* sablon;
    bool direct;
    const char* title;
  } cases[] = {
      {"ToptanSatFaturas1Click", "Fatura", true, "FATURA"},
      {"PerakendeFa1Click", "FaturaPer", false, "PERAKENDE SATIŞ FATURASI"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    QFile::remove(printed);
    TFormSatis_Islem* w = open(c.command);
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    script.fileName(word);
    int shown = 0;
    script.onDialog([&](QDialog& d) {
      if (d.findChild<QLabel*>(L("sayfa"))) {
        ++shown;
        if (auto* export_ = d.findChild<QPushButton*>(L("disaAktar"))) export_->click();
      }
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F4);
    ASSERT_EQ(count(script, dialogs::Kind::Warning), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Fatura Yolu"));
    EXPECT_TRUE(script.shown().at(0).text.contains(L(c.sablon) + L(".kreport"))) << script.shown().at(0).text.toStdString();
    EXPECT_EQ(shown, c.direct ? 0 : 1);
    EXPECT_EQ(QFileInfo::exists(printed), c.direct);
    if (c.direct) {
      const QString text = pdfText(printed);
      EXPECT_TRUE(text.contains(L(c.title))) << text.toStdString();
      EXPECT_TRUE(text.contains(L("Ali"))) << text.toStdString();
      EXPECT_TRUE(text.contains(Yaziya_Cevir(L("1234")))) << text.toStdString();
    } else {
      QFile doc(word);
      ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
      const QByteArray rtf = doc.readAll();
      EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
      EXPECT_TRUE(rtf.contains("Ali"));
      EXPECT_TRUE(rtf.contains("PERAKENDE SATI"));
    }
  }
}

// "Diğer Evrak Dökümleri" lists the kind's extra templates and prints the
// chosen one; a printer Printer_Blg names that is not installed leaves the
// print on the default printer.
TEST_P(Satis_Islem_Yazdir, AnExtraTemplatePrintsOnItsPrinterOrTheDefault) {
  const struct {
    const char* name;
    QStringList printers;
    int index;
  } printers[] = {
      {"", {L("Ofis")}, -1},
      {"Depo Yazıcısı", {L("Ofis")}, -1},
      {"Depo Yazıcısı", {L("Ofis"), L("Depo Yazıcısı")}, 1},
      {" Ofis ", {L("Ofis")}, 0},
  };
  for (const auto& p : printers) EXPECT_EQ(Yazici_Sirasi(L(p.name), p.printers), p.index) << p.name;

  db->exec(L("INSERT INTO Evrak_Dokum (Evrak_Adi, Islem_Turu, Dosya_Adi, Printer_Blg) VALUES "
             "('Sevk Fişi', 'Faturalı Toptan Satış', 'Sevk_Fisi', 'Kurulu Olmayan Yazıcı'), "
             "('Alış Fişi', 'Faturalı Alış', 'Alis_Fisi', '')"));
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  QStringList listed;
  int shown = 0;
  const auto answer = [&](QDialog& d) {
    if (d.findChild<QLabel*>(L("sayfa"))) {
      ++shown;
    } else if (auto* view = d.findChild<QTableView*>()) {
      for (int r = 0; r < view->model()->rowCount(); ++r) listed << view->model()->index(r, 0).data().toString();
      d.accept();
      return d.result();
    }
    return int(QDialog::Accepted);
  };
  script.onDialog(answer).onDialog(answer);  // the picker, then the preview
  press(Qt::Key_F3, Qt::ControlModifier);
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  EXPECT_EQ(listed, QStringList{L("Sevk Fişi")});
  ASSERT_EQ(count(script, dialogs::Kind::Warning), 1);  // no Sevk_Fisi file: the invoice's template
  const dialogs::Shown* warning = nullptr;
  for (const dialogs::Shown& m : script.shown())
    if (m.kind == dialogs::Kind::Warning) warning = &m;
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->text.contains(L("Sevk_Fisi.kreport"))) << warning->text.toStdString();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(extrasRows(h), 1);
}

// "Ek Raporlar" previews the extra report, without a word when its file is
// missing, with the remaining amount in words; "Ürüne Ait Önceki Faturalar"
// opens the earlier invoices of the customer and the line's item.
TEST_P(Satis_Islem_Yazdir, TheExtraReportAndTheEarlierInvoices) {
  const struct {
    double kalan;
    const char* words;
  } amounts[] = {{10.5, "10"}, {11.5, "12"}, {1234.56, "1235"}};
  for (const auto& a : amounts) EXPECT_EQ(Kalan_Borc_Yazisi(a.kalan), Yaziya_Cevir(L(a.words))) << a.kalan;

  invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    int shown = 0;
    previews(script, &shown);
    QAction* ekRapor = w->findChild<QAction*>(L("Ek_Rapor"));
    ASSERT_NE(ekRapor, nullptr);
    ASSERT_TRUE(w->DigerIslemler1->actions().contains(ekRapor));
    ekRapor->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(script.shown().isEmpty() || count(script, dialogs::Kind::Warning) == 0);
  }
  {
    dialogs::Script script;
    QString customer, item;
    script.onDialog([&](QDialog& d) {
      if (auto* onceki = qobject_cast<TFormOnc_Fatura*>(&d)) {
        customer = onceki->customerFilter();
        item = onceki->itemFilter();
      }
      return int(QDialog::Rejected);
    });
    w->DBGrid1->setFocus();
    press(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(customer, L("M1"));
    EXPECT_EQ(item, L("K1"));
  }
}

// "Fatura Düzenle" designs the kind's own template (Islem_Turu.Rapor_Adi):
// a missing file is warned of under "Fatura Yolu" and the shipped invoice is
// designed in its place; a save writes it into the report folder, and no
// print row is written.
TEST_P(Satis_Islem_Yazdir, TheDesignerOpensOnTheKindsTemplate) {
  db->exec(L("UPDATE Islem_Turu SET Rapor_Adi='Toptan_Fatura' WHERE Islem_Turu=:t"),
           {{L("t"), Islem_Faturali_Toptan_Satis}});
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    if (auto* save = d.findChild<QAction*>(L("kaydet"))) save->trigger();
    return int(QDialog::Accepted);
  });
  press(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
  const QString saved = Report::templatePath(folder, L("Toptan_Fatura"));
  ASSERT_EQ(count(script, dialogs::Kind::Warning), 1);
  EXPECT_EQ(script.shown().at(0).caption, L("Fatura Yolu"));
  EXPECT_EQ(script.shown().at(0).text, L("Lütfen ") + saved + L(" Dosyasının Varlığını Kontrol Ediniz...?"));
  EXPECT_EQ(count(script, dialogs::Kind::Dialog), 1);
  ASSERT_TRUE(QFileInfo::exists(saved));
  EXPECT_EQ(extrasRows(h), 0);
}

// The customer's balance in a currency without any rate prints empty, with
// a warning naming the currency; the invoice still prints. With every rate
// known it is the balance in the remaining currency.
TEST_P(Satis_Islem_Yazdir, ABalanceWithoutARatePrintsEmptyAndNamesTheCurrency) {
  sistem("Son_Bakiye_Fatura='True', Cek_Senet_Dahil='False'");
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  const struct {
    const char* doviz;
    QVariant bakiye;
    const char* warning;
  } cases[] = {{"TL", 640.0, nullptr}, {"GBP", QVariant(), "GBP İçin Döviz Kuru Bulunamadı...!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doviz);
    db->exec(L("DELETE FROM GCari"));
    db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Doviz, Borc, Alacak, Borc_TL, Alacak_TL, Kayit_Tur) "
               "VALUES ('M1', 'Cari', :d, 640, 0, 640, 0, 'A')"),
             {{L("d"), L(c.doviz)}});
    dialogs::Script script;
    if (extrasRows(h) > 0) script.answer(dialogs::Answer::Yes);
    int shown = 0;
    previews(script, &shown);
    showActive(w, w->Ad);
    press(Qt::Key_F4);
    EXPECT_EQ(shown, 1);
    const dialogs::Shown* warning = nullptr;
    for (const dialogs::Shown& m : script.shown())
      if (m.kind == dialogs::Kind::Warning && m.caption == L("Döviz Kuru")) warning = &m;
    if (c.warning) {
      ASSERT_NE(warning, nullptr);
      EXPECT_EQ(warning->text, L(c.warning));
      EXPECT_TRUE(extras(h, "Son_Bakiye").isNull());
    } else {
      EXPECT_EQ(warning, nullptr);
      EXPECT_NEAR(extras(h, "Son_Bakiye").toDouble(), c.bakiye.toDouble(), 1e-9);
    }
  }
  screenshot(w, L("fatura_yazdir"));
}

// With the production mode on, the print gathers the invoice's products into
// the report table the templates read (Uretilen_Fatura), anew each time.
TEST_P(Satis_Islem_Yazdir, ThePrintGathersTheProducedProducts) {
  sistem("Uretim_Mod='True'");
  DataModule1->ADOZNTRapor.exec(L("INSERT INTO Uretilen_Fatura (Stok_Kodu, Miktar) VALUES ('ESKİ', 1)"));
  invoice(Islem_Faturali_Toptan_Satis);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  int shown = 0;
  previews(script, &shown);
  press(Qt::Key_F4);
  EXPECT_EQ(shown, 1);
  Connection& rapor = DataModule1->ADOZNTRapor;
  EXPECT_EQ(rapor.scalar(L("SELECT COUNT(*) FROM Uretilen_Fatura WHERE Stok_Kodu='ESKİ'")).toInt(), 0);
  EXPECT_DOUBLE_EQ(rapor.scalar(L("SELECT SUM(Miktar) FROM Uretilen_Fatura WHERE Stok_Kodu='K1'")).toDouble(), 3);
}

// A sale made in the window from two delivery notes, dated before today,
// printed with F4 straight to the printer (a PDF here) from the shipped
// "Fatura": its own date and number, the notes' numbers, each VAT rate with
// its base and amount, the customer's balance and the total in words with
// the lira's code; no rate on a lira invoice, as no other shipped invoice
// template shows one. The invoice turned to a euro balance shows the euro's
// rate under its code.
TEST_P(Satis_Islem_Yazdir, TheShippedTemplatesPrintTheInvoiceAsItIs) {
  sistem("Fatura_Text='False', Son_Bakiye_Fatura='True', Cek_Senet_Dahil='False', SKGLEEW_Alt='', Islem_Kur='TL', "
         "Sira_Takip_Et='False', Sifir_Alti='İzin Ver', Depo_Kontrolu='False'");
  db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('EUR', 35)"));
  DataModule2->TablePara.close();
  db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Doviz, Borc, Alacak, Borc_TL, Alacak_TL, Kayit_Tur) "
             "VALUES ('M1', 'Cari', 'TL', 640, 0, 640, 0, 'A')"));
  TFormSatis_Islem* w = savedInvoice();
  ASSERT_NE(w, nullptr);
  const qint64 h = w->belge->kayitNo();
  // 200 at 20 % and 150 at 10 %: 350 and 55 of VAT.
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No=:h"), {{L("h"), h}}).toDouble(),
                   405);

  QFile::remove(printed);
  {
    dialogs::Script script;
    press(Qt::Key_F4);
    for (const dialogs::Shown& m : script.shown())
      if (m.caption != L("Fatura Yolu")) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  ASSERT_TRUE(QFileInfo::exists(printed)) << "F4 printed nothing";
  keepCopy(printed, L("fatura_f4"));
  EXPECT_EQ(extras(h, "Yalniz").toString(), Yaziya_Cevir(L("405")) + L(" TL"));

  const QString today = QDate::currentDate().toString(L("dd.MM.yyyy"));
  const auto expectInvoice = [&](const QString& text, const QString& sablon) {
    SCOPED_TRACE(sablon.toStdString() + "\n" + text.toStdString());
    for (const char* s : {"14.11.2025", "4711", "IRS-7,IRS-8", "03.11.2025-05.11.2025", "350,00", "55,00", "405,00"})
      EXPECT_TRUE(text.contains(L(s))) << s;
    // Each rate with its base and its VAT on one line.
    for (const char* s : {"%10\\s+150,00\\s+15,00", "%20\\s+200,00\\s+40,00",
                          // 640 before the invoice, 405 of it
                          "Son Bakiye:\\s+TL\\s+1\\.045,00",
                          "Yalnız:\\s+dörtyüzbeş TL\\n"})
      EXPECT_TRUE(text.contains(QRegularExpression(L(s)))) << s;
    EXPECT_FALSE(text.contains(today)) << "the print's day";
    EXPECT_FALSE(text.contains(L("USD"))) << "a rate on a lira invoice";
    EXPECT_FALSE(text.contains(L("1,0000"))) << "a rate on a lira invoice";
  };
  expectInvoice(pdfText(printed), L("Fatura (F4)"));
  for (const char* sablon : {"Fatura", "FaturaPer", "FaturaAl", "Fatura_Isl"})
    expectInvoice(printedWith(h, L(sablon)), L(sablon));

  // The extra report: the invoice's date, number and notes, the remaining
  // amount in figures and words.
  {
    const QString text = printedWith(h, L("Ek_Rapor"));
    SCOPED_TRACE(text.toStdString());
    for (const char* s : {"14.11.2025", "4711", "IRS-7,IRS-8", "405,00"})
      EXPECT_TRUE(text.contains(L(s))) << s;
    // The invoice's remaining amount, not the last line's.
    EXPECT_TRUE(text.contains(QRegularExpression(L("Kalan Borç:\\s+405,00"))));
    EXPECT_TRUE(text.contains(Yaziya_Cevir(L("405"))));
    EXPECT_FALSE(text.contains(today));
    EXPECT_FALSE(text.contains(L("USD")));
  }

  // A euro balance: the rate of the euro with its code, the amounts in
  // euros beside the lira ones.
  db->exec(L("UPDATE Satis_Islem SET Kalan_Kur='EUR' WHERE Kayit_No=:h"), {{L("h"), h}});
  db->exec(L("DELETE FROM Islem_Kur WHERE Islem_No=:h AND Kisaltma='EUR'"), {{L("h"), h}});
  db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'EUR', 40.5)"), {{L("h"), h}});
  w->belge->TableSatis_Isl_Irs.requery();
  w->belge->TableIslemKur.requery();
  ASSERT_EQ(Fatura_Isl_Yaz(*w->belge, true), QString());
  for (const char* sablon : {"Fatura", "FaturaPer", "FaturaAl", "Fatura_Isl"}) {
    const QString text = printedWith(h, L(sablon));
    SCOPED_TRACE(std::string(sablon) + "\n" + text.toStdString());
    EXPECT_TRUE(text.contains(QRegularExpression(L("EUR\\s+40,5000")))) << "the rate with its code";
    // The amounts in euros beside the lira ones.
    for (const char* s : {"Mal Bedeli:\\s+8,64\\s+350,00", "KDV:\\s+1,36\\s+55,00", "Toplam:\\s+10,00\\s+405,00"})
      EXPECT_TRUE(text.contains(QRegularExpression(L(s)))) << s;
    EXPECT_FALSE(text.contains(L("USD")));
  }
}

}  // namespace
