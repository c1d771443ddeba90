#pragma once

#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/page_controller.h"
#include "tests/case_page/case_page_test_support.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// Running a case-work flow over a page and finding the form it opens.
namespace rarade::test {

// A page that lends its controller to a flow, as the case page and the deadline panel do.
class FlowHost : public QWidget {
public:
    explicit FlowHost(PageContext context)
        : controller(std::move(context))
    {
        controller.setHost(this);
    }
    PageController controller;
};

using Flow = std::function<Task<bool>(PageController &owner)>;

inline Task<> keepResult(Flow flow, PageController *owner, std::shared_ptr<std::optional<bool>> result)
{
    const bool done = co_await flow(*owner);
    *result = done;
}

// The visible edit dialog, or null.
inline EditDialog *visibleEditDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<EditDialog *>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

class CaseWorkTest : public PageTest {
protected:
    // Starts the flow over a newly shown host page; its result once it ends.
    std::shared_ptr<std::optional<bool>> start(Flow flow)
    {
        FlowHost &host = open<FlowHost>();
        auto result = std::make_shared<std::optional<bool>>();
        host.controller.run(keepResult(std::move(flow), &host.controller, result), [](const ApiFailure &) {});
        return result;
    }
    // The form the flow opened, or null once the flow ended without one.
    static EditDialog *formOrEnd(const std::shared_ptr<std::optional<bool>> &result)
    {
        EditDialog *dialog = nullptr;
        processUntil([&] {
            dialog = visibleEditDialog();
            return dialog || result->has_value();
        });
        return dialog;
    }
    static bool ended(const std::shared_ptr<std::optional<bool>> &result)
    {
        return processUntil([&] { return result->has_value(); });
    }
};

} // namespace rarade::test
