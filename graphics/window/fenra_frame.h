// The one window of the graphics kernel. It shows what the computation
// draws, keeps a copy of the picture in a backing store to repaint itself,
// feeds the keys and the mouse to the kernel, saves the picture as BMP,
// PNG, JPEG or TIFF, and asks before it lets itself be closed, because
// closing it ends the program. It lives on the main thread: every member
// is called there.
#pragma once

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <functional>
#include <memory>
#include <mutex>

#include "graphics/window/picture_saving.h"

namespace rigo::fenra {

// Guards the window's backing store.
extern std::mutex drawing_lock;

}  // namespace rigo::fenra

namespace rigo::fenra::wxWin {

// Field 0 of the status bar while the mouse and key information is off.
extern const char* const default_status_text;
// Repaints counted while the mouse and key information is on.
extern int repaint_count;

// The ids of the window's menu items and commands.
enum MenuId : int {
  exitItem = 2000,
  saveBmpItem = 2001,
  savePngItem = 2002,
  saveJpegItem = 2003,
  saveTiffItem = 2004,
  lockSizeItem = 2005,
  mouseKeyInfoItem = 2006,
  option2007Command = 2007,  // commands without a menu item
  option2008Command = 2008,
  refreshItem = 2009,
  initialSizeItem = 2010,
  clearContentsItem = 2011,
  misbehaveItem = 2012,
  aboutItem = 2013,
};

class FenraFrame : public wxFrame {
 public:
  // Makes the window with that client size at that place of the screen,
  // cleared to the background colour, and shows it; with refresh_option,
  // with a backing store.
  FenraFrame(const wxString& title, const wxPoint& position, const wxSize& clientSize,
             const wxColour& background);
  ~FenraFrame() override;

  // The child that covers the client area: the computation draws on it,
  // and it takes the keys and the mouse.
  wxWindow* canvas() const { return canvas_; }

  // Runs paint on the window and then, under drawing_lock, on the backing
  // store when there is one; each device context is in pixel units with
  // antialiasing off. Returns what paint returned on the window.
  int drawOnBoth(const std::function<int(wxDC&)>& paint);

  // What the window holds, for those who check it: copies of the backing
  // store (an invalid image when there is none) and of the client area.
  wxImage backingImage();
  wxImage windowImage();
  bool hasBackingStore();
  wxSize drawableSize() const { return {drawableWidth, drawableHeight}; }
  wxSize recordedSize() const { return {recordedWidth, recordedHeight}; }
  wxSize initialFrameSize() const { return {initialFrameWidth, initialFrameHeight}; }

 private:
  // The caller holds drawing_lock (except in the constructor).
  void createBackingStore();
  void freeBackingStore();
  void saveImage(PictureFormat format);
  bool confirmInterrupt();
  void clearWithBackground(wxDC& dc);

  void onSave(wxCommandEvent& event, PictureFormat format);
  void onExit(wxCommandEvent& event);
  void onLockSize(wxCommandEvent& event);
  void onMouseKeyInfo(wxCommandEvent& event);
  void onOption2007(wxCommandEvent& event);
  void onOption2008(wxCommandEvent& event);
  void onRefresh(wxCommandEvent& event);
  void onInitialSize(wxCommandEvent& event);
  void onClearContents(wxCommandEvent& event);
  void onMisbehave(wxCommandEvent& event);
  void onAbout(wxCommandEvent& event);
  void onKey(wxKeyEvent& event);
  void onMouseDown(wxMouseEvent& event);
  void onMouseUp(wxMouseEvent& event);
  void onMouseMove(wxMouseEvent& event);
  void onSize(wxSizeEvent& event);
  void onPaint(wxPaintEvent& event);
  void onClose(wxCloseEvent& event);

  void showMouse(int x, int y, const char* format);
  void growBackingStore(int newWidth, int newHeight);

  wxWindow* canvas_ = nullptr;
  std::unique_ptr<wxBrush> backgroundBrush;  // made once the window has its size
  int drawableWidth = 0;   // client size last seen
  int drawableHeight = 0;
  int recordedWidth = 0;   // client size asked for: the backing store is never smaller
  int recordedHeight = 0;
  int initialFrameWidth = 0;  // outer size that gives the client size asked for
  int initialFrameHeight = 0;
  wxBitmap* backingBitmap = nullptr;
  wxMemoryDC* backingDC = nullptr;
};

// The factory of the front end's window request: a FenraFrame, shown.
wxFrame* make_main_window(const wxString& title, const wxPoint& position, const wxSize& clientSize,
                          const wxColour& background);

// The window while it exists and is a FenraFrame, else null. On the main
// thread only: elsewhere the window may go at any moment.
FenraFrame* fenra_frame();

}  // namespace rigo::fenra::wxWin
