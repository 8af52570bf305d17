// Reading pictures by their file's type alone: the program's icons and
// cursors, and the pictures Qt's style reads while the first window is built.
// Left to guess, Qt first asks every image plug-in whether it knows the file,
// which loads them all (and the JPEG library) for a PNG or XPM picture that
// Qt reads by itself.
#include "platform/internal.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>

#include <initializer_list>

QPixmap ReadPicture(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

namespace {

// Qt's style, except for the arrow every menu bar asks for (shown when its
// menus do not fit): the same PNG pictures of Qt's, read as PNG.
class ProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        const Qt::LayoutDirection direction =
            option ? option->direction : widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
        if (icon == SP_ToolBarHorizontalExtensionButton && direction == Qt::LeftToRight)
            return QtIcon("toolbar-ext-h", {8, 16, 32});
        if (icon == SP_ToolBarVerticalExtensionButton)
            return QtIcon("toolbar-ext-v", {5, 10, 20});
        return QProxyStyle::standardIcon(icon, option, widget);
    }

private:
    static QIcon QtIcon(const char *name, std::initializer_list<int> sizes)
    {
        QIcon icon;
        for (const int size : sizes) {
            const QPixmap pixmap = ReadPicture(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                                   .arg(QLatin1StringView(name))
                                                   .arg(size));
            if (!pixmap.isNull())
                icon.addPixmap(pixmap);
        }
        return icon;
    }
};

} // namespace

void InstallProgramStyle()
{
    QApplication::setStyle(new ProgramStyle);
}
