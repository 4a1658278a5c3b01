#pragma once

// The framework's window classes, for headers that only pass them around.
class KWin0;
class KWin1;
class KWin2;
class KWin3;
class KWin4;
class KWin;
class KApp;
class KWinApp;
class KFormClass;
class KMessageHook;
class KOwnerGroup;
struct KChildRecord;
struct KKeyEvent;
struct KMessage;
struct KMouseEvent;
struct KRect;
