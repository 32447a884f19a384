// The contacts (Kayit_Kisi) on the shared DataModule1->TableKisiler. Every
// customer card keeps a contact of itself (Degis "*", kept from the card
// only); further contacts are typed here and can be turned into a customer
// card ("Cari Kart Aç"), which links the contact itself to the new card.
//
// An MDI child, one at a time (FormKisiler); closing gives up an edit still
// open.
#pragma once
#include <QDialog>

class DBCheckBox;
class DBComboBox;
class DBEdit;
class EntryActions;
class QPushButton;
class QTabWidget;

class TFormKisiler : public QDialog {
  Q_OBJECT
 public:
  explicit TFormKisiler(QWidget* parent = nullptr);
  ~TFormKisiler() override;

  QTabWidget* PageControl1;   // "Genel Bilgiler", "Diğer Bilgiler", "Açıklama"
  DBEdit* DBEdit1;            // Kayit_No, read-only
  DBEdit* DBEdit2;            // Musteri_No, read-only
  DBEdit* DBEdit3;            // Cari_Kod, read-only
  DBEdit* DBEdit4;            // Ad, upper case, required
  DBEdit* DBEdit5;            // Soyad, upper case
  DBEdit* DBEdit6;            // Tel
  DBEdit* DBEdit7;            // Mus_Fax
  DBEdit* DBEdit8;            // Adres1
  DBEdit* DBEdit9;            // Adres2
  DBEdit* DBEdit10;           // Semt
  DBEdit* DBEdit11;           // Ilce
  DBEdit* DBEdit12;           // Il
  DBEdit* DBEdit13;           // Vergi_Daire, upper case
  DBEdit* DBEdit14;           // Vergi_no, upper case
  DBEdit* DBEdit15;           // Ozel_Kod
  DBEdit* DBEdit16;           // Yetkili_Adi
  DBEdit* DBEdit17;           // Yetkili_Soyad
  DBComboBox* DBComboBox1;    // Konumu: the rows of Konum
  DBEdit* DBEdit18;           // Yetkili_Tel
  DBEdit* DBEdit19;           // Yetkili_Fax
  DBEdit* DBEdit20;           // Yetkili_Email
  DBEdit* DBEdit21;           // FirmaWeb
  DBEdit* DBEdit22;           // Aciklama
  DBEdit* DBEdit23;           // Kara_Kutu_Acik
  DBCheckBox* DBCheckBox1;    // Islem_Yapma: "True"/"False"
  QPushButton* SpeedButton1;  // the district picker
  QPushButton* SpeedButtonAra;
  QPushButton* BitBtnYeni;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtnDegis;
  QPushButton* BitBtniptal;
  QPushButton* BitBtnSil;
  QPushButton* BitBtnKapat;
  QPushButton* BitBtnCariKart;  // "Cari Kart Aç"
  EntryActions* actions;

  Q_INVOKABLE void BitBtnYeniClick();
  // An empty "Adı" only takes the focus.
  Q_INVOKABLE void BitBtnKaydetClick();
  // A contact of a customer card is changed from the card only.
  Q_INVOKABLE void BitBtnDegisClick();
  // A contact of a customer card is deleted with the card only; any other
  // goes at once, without a question.
  Q_INVOKABLE void BitBtnSilClick();
  Q_INVOKABLE void BitBtniptalClick();
  // The contact search; the window moves to the chosen contact.
  Q_INVOKABLE void SpeedButtonAraClick();
  Q_INVOKABLE void SpeedButton1Click();
  // Makes a customer card of the contact under the code Ad + Soyad + n (the
  // first n the register does not hold) and links this contact to it.
  Q_INVOKABLE void BitBtnCariKartClick();
  // The first n from 1 for which name + n is no code of the register.
  static QString freeCode(const QString& name);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Buton_Durum();
  bool shown_ = false;
  int listener_ = 0;
};

extern TFormKisiler* FormKisiler;
