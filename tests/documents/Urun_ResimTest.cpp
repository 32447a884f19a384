// The item pictures dialog opened by name over the stock card, on the
// card's current item, on a whole company of each engine: a JPEG added or
// put in place of a picture is stored as a 32-bit bitmap made in memory (no
// file left in the workstation folder), another picture file as it is, a
// cancelled file dialog stores "Ürün Resim" without a picture, an
// unreadable JPEG keeps the row's picture; Sil asks and deletes on Yes only;
// a description typed into the list is saved when the dialog closes; the
// choice is the row's Kayit_no.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QtEndian>

#include "SideDialogFixture.h"
#include "documents/Urun_Resim.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "stock/Stok_Tanim.h"

namespace {

class UrunResim : public SideDialogTest {
 protected:
  // The stock card, as the menu opens it, on K1.
  void SetUp() override {
    SideDialogTest::SetUp();
    if (HasFatalFailure()) return;
    mainWindow();
    WindowRequest r{L("TFormStok")};
    ASSERT_NE(windows::open(r), nullptr);
    ASSERT_NE(FormStok, nullptr);
    ASSERT_TRUE(DataModule2->Stok_Bul(L("K1"), true, L("Mal_Kodu")));
    before = workstationFiles();
  }

  // The dialog over the stock card; run drives it while it is shown.
  int open(const std::function<int(TFormUrun_Resim&)>& run, dialogs::Script& script, QVariant* choice = nullptr) {
    WindowRequest r{L("TFormUrun_Resim")};
    r.showing = Showing::Modal;
    r.owner = FormStok;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormUrun_Resim*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      EXPECT_EQ(f->windowTitle(), L("Ürün Resimleri"));
      EXPECT_EQ(f->parentWidget(), FormStok);
      showActive(f);
      return run(*f);
    });
    return windows::exec(r, choice);
  }
  QStringList descriptions() {
    QStringList out;
    Dataset d(db.get(), L("SELECT Aciklama FROM Stok_Resim WHERE Stok_Kodu='K1' ORDER BY Kayit_no"));
    d.open();
    for (; !d.eof(); d.next()) out << d.field(L("Aciklama")).asString();
    return out;
  }
  QByteArray lastPicture() {
    return db->scalar(L("SELECT REsim FROM Stok_Resim WHERE Kayit_no=(SELECT MAX(Kayit_no) FROM Stok_Resim)"))
        .toByteArray();
  }
  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& x : s.shown())
      if (x.kind != dialogs::Kind::Dialog && x.kind != dialogs::Kind::OpenFile) out << x.caption + L(": ") + x.text;
    return out;
  }
  // A stored JPEG: the 32-bit bitmap of the picture, the same size.
  static void expectBitmap(const QByteArray& stored, const QSize& size) {
    ASSERT_GE(stored.size(), 54);
    EXPECT_EQ(stored.left(2), QByteArray("BM"));
    EXPECT_EQ(qFromLittleEndian<quint16>(stored.constData() + 28), 32);
    EXPECT_EQ(QImage::fromData(stored).size(), size);
  }

  QStringList before;
};
BALMO_ON_BOTH_ENGINES(UrunResim);

// "Resim Ekle": a JPEG whatever the letter case of its extension becomes a
// bitmap named after the file; a bitmap file is stored as it is; the file
// dialog offers the three kinds; nothing is written to the workstation.
TEST_P(UrunResim, AddedPicturesAreStoredInMemory) {
  const QString jpg = pictureFile(L("Ön Yüz.JPG"), QSize(7, 5), "JPG");
  const QString jpeg = pictureFile(L("arka.jpeg"), QSize(3, 8), "JPG");
  const QString bmp = pictureFile(L("yan.bmp"), QSize(2, 2), "BMP");
  dialogs::Script script;
  script.fileName(jpg).fileName(jpeg).fileName(bmp);
  open(
      [&](TFormUrun_Resim& f) {
        EXPECT_EQ(listedColumn(f.ADOQueryUrun_Resim, L("Aciklama")), L("Ön,Yan"));
        EXPECT_EQ(f.Label1->text(), L("Resmi Değiştirmek İsim Resmin Üzerine Çift Tıklayın"));
        for (int i = 0; i < 3; ++i) f.BitBtn3->click();
        EXPECT_FALSE(f.DBImage1->pixmap(Qt::ReturnByValue).isNull());
        f.resize(620, 380);
        if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
          f.grab().save(QString::fromLocal8Bit(dir) + L("/urun_resim.png"));
        f.BitBtn2->click();
        return f.result();
      },
      script);
  EXPECT_TRUE(messages(script).isEmpty()) << messages(script).join(L("\n")).toStdString();
  EXPECT_EQ(descriptions(), (QStringList{L("Ön"), L("Yan"), L("Ön Yüz.JPG"), L("arka.jpeg"), L("yan.bmp")}));
  Dataset added(db.get(), L("SELECT REsim FROM Stok_Resim WHERE Stok_Kodu='K1' ORDER BY Kayit_no"));
  added.open();
  added.moveBy(2);
  expectBitmap(added.field(L("REsim")).asBytes(), QSize(7, 5));
  added.next();
  expectBitmap(added.field(L("REsim")).asBytes(), QSize(3, 8));
  added.next();
  QFile file(bmp);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(added.field(L("REsim")).asBytes(), file.readAll());
  EXPECT_EQ(TFormUrun_Resim::kFilter,
            L("JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp"));
  EXPECT_EQ(workstationFiles(), before);
  EXPECT_FALSE(QFile::exists(workstation::path(L("BALMOJPGTOBMP.BMP"))));
}

// A cancelled file dialog stores "Ürün Resim" without a picture; a file
// named as a JPEG that is none stores the row by its name without a
// picture and says why in Turkish.
TEST_P(UrunResim, ACancelledOrUnreadableFileStoresNoPicture) {
  const QString fake = pictureFile(L("sahte.jpg"), QSize(2, 2), "PNG");
  dialogs::Script script;
  script.fileName(std::nullopt).fileName(fake);
  open(
      [&](TFormUrun_Resim& f) {
        f.BitBtn3->click();
        EXPECT_TRUE(f.DBImage1->pixmap(Qt::ReturnByValue).isNull());
        f.BitBtn3->click();
        f.BitBtn1->click();
        return f.result();
      },
      script);
  EXPECT_EQ(descriptions(), (QStringList{L("Ön"), L("Yan"), L("Ürün Resim"), L("sahte.jpg")}));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Stok_Resim WHERE Stok_Kodu='K1' AND REsim IS NULL")).toInt(), 2);
  const QStringList shown = messages(script);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], L("Resim: ") + QDir::toNativeSeparators(fake) + L(" Dosyası JPEG Resmi Olarak Okunamadı...!"));
}

// A double click on the picture puts a file in place of the current row's
// picture: a ".jpeg" converted as on adding, the description kept; an
// unreadable one leaves the picture as it was.
TEST_P(UrunResim, ADoubleClickReplacesThePicture) {
  const QString jpeg = pictureFile(L("yeni.JPEG"), QSize(9, 4), "JPG");
  const QString fake = pictureFile(L("bozuk.jpeg"), QSize(2, 2), "PNG");
  dialogs::Script script;
  script.fileName(jpeg).fileName(fake).fileName(std::nullopt);
  QVariant choice;
  const int result = open(
      [&](TFormUrun_Resim& f) {
        f.ADOQueryUrun_Resim.last();  // "Yan"
        QTest::mouseDClick(f.DBImage1, Qt::LeftButton);
        const QByteArray replaced = f.ADOQueryUrun_Resim.field(L("REsim")).asBytes();
        QTest::mouseDClick(f.DBImage1, Qt::LeftButton);  // unreadable
        EXPECT_EQ(f.ADOQueryUrun_Resim.field(L("REsim")).asBytes(), replaced);
        QTest::mouseDClick(f.DBImage1, Qt::LeftButton);  // cancelled
        EXPECT_FALSE(f.ADOQueryUrun_Resim.editing());
        f.BitBtn1->click();
        return f.result();
      },
      script, &choice);
  EXPECT_EQ(result, int(QDialog::Accepted));
  EXPECT_EQ(choice.toLongLong(), picture2);
  EXPECT_EQ(descriptions(), (QStringList{L("Ön"), L("Yan")}));
  expectBitmap(stored("Stok_Resim", "REsim", picture2, "Kayit_no").toByteArray(), QSize(9, 4));
  EXPECT_EQ(stored("Stok_Resim", "REsim", picture1, "Kayit_no").toByteArray(), png(QSize(4, 3), Qt::red));
  const QStringList shown = messages(script);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], L("Resim: ") + QDir::toNativeSeparators(fake) + L(" Dosyası JPEG Resmi Olarak Okunamadı...!"));
  EXPECT_EQ(workstationFiles(), before);
}

// Sil asks "Kayıt Silme" and deletes the current row on Yes only; the other
// item's picture is never listed nor touched.
TEST_P(UrunResim, SilAsksAndDeletesOnYesOnly) {
  dialogs::Script script;
  script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
  open(
      [&](TFormUrun_Resim& f) {
        f.BitBtn4->click();
        EXPECT_EQ(f.ADOQueryUrun_Resim.recordCount(), 2);
        f.BitBtn4->click();
        EXPECT_EQ(f.ADOQueryUrun_Resim.recordCount(), 1);
        f.BitBtn2->click();
        return f.result();
      },
      script);
  EXPECT_EQ(descriptions(), (QStringList{L("Yan")}));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Stok_Resim WHERE Stok_Kodu='K2'")).toInt(), 1);
  const QStringList shown = messages(script);
  const QString asked = L("Kayıt Silme: Aktif Kaydı Silmek İstediğinize Eminisiniz...?");
  EXPECT_EQ(shown, (QStringList{asked, asked}));
}

// A description typed into the list is saved when the dialog closes, even
// by İptal; a double click in the list chooses its row.
TEST_P(UrunResim, ATypedDescriptionIsSavedAndADoubleClickChooses) {
  dialogs::Script script;
  QVariant choice;
  int result = open(
      [&](TFormUrun_Resim& f) {
        QTableView* view = f.DBGrid1->view();
        view->setFocus();
        view->setCurrentIndex(f.DBGrid1->model()->index(1, f.DBGrid1->columnOf(L("Aciklama"))));
        typeIntoFocus(L("Y"));  // opens the cell's editor, which takes the rest
        typeIntoFocus(L("an Görünüş"));
        f.reject();
        return f.result();
      },
      script, &choice);
  EXPECT_EQ(result, int(QDialog::Rejected));
  EXPECT_EQ(descriptions(), (QStringList{L("Ön"), L("Yan Görünüş")}));
  EXPECT_FALSE(DataModule2->ADOQueryUrun_Resim.editing());

  result = open(
      [&](TFormUrun_Resim& f) {
        QTableView* view = f.DBGrid1->view();
        const QModelIndex second = f.DBGrid1->model()->index(1, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
        return f.result();
      },
      script, &choice);
  EXPECT_EQ(result, int(QDialog::Accepted));
  EXPECT_EQ(choice.toLongLong(), picture2);
}

// The stock card's "Ürün Resimleri" on its bar opens the pictures of the card
// shown, over the card; a picture added there belongs to that card. While
// the card is being changed the command is off.
TEST_P(UrunResim, TheStockCardsCommandShowsTheCardsPictures) {
  ASSERT_TRUE(FormStok->dxBarManager1Bar1->actions().contains(FormStok->dxBarButtonResim));
  EXPECT_EQ(FormStok->dxBarButtonResim->text(), L("Ürün Resimleri"));
  ASSERT_TRUE(FormStok->dxBarButtonResim->isEnabled());

  const QString bmp = pictureFile(L("üst.bmp"), QSize(2, 3), "BMP");
  dialogs::Script script;
  script.fileName(bmp);
  bool seen = false;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormUrun_Resim*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    seen = true;
    EXPECT_EQ(f->windowTitle(), L("Ürün Resimleri"));
    EXPECT_EQ(f->parentWidget(), FormStok);
    showActive(f);
    EXPECT_EQ(listedColumn(f->ADOQueryUrun_Resim, L("Aciklama")), L("Ön,Yan"));
    f->BitBtn3->click();
    f->BitBtn1->click();
    return f->result();
  });
  FormStok->dxBarButtonResim->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(descriptions(), (QStringList{L("Ön"), L("Yan"), L("üst.bmp")}));
  EXPECT_EQ(FormUrun_Resim, nullptr);

  FormStok->btnDegis->click();
  ASSERT_TRUE(DataModule2->TableStok.editing());
  EXPECT_FALSE(FormStok->dxBarButtonResim->isEnabled());
  FormStok->Btniptal->click();
  EXPECT_TRUE(FormStok->dxBarButtonResim->isEnabled());
}

}  // namespace
