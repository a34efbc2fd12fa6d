#include "designer/documents/guardedhost.h"

#include "designer/documents/appviewdesigner.h"

namespace Mavorin::Designtime {

TGuardedHost::TGuardedHost(QObject *parent) : QObject(parent) {}

TPropertyHost *TGuardedHost::Get() const {
  // A guarded host whose guard went is gone too.
  return guarded_ && guard_.isNull() ? nullptr : host_;
}

TDesignControl *TGuardedHost::Control() const {
  return Get() ? control_ : nullptr;
}

void TGuardedHost::Set(TPropertyHost *host) {
  disconnect(removal_);
  disconnect(destroyed_);
  removal_ = {};
  destroyed_ = {};
  guard_ = nullptr;
  guarded_ = false;
  host_ = host;
  control_ = dynamic_cast<TDesignControl *>(host);
  if (!host)
    return;
  if (control_) {
    auto *view = dynamic_cast<TAppViewDesignerModule *>(control_->Owner());
    if (!view)
      return;
    // A control whose leaving is being announced would be freed without a word to this handle:
    // it is held no more already.
    if (view->IsLeaving(control_)) {
      host_ = nullptr;
      control_ = nullptr;
      return;
    }
    guard_ = view;
    TDesignControl *held = control_;
    removal_ = connect(view, &TAppViewDesignerModule::controlAboutToBeRemoved, this,
                       [this, held](TDesignControl *removed) {
                         for (const TDesignControl *c = held; c; c = c->Parent())
                           if (c == removed) {
                             Lose();
                             return;
                           }
                       });
  } else {
    guard_ = dynamic_cast<QObject *>(host);
  }
  guarded_ = !guard_.isNull();
  if (guarded_)
    destroyed_ = connect(guard_, &QObject::destroyed, this, [this] { Lose(); });
}

void TGuardedHost::Lose() {
  Set(nullptr);
  emit lost();
}

} // namespace Mavorin::Designtime
