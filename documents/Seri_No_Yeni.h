// The serial editor of a document line in the newer scheme ("Seri Numarası
// Düzenle"): the line's Seri_No_Yeni rows on the left, the serials the line
// may use on the right (DataModule1->ADOQuerySeri_no_Duzenle, filled by
// Seri_No_Bul as the line's kind asks), and the boxes to type one serial,
// generate a series or read a text file of serials (the commands are
// SeriListesiDialog's). The rows belong to the opener: the editor appends
// rows with only Seri_No_Yeni set and posts them, and the opener's dataset
// events fill in the line, the item and the sign; a command that adds
// several serials is one transaction (documents/README.md, "The newer serial
// editor").
//
//   WindowRequest r{QStringLiteral("TFormSeri_No_Yeni")};
//   r.showing = Showing::Modal;
//   r.owner = documentWindow;
//   r.dataSource = &lineSerialsYeni;   // the line's Seri_No_Yeni rows, open
//   r.kind = lineKind;                 // the line's Islem_Turu
//   r.extra["Mal_Kodu"] = ...; r.extra["Mal_Adi"] = ...;
//   r.extra["Depo"] = ...; r.extra["Musteri_No"] = ...;
//   windows::exec(r);                  // nothing handed back
#pragma once
#include <QString>

#include "common/SeriListesi.h"

class TFormSeri_No_Yeni : public SeriListesiDialog {
  Q_OBJECT
 public:
  explicit TFormSeri_No_Yeni(QWidget* parent = nullptr);
  ~TFormSeri_No_Yeni() override;

  // The line the editor works on: its serial rows (an open dataset with the
  // field Seri_No_Yeni), its kind, item, warehouse and customer.
  void bindLine(Dataset* serials, const QString& kind, const QString& malKodu, const QString& malAdi,
                const QString& depo, const QString& musteriNo);

  QLineEdit* Mal_Kodu;  // read-only
  QLineEdit* Mal_Adi;   // read-only

  // Refills the offered serials by the line's kind.
  void Seri_Listesi_Yenile() override;
  // "TXT'den Oku": every non-empty line of Memo1 read as "Oku" reads Edit1.
  void TXTdenOkuClick() { Button1Click(); }

  // Whether the line's kind brings serials into stock.
  bool enteringKind() const;

 protected:
  bool refused(const QString& serial) const override;
  SeriesStep seriesStep(const QString& serial) const override;

 private:
  QString kind_, malKodu_, depo_, musteriNo_;
};

// The editor while it is open.
extern TFormSeri_No_Yeni* FormSeri_No_Yeni;
