// The quick journal's cheque and note picker as the journal opens it: by
// name over the main window, on the journal's own search query; the column
// the line's kind hides, the ways a document is chosen, the strip's filter,
// the history, the account ranges and the list's print.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <memory>

#include "HizliEvrakFixture.h"
#include "PaymentsFixture.h"
#include "payments/Hizli_Cek_Senet_Ara.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

using hizli_evrak::aciklamalar;
using Picker = TFormHizli_Cek_Senet_Ara;

class HizliCekSenetAra : public ReceiptWindowTest {
 protected:
  void SetUp() override {
    ReceiptWindowTest::SetUp();
    if (HasFatalFailure()) return;
    hizli_evrak::kodlar(*db);
    forgetLastLine();
    m = std::make_unique<Hizli_Cari_Islem>(DataModule1->ADOZNT);
    m->Ac();
    hizli_evrak::gecmis(*m);
    mainWindow();
  }
  void TearDown() override {
    m.reset();
    forgetLastLine();
    ReceiptWindowTest::TearDown();
  }
  static void forgetLastLine() {
    for (QString* s : {&Son_Cari_Turu, &Son_Islem_Turu, &Son_Hesap_Kod1, &Son_Aciklama}) s->clear();
  }

  // A new line of the journal of that group and kind, as F5 finds it.
  void yeniSatir(const char* grup, const char* tur) {
    m->Yeni();
    m->ADOQueryHizli_Cari.field(L("Cari_Turu")).setValue(L(grup));
    m->ADOQueryHizli_Cari.field(L("Islem_Turu")).setValue(L(tur));
  }

  // The journal's current line: the saved line of that description.
  void satiraGit(const char* aciklama) {
    if (m->ADOQueryHizli_Cari.editing()) m->ADOQueryHizli_Cari.cancel();
    const qint64 n =
        db->scalar(L("SELECT Kayit_no FROM Hizli_Cari_Girisi WHERE Aciklama = :a"), {{L("a"), L(aciklama)}})
            .toLongLong();
    m->Satirlari_Ac(n);
    ASSERT_EQ(m->ADOQueryHizli_Cari.field(L("Kayit_no")).asInteger(), n);
  }

  // The picker shown and active, worked by `work`; its result is the answer.
  static std::function<int(QDialog&)> calis(std::function<void(Picker&)> work) {
    return [work](QDialog& d) {
      auto* p = dynamic_cast<Picker*>(&d);
      EXPECT_NE(p, nullptr) << d.metaObject()->className();
      if (!p) return int(QDialog::Rejected);
      showActive(p, p->DBGrid1->view());
      work(*p);
      return p->result();
    };
  }

  // Shown amount columns by caption, "-" for a hidden one: "Tutar|-".
  static QString tutarlar(Picker& p) {
    QStringList out;
    for (const char* alan : {"Borc", "Alacak"}) {
      const int c = p.DBGrid1->columnOf(L(alan));
      out << (p.DBGrid1->view()->isColumnHidden(c) ? L("-")
                                                   : p.DBGrid1->model()->headerData(c, Qt::Horizontal).toString());
    }
    return out.join(QLatin1Char('|'));
  }

  static void secDoubleClick(Picker& p) {
    QTableView* v = p.DBGrid1->view();
    const QRect cell = v->visualRect(v->model()->index(0, p.DBGrid1->columnOf(L("Evrak_No"))));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
  }

  std::unique_ptr<Hizli_Cari_Islem> m;
};
BALMO_ON_BOTH_ENGINES(HizliCekSenetAra);

}  // namespace

// F5 on a line's number: the picker made by name over the main window,
// maximised, its filter button off, listing the line's group's documents
// in the state the kind takes them from (every document's last line),
// without the amount column those lines leave empty; a double click hands
// back the number.
TEST_P(HizliCekSenetAra, PicksADocumentForTheLinesKind) {
  const struct {
    const char *grup, *tur;
    QStringList listed;
    const char* tutarlar;
    const char* secilen;
  } cases[] = {
      {"Çek", "H-Çek Verilmesi", {"ÇEK A"}, "-|Tutar", "Ç-1"},
      {"Çek", "H-Çek Kasa Tahsilatı", {"ÇEK A"}, "-|Tutar", "Ç-1"},
      {"Çek", "H-Çek Alınması", {"ÇEK B CİRO", "ÇEK I CİRO"}, "Tutar|-", "Ç-2"},
      {"Çek", "H-Çek Banka Ödeme", {"ÇEK B CİRO", "ÇEK I CİRO"}, "Tutar|-", "Ç-2"},
      {"Senet", "H-Senet Verilmesi", {"SENET"}, "-|Tutar", "S-1"},
      {"Senet", "H-Senet Kasa Ödeme", {"ORTAK SENET"}, "Tutar|-", "ORTAK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur);
    yeniSatir(c.grup, c.tur);
    dialogs::Script script;
    script.onDialog(calis([&](Picker& p) {
      EXPECT_EQ(p.objectName(), L("FormHizli_Cek_Senet_Ara"));
      EXPECT_EQ(p.windowTitle(), L("Çek Senet Ara"));
      EXPECT_EQ(p.parentWidget(), frame);
      EXPECT_TRUE(p.isMaximized());
      EXPECT_FALSE(p.BitBtn3->isEnabled());
      EXPECT_EQ(&p.ADOQueryCek_Senet_Ara, &m->ADOQueryCek_Senet_Ara);
      EXPECT_EQ(aciklamalar(p.ADOQueryCek_Senet_Ara), c.listed);
      EXPECT_EQ(tutarlar(p), L(c.tutarlar));
      if (c.tur == std::string("H-Çek Alınması")) screenshot(p, "hizli_cek_senet_ara");
      secDoubleClick(p);
      EXPECT_FALSE(p.isVisible());
    }));
    EXPECT_EQ(Hizli_Evrak_Sec(*m, frame), std::optional<QString>(L(c.secilen)));
    EXPECT_TRUE(script.unanswered().isEmpty());
    // The journal's line is the journal's to change.
    EXPECT_TRUE(textOf(m->ADOQueryHizli_Cari, L("Evrak_No")).isEmpty());
    m->Sil();
  }
}

// OK, Enter in the list and a double click choose the row the list is on;
// Esc and "İptal" choose nothing; with nothing found the picker still
// opens, both amount columns shown, and its OK chooses nothing.
TEST_P(HizliCekSenetAra, WaysToChooseOrNot) {
  const struct {
    const char* how;
    std::function<void(Picker&)> act;
    std::optional<QString> chosen;
  } ways[] = {
      {"OK", [](Picker& p) { p.BitBtn1->click(); }, L("Ç-2")},
      {"Enter in the list", [](Picker&) { press(Qt::Key_Return); }, L("Ç-2")},
      {"double click", [](Picker& p) { secDoubleClick(p); }, L("Ç-2")},
      {"Esc", [](Picker&) { press(Qt::Key_Escape); }, std::nullopt},
      {"İptal", [](Picker& p) { p.BitBtn2->click(); }, std::nullopt},
  };
  yeniSatir("Çek", "H-Çek Alınması");
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    dialogs::Script script;
    script.onDialog(calis([&](Picker& p) {
      EXPECT_EQ(focused(), p.DBGrid1->view());
      w.act(p);
      EXPECT_FALSE(p.isVisible());
    }));
    EXPECT_EQ(Hizli_Evrak_Sec(*m, frame), w.chosen);
  }
  m->Sil();

  db->exec(L("DELETE FROM Hizli_Cari_Girisi WHERE Cari_Turu = :g"), {{L("g"), L("Senet")}});
  yeniSatir("Senet", "H-Senet Verilmesi");
  dialogs::Script script;
  script.onDialog(calis([](Picker& p) {
    EXPECT_TRUE(p.ADOQueryCek_Senet_Ara.isEmpty());
    EXPECT_EQ(tutarlar(p), L("Tutar|Tutar"));
    p.BitBtn1->click();
  }));
  EXPECT_EQ(Hizli_Evrak_Sec(*m, frame), std::nullopt);
  EXPECT_TRUE(script.unanswered().isEmpty());
  m->Sil();
}

// "Evrak Listesi": the current line's document history with the filter on;
// the strip's filter by each of its controls (the amount columns retitled),
// and "Tarihçe" on the row the list is on. The picker works on its own
// journal's query: another journal's search keeps its lines.
TEST_P(HizliCekSenetAra, ListFilterAndHistory) {
  Hizli_Cari_Islem diger(DataModule1->ADOZNT);
  diger.Evrak_Ara(L("Senet"), QString(), QString(), QString());
  ASSERT_EQ(aciklamalar(diger.ADOQueryCek_Senet_Ara), QStringList({"SENET", "ORTAK SENET"}));

  satiraGit("ÇEK B");
  const QStringList hepsi{"ÇEK A", "ÇEK B", "ORTAK ÇEK", "ÇEK I", "SENET", "ÇEK B CİRO", "ORTAK SENET", "ÇEK I CİRO"};
  const struct {
    const char* why;
    std::function<void(Picker&)> set;
    QStringList listed;
  } cases[] = {
      {"the strip as it opens", [](Picker&) {}, hepsi},
      {"last lines",
       [](Picker& p) { p.CheckBox1->setChecked(true); },
       {"ÇEK A", "SENET", "ÇEK B CİRO", "ORTAK SENET", "ÇEK I CİRO"}},
      {"line dates",
       [](Picker& p) {
         p.ComboBox8->setCurrentText(L("Tarih"));
         p.dxDateEdit1->setDate(QDate(2026, 3, 2));
         p.dxDateEdit2->setDate(QDate(2026, 3, 5));
       },
       {"ÇEK B", "ORTAK ÇEK", "ÇEK B CİRO", "ORTAK SENET"}},
      {"due dates",
       [](Picker& p) {
         p.ComboBox8->setCurrentText(L("Vade Tarihi"));
         p.dxDateEdit1->setDate(QDate(2026, 5, 10));
         p.dxDateEdit2->setDate(QDate(2026, 5, 20));
       },
       {"ORTAK ÇEK", "ÇEK I", "ORTAK SENET", "ÇEK I CİRO"}},
      {"dates without a date kind",
       [](Picker& p) {
         p.dxDateEdit1->setDate(QDate(2030, 1, 1));
         p.dxDateEdit2->setDate(QDate(2030, 1, 1));
       },
       hepsi},
      {"a cheque kind",
       [](Picker& p) { p.ComboBox5->setCurrentText(L("H-Çek Verilmesi")); },
       {"ÇEK B CİRO", "ÇEK I CİRO"}},
      {"a note kind", [](Picker& p) { p.ComboBox6->setCurrentText(L("H-Senet Alınması")); }, {"SENET"}},
  };
  dialogs::Script script;
  script.onDialog(calis([&](Picker& p) {
    EXPECT_TRUE(p.BitBtn3->isEnabled());
    EXPECT_EQ(aciklamalar(p.ADOQueryCek_Senet_Ara), QStringList({"ÇEK B", "ÇEK B CİRO"}));
    EXPECT_EQ(tutarlar(p), L("Tutar|Tutar"));
    EXPECT_EQ(p.ComboBox8->currentText(), L("Hepsi"));
    EXPECT_EQ(p.ComboBox5->count(), 7);
    EXPECT_EQ(p.ComboBox6->itemText(0), L("Senet İşlem Türü Seçin"));
    EXPECT_EQ(p.dxDateEdit1->date(), QDate::currentDate());
    EXPECT_EQ(p.dxDateEdit2->date(), QDate::currentDate());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.why);
      p.CheckBox1->setChecked(false);
      p.ComboBox8->setCurrentIndex(0);
      p.ComboBox5->setCurrentIndex(0);
      p.ComboBox6->setCurrentIndex(0);
      c.set(p);
      p.BitBtn3->click();
      EXPECT_EQ(aciklamalar(p.ADOQueryCek_Senet_Ara), c.listed);
      EXPECT_EQ(tutarlar(p), L("Borç|Alacak"));
    }
    // The history of the row the list is on: both groups with its number.
    p.ComboBox6->setCurrentIndex(0);
    p.BitBtn3->click();
    ASSERT_TRUE(p.ADOQueryCek_Senet_Ara.locate(L("Aciklama"), L("ORTAK ÇEK")));
    p.BitBtn5->click();
    EXPECT_EQ(aciklamalar(p.ADOQueryCek_Senet_Ara), QStringList({"ORTAK SENET", "ORTAK ÇEK"}));
    press(Qt::Key_Escape);
  }));
  Hizli_Evrak_Listesi(*m, frame);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(aciklamalar(diger.ADOQueryCek_Senet_Ara), QStringList({"SENET", "ORTAK SENET"}));

  // A line without a number lists every line of the journal.
  yeniSatir("Çek", "H-Çek Alınması");
  script.onDialog(calis([](Picker& p) {
    EXPECT_EQ(p.ADOQueryCek_Senet_Ara.recordCount(), 9);
    p.BitBtn1->click();
  }));
  Hizli_Evrak_Listesi(*m, frame);
  EXPECT_TRUE(script.unanswered().isEmpty());
  m->Sil();
}

// The account ranges: the first picker sets both bounds, the second the
// upper one; a cancel empties only its own bound. The account picker opens
// over the document picker.
TEST_P(HizliCekSenetAra, AccountRanges) {
  satiraGit("ÇEK A");
  dialogs::Script script;
  script.onDialog(calis([this](Picker& p) {
    dialogs::Script inner;
    const auto account = [&p](const char* kod) {
      return [&p, kod](QDialog& d) {
        EXPECT_EQ(d.parentWidget(), &p);
        return pickAccount(L(kod))(d);
      };
    };
    inner.onDialog(account("C1"));
    p.SpeedButton1->click();
    EXPECT_EQ(p.Edit1->text(), L("C1"));
    EXPECT_EQ(p.Edit2->text(), L("ALİ SOYAD"));
    EXPECT_EQ(p.Edit3->text(), L("C1"));
    EXPECT_EQ(p.Edit4->text(), L("ALİ SOYAD"));
    p.BitBtn3->click();
    EXPECT_EQ(aciklamalar(p.ADOQueryCek_Senet_Ara), QStringList({"ÇEK A", "ÇEK B", "ORTAK ÇEK", "ÇEK I"}));

    inner.onDialog(account("C2"));
    p.SpeedButton2->click();
    EXPECT_EQ(p.Edit1->text(), L("C1"));
    EXPECT_EQ(p.Edit3->text(), L("C2"));
    EXPECT_EQ(p.Edit4->text(), L("AYŞE SOYAD"));
    p.BitBtn3->click();
    EXPECT_EQ(p.ADOQueryCek_Senet_Ara.recordCount(), 8);

    inner.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    p.SpeedButton2->click();
    EXPECT_EQ(p.Edit1->text(), L("C1"));
    EXPECT_EQ(p.Edit2->text(), L("ALİ SOYAD"));
    EXPECT_TRUE(p.Edit3->text().isEmpty());
    EXPECT_TRUE(p.Edit4->text().isEmpty());

    inner.onDialog(account("C2"));
    p.SpeedButton2->click();
    inner.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    p.SpeedButton1->click();
    EXPECT_TRUE(p.Edit1->text().isEmpty());
    EXPECT_TRUE(p.Edit2->text().isEmpty());
    EXPECT_EQ(p.Edit3->text(), L("C2"));
    p.BitBtn3->click();
    EXPECT_EQ(p.ADOQueryCek_Senet_Ara.recordCount(), 8);
    EXPECT_TRUE(inner.unanswered().isEmpty());
    EXPECT_TRUE(inner.unused().isEmpty());
    // The bounds show what was chosen; nothing is typed into them.
    for (QLineEdit* e : {p.Edit1, p.Edit2, p.Edit3, p.Edit4}) EXPECT_TRUE(e->isReadOnly());
    press(Qt::Key_Escape);
  }));
  Hizli_Evrak_Listesi(*m, frame);
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// "Yazdır" previews the list: the company's template when its folder has
// one, else the shipped one; the right button opens the designer, which
// saves into the company's folder.
TEST_P(HizliCekSenetAra, PrintsTheList) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:y, Fiyat_Duyar='#,##0.000'"), {{L("y"), folder.path()}});
  DataModule2->TableSistem.requery();
  satiraGit("ÇEK B");

  const auto contextClick = [](QWidget* w) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, w->rect().center());
    QApplication::sendEvent(w, &e);
  };
  QStringList shown;
  const auto record = [&shown](QDialog& d) {
    shown << d.objectName() + L(":") + d.windowTitle();
    return int(QDialog::Rejected);
  };
  dialogs::Script script;
  script.onDialog(calis([&](Picker& p) {
    // The amounts in the price format of the settings.
    EXPECT_EQ(p.ADOQueryCek_Senet_Ara.field(L("Alacak")).displayFormat, L("#,##0.000"));
    const int alacak = p.DBGrid1->columnOf(L("Alacak"));
    EXPECT_EQ(p.DBGrid1->model()->index(0, alacak).data().toString(), L("50,000"));

    dialogs::Script inner;
    inner.onDialog(record);
    p.BitBtn4->click();
    inner.onDialog(record);
    contextClick(p.BitBtn4);
    EXPECT_EQ(shown, QStringList({L("RaporOnizleme:Çek Senet Listesi"), L("RaporTasarim:Rapor Tasarımı")}));

    // The company's own template.
    QFile shipped(schema::shippedTemplate(L("Hizli_Cek_Senet.kreport")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(shipped.readAll());
    xml.replace(L("<report:title>Çek Senet Listesi</report:title>"), L("<report:title>FİRMA LİSTESİ</report:title>"));
    QFile own(QDir(folder.path()).filePath(L("Hizli_Cek_Senet.kreport")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(xml.toUtf8());
    own.close();
    shown.clear();
    inner.onDialog(record);
    p.BitBtn4->click();
    EXPECT_EQ(shown, QStringList({L("RaporOnizleme:FİRMA LİSTESİ")}));
    EXPECT_TRUE(inner.unanswered().isEmpty());
    press(Qt::Key_Escape);
  }));
  Hizli_Evrak_Listesi(*m, frame);
  EXPECT_TRUE(script.unanswered().isEmpty());

  // The list the report reads: the picker's rows.
  std::optional<Report> r = Report::load(folder.path(), L("Hizli_Cek_Senet.frf"));
  ASSERT_TRUE(r);
  r->setDataset(&m->ADOQueryCek_Senet_Ara);
  const QStringList texts = r->pageTexts(0);
  EXPECT_TRUE(texts.contains(L("ÇEK B CİRO"))) << texts.join(L("|")).toStdString();
  EXPECT_TRUE(texts.contains(L("Ç-2")));
  EXPECT_TRUE(texts.contains(L("Evrak No")));
}

// Opened by name without a journal, the picker lists through a query of
// its own; its OK hands the chosen number back as the choice.
TEST_P(HizliCekSenetAra, OpensWithAQueryOfItsOwn) {
  const Outcome out = run<Picker>(WindowRequest{L("TFormHizli_Cek_Senet_Ara")}, [this](Picker& p) {
    EXPECT_NE(&p.ADOQueryCek_Senet_Ara, &m->ADOQueryCek_Senet_Ara);
    p.CheckBox1->setChecked(true);
    p.BitBtn3->click();
    EXPECT_EQ(aciklamalar(p.ADOQueryCek_Senet_Ara),
              QStringList({"ÇEK A", "SENET", "ÇEK B CİRO", "ORTAK SENET", "ÇEK I CİRO"}));
    ASSERT_TRUE(p.ADOQueryCek_Senet_Ara.locate(L("Aciklama"), L("ORTAK SENET")));
    p.BitBtn1->click();
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice.toString(), L("ORTAK"));
}
