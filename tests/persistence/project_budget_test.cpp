// The memory budget of an open project: hostile projects are refused before
// the open document changes, and layers naming one file share its picture.

#include "commands/layer_commands.h"
#include "imaging/picture_file.h"
#include "imaging/png_codec.h"
#include "persistence/project_io.h"
#include "persistence/project_xml.h"
#include "persistence/protected_text.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace fotelle::test {
namespace {

// Builds one layer entry as it stands in the information file. The default rectangle covers the
// default page, the crop takes in the whole picture, and an empty picture name leaves SourceName
// unset, as the placeholders here need. pictureSize is what the record claims; nothing here
// compares it with the file's content.
TLayerFileHead layerRecord(uint8_t kind, const QString& picture, QSize pictureSize,
                           QRect at = QRect(0, 0, 3000, 2400)) {
  TLayerFileHead r;
  r.Kind = kind;
  if (!picture.isEmpty()) r.SourceName = EncryptToHex(picture.toUtf8(), kProjectKey);
  r.Left = at.left();
  r.Top = at.top();
  // QRect::right() is left + width - 1, so the edge is computed instead: the default rectangle
  // gives 0 + 3000 = 3000, not 2999.
  r.Right = at.left() + at.width();
  r.Bottom = at.top() + at.height();
  r.CropRight = pictureSize.width();
  r.CropBottom = pictureSize.height();
  return r;
}

// Puts projects on disk with layer records of the test's choosing, so the open and the estimate
// meet them as real files. The records go in after an ordinary save, which means the huge layers
// they describe never have to exist in memory.
class ProjectBudgetTest : public EditFixture {
 protected:
  // A project of a default (3000 x 2400) page whose information file holds
  // `records`, with `pictures` (name, content) in its UserImage folder.
  QString writeProject(const QString& name, const std::vector<TLayerFileHead>& records,
                       const std::vector<std::pair<QString, QByteArray>>& pictures) {
    const QString file = work_.filePath(name + ".fcg");
    Document d;
    TFileHead head = defaultFileHead();
    QString path;
    RecordingPrompter quiet;
    d.RebuildPage(false, QSize(), quiet);
    ProjectContext c{d, head, path, program.path(), quiet, texts_, QSize()};
    EXPECT_TRUE(SaveProject(c, file, false));
    const QString folder = projectFolderFor(file);
    // The saved document had no layers, so the picture folder may not be there yet; mkpath also
    // succeeds when it is.
    QDir(folder).mkpath("UserImage");
    for (const auto& [picture, bytes] : pictures)
      writeFile(folder + "/UserImage/" + picture, bytes);
    // Header and page stay as SaveProject wrote them and just the layer list is swapped. This has
    // to follow the save, which writes the empty document's own list.
    InfoFile info = readInfoFile(readFile(folder + "/Info.fcd"));
    info.Layers = records;
    writeFile(folder + "/Info.fcd", writeInfoFile(info));
    return file;
  }

  InfoFile infoOf(const QString& file) {
    return readInfoFile(readFile(projectFolderFor(file) + "/Info.fcd"));
  }

  // Runs the estimate alone, without an open. The page is passed in and not taken from the file,
  // so a project with another page size would need its own PageSettings.
  int64_t estimateOf(const QString& file) {
    const InfoFile info = infoOf(file);
    PageSettings page;  // the default page the fixture's projects have
    return EstimateProjectMemory(info, page, projectFolderFor(file), program.path(),
                                 QSize(1280, 800));
  }

  // Deleted with the fixture, so a project's path is good within its own test only.
  QTemporaryDir work_;
  Translator texts_;
};

// Each case opens a project over a document that already holds one photo. The refusal must be a
// single message, and the photo, its pixels and the path must be as before, which fails if
// anything is replaced before the budget check.
TEST_F(ProjectBudgetTest, HostileProjectsAreRefusedAndTheOpenDocumentStays) {
  const QSize huge(16384, 16384);
  struct Case {
    const char* name;
    // A function and not a path, so each project is written inside the loop, under its own trace.
    std::function<QString()> make;
  } cases[] = {
      {"ten layers naming ten 16384 x 16384 PNGs",
       [&] {
         std::vector<TLayerFileHead> records;
         std::vector<std::pair<QString, QByteArray>> pictures;
         // Ten different names leave nothing to share: at 4 bytes a pixel each picture takes 16384
         // * 16384 * 4 bytes, or 1 GiB, and all of them 10 GiB.
         for (int i = 1; i <= 10; ++i) {
           const QString name = QString::number(i) + ".png";
           records.push_back(layerRecord(lkPhoto, name, huge));
           pictures.emplace_back(name, pngDeclaring(huge.width()));
         }
         return writeProject("tenPictures", records, pictures);
       }},
      {"a thousand full-page placeholders",
       [&] {
         // No picture files are written here; the load comes from the number of layers and the
         // area they cover.
         std::vector<TLayerFileHead> records(1000, layerRecord(lkPlaceholder, {}, QSize(10, 10)));
         return writeProject("placeholders", records, {});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = c.make();
    TNewRotLayer* previous = addPhoto({10, 10, 200, 150});
    const QByteArray previousPicture = pixelHash(previous->ComposedBitmap);
    TFileHead head = defaultFileHead();
    QString path = "/somewhere/previous.fcg";
    // A new prompter for each case, so the count of one message covers this open alone.
    RecordingPrompter seen;
    ProjectContext project{document, head, path, program.path(), seen, texts_, QSize(1280, 800)};

    EXPECT_FALSE(OpenProject(project, file, false));
    ASSERT_EQ(seen.entries.size(), 1u);
    EXPECT_TRUE(seen.entries[0].text.contains(
        QString("more than the %1 MB one open project may use").arg(kProjectMemoryBudget >> 20)))
        << seen.entries[0].text.toStdString();
    EXPECT_TRUE(seen.entries[0].text.contains("needs about"));
    EXPECT_EQ(seen.entries[0].detail, file) << "names the project";
    ASSERT_EQ(contentCount(), 1);
    // Compares pointers: the same layer object must still be there, not an equal one built again.
    EXPECT_EQ(layerAt(0), previous);
    EXPECT_EQ(pixelHash(previous->ComposedBitmap), previousPicture);
    EXPECT_EQ(path, "/somewhere/previous.fcg");
    // The next case adds its own photo and again expects exactly one layer.
    document.Layers.remove(previous);
  }
}

// A picture name that is not hex was once read by the estimate unguarded and
// ended the program; now it is a damaged layer like any other.
TEST_F(ProjectBudgetTest, AnUnreadablePictureNameIsReportedNotFatal) {
  std::vector<TLayerFileHead> records = {layerRecord(lkPhoto, "1.png", QSize(40, 30))};
  // layerRecord encrypts the name it is given, so the unreadable one has to be put in afterwards.
  records[0].SourceName = "not hex at all";
  const QString file = writeProject("unreadable", records, {});
  TFileHead head = defaultFileHead();
  QString path;
  RecordingPrompter seen;
  ProjectContext project{document, head, path, program.path(), seen, texts_, QSize(1280, 800)};
  // The result of the open is not checked; what counts is that nothing is thrown and that an error
  // is reported.
  EXPECT_NO_THROW(OpenProject(project, file, false));
  EXPECT_FALSE(seen.errors().isEmpty());
}

// The estimate reads headers only, so it shows what sharing saves without
// decoding 1 GiB pictures here.
TEST_F(ProjectBudgetTest, LayersNamingOneFileCountItsPictureOnce) {
  const QSize huge(16384, 16384);
  // This is 1 GiB, so one picture more or less stands out clearly in the differences below.
  const int64_t picture = int64_t(huge.width()) * huge.height() * 4;
  // Small on the page, to keep what each layer adds by itself far below the size of the picture.
  const QRect small(0, 0, 600, 480);
  const auto project = [&](const QString& name, int layers, bool mirrorSome) {
    std::vector<TLayerFileHead> records;
    for (int i = 0; i < layers; ++i) {
      records.push_back(layerRecord(lkPhoto, "1.png", huge, small));
      // When asked, mirrors layers 1, 3, 5, 7 and 9, which still name the same file as the rest.
      records.back().FlipH = mirrorSome && i % 2 == 1;
    }
    return writeProject(name, records, {{"1.png", pngDeclaring(huge.width())}});
  };
  const int64_t one = estimateOf(project("one", 1, false));
  const int64_t ten = estimateOf(project("ten", 10, false));
  const int64_t mirrored = estimateOf(project("mirrored", 10, true));
  EXPECT_GE(one, picture);
  // An eighth of the picture is 128 MiB, allowed for all nine layers together; a single extra copy
  // would add 1024 MiB.
  EXPECT_LT(ten - one, picture / 8) << "nine more layers add their view caches only";
  // The five mirrored layers must share one mirrored copy: the difference has to lie between 1 GiB
  // and 1.125 GiB, while a copy for each would add 5 GiB.
  EXPECT_GE(mirrored - ten, picture) << "the mirrored picture is one more";
  EXPECT_LT(mirrored - ten, picture + picture / 8);
  EXPECT_LT(ten, kProjectMemoryBudget);
}

TEST_F(ProjectBudgetTest, LayersNamingOnePhotoSharePixelsAndFlipApart) {
  // PNG is lossless, so the opened layers can be compared with this picture pixel by pixel.
  const Bitmap32 photo = noisePicture(40, 30, 7, true);
  const QSize size(40, 30);
  std::vector<TLayerFileHead> records = {
      layerRecord(lkPhoto, "1.png", size, {0, 0, 400, 300}),
      layerRecord(lkPhoto, "1.png", size, {500, 0, 900, 300}),
      layerRecord(lkPhoto, "1.png", size, {1000, 0, 1400, 300}),
  };
  records[2].FlipH = 1;
  const QString file = writeProject("shared", records, {{"1.png", encodePng(photo)}});
  TFileHead head;
  QString path;
  ProjectContext project{document, head, path, program.path(), prompter, texts_, QSize(1280, 800)};
  ASSERT_TRUE(OpenProject(project, file, false)) << prompter.errors().join("; ").toStdString();
  ASSERT_EQ(contentCount(), 3);
  TNewRotLayer *a = layerAt(0), *b = layerAt(1), *mirrored = layerAt(2);
  EXPECT_TRUE(a->Bitmap.sharesPixelsWith(b->Bitmap));
  EXPECT_FALSE(a->Bitmap.sharesPixelsWith(mirrored->Bitmap));
  EXPECT_TRUE(mirrored->FlipH);
  // Mirroring a picture 40 pixels wide moves column x to 39 - x, so column 0 lands in column 39.
  // The open must turn the pixels themselves and not just set the flag.
  EXPECT_EQ(mirrored->Bitmap.pixel(39, 0), photo.pixel(0, 0));
  EXPECT_EQ(pixelsOf(a->Bitmap), pixelsOf(photo));

  // Flipping one sharing layer leaves the other as it was; undo gives the
  // picture back.
  select({a});
  // Works on the selection, so a alone is flipped. It needs pixels of its own for that: turning
  // the shared ones in place would mirror b too while b's FlipH stayed false.
  FlipLayers(context, false);
  EXPECT_TRUE(a->FlipH);
  EXPECT_FALSE(a->Bitmap.sharesPixelsWith(b->Bitmap));
  EXPECT_EQ(a->Bitmap.pixel(39, 0), photo.pixel(0, 0));
  EXPECT_EQ(pixelsOf(b->Bitmap), pixelsOf(photo));
  EXPECT_FALSE(b->FlipH);
  // Flag and pixels must come back together, or the layer would show one direction and record the
  // other.
  undo();
  EXPECT_FALSE(a->FlipH);
  EXPECT_EQ(pixelsOf(a->Bitmap), pixelsOf(photo));
  EXPECT_EQ(pixelsOf(b->Bitmap), pixelsOf(photo));
}

// Not a test: writes the hostile projects, with a valid 16384 x 16384 PNG
// (about 1 MB, 1 GiB decoded), into $FOTELLE_HOSTILE_DIR for measuring
// `fotelle-cli render` and for fuzz seeds. Run with
// --gtest_also_run_disabled_tests --gtest_filter=*WriteHostileProjects.
TEST_F(ProjectBudgetTest, DISABLED_WriteHostileProjects) {
  const QString out = qEnvironmentVariable("FOTELLE_HOSTILE_DIR");
  // With an empty path QDir stands for the working directory, and the projects would be copied
  // there.
  ASSERT_FALSE(out.isEmpty());
  const QSize huge(16384, 16384);
  // Encoded once and used for all the files. The bitmap is a temporary, so its 1 GiB is freed at
  // the end of this statement, before any project is written.
  const QByteArray png = encodePng(Bitmap32(huge.width(), huge.height(), 0xFF336699u), 9);
  std::vector<TLayerFileHead> same, distinct;
  std::vector<std::pair<QString, QByteArray>> copies;
  for (int i = 1; i <= 10; ++i) {
    const QString name = QString::number(i) + ".png";
    // One set repeats a single name, the other names ten files with the same content, so the two
    // projects differ in what their layers can share and not in what they show.
    same.push_back(layerRecord(lkPhoto, "1.png", huge));
    distinct.push_back(layerRecord(lkPhoto, name, huge));
    copies.emplace_back(name, png);
  }
  const std::vector<TLayerFileHead> placeholders(1000,
                                                 layerRecord(lkPlaceholder, {}, QSize(10, 10)));
  const std::pair<QString, QString> written[] = {
      {writeProject("tenLayersOnePicture", same, {{"1.png", png}}), "tenLayersOnePicture"},
      {writeProject("tenLayersTenPictures", distinct, copies), "tenLayersTenPictures"},
      {writeProject("thousandPlaceholders", placeholders, {}), "thousandPlaceholders"},
  };
  // Copied file by file: the names come from the environment and never pass
  // through a shell.
  const std::function<void(const QString&, const QString&)> copy = [&](const QString& from,
                                                                       const QString& to) {
    // Folders recurse, which is why copy is a std::function that can call itself by name. Leaving
    // "." and ".." out of the listing keeps the recursion from running forever.
    if (QFileInfo(from).isDir()) {
      QDir().mkpath(to);
      for (const QString& entry : QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        copy(from + "/" + entry, to + "/" + entry);
    } else {
      // QFile::copy does not overwrite, so a file from an earlier run has to go first. A failing
      // ASSERT_TRUE leaves just this call of the lambda, and the remaining entries are still
      // tried.
      QFile::remove(to);
      ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    }
  };
  for (const auto& [file, name] : written) {
    // A project is a .fcg file and its folder. Both are copied under their own names, so they
    // still belong together in the new place.
    copy(file, QDir(out).filePath(QFileInfo(file).fileName()));
    const QString folder = projectFolderFor(file);
    copy(folder, QDir(out).filePath(QFileInfo(folder).fileName()));
  }
}

}  // namespace
}  // namespace fotelle::test
