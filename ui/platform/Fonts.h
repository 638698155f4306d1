#pragma once

#include <QFont>
#include <QString>

// Font names of the old layout resolved to faces installed here, with point
// sizes turned into pixel heights as at 96 pixels per inch on every screen.
constexpr int kDesignPixelsPerInch = 96;

// Pixel height of a font of sizePoints points at 96 px per inch, rounded as
// the old run-time did (MulDiv); clamped to a range a glyph can be drawn at.
int PointsToPixels(long long sizePoints);
constexpr int kMinFontPixels = 1;
constexpr int kMaxFontPixels = 1000;

// "Courier" is drawn with Liberation Mono (metric-compatible with Courier New);
// "System" with a plain sans face. Any other name is passed through.
QString ResolveFontFamily(const QString& name);

QFont MakeFont(const QString& name, long long sizePoints, bool bold);

// The window font: "System", 13 pixels high.
QFont WindowFont();
