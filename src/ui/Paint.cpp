/*
 * Fills rectangles through the DC's background colour, which is put back afterwards, and builds
 * one-pixel frames from four such fills.
 */
#include "ui/Paint.h"

namespace havenlicht {

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  // ExtTextOut with ETO_OPAQUE and no text fills with the background colour.
  COLORREF old = SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

void FrameSolid(HDC dc, const RECT& r, COLORREF color) { Frame3D(dc, r, color, color); }

void Frame3D(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  // An empty or inverted rectangle has no inside to frame.
  if (r.right <= r.left || r.bottom <= r.top) return;
  FillSolid(dc, {r.left, r.top, r.right, r.top + 1}, topLeft);
  FillSolid(dc, {r.left, r.top, r.left + 1, r.bottom}, topLeft);
  // Drawn after the top and left edges, so bottomRight takes the top-right and bottom-left corner
  // pixels.
  FillSolid(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  FillSolid(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

}  // namespace havenlicht
