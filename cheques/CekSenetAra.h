// The search over the lines of the cheque and note slips of one kind
// (Cek_Senet_Alt with its slip and its card): by account, slip or due date
// and the beginning of the document number. Opened modally by name by the
// slips ("&Arama (F11)"):
//
//   WindowRequest r{QStringLiteral("TFormCekSenetAra")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   r.kind = QStringLiteral("Çek Alınması");  // the slips' Islem_Turu
//   r.caption = ...;                          // optional; else kind + " Ara"
//   QVariant line;                            // the chosen line's row
//   if (windows::exec(r, &line) == QDialog::Accepted) {
//     const QVariantMap row = line.toMap();
//     // row["C_Kayit_No"]: the slip to locate (0 when the list was empty),
//     // then row["Kayit_No"]: its line.
//   }
#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class DataGrid;
class DateEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormCekSenetAra : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> list_;  // made before the reference to it below

 public:
  TFormCekSenetAra(const QString& kind, const QString& caption, QWidget* parent);
  ~TFormCekSenetAra() override;

  // The lines of the kind by slip date and document number until the
  // filter runs. Columns: Tarih, Car_Kod, Portfoy, Vade, Tutar, Doviz,
  // Islem_Turu, Islem_Kayit_No (the card's last movement), Kayit_No (the
  // line), C_Kayit_No (the slip), Ad, Soyad (the account's).
  Dataset& QueryCekSenetAra;

  QLineEdit* Edit1;            // "&Cari Kod": the account code
  QLineEdit* Edit2;            // the account's name, read-only
  QToolButton* SpeedButton2;   // the account pick (F5 in Edit1 or Edit2)
  QComboBox* ComboBox1;        // "Önemsiz", "Tarih", "Vade Tarihi"
  DateEdit* DateTimePicker1;   // from
  DateEdit* DateTimePicker2;   // to
  QLineEdit* Edit3;            // "Portföy": the beginning of the document number
  QPushButton* SpeedButton1;   // "Filitrele (F11)"
  QPushButton* BitBtn1;        // "Kapat (Esc)"
  DataGrid* dxDBGrid1;         // the lines; Enter, F2 or a double click chooses

  // The document kind the slip kind moves: "Çek", "Senet", or empty for
  // kinds that move both.
  static QString documentKindOf(const QString& slipKind);

  // The list rebuilt from the boxes: the exact account, whole days of the
  // slip date or of the due date, the document numbers beginning with Edit3.
  // Every text is bound. A document number that names a card of the other
  // document kind is refused with a message and the list stays as it was.
  void SpeedButton1Click();
  // The account search; a cancel empties both account boxes.
  void SpeedButton2Click();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void reopenAll();
  QString kind_;
  bool shown_ = false;
};
