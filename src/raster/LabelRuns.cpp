#include "raster/LabelRuns.h"

#include "raster/SimdLanes.h"

#include <bit>
#include <cstddef>

namespace quill::labelruns {
namespace {

using simd::Float8;
using simd::Int8;

struct Rows {
    float* depth;
    int32_t* ranks;
    uint32_t* pixels;
};

Rows rowsOf(const FrameTarget& target, int y) {
    return {target.DepthRow(y), target.RankRow(y), target.PixelRow(y)};
}

// Whether the depth buffer is read: a buffer known to be clear under the
// runs loses every pixel to them.
enum class Depth { Tested, Clear };

template <Depth kDepth>
void drawPlain(std::span<const Run> runs, std::span<const Owner> owners,
               const FrameTarget& target) {
    for (const Run& run : runs) {
        const Owner& owner = owners[run.owner];
        const Rows rows = rowsOf(target, run.y);
        for (uint64_t bits = run.bits; bits != 0; bits &= bits - 1) {
            const int x = run.x + std::countr_zero(bits);
            if constexpr (kDepth == Depth::Tested) {
                if (!(owner.w >= rows.depth[x]))
                    continue;
                if (!(owner.w > rows.depth[x] || owner.rank >= rows.ranks[x]))
                    continue;
            }
            rows.depth[x] = owner.w;
            rows.pixels[x] = owner.pixel;
        }
    }
}

// Eight columns from x on, those of laneBits (bit i: column x + i): the
// depth test decides for the whole block without a branch per pixel, and
// the masked loads and stores touch only those columns.
template <Depth kDepth>
[[gnu::target("avx2")]] inline void drawBlock(const Rows& rows, int x, uint32_t laneBits,
                                              const Owner& owner) {
    const Int8 mask = ((Int8{} + int32_t(laneBits)) & Int8{1, 2, 4, 8, 16, 32, 64, 128}) != 0;
    const Float8 w = Float8{} + owner.w;
    const Int8 rank = Int8{} + owner.rank;
    auto* depth = reinterpret_cast<Float8*>(rows.depth + x);
    auto* ranks = reinterpret_cast<Int8*>(rows.ranks + x);
    Int8 wins = mask;
    if constexpr (kDepth == Depth::Tested) {
        const Float8 stored = __builtin_ia32_maskloadps256(depth, mask);
        wins = mask & (w > stored);
        // Ranks decide only ties, which are rare: the rank row is read only
        // for them.
        const Int8 level = mask & (w == stored);
        if (__builtin_ia32_movmskps256(Float8(level)))
            wins |= level & (rank >= __builtin_ia32_maskloadd256(ranks, level));
        if (!__builtin_ia32_movmskps256(Float8(wins)))
            return;
    }
    __builtin_ia32_maskstoreps256(depth, wins, w);
    __builtin_ia32_maskstored256(reinterpret_cast<Int8*>(rows.pixels + x), wins,
                                 Int8{} + int32_t(owner.pixel));
}

// Block by block, each starting at the run's next pixel.
template <Depth kDepth>
[[gnu::target("avx2")]] void drawAvx2(std::span<const Run> runs, std::span<const Owner> owners,
                                      const FrameTarget& target) {
    for (const Run& run : runs) {
        const Rows rows = rowsOf(target, run.y);
        uint64_t bits = run.bits;
        int x = run.x;
        while (bits != 0) {
            const int skip = std::countr_zero(bits);
            bits >>= skip;
            x += skip;
            drawBlock<kDepth>(rows, x, uint32_t(bits & 0xFF), owners[run.owner]);
            bits >>= 8;
            x += 8;
        }
    }
}

template <Depth kDepth>
void drawWith(std::span<const Run> runs, std::span<const Owner> owners, const FrameTarget& target) {
    if (simd::HasAvx2())
        drawAvx2<kDepth>(runs, owners, target);
    else
        drawPlain<kDepth>(runs, owners, target);
}

} // namespace

void draw(std::span<const Run> runs, std::span<const Owner> owners, const FrameTarget& target) {
    drawWith<Depth::Tested>(runs, owners, target);
}

void drawOverClear(std::span<const Run> runs, std::span<const Owner> owners,
                   const FrameTarget& target) {
    drawWith<Depth::Clear>(runs, owners, target);
}

} // namespace quill::labelruns
