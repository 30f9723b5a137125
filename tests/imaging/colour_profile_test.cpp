// Embedded colour profiles: a Display P3 and an Adobe RGB picture in every
// format that carries a profile, against Little CMS's own conversion.

#include "imaging/colour_profile.h"
#include "imaging/jpeg_codec.h"
#include "imaging/parallel.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/png_codec.h"
#include "support/photo_files.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

using test::largestDifference;

// Every level of each channel somewhere, saturated colours among them (where
// wide-gamut profiles differ most from sRGB).
Bitmap32 colourRamp() {
  Bitmap32 p(256, 24);
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      const uint32_t v = uint32_t(x);
      const uint32_t colours[6] = {argb(255, v, 0, 0),        argb(255, 0, v, 0),
                                   argb(255, 0, 0, v),        argb(255, v, v, v),
                                   argb(255, v, 255 - v, 90), argb(255, 200, v, 255 - v)};
      p.setPixel(x, y, colours[y / 4]);
    }
  }
  return p;
}

class ColourProfileTest : public testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  QString write(const QString& name, const QByteArray& bytes) {
    test::writeFile(path(name), bytes);
    return path(name);
  }
  bool tool(const QString& program, const QStringList& arguments) {
    QString output;
    const bool ok = test::runTool(program, arguments, &output);
    EXPECT_TRUE(ok) << program.toStdString() << ": " << output.toStdString();
    return ok;
  }
  Bitmap32 load(const QString& file) {
    Bitmap32 target;
    test::RecordingPrompter prompter;
    try {
      EXPECT_TRUE(LoadPictureFile(file, target, prompter));
    } catch (const PictureError& e) {
      ADD_FAILURE() << e.what();
    }
    return target;
  }

  QTemporaryDir dir_;
};

TEST_F(ColourProfileTest, WideGamutPicturesMatchTheReferenceConversionInEveryFormat) {
  const Bitmap32 source = colourRamp();
  const QString plainPng = path("plain.png");
  SavePngFile(plainPng, source, 0);
  struct Profile {
    const char* name;
    QByteArray icc;
  } profiles[] = {{"p3", test::displayP3Profile()}, {"adobe", test::adobeRgbProfile()}};
  for (const Profile& profile : profiles) {
    SCOPED_TRACE(profile.name);
    ASSERT_GT(profile.icc.size(), 200) << "the profile is missing (colord-data)";
    const QString icc = write(QString("%1.icc").arg(profile.name), profile.icc);
    const QString tagged = write(QString("%1.png").arg(profile.name),
                                 test::pngWithIcc(test::readFile(plainPng), profile.icc));
    // Each case: the file with the profile and the same coded pixels without
    // it, so a lossy codec's loss is the same on both sides.
    struct Case {
      QString format;
      QString with, without;
    };
    std::vector<Case> cases;
    const QByteArray jpeg = encodeJpeg(source, 92);
    cases.push_back(
        {"JPEG", write(QString("%1.jpg").arg(profile.name), test::jpegWithIcc(jpeg, profile.icc)),
         write("plain.jpg", jpeg)});
    cases.push_back({"PNG", tagged, plainPng});
    const QString raw = write("plain.raw", test::rawSamples(source, 3, 8));
    const QString tiff = path(QString("%1.tif").arg(profile.name));
    if (tool("raw2tiff",
             {"-w", "256", "-l", "24", "-b", "3", "-p", "rgb", raw, path("plain.tif")}) &&
        QFile::copy(path("plain.tif"), tiff) && test::addTiffIccProfile(tiff, profile.icc)) {
      cases.push_back({"TIFF", tiff, path("plain.tif")});
    }
    const QString webp = path(QString("%1.webp").arg(profile.name));
    if (tool("cwebp", {"-quiet", "-lossless", plainPng, "-o", path("plain.webp")}) &&
        tool("webpmux", {"-set", "icc", icc, path("plain.webp"), "-o", webp})) {
      cases.push_back({"WebP", webp, path("plain.webp")});
    }
    // heif-enc takes the PNG's profile over; the encoder is deterministic.
    const QString heic = path(QString("%1.heic").arg(profile.name));
    if (tool("heif-enc", {"-q", "90", "-o", heic, tagged}) &&
        tool("heif-enc", {"-q", "90", "-o", path("plain.heic"), plainPng})) {
      cases.push_back({"HEIC", heic, path("plain.heic")});
    }
    const QString avif = path(QString("%1.avif").arg(profile.name));
    if (tool("avifenc", {"--icc", icc, plainPng, avif}) &&
        tool("avifenc", {plainPng, path("plain.avif")})) {
      cases.push_back({"AVIF", avif, path("plain.avif")});
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.format.toStdString());
      const Bitmap32 plain = load(c.without);
      const Bitmap32 converted = load(c.with);
      EXPECT_LE(largestDifference(converted, test::referenceToSrgb(plain, profile.icc)), 2);
      // And the conversion did something: these colours lie outside sRGB.
      EXPECT_GT(largestDifference(converted, plain), 20);
    }
  }
}

TEST_F(ColourProfileTest, SrgbAndBrokenProfilesLeaveThePixelsAlone) {
  const Bitmap32 source = colourRamp();
  const QByteArray jpeg = encodeJpeg(source, 92);
  const Bitmap32 plain = load(write("plain.jpg", jpeg));
  QFile srgbFile("/usr/share/color/icc/colord/sRGB.icc");
  ASSERT_TRUE(srgbFile.open(QIODevice::ReadOnly));
  QByteArray broken = test::displayP3Profile();
  broken.replace(128, 200, QByteArray(200, '\x7f'));  // the tag table overwritten
  struct Case {
    const char* name;
    QByteArray icc;
  } cases[] = {
      {"srgb", srgbFile.readAll()},
      {"broken", broken},
      {"header only", test::displayP3Profile().left(128)},
      {"not a profile", QByteArray(4000, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(SrgbConversion::fromIcc(
        std::span(reinterpret_cast<const uint8_t*>(c.icc.constData()), size_t(c.icc.size()))));
    const Bitmap32 decoded = load(write("tagged.jpg", test::jpegWithIcc(jpeg, c.icc)));
    EXPECT_EQ(largestDifference(decoded, plain), 0);
  }
}

// A profile too large for one APP2 segment is split over several, in order.
TEST_F(ColourProfileTest, AProfileOverSeveralSegmentsIsPutTogether) {
  QByteArray icc = test::displayP3Profile();
  const qsizetype real = icc.size();
  icc += QByteArray(150000, '\0');  // profiles may carry padding after their tags
  const QByteArray jpeg = test::jpegWithIcc(encodeJpeg(colourRamp(), 92), icc);
  const std::vector<uint8_t> found = jpegIccProfile(
      std::span(reinterpret_cast<const uint8_t*>(jpeg.constData()), size_t(jpeg.size())));
  ASSERT_EQ(found.size(), size_t(icc.size()));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(found.data()), real), icc.left(real));
}

// A large JPEG is converted by a helper thread behind the decoder, band by
// band: every row exactly once, the same as converting the decoded picture
// afterwards; a file that breaks off mid-way stops the helper cleanly.
TEST_F(ColourProfileTest, LargeJpegsAreConvertedBehindTheDecoderRowForRow) {
  SetWorkerCount(4);
  Bitmap32 big(1200, 900);
  for (int y = 0; y < big.height(); ++y) {
    for (int x = 0; x < big.width(); ++x) {
      big.setPixel(x, y, argb(255, (x * 7) & 0xFF, (y * 3) & 0xFF, ((x + y) * 5) & 0xFF));
    }
  }
  const QByteArray icc = test::adobeRgbProfile();
  const QByteArray jpeg = encodeJpeg(big, 90);
  Bitmap32 expected = load(write("plain.jpg", jpeg));
  SrgbConversion::fromIcc(
      std::span(reinterpret_cast<const uint8_t*>(icc.constData()), size_t(icc.size())))
      ->apply(expected);
  const QByteArray tagged = test::jpegWithIcc(jpeg, icc);
  EXPECT_EQ(largestDifference(load(write("tagged.jpg", tagged)), expected), 0);
  Bitmap32 target;
  test::RecordingPrompter prompter;
  EXPECT_THROW(
      LoadPictureFile(write("cut.jpg", tagged.left(tagged.size() * 3 / 4)), target, prompter),
      PictureError);
  SetWorkerCount(0);
}

// Transparent parts keep their alpha through the conversion.
TEST_F(ColourProfileTest, AlphaSurvivesTheConversion) {
  const QByteArray icc = test::displayP3Profile();
  Bitmap32 translucent(2, 1);
  translucent.setPixel(0, 0, argb(0, 255, 0, 0));
  translucent.setPixel(1, 0, argb(128, 255, 0, 0));
  const QString file = write("alpha.png", test::pngWithIcc(encodePng(translucent, 9, 0), icc));
  const Bitmap32 decoded = load(file);
  EXPECT_EQ(alphaOf(decoded.pixel(0, 0)), 0);
  EXPECT_EQ(alphaOf(decoded.pixel(1, 0)), 128);
  EXPECT_LE(largestDifference(decoded, test::referenceToSrgb(translucent, icc)), 2);
}

}  // namespace
}  // namespace fotelle
