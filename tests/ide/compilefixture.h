#pragma once
// A fixture for the tests that compile from the real main window: the program folder and the
// user folders the compiler reads (as the program's start makes them), scripted messages and file
// dialogs, history backups off, the window shown with its run commands; a fresh copy of Hello,
// the compilation lines and the messages shown. A subclass sets up what the window reads as it
// is made in Configure().
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/fakemainhost.h"
#include "designer/services/ideservices.h"
#include "ide/ideprogram.h"
#include "ide/mainform.h"
#include "ide/messagespanel.h"
#include "ide/runcommands.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/requisites.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Mavorin::Test {

// Runs the event loop until `done` (at most `ms`, by default as long as a hang allows); whether it
// is done.
inline bool SpinUntil(const std::function<bool()> &done, int ms = kHangGuardMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// A loopback port nobody listens on right now.
inline quint16 FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
  socklen_t length = sizeof(addr);
  ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// A socket listening on the loopback `port`, as another program holding it would (an earlier
// run's connections may still wait on the port); -1 when it cannot be had.
inline int HoldPort(quint16 port) {
  const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int reuse = 1;
  ::setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  if (::bind(holder, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 ||
      ::listen(holder, 1) != 0) {
    ::close(holder);
    return -1;
  }
  return holder;
}

// The program's options for a test: no dialogs installed, not as root, a fatal error fails the
// test.
inline Ide::TIdeProgram::TOptions ProgramTestOptions() {
  Ide::TIdeProgram::TOptions o;
  o.installDialogs = false;
  o.asRoot = false;
  o.fatalBox = [](const QString &title, const QString &) { ADD_FAILURE() << title.toStdString(); };
  return o;
}

class TCompileTest : public ::testing::Test {
protected:
  void SetUp() override {
    QApplication::setQuitOnLastWindowClosed(false);
    Shared::TProgramPaths::SetProgramDir(BinDir());
    ASSERT_TRUE(Shared::TRequisitesModule().CheckRequisites());
    Designtime::SetMessageService(&messages);
    Designtime::SetFileDialogs(&dialogs);
    Shared::ProgramConfig().History.SaveAppBackup = false;
    Configure();
    form = std::make_unique<Ide::TMvIdeMainForm>();
    Designtime::SetMainHost(form.get());
    form->resize(1400, 900);
    form->show();
    run = form->RunCommands();
  }
  void TearDown() override {
    if (form) {
      run->StopApp();
      SpinUntil([&] { return !run->IsAppCompiling(); });
    }
    // The documents go before the window, as at the program's end: the file editor documents
    // first, then the apps. A file document left open would outlive its tab, which goes with the
    // window, and stay the next test's current document.
    Designtime::FreeCodeEditorsModule();
    Designtime::FreeAppsModule();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form.reset();
    Designtime::SetMainHost(nullptr);
    Designtime::SetMessageService(nullptr);
    Designtime::SetFileDialogs(nullptr);
    Shared::TProgramPaths::SetProgramDir(QString());
  }
  // What the window reads as it is made (the configuration).
  virtual void Configure() {}

  // Opens a fresh copy of Hello in `parent` (the test's folder when empty).
  Designtime::TAppModule *OpenHello(const QString &parent = QString()) {
    projectFile = CopySample("Hello", parent.isEmpty() ? dir.Path() : parent);
    Designtime::TAppModule *app = Designtime::AppsModule().OpenApp(projectFile);
    EXPECT_NE(app, nullptr);
    return app;
  }
  QStringList CompilationLines() const {
    QStringList lines;
    QTreeWidget *tree = form->Messages()->Tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0) == "Compilation")
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
          lines << tree->topLevelItem(i)->child(j)->text(0).section(" :: ", 1);
    return lines;
  }
  QStringList Shown() const {
    QStringList texts;
    for (const auto &shown : messages.Shown)
      texts << shown.Text;
    return texts;
  }

  TempHome home;
  TempDir dir;
  Designtime::TScriptedMessages messages;
  TFakeFileDialogs dialogs;
  std::unique_ptr<Ide::TMvIdeMainForm> form;
  Ide::TRunCommands *run = nullptr;
  QString projectFile;
};

} // namespace Mavorin::Test
