#pragma once

#include "commands/filter_commands.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace fotelle {

class Captions;
class Translator;

// The "Filter Parameter" page: the filter's name, a 180 x 180 preview, the
// "Colorized" check box, three labelled track bars and Apply and Cancel. It
// only shows and reports: the filter controller computes the previews.
class FilterParameterPage : public QWidget {
  Q_OBJECT

 public:
  FilterParameterPage(const Translator& texts, Captions& captions, QWidget* parent = nullptr);

  // Sets the controls up for `filter` without reporting a change: the others
  // hidden, the filter's own shown at their start positions.
  void open(const FilterInfo& filter);
  // The filter number of the open page (-1 when none), and its filter.
  int number() const { return setup_.number; }
  const FilterInfo* filter() const { return filter_; }
  // Forgets the filter: moving a track bar then previews nothing.
  void close();
  // The page's parameter block for the open filter.
  FilterParams params() const;
  // The preview frame's box, and what it shows (centred, unscaled).
  static QSize previewBox() { return {180, 180}; }
  void showPreview(const Bitmap32& preview);
  // The filter's name and the labels in the current language.
  void applyTexts();

  QSlider* trackBar(int n) const { return tracks_[size_t(n)]; }
  QLabel* trackLabel(int n) const { return labels_[size_t(n)]; }
  QCheckBox* checkBox() const { return checkBox_; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLabel* preview() const { return preview_; }
  QLabel* filterLabel() const { return name_; }

 signals:
  // A track bar moved or the check box was clicked (by the user).
  void parametersChanged();
  void applyRequested();
  void cancelRequested();

 private:
  const Translator& texts_;
  const FilterInfo* filter_ = nullptr;
  FilterPageSetup setup_;
  QLabel* name_ = nullptr;
  QLabel* preview_ = nullptr;
  QCheckBox* checkBox_ = nullptr;
  std::array<QLabel*, 3> labels_{};
  std::array<QSlider*, 3> tracks_{};
  QPushButton* apply_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace fotelle
