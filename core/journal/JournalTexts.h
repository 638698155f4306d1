#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Everything the reading, the replay and the merging of journals tell the
// operator, in one table. The window shows these texts in its message box.

enum class JournalProblem {
    Unreadable,          // the file cannot be opened or read; detail: the system's reason
    NotAJournal,         // not UTF-8 text, empty, or a header of none of the journal's columns
    NoHeader,            // the first line is a trial or a series, not the header
    MissingColumn,       // detail: the column
    BrokenQuotes,        // a quote inside an unquoted cell, or text after a closing quote
    UnclosedQuote,       // a quote never closed that swallows the lines below its own
    InvalidText,         // bytes that are not UTF-8
    DuplicateColumn,     // detail: the column named twice in the header
    CellTooLong,         // detail: the most bytes a cell may have
    LineTooLong,         // detail: the most bytes a line may have
    CellCount,           // detail: the cells of the line, then the header's
    StepOutOfRange,      // detail: the cell
    BadVerdict,          // detail: the cell
    BadValue,            // detail: the column, then the cell
    BadParameters,       // detail: the refusal of the parameters, as at "Далее"
    NoSeries,            // detail: the series whose line is missing
    OutOfOrder,          // detail: the subject, step and trial the experiment was at
    ExtraTrial,          // detail: the subject, the step, its trials per step
    FormDiffers,         // a trial of another form than its series
    SecondSeriesDiffers, // detail: what differs
    NoCompleteSubject,   // a group with no subject through its last step
    NoCompleteSeries,    // an individual experiment whose first series is incomplete
};

// "Файл «x.csv», строка 12: шаг экспозиции «19» вне 1..18." Without the line
// when it is 0; the file by its name alone.
QString ProblemText(JournalProblem problem, const QString& fileName, int line,
                    const QStringList& detail = {});

// Notes that go with results that are shown all the same.
QString SecondSeriesIncompleteText();
QString TornLineLeftOutText(const QString& fileName, int line);
QString SubjectLeftOutText(const QString& fileName, int subject);

// The merging of several journals into one group.
QString MergeNeedsGroupText(const QString& fileName);
QString TooManySubjectsText(int subjects);
QString MergeRefusedText(const QString& first, const QString& second, const QString& what);
QString SameRunText(const QStringList& fileNames, const QString& kept);
QString MergeDifferencesText(const QString& first, const QString& second, const QString& what);
QString NoFilesText();

// What may differ between series, as the texts above name it.
QString StepsDifferenceText(int firstMinMs, int firstMaxMs, int secondMinMs, int secondMaxMs);
QString TrialsDifferenceText(int first, int second);
QString ColoursDifferenceText();
QString SymbolSetDifferenceText();
QString LayoutDifferenceText();
QString SymbolSizeDifferenceText();
QString SymbolCountDifferenceText();
QString WindowsDifferenceText();
QString ConfidenceDifferenceText();
QString MethodDifferenceText();
// An adaptive journal beside one of another method, each named as MethodName
// names it: never merged, their rows are counted differently.
QString AdaptiveMethodDifferenceText(const QString& firstMethod, const QString& secondMethod);

// Subjects met in several files (a merged journal opened with its sources).
QString SubjectsOverlapText(const QString& fileName, const QStringList& countedIn);
// Before the errors of the files left out of those opened together.
QString FilesLeftOutText();
// The two series of an individual experiment shown differ in these; the
// parameter boxes hold series I's.
QString SeriesDifferenceText(const QString& what);
// Subjects of several symbol sets: each is fitted with its own guess rate.
QString GuessRatesDifferenceText();

// The collection folder: a journal's copy that failed, with the folder, the
// journal kept on this PC and when it is tried again.
QString CollectFailedText(const QString& folder, const QString& trialPath, const QString& reason);
// At the program's start: the copies still owed from before, one line each
// (CollectPendingLine).
QString CollectPendingText(const QString& folder, const QStringList& lines);
QString CollectPendingLine(const QString& trialPath, const QDateTime& since, const QString& reason);
// Why: a copy past its bound; one the program ended before it arrived.
QString CollectNoAnswerText(int seconds);
QString CollectUnfinishedText();

// A save refused: the name chosen is a file of a journal on show.
QString SaveOverJournalText(const QString& fileName);
