// "Onaylanmayan İşlemler": the finished invoices (Kesideci "K") of the kind
// open in the invoice window, by invoice number, to approve, approve with
// the whole amount paid in cash, or delete. Modal, made for one use by the
// invoice window's command (Onaylanmayanlemler1Click,
// invoices/Satis_Islem_Onay.h), which hands it the open invoice:
//
//   WindowRequest r{QStringLiteral("TFormOnaylanmayan_Satislar")};
//   r.showing = Showing::Modal;
//   r.kind = kind;  // the invoice window's kind
//   r.extra.insert(QStringLiteral("Fatura_Belgesi"),
//                  QVariant::fromValue(static_cast<void*>(&fatura)));
//   QVariant kayitNo;  // on OK with a row: its Kayit_No
//   windows::exec(r, &kayitNo);
//
// A request without "Fatura_Belgesi" opens nothing. The actions run on the
// invoice window's own header (each finds the row there first), so the
// invoice's whole save and delete run as in the window; after each the
// list is read again, standing on the row that took the acted one's place.
//
// Keys: F2 "Onayla", F9 "Peşin Onay", Ctrl+F10 "Sil" and F5 "Güncelle"
// act and leave the list open; Enter presses "Onayla (F2)", the default
// button, which approves and closes with OK; a double click on a row and
// "OK" close with OK; Esc and "İptal" close without.
#pragma once
#include <QDialog>

#include "platform/Dataset.h"

class DataGrid;
class Fatura_Belgesi;
class QPushButton;

class TFormOnaylanmayan_Satislar : public QDialog {
  Q_OBJECT
 public:
  // The list of the kind's pending invoices, read at once.
  TFormOnaylanmayan_Satislar(Fatura_Belgesi& fatura, const QString& islemTuru, QWidget* parent = nullptr);
  ~TFormOnaylanmayan_Satislar() override;

  Fatura_Belgesi& fatura;

  // "Select * From Satis_Islem Where Kesideci='K' and
  // Islem_Turu=:Islem_Turu Order By Fatura_No".
  Dataset QueryOnaylanmayan_Satislar;
  DataGrid* DBGrid1;     // whole rows, read-only
  QPushButton* BitBtn1;  // "Onayla (F2)", the default button
  QPushButton* BitBtn2;  // "Güncelle (F5)"
  QPushButton* BitBtn3;  // "Sil (Ctrl+F10)"
  QPushButton* BitBtn4;  // "Peşin Onay (F9)"
  QPushButton* BitBtn5;  // "OK"
  QPushButton* BitBtn6;  // "İptal"

  // The Kayit_No of the current row; 0 on an empty list.
  qint64 seciliKayit() const;

  // F2: the current invoice approved (Fatura_Onayla).
  Q_INVOKABLE void Onayla();
  // "Onayla (F2)" pressed: approved, then closed with OK.
  Q_INVOKABLE void BitBtn1Click();
  // F5: the list read again.
  Q_INVOKABLE void BitBtn2Click();
  // Ctrl+F10: the current invoice deleted (the delete asks).
  Q_INVOKABLE void BitBtn3Click();
  // F9: approved and settled in cash.
  Q_INVOKABLE void BitBtn4Click();

  // The list read again, on the row of the same key, else on the row at the
  // same place (the last one when the list got shorter).
  void Listeyi_Ac();

  // On OK with a row, its Kayit_No is the choice.
  void done(int result) override;

 protected:
  // The list takes the keys: the focus on its rows.
  void showEvent(QShowEvent* event) override;
};
