/*
 * Runs the slip that pays cheques and notes from a bank account, the cash desk or both.
 * cekOdemeTuru hands the slip model its checks, defaults and the writers of the Cari row and
 * totals; Cek_Odeme hooks into the model's datasets to keep look-ups, the bank's rate and the
 * posted lines in step with the header; TFormCekOde puts the controls on top. The event handlers
 * keep and call the ones they replace, so Cek_Odeme must be built after the model has set its own.
 * Values remembered when an edit begins are compared after the save to decide whether the lines
 * are posted again.
 */
#include "cheques/CekOde.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolButton>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/Cek_Senet.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

const QString& kTrue() {
  static const QString t = QStringLiteral("True");
  return t;
}

// The switches are compared as text: anything other than "True", an empty value included, counts
// as off.
bool acik(Dataset& header, const char* name) { return textOf(header, QLatin1String(name)) == kTrue(); }

// Reads go through the dataset's own connection where it has one, so they run where its saves run.
Connection& baglantisi(Dataset& d) { return d.connection() ? *d.connection() : DataModule1->ADOZNT; }

// The bank account's bank, branch and currency, read by a statement of its
// own (the look-up may not have followed a number just chosen).
struct Banka_Hesabi {
  QString banka, sube, kur;
};
// Gives nothing for an empty number or an account not on file. Callers must tell this apart from
// an account that exists but has an empty currency.
std::optional<Banka_Hesabi> bankaHesabi(Connection& c, const QString& hesapNo) {
  if (hesapNo.isEmpty()) return std::nullopt;
  QSqlQuery& q = c.run(QStringLiteral("Select Banka, Sube, Kur From Hesap_No Where Hesap_no=:Hesap_no"),
                       {{QStringLiteral("Hesap_no"), hesapNo}});
  std::optional<Banka_Hesabi> h;
  // The values are copied out before the release, because the query object belongs to the
  // connection.
  if (q.next()) h = Banka_Hesabi{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
  c.release(q);
  return h;
}

// The slip's rate row of currency `doviz`, among the rows read.
std::optional<double> kurSatiri(Dataset& rates, const QString& doviz) {
  // No result means there is no such row, which differs from a row whose rate is 0.
  if (!rates.active() || doviz.isEmpty()) return std::nullopt;
  Field* kisaltma = rates.findField(QStringLiteral("Kisaltma"));
  Field* kur = rates.findField(QStringLiteral("Kur"));
  if (!kisaltma || !kur) return std::nullopt;
  // Rows are read by index instead of with locate, and the first row of the currency wins.
  for (int i = 0; i < rates.recordCount(); ++i)
    if (rates.valueAt(i, kisaltma->index()).toString() == doviz) return rates.valueAt(i, kur->index()).toDouble();
  return std::nullopt;
}

// A text for a column of the Cari row, cut to the column's width.
void hareketMetni(Dataset& c, const QString& column, QString text) {
  // A column that is unknown or has no positive width leaves the text whole. With a width of 30, a
  // text of 42 characters keeps its first 30.
  if (Connection* conn = c.connection())
    if (const std::optional<ColumnInfo> info = conn->column(QStringLiteral("Cari"), column))
      if (info->width > 0 && text.size() > info->width) text.truncate(info->width);
  setIfPresent(c, column, text);
}

// Returns 0 for a slip that has no stored row yet. Callers test for a key above 0 before touching
// rows that hang on the slip.
qint64 fisNo(Dataset& header) {
  if (!header.active() || header.isEmpty() || header.state() == DatasetState::Insert) return 0;
  return valueOf(header, QStringLiteral("Kayit_no")).toLongLong();
}

// A box that only shows its field: never typed into, never reached by Tab.
class Gosterge : public DBEdit {
 public:
  explicit Gosterge(QWidget* parent) : DBEdit(parent) {
    // Click focus still lets the user select and copy the value while Tab passes the box by.
    setFocusPolicy(Qt::ClickFocus);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    setPalette(p);
  }

 protected:
  // The states passed in are ignored: the first follows only whether the dataset is open, and the
  // second stays false even while the header is being edited.
  void showState(bool, bool) override { DBEdit::showState(dataset() && dataset()->active(), false); }
};

}  // namespace

// ---------------------------------------------------------------------------
// The kind

void Cek_Odeme_Cari_Yaz(Cek_Senet_Seti& s) {
  // Writes the Cari row of the current line. All amounts are worked out first, and the row is then
  // filled in one callback under a key built from the line.
  Dataset& line = s.lines;
  Dataset& header = s.header;
  const bool banka = acik(header, "Banka_Dahil");
  const bool kasa = acik(header, "Kasa_Dahil");
  const QString hesapNo = textOf(header, QStringLiteral("Hesap_No"));
  const std::optional<Banka_Hesabi> hesap = bankaHesabi(baglantisi(header), hesapNo);
  const QString bankaKur = hesap ? hesap->kur : QString();
  const QString kasaKur = textOf(header, QStringLiteral("Doviz"));
  const QString doviz = textOf(line, QStringLiteral("Doviz"));
  const double tutar = numberOf(line, QStringLiteral("Tutar"));
  const auto cevir = [&](const QString& hedef) {
    // An amount already in the target currency, or a zero one, never reaches Bordro_Kur_Cevir and
    // so needs no rate.
    return hedef == doviz || tutar == 0 ? tutar : Bordro_Kur_Cevir(s, hedef, doviz, tutar);
  };
  const double yerel = cevir(Yerel_Para_Kodu);
  // Each way is counted in its own currency, and a way switched off gives 0. A line of 100 USD
  // paid from a USD account gives b = 100 unconverted, while yerel is the same line in the local
  // currency.
  const double b = banka ? cevir(bankaKur) : 0;
  const double c = kasa ? cevir(kasaKur) : 0;
  // The side is decided by the movement text, not by the card's type, so the text must keep the
  // document word that Hareket_Metni put in front of it.
  const bool cek = textOf(line, QStringLiteral("Islem_Turu")).contains(Tur_Cek);
  Cari_Hareket_Yaz(Cek_Senet_Cari_Anahtari(line), [&](Dataset& r) {
    r.field(QStringLiteral("B_A")).setValue(QStringLiteral("S"));
    r.field(QStringLiteral("Alt_Hesap")).setValue(textOf(line, QStringLiteral("Cari_Kod")));
    // Both sides are written, the unused one as 0, so a row written before under the other kind
    // keeps no old figure.
    r.field(QStringLiteral("Cek_Borc")).setValue(cek ? tutar : 0.0);
    r.field(QStringLiteral("Cek_Borc_TL")).setValue(cek ? yerel : 0.0);
    r.field(QStringLiteral("Senet_Borc")).setValue(cek ? 0.0 : tutar);
    r.field(QStringLiteral("Senet_Borc_TL")).setValue(cek ? 0.0 : yerel);
    r.field(QStringLiteral("Odeme_Ces")).setValue(cek ? Tur_Cek : Tur_Senet);
    setIfPresent(r, QStringLiteral("Kasa_Kodu"), textOf(header, QStringLiteral("Kasa_Kodu")));
    r.field(QStringLiteral("Kasa_Kur")).setValue(kasaKur);
    // For b = 100 and c = 100, bank alone gives Banka_Alacak 100 and no cash; cash alone gives
    // Kasa_Alacak 100 and zero bank amounts; both give Banka_Alacak 100, Banka_Borc 100 and
    // Kasa_Alacak 100.
    if (banka || kasa) {
      // Both ways: the account is paid into and out of at once, so the
      // bank's balance stays and the cash pays.
      r.field(QStringLiteral("Banka_Alacak")).setValue(b);
      r.field(QStringLiteral("Banka_Alacak_TL")).setValue(banka ? yerel : 0.0);
      r.field(QStringLiteral("Banka_Borc")).setValue(banka && kasa ? b : 0.0);
      r.field(QStringLiteral("Banka_Borc_TL")).setValue(banka && kasa ? yerel : 0.0);
      r.field(QStringLiteral("Banka_Kur")).setValue(bankaKur);
      // The bank and branch names are copied into the row, cut to fit. They are empty when the
      // account was not found.
      hareketMetni(r, QStringLiteral("Banka"), hesap ? hesap->banka : QString());
      hareketMetni(r, QStringLiteral("Sube"), hesap ? hesap->sube : QString());
      r.field(QStringLiteral("Hesap_No")).setValue(hesapNo);
      r.field(QStringLiteral("Kasa_Alacak")).setValue(c);
      r.field(QStringLiteral("Kasa_Alacak_TL")).setValue(kasa ? yerel : 0.0);
    }
    r.field(QStringLiteral("Cek_Kur")).setValue(doviz);
    r.field(QStringLiteral("Car_Kod")).setValue(textOf(line, QStringLiteral("Car_Kod")));
    r.field(QStringLiteral("Islem_Turu")).setValue(textOf(line, QStringLiteral("Islem_Turu")));
    r.field(QStringLiteral("Aciklama")).setValue(textOf(line, QStringLiteral("Aciklama")));
    r.field(QStringLiteral("Tarih")).setValue(valueOf(header, QStringLiteral("Tarih")));
    r.field(QStringLiteral("Vade_Tar")).setValue(valueOf(line, QStringLiteral("Vade")));
    r.field(QStringLiteral("Fatura")).setValue(textOf(header, QStringLiteral("Kod")));
    r.field(QStringLiteral("Cek_No")).setValue(textOf(line, QStringLiteral("PortFoy")));
    const QVariant belgeNo = valueOf(line, QStringLiteral("Belge_no"));
    // The fixed format without decimals keeps long numbers readable: 1234567 stays "1234567",
    // where the default format would give "1.23457e+06". A missing number gives an empty text, not
    // "0".
    hareketMetni(r, QStringLiteral("K_Kart_No"),
                 belgeNo.isNull() || !belgeNo.isValid() ? QString() : QString::number(belgeNo.toDouble(), 'f', 0));
    // These two numbers tie the row to its slip and to its line.
    r.field(QStringLiteral("Ana_Table")).setValue(numberOf(line, QStringLiteral("Islem_No")));
    r.field(QStringLiteral("Alt_Table")).setValue(numberOf(line, QStringLiteral("Kayit_No")));
    r.field(QStringLiteral("Personel")).setValue(Aktif_Personel_Kodu);
  });
}

// Sums the lines in the bank account's currency and stores the sum together with the shared
// totals.
void Cek_Odeme_Toplam_Yaz(Cek_Senet_Seti& s) {
  Dataset& header = s.header;
  Dataset& lines = s.lines;
  if (!header.active() || header.isEmpty() || !lines.active()) return;
  // The sum stays 0 and is still written when the bank is switched off, which clears a total left
  // from before.
  double bankaToplam = 0;
  if (acik(header, "Banka_Dahil")) {
    const std::optional<Banka_Hesabi> hesap =
        bankaHesabi(baglantisi(header), textOf(header, QStringLiteral("Hesap_No")));
    const QString kur = hesap ? hesap->kur : QString();
    Field* tutarAlani = lines.findField(QStringLiteral("Tutar"));
    Field* dovizAlani = lines.findField(QStringLiteral("Doviz"));
    if (tutarAlani && dovizAlani)
      for (int i = 0; i < lines.recordCount(); ++i) {
        const double tutar = lines.valueAt(i, tutarAlani->index()).toDouble();
        const QString doviz = lines.valueAt(i, dovizAlani->index()).toString();
        // With an account in EUR and lines of 100 EUR and 50 USD, the first is added as it is and
        // the second after conversion to EUR.
        bankaToplam += doviz == kur || tutar == 0 ? tutar : Bordro_Kur_Cevir(s, kur, doviz, tutar);
      }
  }
  // One save with the three figures: the shared totals are written into
  // the header being edited.
  Bordro_Toplam_Yaz(s, [&](Dataset& h) {
    h.field(QStringLiteral("Banka_Toplam")).setValue(bankaToplam);
    Bordro_Toplam_Hesapla(s);
  });
}

Cek_Senet_Fis_Turu cekOdemeTuru() {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = Islem_Cek_Senet_Odeme;
  t.Giris_Basligi = QStringLiteral("Çek-Senet Ödeme");
  t.Kapanis = true;
  // The movement text: the document kind paid ("Çek Ödendi", "Senet Ödendi").
  t.Hareket_Metni = [](Dataset& card, Dataset&) -> QString {
    // The word in front comes from the card, and Cek_Odeme_Cari_Yaz later searches this text for
    // it to choose between the cheque and the note side.
    return textOf(card, QStringLiteral("Evrak_Turu")) + QStringLiteral(" Ödendi");
  };
  t.Baslik_Kaydedilecek = [](Dataset& h) {
    const bool banka = acik(h, "Banka_Dahil");
    const bool kasa = acik(h, "Kasa_Dahil");
    // The fields each way needs (the dataset refuses a save without them).
    h.field(QStringLiteral("Hesap_No")).required = banka;
    h.field(QStringLiteral("Doviz")).required = kasa;
    // With both ways off the payment would have no source, so the save is stopped by the exception
    // before anything is written.
    if (!banka && !kasa)
      throw UserError(QStringLiteral("Ödemenin Yapılacağı Yeri Seçiniz: Banka, Kasa ya da İkisi...!"),
                      QStringLiteral("Ödeme Şekli"));
    // A rate of 0 would pay nothing: refused once the value is given.
    if (banka && !textOf(h, QStringLiteral("Hesap_No")).isEmpty() && numberOf(h, QStringLiteral("Banka_Doviz")) <= 0)
      throw UserError(QStringLiteral("Banka Hesabının Kuru Sıfırdan Büyük Olmalıdır...!"),
                      QStringLiteral("Kur Giriş Hatası"));
    // An empty currency passes this test, because the required flag above already covers it. Rates
    // of 0 or below are refused; 0.01 passes.
    if (kasa && !textOf(h, QStringLiteral("Doviz")).isEmpty() && numberOf(h, QStringLiteral("Kur")) <= 0)
      throw UserError(QStringLiteral("İşlem Kuru Sıfırdan Büyük Olmalıdır...!"), QStringLiteral("Kur Giriş Hatası"));
  };
  // A new slip starts as a bank payment, so the check for a chosen way already holds and the
  // account is what remains to be given.
  t.Baslik_Varsayilan = [](Dataset& h) {
    h.field(QStringLiteral("Banka_Dahil")).setValue(kTrue());
    h.field(QStringLiteral("Kasa_Dahil")).setValue(QStringLiteral("False"));
    h.field(QStringLiteral("Kasa_Kodu")).setValue(Varsayilan_Kasa_Kodu);
    h.field(QStringLiteral("Vade_Tarihi")).clear();
  };
  t.Cari_Yaz = Cek_Odeme_Cari_Yaz;
  t.Toplam_Yaz = Cek_Odeme_Toplam_Yaz;
  return t;
}

// ---------------------------------------------------------------------------
// The bank account and the switches

Cek_Odeme::Cek_Odeme(Cek_Senet_Fisi& f)
    : fis(f),
      ADOQueryHesap(f.TableCek_Senet.connection(), QStringLiteral("Select * From Hesap_No Order By Hesap_no")),
      ADOQueryCari(f.TableCek_Senet.connection(),
                   QStringLiteral("Select Cari_Kod, Ad, Soyad From Cari_Kod Where Cari_Kod in "
                                  "(Select Car_Kod From Cek_Senet_Alt Where Islem_No=:Kayit_No) or "
                                  "Cari_Kod=:Ek_Cari_Kod")) {
  ADOQueryHesap.name = QStringLiteral("ADOQueryHesap");
  ADOQueryCari.name = QStringLiteral("ADOQueryCari");
  Dataset& h = fis.TableCek_Senet;
  Dataset& l = fis.TableCek_Senet_Alt;
  for (const char* n :
       {"Banka_Dahil", "Kasa_Dahil", "Hesap_No", "Banka_Doviz", "Banka_Toplam", "Kasa_Kodu", "Banka_Kur", "Kod"})
    h.field(QLatin1String(n));
  for (const char* n : {"Muhasebe_Kodu", "Krs_Muhs_Kodu"}) l.field(QLatin1String(n));
  for (const char* n : {"Hesap_no", "Banka", "Sube", "Kur"}) ADOQueryHesap.field(QLatin1String(n));
  for (const char* n : {"Cari_Kod", "Ad", "Soyad"}) ADOQueryCari.field(QLatin1String(n));
  h.field(QStringLiteral("Hesap_No")).displayLabel = QStringLiteral("Hesap Numarası");
  h.field(QStringLiteral("Doviz")).displayLabel = QStringLiteral("Döviz");

  // The three look-ups follow Hesap_No into ADOQueryHesap. The currency is named ABanka_Kur
  // because the header already has a Banka_Kur field.
  h.addLookupField(QStringLiteral("Banka"), FieldType::String, &ADOQueryHesap, QStringLiteral("Hesap_No"),
                   QStringLiteral("Hesap_no"), QStringLiteral("Banka"));
  h.addLookupField(QStringLiteral("Sube"), FieldType::String, &ADOQueryHesap, QStringLiteral("Hesap_No"),
                   QStringLiteral("Hesap_no"), QStringLiteral("Sube"));
  h.addLookupField(QStringLiteral("ABanka_Kur"), FieldType::String, &ADOQueryHesap, QStringLiteral("Hesap_No"),
                   QStringLiteral("Hesap_no"), QStringLiteral("Kur"));
  // The names resolve only for accounts ADOQueryCari currently holds, which is why that query is
  // read again when slips or lines change.
  l.addLookupField(QStringLiteral("AAd"), FieldType::String, &ADOQueryCari, QStringLiteral("Car_Kod"),
                   QStringLiteral("Cari_Kod"), QStringLiteral("Ad"));
  l.addLookupField(QStringLiteral("ASoyad"), FieldType::String, &ADOQueryCari, QStringLiteral("Car_Kod"),
                   QStringLiteral("Cari_Kod"), QStringLiteral("Soyad"));

  // The switches make their way's fields required.
  h.field(QStringLiteral("Banka_Dahil")).onChange = [](Field& fd) {
    fd.dataset().field(QStringLiteral("Hesap_No")).required = fd.asString() == kTrue();
  };
  h.field(QStringLiteral("Kasa_Dahil")).onChange = [](Field& fd) {
    fd.dataset().field(QStringLiteral("Doviz")).required = fd.asString() == kTrue();
  };

  // The look-ups are read before the slips, so the first slip shows its
  // bank and holders.
  auto baseBeforeOpen = h.beforeOpen;
  // This handler and those below first call the one they replace. Dropping that call would cut off
  // the model's own work on the same event.
  h.beforeOpen = [this, baseBeforeOpen](Dataset& d) {
    if (baseBeforeOpen) baseBeforeOpen(d);
    ADOQueryHesap.close();
    ADOQueryHesap.open();
  };
  auto baseAfterOpen = h.afterOpen;
  h.afterOpen = [this, baseAfterOpen](Dataset& d) {
    if (baseAfterOpen) baseAfterOpen(d);
    Hesaplari_Ac();
  };
  auto baseAfterScroll = h.afterScroll;
  h.afterScroll = [this, baseAfterScroll](Dataset& d) {
    if (baseAfterScroll) baseAfterScroll(d);
    // Nothing is read again during an edit, since Hesaplari_Ac closes and reopens datasets.
    if (!d.editing()) Hesaplari_Ac();
  };
  auto baseNewRecord = h.onNewRecord;
  h.onNewRecord = [this, baseNewRecord](Dataset& d) {
    if (baseNewRecord) baseNewRecord(d);
    // Zero and empty mean that there is nothing to compare with, so the first save of a new slip
    // does not count as a change of bank rate or switch.
    Eski_Banka_Doviz = 0;
    Eski_Kasa_Dahil.clear();
    Eski_Banka_Dahil.clear();
  };
  auto baseBeforeEdit = h.beforeEdit;
  h.beforeEdit = [this, baseBeforeEdit](Dataset& d) {
    if (baseBeforeEdit) baseBeforeEdit(d);
    // Taken before the edit starts, because after the save only the new values can be read.
    Eski_Banka_Doviz = numberOf(d, QStringLiteral("Banka_Doviz"));
    Eski_Kasa_Dahil = textOf(d, QStringLiteral("Kasa_Dahil"));
    Eski_Banka_Dahil = textOf(d, QStringLiteral("Banka_Dahil"));
  };
  // After a save: the bank currency's rate row follows Banka_Doviz, then
  // the model's after-save (rate rows, re-post on a date or rate change);
  // a changed switch or bank rate posts every line again when that did
  // not already.
  auto baseAfterPost = h.afterPost;
  h.afterPost = [this, baseAfterPost](Dataset& d) {
    // A header save made while an outer one is still being handled gets only the model's handler.
    // Without this the reposting, which can save the header again, could start itself over.
    if (repostRunning_) {
      if (baseAfterPost) baseAfterPost(d);
      return;
    }
    QScopedValueRollback<bool> running(repostRunning_, true);
    const double kur = numberOf(d, QStringLiteral("Kur"));
    // Tells whether the model's handler will post the lines again by itself. It is worked out
    // before that handler runs, since a later header edit renews the remembered values.
    const bool modelRepost = (fis.Eski_Kur != 0 && fis.Eski_Kur != kur) ||
                             d.field(QStringLiteral("Tarih")).asDateTime() != fis.Eski_Tarih ||
                             (!fis.Eski_Doviz.isEmpty() && fis.Eski_Doviz != textOf(d, QStringLiteral("Doviz"))) ||
                             (!fis.Eski_Car_Kod.isEmpty() && fis.Eski_Car_Kod != textOf(d, QStringLiteral("Car_Kod")));
    const double bankaDoviz = numberOf(d, QStringLiteral("Banka_Doviz"));
    // A bank rate going from 30 to 32 sets this, and so does a switch that was turned. If the
    // slip's own rate changed in the same save, modelRepost is set too and the second pass is left
    // out.
    const bool kendi = (Eski_Banka_Doviz != 0 && Eski_Banka_Doviz != bankaDoviz) ||
                       (!Eski_Kasa_Dahil.isEmpty() && Eski_Kasa_Dahil != textOf(d, QStringLiteral("Kasa_Dahil"))) ||
                       (!Eski_Banka_Dahil.isEmpty() && Eski_Banka_Dahil != textOf(d, QStringLiteral("Banka_Dahil")));
    ADOQueryHesap.close();
    ADOQueryHesap.open();
    // The bank's rate row has to be right before any line is converted again, so this comes ahead
    // of the model's handler.
    if (fis.Fis_Durumu == QLatin1String("Degis")) bankaKurunuEsitle();
    if (baseAfterPost) baseAfterPost(d);
    // Taken: a refused save made again posts the lines again.
    if (kendi && !modelRepost) fis.Satirlari_Yeniden_Hesapla();
  };

  // A line's holder shows by name as soon as it is saved.
  auto baseLineBeforePost = l.beforePost;
  l.beforePost = [this, baseLineBeforePost](Dataset& d) {
    if (baseLineBeforePost) baseLineBeforePost(d);
    // The query's inner select sees only stored lines. The account of the line about to be saved
    // is therefore passed separately as Ek_Cari_Kod, or a new holder would show no name.
    ADOQueryCari.setParam(QStringLiteral("Kayit_No"), fisNo(fis.TableCek_Senet));
    ADOQueryCari.setParam(QStringLiteral("Ek_Cari_Kod"), textOf(d, QStringLiteral("Car_Kod")));
    ADOQueryCari.close();
    ADOQueryCari.open();
  };
}

Cek_Odeme::~Cek_Odeme() {
  // The slip's datasets look up in these and call back here: they close
  // first (details before the header).
  for (Dataset* d : {&fis.ADOQueryPortfoy, &fis.TableCek_Senet_Doviz, &fis.TableCek_Senet_Alt, &fis.TableCek_Senet})
    d->close();
  // By now no open dataset looks up in these two, so they can be closed.
  ADOQueryCari.close();
  ADOQueryHesap.close();
}

// Reads both look-ups again and then the header and lines that draw on them, because records read
// earlier keep their old look-up values. A header or line being edited is left alone, so typed
// values are not lost.
void Cek_Odeme::Hesaplari_Ac() {
  Dataset& h = fis.TableCek_Senet;
  ADOQueryHesap.close();
  ADOQueryHesap.open();
  ADOQueryCari.setParam(QStringLiteral("Kayit_No"), fisNo(h));
  // No line is being saved here, so the accounts of the stored lines are enough.
  ADOQueryCari.setParam(QStringLiteral("Ek_Cari_Kod"), QString());
  ADOQueryCari.close();
  ADOQueryCari.open();
  if (h.active() && !h.isEmpty() && !h.editing()) h.refreshRecord();
  Dataset& l = fis.TableCek_Senet_Alt;
  // The holders' names of lines read before the accounts.
  if (l.active() && !l.editing() && !l.isEmpty()) {
    // The line's key is remembered because closing the dataset loses its position; locate returns
    // to the same line afterwards.
    const QVariant satir = valueOf(l, QStringLiteral("Kayit_No"));
    l.disableControls();
    // The guard turns the controls on again even when reopening throws.
    auto enable = qScopeGuard([&l] { l.enableControls(); });
    l.close();
    l.open();
    l.locate(QStringLiteral("Kayit_No"), satir);
  }
}

// Makes the slip's rate row for the bank's currency equal to Banka_Doviz. With Banka_Doviz at
// 32.5, a row holding 32 is changed to 32.5, and a missing row is added with 32.5.
void Cek_Odeme::bankaKurunuEsitle() {
  Dataset& h = fis.TableCek_Senet;
  Dataset& r = fis.TableCek_Senet_Doviz;
  const qint64 key = fisNo(h);
  // Rate rows carry the slip's key, so a slip not yet stored has none to adjust, and without the
  // bank way no bank rate applies.
  if (key <= 0 || !acik(h, "Banka_Dahil")) return;
  const std::optional<Banka_Hesabi> hesap = bankaHesabi(baglantisi(h), textOf(h, QStringLiteral("Hesap_No")));
  if (!hesap || hesap->kur.isEmpty()) return;
  const double bankaDoviz = numberOf(h, QStringLiteral("Banka_Doviz"));
  if (!r.active()) r.open();
  if (const std::optional<double> satir = kurSatiri(r, hesap->kur)) {
    // An equal rate ends the call without a needless save.
    if (*satir == bankaDoviz) return;
    // kurSatiri returned only the value, so the dataset must still be moved to the row before it
    // is edited.
    r.locate(QStringLiteral("Kisaltma"), hesap->kur);
    EditScope e(r);
    r.field(QStringLiteral("Kur")).setValue(bankaDoviz);
    e.post();
    return;
  }
  Connection& c = baglantisi(h);
  QSqlQuery& q = c.run(QStringLiteral("Select Kisaltma, Parabirimi From Para Where Kisaltma=:Kisaltma"),
                       {{QStringLiteral("Kisaltma"), hesap->kur}});
  std::optional<std::pair<QString, QString>> para;
  if (q.next()) para = std::pair{q.value(0).toString(), q.value(1).toString()};
  c.release(q);
  // A currency that is not in Para has no name to store, so no row is added.
  if (!para) return;
  EditScope e(r, EditScope::Append);
  r.field(QStringLiteral("Cek_Senet_No")).setValue(key);
  r.field(QStringLiteral("Kisaltma")).setValue(para->first);
  r.field(QStringLiteral("Doviz")).setValue(para->second);
  r.field(QStringLiteral("Kur")).setValue(bankaDoviz);
  e.post();
}

// Puts the chosen account into the header and proposes its rate. The header is left in edit, and
// the user's save triggers the posting.
void Cek_Odeme::Hesap_Aktar(const QString& hesapNo) {
  Dataset& h = fis.TableCek_Senet;
  if (!h.active()) fis.Ac();
  if (!h.editing()) h.edit();
  // An account made since the look-up was read shows too.
  ADOQueryHesap.close();
  ADOQueryHesap.open();
  h.field(QStringLiteral("Hesap_No")).setValue(hesapNo);
  const std::optional<Banka_Hesabi> hesap = bankaHesabi(baglantisi(h), hesapNo);
  // The account number stays set even if its currency is unknown; only the rate is left as it was.
  if (!hesap || hesap->kur.isEmpty()) return;
  std::optional<double> kur;
  // A stored slip's own rate goes before the general one: with 31 in the slip's row and 33 in
  // Para, 31 is proposed. A new slip goes straight to Para.
  if (fisNo(h) > 0) {
    Dataset& r = fis.TableCek_Senet_Doviz;
    if (!r.active()) r.open();
    kur = kurSatiri(r, hesap->kur);
  }
  if (!kur) {
    const QVariant v = baglantisi(h).scalar(QStringLiteral("Select Kur From Para Where Kisaltma=:Kisaltma"),
                                            {{QStringLiteral("Kisaltma"), hesap->kur}});
    if (v.isValid() && !v.isNull()) kur = v.toDouble();
  }
  // When neither place has a rate, Banka_Doviz keeps its value, and a value of 0 is then refused
  // at the save.
  if (kur) h.field(QStringLiteral("Banka_Doviz")).setValue(*kur);
}

// Carries rates changed in the rate rows back into the header. If the bank's rate differs, saving
// the header brings the reposting with it; otherwise the model's own handling does the work.
void Cek_Odeme::Kurlar_Degisti() {
  Dataset& h = fis.TableCek_Senet;
  Dataset& r = fis.TableCek_Senet_Doviz;
  // A slip not yet stored has no rate rows, and one linked to an invoice is left untouched.
  if (fisNo(h) <= 0 || fis.Bagli_Fis()) return;
  // Rate rows, header and posted lines change in one transaction; an exception on the way skips
  // the commit.
  Transaction t(baglantisi(h));
  // A rate still being typed must be posted first, or the comparison below could work with an
  // unfinished row.
  if (r.editing()) r.post();
  std::optional<double> bankaSatiri;
  if (acik(h, "Banka_Dahil"))
    if (const std::optional<Banka_Hesabi> hesap = bankaHesabi(baglantisi(h), textOf(h, QStringLiteral("Hesap_No"))))
      bankaSatiri = kurSatiri(r, hesap->kur);
  // If the bank's row went from 30 to 31 while the header still holds 30, the header is saved with
  // 31, and its after-save handler sees the difference.
  if (bankaSatiri && *bankaSatiri != numberOf(h, QStringLiteral("Banka_Doviz"))) {
    // One save with both rates: its after-save posts every line again.
    if (!h.editing()) h.edit();
    h.field(QStringLiteral("Banka_Doviz")).setValue(*bankaSatiri);
    if (const std::optional<double> kur = kurSatiri(r, textOf(h, QStringLiteral("Doviz"))))
      if (*kur != numberOf(h, QStringLiteral("Kur"))) h.field(QStringLiteral("Kur")).setValue(*kur);
    h.post();
  } else {
    // Here the bank rate is unchanged, has no row or does not apply, so only the slip's own rate
    // can matter.
    fis.Kurlar_Degisti();
  }
  t.commit();
}

// ---------------------------------------------------------------------------
// The window

TFormCekOde::TFormCekOde() : TFormCekSenetFis(cekOdemeTuru()), ode(fis) {
  // The member ode is built after the base class, whose fis it takes, and destroyed before it, so
  // its destructor can still close the model's datasets.
  setObjectName(QStringLiteral("FormCekOde"));
  setWindowTitle(QStringLiteral("Ödeme"));
  windows::publishDataset(this, QStringLiteral("ADOQueryHesap"), &ode.ADOQueryHesap);
  // The bank's figures as the slip's amounts.
  const QString format = Tutar_Formati();
  for (const char* n : {"Banka_Toplam", "Banka_Doviz"})
    fis.TableCek_Senet.field(QLatin1String(n)).displayFormat = format;
}

TFormCekOde::~TFormCekOde() = default;

QWidget* TFormCekOde::create(const WindowRequest& request) { return Istekle_Ac(new TFormCekOde, request); }

// The title is fixed and does not depend on the slip shown.
void TFormCekOde::Baslik_Ayarla() { setWindowTitle(QStringLiteral("Ödeme")); }

void TFormCekOde::Ust_Panel_Ekle(QGridLayout* grid, QWidget* box) {
  Dataset* h = &fis.TableCek_Senet;
  // Names the box and binds it to a header field in one step. The names follow the members, so
  // controls can be found by them.
  const auto kutu = [&](DBEdit* e, const char* name, const char* field) {
    e->setObjectName(QString::fromLatin1(name));
    e->bind(h, QString::fromLatin1(field));
    return e;
  };
  auto* banka = new DBCheckBox(QStringLiteral("Banka"), box);
  banka->setObjectName(QStringLiteral("DBCheckBox1"));
  banka->bind(h, QStringLiteral("Banka_Dahil"));
  DBCheckBox1 = banka;
  auto* kasa = new DBCheckBox(QStringLiteral("Kasa"), box);
  kasa->setObjectName(QStringLiteral("DBCheckBox2"));
  kasa->bind(h, QStringLiteral("Kasa_Dahil"));
  DBCheckBox2 = kasa;
  // The account number is shown in a display box, so it changes through the chooser beside it,
  // which also brings the matching rate. Of the boxes added here, only Kod takes typing.
  DBEditHesap = kutu(new Gosterge(box), "DBEditHesap", "Hesap_No");
  DBEditBanka = kutu(new Gosterge(box), "DBEditBanka", "Banka");
  DBEditSube = kutu(new Gosterge(box), "DBEditSube", "Sube");
  DBEditBankaToplam = kutu(new Gosterge(box), "DBEditBankaToplam", "Banka_Toplam");
  DBEditBankaToplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DBEditKod = kutu(new DBEdit(box), "DBEditKod", "Kod");
  SpeedButton6 = speedButton(box, "SpeedButton6", QStringLiteral("..."), QStringLiteral("Banka Hesabı Seç"));
  // The chooser runs inside guard, since starting an edit or reading the account can throw.
  connect(SpeedButton6, &QToolButton::clicked, this, [this] { guard([this] { Banka_Hesabi_Sec(); }); });

  const auto etiket = [&](const char* name, const char* caption, QWidget* buddy) {
    // The captions hold Turkish letters and are therefore read as UTF-8, unlike the plain names.
    QLabel* l = namedLabel(box, name, QString::fromUtf8(caption));
    l->setBuddy(buddy);
    return l;
  };
  auto* hesap = new QHBoxLayout;
  hesap->setSpacing(2);
  hesap->addWidget(DBEditHesap, 1);
  hesap->addWidget(SpeedButton6);
  // Left: the bank; right, in place of the description: the cash desk and
  // the special code. The figures stay where every slip has them.
  grid->addWidget(banka, 1, 0, 1, 2);
  grid->addWidget(etiket("Label20", "Hesap Numarası", DBEditHesap), 2, 0);
  grid->addLayout(hesap, 2, 1);
  grid->addWidget(etiket("Label21", "Banka", DBEditBanka), 3, 0);
  grid->addWidget(DBEditBanka, 3, 1);
  grid->addWidget(etiket("Label22", "Şube", DBEditSube), 4, 0);
  grid->addWidget(DBEditSube, 4, 1);
  grid->addWidget(etiket("Label23", "Toplam", DBEditBankaToplam), 5, 0);
  grid->addWidget(DBEditBankaToplam, 5, 1);
  grid->addWidget(kasa, 1, 3, 1, 2);
  grid->addWidget(etiket("Label24", "Özel Kod", DBEditKod), 2, 3);
  grid->addWidget(DBEditKod, 2, 4);
  // The slip has no description of its own.
  if (DBMemo1) DBMemo1->hide();
  // The base's description controls are hidden, not removed, and each is tested first because it
  // may not exist.
  if (SpeedButtonAciklama) SpeedButtonAciklama->hide();
  if (QLabel* l = box->findChild<QLabel*>(QStringLiteral("Label7"))) l->hide();
  // Each call puts the second control behind the first, so the calls must stay in this order to
  // form the chain from date to bank, cash and special code.
  setTabOrder(DBDateEdit1, banka);
  setTabOrder(banka, kasa);
  setTabOrder(kasa, DBEditKod);
}

QVector<GridColumn> TFormCekOde::Sutunlar() const {
  // This list replaces the shared columns instead of extending them. AAd and ASoyad are the
  // look-up fields that Cek_Odeme adds to the lines, so the names must stay the same in both
  // places.
  QVector<GridColumn> out = Sutunlari_Kur({
      {"PortFoy", "Portföy", 9, true},
      {"AAd", "Ad", 12, false},
      {"ASoyad", "Soyad", 12, false},
      {"Keside_Yeri", "Keşide Yeri", 11, false},
      {"Banka", "Banka", 12, false},
      {"Islem_Turu", "İşlem Türü", 14, false},
      {"Vade", "Vade Tarihi", 11, false},
      {"Tutar", "Tutar", 11, false},
      {"Aciklama", "Açıklama", 16, true},
      {"Ozel_Kod", "Özel Kod", 8, true},
  });
  return out;
}

void TFormCekOde::Alt_Butonlari_Ayarla(bool browsing) {
  // The base sets the buttons first; called later, it could undo the settings below.
  TFormCekSenetFis::Alt_Butonlari_Ayarla(browsing);
  // The card's dialog is always offered; the slip neither copies nor prints.
  BitBtn9->setEnabled(true);
  BitBtn11->setEnabled(false);
  BitBtn11->hide();
}

void TFormCekOde::Secim_Yap() {
  // No selection is made while the header is still being edited.
  if (fis.TableCek_Senet.editing()) return;
  TFormCekSenetFis::Secim_Yap();
}

void TFormCekOde::Banka_Hesabi_Sec() {
  WindowRequest r{QStringLiteral("TFormBankaHesapAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  Dataset& h = fis.TableCek_Senet;
  // A slip to give the account to: the one being entered or the one shown.
  if (!h.active() || (!h.editing() && h.isEmpty())) return;
  // The edit starts before the chooser opens, so a slip that refuses it does so before the user
  // has picked an account.
  if (!h.editing()) h.edit();
  QVariant chosen;
  // A result that is not a map carries no account number and is treated like a cancelled choice.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return;
  ode.Hesap_Aktar(chosen.toMap().value(QStringLiteral("Hesap_no")).toString());
}

void TFormCekOde::Kurlar() {
  Dataset& h = fis.TableCek_Senet;
  // The rate rows need the key of a stored slip, so one still being inserted has to be saved
  // first.
  if (!h.active() || h.isEmpty() || h.state() == DatasetState::Insert) return;
  // The rate rows are prepared before the dialog shows them.
  fis.Kurlari_Hazirla();
  WindowRequest r{QStringLiteral("TFormislem_Kuru")};
  r.caption = QStringLiteral("İşlem Kuru");
  r.dataSource = &fis.TableCek_Senet_Doviz;
  r.owner = this;
  r.showing = Showing::Modal;
  windows::exec(r);
  // The dialog's result is not consulted: rows edited in it count however it was closed, so the
  // header is brought into line each time.
  ode.Kurlar_Degisti();
}

QString TFormCekOde::Sil_Sorusu() const { return QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"); }
