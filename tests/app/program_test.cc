// Runs the built program and compares its console, its exit status and its
// files with texts computed here: Q1, Q2 and F by a model of the two
// algorithms over the exact (rational) images of the Henon map.
#include <gmpxx.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/program_folder.h"
#include "tests/cubes/file_size_limit.h"
#include "tests/cubes/indexpair_model.h"

namespace {

namespace fs = std::filesystem;
using indexpairmodel::OrderedSet;
using indexpairmodel::Point;
using programrun::namesIn;
using programrun::readFile;

// The expected console texts start with this line, except where the program is to refuse its
// arguments without a banner.
const std::string banner = "VELDRA, ver. 0.01.\n";
const std::string helpText =
    "Call with: S.cub Q1.cub Q2.cub F.map.\n"
    "This is a demonstration program which computes an index pair for some\n"
    "example maps and saves the result to the given files as follows:\n"
    "Q1 contains P1\\P2, Q2 contains P2, and F contains the entire map\n"
    "computed while running the program (its domain contains P1).\n"
    "The set S is an initial guess for an isolated invariant set.\n"
    "Optional arguments:\n"
    "-P - use Vellmar's algorithm - the entire set S will be contained in Q1,\n"
    "-M - use Dastrel's definition of an index pair - o(S) must contain some\n"
    "isolated invariant set, or the constructed index pair may be empty,\n"
    "Note: The switches -P and -M are complementary, and -P is the default.\n"
    "-H - use the Henon map,\n"
    "-V2 - use the time-t map of the Vanderpol flow in the plane,\n"
    "-R2 - use the reversed time-t map of the Van der Pol flow in the plane,\n"
    "-V3, -R3 - as above, but for the vector field embedded in R^3,\n"
    "Note: The switches -H, -V?, -R? are complementary, and -H is the default.\n";
// Successful runs end with the first text and failed runs with the second. Neither has a trailing
// space, since isTimeLine adds it.
const std::string totalTime = "Total time used:";
const std::string abortedTime = "Aborted after:";

// Whether text is one time line "<message> c.cc sec (m.mmm min)." (with
// " out of w sec (v.v min)" before the full stop when the wall-clock time
// is longer).
bool isTimeLine(const std::string& text, const std::string& message) {
  // The position reached so far, shared by the lambdas below. Each of them moves it past what it
  // recognises, so the order of the calls in the conditions is the grammar of the line.
  std::size_t i = 0;
  // Moves on only when the whole of s stands at the position, so a failed try can be followed by
  // another. The position stays within the text, as compare requires.
  const auto literal = [&](const std::string& s) {
    if (text.compare(i, s.size(), s) != 0) return false;
    i += s.size();
    return true;
  };
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i > start;
  };
  // Accepts "12" and "0.05" but not "3." or ".5": once a full stop is taken, digits must follow
  // it.
  const auto decimal = [&] {
    const bool whole = digits();
    return whole && (!literal(".") || digits());
  };
  if (!literal(message + " ") || !decimal() || !literal(" sec (") || !decimal() || !literal(" min)"))
    return false;
  // The wall-clock part is optional, but once " out of " has matched the rest of it must match
  // too, because the position is not moved back.
  if (literal(" out of ") && !(digits() && literal(" sec (") && decimal() && literal(" min)")))
    return false;
  // Comparing with the size rejects text after the line feed, so the time line has to be the last
  // thing in the output.
  return literal(".\n") && i == text.size();
}

// The cubes [ceil(lo) - 1, floor(hi)]: the whole grid units strictly
// around the exact range, as outward rounding must give them.
std::pair<int, int> gridCubes(const mpq_class& lo, const mpq_class& hi) {
  mpz_class up, down;
  // GMP's ceiling and floor divisions also round the right way for negative numbers, where integer
  // division in C++ would truncate towards zero. For the range 63.978125 to 64.2 the result is
  // cubes 63 to 64; for the whole numbers 0 to 1 it is -1 to 1, as cubes that only touch the range
  // belong too.
  mpz_cdiv_q(up.get_mpz_t(), lo.get_num_mpz_t(), lo.get_den_mpz_t());
  mpz_fdiv_q(down.get_mpz_t(), hi.get_num_mpz_t(), hi.get_den_mpz_t());
  return {static_cast<int>(up.get_si()) - 1, static_cast<int>(down.get_si())};
}

// The image of cube c under (x, y) -> (1 - 7/5 x^2 + y/5, x), in grid
// units of 1/64: for u in [c0, c0 + 1], v in [c1, c1 + 1] the first
// coordinate is 64 + v/5 - 7 u^2 / 320, the second is u.
std::vector<Point> henonImage(const Point& c) {
  const mpz_class a = c[0], b = c[0] + 1;
  // Zero can be an end of [a, b] but never lies strictly inside, since the ends are consecutive
  // integers. The smaller end square is therefore the true minimum: c0 = -1 gives the squares 1
  // and 0.
  const mpz_class small = a * a < b * b ? a * a : b * b;
  const mpz_class large = a * a < b * b ? b * b : a * a;
  // The square is subtracted, so the large one belongs to the lower bound. For the cube (38,38)
  // the bounds are 71.6 - 7*1521/320 = 38.328125 and 71.8 - 7*1444/320 = 40.2125, which gridCubes
  // turns into 38 to 40.
  mpq_class lo = 64 + mpq_class(c[1], 5) - mpq_class(7 * large, 320);
  mpq_class hi = 64 + mpq_class(c[1] + 1, 5) - mpq_class(7 * small, 320);
  lo.canonicalize();
  hi.canonicalize();
  const auto [x0, x1] = gridCubes(lo, hi);
  // Both ends are whole numbers, so this range is always the three cubes c0 - 1, c0 and c0 + 1.
  const auto [y0, y1] = gridCubes(mpq_class(c[0]), mpq_class(c[0] + 1));
  std::vector<Point> cubes;
  // The first coordinate runs fastest. The order matters, because the images are printed in the
  // map file and compared byte for byte.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) cubes.push_back({x, y});
  return cubes;
}

std::string cubeText(const Point& p) {
  return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + ")";
}

// An empty set gives an empty text without a count line. One cube gives "; 1 element." in the
// singular, followed by the cube on its own line.
std::string cubeFile(const OrderedSet& s) {
  if (!s.size()) return "";
  std::string text = "; " + std::to_string(s.size()) + (s.size() == 1 ? " element.\n" : " elements.\n");
  for (const Point& p : s.items) text += cubeText(p) + "\n";
  return text;
}

// The entries of domain and images with the same index belong together. A line looks like "(1,2)
// -> {(3,4) (5,6)}", with single spaces between the cubes and none at the ends.
std::string mapFile(const indexpairmodel::LazyMap& F) {
  std::string text;
  for (std::size_t i = 0; i < F.domain.size(); ++i) {
    text += cubeText(F.domain[i]) + " -> {";
    for (std::size_t j = 0; j < F.images[i].size(); ++j)
      text += (j ? " " : "") + cubeText(F.images[i][j]);
    text += "}\n";
  }
  return text;
}

// The temporary stream is closed at the end of the statement, so the text is in the file before a
// program run reads it. Binary mode keeps the line feeds as given.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

using programrun::Outcome;

// Each test works in a fresh folder of its own.
class Program : public programrun::FolderTest {
 protected:
  Outcome run(const std::vector<std::string>& args) const {
    // The arguments are put between single quotes for the shell, so they must not contain a single
    // quote themselves.
    return programrun::runInFolder(dir, "", VELDRA_PROGRAM, args);
  }
  // A file that does not exist also reads as an empty string, so a test that expects an empty file
  // has to ask exists as well.
  std::string file(const std::string& name) const { return readFile(dir / name); }
  // Follows symbolic links, so a link whose target is missing counts as absent.
  bool exists(const std::string& name) const { return fs::exists(dir / name); }
};

// What the console shows before the time line, the three files, for the
// model's run of one algorithm on the cubes of S.
struct Expected {
  std::string console, q1, q2, f;
};

// Builds the texts in the order the program prints them. The cubes must come in the order of the
// input file, because the order of a set shows in the output files.
Expected expectedRun(const std::vector<Point>& cubes, const std::string& sName, bool isolation) {
  OrderedSet S;
  for (const Point& p : cubes) S.include(p);
  // Starts with no computed images; the algorithm fills it as it asks for them. Its domain and the
  // map text may therefore be read only after the run of the model.
  indexpairmodel::LazyMap F{henonImage, {}, {}};
  Expected e;
  e.console = banner + "Using " + (isolation ? "Dastrel's index pair definition" : "Vellmar's algorithm") +
              " for Henon.\nReading S from '" + sName + "'... " + std::to_string(S.size()) + " cubes.\n";
  OrderedSet q1, q2;
  if (isolation) {
    const indexpairmodel::IsolationRun r = indexpairmodel::isolation(F, S);
    e.console += indexpairmodel::isolationMessages(S.size(), r, true);
    q1 = r.q1;
    q2 = r.q2;
  } else {
    const indexpairmodel::GrowthRun r = indexpairmodel::growth(F, S);
    e.console += indexpairmodel::growthMessages(S.size(), r, true);
    q1 = r.q1;
    q2 = r.q2;
  }
  // The console says "cubes" for a count of one too, unlike the first line of a cube file.
  e.console += "There are " + std::to_string(q1.size()) + " cubes in Q1 and " +
               std::to_string(q2.size()) + " cubes in Q2.\nThe map was computed on " +
               std::to_string(F.domain.size()) + " cubes.\n";
  e.q1 = cubeFile(q1);
  e.q2 = cubeFile(q2);
  e.f = mapFile(F);
  return e;
}

// The text before the final time line, and whether that line matches.
void expectEndsWithTimeLine(const std::string& out, const std::string& before, const std::string& message) {
  // Without this check substr would throw on an output shorter than the expected text. A failure
  // here leaves this helper only, and the calling test goes on.
  ASSERT_GE(out.size(), before.size()) << out;
  EXPECT_EQ(out.substr(0, before.size()), before);
  EXPECT_TRUE(isTimeLine(out.substr(before.size()), message)) << out.substr(before.size());
}

// Lists the block row by row with x running fastest, the same order in which block.cub names its
// cubes.
std::vector<Point> block(int x0, int x1, int y0, int y1) {
  std::vector<Point> cubes;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) cubes.push_back({x, y});
  return cubes;
}

// The cubes of the bundled example, read here with a reader of its simple
// form: comment lines and one "(x,y)" per line.
std::vector<Point> exampleCubes(const fs::path& p) {
  std::ifstream in(p);
  std::vector<Point> cubes;
  std::string line;
  while (std::getline(in, line)) {
    int x, y;
    if (line.empty() || line[0] == ';') continue;
    // A line of another form fails the test instead of being skipped; otherwise the model would
    // work on fewer cubes than the program.
    if (std::sscanf(line.c_str(), "(%d,%d)", &x, &y) == 2) cubes.push_back({x, y});
    else ADD_FAILURE() << line;
  }
  return cubes;
}

fs::path sourceDir() { return programrun::sourceDir(VELDRA_PROGRAM); }

TEST_F(Program, HenonIndexPairsAgreeWithTheModelByteForByte) {
  const fs::path example = sourceDir() / "examples" / "henon.cub";
  ASSERT_TRUE(fs::exists(example));
  // Copied into the test's folder so that the program can be given the bare name, which the
  // console text repeats.
  fs::copy_file(example, dir / "henon.cub");
  const std::vector<Point> exampleSet = exampleCubes(example);
  ASSERT_GT(exampleSet.size(), 100u);
  // One cube at the fixed point, a block around it, the example near the
  // attractor (whose growth writes the progress counter).
  writeFile(dir / "one.cub", "(38,38)\n");
  // Writes the 15 cubes of block(36, 40, 36, 38) in three notations, brackets, bare numbers and
  // parentheses, so the reader has to take them all as the same kind of cube.
  writeFile(dir / "block.cub", "[36 36] [37 36] [38 36] [39 36] [40 36]\n36 37\n37 37\n38 37\n39 37\n40 37\n"
                               "(36,38) (37,38) (38,38) (39,38) (40,38)\n");
  struct Case {
    std::string s;
    std::vector<Point> cubes;
    std::vector<std::string> switches;
  };
  const Case cases[] = {
      {"one.cub", {{38, 38}}, {}},
      {"one.cub", {{38, 38}}, {"-M"}},
      {"block.cub", block(36, 40, 36, 38), {"-P", "-H"}},
      {"block.cub", block(36, 40, 36, 38), {"-H", "-M"}},
      {"henon.cub", exampleSet, {"-P"}},
      {"henon.cub", exampleSet, {"-M"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s + (c.switches.empty() ? "" : " " + c.switches.back()));
    // Looks at the last switch only, so a case meant for this algorithm has to end its list with
    // "-M".
    const bool isolation = !c.switches.empty() && c.switches.back() == "-M";
    const Expected e = expectedRun(c.cubes, c.s, isolation);
    std::vector<std::string> args = c.switches;
    args.insert(args.end(), {c.s, "q1.cub", "q2.cub", "f.map"});
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    expectEndsWithTimeLine(r.out, e.console, totalTime);
    EXPECT_EQ(file("q1.cub"), e.q1);
    EXPECT_EQ(file("q2.cub"), e.q2);
    EXPECT_EQ(file("f.map"), e.f);
  }
}

TEST_F(Program, EmptySetGivesEmptyFiles) {
  writeFile(dir / "s.cub", "; nothing here\n");
  // An earlier file that must be emptied, not left in place because there is nothing to write.
  writeFile(dir / "q1.cub", "old contents\n");
  const std::string growth =
      "Computing the map on Q1 (0 cubes)... 0 cubes added to Q2.\n"
      "Increasing Q1 and Q2 until F(Q2) is disjoint from Q1... 0 analyzed.\n";
  // The backspaces take the cursor back over "(computing)", so on a terminal the count replaces
  // it.
  const std::string isolation =
      "Starting with 0 cubes in S_0, 0 cubes in N.\n"
      "S := Inv(N)... (computing)\b\b\b\b\b\b\b\b\b\b\b0 cubes; o(S) has 0 cubes.\n";
  for (const auto& [algorithm, name, text] :
       {std::tuple{"-P", "Vellmar's algorithm", growth}, {"-M", "Dastrel's index pair definition", isolation}}) {
    // The switch stands between the file names here, so the program has to sort switches from
    // names wherever they appear.
    const Outcome r = run({"s.cub", "q1.cub", algorithm, "q2.cub", "f.map"});
    EXPECT_EQ(r.status, 0);
    expectEndsWithTimeLine(r.out,
                           banner + "Using " + name + " for Henon.\nReading S from 's.cub'... 0 cubes.\n" +
                               text + "There are 0 cubes in Q1 and 0 cubes in Q2.\n"
                                      "The map was computed on 0 cubes.\n",
                           totalTime);
    for (const char* f : {"q1.cub", "q2.cub", "f.map"}) {
      EXPECT_TRUE(exists(f)) << f;
      EXPECT_EQ(file(f), "") << f;
    }
  }
}

TEST_F(Program, HelpTextAndArgumentErrors) {
  // Besides plain requests for help these are calls with no arguments, with three names instead of
  // four, and with a switch given twice. The last one shows that "-hx" counts as a help request
  // even beside four names.
  const std::vector<std::vector<std::string>> helpCalls = {
      {}, {"-h"}, {"-help"}, {"-?"}, {"--help"}, {"s", "q1", "q2"},
      {"-H", "-H", "s", "q1", "q2", "f"}, {"s", "q1", "q2", "f", "-hx"},
  };
  for (const auto& args : helpCalls) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 1) << args.size();
    EXPECT_EQ(r.out, banner + helpText) << args.size();
    EXPECT_EQ(r.err, "");
  }
  EXPECT_FALSE(exists("q1"));

  // An unknown switch: no banner; with all four names a pointer to the
  // help, without them the help itself.
  Outcome r = run({"s", "q1", "q2", "f", "-x"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "Call with '--help' for help.\n");
  // The wording of the complaint is left open; it only has to appear on the error stream.
  EXPECT_NE(r.err, "");
  r = run({"s", "-x"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, helpText);
  EXPECT_NE(r.err, "");
  EXPECT_FALSE(exists("q1"));
}

TEST_F(Program, LogFileHoldsTheHeaderAndEveryMessage) {
  writeFile(dir / "s.cub", "(38,38)\n");
  const Outcome r = run({"s.cub", "q1", "q2", "f", "--comp", "lab1", "--log", "run.log", "--seq", "run.seq"});
  EXPECT_EQ(r.status, 0);
  const Expected e = expectedRun({{38, 38}}, "s.cub", false);
  expectEndsWithTimeLine(r.out, e.console, totalTime);
  const std::string log = file("run.log");
  // The header repeats the command line with single spaces and without the shell's quotes,
  // starting with the path by which the program was called.
  const std::string header = std::string(VELDRA_PROGRAM) +
                             " s.cub q1 q2 f --comp lab1 --log run.log --seq run.seq\n\nRunning on lab1. ";
  ASSERT_EQ(log.substr(0, header.size()), header);
  // "Start time: " and the 24 characters of a date such as
  // "Mon Dec 21 14:36:14 2026", its line feed and one more.
  const std::string rest = log.substr(header.size());
  // 38 is 12 characters of label, 24 of date and 2 line feeds. With fewer, the substr calls below
  // could throw.
  ASSERT_GE(rest.size(), 38u);
  EXPECT_EQ(rest.substr(0, 12), "Start time: ");
  // In a date of this form the colons of the time stand at offsets 13 and 16, so the layout can be
  // checked without knowing the time.
  EXPECT_EQ(rest.substr(12 + 13, 1) + rest.substr(12 + 16, 1), "::") << rest;
  EXPECT_EQ(rest.substr(36, 2), "\n\n") << rest;
  // The console and the log receive the same messages, the time line too.
  EXPECT_EQ(rest.substr(38), r.out);
  EXPECT_TRUE(exists("run.seq"));
  // The file is created although this run leaves nothing in it.
  EXPECT_EQ(file("run.seq"), "");

  // Without --comp the start time follows the empty line at once.
  run({"s.cub", "q1", "q2", "f", "--logplain.log"});
  const std::string plain = file("plain.log");
  // Here the value is joined to its switch, "--logplain.log". Position 0 means that the log begins
  // with this text.
  EXPECT_EQ(plain.find(std::string(VELDRA_PROGRAM) + " s.cub q1 q2 f --logplain.log\n\nStart time: "), 0u)
      << plain;
}

TEST_F(Program, ALogOrSequenceFileThatIsSIsRefusedBeforeItIsOpened) {
  const std::string cubes = "(38,38)\n";
  writeFile(dir / "s.cub", cubes);
  // Two names of one file with no link to follow: comparing the path texts, or resolving symbolic
  // links, would not reveal that they are the same.
  fs::create_hard_link(dir / "s.cub", dir / "same.cub");
  struct Case {
    std::vector<std::string> args;
    std::string complaint;
  };
  const Case cases[] = {
      {{"--log", "s.cub"}, "The log file 's.cub' is the file S ('s.cub'); it is not opened.\n"},
      // Another name of the same file.
      {{"--log", "./same.cub"}, "The log file './same.cub' is the file S ('s.cub'); it is not opened.\n"},
      {{"--seq", "s.cub"}, "The sequence file 's.cub' is the file S ('s.cub'); it is not opened.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    std::vector<std::string> args = {"s.cub", "q1", "q2", "f"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "Call with '--help' for help.\n");
    EXPECT_EQ(r.err, c.complaint);
    // The unchanged text shows that the refusal came before the file was opened for writing.
    EXPECT_EQ(file("s.cub"), cubes);
    EXPECT_FALSE(exists("q1"));
  }
  // A help request stays one, and the file is still not opened.
  const Outcome help = run({"s.cub", "--log", "s.cub", "-h"});
  EXPECT_EQ(help.status, 1);
  EXPECT_EQ(file("s.cub"), cubes);
}

TEST_F(Program, TwoArgumentsThatNameOneFileAreRefusedBeforeAnythingIsWritten) {
  const std::string cubes = "(38,38)\n";
  writeFile(dir / "s.cub", cubes);
  writeFile(dir / "old.q", "old\n");
  fs::create_symlink("old.q", dir / "link.q");
  // The target does not exist yet, but writing through this link would create target.q, so the two
  // names have to be recognised as one file.
  fs::create_symlink("target.q", dir / "dangling.q");
  fs::create_directory(dir / "sub");
  struct Case {
    std::vector<std::string> args;
    std::string complaint;
  };
  // Each complaint names a file and the earlier argument it coincides with. With "q" given three
  // times, Q2 and F are both reported against Q1, and F is not reported a second time against Q2.
  const Case cases[] = {
      {{"s.cub", "s.cub", "q2", "f"}, "The file Q1 's.cub' is the file S ('s.cub').\n"},
      {{"s.cub", "q", "q", "q"}, "The file Q2 'q' is the file Q1 ('q').\nThe file F 'q' is the file Q1 ('q').\n"},
      {{"--log", "out.q1", "s.cub", "out.q1", "q2", "f"},
       "The log file 'out.q1' is the file Q1 ('out.q1'); it is not opened.\n"},
      // Names of one file that does not exist yet.
      {{"s.cub", "q", "./q", "f"}, "The file Q2 './q' is the file Q1 ('q').\n"},
      {{"s.cub", "q1", "sub/../q", "q"}, "The file F 'q' is the file Q2 ('sub/../q').\n"},
      {{"s.cub", "dangling.q", "q2", "target.q"}, "The file F 'target.q' is the file Q1 ('dangling.q').\n"},
      // An existing file under two names.
      {{"s.cub", "old.q", "link.q", "f"}, "The file Q2 'link.q' is the file Q1 ('old.q').\n"},
      // A refused sequence file is not opened; a log file apart from the
      // others is written as for any argument error.
      {{"s.cub", "q1", "q2", "f", "--seq", "./f", "--log", "run.log"},
       "The sequence file './f' is the file F ('f'); it is not opened.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complaint);
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "Call with '--help' for help.\n");
    EXPECT_EQ(r.err, c.complaint);
    EXPECT_EQ(file("s.cub"), cubes);
    EXPECT_EQ(file("old.q"), "old\n");
    // The list includes target.q, which would appear if something were written through the
    // dangling link.
    for (const char* f : {"q", "q1", "q2", "f", "out.q1", "target.q"}) EXPECT_FALSE(exists(f)) << f;
  }
  // The last case is the one that names run.log, so the log is read after the loop.
  EXPECT_TRUE(file("run.log").ends_with("Call with '--help' for help.\n")) << file("run.log");

  // A null device named twice stores nothing that could be overwritten.
  const Outcome r = run({"s.cub", "q1", "/dev/null", "/dev/null"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(file("q1"), expectedRun({{38, 38}}, "s.cub", false).q1);
}

TEST_F(Program, OneBlockDeviceNamedTwiceIsRefused) {
  writeFile(dir / "s.cub", "(38,38)\n");
  // A node of a block device number that no driver serves: no run could
  // write to it, whatever the program decides.
  if (mknod((dir / "disk").c_str(), S_IFBLK | 0600, makedev(240, 0)) != 0)
    GTEST_SKIP() << "block device nodes cannot be made here";
  fs::create_symlink("disk", dir / "link");
  const Outcome r = run({"s.cub", "q1", "disk", "link"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "Call with '--help' for help.\n");
  EXPECT_EQ(r.err, "The file F 'link' is the file Q2 ('disk').\n");
  EXPECT_FALSE(exists("q1"));
}

TEST_F(Program, QuietHidesTheConsoleButNotTheLog) {
  // The example is used because its run is long enough to write the progress counter, which a
  // single cube might not show.
  fs::copy_file(sourceDir() / "examples" / "henon.cub", dir / "s.cub");
  Outcome r = run({"--quiet", "s.cub", "q1", "q2", "f"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");  // also no progress counter and no time line
  EXPECT_NE(file("q1"), "");

  r = run({"--quiet", "s.cub", "q1", "q2", "f", "--log", "run.log"});
  EXPECT_EQ(r.out, "");
  const std::string log = file("run.log");
  EXPECT_NE(log.find(banner + "Using Vellmar's algorithm for Henon.\n"), std::string::npos);
  // The counter and the "(computing)" note are taken back with backspaces, so a log without any
  // holds neither.
  EXPECT_EQ(log.find('\b'), std::string::npos);
  const std::size_t last = log.rfind("Total time used: ");
  // substr would throw on npos, so the test has to stop here if the time line is absent.
  ASSERT_NE(last, std::string::npos);
  EXPECT_TRUE(isTimeLine(log.substr(last), totalTime));

  // A log file that cannot be created is reported even with --quiet.
  r = run({"--quiet", "s.cub", "q1", "q2", "f", "--log", "missing/run.log"});
  // The run itself goes on without the log, so the warning does not change the exit status.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "WARNING: Can't create 'missing/run.log'. Logging to a file has been turned off.\n");
}

TEST_F(Program, FailuresOfTheRunEndWithMinusOne) {
  writeFile(dir / "s.cub", "(38,38)\n");
  writeFile(dir / "bad.cub", "(38,38)\n; a comment\n(3,x)\n");
  const std::string dim2 = "ERROR: The RIGO library must be compiled with DIM=2.\n";
  writeFile(dir / "s3.cub", "(1,2,3)\n");
  // The line stays unfinished because the failure comes while the first image is computed; the
  // error text then follows directly after the dots.
  const std::string growing = "Reading S from 's.cub'... 1 cubes.\nComputing the map on Q1 (1 cubes)... ";
  const std::string isolating =
      "Reading S from 's.cub'... 1 cubes.\nStarting with 1 cubes in S_0, 9 cubes in N.\n"
      "S := Inv(N)... (computing)\b\b\b\b\b\b\b\b\b\b\b";
  struct Case {
    std::vector<std::string> args;
    std::string console;
  };
  // The cases are ordered by how far a run gets: first failures in the map, then a dimension that
  // does not suit the map, then files that cannot be read. "-V" and "-R" without a digit must
  // behave like "-V2" and "-R2".
  const Case cases[] = {
      {{"-V2", "s.cub"}, "Using Vellmar's algorithm for Vanderpol.\n" + growing + dim2},
      {{"-V", "s.cub"}, "Using Vellmar's algorithm for Vanderpol.\n" + growing + dim2},
      {{"-R2", "s.cub"}, "Using Vellmar's algorithm for Reversed Vanderpol.\n" + growing + dim2},
      {{"-M", "-R", "s.cub"}, "Using Dastrel's index pair definition for Reversed Vanderpol.\n" + isolating + dim2},
      // A box function must not read coordinates a cube does not have.
      {{"-V3", "s.cub"},
       "Using Vellmar's algorithm for Vanderpol 3D.\nReading S from 's.cub'... 1 cubes.\n"
       "ERROR: The map Vanderpol 3D works on cubes of dimension 3; S holds cubes of dimension 2.\n"},
      {{"-M", "-R3", "s.cub"},
       "Using Dastrel's index pair definition for Reversed Vanderpol 3D.\nReading S from 's.cub'... 1 cubes.\n"
       "ERROR: The map Reversed Vanderpol 3D works on cubes of dimension 3; S holds cubes of dimension 2.\n"},
      {{"s3.cub"},
       "Using Vellmar's algorithm for Henon.\nReading S from 's3.cub'... 1 cubes.\n"
       "ERROR: The map Henon works on cubes of dimension 2; S holds cubes of dimension 3.\n"},
      {{"absent.cub"},
       "Using Vellmar's algorithm for Henon.\nReading S from 'absent.cub'... "
       "ERROR: Cannot open the file 'absent.cub' for reading.\n"},
      {{"."},
       "Using Vellmar's algorithm for Henon.\nReading S from '.'... "
       "ERROR: Cannot read the file '.'.\n"},
      {{"bad.cub"},
       "Using Vellmar's algorithm for Henon.\nReading S from 'bad.cub'... "
       "ERROR: Unable to read a cube: Dimension too high. File 'bad.cub', line 3.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"q1", "q2", "f"});
    const Outcome r = run(args);
    // An exit status keeps only the low eight bits, so -1 arrives as 255.
    EXPECT_EQ(r.status, 255);
    expectEndsWithTimeLine(r.out, banner + c.console, abortedTime);
    for (const char* f : {"q1", "q2", "f"}) EXPECT_FALSE(exists(f)) << f;
  }
}

TEST_F(Program, OutputFilesThatCannotBeWrittenAreNamedBeforeTheRun) {
  writeFile(dir / "s.cub", "(38,38)\n");
  fs::create_directory(dir / "sub");
  fs::create_symlink("missing/q", dir / "dangling");
  struct Case {
    std::vector<std::string> outputs;
    std::string message;
  };
  // When several outputs are unusable, one message names them all in argument order. The trailing
  // slash of "new/" makes it the name of a folder, which cannot be written as a file.
  const Case cases[] = {
      {{"missing/q1", "q2", "f"}, "Cannot write the file 'missing/q1'."},
      {{"q1", "sub", "missing/f"}, "Cannot write the file 'sub'. Cannot write the file 'missing/f'."},
      {{"q1", "q2", "new/"}, "Cannot write the file 'new/'."},
      // A link to a file in a folder that does not exist.
      {{"dangling", "q2", "f"}, "Cannot write the file 'dangling'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"s.cub"};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 255);
    // There is no "Reading S" line between the algorithm and the error, so the outputs must be
    // checked before the input is read.
    expectEndsWithTimeLine(r.out, banner + "Using Vellmar's algorithm for Henon.\nERROR: " + c.message + "\n",
                           abortedTime);
    for (const char* f : {"q1", "q2", "f", "new", "missing"}) EXPECT_FALSE(exists(f)) << f;
    // Trying whether a file can be written must leave nothing behind in the folder.
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
  }
}

TEST_F(Program, AnOutputThatFailsAtTheEndIsNamedAndNoneTakesItsName) {
  writeFile(dir / "s.cub", "(38,38)\n");
  const Expected e = expectedRun({{38, 38}}, "s.cub", false);
  // A device that is always full, written in place after the others are
  // complete: they are removed, and the earlier F stays.
  writeFile(dir / "f", "old f\n");
  const Outcome r = run({"s.cub", "q1", "/dev/full", "f"});
  EXPECT_EQ(r.status, 255);
  expectEndsWithTimeLine(r.out, e.console + "ERROR: Cannot write the file '/dev/full'.\n", abortedTime);
  EXPECT_FALSE(exists("q1"));
  EXPECT_EQ(file("f"), "old f\n");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"f", "s.cub"}));
}

TEST_F(Program, AFullDiskLeavesTheEarlierFilesAsTheyWere) {
  const fs::path example = sourceDir() / "examples" / "henon.cub";
  fs::copy_file(example, dir / "s.cub");
  const Expected e = expectedRun(exampleCubes(example), "s.cub", false);
  ASSERT_GT(e.q1.size(), 8192u);
  ASSERT_GT(e.f.size(), 8192u);
  ASSERT_LT(e.q2.size(), 8192u);
  for (const char* f : {"q1", "q2", "f"}) writeFile(dir / f, std::string("old ") + f + "\n");
  Outcome r;
  {
    filetest::fileSizeLimit limit(8192);
    ASSERT_TRUE(limit.ok);
    r = run({"s.cub", "q1", "q2", "f"});
  }
  EXPECT_EQ(r.status, 255);
  expectEndsWithTimeLine(r.out, e.console + "ERROR: Cannot write the file 'q1'. Cannot write the file 'f'.\n",
                         abortedTime);
  // Q2 was written whole, but it belongs with the others.
  for (const char* f : {"q1", "q2", "f"}) EXPECT_EQ(file(f), std::string("old ") + f + "\n") << f;
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"f", "q1", "q2", "s.cub"}));
}

}  // namespace
