// libvips side of the icon and splash-screen generators, built as the image-maker library that
// programs open on first use (imageresizer_plugin.h). No Qt header may be included here.
#include "shared/imageresizer_plugin.h"

#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace Mavorin::Shared::Imaging {

namespace {

// Loaders that stay enabled; every other one (SVG, PDF, ImageMagick, raw formats ...) is blocked so
// a file named like an image can never reach a large or risky decoder.
const char *const kAllowedLoaders[] = {
    "VipsForeignLoadPng",   "VipsForeignLoadJpeg", "VipsForeignLoadTiff", "VipsForeignLoadJp2k",
    "VipsForeignLoadNsgif", "VipsForeignLoadGif",  "VipsForeignLoadWebp",
};

std::once_flag gVipsOnce;
bool gVipsStarted = false;

// libvips says nothing of its own on the standard streams: what went wrong reaches the caller as
// an error text, which the program words in its own messages.
void DropLibraryLine(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

void StartVips() {
  g_log_set_handler("VIPS",
                    GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                   G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG |
                                   G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                    DropLibraryLine, nullptr);
  if (VIPS_INIT("mavorin") != 0) {
    vips_error_clear();
    return;
  }
  vips_operation_block_set("VipsForeignLoad", TRUE);
  for (const char *name : kAllowedLoaders) {
    if (g_type_from_name(name) != 0) // this libvips build may lack one of them
      vips_operation_block_set(name, FALSE);
  }
  // Every operation here runs once per output file; caching results would only hold memory.
  vips_cache_set_max(0);
  gVipsStarted = true;
}

void SetError(std::string *error, const std::string &text) {
  if (error)
    *error = text;
}

std::string TrimmedErrorText(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  for (char &c : text)
    if (c == '\n')
      c = ';';
  return text;
}

std::string VipsErrorText(const vips::VError &e) {
  return TrimmedErrorText(e.what());
}

// Decodes every pixel into memory. A read error inside the decoding threads does not always
// make the copy fail, but it is always left in the library's error buffer: an image decoded
// with an error is garbage, not an image.
vips::VImage DecodeToMemory(const vips::VImage &in) {
  vips_error_clear();
  vips::VImage decoded = in.copy_memory();
  const char *said = vips_error_buffer();
  if (said && *said) {
    const std::string text = TrimmedErrorText(said);
    vips_error_clear();
    throw vips::VError(text);
  }
  return decoded;
}

// Brings any loaded image to 8-bit sRGB with an alpha band (four bands).
vips::VImage NormaliseToSrgba(vips::VImage in) {
  VipsInterpretation interp = vips_image_guess_interpretation(in.get_image());
  if (interp != VIPS_INTERPRETATION_sRGB || in.format() != VIPS_FORMAT_UCHAR) {
    try {
      in = in.colourspace(VIPS_INTERPRETATION_sRGB);
    } catch (const vips::VError &) {
      vips_error_clear();
      // Unknown colour space: keep the bands as they are and only fix the sample format below.
    }
  }
  if (in.format() != VIPS_FORMAT_UCHAR)
    in = in.cast(VIPS_FORMAT_UCHAR);
  switch (in.bands()) {
  case 1:
    in = vips::VImage::bandjoin(std::vector<vips::VImage>{in, in, in});
    break;
  case 2: {
    vips::VImage grey = in.extract_band(0);
    in = vips::VImage::bandjoin(std::vector<vips::VImage>{grey, grey, grey, in.extract_band(1)});
    break;
  }
  case 3:
    break;
  default:
    if (in.bands() > 4)
      in = in.extract_band(0, vips::VImage::option()->set("n", 4));
    break;
  }
  if (in.bands() == 3)
    in = in.bandjoin_const({255.0});
  return in.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// Resizes an sRGBA image to exactly width x height with the cubic kernel, alpha premultiplied
// during the resample so transparent pixels do not bleed their colour into the edges.
vips::VImage ResizeExact(const vips::VImage &in, int width, int height) {
  if (width == in.width() && height == in.height())
    return in;
  double hscale = double(width) / in.width();
  double vscale = double(height) / in.height();
  vips::VImage out =
      in.premultiply()
          .resize(hscale,
                  vips::VImage::option()->set("vscale", vscale)->set("kernel", VIPS_KERNEL_CUBIC))
          .unpremultiply()
          .cast(VIPS_FORMAT_UCHAR);
  // Scale factors are rounded by libvips; settle a pixel of difference at the far edges.
  if (out.width() != width || out.height() != height) {
    int keepW = std::min(out.width(), width);
    int keepH = std::min(out.height(), height);
    out = out.crop(0, 0, keepW, keepH);
    if (keepW != width || keepH != height)
      out = out.embed(0, 0, width, height, vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
  }
  if (out.width() != width || out.height() != height)
    throw vips::VError("resize did not give the requested size");
  return out.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// Opens the file itself (a path is never parsed for "[options]") and decodes it by content.
// Pixel data that is cut short or damaged is an error, not an image of whatever was read.
vips::VImage LoadFile(const std::string &path) {
  return vips::VImage::new_from_source(vips::VSource::new_from_file(path.c_str()), "",
                                       vips::VImage::option()
                                           ->set("access", VIPS_ACCESS_RANDOM)
                                           ->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
}

// Decodes the file in one pass from top to bottom: the pixels flow through the operations that
// follow it and only their result is held. Damaged pixel data is an error, as for LoadFile.
vips::VImage LoadFileSequential(const std::string &path) {
  return vips::VImage::new_from_source(vips::VSource::new_from_file(path.c_str()), "",
                                       vips::VImage::option()
                                           ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                           ->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
}

// Only the header: a sequential open reads no pixel until one is asked for.
vips::VImage OpenHeader(const std::string &path) {
  return vips::VImage::new_from_source(
      vips::VSource::new_from_file(path.c_str()), "",
      vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
}

std::string TooLargeText(const vips::VImage &in) {
  return "the image is " + std::to_string(in.width()) + " x " + std::to_string(in.height()) +
         " pixels, more than " + std::to_string(kMaxSourcePixels / 1000000) + " megapixels";
}

bool IsTooLarge(const vips::VImage &in) {
  return std::int64_t(in.width()) * std::int64_t(in.height()) > kMaxSourcePixels;
}

// The size in a PNG's IHDR chunk, read by hand: the loader refuses a zero width or height with a
// library message, while the file is simply an empty image.
bool ReadPngHeaderSize(const std::string &path, int &width, int &height) {
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f)
    return false;
  unsigned char b[24];
  const bool read = std::fread(b, 1, sizeof b, f) == sizeof b;
  std::fclose(f);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!read || !std::equal(kSignature, kSignature + 8, b) || std::string(b + 12, b + 16) != "IHDR")
    return false;
  auto be32 = [](const unsigned char *p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
  };
  const std::uint32_t w = be32(b + 16), h = be32(b + 20);
  if (w > 0x7FFFFFFF || h > 0x7FFFFFFF)
    return false;
  width = int(w);
  height = int(h);
  return true;
}

// The bytes of the image's file, encoded in memory: JPEG at quality 90 with alpha flattened onto
// white, or PNG at the compression level (0 to 9). No file is opened here.
std::string EncodeImage(const vips::VImage &image, TImageFormat format, int pngCompression) {
  VipsBlob *blob = nullptr;
  if (format == TImageFormat::Jpeg) {
    vips::VImage flat = image;
    if (flat.bands() == 4)
      flat = flat.flatten(
          vips::VImage::option()->set("background", std::vector<double>{255.0, 255.0, 255.0}));
    blob = flat.cast(VIPS_FORMAT_UCHAR)
               .jpegsave_buffer(vips::VImage::option()->set("Q", 90)->set("strip", true));
  } else {
    int level = std::clamp(pngCompression, 0, 9);
    blob =
        image.pngsave_buffer(vips::VImage::option()->set("compression", level)->set("strip", true));
  }
  if (!blob)
    throw vips::VError("the image could not be encoded");
  std::size_t length = 0;
  const void *data = vips_blob_get(blob, &length);
  std::string bytes(static_cast<const char *>(data), length);
  vips_area_unref(VIPS_AREA(blob));
  return bytes;
}

bool EnsureVipsStarted() {
  std::call_once(gVipsOnce, StartVips);
  return gVipsStarted;
}

// Sources of up to this many pixels are kept as they are: every file is resampled from the
// decoded source itself.
constexpr std::int64_t kDirectSourcePixels = std::int64_t(4096) * 4096;
// A larger source is averaged down by whole blocks of pixels (k x k, k an integer per axis) as it
// is decoded, to a working copy of about this many pixels a side, never below the largest side
// the generators make where the source has it.
constexpr int kWorkingSide = 4096;
constexpr int kLargestOutputSide = 2732;

// The block size along one axis for a source side that is too large.
int BlockFactor(int side) {
  const int toWorking = int(std::ceil(double(side) / kWorkingSide));
  const int keepLargest = side / kLargestOutputSide;
  return std::max(1, std::min(toWorking, keepLargest));
}

// Averages k x l blocks of an sRGBA image: a box filter, alpha premultiplied unless the image is
// opaque (then 8-bit sums, exact to the rounding).
vips::VImage BlockAverage(const vips::VImage &in, int k, int l, bool opaque) {
  vips::VImage out = opaque ? in.shrink(k, l)
                            : in.premultiply().shrink(k, l).unpremultiply().cast(VIPS_FORMAT_UCHAR);
  return out.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// The sizes made from one source are kept up to this many bytes: the splash sets and the icon
// sets ask for the same size many times (the same square for the portrait and landscape rows,
// the dark rows, the Android and Amazon sets ...).
constexpr std::size_t kResizedCacheBytes = std::size_t(160) << 20;

struct TVipsSource {
  vips::VImage image;
  bool loaded = false;
  // A working copy (a source larger than kDirectSourcePixels) also keeps halvings of itself, each
  // half the previous one's width and height, down to a few dozen pixels: an output is resampled
  // from the smallest one at least its size. Empty for a source kept as it is.
  std::vector<vips::VImage> halvings;
  // The exact resizes made so far, in the order they were made.
  std::deque<std::pair<std::pair<int, int>, vips::VImage>> resized;
  std::size_t resizedBytes = 0;

  void Clear() {
    image = vips::VImage();
    loaded = false;
    halvings.clear();
    resized.clear();
    resizedBytes = 0;
  }

  // What an output of width x height is resampled from.
  const vips::VImage &BaseFor(int width, int height) const {
    for (auto it = halvings.rbegin(); it != halvings.rend(); ++it)
      if (it->width() >= width && it->height() >= height)
        return *it;
    return image;
  }
};

// The source resized to exactly width x height, made once and then taken from the cache. A
// resize from the cache has the same pixels as one made again: the resample is the same
// computation on the same pixels.
vips::VImage Resized(TVipsSource &source, int width, int height) {
  if (width == source.image.width() && height == source.image.height())
    return source.image;
  const std::pair<int, int> key(width, height);
  for (const auto &entry : source.resized)
    if (entry.first == key)
      return entry.second;
  vips::VImage made = DecodeToMemory(ResizeExact(source.BaseFor(width, height), width, height));
  const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
  if (bytes > kResizedCacheBytes)
    return made;
  while (!source.resized.empty() && source.resizedBytes + bytes > kResizedCacheBytes) {
    const auto &oldest = source.resized.front();
    source.resizedBytes -= std::size_t(oldest.first.first) * std::size_t(oldest.first.second) * 4;
    source.resized.pop_front();
  }
  source.resized.emplace_back(key, made);
  source.resizedBytes += bytes;
  return made;
}

void *NewSource() {
  return new TVipsSource;
}

void FreeSource(void *source) {
  delete static_cast<TVipsSource *>(source);
}

bool LoadSource(void *handle, const std::string &path, std::string *error) {
  auto *source = static_cast<TVipsSource *>(handle);
  source->Clear();
  if (!EnsureVipsStarted()) {
    SetError(error, "the imaging library could not start");
    return false;
  }
  try {
    const vips::VImage header = OpenHeader(path);
    if (IsTooLarge(header)) {
      SetError(error, TooLargeText(header));
      return false;
    }
    // Decode once into memory: every output file is made from this one copy.
    if (std::int64_t(header.width()) * header.height() <= kDirectSourcePixels) {
      source->image = DecodeToMemory(NormaliseToSrgba(LoadFile(path)));
    } else {
      // A very large source is decoded in one pass straight into its working copy: the full
      // image is never held, and no output is resampled from up to a hundred megapixels (each
      // resample reads the whole image it starts from; the sets make some sixty sizes).
      const vips::VImage file = LoadFileSequential(path);
      const bool opaque = !vips_image_hasalpha(file.get_image());
      const int kx = BlockFactor(header.width()), ky = BlockFactor(header.height());
      vips::VImage in = NormaliseToSrgba(file);
      if (kx > 1 || ky > 1)
        in = BlockAverage(in, kx, ky, opaque);
      source->image = DecodeToMemory(in);
      for (vips::VImage level = source->image; level.width() >= 64 && level.height() >= 64;) {
        level = DecodeToMemory(BlockAverage(level, 2, 2, opaque));
        source->halvings.push_back(level);
      }
    }
    source->loaded = true;
    return true;
  } catch (const vips::VError &e) {
    SetError(error, VipsErrorText(e));
    vips_error_clear();
    return false;
  }
}

int SourceWidth(const void *handle) {
  const auto *source = static_cast<const TVipsSource *>(handle);
  return source->loaded ? source->image.width() : 0;
}

int SourceHeight(const void *handle) {
  const auto *source = static_cast<const TVipsSource *>(handle);
  return source->loaded ? source->image.height() : 0;
}

bool EncodeResized(void *handle, TImageFormat format, int width, int height, int pngCompression,
                   std::string &bytes, std::string *error) {
  auto *source = static_cast<TVipsSource *>(handle);
  if (!source->loaded) {
    SetError(error, "no source image");
    return false;
  }
  try {
    if (width < 1 || height < 1) {
      width = source->image.width();
      height = source->image.height();
    }
    bytes = EncodeImage(Resized(*source, width, height), format, pngCompression);
    return true;
  } catch (const vips::VError &e) {
    SetError(error, VipsErrorText(e));
    vips_error_clear();
    return false;
  }
}

bool EncodeCoverCrop(void *handle, TImageFormat format, int width, int height, int pngCompression,
                     std::string &bytes, std::string *error) {
  auto *source = static_cast<TVipsSource *>(handle);
  if (!source->loaded) {
    SetError(error, "no source image");
    return false;
  }
  if (width < 1 || height < 1) {
    SetError(error, "invalid size");
    return false;
  }
  try {
    int side = std::max(width, height);
    vips::VImage square = Resized(*source, side, side);
    int left = width < height ? (height - width) / 2 : 0;
    int top = width > height ? (width - height) / 2 : 0;
    // The window always lies inside the square, so the whole target is covered.
    bytes = EncodeImage(square.crop(left, top, width, height), format, pngCompression);
    return true;
  } catch (const vips::VError &e) {
    SetError(error, VipsErrorText(e));
    vips_error_clear();
    return false;
  }
}

bool ReadSize(const std::string &path, int &width, int &height, std::string *error) {
  width = height = 0;
  if (!EnsureVipsStarted()) {
    SetError(error, "the imaging library could not start");
    return false;
  }
  try {
    vips::VImage in = OpenHeader(path);
    width = in.width();
    height = in.height();
    return true;
  } catch (const vips::VError &e) {
    vips_error_clear();
    int w = 0, h = 0;
    if (ReadPngHeaderSize(path, w, h) && (w == 0 || h == 0)) {
      width = w;
      height = h;
      return true;
    }
    SetError(error, VipsErrorText(e));
    return false;
  }
}

bool ReadRgba(const std::string &path, TRgbaImage &image, std::string *error) {
  if (!EnsureVipsStarted()) {
    SetError(error, "the imaging library could not start");
    return false;
  }
  try {
    if (const vips::VImage header = OpenHeader(path); IsTooLarge(header)) {
      SetError(error, TooLargeText(header));
      return false;
    }
    vips::VImage in = DecodeToMemory(NormaliseToSrgba(LoadFile(path)));
    size_t size = 0;
    void *data = in.write_to_memory(&size);
    image.Width = in.width();
    image.Height = in.height();
    const auto *bytes = static_cast<const std::uint8_t *>(data);
    image.Pixels.assign(bytes, bytes + size);
    g_free(data);
    return true;
  } catch (const vips::VError &e) {
    SetError(error, VipsErrorText(e));
    vips_error_clear();
    return false;
  }
}

bool EncodeRgba(const TRgbaImage &image, TImageFormat format, int pngCompression,
                std::string &bytes, std::string *error) {
  if (!EnsureVipsStarted()) {
    SetError(error, "the imaging library could not start");
    return false;
  }
  if (image.Width < 1 || image.Height < 1 ||
      image.Pixels.size() != std::size_t(image.Width) * image.Height * 4) {
    SetError(error, "invalid pixel buffer");
    return false;
  }
  try {
    vips::VImage in =
        vips::VImage::new_from_memory(const_cast<std::uint8_t *>(image.Pixels.data()),
                                      image.Pixels.size(), image.Width, image.Height, 4,
                                      VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    bytes = EncodeImage(in, format, pngCompression);
    return true;
  } catch (const vips::VError &e) {
    SetError(error, VipsErrorText(e));
    vips_error_clear();
    return false;
  }
}

const TImagingEntryPoints kEntryPoints = {
    kImagingEntryPointsVersion,
    EnsureVipsStarted,
    NewSource,
    FreeSource,
    LoadSource,
    SourceWidth,
    SourceHeight,
    EncodeResized,
    EncodeCoverCrop,
    ReadSize,
    ReadRgba,
    EncodeRgba,
};

} // namespace

} // namespace Mavorin::Shared::Imaging

extern "C" __attribute__((visibility("default"))) const Mavorin::Shared::Imaging::TImagingEntryPoints *
mavorin_imaging_entry_points() {
  return &Mavorin::Shared::Imaging::kEntryPoints;
}
