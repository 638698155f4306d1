/*
 * Turns layout font names and point sizes into QFonts sized in pixels. MakeFont resolves the
 * family and converts the size before pixelFont applies both; WindowFont gives its pixel height
 * directly.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

int PointsToPixels(long long sizePoints) {
    // MulDiv(size, 96, 72): round half away from zero.
    const long long scaled = sizePoints * kDesignPixelsPerInch;
    // Division truncates, so half of 72 is added in the direction of the sign: 10 points give 960,
    // then 996 / 72 = 13. Zero and negative sizes end up at the minimum.
    const long long pixels = scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72;
    return static_cast<int>(std::clamp<long long>(pixels, kMinFontPixels, kMaxFontPixels));
}

static QString firstInstalled(std::initializer_list<const char*> families, const char* fallback) {
    const QStringList installed = QFontDatabase::families();
    // List order is preference; the fallback is returned without a check that it is installed.
    for (const char* family : families)
        if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive))
            return QString::fromLatin1(family);
    return QString::fromLatin1(fallback);
}

QString ResolveFontFamily(const QString& name) {
    if (name.compare(u"Courier", Qt::CaseInsensitive) == 0) {
        // Looked up once and kept; the application object must exist by the first call, as
        // QFontDatabase needs it.
        static const QString mono =
            firstInstalled({"Liberation Mono", "Courier New", "DejaVu Sans Mono"}, "monospace");
        return mono;
    }
    if (name.compare(u"System", Qt::CaseInsensitive) == 0) {
        static const QString sans =
            firstInstalled({"Liberation Sans", "DejaVu Sans", "Arial"}, "sans-serif");
        return sans;
    }
    return name;
}

static QFont pixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleHint(QFont::AnyStyle, QFont::NoSubpixelAntialias);
    return font;
}

QFont MakeFont(const QString& name, long long sizePoints, bool bold) {
    return pixelFont(ResolveFontFamily(name), PointsToPixels(sizePoints), bold);
}

QFont WindowFont() {
    return pixelFont(ResolveFontFamily(QStringLiteral("System")), 13, false);
}
