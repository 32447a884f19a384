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
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Hooks.h"
#include "data/Lot_Takibi.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// The columns chosen from a fixed list of texts: field, caption, texts.
struct TextChoice {
  const char* field;
  const char* caption;
  const char* texts;  // separated by '|'
};
const TextChoice kTextChoices[] = {
    {"Pesin", "Peşin Ekran", "Net Peşin|Peşin Değil"},
    {"Kdv_Ekle", "Kdv Ekle", "+|-"},
    {"Indirim_Turu", "Türü", "%|Değer"},
    {"Masraf_Turu", "Türü", "%|Değer"},
    {"Ind_Tur2", "Türü", "%|Değer"},
    {"Mas_Tur2", "Türü", "%|Değer"},
    {"Kdv_Dahil", "Kdv Dahil", "Dahil|Dahil Değil"},
    {"Opsiyon_Turu", "Opsiyon Türü", "Gün|Hafta|Ay|Yıl"},
};

// The columns that take a currency code.
const char* const kCurrencyColumns[] = {"Fiyat_Kur", "Indirim_Kur", "Masraf_Kur", "Ind_Dov2", "Mas_Dov2"};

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

// A one-column list of a shared dataset in TFormDeReAra.
WindowRequest listRequest(Dataset& list, const QString& field, const QString& caption, const QString& title,
                          QWidget* owner) {
  WindowRequest r = modal(QStringLiteral("TFormDeReAra"), owner);
  if (!list.active()) list.open();
  r.dataSource = &list;
  r.dataField = field;
  r.caption = caption;
  r.askedBy = caption;
  r.extra.insert(QStringLiteral("columnTitle"), title);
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

bool TFormIrsaliye::pickInto(const QString& field, WindowRequest& request) {
  QVariant chosen;
  if (windows::exec(request, &chosen) != QDialog::Accepted) return false;
  // A list picker over a shared dataset leaves its row current; one over a
  // statement hands back the whole row.
  if (!chosen.isValid() && request.dataSource && !request.dataField.isEmpty())
    chosen = valueOf(*request.dataSource, request.dataField);
  if (chosen.type() == QVariant::Map) chosen = chosen.toMap().value(request.dataField);
  Dataset& s = belge->TableSatis_Alt_Irs;
  if (!s.editing()) s.edit();
  s.field(field).setValue(chosen);
  return true;
}

void TFormIrsaliye::Sutun_Sec() {
  DBGrid1->commitEditor();
  Dataset& s = belge->TableSatis_Alt_Irs;
  const Field* current = DBGrid1->currentField();
  const QString alan = current ? current->fieldName() : QString();
  const auto is = [&alan](const char* name) { return alan.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  const QString malKodu = s.active() ? textOf(s, QStringLiteral("Mal_Kodu")) : QString();

  const TextChoice* choice = nullptr;
  for (const TextChoice& c : kTextChoices)
    if (is(c.field)) choice = &c;
  bool currency = false;
  for (const char* c : kCurrencyColumns) currency = currency || is(c);
  const bool urunAdlari = is("Mal_Adi") && setting(QStringLiteral("Birden_Fazla_Urun_Ad")) == QLatin1String("True");
  const bool picked = choice || currency || urunAdlari || is("Fiyat") || is("KDV_O") || is("Aciklama") || is("Depo") ||
                      is("Reyon") || is("Miktar_Birim");
  // Every other column searches the line's item.
  if (!picked) {
    Mal_Ara();
    return;
  }
  if (!lineWritable()) return;

  if (choice) {
    WindowRequest r = modal(QStringLiteral("TFormPesin_Ekran"), this);
    r.caption = QString::fromUtf8(choice->caption);
    r.askedBy = r.caption;
    r.extra.insert(QStringLiteral("rows"), QString::fromUtf8(choice->texts).split(QLatin1Char('|')));
    pickInto(alan, r);
  } else if (currency) {
    WindowRequest r = modal(QStringLiteral("TFormSatis_Kur"), this);
    pickInto(alan, r);
  } else if (is("Fiyat") || is("KDV_O")) {
    WindowRequest r = modal(QStringLiteral("TFormSatis_Fiyat"), this);
    r.key = malKodu;
    QVariant chosen;
    if (windows::exec(r, &chosen) != QDialog::Accepted) return;
    const QVariantMap row = chosen.toMap();
    if (!s.editing()) s.edit();
    const QVariant fiyat = row.value(QStringLiteral("Fiyat"));
    s.field(QStringLiteral("Fiyat"))
        .setValue(fiyat.type() == QVariant::String ? TDataModule2::Sayiya_Cevir(fiyat.toString()) : fiyat.toDouble());
    setIfPresent(s, QStringLiteral("Fiyat_Kur"), row.value(QStringLiteral("Kur")).toString());
    setIfPresent(s, QStringLiteral("KDV_O"), row.value(QStringLiteral("Kdv_Orani")).toDouble());
    setIfPresent(s, QStringLiteral("Kdv_Dahil"), row.value(QStringLiteral("Kdv_Durum")).toString());
    if (DBGrid1->columnOf(QStringLiteral("Kdv")) >= 0) DBGrid1->setCurrentColumn(QStringLiteral("Kdv"));
  } else if (is("Aciklama")) {
    // The editor takes the line's text and writes it back in memory; the
    // line stays in editing for the note's own save.
    WindowRequest r = modal(QStringLiteral("TFormRichEdit"), this);
    r.dataSource = &s;
    r.dataField = QStringLiteral("Aciklama");
    windows::exec(r);
  } else if (urunAdlari) {
    WindowRequest r = modal(QStringLiteral("TFormDeReAra"), this);
    r.caption = QStringLiteral("Ürün Adı Ara");
    r.askedBy = r.caption;
    r.dataField = QStringLiteral("Urun_Ad");
    r.extra.insert(QStringLiteral("sql"),
                   QStringLiteral("Select * From Urun_Isimleri Where Urun_Kodu=:Mal_Kodu Order By Urun_Ad"));
    r.extra.insert(QStringLiteral("params"), QVariantMap{{QStringLiteral("Mal_Kodu"), malKodu}});
    r.extra.insert(QStringLiteral("columnTitle"), QStringLiteral("Stok Adı"));
    pickInto(QStringLiteral("Mal_Adi"), r);
  } else if (is("Depo")) {
    // A sale that may not go below zero offers only the warehouses that
    // hold the item.
    const QString tur = kind();
    const bool satis = tur == QStringLiteral("Toptan Satış") || tur == QStringLiteral("Perakende Satış");
    if (satis && setting(QStringLiteral("Sifir_Alti")) == QStringLiteral("İzin Verme")) {
      WindowRequest r = modal(QStringLiteral("TFormDepo_Ara"), this);
      r.key = malKodu;
      r.mode = QStringLiteral("Kalan");
      pickInto(QStringLiteral("Depo"), r);
    } else {
      WindowRequest r = listRequest(DataModule2->TableDepo, QStringLiteral("Depo"), QStringLiteral("Depo Ara"),
                                    QStringLiteral("Depo"), this);
      pickInto(QStringLiteral("Depo"), r);
    }
  } else if (is("Reyon")) {
    WindowRequest r = listRequest(DataModule2->TableReyon, QStringLiteral("Reyon"), QStringLiteral("Reyon Ara"),
                                  QStringLiteral("Reyon"), this);
    pickInto(QStringLiteral("Reyon"), r);
  } else if (is("Miktar_Birim")) {
    WindowRequest r = modal(QStringLiteral("TFormMiktar_Birim"), this);
    r.key = malKodu;
    QVariant chosen;
    if (windows::exec(r, &chosen) != QDialog::Accepted) return;
    const QString eskiBirim = textOf(s, QStringLiteral("Miktar_Birim"));
    if (!s.editing()) s.edit();
    s.field(QStringLiteral("Miktar_Birim")).setValue(chosen.toString());
    belge->Birim_Fiyat_Cevir(eskiBirim);
  }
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

void TFormIrsaliye::dxBarButton9Click() { lots->Lot_Miad_Bilgisi(this); }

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
  if (key->key() == Qt::Key_L && mods == Qt::ControlModifier)
    return take([this, focus] { Hesap_Makinesi_Ac(this, focus); });
  if (key->key() != Qt::Key_Space || mods != Qt::NoModifier || override) return false;

  // Space: "000". In the barcode box after a price ("F12" gives "F12000"),
  // never a space of its own.
  const auto zeros = [](QWidget* first) {
    for (int i = 0; i < 3; ++i) {
      QWidget* to = i == 0 ? first : QApplication::focusWidget();
      if (!to) return;
      QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
      QCoreApplication::sendEvent(to, &zero);
    }
  };
  if (focus == Edit2) {
    QString text = Edit2->text();
    if (text.endsWith(QLatin1Char(' '))) {
      text.chop(1);
      Edit2->setText(text);
    }
    if (text.startsWith(QLatin1Char('F'), Qt::CaseInsensitive)) zeros(Edit2);
    return true;
  }
  // The grid's table on a number column: the first zero opens the cell,
  // the others go into its editor. Number edits and cell editors type
  // "000" themselves.
  if (focus == DBGrid1->view() && TDataModule1::Sayisal_Alan_Kont(focus)) {
    zeros(focus);
    return true;
  }
  return false;
}
