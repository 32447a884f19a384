// The serial-number register: one Barkod row per physical unit of an item
// tracked by serial, telling whether it is in stock ("True") or out
// ("False") and on which lines it entered and last left or came back. The
// serial grids of the documents keep it in step through Seri_No_Isle; the
// pickers ask Seri_No_Bul which serials of the newer scheme (Seri_No_Yeni)
// are in or out.
#include <QStringList>

#include "data/DataModule1.h"
#include "data/Rules.h"
#include "data/DataModule2.h"
#include "data/StokOrtak.h"
#include "platform/Dialogs.h"

using namespace stokortak;

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

bool girenTur(const QString& tur) {
  static const QStringList turler{QStringLiteral("Faturalı Alış"), QStringLiteral("Alış"), QStringLiteral("Stok Artır"),
                                  QStringLiteral("Devir")};
  return turler.contains(tur);
}

bool cikanTur(const QString& tur) {
  static const QStringList turler{QStringLiteral("Faturalı Toptan Satış"), QStringLiteral("Faturalı Perakende Satış"),
                                  QStringLiteral("Toptan Satış"),          QStringLiteral("Perakende Satış"),
                                  QStringLiteral("Sarf"),                  QStringLiteral("Stok Azalt"),
                                  QStringLiteral("Fire")};
  return turler.contains(tur);
}

QString kullanilmisUyarisi() {
  return QStringLiteral("Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!\nBu Sebeple Seri Numarası İptal "
                        "Edilecektir!");
}

// One call of Seri_No_Isle: the register dataset pointed at one serial at a
// time, the serial row, and the warnings gathered until the changes are
// written.
class SeriIslem {
 public:
  SeriIslem(TDataModule2& dm, int satirNo) : dm_(dm), kayit_(dm.TableSeriNo), satir_(satirNo) {}

  // Points the register at the serial; whether it is registered. An empty
  // serial never is: the register keeps no row without a serial.
  bool bul(const QString& seri) {
    kayit_.close();
    kayit_.setSql(QStringLiteral("Select * From Barkod Where Barkod=:Barkod LIMIT 1"));
    kayit_.setParam(QStringLiteral("Barkod"), seri);
    if (seri.isEmpty()) return false;
    kayit_.open();
    return !kayit_.isEmpty();
  }
  QString durum() { return metin(kayit_, QStringLiteral("Durum")); }
  Dataset& kayit() { return kayit_; }

  // Appends the serial to the register, in stock, entered on this line.
  // A serial already registered is not written again: false, and the caller
  // shows the used-serial warning.
  bool kaydet(const QString& seri, const QString& malKodu, bool giren, double fiyat, const QString& kur, double tl) {
    if (seri.isEmpty() || bul(seri)) return false;
    if (!kayit_.active()) kayit_.open();
    kayit_.append();
    try {
      yaz(kayit_, QStringLiteral("Stok_Kodu"), malKodu);
      yaz(kayit_, QStringLiteral("Barkod"), seri);
      yaz(kayit_, QStringLiteral("Durum"), kTrue);
      yaz(kayit_, QStringLiteral("Alis_Numara"), satir_);
      if (giren) alisFiyati(fiyat, kur, tl);
      kayit_.post();
    } catch (...) {
      kayit_.cancel();
      throw;
    }
    return true;
  }

  // Sets Durum and the line that took or released the current register row.
  void durumYaz(const QString& durum) {
    kayit_.edit();
    try {
      yaz(kayit_, QStringLiteral("Durum"), durum);
      yaz(kayit_, QStringLiteral("Satis_Numara"), satir_);
      kayit_.post();
    } catch (...) {
      kayit_.cancel();
      throw;
    }
  }

  void sil(const QString& seri) {
    dm_.TableSeriNo.close();
    DataModule1->ADOZNT.exec(QStringLiteral("Delete From Barkod Where Barkod=:Barkod"),
                             {{QStringLiteral("Barkod"), seri}});
  }

  void alisFiyati(double fiyat, const QString& kur, double tl) {
    yaz(kayit_, QStringLiteral("Alis_Fiyat"), fiyat);
    yaz(kayit_, QStringLiteral("Alis_Kur"), kur);
    yaz(kayit_, QStringLiteral("Alis_TL"), tl);
  }

  // Writes serial into the Seri_no of the serial row (empty: clears it).
  void seriSatiriYaz(double seriKayitNo, const QString& seri) {
    Dataset& s = dm_.TableSeri_No;
    s.close();
    s.setSql(QStringLiteral("Select * From seri_no Where Kayit_No=:Kayit_No LIMIT 1"));
    s.setParam(QStringLiteral("Kayit_No"), qRound64(seriKayitNo));
    s.open();
    if (s.isEmpty()) return;
    s.edit();
    try {
      s.field(QStringLiteral("Seri_no")).setValue(seri);
      s.post();
    } catch (...) {
      s.cancel();
      throw;
    }
  }

  void uyar(const QString& metin) { uyarilar_ << metin; }
  void uyarilariGoster() {
    for (const QString& u : uyarilar_) dialogs::warning(u, QStringLiteral("Seri No"));
  }

 private:
  TDataModule2& dm_;
  Dataset& kayit_;
  int satir_;
  QStringList uyarilar_;
};

}  // namespace

void TDataModule2::Seri_No_Isle(const QString&, const QString& kur, double kurDeger, double fiyat, double,
                                double seriKayitNo, const QString& eskiKod, const QString& yeniKod,
                                const QString& eskiSeri, const QString& yeniSeri, const QString& islemTuru,
                                int satirNo, const QString& mod) {
  const QString& O = eskiSeri;
  const QString& N = yeniSeri;
  const bool giren = girenTur(islemTuru);
  const bool cikan = cikanTur(islemTuru);
  const bool ayniKod = eskiKod == yeniKod;
  const double tl = fiyat * kurDeger;
  SeriIslem is(*this, satirNo);

  Transaction t(DataModule1->ADOZNT);
  TableSeri_No.close();

  // The prices of a registered serial follow its line. A line that is
  // refused the unit (bought again while it is out, sold while another line
  // holds it) leaves the prices of the line that holds it alone.
  if (!N.isEmpty() && is.bul(N)) {
    Dataset& k = is.kayit();
    if (giren) {
      const qint64 alisNo = qint64(sayi(k, QStringLiteral("Alis_Numara")));
      const bool baskaSatirin = alisNo != 0 && alisNo != satirNo;
      if (!baskaSatirin && (sayi(k, QStringLiteral("Alis_Fiyat")) != fiyat ||
                            metin(k, QStringLiteral("Alis_Kur")) != kur)) {
        k.edit();
        try {
          is.alisFiyati(fiyat, kur, tl);
          k.post();
        } catch (...) {
          k.cancel();
          throw;
        }
      }
    } else if (cikan) {
      const qint64 satisNo = qint64(sayi(k, QStringLiteral("Satis_Numara")));
      const bool baskaSatirda = is.durum() != kTrue && satisNo != satirNo;
      if (!baskaSatirda && (sayi(k, QStringLiteral("Satis_Fiyat")) != fiyat ||
                            metin(k, QStringLiteral("Satis_Kur")) != kur)) {
        k.edit();
        try {
          yaz(k, QStringLiteral("Satis_Fiyat"), fiyat);
          yaz(k, QStringLiteral("Satis_Kur"), kur);
          yaz(k, QStringLiteral("Satis_TL"), tl);
          yaz(k, QStringLiteral("Satis_Numara"), satirNo);
          k.post();
        } catch (...) {
          k.cancel();
          throw;
        }
      }
    }
  }

  if (O == N && ayniKod) {
    t.commit();
    return;
  }

  // The shared line dataset is left ready for appending, unless a caller is
  // in the middle of editing a line through it.
  Dataset& alt = DataModule1->TableStok_Islem_Alt;
  if (alt.state() == DatasetState::Browse || alt.state() == DatasetState::Inactive) {
    alt.close();
    alt.setSql(QStringLiteral("Select * From Satis_Alt LIMIT 1"));
    alt.open();
  }

  if (mod == QLatin1String("SIL")) {
    // A serial removed from a line that brought it in leaves the register.
    if (!N.isEmpty()) is.sil(N);
  } else if (mod == QLatin1String("EKLE")) {
    if (!N.isEmpty() && ayniKod && is.bul(N)) {
      // The serial is registered already: on another entering line (in
      // stock) or sold. Either way this line does not bring it in.
      if (is.durum() == kTrue) {
        if (O.isEmpty() || !is.bul(O)) is.uyar(kullanilmisUyarisi());
      } else {
        is.uyar(kullanilmisUyarisi());
      }
    } else if (ayniKod && !O.isEmpty()) {
      if (!is.bul(O)) {
        if (!is.kaydet(O, yeniKod, giren, fiyat, kur, tl)) is.uyar(kullanilmisUyarisi());
      } else if (is.durum() == kFalse) {
        // A unit that has left cannot change its purchase serial.
        is.uyar(kullanilmisUyarisi());
        is.seriSatiriYaz(seriKayitNo, O);
      } else if (N.isEmpty()) {
        // The serial of the line was cleared: the unit it stood for goes.
        is.sil(O);
      } else if (!is.bul(N)) {
        if (is.kaydet(N, yeniKod, giren, fiyat, kur, tl)) {
          is.sil(O);
        } else {
          is.uyar(kullanilmisUyarisi());
          is.seriSatiriYaz(seriKayitNo, O);
        }
      }
    } else if (!ayniKod && !O.isEmpty()) {
      // The unit moves to the line's new item.
      Dataset& k = is.kayit();
      if (is.bul(O)) {
        k.edit();
      } else {
        if (!k.active()) k.open();
        k.append();
      }
      try {
        if (k.state() == DatasetState::Edit)
          yaz(k, QStringLiteral("Satis_Numara"), satirNo);
        else
          yaz(k, QStringLiteral("Alis_Numara"), satirNo);
        yaz(k, QStringLiteral("Stok_Kodu"), yeniKod);
        yaz(k, QStringLiteral("Barkod"), O);
        yaz(k, QStringLiteral("Durum"), kTrue);
        if (giren) is.alisFiyati(fiyat, kur, tl);
        k.post();
      } catch (...) {
        k.cancel();
        throw;
      }
    } else if (!N.isEmpty()) {
      if (!is.bul(N) && !is.kaydet(N, yeniKod, giren, fiyat, kur, tl)) is.uyar(kullanilmisUyarisi());
    }
  } else if (mod.isEmpty()) {
    if (ayniKod && !O.isEmpty() && N.isEmpty()) {
      // The serial was taken off a leaving line: the unit is back in stock.
      if (is.bul(O)) {
        if (is.durum() == kFalse) is.durumYaz(kTrue);
      } else if (!is.kaydet(O, yeniKod, giren, fiyat, kur, tl)) {
        is.uyar(kullanilmisUyarisi());
        is.seriSatiriYaz(seriKayitNo, QString());
      }
    } else {
      if (!O.isEmpty()) {
        if (is.bul(O)) {
          if (is.durum() == kFalse) is.durumYaz(kTrue);
        } else {
          is.uyar(O + QStringLiteral(" Seri Numarası (Stok Kontrolü Yapınız)"));
        }
      }
      if (!N.isEmpty()) {
        if (is.bul(N)) {
          if (is.durum() == kTrue) {
            is.durumYaz(kFalse);
          } else {
            is.uyar(N + QStringLiteral(" Seri Numaralı Mal Stokta Kalmadı...!"));
            is.seriSatiriYaz(seriKayitNo, QString());
          }
        } else {
          is.uyar(N + QStringLiteral(" Seri Numarasına Rastlanamadı...!"));
          is.seriSatiriYaz(seriKayitNo, QString());
        }
      }
    }
  }
  t.commit();
  is.uyarilariGoster();
}

bool TDataModule1::Seri_No_Bul(const QString& malKodu, const QString& seriNo, const QString& cariKod,
                               const QString& isaret, const QString&, const QString& depo) {
  // The newest movement of the outer row's serial: latest line date (a line
  // without one counts as the oldest on both engines), then the higher
  // record number.
  auto sonHareket = [](const QString& kolon, const QString& kosul) {
    return QStringLiteral("(Select %1 From Seri_no_Yeni\n"
                          "Inner Join Satis_Alt On Satis_Alt.Kayit_No=Seri_no_Yeni.Islem_No\n"
                          "Where Seri_no_Yeni.Urun_Kodu=Seri_Yeni.Urun_Kodu\n"
                          "and Seri_no_Yeni.Seri_No_Yeni=Seri_Yeni.Seri_No_Yeni\n"
                          "%2"
                          "Order By Case When Satis_Alt.Tarih Is Null Then 1 Else 0 End, Satis_Alt.Tarih Desc,\n"
                          "Seri_no_Yeni.Kayit_no Desc LIMIT 1)")
        .arg(kolon, kosul);
  };
  const bool depoyla = !depo.isEmpty() && sistem(QStringLiteral("Depo_Kontrolu")) == kTrue;

  QStringList sql{QStringLiteral("Select Seri_No_Yeni,Urun_Kodu From Seri_no_Yeni Seri_Yeni"),
                  QStringLiteral("Where Seri_Yeni.Kayit_no>0")};
  SqlParams params;
  if (!malKodu.isEmpty()) {
    sql << QStringLiteral("And Seri_Yeni.Urun_Kodu=:Mal_Kodu");
    params << qMakePair(QStringLiteral("Mal_Kodu"), QVariant(malKodu));
  }
  if (!seriNo.isEmpty()) {
    sql << QStringLiteral("And Seri_Yeni.Seri_No_Yeni=:Seri_No_Yeni");
    params << qMakePair(QStringLiteral("Seri_No_Yeni"), QVariant(seriNo));
  }
  sql << QStringLiteral("and ") +
             sonHareket(QStringLiteral("Seri_no_Yeni.Islem_Tipi"),
                        depoyla ? QStringLiteral("and Satis_Alt.Depo=:Depo\n") : QString()) +
             QStringLiteral("=:Islem_Tipi");
  params << qMakePair(QStringLiteral("Islem_Tipi"), QVariant(isaret));
  if (depoyla) params << qMakePair(QStringLiteral("Depo"), QVariant(depo));
  if (!cariKod.isEmpty()) {
    sql << QStringLiteral("and ") + sonHareket(QStringLiteral("Satis_Alt.Musteri_No"), QString()) +
               QStringLiteral("=:Musteri_No");
    params << qMakePair(QStringLiteral("Musteri_No"), QVariant(cariKod));
  }
  sql << QStringLiteral("Group By Seri_No_Yeni,Urun_Kodu");

  Dataset& q = ADOQuerySeri_no_Duzenle;
  q.close();
  q.setSql(sql.join(QLatin1Char('\n')));
  for (const auto& p : params) q.setParam(p.first, p.second);
  q.open();
  return !q.isEmpty();
}

void TDataModule2::Seri_No_Olaylari() {
  TableStok_Barkod.onNewRecord = [this](Dataset& d) { TableStok_BarkodNewRecord(d); };
  TableStok_Barkod.onPostError = [this](Dataset& d, const DatabaseError& e) { return TableStok_BarkodPostError(d, e); };
}

void TDataModule2::TableStok_BarkodNewRecord(Dataset& dataSet) {
  yaz(dataSet, QStringLiteral("Durum"), kTrue);
  yaz(dataSet, QStringLiteral("Stok_Kodu"), metin(TableStok, QStringLiteral("Mal_Kodu")));
}

// The register keeps one row per serial: a serial the database refuses is
// one that another item holds already. The save has been rolled back whole.
DataAction TDataModule2::TableStok_BarkodPostError(Dataset& dataSet, const DatabaseError&) {
  dialogs::warning(QStringLiteral("Belirtilen Seri Nosu Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!"),
                   QStringLiteral("Seri No"));
  dataSet.cancel();
  return DataAction::Abort;
}

void wireSerialRules(TDataModule2& m) { m.Seri_No_Olaylari(); }
