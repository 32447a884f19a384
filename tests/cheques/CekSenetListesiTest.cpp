// The cheque and note list report over one portfolio of each engine: the
// selection by ranges, ticked movement texts and slip kinds, the three
// places in a document's history and the portfolio and endorsed states, the
// sort list; then the window opened by its command in the main window, its
// pickers, boxes and sort buttons, and the report to the screen, the printer
// and the designer with both shipped templates. The first account code and
// two movement texts carry a quote, so a value pasted into the statement
// would select the wrong lines or break the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/Cari_Ara.h"
#include "cheques/CekSenetListesi.h"
#include "cheques/CekSenetListesi_Sorgu.h"
#include "cheques/ChequesWindows.h"
#include "cheques/Portfoy_Listesi.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

using Son = CekSenetListeFiltre::SonIslem;

const char* const kDurumVerildi = "Çek Verildi";
const char* const kIade = "Müşteri'ye İade";

// The workstation's positions: movement text and slip kind. A text comes
// twice and is listed once.
const char* const kPozisyonlar[][2] = {
    {"Çek Giriş", "Çek Portföye Alındı"},     {"Senet Giriş", "Senet Portföye Alındı"},
    {"Çek Çıkış", "Çek Verildi"},             {"Banka", "Çek Tahsile Bankaya Verildi"},
    {"Banka", "Bankadan Çeki Tahsil Etme"},   {"Çek Çıkış", "Müşteri'ye İade"},
    {"Çek Giriş", "Çek Portföye Alındı"},
};

class CekSenetListesi : public CompanyTest {
 protected:
  CekSenetListesi() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='1', Fatura_Yol=:y"), {{L("y"), home.path()}});
    createModules();
    ensureCaptionTables();
    windows::clearRegistry();
    registerAccountsWindows();
    registerCommonWindows();
    registerShellWindows();
    registerChequesWindows();
    Fiyat_Formati = L("#,##0.00");

    Connection& store = workstation::localStore();
    store.exec(L("DELETE FROM ReeskontRel"));
    for (const auto& p : kPozisyonlar)
      store.exec(L("INSERT INTO ReeskontRel (Islem_Turu, Reeskont, Belge) VALUES (:k, :r, 'Çek')"),
                 {{L("k"), L(p[0])}, {L("r"), L(p[1])}});
    DataModule4->TableReeskontRel.close();

    for (const auto& a : {std::array<const char*, 3>{"A'1", "ALİ", "VELİ"}, {"B2", "BORA", "KAYA"},
                          {"C3", "CEM", "UÇAR"}})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, :s)"),
               {{L("k"), L(a[0])}, {L("a"), L(a[1])}, {L("s"), L(a[2])}});
    // The last holder of P003 is no account of the register.
    card("P001", "Çek", "TL", "2026-04-10", 100, "C", "B2");
    card("P002", "Çek", "USD", "2026-04-20", 200, "P", "A'1");
    card("P003", "Senet", "TL", "2026-05-01", 300, "T", "ZZ");
    card("P004", "Çek", "TL", "2026-04-15", 400, "I", "C3");
    const qint64 s1 = slip("Çek Giriş", "2026-03-01");
    const qint64 s2 = slip("Çek Çıkış", "2026-03-05");
    const qint64 s3 = slip("Senet Giriş", "2026-03-10");
    const qint64 s4 = slip("Banka", "2026-03-12");
    line("L1", s1, "P001", "A'1", "Çek Portföye Alındı", "2026-03-01T09:00:00", "K1");
    line("L2", s1, "P002", "A'1", "Çek Portföye Alındı", "2026-03-01T23:30:00", "K1");
    line("L3", s2, "P001", "B2", kDurumVerildi, "2026-03-05T10:00:00", "K2");
    line("L4", s3, "P003", "C3", "Senet Portföye Alındı", "2026-03-10T10:00:00", "K3");
    line("L5", s4, "P003", "C3", "Çek Tahsile Bankaya Verildi", "2026-03-12T10:00:00", "K3");
    line("L6", s4, "P003", "C3", "Bankadan Çeki Tahsil Etme", nullptr, "K4");  // no date
    line("L7", s1, "P004", "C3", "Çek Portföye Alındı", "2026-03-01T12:00:00", "K1");
    line("L8", s2, "P004", "A'1", kIade, "2026-03-06T10:00:00", "K2");
  }
  void TearDown() override {
    TFormCekSenetListesi::setPrintFile({});
    Fiyat_Formati.clear();
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete frame;
    }
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  void card(const char* no, const char* evrak, const char* doviz, const char* vade, double tutar, const char* tur,
            const char* sonBorclu) {
    // A time of day on the due date: the last day of a range counts whole.
    db->exec(L("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Vade, Tutar, Doviz, Tur, Son_Borclu, Banka_Adi, Cek_no, "
               "Kayit_No, Sira_No) VALUES (:p, :e, :v, :t, :d, :tur, :b, 'ZİRAAT', 77, 0, 0)"),
             {{L("p"), L(no)},
              {L("e"), L(evrak)},
              {L("v"), QDateTime(QDate::fromString(L(vade), Qt::ISODate), QTime(14, 30))},
              {L("t"), tutar},
              {L("d"), L(doviz)},
              {L("tur"), L(tur)},
              {L("b"), L(sonBorclu)}});
  }
  qint64 slip(const char* kind, const char* date) {
    db->exec(L("INSERT INTO Cek_Senet (Islem_Turu, Tarih) VALUES (:k, :t)"),
             {{L("k"), L(kind)}, {L("t"), QDateTime(QDate::fromString(L(date), Qt::ISODate), QTime(0, 0))}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Cek_Senet")).toLongLong();
  }
  // A line of the slip; it becomes its card's last movement.
  void line(const char* name, qint64 slipNo, const char* portfoy, const char* carKod, const char* islem,
            const char* tarih, const char* ozelKod) {
    db->exec(L("INSERT INTO Cek_Senet_Alt (Islem_No, PortFoy, Car_Kod, Islem_Turu, Tarih, Ozel_Kod, CekSenet, "
               "Sira_No) VALUES (:i, :p, :c, :t, :d, :o, 'Çek', 1)"),
             {{L("i"), slipNo},
              {L("p"), L(portfoy)},
              {L("c"), L(carKod)},
              {L("t"), L(islem)},
              {L("d"), tarih ? QVariant(QDateTime::fromString(L(tarih), Qt::ISODate)) : QVariant(QVariant::DateTime)},
              {L("o"), L(ozelKod)}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM Cek_Senet_Alt")).toLongLong();
    lines.insert(no, L(name));
    db->exec(L("UPDATE Portfoy SET Kayit_No=:k WHERE Portfoy=:p"), {{L("k"), no}, {L("p"), L(portfoy)}});
  }

  // The lines a dataset holds, by their names, in its order.
  QStringList named(Dataset& q) {
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << lines.value(q.value(L("Kayit_No")).toLongLong(), L("?"));
    return out;
  }
  QStringList run(const CekSenetListeFiltre& f) {
    const CekSenetListeSorgu s = cekSenetListeSorgu(f);
    Dataset q(db.get(), s.sql);
    for (const auto& p : s.params) q.setParam(p.first, p.second);
    q.open();
    return named(q);
  }

  static CekSenetListeFiltre defaults() {
    CekSenetListeFiltre f;
    f.durumlar = QStringList{L("Çek Portföye Alındı"), L("Senet Portföye Alındı"), L(kDurumVerildi),
                             L("Çek Tahsile Bankaya Verildi")};
    f.turler = QStringList{L("Çek Giriş"), L("Senet Giriş"), L("Çek Çıkış"), L("Banka")};
    f.siralama = cekSenetListeSiralari();
    return f;
  }

  // The printed file beside the screenshots, to look at.
  static void keepPdf(const QString& pdf, const char* name, Engine engine) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || engine != Engine::SQLite) return;
    const QString to = QString::fromLocal8Bit(dir) + L("/") + L(name) + L(".pdf");
    QFile::remove(to);
    QFile::copy(pdf, to);
  }
  static void screenshot(QWidget& w, const char* name, Engine engine) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || engine != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + L("/") + L(name) + L(".png"));
  }

  QHash<qint64, QString> lines;
  TFormAnaForm* frame = nullptr;
};
BALMO_ON_BOTH_ENGINES(CekSenetListesi);

}  // namespace

// Which lines each choice selects (in any order). The cards' last
// movements are L3 (P001, endorsed), L2 (P002, in the portfolio), L6 (P003)
// and L8 (P004); L6 has no date and P003's holder is no account.
TEST_P(CekSenetListesi, SelectsTheLinesOfTheChoices) {
  const auto with = [](const std::function<void(CekSenetListeFiltre&)>& change, bool fromDefaults = false) {
    CekSenetListeFiltre f = fromDefaults ? defaults() : CekSenetListeFiltre{};
    change(f);
    return f;
  };
  const struct {
    const char* what;
    CekSenetListeFiltre filtre;
    const char* lines;
  } cases[] = {
      {"the window's defaults: last movements among the ticked texts", defaults(), "L2,L3"},
      {"nothing ticked, every movement", with([](auto& f) { f.sonIslem = Son::Hepsi; }), "L1,L2,L3,L4,L5,L6,L7,L8"},
      {"nothing ticked, last movements", with([](auto&) {}), "L2,L3,L6,L8"},
      {"nothing ticked, earlier movements", with([](auto& f) { f.sonIslem = Son::Onceki; }), "L1,L4,L5,L7"},
      {"in the portfolio", with([](auto& f) { f.portfoyde = true; }), "L2"},
      {"endorsed", with([](auto& f) { f.cirolu = true; }), "L3"},
      {"in the portfolio or endorsed", with([](auto& f) { f.portfoyde = f.cirolu = true; }), "L2,L3"},
      {"the states need the last movement",
       with([](auto& f) { f.sonIslem = Son::Onceki, f.portfoyde = f.cirolu = true; }), "L1,L4,L5,L7"},
      {"a text with a quote", with([](auto& f) { f.sonIslem = Son::Hepsi, f.durumlar = QStringList{L(kIade)}; }), "L8"},
      {"a quote and another text",
       with([](auto& f) { f.sonIslem = Son::Hepsi, f.durumlar = QStringList{L(kIade), L(kDurumVerildi)}; }), "L3,L8"},
      {"a text that would close the list",
       with([](auto& f) { f.sonIslem = Son::Hepsi, f.durumlar = QStringList{L("X') Or ('1'='1")}; }), ""},
      {"one slip kind", with([](auto& f) { f.sonIslem = Son::Hepsi, f.turler = QStringList{L("Banka")}; }), "L5,L6"},
      {"one account with a quote",
       with([](auto& f) { f.sonIslem = Son::Hepsi, f.cariKod1 = f.cariKod2 = L("A'1"); }), "L1,L2,L8"},
      {"the account's last movements", with([](auto& f) { f.cariKod1 = f.cariKod2 = L("A'1"); }), "L2,L8"},
      {"accounts from B2", with([](auto& f) { f.sonIslem = Son::Hepsi, f.cariKod1 = L("B2"); }), "L3,L4,L5,L6,L7"},
      {"documents P002 to P003",
       with([](auto& f) { f.sonIslem = Son::Hepsi, f.portfoy1 = L("P002"), f.portfoy2 = L("P003"); }),
       "L2,L4,L5,L6"},
      {"one whole line day, the dateless line out", with([](auto& f) {
         f.sonIslem = Son::Hepsi, f.tarihVar = true, f.tarih1 = f.tarih2 = QDate(2026, 3, 1);
       }),
       "L1,L2,L7"},
      {"line days up to the 12th", with([](auto& f) {
         f.sonIslem = Son::Hepsi, f.tarihVar = true, f.tarih1 = QDate(2026, 3, 2), f.tarih2 = QDate(2026, 3, 12);
       }),
       "L3,L4,L5,L8"},
      {"due days, the last one whole", with([](auto& f) {
         f.sonIslem = Son::Hepsi, f.vadeVar = true, f.vade1 = QDate(2026, 4, 10), f.vade2 = QDate(2026, 4, 15);
       }),
       "L1,L3,L7,L8"},
      {"special codes K2 to K3",
       with([](auto& f) { f.sonIslem = Son::Hepsi, f.ozelKod1 = L("K2"), f.ozelKod2 = L("K3"); }), "L3,L4,L5,L8"},
      {"every range at once", with([](auto& f) {
         f.sonIslem = Son::Hepsi, f.cariKod1 = L("A'1"), f.cariKod2 = L("B2"), f.portfoy1 = L("P001"),
         f.portfoy2 = L("P002"), f.ozelKod1 = L("K1"), f.ozelKod2 = L("K1"), f.tarihVar = f.vadeVar = true,
         f.tarih1 = f.tarih2 = QDate(2026, 3, 1), f.vade1 = QDate(2026, 4, 1), f.vade2 = QDate(2026, 4, 30);
       }),
       "L1,L2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CekSenetListeSorgu s = cekSenetListeSorgu(c.filtre);
    EXPECT_FALSE(s.sql.contains(QLatin1Char('\''))) << s.sql.toStdString();
    QStringList got = run(c.filtre);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got.join(L(",")), L(c.lines));
  }

  // Every card is kept: the holder's name is empty when the register has no
  // such account; the line's account is named.
  const CekSenetListeSorgu s = cekSenetListeSorgu(CekSenetListeFiltre{});
  Dataset q(db.get(), s.sql);
  for (const auto& p : s.params) q.setParam(p.first, p.second);
  q.open();
  QStringList holders;
  for (q.first(); !q.eof(); q.next()) {
    EXPECT_EQ(q.value(L("Kayit_No_1")).toLongLong(), q.value(L("Kayit_No")).toLongLong());
    holders << QStringList{lines.value(q.value(L("Kayit_No")).toLongLong()), q.value(L("Son_Borclu")).toString(),
                           q.value(L("Son_Borclu_Ad")).toString(), q.value(L("Son_Borclu_Soyad")).toString(),
                           q.value(L("Ad")).toString(), q.value(L("Ana_Islem_Turu")).toString()}
                   .join(L("|"));
  }
  std::sort(holders.begin(), holders.end());
  EXPECT_EQ(holders, (QStringList{L("L2|A'1|ALİ|VELİ|ALİ|Çek Giriş"), L("L3|B2|BORA|KAYA|BORA|Çek Çıkış"),
                                  L("L6|ZZ|||CEM|Banka"), L("L8|C3|CEM|UÇAR|ALİ|Çek Çıkış")}));
}

// The sort fields in their order, ties in line order, a line without a
// date first on both engines; a field the list does not offer never
// reaches the statement.
TEST_P(CekSenetListesi, SortsByTheListsFields) {
  const struct {
    QStringList siralama;
    const char* lines;
    bool everyLine = false;
  } cases[] = {
      {{L("Cek_Senet_Alt.Tarih")}, "L6,L1,L7,L2,L3,L8,L4,L5", true},
      {{L("Cek_Senet_Alt.Car_Kod"), L("Cek_Senet_Alt.Tarih")}, "L1,L2,L8,L3,L6,L7,L4,L5", true},
      {{L("Cek_Senet_Alt.Car_Kod"), L("Cek_Senet_Alt.Tarih")}, "L1,L2,L3,L7,L4,L5"},
      {{L("Cek_Senet_Alt.Tarih"), L("Portfoy.Doviz"), L("Portfoy.Vade")}, "L1,L7,L2,L3,L4,L5"},
      {{L("Portfoy.Vade"), L("Cek_Senet_Alt.Car_Kod"), L("Cek_Senet_Alt.Tarih")}, "L1,L3,L7,L2,L4,L5"},
      {{L("Portfoy.Doviz"), L("Cek_Senet_Alt.Portfoy")}, "L1,L3,L4,L5,L7,L2"},
      {{L("1; Drop Table Portfoy")}, "L1,L2,L3,L4,L5,L7"},
      {{}, "L1,L2,L3,L4,L5,L7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.siralama.join(L(",")).toStdString());
    CekSenetListeFiltre f = c.everyLine ? CekSenetListeFiltre{} : defaults();
    f.sonIslem = Son::Hepsi;
    f.siralama = c.siralama;
    EXPECT_FALSE(cekSenetListeSorgu(f).sql.contains(L("Drop")));
    EXPECT_EQ(run(f).join(L(",")), L(c.lines));
  }
}

// "Çek Senet Listesi" of the main window: a new child window per command
// with its defaults, the boxes and sort buttons, the pickers, and the report
// of the choices on the screen (the grouped template), on the printer (the
// plain list) and in the designer.
TEST_P(CekSenetListesi, TheCommandOpensTheListAndPrintsTheChoices) {
  frame = new TFormAnaForm;
  frame->setGeometry(0, 0, 1024, 760);
  showActive(frame);
  ASSERT_TRUE(frame->runCommand(L("ekSenetListesi1Click")));
  QPointer<TFormCekSenetListesi> w = FormCekSenetListesi;
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(frame->childWindows().contains(w.data()));
  EXPECT_EQ(w->windowTitle(), L("Çek Senet Listesi"));
  EXPECT_EQ(w->Label7->text(), L("Cek_Senet_Listesi.frf"));
  EXPECT_FALSE(w->Label7->isVisible());
  const auto items = [](QListWidget* l, bool withTicks) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
      out << (withTicks && l->item(i)->checkState() == Qt::Checked ? L("+") : L("")) + l->item(i)->text();
    return out;
  };
  EXPECT_EQ(items(w->CheckListBox1, true),
            (QStringList{L("+Çek Portföye Alındı"), L("+Senet Portföye Alındı"), L("+Çek Verildi"),
                         L("+Çek Tahsile Bankaya Verildi"), L("Bankadan Çeki Tahsil Etme"), L("Müşteri'ye İade")}));
  EXPECT_EQ(items(w->CheckListBox2, true),
            (QStringList{L("+Çek Giriş"), L("+Senet Giriş"), L("+Çek Çıkış"), L("+Banka")}));
  EXPECT_EQ(items(w->ListBox1, false), cekSenetListeSiralari());
  EXPECT_EQ(w->CheckBox5->checkState(), Qt::Checked);
  EXPECT_FALSE(w->CheckBox3->isChecked() || w->CheckBox4->isChecked());
  EXPECT_TRUE(w->CheckBox6->isChecked());
  EXPECT_TRUE(w->RadioEkran->isChecked());
  for (DateEdit* d : {w->DateTimePicker1, w->DateTimePicker2, w->DateTimePicker3, w->DateTimePicker4})
    EXPECT_EQ(d->date(), QDate::currentDate());

  // Each command opens a new window.
  ASSERT_TRUE(frame->runCommand(L("ekSenetListesi1Click")));
  QPointer<TFormCekSenetListesi> second = FormCekSenetListesi;
  EXPECT_NE(second.data(), w.data());
  EXPECT_TRUE(frame->childWindows().contains(second.data()));
  closeWindow(second);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(FormCekSenetListesi, nullptr);
  EXPECT_FALSE(w.isNull());

  // The last-movement box: ticked, grey, clear, ticked again.
  const struct {
    Qt::CheckState state;
    const char* caption;
    bool states;
  } cycle[] = {{Qt::PartiallyChecked, "Son Yapılan İşlemler Hariç", false},
               {Qt::Unchecked, "Yapılan İşleme Bağlı Değil", false},
               {Qt::Checked, "Son Yapılan İşleme Göre", true}};
  for (const auto& c : cycle) {
    QTest::mouseClick(w->CheckBox5, Qt::LeftButton);
    EXPECT_EQ(w->CheckBox5->checkState(), c.state);
    EXPECT_EQ(w->CheckBox5->text(), L(c.caption));
    EXPECT_EQ(w->CheckBox3->isEnabled(), c.states);
    EXPECT_EQ(w->CheckBox4->isEnabled(), c.states);
  }

  // The sort buttons: nothing without a selection, at the top or the bottom.
  const QStringList sorts = cekSenetListeSiralari();
  w->ListBox1->setCurrentRow(-1);
  w->SpeedButton5->click();
  w->SpeedButton6->click();
  EXPECT_EQ(items(w->ListBox1, false), sorts);
  w->ListBox1->setCurrentRow(0);
  w->SpeedButton5->click();
  w->ListBox1->setCurrentRow(sorts.size() - 1);
  w->SpeedButton6->click();
  EXPECT_EQ(items(w->ListBox1, false), sorts);
  w->ListBox1->setCurrentRow(4);  // the line date
  w->SpeedButton5->click();
  w->SpeedButton5->click();
  EXPECT_EQ(w->ListBox1->currentItem()->text(), L("Cek_Senet_Alt.Tarih"));
  w->SpeedButton6->click();
  EXPECT_EQ(items(w->ListBox1, false),
            (QStringList{L("Portfoy.Doviz"), L("Cek_Senet_Alt.Islem_Turu"), L("Portfoy.Vade"),
                         L("Cek_Senet_Alt.Tarih"), L("Cek_Senet_Alt.Car_Kod"), L("Cek_Senet_Alt.Portfoy")}));
  // Grouping refills the list: without the movement, the user's order lost.
  QTest::mouseClick(w->CheckBox6, Qt::LeftButton);
  EXPECT_EQ(items(w->ListBox1, false), cekSenetListeSiralari(false));
  QTest::mouseClick(w->CheckBox6, Qt::LeftButton);
  EXPECT_EQ(items(w->ListBox1, false), sorts);

  // The account picker: the first button fills both bounds, the second the upper one.
  const auto pickAccount = [&](QToolButton* button, const QString& code) {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* picker = qobject_cast<TFormCari_Ara*>(&d);
      EXPECT_NE(picker, nullptr) << d.objectName().toStdString();
      if (!picker) return int(QDialog::Rejected);
      if (code.isEmpty()) return int(QDialog::Rejected);
      showActive(picker);
      picker->Edit1->setText(code);
      picker->accept();
      return picker->result();
    });
    button->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
  };
  pickAccount(w->SpeedButton3, L("B2"));
  EXPECT_EQ((QStringList{w->Edit5->text(), w->Edit6->text()}), (QStringList{L("B2"), L("B2")}));
  pickAccount(w->SpeedButton4, L("C3"));
  EXPECT_EQ((QStringList{w->Edit5->text(), w->Edit6->text()}), (QStringList{L("B2"), L("C3")}));
  pickAccount(w->SpeedButton3, {});
  EXPECT_EQ((QStringList{w->Edit5->text(), w->Edit6->text()}), (QStringList{L("B2"), L("C3")}));

  // The document picker over every card, adding off: lower and upper box.
  const auto pickDocument = [&](QToolButton* button, const char* no) {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* list = qobject_cast<TFormPortfoy_Listesi*>(&d);
      EXPECT_NE(list, nullptr) << d.objectName().toStdString();
      if (!list) return int(QDialog::Rejected);
      showActive(list);
      EXPECT_EQ(list->QueryPortfoy_Listesi.recordCount(), 4);
      EXPECT_FALSE(list->BitBtn1->isEnabled());
      EXPECT_TRUE(list->QueryPortfoy_Listesi.locate(L("Portfoy"), L(no)));
      QTest::mouseClick(list->BitBtn5, Qt::LeftButton);
      return list->result();
    });
    button->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
  };
  pickDocument(w->SpeedButton1, "P002");
  pickDocument(w->SpeedButton2, "P004");
  EXPECT_EQ((QStringList{w->Edit1->text(), w->Edit2->text()}), (QStringList{L("P002"), L("P004")}));

  // The window's choices reach the selection: every movement of the
  // accounts A'1 to C3 on documents P002 to P004 with the quoted text or
  // "Çek Verildi" ticked.
  w->Edit5->setText(L("A'1"));
  QTest::mouseClick(w->CheckBox5, Qt::LeftButton);
  QTest::mouseClick(w->CheckBox5, Qt::LeftButton);
  ASSERT_EQ(w->CheckBox5->checkState(), Qt::Unchecked);
  for (int i = 0; i < w->CheckListBox1->count(); ++i) {
    QListWidgetItem* item = w->CheckListBox1->item(i);
    item->setCheckState(item->text() == L(kIade) || item->text() == L("Çek Portföye Alındı") ? Qt::Checked
                                                                                              : Qt::Unchecked);
  }
  screenshot(*w, "CekSenetListesi", GetParam());
  const QString pdf = home.path() + L("/liste.pdf");
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn1->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  QStringList got = named(w->QueryAlt);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got.join(L(",")), L("L2,L7,L8"));
  EXPECT_EQ(w->Label7->text(), L("Cek_Senet_Listesi.frf"));
  ASSERT_TRUE(QFile::exists(pdf));
  keepPdf(pdf, "Cek_Senet_Listesi", GetParam());
  QString printed = pdfText(pdf);
  for (const char* text : {"Çek Senet Listesi", "Müşteri'ye İade", "Çek Portföye Alındı", "USD", "P004", "400,00",
                           "200,00", "ALİ"})
    EXPECT_TRUE(printed.contains(L(text))) << text << "\n" << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("P001"))) << printed.toStdString();
  // Each group's footer sums its own lines: the lira's two movements of 400
  // make 800 (no other line adds up to it), a movement's group its 400.
  for (const char* text : {"Döviz Toplamı", "İşlem Toplamı", "800,00"})
    EXPECT_TRUE(printed.contains(L(text))) << text << "\n" << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("1.000,00"))) << "a sum over both currencies";
  // The lira's two movements of two texts under one heading and one total:
  // a currency's heading and total once each, whatever its movements.
  EXPECT_EQ(printed.count(L("Döviz Toplamı")), 2) << printed.toStdString();
  EXPECT_EQ(printed.count(L("800,00")), 1) << printed.toStdString();
  EXPECT_EQ(printed.count(L("İşlem Toplamı")), 3) << printed.toStdString();
  EXPECT_EQ(printed.count(QRegularExpression(L("Döviz\\s+(TL|USD)"))), 2) << printed.toStdString();

  // "Yazıcı" with the plain list: printed without a preview.
  const QString printedPdf = home.path() + L("/yazici.pdf");
  TFormCekSenetListesi::setPrintFile(printedPdf);
  QTest::mouseClick(w->CheckBox6, Qt::LeftButton);
  w->RadioYazici->setChecked(true);
  {
    dialogs::Script script;
    w->BitBtn1->click();
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(w->Label7->text(), L("Cek_Senet_Listesi_Liste.frf"));
  ASSERT_TRUE(QFile::exists(printedPdf));
  keepPdf(printedPdf, "Cek_Senet_Listesi_Liste", GetParam());
  printed = pdfText(printedPdf);
  for (const char* text : {"Çek Senet Listesi", "Müşteri'ye İade", "P002", "P004", "400,00"})
    EXPECT_TRUE(printed.contains(L(text))) << text << "\n" << printed.toStdString();

  // "Rapor Düzenle": the designer on the plain list.
  w->RadioDuzenle->setChecked(true);
  {
    bool designed = false;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      designed = d.objectName() == L("RaporTasarim");
      return int(QDialog::Rejected);
    });
    w->BitBtn1->click();
    EXPECT_TRUE(designed);
  }

  // Esc closes the window, which frees itself.
  showActive(w);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus && w->isAncestorOf(focus));
  QTest::keyClick(focus, Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// The window's controls reach the selection: the three states clicked
// through, the state boxes, the date boxes of each range, the ticked texts
// and kinds; a company's own template is used before the shipped one.
TEST_P(CekSenetListesi, TheWindowsControlsSelectAndTheCompanyTemplateWins) {
  frame = new TFormAnaForm;
  frame->setGeometry(0, 0, 1024, 760);
  showActive(frame);
  ASSERT_TRUE(frame->runCommand(L("ekSenetListesi1Click")));
  QPointer<TFormCekSenetListesi> w = FormCekSenetListesi;
  ASSERT_FALSE(w.isNull());

  const auto tick = [](QListWidget* l, const QStringList& texts) {
    for (int i = 0; i < l->count(); ++i)
      l->item(i)->setCheckState(texts.contains(l->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
  };
  const QStringList defaultTexts = defaults().durumlar;
  const struct {
    const char* what;
    int clicks;  // on the last-movement box: 0 ticked, 1 grey, 2 clear
    bool portfoyde, cirolu;
    QStringList durumlar, turler;
    const char* tarih;  // line-date range "from..to", or none
    const char* vade;   // due-date range
    const char* lines;
  } cases[] = {
      {"the defaults", 0, false, false, defaultTexts, defaults().turler, nullptr, nullptr, "L2,L3"},
      {"in the portfolio", 0, true, false, defaultTexts, defaults().turler, nullptr, nullptr, "L2"},
      {"endorsed", 0, false, true, defaultTexts, defaults().turler, nullptr, nullptr, "L3"},
      {"both states", 0, true, true, {}, {}, nullptr, nullptr, "L2,L3"},
      {"grey: earlier movements", 1, false, false, {}, {}, nullptr, nullptr, "L1,L4,L5,L7"},
      {"grey ignores the states", 1, true, true, {}, {}, nullptr, nullptr, "L1,L4,L5,L7"},
      {"clear: every movement", 2, false, false, {}, {}, nullptr, nullptr, "L1,L2,L3,L4,L5,L6,L7,L8"},
      {"a quoted text", 2, false, false, {L(kIade)}, {}, nullptr, nullptr, "L8"},
      {"one kind", 2, false, false, {}, {L("Banka")}, nullptr, nullptr, "L5,L6"},
      {"one line day", 2, false, false, {}, {}, "2026-03-01..2026-03-01", nullptr, "L1,L2,L7"},
      {"due days", 2, false, false, {}, {}, nullptr, "2026-04-10..2026-04-15", "L1,L3,L7,L8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (w->CheckBox5->checkState() != Qt::Checked) QTest::mouseClick(w->CheckBox5, Qt::LeftButton);
    if (w->CheckBox3->isChecked() != c.portfoyde) w->CheckBox3->click();
    if (w->CheckBox4->isChecked() != c.cirolu) w->CheckBox4->click();
    for (int i = 0; i < c.clicks; ++i) QTest::mouseClick(w->CheckBox5, Qt::LeftButton);
    tick(w->CheckListBox1, c.durumlar);
    tick(w->CheckListBox2, c.turler);
    const auto range = [](QCheckBox* box, DateEdit* from, DateEdit* to, const char* text) {
      box->setChecked(text != nullptr);
      if (!text) return;
      const QStringList days = L(text).split(L(".."));
      from->setDate(QDate::fromString(days[0], Qt::ISODate));
      to->setDate(QDate::fromString(days[1], Qt::ISODate));
    };
    range(w->CheckBox1, w->DateTimePicker3, w->DateTimePicker4, c.tarih);
    range(w->CheckBox2, w->DateTimePicker1, w->DateTimePicker2, c.vade);
    w->Sorgula();
    QStringList got = named(w->QueryAlt);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got.join(L(",")), L(c.lines));
  }

  // The company's own grouped template, found in Sistem.Fatura_Yol.
  QFile shipped(L(":/templates/Cek_Senet_Listesi.kreport"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QString own = QString::fromUtf8(shipped.readAll());
  own.replace(L("report:caption=\"Çek Senet Listesi\""), L("report:caption=\"FİRMANIN KENDİ LİSTESİ\""));
  QFile company(home.path() + L("/Cek_Senet_Listesi.kreport"));
  ASSERT_TRUE(company.open(QIODevice::WriteOnly));
  company.write(own.toUtf8());
  company.close();
  const QString printedPdf = home.path() + L("/kendi.pdf");
  TFormCekSenetListesi::setPrintFile(printedPdf);
  w->RadioYazici->setChecked(true);
  w->BitBtn1->click();
  ASSERT_TRUE(QFile::exists(printedPdf));
  const QString printed = pdfText(printedPdf);
  EXPECT_TRUE(printed.contains(L("FİRMANIN KENDİ LİSTESİ"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(L("01.03.2026"))) << printed.toStdString();
}

// On the positions a new workstation store holds, "Kart Durum" offers every
// movement text once and ticks the ones a list starts from (received into
// the portfolio, given out, handed to the bank); "Kart Türü" offers every
// kind, ticked. The document number and special code boxes keep the letters
// as typed, as the slips store them; the account boxes type capitals, as
// account codes are kept.
TEST_P(CekSenetListesi, ANewStoresPositionsAndTheRangeBoxes) {
  workstation::localStore().exec(L("DELETE FROM ReeskontRel"));
  schema::ensureWorkstationTables();
  DataModule4->TableReeskontRel.close();
  frame = new TFormAnaForm;
  frame->setGeometry(0, 0, 1024, 760);
  showActive(frame);
  ASSERT_TRUE(frame->runCommand(L("ekSenetListesi1Click")));
  QPointer<TFormCekSenetListesi> w = FormCekSenetListesi;
  ASSERT_FALSE(w.isNull());
  QStringList ticked, all, kinds;
  for (int i = 0; i < w->CheckListBox1->count(); ++i) {
    all << w->CheckListBox1->item(i)->text();
    if (w->CheckListBox1->item(i)->checkState() == Qt::Checked) ticked << w->CheckListBox1->item(i)->text();
  }
  EXPECT_EQ(ticked, (QStringList{L("Çek Portföye Alındı"), L("Senet Portföye Alındı"), L("Çek Verildi"),
                                 L("Senet Verildi"), L("Çek Bankaya Verildi"), L("Senet Bankaya Verildi")}));
  EXPECT_EQ(all.size(), 26);
  EXPECT_EQ(all.removeDuplicates(), 0);
  for (int i = 0; i < w->CheckListBox2->count(); ++i) {
    EXPECT_EQ(w->CheckListBox2->item(i)->checkState(), Qt::Checked) << w->CheckListBox2->item(i)->text().toStdString();
    kinds << w->CheckListBox2->item(i)->text();
  }
  EXPECT_EQ(kinds, (QStringList{L("Çek Alınması"), L("Senet Alınması"), L("Çek Verilmesi"), L("Senet Verilmesi"),
                                L("Çek-Senet Tahsilatı"), L("Karşılıksız Çek-Senet"), L("Çek-Senet Ödeme"),
                                L("Bankadan Evrakı Geri Alma"), L("Bankadan Evrak Tahsili")}));

  const struct {
    QLineEdit* TFormCekSenetListesi::*box;
    const char* typed;
    const char* kept;
  } boxes[] = {{&TFormCekSenetListesi::Edit1, "pf-1", "pf-1"},
               {&TFormCekSenetListesi::Edit2, "pf-9", "pf-9"},
               {&TFormCekSenetListesi::Edit3, "oz-k", "oz-k"},
               {&TFormCekSenetListesi::Edit4, "oz-z", "oz-z"},
               {&TFormCekSenetListesi::Edit5, "ali", "ALİ"},
               {&TFormCekSenetListesi::Edit6, "ali", "ALİ"}};
  for (const auto& b : boxes) {
    QLineEdit* e = (*w).*b.box;
    showActive(w, e);
    QTest::keyClicks(e, L(b.typed));
    EXPECT_EQ(e->text(), L(b.kept)) << e->objectName().toStdString();
  }
  // A lower-case document number bounds the range as it is stored.
  db->exec(L("UPDATE Cek_Senet_Alt SET Portfoy = 'p004' WHERE Portfoy = 'P004'"));
  db->exec(L("UPDATE Portfoy SET Portfoy = 'p004' WHERE Portfoy = 'P004'"));
  w->Edit1->setText(L("p004"));
  w->Edit2->setText(L("p004"));
  w->Edit3->clear();
  w->Edit4->clear();
  w->Edit5->clear();
  w->Edit6->clear();
  for (QListWidget* l : {w->CheckListBox1, w->CheckListBox2})
    for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Unchecked);
  while (w->CheckBox5->checkState() != Qt::Unchecked) QTest::mouseClick(w->CheckBox5, Qt::LeftButton);
  w->Sorgula();
  QStringList got = named(w->QueryAlt);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got.join(L(",")), L("L7,L8"));
}

// With no report folder for the company the designer opens the shipped
// template, and saving it writes nothing into the program's working folder.
TEST_P(CekSenetListesi, WithoutAReportFolderTheDesignerWritesNoFileHere) {
  db->exec(L("UPDATE Sistem SET Fatura_Yol=''"));
  DataModule2->TableSistem.requery();
  QTemporaryDir work;
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(work.path()));
  frame = new TFormAnaForm;
  frame->setGeometry(0, 0, 1024, 760);
  showActive(frame);
  ASSERT_TRUE(frame->runCommand(L("ekSenetListesi1Click")));
  QPointer<TFormCekSenetListesi> w = FormCekSenetListesi;
  ASSERT_FALSE(w.isNull());
  w->RadioDuzenle->setChecked(true);
  bool saved = false;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      if (auto* a = d.findChild<QAction*>(L("kaydet"))) {
        a->trigger();
        saved = true;
      }
      return int(QDialog::Rejected);
    });
    w->BitBtn1->click();
  }
  QDir::setCurrent(before);
  EXPECT_TRUE(saved) << "the designer was not shown";
  EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList());
}
