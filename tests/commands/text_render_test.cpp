/*
 * Checks how a text page's settings become a picture. InsertionRenderInput and RerenderInput turn
 * a page into a TextRenderInput, and RenderText draws that input as a Bitmap32. The drawing tests
 * vary a few settings of a small base input and compare sizes, whole pictures or the ink box that
 * inkOf measures, so no stored reference pictures are needed. Colours go in with red in the low
 * byte and come out as ARGB. Limits are loose where a result depends on the shape of the font.
 */
#include "commands/text_render.h"

#include "imaging/picture_file.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace fotelle {
namespace {

// The box around the pixels at least half covered; empty when there are none.
struct Ink {
  // Starting right and bottom at -1 lets the first inked pixel win the max in inkOf, even at
  // column or row 0.
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  int64_t pixels = 0;
  bool empty() const { return pixels == 0; }
};

// Scans the rows from fromY up to but not including toY; a negative toY means down to the last
// row. Left and top start one past the picture so that the first hit lowers them, which means the
// edges of an empty result are meaningless and callers check empty() or pixels first.
Ink inkOf(const Bitmap32& b, int fromY = 0, int toY = -1) {
  if (toY < 0) toY = b.height();
  Ink ink;
  ink.left = b.width();
  ink.top = b.height();
  for (int y = fromY; y < toY; ++y) {
    for (int x = 0; x < b.width(); ++x) {
      // Half coverage is the cut, so the faint antialiased fringe of a letter does not widen the
      // box.
      if (alphaOf(b.pixel(x, y)) < 128) continue;
      ++ink.pixels;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

// The base input of the drawing tests. What is not set here keeps the defaults of TextRenderInput,
// so a test states just the settings it is about.
TextRenderInput textInput(const QString& text, int size = 100) {
  TextRenderInput input;
  input.text = text;
  input.family = QStringLiteral("DejaVu Sans");
  input.size = size;
  input.color = 0x00603010;  // dark blue, to be seen in the saved pictures
  return input;
}

// Pictures for a person to look at; the tests do not read them back.
void saveForLooking(const QString& name, const Bitmap32& picture) {
  // The macro has to expand to a string literal, because it is joined with "/text" at compile
  // time.
  const QString folder = QStringLiteral(FOTELLE_TEST_OUTPUT "/text");
  QDir().mkpath(folder);
  picture.image().save(folder + "/" + name + ".png");
}

// Zero and negative numbers parse successfully: the parser judges the form of the text, not
// whether the size is usable. A nullopt means that the text is no whole number.
TEST(ParseTextSize, AcceptsTrimmedIntegersOnly) {
  const struct {
    const char* text;
    std::optional<int> size;
  } cases[] = {
      {"200", 200},
      {"  48 ", 48},
      {"0", 0},
      {"-3", -3},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"12px", std::nullopt},
      {"1.5", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseTextSize(QString::fromLatin1(c.text)), c.size) << c.text;
}

TextPageState samplePage() {
  TextPageState page;
  page.text = QStringLiteral("one\r\ntwo");
  page.fontFamily = QStringLiteral("DejaVu Serif");
  page.sizeText = QStringLiteral("72");
  page.color = 0x00123456;
  page.style = kTextBold | kTextItalic;
  // Differs from the alignments the two builders are expected to give, 0 for insertion and 1 for
  // the rerender, so a value copied from the page by mistake would show.
  page.paraAlign = 2;
  page.outlineOn = true;
  page.outlineColor = 0x00654321;
  page.outlineWidth = 7;
  page.textureOn = true;
  page.textureFile = QStringLiteral("/tiles/wood.png");
  return page;
}

TEST(TextInputs, InsertionDrawsThePageNearAligned) {
  // The size is handed over as a number next to the page, whose own size is still unparsed text.
  const TextRenderInput input = InsertionRenderInput(samplePage(), 72);
  TextRenderInput expected;
  expected.text = QStringLiteral("one\r\ntwo");
  expected.family = QStringLiteral("DejaVu Serif");
  expected.style = kTextBold | kTextItalic;
  expected.size = 72;
  // The page says 2, yet a new text is drawn with 0.
  expected.paraAlign = 0;
  expected.color = 0x00123456;
  expected.outlineOn = true;
  expected.outlineColor = 0x00654321;
  expected.outlineWidth = 7;
  expected.textureFile = QStringLiteral("/tiles/wood.png");
  EXPECT_EQ(input, expected);
}

// Font, style, size, alignment and flips are arguments that win over the page. The page's bold
// italic, for example, must give way to the underline passed here.
TEST(TextInputs, RerenderKeepsTheLayersFontAlignmentAndFlips) {
  const TextRenderInput input =
      RerenderInput(samplePage(), QStringLiteral("Layer Font"), kTextUnderline, 40, 1, true, false);
  EXPECT_EQ(input.family, QStringLiteral("Layer Font"));
  EXPECT_EQ(input.style, kTextUnderline);
  EXPECT_EQ(input.size, 40);
  EXPECT_EQ(input.paraAlign, 1);
  EXPECT_TRUE(input.flipH);
  EXPECT_FALSE(input.flipV);
  // The look comes from the page.
  EXPECT_EQ(input.text, QStringLiteral("one\r\ntwo"));
  EXPECT_EQ(input.color, 0x00123456);
  EXPECT_EQ(input.outlineWidth, 7);
}

TEST(TextInputs, TextureOnlyWhenSwitchedOnAndChosen) {
  const struct {
    bool on;
    const char* file;
    const char* expected;
  } cases[] = {{true, "/t.png", "/t.png"}, {false, "/t.png", ""}, {true, "", ""}, {false, "", ""}};
  // Both builders run through the same table, so the texture rule cannot come to differ between
  // inserting a text and drawing it again.
  for (const auto& c : cases) {
    TextPageState page = samplePage();
    page.textureOn = c.on;
    page.textureFile = QString::fromLatin1(c.file);
    EXPECT_EQ(InsertionRenderInput(page, 10).textureFile, QString::fromLatin1(c.expected))
        << c.on << " " << c.file;
    EXPECT_EQ(RerenderInput(page, {}, 0, 10, 0, false, false).textureFile,
              QString::fromLatin1(c.expected));
  }
}

TEST(RenderText, EmptyTextGivesATransparentDefaultPicture) {
  for (uint8_t style : {uint8_t(0), kTextItalic}) {
    TextRenderInput input = textInput({});
    input.style = style;
    // With no letters there is nothing to outline, so the picture must stay blank even with the
    // outline on.
    input.outlineOn = true;
    const Bitmap32 picture = RenderText(input);
    EXPECT_EQ(picture.width(), 200);
    EXPECT_EQ(picture.height(), 200);
    EXPECT_EQ(picture.drawMode, DrawMode::dmBlend);
    EXPECT_EQ(picture.image().format(), QImage::Format_ARGB32);
    EXPECT_TRUE(inkOf(picture).empty());
    // Stricter than the ink check, which would let pixels below half coverage pass: here the
    // colour bits have to be zero too.
    EXPECT_EQ(picture.pixel(100, 100), 0u);
  }
}

TEST(RenderText, LinesAddUpInHeightAndTheWidestSetsTheWidth) {
  const Bitmap32 one = RenderText(textInput(QStringLiteral("Hello")));
  const Bitmap32 two = RenderText(textInput(QStringLiteral("Hello\r\nHi")));
  const Bitmap32 twoLf = RenderText(textInput(QStringLiteral("Hello\nHi")));
  const Bitmap32 blankBetween = RenderText(textInput(QStringLiteral("Hello\r\n\r\nHi")));
  EXPECT_EQ(two.width(), one.width());
  // One pixel of tolerance leaves room for rounding a fractional line height. A blank line counts
  // as a full line, hence three heights below.
  EXPECT_NEAR(two.height(), 2 * one.height(), 1);
  EXPECT_NEAR(blankBetween.height(), 3 * one.height(), 1);
  EXPECT_EQ(twoLf, two);
  // Text at about the requested em size: a line is a little over one em tall.
  EXPECT_GT(one.height(), 100);
  EXPECT_LT(one.height(), 150);
  EXPECT_GT(one.width(), 200);
  // An empty line has no width, so a text of empty lines still has the default width.
  EXPECT_EQ(RenderText(textInput(QStringLiteral("\r\n"))).width(), 200);
}

TEST(RenderText, TrailingBlanksWidenThePicture) {
  const Bitmap32 bare = RenderText(textInput(QStringLiteral("Hi")));
  const Bitmap32 blanks = RenderText(textInput(QStringLiteral("Hi   ")));
  // Three blanks at size 100 must add more than 50 pixels, while the ink stays in the same
  // columns.
  EXPECT_GT(blanks.width(), bare.width() + 50);
  const Ink a = inkOf(bare), b = inkOf(blanks);
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.right, b.right);
}

TEST(RenderText, ItalicIsWiderAndSlanted) {
  TextRenderInput input = textInput(QStringLiteral("Hello"));
  const Bitmap32 upright = RenderText(input);
  input.style = kTextItalic;
  const Bitmap32 italic = RenderText(input);
  EXPECT_GT(italic.width(), upright.width());
  saveForLooking(QStringLiteral("italic"), italic);
  // The H's stem leans: its left edge is further right at the top than at the foot.
  const Ink ink = inkOf(italic);
  // The end row is exclusive, so this takes the top three rows of ink and the next strip the
  // lowest four.
  const Ink top = inkOf(italic, ink.top, ink.top + 3);
  const Ink foot = inkOf(italic, ink.bottom - 3, ink.bottom + 1);
  EXPECT_GT(top.left, foot.left + 5);
}

TEST(RenderText, BoldAndUnderlineChangeTheInk) {
  TextRenderInput input = textInput(QStringLiteral("nun"));
  const Ink plain = inkOf(RenderText(input));
  input.style = kTextBold;
  // Bold has to add more than a quarter to the inked pixels; a slight change from antialiasing
  // would not be enough.
  EXPECT_GT(inkOf(RenderText(input)).pixels, plain.pixels * 5 / 4);
  input.style = kTextUnderline;
  const Ink underlined = inkOf(RenderText(input));
  // The letters of "nun" have no descenders, so their ink ends near the baseline and an underline
  // must reach clearly below it.
  EXPECT_GT(underlined.bottom, plain.bottom + 3);

  input.text = QStringLiteral("Under lined");
  input.style = kTextUnderline | kTextBold;
  input.outlineOn = true;
  input.outlineColor = 0x0000A0FF;  // orange
  input.outlineWidth = 6;
  saveForLooking(QStringLiteral("underline-bold-outline"), RenderText(input));
}

TEST(RenderText, ColourIsTheSettingsColourFullyOpaque) {
  // The full block character gives a large solid area, with few edge pixels compared with its
  // inside.
  TextRenderInput input = textInput(QStringLiteral("\u2588"));
  input.color = 0x000000FF;  // red in the low byte
  const Bitmap32 picture = RenderText(input);
  int64_t solid = 0;
  for (uint32_t p : test::pixelsOf(picture)) {
    // Partly covered edge pixels are left out, as their alpha varies. The rest must be exactly
    // opaque red: 0x000000FF in the settings becomes 0xFFFF0000 in ARGB.
    if (alphaOf(p) != 255) continue;
    ++solid;
    ASSERT_EQ(p, 0xFFFF0000u);
  }
  // Keeps the loop above from passing just because it found no opaque pixel to compare.
  EXPECT_GT(solid, 2000);
}

TEST(RenderText, ParagraphAlignmentPlacesTheShortLine) {
  const QString text = QStringLiteral("WWWWWW\r\nii");
  const int shortWidth = RenderText(textInput(QStringLiteral("ii"))).width();
  int nearLeft = 0;
  // Alignment 0 has to come first: it measures nearLeft, the gap before the first "i", which the
  // other two add to their offset.
  for (uint8_t align : {0, 1, 2}) {
    TextRenderInput input = textInput(text);
    input.paraAlign = align;
    const Bitmap32 picture = RenderText(input);
    const int width = picture.width();
    // Both lines are equally tall, so the lower half of the picture holds the short one alone.
    const Ink second = inkOf(picture, picture.height() / 2);
    ASSERT_FALSE(second.empty());
    // The short line's measured width is within a pixel of its picture's width.
    const double offset = align == 0   ? 0.0
                          : align == 1 ? (width - shortWidth + 0.5) / 2.0
                                       : width - shortWidth + 0.5;
    if (align == 0) nearLeft = second.left;
    EXPECT_NEAR(second.left, nearLeft + offset, 2.0) << int(align);
    if (align == 1) saveForLooking(QStringLiteral("centred-two-lines"), picture);
    // The long line fills the width whatever the alignment.
    EXPECT_EQ(picture.width(), RenderText(textInput(QStringLiteral("WWWWWW"))).width());
  }
}

TEST(RenderText, OutlineShowsHalfThePenAroundTheLetters) {
  // The blanks on both sides leave room for the outline, because the picture does not grow when an
  // outline is switched on.
  TextRenderInput input = textInput(QStringLiteral(" H "), 200);
  input.color = 0x00FFFFFF;
  const Bitmap32 plain = RenderText(input);
  input.outlineOn = true;
  input.outlineColor = 0x00FF0000;  // blue
  input.outlineWidth = 20;
  const Bitmap32 outlined = RenderText(input);
  saveForLooking(QStringLiteral("outline"), outlined);
  EXPECT_EQ(outlined.width(), plain.width());
  EXPECT_EQ(outlined.height(), plain.height());

  const Ink a = inkOf(plain), b = inkOf(outlined);
  // A pen of 20 is centred on the letter's edge, so 10 pixels of it show outside on each side.
  EXPECT_NEAR(a.left - b.left, 10, 1.5);
  EXPECT_NEAR(b.right - a.right, 10, 1.5);
  EXPECT_NEAR(a.top - b.top, 10, 1.5);
  EXPECT_NEAR(b.bottom - a.bottom, 10, 1.5);
  // Across the left stem: outline outside, the fill inside.
  const int y = a.top + (a.bottom - a.top) / 4;
  EXPECT_EQ(outlined.pixel(a.left - 5, y), 0xFF0000FFu);
  // The pen also covers 10 pixels inside the edge. Finding the white fill 5 pixels in shows that
  // the fill lies over the outline's inner half.
  EXPECT_EQ(outlined.pixel(a.left + 5, y), 0xFFFFFFFFu);
  EXPECT_EQ(plain.pixel(a.left - 5, y), 0u);
}

TEST(RenderText, TextureFillsTheLettersWithMirroredTiles) {
  // The folder is deleted when this object goes out of scope, so the drawing that reads the tile
  // has to happen before the test ends.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Bitmap32 texture = test::noisePicture(16, 12, 7, true);
  const QString path = dir.filePath("tile.png");
  SavePngFile(path, texture);

  TextRenderInput input = textInput(QStringLiteral("\u2588\u2588\u2588"), 100);
  input.textureFile = path;
  const Bitmap32 picture = RenderText(input);
  saveForLooking(QStringLiteral("texture-blocks"), picture);
  int64_t solid = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const uint32_t p = picture.pixel(x, y);
      if (alphaOf(p) != 255) continue;
      ++solid;
      const int tx = x % 32, ty = y % 24;
      // The tiling starts at the picture's top-left corner, not at the letter, and every second
      // tile is mirrored, giving a period of 32 by 24. Column 15 reads tile column 15, column 16
      // reads 31 - 16 = 15 again, and column 31 reads 0.
      const uint32_t expected = texture.pixel(tx < 16 ? tx : 31 - tx, ty < 12 ? ty : 23 - ty);
      ASSERT_EQ(p, expected) << x << "," << y;
    }
  }
  EXPECT_GT(solid, 5000);

  // A texture with an outline, for looking at.
  input.text = QStringLiteral("Tiled");
  input.size = 160;
  input.outlineOn = true;
  input.outlineWidth = 8;
  saveForLooking(QStringLiteral("texture-outline"), RenderText(input));
}

TEST(RenderText, UnreadableTextureFallsBackToTheColour) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString garbage = dir.filePath("broken.png");
  test::writeFile(garbage, QByteArray("not a picture at all"));
  const QString wrongKind = dir.filePath("tile.txt");
  test::writeFile(wrongKind, QByteArray("text"));

  TextRenderInput input = textInput(QStringLiteral("Ab"));
  input.color = 0x0000FF00;
  const Bitmap32 plain = RenderText(input);
  // A file that is not there, broken content under a picture's name, a text file and a folder must
  // all give the same picture as no texture at all.
  for (const QString& file : {dir.filePath("missing.png"), garbage, wrongKind, dir.path()}) {
    input.textureFile = file;
    EXPECT_EQ(RenderText(input), plain) << file.toStdString();
  }
}

TEST(RenderText, MissingFamilyFallsBackToSansSerif) {
  TextRenderInput input = textInput(QStringLiteral("Fallback"));
  input.family = QStringLiteral("No Such Family 4711");
  const Bitmap32 missing = RenderText(input);
  EXPECT_FALSE(inkOf(missing).empty());
  input.family.clear();
  // An empty family and two different unknown names have to end at the same font, so the pictures
  // are compared whole.
  EXPECT_EQ(RenderText(input), missing);
  input.family = QStringLiteral("Another Missing One");
  EXPECT_EQ(RenderText(input), missing);
}

TEST(RenderText, InstalledFamilyIsFoundWhateverItsCase) {
  if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Serif")))
    GTEST_SKIP() << "DejaVu Serif is not installed";
  TextRenderInput input = textInput(QStringLiteral("Serif"));
  input.family = QStringLiteral("DejaVu Serif");
  const Bitmap32 serif = RenderText(input);
  input.family = QStringLiteral("dejavu serif");
  EXPECT_EQ(RenderText(input), serif);
  input.family = QStringLiteral("No Such Family 4711");
  // Without this the comparison above would also hold if both spellings had fallen back to the
  // same default font.
  EXPECT_NE(RenderText(input), serif);
}

// Fonts that several foundries ship are listed as "Z003 [urw]"; a text
// names its font without the foundry and still gets it.
TEST(RenderText, FamilyListedWithItsFoundryIsFoundByItsName) {
  QString family;
  // Cuts the name at the first " [", so "Z003 [urw]" becomes "Z003". With several such families
  // the last one listed is used.
  for (const QString& listed : QFontDatabase::families())
    if (listed.contains(QStringLiteral(" ["))) family = listed.section(QStringLiteral(" ["), 0, 0);
  if (family.isEmpty()) GTEST_SKIP() << "no family is listed with its foundry here";
  TextRenderInput input = textInput(QStringLiteral("Foundry"));
  input.family = family;
  const Bitmap32 named = RenderText(input);
  input.family = QStringLiteral("No Such Family 4711");
  EXPECT_NE(RenderText(input), named) << family.toStdString() << " fell back to sans-serif";
}

TEST(RenderText, FlipsMirrorTheFinishedPicture) {
  // Two lines of unlike letters look different after each of the flips, so a flip that was left
  // out or done along the wrong axis cannot go unseen.
  TextRenderInput input = textInput(QStringLiteral("Fp\r\nq"));
  input.outlineOn = true;
  const QImage base = RenderText(input).image();
  const struct { bool h, v; } cases[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    input.flipH = c.h;
    input.flipV = c.v;
    const Bitmap32 flipped = RenderText(input);
    // Bit for bit equal to mirroring the unflipped picture, which means that the outline and the
    // line layout are flipped along with the letters.
    EXPECT_EQ(flipped.image(), base.mirrored(c.h, c.v)) << c.h << c.v;
    EXPECT_EQ(flipped.drawMode, DrawMode::dmBlend);
  }
}

TEST(RenderText, SizesBelowOneDrawTiny) {
  // Refusing such sizes is the caller's job; the renderer must still not fail.
  for (int size : {0, -5}) {
    const Bitmap32 picture = RenderText(textInput(QStringLiteral("x"), size));
    EXPECT_FALSE(picture.empty());
    EXPECT_LE(picture.height(), 200);
  }
}

}  // namespace
}  // namespace fotelle
