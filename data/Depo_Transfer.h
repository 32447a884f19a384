// Warehouse transfers: a Transfer_Depo header (date, document number,
// source and target warehouse, totals) with Transfer_Depo_Alt lines and the
// slip's own rates in Transfer_Kur.
//
// A transfer is no Satis_Islem document: every saved line n is mirrored by
// two Satis_Alt rows with Islem_No = -n, Islem_Turu "Depo Fişi", Stok
// "EVET": Sira_Numarasi 1 "Giriş" into Hedef_Depo and Sira_Numarasi 2
// "Çıkış" out of Kaynak_Depo. Stock totals, reports and the movement
// browser count them like any other line. The amounts of the mirrored rows
// are the line's sale side, or its purchase side when Sistem.Depo_Fiyat is
// "Alış Fiyatı". The serials picked for a line (Depo_Seri_No, Islem_no =
// the line) are copied to the register of movements (Seri_no_Yeni) of both
// rows, "-" on the leaving row and "+" on the entering row.
//
// Everything here works on the rows as the database holds them, inside the
// caller's transaction (a line's save or delete, a header's save): the
// line, its mirrored rows, their serials, the log row and the warehouse and
// header totals change together or not at all. Every value is bound.
#pragma once
#include <QDate>
#include <QString>

class Connection;

// The amounts of one side (sale or purchase) of a line.
struct TransferTutar {
  double kdv = 0;   // Kdv_Miktari / Alis_Kdv_Miktari
  double net = 0;   // Genel_Tutar / Alis_Genel_Tutar
  double brut = 0;  // Genel_Kdv_Tutar / Alis_Genel_Kdv_Tutar
};

// What the user changed: the header's warehouses and date before its edit,
// and the line's item, unit, currency and quantity before its edit (empty
// for a new line). Each transfer window keeps its own.
struct TransferOnceki {
  QString kaynak, hedef;
  QDate tarih;
  QString kod, birim, doviz;
  double miktar = 0;
};

class Depo_Transfer {
 public:
  // The slip whose header is Transfer_Depo.Kayit_no = fisNo.
  Depo_Transfer(Connection& connection, qint64 fisNo);

  qint64 fisNo() const { return fisNo_; }

  // A side's amounts: price x quantity, with the VAT "Dahil" (taken out of
  // the price) or "Dahil Değil" (added to it).
  static TransferTutar Tutar_Hesapla(double fiyat, double miktar, double kdvOran, const QString& kdvDurum);

  // The amount, given in the source currency, in the target currency with
  // the slip's rates (amount x source rate / target rate). Same code: the
  // amount; an empty code: 0. A currency the slip has no row for is
  // converted by the company's rates (TDataModule2::Doviz_Cevir) at the
  // header's date, or today when the slip has no rates at all. A rate of 0,
  // or no rate anywhere, refuses the operation: UserError "Belirtilen Para
  // Birimine Ait Bir Kur Bulunamadı...!" (caption "Kur Giriş Hatası").
  double Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar);

  // Gives a slip without rates one Transfer_Kur row per Para currency at
  // Para's rate; a slip with rates keeps them.
  void Kurlari_Hazirla();

  // Writes the two mirrored rows of the line (Transfer_Depo_Alt.Kayit_no),
  // added or updated in place, their serials and a log row "Depo Transfer"
  // naming the old and new warehouses of `once`.
  void Stok_Satirlarini_Yaz(qint64 satir, const TransferOnceki& once);

  // Recomputes the per-warehouse totals the line touches: its item leaving
  // the source ("Çıkan") and entering the target ("Gelen"); the remembered
  // item in both when it differs; the line's item in a remembered source or
  // target that differs from the header's.
  void Stok_Toplamlarini_Guncelle(qint64 satir, const TransferOnceki& once);

  // Mirrors (and totals) every line whose entering row is missing, then
  // writes the header's sale and purchase sums (Toplam_Matrah, Toplam_Kdv,
  // Alis_Matrah, Alis_Kdv, Alis_Toplam) in local currency.
  void Toplamlari_Hesapla();

  // After a header save that changed its warehouses or date: every line is
  // mirrored again and the totals of the old and new warehouses recomputed.
  // Nothing when neither changed.
  void Yeniden_Yansit(const TransferOnceki& once);

  // Takes the locks of the items on every line of the slip in the running
  // transaction (data/StockLocks.h): the start of a save that writes all of
  // them (a header whose warehouses or date changed, the slip's delete), so
  // that two workstations crossing the same items wait for each other.
  void Kalemleri_Kilitle();

  // Whether the line (item, unit, quantity; eskiMiktar: what a saved line
  // took before its edit, in the same unit) would take the source warehouse
  // below zero. Only under Sistem.Sifir_Alti "İzin Verme" with
  // Sistem.Depo_Kontrolu "True"; then it shows the one-second notice
  // "Depodaki Stok Miktarı Sıfırın Altına Düştüğü İçin İşlem
  // Yapamazsınız...!" ("Depodaki Eksi Stok").
  bool Eksi_Stok_Kontrol(const QString& kaynak, const QString& kod, const QString& birim, double miktar,
                         double eskiMiktar);

  // Removes the line's mirrored rows with their serials and its Depo_Seri_No
  // rows, deletes the line, recomputes the warehouse totals it touched and
  // the header totals.
  void Satir_Sil(qint64 satir);

  // Deletes every line as Satir_Sil does, the slip's rates and the header.
  void Fis_Sil();

  // Mirrors every line of every slip again and recomputes the warehouse and
  // header totals they touch (the repair of "Kontrol Et").
  static void Kontrol_Et(Connection& connection);

 private:
  // Satir_Sil without the header totals (Fis_Sil deletes every line).
  void satirKaldir(qint64 satir);

  Connection& c_;
  qint64 fisNo_;
};
