// The quick money-movement journal's core: one grid of lines
// (Hizli_Cari_Girisi) in which each line is one movement of thirty kinds
// over accounts, cash desks, bank accounts, cheques and notes, and the Cari
// rows each line posts.
//
// The kinds are one table (Hizli_Islem_Turleri): per kind its group, the
// captions of the grid columns it shows (first code, its descriptions, the
// amount columns, the counter code) and which side of the line each side of
// its Cari row or rows takes. The window arranges its columns from it
// (Kolonlari_Duzenle) and the posting writes from it (Cari_Hareket_Yaz); no
// kind is spelled out anywhere else.
//
// A line's rows are keyed "HZC:" + its Kayit_no, and the second row of the
// two transfer kinds "HZC1:" + Kayit_no: the separator keeps the key of one
// line from reading as another's. Every row carries the line in Ana_Table.
//
// The model Hizli_Cari_Islem holds the line dataset with its rules: a new
// line's defaults, one amount side, the checks before a save (UserError with
// the reason; nothing is stored), the counter side filled from the first,
// the local-currency twins set equal to the amounts (the journal's currency
// is always "TL"), the posting after a save and the rows deleted before the
// line. A save or delete is one transaction with its rows and their ledger.
// Each model takes its own entry batch (Hizli_Cari_Kayit_No) when opened, so
// two journals never stamp each other's lines.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/Dataset.h"

class Connection;

// The side of a journal line a side of a Cari row takes: none (the row's
// side is cleared), the first side (Hesap_Kod1, Borc, Alacak, Doviz) or the
// counter side (K_Hesap_Kod1, K_Borc, K_Alacak, K_Doviz).
enum class Hizli_Taraf { Yok, Ilk, Karsi };

// One Cari row of a kind: the line side its account, cash and bank sides
// take, and its Odeme_Ces.
struct Hizli_Cari_Satiri {
  Hizli_Taraf cari = Hizli_Taraf::Yok;
  Hizli_Taraf kasa = Hizli_Taraf::Yok;
  Hizli_Taraf banka = Hizli_Taraf::Yok;
  QString odeme;
};

// How a code column is looked up: in the account register (Cari_Kod), the
// bank accounts (Hesap_No), the cash desks (Kasa_Turleri), or not at all.
enum class Hizli_Arama { Yok, Cari, Banka, Kasa };

struct Hizli_Islem_Turu {
  QString grup;  // Cari_Turu
  QString tur;   // Islem_Turu
  // Captions of grid columns 4, 5 and 6 (first code and its descriptions).
  QString kod, ack1, ack2;
  // Captions of the amount columns 8 and 9; empty = the column is hidden.
  QString borc, alacak;
  // Captions of the counter code (10) and its descriptions (11, 12); an
  // empty kKod = the kind has no counter side and the three are hidden.
  QString kKod, kAck1, kAck2;
  Hizli_Cari_Satiri ilk;                    // row "HZC:" + line
  std::optional<Hizli_Cari_Satiri> ikinci;  // row "HZC1:" + line (transfers)

  bool karsiTarafli() const { return !kKod.isEmpty(); }
};

// The five groups in the grid's pick-list order.
const QStringList& Hizli_Cari_Gruplari();
// The thirty kinds, by group in each group's order.
const std::vector<Hizli_Islem_Turu>& Hizli_Islem_Turleri();
// The kind named `tur`; nullptr for a text outside the thirty.
const Hizli_Islem_Turu* Hizli_Islem_Turu_Bul(const QString& tur);
// The kinds of a group in order (its first is the group's default); empty
// for a text other than the five groups.
QStringList Islem_Turu_Listesi(const QString& grup);
// The lookup of a code column by its caption ("Cari Kod", "Personel No",
// "Genel Gider": the register; "Hesap Numarası": bank accounts; "Kasa
// Kodu": cash desks).
Hizli_Arama Hizli_Arama_Turu(const QString& baslik);

// Grid columns 4 to 6 and 8 to 12 as a kind shows them.
struct Hizli_Kolon {
  QString baslik;
  bool gorunur = true;
  bool yazilir = true;  // typed into (window colour) or looked up (cream)
};
struct Hizli_Kolon_Duzeni {
  Hizli_Kolon kod, ack1, ack2, borc, alacak, kKod, kAck1, kAck2;
};
// The arrangement of `tur`; nullopt for a kind outside the thirty (the grid
// stays as it was).
std::optional<Hizli_Kolon_Duzeni> Kolonlari_Duzenle(const QString& tur);

// The Cari keys of a journal line.
QString Hizli_Cari_Anahtar(qint64 satir);   // "HZC:" + line
QString Hizli_Cari_Anahtar2(qint64 satir);  // "HZC1:" + line

// The group, kind, first code and description of the last line saved in
// any journal of this run: a new line starts with them. Shared by all
// journals, empty at start.
inline QString Son_Cari_Turu;
inline QString Son_Islem_Turu;
inline QString Son_Hesap_Kod1;
inline QString Son_Aciklama;

// The search mode of a cheque or note kind: "Verme" for the receiving and
// the payment kinds (the document was given out), "Alma" for the giving and
// the collection kinds (the document is in hand); empty for other kinds.
QString Hizli_Evrak_Modu(const QString& tur);

class Hizli_Cari_Islem {
 public:
  // The datasets on the company connection with the rules wired; nothing is
  // opened and no batch is taken until Ac.
  explicit Hizli_Cari_Islem(Connection& connection);
  ~Hizli_Cari_Islem();
  Hizli_Cari_Islem(const Hizli_Cari_Islem&) = delete;
  Hizli_Cari_Islem& operator=(const Hizli_Cari_Islem&) = delete;

  Dataset ADOQueryHizli_Cari;            // the lines shown
  Dataset ADOQueryHizli_Cari_Kayit_No;   // the entry batches
  // The journal lines of cheques and notes found by Evrak_Ara or by the
  // document picker's filter; keeps its last contents between uses.
  Dataset ADOQueryCek_Senet_Ara;

  // Takes a new entry batch for this journal and shows its (no) lines.
  void Ac();
  // This journal's entry batch; 0 before Ac.
  qint64 Kayit_Islem_No() const { return batch_; }

  // Reopens the lines of this journal's batch by Kayit_no and stands on
  // line `satir` when it is greater than 0.
  void Satirlari_Ac(qint64 satir = 0);

  // Appends a line with its defaults: currencies "TL", today, the batch,
  // and the group, kind, first code and description of the last line saved
  // (Son_*), each when there is one.
  void Yeni();
  // Saves the line being edited with its rows; UserError when a check
  // refuses it (the line stays as typed).
  void Kaydet();
  // Deletes the current line with its rows (a new line is given up).
  void Sil();

  // Reopens ADOQueryCek_Senet_Ara on the journal lines of documents:
  // unless `mod` is "Tarihce" only each document's last line (the highest
  // Kayit_no of its Evrak_No); narrowed by a non-empty group, first code and
  // document number; mode "Alma" keeps the receiving kinds, "Verme" the
  // giving kinds, any other mode every kind. Ordered by date and due date.
  // True when it holds a line.
  bool Evrak_Ara(const QString& grup, const QString& kod, const QString& evrakNo, const QString& mod);

  // Writes the Cari rows of the current line (as saved) by its kind: the
  // first row always, the second for the two transfer kinds. Runs after
  // every save inside the save's transaction.
  void Cari_Hareket_Yaz();

 private:
  void wire();
  // The change rules of the two code fields (capitals and look-ups) and of
  // the document number (the fill from the document's last line).
  void wireKodlar();
  void wireEvrak();
  void beforePost(Dataset& d);
  void afterPost(Dataset& d);
  void beforeDelete(Dataset& d);

  Connection& c_;
  qint64 batch_ = 0;
  // The document number of the line being edited as it was when its
  // editing began or as last written: the fill runs only for a new one.
  QString evrakSon_;
};
