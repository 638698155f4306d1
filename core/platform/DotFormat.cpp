/*
 * Formats printf patterns with the C locale's numbers by switching the calling thread's locale for
 * the length of one call. DotFormat and DotPrint only gather their arguments; format does the work
 * for both, holding a CNumbers while it measures and then writes the text.
 */
#include "platform/DotFormat.h"

#include <clocale>
#include <cstdarg>
#include <locale.h>

namespace {
// The C locale's numbers, for the calling thread while it formats.
class CNumbers {
public:
    // uselocale returns the locale it replaces; the destructor puts that one back on every way
    // out.
    CNumbers() : m_previous(uselocale(c())) {}
    ~CNumbers() { uselocale(m_previous); }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    static locale_t c() {
        static const locale_t numbers = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return numbers;
    }
    locale_t m_previous;
};

std::string format(const char* pattern, va_list args) {
    const CNumbers numbers;
    // vsnprintf uses up the list it is given, so the measuring pass gets a copy.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, measure);
    va_end(measure);
    if (length <= 0)
        return {};
    // One byte more for the closing null, which resize cuts off again.
    std::string text(std::size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), pattern, args);
    text.resize(std::size_t(length));
    return text;
}
} // namespace

std::string DotFormat(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string text = format(pattern, args);
    va_end(args);
    return text;
}

void DotPrint(std::FILE* to, const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    const std::string text = format(pattern, args);
    va_end(args);
    std::fputs(text.c_str(), to);
}
