// The features of one product (StokOzellik): a feature name taken from the
// features defined for the product's group (GrupOzellik), with a free
// description. "Otomatik Özellikleri Yükle" adds in one step the group's
// features and the features every product gets (Ozellik_Tek.Genel "True")
// that the product does not have yet.
//
// The product comes from the opener's data source: its current row carries
// the product's Mal_Kodu (the parameter of the feature query) and Mal_Grubu
// (the group whose features the lookup offers). Without one the window
// follows the stock card, DataModule2->TableStok. Opened by name, modally:
//   WindowRequest r{QStringLiteral("TFormUrunOzellikleri")};
//   r.dataSource = &resultList;   // optional
//   r.showing = Showing::Modal;
//   windows::exec(r);
//
// One feature name occurs once per product: a second one is told on the
// notification panel for a second ("Aynı Özellik") and the row is given up.
#pragma once
#include <QDialog>
#include <memory>

class DataGrid;
class Dataset;
class DBEdit;
class DBLookupCombo;
class EntryActions;
class QPushButton;

class TFormUrunOzellikleri : public QDialog {
  Q_OBJECT
 public:
  // source: the rows whose current one names the product (nullptr: the stock
  // card's dataset).
  explicit TFormUrunOzellikleri(QWidget* parent = nullptr, Dataset* source = nullptr);
  ~TFormUrunOzellikleri() override;

 private:
  std::unique_ptr<Dataset> features_, groupFeatures_;  // made before the references below

 public:
  Dataset& TableUrunOzellikleri;  // StokOzellik of the product, parameter Mal_Kodu from the source
  Dataset& TableUrun_Ozellik;     // GrupOzellik of the product's group (Grup = source's Mal_Grubu)

  DataGrid* DBGrid1;                 // Ozellik (read-only), Aciklama
  DBLookupCombo* DBLookupComboBox1;  // Ozellik, from the group's features
  DBEdit* DBEdit1;                   // Aciklama
  QPushButton* SpeedButton1;         // the description in a memo, "Lütfen Açıklamayı Giriniz"
  QPushButton* BitBtnYeni;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtnDegis;
  QPushButton* BitBtnSil;
  QPushButton* BitBtniptal;
  QPushButton* BitBtnKapat;
  QPushButton* BitBtnOtomatik;  // "Otomatik Özellikleri Yükle"
  EntryActions* actions;

  // Save: a refused row (the product has this feature already) is told for
  // a second on the notification panel and given up.
  void BitBtnKaydetClick();
  // Adds the group's features, then the general ones, each once and only
  // when the product lacks it; each added row is saved at once, a row that
  // cannot be saved is given up and the next one follows.
  void BitBtnOtomatikClick();
  // Delete after "Özellik Silme" Yes; nothing on an empty list.
  void BitBtnSilClick();
  void Buton_Durum();

  void done(int result) override;

 private:
  Dataset* source_;
  // Posts the feature row; when it is refused (the product has that feature
  // already) the row is given up, told on the panel when tell is set, and
  // false returned.
  bool postFeature(bool tell);
};
