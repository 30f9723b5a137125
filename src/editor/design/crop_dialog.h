#pragma once

#include "core/geometry.h"
#include "imaging/bitmap32.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

namespace fotelle {

class DialogRunner;
class TNewRotLayer;
class Translator;

// The picture of the Crop dialog at a zoom, with a dark veil outside the crop
// frame and the frame itself, which the user moves by dragging inside it and
// resizes by its eight handles. The frame is kept in picture pixels.
class CropFrameView : public QWidget {
  Q_OBJECT

 public:
  CropFrameView(const Bitmap32& picture, const FloatRect& frame, QWidget* parent = nullptr);

  void setZoom(int percent);
  double scale() const { return scale_; }
  const FloatRect& frame() const { return frame_; }

  // Where a picture point is drawn in this widget, and back.
  QPointF viewPointOf(QPointF picturePoint) const;
  QPointF picturePointOf(QPointF viewPoint) const;

 signals:
  void frameChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Which edges a drag moves: all four for a move of the whole frame.
  struct Grip {
    bool left = false, top = false, right = false, bottom = false;
    bool any() const { return left || top || right || bottom; }
  };
  Grip gripAt(QPointF viewPoint) const;
  QRectF pictureArea() const;
  void updateCursor(QPointF viewPoint);

  QImage picture_;
  QImage scaled_;  // the picture at the zoom, nearest neighbour
  FloatRect frame_;
  double scale_ = 1.0;
  Grip grip_;
  QPointF dragStart_;  // picture pixels
  FloatRect frameAtStart_;
};

// The Crop dialog: the layer's whole picture, zoomable, with the crop frame on
// it. Cut gives the frame as the layer's new crop; the window applies it.
class CropDialog : public QDialog {
  Q_OBJECT

 public:
  CropDialog(const Bitmap32& picture, const IntRect& crop, const Translator& texts,
             QWidget* parent = nullptr);

  // Shows the dialog modally for `layer`; the crop chosen with Cut, none when
  // the dialog was cancelled.
  static std::optional<IntRect> run(DialogRunner& dialogs, QWidget* parent,
                                    const TNewRotLayer& layer, const Translator& texts);

  const std::optional<IntRect>& cropResult() const { return result_; }
  int initialZoom() const { return initialZoom_; }

  CropFrameView* frameView() const { return view_; }
  QScrollArea* scrollArea() const { return scroll_; }
  QSlider* zoomSlider() const { return zoom_; }
  QLabel* zoomLabel() const { return zoomLabel_; }
  QPushButton* resetButton() const { return reset_; }
  QPushButton* cutButton() const { return cut_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  void showZoom(int percent);

  QSize pictureSize_;
  int initialZoom_ = 100;
  std::optional<IntRect> result_;
  QScrollArea* scroll_ = nullptr;
  CropFrameView* view_ = nullptr;
  QSlider* zoom_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QPushButton* reset_ = nullptr;
  QPushButton* cut_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace fotelle
