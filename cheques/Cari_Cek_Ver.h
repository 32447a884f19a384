// The give slips: cheques (TFormCari_Cek_Ver, "Cari Çek Verilmesi") and
// notes (TFormCari_Senet_Ver, cheques/Cari_Senet_Ver.h) handed to a
// current account. Each line names one document: a customer's document
// from the portfolio endorsed to the account ("Çek Ciro Edildi") or handed
// back to the account it came from ("Çek Geri Verme"), or an own document
// issued to it ("Çek Verildi"). Saving the line gives the card state "C"
// with the account as its last debtor, debits the account and credits the
// cheque side of one Cari row (data/Cek_Senet.h, the give row), and, with
// both codes known, writes the line's voucher lines: the account's code
// debited, the code the document was held under credited.
//
// The texts of the two slips differ only in their words; the window and its
// rules are one class, TFormCari_Evrak_Ver, on a Verme_Metinleri.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "cheques/CekSenetFis.h"

class Connection;
class Dataset;
struct WindowRequest;

// What a give slip says and writes, by its document type.
struct Verme_Metinleri {
  QString Islem_Turu;   // the slip kind: "Çek Verilmesi"
  QString Evrak;        // the document type and the lines' CekSenet: "Çek"
  QString Sahip;        // owner of the firm's own documents: "BÇ"
  QString Verildi;      // an own document issued: "Çek Verildi"
  QString Ciro_Edildi;  // a customer's document endorsed on: "Çek Ciro Edildi"
  QString Geri_Verme;   // handed back to its account: "Çek Geri Verme"
  // The first receipt's text the portfolio list looks for (a document
  // received from the slip's account exactly once goes back to it); empty:
  // the list decides by the last debtor alone.
  QString Portfoye_Alindi;
  QString Baslik;         // the window's caption: "Cari Çek Verilmesi"
  QString Yas_Etiketi;    // the line age's label: "Çek Yaşı"
  QString Verme_Basligi;  // caption of a line saved without a number: "Çek Verme İşlemi"
  QString Giris_Basligi;  // caption of a line saved without an amount: "Çek Giriş İşlemi"
  // A replicated own document keeps the source's bank account (cheques) or
  // its guarantor and stamp duty (notes); the rest of those columns start
  // empty.
  QStringList Kopya_Alanlari, Bos_Alanlar;
  QString Sablon;  // the print template's base name; empty: not printed
};
const Verme_Metinleri& cekVermeMetinleri();
const Verme_Metinleri& senetVermeMetinleri();

// The slip kind of the model (cheques/Cek_Senet_Fisi.h) for a give slip:
// the header's code goes into the line's debit code, the card check is the
// transition table's (a document in the portfolio, or an own one never
// moved, of the slip's document type), a number not on file makes an own
// document, the movement text is Verme_Hareketi, each line takes its
// credit code (Alacak_Kodu_Al) before its save, and a replicated card is an
// own document (the transition table's owner) with Kopya_Alanlari of the
// source and Bos_Alanlar empty.
Cek_Senet_Fis_Turu vermeTuru(const Verme_Metinleri& m);

// The movement text of a document of owner `sahip` and last debtor
// `sonBorclu` given to account `carKod`: an own document is issued, one
// whose last debtor is the account goes back, any other is endorsed.
QString Verme_Hareketi(const Verme_Metinleri& m, const QString& sahip, const QString& sonBorclu, const QString& carKod);

// The same for a document chosen from the portfolio list: besides the last
// debtor, a customer's document the account handed in exactly once (one
// Portfoye_Alindi line of the card naming the account) goes back to it;
// none or several such lines endorse it.
QString Secilen_Verme_Hareketi(Connection& c, const Verme_Metinleri& m, const QString& portfoy, const QString& sahip,
                               const QString& sonBorclu, const QString& carKod);

// The line's credit code (Krs_Muhs_Kodu): the debit code (Muhasebe_Kodu)
// of the movement the line's document came from, that is the line its
// Cek_Senet_Numara names (the card's last movement when the document was
// put into the line), never the line itself. No such line, or one without
// a code, leaves the code as it is. Reading the line the document came
// from, not the card's current last movement, keeps the code when the
// line is posted again after the document moved on.
void Alacak_Kodu_Al(Connection& c, Dataset& line);

// The give slip window of either document type.
class TFormCari_Evrak_Ver : public TFormCekSenetFis {
  Q_OBJECT

 public:
  const Verme_Metinleri& metinler() const { return m_; }

 protected:
  explicit TFormCari_Evrak_Ver(const Verme_Metinleri& m);
  // Istekle_Ac, then the window's own label texts.
  static QWidget* Verme_Ac(TFormCari_Evrak_Ver* window, const WindowRequest& request);

  // "Cari Çek Verilmesi", with " { Bağlantı Fişi }" for a slip made from
  // an invoice.
  void Baslik_Ayarla() override;
  // A number not on file: the own document typed into its card dialog; once
  // saved, the slip and the line are saved at once.
  bool Yeni_Kart(const QString& no) override;
  // A document chosen from the list: the list's movement text, then the
  // slip and the line are saved.
  void Portfoy_Secildi(const QVariantMap& secim) override;
  // The shared columns with the document's currency ("Döviz") after its
  // amount: a slip mixes documents of several currencies.
  QVector<GridColumn> Sutunlar() const override;
  // "Yazdır": the cheque slip's template; the note slip has none.
  QString Sablon_Adi() const override { return m_.Sablon; }

 private:
  const Verme_Metinleri& m_;
};

class TFormCari_Cek_Ver : public TFormCari_Evrak_Ver {
  Q_OBJECT

 public:
  TFormCari_Cek_Ver();
  static QWidget* create(const WindowRequest& request);
};
