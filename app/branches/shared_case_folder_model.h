#pragma once

#include "app/core/errors.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// The case folders two offices share: one invites the other by its five-digit serial, the invited
// owner decides, and while a folder is accepted each side puts some of its own cases into it for
// the other to read. The model holds the folders and the rules; in server mode the connection
// fills it from the server's answers, in the offline review the page changes it directly.
namespace rarade {

enum class ReviewInviteStatus { pending, accepted, rejected, closed };

// The member's name, which is also the server's status text.
QString reviewInviteStatusName(ReviewInviteStatus status);
// The member of that exact name; none for any other text.
std::optional<ReviewInviteStatus> reviewInviteStatusNamed(QStringView name);

struct SharedFolderReviewOffice {
    QString serial;
    QString name;

    bool operator==(const SharedFolderReviewOffice &) const = default;
};

// A case as shown inside a folder.
struct SharedFolderReviewCase {
    QString id;
    QString number;
    QString title;
    QString court;
    QDateTime date;
    std::optional<QString> clientName;
    std::optional<QString> branch;
    QString status;

    bool operator==(const SharedFolderReviewCase &) const = default;
};

// One case put into a folder. The two flags are the server's access level: "read_only" (neither),
// "read_print" (print only), "read_documents" (both).
struct SharedFolderReviewEntry {
    std::optional<QString> entryId;
    QString officeSerial;
    SharedFolderReviewCase sharedCase;
    std::optional<QString> financialNote;
    bool printAllowed = false;
    bool documentsAllowed = false;

    bool operator==(const SharedFolderReviewEntry &) const = default;
};

// One folder between two offices. Mutable and shared by reference between the model and the page,
// and compared by identity: after a refresh a folder of the same id is another object.
class SharedFolderReviewLink {
public:
    SharedFolderReviewLink(QString fromSerial, QString toSerial, std::optional<QString> id = std::nullopt);

    QString fromSerial;
    QString toSerial;
    std::optional<QString> id;
    ReviewInviteStatus status = ReviewInviteStatus::pending;
    // In the order of adding.
    std::vector<SharedFolderReviewEntry> entries;
    // Counts the model's changes of entries, so that a reader may keep what it made of them.
    int entriesRevision = 0;

    bool involves(const QString &serial) const;
    // The partner of serial in this folder.
    const QString &other(const QString &serial) const;
};

using SharedFolder = std::shared_ptr<SharedFolderReviewLink>;

// A refused operation of the model, carrying one of the fixed Arabic texts of
// shared_case_folder_texts.h, which the page shows as it is.
class SharedFolderRefusal : public StateError {
public:
    explicit SharedFolderRefusal(const char *text)
        : StateError(text)
    {
    }
    QString text() const { return message(); }
};

class SharedCaseFolderReviewModel {
public:
    // The review sample of three offices. The close password is the review run's setting; without
    // one no password matches.
    explicit SharedCaseFolderReviewModel(std::optional<QString> reviewClosePassword = std::nullopt);
    // The server mode's model: no folders, no remembered offices, no office cases.
    static SharedCaseFolderReviewModel connected();

    SharedCaseFolderReviewModel(SharedCaseFolderReviewModel &&) = default;
    SharedCaseFolderReviewModel &operator=(SharedCaseFolderReviewModel &&) = default;
    SharedCaseFolderReviewModel(const SharedCaseFolderReviewModel &) = delete;
    SharedCaseFolderReviewModel &operator=(const SharedCaseFolderReviewModel &) = delete;

    // The three fixed sample offices, in serial order.
    static const std::vector<SharedFolderReviewOffice> &sampleOffices();

    const std::vector<SharedFolder> &folders() const { return folders_; }
    const std::map<QString, SharedFolderReviewOffice> &offices() const { return offices_; }
    const std::map<QString, std::vector<SharedFolderReviewCase>> &officeCases() const { return officeCases_; }

    // Every operation below either completes or throws SharedFolderRefusal having changed nothing.
    SharedFolderReviewOffice lookup(const QString &actingSerial, const QString &partnerSerial) const;
    // The remembered office of serial, else the sample one. A serial known to neither is a
    // StateError: no caller passes one.
    SharedFolderReviewOffice office(const QString &serial) const;
    SharedFolder invite(const QString &invitingSerial, const QString &invitedSerial);
    void decide(const QString &actingSerial, bool owner, const SharedFolder &folder, bool accept);
    void add(const QString &actingSerial, const SharedFolder &folder, const QString &caseId,
        const std::optional<QString> &financialNote = std::nullopt);
    void remove(
        const QString &actingSerial, const SharedFolder &folder, const SharedFolderReviewEntry &entry);
    void close(const QString &actingSerial, bool owner, const SharedFolder &folder, const QString &password);
    // A copy of the folder's entries, newest case date first.
    std::vector<SharedFolderReviewEntry> entries(
        const QString &actingSerial, const SharedFolder &folder) const;
    // The folders that involve serial and have that status, in folder order.
    std::vector<SharedFolder> links(const QString &serial, ReviewInviteStatus status) const;
    void replaceFolders(std::vector<SharedFolder> folders);
    void replaceEntries(const SharedFolder &folder, std::vector<SharedFolderReviewEntry> entries);
    void rememberOffice(const SharedFolderReviewOffice &office);

    // The folder is one of folders() (by identity), involves serial and is accepted.
    void _requireFolder(const QString &serial, const SharedFolder &folder) const;

private:
    struct Empty { };
    explicit SharedCaseFolderReviewModel(Empty);

    std::vector<SharedFolder> folders_;
    std::map<QString, SharedFolderReviewOffice> offices_;
    std::map<QString, std::vector<SharedFolderReviewCase>> officeCases_;
    std::optional<QString> reviewClosePassword_;
};

// The review run's close password: the environment variable RARADE_SHARED_FOLDER_REVIEW_PASSWORD,
// none when unset or empty. Read by the code that makes the review model, once.
std::optional<QString> sharedFolderReviewClosePassword();

} // namespace rarade
