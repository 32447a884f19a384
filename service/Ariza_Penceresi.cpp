/*
 * Finds the repair form above a window and starts the modal searches and subwindows that a repair
 * window uses, each described by a WindowRequest that names the window class. The group, brand and
 * model pickers first make sure their DataModule2 dataset is open, pass it along and return the
 * chosen text. The serial number search and the general opener return nothing to their caller.
 */
#include "service/Ariza_Penceresi.h"

#include <QDialog>
#include <QVariantMap>
#include <QWidget>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/WindowRegistry.h"

Ariza_Formu* arizaFormu(QWidget* owner) {
  // The walk begins with owner itself, so a repair window finds its own form. A null owner, or a
  // chain without a repair window, gives null.
  for (QWidget* w = owner; w; w = w->parentWidget())
    if (auto* p = dynamic_cast<Ariza_Penceresi*>(w)) return &p->arizaFormu();
  return nullptr;
}

namespace {

// A value picked from one column of a short list (TFormBankaAra).
std::optional<QString> arzPenListeSec(QWidget* owner, Dataset& list, const char* field, const char* caption) {
  WindowRequest r{QStringLiteral("TFormBankaAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.dataSource = &list;
  r.dataField = QLatin1String(field);
  r.caption = QString::fromUtf8(caption);
  r.askedBy = QString::fromUtf8(caption);
  r.extra.insert(QStringLiteral("columnTitle"), QString::fromUtf8(caption));
  r.extra.insert(QStringLiteral("columnWidth"), 244);
  QVariant chosen;
  // An accepted value can be empty text, so callers must test the optional, not the string, to
  // tell a choice from a closed window.
  if (windows::exec(r, &chosen) != QDialog::Accepted) return std::nullopt;
  return chosen.toString();
}

}  // namespace

std::optional<QString> arzGrupSec(QWidget* owner, const QString& askedBy) {
  WindowRequest r{QStringLiteral("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.dataSource = &DataModule2->TableMal_Grup;
  if (!r.dataSource->active()) r.dataSource->open();
  r.dataField = QStringLiteral("Mal_Grup");
  r.caption = QStringLiteral("Grup Ara");
  r.askedBy = askedBy;
  r.extra.insert(QStringLiteral("columnTitle"), QStringLiteral("Stok Grubu"));
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return std::nullopt;
  return chosen.toString();
}

std::optional<QString> arzMarkaSec(QWidget* owner) {
  Dataset& marka = DataModule2->TableMarka;
  // Reopened on each call so that the brands are read anew; the group and model lists are opened
  // only when closed.
  marka.close();
  marka.open();
  return arzPenListeSec(owner, marka, "Marka", "Marka");
}

std::optional<QString> arzModelSec(QWidget* owner) {
  Dataset& model = DataModule2->TableModel;
  if (!model.active()) model.open();
  // The model's text is in the field Tipi, so the title differs from the field name.
  return arzPenListeSec(owner, model, "Tipi", "Model");
}

void arzSeriNoAra(QWidget* owner, const QString& kind, const QString& askedBy) {
  WindowRequest r{QStringLiteral("TFormAriza_Seri_No")};
  r.owner = owner;
  r.kind = kind;
  r.showing = Showing::Modal;
  r.askedBy = askedBy;
  r.extra.insert(QStringLiteral("dataset"), QStringLiteral("QuerySeri_Ara"));
  r.extra.insert(
      QStringLiteral("sql"),
      QStringLiteral("Select Distinct(Seri_No.Mal_Kodu),Satis_Islem.Fatura_Tarih,Satis_Islem.Fatura_No,\n"
                     "Satis_Islem.Cari_Kod,Seri_No.Seri_no,Seri_No.Islem_Fiyat,Seri_No.Islem_No,\n"
                     "Seri_No.Islem_Kur,Seri_No.TL_Tutar from Seri_No,Satis_Alt,Satis_Islem,Barkod\n"
                     "Where (Seri_No.Islem_Turu=:Islem_Turu1 or\n"
                     "Seri_No.Islem_Turu=:Islem_Turu2\n"
                     "or Seri_No.Islem_Turu=:Islem_Turu3)\n"
                     "and Satis_Alt.Kayit_No=Seri_No.Islem_No\n"
                     "and Satis_Islem.Kayit_No=Satis_Alt.Islem_No\n"
                     "and Seri_No.Seri_no in (Select Barkod From Barkod  Where\n"
                     "Barkod.Durum=:Durum \n"
                     ")"));
  // The keys must match the placeholders in the query text. A serial number is listed when its
  // Islem_Turu equals one of the first three values and Barkod holds it with Durum equal to False.
  r.extra.insert(QStringLiteral("params"),
                 QVariantMap{{QStringLiteral("Islem_Turu1"), L("Faturalı Toptan Satış")},
                             {QStringLiteral("Islem_Turu2"), L("Faturalı Perakende Satış")},
                             {QStringLiteral("Islem_Turu3"), QStringLiteral("Express Kasa")},
                             {QStringLiteral("Durum"), QStringLiteral("False")}});
  windows::exec(r);
}

void arzAltPencereAc(QWidget* owner, const QString& kind, const char* windowClass, const char* askedBy) {
  // The class name is read as Latin-1 and askedBy as UTF-8, so only askedBy can hold Turkish
  // letters.
  WindowRequest r{QString::fromLatin1(windowClass)};
  r.owner = owner;
  r.kind = kind;
  r.showing = Showing::Modal;
  r.askedBy = QString::fromUtf8(askedBy);
  windows::exec(r);
}
