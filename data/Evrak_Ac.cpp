#include "data/Evrak_Ac.h"

#include <QVariantMap>
#include <QWidget>
#include <cmath>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// Where a kind's document keeps the record the list points at.
enum class Document {
  Sales,     // a Satis_Islem header and its Satis_Alt lines (invoices, delivery notes, stock slips, orders,
             // proformas)
  Cheque,    // a Cek_Senet header and its Cek_Senet_Alt lines
  Transfer,  // a Transfer_Depo_Alt line, by the negated Acilacak_Kayit_No
};

struct DocumentKind {
  const QString* kind;
  const char* windowClass;
  Document document;
};

// The kinds that open a document, in the order the system tests them. Every
// other kind ("Tahsilat", "Tediye", "Personel Maaş", "Genel Giderler", "Çek
// Ciro Edilmesi", "Çek İade Etme", ...) opens nothing.
const DocumentKind kDocumentKinds[] = {
    {&Islem_Faturali_Perakende_Satis, "TFormSatis_Islem", Document::Sales},
    {&Islem_Faturali_Alis_Iade, "TFormSatis_Islem", Document::Sales},
    {&Islem_Faturali_Toptan_Satis, "TFormSatis_Islem", Document::Sales},
    {&Islem_Faturali_Alis, "TFormSatis_Islem", Document::Sales},
    {&Islem_Faturali_Perakende_Satis_Iade, "TFormSatis_Islem", Document::Sales},
    {&Islem_Faturali_Toptan_Satis_Iade, "TFormSatis_Islem", Document::Sales},
    {&Islem_Express_Kasa, "TFormSatis_Islem", Document::Sales},
    {&Islem_Express_Iade, "TFormSatis_Islem", Document::Sales},
    {&Islem_Alis_Iade, "TFormIrsaliye", Document::Sales},
    {&Islem_Perakende_Satis, "TFormIrsaliye", Document::Sales},
    {&Islem_Toptan_Satis, "TFormIrsaliye", Document::Sales},
    {&Islem_Verilen_Konsinye, "TFormIrsaliye", Document::Sales},
    {&Islem_Alinan_Iade_Konsinye, "TFormIrsaliye", Document::Sales},
    {&Islem_Verilen_Hediye, "TFormIrsaliye", Document::Sales},
    {&Islem_Alis, "TFormIrsaliye", Document::Sales},
    {&Islem_Perakende_Satis_Iade, "TFormIrsaliye", Document::Sales},
    {&Islem_Toptan_Satis_Iade, "TFormIrsaliye", Document::Sales},
    {&Islem_Verilen_Iade_Konsinye, "TFormIrsaliye", Document::Sales},
    {&Islem_Alinan_Konsinye, "TFormIrsaliye", Document::Sales},
    {&Islem_Alinan_Hediye, "TFormIrsaliye", Document::Sales},
    {&Islem_Stok_Artir, "TFormStokArtAzl", Document::Sales},
    {&Islem_Stok_Azalt, "TFormStokArtAzl", Document::Sales},
    {&Islem_Devir, "TFormStokArtAzl", Document::Sales},
    {&Islem_Fire, "TFormStokArtAzl", Document::Sales},
    {&Islem_Sarf, "TFormStokArtAzl", Document::Sales},
    {&Islem_Toptan_Gelen_Siparis, "TFormSiparis", Document::Sales},
    {&Islem_Perakende_Gelen_Siparis, "TFormSiparis", Document::Sales},
    {&Islem_Verilen_Siparis, "TFormSiparis", Document::Sales},
    {&Islem_Toptan_Gelen_Proforma_Fatura, "TFormProforma", Document::Sales},
    {&Islem_Perakende_Gelen_Proforma_Fatura, "TFormProforma", Document::Sales},
    {&Islem_Verilen_Proforma_Fatura, "TFormProforma", Document::Sales},
    {&Islem_Depo_Fisi, "TFormDepo_Transfer", Document::Transfer},
    {&Islem_Cek_Alinmasi, "TFormCek", Document::Cheque},
};

const DocumentKind* documentKind(const QString& islemTuru) {
  for (const DocumentKind& k : kDocumentKinds)
    if (*k.kind == islemTuru) return &k;
  return nullptr;
}

// Record numbers reach the lists as floats; the key columns hold whole
// numbers, so they are bound and handed on as such. A number with a fraction
// names no record and is kept as it is (it finds nothing).
QVariant recordNumber(double no) {
  if (std::isfinite(no) && no == std::trunc(no) && std::fabs(no) < 9.0e15) return QVariant(qint64(no));
  return QVariant(no);
}

bool exists(const QString& sql, const SqlParams& params) { return DataModule1->ADOZNT.scalar(sql, params).isValid(); }

void warnMissing() { dialogs::warning(Mesaj_Kayit_Sistemini_Kontrol, Metin_Kayit_Sistemi); }

// Tells the user what the window will not find: the header, else the line
// when one is asked for. The lines of a document are those whose Islem_No
// is the header's Kayit_No, as the windows' line datasets read them.
void checkRecord(Document document, const QVariant& kayitNo, const QVariant& satirNo) {
  QString header, line;
  switch (document) {
    case Document::Sales:
      header = QStringLiteral("SELECT 1 FROM Satis_Islem WHERE Kayit_No=:Kayit_No");
      line = QStringLiteral("SELECT 1 FROM Satis_Alt WHERE Kayit_No=:Satir_No AND Islem_No=:Kayit_No");
      break;
    case Document::Cheque:
      header = QStringLiteral("SELECT 1 FROM Cek_Senet WHERE Kayit_no=:Kayit_No");
      line = QStringLiteral("SELECT 1 FROM Cek_Senet_Alt WHERE Kayit_No=:Satir_No AND Islem_No=:Kayit_No");
      break;
    case Document::Transfer:
      if (Acilacak_Kayit_No != 0 && !exists(QStringLiteral("SELECT 1 FROM Transfer_Depo_Alt WHERE Kayit_no=:Kayit_no"),
                                            {{QStringLiteral("Kayit_no"), -qint64(Acilacak_Kayit_No)}}))
        warnMissing();
      return;
  }
  if (!exists(header, {{QStringLiteral("Kayit_No"), kayitNo}})) {
    warnMissing();
    return;
  }
  if (satirNo.toDouble() > 0 &&
      !exists(line, {{QStringLiteral("Satir_No"), satirNo}, {QStringLiteral("Kayit_No"), kayitNo}}))
    warnMissing();
}

// The request as the open window's showRecord takes it.
QVariantMap asMap(const WindowRequest& request) {
  QVariantMap map;
  for (auto it = request.extra.cbegin(); it != request.extra.cend(); ++it) map.insert(it.key(), it.value());
  map.insert(QStringLiteral("kind"), request.kind);
  map.insert(QStringLiteral("caption"), request.caption);
  map.insert(QStringLiteral("key"), request.key);
  return map;
}

}  // namespace

QString Evrak_Penceresi(const QString& islemTuru) {
  const DocumentKind* k = documentKind(islemTuru);
  return k ? QString::fromLatin1(k->windowClass) : QString();
}

void Evrak_Ac(const QString& islemTuru, double kayitNo, double satirNo) {
  const DocumentKind* k = documentKind(islemTuru);
  if (!k) return;

  WindowRequest request;
  request.windowClass = QString::fromLatin1(k->windowClass);
  request.kind = islemTuru;
  request.caption = islemTuru;
  request.askedBy = islemTuru;
  request.key = recordNumber(kayitNo);
  request.extra.insert(QStringLiteral("Satir_No"), recordNumber(satirNo));
  if (k->document == Document::Transfer) request.extra.insert(QStringLiteral("Acilacak_Kayit_No"), Acilacak_Kayit_No);
  request.showing = Showing::Child;

  // A window that is not in the program yet is only told about, by the
  // registry: there is nothing to position.
  if (!windows::isRegistered(request.windowClass)) {
    windows::open(request);
    return;
  }
  checkRecord(k->document, request.key, request.extra.value(QStringLiteral("Satir_No")));

  // The cheque window exists once: an open one takes the request itself
  // (docs/windows.md) and comes to the front.
  if (k->document == Document::Cheque) {
    if (QWidget* open = windows::findOpen(request.windowClass)) {
      if (QMetaObject::invokeMethod(open, "showRecord", Qt::DirectConnection, Q_ARG(QVariantMap, asMap(request)))) {
        windows::bringToFront(request.windowClass);
        return;
      }
    }
  }
  windows::open(request);
}
