#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QProgressDialog;

namespace fotelle {

// The window an open shows when it takes a while: how many layers are built,
// and a Cancel button. It appears after a second; until the open ends it lets
// the program take events between two layers, for its own button and for
// painting only: it is modal, so the rest of the program takes no input while
// the document is half built.
class OpenProgress {
 public:
  OpenProgress(QWidget* parent, const QString& label, const QString& cancelText);
  ~OpenProgress();
  OpenProgress(const OpenProgress&) = delete;
  OpenProgress& operator=(const OpenProgress&) = delete;

  // `done` of `total` layers are built.
  void step(int done, int total);
  // Whether the user pressed Cancel (or closed the window).
  bool cancelled() const;

 private:
  QPointer<QWidget> parent_;
  QString label_, cancelText_;
  QElapsedTimer clock_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace fotelle
