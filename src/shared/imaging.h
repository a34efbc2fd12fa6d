#pragma once
// The imaging layer of the icon and splash-screen generators, on libvips.
//
// This header and its .cpp include no Qt header and no vips header, so Qt code can use it freely
// (glib's `signals` clashes with Qt's macro). Paths are UTF-8.
//
// The work is done in the image-maker library (libmavorin_imaging.so, imageresizer_vips.cpp),
// which imaging.cpp opens on the first call and reaches through the table of
// imageresizer_plugin.h; a program that makes no image never loads libvips. libvips is started
// once per process, lazily and thread-safely, by that first call; only the PNG, JPEG, TIFF,
// JPEG 2000, GIF and WebP loaders stay enabled. When the library cannot be loaded every operation
// fails with an error text saying so.
#include "shared/imagingtypes.h"

#include <memory>
#include <string>

namespace Mavorin::Shared::Imaging {

// Reads only the header of an image file: its width and height. A PNG whose header gives a zero
// width or height comes back with that size (an empty image) rather than as an error. False
// (and *error set to the library's reason) when the file is not an image of an enabled format.
// PNG and JPEG headers are read here without loading the image library.
bool ReadImageSize(const std::string &path, int &width, int &height, std::string *error = nullptr);

// Starts libvips once (safe to call from any thread, any number of times). Returns false when
// libvips could not start; every image operation then fails with an error text.
bool EnsureVipsStarted();

// A source image, decoded once and normalised to 8-bit sRGB with alpha, from which any number of
// output files are made. A source of more than 4096 x 4096 pixels is kept as a working copy
// averaged down by whole blocks of pixels (to about 4096 pixels a side, never below 2732, the
// largest side made from it): Width() and Height() are then the working copy's. Each size made
// is kept (up to a bound) and reused by the next file of that size.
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

  // Both give the bytes of the image file in `format` (imagingtypes.h; PNG at the compression
  // level 0 to 9), made in memory: no file is written here, the caller puts the bytes in place.
  // Resizes to exactly width x height with the cubic kernel (aspect ratio not kept; a width or
  // height below 1 keeps the source's size).
  bool EncodeResized(TImageFormat format, int width, int height, int pngCompression,
                     std::string &bytes, std::string *error = nullptr) const;
  // Stretches to an S x S square (S = the larger of width and height) with the cubic kernel and
  // keeps the centred width x height window: from ((S - width) / 2, 0) for portrait, from
  // (0, (S - height) / 2) for landscape, halves rounded down.
  bool EncodeCoverCrop(TImageFormat format, int width, int height, int pngCompression,
                       std::string &bytes, std::string *error = nullptr) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Reads any enabled format into 8-bit RGBA (TRgbaImage, imagingtypes.h). Returns false (and sets
// *error) on failure.
bool ReadRgbaImage(const std::string &path, TRgbaImage &image, std::string *error = nullptr);
// The bytes of a file of RGBA pixels in `format` (PNG at the compression level 0 to 9), made in
// memory: the caller puts them in place.
bool EncodeRgbaImage(const TRgbaImage &image, TImageFormat format, int pngCompression,
                     std::string &bytes, std::string *error = nullptr);

} // namespace Mavorin::Shared::Imaging
