#pragma once
// The control generators: for every control kind a data-object generator (the control's member
// of its view's or frame's control list) and an element generator (its `mvr-` custom element in
// the view page). Data-object generators take the control element, the name of the view, dialog
// or frame being compiled and whether it is a frame; element generators take the control
// element, the frame-instance name (empty outside a frame instance) and append to the page text.
//
// Implementations: gen_inputs.cpp, gen_media.cpp, gen_display.cpp, gen_containers.cpp,
// gen_plugins.cpp.
#include "compiler/gen_common.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace Mavorin::Compiler {

class TControlGenerators {
public:
  explicit TControlGenerators(const TGeneratorEnv &env) : env_(env) {}

  // Input controls.
  QString GenerateTextInputJavascript(const pugi::xml_node &node, const QString &viewName,
                                      bool isFrame);
  void GenerateTextInputHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateFileJavascript(const pugi::xml_node &node, const QString &viewName, bool isFrame);
  void GenerateFileHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateSelectJavascript(const pugi::xml_node &node, const QString &viewName,
                                   bool isFrame);
  void GenerateSelectHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateMultiSelectJavascript(const pugi::xml_node &node, const QString &viewName,
                                        bool isFrame);
  void GenerateMultiSelectHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateTextareaJavascript(const pugi::xml_node &node, const QString &viewName,
                                     bool isFrame);
  void GenerateTextareaHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateCheckboxJavascript(const pugi::xml_node &node, const QString &viewName,
                                     bool isFrame);
  void GenerateCheckboxHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateSwitchJavascript(const pugi::xml_node &node, const QString &viewName,
                                   bool isFrame);
  void GenerateSwitchHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateRangeJavascript(const pugi::xml_node &node, const QString &viewName,
                                  bool isFrame);
  void GenerateRangeHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateRadioJavascript(const pugi::xml_node &node, const QString &viewName,
                                  bool isFrame);
  void GenerateRadioHtml(const pugi::xml_node &node, const QString &frameName, QString &html);

  // HTTP, WebSocket, timer, inline frame, progress, audio and video.
  QString GenerateHttpJavascript(const pugi::xml_node &node, const QString &viewName, bool isFrame);
  void GenerateHttpHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateWebsocketJavascript(const pugi::xml_node &node, const QString &viewName,
                                      bool isFrame);
  void GenerateWebsocketHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateTimerJavascript(const pugi::xml_node &node, const QString &viewName,
                                  bool isFrame);
  void GenerateTimerHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateIFrameJavascript(const pugi::xml_node &node, const QString &viewName,
                                   bool isFrame);
  void GenerateIFrameHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateProgressJavascript(const pugi::xml_node &node, const QString &viewName,
                                     bool isFrame);
  void GenerateProgressHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateAudioPlayerJavascript(const pugi::xml_node &node, const QString &viewName,
                                        bool isFrame);
  void GenerateAudioPlayerHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateVideoPlayerJavascript(const pugi::xml_node &node, const QString &viewName,
                                        bool isFrame);
  void GenerateVideoPlayerHtml(const pugi::xml_node &node, const QString &frameName, QString &html);

  // Display and command controls.
  QString GenerateTableJavascript(const pugi::xml_node &node, const QString &viewName,
                                  bool isFrame);
  void GenerateTableHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateNavbarJavascript(const pugi::xml_node &node, const QString &viewName,
                                   bool isFrame);
  void GenerateNavbarHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateHtmlControlJavascript(const pugi::xml_node &node, const QString &viewName,
                                        bool isFrame);
  void GenerateHtmlControlHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateDropdownJavascript(const pugi::xml_node &node, const QString &viewName,
                                     bool isFrame);
  void GenerateDropdownHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateCarouselJavascript(const pugi::xml_node &node, const QString &viewName,
                                     bool isFrame);
  void GenerateCarouselHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateFigureJavascript(const pugi::xml_node &node, const QString &viewName,
                                   bool isFrame);
  void GenerateFigureHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateImageJavascript(const pugi::xml_node &node, const QString &viewName,
                                  bool isFrame);
  void GenerateImageHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateImagePushJavascript(const pugi::xml_node &node, const QString &viewName,
                                      bool isFrame);
  void GenerateImagePushHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateLabelJavascript(const pugi::xml_node &node, const QString &viewName,
                                  bool isFrame);
  void GenerateLabelHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GeneratePushJavascript(const pugi::xml_node &node, const QString &viewName, bool isFrame);
  void GeneratePushHtml(const pugi::xml_node &node, const QString &frameName, QString &html);

  // Containers and frames.
  QString GenerateContainerJavascript(const pugi::xml_node &node, const QString &viewName,
                                      bool isFrame);
  void GenerateContainerHtml(const pugi::xml_node &node, const QString &frameName, QString &html);
  QString GenerateFrameControlJavascript(const pugi::xml_node &node);
  void GenerateFrameControlHtml(const pugi::xml_node &node, QString &html);
  void GenerateFrameControlsHtml(const pugi::xml_node &viewNode, const QString &frameName,
                                 QString &html);

  // Plug-in controls.
  QString GeneratePluginControlJavascript(const pugi::xml_node &node, const QString &viewName,
                                          bool isFrame);
  void GeneratePluginVisualControlHtml(const pugi::xml_node &node, const QString &frameName,
                                       QString &html);
  void GeneratePluginNonVisualControlHtml(const pugi::xml_node &node, const QString &frameName,
                                          QString &html);

  // Pictures of figures, images and image buttons: the value the data object carries, and the
  // copy into the output's images folder when the file changed. Also run for cached controls.
  QString PreparePicture(const QString &reference);

  // Dispatch by role (the text inputs by their role range). `nested` narrows the table to the
  // kinds that may stand inside a container. A role without a generator gives nothing.
  QString ControlJavascript(int role, const pugi::xml_node &node, const QString &viewName,
                            bool isFrame, bool nested);
  // Element of one control; a container brings its children and its closing tag.
  void ControlHtml(int role, const pugi::xml_node &node, const QString &frameName, QString &html,
                   bool nested);
  // Elements of a `Controls` list. A control without `Role` or a valid `Name`, a repeated name,
  // a frame control with a bad `FrameView` and controls nested deeper than kMaxControlNesting
  // have no data object and get no element; inside containers (nested) neither do the
  // non-visual kinds.
  void WalkControlsHtml(const pugi::xml_node &controls, const QString &frameName, QString &html,
                        bool nested);
  // Where the controls of the page being walked become names (a view's or a dialog's
  // controls); the controls of frame instances are frame controls. A reserved name gets no
  // element, as the script walk gives it no data object.
  void SetPagePlace(Shared::TNamePlace place) { pagePlace_ = place; }
  // The picture copy of a figure, image or image button whose data object came from the cache.
  void PrepareControlPictures(int role, const pugi::xml_node &node);

private:
  // The common element form of the value kinds: v-model and v-bind.
  void ValueElement(const QString &tag, const pugi::xml_node &node, const QString &frameName,
                    QString &html);
  // The element form with v-bind only.
  void BindElement(const QString &tag, const pugi::xml_node &node, const QString &frameName,
                   QString &html, const QString &content = QString());
  QString CheckLike(const pugi::xml_node &node, const QString &viewName, bool isFrame);
  QString MediaJavascript(const pugi::xml_node &node, const QString &viewName, bool isFrame,
                          bool video);
  QString BareValue(const QString &value, bool boolean, const QString &property,
                    const QString &name, const QString &viewName);
  QString PictureJavascript(const pugi::xml_node &node, const QString &viewName, bool isFrame,
                            bool figure);

  const TGeneratorEnv &env_;
  QStringList frameChain_; // frames being expanded, against a frame that shows itself
  // The element walk: its nesting level, and the control names (lower case) of each page or
  // frame instance being walked; the script walk reports what these leave out.
  int htmlDepth_ = 0;
  std::vector<QSet<QString>> htmlNames_;
  Shared::TNamePlace pagePlace_ = Shared::TNamePlace::ViewControl;
};

} // namespace Mavorin::Compiler
