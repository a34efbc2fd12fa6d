// The programs' side of the imaging layer: opens the image-maker library on the first image
// operation and forwards every call to it (imageresizer_plugin.h).
#include "shared/imaging.h"

#include "shared/imageresizer_plugin.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace Mavorin::Shared::Imaging {

namespace {

struct TLibrary {
  const TImagingEntryPoints *api = nullptr;
  std::string error; // why the library is not there, when api is null
};

// The folder of the running program (where the program folder's files are).
std::string ProgramDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

TLibrary Open() {
  TLibrary lib;
  // The program's own folder (the program folder) first, then the build's program folder for
  // programs that run from elsewhere in the build (the test programs).
  std::vector<std::string> candidates;
  if (std::string dir = ProgramDir(); !dir.empty())
    candidates.push_back(dir + "/" MAVORIN_IMAGING_LIBRARY);
#ifdef MAVORIN_IMAGING_BUILD_DIR
  candidates.push_back(MAVORIN_IMAGING_BUILD_DIR "/" MAVORIN_IMAGING_LIBRARY);
#endif
  void *handle = nullptr;
  std::string why = "not found";
  for (const std::string &path : candidates) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
      continue;
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle)
      break;
    const char *text = dlerror();
    why = text ? text : path;
  }
  if (!handle) {
    lib.error = "the image library " MAVORIN_IMAGING_LIBRARY " could not be loaded: " + why;
    return lib;
  }
  // The library stays loaded until the program ends.
  using TEntry = const TImagingEntryPoints *(*)();
  auto entry = reinterpret_cast<TEntry>(dlsym(handle, MAVORIN_IMAGING_ENTRY));
  const TImagingEntryPoints *api = entry ? entry() : nullptr;
  if (!api || api->Version != kImagingEntryPointsVersion) {
    lib.error = "the image library " MAVORIN_IMAGING_LIBRARY " does not match this program";
    return lib;
  }
  lib.api = api;
  return lib;
}

// Opened once, on first use, by whichever thread gets here first.
const TLibrary &Library() {
  static const TLibrary library = Open();
  return library;
}

const TImagingEntryPoints *Api(std::string *error) {
  const TLibrary &lib = Library();
  if (!lib.api && error)
    *error = lib.error;
  return lib.api;
}

} // namespace

bool EnsureVipsStarted() {
  const TImagingEntryPoints *api = Api(nullptr);
  return api && api->Start();
}

struct TSourceImage::Impl {
  void *handle = nullptr;
  ~Impl() {
    if (handle)
      Library().api->FreeSource(handle);
  }
};

TSourceImage::TSourceImage() : impl_(std::make_unique<Impl>()) {}
TSourceImage::~TSourceImage() = default;

bool TSourceImage::Load(const std::string &path, std::string *error) {
  const TImagingEntryPoints *api = Api(error);
  if (!api)
    return false;
  if (!impl_->handle)
    impl_->handle = api->NewSource();
  return api->LoadSource(impl_->handle, path, error);
}

bool TSourceImage::IsLoaded() const {
  return impl_->handle && Library().api->SourceWidth(impl_->handle) > 0;
}
int TSourceImage::Width() const {
  return impl_->handle ? Library().api->SourceWidth(impl_->handle) : 0;
}
int TSourceImage::Height() const {
  return impl_->handle ? Library().api->SourceHeight(impl_->handle) : 0;
}

bool TSourceImage::SaveResized(const std::string &path, int width, int height, int pngCompression,
                               std::string *error) const {
  if (!impl_->handle) {
    if (error)
      *error = "no source image";
    return false;
  }
  return Library().api->SaveResized(impl_->handle, path, width, height, pngCompression, error);
}

bool TSourceImage::SaveCoverCrop(const std::string &path, int width, int height, int pngCompression,
                                 std::string *error) const {
  if (!impl_->handle) {
    if (error)
      *error = "no source image";
    return false;
  }
  return Library().api->SaveCoverCrop(impl_->handle, path, width, height, pngCompression, error);
}

bool ReadImageSize(const std::string &path, int &width, int &height, std::string *error) {
  width = height = 0;
  const TImagingEntryPoints *api = Api(error);
  return api && api->ReadSize(path, width, height, error);
}

bool ReadRgbaImage(const std::string &path, TRgbaImage &image, std::string *error) {
  const TImagingEntryPoints *api = Api(error);
  return api && api->ReadRgba(path, image, error);
}

bool WriteRgbaImage(const std::string &path, const TRgbaImage &image, int pngCompression,
                    std::string *error) {
  const TImagingEntryPoints *api = Api(error);
  return api && api->WriteRgba(path, image, pngCompression, error);
}

} // namespace Mavorin::Shared::Imaging
