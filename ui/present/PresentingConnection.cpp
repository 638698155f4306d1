/*
 * Opens the X connection on demand and keeps it until it is renewed or destroyed. Get() is the way
 * in for watching windows and reading events: it connects at the first call, remembers a refusal,
 * and hands out nothing while the connection carries an error. The list of watched windows
 * outlives a connection and is replayed onto the next one, while the list of covered windows is
 * built from one connection's events and starts empty with it. Nothing here is locked, so calls
 * must not overlap between threads.
 */
#include "present/PresentingConnection.h"

#include "platform/QtDisplay.h"

#ifdef PERCEPTION_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#endif

#ifdef PERCEPTION_HAVE_XCB

namespace {
// A connection the server closes must not end the program: writing to it then
// fails instead of raising SIGPIPE. Left alone where someone handles the signal.
void ignoreBrokenPipes() {
    struct sigaction pipe {};
    if (sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}
} // namespace

PresentingConnection::~PresentingConnection() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

xcb_connection_t* PresentingConnection::Get() {
    if (!m_connection) {
        if (m_refused)
            return nullptr;
        m_connection = QtDisplay::Connect();
        if (!m_connection) {
            // Off X11, or the server would not have it: asked no more.
            m_refused = true;
            return nullptr;
        }
        ++m_generation;
        ignoreBrokenPipes();
        m_obscured.clear();
        // The list is emptied before the replay because Watch() skips windows already listed and
        // appends to the same vector. Its own call to Get() ends at once, m_connection being set
        // by now.
        for (const std::uint32_t window : std::exchange(m_watched, {}))
            Watch(window);
    }
    return xcb_connection_has_error(m_connection) ? nullptr : m_connection;
}

bool PresentingConnection::Failed() const {
    return m_connection && xcb_connection_has_error(m_connection);
}

bool PresentingConnection::TakeFailure() {
    if (m_told || !Failed())
        return false;
    // Stays set until Renew(), so one failure is reported once.
    m_told = true;
    return true;
}

void PresentingConnection::Renew() {
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_refused = false;
    m_told = false;
    Get();
}

void PresentingConnection::Watch(std::uint32_t window) {
    if (std::find(m_watched.begin(), m_watched.end(), window) != m_watched.end())
        return;
    // Listed before connecting, so a window asked for while there is no connection is still
    // watched after a later Renew().
    m_watched.push_back(window);
    xcb_connection_t* c = Get();
    if (!c)
        return;
    // Whether the window is covered is told only as it changes; from now on.
    const std::uint32_t visibility = XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &visibility);
    xcb_flush(c);
}

void PresentingConnection::TakeEvents() {
    xcb_connection_t* c = Get();
    if (!c)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        if ((event->response_type & 0x7F) == XCB_VISIBILITY_NOTIFY) {
            const auto* v = reinterpret_cast<xcb_visibility_notify_event_t*>(event);
            // Dropped first in either case, so a window is listed at most once and leaves the list
            // as soon as any part of it shows.
            std::erase(m_obscured, v->window);
            if (v->state == XCB_VISIBILITY_FULLY_OBSCURED)
                m_obscured.push_back(v->window);
        }
        std::free(event);
    }
}

bool PresentingConnection::FullyObscured(std::uint32_t window) {
    if (!Get())
        return false;
    Watch(window);
    TakeEvents();
    return std::find(m_obscured.begin(), m_obscured.end(), window) != m_obscured.end();
}

#else

PresentingConnection::~PresentingConnection() = default;
xcb_connection_t* PresentingConnection::Get() {
    return nullptr;
}
bool PresentingConnection::Failed() const {
    return false;
}
bool PresentingConnection::TakeFailure() {
    return false;
}
void PresentingConnection::Renew() {}
void PresentingConnection::Watch(std::uint32_t) {}
void PresentingConnection::TakeEvents() {}
bool PresentingConnection::FullyObscured(std::uint32_t) {
    return false;
}

#endif
