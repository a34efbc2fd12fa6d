// The name checks of a compile: identifiers and language codes, reserved names and the names
// shared by the views, dialogs and frames; each bad name is reported once per compile.
#include "compiler/compilermodule.h"

#include "shared/format.h"
#include "shared/strutils.h"
#include "shared/xmlcodec.h"

#include <QHash>

namespace Mavorin::Shared {

bool TCompilerModule::IsValidName(const QString &name) {
  return TStrUtils::IsIdentifier(name);
}

bool TCompilerModule::IsValidLanguageCode(const QString &code) {
  return TStrUtils::IsLanguageCode(code);
}

bool TCompilerModule::CheckName(const QString &name, const QString &what) {
  if (IsValidName(name))
    return true;
  ReportNameOnce(what + QChar(':') + name, mvr::format(Tr("Invalid %s name: \"%s\""), what, name));
  return false;
}

bool TCompilerModule::CheckNotReserved(const QString &name, TNamePlace place) {
  if (!TStrUtils::IsReservedName(name, place))
    return true;
  ReportNameOnce(QStringLiteral("reserved:") + name,
                 mvr::format(Tr("\"%s\" is a reserved name."), name));
  return false;
}

void TCompilerModule::ReportNameOnce(const QString &key, const QString &msg) {
  if (FCtx.ReportedNames.contains(key)) {
    // Reported once per compile, but kept by every cached part that holds the name.
    for (QStringList *capture : FCtx.ErrorCaptures)
      *capture << msg;
    return;
  }
  FCtx.ReportedNames.insert(key, true);
  DoCompilerError(msg);
}

void TCompilerModule::CheckEntryNames() {
  FCtx.SkippedEntries.clear();
  QHash<QString, QString> seen; // lower-case name -> the name that came first
  const struct {
    const char *section, *entry;
    TNamePlace place;
  } lists[] = {{"Views", "View", TNamePlace::View},
               {"Dialogs", "Dialog", TNamePlace::Dialog},
               {"Frames", "Frame", TNamePlace::Frame}};
  for (const auto &[section, entry, place] : lists) {
    const QStringList names = EntryNames(section, entry);
    for (int i = 0; i < names.size(); ++i) {
      if (IsValidName(names[i]) && !CheckNotReserved(names[i], place)) {
        FCtx.SkippedEntries.insert(QString::fromLatin1(section) + QLatin1Char('/') +
                                   QString::number(i));
        continue;
      }
      const QString key = names[i].toLower();
      const auto first = seen.constFind(key);
      if (first == seen.constEnd()) {
        seen.insert(key, names[i]);
        continue;
      }
      DoCompilerError(mvr::format(
          Tr("The name \"%s\" is already used by \"%s\" (letter case ignored); the later one is "
             "skipped"),
          names[i], *first));
      FCtx.SkippedEntries.insert(QString::fromLatin1(section) + QLatin1Char('/') +
                                 QString::number(i));
    }
  }
}

bool TCompilerModule::CheckLanguageCode(const QString &code) {
  if (IsValidLanguageCode(code))
    return true;
  const QString msg = mvr::format(Tr("Invalid language code: \"%s\""), code);
  if (FCtx.ReportedNames.contains(QStringLiteral("language:") + code)) {
    for (QStringList *capture : FCtx.ErrorCaptures)
      *capture << msg;
    return false;
  }
  FCtx.ReportedNames.insert(QStringLiteral("language:") + code, true);
  DoCompilerError(msg);
  return false;
}

} // namespace Mavorin::Shared
