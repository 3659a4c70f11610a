/*
 * Turns a key into the index of the button it presses. keyButtons reduces a window's or bar's
 * items to its buttons; buttonForKey and buttonForEscape then search their labels and return an
 * index into that list, or -1.
 */
#include "platform/keys.h"

#include <cctype>

namespace tc {

namespace {

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

// The indexes handed out later count buttons only, so a caller must count the items the same way.
std::vector<KeyButton> keyButtons(const std::vector<Item>& items) {
    std::vector<KeyButton> out;
    for (const Item& it : items)
        if (it.kind == Item::Kind::Button) out.push_back({it.text, it.isDefault});
    return out;
}

std::string labelForKey(char key) {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    switch (up) {
        case 'Q':
        case 'F':
        case 'H':
        case 'T':
            return std::string(1, up);
        case '0':
            return "10";
        case '-':
            return "11";
        case '=':
            return "12";
        case '?':
            return "Hint";
        default:
            break;
    }
    if (up >= '1' && up <= '9') return std::string(1, up);
    return {};
}

int buttonForKey(const std::vector<KeyButton>& buttons, const std::string& key) {
    const int n = static_cast<int>(buttons.size());
    if (key == "Enter") {
        for (int i = 0; i < n; ++i)
            if (buttons[i].isDefault) return i;
        // A window or bar with one button: Enter presses it ("OK", "Start the Scrimmage").
        if (n == 1) return 0;
        return -1;
    }
    // The first match wins; spaces around a button's label do not count, but its case does.
    auto find = [&](const std::string& label) {
        for (int i = 0; i < n; ++i)
            if (trimmed(buttons[i].label) == label) return i;
        return -1;
    };
    // Key names such as "Space" have no label here and go on to the replay labels.
    const std::string label = key.size() == 1 ? labelForKey(key[0]) : std::string();
    const int i = label.empty() ? -1 : find(label);
    // So "-" presses "11" where that button is shown, and "Slower" only where it is not.
    if (i >= 0) return i;
    // A shown replay's bar: its keys where no button of the letter or zone is there.
    for (const std::string& replayLabel : replayLabelsForKey(key)) {
        const int r = find(replayLabel);
        if (r >= 0) return r;
    }
    return -1;
}

std::vector<std::string> replayLabelsForKey(const std::string& key) {
    if (key == "Space" || key == " ") return {"Pause", "Resume"};
    if (key == "Right") return {"Step"};
    if (key == "-") return {"Slower"};
    if (key == "+" || key == "=") return {"Faster"};
    if (key == "N" || key == "n") return {"Next Play"};
    return {};
}

bool leavesWindow(const std::string& label) {
    std::string word = trimmed(label);
    // Without a space, find gives npos and substr keeps the whole label.
    word = word.substr(0, word.find(' '));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // No must stand alone: "No Thanks" also yields the word "no", but its length of 9 rules it
    // out.
    if (word == "no") return trimmed(label).size() == 2;
    return word == "cancel" || word == "return" || word == "exit" || word == "don't";
}

int buttonForEscape(const std::vector<KeyButton>& buttons) {
    const int n = static_cast<int>(buttons.size());
    int found = -1;
    for (int i = 0; i < n; ++i) {
        if (!leavesWindow(buttons[i].label)) continue;
        // With a second button that leaves the window the choice is ambiguous, so Escape presses
        // none.
        if (found >= 0) return -1;
        found = i;
    }
    if (found >= 0) return found;
    // A message whose only button is "OK" is answered by Escape too.
    if (n == 1 && trimmed(buttons[0].label) == "OK") return 0;
    return -1;
}

}  // namespace tc
