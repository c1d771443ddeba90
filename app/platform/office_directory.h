#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <vector>

// The platform's customer offices on the owner's "Offices" page: a card per office that opens its
// control page. The module page builds it anew at each redraw, so it keeps no state of its own.
namespace rarade {

class PageController;
class RecordListModel;

namespace office_directory {
// The directory's rows: "title" the office's name, "subtitle" its serial and status.
RecordListModel *model(std::vector<Json> records, const Strings &strings, QObject *parent);
// "<serial or —><separator><status text>", the serial a left-to-right run in Arabic.
QString subtitle(const Json &office, const Strings &strings, const QString &separator);
} // namespace office_directory

class PlatformOfficeDirectory : public QWidget {
    Q_OBJECT
public:
    PlatformOfficeDirectory(const PageContext &context, std::vector<Json> records, QWidget *parent = nullptr);

    RecordListModel &rows() const { return *rows_; }
    // What a tap on the row does: the office's control page, pushed under its name.
    void open(int row);

private:
    PageContext context_;
    PageController *controller_;
    RecordListModel *rows_;
};

} // namespace rarade
