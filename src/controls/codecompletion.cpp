#include "controls/codecompletion.h"

#include "controls/inifile.h"
#include "controls/properties.h"
#include "shared/format.h"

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
    throw EControlError(mvr::format("Missing code completion file \"%s\"", filePath));
  const TIniFile ini(filePath);
  ++gFilesRead;
  const QString object = mvr::format("%s.%s", prefix, controlName);
  lists.Items << mvr::format("\\color{$FF0000}%s", object);
  lists.Inserts << object;
  for (const QString &section : ini.Sections()) {
    const QString head = ini.ReadString(section, QStringLiteral("head"));
    if (!head.isEmpty()) {
      lists.Items << mvr::format("\\color{$000000E1}%s", mvr::format("%s %s", controlName, head));
      lists.Inserts << QString();
      continue;
    }
    if (section.compare(QLatin1String("control"), Qt::CaseInsensitive) != 0) {
      const QString item = mvr::format("%s.%s", object, section);
      lists.Items << item;
      lists.Inserts << mvr::format("%s.%s", object,
                                   ini.ReadString(section, QStringLiteral("exec"), section));
      const QString args = ini.ReadString(section, QStringLiteral("args"));
      if (!args.isEmpty()) {
        lists.ParamsItems << item;
        lists.ParamsInserts << mvr::format("\"%s\"", args);
      }
      const QString hint = ini.ReadString(section, QStringLiteral("hint"));
      if (!hint.isEmpty()) {
        lists.HintItems << item;
        lists.HintInserts << hint;
      }
    } else {
      lists.HintItems << mvr::format("\\color{$FF0000}%s", object);
      lists.HintInserts << ini.ReadString(section, QStringLiteral("hint"));
    }
  }
}

QString TCodeCompletion::ControlFilePath(int role) {
  return Resolver()(QString::number(role));
}

void TCodeCompletion::SetFileResolver(std::function<QString(const QString &)> resolver) {
  Resolver() = resolver ? std::move(resolver) : DefaultResolver;
}

int TCodeCompletion::FilesRead() {
  return gFilesRead.load();
}

} // namespace Mavorin::Designtime
