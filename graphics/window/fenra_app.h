// The toolkit's application object. It exists only after the toolkit has
// been started for the first window.
#pragma once

#include <wx/app.h>

namespace rigo::fenra::wxWin {

class FenraApp : public wxApp {
 public:
  ~FenraApp() override;
  // Creates the requested window; false when it cannot be made.
  bool OnInit() override;
};

}  // namespace rigo::fenra::wxWin

wxDECLARE_APP(rigo::fenra::wxWin::FenraApp);
