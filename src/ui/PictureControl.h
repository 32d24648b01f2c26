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
  const JpegImage& Picture() const;
  // Frees the decoded picture while the control is not to be seen again
  // soon (a window that is done with); should it be drawn after all, the
  // picture is decoded anew then.
  void ReleasePicture();

  void PaintLayer(HDC dc, POINT origin) const override;

 protected:
  bool Opaque() const override { return true; }
  // Straight from the decoded picture's own memory DC to the screen: an
  // opaque picture needs no second bitmap of its size.
  void Paint(HDC dc) override;
  void ScaleChanged() override;

 private:
  int resourceId_ = 0;
  mutable const JpegImage* picture_ = nullptr;  // null: released
};

}  // namespace havenlicht
