#pragma once
// The themed pages of the program options panel: the designer colours and grid with a live preview,
// the code editor's general settings and its gutter. Each page edits one theme's settings; the
// panel holds a light and a dark instance of each, the dark widgets' object names prefixed with
// "Dark".
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace Mavorin::Shared {
class TDesignerConfig;
class TEditorGeneralConfig;
class TEditorGutterConfig;
} // namespace Mavorin::Shared

namespace Mavorin::Designtime {
class TDesignSurface;
class TDesignControl;
} // namespace Mavorin::Designtime

namespace Mavorin::Ide {

class TSamplePreviewView;

// The controls of a page bound to their settings: each control adds how it loads and saves its
// setting when it is built.
template <class C> struct TOptionBindings {
  std::vector<std::function<void(const C &)>> Loaders;
  std::vector<std::function<void(C &)>> Savers;
  void Load(const C &config) const {
    for (const auto &load : Loaders)
      load(config);
  }
  void Save(C &config) const {
    for (const auto &save : Savers)
      save(config);
  }
};

class TDesignerOptionsPage : public QWidget {
  Q_OBJECT
public:
  explicit TDesignerOptionsPage(bool dark, QWidget *parent = nullptr);
  ~TDesignerOptionsPage() override;
  // Copies the settings into the controls (and into the preview once it is prepared).
  void LoadOptions(const Shared::TDesignerConfig &config);
  // Copies the controls into the settings.
  void SaveOptions(Shared::TDesignerConfig &config) const;
  // Activates the preview the first time (two sample buttons under a selection) with the loaded
  // settings; later changes of the page's controls apply to it at once.
  void PreparePreview();
  bool PreviewActive() const { return previewActive_; }

private:
  enum class TShownHandles { Keep, Single, Multiple };
  // The page's settings to the preview; `shown` selects the sample buttons whose handles show the
  // colours just changed.
  void ApplyPreview(TShownHandles shown = TShownHandles::Keep);

  bool dark_;
  bool previewActive_ = false;
  bool loading_ = false;
  TOptionBindings<Shared::TDesignerConfig> bindings_;
  QWidget *previewHost_;
  // The preview's view outlives its surface: the surface is deleted first, by the destructor.
  std::unique_ptr<TSamplePreviewView> previewView_;
  Designtime::TDesignSurface *previewSurface_ = nullptr;
  Designtime::TDesignControl *sample1_ = nullptr, *sample2_ = nullptr;
};

class TEditorGeneralOptionsPage : public QWidget {
  Q_OBJECT
public:
  explicit TEditorGeneralOptionsPage(bool dark, QWidget *parent = nullptr);
  void LoadOptions(const Shared::TEditorGeneralConfig &config);
  void SaveOptions(Shared::TEditorGeneralConfig &config) const;

private:
  TOptionBindings<Shared::TEditorGeneralConfig> bindings_;
};

class TEditorGutterOptionsPage : public QWidget {
  Q_OBJECT
public:
  explicit TEditorGutterOptionsPage(bool dark, QWidget *parent = nullptr);
  void LoadOptions(const Shared::TEditorGutterConfig &config);
  void SaveOptions(Shared::TEditorGutterConfig &config) const;

private:
  TOptionBindings<Shared::TEditorGutterConfig> bindings_;
};

} // namespace Mavorin::Ide
