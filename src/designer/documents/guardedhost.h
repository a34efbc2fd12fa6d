#pragma once
// A guarded handle of what a panel shows: an app or view document, or a control of a view
// document. It empties itself when that goes: a document destroyed, a control (or a container
// holding it) about to leave its view, the view destroyed with its controls. Panels and the
// inspectors keep one instead of a raw pointer.
#include <QObject>
#include <QPointer>

namespace Mavorin::Designtime {

class TDesignControl;
class TPropertyHost;

class TGuardedHost : public QObject {
  Q_OBJECT
public:
  explicit TGuardedHost(QObject *parent = nullptr);

  // What the handle holds; nullptr once it went.
  TPropertyHost *Get() const;
  // The control held (nullptr when the handle holds no control).
  TDesignControl *Control() const;
  // Holds `host`: a document (a QObject), a control of a view document, or nullptr (empty). A
  // control of no view document is held unguarded; one announced as leaving its view is not held
  // (the handle is empty).
  void Set(TPropertyHost *host);
  void Clear() { Set(nullptr); }

signals:
  // What the handle held went; the handle is empty now.
  void lost();

private:
  void Lose();

  TPropertyHost *host_ = nullptr;
  TDesignControl *control_ = nullptr;
  // The object whose life bounds the host's: the document itself, or the control's view.
  QPointer<QObject> guard_;
  bool guarded_ = false;
  QMetaObject::Connection removal_;
  QMetaObject::Connection destroyed_;
};

} // namespace Mavorin::Designtime
