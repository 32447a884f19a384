// The prints of a repair form on a whole company of each engine: "Yazdır"
// of the incoming repair window previews the form with the shipped
// template (saved to PDF from the preview as a user does), a company
// template reaches every list of the form by its names, the kind's extra
// templates are offered in the picker, the right click designs the form's
// template into the company's folder, and the parts request lists the
// form's parts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "service/Adres_Cari_Ara.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Form.h"
#include "service/Ariza_Yazdir.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

class ArizaYazdir : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(folder.isValid());
    settings();
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='1', Satis_Tipi='False', Fatura_Yol=:f"), {{L("f"), folder.path()}});
    db->exec(L("UPDATE Baslangic SET Ariza_Form_No=0"));
    currencies(false);
    db->exec(L("DELETE FROM Evrak_Dokum"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Tel, Vade_Opsiyon) "
               "VALUES ('M1', 'C1', 'ABC MARKET', 'ÖZTÜRK', 'MERKEZ 1', '111', 30)"));
    registerWindows();
    Fiyat_Formati = L("#,##0.00");
  }

  void TearDown() override {
    closeFrame();
    Fiyat_Formati.clear();
    ArizaTest::TearDown();
  }

  // The window as "Gelen Arızalar" opens it, on a new form saved for the
  // customer picked in its picker.
  TFormAriza_Form* openWithForm() {
    TFormAriza_Form* w = open();
    if (!w) return nullptr;
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto* f = qobject_cast<TFormAdres_Cari_Ara*>(&d);
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditAd, L("ABC"));
      f->dxDBGrid1->view()->setFocus();
      press(Qt::Key_F2);
      return f->result();
    });
    press(Qt::Key_F8);
    w->DBEditPesinat_Ucr->setFocus();
    press(Qt::Key_F2);
    EXPECT_TRUE(script.unanswered().isEmpty());
    key = w->form.kayitNo();
    if (key <= 0) return nullptr;
    expectInvariants();
    return w;
  }

  // The form's lists, written as the sub-windows leave them, and a second
  // form's part that must never print with this one.
  void fill(TFormAriza_Form* w) {
    const SqlParams k{{L("k"), key}};
    db->exec(L("UPDATE Ariza_Form SET Servis_Ucr=150, Teknik_Servis_Bedeli=200, Pesinat_Ucr=50, Kalan_Ucr=300, "
               "Teknik_Servis_Dov='TL', Arizasi_Onc='EKRAN YANMIYOR' WHERE Kayit_no=:k"),
             k);
    db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Kodu, Mal_Adi, Seri_No, Adet, Ucret, Ucret_Kur, Ariza_Seb) VALUES "
               "(:k, 'URUN1', 'YAZICI', 'SN-001', 1, 150, 'TL', 'KAĞIT SIKIŞIYOR'), "
               "(:k, 'URUN2', 'TARAYICI', 'SN-002', 2, 0, 'TL', 'IŞIK YOK')"),
             k);
    db->exec(L("INSERT INTO Stok_Detay (Mal_Kodu, Aciklama1, Aciklama25) VALUES "
               "('URUN1', 'BİRİNCİ DETAY', 'SON DETAY BİR'), ('URUN2', 'İKİNCİ DETAY', 'SON DETAY İKİ')"));
    db->exec(L("INSERT INTO Ariza_Emanet (Sira_No, Urun, Miktar, Birim) VALUES (:k, 'ŞARJ ALETİ', 1, 'Adet')"), k);
    db->exec(L("INSERT INTO Teknik_Servis (Islem_no, Servis_Adi, Hizmet_Kodu, Ucret, Doviz, Durum) VALUES "
               "(:k, 'TEMİZLİK', 'HZ2', 80, 'TL', 'True'), (:k, 'MONTAJ', 'HZ1', 120.5, 'TL', 'True')"),
             k);
    for (const auto& [servis, personel] : {std::pair{"MONTAJ", "VELİ"}, std::pair{"TEMİZLİK", "AYŞE"}})
      db->exec(L("INSERT INTO Teknik_Personel_Mesai (Islem_no, PErsonel_no, Personel_Adi) SELECT Kayit_no, 'P', :p "
                 "FROM Teknik_Servis WHERE Islem_no=:k AND Servis_Adi=:s"),
               {{L("k"), key}, {L("s"), L(servis)}, {L("p"), L(personel)}});
    db->exec(L("INSERT INTO Ariza_Kll_Dgst (Islem_No, Islem_Tipi, Stok_Kodu, Stok_Adi, Talep, Miktar, Depo, Fiyat, "
               "Doviz, Old_Seri_Nosu, New_Seri_Nosu) VALUES "
               "(:k, 'Sarf', 'PRC-A', 'TONER', 5, 3, 'MERKEZ', 40, 'TL', NULL, NULL), "
               "(:k, 'Degisim', 'PRC-B', 'FIRÇA', 2, 6, 'ŞUBE', 15, 'TL', 'ESKİ-1', 'YENİ-1'), "
               "(:o, 'Sarf', 'PRC-X', 'YABANCI PARÇA', 9, 9, 'MERKEZ', 1, 'TL', NULL, NULL)"),
             {{L("k"), key}, {L("o"), key + 1000}});
    db->exec(L("INSERT INTO Servis_Arac_Kll (Islem_No, Plakasi, Yapilan_Km) VALUES (:k, '34 ABC 123', 40)"), k);
    db->exec(L("INSERT INTO Satis_Islem (Fatura_No, Ariza_Relation, Islem_Turu, Ad) VALUES "
               "(77, :k, 'Faturalı Toptan Satış', 'ABC MARKET'), (78, 0, 'Faturalı Toptan Satış', 'BAŞKA')"),
             k);
    for (const auto& [fatura, satir] : {std::pair{77, "TONER FATURA"}, std::pair{78, "BAŞKA SATIR"}})
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Mal_Adi, Miktar, Sira_Numarasi) "
                 "SELECT Kayit_No, 'PRC-A', :m, 3, 1 FROM Satis_Islem WHERE Fatura_No=:f"),
               {{L("f"), fatura}, {L("m"), L(satir)}});
    // The window reads the form again; its lists stand on the second item
    // line and on the service "TEMİZLİK".
    w->form.Turu_Ac();
    ASSERT_TRUE(w->form.Kayit_Ac(key));
    ASSERT_TRUE(w->form.TableAriza_Alt.locate(L("Mal_Kodu"), L("URUN2")));
    ASSERT_TRUE(w->form.TableTeknik_Servis.locate(L("Servis_Adi"), L("TEMİZLİK")));
  }

  // The preview's answer: "PDF Kaydet" into pdf (the save dialog answered
  // by the script), a picture of the preview into $BALMO_SCREENSHOTS, then
  // "Kapat".
  static std::function<int(QDialog&)> savesPdf(dialogs::Script& script, const QString& pdf, const char* shot,
                                               QString* title) {
    script.fileName(pdf);
    return [pdf, shot, title](QDialog& d) {
      if (title) *title = d.objectName() + L(": ") + d.windowTitle();
      auto* save = d.findChild<QPushButton*>(L("pdfKaydet"));
      EXPECT_NE(save, nullptr) << d.objectName().toStdString();
      if (!save) return int(QDialog::Rejected);
      if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); shot && !dir.isEmpty()) {
        d.show();
        QApplication::processEvents();
        d.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(shot) + L(".png"));
      }
      save->click();
      d.accept();
      return d.result();
    };
  }

  // Yazdır pressed, the preview saved to a PDF; its text.
  QString printed(TFormAriza_Form* w, const char* name, const char* shot = nullptr) {
    const QString pdf = folder.filePath(L(name) + L(".pdf"));
    dialogs::Script script;
    QString title;
    script.onDialog(savesPdf(script, pdf, shot, &title));
    w->Yazdir1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_TRUE(title.startsWith(L("RaporOnizleme"))) << title.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pdf)) << name;
    return QFileInfo::exists(pdf) ? pdfText(pdf) : QString();
  }

  // A template in the company's folder: a title, then each data name on a
  // line of its own as "<name>=" and its value, and the printed lines.
  void writeTemplate(const QString& file, const QString& title, const QStringList& names = {}) {
    const auto text = [](const QString& source, bool field, double x, double y, double width) -> QString {
      const QString attrs = QStringLiteral(
                                " report:horizontal-align=\"left\" svg:x=\"%1cm\" svg:y=\"%2cm\" svg:width=\"%3cm\" "
                                "svg:height=\"0.45cm\" report:z-index=\"1\"><report:text-style "
                                "fo:font-family=\"DejaVu Sans\" fo:font-size=\"8\" fo:background-opacity=\"0%\"/>")
                                .arg(x)
                                .arg(y)
                                .arg(width);
      return field ? L("<report:field report:item-data-source=\"") + source + L("\"") + attrs + L("</report:field>")
                   : L("<report:label report:caption=\"") + source + L("\"") + attrs + L("</report:label>");
    };
    QString header = text(title, false, 0, 0, 10);
    for (int i = 0; i < names.size(); ++i)
      header += text(names[i] + L("="), false, 0, 0.5 * (i + 1), 7.9) + text(names[i], true, 8, 0.5 * (i + 1), 9);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE kexireport><kexireport><report:content "
               "xmlns:report=\"http://kexi-project.org/report/2.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
               "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"><report:title>") +
             title +
             L("</report:title><report:page-style report:print-orientation=\"portrait\" fo:margin-top=\"1cm\" "
               "fo:margin-bottom=\"1cm\" fo:margin-left=\"1cm\" fo:margin-right=\"1cm\" report:page-size=\"A4\">"
               "predefined</report:page-style><report:body><report:section report:section-type=\"header-page-any\" "
               "svg:height=\"") +
             QString::number(0.5 * (names.size() + 2)) + L("cm\">") + header +
             L("</report:section><report:detail><report:section report:section-type=\"detail\" "
               "svg:height=\"0.5cm\">") +
             text(L("Bolum_Adi"), true, 0, 0, 5) + text(L("Kod"), true, 5.5, 0, 4) +
             L("</report:section></report:detail></report:body></report:content></kexireport>"))
                .toUtf8());
  }

  // The counts of what a print must leave as it was.
  QString written() {
    QStringList counts;
    for (const char* t : {"Ariza_Form", "Ariza_Alt", "Ariza_Kll_Dgst", "Teknik_Servis", "Satis_Islem", "Satis_Alt",
                          "Cari", "Evrak_Dokum"})
      counts << db->scalar(L("SELECT COUNT(*) FROM ") + L(t)).toString();
    return counts.join(L(","));
  }

  QTemporaryDir folder;  // the company's report folder (Sistem.Fatura_Yol)
  qint64 key = 0;
};
BALMO_ON_BOTH_ENGINES(ArizaYazdir);

QVector<dialogs::Kind> kinds(const dialogs::Script& s) {
  QVector<dialogs::Kind> out;
  for (const dialogs::Shown& m : s.shown()) out << m.kind;
  return out;
}

// The line of a PDF's text that starts with "<name>=".
QString valueLine(const QString& text, const QString& name) {
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.trimmed().startsWith(name + L("="))) return line.trimmed().mid(name.size() + 1).trimmed();
  return L("<no line>");
}

}  // namespace

// "Yazdır" of a form without extra templates previews the shipped template
// (the company has none): the form and its customer, its lines in three
// sections in list order, and the charges; nothing is written.
TEST_P(ArizaYazdir, YazdirPreviewsTheFormWithTheShippedTemplate) {
  TFormAriza_Form* w = openWithForm();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(fill(w));
  const QString before = written();
  const QString text = printed(w, "servis", "Servis_Onizleme");
  EXPECT_EQ(written(), before);
  EXPECT_FALSE(QFileInfo::exists(Report::templatePath(folder.path(), L("Servis"))));

  const QString servisNo = textOf(w->form.TableAriza_Form, L("Ariza_Form_No"));
  ASSERT_FALSE(servisNo.isEmpty());
  EXPECT_TRUE(text.contains(QRegularExpression(L("Servis No\\s+") + servisNo + L("\\b")))) << text.toStdString();
  // In reading order: the header, the sections and their lines, the totals.
  const QStringList order = {L("SERVİS FORMU"), L("ABC MARKET"), L("ÖZTÜRK"), L("EKRAN YANMIYOR"),
                             L("Arızalı Ürünler"), L("URUN1"), L("SN-001"), L("KAĞIT SIKIŞIYOR"), L("URUN2"),
                             L("Yapılan Hizmetler"), L("MONTAJ"), L("120,50"), L("TEMİZLİK"), L("80,00"),
                             L("Parçalar"), L("PRC-A"), L("TONER"), L("PRC-B"), L("YENİ-1"),
                             L("Toplam Bedel"), L("350,00"), L("Kalan"), L("300,00")};
  int at = 0;
  for (const QString& s : order) {
    const int found = text.indexOf(s, at);
    EXPECT_GE(found, 0) << s.toStdString() << " after " << at << "\n" << text.toStdString();
    if (found >= 0) at = found + s.size();
  }
  EXPECT_FALSE(text.contains(L("YABANCI PARÇA"))) << text.toStdString();
}

// "Yapılan Hizmetler" lists the services done only: a service not done
// (Durum "False") or never marked prints nowhere on the form.
TEST_P(ArizaYazdir, OnlyDoneServicesPrintUnderYapilanHizmetler) {
  TFormAriza_Form* w = openWithForm();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(fill(w));
  db->exec(L("INSERT INTO Teknik_Servis (Islem_no, Servis_Adi, Hizmet_Kodu, Ucret, Doviz, Durum) VALUES "
             "(:k, 'BEKLEYEN AYAR', 'HZ3', 55, 'TL', 'False'), (:k, 'ACIK KALİBRASYON', 'HZ4', 66, 'TL', NULL)"),
           {{L("k"), key}});
  const QString text = printed(w, "yapilan");
  const int section = text.indexOf(L("Yapılan Hizmetler"));
  ASSERT_GE(section, 0) << text.toStdString();
  for (const char* s : {"MONTAJ", "120,50", "TEMİZLİK", "80,00"})
    EXPECT_GT(text.indexOf(L(s), section), section) << s << "\n" << text.toStdString();
  for (const char* s : {"BEKLEYEN AYAR", "HZ3", "55,00", "ACIK KALİBRASYON", "HZ4", "66,00"})
    EXPECT_FALSE(text.contains(L(s))) << s << "\n" << text.toStdString();
}

// A form without any line still prints its header and charges.
TEST_P(ArizaYazdir, AFormWithoutListsPrintsItsHeader) {
  TFormAriza_Form* w = openWithForm();
  ASSERT_NE(w, nullptr);
  const QString text = printed(w, "bos");
  for (const char* s : {"SERVİS FORMU", "ABC MARKET", "MERKEZ 1", "Toplam Bedel"})
    EXPECT_TRUE(text.contains(L(s))) << s << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(L("Arızalı Ürünler"))) << text.toStdString();
}

// A company template of the name "Servis" prints instead of the shipped
// one and reaches every list of the form: the lines, accessories,
// services, the parts all, consumed and replaced, the periods of the
// service the list stands on, the trips, the detail texts of the item
// line the list stands on, and the form's own invoice with its lines.
TEST_P(ArizaYazdir, ACompanyTemplateReachesEveryListOfTheForm) {
  TFormAriza_Form* w = openWithForm();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(fill(w));
  const struct {
    const char *name, *value;
  } cases[] = {
      {"Ariza_Form.Musteri_Ad", "ABC MARKET"},
      {"Musteri_Soyad", "ÖZTÜRK"},
      {"Toplam_Bedel", "350,00"},
      {"Ariza_Alt.Sayi", "2"},
      {"Ariza_Alt.Seri_No2", "SN-002"},
      {"Ariza_Alt.Ucret1", "150,00"},
      {"Ariza_Emanet.Urun1", "ŞARJ ALETİ"},
      {"Teknik_Servis.Servis_Adi1", "MONTAJ"},
      {"Teknik_Servis.Ucret2", "80,00"},
      {"Teknik_Personel_Mesai.Sayi", "1"},
      {"Teknik_Personel_Mesai.Personel_Adi1", "AYŞE"},
      {"Ariza_Kll_Dgst.Sayi", "2"},
      {"Ariza_Kll_Dgst.Talep1", "5"},
      {"Sarf_Parca.Sayi", "1"},
      {"Sarf_Parca.Stok_Adi1", "TONER"},
      {"Degisen_Parca.Sayi", "1"},
      {"Degisen_Parca.Stok_Adi1", "FIRÇA"},
      {"Degisen_Parca.Old_Seri_Nosu1", "ESKİ-1"},
      {"Servis_Arac_Kll.Plakasi1", "34 ABC 123"},
      {"Servis_Arac_Kll.Yapilan_Km1", "40"},
      {"Stok_Detay.Aciklama1", "İKİNCİ DETAY"},
      {"Aciklama25", "SON DETAY İKİ"},
      {"Kll_Fatura.Fatura_No", "77"},
      {"Kll_Mlz.Sayi", "1"},
      {"Kll_Mlz.Mal_Adi1", "TONER FATURA"},
  };
  QStringList names;
  for (const auto& c : cases) names << L(c.name);
  ASSERT_NO_FATAL_FAILURE(writeTemplate(folder.filePath(L("Servis.kreport")), L("FİRMANIN ŞABLONU"), names));
  const QString text = printed(w, "firma");
  EXPECT_TRUE(text.contains(L("FİRMANIN ŞABLONU"))) << text.toStdString();
  EXPECT_FALSE(text.contains(L("SERVİS FORMU")));
  for (const auto& c : cases) EXPECT_EQ(valueLine(text, L(c.name)), L(c.value)) << c.name;
  // A line per item, service and part, under its section's title.
  EXPECT_EQ(text.count(L("Arızalı Ürünler")), 2);
  EXPECT_EQ(text.count(L("Yapılan Hizmetler")), 2);
  EXPECT_EQ(text.count(L("Parçalar")), 2);
}

// The kind's extra templates in the picker ("Evrak Döküm", "Evrak Adı",
// only the kind's rows): a cancel prints nothing; the chosen template
// prints; a chosen template whose file is missing prints the form's own.
TEST_P(ArizaYazdir, ExtraTemplatesOfTheKindAreOfferedInThePicker) {
  TFormAriza_Form* w = openWithForm();
  ASSERT_NE(w, nullptr);
  db->exec(L("INSERT INTO Evrak_Dokum (Evrak_Adi, Islem_Turu, Dosya_Adi) VALUES "
             "('Servis Eki', 'Gelen Ariza', 'Servis_Eki'), ('Kayıp Şablon', 'Gelen Ariza', 'Olmayan'), "
             "('Fatura Eki', 'Toptan Satış', 'Fatura_Eki')"));
  ASSERT_NO_FATAL_FAILURE(writeTemplate(folder.filePath(L("Servis_Eki.kreport")), L("SERVİS EKİ"), {L("Musteri_Ad")}));

  {
    SCOPED_TRACE("cancelled");
    dialogs::Script script;
    QString caption, title;
    QStringList listed;
    script.onDialog([&](QDialog& d) {
      caption = d.windowTitle();
      if (auto* view = d.findChild<QTableView*>()) {
        for (int r = 0; r < view->model()->rowCount(); ++r) listed << view->model()->index(r, 0).data().toString();
        title = view->model()->headerData(0, Qt::Horizontal).toString();
      }
      return int(QDialog::Rejected);
    });
    w->Yazdir1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(script.shown().size(), 1);  // the picker, no preview
    EXPECT_EQ(caption, L("Evrak Döküm"));
    EXPECT_EQ(title, L("Evrak Adı"));
    listed.sort();
    EXPECT_EQ(listed, (QStringList{L("Kayıp Şablon"), L("Servis Eki")}));
  }

  const struct {
    const char *evrak, *shows, *notShown;
  } cases[] = {
      {"Servis Eki", "SERVİS EKİ", "SERVİS FORMU"},
      {"Kayıp Şablon", "SERVİS FORMU", "SERVİS EKİ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.evrak);
    const QString pdf = folder.filePath(QString::fromUtf8(c.shows).left(6) + L(".pdf"));
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      EXPECT_TRUE(DataModule1->ADOQueryEvrak_Dokum.locate(L("Evrak_Adi"), L(c.evrak)));
      d.accept();
      return d.result();
    });
    script.onDialog(savesPdf(script, pdf, nullptr, nullptr));
    w->Yazdir1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(L(c.shows))) << text.toStdString();
    EXPECT_FALSE(text.contains(L(c.notShown))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("ABC MARKET"))) << text.toStdString();
    // The picker, the preview and the PDF's file name; no message.
    EXPECT_EQ(kinds(script), (QVector<dialogs::Kind>{dialogs::Kind::Dialog, dialogs::Kind::Dialog,
                                                     dialogs::Kind::SaveFile}));
  }
}

// The right click on "Yazdır" opens the designer on the form's template;
// saved, the design goes into the company's folder and serves the next
// print.
TEST_P(ArizaYazdir, TheRightClickDesignsTheTemplateIntoTheCompanysFolder) {
  TFormAriza_Form* w = openWithForm();
  ASSERT_NE(w, nullptr);
  auto* button = w->ToolBar1->widgetForAction(w->Yazdir1);
  ASSERT_NE(button, nullptr);
  dialogs::Script script;
  QString designer;
  script.onDialog([&](QDialog& d) {
    designer = d.objectName();
    if (auto* save = d.findChild<QAction*>(L("kaydet"))) save->trigger();
    return int(QDialog::Accepted);
  });
  Q_EMIT button->customContextMenuRequested(QPoint(2, 2));
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(designer, L("RaporTasarim"));
  const QString saved = Report::templatePath(folder.path(), L("Servis"));
  ASSERT_TRUE(QFileInfo::exists(saved));
  std::optional<Report> r = Report::loadFile(saved);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->title(), L("Servis Formu"));
  EXPECT_TRUE(printed(w, "tasarlanan").contains(L("SERVİS FORMU")));
}

// "Talep Formu Çıkart" previews the parts request: a line per part of the
// form with what was requested, used and where from; no part of another
// form.
TEST_P(ArizaYazdir, TheRequestFormListsTheFormsSpares) {
  TFormAriza_Form* w = openWithForm();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(fill(w));
  const QString pdf = folder.filePath(L("talep.pdf"));
  dialogs::Script script;
  QString title;
  script.onDialog(savesPdf(script, pdf, "Servis_Parca_Talep", &title));
  Talep_Formu_Cikart(w->form, w);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(title, L("RaporOnizleme: Parça Talep Formu"));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(L("PARÇA TALEP FORMU"))) << text.toStdString();
  EXPECT_TRUE(text.contains(L("ABC MARKET"))) << text.toStdString();
  const struct {
    const char* line;
  } cases[] = {{"PRC-A\\s+TONER\\s+Sarf\\s+5\\s+3\\s+MERKEZ"}, {"PRC-B\\s+FIRÇA\\s+Degisim\\s+2\\s+6\\s+ŞUBE"}};
  for (const auto& c : cases)
    EXPECT_TRUE(text.contains(QRegularExpression(L(c.line)))) << c.line << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(L("YABANCI PARÇA")));
  EXPECT_FALSE(text.contains(L("URUN1")));
}

// Without a saved form nothing prints: a new form being typed is no form.
TEST_P(ArizaYazdir, NothingPrintsForAFormBeingTyped) {
  TFormAriza_Form* w = openWithForm();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });  // the customer picker
  press(Qt::Key_F8);
  ASSERT_EQ(w->form.TableAriza_Form.state(), DatasetState::Insert);
  Ariza_Yazdir(w->form, w);
  Ariza_Tasarla(w->form, w);
  Talep_Formu_Cikart(w->form, w);
  EXPECT_EQ(script.shown().size(), 1);  // the picker only
  press(Qt::Key_Escape);
}
