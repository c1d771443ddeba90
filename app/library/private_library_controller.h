#pragma once

#include "app/clients/sharing/office_share_page.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/library/collected_library_page.h"
#include "app/library/private_list.h"
#include "app/native/public_link.h"
#include "app/ui/forms/picked_file.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The platform owner's private library before launch: the references and books the platform server
// keeps on its external drive, filtered and searched here, added by hand or imported from an
// official address, and books uploaded for indexing. Nothing here publishes anything.
namespace rarade {

// The platform's picker of one ".pdf" file; nothing chosen: an empty list.
using PrivateBookPicker = std::function<Task<std::vector<PickedFile>>(QWidget *parent)>;

// What the private library's pages are given by whoever makes them.
struct PrivateLibraryOptions {
    // The owner's password asked again before a write; empty: every write stops unconfirmed.
    SharePasswordCheck confirmPassword;
    // Empty: the desktop's file picker.
    PrivateBookPicker pickBook;
    // Empty: the desktop's.
    LinkOpener openLink;
    // The collected library's HTML catalogue where this build has one.
    library::LibraryCatalogueMaker catalogue;
};

class PrivateZezivLibraryController : public PrivateListController {
    Q_OBJECT

public:
    // The kind filters in the order of their chips.
    static const QStringList &kinds();

    PrivateZezivLibraryController(
        PageContext context, PrivateLibraryOptions options, QObject *parent = nullptr);
    ~PrivateZezivLibraryController() override;

    // Whether a reference shows under this kind filter and search text.
    static bool matches(const Json &entry, const QString &kind, const QString &search);

    bool busy() const { return busy_; }
    const QString &kindFilter() const { return kind_; }
    const PrivateLibraryOptions &options() const { return options_; }

    void setKindFilter(const QString &kind);
    // A reference typed by hand, or with fetch one the server imports from its address.
    void add(bool fetch);
    void uploadBook();
    // The shown reference of this row: a book's reader, else its text dialog.
    void detail(int row);
    // The collected library as a full page.
    void openCollectedLibrary();

    QString loadFailedText() const override;
    QString addFailedText() const;
    QString uploadFailedText() const;

protected:
    bool shows(const Json &entry) const override;

private:
    Task<> addFlow(bool fetch);
    Task<> uploadFlow();
    Task<> showDetail(Json record);
    Task<> pushCollectedLibrary();
    void setBusy(bool busy);

    PrivateLibraryOptions options_;
    bool busy_ = false;
    QString kind_ = QStringLiteral("all");
};

} // namespace rarade
