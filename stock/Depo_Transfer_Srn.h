// The serials a warehouse transfer line moves ("Seri Numarası Düzenle"):
// the line's Depo_Seri_No rows on the left, the serials in stock in the
// slip's source warehouse on the right (DataModule1->ADOQuerySeri_no_Duzenle
// filled by Seri_No_Bul), and the boxes to type one serial, generate a
// series or read a text file of serials (the commands are
// SeriListesiDialog's). The dialog keeps the line's rows in a dataset of its
// own and writes them itself, each addition and each deletion one
// transaction; the transfer window reads the rows again (and recounts the
// line) once the dialog is closed.
//
//   WindowRequest r{QStringLiteral("TFormDepo_Transfer_Seri")};
//   r.showing = Showing::Modal;
//   r.owner = transferWindow;
//   r.key = lineKayitNo;  // Transfer_Depo_Alt.Kayit_no, a saved line
//   r.extra["Stok_Kodu"] = ...; r.extra["Stok_Adi"] = ...; r.extra["Kaynak_Depo"] = ...;
//   windows::exec(r);     // nothing handed back
#pragma once
#include <QString>
#include <memory>

#include "common/SeriListesi.h"

class TFormDepo_Transfer_Seri : public SeriListesiDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> serials_;  // made before the reference to it below

 public:
  explicit TFormDepo_Transfer_Seri(QWidget* parent = nullptr);
  ~TFormDepo_Transfer_Seri() override;

  // The line the dialog works on: its record number, item, item name and
  // the slip's source warehouse. Opens the line's rows.
  void setLine(qint64 kayitNo, const QString& stokKodu, const QString& stokAdi, const QString& kaynakDepo);

  // Select * From Depo_Seri_No Where Islem_no=:Islem_no Order By Kayit_no
  Dataset& ADOQueryDepo_Seri;

  QLineEdit* Stok_Kodu;  // read-only
  QLineEdit* Stok_Adi;   // read-only

  // Refills the available serials: the item's serials in stock, in the
  // source warehouse when the company keeps stock by warehouse.
  void Seri_Listesi_Yenile() override;

 protected:
  SeriesStep seriesStep(const QString& serial) const override;

 private:
  qint64 kayitNo_ = 0;
  QString stokKodu_, kaynakDepo_;
};
