// The transaction-line search opened by the main menu's "Stok İşlem
// Listesi" on a whole company of each engine: document lines written as the
// document windows leave them; the start with and without a filter waiting,
// the warranty end and its colours, a line of quantity 0, the filter kept
// across windows, the jumps, the printed list and the exports.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "data/Globals.h"
#include "platform/Report.h"
#include "reports/ReportsWindows.h"
#include "reports/Seri_No_Ara.h"
#include "reports/Stok_Rapor.h"
#include "shell/CommandBar.h"
#include "stock/Hareket.h"

namespace {

class SeriNoAra : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerReportsWindows();
    Islem_Ara_Suzme = IslemAraSuzme{};
    setArama(QString());
    for (const char* t : {"Satis_Alt", "Satis_Islem"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    card(L("K1"));
    card(L("K2"));
    db->exec(L("UPDATE Stok SET Mal_Grubu='GIDA', Marka='ZETA', Garanti_Suresi=-1"));
    db->exec(L("UPDATE Stok SET Garanti_Suresi=12 WHERE Mal_Kodu='K2'"));
  }
  void TearDown() override {
    Islem_Ara_Suzme = IslemAraSuzme{};
    LinePickTest::TearDown();
  }

  void setArama(const QString& value) {
    db->exec(L("UPDATE Sistem SET Arama_Karakter=:a"), {{L("a"), value}});
    DataModule2->TableSistem.requery();
  }

  // A document with one line; returns the line's Kayit_No.
  qint64 satir(const char* tur, const QDateTime& tarih, const char* malKodu, double miktar, double tutar,
               const char* stok = "EVET", const char* musteri = "M1") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Musteri_No, Cari_Kod, Ad, Soyad) "
               "VALUES (:i, :t, :m, :m, 'Ali', 'Veli')"),
             {{L("i"), L(tur)}, {L("t"), tarih}, {L("m"), L(musteri)}});
    const qint64 belge = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Miktar_Birim, Depo, Tarih, Stok, "
               "Fiyat, Fiyat_Kur, TLTutar, Kdv, Kalan_Kdvsiz_Kendi, Kdv_Dahil) "
               "VALUES (:b, :i, :m, :q, 'Adet', 'D1', :t, :s, :f, 'TL', :tl, :k, :tl, 'Hariç')"),
             {{L("b"), belge},
              {L("i"), L(tur)},
              {L("m"), L(malKodu)},
              {L("q"), miktar},
              {L("t"), tarih},
              {L("s"), L(stok)},
              {L("f"), miktar == 0 ? tutar : tutar / miktar},
              {L("tl"), tutar},
              {L("k"), tutar * 0.2}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }

  void documents() {
    satir("Faturalı Toptan Satış", QDateTime(QDate(2023, 3, 15), QTime(10, 0)), "K2", 2, 200);
    satir("Faturalı Alış", QDateTime(QDate(2024, 1, 31), QTime(9, 0)), "K1", 4, 100);
    satir("Toptan Satış", QDateTime(QDate(2024, 2, 5), QTime(9, 0)), "K1", 0, 50);
    satir("Faturalı Toptan Satış", QDateTime(QDate(2024, 2, 6), QTime(9, 0)), "K1", 1, 10, "HAYIR");
  }

  TFormSeri_No_Ara* open() {
    if (!frame) mainWindow();
    if (!frame->runCommand(L("lemListesi1Click"))) return nullptr;
    auto* w = dynamic_cast<TFormSeri_No_Ara*>(windows::findOpen(L("TFormSeri_No_Ara")));
    EXPECT_NE(w, nullptr);
    if (w) showActive(w);
    return w;
  }

  // The listed lines as "item:quantity", in order.
  static QString rows(TFormSeri_No_Ara* w) {
    Dataset& q = w->QuerySeri_No_Ara;
    if (!q.active()) return L("-");
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
      out << q.valueAt(r, q.field(L("Mal_Kodu")).index()).toString() + L(":") +
                 QString::number(q.valueAt(r, q.field(L("Miktar")).index()).toDouble());
    return out.join(L(","));
  }

  // The text colour of a grid row, as the view draws it.
  static QColor textColour(TFormSeri_No_Ara* w, int row) {
    QAbstractItemModel* m = w->dxDBGrid1->view()->model();
    return m->data(m->index(row, 0), Qt::ForegroundRole).value<QColor>();
  }

  // The filter dialog through "Filitre Formu"; work runs inside it.
  static void filterDialog(TFormSeri_No_Ara* w, std::function<void(TFormIsl_Filt&)> work) {
    dialogs::Script script;
    script.onDialog([work](QDialog& d) {
      auto* f = qobject_cast<TFormIsl_Filt*>(&d);
      EXPECT_NE(f, nullptr);
      if (f) {
        showActive(f);
        work(*f);
      }
      return int(QDialog::Rejected);
    });
    w->FilitreFormu->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
};
BALMO_ON_BOTH_ENGINES(SeriNoAra);

}  // namespace

// The warranty ends whole calendar months later, the day clipped to the
// month's end; no warranty (below 0) gives no date.
TEST(SeriNoAraGaranti, TheWarrantyEndsWholeMonthsLater) {
  const struct {
    QDate from;
    int months;
    QDate end;
  } cases[] = {
      {QDate(2023, 3, 15), 12, QDate(2024, 3, 15)},
      {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},
      {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)},
      {QDate(2023, 8, 31), 13, QDate(2024, 9, 30)},
      {QDate(2023, 5, 1), 0, QDate(2023, 5, 1)},
      {QDate(2023, 5, 1), -1, QDate()},
  };
  for (const auto& c : cases) EXPECT_EQ(garantiBitis(c.from, c.months), c.end) << c.from.toString().toStdString();
}

// Opened with nothing waiting: every stock line (a cancelled one, Stok
// "HAYIR", is not), ordered by item and date, the command disabled while it
// is open; a line of quantity 0 is listed with empty per-unit values; the
// warranty end of the dated line and its colour (long past: blue).
TEST_P(SeriNoAra, TheCommandListsEveryStockLine) {
  documents();
  TFormSeri_No_Ara* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("İşlem Ara"));
  EXPECT_TRUE(frame->childWindows().contains(w));
  EXPECT_FALSE(frame->dxBarManager1->isEnabled(L("lemListesi1Click")));
  EXPECT_EQ(rows(w), L("K1:4,K1:0,K2:2"));

  Dataset& q = w->QuerySeri_No_Ara;
  ASSERT_TRUE(q.locate(L("Miktar"), 0.0));
  EXPECT_TRUE(q.field(L("KDV")).value().isNull());
  EXPECT_TRUE(q.field(L("TLFiyat")).value().isNull());
  EXPECT_TRUE(q.field(L("Gercek_Fiyat")).value().isNull());
  EXPECT_TRUE(q.field(L("Garanti_Bit_Tar")).value().isNull()) << "no warranty on K1";
  ASSERT_TRUE(q.locate(L("Mal_Kodu"), L("K1")));
  EXPECT_EQ(q.field(L("TLFiyat")).displayText(), L("25,00"));
  EXPECT_EQ(q.field(L("Gercek_Fiyat")).displayText(), L("25,00"));
  EXPECT_EQ(w->DBEditAd->text() + L(" ") + w->DBEditSoyad->text(), L("Ali Veli"));
  ASSERT_TRUE(q.locate(L("Mal_Kodu"), L("K2")));
  EXPECT_EQ(q.field(L("Garanti_Bit_Tar")).value().toDateTime().date(), QDate(2024, 3, 15));
  EXPECT_EQ(textColour(w, q.recNo() - 1), QColor(Qt::blue));
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    w->grab().save(QString::fromLocal8Bit(dir) + L("/Seri_No_Ara.png"));

  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormSeri_No_Ara, nullptr);
  EXPECT_TRUE(frame->dxBarManager1->isEnabled(L("lemListesi1Click")));
}

// A line whose warranty still runs is red.
TEST_P(SeriNoAra, AWarrantyStillRunningIsRed) {
  satir("Faturalı Toptan Satış", QDateTime(QDate::currentDate().addMonths(-1), QTime(9, 0)), "K2", 1, 10);
  TFormSeri_No_Ara* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(rows(w), L("K2:1"));
  EXPECT_EQ(textColour(w, 0), QColor(Qt::red));
}

// With a search character set the window starts empty and lists only
// through the filter; the filter applied is kept after both windows close
// and put back in the next dialog; "Filitreyi Kaldır" lists every line and
// forgets it.
TEST_P(SeriNoAra, TheFilterOutlivesTheWindows) {
  documents();
  setArama(L("*"));
  TFormSeri_No_Ara* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(rows(w), L("-"));
  filterDialog(w, [](TFormIsl_Filt& f) {
    EXPECT_EQ(f.windowTitle(), L("Filitreleme"));
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      f.grab().save(QString::fromLocal8Bit(dir) + L("/Isl_Filt.png"));
    EXPECT_FALSE(f.ComboFisTuru->isEnabled());
    f.ComboIslemTuru->setCurrentText(L("Faturalı Alış"));
    EXPECT_TRUE(f.ComboFisTuru->isEnabled());
    f.ComboIslemTuru->setCurrentIndex(0);
    // Enter moves on and leaves the dialog open.
    f.EditSeriNo->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.EditGrup);
    EXPECT_TRUE(f.isVisible());
    f.EditMalKodu2->setText(L("K1"));  // only the second code: equality
    f.CheckBoxTarih->setChecked(true);
    f.dxDateEdit1->setDate(QDate(2024, 1, 31));
    f.dxDateEdit2->setDate(QDate(2024, 2, 5));
    f.FilitreEt->click();
    EXPECT_TRUE(f.FilitreEt->isChecked());
  });
  EXPECT_EQ(rows(w), L("K1:4,K1:0"));
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Islem_Ara_Suzme.Tarih, L("True"));
  EXPECT_EQ(Islem_Ara_Suzme.Mal_Kodu2, L("K1"));

  w = open();
  ASSERT_NE(w, nullptr);
  filterDialog(w, [](TFormIsl_Filt& f) {
    EXPECT_TRUE(f.CheckBoxTarih->isChecked());
    EXPECT_EQ(f.dxDateEdit1->date(), QDate(2024, 1, 31));
    EXPECT_EQ(f.dxDateEdit2->date(), QDate(2024, 2, 5));
    EXPECT_EQ(f.EditMalKodu2->text(), L("K1"));
    EXPECT_EQ(f.ComboIslemTuru->currentText(), L("Hepsi"));
    // A quote is a value, not SQL.
    f.EditMusteri->setText(L("M1' or '1'='1"));
    f.FilitreEt->click();
  });
  EXPECT_EQ(rows(w), QString());
  w->FilitreyiKaldir->click();
  EXPECT_EQ(rows(w), L("K2:2,K1:4,K1:0"));
  EXPECT_EQ(Islem_Ara_Suzme.Tarih, L("False"));
  EXPECT_TRUE(Islem_Ara_Suzme.Musteri_No.isEmpty());
}

// The pickers: the first item search fills both codes, the second only its
// own; a cancelled first search empties the first code only; the customer
// search gives the number and the name; the filter by the picked customer.
TEST_P(SeriNoAra, ThePickersFillTheFilter) {
  documents();
  db->exec(L("DELETE FROM Musteri"));
  db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M2', 'M2', 'Ayşe', 'Kaya')"));
  satir("Toptan Satış", QDateTime(QDate(2024, 4, 1), QTime(9, 0)), "K2", 7, 70, "EVET", "M2");
  TFormSeri_No_Ara* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([this](QDialog& d) {
    auto* f = qobject_cast<TFormIsl_Filt*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    dialogs::Script inner;
    search(inner, {L("K1")});
    f->BtnMalKodu->click();
    EXPECT_EQ(f->EditMalKodu->text() + L("|") + f->EditMalKodu2->text(), L("K1|K1"));
    EXPECT_EQ(f->EditMalAdi2->text(), L("K1 adı"));
    inner.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    f->BtnMalKodu->click();
    EXPECT_EQ(f->EditMalKodu->text() + L("|") + f->EditMalKodu2->text(), L("|K1"));
    inner.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    f->BtnMalKodu2->click();
    EXPECT_EQ(f->EditMalKodu2->text(), QString());
    inner.onDialog([](QDialog& m) {
      auto* c = qobject_cast<TFormMusAra*>(&m);
      EXPECT_NE(c, nullptr);
      if (!c) return int(QDialog::Rejected);
      showActive(c);
      retype(c->EditMusNo, L("M2"));
      c->accept();
      return c->result();
    });
    f->BtnMusteri->click();
    EXPECT_EQ(f->EditMusteri->text(), L("M2"));
    EXPECT_EQ(f->EditMusteriAdi->text(), L("Ayşe Kaya"));
    f->FilitreEt->click();
    return int(QDialog::Rejected);
  });
  w->FilitreFormu->click();
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(rows(w), L("K2:7"));
}

// The jumps open their windows by name on the current line: the movement
// browser on its item, the product report on its group.
TEST_P(SeriNoAra, TheJumpsOpenTheirWindows) {
  documents();
  satir("Stok Artır", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "K1", 3, 30);
  TFormSeri_No_Ara* w = open();
  ASSERT_NE(w, nullptr);
  db->exec(L("DELETE FROM Mal_Grup"));
  db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('GIDA')"));
  ASSERT_TRUE(w->QuerySeri_No_Ara.locate(L("Mal_Kodu"), L("K2")));
  w->MalHareketineGit->trigger();
  EXPECT_NE(windows::findOpen(L("TFormHareket")), nullptr);
  EXPECT_EQ(DataModule2->TableStok.field(L("Mal_Kodu")).asString(), L("K2"));
  w->GrupRapor->trigger();
  ASSERT_NE(FormStok_Rapor, nullptr);
  EXPECT_EQ(FormStok_Rapor->ComboBox1->currentText(), L("GIDA"));

  // "Kayit Göster" opens the line's document by its kind, without a message.
  ASSERT_TRUE(w->QuerySeri_No_Ara.locate(L("Islem_Turu"), L("Stok Artır")));
  dialogs::Script script;
  w->KayitGoster->trigger();
  EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
  EXPECT_NE(windows::findOpen(L("TFormStokArtAzl")), nullptr);
  EXPECT_EQ(Acilacak_Kayit_No, 0);
}

// "Rapor Al" prints the shipped template: one group per item with its sums.
TEST_P(SeriNoAra, TheReportPrintsTheLines) {
  documents();
  TFormSeri_No_Ara* w = open();
  ASSERT_NE(w, nullptr);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("islem.pdf"));
  Report report = w->Rapor();
  ASSERT_TRUE(report.exportPdf(pdf)) << report.errorString().toStdString();
  const QString printed = pdfText(pdf);
  for (const char* s : {"STOK İŞLEM LİSTESİ", "MAL KODU", "TL FİYAT", "K1 adı", "K2 adı", "Toplam İşlem", "100,00"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/Islem_Ara.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Islem_Ara.pdf"));
  }
}

namespace {

// The texts of a written workbook's shared strings, in the order written.
QStringList snaWorkbookStrings(const QString& file) {
  const QString xml = unzip(file, "xl/sharedStrings.xml");
  QStringList out;
  const QRegularExpression t(L("<t[^>]*>([^<]*)</t>"));
  for (auto m = t.globalMatch(xml); m.hasNext();)
    out << m.next().captured(1).replace(L("&amp;"), L("&")).replace(L("&lt;"), L("<")).replace(L("&gt;"), L(">"));
  return out;
}

}  // namespace

// "Excel Aktar" (F3 or the menu) asks one name and writes two workbooks:
// every result column to it, the short list to the name with "K" appended,
// its columns in their order; a cancelled question writes neither.
// "HTML Aktar" writes the whole list as a page.
TEST_P(SeriNoAra, TheExportsWriteBothWorkbooksAndThePage) {
  documents();
  db->exec(L("UPDATE Stok SET Barkod='8690001' WHERE Mal_Kodu='K1'"));
  TFormSeri_No_Ara* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(rows(w), L("K1:4,K1:0,K2:2"));
  QTemporaryDir dir;
  const QString liste = dir.filePath(L("Liste.XLS"));
  {
    dialogs::Script script;
    script.fileName(liste);
    QTest::keyClick(w->dxDBGrid1->view(), Qt::Key_F3);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(int(script.shown()[0].kind), int(dialogs::Kind::SaveFile));
    EXPECT_EQ(script.shown()[0].caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  }
  ASSERT_TRUE(QFileInfo::exists(liste));
  ASSERT_TRUE(QFileInfo::exists(liste + L("K")));

  const QStringList tum = snaWorkbookStrings(liste);
  ASSERT_GE(tum.size(), 30);
  EXPECT_EQ(tum.mid(0, 5).join(L("|")), L("Kayit_No|Islem_No|Tarih|Musteri_No|Cari_Kod"));
  EXPECT_EQ(tum.mid(27, 3).join(L("|")), L("Stk_Barkod|Gercek_Fiyat|Garanti_Bit_Tar"));
  for (const char* s : {"Kayit_No", "Islem_No", "Cari_Kod", "Seri_No", "Kalan_Kdvsiz_Kendi", "Fiyat_Kur",
                        "Garanti_Suresi", "Stk_Barkod", "Gercek_Fiyat", "Garanti_Bit_Tar", "K1 adı", "K2 adı",
                        "Ali", "Faturalı Toptan Satış", "8690001"})
    EXPECT_TRUE(tum.contains(L(s))) << s << " in " << tum.join(L("|")).toStdString();
  EXPECT_FALSE(tum.contains(L("Kdv Durum"))) << "the screen's grid was written instead of the export grid";

  const QStringList kisa = snaWorkbookStrings(liste + L("K"));
  ASSERT_GE(kisa.size(), 11);
  EXPECT_EQ(kisa.mid(0, 11).join(L("|")),
            L("Ürün Kodu|Ürün Adı|Fiyat|KDV|Birim|Baş. Tarih|Miktar|Marka|Barkod|Yazar Adı|Yayın Evi"));
  for (const char* s : {"8690001", "K1 adı", "K2 adı", "Adet", "ZETA", "K1", "GIDA"})
    EXPECT_TRUE(kisa.contains(L(s))) << s << " in " << kisa.join(L("|")).toStdString();
  EXPECT_FALSE(kisa.contains(L("Ali"))) << "the short list holds no customer";

  // Cancelled: no file at all.
  const QString iptal = dir.filePath(L("Iptal.XLS"));
  {
    dialogs::Script script;
    script.fileName(std::nullopt).fileName(std::nullopt);
    EXPECT_FALSE(w->ExcelAktarClick());
    w->ExcelAktar->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(L(",")), L("Liste.XLS,Liste.XLSK"));
  EXPECT_FALSE(QFileInfo::exists(iptal));

  // The page: every line under the result's columns; a name without an
  // extension takes .HTM.
  {
    dialogs::Script script;
    script.fileName(dir.filePath(L("Liste")));
    w->HtmlAktar->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  QFile page(dir.filePath(L("Liste.HTM")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const char* s : {"Gercek_Fiyat", "K1 adı", "K2 adı", "Faturalı Alış", "Toptan Satış", "8690001"})
    EXPECT_TRUE(html.contains(L(s))) << s;
  EXPECT_FALSE(html.contains(L("HAYIR"))) << "the cancelled line is not listed";
}
