// The questions and messages of the main window. They go through an object
// of class WindowDialogs, so that a test can answer them; the default shows
// the toolkit's modal dialogs. Every call is made on the main thread.
#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

namespace rigo::fenra::wxWin {

class WindowDialogs {
 public:
  virtual ~WindowDialogs() = default;
  // The file dialog of a save (with overwrite prompt): the chosen path, or
  // the empty text when the user cancels.
  virtual wxString askSavePath(wxWindow* parent, const wxString& message, const wxString& wildcard) = 0;
  // A message box of the style's buttons and icon (wxOK, wxYES_NO,
  // wxNO_DEFAULT, wxICON_...); the button chosen: wxOK, wxYES or wxNO.
  virtual int showMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style) = 0;
};

// The toolkit's dialogs.
class ToolkitDialogs : public WindowDialogs {
 public:
  wxString askSavePath(wxWindow* parent, const wxString& message, const wxString& wildcard) override;
  int showMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style) override;
};

// The dialogs in force: the one installed last, or the toolkit's.
// Installing null goes back to the toolkit's; the previous one is returned.
WindowDialogs& window_dialogs();
WindowDialogs* install_window_dialogs(WindowDialogs* dialogs);

// The window's questions and messages through the dialogs in force. While
// such a call runs, the dialog counts as open.
wxString ask_save_path(wxWindow* parent, const wxString& message, const wxString& wildcard);
int show_message(wxWindow* parent, const wxString& text, const wxString& caption, long style);

// Runs task once no dialog of the window is open: at once when none is,
// else on the main thread after the handler that opened the outermost one
// has returned. A dialog's own event loop runs the main thread's tasks, the
// end of the window among them, and its call returns into the window that
// opened it: the window may go only through this.
void when_no_dialog_open(std::function<void()> task);

}  // namespace rigo::fenra::wxWin
