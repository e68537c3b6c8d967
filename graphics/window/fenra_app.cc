#include "graphics/window/fenra_app.h"

#include "graphics/window/window_request.h"

namespace rigo::fenra::wxWin {

FenraApp::~FenraApp() = default;

bool FenraApp::OnInit() { return create_main_window(); }

}  // namespace rigo::fenra::wxWin

// The toolkit makes the application object through this factory when it
// starts (it also checks that the program and the toolkit were built alike).
wxIMPLEMENT_APP_NO_MAIN(rigo::fenra::wxWin::FenraApp);
