#pragma once

#include "app/documents/packet/case_print_packet_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// "Smart print packet": the kind, the entries in print order with their controls, copies and
// colour pages, the server's merged PDF previewed without controls of its own, and printing it.
namespace rarade::documents {

class CasePrintPacketPage : public QWidget {
    Q_OBJECT
public:
    CasePrintPacketPage(const PageContext &context, QString caseId,
        std::optional<Json> document = std::nullopt, CasePrintPacketOptions options = {},
        QWidget *parent = nullptr);

    CasePrintPacketController &controller() const { return *controller_; }

private:
    void refresh();
    void rebuildEntries();
    Task<> addFromCase();
    Task<> chooseColourPages();

    PageContext context_;
    CasePrintPacketController *controller_;
    QProgressBar *spinner_;
    QWidget *body_;
    QComboBox *kind_;
    QPushButton *fromCase_;
    QPushButton *fromComputer_;
    QVBoxLayout *entries_;
    QComboBox *copies_;
    QPushButton *colour_;
    QLabel *colourLine_;
    QPushButton *prepare_;
    QProgressBar *progress_;
    QLabel *error_;
    QWidget *result_;
    QLabel *answer_;
    QVBoxLayout *previewHolder_;
    QWidget *preview_ = nullptr;
    std::shared_ptr<PdfPages> shownPages_;
    QPushButton *print_;
};

// The dialog of "From case +": the names with a check box each, as a sheet 65 % of the window
// high; the ticked positions in ascending order, none when dismissed or nothing was ticked.
Task<std::optional<std::vector<int>>> pickCaseAttachments(
    QWidget *parent, PageContext context, std::vector<QString> names);
// The colour pages dialog, 340 by 380: one check box per page of a copy; the ticked pages, none
// when cancelled.
Task<std::optional<std::set<int>>> pickColourPages(
    QWidget *parent, PageContext context, qint64 pagesPerCopy, std::set<int> ticked);

} // namespace rarade::documents
