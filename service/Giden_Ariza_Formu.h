// An outgoing repair form ("Giden Arıza Formu"): the units sent to a
// supplier or an outside service, what it charges and what was paid in
// advance. The same tables as an incoming form (an Ariza_Form header, its
// Ariza_Alt lines and Ariza_Emanet accessories), with rules of its own in
// place of the incoming ones:
//
// - New header: Tarih today, both currencies the default document currency
//   (Sistem.Islem_Kur), Cari_Kod a stamp of the moment, Kasa_Kodu the
//   default cash desk. A changed Servis_Ucr_Doviz or Pesinat_Ucr_Doviz takes
//   its rate from the rate history (GecmisPara) on the header's Tarih; a
//   day without a row keeps the rate.
// - Save: checks 1-4 of Kaydet_Kontrol, then Kalan_Ucr = (Servis_Ucr ×
//   Servis_Ucr_Kur − Pesinat_Ucr × Pesinat_Ucr_Kur) / Servis_Ucr_Kur, and
//   the money movement keyed Cari_Kod + Kayit_no + "GARI": the supplier's
//   account credited with the whole fee and debited with the advance, the
//   cash desk paying the advance. All of it one transaction.
// - A header whose fee rate is not above 0 is never saved: neither by the
//   window nor by the fee total a line's save or delete posts (the
//   remaining fee would be divided by it).
// - Lines: defaults from the header; a line needs Mal_Adi and Ariza_Seb;
//   each save or delete sums the Ucret of the line's own form (its Sira_No)
//   into that header's Servis_Ucr and saves the header
//   (Servis_Ucreti_Topla). A line is saved or deleted only on the current,
//   saved and browsing header: a line being typed is saved before the
//   header moves or a new one is started, and a header being typed refuses
//   the line. A saved line with a
//   Yapilan_Islem that came from an incoming line (Gelis_Form) copies
//   Yapilan_Islem and Sonuc_Tar back into it. One transaction per save.
// - Shown beside the header: the supplier card's Ad, Soyad and Tel
//   (looked up by Musteri_no as Saglayici_Ad, Saglayici_Soyad,
//   Saglayici_Tel); beside a line the staff's Eleman_Adi and Eleman_Soyadi
//   (looked up by Personel = Eleman_Kodu).
// - Delete: the accessories, the movement and the lines with the header in
//   one transaction; the fee total does not run for the lines it removes, so
//   no movement is written again.
#pragma once
#include <optional>

#include "service/Ariza_Formu.h"

class Giden_Ariza_Formu : public Ariza_Formu {
 public:
  explicit Giden_Ariza_Formu(Connection& connection);

  // A save check that failed: its message, the caption of its box and the
  // field to put the focus on.
  struct Eksik {
    QString mesaj, baslik, alan;
  };
  // The four checks of a header save, in their order, on the header as
  // typed; nothing when it may be saved.
  std::optional<Eksik> Kaydet_Kontrol();

  // The remaining fee in the fee's currency; 0 for a rate not above 0.
  static double Kalan_Ucreti(double servisUcr, double servisKur, double pesinatUcr, double pesinatKur);
  // Servis_Ucr of the form siraNo := the sum of its lines' Ucret, the
  // header saved. The form must be the current header and not be typed
  // into (the line's checks see to it). Not while the delete runs.
  void Servis_Ucreti_Topla(qint64 siraNo);
  // The key of the form's money movement: Cari_Kod + Kayit_no + "GARI";
  // empty without a saved header.
  QString gidenHareketAnahtari();
  // The rate of a currency in the history on the header's date.
  std::optional<double> Gecmis_Kur(const QString& kisaltma);

 private:
  void gidenNewHeader(Dataset& h);
  void gidenBeforePost(Dataset& h);
  void gidenAfterPost(Dataset& h);
  void gidenBeforeDelete(Dataset& h);
  void gidenNewLine(Dataset& a);
  void gidenLineBeforePost(Dataset& a);
  void gidenLineAfterPost(Dataset& a);
  void rateFollows(const char* dovizAlani, const char* kurAlani);
  // Refuses a line save or delete of a header whose fee rate is not above 0.
  void kurVarmi();

  // Refuses a line save or delete while the header is typed into or stands
  // on another form than the line's.
  void baslikHazirmi(qint64 siraNo);

  // Set while the fee total posts the header: only the rate is checked.
  bool toplamda_ = false;
  // The form of the line being deleted, for the fee total after it.
  qint64 silinenSira_ = 0;
};
