// The renderer draws opaque frames depth first and runs its loops on vectors
// of pixels; none of that may change a single pixel. Each display mode of a
// small molecule is drawn both ways and compared byte for byte, depth buffer
// included.
#include "FakeLabelPainter.h"

#include "base/KDIB.h"
#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"
#include "raster/KRenderer.h"
#include "scene/KScene3D.h"
#include "scene/SceneBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

using quill::test::FakeLabelPainter;

// Density falls linearly from 0.06 at the centre to zero at halfZ and stays zero beyond it. For
// example, distance = halfZ / 2 gives 0.03. The other arguments and the output pointers are
// ignored.
double cloud(const float[3], double distance, double, double, double halfZ, uint32_t*, KVector4*,
             uint32_t*, double*, int) {
    return distance < halfZ ? (1.0 - distance / halfZ) * 0.06 : 0.0;
}

// Reports halfZ as the reach of the cloud, which matches the cut-off in cloud. Past that distance
// every density is zero.
double cloudSupport(double, double, double halfZ, int) {
    return halfZ;
}

// The cloud is a linear fall-off: the march may bound its sums instead.
double cloudFalloff(double, double, double, int) {
    // Returns the constant 0.06, the same value that cloud's formula peaks at when distance is 0.
    return 0.06;
}

// Calls cloud once per point, so batched densities are the very same numbers as single ones. A
// count of zero writes nothing.
void cloudBatch(const float* x, const float* y, const float* z, const double* distance, int count,
                double halfX, double halfY, double halfZ, int type, double* densities) {
    for (int i = 0; i < count; ++i) {
        const float p[3] = {x[i], y[i], z[i]};
        densities[i] =
            cloud(p, distance[i], halfX, halfY, halfZ, nullptr, nullptr, nullptr, nullptr, type);
    }
}

// Holds the raw surface bytes and one depth per pixel in row-major order, as Draw fills them, so
// two pictures compare byte for byte.
struct Picture {
    std::vector<uint8_t> pixels;
    std::vector<float> depth;
};

// The named fields come first so that the short brace-initialised cases can give just name, mode,
// projection, stereo and, for the bounded volumes, falloff. The rest keep their defaults.
struct Case {
    const char* name;
    int32_t mode;
    int projection;
    bool stereo;
    bool falloff = false; // the volume source declares its linear fall-off
    bool bonds = true;
    bool sorted = true;
    // Labels of this size, hatched (wider than 64 pixels: more than one
    // word of ink per row).
    int labelWidth = 5;
    int labelHeight = 7;
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class FastPath : public testing::TestWithParam<Case> {
protected:
    // Fills the shared element table once for the whole suite with a colour and radius per slot.
    // Both Draw calls of every case read this table.
    static void SetUpTestSuite() {
        KArray<KAtomProperty>& table = elementTable();
        ASSERT_TRUE(table.Init(quill::elements::kElementTableSize));
        const struct {
            int slot;
            uint32_t colour;
            float radius;
        } elements[] = {{1, 0xFFFFFF, 1.1f},  {6, 0x909090, 1.7f},  {7, 0xFF8080, 1.55f},
                        {8, 0x2020FF, 1.52f}, {16, 0x30C0FF, 1.8f}, {200, 0xFF00FF, 1.7f}};
        for (const auto& e : elements) {
            const KAtomProperty property{0, e.colour, e.radius};
            table.Set(e.slot, &property);
        }
    }
    // Empties the shared table so that suites run later start without these entries.
    static void TearDownTestSuite() { elementTable().RemoveAll(); }

    // Atoms scattered in a 12 A box by a fixed sequence, a few doubled, and
    // (when bonded) bonded to their near neighbours with every bond type.
    static void Fill(KMolecule& molecule, bool bonded) {
        molecule.clear();
        molecule.beginRead();
        // The fixed seed gives the same molecule on every run, so any mismatch can be reproduced.
        uint32_t seed = 12345;
        const auto next = [&seed] {
            // A linear congruential step. Overflow wraps modulo 2^32 because the arithmetic is
            // unsigned.
            seed = seed * 1103515245u + 12345u;
            // Takes bits 8-23 and scales them to [0, 1]. For example, a 0xFFFF there gives 1.0, so
            // coordinates span 0 to 12.
            return float((seed >> 8) & 0xFFFF) / 65535.0f;
        };
        // The fifth entry packs two characters into one element code, high byte first.
        const int32_t elements[] = {'C', 'N', 'O', 'H', ('S' << 8) | 'I', 'S'};
        for (int i = 0; i < 60; ++i) {
            KAtomInfo atom;
            atom.x = next() * 12.0f;
            atom.y = next() * 12.0f;
            atom.z = next() * 12.0f;
            // Element codes cycle every six atoms, so atom i (1-based) has element elements[(i -
            // 1) % 6].
            atom.element = elements[i % 6];
            atom.serial = i + 1;
            molecule.addAtom(atom);
        }
        // Carbon atoms doubled by atoms of no known element, drawn with the
        // default record: same radius, another colour. Their spheres tie
        // exactly, pixel for pixel, and the later one must win.
        for (int i = 1; i <= 60; i += 6) {
            // i runs 1, 7, ..., 55, which is ten atoms, all at elements[0]. The twins get serials
            // 101 to 155.
            KAtomInfo twin = *molecule.atom(i);
            twin.element = 'X';
            twin.serial = 100 + i;
            molecule.addAtom(twin);
        }
        // The atom list is closed before bonds are added. Bonds refer to 1-based atom numbers over
        // all 70 atoms, twins included.
        molecule.endRead();
        if (!bonded)
            return;
        const int32_t types[] = {'s', 'd', 't', 'a', 0};
        int bonds = 0;
        // Every pair closer than 3.2 is bonded. The five types, including 0, rotate in the order
        // pairs are found.
        for (int i = 1; i <= molecule.atomCount(); ++i)
            for (int j = i + 1; j <= molecule.atomCount(); ++j) {
                const KAtomInfo& a = *molecule.atom(i);
                const KAtomInfo& b = *molecule.atom(j);
                if (std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) < 3.2f)
                    molecule.addBond({i, j, types[bonds++ % 5]});
            }
    }

    // Each call builds a fresh surface, painter and renderer, so nothing from the reference
    // drawing can leak into the fast one.
    Picture Draw(const KScene3D& scene, const Case& c, bool reference) {
        KDIB surface;
        EXPECT_TRUE(surface.Create(72, 48, 32));
        surface.Fill(0x203040);
        // Width 5 gets solid ink. Any other width gets hatched ink.
        FakeLabelPainter painter(c.labelWidth, c.labelHeight,
                                 c.labelWidth == 5 ? FakeLabelPainter::Ink::Solid
                                                   : FakeLabelPainter::Ink::Hatched);
        KRenderer renderer;
        EXPECT_TRUE(renderer.Attach(&surface, &painter));
        renderer.SetProjection(c.projection);
        renderer.SetSortObjects(c.sorted);
        renderer.SetReferencePath(reference);
        // Volume boxes drawn by three workers, rows shared out among them.
        renderer.SetThreadCount(reference ? 1 : 3);
        renderer.SetVolumeSource(0, cloud, 0,
                                 {cloudSupport, cloudBatch, c.falloff ? cloudFalloff : nullptr});
        const KVector4 light{300, -500, 700, 1};
        renderer.SetLights(light, light);
        Picture picture;
        // In stereo, each eye's camera is turned 0.087 further and drawn into its own half. With a
        // width of 72, the left eye gets columns 0-35 and the right eye gets 36-71.
        const int eyes = c.stereo ? 2 : 1;
        for (int eye = 0; eye < eyes; ++eye) {
            renderer.SetCameraFromTarget({0, 0, 0, 1}, -1.0f + 0.087f * float(eye), 0.35f, 30.0f,
                                         24.0f);
            const int half = surface.Width() / eyes;
            renderer.SetViewport(eye * half, 0, eye * half + half - 1, surface.Height() - 1);
            // A new frame starts per eye, so the second eye is drawn as a frame of its own.
            renderer.BeginFrame();
            renderer.RenderObjectList(&scene);
        }
        const auto bytes = surface.Pixels();
        picture.pixels.assign(bytes.begin(), bytes.end());
        // Depth is read once after all eyes are drawn, giving one value per surface pixel.
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                picture.depth.push_back(renderer.GetDepth(x, y));
        return picture;
    }
};

TEST_P(FastPath, DrawsExactlyTheReferencePicture) {
    const Case& c = GetParam();
    KMolecule molecule;
    Fill(molecule, c.bonds);
    molecule.setDisplayFlags(c.mode);
    KScene3D scene;
    buildScene(molecule, scene);
    ASSERT_GT(scene.ObjectCount(), 0);
    const Picture reference = Draw(scene, c, true);
    const Picture fast = Draw(scene, c, false);
    size_t drawn = 0;
    // Counts pixels that no longer hold the background. The fill 0x203040 is stored as bytes 40 30
    // 20 00.
    for (size_t i = 0; i < reference.pixels.size(); i += 4)
        drawn += std::memcmp(&reference.pixels[i], "\x40\x30\x20\x00", 4) != 0;
    // Guards against a comparison of two empty pictures. Of 72 x 48 = 3456 pixels, more than 345
    // must be drawn.
    EXPECT_GT(drawn, reference.pixels.size() / 4 / 10) << "the molecule should fill the picture";
    EXPECT_TRUE(reference.pixels == fast.pixels);
    // Depths are compared bit for bit, not by value, so 0.0 against -0.0 would fail. Both vectors
    // share one size because both surfaces are 72 x 48.
    EXPECT_TRUE(std::memcmp(reference.depth.data(), fast.depth.data(),
                            reference.depth.size() * sizeof(float)) == 0);
}

using quill::displayMode::kBallCylinder;
using quill::displayMode::kBallLine;
using quill::displayMode::kLineLabel;
using quill::displayMode::kSphere;
using quill::displayMode::kTranslucent;
using quill::displayMode::kVolume;

// The name lambda turns each Case's name into the test name. Cases that need fields after falloff
// use designated initializers.
INSTANTIATE_TEST_SUITE_P(
    AllModes, FastPath,
    testing::Values(Case{"Sphere", kSphere, KRenderer::kParallel, false},
                    Case{"SpherePerspective", kSphere, KRenderer::kPerspective, false},
                    Case{"SphereStereo", kSphere, KRenderer::kParallel, true},
                    Case{"LineLabel", kLineLabel, KRenderer::kParallel, false},
                    // Labels alone: drawn nearest first, each pixel tested once.
                    Case{.name = "LineLabelUnbonded",
                         .mode = kLineLabel,
                         .projection = KRenderer::kParallel,
                         .stereo = false,
                         .bonds = false},
                    Case{.name = "LineLabelUnbondedWideStereo",
                         .mode = kLineLabel,
                         .projection = KRenderer::kPerspective,
                         .stereo = true,
                         .bonds = false,
                         .labelWidth = 70,
                         .labelHeight = 9},
                    // In scene order: labels come in any order of depth.
                    Case{.name = "LineLabelUnbondedUnsorted",
                         .mode = kLineLabel,
                         .projection = KRenderer::kParallel,
                         .stereo = false,
                         .bonds = false,
                         .sorted = false},
                    Case{.name = "LineLabelWide",
                         .mode = kLineLabel,
                         .projection = KRenderer::kParallel,
                         .stereo = false,
                         .labelWidth = 70,
                         .labelHeight = 9},
                    Case{"BallLine", kBallLine, KRenderer::kParallel, false},
                    Case{"BallLinePerspective", kBallLine, KRenderer::kPerspective, true},
                    Case{"BallCylinder", kBallCylinder, KRenderer::kParallel, false},
                    Case{"Translucent", kTranslucent, KRenderer::kParallel, false},
                    Case{"Volume", kVolume, KRenderer::kParallel, false},
                    Case{"VolumePerspective", kVolume, KRenderer::kPerspective, false},
                    Case{"VolumeBounded", kVolume, KRenderer::kParallel, false, true},
                    Case{"VolumeBoundedPerspectiveStereo", kVolume, KRenderer::kPerspective, true,
                         true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
