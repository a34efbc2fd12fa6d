/*
 * Loads the XML translation catalog, serves one culture of it to Qt's translation lookup and keeps
 * the process's current module pointer. TI18nCatalog parses the catalog with pugixml into a list
 * of entries plus a hash from exact source text to entry index. TI18nTranslator asks Lookup for
 * each text Qt translates. TI18nModule picks the language and catalog when it is built, installs
 * the translator, can add Qt's own translation files, and removes and frees all of them when
 * destroyed. The translator refers to the module's catalog, so it lives only as long as the
 * module.
 */
#include "shared/i18n.h"

#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <pugixml.hpp>

namespace Mavorin::Shared {

namespace {

// A function-local static, so the pointer exists before any module is built; I18nModule() returns
// it.
TI18nModule *&currentModule() {
  static TI18nModule *module = nullptr;
  return module;
}

// Joins only the node's direct text and CDATA children, so nested elements and comments are
// dropped and whitespace is kept as written. The UTF-8 bytes are converted once, at the end.
QString NodeRawText(const pugi::xml_node &e) {
  QByteArray bytes;
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      bytes.append(c.value());
  return QString::fromUtf8(bytes);
}

} // namespace

// --- catalog -----------------------------------------------------------------------------------

bool TI18nCatalog::LoadFromFile(const QString &path, QString *error, const QString &onlyCulture) {
  QByteArray bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const EFileError &) {
    if (error)
      *error = QStringLiteral("Cannot read the translation catalog %1").arg(path);
    return false;
  }
  return LoadFromBytes(bytes, error, onlyCulture);
}

bool TI18nCatalog::LoadFromBytes(const QByteArray &bytes, QString *error,
                                 const QString &onlyCulture) {
  // A reload replaces everything, and a failed parse leaves the catalog empty.
  cultures_.clear();
  entries_.clear();
  index_.clear();
  pugi::xml_document doc;
  // With parse_eol off, pugixml keeps line ends inside texts as written, for example a CR LF is
  // not turned into LF. This matters because sources are matched exactly.
  const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                                                        pugi::parse_default & ~pugi::parse_eol);
  pugi::xml_node root = doc.child("Catalog");
  if (!result || !root) {
    if (error)
      *error = QStringLiteral("Not a translation catalog: %1")
                   .arg(QString::fromUtf8(result.description()));
    return false;
  }
  // Culture names are trimmed, and empty or repeated names are skipped.
  for (pugi::xml_node c = root.child("Cultures").child("Culture"); c;
       c = c.next_sibling("Culture")) {
    const QString name = NodeRawText(c).trimmed();
    if (!name.isEmpty() && !cultures_.contains(name))
      cultures_ << name;
  }
  // A culture the catalog does not list returns true with no texts loaded. The caller then finds
  // HasCulture false.
  if (!onlyCulture.isNull() && !cultures_.contains(onlyCulture))
    return true;
  // The filter is compared as UTF-8 bytes against the raw attribute, so no QString is built for
  // the targets that are skipped.
  const QByteArray wanted = onlyCulture.toUtf8();
  for (pugi::xml_node t = root.child("Texts").child("Text"); t; t = t.next_sibling("Text")) {
    TEntry entry;
    for (pugi::xml_node target = t.child("Target"); target;
         target = target.next_sibling("Target")) {
      const char *culture = target.attribute("Culture").value();
      // A target with no Culture attribute gets an empty value from pugixml and is skipped.
      if (!*culture || (!onlyCulture.isNull() && wanted != culture))
        continue;
      entry.Targets.insert(QString::fromUtf8(culture), NodeRawText(target));
    }
    // With a filter, texts that lack that culture are not stored at all, which keeps the list and
    // the index small.
    if (!onlyCulture.isNull() && entry.Targets.isEmpty())
      continue;
    entry.Source = NodeRawText(t.child("Source"));
    // Texts with an empty source can never be looked up, so they are dropped.
    if (entry.Source.isEmpty())
      continue;
    // A repeated source overwrites its index value, so Lookup finds the last such entry while both
    // stay in Entries().
    index_.insert(entry.Source, int(entries_.size()));
    entries_ << entry;
  }
  return true;
}

QString TI18nCatalog::Lookup(const QString &source, const QString &culture) const {
  const auto it = index_.constFind(source);
  if (it == index_.constEnd())
    return QString();
  // An unknown culture gives a null string, the default of QHash::value.
  return entries_[*it].Targets.value(culture);
}

// Context, disambiguation and plural count are ignored, so a text translates the same wherever it
// appears.
QString TI18nTranslator::translate(const char *, const char *sourceText, const char *, int) const {
  if (!sourceText)
    return QString();
  const QString target = catalog_.Lookup(QString::fromUtf8(sourceText), culture_);
  // An empty target is an untranslated text: the English source is shown.
  return target.isEmpty() ? QString() : target;
}

// --- module ------------------------------------------------------------------------------------

QString TI18nModule::InstallerSettingsPath() {
  // GenericConfigLocation is the user's configuration folder, for example ~/.config on Linux.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Quenlix/Mavorin.conf");
}

QString TI18nModule::GetInstallerLanguage() {
  const QString path = InstallerSettingsPath();
  // Read at the first start only; something other than a file there (a pipe, which the
  // settings reader would wait on) is passed over.
  if (!QFileInfo(path).isFile())
    return QString();
  // The key is read as group Options, key Language. A missing key gives an empty string, which the
  // caller treats as no choice.
  QSettings settings(path, QSettings::IniFormat);
  return settings.value(QStringLiteral("Options/Language")).toString();
}

TI18nModule::TI18nModule(TProgramConfig &config) {
  // Only the first run takes the installer's language, and only when one is found, so later runs
  // keep the configured one.
  if (config.Behaviour.ExecCount == 0) {
    const QString language = GetInstallerLanguage();
    if (!language.isEmpty())
      config.GUI.Language = language;
  }
  const QString userCatalog = TProgramPaths::GetProgramI18nFile();
  const QString programCatalog = TProgramPaths::GetProgramI18nCatalogPath();
  // The user's catalog wins whenever it exists. If it then fails to load, the program's catalog is
  // not tried.
  if (QFileInfo::exists(userCatalog))
    catalogPath_ = userCatalog;
  else if (QFileInfo::exists(programCatalog))
    catalogPath_ = programCatalog;
  // A missing or unreadable catalog leaves the texts in English, without a message.
  if (!catalogPath_.isEmpty() &&
      catalog_.LoadFromFile(catalogPath_, nullptr, config.GUI.Language) &&
      catalog_.HasCulture(config.GUI.Language))
    culture_ = config.GUI.Language;
  // Without a culture no translator is installed, so texts stay English and InstallQtTranslations
  // loads nothing.
  if (!culture_.isEmpty()) {
    translator_ = new TI18nTranslator(catalog_, culture_);
    QCoreApplication::installTranslator(translator_);
  }
  // The module built last becomes the current one.
  currentModule() = this;
}

QStringList TI18nModule::InstallQtTranslations(const QStringList &names, const QString &folder) {
  QStringList loaded;
  if (culture_.isEmpty())
    return loaded;
  const QString from =
      folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  // "es-ES" is the locale es_ES; its files are found as name_es_ES.qm, then name_es.qm.
  const QLocale locale(QString(culture_).replace(QLatin1Char('-'), QLatin1Char('_')));
  for (const QString &name : names) {
    auto *translator = new QTranslator;
    if (!translator->load(locale, name, QStringLiteral("_"), from)) {
      delete translator;
      continue;
    }
    // The module owns each loaded translator, which the destructor removes and deletes.
    QCoreApplication::installTranslator(translator);
    qtTranslators_ << translator;
    loaded << name;
  }
  return loaded;
}

// Translators are removed before being deleted so QCoreApplication keeps no dangling pointer. The
// current pointer is cleared only if it still points here, so freeing an older module leaves a
// newer one current.
TI18nModule::~TI18nModule() {
  for (QTranslator *translator : qtTranslators_) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  if (translator_) {
    QCoreApplication::removeTranslator(translator_);
    delete translator_;
  }
  if (currentModule() == this)
    currentModule() = nullptr;
}

// The texts pass through Tr, so they follow the installed culture.
QString TI18nModule::GetAuxiliarI18nString(int id) {
  switch (id) {
  case 1:
    return Tr("The app must be saved in order to properly set this control property.");
  case 2:
    return Tr(
        "There is no frames in this app. You can create one from the Menu -> App -> New frame");
  default:
    return Tr("Unknow auxiliar I18n string ID");
  }
}

TI18nModule *I18nModule() {
  return currentModule();
}

} // namespace Mavorin::Shared
