// An open invoice: the document engine's Ticari_Belge of an invoice kind,
// with what only an invoice keeps beside its header and lines: its
// instalment rows, the per-line instalments of one line at a time, the
// customer typed into the header that waits for the header's save, and the
// postings its header's save makes. The invoice window hosts one over its
// document; the invoice's rules (invoices/Satis_Islem_*.h) take it.
#pragma once
#include <QString>
#include <functional>

#include "platform/Dataset.h"

class Ticari_Belge;

class Fatura_Belgesi {
 public:
  // Binds itself to the document: the customer typed into the header is
  // written inside the header's save, and the header's after-save makes the
  // invoice's postings. Nothing is opened.
  explicit Fatura_Belgesi(Ticari_Belge& belge);
  ~Fatura_Belgesi();
  Fatura_Belgesi(const Fatura_Belgesi&) = delete;
  Fatura_Belgesi& operator=(const Fatura_Belgesi&) = delete;

  Ticari_Belge& belge;

  // The invoice's instalments "Select * From Taksitler Where
  // Islem_No=:Kayit_No Order By Vade_Tarihi", a detail of the header.
  Dataset TableTaksitler;
  // The per-line instalments of one line, pointed at it by the routines
  // that write them.
  Dataset ADOQuerySatir_Taksit;
  // The invoice's payment rows "Select * From Kapali_Fatura Where
  // Islem_No=:Kayit_No Order By Vade", a detail of the header. Their events
  // (invoices/Satis_Islem_Odeme.h) guard, post and remove each row.
  Dataset TableKapali_Fatura;
  // The portfolio card of the current cheque or note row.
  Dataset ADOQueryPortfoy;
  // "EVET" while the whole payment table is deleted at once: the rest row
  // is not rebuilt in between.
  QString Odeme_Toplu_Islem = QStringLiteral("HAYIR");
  // The current payment row's kind and account codes as its edit or delete
  // began; empty for a new row.
  QString Onceki_Odeme_Turu, Onceki_Muhasebe_Kodu, Onceki_Krs_Muhs_Kodu;
  // The payment row's field the last refusal of its save named
  // ("Tutar" for an over-payment, "Doviz" for a currency without a rate,
  // "PortFoy" for a cheque without its document, "Muhasebe_Kodu" or
  // "Krs_Muhs_Kodu" for a missing account, "Islem_Turu" for a kind outside
  // the eight), for the window to put the typing position there; emptied
  // as each save of a payment row begins.
  QString Odeme_Reddedilen_Alan;
  // What the ordinary payment rows leave open of the invoice, in its
  // currency: the window's "Kalan Bedel".
  double Kalan_Tutar = 0;
  // "EVET" while a produced product is deleted with all its component
  // lines: the refusal of a single component line stands aside.
  QString Silme_Calisiyor = QStringLiteral("HAYIR");
  // The window's "Kaydet (F2)", run after a card dialog or picker filled a
  // payment row; unset, the row is only posted.
  std::function<void()> Kaydet_Komutu;

  // A customer number typed into the header waits to be written as a new
  // card at the header's next save.
  bool Yeni_Musteri_Ekle = false;
  // False while the instalment rows are rebuilt: their own saves and
  // deletes do not balance the last instalment.
  bool Taksit_Dengele = true;

  // The postings of the header's after-save, in the save's transaction.
  void Baslik_Sonrasi();
  // The invoice's steps of a line's save and delete, inside the engine's
  // (Ticari_Belge::Satir_Kaydedilecek and the others): checks before the
  // save, postings after it, and their undoing around a delete.
  void Satir_Oncesi();
  void Satir_Sonrasi();
  void Satir_Silme_Oncesi();
  void Satir_Silme_Sonrasi();

  // The postings of the saved invoice a writer wrote without these rules
  // (a delivery note made into its invoice), in the writer's transaction:
  // the header's save as "Kaydet (F2)" makes it, with its checks, totals,
  // voucher, account rows and instalments, then every line's after-save
  // once (Satir_Kayitlari). A header without the account's accounting code (Muh_Kod)
  // or the cash desk's (Kasa_Muh_Kod) takes them from the customer's card
  // and the desk's, as the window's customer and desk choices give them.
  // A refusal is thrown on: the writer's transaction gives up everything.
  void Yazilani_Isle();

 private:
  int musteriDinleyici_ = 0;
};

// Registers the invoice's rules with the data layer (data/DocumentRules.h),
// so that the writers below the invoice window (conversions into an
// invoice) post what a typed invoice posts: a Fatura_Belgesi bound to their
// document, with the window's customer fill.
void registerInvoiceDocumentRules();
