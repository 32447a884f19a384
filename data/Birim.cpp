// Units of measure: an item's base unit (Stok.Birim) and its further units in
// Birim, each holding Miktar base units; conversions between them, and the
// field rules of the stock card's unit list.
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/QueryLists.h"
#include "data/StokOrtak.h"
#include "platform/Dialogs.h"

using namespace stokortak;

bool TDataModule1::Birim_Bul(const QString& kod, const QString& birim) {
  TDataModule2& dm2 = *DataModule2;
  Dataset& ara = dm2.ADOQueryBirim_Ara;
  ara.close();
  ara.setSql(QStringLiteral("Select * From Birim\nWhere Mal_Kodu=:Mal_Kodu and Birim=:Birim"));
  ara.setParam(QStringLiteral("Mal_Kodu"), kod);
  ara.setParam(QStringLiteral("Birim"), birim);
  ara.open();
  if (!ara.isEmpty()) return true;
  if (kod.isEmpty() || !dm2.Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))) return false;
  if (birim != metin(dm2.TableStok, QStringLiteral("Birim"))) return false;

  // The base unit gets its own row, holding one base unit.
  Dataset& birimler = dm2.TableUrunBirim;
  birimler.close();
  birimler.open();
  birimler.append();
  try {
    birimler.field(QStringLiteral("Miktar")).setValue(1.0);
    birimler.field(QStringLiteral("Birim")).setValue(birim);
    birimler.post();
  } catch (...) {
    birimler.cancel();
    throw;
  }
  ara.close();
  ara.open();
  return !ara.isEmpty();
}

double TDataModule1::Birim_Cevir(const QString& kod, const QString& hedef, double miktar, const QString& kaynak) {
  if (kod.isEmpty()) return 0;
  if (hedef == kaynak) return miktar;
  auto carpan = [&](const QString& birim) -> double {
    double f = 0;
    if (!birim.isEmpty() && Birim_Bul(kod, birim)) f = sayi(DataModule2->ADOQueryBirim_Ara, QStringLiteral("Miktar"));
    if (f > 0) return f;
    // A quantity that cannot be converted is never taken for 0: the save
    // that needs it is refused after the user was told.
    dialogs::warning(QStringLiteral("Lütfen ") + kod + QStringLiteral(" Stok Kodlu Ürün İçin ") + birim +
                         QStringLiteral(" İçin Dönüşüm Değerini Belirtiniz...!"),
                     QStringLiteral("Birim Dönüşümü"));
    abortOperation();
  };
  const double hedefCarpan = carpan(hedef);
  const double kaynakCarpan = carpan(kaynak);
  return miktar * kaynakCarpan / hedefCarpan;
}

// ---------------------------------------------------------------------------
// The stock card's unit list

void TDataModule2::TableUrunBirimNewRecord(Dataset& dataSet) {
  stokortak::yaz(dataSet, QStringLiteral("Doviz"), sistem(QStringLiteral("Islem_Kur")));
  stokortak::yaz(dataSet, QStringLiteral("Etiket"), QStringLiteral("EVET"));
  stokortak::yaz(dataSet, QStringLiteral("Mal_Kodu"), metin(TableStok, QStringLiteral("Mal_Kodu")));
}

void TDataModule2::TableUrunBirimCalcFields(Dataset& dataSet) {
  if (Field* f = dataSet.findField(QStringLiteral("Ana_Birim")))
    f->setValue(metin(TableStok, QStringLiteral("Birim")));
}

void TDataModule2::TableUrunBirimDovizChange(Field& sender) {
  const QString doviz = sender.asString();
  if (!TablePara.active()) TablePara.open();
  if (TablePara.locate(QStringLiteral("Kisaltma"), doviz)) return;
  // The default currency is taken as it is, even when it is no row of Para
  // itself: the rule does not go round again.
  sender.setValue(sistem(QStringLiteral("Islem_Kur")));
}

void TDataModule2::TableUrunBirimEtiketChange(Field& sender) {
  const QString v = sender.asString();
  if (v != QStringLiteral("Evet") && v != QStringLiteral("Hayır")) sender.setValue(QStringLiteral("Evet"));
}

void TDataModule2::TableUrunBirimAfterPost(Dataset& dataSet) {
  const QString barkod = metin(dataSet, QStringLiteral("Barkod"));
  if (barkod.isEmpty()) return;
  const QString kod = metin(dataSet, QStringLiteral("Mal_Kodu"));
  // Every unit barcode is also a barcode of the item.
  if (DataModule1->ADOZNT
          .scalar(QStringLiteral("Select Count(*) From Barkod_Stok Where Barkod=:Barkod and Stok_Kodu=:Stok_Kodu"),
                  {{QStringLiteral("Barkod"), barkod}, {QStringLiteral("Stok_Kodu"), kod}})
          .toInt() > 0)
    return;
  TableBarkod.close();
  TableBarkod.open();
  TableBarkod.append();
  try {
    stokortak::yaz(TableBarkod, QStringLiteral("Barkod"), barkod);
    stokortak::yaz(TableBarkod, QStringLiteral("Stok_Kodu"), kod);
    stokortak::yaz(TableBarkod, QStringLiteral("Durum"), QStringLiteral("True"));
    TableBarkod.post();
  } catch (...) {
    TableBarkod.cancel();
    throw;
  }
}

void TDataModule2::TableUrunBirimBeforeDelete(Dataset& dataSet) {
  const QString kod = metin(dataSet, QStringLiteral("Mal_Kodu"));
  const QString birim = metin(dataSet, QStringLiteral("Birim"));
  if (querylists::open(DataModule1->ADOZNT, QStringLiteral("Satis_Alt"), DataModule1->TableStok_Islem_Alt,
                       QStringLiteral("Mal_Kodu;Miktar_Birim"), kod + QLatin1Char(';') + birim, true,
                       QStringLiteral("Top 1 *"))) {
    dialogs::error(QStringLiteral("Silmek İstediğiniz Birim Bilgisi Daha Önce İşlemlerde Kullanılmıştır...!"),
                   QStringLiteral("Kayıt Silinemez"));
    abortOperation();
  }
}
