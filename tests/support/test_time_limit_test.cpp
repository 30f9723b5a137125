// The time limit every test program puts on its cases: a case that never
// ends stops the program with a failure that names it.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// Never ends on its own; run only by the test below, in a child program.
TEST(TimeLimitTest, DISABLED_WaitsForSomethingThatNeverHappens) {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock lock(mutex);
  never.wait(lock, [] { return false; });
}

TEST(TimeLimitTest, ACaseThatOverrunsItsLimitFailsUnderItsOwnName) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("FOTELLE_TEST_TIME_LIMIT", "1");
  child.setProcessEnvironment(environment);
  child.start(QFile::symLinkTarget("/proc/self/exe"),  // this program
              {"--gtest_also_run_disabled_tests",
               "--gtest_filter=TimeLimitTest.DISABLED_WaitsForSomethingThatNeverHappens"});
  ASSERT_TRUE(child.waitForFinished(60000)) << "the limit did not stop it";
  EXPECT_EQ(child.exitCode(), 124);
  EXPECT_TRUE(child.readAllStandardError().contains(
      "TimeLimitTest.DISABLED_WaitsForSomethingThatNeverHappens is still running after its "
      "limit of 1 s"));
}

}  // namespace
