#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tarvokan::test {

// The program run through /bin/sh while the test goes on, its standard error read through a pipe.
// A test waits for what it needs (a line the game writes, a change of a file it writes) rather than
// for a stretch of the wall clock: the deadline it gives is only how long to wait before failing.
class BackgroundGame {
public:
    using Clock = std::chrono::steady_clock;

    // `command` is for `sh -c`, its standard error left to the pipe. `watched`, when given, is a
    // folder whose files' changes wake a wait too (the save and what the game writes beside it).
    explicit BackgroundGame(const std::string& command, const std::filesystem::path& watched = {}) {
        if (!watched.empty()) {
            watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (watch_ >= 0) {
                ::inotify_add_watch(watch_, watched.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
            }
        }
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(ends[1], STDERR_FILENO);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ends[1]);
        err_ = ends[0];
        ::fcntl(err_, F_SETFL, O_NONBLOCK);
    }
    ~BackgroundGame() {
        if (pid_ > 0 && !ended_) Stop(SIGKILL);
        if (err_ >= 0) ::close(err_);
        if (watch_ >= 0) ::close(watch_);
    }
    BackgroundGame(const BackgroundGame&) = delete;
    BackgroundGame& operator=(const BackgroundGame&) = delete;

    bool Started() const { return pid_ > 0; }
    // What it has written to its standard error so far (all of it once stopped).
    const std::string& Err() const { return text_; }

    // Waits until `done` holds, asking again each time the game writes to its standard error or a
    // watched file changes; false if it does not hold within `limit` or the game ended first.
    bool Await(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const Clock::time_point deadline = Clock::now() + limit;
        for (bool ask = true;;) {
            if (ask && done()) return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || err_ < 0) return false;
            pollfd fds[2] = {{err_, POLLIN, 0}, {watch_, POLLIN, 0}};
            if (::poll(fds, watch_ >= 0 ? 2 : 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR) return false;
            ask = false;
            if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
                if (!ReadErr()) return done();  // it closed its standard error: it has ended
                ask = true;
            }
            if (watch_ >= 0 && (fds[1].revents & POLLIN) != 0) ask = DrainWatch() || ask;
        }
    }
    // Waits for a line of its standard error holding `fragment`.
    bool AwaitLine(std::string_view fragment) {
        return Await([&] { return text_.find(fragment) != std::string::npos; });
    }

    // Sends `signal`, reads the rest of its standard error and waits for it to end; its wait status.
    int Stop(int signal) {
        ::kill(pid_, signal);
        if (err_ >= 0) {
            ::fcntl(err_, F_SETFL, 0);
            while (ReadErr()) {
            }
        }
        ::waitpid(pid_, &status_, 0);
        ended_ = true;
        return status_;
    }

private:
    // Appends what the pipe holds; false once the game's end of it is closed.
    bool ReadErr() {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(err_, buffer, sizeof buffer);
            if (got > 0) {
                text_.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            return got < 0 && errno == EAGAIN;
        }
    }
    // Empties the watch's queue; whether a file other than SQLite's shared memory changed (that one
    // changes with every read of the save, the test's own included).
    bool DrainWatch() {
        alignas(inotify_event) char buffer[4096];
        bool changed = false;
        for (ssize_t got; (got = ::read(watch_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string_view name = event->len > 0 ? std::string_view(event->name) : std::string_view();
                changed = changed || !name.ends_with("-shm");
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return changed;
    }

    pid_t pid_ = -1;
    int err_ = -1;
    int watch_ = -1;
    int status_ = 0;
    bool ended_ = false;
    std::string text_;
};

}  // namespace tarvokan::test
