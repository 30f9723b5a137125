#include "persistence/autosave_store.h"

#include "imaging/picture_file.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

class AutosaveStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    SaveJpegFile(dir_.filePath("photo.jpg"), test::noisePicture(40, 30, 4, true));
    d_.Settings.Width = 300;
    d_.Settings.Height = 200;
    d_.RebuildPage(false, QSize(), prompter_);
    Bitmap32 photo;
    LoadPictureFile(dir_.filePath("photo.jpg"), photo, prompter_);
    d_.addContentLayer(photo, lkPhoto, {10, 10, 90, 70}, dir_.filePath("photo.jpg"))->Opacity = 77;
    d_.addContentLayer(Bitmap32(20, 10, 0xFF00FF00u), lkText, {100, 10, 140, 30})->Text = "Hi";
    path_ = dir_.filePath("mine.fcg");
  }

  ProjectContext context(Document& d, TFileHead& head, QString& path) {
    ProjectContext c{d, head, path, dir_.path(), prompter_, texts_, QSize(400, 300)};
    c.setModified = [this](bool m) { modified_ << m; };
    return c;
  }

  QString autosaveFolder() const { return dir_.filePath("data/autosave"); }

  // What a restore opens into, as the window holds it.
  struct Opened {
    Document document;
    TFileHead head;
    QString path;
  };
  bool restore(AutosaveStore& store, const AutosaveRecovery& recovery, Opened& into) {
    ProjectContext c = context(into.document, into.head, into.path);
    return store.restore(c, recovery);
  }

  QTemporaryDir dir_;
  test::RecordingPrompter prompter_;
  Translator texts_;
  Document d_;
  TFileHead head_ = defaultFileHead();
  QString path_;
  QList<bool> modified_;
};

// A session that ends without discarding (killed) leaves its copy; the next
// session finds it and restores the same information file, as the user's
// project and unsaved, while the running session's own copy is never offered.
TEST_F(AutosaveStoreTest, AKilledSessionsCopyIsRestored) {
  // What opening the document saved the ordinary way gives.
  QByteArray expected;
  {
    Document reference;
    TFileHead head;
    QString path, refPath;
    ProjectContext save = context(d_, head_, refPath);
    ASSERT_TRUE(SaveProject(save, dir_.filePath("reference.fcg"), false));
    ProjectContext open = context(reference, head, path);
    ASSERT_TRUE(OpenProject(open, dir_.filePath("reference.fcg"), false));
    expected = TakeProjectPayload(reference, head, false).info;
    modified_.clear();
  }
  {
    AutosaveStore killed(autosaveFolder());
    ProjectContext c = context(d_, head_, path_);
    ASSERT_TRUE(killed.writeAsync(killed.takeSnapshot(c)));
    killed.waitForWrite();
    EXPECT_TRUE(killed.lastError().isEmpty()) << killed.lastError().toStdString();
    EXPECT_TRUE(modified_.isEmpty()) << "autosave leaves the saved state alone";
    EXPECT_EQ(path_, dir_.filePath("mine.fcg"));
    EXPECT_FALSE(QFileInfo::exists(path_)) << "never written to the user's project";
    AutosaveStore other(autosaveFolder());
    EXPECT_FALSE(other.pendingRecovery()) << "a running session's copy";
  }  // no discard(): as if the process were killed

  AutosaveStore next(autosaveFolder());
  const std::optional<AutosaveRecovery> recovery = next.pendingRecovery();
  ASSERT_TRUE(recovery);
  EXPECT_EQ(recovery->projectPath, dir_.filePath("mine.fcg"));
  Document restored;
  TFileHead head;
  QString path;
  ProjectContext c = context(restored, head, path);
  ASSERT_TRUE(next.restore(c, *recovery)) << prompter_.errors().join("; ").toStdString();
  EXPECT_EQ(TakeProjectPayload(restored, head, false).info, expected);
  EXPECT_EQ(path, dir_.filePath("mine.fcg"));
  EXPECT_EQ(modified_.last(), true);
  EXPECT_FALSE(next.pendingRecovery()) << "offered once";

  // The restored photo reads its picture from the store until saved.
  const QString photo = restored.Layers.contentAt(0)->SourceName;
  EXPECT_TRUE(QFileInfo(photo).isFile()) << photo.toStdString();
  ProjectContext save = context(restored, head, path);
  ASSERT_TRUE(SaveProject(save, path, false));
  next.discard();
  EXPECT_TRUE(QDir(autosaveFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// Restored work is offered again after a second crash that came before the
// restoring session wrote a copy of its own.
TEST_F(AutosaveStoreTest, RestoredWorkSurvivesASecondCrash) {
  {
    AutosaveStore first(autosaveFolder());
    ProjectContext c = context(d_, head_, path_);
    first.write(first.takeSnapshot(c));
  }  // the first crash
  {
    AutosaveStore second(autosaveFolder());
    const std::optional<AutosaveRecovery> recovery = second.pendingRecovery();
    ASSERT_TRUE(recovery);
    Opened restored;
    ASSERT_TRUE(restore(second, *recovery, restored))
        << prompter_.errors().join("; ").toStdString();
  }  // the second crash, before any copy of its own
  AutosaveStore third(autosaveFolder());
  const std::optional<AutosaveRecovery> again = third.pendingRecovery();
  ASSERT_TRUE(again) << "still offered";
  EXPECT_EQ(again->projectPath, dir_.filePath("mine.fcg"));
  Opened restored;
  ASSERT_TRUE(restore(third, *again, restored)) << prompter_.errors().join("; ").toStdString();
  EXPECT_EQ(restored.document.Layers.contentAt(0)->Opacity, 77);
}

// A copy that cannot be opened is offered once, with the reason and where it
// is kept, then never again, and never deleted.
TEST_F(AutosaveStoreTest, ACopyThatCannotBeOpenedIsOfferedOnceAndKeptAside) {
  QString session;
  {
    AutosaveStore crashed(autosaveFolder());
    ProjectContext c = context(d_, head_, path_);
    crashed.write(crashed.takeSnapshot(c));
    session = QDir(autosaveFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
  }
  ASSERT_FALSE(session.isEmpty());
  test::writeFile(QDir(autosaveFolder()).filePath(session + "/autosave_FCG/Info.fcd"), "broken");
  AutosaveStore next(autosaveFolder());
  const std::optional<AutosaveRecovery> recovery = next.pendingRecovery();
  ASSERT_TRUE(recovery);
  Opened restored;
  prompter_.entries.clear();
  EXPECT_FALSE(restore(next, *recovery, restored));
  ASSERT_EQ(prompter_.entries.size(), 2u) << "the open's error, then where the copy is kept";
  EXPECT_EQ(prompter_.entries[1].text, kDamagedCopyText);
  EXPECT_TRUE(prompter_.entries[1].detail.contains("damaged-" + session));

  AutosaveStore later(autosaveFolder());
  EXPECT_FALSE(later.pendingRecovery()) << "offered once";
  EXPECT_EQ(test::readFile(
                QDir(autosaveFolder()).filePath("damaged-" + session + "/autosave_FCG/Info.fcd")),
            "broken");
}

TEST_F(AutosaveStoreTest, WritesReplaceTheCopyAndACleanExitRemovesIt) {
  AutosaveStore store(autosaveFolder());
  ProjectContext c = context(d_, head_, path_);
  store.write(store.takeSnapshot(c));
  d_.Layers.contentAt(0)->Opacity = 12;
  const AutosaveSnapshot second = store.takeSnapshot(c);
  store.write(second);
  store.discard();
  AutosaveStore next(autosaveFolder());
  EXPECT_FALSE(next.pendingRecovery());
}

}  // namespace
}  // namespace fotelle
