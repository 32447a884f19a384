// The account-code picker on a whole company of each engine: what each
// search edit lists for a typed text, kind and minimum length, and in what
// order; a kind fixed by the caller; how the window opens by the settings;
// F11 and the kind drop-down; the choice on Enter and double click; a new
// card made through F8 handed back as the choice; F5 asking for the card by
// account code; F12 showing the account's balances.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "accounts/Cari_Ara.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// code, owner's number, name, surname, kind
const struct {
  const char *kod, *no, *ad, *soyad, *cins;
} kAccounts[] = {
    {"M001", "1001", "AHMET", "YILMAZ", "Müşteri"},
    {"M002", "1002", "ALİ", "KAYA", "Müşteri"},
    {"P001", "E1", "AYŞE", "DEMİR", "Personel"},
    {"P002", "E2", "ALP", "ıŞIK", "Personel"},
    {"G001", nullptr, "AKARYAKIT", nullptr, "Genel Giderler"},
    {"X%1", "1003", "O'NEIL", "İNCE", "Müşteri"},
    {"XA1", "1004", "BORA", "YILDIZ", "Müşteri"},
    {"PERAKENDE", nullptr, "PERAKENDE", nullptr, "Express"},
};

QVariant orNull(const char* text) { return text ? QVariant(L(text)) : QVariant(); }

class Cari_Ara : public CompanyTest {
 protected:
  Cari_Ara() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(
        L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Musteri_Uret=0, Cari_Sahis_Ayni='False', "
          "Cari_Ara_Alan=''"));
    db->exec(L("UPDATE Baslangic SET Musteri=0, Mus_Sira='False'"));
    for (const auto& a : kAccounts)
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins, Telefon1, Vergi_Dairesi, Sicil_No) "
                 "VALUES (:k, :n, :a, :s, :c, '555', 'KADIKÖY', :k)"),
               {{L("k"), L(a.kod)}, {L("n"), orNull(a.no)}, {L("a"), L(a.ad)}, {L("s"), orNull(a.soyad)},
                {L("c"), L(a.cins)}});
    // The customer cards behind the customer accounts; M002's number is not
    // its code.
    for (const auto& a : kAccounts)
      if (QString::fromUtf8(a.cins) == L("Müşteri"))
        db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES (:n, :k, :a, :s)"),
                 {{L("n"), L(a.no)}, {L("k"), L(a.kod)}, {L("a"), L(a.ad)}, {L("s"), orNull(a.soyad)}});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
    registerStandInCard();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  void settings(const QString& assignments) {
    db->exec(L("UPDATE Sistem SET ") + assignments);
    DataModule2->TableSistem.requery();
  }

  // What the list holds: its codes in order, or "-" while it is closed.
  static QString listed(TFormCari_Ara& f) {
    return listedColumn(f.TableCari_Kod, L("Cari_Kod"));
  }

  // The modal customer card as its contract says, standing in for the real
  // one: "Yeni" appends a card to the shared customer dataset; a key with
  // its keyField positions that dataset on the customer, or says none was
  // found and does not open. The test's dialog handler fills and saves it.
  struct CardAsked {
    QString mode, key, keyField;
  };
  QVector<CardAsked> cardsAsked;
  void registerStandInCard() {
    windows::registerWindow(L("TFormMusteri_Modal_Ekle"), [this](const WindowRequest& r) -> QWidget* {
      cardsAsked.append({r.mode, r.key.toString(), r.extra.value(L("keyField")).toString()});
      Dataset& m = DataModule2->TableMusteri;
      if (r.mode == L("Yeni")) {
        DataModule2->findAllCustomers(false, L("Top 1 *"));
        m.append();
      } else if (!DataModule2->Musteri_Bul(r.key.toString(), true, r.extra.value(L("keyField")).toString())) {
        dialogs::warning(L("Belirtilen Müşteri Bulunamadı"), L("Kayıt Hatası"));
        return nullptr;
      }
      auto* card = new QDialog(r.owner);
      card->setObjectName(L("FormMusteri_Modal_Ekle"));
      return card;
    });
  }
  // The card's save: the values set, the card posted (its register row
  // written by the card rules), the saved card as the choice.
  static int saveCard(QDialog& card, const QList<QPair<QString, QString>>& values) {
    Dataset& m = DataModule2->TableMusteri;
    if (!m.editing()) m.edit();
    for (const auto& [field, value] : values) m.field(field).setValue(value);
    m.post();
    card.setProperty("choice", QVariantMap{{L("Musteri_No"), m.value(L("Musteri_No"))},
                                           {L("Cari_Kod"), m.value(L("Cari_Kod"))},
                                           {L("Ad"), m.value(L("Ad"))},
                                           {L("Soyad"), m.value(L("Soyad"))}});
    return QDialog::Accepted;
  }

  struct Outcome {
    int result = QDialog::Rejected;
    QVariant choice;
  };
  // Opens the picker by name as its callers do; work drives it while shown.
  Outcome pick(WindowRequest request, const std::function<void(TFormCari_Ara&)>& work,
               dialogs::Script* outer = nullptr) {
    std::optional<dialogs::Script> own;
    dialogs::Script& script = outer ? *outer : own.emplace();
    script.onDialog([&work](QDialog& d) {
      auto& picker = dynamic_cast<TFormCari_Ara&>(d);
      showActive(&picker);
      work(picker);
      return picker.result();
    });
    request.windowClass = L("TFormCari_Ara");
    request.showing = Showing::Modal;
    Outcome out;
    out.result = windows::exec(request, &out.choice);
    if (!outer) {
      EXPECT_TRUE(script.unused().isEmpty());
      EXPECT_TRUE(script.unanswered().isEmpty());
    }
    return out;
  }

  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + L(".png"));
  }
};
BALMO_ON_BOTH_ENGINES(Cari_Ara);

}  // namespace

// What an edit lists for a text typed into it, by kind and minimum length,
// in the list's order; "-" is a list that stays closed (nothing searched).
TEST_P(Cari_Ara, TypingListsByEditKindAndMinimumLength) {
  const struct {
    const char* yuzde;
    const char* edit;
    const char* kind;
    const char* typed;
    const char* shows;  // what the edit then holds
    const char* expected;
  } cases[] = {
      // by name, ordered by name (Turkish order: ALİ before ALP)
      {"1", "Edit3", "<Hepsi>", "a", "A", "M001,G001,M002,P002,P001"},
      // a kind is a second condition, and the order's second key
      {"1", "Edit3", "Personel", "a", "A", "P002,P001"},
      {"1", "Edit3", "Müşteri", "a", "A", "M001,M002"},
      {"1", "Edit3", "Genel Giderler", "a", "A", "G001"},
      {"1", "Edit1", "<Hepsi>", "p", "P", "P001,P002,PERAKENDE"},
      {"1", "Edit1", "Personel", "p", "P", "P001,P002"},
      {"1", "Edit2", "<Hepsi>", "10", "10", "M001,M002,X%1,XA1"},
      {"1", "Edit4", "<Hepsi>", "y", "Y", "XA1,M001"},
      // capitals the Turkish way, found whatever case is stored
      {"1", "Edit4", "<Hepsi>", "ı", "I", "P002"},
      {"1", "Edit4", "<Hepsi>", "i", "İ", "X%1"},
      // "%", "_" and "'" are characters; the code edits drop the quote
      {"1", "Edit1", "<Hepsi>", "x%", "X%", "X%1"},
      {"1", "Edit1", "<Hepsi>", "x_", "X_", ""},
      {"1", "Edit3", "<Hepsi>", "o'n", "O'N", "X%1"},
      {"1", "Edit1", "<Hepsi>", "x'a", "XA", "XA1"},
      {"1", "Edit2", "<Hepsi>", "'10", "10", "M001,M002,X%1,XA1"},
      // too short: nothing is searched
      {"3", "Edit3", "<Hepsi>", "al", "AL", "-"},
      {"3", "Edit3", "<Hepsi>", "ali", "ALİ", "M002"},
      {"1", "Edit3", "<Hepsi>", "", "", "-"},
      // "0": an emptied edit lists every account, an empty value matching
      // the empty column too
      {"0", "Edit3", "<Hepsi>", "", "", "M001,G001,M002,P002,P001,XA1,X%1,PERAKENDE"},
      {"0", "Edit4", "Genel Giderler", "", "", "G001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.yuzde) + " / " + c.edit + " / " + c.kind + " / " + c.typed);
    settings(L("Musteri_Yuzde='%1'").arg(L(c.yuzde)));
    TFormCari_Ara f;
    f.prepare(WindowRequest{L("TFormCari_Ara")});
    showActive(&f);
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(L(c.kind)));
    auto* edit = f.findChild<QLineEdit*>(L(c.edit));
    ASSERT_NE(edit, nullptr);
    if (!*c.typed) {  // something to empty first
      const QSignalBlocker quiet(edit);
      edit->setText(L("X"));
    }
    edit->setFocus();
    f.TableCari_Kod.close();
    retype(edit, L(c.typed));
    EXPECT_EQ(edit->text(), L(c.shows));
    EXPECT_EQ(listed(f), L(c.expected));
  }
}

// A minimum length that is no number fails the search and says why; the
// list stays as it was.
TEST_P(Cari_Ara, AMinimumLengthThatIsNoNumberFailsTheSearch) {
  settings(L("Musteri_Yuzde='x'"));
  dialogs::Script script;
  pick(
      {},
      [](TFormCari_Ara& f) {
        f.TableCari_Kod.close();
        retype(f.Edit3, L("a"));
        EXPECT_EQ(listed(f), L("-"));
        press(Qt::Key_Escape);
      },
      &script);
  QStringList shown;
  for (const dialogs::Shown& s : script.shown())
    if (s.kind != dialogs::Kind::Dialog) shown << s.text;
  EXPECT_EQ(shown, QStringList{L("'x' geçerli bir tam sayı değil")});
}

// How the window opens: the whole register with "0" (only the kind's
// accounts when one is chosen), one row otherwise (of the kind, when one
// is chosen); the focus by Sistem.Cari_Ara_Alan.
TEST_P(Cari_Ara, OpensByTheSettings) {
  const struct {
    const char* yuzde;
    const char* kind;  // the caller's
    const char* alan;
    const char* listed;  // codes sorted, or the one row's kind
    const char* focus;
  } cases[] = {
      {"0", "", "", "G001,M001,M002,P001,P002,PERAKENDE,X%1,XA1", "Edit1"},
      {"0", "Personel", "Müşteri No", "P001,P002", "Edit2"},
      {"0", "Müşteri", "Müşteri Adı", "M001,M002,X%1,XA1", "Edit3"},
      {"1", "", "", "1 row", "Edit1"},
      {"1", "Personel", "", "1 row: Personel", "Edit1"},
      {"1", "Genel Giderler", "Müşteri Adı", "1 row: Genel Giderler", "Edit3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.yuzde) + " / " + c.kind + " / " + c.alan);
    settings(L("Musteri_Yuzde='%1', Cari_Ara_Alan='%2'").arg(L(c.yuzde), L(c.alan)));
    WindowRequest r;
    r.kind = L(c.kind);
    pick(r, [&](TFormCari_Ara& f) {
      Dataset& d = f.TableCari_Kod;
      QString got;
      if (L(c.yuzde) == L("0")) {
        QStringList codes = listed(f).split(L(","));
        codes.sort();
        got = codes.join(L(","));
      } else {
        got = L("%1 row").arg(d.recordCount());
        if (*c.kind) got += L(": ") + d.value(L("Cins")).toString();
      }
      EXPECT_EQ(got, L(c.listed));
      EXPECT_EQ(focused(), f.findChild<QWidget*>(L(c.focus)));
      EXPECT_EQ(f.ComboBox1->isEnabled(), !*c.kind);
      EXPECT_EQ(f.ComboBox1->currentText(), *c.kind ? L(c.kind) : L("<Hepsi>"));
      if (L(c.yuzde) == L("0") && !*c.kind) screenshot(f, "cari_ara");
      press(Qt::Key_Escape);
    });
  }
}

// A caller that fixes the kind on "Personel": the user cannot widen it,
// every search and list is of staff only, and the chosen row is handed
// back whole, named alike on both engines.
TEST_P(Cari_Ara, AKindFixedByTheCallerNarrowsEverySearch) {
  WindowRequest r;
  r.kind = L("Personel");
  const Outcome out = pick(r, [](TFormCari_Ara& f) {
    EXPECT_FALSE(f.ComboBox1->isEnabled());
    retype(f.Edit3, L("a"));
    EXPECT_EQ(listed(f), L("P002,P001"));
    retype(f.Edit1, {});
    press(Qt::Key_F11);
    EXPECT_EQ(listed(f), L("P001,P002"));
    retype(f.Edit2, L("e2"));
    EXPECT_EQ(listed(f), L("P002"));
    press(Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
  });
  ASSERT_EQ(out.result, QDialog::Accepted);
  const QVariantMap row = out.choice.toMap();
  for (const char* name : {"Cari_Kod", "Personel_Kod", "Ad", "Soyad", "Cins", "Vergi_Dairesi", "Sicil_No", "Risk"})
    EXPECT_TRUE(row.contains(L(name))) << name;
  EXPECT_EQ(row.value(L("Cari_Kod")).toString(), L("P002"));
  EXPECT_EQ(row.value(L("Personel_Kod")).toString(), L("E2"));
  EXPECT_EQ(row.value(L("Ad")).toString(), L("ALP"));
  EXPECT_EQ(row.value(L("Cins")).toString(), L("Personel"));
  EXPECT_EQ(row.value(L("Vergi_Dairesi")).toString(), L("KADIKÖY"));
}

// A caller that fixes the kind box without a kind: the box shows nothing
// and cannot be changed, every search and list is of every kind; with a
// kind the flag changes nothing.
TEST_P(Cari_Ara, AKindBoxEmptiedAndFixedByTheCallerListsEveryKind) {
  const struct {
    const char* kind;
    const char* shows;
    const char* listed;  // for "a" typed into the name
  } cases[] = {
      {"", "", "M001,G001,M002,P002,P001"},
      {"Personel", "Personel", "P002,P001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    WindowRequest r;
    r.kind = L(c.kind);
    r.extra.insert(L("kindLocked"), true);
    pick(r, [&](TFormCari_Ara& f) {
      EXPECT_FALSE(f.ComboBox1->isEnabled());
      EXPECT_EQ(f.ComboBox1->currentText(), L(c.shows));
      retype(f.Edit3, L("a"));
      EXPECT_EQ(listed(f), L(c.listed));
      press(Qt::Key_Escape);
    });
  }
}

// A caller that fixes the kind box on its current choice: without a kind
// the box stays on "<Hepsi>" and every kind is searched, with one it stays
// on that kind; either way it cannot be changed.
TEST_P(Cari_Ara, AKindBoxFixedOnItsChoiceByTheCaller) {
  const struct {
    const char* kind;
    const char* shows;
    const char* listed;  // for "a" typed into the name
  } cases[] = {
      {"", "<Hepsi>", "M001,G001,M002,P002,P001"},
      {"Personel", "Personel", "P002,P001"},
      {"Genel Giderler", "Genel Giderler", "G001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    WindowRequest r;
    r.kind = L(c.kind);
    r.extra.insert(L("choiceLocked"), true);
    pick(r, [&](TFormCari_Ara& f) {
      EXPECT_FALSE(f.ComboBox1->isEnabled());
      EXPECT_EQ(f.ComboBox1->currentText(), L(c.shows));
      retype(f.Edit3, L("a"));
      EXPECT_EQ(listed(f), L(c.listed));
      press(Qt::Key_Escape);
    });
  }
}

// F11 by the focused control: an edit with text searches whatever its
// length, an empty one lists every account ordered by its column, the kind
// drop-down lists by kind. A kind chosen in the drop-down lists at once
// only while the register is read whole.
TEST_P(Cari_Ara, ListsByTheFocusedControlAndTheKind) {
  settings(L("Musteri_Yuzde='3'"));
  pick({}, [](TFormCari_Ara& f) {
    f.TableCari_Kod.close();
    retype(f.Edit3, L("a"));
    EXPECT_EQ(listed(f), L("-"));  // too short to search as typed
    press(Qt::Key_F11);
    EXPECT_EQ(listed(f), L("M001,G001,M002,P002,P001"));
    retype(f.Edit4, {});
    press(Qt::Key_F11);
    // Every account; the two without a surname come first or last as the
    // engine orders NULL.
    QStringList bySurname = listed(f).split(L(","));
    EXPECT_EQ(bySurname.size(), int(std::size(kAccounts)));
    bySurname.removeAll(L("G001"));
    bySurname.removeAll(L("PERAKENDE"));
    EXPECT_EQ(bySurname.join(L(",")), L("P001,P002,X%1,M002,XA1,M001"));

    f.ComboBox1->setFocus();
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(L("Personel")));
    f.TableCari_Kod.close();
    Q_EMIT f.ComboBox1->activated(f.ComboBox1->currentIndex());
    EXPECT_EQ(listed(f), L("-"));  // waits for a search
    press(Qt::Key_F11);
    QStringList staff = listed(f).split(L(","));
    staff.sort();
    EXPECT_EQ(staff, (QStringList{L("P001"), L("P002")}));
    press(Qt::Key_Escape);
  });

  settings(L("Musteri_Yuzde='0'"));
  pick({}, [](TFormCari_Ara& f) {
    f.ComboBox1->setFocus();
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(L("Genel Giderler")));
    Q_EMIT f.ComboBox1->activated(f.ComboBox1->currentIndex());
    EXPECT_EQ(listed(f), L("G001"));
    f.ComboBox1->setCurrentIndex(0);
    Q_EMIT f.ComboBox1->activated(0);
    EXPECT_EQ(f.TableCari_Kod.recordCount(), int(std::size(kAccounts)));
    press(Qt::Key_Escape);
  });
}

// Entering an edit empties the others (coming back to the window does
// not); Down goes from an edit into the list, Up back out of it only from
// outside the list.
TEST_P(Cari_Ara, EnteringAnEditEmptiesTheOthers) {
  pick({}, [](TFormCari_Ara& f) {
    retype(f.Edit3, L("a"));
    retype(f.Edit4, L("y"));
    EXPECT_EQ(f.Edit3->text(), QString());
    EXPECT_EQ(f.Edit4->text(), L("Y"));
    {
      const QSignalBlocker q1(f.Edit1), q2(f.Edit2);
      f.Edit1->setText(L("M"));
      f.Edit2->setText(L("1"));
    }
    f.ComboBox1->setFocus();
    for (QLineEdit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4}) EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(listed(f), L("XA1,M001"));  // emptying searched nothing

    retype(f.Edit3, L("a"));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), f.dxDBGrid1->view());
    press(Qt::Key_Down);  // in the list: the next row
    EXPECT_EQ(focused(), f.dxDBGrid1->view());
    EXPECT_EQ(f.TableCari_Kod.value(L("Cari_Kod")).toString(), L("G001"));
    press(Qt::Key_Up);  // in the list: the previous row
    EXPECT_EQ(focused(), f.dxDBGrid1->view());
    EXPECT_EQ(f.TableCari_Kod.value(L("Cari_Kod")).toString(), L("M001"));
    f.Edit4->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), f.Edit3);
    press(Qt::Key_Escape);
  });
}

// OK hands back the current row: Enter in an edit, a double click in the
// list; Esc cancels; OK on an empty list chooses nothing.
TEST_P(Cari_Ara, ChoosesTheCurrentRow) {
  Outcome out = pick({}, [](TFormCari_Ara& f) {
    retype(f.Edit1, L("m"));
    press(Qt::Key_Return);
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice.toMap().value(L("Cari_Kod")).toString(), L("M001"));

  out = pick({}, [](TFormCari_Ara& f) {
    retype(f.Edit1, L("m"));
    QTableView* view = f.dxDBGrid1->view();
    const QModelIndex second = view->model()->index(1, 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice.toMap().value(L("Cari_Kod")).toString(), L("M002"));
  EXPECT_EQ(out.choice.toMap().value(L("Soyad")).toString(), L("KAYA"));

  out = pick({}, [](TFormCari_Ara& f) {
    retype(f.Edit1, L("m"));
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(out.result, QDialog::Rejected);
  EXPECT_FALSE(out.choice.isValid());

  out = pick({}, [](TFormCari_Ara& f) {
    retype(f.Edit1, L("q"));
    f.BitBtn1->click();
    EXPECT_TRUE(f.TableCari_Kod.active());  // callers always find it open
  });
  EXPECT_EQ(out.result, QDialog::Rejected);
  EXPECT_FALSE(out.choice.isValid());
}

// F8: the modal card makes a new customer; once it is saved the picker
// closes with its account as the choice. A card given up leaves the
// picker open.
TEST_P(Cari_Ara, ANewCardSavedThroughF8IsTheChoice) {
  dialogs::Script script;
  const Outcome out = pick(
      {},
      [&](TFormCari_Ara& f) {
        script.onDialog([](QDialog&) {  // İptal: the new card is given up
          DataModule2->TableMusteri.cancel();
          return int(QDialog::Rejected);
        });
        press(Qt::Key_F8);
        EXPECT_TRUE(f.isVisible());
        script.onDialog([](QDialog& card) {
          return saveCard(card, {{L("Musteri_No"), L("2001")}, {L("Cari_Kod"), L("YENİ1")},
                                 {L("Ad"), L("ZEYNEP")}, {L("Soyad"), L("ÇELİK")}});
        });
        press(Qt::Key_F8);
        EXPECT_FALSE(f.isVisible());
      },
      &script);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
  ASSERT_EQ(cardsAsked.size(), 2);
  EXPECT_EQ(cardsAsked[1].mode, L("Yeni"));
  ASSERT_EQ(out.result, QDialog::Accepted);
  const QVariantMap row = out.choice.toMap();
  EXPECT_EQ(row.value(L("Cari_Kod")).toString(), L("YENİ1"));
  EXPECT_EQ(row.value(L("Personel_Kod")).toString(), L("2001"));
  EXPECT_EQ(row.value(L("Ad")).toString(), L("ZEYNEP"));
  EXPECT_EQ(row.value(L("Cins")).toString(), L("Müşteri"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Musteri WHERE Cari_Kod='YENİ1'")).toInt(), 1);
}

// F8 on a picker of the expense accounts adds an expense account, not a
// customer: the expense account window opens on a new account, and once it
// is saved the picker closes with it as the choice, its register row of the
// picker's kind and no customer card made. Given up, the picker stays open.
TEST_P(Cari_Ara, ANewCardOfTheExpensePickerIsAnExpenseAccount) {
  WindowRequest r;
  r.kind = L("Genel Giderler");
  dialogs::Script script;
  QString shownKind;
  const Outcome out = pick(
      r,
      [&](TFormCari_Ara& f) {
        shownKind = f.ComboBox1->currentText();
        script.onDialog([](QDialog& d) {  // Esc: the new account is given up
          EXPECT_EQ(d.objectName(), L("FormGenel_Gider"));
          showActive(&d);
          press(Qt::Key_Escape);
          return d.result();
        });
        press(Qt::Key_F8);
        EXPECT_TRUE(f.isVisible());
        script.onDialog([](QDialog& d) {
          EXPECT_EQ(d.objectName(), L("FormGenel_Gider"));
          EXPECT_TRUE(DataModule1->TableGenel_Gider.state() == DatasetState::Insert);
          auto* name = d.findChild<QWidget*>(L("DBEdit1"));
          EXPECT_NE(name, nullptr);
          if (!name) return int(QDialog::Rejected);
          showActive(&d, name);
          typeIntoFocus(L("kira"));
          press(Qt::Key_Return);
          typeIntoFocus(L("KIRA1"));
          press(Qt::Key_F2);
          return d.result();
        });
        press(Qt::Key_F8);
        EXPECT_FALSE(f.isVisible());
      },
      &script);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(shownKind, L("Genel Giderler"));
  EXPECT_TRUE(cardsAsked.isEmpty()) << "no customer card is asked for";
  ASSERT_EQ(out.result, QDialog::Accepted);
  const QVariantMap row = out.choice.toMap();
  EXPECT_EQ(row.value(L("Cari_Kod")).toString(), L("KIRA1"));
  EXPECT_EQ(row.value(L("Cins")).toString(), L("Genel Giderler"));
  EXPECT_EQ(db->scalar(L("SELECT Cins FROM Cari_Kod WHERE Cari_Kod='KIRA1'")).toString(), L("Genel Giderler"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Genel_Gider WHERE Cari_Kod='KIRA1' AND Genel_Gider='KIRA'")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Musteri WHERE Cari_Kod='KIRA1'")).toInt(), 0);
}

// F5 asks for the card of the row's account code, not of its number: a
// customer whose number differs from its code is found; the list is read
// again after the card's save. An account without a customer card opens
// nothing and says so.
TEST_P(Cari_Ara, F5ShowsTheCardOfTheAccountCode) {
  dialogs::Script script;
  pick(
      {},
      [&](TFormCari_Ara& f) {
        retype(f.Edit1, L("m002"));
        script.onDialog([](QDialog& card) {
          EXPECT_EQ(DataModule2->TableMusteri.value(L("Musteri_No")).toString(), L("1002"));
          return saveCard(card, {{L("Ad"), L("ALİ RIZA")}});
        });
        press(Qt::Key_F5);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.TableCari_Kod.value(L("Cari_Kod")).toString(), L("M002"));
        EXPECT_EQ(f.TableCari_Kod.value(L("Ad")).toString(), L("ALİ RIZA"));

        retype(f.Edit1, L("p001"));
        press(Qt::Key_F5);
        EXPECT_TRUE(f.isVisible());
        press(Qt::Key_Escape);
      },
      &script);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
  ASSERT_EQ(cardsAsked.size(), 2);
  EXPECT_EQ(cardsAsked[0].key, L("M002"));
  EXPECT_EQ(cardsAsked[0].keyField, L("Cari_Kod"));
  EXPECT_EQ(cardsAsked[1].key, L("P001"));
  QStringList shown;
  for (const dialogs::Shown& s : script.shown())
    if (s.kind != dialogs::Kind::Dialog) shown << s.caption + L(": ") + s.text;
  EXPECT_EQ(shown, QStringList{L("Kayıt Hatası: Belirtilen Müşteri Bulunamadı")});
}

// F12: the balances of the row's account, the due-accounts window over
// them; nothing without a row.
TEST_P(Cari_Ara, F12ShowsTheBalancesOfTheRow) {
  QStringList asked;
  WindowHooks hooks;
  hooks.dueAccounts = [&](Dataset& balances) { asked << balances.param(L("Car_Kod")).toString(); };
  WindowHooksScope scope(hooks);
  pick({}, [](TFormCari_Ara& f) {
    retype(f.Edit1, L("x%"));
    press(Qt::Key_F12);
    retype(f.Edit1, L("q"));
    press(Qt::Key_F12);
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(asked, QStringList{L("X%1")});
}
