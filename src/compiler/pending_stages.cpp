// Stages still to be written in their own files. Each definition here is removed when its
// real one lands.
#include "compiler/compilermodule.h"

namespace Mavorin::Shared {} // namespace Mavorin::Shared
