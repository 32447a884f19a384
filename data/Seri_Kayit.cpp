// The serial register kept in step with the serial rows of document lines:
// the update after a serial command and the rollback of a line or serial.
// Every statement binds its values; the work of one call is one transaction
// (the caller's when one is open).
#include "data/Seri_Kayit.h"

#include <QLocale>
#include <QSqlQuery>

#include "data/Balmo_Language.h"
#include "data/Islem_Turleri.h"
#include "platform/Dialogs.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// The rate of a currency on a document: the document's own rate row, else
// the day's rate of the currency, else 1. `header` and `currency` are the
// header key and the currency code as the statement it is put into has them.
QString rateOf(const QString& header, const QString& currency) {
  return QStringLiteral(
             "COALESCE((Select r.Kur From Islem_Kur r Where r.Islem_No=%1 and r.Kisaltma=%2 LIMIT 1), "
             "(Select p.Kur From Para p Where p.Kisaltma=%2 LIMIT 1), 1)")
      .arg(header, currency);
}

// What the rollback does by the line's kind: a sale's, a return's, a
// purchase's, or (OutOfStock) the restore of a kind that took serials out
// without pricing them, back to their sale-side line before it.
enum class RollbackClass { None, SaleLike, ReturnLike, Purchase, OutOfStock };

RollbackClass rollbackClass(const QString& tur) {
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  if (!kural) return RollbackClass::None;
  switch (kural->seriKayitSinifi) {
    case SerialKindClass::Sale: return RollbackClass::SaleLike;
    case SerialKindClass::PurchaseReturn:
      return kural->seriGeriAlmaSatisHareketine ? RollbackClass::OutOfStock : RollbackClass::SaleLike;
    case SerialKindClass::SaleReturn: return RollbackClass::ReturnLike;
    case SerialKindClass::Purchase: return RollbackClass::Purchase;
    case SerialKindClass::None: break;
  }
  return RollbackClass::None;
}

// The kinds whose incoming lines are purchases: a serial whose latest
// incoming movement is one of them was bought, not returned.
bool isPurchaseLike(const QString& tur) { return serialKindClass(tur) == SerialKindClass::Purchase; }

// The kinds whose lines write a serial's sale-side line (Satis_Numara):
// sales, sale returns and purchase returns.
QStringList saleSideKinds() {
  QStringList out;
  for (const Islem_Turu_Kurali& k : islemTuruKurallari())
    if (k.seriKayitSinifi == SerialKindClass::Sale || k.seriKayitSinifi == SerialKindClass::SaleReturn ||
        k.seriKayitSinifi == SerialKindClass::PurchaseReturn)
      out << k.islemTuru;
  return out;
}

}  // namespace

double serialRate(Connection& c, qint64 belge, const QString& kur) {
  return c
      .scalar(QStringLiteral("Select ") + rateOf(QStringLiteral(":Islem_No"), QStringLiteral(":Kisaltma")),
              {{QStringLiteral("Islem_No"), belge}, {QStringLiteral("Kisaltma"), kur}})
      .toDouble();
}

SerialKindClass serialKindClass(const QString& tur) {
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  return kural ? kural->seriKayitSinifi : SerialKindClass::None;
}

SerialSnapshot Seri_No_Onc(Connection& c, qint64 satir) {
  SerialSnapshot out;
  out.line = satir;
  QSqlQuery& q = c.run(QStringLiteral("Select Kayit_no From Seri_no Where Islem_No=:Islem_No"),
                       {{QStringLiteral("Islem_No"), satir}});
  while (q.next()) out.keys.insert(q.value(0).toLongLong());
  c.release(q);
  return out;
}

QStringList Seri_Kayit_Guncelle(Connection& c, qint64 satir, const QString& tur, const SerialSnapshot& snapshot) {
  const SerialKindClass sinif = serialKindClass(tur);
  if (sinif == SerialKindClass::None) return {};
  Transaction t(c);

  // The line's price and the local value of its currency.
  double fiyat = 0, kur = 1;
  QString fiyatKur;
  {
    QSqlQuery& q = c.run(QStringLiteral("Select a.Fiyat, a.Fiyat_Kur, ") +
                             rateOf(QStringLiteral("a.Islem_No"), QStringLiteral("a.Fiyat_Kur")) +
                             QStringLiteral(" From Satis_Alt a Where a.Kayit_No=:Kayit_No"),
                         {{QStringLiteral("Kayit_No"), satir}});
    const bool found = q.next();
    if (found) {
      fiyat = q.value(0).toDouble();
      fiyatKur = q.value(1).toString();
      kur = q.value(2).toDouble();
    }
    c.release(q);
    if (!found) {
      t.commit();
      return {};
    }
  }

  struct Row {
    qint64 key;
    QString seri, malKodu, islemKur;
    QVariant islemFiyat, tlTutar;
  };
  QVector<Row> rows;
  {
    QSqlQuery& q = c.run(QStringLiteral("Select Kayit_no, Seri_no, Mal_Kodu, Islem_Fiyat, Islem_Kur, TL_Tutar From "
                                        "Seri_no Where Islem_No=:Islem_No Order By Kayit_no"),
                         {{QStringLiteral("Islem_No"), satir}});
    while (q.next())
      rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(4).toString(),
                      q.value(3), q.value(5)});
    c.release(q);
  }
  const auto added = [&](const Row& r) { return !snapshot.keys.contains(r.key) && !r.seri.isEmpty(); };
  const auto registered = [&](const QString& seri) {
    return c.scalar(QStringLiteral("Select Count(*) From Barkod Where Barkod=:Barkod"),
                    {{QStringLiteral("Barkod"), seri}})
               .toLongLong() > 0;
  };

  QStringList refused;
  if (sinif == SerialKindClass::Purchase) {
    // Serials the register does not know enter it, in stock, with the
    // purchase data of their rows; then serials that had left are bought
    // again by this line.
    for (const Row& r : rows) {
      if (r.seri.isEmpty() || registered(r.seri)) continue;
      c.exec(QStringLiteral("Insert Into Barkod (Durum, Barkod, Stok_Kodu, Alis_Fiyat, Alis_Kur, Alis_TL, "
                            "Alis_Numara, Satis_Numara) Values (:Durum, :Barkod, :Stok_Kodu, :Alis_Fiyat, :Alis_Kur, "
                            ":Alis_TL, :Alis_Numara, 0)"),
             {{QStringLiteral("Durum"), kTrue},
              {QStringLiteral("Barkod"), r.seri},
              {QStringLiteral("Stok_Kodu"), r.malKodu},
              {QStringLiteral("Alis_Fiyat"), r.islemFiyat},
              {QStringLiteral("Alis_Kur"), r.islemKur},
              {QStringLiteral("Alis_TL"), r.tlTutar},
              {QStringLiteral("Alis_Numara"), satir}});
    }
    for (const Row& r : rows) {
      if (!added(r)) continue;
      c.exec(QStringLiteral("Update Barkod Set Alis_Fiyat=:Alis_Fiyat, Alis_Kur=:Alis_Kur, Alis_TL=:Alis_TL, "
                            "Durum=:Durum, Alis_Numara=:Alis_Numara Where Barkod=:Barkod and Durum=:Eski"),
             {{QStringLiteral("Alis_Fiyat"), fiyat},
              {QStringLiteral("Alis_Kur"), fiyatKur},
              {QStringLiteral("Alis_TL"), fiyat * kur},
              {QStringLiteral("Durum"), kTrue},
              {QStringLiteral("Alis_Numara"), satir},
              {QStringLiteral("Barkod"), r.seri},
              {QStringLiteral("Eski"), kFalse}});
    }
  } else {
    // The state the serial must be in, and the state the line leaves it in.
    const bool satis = sinif == SerialKindClass::Sale;
    const QString gerekli = sinif == SerialKindClass::SaleReturn ? kFalse : kTrue;
    const QString yeni = gerekli == kTrue ? kFalse : kTrue;
    const QString sql =
        satis ? QStringLiteral(
                    "Update Barkod Set Satis_Fiyat=:Satis_Fiyat, Satis_Kur=:Satis_Kur, Satis_TL=:Satis_TL, "
                    "Durum=:Durum, Satis_Numara=:Satis_Numara Where Barkod=:Barkod and Durum=:Eski")
              : QStringLiteral(
                    "Update Barkod Set Durum=:Durum, Satis_Numara=:Satis_Numara Where Barkod=:Barkod and "
                    "Durum=:Eski");
    for (const Row& r : rows) {
      if (!added(r)) continue;
      SqlParams p{{QStringLiteral("Durum"), yeni},
                  {QStringLiteral("Satis_Numara"), satir},
                  {QStringLiteral("Barkod"), r.seri},
                  {QStringLiteral("Eski"), gerekli}};
      if (satis)
        p << qMakePair(QStringLiteral("Satis_Fiyat"), QVariant(fiyat))
          << qMakePair(QStringLiteral("Satis_Kur"), QVariant(fiyatKur))
          << qMakePair(QStringLiteral("Satis_TL"), QVariant(fiyat * kur));
      if (c.exec(sql, p) > 0) continue;
      // Not moved: the row the command added for it goes again.
      if (!registered(r.seri))
        refused << r.seri + QStringLiteral(" Seri Numarasına Rastlanamadı...!");
      else if (gerekli == kTrue)
        refused << r.seri + QStringLiteral(" Seri Numaralı Mal Stokta Kalmadı...!");
      else
        refused << r.seri + QStringLiteral(" Seri Numaralı Mal Zaten Stokta...!");
      c.exec(QStringLiteral("Delete From Seri_no Where Kayit_no=:Kayit_no"), {{QStringLiteral("Kayit_no"), r.key}});
    }
  }
  t.commit();
  if (!refused.isEmpty()) {
    const QString text = refused.join(QLatin1Char('\n'));
    // Shown once the caller's transaction has committed (at once when this
    // one was the outermost); a rollback drops it with the change.
    c.whenTransactionEnds([text] { dialogs::warning(text, QStringLiteral("Seri No")); });
  }
  return refused;
}

SerialRollback::SerialRollback(Connection& connection, qint64 satir, const QString& tur, const QString& seri)
    : c_(connection), transaction_(connection), line_(satir), kind_(tur), serial_(seri) {}

void SerialRollback::Seri_Listesi_Al() {
  serials_.clear();
  movements_.clear();
  if (rollbackClass(kind_) == RollbackClass::None) return;
  // The register names a purchase line as the serial's purchase line, any
  // other as its sale line.
  const QString numara =
      rollbackClass(kind_) == RollbackClass::Purchase ? QStringLiteral("Alis_Numara") : QStringLiteral("Satis_Numara");
  QString sql = QStringLiteral(
                    "Select Distinct s.Seri_no From Seri_no s Inner Join Barkod b On b.Barkod=s.Seri_no "
                    "Where s.Islem_No=:Satir and b.%1=:Satir")
                    .arg(numara);
  SqlParams p{{QStringLiteral("Satir"), line_}};
  if (!serial_.isEmpty()) {
    sql += QStringLiteral(" and s.Seri_no=:Seri");
    p << qMakePair(QStringLiteral("Seri"), QVariant(serial_));
  }
  QSqlQuery& q = c_.run(sql, p);
  while (q.next()) serials_ << q.value(0).toString();
  c_.release(q);
}

void SerialRollback::Seri_Son_Hareket_Bul() {
  movements_.clear();
  const RollbackClass sinif = rollbackClass(kind_);
  if (sinif == RollbackClass::None || serials_.isEmpty()) return;
  // Per serial, the latest movement of another line in the direction that
  // matters (for a restore to the sale-side line: of a kind that writes
  // it, either way): the document date (lines without one count as the
  // oldest), then the higher document number, then the higher line number.
  SqlParams p{{QStringLiteral("Satir"), line_}};
  QString filter;
  if (sinif == RollbackClass::OutOfStock) {
    QStringList kinds;
    const QStringList tumu = saleSideKinds();
    for (int i = 0; i < tumu.size(); ++i) {
      kinds << QStringLiteral(":T%1").arg(i);
      p << qMakePair(QStringLiteral("T%1").arg(i), QVariant(tumu[i]));
    }
    filter = QStringLiteral("h.Islem_Turu In (%1)").arg(kinds.join(QLatin1Char(',')));
  } else {
    filter = QStringLiteral("a.Genel_Islem=:Yon");
    p << qMakePair(QStringLiteral("Yon"), QVariant(sinif == RollbackClass::ReturnLike ? Metin_Cikis : Metin_Giris));
  }
  QStringList marks;
  for (int i = 0; i < serials_.size(); ++i) {
    marks << QStringLiteral(":S%1").arg(i);
    p << qMakePair(QStringLiteral("S%1").arg(i), QVariant(serials_[i]));
  }
  const QString sql =
      QStringLiteral(
          "Select Seri, Satir, Genel_Islem, Islem_Turu, Fiyat, Fiyat_Kur, Kur From ("
          "Select s.Seri_no As Seri, a.Kayit_No As Satir, a.Genel_Islem As Genel_Islem, h.Islem_Turu As Islem_Turu, "
          "a.Fiyat As Fiyat, a.Fiyat_Kur As Fiyat_Kur, %1 As Kur, "
          "ROW_NUMBER() OVER (PARTITION BY s.Seri_no ORDER BY Case When h.Tarih Is Null Then 1 Else 0 End, "
          "h.Tarih Desc, h.Kayit_No Desc, a.Kayit_No Desc) As Sira "
          "From Seri_no s Inner Join Satis_Alt a On a.Kayit_No=s.Islem_No "
          "Inner Join Satis_Islem h On h.Kayit_No=a.Islem_No "
          "Where s.Seri_no In (%2) and s.Islem_No<>:Satir and %3) x Where Sira=1")
          .arg(rateOf(QStringLiteral("h.Kayit_No"), QStringLiteral("a.Fiyat_Kur")), marks.join(QLatin1Char(',')),
               filter);
  QSqlQuery& q = c_.run(sql, p);
  while (q.next()) {
    Movement m;
    m.seri = q.value(0).toString();
    m.satir = q.value(1).toLongLong();
    m.genelIslem = q.value(2).toString();
    m.islemTuru = q.value(3).toString();
    m.fiyat = q.value(4).toDouble();
    m.fiyatKur = q.value(5).toString();
    m.kur = q.value(6).toDouble();
    movements_ << m;
  }
  c_.release(q);
}

void SerialRollback::Seri_Kayit_Geri_Al() {
  const RollbackClass sinif = rollbackClass(kind_);
  if (sinif == RollbackClass::None) return;
  // The one serial, when the rollback is of one.
  const QString oneSerial = serial_.isEmpty() ? QString() : QStringLiteral(" and Barkod=:Seri");
  SqlParams own{{QStringLiteral("Satir"), line_}};
  if (!serial_.isEmpty()) own << qMakePair(QStringLiteral("Seri"), QVariant(serial_));

  switch (sinif) {
    case RollbackClass::SaleLike:
      // A serial that came back by a return before this line took it out
      // has that return as its sale line; the rest are simply in stock.
      for (const Movement& m : movements_) {
        if (m.genelIslem != Metin_Giris || isPurchaseLike(m.islemTuru)) continue;
        c_.exec(QStringLiteral("Update Barkod Set Satis_Fiyat=:Satis_Fiyat, Satis_Kur=:Satis_Kur, "
                               "Satis_TL=:Satis_TL, Durum=:Durum, Satis_Numara=:Satis_Numara Where Barkod=:Barkod"),
                {{QStringLiteral("Satis_Fiyat"), m.fiyat},
                 {QStringLiteral("Satis_Kur"), m.fiyatKur},
                 {QStringLiteral("Satis_TL"), m.fiyat * m.kur},
                 {QStringLiteral("Durum"), kTrue},
                 {QStringLiteral("Satis_Numara"), m.satir},
                 {QStringLiteral("Barkod"), m.seri}});
      }
      c_.exec(QStringLiteral("Update Barkod Set Durum=:Durum Where Satis_Numara=:Satir") + oneSerial,
              SqlParams{{QStringLiteral("Durum"), kTrue}} + own);
      break;
    case RollbackClass::ReturnLike:
      // Sold again by the latest other line that took it out.
      for (const Movement& m : movements_) {
        if (m.genelIslem != Metin_Cikis) continue;
        c_.exec(QStringLiteral("Update Barkod Set Durum=:Durum, Satis_Numara=:Satis_Numara Where Barkod=:Barkod"),
                {{QStringLiteral("Durum"), kFalse},
                 {QStringLiteral("Satis_Numara"), m.satir},
                 {QStringLiteral("Barkod"), m.seri}});
      }
      c_.exec(QStringLiteral("Update Barkod Set Durum=:Durum Where Satis_Numara=:Satir") + oneSerial,
              SqlParams{{QStringLiteral("Durum"), kFalse}} + own);
      break;
    case RollbackClass::Purchase:
      // A serial bought before gets that purchase back and counts as out
      // (it left before this line bought it again); one first bought here
      // leaves the register.
      for (const Movement& m : movements_) {
        if (m.genelIslem != Metin_Giris || !isPurchaseLike(m.islemTuru)) continue;
        c_.exec(QStringLiteral("Update Barkod Set Alis_Fiyat=:Alis_Fiyat, Alis_Kur=:Alis_Kur, Alis_TL=:Alis_TL, "
                               "Durum=:Durum, Alis_Numara=:Alis_Numara Where Barkod=:Barkod"),
                {{QStringLiteral("Alis_Fiyat"), m.fiyat},
                 {QStringLiteral("Alis_Kur"), m.fiyatKur},
                 {QStringLiteral("Alis_TL"), m.fiyat * m.kur},
                 {QStringLiteral("Durum"), kFalse},
                 {QStringLiteral("Alis_Numara"), m.satir},
                 {QStringLiteral("Barkod"), m.seri}});
      }
      c_.exec(QStringLiteral("Delete From Barkod Where Alis_Numara=:Satir") + oneSerial, own);
      break;
    case RollbackClass::OutOfStock:
      // In stock again, its sale-side line the one before this line (none
      // when no other line moved it on that side); the line priced nothing.
      for (const Movement& m : movements_) {
        c_.exec(QStringLiteral("Update Barkod Set Durum=:Durum, Satis_Numara=:Satis_Numara Where Barkod=:Barkod "
                               "and Satis_Numara=:Satir"),
                {{QStringLiteral("Durum"), kTrue},
                 {QStringLiteral("Satis_Numara"), m.satir},
                 {QStringLiteral("Barkod"), m.seri},
                 {QStringLiteral("Satir"), line_}});
      }
      c_.exec(QStringLiteral("Update Barkod Set Durum=:Durum, Satis_Numara=0 Where Satis_Numara=:Satir") + oneSerial,
              SqlParams{{QStringLiteral("Durum"), kTrue}} + own);
      break;
    case RollbackClass::None: break;
  }
}

void rollBackSerials(Connection& c, qint64 satir, const QString& tur, const QString& seri, bool deleteRows) {
  SerialRollback geri(c, satir, tur, seri);
  geri.Seri_Listesi_Al();
  if (deleteRows) {
    SqlParams p{{QStringLiteral("Islem_No"), satir}};
    QString sql = QStringLiteral("Delete From Seri_no Where Islem_No=:Islem_No");
    if (!seri.isEmpty()) {
      sql += QStringLiteral(" and Seri_no=:Seri_no");
      p << qMakePair(QStringLiteral("Seri_no"), QVariant(seri));
    }
    c.exec(sql, p);
  }
  geri.Seri_Son_Hareket_Bul();
  geri.Seri_Kayit_Geri_Al();
  geri.commit();
}

QStringList serialSeries(const QString& prefix, double first, double step, int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) out << prefix + QString::number(first + i * step, 'g', 15);
  return out;
}

std::optional<double> seriesStart(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  double v = QLocale::c().toDouble(t, &ok);
  if (!ok && !t.contains(QLatin1Char('.')))
    v = QLocale::c().toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
  if (!ok) return std::nullopt;
  return v;
}
