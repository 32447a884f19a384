// "Evrak Tarihçesi": every movement of one portfolio card, in the order the
// card made them (Cek_Senet_Alt.Sira_No). Opened modally by name by the card
// dialogs ("Tarihçe (F3)") once the card is saved:
//
//   WindowRequest r{QStringLiteral("TFormEvrak_Tarihce")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   r.key = cardNumber;   // Portfoy.Portfoy; without it the current card of
//                         // DataModule2->ADOQueryPortfoy
//   windows::exec(r);
#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class DataGrid;
class QPushButton;

class TFormEvrak_Tarihce : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> list_;  // made before the reference to it below

 public:
  TFormEvrak_Tarihce(const QString& portfoy, QWidget* parent);
  ~TFormEvrak_Tarihce() override;

  // The card's lines: Tarih (the slip's), Car_Kod, Sira_No, Islem_Turu (the
  // line's movement), Islem_Turu_1 (the slip's kind), Kayit_No, and the
  // account's Ad and Soyad. Open from creation.
  Dataset& QueryTarihce;

  DataGrid* dxDBGrid1;
  QPushButton* BitBtn1;  // "Çıkış"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool centred_ = false;
};
