// The editors of the short lookup lists (working patterns, departments,
// duties, salary periods and states, professions, unions, languages, special
// terms, shelves, payment kinds, special codes, warehouses, colours, premium
// types, group features) and the one-column editor TFormStatu: one window
// design, each list a row of a table of members (shell/DefinitionEditor.cpp)
// naming its class, caption, shared dataset, columns, duplicate message and
// keys, with the few controls some lists add.
//
// The list is a shared dataset of the data modules; the window keeps none of
// its own and every operation works on the dataset behind DBGrid1, so a
// command may bind the grid and the edits to another list before the window
// is shown (TFormStatu, TFormMaasDurum). Typing changes nothing until Yeni or
// Değiştir has put the list into editing; Butonlari_Ayarla shows the state.
// Closing the window with a row of its own still pending asks through
// Kaydetme_Sor whether to save it.
#pragma once
#include <QStringList>
#include <QWidget>
#include <memory>

class DataGrid;
class DBEdit;
class Dataset;
class EntryActions;
class QColor;
class QPushButton;
struct WindowRequest;

class DefinitionEditor : public QWidget {
  Q_OBJECT
 public:
  // One row of the table of members (shell/DefinitionEditor.cpp).
  struct Member;

  // The window classes of the members ("TFormCalismaSekli", ... "TFormStatu").
  static QStringList windowClasses();
  // The editor of a member; nullptr for a class that is none.
  static DefinitionEditor* create(const QString& windowClass);
  // The registry's factory: a member that exists once ("once") brings its
  // open window to the front and gives nullptr.
  static QWidget* fromRequest(const QString& windowClass, const WindowRequest& request);
  ~DefinitionEditor() override;

  DBEdit* DBEdit1 = nullptr;  // the list's text (nullptr in TFormGrupOzellik)
  DataGrid* DBGrid1 = nullptr;
  QPushButton* BitBtnYeni = nullptr;
  QPushButton* BitBtnKaydet = nullptr;
  QPushButton* BitBtnDegis = nullptr;
  QPushButton* BitBtnSil = nullptr;
  QPushButton* BitBtniptal = nullptr;
  QPushButton* BitBtn1 = nullptr;  // Kapat
  EntryActions* actions = nullptr;

  // The dataset behind DBGrid1.
  Dataset& list() const;
  // Browsing: Yeni, Değiştir, Sil, Kapat and the grid enabled; editing:
  // Kaydet, İptal and the colour button.
  void Butonlari_Ayarla(bool Browsing);
  // The colour the grid writes a row's text in (TFormRenk, while
  // Sistem.Renk_Goster is "True" and the row has an RGB); invalid: the
  // grid's own.
  QColor rowTextColor(int datasetRow) const;

 public Q_SLOTS:
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void BitBtnDegisClick();
  void BitBtnSilClick();
  void BitBtniptalClick();
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Private;
  explicit DefinitionEditor(const Member& member);
  void build();
  void openLists();
  Dataset* keyDataset() const;
  // Whether the row being saved repeats the text (the member's key fields)
  // of another row of the list's table, compared as the database compares
  // text; a row that keeps its own text repeats nothing.
  bool repeatsARow(Dataset& ds) const;
  std::unique_ptr<Private> d;
};
