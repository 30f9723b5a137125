#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

namespace fotelle {

class Translator;

// The full-screen preview: the flattened page on black,
// shrunk to the screen when larger, centred; the Esc key or releasing a
// mouse button closes it.
class FullScreenPreview : public QDialog {
  Q_OBJECT

 public:
  FullScreenPreview(const QImage& picture, const Translator& texts, QWidget* parent = nullptr);

  QLabel* picture() const { return picture_; }
  // Where the picture lies on a screen of `screen` pixels (shrunk, centred).
  static QRect placement(QSize picture, QSize screen);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QImage source_;
  QLabel* picture_ = nullptr;
};

}  // namespace fotelle
