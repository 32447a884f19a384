// The best purchase prices of an order's lines and the item quotas of an
// account, one dialog for three tasks that its opener's request chooses:
//
// - the best prices (mode "En_Iyi_Alis", opened by the order window that
//   owns it): for every line the lowest purchase price the price history
//   Fiyat_Takip holds for its item, stored on the line (A_Firma_Kodu,
//   A_Firma_Adi, A_Fiyat, A_Fiyat_Doviz), and the repricing of every line
//   at that price times a factor;
// - the quota status (no mode; key the document's Kayit_No,
//   extra["Cari_Kod"] its account): per item of the document the account's
//   quota, the stock entries and exits of the account's documents and what
//   is left, in base units;
// - the quota creation (mode "Kota_Olustur", key the order's Kayit_No): the
//   order's quantities added to a chosen account's quotas, and the order
//   marked (Satis_Islem.Toplam_Fiyat_Kur) so that this happens once.
//
// The routines below do the work without the dialog; the dialog's buttons
// call them.
#pragma once
#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class Connection;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QKeyEvent;
class QToolButton;
class Siparis_Penceresi;
class Ticari_Belge;
struct WindowRequest;

// The lowest purchase of an item: among the history rows with a supplier
// and a currency that Para knows, the lowest Fiyat × Para.Kur × Kat_Sayi
// (an empty factor counts as 1), the latest date among equal values.
struct En_Iyi_Fiyat {
  QString Firma_Kod;
  QString Firma_Adi;  // Musteri.Ad of the card whose Cari_Kod is Firma_Kod
  double Fiyat = 0;   // in its own currency
  QString Doviz;
  double TLFiyat = 0;  // in local money at today's rate, times the factor
};
std::optional<En_Iyi_Fiyat> En_Iyi_Fiyat_Bul(Connection& c, const QString& malKodu);

// "En İyi Alışları Tespit Et": every line of the open document takes its
// item's best purchase (a line whose item has none keeps what it had).
// One transaction; the current line kept. The progress is told before each
// line (k of n, "Mal_Kodu/Mal_Adi"). Returns the number of lines that took
// a price.
int En_Iyi_Alislari_Yaz(Ticari_Belge& belge,
                        const std::function<void(int k, int n, const QString& satir)>& ilerleme = {});

// "Satış Fiyatını Oranda Aktar": every line with a best price gets Fiyat =
// katsayi × A_Fiyat in A_Fiyat_Doviz, saved through the document's line
// rules, in one transaction with the header's totals once at the end; the
// lines without a best price are left alone and returned as "<code>
// <name>".
QStringList Fiyatlari_Aktar(Ticari_Belge& belge, double katsayi);

// One row of the quota status; an empty entry or exit is nullopt.
struct Kota_Satiri {
  QString Stok_Kodu, Stok_Adi;
  std::optional<double> Giris, Cikis;
  double Kota = 0;
  double Kalan = 0;
};
// The quota status of account cariKod for the items of document kayitNo.
QVector<Kota_Satiri> Kota_Durumu(Connection& c, qint64 kayitNo, const QString& cariKod);

// "Kota Olarak Yansıt": order kayitNo's line quantities, in their items'
// base units, added to the quotas of account cariKod (a row made for an
// item without one), and the order marked with the account's code; one
// transaction. An order marked already is refused. The units are converted
// through the data module (TDataModule1::Birim_Cevir), on its connection.
void Kota_Olustur(Connection& c, qint64 kayitNo, const QString& cariKod, const QString& cariAdi);

class TFormEn_Iyi_Alis : public QDialog {
  Q_OBJECT

 public:
  enum class Gorev { Kota_Durumu, En_Iyi_Alis, Kota_Olustur };
  // belge: the order window's open document, for the best prices.
  TFormEn_Iyi_Alis(Gorev gorev, Ticari_Belge* belge, QWidget* parent = nullptr);

  const Gorev gorev;
  // The document the quota tasks work on and its account.
  qint64 En_Iyi_Alis_Kayit_No = 0;
  QString En_Iyi_Alis_Cari_Kod;

  QLabel* Label1;  // the line being worked on
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn1;       // "En İyi Alışları Tespit Et"
  QPushButton* BitBtn3;       // "Satış Fiyatını Oranda Aktar"
  QCheckBox* CheckBox1;       // "Katsayı İle Aktar"
  QLineEdit* dxCalcEdit1;     // the factor, "1" at first
  QPushButton* BitBtn4;       // "Stok Kotasını Geçenleri Liste"
  QLineEdit* Edit1;           // the account's name
  QLineEdit* Edit2;           // its code, hidden
  QToolButton* SpeedButton1;  // the account search
  QPushButton* BitBtn5;       // "Kota Olarak Yansıt"
  QPushButton* BitBtn2;       // "Kapat" (also Esc)
  QTableWidget* StringGrid1;  // "Ürün Kodu", "Ürün Adı", "Giriş", "Çıkış", "Kalan", "Kota"

  void BitBtn1Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void SpeedButton1Click();

 protected:
  // F5 is the account search while it is enabled.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void centre();
  Ticari_Belge* belge_;
};

// The order window's "En İyi Alış Takibi", "Stok Kota Tablosu" and "Kota
// Tablosu Oluştur": what is typed saved, then the dialog by name with the
// task; after the quota creation the window shows the order again.
void En_Iyi_Alis_Ac(Siparis_Penceresi& window, TFormEn_Iyi_Alis::Gorev gorev);

// The factory of "TFormEn_Iyi_Alis": the task by the request's mode, the
// order window that owns it for the best prices, key and extra["Cari_Kod"]
// (else the header's account) for the quotas.
QWidget* En_Iyi_Alis_Penceresi(const WindowRequest& request);
