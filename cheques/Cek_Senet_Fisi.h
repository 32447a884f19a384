// A cheque and note slip of one kind, headless: the slip windows
// (cheques/CekSenetFis.h and the windows of each kind) bind their controls
// to its datasets, and the tests drive it alone.
//
// The datasets are the window's own (header of the kind, its lines, rate
// rows and cards), wired with the rules every slip shares
// (data/Cek_Senet.h: card moves, Cari row, voucher lines, totals, deletes)
// and with the entry rules of the slip windows:
// - a new slip: today as date and due date, the kind, a unique link text,
//   the company's document currency (Sistem.Islem_Kur) at its rate, and
//   the kind's own defaults; its rate rows are made when it is first saved;
// - protections: a slip made from an invoice (Fatura_Islem_No > 0) and its
//   lines (Kapali_Fat_Islem > 0) are changed only through the invoice; a
//   line whose card moved on through a later slip (a used line) is neither
//   edited nor deleted, and a slip holding one is not deleted and keeps its
//   date; each refusal is a UserError with the window's text and caption,
//   thrown before anything is written;
// - a line's checks before its save (a card number and an amount above 0,
//   "Girilen Kaydı Lütfen Kontrol Ediniz...!"), the columns it takes from
//   the slip (CekSenet, Car_Kod, Tarih, Islem_No);
// - the header's after-save: rate rows made or kept in step, open-item
//   links dropped on a currency or account change, every line posted again
//   on a rate, date, account or currency change;
// - the amounts (Tutar_Hesapla) and conversions (Kur_Cevir) by the slip's
//   rate rows.
//
// Every save or delete is one transaction with all it writes; a refusal
// or failure leaves the database as it was.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/Dataset.h"

class Connection;
struct Cek_Senet_Seti;

// The refusal of a line while the slip names no account.
inline const QString kHesapSeciniz = QStringLiteral("Cari Hesap Seçiniz...!");

// What one slip kind adds to the shared rules. Every hook may be empty.
struct Cek_Senet_Fis_Turu {
  QString Islem_Turu;      // the header's kind ("Çek Alınması", ...)
  QString Evrak_Kelimesi;  // the lines' CekSenet ("Çek" or "Senet")
  QString Giris_Basligi;   // caption of a refused line ("Çek Giriş İşlemi")
  // Caption of a line refused for its missing card number; empty:
  // Giris_Basligi.
  QString Portfoy_Basligi;
  // A new line copies the header's Muhasebe_Kodu into Krs_Muhs_Kodu
  // (receive slips) or into Muhasebe_Kodu (give slips).
  bool Alis = true;
  // Whether a line is refused as linked by its own Kapali_Fat_Islem alone
  // (the note give slip): a line of a slip made from an invoice that is not
  // itself linked may be edited. Otherwise the slip's Fatura_Islem_No
  // refuses every line's edit too. New lines, the account and the slip's
  // own edit stay refused on a linked slip either way.
  bool Satir_Baglantisi_Yalniz = false;
  // The movement text a line gives its card (the line's Islem_Turu), from
  // the card (DataModule2->ADOQueryPortfoy, positioned on it) and the
  // header: "Çek Portföye Alındı", "Çek Geri Alındı,Portföyde", ...; empty
  // hook: the kind. A null text leaves the line's text as it is.
  std::function<QString(Dataset& card, Dataset& header)> Hareket_Metni;

  // Extra defaults of a new header (a slip number, ...), on the new row.
  std::function<void(Dataset& header)> Baslik_Varsayilan;
  // Extra steps before the header is saved (after its kind is set); the
  // save's transaction is open.
  std::function<void(Dataset& header)> Baslik_Kaydedilecek;
  // Extra defaults of a new line, on the new row.
  std::function<void(Dataset& line, Dataset& header)> Satir_Varsayilan;
  // Extra steps before a line is saved (after the shared checks).
  std::function<void(Dataset& line, Dataset& header)> Satir_Kaydedilecek;
  // The line's Cari row; empty: the receive or give row by the kind.
  std::function<void(Cek_Senet_Seti&)> Cari_Yaz;
  // The card's Yer, the slip's totals and the extra steps before a line's
  // delete: handed to the slip's set (data/Cek_Senet.h).
  std::function<QString(Cek_Senet_Seti&)> Yer;
  std::function<void(Cek_Senet_Seti&)> Toplam_Yaz;
  std::function<void(Cek_Senet_Seti&)> Satir_Silinecek;
  // A settlement slip (collection, bounce, payment) rather than a receive
  // or give slip:
  // - the header names no account: a line takes its card's kind word
  //   (CekSenet := Evrak_Turu) and last debtor (Car_Kod := Son_Borclu)
  //   when its number is taken, and keeps them at its save;
  // - a line taking a card takes, when its Krs_Muhs_Kodu is empty, the
  //   Muhasebe_Kodu of the line the card last moved with (Karsi_Kod_Getir);
  // - a line whose card moved on through a later slip may still be edited
  //   and deleted (the card is then left alone), and the slip date stays
  //   editable;
  // - a line is refused while no slip is saved ("Önce Yeni (F8) ile bir
  //   fiş açınız...!"), since there is no account to ask for.
  bool Kapanis = false;
  // Whether a card (the shared card dataset, DataModule2->ADOQueryPortfoy,
  // positioned on it) may be taken by a line of this slip; empty: by the
  // transition table (portfoyKabul).
  std::function<bool(Dataset& card)> Kart_Kabul;
  // Whether a number not on file opens the new-card dialog (receive
  // slips) rather than the portfolio picker.
  bool Yeni_Kart = false;
  // A replicated card (Evrak_Cogalt) before its save: `kaynak` is the
  // source card (read only), `kopya` the new card being appended, already
  // holding its number, the copied fields, its due date and Cek_no, and
  // the owner and document type of the kind's row of the card transitions
  // (the source's where the row names none). The give slips make their own
  // cheques here (Evrak_Sahibi "BÇ", the source's Banka_Kodu).
  std::function<void(Dataset& kaynak, Dataset& kopya)> Kopya_Hazirla;
};

class Cek_Senet_Fisi {
 public:
  // The datasets on the company connection, linked header → lines, rate
  // rows and cards, with the rules wired; nothing is opened.
  Cek_Senet_Fisi(Connection& connection, Cek_Senet_Fis_Turu tur);
  ~Cek_Senet_Fisi();
  Cek_Senet_Fisi(const Cek_Senet_Fisi&) = delete;
  Cek_Senet_Fisi& operator=(const Cek_Senet_Fisi&) = delete;

  Dataset TableCek_Senet;        // the kind's slips, by Kayit_no
  Dataset TableCek_Senet_Alt;    // the current slip's lines, by PortFoy
  Dataset TableCek_Senet_Doviz;  // its rate rows
  Dataset ADOQueryPortfoy;       // its cards (read only)

  const Cek_Senet_Fis_Turu& tur() const;
  Cek_Senet_Seti& seti();

  // Opens the datasets on the kind's slips, on the last one.
  void Ac();
  // Stands on slip `kayitNo` and, when above 0, its line `satirNo`. False
  // when the slip is not one of the kind's.
  bool Evrak_Ac(qint64 kayitNo, qint64 satirNo = 0);

  // The slip number shown; 0 when none or still being entered.
  qint64 kayitNo() const;
  // A slip made from an invoice / a line made from an invoice payment.
  bool Bagli_Fis() const;
  bool Bagli_Satir() const;
  // The current line's card has moved on through a later slip line.
  bool Kullanilan_Satir() const;
  // No line of the slip is used (a slip without lines: true).
  bool Satirlar_Son_Hareket_Mi();
  // Whether the slip date may be edited: a new slip, or no used line.
  bool Tarih_Duzenlenebilir() const;

  // Form state, as the window shows and sets it.
  QString Fis_Durumu;  // "Yeni" after Yeni, "Degis" once a slip goes into edit
  double Eski_Kur = 0;
  QDateTime Eski_Tarih;
  QString Eski_Car_Kod, Eski_Doviz;
  // The card whose dialog is open (F7): the line's number check and the
  // used-line check stand aside while it is set.
  QString Kart_Acik;
  bool Toplam_Hesaplaniyor = false;
  bool Yeniden_Hesaplaniyor = false;

  // A new slip: what is pending is saved first (a refusal stops it), then
  // the header is appended with its defaults.
  void Yeni();
  // The account chosen in the account picker (Cari_Bilgilerini_Al): the
  // header goes into edit when browsed; an empty Doviz keeps the slip's
  // currency. A linked slip refuses.
  struct Hesap {
    QString Musteri_No, Cari_Kod, Ad, Soyad, Tel, Muhasebe_Kodu, Doviz;
  };
  void Hesap_Aktar(const Hesap& hesap);
  // Saves the header when pending, then the line when pending.
  void Kaydet();
  // Drops what is pending in the header and the line.
  void Iptal();
  // Appends a line (the header saved first); refuses on a linked slip or
  // without a slip ("Cari Kod Belirlemeden İşlem Yapamazsınız...!").
  void Satir_Ekle();

  // What typing a card number into the current line's PortFoy found. The
  // line is put into edit (a used or linked line refuses) and takes the
  // number; a card taken gives the line Cek_Senet_Numara and Sira_No (the
  // card's), Islem_Turu and Aciklama (Hareket_Metni) and its amounts. The
  // line's own card typed again keeps the line's movement.
  enum class Evrak_Sonucu {
    Kabul,  // taken: the line carries the card and its amounts
    Secim,  // the card is not one the slip takes: field emptied, picker;
            // a number not on file (a receive or give slip that makes no
            // cards) stays
    Yeni,   // not on file and the slip makes cards: new-card dialog
    Yok,    // nothing done (empty number, Kart_Acik set); on a settlement
            // slip also a number not on file: it stays, the line's TLTutar
            // and Donusen_Tutar go to 0
  };
  Evrak_Sonucu Portfoy_Yaz(const QString& no);
  // Why the last Portfoy_Yaz refused its card when the card is of the
  // other document type than the slip's (a note typed on a cheque slip):
  // the text and caption to show before the picker; empty otherwise.
  QString Ret_Nedeni, Ret_Basligi;

  // Deletes the current line / the slip with all its lines, after the
  // protections (UserError); the window asks first.
  void Satir_Sil();
  void Fis_Sil();

  // The amount of currency `kaynak` in currency `hedef` by the slip's rate
  // rows: equal codes give the amount, an empty code 0; a slip without rate
  // rows (one being entered) converts at today's rates, a currency without
  // a row at the rates of the slip's date. A rate row of 0, or no rate at
  // all, refuses with UserError "Belirtilen Para Birimine Ait Bir Kur
  // Bulunamadı...!" ("Kur Giriş Hatası"): a save it runs in is rolled back.
  double Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar);
  // The current line's TLTutar and Donusen_Tutar from its card's amount.
  void Tutar_Hesapla();
  // The slip's Toplam_Tutar and Bordro_Yasi (nothing while Toplu_Islem).
  void Toplam_Hesapla();
  // One rate row per currency of Para (the slip's at the header's Kur).
  void Kurlari_Hazirla();
  // After the rate grid closed: the header's Kur from its currency's rate
  // row, and every line posted again.
  void Kurlar_Degisti();
  // Posts every line again (one transaction), then the totals once.
  void Satirlari_Yeniden_Hesapla();
  // Reads the slip's cards again.
  void Portfoy_Listesini_Yenile();

  // F4: `adet` copies of the current line's card, due `aralik` days apart
  // (copy k due source Vade + aralik × k), each a new card with the next
  // free number (Sonraki_Numara) and a new line of the slip taking it,
  // card and line saved in one transaction. A copy refused or failing
  // stops the run there and leaves the copies saved before it (the error
  // is thrown on). Toplu_Islem is set for the run; the totals are computed
  // once at the end. Refuses on a linked line or slip, a line being
  // edited, or without a line. Returns the numbers made.
  QStringList Evrak_Cogalt(int adet, int aralik);
  // The number after `no` in the series of copies of `kaynak`: a whole
  // number plus one in its own width ("1001" → "1002", "0012" → "0013");
  // any other number the source followed by a running suffix from `ek`
  // ("A12" → "A121", then "A122"; `ek` counts up).
  static QString Sonraki_Numara(const QString& kaynak, const QString& no, int& ek);

 private:
  struct State;
  std::unique_ptr<State> s_;
};
