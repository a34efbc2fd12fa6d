#pragma once
// State of the view, dialog, frame and control generators during one compile, kept in
// TCompilerModule::FGeneratorState.
#include "compiler/gen_controls.h"

#include <memory>

namespace Mavorin::Shared {

struct TGeneratorState {
  Mavorin::Compiler::TGeneratorEnv env;
  std::unique_ptr<Mavorin::Compiler::TControlGenerators> generators;
};

} // namespace Mavorin::Shared
