// The run of the payment report "Ödeme Raporu": up to six grouped queries on
// the company database (payment rows of sales, the open-account part and the
// down payments of sales documents, receipt lines, wires, cheque and note
// movements) merged into one row per period and currency of the report
// database's work table Gunluk_Kasa_Durumu.
//
// The passes run in a fixed order, each finding the row of its source row's
// (Gun, Ay, Yil, Doviz) or adding it; they are merged in memory and every row
// is written once, with the totals Satis_Toplam, Komisyon_Bedeli and
// Kasa_Toplam of its final amounts. Several source rows meeting on one row
// and column add up (two customers' cash sales of one month are both counted).
//
// The work table is the report connection's temporary twin
// (Connection::makeTemporaryTwin): each workstation fills and reads only its
// own rows, emptied and filled again in one transaction.
#pragma once
#include <QDate>
#include <QString>

#include "platform/Database.h"

// What one run counts: the window's controls.
struct Gunluk_Kasa_Kriter {
  bool gunluk = false;  // "Dönem": "Gün" (one row a day) or "Ay" (one a month, Gun 0)
  QString depo;         // "Satış Depo Kodu": documents with a line there; empty: every warehouse
  QString personel;     // "Satış Tahsilat Personel"; empty: every staff member
  bool ilkTarih = false, sonTarih = false;  // "Baş. Tarih", "Bit. Tarih": whole days
  QDate ilk, son;
  // The sections.
  bool satislar = true;  // "Satışlar"
  bool banka = true;     // "Banka Hesapları"
  bool kasa = true;      // "Kasa İşlemleri"
  // The boxes of the page "Satis".
  bool acikHesap = true, nakit = true, visa = true, mailOrder = true, cek = true, senet = true;
  bool tekCekimiAyir = true;  // "Tek Çekimi Ayır": single-shot card sales apart
  // The receipt, wire and cheque passes leave out the firm's own account
  // Haric_Hesap (the box shown by a right click on "Hesapla").
  bool haricHesap = false;
  // The currency every query delivers.
  QString doviz = QStringLiteral("TL");
};

// The account the receipt, wire and cheque passes leave out on request.
extern const QString Haric_Hesap;  // "A04.022"

// A builder's statement and its bound values. Each returns the columns
// Gun, Ay, Yil, Doviz first, then its own.
struct Kasa_Sorgu {
  QString sql;
  SqlParams params;
};

// The payment rows of sales documents: + Tutar, Cekilen, Banka_Yatan,
// Islem_Turu (the payment kind), Cari_Kod; one row per period, customer and
// kind. `tur` is the kind word of the documents ("Satış": wholesale and retail
// invoiced sales and the express till).
Kasa_Sorgu Kapali_Fatura_Sorgusu(const Gunluk_Kasa_Kriter& k, const QString& tur);
// The open-account part of documents without payment rows: + Kalan_Tutar.
Kasa_Sorgu Acik_Hesap_Sorgusu(const Gunluk_Kasa_Kriter& k, const QString& tur);
// The down payments of the documents, at the rate of their currency: + Pesinat_Tutar.
Kasa_Sorgu Pesinat_Sorgusu(const Gunluk_Kasa_Kriter& k, const QString& tur);
// Receipt lines, wires and cheque and note movements: + Kasa_Borc (the
// amount), Islem_Turu; one row per period and kind.
Kasa_Sorgu Kasa_Sorgusu(const Gunluk_Kasa_Kriter& k);
Kasa_Sorgu Havale_Sorgusu(const Gunluk_Kasa_Kriter& k);
Kasa_Sorgu Cek_Senet_Sorgusu(const Gunluk_Kasa_Kriter& k);

// Empties the report connection's twin of Gunluk_Kasa_Durumu and fills it
// from the company connection by the passes the criteria's sections ask
// for. Returns the rows written.
int Gunluk_Kasa_Doldur(Connection& sirket, Connection& rapor, const Gunluk_Kasa_Kriter& k);

// The grid's columns a run shows, by the criteria (the amount columns; the
// period and currency are always shown, "Stok Kodu" and "Kasa Toplamı" never).
bool Gunluk_Kasa_Sutun_Gorunur(const QString& column, const Gunluk_Kasa_Kriter& k);
