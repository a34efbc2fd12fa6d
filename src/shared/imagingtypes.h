#pragma once
// The plain types the imaging layer (imaging.h) and the image-maker library
// (imageresizer_vips.cpp) share. No Qt and no vips header: both sides include it.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Mavorin::Shared::Imaging {

// The most pixels a source image may have (width x height). Decoding holds the whole image in
// memory as 8-bit RGBA, so this bounds the memory one source takes (about 400 MB), while leaving
// room for any real icon or splash-screen source. A file's header is read before any pixel, so
// a small file that claims a huge size is refused before it costs anything.
inline constexpr std::int64_t kMaxSourcePixels = 100'000'000;

// How a made image is encoded: JPEG at quality 90 with alpha flattened onto white, or PNG.
enum class TImageFormat { Png, Jpeg };

// The format of a file by its name: ".jpg" or ".jpeg" (any letter case) is JPEG, anything else PNG.
inline TImageFormat ImageFormatOfName(const std::string &name) {
  const std::string::size_type dot = name.find_last_of('.');
  if (dot == std::string::npos)
    return TImageFormat::Png;
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == "jpg" || ext == "jpeg" ? TImageFormat::Jpeg : TImageFormat::Png;
}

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

} // namespace Mavorin::Shared::Imaging
