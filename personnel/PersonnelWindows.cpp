#include "personnel/PersonnelWindows.h"

#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "personnel/Personel.h"
#include "personnel/Personel_Kayitlari.h"
#include "personnel/Mal_Bazli_Prim.h"
#include "personnel/Personel_Prim.h"
#include "personnel/Kalan_Maas.h"

void registerPersonnelWindows() {
  // The employee card: one MDI child, its command disabled while it is open.
  windows::registerWindow(QStringLiteral("TFormPersonel"), [](const WindowRequest& r) -> QWidget* {
    if (FormPersonel) {
      windows::bringToFront(FormPersonel);
      return nullptr;
    }
    return new TFormPersonel(r.owner ? r.owner : MainFrame::instance());
  });
  // The employee's record windows, opened by the card for its current employee.
  const auto recordWindow = [](const char* windowClass, QWidget* (*make)(QWidget*)) {
    windows::registerWindow(QLatin1String(windowClass), [make](const WindowRequest& r) -> QWidget* {
      return make(r.owner ? r.owner : MainFrame::instance());
    });
  };
  // The past departments: modal, made for one showing and freed.
  recordWindow("TFormGec_Departman", [](QWidget* o) -> QWidget* { return new TFormGec_Departman(o); });
  // The references: modal, made for one showing and freed.
  recordWindow("TFormReferans", [](QWidget* o) -> QWidget* { return new TFormReferans(o); });
  // The education: modal, made for one showing and freed.
  recordWindow("TFormEgitim", [](QWidget* o) -> QWidget* { return new TFormEgitim(o); });
  // The addresses: modal, made for one showing and freed.
  recordWindow("TFormPersonelAdres", [](QWidget* o) -> QWidget* { return new TFormPersonelAdres(o); });
  // The foreign languages: modal, made for one showing and freed.
  recordWindow("TFormYabanciDil", [](QWidget* o) -> QWidget* { return new TFormYabanciDil(o); });
  // The work experience: modal, made for one showing and freed.
  recordWindow("TFormDeneyim", [](QWidget* o) -> QWidget* { return new TFormDeneyim(o); });
  // The children's education: modal, made for one showing and freed.
  recordWindow("TFormCocukAyrinti", [](QWidget* o) -> QWidget* { return new TFormCocukAyrinti(o); });
  // The special terms: modal, made for one showing and freed.
  recordWindow("TFormPersonelSart", [](QWidget* o) -> QWidget* { return new TFormPersonelSart(o); });
  // The salary history: modal, made for one showing and freed.
  recordWindow("TFormArsiv_Maas", [](QWidget* o) -> QWidget* { return new TFormArsiv_Maas(o); });
  // The identity data with the photograph: modal, made for one showing and freed.
  recordWindow("TFormNufus", [](QWidget* o) -> QWidget* { return new TFormNufus(o); });
  // The children and spouse: modal, made for one showing and freed.
  recordWindow("TFormCocuk", [](QWidget* o) -> QWidget* { return new TFormCocuk(o); });
  // The housing: modal, made for one showing and freed.
  recordWindow("TFormKonut", [](QWidget* o) -> QWidget* { return new TFormKonut(o); });
  // The premium settings: one window at a time, brought to the front.
  windows::registerWindow(QStringLiteral("TFormMal_Bazli_Prim"), [](const WindowRequest& r) -> QWidget* {
    if (FormMal_Bazli_Prim) {
      windows::bringToFront(FormMal_Bazli_Prim);
      return nullptr;
    }
    return new TFormMal_Bazli_Prim(r.owner ? r.owner : MainFrame::instance());
  });
  // The scheme picker: modal, over the settings window's scheme table.
  windows::registerWindow(QStringLiteral("TFormPrim_Ara"), [](const WindowRequest& r) -> QWidget* {
    return new TFormPrim_Ara(r.dataSource, r.owner ? r.owner : MainFrame::instance());
  });
  // The premium computation: one window at a time, brought to the front.
  windows::registerWindow(QStringLiteral("TFormPersonel_Prim_Hesaplama"), [](const WindowRequest& r) -> QWidget* {
    if (FormPersonel_Prim_Hesaplama) {
      windows::bringToFront(FormPersonel_Prim_Hesaplama);
      return nullptr;
    }
    return new TFormPersonel_Prim_Hesaplama(r.owner ? r.owner : MainFrame::instance());
  });
  // The premium list: one window at a time, brought to the front.
  windows::registerWindow(QStringLiteral("TFormPersonelPrimleri"), [](const WindowRequest& r) -> QWidget* {
    if (FormPersonelPrimleri) {
      windows::bringToFront(FormPersonelPrimleri);
      return nullptr;
    }
    return new TFormPersonelPrimleri(r.owner ? r.owner : MainFrame::instance());
  });
  // The remaining salaries: a new child window per command, freed when closed.
  windows::registerWindow(QStringLiteral("TFormKalan_Maas"), [](const WindowRequest& r) -> QWidget* {
    return new TFormKalan_Maas(r.owner ? r.owner : MainFrame::instance());
  });
}
