#include "payments/Hizli_Cari_Rapor.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <algorithm>

#include "data/Fields.h"
#include "payments/Hizli_Cari_Filtre.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

const char* const kTablo = "Hizli_Cari_Rapor";

// The work table's columns, in the order hizliCariRaporSorgu selects them.
const char* const kKolonlar[] = {"H_Kod",    "H_Acik1",    "H_Acik2",  "Tarih",       "Vade",
                                 "Borc",     "Alacak",     "Doviz",    "Belge_No",    "Cari_Tipi",
                                 "Aciklama", "Islem_Turu", "K_Hesap1", "K_Hesap_Ack1"};
constexpr int kKolonSayisi = int(std::size(kKolonlar));

// The lines of one side, read whole before the report connection writes.
void oku(Connection& sirket, const HizliCariSorgu& s, QVector<QVariantList>& satirlar) {
  QSqlQuery& q = sirket.run(s.sql, s.params);
  while (q.next()) {
    QVariantList satir;
    satir.reserve(kKolonSayisi);
    for (int i = 0; i < kKolonSayisi; ++i) satir << q.value(i);
    satirlar << satir;
  }
  sirket.release(q);
}

}  // namespace

bool Hizli_Makro_Varsayilan(Connection& sirket) {
  if (sirket.scalar(L("Select Count(*) From Hizli_Kasa_Raporlari")).toInt() > 0) return false;
  Transaction t(sirket);
  const QString dogru = L("True"), yanlis = L("False");
  sirket.exec(L("INSERT INTO Hizli_Kasa_Raporlari (Makro_Adi, Rapor_Adi, Kasa_Turu, Kasa_Veya, Hesap_Turu, "
                "Hesap_Veya, Cari_Kod1, Cari_Kod2, Cari, Kasa, Banka, Cek_Senet, Tek_Hesap) VALUES (:Makro_Adi, "
                ":Rapor_Adi, :Kasa_Turu, :Kasa_Veya, :Hesap_Turu, :Hesap_Veya, :Cari_Kod1, :Cari_Kod2, :Cari, :Kasa, "
                ":Banka, :Cek_Senet, :Tek_Hesap)"),
              {{L("Makro_Adi"), L("Hızlı Cari Rapor")},
               {L("Rapor_Adi"), hizli_rapor::varsayilanSablon()},
               {L("Kasa_Turu"), hizli_rapor::kasaYok()},
               {L("Kasa_Veya"), yanlis},
               {L("Hesap_Turu"), hizli_rapor::hesapYok()},
               {L("Hesap_Veya"), yanlis},
               {L("Cari_Kod1"), QString()},
               {L("Cari_Kod2"), QString()},
               {L("Cari"), dogru},
               {L("Kasa"), dogru},
               {L("Banka"), dogru},
               {L("Cek_Senet"), dogru},
               {L("Tek_Hesap"), dogru}});
  t.commit();
  return true;
}

int Hizli_Cari_Rapor_Doldur(Connection& sirket, Connection& rapor, const Hizli_Cari_Filtre& filtre, bool tekHesap) {
  QVector<QVariantList> satirlar;
  oku(sirket, hizliCariRaporSorgu(filtre, HizliRaporTarafi::Ilk), satirlar);
  if (!tekHesap) oku(sirket, hizliCariRaporSorgu(filtre, HizliRaporTarafi::Karsi), satirlar);

  rapor.ensureOpen();
  if (!rapor.makeTemporaryTwin(L(kTablo)))
    throw UserError(L("Rapor veritabanında Hizli_Cari_Rapor tablosu yok; veritabanını güncelleyip tekrar deneyiniz."),
                    L("Rapor Al"));
  // The work table's texts are narrower than the journal's (a 75-character
  // description, a 50-character K_Hesap_Ack1): a value is cut to its
  // column, so one long name does not fail the whole report.
  QStringList kolonlar, yerler;
  QVector<int> genislik;
  for (const char* k : kKolonlar) {
    kolonlar << L(k);
    yerler << L(":") + L(k);
    const std::optional<ColumnInfo> c = rapor.column(L(kTablo), L(k));
    genislik << (c ? c->width : 0);
  }
  const QString ekle = L("INSERT INTO %1 (%2) VALUES (%3)").arg(L(kTablo), kolonlar.join(L(",")), yerler.join(L(",")));
  Transaction t(rapor);
  rapor.exec(L("DELETE FROM %1").arg(L(kTablo)));
  for (const QVariantList& satir : satirlar) {
    SqlParams p;
    for (int i = 0; i < kKolonSayisi; ++i) {
      QVariant deger = satir[i];
      if (genislik[i] > 0 && deger.type() == QVariant::String && deger.toString().size() > genislik[i])
        deger = deger.toString().left(genislik[i]);
      p.append({kolonlar[i], deger});
    }
    rapor.exec(ekle, p);
  }
  t.commit();
  return satirlar.size();
}

QString hizliCariRaporListesi() {
  return L("Select * From Hizli_Cari_Rapor Order By ") + Dialect::orderKey(L("H_Kod")) + L(", ") +
         Dialect::orderKey(L("Tarih")) + L(", ") + Dialect::orderKey(L("Vade")) + L(", Kayit_no");
}

namespace {

// The company's template when its folder has the file, else the program's.
// The name goes to the loader with its extension, so a name holding a dot
// ("Kasa v1.2") keeps the part after it.
std::optional<Report> sablonOku(const QString& ad) {
  const QString folder = setting(L("Fatura_Yol"));
  if (!folder.isEmpty())
    if (std::optional<Report> report = Report::load(folder, ad + L(".frf"))) return report;
  return Report::loadFile(schema::shippedTemplate(ad + L(".kreport")));
}

// The template's data: the work table's columns under one spelling on both
// engines, and the sums of each account's lines in each currency. Amounts of
// different currencies are never added: within an account the rows are put
// in currency order (each currency's lines keeping their order), so the
// template's inner group on Doviz breaks once per currency, and every row
// carries the sums of its run of account and currency (H_Borc_Toplam,
// H_Alacak_Toplam). Without an open list the designer still gets the
// columns. Values: Rapor_Tip (the macro's name), DATE.
void veriVer(Report& report, Dataset* liste, const QString& makroAdi) {
  QVector<int> indeks;
  if (liste && liste->active())
    for (const char* k : kKolonlar) {
      const Field* f = liste->findField(L(k));
      indeks << (f ? f->index() : -1);
    }
  constexpr int kKod = 0, kBorc = 5, kAlacak = 6, kDoviz = 7;
  QVector<QVariantList> satirlar;
  const int n = indeks.isEmpty() ? 0 : liste->recordCount();
  for (int r = 0; r < n; ++r) {
    QVariantList satir;
    for (int i : indeks) satir << (i >= 0 ? liste->valueAt(r, i) : QVariant());
    satirlar << satir;
  }
  // Each run of one account (the list's order) in currency order.
  for (int bas = 0; bas < satirlar.size();) {
    int son = bas + 1;
    while (son < satirlar.size() && satirlar[son][kKod].toString() == satirlar[bas][kKod].toString()) ++son;
    std::stable_sort(satirlar.begin() + bas, satirlar.begin() + son, [](const QVariantList& a, const QVariantList& b) {
      return a[kDoviz].toString() < b[kDoviz].toString();
    });
    bas = son;
  }
  // The sums of each run of account and currency, on each of its rows.
  for (int bas = 0; bas < satirlar.size();) {
    const auto ayni = [&](int r) {
      return satirlar[r][kKod].toString() == satirlar[bas][kKod].toString() &&
             satirlar[r][kDoviz].toString() == satirlar[bas][kDoviz].toString();
    };
    int son = bas;
    double borc = 0, alacak = 0;
    for (; son < satirlar.size() && ayni(son); ++son) {
      borc += satirlar[son][kBorc].toDouble();
      alacak += satirlar[son][kAlacak].toDouble();
    }
    for (int r = bas; r < son; ++r) satirlar[r] << borc << alacak;
    bas = son;
  }
  QStringList kolonlar;
  for (const char* k : kKolonlar) kolonlar << L(k);
  kolonlar << L("H_Borc_Toplam") << L("H_Alacak_Toplam");
  report.setRows(kolonlar, satirlar);
  report.setVariable(L("Rapor_Tip"), makroAdi);
  report.setVariable(L("DATE"), QDate::currentDate());
  const QString para = setting(L("Fiyat_Duyar")).isEmpty() ? L("#,##0.00") : setting(L("Fiyat_Duyar"));
  for (const char* a : {"Borc", "Alacak", "H_Borc_Toplam", "H_Alacak_Toplam"}) report.setFormat(L(a), para);
  for (const char* a : {"Tarih", "Vade"}) report.setFormat(L(a), L("dd.mm.yyyy"));
}

}  // namespace

std::optional<Report> Hizli_Cari_Rapor_Sablonu(Dataset& liste, const QString& raporAdi, const QString& makroAdi) {
  // A macro naming a file the company has not got prints on the program's
  // own layout rather than on nothing.
  std::optional<Report> report;
  const QString ad = raporAdi.trimmed();
  if (!ad.isEmpty() && !ad.contains(QLatin1Char('/')) && !ad.contains(QLatin1Char('\\'))) report = sablonOku(ad);
  if (!report) report = sablonOku(hizli_rapor::varsayilanSablon());
  if (report) veriVer(*report, &liste, makroAdi);
  return report;
}

std::optional<Report> Hizli_Cari_Rapor_Tasarim(Dataset* liste, const QString& makroAdi) {
  const QString folder = setting(L("Fatura_Yol"));
  const QString ad = hizli_rapor::varsayilanSablon();
  std::optional<Report> report;
  if (!folder.isEmpty()) report = Report::load(folder, ad + L(".frf"));
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(ad + L(".kreport")));
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, ad + L(".frf")));
  }
  if (report) veriVer(*report, liste, makroAdi);
  return report;
}
