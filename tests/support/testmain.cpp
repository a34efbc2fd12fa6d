// The main of every test program: one application object per program, so
// applicationDirPath() and friends work; the window layers get a QApplication.
#ifdef MAVORIN_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  // Tests never open windows on a real screen (and test discovery runs without a display).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The release check never leaves the machine in tests: its server is a closed local port
  // unless a test names another.
  if (qEnvironmentVariableIsEmpty("MAVORIN_UPDATE_SERVER"))
    qputenv("MAVORIN_UPDATE_SERVER", "http://127.0.0.1:9/");
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
