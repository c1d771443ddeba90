#pragma once

#include "app/support_desk/support_center.h"
#include "app/support_desk/support_ticket_dialog.h"
#include "app/ui/kit/pager.h"
#include "app/ui/page/record_list_model.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

#include <algorithm>
#include <string>
#include <vector>

// The support centre opened on the fake office server, with answers for every read of its load.
namespace rarade::test {

inline Json fullAccess()
{
    return Json { { "can_manage", true }, { "can_knowledge_manage", true }, { "can_delegate", true } };
}

inline Json ticketsPage(Json items, Json total)
{
    return Json { { "items", std::move(items) }, { "total", std::move(total) } };
}

class SupportCenterTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        signIn(officeUser(Json::array({ "support.write" })));
        confirmedRecently(true);
        serveDefaults();
    }

    // One ticket, one approved solution, one article under review and one grant, for full access.
    void serveDefaults()
    {
        serve("/support/access", fullAccess());
        serve("/support/tickets",
            ticketsPage(Json::array({ { { "id", 7 }, { "subject", "Upload fails" }, { "status", "TRIAGED" },
                            { "priority", "P1" }, { "category", "upload" } } }),
                1));
        serve("/support/knowledge",
            Json::array({ { { "id", 1 }, { "title", "Offline uploads" }, { "response_ar", "انتظر الاتصال" },
                { "response_en", "Wait for the connection" } } }));
        serve("/diagnostics/reports", Json::array());
        serve("/support/admin/metrics", Json::object());
        serve("/support/admin/knowledge",
            Json::array({ { { "id", 13 }, { "title", "Pending uploads" }, { "approved", false } } }));
        serve("/support/admin/grants",
            Json::array({ { { "id", 301 }, { "user_id", 27 }, { "scope_tenant_id", nullptr },
                { "support_role", "SUPPORT_ADMIN" }, { "revoked_at", nullptr } } }));
    }

    void serve(const char *path, const Json &answer, int status = 200)
    {
        server_->route("GET", QByteArray("/api/v1") + path, jsonReply(answer, status));
    }
    void confirmedRecently(bool recent)
    {
        server_->route("GET", "/api/v1/auth/reauth-status",
            jsonReply(recent ? R"({"recent":true,"valid_for_seconds":60})" : R"({"recent":false})"));
    }

    // The page once its first load has ended.
    SupportCenter &openCenter(bool central)
    {
        page_ = &open<SupportCenter>(central);
        EXPECT_TRUE(loadedSince(0));
        // The rebuilt sections are laid out before a test clicks into them: a click at the centre
        // of a button not yet given its height misses it.
        settleWidgets();
        return *page_;
    }
    size_t loads() const { return requestsTo("/api/v1/support/access", "GET").size(); }
    // A load began after `before` loads and has ended.
    bool loadedSince(size_t before)
    {
        return processUntil([&] { return loads() > before && !page_->controller().loading(); });
    }

    // The support reads of the page, in the order the server received them.
    QStringList readPaths() const
    {
        QStringList out;
        for (const FakeRequest &request : server_->requests()) {
            const QString path = QString::fromLatin1(request.path);
            if (request.method == "GET"
                && (path.startsWith(u"/api/v1/support/") || path.startsWith(u"/api/v1/diagnostics/"))) {
                out << path.mid(7);
            }
        }
        return out;
    }
    url::QueryItems lastTicketQuery() const
    {
        const auto sent = requestsTo("/api/v1/support/tickets", "GET");
        if (sent.empty()) {
            return {};
        }
        url::QueryItems out;
        for (const auto &[key, value] :
            QUrlQuery(QString::fromLatin1(sent.back().query)).queryItems(QUrl::FullyDecoded)) {
            out.emplace_back(key, value);
        }
        return out;
    }
    Json lastBody(const QByteArray &path, const QByteArray &method = "POST") const
    {
        const auto sent = requestsTo(path, method);
        return sent.empty() ? Json() : json::parse(sent.back().body);
    }

    // Chooses the entry at index of a filter, as a user does.
    void choose(const char *filter, int index)
    {
        auto *box = page_->findChild<QComboBox *>(QLatin1String(filter));
        ASSERT_TRUE(box) << filter;
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // The shown widget of this name, or null.
    template<class W = QWidget> W *shownPiece(const QString &name) const
    {
        for (W *widget : page_->findChildren<W *>(name)) {
            if (widget->isVisibleTo(page_)) {
                return widget;
            }
        }
        return nullptr;
    }
    // The texts of the page's labels of this name, shown or folded away in a card.
    QStringList texts(const char *name) const
    {
        QStringList out;
        for (QLabel *label : page_->findChildren<QLabel *>(QLatin1String(name))) {
            out << label->text();
        }
        return out;
    }
    QPushButton *button(const char *name) const { return shownPiece<QPushButton>(QLatin1String(name)); }
    static EditDialog *form() { return shownWindow<EditDialog>(); }

    SupportCenter *page_ = nullptr;
};

} // namespace rarade::test
