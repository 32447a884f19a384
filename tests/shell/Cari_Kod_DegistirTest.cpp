// The bulk code change on a whole company of each engine: a code follows in
// every column the catalogue lists for its kind and nowhere else, in one
// transaction; a statement refused rolls every other back; codes with a
// quote are data; a new code another card already holds is refused; the
// blank cleanup asks and tells nothing and skips what is refused; the staff
// mode changes the staff code; the searches; and the four commands, which
// warn first and open the window set up for their kind. On the demo
// company the stock code change renames a code everywhere at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>

#include <QLineEdit>
#include "data/DataModules.h"
#include "data/Fields.h"
#include "data/StockCodeColumns.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "shell/AnaForm.h"
#include "shell/Cari_Kod_Degistir.h"
#include "shell/CommandPresets.h"
#include "shell/ShellWindows.h"

namespace {

// The command of each kind and the list field holding its code.
struct KindOfCode {
  const char* kind;
  const char* command;
  const char* codeField;
};
const KindOfCode kKinds[] = {
    {"Cari_Kod", "CariKodDeiiklii1Click", "Cari_Kod"},
    {"Musteri_No", "Msteri1Click", "Musteri_No"},
    {"Mal_Kodu", "StokKoduDeiiklii1Click", "Mal_Kodu"},
    {"Personel_Kodu", "dxBarButton53Click", "Personel_Kod"},
};

const KindOfCode& kindOf(const char* kind) {
  for (const KindOfCode& k : kKinds)
    if (qstrcmp(k.kind, kind) == 0) return k;
  return kKinds[0];
}

QString networkWarning() {
  return L("Network Kullanımlardaki Tüm Kullanıcıların Programdan Çıktığına Emin Olunuz...!");
}

// Inserts a row with the given values into a company database; required
// columns left out get a value of their type (texts and numbers unique per
// row, the numbers above those of the rows a fixture wrote, such as the
// settings row's number 1).
void insertRow(Connection& db, const QString& table, const QVariantMap& given) {
  static int made = 0;
  QVariantMap values = given;
  for (const ColumnInfo& c : db.columns(table)) {
    bool named = false;
    for (auto it = given.cbegin(); it != given.cend(); ++it)
      named = named || it.key().compare(c.name, Qt::CaseInsensitive) == 0;
    if (named || c.nullable || c.identity) continue;
    ++made;
    const QString text = QStringLiteral("r%1").arg(made);
    QVariant v = 1000000 + made;
    if (c.type == FieldType::String || c.type == FieldType::Memo) v = c.width > 0 ? text.right(c.width) : text;
    if (c.type == FieldType::DateTime) v = QDateTime(QDate(2024, 1, 2), QTime(0, 0));
    if (c.type == FieldType::Boolean) v = true;
    values.insert(c.name, v);
  }
  QStringList columns, marks;
  SqlParams params;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    columns << it.key();
    marks << QStringLiteral(":p%1").arg(params.size());
    params.append({QStringLiteral("p%1").arg(params.size()), it.value()});
  }
  db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
          params);
}

struct Column {
  QString table, column;
};

QVector<Column> catalogued(Connection& db, const QString& kind) {
  QVector<Column> out;
  Dataset d(&db, L("SELECT Tablo_Adi, Alan_Adi FROM Relation_Yapisi WHERE Relation_Tip = :k ORDER BY Kayit_no"));
  d.setParam(L("k"), kind);
  d.open();
  for (; !d.eof(); d.next()) out.append({d.field(L("Tablo_Adi")).asString(), d.field(L("Alan_Adi")).asString()});
  return out;
}

int holding(Connection& db, const Column& c, const QString& code) {
  return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :c").arg(c.table, c.column), {{L("c"), code}})
      .toInt();
}

class CariKodDegistir : public StockTest {
 protected:
  CariKodDegistir() { wholeCompany = true; }
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    registerShellWindows();
  }
  void TearDown() override {
    delete form;
    windows::clearRegistry();
    StockTest::TearDown();
  }

  // The card a code of the kind belongs to, as its list shows it.
  void card(const char* kind, const QString& code) {
    const QString k = QString::fromLatin1(kind);
    if (k == QLatin1String("Cari_Kod"))
      insertRow(*db, L("Cari_Kod"),
                {{L("Cari_Kod"), code}, {L("Personel_Kod"), QString(L("Ö") + code)}, {L("Cins"), L("Müşteri")}});
    else if (k == QLatin1String("Musteri_No"))
      insertRow(*db, L("Musteri"), {{L("Musteri_No"), code}, {L("Cari_Kod"), QString(L("C-") + code)}});
    else if (k == QLatin1String("Mal_Kodu"))
      StockTest::card(code);
    else
      insertRow(*db, L("Cari_Kod"),
                {{L("Cari_Kod"), QString(L("P-") + code)}, {L("Personel_Kod"), code}, {L("Cins"), L("Personel")}});
  }
  // The card, and a row holding the code in every other catalogued column
  // of its kind.
  void everywhere(const char* kind, const QString& code) {
    card(kind, code);
    const Column own = ownColumn(kind);
    for (const Column& c : catalogued(*db, QString::fromLatin1(kind))) {
      if (c.table.compare(own.table, Qt::CaseInsensitive) == 0 &&
          c.column.compare(own.column, Qt::CaseInsensitive) == 0)
        continue;
      // The register's staff-code column holds a customer's number on a
      // customer's row.
      if (c.table.compare(L("Cari_Kod"), Qt::CaseInsensitive) == 0 &&
          c.column.compare(L("Personel_Kod"), Qt::CaseInsensitive) == 0) {
        insertRow(*db, c.table, {{c.column, code}, {L("Cins"), L("Müşteri")}});
        continue;
      }
      insertRow(*db, c.table, {{c.column, code}});
    }
  }
  static Column ownColumn(const char* kind) {
    const QString k = QString::fromLatin1(kind);
    if (k == QLatin1String("Cari_Kod")) return {L("Cari_Kod"), L("Cari_Kod")};
    if (k == QLatin1String("Musteri_No")) return {L("Musteri"), L("Musteri_No")};
    if (k == QLatin1String("Mal_Kodu")) return {L("Stok"), L("Mal_Kodu")};
    return {L("Cari_Kod"), L("Personel_Kod")};
  }

  // The window as the kind's command sets it up, shown and active.
  void open(const char* kind) {
    const QString command = QString::fromLatin1(kindOf(kind).command);
    form = new TFormCari_Kod_Degistir;
    applyPresets(form, commandPresets(command), command);
    showActive(form, form->dxDBGrid1->view());
  }
  // The list's row of the code, current.
  void choose(const char* kind, const QString& code) {
    ASSERT_TRUE(form->QueryDegisecekler->locate(QString::fromLatin1(kindOf(kind).codeField), code)) << kind;
    EXPECT_EQ(form->Edit1->text(), code);
  }

  TFormCari_Kod_Degistir* form = nullptr;
};
BALMO_ON_BOTH_ENGINES(CariKodDegistir);

}  // namespace

// Every catalogued column of the kind takes the new code in one change; a
// bystander's code and a column the catalogue does not list keep theirs. A
// code holding a quote is only data.
TEST_P(CariKodDegistir, EveryCataloguedColumnFollowsAndNoOtherChanges) {
  const struct {
    const char* kind;
    const char* eski;
    const char* yeni;
  } cases[] = {
      {"Cari_Kod", "C1", "ci9"},  // typed in small letters: "Cİ9"
      {"Cari_Kod", "K' OR 'X'='X", "YENİ'1"},
      {"Musteri_No", "M1", "M9"},
      {"Mal_Kodu", "S1", "S9"},
      {"Personel_Kodu", "P1", "P9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eski);
    const QString eski = L(c.eski), yeni = turkish::toUpper(L(c.yeni)), diger = eski + L("X");
    everywhere(c.kind, eski);
    everywhere(c.kind, diger);
    // The operation log is no catalogued column.
    insertRow(*db, L("Logfile"), {{L("Islem"), eski}});
    const QVector<Column> columns = catalogued(*db, QString::fromLatin1(c.kind));
    ASSERT_GE(columns.size(), 10);

    open(c.kind);
    choose(c.kind, eski);
    form->Edit4->setFocus();
    typeText(form->Edit4, L(c.yeni));
    EXPECT_EQ(form->Edit4->text(), yeni);
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    form->BitBtn1->click();

    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Question);
    EXPECT_EQ(script.shown()[0].text,
              eski + L(" Olan Bilgileri ") + yeni + L(" Olarak Değiştirmek İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(script.shown()[0].caption, L("Toplu Kod Değişikliği"));
    EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Information);
    EXPECT_EQ(script.shown()[1].text, L("İşlem Sorunsuz Bir Şekilde Yapıldı...!"));
    EXPECT_EQ(script.shown()[1].caption, L("İŞLEM SONUCU"));
    for (const Column& col : columns) {
      EXPECT_EQ(holding(*db, col, eski), 0) << col.table.toStdString() << "." << col.column.toStdString();
      EXPECT_GE(holding(*db, col, yeni), 1) << col.table.toStdString() << "." << col.column.toStdString();
      EXPECT_GE(holding(*db, col, diger), 1) << col.table.toStdString() << "." << col.column.toStdString();
    }
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Logfile WHERE Islem = :c"), {{L("c"), eski}}).toInt(), 1);
    // The list shows the new code; the box is empty again.
    EXPECT_TRUE(form->Edit4->text().isEmpty());
    EXPECT_TRUE(form->QueryDegisecekler->locate(QString::fromLatin1(kindOf(c.kind).codeField), yeni));
    delete form;
    form = nullptr;
  }
}

// A statement the database refuses (a duplicate in a unique column) after
// others ran takes them all back: the old code stays everywhere, the user is
// told and "Yeni Değer" is emptied.
TEST_P(CariKodDegistir, ARefusedStatementRollsEveryOtherBack) {
  everywhere("Cari_Kod", L("C1"));
  // The ledger holds the new code already, under a unique index, so its
  // statement fails after the register's and others'.
  insertRow(*db, L("GCari"), {{L("Car_Kod"), L("C2")}});
  db->exec(L("CREATE UNIQUE INDEX GCari_Tek_Kod ON GCari (Car_Kod)"));
  const QVector<Column> columns = catalogued(*db, L("Cari_Kod"));
  ASSERT_EQ(columns.first().table, L("Cari_Kod"));

  open("Cari_Kod");
  choose("Cari_Kod", L("C1"));
  form->Edit4->setText(L("C2"));
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  form->BitBtn1->click();

  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Error);
  EXPECT_EQ(script.shown()[1].text, L("İşlem Yapılırken Bir Sorunla Karşılaşıldı...!"));
  EXPECT_EQ(script.shown()[1].caption, L("İŞLEM SONUCU"));
  EXPECT_TRUE(form->Edit4->text().isEmpty());
  for (const Column& col : columns) {
    EXPECT_GE(holding(*db, col, L("C1")), 1) << col.table.toStdString() << "." << col.column.toStdString();
    if (col.table != L("GCari") || col.column != L("Car_Kod")) {
      EXPECT_EQ(holding(*db, col, L("C2")), 0) << col.table.toStdString() << "." << col.column.toStdString();
    }
  }
}

// A new code that another card of the kind holds is refused before anything
// is asked or changed; the letters' case alone is no other code.
TEST_P(CariKodDegistir, ANewCodeAnotherCardHoldsIsRefused) {
  const struct {
    const char* kind;
    const char* eski;
    const char* yeni;
    bool refused;
  } cases[] = {
      {"Cari_Kod", "C1", "C2", true},      {"Musteri_No", "M1", "M2", true},    {"Mal_Kodu", "S1", "S2", true},
      {"Personel_Kodu", "P1", "P2", true}, {"Personel_Kodu", "P1", "E2", true},  // a staff card's code
      {"Mal_Kodu", "S1", "s1", false},                                           // the same code in other letters
  };
  card("Cari_Kod", L("C1"));
  card("Cari_Kod", L("C2"));
  card("Musteri_No", L("M1"));
  card("Musteri_No", L("M2"));
  card("Mal_Kodu", L("S1"));
  card("Mal_Kodu", L("S2"));
  card("Personel_Kodu", L("P1"));
  card("Personel_Kodu", L("P2"));
  insertRow(*db, L("Eleman"), {{L("Eleman_Kodu"), L("E2")}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yeni);
    open(c.kind);
    const QString old = L(c.eski);
    choose(c.kind, old);
    form->Edit4->setText(L(c.yeni));
    dialogs::Script script;
    if (!c.refused) script.answer(dialogs::Answer::Yes);
    form->BitBtn1->click();
    ASSERT_FALSE(script.shown().isEmpty());
    if (c.refused) {
      ASSERT_EQ(script.shown().size(), 1);
      EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
      EXPECT_EQ(script.shown()[0].text, L(c.yeni) + L(" Kodu Daha Önce Tanımlanmıştır, Başka Bir Kod Giriniz...!"));
      EXPECT_EQ(form->Edit4->text(), L(c.yeni));
      const Column own = ownColumn(c.kind);
      EXPECT_EQ(holding(*db, own, old), 1);
    } else {
      EXPECT_EQ(script.shown().last().kind, dialogs::Kind::Information);
    }
    delete form;
    form = nullptr;
  }
}

// The blank cleanup asks and tells nothing: every number with blanks loses
// them, except one whose blank-free form a card or a table refuses, which
// keeps its blanks while the cleanup goes on.
TEST_P(CariKodDegistir, BlankCleanupIsSilentAndSkipsWhatIsRefused) {
  for (const char* no : {"M 1", "A B C", "M 2", "M2", "M 3", "Z 9"}) card("Musteri_No", L(no));
  // The document holds "M3" under a unique index: "M 3" cannot become it.
  insertRow(*db, L("Satis_Islem"), {{L("Musteri_No"), L("M 3")}});
  insertRow(*db, L("Satis_Islem"), {{L("Musteri_No"), L("M3")}});
  db->exec(L("CREATE UNIQUE INDEX Satis_Islem_Tek_Musteri ON Satis_Islem (Musteri_No)"));
  insertRow(*db, L("Satis_Alt"), {{L("Musteri_No"), L("A B C")}});

  open("Musteri_No");
  dialogs::Script script;
  form->BitBtn4->click();
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(Sessiz_Degisiklik.isEmpty());

  QSet<QString> numbers;
  Dataset d(db.get(), L("SELECT Musteri_No FROM Musteri"));
  d.open();
  for (; !d.eof(); d.next()) numbers << d.field(L("Musteri_No")).asString();
  EXPECT_EQ(numbers, (QSet<QString>{L("ABC"), L("M 2"), L("M 3"), L("M1"), L("M2"), L("Z9")}));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Musteri_No = 'ABC'")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem WHERE Musteri_No = 'M 3'")).toInt(), 1);
  // The list holds the numbers with blanks still there.
  EXPECT_EQ(form->QueryDegisecekler->recordCount(), 2);
}

// The staff mode shows and changes a row's staff code, not its account code.
TEST_P(CariKodDegistir, TheStaffModeChangesTheStaffCode) {
  card("Personel_Kodu", L("P1"));
  insertRow(*db, L("Eleman"), {{L("Eleman_Kodu"), L("P1")}, {L("Cari_Kod"), L("P-P1")}});
  insertRow(*db, L("Satis_Alt"), {{L("Personel"), L("P1")}});
  open("Personel_Kodu");
  EXPECT_EQ(form->Edit1->text(), L("P1"));
  form->Edit4->setText(L("P7"));
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  form->BitBtn1->click();
  EXPECT_EQ(db->scalar(L("SELECT Personel_Kod FROM Cari_Kod WHERE Cari_Kod = 'P-P1'")).toString(), L("P7"));
  EXPECT_EQ(db->scalar(L("SELECT Eleman_Kodu FROM Eleman WHERE Cari_Kod = 'P-P1'")).toString(), L("P7"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Personel = 'P7'")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod = 'P-P1'")).toInt(), 1);
}

// The register's Personel_Kod holds a customer's number on a customer's row
// and a staff code on a staff row. A customer "P1" and a staff member "P1":
// renaming the customer number rewrites only the customer's register row,
// renaming the staff code only the staff row; every other column of both
// rows stays. A number or staff code the other kind holds is no reason to
// refuse.
TEST_P(CariKodDegistir, CustomerNumbersAndStaffCodesInTheRegisterStayApart) {
  insertRow(*db, L("Musteri"), {{L("Musteri_No"), L("P1")}, {L("Cari_Kod"), L("C-P1")}, {L("Ad"), L("Müşteri")}});
  insertRow(*db, L("Cari_Kod"),
            {{L("Cari_Kod"), L("C-P1")},
             {L("Personel_Kod"), L("P1")},
             {L("Ad"), L("Müşteri")},
             {L("Cins"), L("Müşteri")},
             {L("Il"), L("İzmir")}});
  insertRow(*db, L("Eleman"), {{L("Eleman_Kodu"), L("P1")}, {L("Cari_Kod"), L("E-P1")}});
  insertRow(*db, L("Cari_Kod"),
            {{L("Cari_Kod"), L("E-P1")},
             {L("Personel_Kod"), L("P1")},
             {L("Ad"), L("Eleman")},
             {L("Cins"), L("Personel")},
             {L("Il"), L("Van")}});
  // Each row of the register, every column, by its account code.
  const auto row = [&](const char* kod) {
    QStringList out;
    Dataset d(db.get(), L("SELECT * FROM Cari_Kod WHERE Cari_Kod = :k"));
    d.setParam(L("k"), L(kod));
    d.open();
    EXPECT_EQ(d.recordCount(), 1) << kod;
    for (Field* f : d.fields()) out << f->fieldName() + L("=") + f->asString();
    return out;
  };
  const auto withStaffCode = [](QStringList columns, const char* code) {
    for (QString& c : columns)
      if (c.startsWith(L("Personel_Kod="), Qt::CaseInsensitive))
        c = c.section(QLatin1Char('='), 0, 0) + L("=") + L(code);
    return columns;
  };
  const auto change = [&](const char* kind, const char* eski, const char* yeni) {
    open(kind);
    choose(kind, L(eski));
    form->Edit4->setText(L(yeni));
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    form->BitBtn1->click();
    EXPECT_EQ(script.shown().size(), 2);
    if (!script.shown().isEmpty()) EXPECT_EQ(script.shown().last().kind, dialogs::Kind::Information);
    delete form;
    form = nullptr;
  };
  const QStringList customer = row("C-P1"), staff = row("E-P1");

  change("Musteri_No", "P1", "P2");
  EXPECT_EQ(row("C-P1"), withStaffCode(customer, "P2"));
  EXPECT_EQ(row("E-P1"), staff);
  EXPECT_EQ(db->scalar(L("SELECT Musteri_No FROM Musteri WHERE Cari_Kod = 'C-P1'")).toString(), L("P2"));

  change("Personel_Kodu", "P1", "P3");
  EXPECT_EQ(row("C-P1"), withStaffCode(customer, "P2"));
  EXPECT_EQ(row("E-P1"), withStaffCode(staff, "P3"));
  EXPECT_EQ(db->scalar(L("SELECT Eleman_Kodu FROM Eleman WHERE Cari_Kod = 'E-P1'")).toString(), L("P3"));

  // Back onto each other's codes: the other kind's row holds no card of
  // this kind.
  change("Personel_Kodu", "P3", "P2");
  change("Musteri_No", "P2", "P3");
  EXPECT_EQ(row("C-P1"), withStaffCode(customer, "P3"));
  EXPECT_EQ(row("E-P1"), withStaffCode(staff, "P2"));
}

// The searches list the rows whose column begins with the text typed
// (literally); the staff mode's do nothing. An empty "Yeni Değer" takes the
// focus and nothing else happens.
TEST_P(CariKodDegistir, SearchesAndAnEmptyNewCode) {
  for (const char* kod : {"AB1", "AB2", "AC1", "A%1"}) card("Cari_Kod", L(kod));
  card("Personel_Kodu", L("P1"));
  card("Personel_Kodu", L("P2"));
  const struct {
    const char* kind;
    const char* box;
    const char* text;
    int rows;
  } cases[] = {
      {"Cari_Kod", "Edit2", "ab", 2},  {"Cari_Kod", "Edit2", "A%", 1},      {"Cari_Kod", "Edit2", "", 6},
      {"Cari_Kod", "Edit3", "ÖAC", 1}, {"Personel_Kodu", "Edit2", "P1", 2}, {"Personel_Kodu", "Edit3", "X", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.box + " " + c.text);
    open(c.kind);
    auto* box = form->findChild<QLineEdit*>(L(c.box));
    ASSERT_NE(box, nullptr);
    box->setText(L("Z"));
    box->setText(L(c.text));
    EXPECT_EQ(form->QueryDegisecekler->recordCount(), c.rows);
    delete form;
    form = nullptr;
  }

  open("Cari_Kod");
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form->grab().save(QString::fromLocal8Bit(dir) + L("/cari_kod_degistir.png"));
  form->dxDBGrid1->view()->setFocus();
  dialogs::Script script;
  form->BitBtn1->click();
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), form->Edit4);
}

// Each code-change command warns that everyone else must leave, then opens
// the window with its caption, columns, kind and list; the window comes
// whatever the warning's answer.
TEST_P(CariKodDegistir, TheCommandsWarnThenOpenTheWindowSetUpForTheirKind) {
  card("Cari_Kod", L("C1"));
  card("Musteri_No", L("M1"));
  card("Mal_Kodu", L("S1"));
  card("Personel_Kodu", L("P1"));
  const struct {
    const char* command;
    const char* caption;
    const char* columns[4];  // caption/field
    const char* kind;
    int rows;
    const char* first;
  } cases[] = {
      {"CariKodDeiiklii1Click",
       "Cari Kod Değişikliği",
       {"Cari Kod/Cari_Kod", "Özel Kod/Personel_Kod", "Ad/Ad", "Soyad/Soyad"},
       "Cari_Kod",
       2,
       "C1"},
      {"Msteri1Click",
       "Müşteri No Değişikliği",
       {"Müşteri No/Musteri_No", "Cari Kod/Cari_Kod", "Ad/Ad", "Soyad/Soyad"},
       "Musteri_No",
       1,
       "M1"},
      {"StokKoduDeiiklii1Click",
       "Stok Kodu Değişikliği",
       {"Stok Kodu/Mal_Kodu", "Stok Adı/Mal_Adi", "Ürün Grubu/Mal_Grubu", "Birim/Birim"},
       "Mal_Kodu",
       1,
       "S1"},
      {"dxBarButton53Click",
       "Cari Kod Değişikliği",
       {"Cari Kod/Cari_Kod", "Personel Kodu/Personel_Kod", "Ad/Ad", "Soyad/Soyad"},
       "Personel_Kodu",
       1,
       "P1"},
  };
  TFormAnaForm frame;
  frame.resize(1024, 700);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    dialogs::Script script;
    bool shown = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormCari_Kod_Degistir*>(&d);
      shown = w != nullptr;
      if (!w) return 0;
      EXPECT_EQ(d.windowTitle(), L(c.caption));
      EXPECT_EQ(d.size(), QSize(688, 542));
      const QVector<GridColumn> columns = w->dxDBGrid1->columns();
      EXPECT_EQ(columns.size(), 4);
      for (int i = 0; i < qMin(4, int(columns.size())); ++i)
        EXPECT_EQ(columns[i].caption + L("/") + columns[i].fieldName, L(c.columns[i]));
      const char* const names[] = {"dxDBGrid1Cari_Kod", "dxDBGrid1Musteri_No", "dxDBGrid1Ad", "dxDBGrid1Soyad"};
      for (int i = 0; i < qMin(4, int(columns.size())); ++i) EXPECT_EQ(columns[i].name, L(names[i]));
      EXPECT_EQ(w->relationTip(), L(c.kind));
      EXPECT_TRUE(w->QueryRelation_Yapisi->active());
      EXPECT_GT(w->QueryRelation_Yapisi->recordCount(), 0);
      EXPECT_EQ(w->QueryDegisecekler->recordCount(), c.rows);
      EXPECT_EQ(w->Edit1->text(), L(c.first));
      return 0;
    });
    ASSERT_TRUE(frame.runCommand(L(c.command)));
    EXPECT_TRUE(shown);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
    EXPECT_EQ(script.shown()[0].text, networkWarning());
    EXPECT_EQ(script.shown()[0].caption, L("Network Uyarısı"));
    EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Dialog);
  }
}

// On the demo company a fresh workstation gets, "Stok Kodu Değişikliği"
// renames a stock code in every catalogued table in one step.
TEST(CariKodDegistirDemo, TheStockCodeChangeRenamesACodeEverywhere) {
  HomeFolder home;
  ASSERT_TRUE(schema::createDemoCompanyIfNone());
  {
    dialogs::Script quiet;
    createDataModules();
  }
  registerShellWindows();
  Connection& c = DataModule1->ADOZNT;
  const QVector<Column> columns = catalogued(c, L("Mal_Kodu"));
  ASSERT_GT(columns.size(), 80);
  for (const Column& col : columns) insertRow(c, col.table, {{col.column, L("DEMO 1")}});
  c.exec(L("UPDATE Stok SET Mal_Adi = 'Demo ürün' WHERE Mal_Kodu = 'DEMO 1'"));

  {
    TFormAnaForm frame;
    frame.resize(1024, 700);
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    script.onDialog([](QDialog& d) {
      auto* w = qobject_cast<TFormCari_Kod_Degistir*>(&d);
      if (!w) return 0;
      EXPECT_TRUE(w->QueryDegisecekler->locate(L("Mal_Kodu"), L("DEMO 1")));
      w->Edit4->setText(L("DEMO-1"));
      EXPECT_TRUE(w->BitBtn1Click());
      return 0;
    });
    ASSERT_TRUE(frame.runCommand(L("StokKoduDeiiklii1Click")));
    QVector<dialogs::Kind> kinds;
    for (const dialogs::Shown& s : script.shown()) kinds << s.kind;
    EXPECT_EQ(kinds, (QVector<dialogs::Kind>{dialogs::Kind::Warning, dialogs::Kind::Dialog, dialogs::Kind::Question,
                                             dialogs::Kind::Information}));
  }
  for (const Column& col : columns) {
    EXPECT_EQ(holding(c, col, L("DEMO 1")), 0) << col.table.toStdString() << "." << col.column.toStdString();
    EXPECT_EQ(holding(c, col, L("DEMO-1")), 1) << col.table.toStdString() << "." << col.column.toStdString();
  }
  windows::clearRegistry();
  destroyDataModules();
}
