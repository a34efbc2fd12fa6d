#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

TBootstrapKindProperty::TBootstrapKindProperty()
    : TStringsProperty(
          {"primary", "secondary", "success", "danger", "warning", "info", "light", "dark", "link"},
          "primary") {}

THttpMethodProperty::THttpMethodProperty()
    : TStringsProperty({"GET", "POST", "HEAD", "PUT", "DELETE"}, "GET") {}

THttpContentTypeProperty::THttpContentTypeProperty()
    : TStringsProperty(
          {"multipart/form-data", "application/x-www-form-urlencoded", "application/json", "false"},
          "application/x-www-form-urlencoded") {}

THttpResponseTypeProperty::THttpResponseTypeProperty() : TStringsProperty({"", "blob"}, "") {}

TFileAcceptProperty::TFileAcceptProperty()
    : TStringsProperty({"image/*", "audio/*", "video/*", "image/*,video/*",
                        "image/*,video/*,audio/*", ".jpg", ".jpg,.png"},
                       "") {}

TFileCaptureProperty::TFileCaptureProperty() : TStringsProperty({"user", "environment"}, "") {}

TRangeOrientProperty::TRangeOrientProperty()
    : TStringsProperty({"vertical", "horizontal"}, "horizontal") {}

TImageFitProperty::TImageFitProperty()
    : TStringsProperty({"cover", "contain", "fill", "none", "revert", "scale-down"}, "cover") {}

TNavbarPositionProperty::TNavbarPositionProperty()
    : TStringsProperty({"fixed-top", "fixed-bottom", "sticky-top"}, "fixed-top") {}

TNavbarStyleProperty::TNavbarStyleProperty() : TStringsProperty({"dark", "light"}, "dark") {}

TDropdownDirectionProperty::TDropdownDirectionProperty()
    : TStringsProperty({"dropdown", "dropup", "dropend"}, "dropdown") {}

TTableStyleProperty::TTableStyleProperty() : TStringsProperty({"", "dark", "light"}, "") {}

TResponsiveBreakProperty::TResponsiveBreakProperty()
    : TStringsProperty({"sm", "md", "lg", "xl", ""}, "") {}

} // namespace Mavorin::Designtime
