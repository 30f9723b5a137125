// The seam every window test answers dialogs through: the window's own
// message boxes and file dialogs, answered from a script in the order asked,
// and a dialog nobody expected failing the test with what it asked.

#include "support/window_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

const QString kSaveQuestion = "The project has been modified\ndo you want to save it?";

class DialogRunnerTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow(nullptr);  // the window's own message boxes and file dialogs
    addPhoto({100, 100, 500, 400});
    window->state().SetModified(true);
  }
  // The failures `act` reports, kept from the test's own result.
  static std::vector<std::string> failuresOf(const std::function<void()>& act) {
    ::testing::TestPartResultArray results;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      act();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
      messages.push_back(results.GetTestPartResult(i).message());
    return messages;
  }
};

TEST_F(DialogRunnerTest, AnActionsTwoQuestionsGetTheirScriptedAnswersInOrder) {
  const QString file = work.filePath("kept.fcg");
  dialogs.expect(kSaveQuestion, click(QMessageBox::Yes)).expect("Save Project", chooseFile(file));
  EXPECT_TRUE(window->close()) << "saved, so the window may go";
  EXPECT_EQ(dialogs.asked, (QStringList{kSaveQuestion, "Save Project"}));
  EXPECT_TRUE(QFileInfo(file).isFile());
  EXPECT_FALSE(window->isModified());
}

TEST_F(DialogRunnerTest, AnUnexpectedQuestionFailsTheTestWithItsTextAndIsCancelled) {
  bool closed = true;
  const auto failures = failuresOf([&] { closed = window->close(); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("unexpected dialog"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("do you want to save it?"), std::string::npos) << failures[0];
  EXPECT_FALSE(closed) << "an unanswered question cancels";
}

TEST_F(DialogRunnerTest, AQuestionOtherThanTheExpectedOneFailsTheTestNamingBoth) {
  dialogs.expect("Save Project", cancelFile());
  const auto failures = failuresOf([&] { window->close(); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("do you want to save it?"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("\"Save Project\" was expected"), std::string::npos) << failures[0];
}

TEST_F(DialogRunnerTest, AnExpectedQuestionThatNeverCameFailsTheTest) {
  const auto failures = failuresOf([] {
    ScriptedDialogs script;
    script.expect("Save Project", cancelFile());
  });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("\"Save Project\" was never asked"), std::string::npos) << failures[0];
}

// A message naming hundreds of files (the photos a collage left out) would be
// taller than the screen, its OK out of reach: its first lines show, and all
// of them behind Show Details.
TEST_F(DialogRunnerTest, AMessageOfManyLinesShowsItsFirstOnesAndKeepsAllBehindShowDetails) {
  QStringList lines;
  for (int i = 1; i <= 200; ++i) lines << QString("photo%1.jpg: the file is empty.").arg(i);
  const QString detail = lines.join('\n');
  const struct {
    const char* what;
    QString detail;
    int linesShown;
    QString behind;
  } cases[] = {
      {"two hundred lines", detail, 1 + 12, detail},
      {"a few lines", lines.mid(0, 3).join('\n'), 1 + 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QString text, behind;
    dialogs.expect("Missing", as<QMessageBox>([&](QMessageBox& box) {
                     text = box.text();
                     behind = box.detailedText();
                     box.accept();
                   }));
    window->state().prompter().error("Missing", c.detail);
    EXPECT_EQ(text.count('\n') + 1, c.linesShown) << text.toStdString();
    EXPECT_TRUE(text.startsWith("Missing\nphoto1.jpg: the file is empty."));
    EXPECT_EQ(behind, c.behind);
  }
}

}  // namespace
}  // namespace fotelle::test
