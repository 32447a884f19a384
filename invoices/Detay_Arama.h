// "Detaylı Ara": the detailed filter of the invoice search. It refills the
// search's list on header fields the search does not offer (document and
// special-code ranges, staff, reference person, seller) and on the
// documents' lines (product, warehouse range, serial number), together with
// the search's own filters, which the search hands over in its request.
// Opened modally by name over the search window:
//
//   WindowRequest r{QStringLiteral("TFormDetay_Arama")};
//   r.showing = Showing::Modal;
//   r.owner = searchWindow;
//   r.extra["Islem_Turleri"] = kinds;       // QStringList, or the kind edit's "'A','B'"; empty: the invoice kinds
//   r.extra["Cari_Kod"], ["Faturalandi"], ["Tarih_Turu"], ["Tarih1"], ["Tarih2"],
//   r.extra["Fatura_No1"], ["Fatura_No2"], ["Iptalleri_Goster"] (bool)
//   QVariant filter;
//   windows::exec(r, &filter);
//
// Every "Filitre Et (F11)" hands the filter to the owner at once, the
// dialog staying open, through the owner's invokable
//   Detayli_Suzme(const QString& where, const QVariantMap& params, const QString& orderBy)
// ("where" begins with "Where ", every value in it bound from params). The
// dialog closes accepted when a filter ran, its choice then the last filter
// as {"where", "params", "orderBy"}. Its fields live on between openings
// over the same owner (the property "Detay_Arama_Suzme" of the owner), so a
// new search window starts with an empty filter.
#pragma once
#include <QDate>
#include <QDialog>
#include <QStringList>
#include <QVariantMap>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The search window's own filters, as its request carries them.
struct Detay_Arama_Istegi {
  QStringList islemTurleri;  // empty: the eight invoice kinds
  QString cariKod;
  QString tarihTuru;  // "Tarih", "Fatura Tarihi", "Sevk Tarihi" filter on dates; anything else does not
  QDate tarih1, tarih2;
  QString faturalandi;
  QString faturaNo1, faturaNo2;  // the number range as typed
  bool iptalleriGoster = false;  // only the cancelled documents

  static Detay_Arama_Istegi fromExtra(const QVariantHash& extra);
};

// A filter for the search's list: the WHERE line, its values by name and
// the ORDER BY line.
struct Detay_Suzme {
  QString where;
  QVariantMap params;
  QString orderBy;
  QVariantMap toChoice() const;
};

class TFormDetay_Arama : public QDialog {
  Q_OBJECT
 public:
  TFormDetay_Arama(const Detay_Arama_Istegi& istek, QWidget* owner);
  ~TFormDetay_Arama() override;

  QLineEdit* Edit1;   // "Belge No" from
  QLineEdit* Edit2;   // "Belge No" to
  QLineEdit* Edit3;   // "Ürün Kodu"
  QLineEdit* Edit4;   // "Ürün Bilgisi" (read-only)
  QCheckBox* CheckBox1;  // "İptal Edilmiş İşlemleri Göster" (only kept)
  QLineEdit* Edit5;   // "Personel No"
  QLineEdit* Edit6;   // "Pers. Bilgisi" (read-only)
  QLineEdit* Edit7;   // "Referans No"
  QLineEdit* Edit8;   // "Referans Bilg." (read-only)
  QLineEdit* Edit9;   // "Depo" from
  QLineEdit* Edit10;  // "Depo" to
  QLineEdit* Edit11;  // "Özel Kod" from
  QLineEdit* Edit12;  // "Özel Kod" to
  QLineEdit* Edit13;  // "Arşiv No" (a line's Seri_No)
  QLineEdit* Edit14;  // "Satıcı Kodu"
  QLineEdit* Edit15;  // "Satıcı. Bilgisi" (read-only)
  QToolButton* SpeedButton1;  // product
  QToolButton* SpeedButton2;  // staff
  QToolButton* SpeedButton3;  // reference person
  QToolButton* SpeedButton4;  // warehouse from (fills both ends)
  QToolButton* SpeedButton5;  // warehouse to
  QToolButton* SpeedButton6;  // seller
  QPushButton* BitBtn1;  // "Filitre Et (F11)"
  QPushButton* BitBtn2;  // "Kapat"

  // The filter of the fields and the search's request; a number field that
  // holds no number is refused (UserError, the focus on it).
  Detay_Suzme Suzme_Olustur() const;
  // "Filitre Et (F11)": hands the filter to the owner; the dialog stays.
  void BitBtn1Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  void SpeedButton6Click();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QLineEdit*> keptEdits() const;
  void keep() const;
  void restore();
  void pickStaff(QLineEdit* code, QLineEdit* info);
  void pickWarehouse(QLineEdit* box, QLineEdit* alsoBox);

  Detay_Arama_Istegi istek_;
  QWidget* owner_;
  bool filtered_ = false;
};

// The dialog while it is open.
extern TFormDetay_Arama* FormDetay_Arama;
