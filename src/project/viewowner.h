#pragma once
// The narrow side of an app that its views see.
#include <QString>
#include <QStringList>

namespace Mavorin::Designtime {

class TAppData;

// What a view asks of the app it belongs to (TAppData answers), so that the view needs no more
// of the app than this.
class IViewOwner {
public:
  // The app itself (the view's AppModuleRef).
  virtual TAppData *OwnerApp() = 0;
  // A dialog of the app has this name.
  virtual bool OwnerHasDialog(const QString &name) const = 0;
  // The path of a view's file.
  virtual QString OwnerViewFilePath(const QString &viewName) const = 0;
  virtual bool OwnerHasTranslationLanguage(const QString &code) const = 0;
  // The app folder (ending with '/'), empty before the app has one.
  virtual QString OwnerFolder() const = 0;
  virtual QStringList OwnerImagesFiles() const = 0;
  // The app includes the plug-in from now on.
  virtual void OwnerIncludePlugin(const QString &pluginId) = 0;
  // Throws EFileError when a view file at `path` would be written outside the app folder (an
  // app without a folder allows any path).
  virtual void OwnerRefuseWriteOutside(const QString &path) const = 0;
  // Why a view file at `path` may not be read (it lies outside the app folder); empty when it
  // may.
  virtual QString OwnerReadRefusal(const QString &path) const = 0;

protected:
  ~IViewOwner() = default;
};

} // namespace Mavorin::Designtime
