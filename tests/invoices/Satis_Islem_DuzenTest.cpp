// The invoice window's control state and small helpers, through the open
// invoice, on both engines: the line-grid layouts the workstation seeds for
// the ten invoice kinds and how a grid of the window's 20 columns takes
// them, the number the other party gives required under Hemen_Irs, the
// general discount locked under Tek_Indirim and the service kinds'
// commands, the commands the invoice on screen allows, the line colour, the
// serial display switch, the address button with the real address chooser,
// the quick-sale switch per kind and the kind table kept on the header's
// kind.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <memory>

#include "data/Belge_Penceresi.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Grid.h"
#include "data/Ticari_Belge.h"
#include "documents/Adres_Ara.h"
#include "documents/OpenDocumentFixture.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Adres.h"
#include "invoices/Satis_Islem_Duzen.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"

namespace {

// The invoice window's line grid as designed.
const char* const kDesigned[] = {"Barkod",  "Mal_Kodu",    "Mal_Adi",     "Miktar",  "Miktar_Birim",
                                 "Fiyat",   "Fiyat_Kur",   "Depo",        "G_Tutar", "Tutar",
                                 "Kar",     "KDV_O",       "Kdv_Ekle",    "Kdv_Hes", "Indirim_Turu",
                                 "Indirim", "Indirim_Kur", "Masraf_Turu", "Masraf",  "Masraf_Kur"};

const char* const kKinds[] = {"Faturalı Toptan Satış",
                              "Faturalı Toptan Satış İade",
                              "Faturalı Perakende Satış",
                              "Faturalı Perakende Satış İade",
                              "Faturalı Alış",
                              "Faturalı Alış İade",
                              "Express Kasa",
                              "Express İade",
                              "Alınan Hizmet Faturası",
                              "Verilen Hizmet Faturası"};

class FaturaDuzen : public OpenDocumentTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    documentCompany({{"TL", 1.0}, {"USD", 28.0}},
                    {"Fis_Turu", "Fat_Numarasi", "Kapali_Fatura", "Cari", "GCari", "Taksitler", "Adres", "Islem_Turu"});
    for (const auto& [ad, tur] :
         {std::pair{"FATURALANDI", "Fatura"}, std::pair{"PERAKENDE", "Fatura"}, std::pair{"FIS", "Fiş"}})
      insert("Fis_Turu", {{L("Fis_Adi"), L(ad)},
                          {L("Fis_Turu"), L(tur)},
                          {L("Cari_Entegre"), L("True")},
                          {L("Stok_Entegre"), L("True")}});
    db->exec(
        L("UPDATE Sistem SET Faturalandi = 'FATURALANDI', Sira_Takip_Et = 'True', Tek_Fatura_Numarasi = 'False', "
          "Hemen_Irs = 'False', Tek_Indirim = 'False', Musteri_Yuzde = '1'"));
    db->exec(L("UPDATE Baslangic SET Fatura_Baslangic = 200, A_Fat_Bas = 600, Fatura_Iade_Bas = 300"));
    db->exec(
        L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Tel, Mus_Fax, Adres1, Adres2, Semt, Ilce, Il) "
          "VALUES ('M1', 'Ali', 'C1', '111', '112', 'Kart 1', 'Kart 2', 'Moda', 'Kadıköy', 'İstanbul')"));
    db->exec(L("DELETE FROM Islem_Turu"));
    for (const char* k : kKinds) insert("Islem_Turu", {{L("Islem_Turu"), L(k)}});
    start();
    saved = QStringList{Ayar_Alter_Column, Ayar_Cari_Degistir, Aktif_Is_Bitimi_Kilitle};
    savedColour = Ayar_Renk_Kodu;
    Ayar_Alter_Column = Ayar_Cari_Degistir = L("False");
  }
  void TearDown() override {
    fatura.reset();
    if (!saved.isEmpty()) {
      Ayar_Alter_Column = saved.at(0);
      Ayar_Cari_Degistir = saved.at(1);
      Aktif_Is_Bitimi_Kilitle = saved.at(2);
    }
    Ayar_Renk_Kodu = savedColour;
    OpenDocumentTest::TearDown();
  }

  // A saved invoice of the kind for M1, profile FATURALANDI, number 501,
  // with one line; `more` put over the header. Opened as the window opens it.
  qint64 invoice(const char* kind, const SqlParams& more = {}) {
    fatura.reset();
    const qint64 h = insert("Satis_Islem", over({{L("Islem_Turu"), L(kind)},
                                                 {L("Musteri_No"), L("M1")},
                                                 {L("Ad"), L("Ali")},
                                                 {L("Cari_Kod"), L("C1")},
                                                 {L("Tarih"), QDate(2026, 12, 1)},
                                                 {L("Fatura_No"), 501.0},
                                                 {L("Faturalandi"), L("FATURALANDI")},
                                                 {L("Fis_Turu"), L("Fatura")},
                                                 {L("Kalan_Banka"), L("False")},
                                                 {L("Kdv_Ayri"), L("B")},
                                                 {L("Gen_Ind_Kur"), L("%")},
                                                 {L("Gen_Mas_Kur"), L("TL")},
                                                 {L("Kalan_Kur"), L("TL")},
                                                 {L("Pesinat_Kur"), L("TL")},
                                                 {L("Pesin_Ode_Cesit"), L("Nakit")}},
                                                more));
    for (const auto& [k, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 28.0}})
      insert("Islem_Kur", {{L("Islem_No"), h}, {L("Kisaltma"), L(k)}, {L("Kur"), kur}});
    pricedLine(h, L(kind), 100, 18);
    fatura = std::make_unique<Fatura_Belgesi>(open(h));
    return h;
  }
  Dataset& h() { return belge->TableSatis_Isl_Irs; }
  QVariant stored(qint64 header, const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No = :k").arg(L(column)), {{L("k"), header}});
  }

  // The window's line grid: the 20 designed columns over the lines.
  std::unique_ptr<DataGrid> grid() {
    auto g = std::make_unique<DataGrid>();
    QVector<GridColumn> columns;
    for (const char* f : kDesigned) columns << GridColumn{L(f)};
    g->setColumns(columns);
    g->setDataset(&lines());
    return g;
  }
  static QStringList fields(const DataGrid& g) {
    QStringList out;
    for (const GridColumn& c : g.columns()) out << c.fieldName;
    return out;
  }

  static Connection& store() { return workstation::localStore(); }
  // A kind's layout replaced by n rows of fields P0..P(n-1), shown, the odd
  // ones read-only.
  static void layoutOf(const char* kind, int n, const char* prefix) {
    store().exec(L("DELETE FROM Islem_Grid WHERE Islem_Turu = :k"), {{L("k"), L(kind)}});
    for (int i = 0; i < n; ++i)
      store().exec(L("INSERT INTO Islem_Grid (Islem_Turu, Sira, Alan, Label, Genislik, Goruntu, Atla, Gozukme) "
                     "VALUES (:k, :s, :a, :a, 40, 'True', :t, 'False')"),
                   {{L("k"), L(kind)},
                    {L("s"), i},
                    {L("a"), L("%1%2").arg(L(prefix)).arg(i)},
                    {L("t"), i % 2 ? L("True") : L("False")}});
  }

  std::unique_ptr<Fatura_Belgesi> fatura;
  QStringList saved;
  int savedColour = 255;
};
BALMO_ON_BOTH_ENGINES(FaturaDuzen);

// Every invoice kind starts with the 20 designed columns in their order:
// the main ones shown, the computed amounts shown and read-only, the profit
// and the expense hidden; a service hides the barcode and the warehouse. A
// store made before the invoice kinds had layouts gets them back and keeps
// the delivery notes' rows as they were.
TEST_P(FaturaDuzen, EveryInvoiceKindStartsWithTheTwentyDesignedColumns) {
  const auto layout = [](const char* kind) {
    QStringList out;
    for (const IslemGridSatiri& r : islemGridSatirlari(L(kind)))
      out << L("%1:%2:%3%4").arg(r.sira).arg(r.alan).arg(r.goruntu ? L("G") : L("-")).arg(r.atla ? L("A") : L("-"));
    return out;
  };
  const auto expected = [](bool hizmet) {
    QStringList out;
    for (int i = 0; i < 20; ++i) {
      const QString f = L(kDesigned[i]);
      const bool hidden = f == L("Kar") || f == L("Kdv_Ekle") || f.startsWith(L("Masraf")) ||
                          (hizmet && (f == L("Barkod") || f == L("Depo")));
      const bool locked = f == L("G_Tutar") || f == L("Tutar") || f == L("Kar") || f == L("Kdv_Hes");
      out << L("%1:%2:%3%4").arg(i).arg(f).arg(hidden ? L("-") : L("G")).arg(locked ? L("A") : L("-"));
    }
    return out;
  };
  for (const char* kind : kKinds)
    EXPECT_EQ(layout(kind), expected(QString::fromUtf8(kind).contains(L("Hizmet")))) << kind;

  const QStringList note = layout("Alış");
  store().exec(L("UPDATE Islem_Grid SET Goruntu = 'False' WHERE Islem_Turu = 'Alış' AND Alan = 'Depo'"));
  store().exec(L("DELETE FROM Islem_Grid WHERE Islem_Turu LIKE '%Fatura%' OR Islem_Turu LIKE 'Express%'"));
  EXPECT_EQ(layout("Express İade"), expected(false));
  EXPECT_EQ(layout("Alınan Hizmet Faturası"), expected(true));
  EXPECT_NE(layout("Alış"), note);  // the note's own change stays
  EXPECT_EQ(store().scalar(L("SELECT COUNT(*) FROM Islem_Grid WHERE Islem_Turu = 'Faturalı Alış'")).toInt(), 20);

  // One kind emptied by hand while the others have rows stays empty: its
  // grid keeps the designed columns.
  store().exec(L("DELETE FROM Islem_Grid WHERE Islem_Turu = 'Faturalı Alış'"));
  EXPECT_TRUE(layout("Faturalı Alış").isEmpty());
}

// The window's grid takes a kind's rows: Goruntu "False" hides a column,
// Atla "True" leaves it shown and not editable. From a kind of 20 rows to
// one of 12, columns 13 to 20 keep what the first kind laid out; a layout of
// more rows than the grid's 20 columns lays out 20 and the grid stays as
// wide.
TEST_P(FaturaDuzen, TheGridTakesTheKindsRowsTwentyThenTwelve) {
  invoice("Faturalı Toptan Satış");
  auto g = grid();
  Fatura_Grid_Duzenle(*g, *belge, L("Faturalı Toptan Satış"));
  QStringList designed;
  for (const char* f : kDesigned) designed << L(f);
  EXPECT_EQ(fields(*g), designed);
  const auto col = [&](const char* f) { return g->columns().at(g->columnOf(L(f))); };
  EXPECT_FALSE(col("Kar").visible);
  EXPECT_TRUE(g->view()->horizontalHeader()->isSectionHidden(g->columnOf(L("Kar"))));
  EXPECT_TRUE(col("Tutar").visible);
  EXPECT_TRUE(col("Tutar").readOnly);
  const QAbstractItemModel* m = g->model();
  EXPECT_FALSE(m->flags(m->index(0, g->columnOf(L("Tutar")))) & Qt::ItemIsEditable);
  EXPECT_TRUE(m->flags(m->index(0, g->columnOf(L("Miktar")))) & Qt::ItemIsEditable);
  EXPECT_EQ(col("Indirim_Turu").pickList, (QStringList{L("%"), L("Değer")}));
  QStringList kurlar = col("Fiyat_Kur").pickList;
  kurlar.sort();
  EXPECT_EQ(kurlar, (QStringList{L("TL"), L("USD")}));

  layoutOf("Faturalı Alış", 12, "P");
  Fatura_Grid_Duzenle(*g, *belge, L("Faturalı Alış"));
  const QVector<GridColumn> after = g->columns();
  ASSERT_EQ(after.size(), 20);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    if (i < 12) {
      EXPECT_EQ(after.at(i).fieldName, L("P%1").arg(i));
      EXPECT_TRUE(after.at(i).visible);
      EXPECT_EQ(after.at(i).readOnly, i % 2 == 1);
    } else {
      EXPECT_EQ(after.at(i).fieldName, designed.at(i));
    }
  }
  // The wholesale kind's hidden expense columns and its locked VAT amount
  // stay as it laid them out.
  EXPECT_FALSE(after.at(g->columnOf(L("Masraf"))).visible);
  EXPECT_TRUE(after.at(g->columnOf(L("Kdv_Hes"))).readOnly);

  layoutOf("Express Kasa", 25, "X");
  Fatura_Grid_Duzenle(*g, *belge, L("Express Kasa"));
  ASSERT_EQ(g->columns().size(), 20);
  EXPECT_EQ(g->columns().at(19).fieldName, L("X19"));
  EXPECT_EQ(g->columnOf(L("X20")), -1);
}

// With Hemen_Irs on, Fatura_No is required on the four kinds whose number
// the other party gives, never the note's Irsaliye_No on an invoice: a
// purchase saved without a number is refused with a Turkish message and
// keeps what was typed; the number typed, it saves. A wholesale sale saves
// and is numbered from its counter.
TEST_P(FaturaDuzen, TheOtherPartysNumberIsRequiredUnderHemenIrs) {
  invoice("Faturalı Toptan Satış");
  auto g = grid();
  for (const char* hemen : {"True", "False"}) {
    settings(L("Hemen_Irs = '%1'").arg(L(hemen)));
    for (const char* kind : kKinds) {
      const QString k = L(kind);
      const bool typed = k == L("Faturalı Alış") || k == L("Faturalı Toptan Satış İade") ||
                         k == L("Faturalı Perakende Satış İade") || k == L("Alınan Hizmet Faturası");
      Fatura_Grid_Duzenle(*g, *belge, k);
      EXPECT_EQ(h().field(L("Fatura_No")).required, typed && L(hemen) == L("True")) << kind << " " << hemen;
      EXPECT_FALSE(h().field(L("Irsaliye_No")).required) << kind;
    }
  }

  settings(L("Hemen_Irs = 'True'"));
  const int before = db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt();
  const auto newHeader = [&](const char* kind) {
    belge->Turu_Ac(L(kind));
    Fatura_Grid_Duzenle(*g, *belge, L(kind));
    h().append();
    h().field(L("Musteri_No")).setValue(L("M1"));
    h().field(L("Ad")).setValue(L("Ali"));
    h().field(L("Cari_Kod")).setValue(L("C1"));
    h().field(L("Aciklama")).setValue(L("elle"));
  };
  newHeader("Faturalı Alış");
  QString refusal;
  try {
    belge->Baslik_Kaydet();
  } catch (const DatabaseError& e) {
    refusal = e.message();
  }
  EXPECT_TRUE(refusal.endsWith(L("'Fatura No' alanına bir değer girilmelidir"))) << refusal.toStdString();
  EXPECT_TRUE(h().editing());
  EXPECT_EQ(textOf(h(), L("Aciklama")), L("elle"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), before);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT A_Fat_Bas FROM Baslangic")).toDouble(), 600);
  h().field(L("Fatura_No")).setValue(4711.0);
  ASSERT_TRUE(belge->Baslik_Kaydet());
  EXPECT_DOUBLE_EQ(stored(belge->kayitNo(), "Fatura_No").toDouble(), 4711);

  newHeader("Faturalı Toptan Satış");
  ASSERT_TRUE(belge->Baslik_Kaydet());
  EXPECT_DOUBLE_EQ(stored(belge->kayitNo(), "Fatura_No").toDouble(), 201);
}

// Tek_Indirim locks the general discount of the retail sale and the two
// express kinds, unless the profile is an invoice's own or Alter_Column is
// on; the service kinds offer neither the serial nor the note and order
// command.
TEST_P(FaturaDuzen, KindLocksAndCommands) {
  const struct {
    const char* kind;
    const char* tekIndirim;
    const char* profil;
    const char* alter;
    bool locked;
  } cases[] = {
      {"Faturalı Perakende Satış", "True", "PERAKENDE", "False", true},
      {"Express Kasa", "True", "PERAKENDE", "False", true},
      {"Express İade", "True", "PERAKENDE", "False", true},
      {"Faturalı Toptan Satış", "True", "PERAKENDE", "False", false},
      {"Verilen Hizmet Faturası", "True", "PERAKENDE", "False", false},
      {"Faturalı Perakende Satış", "False", "PERAKENDE", "False", false},
      {"Faturalı Perakende Satış", "True", "FATURALANDI", "False", false},
      {"Faturalı Perakende Satış", "True", "FATURALANDI1", "False", false},
      {"Faturalı Perakende Satış", "True", "PERAKENDE", "True", false},
  };
  for (const auto& c : cases) {
    settings(L("Tek_Indirim = '%1'").arg(L(c.tekIndirim)));
    Ayar_Alter_Column = L(c.alter);
    EXPECT_EQ(Fatura_Tur_Duzeni_Al(L(c.kind), L(c.profil)).genelIndirimKilitli, c.locked)
        << c.kind << " " << c.tekIndirim << " " << c.profil << " " << c.alter;
  }
  // Through the window's lay-out, the profile is the header's.
  settings(L("Tek_Indirim = 'True'"));
  Ayar_Alter_Column = L("False");
  invoice("Express Kasa", {{L("Faturalandi"), L("PERAKENDE")}});
  auto g = grid();
  EXPECT_TRUE(Fatura_Grid_Duzenle(*g, *belge, L("Express Kasa")).genelIndirimKilitli);

  for (const char* kind : kKinds) {
    const bool hizmet = QString::fromUtf8(kind).contains(L("Hizmet"));
    const Fatura_Tur_Duzeni d = Fatura_Tur_Duzeni_Al(L(kind), L("FATURALANDI"));
    EXPECT_EQ(d.seriKomutu, !hizmet) << kind;
    EXPECT_EQ(d.irsaliyeSiparisKomutu, !hizmet) << kind;
  }
}

// The commands the invoice on screen allows: the customer stays on an
// invoice made from delivery notes or from a repair record, a "Fiş"
// profile is not turned into a note, a cancelled invoice shows "İptal Et"
// down and offers no payment table; the payment rows are opened.
TEST_P(FaturaDuzen, TheRecordOnScreenRulesItsCommands) {
  const struct {
    const char* ad;
    SqlParams header;
    bool odemeGorunur;
    Fatura_Kayit_Durumu want;
  } cases[] = {
      {"plain", {}, true, {true, true, false, true}},
      {"payment table hidden", {}, false, {true, true, false, false}},
      {"from notes", {{L("Irsaliye"), L("FATURALANDI")}}, true, {false, true, false, true}},
      {"from notes, the other mark", {{L("Irsaliye"), L("FATURALANDI1")}}, true, {false, true, false, true}},
      {"a receipt marked as from notes",
       {{L("Fis_Turu"), L("Fiş")}, {L("Irsaliye"), L("FATURALANDI")}},
       true,
       {true, true, false, true}},
      {"from a repair", {{L("Ariza_Relation"), 5}}, true, {false, true, false, true}},
      {"receipt profile", {{L("Faturalandi"), L("FIS")}}, true, {true, false, false, true}},
      {"cancelled", {{L("Kalan_Banka"), L("True")}}, true, {true, true, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    invoice("Faturalı Toptan Satış", c.header);
    ASSERT_FALSE(fatura->TableKapali_Fatura.active());
    const Fatura_Kayit_Durumu d = Pesin_Enabled(*fatura, c.odemeGorunur);
    EXPECT_EQ(d.musteriButonu, c.want.musteriButonu);
    EXPECT_EQ(d.irsaliyeleKes, c.want.irsaliyeleKes);
    EXPECT_EQ(d.iptalBasili, c.want.iptalBasili);
    EXPECT_EQ(d.odemeTablosu, c.want.odemeTablosu);
    EXPECT_TRUE(fatura->TableKapali_Fatura.active());
  }
  // With Cari_Degistir the customer changes only on a new invoice.
  Ayar_Cari_Degistir = L("True");
  invoice("Faturalı Toptan Satış");
  EXPECT_FALSE(Pesin_Enabled(*fatura, true).musteriButonu);
  h().append();
  EXPECT_TRUE(Pesin_Enabled(*fatura, true).musteriButonu);
  h().cancel();
}

// A line whose VAT is added on top is drawn in the colour of the settings,
// red when it names none; a line with VAT included in the grid's own.
TEST_P(FaturaDuzen, LinesWithVatOnTopTakeTheSettingsColour) {
  const qint64 header = invoice("Faturalı Toptan Satış");
  pricedLine(header, L("Faturalı Toptan Satış"), 50, 18, {{L("Kdv_Dahil"), L("Dahil")}});
  belge->Kayit_Ac(header);
  ASSERT_EQ(lines().recordCount(), 2);
  const int vergi = lines().findField(L("Kdv_Dahil"))->index();
  const int dahil = lines().valueAt(0, vergi).toString() == L("Dahil") ? 0 : 1;
  ASSERT_EQ(lines().valueAt(dahil, vergi).toString(), L("Dahil"));
  for (const auto& [kod, renk] :
       {std::pair{255, QColor(Qt::red)}, std::pair{16711680, QColor(Qt::blue)}, std::pair{-1, QColor(Qt::red)}}) {
    Ayar_Renk_Kodu = kod;
    EXPECT_EQ(Kdv_Satir_Rengi(lines(), 1 - dahil), renk) << kod;
    EXPECT_FALSE(Kdv_Satir_Rengi(lines(), dahil).isValid()) << kod;
  }
  EXPECT_FALSE(Kdv_Satir_Rengi(lines(), 7).isValid());
}

// "Seri Numarasını Göster" writes the header's switch, on a cancelled
// invoice too; a header being edited takes it for the user's save.
TEST_P(FaturaDuzen, TheSerialDisplaySwitchIsWrittenOnACancelledInvoiceToo) {
  const qint64 header =
      invoice("Faturalı Toptan Satış", {{L("Kalan_Banka"), L("True")}, {L("Seri_No_Goster"), L("False")}});
  NoticeRecorder notices;
  Seri_Numarasi_Goster(*belge, true);
  EXPECT_FALSE(h().editing());
  EXPECT_EQ(stored(header, "Seri_No_Goster").toString(), L("True"));
  Seri_Numarasi_Goster(*belge, false);
  EXPECT_EQ(stored(header, "Seri_No_Goster").toString(), L("False"));
  EXPECT_TRUE(notices.notices.isEmpty());

  invoice("Faturalı Toptan Satış", {{L("Seri_No_Goster"), L("False")}});
  h().edit();
  Seri_Numarasi_Goster(*belge, true);
  EXPECT_TRUE(h().editing());
  EXPECT_EQ(textOf(h(), L("Seri_No_Goster")), L("True"));
  EXPECT_EQ(stored(belge->kayitNo(), "Seri_No_Goster").toString(), L("False"));
  h().cancel();
}

// The address button through the real chooser: an address (its Adres3
// empty: Adres2 and one blank) or the card's own goes into the header; a
// header being edited takes it and waits for the user's save; a cancelled
// invoice says why and keeps its address; one waiting for approval keeps it
// without a word; any other result changes nothing.
TEST_P(FaturaDuzen, TheAddressButtonWritesTheChosenAddress) {
  db->exec(
      L("INSERT INTO Adres (Musteri_no, Adres_Tip, Adres1, Adres2, Adres3, Tel, Semt, Ilce, Il, Fax) "
        "VALUES ('M1', 'Depo', 'Sevk 1', 'Sevk 2', '', '221', 'Şişli', 'Merkez', 'Ankara', '222')"));
  const char* const cols[] = {"Telefon", "Adres1", "Adres2", "Semt", "Ilce", "Il", "Fax"};
  const QStringList none{L(""), L(""), L(""), L(""), L(""), L(""), L("")};
  const QStringList address{L("221"), L("Sevk 1"), L("Sevk 2 "), L("Şişli"), L("Merkez"), L("Ankara"), L("222")};
  const QStringList card{L("111"), L("Kart 1"), L("Kart 2"), L("Moda"), L("Kadıköy"), L("İstanbul"), L("112")};
  const QString refused = L("İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!");
  const struct {
    const char* ad;
    int result;
    SqlParams header;
    bool kilitli;  // the user's lock at finishing
    bool odeme;    // the invoice has a payment row
    bool editing;
    QStringList want;
    QStringList notices;
  } cases[] = {
      {"an address", 1, {}, false, false, false, address, {}},
      {"the card's own", 4, {}, false, false, false, card, {}},
      {"closed", 0, {}, false, false, false, none, {}},
      {"being edited", 1, {}, false, false, true, address, {}},
      {"cancelled", 1, {{L("Kalan_Banka"), L("True")}}, false, false, false, none, {refused}},
      {"waiting for approval",
       4,
       {{L("Kesideci"), L("K")}, {L("Toplam_Fiyat"), 100.0}, {L("Kdv"), 18.0}, {L("Kdv_Matrah"), 100.0}},
       true,
       false,
       false,
       none,
       {}},
      {"with a payment row", 1, {}, false, true, false, address, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    Aktif_Is_Bitimi_Kilitle = c.kilitli ? L("True") : L("False");
    const qint64 header = invoice("Faturalı Toptan Satış", c.header);
    if (c.odeme) {
      insert("Kapali_Fatura", {{L("Islem_No"), header},
                               {L("Islem_Turu"), L("Nakit")},
                               {L("TLTutar"), 10.0},
                               {L("Tutar"), 10.0},
                               {L("Doviz"), L("TL")},
                               {L("Cari_Kod"), L("C1")}});
      ASSERT_TRUE(belge->odemeSatiriVar());
    }
    if (c.editing) {
      h().edit();
      h().field(L("Aciklama")).setValue(L("yazılan"));
    }
    NoticeRecorder notices;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      EXPECT_NE(qobject_cast<TFormAdres_Ara*>(&d), nullptr);
      showActive(&d);
      d.done(c.result);
      return d.result();
    });
    SpeedButton9Click(*fatura, frame.get());
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(notices.notices, c.notices);
    EXPECT_EQ(h().editing(), c.editing);
    QStringList shown, kept;
    for (const char* f : cols) {
      shown << textOf(h(), L(f));
      kept << stored(header, f).toString();
    }
    EXPECT_EQ(shown, c.want);
    if (c.editing) {
      EXPECT_EQ(kept, none);  // not posted: the user's save posts it
      ASSERT_TRUE(belge->Baslik_Kaydet());
      kept.clear();
      for (const char* f : cols) kept << stored(header, f).toString();
      EXPECT_EQ(stored(header, "Aciklama").toString(), L("yazılan"));
    }
    EXPECT_EQ(kept, c.want);
  }
}

// The quick-sale switch of each invoice kind is its own column of
// Hizli_Satis; the service invoices have none, and a note's column does not
// count for an invoice.
TEST_P(FaturaDuzen, EachKindHasItsOwnQuickSaleSwitch) {
  const auto hizli = [&] {
    QStringList on;
    for (const char* kind : kKinds) {
      invoice(kind);
      if (Hizli_Satis_Mi(*belge)) on << L(kind);
    }
    return on;
  };
  db->exec(
      L("UPDATE Hizli_Satis SET F_T_S = 'True', F_T_S_I = 'True', F_P_S = 'True', F_P_S_I = 'True', "
        "F_A_S = 'True', F_A_S_I = 'True', F_E_S = 'True', F_E_S_I = 'True'"));
  QStringList all;
  for (const char* kind : kKinds)
    if (!QString::fromUtf8(kind).contains(L("Hizmet"))) all << L(kind);
  EXPECT_EQ(hizli(), all);
  db->exec(
      L("UPDATE Hizli_Satis SET F_T_S = 'False', F_T_S_I = 'False', F_P_S = 'False', F_P_S_I = 'False', "
        "F_A_S = 'True', F_A_S_I = 'False', F_E_S = 'False', F_E_S_I = 'False', T_S = 'True', A_S = 'True'"));
  EXPECT_EQ(hizli(), QStringList{L("Faturalı Alış")});

  // A note of a kind whose column is on is no invoice.
  db->exec(L("UPDATE Hizli_Satis SET A_S = 'True'"));
  const qint64 note = insert("Satis_Islem", {{L("Islem_Turu"), L("Alış")}, {L("Musteri_No"), L("M1")}});
  fatura.reset();
  open(note);
  EXPECT_TRUE(belge->Hizli_Barkod_Acik());
  EXPECT_FALSE(Hizli_Satis_Mi(*belge));
}

// The kind table follows the header on screen: onto its kind once (true),
// then stays (false); an empty header or a kind missing from the table
// leaves it where it is.
TEST_P(FaturaDuzen, TheKindTableFollowsTheHeader) {
  Dataset turler(db.get(), L("Select * from Islem_Turu"));
  invoice("Faturalı Alış");
  EXPECT_TRUE(Islem_Turu_Eslestir(turler, *belge));
  EXPECT_TRUE(turler.active());
  EXPECT_EQ(textOf(turler, L("Islem_Turu")), L("Faturalı Alış"));
  EXPECT_FALSE(Islem_Turu_Eslestir(turler, *belge));

  const qint64 other = insert("Satis_Islem", {{L("Islem_Turu"), L("Eski Tür")}, {L("Musteri_No"), L("M1")}});
  fatura.reset();
  open(other);
  EXPECT_FALSE(Islem_Turu_Eslestir(turler, *belge));
  EXPECT_EQ(textOf(turler, L("Islem_Turu")), L("Faturalı Alış"));

  belge->Turu_Ac(L("Express Kasa"));
  ASSERT_TRUE(h().isEmpty());
  EXPECT_FALSE(Islem_Turu_Eslestir(turler, *belge));
  EXPECT_EQ(textOf(turler, L("Islem_Turu")), L("Faturalı Alış"));
}

}  // namespace
