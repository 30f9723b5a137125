// main() for tests that need no Qt application object.
#include "support/test_time_limit.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  fotelle::test::installTestTimeLimit();
  return RUN_ALL_TESTS();
}
