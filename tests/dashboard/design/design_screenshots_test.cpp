// Pictures of a published design, of the editable dashboard with a panel dragged over another and
// its panel dialog, and of the catalog editor with its dialog, in Arabic and in English. Without
// RARADE_SCREENSHOT_DIR the test does nothing.
#include "app/dashboard/design/design_catalog_editor.h"
#include "app/dashboard/design/design_panel_dialog.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/design/editable_design_dashboard.h"
#include "app/dashboard/design/published_design_dashboard.h"
#include "app/ui/theme.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace rarade {
namespace {

using test::processUntil;

class DesignScreenshots : public test::ScreenshotTest {
protected:
    // A sample design: the defaults with one wide owner's panel of text.
    static Json sampleDesign(bool arabic)
    {
        // Taken from the model's own defaults, so the pictures follow them when they change. The
        // design is copied out, as the model ends with this function.
        DeveloperDesign defaults;
        Json design = defaults.design();
        // Width 10 gives this panel a full row. The editable dashboard draws an owner's text as
        // plain text, so the <b> tags show there as typed, and the line break gives the text a
        // second line.
        design["panels"].push_back(Json::object({ { "id", "custom-welcome" },
            { "title", arabic ? "تعليمات المكتب" : "Office notes" },
            { "content",
                arabic ? "تُرفع المذكرات قبل الجلسة بيومين.\nيُراجع الشريك كل عقد قبل توقيعه. <b>نص عادي</b>"
                       : "Memos are filed two days before the hearing.\nA partner reviews every contract. "
                         "<b>plain</b>" },
            { "width", 10 }, { "height", 130 }, { "visible", true } }));
        design["document_types"] = Json::array(
            { Json::object(
                  { { "id", "t1" }, { "name", arabic ? "مذكرة دفاع" : "Defence memo" }, { "detail", "" } }),
                Json::object({ { "id", "t2" }, { "name", arabic ? "عقد إيجار" : "Lease contract" },
                    { "detail", "" } }) });
        // The id matters: the test opens the dialog through the row named after it,
        // "catalog-row-s1".
        design["zeziv_sources"] = Json::array({ Json::object(
            { { "id", "s1" }, { "name", arabic ? "قانون المعاملات المدنية" : "Civil Transactions Law" },
                { "detail", "https://qanoon.om/p/2013/rd2013029/" } }) });
        return design;
    }
    // Stand-ins for two built-in panels, as the approved dashboard hands them in.
    static std::map<QString, QWidget *> views(bool arabic)
    {
        // A widget can have only one parent, so every dashboard needs a map of new labels from its
        // own call. The labels start without a parent and are handed over to the dashboard.
        std::map<QString, QWidget *> out;
        for (const auto &[id, text] :
            { std::pair { "attention",
                  arabic ? "٣ مهام متأخرة · جلستان اليوم" : "3 overdue tasks · 2 hearings today" },
                std::pair { "calendar", arabic ? "ديسمبر ٢٠٢٦" : "December 2026" } }) {
            auto *label = new QLabel(QString::fromUtf8(text));
            label->setAlignment(Qt::AlignCenter);
            out[QString::fromLatin1(id)] = label;
        }
        return out;
    }
    QWidget &window(const PageContext &page, int width, int height)
    {
        // Replacing window_ destroys the window before it together with everything placed in it,
        // so a reference from an earlier call ends here.
        window_ = std::make_unique<QWidget>();
        Theme::set(window_.get(), Theme::application());
        // Set before anything is put inside, since children take their direction from the window
        // unless they set their own.
        window_->setLayoutDirection(page.direction());
        window_->resize(width, height);
        (new QVBoxLayout(window_.get()))->setContentsMargins(16, 16, 16, 16);
        return *window_;
    }
    std::unique_ptr<QWidget> window_;
};

TEST_F(DesignScreenshots, PublishedEditableAndTheCatalogEditor)
{
    for (const char *language : { "ar", "en" }) {
        // context() is asked right after this and gives the language of the whole round, so the
        // two must stay in this order.
        language_ = language;
        const PageContext page = context();
        const bool arabic = page.isArabic();
        const QString suffix = QStringLiteral("-") + QLatin1String(language);
        {
            DeveloperDesign design(sampleDesign(arabic));
            QWidget &shown = window(page, 1250, 960);
            auto *board = new PublishedDesignDashboard(&design, views(arabic), false, &shown);
            shown.layout()->addWidget(board);
            // The stretch takes the height that is left, so the board stays at the top at its own
            // height. The cast holds because window() always installs a QVBoxLayout.
            static_cast<QVBoxLayout *>(shown.layout())->addStretch();
            shown.show();
            save(shown, QStringLiteral("design-published") + suffix);
        }
        {
            DeveloperDesign design(sampleDesign(arabic));
            design.setEditing(true);
            QWidget &shown = window(page, 1250, 1000);
            auto *board = new EditableDesignDashboard(&design, views(arabic), arabic, &shown);
            shown.layout()->addWidget(board);
            static_cast<QVBoxLayout *>(shown.layout())->addStretch();
            shown.show();
            // The condition never holds, so events run for the full 50 ms and the boxes have their
            // places before one is dragged over.
            processUntil([] { return false; }, std::chrono::milliseconds(50));
            // "attention" dragged over "calendar".
            QMimeData data;
            // The payload is the id of the dragged panel under the dashboard's own type, as in a
            // real drag.
            data.setData(QLatin1String(design_editing::panelMimeType), QByteArrayLiteral("attention"));
            QDragEnterEvent enter(QPoint(20, 20), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Only the entering is sent, with no leave or drop after it. So "calendar" is still
            // marked when the picture is taken, and the order of the panels has not changed.
            QApplication::sendEvent(board->box(QStringLiteral("calendar")), &enter);
            save(shown, QStringLiteral("design-editable-drag") + suffix);
            board->editPanel(QStringLiteral("custom-welcome"));
            // editPanel() does not block while its dialog is up, so the dialog can be looked for
            // among the top-level windows right after the call.
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<DesignTextDialog *>(top); dialog && dialog->isVisible()) {
                    save(*dialog, QStringLiteral("design-panel-dialog") + suffix);
                    // Closed without saving, so that the searches that follow do not find this
                    // dialog again.
                    dialog->reject();
                }
            }
        }
        {
            DeveloperDesign design(sampleDesign(arabic));
            QWidget &shown = window(page, 900, 560);
            auto *editor = new DesignCatalogEditor(page, &design, arabic, &shown);
            shown.layout()->addWidget(editor);
            shown.show();
            // The editor opens on the document types, so the section has to be changed before the
            // row of s1 can be clicked below.
            QTest::mouseClick(editor->findChild<QWidget *>(QStringLiteral("catalog-section-zeziv_sources")),
                Qt::LeftButton);
            save(shown, QStringLiteral("design-catalog") + suffix);
            QTest::mouseClick(editor->findChild<QWidget *>(QStringLiteral("catalog-row-s1"))
                                  ->findChild<QWidget *>(QStringLiteral("catalog-edit")),
                Qt::LeftButton);
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<DesignTextDialog *>(top); dialog && dialog->isVisible()) {
                    save(*dialog, QStringLiteral("design-catalog-dialog") + suffix);
                    dialog->reject();
                }
            }
            // The test's clock moves only by hand. 250 ms is the editor's settling wait, run off
            // here before the next language starts.
            time_.advance(Milliseconds(250));
        }
    }
}

} // namespace
} // namespace rarade
