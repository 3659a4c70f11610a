// Pictures the game saves (the drive chart): painted on a QImage through the game's own
// Canvas and written as PNG.
#include <QImage>
#include <QString>

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_platform.h"

namespace tc::qt {

bool QtPlatform::savePicture(const std::string& path, int width, int height,
                             const std::function<void(Canvas&)>& paint) {
    if (width <= 0 || height <= 0) return false;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    ImageCanvas canvas(&image);
    paint(canvas);
    return image.save(toQString(path), "PNG");
}

}  // namespace tc::qt
