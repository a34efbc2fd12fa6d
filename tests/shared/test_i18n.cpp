// Translation: the shipped catalog, the first-run language and the culture choice.
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>
#include <optional>

using namespace Mavorin::Shared;
using namespace Mavorin::Test;

namespace {

// Lists the printf-style specifiers in order, lower-cased so %S and %s compare equal; a minus
// flag, width, precision and %% belong to each match, so "%-5S of %d" gives ["%-5s", "%d"], and
// two lists differ if the order differs.
QStringList Placeholders(const QString &text) {
  static const QRegularExpression re(QStringLiteral("%-?[0-9]*(\\.[0-9]+)?[sduxSDUX%]"));
  QStringList out;
  for (auto it = re.globalMatch(text); it.hasNext();)
    out << it.next().captured(0).toLower();
  return out;
}

// Writes Options/Language to the installer's INI file and syncs at once, so a TI18nModule built
// afterwards reads the value from disk.
void SetInstallerLanguage(const QString &language) {
  QSettings settings(TI18nModule::InstallerSettingsPath(), QSettings::IniFormat);
  settings.setValue(QStringLiteral("Options/Language"), language);
  settings.sync();
}

class I18nTest : public ::testing::Test {
protected:
  // Points program paths at the binary folder so the shipped I18n catalog is found; the TempHome
  // member is built before SetUp runs and lasts for the whole test.
  void SetUp() override { TProgramPaths::SetProgramDir(BinDir()); }
  TempHome home;
};

} // namespace

// Each culture's target must be non-empty and keep the source's specifiers in the same order, so
// no translation drops, adds or reorders an argument.
TEST(I18nCatalog, EveryTargetKeepsItsSourcePlaceholders) {
  TI18nCatalog catalog;
  QString error;
  ASSERT_TRUE(catalog.LoadFromFile(BinDir() + "I18n/Mavorin.i18n", &error)) << error.toStdString();
  EXPECT_TRUE(catalog.HasCulture(QStringLiteral("es-ES")));
  ASSERT_FALSE(catalog.Entries().isEmpty());
  for (const auto &entry : catalog.Entries()) {
    for (auto it = entry.Targets.cbegin(); it != entry.Targets.cend(); ++it) {
      SCOPED_TRACE(entry.Source.toStdString() + " [" + it.key().toStdString() + "]");
      EXPECT_FALSE(it.value().isEmpty());
      EXPECT_EQ(Placeholders(it.value()), Placeholders(entry.Source));
    }
  }
}

// A catalogue path where a folder or a pipe stands is refused as a file that cannot be read; a
// pipe is not waited on.
TEST(I18nCatalog, SomethingOtherThanAFileIsRefusedWithoutWaiting) {
  TempDir dir;
  for (const TNonFile &kind : kFolderAndPipe) {
    SCOPED_TRACE(kind.Kind);
    const QString path = dir.File(QString("catalog-") + (kind.Pipe ? "pipe" : "folder"));
    ASSERT_TRUE(MakeNonFile(kind, path));
    std::optional<PipeWatchdog> watchdog;
    // The watchdog tracks whether anything opened the pipe; Released staying false shows the
    // loader refused it without blocking on a read.
    if (kind.Pipe)
      watchdog.emplace(path);
    TI18nCatalog catalog;
    QString error;
    EXPECT_FALSE(catalog.LoadFromFile(path, &error));
    EXPECT_EQ(error, "Cannot read the translation catalog " + path);
    if (watchdog) {
      EXPECT_FALSE(watchdog->Released()) << "the pipe was opened";
    }
  }
}

TEST(I18nCatalog, SourcesAreExactAndBadFilesAreRefused) {
  TI18nCatalog catalog;
  // The &quot; entities are decoded and the trailing space stays part of the source text.
  ASSERT_TRUE(catalog.LoadFromBytes("<Catalog><Cultures><Culture>es-ES</Culture></Cultures><Texts>"
                                    "<Text><Source>%s &quot;a&quot; </Source><Target "
                                    "Culture=\"es-ES\">%s &quot;b&quot; </Target></Text>"
                                    "</Texts></Catalog>"));
  EXPECT_EQ(catalog.Lookup(QStringLiteral("%s \"a\" "), QStringLiteral("es-ES")),
            QStringLiteral("%s \"b\" "));
  // Lookup matches the source exactly: without the trailing space, or for a culture the catalog
  // lacks, it returns a null string rather than the source.
  EXPECT_TRUE(catalog.Lookup(QStringLiteral("%s \"a\""), QStringLiteral("es-ES")).isNull());
  EXPECT_TRUE(catalog.Lookup(QStringLiteral("%s \"a\" "), QStringLiteral("fr-FR")).isNull());
  // A wrong root element and truncated XML are both refused.
  EXPECT_FALSE(catalog.LoadFromBytes("<NotACatalog/>"));
  EXPECT_FALSE(catalog.LoadFromBytes("<Catalog><Texts>"));
}

TEST_F(I18nTest, FirstRunTakesTheInstallerLanguage) {
  SetInstallerLanguage(QStringLiteral("es-ES"));
  TProgramConfig config;
  // ExecCount 0 marks the first run, where the module constructor copies the installer's language
  // into config.GUI.Language.
  ASSERT_EQ(config.Behaviour.ExecCount, 0);
  TI18nModule module(config);
  EXPECT_EQ(config.GUI.Language, QStringLiteral("es-ES"));
  EXPECT_EQ(module.Culture(), QStringLiteral("es-ES"));
  EXPECT_EQ(Tr("Failed."), QStringLiteral("Fallido."));
  EXPECT_EQ(Tr("Elapsed time: %s"), QStringLiteral("Tiempo transcurrido: %s"));
  // Auxiliary string 3 comes back translated too, while a text missing from the catalog falls back
  // to its English source.
  EXPECT_EQ(TI18nModule::GetAuxiliarI18nString(3),
            QStringLiteral("ID de texto auxiliar I18n desconocido"));
  EXPECT_EQ(Tr("A text nobody translated"), QStringLiteral("A text nobody translated"));
}

TEST_F(I18nTest, LaterRunsIgnoreTheInstallerLanguage) {
  SetInstallerLanguage(QStringLiteral("es-ES"));
  TProgramConfig config;
  config.Behaviour.ExecCount = 1;
  TI18nModule module(config);
  EXPECT_EQ(config.GUI.Language, QStringLiteral("en-US"));
  EXPECT_EQ(Tr("Failed."), QStringLiteral("Failed."));
}

// Before any installer language is written, and after an empty one is written, the configured
// language stays en-US.
TEST_F(I18nTest, EmptyOrMissingInstallerLanguageChangesNothing) {
  {
    TProgramConfig config;
    TI18nModule module(config);
    EXPECT_EQ(config.GUI.Language, QStringLiteral("en-US"));
  }
  SetInstallerLanguage(QString());
  TProgramConfig config;
  TI18nModule module(config);
  EXPECT_EQ(config.GUI.Language, QStringLiteral("en-US"));
}

TEST_F(I18nTest, UnknownCultureKeepsEnglishAndModuleRemovesItsTranslator) {
  TProgramConfig config;
  config.Behaviour.ExecCount = 3;
  {
    config.GUI.Language = QStringLiteral("es-ES");
    TI18nModule module(config);
    // While alive the module is what I18nModule() returns; destroying it clears that and Tr falls
    // back to the source text.
    EXPECT_EQ(I18nModule(), &module);
    EXPECT_EQ(Tr("Success."), QStringLiteral("Éxito."));
  }
  EXPECT_EQ(I18nModule(), nullptr);
  EXPECT_EQ(Tr("Success."), QStringLiteral("Success."));
  config.GUI.Language = QStringLiteral("xx-XX");
  TI18nModule module(config);
  // A culture absent from the catalog leaves Culture empty and every text in English, auxiliary
  // strings included.
  EXPECT_TRUE(module.Culture().isEmpty());
  EXPECT_EQ(Tr("Success."), QStringLiteral("Success."));
  EXPECT_EQ(
      TI18nModule::GetAuxiliarI18nString(1),
      QStringLiteral("The app must be saved in order to properly set this control property."));
  EXPECT_EQ(
      TI18nModule::GetAuxiliarI18nString(2),
      QStringLiteral(
          "There is no frames in this app. You can create one from the Menu -> App -> New frame"));
}

TEST_F(I18nTest, UserCatalogComesFirst) {
  WriteBytes(TProgramPaths::GetProgramI18nFile(),
             "<Catalog><Cultures><Culture>es-ES</Culture></Cultures><Texts>"
             "<Text><Source>Failed.</Source><Target Culture=\"es-ES\">Ha fallado.</Target></Text>"
             "</Texts></Catalog>");
  TProgramConfig config;
  config.Behaviour.ExecCount = 1;
  config.GUI.Language = QStringLiteral("es-ES");
  TI18nModule module(config);
  // A catalog at the program's own I18n file path is used instead of the shipped one, and its
  // translation wins.
  EXPECT_EQ(module.CatalogPath(), TProgramPaths::GetProgramI18nFile());
  EXPECT_EQ(Tr("Failed."), QStringLiteral("Ha fallado."));
}

TEST_F(I18nTest, FirstRunLanguageIsSavedAtExit) {
  SetInstallerLanguage(QStringLiteral("es-ES"));
  {
    TConfigSession session;
    TI18nModule module(session.Config());
  }
  {
    SetInstallerLanguage(QStringLiteral("de-DE"));
    TConfigSession session;
    TI18nModule module(session.Config());
    // The first session adopted es-ES and saved it when it ended; the second is no longer a first
    // run, so de-DE is ignored and the saved file still holds es-ES.
    EXPECT_EQ(ProgramConfig().GUI.Language, QStringLiteral("es-ES"));
  }
  EXPECT_TRUE(ReadBytes(TProgramConfig::ConfigFilePath()).contains("<Language>es-ES</Language>"));
}
