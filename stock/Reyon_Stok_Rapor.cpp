/*
 * Works out how much of each item came onto and left each shelf, and shows or prints the result.
 * Doldur runs four grouped queries on the company connection, converts each sum into the item
 * card's unit and merges the sums in memory by code and shelf. It then writes them to
 * Stok_Kalan_Rapor on the report connection, where TableStok_Kalan_Rapor reads them back in order.
 * BitBtn2Click calls Doldur first and then passes that dataset to the screen window or to the
 * printing.
 */
#include "stock/Reyon_Stok_Rapor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/ArrowFocus.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "stock/StokDepoRaporu.h"
#include "common/StokRaporKriter.h"

namespace {

// One row of the report: one code on one shelf. Both quantities are in the card's unit, which is
// what birim holds, whatever units the movements used.
struct ShelfRow {
  QString kod, reyon, birim, ad;
  double giren = 0, cikan = 0;
};

// Shared by the range row in the constructor and by ReyonSec, so both choose from the same list.
// It takes an address inside DataModule2, which must exist when this is called.
TekSutunListe reyonListesi() {
  return {&DataModule2->TableReyon, QStringLiteral("Reyon"), QStringLiteral("Reyon Ara"), QStringLiteral("Reyon")};
}

}  // namespace

TFormReyon_Stok_Takip::TFormReyon_Stok_Takip(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormReyon_Stok_Takip"));
  setWindowTitle(QStringLiteral("Stok Reyon Raporu"));
  TableStok_Kalan_Rapor = new Dataset(&DataModule1->ADOZNTRapor);
  TableStok_Kalan_Rapor->name = QStringLiteral("TableStok_Kalan_Rapor");

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  int r = 0;
  Kriterler = new StokRaporKriter(this, criteria, r);
  // These members point at the criteria object's own controls, so Doldur reads what the user
  // entered there without going through Kriterler.
  CheckBox1 = Kriterler->CheckBox1;
  DateTimePicker1 = Kriterler->DateTimePicker1;
  DateTimePicker2 = Kriterler->DateTimePicker2;
  Edit1 = Kriterler->Edit1;
  Edit2 = Kriterler->Edit2;
  Edit3 = Kriterler->Edit3;
  Edit4 = Kriterler->Edit4;
  // The boxes open on their design date; the program does not set them.
  Kriterler->setTarih(QDate(2002, 9, 12));
  ++r;
  const AralikSatiri reyonlar =
      aralikSatiri(this, criteria, r, QStringLiteral("Reyon"),
                   {"Label5", "Edit9", "Edit10", "SpeedButton9", "SpeedButton10"}, reyonListesi());
  Edit9 = reyonlar.ilk;
  Edit10 = reyonlar.son;
  layout->addLayout(criteria);

  auto* choices = new QHBoxLayout;
  auto* tip = new QGroupBox(QStringLiteral("Rapor Tipi"), this);
  tip->setObjectName(QStringLiteral("GroupBox1"));
  auto* tipBox = new QVBoxLayout(tip);
  RadioEkran = new QRadioButton(QStringLiteral("Ekran"), tip);
  RadioYazdir = new QRadioButton(QStringLiteral("Yazdır"), tip);
  tipBox->addWidget(RadioEkran);
  tipBox->addWidget(RadioYazdir);
  RadioEkran->setChecked(true);
  auto* sira = new QGroupBox(QStringLiteral("Sıralama"), this);
  sira->setObjectName(QStringLiteral("GroupBox2"));
  auto* siraBox = new QVBoxLayout(sira);
  RadioReyon = new QRadioButton(QStringLiteral("Reyon"), sira);
  RadioStokKodu = new QRadioButton(QStringLiteral("Stok Kodu"), sira);
  siraBox->addWidget(RadioReyon);
  siraBox->addWidget(RadioStokKodu);
  RadioReyon->setChecked(true);
  choices->addWidget(tip);
  choices->addWidget(sira);
  layout->addLayout(choices);

  auto* buttons = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Rapor Düzenle"), ButtonFocus::Takes);
  QPushButton* kapat = namedButton(this, "BitBtn1", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(kapat);
  layout->addLayout(buttons);

  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  moveFocusWithArrows(this);
}

TFormReyon_Stok_Takip::~TFormReyon_Stok_Takip() { delete TableStok_Kalan_Rapor; }

// The returned column name serves twice, as the leading sort column in Doldur and as the group
// field of the output, so the rows of a group lie together.
QString TFormReyon_Stok_Takip::siralama() const {
  return RadioStokKodu->isChecked() ? QStringLiteral("Stok_Kodu") : QStringLiteral("Reyon");
}

void TFormReyon_Stok_Takip::StokSec(QLineEdit* code, QLineEdit* name) { Kriterler->StokSec(code, name); }

void TFormReyon_Stok_Takip::ReyonSec(QLineEdit* box) { tekSutunSec(box, reyonListesi(), this); }

// Can be run again and again: each run reads the criteria afresh and replaces the rows of the run
// before. Everything is calculated in memory first, so an error while reading leaves the earlier
// report rows untouched.
void TFormReyon_Stok_Takip::Doldur() {
  // The conditions every pass shares, all bound; a placement is dated by its
  // slip's header.
  const auto conditions = [this](const QString& alias, const QString& dated, SqlParams& params) -> QString {
    // The alias carries the code and shelf conditions and dated carries the date. For placements
    // they are A and H, giving "A.Mal_Kodu>=:Kod1" but "H.Tarih>=:Tarih1"; for sales lines both
    // are A.
    QString sql;
    if (CheckBox1->isChecked()) {
      // Both days whole, whatever the time.
      sql += QStringLiteral(" and %1.Tarih>=:Tarih1 and %1.Tarih<:Tarih2").arg(dated);
      params.append({QStringLiteral("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0))});
      // The second bound is the start of the following day and is itself excluded: with 12
      // September in both boxes, everything from 12 September 00:00 up to but not including 13
      // September 00:00 counts.
      params.append({QStringLiteral("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0))});
    }
    // An empty box leaves its side of the range open. Column and operator are put into the text
    // and come from the literals below, while what the user typed is bound as a value.
    const auto range = [&](QLineEdit* box, const char* column, const char* op, const char* name) {
      if (box->text().isEmpty()) return;
      sql +=
          QStringLiteral(" and %1.%2%3:%4").arg(alias, QLatin1String(column), QLatin1String(op), QLatin1String(name));
      params.append({QString::fromLatin1(name), box->text()});
    };
    range(Edit1, "Mal_Kodu", ">=", "Kod1");
    range(Edit2, "Mal_Kodu", "<=", "Kod2");
    range(Edit9, "Reyon", ">=", "Reyon1");
    range(Edit10, "Reyon", "<=", "Reyon2");
    return sql;
  };
  // Each pass gives (code, shelf, summed quantity, its unit, the card's unit,
  // the card's name), the card joined in so no row needs a look-up of its own.
  const auto lineQuery = [&](SqlParams& params) -> QString {
    // The unit is part of the grouping, so an item moved in two units on one shelf gives two rows,
    // and each is converted before they are added together. The left join keeps lines that have no
    // card, with an empty card unit.
    return QStringLiteral(
               "Select A.Mal_Kodu, A.Reyon, Sum(A.Miktar), A.Miktar_Birim, S.Birim, S.Mal_Adi "
               "From Satis_Alt A Left Join Stok S On S.Mal_Kodu=A.Mal_Kodu "
               "Where A.Stok='EVET' and A.Genel_Islem=:Yon and A.Reyon is not Null and A.Miktar_Birim is not Null") +
           conditions(QStringLiteral("A"), QStringLiteral("A"), params) +
           QStringLiteral(" Group By A.Mal_Kodu, A.Miktar_Birim, A.Reyon, S.Birim, S.Mal_Adi");
  };
  // The line's own kind is used when it has one, otherwise the header's. With the date condition
  // on, a line without a header drops out, since its missing date satisfies no comparison.
  const auto placementQuery = [&](SqlParams& params) -> QString {
    return QStringLiteral(
               "Select A.Mal_Kodu, A.Reyon, Sum(A.Miktar), A.Birim, S.Birim, S.Mal_Adi "
               "From Reyon_Suzenle_Alt A Left Join Reyon_Duzenle H On H.Kayit_No=A.Sira_No "
               "Left Join Stok S On S.Mal_Kodu=A.Mal_Kodu "
               "Where Coalesce(A.Islem_Turu, H.Islem_Turu)=:Yon and A.Reyon is not Null and A.Birim is not Null "
               "and A.Mal_Kodu is not Null") +
           conditions(QStringLiteral("A"), QStringLiteral("H"), params) +
           QStringLiteral(" Group By A.Mal_Kodu, A.Birim, A.Reyon, S.Birim, S.Mal_Adi");
  };
  // One query run: lines picks the sales or the placement query, yon is the text bound to :Yon,
  // and giren says whether the sums are added to the incoming or the outgoing side.
  struct Pass {
    bool lines;
    const char* yon;
    bool giren;
  };
  const Pass passes[] = {
      {true, "Giriş", true}, {false, "Reyona Ekle", true}, {true, "Çıkış", false}, {false, "Reyondan Kaldır", false}};

  QVector<ShelfRow> rows;
  // Holds positions in rows and not pointers, because the vector may move its elements as it
  // grows.
  QHash<QString, int> byKey;
  // The factor of a unit into the card's unit, by code and unit; nullopt for
  // a unit without a conversion, warned about once.
  QHash<QString, std::optional<double>> factors;
  Connection& company = DataModule1->ADOZNT;
  for (const Pass& pass : passes) {
    SqlParams params{{QStringLiteral("Yon"), QString::fromUtf8(pass.yon)}};
    // The chosen query function also appends its values to params, so it has to run before params
    // is passed on.
    const QString sql = pass.lines ? lineQuery(params) : placementQuery(params);
    struct Result {
      QString kod, reyon, birim, kartBirim, ad;
      double miktar;
    };
    QVector<Result> results;
    // The rows are copied out and the query is released before any conversion starts, so no result
    // is left open on the connection while Birim_Cevir works.
    QSqlQuery& q = company.run(sql, params);
    // The column numbers follow the order of both Select lists, which must stay alike: 2 is the
    // sum and goes last in Result, 3 is the movement's unit and 4 the card's.
    while (q.next())
      results << Result{q.value(0).toString(), q.value(1).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString(), q.value(2).toDouble()};
    company.release(q);
    for (const Result& res : results) {
      if (res.kod.isEmpty()) continue;
      // A quantity that cannot be converted stays 0, but the code and shelf still get their row,
      // so the item appears in the report with nothing added.
      double miktar = 0;
      // Without a card (no unit of its own) nothing is counted.
      if (!res.kartBirim.isEmpty() && !res.birim.isEmpty()) {
        // The separator keeps different pairs apart: without it, "AB" with "C" and "A" with "BC"
        // would both give "ABC".
        const QString fkey = res.kod + QChar(0x1f) + res.birim;
        auto f = factors.constFind(fkey);
        if (f == factors.cend()) {
          std::optional<double> factor;
          // Only UserError is turned into a warning, after which the empty factor is stored like
          // any other. Other exceptions leave Doldur before the report table is touched.
          try {
            factor = DataModule1->Birim_Cevir(res.kod, res.kartBirim, 1.0, res.birim);
          } catch (const UserError& e) {
            dialogs::warning(e.message(), e.caption());
          }
          f = factors.insert(fkey, factor);
        }
        // The first star tests whether there is a factor and the double star reads it. If one box
        // is 12 pieces and the card counts pieces, a sum of 5 boxes becomes 60.
        if (*f) miktar = res.miktar * **f;
      }
      const QString key = res.kod + QChar(0x1f) + res.reyon;
      auto found = byKey.constFind(key);
      if (found == byKey.cend()) {
        // The size is taken before the row is appended, so it is exactly the index the new row
        // will have.
        found = byKey.insert(key, rows.size());
        rows << ShelfRow{res.kod, res.reyon, res.kartBirim, res.ad};
      }
      (pass.giren ? rows[*found].giren : rows[*found].cikan) += miktar;
    }
  }

  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  // The dataset may still be open from an earlier run, so it is closed before the table under it
  // is set up and refilled.
  TableStok_Kalan_Rapor->close();
  // A temporary table belongs to the connection that made it, so the delete, the inserts and the
  // dataset's query all have to use this same connection.
  rapor.makeTemporaryTwin(QStringLiteral("Stok_Kalan_Rapor"));
  {
    // The delete and all the inserts are committed together, so the old rows are not given up
    // separately from the arrival of the new ones.
    Transaction t(rapor);
    rapor.exec(QStringLiteral("DELETE FROM Stok_Kalan_Rapor"));
    // Mal_Adi carries the card's name for templates; Stok_Adi stays empty.
    const QString insert = QStringLiteral(
        "INSERT INTO Stok_Kalan_Rapor (Stok_Kodu, Reyon, Birim, Mal_Adi, Giren, Cikan, Kalan) "
        "VALUES (:Stok_Kodu, :Reyon, :Birim, :Mal_Adi, :Giren, :Cikan, :Kalan)");
    // An empty unit or name, as with an item that has no card, is stored as Null and not as an
    // empty string.
    const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    // The balance is plain incoming less outgoing and is not cut off at zero: 60 in and 72 out
    // gives -12.
    for (const ShelfRow& w : rows)
      rapor.exec(insert, {{QStringLiteral("Stok_Kodu"), w.kod},
                          {QStringLiteral("Reyon"), w.reyon},
                          {QStringLiteral("Birim"), orNull(w.birim)},
                          {QStringLiteral("Mal_Adi"), orNull(w.ad)},
                          {QStringLiteral("Giren"), w.giren},
                          {QStringLiteral("Cikan"), w.cikan},
                          {QStringLiteral("Kalan"), w.giren - w.cikan}});
    t.commit();
  }
  // The chosen column leads and the other breaks ties, so each group is in one piece and ordered
  // within itself.
  TableStok_Kalan_Rapor->setSql(siralama() == QLatin1String("Reyon")
                                    ? QStringLiteral("Select * From Stok_Kalan_Rapor Order By Reyon, Stok_Kodu")
                                    : QStringLiteral("Select * From Stok_Kalan_Rapor Order By Stok_Kodu, Reyon"));
  TableStok_Kalan_Rapor->open();
}

// The report is calculated anew at every press, so changed criteria or sorting take effect for
// screen and print alike.
void TFormReyon_Stok_Takip::BitBtn2Click() {
  Doldur();
  if (RadioEkran->isChecked()) {
    WindowRequest r;
    r.windowClass = QStringLiteral("TFormReyon_Rapor_Ekran");
    // The caption does more than label the window: the screen window picks its print template by
    // it, and this one leads to "Reyon_Rapor", the same template that is printed directly below.
    r.caption = QStringLiteral("Reyon Raporu");
    r.dataSource = TableStok_Kalan_Rapor;
    r.owner = this;
    r.showing = Showing::Modal;
    r.extra.insert(QStringLiteral("Grup"), siralama());
    windows::exec(r);
  } else {
    Stok_Kalan_Yazdir(this, TableStok_Kalan_Rapor, QStringLiteral("Reyon_Rapor"), siralama());
  }
}
