#pragma once

#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

#include <QVBoxLayout>
#include <QWidget>

namespace rarade::test {

// A page made by the registry's factory of this name, filling the test's window.
class Registered : public QWidget {
public:
    Registered(const PageContext &context, const ShellPages &pages, const char *name, const Json &args)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        const ShellPages::PageFactory *factory = pages.page(QLatin1String(name));
        page = factory ? (*factory)(context, args, this) : nullptr;
        if (page) {
            layout->addWidget(page);
        }
    }
    QWidget *page = nullptr;
};

} // namespace rarade::test
