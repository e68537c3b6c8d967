/*
 * Checks the box functions of the Van der Pol flow in R^3 against a non-rigorous reference, and
 * checks how they fail. Corners are given in grid units of 1/32. A helper runs a box function and
 * returns the box, which the tests compare with a sampled hull, a rest point or an earlier run.
 * The failure tests fill the outputs with 7 first, so that a write made before the throw shows up.
 */
#include "dynsys/vanderpol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "dynsys/taylor_exception.h"
#include "vanderpol_reference.h"

namespace {

using BoxFunction = int (*)(const std::int16_t*, double*, double*);

struct Image {
  double left[3], right[3];
};

Image imageOf(BoxFunction f, std::int16_t a, std::int16_t b, std::int16_t c) {
  const std::int16_t corner[3] = {a, b, c};
  Image im;
  EXPECT_EQ(f(corner, im.left, im.right), 0);
  return im;
}

TEST(Vanderpol3D, FormulaTexts) {
  // Reversing time negates the x and y components only; z contracts toward its rest point in both
  // maps.
  EXPECT_EQ(vanderpol3DFormula(false), "var:x,y,z;fun:y-(x*((x*x)-1)),-x,0.015625-8*(z-0.015625);");
  EXPECT_EQ(vanderpol3DFormula(true), "var:x,y,z;fun:-y+(x*((x*x)-1)),x,0.015625-8*(z-0.015625);");
}

// Cubes at the origin, off centre and far out: the box contains the
// reference hull of the image and lies within 0.1 grid units of it.
TEST(Vanderpol3D, BoxesContainTheImageTightly) {
  struct Case {
    bool reversed;
    std::int16_t c[3];
  };
  const Case cases[] = {
      {false, {0, 0, 0}},    {false, {-1, -1, -1}}, {false, {10, -20, 5}},
      {false, {60, 40, -30}}, {false, {-50, 70, 100}}, {true, {0, 0, 0}},
      {true, {-1, -1, -1}},  {true, {12, -7, 3}},   {true, {30, -30, -64}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << (k.reversed ? "-R3 " : "-V3 ") << k.c[0] << "," << k.c[1] << "," << k.c[2]);
    const Image im = imageOf(k.reversed ? reversedVanderpol3DBox : vanderpol3DBox, k.c[0], k.c[1], k.c[2]);
    // The flow times are 71/128 forward and 35/128 reversed. The hull must be taken at the time
    // the box function uses, or the comparison means nothing.
    const vdpref::Hull hull = vdpref::cubeImageHull(k.c, k.reversed, k.reversed ? 35 : 71);
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(im.left[i], im.right[i]);
      EXPECT_LT(im.left[i], hull.lo[i]) << i;
      EXPECT_GT(im.right[i], hull.hi[i]) << i;
      EXPECT_GT(im.left[i], hull.lo[i] - 0.1) << i;
      EXPECT_LT(im.right[i], hull.hi[i] + 0.1) << i;
    }
  }
}

TEST(Vanderpol3D, RestPointOfTheThirdCoordinate) {
  for (std::int16_t a : {-3, 0, 17}) {
    const Image f = imageOf(vanderpol3DBox, a, 5, 0);
    const Image r = imageOf(reversedVanderpol3DBox, 5, a, 0);
    // The rest point 1/64 + 1/512 is 0.5625 in units of 1/32. It lies in the cube from 0 to 1 and
    // the flow leaves it fixed, so the image contains it whatever x and y are.
    EXPECT_LT(f.left[2], 0.5625);
    EXPECT_GT(f.right[2], 0.5625);
    EXPECT_LT(r.left[2], 0.5625);
    EXPECT_GT(r.right[2], 0.5625);
  }
}

TEST(Vanderpol3D, SecondCallGivesTheSameBox) {
  const Image a = imageOf(vanderpol3DBox, 3, -4, 2);
  imageOf(vanderpol3DBox, 20, 20, 20);
  const Image b = imageOf(vanderpol3DBox, 3, -4, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.left[i], b.left[i]);
    EXPECT_EQ(a.right[i], b.right[i]);
  }
}

TEST(Vanderpol3D, BlowUpInReversedTimeThrowsTheTaylorError) {
  // This corner is x = 2, y = 0, where reversed time gives x' = x^3 - x - y = 6 and the cubic term
  // drives x to infinity in finite time.
  const std::int16_t corner[3] = {64, 0, 0};
  double left[3] = {7, 7, 7}, right[3] = {7, 7, 7};
  try {
    reversedVanderpol3DBox(corner, left, right);
    FAIL() << "no error";
  } catch (const rigo::dynsys::TaylorException<FlowMapSetup::VectorType>& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("Taylor error: cannot find enclosure guaranteeing bounds\nthe set: {", 0), 0u) << text;
    EXPECT_NE(text.find("\ntime step: [0.0078125,0.0078125]\n"), std::string::npos) << text;
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(left[i] + right[i], 14);
  // The setup survives: the next cube is computed as before.
  const Image im = imageOf(reversedVanderpol3DBox, 0, 0, 0);
  EXPECT_LT(im.left[0], im.right[0]);
}

TEST(Vanderpol3D, UnboundedImageIsRefusedNamingTheCube) {
  // x' = 1e308: the set stays finite, its image in grid units does not.
  const FlowMapSetup huge("var:x,y,z;fun:1e308,0,0;", 71);
  const std::int16_t corner[3] = {-2, 3, 4};
  double left[3] = {7, 7, 7}, right[3] = {7, 7, 7};
  try {
    cubeImageByFlow(huge, corner, left, right);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Flow map error: the image of the cube (-2,3,4) is not bounded.");
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(left[i] + right[i], 14);
}

TEST(Vanderpol3D, SetupOfAFieldThatDoesNotParseIsRefused) {
  EXPECT_THROW(FlowMapSetup("var:x,y,z;fun:x*(y,y,z;", 1), std::exception);
}

}  // namespace
