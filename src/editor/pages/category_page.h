#pragma once

#include "editor/pages/asset_page.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace fotelle {

class Prompter;
class Translator;

// A page of library assets of one kind: masks, sub-frames, page frames or clip
// art. A list of categories (the sub-folders of the kind's library folder, by
// name) over the assets of the category chosen. The clip art page also offers
// the Customize category of the user's own clip art, with Add and Delete.
class CategoryPage : public AssetPage {
  Q_OBJECT

 public:
  // Builds the list and the grid into `page` (at the end of its vertical
  // layout). `kind` is any but Photo. Everything passed must outlive the page.
  CategoryPage(AssetPageKind kind, QWidget* page, const QString& programDir,
               const Translator& texts, Prompter& prompter, QObject* parent = nullptr);

  // The page came up: chooses the first category when none is chosen yet.
  void shown();
  // What the page's thumbnails are: its kind's, and for clip art custom clip
  // art while the Customize category is chosen.
  AssetKind assetKind() const;
  // Refills the category list from the texts (after a language change),
  // keeping the chosen category, and the captions.
  void applyLanguage();

  // Chooses a category by its index in the list: the grid lists its folder.
  void chooseCategory(int index);
  int categoryIndex() const { return index_; }
  QStringList categoryFolders() const { return folders_; }
  // The folder chosen, trimmed, or empty without a category.
  QString chosenCategory() const;
  QComboBox* categoryList() const { return display_; }

  // --- the user's own clip art (the clip art page only; null elsewhere) -------
  QWidget* customizePanel() const { return customize_; }
  // "Add...": asks for picture files, copies them into the Customize category
  // and shows them.
  void addCustomCliparts();
  // "&Delete": sends the selected custom clip art to the trash and reloads.
  void deleteCustomCliparts();

  std::optional<Asset> assetAt(int index) const override;

 signals:
  // Another category was chosen (which may change assetKind()).
  void categoryChosen();

 private:
  void buildCustomizePanel(QWidget* page);
  QString libraryFolder() const;

  QString programDir_;
  const Translator& texts_;
  Prompter& prompter_;
  QStringList folders_;  // the category folder names, as the file system has them
  int index_ = -1;
  QComboBox* display_ = nullptr;
  QLabel* title_ = nullptr;  // "Clipart Type", "Mask Type", ...
  QWidget* customize_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
};

}  // namespace fotelle
