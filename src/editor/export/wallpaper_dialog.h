#pragma once

#include "output/wallpaper.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace fotelle {

class Prompter;
class Translator;

// The wallpaper option dialog: centre, tile or stretch, each with a small
// picture of the result. OK keeps the checked style; Cancel keeps none.
class WallpaperDialog : public QDialog {
  Q_OBJECT

 public:
  WallpaperDialog(const Translator& texts, Prompter& prompter, QWidget* parent = nullptr);

  // The style chosen with OK; empty after Cancel or while the dialog is open.
  std::optional<WallpaperStyle> chosen() const { return chosen_; }

  void applyTexts(const Translator& texts);

  QRadioButton* styleButton(WallpaperStyle style) const { return radios_[int(style)]; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  // The illustration now shown.
  QLabel* illustration() const { return illustration_; }

 private:
  void accept() override;
  void showIllustration(WallpaperStyle style);

  const Translator& texts_;
  Prompter& prompter_;
  QRadioButton* radios_[3] = {};
  QLabel* illustration_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::optional<WallpaperStyle> chosen_;
};

}  // namespace fotelle
