// A whole company of each engine for the stock count windows: two
// warehouses (MERKEZ the default), the user P1, cards whose book quantities
// come from saved documents, and the count sheet opened by the main window's
// command with a body run inside it.
#pragma once
#include <QDate>
#include <functional>

#include "data/Globals.h"
#include "documents/LinePickFixture.h"
#include "stock/Stok_Sayim.h"

class SayimTest : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    Aktif_Personel_Kodu = QStringLiteral("P1");
    for (const char* d : {"MERKEZ", "D2"}) db->exec(L("INSERT INTO Depo (Depo) VALUES (:d)"), {{L("d"), L(d)}});
    DataModule2->TableDepo.close();
    db->exec(L("UPDATE Sistem SET Depo='MERKEZ'"));
    DataModule2->TableSistem.requery();
  }
  void TearDown() override {
    Aktif_Personel_Kodu.clear();
    LinePickTest::TearDown();
  }

  // A card in Adet with its group and brand.
  void item(const char* kod, const char* grup = "", const char* marka = "") {
    card(L(kod));
    unit(L(kod), L("Adet"), 1);
    db->exec(L("UPDATE Stok SET Mal_Grubu=:g, Marka=:m WHERE Mal_Kodu=:k"),
             {{L("g"), L(grup)}, {L("m"), L(marka)}, {L("k"), L(kod)}});
  }
  // A saved "Stok Artır" document of one line bringing qty into the warehouse.
  void booked(const char* kod, double qty, const char* depoKodu) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Kalan_Banka) VALUES ('Stok Artır', :d, 'False')"),
             {{L("d"), QDate(2026, 1, 5)}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    const qint64 satir = line(L("Stok Artır"), L(kod), qty, L("Adet"), L(depoKodu));
    db->exec(L("UPDATE Satis_Alt SET Islem_No=:n WHERE Kayit_No=:s"), {{L("n"), no}, {L("s"), satir}});
  }
  // A sheet row written directly.
  void sheetRow(const QString& kod, double book, double counted, const QString& depoKodu,
                const QString& birim = QStringLiteral("Adet"), const QString& kullanici = QStringLiteral("P1")) {
    db->exec(
        L("INSERT INTO Stok_Sayim_Islemi (Stok_Kodu, Stok_Adi, Birim, Gorunen_Kalan, Aktif_Stok, Fark, Stok_Grubu, "
          "Marka, Kullanici, Depo) VALUES (:k, :a, :b, :g, :s, :f, '', '', :u, :d)"),
        {{L("k"), kod},
         {L("a"), QString(kod + L(" adı"))},
         {L("b"), birim},
         {L("g"), book},
         {L("s"), counted},
         {L("f"), double(counted - book)},
         {L("u"), kullanici},
         {L("d"), depoKodu}});
  }
  void partial(const char* kod, double qty, const char* depoKodu, const char* kullanici = "P1") {
    db->exec(L("INSERT INTO Parcali_Sayim (Stok_Kodu, Stok_Adi, Miktar, Birim, Kullanici, Tarih, Depo) "
               "VALUES (:k, :a, :m, 'Adet', :u, :t, :d)"),
             {{L("k"), L(kod)},
              {L("a"), L(kod)},
              {L("m"), qty},
              {L("u"), L(kullanici)},
              {L("t"), QDate(2026, 1, 5)},
              {L("d"), L(depoKodu)}});
  }
  int count(const QString& sql) { return db->scalar(sql).toInt(); }

  // Queues the count sheet's handler (run `body` in it, then close it); the
  // caller queues the dialogs the body opens after it, then calls runSheet.
  static void onSheet(dialogs::Script& script, std::function<void(TFormStok_Sayim&)> body) {
    script.onDialog([body](QDialog& d) {
      auto* w = qobject_cast<TFormStok_Sayim*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      body(*w);
      w->BitBtnKapat->click();
      return w->result();
    });
  }
  void runSheet() {
    if (!frame) mainWindow();
    ASSERT_TRUE(frame->runCommand(L("dxBarButton49Click")));
  }
  // The sheet's rows as "code|warehouse|book|counted|difference", in code and warehouse order.
  QStringList sheet() {
    Dataset d(db.get(), L("SELECT Stok_Kodu, Depo, Gorunen_Kalan, Aktif_Stok, Fark FROM Stok_Sayim_Islemi "
                          "ORDER BY Stok_Kodu, Depo"));
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(d.field(L("Stok_Kodu")).asString(), d.field(L("Depo")).asString())
                 .arg(d.field(L("Gorunen_Kalan")).asFloat())
                 .arg(d.field(L("Aktif_Stok")).asFloat())
                 .arg(d.field(L("Fark")).asFloat());
    return out;
  }
  static void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty()) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }
};
