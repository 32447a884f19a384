// The bounced and protested documents slip ("Karşılıksız Çek-Senet", the
// window "Karşılıksız-Protesto"): customer cheques that came back unpaid and
// customer notes that were protested. Each line names one document of the
// portfolio (state "P", owner "MÇ" or "MS"); saving it moves the card to
// "K" with the movement text "Karşılıksız Çek" or "Karşılıksız Senet"
// (the card's Yer stays as it was), writes one Cari row that takes the
// document out of the customer's cheque or note balance, and, with both
// account codes typed in the grid, the line's voucher pair (Muhasebe_Kodu
// debited, Krs_Muhs_Kodu credited). No money moves: the row has no cash,
// bank or account side. Deleting the line gives the card back to "P".
//
// The header names no account: each line carries the customer its document
// came from (the card's last debtor) and, when empty, takes as its credit
// code the debit code of the movement the document came from. F6 opens the
// slip's rates; every line is posted again at the rates given there.
#pragma once
#include <QString>
#include <QVector>

#include "cheques/CekSenetFis.h"

struct Cek_Senet_Seti;
struct WindowRequest;

// The movement text of a card of document type `evrakTuru`: "Karşılıksız
// Çek" for a cheque, "Karşılıksız Senet" for a note, a null text for any
// other type (the line keeps its text).
QString Karsiliksiz_Hareket_Metni(const QString& evrakTuru);

// The line's Cari row (key Cek_Senet_Cari_Anahtari), for the current line
// of the set: B_A "A", the line's customer (Car_Kod) and link text
// (Alt_Hesap), the document's amount credited on the cheque side
// (Cek_Alacak, Odeme_Ces "Çek") or the note side (Senet_Alacak, "Senet") by
// the line's Islem_Turu, its local value and currency; the document's
// number, bank, branch, drawer, place, own number and maturity (Vade_Tar);
// Ana_Table the line's own Kayit_No. Odeme, Alt_Table, Kasa_Kodu and the
// account, cash and bank sides are not written.
void Karsiliksiz_Cari_Yaz(Cek_Senet_Seti& s);

// The slip's Toplam_Tutar (sum of the lines' TLTutar) and Bordro_Yasi
// (the lines' ages weighted by TLTutar; 0 without an amount); the header is
// saved with them unless it is being edited.
void Karsiliksiz_Toplam_Yaz(Cek_Senet_Seti& s);

// The kind of the slip for the model (cheques/Cek_Senet_Fisi.h): a
// settlement slip (Kapanis) whose lines default to CekSenet "Çek", Mas_Dov
// and Mas_Yuk_Dov the company's document currency, Mas_Ode_Sek "Kasa" and
// Mus_Mas_Yuk "Hayır"; movement text Karsiliksiz_Hareket_Metni; the Cari
// row Karsiliksiz_Cari_Yaz; the totals Karsiliksiz_Toplam_Yaz; Yer left
// alone.
Cek_Senet_Fis_Turu karsiliksizTuru();

// The entry rules the model of the kind adds on its lines, called once
// after the model is made: the typed account codes (Muhasebe_Kodu,
// Krs_Muhs_Kodu) are checked against the chart (data/Hesap_Plani.h).
void Karsiliksiz_Kurallari(Cek_Senet_Fisi& fis);

class TFormKarsiliksizCek : public TFormCekSenetFis {
  Q_OBJECT

 public:
  TFormKarsiliksizCek();
  ~TFormKarsiliksizCek() override;
  static QWidget* create(const WindowRequest& request);

  // "Kur Bilgileri (F6)": the slip's rates, then every line posted again.
  QPushButton* BitBtnKur = nullptr;
  // The header's "Özel Kod" (Kod) and "Belge No" (Belge_No).
  DBEdit* DBEditKod = nullptr;
  DBEdit* DBEditBelge_No = nullptr;

 protected:
  bool Hesap_Var() const override { return false; }
  bool Kur_Penceresi_Var() const override { return true; }
  void Ust_Panel_Ekle(QGridLayout* grid, QWidget* box) override;
  QVector<GridColumn> Sutunlar() const override;
  void Ust_Butonlari_Ayarla(bool browsing) override;
  void Baslik_Ayarla() override;
  // F5 on the header's description: the description editor; elsewhere as
  // the base window (card picker, description, chart picker on the codes;
  // the picker's code taken on a saved line too).
  void Secim_Yap() override;
  // F6 only while its button is enabled (the slip and its line browsed).
  void Kurlar() override;
  void Alt_Butonlari_Ayarla(bool browsing) override;
  // No replicate (F4) on this slip.
  void Cogalt() override {}
};
