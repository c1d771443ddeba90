#pragma once

#include "app/core/json.h"

#include <functional>
#include <utility>

// What a page shown over the shell may tell the frame that holds it: that it is done, with an
// answer for whoever pushed it, and whether the back button may take it away now. A page mixes it
// in beside QWidget; the frame finds it with dynamic_cast, so pages without it end with null.
namespace rarade {

class PageResult {
public:
    virtual ~PageResult() = default;

    // Ends the page: the frame closes it and its push completes with result. Nothing when no frame
    // holds the page.
    void finish(const Json &result)
    {
        if (watcher_) {
            watcher_(result);
        }
    }

    // Asked before the back button or Escape takes the page away. A busy picker or editor says
    // false, or steps back within itself and says false.
    virtual bool canLeave() { return true; }

    // The frame's: the one watcher of finish.
    void watchFinish(std::function<void(const Json &)> watcher) { watcher_ = std::move(watcher); }

private:
    std::function<void(const Json &)> watcher_;
};

} // namespace rarade
