// The fonts we ask for, and the dialog units measured in the dialog font. The
// families named here are the ones the install step provides; naming only
// families that are likely installed matters for speed: each family that is
// missing sends every use of the font through fontconfig's fallbacks (tens of
// milliseconds at start-up).
#include "platform/gbk.h"
#include "platform/internal.h"

#include <QFontMetrics>
#include <QStringList>

// The templates name SimSun, which our desktops do not have: it stands for
// the CJK fonts of the install step, named directly.
QFont DialogFont(const char *face, int pointSize)
{
    const QString requested = face && *face ? GbkToUnicode(face) : QString();
    QStringList families;
    const bool simSun = requested.isEmpty() || requested == QString(QChar(0x5B8B)) + QChar(0x4F53) ||
                        requested.compare(QStringLiteral("SimSun"), Qt::CaseInsensitive) == 0;
    if (!simSun)
        families << requested;
    families << MonoCjkFamilies();
    QFont font;
    font.setFamilies(families);
    font.setPointSize(pointSize > 0 ? pointSize : 9);
    // Unhinted outlines, as the WenQuanYi package configures its own
    // proportional face. The desktop default (slight hinting) sends every
    // glyph of a CJK face through FreeType's auto-hinter, which first walks
    // the face's whole character map: several milliseconds before the first
    // window can be drawn. Advances and line heights stay the same, so dialog
    // units and every control's place do not change.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QStringList CjkFamilies() { return {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")}; }

QStringList MonoCjkFamilies()
{
    // SimSun draws Latin letters and digits half as wide as a Chinese
    // character; the Mono faces keep those proportions, so texts fit the
    // fields and statics laid out for it.
    return {QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("WenQuanYi Zen Hei"),
            QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans CJK SC")};
}

DialogUnits MeasureDialogUnits(const QFont &font)
{
    // The average width of the Latin letters, rounded, and the line height.
    const QFontMetrics metrics(font);
    const int width52 =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogUnits{(width52 / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const
{
    return QRect(MulDiv(x, baseX, 4), MulDiv(y, baseY, 8), MulDiv(cx, baseX, 4), MulDiv(cy, baseY, 8));
}
