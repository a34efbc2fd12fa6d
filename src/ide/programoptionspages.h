#pragma once
// The themed pages of the program options panel: the designer colours and grid with a live preview,
// the code editor's general settings and its gutter. Each page edits one theme's settings; the panel
// holds a light and a dark instance of each, the dark widgets' object names prefixed with "Dark".
#include <QWidget>

namespace Mavorin::Shared {
class TDesignerConfig;
class TEditorGeneralConfig;
class TEditorGutterConfig;
} // namespace Mavorin::Shared

namespace Mavorin::Ide {

class TDesignerOptionsPage : public QWidget {
  Q_OBJECT
public:
  explicit TDesignerOptionsPage(bool dark, QWidget *parent = nullptr);
  // Copies the settings into the controls (and into the preview once it is prepared).
  void LoadOptions(const Shared::TDesignerConfig &config);
  // Copies the controls into the settings.
  void SaveOptions(Shared::TDesignerConfig &config) const;
  // Activates the preview the first time (two sample buttons under a selection) with the loaded
  // settings; later changes of the page's controls apply to it at once.
  void PreparePreview();
  bool PreviewActive() const { return previewActive_; }

private:
  bool dark_;
  bool previewActive_ = false;
};

class TEditorGeneralOptionsPage : public QWidget {
  Q_OBJECT
public:
  explicit TEditorGeneralOptionsPage(bool dark, QWidget *parent = nullptr);
  void LoadOptions(const Shared::TEditorGeneralConfig &config);
  void SaveOptions(Shared::TEditorGeneralConfig &config) const;

private:
  bool dark_;
};

class TEditorGutterOptionsPage : public QWidget {
  Q_OBJECT
public:
  explicit TEditorGutterOptionsPage(bool dark, QWidget *parent = nullptr);
  void LoadOptions(const Shared::TEditorGutterConfig &config);
  void SaveOptions(Shared::TEditorGutterConfig &config) const;

private:
  bool dark_;
};

} // namespace Mavorin::Ide
