// An open order or proforma: the document engine's Ticari_Belge of an order
// kind ("Toptan Gelen Sipariş", "Perakende Gelen Sipariş", "Verilen
// Sipariş") or a proforma kind ("Toptan Gelen Proforma Fatura", "Perakende
// Gelen Proforma Fatura", "Verilen Proforma Fatura"), with the rules only
// these documents keep beside the engine's pricing, totals and rates:
// - an order line is where deliveries and invoices take from: when its item
//   changes, its quantity falls below what was taken, it is deleted or the
//   order's account changes, the lines that took from it let it go;
// - a received order owes its open amount on the customer's account in one
//   movement of its own (the "SPR" row, orders/Siparis_Cari.cpp);
// - a supplier's proforma keeps the supplier's best prices (Fiyat_Takip);
// - a proforma takes the company's standard texts at its save;
// - the discount check over the lines (orders/Indirim_Kontrol.cpp).
// The order and proforma windows host one over their document; it works as
// well without a window. The lines never move stock (the kinds'
// stokTutmaz).
#pragma once
#include <QString>
#include <memory>

class Ticari_Belge;
struct Islem_Turu_Kurali;

class Siparis_Belgesi {
 public:
  // Binds itself to the document's hooks (the header's after-save, a
  // line's save and delete, the document's delete). Nothing is opened.
  explicit Siparis_Belgesi(Ticari_Belge& belge);
  ~Siparis_Belgesi();
  Siparis_Belgesi(const Siparis_Belgesi&) = delete;
  Siparis_Belgesi& operator=(const Siparis_Belgesi&) = delete;

  Ticari_Belge& belge;

  // The warehouse and note of the last saved line, which the next new line
  // of an order takes, kept only while Sistem.Oto_Takip is "True"; empty
  // otherwise. The document's own (Ticari_Belge::Son_Depo, Son_Aciklama2),
  // whose new-line defaults and stock-code fill read them.
  QString& Son_Depo;
  QString& Son_Aciklama2;

  // The discount check ("İndirim Kontrolü") for the order type in the
  // header's Kalan_Sube: each line whose discount differs from what its
  // item's discount rows (Urun_Indirim, under a bracket of Indirim_Kalem
  // the document's Toplam_Fiyat reaches) or the item's and customer's
  // discount give it gets that discount (orders/README.md "Orders and
  // proformas"). One transaction: the changed lines and one save of the
  // header. A header or line still being typed is saved first; false when it
  // could not be. Returns the number of lines changed through `degisen`.
  bool Indirim_Kontrol(int* degisen = nullptr);
  // The check runs: the header's save does not start another.
  bool indirimKontroluSuruyor() const { return indirimSuruyor_; }

  // The document's kind row; nullptr for a kind that is no order or
  // proforma (the rules then stand aside).
  const Islem_Turu_Kurali* kural() const;

  // The rules bound to the engine's hooks, run inside its transactions.
  void Baslik_Sonrasi();
  void Satir_Oncesi();
  void Satir_Sonrasi();
  void Satir_Silme_Oncesi();
  void Belge_Silme_Oncesi();

 private:
  bool indirimSuruyor_ = false;
  // A check after the header's save waits for the save's transaction.
  bool indirimBekliyor_ = false;
  std::shared_ptr<bool> yasiyor_ = std::make_shared<bool>(true);
};

// Lets every line that took from the order line `satir` go: their link
// (Iade_Kayit_No) and what they took (Iade) become 0, their rows in
// Siparis_Karsilama for it go, and the order line's Iade becomes 0. The
// order line is read under its lock first, so that a workstation taking from
// it at the same time waits. In the running transaction.
void Siparis_Satirini_Birak(Ticari_Belge& belge, qint64 satir);
