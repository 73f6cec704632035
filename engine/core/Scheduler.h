#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace petal {

class Node;

// One-shot, repeating and per-frame callbacks keyed by (owner, key). A timer started at time
// t with delay d fires in the first frame whose clock reaches t + d; a repeating timer's next
// due time is its previous due time plus its interval. Paused owners' timers wait; removed
// owners' timers are dropped at once.
//
// A timer fires at most once a frame. When a frame comes late, a repeating timer fires once in
// it and its next due time is still the previous due time plus the interval, so a backlog is
// worked off one firing per frame and no firing is lost. An interval of 0 fires every frame.
// Pausing keeps the time left: resuming moves the due time on by the time spent paused.
// The engine sets now() to the frame's clock at the start of every frame, so a timer scheduled
// anywhere in a frame counts its delay from that frame's clock.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // repeat: number of extra firings after the first (0 = once).
    void schedule(Node* owner, std::string key, Callback cb, float interval, unsigned repeat, float delay,
                  bool paused);
    void unschedule(Node* owner, const std::string& key);
    bool isScheduled(const Node* owner, const std::string& key) const;
    void unscheduleAll(Node* owner);  // timers and update
    void scheduleUpdate(Node* owner, Callback cb, bool paused);
    void unscheduleUpdate(Node* owner);
    void pause(Node* owner);
    void resume(Node* owner);

    // Runs per-frame updates, then due timers. `now` is the frame's clock after advancing by dt.
    void update(double now, float dt);
    double now() const { return now_; }
    void setNow(double now) { now_ = now; }
    // Live timers and per-frame updates (all owners), for tests and dumps.
    size_t timerCount() const;
    size_t updateCount() const;

private:
    struct Timer {
        Node* owner;
        std::string key;
        Callback cb;
        double interval, due, lastFired, pausedAt = 0;
        unsigned remaining;  // firings left after the next one
        bool paused, removed = false;
    };
    struct Update {
        Node* owner;
        Callback cb;
        bool paused, removed = false;
    };
    Timer* find(const Node* owner, const std::string& key) const;
    void sweep();

    // Entries are heap-held so a callback may schedule more (growing the lists) while it runs;
    // removed entries are only marked during update and dropped after it.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> updates_;
    double now_ = 0;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace petal
