#pragma once

#include "app/core/json.h"

#include <QWidget>

#include <functional>
#include <vector>

// One template type's revisions, newest as the server orders them, paged by 20, drawn from a model
// of their lines. Tapping a row opens that revision; the page itself reads and changes nothing.
namespace rarade {
class PageContext;
class PagedResultRows;
class RecordListModel;
} // namespace rarade

namespace rarade::templates {

class TemplateRevisionsPage : public QWidget {
    Q_OBJECT

public:
    TemplateRevisionsPage(const PageContext &context, const Json &type, std::vector<Json> rows,
        std::function<void(const Json &revision)> onInspect, QWidget *parent = nullptr);

    PagedResultRows *rows() const { return list_; }

private:
    RecordListModel *rows_;
    std::function<void(const Json &)> onInspect_;
    PagedResultRows *list_;
};

} // namespace rarade::templates
