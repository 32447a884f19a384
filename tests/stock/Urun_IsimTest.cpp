// The other-names window on a card, on a whole company of each engine: the
// buttons and keys that follow the list's state, names kept in upper case,
// an empty name and a name the card has twice, and the card's own name that
// "Sil" refuses.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/WindowRegistry.h"
#include "stock/StockWindows.h"
#include "stock/Urun_Isim.h"

namespace {

class UrunIsim : public StockTest {
 protected:
  UrunIsim() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    card(L("K1"));
    card(L("K2"));
    name(L("K1"), L("K1 ADI"), L("True"));
    name(L("K1"), L("DİĞER AD"), L("False"));
    name(L("K2"), L("BAŞKA KART"), L("False"));
    ASSERT_TRUE(DataModule2->Stok_Bul(L("K1"), true, L("Mal_Kodu")));
  }

  void name(const QString& kod, const QString& ad, const QString& gercek) {
    db->exec(L("INSERT INTO Urun_Isimleri (Urun_Kodu, Urun_Ad, Gercek_Ad) VALUES (:k, :a, :g)"),
             {{L("k"), kod}, {L("a"), ad}, {L("g"), gercek}});
  }
  QString namesOf(const QString& kod) {
    Dataset d(db.get(), L("SELECT Urun_Ad FROM Urun_Isimleri WHERE Urun_Kodu=:k ORDER BY Kayit_no"));
    d.setParam(L("k"), kod);
    d.open();
    QStringList out;
    for (; !d.eof(); d.next()) out << d.field(L("Urun_Ad")).asString();
    return out.join(L(";"));
  }
  Dataset& names() { return DataModule2->ADOQueryUrun_Isim; }

  // Yeni, Sil, Değiştir, Kapat, the list | Kaydet, İptal.
  static QString states(const TFormUrun_Isim& f) {
    QString out;
    for (const QWidget* w :
         {static_cast<QWidget*>(f.BitBtnYeni), static_cast<QWidget*>(f.BitBtnSil), static_cast<QWidget*>(f.BitBtnDegis),
          static_cast<QWidget*>(f.BitBtnKapat), static_cast<QWidget*>(f.DBGrid1)})
      out += w->isEnabled() ? L("1") : L("0");
    out += L("|");
    for (const QWidget* w : {f.BitBtnKaydet, f.BitBtniptal}) out += w->isEnabled() ? L("1") : L("0");
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(UrunIsim);

const QString kBrowsing = QStringLiteral("11111|00");
const QString kEditing = QStringLiteral("00000|11");

}  // namespace

// The card's own name is refused by "Sil" and by its key; another name goes
// after the question.
TEST_P(UrunIsim, TheCardsOwnNameIsNotDeleted) {
  TFormUrun_Isim form;
  showActive(&form);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form.grab().save(QString::fromLocal8Bit(dir) + L("/urun_isim.png"));
  EXPECT_EQ(form.windowTitle(), L("Ürün İsimleri"));
  EXPECT_EQ(names().recordCount(), 2);  // this card's names only
  ASSERT_TRUE(names().locate(L("Urun_Ad"), L("K1 ADI")));
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "Ctrl+F10" : "Sil");
    dialogs::Script script;
    if (key)
      press(Qt::Key_F10, Qt::ControlModifier);
    else
      form.BitBtnSil->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown()[0].text, L("Silmek İstediğiniz Stok İsmi Gerçek Stok İsmidir...!"));
    EXPECT_EQ(script.shown()[0].caption, L("Stok İsmi Silme"));
    EXPECT_EQ(namesOf(L("K1")), L("K1 ADI;DİĞER AD"));
  }
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  ASSERT_TRUE(names().locate(L("Urun_Ad"), L("DİĞER AD")));
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(namesOf(L("K1")), L("K1 ADI"));
  EXPECT_EQ(namesOf(L("K2")), L("BAŞKA KART"));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, L("Kayıt Sil"));
}

// The buttons follow the list's state and each key acts only while its
// button is enabled; a new name is kept in capitals, an empty one only
// takes the focus, one the card has already is told and stays to be
// corrected, and Esc cancels while editing and closes while browsing.
TEST_P(UrunIsim, ButtonsAndKeysFollowTheState) {
  dialogs::Script script;
  TFormUrun_Isim form;
  showActive(&form);
  EXPECT_EQ(states(form), kBrowsing);
  press(Qt::Key_F2);  // Kaydet is disabled: nothing
  EXPECT_EQ(names().state(), DatasetState::Browse);

  press(Qt::Key_F8);
  EXPECT_EQ(names().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), form.DBEdit1);
  EXPECT_EQ(states(form), kEditing);
  press(Qt::Key_F7);  // Değiştir and Sil are disabled while editing
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(names().state(), DatasetState::Insert);
  press(Qt::Key_F2);  // an empty name only keeps the focus
  EXPECT_EQ(names().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), form.DBEdit1);
  EXPECT_TRUE(script.shown().isEmpty());

  typeIntoFocus(L("diğer ad"));
  EXPECT_EQ(form.DBEdit1->text(), L("DİĞER AD"));
  press(Qt::Key_F2);  // the card has this name already
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
  EXPECT_EQ(script.shown()[0].text, L("Girilen Kaydı Lütfen Kontrol Ediniz...!"));
  EXPECT_EQ(script.shown()[0].caption, L("Ürün İsim Kontrolü"));
  EXPECT_EQ(names().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), form.DBEdit1);

  form.DBEdit1->selectAll();
  typeIntoFocus(L("ılık içecek"));
  press(Qt::Key_F2);
  EXPECT_EQ(names().state(), DatasetState::Browse);
  EXPECT_EQ(states(form), kBrowsing);
  EXPECT_EQ(textOf(names(), L("Urun_Ad")), L("ILIK İÇECEK"));  // the list stands on the saved name
  EXPECT_EQ(textOf(names(), L("Urun_Kodu")), L("K1"));
  EXPECT_EQ(namesOf(L("K1")), L("K1 ADI;DİĞER AD;ILIK İÇECEK"));

  press(Qt::Key_F7);
  EXPECT_EQ(names().state(), DatasetState::Edit);
  EXPECT_EQ(focused(), form.DBEdit1);
  typeIntoFocus(L("X"));
  press(Qt::Key_Escape);  // cancels
  EXPECT_EQ(names().state(), DatasetState::Browse);
  EXPECT_EQ(namesOf(L("K1")), L("K1 ADI;DİĞER AD;ILIK İÇECEK"));
  EXPECT_TRUE(form.isVisible());
  press(Qt::Key_Escape);  // closes
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(script.shown().size(), 1);
}

// The registry makes each of the card's list windows for its openers.
TEST_P(UrunIsim, TheRegistryMakesTheCardsListWindows) {
  windows::clearRegistry();
  registerStockWindows();
  for (const char* name : {"TFormUrun_Isim", "TFormBarkod", "TFormUrun_Birim"}) {
    SCOPED_TRACE(name);
    WindowRequest r{L(name)};
    r.showing = Showing::Modal;
    dialogs::Script script;
    QString shown;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      return int(QDialog::Accepted);
    });
    EXPECT_EQ(windows::exec(r), QDialog::Accepted);
    EXPECT_EQ(L("T") + shown, L(name));
  }
  windows::clearRegistry();
}
