// main() for tests that draw text: fonts need a QGuiApplication (offscreen).
#include "support/test_time_limit.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Caches the commands keep (the framing's analyses) stay out of the user's
  // folders, also for the command-line tool the tests start.
  QTemporaryDir cache;
  if (qEnvironmentVariableIsEmpty("FOTELLE_CACHE_DIR"))
    qputenv("FOTELLE_CACHE_DIR", cache.path().toUtf8());
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  fotelle::test::installTestTimeLimit();
  return RUN_ALL_TESTS();
}
