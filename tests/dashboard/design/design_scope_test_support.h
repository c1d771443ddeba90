#pragma once

#include "app/dashboard/design/design_panel_dialog.h"
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// What the design views' tests share: the ids of a panel list, the design dialog open now, and a
// reader as the dashboards' owners write one.
namespace rarade::test {

inline QStringList panelIds(const Json &panels)
{
    QStringList out;
    for (const Json &panel : panels) {
        out << panelId(panel);
    }
    return out;
}

// The design text dialog shown now, or null.
inline DesignTextDialog *openDesignDialog()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<DesignTextDialog *>(window); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Builds from the design above it and counts its builds, and remembers whether the design it had
// before was still alive when it rebuilt.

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
