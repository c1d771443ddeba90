// The shared cases page, over the review model or the connection the shell keeps for its life.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/branches/shared_case_folder_connection.h"
#include "app/branches/shared_cases_page.h"
#include "app/net/session/app_session.h"
#include "app/shell/main_shell.h"
#include "app/shell/shell_pages.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/page_context.h"

#include <memory>

namespace rarade {

namespace {

// The shell's two shared-folder objects, each made on first use and kept as long as the shell: a
// page built again after another destination finds what the one before left.
class SharedCaseFolderObjects : public QObject {
public:
    explicit SharedCaseFolderObjects(QObject *owner)
        : QObject(owner)
    {
        setObjectName(QStringLiteral("sharedCaseFolderObjects"));
    }

    static SharedCaseFolderObjects *of(QObject *owner)
    {
        if (auto *objects = owner->findChild<SharedCaseFolderObjects *>(
                QStringLiteral("sharedCaseFolderObjects"), Qt::FindDirectChildrenOnly)) {
            return objects;
        }
        return new SharedCaseFolderObjects(owner);
    }

    SharedCaseFolderReviewModel &reviewModel()
    {
        if (!review_) {
            // The review run's close password, read once, here.
            review_ = std::make_unique<SharedCaseFolderReviewModel>(sharedFolderReviewClosePassword());
        }
        return *review_;
    }

    SharedCaseFolderConnection &connection(ApiClient &api)
    {
        if (!connection_) {
            connection_ = std::make_unique<SharedCaseFolderConnection>(api);
        }
        return *connection_;
    }

private:
    std::unique_ptr<SharedCaseFolderReviewModel> review_;
    std::unique_ptr<SharedCaseFolderConnection> connection_;
};

} // namespace

void registerSharedCasePages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("SharedCaseFolderReviewPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            SharedCaseFolderReviewPage::Options options;
            options.desktop = &ReportDesktop::system();
            // Outside a shell (a page opened on its own) the objects live with the page.
            auto *shell = dynamic_cast<MainShell *>(&context.navigator());
            QObject *owner = shell;
            std::unique_ptr<QObject> pageOwned;
            if (!owner) {
                pageOwned = std::make_unique<QObject>();
                owner = pageOwned.get();
            }
            SharedCaseFolderObjects *objects = SharedCaseFolderObjects::of(owner);
            if (json::boolean(args, "connected").value_or(false)) {
                SharedCaseFolderConnection &connection = objects->connection(context.api());
                options.model = &connection.model();
                options.connection = &connection;
                options.officeOwner = json::boolean(args, "owner").value_or(false);
            } else {
                options.model = &objects->reviewModel();
            }
            auto *made = new SharedCaseFolderReviewPage(context, options, parent);
            if (pageOwned) {
                pageOwned.release()->setParent(made);
            }
            return made;
        });
}

} // namespace rarade
