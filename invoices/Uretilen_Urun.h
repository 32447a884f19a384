// The produced products of an open invoice: one row per composite folded
// from its component lines, with the commands that delete a composite with
// all its lines, set its number of products, or re-price its lines to a new
// total. Every command works on the invoice's own lines and ends by listing
// them again.
#pragma once
#include <QVariantList>
#include <QDialog>

class Fatura_Belgesi;
class QPushButton;
class QTableWidget;

class TFormUretilen_Urun : public QDialog {
  Q_OBJECT

 public:
  TFormUretilen_Urun(Fatura_Belgesi& fatura, QWidget* parent = nullptr);

  QTableWidget* StringGrid1;  // "Stok Kodu", "Stok Adı", "Miktar", "Toplam Tutar"
  QPushButton *BitBtn3, *BitBtn4, *BitBtn1, *BitBtn2;  // "Miktarı Değiştir", "Toplam Fiyatı Değiştir", "Sil", "Kapat"

  // The rows from the invoice's lines (Uretilen_Urun_Topla).
  void Doldur();
  // The per-item totals view: the listing only, under its own caption.
  void saltListe(bool on);
  // Rows given by the opener (texts of the four columns), in place of the
  // produced products.
  void Satirlari_Goster(const QVariantList& rows);

  void BitBtn1Click();  // "Sil"
  void BitBtn3Click();  // "Miktarı Değiştir"
  void BitBtn4Click();  // "Toplam Fiyatı Değiştir"

 private:
  Fatura_Belgesi& fatura_;
  // The current row's code and name; empty without a row.
  QString kod() const;
  QString ad() const;
};
