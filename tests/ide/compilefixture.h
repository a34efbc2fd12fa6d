#pragma once
// A fixture for the tests that compile from the real main window: the program folder and the
// user folders the compiler reads (as the program's start makes them), scripted messages and file
// dialogs, history backups off, the window shown with its run commands; a fresh copy of Hello,
// the compilation lines and the messages shown. A subclass sets up what the window reads as it
// is made in Configure().
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/fakemainhost.h"
#include "designer/services/ideservices.h"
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
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace Mavorin::Test {

// Runs the event loop until `done` (at most `ms`); whether it is done.
inline bool SpinUntil(const std::function<bool()> &done, int ms = 30000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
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
