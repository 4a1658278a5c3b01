/*
 * Checks KMatrix4 and the KVector4 helpers, one behaviour per test. The default matrix is the
 * identity, set reads sixteen values row by row, and multiply puts the receiver on the left. Each
 * later translate, scale or rotate acts on a point after the earlier ones. setSegmentFrame must
 * carry the local origin and the tip of the local z axis onto a requested segment, including one
 * of zero length. expectNear compares all four components, w included, within kTolerance.
 */
#include "scene/KMatrix4.h"

#include "base/KLArray.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <numbers>

namespace {

constexpr float kTolerance = 1e-5f;
// A quarter turn in radians, the angle every rotation test here uses.
constexpr auto kHalfPi = static_cast<float>(std::numbers::pi / 2);

void expectNear(const KVector4& actual, const KVector4& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
    EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

TEST(KMatrix4, ANewMatrixIsTheIdentity) {
    const KMatrix4 matrix;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(matrix.at(row, column), row == column ? 1.0f : 0.0f);
}

TEST(KMatrix4, SetIsRowMajorAndMultiplyPutsThisOnTheLeft) {
    KMatrix4 a;
    a.set({1, 2, 0, 0, //
           0, 1, 0, 0, //
           0, 0, 1, 0, //
           0, 0, 0, 1});
    KMatrix4 b;
    b.set({1, 0, 0, 0, //
           3, 1, 0, 0, //
           0, 0, 1, 0, //
           0, 0, 0, 1});
    EXPECT_EQ(a.at(0, 1), 2.0f);
    const KMatrix4 ab = a.multiply(b);
    // In b times a this entry would be 1 (row 0 of b is (1,0,0,0)), so 7 pins the order: a on the
    // left.
    EXPECT_EQ(ab.at(0, 0), 7.0f); // row 0 of a times column 0 of b
    EXPECT_EQ(ab.at(0, 1), 2.0f);
    // 3 = 0*1 + 1*3, from row 1 of a and column 0 of b.
    EXPECT_EQ(ab.at(1, 0), 3.0f);
}

TEST(KMatrix4, LaterOperationsApplyAfterEarlierOnes) {
    KMatrix4 matrix;
    matrix.translate(5, 0, 0);
    matrix.rotateZ(kHalfPi);
    // Translated to (6, 0, 0) first, then turned a quarter about z.
    expectNear(matrix.transform({1, 0, 0, 1}), {0, 6, 0, 1});

    KMatrix4 scaled;
    scaled.scale(2, 3, 4);
    scaled.translate(1, 1, 1);
    // (1,1,1) is scaled by (2,3,4) to (2,3,4) and then moved by (1,1,1) to (3,4,5); the reverse
    // order would give (4,6,8).
    expectNear(scaled.transform({1, 1, 1, 1}), {3, 4, 5, 1});
}

TEST(KMatrix4, RotationsFollowTheRightHandRule) {
    KMatrix4 aboutY;
    aboutY.rotateY(kHalfPi);
    // A positive quarter turn about y takes +z to +x, and one about z takes +x to +y.
    expectNear(aboutY.transform({0, 0, 1, 1}), {1, 0, 0, 1});
    KMatrix4 aboutZ;
    aboutZ.rotateZ(kHalfPi);
    expectNear(aboutZ.transform({1, 0, 0, 1}), {0, 1, 0, 1});
}

TEST(KMatrix4, TransformUsesAllFourComponents) {
    KMatrix4 matrix;
    matrix.translate(1, 2, 3);
    expectNear(matrix.transform({0, 0, 0, 0}), {0, 0, 0, 0}); // a direction does not move
    // The translation is weighted by w: with w = 2 the offset (1,2,3) counts twice, giving
    // (2,4,6), and w stays 2.
    expectNear(matrix.transform({0, 0, 0, 2}), {2, 4, 6, 2});
}

// One parameter case: the two end points of a segment and the expected direction of the frame's
// local x axis, which is compared with w set to 1.
struct SegmentCase {
    KVector4 from;
    KVector4 to;
    KVector4 localXAxis; // image of (1,0,0) minus image of the origin
};

void PrintTo(const SegmentCase& segment, std::ostream* out) {
    *out << "(" << segment.from.x << ", " << segment.from.y << ", " << segment.from.z << ") to ("
         << segment.to.x << ", " << segment.to.y << ", " << segment.to.z << ")";
}

class SegmentFrame : public testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentFrame, CarriesTheUnitSegmentOntoTheRequestedOne) {
    const SegmentCase& c = GetParam();
    KMatrix4 matrix;
    matrix.setSegmentFrame(c.from, c.to);
    const KVector4 origin = matrix.transform({0, 0, 0, 1});
    expectNear(origin, {c.from.x, c.from.y, c.from.z, 1});
    // The unit point on local z lands on the far end, so the frame stretches z by the segment's
    // length; in every case below the local x axis keeps unit length.
    expectNear(matrix.transform({0, 0, 1, 1}), {c.to.x, c.to.y, c.to.z, 1});
    const KVector4 xEnd = matrix.transform({1, 0, 0, 1});
    // w is forced to 1 so the difference can be compared with localXAxis, whose w is 1.
    expectNear({xEnd.x - origin.x, xEnd.y - origin.y, xEnd.z - origin.z, 1}, c.localXAxis);
}

INSTANTIATE_TEST_SUITE_P(
    KMatrix4, SegmentFrame,
    testing::Values(
        // Along +z: no polar angle, and the azimuth of atan2(0, 0) is 0.
        SegmentCase{{1, 2, 3, 1}, {1, 2, 5, 1}, {1, 0, 0, 1}},
        // Along +x: polar 90 degrees tips the local x axis down to -z.
        SegmentCase{{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 0, -1, 1}},
        // Along +y: azimuth 90 degrees.
        SegmentCase{{0, 0, 0, 1}, {0, 3, 0, 1}, {0, 0, -1, 1}},
        // Along -z: polar 180 degrees turns the local x axis round.
        SegmentCase{{0, 0, 0, 1}, {0, 0, -1, 1}, {-1, 0, 0, 1}}));

TEST(KMatrix4, AZeroLengthSegmentGivesAFiniteFrameAtItsPoint) {
    KMatrix4 matrix;
    matrix.setSegmentFrame({1, 2, 3, 1}, {1, 2, 3, 1});
    for (float value : matrix.values())
        EXPECT_TRUE(std::isfinite(value));
    // With no length the z axis collapses but x and y stay unit, so (0.5, 0.5, 1) is only moved by
    // (0.5, 0.5, 0) away from (1,2,3).
    expectNear(matrix.transform({0.5f, 0.5f, 1, 1}), {1.5f, 2.5f, 3, 1});
}

TEST(KVector4, RotationsOfAVector) {
    const float quarter = kHalfPi;
    // These helpers turn +x about z towards -y, the opposite sense from the matrix rotateZ above,
    // and return w as 1 whatever the input's w, as the w = 7 case shows.
    expectNear(rotateVectorY({1, 0, 0, 0}, quarter), {0, 0, -1, 1});
    expectNear(rotateVectorZ({1, 0, 0, 0}, quarter), {0, -1, 0, 1});
    expectNear(rotateVectorZ({0, 2, 5, 7}, -quarter), {-2, 0, 5, 1});
}

TEST(KVector4, ANewArrayElementIsTheOriginWithWOne) {
    KLArray<KVector4> vertices;
    ASSERT_TRUE(vertices.Init(3));
    // A default KVector4 inside a KLArray reads as (0,0,0,1), so a fresh vertex is already a point
    // at the origin.
    const KVector4& fresh = *vertices.Data(1);
    EXPECT_EQ(fresh.x, 0.0f);
    EXPECT_EQ(fresh.w, 1.0f);
}

} // namespace
