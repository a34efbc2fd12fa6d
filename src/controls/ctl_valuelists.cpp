/*
 * Defines the constructors of the fixed value lists that control properties bind. Each passes its
 * allowed entries and its starting value to TStringsProperty. The starting values for kind, image
 * fit, navbar position and navbar style match the Default() values in the property tables that use
 * them.
 */
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

// Nine Bootstrap kinds; the progress bar, push button and navbar take their preview colours from
// the chosen one.
TBootstrapKindProperty::TBootstrapKindProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("primary", "secondary", "success", "danger", "warning",
                                            "info", "light", "dark", "link"),
                       MAVORIN_SHARED_TEXT("primary")) {}

THttpMethodProperty::THttpMethodProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("GET", "POST", "HEAD", "PUT", "DELETE"),
                       MAVORIN_SHARED_TEXT("GET")) {}

THttpContentTypeProperty::THttpContentTypeProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("multipart/form-data",
                                            "application/x-www-form-urlencoded", "application/json",
                                            "false"),
                       MAVORIN_SHARED_TEXT("application/x-www-form-urlencoded")) {}

THttpResponseTypeProperty::THttpResponseTypeProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("", "blob"), "") {}

TFileAcceptProperty::TFileAcceptProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("image/*", "audio/*", "video/*", "image/*,video/*",
                                            "image/*,video/*,audio/*", ".jpg", ".jpg,.png"),
                       "") {}

TFileCaptureProperty::TFileCaptureProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("user", "environment"), "") {}

TRangeOrientProperty::TRangeOrientProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("vertical", "horizontal"),
                       MAVORIN_SHARED_TEXT("horizontal")) {}

// Bound by the video player only, and "cover" matches its ImageFit default.
TImageFitProperty::TImageFitProperty()
    : TStringsProperty(
          MAVORIN_SHARED_LINES("cover", "contain", "fill", "none", "revert", "scale-down"),
          MAVORIN_SHARED_TEXT("cover")) {}

TNavbarPositionProperty::TNavbarPositionProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("fixed-top", "fixed-bottom", "sticky-top"),
                       MAVORIN_SHARED_TEXT("fixed-top")) {}

// Bound to the navbar's NavbarStyle, which is stored as Style.
TNavbarStyleProperty::TNavbarStyleProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("dark", "light"), MAVORIN_SHARED_TEXT("dark")) {}

TDropdownDirectionProperty::TDropdownDirectionProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("dropdown", "dropup", "dropend"),
                       MAVORIN_SHARED_TEXT("dropdown")) {}

TTableStyleProperty::TTableStyleProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("", "dark", "light"), "") {}

// The empty entry comes last here, while in the table style list it comes first.
TResponsiveBreakProperty::TResponsiveBreakProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("sm", "md", "lg", "xl", ""), "") {}

} // namespace Mavorin::Designtime
