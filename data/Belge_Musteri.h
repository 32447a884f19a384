// The customer of an open document (Ticari_Belge): what the delivery note
// and the invoice do alike with the account their header names.
//
// - The customer choice (Musteri_Sec), after the window's own guards: the
//   question for a saved header, the customer search TFormMusAra by name,
//   the chosen card's black-box note, a blocked account's refusal, the card
//   copied into the header by the window's fill, or a number the search did
//   not find made a pending new customer through the quick customer dialog
//   TFormMusteriEkle bound to the header.
// - The pending customer's card (Musteri_Karti_Yaz), written through
//   DataModule2->TableMusteri from the document's Baslik_Ile_Kaydet, first
//   in the header's save and in its transaction: card and header are kept
//   together or not at all.
// - The card's refusal (Musteri_Ile_Kaydet): told and corrected once the
//   save has ended, outside its transaction.
//
// The windows are opened by name (platform/WindowRegistry.h).
#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

#include "platform/Database.h"

class Connection;
class Dataset;
class QWidget;
class Ticari_Belge;

// What one window does differently with its customer.
struct Musteri_Secenekleri {
  // The window the dialogs open over.
  QWidget* owner = nullptr;
  // A name typed into the search that found no card opens the modal
  // customer card (TFormMusteri_Modal_Ekle) on a new card of that name; the
  // card saved there counts as chosen.
  bool kartEkle = false;
  // Copies the chosen card (the search's row, columns by name) into the
  // header, which is being edited.
  std::function<void(const QVariantMap& kart)> doldur;
  // The window's pending-customer flag: true while a typed number waits in
  // the header to be written as a new card with its save.
  std::function<void(bool)> bekleyen;
};

// What the customer choice came to; the window moves its focus by it.
enum class Musteri_Secimi {
  Degismedi,      // a question answered No, a dialog given up, nothing typed
  Arama_Kapandi,  // the search was closed without OK
  Kart_Alindi,    // a card was copied into the header
  Engellendi,     // the account takes no business: the header's edit was given up
  Yeni_Musteri,   // the typed number waits in the header as a new customer
};

// The customer choice on the document's header. A saved header asks "Aktif
// Kaydın Müşteri Bilgilerini Değiştirmek Üzeresiniz Devam Etmek
// İstiyormusunuz...?" ("Müşteri Bilgi Değişikliği") first. The search gets
// the number typed into a new header as its key. With
// Sistem.Musteri_Yuzde "0" the customer and register datasets are read
// again (a card may have been added there).
// A chosen card shows its Kara_Kutu_Acik note ("Kara Kutu"); with
// Islem_Yapma "True" the header's edit is given up (a new header with it),
// otherwise the window's fill takes the card. A number the search did not
// find asks "Belirtilen Müşteri Bulunamadı...! Eklemek İstermisiniz?"
// ("Müşteri Bulunmadı"); Yes gives the header the first free account code
// (Bos_Cari_Kod) as Musteri_No and Cari_Kod and opens the quick customer
// dialog over the header (given up, it gives up the header's edit).
Musteri_Secimi Musteri_Sec(Ticari_Belge& belge, const Musteri_Secenekleri& secenekler);

// The account code a new customer typed as `typed` takes: the text itself,
// else with 1, 2, ... appended, the first that no Cari_Kod row holds.
QString Bos_Cari_Kod(Connection& connection, const QString& typed);

// Copies what the header keeps of a customer card: number, names, address,
// country, Telefon (Tel), Fax (Mus_Fax), tax office and number, account
// code, and Kalan_Kur when the card has a currency (Doviz). The terms are
// each window's own.
void Musteri_Kartini_Kopyala(Dataset& header, const QVariantMap& kart);

// The customer card numbered musteriNo as a row of named values, as the
// customer search hands one back; empty when there is none.
QVariantMap Musteri_Karti(Connection& connection, const QString& musteriNo);

// A column of a row a picker chose (a customer card, a member of staff),
// whatever case the engine spells its name in; invalid when it has none.
QVariant Secilen_Alan(const QVariantMap& satir, const QString& name);

// The pending customer's card written from the header (Musteri_No, Ad,
// Soyad, Adres1, Adres2, Semt, Ilce, Il, Tel from Telefon, Vergi_Daire from
// Vergi_Dairesi, Vergi_no from Vergi_Numarasi, Cari_Kod) through
// DataModule2->TableMusteri, whose save writes its register row: meant to
// run inside the header's save. A card the dataset refuses throws
// Musteri_Reddedildi and nothing of it stays. Another card being changed in
// that dataset is never overwritten: the save stops with the refusal of a
// pending change.
struct Musteri_Reddedildi : Abort {};
void Musteri_Karti_Yaz(Dataset& header);

// Runs the header's save (kaydet) and answers what it answered. When the
// pending customer's card was refused in it: the box "Müşteri Nosunu
// Lütfen Kontrol Ediniz...!" ("Müşteri No"), then the quick customer
// dialog over the header still being edited, so that the customer can be
// corrected (given up: no customer waits any more); false then. Any other
// refusal is thrown on.
bool Musteri_Ile_Kaydet(Dataset& header, const Musteri_Secenekleri& secenekler, const std::function<bool()>& kaydet);

// Whether the customer of the header may be chosen: with
// Ayar_Cari_Degistir "True" only while a new header is being typed.
bool Musteri_Dugmesi_Acik(const Dataset& header);
