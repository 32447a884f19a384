// A whole company whose orders, proformas and delivery notes are made into
// invoices by workstations of their own (tests/helpers/CrossingConversions.cpp),
// and what their conversions must leave true, read from the rows alone: the
// items (codes folded and sorted the Turkish way) sold at 10 TL a piece plus
// 18 % VAT to the customer M1, a posting profile FATURALANDI that moves
// stock and posts to the account and the accounts as the company's default.
#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <cmath>

#include "data/Balmo_Language.h"
#include "fixtures/HelperProcess.h"
#include "fixtures/Invariants.h"
#include "fixtures/StokFixture.h"

class ConversionTest : public StockTest {
 protected:
  ConversionTest() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    for (const QString& kod : items()) {
      db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Kritik, Satis_Fiyat1, Satis_Kur1, "
                              "Kdv_Durum, Kdv_Orani) VALUES (:k, :k, 'Adet', 'False', 0, 10, 'TL', 'Dahil Değil', 18)"),
               {{QStringLiteral("k"), kod}});
      unit(kod, QStringLiteral("Adet"), 1);
    }
    db->exec(QStringLiteral("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Muh_Kod) VALUES ('M1', 'Ali', 'M1', :m)"),
             {{QStringLiteral("m"), kCustomerAccount}});
    db->exec(QStringLiteral("INSERT INTO Depo (Depo) VALUES ('MERKEZ')"));
    db->exec(QStringLiteral("UPDATE Sistem SET Faturalandi = 'FATURALANDI'"));
    db->exec(
        QStringLiteral("UPDATE Fis_Turu SET Stok_Entegre = 'True', Cari_Entegre = 'True', Muhasebe_Enteg = 'True' "
                       "WHERE Fis_Adi = 'FATURALANDI'"));
    // A sale from an order posts its own instalments.
    db->exec(QStringLiteral("UPDATE Ana_Sistem2 SET Siparile_Carilestir = 'False'"));
    // The accounts the profile posts to: a chart of lengths 3, 2 and 3 with
    // the customer's account and the 18 % rate's VAT and sales accounts.
    db->exec(QStringLiteral("DELETE FROM SistemMuh"));
    db->exec(QStringLiteral("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
    for (const char* kod : {"100", "100.01", "100.01.001", "120", "120.01", "120.01.001", "391", "391.01", "391.01.018",
                            "600", "600.01", "600.01.001"})
      db->exec(QStringLiteral("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"),
               {{QStringLiteral("k"), QString::fromLatin1(kod)}});
    db->exec(QStringLiteral("DELETE FROM Kdv WHERE Kdv_Orani = 18"));
    db->exec(
        QStringLiteral("INSERT INTO Kdv (Kdv_Orani, Sat_Kdv_Kod, Sat_Krs_Kdv_Kod, Alis_Kdv_Kod, Alis_Krs_Kdv_Kod) "
                       "VALUES (18, '391.01.018', '600.01.001', '391.01.018', '600.01.001')"));
  }

  static QStringList items() {
    return {QStringLiteral("ÇAY"),   QStringLiteral("İP"),    QStringLiteral("ŞEKER"),
            QStringLiteral("ARMUT"), QStringLiteral("ILGAZ"), QStringLiteral("ÜZÜM")};
  }

  // What a piece of any line comes to with its VAT.
  static constexpr double kPiece = 11.8;
  // The customer's accounting code.
  static inline const QString kCustomerAccount = QStringLiteral("120.01.001");

  static bool differ(double a, double b) { return std::fabs(a - b) > 0.005; }
  static QString number(double v) { return QString::number(v, 'g', 12); }

  // Every order and proforma line is delivered exactly once: its Iade is
  // what the lines that name it (Iade_Kayit_No) took, never above its
  // quantity, and with allDelivered its whole quantity.
  static QStringList orderLineFaults(Connection& c, bool allDelivered) {
    QStringList faults;
    QSqlQuery& q =
        c.run(QStringLiteral("SELECT o.Kayit_No, o.Islem_No, COALESCE(o.Miktar, 0), COALESCE(o.Iade, 0), "
                             "(SELECT COALESCE(SUM(d.Miktar), 0) FROM Satis_Alt d WHERE d.Iade_Kayit_No = o.Kayit_No), "
                             "(SELECT COUNT(*) FROM Satis_Alt d WHERE d.Iade_Kayit_No = o.Kayit_No "
                             "AND NOT EXISTS (SELECT 1 FROM Satis_Islem f WHERE f.Kayit_No = d.Islem_No)) "
                             "FROM Satis_Alt o JOIN Satis_Islem h ON h.Kayit_No = o.Islem_No "
                             "WHERE h.Islem_Turu IN (:siparis, :proforma) ORDER BY o.Kayit_No"),
              {{QStringLiteral("siparis"), Islem_Toptan_Gelen_Siparis},
               {QStringLiteral("proforma"), Islem_Toptan_Gelen_Proforma_Fatura}});
    while (q.next()) {
      const QString line =
          QStringLiteral("order line %1 of %2").arg(q.value(0).toLongLong()).arg(q.value(1).toLongLong());
      const double miktar = q.value(2).toDouble(), iade = q.value(3).toDouble(), taken = q.value(4).toDouble();
      if (differ(iade, taken))
        faults
            << QStringLiteral("%1: Iade %2, the lines that deliver it took %3").arg(line, number(iade), number(taken));
      if (iade > miktar + 0.005)
        faults << QStringLiteral("%1: Iade %2 above its quantity %3").arg(line, number(iade), number(miktar));
      if (allDelivered && differ(iade, miktar))
        faults << QStringLiteral("%1: %2 of %3 delivered").arg(line, number(iade), number(miktar));
      if (q.value(5).toInt() > 0) faults << line + QStringLiteral(": delivered by lines of a document that is gone");
    }
    c.release(q);
    return faults;
  }

  // Every invoice is whole: lines, a total of 11.80 a piece, instalments
  // adding up to the total, the account charged it in the instalments'
  // rows (its own rows in Cari, Ana_Table its record number) and its
  // voucher debiting it to the customer's accounting code.
  static QStringList invoiceFaults(Connection& c) {
    QStringList faults;
    QSqlQuery& q = c.run(
        QStringLiteral(
            "SELECT h.Kayit_No, COALESCE(h.Genel_Toplam, 0), "
            "(SELECT COUNT(*) FROM Satis_Alt a WHERE a.Islem_No = h.Kayit_No), "
            "(SELECT COALESCE(SUM(a.Miktar), 0) FROM Satis_Alt a WHERE a.Islem_No = h.Kayit_No), "
            "(SELECT COUNT(*) FROM Taksitler t WHERE t.Islem_No = h.Kayit_No), "
            "(SELECT COALESCE(SUM(t.Miktar), 0) FROM Taksitler t WHERE t.Islem_No = h.Kayit_No), "
            "(SELECT COALESCE(SUM(m.Cari_Borc), 0) FROM Cari m WHERE m.Ana_Table = h.Kayit_No AND m.Islem_Turu = "
            "h.Islem_Turu), "
            "(SELECT COALESCE(SUM(m.Cari_Alacak), 0) FROM Cari m WHERE m.Ana_Table = h.Kayit_No AND m.Islem_Turu = "
            "h.Islem_Turu), "
            "(SELECT COALESCE(SUM(a.Borc), 0) FROM Fis_Alt a JOIN Fis_Ana v ON v.Kayit_No = a.Islem_No "
            "WHERE v.Balmo_Kayit_No = h.Kayit_No AND v.Balmo_Islem_Turu = h.Islem_Turu AND a.Kod = :musteri) "
            "FROM Satis_Islem h WHERE h.Islem_Turu = :fatura ORDER BY h.Kayit_No"),
        {{QStringLiteral("fatura"), Islem_Faturali_Toptan_Satis}, {QStringLiteral("musteri"), kCustomerAccount}});
    while (q.next()) {
      const QString invoice = QStringLiteral("invoice %1").arg(q.value(0).toLongLong());
      const double total = q.value(1).toDouble(), pieces = q.value(3).toDouble();
      if (q.value(2).toInt() == 0) faults << invoice + QStringLiteral(": no lines");
      if (differ(total, pieces * kPiece))
        faults << QStringLiteral("%1: Genel_Toplam %2 for %3 pieces").arg(invoice, number(total), number(pieces));
      if (q.value(4).toInt() == 0) faults << invoice + QStringLiteral(": no instalments");
      if (differ(q.value(5).toDouble(), total))
        faults << QStringLiteral("%1: instalments of %2, total %3")
                      .arg(invoice, number(q.value(5).toDouble()), number(total));
      if (differ(q.value(6).toDouble(), total) || differ(q.value(7).toDouble(), 0))
        faults << QStringLiteral("%1: the account charged %2 and credited %3, total %4")
                      .arg(invoice, number(q.value(6).toDouble()), number(q.value(7).toDouble()), number(total));
      if (differ(q.value(8).toDouble(), total))
        faults << QStringLiteral("%1: its voucher debits the customer's account %2, total %3")
                      .arg(invoice, number(q.value(8).toDouble()), number(total));
    }
    c.release(q);
    return faults;
  }

  // Every delivery note is invoiced once or not at all: a note naming its
  // invoice (Irs_Kayit_No) has each of its lines carried by exactly one
  // line of that invoice (Irsaliyeli), none of another; a note naming none
  // has none of its lines carried.
  static QStringList noteFaults(Connection& c) {
    QStringList faults;
    QSqlQuery& q =
        c.run(QStringLiteral("SELECT n.Kayit_No, COALESCE(n.Irs_Kayit_No, 0), a.Kayit_No, "
                             "(SELECT COUNT(*) FROM Satis_Alt f WHERE f.Irsaliyeli = a.Kayit_No AND f.Irsaliye_No = "
                             "n.Kayit_No), "
                             "(SELECT COUNT(*) FROM Satis_Alt f WHERE f.Irsaliyeli = a.Kayit_No AND f.Irsaliye_No = "
                             "n.Kayit_No AND f.Islem_No = n.Irs_Kayit_No AND f.Miktar = a.Miktar) "
                             "FROM Satis_Islem n JOIN Satis_Alt a ON a.Islem_No = n.Kayit_No "
                             "WHERE n.Islem_Turu = :irsaliye ORDER BY a.Kayit_No"),
              {{QStringLiteral("irsaliye"), Islem_Toptan_Satis}});
    while (q.next()) {
      const QString line =
          QStringLiteral("line %1 of note %2").arg(q.value(2).toLongLong()).arg(q.value(0).toLongLong());
      const qint64 fatura = q.value(1).toLongLong();
      const int carried = q.value(3).toInt(), byItsInvoice = q.value(4).toInt();
      if (fatura > 0 && (carried != 1 || byItsInvoice != 1))
        faults << QStringLiteral("%1, invoiced by %2: carried by %3 invoice lines, %4 of them that invoice's")
                      .arg(line)
                      .arg(fatura)
                      .arg(carried)
                      .arg(byItsInvoice);
      if (fatura <= 0 && carried != 0)
        faults << QStringLiteral("%1, not invoiced: carried by %2 invoice lines").arg(line).arg(carried);
    }
    c.release(q);
    return faults;
  }

  // The company invariants, every voucher balanced (each is written whole
  // in one operation here) and the conversions' own, headed by topic.
  static QStringList conversionFaults(Connection& c, bool allDelivered) {
    QStringList all = fixtures::companyInvariants(c);
    const auto add = [&all](const QString& topic, const QStringList& found) {
      if (found.isEmpty()) return;
      all << topic;
      for (const QString& f : found) all << QStringLiteral("  ") + f;
    };
    add(QStringLiteral("Voucher balance:"), fixtures::unbalancedVoucherFaults(c));
    add(QStringLiteral("Order lines:"), orderLineFaults(c, allDelivered));
    add(QStringLiteral("Invoices:"), invoiceFaults(c));
    add(QStringLiteral("Delivery notes:"), noteFaults(c));
    return all;
  }
};

// The conversion loop (tests/helpers/CrossingConversions.cpp) as a child
// process.
class ConversionProcess : public HelperProcess {
 public:
  explicit ConversionProcess(const QStringList& arguments)
      : HelperProcess(QStringLiteral("balmo_crossing_conversions"), arguments) {}
};
