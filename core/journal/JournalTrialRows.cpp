// A row of the trial file read into a trial.

#include "journal/JournalTrialRows.h"

#include "params/ParameterRules.h"

#include <cmath>

namespace journal {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const QStringList& TrialColumns() {
    static const QStringList names{
        QStringLiteral("form"),  QStringLiteral("subject"), QStringLiteral("step"),
        QStringLiteral("trial"), QStringLiteral("verdict"),
    };
    return names;
}

JournalTrial ReadTrialRow(const Cells& c) {
    JournalTrial t;
    t.line = c.line();
    TrialRecord& r = t.record;
    r.form = ReadForm(c);
    r.subject = c.integer(QStringLiteral("subject"), 1, kMaxSubjects);
    {
        bool ok = false;
        const QString step = c[QStringLiteral("step")];
        r.step = step.toInt(&ok);
        if (!ok || r.step < 1 || r.step > kMaxExposureStep)
            Fail(JournalProblem::StepOutOfRange, c.file(), c.line(), {step});
    }
    r.trial = c.integer(QStringLiteral("trial"), 1, 1'000'000);
    const QString verdict = c[QStringLiteral("verdict")];
    if (verdict == u"right")
        r.right = true;
    else if (verdict != u"wrong")
        Fail(JournalProblem::BadVerdict, c.file(), c.line(), {verdict});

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
        r.confirmed = ReadTime(c, QStringLiteral("time"));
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
    // A merged journal's trials name where they were recorded.
    t.source.file = c[QStringLiteral("source")];
    t.source.runId = c[QStringLiteral("source_run_id")];
    if (c.has(QStringLiteral("source_subject")) && !c[QStringLiteral("source_subject")].isEmpty())
        t.source.subject = c.integer(QStringLiteral("source_subject"), 1, kMaxSubjects);
    return t;
}

} // namespace journal
