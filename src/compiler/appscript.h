#pragma once
// Tables of the app script stages (the app event elements and their template markers).
#include <vector>
#include "shared/programinfo.h"

namespace Mavorin::Shared {

struct TAppEventMarker {
  const char *element; // child of App/Events (CDATA code)
  const char *marker;  // its marker in app.js (matched in any letter case)
};

// The 32 app events, in the order their markers are replaced.
const std::vector<TAppEventMarker> &AppEventMarkers();

// Defaults of AuthorEmail and AuthorUrl.
// (kMakerEmail and kMakerUrl, from shared/programinfo.h)

} // namespace Mavorin::Shared
