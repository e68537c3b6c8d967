// Argument units: one description per command-line argument a program
// accepts (a name, or none for plain words; a typed variable; the value a
// switch sets; status flags), and the list that analyses a command line.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

namespace tessel::homology {

class argelement {
 public:
  // Flags of a unit.
  static constexpr std::uint32_t obligatory = 0x01;  // complain if not filled
  static constexpr std::uint32_t hasValue = 0x02;    // carries a switch value
  static constexpr std::uint32_t filled = 0x04;      // takes no further argument
  static constexpr std::uint32_t help = 0x08;        // analysis stops with 1
  static constexpr std::uint32_t tooMany = 0x10;
  static constexpr std::uint32_t valueMissing = 0x20;
  static constexpr std::uint32_t valueUnreadable = 0x40;
  static constexpr std::uint32_t isSwitch = 0x80;    // takes no value text

  // A null or empty name makes a nameless unit, which takes plain words.
  explicit argelement(const char* name);
  virtual ~argelement();
  argelement(const argelement&) = delete;
  argelement& operator=(const argelement&) = delete;

  // Stores a value from rest (the argument after the name) or else from
  // next (the following argument, or null); 1 if next was used. A unit
  // with a switch value stores it when the text is missing or unreadable,
  // and then leaves next unused.
  virtual int takeValue(char* rest, char* next) = 0;
  // Restores the variable (or count) the unit found, and clears the flags
  // filled, too many, value missing and value unreadable.
  virtual void revertValue() = 0;
  // One line describing the unit's state.
  virtual void printState(std::ostream& out) const = 0;

  // The rest of text after "-" and the name, or null if text is not for
  // this unit; a nameless unit takes any text not beginning with "-".
  const char* matchName(const char* text) const;
  // The name without the "-" the user types, or null for a nameless unit.
  const char* getName() const { return name_.get(); }

  std::uint32_t getFlags() const { return flags_; }
  bool checkFlags(std::uint32_t f) const { return (flags_ & f) != 0; }
  void setFlags(std::uint32_t f) { flags_ |= f; }
  void unsetFlags(std::uint32_t f) { flags_ &= ~f; }

 protected:
  // "Oblig. " and "Switch '-name'", "Param. '-name'" or "Word".
  void printKind(std::ostream& out) const;

 private:
  std::unique_ptr<char[]> name_;
  std::uint32_t flags_ = 0;
};

// A unit whose variable has type T: char* (text), bool or int.
template <typename T>
class argunit : public argelement {
 public:
  argunit(const char* name, T& variable);
  argunit(const char* name, T& variable, T switchValue);
  // An array unit: values go to array[count] while count < maxCount.
  argunit(const char* name, T* array, std::int32_t& count, std::int32_t maxCount);
  argunit(const char* name, T* array, std::int32_t& count, std::int32_t maxCount,
          T switchValue);

  int takeValue(char* rest, char* next) override;
  void revertValue() override;
  void printState(std::ostream& out) const override;

 private:
  T* target_ = nullptr;
  T switchValue_{};
  T initialValue_{};
  T* array_ = nullptr;
  std::int32_t* count_ = nullptr;
  std::int32_t savedCount_ = 0;
  std::int32_t maxCount_ = 0;
};

extern template class argunit<char*>;
extern template class argunit<bool>;
extern template class argunit<int>;

// The units of one program, in the order appended; owns them.
class arglist {
 public:
  arglist() = default;
  ~arglist();
  arglist(const arglist&) = delete;
  arglist& operator=(const arglist&) = delete;

  // Takes ownership of the unit and appends it.
  void append(argelement* unit);
  // Grows the pointer array to 2 * capacity + 13 when it is full.
  void makeRoom();

  // Analyses argv[1 .. argc-1], complaining on out; 1 as soon as a help
  // unit took an argument, else 0 or minus the number of errors.
  std::int32_t parseCommandLine(int argc, char** argv, std::ostream& out);
  // Removes and destroys every unit of that name (null or empty: the
  // nameless units); returns how many.
  std::int32_t removeNamed(const char* name);
  void revertAll();

  std::int32_t count() const { return count_; }
  std::int32_t capacity() const { return capacity_; }
  argelement& operator[](std::int32_t i) const { return *elements_[i]; }

 private:
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
  argelement** elements_ = nullptr;
};

// Each unit's number in a field of width 2, ". " and its state line.
std::ostream& operator<<(std::ostream& out, const arglist& list);

// A text unit for a plain word (nameless) or a named value.
void addValueArg(arglist& list, const char* name, char*& variable);
// An integer switch that stores value.
void addSwitchArg(arglist& list, const char* name, int& variable, int value);

}  // namespace tessel::homology
