// The attendee chooser "Görüşenler" of the open meeting: the staff codes on
// the left (ticked or selected), the meeting's attendees on the right.
// Removing an attendee deletes its row at once; the codes added to the right
// list are written on OK, after the question about each other meeting of
// that staff member lying on the same planned day (Sistem.Rand_Kont "True").
#pragma once
#include <QDialog>
#include <QDateTime>
#include <QStringList>
#include <QVector>

class Connection;
class Gorusme;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// One other meeting of a staff member on the planned day of a meeting.
struct Gorusme_Cakisma {
  qint64 kayitNo = 0;
  QDateTime baslangic, bitis;  // planned start, expected end
};
// The meetings of staff member kod, other than kayitNo, not held and lying
// wholly on the day tarih (planned start on or after it, expected end on or
// before it), in the order of their planned start.
QVector<Gorusme_Cakisma> gorusmeCakismalari(Connection& c, const QString& kod, qint64 kayitNo, const QDate& tarih);

class TFormGorusenler : public QDialog {
  Q_OBJECT
 public:
  TFormGorusenler(Gorusme& gorusme, QWidget* parent);
  ~TFormGorusenler() override;

  Gorusme& gorusme;

  QListWidget* CheckListBox1;  // every staff code, with tick boxes
  QListWidget* ListBox1;       // the meeting's attendees
  QLabel* LabelAdi;            // first name of the entry selected last
  QLabel* LabelSoyadi;         // its surname
  QToolButton* SpeedButton1;   // add the selected staff member
  QToolButton* SpeedButton2;   // add every ticked one
  QToolButton* SpeedButton3;   // remove the selected attendee
  QToolButton* SpeedButton4;   // remove every attendee
  QPushButton* BitBtnOK;
  QPushButton* BitBtnIptal;

  // The codes of the right list, in order.
  QStringList secilenler() const;

  void Ekle();           // the staff member selected last
  void Isaretlileri_Ekle();
  void Cikar();          // the attendee selected
  void Hepsini_Cikar();
  void Tamam();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void adlariGoster(const QString& kod);
  bool listede(const QString& kod) const;
  // The attendee rows of the meeting with this code deleted, in one
  // transaction.
  void sil(const QStringList& kodlar);
  qint64 kayitNo() const;

  QString sonSecilen_;
};
