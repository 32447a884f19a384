// Invoicing gas-cylinder delivery notes. The notes come into the company
// database as rows of Gaz_Irsaliye (written by an outside program): rows
// with R_G "R" and E_Y "Y" wait for the batch, which makes one invoice per
// customer on the open invoice window, one line per item and warehouse; rows
// with E_Y "E" not yet on an invoice can be added one by one to the invoice
// open on the window, which must be the rows' customer's.
//
// Each invoice is written by the invoice's own rules (its save numbers and
// posts it, each line prices itself) in one transaction together with the
// marks of exactly the note rows it took: a row another workstation marked
// in the meantime turns the whole invoice back. The note numbers go to the
// invoice's list of gas delivery notes (Fat_Irsaliye_List).
#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>

#include "platform/Dataset.h"

class DataGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TFormSatis_Islem;
class Ticari_Belge;

// What a batch takes: the customer range (either end may be empty), the
// warehouse (empty: every one), the cutoff date D (a note counts when its
// date plus Sistem.Irsaliye_Gun days is on or after D), the date of the new
// invoices (null: the header's own default) and whether each is printed.
struct Gaz_Toplu_Secenek {
  QString cariKod1, cariKod2, depo;
  QDate sonIrsaliyeTarihi = QDate::currentDate();
  QDate faturaTarihi;
  bool yazdir = true;
};

// What a batch made: the invoices in order, and the customers whose notes
// were left because the account has no customer card, or its card takes no
// business (Islem_Yapma "True").
struct Gaz_Toplu_Sonuc {
  QVector<qint64> faturalar;
  QStringList kartsizCariler, engelliCariler;
};

// The batch on the invoice window's document, in the window's kind (a kind
// without gas notes finds none). ilerleme(current, total) is told before
// each customer. Each invoice is one transaction: header, lines, note list
// and marks, the items locked after the header's number and before the
// first line. A failure rolls that invoice back and propagates; the
// invoices made before it stay. Printing, when asked, follows each commit.
Gaz_Toplu_Sonuc Gaz_Toplu_Faturalandir(TFormSatis_Islem& pencere, const Gaz_Toplu_Secenek& secenek,
                                       const std::function<void(int, int)>& ilerleme = {});

// The note rows kayitNolari added to the invoice open on the window, in the
// given order: a line per item (a second row of an item adds its cylinders,
// quantity and amount to that line, whose price becomes the amount over the
// quantity), the note numbers into the invoice's list, the rows marked with
// the invoice, the header marked "FATURALANDI". Refused, nothing written,
// when the invoice is not saved, numbered, open to changes, or when a row is
// no longer waiting for this invoice's customer and kind. One transaction.
void Gaz_Secilenleri_Faturalandir(TFormSatis_Islem& pencere, const QVector<qint64>& kayitNolari);

class TFormGaz_Irsaliye_Faturalandir : public QDialog {
  Q_OBJECT

 public:
  TFormGaz_Irsaliye_Faturalandir(TFormSatis_Islem& fatura, QWidget* parent = nullptr);
  ~TFormGaz_Irsaliye_Faturalandir() override;

  QLineEdit *Edit1, *Edit2, *Edit3;  // "Cari Kod1", "Cari Kod2", "Depo"
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
  QCheckBox* CheckBox1;  // "Faturalara Dahil Edilecek Son İrsaliye Tarihi"
  QDateEdit* DateEdit1;
  QCheckBox* CheckBox2;  // "Fatura Tarihi"
  QDateEdit* DateEdit2;
  QCheckBox* CheckBox3;  // "Hazırlanan Faturaları Yazıcıdan Çıkart"
  QPushButton *BitBtn1, *BitBtn3, *BitBtn2;
  QProgressBar* ProgressBar1;
  QLabel* Label5;  // the progress: rows, "/", current
  DataGrid* DBGrid1;
  // The open invoice's customer's notes not yet on an invoice (E_Y "E").
  Dataset ADOQueryIrsaliye;

  // "Faturalandırma İşlemini Başlat".
  void BitBtn1Click();
  // "Seçili İrsaliye Satırlarını Faturalandır".
  void BitBtn3Click();
  // The selection list of the open invoice's customer, kind and warehouse.
  void Irsaliye_Listesini_Ac();
  // The Kayit_no of the rows selected in the list, in the list's order.
  QVector<qint64> seciliSatirlar() const;
  // The last batch's result.
  Gaz_Toplu_Sonuc sonuc;

 private:
  void SpeedButton1Click(QLineEdit* hedef, QLineEdit* ikinci);
  void SpeedButton3Click();
  void setBusy(bool busy);
  TFormSatis_Islem& fatura_;
};
