#pragma once

#include "app/dashboard/home/office_home.h"
#include "app/dashboard/home/office_home_seams.h"
#include "app/modules/module_page.h"
#include "tests/modules/module_test_support.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>

#include <memory>

// The fixture of the office home's tests: the module page of "dashboard" over the fake server,
// signed in as a given role, with the seams of the office home and a stand-in intercom panel; the
// home itself is built again at a chosen width inside a window of the launcher's 1280 × 720.
namespace rarade::test {

class DashboardTest : public PageTest {
protected:
    void TearDown() override
    {
        homeWindow_.reset();
        PageTest::TearDown();
    }

    // A principal of this role and these permissions, named "Salma"; device: its device record.
    void signInAs(const char *role, Json permissions, std::optional<Json> device = std::nullopt)
    {
        Json principal = officeUser(std::move(permissions), role);
        principal["user"]["name"] = "Salma";
        if (device) {
            principal["device"] = *device;
        }
        signIn(principal);
    }

    // The dashboard answer and the first page of cases the home reads beside it.
    ModulePage &load(const Json &answer, Json cases = Json::array())
    {
        homeWindow_.reset();
        server_->route("GET", "/api/v1/dashboard", jsonReply(answer));
        server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(cases, qint64(cases.size()))));
        server_->route("GET", "/api/v1/documents", jsonReply(listAnswer(Json::array(), 0)));
        server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(Json::array(), 0)));
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        addOfficeHome(options, panels());
        page_ = &open<ModulePage>(QStringLiteral("dashboard"), std::move(options), NamedPageFactory());
        EXPECT_TRUE(processUntil([this] { return !page_->state().loading(); }));
        return *page_;
    }

    // The panels this build registers: a stand-in intercom unless it is left unregistered.
    PanelMaker panels()
    {
        return [this](const QString &name, const PageArgs &args, QWidget *parent) -> QWidget * {
            if (name != QLatin1String("OfficeIntercomPanel") || !intercomRegistered_) {
                return nullptr;
            }
            intercomArgs_ = args;
            auto *panel = new QLabel(QStringLiteral("intercom"), parent);
            panel->setObjectName(QStringLiteral("stand-in-intercom"));
            return panel;
        };
    }

    // A piece built by make on the loaded page's state, width wide in a window of windowWidth.
    QWidget &piece(const std::function<QWidget *(QWidget *window)> &make, int width, int windowWidth = 1280)
    {
        homeWindow_ = std::make_unique<QWidget>();
        setWindowDirection(homeWindow_.get(), context());
        homeWindow_->resize(windowWidth, 720);
        QWidget *made = make(homeWindow_.get());
        homeWindow_->show();
        for (int pass = 0; pass < 2; ++pass) {
            made->setGeometry(0, 0, width, std::max(1, made->heightForWidth(width)));
            settle();
        }
        return *made;
    }

    // The home of the loaded page, width wide in a window of windowWidth.
    QWidget &home(int width, std::vector<TodayWorkItem> work = {}, int windowWidth = 1280)
    {
        homeWindow_ = std::make_unique<QWidget>();
        setWindowDirection(homeWindow_.get(), context());
        homeWindow_->resize(windowWidth, 720);
        QWidget *home = officeHome(
            page_->state(), page_->state().answerObject(), std::move(work), panels(), homeWindow_.get());
        homeWindow_->show();
        home->setGeometry(0, 0, width, home->heightForWidth(width));
        settle();
        home->setGeometry(0, 0, width, home->heightForWidth(width));
        settle();
        return *home;
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }

    template<class W = QWidget> static W *child(const QWidget &under, const char *name)
    {
        return under.findChild<W *>(QString::fromLatin1(name));
    }
    // Where a piece sits within the root.
    static QRect placed(const QWidget &root, const QWidget *piece)
    {
        return QRect(piece->mapTo(&root, QPoint(0, 0)), piece->size());
    }
    static QStringList labels(const QWidget *under, const char *name = nullptr)
    {
        QStringList out;
        for (const QLabel *label : under->findChildren<QLabel *>()) {
            if (!name || label->objectName() == QLatin1String(name)) {
                out << label->text();
            }
        }
        return out;
    }

    ModulePage *page_ = nullptr;
    std::unique_ptr<QWidget> homeWindow_;
    bool intercomRegistered_ = true;
    std::optional<PageArgs> intercomArgs_;
};

} // namespace rarade::test
