/*
 * Checks how a list of argument units reads a command line: which unit takes which word, what
 * lands in the bound variables, what is complained about and what is returned. Argv supplies the
 * words, ProgramArgs and ValueArgs bind units to their own members, and the table tests compare
 * one parse per row. In these cases the result is 0 without errors, minus the number of errors
 * otherwise, and 1 once a help unit is reached. Text variables point into the Argv's characters,
 * so it must outlive their last use. Other tests print, revert, shrink and grow a list.
 */
#include "cubes/arguments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace th = tessel::homology;
using th::argelement;
using th::arglist;
using th::argunit;

namespace {

// Argument strings that stay alive with the object; the program's name first.
class Argv {
 public:
  // The pointers are taken after the program's name is inserted, since the insertion moves the
  // strings. words_ must not change afterwards, or ptrs_ would point to characters that are gone
  // or have moved.
  explicit Argv(std::vector<std::string> words) : words_(std::move(words)) {
    words_.insert(words_.begin(), "veldra");
    for (std::string& w : words_) ptrs_.push_back(w.data());
    ptrs_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return ptrs_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> ptrs_;
};

std::string text(const char* s) { return s ? std::string("'") + s + "'" : "null"; }

// The program's 22 argument units, in the program's order.
struct ProgramArgs {
  char *s = nullptr, *q1 = nullptr, *q2 = nullptr, *f = nullptr;
  int algorithm = 0, map = 0;
  char* help[4] = {};
  char *comp = nullptr, *log = nullptr, *seq = nullptr;
  bool quiet = false, debug = false;
  arglist list;

  ProgramArgs() {
    // A null name makes a unit for plain words. The words go to these four in the order in which
    // the units were added.
    addValueArg(list, nullptr, s);
    addValueArg(list, nullptr, q1);
    addValueArg(list, nullptr, q2);
    addValueArg(list, nullptr, f);
    // Both switches share one variable, so the later one in the command line decides: -M -P gives
    // 0, -P -M gives 1.
    addSwitchArg(list, "M", algorithm, 1);
    addSwitchArg(list, "P", algorithm, 0);
    // This unit comes before the help unit of the same name, so the first -H chooses map 0 and a
    // second one asks for help.
    addSwitchArg(list, "H", map, 0);
    // Names match as prefixes and the first free unit wins, so V2 and V3 must precede V, and R2
    // and R3 must precede R. With V first, -V3 would store 1 instead of 2.
    addSwitchArg(list, "V2", map, 1);
    addSwitchArg(list, "V3", map, 2);
    addSwitchArg(list, "R2", map, 3);
    addSwitchArg(list, "R3", map, 4);
    addSwitchArg(list, "V", map, 1);
    addSwitchArg(list, "R", map, 3);
    const char* helpNames[4] = {"?", "h", "H", "-help"};
    for (int i = 0; i < 4; ++i) {
      auto* u = new argunit<char*>(helpNames[i], help[i]);
      // Reaching a unit with the help flag ends the analysis with 1. Its variable is not written,
      // so help[] stays null.
      u->setFlags(argelement::isSwitch | argelement::help);
      list.append(u);
    }
    // The word's first dash is not part of the name, so the name -comp answers to --comp.
    list.append(new argunit<char*>("-comp", comp));
    list.append(new argunit<char*>("-log", log));
    list.append(new argunit<char*>("-seq", seq));
    for (auto [name, var] : {std::pair{"-quiet", &quiet}, std::pair{"-debug", &debug}}) {
      // The third argument is what the unit stores when it is met. As a switch it reads no value,
      // so --quietly also sets true.
      auto* u = new argunit<bool>(name, *var, true);
      u->setFlags(argelement::isSwitch);
      list.append(u);
    }
  }
};

struct Case {
  std::vector<std::string> words = {};
  int rc = 0;
  std::string complaints = {};
  const char *s = nullptr, *q1 = nullptr, *q2 = nullptr, *f = nullptr;
  int algorithm = 0, map = 0;
  const char *comp = nullptr, *log = nullptr, *seq = nullptr;
  bool quiet = false, debug = false;
};

// In --computer the unit -comp matches and uter is left as its value. For --comp followed by a
// lone dash, the dash is not taken as a value and is then analysed by itself: two errors, -2. In
// --seq f --seq g the second --seq finds its unit filled, so it is unrecognized and g goes to the
// first word unit, s.
const Case programCases[] = {
    {.words = {}},
    {.words = {"s.cub", "q1.cub", "q2.cub", "f.map"},
     .s = "s.cub", .q1 = "q1.cub", .q2 = "q2.cub", .f = "f.map"},
    {.words = {"a", "-M", "b", "-V3", "c", "d"},
     .s = "a", .q1 = "b", .q2 = "c", .f = "d", .algorithm = 1, .map = 2},
    {.words = {"-M", "-P"}, .algorithm = 0},
    {.words = {"-P", "-M"}, .algorithm = 1},
    {.words = {"-R3"}, .map = 4},
    {.words = {"-R2"}, .map = 3},
    {.words = {"-R"}, .map = 3},
    {.words = {"-V"}, .map = 1},
    {.words = {"-V3", "-H"}, .map = 0},
    // Prefix matching: the second -V2 reaches "V", -Vx too; a third is lost.
    {.words = {"-V2", "-V2", "-V2"}, .rc = -1,
     .complaints = "Unrecognized argument no. 3: '-V2'.\n", .map = 1},
    {.words = {"-Vx"}, .map = 1},
    {.words = {"-R3", "-M5"}, .algorithm = 1, .map = 4},
    // A switch uses up nothing after it.
    {.words = {"-M", "a"}, .s = "a", .algorithm = 1},
    // Help: the second -H, -h and every word beginning with it, -?, --help.
    {.words = {"-V3", "-H", "-H", "a"}, .rc = 1, .map = 0},
    {.words = {"-h"}, .rc = 1},
    {.words = {"-help"}, .rc = 1},
    {.words = {"-hx"}, .rc = 1},
    {.words = {"-?"}, .rc = 1},
    {.words = {"--help"}, .rc = 1},
    // Help after errors: the complaints are out, the rest is not analysed.
    {.words = {"-X", "-h", "a"}, .rc = 1, .complaints = "Unrecognized argument no. 1: '-X'.\n"},
    // Values from the rest of the word or from the next word.
    {.words = {"--logrun.txt"}, .log = "run.txt"},
    {.words = {"--log", "run.txt", "a"}, .s = "a", .log = "run.txt"},
    {.words = {"--computer"}, .comp = "uter"},
    {.words = {"--comp", "lab1"}, .comp = "lab1"},
    {.words = {"--seq", "-5"}, .seq = "-5"},
    {.words = {"--comp", "-"}, .rc = -2,
     .complaints = "The value for argument no. 1: '--comp' is missing.\n"
                   "Unrecognized argument no. 2: '-'.\n"},
    {.words = {"--log"}, .rc = -1,
     .complaints = "The value for argument no. 1: '--log' is missing.\n"},
    {.words = {"--log", "--quiet"}, .rc = -1,
     .complaints = "The value for argument no. 1: '--log' is missing.\n", .quiet = true},
    {.words = {"--comp", "--log", "x"}, .rc = -1,
     .complaints = "The value for argument no. 1: '--comp' is missing.\n", .log = "x"},
    // "-" and a digit is never a plain word.
    {.words = {"-5"}, .rc = -1, .complaints = "Unrecognized argument no. 1: '-5'.\n"},
    {.words = {"a", "-5", "b"}, .rc = -1, .complaints = "Unrecognized argument no. 2: '-5'.\n",
     .s = "a", .q1 = "b"},
    // An empty word reaches the first free word unit and takes the next word.
    {.words = {"", "x", "y"}, .s = "x", .q1 = "y"},
    {.words = {"", "-M"}, .rc = -1,
     .complaints = "The value for argument no. 1: '' is missing.\n", .algorithm = 1},
    {.words = {"a", "b", "c", "d", "e"}, .rc = -1,
     .complaints = "Unrecognized argument no. 5: 'e'.\n",
     .s = "a", .q1 = "b", .q2 = "c", .f = "d"},
    {.words = {"-X", "-Y", "a"}, .rc = -2,
     .complaints = "Unrecognized argument no. 1: '-X'.\nUnrecognized argument no. 2: '-Y'.\n",
     .s = "a"},
    {.words = {"--seq", "f", "--seq", "g"}, .rc = -1,
     .complaints = "Unrecognized argument no. 3: '--seq'.\n", .s = "g", .seq = "f"},
    {.words = {"--quiet", "--debug"}, .quiet = true, .debug = true},
    {.words = {"--quietly"}, .quiet = true},
    {.words = {"--quiet", "--quiet"}, .rc = -1,
     .complaints = "Unrecognized argument no. 2: '--quiet'.\n", .quiet = true},
};

TEST(ParseCommandLine, ProgramUnits) {
  for (const Case& c : programCases) {
    std::string line;
    for (const std::string& w : c.words) line += "[" + w + "]";
    SCOPED_TRACE(line);
    // Units stay filled after a parse, so each case needs its own set.
    ProgramArgs p;
    Argv args(c.words);
    std::ostringstream err;
    EXPECT_EQ(p.list.parseCommandLine(args.argc(), args.argv(), err), c.rc);
    EXPECT_EQ(err.str(), c.complaints);
    EXPECT_EQ(text(p.s), text(c.s));
    EXPECT_EQ(text(p.q1), text(c.q1));
    EXPECT_EQ(text(p.q2), text(c.q2));
    EXPECT_EQ(text(p.f), text(c.f));
    EXPECT_EQ(p.algorithm, c.algorithm);
    EXPECT_EQ(p.map, c.map);
    EXPECT_EQ(text(p.comp), text(c.comp));
    EXPECT_EQ(text(p.log), text(c.log));
    EXPECT_EQ(text(p.seq), text(c.seq));
    EXPECT_EQ(p.quiet, c.quiet);
    EXPECT_EQ(p.debug, c.debug);
    for (char* h : p.help) EXPECT_EQ(h, nullptr);
  }
}

TEST(ParseCommandLine, TextValuesAreTheArgumentsOwnCharacters) {
  ProgramArgs p;
  Argv args({"s.cub", "--logrun.txt"});
  std::ostringstream err;
  ASSERT_EQ(p.list.parseCommandLine(args.argc(), args.argv(), err), 0);
  // Comparing char* values compares addresses, so these checks fail if the parser hands out
  // copies. For --logrun.txt the value begins 5 characters in, after --log.
  EXPECT_EQ(p.s, args.argv()[1]);
  EXPECT_EQ(p.log, args.argv()[2] + std::strlen("--log"));
}

// Typed values: integers, booleans, and a value unit with a default.
struct ValueArgs {
  // -1 marks a variable that was not written. For k this separates an absent -k, which leaves -1,
  // from a -k without a usable value, which stores the default 9.
  int n = -1, k = -1;
  bool b = false;
  arglist list;
  ValueArgs() {
    list.append(new argunit<int>("n", n));
    list.append(new argunit<bool>("b", b));
    list.append(new argunit<int>("k", k, 9));
  }
};

// A number is read from the front of the text and the rest is ignored: 12abc gives 12. After -n
// abc the word abc is offered to the other units, and as this list has no unit for plain words it
// causes a second error, hence -2.
TEST(ParseCommandLine, TypedValues) {
  struct Row {
    std::vector<std::string> words;
    int rc;
    std::string complaints;
    int n, k;
    bool b;
  };
  const Row rows[] = {
      {{"-n", "12abc"}, 0, "", 12, -1, false},
      {{"-n12"}, 0, "", 12, -1, false},
      {{"-n", "-7"}, 0, "", -7, -1, false},
      {{"-n", "+8"}, 0, "", 8, -1, false},
      {{"-nabc"}, -1, "Unable to read the value for argument no. 1: '-nabc'.\n", -1, -1, false},
      {{"-n99999999999"}, -1, "Unable to read the value for argument no. 1: '-n99999999999'.\n",
       -1, -1, false},
      // The unreadable next word is not used up and is analysed by itself.
      {{"-n", "abc"}, -2,
       "Unable to read the value for argument no. 1: '-n'.\nUnrecognized argument no. 2: 'abc'.\n",
       -1, -1, false},
      {{"-n"}, -1, "The value for argument no. 1: '-n' is missing.\n", -1, -1, false},
      {{"-bY"}, 0, "", -1, -1, true},
      {{"-b", "t"}, 0, "", -1, -1, true},
      {{"-b1"}, 0, "", -1, -1, true},
      {{"-bT"}, 0, "", -1, -1, true},
      {{"-by"}, 0, "", -1, -1, true},
      {{"-bn"}, 0, "", -1, -1, false},
      {{"-bF"}, 0, "", -1, -1, false},
      {{"-bx"}, -1, "Unable to read the value for argument no. 1: '-bx'.\n", -1, -1, false},
      // With a default, a missing or unreadable value gives the default.
      {{"-k"}, 0, "", -1, 9, false},
      {{"-kzz"}, 0, "", -1, 9, false},
      // A next word the unit cannot read stays for the other units.
      {{"-k", "zz"}, -1, "Unrecognized argument no. 2: 'zz'.\n", -1, 9, false},
      {{"-k", "zz", "-n", "4"}, -1, "Unrecognized argument no. 2: 'zz'.\n", 4, 9, false},
      {{"-k", "3"}, 0, "", -1, 3, false},
      {{"-k", "-3x"}, 0, "", -1, -3, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.words[0]);
    ValueArgs v;
    Argv args(r.words);
    std::ostringstream err;
    EXPECT_EQ(v.list.parseCommandLine(args.argc(), args.argv(), err), r.rc);
    EXPECT_EQ(err.str(), r.complaints);
    EXPECT_EQ(v.n, r.n);
    EXPECT_EQ(v.k, r.k);
    EXPECT_EQ(v.b, r.b);
  }
}

TEST(ParseCommandLine, ArrayUnitsAndObligatoryUnits) {
  {
    char* names[2] = {};
    std::int32_t count = 0;
    arglist list;
    // An array unit stores up to 2 texts and keeps their number in count. Here a and b are stored,
    // c marks the unit as overfull, and d finds no unit. The overfull unit and d count as one
    // error each, which gives -2.
    list.append(new argunit<char*>(nullptr, names, count, 2));
    Argv args({"a", "b", "c", "d"});
    std::ostringstream err, state;
    EXPECT_EQ(list.parseCommandLine(args.argc(), args.argv(), err), -2);
    // c fills the full unit; d then finds no unit.
    EXPECT_EQ(err.str(),
              "Unrecognized argument no. 4: 'd'.\nToo many names in the command line.\n");
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(names[1], "b");
    state << list;
    EXPECT_EQ(state.str(), " 1. Word set to 'a, b' [too many!] (no default value).\n");
    list.revertAll();
    EXPECT_EQ(count, 0);
    state.str("");
    state << list;
    EXPECT_EQ(state.str(), " 1. Word not found (no default value).\n");
  }
  {
    int values[2] = {};
    std::int32_t count = 0;
    arglist list;
    list.append(new argunit<int>("f", values, count, 2));
    // A value may be attached or follow as the next word. The third one finds the array full: it
    // is dropped, and the single complaint makes the result -1.
    Argv args({"-f1", "-f", "2", "-f3"});
    std::ostringstream err;
    EXPECT_EQ(list.parseCommandLine(args.argc(), args.argv(), err), -1);
    EXPECT_EQ(err.str(), "Parameter '-f' appears too many times.\n");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
  }
  {
    char *a = nullptr, *b = nullptr;
    int k = 0;
    arglist list;
    for (char** v : {&a, &b}) {
      auto* u = new argunit<char*>(nullptr, *v);
      u->setFlags(argelement::obligatory);
      list.append(u);
    }
    auto* u = new argunit<int>("k", k);
    u->setFlags(argelement::obligatory);
    list.append(u);
    struct Row {
      std::vector<std::string> words;
      int rc;
      std::string complaints;
    };
    // Each unfilled obligatory unit counts as an error, but the complaint about names is printed
    // once for all of them. With no words, a, b and k are missing: -3 from two lines. With x, b
    // and k are missing: -2.
    const Row rows[] = {
        {{}, -3, "Too few names in the command line.\nParameter '-k' is missing.\n"},
        {{"x"}, -2, "Too few names in the command line.\nParameter '-k' is missing.\n"},
        {{"x", "y", "-k1"}, 0, ""},
    };
    std::vector<std::unique_ptr<Argv>> kept;  // the texts the units point to
    for (const Row& r : rows) {
      // Units filled by the row before would refuse the next words. The last row is not reverted,
      // and its state is what gets printed below.
      list.revertAll();
      // The vector holds pointers, so its growth does not move the Argv objects and args stays
      // valid.
      Argv& args = *kept.emplace_back(std::make_unique<Argv>(r.words));
      std::ostringstream err;
      EXPECT_EQ(list.parseCommandLine(args.argc(), args.argv(), err), r.rc);
      EXPECT_EQ(err.str(), r.complaints);
    }
    std::ostringstream state;
    state << list;
    EXPECT_EQ(state.str(),
              " 1. Oblig. Word set to 'x' (no default value).\n"
              " 2. Oblig. Word set to 'y' (no default value).\n"
              " 3. Oblig. Param. '-k' set to '1' (no default value).\n");
  }
}

TEST(ArgList, StateLinesOfTheProgramUnits) {
  ProgramArgs p;
  Argv args({"a", "b", "c", "d", "-M", "--log", "x.txt", "--quiet"});
  std::ostringstream err, state;
  ASSERT_EQ(p.list.parseCommandLine(args.argc(), args.argv(), err), 0);
  // -P is reported as not found although -M changed the variable they share, so a line follows the
  // unit's own flag. For a switch, the default shown is the value it would store.
  state << p.list;
  EXPECT_EQ(state.str(),
            " 1. Word set to 'a' (no default value).\n"
            " 2. Word set to 'b' (no default value).\n"
            " 3. Word set to 'c' (no default value).\n"
            " 4. Word set to 'd' (no default value).\n"
            " 5. Switch '-M' set to '1' (default: '1').\n"
            " 6. Switch '-P' not found (default: '0').\n"
            " 7. Switch '-H' not found (default: '0').\n"
            " 8. Switch '-V2' not found (default: '1').\n"
            " 9. Switch '-V3' not found (default: '2').\n"
            "10. Switch '-R2' not found (default: '3').\n"
            "11. Switch '-R3' not found (default: '4').\n"
            "12. Switch '-V' not found (default: '1').\n"
            "13. Switch '-R' not found (default: '3').\n"
            "14. Switch '-?' not found (no default value).\n"
            "15. Switch '-h' not found (no default value).\n"
            "16. Switch '-H' not found (no default value).\n"
            "17. Switch '--help' not found (no default value).\n"
            "18. Param. '--comp' not found (no default value).\n"
            "19. Param. '--log' set to 'x.txt' (no default value).\n"
            "20. Param. '--seq' not found (no default value).\n"
            "21. Switch '--quiet' set to '1' (default: '1').\n"
            "22. Switch '--debug' not found (default: '1').\n");
}

TEST(ArgList, NullTextPrintsAsNothing) {
  char* value = nullptr;
  argunit<char*> u("t", value, nullptr);
  u.setFlags(argelement::isSwitch);
  u.takeValue(nullptr, nullptr);
  std::ostringstream state;
  u.printState(state);
  // Writing a null char* to a stream is undefined in the standard and sets badbit in libstdc++, so
  // the stream's state is checked along with the text.
  EXPECT_TRUE(state.good());
  EXPECT_EQ(state.str(), "Switch '-t' set to '' (default: '').\n");
}

TEST(ArgList, RevertAllRestoresVariablesAndFlags) {
  ProgramArgs p;
  char initial[] = "keep";
  p.s = initial;
  // A unit records its variable's initial value when it is made. The old word units were made
  // while p.s was null, so they are removed and s gets a new unit, now the last in the list and
  // the sole taker of plain words.
  p.list.removeNamed(nullptr);
  addValueArg(p.list, nullptr, p.s);  // records "keep" as its initial value
  Argv args({"-R3", "-M", "--quiet", "--log", "x", "w"});
  std::ostringstream err;
  ASSERT_EQ(p.list.parseCommandLine(args.argc(), args.argv(), err), 0);
  EXPECT_STREQ(p.s, "w");
  p.list.revertAll();
  // The original pointer must come back, so the address is compared and not the text.
  EXPECT_EQ(p.s, initial);
  EXPECT_EQ(p.map, 0);
  EXPECT_EQ(p.algorithm, 0);
  EXPECT_FALSE(p.quiet);
  EXPECT_EQ(p.log, nullptr);
  for (std::int32_t i = 0; i < p.list.count(); ++i)
    EXPECT_FALSE(p.list[i].checkFlags(argelement::filled | argelement::tooMany |
                                      argelement::valueMissing | argelement::valueUnreadable));
  // Reverted units take arguments again.
  ASSERT_EQ(p.list.parseCommandLine(args.argc(), args.argv(), err), 0);
  EXPECT_EQ(p.map, 4);
  EXPECT_STREQ(p.log, "x");
}

TEST(ArgList, RemoveNamedClosesGaps) {
  ProgramArgs p;
  // Both units named H go, the map switch and the help switch, which leaves 20 of 22. The empty
  // name then removes the four word units, which leaves 16.
  EXPECT_EQ(p.list.removeNamed("H"), 2);
  EXPECT_EQ(p.list.count(), 20);
  EXPECT_EQ(p.list.removeNamed(""), 4);
  EXPECT_EQ(p.list.removeNamed("nothing"), 0);
  EXPECT_EQ(p.list.count(), 16);
  EXPECT_STREQ(p.list[0].getName(), "M");
  EXPECT_STREQ(p.list[2].getName(), "V2");
  EXPECT_STREQ(p.list[15].getName(), "-debug");
  // -H is now unrecognised, and -h still asks for help.
  Argv args({"-H", "-h"});
  std::ostringstream err;
  EXPECT_EQ(p.list.parseCommandLine(args.argc(), args.argv(), err), 1);
  EXPECT_EQ(err.str(), "Unrecognized argument no. 1: '-H'.\n");
}

TEST(ArgList, MakeRoomGrowth) {
  arglist list;
  EXPECT_EQ(list.capacity(), 0);
  // The vector has its full size from the start, because the units keep referring to its elements
  // and these must not move.
  std::vector<int> vars(92);
  std::vector<std::int32_t> seen;
  for (int& v : vars) {
    addSwitchArg(list, "x", v, 1);
    if (seen.empty() || seen.back() != list.capacity()) seen.push_back(list.capacity());
  }
  // Each step makes the capacity 2 * old + 13: 0, 13, 39, 91, 195. The 92nd unit is the first that
  // does not fit into 91, so 92 variables force the fourth growth.
  EXPECT_EQ(seen, (std::vector<std::int32_t>{13, 39, 91, 195}));
  EXPECT_EQ(list.count(), 92);
  // Every unit survived the moves: 92 switches named x take 92 arguments.
  std::vector<std::string> words(92, "-x");
  Argv args(words);
  std::ostringstream err;
  // A filled switch takes no second -x, so each argument has to reach a unit of its own, and a
  // unit lost in a move would leave its variable at 0.
  EXPECT_EQ(list.parseCommandLine(args.argc(), args.argv(), err), 0);
  for (int v : vars) EXPECT_EQ(v, 1);
}

TEST(ArgElement, MatchName) {
  struct Row {
    const char* name;
    const char* text;
    const char* rest;  // null: not for the unit
  };
  // rest is what remains after the dash and the name: V against -Vx leaves x, and an exact match
  // leaves an empty text, which differs from null. The name -log needs two dashes in the text, so
  // a plain -log is refused.
  const Row rows[] = {
      {nullptr, "file", "file"}, {nullptr, "", ""},       {nullptr, "-x", nullptr},
      {"", "file", "file"},      {"V", "-V", ""},         {"V", "-Vx", "x"},
      {"V", "V", nullptr},       {"V", "-v", nullptr},    {"V2", "-V", nullptr},
      {"-log", "--logf", "f"},   {"-log", "-log", nullptr}, {"-log", "--lo", nullptr},
  };
  for (const Row& r : rows) {
    int target = 0;
    argunit<int> u(r.name, target);
    const char* got = u.matchName(r.text);
    SCOPED_TRACE(std::string(r.name ? r.name : "(none)") + " / " + r.text);
    if (!r.rest) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_STREQ(got, r.rest);
    }
    // An empty name is reported like a missing one.
    EXPECT_EQ(u.getName() == nullptr, !r.name || !*r.name);
  }
}

}  // namespace
