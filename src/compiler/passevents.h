#pragma once
// What a pass that reports on the way needs from its compile: status lines, errors, the name check
// (which reports a bad name once per compile) and the cancel check. TCompilerModule::PassEvents()
// binds them to the module; a test records them.
#include <QString>
#include <functional>

namespace Mavorin::Shared {

struct TPassEvents {
  std::function<void(const QString &msg)> Status;
  std::function<void(const QString &msg)> StatusEx;
  // True for a good name; a bad one is reported ("Invalid <what> name") and gives false.
  std::function<bool(const QString &name, const char *what)> CheckName;
  // True when the compile is to stop now.
  std::function<bool()> Cancelled;
  // An error in the project: reported, and the compile counts as failed.
  std::function<void(const QString &msg)> Error;
};

} // namespace Mavorin::Shared
