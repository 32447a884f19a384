// The splash window shown while the first start makes the demo company,
// while the data modules and the main window are created, and while
// start-up brings the chosen company's databases up to date; and the about
// box.
#pragma once
#include <QDialog>
#include <QWidget>

class QLabel;
class QProgressBar;

class TFormAcilis : public QWidget {
  Q_OBJECT
 public:
  explicit TFormAcilis(QWidget* parent = nullptr);
  ~TFormAcilis() override;

  // Shows what start-up is doing and how far it is (done of total) on the
  // progress line at the bottom, and paints it at once: the work runs on
  // this thread and gives the window no other chance to paint.
  void showProgress(const QString& text, int done, int total);
  // A first start: makes the demo company when the workstation has no
  // company (schema::createDemoCompanyIfNone), each step of it on the
  // progress line. Returns whether it made one.
  bool createDemoCompanyIfNone();

  QLabel* progressLine;  // the progress line's text; empty until start-up tells one
  QProgressBar* progressBar;
};

extern TFormAcilis* FormAcilis;

class TFormHakkinda : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHakkinda(QWidget* parent = nullptr);
};
