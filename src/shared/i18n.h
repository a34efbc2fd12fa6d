#pragma once
// Translation of the programs' texts.
//
// Texts are written in English in the code and pass through Tr() where they are shown. Tr() goes
// through QCoreApplication::translate, which asks the installed TI18nTranslator; without one (or
// without a translation) the English text comes back unchanged.
//
// The catalog (Mavorin.i18n) is XML:
//   <Catalog>
//     <Cultures><Culture>en-US</Culture><Culture>es-ES</Culture></Cultures>
//     <Texts>
//       <Text>
//         <Source>Elapsed time: %s</Source>
//         <Target Culture="es-ES">Tiempo transcurrido: %s</Target>
//       </Text>
//     </Texts>
//   </Catalog>
// A text is found by its exact English source (blanks included); a target keeps the source's
// placeholders (%s, %d ...) in the same order.
#include "shared/translate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace Mavorin::Shared {

class TProgramConfig;

class TI18nCatalog {
public:
  struct TEntry {
    QString Source;
    QHash<QString, QString> Targets; // culture -> text
  };

  // False (and *error set) when the file cannot be read or is not a catalog. With onlyCulture
  // set, only that culture's targets are taken, and only texts that have one (a program serves
  // one culture; the catalogue holds over a thousand texts, read at every start).
  bool LoadFromFile(const QString &path, QString *error = nullptr,
                    const QString &onlyCulture = QString());
  bool LoadFromBytes(const QByteArray &bytes, QString *error = nullptr,
                     const QString &onlyCulture = QString());

  const QStringList &Cultures() const { return cultures_; }
  const QList<TEntry> &Entries() const { return entries_; }
  bool HasCulture(const QString &culture) const { return cultures_.contains(culture); }
  // The target of source in culture; a null string when there is none.
  QString Lookup(const QString &source, const QString &culture) const;

private:
  QStringList cultures_;
  QList<TEntry> entries_;
  QHash<QString, int> index_;
};

// Serves one culture of a catalog to QCoreApplication::translate.
class TI18nTranslator : public QTranslator {
public:
  TI18nTranslator(const TI18nCatalog &catalog, const QString &culture)
      : catalog_(catalog), culture_(culture) {}
  QString translate(const char *context, const char *sourceText,
                    const char *disambiguation = nullptr, int n = -1) const override;
  bool isEmpty() const override { return false; }

private:
  const TI18nCatalog &catalog_;
  QString culture_;
};

// The process's translation set-up. Create it after the configuration and free it before:
//  1. on a first run (Behaviour.ExecCount 0) the language chosen at installation, key Language
//     of group Options in the settings of "Quenlix"/"Mavorin", becomes GUI.Language;
//  2. the catalog is the user's I18n/Mavorin.i18n, else the one that ships in the program folder;
//  3. the culture is GUI.Language when the catalog lists it (else texts stay in English).
class TI18nModule {
public:
  explicit TI18nModule(TProgramConfig &config);
  ~TI18nModule();
  TI18nModule(const TI18nModule &) = delete;
  TI18nModule &operator=(const TI18nModule &) = delete;

  // The selected culture; empty when none.
  QString Culture() const { return culture_; }
  QString CatalogPath() const { return catalogPath_; }
  const TI18nCatalog &Catalog() const { return catalog_; }

  // Qt's own texts (its dialogs, their labels and standard buttons) in the selected culture,
  // from the Qt translation files named `names` ("qtbase" ...) in `folder` (by default the Qt
  // installation's translations). Installed until the module is freed; a file missing for the
  // culture is left out. Returns the names loaded; none without a culture.
  QStringList InstallQtTranslations(const QStringList &names, const QString &folder = QString());

  // Fixed texts of the inspector's editors: 1 and 2, anything else "Unknow auxiliar I18n string
  // ID".
  static QString GetAuxiliarI18nString(int id);
  // Where the installation language is kept (an INI file in the user's configuration folder).
  static QString InstallerSettingsPath();

private:
  static QString GetInstallerLanguage();

  TI18nCatalog catalog_;
  QString catalogPath_;
  QString culture_;
  TI18nTranslator *translator_ = nullptr;
  QList<QTranslator *> qtTranslators_;
};

// The process's module, or nullptr before it is created.
TI18nModule *I18nModule();

} // namespace Mavorin::Shared
