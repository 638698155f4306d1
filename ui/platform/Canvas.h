#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

// Colours as the old colour constants name them.
inline const QColor clBlack{0, 0, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clBtnFace{192, 192, 192};
inline const QColor clWindowText{0, 0, 0};

struct TBrush {
    QColor Color = clWhite;
};

// Font as the drawing code sets it: a name, a colour, bold or not, a size in
// points (wide enough that any size the code computes is representable).
struct TFont {
    QString Name = QStringLiteral("System");
    QColor Color = clWindowText;
    bool Bold = false;
    long long Size = 10; // 10 points = 13 px, the window font

    QFont toQFont() const;
    bool operator==(const TFont&) const = default;
};

// Drawing with the rules of the old canvas, in logical pixels:
// - the pen is always the default one: solid black, one pixel;
// - Rectangle fills with the brush and outlines with the pen; right and bottom
//   are exclusive; Ellipse likewise in its box;
// - LineTo draws from the pen position and leaves the end point unset;
// - TextOut is opaque: the text's cell is filled with the brush colour first.
// Shapes are drawn without anti-aliasing so every pixel is predictable.
class TCanvas {
public:
    using ChangeHandler = std::function<void(const QRect& logicalRect)>;

    explicit TCanvas(QImage* target = nullptr);

    void setTarget(QImage* target) { m_target = target; }
    QImage* target() const { return m_target; }
    // Called after each drawing operation with the logical rectangle it touched.
    void setChangeHandler(ChangeHandler handler) { m_changed = std::move(handler); }

    TBrush Brush;
    TFont Font;
    QPoint PenPos;

    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

private:
    void changed(const QRect& rect);

    QImage* m_target = nullptr;
    ChangeHandler m_changed;
};
