// The serial-number register: one Barkod row per physical unit of an item
// tracked by serial, telling whether it is in stock ("True") or out
// ("False") and on which lines it entered and last left or came back. The
// serial grids of the documents keep it in step through Seri_No_Isle; the
// pickers ask Seri_No_Bul which serials of the newer scheme (Seri_No_Yeni)
// are in or out.
#include <QStringList>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Rules.h"
#include "platform/Dialogs.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

bool isIncomingKind(const QString& tur) {
  static const QStringList turler{Islem_Faturali_Alis, Islem_Alis, Islem_Stok_Artir, Islem_Devir};
  return turler.contains(tur);
}

bool isOutgoingKind(const QString& tur) {
  static const QStringList turler{Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis, Islem_Toptan_Satis,
                                  Islem_Perakende_Satis,       Islem_Sarf,                     Islem_Stok_Azalt,
                                  Islem_Fire};
  return turler.contains(tur);
}

QString usedSerialWarning() {
  return QStringLiteral("Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!\nBu Sebeple Seri Numarası İptal "
                        "Edilecektir!");
}

// One call of Seri_No_Isle: the register dataset pointed at one serial at a
// time, the serial row, and the warnings gathered until the changes are
// written.
class SerialRegister {
 public:
  SerialRegister(TDataModule2& dm, int satirNo) : dm_(dm), entry_(dm.TableSeriNo), line_(satirNo) {}

  // Points the register at the serial; whether it is registered. An empty
  // serial never is: the register keeps no row without a serial.
  bool find(const QString& seri) {
    entry_.close();
    entry_.setSql(QStringLiteral("Select * From Barkod Where Barkod=:Barkod LIMIT 1"));
    entry_.setParam(QStringLiteral("Barkod"), seri);
    if (seri.isEmpty()) return false;
    entry_.open();
    return !entry_.isEmpty();
  }
  QString status() { return textOf(entry_, QStringLiteral("Durum")); }
  Dataset& entry() { return entry_; }

  // Appends the serial to the register, in stock, entered on this line.
  // A serial already registered is not written again: false, and the caller
  // shows the used-serial warning.
  bool add(const QString& seri, const QString& malKodu, bool giren, double fiyat, const QString& kur, double tl) {
    if (seri.isEmpty() || find(seri)) return false;
    if (!entry_.active()) entry_.open();
    EditScope row(entry_, EditScope::Append);
    setIfPresent(entry_, QStringLiteral("Stok_Kodu"), malKodu);
    setIfPresent(entry_, QStringLiteral("Barkod"), seri);
    setIfPresent(entry_, QStringLiteral("Durum"), kTrue);
    setIfPresent(entry_, QStringLiteral("Alis_Numara"), line_);
    if (giren) setPurchasePrice(fiyat, kur, tl);
    row.post();
    return true;
  }

  // Sets Durum and the line that took or released the current register row.
  void setStatus(const QString& durum) {
    EditScope row(entry_);
    setIfPresent(entry_, QStringLiteral("Durum"), durum);
    setIfPresent(entry_, QStringLiteral("Satis_Numara"), line_);
    row.post();
  }

  void remove(const QString& seri) {
    dm_.TableSeriNo.close();
    DataModule1->ADOZNT.exec(QStringLiteral("Delete From Barkod Where Barkod=:Barkod"),
                             {{QStringLiteral("Barkod"), seri}});
  }

  void setPurchasePrice(double fiyat, const QString& kur, double tl) {
    setIfPresent(entry_, QStringLiteral("Alis_Fiyat"), fiyat);
    setIfPresent(entry_, QStringLiteral("Alis_Kur"), kur);
    setIfPresent(entry_, QStringLiteral("Alis_TL"), tl);
  }

  // Writes serial into the Seri_no of the serial row (empty: clears it).
  void writeSerialRow(double seriKayitNo, const QString& seri) {
    Dataset& s = dm_.TableSeri_No;
    s.close();
    s.setSql(QStringLiteral("Select * From seri_no Where Kayit_No=:Kayit_No LIMIT 1"));
    s.setParam(QStringLiteral("Kayit_No"), qRound64(seriKayitNo));
    s.open();
    if (s.isEmpty()) return;
    EditScope row(s);
    s.field(QStringLiteral("Seri_no")).setValue(seri);
    row.post();
  }

  void warn(const QString& text) { warnings_ << text; }
  // Shown once the save the register changed with commits (at once when
  // it has committed).
  void showWarnings() {
    for (const QString& w : warnings_) afterCommit([w] { dialogs::warning(w, QStringLiteral("Seri No")); });
  }

 private:
  TDataModule2& dm_;
  Dataset& entry_;
  int line_;
  QStringList warnings_;
};

void TableStok_BarkodNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, QStringLiteral("Durum"), kTrue);
  setIfPresent(dataSet, QStringLiteral("Stok_Kodu"), textOf(DataModule2->TableStok, QStringLiteral("Mal_Kodu")));
}

// The register keeps one row per serial: a serial whose row the database
// refuses as a repeated key is one that another item holds already, and the
// new row is given up. Any other failure is told as it is, and the row stays
// in editing with what was typed. The save has been rolled back whole.
DataAction TableStok_BarkodPostError(Dataset& dataSet, const DatabaseError& error) {
  if (!error.uniqueKeyViolated()) return DataAction::Fail;
  dataSet.cancel();
  throw UserError(QStringLiteral("Belirtilen Seri Nosu Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!"),
                  QStringLiteral("Seri No"));
}

}  // namespace

void TDataModule2::Seri_No_Isle(const QString&, const QString& kur, double kurDeger, double fiyat, double,
                                double seriKayitNo, const QString& eskiKod, const QString& yeniKod,
                                const QString& eskiSeri, const QString& yeniSeri, const QString& islemTuru,
                                int satirNo, const QString& mod) {
  const QString& O = eskiSeri;
  const QString& N = yeniSeri;
  const bool giren = isIncomingKind(islemTuru);
  const bool cikan = isOutgoingKind(islemTuru);
  const bool ayniKod = eskiKod == yeniKod;
  const double tl = fiyat * kurDeger;
  SerialRegister reg(*this, satirNo);

  Transaction t(DataModule1->ADOZNT);
  TableSeri_No.close();

  // The prices of a registered serial follow its line. A line that is
  // refused the unit (bought again while it is out, sold while another line
  // holds it) leaves the prices of the line that holds it alone.
  if (!N.isEmpty() && reg.find(N)) {
    Dataset& k = reg.entry();
    if (giren) {
      const qint64 alisNo = qint64(numberOf(k, QStringLiteral("Alis_Numara")));
      const bool baskaSatirin = alisNo != 0 && alisNo != satirNo;
      if (!baskaSatirin && (numberOf(k, QStringLiteral("Alis_Fiyat")) != fiyat ||
                            textOf(k, QStringLiteral("Alis_Kur")) != kur)) {
        EditScope row(k);
        reg.setPurchasePrice(fiyat, kur, tl);
        row.post();
      }
    } else if (cikan) {
      const qint64 satisNo = qint64(numberOf(k, QStringLiteral("Satis_Numara")));
      const bool baskaSatirda = reg.status() != kTrue && satisNo != satirNo;
      if (!baskaSatirda && (numberOf(k, QStringLiteral("Satis_Fiyat")) != fiyat ||
                            textOf(k, QStringLiteral("Satis_Kur")) != kur)) {
        EditScope row(k);
        setIfPresent(k, QStringLiteral("Satis_Fiyat"), fiyat);
        setIfPresent(k, QStringLiteral("Satis_Kur"), kur);
        setIfPresent(k, QStringLiteral("Satis_TL"), tl);
        setIfPresent(k, QStringLiteral("Satis_Numara"), satirNo);
        row.post();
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
    if (!N.isEmpty()) reg.remove(N);
  } else if (mod == QLatin1String("EKLE")) {
    if (!N.isEmpty() && ayniKod && reg.find(N)) {
      // The serial is registered already: on another entering line (in
      // stock) or sold. Either way this line does not bring it in.
      if (reg.status() == kTrue) {
        if (O.isEmpty() || !reg.find(O)) reg.warn(usedSerialWarning());
      } else {
        reg.warn(usedSerialWarning());
      }
    } else if (ayniKod && !O.isEmpty()) {
      if (!reg.find(O)) {
        if (!reg.add(O, yeniKod, giren, fiyat, kur, tl)) reg.warn(usedSerialWarning());
      } else if (reg.status() == kFalse) {
        // A unit that has left cannot change its purchase serial.
        reg.warn(usedSerialWarning());
        reg.writeSerialRow(seriKayitNo, O);
      } else if (N.isEmpty()) {
        // The serial of the line was cleared: the unit it stood for goes.
        reg.remove(O);
      } else if (!reg.find(N)) {
        if (reg.add(N, yeniKod, giren, fiyat, kur, tl)) {
          reg.remove(O);
        } else {
          reg.warn(usedSerialWarning());
          reg.writeSerialRow(seriKayitNo, O);
        }
      }
    } else if (!ayniKod && !O.isEmpty()) {
      // The unit moves to the line's new item.
      Dataset& k = reg.entry();
      const bool registered = reg.find(O);
      if (!registered && !k.active()) k.open();
      EditScope row(k, registered ? EditScope::Edit : EditScope::Append);
      setIfPresent(k, registered ? QStringLiteral("Satis_Numara") : QStringLiteral("Alis_Numara"), satirNo);
      setIfPresent(k, QStringLiteral("Stok_Kodu"), yeniKod);
      setIfPresent(k, QStringLiteral("Barkod"), O);
      setIfPresent(k, QStringLiteral("Durum"), kTrue);
      if (giren) reg.setPurchasePrice(fiyat, kur, tl);
      row.post();
    } else if (!N.isEmpty()) {
      if (!reg.find(N) && !reg.add(N, yeniKod, giren, fiyat, kur, tl)) reg.warn(usedSerialWarning());
    }
  } else if (mod.isEmpty()) {
    if (ayniKod && !O.isEmpty() && N.isEmpty()) {
      // The serial was taken off a leaving line: the unit is back in stock.
      if (reg.find(O)) {
        if (reg.status() == kFalse) reg.setStatus(kTrue);
      } else if (!reg.add(O, yeniKod, giren, fiyat, kur, tl)) {
        reg.warn(usedSerialWarning());
        reg.writeSerialRow(seriKayitNo, QString());
      }
    } else {
      if (!O.isEmpty()) {
        if (reg.find(O)) {
          if (reg.status() == kFalse) reg.setStatus(kTrue);
        } else {
          reg.warn(O + QStringLiteral(" Seri Numarası (Stok Kontrolü Yapınız)"));
        }
      }
      if (!N.isEmpty()) {
        if (reg.find(N)) {
          if (reg.status() == kTrue) {
            reg.setStatus(kFalse);
          } else {
            reg.warn(N + QStringLiteral(" Seri Numaralı Mal Stokta Kalmadı...!"));
            reg.writeSerialRow(seriKayitNo, QString());
          }
        } else {
          reg.warn(N + QStringLiteral(" Seri Numarasına Rastlanamadı...!"));
          reg.writeSerialRow(seriKayitNo, QString());
        }
      }
    }
  }
  t.commit();
  reg.showWarnings();
}

bool TDataModule1::Seri_No_Bul(const QString& malKodu, const QString& seriNo, const QString& cariKod,
                               const QString& isaret, const QString&, const QString& depo) {
  // The newest movement of the outer row's serial: latest line date (a line
  // without one counts as the oldest on both engines), then the higher
  // record number.
  auto newestMovement = [](const QString& kolon, const QString& kosul) {
    return QStringLiteral("(Select %1 From Seri_no_Yeni\n"
                          "Inner Join Satis_Alt On Satis_Alt.Kayit_No=Seri_no_Yeni.Islem_No\n"
                          "Where Seri_no_Yeni.Urun_Kodu=Seri_Yeni.Urun_Kodu\n"
                          "and Seri_no_Yeni.Seri_No_Yeni=Seri_Yeni.Seri_No_Yeni\n"
                          "%2"
                          "Order By Case When Satis_Alt.Tarih Is Null Then 1 Else 0 End, Satis_Alt.Tarih Desc,\n"
                          "Seri_no_Yeni.Kayit_no Desc LIMIT 1)")
        .arg(kolon, kosul);
  };
  const bool depoyla = !depo.isEmpty() && setting(QStringLiteral("Depo_Kontrolu")) == kTrue;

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
             newestMovement(QStringLiteral("Seri_no_Yeni.Islem_Tipi"),
                            depoyla ? QStringLiteral("and Satis_Alt.Depo=:Depo\n") : QString()) +
             QStringLiteral("=:Islem_Tipi");
  params << qMakePair(QStringLiteral("Islem_Tipi"), QVariant(isaret));
  if (depoyla) params << qMakePair(QStringLiteral("Depo"), QVariant(depo));
  if (!cariKod.isEmpty()) {
    sql << QStringLiteral("and ") + newestMovement(QStringLiteral("Satis_Alt.Musteri_No"), QString()) +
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

void wireSerialRules(TDataModule2& m) {
  m.TableStok_Barkod.onNewRecord = TableStok_BarkodNewRecord;
  m.TableStok_Barkod.onPostError = TableStok_BarkodPostError;
}
