/*
 * Picks the light or dark set of editor settings by the configuration's dark-theme flag, and turns
 * configuration colour numbers into QColor.
 */
#include "designer/editor/editortheme.h"

#include "shared/graphicutils.h"

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;

namespace {
// The one value EditorConfigColor answers with an invalid colour.
constexpr int kNoneColor = 0x1FFFFFFF;
} // namespace

bool EditorIsDark() { return ProgramConfig().GUI.DarkTheme; }

const Shared::TEditorGeneralConfig &EditorGeneral() {
  return EditorIsDark() ? ProgramConfig().DarkEditorGeneral : ProgramConfig().EditorGeneral;
}

const Shared::TEditorGutterConfig &EditorGutter() {
  return EditorIsDark() ? ProgramConfig().DarkEditorGutter : ProgramConfig().EditorGutter;
}

QColor EditorConfigColor(int value) {
  if (value == kNoneColor)
    return QColor();
  const int rgb = Shared::TGraphicUtils::ColorToRGB(value);
  // ColorToRGB's result has red in the low byte and blue in bits 16-23.
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

QFont EditorGutterFont() {
  const Shared::TEditorGutterConfig &gutter = EditorGutter();
  // Size 8 when the configured size is zero or negative.
  return QFont(gutter.FontName, gutter.FontSize > 0 ? gutter.FontSize : 8);
}

} // namespace Mavorin::Designtime
