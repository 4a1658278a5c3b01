// Painting through the levels: the frame styles the framework draws, the
// client part inside the insets, margins and the background erase.
#include "FrameworkFixture.h"
#include "ProbeWindow.h"

namespace quill::test {
namespace {

// These are the colours as pixel() reads them back from the screen.
constexpr uint32_t Green = 0x00FF00;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Light = 0xC0C0C0;
constexpr uint32_t Mid = 0x808080;
constexpr uint32_t Dark = 0x404040;

class KWinPaint : public FrameworkTest {
protected:
    KWinPaint() : top(WindowKind::Main) {
        EXPECT_TRUE(top.Create(nullptr, 0, {100, 100, 299, 199}));
        top.Show(ShowCommand::ShowNormal);
    }

    // A 20 x 20 child painted green inside its insets.
    std::unique_ptr<ProbeWindow> framedChild(int style) {
        auto window = std::make_unique<ProbeWindow>();
        window->SetFrameStyle(style);
        window->clientColour = Green;
        // The rectangle {10,10,29,29} is 20 by 20 with inclusive corners, so (19,19) is its
        // bottom-right pixel.
        EXPECT_TRUE(window->Create(&top, 1, {10, 10, 29, 29}));
        pump();
        return window;
    }

    ProbeWindow top;
};

struct StylePixels {
    int style;
    // Pixels along the diagonal from the top-left corner, then the
    // bottom-right corner and the pixel inside it.
    std::vector<uint32_t> fromTopLeft;
    uint32_t corner;
    uint32_t insideCorner;
};

TEST_F(KWinPaint, EachFrameStyleDrawsItsBorderAndTheClientStaysInside) {
    const StylePixels table[] = {
        {0, {Green}, Green, Green},
        {1, {Dark, Green}, Dark, Green},
        {2, {Mid, Green}, White, Green},
        {3, {White, Green}, Mid, Green},
        {4, {Mid, Dark, Green}, White, Light},
        {5, {Light, White, Green}, Dark, Mid},
        {6, {Mid, White, Green}, White, Mid},
        {7, {Mid, Light, White, Green}, White, Light},
        {8, {White, Mid, Green}, Mid, White},
        {9, {White, Light, Mid, Green}, Mid, Light},
        {12, {Green, Green, Green}, Green, Green},
    };
    for (const StylePixels& row : table) {
        const auto window = framedChild(row.style);
        // The insets must equal the drawn border width, on the left and at the bottom alike.
        const int border = FrameBorderWidth(row.style);
        EXPECT_EQ(window->InsetLeft(), border);
        EXPECT_EQ(window->InsetBottom(), border);
        for (size_t i = 0; i < row.fromTopLeft.size(); ++i) {
            const int at = static_cast<int>(i);
            // Style 12 keeps its border free and the erase leaves it in
            // the window background.
            const uint32_t expected = row.style == 12 && at < 2 ? 0xF0F0F0 : row.fromTopLeft[i];
            EXPECT_EQ(pixel(*window, {at, at}), expected) << "style " << row.style << " at " << at;
        }
        EXPECT_EQ(pixel(*window, {19, 19}), row.style == 12 ? 0xF0F0F0 : row.corner)
            << "style " << row.style;
        EXPECT_EQ(pixel(*window, {18, 18}), row.style == 12 ? 0xF0F0F0 : row.insideCorner)
            << "style " << row.style;
        // The two edges of a one-pixel edge meet at the other corners on
        // the shaded side.
        if (row.style == 2) {
            // Style 2 is a one-pixel edge: the corners at top-right and bottom-left take the
            // shaded colour, white, like the bottom-right corner.
            EXPECT_EQ(pixel(*window, {19, 0}), White);
            EXPECT_EQ(pixel(*window, {0, 19}), White);
        }
    }
}

TEST_F(KWinPaint, PaintClientGetsTheInsetAreaWithItsOriginAtTheInsetCorner) {
    struct Corner : ProbeWindow {
        void PaintClient(KDC& dc, const KRect& client, const KRect& update) override {
            ProbeWindow::PaintClient(dc, client, update);
            // The fill is given in client coordinates, so (0,0) is the window pixel (3,3), just
            // inside the 3-pixel border.
            dc.FillRect(0, 0, 0, 0, 0x0000FF);
            seenClient = client;
            seenUpdate = update;
        }
        KRect seenClient;
        KRect seenUpdate;
    };
    Corner window;
    window.SetFrameStyle(frame_style::SunkenBand);
    window.clientColour = Green;
    ASSERT_TRUE(window.Create(&top, 1, {10, 10, 49, 39}));
    pump();
    // The window {10,10,49,39} is 40 by 30, and taking 3 off each side leaves a client of 34 by
    // 24, {0,0,33,23}.
    EXPECT_EQ(window.seenClient, (KRect{0, 0, 33, 23}));
    // The update area covers the whole window in client coordinates, so it reaches 3 pixels past
    // the client on every side.
    EXPECT_EQ(window.seenUpdate, (KRect{-3, -3, 36, 26}));
    // The fill was given as 0x0000FF and reads back as 0xFF0000; with the eraser below, this shows
    // that fill colours and pixel() readings have their first and last bytes swapped.
    EXPECT_EQ(pixel(window, {3, 3}), 0xFF0000u);
    EXPECT_EQ(pixel(window, {4, 3}), Green);
}

TEST_F(KWinPaint, MarginBandsLieInsideTheFrameAndWidenTheInsets) {
    ProbeWindow window;
    window.SetFrameStyle(frame_style::Sunken);
    window.SetMargins({2, 255, 0, 0, 0, 0, 0, 0});
    window.clientColour = Green;
    ASSERT_TRUE(window.Create(&top, 1, {10, 10, 29, 29}));
    pump();
    // The insets grow by the margin bands, which lie between the frame and the client.
    EXPECT_EQ(window.InsetLeft(), 3);
    EXPECT_EQ(window.InsetTop(), 2);
    EXPECT_EQ(window.InsetRight(), 1);
    // Pixels (1,10) and (2,10) lie in the left margin band, and (3,10) is the first client pixel.
    EXPECT_EQ(pixel(window, {1, 10}), White);
    EXPECT_EQ(pixel(window, {2, 10}), White);
    EXPECT_EQ(pixel(window, {3, 10}), Green);
    EXPECT_EQ(pixel(window, {10, 1}), White);
    EXPECT_EQ(pixel(window, {10, 2}), Green);
    EXPECT_EQ(pixel(window, {18, 10}), Green);
}

TEST_F(KWinPaint, TheEraseGoesThroughTheHookOnlyWhenTheWindowAsksForIt) {
    struct Eraser : ProbeWindow {
        int erases = 0;
        void OnEraseBackground(KDC& dc, bool& handled) override {
            ++erases;
            dc.FillRect(0, 0, 100, 100, 0xFF0000);
            handled = true;
        }
    };
    Eraser erasing;
    ASSERT_TRUE(erasing.Create(&top, 1, {10, 10, 29, 29}));
    pump();
    // By default the erase goes through the hook once at the first paint, and the red fill reads
    // back as 0x0000FF because this window paints no client colour over it.
    EXPECT_EQ(erasing.erases, 1);
    EXPECT_EQ(pixel(erasing, {5, 5}), 0x0000FFu);

    Eraser plain;
    // With this state turned off, the framework erases by itself and never calls the hook.
    plain.SetState(win_state::EraseThroughHook, false);
    ASSERT_TRUE(plain.Create(&top, 2, {40, 10, 59, 29}));
    pump();
    EXPECT_EQ(plain.erases, 0);
}

TEST_F(KWinPaint, InvalidatePaintsSoonAndRepaintNow) {
    const auto window = framedChild(0);
    window->forget();
    // Invalidate only marks the window, so nothing is painted until the next pump.
    window->Invalidate(false);
    EXPECT_TRUE(window->linesOf("PaintClient").empty());
    pump();
    EXPECT_EQ(window->linesOf("PaintClient").size(), 1u);
    // RepaintNow paints at once, with no pump, adding a second call.
    window->RepaintNow();
    EXPECT_EQ(window->linesOf("PaintClient").size(), 2u);
}

} // namespace
} // namespace quill::test
