/*
 * Shows a default-built main window, waits for its exposure, then checks its title and that it
 * agrees to close.
 */
#include "editor/main_window.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

TEST(MainWindowTest, OpensTitledAndClosesCleanly) {
  int argc = 1;
  char name[] = "gui_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  auto* window = new MainWindow;
  // Closing makes Qt delete the window, so it must come from new.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(window->windowTitle(), "Fotelle 2.1.20110329");
  EXPECT_TRUE(window->close());
}

}  // namespace
}  // namespace fotelle
