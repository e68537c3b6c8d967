/*
 * Matches the words of a command line against a list of argument units and writes the values
 * straight into the caller's variables. The list offers each word to its units in the order they
 * were appended; the first unfilled unit whose name fits takes the value, converted by the
 * readValue overload for its type. Units report back through their flags, which the list turns
 * into messages at once or after the last word. Units keep pointers to the caller's variables, so
 * these must outlive any parsing, reverting or printing. Before a second parse, revertAll is
 * needed, since filled units take nothing more.
 */
#include "cubes/arguments.h"

#include <cctype>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace tessel::homology {

// ---------------------------------------------------------------- argelement

argelement::argelement(const char* name) {
  if (name && *name) {
    const std::size_t n = std::strlen(name);
    name_ = std::make_unique<char[]>(n + 1);
    std::memcpy(name_.get(), name, n + 1);
  }
}

argelement::~argelement() = default;

// The name only has to be a prefix of the word: a unit named "n" accepts "-n5" with "5" as the
// rest. A unit "in" appended before "input" therefore takes "-input" with the rest "put", so
// longer names must come first.
const char* argelement::matchName(const char* text) const {
  if (!name_) return text[0] == '-' ? nullptr : text;
  if (text[0] != '-') return nullptr;
  const char* t = text + 1;
  for (const char* n = name_.get(); *n; ++n, ++t)
    if (*t != *n) return nullptr;  // also where text ends before the name
  return t;
}

void argelement::printKind(std::ostream& out) const {
  if (checkFlags(obligatory)) out << "Oblig. ";
  if (name_) out << (checkFlags(isSwitch) ? "Switch" : "Param.") << " '-" << name_.get() << "'";
  else out << "Word";
}

// ----------------------------------------------------------- values by type

namespace {

// The argument's own characters are the text value, not a copy.
bool readValue(char* text, char*& value) {
  value = text;
  return true;
}

// Only the first character decides, so "no" and "nothing" both read as false, while an empty text
// is refused.
bool readValue(char* text, bool& value) {
  switch (text[0]) {
    case '0': case 'F': case 'N': case 'f': case 'n': value = false; return true;
    case '1': case 'T': case 'Y': case 't': case 'y': value = true; return true;
    default: return false;
  }
}

// A decimal integer; characters after the number are ignored.
bool readValue(char* text, int& value) {
  // "12abc" gives 12; "abc" and a number too large for int fail. Reading into v first leaves value
  // untouched on failure.
  std::istringstream in(text);
  int v = 0;
  if (!(in >> v)) return false;
  value = v;
  return true;
}

// A null text prints as nothing: streaming a null pointer is undefined.
void printValue(std::ostream& out, char* const& value) {
  if (value) out << value;
}
void printValue(std::ostream& out, bool value) { out << (value ? 1 : 0); }
void printValue(std::ostream& out, int value) { out << value; }

// Decides whether the following word may serve as a value: "-5" may, but "-x" and "-.5" look like
// argument names and may not.
bool startsValue(const char* next) {
  if (!next || !*next) return false;
  return next[0] != '-' || std::isdigit(static_cast<unsigned char>(next[1]));
}

}  // namespace

// ------------------------------------------------------------------- argunit

template <typename T>
argunit<T>::argunit(const char* name, T& variable)
    : argelement(name), target_(&variable), initialValue_(variable) {}

template <typename T>
argunit<T>::argunit(const char* name, T& variable, T switchValue)
    : argelement(name), target_(&variable), switchValue_(switchValue), initialValue_(variable) {
  setFlags(hasValue);
}

template <typename T>
argunit<T>::argunit(const char* name, T* array, std::int32_t& count, std::int32_t maxCount)
    : argelement(name), array_(array), count_(&count), savedCount_(count), maxCount_(maxCount) {}

template <typename T>
argunit<T>::argunit(const char* name, T* array, std::int32_t& count, std::int32_t maxCount,
                    T switchValue)
    : argelement(name),
      switchValue_(switchValue),
      array_(array),
      count_(&count),
      savedCount_(count),
      maxCount_(maxCount) {
  setFlags(hasValue);
}

// Text attached to the name wins over the next word: "-n5" reads "5" and returns 0, while "-n"
// followed by "5" reads the next word and returns 1, so that the caller skips it.
template <typename T>
int argunit<T>::takeValue(char* rest, char* next) {
  char* text = nullptr;
  int used = 0;
  if (rest && *rest) {
    text = rest;
  } else if (startsValue(next)) {
    text = next;
    used = 1;
  }

  T value{};
  if (!text || !readValue(text, value)) {
    // Without a switch value the variable keeps its content and the unit stays unfilled, so it can
    // still match a later word. With one, unreadable attached text is dropped without a message
    // and the default is stored.
    if (!checkFlags(hasValue)) {
      setFlags(text ? valueUnreadable : valueMissing);
      return 0;
    }
    // The default is stored; a following word it could not read stays
    // for the next unit.
    value = switchValue_;
    used = 0;
  }

  if (!array_) {
    *target_ = value;
    setFlags(filled);
  } else if (*count_ < maxCount_) {
    // An array unit is not marked filled while it has room, so it goes on matching. With maxCount
    // 2, the third value is dropped and sets both flags; a fourth is no longer offered to this
    // unit.
    array_[(*count_)++] = value;
  } else {
    setFlags(tooMany | filled);
  }
  return used;
}

// The values restored are those found when the unit was constructed, not those before the last
// parse. For an array only the count goes back; the elements stay as they are.
template <typename T>
void argunit<T>::revertValue() {
  if (array_) *count_ = savedCount_;
  else *target_ = initialValue_;
  unsetFlags(filled | tooMany | valueMissing | valueUnreadable);
}

template <typename T>
void argunit<T>::printState(std::ostream& out) const {
  printKind(out);
  // For an array the count decides, not the filled flag, so elements that were there before
  // parsing are printed too.
  if (array_) {
    if (*count_ != 0) {
      out << " set to '";
      for (std::int32_t i = 0; i < *count_; ++i) {
        if (i) out << ", ";
        printValue(out, array_[i]);
      }
      out << "'";
      if (checkFlags(tooMany)) out << " [too many!]";
    } else {
      out << " not found";
    }
  } else if (checkFlags(filled)) {
    out << " set to '";
    printValue(out, *target_);
    out << "'";
  } else {
    out << " not found";
  }
  if (checkFlags(hasValue)) {
    out << " (default: '";
    printValue(out, switchValue_);
    out << "')";
  } else {
    out << " (no default value)";
  }
  out << "." << std::endl;
}

// The template bodies are visible only here, so these are the types other files can link against.
// A further type needs a line here as well as its own readValue and printValue.
template class argunit<char*>;
template class argunit<bool>;
template class argunit<int>;

// ------------------------------------------------------------------- arglist

arglist::~arglist() {
  for (std::int32_t i = 0; i < count_; ++i) delete elements_[i];
  delete[] elements_;
}

// The constant lets an empty list grow: the capacity goes 0, 13, 39, 91. Slots from count_ on are
// uninitialised and must not be read.
void arglist::makeRoom() {
  if (count_ < capacity_) return;
  const std::int32_t grown = 2 * capacity_ + 13;
  auto** bigger = new argelement*[grown];
  for (std::int32_t i = 0; i < count_; ++i) bigger[i] = elements_[i];
  delete[] elements_;
  elements_ = bigger;
  capacity_ = grown;
}

// The unit must not be null, since parsing dereferences each entry. The smart pointer destroys the
// unit if makeRoom throws, and gives it up only once a slot is there.
void arglist::append(argelement* unit) {
  std::unique_ptr<argelement> owned(unit);
  makeRoom();
  elements_[count_++] = owned.release();
}

std::int32_t arglist::parseCommandLine(int argc, char** argv, std::ostream& out) {
  std::int32_t errors = 0;
  for (int a = 1; a < argc;) {
    char* arg = argv[a];
    argelement* unit = nullptr;
    char* rest = nullptr;
    for (std::int32_t i = 0; i < count_ && !unit; ++i) {
      // Skipping filled units lets several nameless units share out the plain words: the first
      // word goes to the first unit, the second to the next. A single-value parameter given twice
      // finds no unit the second time and is reported as unrecognized.
      if (elements_[i]->checkFlags(argelement::filled)) continue;
      if (const char* r = elements_[i]->matchName(arg)) {
        unit = elements_[i];
        // Rebuilds the pointer from arg, because matchName returns a pointer to const and
        // takeValue needs a writable one.
        rest = arg + (r - arg);
      }
    }
    if (!unit) {
      out << "Unrecognized argument no. " << a << ": '" << arg << "'." << std::endl;
      --errors;
      ++a;
      continue;
    }

    int used = 0;
    if (unit->checkFlags(argelement::isSwitch)) {
      // A switch stores its value whatever follows its name.
      if (unit->checkFlags(argelement::hasValue)) unit->takeValue(nullptr, nullptr);
    } else {
      used = unit->takeValue(rest, a + 1 < argc ? argv[a + 1] : nullptr);
    }

    // Help is tested before the error flags, and errors counted so far are dropped from the
    // result, though their messages are already out.
    if (unit->checkFlags(argelement::help)) return 1;
    if (unit->checkFlags(argelement::valueUnreadable)) {
      out << "Unable to read the value for argument no. " << a << ": '" << arg << "'."
          << std::endl;
      --errors;
      // Clearing the flag keeps the same error from being counted again when this unit matches a
      // later word.
      unit->unsetFlags(argelement::valueUnreadable);
    }
    if (unit->checkFlags(argelement::valueMissing)) {
      out << "The value for argument no. " << a << ": '" << arg << "' is missing." << std::endl;
      --errors;
      unit->unsetFlags(argelement::valueMissing);
    }
    a += 1 + used;
  }

  // Missing plain words share one message but count one by one: three unfilled obligatory nameless
  // units print one line and subtract 3.
  bool tooFewReported = false;
  for (std::int32_t i = 0; i < count_; ++i) {
    const argelement& e = *elements_[i];
    if (e.checkFlags(argelement::tooMany)) {
      if (e.getName()) out << "Parameter '-" << e.getName() << "' appears too many times.";
      else out << "Too many names in the command line.";
      out << std::endl;
      --errors;
    } else if (e.checkFlags(argelement::obligatory) && !e.checkFlags(argelement::filled)) {
      if (e.getName()) {
        out << "Parameter '-" << e.getName() << "' is missing." << std::endl;
      } else if (!tooFewReported) {
        out << "Too few names in the command line." << std::endl;
        tooFewReported = true;
      }
      --errors;
    }
  }
  return errors;
}

// Closes the gaps in place, so the remaining units keep their order, on which matching depends;
// the capacity stays the same.
std::int32_t arglist::removeNamed(const char* name) {
  const bool nameless = !name || !*name;
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < count_; ++i) {
    const char* own = elements_[i]->getName();
    const bool match = nameless ? !own : (own && std::strcmp(own, name) == 0);
    if (match) delete elements_[i];
    else elements_[kept++] = elements_[i];
  }
  const std::int32_t removed = count_ - kept;
  count_ = kept;
  return removed;
}

void arglist::revertAll() {
  for (std::int32_t i = 0; i < count_; ++i) elements_[i]->revertValue();
}

std::ostream& operator<<(std::ostream& out, const arglist& list) {
  for (std::int32_t i = 0; i < list.count(); ++i) {
    out << std::setw(2) << i + 1 << ". ";
    list[i].printState(out);
  }
  return out;
}

// ---------------------------------------------------------------- shorthands

void addValueArg(arglist& list, const char* name, char*& variable) {
  list.append(new argunit<char*>(name, variable));
}

void addSwitchArg(arglist& list, const char* name, int& variable, int value) {
  auto* unit = new argunit<int>(name, variable, value);
  // Without this flag the parser would offer the switch a value text, and "-v 5" would store 5
  // instead of value.
  unit->setFlags(argelement::isSwitch);
  list.append(unit);
}

}  // namespace tessel::homology
