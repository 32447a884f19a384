/*
 * Supplies the texts and rules of the cheque and note give slips and the window both slips share.
 * The texts feed vermeTuru, whose callbacks choose a line's movement text, fetch its credit code
 * before the save and prepare a replicated card. The window adds the currency column and saves the
 * slip as soon as a document is chosen or created. Callbacks and windows keep only a pointer or
 * reference to the texts, so these live in function statics for the whole run.
 */
#include "cheques/Cari_Cek_Ver.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/WindowRegistry.h"

const Verme_Metinleri& cekVermeMetinleri() {
  // The values are matched to Verme_Metinleri by position. Two texts in the wrong order would
  // still compile and end up in saved lines, so a new member must be added at the same place in
  // both tables.
  static const Verme_Metinleri m{
      Islem_Cek_Verilmesi,
      Tur_Cek,
      QStringLiteral("BÇ"),
      Islem_Cek_Verildi,
      Islem_Cek_Ciro_Edildi,
      Islem_Cek_Geri_Verme,
      Islem_Cek_Portfoye_Alindi,
      QStringLiteral("Cari Çek Verilmesi"),
      QStringLiteral("Çek Yaşı"),
      QStringLiteral("Çek Verme İşlemi"),
      QStringLiteral("Çek Giriş İşlemi"),
      {QStringLiteral("Banka_Kodu")},
      {QStringLiteral("Kefil"), QStringLiteral("K_Vergi_Dairesi"), QStringLiteral("K_Vergi_No"), QStringLiteral("Pul")},
      QStringLiteral("Cek_Verildi")};
  return m;
}

// The empty seventh text, Portfoye_Alindi, makes Secilen_Verme_Hareketi skip its count for notes.
const Verme_Metinleri& senetVermeMetinleri() {
  // The note slip's captions of a refused line are the cheque slip's.
  static const Verme_Metinleri m{Islem_Senet_Verilmesi,
                                 Tur_Senet,
                                 QStringLiteral("BS"),
                                 Islem_Senet_Verildi,
                                 Islem_Senet_Ciro_Edildi,
                                 Islem_Senet_Geri_Verme,
                                 QString(),
                                 QStringLiteral("Cari Senet Verilmesi"),
                                 QStringLiteral("Senet Yaşı"),
                                 QStringLiteral("Çek Verme İşlemi"),
                                 QStringLiteral("Çek Giriş İşlemi"),
                                 {},
                                 {QStringLiteral("Banka_Kodu")},
                                 QString()};
  return m;
}

QString Verme_Hareketi(const Verme_Metinleri& m, const QString& sahip, const QString& sonBorclu,
                       const QString& carKod) {
  // Ownership is tested first: an own document counts as issued even when its last debtor is the
  // account.
  if (sahip == m.Sahip) return m.Verildi;
  // Without the empty check, a document with no last debtor on a slip with no account would match
  // and be taken as handed back.
  return !carKod.isEmpty() && sonBorclu == carKod ? m.Geri_Verme : m.Ciro_Edildi;
}

QString Secilen_Verme_Hareketi(Connection& c, const Verme_Metinleri& m, const QString& portfoy, const QString& sahip,
                               const QString& sonBorclu, const QString& carKod) {
  const QString hareket = Verme_Hareketi(m, sahip, sonBorclu, carKod);
  // Only an endorsement can still turn into a hand-back, so the query runs just for that result,
  // and only with a receipt text and an account to search for.
  if (hareket != m.Ciro_Edildi || m.Portfoye_Alindi.isEmpty() || carKod.isEmpty()) return hareket;
  const qint64 alinan = c.scalar(QStringLiteral("Select Count(*) From Cek_Senet_Alt Where Portfoy=:Portfoy and "
                                                "Car_Kod=:Car_Kod and Islem_Turu=:Islem_Turu"),
                                 {{QStringLiteral("Portfoy"), portfoy},
                                  {QStringLiteral("Car_Kod"), carKod},
                                  {QStringLiteral("Islem_Turu"), m.Portfoye_Alindi}})
                            .toLongLong();
  // With 0 or 2 receipts from the account the document stays endorsed; with exactly 1 it goes
  // back.
  return alinan == 1 ? m.Geri_Verme : hareket;
}

void Alacak_Kodu_Al(Connection& c, Dataset& line) {
  const qint64 onceki = qint64(numberOf(line, QStringLiteral("Cek_Senet_Numara")));
  const qint64 kendi = qint64(numberOf(line, QStringLiteral("Kayit_No")));
  if (onceki <= 0 || onceki == kendi) return;
  const QVariant kod = c.scalar(
      QStringLiteral("Select Muhasebe_Kodu From Cek_Senet_Alt Where Kayit_No=:Kayit_No and Kayit_No<>:Kayit_No1"),
      {{QStringLiteral("Kayit_No"), onceki}, {QStringLiteral("Kayit_No1"), kendi}});
  if (!kod.isValid() || kod.isNull()) return;
  setIfPresent(line, QStringLiteral("Krs_Muhs_Kodu"), kod.toString());
}

Cek_Senet_Fis_Turu vermeTuru(const Verme_Metinleri& m) {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = m.Islem_Turu;
  t.Evrak_Kelimesi = m.Evrak;
  t.Giris_Basligi = m.Giris_Basligi;
  t.Portfoy_Basligi = m.Verme_Basligi;
  // The account is debited: its code is the line's debit code.
  t.Alis = false;
  t.Yeni_Kart = true;
  // The note slip refuses a line's edit by the line's own invoice link.
  t.Satir_Baglantisi_Yalniz = m.Evrak == Tur_Senet;
  // The lambdas outlive this call and hold the bare pointer, so m must be one of the static tables
  // and never a temporary.
  const Verme_Metinleri* metinler = &m;
  t.Hareket_Metni = [metinler](Dataset& card, Dataset& header) {
    return Verme_Hareketi(*metinler, textOf(card, QStringLiteral("Evrak_Sahibi")),
                          textOf(card, QStringLiteral("Son_Borclu")), textOf(header, QStringLiteral("Car_Kod")));
  };
  t.Satir_Kaydedilecek = [](Dataset& line, Dataset&) { Alacak_Kodu_Al(DataModule1->ADOZNT, line); };
  t.Kopya_Hazirla = [metinler](Dataset& kaynak, Dataset& kopya) {
    // Copying comes before clearing, so a column named in both lists would end up empty. A column
    // missing from either card is passed over.
    for (const QString& ad : metinler->Kopya_Alanlari)
      if (Field* f = kaynak.findField(ad)) setIfPresent(kopya, ad, f->value());
    for (const QString& ad : metinler->Bos_Alanlar)
      if (Field* f = kopya.findField(ad)) f->clear();
  };
  return t;
}

// ---------------------------------------------------------------------------
// The window

TFormCari_Evrak_Ver::TFormCari_Evrak_Ver(const Verme_Metinleri& m) : TFormCekSenetFis(vermeTuru(m)), m_(m) {
  // m_ is a reference as well, so the texts passed in must outlive the window.
  setWindowTitle(m.Baslik);
}

QWidget* TFormCari_Evrak_Ver::Verme_Ac(TFormCari_Evrak_Ver* window, const WindowRequest& request) {
  QWidget* w = Istekle_Ac(window, request);
  // On a null result the window is not touched again.
  if (!w) return nullptr;
  if (auto* yas = w->findChild<QLabel*>(QStringLiteral("Label10"))) yas->setText(window->m_.Yas_Etiketi);
  // The print has no designer here: a right click on "Yazdır" does nothing.
  window->BitBtn12->setContextMenuPolicy(Qt::NoContextMenu);
  return w;
}

QVector<GridColumn> TFormCari_Evrak_Ver::Sutunlar() const {
  QVector<GridColumn> sutunlar = TFormCekSenetFis::Sutunlar();
  for (int i = 0; i < sutunlar.size(); ++i) {
    if (sutunlar.at(i).fieldName != QLatin1String("Tutar")) continue;
    GridColumn doviz{QStringLiteral("Doviz")};
    doviz.caption = QStringLiteral("Döviz");
    // The wider of five average characters and the caption, plus 12 pixels: with 7 pixel
    // characters and a 38 pixel caption, max(35, 38) + 12 = 50.
    doviz.width = std::max(5 * fontMetrics().averageCharWidth(), fontMetrics().horizontalAdvance(doviz.caption)) + 12;
    doviz.name = QStringLiteral("DBGrid1Doviz");
    doviz.readOnly = true;
    doviz.background = sutunlar.at(i).background;
    // The column goes directly behind Tutar and the loop ends there. If the shared columns have no
    // Tutar, the list is returned unchanged.
    sutunlar.insert(i + 1, doviz);
    break;
  }
  return sutunlar;
}

void TFormCari_Evrak_Ver::Baslik_Ayarla() {
  // The title is built from the plain caption on each call, so the suffix cannot pile up.
  QString baslik = m_.Baslik;
  if (fis.TableCek_Senet.active() && !fis.TableCek_Senet.isEmpty() && fis.Bagli_Fis())
    baslik += QStringLiteral(" { Bağlantı Fişi }");
  setWindowTitle(baslik);
}

bool TFormCari_Evrak_Ver::Yeni_Kart(const QString& no) {
  // When the base makes no card, nothing is saved.
  if (!TFormCekSenetFis::Yeni_Kart(no)) return false;
  // The own document is on file now: it is saved with the slip at once.
  if (fis.TableCek_Senet.editing() || fis.TableCek_Senet_Alt.editing()) fis.Kaydet();
  return true;
}

void TFormCari_Evrak_Ver::Portfoy_Secildi(const QVariantMap& secim) {
  Dataset& s = fis.TableCek_Senet_Alt;
  // The line's own document chosen again keeps the line's movement.
  const qint64 satir = qint64(numberOf(s, QStringLiteral("Kayit_No")));
  // The test for satir above 0 keeps an unsaved line from matching a choice without a Kayit_No,
  // since both would read as 0.
  const bool kendi = satir > 0 && secim.value(QStringLiteral("Kayit_No")).toLongLong() == satir;
  if (!kendi) {
    const QString hareket = Secilen_Verme_Hareketi(
        DataModule1->ADOZNT, m_, secim.value(QStringLiteral("Portfoy")).toString(),
        secim.value(QStringLiteral("Evrak_Sahibi")).toString(), secim.value(QStringLiteral("Son_Borclu")).toString(),
        textOf(fis.TableCek_Senet, QStringLiteral("Car_Kod")));
    // The movement text also replaces whatever description the line had.
    s.field(QStringLiteral("Islem_Turu")).setValue(hareket);
    s.field(QStringLiteral("Aciklama")).setValue(hareket);
  }
  // The save runs in both cases, also when the movement was left as it was.
  fis.Kaydet();
}

TFormCari_Cek_Ver::TFormCari_Cek_Ver() : TFormCari_Evrak_Ver(cekVermeMetinleri()) {
  setObjectName(QStringLiteral("FormCari_Cek_Ver"));
}

QWidget* TFormCari_Cek_Ver::create(const WindowRequest& request) { return Verme_Ac(new TFormCari_Cek_Ver, request); }
