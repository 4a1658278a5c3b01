#pragma once

#include <cstdint>

// The bit sets a window object keeps, with the meaning of every bit.

// The kind-and-options word: the window kind in bits 0..3, options above
// it, and the docking side in bits 12..15.
namespace win_option {
constexpr uint16_t KindMask = 0x000F;
// A child window is shown as soon as it is created.
constexpr uint16_t CreatedVisible = 0x0020;
// Shown by a form with a modal run.
constexpr uint16_t Modal = 0x0080;
// Create takes the rectangle it is given as the requested one.
constexpr uint16_t UsesGivenRect = 0x0100;
// Keeps a child record (child list, tab order, modal-run flag).
constexpr uint16_t KeepsChildList = 0x0200;
// Hiding the window enables its parent again (modal windows).
constexpr uint16_t ReenablesParent = 0x0400;
constexpr uint16_t PaletteAware = 0x0800;
constexpr uint16_t DockShift = 12;
constexpr uint16_t DockMask = 0xF000;
} // namespace win_option

// Where a child window docks in its parent's client area.
enum class KDock : uint8_t { None = 0, Fill = 1, Top = 2, Bottom = 3, Left = 4, Right = 5 };

// The state word. A new window has EraseThroughHook, AnswersRestoreQuery,
// ReportsSize and ReportsMove set.
namespace win_state {
// The background erase asks OnEraseBackground, then the system; without
// it the background is left as it is.
constexpr uint16_t EraseThroughHook = 0x0001;
// No sizing by the user.
constexpr uint16_t FixedSize = 0x0002;
// The restore-from-icon question goes to OnRestoreQuery.
constexpr uint16_t AnswersRestoreQuery = 0x0004;
constexpr uint16_t ReportsSize = 0x0010;
constexpr uint16_t ReportsMove = 0x0020;
// Inside a normal-size report (so that it is not repeated from within).
constexpr uint16_t InSizeReport = 0x0040;
// The last size kind, bits 7..9.
constexpr uint16_t SizeKindShift = 7;
constexpr uint16_t SizeKindMask = 0x0380;
constexpr uint16_t Initial = EraseThroughHook | AnswersRestoreQuery | ReportsSize | ReportsMove;
} // namespace win_state

// Size kinds reported to OnSized.
namespace size_report {
constexpr int Normal = 0;
// Restored after a maximised (or an earlier restored) state.
constexpr int Restored = 1;
constexpr int Minimised = 2;
constexpr int Maximised = 3;
} // namespace size_report

// How a child keeps its place when its parent changes size. Without an
// anchor an edge keeps its distance from the parent's left or top edge.
namespace anchor {
constexpr uint8_t LeftFollowsRight = 0x02;
constexpr uint8_t TopFollowsBottom = 0x04;
constexpr uint8_t RightFollowsRight = 0x08;
constexpr uint8_t BottomFollowsBottom = 0x10;
constexpr uint8_t FixedWidth = 0x20;
constexpr uint8_t FixedHeight = 0x40;
// Re-anchored when the parent moves, too.
constexpr uint8_t OnParentMove = 0x80;
constexpr uint8_t EdgeBits = LeftFollowsRight | TopFollowsBottom | RightFollowsRight |
                             BottomFollowsBottom | FixedWidth | FixedHeight;
} // namespace anchor

// The focus flags. A new window has TakesPartInFocusMoves and
// ActivateOnClick set.
namespace win_flag {
constexpr uint8_t TakesPartInFocusMoves = 0x01;
// Activates and takes the focus when clicked.
constexpr uint8_t ActivateOnClick = 0x02;
// Focus reports go to the parent even when the window is in an owner group.
constexpr uint8_t ReportsToParent = 0x04;
constexpr uint8_t Initial = TakesPartInFocusMoves | ActivateOnClick;
} // namespace win_flag

// What a child reports to its parent (KWin0::OnChildReport).
enum class KChildReport : uint8_t { Focus = 1, Activation = 2 };

// The mouse flags of KWin2.
namespace mouse_flag {
constexpr uint16_t AcceptsDoubleClicks = 0x0001;
} // namespace mouse_flag

// The keyboard flags of KWin3. A new window has RefocusChild,
// HandlesSystemKeys, AltKeyFocus and TabMovesFocus set.
namespace key_flag {
// Activation gives the focus back to the child that had it.
constexpr uint16_t RefocusChild = 0x0001;
// At either end of the tab order the window itself takes the focus.
constexpr uint16_t TabOrderStops = 0x0002;
constexpr uint16_t HandlesSystemKeys = 0x0004;
// Key events stay here (they do not travel on to the parent).
constexpr uint16_t KeepsKeys = 0x0008;
// Alt with a key focuses the child whose focus index is that key.
constexpr uint16_t AltKeyFocus = 0x0010;
constexpr uint16_t TabMovesFocus = 0x0020;
// Alt alone and Alt+F4 travel on like other keys.
constexpr uint16_t PassesAltKeys = 0x0040;
constexpr uint16_t HasFocus = 0x0080;
constexpr uint16_t Initial = RefocusChild | HandlesSystemKeys | AltKeyFocus | TabMovesFocus;
} // namespace key_flag

// The key-state word of KWin3: the modifier last pressed on its own, and
// an open input-method composition (while it is open key events are not
// processed).
namespace key_state {
constexpr uint8_t Alt = 0x01;
constexpr uint8_t Shift = 0x02;
constexpr uint8_t Ctrl = 0x04;
constexpr uint8_t Modifiers = Alt | Shift | Ctrl;
constexpr uint8_t Composing = 0x08;
} // namespace key_state

// States reported to OnImeState.
namespace ime_state {
constexpr int Started = 1;
constexpr int Ended = 2;
constexpr int ResultFollows = 3;
constexpr int Cleared = 4;
constexpr int CursorMoved = 5;
constexpr int DeltaStart = 6;
} // namespace ime_state

// Level ids returned by GetLevel.
namespace win_level {
constexpr int Win0 = 256;
constexpr int Win1 = 257;
constexpr int Win2 = 258;
constexpr int Win3 = 259;
constexpr int Win4 = 260;
constexpr int Win = 512;
} // namespace win_level
