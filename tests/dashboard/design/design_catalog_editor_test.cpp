// The trial catalogs: saving an entry and the list it goes into as tables, then the page: its
// sections, the dialog and its settling wait, edits in place, removal, and the Arabic layout.
#include "app/dashboard/design/design_catalog_editor.h"

#include "app/dashboard/design/design_panel_dialog.h"
#include "app/dashboard/design/developer_design.h"
#include "tests/dashboard/design/design_scope_test_support.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace rarade::test {
namespace {

// Sets all three keys, even an empty detail, because the tests compare whole objects and a saved
// document type carries "" there as well.
Json entry(const char *id, const char *name, const char *detail = "")
{
    return Json::object({ { "id", id }, { "name", name }, { "detail", detail } });
}

TEST(DesignCatalogTest, SavedEntriesKeepTheirIdAndAListTakesThemInPlaceOrAtTheEnd)
{
    const Json memo = entry("m1", "Memo", "kept");
    struct Row {
        const char *name;
        std::optional<Json> given;
        const char *typedDetail;
        bool legislation;
        const char *detail;
    };
    // The typed detail counts only for legislation. The first row types "typed" over an entry
    // holding "kept" and still expects "kept"; the last one types a link with a space on each side
    // and expects it trimmed in place of "kept".
    const Row rows[] = {
        { "a document type keeps its detail", memo, "typed", false, "kept" },
        { "a new document type has none", std::nullopt, "typed", false, "" },
        { "legislation takes the typed one", memo, " https://example.om/law ", true,
            "https://example.om/law" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Json saved = design_catalog::savedEntry(
            row.given, u"Name"_qs, QString::fromUtf8(row.typedDetail), row.legislation);
        if (row.given) {
            EXPECT_EQ(saved.at("id"), "m1");
        } else {
            // A new id is random, so only its form can be checked: the third group starts with the
            // version digit 4, the fourth with 8, 9, a or b. If no id can be read, value_or gives
            // an empty string, which fails the match.
            static const QRegularExpression v4(
                u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_qs);
            EXPECT_TRUE(v4.match(json::text(saved, "id").value_or(QString())).hasMatch());
        }
        EXPECT_EQ(saved.at("name"), "Name");
        EXPECT_EQ(saved.at("detail"), row.detail);
    }

    struct Store {
        const char *name;
        Json design;
        Json entry;
        Json list;
    };
    // The id decides. Entry "a" is found at place 0, so "A2" takes that place and "b" stays behind
    // it, while "c" is not in the list and goes to the end. The last two rows start with no list
    // at all, once without the key and once with a text under it.
    const Store stores[] = {
        { "replaces in place",
            Json::object({ { "document_types", Json::array({ entry("a", "A"), entry("b", "B") }) } }),
            entry("a", "A2"), Json::array({ entry("a", "A2"), entry("b", "B") }) },
        { "appends", Json::object({ { "document_types", Json::array({ entry("a", "A") }) } }),
            entry("c", "C"), Json::array({ entry("a", "A"), entry("c", "C") }) },
        { "a missing section becomes a list", Json::object(), entry("c", "C"),
            Json::array({ entry("c", "C") }) },
        { "so does one that is no list", Json::object({ { "document_types", "x" } }), entry("c", "C"),
            Json::array({ entry("c", "C") }) },
    };
    for (const Store &row : stores) {
        SCOPED_TRACE(row.name);
        // store() changes the design it is given, so each row works on a copy of its const one.
        // Section 0 is document_types.
        Json design = row.design;
        design_catalog::store(design, 0, row.entry);
        EXPECT_EQ(design.at("document_types"), row.list);
    }
}

class CatalogEditorTest : public PageTest {
protected:
    // The page works on design_ through a pointer, so a test can fill it before this call and read
    // the result from it afterwards. The language has to be set before as well, because context()
    // is asked here.
    DesignCatalogEditor &openEditor() { return open<DesignCatalogEditor>(&design_, context().isArabic()); }
    static QStringList rowNames(const DesignCatalogEditor &page)
    {
        QStringList names;
        // isVisibleTo leaves out labels hidden inside the page, whether or not the page itself is
        // on screen, so the names are those of the section shown.
        for (QLabel *label : page.findChildren<QLabel *>(u"catalog-name"_qs)) {
            if (label->isVisibleTo(&page)) {
                names << label->text();
            }
        }
        return names;
    }
    // Nothing is awaited between the click and the search, so the dialog must be up when the click
    // returns. Otherwise the result is null, which the callers assert on.
    DesignTextDialog *clickAndOpen(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        return openDesignDialog();
    }
    // Returns once the dialog is gone, which is before the entry is stored: the caller still has
    // to move time_ on by 250 ms. It suits only input that the dialog accepts, since a refused
    // name keeps it open.
    void saveAndSettle(DesignTextDialog *dialog)
    {
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        processUntil([] { return !openDesignDialog(); });
    }

    DeveloperDesign design_;
};

TEST_F(CatalogEditorTest, AddingWaitsForTheDialogToSettleAndRefusesABlankName)
{
    DesignCatalogEditor &page = openEditor();
    EXPECT_EQ(page.findChild<QLabel *>(u"catalog-title"_qs)->text(), u"Trial environment content"_qs);
    EXPECT_TRUE(page.findChild<QWidget *>(u"catalog-empty"_qs));
    DesignTextDialog *dialog = clickAndOpen(page.findChild<QPushButton *>(u"catalog-add"_qs));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Add / edit in trial"_qs);
    EXPECT_EQ(dialog->width(), 480);
    EXPECT_EQ(dialog->saveButton()->text(), u"Save to draft"_qs);
    // Document types ask for a name only.
    EXPECT_EQ(dialog->editor(u"detail"_qs), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(dialog->editor(u"name"_qs))->maxLength(), 160);
    // The name is still empty, so this save is refused, and the same dialog has to be there
    // afterwards, not a new one.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(openDesignDialog(), dialog);

    qobject_cast<QLineEdit *>(dialog->editor(u"name"_qs))->setText(u"  Memo  "_qs);
    saveAndSettle(dialog);
    // Nothing until the 250 ms have passed.
    EXPECT_FALSE(design_.dirty());
    // 249 and then 1 meet the wait at its exact end: a shorter one fails the check between them, a
    // longer one the check after them.
    time_.advance(Milliseconds(249));
    EXPECT_FALSE(design_.dirty());
    time_.advance(Milliseconds(1));
    // Runs the event loop until the entry is in, so the test does not rely on the store happening
    // inside advance().
    EXPECT_TRUE(processUntil([this] { return design_.dirty(); }));
    ASSERT_EQ(design_.design().at("document_types").size(), 1u);
    // "  Memo  " was typed, so the name is trimmed on its way into the draft.
    EXPECT_EQ(design_.design().at("document_types").at(0).at("name"), "Memo");
    EXPECT_EQ(design_.design().at("document_types").at(0).at("detail"), "");
    EXPECT_EQ(rowNames(page), QStringList { u"Memo"_qs });
}

TEST_F(CatalogEditorTest, LegislationEditsKeepIdAndPlaceAndRemovingTheLastLeavesAnEmptyList)
{
    // Filled in before the page is opened, so the page finds the entries when it is built and the
    // test needs no notification.
    design_.design()["zeziv_sources"] = Json::array(
        { entry("s1", "Civil Code", "https://a.om"), entry("s2", "Penal Code", "https://b.om") });
    DesignCatalogEditor &page = openEditor();
    // The page opens on section 0, the document types, which are empty here. The two laws appear
    // only after the click on their section.
    EXPECT_TRUE(rowNames(page).isEmpty());
    QTest::mouseClick(page.findChild<QWidget *>(u"catalog-section-zeziv_sources"_qs), Qt::LeftButton);
    EXPECT_EQ(page.controller().section(), 1);
    EXPECT_EQ(rowNames(page), QStringList({ u"Civil Code"_qs, u"Penal Code"_qs }));

    QWidget *first = page.findChild<QWidget *>(u"catalog-row-s1"_qs);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->findChild<QToolButton *>(u"catalog-remove"_qs)->toolTip(), u"Remove from draft"_qs);
    DesignTextDialog *dialog = clickAndOpen(first->findChild<QToolButton *>(u"catalog-edit"_qs));
    ASSERT_TRUE(dialog && dialog->editor(u"detail"_qs));
    auto *url = qobject_cast<QLineEdit *>(dialog->editor(u"detail"_qs));
    EXPECT_EQ(url->text(), u"https://a.om"_qs);
    EXPECT_EQ(url->maxLength(), 1000);
    url->setText(u" https://c.om "_qs);
    saveAndSettle(dialog);
    time_.advance(Milliseconds(250));
    EXPECT_TRUE(processUntil([this] { return design_.dirty(); }));
    // The typed link is trimmed, s1 keeps its id and its first place, and s2 is as it was.
    EXPECT_EQ(design_.design().at("zeziv_sources"),
        Json::array(
            { entry("s1", "Civil Code", "https://c.om"), entry("s2", "Penal Code", "https://b.om") }));

    // Removal asks nothing and does not wait: the list is checked below without moving the clock.
    // The second row is looked up only after the first is removed, so no pointer to a row is held
    // across a change of the list.
    for (const char *id : { "catalog-row-s1", "catalog-row-s2" }) {
        QTest::mouseClick(
            page.findChild<QWidget *>(QLatin1String(id))->findChild<QToolButton *>(u"catalog-remove"_qs),
            Qt::LeftButton);
    }
    // The key stays with an empty list under it; were it erased, at() would throw.
    EXPECT_EQ(design_.design().at("zeziv_sources"), Json::array());
    EXPECT_TRUE(rowNames(page).isEmpty());
}

TEST_F(CatalogEditorTest, ACancelledDialogAndAPageClosedDuringTheWaitChangeNothing)
{
    DesignCatalogEditor &page = openEditor();
    DesignTextDialog *dialog = clickAndOpen(page.findChild<QPushButton *>(u"catalog-add"_qs));
    ASSERT_TRUE(dialog);
    // After a cancel the full wait is let pass too, so a store started by mistake would have had
    // its time.
    dialog->reject();
    time_.advance(Milliseconds(250));
    processUntil([] { return !openDesignDialog(); });
    EXPECT_FALSE(design_.dirty());

    dialog = clickAndOpen(page.findChild<QPushButton *>(u"catalog-add"_qs));
    qobject_cast<QLineEdit *>(dialog->editor(u"name"_qs))->setText(u"Memo"_qs);
    saveAndSettle(dialog);
    // The dialog was accepted, but its 250 ms have not begun to pass when the page goes. The
    // pending store must end with the page.
    closePage();
    time_.advance(Milliseconds(250));
    // The condition never holds, so this runs events for the whole 20 ms and gives a late store
    // the chance to show itself.
    processUntil([] { return false; }, Milliseconds(20));
    EXPECT_FALSE(design_.dirty());
    EXPECT_TRUE(design_.design().at("document_types").empty());
}

TEST_F(CatalogEditorTest, InArabicThePageReadsFromTheRight)
{
    // Has to come before openEditor(), which takes both the context and the Arabic flag from it.
    language_ = "ar";
    design_.design()["document_types"] = Json::array({ entry("m1", "مذكرة") });
    DesignCatalogEditor &page = openEditor();
    EXPECT_TRUE(laidOutRightToLeft(&page));
    EXPECT_EQ(page.findChild<QLabel *>(u"catalog-title"_qs)->text(), u"محتوى بيئة التجربة"_qs);
    // The sections are two columns side by side: the first one, document types, must lie to the
    // right of the second.
    EXPECT_TRUE(firstColumnOnTheRight(page.findChild<QWidget *>(u"catalog-section-document_types"_qs),
        page.findChild<QWidget *>(u"catalog-section-zeziv_sources"_qs)));
}

} // namespace
} // namespace rarade::test
