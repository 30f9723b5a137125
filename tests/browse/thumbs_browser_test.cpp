/*
 * Drives TThumbsBrowser over real picture files in a temporary folder, from listing through the
 * background loader to items, signals and cache records. A test writes its files, adjusts the
 * shared settings, builds a browser from them, browses, and waits for the loader before it looks
 * at the items. Tests about the cache build a second browser, or open the cache file directly, to
 * see what the first one left behind. Others change files or call the browser while it is loading
 * or watching.
 */
#include "browse/thumbs_browser.h"
#include "browse/thumbs_cache.h"
#include "browse/thumbs_lists.h"

#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"
#include "support/exif_jpeg.h"
#include "support/test_pictures.h"

#include <QtCore/qtestsupport_core.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// The fixture gives each test its own photo folder, settings and cache location. Tests change
// settings_ before they build the browser that is to use it.
class ThumbsBrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    QDir(dir_.path()).mkpath("photos");
    settings_.ThumbSize = 79;
    // The thumbnail is decoded for a box of 100 and shown in one of 79, so the two sizes can be
    // told apart.
    settings_.Buffer_ThumbSize = 100;
    settings_.ThumbsFrameSize = 2;
    settings_.ThumbsSpacing = 2;
    settings_.ShowCaptions = true;
    settings_.ThumbCaption_Settings = cap_ShowFileName | cap_ShowFileExt;
    settings_.DBActive = true;
    // SetUp creates only "photos". The cache folder does not exist yet, so a test starts without
    // records and the first cache opened has to create it.
    settings_.DBLocation = dir_.filePath("thumbdb/photodb1");
    settings_.DBTableName = "Thumb_photo";
  }
  QString photos() const { return dir_.filePath("photos"); }
  QString photo(const QString& name) const { return photos() + "/" + name; }
  void writeJpeg(const QString& name, uint32_t colour = 0xFF0000FFu, int w = 160, int h = 120) {
    test::writeFile(photo(name), encodeJpeg(Bitmap32(w, h, colour)));
  }
  static QStringList names(const std::vector<TThumbEx*>& items) {
    QStringList out;
    for (const TThumbEx* item : items) out << item->name;
    return out;
  }
  // fromCache counts as 0 or 1, so the sum is the number of items served from the cache.
  static int countFromCache(const TThumbsBrowser& b) {
    int n = 0;
    for (auto& item : b.items()) n += item->fromCache;
    return n;
  }

  // QTemporaryDir deletes its folder when the fixture is destroyed. A browser local to a test body
  // is gone by then, so its cache file is no longer in use.
  QTemporaryDir dir_;
  TThumbsSettings settings_;
};

// Order ignores case: "apple.png" comes before "Banana.JPG", although 'B' sorts before 'a' by
// character code. Even "*.*" leaves out "noext", which holds a valid JPEG, because files are
// chosen by extension and not by content.
TEST_F(ThumbsBrowserTest, ShowsSupportedFilesSortedAndFiltered) {
  writeJpeg("Banana.JPG");
  test::writeFile(photo("apple.png"), encodePng(Bitmap32(30, 20, 0xFF00FF00u)));
  test::writeFile(photo("notes.txt"), "words");
  writeJpeg("heart.msk");
  writeJpeg("noext");

  struct Case {
    const char* filter;
    QStringList expected;
  } cases[] = {
      {"*.*", {"apple.png", "Banana.JPG", "heart.msk"}},
      {"*.msk", {"heart.msk"}},
      {"*.JPG", {"Banana.JPG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    settings_.Filter = c.filter;
    TThumbsBrowser browser(settings_);
    browser.BrowseFolder(photos());
    ASSERT_TRUE(browser.waitForLoader(30000));
    EXPECT_EQ(names(browser.visibleItems()), c.expected);
    for (TThumbEx* item : browser.visibleItems()) {
      EXPECT_TRUE(item->loaded);
      EXPECT_FALSE(item->failed);
      EXPECT_FALSE(item->thumb.empty());
      EXPECT_EQ(item->captions, QStringList{item->name});
      // The box is 79 + 4 = 83 wide. The sizes set in SetUp decide it, so a change there moves
      // this number too.
      EXPECT_EQ(item->boxWidth, 83);
      EXPECT_EQ(item->path, QDir::cleanPath(photos()) + "/");
    }
  }
}

TEST_F(ThumbsBrowserTest, AMissingFolderIsIgnored) {
  writeJpeg("a.jpg");
  TThumbsBrowser browser(settings_);
  browser.BrowseFolder(photos());
  browser.waitForLoader(30000);
  // A folder that does not exist must leave the present items and the folder list untouched rather
  // than empty them.
  browser.BrowseFolder(dir_.filePath("no such folder"));
  EXPECT_EQ(browser.items().size(), 1u);
  EXPECT_EQ(browser.folders(), QStringList{QDir::cleanPath(photos()) + "/"});
}

// The first browser fills the cache and is destroyed at the end of its block, so the second one
// can find the thumbnails only in the file.
TEST_F(ThumbsBrowserTest, ASecondVisitComesFromTheCache) {
  for (int i = 0; i < 6; ++i) writeJpeg(QString("p%1.jpg").arg(i), 0xFF000000u + uint32_t(i * 40));
  {
    TThumbsBrowser browser(settings_);
    browser.BrowseFolder(photos());
    ASSERT_TRUE(browser.waitForLoader(30000));
    EXPECT_EQ(countFromCache(browser), 0);
  }
  // Spoil every picture while keeping its date and size, so that only the
  // cache can still show it.
  for (int i = 0; i < 6; ++i) {
    const QString path = photo(QString("p%1.jpg").arg(i));
    const QFileInfo info(path);
    // The date is taken before the file is opened, because opening with WriteOnly truncates the
    // file and so changes its date.
    const QDateTime date = info.lastModified();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(int(info.size()), 'x'));
    // Buffered bytes must reach the file before the date is set back; written later, at closing,
    // they would give it a new date again.
    f.flush();
    f.setFileTime(date, QFileDevice::FileModificationTime);
  }
  TThumbsBrowser browser(settings_);
  browser.BrowseFolder(photos());
  ASSERT_TRUE(browser.waitForLoader(30000));
  // The files hold nothing but 'x' by now, so an item that was decoded instead of found would be
  // marked failed. The width of 160 can come only from the record.
  EXPECT_EQ(countFromCache(browser), 6);
  for (auto& item : browser.items()) {
    EXPECT_FALSE(item->failed);
    EXPECT_EQ(item->pictureWidth, 160);
  }
}

// Each browser here is a new run of the program over the same cache file.
TEST_F(ThumbsBrowserTest, RecordsOfFilesGoneOrChangedBetweenRunsArePruned) {
  writeJpeg("keep.jpg");
  writeJpeg("change.jpg", 0xFF0000FFu);
  writeJpeg("gone.jpg");
  writeJpeg("mask.msk");  // shown only by the first run's filter
  {
    TThumbsBrowser browser(settings_);
    browser.BrowseFolder(photos());
    ASSERT_TRUE(browser.waitForLoader(30000));
  }
  ASSERT_TRUE(QFile::remove(photo("gone.jpg")));
  // Both the size and the date change, so the new file gets another identity and the record of the
  // old content no longer matches it.
  writeJpeg("change.jpg", 0xFFFF0000u, 200, 100);
  QFile changed(photo("change.jpg"));
  ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
  // A date one hour ahead differs for certain, even when both writes fall within the same tick of
  // the file system's clock.
  changed.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                      QFileDevice::FileModificationTime);
  changed.close();
  // The second run does not list "mask.msk", yet the file still exists. Pruning has to go by what
  // is on disk, not by what the filter shows.
  settings_.Filter = "*.jpg";
  {
    TThumbsBrowser browser(settings_);
    browser.BrowseFolder(photos());
    ASSERT_TRUE(browser.waitForLoader(30000));
    EXPECT_EQ(names(browser.visibleItems()), (QStringList{"change.jpg", "keep.jpg"}));
  }
  // keep, the new change and the mask another filter shows; not the old
  // change nor the deleted file.
  ThumbsCache cache(settings_.DBLocation, settings_.DBTableName);
  // The first run leaves four records: keep, change, gone and mask. The second drops two (gone and
  // the old change) and adds one (the new change): 4 - 2 + 1 = 3.
  EXPECT_EQ(cache.recordCount(), 3);
}

TEST_F(ThumbsBrowserTest, TheCacheStaysWithinItsSizeOldestFirst) {
  for (int i = 0; i < 6; ++i) writeJpeg(QString("p%1.jpg").arg(i), 0xFF000000u + uint32_t(i * 40));
  // The bytes of all six thumbnails together, measured rather than assumed, since their encoded
  // size is not fixed.
  int64_t all = 0;
  {
    TThumbsBrowser browser(settings_);
    browser.BrowseFolder(photos());
    ASSERT_TRUE(browser.waitForLoader(30000));
    ThumbsCache cache(settings_.DBLocation, settings_.DBTableName);
    all = cache.thumbBytes();
    ASSERT_EQ(cache.recordCount(), 6);
  }
  // A bound of about three thumbnails, met when the next folder is browsed.
  QDir(dir_.path()).mkpath("other");
  test::writeFile(dir_.filePath("other/new.jpg"), encodeJpeg(Bitmap32(160, 120, 0xFF00FF00u)));
  settings_.DBMaxBytes = all / 2;
  TThumbsBrowser browser(settings_);
  browser.BrowseFolder(dir_.filePath("other"));
  ASSERT_TRUE(browser.waitForLoader(30000));
  ThumbsCache cache(settings_.DBLocation, settings_.DBTableName);
  EXPECT_LE(cache.thumbBytes(), all / 2);
  // The bound is in bytes and the thumbnails may differ in size, so the exact count is left open.
  // At least two records shows that the cache was trimmed and not simply emptied.
  EXPECT_GE(cache.recordCount(), 2);
  // The newest record, the one just made, is kept.
  TThumbEx item;
  // FillFileFacts yields the same identity string that the browser stored the record under,
  // without loading the picture.
  FillFileFacts(item, QFileInfo(dir_.filePath("other/new.jpg")));
  EXPECT_TRUE(cache.find(item.idString).has_value());
}

TEST_F(ThumbsBrowserTest, ReloadKeepsUpdatesAddsAndDrops) {
  writeJpeg("keep.jpg");
  writeJpeg("change.jpg", 0xFF0000FFu);
  writeJpeg("gone.jpg");
  TThumbsBrowser browser(settings_);
  browser.BrowseFolder(photos());
  ASSERT_TRUE(browser.waitForLoader(30000));
  ASSERT_EQ(browser.items().size(), 3u);
  // This pointer is used again after the reload, so ReloadFolders has to keep the same cache
  // object.
  ThumbsCache* cache = browser.cache();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->recordCount(), 3);
  // Gives the address of the item itself, or null when no item has that name. The addresses taken
  // before the reload are compared later to see whether an item was kept or replaced.
  auto find = [&](const QString& name) -> TThumbEx* {
    for (auto& item : browser.items())
      if (item->name == name) return item.get();
    return nullptr;
  };
  TThumbEx* kept = find("keep.jpg");
  TThumbEx* changed = find("change.jpg");
  // Copied as strings now: the reload updates the changed item in place and drops the deleted one,
  // so neither could be asked afterwards.
  const QString oldChangedId = changed->idString;
  const QString goneId = find("gone.jpg")->idString;

  writeJpeg("change.jpg", 0xFFFF0000u, 120, 160);  // new content, size and date
  QFile f(photo("change.jpg"));
  f.open(QIODevice::ReadWrite);
  f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  f.close();
  QFile::remove(photo("gone.jpg"));
  writeJpeg("Added.jpg");

  browser.ReloadFolders();
  ASSERT_TRUE(browser.waitForLoader(30000));
  EXPECT_EQ(names(browser.visibleItems()), QStringList({"Added.jpg", "change.jpg", "keep.jpg"}));
  EXPECT_EQ(find("keep.jpg"), kept);       // the same item, not loaded again
  EXPECT_EQ(find("change.jpg"), changed);  // updated in place
  EXPECT_NE(changed->idString, oldChangedId);
  EXPECT_EQ(changed->pictureWidth, 120);
  // The new identity has no record yet, so the picture must have been decoded.
  EXPECT_FALSE(changed->fromCache);
  EXPECT_FALSE(cache->find(oldChangedId));
  EXPECT_FALSE(cache->find(goneId));
  EXPECT_TRUE(cache->find(changed->idString));
  // The three are keep, the new change and Added; the two old records looked up above are gone.
  EXPECT_EQ(cache->recordCount(), 3);
}

// The shown folder is watched: files copied in, renamed and deleted by
// another program show without anything asked of the browser.
TEST_F(ThumbsBrowserTest, TheShownFolderIsFollowed) {
  writeJpeg("first.jpg");
  TThumbsBrowser browser(settings_);
  browser.BrowseFolder(photos());
  ASSERT_TRUE(browser.waitForLoader(30000));
  // qWaitFor runs the event loop while it polls. Change notices and loader results arrive through
  // that loop, so a plain sleep would never see them. It returns as soon as the names match and
  // gives up after 10 seconds.
  const auto shows = [&](const QStringList& expected) {
    return QTest::qWaitFor([&] { return names(browser.visibleItems()) == expected; }, 10000);
  };
  writeJpeg("second.jpg");
  EXPECT_TRUE(shows({"first.jpg", "second.jpg"})) << "a file added";
  // The new name sorts after "second.jpg", so the renamed file has to move to the other end of the
  // list as well.
  ASSERT_TRUE(QFile::rename(photo("first.jpg"), photo("third.jpg")));
  EXPECT_TRUE(shows({"second.jpg", "third.jpg"})) << "a file renamed";
  QFile::remove(photo("second.jpg"));
  EXPECT_TRUE(shows({"third.jpg"})) << "a file deleted";
}

// One file is cut short, one has only the start of a signature and one is empty. The good "e.jpg"
// comes after them, so it shows that a failure does not end the loading.
TEST_F(ThumbsBrowserTest, DamagedFilesGetAPlaceholderAndLoadingGoesOn) {
  writeJpeg("a.jpg");
  test::writeFile(photo("b.jpg"), encodeJpeg(Bitmap32(160, 120, 0xFF00FF00u)).left(300));
  test::writeFile(photo("c.png"), "\x89PNG but nothing else");
  test::writeFile(photo("d.gif"), QByteArray());
  writeJpeg("e.jpg");
  TThumbsBrowser browser(settings_);
  browser.BrowseFolder(photos());
  ASSERT_TRUE(browser.waitForLoader(30000));
  QStringList failed;
  for (TThumbEx* item : browser.visibleItems()) {
    // loaded means that the loader is done with the item, not that it succeeded; a failed item has
    // both flags set.
    EXPECT_TRUE(item->loaded);
    EXPECT_FALSE(item->thumb.empty());
    if (item->failed) failed << item->name;
  }
  EXPECT_EQ(failed, QStringList({"b.jpg", "c.png", "d.gif"}));
  EXPECT_EQ(browser.cache()->recordCount(), 2);  // placeholders are not kept
}

TEST_F(ThumbsBrowserTest, AddFileLoadsAtOnceAtTheEnd) {
  writeJpeg("b.jpg");
  writeJpeg("c.jpg");
  TThumbsBrowser browser(settings_);
  // There is no wait here on purpose: AddFile has to work while the loader may still be busy with
  // the other two.
  browser.BrowseFolder(photos());
  writeJpeg("a.jpg");
  browser.AddFile(photo("a.jpg"));
  // Loaded on this thread, before the loader has delivered anything else.
  ASSERT_FALSE(browser.items().empty());
  EXPECT_EQ(browser.items().back()->name, "a.jpg");
  EXPECT_TRUE(browser.items().back()->loaded);
  ASSERT_TRUE(browser.waitForLoader(30000));
  // An added file keeps its place at the end, although "a.jpg" would come first by name.
  EXPECT_EQ(names(browser.visibleItems()), QStringList({"b.jpg", "c.jpg", "a.jpg"}));
  browser.AddFile(photo("missing.jpg"));
  EXPECT_EQ(browser.items().size(), 3u);
}

TEST_F(ThumbsBrowserTest, ClearThumbsEmptiesEverything) {
  writeJpeg("a.jpg");
  TThumbsBrowser browser(settings_);
  browser.BrowseFolder(photos());
  browser.selectOnly(0);
  EXPECT_EQ(browser.selection().size(), 1u);
  // With false the items and the selection go but the folder list stays, which is what lets
  // ReloadFolders bring the picture back. With true the folders are forgotten as well.
  browser.ClearThumbs(false);
  EXPECT_TRUE(browser.items().empty());
  EXPECT_TRUE(browser.visibleItems().empty());
  EXPECT_TRUE(browser.selection().empty());
  EXPECT_EQ(browser.folders().size(), 1);
  browser.ReloadFolders();
  browser.waitForLoader(30000);
  EXPECT_EQ(browser.items().size(), 1u);
  browser.ClearThumbs(true);
  EXPECT_TRUE(browser.folders().isEmpty());
}

TEST_F(ThumbsBrowserTest, ResultsArriveAsSignalsWithVisibleItemsFirst) {
  // Two digits with a leading zero make the name order equal the number order; without them "p10"
  // would come before "p2".
  for (int i = 0; i < 12; ++i) writeJpeg(QString("p%1.jpg").arg(i, 2, 10, QChar('0')));
  settings_.LoaderThreads = 1;  // one worker, so the order is exact
  TThumbsBrowser browser(settings_);
  std::vector<int> order;
  bool finished = false;
  QObject::connect(&browser, &TThumbsBrowser::thumbLoaded,
                   [&](int index) { order.push_back(index); });
  QObject::connect(&browser, &TThumbsBrowser::OnfinishedLoading, [&] { finished = true; });
  // Lists the folder without loading anything yet (a browse stopped at once),
  // then the widget scrolls to item 8 and the loader starts there.
  browser.BrowseFolder(photos());
  browser.ClearThumbs(false);
  browser.ReloadFolders();
  browser.stopLoader();
  // Some items may have been loaded before the stop. Marking all of them as not loaded, and
  // emptying the recorded order, makes the next start cover all 12.
  for (auto& item : browser.items()) item->loaded = false;
  order.clear();
  browser.setFirstVisibleIndex(8);
  browser.sizeChanged();
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 30000));
  // Loading runs from the first visible item to the end, 8 to 11, then wraps round to 0 to 7, and
  // each item is reported once.
  EXPECT_EQ(order, std::vector<int>({8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7}));
}

// Folder changes, clears, resizes and destruction while the loader runs, over
// and over: nothing may crash, leak or race (run under ThreadSanitizer too).
TEST_F(ThumbsBrowserTest, StopsCleanlyAtAnyMoment) {
  QDir(dir_.path()).mkpath("other");
  for (int i = 0; i < 16; ++i) {
    writeJpeg(QString("p%1.jpg").arg(i), 0xFF000000u + uint32_t(i), 640, 480);
    test::writeFile(dir_.filePath(QString("other/o%1.jpg").arg(i)),
                    encodeJpeg(Bitmap32(480, 640, 0xFF00FF00u)));
  }
  const QString other = dir_.filePath("other");
  for (int round = 0; round < 12; ++round) {
    // Held by pointer so that the browser can be destroyed at a chosen moment inside the round.
    auto browser = std::make_unique<TThumbsBrowser>(settings_);
    int loaded = 0;
    QObject::connect(browser.get(), &TThumbsBrowser::thumbLoaded, [&](int) { ++loaded; });
    browser->BrowseFolder(round % 2 ? photos() : other);
    QCoreApplication::processEvents();
    // The second browse starts without waiting for the first, so the loader has to give up one
    // folder for the other.
    browser->BrowseFolder(round % 2 ? other : photos());
    browser->setFirstVisibleIndex(round % 16);
    // Twelve rounds take each of the four ways three times. ClearThumbs gets rounds 0, 4 and 8, of
    // which only round 0 divides by 3 and so forgets the folders too.
    switch (round % 4) {
      case 0:
        browser->ClearThumbs(round % 3 == 0);
        break;
      case 1:
        browser->sizeChanged();
        break;
      case 2:
        browser->ReloadFolders();
        break;
      default:
        break;  // destroyed while loading
    }
    QCoreApplication::processEvents();
    // Only rounds 2, 6 and 10 end with a reload, after which the full set of items is expected.
    // The others are torn down wherever they happen to be.
    if (round % 4 == 2) {
      ASSERT_TRUE(browser->waitForLoader(30000));
      for (TThumbEx* item : browser->visibleItems()) {
        EXPECT_TRUE(item->loaded);
        EXPECT_FALSE(item->failed);
      }
    }
    browser.reset();
    QCoreApplication::processEvents();  // queued deliveries of a dead browser are dropped
  }
}

}  // namespace
}  // namespace fotelle
