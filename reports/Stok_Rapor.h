// The product report ("Ürün Raporları"): the stock cards (Stok) with their
// running quantities and levels, filtered by group, brand, remaining
// quantity and use, ordered by a list of columns the user builds; printed
// with the template "Genel_Stok_Durum", exported as a workbook or an HTML
// page, and a way into the movement browser and the tracking window.
//
// "&Filitre Koy" compares Kalan_Mal with the card's own level ("Ürün Takip":
// "Kritik", "Azami") or with the typed amount, read as a number whatever the
// display shows; group, brand, amount and the use flag are bound values, the
// operator and the compared column come from fixed lists. "Sürekli" lists
// every card and, while ticked, a new group or brand filters at once (by
// prefix, without the use flag and without order).
//
// A child window of the frame opened by "Genel Stok Hareketi" (its command
// disabled while it is open); FormStok_Rapor is the open one. Another window
// may send a request with extra "Mal_Grubu", "Marka" and "Siralama" (a list
// of sort entries) to the open window or a new one; the window then lists
// with them at once.
#pragma once
#include <QWidget>
#include <memory>

class DataGrid;
class Dataset;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QAction;
class QFrame;
class Report;
struct WindowRequest;

class TFormStok_Rapor : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> query_;  // made before the reference below

 public:
  explicit TFormStok_Rapor(QWidget* parent);
  ~TFormStok_Rapor() override;

  Dataset& QueryStokHar;  // Stok, all columns

  QComboBox* ComboBox1;  // "&Grup": "Hepsi" and every Mal_Grup
  QComboBox* ComboBox2;  // "Marka": "Hepsi" and every Marka
  QComboBox* ComboBox3;  // "&Sıralama": the sort entries
  QComboBox* ComboBox4;  // the stock level: "Hepsi", "Filitre Et" / "Hepsi", "Kritik", "Azami"
  QComboBox* ComboBox5;  // the operator: "<", "<=", "=", ">", ">=", "<>"
  QLineEdit* Edit1;      // the amount compared with Kalan_Mal
  QCheckBox* CheckBox1;  // "Sürekli"
  QCheckBox* CheckBox2;  // "Ürün Takip"
  QCheckBox* CheckBox3;  // "Kullanılmayanları Göster"
  QPushButton* GridDuzenle;  // "Grid Düzenle", a toggle: the column chooser
  QListWidget* Kolonlar;     // the column chooser: a ticked column is shown
  QFrame* Panel1;            // the sort panel
  QListWidget* ListBox1;     // the chosen sort entries, in order
  QPushButton* BtnEkle;      // "Ekle"
  QPushButton* BtnYukari;    // "Yukarı"
  QPushButton* BtnAsagi;     // "Aşağı"
  QPushButton* BtnCikar;     // "Çıkar"
  QPushButton* BtnGizle;     // "Gizle"
  QToolButton* Islem;        // "İş&lem"
  QToolButton* Git;          // "Git"
  QAction* ExceleAktar;      // F3
  QAction* HtmlKaydet;       // F4
  QAction* RaporCikart;
  QAction* RaporDuzenleAct;
  QAction* MalHareketineGit;    // Ctrl+F1
  QAction* GrupHareketineGit;   // Ctrl+F2
  QAction* DepoHareketineGit;   // Ctrl+F3
  QAction* HareketeKonumlan;    // Ctrl+H
  QPushButton* Kapat;
  QPushButton* FilitreKoy;    // "&Filitre Koy"
  QPushButton* FilitreKaldir; // "F&ilitre Kaldır"
  DataGrid* dxDBGrid1;

  // The sort line for the chosen entries: " Order By Marka,Mal_Adi", empty
  // without entries.
  QString Siralama() const;
  void FilitreKoyClick();
  void FilitreKaldirClick();
  void SurekliClick();
  // While "Sürekli" is ticked: the group or brand chosen lists at once.
  void GrupDegisti();
  void MarkaDegisti();
  // A request of another window: group, brand and sort list, then the list.
  void prepare(const WindowRequest& request);
  void Hareket(const QString& mode);  // the movement browser on the current card
  void HareketeKonumlanClick();
  Report Rapor();
  void ExceleAktarClick();
  void HtmlKaydetClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void fillLists();
  void levelList();
  void openSql(const QString& sql, const QVector<QPair<QString, QVariant>>& params);
  void formats();
};

extern TFormStok_Rapor* FormStok_Rapor;
