#include "data/Satir_Secimi.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QTableView>
#include <QVariantMap>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Islem_Turleri.h"
#include "data/LineFind.h"
#include "data/StockPick.h"
#include "data/Ticari_Belge.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");

// The line a picker was opened on, taken before it opens: a saved line,
// browsed or being changed, by its key. The lines may change while the
// picker is up (a save, a delete, the lines read again, which saves the
// line being changed first): its choice goes into that line again, found
// by its key, or into a new line when it is gone; never into whatever row
// the cursor stands on then.
class AcilanSatir {
 public:
  explicit AcilanSatir(Dataset& s) : s_(s) {
    if (s.active() && s.state() != DatasetState::Insert && !s.isEmpty() && s.findField(QStringLiteral("Kayit_No")))
      key_ = s.value(QStringLiteral("Kayit_No"));
  }
  // The line in hand, or the line the picker was opened on put into edit
  // (a new one when there is none, or it is gone).
  void duzenle() {
    if (!s_.active() || s_.state() == DatasetState::Insert) return;
    if (s_.editing() && (key_.isNull() || s_.value(QStringLiteral("Kayit_No")).toLongLong() == key_.toLongLong()))
      return;
    // Another line being changed is saved first, as a move in the grid saves it.
    if (s_.editing()) s_.post();
    if (key_.isNull()) {
      if (s_.isEmpty())
        s_.append();
      else
        s_.edit();
      return;
    }
    const bool uzerinde = !s_.isEmpty() && s_.value(QStringLiteral("Kayit_No")).toLongLong() == key_.toLongLong();
    if (!uzerinde && (s_.isEmpty() || !s_.locate(QStringLiteral("Kayit_No"), key_))) {
      s_.append();
      return;
    }
    s_.edit();
  }

 private:
  Dataset& s_;
  QVariant key_;
};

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

WindowRequest modal(const QString& windowClass, QWidget* owner) {
  WindowRequest r{windowClass};
  r.showing = Showing::Modal;
  r.owner = owner;
  return r;
}

// Opens the picker and writes its choice into field of the line it was
// opened on.
bool pickInto(Dataset& s, const QString& field, WindowRequest& request) {
  AcilanSatir acilan(s);
  QVariant chosen;
  if (windows::exec(request, &chosen) != QDialog::Accepted) return false;
  // A list picker over a shared dataset leaves its row current; one over a
  // statement hands back the whole row.
  if (!chosen.isValid() && request.dataSource && !request.dataField.isEmpty())
    chosen = valueOf(*request.dataSource, request.dataField);
  if (chosen.type() == QVariant::Map) chosen = chosen.toMap().value(request.dataField);
  acilan.duzenle();
  s.field(field).setValue(chosen);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The stock search

Stok_Secimi Stok_Sec(Ticari_Belge& belge, DataGrid& grid, QWidget* owner, const Stok_Sec_Ayari& ayar) {
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (!s.active()) return Stok_Secimi::Vazgecildi;
  const bool barkod = belge.Hizli_Barkod_Acik();
  if (setting(QStringLiteral("F5_Kayit_Ekle")) == kTrue && barkod && !s.editing()) s.append();

  AcilanSatir acilan(s);
  StockPick istek;
  istek.several = true;
  istek.owner = owner;
  const StockPickResult secim = pickStockResult(istek);
  if (!secim.accepted) return Stok_Secimi::Vazgecildi;
  const auto miktaraGec = [&grid, barkod] {
    if (barkod) return;
    grid.view()->setFocus();
    grid.setCurrentColumn(QStringLiteral("Miktar"));
  };

  if (secim.nothingFound()) {
    // Nothing found: the typed code may become a new card at once.
    if (dialogs::question(secim.codeText + QStringLiteral(" Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?"),
                          QStringLiteral("Olmayan Stok")) != dialogs::Answer::Yes) {
      if (!ayar.hayirSatiriBirakir && s.editing()) s.cancel();
      return Stok_Secimi::Vazgecildi;
    }
    WindowRequest r = modal(QStringLiteral("TFormStokEkle"), owner);
    r.mode = QStringLiteral("Yeni");
    r.askedBy = QStringLiteral("Ürün Ekle");
    r.extra.insert(QStringLiteral("Mal_Kodu"), secim.codeText);
    r.extra.insert(QStringLiteral("Mal_Adi"), secim.nameText);
    QVariant kart;
    if (windows::exec(r, &kart) != QDialog::Accepted) {
      if (s.editing()) s.cancel();
      return Stok_Secimi::Vazgecildi;
    }
    acilan.duzenle();
    s.field(QStringLiteral("Mal_Kodu")).setValue(kart.toString().isEmpty() ? secim.codeText : kart.toString());
    miktaraGec();
    return Stok_Secimi::Yeni_Kart;
  }

  if (secim.codes.size() < 2) {
    acilan.duzenle();
    s.field(QStringLiteral("Mal_Kodu")).setValue(secim.codes.first());
    miktaraGec();
    return Stok_Secimi::Tek;
  }

  // Several cards: one saved line each, in the search grid's order; the
  // first goes into the line in hand. A refused save leaves its line to the
  // user.
  for (const QString& kod : secim.codes) {
    if (!s.editing()) s.append();
    s.field(QStringLiteral("Mal_Kodu")).setValue(kod);
    if (!s.editing()) continue;
    guard([&s] { s.post(); });
    if (s.editing()) break;
  }
  return Stok_Secimi::Cok;
}

// ---------------------------------------------------------------------------
// The column picker

void Kolon_Sec(Ticari_Belge& belge, DataGrid& grid, QWidget* owner, const Kolon_Secimi& secim) {
  grid.commitEditor();
  Dataset& s = belge.TableSatis_Alt_Irs;
  const Field* current = grid.currentField();
  const QString alan = current ? current->fieldName() : QString();
  const auto is = [&alan](const char* name) { return alan.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  const QString malKodu = s.active() ? textOf(s, QStringLiteral("Mal_Kodu")) : QString();
  if (secim.kolon && !alan.isEmpty() && secim.kolon(alan)) return;

  const TextChoice* choice = nullptr;
  for (const TextChoice& c : kTextChoices)
    if (is(c.field)) choice = &c;
  bool currency = false;
  for (const char* c : kCurrencyColumns) currency = currency || is(c);
  const bool urunAdlari = is("Mal_Adi") && setting(QStringLiteral("Birden_Fazla_Urun_Ad")) == kTrue;
  const bool picked = choice || currency || urunAdlari || is("Fiyat") || is("KDV_O") || is("Aciklama") || is("Depo") ||
                      is("Reyon") || is("Miktar_Birim");
  // Miktar may have a picker of the window's own; every other column
  // searches the line's item.
  if (!picked) {
    if (is("Miktar") && secim.miktar && secim.miktar()) return;
    if (secim.stokSec) secim.stokSec();
    return;
  }
  if (!s.active() || (s.isEmpty() && !s.editing())) return;
  if (secim.yazilabilir && !secim.yazilabilir()) return;

  if (choice) {
    WindowRequest r = modal(QStringLiteral("TFormPesin_Ekran"), owner);
    r.caption = QString::fromUtf8(choice->caption);
    r.askedBy = r.caption;
    r.extra.insert(QStringLiteral("rows"), QString::fromUtf8(choice->texts).split(QLatin1Char('|')));
    pickInto(s, alan, r);
  } else if (currency) {
    WindowRequest r = modal(QStringLiteral("TFormSatis_Kur"), owner);
    pickInto(s, alan, r);
  } else if (is("Fiyat") || is("KDV_O")) {
    WindowRequest r = modal(QStringLiteral("TFormSatis_Fiyat"), owner);
    r.key = malKodu;
    AcilanSatir acilan(s);
    QVariant chosen;
    if (windows::exec(r, &chosen) != QDialog::Accepted) return;
    const QVariantMap row = chosen.toMap();
    acilan.duzenle();
    const QVariant fiyat = row.value(QStringLiteral("Fiyat"));
    s.field(QStringLiteral("Fiyat"))
        .setValue(fiyat.type() == QVariant::String ? TDataModule2::Sayiya_Cevir(fiyat.toString()) : fiyat.toDouble());
    setIfPresent(s, QStringLiteral("Fiyat_Kur"), row.value(QStringLiteral("Kur")).toString());
    setIfPresent(s, QStringLiteral("KDV_O"), row.value(QStringLiteral("Kdv_Orani")).toDouble());
    setIfPresent(s, QStringLiteral("Kdv_Dahil"), row.value(QStringLiteral("Kdv_Durum")).toString());
    if (grid.columnOf(QStringLiteral("Kdv")) >= 0) grid.setCurrentColumn(QStringLiteral("Kdv"));
  } else if (is("Aciklama")) {
    // The editor takes the line's text and writes it back in memory; the
    // line stays in editing for the window's own save.
    WindowRequest r = modal(QStringLiteral("TFormRichEdit"), owner);
    r.dataSource = &s;
    r.dataField = QStringLiteral("Aciklama");
    windows::exec(r);
  } else if (urunAdlari) {
    WindowRequest r = modal(QStringLiteral("TFormDeReAra"), owner);
    r.caption = QStringLiteral("Ürün Adı Ara");
    r.askedBy = r.caption;
    r.dataField = QStringLiteral("Urun_Ad");
    r.extra.insert(QStringLiteral("sql"),
                   QStringLiteral("Select * From Urun_Isimleri Where Urun_Kodu=:Mal_Kodu Order By Urun_Ad"));
    r.extra.insert(QStringLiteral("params"), QVariantMap{{QStringLiteral("Mal_Kodu"), malKodu}});
    r.extra.insert(QStringLiteral("columnTitle"), QStringLiteral("Stok Adı"));
    pickInto(s, QStringLiteral("Mal_Adi"), r);
  } else if (is("Depo")) {
    // A sale that may not go below zero offers only the warehouses that
    // hold the item.
    const Islem_Turu_Kurali* kural = islemTuruKurali(secim.kind);
    const bool satis = kural && kural->depoOncelikli;
    if (!secim.depoHepListe && satis && setting(QStringLiteral("Sifir_Alti")) == QStringLiteral("İzin Verme")) {
      WindowRequest r = modal(QStringLiteral("TFormDepo_Ara"), owner);
      r.key = malKodu;
      r.mode = QStringLiteral("Kalan");
      pickInto(s, QStringLiteral("Depo"), r);
    } else {
      WindowRequest r = deReAraRequest(DataModule2->TableDepo, QStringLiteral("Depo"), QStringLiteral("Depo Ara"),
                                       QStringLiteral("Depo"), owner);
      pickInto(s, QStringLiteral("Depo"), r);
    }
  } else if (is("Reyon")) {
    WindowRequest r = deReAraRequest(DataModule2->TableReyon, QStringLiteral("Reyon"), QStringLiteral("Reyon Ara"),
                                     QStringLiteral("Reyon"), owner);
    pickInto(s, QStringLiteral("Reyon"), r);
  } else if (is("Miktar_Birim")) {
    WindowRequest r = modal(QStringLiteral("TFormMiktar_Birim"), owner);
    r.key = malKodu;
    AcilanSatir acilan(s);
    QVariant chosen;
    if (windows::exec(r, &chosen) != QDialog::Accepted) return;
    acilan.duzenle();
    const QString eskiBirim = textOf(s, QStringLiteral("Miktar_Birim"));
    s.field(QStringLiteral("Miktar_Birim")).setValue(chosen.toString());
    belge.Birim_Fiyat_Cevir(eskiBirim);
  }
}

// ---------------------------------------------------------------------------
// The stock panel

Kalan_Stok Kalan_Stok_Hesapla(Ticari_Belge& belge, const QString& kind) {
  Kalan_Stok k;
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (!s.active()) return k;
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  const QString birim = textOf(s, QStringLiteral("Miktar_Birim"));
  if (kod.isEmpty() || birim.isEmpty()) return k;
  Connection& c = belge.connection();
  QSqlQuery& q =
      c.run(QStringLiteral("Select Birim, Kalan_Mal From Stok Where Mal_Kodu = :kod"), {{QStringLiteral("kod"), kod}});
  k.var = q.next();
  k.anaBirim = k.var ? q.value(0).toString() : QString();
  k.kalan = k.var ? q.value(1).toDouble() : 0;
  c.release(q);
  if (!k.var) return k;
  k.miktar = numberOf(s, QStringLiteral("Miktar"));
  QString tur = textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty()) tur = kind;
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  const bool cikis = kural && kural->kalanStokCikis;
  try {
    const double yeni = DataModule1->Birim_Cevir(kod, k.anaBirim, k.miktar, birim);
    const Satir_Onceki& onceki = belge.onceki();
    if (s.state() == DatasetState::Edit && onceki.Mal_Kodu == kod) {
      // A saved line gives back what it took before.
      const double eski = DataModule1->Birim_Cevir(kod, k.anaBirim, onceki.Miktar, onceki.Miktar_Birim);
      k.sonuc = cikis ? eski + (k.kalan - yeni) : k.kalan + yeni - eski;
    } else {
      k.sonuc = cikis ? k.kalan - yeni : k.kalan + yeni;
    }
  } catch (const std::exception&) {
    // A unit without a conversion value: the save names it; the panel
    // shows what it can.
    k.sonuc = k.kalan;
  }
  return k;
}

// ---------------------------------------------------------------------------
// Keys

void Uc_Sifir(QWidget* first) {
  for (int i = 0; i < 3; ++i) {
    QWidget* to = i == 0 ? first : QApplication::focusWidget();
    if (!to) return;
    QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    QCoreApplication::sendEvent(to, &zero);
  }
}

bool Giris_Tusu(QWidget* form, QWidget* focus, QKeyEvent* key) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool override = key->type() == QEvent::ShortcutOverride;
  if (key->key() == Qt::Key_L && mods == Qt::ControlModifier) {
    if (override)
      key->accept();
    else
      guard([form, focus] { Hesap_Makinesi_Ac(form, focus); });
    return true;
  }
  if (key->key() != Qt::Key_Space || mods != Qt::NoModifier || override) return false;
  // The grid's table on a number column: the first zero opens the cell,
  // the others go into its editor.
  if (qobject_cast<QAbstractItemView*>(focus) && TDataModule1::Sayisal_Alan_Kont(focus)) {
    Uc_Sifir(focus);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The line finder

bool Satirda_Urun_Ara(Dataset& lines, QWidget* owner) {
  WindowRequest r = modal(QStringLiteral("TFormUrun_Satir_Ara"), owner);
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return false;
  return locateLine(lines, chosen);
}
