/*
 * Records every hook the framework calls on it as one text line in a log. The log is either its
 * own or a vector passed in, so that several windows can write into one shared order. Tests read
 * lines back by prefix with linesOf and empty the log with forget. Public flags decide the answers
 * to the hooks that can cancel creation or closing, and the std::function members, when set, run
 * after the line for their hook is written. Key, text, IME and focus-gained lines start with the
 * window's name, so entries from different windows in a shared log can be told apart.
 */
#pragma once

#include "framework/KWin.h"
#include "platform/gdi/KDC.h"

#include <functional>
#include <string>
#include <vector>

namespace quill::test {

// A window that writes down the hooks it hears, one line each ("OnSized 0",
// "OnButtonDown 3,4 b=09"), and can be told to refuse a creation or a
// close, make children when created, and paint its client part in a colour.
class ProbeWindow : public KWin {
public:
    // A passed log must outlive the window, since only the pointer is kept. Child windows are made
    // visible on creation; other kinds are not.
    explicit ProbeWindow(quill::WindowKind kind = quill::WindowKind::Child,
                         std::vector<std::string>* log = nullptr)
        : log_(log ? log : &ownLog_) {
        SetKind(kind, false);
        if (kind == quill::WindowKind::Child)
            SetOption(win_option::CreatedVisible, true);
    }

    std::vector<std::string>& log() { return *log_; }
    // Lines beginning with a prefix.
    [[nodiscard]] std::vector<std::string> linesOf(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : *log_)
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // On a shared log this clears the lines of every window writing to it.
    void forget() { log_->clear(); }

    std::string name;
    bool cancelLibraryCreate = false;
    bool cancelAppCreate = false;
    bool cancelClose = false;
    bool previewKeys = false;
    // Colour for PaintClient (0x00BBGGRR); negative paints nothing.
    int64_t clientColour = -1;
    std::function<void(ProbeWindow&)> onCreate;
    std::function<void(ProbeWindow&, int, int)> onCommand;
    std::function<void(ProbeWindow&, uintptr_t)> onTimer;
    std::function<void(ProbeWindow&, KKeyEvent&)> onKeyDown;

    void BeforeCreateHook() override { write("BeforeCreateHook"); }
    void AfterCreateLibrary(bool& cancel) override {
        write("AfterCreateLibrary");
        if (onCreate)
            onCreate(*this);
        // The flag is copied after onCreate has run, so the callback can cancel only by setting
        // cancelLibraryCreate.
        cancel = cancelLibraryCreate;
    }
    void AfterCreateApp(bool& cancel) override {
        write("AfterCreateApp");
        cancel = cancelAppCreate;
    }
    void OnParentCreated() override { write("OnParentCreated"); }
    void OnShown() override { write("OnShown"); }
    void OnHidden() override { write("OnHidden"); }
    void OnMoved() override { write("OnMoved"); }
    void OnEnabled() override { write("OnEnabled"); }
    void OnDisabled() override { write("OnDisabled"); }
    void OnSized(int kind) override { write("OnSized " + std::to_string(kind)); }
    void OnCloseQuery(bool& cancel) override {
        write("OnCloseQuery");
        cancel = cancelClose;
    }
    void OnDestroyed() override { write("OnDestroyed"); }
    void OnButtonDown(const KMouseEvent& e) override { write("OnButtonDown " + text(e)); }
    void OnButtonUp(const KMouseEvent& e) override { write("OnButtonUp " + text(e)); }
    void OnDoubleClick(const KMouseEvent& e) override { write("OnDoubleClick " + text(e)); }
    void OnMouseMove(const KMouseEvent& e) override { write("OnMouseMove " + text(e)); }
    void OnWheel(const KMouseEvent& e) override {
        write("OnWheel " + text(e) + " w=" + std::to_string(e.wheelY));
    }
    void OnChildClicked(quill::msg::Id message, quill::Point p) override {
        write("OnChildClicked " + std::to_string(message) + " " + std::to_string(p.x) + "," +
              std::to_string(p.y));
    }
    void OnRawLeftDown(quill::Point p, uint32_t) override {
        write("OnRawLeftDown " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnKeyDown(KKeyEvent& e) override {
        write(name + " OnKeyDown " + std::to_string(e.virtualKey) +
              " m=" + std::to_string(e.modifiers));
        if (onKeyDown)
            onKeyDown(*this, e);
    }
    void OnKeyUp(KKeyEvent& e) override {
        write(name + " OnKeyUp " + std::to_string(e.virtualKey));
    }
    void OnText(const KStr& text) override { write(name + " OnText " + text.ToUtf8()); }
    // Claims the key only when previewKeys is set, and only then writes a line.
    bool KeyPreview(KKeyEvent& e) override {
        if (!previewKeys)
            return false;
        write(name + " KeyPreview " + std::to_string(e.virtualKey));
        return true;
    }
    void OnImeState(int state) override { write(name + " OnImeState " + std::to_string(state)); }
    void OnFocusGained() override { write(name + " OnFocusGained"); }
    void OnFocusMoved(int oldId, int newId) override {
        write("OnFocusMoved " + std::to_string(oldId) + "->" + std::to_string(newId));
    }
    void OnCommand(int id, int code) override {
        write("OnCommand " + std::to_string(id) + " " + std::to_string(code));
        if (onCommand)
            onCommand(*this, id, code);
    }
    void OnTimer(uintptr_t id) override {
        write("OnTimer " + std::to_string(id));
        if (onTimer)
            onTimer(*this, id);
    }
    void PaintClient(KDC& dc, const KRect& client, const KRect& update) override {
        write("PaintClient " + std::to_string(client.Width()) + "x" +
              std::to_string(client.Height()));
        (void)update;
        // Any negative value paints nothing; values from 0 up are cast to the 32-bit colour.
        if (clientColour >= 0)
            // Wider than the client part on purpose: the clip keeps the frame.
            dc.FillRect(client.left - 50, client.top - 50, client.right + 50, client.bottom + 50,
                        static_cast<uint32_t>(clientColour));
    }

private:
    static std::string text(const KMouseEvent& e) {
        char bits[8];
        // Buttons print as two hex digits, so a mask of 9 shows as b=09.
        std::snprintf(bits, sizeof bits, "%02X", e.buttons);
        return std::to_string(e.x) + "," + std::to_string(e.y) + " b=" + bits;
    }
    void write(const std::string& line) { log_->push_back(line); }

    std::vector<std::string> ownLog_;
    std::vector<std::string>* log_;
};

} // namespace quill::test
