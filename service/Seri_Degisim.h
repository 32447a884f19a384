// "Yeni Seri Numaralı Ürünle Değişim": a faulty serial-numbered unit a
// customer brought back (the current item line of an open incoming repair
// form) is exchanged for another unit, either one the supplier sent in its
// place (the box "Alınan Firmadan Ürünü Değiştirildi" ticked) or one taken
// from the firm's own stock (the box clear). The serial records are
// rewritten so that the customer's sale carries the new serial, and the
// exchange is noted on the repair line.
//
// Opened by name, modally, by the repair tracking window's "Ürün Değişim"
// (which allows it only for a line whose sale the serial lookup found and
// sends exactly this request):
//
//   WindowRequest r{QStringLiteral("TFormSeri_Degisim")};
//   r.showing = Showing::Modal;
//   r.owner = trackingWindow;                 // a repair window above it
//   r.key = line Kayit_no;                    // Ariza_Alt.Kayit_no
//   r.extra["Sira_No"] = form Kayit_no;       // Ariza_Form.Kayit_no
//   r.extra["Mal_Kodu"], r.extra["Mal_Adi"], r.extra["Seri_No"];  // of the line
//   r.extra["Car_Kod"] = header Car_Kod;      // the customer's account code
//   windows::exec(r);                         // nothing handed back
//
// A value the request leaves out is taken from the form's current line and
// header. Without a repair window above the owner the window does not
// open; nor while the form's header or line is being typed.
//
// With K the stock code, E the faulty serial, Y the new one and C the
// account code, "Ürün Değiştir" (Enter on it):
// - an empty Y does nothing;
// - the register Barkod decides whether Y may be used: from the supplier Y
//   must be new to it (and, under the newer serial scheme, to Seri_No_Yeni
//   as well): "Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!"
//   ("Seri No"); from own stock Y must be a unit of K in stock (Durum
//   "True"): " Seri Numarasına Rastlanamadı...!" ("Olmayan Stok") for an
//   unknown Y, "Belirtilen Seri Nosu Daha Önce Farklı Bir Mal İçin
//   Kullanılmıştır...!" ("Seri No") for a unit of another item, Y + " Seri
//   Numaralı Mal Stokta Kalmadı...!" ("Seri No") for one sold already;
//   and the faulty unit must not be in stock already (exchanged before):
//   E + " Seri Numaralı Mal Zaten Stokta...!" ("Seri No");
// - "Seri Numarasını Değiştirmek İstediğinize Eminisiniz...?" ("Değişim");
//   No stops;
// - then, in one transaction with every value bound: the movement rows of
//   the scheme in use (Seri_no, or Seri_No_Yeni when Sistem.Seri_no_Yeni is
//   "True") of E for K take Y: every one from the supplier, only those of
//   customer C from own stock; from the supplier the register row and every
//   repair line of E for K take Y; from own stock Y is sold with the sale
//   values of E's register row (price, currency, local amount; 0 and empty
//   without a card or a row) and the line's sale line (Satis_Islem_No), and
//   only then E returns to stock unsold; the repair line's Aciklama becomes
//   E + " Seri Numaralı Ürün " + Y + " Ürünüyle Değiştirildi" through the
//   form's line, so the form's rules run. A failure anywhere leaves nothing.
#pragma once
#include <QDialog>
#include <QString>

class Ariza_Formu;
class Connection;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct WindowRequest;

// The repair line an exchange works on.
struct Seri_Degisim_Satiri {
  qint64 formKayitNo = 0;   // Ariza_Form.Kayit_no
  qint64 satirKayitNo = 0;  // Ariza_Alt.Kayit_no
  QString malKodu;          // the stock code
  QString malAdi;           // shown only
  QString seriNo;           // the faulty serial
  QString carKod;           // the customer's account code (the header's Car_Kod)
};

// The line of a request: what it names, the rest from the form's current
// line and header.
Seri_Degisim_Satiri seriDegisimSatiri(Ariza_Formu& form, const WindowRequest& request);

// Whether yeniSeri may replace the line's serial; a refusal is thrown as a
// UserError with its message and caption.
void Seri_Degisim_Kontrol(Connection& connection, const Seri_Degisim_Satiri& satir, const QString& yeniSeri,
                          bool saglayicidan);

// The exchange itself (after the checks and the question), one transaction.
void Seri_Degistir(Ariza_Formu& form, const Seri_Degisim_Satiri& satir, const QString& yeniSeri, bool saglayicidan);

class TFormSeri_Degisim : public QDialog {
  Q_OBJECT
 public:
  TFormSeri_Degisim(Ariza_Formu& form, const Seri_Degisim_Satiri& satir, QWidget* parent = nullptr);

  // "Ürün Değiştir": the checks, the question and the exchange.
  void BitBtn1Click();

  QLabel* LabelStok_Kodu = nullptr;  // the stock code (blue, bold)
  QLabel* LabelStok_Adi = nullptr;   // the item's name (blue, bold)
  QLabel* LabelSeri_No = nullptr;    // the faulty serial (red, bold)
  QLabel* LabelCari_Kod = nullptr;   // the customer's account code, hidden
  QLineEdit* Edit1 = nullptr;        // the new serial
  QCheckBox* CheckBox1 = nullptr;    // "Alınan Firmadan Ürünü Değiştirildi"
  QPushButton* BitBtn1 = nullptr;    // "Ürün Değiştir"
  QPushButton* BitBtn2 = nullptr;    // "Kapat"

 protected:
  // Enter moves on (and presses a focused button), Up and Down move between
  // the controls, Esc closes.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Ariza_Formu& form_;
  Seri_Degisim_Satiri satir_;
};
