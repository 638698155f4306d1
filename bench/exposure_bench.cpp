// How long a stimulus is really on screen, as a person's eye would see it.
//
// The benchmark starts an Xvfb whose screen is a memory-mapped XWD file, builds
// the program's real main window on it (X11 platform) and runs trials through the
// window's own handlers. A "virtual photodiode" thread polls one pixel of the
// chosen window in that file in a tight loop and takes, for every trial, the time
// from the first sample showing the window colour to the first sample showing
// black again. Every exposure step 1..18 is measured several times with the
// program's precise timer and, interleaved in the same run, with Qt's default
// coarse timer as the baseline; first on an idle machine, then with every core
// busy.
//
// The photodiode is the instrument, not the program: it gets a core of its own
// and nothing else runs there, so a busy machine delays the program (and the X
// server) but not the measurement. The load is one spinning thread pinned to
// each other core, run twice: at nice 19, other work in the background; then
// at nice 0, work as urgent as the program's own, with which the program and
// the X server share the processors a scheduler tick at a time.

#include "app/TfmForm.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "trial/Stimulus.h"

#include <QApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QPushButton>
#include <QStyleFactory>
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
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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

    void start(int width, int height) {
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

class Photodiode {
public:
    Photodiode(const volatile std::uint32_t* pixel, std::uint32_t lit, std::optional<int> cpu)
        : m_pixel(pixel), m_lit(lit) {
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

    unsigned count() const { return m_count.load(); }
    double last() {
        std::lock_guard lock(m_mutex);
        return m_exposures.back();
    }
    std::uint32_t current() const { return *m_pixel & 0xFFFFFFu; }

private:
    void run() {
        bool on = false;
        Clock::time_point onset;
        while (!m_stop.load(std::memory_order_relaxed)) {
            const std::uint32_t v = *m_pixel & 0xFFFFFFu;
            const Clock::time_point now = Clock::now();
            if (!on && v == m_lit) {
                on = true;
                onset = now;
            } else if (on && v == 0) {
                on = false;
                {
                    std::lock_guard lock(m_mutex);
                    m_exposures.push_back(Ms(now - onset).count());
                }
                m_count.fetch_add(1);
            }
        }
    }

    const volatile std::uint32_t* m_pixel;
    std::uint32_t m_lit;
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned> m_count{0};
    std::mutex m_mutex;
    std::vector<double> m_exposures;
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

// ---- trials -------------------------------------------------------------------

void settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Bench {
    TfmForm& f;
    Photodiode& diode;
    QEventLoop* waiting = nullptr;

    explicit Bench(TfmForm& form, Photodiode& d) : f(form), diode(d) {
        auto handler = f.tmExp->OnTimer;
        f.tmExp->OnTimer = [this, handler] {
            handler();
            if (waiting)
                waiting->quit();
        };
    }

    // One trial through the window's handlers; the exposure the photodiode saw.
    double trial(int step, Qt::TimerType type) {
        f.tmExp->setTimerType(type);
        f.state.ExposureStep = std::int16_t(step);
        const unsigned before = diode.count();
        QEventLoop loop;
        waiting = &loop;
        f.btOk3Click();
        if (f.tmExp->Enabled())
            loop.exec();
        waiting = nullptr;
        const auto giveUp = Clock::now() + std::chrono::seconds(2);
        while (diode.count() == before) {
            if (Clock::now() > giveUp)
                fail("the photodiode saw no exposure");
            QCoreApplication::processEvents();
        }
        // Back to "Провести опыт ?" as the scoring would leave it.
        f.gbMenu5->hide();
        f.gbMenu3->show();
        f.btOk3->setEnabled(true);
        f.btClose3->setEnabled(true);
        settle(15);
        return diode.last();
    }
};

struct Figures {
    double median = 0;
    double worst = 0; // the measurement furthest from nominal
};

Figures figures(std::vector<double> v, double nominal) {
    std::sort(v.begin(), v.end());
    Figures r;
    const std::size_t n = v.size();
    r.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    r.worst = std::abs(v.front() - nominal) > std::abs(v.back() - nominal) ? v.front() : v.back();
    return r;
}

constexpr int kWarmUpTrials = 3;

struct Result {
    double worstError = 0;
    double worstMedianError = 0;
};

std::array<Result, 2> runPhase(Bench& bench, const char* title, int trials) {
    std::printf("\n%s: %d trials per step and timer, interleaved\n", title, trials);
    // As in a session, where the trials before tell the program how long its
    // blanks take on this machine as it is now.
    for (int i = 0; i < kWarmUpTrials; ++i)
        bench.trial(1, Qt::PreciseTimer);
    std::printf("%4s %8s | %9s %9s %8s %8s | %9s %9s %8s %8s\n", "step", "nominal", "precise",
                "worst", "med.err", "wst.err", "coarse", "worst", "med.err", "wst.err");
    std::array<Result, 2> result{};
    const std::array<Qt::TimerType, 2> types{Qt::PreciseTimer, Qt::CoarseTimer};
    for (int step = 1; step <= kMaxExposureStep; ++step) {
        const double nominal = step * kTimerTickMs;
        std::array<std::vector<double>, 2> measured;
        for (int t = 0; t < trials; ++t)
            for (std::size_t k = 0; k < types.size(); ++k)
                measured[k].push_back(bench.trial(step, types[k]));
        std::printf("%4d %8.0f", step, nominal);
        for (std::size_t k = 0; k < types.size(); ++k) {
            const Figures fig = figures(measured[k], nominal);
            const double medianError = fig.median - nominal;
            const double worstError = fig.worst - nominal;
            std::printf(" | %9.3f %9.3f %+8.3f %+8.3f", fig.median, fig.worst, medianError,
                        worstError);
            result[k].worstError = std::max(result[k].worstError, std::abs(worstError));
            result[k].worstMedianError =
                std::max(result[k].worstMedianError, std::abs(medianError));
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    const bool ok = result[0].worstError <= 0.5 && result[0].worstMedianError <= 0.2;
    std::printf("precise: worst error %.3f ms, largest median error %.3f ms -> %s "
                "(targets 0.5 and 0.2 ms)\n",
                result[0].worstError, result[0].worstMedianError, ok ? "met" : "NOT met");
    std::printf("coarse:  worst error %.3f ms, largest median error %.3f ms\n",
                result[1].worstError, result[1].worstMedianError);
    std::printf("ratio of worst errors, coarse / precise: %.1f\n",
                result[1].worstError / std::max(result[0].worstError, 1e-6));
    return result;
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
        std::puts("usage: exposure_bench [--trials N] [--load-nice N] [--no-idle] [--no-load]");
        return 0;
    }
    const int trials = std::max(1, intOption(argc, argv, "--trials", 5));

    // The photodiode gets the last CPU to itself; everything else, the X server
    // included, runs on the others.
    std::vector<int> cpus = allowedCpus();
    std::optional<int> diodeCpu;
    if (cpus.size() > 1) {
        diodeCpu = cpus.back();
        cpus.pop_back();
        pinCallingThread(cpus);
    } else {
        std::fputs("exposure_bench: one CPU only, the photodiode shares it\n", stderr);
    }

    Xvfb xvfb;
    xvfb.start(800, 600);
    const std::string display = ":" + std::to_string(xvfb.display);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setFont(WindowFont());
    MessageBox::SetHandler([](const QString&) {});

    const auto form = TfmForm::Create();
    TfmForm& f = *form;
    f.show();
    for (int i = 0; i < 200 && !(f.windowHandle() && f.windowHandle()->isExposed()); ++i)
        settle(10);
    settle(200);

    // The default parameters: the centre window only, white on black.
    BuildWindowRects(f);
    if (f.state.WindowCount != 1)
        fail("expected the centre window alone");
    const TRect r = f.state.WindowRects[1];
    // Inside the window's outline, where only the window colour is drawn.
    const QPoint spot = f.pbGraph->mapToGlobal(QPoint(r.Left + 3, r.Top + 3));
    const std::uint32_t lit = f.cgCv1.Color.rgb() & 0xFFFFFFu;

    FrameBuffer fb;
    fb.map(xvfb.frameBufferFile());
    Photodiode diode(fb.at(spot.x(), spot.y()), lit, diodeCpu);
    Bench bench(f, diode);
    f.btOk3->setEnabled(true);
    f.btClose3->setEnabled(true);
    // A first trial shows that the photodiode looks at the right pixel.
    bench.trial(1, Qt::PreciseTimer);
    if (diode.current() != 0)
        fail("the photodiode's pixel is not black after the exposure");

    std::printf("exposure_bench: Xvfb %s, photodiode at screen (%d, %d) on CPU %d, %zu CPUs "
                "for the program and the X server; precise timer wakes %lld ms early\n",
                display.c_str(), spot.x(), spot.y(), diodeCpu.value_or(-1), cpus.size(),
                static_cast<long long>(TTimer::kWakeEarly.count()));

    if (!flag(argc, argv, "--no-idle"))
        runPhase(bench, "idle machine", trials);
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
            runPhase(bench, title, trials);
        }
    }
    f.close();
    return 0;
}
