// The serial numbers of a document's current line, as the document windows
// embed them to the right of their line grid (`Panel3`): the line's serial
// rows in one of two schemes, the commands that add, pick, edit and delete
// them, and the rules of the two serial datasets that keep the rows, the
// journal and the serial register (data/Seri_Kayit.h) in step.
//
// - The older scheme: rows of Seri_no (`Tableseri_No`) kept against the
//   register Barkod; "Seri No Ekle" picks or enters serials through the
//   chooser of the window's kind, "Seri No Düzenle" edits the rows, and the
//   register follows each command for the rows it added.
// - The newer scheme (`Sistem.Seri_no_Yeni` "True"): rows of Seri_No_Yeni
//   (`ADOQuerySeri_no_Yeni`) with a direction sign, each post journalled in
//   Seri_No_Islem; "Seri No (Yeni)" opens the newer editor.
//
// The window owns the header and line datasets and hands them over; the
// panel owns the serial datasets, detail of the line dataset. A window of
// the documents library makes it directly; the windows of other libraries
// by name ("SeriNoPanel", documents/README.md "The serial panel").
//
// A cancelled note (header `Kalan_Banka` "True") takes no serial change:
// every attempt shows "İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!"
// unless the window lifts the lock for its own writes (LockLift).
#pragma once
#include <QStringList>
#include <QWidget>

#include "data/Seri_Kayit.h"
#include "platform/Dataset.h"

class DataGrid;
class QAction;
class QMenu;
class QPushButton;

class SeriNoPanel : public QWidget {
  Q_OBJECT
 public:
  // header: the document (Satis_Islem: Kayit_No, Islem_Turu, Cari_Kod,
  // Kalan_Banka, Seri_No_Goster); lines: its lines (Satis_Alt); window:
  // the document window, which gets the panel's commands and keys; kind:
  // the document kind when the header has no Islem_Turu yet.
  SeriNoPanel(Dataset& header, Dataset& lines, QWidget* window, const QString& kind = QString(),
              QWidget* parent = nullptr);
  ~SeriNoPanel() override;

  // The line's serial rows of the two schemes.
  Dataset Tableseri_No;          // Select * From Seri_no Where Islem_no=:Kayit_no
  Dataset ADOQuerySeri_no_Yeni;  // Select * From Seri_No_Yeni Where Islem_no=:Kayit_No Order By Seri_No_Yeni

  DataGrid* dxDBGrid1;   // the scheme shown: one column "Seri No", several rows selectable
  QPushButton* BitBtn2;  // "Seri Numarası Ekle"
  QPushButton* BitBtn4;  // "Seri Numarası Sil"
  QPushButton* BitBtn3;  // "Tabloyu Kapat"
  QMenu* PopupMenu;      // the grid's pop-up: "Seri No Ekle", "Seri No Düzenle", "Sipariş Durumunu Göster"

  // The window's commands, added to the window (its keys work anywhere in
  // it); the window puts them into its menus: the three first in "&Satır",
  // the check button in "&Kayıt".
  QAction* SeriNoekle1;    // "Seri No Ekle"
  QAction* SeriNoDzenle1;  // "Seri No Düzenle" (Ctrl+D)
  QAction* dxBarButton13;  // "Seri No (Yeni)" (Ctrl+E)
  QAction* SeriNoGster1;   // "Seri No Göster" (Ctrl+W), down at start

  // The document kind the commands and rules go by: the header's
  // Islem_Turu, else the kind the panel was made with.
  QString kind() const;
  // Whether the note is cancelled and the lock is not lifted.
  bool locked() const;
  // Whether the window's own writes run with the lock lifted.
  bool lockLifted() const { return lockLifted_ > 0; }
  // The chooser the older scheme's commands open: the delivery note's
  // unless the window names its own ("TFormSeriNoSatis" for invoices,
  // "TFormStokArtAzlSeriNoSatis" for stock slips).
  QString chooserClass = QStringLiteral("TFormIrsaliyeSeriNoSatis");
  // Whether the grid shows the newer scheme (Sistem.Seri_no_Yeni).
  bool newerScheme() const { return newer_; }
  // The dataset of the scheme shown.
  Dataset& shownSerials() { return newer_ ? ADOQuerySeri_no_Yeni : Tableseri_No; }

  // Shows the panel exactly when the header's Seri_No_Goster is "True" and
  // sets "Seri No Göster" to match (the window calls it when a note is
  // shown; the panel follows the header's moves and saves itself).
  Q_INVOKABLE void applyHeader();

  // "Seri No Göster": the button's state into the header (posted, the lock
  // lifted meanwhile), the panel shown or hidden.
  void SeriNoGster1Click();
  // "Tabloyu Kapat": Seri_No_Goster "False" (posted), the panel hidden.
  void BitBtn3Click();
  // "Seri Numarası Ekle" and a double click on the grid: "Seri No (Yeni)"
  // under the newer scheme, else "Seri No Ekle".
  void BitBtn2Click();
  // "Seri No Ekle": the chooser of the kind, then the register for the
  // rows it added. Nothing on a cancelled note.
  void SeriNoekle1Click();
  // "Seri No Düzenle": the line's rows in the chooser, then the register.
  // Only for a saved line that moves stock, on a note not cancelled.
  void SeriNoDzenle1Click();
  // "Seri Numarası Sil": the rows selected in the grid, after a question.
  void BitBtn4Click();
  // "Seri No (Yeni)": the newer editor on the line's rows; only when the
  // document has lines.
  void dxBarButton13Click();

  // The body of "Seri No Ekle": the chooser of the kind for a saved line
  // that moves stock, the chosen serials appended, the register updated.
  void Seri_No_Sec();
  // The register update for the rows added since the command began.
  QStringList Seri_Kayit_Guncelle();

  // Lifts the cancelled-note lock while it lives (the window's own writes).
  class LockLift {
   public:
    explicit LockLift(SeriNoPanel& panel) : panel_(panel) { ++panel_.lockLifted_; }
    ~LockLift() { --panel_.lockLifted_; }
    LockLift(const LockLift&) = delete;
    LockLift& operator=(const LockLift&) = delete;

   private:
    SeriNoPanel& panel_;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void wireSerialRows();
  void wireSerialRowsYeni();
  // The cancelled document's notice (the invoice's or the note's).
  void lockNotice() const;
  void refuseOnCancelledNote();
  // A new or edited serial row refused: by the window's own
  // Seri_Degisebilir() when it has one (invokable, false to refuse), else
  // on a cancelled note.
  void refuseChange();
  // The header's Seri_No_Goster written (and posted when it was browsing).
  void writeSeriNoGoster(bool shown);
  // The line's Miktar set to its rows of the newer scheme (Onc_Seri_No_Kont).
  void quantityFromSerials(int count);
  // Opens the chooser of the kind in the given use; true on OK, the
  // serials chosen in chosen.
  bool openChooser(const QString& use, QStringList* chosen);
  void appendChosen(const QStringList& chosen);
  QString lineText(const char* field) const;
  qint64 lineKey() const;
  bool lineSaved() const { return lineKey() >= 1; }

  Dataset& header_;
  Dataset& lines_;
  QWidget* window_;
  QString kind_;
  bool newer_ = false;
  int lockLifted_ = 0;
  int headerListener_ = -1;
  int linesListener_ = -1;
  // The line's Seri_no rows when the command began.
  SerialSnapshot snapshot_;
};
