#pragma once

#include "app/branches/unified_case_browser.h"
#include "app/branches/unified_list_view.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/page_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

// The linked branches' views opened on the fake office server, with a recording desktop for printing
// and saving.
namespace rarade::test {

inline const QByteArray unifiedCasesPath = "/api/v1/branches/unified/cases";

// n case rows of one branch.
inline Json caseRows(int n, const char *serial = "00001")
{
    Json items = Json::array();
    for (int i = 0; i < n; ++i) {
        items.push_back({ { "id", "case-" + std::to_string(i) }, { "number", "C-" + std::to_string(i) },
            { "source_serial", serial } });
    }
    return { { "items", items } };
}

// A query value of a request as sent, decoded; none when the key was not sent.
inline std::optional<QString> queryValue(const FakeRequest &request, const char *key)
{
    const QUrlQuery query(QString::fromUtf8(request.query));
    if (!query.hasQueryItem(QLatin1String(key))) {
        return std::nullopt;
    }
    return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

class UnifiedBrowserTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        server_->route("GET", unifiedCasesPath, jsonReply(caseRows(0)));
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 60})"));
    }

    UnifiedCaseBrowser &openBrowser(const char *kind = "cases")
    {
        UnifiedCaseBrowserOptions options;
        options.kind = QString::fromLatin1(kind);
        options.desktop = &desktop_;
        auto &page = open<UnifiedCaseBrowser>(std::move(options));
        EXPECT_TRUE(idle(page.controller()));
        return page;
    }
    static bool idle(const UnifiedListController &controller)
    {
        return processUntil([&] { return !controller.loading(); });
    }
    std::vector<FakeRequest> listReads(const QByteArray &path = unifiedCasesPath) const
    {
        return requestsTo(path, "GET");
    }
    // The texts of the shown labels of this name, in order.
    static QStringList shownTexts(const QWidget &root, const char *name)
    {
        QStringList out;
        for (const QLabel *label : root.findChildren<QLabel *>(QLatin1String(name))) {
            if (label->isVisibleTo(&root)) {
                out << label->text();
            }
        }
        return out;
    }

    FakeReportDesktop desktop_;
};

} // namespace rarade::test
