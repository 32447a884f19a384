// The fixture of the tests that drive one open document (Ticari_Belge)
// through its engine: a company of its own on either engine with the tables
// a test names, the data modules, the main window and the documents'
// windows registered by name, as the program has them.
#pragma once
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

// The defaults with the given values put over them.
inline SqlParams over(SqlParams defaults, const SqlParams& given) {
  for (const auto& g : given) {
    bool replaced = false;
    for (auto& d : defaults)
      if (d.first == g.first) d.second = g.second, replaced = true;
    if (!replaced) defaults.push_back(g);
  }
  return defaults;
}

// The fields of a line as the user types it, in their order: `first` (the
// item, the kind), then one ADET at fiyat TL with kdv % VAT not included,
// percentage discount and expense kinds and the stock mark; `more` put over
// them.
inline SqlParams typedLine(const SqlParams& first, double fiyat, double kdv, const char* stok,
                           const SqlParams& more = {}) {
  SqlParams v = first;
  v += SqlParams{{QStringLiteral("Miktar_Birim"), QStringLiteral("ADET")},
                 {QStringLiteral("Miktar"), 1.0},
                 {QStringLiteral("Fiyat_Kur"), QStringLiteral("TL")},
                 {QStringLiteral("Kdv_Dahil"), QStringLiteral("Dahil Değil")},
                 {QStringLiteral("KDV_O"), kdv},
                 {QStringLiteral("Indirim_Turu"), QStringLiteral("%")},
                 {QStringLiteral("Masraf_Turu"), QStringLiteral("%")},
                 {QStringLiteral("Ind_Tur2"), QStringLiteral("%")},
                 {QStringLiteral("Mas_Tur2"), QStringLiteral("%")},
                 {QStringLiteral("Stok"), QString::fromUtf8(stok)},
                 {QStringLiteral("Fiyat"), fiyat}};
  return over(v, more);
}

class OpenDocumentTest : public CompanyTest {
 protected:
  // Once the test's tables and rows are there: the modules, the main window
  // and the registry.
  void start() {
    db->forgetCatalogue();
    createModules();
    frame = std::make_unique<TFormAnaForm>();
    frame->setGeometry(0, 0, 1024, 700);
    frame->show();
    windows::clearRegistry();
    registerDocumentsWindows();
  }
  void TearDown() override {
    belge.reset();
    windows::clearRegistry();
    frame.reset();
    CompanyTest::TearDown();
  }

  // The tables an open document works on (with `more` besides), the
  // currencies of Para as (code, rate) with the code as their name, and the
  // pricing settings the document tests start from: documents in TL,
  // percentages on the sale price, profit and price uncoupled.
  void documentCompany(const std::vector<std::pair<const char*, double>>& kurlar, const QStringList& more = {}) {
    fixtures::createTables(*db, QStringList{"Satis_Islem", "Satis_Alt", "Islem_Kur", "Satis_Alt_Devam", "Fatura_Isl",
                                            "Seri_No", "Seri_No_Yeni", "Lot_Takibi", "Barkod", "Fiyat_Takip",
                                            "Renk_Beden"} +
                                    more);
    for (const auto& [kod, kur] : kurlar)
      db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES (:k, :k, :v)"), {{L("k"), L(kod)}, {L("v"), kur}});
    db->exec(
        L("UPDATE Sistem SET Islem_Kur = 'TL', Masraf = '%', Kar_Hesapla = 'False', "
          "Indirim_T = 'Satış Fiyatı', Masraf_T = 'Satış Fiyatı'"));
  }

  // Settings changed after the modules read them.
  void settings(const QString& set) {
    db->exec(L("UPDATE Sistem SET ") + set);
    DataModule2->TableSistem.requery();
  }
  // Inserts a row of bound values; returns the table's newest Kayit_No (0
  // for a table without one).
  qint64 insert(const char* table, const SqlParams& p) {
    QStringList cols, marks;
    for (const auto& [k, v] : p) cols << k, marks << QLatin1Char(':') + k;
    db->exec(L("INSERT INTO %1 (%2) VALUES (%3)").arg(L(table), cols.join(','), marks.join(',')), p);
    if (!db->column(L(table), L("Kayit_No"))) return 0;
    return db->scalar(L("SELECT MAX(Kayit_No) FROM %1").arg(L(table))).toLongLong();
  }

  // A saved line of one piece of item K1 at `tutar` in TL without VAT and
  // `kdv` % VAT, without discount or expense, as the line pricing leaves it;
  // `more` put over it. Returns its Kayit_No.
  qint64 pricedLine(qint64 header, const QString& kind, double tutar, double kdv, const SqlParams& more = {}) {
    const double vergi = tutar * kdv / 100;
    return insert("Satis_Alt", over({{L("Islem_No"), header},
                                     {L("Islem_Turu"), kind},
                                     {L("Mal_Kodu"), L("K1")},
                                     {L("Mal_Adi"), L("Kalem")},
                                     {L("Miktar"), 1.0},
                                     {L("Miktar_Birim"), L("ADET")},
                                     {L("Fiyat"), tutar},
                                     {L("Fiyat_Kur"), L("TL")},
                                     {L("Tutar"), tutar},
                                     {L("G_Tutar"), tutar},
                                     {L("KDV_O"), kdv},
                                     {L("Kdv_Hes"), vergi},
                                     {L("Kdv"), vergi},
                                     {L("TLTutar"), tutar},
                                     {L("Y_TLTutar"), tutar},
                                     {L("Kalan"), tutar + vergi},
                                     {L("Kalan_Kendi"), tutar + vergi},
                                     {L("Kalan_Kdvsiz_Kendi"), tutar},
                                     {L("Kdv_Dahil"), L("Dahil Değil")},
                                     {L("Indirim_Turu"), L("%")},
                                     {L("Masraf_Turu"), L("%")},
                                     {L("Ind_Tur2"), L("%")},
                                     {L("Mas_Tur2"), L("%")}},
                                    more));
  }

  // The document of the header, opened as a window opens it.
  Ticari_Belge& open(qint64 header) {
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    belge->Kayit_Ac(header);
    return *belge;
  }
  Dataset& lines() { return belge->TableSatis_Alt_Irs; }

  std::unique_ptr<TFormAnaForm> frame;
  std::unique_ptr<Ticari_Belge> belge;
};
