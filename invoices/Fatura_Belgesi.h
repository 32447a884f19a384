// An open invoice: the document engine's Ticari_Belge of an invoice kind,
// with what only an invoice keeps beside its header and lines: its
// instalment rows, the per-line instalments of one line at a time, the
// customer typed into the header that waits for the header's save, and the
// postings its header's save makes. The invoice window hosts one over its
// document; the invoice's rules (invoices/Satis_Islem_*.h) take it.
#pragma once
#include <QString>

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

 private:
  int musteriDinleyici_ = 0;
};
