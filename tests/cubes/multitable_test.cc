/*
 * Checks a growing table that keeps its elements in separately allocated pieces of equal,
 * power-of-two length. Element i is at position i & mask of piece i >> shift, and a piece never
 * written to stays a null pointer. Writing through operator[] extends the pointer table and
 * allocates the piece, while elementAt only reads and throws if the piece is absent. The tests
 * look at the piece pointers directly, to see which pieces exist, which are reused by assignment
 * and that none move when the table grows.
 */
#include "cubes/multitable.h"
#include "tests/cubes/thrown_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tessel::homology {
namespace {

// A class element whose default construction must give a zero code.
struct code {
  // The initializer matters: entries never written are read back below and must give 0.
  std::uint32_t word = 0;
};

TEST(Multitable, PieceLengthFromRequest) {
  // A request is rounded up to a power of two, at least 2, so 137 gives 256 and 1025 gives 2048;
  // zero or less selects 32.
  const struct {
    int requested, length;
  } cases[] = {{-5, 32}, {0, 32},  {1, 2},      {2, 2},       {3, 4},
               {30, 32}, {32, 32}, {137, 256}, {1024, 1024}, {1025, 2048}};
  for (const auto& c : cases) {
    multitable<int> t(c.requested);
    EXPECT_EQ(1 << t.shift, c.length) << c.requested;
    EXPECT_EQ(t.mask, c.length - 1) << c.requested;
    EXPECT_EQ(t.pieceCount, 0);
    EXPECT_EQ(t.pieces, nullptr);
  }
}

TEST(Multitable, WriteAccessGrowsThePieceTable) {
  // The new slot count is the larger of what the index needs and twice the old count plus one.
  // With 3 slots, index 100 lies in piece 3 and needs 4, so 7 wins; index 500 lies in piece 15 and
  // needs 16, which exceeds 7.
  const struct {
    int presetSlots, index, slots;
  } cases[] = {
      {0, 0, 1},       // first element: one slot, one piece
      {0, 5000, 157},  // 156 + 1 exceeds 2 * 0 + 1
      {1, 40, 3},      // 2 * 1 + 1 exceeds 1 + 1
      {3, 100, 7},     // 2 * 3 + 1
      {3, 500, 16},    // 15 + 1 exceeds 2 * 3 + 1
  };
  for (const auto& c : cases) {
    multitable<int> t(32);
    // growPieces refuses a count that is not larger than the present one, so it is not called for
    // zero.
    if (c.presetSlots) t.growPieces(c.presetSlots);
    t[c.index] = 17;
    EXPECT_EQ(t.pieceCount, c.slots) << c.index;
    int allocated = 0;
    for (int i = 0; i < t.pieceCount; ++i) allocated += t.pieces[i] != nullptr;
    // Growth adds empty slots only; just the piece that holds the index is allocated.
    EXPECT_EQ(allocated, 1);
    EXPECT_EQ(t.elementAt(c.index), 17);
    EXPECT_EQ(&t.pieces[c.index >> 5][c.index & 31], &t.elementAt(c.index));
  }
}

TEST(Multitable, ElementsNeverMoveWhileTheTableGrows) {
  multitable<int> t(4);
  // This reference must survive all later growth, which may replace the table of pointers but not
  // the pieces.
  int& first = t[0];
  first = 5;
  // A step of 7 is longer than a piece of 4, so each write lands in a new piece and some pieces
  // are skipped.
  for (int i = 1; i < 100000; i += 7) t[i] = i;
  EXPECT_EQ(&first, &t[0]);
  EXPECT_EQ(t.elementAt(0), 5);
  for (int i = 1; i < 100000; i += 7) ASSERT_EQ(t.elementAt(i), i);
}

TEST(Multitable, ReadAccessOfAbsentElements) {
  multitable<code> t(32);
  EXPECT_EQ(thrownText([&] { t.elementAt(0); }), "Non-existent table entry requested.");
  // Index 33 lies in piece 1, which covers 32 to 63.
  t[33].word = 9;
  // An allocated piece holds default elements; piece 0 is still absent.
  EXPECT_EQ(t.elementAt(63).word, 0u);
  EXPECT_EQ(t.elementAt(32).word, 0u);
  EXPECT_EQ(thrownText([&] { t.elementAt(31); }), "Non-existent table entry requested.");
  // Index 192 would be in piece 6, beyond the two slots, whereas 31 above falls in a slot that
  // exists but is empty.
  EXPECT_EQ(thrownText([&] { t.elementAt(64 * 3); }), "Non-existent table entry requested.");
  EXPECT_EQ(thrownText([&] { t.elementAt(-1); }),
            "Negative index of an element in a table used.");
  EXPECT_EQ(thrownText([&] { t[-1]; }), "Negative index of an element in a table used.");
  EXPECT_EQ(t.pieceCount, 2);  // failed accesses change nothing
}

TEST(Multitable, GrowPiecesToExactlyTheCount) {
  multitable<int> t(32);
  t[40] = 1;
  int* kept = t.pieces[1];
  t.growPieces(10);
  EXPECT_EQ(t.pieceCount, 10);
  EXPECT_EQ(t.pieces[1], kept);
  for (int i : {0, 2, 9}) EXPECT_EQ(t.pieces[i], nullptr);
  // An equal count is refused as well as a smaller one.
  EXPECT_EQ(thrownText([&] { t.growPieces(10); }),
            "Trying to increase a multitable incorrectly.");
  EXPECT_EQ(thrownText([&] { t.growPieces(3); }),
            "Trying to increase a multitable incorrectly.");
  EXPECT_EQ(t.pieceCount, 10);
}

// A table of `slots` slots of 32-element pieces, with the pieces given
// allocated and element 32p + i equal to base + 32p + i.
multitable<int> tableWith(int slots, std::initializer_list<int> present, int base) {
  multitable<int> t(32);
  // Slots are set up first, so that the writes below do not trigger growth of their own. The count
  // must exceed every piece number in `present`, or the table would end up larger than asked.
  t.growPieces(slots);
  for (int p : present)
    for (int i = 0; i < 32; ++i) t[32 * p + i] = base + 32 * p + i;
  return t;
}

void expectSameContent(const multitable<int>& dst, const multitable<int>& src) {
  ASSERT_EQ(dst.pieceCount, src.pieceCount);
  ASSERT_EQ(dst.shift, src.shift);
  for (int p = 0; p < src.pieceCount; ++p) {
    ASSERT_EQ(dst.pieces[p] != nullptr, src.pieces[p] != nullptr) << p;
    if (!src.pieces[p]) continue;
    // Equal values in different memory: a shared piece would pass the comparison below but would
    // not be a copy.
    EXPECT_NE(dst.pieces[p], src.pieces[p]);
    for (int i = 0; i <= src.mask; ++i) ASSERT_EQ(dst.pieces[p][i], src.pieces[p][i]);
  }
}

TEST(Multitable, AssignmentReusesPiecesOfTheSameShape) {
  multitable<int> src = tableWith(4, {0, 2}, 1000);
  multitable<int> dst = tableWith(4, {1, 3}, 0);
  // Source and target both have two pieces, only in different slots, so the assignment can be done
  // by moving pointers and overwriting values.
  int* old1 = dst.pieces[1];
  int* old3 = dst.pieces[3];
  dst = src;
  expectSameContent(dst, src);
  EXPECT_EQ(dst.pieces[0], old1);  // moved, not allocated
  EXPECT_EQ(dst.pieces[2], old3);
}

TEST(Multitable, AssignmentToADifferentPieceCount) {
  {  // growing: the old piece travels to the only slot the source fills
    multitable<int> src = tableWith(3, {2}, 500);
    multitable<int> dst = tableWith(1, {0}, 0);
    int* old0 = dst.pieces[0];
    dst = src;
    expectSameContent(dst, src);
    EXPECT_EQ(dst.pieces[2], old0);
  }
  {  // shrinking: pieces are packed in front, the surplus is freed
    multitable<int> src = tableWith(2, {1}, 500);
    multitable<int> dst = tableWith(5, {0, 3, 4}, 0);
    // Packing takes pieces 0, 3 and 4 to slots 0, 1 and 2, so the old piece 3 lands in slot 1, the
    // one the source fills. The other two must go, as the source has nothing in slot 0 and no slot
    // 2.
    int* old3 = dst.pieces[3];
    dst = src;
    expectSameContent(dst, src);
    EXPECT_EQ(dst.pieces[1], old3);
  }
  {  // from an empty table
    multitable<int> src(32);
    multitable<int> dst = tableWith(5, {0, 3, 4}, 0);
    dst = src;
    EXPECT_EQ(dst.pieceCount, 0);
    EXPECT_EQ(dst.pieces, nullptr);
  }
  {  // into an empty table: pieces must be allocated
    multitable<int> src = tableWith(3, {0, 2}, 7);
    multitable<int> dst(32);
    dst = src;
    expectSameContent(dst, src);
  }
}

TEST(Multitable, AssignmentTakesTheSourcePieceLength) {
  multitable<int> src(1024);
  src[2000] = 42;
  // Its pieces have 32 elements and cannot hold the source's 1024, so shift, mask and pieces all
  // have to be replaced.
  multitable<int> dst = tableWith(2, {0, 1}, 0);
  dst = src;
  EXPECT_EQ(dst.shift, 10);
  EXPECT_EQ(dst.mask, 1023);
  expectSameContent(dst, src);
  EXPECT_EQ(dst.elementAt(2000), 42);
  // The target had an element 0 before; now its piece is absent, as in the source, where index
  // 2000 lies in piece 1.
  EXPECT_EQ(thrownText([&] { dst.elementAt(0); }), "Non-existent table entry requested.");
}

TEST(Multitable, SelfAssignmentKeepsEverything) {
  multitable<int> t = tableWith(4, {1, 3}, 10);
  int* p1 = t.pieces[1];
  multitable<int>& alias = t;
  t = alias;
  // Releasing or shifting the target's pieces first would destroy the source too, so the pointer
  // must be unchanged and slot 0 still empty.
  EXPECT_EQ(t.pieces[1], p1);
  EXPECT_EQ(t.pieces[0], nullptr);
  EXPECT_EQ(t.elementAt(32 * 3 + 5), 10 + 32 * 3 + 5);
}

TEST(Multitable, CopyIsDeepAndKeepsAbsentPiecesAbsent) {
  multitable<int> src = tableWith(4, {1, 3}, 10);
  multitable<int> copy(src);
  expectSameContent(copy, src);
  // Writing to the copy must leave the source's element at 10 + 32 = 42.
  copy[32] = -7;
  EXPECT_EQ(src.elementAt(32), 10 + 32);
  multitable<int> empty(8);
  multitable<int> emptyCopy(empty);
  EXPECT_EQ(emptyCopy.pieceCount, 0);
  // The piece length is copied even if there are no pieces: 8 is 2 to the power 3.
  EXPECT_EQ(emptyCopy.shift, 3);
}

TEST(Multitable, FillFirst) {
  {
    multitable<int> t(32);
    t.fillFirst(-1, 64);
    ASSERT_EQ(t.pieceCount, 2);  // exactly what is needed, no doubling
    for (int i = 0; i < 64; ++i) ASSERT_EQ(t.elementAt(i), -1);
  }
  {
    multitable<int> t(32);
    t[32 + 1] = 7;
    t[32 + 0] = 7;
    // Piece 0 is absent at this point and must be allocated. In piece 1 only element 32 is
    // overwritten, because 33 elements end at index 32.
    t.fillFirst(-1, 33);
    for (int i = 0; i < 33; ++i) ASSERT_EQ(t.elementAt(i), -1);
    EXPECT_EQ(t.elementAt(33), 7);  // beyond n: untouched
  }
  {
    multitable<int> t(32);
    t.fillFirst(5, 0);
    // A count of zero or less does nothing and allocates no slot.
    t.fillFirst(5, -3);
    EXPECT_EQ(t.pieceCount, 0);
    t.growPieces(6);
    // 40 elements need pieces 0 and 1 only, so the slots from 2 on stay empty.
    t.fillFirst(2, 40);
    EXPECT_EQ(t.pieceCount, 6);  // a larger table is not shrunk
    EXPECT_EQ(t.pieces[2], nullptr);
    EXPECT_EQ(t.elementAt(39), 2);
  }
}

}  // namespace
}  // namespace tessel::homology
