#pragma once
// Bounds shared by every layer that walks a project's controls.

namespace Mavorin::Shared {

// The deepest nesting of controls a view, dialog or frame may hold: a control placed directly on
// the view is at level 1, a control inside a container at that level at level 2, and so on (a
// frame placed in a view counts its own controls from the frame control's level). Every walk
// over nested controls (loading, compiling, pasting) stops here: controls deeper than this are
// skipped and reported, so that no walk recurses without a bound.
inline constexpr int kMaxControlNesting = 256;

} // namespace Mavorin::Shared
