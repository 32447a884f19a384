#include "stock/Barkod.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "stock/GridRows.h"

namespace {

Dataset& card() { return DataModule2->TableStok; }
Dataset& barcodes() { return DataModule2->TableBarkod; }

// A row the serial-number register uses ("False") is not changed here.
bool inUse(Dataset& rows) { return rows.active() && !rows.isEmpty() && textOf(rows, L("Durum")) == L("False"); }

// Keys that type into a cell or open its editor.
bool startsTyping(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (key.key() == Qt::Key_F2 || key.key() == Qt::Key_Delete || key.key() == Qt::Key_Backspace) return true;
  return !key.text().isEmpty() && key.text().at(0).isPrint();
}

}  // namespace

TFormBarkod::TFormBarkod(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormBarkod"));
  setWindowTitle(L("Barkod Girişi"));
  resize(520, 420);
  // The card's step and count are typed in place on its record, which the
  // opener saved before (browsing): typing starts editing it here, whatever
  // the opener's own setting (the quick card turns it off for itself).
  setAutoEdit(this, true);
  Dataset& s = card();

  auto* layout = new QVBoxLayout(this);
  auto* edits = new QGridLayout;
  DBEdit1 = new DBEdit(this);
  DBEdit2 = new DBNumberEdit(this);
  DBEdit3 = new DBNumberEdit(this);
  DBEdit4 = new DBEdit(this);
  DBEdit5 = new DBEdit(this);
  const struct {
    DBEdit* edit;
    const char* name;
    const char* field;
    const char* caption;
  } controls[] = {
      {DBEdit1, "DBEdit1", "Barkod", "İlk Barkod Değeri"}, {DBEdit2, "DBEdit2", "Barkod_Artim", "Artım Oranı"},
      {DBEdit3, "DBEdit3", "Mal_Cesiti", "Adet"},          {DBEdit4, "DBEdit4", "Mal_Adi", "Mal Adı"},
      {DBEdit5, "DBEdit5", "Mal_Grubu", "Mal Grubu"},
  };
  int row = 0;
  for (const auto& c : controls) {
    c.edit->setObjectName(L(c.name));
    c.edit->bind(&s, L(c.field));
    auto* label = new QLabel(L(c.caption), this);
    label->setBuddy(c.edit);
    edits->addWidget(label, row, 0);
    edits->addWidget(c.edit, row++, 1);
  }
  edits->setColumnStretch(1, 1);
  layout->addLayout(edits);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&barcodes());
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnDuzenle = namedButton(this, "BitBtnDuzenle", L("&Düzenle"), ButtonFocus::Takes);
  BitBtnTemizle = namedButton(this, "BitBtnTemizle", L("&Temizle"), ButtonFocus::Takes);
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil"), ButtonFocus::Takes);
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtnDuzenle, BitBtnTemizle, BitBtnSil, BitBtnKapat}) buttons->addWidget(b);
  layout->addLayout(buttons);

  connectGuarded(BitBtnDuzenle, &QPushButton::clicked, this, [this] { BitBtnDuzenleClick(); });
  connectGuarded(BitBtnTemizle, &QPushButton::clicked, this, [this] { BitBtnTemizleClick(); });
  connectGuarded(BitBtnSil, &QPushButton::clicked, this, [this] { BitBtnSilClick(); });
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::accept);

  actions = new EntryActions(this);
  gridrows::postWhenLeft(this, DBGrid1);
  gridrows::appendOnDown(DBGrid1);
  DBGrid1->view()->installEventFilter(this);
  DBGrid1->view()->viewport()->installEventFilter(this);

  guard([this] { FormCreate(); });
  DBGrid1->setColumns({
      GridColumn{L("Stok_Kodu"), L("Stok Kodu"), 120, {}, true},
      GridColumn{L("Barkod"), L("Barkod"), 160},
      GridColumn{L("Durum"), L("Durum"), 50, {}, true, false},
  });
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
}

TFormBarkod::~TFormBarkod() = default;

void TFormBarkod::FormCreate() {
  Dataset& b = barcodes();
  if (b.editing()) return;
  b.close();
  b.open();
}

bool TFormBarkod::Barkod_Kontrol() {
  const int kullanilan = DataModule1->ADOZNT
                             .scalar(L("Select count(*) from Barkod Where Stok_Kodu=:Mal_Kodu and Durum='False'"),
                                     {{L("Mal_Kodu"), textOf(card(), L("Mal_Kodu"))}})
                             .toInt();
  if (kullanilan == 0) return true;
  dialogs::warning(L("Bu Stoğun Barkod İşlem Yapılmıştır...!"), L("Barkod"));
  return false;
}

// Appends and saves one barcode of the card, under a savepoint of the
// running transaction; a refused one is given up, and the messages to show
// once the transaction ended (the rule's and the window's) are added to
// told.
bool TFormBarkod::appendBarcode(const QString& barkod, QList<std::function<void()>>& told) {
  Dataset& b = barcodes();
  Savepoint row(DataModule1->ADOZNT);
  try {
    b.append();
    b.field(L("Barkod")).setValue(barkod);
    b.post();
    row.release();
    return true;
  } catch (const UserError& e) {
    told << [m = e.message(), c = e.caption()] { dialogs::warning(m, c); };
  } catch (const DatabaseError& e) {
    told << [m = e.message()] { dialogs::error(m); };
  } catch (const Abort&) {
  }
  if (b.editing()) b.cancel();
  row.rollback();
  told << [] {
    dialogs::warning(L("Belirtilen Barkod Başka Bir Ürün İçin Kullanılmış Lütfen Değiştiriniz...!"),
                     L("Kullanılan Barkod"));
  };
  return false;
}

// The card's extra barcodes written anew from its main barcode, step and
// count: the main barcode and, for a series, count - 1 more in steps. The
// card's own change (those fields typed here) is saved in the same
// transaction, so that the register never holds a series its card does not
// have, nor misses the card's main barcode: a card refused by its rules
// writes nothing.
void TFormBarkod::writeBarcodes(bool series) {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  Dataset& b = barcodes();
  if (b.editing()) b.cancel();
  Dataset& s = card();
  QList<std::function<void()>> told;
  {
    Transaction t(DataModule1->ADOZNT);
    if (s.editing()) s.post();
    const QString ilk = textOf(s, L("Barkod")).trimmed();
    QStringList seri;
    // A card without a main barcode is left without extra barcodes.
    if (!ilk.isEmpty()) seri << ilk;
    const qint64 adet = qint64(numberOf(s, L("Mal_Cesiti")));
    if (series && !ilk.isEmpty() && adet > 1) {
      bool sayi = false;
      const qint64 baslangic = ilk.toLongLong(&sayi);
      if (!sayi) throw UserError(L("İlk Barkod Değeri (%1) bir sayı olmalıdır...!").arg(ilk), L("Barkod"));
      const qint64 artim = qint64(numberOf(s, L("Barkod_Artim")));
      for (qint64 n = 1; n < adet; ++n) seri << QString::number(baslangic + n * artim);
    }
    DataModule1->ADOZNT.exec(L("Delete From Barkod_Stok Where Stok_Kodu=:Mal_Kodu"),
                             {{L("Mal_Kodu"), textOf(s, L("Mal_Kodu"))}});
    b.close();
    b.open();
    for (const QString& barkod : seri)
      if (!appendBarcode(barkod, told)) break;  // a series ends at its first refused barcode
    t.commit();
  }
  for (const auto& message : told) message();
}

void TFormBarkod::BitBtnTemizleClick() {
  if (!Barkod_Kontrol()) return;
  writeBarcodes(false);
}

void TFormBarkod::BitBtnDuzenleClick() {
  if (!Barkod_Kontrol()) return;
  writeBarcodes(true);
}

void TFormBarkod::BitBtnSilClick() {
  if (!Barkod_Kontrol()) return;
  Dataset& b = barcodes();
  if (!b.active() || (b.isEmpty() && b.state() != DatasetState::Insert)) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  b.deleteRecord();
}

bool TFormBarkod::eventFilter(QObject* watched, QEvent* event) {
  const bool key =
      event->type() == QEvent::KeyPress && watched == DBGrid1->view() && startsTyping(*static_cast<QKeyEvent*>(event));
  const bool click = event->type() == QEvent::MouseButtonDblClick && watched == DBGrid1->view()->viewport();
  if (!(key || click) || barcodes().state() == DatasetState::Insert || !inUse(barcodes())) return false;
  dialogs::information(L("Değişiklik Yapmak İstediğiniz Kayıta Dikkat Ediniz...!"), L("Sıra No"));
  return true;
}

void TFormBarkod::done(int result) {
  if (DataModule2) DBGrid1->postPending();
  QDialog::done(result);
}
