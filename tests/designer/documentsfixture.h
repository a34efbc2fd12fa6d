#pragma once
// A fixture for the tests of the app documents: the fake main host, scripted message answers and
// file dialogs are installed, history backups are off, and the open apps are freed after each
// test.
#include "designer/documents/appsmodule.h"
#include "designer/fakemainhost.h"
#include "designer/services/ideservices.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace Mavorin::Test {

class TDocumentsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Designtime::SetMainHost(&host);
    Designtime::SetMessageService(&messages);
    Designtime::SetFileDialogs(&dialogs);
    Shared::ProgramConfig().History.SaveAppBackup = false;
  }
  void TearDown() override {
    Designtime::FreeAppsModule();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Designtime::SetMainHost(nullptr);
    Designtime::SetMessageService(nullptr);
    Designtime::SetFileDialogs(nullptr);
  }

  // The texts of the messages shown so far.
  QStringList ShownTexts() const {
    QStringList texts;
    for (const auto &shown : messages.Shown)
      texts << shown.Text;
    return texts;
  }

  TempHome home;
  TFakeMainHost host;
  Designtime::TScriptedMessages messages;
  TFakeFileDialogs dialogs;
};

} // namespace Mavorin::Test
