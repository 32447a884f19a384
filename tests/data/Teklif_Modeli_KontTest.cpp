// A document checked against its model before it is printed: each model row
// takes a line of its group of its own, a missing required row stops the
// print and lists what is missing, missing optional rows are the user's
// choice, and neither the model nor the document has a size limit.
#include <gtest/gtest.h>

#include <QDialog>

#include "data/Fields.h"
#include "data/Teklif_Modeli_Kont.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

using Rows = QVector<QStringList>;

class TeklifModeliKont : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Teklif_Siparis_Modeli_Alt", "Satis_Alt"});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    // The model window as the registry makes it: what it was asked to list.
    windows::registerWindow(L("TFormSiparis_Teklif"), [this](const WindowRequest& r) {
      Rows rows;
      for (const QVariant& row : r.extra.value(L("rows")).toList()) rows.append(row.toStringList());
      listed.append(rows);
      EXPECT_EQ(r.showing, Showing::Modal);
      return new QDialog;
    });
    lines.setConnection(&DataModule1->ADOZNT);
    lines.setSql(L("Select * From Satis_Alt Where Islem_No=:Islem_No Order By Kayit_No"));
  }
  void TearDown() override {
    lines.close();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  void modelRow(const QString& model, const QString& group, bool required) {
    db->exec(L("INSERT INTO Teklif_Siparis_Modeli_Alt (Teklif_Turu, Stok_Grubu, Gereklilik) VALUES (:m, :g, :r)"),
             {{L("m"), model}, {L("g"), group}, {L("r"), required ? L("True") : L("False")}});
  }
  void documentLine(int islemNo, const QString& group) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Grup) VALUES (:i, :g)"), {{L("i"), islemNo}, {L("g"), group}});
  }
  // The document's lines, as its window holds them.
  Dataset& document(int islemNo) {
    lines.close();
    lines.setParam(L("Islem_No"), islemNo);
    lines.open();
    return lines;
  }
  // Runs the check, answering the model window when it comes (and the
  // question when one is given); returns the result.
  QString check(int islemNo, const QString& model, std::optional<dialogs::Answer> answer = std::nullopt) {
    dialogs::Script script;
    if (answer) script.answer(*answer);
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    const QString result = Teklif_Modeli_Kont(document(islemNo), model);
    asked.clear();
    for (const dialogs::Shown& s : script.shown())
      if (s.kind == dialogs::Kind::Question) asked << s.caption + L(": ") + s.text;
    EXPECT_TRUE(script.unanswered().isEmpty());
    return result;
  }

  Dataset lines;
  QVector<Rows> listed;  // what each model window listed
  QStringList asked;     // the questions of the last check
};
BALMO_ON_BOTH_ENGINES(TeklifModeliKont);

const QString kOptionalQuestion =
    L("Opsiyonel Ürün: Evraklarınızda Opsiyonel Olması Gerek Stoklara Rastlanmamıştır...!\nGörmek İstermisiniz...?");

}  // namespace

TEST_P(TeklifModeliKont, EachModelRowNeedsALineOfItsGroupOfItsOwn) {
  modelRow(L("Bilgisayar"), L("A"), true);
  modelRow(L("Bilgisayar"), L("A"), true);
  modelRow(L("Bilgisayar"), L("B"), true);
  modelRow(L("Başka Model"), L("C"), true);  // another model's row is not looked at
  documentLine(1, L("A"));
  documentLine(1, L("B"));
  documentLine(2, L("B"));
  documentLine(2, L("A"));
  documentLine(2, L("X"));
  documentLine(2, L("A"));

  EXPECT_EQ(check(1, L("Bilgisayar")), L("HAYIR"));
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(listed, (QVector<Rows>{Rows{{L("A"), L("Gerekli")}}}));

  listed.clear();
  EXPECT_EQ(check(2, L("Bilgisayar")), L("EVET"));
  EXPECT_TRUE(listed.isEmpty());

  // A model no row names requires nothing.
  EXPECT_EQ(check(1, L("Tanımsız")), L("EVET"));
  EXPECT_TRUE(listed.isEmpty());
}

TEST_P(TeklifModeliKont, OnlyOptionalRowsMissingIsTheUsersChoice) {
  modelRow(L("Masa"), L("Ayak"), true);
  modelRow(L("Masa"), L("Cam"), false);
  modelRow(L("Masa"), L("Örtü"), false);
  documentLine(1, L("Ayak"));
  documentLine(1, L("Örtü"));

  EXPECT_EQ(check(1, L("Masa"), dialogs::Answer::No), L("EVET"));
  EXPECT_EQ(asked, QStringList{kOptionalQuestion});
  EXPECT_TRUE(listed.isEmpty());

  EXPECT_EQ(check(1, L("Masa"), dialogs::Answer::Yes), L("HAYIR"));
  EXPECT_EQ(asked, QStringList{kOptionalQuestion});
  EXPECT_EQ(listed, (QVector<Rows>{Rows{{L("Cam"), L("Opsiyonel")}}}));
}

// Without lines every model row is missing, in the model's order; a required
// one among them decides without a question.
TEST_P(TeklifModeliKont, ADocumentWithoutLinesMissesEveryRow) {
  modelRow(L("Masa"), L("Cam"), false);
  modelRow(L("Masa"), L("Ayak"), true);
  modelRow(L("Masa"), L("Cam"), false);
  EXPECT_EQ(check(7, L("Masa")), L("HAYIR"));
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(listed,
            (QVector<Rows>{Rows({{L("Cam"), L("Opsiyonel")}, {L("Ayak"), L("Gerekli")}, {L("Cam"), L("Opsiyonel")}})}));

  // A closed lines dataset is a document without lines too.
  listed.clear();
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  lines.close();
  EXPECT_EQ(Teklif_Modeli_Kont(lines, L("Masa")), L("HAYIR"));
  EXPECT_EQ(listed.size(), 1);
  EXPECT_EQ(listed.at(0).size(), 3);
}

// The lines are read where they stand: the document's window keeps its row
// and the line being edited.
TEST_P(TeklifModeliKont, TheLinesStayAsTheUserLeftThem) {
  modelRow(L("Masa"), L("Ayak"), true);
  documentLine(1, L("Cam"));
  documentLine(1, L("Ayak"));
  Dataset& d = document(1);
  d.first();
  d.edit();
  d.field(L("Miktar")).setValue(3);
  EXPECT_EQ(Teklif_Modeli_Kont(d, L("Masa")), L("EVET"));
  EXPECT_EQ(d.state(), DatasetState::Edit);
  EXPECT_EQ(d.recNo(), 1);
  EXPECT_EQ(d.field(L("Miktar")).asFloat(), 3.0);
  d.cancel();
}

// Large models and documents are checked whole: more than 200 lines are
// taken and more than 50 missing rows are listed.
TEST_P(TeklifModeliKont, NoLimitToTheLinesTakenOrTheRowsListed) {
  {
    Transaction t(*db);
    for (int i = 0; i < 230; ++i) modelRow(L("Büyük"), L("G"), true);
    for (int i = 0; i < 60; ++i) modelRow(L("Büyük"), L("H%1").arg(i), false);
    for (int i = 0; i < 205; ++i) documentLine(1, L("G"));
    t.commit();
  }
  EXPECT_EQ(check(1, L("Büyük")), L("HAYIR"));
  ASSERT_EQ(listed.size(), 1);
  const Rows& rows = listed.at(0);
  ASSERT_EQ(rows.size(), 25 + 60);
  EXPECT_EQ(rows.at(0), (QStringList{L("G"), L("Gerekli")}));
  EXPECT_EQ(rows.at(24), (QStringList{L("G"), L("Gerekli")}));
  EXPECT_EQ(rows.at(25), (QStringList{L("H0"), L("Opsiyonel")}));
  EXPECT_EQ(rows.last(), (QStringList{L("H59"), L("Opsiyonel")}));
}

TEST_P(TeklifModeliKont, TheModelNameIsBound) {
  modelRow(L("Ali'nin Masası"), L("Ayak"), true);
  modelRow(L("Ali"), L("Cam"), true);
  documentLine(1, L("Ayak"));
  EXPECT_EQ(check(1, L("Ali'nin Masası")), L("EVET"));
  EXPECT_EQ(check(1, L("Ali' OR '1'='1")), L("EVET"));  // names no model
  const Dataset& model = DataModule2->ADOQueryTeklif_Modeli;
  EXPECT_TRUE(model.sql().contains(L("Teklif_Turu=:Teklif_Turu")));
  EXPECT_EQ(model.param(L("Teklif_Turu")), QVariant(L("Ali' OR '1'='1")));
  EXPECT_TRUE(listed.isEmpty());
}
