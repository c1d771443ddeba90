#include "app/shell/quick_access_dialog.h"

#include "app/shell/personal_quick_access.h"
#include "app/ui/kit/common_widgets.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

QString QuickAccessDialog::titleText()
{
    return QStringLiteral("اختصارات الوصول السريع");
}

QString QuickAccessDialog::lineText()
{
    return QStringLiteral("اختر حتى 12 اختصاراً إضافياً للرئيسية. يمكنك تغييرها أو إزالتها لاحقاً.");
}

QString QuickAccessDialog::saveText()
{
    return QStringLiteral("حفظ الاختصارات");
}

QString QuickAccessDialog::cancelText()
{
    return QStringLiteral("إلغاء");
}

QuickAccessDialog::QuickAccessDialog(std::vector<Row> rows, const QStringList &selected, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"quick-access-dialog"_qs);
    setWindowTitle(titleText());
    // The texts are Arabic whatever the language.
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(480, 420);
    auto *column = new QVBoxLayout(this);
    auto *line = new QLabel(lineText(), this);
    line->setObjectName(u"quick-access-line"_qs);
    line->setWordWrap(true);
    line->setTextFormat(Qt::PlainText);
    column->addWidget(line);

    const auto [scroll, list, rowsColumn]
        = scrollingPart(this, { .margins = std::nullopt, .spacing = std::nullopt });
    for (const auto &[key, label] : rows) {
        auto *box = new QCheckBox(label, list);
        box->setObjectName(u"quick-access-"_qs + key);
        box->setChecked(selected.contains(key));
        const QString rowKey = key;
        connect(box, &QCheckBox::toggled, this, [this, box, rowKey](bool on) { toggled(box, rowKey, on); });
        rowsColumn->addWidget(box);
        boxes_.emplace_back(key, box);
    }
    // In the order they were stored; the caller gives at most the limit.
    for (const QString &key : selected) {
        if (row(key) && !selection_.contains(key)) {
            selection_.push_back(key);
        }
    }
    rowsColumn->addStretch();
    column->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *save = buttons->addButton(saveText(), QDialogButtonBox::AcceptRole);
    save->setObjectName(u"quick-access-save"_qs);
    QPushButton *cancel = buttons->addButton(cancelText(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"quick-access-cancel"_qs);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

QCheckBox *QuickAccessDialog::row(const QString &key) const
{
    for (const auto &[rowKey, box] : boxes_) {
        if (rowKey == key) {
            return box;
        }
    }
    return nullptr;
}

void QuickAccessDialog::toggled(QCheckBox *box, const QString &key, bool on)
{
    if (!on) {
        selection_.removeAll(key);
        return;
    }
    if (selection_.size() >= PersonalQuickAccess::maxRoutes) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
        return;
    }
    if (!selection_.contains(key)) {
        selection_.push_back(key);
    }
}

Task<std::optional<QStringList>> editQuickAccess(
    QWidget *parent, std::vector<QuickAccessDialog::Row> rows, QStringList selected, Theme theme)
{
    QPointer<QuickAccessDialog> dialog = new QuickAccessDialog(std::move(rows), selected, parent);
    Theme::set(dialog.data(), theme);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    const int result = co_await awaitDialog(dialog.data());
    std::optional<QStringList> chosen;
    if (dialog) {
        if (result == QDialog::Accepted) {
            chosen = dialog->selection();
        }
        dialog->deleteLater();
    }
    co_return chosen;
}

} // namespace rarade

#include "moc_quick_access_dialog.cpp"
