#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

// The state of one client's portal: the portal record and a page of the client's case documents,
// and every change to them behind the account's password. The loading flag is the one guard: no
// change starts while a read or a change runs, so at most one runs at a time.
namespace rarade {

namespace detail {

// The one-line dialog a portal change asks through: a title, one field and two buttons. In secret
// mode the field hides what is typed and takes no suggestions; either way its text comes back
// exactly as typed.
class PortalPrompt : public QDialog {
    Q_OBJECT
public:
    PortalPrompt(const QString &title, bool secret, const QString &cancel, const QString &confirm,
        QWidget *parent = nullptr);
    QLineEdit *field() const { return field_; }

private:
    QLineEdit *field_;
};

} // namespace detail

class ClientPortalController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    ClientPortalController(PageContext context, QString clientId, QObject *parent = nullptr);

    // "/clients/<id>/portal", the id one encoded segment.
    QString basePath() const;
    bool loading() const { return loading_; }
    int page() const { return page_; }
    bool hasMore() const { return hasMore_; }
    const std::optional<QString> &errorText() const { return error_; }
    const Json &portal() const { return portal_; }
    // The listed documents of the page: those of access scope "case".
    const std::vector<Json> &documents() const { return documents_; }
    // Only true counts.
    bool enabled() const;
    bool registered() const;
    bool published(const Json &document) const;
    // The portal's recent activity, as received.
    std::vector<Json> events() const;

    void reload();
    void previousPage();
    void nextPage();
    // The changes, each asked over `over`.
    void registerIdentity(QWidget *over);
    void setPublished(QWidget *over, Json documentId, bool publish);
    void resetCredentials(QWidget *over);
    void revokeLinks(QWidget *over);

    // The prompt over `over`: the text typed, or none when it was cancelled or dismissed.
    Task<std::optional<QString>> prompt(QWidget *over, QString title, bool secret);
    Task<> load();
    // Runs change after the password, then reads the portal again; does nothing while loading.
    Task<> mutate(QWidget *over, std::function<Task<>(ApiClient &)> change);

private:
    Task<> issue(QWidget *over);
    bool platformOwner() const;

    QString clientId_;
    bool loading_ = true;
    int page_ = 1;
    bool hasMore_ = false;
    std::optional<QString> error_;
    Json portal_ = Json::object();
    std::vector<Json> documents_;
};

} // namespace rarade
