// Colours and fonts for WM_CTLCOLORSTATIC.
#include "platform/gbk.h"
#include "platform/internal.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>

#include <cstring>

GdiObject *MakeFontObject(const QFont &font)
{
    auto *f = new GdiObject{GdiObject::Kind::Font, font, {}, false};
    const QFontInfo info(font);
    f->description.height = -info.pixelSize();
    f->description.weight = font.bold() ? 700 : 400;
    f->description.italic = font.italic() ? 1 : 0;
    f->description.underline = font.underline() ? 1 : 0;
    f->description.strikeOut = font.strikeOut() ? 1 : 0;
    const std::string face = UnicodeToGbk(font.families().value(0, font.family()));
    CopyTextOut(face, f->description.faceName, int(sizeof f->description.faceName));
    return f;
}

QColor ColourOf(COLORREF colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

COLORREF SetTextColor(HDC dc, COLORREF colour)
{
    if (!dc)
        return 0;
    const COLORREF previous = dc->textColour;
    dc->textColour = colour;
    dc->textSet = true;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour)
{
    if (!dc)
        return 0;
    const COLORREF previous = dc->backColour;
    dc->backColour = colour;
    dc->backSet = true;
    return previous;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc || !object)
        return nullptr;
    HGDIOBJ previous = dc->selected;
    if (object->kind == GdiObject::Kind::Font) {
        dc->font = object->font; // the context keeps its own copy
        dc->selected = object;
    }
    return previous;
}

HFONT CreateFontIndirect(const LOGFONT *description)
{
    if (!description)
        return nullptr;
    QFont font;
    char face[sizeof description->faceName + 1] = {};
    std::memcpy(face, description->faceName, sizeof description->faceName);
    QStringList families;
    if (*face)
        families << GbkToUnicode(face);
    families << CjkFamilies();
    font.setFamilies(families);
    if (description->height != 0)
        font.setPixelSize(description->height < 0 ? -description->height : description->height);
    font.setBold(description->weight >= 600);
    font.setItalic(description->italic != 0);
    font.setUnderline(description->underline != 0);
    font.setStrikeOut(description->strikeOut != 0);
    auto *f = new GdiObject{GdiObject::Kind::Font, font, *description, false};
    return f;
}

int GetObject(HGDIOBJ object, int size, void *buffer)
{
    if (!object || object->kind != GdiObject::Kind::Font)
        return 0;
    const int n = std::min(size, int(sizeof(LOGFONT)));
    if (buffer && n > 0)
        std::memcpy(buffer, &object->description, std::size_t(n));
    return n;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object || object->stock)
        return FALSE;
    delete object;
    return TRUE;
}

HGDIOBJ GetStockObject(int which)
{
    static GdiObject nullBrush{GdiObject::Kind::Brush, QFont(), {}, true};
    return which == NULL_BRUSH ? &nullBrush : nullptr;
}

// COLOR_MENU, the one colour the program asks for, is the palette's window
// colour.
COLORREF GetSysColor(int)
{
    const QColor c = QApplication::palette().color(QPalette::Window);
    return RGB(unsigned(c.red()), unsigned(c.green()), unsigned(c.blue()));
}
