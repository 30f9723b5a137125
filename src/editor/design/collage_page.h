#pragma once

#include "layout/collage_layout.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace fotelle {

class Captions;
class CollagePreview;
class Translator;

// The "Make Collage" side page: the layout's mode, the spacing and the margin,
// Shuffle, what is laid out, and OK and Cancel. It only shows and reports: the
// collage controller applies what it reports to the preview and shows the
// preview's state on it.
class CollagePage : public QWidget {
  Q_OBJECT

 public:
  // The modes in the order the page offers them.
  static constexpr std::array<layout::Mode, 4> kModes = {layout::Mode::Rows, layout::Mode::Columns,
                                                         layout::Mode::Mosaic, layout::Mode::Grid};
  // The largest spacing and margin offered, in page pixels (an inch).
  static constexpr int kMaxPixels = 300;

  CollagePage(const Translator& texts, Captions& captions, QWidget* parent = nullptr);

  // The controls show `options`, without reporting it back.
  void showOptions(const layout::Options& options);
  // The line under the controls: how many photos, why there is no layout,
  // which photos are left out (shown again after a change of language).
  void showState(const CollagePreview& preview);

  QRadioButton* modeButton(layout::Mode mode) const;
  QSpinBox* spacingBox() const { return spacing_; }
  QSpinBox* marginBox() const { return margin_; }
  QPushButton* shuffleButton() const { return shuffle_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLabel* stateLabel() const { return state_; }

 signals:
  void modeChosen(fotelle::layout::Mode mode);
  void spacingChanged(int pixels);
  void marginChanged(int pixels);
  void shuffleRequested();
  void accepted();
  void cancelled();

 private:
  const Translator& texts_;
  std::array<QRadioButton*, kModes.size()> modes_{};
  QSpinBox* spacing_ = nullptr;
  QSpinBox* margin_ = nullptr;
  QPushButton* shuffle_ = nullptr;
  QLabel* state_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace fotelle
