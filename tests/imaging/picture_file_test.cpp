/*
 * Writes small pictures into a temporary folder, reads them back and compares pixels, sizes or
 * error texts with what went in. Failure shows itself in two ways, and the tests keep them apart:
 * a missing file or an unknown extension makes the load return false and leaves an entry with the
 * prompter, while content that cannot be decoded throws PictureError and leaves the prompter
 * silent. What the target bitmap holds after each kind of failure is checked too. Other tests look
 * at the raw bytes the writers produce, at the size read from a header alone, and at a memory
 * allowance shared between threads.
 */
#include "imaging/picture_file.h"
#include "imaging/picture_error.h"
#include "imaging/picture_size.h"
#include "support/exif_jpeg.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace fotelle {
namespace {

using test::pictureOf;
using test::pixelsOf;

// Googletest builds a new fixture for every test, so each one starts with an empty folder and an
// empty prompter, and names such as a.png can be used again from test to test.
class PictureFileTest : public testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }

  // A small picture with transparency, written as PNG under `name`.
  QString writePng(const QString& name) {
    // Two by two pixels: half transparent red, opaque green, fully transparent blue and opaque
    // white. The width of 2 is what later tells this picture from a JPEG 4 pixels wide.
    SavePngFile(path(name), pictureOf({{0x80FF0000u, 0xFF00FF00u}, {0x000000FFu, 0xFFFFFFFFu}}));
    return path(name);
  }

  QTemporaryDir dir_;
  test::RecordingPrompter prompter_;
};

TEST_F(PictureFileTest, MissingFileIsReportedAndLeavesTheTargetAlone) {
  // Three different values with zero alpha, so that blackening, resizing or reordering the target
  // would show.
  Bitmap32 target = pictureOf({{1, 2, 3}});
  EXPECT_FALSE(LoadPictureFile(path("nothing.png"), target, prompter_));
  ASSERT_EQ(prompter_.entries.size(), 1u);
  EXPECT_EQ(prompter_.entries[0].kind, "error");
  EXPECT_EQ(prompter_.entries[0].text, "Picture does not exists!");
  EXPECT_EQ(prompter_.entries[0].detail, path("nothing.png"));
  EXPECT_EQ(pixelsOf(target), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(PictureFileTest, ExtensionChoosesTheDecoderWhateverItsCase) {
  const QByteArray png = test::readFile(writePng("source.png"));
  const QByteArray jpeg = [&] {
    // Four pixels wide against the PNG's two, so the width of the loaded bitmap tells which file
    // was decoded.
    SaveJpegFile(path("source.jpg"), Bitmap32(4, 4, 0xFF808080u));
    return test::readFile(path("source.jpg"));
  }();
  struct Case {
    const char* name;
    // A reference to one of the two arrays above, which have to outlive the table.
    const QByteArray& bytes;
    bool loads;
  } cases[] = {
      {"a.png", png, true},  {"a.PNG", png, true},  {"a.frm", png, true},   {"a.FRM", png, true},
      {"a.jpg", jpeg, true}, {"a.JPG", jpeg, true}, {"a.Jpeg", jpeg, true}, {"a.jpe", jpeg, false},
      {"a.psd", png, false}, {"a", png, false},
  };
  // The extension alone decides: a.jpe holds the same good JPEG bytes as a.jpg and is still
  // refused, while a.frm is read as a PNG.
  for (const Case& c : cases) {
    test::writeFile(path(c.name), c.bytes);
    // One prompter serves the whole loop, so the message of an earlier refusal has to go before
    // the next case is judged.
    prompter_.entries.clear();
    // Three pixels wide, a width neither source has, so a kept size cannot be mistaken for a
    // loaded picture.
    Bitmap32 target(3, 1, 0x12345678u);
    EXPECT_EQ(LoadPictureFile(path(c.name), target, prompter_), c.loads) << c.name;
    if (c.loads) {
      EXPECT_TRUE(prompter_.entries.empty()) << c.name;
      EXPECT_EQ(target.width(), c.bytes == png ? 2 : 4) << c.name;
    } else {
      EXPECT_EQ(prompter_.errors(), QStringList{"Picture format must be bmp, jpeg, jpg or png!"});
      EXPECT_EQ(target.width(), 3) << "keeps its size: " << c.name;
      // Unlike a missing file, a refused extension overwrites the pixels: all three turn from
      // 0x12345678 to opaque black.
      EXPECT_EQ(pixelsOf(target), std::vector<uint32_t>(3, 0xFF000000u)) << c.name;
    }
  }
}

TEST_F(PictureFileTest, UnreadableContentThrowsAndBlackensTheTarget) {
  struct Case {
    const char* name;
    QByteArray bytes;
    // A part of the message that has to be there; the rest of the wording is free to change.
    const char* mentions;
  } cases[] = {
      {"garbage.jpg", QByteArray("this is not a picture"), "not a JPEG picture"},
      {"png-inside.jpg", test::readFile(writePng("p.png")), "but a PNG one"},
      {"empty.png", QByteArray(), "empty"},
      {"garbage.gif", QByteArray("GIF89a\x01"), "GIF"},
      {"garbage.bmp", QByteArray("BM"), "garbage.bmp"},
  };
  for (const Case& c : cases) {
    test::writeFile(path(c.name), c.bytes);
    // Six pixels that are neither black nor opaque, so the fill after the failure can be seen.
    Bitmap32 target(2, 3, 0x11111111u);
    // Caught by hand instead of with EXPECT_THROW because the text of the exception is checked as
    // well; reaching the line after the call means nothing was thrown.
    try {
      LoadPictureFile(path(c.name), target, prompter_);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const PictureError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
          << c.name << ": " << e.what();
    }
    EXPECT_EQ(target.width(), 2) << c.name;
    EXPECT_EQ(target.height(), 3) << c.name;
    EXPECT_EQ(pixelsOf(target), std::vector<uint32_t>(6, 0xFF000000u)) << c.name;
  }
  // The exception is the only report of bad content. A prompt as well would tell the user twice if
  // the caller also shows the error.
  EXPECT_TRUE(prompter_.entries.empty());
}

TEST_F(PictureFileTest, EveryDecoderStopsAtASharedAllowance) {
  const Bitmap32 picture = test::noisePicture(100, 80, 3, true);
  // 32000 bytes at four bytes a pixel. The allowance below is then 48000: the first decode leaves
  // 16000, too little for another 32000.
  const int64_t bytes = 100 * 80 * 4;
  for (const char* name : {"a.png", "a.jpg", "a.bmp", "a.gif"}) {
    ASSERT_TRUE(SavePictureFile(path(name), picture)) << name;
    // Room for one picture and a half: the first decode fits, the second does
    // not, on whichever thread it runs.
    DecodeAllowance allowance(bytes + bytes / 2);
    Bitmap32 first, second;
    {
      // The scope ends before the second decode starts, yet the charge has to stay on the
      // allowance, or the second decode would fit.
      const ScopedDecodeAllowance charged(&allowance);
      EXPECT_TRUE(LoadPictureFile(path(name), first, prompter_)) << name;
    }
    std::string refused;
    // The new thread opens its own scope on the same allowance object, which shows that the total
    // is kept there and not per thread.
    std::thread([&] {
      const ScopedDecodeAllowance charged(&allowance);
      try {
        LoadPictureFile(path(name), second, prompter_);
      } catch (const PictureError& e) {
        // The exception has to be caught inside the thread, since one that leaves a thread's
        // function ends the program. Joining before the text is read makes the plain string
        // enough, without a lock.
        refused = e.what();
      }
    }).join();
    EXPECT_NE(refused.find("more memory than one open project may use"), std::string::npos)
        << name << ": " << refused;
    // Outside the allowance the same file decodes.
    EXPECT_TRUE(LoadPictureFile(path(name), second, prompter_)) << name;
    EXPECT_EQ(second.width(), 100) << name;
  }
}

TEST_F(PictureFileTest, LosslessWritersReadBackExactly) {
  const Bitmap32 original = test::noisePicture(37, 23, 7);  // every alpha value occurs
  // Both formats have to keep alpha as well as colour, because whole 32-bit pixels are compared.
  for (const char* name : {"a.png", "a.bmp"}) {
    ASSERT_TRUE(SavePictureFile(path(name), original)) << name;
    Bitmap32 back;
    ASSERT_TRUE(LoadPictureFile(path(name), back, prompter_)) << name;
    EXPECT_EQ(pixelsOf(back), pixelsOf(original)) << name;
  }
}

TEST_F(PictureFileTest, PngIsEightBitRgbaNonInterlaced) {
  // The picture is fully opaque, yet colour type 6 is expected below: the writer keeps the alpha
  // channel even when it is not needed.
  SavePngFile(path("a.png"), Bitmap32(3, 3, 0xFF000000u));
  const QByteArray bytes = test::readFile(path("a.png"));
  // IHDR: width, height, bit depth, colour type, compression, filter, interlace.
  ASSERT_GT(bytes.size(), 29);
  // The 8-byte signature and the 4-byte chunk length come first, so the type starts at 12 and the
  // data at 16. Width and height fill 16 to 23, which puts the bit depth at 24, the colour type at
  // 25 and the interlace method at 28.
  EXPECT_EQ(bytes.mid(12, 4), QByteArray("IHDR"));
  EXPECT_EQ(uint8_t(bytes[24]), 8);
  EXPECT_EQ(uint8_t(bytes[25]), 6);
  EXPECT_EQ(uint8_t(bytes[28]), 0);
}

TEST_F(PictureFileTest, JpegIsBaselineOpaqueAndClose) {
  Bitmap32 original(64, 48);
  for (int y = 0; y < 48; ++y) {
    // Alpha and red both run from 0 to 252 across, green from 0 to 235 down, and blue stays at
    // 128. The leftmost column is fully transparent, so the comparison below also shows that
    // colours are stored as they are and not blended with a background.
    for (int x = 0; x < 64; ++x) original.setPixel(x, y, argb(x * 4, x * 4, y * 5, 128));
  }
  SaveJpegFile(path("a.jpg"), original);
  const QByteArray bytes = test::readFile(path("a.jpg"));
  // Inside compressed JPEG data an FF byte is followed by 00 or a restart marker, so this search
  // does not hit a frame marker there by chance.
  EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0", 2))) << "baseline frame marker";
  EXPECT_FALSE(bytes.contains(QByteArray("\xFF\xC2", 2))) << "not progressive";
  Bitmap32 back;
  ASSERT_TRUE(LoadPictureFile(path("a.jpg"), back, prompter_));
  ASSERT_EQ(back.width(), 64);
  ASSERT_EQ(back.height(), 48);
  int worst = 0;
  for (int64_t i = 0; i < back.pixelCount(); ++i) {
    const uint32_t a = original.constBits()[i], b = back.constBits()[i];
    EXPECT_EQ(alphaOf(b), 255);
    // Keeps the largest difference of any colour channel over the whole picture, so one bad pixel
    // is enough to fail the limit below.
    worst = std::max({worst, std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)),
                      std::abs(blueOf(a) - blueOf(b))});
  }
  EXPECT_LE(worst, 12) << "quality 90 on a smooth gradient";
}

TEST_F(PictureFileTest, GifKeepsFewColoursExactlyAndDropsAlpha) {
  const Bitmap32 original =
      pictureOf({{0xFFFF0000u, 0x8000FF00u, 0xFF0000FFu}, {0x00FFFFFFu, 0xFF000000u, 0xFF123456u}});
  SaveGifFile(path("a.gif"), original);
  Bitmap32 back;
  ASSERT_TRUE(LoadPictureFile(path("a.gif"), back, prompter_));
  std::vector<uint32_t> want = pixelsOf(original);
  // Six colours fit a GIF palette, so only alpha is lost: 0x8000FF00 is expected back as
  // 0xFF00FF00, and the transparent white as opaque white.
  for (uint32_t& p : want) p |= 0xFF000000u;
  EXPECT_EQ(pixelsOf(back), want);
}

TEST_F(PictureFileTest, GifTransparentColourComesOutOpaqueBlack) {
  // 2 x 1, palette red and green, graphic control extension making index 1
  // transparent, LZW data for the indices 0, 1.
  const unsigned char gif[] = {'G', 'I', 'F',  '8', '9', 'a',  2,    0,    1,    0,    0x80,
                               0,   0,   0xFF, 0,   0,   0,    0xFF, 0,    0x21, 0xF9, 4,
                               1,   0,   0,    1,   0,   0x2C, 0,    0,    0,    0,    2,
                               0,   1,   0,    0,   2,   2,    0x44, 0x0A, 0,    0x3B};
  // The length is passed explicitly because the data contains zero bytes, at which a C string
  // would end.
  test::writeFile(path("t.gif"), QByteArray(reinterpret_cast<const char*>(gif), sizeof gif));
  Bitmap32 back;
  ASSERT_TRUE(LoadPictureFile(path("t.gif"), back, prompter_));
  // The second pixel would be green by its palette entry; the transparency mark turns it black,
  // with full alpha.
  EXPECT_EQ(pixelsOf(back), (std::vector<uint32_t>{0xFFFF0000u, 0xFF000000u}));
}

TEST_F(PictureFileTest, MasksAreReadByContentWhateverTheExtension) {
  SaveJpegFile(path("photo.msk"), Bitmap32(8, 8, 0xFFFFFFFFu));
  SaveGifFile(path("frame.msk"), Bitmap32(5, 4, 0xFF000000u));
  Bitmap32 jpeg, gif;
  // These loaders are called by format and do not go through the choice by extension, which would
  // refuse .msk.
  LoadJpegFile(path("photo.msk"), jpeg);
  LoadGifFile(path("frame.msk"), gif);
  EXPECT_EQ(jpeg.width(), 8);
  EXPECT_EQ(gif.width(), 5);
  EXPECT_EQ(gif.pixel(4, 3), 0xFF000000u);
  // The photo is 8 pixels wide and the bitmap still holds the 5-pixel frame, so the width checked
  // next tells whether the failed read touched it.
  EXPECT_THROW(LoadGifFile(path("photo.msk"), gif), PictureError);
  EXPECT_EQ(gif.width(), 5) << "a failed read leaves the target as it was";
}

// A JPEG whose frame header comes after 1.2 MB of comment segments: its size
// is still read from the header (the memory estimate of an open needs it),
// and a broken chain of segments gives none.
TEST_F(PictureFileTest, AJpegSizeIsFoundBehindMegabytesOfSegments) {
  SaveJpegFile(path("plain.jpg"), Bitmap32(40, 30, 0xFF336699u));
  const QByteArray plain = test::readFile(path("plain.jpg"));
  // The first two bytes are the start-of-image marker, which has to stay in front; the comment
  // segments go right behind it.
  QByteArray padded = plain.left(2);
  for (int i = 0; i < 20; ++i) {
    // A segment's length counts its own two bytes but not the marker. 60000 therefore means 59998
    // bytes of text and 60002 bytes in the file, and it is stored high byte first as EA 60.
    const int length = 60000;
    padded += char(0xFF);
    padded += char(0xFE);  // a comment
    padded += char(length >> 8);
    padded += char(length & 0xFF);
    padded += QByteArray(length - 2, 'c');
  }
  padded += plain.mid(2);
  ASSERT_GT(padded.size(), 1200000);
  test::writeFile(path("late.jpg"), padded);
  EXPECT_EQ(readPictureSize(path("late.jpg")), QSize(40, 30));
  QByteArray broken = padded;
  // Five segments of 60002 bytes after the two leading bytes put the sixth marker at 300012. The
  // intact frame header further on must not be found by searching past the break.
  broken[2 + 60002 * 5] = 'x';  // the sixth segment starts with no marker
  test::writeFile(path("broken.jpg"), broken);
  EXPECT_FALSE(readPictureSize(path("broken.jpg")).isValid());
}

// A 32 x 16 photo stored as the sensor saw it, its top-left quadrant red and
// the rest blue, under each of the eight EXIF orientations: the loader and the
// size read from the header both give the picture the way it is meant to be seen.
TEST_F(PictureFileTest, JpegIsTurnedUprightByItsExifOrientation) {
  const int W = 32, H = 16;
  const Bitmap32 stored = test::markedPicture(W, H, 0xFF0000FFu, 0xFFFF0000u);
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE(o);
    test::ExifSpec exif;
    exif.orientation = o;
    const QString file = path(QString("o%1.jpg").arg(o));
    test::writeFile(file, test::jpegWithExif(stored, exif));
    Bitmap32 shown;
    ASSERT_TRUE(LoadPictureFile(file, shown, prompter_));
    // Orientations 5 to 8 exchange the axes, so the 32 x 16 photo is shown as 16 x 32.
    const bool swapped = o >= 5;
    ASSERT_EQ(shown.width(), swapped ? H : W);
    ASSERT_EQ(shown.height(), swapped ? W : H);
    EXPECT_EQ(readPictureSize(file), QSize(shown.width(), shown.height()));
    for (int Y = 0; Y < shown.height(); ++Y) {
      for (int X = 0; X < shown.width(); ++X) {
        // The stored pixel that EXIF's table puts at (X, Y).
        const int x[] = {X, W - 1 - X, W - 1 - X, X, Y, Y, W - 1 - Y, W - 1 - Y};
        const int y[] = {Y, Y, H - 1 - Y, H - 1 - Y, X, H - 1 - X, H - 1 - X, X};
        // Both tables list all eight candidates and only the one for this orientation is used. For
        // orientation 6, the shown pixel (15, 0) gives x = 0 and y = 16 - 1 - 15 = 0: the stored
        // top-left corner appears at the top right.
        const int sx = x[o - 1], sy = y[o - 1];
        // JPEG blurs the quadrant's border; look only away from it.
        if (std::abs(sx - W / 2) < 3 || std::abs(sy - H / 2) < 3) continue;
        const bool corner = sx < W / 2 && sy < H / 2;
        const uint32_t p = shown.pixel(X, Y);
        ASSERT_EQ(redOf(p) > 128, corner) << X << "," << Y;
        ASSERT_EQ(blueOf(p) > 128, !corner) << X << "," << Y;
      }
    }
  }
}

TEST_F(PictureFileTest, FailedWriteLeavesTheOldFile) {
  writePng("keep.png");
  const QByteArray before = test::readFile(path("keep.png"));
  // An empty bitmap cannot be written, and the attempt must not truncate or replace the file
  // already there.
  EXPECT_THROW(SavePngFile(path("keep.png"), Bitmap32()), PictureError);
  EXPECT_EQ(test::readFile(path("keep.png")), before);
  EXPECT_THROW(SaveJpegFile(path("no/such/folder/a.jpg"), Bitmap32(2, 2, 0)), PictureError);
  // An extension without a writer returns false, while a failed write throws. The .frm extension
  // can be read but not written.
  EXPECT_FALSE(SavePictureFile(path("a.tif"), Bitmap32(2, 2, 0)));
  EXPECT_FALSE(SavePictureFile(path("a.frm"), Bitmap32(2, 2, 0)));
}

}  // namespace
}  // namespace fotelle
