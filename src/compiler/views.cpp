// The view stages: the viewport, the app-wide size rules, the frame objects, the view
// pages and components, the dialog containers, pages and components; the walks over the controls
// of a view, dialog or frame with the per-control cache.
#include "compiler/views.h"
#include "compiler/compilermodule.h"

#include "compiler/appsplice.h"

#include "compiler/gen_roles.h"
#include "shared/limits.h"
#include "shared/appplugins.h"
#include "shared/format.h"
#include "shared/strutils.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace Mavorin::Shared {

using namespace Mavorin::Compiler;

namespace {

// The places in the app.js template where the frames, views and dialogs code goes. The views'
// marker is replaced within GenerateViews; the others go through InsertNotedParts.
const char *const kFramesMarker = "//__APP_FRAMES__";
const char *const kViewsMarker = "//__APP_VIEWS__";
const char *const kDialogsMarker = "//__APP_DIALOGS__";

QString Pad(int n) {
  return QString(n, QLatin1Char(' '));
}

// Appends lines, each after a CR.
void Add(QString &text, std::initializer_list<QString> lines) {
  for (const QString &l : lines) {
    text += QLatin1Char('\r');
    text += l;
  }
}

// A line break and the view's event code, unchanged.
QString Code(const pugi::xml_node &view, const char *element) {
  return QLatin1Char('\r') + Gen::Raw(view, element);
}

// For these roles the control's picture (Image for ImagePush, Url for the others) is added to the
// pictures list.
bool IsPictureRole(int role) {
  return role == Roles::Figure || role == Roles::Image || role == Roles::ImagePush;
}

} // namespace

// One function for the whole process, empty unless set. It is copied into the generator env only
// when the state is first made, so setting it later does not reach an existing state.
std::function<QString(const QString &)> &TCompilerModule::RandomSuffixHook() {
  static std::function<QString(const QString &)> hook;
  return hook;
}

// Made once per module. Its callbacks report through this module, and the per-compile fields are
// refreshed on every call. Stages call it at their start so that the paths, the app node and the
// plug-ins are current.
TGeneratorState &TCompilerModule::GeneratorState() {
  if (!FGeneratorState) {
    FGeneratorState = std::make_shared<TGeneratorState>();
    TGeneratorEnv &env = FGeneratorState->env;
    env.randomSuffix = RandomSuffixHook();
    env.status = [this](const QString &m) { DoCompilerStatus(m); };
    env.statusEx = [this](const QString &m) { DoCompilerStatusEx(m); };
    env.error = [this](const QString &m) { DoCompilerError(m); };
    env.translate = [](const QString &t) { return Tr(t.toUtf8().constData()); };
    env.loadView = [this](const QString &name) { return LoadView(name); };
    // A picture that cannot be copied is named as the output file it was copied to, and the
    // previous app is kept, as for every file the app is made of.
    env.copyOutputFile = [this](const QString &source, const QString &target) {
      return CopyOutputFile(source, target);
    };
    // A control name is refused when the general list reserves it, when it collides with a dialog,
    // or when it collides with row names.
    env.reservedControl = [this](const QString &name, TNamePlace place, int role,
                                 const pugi::xml_node &control) {
      return TStrUtils::IsReservedControlName(name, place, role) ||
             CollidesWithDialog(name, place) || CollidesWithRowNames(name, place, role, control);
    };
    FGeneratorState->generators = std::make_unique<TControlGenerators>(env);
  }
  TGeneratorEnv &env = FGeneratorState->env;
  // Set on every call, not only when the state is made, so they follow the current compile.
  env.outputDir = FCtx.OutputDirPath;
  env.appFilePath = FCtx.AppFilePath;
  env.projectDirPath = FCtx.AppProjectDirPath;
  env.appNode = AppNode();
  env.plugins = AppPluginsModule;
  return *FGeneratorState;
}

// ---- The viewport and the app-wide size rules ---------------------------------------------------

void TCompilerModule::GenerateViewport(pugi::xml_node app) {
  DoCompilerStatus(Tr("Preparing app index.html HTML viewport"));
  // Without App/Zoom the viewport also forbids user scaling (user-scalable=no).
  const bool zoom = Gen::Bool(app, "Zoom", false);
  const QString meta =
      zoom ? QStringLiteral(
                 "<meta name=\"viewport\" content=\"viewport-fit=cover, width=device-width, "
                 "initial-scale=1, minimum-scale=1, maximum-scale=1\" />")
           : QStringLiteral(
                 "<meta name=\"viewport\" content=\"viewport-fit=cover, width=device-width, "
                 "initial-scale=1, minimum-scale=1, maximum-scale=1, user-scalable=no\" />");
  // Replaces the placeholder comment in the output index.html with the chosen meta tag.
  ReplaceInOutputFile(QStringLiteral("www/index.html"), QStringLiteral("<!-- USER_VIEWPORT -->"),
                      meta);
}

void TCompilerModule::GenerateAppCss(pugi::xml_node app) {
  // For a 360 by 640 app the fixed text gets "html, body, .app-view { width: 360px; height: 640px;
  // }". The scaled text sizes only html and body, and it gets the limits below.
  const int w = FCtx.AppWidth, h = FCtx.AppHeight;
  FCtx.AppFixedStyle += QStringLiteral("\r\r") +
                    mvr::format("html, body, .app-view { width: %dpx; height: %dpx; }", w, h);
  FCtx.AppScaledStyle +=
      QStringLiteral("\r\r") + mvr::format("html, body { width: %dpx; height: %dpx; }", w, h);
  // -1 means the limit was not given; any other value, 0 included, writes a max rule.
  const int maxWidth = Gen::Int(app, "MaxWidth", -1);
  const int maxHeight = Gen::Int(app, "MaxHeight", -1);
  if (maxWidth != -1)
    FCtx.AppScaledStyle +=
        QLatin1Char('\r') +
        mvr::format(".app-view, .app-dialog .modal-content {max-width: %dpx; }", maxWidth);
  if (maxHeight != -1)
    FCtx.AppScaledStyle +=
        QLatin1Char('\r') +
        mvr::format(".app-view, .app-dialog .modal-content {max-height: %dpx; }", maxHeight);
  FCtx.AppFixedStyle +=
      QLatin1Char('\r') +
      mvr::format(".app-dialog .modal-dialog { margin: auto; width: %dpx; height: %dpx; }", w, h);
  FCtx.AppFixedStyle +=
      QLatin1Char('\r') +
      mvr::format(".app-dialog .modal-dialog .modal-content { width: %dpx; height: %dpx; }", w, h);
  // The App's own state styles become body rules shared by both layouts, checked with "App" as
  // owner.
  static const char *const elements[] = {"NormalStyle", "HoverStyle", "FocusStyle"};
  static const char *const formats[] = {"body { %s }", "body:hover { %s }", "body:focus { %s }"};
  for (int i = 0; i < 3; ++i) {
    const QString style = CheckedDeclarations(Gen::Text(app, elements[i]), QStringLiteral("App"));
    if (!style.isEmpty())
      FCtx.AppSharedStyle += QLatin1Char('\r') + mvr::format(QString::fromLatin1(formats[i]), style);
  }
  // Each text ends with a CR, so that what is appended next starts on its own line.
  FCtx.AppFixedStyle += QLatin1Char('\r');
  FCtx.AppScaledStyle += QLatin1Char('\r');
  FCtx.AppSharedStyle += QLatin1Char('\r');
}

// ---- The frames ---------------------------------------------------------------------------------

void TCompilerModule::GenerateFrames(pugi::xml_node) {
  // The previous app scripts are kept, so there is nothing to generate.
  if (FCtx.ReuseAppScripts)
    return;
  DoCompilerStatus(QStringLiteral("Preparing the app frames"));
  // Called for its refresh of the generator env before any frame is made.
  GeneratorState();
  if (SpliceApp()) {
    // The frames are unchanged: their parts stay where the previous compile put them.
    AddRecordedPictures('F');
    return;
  }
  QString code;
  for (const QString &name : EntryNames("Frames", "Frame")) {
    if (CheckCancelled())
      return;
    // A name CheckName refuses gets no code and no noted part.
    if (!CheckName(name, "frame"))
      continue;
    // Offsets before the frame, so NoteAppPart can record where its script, style rules and
    // pictures begin.
    const qsizetype jsAt = code.size(), fixedAt = FCtx.AppFixedStyle.size(),
                    scaledAt = FCtx.AppScaledStyle.size(), picturesAt = FCtx.Pictures.size();
    GenerateFrame(name, pugi::xml_node(), code);
    NoteAppPart('F', name, QStringView(code).mid(jsAt), jsAt, fixedAt, scaledAt,
                FCtx.Pictures.mid(picturesAt));
  }
  // All frames' code goes in at the frames marker with one insertion.
  InsertNotedParts(kFramesMarker, code, 'F');
}

// Appends a frame's object to out, either from its five cache files or by generating it. Either
// way the frame's style rules reach the app's style texts.
void TCompilerModule::GenerateFrame(const QString &name, pugi::xml_node view, QString &out) {
  const QStringList sources = ViewCacheSources(name);
  TViewParts cached;
  // A frame whose file is gone is never taken from the cache: loading it reports the file.
  if (ViewFileIsReadable(name) && ReadViewParts(name, sources, cached)) {
    DoCompilerStatus(mvr::format("Skipping unmodified \"%s\" frame", name));
    UseViewParts(cached, out);
    return;
  }
  // A null node is loaded here. When loading fails, nothing is added.
  if (!view)
    view = LoadView(name);
  if (!view)
    return;
  // Frames do not call GenerateViewCss, so the texts are cleared here before the control walk
  // appends the frame's control rules.
  FCtx.ViewFixedStyle.clear();
  FCtx.ViewScaledStyle.clear();
  QStringList reported;
  // Errors reported until EndErrorCapture are collected in reported and cached, so a later cache
  // hit replays them.
  BeginErrorCapture(reported);
  DoCompilerStatus(mvr::format("Preparing the app \"%s\" frame", name));
  DoCompilerStatus(mvr::format("Preparing the \"%s\" frame header.", name));
  // The frame's object holds its name and event, then one entry per control.
  QString js = QStringLiteral("\r\rwindow.appFrames.") + name + QStringLiteral(" = {");
  Add(js, {Pad(8) + QStringLiteral("name: \"") + name + QStringLiteral("\","),
           Pad(8) + QStringLiteral("event: null,")});
  QStringList pictureList;
  GenerateControlsJavascript(js, view, name, TNamePlace::FrameControl, pictureList);
  FCtx.Pictures << pictureList;
  // The last entry ends with ',', which is removed before the object closes.
  DropTrailingComma(js);
  // With no controls the closing brace stays on the "event: null" line.
  js += view.child("Controls").child("Control") ? QStringLiteral("\r};") : QStringLiteral("};");
  EndErrorCapture();
  out += js;
  // true only changes the status texts.
  CacheViewParts(name, sources, js, pictureList, reported, true);
}

bool TCompilerModule::ReadViewParts(const QString &name, const QStringList &sources,
                                    TViewParts &parts) {
  // All five files must read. The first failure stops the chain, and the caller then generates the
  // view again, so a half-filled parts is discarded.
  return ReadCache(name + QStringLiteral("_view.js"), sources, parts.js) &&
         ReadCache(name + QStringLiteral("_fixed.css"), sources, parts.fixed) &&
         ReadCache(name + QStringLiteral("_scaled.css"), sources, parts.scaled) &&
         ReadCache(name + QStringLiteral("_pictures.txt"), sources, parts.pictures) &&
         ReadCache(name + QStringLiteral("_errors.txt"), sources, parts.errors);
}

void TCompilerModule::UseViewParts(const TViewParts &parts, QString &out) {
  // Leaves the same state that generation leaves: cached errors reported again, script appended,
  // each picture prepared and listed, and the style rules set as the view's texts and added to the
  // app's.
  TControlGenerators &gens = *GeneratorState().generators;
  ReplayCachedErrors(parts.errors);
  out += parts.js;
  // The pictures are cached joined by CR; empty pieces are skipped, so an empty file gives no
  // picture.
  for (const QString &p : parts.pictures.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
    gens.PreparePicture(p);
    FCtx.Pictures << p;
  }
  // The view texts are set as well, matching what generation leaves in them.
  FCtx.ViewFixedStyle = parts.fixed;
  FCtx.ViewScaledStyle = parts.scaled;
  FCtx.AppFixedStyle += parts.fixed;
  FCtx.AppScaledStyle += parts.scaled;
}

// Writes the five caches; the style caches come from the view texts, so this must follow the
// control walk. It then adds those rules to the app's style texts, the only place a generated
// view's styles reach them.
void TCompilerModule::CacheViewParts(const QString &name, const QStringList &sources,
                                     const QString &js, const QStringList &pictures,
                                     const QStringList &errors, bool frame) {
  DoCompilerStatus(mvr::format(
      frame ? "Caching the \"%s\" app frame Javascript." : "Caching the \"%s\" Javascript.", name));
  WriteCache(name + QStringLiteral("_view.js"), sources, js);
  DoCompilerStatus(mvr::format(frame ? "Caching the \"%s\" app frame fixed style."
                                     : "Caching the \"%s\" fixed style.",
                               name));
  WriteCache(name + QStringLiteral("_fixed.css"), sources, FCtx.ViewFixedStyle);
  DoCompilerStatus(mvr::format(frame ? "Caching the \"%s\" app frame scaled style."
                                     : "Caching the \"%s\" scaled style.",
                               name));
  WriteCache(name + QStringLiteral("_scaled.css"), sources, FCtx.ViewScaledStyle);
  // Joined by CR, as UseViewParts splits them.
  WriteCache(name + QStringLiteral("_pictures.txt"), sources, pictures.join(QLatin1Char('\r')));
  WriteCache(name + QStringLiteral("_errors.txt"), sources, errors.join(QLatin1Char('\r')));
  FCtx.AppFixedStyle += FCtx.ViewFixedStyle;
  FCtx.AppScaledStyle += FCtx.ViewScaledStyle;
}

// ---- The views and dialogs ----------------------------------------------------------------------

void TCompilerModule::GenerateViews(pugi::xml_node) {
  DoCompilerStatus(Tr("Preparing the app views"));
  if (FCtx.ReuseAppScripts) {
    // The app files are kept; the pictures they name are still copied when changed.
    DoCompilerStatus(QStringLiteral("Skipping the unmodified app views"));
    // The pictures listed by the previous compile are prepared again.
    TControlGenerators &gens = *GeneratorState().generators;
    for (const QString &p : FCtx.Pictures)
      gens.PreparePicture(p);
    return;
  }
  GeneratorState();
  if (SpliceApp()) {
    for (const QString &name : EntryNames("Views", "View")) {
      if (CheckCancelled())
        return;
      // Views absent from Splice().made under 'V' are reported as skipped.
      if (!Splice().made.contains(QLatin1Char('V') + name))
        DoCompilerStatus(mvr::format("Skipping unmodified \"%s\"", name));
    }
    AddRecordedPictures('V');
    return;
  }
  // The views' code goes straight into the new app.js text (the part before the marker, the
  // views, the part after it): the largest text of the compile is built once, not copied.
  const QString marker = QString::fromLatin1(kViewsMarker);
  // -1 when the template has no views marker.
  const qsizetype at = FCtx.AppJavascript.indexOf(marker);
  const QStringList names = EntryNames("Views", "View");
  // Room for what the cache files to be read hold (their byte sizes bound their characters), so
  // that the largest texts are filled in place.
  qsizetype jsSize = 0, fixedSize = 0, scaledSize = 0;
  // Only the names IsValidName accepts are counted, and only caches that are current for their
  // sources add to the sizes.
  for (const QString &name : names) {
    if (!IsValidName(name))
      continue;
    const QStringList sources = ViewCacheSources(name);
    jsSize += CurrentCacheFileSize(name + QStringLiteral("_view.js"), sources);
    fixedSize += CurrentCacheFileSize(name + QStringLiteral("_fixed.css"), sources);
    scaledSize += CurrentCacheFileSize(name + QStringLiteral("_scaled.css"), sources);
  }
  // Room in the app style texts for the cached rules of every view.
  ReserveText(FCtx.AppFixedStyle, FCtx.AppFixedStyle.size() + fixedSize);
  ReserveText(FCtx.AppScaledStyle, FCtx.AppScaledStyle.size() + scaledSize);
  QString out;
  // out begins with the text before the marker, so a view's offset in out is its offset in the new
  // app.js.
  if (at >= 0) {
    ReserveText(out, FCtx.AppJavascript.size() + jsSize);
    out += QStringView(FCtx.AppJavascript).left(at);
  }
  // The parts noted before (the frames) lie before the views' marker or behind it.
  const size_t notedBefore = Splice().parts.size();
  // Without the marker, out holds no prefix and its offsets are not app.js offsets, so the notes
  // are flagged.
  if (at < 0)
    Splice().notesValid = false;
  for (const QString &name : names) {
    if (CheckCancelled())
      return;
    if (!CheckName(name, "view"))
      continue;
    // Offsets before the view, for NoteAppPart, as for the frames.
    const qsizetype jsAt = out.size(), fixedAt = FCtx.AppFixedStyle.size(),
                    scaledAt = FCtx.AppScaledStyle.size(), picturesAt = FCtx.Pictures.size();
    GenerateView(name, pugi::xml_node(), false, out);
    NoteAppPart('V', name, QStringView(out).mid(jsAt), jsAt, fixedAt, scaledAt,
                FCtx.Pictures.mid(picturesAt));
  }
  if (at >= 0) {
    // The views' block is known now: the parts behind the marker move by its size.
    ShiftAppParts(at, marker.size(), out.size() - at, notedBefore);
    // The rest of the template after the marker; the marker itself is left out.
    out += QStringView(FCtx.AppJavascript).mid(at + marker.size());
    FCtx.AppJavascript = std::move(out);
  }
}

// Puts a '-' before each uppercase letter after the first, then lowers all: "MyDialog" becomes
// "my-dialog" and "ABC" becomes "a-b-c". The walk goes backwards, so an insertion never shifts
// letters still to be visited.
QString TCompilerModule::CamelCaseToKebabCase(const QString &value) {
  QString result = value;
  for (qsizetype i = result.size() - 1; i >= 1; --i)
    if (result.at(i).category() == QChar::Letter_Uppercase)
      result.insert(i, QLatin1Char('-'));
  return result.toLower();
}

// The dialog containers are written to index.html on every compile, even when the scripts are
// reused. The dialogs' code is then made like the views' and goes in at the dialogs marker.
void TCompilerModule::GenerateDialogs(pugi::xml_node) {
  GeneratorState();
  // The dialog containers of index.html.
  DoCompilerStatus(QStringLiteral("Preparing the app dialogs containers"));
  QStringList dialogs;
  QString containers;
  for (const QString &name : EntryNames("Dialogs", "Dialog")) {
    if (!CheckName(name, "dialog"))
      continue;
    const QString kebab = CamelCaseToKebabCase(name);
    // The dialog's element name must not be a built-in one, or its component would not be the
    // element used.
    if (IsReservedElementName(kebab)) {
      DoCompilerError(mvr::format(Tr("The dialog \"%s\" cannot be compiled: its element name "
                                     "\"%s\" is a built-in HTML or Vue element"),
                                  name, kebab));
      continue;
    }
    dialogs << name;
    // For "MyDialog" this writes `<my-dialog v-bind:app="app"></my-dialog>`.
    containers += QLatin1Char('\r') + mvr::format("   <%s v-bind:app=\"app\"></%s>", kebab, kebab);
  }
  // Replaced even when empty, which removes the placeholder.
  ReplaceInOutputFile(QStringLiteral("www/index.html"), QStringLiteral("<!-- DIALOGS -->"),
                      containers);
  if (FCtx.ReuseAppScripts)
    return;
  DoCompilerStatus(Tr("Preparing the app views"));
  if (SpliceApp()) {
    for (const QString &name : dialogs)
      if (!Splice().made.contains(QLatin1Char('D') + name))
        DoCompilerStatus(mvr::format("Skipping unmodified \"%s\"", name));
    AddRecordedPictures('D');
    return;
  }
  QString code;
  // Only the dialogs accepted above get code; a refused one gets neither a container nor a
  // component.
  for (const QString &name : dialogs) {
    if (CheckCancelled())
      return;
    const qsizetype jsAt = code.size(), fixedAt = FCtx.AppFixedStyle.size(),
                    scaledAt = FCtx.AppScaledStyle.size(), picturesAt = FCtx.Pictures.size();
    GenerateView(name, pugi::xml_node(), true, code);
    NoteAppPart('D', name, QStringView(code).mid(jsAt), jsAt, fixedAt, scaledAt,
                FCtx.Pictures.mid(picturesAt));
  }
  InsertNotedParts(kDialogsMarker, code, 'D');
}

// Appends a view's or dialog's component to out and writes its page. The component comes from the
// cache when the view file, the page written before, all the cached parts and the dialog list
// still match; otherwise it is generated and cached.
void TCompilerModule::GenerateView(const QString &name, pugi::xml_node view, bool isDialog,
                                   QString &out) {
  const QString pageRel = ViewPagePath(name);
  const QStringList sources = ViewCacheSources(name);
  TViewParts cached;
  QString dialogs;
  // The page's controls were checked against the dialogs' names: another list checks again.
  const QString dialogNames = EntryNames("Dialogs", "Dialog").join(QLatin1Char('\r'));
  // A view whose file is gone is never taken from the cache: loading it reports the file. Nor is
  // one whose page is not the file written with its cached parts (removed, edited since).
  if (ViewFileIsReadable(name) && ViewPageIsAsWritten(name, sources) &&
      ReadViewParts(name, sources, cached) &&
      ReadCache(name + QStringLiteral("_dialogs.txt"), sources, dialogs) &&
      dialogs == dialogNames) {
    DoCompilerStatus(mvr::format("Skipping unmodified \"%s\"", name));
    UseViewParts(cached, out);
    return;
  }
  if (!view)
    view = LoadView(name);
  if (!view)
    return;
  QStringList reported;
  BeginErrorCapture(reported);
  DoCompilerStatus(mvr::format("Preparing the \"%s\"", name));
  // Must come before the control walk: it clears the view texts that the controls' rules are then
  // appended to.
  GenerateViewCss(view, isDialog, name);
  QString html, js;
  GenerateViewHeader(name, view, isDialog, js, html);
  const TNamePlace place = isDialog ? TNamePlace::DialogControl : TNamePlace::ViewControl;
  QStringList pictureList;
  GenerateControlsJavascript(js, view, name, place, pictureList);
  FCtx.Pictures << pictureList;
  DropTrailingComma(js);
  GenerateControlsHtml(html, view, place);
  // A dialog closes the four divs its header opened; a view closes its div and the transition.
  html +=
      isDialog ? QStringLiteral("</div></div></div></div>") : QStringLiteral("</div></transition>");
  DoCompilerStatus(mvr::format("Writing the \"%s\" HTML.", name));
  // The page is recorded only when writing it raised no error, so a page that failed is not taken
  // as written next time.
  const int errorsBefore = FCtx.ErrorCount;
  WriteOutputFile(pageRel, html);
  if (FCtx.ErrorCount == errorsBefore)
    RecordViewPage(name, sources);

  // The closing of the component: data, life-cycle and the view's handlers.
  Add(js, {Pad(8) + QStringLiteral("};"), Pad(6) + QStringLiteral("},")});
  // The locals each view event sees: view and self are the component; views, frames and dialogs
  // are the loaded ones.
  const QString decl8[] = {Pad(8) + QStringLiteral("var"),
                           Pad(10) + QStringLiteral("view = this,"),
                           Pad(10) + QStringLiteral("self = this,"),
                           Pad(10) + QStringLiteral("views = app._getLoadedViews(),"),
                           Pad(10) + QStringLiteral("frames = app._getLoadedFrames(),"),
                           Pad(10) + QStringLiteral("dialogs = app._getLoadedDialogs();")};
  // A view runs ShowEvent when activated and HideEvent when deactivated. A dialog instead binds
  // both to its modal's show and hidden events when it is mounted.
  if (!isDialog) {
    Add(js, {Pad(6) + QStringLiteral("activated: function () {")});
    for (const QString &l : decl8)
      Add(js, {l});
    Add(js, {Pad(8) + QStringLiteral("view.event = null;"),
             Pad(8) + QStringLiteral("app._setViewEvents(this);")});
    js += Code(view, "ShowEvent");
    Add(js, {Pad(6) + QStringLiteral("},"), Pad(6) + QStringLiteral("deactivated: function () {")});
    for (const QString &l : decl8)
      Add(js, {l});
    Add(js, {Pad(8) + QStringLiteral("view.event = null;")});
    js += Code(view, "HideEvent");
    Add(js, {Pad(6) + QStringLiteral("},"), Pad(6) + QStringLiteral("methods: {")});
  } else {
    const QString decl10[] = {Pad(10) + QStringLiteral("var"),
                              Pad(12) + QStringLiteral("view = self,"),
                              Pad(12) + QStringLiteral("views = app._getLoadedViews(),"),
                              Pad(12) + QStringLiteral("frames = app._getLoadedFrames(),"),
                              Pad(12) + QStringLiteral("dialogs = app._getLoadedDialogs();")};
    // self keeps the component, because inside the jQuery handlers `this` is the element, not the
    // component.
    Add(js, {Pad(6) + QStringLiteral("mounted: function () {"), Pad(8) + QStringLiteral("var"),
             Pad(10) + QStringLiteral("self = this;"),
             Pad(8) + mvr::format("$(\"#%s\").on(\"show.bs.modal\", function () {", name)});
    for (const QString &l : decl10)
      Add(js, {l});
    Add(js, {Pad(10) + QStringLiteral("view.event = null;"),
             Pad(10) + QStringLiteral("app.internal.activeDialog = self;"),
             Pad(10) + QStringLiteral("app._setViewEvents(self);")});
    js += Code(view, "ShowEvent");
    Add(js, {Pad(8) + QStringLiteral("});"),
             Pad(8) + mvr::format("$(\"#%s\").on(\"hidden.bs.modal\", function () {", name)});
    for (const QString &l : decl10)
      Add(js, {l});
    Add(js, {Pad(10) + QStringLiteral("view.event = null;"),
             Pad(10) + QStringLiteral("app.internal.activeDialog = app._getActiveDialog();")});
    js += Code(view, "HideEvent");
    // show opens the modal with a static backdrop and without keyboard closing; hide closes it.
    Add(js, {Pad(8) + QStringLiteral("});"), Pad(6) + QStringLiteral("},"),
             Pad(6) + QStringLiteral("methods: {"), Pad(8) + QStringLiteral("show: function () {"),
             Pad(10) + QStringLiteral(
                           "$(\"#\" + this.name).modal({backdrop: \"static\", keyboard: false});"),
             Pad(8) + QStringLiteral("},"), Pad(8) + QStringLiteral("hide: function () {"),
             Pad(10) + QStringLiteral("$(\"#\" + this.name).modal(\"hide\");"),
             Pad(8) + QStringLiteral("},")});
  }
  // Each pair maps a component method to the view element that holds its event code.
  static const char *const handlers[][2] = {
      {"clickHandler", "ClickEvent"},           {"dblclickHandler", "DblClickEvent"},
      {"mouseupHandler", "MouseUpEvent"},       {"mousedownHandler", "MouseDownEvent"},
      {"mousemoveHandler", "MouseMoveEvent"},   {"mouseenterHandler", "MouseEnterEvent"},
      {"mouseleaveHandler", "MouseLeaveEvent"}, {"contextmenuHandler", "ContextMenuEvent"},
      {"swipeRightHandler", "SwipeRightEvent"}, {"swipeLeftHandler", "SwipeLeftEvent"}};
  const int count = int(std::size(handlers));
  for (int i = 0; i < count; ++i) {
    Add(js, {Pad(8) + QString::fromLatin1(handlers[i][0]) + QStringLiteral(": function (event) {"),
             Pad(10) + QStringLiteral("var"), Pad(12) + QStringLiteral("view = this,"),
             Pad(12) + QStringLiteral("self = this,"),
             Pad(12) + QStringLiteral("views = app._getLoadedViews(),"),
             Pad(12) + QStringLiteral("frames = app._getLoadedFrames(),"),
             Pad(12) + QStringLiteral("dialogs = app._getLoadedDialogs();"),
             Pad(10) + QStringLiteral("view.event = event;")});
    js += Code(view, handlers[i][1]);
    // The last handler has no trailing comma.
    Add(js, {Pad(8) + (i + 1 < count ? QStringLiteral("},") : QStringLiteral("}"))});
  }
  // Closes, in order, methods, the resolve call, the jQuery.get callback and the component
  // function.
  Add(js, {Pad(6) + QStringLiteral("}"), Pad(4) + QStringLiteral("});"),
           Pad(2) + QStringLiteral("});"), QStringLiteral("});")});

  EndErrorCapture();
  DoCompilerStatus(mvr::format("Writing the \"%s\" Javascript.", name));
  out += js;
  CacheViewParts(name, sources, js, pictureList, reported, false);
  // Written last, beside the other caches of the same sources.
  WriteCache(name + QStringLiteral("_dialogs.txt"), sources, dialogNames);
}

// Sets the page's opening HTML (replacing html) and starts the component script up to its data
// object. The control walk adds entries to that object, and GenerateView closes it.
void TCompilerModule::GenerateViewHeader(const QString &name, pugi::xml_node view, bool isDialog,
                                         QString &js, QString &html) {
  DoCompilerStatus(mvr::format("Preparing the \"%s\" header.", name));
  if (isDialog) {
    html = mvr::format(
        "<div id=\"%s\" class=\"app-dialog modal fade\" tabindex=\"-1\" role=\"dialog\">"
        "<div v-bind:class=\"['modal-dialog', 'modal-dialog-scrollable', 'modal-' + size]\" "
        "role=\"document\"><div class=\"modal-content\"><div v-bind:class=\"[classes, "
        "'modal-body']\">",
        name);
  } else {
    // A view sits inside a transition whose attribute names come from the app's fields at run
    // time.
    html =
        QStringLiteral("<transition ") +
        QStringLiteral("v-bind:[app.viewTransitionName]=\"transitionName\" ") +
        QStringLiteral("v-bind:[app.viewTransitionMode]=\"transitionMode\" ") +
        QStringLiteral(
            "v-bind:[app.viewInAnimation]=\"'animate__animated ' + 'animate__' + inAnimation\" ") +
        QStringLiteral("v-bind:[app.viewOutAnimation]=\"'animate__animated ' + 'animate__' +  "
                       "outAnimation\">") +
        mvr::format("<div id=\"%s\" v-bind:class=\"['app-view', classes]\">", name) +
        QStringLiteral("<mvr-sidebar v-bind=\"app.sidebar\"></mvr-sidebar>");
  }
  js = QStringLiteral("\r");
  if (isDialog)
    Add(js, {mvr::format("Vue.component(\"%s\", function (resolve, reject) {", name)});
  else
    Add(js, {mvr::format("window.appViews.%s = Vue.component(\"%s\", function (resolve, reject) {",
                         name, name)});
  // The template is fetched at run time from app/views/html/<name>.html and handed to resolve.
  Add(js, {mvr::format("  jQuery.get(\"app/views/html/%s.html\", function (response) {", name),
           QStringLiteral("    resolve({"), QStringLiteral("      props: [\"app\"],"),
           QStringLiteral("      template: response,"), QStringLiteral("      data: function () {"),
           QStringLiteral("        return {"), mvr::format("          name: \"%s\",", name)});
  if (isDialog) {
    // Values are escaped for a JavaScript string. DialogSize defaults to "xl", which becomes the
    // "modal-xl" class.
    Add(js, {mvr::format("          size: \"%s\",",
                         TStrUtils::QuoteJavascript(Gen::Text(view, "DialogSize", QStringLiteral("xl")))),
             mvr::format("          classes: \"%s\",", TStrUtils::QuoteJavascript(Gen::Text(view, "Classes")))});
  } else {
    Add(js, {mvr::format("          classes: \"%s\",", TStrUtils::QuoteJavascript(Gen::Text(view, "Classes"))),
             mvr::format("          transitionName: \"%s\",", TStrUtils::QuoteJavascript(Gen::Text(view, "TransitionName"))),
             mvr::format("          transitionMode: \"%s\",", TStrUtils::QuoteJavascript(Gen::Text(view, "TransitionMode"))),
             mvr::format("          inAnimation: \"%s\",", TStrUtils::QuoteJavascript(Gen::Text(view, "InAnimation"))),
             mvr::format("          outAnimation: \"%s\",", TStrUtils::QuoteJavascript(Gen::Text(view, "OutAnimation")))});
  }
  Add(js, {QStringLiteral("          event: null,")});
}

// ---- The control walks --------------------------------------------------------------------------

TCompilerModule::TControlSkip TCompilerModule::ControlSkip(pugi::xml_node control, int role,
                                                           const QString &name, TNamePlace place,
                                                           bool nested, QSet<QString> &names) {
  // An unknown role is checked first, so such a control takes no name. The name is taken before
  // the frame check, so a control refused for its frame still blocks a later control with the same
  // name.
  if (role != -1 && !TControlTypes::IsKnownRole(role))
    return TControlSkip::UnknownRole;
  if (role == -1 || name.isEmpty())
    return TControlSkip::NoRoleOrName;
  if (nested && TControlTypes::IsLeftOutOfContainers(role))
    return TControlSkip::LeftOutOfContainers;
  if (!CheckName(name, "control") || !CheckControlNotReserved(name, place, role, control))
    return TControlSkip::RefusedName;
  // Names compare case-insensitively: "Button1" and "button1" collide.
  const QString key = name.toLower();
  if (names.contains(key))
    return TControlSkip::TakenName;
  names.insert(key);
  if (role == Roles::Frame) {
    const QString frameView = Gen::Text(control, "FrameView");
    if (!frameView.isEmpty() && !CheckName(frameView, "frame"))
      return TControlSkip::RefusedFrame;
  }
  return TControlSkip::None;
}

void TCompilerModule::GenerateControlsJavascript(QString &js, pugi::xml_node viewNode,
                                                 const QString &viewName, TNamePlace place,
                                                 QStringList &pictures) {
  const bool isFrame = Gen::Bool(viewNode, "IsFrame");
  // One set for the whole view, across all depths, so nested controls collide with top-level ones
  // too.
  QSet<QString> names;
  GenerateNestedControlsJavascript(js, viewNode.child("Controls"), viewNode, viewName, isFrame,
                                   place, 1, pictures, names);
}

void TCompilerModule::GenerateNestedControlsJavascript(
    QString &js, pugi::xml_node controls, pugi::xml_node viewNode, const QString &viewName,
    bool isFrame, TNamePlace place, int depth, QStringList &pictures, QSet<QString> &names) {
  // A Controls list without controls returns before the depth check, so it reports nothing.
  if (!controls.child("Control"))
    return;
  // depth is 1 at the view's own Controls. Past the limit, the whole list is reported once and
  // skipped, together with everything below it.
  if (depth > kMaxControlNesting) {
    DoCompilerError(mvr::format(Tr("Controls nested deeper than %d levels in \"%s\" are skipped"),
                                kMaxControlNesting, viewName));
    return;
  }
  const bool nested = depth > 1;
  TControlGenerators &gens = *GeneratorState().generators;
  const QStringList sources = {ViewFilePath(viewName)};
  for (pugi::xml_node c = controls.child("Control"); c; c = c.next_sibling("Control")) {
    const int role = Gen::Role(c);
    const QString name = Gen::Text(c, "Name");
    switch (ControlSkip(c, role, name, place, nested, names)) {
    case TControlSkip::None:
      break;
    case TControlSkip::UnknownRole:
      // A kind of a later version or another build: nothing is generated for it and its name
      // takes no place.
      DoCompilerStatus(mvr::format(Tr("Unknown control role %d: %s skipped"), role, name));
      continue;
    case TControlSkip::NoRoleOrName:
      DoCompilerError(
          mvr::format(Tr("Skipping a control without role or name in \"%s\""), viewName));
      continue;
    case TControlSkip::TakenName:
      DoCompilerError(mvr::format(
          Tr("Duplicate control name \"%s\" in \"%s\"; the later control is skipped"), name,
          viewName));
      continue;
    case TControlSkip::LeftOutOfContainers:
    case TControlSkip::RefusedName:
    case TControlSkip::RefusedFrame:
      continue;
    }
    // A frame that does not exist is reported, but the control still gets its code.
    if (role == Roles::Frame) {
      const QString frameView = Gen::Text(c, "FrameView");
      if (!frameView.isEmpty() && !EntryNames("Frames", "Frame").contains(frameView))
        DoCompilerError(mvr::format(
            Tr("The frame control \"%s\" in \"%s\" shows the frame \"%s\", which does not exist"),
            name, viewName, frameView));
    }
    DoCompilerStatusEx(mvr::format("Preparing %s %s code", viewName, name));
    const QString cacheName = viewName + QLatin1Char('_') + name + QStringLiteral("_control.js");
    QString code;
    bool generated = false;
    // Empty cached code counts as a miss and is generated again.
    if (ReadCache(cacheName, sources, code) && !code.isEmpty()) {
      // A cached control still has its pictures prepared.
      gens.PrepareControlPictures(role, c);
    } else {
      code = gens.ControlJavascript(role, c, viewName, isFrame, nested);
      generated = true;
    }
    // A picture is listed only when the control produced code.
    if (IsPictureRole(role) && !code.isEmpty())
      pictures << Gen::Text(c, role == Roles::ImagePush ? "Image" : "Url");
    js += code;
    // The style cache is trusted only beside the control's own script cache: a regenerated
    // control gets its rules computed again, so its script cache is written after them.
    if (!TControlTypes::IsNonVisualControl(role))
      GenerateControlCss(viewNode, c, viewName);
    if (generated)
      WriteCache(cacheName, sources, code);
    // A container's children follow its own code and rules, one level deeper, with the same name
    // set.
    if (TControlTypes::IsContainerControl(role))
      GenerateNestedControlsJavascript(js, c.child("Controls"), viewNode, viewName, isFrame, place,
                                       depth + 1, pictures, names);
  }
}

void TCompilerModule::GenerateControlsHtml(QString &html, pugi::xml_node viewNode,
                                           TNamePlace place) {
  TControlGenerators &gens = *GeneratorState().generators;
  // The place is set before the walk that writes the controls' HTML.
  gens.SetPagePlace(place);
  gens.WalkControlsHtml(viewNode.child("Controls"), QString(), html, false);
}

} // namespace Mavorin::Shared
