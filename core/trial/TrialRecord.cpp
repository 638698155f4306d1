#include "trial/TrialRecord.h"

#include "params/ExposureMethod.h"
#include "params/ParameterRules.h"
#include "trial/StimulusGenerator.h"

#include <QLocale>

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString formText(ExperimentForm form) {
    return form == ExperimentForm::Group ? QStringLiteral("group") : QStringLiteral("individual");
}

QString pathText(ExposurePath path) {
    return path == ExposurePath::FrameLocked ? QStringLiteral("frame-locked")
                                             : QStringLiteral("timed");
}

QString colourText(StoredColour colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TrialRecord RecordTrial(const ExperimentState& s, const QString& answer, bool right,
                        const QDateTime& confirmed) {
    TrialRecord r;
    r.form = s.Params.form;
    r.subject = s.SubjectNo + 1;
    r.step = s.ExposureStep;
    r.trial = s.TrialNo + 1;
    if (!s.Exposures.empty()) {
        const TrueExposure& shown = s.Exposures.back();
        r.frames = shown.frames;
        r.path = shown.frames > 0 ? ExposurePath::FrameLocked : ExposurePath::Timed;
        r.lengthMs = shown.lengthMs;
        r.outcome = shown.outcome;
    }
    r.window = WindowPlace(s.Params.windows, s.WindowNo);
    r.stimulus = QString::fromLatin1(s.Stimulus.view().data(), qsizetype(s.Stimulus.length()));
    r.answer = answer;
    r.right = right;
    r.confirmed = confirmed;
    return r;
}

QStringList TrialRecordHeader() {
    return {QStringLiteral("form"),     QStringLiteral("subject"),    QStringLiteral("step"),
            QStringLiteral("trial"),    QStringLiteral("nominal_ms"), QStringLiteral("path"),
            QStringLiteral("frames"),   QStringLiteral("length_ms"),  QStringLiteral("window"),
            QStringLiteral("stimulus"), QStringLiteral("answer"),     QStringLiteral("verdict"),
            QStringLiteral("time"),     QStringLiteral("outcome")};
}

QStringList TrialRecordCells(const TrialRecord& r) {
    const bool locked = r.path == ExposurePath::FrameLocked;
    return {formText(r.form), QString::number(r.subject), QString::number(r.step),
            QString::number(r.trial), QString::number(ExposureMsOf(r.step)), pathText(r.path),
            locked ? QString::number(r.frames) : QString(),
            // QString::number is the C locale's: a decimal point, never a comma.
            QString::number(r.lengthMs, 'f', 3), QString::number(r.window), r.stimulus, r.answer,
            r.right ? QStringLiteral("right") : QStringLiteral("wrong"), IsoTime(r.confirmed),
            QString::fromLatin1(OutcomeText(r.outcome).data(),
                                qsizetype(OutcomeText(r.outcome).size()))};
}

QStringList SeriesRecordHeader() {
    return {QStringLiteral("series"), QStringLiteral("form"), QStringLiteral("started"),
            QStringLiteral("symbol_size"), QStringLiteral("min_exposure_ms"),
            QStringLiteral("max_exposure_ms"), QStringLiteral("trials_per_step"),
            QStringLiteral("symbol_set"), QStringLiteral("layout"), QStringLiteral("symbol_count"),
            QStringLiteral("confidence"), QStringLiteral("background_colour"),
            QStringLiteral("window_colour"), QStringLiteral("symbol_colour"),
            QStringLiteral("windows"),
            // Added later, at the end: the values the texts were read as, and
            // what the run was.
            QStringLiteral("symbol_size_value"), QStringLiteral("min_exposure_value_ms"),
            QStringLiteral("max_exposure_value_ms"), QStringLiteral("trials_per_step_value"),
            QStringLiteral("symbol_count_value"), QStringLiteral("confidence_value"),
            QStringLiteral("run_id"), QStringLiteral("program_version"), QStringLiteral("host"),
            QStringLiteral("display_vendor"), QStringLiteral("display_version"),
            QStringLiteral("xwayland"), QStringLiteral("exposure_path"),
            QStringLiteral("refresh_hz"), QStringLiteral("method"),
            // The adaptive method's series length; empty for the others.
            QStringLiteral("adaptive_trials")};
}

QStringList SeriesRecordCells(const SeriesRecord& r) {
    const ExperimentParameters& p = r.params;
    QStringList windows;
    for (std::size_t box = 0; box < p.windows.size(); ++box)
        if (p.windows[box])
            windows << QString::number(box + 1);
    // The confidence is one of the listed texts, written with a decimal point.
    QString confidence = p.texts.confidence;
    confidence.replace(QLatin1Char(','), QLatin1Char('.'));
    return {QString::number(r.series), formText(p.form), IsoTime(r.started), p.texts.symbolSize,
            p.texts.minExposure, p.texts.maxExposure, p.texts.trialsPerStep, p.texts.symbolSet,
            p.texts.layout, p.texts.symbolCount, confidence, colourText(p.backgroundColour),
            colourText(p.windowColour), colourText(p.symbolColour), windows.join(QLatin1Char(' ')),
            QString::number(p.symbolSize), QString::number(p.minExposureMs),
            QString::number(p.maxExposureMs), QString::number(p.trialsPerStep),
            QString::number(p.symbolCount),
            // The shortest text that reads back as the same number, with a point.
            QString::number(p.confidence, 'g', QLocale::FloatingPointShortest),
            r.runId.toString(QUuid::WithoutBraces), r.label.programVersion, r.label.host,
            r.label.displayVendor, r.label.displayVersion,
            r.label.xwayland ? QStringLiteral("yes") : QStringLiteral("no"), pathText(r.path),
            r.path == ExposurePath::FrameLocked && r.refresh.numerator > 0
                ? QString::number(r.refresh.hertz(), 'f', 3)
                : QString(),
            MethodKey(p.method),
            p.method == ExposureMethod::Adaptive ? QString::number(p.adaptiveTrials) : QString()};
}

QString IsoTime(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    const int offset = time.offsetFromUtc();
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7%8%9:%10")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(twoDigits(d.month()), twoDigits(d.day()), twoDigits(t.hour()), twoDigits(t.minute()),
             twoDigits(t.second()))
        .arg(t.msec(), 3, 10, QLatin1Char('0'))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(twoDigits(minutes / 60), twoDigits(minutes % 60));
}

QString TimeStem(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QStringLiteral("%1-%2-%3_%4-%5-%6")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(twoDigits(d.month()), twoDigits(d.day()), twoDigits(t.hour()), twoDigits(t.minute()),
             twoDigits(t.second()));
}
