// A window that holds one open repair form (the incoming and the outgoing
// repair windows). The small windows that edit a form's lists (parts,
// trips, services, accessories, expenses, charges) are opened by name with
// such a window as their owner and work on its model, so the model's rules
// run from them.
#pragma once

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
