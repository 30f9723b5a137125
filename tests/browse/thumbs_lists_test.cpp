/*
 * Checks the functions behind a thumbnail list: extension filters, identity strings, sorting,
 * captions, picture sizes and the grid. The tests work on values alone, with no window and no
 * files; caption shortening even takes its measuring function as an argument, so no font affects
 * the result. The layout test follows one chain of numbers, from thumbnail size to box, from box
 * to cell, and from cell to columns, rows and scroll position.
 */
#include "browse/thumbs_lists.h"

#include <gtest/gtest.h>

namespace fotelle {
namespace {

TEST(ThumbsListsTest, ExtensionsAndFilter) {
  struct Case {
    const char* ext;
    const char* filter;
    bool supported;
    // Independent of supported: .txt passes "*.*" though it is no picture, and .jpeg fails "*.jpg"
    // because the filter compares the extension's text, ignoring case, and not the picture type.
    bool matches;
  } cases[] = {
      {".JPG", "*.*", true, true},   {".png", "*.*", true, true},
      {".txt", "*.*", false, true},  {".msk", "*.msk", true, true},
      {".MSK", "*.msk", true, true}, {".jpg", "*.msk", true, false},
      {".jpe", "*.*", true, true},   {".frm", "*.FRM", true, true},
      {"", "*.*", false, true},      {".jpeg", "*.jpg", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSupportedExtension(c.ext), c.supported) << c.ext;
    EXPECT_EQ(MatchesFilter(c.ext, c.filter), c.matches) << c.ext << " " << c.filter;
  }
}

TEST(ThumbsListsTest, IdentityStringRunsNameDateAndSizeTogether) {
  const double date = toDays(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10)));
  // The parts have no separator: 10 milliseconds become "010" and the size 1234 follows at once,
  // giving ".0101234". The milliseconds must survive the trip through a double.
  EXPECT_EQ(IdentityString("/p/a.jpg", date, 1234), "/p/a.jpg2024-05-06 07:08:09.0101234");
  EXPECT_EQ(fromDays(date), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10)));
  EXPECT_EQ(fromDays(0), QDateTime());
}

TEST(ThumbsListsTest, NameSortIgnoresCaseAndIsStable) {
  std::vector<std::unique_ptr<TThumbEx>> items;
  // "apple.png" and "APPLE.png" are equal once case is ignored, so they must keep the order in
  // which they are added here.
  for (const char* name : {"Banana.jpg", "apple.png", "cherry.jpg", "APPLE.png", "b.gif"}) {
    items.push_back(std::make_unique<TThumbEx>());
    items.back()->name = name;
  }
  SortThumbs(items, TSortType::stNameA);
  QStringList order;
  for (auto& item : items) order << item->name;
  EXPECT_EQ(order, QStringList({"apple.png", "APPLE.png", "b.gif", "Banana.jpg", "cherry.jpg"}));
  SortThumbs(items, TSortType::stNameD);
  EXPECT_EQ(items.front()->name, "cherry.jpg");
}

TEST(ThumbsListsTest, CaptionNameWithAndWithoutExtension) {
  TThumbEx item;
  item.name = "holiday.photo.jpg";
  item.ext = ".jpg";
  EXPECT_EQ(CaptionLines(item, cap_ShowFileName | cap_ShowFileExt),
            QStringList{"holiday.photo.jpg"});
  EXPECT_EQ(CaptionLines(item, cap_ShowFileName), QStringList{"holiday.photo"});
  item.pictureWidth = 40;
  item.pictureHeight = 30;
  // 1572864 bytes, which is 1.5 times 1024 * 1024.
  item.fileSize = 3 * 1024 * 1024 / 2;
  EXPECT_EQ(CaptionLines(item, cap_ShowFileSize | cap_ShowDimensions),
            QStringList({"1.5 Mb", "40 X 30"}));
  item.fileSize = 2048;
  EXPECT_EQ(CaptionLines(item, cap_ShowFileSize | cap_ShowEXIFDateTime | cap_ShowEXIF_XPAuthor),
            QStringList({"????"
                         "/??"
                         "/??"
                         " ??:??",
                         "????", "2 Kb"}));
}

TEST(ThumbsListsTest, LongCaptionsAreShortenedBeforeTheExtension) {
  // One unit per character keeps the widths easy to follow.
  const auto width = [](const QString& s) { return int(s.size()); };
  struct Case {
    const char* line;
    const char* ext;
    int max;
    const char* expected;
  } cases[] = {
      {"short.jpg", ".jpg", 20, "short.jpg"},
      // Cut to 10 characters, then by the extension and one more, then "..".jpg.
      {"averyveryverylongname.jpg", ".jpg", 10, "avery...jpg"},
      {"averyveryverylongname", "", 10, "averyver.."},
      {"ab", "", 0, ".."},
  };
  // Without an extension, eight letters and two dots fill the 10 units exactly; a limit of 0
  // leaves just the dots.
  for (const Case& c : cases) {
    EXPECT_EQ(ShortenCaption(c.line, c.ext, c.max, width), c.expected) << c.line;
  }
}

TEST(ThumbsListsTest, DisplaySizeFitsTheThumbnailSquare) {
  struct Case {
    int w, h, t;
    QSize expected;
  } cases[] = {
      {500, 375, 79, {79, 59}},                           // 59.25
      {375, 500, 79, {59, 79}}, {50, 30, 79, {50, 30}},   // small pictures are not enlarged
      {500, 500, 79, {79, 79}}, {200, 5, 100, {100, 2}},  // 2.5 rounds to even
      {200, 7, 100, {100, 4}},                            // 3.5 rounds to even
  };
  // The two ties are needed together: rounding halves up would turn 2.5 into 3, and cutting the
  // fraction would turn 3.5 into 3.
  for (const Case& c : cases) {
    EXPECT_EQ(DisplaySize(c.w, c.h, c.t), c.expected) << c.w << "x" << c.h;
  }
}

TEST(ThumbsListsTest, BoxAndGrid) {
  TThumbsSettings s;
  s.ThumbSize = 79;
  s.ThumbsFrameSize = 2;
  s.ThumbsSpacing = 2;
  // The frame lies on both sides: 79 + 2 * 2 = 83. An 8 point caption then adds 16 to the height
  // alone.
  EXPECT_EQ(BoxSize(s, 1), QSize(83, 83));
  s.ShowCaptions = true;
  s.CaptionFontPoints = 8;
  EXPECT_EQ(BoxSize(s, 1), QSize(83, 99));

  // 10 items in a work width of 175 with cells of 87: 2 columns, 5 rows, no offset.
  const ThumbGrid g = LayoutGrid(175, 2000, 17, 10, QSize(83, 83), 2);
  // The spacing also counts on both sides: 83 + 2 * 2 = 87, and 175 holds two such cells (174).
  EXPECT_EQ(g.cellWidth, 87);
  EXPECT_EQ(g.columns, 2);
  EXPECT_EQ(g.rows, 5);
  EXPECT_EQ(g.leftOffset, 0);
  EXPECT_FALSE(g.scrollBar);
  // Item 3 is in the second column of the second row, so both coordinates are 87 + 2 = 89.
  // Scrolling by 50 moves just y, to 39.
  EXPECT_EQ(g.itemPosition(3, 2, 0), QPoint(89, 89));
  EXPECT_EQ(g.itemPosition(3, 2, 50), QPoint(89, 39));

  // Too high for the control: the scroll bar takes its width and the columns follow.
  const ThumbGrid scrolled = LayoutGrid(175 + 17, 200, 17, 10, QSize(83, 83), 2);
  // Five rows of 87 need 435, more than the height of 200, so 17 of the width of 192 goes to the
  // bar.
  EXPECT_TRUE(scrolled.scrollBar);
  EXPECT_EQ(scrolled.workWidth, 175);
  EXPECT_EQ(scrolled.columns, 2);
  // A scroll of 184 is 10 into the third row; two full rows of two items lie above it, so the
  // first index is 4.
  EXPECT_EQ(scrolled.firstVisibleIndex(2 * 87 + 10), 4);

  // Fewer items than columns: the grid is centred.
  const ThumbGrid few = LayoutGrid(400, 400, 17, 2, QSize(83, 83), 2);
  // Four cells would fit into 400, but the column count stops at the number of items; otherwise
  // the two could not be centred.
  EXPECT_EQ(few.columns, 2);
  EXPECT_EQ(few.leftOffset, (400 - 174) / 2);
  // Narrower than one cell: still one column.
  EXPECT_EQ(LayoutGrid(10, 1000, 17, 3, QSize(83, 83), 2).columns, 1);
}

}  // namespace
}  // namespace fotelle
