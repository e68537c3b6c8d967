/*
 * Routes save-path and message prompts through one replaceable object, with wxWidgets dialogs as
 * the default while none is installed.
 */
#include "graphics/window_dialogs.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace rigo::fenra::wxWin {

namespace {

ToolkitDialogs toolkit_dialogs;
WindowDialogs* installed = nullptr;

}  // namespace

wxString ToolkitDialogs::askSavePath(wxWindow* parent, const wxString& message, const wxString& wildcard) {
  wxFileDialog dialog(parent, message, wxEmptyString, wxEmptyString, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                      wxDefaultPosition, wxDefaultSize, "filedlg");
  return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

int ToolkitDialogs::showMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style) {
  return wxMessageBox(text, caption, style, parent);
}

WindowDialogs& window_dialogs() { return installed ? *installed : toolkit_dialogs; }

// Null brings the toolkit dialogs back. The result is never null, so passing it to a later call
// restores the earlier choice. The object is not owned and must outlive its use.
WindowDialogs* install_window_dialogs(WindowDialogs* dialogs) {
  WindowDialogs* previous = installed ? installed : &toolkit_dialogs;
  installed = dialogs;
  return previous;
}

}  // namespace rigo::fenra::wxWin
