// The reconciliation letter (mutabakat mektubu) of one account in one
// currency: the account's debit and credit totals, including cheques and
// notes still in the portfolio, printed with the company's template
// "Mutabakat" (Sistem.Fatura_Yol) under a letter number drawn from
// Baslangic.Mutabakat.
//
// A hidden form: the opener sets the account with Bakiye_Ac, then Yazdir
// previews the letter or Mail_Hazirla fills the report a mail renders.
// Other windows open it by name: "TFormMutabakat" with extras "Car_Kod"
// and "Doviz" previews that account's letter and opens no window.
#pragma once
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class Dataset;
class Report;

class TFormMutabakat : public QWidget {
  Q_OBJECT
 public:
  explicit TFormMutabakat(QWidget* parent = nullptr);
  ~TFormMutabakat() override;

  // One row: Car_Kod, Doviz, Toplam_Borc, Toplam_Alacak, Kalan, Ad, Soyad,
  // Borc_Alacak ("Alacak" below zero, else "Borç"), Telefon, Ozel_Kod.
  Dataset* QueryVade;

  // Reopens the letter query on the account (all accounts when empty) and
  // currency.
  void Bakiye_Ac(const QString& kod, const QString& doviz);

  // The company's letter template; nullopt when it has none.
  static std::optional<Report> sablon();

  // Draws the next letter number and fills the report with the letter
  // query and the variables Mutabakat_No and Tarih; returns the number.
  // The caller has found the template first, so a missing template never
  // uses up a number.
  double Doldur(Report& report);

  // The letter of the account and currency in the preview; nothing when
  // there is no template. False when nothing was shown.
  bool Yazdir(const QString& kod, const QString& doviz);

  // The number the last Doldur drew.
  double sonNumara() const { return sonNumara_; }

 private:
  std::unique_ptr<Dataset> query_;
  double sonNumara_ = 0;
};
extern TFormMutabakat* FormMutabakat;
