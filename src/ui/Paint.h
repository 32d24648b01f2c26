#pragma once
#include <windows.h>

namespace havenlicht {

// Small drawing helpers that create no GDI objects.

// Fills `r` with a solid colour.
void FillSolid(HDC dc, const RECT& r, COLORREF color);
// A one-pixel frame along the inside of `r`.
void FrameSolid(HDC dc, const RECT& r, COLORREF color);
// A one-pixel frame: `topLeft` along the top and left edges, `bottomRight`
// along the bottom and right edges.
void Frame3D(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);

}  // namespace havenlicht
