// Looks at an X window the way the X server holds it (GetImage), where no
// screen file is at hand (Xorg, Xwayland).
//
//   xcb_shot WINDOW png FILE [x y w h]   the window (or a part) as a PNG
//   xcb_shot WINDOW pixel x y [x y ...]  colour of each point, RRGGBB per line
//   xcb_shot WINDOW focus                tells the window it has the keyboard
//                                        focus (a sent FocusIn), where no window
//                                        manager or compositor will give it
//
// WINDOW is an id (decimal or 0x...) as xdotool prints it, or "root".
#include <QImage>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "xcb_shot: %s\n", why.c_str());
    std::exit(2);
}

int number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 0);
    if (!*text || *end)
        fail(std::string("not a number: ") + text);
    return int(value);
}

QImage grab(xcb_connection_t* c, xcb_window_t window, int x, int y, int w, int h) {
    xcb_generic_error_t* error = nullptr;
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, std::int16_t(x),
                                          std::int16_t(y), std::uint16_t(w), std::uint16_t(h), ~0u),
                            &error),
        &std::free);
    if (!reply) {
        std::free(error);
        fail("GetImage failed (window not viewable, or the rectangle outside it)");
    }
    if (reply->depth != 24 && reply->depth != 32)
        fail("only 24-bit windows are read");
    const auto* data = xcb_get_image_data(reply.get());
    QImage image(data, w, h, w * 4, QImage::Format_RGB32);
    return image.copy();
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        fail("usage: xcb_shot WINDOW png FILE [x y w h] | WINDOW pixel x y [x y ...]");
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        fail("cannot connect to the X server");
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const std::string target = argv[1];
    const xcb_window_t window =
        target == "root" ? screens.data->root : xcb_window_t(number(argv[1]));
    const auto geometry = std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)>(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry)
        fail("no such window: " + target);
    const std::string mode = argv[2];
    if (mode == "png" && (argc == 4 || argc == 8)) {
        // The part of the window on the screen: GetImage reads no further.
        const auto at = std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)>(
            xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, window, screens.data->root, 0, 0), nullptr),
            &std::free);
        const int left = at && at->dst_x < 0 ? -at->dst_x : 0;
        const int top = at && at->dst_y < 0 ? -at->dst_y : 0;
        int x = left, y = top, w = geometry->width - left, h = geometry->height - top;
        if (argc == 8) {
            x = number(argv[4]);
            y = number(argv[5]);
            w = number(argv[6]);
            h = number(argv[7]);
        }
        if (!grab(c, window, x, y, w, h).save(QString::fromLocal8Bit(argv[3]), "PNG"))
            fail(std::string("cannot write ") + argv[3]);
    } else if (mode == "focus" && argc == 3) {
        xcb_focus_in_event_t event{};
        event.response_type = XCB_FOCUS_IN;
        event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        event.event = window;
        event.mode = XCB_NOTIFY_MODE_NORMAL;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_FOCUS_CHANGE,
                       reinterpret_cast<const char*>(&event));
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    } else if (mode == "pixel" && argc >= 5 && argc % 2 == 1) {
        for (int i = 3; i + 1 < argc; i += 2) {
            const QRgb rgb =
                grab(c, window, number(argv[i]), number(argv[i + 1]), 1, 1).pixel(0, 0);
            std::printf("%06X\n", unsigned(rgb & 0xFFFFFFu));
        }
    } else {
        fail("usage: xcb_shot WINDOW png FILE [x y w h] | WINDOW pixel x y [x y ...] | WINDOW "
             "focus");
    }
    xcb_disconnect(c);
    return 0;
}
