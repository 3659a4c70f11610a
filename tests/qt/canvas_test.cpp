// The Qt canvas: exact fills, outlines, lines, ellipses and text placed by its baseline.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include "platform/qt/qt_canvas.h"
#include "qt_test_util.h"

namespace tc::qt {
namespace {

// The two colours differ in every channel, and the fixture compares for exact equality. A pixel
// blended from both, as smoothing would leave, therefore counts as neither ink nor background.
const Rgb kBg{10, 20, 30};
const Rgb kInk{200, 100, 50};

class qtCanvas : public ::testing::Test {
protected:
    qtCanvas() : image(200, 150, QImage::Format_RGB32), canvas(&image) {
        image.fill(toQColor(kBg));
    }
    bool inked(int x, int y) const { return image.pixelColor(x, y) == toQColor(kInk); }
    bool background(int x, int y) const { return image.pixelColor(x, y) == toQColor(kBg); }
    // Counts every pixel that is not exactly the background, blended ones included. QRect's
    // right() and bottom() are the last pixels inside, hence the <=: QRect(0, 83, 200, 67) covers
    // rows 83 to 149. Keep the rectangle within the 200 by 150 image, since pixelColor gives an
    // invalid colour outside it, which would be counted too.
    int nonBackgroundIn(QRect r) const {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (!background(x, y)) ++n;
        return n;
    }

    // Must stay declared before the canvas: members are built in this order, and the canvas is
    // given the image's address.
    QImage image;
    ImageCanvas canvas;
};

struct RectCase {
    const char* name;
    int x1, y1, x2, y2;
};
// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// RectCase; failures then show the case's name.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class qtFillRect : public qtCanvas, public ::testing::WithParamInterface<RectCase> {};

TEST_P(qtFillRect, ColoursExactlyThePixelsBetweenBothCorners) {
    RectCase c = GetParam();
    canvas.fillRect(c.x1, c.y1, c.x2, c.y2, kInk);
    // The cases give their corners in any order, so they are sorted before the edges are probed.
    // The probes go one pixel beyond each edge, so a new case must keep at least that distance
    // from the image's border.
    int l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2);
    int t = std::min(c.y1, c.y2), b = std::max(c.y1, c.y2);
    EXPECT_TRUE(inked(l, t));
    EXPECT_TRUE(inked(r, t));
    EXPECT_TRUE(inked(l, b));
    EXPECT_TRUE(inked(r, b));
    EXPECT_TRUE(background(l - 1, t));
    EXPECT_TRUE(background(r + 1, b));
    EXPECT_TRUE(background(l, t - 1));
    EXPECT_TRUE(background(r, b + 1));
    // Both corners belong to the rectangle, hence the + 1: from (10, 20) to (40, 60) it is 31 * 41
    // = 1271 pixels, and for OnePixel it is 1. The total also catches holes and stray pixels that
    // the probes miss.
    EXPECT_EQ(nonBackgroundIn(image.rect()), (r - l + 1) * (b - t + 1));
}

INSTANTIATE_TEST_SUITE_P(Corners, qtFillRect,
                         ::testing::Values(RectCase{"TopLeftFirst", 10, 20, 40, 60},
                                           RectCase{"BottomRightFirst", 40, 60, 10, 20},
                                           RectCase{"OtherDiagonal", 40, 20, 10, 60},
                                           RectCase{"OnePixel", 50, 50, 50, 50},
                                           RectCase{"OneRow", 5, 70, 120, 70}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(qtCanvas, OutlineRectOfWidthOneColoursTheBorderOnly) {
    canvas.setLineWidth(1);
    canvas.outlineRect(20, 30, 60, 80, kInk);
    for (auto [x, y] : {std::pair{20, 30}, {60, 30}, {20, 80}, {60, 80}, {40, 30}, {20, 55}})
        EXPECT_TRUE(inked(x, y)) << x << "," << y;
    EXPECT_TRUE(background(40, 55));  // inside
    EXPECT_TRUE(background(21, 31));
    EXPECT_TRUE(background(19, 30));  // outside
    EXPECT_TRUE(background(61, 80));
    // Columns 20 to 60 are 41 pixels for the top and for the bottom; rows 30 to 80 are 51, less
    // the two corners already counted, so 49 for each side: 180 in all.
    EXPECT_EQ(nonBackgroundIn(image.rect()), 2 * 41 + 2 * 49);
}

TEST_F(qtCanvas, OutlineRectUsesTheCurrentLineWidth) {
    canvas.setLineWidth(3);
    canvas.outlineRect(20, 30, 60, 80, kInk);
    EXPECT_TRUE(inked(19, 55));  // a band three pixels wide centred on the side
    EXPECT_TRUE(inked(20, 55));
    EXPECT_TRUE(inked(21, 55));
    EXPECT_TRUE(background(22, 55));
    EXPECT_TRUE(background(18, 55));
}

TEST_F(qtCanvas, ThinLineHasItsColour) {
    canvas.line(10, 40, 150, 40, 1, kInk);
    EXPECT_TRUE(inked(80, 40));
    EXPECT_TRUE(background(80, 41));
    EXPECT_TRUE(background(80, 39));
}

TEST_F(qtCanvas, WideLineIsCentredAndEndsFlat) {
    canvas.line(30, 50, 100, 50, 6, kInk);
    // Six pixels centred on y = 50 reach about three to either side. The probes at 2 and 6 pixels
    // from the centre leave the exact edge rows open.
    EXPECT_TRUE(inked(60, 48));
    EXPECT_TRUE(inked(60, 52));
    EXPECT_TRUE(background(60, 44));
    EXPECT_TRUE(background(60, 56));
    // A square or round cap would reach three pixels beyond the ends.
    EXPECT_TRUE(background(102, 50));
    EXPECT_TRUE(background(27, 50));
    EXPECT_TRUE(inked(31, 50));
}

TEST_F(qtCanvas, VerticalWideLine) {
    canvas.line(70, 10, 70, 120, 4, kInk);
    EXPECT_TRUE(inked(69, 60));
    EXPECT_TRUE(inked(70, 60));
    EXPECT_TRUE(background(74, 60));
    EXPECT_TRUE(background(65, 60));
}

TEST_F(qtCanvas, FilledEllipseByCentreAndSemiAxes) {
    canvas.fillEllipse(100, 70, 30, 15, kInk);
    EXPECT_TRUE(inked(100, 70));
    EXPECT_TRUE(inked(115, 70));  // halfway out along each axis
    EXPECT_TRUE(inked(100, 77));
    EXPECT_TRUE(background(133, 70));  // beyond the semi-axes
    EXPECT_TRUE(background(100, 88));
    // Inside the bounding box, yet (25/30)² + (13/15)² is about 1.45, more than the 1 of the rim,
    // so a filled box would fail here.
    EXPECT_TRUE(background(125, 83));  // the bounding box's corner is outside the ellipse
}

TEST_F(qtCanvas, OutlinedEllipseLeavesItsInside) {
    canvas.setLineWidth(2);
    canvas.outlineEllipse(100, 70, 30, 30, kInk);
    EXPECT_TRUE(background(100, 70));
    // The rim crosses y = 70 near x = 130. Any touched pixel in columns 126 to 133 will do, as the
    // rim's pixels need not be pure ink.
    EXPECT_GT(nonBackgroundIn(QRect(126, 66, 8, 8)), 0);  // around the right end of the rim
    EXPECT_TRUE(background(135, 70));
}

TEST_F(qtCanvas, TextStandsOnItsBaseline) {
    // The word has no descenders, which is what allows the check for an empty area below the
    // baseline.
    FontSpec f{"arial", 30, 0, true, false};
    canvas.text(20, 80, "HELLO", f, kInk);
    int w = canvas.textWidth("HELLO", f);
    ASSERT_GT(w, 40);
    // Capitals fill the space just above the baseline, from x onwards.
    EXPECT_GT(nonBackgroundIn(QRect(20, 60, w, 20)), 50);
    EXPECT_EQ(nonBackgroundIn(QRect(0, 0, 200, 45)), 0);   // nothing far above the caps
    EXPECT_EQ(nonBackgroundIn(QRect(0, 83, 200, 67)), 0);  // nothing below the baseline
    EXPECT_EQ(nonBackgroundIn(QRect(0, 0, 18, 150)), 0);   // nothing left of x
}

TEST_F(qtCanvas, TextWidthFollowsTheCharacterWidth) {
    FontSpec natural{"arial", 20, 0, false, false};
    int w0 = canvas.textWidth("SPEED  POWER", natural);
    QFontMetrics fm(fontFor(natural));
    FontSpec same = natural;
    // Asking for the font's own average width must change next to nothing, and twice that width
    // must about double the text.
    same.width = fm.averageCharWidth();
    EXPECT_NEAR(canvas.textWidth("SPEED  POWER", same), w0, w0 * 0.05);
    FontSpec wide = natural;
    wide.width = 2 * fm.averageCharWidth();
    EXPECT_NEAR(canvas.textWidth("SPEED  POWER", wide), 2 * w0, w0 * 0.2);
    FontSpec narrow = natural;
    // The integer division rounds down: an average of 9 gives 4, a ratio of 0.44 and not 0.5. So
    // only an upper bound is checked.
    narrow.width = fm.averageCharWidth() / 2;
    EXPECT_LT(canvas.textWidth("SPEED  POWER", narrow), w0 * 0.75);
}

TEST_F(qtCanvas, TextWidthOfNothingIsZero) { EXPECT_EQ(canvas.textWidth("", FontSpec{}), 0); }

struct FaceCase {
    const char* face;
    const char* family;
};
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.face; }

class qtFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(qtFace, FacesResolveToTheirMetricCompatibleFamilies) {
    FontSpec spec{GetParam().face, 18, 0, false, false};
    QFont f = fontFor(spec);
    // QFontInfo describes the font actually matched, not the one requested, so this test needs
    // these families installed.
    EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(GetParam().family));
    EXPECT_EQ(QFontInfo(f).pixelSize(), 18);
}

INSTANTIATE_TEST_SUITE_P(Faces, qtFace,
                         ::testing::Values(FaceCase{"arial", "Liberation Sans"},
                                           FaceCase{"Arial", "Liberation Sans"},
                                           FaceCase{"verdana", "DejaVu Sans"},
                                           FaceCase{"Courier New", "Liberation Mono"}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "Courier New" becomes CourierNew_3. The index keeps names
                             // apart even if a face is listed twice.
                             std::string n = info.param.face;
                             std::erase(n, ' ');
                             return n + "_" + std::to_string(info.index);
                         });

TEST(qtFont, BoldAndItalicAreKept) {
    QFont f = fontFor(FontSpec{"arial", 20, 9, true, true});
    EXPECT_TRUE(QFontInfo(f).bold());
    EXPECT_TRUE(QFontInfo(f).italic());
    // The plain font is checked as well, so a fontFor that made everything bold or italic would
    // fail.
    QFont g = fontFor(FontSpec{"arial", 20, 9, false, false});
    EXPECT_FALSE(QFontInfo(g).bold());
    EXPECT_FALSE(QFontInfo(g).italic());
}

TEST_F(qtCanvas, MissingImageDrawsNothing) {
    // A deep copy, so that drawing on the image cannot alter what it is compared with.
    QImage before = image.copy();
    canvas.image("NO_SUCH_PICTURE", 10, 10);
    EXPECT_EQ(image, before);
}

// The canvas is built without a picture here; the drawing calls pass by simply returning.
TEST(qtCanvasWithoutImage, DrawingIsHarmless) {
    ImageCanvas c;
    c.fillRect(0, 0, 10, 10, kInk);
    c.outlineRect(0, 0, 10, 10, kInk);
    c.fillEllipse(5, 5, 3, 3, kInk);
    c.outlineEllipse(5, 5, 3, 3, kInk);
    c.line(0, 0, 10, 10, 3, kInk);
    c.text(1, 10, "x", FontSpec{}, kInk);
    c.image("IW_IMAGE", 0, 0);
    c.makeVisible();
    EXPECT_GT(c.textWidth("xx", FontSpec{}), 0);  // measuring needs no picture
}

struct TextCase {
    const char* name;
    std::string bytes;
    QString text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class qtTextConversion : public ::testing::TestWithParam<TextCase> {};

TEST_P(qtTextConversion, Utf8OrElseLatin1) {
    EXPECT_EQ(toQString(GetParam().bytes), GetParam().text);
}

// The bytes c3 a9 are UTF-8 for é. A lone e9 would open a longer UTF-8 sequence that never
// follows, so it is read as Latin-1 and gives the same é. For the empty case, Qt treats a null and
// an empty QString as equal.
INSTANTIATE_TEST_SUITE_P(
    Texts, qtTextConversion,
    ::testing::Values(TextCase{"LeadingBlanks", "  SETTINGS", QStringLiteral("  SETTINGS")},
                      TextCase{"Utf8", "caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9")},
                      TextCase{"Latin1", "caf\xe9", QString::fromLatin1("caf\xe9")},
                      TextCase{"Empty", "", QString()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tc::qt
