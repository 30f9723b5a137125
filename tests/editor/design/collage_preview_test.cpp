// The collage shown before it is made, without a window: the shapes read on
// the workers give the layout MakeCollage then makes, options lay the photos
// out again at once, the page's own photos show at their new places, and the
// document never changes until OK.

#include "editor/design/collage_preview.h"

#include "support/document_state.h"
#include "support/edit_fixture.h"
#include "support/exif_jpeg.h"
#include "support/photo_files.h"

#include <QFileInfo>
#include <QTest>

namespace fotelle::test {
namespace {

// Each test writes its photos to a temporary directory, hands their paths to the preview and
// compares the layout it reaches with one computed directly from known aspects. To check what is
// seen, canvas() paints the document through the preview, and centreOf() says which pixel of that
// picture to sample.
class CollagePreviewTest : public EditFixture {
 protected:
  // Returns a value, so a failed write can only be an EXPECT here: GoogleTest's fatal assertions
  // need a void function. The test is marked failed but goes on with the path.
  QString solidPhoto(const QString& name, int w, int h, uint32_t colour) {
    const QString path = files.filePath(name);
    EXPECT_TRUE(SavePictureFile(path, Bitmap32(w, h, colour)));
    return path;
  }
  // The entries differ only in their path. A shape the tests expect, such as 1.5 for a 300 x 200
  // file, is not in this list, so the preview has to get it from the file.
  static std::vector<CollagePhoto> photosOf(const QStringList& paths) {
    std::vector<CollagePhoto> list;
    for (const QString& p : paths) list.push_back({p, 1.0});
    return list;
  }
  // qWaitFor keeps the event loop running, so that results from the workers can arrive. The ASSERT
  // leaves only this helper; after a timeout the calling test carries on, already failed.
  void waitForPictures(int count) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.picturesReady() == count; }, 20000))
        << preview.picturesReady() << " of " << count << " pictures";
  }
  // An aspect is width over height, and the order must be that of the photos laid out.
  static std::vector<layout::PhotoShape> shapesOf(std::initializer_list<double> aspects) {
    std::vector<layout::PhotoShape> shapes;
    for (double a : aspects) shapes.push_back({a, 1});
    return shapes;
  }
  // The layout on the fixture's 3000 x 2400 page.
  layout::Layout expected(std::initializer_list<double> aspects) const {
    // The options are read at the moment of the call, so this must come after the change under
    // test; it then includes the new mode, spacing, margin and seed.
    return layout::ComputeLayout(3000, 2400, shapesOf(aspects), preview.options());
  }
  QImage canvas() {
    // At 10 % the 3000 x 2400 page takes 300 x 240 pixels, less than this picture.
    QImage view(400, 300, QImage::Format_ARGB32_Premultiplied);
    document.paintView(view, preview.viewPreview());
    return view;
  }
  // The centre of a layout frame in the fixture's view (10 %).
  QPoint centreOf(const layout::PixelRect& f) const {
    const ViewTransform& v = document.Layers.view();
    // With a scale of 0.1, a frame at left 1000 and 500 wide gives (1000 + 250) * 0.1 = 125, plus
    // the shift. Dividing by 2.0 keeps the half of an odd width.
    return QPoint(int((f.left + f.width / 2.0) * v.scaleX + v.shiftX),
                  int((f.top + f.height / 2.0) * v.scaleY + v.shiftY));
  }

  QTemporaryDir files;
  // Declared after the directory, so destroyed before it, and before the document, which belongs
  // to the base class.
  CollagePreview preview{document};
};

TEST_F(CollagePreviewTest, TheShapesReadGiveTheLayoutOkMakesAndTheUnreadableAreNamed) {
  const QString wide = solidPhoto("wide.jpg", 300, 200, 0xFF2060A0u);
  const QString turned = files.filePath("turned.jpg");
  ExifSpec exif;
  exif.orientation = 6;  // stored 60 x 40, shown 40 x 60
  writeFile(turned, jpegWithExif(markedPicture(60, 40, 0xFF2060A0u, 0xFFE0C020u), exif));
  const QString tall = solidPhoto("tall.png", 200, 300, 0xFF30A040u);
  const QString broken = files.filePath("broken.jpg");
  writeFile(broken, "not a picture");
  const QString notes = files.filePath("notes.txt");
  writeFile(notes, "not a photo");
  const QString missing = files.filePath("missing.jpg");

  // Readable and unreadable files alternate, so the checks below also show that dropping some
  // keeps the order of the rest.
  preview.start(photosOf({wide, broken, turned, notes, tall, missing}), 200);
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.shapesKnown(); }, 20000));
  ASSERT_TRUE(preview.layout().has_value());
  // The turned photo counts as 40 / 60, its shape as shown. The quotients are written out because
  // a rounded 0.667 would not give an equal double.
  EXPECT_EQ(*preview.layout(), expected({1.5, 40.0 / 60, 200.0 / 300}));
  EXPECT_EQ(preview.unreadable(), (QStringList{broken, notes, missing}));
  std::vector<QString> laidOut;
  for (const CollagePhoto& p : preview.photos()) laidOut.push_back(p.path);
  EXPECT_EQ(laidOut, (std::vector<QString>{wide, turned, tall}));
  EXPECT_EQ(preview.problem(), CollagePreview::Problem::None);
  // 60000 + 2400 + 60000 pixels at 4 bytes each make 489600; the three unreadable files add
  // nothing.
  EXPECT_EQ(preview.fullSizeBytes(), (300 * 200 + 60 * 40 + 200 * 300) * 4)
      << "what making it will decode";
  waitForPictures(3);

  // OK makes what the canvas showed.
  const CollageResult made = MakeCollage(context, preview.photos(), preview.options());
  ASSERT_EQ(made.layers.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const layout::PixelRect& f = preview.layout()->photos[i].frame;
    EXPECT_EQ(made.layers[i]->Location,
              (FloatRect{float(f.left), float(f.top), float(f.right()), float(f.bottom())}));
  }
  // preview.photos() had already dropped the unreadable files, so MakeCollage was given only ones
  // it can read.
  EXPECT_TRUE(prompter.entries.empty()) << "nothing left to leave out";
}

// A phone's photos: HEIC, and WebP and TIFF turned a quarter by their
// orientation, get their shapes from their headers, as shown, and the layout
// is the one making the collage then gives.
TEST_F(CollagePreviewTest, PhotosOfEveryFormatAreLaidOutAsTheyShow) {
  const QString source = files.filePath("source.png");
  SavePngFile(source, noisePicture(60, 40, 9, true), 0);
  const auto tool = [](const QString& name, const QStringList& arguments) {
    QString output;
    EXPECT_TRUE(runTool(name, arguments, &output))
        << name.toStdString() << ": " << output.toStdString();
  };
  const QString heic = files.filePath("phone.heic");
  tool("heif-enc", {"-q", "80", "-o", heic, source});
  const QString stored = files.filePath("stored.webp");
  tool("cwebp", {"-quiet", "-lossless", source, "-o", stored});
  const QString exif = files.filePath("six.exif");
  writeFile(exif, exifBlock(6));
  const QString webp = files.filePath("turned.webp");
  tool("webpmux", {"-set", "exif", exif, stored, "-o", webp});
  const QString tiff = files.filePath("turned.tif");
  // Bare samples carry no header, which is why raw2tiff is told the width, height, bands and
  // sample type.
  writeFile(files.filePath("samples.raw"), rawSamples(noisePicture(60, 40, 9, true), 3, 8));
  tool("raw2tiff", {"-w", "60", "-l", "40", "-b", "3", "-d", "byte", "-p", "rgb", "-c", "lzw",
                    files.filePath("samples.raw"), tiff});
  // Tag 274 is TIFF's Orientation; 6 means a quarter turn, so the stored 60 x 40 shows as 40 x 60.
  tool("tiffset", {"-s", "274", "6", tiff});
  // The tool checks are EXPECTs inside a lambda; this stops the test if one of them failed, before
  // the preview waits for a file that was never made.
  ASSERT_FALSE(HasFailure());

  preview.start(photosOf({heic, webp, tiff}), 200);
  waitForPictures(3);
  ASSERT_TRUE(preview.layout().has_value()) << preview.unreadable().join(' ').toStdString();
  EXPECT_EQ(*preview.layout(), expected({1.5, 40.0 / 60, 40.0 / 60}));
  const CollageResult made = MakeCollage(context, preview.photos(), preview.options());
  ASSERT_EQ(made.layers.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const layout::PixelRect& f = preview.layout()->photos[i].frame;
    EXPECT_EQ(made.layers[i]->Location,
              (FloatRect{float(f.left), float(f.top), float(f.right()), float(f.bottom())}));
  }
}

TEST_F(CollagePreviewTest, OptionsLayThePhotosOutAgainAtOnceFromTheShapesAlone) {
  const QStringList paths = {solidPhoto("a.jpg", 300, 200, 0xFFFF0000u),
                             solidPhoto("b.jpg", 200, 300, 0xFF00FF00u),
                             solidPhoto("c.png", 400, 100, 0xFF0000FFu)};
  preview.start(photosOf(paths), 200);
  waitForPictures(3);
  int changes = 0;
  // Connected only after the pictures are in, so nothing announced while loading is counted.
  QObject::connect(&preview, &CollagePreview::changed, [&] { ++changes; });

  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"mode", [&] { preview.setMode(layout::Mode::Mosaic); }},
      {"spacing", [&] { preview.setSpacing(80); }},
      {"margin", [&] { preview.setMargin(0); }},
      {"grid", [&] { preview.setMode(layout::Mode::Grid); }},
  };
  // The steps build on one another: the last one lays out a grid with the spacing of 80 and the
  // margin of 0 set before it.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = changes;
    step.change();
    // No wait: the layout is there when the change returns, and the pictures
    // are the ones read before.
    ASSERT_TRUE(preview.layout().has_value());
    EXPECT_EQ(*preview.layout(), expected({1.5, 200.0 / 300, 4.0}));
    EXPECT_EQ(preview.picturesReady(), 3);
    EXPECT_EQ(changes, before + 1) << "the canvas is told once";
  }

  const layout::Layout before = *preview.layout();
  preview.shuffle();
  ASSERT_TRUE(preview.options().seed.has_value());
  ASSERT_TRUE(preview.layout().has_value());
  EXPECT_NE(*preview.layout(), before) << "Shuffle shows another layout";
  // The seed is part of the options, so the shuffled layout can be computed again from them.
  EXPECT_EQ(*preview.layout(), expected({1.5, 200.0 / 300, 4.0}));

  // Taken from both sides, 1500 leaves nothing of the 3000 width and less than nothing of the 2400
  // height.
  preview.setMargin(1500);
  EXPECT_FALSE(preview.layout().has_value());
  EXPECT_EQ(preview.problem(), CollagePreview::Problem::PageTooSmall);
  EXPECT_TRUE(preview.problemText().contains("too small")) << preview.problemText().toStdString();
  // The shapes outlast the failed layout: a smaller margin brings one back without another start.
  preview.setMargin(60);
  EXPECT_TRUE(preview.layout().has_value());
  EXPECT_EQ(preview.problem(), CollagePreview::Problem::None);
}

// The page's photos show where the layout puts them, new photos above them,
// and the document is left as it was; a layer deleted or locked meanwhile
// drops out of the collage.
TEST_F(CollagePreviewTest, ThePagesPhotosShowAtTheirNewPlacesAndTheDocumentStaysAsItWas) {
  const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu, green = 0xFF00FF00u;
  TNewRotLayer* first =
      document.addContentLayer(Bitmap32(300, 200, red), lkPhoto, {2000, 1600, 2300, 1800});
  TNewRotLayer* second =
      document.addContentLayer(Bitmap32(200, 300, blue), lkPhoto, {2500, 1900, 2700, 2200});
  SelectLayer(document, second);
  // A PNG, as the pixel is compared exactly and a JPEG could shift the colour by a few levels.
  const QString fresh = solidPhoto("fresh.png", 300, 300, green);
  const DocumentState before = stateOf(document);
  const QImage untouched = canvas();

  // The page's own photos come first in the list, then the new file, hence the indices 0, 1 and 2
  // below.
  preview.start(CollagePhotosOf(document, {fresh}), 200);
  waitForPictures(3);
  ASSERT_TRUE(preview.layout().has_value());
  EXPECT_EQ(preview.movedCount(), 2);
  const QImage shown = canvas();
  const std::vector<layout::Placement>& at = preview.layout()->photos;
  EXPECT_EQ(shown.pixel(centreOf(at[0].frame)), red);
  EXPECT_EQ(shown.pixel(centreOf(at[1].frame)), blue);
  EXPECT_EQ(shown.pixel(centreOf(at[2].frame)), green);
  // Where the blue layer was shows something else now, unless its new place
  // covers its old one.
  const QPoint oldPlace = centreOf({2550, 1950, 1, 1});
  // The point (2550, 1950) lies within the blue layer's 2500 to 2700 by 1900 to 2200. Unless it
  // was blue before, finding another colour there later would prove nothing.
  ASSERT_EQ(untouched.pixel(oldPlace), blue);
  const ViewTransform& v = document.Layers.view();
  const layout::PixelRect& b = at[1].frame;
  const QRectF blueNow(b.left * v.scaleX + v.shiftX, b.top * v.scaleY + v.shiftY,
                       b.width * v.scaleX, b.height * v.scaleY);
  if (!blueNow.contains(oldPlace)) {
    EXPECT_NE(shown.pixel(oldPlace), blue);
  }
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  EXPECT_FALSE(history.canUndo());

  DestroyLayer(document, first);
  // The test reports each edit itself; the preview then goes through its photos again and lays out
  // those that remain.
  preview.documentChanged();
  EXPECT_EQ(preview.photos().size(), 2u);
  second->Locked = true;
  preview.documentChanged();
  ASSERT_EQ(preview.photos().size(), 1u);
  EXPECT_EQ(preview.photos()[0].path, fresh);
  EXPECT_EQ(*preview.layout(), expected({1.0}));

  preview.stop();
  EXPECT_FALSE(preview.active());
  // Only this point is compared, not the whole picture: the red layer has been deleted since,
  // while the blue one is merely locked and still in its old place.
  EXPECT_EQ(canvas().pixel(oldPlace), untouched.pixel(oldPlace))
      << "the canvas shows the document again";
}

}  // namespace
}  // namespace fotelle::test
