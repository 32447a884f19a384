// Line entry of the warehouse transfer slip: a typed code, name or barcode,
// the unit and currency checks, the column pickers, the stock search and the
// scan panel.
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Depo_Transfer.h"
#include "data/Fields.h"
#include "data/Satir_Secimi.h"
#include "data/StockPick.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "stock/Depo_Transfer.h"

namespace {

const QString kTrue = QStringLiteral("True");

WindowRequest modal(const QString& windowClass, QWidget* owner) {
  WindowRequest r{windowClass};
  r.showing = Showing::Modal;
  r.owner = owner;
  return r;
}

// "ı" and "i" are Turkish letters whatever the locale says: I and İ.
QString turkceBuyuk(const QString& text) { return turkish::toUpper(text); }

}  // namespace

// Handlers write other cells of the same row, which fires these hooks again, so two flags keep
// them quiet: dolduruluyor_ silences the code, name, unit and currency handlers while a stock card
// is being copied, and barkodYaziliyor_ silences the barcode handler alone. A new hook on this
// table that reacts to filled values needs one of the two checks as well.
void TFormDepo_Transfer::Giris_Kurallari() {
  Dataset& s = *TableTransfer_Alt;
  s.field(L("Stok_Kodu")).onChange = [this](Field& f) { Stok_Kodu_Degisti(f); };
  s.field(L("Stok_Adi")).onChange = [this](Field& f) { Stok_Adi_Degisti(f); };
  s.field(L("Barkod")).onChange = [this](Field& f) { Barkod_Degisti(f); };
  // A unit the item does not have is refused with a message naming it, and
  // the line keeps the unit it had; one typed in another letter case
  // ("koli") becomes the item's own spelling ("KOLI").
  s.field(L("Birim")).onValidate = [this](Field& f) {
    if (dolduruluyor_ || !TableTransfer_Alt->editing()) return;
    const QString kod = textOf(*TableTransfer_Alt, L("Stok_Kodu"));
    const QString birim = f.asString();
    if (kod.isEmpty() || birim.isEmpty()) return;
    if (!DataModule1->Birim_Bul(kod, birim))
      throw UserError(L("%1 Stok Kodlu Ürün İçin %2 Birimi Tanımlı Değil...!").arg(kod, birim),
                      L("Birim Belirtim Hatası"));
  };
  s.field(L("Birim")).onChange = [this](Field& f) { Birim_Degisti(f); };
  s.field(L("Doviz")).onChange = [this](Field& f) { Doviz_Degisti(f); };
}

// Only the first row of Hizli_Satis counts. The column is looked up in the fetched record rather
// than named in the statement, so a missing table, an empty one or one without D_TRANS gives false
// instead of an SQL error.
bool TFormDepo_Transfer::hizliGiris() const {
  Connection& c = DataModule1->ADOZNT;
  if (!c.hasTable(L("Hizli_Satis"))) return false;
  QSqlQuery& q = c.run(L("Select * From Hizli_Satis"), {});
  bool on = false;
  if (q.next()) {
    const int i = q.record().indexOf(L("D_TRANS"));
    on = i >= 0 && q.value(i).toString() == kTrue;
  }
  c.release(q);
  return on;
}

// ---------------------------------------------------------------------------
// Typed cells

void TFormDepo_Transfer::Stok_Kodu_Degisti(Field& f) {
  // Stoktan_Doldur writes Stok_Kodu itself; without this check that write would look the item up
  // and fill the line all over again.
  if (dolduruluyor_) return;
  Dataset& s = *TableTransfer_Alt;
  const QString yazilan = f.asString();
  if (yazilan.isEmpty() || !s.editing()) return;
  // The lookup uses the capitalised code and Stoktan_Doldur writes that same spelling back, so a
  // typed "çivi" is both searched for and stored as "ÇİVİ".
  const QString kod = turkceBuyuk(yazilan);
  if (!DataModule2->Stok_Bul(kod, true, L("Mal_Kodu"))) {
    Bilinmeyen_Kod(kod);
    return;
  }
  Stoktan_Doldur(kod);
}

// Copies the card TableStok currently stands on, so a successful Stok_Bul for the same item must
// come just before, and the line must already be in edit mode. The code written is the one passed
// in, not the one on the card.
void TFormDepo_Transfer::Stoktan_Doldur(const QString& kod) {
  Dataset& s = *TableTransfer_Alt;
  Dataset& stok = DataModule2->TableStok;
  dolduruluyor_ = true;
  barkodYaziliyor_ = true;
  const auto fill = [&](const char* field, const char* column) {
    // A column the stock table lacks leaves the line's field as it was, while an empty one on the
    // card is copied over it; the defaults further down cover that for currency, tax mode and tax
    // rate.
    if (const Field* from = stok.findField(L(column))) s.field(L(field)).setValue(from->value());
  };
  try {
    s.field(L("Stok_Kodu")).setValue(kod);
    fill("Birim", "Birim");
    // Price and currency travel as pairs: Satis_Fiyat1 with Satis_Kur1, and Alis_Fiyat2 with
    // Alis_Kur2 below. Changing the number in one name alone would put a price under another
    // price's currency.
    fill("Fiyat", "Satis_Fiyat1");
    fill("Doviz", "Satis_Kur1");
    fill("Kdv_Oran", "Kdv_Orani");
    fill("Kdv_Durum", "Kdv_Durum");
    fill("Alis_Fiyat", "Alis_Fiyat2");
    fill("Alis_Fiyat_Kur", "Alis_Kur2");
    fill("Stok_Adi", "Mal_Adi");
    fill("Mal_Grup", "Mal_Grubu");
    fill("Barkod", "Barkod");
  } catch (...) {
    // Both flags are dropped before the error goes on, or the cell handlers would stay silent for
    // every later edit.
    dolduruluyor_ = false;
    barkodYaziliyor_ = false;
    throw;
  }
  // A card without these leaves the line's own defaults.
  if (textOf(s, L("Doviz")).isEmpty()) s.field(L("Doviz")).setValue(setting(L("Islem_Kur")));
  if (textOf(s, L("Kdv_Durum")).isEmpty()) s.field(L("Kdv_Durum")).setValue(L("Dahil"));
  if (valueOf(s, L("Kdv_Oran")).isNull()) s.field(L("Kdv_Oran")).setValue(0.0);
  dolduruluyor_ = false;
  barkodYaziliyor_ = false;
}

void TFormDepo_Transfer::Bilinmeyen_Kod(const QString& kod) {
  Dataset& s = *TableTransfer_Alt;
  // No is the starting answer so that, unless Stok_Benzeri_Bul is "False", no question is put and
  // the list of similar codes opens at once. When asked, Yes opens a new card, No opens that list,
  // and Cancel leaves secilen empty, which drops the edit below.
  dialogs::Answer cevap = dialogs::Answer::No;
  if (setting(L("Stok_Benzeri_Bul")) == L("False"))
    cevap = dialogs::question(kod + L(" Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?"), L("Olmayan Stok"),
                              dialogs::Buttons::YesNoCancel);
  QString secilen;
  if (cevap == dialogs::Answer::Yes) {
    WindowRequest r = modal(L("TFormStokEkle"), this);
    r.mode = L("Yeni");
    r.askedBy = L("Ürün Ekle");
    r.extra.insert(L("Mal_Kodu"), kod);
    QVariant kart;
    if (windows::exec(r, &kart) == QDialog::Accepted) secilen = kart.toString().isEmpty() ? kod : kart.toString();
  } else if (cevap == dialogs::Answer::No) {
    StockPick istek;
    // The trailing % asks for codes that begin with the typed text: "AB1" searches for "AB1%".
    istek.text = kod + L("%");
    istek.owner = this;
    const QStringList kodlar = pickStock(istek);
    if (!kodlar.isEmpty()) secilen = kodlar.first();
  }
  // The chosen code is looked up afresh because Stoktan_Doldur reads the card from TableStok, and
  // the earlier lookup failed. With nothing chosen or found, the whole row's edit is cancelled,
  // not just the code cell.
  if (secilen.isEmpty() || !DataModule2->Stok_Bul(secilen, true, L("Mal_Kodu"))) {
    if (s.editing()) s.cancel();
    return;
  }
  // The row may have left edit mode while a window was open, and writing fields needs it back.
  if (!s.editing()) s.edit();
  Stoktan_Doldur(secilen);
  Miktara_Gec();
}

void TFormDepo_Transfer::Stok_Adi_Degisti(Field& f) {
  Dataset& s = *TableTransfer_Alt;
  // The name starts a search only while the line has no item; once a code is there, the name can
  // be retyped freely without changing the item.
  if (dolduruluyor_ || !s.editing() || !textOf(s, L("Stok_Kodu")).isEmpty() || f.asString().isEmpty()) return;
  StockPick istek;
  istek.name = turkceBuyuk(f.asString()) + L("%");
  istek.owner = this;
  const StockPickResult secim = pickStockResult(istek);
  if (!secim.accepted) {
    if (s.editing()) s.cancel();
    return;
  }
  // Closing the list cancels the row above, but accepting it without a known code ends here, with
  // the row still in edit and the typed name kept.
  if (secim.codes.isEmpty() || !DataModule2->Stok_Bul(secim.codes.first(), true, L("Mal_Kodu"))) return;
  if (!s.editing()) s.edit();
  Stoktan_Doldur(secim.codes.first());
  Miktara_Gec();
}

void TFormDepo_Transfer::Barkod_Degisti(Field& f) {
  if (barkodYaziliyor_) return;
  Dataset& s = *TableTransfer_Alt;
  const QString barkod = f.asString();
  if (barkod.isEmpty() || !s.editing()) return;
  // Barkod_Stok maps a barcode to its item code, and the card is then found by that code. If
  // either step finds nothing, the cell is emptied with the flag raised and the rest of the line
  // stays untouched.
  const QVariant kod = DataModule1->ADOZNT.scalar(L("Select Stok_Kodu From Barkod_Stok Where Barkod=:Barkod"),
                                                  {{L("Barkod"), barkod}});
  if (kod.isNull() || kod.toString().isEmpty() || !DataModule2->Stok_Bul(kod.toString(), true, L("Mal_Kodu"))) {
    barkodYaziliyor_ = true;
    f.setValue(QString());
    barkodYaziliyor_ = false;
    return;
  }
  Stoktan_Doldur(kod.toString());
  // Stoktan_Doldur has just put the card's own barcode on the line, so the typed one is restored.
  // If the card holds 111 and 222 was typed, the line keeps 222, which Barkod_Okut needs to
  // recognise a second scan of it.
  barkodYaziliyor_ = true;
  f.setValue(barkod);
  barkodYaziliyor_ = false;
}

void TFormDepo_Transfer::Birim_Degisti(Field& f) {
  Dataset& s = *TableTransfer_Alt;
  if (dolduruluyor_ || !s.editing()) return;
  const QString kod = textOf(s, L("Stok_Kodu"));
  if (kod.isEmpty() || f.asString().isEmpty()) return;
  if (!DataModule1->Birim_Bul(kod, f.asString())) return;
  // The item's spelling is read from the row Birim_Bul has just found, so no other unit lookup may
  // come between. Writing "KOLI" over "koli" fires this handler once more; that pass finds both
  // equal and stops.
  const QString kendi = textOf(DataModule2->ADOQueryBirim_Ara, L("Birim"));
  if (!kendi.isEmpty() && kendi != f.asString()) f.setValue(kendi);
}

void TFormDepo_Transfer::Doviz_Degisti(Field& f) {
  Dataset& s = *TableTransfer_Alt;
  if (dolduruluyor_ || !s.editing() || textOf(s, L("Stok_Kodu")).isEmpty()) return;
  // The slip's rates are written with its header; a currency it has no rate
  // for goes back to what the line had.
  const QVariant var = DataModule1->ADOZNT.scalar(
      L("Select Count(*) From Transfer_Kur Where Islem_No=:Islem_No and Kisaltma=:Kisaltma"),
      {{L("Islem_No"), fisNo()}, {L("Kisaltma"), f.asString()}});
  if (var.toLongLong() > 0) return;
  // The old value is the one from before the edit; where that is empty, the Islem_Kur setting
  // takes its place.
  const QString eski = oldValueOf(s, L("Doviz")).toString();
  f.setValue(eski.isEmpty() ? setting(L("Islem_Kur")) : eski);
}

void TFormDepo_Transfer::Miktara_Gec() {
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(L("Miktar"));
}

// ---------------------------------------------------------------------------
// Pickers

void TFormDepo_Transfer::Stok_Ara_Ac(const QString& text) {
  Dataset& s = *TableTransfer_Alt;
  if (!s.active()) return;
  // With both settings on, the search adds a new line instead of changing the current one, and
  // that needs a saved slip number to hang the line on. A row already being edited is used as it
  // is.
  if (setting(L("F5_Kayit_Ekle")) == kTrue && setting(L("Hizli_Satis")) == kTrue && !s.editing()) {
    if (fisNo() <= 0) return;
    s.append();
  }
  StockPick istek;
  istek.text = text;
  istek.owner = this;
  const StockPickResult secim = pickStockResult(istek);
  if (!secim.accepted) return;
  if (!secim.codes.isEmpty()) {
    // Outside edit mode the pick replaces the item of the current line, so an empty table has
    // nothing to receive it.
    if (!s.editing()) {
      if (s.isEmpty()) return;
      s.edit();
    }
    if (DataModule2->Stok_Bul(secim.codes.first(), true, L("Mal_Kodu"))) Stoktan_Doldur(secim.codes.first());
    Miktara_Gec();
    return;
  }
  // Accepting the list with no code means the searched text matched no item; the code and name
  // typed there are carried into the new card.
  if (dialogs::question(secim.codeText + L(" Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?"), L("Olmayan Stok")) !=
      dialogs::Answer::Yes)
    return;
  WindowRequest r = modal(L("TFormStokEkle"), this);
  r.mode = L("Yeni");
  r.askedBy = L("Ürün Ekle");
  r.extra.insert(L("Mal_Kodu"), secim.codeText);
  r.extra.insert(L("Mal_Adi"), secim.nameText);
  QVariant kart;
  if (windows::exec(r, &kart) != QDialog::Accepted) {
    // Giving up the new card also drops the row being edited, including one appended at the start
    // of this method.
    if (s.editing()) s.cancel();
    return;
  }
  const QString kod = kart.toString().isEmpty() ? secim.codeText : kart.toString();
  if (!s.editing()) {
    if (s.isEmpty()) return;
    s.edit();
  }
  if (DataModule2->Stok_Bul(kod, true, L("Mal_Kodu"))) Stoktan_Doldur(kod);
  Miktara_Gec();
}

void TFormDepo_Transfer::Secim_Penceresi() {
  Dataset& s = *TableTransfer_Alt;
  // From the scan box there is no grid column to go by, so F5 means the stock search, on a fresh
  // line when F5_Kayit_Ekle is on. From the grid the current column picks the window, and a column
  // without a list of its own falls back to the stock search.
  if (focusWidget() == Deger) {
    if (setting(L("F5_Kayit_Ekle")) == kTrue && !s.editing() && fisNo() > 0) s.append();
    return Stok_Ara_Ac(QString());
  }
  // The open cell editor is written to the row first, so the pickers below see what was just
  // typed, such as the item code used as their key.
  DBGrid1->commitEditor();
  const Field* column = DBGrid1->currentField();
  const QString name = column ? column->fieldName() : QString();
  const auto is = [&name](const char* n) { return name.compare(L(n), Qt::CaseInsensitive) == 0; };
  const bool picked = is("Fiyat") || is("Kdv_Oran") || is("Doviz") || is("Kdv_Durum") || is("Birim");
  if (!picked) return Stok_Ara_Ac(QString());
  if (!s.active() || (s.isEmpty() && !s.editing())) return;
  // Called only after a window was accepted, so a cancelled picker does not put the row into edit
  // mode.
  const auto duzenle = [&s] {
    if (!s.editing()) s.edit();
  };
  QVariant chosen;
  if (is("Fiyat") || is("Kdv_Oran")) {
    WindowRequest r = modal(L("TFormSatis_Fiyat"), this);
    r.key = textOf(s, L("Stok_Kodu"));
    if (windows::exec(r, &chosen) != QDialog::Accepted) return;
    const QVariantMap row = chosen.toMap();
    duzenle();
    // The price may arrive as text or as a number; only text goes through Sayiya_Cevir.
    const QVariant fiyat = row.value(L("Fiyat"));
    s.field(L("Fiyat")).setValue(fiyat.type() == QVariant::String ? TDataModule2::Sayiya_Cevir(fiyat.toString())
                                                                  : fiyat.toDouble());
    s.field(L("Doviz")).setValue(row.value(L("Kur")).toString());
    s.field(L("Kdv_Oran")).setValue(row.value(L("Kdv_Orani")).toDouble());
    s.field(L("Kdv_Durum")).setValue(row.value(L("Kdv_Durum")).toString());
    return;
  }
  WindowRequest r;
  if (is("Doviz")) {
    r = modal(L("TFormSatis_Kur"), this);
  } else if (is("Kdv_Durum")) {
    r = modal(L("TFormPesin_Ekran"), this);
    r.caption = L("Kdv Dahil");
    r.askedBy = r.caption;
    r.extra.insert(L("rows"), QStringList{L("Dahil"), L("Dahil Değil")});
  } else {
    r = modal(L("TFormMiktar_Birim"), this);
    r.key = textOf(s, L("Stok_Kodu"));
  }
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  duzenle();
  // Set as if typed: the checks on Birim and Doviz run on the picked value too.
  s.field(name).setValue(chosen.toString());
}

// ---------------------------------------------------------------------------
// The scan panel

void TFormDepo_Transfer::Deger_Girildi() {
  // The header is saved first; one still being typed keeps the focus.
  if (!Baslik_Kaydet()) {
    Deger->clear();
    return;
  }
  Dataset& h = *TableTransfer;
  // An empty source warehouse gets the focus before an empty target; with both filled, the focus
  // stays where it is.
  if (h.active() && !h.isEmpty()) {
    if (textOf(h, L("Kaynak_Depo")).isEmpty()) Kaynak_Depo->setFocus();
    else if (textOf(h, L("Hedef_Depo")).isEmpty()) Hedef_Depo->setFocus();
  }
  Deger->clear();
}

void TFormDepo_Transfer::Barkod_Okut(const QString& text) {
  Dataset& s = *TableTransfer_Alt;
  // The pending line is saved before the search, since locate moves to another row. If that fails,
  // the scanned text stays in the box.
  if (text.isEmpty() || fisNo() <= 0 || !Satir_Kaydet()) return;
  // A barcode already on this slip adds one to its line, so a third scan turns 2 into 3, rather
  // than starting another line.
  if (s.locate(L("Sira_no;Barkod"), {fisNo(), text})) {
    s.edit();
    s.field(L("Miktar")).setValue(numberOf(s, L("Miktar")) + 1);
  } else {
    if (!s.editing()) s.append();
    // The card's own barcode is tried first. Otherwise the plain write in the else branch fires
    // Barkod_Degisti, which searches Barkod_Stok; if that finds nothing too, the item code stays
    // empty and the new line is cancelled below.
    if (DataModule2->Stok_Bul(text, true, L("Barkod"))) {
      Stoktan_Doldur(textOf(DataModule2->TableStok, L("Mal_Kodu")));
      barkodYaziliyor_ = true;
      s.field(L("Barkod")).setValue(text);
      barkodYaziliyor_ = false;
    } else {
      s.field(L("Barkod")).setValue(text);
    }
  }
  if (s.editing() && textOf(s, L("Stok_Kodu")).isEmpty()) {
    s.cancel();
  } else {
    Satir_Kaydet();
  }
  Deger->clear();
  Deger->setFocus();
}

// ---------------------------------------------------------------------------
// Keys

bool TFormDepo_Transfer::Giris_Tuslari(QWidget* focus, QKeyEvent* key) {
  // The keypad flag is masked out so that the numeric keypad's Enter counts as plain Enter. Work
  // is done on the press alone, while other events of the same key are still taken, so one stroke
  // reads the box once and does not travel on.
  const bool press = key->type() == QEvent::KeyPress;
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const auto take = [key] {
    key->accept();
    return true;
  };
  // The scan box: Enter or Tab reads what it holds.
  if (focus == Deger && mods == Qt::NoModifier &&
      (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab)) {
    if (press) {
      const QString text = Deger->text().trimmed();
      guard([this, text] { Barkod_Okut(text); });
    }
    return take();
  }
  if (key->key() == Qt::Key_F5 && mods == Qt::NoModifier && (DBGrid1->isAncestorOf(focus) || focus == Deger)) {
    if (press) guard([this] { Secim_Penceresi(); });
    return take();
  }
  return Giris_Tusu(this, focus, key);
}
