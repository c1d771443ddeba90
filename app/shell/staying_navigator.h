#pragma once

#include "app/ui/page/navigator.h"

// Until the shell's destination registry exists there is nowhere to go: every request to move is
// declined, and the root stays where it is.
namespace rarade {

class StayingNavigator : public Navigator {
public:
    void choose(const QString &) override { }
    void open(const QString &, const PageArgs &) override { }
    void openRecord(const QString &, const QString &) override { }
};

} // namespace rarade
