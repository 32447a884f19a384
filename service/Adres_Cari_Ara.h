// The customer search by address "Müşteri Ara": picks a customer together
// with one of its extra addresses. Every customer card is listed once per
// row of Adres it has, and once, without an address, when it has none; the
// user narrows the list by typing the beginning of the name, the firm type
// or one of the three address lines.
//
// The list ADOQueryAdres_Cari is Musteri LEFT JOIN Adres on the customer's
// number: every column of the card, then every column of the address row;
// an address column whose name the card has too carries the suffix "_1"
// (Adres1_1, Adres2_1, Semt_1, Ilce_1, Il_1, Tel_1, Fax_1, Musteri_no_1).
// Each typed text is a bound prefix pattern (a typed "%", "_" or "'" is a
// character like any other); the text comparison is the database's Turkish
// case-insensitive one.
//
// Opened by name, modally, by the repair forms, the meeting windows and
// the orders' quote report:
//   WindowRequest r{QStringLiteral("TFormAdres_Cari_Ara")};
//   r.owner = this;                         // shown over it (the main window when none)
//   const QVariantMap row = windows::pickRow(r);
//   row["Musteri_No"], row["Kayit_no"] ...  // empty map: cancelled
// Request: caption replaces "Müşteri Ara" when given.
// On OK the "choice" property is a QVariantMap: every column of the current
// row, spelled as the database model spells them (Musteri_No, Cari_Kod, Ad,
// Soyad, Firma, Adres1, ..., Kayit_no, Adres1_1, Adres2_1, Adres3, Semt_1,
// Ilce_1, Il_1, Tel_1, Fax_1, EMail, Yetkili_Konm). Kayit_no is null (read as
// 0) when the row carries no extra address. OK on an empty list chooses
// nothing and closes as cancelled.
//
// Keys: F2 (and "OK (F2)", a double click or Enter in the list) chooses; Esc
// (and "İptal (Esc)") cancels; F5 "Ayrıntılı Bilgisi (F5)", F8 "Yeni Kart
// Ekle (F8)".
//
// Windows it opens by name:
//   TFormMusteri_Modal_Ekle  F5: key = the row's Musteri_No, extra "keyField"
//                            "Musteri_No" (DataModule2->TableAdres located on
//                            the row's Kayit_no); on OK the list is narrowed
//                            to that customer and the search stays open.
//                            F8: mode "Yeni"; on OK the list is narrowed to
//                            the new card and the search closes with it as
//                            the choice (without an extra address).
#pragma once
#include <QString>
#include <QVariant>

#include "common/PickerDialog.h"
#include "platform/Dataset.h"

class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// One statement of the search: the typed texts of the five edits, in the
// edits' order, each matched at the beginning of its column.
struct AdresCariAraSearch {
  QString ad, tipi, alan1, alan2, alan3;
  // A single customer (Musteri_No) instead of the typed texts, when set.
  QString musteriNo;
};

class TFormAdres_Cari_Ara : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormAdres_Cari_Ara(QWidget* parent = nullptr);
  ~TFormAdres_Cari_Ara() override;

  // The customers and their addresses (see above); closed until the first
  // search.
  Dataset ADOQueryAdres_Cari;

  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;            // "Ad", "Tipi", "Alan1", "Alan2", "Alan3"
  QLineEdit *EditAd, *EditTipi, *EditAlan1, *EditAlan2, *EditAlan3;  // the filter edits
  DataGrid* dxDBGrid1;  // Ad, Soyad, "Tipi", "Alan1", "Alan2", "Alan3"; read-only
  QPushButton *BitBtnOk, *BitBtnIptal, *BitBtnAyrinti, *BitBtnYeni;

  // Reopens the list on what the edits hold.
  void Ara();
  // Reopens the list on one customer's rows.
  void Musteri_Goster(const QString& musteriNo);
  // The statement and its bound values of a search.
  static QString statement(const AdresCariAraSearch& search, const QString& selectList, QVariantHash* params);

  void AyrintiClick();   // "Ayrıntılı Bilgisi (F5)"
  void YeniKartClick();  // "Yeni Kart Ekle (F8)"

  // The current row's column, empty without a row.
  QString current(const QString& fieldName) const;

 protected:
  QVariant chosen() const override;
  bool keyOfDialog(QKeyEvent* event, QWidget* focus) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  void run(const AdresCariAraSearch& search);
  QString selectList_;  // the join's columns, read from the company's catalogue once
  bool shown_ = false;
};

// The search while it runs.
extern TFormAdres_Cari_Ara* FormAdres_Cari_Ara;
