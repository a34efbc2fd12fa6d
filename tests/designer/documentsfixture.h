#pragma once
// A fixture for the tests of the app documents: the fake main host, scripted message answers and
// file dialogs are installed, history backups are off, and the open apps are freed after each
// test.
#include "designer/documents/appsmodule.h"
#include "designer/fakemainhost.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace Mavorin::Test {

// While it lives the interface speaks Spanish: the catalogue the program ships serves es-ES.
class TSpanishInterface {
public:
  TSpanishInterface() {
    EXPECT_TRUE(catalog_.LoadFromFile(
        QStringLiteral(MAVORIN_SOURCE_DIR "/resources/I18n/Mavorin.i18n")));
    translator_ = std::make_unique<Shared::TI18nTranslator>(catalog_, QStringLiteral("es-ES"));
    QCoreApplication::installTranslator(translator_.get());
  }
  ~TSpanishInterface() { QCoreApplication::removeTranslator(translator_.get()); }
  TSpanishInterface(const TSpanishInterface &) = delete;
  TSpanishInterface &operator=(const TSpanishInterface &) = delete;

private:
  Shared::TI18nCatalog catalog_;
  std::unique_ptr<Shared::TI18nTranslator> translator_;
};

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

// The es-ES texts of the catalogue the program ships, answering Tr() while this lives. Make it
// before the windows whose texts it should translate.
class TSpanishTexts {
public:
  TSpanishTexts() {
    EXPECT_TRUE(Catalog.LoadFromFile(
        QStringLiteral(MAVORIN_SOURCE_DIR "/resources/I18n/Mavorin.i18n")));
    translator_ = std::make_unique<Shared::TI18nTranslator>(Catalog, "es-ES");
    QCoreApplication::installTranslator(translator_.get());
  }
  ~TSpanishTexts() { QCoreApplication::removeTranslator(translator_.get()); }
  TSpanishTexts(const TSpanishTexts &) = delete;
  TSpanishTexts &operator=(const TSpanishTexts &) = delete;

  Shared::TI18nCatalog Catalog;

private:
  std::unique_ptr<Shared::TI18nTranslator> translator_;
};

} // namespace Mavorin::Test
