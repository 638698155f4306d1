// How long a stimulus is really on screen, as a person's eye would see it, and
// how close the program comes to what this machine allows at all.
//
// The benchmark starts an Xvfb whose screen is a memory-mapped XWD file, builds
// the program's real main window on it (X11 platform) and runs trials through the
// window's own handlers. A "virtual photodiode" thread polls one pixel in that
// file in a tight loop and takes, for every trial, the time from the first
// sample showing the lit colour to the first sample showing black again.
//
// Three presenters take turns, trial by trial, in the same run:
// - the program, with its precise timer;
// - the program with Qt's coarse timer, the baseline;
// - the floor: a minimal presenter of the benchmark's own, straight on xcb in a
//   window of its own (a filled rectangle, a round trip, an absolute sleep on
//   the monotonic clock with the last 0.3 ms spun, the black rectangle and a
//   round trip). What is left above it is the program's.
// Every exposure step 1..18 is measured several times by each, first on an
// idle machine, then with every core busy.
//
// The photodiode is the instrument, not the program: it gets a core of its own
// and nothing else runs there, so a busy machine delays the program (and the X
// server) but not the measurement. The load is one spinning thread pinned to
// each other core, run twice: at nice 19, other work in the background; then
// at nice 0, work as urgent as the program's own, with which the program and
// the X server share the processors a scheduler tick at a time.

#include "app/TfmForm.h"
#include "platform/Fonts.h"
#include "platform/PaintBox.h"
#include "platform/ThreadPriority.h"
#include "platform/Timer.h"
#include "results/Journal.h"
#include "trial/FrameLock.h"
#include "trial/Presentation.h"
#include "trial/Stimulus.h"

#include <QApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/present.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// The X server and its frame buffer file go, however the benchmark ends.
pid_t serverPid = -1;
char serverDir[64] = "";
char serverFile[96] = "";

void stopServer() {
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
        serverPid = -1;
    }
    if (serverFile[0])
        unlink(serverFile);
    if (serverDir[0])
        rmdir(serverDir);
    serverFile[0] = serverDir[0] = '\0';
}

extern "C" void onSignal(int signal) {
    stopServer();
    _exit(128 + signal);
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "exposure_bench: %s\n", why.c_str());
    stopServer();
    std::exit(EXIT_FAILURE);
}

// ---- CPUs -------------------------------------------------------------------

std::vector<int> allowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        fail("sched_getaffinity failed");
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    return cpus;
}

void pinCallingThread(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        fail("sched_setaffinity failed");
}

// ---- Xvfb ---------------------------------------------------------------------

struct Xvfb {
    int display = -1;

    void start(int width, int height, int fakeFps = 0) {
        // In memory: a frame buffer file on disk would be written back now
        // and then, and the server stalls on its pages meanwhile.
        std::snprintf(serverDir, sizeof serverDir, "/dev/shm/exposure_bench.XXXXXX");
        if (!mkdtemp(serverDir)) {
            std::snprintf(serverDir, sizeof serverDir, "/tmp/exposure_bench.XXXXXX");
            if (!mkdtemp(serverDir)) {
                serverDir[0] = '\0';
                fail("cannot make a temporary directory");
            }
        }
        std::snprintf(serverFile, sizeof serverFile, "%s/Xvfb_screen0", serverDir);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(signal, onSignal);
        int fds[2];
        if (pipe(fds) != 0)
            fail("pipe failed");
        serverPid = fork();
        if (serverPid < 0)
            fail("fork failed");
        if (serverPid == 0) {
            // The server goes with the benchmark, even if it is killed outright.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            const std::string fps = std::to_string(fakeFps);
            if (fakeFps > 0)
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                       "-fbdir", serverDir, "-nolisten", "tcp", "-noreset", "-fakescreenfps",
                       fps.c_str(), nullptr);
            else
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                       "-fbdir", serverDir, "-nolisten", "tcp", "-noreset", nullptr);
            std::perror("exposure_bench: cannot run Xvfb");
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            fail("Xvfb did not start (is it installed?)");
        display = std::stoi(number);
    }

    std::string frameBufferFile() const { return serverFile; }

    ~Xvfb() { stopServer(); }
};

// The screen as Xvfb keeps it: an XWD file, header and colour map first.
struct FrameBuffer {
    const std::uint8_t* base = nullptr;
    std::size_t size = 0;
    std::size_t pixelOffset = 0;
    std::uint32_t bytesPerLine = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    void map(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0)
            fail("cannot open " + path);
        struct stat st;
        fstat(fd, &st);
        size = std::size_t(st.st_size);
        void* p = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        close(fd);
        if (p == MAP_FAILED)
            fail("cannot map " + path);
        base = static_cast<const std::uint8_t*>(p);

        // XWDFileHeader: 25 CARD32, written most significant byte first.
        const auto field = [&](int index) {
            const std::uint8_t* b = base + 4 * index;
            return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
                   std::uint32_t(b[2]) << 8 | b[3];
        };
        constexpr int kHeaderSize = 0, kFileVersion = 1, kWidth = 4, kHeight = 5,
                      kBitsPerPixel = 11, kBytesPerLine = 12, kColours = 19;
        if (size < 100 || field(kFileVersion) != 7)
            fail("not an XWD frame buffer: " + path);
        constexpr std::size_t kXwdColourSize = 12;
        pixelOffset = field(kHeaderSize) + field(kColours) * kXwdColourSize;
        bytesPerLine = field(kBytesPerLine);
        bitsPerPixel = field(kBitsPerPixel);
        width = field(kWidth);
        height = field(kHeight);
        if (bitsPerPixel != 32)
            fail("expected 32 bits per pixel");
        if (pixelOffset + std::size_t(bytesPerLine) * height > size)
            fail("frame buffer smaller than its header says");
    }

    const volatile std::uint32_t* at(int x, int y) const {
        if (x < 0 || y < 0 || std::uint32_t(x) >= width || std::uint32_t(y) >= height)
            fail("the photodiode's pixel is off screen");
        return reinterpret_cast<const volatile std::uint32_t*>(
            base + pixelOffset + std::size_t(y) * bytesPerLine + std::size_t(x) * 4);
    }

    ~FrameBuffer() {
        if (base)
            munmap(const_cast<std::uint8_t*>(base), size);
    }
};

// ---- the instrument and the load ----------------------------------------------

// One exposure as the photodiode saw it, and how far apart its samples were
// around the two edges: a gap there is the instrument's own uncertainty.
struct Sighting {
    double exposureMs = 0;
    double edgeGapMs = 0; // the longer of the gaps before the onset and the blank were seen
};

class Photodiode {
public:
    explicit Photodiode(std::optional<int> cpu) {
        m_thread = std::thread([this, cpu] {
            if (cpu)
                pinCallingThread({*cpu});
            run();
        });
    }
    ~Photodiode() {
        m_stop = true;
        m_thread.join();
    }

    // Looks at another pixel from now on; only between exposures.
    void watch(const volatile std::uint32_t* pixel, std::uint32_t lit) {
        m_lit.store(lit);
        m_pixel.store(pixel);
        const unsigned asked = m_watchAsked.fetch_add(1) + 1;
        while (m_watchTaken.load() != asked)
            std::this_thread::yield();
    }
    unsigned count() const { return m_count.load(); }
    Sighting last() {
        std::lock_guard lock(m_mutex);
        return m_sightings.back();
    }
    std::uint32_t current() const { return *m_pixel.load() & 0xFFFFFFu; }

    // The polling gaps since the last reset: the largest, and how many exceeded 50 us.
    void resetGaps() { m_resetGaps = true; }
    double largestGapMs() const { return m_largestGapNs.load() / 1e6; }
    unsigned gapsOver50us() const { return m_gapsOver50us.load(); }

private:
    void run() {
        bool on = false;
        Clock::time_point onset;
        Clock::time_point previous = Clock::now();
        std::int64_t onsetGap = 0;
        const volatile std::uint32_t* pixel = nullptr;
        std::uint32_t lit = 0;
        while (!m_stop.load(std::memory_order_relaxed)) {
            if (const unsigned asked = m_watchAsked.load(std::memory_order_relaxed);
                asked != m_watchTaken.load(std::memory_order_relaxed)) {
                pixel = m_pixel.load();
                lit = m_lit.load();
                on = false;
                m_watchTaken.store(asked);
            }
            if (!pixel) {
                previous = Clock::now();
                continue;
            }
            const std::uint32_t v = *pixel & 0xFFFFFFu;
            const Clock::time_point now = Clock::now();
            const std::int64_t gap = (now - previous).count();
            previous = now;
            if (m_resetGaps.exchange(false, std::memory_order_relaxed)) {
                m_largestGapNs = 0;
                m_gapsOver50us = 0;
            } else {
                if (gap > m_largestGapNs.load(std::memory_order_relaxed))
                    m_largestGapNs.store(gap, std::memory_order_relaxed);
                if (gap > 50'000)
                    m_gapsOver50us.fetch_add(1, std::memory_order_relaxed);
            }
            if (!on && v == lit) {
                on = true;
                onset = now;
                onsetGap = gap;
            } else if (on && v == 0) {
                on = false;
                {
                    std::lock_guard lock(m_mutex);
                    m_sightings.push_back({Ms(now - onset).count(), std::max(onsetGap, gap) / 1e6});
                }
                m_count.fetch_add(1);
            }
        }
    }

    std::atomic<const volatile std::uint32_t*> m_pixel{nullptr};
    std::atomic<std::uint32_t> m_lit{0};
    std::atomic<unsigned> m_watchAsked{0};
    std::atomic<unsigned> m_watchTaken{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_resetGaps{false};
    std::atomic<std::int64_t> m_largestGapNs{0};
    std::atomic<unsigned> m_gapsOver50us{0};
    std::atomic<unsigned> m_count{0};
    std::mutex m_mutex;
    std::vector<Sighting> m_sightings;
    std::thread m_thread;
};

// One spinning thread per given CPU; stops when asked or, whatever happens to
// the benchmark, after a time limit.
class CpuLoad {
public:
    CpuLoad(const std::vector<int>& cpus, int nice, std::chrono::seconds limit) {
        const auto until = Clock::now() + limit;
        for (int cpu : cpus)
            m_threads.emplace_back([this, cpu, nice, until] {
                pinCallingThread({cpu});
                setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), nice);
                std::uint64_t x = 1;
                while (!m_stop.load(std::memory_order_relaxed) && Clock::now() < until)
                    for (int i = 0; i < 10000; ++i)
                        x = x * 6364136223846793005u + 1442695040888963407u;
                m_sink.fetch_add(x, std::memory_order_relaxed);
            });
    }
    ~CpuLoad() {
        m_stop = true;
        for (auto& t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_sink{0};
    std::vector<std::thread> m_threads;
};

// ---- the floor: a presenter straight on xcb ------------------------------------

class FloorPresenter {
public:
    // A window of its own at (x, y) on the screen, away from the program's.
    FloorPresenter(const std::string& display, int x, int y, int width, int height)
        : m_width(std::uint16_t(width)), m_height(std::uint16_t(height)) {
        m_c = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_c))
            fail("the floor presenter cannot connect to " + display);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const std::uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, std::int16_t(x),
                          std::int16_t(y), m_width, m_height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                          values);
        m_lit = xcb_generate_id(m_c);
        m_dark = xcb_generate_id(m_c);
        const std::uint32_t white[] = {screen->white_pixel, 0};
        const std::uint32_t black[] = {screen->black_pixel, 0};
        xcb_create_gc(m_c, m_lit, m_window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, white);
        xcb_create_gc(m_c, m_dark, m_window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, black);
        xcb_map_window(m_c, m_window);
        fill(m_dark);
        roundTrip();
    }
    ~FloorPresenter() { xcb_disconnect(m_c); }

    // One exposure of the given length.
    void present(std::chrono::milliseconds exposure) {
        fill(m_lit);
        roundTrip();
        const auto deadline = Clock::now() + exposure;
        const auto sleepEnd = deadline - std::chrono::microseconds(300);
        const auto since = sleepEnd.time_since_epoch();
        const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
        const timespec until{time_t(seconds.count()),
                             long(std::chrono::nanoseconds(since - seconds).count())};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
        while (Clock::now() < deadline) {
        }
        fill(m_dark);
        roundTrip();
    }

private:
    void fill(xcb_gcontext_t gc) {
        const xcb_rectangle_t all{0, 0, m_width, m_height};
        xcb_poly_fill_rectangle(m_c, m_window, gc, 1, &all);
    }
    void roundTrip() {
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_gcontext_t m_lit = 0, m_dark = 0;
    std::uint16_t m_width, m_height;
};

// ---- trials -------------------------------------------------------------------

void settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// "journal": the program with each trial's line written to its journal, as
// an answer writes it, after the blank.
enum class Presenter { Program, ProgramNotRaised, Coarse, Floor, ProgramJournal };

const char* nameOf(Presenter p) {
    switch (p) {
    case Presenter::Program:
        return "program";
    case Presenter::ProgramNotRaised:
        return "not raised";
    case Presenter::Coarse:
        return "coarse";
    case Presenter::Floor:
        return "floor";
    case Presenter::ProgramJournal:
        return "journal";
    }
    return "?";
}

struct Trial {
    double errorMs = 0;   // measured minus nominal
    double edgeGapMs = 0; // the photodiode's gap at the edges
    double ownMs = 0;     // the program's own account of the exposure (0 for the floor)
    double measuredMs = 0;
    // Where the program's time went: how late the blank was written after its
    // deadline, and how long each edge's round trip took.
    double blankLateMs = 0, onsetReplyMs = 0, blankReplyMs = 0;
};

struct Bench {
    TfmForm& f;
    Photodiode& diode;
    FloorPresenter& floor;
    const volatile std::uint32_t* programPixel;
    const volatile std::uint32_t* floorPixel;
    std::uint32_t lit;
    QEventLoop* waiting = nullptr;

    Bench(TfmForm& form, Photodiode& d, FloorPresenter& fl, const volatile std::uint32_t* pp,
          const volatile std::uint32_t* fp, std::uint32_t litColour)
        : f(form), diode(d), floor(fl), programPixel(pp), floorPixel(fp), lit(litColour) {
        auto handler = f.controller().timer().OnTimer;
        f.controller().timer().OnTimer = [this, handler] {
            handler();
            if (waiting)
                waiting->quit();
        };
    }

    Trial trial(int step, Presenter who) {
        const double nominal = step * kTimerTickMs;
        diode.watch(who == Presenter::Floor ? floorPixel : programPixel, lit);
        const unsigned before = diode.count();
        double own = 0, onsetReply = 0, blankLate = 0, blankReply = 0;
        if (who == Presenter::Floor) {
            floor.present(std::chrono::milliseconds(step * kTimerTickMs));
        } else {
            f.controller().timer().setTimerType(who == Presenter::Coarse ? Qt::CoarseTimer
                                                                         : Qt::PreciseTimer);
            ThreadPriority::SetEnabled(who != Presenter::ProgramNotRaised);
            f.controller().state().ExposureStep = std::int16_t(step);
            QEventLoop loop;
            waiting = &loop;
            f.btOk3Click();
            const auto onset = f.workArea().box().LastShown();
            onsetReply = Ms(onset - f.workArea().box().LastSent()).count();
            if (f.controller().timer().Enabled())
                loop.exec();
            waiting = nullptr;
            own = Ms(f.workArea().box().LastShown() - onset).count();
            blankLate = Ms(f.workArea().box().LastSent() - onset).count() - nominal;
            blankReply = Ms(f.workArea().box().LastShown() - f.workArea().box().LastSent()).count();
            if (!f.workArea().box().LastShownByServer())
                fail("the program's pictures did not go to the X server");
        }
        const auto giveUp = Clock::now() + std::chrono::seconds(2);
        while (diode.count() == before) {
            if (Clock::now() > giveUp)
                fail(std::string("the photodiode saw no exposure of the ") + nameOf(who));
            QCoreApplication::processEvents();
        }
        if (who == Presenter::ProgramJournal)
            JournalAnswer(f.controller().journal(), f.controller().state(), QStringLiteral("0000"),
                          false);
        if (who != Presenter::Floor) {
            // Back to "Провести опыт ?" as the scoring would leave it.
            f.controller().EnterState(FlowState::Ready);
        }
        settle(15);
        const Sighting seen = diode.last();
        return {seen.exposureMs - nominal,
                seen.edgeGapMs,
                own,
                seen.exposureMs,
                blankLate,
                onsetReply,
                blankReply};
    }
};

// ---- figures -------------------------------------------------------------------

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const auto i = std::size_t(at);
    return i + 1 < v.size() ? v[i] + (v[i + 1] - v[i]) * (at - double(i)) : v.back();
}

struct Figures {
    double median = 0; // of the signed error
    double p95 = 0;    // of the error's magnitude
    double worst = 0;  // the signed error of largest magnitude
    std::size_t n = 0;
};

// Trials whose edges the photodiode saw with a gap over this are left out of
// the worst case: the machine, not the presenter, made them uncertain.
constexpr double kCleanGapMs = 0.5;

Figures figuresOf(const std::vector<Trial>& trials, bool cleanOnly = false) {
    std::vector<double> errors, magnitudes;
    for (const Trial& t : trials)
        if (!cleanOnly || t.edgeGapMs <= kCleanGapMs) {
            errors.push_back(t.errorMs);
            magnitudes.push_back(std::abs(t.errorMs));
        }
    Figures r;
    r.n = errors.size();
    if (errors.empty())
        return r;
    r.median = quantile(errors, 0.5);
    r.p95 = quantile(magnitudes, 0.95);
    r.worst = *std::max_element(errors.begin(), errors.end(),
                                [](double a, double b) { return std::abs(a) < std::abs(b); });
    return r;
}

double ratio(double a, double b) {
    return a / std::max(std::abs(b), 1e-3);
}

constexpr int kWarmUpTrials = 3;

enum class Load { Idle, Background, Equal };

bool runPhase(Bench& bench, const char* title, Load load, int trials,
              const std::vector<Presenter>& presenters) {
    std::printf("\n%s: %d trials per step and presenter, interleaved\n", title, trials);
    for (int i = 0; i < kWarmUpTrials; ++i)
        for (Presenter p : presenters)
            bench.trial(1, p);
    bench.diode.resetGaps();

    std::printf("errors in ms (median, p95 of magnitude, worst)\n%4s %6s", "step", "nominal");
    for (Presenter p : presenters)
        std::printf(" | %-10s %7s %7s %7s", nameOf(p), "median", "p95", "worst");
    std::printf(" | program/floor p95 worst\n");

    std::map<Presenter, std::vector<Trial>> all;
    bool mediansMet = true;
    for (int step = 1; step <= kMaxExposureStep; ++step) {
        std::map<Presenter, std::vector<Trial>> measured;
        for (int t = 0; t < trials; ++t)
            for (Presenter p : presenters)
                measured[p].push_back(bench.trial(step, p));
        std::printf("%4d %6d", step, step * kTimerTickMs);
        for (Presenter p : presenters) {
            const Figures fig = figuresOf(measured[p]);
            std::printf(" | %-10s %+7.3f %7.3f %+7.3f", "", fig.median, fig.p95, fig.worst);
            all[p].insert(all[p].end(), measured[p].begin(), measured[p].end());
        }
        const Figures program = figuresOf(measured[Presenter::Program]);
        const Figures floor = figuresOf(measured[Presenter::Floor]);
        std::printf(" | %5.2f %5.2f\n", ratio(program.p95, floor.p95),
                    ratio(std::abs(program.worst), floor.worst));
        // Not more than 0.1 ms off beyond the floor's; below it is closer to nominal still.
        mediansMet = mediansMet && std::abs(program.median) <= std::abs(floor.median) + 0.1 &&
                     std::abs(program.median) <= 0.2;
        std::fflush(stdout);
    }

    std::printf("all steps:  ");
    for (Presenter p : presenters) {
        const Figures fig = figuresOf(all[p]);
        const Figures clean = figuresOf(all[p], true);
        const auto over = std::count_if(all[p].begin(), all[p].end(),
                                        [](const Trial& t) { return std::abs(t.errorMs) > 0.5; });
        std::printf(" %s median %+.3f p95 %.3f worst %+.3f (worst of %zu clean %+.3f), %zu over "
                    "0.5 ms;",
                    nameOf(p), fig.median, fig.p95, fig.worst, clean.n, clean.worst,
                    std::size_t(over));
    }
    // The program times both edges itself; how well that agrees with the eye.
    std::vector<double> ownDifference;
    for (const Trial& t : all[Presenter::Program])
        ownDifference.push_back(t.ownMs - t.measuredMs);
    std::printf("\nthe program's own account minus the photodiode's: median %+.3f ms, p95 of "
                "magnitude %.3f ms",
                quantile(ownDifference, 0.5),
                quantile(
                    [&] {
                        for (double& d : ownDifference)
                            d = std::abs(d);
                        return ownDifference;
                    }(),
                    0.95));
    for (const Presenter p : {Presenter::Program, Presenter::ProgramNotRaised})
        for (const Trial& t : all.count(p) ? all[p] : std::vector<Trial>{})
            if (std::abs(t.errorMs) > 0.5)
                std::printf("\n  %s outlier: error %+.3f ms; blank written %+.3f ms after its "
                            "deadline, round trips: onset %.3f ms, blank %.3f ms; edge gap %.3f ms",
                            nameOf(p), t.errorMs, t.blankLateMs, t.onsetReplyMs, t.blankReplyMs,
                            t.edgeGapMs);
    std::printf("\nphotodiode: largest polling gap %.3f ms, %u gaps over 50 us\n",
                bench.diode.largestGapMs(), bench.diode.gapsOver50us());

    const Figures program = figuresOf(all[Presenter::Program]);
    const Figures floor = figuresOf(all[Presenter::Floor]);
    const Figures coarse = figuresOf(all[Presenter::Coarse]);
    const Figures programClean = figuresOf(all[Presenter::Program], true);
    const Figures floorClean = figuresOf(all[Presenter::Floor], true);

    bool met = true;
    const auto target = [&](bool ok, const char* what) {
        std::printf("  %-62s %s\n", what, ok ? "met" : "NOT met");
        met = met && ok;
    };
    std::printf("targets (program against the floor in this run):\n");
    if (load != Load::Equal) {
        target(mediansMet, "per-step median at most 0.1 ms beyond the floor's, and 0.2 ms");
        char what[96];
        std::snprintf(what, sizeof what, "p95 %.3f ms <= floor's %.3f + 0.2 ms", program.p95,
                      floor.p95);
        target(program.p95 <= floor.p95 + 0.2, what);
    } else {
        char what[96];
        std::snprintf(what, sizeof what, "p95 %.3f ms <= 1.5 x floor's %.3f ms", program.p95,
                      floor.p95);
        target(program.p95 <= 1.5 * floor.p95, what);
    }
    {
        char what[96];
        std::snprintf(what, sizeof what, "worst %.3f ms <= floor's %.3f + 0.3 ms (clean edges)",
                      std::abs(programClean.worst), std::abs(floorClean.worst));
        target(std::abs(programClean.worst) <= std::abs(floorClean.worst) + 0.3, what);
        std::snprintf(what, sizeof what, "p95 %.1f x smaller than the coarse timer's (>= 20)",
                      ratio(coarse.p95, program.p95));
        target(coarse.p95 >= 20 * program.p95, what);
    }
    if (all.count(Presenter::ProgramJournal)) {
        const Figures journal = figuresOf(all[Presenter::ProgramJournal]);
        char what[112];
        std::snprintf(what, sizeof what, "journal on: median %+.3f, p95 %.3f ms; off: %+.3f, %.3f",
                      journal.median, journal.p95, program.median, program.p95);
        target(std::abs(journal.median - program.median) <= 0.02 &&
                   std::abs(journal.p95 - program.p95) <= 0.02,
               what);
    }
    if (all.count(Presenter::ProgramNotRaised)) {
        const Figures plain = figuresOf(all[Presenter::ProgramNotRaised]);
        std::printf("raised priority: p95 %.3f ms, worst %+.3f ms; not raised: p95 %.3f ms, "
                    "worst %+.3f ms\n",
                    program.p95, program.worst, plain.p95, plain.worst);
    }
    return met;
}

int intOption(int argc, char** argv, const char* name, int fallback);

// ---- frame-locked exposures on a simulated refresh -------------------------------

// Two pixels far apart in the stimulus window: when each lit up and went dark.
struct TwoPointSighting {
    double onset[2]{};
    double blank[2]{};
    // The photodiode's longest polling gap while each edge was under way: the
    // spread it sees between the pixels is uncertain by as much.
    double onsetGap = 0;
    double blankGap = 0;
};

class TwoPointPhotodiode {
public:
    TwoPointPhotodiode(const volatile std::uint32_t* a, const volatile std::uint32_t* b,
                       std::uint32_t lit, std::optional<int> cpu)
        : m_pixels{a, b}, m_lit(lit) {
        m_thread = std::thread([this, cpu] {
            if (cpu)
                pinCallingThread({*cpu});
            run();
        });
    }
    ~TwoPointPhotodiode() {
        m_stop = true;
        m_thread.join();
    }
    unsigned count() const { return m_count.load(); }
    TwoPointSighting last() {
        std::lock_guard lock(m_mutex);
        return m_sightings.back();
    }
    double largestGapMs() const { return m_largestGapNs.load() / 1e6; }

private:
    void run() {
        const auto origin = Clock::now();
        bool on[2]{false, false};
        TwoPointSighting current;
        double edgeGap = 0; // the longest polling gap while an edge was under way
        Clock::time_point previous = Clock::now();
        while (!m_stop.load(std::memory_order_relaxed)) {
            const std::uint32_t v[2]{*m_pixels[0] & 0xFFFFFFu, *m_pixels[1] & 0xFFFFFFu};
            const auto now = Clock::now();
            const double gap = Ms(now - previous).count();
            m_largestGapNs =
                std::max<std::int64_t>(m_largestGapNs.load(), (now - previous).count());
            previous = now;
            const double t = Ms(now - origin).count();
            bool changed = false;
            for (int i = 0; i < 2; ++i) {
                if (!on[i] && v[i] == m_lit) {
                    on[i] = changed = true;
                    current.onset[i] = t;
                } else if (on[i] && v[i] == 0) {
                    on[i] = false;
                    changed = true;
                    current.blank[i] = t;
                }
            }
            if (changed || on[0] != on[1])
                edgeGap = std::max(edgeGap, gap);
            if (!changed || on[0] != on[1])
                continue;
            // Both pixels agree again: an edge is complete.
            if (on[0]) {
                current.onsetGap = edgeGap;
            } else {
                current.blankGap = edgeGap;
                std::lock_guard lock(m_mutex);
                m_sightings.push_back(current);
                current = {};
                m_count.fetch_add(1);
            }
            edgeGap = 0;
        }
    }
    const volatile std::uint32_t* m_pixels[2];
    std::uint32_t m_lit;
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned> m_count{0};
    std::atomic<std::int64_t> m_largestGapNs{0};
    std::mutex m_mutex;
    std::vector<TwoPointSighting> m_sightings;
    std::thread m_thread;
};

// The frame-locked floor: a minimal Present client of the benchmark's own, in
// a window of its own, doing what the program does for an exposure: at the
// trial's start it asks the frame the screen is at, queues a white picture
// for two frames ahead and a black one for that frame plus the target frames,
// and waits for both completions. Its missed frames are what the machine and
// the X server allow at all.
class FramePresenter {
public:
    FramePresenter(const std::string& display, int x, int y, int width, int height) {
        m_c = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_c))
            fail("the frame-locked floor cannot connect to " + display);
        const xcb_query_extension_reply_t* present = xcb_get_extension_data(m_c, &xcb_present_id);
        if (!present || !present->present)
            fail("the X server offers no Present extension");
        std::free(xcb_present_query_version_reply(
            m_c,
            xcb_present_query_version(m_c, XCB_PRESENT_MAJOR_VERSION, XCB_PRESENT_MINOR_VERSION),
            nullptr));
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const std::uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, std::int16_t(x),
                          std::int16_t(y), std::uint16_t(width), std::uint16_t(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        for (auto [pixmap, colour] :
             {std::pair{&m_lit, screen->white_pixel}, std::pair{&m_dark, screen->black_pixel}}) {
            *pixmap = xcb_generate_id(m_c);
            xcb_create_pixmap(m_c, screen->root_depth, *pixmap, m_window, std::uint16_t(width),
                              std::uint16_t(height));
            const xcb_gcontext_t gc = xcb_generate_id(m_c);
            const std::uint32_t fill[] = {colour, 0};
            xcb_create_gc(m_c, gc, *pixmap, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, fill);
            const xcb_rectangle_t all{0, 0, std::uint16_t(width), std::uint16_t(height)};
            xcb_poly_fill_rectangle(m_c, *pixmap, gc, 1, &all);
            xcb_free_gc(m_c, gc);
        }
        const std::uint32_t eid = xcb_generate_id(m_c);
        xcb_present_select_input(m_c, eid, m_window, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
        m_events = xcb_register_for_special_xge(m_c, &xcb_present_id, eid, nullptr);
        xcb_map_window(m_c, m_window);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    ~FramePresenter() {
        xcb_unregister_for_special_event(m_c, m_events);
        xcb_disconnect(m_c);
    }

    struct Shown {
        std::uint64_t frames = 0; // from onset to blank by the frame counter
        double lengthMs = 0;      // by the completions' times
    };
    Shown present(std::int64_t frames) {
        const std::uint32_t now = ++m_serial;
        xcb_present_notify_msc(m_c, m_window, now, 0, 0, 0);
        const auto frame = await(now, XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC);
        const std::uint32_t onset = ++m_serial, blank = ++m_serial;
        presentOn(m_lit, onset, frame.msc + 2);
        presentOn(m_dark, blank, frame.msc + 2 + std::uint64_t(frames));
        const auto on = await(onset, XCB_PRESENT_COMPLETE_KIND_PIXMAP);
        const auto off = await(blank, XCB_PRESENT_COMPLETE_KIND_PIXMAP);
        return {off.msc - on.msc, double(off.ust - on.ust) / 1000.0};
    }

private:
    void presentOn(xcb_pixmap_t pixmap, std::uint32_t serial, std::uint64_t msc) {
        xcb_present_pixmap(m_c, m_window, pixmap, serial, XCB_NONE, XCB_NONE, 0, 0, XCB_NONE,
                           XCB_NONE, XCB_NONE, XCB_PRESENT_OPTION_NONE, msc, 0, 0, 0, nullptr);
    }
    struct Done {
        std::uint64_t msc = 0, ust = 0;
    };
    Done await(std::uint32_t serial, std::uint8_t kind) {
        xcb_flush(m_c);
        const auto giveUp = Clock::now() + std::chrono::seconds(5);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_special_event(m_c, m_events)) {
                const auto* e = reinterpret_cast<xcb_present_complete_notify_event_t*>(event);
                const bool complete =
                    reinterpret_cast<xcb_present_generic_event_t*>(event)->evtype ==
                    XCB_PRESENT_EVENT_COMPLETE_NOTIFY;
                if (complete)
                    m_done.push_back({e->serial, e->kind, {e->msc, e->ust}});
                std::free(event);
            }
            for (auto it = m_done.begin(); it != m_done.end(); ++it)
                if (it->serial == serial && it->kind == kind) {
                    const Done d = it->done;
                    m_done.erase(it);
                    return d;
                }
            if (Clock::now() > giveUp || xcb_connection_has_error(m_c))
                fail("the frame-locked floor's presentation did not complete");
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, 100);
        }
    }
    struct Received {
        std::uint32_t serial;
        std::uint8_t kind;
        Done done;
    };
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_pixmap_t m_lit = 0, m_dark = 0;
    xcb_special_event_t* m_events = nullptr;
    std::uint32_t m_serial = 0;
    std::vector<Received> m_done;
};

struct FrameTrial {
    std::int64_t frames = 0;
    double completionMs = 0; // as the completion events tell
    double photodiodeMs = 0; // as the first pixel showed it
    double skewMs = 0;       // the larger of the two edges' spread between the pixels
    bool skewClean = true;   // the photodiode polled without a gap over 50 us meanwhile
    bool missed = false;
};

bool runFrameLockedPhase(TfmForm& f, TwoPointPhotodiode& diode, FramePresenter& floor,
                         const char* title, int trials, int lastStep) {
    QEventLoop* waiting = nullptr;
    auto handler = f.controller().timer().OnTimer;
    f.controller().timer().OnTimer = [&waiting, handler] {
        handler();
        if (waiting)
            waiting->quit();
    };
    const double period = f.controller().state().FrameRate.periodMs();
    const auto trial = [&](int step) {
        f.controller().state().ExposureStep = std::int16_t(step);
        const unsigned before = diode.count();
        QEventLoop loop;
        waiting = &loop;
        f.btOk3Click();
        if (f.controller().timer().Enabled())
            loop.exec();
        waiting = nullptr;
        if (f.controller().state().Path != ExposurePath::FrameLocked)
            fail("the frame-locked path was left");
        const auto giveUp = Clock::now() + std::chrono::seconds(2);
        while (diode.count() == before) {
            if (Clock::now() > giveUp)
                fail("the photodiode saw no frame-locked exposure");
            QCoreApplication::processEvents();
        }
        f.controller().EnterState(FlowState::Ready);
        settle(15);
        const TwoPointSighting seen = diode.last();
        FrameTrial t;
        t.frames = f.controller().state().Exposures.back().frames;
        t.completionMs = f.controller().state().Exposures.back().lengthMs;
        t.photodiodeMs = seen.blank[0] - seen.onset[0];
        t.skewMs = std::max(std::abs(seen.onset[0] - seen.onset[1]),
                            std::abs(seen.blank[0] - seen.blank[1]));
        t.skewClean = std::max(seen.onsetGap, seen.blankGap) <= 0.05;
        t.missed = std::abs(t.completionMs - double(t.frames) * period) > period / 2;
        if (t.missed) {
            const auto [onsetMsc, blankMsc] = f.workArea().box().LastPresentedFrames();
            std::printf("  missed: step %d, %lld frames targeted, the blank came %lld frames after "
                        "the onset, %.3f ms by the completions, %.3f ms by the photodiode\n",
                        step, static_cast<long long>(t.frames),
                        static_cast<long long>(blankMsc - onsetMsc), t.completionMs,
                        t.photodiodeMs);
        }
        return t;
    };
    // The floor, right after each of the program's trials.
    const auto floorTrial = [&](int step) {
        const std::int64_t frames =
            TargetFrames(step * kTimerTickMs, f.controller().state().FrameRate);
        const FramePresenter::Shown shown = floor.present(frames);
        const bool missed = shown.frames != std::uint64_t(frames) ||
                            std::abs(shown.lengthMs - double(frames) * period) > period / 2;
        if (missed)
            std::printf("  floor missed: step %d, %lld frames targeted, the blank came %llu frames "
                        "after the onset, %.3f ms by the completions\n",
                        step, static_cast<long long>(frames),
                        static_cast<unsigned long long>(shown.frames), shown.lengthMs);
        settle(15);
        return missed;
    };
    std::printf("\n%s: %d trials per step each for the program and the floor, interleaved, "
                "%.3f Hz (%.3f ms a frame)\n",
                title, trials, f.controller().state().FrameRate.hertz(), period);
    for (int i = 0; i < kWarmUpTrials; ++i) {
        trial(1);
        floorTrial(1);
    }
    std::printf("lengths in ms, medians; skew: the largest spread of an edge between two pixels\n"
                "%4s %6s %6s %11s %11s %11s %9s %6s %6s\n",
                "step", "ms", "frames", "completion", "photodiode", "difference", "skew", "missed",
                "floor");
    bool agree = true;
    std::size_t missed = 0, floorMissed = 0, total = 0, uncertainSkews = 0;
    double worstSkew = 0;
    for (int step = 1; step <= lastStep; ++step) {
        std::vector<double> completion, photodiode, difference;
        std::size_t stepMissed = 0, stepFloorMissed = 0;
        double stepSkew = 0;
        std::int64_t frames = 0;
        for (int n = 0; n < trials; ++n) {
            const FrameTrial t = trial(step);
            frames = t.frames;
            completion.push_back(t.completionMs);
            photodiode.push_back(t.photodiodeMs);
            difference.push_back(t.completionMs - t.photodiodeMs);
            stepMissed += t.missed;
            stepFloorMissed += floorTrial(step);
            if (t.skewClean)
                stepSkew = std::max(stepSkew, t.skewMs);
            else
                ++uncertainSkews;
        }
        const double medianDifference = quantile(difference, 0.5);
        std::printf("%4d %6d %6lld %11.3f %11.3f %+11.3f %9.3f %6zu %6zu\n", step,
                    step * kTimerTickMs, static_cast<long long>(frames), quantile(completion, 0.5),
                    quantile(photodiode, 0.5), medianDifference, stepSkew, stepMissed,
                    stepFloorMissed);
        std::fflush(stdout);
        agree = agree && std::abs(medianDifference) <= 0.2;
        missed += stepMissed;
        floorMissed += stepFloorMissed;
        total += std::size_t(trials);
        worstSkew = std::max(worstSkew, stepSkew);
    }
    f.controller().timer().OnTimer = handler;
    std::printf("missed frames: %zu of %zu exposures; largest spread of an edge between the two "
                "pixels %.3f ms (%zu exposures left out, the photodiode paused over 50 us during "
                "an edge); photodiode's largest polling gap %.3f ms\n",
                missed, total, worstSkew, uncertainSkews, diode.largestGapMs());
    const bool met = agree && worstSkew <= 0.1;
    std::printf("  completion and photodiode lengths agree within 0.2 ms (median) at every step: "
                "%s\n  each edge in one piece (two pixels within 0.1 ms): %s\n",
                agree ? "met" : "NOT met", worstSkew <= 0.1 ? "met" : "NOT met");
    std::printf("  missed frames: program %zu of %zu, floor %zu of %zu: %s\n", missed, total,
                floorMissed, total, missed == 0 ? "met" : "NOT met");
    std::printf("  never more than the floor: %s\n", missed <= floorMissed ? "met" : "NOT met");
    return met && missed == 0;
}

// The program's real main window on an Xvfb of its own (X11 platform), shown,
// with the windows of the default parameters built: the centre one alone.
struct ProgramOnXvfb {
    Xvfb xvfb;
    std::string display;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TfmForm> form;

    ProgramOnXvfb(int& argc, char** argv, int fakeFps) {
        xvfb.start(1024, 768, fakeFps);
        display = ":" + std::to_string(xvfb.display);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        QApplication::setFont(WindowFont());
        WindowOptions options;
        options.seams.message = [](const QString&) {};
        form = TfmForm::Create(std::move(options));
        form->move(0, 0);
        form->show();
        for (int i = 0; i < 200 && !(form->windowHandle() && form->windowHandle()->isExposed());
             ++i)
            settle(10);
        settle(200);
        BuildWindowRects(form->controller().state(), form->workArea().width(),
                         form->workArea().height());
        if (form->controller().state().WindowCount != 1)
            fail("expected the centre window alone");
        if ((form->parameters().colourDialog(1).Color.rgb() & 0xFFFFFFu) != 0xFFFFFFu)
            fail("expected a white window");
        form->controller().EnterState(FlowState::Ready);
    }
    ~ProgramOnXvfb() {
        form->close();
        form.reset();
        app.reset();
    }
    TRect window() const { return form->controller().state().WindowRects[1]; }
};

int runFrameLocked(int& argc, char** argv, int fps, int trials, int lastStep,
                   const std::vector<int>& cpus, std::optional<int> diodeCpu, bool idle,
                   bool loaded) {
    ProgramOnXvfb program(argc, argv, fps);
    TfmForm& f = *program.form;
    const TRect r = program.window();
    const QPoint a = f.workArea().box().mapToGlobal(QPoint(r.Left + 3, r.Top + 3));
    const QPoint b = f.workArea().box().mapToGlobal(QPoint(r.Right - 4, r.Bottom - 4));
    f.controller().setExposurePathRequest(ExposurePathRequest::FrameLocked);
    f.controller().ChooseExposurePath();
    if (f.controller().state().Path != ExposurePath::FrameLocked)
        fail("the X server does not present on frames");
    FrameBuffer fb;
    fb.map(program.xvfb.frameBufferFile());
    TwoPointPhotodiode diode(fb.at(a.x(), a.y()), fb.at(b.x(), b.y()), 0xFFFFFFu, diodeCpu);
    // The floor's window, the size of the centre window, right of the program's.
    FramePresenter floor(program.display, f.frameGeometry().right() + 40, 100, r.Right - r.Left,
                         r.Bottom - r.Top);
    std::printf("exposure_bench: frame-locked on Xvfb %s with a simulated refresh of %d fps; "
                "photodiode on CPU %d at (%d, %d) and (%d, %d)\n",
                program.display.c_str(), fps, diodeCpu.value_or(-1), a.x(), a.y(), b.x(), b.y());
    bool met = true;
    if (idle)
        met = runFrameLockedPhase(f, diode, floor, "idle machine", trials, lastStep) && met;
    if (loaded) {
        const CpuLoad load(cpus, 19, std::chrono::minutes(30));
        settle(500);
        char title[96];
        std::snprintf(title, sizeof title, "every core busy (%zu spinning threads at nice 19)",
                      cpus.size());
        met = runFrameLockedPhase(f, diode, floor, title, trials, lastStep) && met;
    }
    std::printf("\nsummary: frame-locked at %d fps -> %s\n", fps,
                met ? "all targets met" : "targets NOT met");
    return met ? 0 : 1;
}

int intOption(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

bool flag(int argc, char** argv, const char* name) {
    return std::any_of(argv + 1, argv + argc, [&](const char* a) { return !std::strcmp(a, name); });
}

} // namespace

int main(int argc, char** argv) {
    if (flag(argc, argv, "--help")) {
        std::puts("usage: exposure_bench [--trials N] [--load-nice N] [--no-idle] [--no-load] "
                  "[--compare-raise] [--journal] [--frame-locked FPS [--last-step N]] "
                  "[--diode-cpu N]");
        return 0;
    }
    const int trials = std::max(1, intOption(argc, argv, "--trials", 5));

    // The photodiode gets the last CPU to itself; everything else, the X server
    // included, runs on the others.
    std::vector<int> cpus = allowedCpus();
    std::optional<int> diodeCpu;
    if (cpus.size() > 1) {
        // Another CPU where the last one is taken (another benchmark's photodiode).
        const int asked = intOption(argc, argv, "--diode-cpu", cpus.back());
        const auto at = std::find(cpus.begin(), cpus.end(), asked);
        if (at == cpus.end())
            fail("--diode-cpu: not a CPU this process may run on");
        diodeCpu = asked;
        cpus.erase(at);
        pinCallingThread(cpus);
    } else {
        std::fputs("exposure_bench: one CPU only, the photodiode shares it\n", stderr);
    }

    if (const int fps = intOption(argc, argv, "--frame-locked", 0); fps > 0)
        return runFrameLocked(
            argc, argv, fps, trials,
            std::clamp(intOption(argc, argv, "--last-step", kMaxExposureStep), 1, kMaxExposureStep),
            cpus, diodeCpu, !flag(argc, argv, "--no-idle"), !flag(argc, argv, "--no-load"));

    ProgramOnXvfb program(argc, argv, 0);
    TfmForm& f = *program.form;
    const std::string& display = program.display;
    const TRect r = program.window();
    // Inside the window's outline, where only the window colour is drawn.
    const QPoint spot = f.workArea().box().mapToGlobal(QPoint(r.Left + 3, r.Top + 3));
    const std::uint32_t lit = 0xFFFFFFu;

    // The floor's window, the size of the centre window, right of the program's.
    const int floorX = f.frameGeometry().right() + 40;
    FloorPresenter floor(display, floorX, 100, r.Right - r.Left, r.Bottom - r.Top);
    const QPoint floorSpot(floorX + 3, 103);

    FrameBuffer fb;
    fb.map(program.xvfb.frameBufferFile());
    Photodiode diode(diodeCpu);
    Bench bench(f, diode, floor, fb.at(spot.x(), spot.y()), fb.at(floorSpot.x(), floorSpot.y()),
                lit);
    // A first trial of each shows that the photodiode looks at the right pixels.
    for (Presenter p : {Presenter::Program, Presenter::Floor}) {
        bench.trial(1, p);
        if (diode.current() != 0)
            fail(std::string("the photodiode's pixel is not black after the ") + nameOf(p));
    }

    std::printf(
        "exposure_bench: Xvfb %s, photodiode on CPU %d at (%d, %d) for the program and "
        "(%d, %d) for the floor, %zu CPUs for the presenters and the X server; the "
        "precise timer wakes %.2f to %.2f ms ahead\n",
        display.c_str(), diodeCpu.value_or(-1), spot.x(), spot.y(), floorSpot.x(), floorSpot.y(),
        cpus.size(), TimerWake::Ahead(std::chrono::milliseconds(kTimerTickMs)).count() / 1e3,
        TimerWake::Ahead(std::chrono::milliseconds(kMaxExposureStep * kTimerTickMs)).count() / 1e3);
    ThreadPriority::Raise();
    std::printf("raising the presenting thread's priority is %s here\n",
                ThreadPriority::Raised() ? "allowed" : "not allowed");
    ThreadPriority::Restore();

    std::vector<Presenter> presenters{Presenter::Program, Presenter::Floor, Presenter::Coarse};
    if (flag(argc, argv, "--compare-raise"))
        presenters.push_back(Presenter::ProgramNotRaised);
    // The journal of one experiment, in a folder of the benchmark's own.
    QTemporaryDir journalFolder;
    if (flag(argc, argv, "--journal")) {
        presenters.push_back(Presenter::ProgramJournal);
        f.controller().journal().setFolder(journalFolder.path());
        f.controller().journal().NewExperiment();
        f.controller().journal().SeriesStarts(f.controller().state().Params);
        f.controller().journal().TrialStarts(QDateTime::currentDateTime());
        if (f.controller().journal().trialPath().isEmpty())
            fail("no journal in " + journalFolder.path().toStdString());
        std::printf("journal: %s\n",
                    f.controller().journal().trialPath().toLocal8Bit().constData());
    }

    std::vector<std::pair<std::string, bool>> summary;
    if (!flag(argc, argv, "--no-idle"))
        summary.emplace_back("idle",
                             runPhase(bench, "idle machine", Load::Idle, trials, presenters));
    if (!flag(argc, argv, "--no-load")) {
        // First a load below the program's priority (other work in the
        // background), then one at the same priority (work as urgent as the
        // program's own), unless one nice level is asked for.
        std::vector<int> levels{19, 0};
        if (const int asked = intOption(argc, argv, "--load-nice", -100); asked != -100)
            levels = {asked};
        for (int nice : levels) {
            char title[112];
            std::snprintf(title, sizeof title, "every core busy (%zu spinning threads at nice %d)",
                          cpus.size(), nice);
            const CpuLoad load(cpus, nice, std::chrono::minutes(30));
            settle(500);
            summary.emplace_back("nice " + std::to_string(nice),
                                 runPhase(bench, title, nice > 0 ? Load::Background : Load::Equal,
                                          trials, presenters));
        }
    }
    std::printf("\nsummary:");
    bool all = true;
    for (const auto& [phase, met] : summary) {
        std::printf(" %s %s;", phase.c_str(), met ? "met" : "NOT met");
        all = all && met;
    }
    std::printf(" -> %s\n", all ? "all targets met" : "targets NOT met");
    return all ? 0 : 1;
}
