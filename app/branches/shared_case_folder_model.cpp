/*
 * Holds the shared folders in memory and enforces who may invite, decide, add, remove and close.
 * It works in two ways: filled with sample offices and cases whose changes go through these rules,
 * or empty, to be fed through replaceFolders, replaceEntries and rememberOffice. Folders are
 * shared objects recognised by pointer, and most operations first require a listed, accepted
 * folder that involves the acting office. A broken rule throws a refusal before anything is
 * changed.
 */
#include "app/branches/shared_case_folder_model.h"

#include "app/branches/shared_case_folder_texts.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace rarade {

namespace {

// The order must match the enumerators of ReviewInviteStatus: one function below indexes this
// array with the enum, the other casts the index back.
constexpr const char *statusNames[] = { "pending", "accepted", "rejected", "closed" };

[[noreturn]] void refuse(const char *text)
{
    throw SharedFolderRefusal(text);
}

QDateTime localMidnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

// The values fill the case in the order of its fields, so the arguments must keep that order.
SharedFolderReviewCase sampleCase(const char *id, const char *number, const char *title, const char *court,
    QDateTime date, const char *client, const char *branch, const char *status)
{
    return { QString::fromUtf8(id), QString::fromUtf8(number), QString::fromUtf8(title),
        QString::fromUtf8(court), std::move(date), QString::fromUtf8(client), QString::fromUtf8(branch),
        QString::fromUtf8(status) };
}

} // namespace

QString reviewInviteStatusName(ReviewInviteStatus status)
{
    return QString::fromLatin1(statusNames[int(status)]);
}

// The match is exact, case included: "accepted" is found, "Accepted" gives none.
std::optional<ReviewInviteStatus> reviewInviteStatusNamed(QStringView name)
{
    for (int i = 0; i < int(std::size(statusNames)); ++i) {
        if (name == QLatin1String(statusNames[i])) {
            return ReviewInviteStatus(i);
        }
    }
    return std::nullopt;
}

// Folders made by invite() have no id; the server's folders bring theirs.
SharedFolderReviewLink::SharedFolderReviewLink(
    QString fromSerial, QString toSerial, std::optional<QString> id)
    : fromSerial(std::move(fromSerial))
    , toSerial(std::move(toSerial))
    , id(std::move(id))
{
}

bool SharedFolderReviewLink::involves(const QString &serial) const
{
    return serial == fromSerial || serial == toSerial;
}

// Ask involves() first: for a serial that is on neither side this returns fromSerial.
const QString &SharedFolderReviewLink::other(const QString &serial) const
{
    return serial == fromSerial ? toSerial : fromSerial;
}

// Built on first use and kept for the whole run, so the reference stays valid.
const std::vector<SharedFolderReviewOffice> &SharedCaseFolderReviewModel::sampleOffices()
{
    static const std::vector<SharedFolderReviewOffice> offices = {
        { QStringLiteral("00001"), QStringLiteral("مكتب الأفق للمحاماة") },
        { QStringLiteral("00002"), QStringLiteral("مكتب المرسى للمحاماة") },
        { QStringLiteral("00003"), QStringLiteral("مكتب البيان للمحاماة") },
    };
    return offices;
}

// Leaves out the sample cases and folders that the other constructor sets up.
SharedCaseFolderReviewModel::SharedCaseFolderReviewModel(Empty) { }

SharedCaseFolderReviewModel SharedCaseFolderReviewModel::connected()
{
    return SharedCaseFolderReviewModel(Empty {});
}

SharedCaseFolderReviewModel::SharedCaseFolderReviewModel(std::optional<QString> reviewClosePassword)
    : reviewClosePassword_(std::move(reviewClosePassword))
{
    officeCases_[QStringLiteral("00001")] = {
        sampleCase("one-1", "٣٠١/٢٠٢٦", "مطالبة بتنفيذ عقد توريد", "المحكمة الابتدائية بمسقط",
            localMidnight(2026, 11, 27), "شركة الواحة للتوريد", "مسقط", "open"),
        sampleCase("one-2", "٢٣٣/٢٠٢٦", "نزاع إيجار تجاري", "المحكمة الابتدائية بالسيب",
            localMidnight(2026, 11, 19), "مؤسسة النخيل التجارية", "السيب", "on_hold"),
    };
    officeCases_[QStringLiteral("00002")] = {
        sampleCase("two-1", "٣١٢/٢٠٢٦", "مراجعة التزامات شراكة", "المحكمة الابتدائية بمسقط",
            localMidnight(2026, 11, 29), "شركة الرواد للخدمات", "مسقط", "open"),
        sampleCase("two-2", "١٨٩/٢٠٢٦", "مطالبة بمستحقات تعاقدية", "المحكمة الابتدائية بصحار",
            localMidnight(2026, 10, 12), "مؤسسة المدار", "صحار", "closed"),
    };
    officeCases_[QStringLiteral("00003")] = {
        sampleCase("three-1", "٢٧٠/٢٠٢٦", "نزاع تنفيذ وكالة", "المحكمة الابتدائية بنزوى",
            localMidnight(2026, 11, 24), "مؤسسة السدر", "نزوى", "open"),
    };
    // The sample is what these steps leave, run through the model's own rules.
    const QString one = QStringLiteral("00001"), two = QStringLiteral("00002"),
                  three = QStringLiteral("00003");
    // The order follows the rules: add() needs an accepted folder, and only the invited office may
    // accept. It leaves office 00003 with two accepted folders, each holding one case from its
    // partner.
    const SharedFolder first = invite(one, three);
    decide(three, true, first, true);
    add(one, first, QStringLiteral("one-2"));
    const SharedFolder second = invite(two, three);
    decide(three, true, second, true);
    add(two, second, QStringLiteral("two-1"));
}

// The acting office's own serial and an unknown one are refused with the same text. Only sample
// offices can be looked up; one that was merely remembered does not count.
SharedFolderReviewOffice SharedCaseFolderReviewModel::lookup(
    const QString &actingSerial, const QString &partnerSerial) const
{
    const auto &samples = sampleOffices();
    const bool sample = std::any_of(samples.begin(), samples.end(),
        [&](const SharedFolderReviewOffice &office) { return office.serial == partnerSerial; });
    if (partnerSerial == actingSerial || !sample) {
        refuse(shared_folder_text::officeUnavailable);
    }
    return office(partnerSerial);
}

// Remembered offices come before the samples, so a remembered name wins when both have the serial.
SharedFolderReviewOffice SharedCaseFolderReviewModel::office(const QString &serial) const
{
    if (const auto found = offices_.find(serial); found != offices_.end()) {
        return found->second;
    }
    for (const SharedFolderReviewOffice &office : sampleOffices()) {
        if (office.serial == serial) {
            return office;
        }
    }
    throw StateError("No office of this serial is known");
}

SharedFolder SharedCaseFolderReviewModel::invite(const QString &invitingSerial, const QString &invitedSerial)
{
    // Called only for its refusals. It also rules out inviting oneself, so a folder that involves
    // both serials below is one between exactly these two offices.
    lookup(invitingSerial, invitedSerial);
    for (const SharedFolder &folder : folders_) {
        // Direction does not matter: while a folder from 00001 to 00003 is pending or accepted,
        // 00003 cannot invite 00001 either. A rejected or closed one does not block a new
        // invitation.
        const bool open
            = folder->status == ReviewInviteStatus::pending || folder->status == ReviewInviteStatus::accepted;
        if (open && folder->involves(invitingSerial) && folder->involves(invitedSerial)) {
            refuse(shared_folder_text::alreadyLinked);
        }
    }
    auto folder = std::make_shared<SharedFolderReviewLink>(invitingSerial, invitedSerial);
    folders_.push_back(folder);
    return folder;
}

void SharedCaseFolderReviewModel::decide(
    const QString &actingSerial, bool owner, const SharedFolder &folder, bool accept)
{
    const bool member = std::find(folders_.begin(), folders_.end(), folder) != folders_.end();
    // Membership is tested before anything is read through the pointer, so a handle that is not
    // listed is refused without being followed. A second decision is refused too, as the folder is
    // no longer pending.
    if (!owner || !member || actingSerial != folder->toSerial
        || folder->status != ReviewInviteStatus::pending) {
        refuse(shared_folder_text::decisionForReceivingOwner);
    }
    folder->status = accept ? ReviewInviteStatus::accepted : ReviewInviteStatus::rejected;
}

void SharedCaseFolderReviewModel::add(const QString &actingSerial, const SharedFolder &folder,
    const QString &caseId, const std::optional<QString> &financialNote)
{
    _requireFolder(actingSerial, folder);
    const SharedFolderReviewCase *chosen = nullptr;
    if (const auto cases = officeCases_.find(actingSerial); cases != officeCases_.end()) {
        const auto found = std::find_if(cases->second.begin(), cases->second.end(),
            [&](const SharedFolderReviewCase &sharedCase) { return sharedCase.id == caseId; });
        if (found != cases->second.end()) {
            chosen = &*found;
        }
    }
    if (!chosen) {
        refuse(shared_folder_text::chooseOwnCase);
    }
    // The serial is compared along with the id, so the same case id from the other office is no
    // duplicate.
    for (const SharedFolderReviewEntry &entry : folder->entries) {
        if (entry.officeSerial == actingSerial && entry.sharedCase.id == caseId) {
            refuse(shared_folder_text::caseAlreadyAdded);
        }
    }
    // A note of blanks only is stored as no note; " 50 " becomes "50".
    std::optional<QString> note;
    if (financialNote) {
        if (QString trimmed = financialNote->trimmed(); !trimmed.isEmpty()) {
            note = std::move(trimmed);
        }
    }
    // The entry holds a copy of the case. It has no entry id and grants neither documents nor
    // print.
    folder->entries.push_back({ std::nullopt, actingSerial, *chosen, std::move(note), false, false });
    // Whatever changes the entries here also raises the revision, so a reader can notice a change
    // by comparing numbers.
    ++folder->entriesRevision;
}

void SharedCaseFolderReviewModel::remove(
    const QString &actingSerial, const SharedFolder &folder, const SharedFolderReviewEntry &entry)
{
    _requireFolder(actingSerial, folder);
    // Entries are matched by value, so a copy taken from entries() will do, as long as the stored
    // entry still equals it.
    const auto found = std::find(folder->entries.begin(), folder->entries.end(), entry);
    if (entry.officeSerial != actingSerial || found == folder->entries.end()) {
        refuse(shared_folder_text::removeOwnCasesOnly);
    }
    folder->entries.erase(found);
    ++folder->entriesRevision;
}

// The checks run in a fixed order, folder, then owner, then password, and the first that fails
// decides the text. Without a configured password no folder can be closed here.
void SharedCaseFolderReviewModel::close(
    const QString &actingSerial, bool owner, const SharedFolder &folder, const QString &password)
{
    _requireFolder(actingSerial, folder);
    if (!owner) {
        refuse(shared_folder_text::closeForOwner);
    }
    if (!reviewClosePassword_ || password != *reviewClosePassword_) {
        refuse(shared_folder_text::wrongPassword);
    }
    // The closed folder stays in the list, so links() still finds it by that status, while
    // entries() refuses it from now on.
    folder->status = ReviewInviteStatus::closed;
    folder->entries.clear();
    ++folder->entriesRevision;
}

// Returns a sorted copy, newest case first; the stored order stays as it is. The sort is stable,
// so cases of the same date keep the order in which they were stored.
std::vector<SharedFolderReviewEntry> SharedCaseFolderReviewModel::entries(
    const QString &actingSerial, const SharedFolder &folder) const
{
    _requireFolder(actingSerial, folder);
    std::vector<SharedFolderReviewEntry> listed = folder->entries;
    std::stable_sort(listed.begin(), listed.end(),
        [](const auto &a, const auto &b) { return a.sharedCase.date > b.sharedCase.date; });
    return listed;
}

std::vector<SharedFolder> SharedCaseFolderReviewModel::links(
    const QString &serial, ReviewInviteStatus status) const
{
    std::vector<SharedFolder> found;
    for (const SharedFolder &folder : folders_) {
        if (folder->status == status && folder->involves(serial)) {
            found.push_back(folder);
        }
    }
    return found;
}

// Handles to the earlier folders stop passing _requireFolder, even where a new folder has the same
// id.
void SharedCaseFolderReviewModel::replaceFolders(std::vector<SharedFolder> folders)
{
    folders_ = std::move(folders);
}

void SharedCaseFolderReviewModel::replaceEntries(
    const SharedFolder &folder, std::vector<SharedFolderReviewEntry> entries)
{
    // The folder's own serial makes the office test pass, leaving the two that matter: still
    // listed and accepted. The folder must not be null, as its serial is read first.
    _requireFolder(folder->fromSerial, folder);
    folder->entries = std::move(entries);
    ++folder->entriesRevision;
}

void SharedCaseFolderReviewModel::rememberOffice(const SharedFolderReviewOffice &office)
{
    // An office seen again overwrites its earlier record, so the latest name counts.
    offices_.insert_or_assign(office.serial, office);
}

void SharedCaseFolderReviewModel::_requireFolder(const QString &serial, const SharedFolder &folder) const
{
    // Looks for the same object, not for equal contents. A null handle fails here, before the next
    // line reads through it.
    const bool member = folder && std::find(folders_.begin(), folders_.end(), folder) != folders_.end();
    if (!member || !folder->involves(serial) || folder->status != ReviewInviteStatus::accepted) {
        refuse(shared_folder_text::folderUnavailable);
    }
}

std::optional<QString> sharedFolderReviewClosePassword()
{
    const QString value = qEnvironmentVariable("RARADE_SHARED_FOLDER_REVIEW_PASSWORD");
    // An empty variable counts as unset, so close() refuses instead of accepting an empty
    // password.
    if (value.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace rarade
