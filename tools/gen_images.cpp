// Makes the game's two pictures as 24-bit bitmaps in resources/images/ (or the directory given
// as the only argument):
//   IW_IMAGE.bmp   709 x 534  the title art: a YELLOW receiver caught by a RED tackler beside
//                             the lettering "TURFCLASH", on black;
//   MENSPDPWR.bmp  223 x 367  the table of the five man shapes with their speed and power,
//                             drawn by the field's own glyph routine.
// The title window writes its subtitle, slogan and version over the lower right and the
// bottom of the title art, so those parts are kept dark.
//
//   turfclash-gen-images [output-directory]

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTransform>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/drawman.h"
#include "display/metrics.h"
#include "platform/qt/qt_canvas.h"
#include "state/global.h"
#include "state/men.h"

namespace {

constexpr int TITLE_W = 709, TITLE_H = 534;
constexpr int TABLE_W = 223, TABLE_H = 367;

// ---- The title art ------------------------------------------------------------------------

QColor shade(const QColor& c, double f) {
    auto ch = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

struct Kit {
    QColor jersey, jerseyDark, pants, pantsDark, helmet, stripe, number;
    QString digits;
};

const Kit YELLOW_KIT{QColor(238, 205, 30), QColor(170, 140, 10), QColor(235, 232, 215),
                     QColor(160, 155, 135), QColor(236, 200, 24), QColor(30, 30, 30),
                     QColor(20, 20, 20), QStringLiteral("81")};
const Kit RED_KIT{QColor(206, 28, 24), QColor(130, 12, 10), QColor(232, 232, 232),
                  QColor(150, 150, 150), QColor(200, 24, 20), QColor(245, 245, 245),
                  QColor(250, 250, 250), QStringLiteral("55")};

const QColor INK(12, 12, 12);

// A limb: a chain of thick round-capped strokes with a dark rim, drawn rim first so the
// joints stay seamless.
void limb(QPainter& p, const std::vector<QPointF>& joints, double width, const QColor& fill) {
    QPainterPath path(joints.front());
    for (size_t i = 1; i < joints.size(); ++i) path.lineTo(joints[i]);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(INK, width + 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    // A highlight along the lit edge.
    p.setPen(QPen(shade(fill, 1.25), std::max(2.0, width * 0.22), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(path.translated(width * 0.18, -width * 0.18));
}

void blob(QPainter& p, QPointF c, double rx, double ry, const QColor& fill) {
    p.setPen(QPen(INK, 3));
    p.setBrush(fill);
    p.drawEllipse(c, rx, ry);
}

// A shoe pointing along the direction from the ankle.
void shoe(QPainter& p, QPointF ankle, double angleDeg) {
    p.save();
    p.translate(ankle);
    p.rotate(angleDeg);
    QPainterPath s;
    s.addRoundedRect(QRectF(-8, -9, 34, 18), 8, 8);
    p.setPen(QPen(INK, 3));
    p.setBrush(QColor(25, 25, 25));
    p.drawPath(s);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.drawLine(QPointF(-2, 6), QPointF(22, 6));
    p.restore();
}

// A helmet seen from the side, facing right when `facing` is 1 and left when -1.
void helmet(QPainter& p, QPointF c, double r, const Kit& kit, int facing, double tiltDeg) {
    p.save();
    p.translate(c);
    p.rotate(tiltDeg);
    p.scale(facing, 1);

    QRadialGradient shine(QPointF(r * 0.3, -r * 0.45), r * 1.5);
    shine.setColorAt(0.0, shade(kit.helmet, 1.35));
    shine.setColorAt(0.45, kit.helmet);
    shine.setColorAt(1.0, shade(kit.helmet, 0.45));
    QPainterPath shell;
    shell.addEllipse(QPointF(0, 0), r, r * 0.95);
    p.setPen(QPen(INK, 3));
    p.setBrush(shine);
    p.drawPath(shell);

    // The stripe over the crown.
    p.setClipPath(shell);
    p.setPen(QPen(kit.stripe, r * 0.22, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(-r * 1.6, -r * 0.95, r * 2.6, r * 2.2), 60 * 16, 80 * 16);
    p.setClipping(false);

    // Ear hole and the face mask reaching forward.
    p.setPen(QPen(INK, 2));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(-r * 0.05, r * 0.15), r * 0.13, r * 0.13);
    QPen mask(QColor(190, 190, 190), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen maskRim(INK, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPainterPath cage;
    cage.moveTo(r * 0.55, -r * 0.05);
    cage.lineTo(r * 1.12, r * 0.05);
    cage.lineTo(r * 1.05, r * 0.62);
    cage.lineTo(r * 0.45, r * 0.75);
    cage.moveTo(r * 0.62, r * 0.38);
    cage.lineTo(r * 1.1, r * 0.33);
    p.setBrush(Qt::NoBrush);
    p.setPen(maskRim);
    p.drawPath(cage);
    p.setPen(mask);
    p.drawPath(cage);
    p.restore();
}

// A jersey: a rounded body between two shoulders and two hips, with a number.
void torso(QPainter& p, QPointF shoulderA, QPointF shoulderB, QPointF hipB, QPointF hipA,
           const Kit& kit, double numberAngle) {
    QPainterPath body;
    body.moveTo(shoulderA);
    body.quadTo((shoulderA + shoulderB) / 2 + QPointF(0, -10), shoulderB);
    body.quadTo((shoulderB + hipB) / 2 + QPointF(8, 0), hipB);
    body.lineTo(hipA);
    body.quadTo((hipA + shoulderA) / 2 + QPointF(-8, 0), shoulderA);
    body.closeSubpath();
    QLinearGradient g(shoulderB, hipA);
    g.setColorAt(0.0, shade(kit.jersey, 1.15));
    g.setColorAt(1.0, kit.jerseyDark);
    p.setPen(QPen(INK, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(body);

    const QPointF mid = (shoulderA + shoulderB + hipA + hipB) / 4;
    p.save();
    p.translate(mid);
    p.rotate(numberAngle);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(34);
    QPainterPath digits;
    digits.addText(0, 0, f, kit.digits);
    const QRectF b = digits.boundingRect();
    digits.translate(-b.center());
    p.setPen(QPen(INK, 2));
    p.setBrush(kit.number);
    p.drawPath(digits);
    p.restore();
}

// The football: a brown lemon with white laces.
void football(QPainter& p, QPointF c, double angleDeg) {
    p.save();
    p.translate(c);
    p.rotate(angleDeg);
    QPainterPath ball;
    ball.moveTo(-26, 0);
    ball.cubicTo(-16, -19, 16, -19, 26, 0);
    ball.cubicTo(16, 19, -16, 19, -26, 0);
    QRadialGradient g(QPointF(6, -7), 28);
    g.setColorAt(0.0, QColor(176, 98, 46));
    g.setColorAt(1.0, QColor(96, 44, 16));
    p.setPen(QPen(INK, 3));
    p.setBrush(g);
    p.drawPath(ball);
    p.setPen(QPen(QColor(245, 245, 235), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-9, -6), QPointF(9, -6));
    for (int i = -2; i <= 2; ++i) p.drawLine(QPointF(i * 4.0, -9), QPointF(i * 4.0, -3));
    p.restore();
}

// The field under the players: the game's own grid of squares, running away into the dark.
void turf(QPainter& p) {
    const double horizon = 300, yTop = 404, yBottom = 486;
    const QPointF vanish(205, horizon);
    QPainterPath ground;
    ground.moveTo(-40, yBottom);
    ground.lineTo(440, yBottom);
    ground.lineTo(350, yTop);
    ground.lineTo(40, yTop);
    ground.closeSubpath();
    QLinearGradient g(0, yTop, 0, yBottom);
    g.setColorAt(0.0, QColor(10, 26, 10));
    g.setColorAt(1.0, QColor(22, 58, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(ground);

    p.save();
    p.setClipPath(ground);
    p.setPen(QPen(QColor(60, 110, 55), 1.5));
    for (int i = -12; i <= 14; ++i) {  // lines running toward the far end
        const QPointF foot(205 + i * 34.0, yBottom);
        const double t = (yTop - horizon) / (yBottom - horizon);
        p.drawLine(foot, vanish + (foot - vanish) * t);
    }
    for (double y = yBottom; y > yTop; ) {  // cross lines, closer together with distance
        p.drawLine(QPointF(-40, y), QPointF(460, y));
        y -= 0.2 * (y - horizon);
    }
    // The far end fades into the dark.
    QLinearGradient fade(0, yTop, 0, yTop + 45);
    fade.setColorAt(0.0, QColor(0, 0, 0, 255));
    fade.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(-40, yTop, 520, 46), fade);
    p.restore();
}

QPainterPath lettering(const QString& word, double pixelSize, double stretch) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setItalic(true);
    f.setPixelSize(static_cast<int>(pixelSize));
    QPainterPath path;
    path.addText(0, 0, f, word);
    return QTransform().scale(1.0, stretch).map(path);
}

// Bold title letters: a deep red extrusion, a gold face with a dark rim and a bright edge.
void titleWord(QPainter& p, const QString& word, double centreX, double baseline,
               double pixelSize, double stretch) {
    QPainterPath path = lettering(word, pixelSize, stretch);
    const QRectF b = path.boundingRect();
    path.translate(centreX - b.center().x(), baseline);
    const QRectF at = path.boundingRect();

    p.setPen(Qt::NoPen);
    for (int d = 9; d >= 1; --d) {
        p.setBrush(QColor(70 + 9 * (9 - d), 6, 4));
        p.drawPath(path.translated(d * 0.8, d));
    }
    QLinearGradient face(0, at.top(), 0, at.bottom());
    face.setColorAt(0.0, QColor(255, 244, 150));
    face.setColorAt(0.45, QColor(250, 200, 30));
    face.setColorAt(1.0, QColor(214, 112, 10));
    p.setPen(QPen(INK, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(face);
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 250, 205, 150), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path.translated(-1.2, -1.2));
}

// Streaks behind the diving tackler and a flash where he hits.
void action(QPainter& p) {
    p.setPen(QPen(QColor(120, 120, 120, 110), 3, Qt::SolidLine, Qt::RoundCap));
    const double streaks[][3] = {{300, 18, 110}, {322, 4, 95}, {345, 10, 120}, {368, 30, 80},
                                 {282, 40, 70}};
    for (const auto& s : streaks) p.drawLine(QPointF(s[1], s[0]), QPointF(s[1] + s[2], s[0] - 14));

    const QPointF hit(246, 296);
    for (int i = 0; i < 9; ++i) {
        const double a = (-70 + i * 22) * 3.14159265 / 180.0;
        const double r0 = 34, r1 = (i % 2) ? 58 : 70;
        p.setPen(QPen(QColor(255, 240, 170, 200), i % 2 ? 2.5 : 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(hit + QPointF(std::cos(a) * r0, std::sin(a) * r0),
                   hit + QPointF(std::cos(a) * r1, std::sin(a) * r1));
    }
}

QImage titleArt() {
    QImage img(TITLE_W, TITLE_H, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // A pool of light on the players; everything else stays black.
    QRadialGradient pool(QPointF(200, 250), 250);
    pool.setColorAt(0.0, QColor(26, 44, 26));
    pool.setColorAt(0.6, QColor(10, 18, 10));
    pool.setColorAt(1.0, Qt::black);
    p.fillRect(QRect(0, 0, 470, 500), pool);
    turf(p);
    action(p);
    // Shadows where the players meet the ground.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawEllipse(QPointF(222, 440), 62, 9);
    p.drawEllipse(QPointF(40, 458), 50, 8);

    const Kit& y = YELLOW_KIT;
    const Kit& r = RED_KIT;

    // Back layer: the tackler's far arm reaching round the receiver, the receiver's far limbs.
    limb(p, {{138, 302}, {188, 272}, {236, 268}}, 19, r.jerseyDark);
    blob(p, {238, 268}, 10, 10, QColor(60, 60, 60));
    limb(p, {{200, 292}, {180, 362}, {196, 436}}, 24, y.pantsDark);
    shoe(p, {196, 436}, 20);
    limb(p, {{190, 188}, {170, 136}, {200, 90}}, 18, y.jerseyDark);

    // The receiver stretching for the ball.
    limb(p, {{220, 292}, {262, 346}, {246, 418}}, 26, y.pants);
    shoe(p, {246, 418}, 60);
    torso(p, {182, 184}, {248, 190}, {236, 292}, {196, 290}, y, 4);
    helmet(p, {216, 152}, 30, y, 1, -38);
    limb(p, {{244, 192}, {270, 140}, {238, 92}}, 18, y.jersey);
    football(p, {218, 70}, -24);
    blob(p, {203, 88}, 10, 9, QColor(60, 60, 60));
    blob(p, {236, 90}, 10, 9, QColor(60, 60, 60));

    // The tackler diving in at the hips.
    limb(p, {{72, 352}, {40, 404}, {16, 440}}, 24, r.pantsDark);
    shoe(p, {16, 440}, 135);
    limb(p, {{84, 360}, {70, 414}, {32, 452}}, 26, r.pants);
    shoe(p, {32, 452}, 150);
    torso(p, {114, 282}, {160, 300}, {102, 372}, {62, 350}, r, -36);
    helmet(p, {184, 300}, 29, r, 1, 24);
    limb(p, {{156, 322}, {214, 344}, {252, 318}}, 20, r.jersey);
    blob(p, {254, 316}, 11, 10, QColor(60, 60, 60));

    // The title, stacked beside the players.
    titleWord(p, QStringLiteral("TURF"), 522, 122, 100, 1.25);
    titleWord(p, QStringLiteral("CLASH"), 522, 232, 100, 1.25);
    return img;
}

// ---- The table of men ---------------------------------------------------------------------

// Labels and glyphs come from the field's own DRAWMAN, so the table shows the men exactly as
// they look in play: a RED man of the offense and a YELLOW man of the defense per shape.
QImage menTable() {
    QImage img(TABLE_W, TABLE_H, QImage::Format_RGB32);
    img.fill(QColor(165, 220, 150));
    tc::qt::ImageCanvas canvas(&img);

    tc::resetGlobal();
    tc::COLORS();
    tc::Global& g = tc::GLOBAL;
    g.screenWidth = 1920;
    g.screenHeight = 1080;
    tc::computeMetrics();
    g.redOnOffense = true;
    g.offenseEastward = true;
    g.selectedMan = 0;
    g.carrierRevealed = false;
    // Glyphs a little larger than on a 1080-line screen, in the field's own proportions.
    g.manRadius = 22;
    g.squareSize = 66;

    const tc::Rgb ink{20, 40, 20};
    const tc::Rgb rule{95, 150, 85};
    const tc::FontSpec heading{"arial", 15, 0, true, false};
    const tc::FontSpec number{"arial", 24, 0, true, false};
    const tc::FontSpec note{"arial", 13, 0, false, true};
    const int redX = 30, yellowX = 82, speedX = 144, powerX = 195;
    auto centred = [&](const std::string& s, int x, int y, const tc::FontSpec& f) {
        canvas.text(x - canvas.textWidth(s, f) / 2, y, s, f, ink);
    };

    centred("Shape", (redX + yellowX) / 2, 26, heading);
    centred("Speed", speedX, 26, heading);
    centred("Power", powerX, 26, heading);
    canvas.fillRect(6, 36, TABLE_W - 7, 37, ink);

    // One row per speed class, by the first position that has it.
    const int positions[5] = {1, 3, 6, 7, 11};
    const int top = 42, rowH = 58;
    for (int i = 0; i < 5; ++i) {
        const int k = positions[i];
        const int cy = top + i * rowH + rowH / 2;
        // DRAWMAN centres a man at fieldLeft + sq/2, fieldTop + sq/2 of square (1, 1).
        g.fieldTop = cy - g.squareSize / 2;
        g.fieldLeft = redX - g.squareSize / 2;
        tc::DRAWMAN(canvas, k, 1, 1);  // RED, offense
        g.fieldLeft = yellowX - g.squareSize / 2;
        tc::DRAWMAN(canvas, k + 11, 1, 1);  // YELLOW, defense
        centred(std::to_string(tc::speedOf(k)), speedX, cy + 9, number);
        centred(std::to_string(tc::powerOf(k)), powerX, cy + 9, number);
        if (i < 4) canvas.fillRect(10, top + (i + 1) * rowH, TABLE_W - 11, top + (i + 1) * rowH, rule);
    }
    canvas.fillRect(6, top + 5 * rowH + 2, TABLE_W - 7, top + 5 * rowH + 3, ink);
    centred("Speed: most squares in a turn", TABLE_W / 2, top + 5 * rowH + 19, note);
    return img;
}

bool save(const QImage& img, const QString& path) {
    // A 32-bit image without alpha is written as a 24-bit bitmap.
    const bool ok = img.convertToFormat(QImage::Format_RGB32).save(path, "BMP");
    std::printf("%s %s (%d x %d)\n", ok ? "wrote" : "FAILED", qPrintable(path), img.width(),
                img.height());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/images");
    QDir().mkpath(dir);
    bool ok = save(titleArt(), dir + QStringLiteral("/IW_IMAGE.bmp"));
    ok = save(menTable(), dir + QStringLiteral("/MENSPDPWR.bmp")) && ok;
    return ok ? 0 : 1;
}
