/*
 * Single-line text field logic with one keyboard focus shared by all fields. UICamera's select
 * event reaches Select, which moves g_selected; ProcessKeyboard then edits the focused field
 * through SetValue, which limits the text, redraws it and calls onChange. Show writes the value,
 * placeholder or caret into the label.
 */
#include "engine/ui/UIInput.h"

#include "engine/scene/GameObject.h"

#include "engine/platform/InputState.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"

namespace engine {

namespace {

UIInput* g_selected = nullptr;

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so counting the other bytes
// counts code points.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c))
            ++n;
    return n;
}

// The first `count` code points of `s`.
std::string Prefix(const std::string& s, std::size_t count) {
    std::size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            // Checked only at the first byte of a character, so the last one kept stays whole: two
            // code points of "aéb" are the three bytes of "aé".
            if (n == count)
                break;
            ++n;
        }
    }
    return s.substr(0, i);
}

} // namespace

void UIInput::SetValue(const std::string& utf8) {
    std::string v = utf8;
    // A limit of zero or less means no limit.
    if (characterLimit > 0 && CodePoints(v) > static_cast<std::size_t>(characterLimit))
        v = Prefix(v, static_cast<std::size_t>(characterLimit));
    if (v == m_value)
        return;
    m_value = v;
    Show();
    // Iterates over a copy, so a callback may change onChange.
    const auto calls = onChange;
    for (const auto& call : calls)
        if (call)
            call(m_value);
}

void UIInput::Select(bool selected) {
    if (selected) {
        // The old field gives up the focus first; its Select(false) clears g_selected before this
        // one takes it.
        if (g_selected && g_selected != this)
            g_selected->Select(false);
        g_selected = this;
        UIKit::TakeText(); // nothing typed before the focus counts
    } else if (g_selected == this) {
        g_selected = nullptr;
    }
    m_selected = selected;
    Show();
}

UIInput* UIInput::Selected() {
    return g_selected;
}

void UIInput::ProcessKeyboard(const InputState& input) {
    // Taken even with no field focused, so that typing does not pile up for the next one.
    const std::string typed = UIKit::TakeText();
    UIInput* field = g_selected;
    if (!field)
        return;
    // Bytes are compared as unsigned below, so UTF-8 bytes from 0x80 up are kept.
    std::string v = field->m_value;
    // Control characters never come as text; a line break in pasted text would break the
    // single-line field.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            v += c;
    if (input.GetKeyDown(Key::Backspace) && !v.empty()) {
        // Steps back to the first byte of the last character: "aé" has three bytes, i goes from 2
        // to 1, and "a" remains.
        std::size_t i = v.size() - 1;
        while (i > 0 && IsContinuation(static_cast<unsigned char>(v[i])))
            --i;
        v.erase(i);
    }
    field->SetValue(v);
    if (input.GetKeyDown(Key::Return)) {
        // Callbacks and value are copied and the focus is released first, so a callback may clear
        // this field or select another.
        const auto calls = field->onSubmit;
        const std::string value = field->m_value;
        field->Select(false);
        for (const auto& call : calls)
            if (call)
                call(value);
    } else if (input.GetKeyDown(Key::Escape)) {
        // Escape keeps the typed value and does not submit.
        field->Select(false);
    }
}

void UIInput::OnSelect(bool selected) {
    Select(selected);
}

void UIInput::RemapReferences(const CloneMap& map) {
    if (label)
        map.Remap(label);
}

void UIInput::Start() {
    if (!label)
        label = GetComponent<UILabel>();
    Show();
}

// Refreshed every frame so that the caret can blink.
void UIInput::Update() {
    Show();
}

void UIInput::OnDisable() {
    if (g_selected == this)
        g_selected = nullptr;
    m_selected = false;
}

void UIInput::Show() {
    UILabel* l = label ? label : GetComponent<UILabel>();
    if (!l)
        return;
    if (m_value.empty() && !m_selected) {
        l->text = defaultText;
        return;
    }
    // The transform changes only what is shown; m_value stays as typed. The caret switches every
    // half second: time 3.2 gives 6, even and visible, 3.7 gives 7 and hidden.
    std::string shown = displayTransform ? displayTransform(m_value) : m_value;
    // A blinking caret at the end while selected (unscaled time: it blinks in a paused game).
    if (m_selected && static_cast<long long>(UIKit::RealTime() * 2.0) % 2 == 0)
        shown += "|";
    l->text = shown;
}

} // namespace engine
