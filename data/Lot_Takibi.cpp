/*
 * Keeps the lot rows belonging to the current line of a document. LotRows owns a query whose
 * parameter follows the lines dataset, and opens it along with the lines; wireLotRowRules fills,
 * checks and rereads its rows, and Lot_Miad_Bilgisi hands it to a modal window.
 */
#include "data/Lot_Takibi.h"

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

QVariant lineValue(Dataset& lines, const char* name) {
  Field* f = lines.findField(L(name));
  return f ? f->value() : QVariant();
}

bool hasLine(const Dataset& lines) { return lines.active() && !lines.isEmpty(); }

}  // namespace

void wireLotRowRules(Dataset& lots, Dataset& lines) {
  lots.onNewRecord = [&lines](Dataset& d) {
    d.field(L("Islem_no")).setValue(lineValue(lines, "Kayit_No"));
    d.field(L("Stok_Kodu")).setValue(lineValue(lines, "Mal_Kodu"));
    d.field(L("Islem")).setValue(lineValue(lines, "Genel_Islem"));
    d.field(L("Miktar")).setValue(1);
    d.field(L("Lot_Numarasi")).setValue(QString());
  };
  lots.beforePost = [](Dataset& d) {
    const double miktar = d.field(L("Miktar")).asFloat();
    // Negated so that a NaN quantity is refused as well as zero and negative ones.
    if (!(miktar > 0)) abortOperation();
    // A quantity of 5 is stored as 5 when Islem equals Metin_Giris and as -5 otherwise; Miktar
    // itself stays positive.
    d.field(L("Y_Miktar")).setValue(d.field(L("Islem")).asString() == Metin_Giris ? miktar : miktar * -1);
  };
  // The rows read again, so the grid shows what the table holds (the key of
  // a new row included), on the row just saved.
  lots.afterPost = [](Dataset& d) {
    // Taken before the close, since the current row is gone afterwards and the key is needed to
    // return to it.
    const QVariant key = d.field(L("Kayit_no")).value();
    d.disableControls();
    bool found = true;
    try {
      d.close();
      d.open();
      if (d.isEmpty() || d.field(L("Kayit_no")).value() != key) found = d.locate(L("Kayit_No"), key);
    } catch (...) {
      d.enableControls();
      throw;
    }
    d.enableControls();
    if (!found) dialogs::warning(L("Satis_Alt Tablosunu Lütfen Kontrol Ediniz...!"), L("Kontrol"));
  };
}

LotRows::LotRows(Dataset& lines) : lines_(lines) {
  ADOQueryLot_Takip.name = L("ADOQueryLot_Takip");
  ADOQueryLot_Takip.setConnection(&DataModule1->ADOZNT);
  ADOQueryLot_Takip.setSql(L("Select * From Lot_Takibi Where Islem_No=:Kayit_No"));
  ADOQueryLot_Takip.setParam(L("Kayit_No"), QVariant());
  ADOQueryLot_Takip.setParamsFrom(&lines_);
  wireLotRowRules(ADOQueryLot_Takip, lines_);
  if (lines_.active()) ADOQueryLot_Takip.open();
  // Lines opened after construction open the lots too; destroyed lines clear the id, so the
  // destructor does not call removeListener on a dataset that no longer exists.
  linesListener_ = lines_.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Destroyed) linesListener_ = -1;
    if (e == DataEvent::Opened && !ADOQueryLot_Takip.active()) ADOQueryLot_Takip.open();
  });
}

LotRows::~LotRows() {
  if (linesListener_ >= 0) lines_.removeListener(linesListener_);
  ADOQueryLot_Takip.clearMasterLink();
}

void LotRows::Lot_Miad_Bilgisi(QWidget* owner) {
  if (!hasLine(lines_)) return;
  if (!ADOQueryLot_Takip.active()) ADOQueryLot_Takip.open();
  WindowRequest r{L("TFormLot_Takip")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.askedBy = L("Lot/Miad Bilgisi");
  r.dataSource = &ADOQueryLot_Takip;
  r.extra[L("Mal_Kodu")] = lineValue(lines_, "Mal_Kodu").toString();
  r.extra[L("Mal_Adi")] = lineValue(lines_, "Mal_Adi").toString();
  windows::exec(r);
}

// Takes the line's number rather than a dataset, and on the caller's connection joins any
// transaction open there.
void deleteLotRows(Connection& connection, qint64 satirKayitNo) {
  connection.exec(L("Delete From Lot_Takibi Where Islem_no=:Islem_no"), {{L("Islem_no"), satirKayitNo}});
}
