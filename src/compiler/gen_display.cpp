// Generators of the display and command controls: table, navigation bar, HTML block, dropdown,
// carousel, figure, image, image button, label and push button.
#include "compiler/appfiles.h"
#include "compiler/gen_controls.h"
#include "shared/format.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/xmlcodec.h"

#include <QDir>
#include <QFileInfo>

namespace Mavorin::Compiler {

using namespace Gen;
using Shared::TSysUtils;

namespace {

// Joins the view name and the control name with a dot, so view "Main" and control "Nav1" give
// "Main.Nav1". The navbar, dropdown and carousel pass this to JsonList as the owner of their Items
// or Sources list.
QString Owner(const QString &viewName, const QString &name) {
  return viewName + QLatin1Char('.') + name;
}

// Writes the six badge members that the dropdown and the push button share. Both badge kinds fall
// back to "light" when Text finds no value, and each pilled flag is written as a JavaScript
// boolean literal through BoolText.
void Badges(TJsObject &js, const pugi::xml_node &node) {
  js.Str(QStringLiteral("leftBadge"), TStrUtils::QuoteJavascript(Text(node, "LeftBadge")));
  js.Str(QStringLiteral("leftBadgeKind"),
         TStrUtils::QuoteJavascript(Text(node, "LeftBadgeKind", QStringLiteral("light"))));
  js.Member(QStringLiteral("leftBadgePilled"), BoolText(Bool(node, "LeftBadgePilled")));
  js.Str(QStringLiteral("rightBadge"), TStrUtils::QuoteJavascript(Text(node, "RightBadge")));
  js.Str(QStringLiteral("rightBadgeKind"),
         TStrUtils::QuoteJavascript(Text(node, "RightBadgeKind", QStringLiteral("light"))));
  js.Member(QStringLiteral("rightBadgePilled"), BoolText(Bool(node, "RightBadgePilled")));
}

// Writes the left and right icon members shared by the dropdown, the label and the push button.
// Each is read as text and quoted for JavaScript.
void Icons(TJsObject &js, const pugi::xml_node &node) {
  js.Str(QStringLiteral("leftIcon"), TStrUtils::QuoteJavascript(Text(node, "LeftIcon")));
  js.Str(QStringLiteral("rightIcon"), TStrUtils::QuoteJavascript(Text(node, "RightIcon")));
}

// Writes a JavaScript method into the data object. The head goes at indent 12 and each body line
// at indent 14, then a closing "}," at indent 12. The trailing comma separates the method from the
// member that follows it in the object literal.
void Method(TJsObject &js, const QString &head, const QStringList &body) {
  js.Line(12, head);
  for (const QString &line : body)
    js.Line(14, line);
  js.Line(12, QStringLiteral("},"));
}

} // namespace

QString TControlGenerators::PreparePicture(const QString &reference) {
  if (reference.isEmpty() || Shared::TStrUtils::FilePathIsHttpUrl(reference))
    return reference;
  // Separators are normalized before the absolute-path test. Relative paths are resolved against
  // the folder of the app file, not the working directory.
  const QString path = TSysUtils::NormalizeSeparators(reference);
  QString source;
  if (QDir::isAbsolutePath(path))
    source = QDir::cleanPath(path);
  else
    source = TSysUtils::ExpandFileNameRelBaseDir(path, QFileInfo(env_.appFilePath).absolutePath());
  // A reference that names no existing file, such as a missing path or a folder, is returned as
  // written, with no copy and no error.
  const QFileInfo info(source);
  if (!info.isFile())
    return reference;
  const QString value = QStringLiteral("app/images/") + info.fileName();
  // outputDir is joined without a separator, so it is expected to end with one.
  const QString dest = env_.outputDir + QStringLiteral("www/app/images/") + info.fileName();
  // The copy and its status message happen only when FileChanged reports a difference. An
  // up-to-date copy is skipped silently, and the value is still returned.
  if (FileCopy::FileChanged(source, dest)) {
    env_.Status(mvr::format(env_.Tr(QStringLiteral("Copy \"%s\" file to \"%s\"")), source, value));
    // The images folder is created first, so the copy does not fail on a fresh output directory.
    QDir().mkpath(QFileInfo(dest).absolutePath());
    // A copyOutputFile hook in the environment takes over the copy. Only the built-in CopyFile
    // path reports a failure through env_.Error, and in both cases the returned value is
    // unchanged.
    if (env_.copyOutputFile)
      env_.copyOutputFile(source, dest);
    else if (!TSysUtils::CopyFile(source, dest))
      env_.Error(mvr::format(env_.Tr(QStringLiteral("Error copying \"%s\" file")), source));
  }
  return value;
}

// Builds the table's data object. Open yields the control name, and an empty name gives an empty
// string, so the table gets no data object. Striped, bordered, hover and responsive default to
// true; borderless, small and hidden are read without a default.
QString TControlGenerators::GenerateTableJavascript(const pugi::xml_node &node,
                                                    const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Member(QStringLiteral("hidden"), BoolText(Bool(node, "Hidden")));
  js.Member(QStringLiteral("striped"), BoolText(Bool(node, "Striped", true)));
  js.Member(QStringLiteral("bordered"), BoolText(Bool(node, "Bordered", true)));
  js.Member(QStringLiteral("borderless"), BoolText(Bool(node, "Borderless")));
  js.Member(QStringLiteral("hover"), BoolText(Bool(node, "Hover", true)));
  js.Member(QStringLiteral("small"), BoolText(Bool(node, "Small")));
  js.Member(QStringLiteral("responsive"), BoolText(Bool(node, "Responsive", true)));
  js.Str(QStringLiteral("responsiveBreak"), TStrUtils::QuoteJavascript(Text(node, "ResponsiveBreak")));
  js.Str(QStringLiteral("tableStyle"), TStrUtils::QuoteJavascript(Text(node, "TableStyle")));
  js.Str(QStringLiteral("headerStyle"), TStrUtils::QuoteJavascript(Text(node, "HeaderStyle")));
  // data, record and event start empty. The page's row template iterates over data, so rows exist
  // only once the program fills it at run time.
  js.Member(QStringLiteral("data"), QStringLiteral("[]"));
  js.Member(QStringLiteral("record"), QStringLiteral("{}"));
  js.Member(QStringLiteral("event"), QStringLiteral("null"));
  js.Append(OwnHandler(QStringLiteral("swipeRightHandler: function (event) {"), isFrame, viewName,
                       name, {}, Raw(node, "SwipeRightEvent")));
  js.Append(OwnHandler(QStringLiteral("swipeLeftHandler: function (event) {"), isFrame, viewName,
                       name, {}, Raw(node, "SwipeLeftEvent")));
  // Shared prologue of both row handlers. It stores the clicked row's index and record on the
  // control and copies the index into the record, before the user's RowClickEvent or
  // RowDblClickEvent code runs.
  const QStringList rowLines = {QStringLiteral("self.index = index;"),
                                QStringLiteral("self.record = record;"),
                                QStringLiteral("self.record.index = index;")};
  js.Append(OwnHandler(QStringLiteral("rowClickHandler: function (event, record, index) {"),
                       isFrame, viewName, name, rowLines, Raw(node, "RowClickEvent")));
  js.Append(OwnHandler(QStringLiteral("rowDblClickHandler: function (event, record, index) {"),
                       isFrame, viewName, name, rowLines, Raw(node, "RowDblClickEvent")));
  // Besides its own swipe and row handlers, the table receives the plain pointer event set,
  // without the focus events used by the dropdown and buttons.
  Events(js, node, viewName, name, isFrame, PointerEvents());
  return js.Close();
}

// Appends the table element with a header slot and a records slot. An empty Name appends nothing.
// The Header text is placed raw inside one tr, and each data record yields a tr whose cells come
// from the raw Rows text.
void TControlGenerators::GenerateTableHtml(const pugi::xml_node &node, const QString &frameName,
                                           QString &html) {
  const QString name = Text(node, "Name");
  if (name.isEmpty())
    return;
  QString content = QStringLiteral("<template v-slot:header><tr>") + Raw(node, "Header") +
                    QStringLiteral("</tr></template><template v-slot:records>");
  // Outside a frame instance the expressions name the control directly, and each row also gets an
  // id. For control "T1" the rows have ids "T1Row0", "T1Row1", … and classes "T1Row" plus
  // "T1Row0", "T1Row1", ….
  if (frameName.isEmpty())
    content += mvr::format(
        QStringLiteral(
            "<tr v-for=\"(record, index) in %s.data\" v-on:click=\"%s.rowClickHandler($event, "
            "record, index)\" v-on:dblclick=\"%s.rowDblClickHandler($event, record, index)\" "
            "v-bind:data-index=\"index\" v-bind:id=\"'%sRow' + index\" "
            "v-bind:class=\"['%sRow', '%sRow' + index]\">"),
        name, name, name, name, name, name);
  else
    content += mvr::format(
        QStringLiteral(
            "<tr v-for=\"(record, index) in %s.frameView.%s.data\" "
            "v-on:click=\"%s.frameView.%s.rowClickHandler($event, record, index)\" "
            "v-on:dblclick=\"%s.frameView.%s.rowDblClickHandler($event, record, index)\" "
            "v-bind:data-index=\"index\" v-bind:class=\"['%sRow', '%sRow' + index]\">"),
        frameName, name, frameName, name, frameName, name, name, name);
  // The raw Rows text comes before the closing tr, so it must hold the row's cells. BindElement
  // then wraps the whole content in the mvr-table element.
  content += Raw(node, "Rows") + QStringLiteral("</tr></template>");
  BindElement(QStringLiteral("mvr-table"), node, frameName, html, content);
}

// Builds the navbar's data object. Size, position, style, background and brand text fall back to
// "lg", "fixed-top", "dark", "danger" and "Navbar"; brand image URL and color have no fallback.
QString TControlGenerators::GenerateNavbarJavascript(const pugi::xml_node &node,
                                                     const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Str(QStringLiteral("size"), TStrUtils::QuoteJavascript(Text(node, "Size", QStringLiteral("lg"))));
  js.Str(QStringLiteral("position"), TStrUtils::QuoteJavascript(Text(node, "Position", QStringLiteral("fixed-top"))));
  js.Str(QStringLiteral("navbarStyle"), TStrUtils::QuoteJavascript(Text(node, "Style", QStringLiteral("dark"))));
  js.Str(QStringLiteral("background"), TStrUtils::QuoteJavascript(Text(node, "Background", QStringLiteral("danger"))));
  js.Str(QStringLiteral("brandText"), TStrUtils::QuoteJavascript(Text(node, "BrandText", QStringLiteral("Navbar"))));
  js.Str(QStringLiteral("brandImageUrl"), TStrUtils::QuoteJavascript(Text(node, "BrandImageUrl")));
  js.Str(QStringLiteral("color"), TStrUtils::QuoteJavascript(Text(node, "Color")));
  js.Member(QStringLiteral("hidden"), BoolText(Bool(node, "Hidden")));
  js.Member(QStringLiteral("items"), JsonList(env_, node, "Items", Owner(viewName, name)));
  // item starts null, and itemIndex and itemSubindex start at -1. The click handler overwrites all
  // three before the user's ItemClickEvent code runs.
  js.Member(QStringLiteral("item"), QStringLiteral("null"));
  js.Member(QStringLiteral("event"), QStringLiteral("null"));
  js.Member(QStringLiteral("itemIndex"), QStringLiteral("-1"));
  js.Member(QStringLiteral("itemSubindex"), QStringLiteral("-1"));
  // Before the user code, the click handler records the clicked item, its index and its subindex.
  // It then hides every element with class navbar-collapse on the page, which closes an expanded
  // menu after a choice.
  js.Append(
      OwnHandler(QStringLiteral("itemClickHandler: function (event, item, index, subindex) {"),
                 isFrame, viewName, name,
                 {QStringLiteral("self.item = item;"), QStringLiteral("self.itemIndex = index;"),
                  QStringLiteral("self.itemSubindex = subindex;"),
                  QStringLiteral("$(\".navbar-collapse\").collapse(\"hide\");")},
                 Raw(node, "ItemClickEvent")));
  js.Append(OwnHandler(QStringLiteral("brandClickHandler: function (event) {"), isFrame, viewName,
                       name, {}, Raw(node, "BrandClickEvent")));
  js.Append(OwnHandler(QStringLiteral("toggleClickHandler: function (event) {"), isFrame, viewName,
                       name, {}, Raw(node, "ToggleClickEvent")));
  Events(js, node, viewName, name, isFrame, PointerEvents());
  return js.Close();
}

// The navbar element carries the raw Html text as its content.
void TControlGenerators::GenerateNavbarHtml(const pugi::xml_node &node, const QString &frameName,
                                            QString &html) {
  BindElement(QStringLiteral("mvr-navbar"), node, frameName, html, Raw(node, "Html"));
}

// Builds the HTML block's data object: name, classes, title, state members, two swipe handlers and
// the pointer events. The element side puts the raw Html text inside mvr-html.
QString TControlGenerators::GenerateHtmlControlJavascript(const pugi::xml_node &node,
                                                          const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  StateMembers(js, node, false);
  js.Append(OwnHandler(QStringLiteral("swipeRightHandler: function (event) {"), isFrame, viewName,
                       name, {}, Raw(node, "SwipeRightEvent")));
  js.Append(OwnHandler(QStringLiteral("swipeLeftHandler: function (event) {"), isFrame, viewName,
                       name, {}, Raw(node, "SwipeLeftEvent")));
  Events(js, node, viewName, name, isFrame, PointerEvents());
  return js.Close();
}

void TControlGenerators::GenerateHtmlControlHtml(const pugi::xml_node &node,
                                                 const QString &frameName, QString &html) {
  BindElement(QStringLiteral("mvr-html"), node, frameName, html, Raw(node, "Html"));
}

// Builds the dropdown's data object. Size falls back to "sm", direction to "dropdown", kind to
// "primary" and tab index to -1. Text is quoted from the raw node content rather than from Text.
QString TControlGenerators::GenerateDropdownJavascript(const pugi::xml_node &node,
                                                       const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  js.Member(QStringLiteral("item"), QStringLiteral("{}"));
  js.Member(QStringLiteral("items"), JsonList(env_, node, "Items", Owner(viewName, name)));
  ClassesMember(js, node, viewName, name, isFrame);
  js.Str(QStringLiteral("size"), TStrUtils::QuoteJavascript(Text(node, "Size", QStringLiteral("sm"))));
  TitleMember(js, node);
  js.Str(QStringLiteral("direction"), TStrUtils::QuoteJavascript(Text(node, "Direction", QStringLiteral("dropdown"))));
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  js.Str(QStringLiteral("text"), QuoteRaw(node, "Text"));
  js.Str(QStringLiteral("kind"), TStrUtils::QuoteJavascript(Text(node, "Kind", QStringLiteral("primary"))));
  Icons(js, node);
  Badges(js, node);
  js.Member(QStringLiteral("hidden"), BoolText(Bool(node, "Hidden")));
  js.Member(QStringLiteral("disabled"), BoolText(Bool(node, "Disabled")));
  js.Member(QStringLiteral("rightAligned"), BoolText(Bool(node, "RightAligned")));
  js.Member(QStringLiteral("event"), QStringLiteral("null"));
  // The item click handler stores the item and writes the index into it. It also calls
  // preventDefault, so the item's default browser action does not run before the user's
  // ItemClickEvent code.
  js.Append(OwnHandler(
      QStringLiteral("itemClickHandler: function (event, item, index) {"), isFrame, viewName, name,
      {QStringLiteral("self.item = item;"), QStringLiteral("self.item.index = index;"),
       QStringLiteral("event.preventDefault();")},
      Raw(node, "ItemClickEvent")));
  // Guard shared by the insert and remove methods. It returns false only when index is beyond the
  // list length, so with three items insertItem(3, …) appends at the end while insertItem(4, …)
  // returns false.
  const QString test = QStringLiteral("if (this.items.length < index) { return false; }");
  // Item shapes pushed at run time. Each carries a class taken from app.dropdownItem, text, and
  // the "actived" and "disabled" flags. Headers and dividers always have both flags false, and a
  // divider's text is empty.
  const QString item = QStringLiteral("{\"class\": app.dropdownItem.item, \"text\": text, "
                                      "\"actived\": actived, \"disabled\": disabled}");
  const QString header = QStringLiteral("{\"class\": app.dropdownItem.header, \"text\": text, "
                                        "\"actived\": false, \"disabled\": false}");
  const QString divider = QStringLiteral("{\"class\": app.dropdownItem.divider, \"text\": \"\", "
                                         "\"actived\": false, \"disabled\": false}");
  Method(js, QStringLiteral("appendItem: function (text, actived, disabled) {"),
         {QStringLiteral("this.items.push(") + item + QStringLiteral(");")});
  Method(js, QStringLiteral("appendHeader: function (text) {"),
         {QStringLiteral("this.items.push(") + header + QStringLiteral(");")});
  Method(js, QStringLiteral("appendDivider: function () {"),
         {QStringLiteral("this.items.push(") + divider + QStringLiteral(");")});
  Method(js, QStringLiteral("insertItem: function (index, text, actived, disabled) {"),
         {test, QStringLiteral("this.items.splice(index, 0, ") + item + QStringLiteral(");")});
  Method(js, QStringLiteral("insertHeader: function (index, text) {"),
         {test, QStringLiteral("this.items.splice(index, 0, ") + header + QStringLiteral(");")});
  Method(js, QStringLiteral("insertDivider: function (index) {"),
         {test, QStringLiteral("this.items.splice(index, 0, ") + divider + QStringLiteral(");")});
  Method(js, QStringLiteral("removeItem: function (index) {"),
         {test, QStringLiteral("this.items.splice(index, 1);")});
  // The dropdown takes the focus and pointer event set, like the image button and the push button.
  Events(js, node, viewName, name, isFrame, FocusPointerEvents());
  return js.Close();
}

void TControlGenerators::GenerateDropdownHtml(const pugi::xml_node &node, const QString &frameName,
                                              QString &html) {
  BindElement(QStringLiteral("mvr-dropdown"), node, frameName, html);
}

// Builds the carousel's data object. Controls, indicators and captions default to true and fade is
// read without a default. Image fit falls back to "cover" and the interval to 5000.
QString TControlGenerators::GenerateCarouselJavascript(const pugi::xml_node &node,
                                                       const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  js.Member(QStringLiteral("source"), QStringLiteral("{}"));
  js.Member(QStringLiteral("sources"), JsonList(env_, node, "Sources", Owner(viewName, name)));
  js.Member(QStringLiteral("controls"), BoolText(Bool(node, "Controls", true)));
  js.Member(QStringLiteral("indicators"), BoolText(Bool(node, "Indicators", true)));
  js.Member(QStringLiteral("captions"), BoolText(Bool(node, "Captions", true)));
  js.Member(QStringLiteral("fade"), BoolText(Bool(node, "Fade")));
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Str(QStringLiteral("imageFit"), TStrUtils::QuoteJavascript(Text(node, "ImageFit", QStringLiteral("cover"))));
  js.Member(QStringLiteral("interval"), Number(node, "Interval", QStringLiteral("5000")));
  StateMembers(js, node, false);
  // Adds next, prev, cycle and pause methods. Each finds the .carousel element under the element
  // whose id is the control name and calls its carousel method with the same name. For control
  // "C1", next() runs $("#C1").find(".carousel").carousel("next").
  for (const char *m : {"next", "prev", "cycle", "pause"}) {
    const QString method = QString::fromLatin1(m);
    Method(js, method + QStringLiteral(": function () {"),
           {QStringLiteral("$(\"#\" + this.name).find(\".carousel\").carousel(\"") + method +
            QStringLiteral("\");")});
  }
  // The slide click handler stores the clicked source on the control and writes the slide index
  // into it before the user's SlideClickEvent code.
  js.Append(OwnHandler(
      QStringLiteral("slideClickHandler: function (event, index, source) {"), isFrame, viewName,
      name, {QStringLiteral("self.source = source;"), QStringLiteral("self.source.index = index;")},
      Raw(node, "SlideClickEvent")));
  Events(js, node, viewName, name, isFrame, PointerEvents());
  return js.Close();
}

void TControlGenerators::GenerateCarouselHtml(const pugi::xml_node &node, const QString &frameName,
                                              QString &html) {
  BindElement(QStringLiteral("mvr-carousel"), node, frameName, html);
}

// Shared data-object builder of the figure and the image; only the figure gets a caption member.
// Url passes through PreparePicture, so a local file becomes its "app/images/…" path and is copied
// into the output. Load and error events come before the pointer events.
QString TControlGenerators::PictureJavascript(const pugi::xml_node &node, const QString &viewName,
                                              bool isFrame, bool figure) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  js.Str(QStringLiteral("url"), TStrUtils::QuoteJavascript(PreparePicture(Text(node, "Url"))));
  ClassesMember(js, node, viewName, name, isFrame);
  if (figure)
    js.Str(QStringLiteral("caption"), TStrUtils::QuoteJavascript(Text(node, "Caption")));
  js.Str(QStringLiteral("description"), TStrUtils::QuoteJavascript(Text(node, "Description")));
  TitleMember(js, node);
  js.Str(QStringLiteral("imageFit"),
         TStrUtils::QuoteJavascript(Text(node, "ImageFit", QStringLiteral("cover"))));
  StateMembers(js, node, true);
  TEventList events = {{"load", "LoadEvent"}, {"error", "ErrorEvent"}};
  events.insert(events.end(), PointerEvents().begin(), PointerEvents().end());
  Events(js, node, viewName, name, isFrame, events);
  return js.Close();
}

// A figure is the picture object with a caption.
QString TControlGenerators::GenerateFigureJavascript(const pugi::xml_node &node,
                                                     const QString &viewName, bool isFrame) {
  return PictureJavascript(node, viewName, isFrame, true);
}

// An image is the picture object without a caption.
QString TControlGenerators::GenerateImageJavascript(const pugi::xml_node &node,
                                                    const QString &viewName, bool isFrame) {
  return PictureJavascript(node, viewName, isFrame, false);
}

// The figure element has no content; everything it shows comes from its bound data object.
void TControlGenerators::GenerateFigureHtml(const pugi::xml_node &node, const QString &frameName,
                                            QString &html) {
  BindElement(QStringLiteral("mvr-figure"), node, frameName, html);
}

void TControlGenerators::GenerateImageHtml(const pugi::xml_node &node, const QString &frameName,
                                           QString &html) {
  BindElement(QStringLiteral("mvr-image"), node, frameName, html);
}

// Builds the image button's data object. Image passes through PreparePicture the same way as a
// figure's Url. Kind falls back to "light", tab index to -1, and the focus and pointer events are
// added.
QString TControlGenerators::GenerateImagePushJavascript(const pugi::xml_node &node,
                                                        const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  js.Str(QStringLiteral("image"), TStrUtils::QuoteJavascript(PreparePicture(Text(node, "Image"))));
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  js.Str(QStringLiteral("kind"),
         TStrUtils::QuoteJavascript(Text(node, "Kind", QStringLiteral("light"))));
  StateMembers(js, node, true);
  Events(js, node, viewName, name, isFrame, FocusPointerEvents());
  return js.Close();
}

void TControlGenerators::GenerateImagePushHtml(const pugi::xml_node &node, const QString &frameName,
                                               QString &html) {
  BindElement(QStringLiteral("mvr-image-push"), node, frameName, html);
}

// Builds the label's data object. Input is copied as plain text, while Text is quoted from the raw
// node content, and there are no handlers beyond the pointer events.
QString TControlGenerators::GenerateLabelJavascript(const pugi::xml_node &node,
                                                    const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  ClassesMember(js, node, viewName, name, isFrame);
  js.Str(QStringLiteral("input"), TStrUtils::QuoteJavascript(Text(node, "Input")));
  TitleMember(js, node);
  js.Str(QStringLiteral("text"), QuoteRaw(node, "Text"));
  Icons(js, node);
  StateMembers(js, node, false);
  Events(js, node, viewName, name, isFrame, PointerEvents());
  return js.Close();
}

void TControlGenerators::GenerateLabelHtml(const pugi::xml_node &node, const QString &frameName,
                                           QString &html) {
  BindElement(QStringLiteral("mvr-label"), node, frameName, html);
}

// Builds the push button's data object. Size falls back to "sm", kind to "primary" and tab index
// to -1. It also gets outline and active flags, the shared icons and badges, and the focus and
// pointer events.
QString TControlGenerators::GeneratePushJavascript(const pugi::xml_node &node,
                                                   const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  ClassesMember(js, node, viewName, name, isFrame);
  js.Str(QStringLiteral("size"), TStrUtils::QuoteJavascript(Text(node, "Size", QStringLiteral("sm"))));
  TitleMember(js, node);
  js.Member(QStringLiteral("tabIndex"), Number(node, "TabIndex", QStringLiteral("-1")));
  js.Str(QStringLiteral("text"), QuoteRaw(node, "Text"));
  js.Str(QStringLiteral("kind"), TStrUtils::QuoteJavascript(Text(node, "Kind", QStringLiteral("primary"))));
  js.Member(QStringLiteral("outline"), BoolText(Bool(node, "Outline")));
  js.Member(QStringLiteral("active"), BoolText(Bool(node, "Active")));
  Icons(js, node);
  Badges(js, node);
  StateMembers(js, node, true);
  Events(js, node, viewName, name, isFrame, FocusPointerEvents());
  return js.Close();
}

// The push button element is written with v-bind only and has no content, like the other
// single-tag controls here.
void TControlGenerators::GeneratePushHtml(const pugi::xml_node &node, const QString &frameName,
                                          QString &html) {
  BindElement(QStringLiteral("mvr-push-button"), node, frameName, html);
}

} // namespace Mavorin::Compiler
