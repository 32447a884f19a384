// "Sipariş Toplamları": the quantities a customer's orders still hold open,
// per item, over the order lines of the item under the cursor; the user
// picks order lines and the quantity to take from each into a ticked list,
// which the invoice window turns into invoice lines after OK.
#pragma once
#include <QDialog>
#include <QVariantList>

#include "platform/Dataset.h"

class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFormYedek_Toplamlari : public QDialog {
  Q_OBJECT

 public:
  explicit TFormYedek_Toplamlari(QWidget* parent = nullptr);
  ~TFormYedek_Toplamlari() override;

  // The open ordered quantities of the customer per item, in the item's
  // base unit: Mal_Kodu, Mal_Adi, Birim, Siparis_Top, Karsilanan_Top,
  // K_Siparis_S; parameter Musteri_No.
  Dataset ADOQuerySiparisler;
  // The open order lines of the current item row: Sip_Tar, Sip_no,
  // Kayit_No, Islem_No, Mal_Kodu, K_Siparis (Miktar − Iade), Miktar_Birim,
  // Miktar, Iade, Fiyat, Fiyat_Kur, Islem_Tarih; read again as the item row
  // changes.
  Dataset ADOQuerySiparis_Alt;

  DataGrid* dxDBGrid1;    // the items
  DataGrid* dxDBGrid2;    // the order lines of the item
  // The picks, ticked: the item code as the entry's text, then the order
  // date, the quantity, the order line's Kayit_No ("Sip. No", no width) and
  // the item name.
  QTreeWidget* ListView1;
  QLabel* Label1;         // the selected entry's item name, "Seçili Ürün Adı" at first
  QLabel* Label2;         // "&Stok Kodu"
  QLineEdit* Edit1;       // the item code the filter keeps to (F5: the product picker)
  QToolButton* SpeedButton1;  // the product picker
  QPushButton* BitBtn1;   // "Filitre Et (F11)"
  QPushButton* BitBtn2;   // "OK (F2)"
  QPushButton* BitBtn3;   // "İptal"
  QPushButton* BitBtn4;   // " Seçim (Space [Boşluk])", a hint
  QPushButton* BitBtn5;   // "Miktarı Belirle (F7)", a hint, enabled while the order lines have the focus

  // The customer's totals, the first item's order lines.
  void Ac(const QString& musteriNo);
  // "Filitre Et (F11)": the totals again, kept to the item in Edit1 when it
  // holds one.
  void BitBtn1Click();
  // The product picker into Edit1; a cancel empties it.
  void SpeedButton1Click();

  // Picks the current order line: nothing without one or when it is picked
  // already; its open quantity, or with `sor` the quantity "Sipariş Giriş"
  // gives (Miktar_Siniri).
  void Secime_Ekle(bool sor);
  // Every order line of the item, without asking; the focus back on the
  // items.
  void Hepsini_Sec();
  // The selected entry's quantity through "Sipariş Giriş", within what its
  // order line still has open; a cancel keeps it.
  void Miktar_Degistir();

  // The ticked entries in list order: QVariantMap {"Kayit_No": the order
  // line, "Miktar": the quantity}. Also the "choice" once accepted.
  QVariantList Secilenler() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Satirlari_Ac();
  QTreeWidgetItem* girdi(qint64 kayitNo) const;
  void girdiMiktari(QTreeWidgetItem* item, double miktar);
  void Etiketi_Guncelle();
  QString musteriNo_;
  int itemListener_ = 0;
};
