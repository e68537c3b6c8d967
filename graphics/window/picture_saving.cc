/*
 * Maps each picture format to its dialog wildcard and toolkit bitmap type through one table, and
 * writes bitmaps in that format. Saving does not register the image handler itself, so
 * register_picture_handler has to be called for the format first.
 */
#include "graphics/window/picture_saving.h"

#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>
#include <wx/log.h>

namespace rigo::fenra::wxWin {

namespace {

struct FormatInfo {
  const char* wildcard;
  wxBitmapType type;
};

// Indexed by the enumerator's value, so the rows must stay in the order of PictureFormat: jpeg is
// 2 and picks the third row.
const FormatInfo formats[] = {
    {"Bitmap files (*.bmp)|*.bmp|All files (*.*)|*.*", wxBITMAP_TYPE_BMP},
    {"PNG bitmap files (*.png)|*.png|All files (*.*)|*.*", wxBITMAP_TYPE_PNG},
    {"JPEG bitmap files (*.jpg)|*.jpg|All files (*.*)|*.*", wxBITMAP_TYPE_JPEG},
    {"TIFF bitmap files (*.tif)|*.tif|All files (*.*)|*.*", wxBITMAP_TYPE_TIF},
};

const FormatInfo& info(PictureFormat format) { return formats[static_cast<int>(format)]; }

bool png_registered = false;
bool jpeg_registered = false;
bool tiff_registered = false;

}  // namespace

const char* picture_wildcard(PictureFormat format) { return info(format).wildcard; }

wxBitmapType picture_bitmap_type(PictureFormat format) { return info(format).type; }

void register_picture_handler(PictureFormat format) {
  switch (format) {
    case PictureFormat::bmp: return;
    case PictureFormat::png:
      // wxImage takes ownership of the handler. The flag keeps later saves from making another
      // one.
      if (!png_registered) wxImage::AddHandler(new wxPNGHandler);
      png_registered = true;
      return;
    case PictureFormat::jpeg:
      if (!jpeg_registered) wxImage::AddHandler(new wxJPEGHandler);
      jpeg_registered = true;
      return;
    case PictureFormat::tiff:
      if (!tiff_registered) wxImage::AddHandler(new wxTIFFHandler);
      tiff_registered = true;
      return;
  }
}

bool save_picture(const wxBitmap& bitmap, const wxString& path, PictureFormat format) {
  // A failure is told to the user by the window in its own words; the
  // toolkit's own log message would be a second one.
  wxLogNull quiet;
  return bitmap.SaveFile(path, picture_bitmap_type(format));
}

}  // namespace rigo::fenra::wxWin
