// The debt limits window: every account's limits row with its name from the
// register, a limit changed and saved through it, and the window existing
// once.
#include <QPushButton>

#include "CustomerListFixture.h"
#include "accounts/Uyari_Risk.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class UyariRisk : public CustomerListTest {
 protected:
  void SetUp() override {
    CustomerListTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(
        L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins) VALUES "
          "('120.01', 'M1', 'ALİ', 'VELİ', 'Müşteri'), ('120.02', 'M2', 'AYŞE', 'KARA', 'Müşteri')"));
    db->exec(
        L("INSERT INTO Kalan_Borc_Uyarisi (Cari_Kod, Kalan_Miktar, Kalan_Doviz, Miktar_Uyari_Durum, Uyari_Gun, "
          "Uyar) VALUES ('120.01', 1000, 'TL', 'False', 10, 'False'), ('120.02', 50, 'USD', 'True', 0, 'False')"));
    DataModule2->TableCariKod.close();
    DataModule2->TableCariKod.setSql(L("Select * From Cari_Kod"));
    DataModule2->TableCariKod.open();
  }
};
BALMO_ON_BOTH_ENGINES(UyariRisk);

}  // namespace

TEST_P(UyariRisk, ListsTheLimitsAndSavesAChangedAmount) {
  WindowRequest r{L("TFormUyari_Risk")};
  r.showing = Showing::Child;
  std::unique_ptr<QWidget> window(windows::create(r));
  auto* w = dynamic_cast<TFormUyari_Risk*>(window.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FormUyari_Risk, w);
  EXPECT_EQ(windows::create(r), nullptr) << "exists once";
  showActive(w);
  EXPECT_EQ(w->windowTitle(), L("Uyarı Risk"));
  Dataset& d = DataModule2->TableBorc_Uyari;
  ASSERT_EQ(d.recordCount(), 2);
  ASSERT_TRUE(d.locate(L("Cari_Kod"), L("120.02")));
  EXPECT_EQ(w->DBEdit3->text(), L("AYŞE"));
  EXPECT_EQ(w->DBComboBox1->currentText(), L("USD"));
  const int uyarma = w->dxDBGrid1->columnOf(L("Miktar_Uyari_Durum"));
  EXPECT_GE(uyarma, 0);
  EXPECT_LT(w->dxDBGrid1->columnOf(L("Kalan_Miktar")), w->dxDBGrid1->columnOf(L("Kalan_Doviz")));
  shot(*w, "uyari_risk");

  retype(w->DBEdit1, L("2500"));
  press(Qt::Key_F2);
  EXPECT_FALSE(d.editing());
  EXPECT_EQ(textOf(d, L("Cari_Kod")), L("120.02")) << "the saved row stays current";
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Miktar FROM Kalan_Borc_Uyarisi WHERE Cari_Kod='120.02'")).toDouble(), 2500);
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Miktar FROM Kalan_Borc_Uyarisi WHERE Cari_Kod='120.01'")).toDouble(), 1000);
  window.reset();
  EXPECT_EQ(FormUyari_Risk, nullptr);
}
