#pragma once
// The editor settings of the program's theme: the light or dark set of the configuration, and
// the configuration's colour values as the editor uses them.
#include "shared/programconfig.h"

#include <QColor>
#include <QFont>

namespace Mavorin::Designtime {

// Whether the program runs in its dark theme (the dark sets of the editor settings apply).
bool EditorIsDark();
// The general editor settings and the gutter settings of the theme.
const Shared::TEditorGeneralConfig &EditorGeneral();
const Shared::TEditorGutterConfig &EditorGutter();
// A configuration colour (red in the low byte; system colours resolved); invalid for "none".
QColor EditorConfigColor(int value);
// The gutter's font by the theme's gutter settings.
QFont EditorGutterFont();

} // namespace Mavorin::Designtime
