#pragma once

#include <cstdint>
#include <vector>

struct xcb_connection_t;

// The X connection pictures go through, one of the presenter's own beside
// the toolkit's: on the toolkit's, every reply is read by its event thread and
// handed on, so the moment a picture is known to be on screen would wait for
// that thread too, late whenever the machine is busy. On this one the
// presenting thread reads its replies itself.
//
// Made on first use to the toolkit's display; none off X11. Once it has
// failed (the server closed it, or it broke) nothing goes through it again
// unless it is made anew (Renew()).
class PresentingConnection {
public:
    PresentingConnection() = default;
    ~PresentingConnection();
    PresentingConnection(const PresentingConnection&) = delete;
    PresentingConnection& operator=(const PresentingConnection&) = delete;

    // The working connection, made if there is none yet; none off X11 or
    // once it has failed.
    xcb_connection_t* Get();
    // The connection as it is, working or not, without making one.
    xcb_connection_t* Raw() const { return m_connection; }
    // Whether the connection, once made, has failed since.
    bool Failed() const;
    // True once: the first time it is asked after the connection failed.
    bool TakeFailure();
    // Drops the connection (with everything the server kept for it) and makes
    // a new one; what was made on the old one is to be made again.
    void Renew();
    // Counts the connections made: a resource made while it held another
    // value belongs to a connection that is gone.
    std::uint64_t Generation() const { return m_generation; }

    // Whether the server last reported the window fully covered by others
    // (it does so only where no compositing manager redirects windows). The
    // window is watched from the first time it is asked for or Watch()ed.
    bool FullyObscured(std::uint32_t window);
    void Watch(std::uint32_t window);
    // Takes the events that came in: visibility ones are kept, the rest let go.
    void TakeEvents();

private:
    xcb_connection_t* m_connection = nullptr;
    std::uint64_t m_generation = 0;
    bool m_told = false;
    bool m_refused = false;
    std::vector<std::uint32_t> m_watched;
    std::vector<std::uint32_t> m_obscured;
};
