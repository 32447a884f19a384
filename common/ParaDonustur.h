// The calculator "Hesap Makinesi": a small tool window that stays on top of
// the main window. Its strip holds a close button and the edit
// dxCurrencyEdit1; the keypad dxCalculator1 below the strip computes into that
// edit. While another window is active only the strip shows.
//
// Opened by name (registered by common/CommonWindows.cpp) as a separate
// window; the request's extra "value" is shown in the edit (0 without one):
//   WindowRequest r{QStringLiteral("TFormParaDonustur")};
//   r.showing = Showing::Separate;
//   r.extra.insert(QStringLiteral("value"), 12.5);
//   windows::open(r);
// One calculator exists at a time (FormParaDonustur): opened again, it comes
// to the front and shows the new value. Ctrl+L in the entry windows opens it
// (openCalculator, platform/EntryForm.h). It never writes into the field its
// value came from.
#pragma once
#include <QWidget>

#include "common/CalculatorPad.h"

class QFrame;
class QLineEdit;
class QToolButton;

class TFormParaDonustur : public QWidget {
  Q_OBJECT
 public:
  explicit TFormParaDonustur(QWidget* parent = nullptr);
  ~TFormParaDonustur() override;

  QFrame* Panel1;              // the strip
  QToolButton* SpeedButton1;   // closes the window
  QLineEdit* dxCurrencyEdit1;  // bold, on red, right-aligned: the keypad's display
  CalculatorPad* dxCalculator1;

  // Shows a value in the edit (a new operand of the keypad).
  void setValue(double value);
  // Brings the window to the front, active, with the focus on the edit:
  // what is typed next goes to the calculator, never to the window it was
  // opened from.
  void bringToFront();
  // Showing the window brings it to the front as above.
  void setVisible(bool visible) override;

  // Active: client height 187, the keypad shows; inactive: 25, the strip only.
  void FormActivate();
  void FormDeactivate();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// The open calculator, nullptr while none is open.
extern TFormParaDonustur* FormParaDonustur;
