#include "params/ParameterTables.h"

#include "platform/Conversions.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {
// N must equal the number of entries written. More entries than N do not compile, but fewer would
// silently fill the rest with an empty text and a zero value, which would then be a choice like
// the others.
template <typename T, std::size_t N> using Table = std::array<ParameterChoice<T>, N>;

// Looked up by text, so "3" is accepted and "03" is not, unlike the tables that are read as
// integers.
constexpr Table<std::int32_t, 8> kSymbolSizes{
    {{u"1", 1}, {u"2", 2}, {u"3", 3}, {u"4", 4}, {u"5", 5}, {u"6", 6}, {u"7", 7}, {u"8", 8}}};

// One timer tick of 55 ms up to eighteen.
constexpr Table<std::int32_t, 18> kExposures{{{u"55", 55},
                                              {u"110", 110},
                                              {u"165", 165},
                                              {u"220", 220},
                                              {u"275", 275},
                                              {u"330", 330},
                                              {u"385", 385},
                                              {u"440", 440},
                                              {u"495", 495},
                                              {u"550", 550},
                                              {u"605", 605},
                                              {u"660", 660},
                                              {u"715", 715},
                                              {u"770", 770},
                                              {u"825", 825},
                                              {u"880", 880},
                                              {u"935", 935},
                                              {u"990", 990}}};

// The list has a gap between 10 and 20: "15" is a valid integer and is still refused.
constexpr Table<std::int32_t, 10> kTrialCounts{{{u"2", 2},
                                                {u"3", 3},
                                                {u"4", 4},
                                                {u"5", 5},
                                                {u"6", 6},
                                                {u"7", 7},
                                                {u"8", 8},
                                                {u"9", 9},
                                                {u"10", 10},
                                                {u"20", 20}}};

// These words are keys as well as labels: a change of a letter, blank or period changes which text
// is accepted.
constexpr Table<SymbolSetKind, 4> kSymbolSets{{{u"Цифры", SymbolSetKind::Digits},
                                               {u"Буквы", SymbolSetKind::Letters},
                                               {u"Циф. и бук.", SymbolSetKind::DigitsAndLetters},
                                               {u"Все символы", SymbolSetKind::AllSymbols}}};

constexpr Table<LayoutKind, 4> kLayouts{{{u"Матрица", LayoutKind::Matrix},
                                         {u"Крест", LayoutKind::Cross},
                                         {u"Строка", LayoutKind::Row},
                                         {u"Столбец", LayoutKind::Column}}};

constexpr Table<std::int32_t, 9> kSymbolCounts{{{u"1", 1},
                                                {u"2", 2},
                                                {u"3", 3},
                                                {u"4", 4},
                                                {u"5", 5},
                                                {u"6", 6},
                                                {u"7", 7},
                                                {u"8", 8},
                                                {u"9", 9}}};

constexpr Table<Confidence, 5> kConfidences{{{u"0,6827", {0.6827, 1}},
                                             {u"0,9000", {0.9, 1.645}},
                                             {u"0,9545", {0.9545, 2}},
                                             {u"0,9900", {0.99, 2.577}},
                                             {u"0,9973", {0.9973, 3}}}};
// The names above once more, for the translation.
constexpr const char* kTranslatedNames[] = {QT_TRANSLATE_NOOP("ParameterTables", "Цифры"),
                                            QT_TRANSLATE_NOOP("ParameterTables", "Буквы"),
                                            QT_TRANSLATE_NOOP("ParameterTables", "Циф. и бук."),
                                            QT_TRANSLATE_NOOP("ParameterTables", "Все символы"),
                                            QT_TRANSLATE_NOOP("ParameterTables", "Матрица"),
                                            QT_TRANSLATE_NOOP("ParameterTables", "Крест"),
                                            QT_TRANSLATE_NOOP("ParameterTables", "Строка"),
                                            QT_TRANSLATE_NOOP("ParameterTables", "Столбец")};

QString shown(const char* name) {
    return QCoreApplication::translate("ParameterTables", name);
}
} // namespace

QString ShownChoiceText(const QString& text) {
    for (const char* name : kTranslatedNames)
        if (text == QString::fromUtf8(name))
            return shown(name);
    return text;
}

QString WrittenChoiceText(const QString& text) {
    for (const char* name : kTranslatedNames)
        if (text == shown(name))
            return QString::fromUtf8(name);
    return text;
}

// The span refers to the constant array without copying it. The array lives as long as the
// program, so callers may keep the span.
ParameterTable<std::int32_t> SymbolSizeTable() {
    return kSymbolSizes;
}
ParameterTable<std::int32_t> ExposureTable() {
    return kExposures;
}
ParameterTable<std::int32_t> TrialCountTable() {
    return kTrialCounts;
}
ParameterTable<SymbolSetKind> SymbolSetTable() {
    return kSymbolSets;
}
ParameterTable<LayoutKind> LayoutTable() {
    return kLayouts;
}
ParameterTable<std::int32_t> SymbolCountTable() {
    return kSymbolCounts;
}
ParameterTable<Confidence> ConfidenceTable() {
    return kConfidences;
}

std::optional<std::int32_t> ChoiceByNumber(ParameterTable<std::int32_t> table,
                                           const QString& text) {
    // Text that is no integer ends here, before the table is searched.
    const std::optional<std::int32_t> value = TryStrToInt(text);
    if (!value)
        return std::nullopt;
    // Values are compared, not texts, so "055" finds 55, while "60" converts but is not listed and
    // gives nothing.
    const bool listed = std::any_of(table.begin(), table.end(),
                                    [&](const auto& choice) { return choice.value == *value; });
    return listed ? value : std::nullopt;
}
