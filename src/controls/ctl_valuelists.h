#pragma once
// The value lists that belong to the control kinds: Bootstrap kinds (shared by several kinds and
// the app's sidebar header), the HTTP client's, the file input's, the range's and the plain pick
// lists of the image fit, navigation bar, dropdown and table properties.
#include "controls/valuelists.h"

namespace Mavorin::Designtime {

// "primary", "secondary", "success", "danger", "warning", "info", "light", "dark", "link";
// Value "primary".
MAVORIN_VALUE_LIST(TBootstrapKindProperty)

// "GET", "POST", "HEAD", "PUT", "DELETE"; Value "GET".
MAVORIN_VALUE_LIST(THttpMethodProperty)
// "multipart/form-data", "application/x-www-form-urlencoded", "application/json", "false";
// Value "application/x-www-form-urlencoded".
MAVORIN_VALUE_LIST(THttpContentTypeProperty)
// "", "blob"; Value "".
MAVORIN_VALUE_LIST(THttpResponseTypeProperty)

// Accept patterns and camera choices of the file input; both start empty.
MAVORIN_VALUE_LIST(TFileAcceptProperty)
MAVORIN_VALUE_LIST(TFileCaptureProperty)

// "vertical", "horizontal"; Value "horizontal".
MAVORIN_VALUE_LIST(TRangeOrientProperty)

// "cover", "contain", "fill", "none", "revert", "scale-down"; Value "cover".
MAVORIN_VALUE_LIST(TImageFitProperty)
// "fixed-top", "fixed-bottom", "sticky-top"; Value "fixed-top".
MAVORIN_VALUE_LIST(TNavbarPositionProperty)
// "dark", "light"; Value "dark".
MAVORIN_VALUE_LIST(TNavbarStyleProperty)
// "dropdown", "dropup", "dropend"; Value "dropdown".
MAVORIN_VALUE_LIST(TDropdownDirectionProperty)
// "", "dark", "light"; Value "".
MAVORIN_VALUE_LIST(TTableStyleProperty)
// The Bootstrap sizes with an empty entry appended; Value "".
MAVORIN_VALUE_LIST(TResponsiveBreakProperty)

} // namespace Mavorin::Designtime
