/*
 * Turns files into item facts, sort order, caption text and pixel geometry for a thumbnail
 * browser. Nothing here draws, decodes or keeps state between calls; each function works from its
 * arguments. File facts come first, because the cache key, name order and captions are built from
 * them. On the geometry side, the caption line count feeds the box size, the box feeds the grid,
 * and the grid converts between scroll offset and item index.
 */
#include "browse/thumbs_lists.h"

#include "imaging/picture_format.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace fotelle {

// Counts days from 1899-12-30 with the time of day as the fraction: 1900-01-01 12:00 gives 2.5. An
// invalid time becomes 0, which fromDays() turns back into an invalid one.
double toDays(const QDateTime& time) {
  static const QDate base(1899, 12, 30);
  if (!time.isValid()) return 0;
  return double(base.daysTo(time.date())) + time.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDays(double days) {
  static const QDate base(1899, 12, 30);
  if (days == 0 || !std::isfinite(days)) return {};
  // Floor, not truncation, keeps the time of day non-negative before the base date: -1.25 splits
  // into day -2 and 0.75, or 18:00.
  const double whole = std::floor(days);
  // Rounding recovers the exact millisecond, which a double's fraction may miss slightly; the
  // identity string prints milliseconds, so truncating could change the key.
  const int64_t ms = std::llround((days - whole) * 86400000.0);
  return QDateTime(base.addDays(int64_t(whole)), QTime(0, 0)).addMSecs(ms);
}

bool IsSupportedExtension(const QString& ext) {
  // Every photo the loader reads, plus the library's masks and frames.
  static const QStringList kSupported = photoExtensions() + QStringList{"jpe", "msk", "frm"};
  const QString bare = ext.startsWith('.') ? ext.mid(1) : ext;
  return kSupported.contains(bare, Qt::CaseInsensitive);
}

bool MatchesFilter(const QString& ext, const QString& filter) {
  if (filter == "*.*") return true;
  // An empty extension gets no dot, so a file without one matches only "*.*" or a bare "*".
  const QString dotted = ext.startsWith('.') || ext.isEmpty() ? ext : "." + ext;
  return filter.compare("*" + dotted, Qt::CaseInsensitive) == 0;
}

QString IdentityString(const QString& fullName, double fileDate, int64_t fileSize) {
  return fullName + fromDays(fileDate).toString("yyyy-MM-dd hh:mm:ss.zzz") +
         QString::number(fileSize);
}

void FillFileFacts(TThumbEx& item, const QFileInfo& info) {
  item.fileName = QDir::cleanPath(info.absoluteFilePath());
  item.path = QDir::cleanPath(info.absolutePath());
  if (!item.path.endsWith('/')) item.path += '/';
  item.name = info.fileName();
  // A dot in first place starts a hidden name, not an extension: ".profile" has none, while
  // "a.tar.gz" has ".gz".
  const int dot = item.name.lastIndexOf('.');
  item.ext = dot > 0 ? item.name.mid(dot) : QString();
  item.fileDate = toDays(info.lastModified());
  item.fileSize = info.size();
  // Must come last, since the key is built from the fields set above.
  item.idString = IdentityString(item.fileName, item.fileDate, item.fileSize);
}

void SortThumbs(std::vector<std::unique_ptr<TThumbEx>>& items, TSortType sortType) {
  if (sortType != TSortType::stNameA && sortType != TSortType::stNameD) return;
  const bool ascending = sortType == TSortType::stNameA;
  std::stable_sort(items.begin(), items.end(), [ascending](const auto& a, const auto& b) {
    const int c = a->name.compare(b->name, Qt::CaseInsensitive);
    // Both directions compare strictly, as stable_sort requires; equal names must yield false.
    return ascending ? c < 0 : c > 0;
  });
}

namespace {

QString shortDateTime(double days) {
  const QDateTime time = fromDays(days);
  return QLocale::system().toString(time,
                                    QLocale::system().dateFormat(QLocale::ShortFormat) + " hh:mm");
}

}  // namespace

// Each set flag adds exactly one line, even when its text is empty, so the line count depends on
// the settings alone and boxes can share one height.
QStringList CaptionLines(const TThumbEx& item, TThumbCaptionSet settings) {
  QStringList lines;
  if (settings & cap_ShowFileName) {
    lines << ((settings & cap_ShowFileExt) ? item.name
                                           : item.name.left(item.name.size() - item.ext.size()));
  }
  if (settings & cap_ShowDateTime) lines << shortDateTime(item.fileDate);
  if (settings & cap_ShowEXIFDateTime) {
    lines << (item.exifDate > 0 ? shortDateTime(item.exifDate)
                                : QString("????"
                                          "/??"
                                          "/??"
                                          " ??:??"));
  }
  if (settings & cap_ShowEXIF_XPAuthor) {
    lines << (item.exifAuthor.isEmpty() ? QString("????") : item.exifAuthor);
  }
  if (settings & cap_ShowEXIF_XPTitle) lines << item.exifTitle;
  if (settings & cap_ShowEXIF_XPComment) lines << item.exifComment;
  if (settings & cap_ShowFileSize) {
    const double mb = double(item.fileSize) / (1024.0 * 1024.0);
    // Exactly 1 MiB still reads "1024 Kb"; 2 MiB reads "2 Mb" once the ".0" is removed.
    lines << (mb > 1 ? QString::number(mb, 'f', 1).remove(QRegularExpression("\\.0$")) + " Mb"
                     : QString::number(item.fileSize / 1024) + " Kb");
  }
  if (settings & cap_ShowDimensions) {
    lines << QString::number(item.pictureWidth) + " X " + QString::number(item.pictureHeight);
  }
  return lines;
}

QString ShortenCaption(const QString& line, const QString& ext, int maxWidth,
                       const std::function<int(const QString&)>& textWidth) {
  QString text = line;
  bool shortened = false;
  while (!text.isEmpty() && textWidth(text) > maxWidth) {
    text.chop(1);
    shortened = true;
  }
  if (!shortened) return text;
  if (!ext.isEmpty()) {
    // With ".jpg", a line cut to "holiday_2019" loses five more characters and becomes
    // "holiday...jpg".
    text.chop(int(ext.size()) + 1);
    return text + ".." + ext;
  }
  text.chop(2);
  return text + "..";
}

// Shrinks the longer side to thumbSize and never enlarges: 4000 x 3000 at 160 gives 160 x 120,
// while 100 x 80 stays as it is.
QSize DisplaySize(int width, int height, int thumbSize) {
  const double t = thumbSize;
  if (height < width) {
    if (thumbSize < width) return {thumbSize, int(std::nearbyint(t * height / width))};
    return {width, height};
  }
  if (thumbSize < height) return {int(std::nearbyint(t * width / height)), thumbSize};
  return {width, height};
}

QSize BoxSize(const TThumbsSettings& settings, int captionLines) {
  const int b = 2 * settings.ThumbsFrameSize + settings.ThumbSize;
  const int caption = settings.ShowCaptions ? 2 * captionLines * settings.CaptionFontPoints : 0;
  return {b, b + caption};
}

QPoint ThumbGrid::itemPosition(int i, int spacing, int scrollOffset) const {
  return {leftOffset + spacing + (i % columns) * cellWidth,
          spacing + (i / columns) * cellHeight - scrollOffset};
}

int ThumbGrid::firstVisibleIndex(int scrollOffset) const {
  if (cellHeight <= 0) return 0;
  // A partly scrolled row still counts as the top one: offset 250 with cells 100 high and 4
  // columns gives item 8.
  return std::max(0, scrollOffset / cellHeight) * columns;
}

ThumbGrid LayoutGrid(int controlWidth, int controlHeight, int scrollBarWidth, int visibleItems,
                     QSize box, int spacing) {
  auto layout = [&](bool withBar) {
    ThumbGrid g;
    g.scrollBar = withBar;
    g.workWidth = std::max(1, controlWidth - (withBar ? scrollBarWidth : 0));
    g.cellWidth = 2 * spacing + box.width();
    g.cellHeight = 2 * spacing + box.height();
    g.columns = g.cellWidth > 0 ? g.workWidth / g.cellWidth : 1;
    // Capping at the item count centres a short single row; the minimum of 1 keeps the division
    // below valid when there are no items.
    g.columns = std::max(1, std::min(g.columns, visibleItems));
    // Rounds up: 10 items in 4 columns take 3 rows.
    g.rows = (visibleItems + g.columns - 1) / g.columns;
    g.leftOffset = (g.workWidth - g.columns * g.cellWidth) / 2;
    g.totalHeight = g.rows * g.cellHeight + spacing;
    return g;
  };
  // The bar narrows the work area, which can only keep or add rows, so a second layout settles it.
  ThumbGrid g = layout(false);
  return g.totalHeight <= controlHeight ? g : layout(true);
}

}  // namespace fotelle
