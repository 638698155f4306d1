/*
 * Puts a paint box's stimulus and blank on screen in one of three ways: queued on frames through
 * FrameLockedEdges, copied at once from a ServerPicture, or drawn by the toolkit when the server
 * cannot be used. AheadDrawn() loads the stimulus, ShowAhead() shows it and under frame lock
 * queues the blank with it, and ShowBlank() collects that blank or shows one itself.
 * BeginExposure() comes first, since it sets the frame count and clears the account that both
 * edges write to. A failure within an exposure falls back to the next way, so the edge is still
 * shown.
 */
#include "present/PicturePresenter.h"

#include "platform/QtDisplay.h"
#include "present/RefreshProbe.h"

#include <QWindow>

PicturePresenter::PicturePresenter(TPaintBox& box, QObject* parent)
    : QObject(parent), m_box(box), m_queue(m_connection), m_edges(m_queue) {
    box.SetPresenting(this);
}

PicturePresenter::~PicturePresenter() {
    // Another presenter may have taken the box since; its registration is left alone.
    if (m_box.presenting() == this)
        m_box.SetPresenting(nullptr);
}

PicturePresenter& PicturePresenter::Of(TPaintBox& box) {
    if (auto* presenter = dynamic_cast<PicturePresenter*>(box.presenting()))
        return *presenter;
    // The constructor registers the new presenter with the box, so the next call finds it; the box
    // is also its parent and deletes it.
    return *new PicturePresenter(box, &box);
}

std::uint32_t PicturePresenter::window() const {
    return static_cast<std::uint32_t>(m_box.window()->winId());
}

bool PicturePresenter::canShowByServer() const {
    return m_box.CanShowOnWindow() && !m_connection.Failed();
}

std::pair<ExposurePath, RefreshRate> PicturePresenter::ChoosePath(ExposurePathRequest request) {
    // A request for the timed path is settled without asking the server anything.
    const bool offered = request != ExposurePathRequest::Timed && PresentOffered();
    std::optional<RefreshRate> rate;
    if (offered)
        if (const auto reported = ReportedRefresh())
            rate = RefreshRate{reported->first, reported->second};
    ExposurePath path = ChooseExposurePath(request, offered, rate);
    if (path == ExposurePath::FrameLocked && !rate) {
        // Forced without a reported rate: the frame counter tells it.
        if (const auto period = MeasureFramePeriod())
            rate = RefreshRate{1'000'000'000, std::uint64_t(period->count())};
        else
            path = ExposurePath::Timed;
    }
    const RefreshRate chosen = path == ExposurePath::FrameLocked ? *rate : RefreshRate{};
    // Called for either path, so a lock left from an earlier series is switched off when this one
    // is timed.
    SetFrameLocked(path == ExposurePath::FrameLocked,
                   std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::duration<double, std::milli>(chosen.periodMs())));
    return {path, chosen};
}

bool PicturePresenter::PresentOffered() {
    return canShowByServer() && QtDisplay::ToolkitConnection() && window() && m_queue.Offered();
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> PicturePresenter::ReportedRefresh() {
    if (!canShowByServer())
        return std::nullopt;
    // The screen showing the middle of the box.
    const QPoint middle = m_box.mapToGlobal(m_box.rect().center()) * m_box.devicePixelRatioF();
    return RefreshProbe::RefreshAt(m_connection.Get(), window(), middle);
}

std::optional<std::chrono::nanoseconds> PicturePresenter::MeasureFramePeriod() {
    if (!PresentOffered())
        return std::nullopt;
    return m_queue.MeasureFramePeriod(window(), Clock::now() + kWaitBound);
}

std::optional<PresentQueue::Presented> PicturePresenter::CurrentFrame() {
    if (!PresentOffered())
        return std::nullopt;
    return m_queue.CurrentFrame(window(), Clock::now() + kWaitBound);
}

void PicturePresenter::SetFrameLocked(bool on, std::chrono::nanoseconds framePeriod) {
    // A period of zero or less cannot place a frame, so it turns the lock off whatever was asked.
    m_frameLocked = on && framePeriod.count() > 0;
    m_edges.SetPeriod(framePeriod);
}

void PicturePresenter::leaveFrameLock(const QString& why) {
    // The first reason is kept until it is taken: later failures of the same exposure are mostly
    // its consequences.
    if (m_frameLocked && m_frameLockFailure.isEmpty())
        m_frameLockFailure = why;
    m_frameLocked = false;
}

QString PicturePresenter::TakeFrameLockFailure() {
    return std::exchange(m_frameLockFailure, QString());
}

void PicturePresenter::BeginExposure(std::int64_t frames) {
    m_exposureFrames = std::max<std::int64_t>(frames, 1);
    m_account = {};
}

bool PicturePresenter::FullyObscured() {
    return m_connection.FullyObscured(window());
}

bool PicturePresenter::InView() {
    const QWindow* handle = m_box.window()->windowHandle();
    // The toolkit's own knowledge is asked first; FullyObscured() is reached only when all of that
    // says visible.
    return m_box.isVisible() && handle && handle->isExposed() &&
           !(m_box.window()->windowState() & Qt::WindowMinimized) && !FullyObscured();
}

void PicturePresenter::noteEdge() {
    if (!InView())
        m_account.hidden = true;
    if (m_connection.TakeFailure()) {
        // Said once, by the exposure's owner; frame lock needs the connection.
        m_account.connectionLost = true;
        m_frameLocked = false;
    }
}

void PicturePresenter::afterWaiting(const FrameLockedEdges::Waited& waited) {
    if (!waited.boundReached)
        return;
    // What the server still holds of this connection is cancelled; a new
    // one starts clean, and the pictures are made again on it.
    m_account.late = true;
    leaveFrameLock(QStringLiteral("the X server held the pictures back for more than 3 s"));
    // Everything queued on the old connection is let go before Renew(); a serial or request from
    // it would mean nothing on the new one.
    m_edges.Forget();
    m_queue.Release();
    m_connection.Renew();
    m_ahead = {};
    m_blank = {};
    // The emptied pictures hold no pixmap, so both images are uploaded again here and the edge
    // under way can still go by the server.
    holdOnServer(m_ahead, m_box.AheadImage());
    holdOnServer(m_blank, m_box.BlankImage());
}

void PicturePresenter::prepare(Picture& picture, const QImage& image) {
    // Whatever was readied was for the old contents.
    picture.ready = false;
    if (!canShowByServer()) {
        picture.server.reset();
        return;
    }
    // A presentation still to come reads its pixmap when it is carried out:
    // the new picture goes into one of its own.
    if (picture.server && picture.server->Fits(m_box, image) &&
        !m_queue.Reading(picture.server->Pixmap()))
        picture.server->Upload(image);
    else
        picture.server = ServerPicture::Create(m_connection, m_box, image);
}

void PicturePresenter::holdOnServer(Picture& picture, const QImage& image) {
    // Only the fit is checked, not the contents: a redrawn image of the same size reaches the
    // server through prepare() alone.
    if (!picture.server || !picture.server->Fits(m_box, image))
        prepare(picture, image);
}

void PicturePresenter::workOutArea(Picture& picture, const QImage& image, const QImage& after) {
    if (picture.areaAgainst == after.cacheKey())
        return;
    picture.area = DifferingArea(after, image);
    picture.areaAgainst = after.cacheKey();
}

void PicturePresenter::AheadDrawn(TPaintBox& box) {
    prepare(m_ahead, box.AheadImage());
}

void PicturePresenter::ReadyBlank(TPaintBox& box) {
    const QImage& image = box.BlankImage();
    // Cleared first, so that a return without a server picture leaves show() to do the whole work
    // itself.
    m_blank.ready = false;
    if (!canShowByServer())
        return;
    holdOnServer(m_blank, image);
    if (m_blank.server) {
        // The blank is compared with what the box shows now, which is what it will cover.
        workOutArea(m_blank, image, box.image());
        m_blank.server->Ready(box);
        m_blank.ready = true;
    }
}

PicturePresenter::Clock::time_point PicturePresenter::show(Picture& picture, const QImage& image) {
    workOutArea(picture, image, m_box.image());
    const QRect area = picture.area;
    bool byServer = false;
    // A readied picture skips the checks here, which keeps the way to the copy short when the edge
    // is due.
    if (picture.ready || canShowByServer()) {
        if (!picture.ready)
            holdOnServer(picture, image);
        if (picture.server) {
            // Only what changes: after a blank, both edges of an exposure
            // copy the same rectangle, the stimulus's.
            picture.server->Show(m_box, area);
            // A connection that failed showed nothing; the toolkit shows it.
            byServer = !m_connection.Failed();
        }
    }
    // Readiness serves one showing; the next has something else on screen to cover.
    picture.ready = false;
    // Taken when the server way is closed, when no picture could be made, and when the connection
    // failed during the copy.
    if (!byServer)
        return m_box.ShowThroughToolkit(image);
    const auto at = Clock::now();
    m_box.TakeShown(image, at, picture.server->LastSent());
    shown(picture, image, at);
    return at;
}

void PicturePresenter::shown(Picture& picture, const QImage& image, Clock::time_point) {
    // The blank that may follow needs to know what it covers; worked out
    // now, while nothing waits for it.
    if (&picture != &m_blank)
        workOutArea(m_blank, m_box.BlankImage(), image);
}

PicturePresenter::Clock::time_point PicturePresenter::ShowBlank(TPaintBox& box) {
    // What the blank's edge saw is noted once it is shown: nothing comes before it.
    const QImage& image = box.BlankImage();
    if (m_edges.BlankQueued()) {
        // The server puts a queued blank up by itself, so when it has landed nothing is drawn here
        // and the box is only told what it now shows.
        const FrameLockedEdges::BlankShown blank = m_edges.TakeBlank();
        if (blank.presented) {
            if (blank.late)
                m_account.late = true;
            const auto at = Clock::now();
            box.TakeShown(image, at, box.LastSent());
            shown(m_blank, image, at);
            noteEdge();
            return at;
        }
        m_account.late = true;
        leaveFrameLock(QStringLiteral("the blank was not presented within 100 ms of its frame"));
        // The timed blank goes up without waiting for the queued one, and its moment closes the
        // exposure's length. The queued blank stays followed as a stray.
        const auto at = show(m_blank, image);
        m_edges.BlankShownAt(at);
        noteEdge();
        return at;
    }
    // Only stray stimuli are waited for, since one landing later would cover this blank; a stray
    // blank landing on a blank changes nothing. If the bound is reached, the connection and
    // pictures are new before show() uses them.
    afterWaiting(m_edges.Settle(false, Clock::now() + kWaitBound));
    const auto at = show(m_blank, image);
    noteEdge();
    return at;
}

PicturePresenter::Clock::time_point PicturePresenter::ShowAhead(TPaintBox& box) {
    // One bound for every wait of this edge.
    const auto bound = Clock::now() + kWaitBound;
    // Turns an uncollected blank into a stray, which Settle() then waits for; otherwise it could
    // land on the new stimulus.
    m_edges.ForgetExposure();
    afterWaiting(m_edges.Settle(true, bound));
    // Before the lock is tested, because a failed connection switches it off here. The call after
    // showing catches what happened meanwhile.
    noteEdge();
    const QImage& image = box.AheadImage();
    if (m_frameLocked && canShowByServer()) {
        // Both edges at once: the blank covers what the stimulus changes.
        const QImage& blank = box.BlankImage();
        holdOnServer(m_ahead, image);
        holdOnServer(m_blank, blank);
        workOutArea(m_ahead, image, box.image());
        // Against the stimulus, not the box's present image, because the stimulus will be on
        // screen when the blank lands.
        workOutArea(m_blank, blank, image);
        FrameLockedEdges::OnsetShown onset;
        if (m_ahead.server && m_blank.server)
            onset = m_edges.QueueBoth(box, *m_ahead.server, m_ahead.area, *m_blank.server,
                                      m_blank.area, m_exposureFrames, bound);
        if (onset.late)
            m_account.late = true;
        // Comes before afterWaiting() so that this reason is the one kept if the bound was reached
        // too. A stimulus that is slow but presented keeps its queued blank; the lock is off from
        // the next exposure.
        if (onset.slow)
            leaveFrameLock(
                QStringLiteral("the stimulus was not presented within 100 ms of its frame"));
        afterWaiting(onset.waited);
        if (onset.how == FrameLockedEdges::Onset::Presented) {
            m_account.onFrames = true;
            const auto at = Clock::now();
            box.TakeShown(image, at, box.LastSent());
            shown(m_ahead, image, at);
            noteEdge();
            return at;
        }
        // GivenUp needs no branch, as it is also slow and has left the lock above.
        if (onset.how == FrameLockedEdges::Onset::NoFrame)
            leaveFrameLock(QStringLiteral("the X server did not tell its frame"));
        else if (onset.how == FrameLockedEdges::Onset::NotTaken)
            leaveFrameLock(QStringLiteral("the X server did not take the exposure"));
    }
    // Reached without frame lock and after each failed attempt at it; the stimulus is then copied
    // at once, and ShowBlank() finds no blank queued.
    const auto at = show(m_ahead, image);
    noteEdge();
    return at;
}

void PicturePresenter::BeforeRepaint(TPaintBox& box) {
    if (!m_edges.BlankQueued())
        return;
    if (m_edges.BlankLanded()) {
        // The blank landed without the box drawing it, so the box's image is still the stimulus
        // and a repaint would bring it back. The box takes the blank first; it stays queued in
        // m_edges for ShowBlank() to collect.
        box.TakeLanded(box.BlankImage());
        return;
    }
    // Still to come; should it land while this repaint is on its way, the
    // repaint could come after it and cover it.
    if (!std::exchange(m_recheckPosted, true))
        QMetaObject::invokeMethod(this, &PicturePresenter::recheckLanding, Qt::QueuedConnection);
}

void PicturePresenter::recheckLanding() {
    // Cleared before anything else, so that a later repaint can post a check of its own.
    m_recheckPosted = false;
    if (!m_edges.BlankQueued())
        return;
    // Once the toolkit's requests are carried out, a blank not yet reported
    // landed lands after them.
    QtDisplay::RoundTrip(QtDisplay::ToolkitConnection());
    if (m_edges.BlankLanded()) {
        m_box.TakeLanded(m_box.BlankImage());
        // The blank landed around the repaint, which may have covered it with the stimulus;
        // drawing the window again from the blank puts that right.
        m_box.RefreshWindow();
    }
}
