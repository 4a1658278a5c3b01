/*
 * Checks the pen, brush and font wrappers. A request that matches a stock object borrows the
 * shared stock handle, and anything else creates an object the wrapper owns. Handles are shared
 * pointers to DrawObject, so a context that selects an object keeps it alive. If a wrapper's
 * delete is refused because a context holds the object, one error line is logged and the object
 * lives on until the context lets it go. Release frees an owned object nobody else holds, and the
 * wrapper can then be created again.
 */
#include "ErrorLogWatch.h"
#include "platform/Surface.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/StockObjects.h"
#include "platform/gdi/KBrush.h"
#include "platform/gdi/KFont.h"
#include "platform/gdi/KPen.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using quill::DrawObjectKind;
using quill::StockObject;
using quill::stockObject;

TEST(KGDIOBJTest, PensOfTheStockAndSharedColoursAreBorrowed) {
    struct Case {
        uint32_t colour;
        int width;
        std::optional<StockObject> stock;
    };
    // Grey at width 2 gets its own pen, so the width is matched as well as the colour; the last
    // case has a non-zero high byte.
    for (const Case& c :
         {Case{0x000000, 1, StockObject::BlackPen}, Case{0xFFFFFF, 1, StockObject::WhitePen},
          Case{0xC0C0C0, 1, StockObject::LightGreyPen}, Case{0x808080, 1, StockObject::GreyPen},
          Case{0x404040, 1, StockObject::DarkGreyPen}, Case{0x808080, 2, std::nullopt},
          Case{0x123456, 1, std::nullopt}, Case{0x01000000 + 31, 1, std::nullopt}}) {
        const KPen pen(c.colour, c.width);
        ASSERT_TRUE(pen.IsLive());
        EXPECT_EQ(pen.Kind(), DrawObjectKind::Pen);
        if (c.stock) {
            EXPECT_EQ(pen.Handle(), stockObject(*c.stock)) << std::hex << c.colour;
            EXPECT_FALSE(pen.IsOwned());
        } else {
            EXPECT_TRUE(pen.IsOwned()) << std::hex << c.colour;
            // Owned pens are checked through the handle's own stock flag rather than by comparing
            // against each stock object.
            EXPECT_FALSE(pen.Handle()->isStock());
        }
    }
    // A default pen borrows the null pen instead of having no handle.
    EXPECT_EQ(KPen().Handle(), stockObject(StockObject::NullPen));
    EXPECT_FALSE(KPen(0x123456, -1).IsLive()) << "a pen the system refuses has no handle";
}

TEST(KGDIOBJTest, ASharedGreyPenOutlivesEveryWrapperOfIt) {
    // The watch starts before any wrapper exists, so a delete attempt from either destructor would
    // show in its line count.
    const quill::test::ErrorLogWatch log;
    const quill::DrawObjectHandle shared = stockObject(StockObject::GreyPen);
    {
        KPen first(0x808080);
        KPen second(0x808080);
        // Two wrappers of the same stock colour hold one handle, and leaving the block runs both
        // destructors without freeing the stock pen.
        EXPECT_EQ(first.Handle(), second.Handle());
    }
    const KPen again(0x808080);
    EXPECT_EQ(again.Handle(), shared);
    // The handle points at a PenObject, whose recorded colour and style are read directly.
    const auto* pen = static_cast<const quill::PenObject*>(again.Handle().get());
    EXPECT_EQ(pen->colour, 0x808080u);
    EXPECT_EQ(pen->style, quill::PenStyle::Solid);
    EXPECT_EQ(log.newLines(), 0) << "nothing was deleted, so nothing failed";
}

TEST(KGDIOBJTest, BrushesAndFontsFollowTheSameRule) {
    struct Case {
        uint32_t colour;
        StockObject stock;
    };
    for (const Case& c :
         {Case{0x000000, StockObject::BlackBrush}, Case{0x404040, StockObject::DarkGreyBrush},
          Case{0x808080, StockObject::GreyBrush}, Case{0xC0C0C0, StockObject::LightGreyBrush},
          Case{0xFFFFFF, StockObject::WhiteBrush}})
        EXPECT_EQ(KBrush(c.colour).Handle(), stockObject(c.stock)) << std::hex << c.colour;
    EXPECT_TRUE(KBrush(0xF0F0F0).IsOwned());
    EXPECT_EQ(KBrush().Handle(), stockObject(StockObject::NullBrush));

    EXPECT_EQ(KFont(1).Handle(), stockObject(StockObject::InterfaceFont));
    // Font numbers other than 1 fall back to the system font, as 0 and 7 show.
    EXPECT_EQ(KFont(0).Handle(), stockObject(StockObject::SystemFont));
    EXPECT_EQ(KFont(7).Handle(), stockObject(StockObject::SystemFont));
    const KFont interface(1);
    EXPECT_EQ(interface.Description()->faceName, "Arial");
    EXPECT_EQ(interface.Description()->height, 14);
    EXPECT_EQ(interface.Description()->weight, quill::font_weight::Normal);

    // The negative height is stored as given, not made positive, and the bold flag becomes the
    // bold weight.
    const KFont bold("Times New Roman", -20, quill::FontStyle::Bold | quill::FontStyle::Italic);
    ASSERT_TRUE(bold.IsOwned());
    EXPECT_EQ(bold.Description()->faceName, "Times New Roman");
    EXPECT_EQ(bold.Description()->height, -20);
    EXPECT_EQ(bold.Description()->weight, quill::font_weight::Bold);
    EXPECT_TRUE(bold.Description()->italic);
    EXPECT_FALSE(bold.Description()->underline);
}

TEST(KGDIOBJTest, DeletingAnObjectAnotherContextHoldsFailsAndTheObjectLivesOn) {
    quill::Surface surface(4, 1, 0xFFFFFF);
    quill::DrawContext context(quill::wholeSurfaceTarget(surface));
    const quill::test::ErrorLogWatch log;
    std::weak_ptr<quill::DrawObject> watched;
    {
        KPen red(0x0000FF);
        // The weak pointer watches the object without keeping it alive, so its expiry shows
        // exactly when the last owner lets go.
        watched = red.Handle();
        context.select(red.Handle()); // behind the wrapper's back
    }
    // The wrapper's destructor tried to delete an object the context still has selected, and that
    // refusal is the one logged line.
    EXPECT_EQ(log.newLines(), 1);
    EXPECT_TRUE(log.wrote("ERR:8193:kgdiobj:")) << "the refused delete";
    ASSERT_FALSE(watched.expired()) << "the context still draws with it";
    context.moveTo({0, 0});
    context.lineTo({4, 0});
    // The pen's colour word 0x0000FF shows up as the red pixel 0xFF0000 on the line drawn across
    // the row.
    EXPECT_EQ(surface.pixel({3, 0}), 0xFF0000u);
    // Selecting another pen drops the context's reference, the last one left, and that frees the
    // red pen.
    context.select(stockObject(StockObject::BlackPen));
    EXPECT_TRUE(watched.expired()) << "freed once the context lets it go";
}

TEST(KGDIOBJTest, ReleasingAnOwnedObjectNobodyHoldsDeletesIt) {
    const quill::test::ErrorLogWatch log;
    std::weak_ptr<quill::DrawObject> watched;
    KBrush brush(0x123456);
    watched = brush.Handle();
    // The brush is owned and nobody else holds it, so releasing deletes it at once and logs no
    // error.
    brush.Release();
    EXPECT_FALSE(brush.IsLive());
    EXPECT_FALSE(brush.IsOwned());
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(log.newLines(), 0);
    brush.Create(0x654321);
    EXPECT_TRUE(brush.IsLive()) << "a released wrapper can be made again";
}

} // namespace
