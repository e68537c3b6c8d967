/*
 * Exercises outChannel: which targets a piece of output reaches, when it is flushed, and which
 * channel closes a file. The fixture gives each test its own folder and a console stream that
 * counts flushes, so what was shown can be compared with what is on disk. Several tests end a
 * channel's scope before reading its file, since the destructor closes an owned file and leaves a
 * shared one open.
 */
#include "cubes/channels.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>

#include <unistd.h>

namespace th = tessel::homology;
namespace fs = std::filesystem;

namespace {

// A string buffer that counts how often its stream is flushed.
class CountingBuf : public std::stringbuf {
 public:
  int syncs = 0;

 protected:
  // std::ostream::flush ends up here through pubsync, so syncs counts the flushes that reach the
  // buffer.
  int sync() override {
    ++syncs;
    return std::stringbuf::sync();
  }
};

// Reads through a separate stream, so text still held in a channel's own buffer does not show. A
// file that cannot be opened gives "", the same as an empty one.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("veldra_channels_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
  // Declared before console_, whose initializer takes its address; members are destroyed in
  // reverse, so the buffer also outlives the stream.
  CountingBuf buf_;
  std::ostream console_{&buf_};
};

TEST(Channels, GlobalDefaults) {
  struct Row {
    const char* name;
    th::outChannel* ch;
    bool show, log, flush;
  };
  const Row rows[] = {{"conOut", &th::conOut, true, false, true},
                      {"msgOut", &th::msgOut, true, false, true},
                      {"errOut", &th::errOut, true, false, true},
                      {"logOut", &th::logOut, false, false, true},
                      {"dbgOut", &th::dbgOut, false, false, true},
                      {"seqOut", &th::seqOut, false, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.ch->show, r.show);
    EXPECT_EQ(r.ch->log, r.log);
    EXPECT_EQ(r.ch->flush, r.flush);
    EXPECT_EQ(r.ch->console, &std::cout);
    EXPECT_EQ(r.ch->file, nullptr);
    EXPECT_FALSE(r.ch->fileShared);
  }
}

TEST_F(ChannelTest, FlagsChooseTargetsAndFlushing) {
  struct Row {
    bool show, log, flush, withFile;
    const char* console;
    const char* file;
    int consoleSyncs;
  };
  // Three outputs of each row: a text, a character and an integer.
  const Row rows[] = {
      {false, false, true, true, "", "", 0},      {true, false, true, true, "a:7", "", 3},
      {false, true, true, true, "", "a:7", 0},    {true, true, true, true, "a:7", "a:7", 3},
      {true, true, false, true, "a:7", "a:7", 0}, {true, true, true, false, "a:7", "", 3},
  };
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(i);
    std::string name = path(("f" + std::to_string(i++)).c_str());
    buf_.str("");
    buf_.syncs = 0;
    {
      th::outChannel ch(r.show, false, r.flush);
      ch.console = &console_;
      if (r.withFile) ch.openFile(name.c_str());
      // Set after openFile, which turns logging on; otherwise the row with log false and a visible
      // console would write to the file as well.
      ch.log = r.log;
      ch << "a" << ':' << 7;
      EXPECT_EQ(buf_.str(), r.console);
      // A flushing channel flushes after each <<, so the text, the character and the integer make
      // 3.
      EXPECT_EQ(buf_.syncs, r.consoleSyncs);
      // A flushed channel has its output on disk while the file is open.
      if (r.withFile && r.flush) {
        EXPECT_EQ(readFile(name), r.file);
      }
    }
    if (r.withFile) {
      EXPECT_EQ(readFile(name), r.file);
    }
  }
}

TEST_F(ChannelTest, UnflushedFileIsCompleteOnceTheChannelIsGone) {
  std::string name = path("seq");
  {
    th::outChannel ch(false, false, false);
    ch.openFile(name.c_str());
    ch << "0 1 2" << '\n';
    // The six characters still wait in the file stream's buffer, as nothing has flushed them yet.
    EXPECT_EQ(readFile(name), "");
  }
  EXPECT_EQ(readFile(name), "0 1 2\n");
}

TEST_F(ChannelTest, OpenFileTruncatesAndReplacesOwnFile) {
  std::string first = path("one"), second = path("two");
  { std::ofstream(first) << "old contents"; }
  th::outChannel ch(false, false, true);
  ch.openFile(first.c_str());
  EXPECT_TRUE(ch.log);
  EXPECT_FALSE(ch.fileShared);
  ch << "first";
  // Opening the second file must close the first, whose text is then complete and gets nothing
  // more.
  ch.openFile(second.c_str());
  ch << "second";
  EXPECT_EQ(readFile(first), "first");
  EXPECT_EQ(readFile(second), "second");
}

TEST_F(ChannelTest, UncreatableFileWarnsOnConsoleEvenWhenHidden) {
  std::string bad = path("no/such/folder/log.txt");
  th::outChannel ch(false, false, true);
  ch.console = &console_;
  ch.openFile(bad.c_str());
  EXPECT_EQ(buf_.str(),
            "WARNING: Can't create '" + bad + "'. Logging to a file has been turned off.\n");
  EXPECT_GE(buf_.syncs, 1);
  EXPECT_EQ(ch.file, nullptr);
  EXPECT_FALSE(ch.log);
  buf_.str("");
  ch << "lost";
  EXPECT_EQ(buf_.str(), "");
}

TEST_F(ChannelTest, ShareFileWritesIntoTheOwnersFileInOrder) {
  std::string name = path("log");
  th::outChannel owner(false, false, true);
  owner.openFile(name.c_str());
  {
    th::outChannel sharer(true, false, true);
    sharer.console = &console_;
    sharer.shareFile(owner);
    // Both channels use one stream object and so one write position, which keeps "a b c d" in the
    // order of output.
    EXPECT_EQ(sharer.file, owner.file);
    EXPECT_TRUE(sharer.fileShared);
    EXPECT_TRUE(sharer.log);
    owner << "a ";
    sharer << "b ";
    // Hiding the console leaves the log: --quiet with --log.
    sharer.show = false;
    sharer << "c ";
  }
  // The sharer's end does not close the owner's file.
  owner << "d";
  EXPECT_EQ(readFile(name), "a b c d");
  EXPECT_EQ(buf_.str(), "b ");
}

TEST_F(ChannelTest, ShareFileOfChannelWithoutFile) {
  std::string own = path("own");
  th::outChannel empty(false, false, true);
  th::outChannel ch(false, false, true);
  ch.openFile(own.c_str());
  ch << "kept";
  // Cleared by hand so that the check below shows that sharing from a channel without a file does
  // not turn logging on, as sharing an open one does.
  ch.log = false;
  ch.shareFile(empty);
  // Its own file was closed; the flags stay as they were.
  EXPECT_EQ(ch.file, nullptr);
  EXPECT_FALSE(ch.log);
  EXPECT_FALSE(ch.fileShared);
  EXPECT_EQ(readFile(own), "kept");
}

TEST_F(ChannelTest, SharingOwnFileKeepsIt) {
  std::string name = path("self");
  th::outChannel ch(false, false, true);
  ch.openFile(name.c_str());
  // Source and target are the same here, so closing its own file first, as in the test above,
  // would leave ch with nothing to write to.
  ch.shareFile(ch);
  ch << "still open";
  EXPECT_EQ(readFile(name), "still open");
  ch.fileShared = false;  // let the destructor close it
}

// The program's set-up of --log with a file that cannot be created: the
// channels that share the log receive no file and stay unlogged.
TEST_F(ChannelTest, FailedLogLeavesSharersWithoutFile) {
  th::outChannel log(false, false, true), msg(true, false, true), dbg(false, false, true);
  log.console = &console_;
  log.openFile(path("missing/log").c_str());
  log.fileShared = true;
  msg.shareFile(log);
  dbg.shareFile(log);
  for (th::outChannel* c : {&msg, &dbg}) {
    EXPECT_EQ(c->file, nullptr);
    EXPECT_FALSE(c->log);
  }
}

TEST_F(ChannelTest, ManipulatorsReachEveryTarget) {
  std::string name = path("m");
  th::outChannel ch(true, false, true);
  ch.console = &console_;
  ch.openFile(name.c_str());
  // A width holds for one output only, so each target has to receive setw itself: 345 gets nine
  // blanks before it and x three after it, on the console and in the file.
  ch << std::setw(12) << 345 << std::endl << std::left << std::setw(4) << "x" << '|';
  std::string expected = "         345\nx   |";
  EXPECT_EQ(buf_.str(), expected);
  EXPECT_EQ(readFile(name), expected);
}

TEST_F(ChannelTest, DecimalsAreWrittenInRoundToNearest) {
  th::outChannel ch(true, false, true);
  ch.console = &console_;
  // Rounding upward would turn the second number into -0.666666; the expected -0.666667 needs
  // round-to-nearest while the text is made.
  std::fesetround(FE_UPWARD);
  ch << 0.1 << ' ' << -2.0 / 3.0;
  // Read before the test itself goes back to nearest, to show that the channel restores the mode
  // its caller had set.
  const int after = std::fegetround();
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(buf_.str(), "0.1 -0.666667");
  EXPECT_EQ(after, FE_UPWARD);
}

// At the end of the process the global channels close their own files; an
// unflushed sequence file is then complete.
TEST_F(ChannelTest, GlobalSequenceFileIsCompleteAtExit) {
  // EXPECT_EXIT runs the block in a child process, so seqOut in this one gets no file and keeps
  // the defaults checked above. std::exit destroys the static objects in the child, which writes
  // out the buffered line before the parent reads it.
  std::string name = path("exit.seq");
  EXPECT_EXIT(
      {
        th::seqOut.openFile(name.c_str());
        th::seqOut << "collapse " << 3 << '\n';
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readFile(name), "collapse 3\n");
}

}  // namespace
