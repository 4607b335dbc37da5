// The window tests' desktop: a virtual X display (Xvfb) of their own, programs started on it,
// and a look at their windows through Xlib. Every wait is a bounded poll.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"

// Polls the condition every 20 ms until it holds or the time is up. The default is generous:
// a window that starts under the sanitizers on a loaded machine can take many seconds, and a
// wait that succeeds costs only the time it takes.
inline bool WaitFor(const std::function<bool()>& condition, int millis = 60000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class VirtualDisplay {
public:
    static bool Available() { return OnPath("Xvfb") && OnPath("xdotool"); }

    VirtualDisplay() {
        // A window may go between finding it and asking for its name: that is no failure.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        server_ = fork();
        if (server_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the test, however it ends
            close(ready[0]);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
            std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        char number[16] = {};
        if (poll(&wait, 1, 10000) == 1 && read(ready[0], number, sizeof number - 1) > 0) {
            name_ = std::string(":") + std::to_string(std::atoi(number));
            display_ = XOpenDisplay(name_.c_str());
        }
        close(ready[0]);
    }
    ~VirtualDisplay() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }
    Display* x() const { return display_; }

    // The top-level window with this title, or 0.
    Window FindWindow(const std::string& title) const {
        Window root = DefaultRootWindow(display_);
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display_, root, &root, &parent, &children, &count) != 0) {
            for (unsigned i = 0; i < count && found == 0; ++i) {
                if (Name(children[i]) == title && Viewable(children[i])) {
                    found = children[i];
                }
            }
            XFree(children);
        }
        return found;
    }

    // The window's title, whether set as text of the locale or as UTF-8.
    std::string Name(Window window) const {
        XTextProperty property{};
        std::string name;
        if (XGetWMName(display_, window, &property) != 0 && property.value != nullptr) {
            name.assign(reinterpret_cast<const char*>(property.value), property.nitems);
            XFree(property.value);
        }
        return name;
    }

    bool Viewable(Window window) const {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }

    void Size(Window window, int& width, int& height) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        width = attributes.width;
        height = attributes.height;
    }

    // The window's pixels as 0xRRGGBB, row by row.
    std::vector<uint32_t> Pixels(Window window, int& width, int& height) const {
        Size(window, width, height);
        std::vector<uint32_t> pixels;
        XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return pixels;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
            }
        }
        XDestroyImage(image);
        return pixels;
    }

    // The size of the icon the window carries for the desktop (0 when none).
    int IconWidth(Window window) const {
        Atom icon = XInternAtom(display_, "_NET_WM_ICON", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        int width = 0;
        if (XGetWindowProperty(display_, window, icon, 0, 2, False, XA_CARDINAL, &type, &format,
                               &items, &left, &data) == Success &&
            data != nullptr) {
            width = items >= 1 ? static_cast<int>(reinterpret_cast<long*>(data)[0]) : 0;
            XFree(data);
        }
        return width;
    }

    // What the window manager's close button sends.
    void Close(Window window) const {
        Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
        Atom remove = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(remove);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

    // Does the server have a font of this pattern? (SDL's own message box needs one.)
    bool HasFont(const std::string& pattern) const {
        int count = 0;
        char** names = XListFonts(display_, pattern.c_str(), 1, &count);
        if (names != nullptr) {
            XFreeFontNames(names);
        }
        return count > 0;
    }

    // The keyboard's focus goes to no window: the one that had it loses it.
    void Unfocus() const {
        XSetInputFocus(display_, None, RevertToNone, CurrentTime);
        XFlush(display_);
    }

    void Resize(Window window, int width, int height) const {
        XResizeWindow(display_, window, width, height);
        XFlush(display_);
    }

    // From now on the requests that clients send the window manager are seen here.
    void WatchRequests() const {
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }

    // The next request of the window for full screen: 1 to enter it, 0 to leave; -1 when none
    // came in time.
    int FullscreenRequest(Window window, int millis = 10000) const {
        Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
        Atom fullscreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
        int action = -1;
        WaitFor(
            [&] {
                while (XPending(display_) > 0) {
                    XEvent event{};
                    XNextEvent(display_, &event);
                    const XClientMessageEvent& message = event.xclient;
                    if (event.type == ClientMessage && message.window == window &&
                        message.message_type == state &&
                        (static_cast<Atom>(message.data.l[1]) == fullscreen ||
                         static_cast<Atom>(message.data.l[2]) == fullscreen)) {
                        action = static_cast<int>(message.data.l[0]);
                        return true;
                    }
                }
                return false;
            },
            millis);
        return action;
    }

    // xdotool with these arguments, on this display.
    bool Xdotool(const std::string& arguments) const {
        std::string command = "DISPLAY=" + name_ + " xdotool " + arguments + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

private:
    pid_t server_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

// The desktop's libraries (D-Bus, Mesa) keep some memory to the end of a program: not leaks for
// the sanitizer build to report of a program in a window.
constexpr const char* DesktopLeaks = "LSAN_OPTIONS=detect_leaks=0";

// A program running in the background, its output going to files in its directory.
class BackgroundProgram {
public:
    BackgroundProgram(const std::string& directory, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment)
        : out_(directory + "/.stdout"), err_(directory + "/.stderr") {
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (chdir(directory.c_str()) != 0) {
                _exit(127);
            }
            int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int in = open("/dev/null", O_RDONLY);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            dup2(in, STDIN_FILENO);
            for (const std::string& setting : environment) {
                putenv(const_cast<char*>(setting.c_str()));
            }
            putenv(const_cast<char*>(DesktopLeaks));
            std::vector<char*> argv;
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~BackgroundProgram() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool running() {
        if (pid_ <= 0 || exited_) {
            return false;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return !exited_;
    }
    void Signal(int signal) {
        if (running()) {
            kill(pid_, signal);
        }
    }
    // The exit code once it has ended within the time; -2 when it is still running.
    int WaitForExit(int millis = 10000) {
        return WaitFor([this] { return !running(); }, millis) ? exitCode_ : -2;
    }
    std::string out() const { return ReadWholeFile(out_); }
    std::string err() const { return ReadWholeFile(err_); }
    bool Said(const std::string& text) const { return out().find(text) != std::string::npos; }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
    std::string out_;
    std::string err_;
};
