// The portfolio position list opened from the main window's command on a
// whole company of each engine: one portfolio of cheques and a note moved by
// slips of several kinds, listed by type and position with the "still in
// this position" box ticked and cleared, by the card's last holder (not the
// line's account) and by whole days of the line date or the due date;
// grouped and summed by currency on screen, in the .xlsx export and in the
// report printed with the shipped template; a row's card in its dialog.
#include <gtest/gtest.h>

#include <QPointer>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "cheques/CekSenetRees.h"
#include "fixtures/Xlsx.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

#include "SlipWindowFixture.h"
#include "TestSupport.h"

namespace {

class CekSenetRees : public SlipWindowTest {
 protected:
  void SetUp() override {
    SlipWindowTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    hesap("M1", "", "ALİ", "KAYA");
    hesap("M2", "", "AYŞE", "DEMİR");
    hesap("M3", "", "CAN", "ER");
    // The positions are the workstation store's own, as a new store has
    // them.

    // C1: received from M1, still in the portfolio. C2: received from M2,
    // then endorsed to M3. C3: a dollar cheque received from M1, still in.
    // C4: a dollar cheque received from M2, then collected through the
    // bank. S1: a note received from M1, still in.
    card("C1", "Çek", "P", "M1", "TL", 1000, QDate(2025, 4, 10), "ZİRAAT");
    card("C2", "Çek", "C", "M3", "TL", 500, QDate(2025, 4, 10), "HALK");
    card("C3", "Çek", "P", "M1", "USD", 200, QDate(2025, 5, 1), "GARANTİ");
    card("C4", "Çek", "T", "M2", "USD", 300, QDate(2025, 3, 20), "VAKIF");
    card("S1", "Senet", "P", "M1", "TL", 750, QDate(2025, 6, 1), "");
    const qint64 alCek = slip("Çek Alınması", at(2025, 3, 3));
    line(alCek, "C1", "M1", "Çek Portföye Alındı", at(2025, 3, 3, 15));  // late in the day
    line(alCek, "C2", "M2", "Çek Portföye Alındı", at(2025, 3, 4));
    line(alCek, "C3", "M1", "Çek Portföye Alındı", at(2025, 3, 5));
    line(alCek, "C4", "M2", "Çek Portföye Alındı", at(2025, 3, 6));
    line(slip("Cari Çek Verilmesi", at(2025, 3, 10)), "C2", "M3", "Çek Ciro Edildi", at(2025, 3, 10));
    line(slip("Bankadan Evrak Tahsili", at(2025, 3, 20)), "C4", "", "Bankadan Çeki Tahsil Etme", at(2025, 3, 20));
    line(slip("Senet Alınması", at(2025, 3, 7)), "S1", "M1", "Senet Portföye Alındı", at(2025, 3, 7));
    // A line on no slip is no movement.
    line(0, "C1", "M1", "Çek Portföye Alındı", at(2025, 3, 3));
    // A line without a movement text is in no position.
    line(alCek, "C1", "M1", "", at(2025, 3, 3));
  }

  static QDateTime at(int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

  void card(const char* no, const char* evrak, const char* tur, const char* sonBorclu, const char* doviz,
            double tutar, const QDate& vade, const char* banka) {
    db->exec(L("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Evrak_Sahibi, Tur, Son_Borclu, Doviz, Tutar, Vade, "
               "Banka_Adi, Sube, Hesap_no, Faiz, Kayit_No, Sira_No) VALUES (:p, :e, 'MÇ', :t, :s, :d, :u, :v, :b, "
               "'MERKEZ', :h, 3, 0, 0)"),
             {{L("p"), L(no)},
              {L("e"), L(evrak)},
              {L("t"), L(tur)},
              {L("s"), L(sonBorclu)},
              {L("d"), L(doviz)},
              {L("u"), tutar},
              {L("v"), QDateTime(vade, QTime(0, 0))},
              {L("b"), L(banka)},
              {L("h"), QString(L("H-") + L(no))}});
  }
  qint64 slip(const char* kind, const QDateTime& tarih) {
    db->exec(L("INSERT INTO Cek_Senet (Islem_Turu, Tarih) VALUES (:k, :t)"), {{L("k"), L(kind)}, {L("t"), tarih}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Cek_Senet")).toLongLong();
  }
  void line(qint64 slipNo, const char* portfoy, const char* carKod, const char* islem, const QDateTime& tarih) {
    db->exec(L("INSERT INTO Cek_Senet_Alt (Islem_No, PortFoy, Car_Kod, Islem_Turu, Tarih) VALUES (:i, :p, :c, :t, :d)"),
             {{L("i"), slipNo}, {L("p"), L(portfoy)}, {L("c"), L(carKod)}, {L("t"), L(islem)}, {L("d"), tarih}});
  }

  // The window as the main window's command opens it, the focus on its grid.
  TFormCekSenetRees* open() {
    if (!anaForm()->runCommand(L("GenelReeskont1Click"))) return nullptr;
    auto* w = dynamic_cast<TFormCekSenetRees*>(windows::findOpen(L("TFormCekSenetRees")));
    if (w) showActive(w, w->dxDBGrid1->view());
    return w;
  }

  // Chooses an item of a choice box as the user does.
  static void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
  }

  // The listed documents in list order.
  static QStringList listed(TFormCekSenetRees* w) {
    QStringList out;
    Dataset& q = w->TableReeskont();
    for (q.first(); !q.eof(); q.next()) out << textOf(q, L("PortFoy"));
    return out;
  }

  // The account picker answered with an account, or cancelled (null code).
  static std::function<int(QDialog&)> pickAccount(const char* code) {
    return [code](QDialog& d) {
      EXPECT_EQ(std::string(d.metaObject()->className()), "TFormMusAra");
      if (!code) return int(QDialog::Rejected);
      d.setProperty("choice", QVariantMap{{L("Cari_Kod"), L(code)}, {L("Ad"), L("AD")}, {L("Soyad"), L("SOYAD")}});
      return int(QDialog::Accepted);
    };
  }
};
BALMO_ON_BOTH_ENGINES(CekSenetRees);

}  // namespace

// On the positions a new workstation store holds, opening chooses the
// first type of the table and its first position, the cheques received into
// the portfolio, with the box ticked: the ones still there. The positions of
// the other type follow the type, none chosen, and the list is empty (not
// the line without a movement text). Each case then chooses type and
// position, sets the box, the date choice and the account, and filters.
TEST_P(CekSenetRees, ListsTheDocumentsAPositionHolds) {
  TFormCekSenetRees* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FormCekSenetRees, w);
  EXPECT_EQ(w->ComboBoxBelge->currentText(), L("Çek"));
  EXPECT_EQ(w->ComboBoxPsz->currentText(), L("Çek Portföye Alındı"));
  EXPECT_TRUE(w->CheckBox1->isVisible());
  EXPECT_TRUE(w->CheckBox1->isChecked());
  EXPECT_EQ(listed(w), (QStringList{L("C1"), L("C3")}));
  choose(w->ComboBoxBelge, L("Senet"));
  EXPECT_EQ(w->ComboBoxPsz->currentIndex(), -1);
  EXPECT_FALSE(w->CheckBox1->isVisible());
  QStringList positions;
  for (int i = 0; i < w->ComboBoxPsz->count(); ++i) positions << w->ComboBoxPsz->itemText(i);
  EXPECT_EQ(positions,
            (QStringList{L("Senet Portföye Alındı"), L("Senet Geri Alındı,Portföyde"), L("Senet İade Alındı,Portföyde"),
                         L("Senet Verildi"), L("Senet Ciro Edildi"), L("Senet Geri Verme"),
                         L("Senet Bankadan Tahsil Edildi"), L("Senet Bankaya Verildi"),
                         L("Senet Kasadan Tahsil Edildi"), L("Karşılıksız Senet"), L("Senet Ödendi"),
                         L("Bankadan Seneti Geri Alma"), L("Bankadan Seneti Tahsil Etme")}));
  EXPECT_EQ(listed(w), QStringList());
  QTest::mouseClick(w->FilitreEt, Qt::LeftButton);
  EXPECT_EQ(listed(w), QStringList()) << "no position, no lines";

  enum Kutu { Birak, Temizle };
  const struct {
    const char* belge;
    const char* pozisyon;
    bool kutuGorunur;
    Kutu kutu;
    const char* cari;   // the last holder picked; null: none
    const char* tarih;  // date choice
    QDate bas, bit;
    QStringList beklenen;
  } cases[] = {
      // Still in the portfolio: the cheques that entered it and stand there.
      {"Çek", "Çek Portföye Alındı", true, Birak, nullptr, "Önemsiz", {}, {}, {L("C1"), L("C3")}},
      // Every such movement, whatever happened later; by currency, due date, date.
      {"Çek", "Çek Portföye Alındı", true, Temizle, nullptr, "Önemsiz", {}, {}, {L("C1"), L("C2"), L("C4"), L("C3")}},
      // A giving position: the cheques still given out.
      {"Çek", "Çek Ciro Edildi", true, Birak, nullptr, "Önemsiz", {}, {}, {L("C2")}},
      // A collecting position has no box.
      {"Çek", "Bankadan Çeki Tahsil Etme", false, Birak, nullptr, "Önemsiz", {}, {}, {L("C4")}},
      // The card's last holder, not the line's account (C2 came from M2).
      {"Çek", "Çek Portföye Alındı", true, Temizle, "M3", "Önemsiz", {}, {}, {L("C2")}},
      {"Çek", "Çek Portföye Alındı", true, Temizle, "M2", "Önemsiz", {}, {}, {L("C4")}},
      {"Çek", "Çek Portföye Alındı", true, Birak, "M1", "Önemsiz", {}, {}, {L("C1"), L("C3")}},
      // Due that day only.
      {"Çek", "Çek Portföye Alındı", true, Temizle, nullptr, "Vade", {2025, 4, 10}, {2025, 4, 10}, {L("C1"), L("C2")}},
      // The line dated that day, late in the day too.
      {"Çek", "Çek Portföye Alındı", true, Temizle, nullptr, "Tarih", {2025, 3, 3}, {2025, 3, 3}, {L("C1")}},
      {"Çek", "Çek Portföye Alındı", true, Temizle, nullptr, "Tarih", {2025, 3, 4}, {2025, 3, 5}, {L("C2"), L("C3")}},
      {"Senet", "Senet Portföye Alındı", true, Birak, nullptr, "Önemsiz", {}, {}, {L("S1")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pozisyon) + " " + (c.cari ? c.cari : "-") + " " + c.tarih);
    choose(w->ComboBoxBelge, L(c.belge));
    choose(w->ComboBoxPsz, L(c.pozisyon));
    EXPECT_EQ(w->CheckBox1->isVisible(), c.kutuGorunur);
    EXPECT_EQ(w->CheckBox1->isChecked(), c.kutuGorunur);
    if (c.kutu == Temizle) QTest::mouseClick(w->CheckBox1, Qt::LeftButton);  // lists again
    choose(w->ComboBoxTarih, L(c.tarih));
    if (c.bas.isValid()) {
      w->DateTimePicker1->setDate(c.bas);
      w->DateTimePicker2->setDate(c.bit);
    }
    {
      dialogs::Script script;
      script.onDialog(pickAccount(c.cari));
      QTest::mouseClick(w->SpeedButton7, Qt::LeftButton);
      EXPECT_EQ(w->Edit2->text(), c.cari ? L(c.cari) : QString());
      EXPECT_EQ(w->Edit1->text(), c.cari ? L("AD SOYAD") : QString());
    }
    QTest::mouseClick(w->FilitreEt, Qt::LeftButton);
    EXPECT_EQ(listed(w), c.beklenen);
  }
}

// Each currency is a group with its own sum, on screen and in the .xlsx
// file; no grand total adds lira and dollars. The report with the shipped
// template shows the rows and each currency's total.
TEST_P(CekSenetRees, GroupsAndSumsByCurrencyInTheExportAndTheReport) {
  // The file question, the only message of an export.
  const QString kDosyaSorusu = L("Lütfen Bir Dosya İsmi Yazınız: ") + workstation::home();
  TFormCekSenetRees* w = open();
  ASSERT_NE(w, nullptr);
  choose(w->ComboBoxPsz, L("Çek Portföye Alındı"));
  QTest::mouseClick(w->CheckBox1, Qt::LeftButton);
  ASSERT_EQ(listed(w), (QStringList{L("C1"), L("C2"), L("C4"), L("C3")}));

  const gridexport::Table t = w->dxDBGrid1->exportTable();
  QStringList groups;
  for (const gridexport::Row& r : t.rows)
    if (r.kind == gridexport::Row::Kind::Group) groups << r.values.first().toString() + L(" ") + r.values.last().toString();
  ASSERT_EQ(groups.size(), 2);
  EXPECT_TRUE(groups.at(0).contains(L("TL"))) << groups.at(0).toStdString();
  EXPECT_TRUE(groups.at(0).endsWith(L(" 1500"))) << groups.at(0).toStdString();
  EXPECT_TRUE(groups.at(1).contains(L("USD"))) << groups.at(1).toStdString();
  EXPECT_TRUE(groups.at(1).endsWith(L(" 500"))) << groups.at(1).toStdString();

  QTemporaryDir dir;
  const QString file = dir.filePath(L("reeskont.xlsx"));
  {
    dialogs::Script script;
    script.fileName(file);
    press(Qt::Key_F3);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(messages(script), QStringList{kDosyaSorusu});
  }
  ASSERT_TRUE(QFile::exists(file));
  const QString strings = unzip(file, "xl/sharedStrings.xml");
  const QString sheet = unzip(file, "xl/worksheets/sheet1.xml");
  for (const char* s : {"C1", "C2", "C3", "C4", "ZİRAAT", "H-C1", "ALİ", "AYŞE", "Vade Tarihi", "Banka Adı"})
    EXPECT_TRUE(strings.contains(L(s))) << s;
  EXPECT_FALSE(strings.contains(L("S1")));
  EXPECT_TRUE(sheet.contains(L(">1500<"))) << "the lira group's sum";
  EXPECT_TRUE(sheet.contains(L(">500<"))) << "the dollar group's sum";
  EXPECT_FALSE(sheet.contains(L(">2000<"))) << "no total over both currencies";
  EXPECT_FALSE(strings.contains(L(">Toplam<")));

  // A name typed without an extension gets "HTM".
  const QString html = dir.filePath(L("reeskont.HTM"));
  {
    dialogs::Script script;
    script.fileName(dir.filePath(L("reeskont")));
    w->HTMLAktar->trigger();
    EXPECT_EQ(messages(script), QStringList{kDosyaSorusu});
  }
  QFile h(html);
  ASSERT_TRUE(h.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(h.readAll());
  EXPECT_TRUE(page.contains(L("ZİRAAT")));
  EXPECT_TRUE(page.contains(L("VAKIF")));

  // No template in the company's folder: the shipped one.
  ASSERT_FALSE(QFile::exists(Report::templatePath(home.path(), L("Reeskont"))));
  std::optional<Report> report = w->Rapor();
  ASSERT_TRUE(report.has_value());
  const QString pdf = dir.filePath(L("reeskont.pdf"));
  ASSERT_TRUE(report->exportPdf(pdf)) << report->errorString().toStdString();
  EXPECT_GT(QFile(pdf).size(), 0);
  const QString texts = report->pageTexts(0).join(L("|"));
  for (const char* s : {"Çek Senet Reeskont", "Çek Portföye Alındı", "C1", "C2", "C3", "C4", "1.000,00", "1.500,00",
                        "500,00", "H-C4", "AYŞE"})
    EXPECT_TRUE(texts.contains(L(s))) << s << " in " << texts.toStdString();
  EXPECT_FALSE(texts.contains(L("2.000,00")));
  // F5 previews it, saved from the preview as a PDF; the grid stays on the
  // row the user was on (the last one).
  {
    Dataset& q = w->TableReeskont();
    q.last();
    ASSERT_EQ(textOf(q, L("PortFoy")), L("C3"));
    const QString viaF5 = dir.filePath(L("f5.pdf"));
    dialogs::Script script;
    script.fileName(viaF5);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    showActive(w, w->dxDBGrid1->view());
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    ASSERT_TRUE(QFile::exists(viaF5)) << "the preview was not shown or saved nothing";
    const QString printed = pdfText(viaF5);
    for (const char* s : {"Çek Portföye Alındı", "C1", "C4", "1.500,00", "H-C4"})
      EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
    EXPECT_EQ(textOf(q, L("PortFoy")), L("C3"));
    EXPECT_FALSE(QFile::exists(Report::templatePath(home.path(), L("Reeskont")))) << "the preview wrote a template";
  }
  // The company's own template comes before the shipped one.
  {
    QFile shipped(schema::shippedTemplate(L("Reeskont.kreport")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString own = QString::fromUtf8(shipped.readAll());
    own.replace(L("report:caption=\"Çek Senet Reeskont\""), L("report:caption=\"Firma Reeskont Listesi\""));
    QFile company(Report::templatePath(home.path(), L("Reeskont")));
    ASSERT_TRUE(company.open(QIODevice::WriteOnly));
    company.write(own.toUtf8());
  }
  std::optional<Report> own = w->Rapor();
  ASSERT_TRUE(own.has_value());
  EXPECT_TRUE(own->pageTexts(0).contains(L("Firma Reeskont Listesi")));
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    anaForm()->grab().save(QString::fromLocal8Bit(shots) + L("/CekSenetRees.png"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/CekSenetRees.pdf"));
  }
}

// F7, "Portföy Kartı (F7)" and a double click open the current row's card in the cheque or the
// note dialog, modally, the card located; the list stays as it was.
TEST_P(CekSenetRees, OpensTheRowsCard) {
  TFormCekSenetRees* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* belge;
    const char* pozisyon;
    const char* dialog;
    const char* kart;
  } cases[] = {{"Çek", "Çek Ciro Edildi", "TFormPortFoy", "C2"},
               {"Senet", "Senet Portföye Alındı", "TFormSenetPortFoy", "S1"}};
  for (const auto& c : cases) {
    choose(w->ComboBoxBelge, L(c.belge));
    choose(w->ComboBoxPsz, L(c.pozisyon));
    ASSERT_EQ(listed(w), QStringList{L(c.kart)});
    showActive(w, w->dxDBGrid1->view());
    QStringList opened;
    dialogs::Script script;
    const auto record = [&](QDialog& d) {
      opened << QString::fromLatin1(d.metaObject()->className()) + L(" ") +
                    textOf(DataModule2->ADOQueryPortfoy, L("Portfoy"));
      return int(QDialog::Rejected);
    };
    script.onDialog(record);
    press(Qt::Key_F7);
    script.onDialog(record);
    QTest::mouseClick(w->PortfoyKarti, Qt::LeftButton);
    // A double click on the document's row (the first row is its currency's heading).
    script.onDialog(record);
    QTableView* view = w->dxDBGrid1->view();
    int row = 0;
    while (row < view->model()->rowCount() && w->dxDBGrid1->datasetRow(row) < 0) ++row;
    const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    const QString shown = L(c.dialog) + L(" ") + L(c.kart);
    EXPECT_EQ(opened, (QStringList{shown, shown, shown}));
    EXPECT_EQ(listed(w), QStringList{L(c.kart)});
  }
  // A double click on a currency's heading opens no card.
  {
    choose(w->ComboBoxBelge, L("Çek"));
    choose(w->ComboBoxPsz, L("Çek Ciro Edildi"));
    QTableView* view = w->dxDBGrid1->view();
    ASSERT_LT(w->dxDBGrid1->datasetRow(0), 0);
    dialogs::Script script;
    const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(script.shown().isEmpty()) << "a heading opened a dialog";
  }
  // Ctrl+X in the grid closes the list, although the main window's own
  // menu key is Ctrl+X too; the instance variable goes with it.
  QPointer<TFormCekSenetRees> alive(w);
  showActive(w, w->dxDBGrid1->view());
  press(Qt::Key_X, Qt::ControlModifier);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "Ctrl+X left the list open";
  EXPECT_EQ(FormCekSenetRees, nullptr);
}
