#pragma once

#include "commands/property_dialogs.h"
#include "core/canvas_layer.h"

#include <QWidget>

class QPushButton;
class QSlider;
class QSpinBox;

namespace fotelle {

class TNewRotLayer;
class Translator;

// The transparency pop-up: a small frameless window below the toolbar's
// "Transparent" button that sets the transparency of every selected layer.
// It does not block the main window and lives as long as it; the window
// shows and hides it.
class TransparencyPopup : public QWidget {
  Q_OBJECT

 public:
  TransparencyPopup(EditContext& context, const Translator& texts, QWidget* parent = nullptr);

  // Shows the pop-up just below `button`, centred on it, for the selected
  // layer; hides it when it is already visible.
  void toggleBelow(const QWidget* button);
  void showBelow(const QWidget* button);

  // The canvas selected `layer`: while the pop-up is visible, a layer other
  // than the one it shows becomes the one it shows.
  void followSelection(const TNewRotLayer* layer);
  // Shows the selected layer's transparency again (after an undo, say).
  void refresh();

  // The language changed: the captions are read again.
  void applyTexts(const Translator& texts);

  QSlider* slider() const { return slider_; }
  QSpinBox* spin() const { return spin_; }
  QPushButton* closeButton() const { return close_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Escape closes it, as it closes every pop-up.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showTransparency(const TNewRotLayer* layer);

  TransparencySession session_;
  EditContext& context_;
  // The layer shown; it may be gone by the next selection.
  LayerHandle<const TNewRotLayer> reference_;
  QSlider* slider_ = nullptr;
  QSpinBox* spin_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace fotelle
