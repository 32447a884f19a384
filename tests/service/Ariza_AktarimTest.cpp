// The repair transfer window on a whole company of each engine, opened from
// the repair window's "Dışardan Veri Alma Sistemi" as the user opens it, with
// a second company database of this program as its source: the cards this
// company lacks are copied once through the shared card datasets (their
// rules run), the forms not yet marked with the source's number are handed
// to the copy of one form in the source's order and a refusal ends the run
// naming the form; the source rows are added, changed and deleted through the
// window without a password in the company database; an unreadable or
// unreachable source copies nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Passwords.h"
#include "fixtures/CompanyTemplate.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Aktarim.h"
#include "service/Ariza_Form.h"

namespace {

struct AktCall {
  qint64 kayitNo;
  QString makine;
};

class ArizaAktarim : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    settings();
    currencies(false);
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='1', Satis_Tipi='False'"));
    db->exec(L("UPDATE Baslangic SET Ariza_Form_No=0, Barkod_Deger=5000"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M1', 'C1', 'BURADAKİ', 'AD')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Barkod) VALUES ('S2', 'BURADAKİ MAL', 'B2')"));

    source = fixtures::newCompanyFromTemplate(GetParam(), sourceDir.path());
    ASSERT_FALSE(source.company.isEmpty());
    Connection s(source.company);
    s.open();
    // Customers: one this company has under the same number (in other
    // letters), two it lacks, one with a quote in its name.
    s.exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Tel) VALUES ('m1', 'C1', 'ORADAKİ', 'AD', '1')"));
    s.exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Tel, Vade_Opsiyon) "
             "VALUES ('M2', 'C2', :ad, 'DEMİR', '222', 15)"),
           {{L("ad"), L("O'NEİL LTD")}});
    s.exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('M3', 'C3', 'ÜÇÜNCÜ', 'KİŞİ')"));
    // Stock: one with no barcode and no VAT rate or dates (the new card's
    // defaults), one this company has, one with its own values.
    s.exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Barkod, Birim) VALUES ('S1', 'BARKODSUZ', '', 'KUTU')"));
    s.exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Barkod) VALUES ('S2', 'ORADAKİ MAL', 'X2')"));
    s.exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Barkod, Birim, Kdv_Orani, Son_Alis_Tar) "
             "VALUES ('S3', 'KENDİ DEĞERLİ', 'B3', 'ADET', 8, :t)"),
           {{L("t"), QDateTime(QDate(2024, 5, 6), QTime(0, 0))}});
    for (int i = 0; i < 3; ++i)
      s.exec(L("INSERT INTO Ariza_Form (Islem_Turu, Musteri_no) VALUES ('Gelen Ariza', 'M2')"));
    QSqlQuery& q = s.run(L("SELECT Kayit_no FROM Ariza_Form ORDER BY Kayit_no"), {});
    while (q.next()) sourceForms << q.value(0).toLongLong();
    s.release(q);

    registerWindows();
  }

  void TearDown() override {
    closeFrame();
    ArizaTest::TearDown();
    for (const QString& c : {source.company, source.report}) {
      if (c.isEmpty()) continue;
      try {
        dropTestDatabase(c);
      } catch (const DatabaseError& e) {
        ADD_FAILURE() << e.message().toStdString();
      }
    }
  }

  qint64 addSourceRow(const QString& computer, const QString& text) {
    db->exec(L("INSERT INTO Online_Bilgisayarlar (Bilgisayar_Adi, Veri_Tablosu_Adi, Baglanti_Kodu) "
               "VALUES (:b, 'FIRMA', :k)"),
             {{L("b"), computer}, {L("k"), text}});
    return db->scalar(L("SELECT Kayit_no FROM Online_Bilgisayarlar WHERE Bilgisayar_Adi = :b"), {{L("b"), computer}})
        .toLongLong();
  }

  int count(const char* sql, const SqlParams& p = {}) { return db->scalar(L(sql), p).toInt(); }

  // The transfer window as the repair window's item opens it, handed to body
  // while it shows; the answers body needs are queued on script.
  void withWindow(dialogs::Script& script, const std::function<void(TFormAriza_Aktarim&)>& body) {
    TFormAriza_Form* w = open();
    ASSERT_NE(w, nullptr);
    bool shown = false;
    script.onDialog([&](QDialog& d) {
      auto* a = qobject_cast<TFormAriza_Aktarim*>(&d);
      EXPECT_NE(a, nullptr) << d.objectName().toStdString();
      if (!a) return int(QDialog::Rejected);
      shown = true;
      showActive(a);
      body(*a);
      return int(QDialog::Rejected);
    });
    w->VeriAlma1->trigger();
    EXPECT_TRUE(shown);
  }

  // The picker's answer: the row of the computer named, found by typing
  // its beginning and chosen with Enter.
  static std::function<int(QDialog&)> picks(const QString& computer, QString* caption = nullptr) {
    return [computer, caption](QDialog& d) {
      if (caption) *caption = d.windowTitle();
      showActive(&d);
      typeIntoFocus(computer);
      press(Qt::Key_Return);
      press(Qt::Key_Return);
      return d.result();
    };
  }

  // The copy of one form replaced by a recorder that marks the form here as
  // the copy does, or refuses the form numbered refuse.
  void recordCopies(TFormAriza_Aktarim& a, qint64 refuse = -1) {
    a.formuAktar = [this, refuse, &a](Connection& kaynak, qint64 no, const QString& makine, QWidget* owner) -> qint64 {
      EXPECT_EQ(kaynak.connectionString(), source.company);
      EXPECT_EQ(owner, &a);
      // While the run goes on nothing else can be started, and the source
      // takes no writes.
      EXPECT_FALSE(a.BitBtn1->isEnabled());
      EXPECT_FALSE(a.ButtonSil->isEnabled());
      EXPECT_EQ(a.Label3->text(), L("Arıza Formu"));
      a.reject();
      EXPECT_TRUE(a.isVisible());
      EXPECT_THROW(kaynak.exec(L("UPDATE Musteri SET Ad = 'YAZILDI'")), DatabaseError);
      calls.append({no, makine});
      if (no == refuse) throw UserError(L("Arıza Formu Reddedildi"));
      db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Musteri_no, Aktarim_Kayit_No, Aktarim_Makine) "
                 "VALUES ('Gelen Ariza', 'M2', :k, :m)"),
               {{L("k"), no}, {L("m"), makine}});
      return 0;
    };
  }

  // Texts of every text column of every table that hold needle.
  QStringList rowsHolding(const QString& needle) {
    QStringList out;
    for (const QString& table : db->tables()) {
      for (const ColumnInfo& c : db->columns(table)) {
        if (c.type != FieldType::String && c.type != FieldType::Memo) continue;
        if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 LIKE :n")
                           .arg(table, db->dialect().quoteIdentifier(c.name)),
                       {{L("n"), QString(L("%") + needle + L("%"))}})
                .toInt() > 0)
          out << table + L(".") + c.name;
      }
    }
    return out;
  }

  QTemporaryDir sourceDir;
  fixtures::CompanyStrings source;
  QVector<qint64> sourceForms;
  QVector<AktCall> calls;
};

// Two runs against one source: the first copies exactly the cards this
// company lacks, through their rules, and hands every form to the copy in
// the source's order; the second copies nothing. A form marked with another
// source's number is still copied from this one.
TEST_P(ArizaAktarim, CopiesWhatIsMissingOnceThroughTheRules) {
  const qint64 no = addSourceRow(L("PC2"), source.company);
  const QString makine = QString::number(no);
  // Copied from another source before: not a copy from this one.
  db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Musteri_no, Aktarim_Kayit_No, Aktarim_Makine) "
             "VALUES ('Gelen Ariza', 'M1', :k, '999')"),
           {{L("k"), sourceForms.value(1)}});
  dialogs::Script script;
  QString caption;
  script.answer(dialogs::Answer::Yes).answer(dialogs::Answer::Yes);
  withWindow(script, [&](TFormAriza_Aktarim& a) {
    recordCopies(a);
    script.onDialog(picks(L("PC2"), &caption));
    a.SpeedButton1->click();
    EXPECT_EQ(caption, L("NewtWork Bilgisayarları"));
    EXPECT_EQ(a.Edit1->text(), makine);
    EXPECT_EQ(a.Edit2->text(), source.company);

    a.BitBtn1->click();
    EXPECT_EQ(a.musteriAktarilan, 2);
    EXPECT_EQ(a.stokAktarilan, 2);
    ASSERT_EQ(calls.size(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(calls[i].kayitNo, sourceForms[i]);
      EXPECT_EQ(calls[i].makine, makine);
    }
    EXPECT_EQ(a.ProgressBar1->value(), 100);
    EXPECT_TRUE(a.BitBtn1->isEnabled());
    ArizaTest::screenshot(&a, "Ariza_Aktarim");
    expectInvariants();

    calls.clear();
    a.BitBtn1->click();
    EXPECT_EQ(a.musteriAktarilan, 0);
    EXPECT_EQ(a.stokAktarilan, 0);
    EXPECT_TRUE(calls.isEmpty());
  });
  EXPECT_EQ(messages(script),
            QStringList({L("Aktarım İşlemi: Aktarım İşlemini Başlatmak İstediğinize Eminisiniz...?"),
                         L("Aktarım İşlemi: Aktarım İşlemini Başlatmak İstediğinize Eminisiniz...?")}));
  expectInvariants();

  // Customers: the one here under the same number kept as it was, the others
  // copied once with their register rows.
  EXPECT_EQ(count("SELECT COUNT(*) FROM Musteri"), 3);
  EXPECT_EQ(db->scalar(L("SELECT Ad FROM Musteri WHERE Musteri_No = 'M1'")).toString(), L("BURADAKİ"));
  EXPECT_EQ(db->scalar(L("SELECT Ad FROM Musteri WHERE Musteri_No = 'M2'")).toString(), L("O'NEİL LTD"));
  EXPECT_EQ(db->scalar(L("SELECT Vade_Opsiyon FROM Musteri WHERE Musteri_No = 'M2'")).toInt(), 15);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod IN ('C2', 'C3')"), 2);
  // Stock: the card here kept; the empty source values left the new card's
  // defaults (a drawn barcode, the company's VAT rate, no date).
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 3);
  EXPECT_EQ(db->scalar(L("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'S2'")).toString(), L("BURADAKİ MAL"));
  EXPECT_EQ(db->scalar(L("SELECT Birim FROM Stok WHERE Mal_Kodu = 'S1'")).toString(), L("KUTU"));
  EXPECT_FALSE(db->scalar(L("SELECT Barkod FROM Stok WHERE Mal_Kodu = 'S1'")).toString().isEmpty());
  EXPECT_EQ(db->scalar(L("SELECT Kdv_Orani FROM Stok WHERE Mal_Kodu = 'S1'")).toDouble(), 18.0);
  EXPECT_TRUE(db->scalar(L("SELECT Son_Alis_Tar FROM Stok WHERE Mal_Kodu = 'S1'")).isNull());
  EXPECT_EQ(db->scalar(L("SELECT Kdv_Orani FROM Stok WHERE Mal_Kodu = 'S3'")).toDouble(), 8.0);
  EXPECT_EQ(db->scalar(L("SELECT Son_Alis_Tar FROM Stok WHERE Mal_Kodu = 'S3'")).toDateTime().date(),
            QDate(2024, 5, 6));
  EXPECT_EQ(db->scalar(L("SELECT Barkod FROM Stok WHERE Mal_Kodu = 'S3'")).toString(), L("B3"));
  // Nothing of the source was written.
  Connection s(source.company);
  s.open();
  EXPECT_EQ(s.scalar(L("SELECT COUNT(*) FROM Musteri")).toInt(), 3);
  EXPECT_EQ(s.scalar(L("SELECT COUNT(*) FROM Stok")).toInt(), 3);
  EXPECT_EQ(s.scalar(L("SELECT COUNT(*) FROM Cari_Kod")).toInt(), 0);
}

// Two companies that drew their barcodes from the same counter: a source
// card whose barcode a card here carries, as its own barcode or among its
// extra ones, is copied with a barcode drawn here, and the drawing passes
// over a barcode a card here holds already; once the run ends it names
// each such card with both barcodes and the card carrying the source's. A
// barcode free here comes as it is.
TEST_P(ArizaAktarim, ACopiedCardWhoseBarcodeIsTakenHereGetsADrawnOne) {
  // The counter stands at 5000: "1", zeros, the counter, the check digit.
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES ('EK2', 'S2', 'True')"));
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Barkod) VALUES ('S9', 'SAYAÇTA', '1000000050004')"));
  {
    Connection s(source.company);
    s.open();
    s.exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Barkod, Birim) VALUES ('S4', 'AYNI BARKOD', 'B2', 'ADET')"));
    s.exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Barkod, Birim) VALUES ('S5', 'EK BARKOD', 'EK2', 'ADET')"));
  }
  addSourceRow(L("PC2"), source.company);
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  withWindow(script, [&](TFormAriza_Aktarim& a) {
    recordCopies(a);
    script.onDialog(picks(L("PC2")));
    a.SpeedButton1->click();
    a.BitBtn1->click();
    EXPECT_EQ(a.stokAktarilan, 4);
  });
  const auto barkod = [&](const char* kod) {
    return db->scalar(L("SELECT Barkod FROM Stok WHERE Mal_Kodu = :k"), {{L("k"), L(kod)}}).toString();
  };
  // S1 had none: 5000 is S9's, so 5001; S4 and S5 draw 5002 and 5003.
  EXPECT_EQ(barkod("S1"), L("1000000050011"));
  EXPECT_EQ(barkod("S3"), L("B3"));
  EXPECT_EQ(barkod("S4"), L("1000000050028"));
  EXPECT_EQ(barkod("S5"), L("1000000050035"));
  EXPECT_EQ(barkod("S2"), L("B2"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Barkod IN ('B2', 'EK2')"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Barkod_Stok WHERE Barkod = 'EK2'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Barkod_Stok WHERE Stok_Kodu = 'S4' AND Barkod = '1000000050028'"), 1);
  EXPECT_EQ(messages(script),
            QStringList({L("Aktarım İşlemi: Aktarım İşlemini Başlatmak İstediğinize Eminisiniz...?"),
                         L("Aktarım İşlemi: Barkodu Bu Şirkette Başka Bir Kartta Olan Stok Kartları Yeni Barkodla "
                           "Aktarıldı:\n"
                           "S4 (AYNI BARKOD): kaynaktaki barkod B2 bu şirkette S2 kartında; yeni barkod 1000000050028\n"
                           "S5 (EK BARKOD): kaynaktaki barkod EK2 bu şirkette S2 kartında; yeni barkod "
                           "1000000050035")}));
  expectInvariants();
}

// With the copy of one form itself: each source form arrives once, marked
// with its source number and the source's number, over the cards copied
// before it; a form recorded at the source later comes with the next run;
// the same database listed twice copies its forms twice.
TEST_P(ArizaAktarim, EachFormArrivesOnceEndToEnd) {
  const qint64 no = addSourceRow(L("PC2"), source.company);
  dialogs::Script script;
  for (int i = 0; i < 4; ++i) script.answer(dialogs::Answer::Yes);
  withWindow(script, [&](TFormAriza_Aktarim& a) {
    script.onDialog(picks(L("PC2")));
    a.SpeedButton1->click();
    a.BitBtn1->click();
    EXPECT_EQ(a.formAktarilan, 3);
    expectInvariants();
    a.BitBtn1->click();
    EXPECT_EQ(a.formAktarilan, 0);
    Connection s(source.company);
    s.open();
    s.exec(L("INSERT INTO Ariza_Form (Islem_Turu, Musteri_no) VALUES ('Gelen Ariza', 'M3')"));
    a.BitBtn1->click();
    EXPECT_EQ(a.formAktarilan, 1);

    // The same database listed under a second row is a source of its own:
    // its forms come again, its cards are here already.
    addSourceRow(L("PC3"), source.company);
    script.onDialog(picks(L("PC3")));
    a.SpeedButton1->click();
    a.BitBtn1->click();
    EXPECT_EQ(a.musteriAktarilan + a.stokAktarilan, 0);
    EXPECT_EQ(a.formAktarilan, 4);
  });
  EXPECT_EQ(messages(script).size(), 4) << messages(script).join(L("|")).toStdString();
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form WHERE Aktarim_Makine = :m", {{L("m"), QString::number(no)}}), 4);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT Aktarim_Kayit_No) FROM Ariza_Form"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form"), 8);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form WHERE Musteri_no = 'M3'"), 2);
  expectInvariants();
}

// A form the copy refuses ends the run with the refusal and the form's
// source number; the forms before it stay copied, the later ones wait for
// the next run, which starts at the refused one.
TEST_P(ArizaAktarim, ARefusedFormEndsTheRunNamingIt) {
  addSourceRow(L("PC2"), source.company);
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes).answer(dialogs::Answer::Yes);
  withWindow(script, [&](TFormAriza_Aktarim& a) {
    recordCopies(a, sourceForms[1]);
    script.onDialog(picks(L("PC2")));
    a.SpeedButton1->click();
    a.BitBtn1->click();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(a.formAktarilan, 1);
    EXPECT_TRUE(a.BitBtn1->isEnabled());
    EXPECT_TRUE(a.SpeedButton1->isEnabled());
    calls.clear();
    recordCopies(a);
    a.BitBtn1->click();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].kayitNo, sourceForms[1]);
    EXPECT_EQ(calls[1].kayitNo, sourceForms[2]);
  });
  const QStringList m = messages(script);
  ASSERT_EQ(m.size(), 3);
  EXPECT_EQ(
      m[1],
      L("Aktarım İşlemi: Arıza Formu Aktarılamadı (Kaynak Kayıt No: %1)\nArıza Formu Reddedildi").arg(sourceForms[1]));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form WHERE Aktarim_Kayit_No IS NOT NULL"), 3);
  expectInvariants();
}

// A source row that is no connection text of this program, or one that
// cannot be opened, says so; nothing is copied and no form is handed on.
TEST_P(ArizaAktarim, AnUnreadableOrUnreachableSourceCopiesNothing) {
  struct Case {
    const char* computer;
    QString text;
    const char* message;
  };
  const QString missing = L("sqlite:") + sourceDir.path() + L("/Yok/Sirket.db");
  const QVector<Case> cases = {
      {"ADO", L("Provider=SQLOLEDB.1;Password=gizli;User ID=sa;Initial Catalog=Firma;Data Source=PC9"),
       "Bağlantı Bilgisi: Bağlantı Bilgisi Okunamadı...!"},
      {"BOS", QString(), "Bağlantı Bilgisi: Bağlantı Bilgisi Okunamadı...!"},
      {"YOK", missing, "Aktarım İşlemi: Kaynak Veri Tabanına Bağlanılamadı...!"},
      {"KENDI", companyString, "Aktarım İşlemi: Seçilen Veri Tabanı Bu Şirketin Kendi Veri Tabanıdır...!"},
  };
  for (const Case& c : cases) addSourceRow(L(c.computer), c.text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.computer);
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    withWindow(script, [&](TFormAriza_Aktarim& a) {
      recordCopies(a);
      script.onDialog(picks(L(c.computer)));
      a.SpeedButton1->click();
      EXPECT_FALSE(a.Edit1->text().isEmpty());
      a.BitBtn1->click();
      EXPECT_TRUE(a.BitBtn1->isEnabled());
    });
    const QStringList m = messages(script);
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[1].startsWith(L(c.message))) << m[1].toStdString();
    EXPECT_FALSE(m[1].contains(L("gizli")));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Musteri"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 1);
  }
  EXPECT_TRUE(QDir(sourceDir.path() + L("/Yok")).exists() == false);
  expectInvariants();
}

// The source rows through the window: added from the edits with the
// password kept on this workstation only, changed and deleted by their
// number; a repeated or unreadable row is refused and loses nothing.
TEST_P(ArizaAktarim, SourceRowsAreAddedChangedAndDeletedWithoutTheirPassword) {
  dialogs::Script script;
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  qint64 no = 0;
  withWindow(script, [&](TFormAriza_Aktarim& a) {
    retype(a.EditBilgisayar, L("PC3"));
    retype(a.EditVeriTabani, L("FIRMA"));
    retype(a.EditBaglanti, L("postgresql://muhasebe:gizli1@pc3/firma"));
    a.ButtonEkle->click();
    no = a.Edit1->text().toLongLong();
    ASSERT_GT(no, 0);
    EXPECT_EQ(a.Edit2->text(), L("postgresql://muhasebe@pc3/firma"));
    EXPECT_EQ(passwords::mailPassword(*db, L("Online_Bilgisayarlar"), no), L("gizli1"));

    // The same computer and database again, in other letters: refused.
    retype(a.EditBilgisayar, L("pc3"));
    retype(a.EditVeriTabani, L("fırma"));
    a.ButtonEkle->click();
    // Not a connection text of this program: refused, the row unchanged.
    retype(a.EditBilgisayar, L("PC3"));
    retype(a.EditVeriTabani, L("FIRMA"));
    retype(a.EditBaglanti, L("Provider=SQLOLEDB.1;Data Source=PC3"));
    a.ButtonDegistir->click();

    // Changed: its database and the password typed into its own box.
    retype(a.EditVeriTabani, L("FIRMA2"));
    retype(a.EditBaglanti, L("sqlite:/veri/firma2.db"));
    retype(a.EditSifre, L("gizli2"));
    a.ButtonDegistir->click();
    EXPECT_EQ(a.Edit1->text().toLongLong(), no);
    EXPECT_EQ(passwords::mailPassword(*db, L("Online_Bilgisayarlar"), no), L("gizli2"));
    EXPECT_EQ(rowsHolding(L("gizli")), QStringList());

    // Picked again, then deleted: No keeps it, Yes takes it.
    script.onDialog(picks(L("PC3")));
    a.SpeedButton1->click();
    EXPECT_EQ(a.Edit1->text().toLongLong(), no);
    a.ButtonSil->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Online_Bilgisayarlar"), 1);
    a.ButtonSil->click();
    EXPECT_TRUE(a.Edit1->text().isEmpty());
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM Online_Bilgisayarlar"), 0);
  EXPECT_TRUE(passwords::mailPassword(*db, L("Online_Bilgisayarlar"), no).isEmpty());
  const QStringList m = messages(script);
  ASSERT_EQ(m.size(), 4) << m.join(L("|")).toStdString();
  EXPECT_EQ(m[0], L("Tanımlı Kaynak: Bu Bilgisayar ve Veri Tabanı Daha Önce Tanımlanmıştır...!"));
  EXPECT_TRUE(m[1].startsWith(L("Bağlantı Bilgisi: Bağlantı Bilgisi Okunamadı...!")));
  EXPECT_EQ(m[2], L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
}

// A password someone left in a source row is never shown; the password
// kept on this workstation stays with the row while it names the same
// server, database and user, and is forgotten when it names another.
TEST_P(ArizaAktarim, ARowsPasswordIsNeverShownNorSentToAnotherServer) {
  const qint64 no = addSourceRow(L("PC4"), L("postgresql://muhasebe:gizli9@pc4:5433/firma"));
  struct Case {
    const char* text;
    bool kept;
  };
  const Case cases[] = {
      {"postgresql://muhasebe@PC4:5433/firma", true},
      {"postgresql://muhasebe@pc4:5433/firma?schema=sube", true},
      {"postgresql://muhasebe@pc5:5433/firma", false},
      {"postgresql://muhasebe@pc4:5434/firma", false},
      {"postgresql://muhasebe@pc4:5433/firma2", false},
      {"postgresql://patron@pc4:5433/firma", false},
      {"sqlite:/veri/firma.db", false},
  };
  dialogs::Script script;
  withWindow(script, [&](TFormAriza_Aktarim& a) {
    script.onDialog(picks(L("PC4")));
    a.SpeedButton1->click();
    EXPECT_EQ(a.Edit1->text().toLongLong(), no);
    EXPECT_EQ(a.Edit2->text(), L("postgresql://muhasebe@pc4:5433/firma"));
    EXPECT_EQ(a.EditBaglanti->text(), L("postgresql://muhasebe@pc4:5433/firma"));
    ArizaTest::screenshot(&a, "Ariza_Aktarim_Sifre");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      passwords::keepMailPassword(*db, L("Online_Bilgisayarlar"), no, L("sakli"));
      db->exec(L("UPDATE Online_Bilgisayarlar SET Baglanti_Kodu = 'postgresql://muhasebe@pc4:5433/firma' "
                 "WHERE Kayit_no = :n"),
               {{L("n"), no}});
      retype(a.EditBaglanti, L(c.text));
      a.ButtonDegistir->click();
      EXPECT_EQ(passwords::mailPassword(*db, L("Online_Bilgisayarlar"), no), c.kept ? L("sakli") : QString());
      EXPECT_FALSE(a.Edit2->text().contains(L("gizli")));
    }
  });
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(rowsHolding(L("gizli")), QStringList());
}

// A copied card must keep the number and account code the source's forms
// point at: one the card's rules would save otherwise (a dotless "ı"
// rewritten, an account code held here emptied, a number folding like
// another copied one) is taken back and ends the run naming its source
// number; the cards before it stay, nothing of it is written.
TEST_P(ArizaAktarim, ACardThatCannotKeepItsSourceNumberEndsTheRun) {
  addSourceRow(L("PC2"), source.company);
  struct Case {
    const char* name;
    QStringList numbers, codes;
    const char* refused;  // the number the message names
    const char* ad;       // the name of the refused card
    bool automatic;       // automatic numbering, Musteri_Uret
  };
  const Case cases[] = {
      {"dotless", {L("Mı5")}, {L("C5")}, "Mı5", "NOKTASIZ", false},
      {"account code held here", {L("M6")}, {L("C1")}, "M6", "CARİSİ ALINMIŞ", true},
      {"folding alike", {L("K7"), L("k7")}, {L("C7"), L("C8")}, nullptr, "ÇİFT", true},
  };
  // The register holds C1 (M1's), as the card rules left it.
  db->exec(L("INSERT INTO Cari_Kod (Cari_Kod) VALUES ('C1')"));
  Connection s(source.company);
  s.open();
  dialogs::Script script;
  for (int i = 0; i < 4; ++i) script.answer(dialogs::Answer::Yes);
  withWindow(script, [&](TFormAriza_Aktarim& a) {
    recordCopies(a);
    script.onDialog(picks(L("PC2")));
    a.SpeedButton1->click();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      db->exec(L("UPDATE Baslangic SET Mus_Sira = :a"), {{L("a"), c.automatic ? L("True") : L("False")}});
      db->exec(L("UPDATE Sistem SET Musteri_Uret = :u"), {{L("u"), c.automatic ? 100 : 0}});
      DataModule2->TableSistem.requery();
      for (int i = 0; i < c.numbers.size(); ++i)
        s.exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES (:n, :c, :a, 'AD')"),
               {{L("n"), c.numbers[i]}, {L("c"), c.codes[i]}, {L("a"), L(c.ad)}});
      const int before = int(messages(script).size());
      a.BitBtn1->click();
      EXPECT_TRUE(a.BitBtn1->isEnabled());
      // The second of two numbers folding alike is the one refused.
      const int here = count("SELECT COUNT(*) FROM Musteri WHERE Ad = :a", {{L("a"), L(c.ad)}});
      QString refused = c.refused ? L(c.refused) : QString();
      if (!c.refused) {
        EXPECT_EQ(here, 1);
        const QString kept =
            db->scalar(L("SELECT Musteri_No FROM Musteri WHERE Ad = :a"), {{L("a"), L(c.ad)}}).toString();
        EXPECT_TRUE(c.numbers.contains(kept)) << kept.toStdString();
        refused = kept == c.numbers[0] ? c.numbers[1] : c.numbers[0];
      } else {
        EXPECT_EQ(here, 0);
      }
      const QStringList m = messages(script).mid(before);
      EXPECT_TRUE(std::any_of(m.begin(), m.end(), [&](const QString& t) {
        return t.startsWith(L("Aktarım İşlemi: Müşteri Kartı Aktarılamadı: ") + refused + L("\n"));
      })) << m.join(L("|")).toStdString();
      EXPECT_TRUE(calls.isEmpty());
      EXPECT_FALSE(DataModule2->TableMusteri.editing());
      expectInvariants();
      s.exec(L("DELETE FROM Musteri WHERE Ad = :a"), {{L("a"), L(c.ad)}});
    }
    // With the offending cards gone at the source, the run goes through.
    a.BitBtn1->click();
    EXPECT_EQ(calls.size(), 3);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM Musteri WHERE Musteri_No IN ('M2', 'M3')"), 2);
  expectInvariants();
}

// A customer or stock card being edited in an open window is never thrown
// away: the run is refused before anything is copied, the edit kept.
TEST_P(ArizaAktarim, APendingCardEditRefusesTheRun) {
  addSourceRow(L("PC2"), source.company);
  struct Case {
    Dataset* card;
    const char* column;
    const char* message;
  };
  const Case cases[] = {
      {&DataModule2->TableMusteri, "Ad", "Aktarım İşlemi: Açık Bir Müşteri Kartında Kaydedilmemiş Değişiklik Var...!"},
      {&DataModule2->TableStok, "Mal_Adi", "Aktarım İşlemi: Açık Bir Stok Kartında Kaydedilmemiş Değişiklik Var...!"},
  };
  DataModule2->TableMusteri.close();
  DataModule2->TableMusteri.open();
  DataModule2->findAllStock(false, L("*"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    Dataset& kart = *c.card;
    ASSERT_FALSE(kart.isEmpty());
    kart.edit();
    kart.field(L(c.column)).setValue(L("YARIM KALAN"));
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    withWindow(script, [&](TFormAriza_Aktarim& a) {
      recordCopies(a);
      script.onDialog(picks(L("PC2")));
      a.SpeedButton1->click();
      a.BitBtn1->click();
    });
    const QStringList m = messages(script);
    ASSERT_EQ(m.size(), 2) << m.join(L("|")).toStdString();
    EXPECT_TRUE(m[1].startsWith(L(c.message))) << m[1].toStdString();
    EXPECT_TRUE(kart.editing());
    EXPECT_EQ(textOf(kart, L(c.column)), L("YARIM KALAN"));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Musteri"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 1);
    kart.cancel();
  }
  expectInvariants();
}

// The company's own database under another spelling is refused as its own.
TEST_P(ArizaAktarim, TheOwnDatabaseUnderAnotherSpellingIsRefused) {
  QString other;
  if (GetParam() == Engine::SQLite) {
    const QString file = ConnectionString::parse(companyString).file;
    const QFileInfo fi(file);
    other = L("sqlite:") + fi.absolutePath() + L("/./") + fi.fileName();
  } else {
    QUrl url(companyString);
    const QString host = url.host();
    url.setHost(host == L("localhost") ? L("127.0.0.1") : host == L("127.0.0.1") ? L("localhost") : host.toUpper());
    other = url.toString();
  }
  ASSERT_NE(other, companyString);
  addSourceRow(L("KENDI2"), other);
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  withWindow(script, [&](TFormAriza_Aktarim& a) {
    recordCopies(a);
    script.onDialog(picks(L("KENDI2")));
    a.SpeedButton1->click();
    a.BitBtn1->click();
  });
  const QStringList m = messages(script);
  ASSERT_GE(m.size(), 2) << m.join(L("|")).toStdString();
  EXPECT_EQ(m.last(), L("Aktarım İşlemi: Seçilen Veri Tabanı Bu Şirketin Kendi Veri Tabanıdır...!"))
      << m.join(L("|")).toStdString();
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Musteri"), 1);
}

BALMO_ON_BOTH_ENGINES(ArizaAktarim);

}  // namespace
