/*
 * Shows a picture borrowed from the store behind PictureAtScale; picture_ does not own it, and
 * both paint methods go through Picture, which fetches it again after a release.
 */
#include "ui/PictureControl.h"

#include "ui/Form.h"
#include "ui/JpegImage.h"
#include "ui/ScaledPicture.h"

namespace havenlicht {

void PictureControl::Create(Form& form, int left, int top, int resourceId, bool visible) {
  resourceId_ = resourceId;
  picture_ = &PictureAtScale(resourceId, form.Scale());
  SIZE design = picture_->DesignSize();
  CreateControl(form, L"TEnImage", left, top, design.cx, design.cy, {}, visible);
}

// The picture of the former scale is not released here and stays in the store.
void PictureControl::ScaleChanged() { picture_ = &PictureAtScale(resourceId_, Scale()); }

const JpegImage& PictureControl::Picture() const {
  if (!picture_) picture_ = &PictureAtScale(resourceId_, Scale());
  return *picture_;
}

void PictureControl::ReleasePicture() {
  if (!picture_) return;
  // The store deletes the image itself, so the pointer must not outlive this call.
  picture_ = nullptr;
  ReleasePictureAtScale(resourceId_, Scale());
}

void PictureControl::PaintLayer(HDC dc, POINT origin) const { Picture().Draw(dc, origin.x, origin.y); }

void PictureControl::Paint(HDC dc) { Picture().Draw(dc, 0, 0); }

}  // namespace havenlicht
