/*
 * Keeps a category list and a thumbnail grid in step through index_, a position in folders_. A
 * choice in the list, or the page's first showing, runs chooseCategory, which empties the grid,
 * announces the category and browses its folder. assetAt and assetKind read the choice back
 * through chosenCategory, so an asset is described by category and name instead of a path. On the
 * clip art page, a panel adds and deletes the user's own files and updates the grid afterwards.
 */
#include "editor/pages/category_page.h"

#include "browse/widgets/thumb_grid_view.h"
#include "editor/language/captions.h"
#include "i18n/language.h"
#include "imaging/prompter.h"
#include "imaging/save_formats.h"
#include "persistence/templates.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fotelle {

namespace {

constexpr const char* kCustomizeCategory = "Customize";

// Ignores case and outer blanks, so a folder called "CUSTOMIZE" counts as the same category.
bool isCustomize(const QString& category) {
  return category.trimmed().toUpper() == QString(kCustomizeCategory).toUpper();
}

// The caption over the category list.
const char* titleKey(AssetPageKind kind) {
  switch (kind) {
    case AssetPageKind::Mask:
      return "Mask Type";
    case AssetPageKind::SubFrame:
      return "Sub Frame Type";
    case AssetPageKind::Frame:
      return "Frame Type";
    case AssetPageKind::Clipart:
      return "Clipart Type";
    case AssetPageKind::Photo:
      break;
  }
  return "";
}

}  // namespace

CategoryPage::CategoryPage(AssetPageKind kind, QWidget* page, const QString& programDir,
                           const Translator& texts, Prompter& prompter, QObject* parent)
    : AssetPage(kind, parent), programDir_(programDir), texts_(texts), prompter_(prompter) {
  QVBoxLayout* layout = openLayout(page);
  // The categories are the library folder's sub-folders, by name: the order
  // the user finds them in on any file system.
  const QDir library(QDir(programDir_).filePath(libraryFolder()));
  // Read once, here. The combo box is filled in this order, so a row number is also an index into
  // folders_; changing the list later means refilling the box.
  folders_ = library.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  if (kind == AssetPageKind::Clipart &&
      std::none_of(folders_.begin(), folders_.end(), isCustomize)) {
    // The user's own clip art has a category before the first is added, so
    // "Add..." can be reached; adding makes the folder.
    folders_ << kCustomizeCategory;
  }
  title_ = new QLabel(page);
  layout->addWidget(title_);
  display_ = new QComboBox(page);
  display_->setObjectName(QString("ComboBox%1Type2").arg(kindName(kind)));
  // activated is emitted for choices by the user, not for setCurrentIndex, so chooseCategory can
  // move the box without being called again.
  connect(display_, &QComboBox::activated, this, [this](int index) { chooseCategory(index); });
  layout->addWidget(display_);
  ThumbGridView* thumbs = makeGrid(page);
  // Library names show in the language; the user's own clip art keeps its names.
  thumbs->nameShown = [this](const QString& name) {
    // this->kind() is the member function; plain kind would name the constructor's parameter,
    // which the lambda does not capture.
    if (this->kind() == AssetPageKind::Clipart && isCustomize(chosenCategory())) return name;
    return TranslateText(texts_, Capitalize(name));
  };
  layout->addWidget(thumbs, 1);
  if (kind == AssetPageKind::Clipart) buildCustomizePanel(page);
  // Comes last because it fills the list and captions the title and buttons made above. With
  // index_ still -1, no category is selected yet.
  applyLanguage();
}

void CategoryPage::buildCustomizePanel(QWidget* page) {
  customize_ = new QWidget(page);
  customize_->setObjectName("PanelCustomize");
  auto* row = new QHBoxLayout(customize_);
  row->setContentsMargins(0, 0, 0, 0);
  addButton_ = new QPushButton(customize_);
  deleteButton_ = new QPushButton(customize_);
  addButton_->setObjectName("BtnAddClipart");
  deleteButton_->setObjectName("BtnDelClipart");
  row->addWidget(addButton_);
  row->addWidget(deleteButton_);
  connect(addButton_, &QPushButton::clicked, this, [this] { addCustomCliparts(); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteCustomCliparts(); });
  page->layout()->addWidget(customize_);
  // Stays hidden until chooseCategory meets the Customize category.
  customize_->hide();
}

QString CategoryPage::libraryFolder() const {
  switch (kind()) {
    case AssetPageKind::Mask:
      return "Masks";
    case AssetPageKind::Clipart:
      return "Cliparts";
    // Both frame pages list the same folder; assetKind is what tells their assets apart.
    case AssetPageKind::Frame:
    case AssetPageKind::SubFrame:
      return "Frames";
    case AssetPageKind::Photo:
      break;
  }
  return {};
}

void CategoryPage::applyLanguage() {
  {
    // Refilling moves the current row: the first item added to an empty box becomes current. The
    // signals are held back, and setCurrentIndex then restores index_, or no selection for -1.
    const QSignalBlocker quiet(display_);
    display_->clear();
    for (const QString& folder : folders_) display_->addItem(texts_.text(folder, folder));
    display_->setCurrentIndex(index_);
  }
  // The thumbnails stay as they are; a repaint lets the names from nameShown appear in the new
  // language.
  if (grid() != nullptr) grid()->viewport()->update();
  const auto caption = [](auto* widget, const QString& text) {
    // The buttons are null on pages without the Customize panel.
    if (widget == nullptr) return;
    widget->setText(text);
    widget->setAccessibleName(accessibleCaption(text));
  };
  caption(addButton_, texts_.text("Add..."));
  caption(deleteButton_, texts_.text("Delete", "&Delete"));
  caption(title_, texts_.text(titleKey(kind())));
  display_->setAccessibleName(texts_.text(titleKey(kind())));
}

QString CategoryPage::chosenCategory() const {
  if (index_ < 0 || index_ >= folders_.size()) return {};
  return folders_[index_].trimmed();
}

AssetKind CategoryPage::assetKind() const {
  switch (kind()) {
    case AssetPageKind::Mask:
      return AssetKind::Mask;
    case AssetPageKind::SubFrame:
      return AssetKind::SubFrame;
    case AssetPageKind::Frame:
      return AssetKind::Frame;
    case AssetPageKind::Clipart:
      // The one kind that depends on the category, which is why AssetPages asks again after
      // categoryChosen.
      return isCustomize(chosenCategory()) ? AssetKind::CustomClipart : AssetKind::Clipart;
    case AssetPageKind::Photo:
      break;
  }
  return AssetKind::Photo;
}

void CategoryPage::shown() {
  // Coming back to the page keeps the earlier choice; a library without folders leaves the grid
  // empty.
  if (index_ < 0 && !folders_.isEmpty()) chooseCategory(0);
}

void CategoryPage::chooseCategory(int index) {
  if (grid() == nullptr || index < 0 || index >= folders_.size()) return;
  index_ = index;
  // True when the call comes from code, as from shown(), where the box is still at -1. After a
  // user's choice the two already agree.
  if (display_->currentIndex() != index) {
    const QSignalBlocker quiet(display_);
    display_->setCurrentIndex(index);
  }
  // Emptied before the signal below: assetAt pairs a thumbnail with the chosen category, so an old
  // thumbnail would be reported under the new one.
  grid()->browser().ClearThumbs(true);
  const QString name = chosenCategory();
  if (customize_ != nullptr) customize_->setVisible(isCustomize(name));
  emit categoryChosen();
  // For a mask category "Stars" this is Masks/Stars under the program folder.
  grid()->browser().BrowseFolder(QDir(programDir_).filePath(libraryFolder() + "/" + name));
}

std::optional<Asset> CategoryPage::assetAt(int index) const {
  if (grid() == nullptr) return std::nullopt;
  const auto& visible = grid()->browser().visibleItems();
  if (index < 0 || index >= int(visible.size())) return std::nullopt;
  const QString category = chosenCategory();
  if (category.isEmpty()) return std::nullopt;
  // The second field, where the photo page puts the file path, stays empty; category and name
  // identify a library asset.
  return Asset{assetKind(), {}, category, visible[size_t(index)]->name};
}

void CategoryPage::addCustomCliparts() {
  if (customize_ == nullptr) return;
  const QString title = accessibleCaption(texts_.text("Add..."));
  const QString filter =
      pictureOpenFilter([this](const QString& text) { return texts_.text(text); });
  const QStringList files = prompter_.chooseOpenFiles(title, filter, {});
  if (files.isEmpty()) return;
  const QStringList added = AddCustomCliparts(programDir_, files, prompter_);
  // The files are added whatever is on show, but the grid changes only if it shows Customize;
  // otherwise choosing that category later lists them.
  if (grid() == nullptr || !isCustomize(chosenCategory())) return;
  if (grid()->browser().folders().isEmpty()) {
    // The category had no folder until now: list the one just made.
    grid()->browser().BrowseFolder(QDir(programDir_).filePath("Cliparts/Customize"));
    return;
  }
  // The folder is already listed, so the new files join it without a fresh listing.
  for (const QString& file : added) grid()->browser().AddFile(file);
}

void CategoryPage::deleteCustomCliparts() {
  if (customize_ == nullptr || grid() == nullptr || !isCustomize(chosenCategory())) return;
  QStringList paths;
  for (const TThumbEx* item : grid()->browser().selection()) {
    // Thumbnails whose file has already gone are left out; if none remain, nothing is deleted or
    // reloaded.
    if (QFileInfo(item->fileName).isFile()) paths << item->fileName;
  }
  if (paths.isEmpty()) return;
  DeleteCustomCliparts(programDir_, paths, prompter_);
  // Reads the folder again whatever the deletion achieved, so the grid follows what is on disk.
  grid()->browser().ReloadFolders();
}

}  // namespace fotelle
