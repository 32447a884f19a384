#include "stock/Indirim_Dilim.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormIndirim_Dilim* FormIndirim_Dilim = nullptr;

namespace {

// The refusal of a bracket: told once the refused save has ended; the row
// stays in editing as typed.
[[noreturn]] void refuseBracket() {
  afterSave([] {
    dialogs::warning(QStringLiteral("Verilen Kodu veya Sipariş Türünü Kontrol Ediniz...!"),
                     QStringLiteral("Hatalı Veri Girişi"));
  });
  abortOperation();
}

// The product discount items the card window shows, read again once the
// change that moved them has committed (not while someone types one).
void refreshProductDiscounts() {
  afterCommit([] {
    if (!DataModule2) return;
    Dataset& items = DataModule2->TableStok_Indirim;
    if (!items.active() || items.editing()) return;
    const QVariant at = valueOf(items, QStringLiteral("Kayit_no"));
    items.close();
    items.open();
    if (at.isValid() && !at.isNull()) items.locate(QStringLiteral("Kayit_no"), at);
  });
}

void BracketNewRecord(Dataset& d) { setIfPresent(d, QStringLiteral("Doviz"), setting(QStringLiteral("Islem_Kur"))); }

// An order type must be one of Teklif_Cinsi (or none). Checked before the row
// is written, with a statement of its own.
void BracketBeforePost(Dataset& d) {
  const QString tur = textOf(d, QStringLiteral("Siparis_Turu"));
  if (tur.trimmed().isEmpty()) return;
  if (d.connection()
          ->scalar(QStringLiteral("Select Count(*) From Teklif_Cinsi Where Teklif_Adi=:Teklif_Adi"),
                   {{QStringLiteral("Teklif_Adi"), tur}})
          .toInt() == 0)
    refuseBracket();
}

// A bracket whose code changed takes its product items along. This runs after
// the row was written, in the save's own transaction: a bracket the database
// refuses leaves the items as they were, and items that cannot take the new
// code refuse the bracket.
void BracketAfterPost(Dataset& d) {
  const QString eski = oldValueOf(d, QStringLiteral("Kod")).toString(), yeni = textOf(d, QStringLiteral("Kod"));
  if (eski.isEmpty() || eski == yeni) return;
  Connection& c = *d.connection();
  const SqlParams old{{QStringLiteral("Eski_Kod"), eski}};
  if (c.scalar(QStringLiteral("Select Count(*) From Urun_Indirim Where Indirim_Kodu=:Eski_Kod"), old).toInt() == 0)
    return;
  try {
    c.exec(QStringLiteral("Update Urun_Indirim Set Indirim_Kodu=:Indirim_Kodu Where Indirim_Kodu=:Eski_Kod"),
           {{QStringLiteral("Indirim_Kodu"), yeni}, {QStringLiteral("Eski_Kod"), eski}});
  } catch (const DatabaseError&) {
    refuseBracket();
  } catch (const UserError&) {
    refuseBracket();
  }
  refreshProductDiscounts();
}

// A deleted bracket takes its product items with it, in the delete's
// transaction.
void BracketBeforeDelete(Dataset& d) {
  const int removed = d.connection()->exec(QStringLiteral("Delete From Urun_Indirim Where Indirim_Kodu=:Kod"),
                                           {{QStringLiteral("Kod"), textOf(d, QStringLiteral("Kod"))}});
  if (removed > 0) refreshProductDiscounts();
}

// A picker's choice as text: a row's field, or the text itself.
QString chosenText(const QVariant& choice, const QString& field) {
  if (choice.type() == QVariant::Map) return choice.toMap().value(field).toString();
  return choice.toString();
}

}  // namespace

TFormIndirim_Dilim::TFormIndirim_Dilim(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormIndirim_Dilim"));
  setWindowTitle(QStringLiteral("İndirim Dilimleri"));
  resize(560, 420);

  TableIndirim_Dilim = new Dataset(&DataModule1->ADOZNT, QStringLiteral("Select * From Indirim_Kalem"));
  Dataset& t = *TableIndirim_Dilim;
  t.name = QStringLiteral("TableIndirim_Dilim");
  t.onNewRecord = BracketNewRecord;
  t.beforePost = BracketBeforePost;
  t.afterPost = BracketAfterPost;
  t.beforeDelete = BracketBeforeDelete;
  // Duplicate codes and the like, refused by the database.
  t.onPostError = [](Dataset&, const DatabaseError&) -> DataAction { refuseBracket(); };
  t.field(QStringLiteral("Tutar")).displayFormat = Fiyat_Formati;

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setDataset(&t);
  DBGrid1->setColumns({
      GridColumn{QStringLiteral("Kod"), QStringLiteral("Kod"), 90, {}, false, true, GridColumn::Summary::None,
                 QStringLiteral("DBGrid1Kod")},
      GridColumn{QStringLiteral("Tutar"), QStringLiteral("Tutar"), 100, {}, false, true, GridColumn::Summary::None,
                 QStringLiteral("DBGrid1Tutar")},
      GridColumn{QStringLiteral("Doviz"), QStringLiteral("Döviz"), 70, {}, false, true, GridColumn::Summary::None,
                 QStringLiteral("DBGrid1Doviz")},
      GridColumn{QStringLiteral("Indirirm"), QStringLiteral("İndirim"), 70, {}, false, true,
                 GridColumn::Summary::None, QStringLiteral("DBGrid1Indirirm")},
      GridColumn{QStringLiteral("Siparis_Turu"), QStringLiteral("Sipariş Türü"), 150, {}, false, true,
                 GridColumn::Summary::None, QStringLiteral("DBGrid1Siparis_Turu")},
  });
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("Yeni (F8)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Satır Sil"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat (Esc)"));
  BitBtnOK = namedButton(this, "BitBtnOK", L("OK (F2)"));
  BitBtnIptal = namedButton(this, "BitBtnIptal", L("İptal"));
  for (QPushButton* b : {BitBtnYeni, BitBtnSil, BitBtnKapat}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {BitBtnOK, BitBtnIptal}) {
    buttons->addWidget(b);
    b->hide();
  }
  layout->addLayout(buttons);

  // F8 is "Yeni", F2 is OK (only while it shows), Ctrl+F10 "Satır Sil", Esc
  // gives up the row being typed or closes the window.
  actions = new EntryActions(this);
  actions->setMainDataset(&t);
  actions->adoptButton(EntryActions::New, BitBtnYeni);
  actions->adoptButton(EntryActions::Delete, BitBtnSil);
  actions->adoptButton(EntryActions::Close, BitBtnKapat);
  actions->adoptButton(EntryActions::Save, BitBtnOK);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnOKClick(); });
  actions->setAction(EntryActions::Close, [this] { reject(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  connect(BitBtnIptal, &QPushButton::clicked, this, &QDialog::reject);

  qApp->installEventFilter(this);
  guard([this] { FormCreate(); });
  Buton_Durum();
}

TFormIndirim_Dilim::~TFormIndirim_Dilim() {
  qApp->removeEventFilter(this);
  if (FormIndirim_Dilim == this) FormIndirim_Dilim = nullptr;
  delete actions;  // before the dataset it listens to
  actions = nullptr;
  DBGrid1->setDataset(nullptr);
  delete TableIndirim_Dilim;
}

void TFormIndirim_Dilim::setPicker() {
  picker_ = true;
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(width(), 380);
  DBGrid1->setFixedHeight(300);
  BitBtnOK->show();
  BitBtnIptal->show();
  Buton_Durum();
}

void TFormIndirim_Dilim::FormCreate() {
  if (!TableIndirim_Dilim->active()) TableIndirim_Dilim->open();
  Dataset& turler = DataModule2->TableTeklif_Cinsi;
  if (!turler.active()) turler.open();
}

void TFormIndirim_Dilim::BitBtnYeniClick() {
  Dataset& t = *TableIndirim_Dilim;
  DBGrid1->commitEditor();
  t.checkBrowseMode();
  if (t.state() != DatasetState::Browse) return;
  t.append();
  QTableView* view = DBGrid1->view();
  const QModelIndex current = view->currentIndex();
  view->setCurrentIndex(view->model()->index(current.isValid() ? current.row() : 0, 0));
  view->setFocus();
}

void TFormIndirim_Dilim::BitBtnSilClick() {
  Dataset& t = *TableIndirim_Dilim;
  if (!t.active() || t.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) == dialogs::Answer::Yes)
    t.deleteRecord();
}

void TFormIndirim_Dilim::BitBtnOKClick() {
  Dataset& t = *TableIndirim_Dilim;
  DBGrid1->commitEditor();
  t.checkBrowseMode();
  // Nothing to choose: closed as cancelled, so an accepted picker always
  // hands back a bracket.
  if (!t.active() || t.isEmpty()) return reject();
  setProperty("choice", QVariantMap{{QStringLiteral("Kod"), valueOf(t, QStringLiteral("Kod"))},
                                    {QStringLiteral("Indirirm"), valueOf(t, QStringLiteral("Indirirm"))}});
  accept();
}

void TFormIndirim_Dilim::DBGrid1F5() {
  Dataset& t = *TableIndirim_Dilim;
  const Field* column = DBGrid1->currentField();
  if (!column || !t.active()) return;
  const QString name = column->fieldName();
  WindowRequest r;
  r.showing = Showing::Modal;
  r.owner = this;
  QString field;
  if (name.compare(QStringLiteral("Doviz"), Qt::CaseInsensitive) == 0) {
    r.windowClass = QStringLiteral("TFormSatis_Kur");
    r.askedBy = QStringLiteral("Döviz");
    field = QStringLiteral("Kisaltma");
  } else if (name.compare(QStringLiteral("Siparis_Turu"), Qt::CaseInsensitive) == 0) {
    r.windowClass = QStringLiteral("TFormS_Turu");
    r.caption = QStringLiteral("Sipariş Türüleri");
    r.askedBy = r.caption;
    field = QStringLiteral("Teklif_Adi");
  } else {
    return;
  }
  DBGrid1->commitEditor();
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  if (t.state() == DatasetState::Browse) {
    if (t.isEmpty()) return;
    t.edit();
  }
  t.field(name).setValue(chosenText(chosen, field));
}

void TFormIndirim_Dilim::Buton_Durum() {
  if (!TableIndirim_Dilim) return;
  const bool editing = TableIndirim_Dilim->editing();
  for (QPushButton* b : {BitBtnYeni, BitBtnSil, BitBtnKapat}) b->setEnabled(!editing);
  BitBtnOK->setEnabled(picker_);
  BitBtnIptal->setEnabled(picker_);
}

bool TFormIndirim_Dilim::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const bool inGrid = DBGrid1->isAncestorOf(focus);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Enter returns the current bracket in a picker (never in a child of the
  // frame); elsewhere it moves on to the next cell, as in every entry window.
  const bool returnsChoice = enter && picker_ && BitBtnOK->isVisible() && isWindow();
  const bool f5 = key->key() == Qt::Key_F5 && inGrid;
  if (!returnsChoice && !f5) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (returnsChoice)
    guard([this] { BitBtnOKClick(); }, ShowAs::Warning);
  else
    guard([this] { DBGrid1F5(); }, ShowAs::Warning);
  return true;
}

void TFormIndirim_Dilim::done(int result) {
  // A row still being typed is given up with the window.
  if (TableIndirim_Dilim && TableIndirim_Dilim->editing()) guard([this] { TableIndirim_Dilim->cancel(); });
  if (FormIndirim_Dilim == this) FormIndirim_Dilim = nullptr;
  QDialog::done(result);
}
