// Text measured and drawn ahead: the title window's measurements and button labels, recorded
// while the program is built (turfclash-title-art builds and paints the title window once) and
// kept in the program, so the first window shows without loading a font. Anything not kept is
// measured and drawn as usual; everything kept is what that would give, to the pixel, with the
// program's own font configuration, so the kept texts are used only while it is in use.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace tc::qt::text {

// A font's line height, ascent and average character width; a text's advance.
int height(const QFont& font);
int ascent(const QFont& font);
int averageCharWidth(const QFont& font);
int advance(const QFont& font, const QString& s);

// The inside of a flat button of that size in its plain state (LABEL_INSET pixels in from its
// edges, inside its border and focus mark) with the label drawn on the fill colour, as the
// button draws it; null when not kept.
constexpr int LABEL_INSET = 3;
QImage label(const QFont& font, const QString& s, QColor fill, QSize buttonSize);
// Draws that inside live: the button's own drawing of its label.
QImage drawLabel(const QFont& font, const QString& s, QColor fill, QSize buttonSize);

// Loads what the program keeps (":/text/title.tcx"), once, when the program's own font setup
// is in use; false when nothing is kept.
bool loadKept();

// Recording (the build's tool): every measurement and label asked for is kept; save() gives
// them in the kept form. forget() drops everything (tests).
void startRecording();
QByteArray save();
bool load(const QByteArray& bytes);
void forget();
// How many questions were not answered from what is kept since the last load or forget.
int misses();

}  // namespace tc::qt::text
