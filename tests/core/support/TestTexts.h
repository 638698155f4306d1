#pragma once

// What the window-free and the window suites both name and print: the texts
// of the layout and symbol-set lists, the windows of the design-size work
// area, its first stimuli and the graph's places in it, and how QCOMPARE
// shows a rectangle and a stimulus line.

#include "state/ExperimentState.h"
#include "trial/StimulusLayout.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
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

// The twelve refusals of the parameter panel in the order of their tests.
inline const QStringList kParameterMessages = {
    QStringLiteral("Размер символа некорректен."),
    QStringLiteral("Минимальная экспозиция некорректна."),
    QStringLiteral("Максимальная экспозиция некорректна."),
    QStringLiteral("Соотношение экспозиций некорректно."),
    QStringLiteral("Количество опытов некорректно."),
    QStringLiteral("Набор символов некорректен."),
    QStringLiteral("Тип формуляра некорректен."),
    QStringLiteral("Число символов некорректно."),
    QStringLiteral("Доверительная вероятность некорректна."),
    QStringLiteral("Цвет фона совпадает с цветом окна."),
    QStringLiteral("Выберете хотя бы одно окно."),
    QStringLiteral("Слишком много больших символов."),
};

// The five windows of the design-size work area (345 x 377).
inline constexpr TRect kUpperLeft{0, 0, 172, 188};
inline constexpr TRect kUpperRight{172, 0, 345, 188};
inline constexpr TRect kCentre{86, 94, 259, 283};
inline constexpr TRect kLowerLeft{0, 188, 172, 377};
inline constexpr TRect kLowerRight{172, 188, 345, 377};

// Columns box (1..5, the check boxes' order) and rect.
inline void addDesignWindowRows() {
    QTest::addColumn<int>("box");
    QTest::addColumn<TRect>("rect");
    QTest::newRow("upper left") << 1 << kUpperLeft;
    QTest::newRow("upper right") << 2 << kUpperRight;
    QTest::newRow("centre") << 3 << kCentre;
    QTest::newRow("lower left") << 4 << kLowerLeft;
    QTest::newRow("lower right") << 5 << kLowerRight;
}
// Columns symbolSet and stimulus: the first stimulus from program start, the
// matrix of four, for each text of the symbol-set list.
inline void addFirstStimulusRows() {
    QTest::addColumn<QString>("symbolSet");
    QTest::addColumn<QByteArray>("stimulus");
    QTest::newRow("digits") << kDigits << QByteArray("0082");
    QTest::newRow("letters") << kLetters << QByteArray("AAWF");
    QTest::newRow("digits and letters") << kMixed << QByteArray("01U8");
    QTest::newRow("all symbols") << kAll << QByteArray("!#Y.");
}

// The graph's places in the design-size work area: x of each exposure step
// (0 for the axis's own column) and y of each tenth of P.
inline constexpr int kStepX[] = {0,   39,  53,  68,  82,  96,  111, 125, 139, 154, 168,
                                 182, 197, 211, 226, 240, 254, 269, 283, 298, 312};
inline constexpr int kTickY[] = {0, 94, 118, 141, 165, 188, 212, 236, 259, 283, 306};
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
