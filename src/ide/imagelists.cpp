/*
 * Builds the main window's two icon lists from fixed glyph tables, one row per control kind and
 * one per command, each giving an icon-font set, a code point and a light-theme colour. Build
 * clears both lists and draws every row in table order, so a list index is the table index. Each
 * glyph gets a normal and a disabled colour from the icon-font service, or becomes a lettered
 * square when that service returns a null icon. Calling Build again also drops the images that
 * AddToolImage appended, so those must be appended after each Build.
 */
#include "ide/imagelists.h"

#include "designer/services/iconfonts.h"

#include <QPainter>
#include <QPixmap>

namespace Mavorin::Ide {

using Mavorin::Designtime::TIconFonts;
using Mavorin::Designtime::TIconSet;

namespace {

// One table row; its name is what ToolImageName returns and supplies the fallback icon's letter.
struct TGlyph {
  const char *name;
  TIconSet set;
  char16_t glyph;
  // A 24-bit 0xRRGGBB value with no alpha; ThemeColor makes it opaque and lightens it for the dark
  // theme.
  unsigned color; // light theme
};

// The control kinds, in image index order.
constexpr TGlyph kTools[TImageLists::ToolImagesCount] = {
    {"shape_square", TIconSet::Regular, 0xf0c8, 0x5a6b7c},
    {"layer_transparent", TIconSet::Solid, 0xf5fd, 0x3d7ab8},
    {"button", TIconSet::Solid, 0xf25a, 0x2f6fb0},
    {"http_status_ok_success", TIconSet::Solid, 0xf233, 0x2e8b57},
    {"textfield", TIconSet::Solid, 0xf246, 0x444444},
    {"numeric_stepper", TIconSet::Solid, 0xf292, 0x6a5acd},
    {"textfield_password", TIconSet::Solid, 0xf023, 0xb8860b},
    {"search_field", TIconSet::Solid, 0xf002, 0x2f6fb0},
    {"pop_mail", TIconSet::Solid, 0xf0e0, 0xc0504d},
    {"color_swatch", TIconSet::Solid, 0xf53f, 0xd2691e},
    {"phone", TIconSet::Solid, 0xf095, 0x2e8b57},
    {"combo_box_calendar", TIconSet::Solid, 0xf073, 0xc0504d},
    {"folder_vertical_rename", TIconSet::Solid, 0xf07b, 0xd4a017},
    {"combo_box_light_blue", TIconSet::Solid, 0xf150, 0x3d7ab8},
    {"list_box", TIconSet::Solid, 0xf0ca, 0x3d7ab8},
    {"scroll_pane_text", TIconSet::Solid, 0xf036, 0x555555},
    {"check_box", TIconSet::Solid, 0xf14a, 0x2e8b57},
    {"button_toggle", TIconSet::Solid, 0xf205, 0x2f6fb0},
    {"seek_bar_050", TIconSet::Solid, 0xf1de, 0x6a5acd},
    {"clock_red", TIconSet::Solid, 0xf017, 0xc0392b},
    {"html", TIconSet::Brands, 0xf13b, 0xe44d26},
    {"progressbar", TIconSet::Solid, 0xf0ae, 0x2e8b57},
    {"electric_socket_220", TIconSet::Solid, 0xf1e6, 0x7f8c8d},
    {"movies", TIconSet::Solid, 0xf008, 0x8e44ad},
    {"sound", TIconSet::Solid, 0xf028, 0x8e44ad},
    {"picture_frame", TIconSet::Solid, 0xf0ac, 0x2980b9},
    {"table", TIconSet::Solid, 0xf0ce, 0x3d7ab8},
    {"menu", TIconSet::Solid, 0xf0c9, 0x555555},
    {"radiobutton_marked", TIconSet::Regular, 0xf192, 0x2f6fb0},
    {"picture", TIconSet::Solid, 0xf03e, 0x16a085},
    {"image", TIconSet::Solid, 0xf302, 0x16a085},
    {"billboard_picture", TIconSet::Solid, 0xf24d, 0x16a085},
    {"note_pin", TIconSet::Solid, 0xf249, 0xd4a017},
    {"label", TIconSet::Solid, 0xf02b, 0x555555},
    {"menubar", TIconSet::Solid, 0xf2d0, 0x3d7ab8},
    {"button_picture", TIconSet::Solid, 0xf1c5, 0x2f6fb0},
    {"time", TIconSet::Regular, 0xf017, 0x3d7ab8},
};

// The commands, in TActionImage order.
constexpr TGlyph kActions[aiCount] = {
    {"new_app", TIconSet::Solid, 0xf15b, 0x3d7ab8},
    {"new_file", TIconSet::Solid, 0xf1c9, 0x3d7ab8},
    {"new_text_file", TIconSet::Solid, 0xf15c, 0x3d7ab8},
    {"new_script_file", TIconSet::Solid, 0xf120, 0x3d7ab8},
    {"recents", TIconSet::Solid, 0xf1da, 0x5a6b7c},
    {"open", TIconSet::Solid, 0xf07c, 0xd4a017},
    {"samples", TIconSet::Solid, 0xf02d, 0x8e6b3d},
    {"save", TIconSet::Solid, 0xf0c7, 0x2f6fb0},
    {"save_as", TIconSet::Regular, 0xf0c7, 0x2f6fb0},
    {"save_all", TIconSet::Solid, 0xf0c5, 0x2f6fb0},
    {"close", TIconSet::Solid, 0xf00d, 0xc0392b},
    {"close_others", TIconSet::Regular, 0xf410, 0xc0392b},
    {"close_all", TIconSet::Solid, 0xf410, 0xc0392b},
    {"exit", TIconSet::Solid, 0xf2f5, 0xc0392b},
    {"welcome", TIconSet::Solid, 0xf015, 0x3d7ab8},
    {"messages", TIconSet::Solid, 0xf086, 0x5a6b7c},
    {"new_view", TIconSet::Regular, 0xf2d0, 0x2e8b57},
    {"new_dialog", TIconSet::Regular, 0xf2d2, 0x2e8b57},
    {"new_frame", TIconSet::Solid, 0xf5fd, 0x2e8b57},
    {"remove", TIconSet::Solid, 0xf2ed, 0xc0392b},
    {"move_up", TIconSet::Solid, 0xf062, 0x3d7ab8},
    {"move_down", TIconSet::Solid, 0xf063, 0x3d7ab8},
    {"app_search", TIconSet::Solid, 0xf002, 0x5a6b7c},
    {"app_options", TIconSet::Solid, 0xf013, 0x5a6b7c},
    {"files_manager", TIconSet::Solid, 0xf07b, 0xd4a017},
    {"functions_manager", TIconSet::Solid, 0xf121, 0x8e44ad},
    {"resources", TIconSet::Solid, 0xf302, 0x16a085},
    {"languages", TIconSet::Solid, 0xf1ab, 0x3d7ab8},
    {"open_code", TIconSet::Solid, 0xf1c9, 0xd2691e},
    {"open_folder", TIconSet::Regular, 0xf07c, 0xd4a017},
    {"run", TIconSet::Solid, 0xf04b, 0x2e8b57},
    {"stop", TIconSet::Solid, 0xf04d, 0xc0392b},
    {"compile", TIconSet::Solid, 0xf6e3, 0x8e6b3d},
    {"debug", TIconSet::Solid, 0xf188, 0xd35400},
    {"bat_file", TIconSet::Solid, 0xf120, 0x5a6b7c},
    {"minimize", TIconSet::Solid, 0xf78c, 0x5a6b7c},
    {"key_store", TIconSet::Solid, 0xf084, 0xb8860b},
    {"updates", TIconSet::Solid, 0xf021, 0x2e8b57},
    {"program_options", TIconSet::Solid, 0xf1de, 0x5a6b7c},
    {"help", TIconSet::Solid, 0xf059, 0x2f6fb0},
    {"forum", TIconSet::Solid, 0xf086, 0x2f6fb0},
    {"history", TIconSet::Solid, 0xf1da, 0x5a6b7c},
    {"license", TIconSet::Solid, 0xf15c, 0x5a6b7c},
    {"website", TIconSet::Solid, 0xf0ac, 0x2f6fb0},
    {"about", TIconSet::Solid, 0xf05a, 0x2f6fb0},
    {"copy", TIconSet::Regular, 0xf0c5, 0x5a6b7c},
    {"browser", TIconSet::Solid, 0xf0ac, 0x2980b9},
};

// Dark theme: the same hue, lighter, so glyphs stand out on dark grey.
QColor ThemeColor(unsigned rgb, bool dark) {
  // ORing in 0xff000000 sets alpha to 255; a bare 24-bit value read as QRgb would have alpha 0 and
  // draw invisibly.
  QColor c(QRgb(0xff000000 | rgb));
  // lighter(170) raises the brightness by 70% and keeps the hue.
  return dark ? c.lighter(170) : c;
}

// A plain square with the kind's first letter: the fallback when the icon fonts are missing.
QIcon LetterIcon(const char *name, const QColor &color) {
  // The pixmap is filled transparent so only the frame and the letter show over any background.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(color);
  // With the one-pixel pen, a 15 by 15 rectangle covers pixels 0 through 15, so the frame lines
  // the 16-pixel edge exactly.
  p.drawRect(0, 0, 15, 15);
  QFont f = p.font();
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  // Only the first byte of the name is used, upper-cased: "button" gives "B", and "picture" and
  // "phone" both give "P".
  p.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(name[0])).toUpper());
  // Painting must end before the pixmap is handed to QIcon.
  p.end();
  return QIcon(pixmap);
}

// Colours one table row for the theme and asks the icon fonts for it, with the lettered square as
// the fallback.
QIcon Draw(const TGlyph &g, bool dark) {
  const QColor color = ThemeColor(g.color, dark);
  // Disabled commands: one flat grey that reads as "off" on either background.
  const QColor disabled = dark ? QColor(0x5e, 0x64, 0x6d) : QColor(0xb8, 0xb8, 0xb8);
  // The disabled colour goes in separately so the icon has its own look for disabled commands.
  QIcon icon = TIconFonts::Icon(g.set, g.glyph, color, disabled);
  // The fallback uses the same themed colour, so a missing font keeps each kind's colour.
  return icon.isNull() ? LetterIcon(g.name, color) : icon;
}

} // namespace

// Returns an empty string for any index outside the table, such as -1 or 37, including the indexes
// of appended plug-in images.
QString TImageLists::ToolImageName(int index) {
  return index >= 0 && index < ToolImagesCount ? QString::fromLatin1(kTools[index].name) : QString();
}

// Both tables are fixed sizes (ToolImagesCount and aiCount), so after Build each list holds
// exactly one icon per row.
void TImageLists::Build(bool darkTheme) {
  // Clearing first keeps a rebuild for the other theme from appending a second set after the
  // first.
  tools_.clear();
  actions_.clear();
  for (const TGlyph &g : kTools)
    tools_.append(Draw(g, darkTheme));
  for (const TGlyph &g : kActions)
    actions_.append(Draw(g, darkTheme));
}

// Appends after whatever the list holds now; right after Build the first plug-in image gets index
// 37, the next 38.
int TImageLists::AddToolImage(const QIcon &icon) {
  tools_.append(icon);
  return static_cast<int>(tools_.size()) - 1;
}

} // namespace Mavorin::Ide
