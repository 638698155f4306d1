/*
 * Asks the X server about its screens and about itself, each question being a request whose reply
 * is waited for. RefreshAt() goes from a window to its root, from there to the RandR controller
 * showing a given pixel, and from that controller's mode to a refresh rate kept as a fraction.
 * ProbeDisplayStack() opens a connection for itself, collects the server's identity, the signs of
 * Xwayland and the compositor's window, and closes it again. A missing reply is not an error here:
 * the answer is left empty or the item is passed over.
 */
#include "present/RefreshProbe.h"

#include "platform/QtDisplay.h"

#include <QGuiApplication>
#include <QRect>

#ifdef PERCEPTION_HAVE_XCB
#include <xcb/xcb.h>
#ifdef PERCEPTION_HAVE_XCB_PRESENT
#include <xcb/randr.h>
#endif
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {
#ifdef PERCEPTION_HAVE_XCB
// XCB hands out replies from malloc, so they go back through free. A null reply makes an owner
// that tests false, which is how the callers notice a failed request.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> Owned<Reply> own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* c, const std::string& name) {
    const auto reply = own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string windowName(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    // The UTF-8 name is tried first, then the older Latin-1 one. A property that is missing or of
    // another type comes back with no value, so the loop moves on. The length of 256 counts 32-bit
    // units, so at most 1024 bytes of a name are read.
    for (const auto& [property, type] :
         {std::pair{atom(c, "_NET_WM_NAME"), utf8},
          std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
        const auto reply = own(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, type, 0, 256), nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               std::size_t(xcb_get_property_value_length(reply.get())));
    }
    return {};
}

#ifdef PERCEPTION_HAVE_XCB_PRESENT
// The screen's outputs and modes as they are now, asked once for each question.
Owned<xcb_randr_get_screen_resources_current_reply_t> resourcesOf(xcb_connection_t* c,
                                                                  xcb_window_t root) {
    // A request to an extension the server lacks would shut the whole connection down, so its
    // presence is checked first.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return own<xcb_randr_get_screen_resources_current_reply_t>(nullptr);
    // The request below belongs to RandR 1.3, so that version is announced before it is used. It
    // returns the configuration the server already knows, without probing the outputs anew, which
    // can take long.
    const auto version =
        own(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 3), nullptr));
    if (!version)
        return own<xcb_randr_get_screen_resources_current_reply_t>(nullptr);
    return own(xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, root), nullptr));
}
#endif

// Xwayland names its outputs XWAYLAND0, XWAYLAND1, ...
bool xwaylandOutputs(xcb_connection_t* c, xcb_window_t root) {
#ifdef PERCEPTION_HAVE_XCB_PRESENT
    const auto resources = resourcesOf(c, root);
    if (!resources)
        return false;
    const xcb_randr_output_t* outputs =
        xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int n = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < n; ++i) {
        const auto info = own(xcb_randr_get_output_info_reply(
            c, xcb_randr_get_output_info(c, outputs[i], resources->config_timestamp), nullptr));
        if (!info)
            continue;
        // The name in the reply has no terminating zero, so its length must be passed along.
        const std::string name(
            reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
            std::size_t(xcb_randr_get_output_info_name_length(info.get())));
        if (name.starts_with("XWAYLAND"))
            return true;
    }
#else
    (void)c;
    (void)root;
#endif
    return false;
}
#endif
} // namespace

namespace RefreshProbe {

std::optional<std::pair<std::uint64_t, std::uint64_t>>
RefreshAt(xcb_connection_t* c, std::uint32_t window, QPoint pixel) {
#ifdef PERCEPTION_HAVE_XCB_PRESENT
    if (!c)
        return std::nullopt;
    const auto geometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        return std::nullopt;
    const auto resources = resourcesOf(c, geometry->root);
    if (!resources)
        return std::nullopt;
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
    const xcb_randr_mode_info_t* modes =
        xcb_randr_get_screen_resources_current_modes(resources.get());
    const int modeCount = xcb_randr_get_screen_resources_current_modes_length(resources.get());
    for (int i = 0; i < xcb_randr_get_screen_resources_current_crtcs_length(resources.get()); ++i) {
        const auto crtc = own(xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, crtcs[i], resources->config_timestamp), nullptr));
        // A controller that is switched off has no mode. The right and bottom edges are exclusive:
        // one at x 0 and 1920 wide holds pixels 0 to 1919, and pixel 1920 belongs to its
        // neighbour.
        if (!crtc || crtc->mode == XCB_NONE ||
            !QRect(crtc->x, crtc->y, crtc->width, crtc->height).contains(pixel))
            continue;
        for (int m = 0; m < modeCount; ++m)
            if (modes[m].id == crtc->mode && modes[m].dot_clock && modes[m].htotal &&
                modes[m].vtotal) {
                // The rate is the pixel clock over all pixels of a frame, blanking included:
                // 148500000 / (2200 * 1125) is 60. Interlaced, a clock of 74250000 over half of
                // that, 1237500, is again 60. The product is taken in 64 bits so that it cannot
                // overflow.
                auto perFrame = std::uint64_t(modes[m].htotal) * modes[m].vtotal;
                // Interlaced modes show two fields a frame; a doubled scan, half.
                if (modes[m].mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE)
                    perFrame /= 2;
                if (modes[m].mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN)
                    perFrame *= 2;
                return std::make_pair(std::uint64_t(modes[m].dot_clock), perFrame);
            }
        // The first controller showing the pixel decides; if its mode gives no rate, others
        // showing the same pixel are not tried.
        return std::nullopt;
    }
#else
    (void)c;
    (void)window;
    (void)pixel;
#endif
    return std::nullopt;
}

} // namespace RefreshProbe

DisplayStack ProbeDisplayStack() {
    DisplayStack stack;
    stack.platform = QGuiApplication::platformName().toStdString();
#ifdef PERCEPTION_HAVE_XCB
    // On other platforms only the platform's name is filled in.
    if (stack.platform != "xcb")
        return stack;
    int screenNumber = 0;
    xcb_connection_t* c = QtDisplay::Connect(&screenNumber);
    if (!c)
        return stack;
    const xcb_setup_t* setup = xcb_get_setup(c);
    stack.x11 = true;
    // The vendor string lies in the setup data, which belongs to the connection and has no
    // terminating zero. It is copied by length, before the disconnect below.
    stack.vendor.assign(xcb_setup_vendor(setup), std::size_t(xcb_setup_vendor_length(setup)));
    stack.release = setup->release_number;
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    stack.xwayland = xwaylandOutputs(c, root);
    // A compositing manager owns a selection named after its screen, _NET_WM_CM_S0 for screen 0;
    // no owner means none is running there.
    const xcb_atom_t selection = atom(c, "_NET_WM_CM_S" + std::to_string(screenNumber));
    const auto owner =
        own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (owner && owner->owner != XCB_WINDOW_NONE) {
        char id[32];
        std::snprintf(id, sizeof id, "window 0x%x", unsigned(owner->owner));
        const std::string name = windowName(c, owner->owner);
        // Reads as window 0x400001 "name", or just the window's number when it has no name.
        stack.compositor = name.empty() ? std::string(id) : std::string(id) + " \"" + name + "\"";
    }
    xcb_disconnect(c);
#endif
    return stack;
}
