// The document-lines window "Detay Verileri" on a whole company of each
// engine: one window reused by the lists that ask for it (the customer
// card's statement, the invoice's delivery notes), a tool window that stays
// on top, its lines in their order with the current line's boxes, the keys
// that close it, and a statement whose parameters do not match refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>

#include "accounts/AccountsWindows.h"
#include "accounts/Musteri.h"
#include "accounts/MusteriSayfalari.h"
#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/DocumentsWindows.h"
#include "documents/FaturadakiIrsaliye.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "invoices/Fat_Ara_Det.h"
#include "invoices/InvoicesWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

class FatAraDet : public CompanyTest {
 protected:
  FatAraDet() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Extra_Goster='True'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Doviz) VALUES ('C1', 'K1', 'BİR', 'TL')"));
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Cins) VALUES ('K1', 'C1', 'BİR', 'Müşteri')"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
    registerDocumentsWindows();
    registerInvoicesWindows();
    Fiyat_Formati = L("#,##0.00");

    // Two invoices on the account's statement; the first took a delivery
    // note, whose lines the invoice's notes list shows.
    note = header("Toptan Satış");
    line(note, "N-K1", 1, 0);
    invoice1 = header("Faturalı Toptan Satış");
    line(invoice1, "A-K2", 2, note);
    line(invoice1, "A-K1", 1, note);
    invoice2 = header("Faturalı Toptan Satış");
    line(invoice2, "B-K1", 1, 0);
    int day = 0;
    for (qint64 n : {invoice1, invoice2})
      db->exec(L("INSERT INTO GCari (Car_Kod, Tarih, Borc, Alacak, Satir_Bakiye, Doviz, Kayit_Tur, Tur, Islem_Turu, "
                 "Ana_Table) VALUES ('K1', :t, 10, 0, 10, 'TL', 'A', 'Cari', 'Faturalı Toptan Satış', :a)"),
               {{L("t"), QDateTime(QDate(2026, 3, ++day), QTime(0, 0))}, {L("a"), double(n)}});
  }
  void TearDown() override {
    delete card;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Fiyat_Formati.clear();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  qint64 header(const char* kind) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Cari_Kod) VALUES (:k, 'K1')"), {{L("k"), L(kind)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  void line(qint64 islemNo, const char* item, int sira, qint64 irsaliye) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Mal_Adi, Sira_Numarasi, Miktar, Fiyat, Depo, Miktar_Birim, "
               "Irsaliye_no) VALUES (:i, :m, :a, :s, 2, 1234.5, 'MERKEZ', 'ADET', :n)"),
             {{L("i"), islemNo},
              {L("m"), L(item)},
              {L("a"), QString(L(item) + L(" ADI"))},
              {L("s"), sira},
              {L("n"), irsaliye > 0 ? QVariant(double(irsaliye)) : QVariant(QVariant::Double)}});
  }

  // The customer card on the account, its statement's grid focused.
  void openCard() {
    card = new TFormMusteri;
    showActive(card, card->pages.DBEdit3);
    ASSERT_TRUE(DataModule2->Musteri_Bul(L("C1"), true, L("Musteri_No")));
    card->statement->Extre_Ac(true);
    ASSERT_EQ(statement().recordCount(), 2);
  }
  Dataset& statement() { return card->statement->ADOQueryExtra(); }
  // F3 in the statement on the row of a document.
  void detailsFromStatement(qint64 document) {
    ASSERT_TRUE(statement().locate(L("Ana_Table"), double(document)));
    QApplication::setActiveWindow(card);
    card->statement->dxDBGrid1->view()->setFocus();
    press(Qt::Key_F3);
  }
  static QString lines() { return FormFat_Ara_Det ? listedColumn(FormFat_Ara_Det->ADOQueryDetay, L("Mal_Kodu")) : L("-"); }

  // A request as the invoice search sends it.
  static WindowRequest searchRequest(qint64 document) {
    WindowRequest r{L("TFormFat_Ara_Det")};
    r.showing = Showing::Separate;
    r.caption = L("Detay Verileri");
    r.key = document;
    r.extra[L("sql")] = Belge_Satir_Sorgusu();
    r.extra[L("params")] = QVariantMap{{L("Kayit_No"), document}};
    return r;
  }

  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  qint64 note = 0, invoice1 = 0, invoice2 = 0;
  TFormMusteri* card = nullptr;
};
BALMO_ON_BOTH_ENGINES(FatAraDet);

}  // namespace

// The statement's F3 opens the window on its document's lines; F3 on the
// next document and Space in the invoice's notes list read their lines
// into the same window; closing the notes list closes it.
TEST_P(FatAraDet, OneWindowServesEveryListThatAsks) {
  openCard();
  detailsFromStatement(invoice1);
  QPointer<TFormFat_Ara_Det> window = FormFat_Ara_Det;
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isWindow());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_EQ(window->windowTitle(), L("Detay Verileri"));
  EXPECT_EQ(lines(), L("A-K1,A-K2"));  // in their order on the document

  detailsFromStatement(invoice2);
  EXPECT_EQ(FormFat_Ara_Det, window.data());
  EXPECT_EQ(lines(), L("B-K1"));

  WindowRequest notes{L("TFormFaturadakiIrsaliye")};
  notes.showing = Showing::Modal;
  notes.key = invoice1;
  notes.owner = card;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& list = dynamic_cast<TFormFaturadakiIrsaliye&>(d);
    showActive(&list, list.dxDBGrid1->view());
    EXPECT_EQ(list.QueryFAturakiIrsaliye.recordCount(), 1);
    press(Qt::Key_Space);
    EXPECT_EQ(FormFat_Ara_Det, window.data());
    EXPECT_EQ(lines(), L("N-K1"));
    list.BitBtn2->click();
    return list.result();
  });
  windows::exec(notes);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
  EXPECT_EQ(FormFat_Ara_Det, nullptr);
}

// The columns, the current line's boxes and the price format; Kapat, Esc
// and Space in the grid each close the window, which a new request then
// makes again.
TEST_P(FatAraDet, TheLinesAndTheKeysThatClose) {
  const struct {
    const char* what;
    std::function<void(TFormFat_Ara_Det&)> close;
  } cases[] = {
      {"Kapat", [](TFormFat_Ara_Det& w) { w.BitBtn1->click(); }},
      {"Esc", [](TFormFat_Ara_Det&) { press(Qt::Key_Escape); }},
      {"Space in the grid", [](TFormFat_Ara_Det&) { press(Qt::Key_Space); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(windows::open(searchRequest(invoice1)), FormFat_Ara_Det);
    QPointer<TFormFat_Ara_Det> w = FormFat_Ara_Det;
    ASSERT_TRUE(w);
    showActive(w, w->dxDBGrid1->view());
    QStringList captions;
    for (const GridColumn& col : w->dxDBGrid1->columns()) captions << col.caption;
    EXPECT_EQ(captions.join(L(",")),
              L("Stok Kodu,Stok Adı,Miktar,Fiyat,Döviz,İsk1,Kdvsiz Kalan,Kdv,Kdv Durum,Kalan"));
    w->ADOQueryDetay.first();
    EXPECT_EQ(w->DBEdit1->text(), L("A-K1 ADI"));
    EXPECT_EQ(w->DBEdit2->text(), L("MERKEZ"));
    EXPECT_EQ(w->DBEdit3->text(), L("ADET"));
    EXPECT_EQ(w->ADOQueryDetay.field(L("Fiyat")).displayText(), L("1.234,50"));
    press(Qt::Key_Down);
    EXPECT_EQ(w->DBEdit1->text(), L("A-K2 ADI"));
    screenshot(*w, "fat_ara_det");
    c.close(*w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(FormFat_Ara_Det, nullptr);
  }
}

// A statement whose parameters do not match what is handed is refused with
// a message before anything opens; an open window keeps its lines.
TEST_P(FatAraDet, AStatementWithParametersThatDoNotMatchIsRefused) {
  WindowRequest missing = searchRequest(invoice1);
  missing.extra[L("params")] = QVariantMap{};
  WindowRequest extra = searchRequest(invoice1);
  extra.extra[L("params")] = QVariantMap{{L("Kayit_No"), invoice1}, {L("Tarih"), QDate(2026, 3, 1)}};
  for (const WindowRequest* r : {&missing, &extra}) {
    dialogs::Script script;
    EXPECT_EQ(windows::open(*r), nullptr);
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(FormFat_Ara_Det, nullptr);
  }
  windows::open(searchRequest(invoice2));
  ASSERT_TRUE(FormFat_Ara_Det);
  {
    dialogs::Script script;
    EXPECT_EQ(windows::open(missing), nullptr);
    EXPECT_EQ(script.shown().size(), 1);
  }
  EXPECT_EQ(lines(), L("B-K1"));
  FormFat_Ara_Det->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
