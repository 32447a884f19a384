// The exchange-rate rows of one document: one row per currency with the
// rate frozen for the document, the conversion every total and line price of
// the document uses, the classification that decides how the lines are
// re-priced after a rate change, and the re-rating of the local amounts of
// foreign-price lines. The commercial documents keep their rows in Islem_Kur
// (Islem_No = the header's Kayit_No); other records keep theirs in a table of
// the same shape (Kisaltma, Doviz, Kur and a key column naming the record),
// which the caller names: a transfer voucher's SQLVirman_Doviz by Islem_No,
// a wire's Havale_Kur by Islem_No, a receipt's TahsilatKur by Tahsilat_No.
// Every value is bound; nothing here opens a window.
#pragma once
#include <QChar>
#include <QDate>
#include <QString>

class Connection;

class Islem_Kur {
 public:
  // The rows of the header kayitNo, dated tarih (the date a conversion falls
  // back to when the document and Para give no rate), in the table `tablo`
  // whose column `anahtar` holds the header's number. The two names are the
  // program's own, never data; a table or column the database lacks is
  // refused with DatabaseError.
  Islem_Kur(Connection& connection, qint64 kayitNo, const QDate& tarih,
            const QString& tablo = QStringLiteral("Islem_Kur"), const QString& anahtar = QStringLiteral("Islem_No"));

  qint64 kayitNo() const { return kayitNo_; }

  // A record whose rate rows are fixed at its first save refuses a row of
  // rate 0 by name instead of writing it again from Para (a wire keeps the
  // rates of its first save whatever Para says later).
  void refuseZeroRates() { refuseZero_ = true; }

  // Writes the row of the currency with Para's name (Parabirimi) and rate
  // of today: the row is updated when the document has it, else added.
  // False, and nothing written, when Para does not know the code.
  bool Islem_Kur_Ekle(const QString& kod);

  // One row per currency of Para that the document has no row for yet, at
  // Para's rate; rows already written keep their rate. Meant for the first
  // save, inside the caller's transaction (joined), after the header was
  // inserted and its key read back from the engine.
  void Kurlari_Yaz();

  // The amount, given in the source currency, in the target currency with
  // the document's rates: amount x source rate / target rate.
  // - same code: the amount; amount 0 or an empty code: 0;
  // - a document without rate rows gets one per Para currency first;
  // - a currency without a row, or whose row has rate 0, is (re)written from
  //   Para when Para has it;
  // - when either rate is still missing, the company's conversion at the
  //   header date (TDataModule2::Doviz_Cevir) is asked, when the data
  //   modules work on this connection;
  // - when nothing gives a rate, throws UserError "<KOD> İçin Döviz Kuru
  //   Bulunamadı...!" (caption "Döviz Kuru").
  double Belge_Doviz_Cevir(const QString& hedef, const QString& kaynak, double tutar);

  // (Only for the commercial documents' Satis_Alt lines.)
  // How the document's lines are re-priced after a rate change:
  // 'F' some line has a discount or expense given as an amount (kind not
  //     "%") in a foreign currency with a value above 0: every foreign-price
  //     line is priced anew;
  // 'K' otherwise some line has a foreign price currency: the local amounts
  //     are scaled (Yerel_Tutarlari_Olcekle);
  // 'L' all local: only the header may need recomputing.
  // An empty currency counts as local.
  QChar Kur_Sinifi(const QString& yerelKod);

  // (Only for the commercial documents' Satis_Alt lines.)
  // Scales every local amount (Kdv_Hes, Kdv, TLTutar, Kalan,
  // Indirim_Miktari, Masraf_Miktari, T_Kalan, Y_TLTutar) of the lines priced
  // in a foreign currency by the document's rate of that currency / the rate
  // the line was priced with (Kalan / Kalan_Kendi), in one statement. Lines
  // with Kalan or Kalan_Kendi not above 0, and lines whose currency has no
  // rate row above 0, keep their amounts. Returns the lines changed.
  int Yerel_Tutarlari_Olcekle(const QString& yerelKod);

 private:
  // The rate of the code by the conversion's rules; 0 when none.
  double rateOf(const QString& kod);

  // A statement on the rate table: %1 the table, %2 the key column.
  QString onRates(const char* sql) const;

  Connection& c_;
  qint64 kayitNo_;
  QDate tarih_;
  QString tablo_;
  QString anahtar_;
  bool refuseZero_ = false;
};
