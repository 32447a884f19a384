// "Otomatik Sipariş Karşıla": the open given orders of the invoice's items
// and account fulfilled by its lines, first in, first out.
#pragma once
#include <QDialog>

class DBEdit;
class QPushButton;
class Ticari_Belge;

// "Evrakı Siparişlerden Karşıla" on the open invoice: each line, first to
// last, takes its quantity from the open lines of given orders ("Verilen
// Sipariş") of its item and account, the oldest order first, until the
// quantity is covered or no order line is left. Each order line's Iade
// rises by what it gave (never beyond its Miktar), and what each gave is
// kept in Siparis_Karsilama, so that the invoice line, deleted or given
// another item, gives every one of them its share back. The line names the
// last order line it took from (Iade_Kayit_No) with that share (Iade).
// A line already covered is not taken again (only what it still lacks);
// a line taken from a chosen order line (Iade_Kayit_No without shares) is
// left alone. One transaction; the invoice's row, its items and the order
// lines are locked at its start. Returns the number of lines that took
// something; the lines are read again on the line that was current.
int Siparislerden_Karsila(Ticari_Belge& belge);

// The statement of a line's open given orders ("the window's own query"):
// parameters Mal_Kodu, Musteri_No and Islem_Turu ("Verilen Sipariş"),
// the oldest order first.
QString Acik_Siparis_Satirlari_Sql();

class TFormOto_Sip_Kars : public QDialog {
  Q_OBJECT

 public:
  TFormOto_Sip_Kars(Ticari_Belge& belge, QWidget* parent = nullptr);
  ~TFormOto_Sip_Kars() override;

  DBEdit* DBEdit1;  // the current invoice line's Mal_Adi, read-only
  DBEdit* DBEdit2;  // its Mal_Kodu, read-only
  QPushButton* BitBtn1;  // "Evrakı Siparişlerden Karşıla"
  QPushButton* BitBtn2;  // "Kapat"

  // "Evrakı Siparişlerden Karşıla".
  void BitBtn1Click();

 private:
  Ticari_Belge& belge_;
};
