/*
 * Runs the main window: builds it with its menus, hands keys and mouse to the kernel, and keeps
 * the picture twice, on the canvas and, while refreshing is on, in a bitmap. drawOnBoth applies
 * one paint function to both; onPaint restores the canvas from the bitmap, and onSize adapts the
 * bitmap to the window. drawing_lock guards the bitmap and its device context, and the helpers
 * that create, free or resize them leave the locking to their callers. Closing first clears
 * main_frame, so that the window cannot be found while it goes.
 */
#include "graphics/window/fenra_frame.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>

#include "graphics/window/display_options.h"
#include "graphics/window/key_queue.h"
#include "graphics/window/mouse_state.h"
#include "graphics/window/window_dialogs.h"
#include "graphics/window/window_request.h"

namespace rigo::fenra {

// Not recursive: code that holds it must not call drawOnBoth, backingImage or hasBackingStore, nor
// open a dialog, whose event loop could run onPaint on the same thread and wait for ever.
std::mutex drawing_lock;

}  // namespace rigo::fenra

namespace rigo::fenra::wxWin {

const char* const default_status_text = "This application uses Fenra5 and wxWidgets.";
int repaint_count = 0;

namespace {

struct MenuItem {
  int id;  // 0: a separator
  const char* label;
  const char* help;
  bool check;
};

// An initializer_list only refers to its elements. The arrays behind the table below last as long
// as the table because they are written in its own braces; a list copied from a temporary would
// dangle.
struct Menu {
  const char* title;
  std::initializer_list<MenuItem> items;
};

const Menu menus[] = {
    {"&File",
     {{saveBmpItem, "&Save BMP", "Save the contents of the window to a Windows BMP file", false},
      {savePngItem, "Save &PNG", "Save the contents of the window to a PNG bitmap file", false},
      {saveJpegItem, "Save &JPEG", "Save the contents of the window to a JPEG file", false},
      {saveTiffItem, "Save &TIFF", "Save the contents of the window to a TIFF file", false},
      {0, nullptr, nullptr, false},
      {exitItem, "E&xit", "Interrupt the program execution", false}}},
    {"&Options",
     {{mouseKeyInfoItem, "&Mouse/key info", "Toggle displaying mouse position and pressed keys in the status bar",
       true},
      {lockSizeItem, "&Lock size", "Lock the current size of the window", true},
      {refreshItem, "&Refresh", "Toggle screen refreshing (don't turn it off!)", true}}},
    {"&Window",
     {{clearContentsItem, "&Clear contents", "Clear the contents of the window", false},
      {initialSizeItem, "&Initial size",
       "Return to the initial size of the window (does nothing if the size is locked)", false},
      {misbehaveItem, "&Misbehave", "Misbehave!", false}}},
    {"&Help", {{aboutItem, "&About...", "About... what?", false}}},
};

// Nothing here is deleted by hand: the bar takes over each menu appended to it, and the frame
// takes over the bar in SetMenuBar.
wxMenuBar* make_menu_bar() {
  auto* bar = new wxMenuBar;
  for (const Menu& m : menus) {
    auto* menu = new wxMenu;
    for (const MenuItem& item : m.items) {
      if (item.id == 0)
        menu->AppendSeparator();
      else if (item.check)
        menu->AppendCheckItem(item.id, item.label, item.help);
      else
        menu->Append(item.id, item.label, item.help);
    }
    bar->Append(menu, m.title);
  }
  return bar;
}

// Pixels as the kernel gives them: no scaling, and no antialiasing, so
// that every pixel drawn is exactly the colour asked for.
void prepare(wxDC& dc) {
  dc.SetMapMode(wxMM_TEXT);
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

// Paints what a picture of the new size has beyond one of the old size in
// the brush: the strip on the right, then the one below the old picture.
void paintBeyond(wxDC& dc, const wxBrush& brush, int oldWidth, int oldHeight, int newWidth, int newHeight) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(brush);
  // Going from 100x50 to 120x80 paints 20x80 at x = 100, then 100x30 at y = 50, so the corner is
  // painted once. Going to 70x80 paints only 70x30, the lower strip being cut to the new width.
  if (oldWidth < newWidth) dc.DrawRectangle(oldWidth, 0, newWidth - oldWidth, newHeight);
  if (oldHeight < newHeight) dc.DrawRectangle(0, oldHeight, std::min(oldWidth, newWidth), newHeight - oldHeight);
  dc.SetPen(wxNullPen);
  dc.SetBrush(wxNullBrush);
}

}  // namespace

// The order of steps counts: handlers are bound early, the sizes are settled next, and the brush
// comes after them because onSize ignores events until it exists. The backing store comes last, as
// it starts as a copy of the cleared window.
FenraFrame::FenraFrame(const wxString& title, const wxPoint& position, const wxSize& clientSize,
                       const wxColour& background)
    : wxFrame(nullptr, wxID_ANY, title, position, clientSize, wxDEFAULT_FRAME_STYLE, "frame") {
  CreateStatusBar(1, wxSTB_DEFAULT_STYLE, 0, "status_line");
  SetStatusText(default_status_text, 0);
  SetMenuBar(make_menu_bar());
  GetMenuBar()->Check(mouseKeyInfoItem, info_option);

  // A bare frame gets no keys without a window manager: a child that wants
  // them all covers the client area.
  canvas_ = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
  canvas_->SetBackgroundColour(background);

  // Needs the save identifiers to be consecutive and in the order of PictureFormat: the distance
  // from saveBmpItem is the format, 0 for BMP.
  for (int id = saveBmpItem; id <= saveTiffItem; ++id)
    Bind(wxEVT_MENU, [this, id](wxCommandEvent& e) { onSave(e, PictureFormat(id - saveBmpItem)); }, id);
  Bind(wxEVT_MENU, &FenraFrame::onExit, this, exitItem);
  Bind(wxEVT_MENU, &FenraFrame::onLockSize, this, lockSizeItem);
  Bind(wxEVT_MENU, &FenraFrame::onMouseKeyInfo, this, mouseKeyInfoItem);
  Bind(wxEVT_MENU, &FenraFrame::onOption2007, this, option2007Command);
  Bind(wxEVT_MENU, &FenraFrame::onOption2008, this, option2008Command);
  Bind(wxEVT_MENU, &FenraFrame::onRefresh, this, refreshItem);
  Bind(wxEVT_MENU, &FenraFrame::onInitialSize, this, initialSizeItem);
  Bind(wxEVT_MENU, &FenraFrame::onClearContents, this, clearContentsItem);
  Bind(wxEVT_MENU, &FenraFrame::onMisbehave, this, misbehaveItem);
  Bind(wxEVT_MENU, &FenraFrame::onAbout, this, aboutItem);
  // Keys and mouse are taken from the canvas, not the frame: it gets the focus and covers the
  // client area, and mouse events do not travel up to a parent.
  canvas_->Bind(wxEVT_CHAR, &FenraFrame::onKey, this);
  canvas_->Bind(wxEVT_LEFT_DOWN, &FenraFrame::onMouseDown, this);
  canvas_->Bind(wxEVT_LEFT_UP, &FenraFrame::onMouseUp, this);
  canvas_->Bind(wxEVT_MOTION, &FenraFrame::onMouseMove, this);
  canvas_->Bind(wxEVT_SIZE, &FenraFrame::onSize, this);
  canvas_->Bind(wxEVT_PAINT, &FenraFrame::onPaint, this);
  Bind(wxEVT_CLOSE_WINDOW, &FenraFrame::onClose, this);

  // The frame was made with the client size as its outer size: the outer
  // size that gives that client size is larger by the difference.
  GetClientSize(&drawableWidth, &drawableHeight);
  // Asked for 800x600 and given a client area of 790x550, the frame needs 1600 - 790 = 810 by 1200
  // - 550 = 650.
  initialFrameWidth = 2 * clientSize.x - drawableWidth;
  initialFrameHeight = 2 * clientSize.y - drawableHeight;
  if (drawableWidth != clientSize.x || drawableHeight != clientSize.y) {
    SetSize(position.x, position.y, initialFrameWidth, initialFrameHeight, wxSIZE_AUTO);
    GetClientSize(&drawableWidth, &drawableHeight);
  }
  canvas_->SetSize(0, 0, drawableWidth, drawableHeight);
  // The size asked for, even if the window got another. The backing store is never made smaller,
  // so a picture drawn to this size survives a smaller window.
  recordedWidth = clientSize.x;
  recordedHeight = clientSize.y;

  backgroundBrush = std::make_unique<wxBrush>(background, wxBRUSHSTYLE_SOLID);
  // Drawing on a window that is not yet shown is lost: show it first.
  Show();
  canvas_->SetFocus();
  {
    wxClientDC dc(canvas_);
    clearWithBackground(dc);
  }
  if (refresh_option) {
    createBackingStore();
    GetMenuBar()->Check(refreshItem, true);
  }
}

FenraFrame::~FenraFrame() {
  // Nothing may reach the window from now on, whoever destroys it.
  wxFrame* self = this;
  // The exchange clears main_frame only if it still points to this window; a later window's
  // pointer is left alone.
  main_frame.compare_exchange_strong(self, nullptr);
  std::lock_guard<std::mutex> lock(drawing_lock);
  freeBackingStore();
}

// Runs paint once on the window and, if there is a backing store, again on that, so paint must
// give the same picture twice and must not take drawing_lock itself. The result is the window's.
int FenraFrame::drawOnBoth(const std::function<int(wxDC&)>& paint) {
  int result;
  {
    wxClientDC window(canvas_);
    prepare(window);
    result = paint(window);
  }
  std::lock_guard<std::mutex> lock(drawing_lock);
  if (backingDC) {
    prepare(*backingDC);
    paint(*backingDC);
    backingDC->SetPen(wxNullPen);
    backingDC->SetBrush(wxNullBrush);
  }
  return result;
}

wxImage FenraFrame::backingImage() {
  std::lock_guard<std::mutex> lock(drawing_lock);
  if (!backingDC) return wxImage();
  // A bitmap read while it is selected may show an older picture.
  backingDC->SelectObject(wxNullBitmap);
  wxImage image = backingBitmap->ConvertToImage();
  backingDC->SelectObject(*backingBitmap);
  return image;
}

wxImage FenraFrame::windowImage() {
  wxBitmap copy(std::max(drawableWidth, 1), std::max(drawableHeight, 1));
  {
    wxMemoryDC to(copy);
    wxClientDC from(canvas_);
    to.Blit(0, 0, drawableWidth, drawableHeight, &from, 0, 0, wxCOPY);
  }
  return copy.ConvertToImage();
}

bool FenraFrame::hasBackingStore() {
  std::lock_guard<std::mutex> lock(drawing_lock);
  return backingDC != nullptr;
}

void FenraFrame::clearWithBackground(wxDC& dc) {
  dc.SetBackground(*backgroundBrush);
  dc.Clear();
}

// Starts from what the window shows now, with the background colour up to the recorded size: a
// window 600 wide with 800 recorded gets a bitmap 800 wide whose last 200 columns are background.
// An existing store is replaced.
void FenraFrame::createBackingStore() {
  if (backingDC || backingBitmap) freeBackingStore();
  if (recordedWidth < 1) recordedWidth = drawableWidth;
  if (recordedHeight < 1) recordedHeight = drawableHeight;
  // The toolkit makes no bitmap without pixels.
  backingBitmap =
      new wxBitmap(std::max({drawableWidth, recordedWidth, 1}), std::max({drawableHeight, recordedHeight, 1}));
  backingDC = new wxMemoryDC(*backingBitmap);
  prepare(*backingDC);
  {
    wxClientDC window(canvas_);
    backingDC->Blit(0, 0, drawableWidth, drawableHeight, &window, 0, 0, wxCOPY);
  }
  paintBeyond(*backingDC, *backgroundBrush, drawableWidth, drawableHeight, recordedWidth, recordedHeight);
}

void FenraFrame::freeBackingStore() {
  if (backingDC) {
    // A bitmap must be out of its context before it is deleted, hence this order. With no store at
    // all the method does nothing, as deleting null is harmless.
    backingDC->SelectObject(wxNullBitmap);
    delete backingDC;
    backingDC = nullptr;
  }
  delete backingBitmap;
  backingBitmap = nullptr;
}

void FenraFrame::saveImage(PictureFormat format) {
  // The path is asked for before the lock is taken, so drawing can go on while the user chooses;
  // the failure message likewise waits until the lock is released.
  const wxString path = ask_save_path(this, "Save bitmap", picture_wildcard(format));
  if (path.empty()) return;
  bool saved;
  {
    std::lock_guard<std::mutex> lock(drawing_lock);
    const bool temporary = !backingDC;
    if (temporary) createBackingStore();
    backingDC->SelectObject(wxNullBitmap);
    saved = save_picture(*backingBitmap, path, format);
    if (temporary)
      freeBackingStore();
    else
      backingDC->SelectObject(*backingBitmap);
  }
  if (!saved) show_message(this, "Unable to save - an error occurred.", "Not saved", wxOK);
}

bool FenraFrame::confirmInterrupt() {
  return show_message(this, "This will interrupt the program.\nAre you sure you really want this?", "Fenra Interrupt",
                      wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION) != wxNO;
}

void FenraFrame::onSave(wxCommandEvent&, PictureFormat format) {
  register_picture_handler(format);
  saveImage(format);
}

void FenraFrame::onExit(wxCommandEvent&) {
  // The true makes the close event one that cannot be vetoed, so onClose does not ask a second
  // time.
  if (confirmInterrupt()) Close(true);
}

void FenraFrame::onLockSize(wxCommandEvent& event) {
  if (event.IsChecked()) {
    int w, h;
    GetSize(&w, &h);
    SetSizeHints(w, h, w, h);
  } else {
    SetSizeHints(-1, -1, -1, -1);
  }
}

void FenraFrame::onMouseKeyInfo(wxCommandEvent& event) {
  info_option = event.IsChecked();
  if (!info_option) SetStatusText(default_status_text, 0);
}

void FenraFrame::onOption2007(wxCommandEvent& event) { option_2007 = event.IsChecked(); }

void FenraFrame::onOption2008(wxCommandEvent& event) { option_2008 = event.IsChecked(); }

// Whether a store exists is told by backingDC, not by refresh_option. Switching on copies the
// window as it is, so whatever was lost before stays lost.
void FenraFrame::onRefresh(wxCommandEvent& event) {
  std::lock_guard<std::mutex> lock(drawing_lock);
  if (event.IsChecked())
    createBackingStore();
  else
    freeBackingStore();
}

void FenraFrame::onInitialSize(wxCommandEvent&) {
  int x, y;
  GetPosition(&x, &y);
  SetSize(x, y, initialFrameWidth, initialFrameHeight, wxSIZE_AUTO);
}

void FenraFrame::onClearContents(wxCommandEvent&) {
  {
    wxClientDC window(canvas_);
    clearWithBackground(window);
  }
  std::lock_guard<std::mutex> lock(drawing_lock);
  if (backingDC) clearWithBackground(*backingDC);
}

void FenraFrame::onMisbehave(wxCommandEvent&) {
  show_message(this,
               "This window must not misbehave!\n"
               "If it does, complain to whoever wrote the program.",
               "Misbehave", wxOK | wxICON_INFORMATION);
}

void FenraFrame::onAbout(wxCommandEvent&) {
  show_message(this, "The Fenra graphics kernel for wxWindows (wxWidgets),\nwritten in June 2004.",
               "About the program", wxOK | wxICON_INFORMATION);
}

void FenraFrame::onKey(wxKeyEvent& event) {
  event.Skip();
  const int code = kernel_key_code(event.GetKeyCode());
  if (info_option)
    SetStatusText(wxString::Format("Key %d ('%c') pressed.", code, wxUniChar(static_cast<unsigned char>(code))), 0);
  if (!key_queue.push(code)) wxBell();
}

void FenraFrame::showMouse(int x, int y, const char* format) {
  if (info_option) SetStatusText(wxString::Format(format, x, y), 0);
}

void FenraFrame::onMouseDown(wxMouseEvent& event) {
  mouse_down = true;
  mouse_x = event.GetX();
  mouse_y = event.GetY();
  showMouse(event.GetX(), event.GetY(), "Mouse: %d, %d. Button pressed.");
}

void FenraFrame::onMouseUp(wxMouseEvent& event) {
  mouse_down = false;
  mouse_x = event.GetX();
  mouse_y = event.GetY();
  showMouse(event.GetX(), event.GetY(), "Mouse: %d, %d. Button released.");
}

void FenraFrame::onMouseMove(wxMouseEvent& event) {
  mouse_x = event.GetX();
  mouse_y = event.GetY();
  // Taken from the event on every move, so a release that happened outside the canvas is noticed
  // when the mouse returns.
  mouse_down = event.LeftIsDown();
  if (info_option)
    SetStatusText(wxString::Format("Mouse: %d, %d. Button is %s.", event.GetX(), event.GetY(),
                                   event.LeftIsDown() ? "down" : "up"),
                  0);
}

void FenraFrame::onSize(wxSizeEvent& event) {
  event.Skip();
  if (!backgroundBrush) return;
  std::lock_guard<std::mutex> lock(drawing_lock);
  int nw, nh;
  canvas_->GetClientSize(&nw, &nh);
  {
    wxClientDC window(canvas_);
    prepare(window);
    paintBeyond(window, *backgroundBrush, drawableWidth, drawableHeight, nw, nh);
  }
  if (backingDC) growBackingStore(nw, nh);
  // Updated last, because painting the strips and resizing the store both compare the old size
  // with the new.
  drawableWidth = nw;
  drawableHeight = nh;
}

// The backing store follows a new client size, never below the recorded
// size. What lies beyond the old bitmap is painted in the background
// colour; what the old bitmap held is kept, also beyond the recorded size.
void FenraFrame::growBackingStore(int nw, int nh) {
  // With 800 recorded, a width change from 700 to 750 needs no new bitmap, 750 to 1000 makes it
  // 1000 wide, and 1000 to 700 brings it back to 800; the old width is tested for this last case.
  const bool widthShort = nw != drawableWidth && (recordedWidth < drawableWidth || recordedWidth < nw);
  const bool heightShort = nh != drawableHeight && (recordedHeight < drawableHeight || recordedHeight < nh);
  if (!widthShort && !heightShort) return;
  const int w = std::max({recordedWidth, nw, 1});
  const int h = std::max({recordedHeight, nh, 1});
  const int oldWidth = backingBitmap->GetWidth();
  const int oldHeight = backingBitmap->GetHeight();
  auto* bitmap = new wxBitmap(w, h);
  auto* dc = new wxMemoryDC(*bitmap);
  prepare(*dc);
  dc->Blit(0, 0, std::min(w, oldWidth), std::min(h, oldHeight), backingDC, 0, 0, wxCOPY);
  freeBackingStore();
  backingBitmap = bitmap;
  backingDC = dc;
  paintBeyond(*dc, *backgroundBrush, oldWidth, oldHeight, w, h);
}

void FenraFrame::onPaint(wxPaintEvent&) {
  // Created even when there is nothing to copy: a paint handler must make a wxPaintDC, or on some
  // platforms the same area is asked for again without end.
  wxPaintDC dc(canvas_);
  {
    std::lock_guard<std::mutex> lock(drawing_lock);
    // The toolkit may paint a grown window before it tells its new size:
    // the whole client area is painted, as far as the picture reaches.
    if (backingDC) {
      int w, h;
      canvas_->GetClientSize(&w, &h);
      dc.Blit(0, 0, std::min(w, backingBitmap->GetWidth()), std::min(h, backingBitmap->GetHeight()), backingDC, 0,
              0, wxCOPY);
    }
  }
  if (info_option) SetStatusText(wxString::Format("Repaint: %d", ++repaint_count), 0);
}

void FenraFrame::onClose(wxCloseEvent& event) {
  if (event.CanVeto() && !confirmInterrupt()) {
    event.Veto();
    return;
  }
  // The computation may be drawing: it must find no window before the
  // window goes.
  wxFrame* self = this;
  main_frame.compare_exchange_strong(self, nullptr);
  // Destroy deletes a frame later, once waiting events are handled; the destructor then repeats
  // the exchange, which finds nothing to clear.
  Destroy();
}

wxFrame* make_main_window(const wxString& title, const wxPoint& position, const wxSize& clientSize,
                          const wxColour& background) {
  return new FenraFrame(title, position, clientSize, background);
}

// Null when there is no main window or when main_frame holds a frame of another class.
FenraFrame* fenra_frame() { return dynamic_cast<FenraFrame*>(main_frame.load()); }

}  // namespace rigo::fenra::wxWin
