#pragma once
// The start-up requisites check of both programs: the command-line compiler and the projects
// icon must be in the program folder, and the user folder must hold an app template and themes
// (a missing one is restored from the program folder; an existing one is left as it is).
#include <functional>

namespace Mavorin::Shared {

class TRequisitesModule {
public:
  // Called once when a check fails; the owner shows the failure to the user.
  std::function<void(TRequisitesModule *sender)> OnRequisiteError;

  // True when every check passes. Otherwise fires OnRequisiteError once and returns false: the
  // program must then end with exit code 1, returning from main so that the configuration is
  // still written at exit.
  bool CheckRequisites();
};

} // namespace Mavorin::Shared
