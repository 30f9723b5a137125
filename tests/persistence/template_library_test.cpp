// The template browser's views and back stack on a small library made in a
// temporary folder.

#include "persistence/template_library.h"

#include "i18n/ini_file.h"
#include "i18n/language.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// Builds the same small library for each test. Its files hold a single letter, so the tests depend
// on names and places only, never on readable pictures or projects.
class TemplateLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    // Travel/                         a category with folders (Beach, Cities)
    //   Beach.jpg  Beach/             products Postcards (picture beside it) and
    //                                 Albums (picture only inside it)
    //   Cities/Journal/               no pictures anywhere
    //   top.fcg top.jpg stray.jpg     a template at the category level, a stray picture
    for (const char* folder :
         {"Travel/Beach/Postcards/sunny_FCG", "Travel/Beach/Albums", "Travel/Cities/Journal"})
      QDir(root()).mkpath(folder);
    // Several files are here to be left out: nothumb.fcg has no picture, stray.jpg has no
    // template, and the complete pair inner.fcg and inner.jpg lies inside a project folder, where
    // it would show up if that folder were searched.
    for (const char* file :
         {"Travel/Beach.jpg", "Travel/Beach/Postcards.jpg", "Travel/Beach/Postcards/sunny.fcg",
          "Travel/Beach/Postcards/sunny.jpg", "Travel/Beach/Postcards/sunny_FCG/inner.fcg",
          "Travel/Beach/Postcards/sunny_FCG/inner.jpg", "Travel/Beach/Albums/lagoon.fcg",
          "Travel/Beach/Albums/lagoon.jpg", "Travel/Beach/Albums/nothumb.fcg", "Travel/top.fcg",
          "Travel/top.jpg", "Travel/stray.jpg"})
      test::writeFile(path(file), "x");
  }
  QString root() const { return dir_.path(); }
  QString path(const QString& relative) const { return dir_.filePath(relative); }
  // Keeps the order of the tiles, so comparing the names checks the sorting too.
  static QStringList names(const QList<TemplateTile>& tiles) {
    QStringList out;
    for (const TemplateTile& t : tiles) out << t.name;
    return out;
  }

  QTemporaryDir dir_;
  Translator english;
};

TEST_F(TemplateLibraryTest, FolderTilesByDepthWithTheirPictures) {
  // Depth 0 means the folders directly inside the given one; depth 1, further down, means the
  // folders inside those.
  const QList<TemplateTile> categories = FolderTiles(path("Travel"), 0);
  EXPECT_EQ(names(categories), (QStringList{"Beach", "Cities"}));
  EXPECT_EQ(categories[0].thumbnail, path("Travel/Beach.jpg"));
  // Cities has neither a picture beside it nor one anywhere below, and still gets a tile.
  EXPECT_EQ(categories[1].thumbnail, "") << "no picture: the default one shows";
  EXPECT_EQ(categories[0].target, path("Travel/Beach"));
  EXPECT_TRUE(categories[0].scaledPicture);

  const QList<TemplateTile> products = FolderTiles(path("Travel"), 1);
  // Sorted within each parent, with the parents in order: Beach gives Albums and Postcards, then
  // Cities gives Journal. One sort over all of them would put Journal second.
  EXPECT_EQ(names(products), (QStringList{"Albums", "Postcards", "Journal"}));
  // There is no Albums.jpg beside the folder, so the search goes inside it.
  EXPECT_EQ(products[0].thumbnail, path("Travel/Beach/Albums/lagoon.jpg")) << "first inside";
  EXPECT_EQ(products[1].thumbnail, path("Travel/Beach/Postcards.jpg")) << "beside wins";

  // A template's own project folder is no folder of the library.
  EXPECT_EQ(names(FolderTiles(path("Travel/Beach/Postcards"), 0)), QStringList());
  EXPECT_EQ(TemplateCategories(root()), QStringList{"Travel"});
}

TEST_F(TemplateLibraryTest, FolderContentsAreThumbnailsOfFoldersAndTemplates) {
  const QList<TemplateTile> tiles = FolderContents(path("Travel"));
  // A tile needs a picture that shares its name with a folder or template beside it: Beach.jpg and
  // top.jpg do. Cities has no such picture and is missing here, although FolderTiles lists it.
  EXPECT_EQ(names(tiles), (QStringList{"Beach", "top"})) << "the stray picture stands for nothing";
  EXPECT_EQ(tiles[0].kind, TemplateTile::Folder);
  EXPECT_EQ(tiles[1].kind, TemplateTile::Template);
  EXPECT_EQ(tiles[1].target, path("Travel/top.fcg"));
  EXPECT_FALSE(tiles[1].scaledPicture);
}

TEST_F(TemplateLibraryTest, TemplateTilesSearchTheWholeFolderAndFind) {
  EXPECT_EQ(names(TemplateTiles(path("Travel"), "", english)),
            (QStringList{"lagoon", "sunny", "top"}))
      << "no thumbnail, no tile; a project folder is not searched";

  // The language file translates a template's caption; Find looks at what
  // the tile shows and at the file name, case ignored.
  QDir(root()).mkpath("Languages");
  // The key is capitalised while the tile's name is sunny, and the caption must still be found.
  IniWriter de;
  de.section("String");
  de.value("Sunny", QString("Sonnig"));
  ASSERT_TRUE(de.save(path("Languages/de.ini")));
  // Built after the language file is saved, so that the file is there to read. Index 0 picks the
  // only language in the list.
  const Translator german(root(), {"de.ini"}, 0);
  struct Case {
    const char* find;
    QStringList found;
  } cases[] = {{"SUN", {"sunny"}}, {"sonnig", {"sunny"}}, {"  TOP ", {"top"}}, {"zebra", {}}};
  // SUN can match only the file name, because the caption Sonnig does not contain it; sonnig can
  // match only the caption. The spaces around TOP are dropped.
  for (const Case& c : cases)
    EXPECT_EQ(names(TemplateTiles(path("Travel"), c.find, german)), c.found) << c.find;
  EXPECT_EQ(TileCaption(TemplateTiles(path("Travel"), "sun", german)[0], german), "Sonnig");
}

// Follows the back stack by its size. The start and the products make 2, and the folder opened
// without remembering adds nothing. Categories, products and the remembered folder make 5, and the
// search goes on top of them.
TEST_F(TemplateLibraryTest, BackwardWalksAMixedStackDownToTheChooser) {
  TemplateBrowser b(path("Travel"), english);
  b.start();
  EXPECT_EQ(b.level(), TemplateBrowser::lvCategories);
  EXPECT_FALSE(b.showCategories()) << "the highlighted level does nothing";
  ASSERT_TRUE(b.showProducts());
  EXPECT_EQ(names(b.tiles()), (QStringList{"Albums", "Postcards", "Journal"}));

  // OK on a folder shows it without remembering; a double-click remembers.
  EXPECT_EQ(b.open(0, false).what, TemplateBrowser::Opening::FolderShown);
  EXPECT_EQ(b.backStack().size(), 2u);
  // Works although the last folder was never stored, and that folder must not turn up on the way
  // back.
  ASSERT_TRUE(b.showCategories());
  ASSERT_TRUE(b.showProducts());
  EXPECT_EQ(b.open(1, true).what, TemplateBrowser::Opening::FolderShown);
  EXPECT_EQ(names(b.tiles()), QStringList{"sunny"});
  EXPECT_EQ(b.level(), TemplateBrowser::lvItems) << "the highlight goes down with the user";

  EXPECT_FALSE(b.find("   ")) << "a blank Find keeps the view";
  EXPECT_EQ(b.backStack().size(), 5u);
  ASSERT_TRUE(b.find("zebra"));
  EXPECT_TRUE(b.tiles().isEmpty());
  EXPECT_EQ(b.level(), TemplateBrowser::lvNone) << "a search is no level";

  // The views in the order back() must give them, newest first. The Albums folder is absent
  // because it was opened without being remembered.
  const std::pair<QStringList, int> expected[] = {
      {{"sunny"}, TemplateBrowser::lvItems},                              // the folder
      {{"Albums", "Postcards", "Journal"}, TemplateBrowser::lvProducts},  // products
      {{"Beach", "Cities"}, TemplateBrowser::lvCategories},               // categories
      {{"Albums", "Postcards", "Journal"}, TemplateBrowser::lvProducts},
      {{"Beach", "Cities"}, TemplateBrowser::lvCategories},
  };
  for (const auto& [tiles, level] : expected) {
    ASSERT_TRUE(b.back());
    EXPECT_EQ(names(b.tiles()), tiles);
    EXPECT_EQ(b.level(), level);
  }
  // Five steps back used up everything but the first view, which stays on show.
  EXPECT_FALSE(b.back()) << "past the first view: back to the chooser";
}

// Going down from the categories highlights the products, then the items; a
// level button brings its own view back even while it is highlighted.
TEST_F(TemplateLibraryTest, TheHighlightFollowsTheUserDown) {
  TemplateBrowser b(path("Travel"), english);
  b.start();
  ASSERT_EQ(names(b.tiles()), (QStringList{"Beach", "Cities"}));
  EXPECT_EQ(b.open(0, true).what, TemplateBrowser::Opening::FolderShown);
  // Albums is missing because the contents of a folder need a picture beside each entry, and
  // Albums has one only inside.
  EXPECT_EQ(names(b.tiles()), QStringList{"Postcards"});
  EXPECT_EQ(b.level(), TemplateBrowser::lvProducts);
  // The highlight is already on the products, but the view shows those of Beach alone, so the call
  // has something to change. The second call below finds the full view in place and returns false.
  EXPECT_TRUE(b.showProducts()) << "every product, though the level shows already";
  EXPECT_EQ(names(b.tiles()), (QStringList{"Albums", "Postcards", "Journal"}));
  EXPECT_FALSE(b.showProducts());
}

// No level opens on an empty pane, and Find looks through every category.
TEST_F(TemplateLibraryTest, EmptyLevelsAreOffAndFindSearchesTheLibrary) {
  QDir(root()).mkpath("Party/Kids");
  for (const char* file : {"Party/Kids/cake.fcg", "Party/Kids/cake.jpg"})
    test::writeFile(path(file), "x");
  TemplateBrowser party(path("Party"), english);
  party.start();
  EXPECT_TRUE(party.hasLevel(TemplateBrowser::lvCategories));
  // Kids is the only folder and has none inside it, so this level would be empty.
  EXPECT_FALSE(party.hasLevel(TemplateBrowser::lvProducts)) << "no folder two levels down";
  EXPECT_TRUE(party.hasLevel(TemplateBrowser::lvItems));
  // Kids has no thumbnail of its own inside: its templates show.
  EXPECT_EQ(party.open(0, true).what, TemplateBrowser::Opening::FolderShown);
  EXPECT_EQ(names(party.tiles()), QStringList{"cake"});

  // The browser was made for Party, yet the match lies in Travel: a search starts from the folder
  // above the category.
  ASSERT_TRUE(party.find("sun"));
  EXPECT_EQ(names(party.tiles()), QStringList{"sunny"}) << "found in another category";
  EXPECT_EQ(party.open(0, true).projectFile, path("Travel/Beach/Postcards/sunny.fcg"));
}

TEST_F(TemplateLibraryTest, OpeningATemplateTileHandsItsProjectBack) {
  TemplateBrowser b(path("Travel"), english);
  b.start();
  ASSERT_TRUE(b.showItems());
  // The items are lagoon, sunny and top, so index 1 is sunny and index 2 is top.
  const TemplateBrowser::Opening opening = b.open(1, true);
  EXPECT_EQ(opening.what, TemplateBrowser::Opening::OpenTemplate);
  EXPECT_EQ(opening.projectFile, path("Travel/Beach/Postcards/sunny.fcg"));
  // Removed after the tiles were built. The browser still holds the tile, so opening has to check
  // the disk again.
  QFile::remove(path("Travel/top.fcg"));
  EXPECT_EQ(b.open(2, true).what, TemplateBrowser::Opening::Nothing) << "its project is gone";
  // Past the end of the three tiles; an index out of range is answered, not treated as an error.
  EXPECT_EQ(b.open(7, true).what, TemplateBrowser::Opening::Nothing);
}

TEST_F(TemplateLibraryTest, AFlatCategoryOpensOnItsTemplates) {
  TemplateBrowser b(path("Travel/Beach/Postcards"), english);
  // The only folder in here is sunny_FCG, which belongs to a project and does not count.
  // Categories and products are both empty, so the start falls through to the items.
  b.start();
  EXPECT_EQ(b.level(), TemplateBrowser::lvItems);
  EXPECT_EQ(names(b.tiles()), QStringList{"sunny"});
  EXPECT_FALSE(b.back());

  // A folder that does not exist behaves like an empty one.
  TemplateBrowser gone(path("Nowhere"), english);
  gone.start();
  EXPECT_TRUE(gone.tiles().isEmpty());
  EXPECT_FALSE(gone.back());
}

}  // namespace
}  // namespace fotelle
