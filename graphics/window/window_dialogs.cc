#include "graphics/window/window_dialogs.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <utility>
#include <vector>

namespace rigo::fenra::wxWin {

namespace {

ToolkitDialogs toolkit_dialogs;
WindowDialogs* installed = nullptr;

// Main thread only, as every dialog.
int open_dialogs = 0;
std::vector<std::function<void()>> waiting_for_no_dialog;

void run_waiting_tasks() {
  // A dialog opened since: its end runs them.
  if (open_dialogs > 0) return;
  std::vector<std::function<void()>> tasks;
  tasks.swap(waiting_for_no_dialog);
  for (std::function<void()>& task : tasks) task();
}

// Counts one dialog as open while it lives. The tasks that waited for the
// last one to close run from the event loop, once the handler that opened
// it has returned and can no longer touch the window.
class OpenDialog {
 public:
  OpenDialog() { ++open_dialogs; }
  ~OpenDialog() {
    if (--open_dialogs == 0 && !waiting_for_no_dialog.empty()) wxTheApp->CallAfter([] { run_waiting_tasks(); });
  }
  OpenDialog(const OpenDialog&) = delete;
  OpenDialog& operator=(const OpenDialog&) = delete;
};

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

WindowDialogs* install_window_dialogs(WindowDialogs* dialogs) {
  WindowDialogs* previous = installed ? installed : &toolkit_dialogs;
  installed = dialogs;
  return previous;
}

wxString ask_save_path(wxWindow* parent, const wxString& message, const wxString& wildcard) {
  OpenDialog open;
  return window_dialogs().askSavePath(parent, message, wildcard);
}

int show_message(wxWindow* parent, const wxString& text, const wxString& caption, long style) {
  OpenDialog open;
  return window_dialogs().showMessage(parent, text, caption, style);
}

void when_no_dialog_open(std::function<void()> task) {
  if (open_dialogs == 0)
    task();
  else
    waiting_for_no_dialog.push_back(std::move(task));
}

}  // namespace rigo::fenra::wxWin
