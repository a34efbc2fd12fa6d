/*
 * Maps role codes to creator functions so that a control of a given kind can be built from its
 * number alone. One lazily built static map holds every creator. The built-in kinds and the two
 * plug-in classes are filled in on first use, and Register can add or replace entries later.
 * Create and IsRegistered look the role up in that same map, and both treat an empty creator as no
 * creator.
 */
#include "controls/rolefactory.h"

#include "controls/containercontrol.h"
#include "controls/ctl_dropdownradio.h"
#include "controls/ctl_framelabel.h"
#include "controls/ctl_htmlcarousel.h"
#include "controls/ctl_httpclient.h"
#include "controls/ctl_image.h"
#include "controls/ctl_inputs.h"
#include "controls/ctl_media.h"
#include "controls/ctl_progressnavbar.h"
#include "controls/ctl_pushbutton.h"
#include "controls/ctl_tableiframe.h"
#include "controls/ctl_textinput.h"
#include "controls/ctl_websocketcomment.h"
#include "controls/plugincontrols.h"

#include <map>

namespace Mavorin::Designtime {

namespace {

// Creator for a kind whose constructor takes only the owner and the view rectangle; the component
// ID argument is accepted and dropped.
template <class T> TControlCreator Simple() {
  return [](IControlOwner *owner, const QRect &viewRect, const QString &) {
    return std::unique_ptr<TDesignControl>(new T(owner, viewRect));
  };
}

// The role is captured by value, so one class, TTextInputControl, serves several input roles. For
// example, the creator made for role Shared::Roles::TimeInput builds a TTextInputControl that
// carries that role.
TControlCreator TextInput(int role) {
  return [role](IControlOwner *owner, const QRect &viewRect, const QString &) {
    return std::unique_ptr<TDesignControl>(new TTextInputControl(owner, viewRect, role));
  };
}

// Unlike Simple, this creator forwards componentId to the constructor, so the plug-in control
// learns which component it stands for.
template <class T> TControlCreator Plugin() {
  return [](IControlOwner *owner, const QRect &viewRect, const QString &componentId) {
    return std::unique_ptr<TDesignControl>(new T(owner, viewRect, componentId));
  };
}

// A function-local static, so the map is built on the first call, whatever order other static
// objects are initialised in. Create, IsRegistered and Register all read and write this one map.
std::map<int, TControlCreator> &Creators() {
  // The lambda runs once. Each m[...] assignment inserts or overwrites, so if two lines below name
  // the same role code, the later one wins.
  static std::map<int, TControlCreator> creators = [] {
    std::map<int, TControlCreator> m;
    m[TContainerControl::ContainerRole] = Simple<TContainerControl>();
    m[TFrameControl::ControlRole] = Simple<TFrameControl>();
    m[THtmlControl::ControlRole] = Simple<THtmlControl>();
    m[TProgressControl::ControlRole] = Simple<TProgressControl>();
    m[TIFrameControl::ControlRole] = Simple<TIFrameControl>();
    m[TTableControl::ControlRole] = Simple<TTableControl>();
    m[TImageControl::ControlRole] = Simple<TImageControl>();
    m[TFigureControl::ControlRole] = Simple<TFigureControl>();
    m[TCarouselControl::ControlRole] = Simple<TCarouselControl>();
    m[TLabelControl::ControlRole] = Simple<TLabelControl>();
    m[TNavbarControl::ControlRole] = Simple<TNavbarControl>();
    m[TVideoPlayerControl::ControlRole] = Simple<TVideoPlayerControl>();
    m[TAudioPlayerControl::ControlRole] = Simple<TAudioPlayerControl>();
    m[TPushButtonControl::ControlRole] = Simple<TPushButtonControl>();
    m[TDropdownControl::ControlRole] = Simple<TDropdownControl>();
    m[TImagePushControl::ControlRole] = Simple<TImagePushControl>();
    // An inclusive range: every role code from TextInput through TimeInput gets its own creator,
    // each capturing its own code.
    for (int role = Shared::Roles::TextInput; role <= Shared::Roles::TimeInput; ++role)
      m[role] = TextInput(role);
    m[TFileInputControl::ControlRole] = Simple<TFileInputControl>();
    m[TSelectInputControl::ControlRole] = Simple<TSelectInputControl>();
    m[TMultiSelectInputControl::ControlRole] = Simple<TMultiSelectInputControl>();
    m[TTextareaInputControl::ControlRole] = Simple<TTextareaInputControl>();
    m[TCheckboxInputControl::ControlRole] = Simple<TCheckboxInputControl>();
    m[TSwitchInputControl::ControlRole] = Simple<TSwitchInputControl>();
    m[TRangeInputControl::ControlRole] = Simple<TRangeInputControl>();
    m[TRadioInputControl::ControlRole] = Simple<TRadioInputControl>();
    m[THttpClientControl::ControlRole] = Simple<THttpClientControl>();
    m[TTimerControl::ControlRole] = Simple<TTimerControl>();
    m[TWebsocketControl::ControlRole] = Simple<TWebsocketControl>();
    m[TDesignerCommentControl::ControlRole] = Simple<TDesignerCommentControl>();
    m[TPluginVisualControl::ControlRole] = Plugin<TPluginVisualControl>();
    m[TPluginNonVisualControl::ControlRole] = Plugin<TPluginNonVisualControl>();
    return m;
  }();
  return creators;
}

} // namespace

std::unique_ptr<TDesignControl> TRoleFactory::Create(int role, IControlOwner *owner,
                                                     const QRect &viewRect,
                                                     const QString &componentId) {
  auto &creators = Creators();
  auto it = creators.find(role);
  // An entry holding an empty function (stored through Register) counts as missing. Create then
  // returns nullptr instead of calling the empty std::function, which would throw
  // std::bad_function_call.
  if (it == creators.end() || !it->second)
    return nullptr;
  return it->second(owner, viewRect, componentId);
}

bool TRoleFactory::IsRegistered(int role) {
  auto &creators = Creators();
  auto it = creators.find(role);
  return it != creators.end() && it->second;
}

// operator[] inserts or overwrites, so registering a built-in role replaces its built-in creator.
// Creators() fills the built-in map before this entry is stored, so the registration is not undone
// by the first-use initialisation.
void TRoleFactory::Register(int role, TControlCreator creator) {
  Creators()[role] = std::move(creator);
}

} // namespace Mavorin::Designtime
