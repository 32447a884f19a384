// The serial exchange of a repair line on a whole company of each engine,
// opened by name over the incoming repair window as the tracking window
// opens it and driven with its keys, under both serial schemes: the
// register's refusals change nothing, the supplier's unit takes the faulty
// one's place everywhere, a unit from own stock is sold in its place to this
// customer alone (with the faulty unit's sale values, 0 without them) while
// the faulty one returns to stock, and a failure on the way takes every
// change back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Alt.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Formu.h"
#include "service/Seri_Degisim.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

class SeriDegisim : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(
        L("UPDATE Sistem SET Islem_Kur='TL', Kdv=18, Kdv_Durum='Dahil', Tkn_Srv_Snr_Ftr='False', "
          "Seri_no_Yeni='False'"));
    currencies(false);
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('K1', 'LAZER YAZICI')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('K2', 'TARAYICI')"));
    // The documents the serial movements belong to: bought from the
    // supplier, sold to the repair customer C1 and to another customer C2.
    satirAlis = document("CS", "Faturalı Alış");
    satirC1 = document("C1", "Faturalı Toptan Satış");
    satirC2 = document("C2", "Faturalı Toptan Satış");
    // An earlier form with a line of the same unit and one of another item
    // with the same serial; then the customer's form, current when the
    // repair window opens, with the faulty unit E1 and a unit E2 whose
    // register row has no sale values.
    const qint64 onceki = form("F0");
    satirOnceki = line(onceki, "K1", "E1", 0);
    satirBaska = line(onceki, "K2", "E1", 0);
    formNo = form("F1");
    satirE1 = line(formNo, "K1", "E1", satirC1);
    satirE2 = line(formNo, "K1", "E2", 88);
    seedSerials();
    registerWindows();
  }

  qint64 document(const char* cari, const char* tur) {
    db->exec(L("INSERT INTO Satis_Islem (Cari_Kod, Islem_Turu, Fatura_No) VALUES (:c, :t, 1)"),
             {{L("c"), L(cari)}, {L("t"), L(tur)}});
    const qint64 belge = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Islem_Turu, Miktar, Stok) VALUES (:n, 'K1', :t, 1, "
               "'HAYIR')"),
             {{L("n"), belge}, {L("t"), L(tur)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  qint64 form(const char* anahtar) {
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Car_Kod, Tamamlandi, "
               "Servis_Ucr, Teknik_Servis_Bedeli, Srv_Ucreti, Yol_Ucreti) VALUES ('Gelen Ariza', 1, :a, 'M1', 'C1', "
               "'False', 0, 0, 0, 0)"),
             {{L("a"), L(anahtar)}});
    return db->scalar(L("SELECT Kayit_no FROM Ariza_Form WHERE Cari_Kod=:a"), {{L("a"), L(anahtar)}}).toLongLong();
  }
  qint64 line(qint64 sira, const char* kod, const char* seri, qint64 satis) {
    db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Kodu, Mal_Adi, Seri_No, Satis_Islem_No, Sat_Dov, Islem_Turu) "
               "VALUES (:s, :k, 'LAZER YAZICI', :e, :n, 'USD', 'Gelen Ariza')"),
             {{L("s"), sira}, {L("k"), L(kod)}, {L("e"), L(seri)}, {L("n"), satis}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Ariza_Alt")).toLongLong();
  }

  // The serial rows of both schemes and the register, as every case starts.
  void seedSerials() {
    for (const char* t : {"Seri_No", "Seri_No_Yeni", "Barkod"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    struct Hareket {
      const char* kod;
      const char* seri;
      qint64 satir;
      const char* cari;
      const char* tip;
    };
    for (const Hareket& h : {Hareket{"K1", "E1", satirAlis, "CS", "+"}, Hareket{"K1", "E1", satirC1, "C1", "-"},
                             Hareket{"K1", "E1", satirC2, "C2", "-"}, Hareket{"K2", "E1", satirC1, "C1", "-"},
                             Hareket{"K1", "Y1", satirAlis, "CS", "+"}}) {
      db->exec(L("INSERT INTO Seri_No (Mal_Kodu, Seri_no, Cari_Kod, Islem_No) VALUES (:k, :s, :c, :n)"),
               {{L("k"), L(h.kod)}, {L("s"), L(h.seri)}, {L("c"), L(h.cari)}, {L("n"), h.satir}});
      db->exec(L("INSERT INTO Seri_No_Yeni (Urun_Kodu, Seri_No_Yeni, Islem_Tipi, Islem_No) VALUES (:k, :s, :t, :n)"),
               {{L("k"), L(h.kod)}, {L("s"), L(h.seri)}, {L("t"), L(h.tip)}, {L("n"), h.satir}});
    }
    // Y9: a unit only the newer scheme's movements know.
    db->exec(L("INSERT INTO Seri_No_Yeni (Urun_Kodu, Seri_No_Yeni, Islem_Tipi, Islem_No) VALUES ('K1', 'Y9', '+', "
               ":n)"),
             {{L("n"), satirAlis}});
    db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum, Satis_Fiyat, Satis_Kur, Satis_TL, Satis_Numara) VALUES "
               "('E1', 'K1', 'False', 100, 'USD', 3000, :n)"),
             {{L("n"), satirC1}});
    db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum) VALUES ('E2', 'K1', 'False')"));
    db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum) VALUES ('Y1', 'K1', 'True')"));
    db->exec(
        L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum, Satis_Fiyat, Satis_Kur, Satis_TL) VALUES "
          "('Y2', 'K1', 'False', 50, 'TL', 50)"));
    db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum) VALUES ('Y3', 'K2', 'True')"));
    db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum) VALUES ('Y4', 'K1', 'True')"));
    db->exec(L("UPDATE Ariza_Alt SET Aciklama=NULL"));
    db->exec(L("UPDATE Ariza_Alt SET Seri_No='E1' WHERE Kayit_no<>:n"), {{L("n"), satirE2}});
  }

  void useScheme(bool yeni) {
    db->exec(L("UPDATE Sistem SET Seri_no_Yeni=:y"), {{L("y"), yeni ? L("True") : L("False")}});
    DataModule2->TableSistem.requery();
  }

  // The request of the tracking window's "Ürün Değişim" for a line of the
  // customer's form.
  WindowRequest request(QWidget* owner, qint64 satir, const char* seri) const {
    WindowRequest r{L("TFormSeri_Degisim")};
    r.showing = Showing::Modal;
    r.owner = owner;
    r.key = satir;
    r.extra[L("Sira_No")] = formNo;
    r.extra[L("Mal_Kodu")] = L("K1");
    r.extra[L("Mal_Adi")] = L("LAZER YAZICI");
    r.extra[L("Seri_No")] = L(seri);
    r.extra[L("Car_Kod")] = L("C1");
    return r;
  }

  // The window opened by the request and driven by drive; the result.
  static int exchange(dialogs::Script& script, const WindowRequest& r,
                      const std::function<void(TFormSeri_Degisim&)>& drive) {
    script.onDialog([drive](QDialog& d) {
      auto* f = qobject_cast<TFormSeri_Degisim*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      drive(*f);
      if (f->isVisible()) press(Qt::Key_Escape);
      return f->result();
    });
    return windows::exec(r);
  }

  // "Ürün Değiştir" as the user reaches it: the serial typed, Enter to the
  // box, Space to tick or clear it, Enter to the button and Enter on it.
  static void typeAndPress(TFormSeri_Degisim& f, const char* yeni, bool saglayicidan) {
    retype(f.Edit1, L(yeni));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), f.CheckBox1);
    if (f.CheckBox1->isChecked() != saglayicidan) press(Qt::Key_Space);
    EXPECT_EQ(f.CheckBox1->isChecked(), saglayicidan);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), f.BitBtn1);
    press(Qt::Key_Return);
  }

  // A statement's rows as stored: numbers in their shortest form, NULL as
  // "-", cells joined by " " and rows by "; ".
  QString rows(const QString& sql, const SqlParams& params = {}) {
    QStringList out;
    QSqlQuery& q = db->run(sql, params);
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.record().count(); ++i) {
        const QVariant v = q.value(i);
        bool number = false;
        const double d = v.toDouble(&number);
        cells << (v.isNull()                               ? L("-")
                  : number && v.type() != QVariant::String ? QString::number(d, 'g', 15)
                                                           : v.toString());
      }
      out << cells.join(L(" "));
    }
    db->release(q);
    return out.join(L("; "));
  }
  QString rows(const char* sql) { return rows(L(sql)); }
  QString seriNo() { return rows("SELECT Mal_Kodu, Seri_no, Cari_Kod FROM Seri_No ORDER BY Kayit_no"); }
  QString seriNoYeni() {
    return rows("SELECT Urun_Kodu, Seri_No_Yeni, Islem_Tipi FROM Seri_No_Yeni ORDER BY Kayit_no");
  }
  // The register row of a serial: item, state, price, currency, local
  // amount, sale line.
  QString barkod(const char* seri) {
    return rows(L("SELECT Stok_Kodu, Durum, Satis_Fiyat, Satis_Kur, Satis_TL, Satis_Numara FROM Barkod WHERE "
                  "Barkod=:b"),
                {{L("b"), L(seri)}});
  }
  QString everything() {
    return seriNo() + L(" | ") + seriNoYeni() + L(" | ") +
           rows(
               "SELECT Barkod, Stok_Kodu, Durum, Satis_Fiyat, Satis_Kur, Satis_TL, Satis_Numara FROM Barkod ORDER "
               "BY Barkod") +
           L(" | ") + rows("SELECT Kayit_no, Mal_Kodu, Seri_No, Aciklama FROM Ariza_Alt ORDER BY Kayit_no");
  }
  QString lineOf(qint64 satir) {
    return rows(L("SELECT Seri_No, COALESCE(Aciklama, '-') FROM Ariza_Alt WHERE Kayit_no=:n"), {{L("n"), satir}});
  }
  qint64 satirAlis = 0, satirC1 = 0, satirC2 = 0;
  qint64 formNo = 0, satirE1 = 0, satirE2 = 0, satirOnceki = 0, satirBaska = 0;
};
BALMO_ON_BOTH_ENGINES(SeriDegisim);

const char* const kQuestion = "Değişim: Seri Numarasını Değiştirmek İstediğinize Eminisiniz...?";

}  // namespace

// Every refusal of the register, under both schemes, in the window opened
// with no more than its owner (the repair window's current line then): the
// message, and nothing written. An empty serial does nothing; the question
// answered No writes nothing either. Without a repair window above its
// owner the window does not open.
TEST_P(SeriDegisim, TheRegisterRefusesAndNothingChanges) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->form.kayitNo(), formNo);
  ASSERT_EQ(valueOf(w->form.TableAriza_Alt, L("Kayit_no")).toLongLong(), satirE1);
  struct Case {
    bool yeni;
    const char* seri;
    bool saglayicidan;
    const char* message;  // nullptr: the question comes (answered No)
  };
  const Case cases[] = {
      {false, "", true, ""},
      {false, "Y1", true, "Seri No: Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!"},
      {false, "Y9", true, nullptr},  // the older scheme's register does not know it
      {true, "Y9", true, "Seri No: Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!"},
      {true, "Y1", true, "Seri No: Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!"},
      {false, "y1", true, "Seri No: Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!"},
      {false, "YOK", false, "Olmayan Stok:  Seri Numarasına Rastlanamadı...!"},
      {true, "YOK", false, "Olmayan Stok:  Seri Numarasına Rastlanamadı...!"},
      {false, "Y3", false, "Seri No: Belirtilen Seri Nosu Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!"},
      {true, "Y3", false, "Seri No: Belirtilen Seri Nosu Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!"},
      {false, "Y2", false, "Seri No: Y2 Seri Numaralı Mal Stokta Kalmadı...!"},
      {true, "Y2", false, "Seri No: Y2 Seri Numaralı Mal Stokta Kalmadı...!"},
      {false, "E1", false, "Seri No: E1 Seri Numaralı Mal Stokta Kalmadı...!"},
      {false, "O'NEIL", false, "Olmayan Stok:  Seri Numarasına Rastlanamadı...!"},
      {true, "O'NEIL", true, nullptr},
      {true, "Y1", false, nullptr},
  };
  const QString before = everything();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.seri) + (c.yeni ? " yeni" : " eski") + (c.saglayicidan ? " tedarikçi" : " stok"));
    useScheme(c.yeni);
    dialogs::Script script;
    if (!c.message) script.answer(dialogs::Answer::No);
    WindowRequest r{L("TFormSeri_Degisim")};
    r.showing = Showing::Modal;
    r.owner = w;
    exchange(script, r, [&](TFormSeri_Degisim& f) {
      EXPECT_EQ(f.LabelStok_Kodu->text(), L("K1"));
      EXPECT_EQ(f.LabelSeri_No->text(), L("E1"));
      EXPECT_EQ(f.LabelCari_Kod->text(), L("C1"));
      EXPECT_FALSE(f.LabelCari_Kod->isVisible());
      EXPECT_EQ(focused(), f.Edit1);
      typeAndPress(f, c.seri, c.saglayicidan);
      EXPECT_TRUE(f.isVisible());
    });
    const QStringList expected = !c.message   ? QStringList{L(kQuestion)}
                                 : *c.message ? QStringList{L(c.message)}
                                              : QStringList{};
    EXPECT_EQ(messages(script), expected);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(everything(), before);
  }
  {
    dialogs::Script script;
    EXPECT_EQ(windows::exec(request(nullptr, satirE1, "E1")), int(QDialog::Rejected));
    EXPECT_TRUE(script.shown().isEmpty());
  }
  expectInvariants();
}

// From the supplier: every movement row of E1 for the item under the scheme
// in use (the other scheme's rows are left alone), the register row and
// every repair line of the unit take Y; rows of another item with the same
// serial keep it; the note goes on the line through the form, whose line
// shows the new serial.
TEST_P(SeriDegisim, TheSuppliersUnitReplacesTheFaultyOneEverywhere) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  for (const bool yeni : {false, true}) {
    SCOPED_TRACE(yeni ? "yeni" : "eski");
    seedSerials();
    w->form.TableAriza_Form.requery();
    useScheme(yeni);
    const QString eskiHareket = L("K1 E1 CS; K1 E1 C1; K1 E1 C2; K2 E1 C1; K1 Y1 CS");
    const QString eskiYeni = L("K1 E1 +; K1 E1 -; K1 E1 -; K2 E1 -; K1 Y1 +; K1 Y9 +");
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    exchange(script, request(w, satirE1, "E1"), [&](TFormSeri_Degisim& f) {
      typeAndPress(f, "YENİ'1", true);
      if (!yeni) screenshot(&f, "Seri_Degisim");
    });
    EXPECT_EQ(messages(script), QStringList{L(kQuestion)});
    EXPECT_EQ(seriNo(), yeni ? eskiHareket : L("K1 YENİ'1 CS; K1 YENİ'1 C1; K1 YENİ'1 C2; K2 E1 C1; K1 Y1 CS"));
    EXPECT_EQ(seriNoYeni(), yeni ? L("K1 YENİ'1 +; K1 YENİ'1 -; K1 YENİ'1 -; K2 E1 -; K1 Y1 +; K1 Y9 +") : eskiYeni);
    EXPECT_EQ(barkod("E1"), QString());
    EXPECT_EQ(barkod("YENİ'1"), QStringLiteral("K1 False 100 USD 3000 %1").arg(satirC1));
    const QString not_ = L("E1 Seri Numaralı Ürün YENİ'1 Ürünüyle Değiştirildi");
    EXPECT_EQ(lineOf(satirE1), L("YENİ'1 ") + not_);
    EXPECT_EQ(lineOf(satirOnceki), L("YENİ'1 -"));
    EXPECT_EQ(lineOf(satirBaska), L("E1 -"));
    EXPECT_EQ(lineOf(satirE2), L("E2 -"));
    Dataset& a = w->form.TableAriza_Alt;
    EXPECT_FALSE(a.editing());
    EXPECT_EQ(valueOf(a, L("Kayit_no")).toLongLong(), satirE1);
    EXPECT_EQ(textOf(a, L("Seri_No")), L("YENİ'1"));
    EXPECT_EQ(textOf(a, L("Aciklama")), not_);
    expectInvariants();
  }
}

// From own stock, as a table of faulty units: only the customer's movement
// rows of the unit take Y (the other customer's and the purchase keep E);
// Y is sold with E's sale values and the line's sale line (0 and an empty
// currency when E's register row has none), E returns to stock unsold, and
// the line keeps E with the note. A second exchange of the same line in the
// same window is refused: the faulty unit is in stock now.
TEST_P(SeriDegisim, AUnitFromOwnStockIsSoldInTheFaultyOnesPlace) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  struct Case {
    bool yeni;
    const char* seri;
    const char* yazilan;  // Y as typed: the register's spelling is kept
    const char* satis;    // Y's register row after the exchange, without its sale line
    qint64 numara;
  };
  const Case cases[] = {
      {false, "E1", "Y1", "K1 False 100 USD 3000", satirC1},
      {true, "E1", "y1", "K1 False 100 USD 3000", satirC1},
      {false, "E2", "y1", "K1 False 0  0", 88},
      {true, "E2", "Y1", "K1 False 0  0", 88},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.seri) + (c.yeni ? " yeni" : " eski"));
    seedSerials();
    w->form.TableAriza_Form.requery();
    useScheme(c.yeni);
    const bool e1 = QLatin1String(c.seri) == QLatin1String("E1");
    const qint64 satir = e1 ? satirE1 : satirE2;
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    exchange(script, request(w, satir, c.seri), [&](TFormSeri_Degisim& f) {
      EXPECT_EQ(f.LabelSeri_No->text(), L(c.seri));
      typeAndPress(f, c.yazilan, false);
      // Once more in the same window: the faulty unit is in stock now.
      typeAndPress(f, "Y4", false);
    });
    EXPECT_EQ(
        messages(script),
        (QStringList{L(kQuestion), QStringLiteral("Seri No: %1 Seri Numaralı Mal Zaten Stokta...!").arg(L(c.seri))}));
    EXPECT_EQ(barkod("Y4"), L("K1 True - - - -"));
    if (e1) {
      const QString eski = L("K1 E1 CS; K1 E1 C1; K1 E1 C2; K2 E1 C1; K1 Y1 CS");
      const QString eskiYeni = L("K1 E1 +; K1 E1 -; K1 E1 -; K2 E1 -; K1 Y1 +; K1 Y9 +");
      EXPECT_EQ(seriNo(), c.yeni ? eski : L("K1 E1 CS; K1 Y1 C1; K1 E1 C2; K2 E1 C1; K1 Y1 CS"));
      EXPECT_EQ(seriNoYeni(), c.yeni ? L("K1 E1 +; K1 Y1 -; K1 E1 -; K2 E1 -; K1 Y1 +; K1 Y9 +") : eskiYeni);
    }
    EXPECT_EQ(barkod("Y1"), QStringLiteral("%1 %2").arg(L(c.satis)).arg(c.numara));
    EXPECT_EQ(barkod(c.seri), L("K1 True 0  0 0"));
    EXPECT_EQ(lineOf(satir), QStringLiteral("%1 %1 Seri Numaralı Ürün Y1 Ürünüyle Değiştirildi").arg(L(c.seri)));
    EXPECT_EQ(lineOf(satirOnceki), L("E1 -"));
    EXPECT_EQ(textOf(w->form.TableAriza_Alt, L("Aciklama")),
              QStringLiteral("%1 Seri Numaralı Ürün Y1 Ürünüyle Değiştirildi").arg(L(c.seri)));
    expectInvariants();
  }
}

// A write the database refuses at the end of the exchange (the note on the
// line) takes back the movement rows and both register rows written before
// it: nothing of the exchange is left, and the form's line is not left in
// editing.
TEST_P(SeriDegisim, AFailureOnTheWayLeavesNothing) {
  if (GetParam() == Engine::SQLite) {
    db->exec(L("CREATE TRIGGER Not_Reddi BEFORE UPDATE ON Ariza_Alt BEGIN SELECT RAISE(ABORT, 'dur'); END"));
  } else {
    db->exec(
        L("CREATE FUNCTION Not_Reddi() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
          "'dur'; END $$"));
    db->exec(L("CREATE TRIGGER Not_Reddi BEFORE UPDATE ON Ariza_Alt FOR EACH ROW EXECUTE FUNCTION Not_Reddi()"));
  }
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const QString before = everything();
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  exchange(script, request(w, satirE1, "E1"), [&](TFormSeri_Degisim& f) { typeAndPress(f, "Y1", false); });
  const QStringList shown = messages(script);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0], L(kQuestion));
  EXPECT_TRUE(shown[1].contains(L("dur"))) << shown[1].toStdString();
  EXPECT_EQ(everything(), before);
  Dataset& a = w->form.TableAriza_Alt;
  EXPECT_FALSE(a.editing());
  EXPECT_EQ(textOf(a, L("Aciklama")), QString());
  expectInvariants();
}

// The tracking window's "Ürün Değişim" opens the exchange on its current
// line, as the program does: the window shows that line's values, a unit
// from own stock replaces the faulty one, and the tracking window shows
// the note on its line afterwards.
TEST_P(SeriDegisim, TheTrackingWindowsExchangeCarriesItOut) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const QString note = L("E2 Seri Numaralı Ürün Y1 Ürünüyle Değiştirildi");
  dialogs::Script script;
  bool tracked = false, exchanged = false;
  script.onDialog([&](QDialog& d) {
    auto* t = qobject_cast<TFormAriza_Alt*>(&d);
    EXPECT_NE(t, nullptr) << d.objectName().toStdString();
    if (!t) return int(QDialog::Rejected);
    tracked = true;
    showActive(t);
    Dataset& a = t->form.TableAriza_Alt;
    EXPECT_TRUE(a.locate(L("Kayit_no"), satirE2));
    script.answer(dialogs::Answer::Yes);
    script.onDialog([&](QDialog& e) {
      auto* f = qobject_cast<TFormSeri_Degisim*>(&e);
      EXPECT_NE(f, nullptr) << e.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      exchanged = true;
      showActive(f);
      EXPECT_EQ(f->LabelStok_Kodu->text(), L("K1"));
      EXPECT_EQ(f->LabelStok_Adi->text(), L("LAZER YAZICI"));
      EXPECT_EQ(f->LabelSeri_No->text(), L("E2"));
      EXPECT_EQ(f->LabelCari_Kod->text(), L("C1"));
      typeAndPress(*f, "Y1", false);
      if (f->isVisible()) press(Qt::Key_Escape);
      return f->result();
    });
    t->BtnDegisim->click();
    EXPECT_EQ(valueOf(a, L("Kayit_no")).toLongLong(), satirE2);
    EXPECT_FALSE(a.editing());
    EXPECT_EQ(t->DBMemoAciklama->toPlainText(), note);
    return int(QDialog::Rejected);
  });
  w->ArizaTakip1->trigger();
  EXPECT_TRUE(tracked);
  EXPECT_TRUE(exchanged);
  EXPECT_EQ(messages(script), QStringList{L(kQuestion)});
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(barkod("Y1"), L("K1 False 0  0 88"));
  EXPECT_EQ(barkod("E2"), L("K1 True 0  0 0"));
  EXPECT_EQ(lineOf(satirE2), L("E2 ") + note);
  EXPECT_EQ(lineOf(satirE1), L("E1 -"));
  expectInvariants();
}
