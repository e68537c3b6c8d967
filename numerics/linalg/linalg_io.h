// Brace notation of vectors and matrices on text streams:
//   {[l,r],[l,r],[l,r]}   an interval vector
//   {a,b,c}               a double vector
//   "{", three rows, "}"  an interval matrix, one row per line
// Left ends are converted to decimal rounding toward minus infinity and
// right ends toward plus infinity, so the text read back encloses what was
// written; numbers are read in round-to-nearest.
#pragma once

#include <ios>
#include <istream>
#include <ostream>

#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/views.h"

// The stream failure of the readers. Its text is the message alone (the
// library's own stream failure appends a description of its error code).
class VectorReadFailure : public std::ios_base::failure {
 public:
  explicit VectorReadFailure(const char* message) : std::ios_base::failure(message), m_message(message) {}
  const char* what() const noexcept override { return m_message; }

 private:
  const char* m_message;  // a string literal
};

// One interval as [l,r]: the left end written while the processor rounds
// toward minus infinity, the right end toward plus infinity. Arithmetic
// rounds upward afterwards, as after any interval operation.
std::ostream& writeInterval(std::ostream& out, const linalg_detail::Interval& x);

std::ostream& operator<<(std::ostream& out, const Vector<linalg_detail::Interval, 3>& v);
std::ostream& operator<<(std::ostream& out, const MatrixRow<linalg_detail::Interval>& row);
std::ostream& operator<<(std::ostream& out, const MatrixRow<const linalg_detail::Interval>& row);
std::ostream& operator<<(std::ostream& out, const Matrix<linalg_detail::Interval, 3, 3>& a);
std::ostream& operator<<(std::ostream& out, const Vector<double, 3>& v);

// Readers of the brace notation. Text before "{" is skipped. A list of other
// than three elements throws std::range_error and leaves v unchanged; input
// that ends before "}" stores the elements and then throws
// VectorReadFailure. An interval element that is malformed or has its ends
// reversed is read as [0,0] and sets the stream's failbit.
std::istream& operator>>(std::istream& in, Vector<linalg_detail::Interval, 3>& v);
std::istream& operator>>(std::istream& in, Vector<double, 3>& v);
