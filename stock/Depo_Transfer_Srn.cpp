#include "stock/Depo_Transfer_Srn.h"

#include <QLineEdit>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

TFormDepo_Transfer_Seri::TFormDepo_Transfer_Seri(QWidget* parent)
    : SeriListesiDialog(parent, QStringLiteral("FormDepo_Transfer_Seri"),
                        {"Stok_Kodu", "Stok Kodu", "Stok_Adi", "Stok Adı"}, Writes::BySerial),
      serials_(std::make_unique<Dataset>(
          &DataModule1->ADOZNT,
          QStringLiteral("Select * From Depo_Seri_No Where Islem_no=:Islem_no Order By Kayit_no"))),
      ADOQueryDepo_Seri(*serials_),
      Stok_Kodu(itemCode_),
      Stok_Adi(itemName_) {
  ADOQueryDepo_Seri.name = QStringLiteral("ADOQueryDepo_Seri");
  ADOQueryDepo_Seri.onNewRecord = [this](Dataset& d) { d.field(QStringLiteral("Islem_no")).setValue(kayitNo_); };
  // A row without a serial is no serial of the line.
  ADOQueryDepo_Seri.beforePost = [](Dataset& d) {
    if (d.field(QStringLiteral("Seri_No_Yeni")).asString().trimmed().isEmpty()) throw Abort{};
  };
  setRows(&ADOQueryDepo_Seri);
}

// The rows go with this dialog, before the frame is taken down.
TFormDepo_Transfer_Seri::~TFormDepo_Transfer_Seri() { setRows(nullptr); }

void TFormDepo_Transfer_Seri::setLine(qint64 kayitNo, const QString& stokKodu, const QString& stokAdi,
                                      const QString& kaynakDepo) {
  kayitNo_ = kayitNo;
  stokKodu_ = stokKodu;
  kaynakDepo_ = kaynakDepo;
  Stok_Kodu->setText(stokKodu);
  Stok_Adi->setText(stokAdi);
  ADOQueryDepo_Seri.close();
  ADOQueryDepo_Seri.setParam(QStringLiteral("Islem_no"), kayitNo);
  ADOQueryDepo_Seri.open();
}

void TFormDepo_Transfer_Seri::Seri_Listesi_Yenile() {
  const QString none;
  DataModule1->Seri_No_Bul(stokKodu_, none, none, QStringLiteral("+"), none, kaynakDepo_);
}

// The line's own serials are passed over; the first other one not in stock
// ends the series.
TFormDepo_Transfer_Seri::SeriesStep TFormDepo_Transfer_Seri::seriesStep(const QString& serial) const {
  if (onLine(serial)) return SeriesStep::Skip;
  return offered(serial) ? SeriesStep::Add : SeriesStep::Stop;
}
