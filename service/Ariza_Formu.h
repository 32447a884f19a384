// One open repair form (technical service) without its window: the header
// row in Ariza_Form (one kind at a time, "Gelen Ariza" or the outgoing
// kind), its child lists as datasets on the company connection, and the
// rules the repair windows share, carried by the datasets' events.
//
// A window drives it like this:
//
//   Ariza_Formu form(DataModule1->ADOZNT);       // incoming forms
//   form.Turu_Ac();                               // the kind's forms
//   form.TableAriza_Form.append();                // defaults are set
//   form.TableAriza_Form.field("Musteri_no").setValue(no); ...
//   form.TableAriza_Form.post();                  // the whole save
//   form.TableTeknik_Servis.edit(); ... post();   // a service: totals follow
//   form.TableAriza_Form.deleteRecord();          // the form with every child
//
// The details follow the current header (or, for the technician periods,
// the current service row; for the staff of a line, the current line) and
// are read again whenever it moves or is saved.
//
// One header save is one transaction: the header row, its number (drawn
// from Baslangic.Ariza_Form_No while Ariza_Form_No is not above 0), its
// rate rows (one per Para currency at the first save, kept afterwards), one
// service row per defined service fee, the closing of services and lines
// when the form is completed, and its money movement (one Cari row keyed by
// Cari_Kod + Kayit_no + "ARI": the advance into the cash desk and the whole
// charge to the customer; only the advance where the repairs are charged
// through their invoice, Sistem.Tkn_Srv_Snr_Ftr "True"; nothing once the
// form's invoice exists, which carries the advance as its down payment).
// A delete takes the movement and the nine child lists with the header in
// one transaction; a form named by an invoice (Satis_Islem.Ariza_Relation)
// is refused naming the invoice.
//
// The after-save of the header and the delete run as the operation
// Ariza_Islemde (Islem): while it runs the child lists' own rules (totals
// after a service row is written) are left out.
#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

#include "platform/Dataset.h"

class Connection;

// A service row's amounts from its price: net, VAT and gross. A price
// whose VAT state is "Dahil" includes the VAT; any other state adds it.
struct Hizmet_Tutari {
  double Birim_Miktar = 0;
  double Kdv_Miktar = 0;
  double Toplam_Miktar = 0;
};
Hizmet_Tutari hizmetTutari(double ucret, double kdvO, const QString& kdvDurum);

// A charge by the hour or by the kilometre: quantity × rate, with the VAT
// added when the VAT state is "Dahil Değil".
double saatlikUcret(double miktar, double birimUcret, const QString& kdvDurum, double kdvO);

class Ariza_Formu {
 public:
  // The datasets on the connection for the forms of one kind; nothing is
  // opened. The kind becomes Islem_Turu of every new header and line.
  explicit Ariza_Formu(Connection& connection, const QString& islemTuru = {});
  ~Ariza_Formu();
  Ariza_Formu(const Ariza_Formu&) = delete;
  Ariza_Formu& operator=(const Ariza_Formu&) = delete;

  Connection& connection() const { return c_; }
  const QString& islemTuru() const { return tur_; }

  // Header "Select * From Ariza_Form Where Islem_Turu=:Islem_Turu"; the
  // calculated Toplam_Bedel = Servis_Ucr + Teknik_Servis_Bedeli +
  // Srv_Ucreti + Yol_Ucreti; the customer's Vade_Opsiyon looked up.
  Dataset TableAriza_Form;
  // Item lines (Sira_No = Kayit_no).
  Dataset TableAriza_Alt;
  // The form's own rates (Islem_no = Kayit_no).
  Dataset TableAriza_Kur;
  // Items left with the product (Sira_No = Kayit_no).
  Dataset TableAriza_Emanet;
  // Services (Islem_no = Kayit_no), ordered by Servis_Adi.
  Dataset TableTeknik_Servis;
  // Technician periods of the current service row (Islem_no = its Kayit_no).
  Dataset TableTeknik_Personel_Mesai;
  // Parts (Islem_No = Kayit_no).
  Dataset TableAriza_Kll_Dgst;
  // Expenses and notes (Islem_no = Kayit_no).
  Dataset TableAriza_Masraf;
  // Vehicle trips (Islem_No = Kayit_no).
  Dataset TableServis_Arac_Kll;
  // Staff of the current item line (Islem_No = its Kayit_no).
  Dataset TableAriza_Alt_Pers;
  // The customer cards the header's looked-up Vade_Opsiyon (by Musteri_no)
  // comes from; read again by Turu_Ac.
  Dataset ADOQueryMusteri_Bilgi;
  // The staff table the header's looked-up Personel_Ad and Personel_Soyad
  // (Eleman_Adi, Eleman_Soyadi by Personel = Eleman_Kodu) come from; read
  // again by Turu_Ac.
  Dataset ADOQueryPersonel;

  // Opens the forms of the kind, ordered by Kayit_no, with their details.
  void Turu_Ac();
  // Another kind (an empty one is ignored): new headers and lines take it;
  // an open header is opened again on its forms. Not while a header is
  // typed.
  void setIslemTuru(const QString& islemTuru);
  // Opens the kind's forms and stands on the form kayitNo; false when the
  // kind has no such form.
  bool Kayit_Ac(qint64 kayitNo);
  // The current header's key; 0 without a saved header.
  qint64 kayitNo() const;

  // --- Operations -------------------------------------------------------
  // Ariza_Islemde: held while the header's after-save or the delete writes
  // the child lists.
  class Islem {
   public:
    explicit Islem(Ariza_Formu& form) : f_(form) { ++f_.islemde_; }
    ~Islem() { --f_.islemde_; }
    Islem(const Islem&) = delete;
    Islem& operator=(const Islem&) = delete;

   private:
    Ariza_Formu& f_;
  };
  bool Ariza_Islemde() const { return islemde_ > 0; }

  // The amount, given in kaynak, in hedef with the form's rate rows
  // (Ariza_Kur): same code: the amount; an empty code: 0; a form not saved
  // yet: the current rates of Para. A rate row of 0 for either currency is
  // refused with "Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"
  // (caption "Kur Giriş Hatası").
  double Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar);
  // One rate row per Para currency the form lacks, at Para's rate; rows
  // already written keep their rate.
  void Kurlari_Doldur();
  // One service row per service fee whose code the form has no row for.
  void Servis_Ekle();
  // Sums the item lines and the service rows into the header's Servis_Ucr,
  // Teknik_Servis_Bedeli, Servis_Kdv, Servis_Tutar, Srv_Suresi and
  // Srv_Fat_Suresi; a browsing header is saved, one in editing keeps
  // editing. Not while Ariza_Islemde.
  void Toplamlari_Hesapla();
  // The periods of the current service row into its Hiz_Saat and Hiz_dk.
  void Mesai_Topla();
  // The kilometres of the form's trips into the header's Yol_Suresi.
  void Km_Topla();

  // The customer chosen in the customer and address search into the header
  // being typed: the card's number, code, names, tax office and web, with
  // the card's contact and address, or, for a chosen extra address (its
  // Kayit_no above 0), that address's and its Adres_Kayit_No;
  // Kalan_Vade_Tar is today plus the card's Vade_Opsiyon days. False when
  // no header is being typed or the row names no customer.
  bool Musteri_Doldur(const QVariantMap& row);

  // The key of the form's money movement: Cari_Kod + Kayit_no + "ARI".
  QString hareketAnahtari() const;
  // The Kayit_No of the invoice naming the form; 0 when none.
  qint64 faturaKayitNo(qint64 kayitNo) const;

 private:
  void wireHeader();
  void wireDetails();
  void newHeader(Dataset& h);
  void headerBeforePost(Dataset& h);
  void headerAfterPost(Dataset& h);
  void headerBeforeDelete(Dataset& h);
  void totalsInto(Dataset& h, qint64 key);
  void writeMovement(Dataset& h, qint64 key);
  void takeWarning(Field& malKodu);
  void toServisYerImi();
  // Writes the header's changed values: a browsing header is saved.
  template <class Set>
  void writeHeader(Set&& set);

  Connection& c_;
  QString tur_;
  int islemde_ = 0;
  // Servis_Yer_Imi: the service row (Kayit_no) the list stood on when the
  // header's edit began; 0 when free.
  QVariant servisYerImi_;
};
