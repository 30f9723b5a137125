#pragma once

#include "commands/property_dialogs.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QPushButton;
class QSlider;
class QSpinBox;

namespace fotelle {

class DialogRunner;
class Translator;

// The Shadow dialog: the shadow of every selected layer, changed live while it
// is open. Apply keeps the changes as one undo step; Cancel, Escape or the
// close box give every layer its own shadow back.
class ShadowDialog : public QDialog {
  Q_OBJECT

 public:
  // Opens the editing session at once: the selected layers take the topmost
  // one's settings. Without a selected layer there is no session and the
  // dialog must not be shown.
  ShadowDialog(EditContext& context, const Translator& texts, DialogRunner& dialogs,
               QWidget* parent = nullptr);
  ~ShadowDialog() override;

  // Shows the dialog modally for the selected layers; nothing happens when no
  // layer is selected.
  static void run(DialogRunner& dialogs, QWidget* parent, EditContext& context,
                  const Translator& texts);

  bool hasSession() const { return session_ != nullptr; }

  // The controls, for the window's keyboard users and for tests.
  QSpinBox* offsetXSpin() const { return spins_[0]; }
  QSpinBox* offsetYSpin() const { return spins_[1]; }
  QSpinBox* opacitySpin() const { return spins_[2]; }
  QSpinBox* softnessSpin() const { return spins_[3]; }
  QSlider* offsetXSlider() const { return sliders_[0]; }
  QSlider* offsetYSlider() const { return sliders_[1]; }
  QSlider* opacitySlider() const { return sliders_[2]; }
  QSlider* softnessSlider() const { return sliders_[3]; }
  QPushButton* colorButton() const { return colorButton_; }
  QCheckBox* setShadowBox() const { return setShadow_; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* cancelButton() const { return cancel_; }

  // The colour the shadow takes (a layer pixel), as if chosen in the colour
  // dialog.
  void chooseColor(uint32_t pixel);

 public slots:
  void reject() override;

 private:
  void enableParameters(bool on);
  void showColor(uint32_t pixel);

  DialogRunner& dialogs_;
  std::unique_ptr<ShadowDialogSession> session_;
  QSpinBox* spins_[4] = {};
  QSlider* sliders_[4] = {};
  QPushButton* colorButton_ = nullptr;
  QCheckBox* setShadow_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace fotelle
