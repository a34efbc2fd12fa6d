#pragma once
// Role codes and role tests as the compiler uses them: the foundation's role table.
#include "shared/controltypes.h"

namespace Mavorin::Compiler {
namespace Roles = Mavorin::Shared::Roles;
using Mavorin::Shared::TControlTypes;
} // namespace Mavorin::Compiler
