#pragma once
// The two image lists of the main window: the control kinds (37 images at the role table's image
// indexes, then the plug-in components' images appended once the plug-ins are loaded) and the
// commands.
#include "idecore/commandtable.h"

#include <QIcon>
#include <QList>
#include <QString>

namespace Mavorin::Ide {

// The indexes of the command images (aiNewApp ...), kept beside the command table.
using enum IdeCore::TActionImage;

class TImageLists {
public:
  // Draws both lists in the colours of the theme.
  void Build(bool darkTheme);
  // The name of a control kind image, in index order (shape_square, layer_transparent ...).
  static QString ToolImageName(int index);
  static constexpr int ToolImagesCount = 37;

  QIcon ToolImage(int index) const { return index >= 0 && index < tools_.size() ? tools_[index] : QIcon(); }
  QIcon ActionImage(int index) const {
    return index >= 0 && index < actions_.size() ? actions_[index] : QIcon();
  }
  int ToolImagesSize() const { return static_cast<int>(tools_.size()); }
  // Appends a plug-in component's image; returns its index.
  int AddToolImage(const QIcon &icon);

private:
  QList<QIcon> tools_;
  QList<QIcon> actions_;
};

} // namespace Mavorin::Ide
