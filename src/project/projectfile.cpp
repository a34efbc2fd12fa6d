// The project file: building it from an app and reading it into one.
#include "project/appdata.h"
#include "project/optionfields.h"
#include "project/projectfields.h"
#include "project/viewdesigner.h"

#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programinfo.h"
#include "shared/textfile.h"
#include "shared/xmlcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopedValueRollback>
#include <QSet>
#include <algorithm>

namespace Mavorin::Designtime {

namespace Xml = Mavorin::Shared::Xml;
using Mavorin::Shared::Tr;
using R = TWriteRule;
using A = TAppData;

// Written as the root's Version attribute on every save. The reader lists "@Version" as known for
// the root, so an old value is never kept and written a second time.
const char *const ProjectFormatVersion = Mavorin::Shared::kProgramVersion;
// Serves both as the AuthorUrl field's default and as the Url text of the Generator element that
// each save writes.
const char *const DefaultAuthorUrl = "https://mavorin.example";
const char *const DefaultAuthorEmail = "apps@mavorin.example";

namespace {

// Turns a Latin-1 literal into a QString with one character per byte. It is used for element
// names, section names and fixed texts.
QString S(const char *text) {
  return QString::fromLatin1(text);
}

// Joins the included plugins with CRLF for the Plugins CDATA. The reader splits that text back
// into lines with SplitLines.
QString JoinLines(const QStringList &lines) {
  return lines.join(QStringLiteral("\r\n"));
}

// Value lists keep their Value as text.
#define MVR_FIELD_LIST(NAME, DEF, MEMBER)                                                          \
  TFieldDesc<A> {                                                                                  \
    NAME, TValueKind::Text, R::UnlessDefault, QVariant(QStringLiteral(DEF)),                       \
        QVariant(QStringLiteral(DEF)), [](const A &o) { return QVariant(o.MEMBER.Value()); },      \
        [](A &o, const QVariant &v) { o.MEMBER.SetValue(v.toString()); }                           \
  }
// A style member is stored as its string form, through GetAsString on writing and SetFromString on
// reading. Both defaults are an empty string.
#define MVR_FIELD_STYLE(NAME, MEMBER)                                                              \
  TFieldDesc<A> {                                                                                  \
    NAME, TValueKind::Text, R::UnlessDefault, QVariant(QString()), QVariant(QString()),            \
        [](const A &o) { return QVariant(o.MEMBER.GetAsString()); },                               \
        [](A &o, const QVariant &v) { o.MEMBER.SetFromString(v.toString()); }                      \
  }

} // namespace

// The table is built once, on the first call, and the same instance is returned after that.
// WriteProjectDocument writes these fields straight into App, and ReadProjectDocument reads them
// with ReadFields before anything else.
const TFieldTable<A> &AppHeadFields() {
  static const TFieldTable<A> table{
      MVR_FIELD_TEXT(A, "ID", R::Always, "", "com.quenlix.mavorin", o.ID),
      MVR_FIELD_TEXT(A, "Name", R::Always, "", "New App", o.AppName),
      [] {
        // ShortName has no fixed fallback of its own. MissingFrom supplies one from the object
        // being read.
        auto f = MVR_FIELD_TEXT(A, "ShortName", R::Always, "", "", o.ShortName);
        // When ShortName is missing, the lambda returns whatever AppName holds at the time it is
        // called. Name comes before ShortName in this table.
        f.MissingFrom = [](const A &o) { return QVariant(o.AppName); };
        return f;
      }(),
      MVR_FIELD_TEXT(A, "Version", R::Always, "", "1.0.0", o.Version),
      MVR_FIELD_TEXT(A, "Icon", R::UnlessDefault, "", "", o.Icon),
      MVR_FIELD_INT(A, "Width", R::Always, 0, 320, o.Width),
      MVR_FIELD_INT(A, "Height", R::Always, 0, 480, o.Height),
      MVR_FIELD_INT(A, "MaxWidth", R::UnlessDefault, -1, -1, o.MaxWidth),
      MVR_FIELD_INT(A, "MaxHeight", R::UnlessDefault, -1, -1, o.MaxHeight),
      MVR_FIELD_BOOL(A, "Scale", R::UnlessDefault, true, true, o.Scale),
      MVR_FIELD_BOOL(A, "Zoom", R::UnlessDefault, false, false, o.AllowZoom),
      MVR_FIELD_LIST("Theme", "Default", Theme),
      MVR_FIELD_TEXT(A, "Themes", R::UnlessDefault, "", "", o.Themes),
      MVR_FIELD_TEXT(A, "Description", R::Always, "", "Another Mavorin app", o.Description),
      MVR_FIELD_TEXT(A, "AuthorName", R::Always, "", "Mavorin", o.AuthorName),
      MVR_FIELD_TEXT(A, "AuthorUrl", R::Always, "", DefaultAuthorUrl, o.AuthorUrl),
      MVR_FIELD_TEXT(A, "AuthorEmail", R::Always, "", DefaultAuthorEmail, o.AuthorEmail),
      MVR_FIELD_TEXT(A, "LanguageCode", R::UnlessDefault, "en", "en", o.Language),
      MVR_FIELD_TEXT(A, "LanguageName", R::UnlessDefault, "English", "English", o.LanguageName),
      MVR_FIELD_LIST("TextDirection", "ltr", TextDirection),
      TFieldDesc<A>{"Created", TValueKind::DateTime, R::Always, QVariant(), QVariant(),
                    [](const A &o) { return QVariant(o.CreatedDate); },
                    [](A &o, const QVariant &v) { o.CreatedDate = v.toDateTime(); },
                    [](const A &) { return QVariant(QDateTime::currentDateTime()); }},
      MVR_FIELD_INT(A, "BuildNumber", R::UnlessDefault, 0, 0, o.BuildNumber),
      MVR_FIELD_BOOL(A, "AutoBuildNumber", R::UnlessDefault, false, false, o.AutoincrementBuild),
      MVR_FIELD_TEXT(A, "BeforeBuild", R::UnlessDefault, "", "", o.BeforeBuildExec),
      MVR_FIELD_TEXT(A, "AfterBuild", R::UnlessDefault, "", "", o.AfterBuildExec),
      MVR_FIELD_CDATA(A, "Style", R::UnlessDefault, "", "", o.Style),
  };
  // The reference stays valid for the rest of the program, because the table is a function-local
  // static.
  return table;
}

// This is a separate table because the three styles are written after Sidebar (see
// WriteProjectDocument). The reader reads them right after the head fields, by name.
const TFieldTable<A> &AppStyleFields() {
  static const TFieldTable<A> table{
      MVR_FIELD_STYLE("NormalStyle", NormalStyle),
      MVR_FIELD_STYLE("HoverStyle", HoverStyle),
      MVR_FIELD_STYLE("FocusStyle", FocusStyle),
  };
  return table;
}

// Sidebar's own values. Items uses UnlessEmptyList rather than UnlessDefault, which matches the
// per-language Items: those are also skipped when their trimmed text is "[]".
const TFieldTable<A> &SidebarFields() {
  static const TFieldTable<A> table{
      MVR_FIELD_TEXT(A, "Header", R::UnlessDefault, "", "", o.SidebarHeader),
      MVR_FIELD_LIST("Kind", "light", SidebarHeaderKind),
      MVR_FIELD_LIST("Align", "left", SidebarHeaderAlign),
      MVR_FIELD_LIST("Direction", "left", SidebarDirection),
      MVR_FIELD_TEXT(A, "Image", R::UnlessDefault, "", "", o.SidebarImageUrl),
      MVR_FIELD_CDATA(A, "Items", R::UnlessEmptyList, "", "", o.SidebarItems),
  };
  return table;
}

// Metadata is written as its own element under App, and it is read only when that element is
// present.
const TFieldTable<A> &MetadataFields() {
  static const TFieldTable<A> table{
      MVR_FIELD_BOOL(A, "Info", R::UnlessDefault, true, true, o.IncludeAppInfoMetaTags),
      MVR_FIELD_CDATA(A, "Custom", R::UnlessDefault, "", "", o.Metatags),
  };
  return table;
}

// One descriptor is made per entry of AppEvents, in that list's order, so the Events element
// follows that order. Each descriptor's default is an empty string.
const TFieldTable<A> &EventFields() {
  // An immediately invoked lambda fills the static table on the first call only.
  static const TFieldTable<A> table = [] {
    TFieldTable<A> t;
    for (const auto &e : A::AppEvents()) {
      // The pointer-to-member is copied so that each descriptor's lambdas capture their own event
      // member by value.
      auto member = e.Member;
      // The entry's Element becomes the XML name. For example, MVR_EV(Click) gives the element
      // "ClickEvent", backed by EventOnClick.
      t.push_back(TFieldDesc<A>{e.Element, TValueKind::CData, R::UnlessDefault, QVariant(QString()),
                                QVariant(QString()),
                                [member](const A &o) { return QVariant(o.*member); },
                                [member](A &o, const QVariant &v) { o.*member = v.toString(); }});
    }
    return t;
  }();
  return table;
}

// MVR_EV derives all three strings of an entry from one name. MVR_EV(Resize), for example, expands
// to {"ResizeEvent", "EventOnResize", &A::EventOnResize}. The three web extension entries are
// spelled out because their element names and member names do not follow that pattern.
const std::vector<A::TEventEntry> &A::AppEvents() {
#define MVR_EV(NAME)                                                                               \
  { #NAME "Event", "EventOn" #NAME, &A::EventOn##NAME }
  static const std::vector<TEventEntry> events{
      MVR_EV(DomReady),
      MVR_EV(ContextMenu),
      MVR_EV(BatteryStatus),
      MVR_EV(BatteryLow),
      MVR_EV(BatteryCritical),
      MVR_EV(DeviceReady),
      MVR_EV(Pause),
      MVR_EV(VueJsError),
      MVR_EV(JavascriptError),
      MVR_EV(Resume),
      MVR_EV(Resize),
      MVR_EV(Message),
      MVR_EV(Online),
      MVR_EV(Offline),
      MVR_EV(BackButton),
      MVR_EV(VolumeUpButton),
      MVR_EV(VolumeDownButton),
      MVR_EV(OrientationChange),
      MVR_EV(KeyUp),
      MVR_EV(KeyDown),
      MVR_EV(Click),
      MVR_EV(DblClick),
      MVR_EV(MouseUp),
      MVR_EV(MouseDown),
      MVR_EV(MouseMove),
      MVR_EV(ViewChange),
      {"WebExtensionMsgEvent", "EventOnWebExtMessage", &A::EventOnWebExtMessage},
      {"WebExtensionContentEvent", "EventOnWebExtContent", &A::EventOnWebExtContent},
      {"WebExtensionBackgroundEvent", "EventOnWebExtBackground", &A::EventOnWebExtBackground},
      MVR_EV(Mounted),
      MVR_EV(SwipeRight),
      MVR_EV(SwipeLeft),
      MVR_EV(SidebarItemClick),
      MVR_EV(SidebarHeaderClick),
  };
#undef MVR_EV
  // The static list is shared by EventFields and by any other caller of AppEvents. Its order is
  // the writing order of Events.
  return events;
}

// ---- writing --------------------------------------------------------------------------------

namespace {

// The root, App and the groups below it whose reader reads a fixed set of elements, as paths
// below App ("" App itself, ".." the root), with the names of the list entries a group holds:
// the elements of a later version found there are kept and written back.
struct TGroupWithFixedElements {
  // This is a path below App, split at '/' by GroupNode. ".." stands for the root and the empty
  // string for App itself.
  QString Path;
  // These names count as known when unread children are kept. Without them, each list entry would
  // be kept a second time as an unknown element.
  QStringList Entries; // read as a list, not looked up by name
};

// The marker path for the document root, as against App's empty path.
const QString kRootPath = QStringLiteral("..");

// The order matters. ReadProjectDocument resolves these paths into a parallel vector of nodes and
// pairs them again by index once reading is done.
const std::vector<TGroupWithFixedElements> &GroupsWithFixedElements() {
  static const std::vector<TGroupWithFixedElements> groups = [] {
    // "Language" is shared by the entries of Sidebar/Languages and of Translations.
    const QString language = QStringLiteral("Language");
    std::vector<TGroupWithFixedElements> list{
        {kRootPath, {QStringLiteral("App")}},
        {QString(), {}},
        {QStringLiteral("Sidebar"), {}},
        {QStringLiteral("Sidebar/Languages"), {language}},
        {QStringLiteral("Events"), {}},
        {QStringLiteral("Translations"), {language}},
        {QStringLiteral("Metadata"), {}},
        {QStringLiteral("Webapp"), {}},
        {QStringLiteral("ProWebApp"), {}},
        {QStringLiteral("WebExtension"), {}},
        {QStringLiteral("Functions"), {QStringLiteral("Function")}},
        {QStringLiteral("Resources"), {QStringLiteral("Resource")}},
        {QStringLiteral("Cordova"), {}},
        {QStringLiteral("Views"), {QStringLiteral("View")}},
        {QStringLiteral("Dialogs"), {QStringLiteral("Dialog")}},
        {QStringLiteral("Frames"), {QStringLiteral("Frame")}},
        {QStringLiteral("Files"), {}}};
    // Each Cordova section becomes its own group, for example "Cordova/<Element>", so unknown
    // children inside a section are kept as well.
    for (const auto &section : CordovaSections())
      list.push_back({QStringLiteral("Cordova/") + QString::fromLatin1(section.Element), {}});
    // The five file lists under Files hold File entries.
    for (const char *files : {"Styles", "Scripts", "Folders", "Images", "Others"})
      list.push_back({QStringLiteral("Files/") + QString::fromLatin1(files), {QStringLiteral("File")}});
    return list;
  }();
  return groups;
}

// ".." goes to App's parent. An empty path returns App. Any other path walks down one child per
// segment, taking the first child with that name. A missing step gives a null pugixml node, and
// later steps on it stay null.
pugi::xml_node GroupNode(pugi::xml_node app, const QString &path) {
  if (path == kRootPath)
    return app.parent();
  pugi::xml_node node = app;
  if (!path.isEmpty())
    for (const QString &name : path.split(QLatin1Char('/')))
      node = node.child(name.toUtf8().constData());
  return node;
}

// How the load message names what the group at `path` keeps (App's own elements by their names
// alone).
QStringList KeptNames(const QString &path, const TUnknownElements &kept) {
  // The root's ".." path is shown under the root element's own name rather than as "..".
  return kept.Names(path == kRootPath ? QStringLiteral("Mavorin") : path);
}

// Reads one list entry while noting which of its children the reader looked up; the rest goes
// into `unknown` and its names, below `path`, into `names`.
template <class Read>
void ReadEntry(const pugi::xml_node &entry, TUnknownElements &unknown, const QString &path,
               QStringList &names, Read read) {
  // Names are added only when the entry kept at least one child. An entry that was fully read
  // leaves the message unchanged.
  if (KeepUnreadOf(entry, unknown, read) > 0)
    names += unknown.Names(path);
}

// Booleans are written as "True" or "False". The reader compares with "True" exactly, so any other
// text reads back as false.
const char *Bool(bool value) {
  return value ? "True" : "False";
}

// Writes back into `entry`, the File entry of `path` in the list `section`, what the reader kept
// of it. `seen` counts the entries of each path written so far in that list.
template <class Kept>
void WriteKeptOfFile(pugi::xml_node entry, const char *section, const QString &path,
                     QHash<QString, int> &seen, const Kept &kept) {
  // This numbers the entries that share one path within this list, starting at 0. Two Styles
  // entries for "a.css" get 0 and 1, and each gets back the children kept for the entry with the
  // same number when read.
  const int occurrence = seen[path]++;
  // The kept records are scanned in full for each written entry. A record matches only on section,
  // path and occurrence together.
  for (const auto &file : kept)
    if (file.Occurrence == occurrence && file.Path == path &&
        file.Section == QLatin1String(section))
      file.Unknown.WriteInto(entry);
}

// This writes one list element under Files with a File entry per definition. IsBackground is
// written only when withBackground is set, which is the case for Scripts alone. `seen` starts
// empty for each list, the same way the reader counts.
template <class Kept>
void WriteFileList(pugi::xml_node files, const char *section,
                   const TOwnedList<TAppFileDefinition> &list, bool withBackground,
                   const Kept &kept) {
  pugi::xml_node node = Xml::AddElement(files, S(section));
  QHash<QString, int> seen;
  for (const auto &file : list) {
    pugi::xml_node entry = Xml::AddElement(node, QStringLiteral("File"));
    Xml::SetAttr(entry, QStringLiteral("Path"), file->Path);
    Xml::SetAttr(entry, QStringLiteral("Query"), file->Query);
    Xml::SetAttr(entry, QStringLiteral("IsContent"), S(Bool(file->IsContent)));
    if (withBackground)
      Xml::SetAttr(entry, QStringLiteral("IsBackground"), S(Bool(file->IsBackground)));
    // The kept children go after the attributes, inside the same File entry.
    WriteKeptOfFile(entry, section, file->Path, seen, kept);
  }
}

// This is the path-only form of the file list. Each entry carries just its Path attribute and the
// children kept for it.
template <class Kept>
void WritePathList(pugi::xml_node files, const char *section, const QStringList &list,
                   const Kept &kept) {
  pugi::xml_node node = Xml::AddElement(files, S(section));
  QHash<QString, int> seen;
  for (const QString &path : list) {
    pugi::xml_node entry = Xml::AddElement(node, QStringLiteral("File"));
    Xml::SetAttr(entry, QStringLiteral("Path"), path);
    WriteKeptOfFile(entry, section, path, seen, kept);
  }
}

} // namespace

namespace {

// The three lists of the project file, in its order, and the designers each holds.
struct TViewListKind {
  // These are the element names of the list and of each entry in it, for example "Dialogs" and
  // "Dialog".
  const char *Section, *Entry;
  // This decides which designers belong to the list when lists are written and when view files are
  // checked or saved.
  bool (*Is)(const TViewDesigner &);
  // These give the kind of the entries, used to pick the unopened entries of that kind in
  // ListedViews.
  bool IsDialog, IsFrame; // of the entries read
};

// This returns a reference to a static array of three elements. Views, Dialogs and Frames is the
// order in which the sections are written and in which view files are checked and saved.
const TViewListKind (&ViewKinds())[3] {
  static const TViewListKind kinds[] = {
      {"Views", "View", [](const TViewDesigner &v) { return !v.IsDialog && !v.IsFrame; }, false,
       false},
      {"Dialogs", "Dialog", [](const TViewDesigner &v) { return v.IsDialog; }, true, false},
      {"Frames", "Frame", [](const TViewDesigner &v) { return v.IsFrame; }, false, true},
  };
  return kinds;
}

} // namespace

namespace {

// A save writes the file of a modified view, and one that went missing (its folder removed
// meanwhile) again.
bool ViewFileDue(const TViewDesigner &view) {
  // HasFile marks a view that had a file. If that file no longer exists on disk, the view is
  // written again even when it is unmodified.
  return view.IsModified() || (view.HasFile && !QFileInfo::exists(view.ViewFilePath()));
}

} // namespace

// This collects, in order, the project file, then each due view file by kind, then the leftover
// view files the save would delete, wherever they changed outside the app. MayWriteOver builds its
// question from this list.
QStringList TAppData::FilesChangedOutside(const QString &filePath) const {
  // A file leading outside the project is never written: the save refuses it and names it.
  const auto inside = [this](const QString &path) {
    // With no RootDirPath set, every path counts as inside.
    return RootDirPath.isEmpty() || IsInsideProject(path);
  };
  // The files the app read or wrote for its views, as it knew them: a view renamed to a name
  // another view had (the names swapped) or a removed view had finds the file there its own,
  // when unchanged.
  QHash<QString, const Shared::TKnownFile *> known;
  // The files are keyed by path. The files of removed views are inserted after the current ones,
  // so on the same path QHash::insert keeps the removed view's record.
  for (const auto &view : ViewsList)
    if (!view->DiskFile.Path.isEmpty())
      known.insert(view->DiskFile.Path, &view->DiskFile);
  for (const Shared::TKnownFile &file : removedViewFiles_)
    known.insert(file.Path, &file);
  // A file counts only if its record reports a change at `path` and the path is inside.
  const auto changedAt = [&](const Shared::TKnownFile &file, const QString &path) {
    if (!file.ChangedOutsideAt(path) || !inside(path))
      return false;
    // When a view now writes to a path it did not know, the record that knew that path decides.
    // Example: if views A and B swap names, A's new path is B's old file, which counts as changed
    // only if it differs from B's recorded version. A path that no record knows counts as changed.
    const Shared::TKnownFile *own = path != file.Path ? known.value(path) : nullptr;
    return !own || Shared::ChangeSince(path, own->Version) != Shared::TFileChange::Unchanged;
  };
  QStringList changed;
  // The project file is checked first, so it heads the list shown to the user.
  if (changedAt(projectFile_, filePath))
    changed.append(filePath);
  for (const TViewListKind &kind : ViewKinds())
    for (const auto &view : ViewsList)
      if (kind.Is(*view) && ViewFileDue(*view) &&
          changedAt(view->DiskFile, view->ViewFilePath()))
        changed.append(view->ViewFilePath());
  // The files the save removes once the project file no longer lists them.
  for (const Shared::TKnownFile &file : ViewFilesLeftBehind())
    if (inside(file.Path) && QFileInfo(file.Path).isFile() &&
        Shared::ChangeSince(file.Path, file.Version) == Shared::TFileChange::Changed)
      changed.append(file.Path);
  return changed;
}

// These are the known view files (those of the current designers and of removed views) in the
// project's views folder that no designer and no unopened entry will write. Each path appears
// once.
std::vector<Shared::TKnownFile> TAppData::ViewFilesLeftBehind() const {
  std::vector<Shared::TKnownFile> left;
  // Without a views folder path, no file is left behind.
  if (ProjectViewsDirPath.isEmpty())
    return left;
  // Only the views folder the project file is written beside: a copy saved elsewhere (Save as)
  // leaves the files of the place it came from as they are.
  const auto inFolder = [this](const QString &path) {
    // The file must lie directly in the folder. With "/p/views/", "/p/views/a.xml" qualifies and
    // "/p/views/sub/a.xml" does not.
    return path.startsWith(ProjectViewsDirPath) &&
           !path.mid(ProjectViewsDirPath.size()).contains(QLatin1Char('/'));
  };
  // These are the paths still in use, so they are never listed as left behind.
  QSet<QString> kept;
  for (const auto &view : ViewsList)
    kept.insert(view->ViewFilePath());
  // An unopened entry keeps its file by name, even though no designer holds it.
  for (const TUnopenedView &unopened : unopenedViews_)
    kept.insert(ViewFilePath(unopened.Entry.Name));
  QSet<QString> listed;
  // Empty paths, paths outside the folder, paths still in use and duplicates are skipped. The
  // first record met for a path is the one kept.
  const auto add = [&](const Shared::TKnownFile &file) {
    if (!file.Path.isEmpty() && inFolder(file.Path) && !kept.contains(file.Path) &&
        !listed.contains(file.Path)) {
      listed.insert(file.Path);
      left.push_back(file);
    }
  };
  for (const auto &view : ViewsList)
    add(view->DiskFile);
  for (const Shared::TKnownFile &file : removedViewFiles_)
    add(file);
  return left;
}

// A failed removal is reported to the host and does not throw, so the rest of the files are still
// tried.
void TAppData::RemoveViewFilesLeftBehind(const std::vector<Shared::TKnownFile> &files) {
  for (const Shared::TKnownFile &file : files) {
    // Only a plain file inside the project goes; one that changed since was named in the question
    // the save asked.
    if (!IsInsideProject(file.Path) || !QFileInfo(file.Path).isFile())
      continue;
    // QFile::remove returns false when the file could not be deleted.
    if (!QFile::remove(file.Path))
      Host().ReportProblem(mvr::format(Tr("The view file \"%s\" could not be removed. The project "
                                          "file no longer lists it."),
                                       QDir::toNativeSeparators(file.Path)));
  }
}

// This returns true at once when nothing changed outside. Otherwise the host's answer to the
// confirmation decides, and false means nothing is written.
bool TAppData::MayWriteOver(const QString &filePath) {
  const QStringList changed = FilesChangedOutside(filePath);
  if (changed.isEmpty())
    return true;
  // The paths are shown with the platform's native separators.
  QStringList shown;
  for (const QString &file : changed)
    shown.append(QDir::toNativeSeparators(file));
  return Host().ConfirmWriteOver(
      mvr::format(Tr("These files of the %s app have been changed outside the program since the "
                     "app last read or wrote them:\n%s\n\n"
                     "Yes: write the app over them (the changes made outside are lost).\n"
                     "Cancel: write nothing; the files stay as they are and the app keeps its "
                     "changes unsaved."),
                  AppName, shown.join(QLatin1Char('\n'))));
}

// Each due view is saved in kind order. Only after a successful save is HasFile set and the path
// recorded in writtenViewFiles_.
void TAppData::SaveViewFiles() {
  QStringList failures;
  for (const TViewListKind &kind : ViewKinds()) {
    for (const auto &view : ViewsList) {
      if (!kind.Is(*view) || !ViewFileDue(*view))
        continue;
      try {
        // SaveToXML may throw EFileError. That exception is caught per view, so one failure does
        // not skip the views after it.
        view->SaveToXML();
        view->HasFile = true;
        writtenViewFiles_.append(view->ViewFilePath());
      } catch (const Mavorin::Shared::EFileError &e) {
        failures.append(e.Translated());
      }
    }
  }
  // Every view is tried; one that could not be written stops the save before the project file.
  if (!failures.isEmpty())
    throw Mavorin::Shared::EFileError(failures.join(QLatin1Char('\n')));
}

// This records a listed view that has no designer. Its Position is the number of designers and
// unopened entries of the same kind already present, so it goes after them. Example: with two
// views and one unopened view already, the new entry gets position 3.
void TAppData::KeepUnopened(const TViewEntry &entry, const QString &unreadFile) {
  int position = 0;
  for (const auto &view : ViewsList)
    position += view->IsDialog == entry.IsDialog && view->IsFrame == entry.IsFrame;
  for (const TUnopenedView &unopened : unopenedViews_)
    position +=
        unopened.Entry.IsDialog == entry.IsDialog && unopened.Entry.IsFrame == entry.IsFrame;
  // The entry starts unreported. ReportUnreadViewFiles sets the flag once it has named the file.
  unopenedViews_.push_back({entry, position, unreadFile, false});
}

// This merges the designers of one kind with that kind's unopened entries. Each unopened entry
// goes in as soon as the merged list is as long as its Position.
std::vector<TAppData::TListedView> TAppData::ListedViews(bool isDialog, bool isFrame) const {
  // The unopened entries go back to their places among the designers of their kind.
  std::vector<const TUnopenedView *> unopened;
  for (const TUnopenedView &entry : unopenedViews_)
    if (entry.Entry.IsDialog == isDialog && entry.Entry.IsFrame == isFrame)
      unopened.push_back(&entry);
  std::vector<TListedView> listed;
  size_t next = 0;
  // Each unopened entry whose place has come, several in a row too.
  const auto addUnopened = [&](bool all) {
    // Example: with designers D0 and D1 and an unopened U at Position 1, the check before D0 fails
    // (1 <= 0). The check before D1 passes (1 <= 1), which gives D0, U, D1. The final call with
    // `all` appends the entries whose place lies beyond the end.
    for (; next < unopened.size() && (all || unopened[next]->Position <= int(listed.size()));
         ++next)
      listed.push_back({nullptr, unopened[next]});
  };
  for (const auto &view : ViewsList) {
    if (view->IsDialog != isDialog || view->IsFrame != isFrame)
      continue;
    addUnopened(false);
    listed.push_back({view.get(), nullptr});
  }
  addUnopened(true);
  return listed;
}

// This removes the designer at `index` from ViewsList and hands ownership to the caller. It keeps
// the unopened entries in their places and remembers the designer's disk file as a removed view
// file.
std::unique_ptr<TViewDesigner> TAppData::TakeView(size_t index) {
  TViewDesigner *view = ViewsList.at(index).get();
  const std::vector<TListedView> listed = ListedViews(view->IsDialog, view->IsFrame);
  const auto at = std::find_if(listed.begin(), listed.end(),
                               [view](const TListedView &entry) { return entry.View == view; });
  // This is the designer's place in the merged list of its kind, counting unopened entries too.
  const int place = int(at - listed.begin());
  // An unopened entry after it moves up with the others, so that it stays between the same
  // neighbours.
  for (TUnopenedView &unopened : unopenedViews_)
    if (unopened.Entry.IsDialog == view->IsDialog && unopened.Entry.IsFrame == view->IsFrame &&
        unopened.Position > place)
      --unopened.Position;
  // Ownership is moved out before the slot is erased, so the designer is not destroyed with it.
  std::unique_ptr<TViewDesigner> taken = std::move(ViewsList[index]);
  ViewsList.erase(ViewsList.begin() + std::ptrdiff_t(index));
  // A designer that never had a file adds no record.
  if (!taken->DiskFile.Path.isEmpty())
    removedViewFiles_.push_back(taken->DiskFile);
  return taken;
}

// Each unopened view whose file could not be read is named once. SaveReported stops the same
// message on later saves.
void TAppData::ReportUnreadViewFiles() {
  for (TUnopenedView &unopened : unopenedViews_) {
    if (unopened.UnreadFile.isEmpty() || unopened.SaveReported)
      continue;
    unopened.SaveReported = true;
    Host().ReportProblem(mvr::format(Tr("The view file \"%s\" was left as it is: it could not be "
                                        "read when the app was opened. Mend it and open the app "
                                        "again to edit \"%s\"."),
                                     QDir::toNativeSeparators(unopened.UnreadFile),
                                     unopened.Entry.Name));
  }
}

// The elements are written in the order of this function, which is their order in the file. The
// contents kept at read time go last, appended to their groups and to the document.
void TAppData::WriteProjectDocument(pugi::xml_document &doc) {
  pugi::xml_node root = Xml::AddElement(doc, QStringLiteral("Mavorin"));
  Xml::SetAttr(root, QStringLiteral("Version"), S(ProjectFormatVersion));
  pugi::xml_node app = Xml::AddElement(root, QStringLiteral("App"));

  // The head fields go straight into App, before Sidebar.
  WriteFields(app, *this, AppHeadFields());

  pugi::xml_node sidebar = Xml::AddElement(app, QStringLiteral("Sidebar"));
  WriteFields(sidebar, *this, SidebarFields());
  pugi::xml_node sidebarLanguages = Xml::AddElement(sidebar, QStringLiteral("Languages"));
  // Code is an attribute. Header and Image are written only when they are non-blank after
  // trimming, and Items only when it is not the empty list "[]".
  for (const auto &lang : SidebarLanguages.Languages) {
    pugi::xml_node entry = Xml::AddElement(sidebarLanguages, QStringLiteral("Language"));
    Xml::SetAttr(entry, QStringLiteral("Code"), lang->Code);
    if (!Xml::Trim(lang->Header).isEmpty())
      Xml::SetText(entry, QStringLiteral("Header"), lang->Header);
    if (!Xml::Trim(lang->ImageUrl).isEmpty())
      Xml::SetText(entry, QStringLiteral("Image"), lang->ImageUrl);
    if (Xml::Trim(lang->Items) != QLatin1String("[]"))
      Xml::SetCData(entry, QStringLiteral("Items"), lang->Items);
    // The children kept when this entry was read go after the known ones.
    lang->Unknown.WriteInto(entry);
  }

  // The three styles follow Sidebar in the file, although they are read together with the head
  // fields.
  WriteFields(app, *this, AppStyleFields());
  WriteFields(Xml::AddElement(app, QStringLiteral("Events")), *this, EventFields());

  pugi::xml_node translations = Xml::AddElement(app, QStringLiteral("Translations"));
  // Code and Name are text children here. The reader drops an entry that lacks either one.
  for (const auto &lang : Translations.Languages) {
    pugi::xml_node entry = Xml::AddElement(translations, QStringLiteral("Language"));
    Xml::SetText(entry, QStringLiteral("Code"), lang->Code);
    Xml::SetText(entry, QStringLiteral("Name"), lang->Name);
    lang->Unknown.WriteInto(entry);
  }

  WriteFields(Xml::AddElement(app, QStringLiteral("Metadata")), *this, MetadataFields());
  WriteOptionSections(app, WebappOptions, ProWebAppOptions, WebExtOptions);

  // Each function writes Name, Description, Arguments and then Code. The unknown children kept for
  // Arguments go inside Arguments, after its Argument entries.
  pugi::xml_node functions = Xml::AddElement(app, QStringLiteral("Functions"));
  for (const auto &function : AppFunctions) {
    pugi::xml_node entry = Xml::AddElement(functions, QStringLiteral("Function"));
    Xml::SetText(entry, QStringLiteral("Name"), function->Name);
    Xml::SetCData(entry, QStringLiteral("Description"), function->Description);
    pugi::xml_node arguments = Xml::AddElement(entry, QStringLiteral("Arguments"));
    for (const auto &argument : function->Arguments) {
      pugi::xml_node arg = Xml::AddElement(arguments, QStringLiteral("Argument"));
      Xml::SetText(arg, QStringLiteral("Name"), argument->Name);
      Xml::SetText(arg, QStringLiteral("Type"), argument->AType);
      Xml::SetText(arg, QStringLiteral("Description"), argument->Description);
      argument->Unknown.WriteInto(arg);
    }
    function->ArgumentsUnknown.WriteInto(arguments);
    Xml::SetCData(entry, QStringLiteral("Code"), function->Code);
    function->Unknown.WriteInto(entry);
  }

  // A language whose trimmed value is blank is not written. The reader also drops such values.
  pugi::xml_node resources = Xml::AddElement(app, QStringLiteral("Resources"));
  for (const auto &resource : AppResources) {
    pugi::xml_node entry = Xml::AddElement(resources, QStringLiteral("Resource"));
    Xml::SetText(entry, QStringLiteral("Name"), resource->Name);
    Xml::SetCData(entry, QStringLiteral("Value"), resource->Value);
    pugi::xml_node languages = Xml::AddElement(entry, QStringLiteral("Languages"));
    for (const auto &lang : resource->Languages) {
      if (Xml::Trim(lang->Value).isEmpty())
        continue;
      pugi::xml_node l = Xml::AddElement(languages, QStringLiteral("Language"));
      Xml::SetAttr(l, QStringLiteral("Code"), lang->Code);
      Xml::SetCData(l, QStringLiteral("Value"), lang->Value);
      lang->Unknown.WriteInto(l);
    }
    resource->LanguagesUnknown.WriteInto(languages);
    resource->Unknown.WriteInto(entry);
  }

  // Cordova is written as one element with its sections, after Resources.
  WriteCordovaSection(app, CordovaOptions);

  // The entries come from ListedViews. An unopened view keeps its place and its kept children even
  // though no designer holds it.
  for (const TViewListKind &kind : ViewKinds()) {
    pugi::xml_node section = Xml::AddElement(app, S(kind.Section));
    for (const TListedView &listed : ListedViews(kind.IsDialog, kind.IsFrame)) {
      pugi::xml_node entry = Xml::AddElement(section, S(kind.Entry));
      if (listed.View) {
        Xml::SetAttr(entry, QStringLiteral("Name"), listed.View->Name);
        listed.View->EntryUnknown.WriteInto(entry);
      } else {
        Xml::SetAttr(entry, QStringLiteral("Name"), listed.Unopened->Entry.Name);
        listed.Unopened->Entry.Unknown.WriteInto(entry);
      }
    }
  }

  // Plugins is written only when there are any, as one CDATA of CRLF-joined lines.
  if (!IncludedAppPlugins.isEmpty())
    Xml::SetCData(app, QStringLiteral("Plugins"), JoinLines(IncludedAppPlugins));

  // The five file lists, each written with the File entry children the reader kept.
  pugi::xml_node files = Xml::AddElement(app, QStringLiteral("Files"));
  WriteFileList(files, "Styles", StyleFiles, false, keptFileEntries_);
  WriteFileList(files, "Scripts", ScriptFiles, true, keptFileEntries_);
  WritePathList(files, "Folders", FoldersPaths, keptFileEntries_);
  WritePathList(files, "Images", ImagesFiles, keptFileEntries_);
  WritePathList(files, "Others", OthersFiles, keptFileEntries_);

  // Generator is rebuilt on every save. The reader counts it as known in App, so it is never kept
  // and never written twice.
  pugi::xml_node generator = Xml::AddElement(app, QStringLiteral("Generator"));
  Xml::SetText(generator, QStringLiteral("Url"), S(DefaultAuthorUrl));
  Xml::SetText(generator, QStringLiteral("Store"), S("https://mavorin.example/store"));
  Xml::SetText(generator, QStringLiteral("Email"), S("info@mavorin.example"));
  Xml::SetText(generator, QStringLiteral("Notice"),
               S("Written by Mavorin. Edit it with Mavorin: hand edits may be lost."));

  // Each path is resolved again in the new document, and its kept elements are appended after
  // everything written above.
  for (const auto &[path, elements] : unknown_)
    elements.WriteInto(GroupNode(app, path));
  // This writes back what outer_.Keep took from the whole document when the file was read.
  outer_.WriteInto(doc);
}

// The document is built in memory and serialized to bytes. The serialization options are set here.
QByteArray TAppData::BuildProjectBytes() {
  pugi::xml_document doc;
  WriteProjectDocument(doc);
  Xml::SerializeOptions options;
  options.byteOrderMarks = 2;
  return Xml::Serialize(doc, options);
}

// ---- reading --------------------------------------------------------------------------------

namespace {

// Keeps the element children of the File entry of `path` in the list `section` (none are read),
// with their names for the load message in `names`. `seen` counts the entries of each path read
// so far in that list.
template <class Kept>
void KeepOfFile(const pugi::xml_node &entry, const char *section, const QString &path,
                QHash<QString, int> &seen, Kept &kept, QStringList &names) {
  // This numbers the entries of one path the same way WriteKeptOfFile does, so the kept children
  // return to the same duplicate entry.
  const int occurrence = seen[path]++;
  typename Kept::value_type file;
  // The reader lambda is empty, so no child is looked up and every element child of the entry is
  // kept. The path shown in the message is, for example, "Files/Styles/File".
  ReadEntry(entry, file.Unknown, QStringLiteral("Files/%1/File").arg(S(section)), names, [] {});
  // An entry with nothing to keep adds no record.
  if (file.Unknown.IsEmpty())
    return;
  file.Section = S(section);
  file.Path = path;
  file.Occurrence = occurrence;
  kept.push_back(std::move(file));
}

// The list is cleared first. A null `files` node, because Files is missing or the root has another
// name, leaves the list empty.
template <class Kept>
void ReadFileList(const pugi::xml_node &files, const char *section,
                  TOwnedList<TAppFileDefinition> &list, bool withBackground, Kept &kept,
                  QStringList &names) {
  list.clear();
  if (!files)
    return;
  QHash<QString, int> seen;
  for (pugi::xml_node entry : Xml::Child(files, S(section)).children("File")) {
    const QString path = Xml::ReadAttr(entry, QStringLiteral("Path"));
    // An entry without a Path is dropped, and its children are not kept. `seen` does not count it,
    // so the numbering still matches what the writer will write.
    if (path.isEmpty())
      continue;
    auto file = std::make_unique<TAppFileDefinition>();
    file->Path = path;
    file->Query = Xml::ReadAttr(entry, QStringLiteral("Query"));
    // Only the exact text "True" gives true.
    file->IsContent = Xml::ReadAttr(entry, QStringLiteral("IsContent")) == QLatin1String("True");
    if (withBackground)
      file->IsBackground =
          Xml::ReadAttr(entry, QStringLiteral("IsBackground")) == QLatin1String("True");
    list.push_back(std::move(file));
    KeepOfFile(entry, section, path, seen, kept, names);
  }
}

template <class Kept>
void ReadPathList(const pugi::xml_node &files, const char *section, QStringList &list, Kept &kept,
                  QStringList &names) {
  list.clear();
  if (!files)
    return;
  QHash<QString, int> seen;
  for (pugi::xml_node entry : Xml::Child(files, S(section)).children("File")) {
    const QString path = Xml::ReadAttr(entry, QStringLiteral("Path"));
    if (path.isEmpty())
      continue;
    list.append(path);
    KeepOfFile(entry, section, path, seen, kept, names);
  }
}

} // namespace

// This returns false only when the root has no App, with the reason in `error` when that pointer
// is given. Otherwise it fills the app and puts the listed view entries in `views`, in Views,
// Dialogs, Frames order.
bool TAppData::ReadProjectDocument(const pugi::xml_document &doc, std::vector<TViewEntry> &views,
                                   QString *error) {
  // loading_ is raised for the duration of the read and restored on every return by
  // QScopedValueRollback.
  const QScopedValueRollback<int> loading(loading_, loading_ + 1);
  views.clear();
  const pugi::xml_node root = doc.document_element();
  const pugi::xml_node app = Xml::Child(root, QStringLiteral("App"));
  if (!app) {
    if (error)
      *error = Tr("The file holds no app (no App element).");
    return false;
  }
  // The lists below are found only under a root named Mavorin.
  const bool mavorinRoot = QString::fromUtf8(root.name()) == QLatin1String("Mavorin");
  // The nodes are resolved in the order of GroupsWithFixedElements. The recorder is built over
  // them before any reading and lives until the unread children are kept at the end.
  std::vector<pugi::xml_node> groups;
  for (const TGroupWithFixedElements &group : GroupsWithFixedElements())
    groups.push_back(GroupNode(app, group.Path));
  const Xml::TLookupRecorder recorder(groups);
  // The names from an earlier load are cleared, so the summary names only this file's kept
  // elements.
  entryUnknownNames_.clear();

  ReadFields(app, *this, AppHeadFields());
  ReadFields(app, *this, AppStyleFields());

  // Translations is read before Sidebar and Resources. Both of those drop languages for which
  // Translations.Exists finds no code.
  if (auto translations = Xml::Child(app, QStringLiteral("Translations"))) {
    for (pugi::xml_node entry : translations.children("Language")) {
      auto lang = std::make_unique<TAppTranslationLanguage>();
      QStringList names;
      // The names are collected per entry and added only once the entry is accepted, so a dropped
      // entry adds nothing to the message.
      ReadEntry(entry, lang->Unknown, QStringLiteral("Translations/Language"), names, [&] {
        lang->Code = Xml::ReadText(entry, QStringLiteral("Code"));
        lang->Name = Xml::ReadText(entry, QStringLiteral("Name"));
      });
      if (lang->Code.isEmpty() || lang->Name.isEmpty())
        continue;
      entryUnknownNames_ += names;
      Translations.Languages.push_back(std::move(lang));
    }
  }

  if (auto sidebar = Xml::Child(app, QStringLiteral("Sidebar"))) {
    ReadFields(sidebar, *this, SidebarFields());
    for (pugi::xml_node entry :
         Xml::Child(sidebar, QStringLiteral("Languages")).children("Language")) {
      const QString code = Xml::ReadAttr(entry, QStringLiteral("Code"));
      // A sidebar language with no code, or with a code that has no translation, is skipped and so
      // is gone after the next save.
      if (code.isEmpty() || !Translations.Exists(code))
        continue;
      auto lang = std::make_unique<TAppSidebarLanguage>();
      lang->Code = code;
      ReadEntry(entry, lang->Unknown, QStringLiteral("Sidebar/Languages/Language"),
                entryUnknownNames_, [&] {
                  lang->Header = Xml::ReadText(entry, QStringLiteral("Header"));
                  lang->ImageUrl = Xml::ReadText(entry, QStringLiteral("Image"));
                  lang->Items = Xml::ReadCData(entry, QStringLiteral("Items"));
                });
      SidebarLanguages.Languages.push_back(std::move(lang));
    }
  }

  if (auto metadata = Xml::Child(app, QStringLiteral("Metadata")))
    ReadFields(metadata, *this, MetadataFields());

  // The Plugins CDATA is split back into the lines that JoinLines joined.
  IncludedAppPlugins = Mavorin::Shared::SplitLines(Xml::ReadCData(app, QStringLiteral("Plugins")));
  ReadCordovaSection(app, CordovaOptions);
  ReadOptionSections(app, WebappOptions, ProWebAppOptions, WebExtOptions);
  ReadFields(Xml::Child(app, QStringLiteral("Events")), *this, EventFields());

  // Files is read only under a root with the expected name. With any other root, all five lists
  // end up empty.
  const pugi::xml_node files =
      mavorinRoot ? Xml::Child(app, QStringLiteral("Files")) : pugi::xml_node();
  keptFileEntries_.clear();
  ReadFileList(files, "Styles", StyleFiles, false, keptFileEntries_, entryUnknownNames_);
  ReadFileList(files, "Scripts", ScriptFiles, true, keptFileEntries_, entryUnknownNames_);
  ReadPathList(files, "Folders", FoldersPaths, keptFileEntries_, entryUnknownNames_);
  ReadPathList(files, "Images", ImagesFiles, keptFileEntries_, entryUnknownNames_);
  ReadPathList(files, "Others", OthersFiles, keptFileEntries_, entryUnknownNames_);

  // Functions and resources are cleared even when the root has another name, so they stay empty in
  // that case.
  AppFunctions.clear();
  AppResources.clear();
  if (mavorinRoot) {
    // This counts entries from 1 for default names. A third Function without Name becomes
    // "function3".
    int position = 0;
    for (pugi::xml_node entry : Xml::Child(app, QStringLiteral("Functions")).children("Function")) {
      ++position;
      auto function = std::make_unique<TAppFunctionDefinition>();
      ReadEntry(entry, function->Unknown, QStringLiteral("Functions/Function"), entryUnknownNames_,
                [&] {
        function->Name =
            Xml::ReadText(entry, QStringLiteral("Name"), mvr::format("function%d", position));
        function->Description = Xml::ReadCData(entry, QStringLiteral("Description"));
        function->Code = Xml::ReadCData(entry, QStringLiteral("Code"));
        const pugi::xml_node arguments = Xml::Child(entry, QStringLiteral("Arguments"));
        TUnknownElements &argumentsUnknown = function->ArgumentsUnknown;
        // The Arguments element is itself an entry. Its unread children go into ArgumentsUnknown,
        // which is written back inside Arguments.
        ReadEntry(arguments, argumentsUnknown, QStringLiteral("Functions/Function/Arguments"),
                  entryUnknownNames_, [&] {
          int argPosition = 0;
          for (pugi::xml_node a : Xml::Children(arguments, QStringLiteral("Argument"))) {
            ++argPosition;
            auto argument = std::make_unique<TAppFunctionArgument>();
            ReadEntry(a, argument->Unknown, QStringLiteral("Functions/Function/Arguments/Argument"),
                      entryUnknownNames_, [&] {
              argument->Name =
                  Xml::ReadText(a, QStringLiteral("Name"), mvr::format("argument%d", argPosition));
              // An argument without Type reads as "string".
              argument->AType = Xml::ReadText(a, QStringLiteral("Type"), QStringLiteral("string"));
              argument->Description = Xml::ReadText(a, QStringLiteral("Description"));
            });
            function->Arguments.push_back(std::move(argument));
          }
        });
      });
      AppFunctions.push_back(std::move(function));
    }

    position = 0;
    for (pugi::xml_node entry : Xml::Child(app, QStringLiteral("Resources")).children("Resource")) {
      ++position;
      auto resource = std::make_unique<TAppResourceDefinition>();
      ReadEntry(entry, resource->Unknown, QStringLiteral("Resources/Resource"), entryUnknownNames_,
                [&] {
        resource->Name =
            Xml::ReadText(entry, QStringLiteral("Name"), mvr::format("resource%d", position));
        resource->Value = Xml::ReadCData(entry, QStringLiteral("Value"));
        // The Languages element keeps its own unread children in LanguagesUnknown, apart from each
        // language's.
        const pugi::xml_node languages = Xml::Child(entry, QStringLiteral("Languages"));
        ReadEntry(languages, resource->LanguagesUnknown,
                  QStringLiteral("Resources/Resource/Languages"), entryUnknownNames_, [&] {
          for (pugi::xml_node l : Xml::Children(languages, QStringLiteral("Language"))) {
            auto lang = std::make_unique<TAppResourceLanguage>();
            QStringList names;
            ReadEntry(l, lang->Unknown, QStringLiteral("Resources/Resource/Languages/Language"),
                      names, [&] {
              lang->Code = Xml::ReadAttr(l, QStringLiteral("Code"));
              lang->Value = Xml::ReadCData(l, QStringLiteral("Value"));
            });
            // A language with a blank value, or whose code has no translation, is dropped together
            // with its unknown names.
            if (Xml::Trim(lang->Value).isEmpty() || !Translations.Exists(lang->Code))
              continue;
            entryUnknownNames_ += names;
            resource->Languages.push_back(std::move(lang));
          }
        });
      });
      AppResources.push_back(std::move(resource));
    }

    // These are the names used when reading, parallel to ViewKinds, with a default name pattern
    // for each kind.
    struct Kind {
      const char *Section, *Entry, *Default;
      bool IsDialog, IsFrame;
    };
    const Kind kinds[] = {{"Views", "View", "view%d", false, false},
                          {"Dialogs", "Dialog", "dialog%d", true, false},
                          {"Frames", "Frame", "frame%d", false, true}};
    for (const Kind &kind : kinds) {
      int counter = 0;
      for (pugi::xml_node entry : Xml::Child(app, S(kind.Section)).children(kind.Entry)) {
        ++counter;
        TViewEntry view;
        // The counter counts every entry, named or not. A second View without Name becomes
        // "view2".
        view.Name =
            Xml::ReadAttr(entry, QStringLiteral("Name"), mvr::format(S(kind.Default), counter));
        view.IsDialog = kind.IsDialog;
        view.IsFrame = kind.IsFrame;
        // Name is an attribute and nothing else is looked up, so every element child of the entry
        // is kept.
        ReadEntry(entry, view.Unknown, S(kind.Section) + QLatin1Char('/') + S(kind.Entry),
                  entryUnknownNames_, [] {});
        views.push_back(std::move(view));
      }
    }
  }

  // The document outside the App tree is kept before the groups are scanned.
  outer_.Keep(doc);
  unknown_.clear();
  // Index i pairs each resolved node with its descriptor. A group missing from the file is
  // skipped.
  for (size_t i = 0; i < groups.size(); ++i) {
    const TGroupWithFixedElements &fixed = GroupsWithFixedElements()[i];
    const pugi::xml_node group = groups[i];
    if (!group)
      continue;
    TUnknownElements elements;
    // The group's list entry names count as known.
    QStringList known = fixed.Entries;
    // Generator is this program's own: written fresh on every save, never read. The root's
    // Version is written on every save too.
    if (fixed.Path.isEmpty())
      known.append(QStringLiteral("Generator"));
    if (fixed.Path == kRootPath)
      known.append(QStringLiteral("@Version"));
    // This keeps the group's children that no reader looked up, except those with known names.
    elements.KeepUnread(group, recorder, known);
    // Only groups that actually kept something are stored, each under its path for GroupNode to
    // resolve when writing.
    if (!elements.IsEmpty())
      unknown_.emplace_back(fixed.Path, std::move(elements));
  }
  return true;
}

// The names are gathered in the order outer_ (false), groups, entries, outer_ (true). The result
// is empty when nothing was kept. The singular wording is used only for exactly one name.
QString TAppData::UnknownElementsSummary() const {
  QStringList names = outer_.Names(false);
  for (const auto &[path, elements] : unknown_)
    names += KeptNames(path, elements);
  names += entryUnknownNames_;
  names += outer_.Names(true);
  const int count = int(names.size());
  if (count == 0)
    return QString();
  return mvr::format(Tr(count == 1 ? "The project file keeps %s; saving writes it back unchanged."
                                   : "The project file keeps %s; saving writes them back "
                                     "unchanged."),
                     UnknownElementsText(names));
}

} // namespace Mavorin::Designtime
