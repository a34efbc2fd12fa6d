#pragma once
// One style or script file reference, used by plug-ins and by the project's own file list.
#include <QString>

namespace Mavorin::Shared {

struct TAppFileDefinition {
  QString Path;              // the file's path
  QString Query;             // query text appended when the file is referenced
  bool IsContent = false;    // browser-extension content script (project files only)
  bool IsBackground = false; // browser-extension background script (project files only)
};

} // namespace Mavorin::Shared
