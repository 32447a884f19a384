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

// Appends and saves one barcode of the card; a refused one is given up with
// the rule's warning and the window's.
bool TFormBarkod::appendBarcode(const QString& barkod) {
  Dataset& b = barcodes();
  b.append();
  b.field(L("Barkod")).setValue(barkod);
  try {
    b.post();
    return true;
  } catch (const UserError& e) {
    if (b.editing()) b.cancel();
    dialogs::warning(e.message(), e.caption());
  } catch (const DatabaseError& e) {
    if (b.editing()) b.cancel();
    dialogs::error(e.message());
  } catch (const Abort&) {
    if (b.editing()) b.cancel();
  }
  dialogs::warning(L("Belirtilen Barkod Başka Bir Ürün İçin Kullanılmış Lütfen Değiştiriniz...!"),
                   L("Kullanılan Barkod"));
  return false;
}

void TFormBarkod::temizle() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  Dataset& b = barcodes();
  if (b.editing()) b.cancel();
  DataModule1->ADOZNT.exec(L("Delete From Barkod_Stok Where Stok_Kodu=:Mal_Kodu"),
                           {{L("Mal_Kodu"), textOf(card(), L("Mal_Kodu"))}});
  b.close();
  b.open();
  // A card without a main barcode is left without extra barcodes.
  const QString ilk = textOf(card(), L("Barkod")).trimmed();
  if (!ilk.isEmpty()) appendBarcode(ilk);
}

void TFormBarkod::BitBtnTemizleClick() {
  if (!Barkod_Kontrol()) return;
  temizle();
}

void TFormBarkod::BitBtnDuzenleClick() {
  if (!Barkod_Kontrol()) return;
  temizle();
  Dataset& s = card();
  const QString ilk = textOf(s, L("Barkod")).trimmed();
  const qint64 artim = qint64(numberOf(s, L("Barkod_Artim")));
  const qint64 adet = qint64(numberOf(s, L("Mal_Cesiti")));
  if (adet <= 1) return;
  bool sayi = false;
  const qint64 baslangic = ilk.toLongLong(&sayi);
  if (!sayi) throw UserError(L("İlk Barkod Değeri (%1) bir sayı olmalıdır...!").arg(ilk), L("Barkod"));
  for (qint64 b = 1; b < adet; ++b)
    if (!appendBarcode(QString::number(baslangic + b * artim))) return;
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
