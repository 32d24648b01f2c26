#include "ui/PictureControl.h"

#include "ui/JpegImage.h"

namespace havenlicht {

void PictureControl::Create(Form& form, int left, int top, int resourceId, bool visible) {
  picture_ = &JpegImage::FromResource(resourceId);
  CreateControl(form, L"TEnImage", left, top, picture_->Width(), picture_->Height(), {}, visible);
}

void PictureControl::PaintLayer(HDC dc, POINT origin) const { picture_->Draw(dc, origin.x, origin.y); }

void PictureControl::Paint(HDC dc) { picture_->Draw(dc, 0, 0); }

}  // namespace havenlicht
