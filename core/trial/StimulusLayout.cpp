#include "trial/StimulusLayout.h"

#include "platform/Conversions.h"

#include <initializer_list>

namespace {

QString symbols(std::string_view stimulus, std::initializer_list<std::size_t> positions) {
    QString text;
    for (std::size_t i : positions)
        if (i >= 1 && i <= stimulus.size())
            text += QChar::fromLatin1(stimulus[i - 1]);
    return text;
}

} // namespace

int StimulusLineX(TRect R, int textWidth) {
    return (R.Right - R.Left - textWidth) / 2 + R.Left;
}

std::vector<StimulusLine> LayoutStimulus(LayoutKind layout, std::string_view stimulus, TRect R,
                                         const TextMeasure& width, const TextMeasure& height) {
    const double mid = (R.Bottom - R.Top) / 2.0;
    // A block of lines centred on the middle of the window: k lines of height
    // above the line's top edge.
    const auto stacked = [&](const QString& text, double k) {
        const int y = R.Top + static_cast<int>(Round(mid - height(text) * k));
        return StimulusLine{text, StimulusLineX(R, width(text)), y};
    };
    std::vector<StimulusLine> lines;
    switch (layout) {
    case LayoutKind::Row: {
        const QString text = QString::fromLatin1(stimulus.data(), qsizetype(stimulus.size()));
        const int y = (R.Bottom - R.Top - height(text)) / 2 + R.Top;
        lines.push_back({text, StimulusLineX(R, width(text)), y});
        break;
    }
    case LayoutKind::Column: {
        const std::size_t n = stimulus.size();
        for (std::size_t i = 1; i <= n; ++i)
            lines.push_back(stacked(symbols(stimulus, {i}), n / 2.0 - double(i) + 1));
        break;
    }
    case LayoutKind::Cross:
        lines.push_back(stacked(symbols(stimulus, {1}), 1.5));
        lines.push_back(stacked(symbols(stimulus, {2, 3, 4}), 0.5));
        lines.push_back(stacked(symbols(stimulus, {5}), -0.5));
        break;
    case LayoutKind::Matrix:
        lines.push_back(stacked(symbols(stimulus, {1, 2}), 1));
        lines.push_back(stacked(symbols(stimulus, {3, 4}), 0));
        break;
    }
    return lines;
}
