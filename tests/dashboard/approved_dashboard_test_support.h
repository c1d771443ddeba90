#pragma once

#include "app/dashboard/design/approved_dashboard.h"
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/net/demo/developer_preview_session.h"
#include "tests/dashboard/dashboard_test_support.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

// The approved dashboard's tests: the module page of "dashboard" in a window of a chosen size,
// under a design scope when a design is given, with its "Office tools and personal panels"
// section opened; stand-ins for the intercom and the manual WhatsApp tasks.
namespace rarade::test {

class ApprovedDashboardTest : public DashboardTest {
protected:
    void TearDown() override
    {
        pageWindow_.reset();
        DashboardTest::TearDown();
    }

    // The page before goes first: its panels read for the session being replaced.
    void signInAs(const char *role, Json permissions, std::optional<Json> device = std::nullopt)
    {
        pageWindow_.reset();
        DashboardTest::signInAs(role, std::move(permissions), std::move(device));
    }
    void signIn(const Json &principal)
    {
        pageWindow_.reset();
        DashboardTest::signIn(principal);
    }
    void signInPreview(const char *role, QStringList permissions)
    {
        pageWindow_.reset();
        session_ = std::make_unique<DeveloperPreviewSession>(QString::fromLatin1(role),
            std::move(permissions), DeveloperPreviewSession::Options { .clock = &time_, .timers = &time_ });
    }

    // The routes the page and the home read besides the dashboard answer.
    void routeReads(
        const Json &answer, const Json &cases = Json::array(), const Json &documents = Json::array())
    {
        server_->route("GET", "/api/v1/dashboard", jsonReply(answer));
        server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(cases, qint64(cases.size()))));
        server_->route(
            "GET", "/api/v1/documents", jsonReply(listAnswer(documents, qint64(documents.size()))));
        server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(Json::array(), 0)));
    }

    // The page in a window of this size, loaded, its section opened unless told otherwise.
    ModulePage &openAt(int width, int height = 800, DeveloperDesign *design = nullptr, bool opened = true)
    {
        pageWindow_.reset();
        pageWindow_ = std::make_unique<QWidget>();
        setWindowDirection(pageWindow_.get(), context());
        auto *layout = new QVBoxLayout(pageWindow_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        addOfficeHome(options, approvedPanels());
        auto *page
            = new ModulePage(context(), QStringLiteral("dashboard"), std::move(options), NamedPageFactory());
        scope_ = new DesignScope(design, page, pageWindow_.get());
        layout->addWidget(scope_);
        pageWindow_->resize(width, height);
        pageWindow_->show();
        page_ = page;
        EXPECT_TRUE(processUntil([page] { return !page->state().loading(); }));
        if (opened) {
            openSection();
        }
        return *page;
    }

    void openSection()
    {
        settle();
        if (auto *toggle = page_->findChild<QAbstractButton *>(QStringLiteral("officeTools"))) {
            toggle->setChecked(true);
        }
        settle();
    }

    // The registered panels: the intercom and the WhatsApp tasks as labelled stand-ins.
    PanelMaker approvedPanels()
    {
        return [this](const QString &name, const PageArgs &args, QWidget *parent) -> QWidget * {
            const bool intercom = name == QLatin1String("OfficeIntercomPanel");
            const bool tasks = name == QLatin1String("WhatsAppManualTasks");
            if ((intercom && !intercomRegistered_) || (tasks && !tasksRegistered_) || (!intercom && !tasks)) {
                return nullptr;
            }
            (intercom ? intercomArgs_ : tasksArgs_) = args;
            auto *panel = new QLabel(name, parent);
            panel->setObjectName(
                intercom ? QStringLiteral("stand-in-intercom") : QStringLiteral("stand-in-tasks"));
            return panel;
        };
    }

    ApprovedDashboard *dashboard() const { return page_ ? page_->findChild<ApprovedDashboard *>() : nullptr; }

    template<class W = QWidget> W *find(const char *name) const
    {
        return page_ ? page_->findChild<W *>(QString::fromLatin1(name)) : nullptr;
    }

    std::unique_ptr<QWidget> pageWindow_;
    DesignScope *scope_ = nullptr;
    bool tasksRegistered_ = true;
    std::optional<PageArgs> tasksArgs_;
};

} // namespace rarade::test
