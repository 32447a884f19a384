// "Detay Verileri": the lines of the document selected in a list (the
// invoice search, the customer statement, the due details, the due-accounts
// window, the invoice's delivery notes). One window at a time, a tool
// window that stays on top; a second request reads the new document's lines
// into the open one. Opened by name:
//
//   WindowRequest r{QStringLiteral("TFormFat_Ara_Det")};
//   r.owner = this;
//   r.showing = Showing::Separate;
//   r.caption = QStringLiteral("Detay Verileri");
//   r.key = kayitNo;                                   // the document's Kayit_No
//   r.extra["sql"] = lines;                            // optional: the line statement
//   r.extra["params"] = QVariantMap{{"Kayit_No", kayitNo}};  // its parameters, every one bound
//   windows::open(r);
//
// Without "sql" the lines are "Select * From Satis_Alt Where
// Islem_No=:Kayit_No Order By Sira_Numarasi" on the request's key. The open
// window publishes its line query as "ADOQueryDetay", which openers may
// point at another document themselves.
#pragma once
#include <QVariantMap>
#include <QWidget>
#include <memory>

class Dataset;
class DataGrid;
class DBEdit;
class QPushButton;

class TFormFat_Ara_Det : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> query_;  // made before the reference to it below

 public:
  explicit TFormFat_Ara_Det(QWidget* parent = nullptr);
  ~TFormFat_Ara_Det() override;

  // The lines shown (QueryAltDeger of the search), published as "ADOQueryDetay".
  Dataset& ADOQueryDetay;

  DataGrid* dxDBGrid1;   // the lines, read-only, whole rows
  DBEdit* DBEdit1;       // Mal_Adi of the current line
  DBEdit* DBEdit2;       // Depo
  DBEdit* DBEdit3;       // Miktar_Birim
  QPushButton* BitBtn1;  // "&Kapat (Esc)"

  // Reads the lines of a statement, every parameter of it bound from
  // params; a parameter missing or one the statement lacks is refused
  // (DatabaseError) before anything opens.
  void Satirlari_Ac(const QString& sql, const QVariantMap& params);
  // Shows the window in front of the others with the keys in its grid.
  void bringToFront();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// The open window; nullptr when none is open.
extern TFormFat_Ara_Det* FormFat_Ara_Det;
