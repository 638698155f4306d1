#pragma once

#include "params/ExperimentParameters.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>

// Each text a parameter box accepts, with its meaning. The boxes list these
// texts in this order, and the reader of the parameters parses with them.

template <typename T> struct ParameterChoice {
    QStringView text;
    T value;
};
template <typename T> using ParameterTable = std::span<const ParameterChoice<T>>;

// How the comparison test reads a confidence: the probability and the
// factor of the spread that bounds the interval.
struct Confidence {
    double probability = 0;
    double factor = 0;
    bool operator==(const Confidence&) const = default;
};

ParameterTable<std::int32_t> SymbolSizeTable();  // cbPaEx1, compared as text
ParameterTable<std::int32_t> ExposureTable();    // cbPaEx2, cbPaEx3, in ms, as integers
ParameterTable<std::int32_t> TrialCountTable();  // cbPaEx4, as integers
ParameterTable<SymbolSetKind> SymbolSetTable();  // cbPaEx5, compared as text
ParameterTable<LayoutKind> LayoutTable();        // cbPaEx6, compared as text
ParameterTable<std::int32_t> SymbolCountTable(); // cbPaEx7, as integers
ParameterTable<Confidence> ConfidenceTable();    // cbPaEx8, compared as text

// The texts in the table's order, as a box lists them.
template <typename T> QStringList ChoiceTexts(ParameterTable<T> table) {
    QStringList texts;
    for (const ParameterChoice<T>& choice : table)
        texts << choice.text.toString();
    return texts;
}

// A choice's text as the window shows it: the symbol sets' and the layouts'
// names in the interface's language, every other text as it stands. The
// parameters and the journals keep the written (Russian) names.
QString ShownChoiceText(const QString& text);
// The written text of a shown one; any other text as it stands.
QString WrittenChoiceText(const QString& shown);

// The meaning of a text that equals one of the table's texts exactly (case
// and blanks count).
template <typename T> std::optional<T> ChoiceByText(ParameterTable<T> table, const QString& text) {
    for (const ParameterChoice<T>& choice : table)
        if (text == choice.text)
            return choice.value;
    return std::nullopt;
}

// The value of a text that converts to an integer listed in the table: " 55"
// and "055" are 55.
std::optional<std::int32_t> ChoiceByNumber(ParameterTable<std::int32_t> table, const QString& text);

// The table's text for a value; empty when it has none.
template <typename T> QString ChoiceText(ParameterTable<T> table, const T& value) {
    for (const ParameterChoice<T>& choice : table)
        if (choice.value == value)
            return choice.text.toString();
    return {};
}
