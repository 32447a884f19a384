// The invoice's instalments (table Taksitler): the plan of the invoice's
// open amount (rows keyed n + "T" + 1 .. count, n the header's Kayit_No)
// and the per-line plans of an invoice whose header has Satir_Taksit "True"
// (rows keyed line + "F" + 0 .. count − 1). Every row posts its own Cari row
// (invoices/Satis_Islem_Cari.h) from its save and removes it with its
// delete; everything runs in the transaction of the save that called it.
#pragma once
#include <QSet>
#include <QString>

class QWidget;
class Fatura_Belgesi;
class Ticari_Belge;

// The amount the invoice's plan splits, in Kalan_Kur: the open amount
// Kalan_Miktar; with Pesin_Taksit "True" (the down payment is part of the
// plan, its row then only credits the account) the grand total Genel_Toplam
// converted from local money.
double Bolunecek_Tutar(Ticari_Belge& belge);

// The plan's own writers at work: the rows' saves and deletes do not balance
// the last instalment and pass the guards of the user's edits. The flag is
// given back as it was, so a command that holds it across a header's save
// keeps holding it.
class Dengelemeden {
 public:
  explicit Dengelemeden(Fatura_Belgesi& f);
  ~Dengelemeden();
  Dengelemeden(const Dengelemeden&) = delete;
  Dengelemeden& operator=(const Dengelemeden&) = delete;

 private:
  Fatura_Belgesi& f_;
  bool onceki_;
};

// The key of instalment n of the invoice: "1532T2".
QString Taksit_Anahtari(Fatura_Belgesi& fatura, int n);
// Instalment n written by its key (the row edited, or added with the key):
// due Kalan_Vade_Tar plus n − 1 months (the month's last day when it is
// shorter; none without a start date), the amount, in Kalan_Kur; saved.
void Taksit_Satiri_Yaz(Fatura_Belgesi& fatura, int n, double miktar);

// The invoice's plan built from its header: nothing with Satir_Taksit
// "True". Every row of the invoice goes first when the count changed since
// the header's edit began; otherwise the rows not in the plan (per-line
// rows, rows added by hand) go. Then rows 1 .. count (Taksit_Say; 0 counts
// as 1) are edited or appended by key: the amount to split divided by the
// count, due Kalan_Vade_Tar plus n − 1 months (the month's last day when it
// is shorter; no date without one), in Kalan_Kur. The rows' own saves do not
// balance the last one meanwhile.
void Taksit_Olustur(Fatura_Belgesi& fatura);

// After one instalment changed: the last row takes the difference between
// the amount to split (the converted grand total for per-line plans) and
// the sum of all rows; an invoice plan whose number of rows is not its
// count is built anew instead. Nothing when per-line instalments were
// switched on in this edit. The current row stays current.
void Taksit_Denkle(Fatura_Belgesi& fatura);

// The per-line instalments of the line `satir` (its Kayit_No): count rows
// (0 counts as 1), each the line's open amount divided by count, in the
// line's price currency, due the header's Kalan_Vade_Tar plus i months, paid
// as the header's Kalan_Ode_Cesit. The line's open amount is Kalan_Kendi;
// when the header posts its VAT in a row of its own (Kdv_Ayri "True" or "A"
// with Kdv above 0) it is Kalan_Kdvsiz_Kendi, the VAT being carried there.
// Rows of other indexes go, and so do all of them when the amount is not
// above 0. Nothing unless the posting profile posts to accounts.
void Satir_Taksit_Olustur(Fatura_Belgesi& fatura, int sayi, qint64 satir);
// Deletes every per-line instalment of the line (each with its Cari row).
void Satir_Taksit_Sil(Fatura_Belgesi& fatura, qint64 satir);
// After the current line was saved by the user or re-rated: on an invoice
// with per-line instalments (Satir_Taksit "True") the line's plan is made
// again while the profile posts to accounts and the invoice is not
// cancelled; it goes when posting was switched off or the invoice was
// cancelled in the header's last change. Nothing while the document posts
// its lines itself (the header's after-save, batches, the shares walk),
// whose end makes every line's plan.
void Satir_Taksit_Isle(Fatura_Belgesi& fatura);

// Deletes the invoice's instalment rows, each with its Cari row, without
// balancing: all of them, or, given the keys of the invoice's lines, every
// row but theirs (the invoice's own plan, the rows of lines gone).
void Taksitleri_Sil(Fatura_Belgesi& fatura, const QSet<qint64>* kalanSatirlar = nullptr);

// The events of TableTaksitler and ADOQuerySatir_Taksit, set once by the
// open invoice:
// - a new row is refused silently with per-line instalments or while the
//   invoice waits for approval; with payment rows ("Hesap Planı Çıkarılmış
//   Bir Kayıtta Değişiklik Yapamazsınız...!", "Hesap Planı") or on a
//   cancelled invoice ("İptal Edilmiş Faturada Değişiklik
//   Yapamazsınız...!", "İptal Fatura") unless the invoice's own change
//   (Iptal) runs; it takes the header's Kayit_No. An edit is refused the
//   same way while waiting for approval or on a cancelled invoice. The plan's
//   own writers pass these guards.
// - before a save the row takes the header's Kalan_Ode_Cesit, and
//   Kalan_Kur when it has no currency;
// - after a save the row is read back ("Taksitler Tablosunu Lütfen Kontrol
//   Ediniz...!", "Kontrol" when another workstation took it away), posts
//   its Cari row (unless the order already posted the sale: Sistem's
//   Siparile_Carilestir "True", the header's Siparis_K "S", a kind whose
//   siparisleCarilesir says so) and balances the plan;
// - a delete takes its Cari row along and balances the plan, unless the
//   invoice itself is being deleted;
// - an amount typed below −0.1 is told ("Negatif Değerde İşlem
//   Yapıyorsunuz...!", "Negatif Değer") and kept.
// A per-line row's save posts its Cari row, its delete removes it.
void Taksit_Olaylarini_Bagla(Fatura_Belgesi& fatura);

// "Taksit Kartı Çıkart": the instalment card of the header's account,
// its work table emptied first, shown in the preview.
void Taksit_Karti_Cikart(Ticari_Belge& belge, QWidget* owner = nullptr);
