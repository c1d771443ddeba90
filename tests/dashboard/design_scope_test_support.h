#pragma once

#include "app/dashboard/design_scope.h"
#include "app/dashboard/developer_design.h"

#include <QPointer>
#include <QWidget>

// A reader as the dashboards' owners write one: it builds from the design above it and counts its
// builds, and remembers whether the design it had before was still alive when it rebuilt.
namespace rarade::test {

class CountingReader : public QWidget {
public:
    explicit CountingReader(QWidget *parent = nullptr)
        : QWidget(parent)
        , reader_(this, [this] { build(); })
    {
        build();
    }
    void build()
    {
        ++builds;
        previousAlive = !seen.isNull();
        seen = reader_.design();
    }
    int builds = 0;
    QPointer<DeveloperDesign> seen;
    bool previousAlive = false;

private:
    DesignReader reader_;
};

} // namespace rarade::test
