#pragma once

#include "app/core/json.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// One template type's revisions, newest as the server orders them, paged by 20, drawn from a model
// of their lines (the page takes it). Tapping a row opens that revision; the page itself reads and
// changes nothing.
namespace rarade {
class PageContext;
class PagedResultRows;
class RecordListModel;
} // namespace rarade

namespace rarade::templates {

class TemplateRevisionsPage : public QWidget {
    Q_OBJECT

public:
    TemplateRevisionsPage(const PageContext &context, const QString &title,
        std::unique_ptr<RecordListModel> rows, std::function<void(const Json &revision)> onInspect,
        QWidget *parent = nullptr);

    PagedResultRows *rows() const { return list_; }

private:
    RecordListModel *rows_;
    std::function<void(const Json &)> onInspect_;
    PagedResultRows *list_;
};

} // namespace rarade::templates
