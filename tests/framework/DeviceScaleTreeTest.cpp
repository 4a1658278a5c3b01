// A small tree of framework windows drawn on screens of device scale 1 and
// 2: frames, margins and client fills land on exactly twice their
// coordinates, and text comes from a font realised at twice the size, not
// from a magnified picture of the small text.
#include "framework/KWin.h"
#include "framework/MessageLoop.h"
#include "framework/WindowText.h"
#include "platform/HeadlessBackend.h"
#include "platform/WindowSystem.h"
#include "platform/draw/DrawContext.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KFont.h"

#include <gtest/gtest.h>

#include <memory>

namespace quill::test {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr Rect kTopLevel{50, 40, 170, 120};
// The label's client part (inside its one-pixel frame) and where its text
// starts, in the label's client coordinates.
constexpr Rect kLabel{4, 40, 116, 76};
constexpr Point kTextAt{3, 2};

class Pane : public KWin {
public:
    Pane(int style, uint32_t colour) : colour_(colour) {
        SetKind(WindowKind::Child);
        SetOption(win_option::CreatedVisible, true);
        SetFrameStyle(style);
    }
    void PaintClient(KDC& dc, const KRect& client, const KRect& /*update*/) override {
        dc.FillRect(client.left, client.top, client.right, client.bottom, colour_);
    }

private:
    uint32_t colour_;
};

class Label : public Pane {
public:
    Label() : Pane(frame_style::Sunken, kWhite) {}
    void PaintClient(KDC& dc, const KRect& client, const KRect& update) override {
        Pane::PaintClient(dc, client, update);
        DrawWindowText(dc, kTextAt.x, kTextAt.y, "Ag", kBlack);
        KFont font(KFont::kInterfaceFont);
        dc.Select(font);
        ascent = dc.TextMetrics().ascent;
        dc.RestoreObjects();
    }
    // The interface font's ascent as this window's context measured it.
    int ascent = 0;
};

struct DrawnTree {
    Surface front;
    int labelAscent = 0;
};

DrawnTree drawTree(int scale) {
    auto backend = std::make_unique<HeadlessBackend>(Size{640, 480}, scale);
    const HeadlessBackend& screen = *backend;
    WindowSystem system(std::move(backend));
    KWin top;
    top.SetKind(WindowKind::Main);
    Pane banded(frame_style::SunkenBand, 0x40A040);
    Pane bevelled(frame_style::BevelRaised, 0xC08040);
    bevelled.SetMargins({2, 255, 1, 0, 0, 0, 0, 0});
    Pane lined(frame_style::Line, 0x4040C0);
    Pane inner(frame_style::Raised, 0xE0E0E0);
    inner.SetAnchors(anchor::RightFollowsRight | anchor::BottomFollowsBottom);
    Label label;
    EXPECT_TRUE(top.Create(nullptr, 0, KRect::FromRect(kTopLevel)));
    EXPECT_TRUE(banded.Create(&top, 1, {4, 4, 43, 33}));
    EXPECT_TRUE(bevelled.Create(&top, 2, {48, 4, 87, 33}));
    EXPECT_TRUE(lined.Create(&top, 3, {92, 4, 115, 33}));
    EXPECT_TRUE(inner.Create(&lined, 4, {3, 5, 19, 25}));
    EXPECT_TRUE(label.Create(&top, 5, KRect::FromRect(kLabel)));
    top.Show(ShowCommand::ShowNormal);
    PumpWaitingMessages();
    const Surface* front = screen.frontSurface(top.Handle());
    return {front ? *front : Surface(), label.ascent};
}

// The label's inside, where text is drawn, in framework pixels of the
// top-level window.
Rect textArea() {
    return {kLabel.left + 1, kLabel.top + 1, kLabel.right - 1, kLabel.bottom - 1};
}

TEST(DeviceScaleTree, EveryEdgeLandsOnTwiceItsCoordinate) {
    const DrawnTree small = drawTree(1);
    const DrawnTree large = drawTree(2);
    ASSERT_EQ(small.front.size(), kTopLevel.size());
    ASSERT_EQ(large.front.size(), (Size{kTopLevel.width() * 2, kTopLevel.height() * 2}));
    int compared = 0;
    for (int y = 0; y < kTopLevel.height(); ++y)
        for (int x = 0; x < kTopLevel.width(); ++x) {
            if (textArea().contains(Point{x, y}))
                continue;
            const uint32_t expected = small.front.pixel({x, y});
            for (const Point corner : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}})
                ASSERT_EQ(large.front.pixel({2 * x + corner.x, 2 * y + corner.y}), expected)
                    << "framework pixel " << x << ", " << y;
            ++compared;
        }
    EXPECT_GT(compared, 5000);
}

TEST(DeviceScaleTree, TextComesFromAFontRealisedAtTwiceTheSize) {
    const DrawnTree large = drawTree(2);
    const DrawnTree small = drawTree(1);
    const Rect area = textArea();

    // The label's inside at scale 2, and the same text drawn on a plain
    // surface of that size with the interface font twice as tall, at twice
    // the place.
    Surface drawn(area.width() * 2, area.height() * 2);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            drawn.setPixel({x, y}, large.front.pixel({area.left * 2 + x, area.top * 2 + y}));
    Surface expected(drawn.width(), drawn.height(), pixelFromColour(kWhite));
    {
        KDC dc(wholeSurfaceTarget(expected));
        LogicalFont twice = *KFont(KFont::kInterfaceFont).Description();
        twice.height *= 2;
        KFont font(twice);
        dc.Select(font);
        dc.SetTextColour(kBlack);
        dc.TextOut(kTextAt.x * 2, (kTextAt.y + large.labelAscent) * 2, "Ag");
        dc.RestoreObjects();
    }
    int inked = 0;
    int differences = 0;
    int unlikeMagnified = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const uint32_t pixel = drawn.pixel({x, y});
            inked += pixel != pixelFromColour(kWhite);
            differences += pixel != expected.pixel({x, y});
            unlikeMagnified += pixel != small.front.pixel({area.left + x / 2, area.top + y / 2});
        }
    ASSERT_GT(inked, 40) << "no font to draw with";
    EXPECT_EQ(differences, 0);
    EXPECT_GT(unlikeMagnified, 20);
}

} // namespace
} // namespace quill::test
