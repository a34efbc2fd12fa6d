#pragma once
// The Tools menu's own commands: Create app BAT, Minimize app code, New Key Store file and
// Check for updates.
namespace Mavorin::Ide {

// Registers the Tools commands with the main window.
void InstallToolsCommands();

} // namespace Mavorin::Ide
