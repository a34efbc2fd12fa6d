#pragma once
// A style or script file reference of the app (path, query, browser-extension content and
// background flags).
#include "shared/appfiledefinition.h"

namespace Mavorin::Designtime {
using Mavorin::Shared::TAppFileDefinition;
}
