#include "journal/JournalTexts.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// fileName() is the part after the last slash, so it is empty for a path such as "/data/". The
// whole path is then shown, and the message still names something.
QString shortName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// A detail the caller did not give becomes an empty string, so a short list leaves a gap in the
// text and no read past its end. Only the upper bound is checked: i must not be negative.
QString arg(const QStringList& detail, qsizetype i) {
    return i < detail.size() ? detail[i] : QString();
}

QString what(JournalProblem problem, const QStringList& d) {
    switch (problem) {
    case JournalProblem::Unreadable:
        return QCoreApplication::translate("JournalTexts", "файл не читается (%1)").arg(arg(d, 0));
    case JournalProblem::NotAJournal:
        return QCoreApplication::translate("JournalTexts", "это не журнал опытов");
    case JournalProblem::NoHeader:
        return QCoreApplication::translate("JournalTexts",
                                           "нет строки заголовка с именами столбцов");
    case JournalProblem::MissingColumn:
        return QCoreApplication::translate("JournalTexts", "в заголовке нет столбца «%1»")
            .arg(arg(d, 0));
    case JournalProblem::BrokenQuotes:
        return QCoreApplication::translate("JournalTexts", "кавычки ячейки нарушены");
    case JournalProblem::UnclosedQuote:
        return QCoreApplication::translate(
            "JournalTexts", "кавычка ячейки, открытая в этой строке, не закрыта до конца строки");
    case JournalProblem::InvalidText:
        return QCoreApplication::translate("JournalTexts", "текст строки не в кодировке UTF-8");
    case JournalProblem::DuplicateColumn:
        return QCoreApplication::translate("JournalTexts", "столбец «%1» в заголовке дважды")
            .arg(arg(d, 0));
    case JournalProblem::CellTooLong:
        return QCoreApplication::translate("JournalTexts", "ячейка длиннее %1 байт").arg(arg(d, 0));
    case JournalProblem::LineTooLong:
        return QCoreApplication::translate("JournalTexts", "строка длиннее %1 байт").arg(arg(d, 0));
    case JournalProblem::CellCount:
        return QCoreApplication::translate("JournalTexts", "в строке %1 ячеек, а в заголовке %2")
            .arg(arg(d, 0), arg(d, 1));
    case JournalProblem::StepOutOfRange:
        return QCoreApplication::translate("JournalTexts", "шаг экспозиции «%1» вне 1..18")
            .arg(arg(d, 0));
    case JournalProblem::BadVerdict:
        return QCoreApplication::translate("JournalTexts",
                                           "ответ оценён «%1», а не right или wrong")
            .arg(arg(d, 0));
    case JournalProblem::BadValue:
        return QCoreApplication::translate("JournalTexts", "в столбце «%1» неверное значение «%2»")
            .arg(arg(d, 0), arg(d, 1));
    case JournalProblem::BadParameters:
        return QCoreApplication::translate("JournalTexts", "параметры серии неверны: %1")
            .arg(arg(d, 0));
    case JournalProblem::NoSeries:
        return QCoreApplication::translate("JournalTexts", "нет строки параметров серии %1")
            .arg(arg(d, 0));
    case JournalProblem::OutOfOrder:
        return QCoreApplication::translate(
                   "JournalTexts",
                   "опыт не на своём месте: ожидался испытуемый (серия) %1, шаг %2, "
                   "опыт %3")
            .arg(arg(d, 0), arg(d, 1), arg(d, 2));
    case JournalProblem::ExtraTrial:
        return QCoreApplication::translate(
                   "JournalTexts",
                   "лишний опыт: у испытуемого (серии) %1 шаг %2 уже прошёл все свои %3 опытов")
            .arg(arg(d, 0), arg(d, 1), arg(d, 2));
    case JournalProblem::FormDiffers:
        return QCoreApplication::translate("JournalTexts",
                                           "форма опыта не совпадает с формой его серии");
    case JournalProblem::SecondSeriesDiffers:
        return QCoreApplication::translate(
                   "JournalTexts", "вторая серия проведена не с теми же экспозициями и количеством "
                                   "опытов, что первая (%1)")
            .arg(arg(d, 0));
    case JournalProblem::NoCompleteSubject:
        return QCoreApplication::translate("JournalTexts",
                                           "ни один испытуемый не прошёл все экспозиции");
    case JournalProblem::NoCompleteSeries:
        return QCoreApplication::translate("JournalTexts", "первая серия не завершена");
    }
    return {};
}

} // namespace

QString ProblemText(JournalProblem problem, const QString& fileName, int line,
                    const QStringList& detail) {
    QString text =
        QCoreApplication::translate("JournalTexts", "Файл «%1»").arg(shortName(fileName));
    if (line > 0)
        text += QCoreApplication::translate("JournalTexts", ", строка %1").arg(line);
    text += QStringLiteral(": ") + what(problem, detail);
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

QString SecondSeriesIncompleteText() {
    return QCoreApplication::translate(
        "JournalTexts", "Вторая серия не завершена: показана первая серия, без сравнения серий.");
}

QString TornLineLeftOutText(const QString& fileName, int line) {
    return QCoreApplication::translate(
               "JournalTexts",
               "Файл «%1», строка %2: строка оборвана (нет конца строки), она не учтена.")
        .arg(shortName(fileName))
        .arg(line);
}

QString SubjectLeftOutText(const QString& fileName, int subject) {
    return QCoreApplication::translate(
               "JournalTexts", "Файл «%1»: испытуемый %2 прошёл не все экспозиции, он не учтён.")
        .arg(shortName(fileName))
        .arg(subject);
}

QString MergeNeedsGroupText(const QString& fileName) {
    return QCoreApplication::translate(
               "JournalTexts",
               "Объединить можно только журналы групповой формы; файл «%1» — журнал "
               "индивидуальной формы.")
        .arg(shortName(fileName));
}

QString TooManySubjectsText(int subjects) {
    return QCoreApplication::translate(
               "JournalTexts",
               "В выбранных журналах %1 испытуемых, а таблица вмещает не более 100.")
        .arg(subjects);
}

QString MergeRefusedText(const QString& first, const QString& second, const QString& what) {
    return QCoreApplication::translate("JournalTexts", "Файлы «%1» и «%2» нельзя объединить: %3.")
        .arg(shortName(first), shortName(second), what);
}

QString SameRunText(const QStringList& fileNames, const QString& kept) {
    QStringList names;
    for (const QString& file : fileNames)
        names << QStringLiteral("«%1»").arg(shortName(file));
    return QCoreApplication::translate(
               "JournalTexts",
               "Файлы %1 — записи одного и того же опыта; он учтён один раз (по файлу "
               "«%2»).")
        .arg(names.join(QStringLiteral(", ")), shortName(kept));
}

QString MergeDifferencesText(const QString& first, const QString& second, const QString& what) {
    return QCoreApplication::translate("JournalTexts", "Файлы «%1» и «%2» различаются: %3.")
        .arg(shortName(first), shortName(second), what);
}

QString NoFilesText() {
    return QCoreApplication::translate("JournalTexts", "Не выбрано ни одного журнала.");
}

QString StepsDifferenceText(int firstMinMs, int firstMaxMs, int secondMinMs, int secondMaxMs) {
    // A range of one step is that step.
    const auto range = [](int minMs, int maxMs) {
        return minMs == maxMs
                   ? QCoreApplication::translate("JournalTexts", "%1 мс").arg(minMs)
                   : QCoreApplication::translate("JournalTexts", "%1–%2 мс").arg(minMs).arg(maxMs);
    };
    return QCoreApplication::translate("JournalTexts", "разные экспозиции (%1 и %2)")
        .arg(range(firstMinMs, firstMaxMs), range(secondMinMs, secondMaxMs));
}

QString TrialsDifferenceText(int first, int second) {
    return QCoreApplication::translate("JournalTexts", "разное количество опытов (%1 и %2)")
        .arg(first)
        .arg(second);
}

QString ColoursDifferenceText() {
    return QCoreApplication::translate("JournalTexts", "цвета");
}
QString SymbolSetDifferenceText() {
    return QCoreApplication::translate("JournalTexts", "набор символов");
}
QString LayoutDifferenceText() {
    return QCoreApplication::translate("JournalTexts", "тип формуляра");
}
QString SymbolSizeDifferenceText() {
    return QCoreApplication::translate("JournalTexts", "размер символа");
}
QString SymbolCountDifferenceText() {
    return QCoreApplication::translate("JournalTexts", "число символов");
}
QString WindowsDifferenceText() {
    return QCoreApplication::translate("JournalTexts", "окна");
}
QString ConfidenceDifferenceText() {
    return QCoreApplication::translate("JournalTexts", "доверительная вероятность");
}

QString MethodDifferenceText() {
    return QCoreApplication::translate("JournalTexts", "порядок экспозиций");
}

QString AdaptiveMethodDifferenceText(const QString& firstMethod, const QString& secondMethod) {
    return QCoreApplication::translate("JournalTexts",
                                       "разные методы (%1 и %2); журналы адаптивного метода "
                                       "объединяются только между собой")
        .arg(firstMethod, secondMethod);
}

QString SubjectsOverlapText(const QString& fileName, const QStringList& countedIn) {
    QStringList names;
    for (const QString& file : countedIn)
        names << QStringLiteral("«%1»").arg(shortName(file));
    return QCoreApplication::translate(
               "JournalTexts",
               "Файл «%1» содержит испытуемых, которые уже есть в файлах %2; каждый "
               "учтён один раз.")
        .arg(shortName(fileName), names.join(QStringLiteral(", ")));
}

QString FilesLeftOutText() {
    return QCoreApplication::translate("JournalTexts",
                                       "Файлы, которые не удалось прочитать, не открыты:");
}

QString SeriesDifferenceText(const QString& what) {
    return QCoreApplication::translate(
               "JournalTexts", "Серии I и II различаются: %1; параметры на панели — серии I.")
        .arg(what);
}

QString GuessRatesDifferenceText() {
    return QCoreApplication::translate(
        "JournalTexts", "вероятность угадывания (каждый испытуемый аппроксимирован со своей)");
}

namespace {

QString collectRetriedText() {
    return QCoreApplication::translate(
        "JournalTexts", "Журнал сохранён на этом компьютере. Копирование будет повторено после "
                        "следующего испытуемого или серии, при закрытии окна и при следующем "
                        "запуске программы.");
}

} // namespace

QString CollectFailedText(const QString& folder, const QString& trialPath, const QString& reason) {
    return QCoreApplication::translate(
               "JournalTexts",
               "Журнал не скопирован в общую папку «%1»: %2.\nЖурнал опыта: %3.\n%4")
        .arg(folder, reason, trialPath, collectRetriedText());
}

QString CollectPendingText(const QString& folder, const QStringList& lines) {
    return QCoreApplication::translate(
               "JournalTexts", "Журнал не скопирован в общую папку «%1» при прошлых запусках "
                               "программы:\n%2\n%3")
        .arg(folder, lines.join(QLatin1Char('\n')), collectRetriedText());
}

QString CollectPendingLine(const QString& trialPath, const QDateTime& since,
                           const QString& reason) {
    return QCoreApplication::translate("JournalTexts", "%1 (не скопирован с %2: %3)")
        .arg(trialPath, since.toString(QStringLiteral("yyyy-MM-dd HH:mm")), reason);
}

QString CollectNoAnswerText(int seconds) {
    return QCoreApplication::translate("JournalTexts", "общая папка не ответила за %1 с")
        .arg(seconds);
}

QString CollectUnfinishedText() {
    return QCoreApplication::translate("JournalTexts", "программа закрыта до конца копирования");
}

QString SaveOverJournalText(const QString& fileName) {
    return QCoreApplication::translate("JournalTexts",
                                       "Файл «%1» — журнал опытов на экране; выберите другое имя.")
        .arg(shortName(fileName));
}
