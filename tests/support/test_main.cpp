// main() for tests that need no Qt application object.
#include "support/test_time_limit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Caches the commands keep (the framing's analyses) stay out of the user's
  // folders, also for the command-line tool the tests start.
  QTemporaryDir cache;
  if (qEnvironmentVariableIsEmpty("FOTELLE_CACHE_DIR"))
    qputenv("FOTELLE_CACHE_DIR", cache.path().toUtf8());
  testing::InitGoogleTest(&argc, argv);
  fotelle::test::installTestTimeLimit();
  return RUN_ALL_TESTS();
}
