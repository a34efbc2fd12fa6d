#include "controls/codecompletion.h"

#include "controls/inifile.h"
#include "controls/properties.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QFileInfo>
#include <atomic>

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

// The member part of a section: the item and its insert (`exec`, default the section name, after
// `insertPrefix`), the args in double quotes under `paramsItem` and the hint under the item.
void AppendMember(const TIniFile &ini, const QString &section, const QString &item,
                  const QString &insertPrefix, const QString &paramsItem,
                  TCodeCompletionLists &lists) {
  lists.Items << item;
  lists.Inserts << insertPrefix + ini.ReadString(section, QStringLiteral("exec"), section);
  const QString args = ini.ReadString(section, QStringLiteral("args"));
  if (!args.isEmpty()) {
    lists.ParamsItems << paramsItem;
    lists.ParamsInserts << mvr::format("\"%s\"", args);
  }
  const QString hint = ini.ReadString(section, QStringLiteral("hint"));
  if (!hint.isEmpty()) {
    lists.HintItems << item;
    lists.HintInserts << hint;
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
  if (!QFileInfo(filePath).isFile())
    throw EControlError(mvr::format(Shared::Tr("Missing code completion file \"%s\""), filePath));
  const TIniFile ini(filePath);
  ++gFilesRead;
  const QString object = mvr::format("%s.%s", prefix, controlName);
  lists.Items << mvr::format("\\color{$FF0000}%s", object);
  lists.Inserts << object;
  for (const QString &section : ini.Sections()) {
    const QString head = ini.ReadString(section, QStringLiteral("head"));
    if (!head.isEmpty()) {
      lists.Items << HeaderItem(mvr::format("%s %s", controlName, head));
      lists.Inserts << QString();
      continue;
    }
    if (section.compare(QLatin1String("control"), Qt::CaseInsensitive) != 0) {
      const QString item = mvr::format("%s.%s", object, section);
      AppendMember(ini, section, item, object + QLatin1Char('.'), item, lists);
    } else {
      lists.HintItems << mvr::format("\\color{$FF0000}%s", object);
      lists.HintInserts << ini.ReadString(section, QStringLiteral("hint"));
    }
  }
}

void TCodeCompletion::AppendViewEntries(const QString &filePath, const QString &prefix,
                                        const QString &kindWord, TCodeCompletionLists &lists) {
  if (!QFileInfo(filePath).isFile())
    throw EControlError(Shared::Tr("The specified INI file do not exists!"));
  const TIniFile ini(filePath);
  ++gFilesRead;
  const QString object = mvr::format("\\color{$FF0000}%s", prefix);
  lists.Items << object;
  lists.Inserts << prefix;
  lists.HintItems << object;
  lists.HintInserts << mvr::format(
      Shared::Tr("Object variable. Store all the properties and methods of the app %s."), kindWord);
  for (const QString &section : ini.Sections())
    AppendMember(ini, section, mvr::format("%s.%s", prefix, section), prefix + QLatin1Char('.'),
                 section, lists);
}

void TCodeCompletion::AppendCatalogueFile(const QString &filePath, TCodeCompletionLists &lists) {
  if (!QFileInfo(filePath).isFile())
    return;
  const TIniFile ini(filePath);
  ++gFilesRead;
  for (const QString &section : ini.Sections()) {
    const QString head = ini.ReadString(section, QStringLiteral("head"));
    if (!head.isEmpty()) {
      lists.Items << HeaderItem(head);
      lists.Inserts << QString();
      continue;
    }
    AppendMember(ini, section, section, QString(), section, lists);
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
}

int TCodeCompletion::FilesRead() {
  return gFilesRead.load();
}

} // namespace Mavorin::Designtime
