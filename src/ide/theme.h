#pragma once
// The interface theme: Fusion with a light or a dark palette (and, in the dark one, rims of
// radio buttons and check boxes and slider ticks that stand out), and the system colours of the
// graphics helpers taken from that palette.
#include <QPalette>

namespace Mavorin::Ide {

QPalette LightPalette();
QPalette DarkPalette();
// Sets the style and palette of the application and installs the colour resolver.
void ApplyInterfaceTheme(bool dark);
// The theme applied last (light before any).
bool InterfaceThemeIsDark();

} // namespace Mavorin::Ide
