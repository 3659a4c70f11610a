// Building window descriptions: a chain of items in the order the window shows them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tc {

struct Items {
    std::vector<Item> items;

    Item& add(Item::Kind k, const std::string& text = "") {
        Item i;
        i.kind = k;
        i.text = text;
        items.push_back(std::move(i));
        return items.back();
    }
    // Face "" is the standard font.
    Items& font(const std::string& face, double size = 1.0, bool bold = false) {
        Item& i = add(Item::Kind::Font, face);
        i.size = size;
        i.bold = bold;
        return *this;
    }
    Items& colour(Rgb c) {
        Item& i = add(Item::Kind::TextColour);
        i.colour = c;
        i.hasColour = true;
        return *this;
    }
    Items& newLine(int n = 1) {
        for (int k = 0; k < n; ++k) add(Item::Kind::NewLine);
        return *this;
    }
    Items& tab(int n = 1) {
        for (int k = 0; k < n; ++k) add(Item::Kind::Tab);
        return *this;
    }
    Items& centre() { return add(Item::Kind::Centre), *this; }
    Items& rightJustify() { return add(Item::Kind::RightJustify), *this; }
    Items& pageBreak() { return add(Item::Kind::PageBreak), *this; }
    Items& text(const std::string& s) { return add(Item::Kind::Text, s), *this; }
    Items& note(const std::string& s, Rgb c) {
        Item& i = add(Item::Kind::Note, s);
        i.colour = c;
        i.hasColour = true;
        return *this;
    }
    Items& image(const std::string& resource) { return add(Item::Kind::Image, resource), *this; }
    // A button; without a callback it only closes its window.
    Items& button(const std::string& label, std::function<bool()> cb = nullptr,
                  const Rgb* c = nullptr, const bool* greyed = nullptr) {
        Item& i = add(Item::Kind::Button, label);
        i.callback = std::move(cb);
        if (c) {
            i.colour = *c;
            i.hasColour = true;
        }
        i.greyed = greyed;
        return *this;
    }
    // The last button becomes the one Enter presses.
    Items& asDefault() {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->kind == Item::Kind::Button) {
                it->isDefault = true;
                break;
            }
        return *this;
    }
    Items& intField(int* v, int width, bool readOnly = true) {
        Item& i = add(Item::Kind::IntField);
        i.intVar = v;
        i.width = width;
        i.readOnly = readOnly;
        return *this;
    }
    Items& textField(std::string* v, int width, bool readOnly = true, int maxLength = 0) {
        Item& i = add(Item::Kind::TextField);
        i.textVar = v;
        i.width = width;
        i.readOnly = readOnly;
        i.maxLength = maxLength;
        return *this;
    }
    // The last field starts with the focus and what it holds selected whole: typing
    // replaces it (a name offered for change).
    Items& selectAll() {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->kind == Item::Kind::TextField) {
                it->selectAll = true;
                break;
            }
        return *this;
    }
    // A graphics region painted before the window is shown.
    Items& region(int width, int height, std::function<void(Canvas&)> paint) {
        Item& i = add(Item::Kind::Graphics);
        i.regionWidth = width;
        i.regionHeight = height;
        i.paint = std::move(paint);
        return *this;
    }
};

}  // namespace tc
