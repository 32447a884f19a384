// The delivery note's entry helpers driven as a user drives them, on a whole
// company of each engine: the customer choice through the real customer
// search (blocked customers, the card copied into the header, a number the
// search does not know made a new customer that is written with the
// header's save or not at all), the personnel choice, the barcode box and
// the line inserted between two others.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "LinePickFixture.h"
#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "common/PersonelAra.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "documents/Musteri_Ekle.h"
#include "fixtures/Notices.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class IrsaliyeCari : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    card(L("K1"));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'Adet', 1)"));
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('869001', 'K1')"));
  }

  void settings(const QString& set) {
    db->exec(L("UPDATE Sistem SET ") + set);
    DataModule2->TableSistem.requery();
  }
  void customer(const char* no, const char* ad, const SqlParams& more = {}) {
    SqlParams p{{L("Musteri_No"), L(no)}, {L("Ad"), L(ad)}, {L("Cari_Kod"), L(no)}};
    for (const auto& [k, v] : more) p.append({k, v});
    QStringList cols, marks;
    for (const auto& [k, v] : p) cols << k, marks << QLatin1Char(':') + k;
    db->exec(L("INSERT INTO Musteri (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')), p);
  }
  // A saved note of M0 with its local rate row.
  qint64 note() {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Tarih, Kalan_Banka, Kdv_Ayri, Cari_Kod) "
               "VALUES ('Toptan Satış', 'M0', 'Eski', :d, 'False', 'B', 'M0')"),
             {{L("d"), QDate(2026, 12, 1)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    return h;
  }
  TFormIrsaliye* open() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
    TFormIrsaliye* w = FormIrsaliye;
    if (w) showActive(w);
    return w;
  }
  // A new header (F8) with the customer button pressed.
  static void newHeader(TFormIrsaliye* w) {
    showActive(w, w->Musteri_No);
    {
      // A new note opens the customer search at once; here it is closed.
      dialogs::Script script;
      script.onDialog([](QDialog& d) {
        EXPECT_NE(qobject_cast<TFormMusAra*>(&d), nullptr) << d.objectName().toStdString();
        return int(QDialog::Rejected);
      });
      press(Qt::Key_F8);
      EXPECT_TRUE(script.unused().isEmpty());
    }
    EXPECT_EQ(QApplication::focusWidget(), w->Musteri_No);
    ASSERT_EQ(w->belge->TableSatis_Isl_Irs.state(), DatasetState::Insert);
  }
  // The customer search answered: `typed` into its number, then OK.
  static void search(dialogs::Script& script, const char* typed) {
    script.onDialog([typed](QDialog& d) {
      auto* f = qobject_cast<TFormMusAra*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditMusNo, L(typed));
      f->accept();
      return f->result();
    });
  }
  QString header(TFormIrsaliye* w, const char* f) { return textOf(w->belge->TableSatis_Isl_Irs, L(f)); }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
};
BALMO_ON_BOTH_ENGINES(IrsaliyeCari);

}  // namespace

// A customer with a black-box note warns with it; one that takes no
// business is refused and the new header given up; any other is taken.
TEST_P(IrsaliyeCari, BlockedCustomersAreRefusedAndNotesShown) {
  const struct {
    const char* no;
    const char* note;  // Kara_Kutu_Acik
    const char* blocked;
    bool taken;
  } cases[] = {
      {"B1", "Karşılıksız çek", "True", false},
      {"B2", "", "True", false},
      {"B3", "Geç öder", "False", true},
      {"B4", "", "", true},
  };
  for (const auto& c : cases)
    customer(c.no, "Veli",
             {{L("Soyad"), L("Kara")}, {L("Kara_Kutu_Acik"), L(c.note)}, {L("Islem_Yapma"), L(c.blocked)}});
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.no);
    ASSERT_NO_FATAL_FAILURE(newHeader(w));
    dialogs::Script script;
    search(script, c.no);
    w->SpeedButton1->click();
    QStringList warned;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind == dialogs::Kind::Warning) warned << s.caption + L(": ") + s.text;
    if (*c.note)
      EXPECT_EQ(warned, QStringList{L("Kara Kutu: Veli Kara ye Ait \n%1 Açıklaması Mevcuttur...!").arg(L(c.note))});
    else
      EXPECT_TRUE(warned.isEmpty());
    EXPECT_EQ(w->belge->TableSatis_Isl_Irs.editing(), c.taken);
    if (c.taken) {
      EXPECT_EQ(header(w, "Musteri_No"), L(c.no));
      w->ptal1->trigger();
    }
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);
}

// The chosen card fills the header (names, address, tax data, account,
// term, currency) and is saved with it; on a saved note the choice asks
// first, and a cancelled note refuses it.
TEST_P(IrsaliyeCari, AChosenCustomerFillsTheHeader) {
  customer("M7", "Ayşe",
           {{L("Soyad"), L("Yılmaz")},
            {L("Adres1"), L("Çarşı 1")},
            {L("Il"), L("İzmir")},
            {L("Tel"), L("555 01 02")},
            {L("Vergi_Daire"), L("Konak")},
            {L("Vergi_no"), L("1234567890")},
            {L("Vade_Opsiyon"), 10},
            {L("Doviz"), L("USD")}});
  db->exec(L("UPDATE Musteri SET Cari_Kod='C7' WHERE Musteri_No='M7'"));
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newHeader(w));
  {
    dialogs::Script script;
    search(script, "M7");
    w->Musteri_No->setFocus();
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  showActive(w, w->Musteri_No);
  const struct {
    const char *field, *value;
  } filled[] = {{"Musteri_No", "M7"},       {"Ad", "Ayşe"},     {"Soyad", "Yılmaz"},
                {"Adres1", "Çarşı 1"},      {"Il", "İzmir"},    {"Telefon", "555 01 02"},
                {"Vergi_Dairesi", "Konak"}, {"Cari_Kod", "C7"}, {"Vergi_Numarasi", "1234567890"},
                {"Kalan_Kur", "USD"}};
  for (const auto& f : filled) EXPECT_EQ(header(w, f.field), L(f.value)) << f.field;
  EXPECT_EQ(valueOf(w->belge->TableSatis_Isl_Irs, L("Vade_Opsiyonu")).toDate(), QDate::currentDate().addDays(10));
  EXPECT_EQ(w->Yeni_Musteri_Var, L("HAYIR"));
  press(Qt::Key_F2);
  ASSERT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Musteri_No='M7' AND Cari_Kod='C7'")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 1);  // no second card

  // A saved note asks; No leaves it as it is.
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    w->SpeedButton1->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, L("Müşteri Bilgi Değişikliği"));
    EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  }
  // A cancelled note only tells so.
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka='True'"));
  w->belge->Kayit_Ac(w->belge->kayitNo());
  {
    NoticeRecorder notes;
    dialogs::Script script;
    w->SpeedButton1->click();
    EXPECT_TRUE(script.shown().isEmpty());
    ASSERT_EQ(notes.notices.size(), 1);
    EXPECT_EQ(notes.notices.at(0), L("İptal İrsaliye: İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!"));
  }
}

// The header's customer values (cost-plus switch, payment term and its
// unit) come from the header's own customer: opening the window by its
// command and each step read that card by its number and never the whole
// customer table; a customer picked in a new header shows its values at
// once, another one picked after it shows the other's; a card changed on
// another workstation is seen when the note is shown again.
TEST_P(IrsaliyeCari, TheHeaderReadsItsOwnCustomerOnly) {
  customer("M0", "Eski", {{L("Satis_Tipi"), L("True")}, {L("Vade_Opsiyon"), 15}, {L("Opsiyon_Turu"), L("Gün")}});
  customer("M7", "Ayşe", {{L("Satis_Tipi"), L("False")}, {L("Vade_Opsiyon"), 45}, {L("Opsiyon_Turu"), L("Ay")}});
  customer("M8", "Veli", {{L("Satis_Tipi"), L("True")}, {L("Vade_Opsiyon"), 10}, {L("Opsiyon_Turu"), L("Hafta")}});
  for (int i = 0; i < 20; ++i) customer(qPrintable(QStringLiteral("D%1").arg(i)), "Diğer");
  const qint64 eski = note();
  const qint64 ayse = note();
  db->exec(L("UPDATE Satis_Islem SET Musteri_No='M7' WHERE Kayit_No=:k"), {{L("k"), ayse}});
  const qint64 yok = note();
  db->exec(L("UPDATE Satis_Islem SET Musteri_No='YOK' WHERE Kayit_No=:k"), {{L("k"), yok}});

  // Statements that read the customer table whole (no condition, no page
  // limit as the customer search's list has), and the count of keyed reads.
  mainWindow();
  Connection& c = DataModule1->ADOZNT;
  static const QRegularExpression musteri(QStringLiteral("\\bFROM\\s+Musteri\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  QStringList whole;
  int keyed = 0;
  c.statementSeen = [&](const QString& sql, const SqlParams&) {
    const QString text = sql.simplified();
    if (!musteri.match(text).hasMatch()) return;
    if (text.contains(QLatin1String(" Where "), Qt::CaseInsensitive))
      ++keyed;
    else if (!text.contains(QLatin1String(" LIMIT "), Qt::CaseInsensitive))
      whole << text;
  };
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->belge->TableSatis_Isl_Irs;
  // Satis_Tipi, Mus_Opsiyon and Mus_Opsiyon_Tur as "switch/term/unit", a
  // missing value as "-".
  const auto shown = [&h] {
    QStringList out;
    for (const char* f : {"Satis_Tipi", "Mus_Opsiyon", "Mus_Opsiyon_Tur"}) {
      const QVariant v = valueOf(h, L(f));
      out << (v.isNull() ? L("-") : v.toString());
    }
    return out.join(QLatin1Char('/'));
  };
  const struct {
    QToolButton* button;
    qint64 kayit;
    const char* values;
  } steps[] = {
      {w->SpeedButton5, eski, "True/15/Gün"}, {w->SpeedButton7, ayse, "False/45/Ay"}, {w->SpeedButton7, yok, "-/-/-"},
      {w->SpeedButton6, ayse, "False/45/Ay"}, {w->SpeedButton5, eski, "True/15/Gün"},
  };
  int n = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(n++);
    s.button->click();
    ASSERT_EQ(w->belge->kayitNo(), s.kayit);
    EXPECT_EQ(shown(), L(s.values));
  }
  EXPECT_TRUE(whole.isEmpty()) << qPrintable(whole.join(QLatin1Char('\n')));
  EXPECT_GT(keyed, 0);

  ASSERT_NO_FATAL_FAILURE(newHeader(w));
  EXPECT_EQ(shown(), L("-/-/-"));
  const struct { const char *no, *values; } picks[] = {{"M7", "False/45/Ay"}, {"M8", "True/10/Hafta"}};
  for (const auto& p : picks) {
    SCOPED_TRACE(p.no);
    dialogs::Script script;
    search(script, p.no);
    w->Musteri_No->setFocus();
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unanswered().isEmpty());
    ASSERT_EQ(header(w, "Musteri_No"), L(p.no));
    EXPECT_EQ(shown(), L(p.values));
  }
  showActive(w, w->Musteri_No);
  press(Qt::Key_F2);
  ASSERT_FALSE(h.editing());
  EXPECT_EQ(shown(), L("True/10/Hafta"));
  // Another workstation changes M8's term; the note shown again shows it.
  const qint64 yeni = w->belge->kayitNo();
  db->exec(L("UPDATE Musteri SET Vade_Opsiyon=20, Opsiyon_Turu='Gün' WHERE Musteri_No='M8'"));
  w->Kayit_Goster(yeni);
  ASSERT_EQ(w->belge->kayitNo(), yeni);
  EXPECT_EQ(shown(), L("True/20/Gün"));
  EXPECT_TRUE(whole.isEmpty()) << qPrintable(whole.join(QLatin1Char('\n')));
  c.statementSeen = nullptr;
}

// A number the search does not know becomes, after its question, a new
// customer whose code takes the first free digits; its card is written in
// the header's save: a refused save leaves none, the next save writes it
// once. No to the question makes no customer.
TEST_P(IrsaliyeCari, ANewCustomerIsSavedWithTheHeaderOnly) {
  // Register rows (not customers) that hold the typed code and its first
  // suffix.
  for (const char* kod : {"YENI", "YENI1"})
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad) VALUES (:k, 'Personel')"), {{L("k"), L(kod)}});
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newHeader(w));
  {
    dialogs::Script script;
    search(script, "YENI");
    script.answer(dialogs::Answer::No);
    w->SpeedButton1->click();
    EXPECT_EQ(w->Yeni_Musteri_Var, L("HAYIR"));
    EXPECT_TRUE(header(w, "Musteri_No").isEmpty());
  }
  {
    dialogs::Script script;
    search(script, "YENI");
    script.answer(dialogs::Answer::Yes);
    QString code;
    script.onDialog([&code](QDialog& d) {
      auto* f = qobject_cast<TFormMusteriEkle*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      code = f->findChild<QLineEdit*>(L("DBEdit2"))->text();
      retype(f->findChild<QLineEdit*>(L("DBEdit3")), L("Veli"));
      f->BitBtn1->click();
      return f->result();
    });
    w->SpeedButton1->click();
    ASSERT_TRUE(script.unanswered().isEmpty());
    ASSERT_EQ(script.shown().at(1).caption, L("Müşteri Bulunmadı"));
    EXPECT_EQ(code, L("YENI2"));
  }
  EXPECT_EQ(header(w, "Musteri_No"), L("YENI2"));
  EXPECT_EQ(header(w, "Cari_Kod"), L("YENI2"));
  EXPECT_EQ(w->Yeni_Musteri_Var, L("EVET"));

  // The header's save is refused after the card was written: neither stays.
  settings(L("Tek_Sip_Denetle = 'True'"));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Ok);
    showActive(w, w->Musteri_No);
    press(Qt::Key_F2);
  }
  EXPECT_TRUE(w->belge->TableSatis_Isl_Irs.editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='YENI2'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 0);

  settings(L("Tek_Sip_Denetle = 'False'"));
  w->Musteri_No->setFocus();
  press(Qt::Key_F2);
  ASSERT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='YENI2' AND Cari_Kod='YENI2' AND Ad='VELİ'")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='YENI2'")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Musteri_No='YENI2'")), 1);
  EXPECT_EQ(w->Yeni_Musteri_Var, L("HAYIR"));

  // A later change of the header writes no second card.
  w->belge->TableSatis_Isl_Irs.edit();
  w->belge->TableSatis_Isl_Irs.field(L("Belge_No")).setValue(L("B-1"));
  press(Qt::Key_F2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Musteri")), 1);
}

// The personnel button writes the chosen member of staff's code.
TEST_P(IrsaliyeCari, ThePersonnelChoiceWritesTheCode) {
  note();
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Cari_Kod, Eleman_Adi, Eleman_Soyadi) VALUES ('P9', 'P9', 'Can', 'Er')"));
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto* f = qobject_cast<TFormPersonelAra*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    retype(f->EditMusNo, L("P9"));
    f->accept();
    return f->result();
  });
  w->SpeedButton3->click();
  EXPECT_EQ(header(w, "Personel_No"), L("P9"));
  showActive(w, w->Musteri_No);
  press(Qt::Key_F2);
  EXPECT_EQ(db->scalar(L("SELECT Personel_No FROM Satis_Islem")).toString(), L("P9"));
}

// In barcode mode the box adds a barcode's item, one more of it the second
// time, and sets the current line's quantity, price and discount; a text
// that is no number changes nothing. Outside it only the discount works and
// the box is hidden.
TEST_P(IrsaliyeCari, TheBarcodeBoxEntersLines) {
  note();
  db->exec(L("DELETE FROM Hizli_Satis"));
  db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('True')"));
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->Panel5->isVisible());
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  const struct {
    const char* typed;
    int lines;
    double miktar, fiyat, indirim;  // of the current line; -1: not checked
  } steps[] = {
      {"869001", 1, 1, -1, -1}, {"869001", 1, 2, -1, -1}, {"*3", 1, 3, -1, -1}, {"F12", 1, 3, 12, -1},
      {"-5", 1, 3, 12, 5},      {"*x", 1, 3, 12, 5},      {"999", 1, 3, 12, 5},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.typed);
    dialogs::Script quiet;
    w->Edit2->setFocus();
    QTest::keyClicks(w->Edit2, L(st.typed));
    press(Qt::Key_Return);
    EXPECT_TRUE(w->Edit2->text().isEmpty());
    EXPECT_EQ(focused(), w->Edit2);
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), st.lines);
    EXPECT_EQ(s.recordCount(), st.lines);
    const auto stored = [this](const char* f) {
      return db->scalar(L("SELECT %1 FROM Satis_Alt").arg(L(f))).toDouble();
    };
    EXPECT_DOUBLE_EQ(stored("Miktar"), st.miktar);
    if (st.fiyat >= 0) EXPECT_DOUBLE_EQ(stored("Fiyat"), st.fiyat);
    if (st.indirim >= 0) EXPECT_DOUBLE_EQ(stored("Indirim"), st.indirim);
  }
  EXPECT_EQ(db->scalar(L("SELECT Mal_Kodu FROM Satis_Alt")).toString(), L("K1"));
  screenshot(w, L("IrsaliyeBarkod"));

  // Barcode mode off: the box hides; "-n" still sets the discount, "*n" not.
  db->exec(L("UPDATE Hizli_Satis SET T_S = 'False'"));
  w->Grid_Duzenle();
  EXPECT_FALSE(w->Panel5->isVisible());
  for (const char* typed : {"-7", "*9"}) {
    w->Edit2->setText(L(typed));
    w->Barkod_Kutusu();
  }
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Indirim FROM Satis_Alt")).toDouble(), 7);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt")).toDouble(), 3);
}

// Ctrl+Ins puts a new line between the current one and the one above (the
// mean of their positions; half the first position above the first line),
// saved in that place.
TEST_P(IrsaliyeCari, InsertBetweenPlacesTheLineBetweenItsNeighbours) {
  const qint64 h = note();
  for (int sira : {1, 2})
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Stok, Sira_Numarasi) "
               "VALUES (:h, 'Toptan Satış', 'K1', 1, 'HAYIR', :s)"),
             {{L("h"), h}, {L("s"), sira}});
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  const struct {
    int row;  // the line stood on, from 1
    double sira;
  } cases[] = {{2, 1.5}, {1, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    s.first();
    if (c.row == 2) s.next();
    w->DBGrid1->view()->setFocus();
    {
      // The stock search opens for the new line; it is closed here.
      dialogs::Script search;
      search.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      press(Qt::Key_Insert, Qt::ControlModifier);
      EXPECT_TRUE(search.unused().isEmpty());
    }
    ASSERT_EQ(s.state(), DatasetState::Insert);
    EXPECT_DOUBLE_EQ(numberOf(s, L("Sira_Numarasi")), c.sira);
    EXPECT_EQ(w->DBGrid1->currentField()->fieldName(), L("Mal_Kodu"));
    s.field(L("Mal_Kodu")).setValue(L("K1"));
    ASSERT_TRUE(s.editing());
    s.field(L("Miktar")).setValue(1.0);
    {
      dialogs::Script quiet;
      w->Musteri_No->setFocus();
      press(Qt::Key_F2);
    }
    ASSERT_FALSE(s.editing());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Sira_Numarasi = :s"), {{L("s"), c.sira}}), 1);
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), 4);
}
