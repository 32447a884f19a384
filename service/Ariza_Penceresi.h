// A window that holds one open repair form (the incoming and the outgoing
// repair windows). The small windows that edit a form's lists (parts,
// trips, services, accessories, expenses, charges) are opened by name with
// such a window as their owner and work on its model, so the model's rules
// run from them.
#pragma once

#include <QString>
#include <optional>

class QWidget;
class Ariza_Formu;

class Ariza_Penceresi {
 public:
  virtual ~Ariza_Penceresi() = default;
  virtual Ariza_Formu& arizaFormu() = 0;
};

// The repair form of owner or of the nearest window above it that holds
// one; nullptr when there is none (the sub-window then refuses to open).
Ariza_Formu* arizaFormu(QWidget* owner);

// --- Picks and lookups the repair windows share --------------------------
// Each opens its window modal over owner; a pick gives nothing when it is
// cancelled.

// The product group from Mal_Grup ("Grup Ara", column "Stok Grubu");
// askedBy names the box that asks.
std::optional<QString> arzGrupSec(QWidget* owner, const QString& askedBy);
// The brand from Marka, read again first.
std::optional<QString> arzMarkaSec(QWidget* owner);
// The model (Tipi) from the model list.
std::optional<QString> arzModelSec(QWidget* owner);

// The faulty-serial lookup over the serials sold on an invoice (wholesale,
// retail or the express till) whose barcode is not in use: extra "sql" (its
// QuerySeri_Ara) with its "params"; kind is the repair kind.
void arzSeriNoAra(QWidget* owner, const QString& kind, const QString& askedBy);

// A window that edits the open form's lists, opened by name over owner for
// the repair kind.
void arzAltPencereAc(QWidget* owner, const QString& kind, const char* windowClass, const char* askedBy);
