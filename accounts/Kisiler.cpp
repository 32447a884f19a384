/*
 * Edits the contact rows of the shared TableKisiler dataset in a three-page dialog and makes
 * customer cards out of them. The controls are bound to the dataset's columns, so typed values
 * travel through it. The buttons call the Click methods, which change the dataset's state, and the
 * dataset's listener then has Buton_Durum enable the buttons that fit. The window starts on a
 * single row; the search and the card creation load another through Kayit_Kisi_Ac. Since the
 * dataset outlives the window, the listener has to be removed and an open edit cancelled on the
 * way out.
 */
#include "accounts/Kisiler.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "accounts/ComboRows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Kayit_Kisi_Ac.h"
#include "data/QueryLists.h"
#include "data/SharedWindows.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Set at the end of the constructor and cleared by done or the destructor, so it is null while no
// window is open.
TFormKisiler* FormKisiler = nullptr;

namespace {

// Reads through the DataModule1 pointer at each call, so code that can run without the data module
// has to test the pointer first, as done and the destructor do.
Dataset& contacts() { return DataModule1->TableKisiler; }

// The active and isEmpty tests come first so that Degis is read only from an existing row. Change,
// delete and card creation all turn down a contact for which this is true.
bool linkedToCard(Dataset& kisi) { return kisi.active() && !kisi.isEmpty() && textOf(kisi, L("Degis")) == L("*"); }

// Number, account code and contact number: shown, never typed.
class ShownEdit : public DBEdit {
 public:
  using DBEdit::DBEdit;

 protected:
  // Passes false for the second flag whatever the dataset's state, so opening an edit does not
  // open these boxes for typing.
  void showState(bool enabled, bool) override { DBEdit::showState(enabled, false); }
};

// The contact columns a customer card made of it takes.
const char* const cardColumns[] = {"Ad",         "Soyad",       "Adres1",        "Adres2",      "Posta_Kod",
                                   "Semt",       "Il",          "Ilce",          "Vergi_Daire", "Vergi_no",
                                   "Tel",        "Fax",         "Mus_Fax",       "Ozel_Kod",    "Firma",
                                   "Aciklama",   "Yetkili_Adi", "Yetkili_Soyad", "Yetkili_Tel", "Yetkili_Email",
                                   "FirmaWeb",   "Yetkili_Fax", "Konumu",        "Turu",        "Kara_Kutu_Acik",
                                   "Islem_Yapma"};

}  // namespace

// The order matters: the buttons must exist before the listener is added, because reopening the
// contacts further down already raises Closed and Opened, and these run Buton_Durum.
TFormKisiler::TFormKisiler(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormKisiler"));
  setWindowTitle(L("Kişiler"));
  resize(720, 440);
  Dataset& k = contacts();

  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(L("PageControl1"));
  QWidget* pages[3];
  QGridLayout* grids[3];
  const char* const pageNames[] = {"Genel Bilgiler", "Diğer Bilgiler", "Açıklama"};
  for (int i = 0; i < 3; ++i) {
    pages[i] = new QWidget(PageControl1);
    pages[i]->setObjectName(L("TabSheet%1").arg(i + 1));
    grids[i] = new QGridLayout(pages[i]);
    // Columns 0 and 2 hold captions, 1 and 3 the controls; only the controls share the spare
    // width.
    grids[i]->setColumnStretch(1, 1);
    grids[i]->setColumnStretch(3, 1);
    PageControl1->addTab(pages[i], L(pageNames[i]));
  }

  DBEdit1 = new ShownEdit(pages[0]);
  DBEdit2 = new ShownEdit(pages[0]);
  DBEdit3 = new ShownEdit(pages[0]);
  DBEdit4 = new DBEdit(pages[0]);
  DBEdit5 = new DBEdit(pages[0]);
  DBEdit6 = new DBEdit(pages[0]);
  DBEdit7 = new DBEdit(pages[0]);
  DBEdit8 = new DBEdit(pages[0]);
  DBEdit9 = new DBEdit(pages[0]);
  DBEdit10 = new DBEdit(pages[0]);
  DBEdit11 = new DBEdit(pages[0]);
  DBEdit12 = new DBEdit(pages[0]);
  DBEdit13 = new DBEdit(pages[0]);
  DBEdit14 = new DBEdit(pages[0]);
  DBEdit15 = new DBEdit(pages[0]);
  DBEdit16 = new DBEdit(pages[1]);
  DBEdit17 = new DBEdit(pages[1]);
  DBComboBox1 = new DBComboBox(pages[1]);
  DBComboBox1->setEditable(true);
  DBEdit18 = new DBEdit(pages[1]);
  DBEdit19 = new DBEdit(pages[1]);
  DBEdit20 = new DBEdit(pages[1]);
  DBEdit21 = new DBEdit(pages[1]);
  DBEdit22 = new DBEdit(pages[2]);
  DBEdit23 = new DBEdit(pages[2]);
  DBCheckBox1 = new DBCheckBox(L("İşlem Yapma"), pages[2]);
  DBCheckBox1->setValues(L("True"), L("False"));
  for (DBEdit* e : {DBEdit4, DBEdit5, DBEdit13, DBEdit14}) e->setUpperCase(true);

  // One row for each bound control. The same object is given twice because it is needed both as a
  // QWidget, for the layout, and as a DataControl, for the binding. The column is that of the
  // caption and the control goes one to the right: "Soyad" with 0, 2, 2 puts its label in column 2
  // and DBEdit5 in column 3 of the first page. A new entry must not take a cell already in use.
  const struct {
    QWidget* control;
    DataControl* data;
    const char* name;
    const char* field;
    const char* caption;
    int page, row, column;
  } controls[] = {
      {DBEdit1, DBEdit1, "DBEdit1", "Kayit_No", "No", 0, 0, 0},
      {DBEdit2, DBEdit2, "DBEdit2", "Musteri_No", "Şahıs Kodu", 0, 0, 2},
      {DBEdit3, DBEdit3, "DBEdit3", "Cari_Kod", "Cari Kodu", 0, 1, 0},
      {DBEdit15, DBEdit15, "DBEdit15", "Ozel_Kod", "Özel Kod", 0, 1, 2},
      {DBEdit4, DBEdit4, "DBEdit4", "Ad", "Adı", 0, 2, 0},
      {DBEdit5, DBEdit5, "DBEdit5", "Soyad", "Soyadı", 0, 2, 2},
      {DBEdit6, DBEdit6, "DBEdit6", "Tel", "Telefon", 0, 3, 0},
      {DBEdit7, DBEdit7, "DBEdit7", "Mus_Fax", "Fax", 0, 3, 2},
      {DBEdit8, DBEdit8, "DBEdit8", "Adres1", "Fatura Adresi", 0, 4, 0},
      {DBEdit9, DBEdit9, "DBEdit9", "Adres2", "", 0, 4, 2},
      {DBEdit10, DBEdit10, "DBEdit10", "Semt", "Semt", 0, 6, 0},
      {DBEdit11, DBEdit11, "DBEdit11", "Ilce", "İlçe", 0, 5, 2},
      {DBEdit12, DBEdit12, "DBEdit12", "Il", "İl", 0, 5, 0},
      {DBEdit13, DBEdit13, "DBEdit13", "Vergi_Daire", "Vergi Dairesi", 0, 7, 0},
      {DBEdit14, DBEdit14, "DBEdit14", "Vergi_no", "Vergi Numarası", 0, 7, 2},
      {DBEdit16, DBEdit16, "DBEdit16", "Yetkili_Adi", "Yetkili Adı", 1, 0, 0},
      {DBEdit17, DBEdit17, "DBEdit17", "Yetkili_Soyad", "Yetkili Soyadı", 1, 0, 2},
      {DBComboBox1, DBComboBox1, "DBComboBox1", "Konumu", "Konumu", 1, 1, 0},
      {DBEdit18, DBEdit18, "DBEdit18", "Yetkili_Tel", "Telefonu", 1, 2, 0},
      {DBEdit19, DBEdit19, "DBEdit19", "Yetkili_Fax", "Fax", 1, 2, 2},
      {DBEdit20, DBEdit20, "DBEdit20", "Yetkili_Email", "E@Mail", 1, 3, 0},
      {DBEdit21, DBEdit21, "DBEdit21", "FirmaWeb", "Web Sayfası", 1, 3, 2},
      {DBEdit22, DBEdit22, "DBEdit22", "Aciklama", "Açıklama", 2, 0, 0},
      {DBEdit23, DBEdit23, "DBEdit23", "Kara_Kutu_Acik", "Kara Kutu", 2, 1, 0},
      {DBCheckBox1, DBCheckBox1, "DBCheckBox1", "Islem_Yapma", "", 2, 2, 0},
  };
  for (const auto& c : controls) {
    c.control->setObjectName(L(c.name));
    c.data->bind(&k, L(c.field));
    auto* label = new QLabel(L(c.caption), pages[c.page]);
    label->setBuddy(c.control);
    grids[c.page]->addWidget(label, c.row, c.column);
    // The last page has one control to a row, so each spans columns 1 to 3 there.
    grids[c.page]->addWidget(c.control, c.row, c.column + 1, 1, c.page == 2 ? 3 : 1);
  }
  SpeedButton1 = namedButton(pages[0], "SpeedButton1", L("..."));
  SpeedButton1->setToolTip(L("Semt Ara"));
  SpeedButton1->setFixedWidth(32);
  // Sits right after the Semt box, which takes column 1 of row 6; the table above leaves column 2
  // of that row free.
  grids[0]->addWidget(SpeedButton1, 6, 2);
  // Row 8 lies below the last row used, so spare height collects there and the controls stay
  // together at the top.
  for (int i = 0; i < 3; ++i) grids[i]->setRowStretch(8, 1);
  layout->addWidget(PageControl1, 1);

  auto* buttons = new QHBoxLayout;
  SpeedButtonAra = namedButton(this, "SpeedButtonAra", L("Ara"));
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("Değiştir"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  BitBtnCariKart = namedButton(this, "BitBtnCariKart", L("Cari Kart Aç"));
  for (QPushButton* b :
       {SpeedButtonAra, BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtniptal, BitBtnSil, BitBtnKapat, BitBtnCariKart})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(&k);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  // Also covers the buttons that were not adopted, such as SpeedButton1 and BitBtnCariKart, so
  // they follow the same state as the others.
  actions->afterUpdate = [this] { Buton_Durum(); };
  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButtonAra, &QPushButton::clicked, this, [this] { SpeedButtonAraClick(); });
  connectGuarded(BitBtnCariKart, &QPushButton::clicked, this, [this] { BitBtnCariKartClick(); });

  // The dataset is shared, so an edit begun or ended outside this window reaches the buttons too.
  // The returned number is kept because the destructor needs it to remove the listener.
  listener_ = k.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) Buton_Durum();
  });

  guard([&k] {
    // The positions are read again for every window; the list starts on the
    // first contact.
    Dataset& konum = DataModule1->ADOQueryKonum;
    if (!konum.editing()) {
      konum.close();
      konum.open();
    }
    // A contact already being edited elsewhere stays as it is, and the window opens on that row.
    // Otherwise the query fetches at most one row, the one with the lowest Kayit_No, instead of
    // the whole table. With no contacts the dataset is open but empty, which is why the Click
    // methods test isEmpty.
    if (!k.editing()) {
      querylists::checkNoPendingChange(k);
      k.close();
      k.setSql(L("Select * From Kayit_Kisi Order By Kayit_No LIMIT 1"));
      k.open();
    }
  });
  FormKisiler = this;
  Buton_Durum();
}

// The listener holds a pointer to this window and must not outlive it. FormKisiler is cleared only
// if it still points here, so that a newer window keeps its entry.
TFormKisiler::~TFormKisiler() {
  if (DataModule1) contacts().removeListener(listener_);
  if (FormKisiler == this) FormKisiler = nullptr;
}

void TFormKisiler::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The position list is filled at the first showing only; later show events, such as after
  // hiding, stop here.
  if (shown_) return;
  shown_ = true;
  guard([this] { listRowsIn(DBComboBox1, DataModule1->ADOQueryKonum, L("Konum"), contacts(), L("Konumu")); });
}

// Splits the buttons into two opposite groups: during an edit only Kaydet, İptal and the district
// picker are enabled, otherwise only the rest. Without a data module it counts as not editing.
void TFormKisiler::Buton_Durum() {
  const bool editing = DataModule1 && contacts().editing();
  for (QPushButton* b : {BitBtnYeni, BitBtnDegis, BitBtnSil, BitBtnKapat, BitBtnCariKart, SpeedButtonAra})
    b->setEnabled(!editing);
  for (QPushButton* b : {BitBtnKaydet, BitBtniptal, SpeedButton1}) b->setEnabled(editing);
}

void TFormKisiler::BitBtnYeniClick() {
  Dataset& k = contacts();
  // A row can be appended only to an open dataset.
  if (!k.active()) k.open();
  k.append();
  // DBEdit4 is on the first page, which has to be in front before the box can take the focus.
  PageControl1->setCurrentIndex(0);
  DBEdit4->setFocus();
}

void TFormKisiler::BitBtnKaydetClick() {
  Dataset& k = contacts();
  // Brings the text of the box still being typed in into the dataset. It has to come before the
  // name check and the post, or both would work with the old value.
  DataControl::commitFocused();
  if (!k.editing()) return;
  // A name of blanks only counts as empty. The edit stays open, so nothing typed is lost.
  if (textOf(k, L("Ad")).trimmed().isEmpty()) {
    PageControl1->setCurrentIndex(0);
    DBEdit4->setFocus();
    return;
  }
  k.post();
}

void TFormKisiler::BitBtnDegisClick() {
  Dataset& k = contacts();
  if (!k.active() || k.isEmpty()) return;
  if (linkedToCard(k)) {
    notice(L("Bu Kaydı Şahıs Tanımlamaları Kısmından Değiştirebiliriniz...!"), L("Şahıs Tanımlamaları"), 2);
    return;
  }
  k.edit();
  DBEdit4->setFocus();
}

void TFormKisiler::BitBtnSilClick() {
  Dataset& k = contacts();
  if (!k.active() || k.isEmpty()) return;
  if (linkedToCard(k)) {
    notice(L("Bu Kaydı Şahıs Tanımlamaları Kısmından Silebilirsiniz...!"), L("Şahıs Tanımlamaları"), 1);
    return;
  }
  k.deleteRecord();
}

void TFormKisiler::BitBtniptalClick() {
  Dataset& k = contacts();
  if (k.editing()) k.cancel();
}

// The search window hands its choice back as a map, from which only Kayit_No is taken. A cancelled
// search or a map without that key leaves the window on its present contact.
void TFormKisiler::SpeedButtonAraClick() {
  WindowRequest request;
  request.windowClass = L("TFormKisiAra");
  request.owner = this;
  request.showing = Showing::Modal;
  QVariant choice;
  if (windows::exec(request, &choice) != QDialog::Accepted) return;
  const QVariant no = choice.toMap().value(L("Kayit_No"));
  if (no.isValid()) Kayit_Kisi_Ac(no.toDouble());
}

void TFormKisiler::SpeedButton1Click() {
  Dataset& k = contacts();
  if (!k.editing()) return;
  WindowRequest r = listPickerRequest(DataModule2->TableSemt, L("Semt"), L("Semt Ara"), L("Semt"), this);
  QVariant chosen;
  // The editing test is repeated because the dataset is shared and the edit may have ended while
  // the picker was open; a value can be set only during an edit.
  if (windows::exec(r, &chosen) != QDialog::Accepted || !k.editing()) return;
  k.field(L("Semt")).setValue(chosen);
}

// Tries n = 1, 2, 3 and so on until the register returns no row for the code. If ALIOZ1 is taken,
// ALIOZ2 is the next try. A name of 30 letters keeps 24 of them before "1" and 23 before "10". An
// empty name gives the bare number.
QString TFormKisiler::freeCode(const QString& name) {
  Connection& c = DataModule1->ADOZNT;
  for (qint64 n = 1;; ++n) {
    // The suffix always fits the 25 characters of a code; a long name gives
    // up its end.
    const QString ek = QString::number(n);
    const QString kod = name.left(qMax(0, 25 - int(ek.size()))) + ek;
    if (!c.scalar(L("Select 1 From Cari_Kod Where Cari_Kod=:Kod LIMIT 1"), {{L("Kod"), kod}}).isValid()) return kod;
  }
}

// Works in two stages: first the checks, the question and the choice of a code, then the writing
// of link and card in one transaction. Leaving before the transaction changes nothing in the
// contact.
void TFormKisiler::BitBtnCariKartClick() {
  Dataset& k = contacts();
  if (!k.active() || k.isEmpty()) return;
  if (linkedToCard(k)) {
    notice(L("Bu Kaydın Zaten Cari Kartı Mevcuttur...!"), L("Cari Kart"), 1);
    return;
  }
  if (dialogs::question(L("Cari Kart Açmak İstediğinize Eminmisiniz...?"), L("Cari Kart Aç")) != dialogs::Answer::Yes)
    return;
  Dataset& kart = DataModule2->TableMusteri;
  querylists::checkNoPendingChange(kart);
  // The card dataset is shared as well, and an edit still open there has to end before a new row
  // is appended.
  if (kart.editing()) kart.cancel();
  if (!kart.active()) kart.open();

  QString name = textOf(k, L("Ad")) + textOf(k, L("Soyad"));
  // "ALI CAN" and "OZ" become ALICANOZ, so the first code tried is ALICANOZ1.
  name.remove(QLatin1Char(' '));
  const QString kod = freeCode(name);
  const QVariant kayitNo = valueOf(k, L("Kayit_No"));

  Connection& c = DataModule1->ADOZNT;
  {
    // The link and the card belong together: an exception leaves this block before the commit, so
    // the contact is not left pointing to a card that was never saved.
    Transaction t(c);
    // The contact carries the new code before the card is saved: the card's
    // save then finds it as the card's own contact and fills it, instead of
    // making a second contact of the card beside it.
    c.exec(L("Update Kayit_Kisi Set Cari_Kod=:Kod, Musteri_No=:Kod, Degis=:Degis Where Kayit_No=:No"),
           {{L("Kod"), kod}, {L("Degis"), L("*")}, {L("No"), kayitNo}});
    kart.append();
    try {
      setIfPresent(kart, L("Musteri_No"), kod);
      setIfPresent(kart, L("Cari_Kod"), kod);
      // The contact's dataset still holds the row as read before the Update above. That does no
      // harm to these columns, but Cari_Kod and Musteri_No would come out old, so they are set
      // from kod and are not in cardColumns.
      for (const char* column : cardColumns) setIfPresent(kart, L(column), valueOf(k, L(column)));
      // The card's save writes its register row (Musteri_Cari_Kod_Yaz, "Yeni").
      kart.post();
    } catch (...) {
      // Takes the shared card dataset out of its unfinished row; the rethrow then skips the commit
      // and the reload.
      if (kart.editing()) kart.cancel();
      throw;
    }
    t.commit();
  }
  // The Update went past the dataset, so the contact is loaded again to show its new code and to
  // count as linked.
  Kayit_Kisi_Ac(kayitNo.toDouble());
}

// Cancels before the dialog closes, as the shared dataset would otherwise stay in the edit with no
// window to finish it. FormKisiler is cleared here already, since the object may live on after
// closing.
void TFormKisiler::done(int result) {
  if (DataModule1) {
    Dataset& k = contacts();
    if (k.editing()) guard([&] { k.cancel(); });
  }
  if (FormKisiler == this) FormKisiler = nullptr;
  QDialog::done(result);
}
