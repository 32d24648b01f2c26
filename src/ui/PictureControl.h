#pragma once
#include <windows.h>

#include "ui/Control.h"

namespace havenlicht {

class Form;
class JpegImage;

// A fixed picture (a JPEG RCDATA resource) that sizes itself to its picture,
// drawn for the form's display scale.
class PictureControl : public Control {
 public:
  // Throws Error when the resource cannot be decoded or the window not made.
  void Create(Form& form, int left, int top, int resourceId, bool visible = true);

  void PaintLayer(HDC dc, POINT origin) const override;

 protected:
  bool Opaque() const override { return true; }
  // Straight from the decoded picture's own memory DC to the screen: an
  // opaque picture needs no second bitmap of its size.
  void Paint(HDC dc) override;
  void ScaleChanged() override;

 private:
  int resourceId_ = 0;
  const JpegImage* picture_ = nullptr;
};

}  // namespace havenlicht
