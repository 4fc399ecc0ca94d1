#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <memory>

#include "tXvfb.h"

// The widget tests need one application object for the whole run; without a display they run on
// Qt's offscreen platform. With --private-x-server they run on X11 under a private X server, where
// the desktop's key bindings and selections are in force.
int main(int argc, char** argv) {
  std::unique_ptr<TXvfb> server;
  if (argc > 1 && std::strcmp(argv[1], "--private-x-server") == 0) {
    server = std::make_unique<TXvfb>();
    qputenv("DISPLAY", server->Display().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int result = 0;
  {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
