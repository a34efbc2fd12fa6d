/*
 * Implements the value change of the pick-list property object and the fixed choice lists of the
 * concrete list kinds. SetValue is the path for a new value: it skips equal text, stores the new
 * text, then tells the owning object and after that calls OnSelectedChange. Each concrete kind
 * only passes a list of choices and a second text to the TStringsProperty constructor. That second
 * text is "" for every kind except TBootstrapSizeProperty.
 */
#include "controls/valuelists.h"

namespace Mavorin::Designtime {

// The property table's setter for ValueList properties calls this, so inspector edits and
// declarative reads of a value list both end up here.
void TStringsProperty::SetValue(const QString &value) {
  // Equal text returns before anything runs: the owner is not notified and OnSelectedChange is not
  // called, so setting the same value again has no effect.
  if (value == value_)
    return;
  value_ = value;
  // The owner is optional; a list with no owner only calls OnSelectedChange. When there is an
  // owner, it is notified first, with value_ already holding the new text.
  if (owner_)
    owner_->ValueListChanged(this);
  OnSelectedChange(this);
}

// The choices are CSS keywords. "initial" and "inherit" are the CSS-wide keywords and are offered
// next to the specific values.
TResizeProperty::TResizeProperty()
    : TStringsProperty(
          MAVORIN_SHARED_LINES("none", "both", "horizontal", "vertical", "initial", "inherit"),
          "") {}

TCursorProperty::TCursorProperty()
    : TStringsProperty(
          MAVORIN_SHARED_LINES("alias", "all-scroll", "auto", "cell", "context-menu", "col-resize",
                               "copy", "crosshair", "default", "e-resize", "ew-resize", "grab",
                               "grabbing", "help", "move", "n-resize", "ne-resize", "nesw-resize",
                               "ns-resize", "nw-resize", "nwse-resize", "no-drop", "none",
                               "not-allowed", "pointer", "progress", "row-resize", "s-resize",
                               "se-resize", "sw-resize", "text", "vertical-text", "w-resize",
                               "wait", "zoom-in", "zoom-out", "initial"),
          "") {}

TOverflowProperty::TOverflowProperty()
    : TStringsProperty(
          MAVORIN_SHARED_LINES("visible", "hidden", "scroll", "auto", "initial", "inherit"), "") {}

TFontStyleProperty::TFontStyleProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("normal", "italic", "oblique", "initial", "inherit"),
                       "") {}

// The numeric weights 100 to 900, in steps of 100, are kept as text entries like every other
// choice.
TFontWeightProperty::TFontWeightProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("normal", "bold", "bolder", "lighter", "100", "200",
                                            "300", "400", "500", "600", "700", "800", "900",
                                            "initial", "inherit"),
                       "") {}

// Each entry is a whole font-family stack, not one font. Family names containing spaces are kept
// in double quotes inside the text.
TFontFamilyProperty::TFontFamilyProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES(
                           "Georgia, serif",
                           "\"Palatino Linotype\", \"Book Antiqua\", Palatino, serif",
                           "\"Times New Roman\", Times, serif", "Arial, Helvetica, sans-serif",
                           "\"Arial Black\", Gadget, sans-serif",
                           "\"Comic Sans MS\", cursive, sans-serif", "Impact, Charcoal, sans-serif",
                           "\"Lucida Sans Unicode\", \"Lucida Grande\", sans-serif",
                           "Tahoma, Geneva, sans-serif", "\"Trebuchet MS\", Helvetica, sans-serif",
                           "Verdana, Geneva, sans-serif", "\"Courier New\", Courier, monospace",
                           "\"Lucida Console\", Monaco, monospace"),
                       "") {}

TTextAlignStyleProperty::TTextAlignStyleProperty()
    : TStringsProperty(
          MAVORIN_SHARED_LINES("left", "right", "center", "justify", "initial", "inherit"), "") {}

TObjectFitStyleProperty::TObjectFitStyleProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("fill", "contain", "cover", "none", "scale-down"), "") {
}

// The first entry is the empty text, so "no animation" is one of the choices.
// TOutAnimationProperty and TTransitionModeProperty below start the same way.
TInAnimationProperty::TInAnimationProperty()
    : TStringsProperty(
          MAVORIN_SHARED_LINES(
              "", "bounceIn", "bounceInDown", "bounceInLeft", "bounceInRight", "bounceInUp",
              "fadeIn", "fadeInDown", "fadeInDownBig", "fadeInLeft", "fadeInLeftBig", "fadeInRight",
              "fadeInRightBig", "fadeInUp", "fadeInUpBig", "fadeInTopLeft", "fadeInTopRight",
              "fadeInBottomLeft", "fadeInBottomRight", "flipInX", "flipInY", "lightSpeedIn",
              "lightSpeedInRight", "lightSpeedInLeft", "rollIn", "rotateIn", "rotateInDownLeft",
              "rotateInDownRight", "rotateInUpLeft", "rotateInUpRight", "zoomIn", "zoomInDown",
              "zoomInLeft", "zoomInRight", "zoomInUp", "bounce", "flash", "pulse", "rubberBand",
              "shake", "swing", "tada", "wobble", "jello"),
          "") {}

TOutAnimationProperty::TOutAnimationProperty()
    : TStringsProperty(
          MAVORIN_SHARED_LINES(
              "", "bounceOut", "bounceOutDown", "bounceOutLeft", "bounceOutRight", "bounceOutUp",
              "fadeOut", "fadeOutDown", "fadeOutDownBig", "fadeOutLeft", "fadeOutLeftBig",
              "fadeOutRight", "fadeOutRightBig", "fadeOutUp", "fadeOutUpBig", "fadeOutTopLeft",
              "fadeOutTopRight", "fadeOutBottomRight", "fadeOutBottomLeft", "flipOutX", "flipOutY",
              "lightSpeedOut", "lightSpeedOutRight", "lightSpeedOutLeft", "rollOut", "rotateOut",
              "rotateOutDownLeft", "rotateOutDownRight", "rotateOutUpLeft", "rotateOutUpRight",
              "slideOutUp", "slideOutDown", "slideOutLeft", "slideOutRight", "zoomOut",
              "zoomOutDown", "zoomOutLeft", "zoomOutRight", "zoomOutUp", "backOutDown",
              "backOutLeft", "backOutRight", "backOutUp", "bounce", "flash", "pulse", "rubberBand",
              "shake", "swing", "tada", "wobble", "jello", "hinge"),
          "") {}

// The only list in this file whose second constructor argument is not empty: "md", which is one of
// its four choices.
TBootstrapSizeProperty::TBootstrapSizeProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("sm", "md", "lg", "xl"), MAVORIN_SHARED_TEXT("md")) {}

TTransitionModeProperty::TTransitionModeProperty()
    : TStringsProperty(MAVORIN_SHARED_LINES("", "out-in", "in-out"), "") {}

} // namespace Mavorin::Designtime
