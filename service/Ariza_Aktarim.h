// The repair transfer window: another company database of this program (a
// source named by a row of Online_Bilgisayarlar) is opened read-only, the
// customer and stock cards this database lacks are copied through the
// shared card datasets, then every repair form of the source not yet copied
// from that source, one form at a time (service/Ariza_Aktarim_Kopya.h).
//
// A source row holds the source's connection text in the program's form
// ("sqlite:<file>", "postgresql://user@host/db") and never a password: a
// password is kept on this workstation (data/Passwords.h), under the
// company's connection and the row's Kayit_no.
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Connection;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

class TFormAriza_Aktarim : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAriza_Aktarim(QWidget* parent = nullptr);
  ~TFormAriza_Aktarim() override;

  // "Bağlanılacak Bilgisayar": the source number (Online_Bilgisayarlar.
  // Kayit_no) and its connection text, both read-only, and the pick button.
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QToolButton* SpeedButton1;
  // The source row being added or changed.
  QLineEdit* EditBilgisayar;
  QLineEdit* EditVeriTabani;
  QLineEdit* EditBaglanti;
  QLineEdit* EditSifre;  // kept on this workstation, never in the row
  QPushButton* ButtonEkle;
  QPushButton* ButtonDegistir;
  QPushButton* ButtonSil;
  QLabel* Label3;  // what is being copied: "Müşteri", "Stok", "Arıza Formu"
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn1;  // "Aktarım İşlemini Başlat"
  QPushButton* BitBtn2;  // "Kapat"

  // The copy of one repair form; the transfer calls it once per form not yet
  // copied from the source, in the order of the source's numbers.
  std::function<qint64(Connection& kaynak, qint64 kaynakKayitNo, const QString& makine, QWidget* owner)> formuAktar;

  // The pick button: the sources in TFormDeReAra ("NewtWork Bilgisayarları").
  void SpeedButton1Click();
  // The source row: added from the edits, the chosen one changed or deleted;
  // each one transaction.
  void Kaynak_Ekle();
  void Kaynak_Degistir();
  void Kaynak_Sil();
  // "Aktarım İşlemini Başlat".
  void BitBtn1Click();

  // Esc, the close box and "Kapat"; nothing while a run goes on.
  void reject() override;

  // The chosen source's rows copied by the last run.
  int musteriAktarilan = 0, stokAktarilan = 0, formAktarilan = 0;
  // The stock cards of the last run whose barcode another card carries
  // here, each copied with a barcode drawn here: the card, both barcodes and
  // the card carrying the source's; told when the run ends.
  QStringList barkodNotlari;

 private:
  void kaynakSec(qint64 kayitNo);
  void calisiyor(bool running);
  void ilerleme(int k, int n);
  bool kaynagiAc();
  void kartlarBosta();
  void Musteri_Aktar();
  void Stok_Aktar();
  struct Kart_Tanimi;
  void Kartlari_Aktar(const Kart_Tanimi& t, int& aktarilan);
  void Formlari_Aktar();

  bool running_ = false;
  std::unique_ptr<Connection> kaynak_;  // the source, read-only, kept until the window goes
};
