#include "journal/JournalReader.h"

#include "journal/CsvReader.h"
#include "params/ParameterReader.h"
#include "params/ParameterRules.h"
#include "params/ParameterTables.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QUuid>

#include <cmath>
#include <functional>
#include <optional>

namespace {

const QString kSeriesSuffix = QStringLiteral("_series.csv");
const QString kCsvSuffix = QStringLiteral(".csv");

struct Failure {
    JournalError error;
};

[[noreturn]] void fail(JournalProblem problem, const QString& file, int line,
                       const QStringList& detail = {}) {
    throw Failure{{problem, file, line, detail}};
}

// The columns of a header, by name; a name met twice counts where first met.
class Columns {
public:
    Columns(const QStringList& header) : m_count(header.size()) {
        for (qsizetype i = 0; i < header.size(); ++i)
            m_index.insert(header[i], int(i));
    }
    int count() const { return int(m_count); }
    int find(const QString& name) const { return m_index.value(name, -1); }

private:
    qsizetype m_count;
    QHash<QString, int> m_index;
};

const QStringList& trialColumns() {
    static const QStringList names{
        QStringLiteral("form"),  QStringLiteral("subject"), QStringLiteral("step"),
        QStringLiteral("trial"), QStringLiteral("verdict"),
    };
    return names;
}

const QStringList& seriesColumns() {
    static const QStringList names{
        QStringLiteral("series"),          QStringLiteral("form"),
        QStringLiteral("started"),         QStringLiteral("symbol_size"),
        QStringLiteral("min_exposure_ms"), QStringLiteral("max_exposure_ms"),
        QStringLiteral("trials_per_step"), QStringLiteral("symbol_set"),
        QStringLiteral("layout"),          QStringLiteral("symbol_count"),
        QStringLiteral("confidence"),      QStringLiteral("background_colour"),
        QStringLiteral("window_colour"),   QStringLiteral("symbol_colour"),
        QStringLiteral("windows"),
    };
    return names;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(JournalProblem::Unreadable, path, 0, {file.errorString()});
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(JournalProblem::Unreadable, path, 0, {file.errorString()});
    return bytes;
}

// One row's cells by column name.
class Cells {
public:
    Cells(const Columns& columns, const CsvRow& row, const QString& file)
        : m_columns(columns), m_row(row), m_file(file) {}
    int line() const { return m_row.line; }
    const QString& file() const { return m_file; }
    bool has(const QString& name) const { return m_columns.find(name) >= 0; }
    // Empty when the column is not in the file.
    QString operator[](const QString& name) const {
        const int i = m_columns.find(name);
        return i < 0 ? QString() : m_row.cells[i];
    }
    [[noreturn]] void bad(const QString& name) const {
        fail(JournalProblem::BadValue, m_file, m_row.line, {name, (*this)[name]});
    }
    int integer(const QString& name, int least, int most) const {
        bool ok = false;
        const int value = (*this)[name].toInt(&ok);
        if (!ok || value < least || value > most)
            bad(name);
        return value;
    }

private:
    const Columns& m_columns;
    const CsvRow& m_row;
    const QString& m_file;
};

// The rows of a file whose header names every one of `required`, each handed
// to `each` as it is read; the line of a last row cut off, or 0.
int readTable(const QString& path, const QStringList& required,
              const std::function<void(const Cells&)>& each) {
    const QByteArray bytes = readAll(path);
    std::optional<Columns> columns;
    bool empty = true;
    const CsvTable csv = ReadCsvRows(bytes, [&](CsvRow& row) {
        empty = false;
        if (columns) {
            if (row.cells.size() != columns->count())
                fail(JournalProblem::CellCount, path, row.line,
                     {QString::number(row.cells.size()), QString::number(columns->count())});
            each(Cells(*columns, row, path));
            return;
        }
        const QStringList& header = row.cells;
        columns.emplace(header);
        int known = 0;
        for (const QString& name : required)
            known += columns->find(name) >= 0;
        if (known == 0) {
            const QString first = header.front();
            if (first == u"individual" || first == u"group" ||
                (!first.isEmpty() && first[0].isDigit()))
                fail(JournalProblem::NoHeader, path, 1);
            fail(JournalProblem::NotAJournal, path, 0);
        }
        for (const QString& name : required)
            if (columns->find(name) < 0)
                fail(JournalProblem::MissingColumn, path, 1, {name});
    });
    if (csv.status == CsvTable::Status::NotText)
        fail(JournalProblem::NotAJournal, path, 0);
    if (csv.status == CsvTable::Status::BrokenQuotes)
        fail(JournalProblem::BrokenQuotes, path, csv.errorLine);
    if (empty)
        fail(JournalProblem::NotAJournal, path, 0);
    return csv.tornLine;
}

ExperimentForm form(const Cells& c) {
    const QString text = c[QStringLiteral("form")];
    if (text == u"individual")
        return ExperimentForm::Individual;
    if (text == u"group")
        return ExperimentForm::Group;
    c.bad(QStringLiteral("form"));
}

int digits(QStringView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// As IsoTime writes it: 2026-12-23T13:05:07.250+03:00; other ISO 8601 forms
// through Qt's own reading.
QDateTime isoTime(const QString& text) {
    if (text.size() == 29 && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' &&
        text[13] == u':' && text[16] == u':' && text[19] == u'.' &&
        (text[23] == u'+' || text[23] == u'-') && text[26] == u':') {
        const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
        const int h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
        const int ms = digits(text, 20, 3), oh = digits(text, 24, 2), om = digits(text, 27, 2);
        const QDate date(y, mo, d);
        const QTime time(h, mi, s, ms);
        if (date.isValid() && time.isValid() && oh >= 0 && om >= 0 && oh < 24 && om < 60) {
            const int offset = (text[23] == u'-' ? -1 : 1) * (oh * 3600 + om * 60);
            return QDateTime(date, time, Qt::OffsetFromUTC, offset);
        }
        return {};
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

QDateTime time(const Cells& c, const QString& name) {
    const QDateTime t = isoTime(c[name]);
    if (!t.isValid())
        c.bad(name);
    return t;
}

JournalTrial readTrial(const Cells& c) {
    JournalTrial t;
    t.line = c.line();
    TrialRecord& r = t.record;
    r.form = form(c);
    r.subject = c.integer(QStringLiteral("subject"), 1, kMaxSubjects);
    {
        bool ok = false;
        const QString step = c[QStringLiteral("step")];
        r.step = step.toInt(&ok);
        if (!ok || r.step < 1 || r.step > kMaxExposureStep)
            fail(JournalProblem::StepOutOfRange, c.file(), c.line(), {step});
    }
    r.trial = c.integer(QStringLiteral("trial"), 1, 1'000'000);
    const QString verdict = c[QStringLiteral("verdict")];
    if (verdict == u"right")
        r.right = true;
    else if (verdict != u"wrong")
        fail(JournalProblem::BadVerdict, c.file(), c.line(), {verdict});

    // What the count does not need, where the file has it.
    if (c.has(QStringLiteral("nominal_ms")) &&
        c[QStringLiteral("nominal_ms")] != QString::number(ExposureMsOf(r.step)))
        c.bad(QStringLiteral("nominal_ms"));
    if (c.has(QStringLiteral("path"))) {
        const QString path = c[QStringLiteral("path")];
        if (path == u"frame-locked")
            r.path = ExposurePath::FrameLocked;
        else if (path != u"timed")
            c.bad(QStringLiteral("path"));
    }
    if (c.has(QStringLiteral("frames")) && !c[QStringLiteral("frames")].isEmpty()) {
        bool ok = false;
        r.frames = c[QStringLiteral("frames")].toLongLong(&ok);
        if (!ok || r.frames < 0)
            c.bad(QStringLiteral("frames"));
    }
    if (c.has(QStringLiteral("length_ms"))) {
        bool ok = false;
        r.lengthMs = c[QStringLiteral("length_ms")].toDouble(&ok);
        if (!ok || !std::isfinite(r.lengthMs))
            c.bad(QStringLiteral("length_ms"));
    }
    if (c.has(QStringLiteral("window")))
        r.window = c.integer(QStringLiteral("window"), 0, kMaxWindows);
    r.stimulus = c[QStringLiteral("stimulus")];
    r.answer = c[QStringLiteral("answer")];
    if (c.has(QStringLiteral("time")))
        r.confirmed = time(c, QStringLiteral("time"));
    if (c.has(QStringLiteral("outcome"))) {
        const QString text = c[QStringLiteral("outcome")];
        bool found = false;
        for (const ExposureOutcome o :
             {ExposureOutcome::Ok, ExposureOutcome::MissedFrame, ExposureOutcome::Late,
              ExposureOutcome::WindowNotVisible, ExposureOutcome::DisplayConnectionLost}) {
            if (text ==
                QLatin1StringView(OutcomeText(o).data(), qsizetype(OutcomeText(o).size()))) {
                r.outcome = o;
                found = true;
            }
        }
        if (!found)
            c.bad(QStringLiteral("outcome"));
    }
    return t;
}

// Where the series record keeps what the run was, it gets it from the file.
template <typename Record, typename Bad>
void fillRun(Record& r, const RunTexts& run, const Bad& bad) {
    if constexpr (requires { r.runId, r.label, r.path, r.refresh; }) {
        if (!run.runId.isEmpty()) {
            r.runId = QUuid::fromString(run.runId);
            if (r.runId.isNull() && run.runId != QUuid().toString(QUuid::WithoutBraces))
                bad("run_id");
        }
        r.label.programVersion = run.programVersion;
        r.label.host = run.host;
        r.label.displayVendor = run.displayVendor;
        r.label.displayVersion = run.displayVersion;
        r.label.xwayland = run.xwayland == u"yes";
        if (run.exposurePath == u"frame-locked")
            r.path = ExposurePath::FrameLocked;
        else if (!run.exposurePath.isEmpty() && run.exposurePath != u"timed")
            bad("exposure_path");
        if (!run.refreshHz.isEmpty()) {
            bool ok = false;
            const double hz = run.refreshHz.toDouble(&ok);
            if (!ok || !(hz > 0) || hz > 1e6)
                bad("refresh_hz");
            r.refresh = {std::uint64_t(std::llround(hz * 1000)), 1000};
        }
    }
}

StoredColour colour(const Cells& c, const QString& name) {
    const QString text = c[name];
    bool ok = false;
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    if (text.size() != 7 || text[0] != u'#' || !ok)
        c.bad(name);
    return 0xFF000000u | rgb;
}

// A parsed value, where the file has one, stands in for the typed text.
QString valueOr(const Cells& c, const QString& valueColumn, const QString& typed) {
    const QString value = c[valueColumn];
    return value.isEmpty() ? typed : value;
}

JournalSeries readSeries(const Cells& c) {
    JournalSeries s;
    s.line = c.line();
    SeriesRecord& r = s.record;
    r.series = c.integer(QStringLiteral("series"), 1, 1'000'000);
    r.started = time(c, QStringLiteral("started"));

    ParameterInputs in;
    in.form = form(c);
    ParameterTexts& t = in.texts;
    t.symbolSize = c[QStringLiteral("symbol_size")];
    t.minExposure = c[QStringLiteral("min_exposure_ms")];
    t.maxExposure = c[QStringLiteral("max_exposure_ms")];
    t.trialsPerStep = c[QStringLiteral("trials_per_step")];
    t.symbolSet = c[QStringLiteral("symbol_set")];
    t.layout = c[QStringLiteral("layout")];
    t.symbolCount = c[QStringLiteral("symbol_count")];
    // Written with a decimal point; the box lists it with a comma.
    t.confidence = c[QStringLiteral("confidence")];
    t.confidence.replace(QLatin1Char('.'), QLatin1Char(','));
    in.backgroundColour = colour(c, QStringLiteral("background_colour"));
    in.windowColour = colour(c, QStringLiteral("window_colour"));
    in.symbolColour = colour(c, QStringLiteral("symbol_colour"));
    const QStringList windows =
        c[QStringLiteral("windows")].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& w : windows) {
        bool ok = false;
        const int box = w.toInt(&ok);
        if (!ok || box < 1 || box > kMaxWindows)
            c.bad(QStringLiteral("windows"));
        in.windows[std::size_t(box - 1)] = true;
    }
    // The parameters were accepted at "Далее": whether a row of symbols fits
    // its window is not asked again, there is no window to measure.
    in.workWidth = 1 << 20;
    in.workHeight = 1 << 20;

    ParameterInputs parsed = in;
    ParameterTexts& v = parsed.texts;
    v.symbolSize = valueOr(c, QStringLiteral("symbol_size_value"), t.symbolSize);
    v.minExposure = valueOr(c, QStringLiteral("min_exposure_value_ms"), t.minExposure);
    v.maxExposure = valueOr(c, QStringLiteral("max_exposure_value_ms"), t.maxExposure);
    v.trialsPerStep = valueOr(c, QStringLiteral("trials_per_step_value"), t.trialsPerStep);
    v.symbolCount = valueOr(c, QStringLiteral("symbol_count_value"), t.symbolCount);
    const QString confidence = c[QStringLiteral("confidence_value")];
    if (!confidence.isEmpty()) {
        bool ok = false;
        const double probability = confidence.toDouble(&ok);
        v.confidence.clear();
        for (const auto& choice : ConfidenceTable())
            if (ok && std::abs(choice.value.probability - probability) < 1e-9)
                v.confidence = choice.text.toString();
        if (v.confidence.isEmpty())
            c.bad(QStringLiteral("confidence_value"));
    }
    ParameterReading reading = ReadParameters(parsed, [](std::int32_t) { return SymbolExtent{}; });
    if (!reading.params)
        fail(JournalProblem::BadParameters, c.file(), c.line(), {reading.refusal});
    r.params = *reading.params;
    r.params.texts = t;

    RunTexts& run = s.run;
    const auto bad = [&c](const char* column) { c.bad(QLatin1StringView(column)); };
    run.runId = c[QStringLiteral("run_id")];
    run.programVersion = c[QStringLiteral("program_version")];
    run.host = c[QStringLiteral("host")];
    run.displayVendor = c[QStringLiteral("display_vendor")];
    run.displayVersion = c[QStringLiteral("display_version")];
    run.xwayland = c[QStringLiteral("xwayland")];
    run.exposurePath = c[QStringLiteral("exposure_path")];
    run.refreshHz = c[QStringLiteral("refresh_hz")];
    fillRun(r, run, bad);
    return s;
}

Journal read(const JournalPaths& paths) {
    Journal j;
    j.path = paths.trials;
    j.seriesPath = paths.series;

    // About 100 bytes a line: room for the trials without growing.
    j.trials.reserve(std::size_t(QFileInfo(paths.trials).size() / 90 + 1));
    const int tornTrial = readTable(paths.trials, trialColumns(),
                                    [&](const Cells& c) { j.trials.push_back(readTrial(c)); });
    if (tornTrial)
        j.notes << TornLineLeftOutText(paths.trials, tornTrial);

    const int tornSeries = readTable(paths.series, seriesColumns(),
                                     [&](const Cells& c) { j.series.push_back(readSeries(c)); });
    if (tornSeries)
        j.notes << TornLineLeftOutText(paths.series, tornSeries);
    return j;
}

} // namespace

QDateTime Journal::started() const {
    return series.empty() ? QDateTime() : series.front().record.started;
}

QString Journal::runId() const {
    if (series.empty())
        return {};
    // The nil UUID is no run's.
    const QString id = series.front().run.runId;
    return QUuid::fromString(id).isNull() ? QString() : id;
}

ExperimentForm Journal::form() const {
    return series.empty() ? ExperimentForm::Individual : series.front().record.params.form;
}

JournalPaths JournalPathsOf(const QString& path) {
    if (path.endsWith(kSeriesSuffix))
        return {path.chopped(kSeriesSuffix.size()) + kCsvSuffix, path};
    const QString stem = path.endsWith(kCsvSuffix) ? path.chopped(kCsvSuffix.size()) : path;
    return {path, stem + kSeriesSuffix};
}

JournalReading ReadJournal(const QString& path) {
    try {
        return {read(JournalPathsOf(path)), std::nullopt};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.error};
    }
}

QStringList RequiredTrialColumns() {
    return trialColumns();
}

QStringList RequiredSeriesColumns() {
    return seriesColumns();
}
