/*
 * Declares the property tables for the video and audio players and implements their shared base,
 * TMediaPlayerControl. One template builds the property list for both kinds and adds ImageFit only
 * for a type that has that member. Each kind keeps its list in a function-local static table whose
 * parent is the visual-control table. The base constructor takes the role from the subclass and
 * sets translation keys and the preview tile, then the subclass constructors start watching value
 * lists. The Runtime inspector list is shared and branches on the role.
 */
#include "controls/ctl_media.h"

namespace Mavorin::Designtime {

using namespace Kinds;

namespace {
// Instantiated once per player type. The requires-expression before ImageFit is checked at compile
// time, so TAudioPlayerControl, which has no FImageFit, gets a list without that entry instead of
// a build error.
template <class T> std::vector<TPropertyInfo> MediaProperties() {
  TPropertyTableBuilder<T> b;
  b.Real("Volume", &T::FVolume).Xml().Default(1.0);
  b.Text("Sources", TPropType::MediaSources, &T::FSources).CData();
  b.Boolean("Muted", &T::FMuted).Xml();
  b.Boolean("Loop", &T::FLoop).Xml();
  b.Boolean("Controls", &T::FControls).Xml().Default(true);
  if constexpr (requires { &T::FImageFit; })
    b.List("ImageFit", &T::FImageFit).Xml().Default("cover");
  b.Boolean("Autoplay", &T::FAutoplay).Xml();
  b.Text("Title", TPropType::String, &T::FTitle).Xml();
  DeclareEvents(b,
                {"CanPlay", "Seeked", "Seeking", "CanPlayThrough", "DurationChange", "TimeUpdate",
                 "Ended", "Error", "Pause", "Play", "VolumeChange", "Click", "DblClick", "MouseUp",
                 "MouseMove", "MouseDown", "MouseEnter", "MouseLeave", "ContextMenu"});
  return b.Take();
}
} // namespace

const TPropertyTable &TVideoPlayerControl::StaticPropertyTable() {
  // Built on the first call only and reused afterwards. The first argument makes the
  // visual-control table the parent.
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(),
                                    MediaProperties<TVideoPlayerControl>());
  return table;
}

const TPropertyTable &TAudioPlayerControl::StaticPropertyTable() {
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(),
                                    MediaProperties<TAudioPlayerControl>());
  return table;
}

TMediaPlayerControl::TMediaPlayerControl(IControlOwner *owner, const QRect &viewRect, int role)
    : TVisualKind(owner, viewRect) {
  SetRole(role);
  // Sources uses the Raw key form, unlike Title.
  SetTranslationKeys(
      MAVORIN_TRANSLATION_KEYS({"title", "Title"}, {"sources", "Sources", TKeyForm::Raw}));
  NamedTile(Look(), role);
}

void TMediaPlayerControl::RenderHtml() {
  // The preview shows only the control's name, and none of the media fields change it.
  Look().Caption = Name();
}

void TMediaPlayerControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  QStringList names = {"Sources", "Autoplay", "Muted", "Volume", "Loop"};
  if (Role() == Shared::Roles::VideoPlayer)
    names << "ImageFit"; // the audio kind has none
  names << QStringList{"Controls", "Title", "Name", "Classes", "Hidden"};
  inspector.AddCategory("Runtime", names, this);
}

void TMediaPlayerControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Interface, TStyleGroup::Border, TStyleGroup::Layout})
    styles.AddGroup(g);
}

TVideoPlayerControl::TVideoPlayerControl(IControlOwner *owner, const QRect &viewRect)
    : TMediaPlayerControl(owner, viewRect, ControlRole) {
  // Runs in the derived constructor body, after every derived member, FImageFit included, has been
  // constructed.
  WatchValueLists();
}

TAudioPlayerControl::TAudioPlayerControl(IControlOwner *owner, const QRect &viewRect)
    : TMediaPlayerControl(owner, viewRect, ControlRole) {
  WatchValueLists();
}

} // namespace Mavorin::Designtime
