#pragma once

#include "commands/canvas_gestures.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;

namespace fotelle {

class CanvasView;

// The two scale controls at the right of the status bar: "Image:" (the
// selected layer's scale) and "Page:" (the view scale), each an edit, "%" and
// a slider from 3 to 500.
//
// The page slider sets the view scale while it moves; held down, the layers
// stretch their old pictures and are rebuilt on release. The image slider
// resizes the selected layer live; a mouse gesture on it (a drag of the handle
// or a click beside it) records one undo step on release, while keyboard and
// wheel steps and a scale typed into its edit change the layer without a step.
// The edits take digits and Enter only.
class ScaleControls : public QWidget {
  Q_OBJECT

 public:
  // The context belongs to the window; the canvas is the one the page scale
  // acts on (its view scale changes are shown here).
  ScaleControls(EditContext& context, CanvasView& canvas, QWidget* parent = nullptr);

  QLineEdit* layerEdit() const { return layerEdit_; }
  QSlider* layerSlider() const { return layerSlider_; }
  QLineEdit* pageEdit() const { return pageEdit_; }
  QSlider* pageSlider() const { return pageSlider_; }
  // The "Image:" and "Page:" captions, which the window keeps in the language.
  QLabel* layerCaption() const { return layerCaption_; }
  QLabel* pageCaption() const { return pageCaption_; }

 public slots:
  // Shows a layer's scale without acting on the layer.
  void showLayerScale(int percent);
  // Shows a view scale set elsewhere (a page fitted on opening) and applies it
  // to the canvas without rebuilding the layers, which the fitting did.
  void showPageScale(int percent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pageChanged(int percent);
  void layerChanged(int percent);
  void pageEntered();
  void layerEntered();

  CanvasView& canvas_;
  LayerScaleSession session_;
  bool layerMouseHeld_ = false;  // a mouse button went down on the image slider
  QLineEdit* layerEdit_;
  QSlider* layerSlider_;
  QLineEdit* pageEdit_;
  QSlider* pageSlider_;
  QLabel* layerCaption_;
  QLabel* pageCaption_;
};

}  // namespace fotelle
