/*
 * Supplies the bounced-document variant of the general slip: a set of values and callbacks that
 * the slip model works from, and a window that narrows the base slip window. The window's
 * constructor hands the kind to the base and then attaches the account code rules to the model's
 * line fields. Through the callbacks a line gets its movement text by document type and a credit
 * row on its customer, and the header gets its total and weighted age. The rates button depends on
 * both datasets, so the header's and the lines' button refreshes both set it.
 */
#include "cheques/KarsiliksizCek.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/Cek_Senet.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

const QString& kBaslik() {
  static const QString t = QStringLiteral("Karşılıksız-Protesto");
  return t;
}

// A record number as decimal digits ("1170").
QString digits(double value) { return QString::number(value, 'f', 0); }

// A text for a column of the Cari row, cut to the column's width: the
// card's texts may be longer than the movement keeps.
void setCut(Dataset& c, const QString& column, QString text) {
  // Without a connection, a known column or a positive width the text goes in uncut. With a width
  // of 20, a text of 25 characters keeps its first 20.
  if (Connection* conn = c.connection())
    if (const std::optional<ColumnInfo> info = conn->column(QStringLiteral("Cari"), column))
      if (info->width > 0 && text.size() > info->width) text.truncate(info->width);
  setIfPresent(c, column, text);
}

// The values of the lines' columns, read without moving the lines.
double valueAtRow(Dataset& d, int row, const QString& name) {
  // A missing column counts as 0, so lines without Cek_Yasi give an age of 0 and still add up
  // their amounts.
  const Field* f = d.findField(name);
  return f ? d.valueAt(row, f->index()).toDouble() : 0.0;
}

}  // namespace

QString Karsiliksiz_Hareket_Metni(const QString& evrakTuru) {
  if (evrakTuru == Tur_Cek) return Islem_Karsiliksiz_Cek;
  if (evrakTuru == Tur_Senet) return Islem_Karsiliksiz_Senet;
  return QString();
}

void Karsiliksiz_Cari_Yaz(Cek_Senet_Seti& s) {
  Dataset& line = s.lines;
  Dataset& header = s.header;
  Cari_Hareket_Yaz(Cek_Senet_Cari_Anahtari(line), [&](Dataset& c) {
    c.field(QStringLiteral("B_A")).setValue(QStringLiteral("A"));
    c.field(QStringLiteral("Alt_Hesap")).setValue(textOf(line, QStringLiteral("Cari_Kod")));
    // The document leaves the customer's cheque or note balance.
    const bool cheque = textOf(line, QStringLiteral("Islem_Turu")).contains(Tur_Cek);
    // The column names are put together from the side: a line whose Islem_Turu contains Tur_Cek
    // fills Cek_Alacak, Cek_Alacak_TL and Cek_Kur. Any other text, an empty one too, falls to the
    // note side.
    const QString used = cheque ? QStringLiteral("Cek") : QStringLiteral("Senet");
    const QString other = cheque ? QStringLiteral("Senet") : QStringLiteral("Cek");
    c.field(used + QStringLiteral("_Alacak")).setValue(numberOf(line, QStringLiteral("Tutar")));
    c.field(used + QStringLiteral("_Alacak_TL")).setValue(numberOf(line, QStringLiteral("TLTutar")));
    c.field(used + QStringLiteral("_Kur")).setValue(textOf(line, QStringLiteral("Doviz")));
    // The side not in use is cleared explicitly, so the result does not depend on what the row
    // held before. A line that turned from cheque to note would otherwise leave its old amount
    // standing beside the new one.
    c.field(other + QStringLiteral("_Alacak")).setValue(0.0);
    c.field(other + QStringLiteral("_Alacak_TL")).setValue(0.0);
    c.field(other + QStringLiteral("_Kur")).setValue(QString());
    c.field(QStringLiteral("Odeme_Ces")).setValue(cheque ? Tur_Cek : Tur_Senet);
    c.field(QStringLiteral("Car_Kod")).setValue(textOf(line, QStringLiteral("Car_Kod")));
    c.field(QStringLiteral("Islem_Turu")).setValue(textOf(line, QStringLiteral("Islem_Turu")));
    c.field(QStringLiteral("Aciklama")).setValue(textOf(line, QStringLiteral("Aciklama")));
    c.field(QStringLiteral("Tarih")).setValue(valueOf(header, QStringLiteral("Tarih")));
    c.field(QStringLiteral("Cek_No")).setValue(textOf(line, QStringLiteral("PortFoy")));
    // The document's own number (a card keeps it as a number).
    const QVariant belgeNo = valueOf(line, QStringLiteral("Belge_no"));
    // A null number becomes an empty text, not "0". A present one goes through digits(), which
    // writes neither decimals nor an exponent.
    setCut(c, QStringLiteral("K_Kart_No"),
           belgeNo.isNull() || !belgeNo.isValid() ? QString() : digits(belgeNo.toDouble()));
    setCut(c, QStringLiteral("Banka"), textOf(line, QStringLiteral("Banka")));
    setCut(c, QStringLiteral("Sube"), textOf(line, QStringLiteral("Sube")));
    setCut(c, QStringLiteral("Kesideci"), textOf(line, QStringLiteral("Kesideci")));
    setCut(c, QStringLiteral("Keside_Yeri"), textOf(line, QStringLiteral("Keside_Yeri")));
    c.field(QStringLiteral("Hesap_No")).setValue(textOf(line, QStringLiteral("Hesap_No")));
    c.field(QStringLiteral("Vade_Tar")).setValue(valueOf(line, QStringLiteral("Vade")));
    // The row names the line itself: a bounce has no slip-level side.
    c.field(QStringLiteral("Ana_Table")).setValue(numberOf(line, QStringLiteral("Kayit_No")));
    c.field(QStringLiteral("Personel")).setValue(Aktif_Personel_Kodu);
  });
}

void Karsiliksiz_Toplam_Yaz(Cek_Senet_Seti& s) {
  Dataset& lines = s.lines;
  Dataset& header = s.header;
  // The totals need a header row to go to. Open lines with no rows are let through, so a slip
  // whose last line was deleted gets zeros instead of keeping its old figures.
  if (!header.active() || header.isEmpty() || !lines.active()) return;
  double total = 0, weightedAge = 0;
  // Read row by row without moving: the ages are calculated with the rows.
  for (int r = 0; r < lines.recordCount(); ++r) {
    const double tl = valueAtRow(lines, r, QStringLiteral("TLTutar"));
    total += tl;
    weightedAge += valueAtRow(lines, r, QStringLiteral("Cek_Yasi")) * tl;
  }
  // Lines of 1000 at age 30 and 3000 at age 60 give (30000 + 180000) / 4000 = 52.5. The test on
  // the total also avoids a division by zero on a slip without amounts.
  const double age = total > 0 ? weightedAge / total : 0;
  Bordro_Toplam_Yaz(s, [&](Dataset& h) {
    h.field(QStringLiteral("Toplam_Tutar")).setValue(total);
    h.field(QStringLiteral("Bordro_Yasi")).setValue(age);
  });
}

Cek_Senet_Fis_Turu karsiliksizTuru() {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = Islem_Karsiliksiz_Cek_Senet;
  t.Evrak_Kelimesi = Tur_Cek;
  t.Giris_Basligi = kBaslik();
  t.Kapanis = true;
  t.Hareket_Metni = [](Dataset& card, Dataset&) {
    return Karsiliksiz_Hareket_Metni(textOf(card, QStringLiteral("Evrak_Turu")));
  };
  t.Satir_Varsayilan = [](Dataset& line, Dataset&) {
    // The currency is asked for each time the defaults are applied, not once when the kind is
    // built, so the kind itself carries no fixed currency.
    const QString kur = setting(QStringLiteral("Islem_Kur"));
    line.field(QStringLiteral("CekSenet")).setValue(Tur_Cek);
    setIfPresent(line, QStringLiteral("Mas_Dov"), kur);
    setIfPresent(line, QStringLiteral("Mas_Yuk_Dov"), kur);
    setIfPresent(line, QStringLiteral("Mas_Ode_Sek"), Tur_Kasa);
    setIfPresent(line, QStringLiteral("Mus_Mas_Yuk"), Metin_Hayir);
  };
  t.Cari_Yaz = Karsiliksiz_Cari_Yaz;
  t.Toplam_Yaz = Karsiliksiz_Toplam_Yaz;
  return t;
}

void Karsiliksiz_Kurallari(Cek_Senet_Fisi& fis) {
  // The rule sits on the model's fields and not on the grid, so it also holds for a model used
  // without this window. The assignment replaces whatever onChange the field had.
  for (const char* name : {"Muhasebe_Kodu", "Krs_Muhs_Kodu"})
    fis.TableCek_Senet_Alt.field(QLatin1String(name)).onChange = accountCodeFieldRule;
}

// ---------------------------------------------------------------------------
// The window

TFormKarsiliksizCek::TFormKarsiliksizCek() : TFormCekSenetFis(karsiliksizTuru()) {
  setObjectName(QStringLiteral("FormKarsiliksizCek"));
  setWindowTitle(kBaslik());
  // This can run here because fis belongs to the base class, whose constructor has finished by
  // now.
  Karsiliksiz_Kurallari(fis);
}

TFormKarsiliksizCek::~TFormKarsiliksizCek() = default;

QWidget* TFormKarsiliksizCek::create(const WindowRequest& request) {
  auto* w = new TFormKarsiliksizCek;
  QWidget* made = Istekle_Ac(w, request);
  if (!made) return nullptr;
  // No replicate.
  w->BitBtn11->hide();
  return made;
}

void TFormKarsiliksizCek::Ust_Panel_Ekle(QGridLayout* grid, QWidget* box) {
  // The rates, beside the figures.
  BitBtnKur = namedButton(box, "BitBtnKur", QStringLiteral("Kur Bilgileri (F6)"));
  connect(BitBtnKur, &QPushButton::clicked, this, [this] { guard([this] { Kurlar(); }); });
  grid->addWidget(BitBtnKur, 5, 5, 1, 2);
  Kod_Belge_Kutulari(grid, box, DBEditKod, DBEditBelge_No);
  // Both labels are looked up by object name and are not made here. If one is renamed where it is
  // made, the lookup finds nothing and the caption set there stays, without an error.
  if (auto* toplam = box->findChild<QLabel*>(QStringLiteral("Label9"))) toplam->setText(QStringLiteral("T.Miktar"));
  if (auto* yas = box->findChild<QLabel*>(QStringLiteral("Label11"))) yas->setText(QStringLiteral("Bodro Yaşı"));
}

QVector<GridColumn> TFormKarsiliksizCek::Sutunlar() const {
  QVector<GridColumn> out = Sutunlari_Kur({
      {"PortFoy", "Portföy", 9, true},
      {"Kesideci", "Keşideci", 10, false},
      {"Keside_Yeri", "Keşide Yeri", 8, false},
      {"Banka", "Banka", 8, false},
      {"Vade", "Vade Tarihi", 9, false},
      {"Tutar", "Tutar", 10, false},
      {"Doviz", "Döviz", 5, false},
      {"Muhasebe_Kodu", "Muhasebe Kodu", 10, true},
      {"Krs_Muhs_Kodu", "Karşı Muh. Kodu", 10, true},
      {"Islem_Turu", "İşlem Türü", 16, false},
      {"Aciklama", "Açıklama", 16, true},
      {"Ozel_Kod", "Özel Kod", 8, true},
  });
  return out;
}

void TFormKarsiliksizCek::Ust_Butonlari_Ayarla(bool browsing) {
  TFormCekSenetFis::Ust_Butonlari_Ayarla(browsing);
  // The button is null until Ust_Panel_Ekle has run, so a refresh before that has to pass it by.
  if (BitBtnKur) {
    const Dataset& s = fis.TableCek_Senet_Alt;
    // The lines are asked here and the header in Alt_Butonlari_Ayarla. Each refresh thus keeps the
    // button off while the dataset it asks is in edit.
    BitBtnKur->setEnabled(browsing && !(s.active() && s.editing()));
  }
}

void TFormKarsiliksizCek::Baslik_Ayarla() {
  // The title is built anew from the plain text each time, so the suffix neither piles up nor
  // stays behind when the user moves to a slip that is not linked.
  QString baslik = kBaslik();
  if (fis.TableCek_Senet.active() && !fis.TableCek_Senet.isEmpty() && fis.Bagli_Fis())
    baslik += QStringLiteral(" { Bağlantı Fişi }");
  setWindowTitle(baslik);
}

void TFormKarsiliksizCek::Secim_Yap() {
  QWidget* focus = odak();
  // The focus may sit on a widget inside the memo, so a descendant counts as the memo itself.
  if (focus && DBMemo1 && (focus == static_cast<QWidget*>(DBMemo1) || DBMemo1->isAncestorOf(focus))) {
    Aciklama_Duzenle();
    return;
  }
  // The chart picker on a code column takes the line into edit, so its
  // choice is taken on a saved line too; a cancelled pick leaves the line
  // as it was.
  Dataset& s = fis.TableCek_Senet_Alt;
  const Field* f = DBGrid1->currentField();
  const bool kod = focus && DBGrid1->isAncestorOf(focus) && f &&
                   (f->fieldName().compare(QLatin1String("Muhasebe_Kodu"), Qt::CaseInsensitive) == 0 ||
                    f->fieldName().compare(QLatin1String("Krs_Muhs_Kodu"), Qt::CaseInsensitive) == 0);
  // A line already in edit takes the plain path at the end: its pending changes belong to the
  // user, and the cancel below must not come near them.
  if (kod && s.active() && !s.isEmpty() && !s.editing()) {
    s.edit();
    try {
      TFormCekSenetFis::Secim_Yap();
    } catch (...) {
      // The same clean-up as after a normal return, done before the error travels on, so that a
      // failed pick does not leave the line in edit.
      if (s.editing() && !s.modified()) s.cancel();
      throw;
    }
    // modified() tells a cancelled pick from a taken one. An untouched line leaves edit at once; a
    // line that received a code stays in edit, to be posted or given up like typed input.
    if (s.editing() && !s.modified()) s.cancel();
    return;
  }
  TFormCekSenetFis::Secim_Yap();
}

void TFormKarsiliksizCek::Kurlar() {
  // Only while the slip is browsed, as its button.
  if (BitBtnKur && !BitBtnKur->isEnabled()) return;
  TFormCekSenetFis::Kurlar();
}

void TFormKarsiliksizCek::Alt_Butonlari_Ayarla(bool browsing) {
  // The base goes first because it may set BitBtn11 as well; the disabling below has to be the
  // last word.
  TFormCekSenetFis::Alt_Butonlari_Ayarla(browsing);
  // A bounced document is not replicated.
  BitBtn11->setEnabled(false);
  if (BitBtnKur) {
    const Dataset& h = fis.TableCek_Senet;
    BitBtnKur->setEnabled(browsing && !(h.active() && h.editing()));
  }
}
