// The stock effect of document lines: the item's movement totals in Stok and
// its per-warehouse totals in Depo_Stoklari are recomputed from the signed
// base quantities (Satir_Miktar) of its stock lines, never incremented; and
// the rules of the shared document datasets that give a line that quantity.
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/QueryLists.h"
#include "data/Rules.h"

namespace {

struct Direction {
  QString name;
  bool inward;  // class in: its total is the sum, else the negated sum
  const char* column;
  QStringList kinds;
};

// The thirteen directions: the kinds summed into the Stok total, the column
// written and the class.
const std::vector<Direction>& directions() {
  static const std::vector<Direction> all{
      {L("Çıkan"), false, "Cikan_Mal",
       {Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis, Islem_Toptan_Satis, Islem_Perakende_Satis,
        Islem_Express_Kasa, Islem_Stok_Azalt}},
      {L("Çıkan İade"), true, "Cikan_Iade",
       {Islem_Faturali_Toptan_Satis_Iade, Islem_Faturali_Perakende_Satis_Iade, Islem_Toptan_Satis_Iade,
        Islem_Perakende_Satis_Iade, Islem_Express_Iade}},
      {L("Gelen"), true, "Gelen_Mal", {Islem_Stok_Artir, Islem_Faturali_Alis, Islem_Alis}},
      {L("Gelen İade"), false, "Gelen_Iade", {Islem_Faturali_Alis_Iade, Islem_Alis_Iade}},
      {L("Devir"), true, "Devir", {Islem_Devir}},
      {L("Alınan Konsinye"), true, "Alinan_Konsinye", {Islem_Alinan_Konsinye}},
      {L("Alınan İade Konsinye"), false, "Alinan_Iade_Kon", {Islem_Alinan_Iade_Konsinye}},
      {L("Verilen Konsinye"), false, "Verilen_Kons", {Islem_Verilen_Konsinye}},
      {L("Verilen İade Konsinye"), true, "Verilen_Iade_Kon", {Islem_Verilen_Iade_Konsinye}},
      {L("Verilen Hediye"), false, "Verilen_Hediye", {Islem_Verilen_Hediye}},
      {L("Alınan Hediye"), true, "Alinan_Hediye", {Islem_Alinan_Hediye}},
      {L("Sarf"), false, "Kullanilan_Mal", {Islem_Sarf}},
      {L("Fire"), false, "Fire_Mal", {Islem_Fire}},
  };
  return all;
}

const Direction* findDirection(const QString& name) {
  for (const Direction& d : directions())
    if (name == d.name) return &d;
  return nullptr;
}

// What of a line decides which totals it counts in.
struct LineKey {
  QString item, warehouse, kind, stock;
};

LineKey currentLine(Dataset& d) {
  return {textOf(d, QStringLiteral("Mal_Kodu")), textOf(d, QStringLiteral("Depo")),
          textOf(d, QStringLiteral("Islem_Turu")), textOf(d, QStringLiteral("Stok"))};
}

// The line as it was when its editing began (all empty for a new line).
LineKey lineBeforeEditing(Dataset& d) {
  return {oldValueOf(d, QStringLiteral("Mal_Kodu")).toString(), oldValueOf(d, QStringLiteral("Depo")).toString(),
          oldValueOf(d, QStringLiteral("Islem_Turu")).toString(), oldValueOf(d, QStringLiteral("Stok")).toString()};
}

// The line being deleted, from before the delete to after it.
LineKey deletedLine;

bool affectsStock(const QString& stok) { return stok == QLatin1String("EVET"); }

// ---------------------------------------------------------------------------
// Warehouse rows

void ADOQueryDepo_StoklariNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, QStringLiteral("Giren"), 0.0);
  setIfPresent(dataSet, QStringLiteral("Cikan"), 0.0);
  Dataset& stok = DataModule2->TableStok;
  if (fieldIfAny(stok, QStringLiteral("Kritik")) && !stok.isEmpty())
    setIfPresent(dataSet, QStringLiteral("Kritik_Stok"),
                 double(std::llround(numberOf(stok, QStringLiteral("Kritik")))));
}

void ADOQueryDepo_StoklariBeforePost(Dataset& dataSet) {
  setIfPresent(dataSet, QStringLiteral("Kalan"),
               numberOf(dataSet, QStringLiteral("Giren")) - numberOf(dataSet, QStringLiteral("Cikan")));
}

void ADOQueryDepo_StoklariAfterPost(Dataset& dataSet) {
  const double eskiCikan = oldValueOf(dataSet, QStringLiteral("Cikan")).toDouble();
  if (numberOf(dataSet, QStringLiteral("Cikan")) > eskiCikan && numberOf(dataSet, QStringLiteral("Kalan")) < 0 &&
      setting(QStringLiteral("Sifir_Alti")) == QStringLiteral("İzin Verme"))
    notice(QStringLiteral("Belirtilen Depoda Yeterli Miktarda Ürünüzün Yok...!"),
                     QStringLiteral("Depo Eksi Durumu"), 1);
}

// ---------------------------------------------------------------------------
// Shared document datasets

void TableStok_IslemNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, QStringLiteral("Taksit_Say"), 1);
  setIfPresent(dataSet, QStringLiteral("Islem_Kayit_No"), drawCounter(QStringLiteral("Islem_Numarasi")));
}

void TableStok_Islem_KurNewRecord(TDataModule1& m, Dataset& dataSet) {
  setIfPresent(dataSet, QStringLiteral("Islem_No"), m.TableStok_Islem.value(QStringLiteral("Kayit_No")));
}

void TableStok_Islem_AltBeforePost(TDataModule1& m, Dataset& dataSet) {
  Field* tarihAlani = fieldIfAny(dataSet, QStringLiteral("Tarih"));
  const QDateTime tarih = tarihAlani ? tarihAlani->asDateTime() : QDateTime();
  if (tarih.isValid()) setIfPresent(dataSet, QStringLiteral("Ay"), TDataModule1::Ay_Kodu(tarih.date()));

  const QString kod = textOf(dataSet, QStringLiteral("Mal_Kodu"));
  double miktar = numberOf(dataSet, QStringLiteral("Satir_Miktar"));
  if (!kod.isEmpty() && DataModule2->Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))) {
    // A unit without a conversion refuses the line (Birim_Cevir says why).
    miktar = m.Birim_Cevir(kod, textOf(DataModule2->TableStok, QStringLiteral("Birim")),
                           numberOf(dataSet, QStringLiteral("Miktar")),
                           textOf(dataSet, QStringLiteral("Miktar_Birim")));
  } else {
    // No card: the stored quantity stands, as a magnitude.
    miktar = std::fabs(miktar);
  }
  if (textOf(dataSet, QStringLiteral("Genel_Islem")) == Metin_Cikis) miktar = -std::fabs(miktar);
  setIfPresent(dataSet, QStringLiteral("Satir_Miktar"), miktar);
}

// The line's save and its totals are one transaction: this runs inside it.
void TableStok_Islem_AltAfterPost(TDataModule1& m, Dataset& dataSet) {
  const LineKey eski = lineBeforeEditing(dataSet);
  const LineKey yeni = currentLine(dataSet);
  const QString yeniYon = TDataModule1::stockDirection(yeni.kind);
  const QString eskiYon = TDataModule1::stockDirection(eski.kind);
  if (affectsStock(yeni.stock) || affectsStock(eski.stock))
    m.Stok_Etkile(eski.item, yeni.item, yeniYon, eski.warehouse, yeni.warehouse);
  // A line whose kind moved it to another total leaves the old one too.
  if (affectsStock(eski.stock) && !eskiYon.isEmpty() && eskiYon != yeniYon)
    m.Stok_Toplam_Guncelle(eski.item, QString(), eski.warehouse, QString(), eskiYon);
}

void TableStok_Islem_AltBeforeDelete(Dataset& dataSet) { deletedLine = currentLine(dataSet); }

void TableStok_Islem_AltAfterDelete(TDataModule1& m, Dataset&) {
  const LineKey s = deletedLine;
  deletedLine = {};
  if (affectsStock(s.stock))
    m.Stok_Etkile(s.item, s.item, TDataModule1::stockDirection(s.kind), s.warehouse, s.warehouse);
}

}  // namespace

QString TDataModule1::stockDirection(const QString& islemTuru) {
  for (const Direction& d : directions())
    if (d.kinds.contains(islemTuru)) return d.name;
  return {};
}

void TDataModule1::Stok_Etkile(const QString& eskiKod, const QString& yeniKod, const QString& yon,
                               const QString& eskiDepo, const QString& yeniDepo) {
  Stok_Toplam_Guncelle(eskiKod, yeniKod, eskiDepo, yeniDepo, yon);
}

void TDataModule1::Stok_Toplam_Guncelle(const QString& kod1, const QString& kod2, const QString& depo1,
                                        const QString& depo2, const QString& yon) {
  // One transaction: the totals of both items change together or not at all
  // (inside a line's save it is that save's transaction).
  Transaction t(ADOZNT);
  Stok_Toplam_Hesapla(kod1, QString(), yon);
  if (kod2 != kod1) Stok_Toplam_Hesapla(kod2, QString(), yon);
  if (!depo1.isEmpty()) Stok_Toplam_Hesapla(kod1, depo1, yon);
  if (!depo2.isEmpty() && (depo2 != depo1 || kod2 != kod1)) Stok_Toplam_Hesapla(kod2, depo2, yon);
  t.commit();
}

void TDataModule1::Stok_Toplam_Hesapla(const QString& kod, const QString& depo, const QString& yon) {
  if (kod.isEmpty()) return;
  TDataModule2& dm2 = *DataModule2;
  const bool bulundu = dm2.Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"));
  if (bulundu && textOf(dm2.TableStok, QStringLiteral("Hizmet")) == QLatin1String("True")) return;

  const Direction* y = findDirection(yon);
  QString sql = QStringLiteral("Select Sum(Satir_Miktar) As Toplam From Satis_Alt\nWhere Stok=:Stok\nand Mal_Kodu=:Mal_Kodu");
  SqlParams params{{QStringLiteral("Stok"), QStringLiteral("EVET")}, {QStringLiteral("Mal_Kodu"), kod}};
  if (y && depo.isEmpty()) {
    QStringList kosul;
    int n = 0;
    for (const QString& t : y->kinds) {
      const QString p = QStringLiteral("Islem_Turu%1").arg(++n);
      kosul << QStringLiteral("Islem_Turu=:") + p;
      params << qMakePair(p, QVariant(t));
    }
    sql += QStringLiteral("\nand (") + kosul.join(QStringLiteral(" or ")) + QLatin1Char(')');
  } else if (y) {
    sql += QStringLiteral("\nand Genel_Islem=:Genel_Islem");
    params << qMakePair(QStringLiteral("Genel_Islem"), QVariant(y->inward ? Metin_Giris : Metin_Cikis));
  }
  if (!depo.isEmpty()) {
    sql += QStringLiteral("\nand Depo=:Depo");
    params << qMakePair(QStringLiteral("Depo"), QVariant(depo));
  }
  const double toplam = ADOZNT.scalar(sql, params).toDouble();  // no rows: NULL, read as 0
  const double deger = y && !y->inward ? -toplam : toplam;

  if (depo.isEmpty()) {
    if (!dm2.Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))) return;
    Dataset& stok = dm2.TableStok;
    try {
      EditScope row(stok);
      if (y) setIfPresent(stok, QString::fromLatin1(y->column), deger);
      row.post();
    } catch (const Abort&) {
      // The card refused its own save: the line must not be saved without
      // its totals, and the user is told why.
      throw DatabaseError(QStringLiteral("%1 Kodlu Stok Kartı Kaydedilemediği İçin Stok Toplamları Güncellenemedi. "
                                         "Lütfen Stok Kartını Kontrol Ediniz...!")
                              .arg(kod));
    }
    return;
  }

  Dataset& ds = ADOQueryDepo_Stoklari;
  const bool var = querylists::open(ADOZNT, QStringLiteral("Depo_Stoklari"), ds,
                                    {{QStringLiteral("Depo_Kodu"), depo}, {QStringLiteral("Urun_Kodu"), kod}}, true);
  EditScope row(ds, var ? EditScope::Edit : EditScope::Append);
  if (!var) {
    setIfPresent(ds, QStringLiteral("Depo_Kodu"), depo);
    setIfPresent(ds, QStringLiteral("Urun_Kodu"), kod);
  }
  if (y) setIfPresent(ds, y->inward ? QStringLiteral("Giren") : QStringLiteral("Cikan"), deger);
  row.post();
}

void wireStockEffectRules(TDataModule1& m) {
  m.ADOQueryDepo_Stoklari.onNewRecord = ADOQueryDepo_StoklariNewRecord;
  m.ADOQueryDepo_Stoklari.beforePost = ADOQueryDepo_StoklariBeforePost;
  m.ADOQueryDepo_Stoklari.afterPost = ADOQueryDepo_StoklariAfterPost;
  m.TableStok_Islem.onNewRecord = TableStok_IslemNewRecord;
  m.TableStok_Islem_Kur.onNewRecord = [&m](Dataset& d) { TableStok_Islem_KurNewRecord(m, d); };
  m.TableStok_Islem_Alt.beforePost = [&m](Dataset& d) { TableStok_Islem_AltBeforePost(m, d); };
  m.TableStok_Islem_Alt.afterPost = [&m](Dataset& d) { TableStok_Islem_AltAfterPost(m, d); };
  m.TableStok_Islem_Alt.beforeDelete = TableStok_Islem_AltBeforeDelete;
  m.TableStok_Islem_Alt.afterDelete = [&m](Dataset& d) { TableStok_Islem_AltAfterDelete(m, d); };
}
