// Drawing on a screen of device scale 2: a small window tree drawn at scale
// 1 and at scale 2 must agree edge for edge, with text drawn from a font of
// twice the size instead of a magnified picture of the small one.
#include "../HeadlessWindows.h"
#include "PixelArt.h"

#include "base/KDIB.h"
#include "platform/draw/ImageResources.h"
#include "platform/gdi/KBitmap.h"
#include "platform/gdi/KBrush.h"
#include "platform/gdi/KClientDC.h"
#include "platform/gdi/KDIBDraw.h"
#include "platform/gdi/KFont.h"
#include "platform/gdi/KMemDC.h"
#include "platform/gdi/KPaintDC.h"
#include "platform/gdi/KPatBrush.h"
#include "platform/gdi/KPen.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

namespace quill::test {
namespace {

constexpr uint32_t kGrey = 0xC0C0C0;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kBlack = 0x000000;

// The tree, in framework pixels: a top-level window with a panel of
// rectangles and straight lines, a child with slanted shapes and a label.
constexpr Rect kTopLevel{50, 40, 114, 88};
constexpr Rect kPanel{4, 4, 36, 28};
constexpr Rect kShapes{38, 4, 60, 28};
constexpr Rect kLabel{4, 30, 60, 46};
constexpr int kPanelId = 1;
constexpr int kShapesId = 2;
constexpr int kLabelId = 3;
constexpr Point kTextBaseline{2, 11};
constexpr int kTextHeight = -9;

void paintPanel(KDC& dc) {
    dc.FillRect(0, 0, 31, 23, kGrey);
    dc.FrameRect(0, 0, 31, 23, kBlack);
    KPen redPen(kRed, 2);
    KBrush blueBrush(kBlue);
    dc.Select(redPen);
    dc.Select(blueBrush);
    dc.Rectangle(3, 3, 12, 10);
    KPen blackPen(kBlack);
    dc.Select(blackPen);
    dc.Line(14, 4, 28, 4);
    dc.Line(14, 6, 14, 20);
    dc.Line(28, 8, 16, 8);   // backwards
    dc.Line(29, 20, 29, 10); // upwards
    dc.SetPixel(20, 15, kRed);
    dc.FocusRect(16, 12, 27, 20);
    // A two-by-two checker pattern: every other framework pixel.
    const std::array<uint8_t, 4> checker{0x40, 0, 0x80, 0}; // rows of 2 bytes, 1 bit per pixel
    KBitmap pattern;
    ASSERT_TRUE(pattern.Create(2, 2, 1, 1, checker));
    KPatBrush patternBrush(pattern);
    dc.FillRect(3, 13, 12, 21, patternBrush);
    dc.RestoreObjects();
}

void paintShapes(KDC& dc) {
    KPen blackPen(kBlack);
    KBrush blueBrush(kBlue);
    dc.Select(blackPen);
    dc.Select(blueBrush);
    dc.Line(1, 1, 20, 9);
    dc.Ellipse(2, 10, 12, 22);
    dc.RestoreObjects();
}

void paintLabel(KDC& dc) {
    KFont font(std::string_view("Arial"), kTextHeight);
    dc.Select(font);
    dc.SetTextColour(kBlack);
    dc.TextOut(kTextBaseline.x, kTextBaseline.y, "Ag");
    dc.RestoreObjects();
}

intptr_t paintingProcedure(WindowHandle window, msg::Id message, uintptr_t wParam,
                           intptr_t lParam) {
    WindowSystem* system = WindowSystem::current();
    if (message != msg::Paint)
        return system->defaultProcedure(window, message, wParam, lParam);
    KPaintDC dc(window);
    switch (system->id(window)) {
    case kPanelId:
        paintPanel(dc);
        break;
    case kShapesId:
        paintShapes(dc);
        break;
    case kLabelId:
        paintLabel(dc);
        break;
    default:
        break;
    }
    return 0;
}

// A headless screen of one device scale with the tree on it.
class ScaledScreen {
public:
    explicit ScaledScreen(int scale) {
        auto backend = std::make_unique<HeadlessBackend>(Size{640, 480}, scale);
        screen_ = backend.get();
        system_ = std::make_unique<WindowSystem>(std::move(backend));
        WindowClass windowClass;
        windowClass.name = "ScaledTestWindow";
        windowClass.procedure = &paintingProcedure;
        windowClass.background = 0xFFFFFF;
        system_->registerClass(windowClass);
        top_ = create(WindowKind::Main, {}, kTopLevel, 0);
        for (const auto& [rect, id] :
             {std::pair{kPanel, kPanelId}, {kShapes, kShapesId}, {kLabel, kLabelId}})
            create(WindowKind::Child, top_, rect, id);
        system_->updateWindow(top_);
    }
    ~ScaledScreen() {
        system_->destroyWindow(top_);
        system_.reset();
    }

    [[nodiscard]] const Surface& front() const { return *screen_->frontSurface(top_); }
    [[nodiscard]] WindowSystem& system() { return *system_; }
    [[nodiscard]] HeadlessBackend& screen() { return *screen_; }
    [[nodiscard]] WindowHandle topLevel() const { return top_; }

private:
    WindowHandle create(WindowKind kind, WindowHandle parent, const Rect& rect, int id) {
        WindowCreation creation;
        creation.className = "ScaledTestWindow";
        creation.kind = kind;
        creation.parent = parent;
        creation.rect = rect;
        creation.id = id;
        creation.visible = true;
        return system_->createWindow(creation);
    }

    HeadlessBackend* screen_ = nullptr;
    std::unique_ptr<WindowSystem> system_;
    WindowHandle top_;
};

// The front surface of the tree at a scale (one window system at a time).
Surface drawTree(int scale) {
    const ScaledScreen screen(scale);
    return screen.front();
}

// The pixels of a part of a surface.
Surface cut(const Surface& surface, const Rect& rect) {
    Surface part(rect.width(), rect.height());
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            part.setPixel({x, y}, surface.pixel({rect.left + x, rect.top + y}));
    return part;
}

// The bounds of the pixels of a part that are not white.
Rect inkBounds(const Surface& surface, const Rect& part) {
    Rect bounds;
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x)
            if (surface.pixel({x, y}) != kWhitePixel)
                bounds = bounds.unite({x, y, x + 1, y + 1});
    return bounds;
}

Rect times(const Rect& rect, int factor) {
    return {rect.left * factor, rect.top * factor, rect.right * factor, rect.bottom * factor};
}

TEST(DeviceScaleDrawTest, RectanglesStraightLinesPatternsAndDotsLandOnTwiceTheirCoordinates) {
    const Surface small = drawTree(1);
    const Surface large = drawTree(2);
    ASSERT_EQ(large.size(), (Size{small.width() * 2, small.height() * 2}));
    // Every pixel of the panel and of the top-level's own background is the
    // scale-1 pixel made two by two: no edge moved by a screen pixel.
    int differences = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            if (kShapes.contains(Point{x, y}) || kLabel.contains(Point{x, y}))
                continue;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    differences += large.pixel({2 * x + dx, 2 * y + dy}) != small.pixel({x, y});
        }
    EXPECT_EQ(differences, 0);
    // The panel really holds what was drawn: the checker, the focus dots.
    EXPECT_GT(countPixels(cut(small, kPanel), kBlackPixel), 60);
}

TEST(DeviceScaleDrawTest, SlantedShapesAreDrawnFinerWithinTwiceTheirBounds) {
    const Surface small = drawTree(1);
    const Surface large = drawTree(2);
    const Rect smallInk = inkBounds(small, kShapes);
    const Rect largeInk = inkBounds(large, times(kShapes, 2));
    ASSERT_FALSE(smallInk.isEmpty());
    EXPECT_EQ(largeInk, times(smallInk, 2));
    // Drawn at screen resolution, not magnified: some 2 x 2 block is not of
    // one colour (the slanted line's steps are half as tall).
    bool mixedBlock = false;
    for (int y = kShapes.top; y < kShapes.bottom && !mixedBlock; ++y)
        for (int x = kShapes.left; x < kShapes.right && !mixedBlock; ++x) {
            const uint32_t first = large.pixel({2 * x, 2 * y});
            mixedBlock = large.pixel({2 * x + 1, 2 * y}) != first ||
                         large.pixel({2 * x, 2 * y + 1}) != first ||
                         large.pixel({2 * x + 1, 2 * y + 1}) != first;
        }
    EXPECT_TRUE(mixedBlock);
}

TEST(DeviceScaleDrawTest, TextComesFromAFontOfTwiceTheHeight) {
    const Surface large = drawTree(2);
    const Surface label = cut(large, times(kLabel, 2));

    // The same text drawn on a plain scale-1 surface with the font twice as
    // tall, its baseline at twice the place.
    Surface expected(label.width(), label.height(), kWhitePixel);
    {
        KDC dc(wholeSurfaceTarget(expected));
        KFont font(std::string_view("Arial"), kTextHeight * 2);
        dc.Select(font);
        dc.SetTextColour(kBlack);
        dc.TextOut(kTextBaseline.x * 2, kTextBaseline.y * 2, "Ag");
        dc.RestoreObjects();
    }
    ASSERT_GT(countPixels(expected, kBlackPixel), 10) << "no font to draw with";
    int differences = 0;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            differences += label.pixel({x, y}) != expected.pixel({x, y});
    EXPECT_EQ(differences, 0);

    // Not the small text magnified.
    const Surface small = cut(drawTree(1), kLabel);
    int magnifiedDifferences = 0;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            magnifiedDifferences += label.pixel({x, y}) != small.pixel({x / 2, y / 2});
    EXPECT_GT(magnifiedDifferences, 20);
}

TEST(DeviceScaleDrawTest, MeasuredTextHoldsWhatIsDrawnAtEveryScale) {
    for (int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        ScaledScreen screen(scale);
        const WindowHandle label = screen.system().children(screen.topLevel()).back();
        KClientDC dc(label);
        KFont font(std::string_view("Arial"), kTextHeight);
        dc.Select(font);
        EXPECT_EQ(dc.DeviceScale(), scale);
        const Size extent = dc.TextExtent("Ag");
        dc.RestoreObjects();
        // The ink of the drawn text stays inside the measured advance.
        const Rect ink = inkBounds(screen.front(), times(kLabel, scale));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_LE(ink.right - kLabel.left * scale, (kTextBaseline.x + extent.width) * scale);
        EXPECT_NEAR(extent.height, 10, 1) << "the cell of a 9-pixel em";
    }
}

TEST(DeviceScaleDrawTest, CompatibleBitmapsKeepTheScaleAndCopyBackOneToOne) {
    ScaledScreen screen(2);
    const WindowHandle panel = screen.system().children(screen.topLevel()).front();
    KClientDC window(panel);
    KMemDC memory(&window);
    KBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatible(window, 10, 6));
    EXPECT_EQ(bitmap.Width(), 10);
    EXPECT_EQ(bitmap.Height(), 6);
    ASSERT_TRUE(memory.Select(bitmap));
    EXPECT_EQ(memory.DeviceScale(), 2);
    memory.FillRect(0, 0, 9, 5, kRed);
    KPen blackPen(kBlack);
    memory.Select(blackPen);
    memory.Line(0, 1, 7, 5); // slanted: finer than a magnified line
    ASSERT_TRUE(window.BitBlt(1, 1, 10, 6, memory, 0, 0));
    memory.RestoreObjects();

    // Drawn directly, the same line gives the same screen pixels.
    Surface direct(20, 12);
    {
        DrawTarget target = wholeSurfaceTarget(direct);
        target.scale = 2;
        target.clip = Region(direct.bounds());
        KDC dc(target);
        dc.FillRect(0, 0, 9, 5, kRed);
        KPen pen(kBlack);
        dc.Select(pen);
        dc.Line(0, 1, 7, 5);
        dc.RestoreObjects();
    }
    const DrawTarget panelTarget = screen.system().drawTarget(panel);
    const Point origin = panelTarget.origin + Point{2, 2};
    int differences = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            differences += panelTarget.surface->pixel(origin + Point{x, y}) != direct.pixel({x, y});
    EXPECT_EQ(differences, 0);
}

TEST(DeviceScaleDrawTest, PlainImagesAreScaledSmoothlyAndDoubleImagesCopiedAsTheyAre) {
    const std::array<uint32_t, 2> plain{0x000000, 0xFFFFFF};
    ASSERT_TRUE(registerImageResource("SCALE_TEST_EDGE", {2, 1}, plain));
    ScaledScreen screen(2);
    const WindowHandle panel = screen.system().children(screen.topLevel()).front();
    const DrawTarget target = screen.system().drawTarget(panel);
    KClientDC window(panel);
    KMemDC memory(&window);
    KBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadResource("SCALE_TEST_EDGE"));
    ASSERT_TRUE(memory.Select(bitmap));
    ASSERT_TRUE(window.BitBlt(0, 0, 2, 1, memory, 0, 0));
    // Black and white two framework pixels apart: the screen pixels between
    // them blend, a quarter and three quarters of the way.
    const auto shown = [&](int x, int y) {
        return target.surface->pixel(target.origin + Point{x, y});
    };
    EXPECT_EQ(shown(0, 0), 0x000000u);
    EXPECT_EQ(shown(1, 0), 0x404040u);
    EXPECT_EQ(shown(2, 0), 0xBFBFBFu);
    EXPECT_EQ(shown(3, 0), 0xFFFFFFu);
    EXPECT_EQ(shown(1, 1), 0x404040u);
    memory.RestoreObjects();

    // With an image drawn for scale 2 registered, that one is copied pixel
    // for pixel.
    const std::array<uint32_t, 8> doubled{0x000000, 0xFF0000, 0x00FF00, 0xFFFFFF,
                                          0x0000FF, 0x000000, 0xFFFFFF, 0x00FF00};
    ASSERT_TRUE(registerImageResource("SCALE_TEST_EDGE", {4, 2}, doubled, 2));
    KBitmap sharp;
    ASSERT_TRUE(sharp.LoadResource("SCALE_TEST_EDGE"));
    EXPECT_EQ(sharp.Width(), 2);
    EXPECT_EQ(sharp.Height(), 1);
    ASSERT_TRUE(memory.Select(sharp));
    ASSERT_TRUE(window.BitBlt(0, 2, 2, 1, memory, 0, 0));
    memory.RestoreObjects();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(shown(x, 4 + y), doubled[size_t(y * 4 + x)]) << x << ", " << y;
}

TEST(DeviceScaleDrawTest, ScreenResolutionPicturesAreShownPixelForPixel) {
    ScaledScreen screen(2);
    const WindowHandle panel = screen.system().children(screen.topLevel()).front();
    KDIB picture;
    ASSERT_TRUE(picture.Create(5, 3, 32));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.SetPixel(x, y, uint32_t(0x010203 * (y * 5 + x + 1)));
    KClientDC dc(panel);
    ASSERT_TRUE(DrawPixels(picture, dc, 3, 2, {0, 0, 5, 3}));
    const DrawTarget target = screen.system().drawTarget(panel);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(colourFromPixel(target.surface->pixel(target.origin + Point{6 + x, 4 + y})),
                      picture.GetPixel(x, y))
                << x << ", " << y;
    // Draw, by contrast, takes a surface pixel for a framework pixel.
    ASSERT_TRUE(Draw(picture, dc, 3, 10, {0, 0, 5, 3}));
    EXPECT_EQ(colourFromPixel(target.surface->pixel(target.origin + Point{6 + 9, 20 + 5})),
              picture.GetPixel(4, 2));
}

} // namespace
} // namespace quill::test
