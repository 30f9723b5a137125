/*
 * Checks the small XML file that ties a project to its folder, both as written and as read back.
 * Text from projectXml() or typed by hand goes to disk through write(), and ReadProjectFolder or
 * ReadProjectPreview then reads that path. A good file yields a folder beside it; one that is
 * malformed or names a place elsewhere must throw ProjectFileError.
 */
#include "persistence/project_xml.h"
#include "persistence/info_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

class ProjectXmlTest : public testing::Test {
 protected:
  // Each call overwrites the same p.fcg, so a returned path is good only until the next call. The
  // file is closed when f goes out of scope, before a reader opens it.
  QString write(const QByteArray& text) {
    const QString path = dir_.filePath("p.fcg");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
  }
  QTemporaryDir dir_;
};

// Only the last suffix is dropped, so "my.trip.fcg" keeps its inner dot.
TEST_F(ProjectXmlTest, FolderFollowsTheProjectName) {
  EXPECT_EQ(projectFolderFor("/a/b/Holiday.fcg"), "/a/b/Holiday_FCG");
  EXPECT_EQ(projectFolderFor("/a/b/my.trip.fcg"), "/a/b/my.trip_FCG");
  EXPECT_EQ(projectFolderFor("/a/b/noext"), "/a/b/noext_FCG");
}

TEST_F(ProjectXmlTest, WrittenFileIsReadBack) {
  const QString path = dir_.filePath("Holiday.fcg");
  WriteProjectFile(path, "Holiday_FCG");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_TRUE(text.contains("<Version>2.1.20110329</Version>"));
  EXPECT_TRUE(text.contains("<Type>Project</Type>"));
  EXPECT_TRUE(text.contains("\n    <Folder>Holiday_FCG</Folder>")) << "indented";
  EXPECT_EQ(ReadProjectFolder(path), dir_.filePath("Holiday_FCG"));
}

// The preview rides in a comment: readers still find the folder, and one too
// large for the file's limit is left out rather than making it unreadable.
TEST_F(ProjectXmlTest, APreviewIsKeptInACommentReadersSkip) {
  // XML forbids "--" inside a comment and these bytes are not valid UTF-8, so the picture can only
  // come back intact if it is stored encoded.
  const QByteArray jpeg("\xFF\xD8 a small picture -- with dashes \xFF\xD9", 36);
  const QString file = write(projectXml("p_FCG", jpeg));
  EXPECT_EQ(ReadProjectFolder(file), dir_.filePath("p_FCG"));
  EXPECT_EQ(ReadProjectPreview(file), jpeg);

  const QString large = write(projectXml("p_FCG", QByteArray(kMaxProjectPreviewBytes + 1, 'x')));
  EXPECT_EQ(ReadProjectFolder(large), dir_.filePath("p_FCG"));
  EXPECT_TRUE(ReadProjectPreview(large).isEmpty());
  EXPECT_TRUE(ReadProjectPreview(write(projectXml("p_FCG"))).isEmpty());
}

TEST_F(ProjectXmlTest, HostileOrForeignDocumentsAreRefused) {
  // The last entity expands to an ordinary name, "lol" ten times over, so it must be refused for
  // the entity and not for an odd folder name.
  const char* cases[] = {
      "",
      "not xml",
      "<File><Folder>a_FCG</Folder>",       // unclosed
      "<File><Version>x</Version></File>",  // no folder
      "<File><Folder>a_FCG</Folder><Extra/></File>",
      "<Other><Folder>a_FCG</Folder></Other>",
      "<File><Folder>../elsewhere</Folder></File>",
      "<File><Folder>/etc</Folder></File>",
      "<File><Folder>C:\\Windows</Folder></File>",
      "<File><Folder>..</Folder></File>",
      "<File><Folder><b>x</b></Folder></File>",
      "<?xml version=\"1.0\"?><!DOCTYPE File [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<File><Folder>&x;</Folder></File>",
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
      "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]><File><Folder>&lol2;</Folder></"
      "File>",
      "<File><Folder>a_FCG</Folder></File><File/>",
  };
  for (const char* text : cases) {
    EXPECT_THROW(ReadProjectFolder(write(text)), ProjectFileError) << text;
  }
  EXPECT_THROW(ReadProjectFolder(dir_.filePath("missing.fcg")), ProjectFileError);
  // The counterpart to the refusals: empty Version and Type are accepted, and blanks around the
  // folder name are trimmed.
  EXPECT_EQ(ReadProjectFolder(write("<File><Version/><Type/><Folder> a_FCG </Folder></File>")),
            dir_.filePath("a_FCG"));
}

}  // namespace
}  // namespace fotelle
