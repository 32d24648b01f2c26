#include "ui/JpegImage.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "base/Error.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace havenlicht {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the decoder, which then throws.
struct JumpingErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpingErrorManager*>(info->err)->jump, 1); }

void SilentMessage(j_common_ptr) {}

}  // namespace

JpegImage::JpegImage(const std::uint8_t* data, std::size_t size) {
  jpeg_decompress_struct info{};
  JumpingErrorManager errors{};
  info.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = &ErrorExit;
  errors.pub.output_message = &SilentMessage;
  // Everything between setjmp and the end of decoding is plain C data, so
  // the jump skips no destructor.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    // The destructor does not run for an object whose constructor throws;
    // the bitmap is deleted as it is left (no DC is made yet).
    throw Error(ErrorKind::PictureUnreadable);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;  // the byte order of a 24-bit DIB
  jpeg_start_decompress(&info);

  try {
    CreateBitmap(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  } catch (...) {
    jpeg_destroy_decompress(&info);
    throw;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = bits_ + static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(stride_);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

JpegImage::JpegImage(int width, int height, SIZE design) {
  CreateBitmap(width, height);
  design_ = design;
}

void JpegImage::CreateBitmap(int width, int height) {
  width_ = width;
  height_ = height;
  design_ = {width, height};
  stride_ = (width_ * 3 + 3) & ~3;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = width_;
  format.bmiHeader.biHeight = -height_;  // top-down: row 0 is the top
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 24;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.Reset(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap_) throw Error(ErrorKind::PictureUnreadable);
  bits_ = static_cast<std::uint8_t*>(bits);
}

HDC JpegImage::SourceDC() const {
  if (!dc_) {
    dc_ = win::MemoryDC(nullptr);
    if (dc_) oldBitmap_ = SelectObject(dc_.Get(), bitmap_.Get());
  }
  return dc_.Get();
}

JpegImage::~JpegImage() {
  if (oldBitmap_) SelectObject(dc_.Get(), oldBitmap_);
}

std::unique_ptr<JpegImage> JpegImage::DecodeResource(int resourceId) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10));  // RT_RCDATA
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) throw Error(ErrorKind::PictureMissing, static_cast<unsigned long>(resourceId));
  return std::make_unique<JpegImage>(static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found));
}

COLORREF JpegImage::Pixel(int x, int y) const {
  const std::uint8_t* p = bits_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_) + x * 3;
  return RGB(p[2], p[1], p[0]);
}

void JpegImage::Draw(HDC dc, int x, int y) const { BitBlt(dc, x, y, width_, height_, SourceDC(), 0, 0, SRCCOPY); }

void JpegImage::DrawStretched(HDC dc, const RECT& target) const {
  int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, SourceDC(), 0, 0,
             width_, height_, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
}

}  // namespace havenlicht
