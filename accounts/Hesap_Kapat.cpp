/*
 * Shows which ledger movements a payment closes, and adds or removes such links straight in the
 * database. prepare puts the payment's key into Edit4 and the hidden Label4 and Label1; Listele
 * and Bagla read it back from there, so prepare has to run before the window is shown. Adding goes
 * from HesapEkle through acikKalemSec, which borrows the analysis window for the pick, to Bagla,
 * which inserts the row. A successful add or delete ends by listing again.
 */
#include "accounts/Hesap_Kapat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormHesap_Kapat* FormHesap_Kapat = nullptr;

TFormHesap_Kapat::TFormHesap_Kapat(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormHesap_Kapat"));
  setWindowTitle(L("FormHesap_Kapat"));
  resize(760, 360);

  ADOQueryHesap_Kapat_Tablo = new Dataset(&DataModule1->ADOZNT);
  ADOQueryHesap_Kapat_Tablo->name = L("ADOQueryHesap_Kapat_Tablo");

  auto* layout = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  Edit1 = readOnlyEdit(this, "Edit1");
  Edit2 = readOnlyEdit(this, "Edit2");
  Edit3 = readOnlyEdit(this, "Edit3");
  Edit4 = readOnlyEdit(this, "Edit4");
  head->addWidget(namedLabel(this, "Label2", L("Cari Kod")), 0, 0);
  head->addWidget(Edit1, 0, 1);
  head->addWidget(namedLabel(this, "Label3", L("Ad Soyad")), 0, 2);
  head->addWidget(Edit2, 0, 3);
  head->addWidget(namedLabel(this, "Label5", L("Döviz")), 1, 0);
  head->addWidget(Edit3, 1, 1);
  head->addWidget(namedLabel(this, "Label6", L("İşlem Türü")), 1, 2);
  head->addWidget(Edit4, 1, 3);
  head->setColumnStretch(3, 1);
  layout->addLayout(head);
  Label4 = namedLabel(this, "Label4", L("Relation_Kayit_No"));
  Label4->hide();
  Label1 = namedLabel(this, "Label1", L("0"));
  Label1->hide();

  DBGrid3 = new DataGrid(this);
  DBGrid3->setObjectName(L("DBGrid3"));
  DBGrid3->setReadOnly(true);
  DBGrid3->setColumns({{L("Islem_Turu"), L("Kapatılan İşlem"), 190},
                       {L("Aciklama"), L("Açıklama"), 160},
                       {L("Fatura"), L("Evrak"), 90},
                       {L("Tarih"), L("Tarih"), 115, L("dd.MM.yyyy")},
                       {L("Vade"), L("Vade"), 115, L("dd.MM.yyyy")}});
  DBGrid3->setDataset(ADOQueryHesap_Kapat_Tablo);
  layout->addWidget(DBGrid3, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("Hesap Ekle"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Hesap Sil"));
  BitBtn3 = namedButton(this, "BitBtn3", L("&Kapat"));
  BitBtn2->setEnabled(false);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { HesapEkle(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { HesapSil(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  FormHesap_Kapat = this;
}

TFormHesap_Kapat::~TFormHesap_Kapat() {
  // The grid is a child widget, destroyed later by the base class, so it has to let go of the
  // dataset before that is deleted.
  DBGrid3->setDataset(nullptr);
  delete ADOQueryHesap_Kapat_Tablo;
  // A newer window may have taken over the global pointer; then it stays as it is.
  if (FormHesap_Kapat == this) FormHesap_Kapat = nullptr;
}

// A name missing from extra leaves its box empty; a missing Alt_Islem_No becomes 0, which Listele
// and Bagla then use as the sub-record.
void TFormHesap_Kapat::prepare(const QVariant& kayitNo, const QString& islemTuru, const QVariantHash& extra) {
  Edit1->setText(extra.value(L("Cari_Kod")).toString());
  Edit2->setText(extra.value(L("Ad_Soyad")).toString());
  Edit3->setText(extra.value(L("Doviz")).toString());
  Edit4->setText(islemTuru);
  Label4->setText(kayitNo.toString());
  Label1->setText(extra.value(L("Alt_Islem_No"), 0).toString());
}

void TFormHesap_Kapat::showEvent(QShowEvent* event) {
  guard([this] { Listele(); });
  QDialog::showEvent(event);
}

bool TFormHesap_Kapat::gelenOdeme(const QString& islemTuru) {
  static const QStringList gelen = {L("Tahsilat"), L("Çek Alınması"), L("Senet Alınması"), L("Gelen Havale")};
  // The whole text is compared, case included. A kind outside the list, such as "Giden Havale",
  // gives false, and acikKalemSec then asks for "Odeme".
  return gelen.contains(islemTuru);
}

// Kayit_No in the result is the key of the link, not of the ledger row, and HesapSil deletes by
// it. A link whose movement has two GCari rows therefore appears on two lines, and deleting either
// one removes the link behind both.
void TFormHesap_Kapat::Listele() {
  Dataset& d = *ADOQueryHesap_Kapat_Tablo;
  d.close();
  // Every ledger row of a linked movement is listed; a link whose movement
  // is gone shows nothing but stays until its payment changes.
  d.setSql(
      L("Select Hesap_Kapat_Tablo.Kayit_No,GCari.Islem_Turu,GCari.Aciklama,GCari.Fatura,GCari.Vade,GCari.Tarih "
        "From Hesap_Kapat_Tablo,GCari "
        "Where Ana_Islem_No=:Kayit_No "
        "and Alt_Islem_No=:Islem_No "
        "and Hesap_Kapat_Tablo.Islem_Turu=:Islem_Turu "
        "and Karsi_Islem_Turu=GCari.Islem_Turu "
        "and Ana_Skont_No=GCari.Ana_Table "
        "and Alt_Skont_No=GCari.Alt_Table "
        "Order By Hesap_Kapat_Tablo.Kayit_No, GCari.Kayit_No"));
  // The key is kept as text in the labels; Bagla converts it to numbers in the same way, so a link
  // written there is found here.
  d.setParam(L("Kayit_No"), Label4->text().toLongLong());
  d.setParam(L("Islem_No"), Label1->text().toLongLong());
  d.setParam(L("Islem_Turu"), Edit4->text());
  d.open();
  // Set after each read, so that deleting the last link disables the button again.
  BitBtn2->setEnabled(d.active() && !d.isEmpty());
}

// Example: payment 120, sub-record 0, of kind "Tahsilat" closing movement 57/0 is stored with
// Ana_Skont_No 57, Alt_Skont_No 0, Ana_Islem_No 120, Alt_Islem_No 0, the movement's kind in
// Karsi_Islem_Turu and "Tahsilat" in Islem_Turu.
bool TFormHesap_Kapat::Bagla(qint64 ana, qint64 alt, const QString& karsiTur) {
  try {
    // One statement, no look first: of two workstations linking the same
    // movement at once, the unique index on the movement lets one row in.
    DataModule1->ADOZNT.exec(
        L("Insert Into Hesap_Kapat_Tablo (Ana_Skont_No,Alt_Skont_No,Karsi_Islem_Turu,Ana_Islem_No,Alt_Islem_No,"
          "Islem_Turu) Values (:Ana,:Alt,:Karsi,:Islem,:AltIslem,:Tur)"),
        {{L("Ana"), ana},
         {L("Alt"), alt},
         {L("Karsi"), karsiTur},
         {L("Islem"), Label4->text().toLongLong()},
         {L("AltIslem"), Label1->text().toLongLong()},
         {L("Tur"), Edit4->text()}});
  } catch (const DatabaseError& e) {
    // Only a duplicate key is an expected outcome here; other database errors go on to the caller.
    if (!e.uniqueKeyViolated()) throw;
    dialogs::warning(L("Seçili Olan Kayıt Listeye Daha Önce Eklenmiş...!"), L("Eklenen Kayıt"));
    return false;
  }
  return true;
}

// The analysis window, made by name in pick mode on this account and
// currency and run without being shown (accounts/Borc_Alacak.h); the picked
// open item, or nothing when the user closed its result window without
// picking.
std::optional<QVariantMap> TFormHesap_Kapat::acikKalemSec() {
  WindowRequest r{L("TFormBorc_Alacak")};
  r.mode = L("Sec");
  r.owner = this;
  r.askedBy = L("Yapılacak Tahsilatlar");
  r.extra.insert(L("Cari_Kod"), Edit1->text());
  r.extra.insert(L("Doviz"), Edit3->text());
  r.extra.insert(L("Yon"), gelenOdeme(Edit4->text()) ? L("Tahsilat") : L("Odeme"));
  std::unique_ptr<QWidget> analiz(windows::create(r));
  // The direct connection makes the call return only when the click handler is done, so the choice
  // can be read right after it. A window that cannot be made, or that has no invokable
  // BitBtn1Click, counts as nothing picked.
  if (!analiz || !QMetaObject::invokeMethod(analiz.get(), "BitBtn1Click", Qt::DirectConnection)) return std::nullopt;
  // The value is a copy and outlives the window, which analiz deletes on return.
  const QVariant picked = analiz->property("choice");
  if (!picked.isValid() || picked.type() != QVariant::Map) return std::nullopt;
  return picked.toMap();
}

void TFormHesap_Kapat::HesapEkle() {
  const std::optional<QVariantMap> item = acikKalemSec();
  if (!item) return;
  // The picked item names its key Ana_Skont and Alt_Skont, without the _No of the link table's
  // columns. The list is read again only when a row was added.
  if (Bagla(item->value(L("Ana_Skont")).toLongLong(), item->value(L("Alt_Skont")).toLongLong(),
            item->value(L("Islem_Turu")).toString()))
    Listele();
}

void TFormHesap_Kapat::HesapSil() {
  Dataset& d = *ADOQueryHesap_Kapat_Tablo;
  // The button is disabled on an empty list, but the method is public and can be called without
  // it.
  if (!d.active() || d.isEmpty()) return;
  if (dialogs::question(L("Aktif Kapatma Kaydını Silmek İstediğinize Eminmisiniz...?"), L("Kapatma Kayıtı Silme")) ==
      dialogs::Answer::No)
    return;
  // Removes the link alone; the GCari rows of the movement stay.
  DataModule1->ADOZNT.exec(L("Delete From Hesap_Kapat_Tablo Where Kayit_no=:Kayit_no"),
                           {{L("Kayit_no"), d.field(L("Kayit_No")).asInteger()}});
  Listele();
}
