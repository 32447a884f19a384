// The order and proforma windows as the program opens them from the main
// window, on a whole company of either engine: the windows of the program
// registered, the items K1 and K2 sold and bought at 10 TL plus 18 % VAT
// (K1 with its barcode), the customer M1, and the keys a user presses for a
// new document and its lines.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/LinePickFixture.h"
#include "fixtures/WindowKeys.h"
#include "invoices/InvoicesWindows.h"
#include "orders/OrdersWindows.h"
#include "orders/Siparis_Penceresi.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"

class OrderWindowTest : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    registerOrdersWindows();
    db->exec(L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', Islem_Kur='TL', "
               "Masraf='%', Satis_Fiyat='Satış Fiyatı1'"));
    DataModule2->TableSistem.requery();
    for (const char* kod : {"K1", "K2"}) {
      // Sold and bought at 10 TL plus 18 % VAT.
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, Kdv_Orani, "
                 "Alis_Fiyat1, Alis_Kur1, Alis_Fiyat2, Alis_Kur2, Alis_Kdv_Durum2, Alis_Kdv2, Barkod, Kalan_Mal) "
                 "VALUES (:k, :a, 'Adet', 'False', 10, 'TL', 'Dahil Değil', 18, 8, 'TL', 10, 'TL', 'Dahil Değil', 18, "
                 ":b, 0)"),
               {{L("k"), L(kod)}, {L("a"), kod == std::string("K1") ? L("Elma") : L("Armut")},
                {L("b"), kod == std::string("K1") ? L("8690001") : L("8690002")}});
      unit(L(kod), L("Adet"), 1);
    }
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('8690001', 'K1')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali', 'M1')"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
  }

  // The window the command opened, shown and active.
  Siparis_Penceresi* open(const char* command) {
    if (!frame) mainWindow();
    const QList<QWidget*> before = frame->childWindows();
    EXPECT_TRUE(frame->runCommand(L(command)));
    Siparis_Penceresi* w = nullptr;
    for (QWidget* c : frame->childWindows())
      if (!before.contains(c)) w = qobject_cast<Siparis_Penceresi*>(c);
    EXPECT_NE(w, nullptr) << command;
    if (w) showActive(w, w->Belge_No);
    return w;
  }
  static Dataset& h(Siparis_Penceresi* w) { return w->belge->TableSatis_Isl_Irs; }
  static Dataset& s(Siparis_Penceresi* w) { return w->belge->TableSatis_Alt_Irs; }
  static bool inWindow(QWidget* w) { return focused() && w->isAncestorOf(focused()); }

  // F8 with the customer search closed, the customer written as its choice
  // writes it, F2.
  static void newDocument(Siparis_Penceresi* w) {
    showActive(w, w->Belge_No);
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      press(Qt::Key_F8);
      EXPECT_TRUE(script.unused().isEmpty()) << "the customer search was not opened";
    }
    ASSERT_EQ(h(w).state(), DatasetState::Insert);
    for (const auto& [f, v] : SqlParams{{L("Musteri_No"), L("M1")}, {L("Ad"), L("Ali")}, {L("Cari_Kod"), L("M1")}})
      h(w).field(f).setValue(v);
    showActive(w, w->Belge_No);
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_FALSE(h(w).editing());
  }
  // Ins, K1 (or code) chosen in the stock search, the quantity typed into
  // the cell the search leaves, F2.
  static void newLine(Siparis_Penceresi* w, const char* miktar, const char* kod = "K1") {
    {
      dialogs::Script script;
      search(script, {L(kod)});
      press(Qt::Key_Insert);
      ASSERT_TRUE(script.unused().isEmpty()) << "the stock search was not opened";
    }
    ASSERT_TRUE(inWindow(w)) << "the focus left the window";
    // A key at a time: the first opens the cell's editor, the rest go into it.
    for (const QChar c : L(miktar)) typeIntoFocus(QString(c));
    press(Qt::Key_F2);
    ASSERT_FALSE(s(w).editing());
  }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  static void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
};
