// "Faturasız İrsaliye": the delivery notes no invoice has taken yet or, in
// order mode (Label4 "Sipariş"), the orders with a line not fully delivered,
// each with its lines. The main menu opens it as a report; the invoice and
// the delivery note open it to choose the documents they take over:
//
//   WindowRequest r{QStringLiteral("TFormF_Siz_Irsaliye")};
//   r.showing = Showing::Modal;
//   r.mode = QStringLiteral("Siparis");      // order mode; anything else: delivery notes
//   r.kind = QStringLiteral("Toptan Satış");  // the caller's own kind: the matching kind fixed
//   r.extra["Cari_Kod"] = code;               // the account fixed (extra "Ad": its name)
//   QVariant choice;                          // on OK: the chosen headers' Kayit_No (QVariantList)
//   if (windows::exec(r, &choice) == QDialog::Accepted) ...
#pragma once
#include <QDialog>
#include <QVariantList>
#include <optional>

#include "platform/Dataset.h"

class DataGrid;
class Report;
class QComboBox;
class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormF_Siz_Irsaliye : public QDialog {
  Q_OBJECT
 public:
  explicit TFormF_Siz_Irsaliye(QWidget* parent = nullptr);
  ~TFormF_Siz_Irsaliye() override;

  // The caller's set-up: order mode, the kinds offered for the mode, the
  // account fixed, the kind matching the caller's own fixed.
  void setOrderMode(bool orders);
  void offerKinds();
  void fixAccount(const QString& cariKod, const QString& name);
  void fixKind(const QString& callerKind);
  // Label4 reads "Sipariş".
  bool orderMode() const;

  Dataset QuerySonuc;          // the headers (Satis_Islem) with Kalan_Gun
  Dataset TableSatis_Alt_Irs;  // the current header's lines with Kalan_Sip
  QLineEdit* Edit1;            // account code
  QLineEdit* Edit2;            // account name
  QToolButton* SpeedButton1;   // the customer search
  QComboBox* ComboBox1;        // kind, item 0 every kind
  QComboBox* ComboBox2;        // "Hepsi", "Tarih", "Sevk Tarihi"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLabel* Label4;        // hidden: "Sipariş" switches on order mode
  QLabel* Label6;        // the header panel's label
  QPushButton* BitBtn1;  // "Filitre Et"
  QPushButton* BitBtn2;  // "Tamam"
  QPushButton* BitBtn3;  // "İptal"
  QPushButton* BitBtn4;  // "Rapor Al"
  QPushButton* BitBtn5;  // "Rapor Düzenle"
  DataGrid* dxDBGrid1;   // headers, several may be selected
  DataGrid* dxDBGrid2;   // lines

  // "Filitre Et": the statement made again from the boxes, every value bound.
  Q_INVOKABLE void BitBtn1Click();
  // The customer search: its code and name, both emptied when cancelled.
  Q_INVOKABLE void SpeedButton1Click();
  // "Rapor Al" previews, "Rapor Düzenle" designs the list's template.
  Q_INVOKABLE void BitBtn4Click();
  Q_INVOKABLE void BitBtn5Click();
  // The template of the mode ("F_Siz_Irsaliye", orders "Siparis_Siz"): the
  // company's, or else the shipped one; over the listed headers, each with
  // its lines.
  std::optional<Report> listReport();

  // The Kayit_No of the headers selected in dxDBGrid1 (the current one when
  // none is selected), in the list's order.
  QVariantList selectedKeys() const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void applyMode();
  bool shownOnce_ = false;
  double irsaliyeGun_ = 0;
};
