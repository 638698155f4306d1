#include "platform/PaintBox.h"

#include "platform/ServerPicture.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <optional>

#ifdef PERCEPTION_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

#ifdef PERCEPTION_HAVE_XCB
// The X connection pictures go through; none on other platforms (offscreen may
// offer the interface without one).
xcb_connection_t* xcbConnection() {
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

} // namespace

QRect DifferingArea(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() || a.depth() != 32)
        return b.rect();
    int top = -1, bottom = -1, left = b.width(), right = -1;
    const auto bytes = std::size_t(b.width()) * 4;
    for (int y = 0; y < b.height(); ++y) {
        const auto* rowA = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const quint32*>(b.constScanLine(y));
        if (std::memcmp(rowA, rowB, bytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int x = 0;
        while (x < left && rowA[x] == rowB[x])
            ++x;
        left = std::min(left, x);
        x = b.width() - 1;
        while (x > right && rowA[x] == rowB[x])
            --x;
        right = std::max(right, x);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas.setChangeHandler([this](const QRect& rect) { flush(rect); });
    ensureImage();
}

TPaintBox::~TPaintBox() = default;

void TPaintBox::ensureImage() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
    if (m_image.size() == pixels && qFuzzyCompare(m_image.devicePixelRatio(), ratio))
        return;
    QImage fresh(pixels, QImage::Format_RGB32);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(Color);
    if (!m_image.isNull()) {
        QPainter p(&fresh);
        p.drawImage(0, 0, m_image);
    }
    m_image = fresh;
    if (!m_drawingAhead)
        m_canvas.setTarget(&m_image);
}

TPaintBox::FlushBatch::FlushBatch(TPaintBox& box) : m_box(box) {
    ++m_box.m_batchDepth;
}

TPaintBox::FlushBatch::~FlushBatch() {
    if (--m_box.m_batchDepth > 0)
        return;
    const QRect rect = m_box.m_batchRect;
    m_box.m_batchRect = QRect();
    if (rect.isEmpty())
        return;
    m_box.flush(rect);
    // A repaint hands the pixels to the window system but may leave them
    // queued: on X11 in the connection's buffer, then in the server's queue.
    // Send them now and wait for a round trip, which returns once the server
    // has carried out every earlier request: the pixels are in the frame buffer.
#ifdef PERCEPTION_HAVE_XCB
    if (xcb_connection_t* connection =
            m_box.isVisible() && !m_box.m_inPaintHandler ? xcbConnection() : nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
}

TPaintBox::DrawAhead::DrawAhead(TPaintBox& box) : m_box(box) {
    m_box.ensureImage();
    m_box.m_ahead.image = m_box.m_image.copy();
    m_box.m_ahead.image.setDevicePixelRatio(m_box.m_image.devicePixelRatio());
    m_box.m_drawingAhead = true;
    m_box.m_canvas.setTarget(&m_box.m_ahead.image);
}

TPaintBox::DrawAhead::~DrawAhead() {
    m_box.m_drawingAhead = false;
    m_box.m_canvas.setTarget(&m_box.m_image);
    // The upload is the slow part; done now, showing the picture is one copy.
    m_box.prepare(m_box.m_ahead);
}

void TPaintBox::holdOnServer(Picture& picture) {
    if (!picture.server || !picture.server->Fits(*this, picture.image))
        prepare(picture);
}

void TPaintBox::prepare(Picture& picture) {
    picture.ready = false;
    if (!canShowByServer()) {
        picture.server.reset();
        return;
    }
    if (picture.server && picture.server->Fits(*this, picture.image))
        picture.server->Upload(picture.image);
    else
        picture.server = ServerPicture::Create(*this, picture.image);
}

TPaintBox::Picture& TPaintBox::blank() {
    ensureImage();
    if (m_blank.image.size() != m_image.size() ||
        m_blank.image.devicePixelRatio() != m_image.devicePixelRatio()) {
        m_blank.image = QImage(m_image.size(), QImage::Format_RGB32);
        m_blank.image.setDevicePixelRatio(m_image.devicePixelRatio());
        m_blank.image.fill(clBlack);
        m_blank.server.reset();
        m_blank.ready = false;
    }
    return m_blank;
}

TPaintBox::Clock::time_point TPaintBox::ShowBlank() {
    // What the blank's edge saw is noted once it is shown: nothing comes before it.
    if (const auto queued = std::exchange(m_queuedBlank, std::nullopt)) {
        std::optional<ServerPicture::Presented> presented;
        if (m_landedBlank)
            presented = ServerPicture::Presented{m_landedBlank->first, m_landedBlank->second};
        else
            presented = ServerPicture::AwaitPresented(*queued, m_queuedBlankDue + kFrameLockLate);
        m_landedBlank.reset();
        if (presented) {
            if (presented->msc > m_queuedBlankTarget)
                m_account.late = true;
            m_image = m_blank.image;
            m_lastShownByServer = true;
            m_lastPresentedLength = presented->ust - m_onsetUst;
            m_blankMsc = presented->msc;
            shown(m_blank);
            noteEdge();
            return m_lastShown;
        }
        m_account.late = true;
        leaveFrameLock(QStringLiteral("the blank was not presented within 100 ms of its frame"));
        // Black on black when it lands; only the next stimulus waits for it.
        m_strayBlanks.push_back(*queued);
    }
    // A stimulus given up on goes before the blank, not after it.
    settle(m_strayStimuli);
    const auto at = show(blank());
    noteEdge();
    return at;
}

void TPaintBox::BeginExposure(std::int64_t frames) {
    m_exposureFrames = std::max<std::int64_t>(frames, 1);
    m_account = {};
}

bool TPaintBox::InView() const {
    const QWindow* window = this->window()->windowHandle();
    return isVisible() && window && window->isExposed() &&
           !(this->window()->windowState() & Qt::WindowMinimized) &&
           !ServerPicture::FullyObscured(*this);
}

void TPaintBox::noteEdge() {
    if (!InView())
        m_account.hidden = true;
    if (ServerPicture::TakeConnectionFailure()) {
        // Said once, by the exposure's owner; frame lock needs the connection.
        m_account.connectionLost = true;
        m_frameLocked = false;
    }
}

void TPaintBox::takeLandedBlank() {
    if (!m_queuedBlank || m_landedBlank)
        return;
    if (const auto presented = ServerPicture::AwaitPresented(*m_queuedBlank, Clock::now())) {
        m_landedBlank = {presented->msc, presented->ust};
        m_image = m_blank.image;
    }
}

void TPaintBox::ReadyBlank() {
    Picture& picture = blank();
    picture.ready = false;
    if (!canShowByServer())
        return;
    holdOnServer(picture);
    if (picture.server) {
        workOutArea(picture);
        picture.server->Ready(*this);
        picture.ready = true;
    }
}

bool TPaintBox::canShowByServer() const {
    const QWindow* window = this->window()->windowHandle();
    return isVisible() && !m_inPaintHandler && window && window->isExposed() &&
           !ServerPicture::ConnectionFailed();
}

void TPaintBox::workOutArea(Picture& picture, const QImage& after) {
    if (picture.areaAgainst == after.cacheKey())
        return;
    picture.area = DifferingArea(after, picture.image);
    picture.areaAgainst = after.cacheKey();
}

TPaintBox::Clock::time_point TPaintBox::show(Picture& picture) {
    workOutArea(picture);
    const QRect area = picture.area;
    m_image = picture.image;
    m_lastShownByServer = false;
    if (picture.ready || canShowByServer()) {
        if (!picture.ready)
            holdOnServer(picture);
        if (picture.server) {
            // Only what changes: after a blank, both edges of an exposure
            // copy the same rectangle, the stimulus's.
            picture.server->Show(*this, area);
            m_lastSent = picture.server->LastSent();
            // A connection that failed showed nothing; the toolkit shows it.
            m_lastShownByServer = !ServerPicture::ConnectionFailed();
        }
    }
    picture.ready = false;
    if (m_lastShownByServer) {
        shown(picture);
    } else {
        {
            const FlushBatch batch(*this);
            m_batchRect = rect();
        }
        m_lastShown = Clock::now();
    }
    return m_lastShown;
}

void TPaintBox::shown(Picture& picture) {
    m_lastShown = Clock::now();
    // The blank that may follow needs to know what it covers; worked out
    // now, while nothing waits for it.
    if (&picture != &m_blank)
        workOutArea(blank());
    // The toolkit's own copy of the window still holds the old picture and
    // would bring it back when the window is uncovered; give it the new
    // one, later, since the pixels on screen do not change.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const FlushBatch batch(*this);
            flush(rect());
        },
        Qt::QueuedConnection);
}

bool TPaintBox::PresentOffered() const {
    return canShowByServer() && ServerPicture::PresentOffered(*this);
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> TPaintBox::ReportedRefresh() const {
    return canShowByServer() ? ServerPicture::ReportedRefresh(*this) : std::nullopt;
}

std::optional<std::chrono::nanoseconds> TPaintBox::MeasureFramePeriod() const {
    return canShowByServer() ? ServerPicture::MeasureFramePeriod(*this) : std::nullopt;
}

void TPaintBox::SetFrameLocked(bool on, std::chrono::nanoseconds framePeriod) {
    m_frameLocked = on && framePeriod.count() > 0;
    m_framePeriod = framePeriod;
    m_onsetMsc.reset();
    m_queuedBlank.reset();
    m_landedBlank.reset();
}

void TPaintBox::leaveFrameLock(const QString& why) {
    if (m_frameLocked && m_frameLockFailure.isEmpty())
        m_frameLockFailure = why;
    m_frameLocked = false;
}

QString TPaintBox::TakeFrameLockFailure() {
    return std::exchange(m_frameLockFailure, QString());
}

std::optional<std::chrono::nanoseconds> TPaintBox::LastPresentedLength() const {
    return m_lastPresentedLength;
}

void TPaintBox::settle(std::vector<std::uint32_t>& strays) {
    for (const std::uint32_t serial : std::exchange(strays, {}))
        ServerPicture::AwaitPresented(serial, Clock::now() + kFollowLate);
}

TPaintBox::Clock::time_point TPaintBox::ShowAhead() {
    settle(m_strayStimuli);
    settle(m_strayBlanks);
    noteEdge();
    m_onsetMsc.reset();
    m_queuedBlank.reset();
    m_landedBlank.reset();
    m_lastPresentedLength.reset();
    Picture& picture = m_ahead;
    if (!m_frameLocked || !canShowByServer()) {
        const auto at = show(picture);
        noteEdge();
        return at;
    }
    // Both edges at once: the blank covers what the stimulus changes.
    Picture& after = blank();
    holdOnServer(picture);
    holdOnServer(after);
    workOutArea(picture);
    workOutArea(after, picture.image);
    const auto frame =
        picture.server && after.server ? ServerPicture::CurrentFrame(*this) : std::nullopt;
    if (!frame) {
        leaveFrameLock(QStringLiteral("the X server did not tell its frame"));
        return ShowAhead();
    }
    const std::uint64_t onsetTarget = frame->msc + kLeadFrames;
    const std::uint64_t blankTarget = onsetTarget + std::uint64_t(m_exposureFrames);
    // Sent together, then checked with one round trip.
    const auto queuedOnset = picture.server->PresentOn(*this, picture.area, onsetTarget);
    const auto queuedEnd =
        queuedOnset ? after.server->PresentOn(*this, after.area, blankTarget) : std::nullopt;
    const bool onsetTaken = queuedOnset && ServerPicture::Taken(*queuedOnset);
    const bool endTaken = queuedEnd && ServerPicture::Taken(*queuedEnd);
    if (!onsetTaken || !endTaken) {
        if (onsetTaken)
            m_strayStimuli.push_back(queuedOnset->serial);
        if (endTaken)
            m_strayBlanks.push_back(queuedEnd->serial);
        leaveFrameLock(QStringLiteral("the X server did not take the exposure"));
        return ShowAhead();
    }
    const std::uint32_t onset = queuedOnset->serial, end = queuedEnd->serial;
    const auto due = frame->ust + std::int64_t(kLeadFrames) * m_framePeriod;
    auto presented = ServerPicture::AwaitPresented(onset, due + kFrameLockLate);
    if (!presented) {
        // The server still holds it and carries it out when it can; shown
        // another way meanwhile, the stimulus would come twice.
        m_account.late = true;
        leaveFrameLock(QStringLiteral("the stimulus was not presented within 100 ms of its frame"));
        presented = ServerPicture::AwaitPresented(onset, due + kFollowLate);
        if (!presented) {
            m_strayStimuli.push_back(onset);
            m_strayBlanks.push_back(end);
            const auto at = show(picture);
            noteEdge();
            return at;
        }
    }
    if (presented->msc > onsetTarget)
        m_account.late = true;
    m_image = picture.image;
    m_lastShownByServer = true;
    m_onsetMsc = presented->msc;
    m_onsetUst = presented->ust;
    m_queuedBlank = end;
    m_queuedBlankTarget = blankTarget;
    m_queuedBlankDue =
        presented->ust +
        std::int64_t(blankTarget - std::min(blankTarget, presented->msc)) * m_framePeriod;
    shown(picture);
    noteEdge();
    return m_lastShown;
}

void TPaintBox::flush(const QRect& logicalRect) {
    if (m_inPaintHandler || !isVisible())
        return;
    if (m_batchDepth > 0) {
        m_batchRect |= logicalRect;
        return;
    }
    m_flushing = true;
    m_flushRect = logicalRect;
    repaint(logicalRect);
    m_flushing = false;
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    ensureImage();
    if (m_flushing) {
        // A flush may carry along damage the window system reported meanwhile;
        // that part still needs the paint handler, so ask for it again.
        const QRegion pending = event->region().subtracted(m_flushRect);
        if (!pending.isEmpty())
            update(pending);
    } else if (OnPaint) {
        // A blank already on screen is not to be painted over with the stimulus.
        takeLandedBlank();
        m_canvas.Font = PaintFont;
        m_canvas.Brush.Color = Color;
        m_inPaintHandler = true;
        OnPaint();
        m_inPaintHandler = false;
    }
    QPainter p(this);
    for (const QRect& r : event->region())
        p.drawImage(r, m_image,
                    QRectF(QPointF(r.topLeft()) * m_image.devicePixelRatio(),
                           QSizeF(r.size()) * m_image.devicePixelRatio()));
}

void TPaintBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ensureImage();
}

bool TPaintBox::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        ensureImage();
        update();
    }
    return QWidget::event(event);
}
