// The output stamp and the view context: what lets a compile of an unchanged project keep the
// large app files it wrote last time, and what drops cached view code made under other
// project-wide values.
#include "compiler/appsplice.h"
#include "compiler/compilermodule.h"
#include "compiler/cordova.h"
#include "compiler/outputfiles.h"

#include "shared/appplugins.h"
#include "shared/compilercache.h"
#include "shared/fileidentity.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programinfo.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"
#include "shared/xmlcodec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace Mavorin::Shared {

namespace {

// Raise when the stamp or context lines change their meaning: older files then never match.
constexpr const char *kStampFormat = "mavorin-stamp 4";
constexpr const char *kContextFormat = "mavorin-view-context 1";

// The outputs the stamp covers, relative to the output folder.
const char *const kStampedOutputs[] = {"www/app/scripts/app.js", "www/app/scripts/applangs.js",
                                       "www/app/styles/fixed.css", "www/app/styles/scaled.css"};
const char *const kPagesFolder = "www/app/views/html/";
// Beside the stamp: where each view's, dialog's and frame's part lies in the app files.
const char *const kPartsRecord = "output.parts";

// One line per file (IdentityLine): its path, size, modification time, inode and change time.
// A file put back with its old size and time (`cp -p`, an unpacked archive, an edit with the time
// restored) has another change time. `newest` keeps the latest modification time seen.
void AddFile(QByteArray &out, const QString &path, qint64 *newest = nullptr) {
  const QByteArray encoded = QFile::encodeName(path);
  const TFileIdentity id = TFileIdentity::OfPath(encoded);
  out += IdentityLine(encoded, id);
  out += '\n';
  if (newest && id.Exists())
    *newest = std::max(*newest, id.modifiedNs);
}

// Every file below a folder (hidden ones included), in name order.
void AddTree(QByteArray &out, const QString &dir, qint64 *newest = nullptr) {
  QStringList files;
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext())
    files << it.next();
  files.sort();
  out += "D " + QFile::encodeName(dir) + ' ' + QByteArray::number(files.size()) + '\n';
  for (const QString &f : files)
    AddFile(out, f, newest);
}

void AddValue(QByteArray &out, const char *key, const QString &value) {
  out += "V ";
  out += key;
  out += '=';
  // One line per value: line breaks inside a value are escaped.
  QByteArray v = value.toUtf8();
  v.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
  out += v;
  out += '\n';
}

// The program that compiles: a new build may generate other code.
void AddProgram(QByteArray &out) {
  AddValue(out, "version", QString::fromLatin1(kProgramVersion));
#ifdef __linux__
  AddFile(out, QStringLiteral("/proc/self/exe"));
#endif
}

} // namespace

void TCompilerModule::StampPluginFiles(QByteArray &stamp) const {
  if (!AppPluginsModule)
    return;
  for (const auto &plugin : AppPluginsModule->Plugins) {
    AddValue(stamp, "plugin", plugin->ID);
    AddTree(stamp, plugin->DirPath);
  }
}

QByteArray TCompilerModule::InputStamp(qint64 lockTimeNs) {
  QByteArray s = kStampFormat;
  s += '\n';
  AddProgram(s);
  AddValue(s, "debug", FSettings.InDebugMode ? QStringLiteral("1") : QStringLiteral("0"));
  AddValue(s, "commandline", FSettings.InCommandLineMode ? QStringLiteral("1") : QStringLiteral("0"));
  AddValue(s, "icons", QString::number(FSettings.IconsCompressionLevel));
  AddValue(s, "splash", QString::number(FSettings.SplashCompressionLevel));
  AddValue(s, "template", FCtx.TemplateDirPath);
  AddValue(s, "output", FCtx.OutputDirPath);
  AddValue(s, "culture", I18nModule() ? I18nModule()->Culture() : QString());
  // Files a user edits: a change within the clock tick of the compile's start could keep its
  // time, so the stamp is only written when every one of them is older than that.
  qint64 newest = 0;
  AddFile(s, FCtx.AppFilePath, &newest);
  AddTree(s, FCtx.AppProjectDirPath, &newest);
  AddTree(s, FCtx.TemplateDirPath, &newest);
  if (AppPluginsModule)
    for (const auto &plugin : AppPluginsModule->Plugins) {
      AddValue(s, "plugin", plugin->ID);
      AddTree(s, plugin->DirPath, &newest);
    }
  for (const TCordovaPluginDef &p : CordovaObjectPlugins())
    AddFile(s, TProgramPaths::GetCordovaPluginObjectPath(QString::fromLatin1(p.folder)), &newest);
  FCtx.InputsSettled = lockTimeNs > 0 && newest < lockTimeNs;
  return s;
}

bool TCompilerModule::CheckOutputStamp() {
  // Both records are sealed (SealedRecord): one damaged or cut short counts as none.
  auto take = [](const QString &path) {
    const QByteArray sealed = TCompilerCache::ReadRecord(path);
    if (!sealed.isEmpty())
      QFile::remove(path);
    return OpenedRecord(sealed);
  };
  const QByteArray stored = take(CachePath(OutputStampName()));
  const QByteArray parts = take(CachePath(QString::fromLatin1(kPartsRecord)));
  if (stored.isEmpty())
    return false;
  if (!stored.startsWith(FCtx.InputStamp)) {
    // Changed view files alone: their parts may be put into the previous files.
    PlanSplice(stored, parts);
    return false;
  }
  // The rest: the outputs as written ("F" lines, compared with their files now) and the
  // picture references ("P" lines).
  QStringList pictures;
  bool sawOutputs = false;
  for (const QByteArray &line : stored.mid(FCtx.InputStamp.size()).split('\n')) {
    if (line.isEmpty())
      continue;
    if (line.startsWith("P ")) {
      pictures << QString::fromUtf8(line.mid(2));
      continue;
    }
    // Compared with the file as the compile found it: the backup's link has moved its change
    // time since.
    const QByteArray file = IdentityLinePath(line);
    if (file.isEmpty() || OutputLineAtStart(QFile::decodeName(file)) != line)
      return false;
    sawOutputs = true;
  }
  if (!sawOutputs)
    return false;
  FCtx.Pictures = pictures;
  KeepAppPartsRecord(parts);
  return true;
}

void TCompilerModule::WriteOutputStamp() {
  if (!FCtx.InputsSettled || FCtx.InputStamp.isEmpty())
    return;
  QByteArray s = FCtx.InputStamp;
  for (const char *rel : kStampedOutputs) {
    const QString path = OutputPath(QString::fromLatin1(rel));
    if (!QFileInfo(path).isFile())
      return;
    AddFile(s, path);
  }
  // Every page of the pages folder: a page deleted or changed since makes its view again.
  const QString pages = OutputPath(QString::fromLatin1(kPagesFolder));
  QStringList names = QDir(pages).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString &name : names)
    AddFile(s, pages + name);
  for (const QString &p : FCtx.Pictures)
    s += "P " + p.toUtf8() + '\n';
  if (!TCompilerCache::WriteRecord(CachePath(OutputStampName()), FCtx.AppDirPath, SealedRecord(s)))
    return;
  const QByteArray parts = AppPartsRecord();
  if (!parts.isEmpty())
    TCompilerCache::WriteRecord(CachePath(QString::fromLatin1(kPartsRecord)), FCtx.AppDirPath,
                                parts);
}

void TCompilerModule::CheckViewContext() {
  QByteArray c = kContextFormat;
  c += '\n';
  AddProgram(c);
  AddValue(c, "culture", I18nModule() ? I18nModule()->Culture() : QString());
  // The scaled rules of every control are percentages of the app's size.
  AddValue(c, "width", QString::number(FCtx.AppWidth));
  AddValue(c, "height", QString::number(FCtx.AppHeight));
  // Frame controls look their frame up in the project; a dialog's code differs from a view's of
  // the same name.
  QStringList frames;
  for (pugi::xml_node f : AppNode().child("Frames").children("Frame"))
    frames << Xml::ReadAttr(f, QStringLiteral("Name"));
  AddValue(c, "frames", frames.join(QLatin1Char('\t')));
  AddValue(c, "frame-entries", EntryNames("Frames", "Frame").join(QLatin1Char('\t')));
  AddValue(c, "dialogs", EntryNames("Dialogs", "Dialog").join(QLatin1Char('\t')));
  // Plug-in controls take their properties and methods from the plug-in files.
  StampPluginFiles(c);
  const QString path = CachePath(ViewContextName());
  if (TCompilerCache::ReadRecord(path) == c)
    return;
  // Everything cached was made under other values: nothing in the folder is current any more.
  // The files stay where they are, to be written over as they are made again (removing tens of
  // thousands of them costs more than making them).
  CacheIndex().Clear();
  // Without the note of what they were made under, a record of the files made now would outlive
  // it: the compile goes on without saving one.
  if (!TCompilerCache::WriteRecord(path, FCtx.AppDirPath, c))
    CacheIndex().StopSaving();
}

} // namespace Mavorin::Shared
