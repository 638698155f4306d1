#include "journal/JournalTexts.h"

#include <QFileInfo>

namespace {

QString shortName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QString arg(const QStringList& detail, qsizetype i) {
    return i < detail.size() ? detail[i] : QString();
}

QString what(JournalProblem problem, const QStringList& d) {
    switch (problem) {
    case JournalProblem::Unreadable:
        return QStringLiteral("файл не читается (%1)").arg(arg(d, 0));
    case JournalProblem::NotAJournal:
        return QStringLiteral("это не журнал опытов");
    case JournalProblem::NoHeader:
        return QStringLiteral("нет строки заголовка с именами столбцов");
    case JournalProblem::MissingColumn:
        return QStringLiteral("в заголовке нет столбца «%1»").arg(arg(d, 0));
    case JournalProblem::BrokenQuotes:
        return QStringLiteral("кавычки ячейки нарушены");
    case JournalProblem::UnclosedQuote:
        return QStringLiteral("кавычка ячейки, открытая в этой строке, не закрыта до конца строки");
    case JournalProblem::InvalidText:
        return QStringLiteral("текст строки не в кодировке UTF-8");
    case JournalProblem::DuplicateColumn:
        return QStringLiteral("столбец «%1» в заголовке дважды").arg(arg(d, 0));
    case JournalProblem::CellTooLong:
        return QStringLiteral("ячейка длиннее %1 байт").arg(arg(d, 0));
    case JournalProblem::LineTooLong:
        return QStringLiteral("строка длиннее %1 байт").arg(arg(d, 0));
    case JournalProblem::CellCount:
        return QStringLiteral("в строке %1 ячеек, а в заголовке %2").arg(arg(d, 0), arg(d, 1));
    case JournalProblem::StepOutOfRange:
        return QStringLiteral("шаг экспозиции «%1» вне 1..18").arg(arg(d, 0));
    case JournalProblem::BadVerdict:
        return QStringLiteral("ответ оценён «%1», а не right или wrong").arg(arg(d, 0));
    case JournalProblem::BadValue:
        return QStringLiteral("в столбце «%1» неверное значение «%2»").arg(arg(d, 0), arg(d, 1));
    case JournalProblem::BadParameters:
        return QStringLiteral("параметры серии неверны: %1").arg(arg(d, 0));
    case JournalProblem::NoSeries:
        return QStringLiteral("нет строки параметров серии %1").arg(arg(d, 0));
    case JournalProblem::OutOfOrder:
        return QStringLiteral("опыт не на своём месте: ожидался испытуемый (серия) %1, шаг %2, "
                              "опыт %3")
            .arg(arg(d, 0), arg(d, 1), arg(d, 2));
    case JournalProblem::ExtraTrial:
        return QStringLiteral("лишний опыт: у испытуемого (серии) %1 шаг %2 уже прошёл все свои "
                              "%3 опытов")
            .arg(arg(d, 0), arg(d, 1), arg(d, 2));
    case JournalProblem::FormDiffers:
        return QStringLiteral("форма опыта не совпадает с формой его серии");
    case JournalProblem::SecondSeriesDiffers:
        return QStringLiteral("вторая серия проведена не с теми же экспозициями и количеством "
                              "опытов, что первая (%1)")
            .arg(arg(d, 0));
    case JournalProblem::NoCompleteSubject:
        return QStringLiteral("ни один испытуемый не прошёл все экспозиции");
    case JournalProblem::NoCompleteSeries:
        return QStringLiteral("первая серия не завершена");
    }
    return {};
}

} // namespace

QString ProblemText(JournalProblem problem, const QString& fileName, int line,
                    const QStringList& detail) {
    QString text = QStringLiteral("Файл «%1»").arg(shortName(fileName));
    if (line > 0)
        text += QStringLiteral(", строка %1").arg(line);
    text += QStringLiteral(": ") + what(problem, detail);
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

QString SecondSeriesIncompleteText() {
    return QStringLiteral("Вторая серия не завершена: показана первая серия, без сравнения серий.");
}

QString TornLineLeftOutText(const QString& fileName, int line) {
    return QStringLiteral(
               "Файл «%1», строка %2: строка оборвана (нет конца строки), она не учтена.")
        .arg(shortName(fileName))
        .arg(line);
}

QString SubjectLeftOutText(const QString& fileName, int subject) {
    return QStringLiteral("Файл «%1»: испытуемый %2 прошёл не все экспозиции, он не учтён.")
        .arg(shortName(fileName))
        .arg(subject);
}

QString MergeNeedsGroupText(const QString& fileName) {
    return QStringLiteral("Объединить можно только журналы групповой формы; файл «%1» — журнал "
                          "индивидуальной формы.")
        .arg(shortName(fileName));
}

QString TooManySubjectsText(int subjects) {
    return QStringLiteral("В выбранных журналах %1 испытуемых, а таблица вмещает не более 100.")
        .arg(subjects);
}

QString MergeRefusedText(const QString& first, const QString& second, const QString& what) {
    return QStringLiteral("Файлы «%1» и «%2» нельзя объединить: %3.")
        .arg(shortName(first), shortName(second), what);
}

QString SameRunText(const QStringList& fileNames, const QString& kept) {
    QStringList names;
    for (const QString& file : fileNames)
        names << QStringLiteral("«%1»").arg(shortName(file));
    return QStringLiteral("Файлы %1 — записи одного и того же опыта; он учтён один раз (по файлу "
                          "«%2»).")
        .arg(names.join(QStringLiteral(", ")), shortName(kept));
}

QString MergeDifferencesText(const QString& first, const QString& second, const QString& what) {
    return QStringLiteral("Файлы «%1» и «%2» различаются: %3.")
        .arg(shortName(first), shortName(second), what);
}

QString NoFilesText() {
    return QStringLiteral("Не выбрано ни одного журнала.");
}

QString StepsDifferenceText(int firstMinMs, int firstMaxMs, int secondMinMs, int secondMaxMs) {
    // A range of one step is that step.
    const auto range = [](int minMs, int maxMs) {
        return minMs == maxMs ? QStringLiteral("%1 мс").arg(minMs)
                              : QStringLiteral("%1–%2 мс").arg(minMs).arg(maxMs);
    };
    return QStringLiteral("разные экспозиции (%1 и %2)")
        .arg(range(firstMinMs, firstMaxMs), range(secondMinMs, secondMaxMs));
}

QString TrialsDifferenceText(int first, int second) {
    return QStringLiteral("разное количество опытов (%1 и %2)").arg(first).arg(second);
}

QString ColoursDifferenceText() {
    return QStringLiteral("цвета");
}
QString SymbolSetDifferenceText() {
    return QStringLiteral("набор символов");
}
QString LayoutDifferenceText() {
    return QStringLiteral("тип формуляра");
}
QString SymbolSizeDifferenceText() {
    return QStringLiteral("размер символа");
}
QString SymbolCountDifferenceText() {
    return QStringLiteral("число символов");
}
QString WindowsDifferenceText() {
    return QStringLiteral("окна");
}
QString ConfidenceDifferenceText() {
    return QStringLiteral("доверительная вероятность");
}

QString SubjectsOverlapText(const QString& fileName, const QStringList& countedIn) {
    QStringList names;
    for (const QString& file : countedIn)
        names << QStringLiteral("«%1»").arg(shortName(file));
    return QStringLiteral("Файл «%1» содержит испытуемых, которые уже есть в файлах %2; каждый "
                          "учтён один раз.")
        .arg(shortName(fileName), names.join(QStringLiteral(", ")));
}

QString FilesLeftOutText() {
    return QStringLiteral("Файлы, которые не удалось прочитать, не открыты:");
}

QString SeriesDifferenceText(const QString& what) {
    return QStringLiteral("Серии I и II различаются: %1; параметры на панели — серии I.").arg(what);
}

QString GuessRatesDifferenceText() {
    return QStringLiteral("вероятность угадывания (каждый испытуемый аппроксимирован со своей)");
}

namespace {

QString collectRetriedText() {
    return QStringLiteral("Журнал сохранён на этом компьютере. Копирование будет повторено после "
                          "следующего испытуемого или серии, при закрытии окна и при следующем "
                          "запуске программы.");
}

} // namespace

QString CollectFailedText(const QString& folder, const QString& trialPath, const QString& reason) {
    return QStringLiteral("Журнал не скопирован в общую папку «%1»: %2.\nЖурнал опыта: %3.\n%4")
        .arg(folder, reason, trialPath, collectRetriedText());
}

QString CollectPendingText(const QString& folder, const QStringList& lines) {
    return QStringLiteral("Журнал не скопирован в общую папку «%1» при прошлых запусках "
                          "программы:\n%2\n%3")
        .arg(folder, lines.join(QLatin1Char('\n')), collectRetriedText());
}

QString CollectPendingLine(const QString& trialPath, const QDateTime& since,
                           const QString& reason) {
    return QStringLiteral("%1 (не скопирован с %2: %3)")
        .arg(trialPath, since.toString(QStringLiteral("yyyy-MM-dd HH:mm")), reason);
}

QString CollectNoAnswerText(int seconds) {
    return QStringLiteral("общая папка не ответила за %1 с").arg(seconds);
}

QString CollectUnfinishedText() {
    return QStringLiteral("программа закрыта до конца копирования");
}

QString SaveOverJournalText(const QString& fileName) {
    return QStringLiteral("Файл «%1» — журнал опытов на экране; выберите другое имя.")
        .arg(shortName(fileName));
}
