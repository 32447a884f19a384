#include "documents/Seri_No_Yeni.h"

#include <QLineEdit>
#include <QStringList>
#include <algorithm>
#include <initializer_list>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Dataset.h"

TFormSeri_No_Yeni* FormSeri_No_Yeni = nullptr;

namespace {

// Whether the kind contains one of the texts.
bool kindHas(const QString& kind, std::initializer_list<const char*> texts) {
  return std::any_of(texts.begin(), texts.end(), [&](const char* t) { return kind.contains(L(t)); });
}

}  // namespace

TFormSeri_No_Yeni::TFormSeri_No_Yeni(QWidget* parent)
    : SeriListesiDialog(parent, L("FormSeri_No_Yeni"), {"Mal_Kodu", "Ürün Kodu", "Mal_Adi", "Ürün Adı"},
                        Writes::ByCommand),
      Mal_Kodu(itemCode_),
      Mal_Adi(itemName_) {
  FormSeri_No_Yeni = this;
}

TFormSeri_No_Yeni::~TFormSeri_No_Yeni() {
  setRows(nullptr);
  if (FormSeri_No_Yeni == this) FormSeri_No_Yeni = nullptr;
}

void TFormSeri_No_Yeni::bindLine(Dataset* serials, const QString& kind, const QString& malKodu, const QString& malAdi,
                                 const QString& depo, const QString& musteriNo) {
  kind_ = kind;
  malKodu_ = malKodu;
  depo_ = depo;
  musteriNo_ = musteriNo;
  Mal_Kodu->setText(malKodu);
  Mal_Adi->setText(malAdi);
  if (serials && !serials->active()) serials->open();
  setRows(serials);
}

bool TFormSeri_No_Yeni::enteringKind() const {
  static const QStringList entering{Islem_Alis,          Islem_Faturali_Alis, Islem_Devir, Islem_Alinan_Konsinye,
                                    Islem_Alinan_Hediye, Islem_Stok_Artir};
  return entering.contains(kind_);
}

// The kind is tested for contained texts, in this order: a sale return
// offers what left stock to this customer, a leaving kind what is in stock
// (in the line's warehouse when the company keeps stock by warehouse), a
// purchase return what is in stock and came from this supplier, any other
// kind what is in stock.
void TFormSeri_No_Yeni::Seri_Listesi_Yenile() {
  const QString none;
  if (kindHas(kind_, {"Satış İade", "Verilen İade Konsinye", "Express İade"}))
    DataModule1->Seri_No_Bul(malKodu_, none, musteriNo_, L("-"), none, none);
  else if (kindHas(kind_,
                   {"Satış", "Verilen Hediye", "Fire", "Sarf", "Stok Azalt", "Verilen Konsinye", "Express Kasa"}))
    DataModule1->Seri_No_Bul(malKodu_, none, none, L("+"), none, depo_);
  else if (kindHas(kind_, {"Alınan İade Konsinye", "Alış İade"}))
    DataModule1->Seri_No_Bul(malKodu_, none, musteriNo_, L("+"), none, none);
  else
    DataModule1->Seri_No_Bul(malKodu_, none, none, L("+"), none, none);
}

// With Onc_Seri_No_Kont on, an entering kind refuses a serial that is in
// stock already and every other kind one that it may not use.
bool TFormSeri_No_Yeni::refused(const QString& serial) const {
  return enteringKind() ? offered(serial) : !offered(serial);
}

// An entering kind takes the whole series; a leaving kind stops at the
// first serial it may not use.
TFormSeri_No_Yeni::SeriesStep TFormSeri_No_Yeni::seriesStep(const QString& serial) const {
  return enteringKind() || offered(serial) ? SeriesStep::Add : SeriesStep::Stop;
}
