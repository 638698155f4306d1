/*
 * Runs an Xvfb child whose screen file lives in a temporary directory, and removes both at the
 * end. start() makes the directory, forks the server and blocks until a pipe delivers its display
 * number. The pid and paths are file-wide, not members, so that the destructor, fail() and the
 * signal handler can all clean up through stopServer(); a process can therefore run only one
 * server at a time.
 */
#include "Xvfb.h"

#include "Common.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {
namespace {

// The X server and its frame buffer file go, however the benchmark ends.
pid_t serverPid = -1;
char serverDir[64] = "";
char serverFile[96] = "";

void stopServer() {
    // Without this test, kill() with -1 would signal every process it may reach. Clearing the pid
    // and paths lets a second call do nothing.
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

// Exits as shells report a signal: SIGTERM, 15, gives 143.
extern "C" void onSignal(int signal) {
    stopServer();
    _exit(128 + signal);
}

} // namespace

// std::exit() does not destroy the callers' local objects, so the server is stopped here and not
// left to ~Xvfb().
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "exposure_bench: %s\n", why.c_str());
    stopServer();
    std::exit(EXIT_FAILURE);
}

void Xvfb::start(int width, int height, int fakeFps) {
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
    // Xvfb picks this file name itself for screen 0 under -fbdir, so it must match.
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
    // With the parent's write end open, read() would never see the end of the pipe if the server
    // died.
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

std::string Xvfb::frameBufferFile() const {
    return serverFile;
}

Xvfb::~Xvfb() {
    stopServer();
}

} // namespace bench
