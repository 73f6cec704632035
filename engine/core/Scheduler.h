#pragma once
#include <functional>
#include <string>
#include <vector>

namespace petal {

class Node;

// One-shot, repeating and per-frame callbacks keyed by (owner, key). A timer started at time
// t with delay d fires in the first frame whose clock reaches t + d; a repeating timer's next
// due time is its previous due time plus its interval. Paused owners' timers wait; removed
// owners' timers are dropped at once.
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

private:
    struct Timer {
        Node* owner;
        std::string key;
        Callback cb;
        double interval, due, pausedAt = 0;
        unsigned remaining;  // firings left after the next one
        bool paused, removed = false;
        double lastFired;
    };
    struct Update {
        Node* owner;
        Callback cb;
        bool paused, removed = false;
    };
    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    double now_ = 0;
    bool updating_ = false;
};

}  // namespace petal
