// A row of the series file read into a series.

#include "journal/JournalSeriesRows.h"

#include "params/ExposureMethod.h"
#include "params/ParameterReader.h"
#include "params/ParameterRules.h"
#include "params/ParameterTables.h"

#include <QUuid>

#include <cmath>

namespace journal {

namespace {

// Where the series record keeps what the run was, it gets it from the file.
template <typename Record, typename Bad>
void fillRun(Record& r, const RunTexts& run, const Bad& bad) {
    // The body is compiled only for a record type that has all four of these members; for another
    // type the function does nothing, and the run's texts stay in RunTexts alone.
    if constexpr (requires { r.runId, r.label, r.path, r.refresh; }) {
        if (!run.runId.isEmpty()) {
            // fromString gives the nil UUID for text it cannot read, so a nil result is an error
            // unless the file spells out the nil UUID itself. An empty cell skips the check and
            // leaves the record's id as it was.
            r.runId = QUuid::fromString(run.runId);
            if (r.runId.isNull() && run.runId != QUuid().toString(QUuid::WithoutBraces))
                bad("run_id");
        }
        r.label.programVersion = run.programVersion;
        r.label.host = run.host;
        r.label.displayVendor = run.displayVendor;
        r.label.displayVersion = run.displayVersion;
        // Only the exact text "yes" sets this; an empty cell or other text counts as no, without
        // an error.
        r.label.xwayland = run.xwayland == u"yes";
        if (run.exposurePath == u"frame-locked")
            r.path = ExposurePath::FrameLocked;
        else if (!run.exposurePath.isEmpty() && run.exposurePath != u"timed")
            bad("exposure_path");
        if (!run.refreshHz.isEmpty()) {
            bool ok = false;
            const double hz = run.refreshHz.toDouble(&ok);
            // Written as !(hz > 0) so that NaN is refused along with zero and negative rates. The
            // upper limit also refuses infinity and keeps the product below within 1e9.
            if (!ok || !(hz > 0) || hz > 1e6)
                bad("refresh_hz");
            // The rate is kept as a fraction in thousandths: 59.94 becomes 59940 / 1000.
            r.refresh = {std::uint64_t(std::llround(hz * 1000)), 1000};
        }
    }
}

StoredColour colour(const Cells& c, const QString& name) {
    const QString text = c[name];
    bool ok = false;
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    // The size is tested first, so an empty cell is refused before text[0] is looked at.
    if (text.size() != 7 || text[0] != u'#' || !ok)
        c.bad(name);
    // The file holds no alpha, so full opacity is added: #FF8000 becomes 0xFFFF8000.
    return 0xFF000000u | rgb;
}

// A parsed value, where the file has one, stands in for the typed text.
QString valueOr(const Cells& c, const QString& valueColumn, const QString& typed) {
    const QString value = c[valueColumn];
    return value.isEmpty() ? typed : value;
}

} // namespace

const QStringList& SeriesColumns() {
    // Only the columns every series file must have. The *_value columns and those about the run
    // are not listed, so a file without them still opens and their cells read as empty.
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

JournalSeries ReadSeriesRow(const Cells& c) {
    JournalSeries s;
    s.line = c.line();
    SeriesRecord& r = s.record;
    r.series = c.integer(QStringLiteral("series"), 1, 1'000'000);
    r.started = ReadTime(c, QStringLiteral("started"));

    ParameterInputs in;
    in.form = ReadForm(c);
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
        Fail(JournalProblem::BadParameters, c.file(), c.line(), {reading.refusal});
    r.params = *reading.params;
    r.params.texts = t;
    // Written before there was a choice: the ascending order.
    if (const QString method = c[QStringLiteral("method")]; !method.isEmpty()) {
        const std::optional<ExposureMethod> known = MethodOfKey(method);
        if (!known)
            c.bad(QStringLiteral("method"));
        r.params.method = *known;
    }
    // Written since the adaptive method, which cannot do without it.
    if (const QString trials = c[QStringLiteral("adaptive_trials")]; !trials.isEmpty()) {
        const std::optional<int> length = AdaptiveTrialsOf(trials);
        if (!length)
            c.bad(QStringLiteral("adaptive_trials"));
        r.params.adaptiveTrials = *length;
    } else if (r.params.method == ExposureMethod::Adaptive) {
        c.bad(QStringLiteral("adaptive_trials"));
    }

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
    s.source.file = c[QStringLiteral("source")];
    s.source.runId = c[QStringLiteral("source_run_id")];
    return s;
}

} // namespace journal
