#pragma once
// Creates a control from its role code (the view file reader, the palette and paste use it).
// The creators of the built-in kinds and of the plug-in classes are registered in
// rolefactory.cpp, next to the concrete kinds.
#include "controls/controlbase.h"

#include <QRect>
#include <QString>
#include <functional>
#include <memory>

namespace Mavorin::Designtime {

class IControlOwner;

// Makes a new control of one role. componentId is the plug-in component's ID for the plug-in
// roles 20000/20001 (may be empty: LoadFromXML sets it), ignored otherwise.
using TControlCreator = std::function<std::unique_ptr<TDesignControl>(
    IControlOwner *owner, const QRect &viewRect, const QString &componentId)>;

class TRoleFactory {
public:
  // A new control of `role`; nullptr when no creator is registered for it. May throw what the
  // control's constructor throws (a plug-in component that is not installed).
  static std::unique_ptr<TDesignControl> Create(int role, IControlOwner *owner,
                                                const QRect &viewRect = QRect(),
                                                const QString &componentId = QString());
  static bool IsRegistered(int role);
  // Adds or replaces the creator of a role.
  static void Register(int role, TControlCreator creator);
};

} // namespace Mavorin::Designtime
