#include "shell/ShellWindows.h"

#include "platform/WindowRegistry.h"
#include "shell/Ayarlar.h"
#include "shell/Calinti_Mal.h"
#include "shell/CariKodCont.h"
#include "shell/Cari_Kod_Degistir.h"
#include "shell/DefinitionEditor.h"
#include "shell/Fis_Turu.h"
#include "shell/Haklar.h"
#include "shell/Kull_Sifre.h"
#include "shell/Servis_Bedelleri.h"
#include "shell/Sirket.h"
#include "shell/Veril_Tabani_Bosalt.h"

void registerShellWindows() {
  // The settings: a modal window, made anew every time.
  windows::registerWindow(QStringLiteral("TFormAyarlar"), [](const WindowRequest& request) -> QWidget* {
    return new TFormAyarlar(request.owner);
  });
  // The profiles exist once: a second command brings the open window to the
  // front.
  windows::registerWindow(QStringLiteral("TFormFis_Turu"), [](const WindowRequest& request) -> QWidget* {
    if (FormFis_Turu) {
      windows::bringToFront(QStringLiteral("TFormFis_Turu"));
      return nullptr;
    }
    return new TFormFis_Turu(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
  });
  // The service fees exist once: a second command brings them to the front.
  windows::registerWindow(QStringLiteral("TFormServis_Bedelleri"), [](const WindowRequest& request) -> QWidget* {
    if (FormServis_Bedelleri && windows::bringToFront(request.windowClass)) return nullptr;
    return new TFormServis_Bedelleri(request.showing == Showing::Child ? nullptr : request.owner);
  });
  // The company definitions exist once: a second command brings them to the
  // front.
  windows::registerWindow(QStringLiteral("TFormSirket"), [](const WindowRequest& request) -> QWidget* {
    if (FormSirket && windows::bringToFront(request.windowClass)) return nullptr;
    return new TFormSirket(request.showing == Showing::Child ? nullptr : request.owner);
  });
  // The stolen-goods list is new every time.
  windows::registerWindow(QStringLiteral("TFormCalinti_Mal"), [](const WindowRequest& request) -> QWidget* {
    return new TFormCalinti_Mal(request.showing == Showing::Child ? nullptr : request.owner);
  });
  // The bulk code change: modal, new for every command, which sets it up.
  windows::registerWindow(QStringLiteral("TFormCari_Kod_Degistir"), [](const WindowRequest& request) -> QWidget* {
    return new TFormCari_Kod_Degistir(request.owner);
  });
  // The users and rights, modal and new every time; the users' small
  // sign-in dialog.
  windows::registerWindow(QStringLiteral("TFormHaklar"), [](const WindowRequest& request) -> QWidget* {
    return new TFormHaklar(request.owner);
  });
  windows::registerWindow(QStringLiteral("TFormKull_Sifre"), [](const WindowRequest& request) -> QWidget* {
    return new TFormKull_Sifre(request.owner);
  });
  // Emptying data tables: modal, new every time (openTableEmptying warns first).
  windows::registerWindow(QStringLiteral("TFormVeril_Tabani_Bosalt"), [](const WindowRequest& request) -> QWidget* {
    return new TFormVeril_Tabani_Bosalt(request.owner);
  });
  // The code-check and repair tools, modal and new every time.
  windows::registerWindow(QStringLiteral("TFormCariKodCont"), [](const WindowRequest& request) -> QWidget* {
    return new TFormCariKodCont(request.owner);
  });
  // The definition-list editors and the one-column editor TFormStatu. The
  // command that opens a "flag" member disables its item while the window
  // is open; TFormGrupOzellik exists once; TFormStatu is new every time.
  for (const QString& windowClass : DefinitionEditor::windowClasses())
    windows::registerWindow(windowClass, [windowClass](const WindowRequest& request) {
      return DefinitionEditor::fromRequest(windowClass, request);
    });
}
