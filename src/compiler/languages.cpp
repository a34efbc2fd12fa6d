// applangs.js: the default language's block (resources and sidebar) and one block per
// translation language (resources, sidebar and the translated properties of every control).
#include "compiler/compilermodule.h"
#include "compiler/gen_common.h"

#include "shared/controltypes.h"
#include "shared/format.h"
#include "shared/strutils.h"
#include "shared/xmlcodec.h"

#include <QFileInfo>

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

// The files a language block is made from: the project file and every view, dialog and frame.
QStringList TCompilerModule::LanguageSources() const {
  QStringList sources{FAppFilePath};
  for (const auto &[section, entry] :
       {std::pair{"Views", "View"}, std::pair{"Dialogs", "Dialog"}, std::pair{"Frames", "Frame"}}) {
    for (const QString &name : EntryNames(section, entry))
      if (IsValidName(name))
        sources << ViewFilePath(name);
  }
  return sources;
}

// ---- Stage 10 -------------------------------------------------------------------------------

void TCompilerModule::GenerateResources(pugi::xml_node app) {
  if (FReuseAppScripts)
    return;
  const QString code = Text(app, "LanguageCode", QStringLiteral("en"));
  const bool validCode = CheckLanguageCode(code);
  const QString cacheName = mvr::format(QStringLiteral("%s_language.js"), code);
  QStringList sources = LanguageSources();
  sources << FTemplateDirPath + QStringLiteral("www/app/scripts/applangs.js");
  QString cached;
  if (validCode && ReadCacheReplayingErrors(cacheName, sources, cached)) {
    FAppLangsJavascript = cached;
    return;
  }
  TErrorCapture capture(*this);
  const QString jsCode = TStrUtils::QuoteJavascript(code);
  DoCompilerStatus(QStringLiteral("Preparing app resources"));
  QString r = QStringLiteral("\rwindow.appLangs = [];");
  r += mvr::format(QStringLiteral("\r\rwindow.appLangs[\"%s\"] = {"), jsCode);
  r += QStringLiteral("\r\r  language: {");
  r += mvr::format(QStringLiteral("\r    name: \"%s\""),
                   TStrUtils::QuoteJavascript(Text(app, "LanguageName", QStringLiteral("English"))));
  r += QStringLiteral("\r  },");
  r += QStringLiteral("\r\r  resources: {");
  for (pugi::xml_node res : app.child("Resources").children("Resource")) {
    if (CheckCancelled())
      return;
    const QString name = Text(res, "Name");
    if (name.isEmpty() || !CheckName(name, QStringLiteral("resource")))
      continue;
    DoCompilerStatusEx(mvr::format(QStringLiteral("Preparing the \"%s\" app resource"), name));
    QString value = Xml::Trim(CData(res, "Value"));
    if (value.isEmpty())
      value = QStringLiteral("\"\"");
    r += mvr::format(QStringLiteral("\r    %s: %s,"), name, value);
  }
  DropTrailingComma(r);
  r += QStringLiteral("\r  },");
  DoCompilerStatus(QStringLiteral("Preparing app sidebar resources"));
  r += QStringLiteral("\r  sidebar: {");
  pugi::xml_node sidebar = app.child("Sidebar");
  const QString header = TStrUtils::QuoteJavascript(Text(sidebar, "Header"));
  if (!Xml::Trim(header).isEmpty())
    r += mvr::format(QStringLiteral("\r    header: \"%s\","), header);
  const QString image = TStrUtils::QuoteJavascript(Text(sidebar, "Image"));
  if (!Xml::Trim(image).isEmpty())
    r += mvr::format(QStringLiteral("\r    imageUrl: \"%s\","), image);
  const QString items = CData(sidebar, "Items");
  if (!items.isEmpty() && items != QLatin1String("[]"))
    r += mvr::format(QStringLiteral("\r    items: %s"), items);
  else
    r += QStringLiteral("\r    items: []");
  r += QStringLiteral("\r  }\r};");
  r += mvr::format(QStringLiteral("\r// End of window.appLangs[\"%s\"] = {"), jsCode);
  FAppLangsJavascript += r;
  if (validCode)
    WriteCacheWithErrors(cacheName, sources, FAppLangsJavascript, capture.errors);
}

// ---- Stage 11 -------------------------------------------------------------------------------

void TCompilerModule::GenerateLanguages(pugi::xml_node app) {
  if (FReuseAppScripts)
    return;
  DoCompilerStatus(QStringLiteral("Preparing app languages"));
  QStringList blocks;
  for (pugi::xml_node lang : app.child("Translations").children("Language")) {
    if (CheckCancelled())
      break;
    const QString code = Text(lang, "Code");
    const QString name = Text(lang, "Name");
    if (code.isEmpty() || name.isEmpty())
      continue;
    if (!CheckLanguageCode(code))
      continue;
    blocks << GenerateLanguage(app, code, name);
  }
  FAppLangsJavascript += blocks.join(QString());
}

QString TCompilerModule::GenerateLanguage(pugi::xml_node app, const QString &code,
                                          const QString &name) {
  const QString cacheName = mvr::format(QStringLiteral("%s_language.js"), code);
  const QStringList sources = LanguageSources();
  QString cached;
  if (ReadCacheReplayingErrors(cacheName, sources, cached))
    return cached;
  TErrorCapture capture(*this);
  DoCompilerStatus(mvr::format(QStringLiteral("Preparing \"%s\" app language"), name));
  QString b = mvr::format(QStringLiteral("\r\rwindow.appLangs[\"%s\"] = {"), code);
  b += QStringLiteral("\r\r  language: {");
  b += mvr::format(QStringLiteral("\r    name: \"%s\""), TStrUtils::QuoteJavascript(name));
  b += QStringLiteral("\r  },");
  b += QStringLiteral("\r\r  resources: {\r");
  for (pugi::xml_node res : app.child("Resources").children("Resource")) {
    if (CheckCancelled())
      return b;
    const QString resName = Text(res, "Name");
    if (resName.isEmpty() || !CheckName(resName, QStringLiteral("resource")))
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
  DropTrailingComma(b);
  b += QStringLiteral("\r  },");
  b += QStringLiteral("\r\r  sidebar: {\r");
  for (pugi::xml_node entry : app.child("Sidebar").child("Languages").children("Language")) {
    if (CheckCancelled())
      return b;
    const QString entryCode = AttrTrimmed(entry, "Code");
    if (entryCode.isEmpty() || entryCode != code)
      continue;
    const QString header = Text(entry, "Header");
    if (!header.isEmpty())
      b += mvr::format(QStringLiteral("\r    header: \"%s\","), TStrUtils::QuoteJavascript(header));
    const QString image = Text(entry, "Image");
    if (!image.isEmpty())
      b += mvr::format(QStringLiteral("\r    imageUrl: \"%s\","), TStrUtils::QuoteJavascript(image));
    const QString items = CData(entry, "Items");
    const QString trimmedItems = Xml::Trim(items);
    if (!trimmedItems.isEmpty() && trimmedItems != QLatin1String("[]"))
      b += mvr::format(QStringLiteral("\r    items: %s"), items);
  }
  b += QStringLiteral("\r  },");
  auto addViews = [&](const char *section, const char *entry, TNamePlace controls) -> bool {
    for (const QString &viewName : EntryNames(section, entry)) {
      if (CheckCancelled())
        return false;
      if (viewName.isEmpty() || !CheckName(viewName, QString::fromLatin1(entry).toLower()))
        continue;
      b += ViewTranslations(viewName, code, controls);
    }
    return true;
  };
  b += QStringLiteral("\r\r  views: {");
  if (!addViews("Views", "View", TNamePlace::ViewControl) ||
      !addViews("Dialogs", "Dialog", TNamePlace::DialogControl))
    return b;
  DropTrailingComma(b);
  b += QStringLiteral("\r  },");
  b += QStringLiteral("\r\r  frames: {");
  if (!addViews("Frames", "Frame", TNamePlace::FrameControl))
    return b;
  DropTrailingComma(b);
  b += QStringLiteral("\r  }\r};");
  b += mvr::format(QStringLiteral("\r// End of window.appLangs[\"%s\"] = {"), code);
  WriteCacheWithErrors(cacheName, sources, b, capture.errors);
  return b;
}

// One view's part of a language block, cached per view ("<view>.<code>_translation.js"; a name
// never holds a '.', so no two views and codes share an entry): a changed view file costs one
// view's part, not a parse of every view file.
QString TCompilerModule::ViewTranslations(const QString &viewName, const QString &code,
                                          TNamePlace place) {
  const QString cacheName = viewName + QLatin1Char('.') + code + QStringLiteral("_translation.js");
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
  if (viewName.isEmpty() || !CheckName(viewName, QStringLiteral("view")))
    return t;
  t += mvr::format(QStringLiteral("\r    %s: {"), viewName);
  for (pugi::xml_node control : view.child("Controls").children("Control")) {
    const QString controlName = Text(control, "Name");
    // A control without a name has nothing to be translated by; it is left out, and so is one
    // of a kind this build does not know (the script walk skips it).
    const int role = Compiler::Gen::Role(control);
    if (role != -1 && !TControlTypes::IsKnownRole(role))
      continue;
    if (controlName.isEmpty() || !CheckName(controlName, QStringLiteral("control")) ||
        !CheckControlNotReserved(controlName, place, role, control))
      continue;
    t += mvr::format(QStringLiteral("\r      %s: {"), controlName);
    for (pugi::xml_node lang : control.child("Languages").children("Language")) {
      if (AttrTrimmed(lang, "Code") != code)
        continue;
      for (pugi::xml_node e : lang.children()) {
        if (e.type() != pugi::node_element)
          continue;
        const QString key = Xml::FromUtf8(e.name());
        const QString value = Xml::NodeCData(lang.child(e.name()));
        if (!value.isEmpty() && CheckName(key, QStringLiteral("translated property")))
          t += mvr::format(QStringLiteral("\r        %s: %s,"), key, value);
      }
    }
    DropTrailingComma(t);
    t += QStringLiteral("\r      },");
  }
  DropTrailingComma(t);
  t += QStringLiteral("\r    },");
  return t;
}

} // namespace Mavorin::Shared
