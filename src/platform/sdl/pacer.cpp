#include "platform/sdl/pacer.h"

#include <algorithm>
#include <thread>

namespace platform::sdl::pacer {
namespace {

constexpr int StrikesBeforeGivingUp = 3;  // presents in a row that returned far too soon
constexpr auto LeadTime = std::chrono::milliseconds(2);  // a skipped frame wakes this early

// Refreshes are numbered from the origin, a refresh at which a present went out.
struct PacerState {
    Clock::duration refresh = std::chrono::microseconds(16667);
    bool vsync = false;
    int strikes = 0;
    Clock::time_point origin{};
    long presented = 0;              // the refresh of the last present
    long used = 0;                   // the last refresh a present or a skipped frame waited for
    Clock::time_point lastReturn{};  // when the last present returned
    Clock::time_point goingOut{};    // when the present under way was let go
};

PacerState pacer;

Clock::time_point RefreshTime(long n) { return pacer.origin + pacer.refresh * n; }

long RefreshAt(Clock::time_point t) {
    return static_cast<long>((t - pacer.origin) / pacer.refresh);
}

Clock::duration Lead() { return std::min<Clock::duration>(LeadTime, pacer.refresh / 4); }

void WaitUntil(Clock::time_point due) {
    if (Clock::now() < due) {
        std::this_thread::sleep_until(due);
    }
}

// From now on refreshes are counted from this one.
void Anchor(Clock::time_point refresh) {
    pacer.origin = refresh;
    pacer.presented = 0;
    pacer.used = 0;
}

}  // namespace

void Start(Clock::duration refresh, bool vsync) {
    pacer = PacerState{};
    pacer.refresh = refresh;
    pacer.vsync = vsync;
    pacer.lastReturn = Clock::now() - refresh;
    Anchor(pacer.lastReturn);
}

void SetRefresh(Clock::duration refresh) {
    pacer.refresh = refresh;
    Anchor(pacer.lastReturn);
}

bool Vsync() { return pacer.vsync; }

void BeforePresent() {
    if (pacer.vsync) {
        // A present that waits for the refresh itself is let go shortly before it, so that
        // one whose wait is not what it claims still keeps about the pace.
        WaitUntil(pacer.lastReturn + pacer.refresh - Lead());
    } else {
        WaitUntil(RefreshTime(pacer.presented + 1));
    }
    pacer.goingOut = Clock::now();
}

bool AfterPresent() {
    auto now = Clock::now();
    // Let go shortly before the refresh, a present that waits for it returns at it, not sooner.
    if (pacer.vsync && now < pacer.lastReturn + pacer.refresh - Lead() / 2) {
        if (++pacer.strikes >= StrikesBeforeGivingUp) {
            pacer.vsync = false;
        }
        // Keep the pace this time too: one picture, one refresh.
        WaitUntil(pacer.lastReturn + pacer.refresh);
        now = Clock::now();
    } else {
        pacer.strikes = 0;
    }
    pacer.lastReturn = now;
    // With vsync the present returned at a refresh; without, the refreshes are counted from
    // when it went out, so that the next one follows a whole refresh later.
    Anchor(pacer.vsync ? now : pacer.goingOut);
    return pacer.vsync;
}

Clock::time_point SkipWake() { return RefreshTime(pacer.used + 1) - Lead(); }

void Skipped() { pacer.used = std::max(pacer.used + 1, RefreshAt(Clock::now() + Lead())); }

}  // namespace platform::sdl::pacer
