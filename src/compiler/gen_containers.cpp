// Generators of the container and the frame control, the element walks of frame instances and
// containers, and the dispatch of every control kind to its generators.
#include "compiler/gen_controls.h"
#include "compiler/gen_roles.h"
#include "shared/format.h"
#include "shared/limits.h"
#include "shared/strutils.h"
#include "shared/xmlcodec.h"

namespace Mavorin::Compiler {

using namespace Gen;

// A container's data object has no `disabled` member and carries only the pointer events. An
// unnamed container writes nothing, and its HTML is also skipped when it has no name.
QString TControlGenerators::GenerateContainerJavascript(const pugi::xml_node &node,
                                                        const QString &viewName, bool isFrame) {
  TJsObject js;
  const QString name = Open(js, node);
  if (name.isEmpty())
    return QString();
  NameMember(js, env_, name, isFrame);
  ClassesMember(js, node, viewName, name, isFrame);
  TitleMember(js, node);
  StateMembers(js, node, false);
  Events(js, node, viewName, name, isFrame, PointerEvents());
  return js.Close();
}

// Only the opening tag is written here; the caller walks the children and then writes
// `</mvr-container>`. Inside a frame instance the binding goes through the frame: frame control
// "f1" and container "box" give `v-bind="f1.frameView.box"`.
void TControlGenerators::GenerateContainerHtml(const pugi::xml_node &node, const QString &frameName,
                                               QString &html) {
  const QString name = Text(node, "Name");
  if (name.isEmpty())
    return;
  const QString target =
      frameName.isEmpty() ? name : frameName + QStringLiteral(".frameView.") + name;
  html += QStringLiteral("<mvr-container v-bind=\"") + target + QStringLiteral("\">");
}

// This object's name is not suffixed and its classes carry no view prefix, unlike NameMember and
// ClassesMember for frames. Its events bind through the current view.
QString TControlGenerators::GenerateFrameControlJavascript(const pugi::xml_node &node) {
  TJsObject js;
  const QString name = Open(js, node);
  const QString frameView = Text(node, "FrameView");
  // The frame's name becomes code: only an identifier is written.
  if (name.isEmpty() || frameView.isEmpty() || !Shared::TStrUtils::IsIdentifier(frameView))
    return QString();
  js.Str(QStringLiteral("name"), name);
  // The frame view's name is written bare, so this member holds the frame's object itself. For
  // example, FrameView "Side" gives `frameView: window.appFrames.Side,`.
  js.Member(QStringLiteral("frameView"), QStringLiteral("window.appFrames.") + frameView);
  js.Str(QStringLiteral("classes"), TStrUtils::QuoteJavascript(Text(node, "Classes")));
  TitleMember(js, node);
  StateMembers(js, node, false);
  Events(js, node, QString(), name, false, PointerEvents());
  return js.Close();
}

// The same name and identifier checks as the script side keep the HTML and the data objects in
// step.
void TControlGenerators::GenerateFrameControlHtml(const pugi::xml_node &node, QString &html) {
  const QString name = Text(node, "Name");
  const QString frameView = Text(node, "FrameView");
  if (name.isEmpty() || frameView.isEmpty() || !Shared::TStrUtils::IsIdentifier(frameView))
    return;
  env_.Status(mvr::format(QStringLiteral("Preparing the frame \"%s\" controls"), name));
  html += QStringLiteral("<mvr-frame v-bind=\"") + name + QStringLiteral("\">");
  // The frame must be declared under `Frames` of the `App` element, matched by its `Name`
  // attribute. An undeclared frame still gets an empty `<mvr-frame>` element.
  bool found = false;
  for (pugi::xml_node f = env_.appNode.child("Frames").child("Frame"); f;
       f = f.next_sibling("Frame")) {
    if (Shared::Xml::ReadAttr(f, QStringLiteral("Name")) == frameView) {
      found = true;
      break;
    }
  }
  if (found) {
    // frameChain_ holds only the frames being expanded right now. A frame that reaches itself,
    // directly or through other frames, is reported instead of recursing without end. The same
    // frame shown twice side by side is allowed, because each expansion is popped when it
    // finishes.
    if (frameChain_.contains(frameView)) {
      env_.Error(
          mvr::format(env_.Tr(QStringLiteral("The frame \"%s\" shows itself through the frame "
                                             "control \"%s\"; its controls are left out")),
                      frameView, name));
    } else {
      // Without a loader, or when the frame's file is missing or broken, the tag stays empty and
      // no error is written here.
      const pugi::xml_node view = env_.loadView ? env_.loadView(frameView) : pugi::xml_node();
      if (view) {
        frameChain_.append(frameView);
        // The frame control's name, not the frame's, becomes the frame name of the nested
        // controls. So a nested container binds to `<control>.frameView.<name>`.
        GenerateFrameControlsHtml(view, name, html);
        frameChain_.removeLast();
      }
    }
  }
  html += QStringLiteral("</mvr-frame>");
}

void TControlGenerators::GenerateFrameControlsHtml(const pugi::xml_node &viewNode,
                                                   const QString &frameName, QString &html) {
  WalkControlsHtml(viewNode.child("Controls"), frameName, html, false);
}

void TControlGenerators::WalkControlsHtml(const pugi::xml_node &controls, const QString &frameName,
                                          QString &html, bool nested) {
  // The walk stops at an empty list or at the nesting limit. htmlDepth_ counts every walk level,
  // including the nested walks of frames.
  if (!controls.child("Control") || htmlDepth_ >= Shared::kMaxControlNesting)
    return;
  // A page or a frame instance starts its own set of names; containers share their page's.
  const bool ownNames = !nested || htmlNames_.empty();
  // Each push is paired with the pop at the end, and nothing inside the loop returns, so the name
  // stack and htmlDepth_ stay balanced.
  if (ownNames)
    htmlNames_.emplace_back();
  ++htmlDepth_;
  for (pugi::xml_node c = controls.child("Control"); c; c = c.next_sibling("Control")) {
    const int role = Role(c);
    const QString name = Text(c, "Name");
    // Controls of a frame instance are checked as frame controls. All others are checked against
    // the place stored in pagePlace_.
    const Shared::TNamePlace place =
        frameName.isEmpty() ? pagePlace_ : Shared::TNamePlace::FrameControl;
    const bool reserved = env_.reservedControl
                              ? env_.reservedControl(name, place, role, c)
                              : Shared::TStrUtils::IsReservedControlName(name, place, role);
    if (!TControlTypes::IsKnownRole(role) || !Shared::TStrUtils::IsIdentifier(name) || reserved)
      continue; // reported by the script walk; such a control has no data object
    if (nested && TControlTypes::IsLeftOutOfContainers(role))
      continue;
    // Names are compared without regard to case: after "Box", a later "box" in the same set is
    // skipped, and the first control keeps the name.
    if (htmlNames_.back().contains(name.toLower()))
      continue; // a repeated name: the script walk skipped the later control
    htmlNames_.back().insert(name.toLower());
    // The name is recorded before this check, so a frame control with a non-identifier FrameView
    // still takes the name away from later controls. An empty FrameView passes through to
    // ControlHtml, which writes nothing for it.
    if (role == Roles::Frame && !Text(c, "FrameView").isEmpty() &&
        !Shared::TStrUtils::IsIdentifier(Text(c, "FrameView")))
      continue;
    // Containers are expanded here the same way ControlHtml does it. `nested` is set so that their
    // children share the page's names and skip the kinds left out of containers.
    if (TControlTypes::IsContainerControl(role)) {
      GenerateContainerHtml(c, frameName, html);
      WalkControlsHtml(c.child("Controls"), frameName, html, true);
      html += QStringLiteral("</mvr-container>");
    } else {
      ControlHtml(role, c, frameName, html, nested);
    }
  }
  --htmlDepth_;
  if (ownNames)
    htmlNames_.pop_back();
}

QString TControlGenerators::ControlJavascript(int role, const pugi::xml_node &node,
                                              const QString &viewName, bool isFrame, bool nested) {
  // Kinds left out of containers get no data object when nested, just as the HTML walk skips them.
  if (nested && TControlTypes::IsLeftOutOfContainers(role))
    return QString();
  // Text inputs are tested before the switch, so a text-input role goes to its generator even if
  // it also has a case below.
  if (TControlTypes::IsTextInputControl(role))
    return GenerateTextInputJavascript(node, viewName, isFrame);
  switch (role) {
  case Roles::Container:
    return GenerateContainerJavascript(node, viewName, isFrame);
  case Roles::Frame:
    return GenerateFrameControlJavascript(node);
  case Roles::Html:
    return GenerateHtmlControlJavascript(node, viewName, isFrame);
  case Roles::Progress:
    return GenerateProgressJavascript(node, viewName, isFrame);
  case Roles::IFrame:
    return GenerateIFrameJavascript(node, viewName, isFrame);
  case Roles::Table:
    return GenerateTableJavascript(node, viewName, isFrame);
  case Roles::Image:
    return GenerateImageJavascript(node, viewName, isFrame);
  case Roles::Figure:
    return GenerateFigureJavascript(node, viewName, isFrame);
  case Roles::Carousel:
    return GenerateCarouselJavascript(node, viewName, isFrame);
  case Roles::Label:
    return GenerateLabelJavascript(node, viewName, isFrame);
  case Roles::Navbar:
    return GenerateNavbarJavascript(node, viewName, isFrame);
  case Roles::VideoPlayer:
    return GenerateVideoPlayerJavascript(node, viewName, isFrame);
  case Roles::AudioPlayer:
    return GenerateAudioPlayerJavascript(node, viewName, isFrame);
  case Roles::Push:
    return GeneratePushJavascript(node, viewName, isFrame);
  case Roles::Dropdown:
    return GenerateDropdownJavascript(node, viewName, isFrame);
  case Roles::ImagePush:
    return GenerateImagePushJavascript(node, viewName, isFrame);
  case Roles::File:
    return GenerateFileJavascript(node, viewName, isFrame);
  case Roles::Select:
    return GenerateSelectJavascript(node, viewName, isFrame);
  case Roles::MultiSelect:
    return GenerateMultiSelectJavascript(node, viewName, isFrame);
  case Roles::Textarea:
    return GenerateTextareaJavascript(node, viewName, isFrame);
  case Roles::Checkbox:
    return GenerateCheckboxJavascript(node, viewName, isFrame);
  case Roles::Switch:
    return GenerateSwitchJavascript(node, viewName, isFrame);
  case Roles::Range:
    return GenerateRangeJavascript(node, viewName, isFrame);
  case Roles::Radio:
    return GenerateRadioJavascript(node, viewName, isFrame);
  case Roles::Http:
    return GenerateHttpJavascript(node, viewName, isFrame);
  case Roles::Timer:
    return GenerateTimerJavascript(node, viewName, isFrame);
  case Roles::Websocket:
    return GenerateWebsocketJavascript(node, viewName, isFrame);
  // Both plug-in kinds share one script generator, while their HTML has separate generators.
  case Roles::PluginVisual:
  case Roles::PluginNonVisual:
    return GeneratePluginControlJavascript(node, viewName, isFrame);
  // An unknown role gives an empty string, so no object is written.
  default:
    return QString();
  }
}

void TControlGenerators::ControlHtml(int role, const pugi::xml_node &node, const QString &frameName,
                                     QString &html, bool nested) {
  if (nested && TControlTypes::IsLeftOutOfContainers(role))
    return;
  if (TControlTypes::IsTextInputControl(role))
    return GenerateTextInputHtml(node, frameName, html);
  switch (role) {
  // An unnamed container writes nothing and its children are not walked. The closing tag is
  // written only after the children.
  case Roles::Container: {
    if (Text(node, "Name").isEmpty())
      return;
    GenerateContainerHtml(node, frameName, html);
    WalkControlsHtml(node.child("Controls"), frameName, html, true);
    html += QStringLiteral("</mvr-container>");
    return;
  }
  case Roles::Frame:
    return GenerateFrameControlHtml(node, html);
  case Roles::Html:
    return GenerateHtmlControlHtml(node, frameName, html);
  case Roles::Progress:
    return GenerateProgressHtml(node, frameName, html);
  case Roles::IFrame:
    return GenerateIFrameHtml(node, frameName, html);
  case Roles::Table:
    return GenerateTableHtml(node, frameName, html);
  case Roles::Image:
    return GenerateImageHtml(node, frameName, html);
  case Roles::Figure:
    return GenerateFigureHtml(node, frameName, html);
  case Roles::Carousel:
    return GenerateCarouselHtml(node, frameName, html);
  case Roles::Label:
    return GenerateLabelHtml(node, frameName, html);
  case Roles::Navbar:
    return GenerateNavbarHtml(node, frameName, html);
  case Roles::VideoPlayer:
    return GenerateVideoPlayerHtml(node, frameName, html);
  case Roles::AudioPlayer:
    return GenerateAudioPlayerHtml(node, frameName, html);
  case Roles::Push:
    return GeneratePushHtml(node, frameName, html);
  case Roles::Dropdown:
    return GenerateDropdownHtml(node, frameName, html);
  case Roles::ImagePush:
    return GenerateImagePushHtml(node, frameName, html);
  case Roles::File:
    return GenerateFileHtml(node, frameName, html);
  case Roles::Select:
    return GenerateSelectHtml(node, frameName, html);
  case Roles::MultiSelect:
    return GenerateMultiSelectHtml(node, frameName, html);
  case Roles::Textarea:
    return GenerateTextareaHtml(node, frameName, html);
  case Roles::Checkbox:
    return GenerateCheckboxHtml(node, frameName, html);
  case Roles::Switch:
    return GenerateSwitchHtml(node, frameName, html);
  case Roles::Range:
    return GenerateRangeHtml(node, frameName, html);
  case Roles::Radio:
    return GenerateRadioHtml(node, frameName, html);
  case Roles::Http:
    return GenerateHttpHtml(node, frameName, html);
  case Roles::Timer:
    return GenerateTimerHtml(node, frameName, html);
  case Roles::Websocket:
    return GenerateWebsocketHtml(node, frameName, html);
  case Roles::PluginVisual:
    return GeneratePluginVisualControlHtml(node, frameName, html);
  case Roles::PluginNonVisual:
    return GeneratePluginNonVisualControlHtml(node, frameName, html);
  default:
    return;
  }
}

// Only named picture kinds take part: figure and image read `Url`, and image push reads `Image`.
// Other roles are ignored.
void TControlGenerators::PrepareControlPictures(int role, const pugi::xml_node &node) {
  if (Text(node, "Name").isEmpty())
    return;
  if (role == Roles::Figure || role == Roles::Image)
    PreparePicture(Text(node, "Url"));
  else if (role == Roles::ImagePush)
    PreparePicture(Text(node, "Image"));
}

} // namespace Mavorin::Compiler
