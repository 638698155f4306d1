#pragma once

// What the window-free and the window suites both name and print: the texts
// of the layout and symbol-set lists, and how QCOMPARE shows a rectangle and
// a stimulus line.

#include "app/ExperimentState.h"
#include "trial/StimulusLayout.h"

#include <QMetaType>
#include <QString>
#include <QTest>

Q_DECLARE_METATYPE(TRect)

namespace TestTexts {
inline const QString kMatrix = QStringLiteral("Матрица");
inline const QString kCross = QStringLiteral("Крест");
inline const QString kRow = QStringLiteral("Строка");
inline const QString kColumn = QStringLiteral("Столбец");
inline const QString kDigits = QStringLiteral("Цифры");
inline const QString kLetters = QStringLiteral("Буквы");
inline const QString kMixed = QStringLiteral("Циф. и бук.");
inline const QString kAll = QStringLiteral("Все символы");
} // namespace TestTexts

namespace QTest {
template <> inline char* toString(const TRect& r) {
    return QTest::toString(
        QStringLiteral("(%1, %2, %3, %4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom));
}
template <> inline char* toString(const StimulusLine& line) {
    return QTest::toString(
        QStringLiteral("\"%1\" at (%2, %3)").arg(line.text).arg(line.x).arg(line.y));
}
} // namespace QTest
