/*
 * Supplies what sets the note receipt apart from the slip form it derives from: the texts, the
 * saving moments and the choice of print template. senetAlinmasiTuru() packs the kind's settings
 * and two callbacks into a value that the constructor hands to the base class. Printing may first
 * ask for a template, which secilenSablon_ holds for that one print and Sablon_Adi() reports.
 */
#include "cheques/Senet.h"

#include <QDialog>
#include <QFontMetrics>
#include <QScopeGuard>

#include "cheques/Cek.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SayiToYazi.h"
#include "platform/Dataset.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

QString senetAlinmaMetni(const QString& evrakSahibi, const QString& sonDurum) {
  if (evrakSahibi == QStringLiteral("BS")) return Islem_Senet_Iade_Alindi_Portfoyde;
  // A customer's note with no last state is coming in for the first time; one that has a state is
  // being taken back. Other owners get an empty text.
  if (evrakSahibi == QStringLiteral("MS"))
    return sonDurum.isEmpty() ? Islem_Senet_Portfoye_Alindi : Islem_Senet_Geri_Alindi_Portfoyde;
  return QString();
}

QString senetYalniz(double tlTutar) {
  return Yalniz_Yaz(tlTutar, 0, QString(), setting(QStringLiteral("SKGLEEW_Alt")),
                    Alt_Birim_Hanesi(), Yerel_Para_Kodu, true);
}

Cek_Senet_Fis_Turu senetAlinmasiTuru() {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = Islem_Senet_Alinmasi;
  t.Evrak_Kelimesi = Tur_Senet;
  t.Giris_Basligi = QStringLiteral("Senet Giriş İşlemi");
  t.Alis = true;
  t.Yeni_Kart = true;
  t.Hareket_Metni = [](Dataset& card, Dataset&) {
    return senetAlinmaMetni(textOf(card, QStringLiteral("Evrak_Sahibi")), textOf(card, QStringLiteral("Son_Durum")));
  };
  // The words are worked out again from the line's TLTutar when it is about to be saved, so they
  // follow a changed amount.
  t.Satir_Kaydedilecek = [](Dataset& line, Dataset&) {
    setIfPresent(line, QStringLiteral("Yalniz"), senetYalniz(numberOf(line, QStringLiteral("TLTutar"))));
  };
  return t;
}

TFormSenet::TFormSenet() : TFormCekSenetFis(senetAlinmasiTuru()) { setObjectName(QStringLiteral("FormSenet")); }

QWidget* TFormSenet::create(const WindowRequest& r) { return Istekle_Ac(new TFormSenet, r); }

bool TFormSenet::Yeni_Kart(const QString& no) {
  if (!TFormCekSenetFis::Yeni_Kart(no)) return false;
  // The base class may leave the slip or the line in edit after adding the card; what is pending
  // is saved at once.
  if (fis.TableCek_Senet.editing() || fis.TableCek_Senet_Alt.editing()) Kaydet();
  return true;
}

void TFormSenet::Portfoy_Secildi(const QVariantMap&) { Kaydet(); }

QString TFormSenet::Sablon_Adi() const {
  return secilenSablon_.isEmpty() ? QStringLiteral("Senet_Alindi") : secilenSablon_;
}

void TFormSenet::Yazdir() {
  Dataset& h = fis.TableCek_Senet;
  if (!h.active() || h.isEmpty()) return;
  Dataset& q = DataModule1->ADOQueryEvrak_Dokum;
  q.close();
  // The parameter is set while the query is closed, so the open lists the templates of this kind.
  q.setParam(QStringLiteral("Islem_Turu"), Islem_Senet_Alinmasi);
  q.open();
  if (q.isEmpty()) {
    TFormCekSenetFis::Yazdir();
    return;
  }
  WindowRequest r{QStringLiteral("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.dataSource = &q;
  r.dataField = QStringLiteral("Evrak_Adi");
  r.caption = QStringLiteral("Evrak Döküm");
  r.askedBy = r.caption;
  r.extra.insert(QStringLiteral("columnTitle"), QStringLiteral("Evrak Adı"));
  if (windows::exec(r) != QDialog::Accepted || q.isEmpty()) return;
  // A chosen template whose file is missing prints with the standard one.
  const QString dosya = textOf(q, QStringLiteral("Dosya_Adi"));
  if (!dosya.isEmpty() && Report::load(setting(QStringLiteral("Fatura_Yol")), dosya)) secilenSablon_ = dosya;
  // Clears the choice however the print ends, so the next one starts from "Senet_Alindi" again. It
  // must outlive the call below, which prints with the chosen name.
  const auto reset = qScopeGuard([this] { secilenSablon_.clear(); });
  TFormCekSenetFis::Yazdir();
}

QVector<GridColumn> TFormSenet::Sutunlar() const {
  return dovizliSutunlar(TFormCekSenetFis::Sutunlar(), fontMetrics().horizontalAdvance(QStringLiteral("Döviz")) + 16);
}
