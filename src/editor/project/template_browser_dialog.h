#pragma once

#include "editor/project/template_thumb_loader.h"
#include "persistence/template_library.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace fotelle {

class Prompter;
class Translator;

// One tile of the template browser: its picture, its caption, and a frame
// when it is selected.
class TemplateTileWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kSize{162, 141};

  TemplateTileWidget(const TemplateTile& tile, const QString& caption, QWidget* parent);

  const TemplateTile& tile() const { return tile_; }
  const QString& caption() const { return caption_; }
  bool hasPicture() const { return !picture_.isNull(); }
  void setPicture(const QImage& picture);
  void setSelected(bool selected);
  bool selected() const { return selected_; }

  // Where the n-th tile (from 0) sits: three columns, row by row.
  static QPoint position(int n) { return {8 + (n % 3) * 170, 8 + (n / 3) * 149}; }

 signals:
  void clicked(fotelle::TemplateTileWidget* tile);
  void doubleClicked(fotelle::TemplateTileWidget* tile);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TemplateTile tile_;
  QString caption_;
  QPixmap picture_;
  bool selected_ = false;
};

// The template browser of one category ("CHOOSE %s TEMPLATE"): the level
// buttons, the tiles, Find, OK and Cancel. Opening a template is handed to
// `openTemplate` (the editor opens it as a new untitled project; false when it
// could not be read, and the browser stays open).
class TemplateBrowserDialog : public QDialog {
  Q_OBJECT

 public:
  using OpenTemplate = std::function<bool(const QString& projectFile)>;

  TemplateBrowserDialog(const QString& categoryPath, const QString& categoryCaption,
                        const Translator& texts, Prompter& prompter, OpenTemplate openTemplate,
                        QWidget* parent = nullptr);

  // False when the user went back past the first view: New Project shows the
  // chooser again.
  bool BackToChooser() const { return backToChooser_; }

  const TemplateBrowser& browser() const { return browser_; }
  int tileCount() const { return int(tiles_.size()); }
  TemplateTileWidget* tile(int n) const { return tiles_[size_t(n)]; }
  TemplateTileWidget* selectedTile() const { return selected_; }
  // Tiles whose thumbnail has arrived (tests and the benchmark wait on it).
  int picturesShown() const { return picturesShown_; }
  // Tiles whose thumbnail was read or found unreadable.
  int picturesAnswered() const { return picturesAnswered_; }
  QScrollArea* tileArea() const { return area_; }

  void showCategories();
  void showProducts();
  void showItems();
  void findClicked();
  void backward();
  void okClicked();
  // Opens a tile (double-click or Enter remember a folder view for Backward).
  void openTile(TemplateTileWidget* tile, bool remember);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showView();
  void select(TemplateTileWidget* tile);
  void highlightLevel();
  void pictureLoaded(int tile, const QImage& picture);

  const Translator& texts_;
  Prompter& prompter_;
  OpenTemplate openTemplate_;
  TemplateBrowser browser_;
  TemplateThumbLoader loader_;
  bool backToChooser_ = true;

  QPushButton* levels_[3] = {};
  QScrollArea* area_ = nullptr;
  QLineEdit* search_ = nullptr;
  QProgressBar* progress_ = nullptr;
  std::vector<TemplateTileWidget*> tiles_;
  TemplateTileWidget* selected_ = nullptr;
  int batch_ = 0;
  int picturesShown_ = 0;
  int picturesAnswered_ = 0;
};

}  // namespace fotelle
