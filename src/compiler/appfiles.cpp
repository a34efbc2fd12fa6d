// Copy-when-changed rules and PrepareAppFiles: the app's own style, script, image and other files
// and folders, and those of the included plug-ins, copied into the output and linked into the
// page.
#include "compiler/appfiles.h"

#include "compiler/compilermodule.h"
#include "shared/appplugins.h"
#include "shared/format.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/xmlcodec.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace Mavorin::Compiler::FileCopy {

using Shared::TSysUtils;

// Returns true when `dest` is missing or is not a regular file, then when the two last-write
// date-times differ, and only then compares sizes. For example, with equal date-times, a 120-byte
// source and a 100-byte destination give true, while equal date-times and equal sizes give false.
bool FileChanged(const QString &source, const QString &dest) {
  if (!QFileInfo(dest).isFile())
    return true;
  if (!TSysUtils::FilesHaveSameDateTime(source, dest))
    return true;
  return TSysUtils::GetSizeOfFile(source) != TSysUtils::GetSizeOfFile(dest);
}

// A missing destination folder, or a file of that name, always counts as changed. Otherwise the
// two whole trees are summed in bytes, so the folder counts as unchanged when both totals match,
// whatever files differ inside.
bool FolderChanged(const QString &source, const QString &dest) {
  if (!QFileInfo(dest).isDir())
    return true;
  return TSysUtils::GetSizeOfDir(source, true) != TSysUtils::GetSizeOfDir(dest, true);
}

} // namespace Mavorin::Compiler::FileCopy

// ---- The app's own files and folders and those of the included plug-ins ---------------------

namespace Mavorin::Shared {

using Mavorin::Compiler::FileCopy::FileChanged;
using Mavorin::Compiler::FileCopy::FolderChanged;

namespace {

// One <File> element of a project section. `query` is appended to the reference in the page, and
// the two flags keep an entry from being linked.
struct TFileEntry {
  QString path, query;
  bool isContent = false, isBackground = false;
};

// Walks Files/<section>/File in document order. A missing Files or section node yields no entries.
// A flag is set only by the exact text "True", so "true" or "yes" leave it false, and entries with
// an empty Path are dropped.
QList<TFileEntry> Entries(const pugi::xml_node &app, const char *section) {
  QList<TFileEntry> list;
  for (pugi::xml_node f = app.child("Files").child(section).child("File"); f;
       f = f.next_sibling("File")) {
    TFileEntry e;
    e.path = Xml::ReadAttr(f, QStringLiteral("Path"));
    e.query = Xml::ReadAttr(f, QStringLiteral("Query"));
    e.isContent = Xml::ReadAttr(f, QStringLiteral("IsContent"), QStringLiteral("False")) ==
                  QLatin1String("True");
    e.isBackground = Xml::ReadAttr(f, QStringLiteral("IsBackground"), QStringLiteral("False")) ==
                     QLatin1String("True");
    if (!e.path.isEmpty())
      list << e;
  }
  return list;
}

// For example, "app/styles/a.css" with query "v=2" gives "app/styles/a.css?v=2". An empty query
// leaves the reference unchanged.
QString WithQuery(const QString &ref, const QString &query) {
  return query.isEmpty() ? ref : ref + QLatin1Char('?') + query;
}

// Attribute values are escaped: a path or query holding a quote or '<' stays inside its attribute.
QString LinkTag(const QString &href) {
  // Each tag ends in '\r', so the tags concatenated by the style step stand one per line in the
  // page.
  return mvr::format("<link rel=\"stylesheet\" type=\"text/css\" href=\"%s\" />",
                     href.toHtmlEscaped()) +
         QLatin1Char('\r');
}

// Escaped and '\r'-terminated like LinkTag, so several script tags can be concatenated into one
// replacement.
QString ScriptTag(const QString &src) {
  return mvr::format("<script src=\"%s\"></script>", src.toHtmlEscaped()) + QLatin1Char('\r');
}

// Returns the last path component. It is empty for a path ending in a separator, which is why
// callers clean folder paths first.
QString FileName(const QString &path) {
  return QFileInfo(path).fileName();
}

// The included plug-ins whose vendor and name may become folder names.
QList<const TAppPlugin *> IncludedPlugins(TCompilerModule &m) {
  // Empty when no plug-ins module exists. IDs match case-insensitively. Each Prepare step calls
  // this again, so a plug-in with an unusable vendor or name is reported once per step. The
  // pointers borrow from AppPluginsModule->Plugins and are valid only while that list holds them.
  QList<const TAppPlugin *> list;
  if (!AppPluginsModule)
    return list;
  for (const auto &p : AppPluginsModule->Plugins) {
    if (!m.IncludedAppPlugins().contains(p->ID, Qt::CaseInsensitive))
      continue;
    if (!TSysUtils::IsSafePathSegment(p->Vendor) || !TSysUtils::IsSafePathSegment(p->Name)) {
      m.DoCompilerError(mvr::format(
          TCompilerModule::Tr("Invalid app plugin folder name: \"%s - %s\""), p->Vendor, p->Name));
      continue;
    }
    list << p.get();
  }
  return list;
}

// Example: vendor "Vend", name "Plug" and kind "styles" give "www/app/plugins/Vend/Plug/styles/",
// always with a trailing slash so a file name can be appended directly.
QString PluginRel(const TAppPlugin *p, const QString &kind) {
  return QStringLiteral("www/app/plugins/") + p->Vendor + QLatin1Char('/') + p->Name +
         QLatin1Char('/') + kind + QLatin1Char('/');
}

// A plug-in's file, kept inside its folder; empty when it leaves it.
QString PluginFile(const TAppPlugin *p, const QString &relative) {
  // Separators are normalized before resolving, so a Windows-style relative path resolves the same
  // way as a forward-slash one.
  return p->ResolveFile(TSysUtils::NormalizeSeparators(relative));
}

} // namespace

// Builds the lowercase paths, relative to www/app/, that project files must not overwrite. These
// are every file of the template's www/app tree including hidden ones, the fixed generated files
// and the theme style sheets. Lowercasing lets callers compare case-insensitively. Each Prepare
// step rebuilds this list by scanning the template folder again.
QStringList TCompilerModule::ProtectedAppPaths() {
  QStringList paths;
  const QString root = FCtx.TemplateDirPath + QStringLiteral("www/app/");
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    paths << QDir(root).relativeFilePath(it.next()).toLower();
  paths << QStringLiteral("scripts/app.js") << QStringLiteral("scripts/applangs.js")
        << QStringLiteral("styles/fixed.css") << QStringLiteral("styles/scaled.css")
        << QStringLiteral("images/icon.png") << QStringLiteral("images/webappicon.png");
  const pugi::xml_node app = AppNode();
  paths << QStringLiteral("styles/") +
               Xml::ReadText(app, QStringLiteral("Theme"), QStringLiteral("default")).toLower() +
               QStringLiteral(".css");
  // For example, Themes "Dark,,Light" adds "styles/dark.css" and "styles/light.css". The empty
  // piece between the commas is skipped.
  for (const QString &t : TStrUtils::ExplodeStrings(
           QStringLiteral(","), Xml::ReadText(app, QStringLiteral("Themes")).toLower()))
    if (!t.isEmpty())
      paths << QStringLiteral("styles/") + t + QStringLiteral(".css");
  return paths;
}

namespace {

// Copies a project file to www/app/<rel> when changed, unless it would replace a template or
// generated file. Returns false when the file was refused.
enum class TCopyResult { Copied, Skipped, Refused };

// Every project file is checked against `protectedPaths` before anything is written. `copyMsg` and
// `skipMsg` are translated and then formatted with the file name. Callers use Refused to leave the
// file unlinked, while Skipped still links the unchanged copy already in the output.
TCopyResult CopyProjectFile(TCompilerModule &m, const QStringList &protectedPaths,
                            const QString &source, const QString &rel, const char *copyMsg,
                            const char *skipMsg) {
  // For example, a project file "Fixed.CSS" gives rel "styles/Fixed.CSS", which lowercases to the
  // protected "styles/fixed.css" and is refused.
  if (protectedPaths.contains(rel.toLower())) {
    m.DoCompilerError(mvr::format(
        TCompilerModule::Tr(
            "The app file \"%s\" would replace the generated file \"%s\" and is not copied"),
        FileName(source), QStringLiteral("www/app/") + rel));
    return TCopyResult::Refused;
  }
  const QString dest = m.OutputPath(QStringLiteral("www/app/") + rel);
  if (!FileChanged(source, dest)) {
    m.DoCompilerStatus(mvr::format(TCompilerModule::Tr(skipMsg), FileName(source)));
    return TCopyResult::Skipped;
  }
  m.DoCompilerStatus(mvr::format(TCompilerModule::Tr(copyMsg), FileName(source)));
  // The parent folder is created first because the copy does not create it.
  QDir().mkpath(QFileInfo(dest).absolutePath());
  m.CopyOutputFile(source, dest);
  return TCopyResult::Copied;
}

// The same copy-when-changed step as CopyProjectFile but without the protected-path check, since
// plug-in files go under www/app/plugins/. It returns nothing, so callers link the file whether it
// was copied or skipped.
void CopyPluginFile(TCompilerModule &m, const QString &source, const QString &destRel,
                    const char *copyMsg, const char *skipMsg) {
  const QString dest = m.OutputPath(destRel);
  if (!FileChanged(source, dest)) {
    m.DoCompilerStatus(mvr::format(TCompilerModule::Tr(skipMsg), FileName(source)));
    return;
  }
  m.DoCompilerStatus(mvr::format(TCompilerModule::Tr(copyMsg), FileName(source)));
  QDir().mkpath(QFileInfo(dest).absolutePath());
  m.CopyOutputFile(source, dest);
}

} // namespace

// The steps run in a fixed order: folders, styles, scripts, images and then other files.
// Cancellation is checked between them. The node argument is unused because each step reads
// AppNode() itself.
void TCompilerModule::PrepareAppFiles(pugi::xml_node) {
  DoCompilerStatus(QStringLiteral("Preparing the app files and folders"));
  PrepareFolders();
  if (CheckCancelled())
    return;
  PrepareStyleFiles();
  if (CheckCancelled())
    return;
  PrepareScriptFiles();
  if (CheckCancelled())
    return;
  PrepareImageFiles();
  if (CheckCancelled())
    return;
  PrepareOtherFiles();
}

// On failure the error names the first output path that could not be written, taken from `target`
// and `why`. When nothing was written it falls back to a message naming the folder.
void TCompilerModule::CopyOutputFolder(const QString &source, const QString &parent,
                                       const QString &name) {
  QString target, why;
  if (TSysUtils::CopyDirectory(source, parent, &target, &why))
    return;
  // The first file or folder that could not be written is named, else the folder not read.
  DoAppFileError(target.isEmpty() ? mvr::format(Tr("Error copying \"%s\" folder"), name)
                                  : OutputWriteErrorText(target, why));
}

void TCompilerModule::PrepareFolders() {
  DoCompilerStatus(QStringLiteral("Preparing the app included folders"));
  const QStringList protectedPaths = ProtectedAppPaths();
  for (const TFileEntry &e : Entries(AppNode(), "Folders")) {
    if (CheckCancelled())
      return;
    // Relative project paths are resolved against the app's own folder.
    const QString source = TSysUtils::ExpandFileNameRelBaseDir(e.path, FCtx.AppDirPath);
    // cleanPath removes a trailing separator, so "assets/" yields the name "assets" instead of an
    // empty one.
    const QString name = FileName(QDir::cleanPath(source));
    if (!QFileInfo(source).isDir() || name.isEmpty()) {
      DoCompilerError(
          mvr::format(Tr("Error copying \"%s\" folder"), name.isEmpty() ? e.path : name));
      continue;
    }
    // A folder that is the output folder, holds it or lies inside it would be copied into
    // itself over and over.
    const QString canonical = QFileInfo(source).canonicalFilePath();
    // The canonical path is empty while the output folder does not exist yet, and then the overlap
    // check is skipped. Example: source /p and output /p/out match the second test, because the
    // output starts with "/p/".
    const QString output = QFileInfo(FCtx.OutputDirPath).canonicalFilePath();
    if (!output.isEmpty() &&
        (canonical == output || output.startsWith(canonical + QLatin1Char('/')) ||
         canonical.startsWith(output + QLatin1Char('/')) || canonical == QLatin1String("/"))) {
      DoCompilerError(mvr::format(
          Tr("The app folder \"%s\" is or holds the output folder and is not copied"), e.path));
      continue;
    }
    // A folder is refused if any protected path equals "files/<name>" or lies beneath it. For
    // example, a template file www/app/files/fonts/a.ttf blocks a project folder named "fonts".
    const QString rel = QStringLiteral("files/") + name;
    bool refused = false;
    for (const QString &p : protectedPaths)
      refused = refused || p == rel.toLower() || p.startsWith(rel.toLower() + QLatin1Char('/'));
    if (refused) {
      DoCompilerError(mvr::format(
          Tr("The app folder \"%s\" would replace generated files and is not copied"), name));
      continue;
    }
    const QString dest = OutputPath(QStringLiteral("www/app/") + rel);
    if (!FolderChanged(source, dest)) {
      DoCompilerStatus(mvr::format(Tr("Skipping unmodified \"%s\" folder"), name));
      continue;
    }
    DoCompilerStatus(mvr::format(Tr("Copying \"%s\" folder"), name));
    // The folder is copied into www/app/files/ so that it arrives as files/<name>.
    QDir().mkpath(OutputPath(QStringLiteral("www/app/files")));
    CopyOutputFolder(source, OutputPath(QStringLiteral("www/app/files/")), name);
  }
  DoCompilerStatus(QStringLiteral("Preparing the app plugins included folders"));
  for (const TAppPlugin *p : IncludedPlugins(*this)) {
    if (CheckCancelled())
      return;
    for (const QString &entry : p->FoldersPaths) {
      if (CheckCancelled())
        return;
      // The cleaned relative path is used both to find the source and to place the copy, so an
      // entry "a/b" lands at .../files/a/b.
      const QString rel = QDir::cleanPath(TSysUtils::NormalizeSeparators(entry));
      const QString source = PluginFile(p, rel);
      const QString pluginDir = QFileInfo(p->DirPath).canonicalFilePath();
      const QString canonical = QFileInfo(source).canonicalFilePath();
      // Refused when the path resolves outside the plug-in or when its real location, after links
      // are followed, is not under the plug-in's real folder. A path that does not exist has an
      // empty canonical path, passes this check and is then skipped silently as not being a
      // folder.
      if (source.isEmpty() || (!canonical.isEmpty() && !pluginDir.isEmpty() &&
                               !canonical.startsWith(pluginDir + QLatin1Char('/')))) {
        DoCompilerError(mvr::format(Tr("The folder \"%s\" of the \"%s\" app plugin is not inside "
                                       "the plug-in's folder and is not copied"),
                                    entry, p->Name));
        continue;
      }
      if (!QFileInfo(source).isDir())
        continue;
      const QString parentRel = PluginRel(p, QStringLiteral("files"));
      const QString dest = OutputPath(parentRel + rel);
      const QString name = FileName(QDir::cleanPath(source));
      if (!FolderChanged(source, dest)) {
        DoCompilerStatus(mvr::format(Tr("Skipping unmodified \"%s\" folder"), name));
        continue;
      }
      DoCompilerStatus(mvr::format(Tr("Copying \"%s\" folder"), name));
      // The copy goes into the destination's parent, which is created first, so nested entries get
      // their intermediate folders.
      const QString parent = QFileInfo(dest).absolutePath() + QLatin1Char('/');
      QDir().mkpath(parent);
      CopyOutputFolder(source, parent, name);
    }
  }
}

// Builds one string of link tags for project and plug-in styles, in that order, and puts it in
// place of the USER_STYLES marker of www/index.html. Returning on cancellation happens before the
// replacement, so the marker then stays in the page.
void TCompilerModule::PrepareStyleFiles() {
  DoCompilerStatus(QStringLiteral("Preparing the app styles files"));
  const QStringList protectedPaths = ProtectedAppPaths();
  QString links;
  for (const TFileEntry &e : Entries(AppNode(), "Styles")) {
    if (CheckCancelled())
      return;
    // HTTP URLs and app-relative paths are linked as written and never copied. A content-only
    // entry of that kind is left out entirely.
    if (TStrUtils::FilePathIsHttpUrl(e.path) || TStrUtils::FilePathIsAppRelative(e.path)) {
      if (!e.isContent) {
        DoCompilerStatus(mvr::format("Linking the \"%s\" style", e.path));
        links += LinkTag(WithQuery(e.path, e.query));
      }
      continue;
    }
    const QString source = TSysUtils::ExpandFileNameRelBaseDir(e.path, FCtx.AppDirPath);
    // Only the file name is kept, so "css/a/main.css" and "css/b/main.css" both go to
    // styles/main.css, and the later one overwrites the earlier.
    const QString name = FileName(source);
    if (!QFileInfo(source).isFile()) {
      DoCompilerError(mvr::format(Tr("Error copying and linking \"%s\" CSS file"), name));
      continue;
    }
    if (CopyProjectFile(*this, protectedPaths, source, QStringLiteral("styles/") + name,
                        "Copying and linking \"%s\" CSS file",
                        "Skipping the unmodified \"%s\" CSS file") == TCopyResult::Refused)
      continue;
    // Content-only styles are still copied but get no link tag. The href is relative to www/,
    // hence the "app/" prefix.
    if (!e.isContent)
      links += LinkTag(WithQuery(QStringLiteral("app/styles/") + name, e.query));
  }
  DoCompilerStatus(QStringLiteral("Preparing the app plugins styles files"));
  for (const TAppPlugin *p : IncludedPlugins(*this)) {
    if (CheckCancelled())
      return;
    for (const TAppFileDefinition &f : p->StyleFiles) {
      // Plug-in styles have no content flag. Each one is linked, either as written when it is a
      // URL or plug-in-relative path, or after being copied.
      if (TStrUtils::FilePathIsHttpUrl(f.Path) || TStrUtils::FilePathIsPluginRelative(f.Path)) {
        DoCompilerStatus(
            mvr::format("Linking the \"%s\" style of \"%s\" app plugin", f.Path, p->Name));
        links += LinkTag(WithQuery(f.Path, f.Query));
        continue;
      }
      const QString source = PluginFile(p, f.Path);
      const QString name = FileName(TSysUtils::NormalizeSeparators(f.Path));
      if (source.isEmpty() || !QFileInfo(source).isFile()) {
        DoCompilerError(mvr::format(Tr("Error copying and linking \"%s\" CSS file"), name));
        continue;
      }
      CopyPluginFile(*this, source, PluginRel(p, QStringLiteral("styles")) + name,
                     "Copying and linking \"%s\" CSS file",
                     "Skipping the unmodified \"%s\" CSS file");
      // Example href: "app/plugins/Vend/Plug/styles/main.css", with the query appended when one is
      // given.
      links += LinkTag(WithQuery(
          QStringLiteral("app/plugins/%1/%2/styles/%3").arg(p->Vendor, p->Name, name), f.Query));
    }
  }
  // Replaces the marker even when `links` is empty, which removes it from the page.
  ReplaceInOutputFile(QStringLiteral("www/index.html"), QStringLiteral("<!-- USER_STYLES -->"),
                      links);
}

// Works like PrepareStyleFiles but emits script tags into the USER_SCRIPTS marker. Project scripts
// flagged as content or background are still copied into scripts/ but get no tag.
void TCompilerModule::PrepareScriptFiles() {
  DoCompilerStatus(QStringLiteral("Preparing the app scripts files"));
  const QStringList protectedPaths = ProtectedAppPaths();
  QString links;
  for (const TFileEntry &e : Entries(AppNode(), "Scripts")) {
    if (CheckCancelled())
      return;
    // Both flags block the tag, so a background script is copied but never loaded by the page.
    const bool linked = !e.isContent && !e.isBackground;
    if (TStrUtils::FilePathIsHttpUrl(e.path) || TStrUtils::FilePathIsAppRelative(e.path)) {
      if (linked) {
        DoCompilerStatus(mvr::format("Linking the \"%s\" script", e.path));
        links += ScriptTag(WithQuery(e.path, e.query));
      }
      continue;
    }
    const QString source = TSysUtils::ExpandFileNameRelBaseDir(e.path, FCtx.AppDirPath);
    const QString name = FileName(source);
    if (!QFileInfo(source).isFile()) {
      DoCompilerError(mvr::format(Tr("Error copying and linking \"%s\" JS file"), name));
      continue;
    }
    if (CopyProjectFile(*this, protectedPaths, source, QStringLiteral("scripts/") + name,
                        "Copying \"%s\" JS file",
                        "Skipping the unmodified \"%s\" JS file") == TCopyResult::Refused)
      continue;
    if (linked) {
      DoCompilerStatus(mvr::format("Linking the \"%s\" script", name));
      links += ScriptTag(WithQuery(QStringLiteral("app/scripts/") + name, e.query));
    }
  }
  DoCompilerStatus(QStringLiteral("Preparing the app plugins scripts files"));
  for (const TAppPlugin *p : IncludedPlugins(*this)) {
    if (CheckCancelled())
      return;
    for (const TAppFileDefinition &f : p->ScriptFiles) {
      if (TStrUtils::FilePathIsHttpUrl(f.Path) || TStrUtils::FilePathIsPluginRelative(f.Path)) {
        DoCompilerStatus(
            mvr::format("Linking the \"%s\" script of \"%s\" app plugin", f.Path, p->Name));
        links += ScriptTag(WithQuery(f.Path, f.Query));
        continue;
      }
      const QString source = PluginFile(p, f.Path);
      const QString name = FileName(TSysUtils::NormalizeSeparators(f.Path));
      if (source.isEmpty() || !QFileInfo(source).isFile()) {
        DoCompilerError(mvr::format(Tr("Error copying and linking \"%s\" JS file"), name));
        continue;
      }
      CopyPluginFile(*this, source, PluginRel(p, QStringLiteral("scripts")) + name,
                     "Copying and linking \"%s\" JS file",
                     "Skipping the unmodified \"%s\" JS file");
      // Example src: "app/plugins/Vend/Plug/scripts/main.js".
      links += ScriptTag(WithQuery(
          QStringLiteral("app/plugins/%1/%2/scripts/%3").arg(p->Vendor, p->Name, name), f.Query));
    }
  }
  // An empty result removes the marker from www/index.html, just as for styles.
  ReplaceInOutputFile(QStringLiteral("www/index.html"), QStringLiteral("<!-- USER_SCRIPTS -->"),
                      links);
}

// Images are only copied and never linked. The copy result is ignored because a refused image has
// already been reported.
void TCompilerModule::PrepareImageFiles() {
  DoCompilerStatus(QStringLiteral("Preparing the app images files"));
  const QStringList protectedPaths = ProtectedAppPaths();
  for (const TFileEntry &e : Entries(AppNode(), "Images")) {
    if (CheckCancelled())
      return;
    const QString source = TSysUtils::ExpandFileNameRelBaseDir(e.path, FCtx.AppDirPath);
    const QString name = FileName(source);
    if (!QFileInfo(source).isFile()) {
      DoCompilerError(mvr::format(Tr("Error copying \"%s\" image file"), name));
      continue;
    }
    CopyProjectFile(*this, protectedPaths, source, QStringLiteral("images/") + name,
                    "Copying \"%s\" image file", "Skipping the unmodified \"%s\" image file");
  }
  DoCompilerStatus(QStringLiteral("Preparing the app plugins images files"));
  for (const TAppPlugin *p : IncludedPlugins(*this)) {
    if (CheckCancelled())
      return;
    // The plug-in's images folder is created even when the plug-in lists no images.
    QDir().mkpath(OutputPath(PluginRel(p, QStringLiteral("images"))));
    for (const QString &entry : p->ImagesFiles) {
      if (CheckCancelled())
        return;
      const QString source = PluginFile(p, entry);
      // Unlike styles and scripts, a missing plug-in image, or one outside its folder, is skipped
      // without any error.
      if (source.isEmpty() || !QFileInfo(source).isFile())
        continue;
      CopyPluginFile(*this, source, PluginRel(p, QStringLiteral("images")) + FileName(source),
                     "Copying \"%s\" image file", "Skipping the unmodified \"%s\" image file");
    }
  }
}

// Other files go to www/app/files/<name>, the same folder that receives the included folders, and
// pass through the same protected-path check.
void TCompilerModule::PrepareOtherFiles() {
  DoCompilerStatus(QStringLiteral("Preparing the app others files"));
  const QStringList protectedPaths = ProtectedAppPaths();
  for (const TFileEntry &e : Entries(AppNode(), "Others")) {
    if (CheckCancelled())
      return;
    const QString source = TSysUtils::ExpandFileNameRelBaseDir(e.path, FCtx.AppDirPath);
    const QString name = FileName(source);
    if (!QFileInfo(source).isFile()) {
      DoCompilerError(mvr::format(Tr("Error copying \"%s\" file"), name));
      continue;
    }
    CopyProjectFile(*this, protectedPaths, source, QStringLiteral("files/") + name,
                    "Copying \"%s\" file", "Skipping the unmodified \"%s\" file");
  }
  DoCompilerStatus(QStringLiteral("Preparing the app plugins other files"));
  for (const TAppPlugin *p : IncludedPlugins(*this)) {
    if (CheckCancelled())
      return;
    for (const QString &entry : p->OthersFiles) {
      if (CheckCancelled())
        return;
      const QString source = PluginFile(p, entry);
      // Missing plug-in files, and those resolving outside the plug-in, are skipped silently.
      if (source.isEmpty() || !QFileInfo(source).isFile())
        continue;
      CopyPluginFile(*this, source, PluginRel(p, QStringLiteral("files")) + FileName(source),
                     "Copying \"%s\" file", "Skipping the unmodified \"%s\" file");
    }
  }
}

} // namespace Mavorin::Shared
