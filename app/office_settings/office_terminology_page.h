#pragma once

#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace rarade {

class ListPage;
class OfficeTerminologyController;
class RecordListModel;
class UserText;

// The page on which the office owner searches the office's renameable labels, renames one or
// restores its default, separately for Arabic and English. Its own texts follow the interface
// language; the catalog language is chosen on the page.
class OfficeTerminologyPage : public QWidget {
    Q_OBJECT

public:
    explicit OfficeTerminologyPage(const PageContext &context, QWidget *parent = nullptr);

    OfficeTerminologyController &controller() const { return *controller_; }
    ListPage *list() const { return list_; }

private:
    QWidget *strip(const RecordListModel &model, int row, QWidget *parent);
    // The texts drawn from the catalog, again after the office's labels changed.
    void retext();
    void refresh();
    void edit(int row);

    Strings strings_;
    OfficeTerminologyController *controller_;
    ListPage *list_;
    UserText *title_;
    UserText *intro_;
    QComboBox *language_;
};

} // namespace rarade
