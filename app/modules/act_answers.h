#pragma once

#include "app/core/json.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the module page's acts read from their answers, as the values their dialogs and forms use.
namespace rarade::acts {

// The authority matrix of a research answer.
struct AuthorityMatrix {
    struct Category {
        // The catalog key of the category's heading.
        QString key;
        // Each source's title, citation, address and text on lines of their own.
        std::vector<QString> sources;
    };
    bool insufficient = false;
    // The catalog keys of the missing categories, when the answer names any list of them.
    std::optional<QStringList> missing;
    // The matrix's categories in the answer's order, the unassessed sources last.
    std::vector<Category> categories;
};
AuthorityMatrix authorityMatrix(const Json &answer);

// The device policy as its dialog and its staff form show it.
struct DevicePolicy {
    // The server has not confirmed that the new policy is in force.
    bool unconfirmed = true;
    bool allowStaffMobile = false;
};
DevicePolicy devicePolicyOf(const Json &policy);

// Adds the unread notifications of one page of answer to ids, each id once across the pages seen;
// whether another page of pageSize follows the page'th.
bool takeUnread(const Json &answer, int page, int pageSize, std::vector<QString> &ids, QSet<QString> &seen);

// The template a generation request names.
QString templateIdOf(const Json &request);

// A generated document's preview: its placeholders (key and value) and its text.
struct GeneratedPreview {
    std::vector<std::pair<std::string, QString>> fields;
    QString text;
};
GeneratedPreview generatedPreview(const Json &answer);

} // namespace rarade::acts
