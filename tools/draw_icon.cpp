// Draws the program's icon: a satellite dish on a stand, 32 x 32 pixels in
// 24-bit colour. Build and run by hand when the picture changes:
//   g++ -std=c++20 -fPIC tools/draw_icon.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_icon
//   QT_QPA_PLATFORM=offscreen /tmp/draw_icon resources/icons/quorvel-32.png
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QImage image(32, 32, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Sky.
    QLinearGradient sky(0, 0, 0, 32);
    sky.setColorAt(0, QColor(0x5b, 0xa4, 0xe6));
    sky.setColorAt(1, QColor(0xd8, 0xec, 0xfa));
    p.fillRect(image.rect(), sky);

    // Ground.
    p.fillRect(QRectF(0, 27, 32, 5), QColor(0x6f, 0x9e, 0x4a));

    // Stand: a post with two feet.
    p.setPen(QPen(QColor(0x44, 0x44, 0x4c), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 18), QPointF(16, 27.5));
    p.drawLine(QPointF(16, 27.5), QPointF(10.5, 29.5));
    p.drawLine(QPointF(16, 27.5), QPointF(21.5, 29.5));
    p.setPen(QPen(QColor(0x44, 0x44, 0x4c), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 20), QPointF(13, 15));

    // Dish: a tilted ellipse facing the upper right, with a shaded rim.
    p.save();
    p.translate(14, 12.5);
    p.rotate(-40);
    QLinearGradient face(-11, 0, 11, 0);
    face.setColorAt(0, QColor(0xf4, 0xf4, 0xf6));
    face.setColorAt(1, QColor(0xa9, 0xb0, 0xba));
    p.setPen(QPen(QColor(0x55, 0x5a, 0x64), 1.2));
    p.setBrush(face);
    p.drawEllipse(QPointF(0, 0), 11.5, 5.2);
    p.setPen(QPen(QColor(0xc4, 0xc9, 0xd0), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0.6), 8.5, 3.4);
    p.restore();

    // Feed arm and the feed at its end.
    p.setPen(QPen(QColor(0x55, 0x5a, 0x64), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 12.5), QPointF(22.5, 5.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0x53, 0x2b));
    p.drawRoundedRect(QRectF(21, 3.2, 4.2, 3.6), 1, 1);

    // A signal arc from the sky.
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(24, -4, 12, 12), 200 * 16, 70 * 16);
    p.drawArc(QRectF(27, -1, 6, 6), 200 * 16, 70 * 16);
    p.end();

    return image.save(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("quorvel-32.png")) ? 0 : 1;
}
