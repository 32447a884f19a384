// The invoice window's control state, by kind and by the record on screen:
// the line grid laid out for the kind, what the kind leaves editable in the
// header and which of its commands it offers, which commands the invoice on
// screen allows and the serial display switch. The
// window applies what these answer to its controls; apart from the grid's
// layout and the header's required number they change nothing on screen.
#pragma once
#include <QString>

class DataGrid;
class Dataset;
class Fatura_Belgesi;
class Ticari_Belge;

// What the kind and the header's posting profile leave to the header's
// controls and the kind's commands.
struct Fatura_Tur_Duzeni {
  // The general discount and expense edits (Gen_Ind_Mik, Gen_Mas_Mik) are
  // read-only.
  bool genelIndirimKilitli = false;
  // "Seri Numarasını Göster" is shown and enabled (not on a service).
  bool seriKomutu = true;
  // "İrsaliye/Sipariş" is shown and enabled (not on a service).
  bool irsaliyeSiparisKomutu = true;
};

// For the kind and the header's profile name (Faturalandi): the general
// discount is locked on a kind with tekIndirimKilidi when Sistem.Tek_Indirim
// is "True", the profile is neither "FATURALANDI" nor "FATURALANDI1" and
// Ayar_Alter_Column is not "True"; the service kinds offer neither the
// serial nor the note and order command. A text that is no kind locks
// nothing and offers both.
Fatura_Tur_Duzeni Fatura_Tur_Duzeni_Al(const QString& kind, const QString& faturalandi);

// "Grid_Duzenle" of the invoice window: the kind's rows of the layout table
// on the line grid (data/Islem_Grid.h) with the document's rate codes as the
// currency columns' pick lists, the header's Fatura_No required or not by
// the kind and Sistem.Hemen_Irs, and the kind's control state read with the
// header's Faturalandi.
Fatura_Tur_Duzeni Fatura_Grid_Duzenle(DataGrid& grid, Ticari_Belge& belge, const QString& kind);

// What the invoice on screen allows ("Pesin_Enabled").
struct Fatura_Kayit_Durumu {
  // The customer button (Musteri_Degisebilir).
  bool musteriButonu = false;
  // "İrsa&liyele Kes": not under a posting profile of the kind "Fiş".
  bool irsaliyeleKes = true;
  // "İptal Et" is down: the invoice is cancelled.
  bool iptalBasili = false;
  // "Ödeme Tablo (F3)" and "Ödeme Tablosunu İptal Et" are enabled: the
  // invoice is not cancelled and the payment-table command is visible.
  bool odemeTablosu = false;
};

// The customer button works: not on an invoice made from delivery notes (a
// "Fatura" whose Irsaliye is "FATURALANDI" or "FATURALANDI1") nor from a
// repair record (Ariza_Relation above 0), then as Musteri_Butonu says.
bool Musteri_Degisebilir(const Fatura_Belgesi& fatura);

// The state of the record on screen; odemeTablosuGorunur: the window shows
// "Ödeme Tablo (F3)". Opens the payment rows when they are closed.
Fatura_Kayit_Durumu Pesin_Enabled(Fatura_Belgesi& fatura, bool odemeTablosuGorunur);

// "Seri Numarasını Göster", a two-state command: the header's Seri_No_Goster
// becomes "True" when the command is down, "False" when it is up. A
// browsing header is edited and posted again; a cancelled invoice takes the
// change too. Nothing without a header.
void Seri_Numarasi_Goster(Ticari_Belge& belge, bool basili);
