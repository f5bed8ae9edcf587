#include "data/crop_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/system/chinese_texts.h"

namespace korvelin {

QByteArray draw_crop_picture(const QString& crop_name) {
    // Text needs the fonts of a GUI application; without one the tile is drawn with a plain
    // mark instead of the character, so a set-up run from a bare program still completes.
    const bool with_text = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const int size = kCropPictureSize;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // A hue of its own per crop, so neighbouring tiles in the picker are told apart.
        const int hue = int(qHash(crop_name) % 360);
        painter.setBrush(QColor::fromHsv(hue, 140, 200));
        painter.setPen(QPen(QColor::fromHsv(hue, 200, 120), 4));
        painter.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), 16, 16);

        if (!with_text) {
            painter.setBrush(Qt::white);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(size / 2.0, size / 2.0), size / 5.0, size / 3.0);
        } else {
            QFont big(kChineseFontFace);
            big.setPixelSize(size * 9 / 16);
            big.setBold(true);
            painter.setFont(big);
            painter.setPen(Qt::white);
            painter.drawText(QRect(0, 0, size, size * 3 / 4), Qt::AlignCenter, crop_name.left(1));

            QFont small(kChineseFontFace);
            small.setPixelSize(size / 8);
            painter.setFont(small);
            painter.drawText(QRect(4, size * 3 / 4 - 4, size - 8, size / 4), Qt::AlignCenter,
                             crop_name);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return png;
}

}  // namespace korvelin
