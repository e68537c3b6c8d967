// Whole processes whose computation ends while a real dialog of the main
// window is open (fenra_dialog_probe.cc): the window stays until the user
// has answered the dialog, and the process then ends with the status of
// the computation's end and its channels' files written out.
#include <gtest/gtest.h>

#include <string>

#include "graphics/kernel/exit_status.h"
#include "tests/app/program_folder.h"
#include "window_test_support.h"

namespace {

using programrun::Outcome;
using programrun::readFile;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct DialogCase {
  const char* dialog;
  const char* ending;
  int status;
};

class DialogProcess : public programrun::FolderTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogProcess, TheWindowGoesOnlyOnceTheDialogIsAnswered) {
  REQUIRE_DISPLAY();
  const DialogCase c = GetParam();
  // The file dialog keeps its settings in memory: there is no session bus.
  const Outcome r = programrun::runInFolder(dir, "env -u WXREFRESH GSETTINGS_BACKEND=memory", FENRA_DIALOG_PROBE,
                                            {c.dialog, c.ending, "trace.txt"});
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  for (const char* line : {"window opened\n", "computation ending\n", "main window shown while the dialog is open\n",
                           "dialog answered\n", "front end ended without a window\n"})
    EXPECT_TRUE(has(r.out, line)) << line << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(readFile(dir / "trace.txt"), "traced before the dialog\n");
}

// The computation returns 4, or ends the process at the kernel's 101st
// warning, while the About box, the misbehave box, the file dialog of a
// save or the close question is open.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogProcess,
                         ::testing::Values(DialogCase{"about", "return", 4}, DialogCase{"misbehave", "return", 4},
                                           DialogCase{"save", "return", 4}, DialogCase{"close", "return", 4},
                                           DialogCase{"about", "warnings", rigo::fenra::fatalExitStatus},
                                           DialogCase{"misbehave", "warnings", rigo::fenra::fatalExitStatus},
                                           DialogCase{"save", "warnings", rigo::fenra::fatalExitStatus},
                                           DialogCase{"close", "warnings", rigo::fenra::fatalExitStatus}),
                         [](const ::testing::TestParamInfo<DialogCase>& info) {
                           return std::string(info.param.dialog) + "_" + info.param.ending;
                         });

}  // namespace
