// The account-code picker "Cari Ara": every account of the register
// Cari_Kod (customers, staff, expense accounts, the walk-in account), found
// by its code, its owner's number, name or surname, narrowed by kind.
// Modal, opened by name and freed by its opener:
//
//   WindowRequest r{QStringLiteral("TFormCari_Ara")};
//   r.showing = Showing::Modal;
//   r.kind = QStringLiteral("Personel");  // optional: "Personel", "Müşteri",
//                                         // "Genel Giderler"; the drop-down
//                                         // is then fixed on that kind
//   r.extra["kindLocked"] = true;  // optional, without a kind: the
//                                  // drop-down emptied and fixed
//   r.extra["choiceLocked"] = true;  // optional: the drop-down fixed on
//                                    // what it shows, the kind's or its
//                                    // own "<Hepsi>"
//   QVariant row;  // Cari_Kod, Personel_Kod, Ad, Soyad, Cins, Vergi_Dairesi,
//                  // Sicil_No, ... (every column of Cari_Kod)
//   if (windows::exec(r, &row) == QDialog::Accepted) ...
//
// The list TableCari_Kod is the window's own query; each search replaces
// its statement, every typed text bound as a prefix taken literally ("%",
// "_" and "'" are characters like any other). A search edit searches as the
// user types once its text is at least Sistem.Musteri_Yuzde characters long
// ("0": the whole register is read when the window shows, and every change
// searches); a kind other than "<Hepsi>" is a second condition.
//
// The cards behind the accounts are the modal customer card's
// ("TFormMusteri_Modal_Ekle", by name): F8 makes a new card, which becomes
// the choice; F5 shows the card whose Cari_Kod is the row's code
// (key = that code, extra "keyField" = "Cari_Kod"). F12 shows the account's
// balances through TDataModule1::Cari_Bakiye_Ac.
#pragma once
#include <QDialog>

#include "platform/Dataset.h"

class DataGrid;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
struct WindowRequest;

class TFormCari_Ara : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCari_Ara(QWidget* parent = nullptr);
  ~TFormCari_Ara() override;

  // Reads the opener's request: a kind preselects the drop-down and fixes it.
  void prepare(const WindowRequest& request);

  // "Select * From Cari_Kod", replaced by every search.
  Dataset TableCari_Kod;

  QLabel* Label1;        // "&Cari Kod"
  QLineEdit* Edit1;      // Cari_Kod
  QLabel* Label2;        // "Şahıs &Kodu"
  QLineEdit* Edit2;      // Personel_Kod
  QLabel* Label3;        // "&Ad"
  QLineEdit* Edit3;      // Ad
  QLineEdit* Edit4;      // Soyad (no caption of its own)
  QLabel* Label4;        // "Ci&ns"
  QComboBox* ComboBox1;  // "<Hepsi>", "Genel Giderler", "Personel", "Müşteri"
  DataGrid* dxDBGrid1;   // Cari Kod, Şahıs Kodu, Ad, Soyad, Cins, Telefon1
  QPushButton* BitBtn1;  // "Tamam" (Enter)
  QPushButton* BitBtn2;  // "İptal" (Esc)
  QPushButton* BitBtn3;  // "Cari Kart Ekle(F8)"
  QPushButton* BitBtn4;  // "Cari Yapısı (F12)"
  QPushButton* BitBtn5;  // "Bilgileri Göster(F5)"
  QPushButton* BitBtn6;  // "Listele (F11)"

  // The kind the drop-down names ("" for "<Hepsi>" and an empty text).
  QString kind() const;
  // The live search of an edit: nothing while its text is shorter than
  // Sistem.Musteri_Yuzde, else the accounts whose column begins with the
  // text (and of the chosen kind), ordered by the column (and the kind).
  void search(QLineEdit* edit);
  // A new choice in the drop-down: with Musteri_Yuzde "0" the accounts of
  // the kind ordered by kind (every account for "<Hepsi>"); otherwise the
  // kind waits for the next search.
  void ComboBox1Change();
  // "Listele (F11)" for the focused control: an edit with text searches
  // whatever its length, an empty edit lists every account (of the chosen
  // kind) ordered by its column, the drop-down lists by kind.
  void Listele();
  // Every account (of the chosen kind) ordered by a column.
  void Tum_Liste_Ac(const QString& column);
  // Empties the search edits other than keep (all four when keep is null).
  void Arama_Kutulari_Temizle(QLineEdit* keep = nullptr);

  void BitBtn3Click();  // Cari Kart Ekle(F8)
  void BitBtn4Click();  // Cari Yapısı (F12)
  void BitBtn5Click();  // Bilgileri Göster(F5)

  // OK hands back the current row (nothing to choose: cancelled); the list
  // is left open on one row at least, as callers have always found it.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void FormShow();
  bool handleKey(QKeyEvent* key, QWidget* focus);
  QLineEdit* focusedEdit(QWidget* focus) const;
  void searchText(const QString& column, const QString& text);
  bool hasRow() const;
  QString columnOf(const QLineEdit* edit) const;

  bool shown_ = false;
  bool clearing_ = false;
};

extern TFormCari_Ara* FormCari_Ara;
