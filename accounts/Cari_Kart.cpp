/*
 * Builds a dialog over the shared TableCariKod dataset: the edits, the currency box and the
 * navigator are bound to its one cursor, so a move in the dataset shows in all of them. The first
 * show loads that dataset again, and the picker later brings another account into it; both choose
 * between whole register and single row by the same setting. Since other windows may put the same
 * dataset into edit state, the controls refuse changes themselves instead of relying on that
 * state.
 */
#include "accounts/Cari_Kart.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormCari_Kart* FormCari_Kart = nullptr;

namespace {

// An edit that only shows its field, whatever state the dataset is in
// (another window may be editing the register meanwhile).
class ShowingEdit : public DBEdit {
 public:
  using DBEdit::DBEdit;

 protected:
  // The dataset's own answer is dropped and false passed on, so an edit begun in another window
  // does not open this box for typing.
  void showState(bool enabled, bool) override { DBEdit::showState(enabled, false); }
};

// The currency box: shows the field's currency and never changes it.
class ShowingCombo : public DBComboBox {
 public:
  // A combo that is not editable can display just its own items; the line edit leaves room for a
  // stored currency missing from the list.
  explicit ShowingCombo(QWidget* parent) : DBComboBox(parent) { setEditable(true); }
  // Left empty so that the list does not drop down and no item can be picked from it.
  void showPopup() override {}

 protected:
  void showState(bool enabled, bool) override { DBComboBox::showState(enabled, false); }
  // Tab and Backtab reach the base class so that the focus can leave the box. Other keys are
  // ignored, which passes them to the parent; Escape therefore still closes the dialog.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
      DBComboBox::keyPressEvent(event);
    else
      event->ignore();
  }
  // Without this, turning the wheel over the box would step to another currency.
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// Anything but "0", an empty setting included, means that single rows are read.
bool wholeRegister() { return setting(L("Musteri_Yuzde")).trimmed() == L("0"); }

}  // namespace

TFormCari_Kart::TFormCari_Kart(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormCari_Kart"));
  setWindowTitle(L("Cari Kart"));
  Dataset& reg = DataModule2->TableCariKod;
  // Typing never starts an edit of the register here.
  setAutoEdit(this, false);

  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  int labelNo = 0;
  // Names follow the order of the calls: "Cari Kod" becomes Label1, "No" Label2. A caption put in
  // between renames the labels after it.
  const auto label = [&](const char* caption) {
    const QByteArray name = "Label" + QByteArray::number(++labelNo);
    return namedLabel(this, name.constData(), L(caption));
  };
  const auto edit = [&](int no, const char* field) {
    auto* e = new ShowingEdit(this);
    e->setObjectName(L("DBEdit%1").arg(no));
    e->bind(&reg, L(field));
    return e;
  };
  DBEdit1 = edit(1, "Cari_Kod");
  DBEdit2 = edit(2, "Personel_Kod");
  DBEdit3 = edit(3, "Ad");
  DBEdit4 = edit(4, "Soyad");
  DBEdit5 = edit(5, "Cins");
  DBEdit6 = edit(6, "Adres1");
  DBEdit7 = edit(7, "Adres2");
  DBEdit8 = edit(8, "Posta_Kod");
  DBEdit9 = edit(9, "Semt");
  DBEdit10 = edit(10, "Ilce");
  DBEdit11 = edit(11, "Il");
  DBEdit12 = edit(12, "Telefon1");
  DBEdit13 = edit(13, "Mus_Fax");
  DBEdit14 = edit(14, "Telefon2");
  DBEdit15 = edit(15, "Vergi_Dairesi");
  DBEdit16 = edit(16, "Sicil_No");
  DBEdit17 = edit(17, "Risk");
  DBComboBox1 = new ShowingCombo(this);
  DBComboBox1->setObjectName(L("DBComboBox1"));
  guard([this] {
    // The currencies the limit may be kept in.
    Dataset para(&DataModule1->ADOZNT, L("Select Kisaltma From Para Order By Kisaltma"));
    para.open();
    QStringList currencies;
    for (; !para.eof(); para.next()) currencies << para.field(L("Kisaltma")).asString();
    DBComboBox1->addItems(currencies);
  });
  // Bound after the items are in, so that the current row's currency is looked for in a filled
  // list.
  DBComboBox1->bind(&reg, L("Kur"));

  SpeedButton1 = namedButton(this, "SpeedButton1", L("Ara"));
  SpeedButton1->setToolTip(L("Cari Ara"));

  // Two columns of captioned fields; the address takes both lines of a row.
  const auto row = [&](int r, int column, const char* caption, QWidget* field, int span = 1) {
    QLabel* l = label(caption);
    l->setBuddy(field);
    // Column 0 takes grid columns 0 and 1, column 1 takes 3 and 4; grid column 2 stays free as the
    // gap.
    grid->addWidget(l, r, column * 3);
    grid->addWidget(field, r, column * 3 + 1, 1, span);
  };
  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(DBEdit1, 1);
  codeRow->addWidget(SpeedButton1);
  QLabel* codeLabel = label("Cari Kod");
  codeLabel->setBuddy(DBEdit1);
  grid->addWidget(codeLabel, 0, 0);
  grid->addLayout(codeRow, 0, 1);
  row(0, 1, "No", DBEdit2);
  row(1, 0, "Ad", DBEdit3);
  row(1, 1, "Soyad", DBEdit4);
  row(2, 0, "Cins", DBEdit5);
  row(3, 0, "Adres", DBEdit6, 4);
  grid->addWidget(DBEdit7, 4, 1, 1, 4);
  row(5, 0, "Posta Kod", DBEdit8);
  row(5, 1, "Semt", DBEdit9);
  row(6, 0, "İlce", DBEdit10);
  row(6, 1, "İl", DBEdit11);
  row(7, 0, "Telefon", DBEdit12);
  row(7, 1, "Fax1", DBEdit13);
  row(8, 0, "Fax2", DBEdit14);
  row(9, 0, "Vergi Dairesi", DBEdit15);
  row(9, 1, "Sicil No", DBEdit16);
  row(10, 0, "Risk", DBEdit17);
  row(10, 1, "Kur", DBComboBox1);
  grid->setColumnMinimumWidth(2, 12);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);

  auto* bar = new QHBoxLayout;
  outer->addLayout(bar);
  DBNavigator1 = new DBNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(&reg);
  // Moving only: the register is written by the cards.
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b)
    DBNavigator1->button(DBNavigator::Button(b))->hide();
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));
  bar->addWidget(DBNavigator1);
  bar->addStretch(1);
  bar->addWidget(BitBtn1);

  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 380);
  FormCari_Kart = this;
}

TFormCari_Kart::~TFormCari_Kart() {
  // A later instance may have taken the pointer over in its constructor, so it is cleared just by
  // the window it still points to.
  if (FormCari_Kart == this) FormCari_Kart = nullptr;
}

void TFormCari_Kart::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events come again, for instance after minimizing; a second load would lose the row the
  // user had moved to.
  if (shown_) return;
  shown_ = true;
  guard([this] { FormShow(); });
}

void TFormCari_Kart::FormShow() {
  // A register row another window is changing stays as it is.
  if (DataModule2->TableCariKod.editing()) return;
  if (wholeRegister())
    DataModule2->findAllCurrentAccounts(false);
  else
    DataModule2->findAllCurrentAccounts(false, L("Top 1 *"));
}

void TFormCari_Kart::SpeedButton1Click() {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  // A result without a Cari_Kod entry gives an empty text here, and the current row then stays.
  const QString code = chosen.toMap().value(L("Cari_Kod")).toString();
  if (code.isEmpty()) return;
  if (wholeRegister()) {
    Dataset& reg = DataModule2->TableCariKod;
    // Read again before the search, so that the account is looked for in the register as it is
    // now.
    DataModule2->findAllCurrentAccounts(false);
    reg.locate(L("Cari_Kod"), QVariantList{code}, LocateOptions{true, false});
  } else {
    // With a single row loaded a locate has nothing to search, so the account is read by its code.
    DataModule2->Cari_Kod_Bul(code, false, L("Cari_Kod"));
  }
}
