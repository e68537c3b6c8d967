#include "numerics/linalg/linalg_io.h"

#include <cfenv>
#include <stdexcept>

#include "numerics/intervals/rounding.h"

namespace {

using Interval = linalg_detail::Interval;

// Switches the direction in which the C library converts decimals (it reads
// the x87 unit; fesetround sets both units). At the end the x87 direction
// is restored and arithmetic is left rounding upward.
class ConversionDirection {
 public:
  ConversionDirection() : m_savedX87(std::fegetround()) {}
  ~ConversionDirection() {
    std::fesetround(m_savedX87);
    rigo::rounding::DoubleRounding::setUpward();
  }
  ConversionDirection(const ConversionDirection&) = delete;
  ConversionDirection& operator=(const ConversionDirection&) = delete;

  void set(int direction) {
    asm volatile("" ::: "memory");
    std::fesetround(direction);
    asm volatile("" ::: "memory");
  }

 private:
  int m_savedX87;
};

template <typename Row>
std::ostream& writeRow(std::ostream& out, const Row& row) {
  out << '{';
  for (int k = 0; k < row.dimension(); ++k) {
    if (k > 0) out << ',';
    writeInterval(out, row[k]);
  }
  return out << '}';
}

constexpr int endOfInput = std::istream::traits_type::eof();

// Discards characters up to and including c; false if the input ends first.
bool skipPast(std::istream& in, char c) {
  for (;;) {
    const int got = in.get();
    if (got == endOfInput) return false;
    if (got == c) return true;
  }
}

bool nextIs(std::istream& in, char c) { return in.get() == c; }

// "[a,b]" after any other characters. A missing, malformed or reversed
// element is [0,0], and ok becomes false.
Interval readInterval(std::istream& in, bool& ok) {
  const Interval none(0.0, 0.0);
  if (!skipPast(in, '[')) return none;
  double a = 0.0;
  double b = 0.0;
  in >> a;
  if (!nextIs(in, ',')) {
    ok = false;
    return none;
  }
  in >> b;
  if (!nextIs(in, ']') || !(b >= a)) {
    ok = false;
    return none;
  }
  return Interval(a, b);
}

// One number; 0 when none can be extracted (the stream then fails, and the
// reading ends).
double readNumber(std::istream& in, bool& /*ok*/) {
  double x = 0.0;
  if (!(in >> x)) x = 0.0;
  return x;
}

// The list "{e,e,...}" of any length; its first three elements go to v only
// if there are exactly three.
template <typename T, typename ReadElement>
std::istream& readVector(std::istream& in, Vector<T, 3>& v, ReadElement readElement) {
  rigo::rounding::NearestGuard nearest;
  T first[3];
  int count = 0;
  bool ok = true;
  auto append = [&](const T& e) {
    if (count < 3) first[count] = e;
    ++count;
  };
  if (skipPast(in, '{')) {
    append(readElement(in, ok));
    for (;;) {
      const int c = in.get();
      if (c == endOfInput || c == '}') break;
      if (c == ',') append(readElement(in, ok));
      // Blanks, line ends and any other characters are passed over.
    }
  }
  if (count != 3) throw std::range_error("Cannot change capacity of static container");
  for (int i = 0; i < 3; ++i) v[i] = first[i];
  if (in.eof()) throw VectorReadFailure("EOF encountered when reading a vector");
  if (!ok) in.setstate(std::ios_base::failbit);
  return in;
}

}  // namespace

std::ostream& writeInterval(std::ostream& out, const Interval& x) {
  ConversionDirection direction;
  out << '[';
  direction.set(FE_DOWNWARD);
  out << x.left() << ',';
  direction.set(FE_UPWARD);
  out << x.right();
  return out << ']';
}

std::ostream& operator<<(std::ostream& out, const Vector<Interval, 3>& v) {
  return writeRow(out, v);
}

std::ostream& operator<<(std::ostream& out, const MatrixRow<Interval>& row) { return writeRow(out, row); }

std::ostream& operator<<(std::ostream& out, const MatrixRow<const Interval>& row) {
  return writeRow(out, row);
}

std::ostream& operator<<(std::ostream& out, const Matrix<Interval, 3, 3>& a) {
  out << '{' << std::endl;
  out << a.row(0);
  for (int i = 1; i < 3; ++i) out << ',' << std::endl << a.row(i);
  return out << std::endl << '}';
}

std::ostream& operator<<(std::ostream& out, const Vector<double, 3>& v) {
  rigo::rounding::NearestGuard nearest;
  return out << '{' << v[0] << ',' << v[1] << ',' << v[2] << '}';
}

std::istream& operator>>(std::istream& in, Vector<Interval, 3>& v) { return readVector(in, v, readInterval); }

std::istream& operator>>(std::istream& in, Vector<double, 3>& v) { return readVector(in, v, readNumber); }
