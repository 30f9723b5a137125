#include "persistence/save_protocol.h"
#include "imaging/picture_file.h"
#include "persistence/project_io.h"
#include "persistence/project_xml.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fotelle {
namespace {

// Stands for the process dying: not a std::exception, so nothing on the way
// out catches it and no clean-up of the save runs.
struct SimulatedKill {};

// The real file system, with one step (counted from 0) that fails or kills,
// or (FailOnward) a step from which every step fails, clean-up included.
class FaultyFileSystem : public SaveFileSystem {
 public:
  enum class Fault { Fail, Kill, FailOnward };
  FaultyFileSystem(int faultAt, Fault fault, bool canExchange)
      : faultAt_(faultAt), fault_(fault), canExchange_(canExchange) {}

  int steps() const { return steps_; }
  QStringList log;  // the steps in order, for messages

  Entry entryAt(const QString& path) override { return real().entryAt(path); }
  void makeFolder(const QString& path) override { step("mkdir", path), real().makeFolder(path); }
  void writeFile(const QString& path, const QByteArray& bytes) override {
    step("write", path);
    real().writeFile(path, bytes);
  }
  void copyFile(const QString& from, const QString& to) override {
    step("copy", to);
    real().copyFile(from, to);
  }
  bool linkFile(const QString& from, const QString& to) override {
    step("link", to);
    return real().linkFile(from, to);
  }
  void syncFile(const QString& path) override { step("fsync", path), real().syncFile(path); }
  void syncFolder(const QString& path) override { step("fsync", path), real().syncFolder(path); }
  void rename(const QString& from, const QString& to) override {
    step("rename", from);
    real().rename(from, to);
  }
  bool exchange(const QString& a, const QString& b) override {
    step("exchange", a);
    return canExchange_ && real().exchange(a, b);
  }
  void removeFile(const QString& path) override { step("unlink", path), real().removeFile(path); }
  void removeTree(const QString& path) override { step("rmtree", path), real().removeTree(path); }

 private:
  static SaveFileSystem& real() { return systemSaveFileSystem(); }
  void step(const char* what, const QString& path) {
    log << QString("%1 %2 %3").arg(steps_).arg(what, QFileInfo(path).fileName());
    const int now = steps_++;
    if (fault_ == Fault::FailOnward ? now < faultAt_ : now != faultAt_) return;
    if (fault_ == Fault::Kill) throw SimulatedKill{};
    throw SaveStepError(path, "No space left on device");
  }
  int faultAt_;
  Fault fault_;
  bool canExchange_;
  int steps_ = 0;
};

class SaveProtocolTest : public testing::Test {
 protected:
  void SetUp() override {
    SaveJpegFile(dir_.filePath("photo.jpg"), test::noisePicture(40, 30, 3, true));
    d_.Settings.Width = 200;
    d_.Settings.Height = 100;
    d_.RebuildPage(false, QSize(), prompter_);
    Bitmap32 photo;
    LoadPictureFile(dir_.filePath("photo.jpg"), photo, prompter_);
    d_.addContentLayer(photo, lkPhoto, {10, 10, 50, 40}, dir_.filePath("photo.jpg"));
    d_.addContentLayer(Bitmap32(20, 10, 0xFF0000FFu), lkText, {60, 10, 80, 20})->Text = "Hi";
  }

  ProjectContext context(SaveFileSystem* fs = nullptr) {
    ProjectContext c{d_, head_, path_, dir_.path(), prompter_, texts_, QSize(400, 300)};
    c.setModified = [this](bool m) { modifiedCalls_ << m; };
    c.fileSystem = fs;
    return c;
  }

  // What an open reads, without changing anything on the disk.
  QByteArray info(const QString& project) {
    return test::readFile(readableProjectFolder(project, ReadProjectFolder(project)) + "/Info.fcd");
  }

  QStringList names() {
    QStringList list =
        QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    list.sort();
    return list;
  }

  QTemporaryDir dir_;
  test::RecordingPrompter prompter_;
  Translator texts_;
  Document d_;
  TFileHead head_ = defaultFileHead();
  QString path_;
  QList<bool> modifiedCalls_;
};

// Saving over the open project fails or dies at every step in turn; each time
// the project's name then opens a complete project, the old or the new one,
// and the next save leaves only the project's own names (and the user's).
TEST_F(SaveProtocolTest, AFailureOrKillAtAnyStepLeavesTheOldOrTheNewProject) {
  struct Case {
    const char* name;
    FaultyFileSystem::Fault fault;
    bool canExchange;
  } cases[] = {
      {"fail, swapping names", FaultyFileSystem::Fault::Fail, true},
      {"kill, swapping names", FaultyFileSystem::Fault::Kill, true},
      {"fail, renaming aside", FaultyFileSystem::Fault::Fail, false},
      {"kill, renaming aside", FaultyFileSystem::Fault::Kill, false},
  };
  const QString file = dir_.filePath("a.fcg");
  // A folder of the user's that only looks like a leftover.
  QDir(dir_.path()).mkpath("a_FCG.old");
  test::writeFile(dir_.filePath("a_FCG.old/mine.txt"), "mine");
  for (const Case& k : cases) {
    ProjectContext plain = context();
    ASSERT_TRUE(SaveProject(plain, file, false)) << k.name;
    const QStringList clean = names();
    for (int step = 0;; ++step) {
      SCOPED_TRACE(testing::Message() << k.name << ", step " << step);
      d_.Layers.contentAt(0)->Opacity = uint8_t(step + 1);  // a new project each time
      const QByteArray old = info(file);
      // Taken before the save: an interrupted one may leave the photo's copy
      // under a name of the protocol until the next save.
      const QByteArray wanted = TakeProjectPayload(d_, head_, false).info;
      FaultyFileSystem fs(step, k.fault, k.canExchange);
      ProjectContext c = context(&fs);
      prompter_.entries.clear();
      modifiedCalls_.clear();
      bool saved = false;
      try {
        saved = SaveProject(c, file, false);
      } catch (const SimulatedKill&) {
      }
      const bool reached = fs.steps() > step;

      Document opened;
      TFileHead head;
      QString openedPath;
      test::RecordingPrompter openPrompter;
      ProjectContext o{opened, head, openedPath, dir_.path(), openPrompter, texts_, QSize()};
      ASSERT_TRUE(OpenProject(o, file, false)) << fs.log.join("\n").toStdString();
      const QByteArray now = info(file);
      EXPECT_TRUE(now == old || now == wanted) << fs.log.join("\n").toStdString();
      if (k.fault == FaultyFileSystem::Fault::Fail) {
        if (saved) {
          EXPECT_EQ(now, wanted);
          EXPECT_EQ(modifiedCalls_, QList<bool>{false});
        } else {
          // Reported with the file and the reason; the document stays unsaved.
          ASSERT_EQ(prompter_.errors().size(), 1);
          EXPECT_TRUE(prompter_.entries[0].detail.contains("No space left on device"));
          EXPECT_TRUE(modifiedCalls_.isEmpty());
        }
      }
      ProjectContext after = context();
      ASSERT_TRUE(SaveProject(after, file, false));
      EXPECT_EQ(names(), clean);
      if (!reached) break;
    }
  }
  EXPECT_EQ(test::readFile(dir_.filePath("a_FCG.old/mine.txt")), "mine");
}

TEST_F(SaveProtocolTest, ManyNumberedProjectsBesideDoNotStopASave) {
  for (int i = 0; i < 1000; ++i) test::writeFile(dir_.filePath(QString("%1.fcg").arg(i)), "x");
  ProjectContext c = context();
  const QString file = dir_.filePath("a.fcg");
  ASSERT_TRUE(SaveProject(c, file, false));
  ASSERT_TRUE(SaveProject(c, file, false));
  EXPECT_EQ(test::readFile(dir_.filePath("0.fcg")), "x");
}

// A save whose clean-up fails too leaves its journal beside what it left, so
// the next save takes those names for its own leftovers and goes through.
TEST_F(SaveProtocolTest, AFailedCleanUpNeverBlocksTheNextSave) {
  const QString file = dir_.filePath("a.fcg");
  ProjectContext first = context();
  ASSERT_TRUE(SaveProject(first, file, false));
  const QStringList clean = names();
  FaultyFileSystem fs(3, FaultyFileSystem::Fault::FailOnward, true);  // from the third mkdir on
  ProjectContext failing = context(&fs);
  EXPECT_FALSE(SaveProject(failing, file, false));
  const SaveNames n = SaveNames::of(file);
  ASSERT_TRUE(QFileInfo(n.stagedFolder).isDir()) << "the clean-up failed as well";
  EXPECT_TRUE(QFileInfo(n.journal).isFile());
  ASSERT_EQ(prompter_.errors().size(), 1);
  EXPECT_FALSE(prompter_.entries[0].detail.contains("fotelle-new")) << "no hidden name shown";

  ProjectContext next = context();
  EXPECT_TRUE(SaveProject(next, file, false)) << prompter_.errors().join("; ").toStdString();
  EXPECT_EQ(names(), clean);
}

// While another writer saves in the folder (it holds the folder's lock), an
// open reads the project and touches none of the save's names, and no
// recovery takes them for leftovers; once it is gone, the next save clears
// them.
TEST_F(SaveProtocolTest, ReadersNeverTouchASaveAtWork) {
  const QString file = dir_.filePath("a.fcg");
  ProjectContext first = context();
  ASSERT_TRUE(SaveProject(first, file, false));
  const QStringList clean = names();
  const SaveNames n = SaveNames::of(file);
  // A save of another process, paused before its swap.
  QDir(dir_.path()).mkpath(QFileInfo(n.stagedFolder).fileName());
  test::writeFile(n.stagedFolder + "/Info.fcd", "half written");
  test::writeFile(n.journal, "Fotelle save in progress\n");
  {
    const int fd = ::open(QFile::encodeName(dir_.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    Document opened;
    TFileHead head;
    QString path;
    test::RecordingPrompter quiet;
    ProjectContext o{opened, head, path, dir_.path(), quiet, texts_, QSize()};
    EXPECT_TRUE(OpenProject(o, file, false)) << quiet.errors().join("; ").toStdString();
    recoverInterruptedSave(file, systemSaveFileSystem());
    EXPECT_TRUE(QFileInfo(n.stagedFolder).isDir()) << "the writer's folder is left alone";
    EXPECT_TRUE(QFileInfo(n.journal).isFile());
    ::close(fd);  // the writer is gone
  }
  ProjectContext next = context();
  ASSERT_TRUE(SaveProject(next, file, false));
  EXPECT_EQ(names(), clean);
}

TEST_F(SaveProtocolTest, NamesInTheWayAreNotTakenForLeftovers) {
  // Without the journal, the protocol's names belong to someone else.
  const SaveNames n = SaveNames::of(dir_.filePath("a.fcg"));
  test::writeFile(n.stagedFile, "not ours");
  ProjectContext c = context();
  EXPECT_FALSE(SaveProject(c, n.file, false));
  ASSERT_EQ(prompter_.errors().size(), 1);
  // The message names the user's project, never a hidden name of the save.
  EXPECT_TRUE(prompter_.entries[0].detail.contains(n.file));
  EXPECT_FALSE(prompter_.entries[0].detail.contains("fotelle-new"));
  EXPECT_EQ(test::readFile(n.stagedFile), "not ours");
  EXPECT_FALSE(QFileInfo::exists(n.file));
}

}  // namespace
}  // namespace fotelle
