#pragma once
// The imaging layer of the icon and splash-screen generators, on libvips.
//
// This header and its .cpp include no Qt header (glib's `signals` clashes with Qt's macro), and
// this header includes no vips header either, so Qt code can use it freely. Paths are UTF-8.
//
// The functions below live in the image-maker library (libmavorin_imaging.so), which the first
// call opens (imageresizer_plugin.h); a program that makes no image never loads libvips. libvips
// is started once per process, lazily and thread-safely, by that first call; only the PNG, JPEG,
// TIFF, JPEG 2000, GIF and WebP loaders stay enabled. When the library cannot be loaded every
// operation fails with an error text saying so.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mavorin::Shared::Imaging {

// The most pixels a source image may have (width x height). Decoding holds the whole image in
// memory as 8-bit RGBA, so this bounds the memory one source takes (about 400 MB), while leaving
// room for any real icon or splash-screen source. A file's header is read before any pixel, so
// a small file that claims a huge size is refused before it costs anything.
inline constexpr std::int64_t kMaxSourcePixels = 100'000'000;

// Reads only the header of an image file: its width and height. A PNG whose header gives a zero
// width or height comes back with that size (an empty image) rather than as an error. False
// (and *error set to the library's reason) when the file is not an image of an enabled format.
bool ReadImageSize(const std::string &path, int &width, int &height, std::string *error = nullptr);

// Starts libvips once (safe to call from any thread, any number of times). Returns false when
// libvips could not start; every image operation then fails with an error text.
bool EnsureVipsStarted();

// A source image, decoded once and normalised to 8-bit sRGB with alpha, from which any number of
// output files are made.
class TSourceImage {
public:
  TSourceImage();
  ~TSourceImage();
  TSourceImage(const TSourceImage &) = delete;
  TSourceImage &operator=(const TSourceImage &) = delete;

  // Loads the file (format by content). On failure returns false and sets *error: not an
  // image, more than kMaxSourcePixels, or pixel data cut short or damaged (libvips's reason).
  bool Load(const std::string &path, std::string *error = nullptr);
  bool IsLoaded() const;
  int Width() const;
  int Height() const;

  // Resizes to exactly width x height with the cubic kernel (aspect ratio not kept; a width or
  // height below 1 keeps the source's size) and saves to `path`.
  bool SaveResized(const std::string &path, int width, int height, int pngCompression,
                   std::string *error = nullptr) const;
  // Stretches to an S x S square (S = the larger of width and height) with the cubic kernel and
  // saves the centred width x height window: from ((S - width) / 2, 0) for portrait, from
  // (0, (S - height) / 2) for landscape, halves rounded down.
  bool SaveCoverCrop(const std::string &path, int width, int height, int pngCompression,
                     std::string *error = nullptr) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Files are written by extension: ".jpg"/".jpeg" (any letter case) as JPEG at quality 90 with
// alpha flattened onto white, anything else as PNG with the given compression level (0 to 9).

// A decoded image as 8-bit RGBA rows; also used to read generated files back.
struct TRgbaImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels; // Width * Height * 4 bytes, row by row

  std::uint8_t *At(int x, int y) { return Pixels.data() + (std::size_t(y) * Width + x) * 4; }
  const std::uint8_t *At(int x, int y) const {
    return Pixels.data() + (std::size_t(y) * Width + x) * 4;
  }
};

// Reads any enabled format into 8-bit RGBA. Returns false (and sets *error) on failure.
bool ReadRgbaImage(const std::string &path, TRgbaImage &image, std::string *error = nullptr);
// Writes RGBA pixels as PNG (or JPEG, by extension as above).
bool WriteRgbaImage(const std::string &path, const TRgbaImage &image, int pngCompression = 5,
                    std::string *error = nullptr);

} // namespace Mavorin::Shared::Imaging
