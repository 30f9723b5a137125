// The PDF for print in a printer's CMYK, read back: the picture DeviceCMYK
// with four components, the printer profile embedded whole as the output
// intent, nothing left in RGB, and the colours as two readers (poppler and
// Ghostscript) show them through that profile. Profiles that cannot be used
// are refused by name, and nothing is written.

#include "imaging/picture_error.h"
#include "output/cmyk_profile.h"
#include "output/pdf_reader.h"
#include "output/print_pdf.h"
#include "support/printer_profiles.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <lcms2.h>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

constexpr int kPatch = 60;  // pixels, 0.2 inch

struct Patch {
  const char* name;
  QRgb colour;
  // How far (in levels of each channel) the colour may come back. Colours a
  // press prints come back within rounding; sRGB's pure primaries lie
  // outside its gamut, and relative colorimetric takes them to the nearest
  // it has (the SWOP press's red is 237 28 36, its blue 58 83 164).
  int tolerance;
};
const Patch kPatches[] = {
    {"white, the paper", qRgb(255, 255, 255), 1},
    {"mid grey", qRgb(128, 128, 128), 4},
    {"skin", qRgb(224, 172, 140), 4},
    {"sky", qRgb(120, 160, 200), 4},
    {"leaf", qRgb(90, 150, 80), 4},
    {"dark brown", qRgb(60, 40, 30), 4},
    {"pure red", qRgb(255, 0, 0), 40},
    {"pure blue", qRgb(0, 0, 255), 95},
};
constexpr int kPatchCount = int(std::size(kPatches));

// The patches in a row.
Bitmap32 patches() {
  QImage page(kPatch * kPatchCount, kPatch, QImage::Format_ARGB32);
  QPainter p(&page);
  for (int i = 0; i < kPatchCount; ++i) {
    p.fillRect(i * kPatch, 0, kPatch, kPatch, QColor::fromRgb(kPatches[i].colour));
  }
  p.end();
  return Bitmap32(page);
}

int farthest(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

std::string toString(const QJsonValue& v) {
  return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

class CmykPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!havePoppler() || QStandardPaths::findExecutable("qpdf").isEmpty()) {
      GTEST_SKIP() << "poppler-utils or qpdf missing";
    }
    profile = printerProfile();
    if (profile.isEmpty()) GTEST_SKIP() << "libgs-common (the CMYK printer profile) missing";
  }
  QTemporaryDir dir;
  QString profile;
};

TEST_F(CmykPdfTest, ThePageInThePrintersCmykWithItsProfileAsTheOutputIntent) {
  struct Case {
    const char* name;
    PdfPictures pictures;
    double bleed;
    bool marks;
  } cases[] = {
      {"JPEG, 3 mm bleed, crop marks", PdfPictures::Jpeg, 3 / 25.4, true},
      {"lossless, no bleed", PdfPictures::Lossless, 0, false},
  };
  const Bitmap32 page = patches();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = dir.filePath(QString(c.name) + ".pdf");
    PrintPdfOptions o;
    o.pictures = c.pictures;
    o.bleedInches = c.bleed;
    o.cropMarks = c.marks;
    o.colours = PdfColours::Cmyk;
    o.cmykProfile = profile;
    o.title = "patches";
    WritePrintPdf(file, page, o);
    EXPECT_EQ(qpdfCheck(file), "");
    EXPECT_TRUE(readFile(file).startsWith("%PDF-1.4"));

    const std::vector<PdfImage> images = pdfImages(file);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].colour, "cmyk");
    EXPECT_EQ(images[0].components, 4);
    EXPECT_EQ(images[0].encoding, c.pictures == PdfPictures::Jpeg ? "jpeg" : "image");
    EXPECT_EQ(images[0].xPpi, 300);

    // The colours through the profile, as each reader shows the trim.
    const std::map<QString, QRectF> boxes = pdfBoxes(file);
    const QRectF media = boxes.at("MediaBox"), trim = boxes.at("TrimBox");
    const QPoint trimTopLeft(qRound(trim.left() * 300 / 72),
                             qRound((media.bottom() - trim.bottom()) * 300 / 72));
    struct Reader {
      const char* name;
      QImage page;
    } readers[] = {
        {"poppler", pdfPageImage(file, 1, 300, profile)},
        {"Ghostscript", haveGhostscript() ? ghostscriptPageImage(file, 300, profile) : QImage()},
    };
    for (const Reader& reader : readers) {
      SCOPED_TRACE(reader.name);
      if (reader.page.isNull() && std::string(reader.name) == "Ghostscript") continue;
      EXPECT_FALSE(reader.page.isNull());
      if (reader.page.isNull()) continue;
      for (int i = 0; i < kPatchCount; ++i) {
        const QRgb seen =
            reader.page.pixel(trimTopLeft + QPoint(i * kPatch + kPatch / 2, kPatch / 2));
        EXPECT_LE(farthest(seen, kPatches[i].colour), kPatches[i].tolerance)
            << kPatches[i].name << ": " << qRed(seen) << " " << qGreen(seen) << " " << qBlue(seen);
      }
    }

    const QJsonObject objects = pdfObjects(file);
    const QJsonObject trailer = objects.value("trailer").toObject().value("value").toObject();
    const QJsonObject root = pdfObject(objects, trailer.value("/Root")).toObject();
    const QJsonArray intents = root.value("/OutputIntents").toArray();
    ASSERT_EQ(intents.size(), 1);
    const QJsonObject intent = pdfObject(objects, intents[0]).toObject();
    EXPECT_EQ(intent.value("/S").toString(), "/GTS_PDFX");
    EXPECT_EQ(intent.value("/OutputConditionIdentifier").toString(), "u:Artifex CMYK SWOP Profile");
    const QJsonValue destination = intent.value("/DestOutputProfile");
    EXPECT_EQ(pdfObject(objects, destination).toObject().value("/N").toInt(), 4);
    EXPECT_TRUE(pdfStreamData(file, destination.toString()) == readFile(profile))
        << "the printer profile embedded whole";
    const QJsonObject info = pdfObject(objects, trailer.value("/Info")).toObject();
    EXPECT_EQ(info.value("/GTS_PDFXVersion").toString(), "u:PDF/X-1a:2003");
    EXPECT_EQ(info.value("/Trapped").toString(), "/False");

    // The picture DeviceCMYK; the JPEG's inverted samples undone by Decode,
    // its YCCK turned back into CMYK.
    const QJsonObject pageObject =
        pdfObject(objects, pdfObject(objects, root.value("/Pages")).toObject()["/Kids"][0])
            .toObject();
    const QJsonObject resources = pdfObject(objects, pageObject.value("/Resources")).toObject();
    const QJsonObject pictures = pdfObject(objects, resources.value("/XObject")).toObject();
    ASSERT_EQ(pictures.size(), 1);
    const QJsonObject image = pdfObject(objects, pictures.begin().value()).toObject();
    EXPECT_EQ(image.value("/ColorSpace").toString(), "/DeviceCMYK");
    EXPECT_EQ(toString(image.value("/Decode")),
              c.pictures == PdfPictures::Jpeg ? "[[1,0,1,0,1,0,1,0]]" : "[null]");
    EXPECT_EQ(toString(image.value("/DecodeParms")),
              c.pictures == PdfPictures::Jpeg ? R"([{"/ColorTransform":1}])" : "[null]");
    // Nothing in RGB: the crop marks in the registration colour at full tint.
    EXPECT_EQ(toString(objects).find("/DeviceRGB"), std::string::npos);
    const QJsonObject spaces = pdfObject(objects, resources.value("/ColorSpace")).toObject();
    EXPECT_EQ(spaces.keys().join(" ").toStdString(), "/CSp");
    const QJsonArray registration = spaces.value("/CSp").toArray();
    EXPECT_EQ(toString(QJsonArray{registration[0], registration[1], registration[2]}),
              R"([["/Separation","/All","/DeviceCMYK"]])");
    const QByteArray contents = pdfStreamData(file, pageObject.value("/Contents").toString());
    EXPECT_EQ(contents.contains("1.0000 SCN"), c.marks) << contents.constData();
    EXPECT_FALSE(contents.contains("0 0 0 SCN"));
  }
}

// A tall page, its rows converted a part at a time: every stripe comes back
// in its place.
TEST_F(CmykPdfTest, TheRowsOfATallPageStayInTheirPlaces) {
  constexpr int kStripe = 100, kStripes = 25;
  const QRgb colours[] = {kPatches[2].colour, kPatches[3].colour, kPatches[4].colour};
  QImage tall(50, kStripe * kStripes, QImage::Format_ARGB32);  // 12 x 600 points
  QPainter p(&tall);
  for (int i = 0; i < kStripes; ++i) {
    p.fillRect(0, i * kStripe, tall.width(), kStripe, QColor::fromRgb(colours[i % 3]));
  }
  p.end();
  const QString file = dir.filePath("tall.pdf");
  PrintPdfOptions o;
  o.colours = PdfColours::Cmyk;
  o.cmykProfile = profile;
  WritePrintPdf(file, Bitmap32(tall), o);
  const QImage page = pdfPageImage(file, 1, 300, profile);
  ASSERT_EQ(page.size(), tall.size());
  for (int i = 0; i < kStripes; ++i) {
    const QRgb seen = page.pixel(25, i * kStripe + kStripe / 2);
    EXPECT_LE(farthest(seen, colours[i % 3]), 4) << "stripe " << i;
  }
}

// `from` changed by `change` and saved as `to`, through Little CMS.
QString changedProfile(const QString& from, const QString& to,
                       const std::function<void(cmsHPROFILE)>& change) {
  cmsHPROFILE profile = cmsOpenProfileFromFile(from.toLocal8Bit().constData(), "r");
  if (profile == nullptr) return {};
  change(profile);
  const bool saved = cmsSaveProfileToFile(profile, to.toLocal8Bit().constData());
  cmsCloseProfile(profile);
  return saved ? to : QString();
}

TEST_F(CmykPdfTest, AProfileThatCannotBeUsedIsNamedAndTheFileIsLeftAsItWas) {
  const QString rgb = rgbDisplayProfile();
  ASSERT_FALSE(rgb.isEmpty());
  writeFile(dir.filePath("words.icc"), "not a colour profile, only words in a file");
  writeFile(dir.filePath("cut.icc"), readFile(profile).left(90000));
  QByteArray damaged = readFile(profile);
  damaged.replace(128, 4, "\xff\xff\xff\xff");  // the count of its tags
  writeFile(dir.filePath("damaged.icc"), damaged);
  // A printer profile that converts only out of its CMYK, its tables into
  // it taken out; and an RGB printer's.
  const QString oneWay = changedProfile(profile, dir.filePath("one way.icc"), [](cmsHPROFILE p) {
    for (cmsTagSignature tag : {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag}) {
      cmsWriteTag(p, tag, nullptr);
    }
  });
  const QString rgbPrinter =
      changedProfile(rgb, dir.filePath("rgb printer.icc"),
                     [](cmsHPROFILE p) { cmsSetDeviceClass(p, cmsSigOutputClass); });
  QDir(dir.path()).mkdir("folder.icc");
  struct Case {
    QString profile;
    QString reason;
  } cases[] = {
      {dir.filePath("missing.icc"), "No such file or directory"},
      {dir.filePath("folder.icc"), "it is a folder"},
      {dir.filePath("words.icc"), "it is not an ICC colour profile"},
      {dir.filePath("cut.icc"), "the file is cut short (90000 of its 187484 bytes)"},
      {dir.filePath("damaged.icc"), "Little CMS cannot read it (Too many tags (-1))"},
      {rgb, "it is a display profile, not a printer profile"},
      {ghostscriptProfile("lab.icc"), "it is a colour space profile, not a printer profile"},
      {rgbPrinter, "its colours are RGB, not CMYK"},
      {oneWay, "it holds no table that converts colours into its CMYK"},
  };
  const QString out = dir.filePath("for the shop.pdf");
  const QByteArray before = "the copy the shop has";
  writeFile(out, before);
  const QStringList files =
      QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile.toStdString());
    ASSERT_FALSE(c.profile.isEmpty());
    PrintPdfOptions o;
    o.colours = PdfColours::Cmyk;
    o.cmykProfile = c.profile;
    try {
      WritePrintPdf(out, patches(), o);
      ADD_FAILURE() << "written";
    } catch (const PictureError& e) {
      EXPECT_EQ(
          e.what(),
          ("The colour profile " + c.profile + " cannot be used: " + c.reason + ".").toStdString());
    }
    EXPECT_EQ(readFile(out), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), files);
  }
  // RGB needs no profile: one kept from an earlier choice is not read.
  PrintPdfOptions rgbPage;
  rgbPage.cmykProfile = dir.filePath("words.icc");
  WritePrintPdf(out, patches(), rgbPage);
  EXPECT_EQ(pdfImages(out).at(0).colour, "rgb");
}

}  // namespace
}  // namespace fotelle::test
