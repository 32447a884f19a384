// "Borç Alacak": which movements of the accounts are still open. For every
// account and currency of a code range the net balance of the ledger GCari
// (kind "Cari", detail rows "M" left out) is laid over the account's debit
// movements (a debit balance, "Alacağımız") or credit movements (a credit
// balance, "Borcumuz"), the latest or the earliest first as RadioGroup2
// says, and each movement that carries part of the balance becomes an open
// item of the work table Borc_Alacak with the part it carries. The items are
// shown in the result window TFormBorc_Alacak_Grid, printed ("Borc_Alacak"),
// summed per account for a due-date range ("Vade_Borc_Alacak"), or charged
// a monthly maturity difference as one "Cari Borçlandır" voucher of the
// account voucher window (TFormTahsilatMak, unshown, mode "Toplu").
//
// The work table is this session's temporary twin on the report connection
// (DataModule1->ADOZNTRapor): two workstations' runs never see or empty each
// other's items, and the link dialog reading a picked item reads its own.
//
// Opened by the main window's commands "Yapılacak Ödemeler" (CheckBox2
// ticked) and "Yapılacak Tahsilatlar" (CheckBox3 ticked), modal, freed when
// it closes.
//
// Pick mode: the link dialog picks one open movement through this window
// without ever showing it. The opener, by name:
//
//   WindowRequest r{QStringLiteral("TFormBorc_Alacak")};
//   r.mode = QStringLiteral("Sec");
//   r.owner = this;
//   r.extra[QStringLiteral("Cari_Kod")] = cariKod;  // Edit9 and Edit10
//   r.extra[QStringLiteral("Doviz")] = doviz;       // ComboBox1 by its text
//   r.extra[QStringLiteral("Yon")] = QStringLiteral("Tahsilat");  // or "Odeme"
//   std::unique_ptr<QWidget> w(windows::create(r));                // never shown
//   if (w && QMetaObject::invokeMethod(w.get(), "BitBtn1Click", Qt::DirectConnection)) {
//     const QVariant picked = w->property("choice");
//     if (picked.isValid()) {  // Label5 reads "OK" as well
//       const QVariantMap m = picked.toMap();
//       // m["Ana_Skont"].toInt(), m["Alt_Skont"].toInt(), m["Islem_Turu"].toString()
//       // name the picked movement; also Kayit_no, Cari_Kod, Tarih, Vade,
//       // Miktar (its open part), Doviz, Aciklama, Tur, Evrak_no.
//     }
//   }
//
// "Tahsilat" ticks CheckBox3 (receivables: the account owes the firm) and
// unticks CheckBox2, "Odeme" the reverse; the output is "Ekran". The run then
// opens the result window modally (through dialogs::exec, so a test answers
// it with Script::onDialog); a double click or Enter on an item there sets
// Label5 to "OK", the window's "choice" property to the item, and closes it.
// Closed any other way, "choice" stays invalid. A refused run (no currency)
// is told to the user and picks nothing. ADOQueryBorcAlacak stays on the
// picked item until the window is freed.
// A database error leaves BitBtn1Click as an exception: the opener invokes
// it inside its guard(). The result window sits over r.owner.
#pragma once
#include <QDate>
#include <QDialog>
#include <QVariantMap>
#include <QVector>
#include <memory>
#include <optional>

class Dataset;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class DateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class Report;
struct WindowRequest;

class TFormBorc_Alacak : public QDialog {
  Q_OBJECT
 public:
  explicit TFormBorc_Alacak(QWidget* parent = nullptr);
  ~TFormBorc_Alacak() override;

  // The choices of RadioGroup2, in their order.
  enum IslemTuru { IlkTarihli = 0, IlkVadeli = 1, SonTarihli = 2, SonVadeli = 3 };
  // The choices of RadioGroup1, in their order.
  enum CiktiTuru { Ekran = 0, Yazici = 1, RaporDuzenle = 2 };

  QLineEdit* Edit9;            // "Cari Kod1": first account of the range (read-only)
  QLineEdit* Edit11;           // "Ad1": its holder
  QToolButton* SpeedButton7;   // customer search for the first account
  QLineEdit* Edit10;           // "Cari Kod2": last account of the range (read-only)
  QLineEdit* Edit13;           // "Ad2": its holder
  QToolButton* SpeedButton8;   // customer search for the last account
  QCheckBox* CheckBox1;        // "Tarih": movement dates up to DateTimePicker2
  QCheckBox* CheckBox4;        // and from DateTimePicker1
  DateEdit* DateTimePicker1;  // lower movement date
  DateEdit* DateTimePicker2;  // upper movement date
  QCheckBox* CheckBox5;        // "Vade": the due-date summary instead of the list
  DateEdit* dxDateEdit1;      // first due date of the summary (report value Vade1)
  DateEdit* dxDateEdit2;      // last due date of the summary (report value Vade2)
  QComboBox* ComboBox1;        // "Döviz": "Hepsi" or a Para.Kisaltma
  QCheckBox* CheckBox2;        // "Yapılacak Ödemeler": accounts the firm owes
  QCheckBox* CheckBox3;        // "Yapılacak Tahsilatlar": accounts that owe the firm
  QLineEdit* Edit1;            // "Aylık Vade Oranı" in percent, only with CheckBox3
  DateEdit* dxDateEdit3;      // "Vade Tarihi" of the charge lines
  QLineEdit* dxCalcEdit1;      // "Min. Vade Tutarı": a charge must exceed it
  QGroupBox* RadioGroup2;      // "İşlem Türü" (IslemTuru)
  QButtonGroup* RadioGroup2Items;
  QGroupBox* RadioGroup1;  // "Çıktı Türü" (CiktiTuru)
  QButtonGroup* RadioGroup1Items;
  QProgressBar* ProgressBar1;  // accounts done
  QLabel* Label1;              // "n/i" of the accounts; "İşlem Devam Ediyor" at the start
  QProgressBar* ProgressBar2;  // movements of the account in hand
  QLabel* Label5;              // "m/j" of the movements; "OK" once an item was picked
  QPushButton* BitBtn1;        // "İşlemi Başlat"
  QPushButton* BitBtn2;        // "&Kapat"

  Dataset* ADOQueryKalan;       // balances per account and currency (company)
  Dataset* ADOQueryCari;        // the movements of one account (company)
  Dataset* ADOQueryBorcAlacak;  // the open items with Adat, Kalan, Ortalama, Ort_Tarih (report)
  Dataset* ADOQueryVade_Rapor;  // the due-date summary (report)

  // Presets the window from a request (pick mode "Sec", see above).
  void preset(const WindowRequest& request);
  bool pickMode() const { return pickMode_; }

  // The report of the window: the template (the company's own in
  // Sistem.Fatura_Yol, else the shipped one) over ADOQueryBorcAlacak, with
  // the values Vade1 and Vade2; nullopt when no template can be read.
  std::optional<Report> rapor(const QString& sablon);

  // The customer searches of the range.
  Q_INVOKABLE void SpeedButton7Click();
  Q_INVOKABLE void SpeedButton8Click();
  // Start: the designer for "Rapor Düzenle", the currency check, the run.
  Q_INVOKABLE void BitBtn1Click();
  // The run: balances, allocation, charge question, output.
  void BitBtn3Click();
  // Sets the picked item (the result window's double click or Enter in
  // pick mode).
  void pick();

  // One maturity-difference charge line of the "Cari Borçlandır" voucher.
  struct VadeFarki {
    QString carKod, gidIslemTur, aciklama, doviz;
    double miktar = 0;
    QDate vadeTarihi;
    QVariant vadeAna, vadeAlt;
  };
  // The charges of the open items at the rate of Edit1: overdue items not
  // charged before (no Taksilat_Alt line "Vade Farkı" for their movement)
  // and not charges themselves, charged rate × amount × months overdue
  // (days ÷ 30) ÷ 100 when that exceeds "Min. Vade Tutarı".
  QVector<VadeFarki> vadeFarkiSatirlari();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void bakiyeler();
  void dagit(const QString& cariKod, const QString& doviz, const QString& tur, double bakiye);
  void acikKalemler();
  void vadeFarki();
  void cikti();
  void hesapla(Dataset& ds);

  bool pickMode_ = false;
  // The running sums of the calculated fields, restarted when the window is
  // made, at the first row and at every change of account or currency.
  double kalanToplam_ = 0, adatToplam_ = 0;
  QString sonDoviz_, sonCari_;
  bool ilkSatir_ = true;
};

extern TFormBorc_Alacak* FormBorc_Alacak;
