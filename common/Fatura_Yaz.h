// Writing an invoice through the invoice window opened by name.
//
// The window TFormSatis_Islem is made through the registry with the kind,
// caption, owner and extras of the request (extra "Ariza_Relation" opens it
// on the invoice naming a repair form; without an extra it opens on the
// kind), laid out (Grid_Duzenle) and shown; then its published header
// (TableSatis_Isl) and lines (TableSatis_Alt) are appended, edited, posted
// and deleted as a user would, so the invoice's own rules run on every row:
// the new header's and new line's defaults, the fill of name, unit, price
// and VAT from the line's Mal_Kodu, the totals and the postings of each save.
//
//   Fatura_Istegi istek;
//   istek.islemTuru = Islem_Faturali_Toptan_Satis;
//   istek.owner = this;
//   istek.extra.insert("Ariza_Relation", formNo);
//   istek.baslik = {{"Ariza_Relation", formNo}, {"Musteri_No", no}, ...};
//   istek.satirlar.push_back({parcaNo, "Parca", {{"Mal_Kodu", kod}, {"Miktar", 3}}});
//   istek.sahipTurler = {"Parca", "Servis"};   // other lines of these go
//   Fatura_Yaz(istek);
//
// A line is tied to its source by Satis_Alt.Irsaliyeli (the source row's
// key) and Satis_Alt.Iade_Birim (the kind of source); a run finds its line
// again by the two and edits it, or appends one. Before the lines are
// written, the lines of the source kinds the run owns that it does not
// write, and the lines named in silinecekler, are deleted.
//
// The whole run is one transaction on the company connection, which the
// window's own saves join (a caller's transaction around it takes it in
// too: the repair invoicing completes the form in the same one): a refusal of the invoice's rules (UserError,
// DatabaseError, Abort) takes back everything the run wrote, the window's
// datasets show the invoice as it was before, and the refusal goes on to the
// caller. A program without the invoice window says so with the registry's
// message, and nothing is written.
#pragma once
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <QVariantMap>
#include <QVector>
#include <vector>

class QWidget;

// Values of a row in the order they are written: a line's Mal_Kodu goes
// first, so that what the card fills can be overwritten by what follows.
using Fatura_Degerleri = QVector<QPair<QString, QVariant>>;

struct Fatura_Satiri {
  QVariant kaynak;       // Irsaliyeli: the source row's key
  QString kaynakTuru;    // Iade_Birim: "Parca", "Servis", ...
  Fatura_Degerleri degerler;
  // A line appended as it is, never looked for again: kaynak and
  // kaynakTuru are not written (degerler carry Irsaliyeli and Iade_Birim
  // when they have them), as for the copy of another database's invoice.
  bool ekle = false;
};

struct Fatura_Istegi {
  QString islemTuru;    // the window's kind ("Faturalı Toptan Satış")
  QString caption;      // the window's caption; the kind when empty
  QWidget* owner = nullptr;
  QString askedBy;      // named by the registry's message; the caption when empty
  QVariantHash extra;   // what the window opens on
  // Written into a new header only: an invoice the window opened on is used
  // as it is, unless yeniBaslik asks for a new one anyway.
  Fatura_Degerleri baslik;
  bool yeniBaslik = false;
  // Written into the header after the lines, new or found, and the header
  // saved again when one of them differs from what it holds: the values its
  // totals must stand under (a down payment, which no header without lines
  // can hold).
  Fatura_Degerleri sonBaslik;
  // A customer card (a Musteri row by column name) a new header is filled
  // from by the window's own customer fill (its fillCustomer), before
  // baslik is written; empty: none.
  QVariantMap musteriKarti;
  std::vector<Fatura_Satiri> satirlar;
  // Lines to delete by their source (kaynak, kaynakTuru).
  std::vector<QPair<QVariant, QString>> silinecekler;
  // Source kinds the run owns: their lines it did not write are deleted.
  QStringList sahipTurler;
  // Taken in the run's transaction before the window reads the invoice
  // (empty: none), so that two workstations writing the invoice of the same
  // source one after the other write one invoice.
  QString kilit;
  // An invoice window opened before (Fatura_Penceresi_Ac) that the run
  // writes through while it is open, so that a run of many invoices opens
  // one window; with yeniBaslik each run appends its own header there.
  // Empty or closed: the run opens a window as above.
  QPointer<QWidget> pencere;
  // The lines written as one batch (a migration's many invoices): each
  // line's save posts its own rows and the header takes their totals once
  // after the last, and the window's lines show on screen when they are
  // all in, not after each one.
  bool toplu = false;
};

struct Fatura_Sonucu {
  QWidget* pencere = nullptr;  // the invoice window, shown; nullptr when it is missing
  qint64 faturaKayitNo = 0;    // the header written, 0 when none
  int eklenen = 0, guncellenen = 0, silinen = 0;
};

// The invoice window of the request made, laid out and shown, nothing
// written (the kind, caption, owner, askedBy and extra of the request are
// read); nullptr when the program has no such window (the registry told the
// user) or it refused to open.
QWidget* Fatura_Penceresi_Ac(const Fatura_Istegi& istek);

// Writes the request's header and lines through the invoice window; throws
// the refusal of the invoice's rules after the run was taken back. The
// window stays open on the invoice (also after a refusal).
Fatura_Sonucu Fatura_Yaz(const Fatura_Istegi& istek);
