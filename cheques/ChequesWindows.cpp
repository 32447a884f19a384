#include "cheques/ChequesWindows.h"

#include <QPushButton>
#include <QToolButton>

#include "cheques/Cek.h"
#include "cheques/Cek_Tahsil.h"
#include "cheques/CekOde.h"
#include "cheques/CekSenetListesi.h"
#include "cheques/CekSenetAra.h"
#include "cheques/CekSenetRees.h"
#include "cheques/Cari_Cek_Ver.h"
#include "cheques/Cari_Senet_Ver.h"
#include "cheques/Cek_Senet_Cogalt.h"
#include "cheques/Evrak_Tarihce.h"
#include "cheques/KarsiliksizCek.h"
#include "cheques/PortFoy.h"
#include "cheques/Senet.h"
#include "cheques/Portfoy_Listesi.h"
#include "data/DataModule2.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

QWidget* ownerOf(const WindowRequest& request) { return request.owner ? request.owner : MainFrame::instance(); }

// The card the history is asked for: the request's key, else the current
// card of the shared card dataset.
QString historyCard(const WindowRequest& r) {
  if (!r.key.isNull() && !r.key.toString().isEmpty()) return r.key.toString();
  if (DataModule2 && DataModule2->ADOQueryPortfoy.active() && !DataModule2->ADOQueryPortfoy.isEmpty())
    return DataModule2->ADOQueryPortfoy.value(QStringLiteral("Portfoy")).toString();
  return {};
}

}  // namespace

void registerChequesWindows() {
  // The give slips, children of the main window.
  windows::registerWindow(QStringLiteral("TFormCari_Cek_Ver"), &TFormCari_Cek_Ver::create);
  windows::registerWindow(QStringLiteral("TFormCari_Senet_Ver"), &TFormCari_Senet_Ver::create);

  windows::registerWindow(QStringLiteral("TFormPortfoy_Listesi"), [](const WindowRequest& r) -> QWidget* {
    return new TFormPortfoy_Listesi(r.extra, r.owner);
  });
  windows::registerWindow(QStringLiteral("TFormCekSenetAra"), [](const WindowRequest& r) -> QWidget* {
    return new TFormCekSenetAra(r.kind, r.caption, ownerOf(r));
  });
  windows::registerWindow(QStringLiteral("TFormCek_Senet_Cogalt"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormCek_Senet_Cogalt(ownerOf(r)); });
  // The card dialogs: the request's mode is the caller's mark ("D", "De");
  // "Yeni" (a card the list has just appended) leaves out "Düzenle (F7)";
  // "Goster" shows the card only (a card that moved on since the caller's
  // movement): neither "Düzenle (F7)" nor the debtor picker.
  const auto cardDialog = [](TFormPortFoy* d, const WindowRequest& r) -> QWidget* {
    if (r.mode == QStringLiteral("Yeni") || r.mode == QStringLiteral("Goster")) d->BitBtn4->setEnabled(false);
    if (r.mode == QStringLiteral("Goster")) d->SpeedButton1->setEnabled(false);
    return d;
  };
  const auto mark = [](const WindowRequest& r) {
    return r.mode == QStringLiteral("Yeni") || r.mode == QStringLiteral("Goster") ? QString() : r.mode;
  };
  windows::registerWindow(QStringLiteral("TFormPortFoy"), [=](const WindowRequest& r) -> QWidget* {
    return cardDialog(new TFormPortFoy(TFormPortFoy::Kind::Cek, mark(r), ownerOf(r)), r);
  });
  windows::registerWindow(QStringLiteral("TFormSenetPortFoy"), [=](const WindowRequest& r) -> QWidget* {
    return cardDialog(new TFormSenetPortFoy(mark(r), ownerOf(r)), r);
  });
  windows::registerWindow(QStringLiteral("TFormEvrak_Tarihce"), [](const WindowRequest& r) -> QWidget* {
    return new TFormEvrak_Tarihce(historyCard(r), ownerOf(r));
  });

  // The receipt slips.
  windows::registerWindow(QStringLiteral("TFormCek"), &TFormCek::create);
  windows::registerWindow(QStringLiteral("TFormSenet"), &TFormSenet::create);
  // The settlement slips.
  windows::registerWindow(QStringLiteral("TFormCek_Tahsil"), &TFormCek_Tahsil::create);
  windows::registerWindow(QStringLiteral("TFormCekOde"), &TFormCekOde::create);
  windows::registerWindow(QStringLiteral("TFormKarsiliksizCek"), &TFormKarsiliksizCek::create);
  // The portfolio position list, a child of the main window.
  windows::registerWindow(QStringLiteral("TFormCekSenetRees"), [](const WindowRequest& r) -> QWidget* {
    return new TFormCekSenetRees(r.owner && r.showing != Showing::Child ? r.owner : nullptr);
  });

  // The list report of cheque and note movements: a new child window for
  // every command.
  windows::registerWindow(QStringLiteral("TFormCekSenetListesi"), &TFormCekSenetListesi::create);
}
