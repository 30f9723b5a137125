// main() for tests that draw text: fonts need a QGuiApplication (offscreen).
#include "support/test_time_limit.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  fotelle::test::installTestTimeLimit();
  return RUN_ALL_TESTS();
}
