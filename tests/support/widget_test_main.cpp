// main() for widget tests: widgets need a QApplication (offscreen).
#include "support/test_time_limit.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Recovery copies and thumbnail caches of the editor under test stay out of
  // the user's folders.
  QTemporaryDir data, cache;
  if (qEnvironmentVariableIsEmpty("FOTELLE_DATA_DIR"))
    qputenv("FOTELLE_DATA_DIR", data.path().toUtf8());
  if (qEnvironmentVariableIsEmpty("FOTELLE_CACHE_DIR"))
    qputenv("FOTELLE_CACHE_DIR", cache.path().toUtf8());
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  fotelle::test::installTestTimeLimit();
  return RUN_ALL_TESTS();
}
