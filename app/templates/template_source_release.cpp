/*
 * Builds a yes-or-no question from two counts and shows it as a dialog that a coroutine waits on.
 * The wording is composed first, then the dialog opens without blocking the event loop, and its
 * result code becomes the awaited bool. Cancel and the destruction of `over` both lead to a
 * rejected dialog and so to false. The release itself is left to the caller.
 */
#include "app/templates/template_source_release.h"

#include "app/templates/template_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade::templates {

QString sourceReleaseText(bool arabic, qint64 eligible, qint64 kept)
{
    // Plain decimal digits without group separators in both languages: 1200 is written "1200".
    const QString e = QString::number(eligible);
    const QString p = QString::number(kept);
    if (arabic) {
        return QStringLiteral("سيُحذف ") + e
            + QStringLiteral(" مصدرًا من التخزين الحي مع نسخ التنقيح التابعة لها. سيبقى ") + p
            + QStringLiteral(
                " مصدرًا محميًا لارتباطه بقوالب أخرى أو أعمال غير منتهية. تبقى القوالب المعتمدة ومرفقات "
                "القضايا والنسخ الاحتياطية حتى انتهاء مدة الاحتفاظ.");
    }
    return QStringLiteral("Remove ") + e + QStringLiteral(" live sources and their review copies. Keep ") + p
        + QStringLiteral(
            " shared or unfinished sources. Approved templates, case attachments and retained backups "
            "remain available.");
}

Task<bool> confirmSourceRelease(QWidget *over, const PageContext &context, qint64 eligible, qint64 kept)
{
    const bool arabic = context.isArabic();
    // The parent is the whole window, so the dialog blocks that window and not just `over`. A null
    // `over` gives a dialog without a parent.
    auto *dialog = new QDialog(over ? over->window() : nullptr);
    dialog->setObjectName(QStringLiteral("template-source-release"));
    dialog->setWindowTitle(inlineText(
        arabic, u"إنهاء استخدام مصادر التعلم لهذا النوع", u"Release this type\u2019s learning sources"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setWindowDirection(dialog, context);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(plainLabel(dialog->windowTitle(), TextStyle { .size = 17, .weight = 700 }, dialog));
    auto *text = plainLabel(sourceReleaseText(arabic, eligible, kept), TextStyle { .size = 14 }, dialog);
    text->setObjectName(QStringLiteral("template-source-release-text"));
    text->setMinimumWidth(380);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(context.strings()(QStringLiteral("cancel")), dialog);
    cancel->setObjectName(QStringLiteral("template-source-release-cancel"));
    auto *confirm = new QPushButton(inlineText(arabic, "تأكيد إنهاء التعلم", "Confirm release"), dialog);
    confirm->setObjectName(QStringLiteral("template-source-release-confirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // A library that goes takes its question with it.
    if (over) {
        // The dialog belongs to the window, so the end of `over` alone would leave it open.
        QObject::connect(over, &QObject::destroyed, dialog, &QDialog::reject);
    }
    dialog->open();
    // The dialog deletes itself once closed, so only the returned code is used from here on.
    const int result = co_await awaitDialog(dialog);
    co_return result == QDialog::Accepted;
}

} // namespace rarade::templates
