// The rules of the shared case folders, on the review sample and on a connected model.
#include "app/branches/shared_case_folder_model.h"
#include "app/branches/shared_case_folder_texts.h"

#include "tests/support/utf8_texts.h"

#include <gtest/gtest.h>

#include <QDate>

#include <functional>

namespace rarade::test {
namespace {

namespace text = shared_folder_text;

// Checks the folder rules directly on SharedCaseFolderReviewModel, without a server. A model built
// with a password starts from a fixed sample of folders among these three offices, while
// connected() starts without folders and takes what it is given. Operations name the acting office
// first and change the shared folder objects in place, so a pointer held by a test shows the new
// status and entries. A refused operation throws SharedFolderRefusal with the text meant for the
// user.
const QString one = QStringLiteral("00001");
const QString two = QStringLiteral("00002");
const QString three = QStringLiteral("00003");
const QString password = QStringLiteral("Sahil26");

// The folder between the two serials, in either direction.
SharedFolder between(const SharedCaseFolderReviewModel &model, const QString &a, const QString &b)
{
    // Returns the first match in the model's order. Closed and rejected folders stay in the list,
    // so once a new folder exists between the same offices this still finds the older one; tests
    // then use the pointer invite() returned. Null if the two share no folder.
    for (const SharedFolder &folder : model.folders()) {
        if (folder->involves(a) && folder->involves(b)) {
            return folder;
        }
    }
    return nullptr;
}

// What a refused operation leaves: every folder's status and entries.
struct Snapshot {
    // These are pointers to live objects, so they show only whether a folder was added, dropped,
    // moved or replaced. A change inside a folder would appear on both sides of a comparison,
    // hence the copies of status and entries below.
    std::vector<SharedFolder> folders;
    std::vector<ReviewInviteStatus> statuses;
    std::vector<std::vector<SharedFolderReviewEntry>> entries;

    explicit Snapshot(const SharedCaseFolderReviewModel &model)
        : folders(model.folders())
    {
        for (const SharedFolder &folder : folders) {
            statuses.push_back(folder->status);
            entries.push_back(folder->entries);
        }
    }
    // Compares the three lists member by member, order included.
    bool operator==(const Snapshot &) const = default;
};

TEST(SharedFolderSample, TwoAcceptedFoldersEachWithOneReadOnlyEntryOfItsInviter)
{
    const SharedCaseFolderReviewModel model(password);
    ASSERT_EQ(model.folders().size(), 2u);
    const struct {
        QString from;
        const char *caseId;
        // The order matters: folder 0 was sent by office one and folder 1 by office two, both to
        // office three.
        QDate date;
    } expected[] = { { one, "one-2", QDate(2026, 11, 19) }, { two, "two-1", QDate(2026, 11, 29) } };
    for (std::size_t i = 0; i < 2; ++i) {
        const SharedFolderReviewLink &folder = *model.folders()[i];
        EXPECT_EQ(folder.fromSerial, expected[i].from);
        EXPECT_EQ(folder.toSerial, three);
        // Sample folders have no server id, so nothing in these rules may count on one being
        // there.
        EXPECT_FALSE(folder.id);
        EXPECT_EQ(folder.status, ReviewInviteStatus::accepted);
        ASSERT_EQ(folder.entries.size(), 1u);
        const SharedFolderReviewEntry &entry = folder.entries.front();
        EXPECT_EQ(entry.officeSerial, expected[i].from);
        EXPECT_EQ(entry.sharedCase.id, QLatin1String(expected[i].caseId));
        EXPECT_EQ(entry.sharedCase.date, QDateTime(expected[i].date, QTime(0, 0)));
        EXPECT_EQ(entry.sharedCase.date.timeSpec(), Qt::LocalTime);
        // One check for four things: no note, no entry id and neither right. The two optionals
        // count as true when they hold a value, even an empty one.
        EXPECT_FALSE(entry.financialNote || entry.entryId || entry.printAllowed || entry.documentsAllowed);
    }
    // offices() is empty, yet office() knows the sample's names, so the built-in offices are kept
    // apart from that list.
    EXPECT_TRUE(model.offices().empty());
    EXPECT_EQ(model.office(three).name, QStringLiteral("مكتب البيان للمحاماة"));
    EXPECT_EQ(model.officeCases().at(two).at(0).number, QStringLiteral("٣١٢/٢٠٢٦"));
    EXPECT_EQ(model.folders()[0]->other(three), one);
    EXPECT_EQ(model.folders()[0]->other(one), three);
}

// Each refused operation gives its one text and leaves every folder as it was.
TEST(SharedFolderRules, RefusalsCarryTheirTextAndChangeNothing)
{
    using Step = std::function<void(SharedCaseFolderReviewModel &)>;
    // A case with default values, used to build an entry that matches none in the folder.
    const SharedFolderReviewCase unknownCase;
    // Each row has an optional preparation that must succeed and one act that must be refused. The
    // sample links one with three and two with three, so one and two are the pair free for a new
    // invitation. In decide() the flags are the owner flag first and the answer last; both the
    // receiving office and the owner flag are needed.
    const struct {
        const char *name;
        Step prepare;
        Step act;
        const char *refusal;
    } cases[] = {
        { "inviting oneself", {}, [](auto &m) { m.invite(two, two); }, text::officeUnavailable },
        { "inviting an office outside the sample", {},
            [](auto &m) { m.invite(two, QStringLiteral("00004")); }, text::officeUnavailable },
        { "a folder already runs the other way", {}, [](auto &m) { m.invite(three, one); },
            text::alreadyLinked },
        { "a pending invitation", [](auto &m) { m.invite(two, one); }, [](auto &m) { m.invite(one, two); },
            text::alreadyLinked },
        { "the inviter decides", [](auto &m) { m.invite(two, one); },
            [](auto &m) { m.decide(two, true, between(m, one, two), true); },
            text::decisionForReceivingOwner },
        { "the invited office without the owner flag", [](auto &m) { m.invite(two, one); },
            [](auto &m) { m.decide(one, false, between(m, one, two), true); },
            text::decisionForReceivingOwner },
        { "deciding an accepted folder", {},
            [](auto &m) { m.decide(three, true, between(m, one, three), false); },
            text::decisionForReceivingOwner },
        { "deciding a folder not in the model", {},
            [](auto &m) { m.decide(one, true, std::make_shared<SharedFolderReviewLink>(two, one), true); },
            text::decisionForReceivingOwner },
        { "adding to a pending folder", [](auto &m) { m.invite(two, one); },
            [](auto &m) { m.add(two, between(m, one, two), QStringLiteral("two-2")); },
            text::folderUnavailable },
        { "adding to a rejected folder",
            [](auto &m) {
                // Two steps lead to a rejected folder: two invites one, then one, as the receiving
                // office and with the owner flag, turns it down.
                m.invite(two, one);
                m.decide(one, true, between(m, one, two), false);
            },
            [](auto &m) { m.add(two, between(m, one, two), QStringLiteral("two-2")); },
            text::folderUnavailable },
        { "adding to a closed folder", [](auto &m) { m.close(two, true, between(m, two, three), password); },
            [](auto &m) { m.add(two, between(m, two, three), QStringLiteral("two-2")); },
            text::folderUnavailable },
        { "adding to a folder the office is not in", {},
            [](auto &m) { m.add(two, between(m, one, three), QStringLiteral("two-2")); },
            text::folderUnavailable },
        { "adding the other office's case", {},
            [](auto &m) { m.add(three, between(m, one, three), QStringLiteral("one-1")); },
            text::chooseOwnCase },
        { "adding a case twice", [](auto &m) { m.add(two, between(m, two, three), QStringLiteral("two-2")); },
            [](auto &m) { m.add(two, between(m, two, three), QStringLiteral("two-2")); },
            text::caseAlreadyAdded },
        { "removing the other office's entry", {},
            [](auto &m) {
                // The entry in this folder belongs to office two. Being a member of the folder is
                // not enough for three to remove it; the entry's own office decides.
                const SharedFolder folder = between(m, two, three);
                m.remove(three, folder, folder->entries.front());
            },
            text::removeOwnCasesOnly },
        { "removing an entry not in the folder", {},
            [&](auto &m) {
                // The office is right here, but no such entry is in the folder. It gets the same
                // text as an entry of the other office.
                m.remove(two, between(m, two, three), { std::nullopt, two, unknownCase });
            },
            text::removeOwnCasesOnly },
        { "closing without the owner flag", {},
            [](auto &m) { m.close(two, false, between(m, two, three), password); }, text::closeForOwner },
        { "closing with a wrong password", {},
            [](auto &m) { m.close(two, true, between(m, two, three), QStringLiteral("sahil26")); },
            text::wrongPassword },
        { "closing with the password and a space", {},
            [](auto &m) { m.close(three, true, between(m, two, three), password + u' '); },
            text::wrongPassword },
        { "listing a closed folder", [](auto &m) { m.close(two, true, between(m, two, three), password); },
            [](auto &m) { (void)m.entries(two, between(m, two, three)); }, text::folderUnavailable },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SharedCaseFolderReviewModel model(password);
        // An empty std::function tests as false, so a row with {} acts on the untouched sample.
        if (c.prepare) {
            c.prepare(model);
        }
        // Taken after the preparation, so only the effect of the refused act is compared.
        const Snapshot before(model);
        try {
            c.act(model);
            // Reached only if the act returned. It records the failure and goes on, so the
            // comparison with the snapshot still runs.
            ADD_FAILURE() << "not refused";
        } catch (const SharedFolderRefusal &refusal) {
            EXPECT_EQ(refusal.text(), QString::fromUtf8(c.refusal));
        }
        EXPECT_TRUE(Snapshot(model) == before);
    }
}

TEST(SharedFolderRules, InvitationsDecisionsAndClosingMoveTheStatus)
{
    SharedCaseFolderReviewModel model(password);
    const SharedFolder sample = between(model, one, three);
    // Office three was the one invited, so closing is open to the receiving side too, given the
    // owner flag and the password.
    model.close(three, true, sample, password);
    EXPECT_EQ(sample->status, ReviewInviteStatus::closed);
    // Closing also drops the entries, in the same object the test already holds.
    EXPECT_TRUE(sample->entries.empty());

    // A closed folder no longer blocks a new one between the same offices.
    const SharedFolder again = model.invite(three, one);
    EXPECT_NE(again, sample);
    // The closed folder is kept beside the new one: the sample's two and this one make three.
    EXPECT_EQ(model.folders().size(), 3u);
    EXPECT_EQ(again->status, ReviewInviteStatus::pending);
    // The invited office sees the invitation in its own pending list before it has decided.
    EXPECT_TRUE(model.links(one, ReviewInviteStatus::pending) == std::vector<SharedFolder> { again });
    model.decide(one, true, again, false);
    EXPECT_EQ(again->status, ReviewInviteStatus::rejected);
    // The rejected folder does not stand in the way either, and the invitation may go in the other
    // direction this time. Only pending and accepted folders block a new one.
    const SharedFolder third = model.invite(one, three);
    model.decide(three, true, third, true);
    EXPECT_EQ(third->status, ReviewInviteStatus::accepted);
}

TEST(SharedFolderRules, NotesAreTrimmedAndEntriesListNewestFirst)
{
    SharedCaseFolderReviewModel model(password);
    const SharedFolder folder = between(model, two, three);
    // two-1 (2026-11-29) is already there; two-2 (2026-10-12) comes after it in adding order, and
    // three-1 (2026-11-24) after that.
    model.add(two, folder, QStringLiteral("two-2"), QStringLiteral("   "));
    model.add(three, folder, QStringLiteral("three-1"), QStringLiteral("  x  "));
    // The folder itself keeps adding order: index 0 is two-1, 1 is two-2 and 2 is three-1.
    EXPECT_FALSE(folder->entries[1].financialNote);
    EXPECT_EQ(folder->entries[2].financialNote, QStringLiteral("x"));
    QStringList listed;
    // entries() sorts what it returns by date, newest first, so three-1 of 24 November comes
    // before two-2 of 12 October although it was added later.
    for (const SharedFolderReviewEntry &entry : model.entries(three, folder)) {
        listed << entry.sharedCase.id;
    }
    EXPECT_EQ(listed, utf8Texts({ "two-1", "three-1", "two-2" }));

    // The same case id from the other office is another entry; each side removes only its own.
    const SharedFolderReviewEntry first = folder->entries.front();
    model.remove(two, folder, first);
    EXPECT_EQ(folder->entries.size(), 2u);
    try {
        // The entry still belongs to office two but is gone from the folder, so the second removal
        // is refused and not silently accepted.
        model.remove(two, folder, first);
        ADD_FAILURE() << "removed twice";
    } catch (const SharedFolderRefusal &refusal) {
        EXPECT_EQ(refusal.text(), QString::fromUtf8(text::removeOwnCasesOnly));
    }
    listed.clear();
    for (const SharedFolderReviewEntry &entry : model.entries(two, folder)) {
        listed << entry.sharedCase.id;
    }
    EXPECT_EQ(listed, utf8Texts({ "three-1", "two-2" }));
}

TEST(SharedFolderRules, WithoutTheSettingEveryPasswordIsWrong)
{
    // A model without a password can't be closed with anything. The null text is tried too,
    // because it would equal an unset password in a plain comparison and so open the way.
    for (const QString &tried : { QString(), password, QStringLiteral("") }) {
        SharedCaseFolderReviewModel model;
        const SharedFolder folder = between(model, two, three);
        try {
            model.close(two, true, folder, tried);
            ADD_FAILURE() << "closed with " << tried.toStdString();
        } catch (const SharedFolderRefusal &refusal) {
            EXPECT_EQ(refusal.text(), QString::fromUtf8(text::wrongPassword));
        }
        // The owner flag and the folder are in order here, so the missing password alone keeps it
        // accepted.
        EXPECT_EQ(folder->status, ReviewInviteStatus::accepted);
    }
}

TEST(SharedFolderRules, LinksByOfficeAndStatus)
{
    const SharedCaseFolderReviewModel model(password);
    // Office three is in both sample folders, so its accepted links are the whole list, in the
    // same order and as the same objects.
    EXPECT_TRUE(model.links(three, ReviewInviteStatus::accepted) == model.folders());
    EXPECT_TRUE(model.links(three, ReviewInviteStatus::pending).empty());
    // A serial without folders, known or not, gives an empty list, where office() throws for an
    // unknown one.
    EXPECT_TRUE(model.links(QStringLiteral("00009"), ReviewInviteStatus::accepted).empty());
    // Office one sent its folder and did not receive it; links() counts either side.
    EXPECT_EQ(model.links(one, ReviewInviteStatus::accepted).size(), 1u);
}

TEST(SharedFolderConnectedModel, StartsEmptyAndTheServersOfficesWin)
{
    SharedCaseFolderReviewModel model = SharedCaseFolderReviewModel::connected();
    EXPECT_TRUE(model.folders().empty());
    EXPECT_TRUE(model.officeCases().empty());
    // A connected model has no sample folders or cases, but the built-in office names still serve
    // until the server gives one.
    EXPECT_EQ(model.office(two).name, QStringLiteral("مكتب المرسى للمحاماة"));
    model.rememberOffice({ two, QStringLiteral("Marsa Legal") });
    EXPECT_EQ(model.office(two).name, QStringLiteral("Marsa Legal"));
    // lookup() goes by the same names as office(), so a remembered name shows in both.
    EXPECT_EQ(model.lookup(one, two).name, QStringLiteral("Marsa Legal"));
    // An office neither built in nor remembered is a StateError; once remembered, the same serial
    // is found.
    EXPECT_THROW((void)model.office(QStringLiteral("00009")), StateError);
    model.rememberOffice({ QStringLiteral("00009"), QStringLiteral("Far") });
    EXPECT_EQ(model.office(QStringLiteral("00009")).name, QStringLiteral("Far"));
}

TEST(SharedFolderConnectedModel, EntriesOfAReplacedFolderObjectAreRefused)
{
    SharedCaseFolderReviewModel model = SharedCaseFolderReviewModel::connected();
    auto old = std::make_shared<SharedFolderReviewLink>(two, three, QStringLiteral("f1"));
    old->status = ReviewInviteStatus::accepted;
    // replaceFolders() keeps the very objects it is given. That is why the entries set next can be
    // read through old.
    model.replaceFolders({ old });
    SharedFolderReviewEntry entry { QStringLiteral("e1"), three, {}, std::nullopt, true, false };
    model.replaceEntries(old, { entry });
    ASSERT_EQ(old->entries.size(), 1u);

    // The same serials and the same id as before, but another object, as a new list from the
    // server brings.
    auto fresh = std::make_shared<SharedFolderReviewLink>(two, three, QStringLiteral("f1"));
    fresh->status = ReviewInviteStatus::accepted;
    model.replaceFolders({ fresh });
    try {
        // An empty list is passed on purpose: had it been taken, the entry in old would be gone.
        // The folder is recognised by its object, not by its id, so a late answer can't write into
        // a list that has since been replaced.
        model.replaceEntries(old, {});
        ADD_FAILURE() << "replaced the entries of a folder no longer in the model";
    } catch (const SharedFolderRefusal &refusal) {
        EXPECT_EQ(refusal.text(), QString::fromUtf8(text::folderUnavailable));
    }
    EXPECT_EQ(old->entries.size(), 1u);
    // The refused call did not reach the new folder by way of the equal id either.
    EXPECT_TRUE(fresh->entries.empty());
}

} // namespace
} // namespace rarade::test
