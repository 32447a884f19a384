// The order and proforma windows' lines: the stock search, the picker of the
// grid's current column (with the order's purchase-price and supplier
// columns and the proforma's personnel), the quick barcode box and the keys
// of the window.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVariantMap>

#include "data/Belge_Komutlari.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Satir_Secimi.h"
#include "data/Ticari_Belge.h"
#include "orders/Siparis_Penceresi.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

// ---------------------------------------------------------------------------
// The stock search and the column pickers

void Siparis_Penceresi::Mal_Ara() { Stok_Sec(*belge, *DBGrid1, this); }

// Answers for the pickers in Sutun_Sec whether the current line takes a value. A closed line
// dataset or an empty one refuses silently, though a first line still being typed passes because
// the dataset is then in edit. For a cancelled document iptalReddi decides and shows its notice,
// so calling this is not free of side effects.
bool Siparis_Penceresi::lineWritable() {
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!s.active() || (s.isEmpty() && !s.editing())) return false;
  // Asked ahead of iptalReddi, so that an opened lock lets the change through without the notice.
  if (belge->iptalKilidiAcik()) return true;
  return !iptalReddi();
}

// Builds the callbacks for Kolon_Sec, which works on the grid's current column: the stock search,
// the write check and this window's own columns. The lambdas hold this window by pointer, and
// secim lives until Kolon_Sec returns.
void Siparis_Penceresi::Sutun_Sec() {
  Kolon_Secimi secim;
  secim.kind = kind();
  secim.yazilabilir = [this] { return lineWritable(); };
  secim.stokSec = [this] { Mal_Ara(); };
  // Returns true when the column was dealt with here, also when the user cancelled the choice, and
  // false for a column this window has no picker for.
  secim.kolon = [this](const QString& alan) {
    // The field's name as the engine gives it (lower case on PostgreSQL).
    const auto is = [&alan](const char* name) { return alan.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    Dataset& s = belge->TableSatis_Alt_Irs;
    // The first write puts the line into edit and the following ones join the same edit. Nothing
    // is posted here, so the user can still give the line up.
    const auto yaz = [&s](const char* field, const QVariant& value) {
      if (!s.editing()) s.edit();
      setIfPresent(s, QLatin1String(field), value);
    };
    if (!proforma() && (is("A_Fiyat") || is("A_Fiyat_Doviz") || is("A_Firma_Adi"))) {
      // The purchase prices of the line's item: the chosen supplier's price.
      WindowRequest r{QStringLiteral("TFormFiyat_Bilgisi")};
      r.showing = Showing::Modal;
      r.owner = this;
      r.dataSource = &s;
      QVariant chosen;
      // A cancelled window or an empty choice leaves the line as it was and still counts as
      // handled.
      if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.toMap().isEmpty()) return true;
      const QVariantMap row = chosen.toMap();
      // Price, currency, supplier code and supplier name come from one chosen row and are written
      // together, so the price stays matched to its supplier.
      yaz("A_Fiyat", row.value(QStringLiteral("Fiyat")));
      yaz("A_Fiyat_Doviz", row.value(QStringLiteral("Doviz")));
      yaz("A_Firma_Kodu", row.value(QStringLiteral("Firma_Kod")));
      yaz("A_Firma_Adi", row.value(QStringLiteral("Firma_Adi")));
      return true;
    }
    // Choosing the supplier by its account writes the code and the name; a purchase price already
    // on the line stays.
    if (!proforma() && is("A_Firma_Kodu")) {
      WindowRequest r{QStringLiteral("TFormMusAra")};
      r.showing = Showing::Modal;
      r.owner = this;
      QVariant chosen;
      if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.toMap().isEmpty()) return true;
      const QVariantMap row = chosen.toMap();
      yaz("A_Firma_Kodu", row.value(QStringLiteral("Cari_Kod")));
      yaz("A_Firma_Adi", row.value(QStringLiteral("Ad")));
      return true;
    }
    if (!proforma() && is("Aciklama2")) {
      // The notes the document's lines have.
      Dataset notlar(&belge->connection(),
                     QStringLiteral("Select Aciklama2 From Satis_Alt Where Islem_no=:Islem_no Group By Aciklama2"));
      // Limits the list to this document; the grouping shows a note used on several lines once.
      notlar.setParam(QStringLiteral("Islem_no"), belge->kayitNo());
      notlar.open();
      QVariant chosen;
      if (Listeden_Sec(this, notlar, QStringLiteral("Aciklama2"), QStringLiteral("Açıklama 2"),
                       QStringLiteral("Açıklama 2"), &chosen))
        yaz("Aciklama2", chosen);
      return true;
    }
    // Not tied to the proforma: an order grid that has the column gets the same picker. The
    // personnel table is the shared one of DataModule2, opened on first need and left open.
    if (is("Personel")) {
      Dataset& eleman = DataModule2->TablePersonel;
      if (!eleman.active()) eleman.open();
      QVariant chosen;
      if (Listeden_Sec(this, eleman, QStringLiteral("Eleman_Kodu"), QStringLiteral("Personel Ara"),
                       QStringLiteral("Personel No"), &chosen))
        yaz("Personel", chosen);
      return true;
    }
    return false;
  };
  Kolon_Sec(*belge, *DBGrid1, this, secim);
}

// ---------------------------------------------------------------------------
// The quick barcode box

void Siparis_Penceresi::Barkod_Paneli() { Panel3->setVisible(belge->Hizli_Barkod_Acik()); }

// Takes the box's text, empties the box and hands the text on. The focus returns for the next
// barcode, except when the user is leaving, where it would pull him back.
void Siparis_Penceresi::Barkod_Kutusu(bool leaving) {
  // While this is set, a focus loss during the work does not enter the box a second time through
  // eventFilter. The rollback restores the old value even when an exception passes through.
  const QScopedValueRollback<bool> isleniyor(barkodIsleniyor_, true);
  const QString text = Edit2->text().trimmed();
  Edit2->clear();
  Barkod_Kutusu_Isle(*belge, text);
  if (!leaving) Edit2->setFocus();
}

// ---------------------------------------------------------------------------
// Keys

bool Siparis_Penceresi::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit2) {
    if (event->type() == QEvent::FocusIn) Edit2->clear();
    // Leaving the box enters its text just as Enter does, unless a barcode is already being
    // handled or komutOdagi_ is set.
    if (event->type() == QEvent::FocusOut && !barkodIsleniyor_ && !komutOdagi_) guard([this] { Barkod_Kutusu(true); });
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(event);
      const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab;
      if (enter || k->key() == Qt::Key_Escape) {
        // Qt offers a key first as a ShortcutOverride. Accepting it here makes the key come back
        // as a KeyPress, which does the work, instead of firing a shortcut.
        if (event->type() == QEvent::ShortcutOverride) {
          event->accept();
          return true;
        }
        if (enter) {
          guard([this] { Barkod_Kutusu(); });
        } else {
          Panel3->hide();
          DBGrid1->view()->setFocus();
        }
        return true;
      }
    }
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  // Null means the key does not belong to a control of this window, and the event goes on
  // untouched.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  return key(watched, focus, static_cast<QKeyEvent*>(event));
}

// Tries the keys in a fixed order, the special cases ahead of the general command table; true
// means the key is used up. An earlier test hides a later one for the same key, as with Esc.
bool Siparis_Penceresi::key(QObject*, QWidget* focus, QKeyEvent* k) {
  const QKeySequence pressed = CommandKeys::pressed(k);
  const bool override = k->type() == QEvent::ShortcutOverride;
  // Claims the key in the ShortcutOverride pass and runs the command in the KeyPress pass, so one
  // press runs it once.
  const auto take = [k, override](const std::function<void()>& run) {
    if (override) {
      k->accept();
      return true;
    }
    guard(run);
    return true;
  };
  // Esc while the address panel shows hides it; the order's warehouse follows.
  if (pressed == QKeySequence(Qt::Key_Escape) && Panel4->isVisible())
    return take([this] {
      // The focus moves before the panel is hidden, otherwise Qt would pick the next control
      // itself. The proforma has no Depo and goes to the date.
      if (Depo)
        Depo->setFocus();
      else
        Tarih->setFocus();
      Panel4->hide();
    });
  if (pressed == QKeySequence(Qt::Key_F1))
    return take([this, focus] { DataModule1->Yardim_Goster(objectName(), focus->objectName()); });
  // Leaves the space to the barcode box as typed text before Giris_Tusu can see it.
  if (pressed == QKeySequence(Qt::Key_Space) && !override && focus == Edit2) return false;
  if (Giris_Tusu(this, focus, k)) return true;
  // Ctrl+S: the grid on the quantity; Alt+G: the grid on its first column.
  const bool miktar = pressed == QKeySequence(int(Qt::CTRL) | int(Qt::Key_S));
  if (miktar || pressed == QKeySequence(int(Qt::ALT) | int(Qt::Key_G)))
    return CommandKeys::take(k, [this, miktar] {
      DBGrid1->view()->setFocus();
      if (miktar) {
        DBGrid1->setCurrentColumn(QStringLiteral("Miktar"));
      } else {
        // Keeps the current row and goes to column 0; without a current cell it takes row 0.
        const QModelIndex at = DBGrid1->view()->currentIndex();
        DBGrid1->view()->setCurrentIndex(DBGrid1->model()->index(at.isValid() ? at.row() : 0, 0));
      }
    });
  if (pressed == QKeySequence(Qt::Key_F5)) {
    if (focus == Musteri_No || focus == Ad || focus == Soyad)
      return CommandKeys::take(k, [this] { SpeedButton1Click(); });
    if (focus == Personel_No && Personel_No->isEnabled())
      return CommandKeys::take(k, [this] {
        Dataset& h = belge->TableSatis_Isl_Irs;
        // The header must be in edit to take the choice; a closed, empty or cancelled one is not
        // put into edit here.
        if (h.active() && !h.editing() && !h.isEmpty() && !belge->iptal()) h.edit();
        SpeedButton3Click();
      });
    if (focus == Edit1) return CommandKeys::take(k, [this] { SpeedButton4Click(); });
    if (focus == Edit2)
      return CommandKeys::take(k, [this] {
        {
          // The search window takes the focus from the box, and without this flag the text left in
          // it would be entered as a barcode.
          const QScopedValueRollback<bool> isleniyor(barkodIsleniyor_, true);
          Mal_Ara();
        }
        // In barcode mode a line that has an item code after the search is posted at once, ready
        // for the next one; a line without a code stays in edit.
        Dataset& s = belge->TableSatis_Alt_Irs;
        if (belge->Hizli_Barkod_Acik() && s.active() && s.editing() &&
            !textOf(s, QStringLiteral("Mal_Kodu")).isEmpty())
          guard([&s] { s.post(); });
      });
    // F5 anywhere else, also on a disabled personnel box, opens the picker of the grid's current
    // column.
    return CommandKeys::take(k, [this] { Sutun_Sec(); });
  }
  // A cancelled document's lines are not deleted from the grid.
  if (pressed == QKeySequence(int(Qt::CTRL) | int(Qt::Key_Delete)) && DBGrid1->isAncestorOf(focus) && belge->iptal())
    return true;
  // The command table comes last. An Esc it does not know cancels the typed line, but inside a
  // cell editor the key is left to the editor.
  QAction* action = keys_->action(k);
  const bool cellEditor = DBGrid1->isAncestorOf(focus) && focus != DBGrid1->view();
  // Esc gives up a line typed under a browsing header.
  if (!action && pressed == QKeySequence(Qt::Key_Escape) && !cellEditor && belge->TableSatis_Alt_Irs.editing() &&
      !belge->TableSatis_Isl_Irs.editing())
    action = ptal1;
  return CommandKeys::answer(k, action);
}
