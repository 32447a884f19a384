#include "cheques/Cek.h"

#include <QFontMetrics>

#include "data/Balmo_Language.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/WindowRegistry.h"

namespace {

const QString& counterColumn() {
  static const QString c = QStringLiteral("Cek_Alindi");
  return c;
}

QString slipNumberText(double n) { return QString::number(qint64(n)); }

}  // namespace

QString cekAlinmaMetni(const QString& evrakSahibi, const QString& sonDurum) {
  if (evrakSahibi == QStringLiteral("BÇ")) return Islem_Cek_Iade_Alindi_Portfoyde;
  if (evrakSahibi == QStringLiteral("MÇ"))
    return sonDurum.isEmpty() ? Islem_Cek_Portfoye_Alindi : Islem_Cek_Geri_Alindi_Portfoyde;
  return QString();
}

Cek_Senet_Fis_Turu cekAlinmasiTuru() {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = Islem_Cek_Alinmasi;
  t.Evrak_Kelimesi = Tur_Cek;
  t.Giris_Basligi = QStringLiteral("Çek Giriş İşlemi");
  t.Alis = true;
  t.Yeni_Kart = true;
  t.Hareket_Metni = [](Dataset& card, Dataset&) {
    return cekAlinmaMetni(textOf(card, QStringLiteral("Evrak_Sahibi")), textOf(card, QStringLiteral("Son_Durum")));
  };
  // The number a new slip proposes is the counter as it stands; the number
  // it keeps is drawn when it is first saved, inside the save's
  // transaction, so two slips started together still get two numbers.
  t.Baslik_Varsayilan = [](Dataset& header) {
    header.field(QStringLiteral("Kod")).setValue(slipNumberText(readCounter(counterColumn())));
  };
  t.Baslik_Kaydedilecek = [](Dataset& header) {
    if (header.state() != DatasetState::Insert) return;
    // A number a slip of the kind already has (the counter was set back) is
    // passed over: the database keeps the numbers unique.
    QString kod;
    for (int deneme = 0; deneme < 100000; ++deneme) {
      kod = slipNumberText(drawCounter(counterColumn()));
      if (DataModule1->ADOZNT
              .scalar(QStringLiteral("Select Count(*) From Cek_Senet Where Islem_Turu=:Islem_Turu And Kod=:Kod"),
                      {{QStringLiteral("Islem_Turu"), Islem_Cek_Alinmasi}, {QStringLiteral("Kod"), kod}})
              .toLongLong() == 0)
        break;
    }
    header.field(QStringLiteral("Kod")).setValue(kod);
  };
  return t;
}

TFormCek::TFormCek() : TFormCekSenetFis(cekAlinmasiTuru()) { setObjectName(QStringLiteral("FormCek")); }

QWidget* TFormCek::create(const WindowRequest& r) { return Istekle_Ac(new TFormCek, r); }

bool TFormCek::Yeni_Kart(const QString& no) {
  if (!TFormCekSenetFis::Yeni_Kart(no)) return false;
  // The new card's line is saved at once, with the slip when it is new.
  if (fis.TableCek_Senet.editing() || fis.TableCek_Senet_Alt.editing()) Kaydet();
  return true;
}

void TFormCek::Portfoy_Secildi(const QVariantMap&) { Kaydet(); }

QVector<GridColumn> dovizliSutunlar(QVector<GridColumn> sutunlar, int genislik) {
  int tutar = -1;
  for (int i = 0; i < sutunlar.size(); ++i)
    if (sutunlar[i].fieldName == QLatin1String("Tutar")) tutar = i;
  GridColumn d{QStringLiteral("Doviz")};
  d.caption = QStringLiteral("Döviz");
  d.width = genislik;
  d.name = QStringLiteral("DBGrid1Doviz");
  d.readOnly = true;
  if (tutar >= 0) d.background = sutunlar[tutar].background;
  sutunlar.insert(tutar >= 0 ? tutar + 1 : sutunlar.size(), d);
  return sutunlar;
}

QVector<GridColumn> TFormCek::Sutunlar() const {
  return dovizliSutunlar(TFormCekSenetFis::Sutunlar(), fontMetrics().horizontalAdvance(QStringLiteral("Döviz")) + 16);
}
