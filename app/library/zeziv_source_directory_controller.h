#pragma once

#include "app/clients/sharing/office_share_page.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/library/private_list.h"
#include "app/native/public_link.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The directory of reviewed links to official legal sources, Oman first and then the Gulf: a
// country filter, a search, and entries that users the server allows may add and edit by hand. It
// holds links only and synchronises no content.
namespace rarade {

struct SourceDirectoryOptions {
    // The owner's password asked again before a save; empty: every save stops unconfirmed.
    SharePasswordCheck confirmPassword;
    // Empty: the desktop's.
    LinkOpener openLink;
};

class ZezivSourceDirectoryController : public PrivateListController {
    Q_OBJECT

public:
    // The country filters in the order of the drop-down; "all" first.
    static const QStringList &countries();

    ZezivSourceDirectoryController(
        PageContext context, SourceDirectoryOptions options, QObject *parent = nullptr);
    ~ZezivSourceDirectoryController() override;

    // Whether an entry shows under this country filter and search text.
    static bool matches(const Json &entry, const QString &country, const QString &search);
    // The PUT body of a save: the entry (null for a new one) with the form's four values.
    static Json saveBody(
        const Json *entry, const url::QueryItems &values, const QString &country, qint64 version);

    bool canManage() const { return canManage_; }
    const QString &countryFilter() const { return country_; }

    void setCountryFilter(const QString &country);
    // The entry of a shown row, or a new one for -1.
    void edit(int row);
    void open(const QString &address);

protected:
    bool shows(const Json &entry) const override;
    QString loadFailedText() const override;
    void took(const Json &answer) override;

private:
    Task<> editFlow(std::optional<Json> entry);

    SourceDirectoryOptions options_;
    bool canManage_ = false;
    QString country_ = QStringLiteral("all");
};

} // namespace rarade
