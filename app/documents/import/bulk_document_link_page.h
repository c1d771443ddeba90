#pragma once

#include "app/documents/import/bulk_document_link_controller.h"
#include "app/ui/page/page_context.h"

#include <QString>
#include <QWidget>

#include <map>

class QLabel;
class QPushButton;
class QVBoxLayout;

// "Bulk document assignment": the picked files as cards, each with its client search, the chosen
// client's cases and its own error, and the run that uploads every assigned file. The cards stay
// while the page lives (a card's search field keeps its focus and cursor while results arrive);
// each is brought up to date from the controller's row on every change.
namespace rarade::documents {

class BulkDocumentRowCard;

class BulkDocumentLinkPage : public QWidget {
    Q_OBJECT
public:
    explicit BulkDocumentLinkPage(
        const PageContext &context, BulkDocumentLinkOptions options = {}, QWidget *parent = nullptr);

    BulkDocumentLinkController &controller() const { return *controller_; }

private:
    void refresh();

    PageContext context_;
    BulkDocumentLinkController *controller_;
    QPushButton *choose_;
    QLabel *summary_;
    QLabel *error_;
    QLabel *empty_;
    QVBoxLayout *rows_;
    QPushButton *upload_;
    QPushButton *stop_;
    std::map<QString, BulkDocumentRowCard *> cards_;
};

} // namespace rarade::documents
