// Saves and recovery copies after the first keep the picture files that did
// not change (a second name for the same file) and write only the others;
// what opens is always the document.

#include "imaging/picture_file.h"
#include "persistence/autosave_store.h"
#include "persistence/project_io.h"
#include "support/document_state.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

namespace fotelle {
namespace {

// The real file system on one without hard links: every kept picture is copied.
class NoLinks : public SaveFileSystem {
 public:
  Entry entryAt(const QString& p) override { return real().entryAt(p); }
  void makeFolder(const QString& p) override { real().makeFolder(p); }
  void writeFile(const QString& p, const QByteArray& b) override { real().writeFile(p, b); }
  void copyFile(const QString& from, const QString& to) override { real().copyFile(from, to); }
  bool linkFile(const QString&, const QString&) override { return false; }
  void syncFile(const QString& p) override { real().syncFile(p); }
  void syncFolder(const QString& p) override { real().syncFolder(p); }
  void rename(const QString& from, const QString& to) override { real().rename(from, to); }
  bool exchange(const QString& a, const QString& b) override { return real().exchange(a, b); }
  void removeFile(const QString& p) override { real().removeFile(p); }
  void removeTree(const QString& p) override { real().removeTree(p); }

 private:
  static SaveFileSystem& real() { return systemSaveFileSystem(); }
};

// The pictures of a project folder by their names inside it, as files.
std::map<QString, FileStamp> picturesIn(const QString& folder) {
  std::map<QString, FileStamp> files;
  for (const char* sub : {"UserImage", "Clipart/Customize"}) {
    QDirIterator it(folder + "/" + sub, QDir::Files);
    while (it.hasNext()) {
      const QString path = it.next();
      files[QDir(folder).relativeFilePath(path)] = *FileStamp::of(path);
    }
  }
  return files;
}

// What a document shows; the photos' files are left out, as a copy reads
// them from wherever it was written.
test::DocumentState shown(const Document& d) {
  test::DocumentState s = test::stateOf(d);
  for (test::LayerState& l : s.layers) l.sourceName.clear();
  return s;
}

class PictureReuseTest : public testing::Test {
 protected:
  void SetUp() override {
    SaveJpegFile(dir_.filePath("photo.jpg"), test::noisePicture(40, 30, 4, true));
    d_.Settings.Width = 300;
    d_.Settings.Height = 200;
    d_.RebuildPage(false, QSize(), prompter_);
    Bitmap32 photo;
    LoadPictureFile(dir_.filePath("photo.jpg"), photo, prompter_);
    d_.addContentLayer(photo, lkPhoto, {10, 10, 90, 70}, dir_.filePath("photo.jpg"));
    // A photo without its file (as a filter leaves it), mirrored: its copy
    // is the picture as shown.
    d_.addContentLayer(test::noisePicture(30, 20, 5, true), lkPhoto, {100, 10, 160, 50})
        ->FlipHorizontal(true);
    TNewRotLayer* text =
        d_.addContentLayer(Bitmap32(20, 10, 0xFF00FF00u), lkText, {100, 100, 140, 120});
    text->Text = "Hi";
    text->Font = LayerFont{"DejaVu Sans", 24, 0x0000FF, 0};
    text->TextStyle = TextStyleRecord{};
    d_.addContentLayer(test::noisePicture(16, 16, 6), lkCustomClipart, {200, 100, 232, 132});
  }

  ProjectContext context(Document& d, TFileHead& head, QString& path) {
    return ProjectContext{d, head, path, dir_.path(), prompter_, texts_, QSize(400, 300)};
  }

  test::DocumentState opened(const QString& file) {
    Document o;
    TFileHead head;
    QString path;
    ProjectContext c = context(o, head, path);
    EXPECT_TRUE(OpenProject(c, file, false)) << prompter_.errors().join("; ").toStdString();
    return shown(o);
  }

  bool save(const QString& file, SaveFileSystem* fs = nullptr) {
    ProjectContext c = context(d_, head_, path_);
    c.fileSystem = fs;
    return SaveProject(c, file, false);
  }

  void moveFirstLayer() {
    TNewRotLayer& l = *d_.Layers.contentAt(0);
    l.SetLocation({l.Location.Left + 15, l.Location.Top, l.Location.Right + 15, l.Location.Bottom});
  }

  QTemporaryDir dir_;
  test::RecordingPrompter prompter_;
  Translator texts_;
  Document d_;
  TFileHead head_ = defaultFileHead();
  QString path_;
};

TEST_F(PictureReuseTest, ASaveKeepsTheFilesOfUnchangedPicturesAndWritesTheChangedOne) {
  const QString file = dir_.filePath("a.fcg"), folder = dir_.filePath("a_FCG");
  ASSERT_TRUE(save(file));
  const std::map<QString, FileStamp> first = picturesIn(folder);
  ASSERT_EQ(first.size(), 4u);

  moveFirstLayer();
  ASSERT_TRUE(save(file));
  EXPECT_EQ(picturesIn(folder), first) << "every picture kept as it was";
  EXPECT_EQ(opened(file), shown(d_)) << test::firstDifference(opened(file), shown(d_));

  // A new text picture is written; the other files stay.
  d_.Layers.contentAt(2)->Bitmap = Bitmap32(24, 10, 0xFFFF0000u);
  d_.Layers.contentAt(2)->Refresh();
  ASSERT_TRUE(save(file));
  std::map<QString, FileStamp> third = picturesIn(folder);
  EXPECT_NE(third["UserImage/3.png"], first.at("UserImage/3.png"));
  third.erase("UserImage/3.png");
  std::map<QString, FileStamp> unchanged = first;
  unchanged.erase("UserImage/3.png");
  EXPECT_EQ(third, unchanged);
  EXPECT_EQ(opened(file), shown(d_)) << test::firstDifference(opened(file), shown(d_));
}

// A file another program wrote over since this process saved it is not the
// picture the record names: it is written again.
TEST_F(PictureReuseTest, AFileChangedBySomeoneElseIsWrittenAgain) {
  const QString file = dir_.filePath("a.fcg");
  ASSERT_TRUE(save(file));
  SavePngFile(dir_.filePath("a_FCG/Clipart/Customize/4.png"), Bitmap32(16, 16, 0xFF000000u));
  moveFirstLayer();
  ASSERT_TRUE(save(file));
  EXPECT_EQ(opened(file), shown(d_)) << test::firstDifference(opened(file), shown(d_));
}

TEST_F(PictureReuseTest, WithoutLinksTheKeptPicturesAreCopied) {
  const QString file = dir_.filePath("a.fcg"), folder = dir_.filePath("a_FCG");
  NoLinks fs;
  ASSERT_TRUE(save(file, &fs));
  const std::map<QString, FileStamp> first = picturesIn(folder);
  moveFirstLayer();
  ASSERT_TRUE(save(file, &fs));
  const std::map<QString, FileStamp> second = picturesIn(folder);
  ASSERT_EQ(second.size(), first.size());
  for (const auto& [name, stamp] : second) {
    EXPECT_NE(stamp.inode, first.at(name).inode) << name.toStdString();
  }
  EXPECT_EQ(opened(file), shown(d_)) << test::firstDifference(opened(file), shown(d_));
}

// The window can show a save's progress: the pictures done so far, told on
// the saving thread and never backwards (encoded pictures count as the
// workers finish them), before the save ends at (1, 1).
TEST_F(PictureReuseTest, ASaveTellsItsProgressAsPicturesAreDone) {
  for (int i = 0; i < 5; ++i) {
    d_.addContentLayer(test::noisePicture(64, 48, uint32_t(10 + i), true), lkCustomClipart,
                       {float(20 * i), 150, float(20 * i + 16), 166});
  }
  const std::thread::id saving = std::this_thread::get_id();
  std::vector<std::pair<int, int>> told;
  ProjectContext c = context(d_, head_, path_);
  c.progress = [&](int done, int total) {
    EXPECT_EQ(std::this_thread::get_id(), saving);
    told.emplace_back(done, total);
  };
  ASSERT_TRUE(SaveProject(c, dir_.filePath("a.fcg"), false));
  const int pictures = 9;  // two photos, the text, six pieces of clip art
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), std::make_pair(1, 1));
  std::vector<int> placed;
  for (const auto& [done, total] : told) {
    if (total == pictures + 1) placed.push_back(done);
  }
  ASSERT_GE(placed.size(), 3u) << "told along the way, not only at both ends";
  EXPECT_TRUE(std::is_sorted(placed.begin(), placed.end()));
  EXPECT_EQ(placed.front(), 0);
  EXPECT_EQ(placed.back(), pictures);
}

// Copies after the first keep what the previous one holds, take a changed
// picture anew, and hold nothing of a deleted layer; the copy left by a
// killed session opens as the document.
TEST_F(PictureReuseTest, IncrementalRecoveryCopiesOpenAsTheDocument) {
  const QString store = dir_.filePath("data/autosave");
  QString copyFolder;
  {
    AutosaveStore session(store);
    ProjectContext c = context(d_, head_, path_);
    session.write(session.takeSnapshot(c));
    copyFolder = QDir(store).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    copyFolder = QDir(store).filePath(copyFolder + "/autosave_FCG");
    const std::map<QString, FileStamp> first = picturesIn(copyFolder);
    ASSERT_EQ(first.size(), 4u);

    moveFirstLayer();
    session.write(session.takeSnapshot(c));
    EXPECT_EQ(picturesIn(copyFolder), first);

    d_.Layers.contentAt(2)->Bitmap.setPixel(0, 0, 0xFF123456u);  // the text picture changes
    d_.Layers.contentAt(2)->Refresh();
    session.write(session.takeSnapshot(c));
    EXPECT_NE(picturesIn(copyFolder)["UserImage/3.png"], first.at("UserImage/3.png"));

    // The photo without a file goes: the layers above it take its numbers.
    d_.Layers.remove(d_.Layers.contentAt(1));
    session.write(session.takeSnapshot(c));
    std::vector<QString> expected;
    for (const ProjectPicture& p : TakeProjectPayload(d_, head_, false).pictures) {
      expected.push_back(p.relativePath);
    }
    QStringList held;
    for (const auto& [name, stamp] : picturesIn(copyFolder)) held << name;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(held, QStringList(expected.begin(), expected.end()))
        << "nothing of the deleted layer: " << held.join(", ").toStdString();
    EXPECT_TRUE(session.lastError().isEmpty());
  }  // killed: the copy stays

  AutosaveStore next(store);
  const std::optional<AutosaveRecovery> recovery = next.pendingRecovery();
  ASSERT_TRUE(recovery);
  Document restored;
  TFileHead head;
  QString path;
  ProjectContext c = context(restored, head, path);
  ASSERT_TRUE(next.restore(c, *recovery)) << prompter_.errors().join("; ").toStdString();
  EXPECT_EQ(shown(restored), shown(d_)) << test::firstDifference(shown(restored), shown(d_));
}

// A photo's file that changed since the last copy is copied again, also when
// the layer names it through a link.
TEST_F(PictureReuseTest, ARecoveryCopyTakesAChangedSourceFileAgain) {
  SaveJpegFile(dir_.filePath("other.jpg"), test::noisePicture(40, 30, 9, true));
  const QString link = dir_.filePath("linked.jpg");
  ASSERT_TRUE(QFile::link(dir_.filePath("photo.jpg"), link));
  d_.Layers.contentAt(0)->SourceName = link;
  AutosaveStore session(dir_.filePath("data/autosave"));
  ProjectContext c = context(d_, head_, path_);
  session.write(session.takeSnapshot(c));
  ASSERT_TRUE(QFile::remove(link));
  ASSERT_TRUE(QFile::link(dir_.filePath("other.jpg"), link));
  session.write(session.takeSnapshot(c));
  const QString copy =
      QDir(dir_.filePath("data/autosave")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)[0];
  EXPECT_EQ(
      test::readFile(dir_.filePath("data/autosave/" + copy + "/autosave_FCG/UserImage/1.jpg")),
      test::readFile(dir_.filePath("other.jpg")));
}

}  // namespace
}  // namespace fotelle
