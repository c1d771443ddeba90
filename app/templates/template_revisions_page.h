#pragma once

#include "app/core/json.h"

#include <QWidget>

#include <functional>
#include <vector>

// One template type's revisions, newest as the server orders them, paged by 20. Tapping a row opens
// that revision; the page itself reads and changes nothing.
namespace rarade {
class PageContext;
class PagedResultRows;
} // namespace rarade

namespace rarade::templates {

class TemplateRevisionsPage : public QWidget {
    Q_OBJECT

public:
    TemplateRevisionsPage(const PageContext &context, const Json &type, std::vector<Json> rows,
        std::function<void(const Json &revision)> onInspect, QWidget *parent = nullptr);

    // "Template 1 · Revision 2" and "<created_at> · Draft" of a history row.
    static QString rowTitle(bool arabic, const Json &row);
    static QString rowSubtitle(bool arabic, const Json &row);

    PagedResultRows *rows() const { return list_; }

private:
    std::vector<Json> rows_;
    std::function<void(const Json &)> onInspect_;
    PagedResultRows *list_;
};

} // namespace rarade::templates
