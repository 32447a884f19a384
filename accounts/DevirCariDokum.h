// The account statement window "Devirli Cari Döküm": the criteria of the
// statement (hesap ekstresi) of one account or a range of accounts, handed
// to the statement printer (accounts/DevirliCariDokum.h), which computes the
// running balance and renders the statement template. From the same
// criteria it previews, designs, exports and mails the statement.
//
// One window serves three modes, set by its opener in the hidden Label7:
// empty for the statement, "Muavin" for the sub-ledger (keeps the "M" rows,
// leaves out the "K" rows), "Adat" for the interest ledger (its template).
//
// The conditions are built as two texts: the statement rows' condition W and
// the carry-forward condition D. Every value the user typed or chose is a
// named parameter of them; the texts hold only column names and constants.
#pragma once
#include <QVariantMap>
#include <QWidget>
#include <memory>

class DevirliCariDokum;
class QCheckBox;
class QComboBox;
class DateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormDevirCariDokum : public QWidget {
  Q_OBJECT
 public:
  explicit TFormDevirCariDokum(QWidget* parent = nullptr);
  ~TFormDevirCariDokum() override;

  // The two condition texts with their parameters, as the criteria stand.
  struct Conditions {
    QString W;  // the statement rows
    QVariantMap wParams;
    QString D;  // the carry-forward sums; the printer binds Tarih, Car_Kod and Doviz per group
    QVariantMap dParams;
  };
  Conditions Kosullar() const;
  // The statement's SELECT over GCari in statement order.
  QString ExtreSql(const Conditions& c) const;
  // The template name the statement uses with the current criteria.
  QString Sablon() const;
  // The local-currency entry of the currency list is chosen.
  bool yerelPara() const;

  // Builds the statement and sends it to Hedef: "Printer" (preview), "Word"
  // (plain text), "Excel" (CSV, ";"), "PDF" or "Hazirla" (prepared only and
  // kept for the mail command). False when nothing was output.
  bool Extre_Hazirla(const QString& Hedef);

  // The controls, under their names.
  QLabel* Label7;        // the mode: "", "Muavin" or "Adat" (hidden)
  QCheckBox* CheckBox1;  // "Vade": unticked, ticked (Vade) or greyed (Tarih)
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QComboBox* ComboBox2;    // "Tür": "Cari", "Cari+Çek+Senet"
  QLineEdit* Edit7;        // "Özel Kod"
  QCheckBox* CheckBox4;    // "Devir"
  QComboBox* ComboBox1;    // "Kur": "Hepsi", the currencies, "<local> ye Çevir"
  QGroupBox* RadioGroup1;  // "Seçim"
  QRadioButton* RadioBorclular;
  QRadioButton* RadioAlacaklilar;
  QRadioButton* RadioHepsi;  // "Borçlular - Alacaklılar"
  QLineEdit* Edit1;          // first account code
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;  // last account code
  QLineEdit* Edit5;
  QLineEdit* Edit6;
  QLineEdit* Edit8;      // the mail recipient
  QPushButton* BitBtn1;  // "Cari Kod Ara" (first code, F5)
  QPushButton* BitBtn5;  // "Cari Kod Ara" (last code, F5)
  QPushButton* BitBtn2;  // "&Yazdır (F11)"
  QPushButton* BitBtn6;  // "Excel'e Aktar"
  QPushButton* BitBtn7;  // "Word'e Aktar"
  QPushButton* BitBtn9;  // "PDF Kaydet"
  QPushButton* BitBtn4;  // "Rapor Düzenle"
  QPushButton* BitBtn8;  // "Mail Gönderimi Yap"
  QPushButton* BitBtn3;  // "&Kapat"

  Q_INVOKABLE void BitBtn1Click();
  Q_INVOKABLE void BitBtn5Click();
  Q_INVOKABLE void BitBtn4Click();
  // Mails the statement of one account as PDF; false when refused or not sent.
  Q_INVOKABLE bool BitBtn8Click();
  // Fills the currency list ("Hepsi", Para, the local-currency entry).
  void KurDoldur();

  // The printer a "Hazirla" run left open, until the next command.
  const DevirliCariDokum* hazirlanan() const;
  // The file the last mail command wrote (kept only when the send failed).
  QString sonMailDosyasi() const;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
  void pick(bool first);
  void run(const QString& hedef);
  void devirChanged();
};
