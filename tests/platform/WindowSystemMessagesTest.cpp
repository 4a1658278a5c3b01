/*
 * Checks the message queue of the window system run on the HeadlessWindows fixture. Sent messages
 * run at once, while posted ones wait for pump() and keep their order. Timers fire on a clock the
 * test moves forward, and getMessage stops the loop on quit or when no input can ever come. Each
 * test starts from one top-level window whose creation messages were pumped and then forgotten, so
 * the checks see only what the test itself causes. next() reads the queue directly and passes over
 * paints, so timer checks see just the non-paint messages that are due.
 */
#include "HeadlessWindows.h"

#include <thread>

namespace quill::test {
namespace {

class WindowSystemMessagesTest : public HeadlessWindows {
protected:
    WindowHandle top;

    void SetUp() override {
        top = makeTopLevel({0, 0, 100, 100});
        pump();
        forget();
    }

    // Takes and dispatches messages until one that is not a paint.
    Message next() {
        // A default Message comes back when the queue is empty, and the tests take its msg::Null
        // id to mean nothing was waiting.
        Message message;
        while (system->peekMessage(message, PeekMode::Remove)) {
            if (message.id != msg::Paint)
                return message;
            // Paints are dispatched here so that the window's own repaint does not hide the timer
            // or user message the test is waiting for.
            system->dispatchMessage(message);
        }
        return {};
    }
};

TEST_F(WindowSystemMessagesTest, SentMessagesRunAtOncePostedOnesInOrderLater) {
    system->postMessage(top, msg::User + 1, 10, 11);
    system->postMessage(top, msg::User + 2);
    // sendMessage calls the window at once, ahead of the two posts still queued, and an unhandled
    // user message answers 0.
    EXPECT_EQ(system->sendMessage(top, msg::User + 3), 0);
    EXPECT_EQ(idsOf(top), (std::vector<msg::Id>{msg::User + 3}));
    pump();
    // pump() then delivers the two posts in the order they were made, after the sent message.
    EXPECT_EQ(idsOf(top), (std::vector<msg::Id>{msg::User + 3, msg::User + 1, msg::User + 2}));
    EXPECT_EQ(receivedBy(top, msg::User + 1)[0].wParam, 10u);
    EXPECT_EQ(receivedBy(top, msg::User + 1)[0].lParam, 11);

    handle(top, msg::User + 4,
           [](const Received& r) { return static_cast<intptr_t>(r.wParam * 2); });
    // The handler doubles wParam, so 21 comes back as 42 through sendMessage's return value.
    EXPECT_EQ(system->sendMessage(top, msg::User + 4, 21), 42) << "the answer comes back";
}

TEST_F(WindowSystemMessagesTest, PeekingWithoutRemovalLeavesTheMessage) {
    system->postMessage(top, msg::User + 1);
    Message message;
    ASSERT_TRUE(system->peekMessage(message, PeekMode::Keep));
    EXPECT_EQ(message.id, msg::User + 1);
    ASSERT_TRUE(system->peekMessage(message, PeekMode::Remove));
    EXPECT_EQ(message.id, msg::User + 1);
    // The removing peek emptied the queue, so a third peek finds nothing.
    EXPECT_FALSE(system->peekMessage(message, PeekMode::Remove));
}

TEST_F(WindowSystemMessagesTest, MessagesForADestroyedWindowAreDropped) {
    const WindowHandle doomed = makeTopLevel({0, 0, 10, 10});
    system->postMessage(doomed, msg::User + 1);
    system->destroyWindow(doomed);
    pump();
    // The post was queued before destruction, and pump() discards it instead of delivering it to
    // the dead handle.
    EXPECT_TRUE(receivedBy(doomed, msg::User + 1).empty());
}

TEST_F(WindowSystemMessagesTest, APostFromAnotherThreadWakesTheLoop) {
    std::thread poster([this] { system->postMessage(top, msg::User + 7, 99); });
    Message message;
    // getMessage waits here until the other thread's post arrives, and join comes afterwards so
    // the post can happen while the loop waits.
    ASSERT_TRUE(system->getMessage(message));
    poster.join();
    EXPECT_EQ(message.id, msg::User + 7);
    EXPECT_EQ(message.wParam, 99u);
}

TEST_F(WindowSystemMessagesTest, TimersTickOnTheDeterministicClock) {
    ASSERT_TRUE(system->setTimer(top, 7, 100));
    screen->advanceTime(99);
    // At 99 of 100 nothing is due yet, so next() finds an empty queue.
    EXPECT_EQ(next().id, msg::Null);
    screen->advanceTime(1);
    Message tick = next();
    EXPECT_EQ(tick.id, msg::Timer);
    EXPECT_EQ(tick.window, top);
    EXPECT_EQ(tick.wParam, 7u);

    // Late ticks are not made up.
    screen->advanceTime(350);
    // 350 more puts the clock 450 past setTimer, beyond the dues at 200, 300 and 400, yet only one
    // Timer is queued.
    EXPECT_EQ(next().id, msg::Timer);
    EXPECT_EQ(next().id, msg::Null);

    // Waiting for a message moves the clock to the next tick.
    const uint64_t before = system->now();
    ASSERT_TRUE(system->getMessage(tick));
    EXPECT_EQ(tick.id, msg::Timer);
    // before is 450 past setTimer, and a step of 100 puts the next tick at 550, counted from the
    // late tick. A fixed grid from setTimer would have given 500, a difference of 50.
    EXPECT_EQ(system->now() - before, 100u);

    EXPECT_TRUE(system->killTimer(top, 7));
    // A second kill finds no timer with id 7 and answers false.
    EXPECT_FALSE(system->killTimer(top, 7));
    screen->advanceTime(1000);
    EXPECT_EQ(next().id, msg::Null);
    EXPECT_FALSE(system->setTimer(WindowHandle{9999}, 1, 10));
}

TEST_F(WindowSystemMessagesTest, TwoTimersTakeTurnsAndDieWithTheirWindow) {
    const WindowHandle other = makeTopLevel({0, 0, 10, 10});
    pump();
    system->setTimer(top, 1, 30);
    system->setTimer(other, 2, 50);
    screen->advanceTime(60);
    std::vector<uintptr_t> ids{next().wParam, next().wParam};
    // After 60, top's 30 timer is 30 overdue and other's 50 timer only 10 overdue, so id 1 comes
    // first.
    EXPECT_EQ(ids, (std::vector<uintptr_t>{1, 2})) << "the most overdue first";
    system->destroyWindow(other);
    screen->advanceTime(60);
    // Destroying other kills its timer, so the next 60 yields only top's tick.
    EXPECT_EQ(next().wParam, 1u);
    EXPECT_EQ(next().id, msg::Null);
}

TEST_F(WindowSystemMessagesTest, QuitEndsTheLoopAfterPostedMessagesWithItsExitCode) {
    system->postMessage(top, msg::User + 1);
    system->invalidateRect(top, std::nullopt, true);
    system->postQuitMessage(3);
    Message message;
    ASSERT_TRUE(system->getMessage(message));
    EXPECT_EQ(message.id, msg::User + 1);
    // Quit is seen after User+1 but ahead of the paint from invalidateRect. getMessage answers
    // false and fills in Quit with the code 3 from postQuitMessage.
    EXPECT_FALSE(system->getMessage(message)) << "the quit comes before painting";
    EXPECT_EQ(message.id, msg::Quit);
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowSystemMessagesTest, ALoopThatCanNeverGetInputEnds) {
    pump();
    Message message;
    // With an empty queue, no timer and no idle script nothing could ever arrive, so getMessage
    // ends with Quit and code -1 instead of blocking.
    EXPECT_FALSE(system->getMessage(message));
    EXPECT_EQ(message.id, msg::Quit);
    EXPECT_EQ(static_cast<intptr_t>(message.wParam), -1);

    // An idle script may keep it going.
    int calls = 0;
    // The script runs while getMessage waits. Its first call posts User+5, which getMessage
    // returns instead of ending.
    screen->setIdleScript([&] {
        if (++calls == 1)
            system->postMessage(top, msg::User + 5);
    });
    ASSERT_TRUE(system->getMessage(message));
    EXPECT_EQ(message.id, msg::User + 5);
}

TEST_F(WindowSystemMessagesTest, BroadcastsReachEveryTopLevelWindow) {
    const WindowHandle other = makeTopLevel({0, 0, 10, 10});
    forget();
    system->broadcastSystemColourChange();
    system->broadcastPaletteChanged(top);
    // Both top-level windows, top and other, get the colour change.
    EXPECT_EQ(receivedOf(msg::SystemColourChange).size(), 2u);
    const auto changed = receivedOf(msg::PaletteChanged);
    ASSERT_EQ(changed.size(), 1u) << "not to the window that changed it";
    EXPECT_EQ(changed[0].window, other);
    // The palette message carries the handle of the window that changed it in wParam, read back
    // with fromParam.
    EXPECT_EQ(WindowHandle::fromParam(changed[0].wParam), top);
}

} // namespace
} // namespace quill::test
