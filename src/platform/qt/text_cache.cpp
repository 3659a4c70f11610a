/*
 * Answers questions about text size and button labels from one store shared by the whole process,
 * so that a font need not be loaded for texts already known. Each question builds a string key and
 * looks it up in a hash. A miss is measured live and counted, or, while recording, worked out and
 * kept; a label missed outside recording comes back null. The first question also tries to load
 * the kept texts, and save() and load() turn the three hashes into bytes and back in the same
 * field order.
 */
#include "platform/qt/text_cache.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QHash>
#include <QIODevice>
#include <QPainter>

#include "platform/qt/font_setup.h"
#include "platform/qt/packed_picture.h"

namespace tc::qt::text {

namespace {

struct Metrics {
    qint32 height = 0, ascent = 0, averageCharWidth = 0;
};

struct Kept {
    bool recording = false;
    bool loaded = false;
    bool tried = false;  // the program's kept texts were looked for
    int misses = 0;
    QHash<QString, Metrics> metrics;       // by font
    QHash<QString, qint32> advances;       // by font and text
    QHash<QString, QByteArray> labels;     // packed, by font, text, colour and size
};

Kept& store() {
    static auto& k = *new Kept;  // never destroyed: fonts must not outlive the application
    return k;
}

// What is kept, the program's kept texts looked for at the first question.
Kept& kept() {
    Kept& k = store();
    // The flag is set before the attempt, so a failed lookup is not repeated at every question.
    // The reference k stays good because load() assigns into the same object.
    if (!k.tried) {
        k.tried = true;
        loadKept();
    }
    return k;
}

// Keeps the parts of a key apart, so that the end of a font key cannot run into the start of a
// text.
constexpr char SEP = '\x1f';

QString fontKey(const QFont& f) { return f.key(); }

// Everything that changes the picture is in the key: a white fill on an 80 by 24 button ends in
// "ffffffff", the separator and "80x24".
QString labelKey(const QFont& f, const QString& s, QColor fill, QSize size) {
    return fontKey(f) + SEP + s + SEP + QString::number(fill.rgb(), 16) + SEP +
           QString::number(size.width()) + 'x' + QString::number(size.height());
}

// The pointer leads into the hash and holds only until the next insert or load, so callers read
// their number at once. Null tells them to measure for themselves.
const Metrics* metricsOf(const QFont& f) {
    Kept& k = kept();
    const QString key = fontKey(f);
    auto it = k.metrics.constFind(key);
    if (it != k.metrics.constEnd()) return &*it;
    if (!k.recording) {
        ++k.misses;
        return nullptr;
    }
    const QFontMetrics fm(f);
    return &*k.metrics.insert(key, Metrics{fm.height(), fm.ascent(), fm.averageCharWidth()});
}

}  // namespace

int height(const QFont& font) {
    if (const Metrics* m = metricsOf(font)) return m->height;
    return QFontMetrics(font).height();
}

int ascent(const QFont& font) {
    if (const Metrics* m = metricsOf(font)) return m->ascent;
    return QFontMetrics(font).ascent();
}

int averageCharWidth(const QFont& font) {
    if (const Metrics* m = metricsOf(font)) return m->averageCharWidth;
    return QFontMetrics(font).averageCharWidth();
}

int advance(const QFont& font, const QString& s) {
    Kept& k = kept();
    const QString key = fontKey(font) + SEP + s;
    auto it = k.advances.constFind(key);
    if (it != k.advances.constEnd()) return *it;
    const int w = QFontMetrics(font).horizontalAdvance(s);
    if (k.recording) k.advances.insert(key, w);
    else ++k.misses;
    return w;
}

// For an 80 by 24 button the image is 74 by 18, and the text rectangle starts at (-3, -3), so the
// text's centre falls at x = 37, the middle of the image. A button 6 pixels wide or high leaves
// nothing inside and gives a null image.
QImage drawLabel(const QFont& font, const QString& s, QColor fill, QSize buttonSize) {
    const QSize inside = buttonSize - QSize(2 * LABEL_INSET, 2 * LABEL_INSET);
    if (inside.width() < 1 || inside.height() < 1) return {};
    QImage image(inside, QImage::Format_RGB32);
    image.fill(fill);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(Qt::black));
    // Where the button itself would draw it: centred in the whole button.
    p.drawText(QRect(QPoint(-LABEL_INSET, -LABEL_INSET), buttonSize), Qt::AlignCenter | Qt::TextSingleLine, s);
    return image;
}

QImage label(const QFont& font, const QString& s, QColor fill, QSize buttonSize) {
    Kept& k = kept();
    const QString key = labelKey(font, s, fill, buttonSize);
    auto it = k.labels.constFind(key);
    if (it != k.labels.constEnd()) return unpackPicture(*it);
    if (!k.recording) {
        ++k.misses;
        return {};
    }
    const QImage drawn = drawLabel(font, s, fill, buttonSize);
    if (!drawn.isNull()) k.labels.insert(key, packPicture(drawn));
    return drawn;
}

// Goes through store(), not kept(), and marks the search as done, so starting to record does not
// itself load kept texts.
void startRecording() {
    Kept& k = store();
    k.tried = true;
    k.recording = true;
}

void forget() {
    Kept& k = store();
    k = Kept{};
    k.tried = true;  // and the program's own are not looked for again
}

// Each table is written as its count followed by its entries; load() must read the same fields in
// the same order under the same stream version.
QByteArray save() {
    const Kept& k = kept();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << QByteArray("TCX1") << qint32(k.metrics.size());
    for (auto it = k.metrics.constBegin(); it != k.metrics.constEnd(); ++it)
        out << it.key() << it->height << it->ascent << it->averageCharWidth;
    out << qint32(k.advances.size());
    for (auto it = k.advances.constBegin(); it != k.advances.constEnd(); ++it) out << it.key() << *it;
    out << qint32(k.labels.size());
    for (auto it = k.labels.constBegin(); it != k.labels.constEnd(); ++it) out << it.key() << *it;
    return bytes;
}

bool load(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray mark;
    in >> mark;
    if (mark != "TCX1") return false;
    // Read into a separate object first: bytes that turn out cut short or malformed leave the
    // current store as it was.
    Kept read;
    qint32 n = 0;
    in >> n;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        QString key;
        Metrics m;
        in >> key >> m.height >> m.ascent >> m.averageCharWidth;
        read.metrics.insert(key, m);
    }
    in >> n;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        QString key;
        qint32 w = 0;
        in >> key >> w;
        read.advances.insert(key, w);
    }
    in >> n;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        QString key;
        QByteArray packed;
        in >> key >> packed;
        read.labels.insert(key, packed);
    }
    // Bytes left over after the third table are refused as well as a short read.
    if (in.status() != QDataStream::Ok || !in.atEnd()) return false;
    read.loaded = true;
    read.tried = true;
    // The recording flag is the one thing carried over; the miss count starts again at 0.
    read.recording = store().recording;
    store() = std::move(read);
    return true;
}

int misses() { return store().misses; }

// Looks at loaded, not tried, so a direct call can still succeed after an earlier attempt failed.
bool loadKept() {
    if (store().loaded) return true;
    if (!ownFontSetupInUse()) return false;
    const QByteArray bytes = resourceInPlace(QStringLiteral(":/text/title.tcx"));
    return !bytes.isEmpty() && load(bytes);
}

}  // namespace tc::qt::text
