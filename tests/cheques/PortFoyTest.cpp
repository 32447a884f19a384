// The card dialogs of cheques and notes, opened by name on the shared card
// dataset as the invoice payments and the portfolio list open them: the
// locks the card's history puts on amount, number and due date, the save
// that keeps the dialog open when the card's rules refuse it, the history,
// the first-debtor pickers and the owner's layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ChequesFixture.h"
#include "cheques/Evrak_Tarihce.h"
#include "cheques/PortFoy.h"
#include "data/QueryLists.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"

namespace {

class PortFoy : public ChequesTest {
 protected:
  Dataset& kart() { return DataModule2->ADOQueryPortfoy; }

  // A card with its history: state `Tur` and previous movement `Onc_Kayit_no`.
  void movedCard(const char* no, const char* evrakTuru, const char* sahibi, const char* tur, double onceki,
                 double tutar) {
    db->exec(L("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Evrak_Sahibi, Tur, Onc_Kayit_no, Tutar, Doviz, Vade, "
               "Kayit_No, Sira_No) VALUES (:p, :e, :s, :t, :o, :u, 'TL', :v, 0, 0)"),
             {{L("p"), L(no)},
              {L("e"), L(evrakTuru)},
              {L("s"), L(sahibi)},
              {L("t"), tur ? QVariant(L(tur)) : QVariant(QVariant::String)},
              {L("o"), onceki},
              {L("u"), tutar},
              {L("v"), at("2026-06-01")}});
  }

  // Stands the card dataset on a card, as every caller does first.
  bool position(const char* no) {
    return querylists::open(DataModule1->ADOZNT, L("Portfoy"), kart(), {{L("Portfoy"), L(no)}}, true, L("Top 1 *"));
  }

  // A new card appended as the invoice payments and the list append one.
  void appendCard(const char* evrakTuru, const char* sahibi, const char* no = nullptr) {
    if (!kart().active()) kart().open();
    kart().append();
    if (no) kart().field(L("Portfoy")).setValue(L(no));
    kart().field(L("Evrak_Turu")).setValue(L(evrakTuru));
    kart().field(L("Evrak_Sahibi")).setValue(L(sahibi));
  }

  // The request of a caller: the invoice payments ("De", key = number), a
  // slip ("D"), the list's "Portföy Kartı" (no mark) or "Kart Ekle" ("Yeni").
  static WindowRequest request(const char* window, const char* mode, const QString& key = {}) {
    WindowRequest r{L(window)};
    r.caption = L(window) == L("TFormPortFoy") ? L("Müşteri Çeki") : L("Müşteri Senedi");
    r.dataSource = &DataModule2->ADOQueryPortfoy;
    r.mode = L(mode);
    r.key = key;
    return r;
  }

  qint64 cards(const char* no) {
    return db->scalar(L("SELECT COUNT(*) FROM Portfoy WHERE Portfoy = :p"), {{L("p"), L(no)}}).toLongLong();
  }
};
BALMO_ON_BOTH_ENGINES(PortFoy);

// Which of amount, number and due date the card's history locks, by the
// caller's mark: a moved card is frozen for a plain viewer; the slip of its
// only movement ("D") may change all three, the invoice payment ("De")
// amount and due date; a card without movement keeps its number once it
// carries an amount. A locked field takes no typing even while editing.
TEST_P(PortFoy, HistoryLocksAmountNumberAndDueDate) {
  const struct {
    const char* mark;
    const char* tur;
    double onceki, tutar;
    bool tutarKilit, portfoyKilit, vadeKilit;
  } durumlar[] = {
      {"", "P", 0, 50, true, true, true},         {"", "P", 7, 50, true, true, true},
      {"D", "P", 7, 50, true, true, true},        {"D", "P", 0, 50, false, false, false},
      {"De", "P", 7, 50, true, true, true},       {"De", "P", 0, 50, false, true, false},
      {"De", "P", 0, 0, false, false, false},     {"", nullptr, 5, 50, false, true, false},
      {"D", nullptr, 0, 0, false, false, false},  {"Label22", "C", 0, 50, true, true, true},
  };
  int i = 0;
  for (const auto& d : durumlar) {
    const QByteArray no = "K" + QByteArray::number(++i);
    SCOPED_TRACE(no.constData());
    movedCard(no.constData(), "Çek", "MÇ", d.tur, d.onceki, d.tutar);
    ASSERT_TRUE(position(no.constData()));
    const Outcome out = run<TFormPortFoy>(request("TFormPortFoy", d.mark, L(no.constData())), [&](TFormPortFoy& f) {
      EXPECT_EQ(f.locked(L("Tutar")), d.tutarKilit);
      EXPECT_EQ(f.locked(L("Portfoy")), d.portfoyKilit);
      EXPECT_EQ(f.locked(L("Vade")), d.vadeKilit);
      EXPECT_FALSE(f.Label22->isVisible());
      // F7 edits; a locked field stays read-only and out of Tab's way.
      f.DBEditPortfoy->setFocus();
      press(Qt::Key_F7);
      EXPECT_TRUE(kart().editing());
      for (DBEdit* e : {f.DBEditTutar, f.DBEditPortfoy, f.DBEditVade}) {
        const bool kilitli = f.locked(e->fieldName());
        EXPECT_EQ(e->isReadOnly(), kilitli) << e->fieldName().toStdString();
        EXPECT_EQ(e->focusPolicy() == Qt::StrongFocus, !kilitli) << e->fieldName().toStdString();
      }
      press(Qt::Key_Escape);
    });
    EXPECT_EQ(out.result, int(QDialog::Rejected));
    EXPECT_FALSE(kart().editing());
  }
}

// A card appended with no amount has nothing locked; once an amount is
// saved the number is locked when the dialog is activated again.
TEST_P(PortFoy, AmountLocksTheNumberOfANewCard) {
  appendCard("Çek", "MÇ", "N1");
  run<TFormPortFoy>(request("TFormPortFoy", "De", L("N1")), [&](TFormPortFoy& f) {
    EXPECT_FALSE(f.locked(L("Portfoy")));
    EXPECT_FALSE(f.locked(L("Tutar")));
    kart().field(L("Tutar")).setValue(20.0);
    QApplication::setActiveWindow(&owner);
    QApplication::setActiveWindow(&f);
    QTest::qWaitForWindowActive(&f);
    EXPECT_TRUE(f.locked(L("Portfoy")));
    EXPECT_FALSE(f.locked(L("Tutar")));
    f.reject();
  });
}

// "Tamam (F2)": what the card's rules refuse (no number, no amount, a
// number another card holds) brings the dialog's own error box after the
// rule's; the dialog stays open with the change pending and typed text
// kept, the number field has the focus, and nothing is written. A card
// the rules accept is saved and the caller sees OK.
TEST_P(PortFoy, SaveKeepsTheDialogOpenWhenRefused) {
  movedCard("VAR", "Senet", "MS", nullptr, 0, 10);
  const struct {
    const char* window;
    const char* no;
    const char* tutar;
    const char* kural;  // the rule's message before the dialog's, if any
  } durumlar[] = {
      {"TFormPortFoy", "YENI1", "0", "Evrakınızın Tutarını Kontrol Ediniz...!"},
      {"TFormSenetPortFoy", "VAR", "15", "Belirtilen Portföy Numarasını Kullanmadığınıza Emin Olunuz...!"},
      {"TFormPortFoy", "", "15", nullptr},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.window + std::string(" ") + d.no);
    appendCard(L(d.window) == L("TFormPortFoy") ? "Çek" : "Senet", "MÇ");
    kart().field(L("Portfoy")).setValue(L(d.no));
    const Outcome out = run<TFormPortFoy>(request(d.window, "De", L(d.no)), [&](TFormPortFoy& f) {
      retype(f.DBEditTutar, L(d.tutar));
      f.editOf(L("Odeme_ili"))->setFocus();
      typeIntoFocus(L("İZMİR"));
      press(Qt::Key_F2);
      QStringList seen;
      for (const dialogs::Shown& m : messages()) seen << m.text;
      QStringList expected;
      if (d.kural) expected << L(d.kural);
      expected << L("Lütfen Evrakınızın Doğru Doldurulduğuna Emin Olunuz...!");
      EXPECT_EQ(seen, expected);
      EXPECT_EQ(messages().last().caption, L("Portföy"));
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(QApplication::focusWidget(), f.DBEditPortfoy);
      EXPECT_TRUE(kart().editing());
      EXPECT_EQ(textOf(kart(), L("Odeme_ili")), L("İZMİR"));
      EXPECT_EQ(f.editOf(L("Odeme_ili"))->text(), L("İZMİR"));
      // The button refuses alike.
      QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
      EXPECT_TRUE(f.isVisible());
      f.close();
    });
    EXPECT_EQ(out.result, int(QDialog::Rejected));
    EXPECT_FALSE(kart().editing());
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Portfoy WHERE Odeme_ili = 'İZMİR'")).toLongLong(), 0);
  }

  // Accepted: the card written, the caller reads it back.
  appendCard("Çek", "MÇ", "YENI2");
  const Outcome ok = run<TFormPortFoy>(request("TFormPortFoy", "De", L("YENI2")), [&](TFormPortFoy& f) {
    retype(f.DBEditTutar, L("125,50"));
    press(Qt::Key_Tab);
    f.editOf(L("Banka_Adi"))->setFocus();
    typeIntoFocus(L("ZİRAAT"));
    press(Qt::Key_F2);
    EXPECT_TRUE(messages().isEmpty());
  });
  EXPECT_EQ(ok.result, int(QDialog::Accepted));
  EXPECT_FALSE(kart().editing());
  EXPECT_EQ(textOf(kart(), L("Portfoy")), L("YENI2"));
  EXPECT_EQ(numberOf(kart(), L("Tutar")), 125.5);
  EXPECT_EQ(db->scalar(L("SELECT Banka_Adi FROM Portfoy WHERE Portfoy = 'YENI2'")).toString(), L("ZİRAAT"));
}

// Opened from the list's "Kart Ekle" the row is already being inserted:
// "Düzenle (F7)" is off. Opened for a card without a change, OK closes at
// once; Esc after typing gives the change up.
TEST_P(PortFoy, ListRequestsAndNothingPending) {
  appendCard("Senet", "MS");
  run<TFormPortFoy>(request("TFormSenetPortFoy", "Yeni"), [&](TFormPortFoy& f) {
    EXPECT_EQ(f.kind(), TFormPortFoy::Kind::Senet);
    EXPECT_FALSE(f.BitBtn4->isEnabled());
    EXPECT_EQ(f.Label22->text(), L("Label22"));
    EXPECT_EQ(f.windowTitle(), L("Müşteri Senedi"));
    EXPECT_EQ(f.editOf(L("Banka_Adi")), nullptr);
    ASSERT_NE(f.editOf(L("Kefil")), nullptr);
    EXPECT_EQ(f.labelOf(L("Cek_no"))->text(), L("Senet No"));
    f.reject();
  });
  EXPECT_FALSE(kart().editing());

  movedCard("L1", "Çek", "MÇ", "P", 0, 40);
  ASSERT_TRUE(position("L1"));
  const Outcome unchanged = run<TFormPortFoy>(request("TFormPortFoy", "", L("L1")), [&](TFormPortFoy& f) {
    EXPECT_TRUE(f.BitBtn4->isEnabled());
    f.editOf(L("Ozel_Kod"))->setFocus();
    press(Qt::Key_F2);
  });
  EXPECT_EQ(unchanged.result, int(QDialog::Accepted));
  const Outcome dropped = run<TFormPortFoy>(request("TFormPortFoy", "", L("L1")), [&](TFormPortFoy& f) {
    f.editOf(L("Ozel_Kod"))->setFocus();
    press(Qt::Key_F7);
    typeIntoFocus(L("X9"));
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(dropped.result, int(QDialog::Rejected));
  EXPECT_FALSE(kart().editing());
  EXPECT_TRUE(db->scalar(L("SELECT Ozel_Kod FROM Portfoy WHERE Portfoy = 'L1'")).toString().isEmpty());
}

// "Tarihçe (F3)" saves first and opens the card's history by name on the
// card's number; a refused save opens nothing.
TEST_P(PortFoy, HistoryOfTheSavedCard) {
  account("M100", "AHMET", "YILMAZ");
  movedCard("H1", "Çek", "MÇ", "P", 0, 40);
  line(slip("Çek Alınması", at("2026-03-01")), "H1", "M100", "Çek Portföye Alındı", 0);
  ASSERT_TRUE(position("H1"));
  run<TFormPortFoy>(request("TFormPortFoy", "D", L("H1")), [&](TFormPortFoy& f) {
    f.editOf(L("Ozel_Kod"))->setFocus();
    press(Qt::Key_F7);
    typeIntoFocus(L("OK1"));
    int rows = -1, opened = 0;
    dialogs::Script::current()->onDialog([&](QDialog& d) {
      auto& h = dynamic_cast<TFormEvrak_Tarihce&>(d);
      rows = h.QueryTarihce.recordCount();
      ++opened;
      return int(QDialog::Rejected);
    });
    press(Qt::Key_F3);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(kart().editing());
    EXPECT_TRUE(f.isVisible());
    // Refused: no history.
    f.DBEditTutar->setFocus();
    press(Qt::Key_F7);
    retype(f.DBEditTutar, L("0"));
    press(Qt::Key_F3);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(kart().editing());
    EXPECT_EQ(messages().last().text, L("Lütfen Evrakınızın Doğru Doldurulduğuna Emin Olunuz...!"));
    f.reject();
  });
  EXPECT_EQ(db->scalar(L("SELECT Ozel_Kod FROM Portfoy WHERE Portfoy = 'H1'")).toString(), L("OK1"));
  EXPECT_EQ(db->scalar(L("SELECT Tutar FROM Portfoy WHERE Portfoy = 'H1'")).toDouble(), 40);
}

// The first-debtor place by owner: a customer's cheque picks an account
// (F5 there), an own cheque a bank account, which fills four fields; an own
// note has no first debtor at all. Outside editing F5 does nothing.
TEST_P(PortFoy, FirstDebtorPickerByOwner) {
  QStringList asked;
  const auto picker = [&asked](const QVariantMap& row) {
    return [&asked, row](const WindowRequest& r) -> QWidget* {
      asked << r.windowClass;
      auto* d = new QDialog;
      d->setProperty("choice", row);
      return d;
    };
  };
  windows::registerWindow(L("TFormCari_Ara"), picker({{L("Cari_Kod"), L("C7")},
                                                      {L("Ad"), L("ALİ")},
                                                      {L("Soyad"), L("VELİ")},
                                                      {L("Vergi_Dairesi"), L("KONAK")},
                                                      {L("Sicil_No"), L("123")}}));
  windows::registerWindow(L("TFormBankaHesapAra"),
                          picker({{L("Hesap_no"), L("H-55")}, {L("Banka"), L("ZİRAAT")}, {L("Sube"), L("MERKEZ")}}));
  const struct {
    const char *window, *evrakTuru, *sahibi, *baslik, *picker;
    const char* const* fields;
    const char* const* values;
  } durumlar[] = {
      {"TFormPortFoy", "Çek", "MÇ", "Müşteri Çeki", "TFormCari_Ara",
       (const char* const[]){"Ilk_Borclu", "Ilk_Borclu_Bilgi", "Vergi_Dairesi", "Vergi_No", nullptr},
       (const char* const[]){"C7", "ALİ VELİ", "KONAK", "123"}},
      {"TFormPortFoy", "Çek", "BÇ", "Bizim Çekimiz", "TFormBankaHesapAra",
       (const char* const[]){"Banka_Kodu", "Hesap_no", "Banka_Adi", "Sube", nullptr},
       (const char* const[]){"H-55", "H-55", "ZİRAAT", "MERKEZ"}},
      {"TFormSenetPortFoy", "Senet", "MS", "Müşteri Senedi", "TFormCari_Ara",
       (const char* const[]){"Ilk_Borclu", "Ilk_Borclu_Bilgi", "Vergi_Dairesi", "Vergi_No", nullptr},
       (const char* const[]){"C7", "ALİ VELİ", "KONAK", "123"}},
      {"TFormSenetPortFoy", "Senet", "BS", "Bizim Senedimiz", nullptr, nullptr, nullptr},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.sahibi);
    asked.clear();
    movedCard("F1", d.evrakTuru, d.sahibi, nullptr, 0, 10);
    ASSERT_TRUE(position("F1"));
    run<TFormPortFoy>(request(d.window, ""), [&](TFormPortFoy& f) {
      EXPECT_EQ(f.windowTitle(), L(d.baslik));
      EXPECT_EQ(f.labelOf(L("Son_Borclu"))->text(), d.picker && L(d.picker) == L("TFormCari_Ara") ? L("Son Borçlu")
                                                                                                    : L("Son Alacaklı"));
      if (!d.picker) {
        EXPECT_FALSE(f.DBEdit5->isVisible());
        EXPECT_FALSE(f.SpeedButton1->isVisible());
        EXPECT_FALSE(f.editOf(L("Vergi_No"))->isVisible());
        f.reject();
        return;
      }
      EXPECT_EQ(f.DBEdit5->fieldName(), L(d.fields[0]));
      f.DBEdit5->setFocus();
      press(Qt::Key_F5);  // browsing: nothing
      EXPECT_TRUE(asked.isEmpty());
      press(Qt::Key_F7);
      dialogs::Script::current()->onDialog([](QDialog&) { return int(QDialog::Accepted); });
      f.DBEdit5->setFocus();
      press(Qt::Key_F5);
      EXPECT_EQ(asked, QStringList{L(d.picker)});
      for (int k = 0; d.fields[k]; ++k) EXPECT_EQ(textOf(kart(), L(d.fields[k])), L(d.values[k])) << d.fields[k];
      f.reject();
    });
    EXPECT_FALSE(kart().editing());
    db->exec(L("DELETE FROM Portfoy WHERE Portfoy = 'F1'"));
  }
}

}  // namespace
