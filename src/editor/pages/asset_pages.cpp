/*
 * Works out which asset kind is on offer from the side page last shown, and merges the pages'
 * choices into one signal. The constructor watches the page widgets, builds the photo and category
 * pages into theirs and forwards their assetChosen. A show event reaches eventFilter, which looks
 * up the side page and calls pageShown; that may make a category page choose its first category,
 * and setActiveKind then signals real changes.
 */
#include "editor/pages/asset_pages.h"

#include "editor/pages/category_page.h"
#include "editor/pages/photo_page.h"

#include <QEvent>
#include <QWidget>

namespace fotelle {

namespace {

// These kinds are built as CategoryPage objects. Photo must stay out, since categoryPage casts
// their slots without a check.
constexpr AssetPageKind kCategoryKinds[] = {AssetPageKind::Mask, AssetPageKind::SubFrame,
                                            AssetPageKind::Frame, AssetPageKind::Clipart};

// The side page each asset page is built into.
SidePage sidePageOf(AssetPageKind page) {
  switch (page) {
    case AssetPageKind::Photo:
      return SidePage::ImportPhoto;
    case AssetPageKind::Mask:
      return SidePage::Mask;
    case AssetPageKind::Clipart:
      return SidePage::Clipart;
    case AssetPageKind::Frame:
      return SidePage::Frame;
    case AssetPageKind::SubFrame:
      return SidePage::SubFrame;
  }
  return SidePage::ImportPhoto;
}

}  // namespace

AssetPages::AssetPages(const QString& programDir, AppSettings& settings, const Translator& texts,
                       Prompter& prompter, const std::array<QWidget*, kSidePageCount>& sidePages,
                       QObject* parent)
    : QObject(parent) {
  for (int p = 0; p < kSidePageCount; ++p) {
    QWidget* widget = sidePages[size_t(p)];
    if (widget == nullptr) continue;
    // Pages without assets of their own, such as Save and Print, are watched too, because showing
    // them also changes the kind.
    sidePageOf_.insert(widget, SidePage(p));
    widget->installEventFilter(this);
  }
  const auto pageWidget = [&](Page page) { return sidePages[size_t(sidePageOf(page))]; };
  if (QWidget* widget = pageWidget(Page::Photo)) {
    photo_ = new PhotoPage(widget, programDir, settings, this);
    pages_[size_t(Page::Photo)] = photo_;
  }
  for (Page kind : kCategoryKinds) {
    QWidget* widget = pageWidget(kind);
    if (widget == nullptr) continue;
    auto* category = new CategoryPage(kind, widget, programDir, texts, prompter, this);
    // Choosing Customize on the clip art page on show offers custom clip art.
    connect(category, &CategoryPage::categoryChosen, this, [this, category] {
      // A category chosen on a page that is not the one shown must leave the active kind alone.
      if (shown_ == sidePageOf(category->kind())) setActiveKind(category->assetKind());
    });
    pages_[size_t(kind)] = category;
  }
  for (AssetPage* page : pages_) {
    if (page != nullptr) connect(page, &AssetPage::assetChosen, this, &AssetPages::assetChosen);
  }
}

// The page widgets may go first (the window deletes its children in its own
// order); Qt drops the event filters of deleted objects itself.
AssetPages::~AssetPages() = default;

CategoryPage* AssetPages::categoryPage(Page page) const {
  // The Photo slot holds a PhotoPage, for which the cast would be wrong. A slot without a widget
  // stays null through the cast.
  return page == Page::Photo ? nullptr : static_cast<CategoryPage*>(pages_[size_t(page)]);
}

void AssetPages::applyLanguage() {
  for (Page kind : kCategoryKinds) {
    if (CategoryPage* category = categoryPage(kind)) category->applyLanguage();
  }
}

void AssetPages::pageShown(SidePage shown) {
  // Set before anything else: category->shown() below can emit categoryChosen, whose handler
  // compares against shown_.
  shown_ = shown;
  if (shown == SidePage::Save || shown == SidePage::Print) {
    setActiveKind(AssetKind::None);
    return;
  }
  if (shown == SidePage::Text) {
    setActiveKind(AssetKind::Text);
    return;
  }
  if (shown == sidePageOf(Page::Photo)) {
    setActiveKind(AssetKind::Photo);
    return;
  }
  for (Page kind : kCategoryKinds) {
    CategoryPage* category = categoryPage(kind);
    if (category == nullptr || sidePageOf(kind) != shown) continue;
    category->shown();
    // Needed even after shown(), which emits nothing when a category was already chosen. If the
    // handler has just set the same kind, this call does nothing.
    setActiveKind(category->assetKind());
  }
}

void AssetPages::setActiveKind(AssetKind kind) {
  if (kind == activeKind_) return;
  activeKind_ = kind;
  emit activeAssetKindChanged(kind);
}

bool AssetPages::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    const auto found = sidePageOf_.constFind(qobject_cast<QWidget*>(watched));
    if (found != sidePageOf_.constEnd()) pageShown(found.value());
  }
  // The show event is only observed; passing it on lets the widget handle it as usual.
  return QObject::eventFilter(watched, event);
}

}  // namespace fotelle
