#pragma once

#include "app/core/task.h"

#include <functional>
#include <set>

// What holds an update restart of the application back: editors at work (an open or a release of
// a followed Word document while it runs) and holders (the Word autosave while it follows a
// document). The update hand-off asks canRestart() before it restarts; while a hand-off is under
// way no editor starts.
namespace rarade::offline {

class UpdateRestartBarrier {
public:
    // The application's one barrier.
    static UpdateRestartBarrier &officeUpdateRestart();

    // Runs action as an open editor, counted until it ends (also on failure, which passes on).
    // While a hand-off is under way the action does not run and the result is false.
    Task<bool> withEditor(std::function<Task<>()> action);
    // Adds holder to the holders when active, else removes it.
    void track(const void *holder, bool active);
    bool canRestart() const { return editors_ == 0 && holders_.empty() && !handOff_; }

    // The update hand-off: unless canRestart(), false without running action; otherwise action
    // runs with the barrier handing over, and the barrier is free again only when action fails or
    // gives false (the exit action never returns: the process ends inside it).
    Task<bool> handoff(std::function<Task<bool>()> action);
    bool handingOver() const { return handOff_; }
    int openEditors() const { return editors_; }
    bool holds(const void *holder) const { return holders_.count(holder) != 0; }

private:
    int editors_ = 0;
    bool handOff_ = false;
    std::set<const void *> holders_;
};

} // namespace rarade::offline
