// The pay slip (TFormCekOde, "Ödeme", kind "Çek-Senet Ödeme"): the firm
// pays its own cheques and notes, documents it issued and gave out earlier
// (owner "BÇ" or "BS", state "C"). Each line names one such document;
// saving it marks the card paid ("Ö", movement text the document kind +
// " Ödendi") and writes the line's Cari row: the document side debited
// (Cek_Borc or Senet_Borc) and the payment out of the bank account
// (Banka_Dahil, "Banka"), the cash desk (Kasa_Dahil, "Kasa") or both.
//
// The slip is the shared slip model (cheques/Cek_Senet_Fisi.h) with this
// kind, and a Cek_Odeme beside it that adds the bank account: its look-up
// (Banka, Sube and the account's currency ABanka_Kur on the header), the
// switches' required fields, the bank currency's rate (Banka_Doviz) kept in
// the slip's rate rows, the bank total and the re-post of every line when
// a switch or the bank rate changes. Both work headless:
//
//   Cek_Senet_Fisi fis(DataModule1->ADOZNT, cekOdemeTuru());
//   Cek_Odeme ode(fis);
//   fis.Ac();
//   fis.Yeni();
//   ode.Hesap_Aktar("TR-USD-1");   // Hesap_No and its rate
//   fis.Kaydet();
//   fis.Satir_Ekle();
//   fis.Portfoy_Yaz("B-1");
//   fis.Kaydet();
//
// A slip pays through at least one of the two: a slip saved with neither
// switch, a new one or a saved one unticked, is refused with a message (its
// lines would otherwise keep the amounts of the way they were paid before).
#pragma once
#include <QString>

#include "cheques/CekSenetFis.h"
#include "platform/Dataset.h"

class QCheckBox;
class QToolButton;
struct Cek_Senet_Seti;
struct WindowRequest;

// The pay slip's kind: its movement text, its Cari row, its totals (with the
// bank total) and the header's checks before a save.
Cek_Senet_Fis_Turu cekOdemeTuru();

// The current line's Cari row (key Cek_Senet_Cari_Anahtari): "S", the
// document side in the card's currency and in local currency, and the
// payment by the switches: the bank credit (and, with both switches, an
// equal bank debit) in the account's currency, the cash credit in the
// slip's currency, each with its local amount; the bank columns always name
// the account, its bank and branch.
void Cek_Odeme_Cari_Yaz(Cek_Senet_Seti& s);

// The slip's Toplam_Tutar and Bordro_Yasi as every slip has them, and
// Banka_Toplam: the lines in the bank account's currency while "Banka" is
// ticked, else 0.
void Cek_Odeme_Toplam_Yaz(Cek_Senet_Seti& s);

// The bank account and the switches on a pay slip's model. Made right after
// the model, before it opens.
class Cek_Odeme {
 public:
  explicit Cek_Odeme(Cek_Senet_Fisi& fis);
  ~Cek_Odeme();
  Cek_Odeme(const Cek_Odeme&) = delete;
  Cek_Odeme& operator=(const Cek_Odeme&) = delete;

  Cek_Senet_Fisi& fis;
  // The slip's bank account (Hesap_no rows): the header's looked-up Banka,
  // Sube and ABanka_Kur.
  Dataset ADOQueryHesap;
  // The accounts of the documents' last holders: the lines' AAd, ASoyad.
  Dataset ADOQueryCari;

  // The header's values when it was last put into edit (0 and empty for a
  // new slip): a save that changed one posts every line again.
  double Eski_Banka_Doviz = 0;
  QString Eski_Kasa_Dahil, Eski_Banka_Dahil;

  // The account chosen in the bank-account picker: the header goes into
  // edit when browsed, takes the account's number and, as Banka_Doviz, the
  // rate of its currency (the slip's rate row, else the company's rate in
  // Para; unchanged when neither has one).
  void Hesap_Aktar(const QString& hesapNo);
  // After the rates dialog: the header's Banka_Doviz (and Kur) follow their
  // currencies' rate rows, and every line is posted again, in one
  // transaction.
  void Kurlar_Degisti();
  // Reads the bank-account look-up and the holders' accounts again.
  void Hesaplari_Ac();

 private:
  void bankaKurunuEsitle();
  bool repostRunning_ = false;
};

// The pay slip window.
class TFormCekOde : public TFormCekSenetFis {
  Q_OBJECT

 public:
  TFormCekOde();
  ~TFormCekOde() override;
  static QWidget* create(const WindowRequest& request);

  Cek_Odeme ode;

  QCheckBox* DBCheckBox1 = nullptr;   // "Banka": Banka_Dahil
  QCheckBox* DBCheckBox2 = nullptr;   // "Kasa": Kasa_Dahil
  DBEdit* DBEditHesap = nullptr;      // "Hesap Numarası": Hesap_No, read-only
  QToolButton* SpeedButton6 = nullptr;  // the bank-account picker
  DBEdit* DBEditBanka = nullptr;      // "Banka": the account's bank, read-only
  DBEdit* DBEditSube = nullptr;       // "Şube": its branch, read-only
  DBEdit* DBEditBankaToplam = nullptr;  // "Toplam": Banka_Toplam, read-only
  DBEdit* DBEditKod = nullptr;        // "Özel Kod": Kod

  // The picker button: TFormBankaHesapAra; its choice through Hesap_Aktar.
  void Banka_Hesabi_Sec();

 protected:
  bool Hesap_Var() const override { return false; }
  void Ust_Panel_Ekle(QGridLayout* grid, QWidget* box) override;
  QVector<GridColumn> Sutunlar() const override;
  void Baslik_Ayarla() override;
  void Alt_Butonlari_Ayarla(bool browsing) override;
  bool Kur_Penceresi_Var() const override { return true; }
  void Kurlar() override;
  // No account boxes below the grid; the line buttons keep their names.
  bool Satir_Cari_Paneli_Var() const override { return false; }
  // Ctrl+Delete in the grid deletes the line as F10; the slip's delete
  // asks as a line's.
  bool Ctrl_Delete_Satir_Siler() const override { return true; }
  QString Sil_Sorusu() const override;
  // F5 and a double click pick only while the header is not being typed.
  void Secim_Yap() override;
  // The pay slip makes no copies.
  void Cogalt() override {}
};
