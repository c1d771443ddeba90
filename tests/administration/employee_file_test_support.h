/*
 * Replaces the app's file picker and desktop with scripted ones and gives tests short ways to
 * serve certificates and work a form. The fixture installs the replacements before the test body
 * and resets them after the base teardown, while its own members still live. A test sets what the
 * next pick returns through the state shared with the picker, then reads from it how often the
 * picker was asked. The free functions work through the dialog's controller, finding fields by
 * key.
 */
#pragma once

#include "app/administration/employee_file_seams.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/picked_file.h"
#include "tests/administration/payroll_test_support.h"
#include "tests/support/fake_report_desktop.h"

#include <QPointer>
#include <QUrlQuery>

#include <memory>
#include <optional>

// What the employee file's tests share: the scripted picker and desktop set as the file seams, the
// certificates' page answers, and the shared form dialog filled and saved as a user does.
namespace rarade::test {

inline const QByteArray achievementsPath = "/api/v1/administration/achievements";

inline QByteArray attachmentPathOf(const char *id)
{
    return QByteArray("/api/v1/administration/credentials/") + id + "/attachment";
}

// Every item has the same date, so items differ only by id, title and attachment flag.
inline Json achievement(const char *id, const char *title, bool attached)
{
    return Json { { "id", id }, { "title", title }, { "attained_on", "2024-05-12" },
        { "has_attachment", attached } };
}

inline QUrlQuery queryOf(const FakeRequest &request)
{
    return QUrlQuery(QString::fromLatin1(request.query));
}

// Types the values into the dialog's fields and saves; true once it has closed.
inline bool saveForm(EditDialog *edit, const url::QueryItems &typed = {})
{
    // A key that matches no field types nothing, and the save still goes ahead.
    EditDialogController &controller = edit->controller();
    for (const auto &[key, text] : typed) {
        for (size_t i = 0; i < controller.fields().size(); ++i) {
            if (controller.fields()[i].key == key) {
                controller.setText(int(i), text);
            }
        }
    }
    // The dialog may be deleted while events run, so from here on it is reached only through a
    // pointer that turns null by itself.
    QPointer<EditDialog> watched = edit;
    controller.save();
    // A save that has ended without an error keeps the wait going until the dialog closes. One
    // that ended with an error stops it, and the result is false because the dialog is still
    // visible.
    processUntil([&] {
        return !watched || !watched->isVisible()
            || (!watched->controller().saving() && watched->controller().error());
    });
    return !watched || !watched->isVisible();
}

inline QString fieldText(EditDialog *edit, const char *key)
{
    const EditDialogController &controller = edit->controller();
    for (size_t i = 0; i < controller.fields().size(); ++i) {
        if (controller.fields()[i].key == QLatin1String(key)) {
            return controller.text(int(i));
        }
    }
    return QStringLiteral("<none>");
}

class EmployeeFileTest : public PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        EmployeeFileSeams seams;
        // The closure shares ownership of the state, so it stays valid for as long as the picker
        // is held. The result is copied out, so repeated picks return the same file until the test
        // changes it; an empty one means nothing was picked.
        seams.picker = [picked = picked_](QWidget *) -> Task<std::optional<PickedFile>> {
            ++picked->asked;
            co_return picked->next;
        };
        seams.desktop = &desktop_;
        setEmployeeFileSeams(std::move(seams));
    }
    // The seams hold a plain pointer to the fixture's desktop, so they must be reset before the
    // fixture is destroyed.
    void TearDown() override
    {
        PayrollTest::TearDown();
        setEmployeeFileSeams({});
    }
    // The certificates' page answer for every read.
    void serveAchievements(Json items, std::optional<bool> hasMore = std::nullopt)
    {
        // Leaving the flag out altogether differs from sending false, so a test can serve either
        // answer.
        Json answer { { "items", std::move(items) } };
        if (hasMore) {
            answer["has_more"] = *hasMore;
        }
        server_->route("GET", achievementsPath, jsonReply(answer));
    }
    static PickedFile file(QByteArray bytes)
    {
        PickedFile picked;
        picked.name = QStringLiteral("diploma.pdf");
        picked.bytes = std::move(bytes);
        return picked;
    }

    struct Picked {
        std::optional<PickedFile> next;
        int asked = 0;
    };
    std::shared_ptr<Picked> picked_ = std::make_shared<Picked>();
    FakeReportDesktop desktop_;
};

} // namespace rarade::test
