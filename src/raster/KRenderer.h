#pragma once

#include "base/KDIB.h"
#include "base/KLArray.h"
#include "base/WorkerPool.h"
#include "raster/FloatColour.h"
#include "raster/FrameTarget.h"
#include "raster/KClipList.h"
#include "raster/KDepthBuffer.h"
#include "raster/KDepthTiles.h"
#include "raster/KSpanTable.h"
#include "raster/LabelCoverage.h"
#include "raster/LabelImageMemo.h"
#include "raster/LabelRuns.h"
#include "raster/LabelTextPainter.h"
#include "raster/SphereKernel.h"
#include "raster/SphereReach.h"
#include "raster/VolumeBoxSetUp.h"
#include "scene/KColor3.h"
#include "scene/KVector4.h"
#include "scene/SceneVersion.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class KObject3D;
class KScene3D;
class KStr;

namespace quill {
class LabelTextPainter;
struct ViewTransform;
namespace displaylist {
struct Command;
}

// A vertex of the object being drawn, as the frame sees it: its view-space
// position (x right, y down, z away from the eye) and its screen position
// (pixels, and the screen depth zs = view depth x scale).
struct TransformedVertex {
    KVector4 view;
    KVector4 screen;
};

// Which camera space a lighting computation runs in: world space (the eye
// at its world position, the light as set) for triangles and points, view
// space (the eye at the origin, the light taken to view space) for spheres.
enum class LightSpace { World, View };

} // namespace quill

// The software renderer: draws scenes into a borrowed 32-bit KDIB with its
// own depth buffer.
//
// Coordinate spaces: world (the scene's vertices), view (x right, y down,
// z away from the eye; the target at (0, 0, distance)), screen (pixels from
// the top-left of the surface, with the screen depth zs = view z x scale).
// The depth buffer holds w = 1 / zs.
//
// One picture: the owner fills the surface, then per eye sets a camera,
// SetViewport, BeginFrame and RenderObjectList. The renderer never clears
// the surface. A renderer that is not attached ignores every drawing call.
class KRenderer {
public:
    // Projection modes (SetProjection): perspective; anything else is parallel.
    static constexpr int kPerspective = 1;
    static constexpr int kParallel = 0;
    // Fill modes (SetFillMode): edges only, filled, filled with edges on top.
    static constexpr int kWireFrame = 0;
    static constexpr int kFilled = 1;
    static constexpr int kFilledWithEdges = 2;

    static constexpr float kNearZ = 0.0001f;
    static constexpr float kNearW = 10000.0f;
    static constexpr float kFarZ = 10000.0f;
    static constexpr float kFarW = 0.0001f;
    static constexpr int kVolumeSlotCount = 20;
    // Label text is drawn as into a surface of this size: the part of a
    // larger text beyond it is not drawn.
    static constexpr int kLabelSurfaceWidth = quill::kLabelSurfaceWidth;
    static constexpr int kLabelSurfaceHeight = quill::kLabelSurfaceHeight;

    KRenderer();
    KRenderer(const KRenderer&) = delete;
    KRenderer& operator=(const KRenderer&) = delete;
    ~KRenderer();

    // Lifecycle ----------------------------------------------------------

    // Borrows a 32-bit target surface and makes the depth buffer and span
    // table for its size; the viewport becomes the whole surface. The label
    // painter (null: labels are not drawn) must outlive the attachment.
    // False, and not ready, when the target is null, not 32 bits deep, or
    // memory runs out.
    bool Attach(KDIB* target, quill::LabelTextPainter* labelPainter);
    // Frees what Attach made; the renderer is then not ready.
    void Detach();
    [[nodiscard]] bool IsReady() const { return ready_; }

    // Settings -----------------------------------------------------------

    void SetProjection(int mode) { projection_ = mode & 3; }
    [[nodiscard]] bool IsPerspective() const { return projection_ == kPerspective; }
    void SetFillMode(int mode) { fillMode_ = mode & 7; }
    [[nodiscard]] int FillMode() const { return fillMode_; }
    void SetSortObjects(bool sort) { sortObjects_ = sort; }
    // Draws every frame the plain way: one pass over the objects, every
    // pixel of every primitive computed in full. The picture is the same
    // either way; this exists to prove that the faster way keeps it so.
    void SetReferencePath(bool reference) { referencePath_ = reference; }
    // How many threads march the rays of volume boxes (at least 1; by
    // default one per processor). The picture does not depend on it.
    void SetThreadCount(int threads) { threadCount_ = std::max(threads, 1); }
    // Inclusive pixel bounds; negative starts become 0 and ends beyond the
    // surface its last column or row.
    void SetViewport(int x0, int y0, int x1, int y1);
    // The camera stands at eye and looks along (lookAzimuth, lookElevation).
    void SetCameraFromEye(const KVector4& eye, float lookAzimuth, float lookElevation,
                          float distance, float viewWidth);
    // The camera orbits target, seen from (azimuth, elevation) at distance.
    void SetCameraFromTarget(const KVector4& target, float azimuth, float elevation, float distance,
                             float viewWidth);
    void SetRoll(float radians) { roll_ = radians; }
    // Copies x, y, z of both lights (w = 1). Light 2 lights the surfaces.
    void SetLights(const KVector4& light1, const KVector4& light2);
    // Installs a density function in slot 0 <= slot < kVolumeSlotCount.
    void SetVolumeSource(int slot, quill::KVolumeDensityFunction source, int mode,
                         const quill::VolumeSourceHelpers& helpers = {});

    // Frames and scenes --------------------------------------------------

    // Caches the camera's sines and cosines, the scale and the lights in view
    // space, and clears the depth buffer.
    void BeginFrame();
    // Draws every object of the scene, far to near when sorting is on.
    void RenderObjectList(const KScene3D* scene);
    // Transforms the object's vertices and makes its arrays current; returns
    // the smallest screen depth (1e10 for an object without vertices, whose
    // empty arrays then become current so that it draws nothing).
    float TransformObject(const KObject3D& object);
    // Runs the object's command stream on its current arrays.
    void RunDisplayList(const KObject3D* object);
    // TransformObject for bare arrays: transforms the vertices and makes them
    // and the normals current. The arrays must outlive their use.
    float TransformVertices(std::span<const KVector4> vertices, std::span<const KVector4> normals);

    // Transforms ---------------------------------------------------------

    [[nodiscard]] KVector4 WorldToView(const KVector4& worldPos) const;
    [[nodiscard]] KVector4 ViewToScreen(const KVector4& viewPos) const;
    [[nodiscard]] KVector4 ScreenToView(const KVector4& screenPos) const;
    // A direction turned from view axes to world axes, and back.
    [[nodiscard]] KVector4 ViewDirectionToWorld(const KVector4& viewDir) const;
    [[nodiscard]] KVector4 WorldDirectionToView(const KVector4& worldDir) const;

    // Depth buffer -------------------------------------------------------

    [[nodiscard]] float GetDepth(int x, int y) const;
    void SetDepth(int x, int y, float w);

    // Shading ------------------------------------------------------------

    [[nodiscard]] quill::FloatColour LightColour(const KVector4& point, const KVector4& normal,
                                                 const quill::FloatColour& base,
                                                 const KColor3& material,
                                                 quill::LightSpace space) const;

    // Primitives (indices are 0-based positions in the current arrays; a
    // primitive naming a vertex or normal that does not exist draws nothing)

    void SetMaterial(const KColor3& material) { material_ = material; }
    [[nodiscard]] const KColor3& Material() const { return material_; }
    void DrawFlatTriangle(int i0, int i1, int i2);
    void DrawSmoothTriangle(int i0, int i1, int i2, int m0, int m1, int m2);
    void DrawLine(int a, int b);
    // One point in the current point colour (a colour word) at a screen
    // position, with the marker the material asks for.
    void DrawPointAt(float x, float y, float zs);
    void SetPointColour(uint32_t colourWord, int32_t markerLevel) {
        pointColour_ = colourWord;
        pointParam_ = markerLevel;
    }
    // A point at vertex i; with a second vertex j it is lit with the normal
    // direction j - i. j < 0 means none.
    void DrawVertexPoint(int i, int j = -1);
    void DrawLabel(int v, const KStr& text, int font, int size, int align);
    // DrawLabel with the text already drawn by the painter.
    void DrawLabelImage(int v, const quill::LabelImage& image, int align);
    // The same at an anchor's screen position, and a line between two.
    void DrawLabelAt(const KVector4& anchor, const quill::LabelImage& image, int align);
    void DrawLineAt(const KVector4& from, const KVector4& to);
    void DrawSphere(int centre, int surface, int orientation);
    void DrawVolumeBox(int centre, int zEnd, int xEnd, int yEnd, const std::array<int, 8>& corners,
                       int slot, int type);

    // State for the owner and for tests ---------------------------------

    [[nodiscard]] int SurfaceWidth() const { return surfaceWidth_; }
    [[nodiscard]] int SurfaceHeight() const { return surfaceHeight_; }
    [[nodiscard]] const KVector4& Eye() const { return eye_; }
    [[nodiscard]] const KVector4& Target() const { return target_; }
    [[nodiscard]] float Distance() const { return distance_; }
    [[nodiscard]] float Azimuth() const { return azimuth_; }
    [[nodiscard]] float Elevation() const { return elevation_; }
    [[nodiscard]] float ViewWidth() const { return viewWidth_; }
    [[nodiscard]] float Scale() const { return scale_; }
    [[nodiscard]] float CentreX() const { return centreX_; }
    [[nodiscard]] float CentreY() const { return centreY_; }
    [[nodiscard]] float ClipXMin() const { return clipXMin_; }
    [[nodiscard]] float ClipXMax() const { return clipXMax_; }
    [[nodiscard]] float ClipYMin() const { return clipYMin_; }
    [[nodiscard]] float ClipYMax() const { return clipYMax_; }
    [[nodiscard]] const KVector4& LightView() const { return light2View_; }
    // The transformed current vertices (view and screen positions).
    [[nodiscard]] std::span<const quill::TransformedVertex> Transformed() const {
        return transformed_;
    }

private:
    // How opaque fragments are handled. A frame made only of opaque
    // fragments (each drawn and stored when nothing nearer is stored) ends
    // up showing, at every pixel, the last fragment (in drawing order) of
    // the greatest w. Such a frame can be drawn in any order, as long as a
    // fragment wins when its w is greater, or equal with a drawing rank not
    // below the stored one: front to back, so that hidden surfaces are found
    // hidden before they are lit. Frames with anything else are drawn
    // immediately, in drawing order.
    enum class FragmentPass { Immediate, FrontToBack };

    struct VolumeSlot {
        quill::KVolumeDensityFunction density = nullptr;
        quill::VolumeSourceHelpers helpers;
        int mode = 0;
    };
    // How an object of the frame is drawn: most objects hold one sphere,
    // label or line, read once when the frame begins (so that drawing need
    // not visit the object again); the others run their display list.
    enum class DrawKind : uint8_t { Commands, Nothing, Sphere, Label, Line };
    // Where an object's vertices lie on the screen: no triangle or line of
    // the object can draw outside this box.
    struct ScreenBox {
        float left, top, right, bottom;
    };
    // One cache line: the frame writes, sorts and reads one entry for each
    // object, and they are too many to stay in cache.
    struct alignas(64) SortEntry {
        float depth = 0.0f; // the object's smallest screen depth
        DrawKind kind = DrawKind::Commands;
        bool inFront = false; // every vertex in front of the near plane
        // The words of the material that single commands use.
        uint32_t flags = 0;
        uint32_t colour = 0;
        uint32_t pointParam = 0;
        int32_t translucency = 0;
        // What each kind of entry needs to be drawn: an object that runs its
        // display list, its vertices in the frame's store; a single command,
        // the vertices it names (a sphere its centre's depth and view
        // position, its radius and the pixels it can reach), a label its
        // text as its painter drew it.
        // Lines and display lists keep their screen box.
        union {
            struct {
                const KObject3D* object;
                ScreenBox box;
                uint32_t first; // the object's vertices in the frame's store
                uint32_t count;
            } commands;
            struct {
                ScreenBox box;
                float from[3];
                float to[3];
            } line;
            struct {
                float centreDepth; // the centre's screen depth
                float centreView[3];
                float radius;
                // A material with lighting coefficients of its own, in
                // preparedMaterials_.
                uint32_t material;
                // The pixels its rays can reach, found for many spheres at
                // once while the frame's entries are made, not when each is
                // drawn.
                quill::sphere::Rectangle reach;
            } sphere;
            struct {
                float anchor[3];
                int32_t align;
                const quill::LabelStamp* stamp;
            } label;
        };
    };
    static_assert(sizeof(SortEntry) == 64);
    // A sphere whose material has lighting coefficients of its own, kept
    // whole in preparedMaterials_.
    [[nodiscard]] static bool HasOwnMaterial(const SortEntry& entry) {
        return entry.kind == DrawKind::Sphere &&
               ((entry.flags >> KColor3::kCoefficientShift) & KColor3::kCoefficientMask) != 0;
    }
    // Where an object's transformed vertices lie on the screen, and whether
    // all are in front of the near plane.
    struct Extent {
        ScreenBox box;
        bool inFront;
    };
    [[nodiscard]] static Extent MeasureVertices(std::span<const quill::TransformedVertex> vertices);
    // The smallest screen depth of the vertices; kNoDepth for none.
    static constexpr float kNoDepth = 1e10f;
    [[nodiscard]] static float NearestDepth(std::span<const quill::TransformedVertex> vertices);
    // What drawing needs of one object of the scene, read from the object
    // once and kept for as long as the scene stays as it was. An object
    // holding a single command keeps its material's words, the vertices its
    // command names and a copy of all its vertices (for its depth), so that
    // frames read nothing of the object itself; any other object is drawn by
    // running its display list.
    struct PreparedObject {
        const KObject3D* object = nullptr;
        DrawKind kind = DrawKind::Commands;
        int32_t align = 0;        // a label's alignment
        uint32_t firstVertex = 0; // in preparedVertices_ (where the next would be, for none)
        uint32_t vertexCount = 0;
        std::array<uint32_t, 2> named{}; // zero-based, below vertexCount
        uint32_t flags = 0;
        uint32_t colour = 0;
        uint32_t pointParam = 0;
        int32_t translucency = 0;
        uint32_t material = 0;                    // a sphere's, in preparedMaterials_
        const quill::LabelStamp* stamp = nullptr; // a label's
    };
    [[nodiscard]] static const ScreenBox& BoxOf(const SortEntry& entry) {
        return entry.kind == DrawKind::Line ? entry.line.box : entry.commands.box;
    }
    // Drawing front to back: whether everything stored over the entry's box
    // is nearer than anything of its lines and triangles could be.
    [[nodiscard]] bool EntryIsHidden(const SortEntry& entry) const;

    // Frame plumbing
    // The opaque depth test at pixel (x, y) of the depth buffer: true (and w
    // stored) when the fragment's colour is to be written.
    [[nodiscard]] bool AcceptOpaque(int x, int y, float w) const {
        float& stored = depth_->Row(y)[x];
        if (pass_ == FragmentPass::Immediate) {
            if (!(stored <= w))
                return false;
            stored = w;
            return true;
        }
        int32_t& rank = depth_->RankRow(y)[x];
        if (!(w > stored || (w == stored && drawRank_ >= rank)))
            return false;
        stored = w;
        rank = drawRank_;
        return true;
    }
    void RunObjects(bool frontToBack);
    void DeferLabel(const SortEntry& entry, int32_t rank);
    void DrawDeferredLabels();
    // Where a label anchored on the screen lies (its top-left corner) and its
    // depth; none when its anchor is beyond the near or far plane or outside
    // the viewport.
    struct LabelPlace {
        int left;
        int top;
        float w;
    };
    [[nodiscard]] std::optional<LabelPlace>
    PlaceLabel(const KVector4& anchor, const quill::LabelImage& image, int align) const;
    void DrawLabelsNearToFar();
    void DrawLabelsByTile();
    [[nodiscard]] bool HasVertex(int i) const { return i >= 0 && size_t(i) < transformed_.size(); }
    [[nodiscard]] bool HasNormal(int i) const { return i >= 0 && size_t(i) < normals_.size(); }
    [[nodiscard]] bool ViewportIsEmpty() const {
        return !(clipXMin_ <= clipXMax_ && clipYMin_ <= clipYMax_);
    }
    [[nodiscard]] bool InViewport(int x, int y) const {
        return float(x) >= clipXMin_ && float(x) <= clipXMax_ && float(y) >= clipYMin_ &&
               float(y) <= clipYMax_;
    }
    // The depth buffer, ranks and pixels for the vector loops.
    [[nodiscard]] quill::FrameTarget DrawTarget() {
        return {depth_->Row(0), depth_->RankRow(0), pixels_, surfaceWidth_, surfaceHeight_};
    }
    [[nodiscard]] uint32_t* PixelAt(int x, int y) const {
        return pixels_ + size_t(surfaceHeight_ - 1 - y) * size_t(surfaceWidth_) + size_t(x);
    }
    // The camera's terms as they are now, for the shared transform formulas.
    [[nodiscard]] quill::ViewTransform CurrentView() const;
    void TransformInto(std::span<const KVector4> vertices, size_t first);
    void MakeCurrent(std::span<const KVector4> vertices, std::span<const KVector4> normals,
                     size_t first, size_t count);
    void SortFarToNear();
    // Reads every object of the scene into preparedObjects_.
    void PrepareScene(const KScene3D& scene);
    // Reads one object, the `place`-th of the scene; returns whether its
    // fragments all follow the opaque rule.
    bool PrepareObject(const KObject3D& object, size_t place, PreparedObject& prepared);
    // Transforms the vertices of the prepared objects from `first` on, as
    // many as kTransformGroup objects hold, into preparedTransformed_.
    static constexpr size_t kTransformGroup = 256;
    void TransformGroup(size_t first);
    // The frame's entry of a prepared object, its vertices transformed (the
    // group's from the prepared vertex `transformedFrom` on).
    SortEntry EntryOf(const PreparedObject& prepared, size_t transformedFrom);
    // Places a single command by its transformed vertices.
    // `place` is where the entry goes in sortList_.
    void PlaceCommand(const PreparedObject& prepared,
                      std::span<const quill::TransformedVertex> vertices, size_t place,
                      SortEntry& entry);
    void DrawEntry(const SortEntry& entry);

    // Triangles
    [[nodiscard]] bool RejectTriangle(const KVector4& s0, const KVector4& s1,
                                      const KVector4& s2) const;
    [[nodiscard]] bool IsBackFacing(const KVector4& p0, const KVector4& p1,
                                    const KVector4& p2) const;
    void DrawTriangleEdges(int i0, int i1, int i2);
    [[nodiscard]] bool FillsNoPixel(const KVector4& s0, const KVector4& s1, const KVector4& s2,
                                    const KVector4& p0, const KVector4& p1,
                                    const KVector4& p2) const;
    void StartTriangleRows() { newTriangle_ = true; }
    void PrepareRows(float y0, float y1, float y2);
    void RasterFlat(const KVector4& a, const KVector4& b, const KVector4& c);
    void FillFlat(const KVector4& a, const KVector4& b, const KVector4& c);
    void WalkFlatEdge(const KVector4& p, const KVector4& q);
    void FillFlatSpans();
    void RasterSmooth(const std::array<KVector4, 3>& position,
                      const std::array<quill::FloatColour, 3>& colour);
    void FillSmooth(const std::array<KVector4, 3>& position,
                    const std::array<quill::FloatColour, 3>& colour);
    void WalkSmoothEdge(const KVector4& p, const quill::FloatColour& pc, const KVector4& q,
                        const quill::FloatColour& qc);
    void FillSmoothSpans();

    // Points
    void DrawMarker(int px, int py);

    // Volume boxes
    [[nodiscard]] bool SetUpVolumeBox(int centre, int zEnd, int xEnd, int yEnd,
                                      const std::array<int, 8>& corners, int slot, int type,
                                      quill::volume::BoxSetUp& box) const;
    // Marches the rays of the rows of the box that fall to `part` of
    // `parts` (all of them for part 0 of 1).
    void MarchVolumeBox(const quill::volume::BoxSetUp& box, int part, int parts);
    // Draws the boxes kept back by deferVolumes_, on every worker.
    void FlushVolumeBoxes() {
        if (!pendingVolumes_.empty())
            DrawPendingVolumeBoxes();
    }
    void DrawPendingVolumeBoxes();
    bool CompositeVolumeSample(int x, int y, float& stored, double low, double high, float tHalf,
                               uint32_t colour, const KVector4& from, const KVector4& direction,
                               const KVector4& centreView);

    // Spheres
    void DrawSphereReference(int centre, int surface, int orientation);
    // The fast way, from the centre's and a surface point's positions: the
    // screen radius is the distance between their screen positions, radius
    // between their view positions.
    void DrawSphereAt(const quill::TransformedVertex& centre, float screenRadius, float radius);
    // Whether a sphere with this centre can draw at all.
    [[nodiscard]] bool SphereCentreDrawable(const KVector4& centreScreen) const {
        return !ViewportIsEmpty() && !(centreScreen.z < kNearZ || centreScreen.z > kFarZ);
    }
    [[nodiscard]] quill::sphere::Lens SphereLens() const;
    // The reaches of the spheres placed since the last call, into their
    // entries; spheres that reach no pixel draw nothing.
    void PlaceReaches();
    // What the kernels need of the camera and the sphere, all but the bound
    // on its w.
    [[nodiscard]] quill::sphere::Geometry
    SphereGeometry(float centreDepth, const KVector4& centreView, float radius) const;
    // The sphere drawn over the pixels of `reach`.
    void DrawSphereWithin(float centreDepth, const KVector4& centreView, float radius,
                          const quill::sphere::Rectangle& reach);
    void SphereRowByLanes(const quill::sphere::Geometry& g, const quill::sphere::Row& row,
                          const KVector4& centreView);
    // The point lighting takes for a hit on a sphere (view space): the hit
    // itself, or in parallel projection the hit moved onto the viewing axis,
    // so that the direction to the eye is the ray's.
    [[nodiscard]] KVector4 SphereLightingPoint(const KVector4& hit) const;

    // Display list
    void RunCommands(const KObject3D& object);
    bool ExecuteCommand(const KObject3D& object, const quill::displaylist::Command& command);
    void DrawGrid(const KObject3D& object, const quill::displaylist::Command& command);
    [[nodiscard]] bool IsOpaqueOnly(const KObject3D& object) const;
    void DrawQuadrilateral(int a, int b, int c, int d);
    void DrawColouredPoints(const KLArray<uint32_t>& colours, int32_t mode, int32_t first,
                            int32_t count);
    [[nodiscard]] bool BoxIsOutOfSight(int32_t first) const;

    // Camera
    KVector4 eye_{};
    float distance_ = 0.0f;
    float invDistance_ = 0.0f;
    float roll_ = 0.0f;
    float azimuth_ = 0.0f;
    float elevation_ = 0.0f;
    float viewWidth_ = 0.0f;
    KVector4 target_{};
    KVector4 eyeView_{};
    float scale_ = 0.0f;
    float invScale_ = 0.0f;
    float cosAzimuth_ = 1.0f, sinAzimuth_ = 0.0f;
    float cosElevation_ = 1.0f, sinElevation_ = 0.0f;
    float cosRoll_ = 1.0f, sinRoll_ = 0.0f;
    float cosBackAzimuth_ = 1.0f, sinBackAzimuth_ = 0.0f;
    float cosBackElevation_ = 1.0f, sinBackElevation_ = 0.0f;
    float cosBackRoll_ = 1.0f, sinBackRoll_ = 0.0f;
    float centreX_ = 0.0f;
    float centreY_ = 0.0f;

    // Surfaces and viewport
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    float clipXMin_ = 0.0f, clipXMax_ = -1.0f, clipYMin_ = 0.0f, clipYMax_ = -1.0f;
    KDIB* targetSurface_ = nullptr;
    uint32_t* pixels_ = nullptr;
    std::unique_ptr<KDepthBuffer> depth_;
    KDepthTiles depthTiles_;
    std::unique_ptr<KSpanTable> spans_;
    quill::LabelTextPainter* labelPainter_ = nullptr;

    // Current object
    std::span<const KVector4> vertices_;
    std::span<const KVector4> normals_;
    std::span<const quill::TransformedVertex> transformed_;
    // Transformed vertices of every object of the frame; kept between
    // frames so that its room is allocated once.
    std::vector<quill::TransformedVertex> transformStore_;
    std::vector<SortEntry> sortList_;
    // Spheres placed in sortList_ whose reach is still to be found, and where.
    quill::sphere::ReachBatch reachBatch_;
    std::vector<uint32_t> reachPlaces_;
    std::vector<quill::sphere::Rectangle> reaches_;
    // The scene as prepared, and the version of it that was read (frames
    // drawn the reference way read every object as running its list).
    std::vector<PreparedObject> preparedObjects_;
    std::vector<KVector4> preparedVertices_;
    // Some of preparedVertices_, from transformedFrom_ on, as this frame's
    // camera sees them.
    std::vector<quill::TransformedVertex> preparedTransformed_;
    size_t transformedFrom_ = 0;
    std::vector<KColor3> preparedMaterials_;
    bool preparedOpaque_ = true; // every object follows the opaque rule
    SceneVersion preparedVersion_;
    bool preparedForReference_ = false;
    // The depth sort's order and working room, kept between frames.
    std::vector<uint32_t> sortOrder_;
    std::vector<SortEntry> sortedList_;
    // The entries' depths, in sortList_'s order, gathered during the walk.
    std::vector<float> sortDepths_;
    std::vector<uint64_t> sortScratch_;
    // Labels of a frame drawn front to back, set aside to be drawn last,
    // with what drawing them needs.
    struct DeferredLabel {
        float x, y, z; // the anchor on the screen
        int32_t rank;
        uint32_t colour;
        int32_t align;
        const quill::LabelStamp* stamp;
    };
    std::vector<DeferredLabel> deferredLabels_;
    // Whether deferredLabels_ run nearest first (never a farther anchor
    // before a nearer one), as DrawLabelsNearToFar needs.
    bool deferredNearToFar_ = true;
    float deferredFarthest_ = -std::numeric_limits<float>::infinity();
    std::vector<DeferredLabel> labelsByTile_;
    std::vector<uint32_t> labelTileStart_;
    // Drawing labels nearest first: the pixels claimed, what each label
    // draws with, and the runs of pixels it claimed, by band of rows.
    static constexpr int kLabelBandShift = 4;
    quill::LabelCoverage labelCoverage_;
    std::vector<quill::labelruns::Owner> claimingLabels_;
    std::vector<std::vector<quill::labelruns::Run>> labelBands_;
    quill::LabelImageMemo labelMemo_; // by the object's place in the walk

    // Lights
    KVector4 light1_{};
    KVector4 light1View_{};
    KVector4 light2_{};
    KVector4 light2View_{};
    float light2ViewLength_ = 0.0f; // its length, for the spheres' lighting

    // Drawing state
    bool ready_ = false;
    int projection_ = kPerspective;
    int fillMode_ = kFilled;
    bool sortObjects_ = false;
    bool referencePath_ = false;
    FragmentPass pass_ = FragmentPass::Immediate;
    // The drawing rank of the object being drawn front to back, and the first
    // rank of the current frame.
    int32_t drawRank_ = 0;
    int32_t rankBase_ = 0;
    bool newTriangle_ = false;
    KColor3 material_{};
    quill::FloatColour faceColour_{};
    uint32_t pointColour_ = 0;
    int32_t pointParam_ = 0;
    std::array<VolumeSlot, kVolumeSlotCount> volumeSlots_{};
    // While objects are drawn in order, consecutive volume boxes are kept
    // back and drawn together, shared out among the workers; anything else
    // drawn first has them drawn.
    bool deferVolumes_ = false;
    std::vector<quill::volume::BoxSetUp> pendingVolumes_;
    int threadCount_ = quill::WorkerPool::ProcessorCount();
    int workersWanted_ = 0; // the count workers_ was made for
    std::unique_ptr<quill::WorkerPool> workers_;
};
