// The delivery note's pickers: the pick command of the line grid, which
// opens the picker belonging to the selected column, the address panel,
// and the small helpers of the window's keys (Space's "000", the
// calculator pop-up, help, the stock card and the lots of a line).
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVariantMap>

#include "data/Balmo_Language.h"
#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Lot_Takibi.h"
#include "data/Satir_Secimi.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// The address panel's edits: field, caption and the window's member.
struct AddressEdit {
  const char* field;
  const char* caption;
  DBEdit* TFormIrsaliye::*member;
};
const AddressEdit kAddressEdits[] = {
    {"Telefon", "Telefon", &TFormIrsaliye::Telefon},
    {"Adres1", "Adres 1", &TFormIrsaliye::Adres1},
    {"Adres2", "Adres 2", &TFormIrsaliye::Adres2},
    {"Semt", "Semt", &TFormIrsaliye::Semt},
    {"Ilce", "İlçe", &TFormIrsaliye::Ilce},
    {"Il", "İl", &TFormIrsaliye::Il},
    {"Fax", "Fax", &TFormIrsaliye::Fax},
    {"Vergi_Dairesi", "Vergi Dairesi", &TFormIrsaliye::Vergi_Dairesi},
    {"Vergi_Numarasi", "Vergi No", &TFormIrsaliye::Vergi_Numarasi},
};

WindowRequest modal(const QString& windowClass, QWidget* owner) {
  WindowRequest r{windowClass};
  r.showing = Showing::Modal;
  r.owner = owner;
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// The pick command of the line grid

bool TFormIrsaliye::lineWritable() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!s.active() || (s.isEmpty() && !s.editing())) return false;
  // A cancelled note takes no change: say so instead of offering a choice
  // that could not be written.
  if (belge->iptal() && !belge->iptalKilidiAcik()) {
    notice(QStringLiteral("İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!"), QStringLiteral("İptal İrsaliye"), 1);
    return false;
  }
  return true;
}

void TFormIrsaliye::Sutun_Sec() {
  Kolon_Secimi secim;
  secim.kind = kind();
  secim.yazilabilir = [this] { return lineWritable(); };
  secim.stokSec = [this] { Mal_Ara(); };
  Kolon_Sec(*belge, *DBGrid1, this, secim);
}

// ---------------------------------------------------------------------------
// The address panel

void TFormIrsaliye::buildAddressPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel4"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAutoFillBackground(true);
  panel->setFixedSize(235, 221);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 3, 4, 3);
  grid->setVerticalSpacing(1);
  grid->setHorizontalSpacing(4);
  Dataset* h = &belge->TableSatis_Isl_Irs;
  int row = 0;
  for (const AddressEdit& a : kAddressEdits) {
    auto* e = new DBEdit(panel);
    e->setObjectName(QString::fromLatin1(a.field));
    e->bind(h, QString::fromLatin1(a.field));
    grid->addWidget(new QLabel(QString::fromUtf8(a.caption), panel), row, 0);
    grid->addWidget(e, row++, 1);
    this->*a.member = e;
  }
  // The delivery address, from the customer's addresses.
  SpeedButton9 = new QToolButton(panel);
  SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
  SpeedButton9->setText(QStringLiteral("…"));
  SpeedButton9->setToolTip(QStringLiteral("Sevk Adresi"));
  grid->addWidget(SpeedButton9, 0, 2);
  connect(SpeedButton9, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton9Click(); }); });
  panel->hide();
  Panel4 = panel;
  // The focus moving on to a control outside the panel hides it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (Panel4->isVisible() && old && now && Panel4->isAncestorOf(old) && !Panel4->isAncestorOf(now)) Panel4->hide();
  });
}

// Below the address line, inside the window.
void TFormIrsaliye::placeAddressPanel() {
  QPoint at = Edit1->mapTo(this, QPoint(0, Edit1->height()));
  at.setX(qBound(0, at.x() + Edit1->width() - Panel4->width(), qMax(0, width() - Panel4->width())));
  Panel4->move(at);
}

void TFormIrsaliye::SpeedButton4Click() {
  if (Panel4->isVisible()) {
    Panel4->hide();
    return;
  }
  placeAddressPanel();
  Panel4->show();
  Panel4->raise();
  Telefon->setFocus();
}

// ---------------------------------------------------------------------------
// Commands

void TFormIrsaliye::dxBarButton9Click() { Lot_Miad_Ac(*belge, *DBGrid1, *lots, this); }

void TFormIrsaliye::StokKartnGster1Click() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!s.active() || (s.isEmpty() && !s.editing())) return;
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  if (kod.isEmpty()) return;
  WindowRequest r = modal(QStringLiteral("TFormStokEkle"), this);
  r.key = kod;
  r.caption = Metin_Stok_Karti;
  windows::exec(r);
}

// ---------------------------------------------------------------------------
// Keys

bool TFormIrsaliye::helperKey(QObject* watched, QWidget* focus, QKeyEvent* key) {
  Q_UNUSED(watched);
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool override = key->type() == QEvent::ShortcutOverride;
  const auto take = [key, override](const std::function<void()>& run) {
    if (override) {
      key->accept();
      return true;
    }
    guard(run);
    return true;
  };
  // Esc while the address panel shows hides it; the warehouse follows.
  if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && Panel4->isVisible())
    return take([this] {
      // The focus moves first: hiding the focused panel would hand it to
      // the next control, which may be the lines.
      Depo->setFocus();
      Panel4->hide();
    });
  if (key->key() == Qt::Key_F1 && mods == Qt::NoModifier)
    return take([this, focus] { DataModule1->Yardim_Goster(objectName(), focus->objectName()); });
  if (key->key() != Qt::Key_Space || mods != Qt::NoModifier || override) return Giris_Tusu(this, focus, key);

  // Space: "000". In the barcode box after a price ("F12" gives "F12000"),
  // never a space of its own.
  if (focus == Edit2) {
    QString text = Edit2->text();
    if (text.endsWith(QLatin1Char(' '))) {
      text.chop(1);
      Edit2->setText(text);
    }
    if (text.startsWith(QLatin1Char('F'), Qt::CaseInsensitive)) Uc_Sifir(Edit2);
    return true;
  }
  return Giris_Tusu(this, focus, key);
}
