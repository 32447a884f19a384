// The invoice search opened as the program opens it: the main menu's
// invoice list, the invoice window's and the delivery note's F11 and the
// customer card's "Faturaları", on a whole company of each engine: the open
// amount it lists, its filters as a user types them, the kept filter, the
// delete through the invoice window and the requests of its openers.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "accounts/Musteri.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "documents/LinePickFixture.h"
#include "fixtures/QueryPlans.h"
#include "fixtures/Notices.h"
#include "invoices/Fatura_Ara.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"

namespace {

struct Fatura {
  const char* ad = "Ali";
  double no = 1;
  double kalan = 0;
  const char* iptal = "False";
  const char* cari = "M1";
  QString tur = Islem_Faturali_Toptan_Satis;
  const char* soyad = "";
};

class Fatura_Ara : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    Fatura_Ara_Kilitli_Suzme = {};
    db->exec(L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', "
               "Faturalandi='FATURALANDI', Hizli_Fat_Ara='False', Listede_Bugun='False'"));
    DataModule2->TableSistem.requery();
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali', 'M1')"));
  }
  void TearDown() override {
    Fatura_Ara_Kilitli_Suzme = {};
    LinePickTest::TearDown();
  }

  // A saved invoice header written directly, dated today.
  qint64 invoice(const Fatura& f) {
    const QDateTime today(QDate::currentDate(), QTime(10, 30));
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Soyad, Cari_Kod, Tarih, Fatura_Tarih, "
               "Irsaliye_Tarih, Fatura_No, Irsaliye_No, Kalan_Miktar, Genel_Toplam, Kalan_Banka, Kdv_Ayri, "
               "Faturalandi, Personel_No) VALUES (:t, :c, :a, :s, :c, :d, :d, :d, :n, :n, :k, :k, :i, 'B', "
               "'FATURALANDI', '')"),
             {{L("t"), f.tur},
              {L("c"), L(f.cari)},
              {L("a"), L(f.ad)},
              {L("s"), L(f.soyad)},
              {L("d"), today},
              {L("n"), f.no},
              {L("k"), f.kalan},
              {L("i"), L(f.iptal)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    return h;
  }
  // A payment row of the invoice; `tip` "*" marks the automatic rest row.
  void payment(qint64 h, const char* tip, double donusen) {
    db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Tutar, Doviz, TLTutar, Donusen_Tutar, Islem_Tipi, "
               "Vade) VALUES (:h, 'Nakit', :v, 'TL', :v, :v, %1, :d)")
                 .arg(tip ? L(":tip") : L("NULL")),
             tip ? SqlParams{{L("h"), h}, {L("v"), donusen}, {L("tip"), L(tip)}, {L("d"), QDateTime::currentDateTime()}}
                 : SqlParams{{L("h"), h}, {L("v"), donusen}, {L("d"), QDateTime::currentDateTime()}});
  }

  // The main menu's invoice list, shown and active with the focus where it
  // leaves it.
  TFormFatura_Ara* openList(const char* command = "STOKRAPORLARIFA1Click") {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    for (QWidget* w : frame->childWindows())
      if (auto* list = qobject_cast<TFormFatura_Ara*>(w)) {
        frame->activate(list);
        QApplication::processEvents();
        return list;
      }
    return nullptr;
  }
  // The invoice numbers the list holds, in its order.
  static QList<double> numbers(TFormFatura_Ara* w, const char* field = "Fatura_No") {
    QList<double> out;
    Dataset& t = w->TableIslem;
    const int at = t.field(L(field)).index();
    for (int r = 0; r < t.recordCount(); ++r) out << t.valueAt(r, at).toDouble();
    return out;
  }
  // Types into a filter edit as a user does and runs "Filitre Et (F11)".
  static void filter(TFormFatura_Ara* w, QLineEdit* edit, const QString& text) {
    showActive(w, edit);
    edit->selectAll();
    press(Qt::Key_Delete);
    if (!text.isEmpty()) typeIntoFocus(text);
    press(Qt::Key_F11);
  }
  TFormSatis_Islem* openInvoice() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanSatFaturas1Click")));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (w) showActive(w, w->Ad);
    return w;
  }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }
};

BALMO_ON_BOTH_ENGINES(Fatura_Ara);

// ---------------------------------------------------------------------------
// The open amount

// "Kalan Miktar" shows what is really open: the rest rows' sum when the
// invoice has payment rows of its own, empty when none of them is a rest
// row, the header's Kalan_Miktar without payment rows.
TEST_P(Fatura_Ara, TheOpenAmountFollowsThePaymentRows) {
  const struct {
    const char* what;
    QVector<std::pair<const char*, double>> rows;  // Islem_Tipi (nullptr: none), Donusen_Tutar
    QVariant expected;                             // invalid: empty
  } cases[] = {
      {"no payment rows", {}, 100.0},
      {"a cash row without a rest row", {{"", 40}}, QVariant()},
      {"a cash row with no mark at all", {{nullptr, 40}}, QVariant()},
      {"a cash row and its rest row", {{"", 40}, {"*", 60}}, 60.0},
      {"only the rest row", {{"*", 70}}, 100.0},
  };
  QVector<qint64> keys;
  double no = 1;
  for (const auto& c : cases) {
    const qint64 h = invoice({.no = no++, .kalan = 100});
    for (const auto& [tip, tutar] : c.rows) payment(h, tip, tutar);
    keys << h;
  }
  TFormFatura_Ara* w = openList();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->TableIslem.recordCount(), int(std::size(cases)));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_TRUE(w->TableIslem.locate(L("Kayit_No"), keys[i]));
    const QVariant open = w->TableIslem.value(L("K_Gercek"));
    if (!cases[i].expected.isValid())
      EXPECT_TRUE(open.isNull()) << open.toString().toStdString();
    else
      EXPECT_DOUBLE_EQ(open.toDouble(), cases[i].expected.toDouble());
  }
  EXPECT_EQ(w->dxDBGrid1->columns().at(w->dxDBGrid1->columnOf(L("K_Gercek"))).caption, L("Kalan Miktar"));
}

// ---------------------------------------------------------------------------
// Filters typed as a user types them

TEST_P(Fatura_Ara, FiltersNarrowTheListByWhatIsTyped) {
  invoice({.ad = "Ali", .no = 1, .cari = "120"});
  invoice({.ad = "Alp", .no = 2, .cari = "121"});
  invoice({.ad = "Veli", .no = 3, .cari = "130"});
  invoice({.ad = "O'Brien", .no = 4, .cari = "12"});
  invoice({.ad = "%Yüzde", .no = 5, .cari = "140"});
  invoice({.ad = "Ali", .no = 6, .iptal = "True", .cari = "120"});
  TFormFatura_Ara* w = openList();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(numbers(w), (QList<double>{1, 2, 3, 4, 5})) << "cancelled invoices are hidden";

  const struct {
    const char* what;
    QLineEdit* TFormFatura_Ara::*edit;
    const char* typed;
    QList<double> expected;
  } cases[] = {
      {"name prefix", &TFormFatura_Ara::Edit3, "Al", {1, 2}},
      {"name in other case", &TFormFatura_Ara::Edit3, "vel", {3}},
      {"an apostrophe in a name", &TFormFatura_Ara::Edit3, "O'B", {4}},
      {"a percent sign is itself", &TFormFatura_Ara::Edit3, "%", {5}},
      {"account is exact", &TFormFatura_Ara::Edit1, "12", {4}},
      {"one number alone", &TFormFatura_Ara::Edit6, "2", {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (QLineEdit* e : {w->Edit1, w->Edit3, w->Edit4, w->Edit6, w->Edit7}) e->clear();
    filter(w, w->*c.edit, L(c.typed));
    EXPECT_EQ(numbers(w), c.expected);
    EXPECT_EQ(focused(), w->dxDBGrid1->view());
  }

  // "İptalleride Göster" brings the cancelled one back.
  for (QLineEdit* e : {w->Edit1, w->Edit3, w->Edit4, w->Edit6, w->Edit7}) e->clear();
  w->Edit3->setText(L("Ali"));
  w->CheckBox1->setChecked(true);
  filter(w, w->Edit3, L("Ali"));
  EXPECT_EQ(numbers(w), (QList<double>{1, 6}));
}

// A number that is no number is refused with a message; the text stays and
// the list is left as it was.
TEST_P(Fatura_Ara, ANumberThatIsNoNumberIsRefused) {
  invoice({.no = 1});
  invoice({.no = 2});
  TFormFatura_Ara* w = openList();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  filter(w, w->Edit6, L("1'2"));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown()[0].text, L("'1'2' Geçerli Bir Sayı Değil...!"));
  EXPECT_EQ(w->Edit6->text(), L("1'2"));
  EXPECT_EQ(focused(), w->Edit6);
  EXPECT_EQ(numbers(w), (QList<double>{1, 2}));
}

// With Sistem.Hizli_Fat_Ara each keystroke in the account lists the
// accounts that begin with what is typed so far.
TEST_P(Fatura_Ara, QuickSearchListsAccountsByPrefixAsTyped) {
  db->exec(L("UPDATE Sistem SET Hizli_Fat_Ara='True'"));
  DataModule2->TableSistem.requery();
  invoice({.no = 1, .cari = "120"});
  invoice({.no = 2, .cari = "12_"});
  invoice({.no = 3, .cari = "130"});
  TFormFatura_Ara* w = openList();
  ASSERT_NE(w, nullptr);
  showActive(w, w->Edit1);
  typeIntoFocus(L("1"));
  EXPECT_EQ(numbers(w), (QList<double>{1, 2, 3}));
  typeIntoFocus(L("2"));
  EXPECT_EQ(numbers(w), (QList<double>{1, 2}));
  typeIntoFocus(L("_"));
  EXPECT_EQ(numbers(w), (QList<double>{2})) << "an underscore is itself";
  EXPECT_EQ(focused(), w->Edit1) << "typing stays in the account";
}

// The list's statement as the edits give it: a name or, with the quick
// search, an account finds exactly the headers beginning with it, Turkish
// case folded (I/ı and İ/i two pairs, ş no s, an accented â no a), "%" and
// "_" as themselves.
TEST_P(Fatura_Ara, APrefixFindsExactlyTheHeadersBeginningWithIt) {
  const struct {
    const char* ad;
    const char* cari;
  } headers[] = {{"Işık Ltd", "120.01"}, {"İPEK", "120.02"}, {"ıspanak", "12_9"}, {"ipekçi", "120%"},
                 {"Şahin", "320.01"},    {"SAHİL", "320.1"}, {"Kâmil", "1201"},   {"KAMYON", "1202"},
                 {"%Yüzde", "A.1"},      {"A_B", "a.2"},     {"AXB", "B.1"}};
  double no = 1;
  for (const auto& h : headers) invoice({.ad = h.ad, .no = no++, .cari = h.cari});
  const struct {
    bool account;
    const char* typed;
    QList<double> expected;  // Fatura_No
  } cases[] = {
      {false, "I", {1, 3}},
      {false, "ı", {1, 3}},
      {false, "i", {2, 4}},
      {false, "İpEk", {2, 4}},
      {false, "İPEKÇİ", {4}},
      {false, "ş", {5}},
      {false, "s", {6}},
      {false, "KAM", {8}},
      {false, "kâ", {7}},
      {false, "%", {9}},
      {false, "a_", {10}},
      {false, "X", {}},
      {true, "120", {1, 2, 4, 7, 8}},
      {true, "120.0", {1, 2}},
      {true, "12_", {3}},
      {true, "120%", {4}},
      {true, "3", {5, 6}},
      {true, "a.", {9, 10}},
      {true, "120.03", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FaturaAraFilter f;
    f.cancelledToo = false;
    (c.account ? f.account : f.name) = L(c.typed);
    f.accountPrefix = c.account;
    const FaturaAraSearch s = faturaAraSearch(f);
    Dataset ds(db.get(), s.statement());
    for (const auto& [name, value] : s.params) ds.setParam(name, value);
    ds.open();
    QList<double> found;
    for (int r = 0; r < ds.recordCount(); ++r) found << ds.valueAt(r, ds.field(L("Fatura_No")).index()).toDouble();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.expected);
  }
}

// The name and the quick account search are answered by the column's
// index: a range on the collated column besides the Turkish LIKE.
TEST_P(Fatura_Ara, APrefixIsAnsweredByItsColumnsIndex) {
  const struct {
    bool account;
    const char* index;
  } cases[] = {{false, "ix_satis_islem_ad"}, {true, "ix_satis_islem_cari_kod"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    FaturaAraFilter f;
    f.cancelledToo = false;
    (c.account ? f.account : f.name) = L("AB");
    f.accountPrefix = c.account;
    const FaturaAraSearch s = faturaAraSearch(f);
    const QString plan = fixtures::queryPlan(*db, {s.statement(), s.params}).join(L("\n"));
    EXPECT_TRUE(plan.toLower().contains(L(c.index))) << plan.toStdString();
  }
}

// ---------------------------------------------------------------------------
// The openers

// The main menu's two commands: a child window without the buttons that act
// on an invoice window, on the day's invoices with Sistem.Listede_Bugun; a
// double click opens the invoice.
TEST_P(Fatura_Ara, TheMenuListIsAChildThatOpensTheDocument) {
  db->exec(L("UPDATE Sistem SET Listede_Bugun='True'"));
  DataModule2->TableSistem.requery();
  invoice({.no = 1});
  const qint64 h = invoice({.no = 2});
  for (const char* command : {"STOKRAPORLARIFA1Click", "FaturalemListesi1Click"}) {
    SCOPED_TRACE(command);
    TFormFatura_Ara* w = openList(command);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(frame->childWindows().contains(w));
    EXPECT_EQ(w->ComboBox1->currentText(), L("Tarih"));
    for (QPushButton* b : {w->BitBtn2, w->BitBtn3, w->BitBtn4, w->BitBtn5}) EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
    EXPECT_TRUE(w->BitBtn1->isVisible());
    EXPECT_EQ(numbers(w), (QList<double>{1, 2}));
    screenshot(w, L("Fatura_Ara"));
    ASSERT_TRUE(w->TableIslem.locate(L("Kayit_No"), h));
    QTableView* v = w->dxDBGrid1->view();
    const QRect cell = v->visualRect(v->model()->index(w->TableIslem.recNo() - 1, 1));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_NE(FormSatis_Islem, nullptr);
    EXPECT_EQ(FormSatis_Islem->belge->kayitNo(), h);
    EXPECT_EQ(Acilacak_Kayit_No, 0);
    closeWindow(FormSatis_Islem);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The invoice window's F11: a modal search of the window's kind; Enter in
// the grid chooses and the invoice window shows the chosen invoice.
TEST_P(Fatura_Ara, TheInvoiceWindowsSearchShowsTheChosenInvoice) {
  const qint64 first = invoice({.no = 1});
  invoice({.no = 2});
  invoice({.no = 3, .tur = Islem_Faturali_Alis});
  TFormSatis_Islem* inv = openInvoice();
  ASSERT_NE(inv, nullptr);
  dialogs::Script script;
  QString caption, kinds;
  bool kindsLocked = true;
  QList<double> listed;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormFatura_Ara*>(&d);
    EXPECT_NE(w, nullptr) << d.objectName().toStdString();
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    caption = w->windowTitle();
    kinds = w->Edit5->text();
    kindsLocked = !w->Edit5->isEnabled();
    listed = numbers(w);
    EXPECT_EQ(focused(), w->dxDBGrid1->view());
    EXPECT_TRUE(w->TableIslem.locate(L("Kayit_No"), first));
    press(Qt::Key_Return);
    return w->result();
  });
  press(Qt::Key_F11);
  EXPECT_EQ(caption, L("Fatura Ara"));
  EXPECT_EQ(kinds, L("'") + Islem_Faturali_Toptan_Satis + L("'"));
  EXPECT_TRUE(kindsLocked);
  EXPECT_EQ(listed, (QList<double>{1, 2}));
  EXPECT_EQ(inv->belge->kayitNo(), first);
}

// The delivery note's F11: its kind's notes by the note's date and number.
TEST_P(Fatura_Ara, TheNotesSearchListsItsKindByTheNotesColumns) {
  invoice({.no = 7, .tur = L("Toptan Satış")});
  invoice({.no = 8});
  if (!frame) mainWindow();
  ASSERT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
  TFormIrsaliye* note = FormIrsaliye;
  ASSERT_NE(note, nullptr);
  showActive(note, note->Musteri_No);
  dialogs::Script script;
  QString caption;
  QList<double> listed;
  QStringList captions;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormFatura_Ara*>(&d);
    EXPECT_NE(w, nullptr) << d.objectName().toStdString();
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    caption = w->windowTitle();
    listed = numbers(w, "Irsaliye_No");
    for (const GridColumn& c : w->dxDBGrid1->columns())
      if (c.visible) captions << c.caption;
    press(Qt::Key_Escape);
    return w->result();
  });
  press(Qt::Key_F11);
  EXPECT_EQ(caption, L("İrsaliye Ara"));
  EXPECT_EQ(listed, (QList<double>{7}));
  EXPECT_TRUE(captions.contains(L("İrsaliye Tarihi")));
  EXPECT_TRUE(captions.contains(L("İrsaliye No")));
}

// The order and proforma windows' F11: the kind's documents by their own
// date and number (the grid's columns showing them), ordered by date,
// number and record; the number range takes an order's numbers as text
// ("1".."10" leaves "2" out) and a proforma's as numbers.
TEST_P(Fatura_Ara, OrdersAndProformasListByTheirOwnDateAndNumber) {
  const QDateTime gun(QDate::currentDate().addDays(-3), QTime(9, 0));
  // A document of the kind with its own date and number; the invoice's and
  // the note's dates run the other way, so that only its own orders it.
  int n = 0;
  const auto evrak = [&](const QString& tur, const char* tarihAlani, const char* noAlani, const QDateTime& tarih,
                         const QVariant& no) {
    const QDateTime ters = gun.addDays(30 - n++);
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Fatura_Tarih, Irsaliye_Tarih, "
               "%1, %2, Kalan_Miktar, Kalan_Banka, Kdv_Ayri, Personel_No) "
               "VALUES (:t, 'M1', 'Ali', 'M1', :d, :d, :d, :tarih, :no, 0, 'False', 'B', '')")
                 .arg(L(tarihAlani), L(noAlani)),
             {{L("t"), tur}, {L("d"), ters}, {L("tarih"), tarih}, {L("no"), no}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  };
  const QString siparis = Islem_Toptan_Gelen_Siparis, proforma = Islem_Toptan_Gelen_Proforma_Fatura;
  const qint64 o1 = evrak(siparis, "Sip_Tar", "Sip_No", gun.addDays(1), L("1"));
  const qint64 o2 = evrak(siparis, "Sip_Tar", "Sip_No", gun, L("2"));
  const qint64 o10 = evrak(siparis, "Sip_Tar", "Sip_No", gun, L("10"));
  const qint64 o1b = evrak(siparis, "Sip_Tar", "Sip_No", gun, L("1"));
  const qint64 o10b = evrak(siparis, "Sip_Tar", "Sip_No", gun, L("10"));
  evrak(Islem_Verilen_Siparis, "Sip_Tar", "Sip_No", gun, L("3"));
  const qint64 p10 = evrak(proforma, "Prof_Tar", "Prof_No", gun.addSecs(3600), 10.0);
  const qint64 p2 = evrak(proforma, "Prof_Tar", "Prof_No", gun.addSecs(3600), 2.0);
  const qint64 p50 = evrak(proforma, "Prof_Tar", "Prof_No", gun, 50.0);
  const qint64 p1 = evrak(proforma, "Prof_Tar", "Prof_No", gun.addDays(1), 1.0);

  const struct {
    const char* what;
    QString kind;
    const char *dateField, *dateCaption, *numberField, *numberCaption, *label;
    QList<qint64> listed;
    const char *from, *to;
    QList<qint64> inRange;
  } cases[] = {
      // clang-format off
      {"orders", siparis, "Sip_Tar", "Sipariş Tarihi", "Sip_No", "Sip. No", "Sip. No", {o1b, o10, o10b, o2, o1},
       "1", "10", {o1b, o10, o10b, o1}},
      {"proformas", proforma, "Prof_Tar", "Pro. Tarihi", "Prof_No", "Pro. No", "&Pro. No", {p50, p2, p10, p1},
       "2", "10", {p2, p10}},
      // clang-format on
  };
  if (!frame) mainWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRequest r{L("TFormFatura_Ara")};
    r.showing = Showing::Modal;
    r.owner = frame;
    r.kind = c.kind;
    r.extra.insert(L("Tarih_Alani"), L(c.dateField));
    r.extra.insert(L("Tarih_Basligi"), L(c.dateCaption));
    r.extra.insert(L("No_Alani"), L(c.numberField));
    r.extra.insert(L("No_Basligi"), L(c.numberCaption));
    r.extra.insert(L("No_Etiketi"), L(c.label));
    QList<qint64> listed, inRange;
    QStringList fields, captions;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormFatura_Ara*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      const auto keys = [w] {
        QList<qint64> out;
        const int at = w->TableIslem.field(L("Kayit_No")).index();
        for (int i = 0; i < w->TableIslem.recordCount(); ++i) out << w->TableIslem.valueAt(i, at).toLongLong();
        return out;
      };
      listed = keys();
      for (const GridColumn& col : w->dxDBGrid1->columns())
        if (col.visible) fields << col.fieldName, captions << col.caption;
      w->Edit7->setText(L(c.to));
      filter(w, w->Edit6, L(c.from));
      inRange = keys();
      press(Qt::Key_Escape);
      return w->result();
    });
    windows::exec(r);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(inRange, c.inRange);
    EXPECT_TRUE(fields.contains(L(c.dateField)) && fields.contains(L(c.numberField))) << fields.join(',').toStdString();
    EXPECT_TRUE(captions.contains(L(c.dateCaption)) && captions.contains(L(c.numberCaption)))
        << captions.join(',').toStdString();
    EXPECT_FALSE(fields.contains(L("Irsaliye_No")) || fields.contains(L("Fatura_No")));
  }
}

// The customer card's "Faturaları": the account's invoices, modal, without
// the buttons that act on an invoice window.
TEST_P(Fatura_Ara, TheCustomerCardListsTheCustomersInvoices) {
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod) VALUES ('M2', 'Ayşe', 'Kaya', 'K''2')"));
  db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Cins) VALUES ('K''2', 'M2', 'Ayşe', 'Müşteri')"));
  invoice({.ad = "Ayşe", .no = 1, .cari = "K'2", .soyad = "Kaya"});
  invoice({.ad = "Ayşe", .no = 2, .cari = "K'2", .soyad = "Başka"});
  invoice({.no = 3});
  mainWindow();
  ASSERT_TRUE(frame->runCommand(L("MteriTanmlar1Click")));
  ASSERT_NE(FormMusteri, nullptr);
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("M2"), true, L("Musteri_No")));
  frame->activate(FormMusteri);
  FormMusteri->pages.DBEdit3->setFocus();
  dialogs::Script script;
  QList<double> listed;
  QStringList shownButtons;
  QString code;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormFatura_Ara*>(&d);
    EXPECT_NE(w, nullptr) << d.objectName().toStdString();
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    code = w->Edit1->text();
    listed = numbers(w);
    for (QPushButton* b : {w->BitBtn1, w->BitBtn2, w->BitBtn3, w->BitBtn4, w->BitBtn5, w->BitBtn6})
      if (b->isVisible()) shownButtons << b->text();
    press(Qt::Key_Escape);
    return w->result();
  });
  press(Qt::Key_F4);
  EXPECT_EQ(code, L("K'2"));
  EXPECT_EQ(listed, (QList<double>{1})) << "the account's invoices under its name and surname";
  EXPECT_EQ(shownButtons, QStringList{L("&Kapat")});
}

// ---------------------------------------------------------------------------
// The kept filter

// With "Süzmeyi Kilitle (F4)" down, the search opened again from the same
// kind brings back every filter and stands on the invoice the window shows.
TEST_P(Fatura_Ara, TheKeptFilterComesBackWithTheSameKind) {
  invoice({.ad = "Ali", .no = 1});
  const qint64 second = invoice({.ad = "Alp", .no = 2});
  invoice({.ad = "Veli", .no = 3});
  TFormSatis_Islem* inv = openInvoice();
  ASSERT_NE(inv, nullptr);
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormFatura_Ara*>(&d);
      if (!w) return int(QDialog::Rejected);
      showActive(w, w->Edit3);
      typeIntoFocus(L("Al"));
      w->ComboBox1->setCurrentText(L("Fatura Tarihi"));
      press(Qt::Key_F4);
      EXPECT_TRUE(w->dxBarButton8->isChecked());
      showActive(w, w->Edit3);
      press(Qt::Key_F11);
      EXPECT_EQ(numbers(w), (QList<double>{1, 2}));
      EXPECT_TRUE(w->TableIslem.locate(L("Kayit_No"), second));
      press(Qt::Key_Return);
      return w->result();
    });
    press(Qt::Key_F11);
  }
  ASSERT_EQ(inv->belge->kayitNo(), second);
  showActive(inv, inv->Ad);
  dialogs::Script script;
  QString name, dateKind;
  bool locked = false;
  QList<double> listed;
  qint64 current = 0;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormFatura_Ara*>(&d);
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    name = w->Edit3->text();
    dateKind = w->ComboBox1->currentText();
    locked = w->dxBarButton8->isChecked();
    listed = numbers(w);
    current = w->TableIslem.value(L("Kayit_No")).toLongLong();
    press(Qt::Key_Escape);
    return w->result();
  });
  press(Qt::Key_F11);
  EXPECT_EQ(name, L("Al"));
  EXPECT_EQ(dateKind, L("Fatura Tarihi"));
  EXPECT_TRUE(locked);
  EXPECT_EQ(listed, (QList<double>{1, 2}));
  EXPECT_EQ(current, second);

  // The main menu's list (other kinds) starts afresh.
  TFormFatura_Ara* list = openList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Edit3->text().isEmpty());
  EXPECT_FALSE(list->dxBarButton8->isChecked());
}

// ---------------------------------------------------------------------------
// Delete through the invoice window

// "Faturayı Sil": a fully settled invoice stays without a word; one with
// payment rows is refused on the notice panel; any other goes after the
// question, and the list no longer holds it.
TEST_P(Fatura_Ara, DeleteLeavesSettledAndPaidInvoicesAndDeletesOthers) {
  const qint64 settled = invoice({.no = 1, .kalan = 0});
  db->exec(L("UPDATE Satis_Islem SET Toplam_Fiyat=50, Genel_Toplam=50 WHERE Kayit_No=:h"), {{L("h"), settled}});
  const qint64 paid = invoice({.no = 2, .kalan = 30});
  payment(paid, "", 20);
  const qint64 plain = invoice({.no = 3, .kalan = 10});
  TFormSatis_Islem* inv = openInvoice();
  ASSERT_NE(inv, nullptr);
  const struct {
    const char* what;
    qint64 key;
    bool asked;
    const char* notice;
    bool deleted;
  } cases[] = {
      {"settled", settled, false, nullptr, false},
      {"with a payment row", paid, false, "Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!",
       false},
      {"plain", plain, true, "Fatura Sil: M1 Cari Kodlu Kayıt Silindi...!", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NoticeRecorder notices;
    dialogs::Script script;
    QList<double> after;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormFatura_Ara*>(&d);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      EXPECT_TRUE(w->TableIslem.locate(L("Kayit_No"), c.key));
      if (c.asked) dialogs::Script::current()->answer(dialogs::Answer::Yes);
      w->BitBtn3->click();
      after = numbers(w);
      press(Qt::Key_Escape);
      return w->result();
    });
    showActive(inv, inv->Ad);
    press(Qt::Key_F11);
    int questions = 0;
    for (const dialogs::Shown& s : script.shown()) {
      if (s.kind != dialogs::Kind::Question) continue;
      ++questions;
      EXPECT_EQ(s.text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?\n"
                          "Stok ve Cari deki Bütün Kayıtları Etkileyecek Bir İşlem yapıyorsunuz...!"));
      EXPECT_EQ(s.caption, L("Kayıt Sil"));
    }
    EXPECT_EQ(questions, c.asked ? 1 : 0);
    EXPECT_EQ(notices.notices, c.notice ? QStringList{L(c.notice)} : QStringList{});
    const int left = db->scalar(L("SELECT COUNT(*) FROM Satis_Islem WHERE Kayit_No=:h"), {{L("h"), c.key}}).toInt();
    EXPECT_EQ(left, c.deleted ? 0 : 1);
    const double no = db->scalar(L("SELECT Fatura_No FROM Satis_Islem WHERE Kayit_No=:h"), {{L("h"), c.key}}).toDouble();
    EXPECT_EQ(after.contains(no) && !c.deleted, !c.deleted);
  }
}

// ---------------------------------------------------------------------------
// All cash, reports, exports and keys

// "Hepsi Peşin (F9)" settles the row's invoice through the invoice window:
// its lines net cash, the grand total its down payment; a row with nothing
// open is left alone.
TEST_P(Fatura_Ara, AllCashSettlesTheRowsInvoiceThroughTheInvoiceWindow) {
  const qint64 open = invoice({.no = 1, .kalan = 100});
  const qint64 settled = invoice({.no = 2, .kalan = 0});
  for (qint64 h : {open, settled})
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Stok) "
               "VALUES (:h, :t, 'K1', 'Elma', 1, 'HAYIR')"),
             {{L("h"), h}, {L("t"), Islem_Faturali_Toptan_Satis}});
  TFormSatis_Islem* inv = openInvoice();
  ASSERT_NE(inv, nullptr);
  for (qint64 h : {open, settled}) {
    dialogs::Script script;
    bool enabled = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormFatura_Ara*>(&d);
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      enabled = w->BitBtn2->isEnabled() && w->BitBtn2->isVisible();
      EXPECT_TRUE(w->TableIslem.locate(L("Kayit_No"), h));
      press(Qt::Key_F9);
      EXPECT_EQ(w->TableIslem.value(L("Kayit_No")).toLongLong(), h) << "the list stays on the row";
      press(Qt::Key_Escape);
      return w->result();
    });
    showActive(inv, inv->Ad);
    press(Qt::Key_F11);
    EXPECT_TRUE(enabled);
    for (const dialogs::Shown& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
  const auto pesin = [this](qint64 h) {
    return db->scalar(L("SELECT Pesin FROM Satis_Alt WHERE Islem_No=:h"), {{L("h"), h}}).toString();
  };
  EXPECT_EQ(pesin(open), L("Net Peşin"));
  EXPECT_NE(pesin(settled), L("Net Peşin"));
}

// The list's report and its detailed one preview; the grid goes to a
// workbook; the current invoice alone goes to a document, after which the
// whole list is back.
TEST_P(Fatura_Ara, ReportsAndExportsOfTheList) {
  invoice({.no = 1});
  const qint64 second = invoice({.no = 2});
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Stok) "
             "VALUES (:h, :t, 'K1', 'Elmalar', 3, 'HAYIR')"),
           {{L("h"), second}, {L("t"), Islem_Faturali_Toptan_Satis}});
  TFormFatura_Ara* w = openList();
  ASSERT_NE(w, nullptr);
  for (Qt::Key key : {Qt::Key_F6, Qt::Key_F7}) {
    SCOPED_TRACE(int(key));
    dialogs::Script script;
    QString modal;
    script.onDialog([&modal](QDialog& d) {
      modal = d.objectName();
      return int(QDialog::Rejected);
    });
    showActive(w, w->dxDBGrid1->view());
    press(key);
    EXPECT_EQ(modal, L("RaporOnizleme"));
  }
  // "Diğer Dökümler": the screen's own extra templates to pick from, then
  // the report.
  db->exec(L("INSERT INTO Evrak_Dokum (Evrak_Adi, Islem_Turu, Dosya_Adi) VALUES ('Özel Liste', 'Islem Ara', 'Ozel')"));
  db->exec(L("INSERT INTO Evrak_Dokum (Evrak_Adi, Islem_Turu, Dosya_Adi) VALUES ('Başka', 'Toptan Satış', 'Baska')"));
  {
    dialogs::Script script;
    QStringList modals;
    int offered = 0;
    script.onDialog([&](QDialog& d) {
      modals << d.objectName();
      offered = w->ADOQueryEvrak_Dokum.recordCount();
      return int(QDialog::Accepted);
    });
    script.onDialog([&](QDialog& d) {
      modals << d.objectName();
      return int(QDialog::Rejected);
    });
    w->DigerDokumler1->trigger();
    EXPECT_EQ(modals, (QStringList{L("FormDeReAra"), L("RaporOnizleme")}));
    EXPECT_EQ(offered, 1);
  }
  QTemporaryDir dir;
  {
    dialogs::Script script;
    script.fileName(dir.filePath(L("liste.xlsx")));
    w->ExceleAktar1->trigger();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(L("liste.xlsx"))));
  }
  {
    ASSERT_TRUE(w->TableIslem.locate(L("Kayit_No"), second));
    dialogs::Script script;
    script.fileName(dir.filePath(L("tek.doc")));
    w->AktifKaydiDetayliWordeAktar1->trigger();
    QFile f(dir.filePath(L("tek.doc")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(L("Elmalar"))) << "the current invoice's lines";
    EXPECT_EQ(numbers(w), (QList<double>{1, 2}));
    EXPECT_EQ(w->TableIslem.value(L("Kayit_No")).toLongLong(), second);
  }
}

// F5 on the account asks the customer search, whose cancel empties the
// account, name and surname; Space in the grid asks the lines popup for the
// current invoice.
TEST_P(Fatura_Ara, KeysOpenThePickersAndTheLinesPopup) {
  const qint64 h = invoice({.no = 1});
  QVector<WindowRequest> asked;
  windows::registerWindow(L("TFormFat_Ara_Det"), [&](const WindowRequest& r) -> QWidget* {
    asked << r;
    return nullptr;
  });
  TFormFatura_Ara* w = openList();
  ASSERT_NE(w, nullptr);
  w->Edit1->setText(L("M1"));
  w->Edit3->setText(L("Ali"));
  {
    dialogs::Script script;
    QString picker;
    script.onDialog([&picker](QDialog& d) {
      picker = d.objectName();
      return int(QDialog::Rejected);
    });
    showActive(w, w->Edit3);
    press(Qt::Key_F5);
    EXPECT_EQ(picker, L("FormMusAra"));
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_TRUE(w->Edit3->text().isEmpty());
  }
  showActive(w, w->Edit4);
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), w->dxDBGrid1->view());
  press(Qt::Key_Space);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].key.toLongLong(), h);
  EXPECT_EQ(asked[0].caption, L("Detay Verileri"));
  EXPECT_EQ(asked[0].extra.value(L("params")).toMap().value(L("Kayit_No")).toLongLong(), h);
}

// "&Kapat" pressed with Alt+K, then a "…" picker of the search opened
// before the button's click comes (a button's press lasts a moment): the
// click lands inside the picker's own loop and ends the search there. The
// search is freed only once the picker has returned to the code that opened
// it, then goes with its frame, and nothing reaches the program's catch.
// Each "…" picker of the search, the profile's and the customer's, from
// both commands of the list.
TEST_P(Fatura_Ara, AClosePressedBeforeAPickerFreesTheSearchOnlyAfterThePick) {
  const struct {
    const char* command;
    QToolButton* TFormFatura_Ara::*button;
    const char* picker;
  } cases[] = {
      {"STOKRAPORLARIFA1Click", &TFormFatura_Ara::SpeedButton3, "FormFis_Tur_Ara"},
      {"FaturalemListesi1Click", &TFormFatura_Ara::SpeedButton3, "FormFis_Tur_Ara"},
      {"FaturalemListesi1Click", &TFormFatura_Ara::SpeedButton2, "FormMusAra"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.picker);
    QPointer<TFormFatura_Ara> w = openList(c.command);
    ASSERT_FALSE(w.isNull());
    const QPointer<QWidget> sub = w->parentWidget();
    showActive(w, w->dxDBGrid1->view());
    const int escaped = escapedCount();
    QString picker;
    bool wholeUnderThePick = false;
    {
      dialogs::Script script;
      script.onDialog([&](QDialog& d) {
        picker = d.objectName();
        // The picker's own loop, ended by the user a while after the click.
        QTimer::singleShot(400, &d, [&d] { d.reject(); });
        const int result = d.exec();
        wholeUnderThePick = !w.isNull() && !sub.isNull();
        return result;
      });
      press(Qt::Key_K, Qt::AltModifier);
      QTest::mouseClick((*w).*c.button, Qt::LeftButton);
    }
    EXPECT_EQ(picker, L(c.picker));
    EXPECT_TRUE(wholeUnderThePick);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull() && sub.isNull(), 2000);
    EXPECT_EQ(frame->childWindows(), QList<QWidget*>());
    EXPECT_EQ(escapedCount(), escaped);
  }
}

// Rows on their profile's colours (a colour text that is no number paints
// plainly), a row with nothing open teal with white text, a cancelled row on
// the settings' colour.
TEST_P(Fatura_Ara, RowsAreColouredByProfileOpenAmountAndCancellation) {
  db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Renk, Text_Renk) VALUES ('KIRMIZI', '255', '65280')"));
  db->exec(L("INSERT INTO Fis_Turu (Fis_Adi, Renk, Text_Renk) VALUES ('BOZUK', 'abc', 'x')"));
  const qint64 red = invoice({.no = 1, .kalan = 5});
  const qint64 broken = invoice({.no = 2, .kalan = 5});
  invoice({.no = 3, .kalan = 0});
  invoice({.no = 4, .kalan = 5, .iptal = "True"});
  db->exec(L("UPDATE Satis_Islem SET Faturalandi='KIRMIZI' WHERE Kayit_No=:h"), {{L("h"), red}});
  db->exec(L("UPDATE Satis_Islem SET Faturalandi='BOZUK' WHERE Kayit_No=:h"), {{L("h"), broken}});
  QScopedValueRollback<int> iptal(Ayar_Iptal_Fatura_Renk, 0xFF0000);  // blue, red in the low byte
  TFormFatura_Ara* w = openList();
  ASSERT_NE(w, nullptr);
  w->CheckBox1->setChecked(true);
  showActive(w, w->Edit3);
  press(Qt::Key_F11);
  ASSERT_EQ(numbers(w), (QList<double>{1, 2, 3, 4}));
  QAbstractItemModel* m = w->dxDBGrid1->model();
  const auto colour = [m](int row, int role) { return m->data(m->index(row, 1), role).value<QColor>(); };
  EXPECT_EQ(colour(0, Qt::BackgroundRole), QColor(255, 0, 0));
  EXPECT_EQ(colour(0, Qt::ForegroundRole), QColor(0, 255, 0));
  EXPECT_FALSE(colour(1, Qt::BackgroundRole).isValid());
  EXPECT_FALSE(colour(1, Qt::ForegroundRole).isValid());
  EXPECT_EQ(colour(2, Qt::BackgroundRole), QColor(0x00, 0x80, 0x80));
  EXPECT_EQ(colour(2, Qt::ForegroundRole), QColor(Qt::white));
  EXPECT_EQ(colour(3, Qt::BackgroundRole), QColor(0, 0, 255));
}

// "Fatura Kopyala (F8)" asks, then copies the row's invoice into a new one
// the invoice window shows; the list stays on the copied row.
TEST_P(Fatura_Ara, CopyMakesANewInvoiceWithTheLines) {
  db->exec(
      L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, Kalan_Mal) "
        "VALUES ('K1', 'Elma', 'Adet', 'False', 10, 'TL', 'Dahil Değil', 0)"));
  unit(L("K1"), L("Adet"), 1);
  const qint64 h = invoice({.no = 1, .kalan = 10});
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Stok, "
             "Sira_Numarasi) VALUES (:h, :t, 'K1', 'Elma', 2, 'Adet', 'HAYIR', 1)"),
           {{L("h"), h}, {L("t"), Islem_Faturali_Toptan_Satis}});
  TFormSatis_Islem* inv = openInvoice();
  ASSERT_NE(inv, nullptr);
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  qint64 current = 0;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormFatura_Ara*>(&d);
    if (!w) return int(QDialog::Rejected);
    showActive(w);
    EXPECT_TRUE(w->TableIslem.locate(L("Kayit_No"), h));
    press(Qt::Key_F8);
    current = w->TableIslem.value(L("Kayit_No")).toLongLong();
    press(Qt::Key_Escape);
    return w->result();
  });
  showActive(inv, inv->Ad);
  press(Qt::Key_F11);
  ASSERT_FALSE(script.shown().isEmpty());
  EXPECT_EQ(script.shown()[1].text, L("Faturayı Kopyalamak İstediğinize Eminmisiniz...?"));
  EXPECT_EQ(script.shown()[1].caption, L("Fatura Kopyala"));
  for (const dialogs::Shown& m : script.shown())
    if (m.kind != dialogs::Kind::Dialog && m.kind != dialogs::Kind::Question)
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 2);
  const qint64 copy = inv->belge->kayitNo();
  EXPECT_NE(copy, h);
  EXPECT_EQ(db->scalar(L("SELECT SUM(Miktar) FROM Satis_Alt WHERE Islem_No=:h"), {{L("h"), copy}}).toDouble(), 2.0);
  EXPECT_EQ(current, h);
}

}  // namespace
