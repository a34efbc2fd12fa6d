/*
 * Keeps one editor text bound to a value stored elsewhere: a control's or view's event code or
 * property text, an app function's code, or a control's translation. Bind connects to the app's
 * and the view's announcements through the child object listening_, and Follow turns each
 * announcement into objectChanged, and into changedElsewhere when the stored value no longer
 * equals the one last taken or written. Take and Write keep known_ current, and writing_ keeps the
 * text's own writes from counting as changes made elsewhere. A control that leaves makes the text
 * gone, and Recognise binds it again when a control of the same identity is placed later.
 */
#include "designer/documents/boundtext.h"

#include "controls/containercontrol.h"
#include "controls/plugincontrols.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/typingpause.h"

#include <QScopedValueRollback>

namespace Mavorin::Designtime {

namespace {

const QLatin1String kEventPrefix("EventOn");

// The published property of exactly this name (letter case significant); empty when none.
bool HasExactProperty(const TPropertyHost *object, const QString &property) {
  // HasProperty alone is not taken as exact: the name Info reports must equal the key character
  // for character, so "caption" is refused when the published name is "Caption".
  return object->HasProperty(property) && object->Info(property).Name == property;
}

// The property of an event: "EventOn" followed by the name (letter case significant).
QString EventProperty(const TPropertyHost *object, const QString &event) {
  // Only the part after the prefix's length is compared: for "EventOnClick", mid(7) gives "Click",
  // which matches the event "Click".
  for (const QString &property : object->EventPropNames())
    if (property.mid(kEventPrefix.size()) == event)
      return property;
  return QString();
}

// The bound texts alive now.
int gLive = 0;

} // namespace

// Counted so that Live() reports how many bound texts exist.
TBoundText::TBoundText(QObject *parent) : QObject(parent) { ++gLive; }

TBoundText::~TBoundText() { --gLive; }

int TBoundText::Live() { return gLive; }

void TBoundText::BindEvent(TAppModule &app, TPropertyHost *object, const QString &event) {
  Bind(TKind::Event, app, object, event);
}

void TBoundText::BindProperty(TAppModule &app, TPropertyHost *object, const QString &property) {
  Bind(TKind::Property, app, object, property);
}

void TBoundText::BindFunction(TAppModule &app, const TAppFunctionDefinition &function) {
  Bind(TKind::Function, app, nullptr, QString());
  // Set after Bind, because Bind's Unbind clears identity_. Function() looks the definition up by
  // this identity on each call instead of holding a pointer.
  identity_ = function.Identity.Value();
}

void TBoundText::BindTranslation(TAppModule &app, TDesignControl &control,
                                 const QString &language, const QString &key) {
  Bind(TKind::Translation, app, &control, key);
  language_ = language;
}

// Every connection Bind makes uses listening_ as its context, so deleting it drops them all at
// once.
void TBoundText::Unbind() {
  delete listening_;
  listening_ = nullptr;
  kind_ = TKind::None;
  app_ = nullptr;
  object_ = nullptr;
  identity_ = 0;
  key_.clear();
  language_.clear();
  known_.clear();
  gone_ = false;
}

void TBoundText::Bind(TKind kind, TAppModule &app, TPropertyHost *object, const QString &key) {
  // Unbinding first means the announcements of an earlier binding never reach this text again.
  Unbind();
  kind_ = kind;
  app_ = &app;
  object_ = object;
  key_ = key;
  listening_ = new QObject(this);
  // The app's announcements: its own texts and its functions.
  connect(&app, &QObject::destroyed, listening_, [this] { Lose(true); });
  // Function texts and the app's own texts follow appChanged; the destroyed connection above
  // already covers the app going.
  if (kind == TKind::Function || object == &app) {
    connect(&app, &TAppModule::appChanged, listening_,
            [this](const TControlChange &change) { Follow(change); });
    return;
  }
  if (auto *view = dynamic_cast<TAppViewDesignerModule *>(object)) {
    connect(view, &TAppViewDesignerModule::viewChanged, listening_,
            [this](const TControlChange &change) { Follow(change); });
    connect(view, &QObject::destroyed, listening_, [this] { Lose(true); });
    return;
  }
  auto *control = dynamic_cast<TDesignControl *>(object);
  auto *view = control ? dynamic_cast<TAppViewDesignerModule *>(control->Owner()) : nullptr;
  // For any other object only the app's destroyed connection is made, so no change of it is
  // followed.
  if (!view)
    return; // an object of no view document: held as it is
  // Remembered so that Recognise can find the control again when a control with this identity is
  // placed later.
  identity_ = control->Identity();
  connect(view, &TAppViewDesignerModule::controlChanged, listening_,
          [this](TDesignControl *changed, const TControlChange &change) {
            // controlChanged is sent for every control of the view, so only the bound control's
            // changes pass.
            if (!gone_ && changed == object_)
              Follow(change);
          });
  // A control leaves with the container holding it.
  connect(view, &TAppViewDesignerModule::controlAboutToBeRemoved, listening_,
          [this](TDesignControl *removed) {
            if (gone_)
              return;
            // The walk goes from the bound control up through its parents. If the removed control
            // is the bound one or any container holding it, the text is lost without forGood,
            // which keeps the identity for Recognise.
            for (auto *c = static_cast<TDesignControl *>(object_); c; c = c->Parent())
              if (c == removed) {
                Lose(false);
                return;
              }
          });
  connect(view, &TAppViewDesignerModule::controlAdded, listening_,
          [this](TDesignControl *placed) { Recognise(*placed); });
  connect(view, &TAppViewDesignerModule::controlsAdded, listening_,
          [this](const QList<TDesignControl *> &placed) {
            for (TDesignControl *control : placed)
              Recognise(*control);
          });
  connect(view, &QObject::destroyed, listening_, [this] { Lose(true); });
}

bool TBoundText::IsAlive() const {
  if (kind_ == TKind::None || gone_ || !app_)
    return false;
  // A function removed from the app makes Function() return nullptr, so the text is no longer
  // alive.
  return kind_ == TKind::Function ? Function() != nullptr : object_ != nullptr;
}

TAppFunctionDefinition *TBoundText::Function() const {
  if (kind_ != TKind::Function || gone_ || !app_)
    return nullptr;
  for (const auto &function : app_->AppFunctions)
    if (function->Identity.Value() == identity_)
      return function.get();
  return nullptr;
}

QString TBoundText::Stored() const {
  if (!IsAlive())
    return QString();
  switch (kind_) {
  case TKind::Event: {
    // Plugin controls hold event code through their own accessor instead of a published EventOn
    // property.
    if (auto *plugin = dynamic_cast<const TPluginControl *>(object_))
      return plugin->GetCompEventCode(key_);
    const QString property = EventProperty(object_, key_);
    return property.isEmpty() ? QString() : object_->GetPropValue(property).toString();
  }
  case TKind::Property:
    if (auto *plugin = dynamic_cast<const TPluginControl *>(object_))
      return plugin->GetCompPropValue(key_);
    return HasExactProperty(object_, key_) ? object_->GetPropText(key_) : QString();
  case TKind::Function:
    return Function()->Code;
  case TKind::Translation: {
    auto *control = static_cast<const TDesignControl *>(object_);
    // The control's original property value is passed as the third argument, which is the text
    // shown while no translation is stored.
    return control->GetLanguageProperty(language_, key_, control->GetTranslatablePropValue(key_));
  }
  case TKind::None:
    break;
  }
  return QString();
}

// The value read here becomes known_, and Follow compares later stored values against it.
QString TBoundText::Take() {
  known_ = Stored();
  return known_;
}

bool TBoundText::Write(const QString &text) {
  if (!IsAlive())
    return false;
  bool stored = true;
  {
    // The object announces the change: its own view and the app are marked from there. What only
    // shows the value elsewhere may wait until the typing pauses.
    const TTypedEdit typed;
    // Restored when the scope ends, so Follow raises changedElsewhere only for announcements that
    // are not caused by this write.
    const QScopedValueRollback<bool> writing(writing_, true);
    switch (kind_) {
    case TKind::Event:
      if (auto *plugin = dynamic_cast<TPluginControl *>(object_)) {
        plugin->SetCompEventCode(key_, text);
      } else {
        const QString property = EventProperty(object_, key_);
        // When the object publishes no property for the event, nothing is written and Write
        // returns false.
        stored = !property.isEmpty();
        if (stored)
          object_->SetPropValue(property, text);
      }
      break;
    case TKind::Property:
      if (auto *plugin = dynamic_cast<TPluginControl *>(object_)) {
        plugin->SetCompPropValue(key_, text);
      } else {
        stored = HasExactProperty(object_, key_);
        if (stored)
          object_->SetPropText(key_, text);
      }
      break;
    case TKind::Function: {
      TAppFunctionDefinition *function = Function();
      // The lambda reports whether the code changed: equal code returns false and leaves the
      // definition untouched.
      app_->EditAppData({TAppDataPart::Functions, function->Name, {}, {}}, [&] {
        if (function->Code == text)
          return false;
        function->Code = text;
        return true;
      });
      break;
    }
    case TKind::Translation:
      static_cast<TDesignControl *>(object_)->SetLanguageProperty(language_, key_, text);
      break;
    case TKind::None:
      stored = false;
      break;
    }
  }
  // The edit may have removed the object (nothing here does): told by its announcement.
  known_ = Stored();
  return stored;
}

bool TBoundText::Concerns(const TControlChange &change) const {
  switch (kind_) {
  case TKind::Event:
    // An event matches only its exact property name, "EventOn" followed by the key, while a
    // property matches with letter case ignored.
    return change.Kind == TControlChange::TKind::Property && change.Name == kEventPrefix + key_;
  case TKind::Property:
    return change.Kind == TControlChange::TKind::Property &&
           change.Name.compare(key_, Qt::CaseInsensitive) == 0;
  case TKind::Function:
    // Any change to the functions part concerns every bound function text, because the
    // announcement does not say which function changed.
    return change.Kind == TControlChange::TKind::Data &&
           change.Name == TAppModule::AppDataPartName(TAppDataPart::Functions);
  case TKind::Translation:
    // The original text, shown while no translation is stored, is a property of the control.
    return (change.Kind == TControlChange::TKind::Translation && change.Name == key_ &&
            change.Language == language_) ||
           change.Kind == TControlChange::TKind::Property;
  case TKind::None:
    break;
  }
  return false;
}

void TBoundText::Follow(const TControlChange &change) {
  if (kind_ == TKind::None || gone_)
    return;
  // When a functions change arrives and the identity is no longer among the app's functions, the
  // text is lost for good.
  if (kind_ == TKind::Function && !Function() && Concerns(change)) {
    Lose(true); // functions are removed for good
    return;
  }
  // For example, if the text took "a" and another panel then stores "b", Stored() gives "b" != "a"
  // and changedElsewhere is raised. objectChanged is emitted for every announcement, whether or
  // not it concerns the text.
  if (!writing_ && Concerns(change) && Stored() != known_)
    emit changedElsewhere();
  emit objectChanged(change);
}

// Lose(true) clears the identity so that no control placed later revives the text; a function
// keeps its identity. Repeated calls emit gone only once.
void TBoundText::Lose(bool forGood) {
  // Nothing placed later is taken for it.
  if (forGood && kind_ != TKind::Function)
    identity_ = 0;
  if (gone_ || kind_ == TKind::None)
    return;
  gone_ = true;
  object_ = nullptr;
  emit gone();
}

void TBoundText::Recognise(TDesignControl &placed) {
  // Only a lost text with a remembered identity can come back. ForEachNested searches the placed
  // control and everything nested in it, and the first match wins.
  if (!gone_ || kind_ == TKind::None || identity_ == 0)
    return;
  TDesignControl *found = nullptr;
  ForEachNested(placed, [&](TDesignControl &c) {
    if (!found && c.Identity() == identity_)
      found = &c;
  });
  if (!found)
    return;
  object_ = found;
  gone_ = false;
  emit back();
}

} // namespace Mavorin::Designtime
