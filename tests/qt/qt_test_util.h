// Helpers for the Qt platform's tests: finding widgets in a shown window and driving them
// with the same events a user's mouse and keyboard send.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/qt/window_items.h"

namespace tc::qt::test {

// The visible button with this label inside root, or null.
inline QPushButton* findButton(QWidget* root, const QString& label) {
    for (auto* b : root->findChildren<QPushButton*>()) {
        QString shown = b->text();
        shown.replace(QLatin1String("&&"), QLatin1String("&"));
        if (shown == label && b->isVisibleTo(root)) return b;
    }
    return nullptr;
}

inline TextRun* findText(QWidget* root, const QString& text) {
    for (auto* t : root->findChildren<TextRun*>())
        if (t->text() == text) return t;
    return nullptr;
}

template <class W>
W* findByText(QWidget* root, const QString& text) {
    for (auto* w : root->findChildren<W*>())
        if (w->text() == text) return w;
    return nullptr;
}

// A press and release of a mouse button at a point of the widget.
inline void click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QPointF local(at);
    QPointF global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

inline void click(QWidget* w) { click(w, w->rect().center()); }

// Only a press: the graphics regions act on presses.
inline void press(QWidget* w, QPoint at, Qt::MouseButton button) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), button,
                  button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier,
                const QString& text = QString()) {
    QKeyEvent down(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(w, &up);
}

// Replaces what a field holds by typing, as a user selects all and types over it.
inline void typeOver(QWidget* field, const QString& text) {
    key(field, Qt::Key_A, Qt::ControlModifier);
    for (QChar c : text) key(field, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

inline bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace tc::qt::test
