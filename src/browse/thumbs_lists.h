#pragma once

#include "browse/thumb_item.h"

#include <QFileInfo>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace fotelle {

// True for the extensions a browser shows (every photo extension of
// photoExtensions(), .jpe, .msk and .frm, any case); `ext` may be given with
// or without its dot.
bool IsSupportedExtension(const QString& ext);
// "*.*" takes every extension; any other filter takes the extension it names
// after its "*", ignoring case.
bool MatchesFilter(const QString& ext, const QString& filter);

// The cache key of a file: full name, date, size in bytes, run together. The
// date is written in one fixed form (not the locale's), so changing the
// desktop's language does not empty the cache.
QString IdentityString(const QString& fullName, double fileDate, int64_t fileSize);

// Fills the name parts, date, size and identity string of an item from a file.
void FillFileFacts(TThumbEx& item, const QFileInfo& info);

// Sorts by the sort type; stable, so equal keys keep their order. stNameA and
// stNameD compare the names without folder, ignoring case; the sort types the
// program never uses keep the current order.
void SortThumbs(std::vector<std::unique_ptr<TThumbEx>>& items, TSortType sortType);

// The caption lines of an item in the order the settings give them.
QStringList CaptionLines(const TThumbEx& item, TThumbCaptionSet settings);

// Shortens a caption line that is wider than maxWidth one character at a time
// until it fits; a shortened line then ends in ".." and `ext` (the extension
// with its dot, empty when the line carries none).
QString ShortenCaption(const QString& line, const QString& ext, int maxWidth,
                       const std::function<int(const QString&)>& textWidth);

// The size a decoded w x h picture is shown at inside a thumbSize square.
QSize DisplaySize(int width, int height, int thumbSize);
// The box of one thumbnail: the framed square plus the caption lines.
QSize BoxSize(const TThumbsSettings& settings, int captionLines);

// The grid of the visible items in a vertically scrolling control.
struct ThumbGrid {
  int workWidth = 1;
  int cellWidth = 0;
  int cellHeight = 0;
  int columns = 1;
  int rows = 0;
  int leftOffset = 0;
  bool scrollBar = false;
  int totalHeight = 0;  // rows x cell height + spacing

  // Top-left corner of visible item i's box with the grid scrolled by scrollOffset pixels.
  QPoint itemPosition(int i, int spacing, int scrollOffset) const;
  // The first item of the top row shown at scrollOffset.
  int firstVisibleIndex(int scrollOffset) const;
};

ThumbGrid LayoutGrid(int controlWidth, int controlHeight, int scrollBarWidth, int visibleItems,
                     QSize box, int spacing);

}  // namespace fotelle
