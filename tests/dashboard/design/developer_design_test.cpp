// The dashboard design model: the default design, copies in and out, move, panel, reset and the
// flags, the preview sandbox reading the model's design; and the scope that hands it down.
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "tests/dashboard/design/design_scope_test_support.h"

#include "app/core/clock.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/developer_preview_session.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

#include <memory>

namespace rarade::test {
namespace {

// Builds panels whose title equals their id, with the size and visibility of a usual panel, so a
// test can name an order by short letters and compare it whole.
Json panelsOf(std::initializer_list<const char *> names)
{
    Json panels = Json::array();
    for (const char *name : names) {
        panels.push_back(Json::object(
            { { "id", name }, { "title", name }, { "width", 3 }, { "height", 190 }, { "visible", true } }));
    }
    return panels;
}

// Gives all three keys, because a design handed to the model is taken as it is: a key left out
// here would be missing from the model too.
Json designOf(Json panels)
{
    return Json::object({ { "panels", std::move(panels) }, { "document_types", Json::array() },
        { "zeziv_sources", Json::array() } });
}

TEST(DeveloperDesignTest, ANewDesignHoldsTheEightDefaultPanelsAndEmptyCatalogs)
{
    const DeveloperDesign design;
    struct Row {
        const char *id;
        const char *title;
        int width;
    };
    // Only id, title and width differ between the default panels. Height 190 and visible are the
    // same for all eight and are added in the loop. The order of the rows is checked as well.
    const Row rows[] = {
        { "attention", "يحتاج انتباهك الآن", 7 },
        { "todaySessions", "جلسات اليوم", 3 },
        { "appointments", "مواعيدي اليوم", 4 },
        { "resume", "تابع من حيث توقفت", 3 },
        { "calendar", "التقويم", 3 },
        { "recentDocuments", "المستندات الحديثة", 3 },
        { "priorityCases", "القضايا ذات الأولوية", 4 },
        { "intercom", "الإنتركوم الداخلي", 3 },
    };
    const Json panels = design.panels();
    // Stops the test on a wrong count, since at() in the loop would throw for a missing panel.
    ASSERT_EQ(panels.size(), std::size(rows));
    for (size_t at = 0; at < std::size(rows); ++at) {
        SCOPED_TRACE(rows[at].id);
        // Compared as a whole object, so a key too many fails as well as a wrong value.
        const Json expected = Json::object({ { "id", rows[at].id }, { "title", rows[at].title },
            { "width", rows[at].width }, { "height", 190 }, { "visible", true } });
        EXPECT_EQ(panels.at(at), expected);
    }
    EXPECT_EQ(design.design().at("document_types"), Json::array());
    EXPECT_EQ(design.design().at("zeziv_sources"), Json::array());
    EXPECT_FALSE(design.dirty());
    EXPECT_FALSE(design.editing());
    EXPECT_FALSE(design.published());
    EXPECT_EQ(design.ownerSession(), nullptr);
}

TEST(DeveloperDesignTest, AGivenMapIsCopiedAndTakenAsItIs)
{
    Json given = Json::object({ { "panels", panelsOf({ "a" }) } });
    const DeveloperDesign design(given);
    // Added after the model was made, so "b" would show up in it if the model still looked at the
    // caller's object.
    given["panels"].push_back(Json::object({ { "id", "b" } }));
    EXPECT_EQ(panelIds(design.panels()), QStringList { u"a"_qs });
    // No default filled in.
    EXPECT_FALSE(json::contains(design.design(), "document_types"));
    EXPECT_FALSE(json::contains(design.design(), "zeziv_sources"));

    // Changing a copy handed out changes nothing.
    Json copies = design.panels();
    copies.at(0)["title"] = "changed";
    copies.push_back(Json::object({ { "id", "c" } }));
    EXPECT_EQ(design.panels(), panelsOf({ "a" }));
}

TEST(DeveloperDesignTest, MoveLandsAfterAFollowingTargetAndBeforeAPrecedingOne)
{
    struct Row {
        const char *name;
        const char *dragged;
        const char *target;
        QStringList order;
        bool notified;
    };
    const QStringList unchanged { u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs };
    // In both directions the panel ends at the index its target had. A leaves B, C, D and goes in
    // at 2, the old place of C: B, C, A, D. D leaves A, B, C and goes in at 1, the old place of B:
    // A, D, B, C.
    const Row rows[] = {
        { "forward", "A", "C", { u"B"_qs, u"C"_qs, u"A"_qs, u"D"_qs }, true },
        { "backward", "D", "B", { u"A"_qs, u"D"_qs, u"B"_qs, u"C"_qs }, true },
        { "onto the last", "A", "D", { u"B"_qs, u"C"_qs, u"D"_qs, u"A"_qs }, true },
        { "onto itself", "A", "A", unchanged, false },
        { "unknown dragged", "X", "B", unchanged, false },
        { "unknown target", "A", "X", unchanged, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DeveloperDesign design(designOf(panelsOf({ "A", "B", "C", "D" })));
        // A new design and a new spy for each row, so one move neither builds on the order of
        // another nor adds to its count.
        QSignalSpy notified(&design, &DeveloperDesign::notified);
        design.move(QString::fromLatin1(row.dragged), QString::fromLatin1(row.target));
        EXPECT_EQ(panelIds(design.panels()), row.order);
        EXPECT_EQ(notified.count(), row.notified ? 1 : 0);
        // Dirty goes with the notification: a move onto itself or with an unknown id sets neither,
        // so it does not leave a draft that looks changed.
        EXPECT_EQ(design.dirty(), row.notified);
    }
}

TEST(DeveloperDesignTest, PanelSetsTheKeyOnMatchingPanelsAndNotifiesEvenWithoutAMatch)
{
    DeveloperDesign design(designOf(panelsOf({ "A", "B" })));
    QSignalSpy notified(&design, &DeveloperDesign::notified);
    design.panel(u"B"_qs, "visible", false);
    EXPECT_EQ(design.panels().at(1).at("visible"), false);
    EXPECT_EQ(design.panels().at(0).at("visible"), true);
    // Clears the flag set by the first call, so that dirty below can only come from the call
    // without a match. It does not notify: the count of 2 is made up of the two panel() calls.
    design.markSaved();
    design.panel(u"nobody"_qs, "title", "x");
    EXPECT_EQ(notified.count(), 2);
    EXPECT_TRUE(design.dirty());
    EXPECT_EQ(design.panels().at(0).at("title"), "A");
}

TEST(DeveloperDesignTest, ResetBringsBackTheDefaultsAndKeepsTheCatalogs)
{
    DeveloperDesign design;
    design.design()["document_types"].push_back(Json::object({ { "id", "t" }, { "name", "Memo" } }));
    design.design()["zeziv_sources"].push_back(Json::object({ { "id", "s" }, { "name", "Code" } }));
    design.panel(u"calendar"_qs, "visible", false);
    design.move(u"intercom"_qs, u"attention"_qs);
    // One hidden panel, one moved panel and one added panel: comparing the whole list with the
    // defaults shows that all three changes are undone.
    design.design()["panels"].push_back(panelsOf({ "custom-1" }).at(0));
    design.reset();
    EXPECT_EQ(design.panels(), DeveloperDesign::defaultPanels());
    EXPECT_EQ(design.design().at("document_types").size(), 1u);
    EXPECT_EQ(design.design().at("zeziv_sources").size(), 1u);
}

TEST(DeveloperDesignTest, EditingNotifiesWithoutMarkingDirty)
{
    DeveloperDesign design;
    QSignalSpy notified(&design, &DeveloperDesign::notified);
    design.setEditing(true);
    EXPECT_TRUE(design.editing());
    // Editing is a mode of the view and no part of the saved design, so readers must redraw but
    // there is nothing to save.
    EXPECT_EQ(notified.count(), 1);
    EXPECT_FALSE(design.dirty());
}

TEST(DeveloperDesignTest, APanelSizeThatIsNoNumberIsDrawnAtTheNewPanelSize)
{
    struct Row {
        const char *name;
        Json panel;
        double width;
        int height;
    };
    // A number is used, the height rounded to whole pixels: 250.4 becomes 250. Everything else
    // falls back to 3 and 190. The text "7" is not parsed, and false does not count as 0.
    const Row rows[] = {
        { "numbers", Json::object({ { "width", 7 }, { "height", 250.4 } }), 7, 250 },
        { "texts", Json::object({ { "width", "7" }, { "height", "250" } }), 3, 190 },
        { "absent", Json::object(), 3, 190 },
        { "null and false", Json::object({ { "width", nullptr }, { "height", false } }), 3, 190 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(panelWidthTenths(row.panel), row.width);
        EXPECT_EQ(panelHeight(row.panel), row.height);
    }
}

TEST(DeveloperDesignTest, APreviewSessionReadsTheCatalogsAsTheyAreAtEachRequest)
{
    DeveloperDesign design;
    ManualTime time;
    // The session gets the design while its catalogs are still empty, and the one manual clock
    // serves it for both the time and the timers.
    DeveloperPreviewSession session(QStringLiteral("LAWYER"), { u"cases.read"_qs },
        { .design = design.preview(), .clock = &time, .timers = &time });
    // Added only after the session was made, so finding it in the answer shows that the lists are
    // read at the request and not copied at the start.
    design.design()["document_types"].push_back(Json::object({ { "id", "t1" }, { "name", "Memo" } }));
    design.changed();
    const Json answer = runToEnd(session.api().get(QStringLiteral("/office/document-types")));
    EXPECT_EQ(json::compact(answer.at("items")), QByteArray(R"([{"id":"t1","name":"Memo"}])"));
}

TEST(DesignScopeTest, OfFindsTheNearestScopeThatHoldsADesign)
{
    DeveloperDesign outerDesign, innerDesign;
    // A widget with no scope above it gets null, and readers have to work with that.
    QWidget loose;
    EXPECT_EQ(DesignScope::of(&loose), nullptr);
    DesignScope outer(&outerDesign, nullptr);
    auto *inner = new DesignScope(nullptr, nullptr);
    outer.setChild(inner);
    auto *leaf = new QWidget;
    inner->setChild(leaf);
    // A scope without a design lets the outer one through.
    EXPECT_EQ(DesignScope::of(leaf), &outerDesign);
    inner->setDesign(&innerDesign);
    EXPECT_EQ(DesignScope::of(leaf), &innerDesign);
    // Asked about a scope itself, the search begins with that scope and not with its parent: outer
    // has no parent here, yet its design is found.
    EXPECT_EQ(DesignScope::of(&outer), &outerDesign);
}

TEST(DesignScopeTest, ReadersRebuildWhenTheDesignNotifiesIsReplacedOrGoes)
{
    // Held by a pointer so that the test can destroy it while the scope still uses it.
    auto first = std::make_unique<DeveloperDesign>();
    DeveloperDesign second;
    DesignScope scope(nullptr, nullptr);
    auto *reader = new CountingReader;
    scope.setChild(reader);
    scope.show();
    EXPECT_EQ(reader->seen, nullptr);
    // Counts from here on, so the builds up to the first showing do not matter. The steps below
    // add 1 for the design set, 2 for its change, 3 for the replacement, 4 for the return to the
    // first and 5 for its end.
    const int before = reader->builds;

    scope.setDesign(first.get());
    EXPECT_EQ(reader->seen, first.get());
    first->changed();
    EXPECT_EQ(reader->builds, before + 2);
    scope.setDesign(&second);
    EXPECT_EQ(reader->seen, &second);
    // The one before tells this scope nothing any more.
    first->changed();
    EXPECT_EQ(reader->builds, before + 3);
    scope.setDesign(first.get());
    // The design is destroyed while it is the one in use. The scope must let go of it and have the
    // reader build once more with null, not keep a dead pointer.
    first.reset();
    EXPECT_EQ(reader->seen, nullptr);
    EXPECT_EQ(reader->builds, before + 5);
}

TEST(DesignScopeTest, AReaderMadeOutsideBuildsAgainWhenShownUnderAnotherDesign)
{
    DeveloperDesign design;
    DesignScope scope(&design, nullptr);
    scope.show();
    auto *reader = new CountingReader;
    // The reader has built once by now, in its constructor, and found no scope above it.
    EXPECT_EQ(reader->seen, nullptr);
    // The shell makes a page first and then places it under its hosts.
    scope.setChild(reader);
    EXPECT_EQ(reader->seen, &design);
    // The first build was outside and the second came from being placed under the scope. The
    // change below makes the third, which shows that the reader now listens to the new design.
    EXPECT_EQ(reader->builds, 2);
    design.changed();
    EXPECT_EQ(reader->builds, 3);
    // Shown again under the same design: nothing to build.
    reader->hide();
    reader->show();
    EXPECT_EQ(reader->builds, 3);
}

} // namespace
} // namespace rarade::test
