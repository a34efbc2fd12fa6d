// applangs.js: the default language's block (resources and sidebar) and one block per
// translation language (resources, sidebar and the translated properties of every control).
#include "compiler/languages.h"
#include "compiler/appsplice.h"
#include "compiler/compilermodule.h"
#include "compiler/gen_common.h"

#include "shared/controltypes.h"
#include "shared/format.h"
#include "shared/limits.h"
#include "shared/strutils.h"
#include "shared/translate.h"
#include "shared/xmlcodec.h"

#include <QFileInfo>

#include <tuple>
#include <vector>

namespace Mavorin::Shared {

namespace {

QString Text(const pugi::xml_node &node, const char *name, const QString &def = QString()) {
  return Xml::ReadText(node, QString::fromLatin1(name), def);
}

QString CData(const pugi::xml_node &node, const char *name) {
  return Xml::ReadCData(node, QString::fromLatin1(name));
}

QString AttrTrimmed(const pugi::xml_node &node, const char *name) {
  return Xml::Trim(Xml::FromUtf8(node.attribute(name).value()));
}

} // namespace

// ---- The app's own language -----------------------------------------------------------------

std::optional<QString> DefaultLanguageText(pugi::xml_node app, const TPassEvents &events) {
  const QString code = Text(app, "LanguageCode", QStringLiteral("en"));
  const QString jsCode = TStrUtils::QuoteJavascript(code);
  events.Status(QStringLiteral("Preparing app resources"));
  QString r = QStringLiteral("\rwindow.appLangs = [];");
  r += mvr::format(QStringLiteral("\r\rwindow.appLangs[\"%s\"] = {"), jsCode);
  r += QStringLiteral("\r\r  language: {");
  r += mvr::format(QStringLiteral("\r    name: \"%s\""),
                   TStrUtils::QuoteJavascript(Text(app, "LanguageName", QStringLiteral("English"))));
  r += QStringLiteral("\r  },");
  r += QStringLiteral("\r\r  resources: {");
  for (pugi::xml_node res : app.child("Resources").children("Resource")) {
    if (events.Cancelled())
      return std::nullopt;
    const QString name = Text(res, "Name");
    if (name.isEmpty() || !events.CheckName(name, "resource"))
      continue;
    events.StatusEx(mvr::format(QStringLiteral("Preparing the \"%s\" app resource"), name));
    QString value = Xml::Trim(CData(res, "Value"));
    if (value.isEmpty())
      value = QStringLiteral("\"\"");
    r += mvr::format(QStringLiteral("\r    %s: %s,"), name, value);
  }
  TCompilerModule::DropTrailingComma(r);
  r += QStringLiteral("\r  },");
  events.Status(QStringLiteral("Preparing app sidebar resources"));
  r += QStringLiteral("\r  sidebar: {");
  pugi::xml_node sidebar = app.child("Sidebar");
  const QString header = TStrUtils::QuoteJavascript(Text(sidebar, "Header"));
  if (!Xml::Trim(header).isEmpty())
    r += mvr::format(QStringLiteral("\r    header: \"%s\","), header);
  const QString image = TStrUtils::QuoteJavascript(Text(sidebar, "Image"));
  if (!Xml::Trim(image).isEmpty())
    r += mvr::format(QStringLiteral("\r    imageUrl: \"%s\","), image);
  // A list that is no JSON list would run as code: it is left out here as in app.js, where the
  // app data stage reports it.
  const QString items = CData(sidebar, "Items");
  if (!items.isEmpty() && items != QLatin1String("[]") && Compiler::Gen::IsJsonValue(items, true))
    r += mvr::format(QStringLiteral("\r    items: %s"), items);
  else
    r += QStringLiteral("\r    items: []");
  r += QStringLiteral("\r  }\r};");
  r += mvr::format(QStringLiteral("\r// End of window.appLangs[\"%s\"] = {"), jsCode);
  return r;
}

void TCompilerModule::GenerateResources(pugi::xml_node app) {
  if (FCtx.ReuseAppScripts)
    return;
  const QString code = Text(app, "LanguageCode", QStringLiteral("en"));
  const bool validCode = CheckLanguageCode(code);
  const QString cacheName = mvr::format(QStringLiteral("%s_language.js"), code);
  // Made from the project's own values and the template's script alone.
  const QStringList sources{FCtx.AppFilePath,
                            FCtx.TemplateDirPath + QStringLiteral("www/app/scripts/applangs.js")};
  QString cached;
  if (validCode && ReadCacheReplayingErrors(cacheName, sources, cached)) {
    FCtx.AppLangsJavascript = cached;
    return;
  }
  TErrorCapture capture(*this);
  const std::optional<QString> r = DefaultLanguageText(app, PassEvents());
  if (!r)
    return;
  FCtx.AppLangsJavascript += *r;
  if (validCode)
    WriteCacheWithErrors(cacheName, sources, FCtx.AppLangsJavascript, capture.errors);
}

// ---- The translation languages --------------------------------------------------------------

void TCompilerModule::GenerateLanguages(pugi::xml_node app) {
  if (FCtx.ReuseAppScripts)
    return;
  DoCompilerStatus(QStringLiteral("Preparing app languages"));
  TAppSplice &s = Splice();
  s.langNotes.clear();
  s.langNotesValid = false;
  // A planned splice changed view files only, and the previous applangs.js is still in place:
  // the blocks whose changed views left their parts as they were need not be read or written.
  const bool quick = s.planned && s.plannedLangsValid && s.langsFileKept;
  struct TBlock {
    QString code, name, text;
    bool unchanged = false;
  };
  std::vector<TBlock> blocks;
  bool cancelled = false;
  for (pugi::xml_node lang : app.child("Translations").children("Language")) {
    if (CheckCancelled()) {
      cancelled = true;
      break;
    }
    TBlock block;
    block.code = Text(lang, "Code");
    block.name = Text(lang, "Name");
    if (block.code.isEmpty() || block.name.isEmpty())
      continue;
    if (!CheckLanguageCode(block.code))
      continue;
    block.text = GenerateLanguage(app, block.code, block.name, quick ? &block.unchanged : nullptr);
    blocks.push_back(std::move(block));
  }
  bool allUnchanged = quick && !cancelled && !Cancelled() &&
                      qsizetype(blocks.size()) == s.plannedLangs.size();
  for (const TBlock &block : blocks)
    allUnchanged = allUnchanged && block.unchanged;
  if (allUnchanged) {
    s.langsKept = true;
    s.langNotes = s.plannedLangs;
    s.langNotesValid = true;
    return;
  }
  // The file is made again: a block found unchanged is read from the cache after all.
  s.langNotesValid = !cancelled;
  QString all;
  for (TBlock &block : blocks) {
    if (block.unchanged)
      block.text = GenerateLanguage(app, block.code, block.name);
    all += block.text;
  }
  if (Cancelled() || s.langNotes.size() != qsizetype(blocks.size()))
    s.langNotesValid = false;
  FCtx.AppLangsJavascript += all;
}

std::optional<QString> TranslationHeadText(pugi::xml_node app, const QString &code,
                                           const QString &name, const TPassEvents &events) {
  QString b = mvr::format(QStringLiteral("\r\rwindow.appLangs[\"%s\"] = {"), code);
  b += QStringLiteral("\r\r  language: {");
  b += mvr::format(QStringLiteral("\r    name: \"%s\""), TStrUtils::QuoteJavascript(name));
  b += QStringLiteral("\r  },");
  b += QStringLiteral("\r\r  resources: {\r");
  for (pugi::xml_node res : app.child("Resources").children("Resource")) {
    if (events.Cancelled())
      return std::nullopt;
    const QString resName = Text(res, "Name");
    if (resName.isEmpty() || !events.CheckName(resName, "resource"))
      continue;
    for (pugi::xml_node entry : res.child("Languages").children("Language")) {
      if (AttrTrimmed(entry, "Code") != code)
        continue;
      const QString value = CData(entry, "Value");
      if (!value.isEmpty())
        b += mvr::format(QStringLiteral("\r    %s: %s,"), resName, value);
      break;
    }
  }
  TCompilerModule::DropTrailingComma(b);
  b += QStringLiteral("\r  },");
  b += QStringLiteral("\r\r  sidebar: {\r");
  for (pugi::xml_node entry : app.child("Sidebar").child("Languages").children("Language")) {
    if (events.Cancelled())
      return std::nullopt;
    const QString entryCode = AttrTrimmed(entry, "Code");
    if (entryCode.isEmpty() || entryCode != code)
      continue;
    const QString header = Text(entry, "Header");
    if (!header.isEmpty())
      b += mvr::format(QStringLiteral("\r    header: \"%s\","), TStrUtils::QuoteJavascript(header));
    const QString image = Text(entry, "Image");
    if (!image.isEmpty())
      b +=
          mvr::format(QStringLiteral("\r    imageUrl: \"%s\","), TStrUtils::QuoteJavascript(image));
    const QString items = CData(entry, "Items");
    const QString trimmedItems = Xml::Trim(items);
    if (trimmedItems.isEmpty() || trimmedItems == QLatin1String("[]"))
      continue;
    // The default list's rule: anything but a JSON list would run as code in the app.
    if (Compiler::Gen::IsJsonValue(items, true))
      b += mvr::format(QStringLiteral("\r    items: %s"), items);
    else if (events.Error)
      events.Error(mvr::format(
          Tr("The sidebar Items of the \"%s\" language is no JSON list and is left out"), code));
  }
  b += QStringLiteral("\r  },");
  return b;
}

QString TCompilerModule::GenerateLanguage(pugi::xml_node app, const QString &code,
                                          const QString &name, bool *unchanged) {
  const QString cacheName = mvr::format(QStringLiteral("%s_language.js"), code);
  // The block is made from the project file and the cached part of every view, dialog and frame
  // (with its errors). A view file changed where no translation shows (an event, a position)
  // gives the same part, whose cache file is then left as it was, and with it the block: only a
  // changed text costs the block. Each part is checked (and made again when its view changed)
  // before the block is looked up; the capture holds what making them reports, so that a block
  // made below keeps those errors too.
  TErrorCapture capture(*this);
  struct TPart {
    QString viewName;
    TNamePlace place = TNamePlace::ViewControl;
    bool made = false; // made again by this compile: `text` holds it
    bool checked = false;
    QString text;
  };
  // Checks a part against its view file, making it again when it changed.
  TAppSplice &splice = Splice();
  bool partsCurrent = true;
  auto check = [&](TPart &part) {
    part.checked = true;
    const QString partName = TranslationPartName(part.viewName, code);
    const QStringList partSources{ViewFilePath(part.viewName)};
    const bool readable = ViewFileIsReadable(part.viewName);
    if (!readable || !CacheEntryIsCurrent(partName, partSources)) {
      part.text = ViewTranslations(part.viewName, code, part.place);
      part.made = true;
      // A part that could not be cached (its view is missing or broken) is in no file the
      // block could be checked against.
      if (!readable || !CacheEntryIsCurrent(partName, partSources))
        partsCurrent = false;
    }
  };
  std::vector<TPart> parts;
  QStringList sources{FCtx.AppFilePath};
  // Each list of pages: its section and entry in the project, the kind word its name checks
  // report and where its controls' names go.
  struct TPageList {
    const char *Section, *Entry, *Kind;
    TNamePlace Place;
  };
  static const TPageList kPageLists[] = {
      {"Views", "View", "view", TNamePlace::ViewControl},
      {"Dialogs", "Dialog", "dialog", TNamePlace::DialogControl},
      {"Frames", "Frame", "frame", TNamePlace::FrameControl}};
  for (const TPageList &list : kPageLists) {
    for (const QString &viewName : EntryNames(list.Section, list.Entry)) {
      if (CheckCancelled())
        return QString();
      if (viewName.isEmpty() || !CheckName(viewName, list.Kind))
        continue;
      TPart part;
      part.viewName = viewName;
      part.place = list.Place;
      // In a planned splice only the changed views' parts: the other view files are as the
      // previous compile found them (the block's entry below checks their parts' files).
      if (!unchanged || splice.changedFiles.contains(viewName))
        check(part);
      const QString partName = TranslationPartName(viewName, code);
      sources << CachePath(partName) << CachePath(CacheErrorsEntry(partName));
      parts.push_back(std::move(part));
    }
  }
  // The block's entry as the previous compile wrote it, from parts as they were: its text is the
  // one in applangs.js.
  auto identity = [&](QByteArray &text) {
    TFileIdentity recorded;
    if (!CacheIndex().Lookup(cacheName, sources, recorded))
      return false;
    text = QByteArray::number(recorded.size) + ' ' + QByteArray::number(recorded.modifiedNs) + ' ' +
           QByteArray::number(recorded.inode) + ' ' + QByteArray::number(recorded.changedNs);
    return true;
  };
  QByteArray found;
  if (unchanged && partsCurrent && identity(found) && found == splice.plannedLangs.value(code)) {
    *unchanged = true;
    return QString();
  }
  for (TPart &part : parts) {
    if (CheckCancelled())
      return QString();
    if (!part.checked)
      check(part);
  }
  QString cached;
  if (partsCurrent && ReadCacheReplayingErrors(cacheName, sources, cached)) {
    if (identity(found))
      splice.langNotes.insert(code, found);
    return cached;
  }
  DoCompilerStatus(mvr::format(QStringLiteral("Preparing \"%s\" app language"), name));
  const std::optional<QString> head = TranslationHeadText(app, code, name, PassEvents());
  if (!head)
    return QString();
  QString b = *head;
  b += QStringLiteral("\r\r  views: {");
  bool inFrames = false;
  for (TPart &part : parts) {
    if (CheckCancelled())
      return b;
    if (part.place == TNamePlace::FrameControl && !inFrames) {
      DropTrailingComma(b);
      b += QStringLiteral("\r  },");
      b += QStringLiteral("\r\r  frames: {");
      inFrames = true;
    }
    b += part.made ? part.text : ViewTranslations(part.viewName, code, part.place);
  }
  if (!inFrames) {
    DropTrailingComma(b);
    b += QStringLiteral("\r  },");
    b += QStringLiteral("\r\r  frames: {");
  }
  DropTrailingComma(b);
  b += QStringLiteral("\r  }\r};");
  b += mvr::format(QStringLiteral("\r// End of window.appLangs[\"%s\"] = {"), code);
  if (partsCurrent) {
    WriteCacheWithErrors(cacheName, sources, b, capture.errors);
    if (identity(found))
      splice.langNotes.insert(code, found);
  } else {
    // A part that is in no cache file (its view missing or broken) would leave the block looking
    // current once the view is back with the part's earlier text: such a block is not kept.
    CacheIndex().Forget(cacheName);
    CacheIndex().Forget(CacheErrorsEntry(cacheName));
  }
  return b;
}

// One view's part of a language block, cached per view: a changed view file costs one view's
// part, not a parse of every view file.
QString TCompilerModule::TranslationPartName(const QString &viewName, const QString &code) {
  // "<view>.<code>_translation.js": a name never holds a '.', so no two views and codes share
  // an entry.
  return viewName + QLatin1Char('.') + code + QStringLiteral("_translation.js");
}

QString TCompilerModule::ViewTranslations(const QString &viewName, const QString &code,
                                          TNamePlace place) {
  const QString cacheName = TranslationPartName(viewName, code);
  const QString viewFile = ViewFilePath(viewName);
  QString cached;
  // A missing view file goes the long way, which reports it.
  if (ViewFileIsReadable(viewName) && ReadCacheReplayingErrors(cacheName, {viewFile}, cached))
    return cached;
  TErrorCapture capture(*this);
  const pugi::xml_node view = LoadView(viewName);
  const QString part = GenerateControlsTranslations(view, code, place);
  if (view)
    WriteCacheWithErrors(cacheName, {viewFile}, part, capture.errors);
  return part;
}

QString TCompilerModule::GenerateControlsTranslations(pugi::xml_node view, const QString &code,
                                                      TNamePlace place) {
  QString t = QStringLiteral("\r");
  const QString viewName = Text(view, "Name");
  // Names become object keys of the script: only identifiers are written.
  if (viewName.isEmpty() || !CheckName(viewName, "view"))
    return t;
  t += mvr::format(QStringLiteral("\r    %s: {"), viewName);
  QSet<QString> names;
  AddControlsTranslations(t, view.child("Controls"), code, place, 1, names);
  DropTrailingComma(t);
  t += QStringLiteral("\r    },");
  return t;
}

void TCompilerModule::AddControlsTranslations(QString &t, pugi::xml_node controls,
                                              const QString &code, TNamePlace place, int depth,
                                              QSet<QString> &names) {
  // The controls inside containers have their data objects beside the page's own ones (the
  // script walk, GenerateNestedControlsJavascript, makes them): their translations go beside
  // them too, for the controls that walk makes and only where a text is translated.
  if (depth > kMaxControlNesting)
    return;
  const bool nested = depth > 1;
  for (pugi::xml_node control : controls.children("Control")) {
    const QString controlName = Text(control, "Name");
    const int role = Compiler::Gen::Role(control);
    // Exactly the controls the script walk makes, by its rule (which reports the others): a
    // translation of a control it skips would land on the control it kept of that name.
    if (ControlSkip(control, role, controlName, place, nested, names) != TControlSkip::None)
      continue;
    QString entries;
    for (pugi::xml_node lang : control.child("Languages").children("Language")) {
      if (AttrTrimmed(lang, "Code") != code)
        continue;
      for (pugi::xml_node e : lang.children()) {
        if (e.type() != pugi::node_element)
          continue;
        const QString property = Xml::FromUtf8(e.name());
        const QString value = Xml::NodeCData(lang.child(e.name()));
        if (!value.isEmpty() && CheckName(property, "translated property"))
          entries += mvr::format(QStringLiteral("\r        %s: %s,"), property, value);
      }
    }
    // A page's own controls are listed whether translated or not.
    if (!nested || !entries.isEmpty()) {
      t += mvr::format(QStringLiteral("\r      %s: {"), controlName) + entries;
      DropTrailingComma(t);
      t += QStringLiteral("\r      },");
    }
    if (TControlTypes::IsContainerControl(role))
      AddControlsTranslations(t, control.child("Controls"), code, place, depth + 1, names);
  }
}

} // namespace Mavorin::Shared
