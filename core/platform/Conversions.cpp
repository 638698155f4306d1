/*
 * Converts between text and numbers with fixed rules for digits, range and rounding. TryStrToInt
 * does the parsing and StrToInt turns its empty result into an exception. The one-argument
 * FloatToStr asks DecimalSeparator for the regional character and hands over to the two-argument
 * form.
 */
#include "platform/Conversions.h"

#include <QLocale>

#include <cfenv>
#include <cmath>
#include <limits>

EConvertError::EConvertError(const QString& text)
    : std::runtime_error("not a valid integer value"),
      m_message(QStringLiteral("'%1' is not a valid integer value").arg(text)) {}

std::optional<std::int32_t> TryStrToInt(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    // The sign comes before the dollar: "-$10" gives -16, while "$-10" fails at the minus as a
    // non-digit.
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    }
    // Empty text, blanks alone, a lone sign and a lone "$" all end here.
    if (i == n)
        return std::nullopt;
    // Accumulate in 64 bits; anything past the 32-bit range fails at once, so
    // very long digit strings cannot overflow the accumulator.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    // Negated while still 64 bits wide, so 2147483648 with a minus becomes -2147483648, which
    // fits.
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t StrToInt(const QString& text) {
    if (const auto value = TryStrToInt(text))
        return *value;
    throw EConvertError(text);
}

std::int64_t Round(double value) {
    // nearbyint follows the current rounding mode, so the mode is set for this one call and then
    // put back: 2.5 gives 2, 3.5 gives 4.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return static_cast<std::int64_t>(rounded);
}

QChar DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

QString FloatToStr(double value, QChar decimalSeparator) {
    // QString::number writes a point whatever the locale, so the replacement below has just that
    // to find.
    QString text = QString::number(value, 'g', 15);
    if (decimalSeparator != u'.')
        text.replace(u'.', decimalSeparator);
    return text;
}

QString FloatToStr(double value) {
    return FloatToStr(value, DecimalSeparator());
}
