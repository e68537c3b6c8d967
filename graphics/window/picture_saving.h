// The picture formats of the main window's File menu: the wildcard of each
// save dialog, the toolkit's bitmap type, and the image handler that the
// toolkit needs for it, registered on the first save of that format.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

namespace rigo::fenra::wxWin {

enum class PictureFormat { bmp, png, jpeg, tiff };

// "Bitmap files (*.bmp)|*.bmp|All files (*.*)|*.*" and the like.
const char* picture_wildcard(PictureFormat format);
wxBitmapType picture_bitmap_type(PictureFormat format);

// Registers the format's image handler once per process (BMP needs none:
// the toolkit always has it).
void register_picture_handler(PictureFormat format);

// Writes the bitmap to the path in the format; false when it cannot.
bool save_picture(const wxBitmap& bitmap, const wxString& path, PictureFormat format);

}  // namespace rigo::fenra::wxWin
