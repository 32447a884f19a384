// The document's other-values dialog opened by name as a document window
// opens it, over a delivery note's header and its line's extension, on a
// whole company of each engine: it shows the reference contact, the
// salesperson and the line's picture; the contact search (F5) and the staff
// picker fill the header and the texts; a double click on the picture
// chooses among the line item's pictures and saves the line extension.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "SideDialogFixture.h"
#include "common/PersonelAra.h"
#include "documents/Fat_Diger_Deg.h"
#include "documents/KisiAra.h"
#include "documents/Urun_Resim.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class FatDigerDeg : public SideDialogTest {
 protected:
  void SetUp() override {
    SideDialogTest::SetUp();
    if (HasFatalFailure()) return;
    mainWindow();
  }
  qint64 contact(const char* ad) {
    return db->scalar(L("SELECT Kayit_No FROM Kayit_Kisi WHERE Ad=:a"), {{L("a"), L(ad)}}).toLongLong();
  }
  // The dialog over the main window on the document; run drives it.
  void open(const std::function<void(TFormFat_Dig_Deg&)>& run, dialogs::Script& script) {
    openDocument();
    WindowRequest r{L("TFormFat_Dig_Deg")};
    r.showing = Showing::Modal;
    r.owner = frame;
    r.dataSource = &header;
    r.extra.insert(L("Satis_Alt_Devam"), QVariant::fromValue(static_cast<void*>(&lineExtension)));
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormFat_Dig_Deg*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      EXPECT_EQ(f->windowTitle(), L("Diğer Bilgiler"));
      showActive(f);
      run(*f);
      return f->result();
    });
    windows::exec(r);
  }
  // Back in the dialog after a dialog it opened closed (headless, the
  // active window is not given back by itself).
  static void backTo(TFormFat_Dig_Deg& f, QWidget* focus) { showActive(&f, focus); }
  static QStringList texts(const TFormFat_Dig_Deg& f) {
    QStringList out;
    for (QLineEdit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6}) out << e->text();
    return out;
  }
  static QSize shownPicture(const TFormFat_Dig_Deg& f) {
    const Dataset& q = f.ADOQueryUrun_Resimleri;
    if (!q.active() || q.isEmpty()) return {};
    return QImage::fromData(const_cast<Dataset&>(q).field(L("REsim")).asBytes()).size();
  }
};
BALMO_ON_BOTH_ENGINES(FatDigerDeg);

// The header's contact and salesperson are shown by their names; a header
// without them, a salesperson nobody has and a picture number that is no
// picture show empty texts and an empty box.
TEST_P(FatDigerDeg, ShowsTheContactSalespersonAndPicture) {
  const struct {
    QVariant referans;
    const char* satici;
    QVariant resim;
    const char* texts;  // the six texts joined by "|"
    bool picture;
  } cases[] = {
      {QVariant(double(contact("OYA"))), "P2", QVariant(picture1), "OYA|O'HARA|0216 222|MUHASEBE|ŞULE|ÇAKIR", true},
      {QVariant(), "", QVariant(), "|||||", false},
      {QVariant(0.0), "YOK", QVariant(999999), "|||||", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts);
    db->exec(L("UPDATE Satis_Islem SET Referans_No=:r, Satici_Kodu=:s"), {{L("r"), c.referans}, {L("s"), L(c.satici)}});
    db->exec(L("UPDATE Satis_Alt_Devam SET Resim_No=:r"), {{L("r"), c.resim}});
    header.close();
    lineExtension.close();
    dialogs::Script script;
    open(
        [&](TFormFat_Dig_Deg& f) {
          EXPECT_EQ(texts(f).join(L("|")), L(c.texts));
          EXPECT_EQ(f.DBImage1->pixmap(Qt::ReturnByValue).isNull(), !c.picture);
          if (c.picture) {
            EXPECT_EQ(shownPicture(f), QSize(4, 3));
            EXPECT_EQ(f.DBEdit2->text(), L("P2"));
            f.resize(600, 380);
            screenshot(&f, L("fat_dig_deg"));
          }
          EXPECT_EQ(focused(), f.DBEdit1);
          press(Qt::Key_F2);
        },
        script);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
}

// F5 in "Referansı" opens the contact search: the chosen contact's number
// goes into the header (put into editing) and its four texts are shown. The
// salesperson's button opens the staff picker: its code and names. Typed
// values go into the header too; the document's save keeps them all.
TEST_P(FatDigerDeg, PickersFillTheHeaderAndTheTexts) {
  dialogs::Script script;
  open(
      [&](TFormFat_Dig_Deg& f) {
        EXPECT_EQ(texts(f).join(L("|")), L("|||||"));
        script.onDialog([](QDialog& d) {
          auto* k = qobject_cast<TFormKisiAra*>(&d);
          EXPECT_NE(k, nullptr);
          if (!k) return int(QDialog::Rejected);
          showActive(k);
          EXPECT_TRUE(k->TableMusAra.locate(L("Ad"), QVariantList{L("OYA")}));
          k->BitBtn1->click();
          return k->result();
        });
        f.DBEdit1->setFocus();
        press(Qt::Key_F5);
        EXPECT_TRUE(header.editing());
        EXPECT_EQ(header.field(L("Referans_No")).asInteger(), contact("OYA"));
        EXPECT_EQ(texts(f).join(L("|")), L("OYA|O'HARA|0216 222|MUHASEBE||"));

        script.onDialog([](QDialog& d) {
          auto* p = qobject_cast<TFormPersonelAra*>(&d);
          EXPECT_NE(p, nullptr);
          if (!p) return int(QDialog::Rejected);
          showActive(p);
          EXPECT_TRUE(p->TableMusAra.locate(L("Eleman_Kodu"), QVariantList{L("P2")}));
          p->BitBtn1->click();
          return p->result();
        });
        f.SpeedButton2->click();
        EXPECT_EQ(header.field(L("Satici_Kodu")).asString(), L("P2"));
        EXPECT_EQ(texts(f).join(L("|")), L("OYA|O'HARA|0216 222|MUHASEBE|ŞULE|ÇAKIR"));

        backTo(f, f.DBEdit4);
        typeIntoFocus(L("5"));
        press(Qt::Key_Return);  // on to the rounding
        EXPECT_EQ(focused(), f.DBEdit5);
        typeIntoFocus(L("0,25"));
        press(Qt::Key_Up);
        EXPECT_EQ(focused(), f.DBEdit4);
        f.BitBtn1->click();
      },
      script);
  ASSERT_TRUE(header.editing());
  EXPECT_DOUBLE_EQ(header.field(L("Kdv_Indirimi")).asFloat(), 5);
  EXPECT_DOUBLE_EQ(header.field(L("Yuvarlama")).asFloat(), 0.25);
  header.post();
  EXPECT_EQ(stored("Satis_Islem", "Referans_No", headerNo, "Kayit_No").toLongLong(), contact("OYA"));
  EXPECT_EQ(stored("Satis_Islem", "Satici_Kodu", headerNo, "Kayit_No").toString(), L("P2"));
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// A double click on the picture, empty while the line has none, lists the
// pictures of the line's item (K1, not K2): the one chosen becomes the
// line's Resim_No, saved at once, and is shown; a cancelled choice changes
// nothing.
TEST_P(FatDigerDeg, ThePicturePickSavesResimNo) {
  db->exec(L("UPDATE Satis_Alt_Devam SET Resim_No=NULL"));  // an empty box opens them too
  dialogs::Script script;
  open(
      [&](TFormFat_Dig_Deg& f) {
        script.onDialog([](QDialog& d) {
          auto* u = qobject_cast<TFormUrun_Resim*>(&d);
          EXPECT_NE(u, nullptr);
          if (!u) return int(QDialog::Rejected);
          showActive(u, u->DBGrid1->view());
          EXPECT_EQ(listedColumn(u->ADOQueryUrun_Resim, L("Aciklama")), L("Ön,Yan"));
          u->BitBtn2->click();
          return u->result();
        });
        EXPECT_TRUE(f.DBImage1->pixmap(Qt::ReturnByValue).isNull());
        QTest::mouseDClick(f.DBImage1, Qt::LeftButton);
        EXPECT_TRUE(stored("Satis_Alt_Devam", "Resim_No", lineNo, "Kayit_no").isNull());

        script.onDialog([](QDialog& d) {
          auto* u = qobject_cast<TFormUrun_Resim*>(&d);
          if (!u) return int(QDialog::Rejected);
          showActive(u, u->DBGrid1->view());
          u->ADOQueryUrun_Resim.last();
          press(Qt::Key_Return);  // in the list: OK
          return u->result();
        });
        QTest::mouseDClick(f.DBImage1, Qt::LeftButton);
        EXPECT_FALSE(lineExtension.editing());
        EXPECT_EQ(stored("Satis_Alt_Devam", "Resim_No", lineNo, "Kayit_no").toLongLong(), picture2);
        EXPECT_EQ(shownPicture(f), QSize(6, 2));
        EXPECT_FALSE(f.DBImage1->pixmap(Qt::ReturnByValue).isNull());
        backTo(f, f.DBEdit1);
        press(Qt::Key_F2);
      },
      script);
  EXPECT_EQ(textOf(DataModule2->TableStok, L("Mal_Kodu")), L("K1"));
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
}

}  // namespace
