// The programs' side of the imaging layer: opens the image-maker library on the first image
// operation and forwards every call to it (imageresizer_plugin.h).
#include "shared/imaging.h"

#include "shared/imageresizer_plugin.h"
#include "shared/textfile.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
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
  candidates.push_back(MAVORIN_IMAGING_BUILD_DIR "/" MAVORIN_IMAGING_LIBRARY);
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

// The size a PNG (IHDR) or JPEG (first frame header) states, read from the file's first bytes
// (the file is closed). False when the file is neither or its header cannot be followed; the
// image library decides then.
bool ReadKnownHeaderSize(std::FILE *f, int &width, int &height) {
  auto be16 = [](const unsigned char *p) { return (unsigned(p[0]) << 8) | unsigned(p[1]); };
  auto be32 = [](const unsigned char *p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
  };
  bool found = false;
  unsigned char b[24] = {};
  const std::size_t read = std::fread(b, 1, sizeof b, f);
  if (read == sizeof b && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0 &&
      std::memcmp(b + 12, "IHDR", 4) == 0) {
    const std::uint32_t w = be32(b + 16), h = be32(b + 20);
    if (w <= 0x7FFFFFFF && h <= 0x7FFFFFFF) {
      width = int(w);
      height = int(h);
      found = true;
    }
  } else if (read >= 2 && b[0] == 0xFF && b[1] == 0xD8 && std::fseek(f, 2, SEEK_SET) == 0) {
    // Segments up to the first frame header (SOF0-SOF15 but DHT, JPG and DAC); a scan or any
    // byte out of place ends the search.
    unsigned char m[9];
    while (std::fread(m, 1, 2, f) == 2 && m[0] == 0xFF) {
      const unsigned marker = m[1];
      if (marker == 0xFF) { // fill byte
        std::fseek(f, -1, SEEK_CUR);
        continue;
      }
      if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
        continue;
      if (marker == 0xD9 || marker == 0xDA || std::fread(m + 2, 1, 2, f) != 2 || be16(m + 2) < 2)
        break;
      const bool frame =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        if (std::fread(m + 4, 1, 5, f) == 5) {
          height = int(be16(m + 5));
          width = int(be16(m + 7));
          found = true;
        }
        break;
      }
      if (std::fseek(f, long(be16(m + 2)) - 2, SEEK_CUR) != 0)
        break;
    }
  }
  std::fclose(f);
  return found;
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

bool TSourceImage::EncodeResized(TImageFormat format, int width, int height, int pngCompression,
                                 std::string &bytes, std::string *error) const {
  if (!impl_->handle) {
    if (error)
      *error = "no source image";
    return false;
  }
  return Library().api->EncodeResized(impl_->handle, format, width, height, pngCompression, bytes,
                                      error);
}

bool TSourceImage::EncodeCoverCrop(TImageFormat format, int width, int height, int pngCompression,
                                   std::string &bytes, std::string *error) const {
  if (!impl_->handle) {
    if (error)
      *error = "no source image";
    return false;
  }
  return Library().api->EncodeCoverCrop(impl_->handle, format, width, height, pngCompression, bytes,
                                        error);
}

bool ReadImageSize(const std::string &path, int &width, int &height, std::string *error) {
  width = height = 0;
  // Something other than a file (a pipe, which the image library would wait on) is named here
  // and never reaches the library.
  mode_t standing = 0;
  const int fd = OpenRegularFile(QByteArray::fromStdString(path), O_RDONLY, 0644, &standing);
  if (fd < 0 && standing != 0 && !S_ISREG(standing)) {
    if (error)
      *error = NotAFileReason(QFile::decodeName(QByteArray::fromStdString(path)))
                   .Translated()
                   .toStdString();
    return false;
  }
  std::FILE *f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (fd >= 0 && !f)
    ::close(fd);
  if (f && ReadKnownHeaderSize(f, width, height))
    return true;
  width = height = 0;
  const TImagingEntryPoints *api = Api(error);
  return api && api->ReadSize(path, width, height, error);
}

bool ReadRgbaImage(const std::string &path, TRgbaImage &image, std::string *error) {
  const TImagingEntryPoints *api = Api(error);
  return api && api->ReadRgba(path, image, error);
}

bool EncodeRgbaImage(const TRgbaImage &image, TImageFormat format, int pngCompression,
                     std::string &bytes, std::string *error) {
  const TImagingEntryPoints *api = Api(error);
  return api && api->EncodeRgba(image, format, pngCompression, bytes, error);
}

} // namespace Mavorin::Shared::Imaging
