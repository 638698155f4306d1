#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

// The run-time conversions the program's arithmetic is defined by.

// Raised by StrToInt on text that is not an integer; callers that meet typed
// text catch it and report in their own words.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& text);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Leading blanks, an optional sign, then decimal digits or "$" and hex digits;
// nothing after, and the value fits a signed 32-bit integer.
std::optional<std::int32_t> TryStrToInt(const QString& text);
std::int32_t StrToInt(const QString& text); // throws EConvertError

// Nearest integer, exact halves to the even neighbour.
std::int64_t Round(double value);

// Shortest decimal form, at most 15 significant digits, no trailing zeros.
QString FloatToStr(double value, QChar decimalSeparator);
QString FloatToStr(double value); // with the regional decimal separator
QChar DecimalSeparator();
