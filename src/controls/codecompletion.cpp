#include "controls/codecompletion.h"

#include "controls/inifile.h"
#include "controls/properties.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QFileInfo>
#include <QHash>
#include <atomic>
#include <memory>
#include <mutex>

#include "shared/programpaths.h"

namespace Mavorin::Designtime {

namespace {

std::atomic<int> gFilesRead{0};

QString DefaultResolver(const QString &fileName) {
  return Shared::TProgramPaths::GetControlCodeCompletionFilePath(fileName);
}

std::function<QString(const QString &)> &Resolver() {
  static std::function<QString(const QString &)> resolver = DefaultResolver;
  return resolver;
}

// One section of a catalogue file as the entries use it: `Exec` is the section name when the
// file gives none, `Args` the args in double quotes (empty when there are none).
struct TCatalogueSection {
  QString Name, Head, Exec, Args, Hint;
};
using TCatalogue = std::vector<TCatalogueSection>;

// The catalogue files read so far, by path. They belong to the program (and its plug-ins) and do
// not change while it runs: each is read once, however many controls of its kind an app has. A
// file that is not there is not kept, so it is looked for again.
struct TCatalogueFiles {
  std::mutex Lock;
  QHash<QString, std::shared_ptr<const TCatalogue>> Read;
};

TCatalogueFiles &CatalogueFiles() {
  static TCatalogueFiles files;
  return files;
}

// The catalogue of `filePath`, read when no earlier call read it; nullptr when it is no file.
std::shared_ptr<const TCatalogue> Catalogue(const QString &filePath) {
  TCatalogueFiles &files = CatalogueFiles();
  {
    const std::lock_guard<std::mutex> lock(files.Lock);
    if (auto found = files.Read.value(filePath))
      return found;
  }
  if (!QFileInfo(filePath).isFile())
    return nullptr;
  const TIniFile ini(filePath);
  ++gFilesRead;
  auto catalogue = std::make_shared<TCatalogue>();
  for (const QString &section : ini.Sections()) {
    const QString args = ini.ReadString(section, QStringLiteral("args"));
    catalogue->push_back({section, ini.ReadString(section, QStringLiteral("head")),
                          ini.ReadString(section, QStringLiteral("exec"), section),
                          args.isEmpty() ? QString() : mvr::format("\"%s\"", args),
                          ini.ReadString(section, QStringLiteral("hint"))});
  }
  const std::lock_guard<std::mutex> lock(files.Lock);
  files.Read.insert(filePath, catalogue);
  return catalogue;
}

// The member part of a section: the item and its insert (`exec`, default the section name, after
// `insertPrefix`), the args in double quotes under `paramsItem` and the hint under the item.
void AppendMember(const TCatalogueSection &section, const QString &item,
                  const QString &insertPrefix, const QString &paramsItem,
                  TCodeCompletionLists &lists) {
  lists.Items << item;
  lists.Inserts << insertPrefix + section.Exec;
  if (!section.Args.isEmpty()) {
    lists.ParamsItems << paramsItem;
    lists.ParamsInserts << section.Args;
  }
  if (!section.Hint.isEmpty()) {
    lists.HintItems << item;
    lists.HintInserts << section.Hint;
  }
}

QString HeaderItem(const QString &caption) {
  return mvr::format("\\color{$000000E1}%s", caption);
}

} // namespace

void TCodeCompletionLists::Clear() {
  Items.clear();
  Inserts.clear();
  HintItems.clear();
  HintInserts.clear();
  ParamsItems.clear();
  ParamsInserts.clear();
}

void TCodeCompletionLists::Append(const TCodeCompletionLists &other) {
  Items += other.Items;
  Inserts += other.Inserts;
  HintItems += other.HintItems;
  HintInserts += other.HintInserts;
  ParamsItems += other.ParamsItems;
  ParamsInserts += other.ParamsInserts;
}

bool TCodeCompletionLists::IsEmpty() const {
  return Items.isEmpty() && Inserts.isEmpty() && HintItems.isEmpty() && HintInserts.isEmpty() &&
         ParamsItems.isEmpty() && ParamsInserts.isEmpty();
}

void TCodeCompletion::AppendControlEntries(const QString &filePath, const QString &prefix,
                                           const QString &controlName,
                                           TCodeCompletionLists &lists) {
  const std::shared_ptr<const TCatalogue> catalogue = Catalogue(filePath);
  if (!catalogue)
    throw EControlError(mvr::format(Shared::Tr("Missing code completion file \"%s\""), filePath));
  const QString object = prefix + QLatin1Char('.') + controlName;
  const QString objectDot = object + QLatin1Char('.');
  lists.Items << QStringLiteral("\\color{$FF0000}") + object;
  lists.Inserts << object;
  for (const TCatalogueSection &section : *catalogue) {
    if (!section.Head.isEmpty()) {
      lists.Items << HeaderItem(controlName + QLatin1Char(' ') + section.Head);
      lists.Inserts << QString();
      continue;
    }
    if (section.Name.compare(QLatin1String("control"), Qt::CaseInsensitive) != 0) {
      const QString item = objectDot + section.Name;
      AppendMember(section, item, objectDot, item, lists);
    } else {
      lists.HintItems << QStringLiteral("\\color{$FF0000}") + object;
      lists.HintInserts << section.Hint;
    }
  }
}

void TCodeCompletion::AppendViewEntries(const QString &filePath, const QString &prefix,
                                        const QString &kindWord, TCodeCompletionLists &lists) {
  const std::shared_ptr<const TCatalogue> catalogue = Catalogue(filePath);
  if (!catalogue)
    throw EControlError(Shared::Tr("The specified INI file do not exists!"));
  const QString object = mvr::format("\\color{$FF0000}%s", prefix);
  lists.Items << object;
  lists.Inserts << prefix;
  lists.HintItems << object;
  lists.HintInserts << mvr::format(
      Shared::Tr("Object variable. Store all the properties and methods of the app %s."), kindWord);
  for (const TCatalogueSection &section : *catalogue)
    AppendMember(section, mvr::format("%s.%s", prefix, section.Name), prefix + QLatin1Char('.'),
                 section.Name, lists);
}

void TCodeCompletion::AppendCatalogueFile(const QString &filePath, TCodeCompletionLists &lists) {
  const std::shared_ptr<const TCatalogue> catalogue = Catalogue(filePath);
  if (!catalogue)
    return;
  for (const TCatalogueSection &section : *catalogue) {
    if (!section.Head.isEmpty()) {
      lists.Items << HeaderItem(section.Head);
      lists.Inserts << QString();
      continue;
    }
    AppendMember(section, section.Name, QString(), section.Name, lists);
  }
}

QString TCodeCompletion::CatalogueFilePath(const QString &fileName) {
  return Resolver()(fileName);
}

QString TCodeCompletion::ControlFilePath(int role) {
  return CatalogueFilePath(QString::number(role));
}

void TCodeCompletion::SetFileResolver(std::function<QString(const QString &)> resolver) {
  Resolver() = resolver ? std::move(resolver) : DefaultResolver;
  ForgetCatalogueFiles();
}

void TCodeCompletion::ForgetCatalogueFiles() {
  TCatalogueFiles &files = CatalogueFiles();
  const std::lock_guard<std::mutex> lock(files.Lock);
  files.Read.clear();
}

int TCodeCompletion::FilesRead() {
  return gFilesRead.load();
}

} // namespace Mavorin::Designtime
