// The quote and order models ("Teklif ve Sipariş Modeli"): for each quote
// type (Teklif_Turu), the stock groups a quote or order of that type is to
// contain, each required ("True") or optional ("False"), as rows of
// Teklif_Siparis_Modeli_Alt. The document check (Teklif_Modeli_Kont,
// data/Teklif_Modeli_Kont.h) reads these rows by the document's type.
//
// A child window of the main window, a new one for every request; freed when
// it closes. The type field names the type the rows shown belong to: a row
// saved takes the type the field holds at that moment, so typing a new type
// and pressing "Yeni" starts a new model, and a row saved under another
// type's text moves to that type.
#pragma once
#include <QString>
#include <QWidget>

class DataGrid;
class Dataset;
class EntryActions;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormTeklif_Siparis_Modeli_Alt : public QWidget {
  Q_OBJECT
 public:
  explicit TFormTeklif_Siparis_Modeli_Alt(QWidget* parent = nullptr);
  ~TFormTeklif_Siparis_Modeli_Alt() override;

  // "Select Teklif_Turu From Teklif_Siparis_Modeli_Alt Group By Teklif_Turu":
  // the types, each once; moving it puts its type into Edit1.
  Dataset* ADOQueryTeklif_Grup;
  // The rows of one type ("... Where Teklif_Turu=:Teklif_Turu").
  Dataset* ADOQueryTeklif_Siparis_Modeli_Alt;

  QLineEdit* Edit1;           // the type, free text
  QToolButton* SpeedButton1;  // the type pick (F5 on Edit1)
  QToolButton* SpeedButton2;  // the group pick of the current row (F5 or a double click in the grid)
  QPushButton* BitBtn5;       // first type
  QPushButton* BitBtn6;       // previous type
  QPushButton* BitBtn7;       // next type
  QPushButton* BitBtn8;       // last type
  QLabel* Label2;             // the grid's band caption "Teklif ve Sipariş Modeli"
  DataGrid* dxDBGrid1;        // "Stok Grubu" (read-only, picked), "Gereklilik" (check box)
  QPushButton* BitBtn1;       // "Yeni"
  QPushButton* BitBtn3;       // "Kaydet"
  QPushButton* BitBtn4;       // "Sil"
  QPushButton* BitBtn2;       // "Kapat"
  EntryActions* actions;

  // Reads the rows of the type given, or of the type list's current type
  // when none is given; the type list and the type field follow the rows.
  void Model_Satirlari_Ac(const QString& teklifTuru = {});

  void BitBtn1Click();  // "Yeni"
  void BitBtn3Click();  // "Kaydet"
  void BitBtn4Click();  // "Sil"
  void BitBtn5Click();  // first type
  void BitBtn6Click();  // previous type
  void BitBtn7Click();  // next type
  void BitBtn8Click();  // last type
  void SpeedButton1Click();
  void dxDBGrid1Stok_GrubuButtonClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Tipleri_Ac(const QString& teklifTuru);
  void Gezin(void (Dataset::*move)());
  void Buton_Durum();
  void beforePost(Dataset& d);
  void afterPost(Dataset& d);

  int listener_ = -1;
  bool centred_ = false;
};

// The window made last, while it is open.
extern TFormTeklif_Siparis_Modeli_Alt* FormTeklif_Siparis_Modeli_Alt;
