#pragma once

#include "app/support_desk/support_ticket_dialog.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/wrapping_row.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <deque>
#include <memory>
#include <optional>

// One support request's dialog opened on the fake office server, with its ticket served, a scripted
// file picker and the windows it opens found and answered as a user does.
namespace rarade::test {

// The answers the scripted picker gives, one a call; none once they run out.
struct PickerScript {
    std::deque<std::optional<PickedFile>> answers;
    int calls = 0;
};

inline Task<std::optional<PickedFile>> scriptedPick(std::shared_ptr<PickerScript> script)
{
    ++script->calls;
    std::optional<PickedFile> answer;
    if (!script->answers.empty()) {
        answer = std::move(script->answers.front());
        script->answers.pop_front();
    }
    co_return answer;
}

inline PickedFile pickedBytes(const QString &name, QByteArray bytes)
{
    PickedFile file;
    file.name = name;
    file.size = bytes.size();
    file.bytes = std::move(bytes);
    return file;
}

class SupportTicketTest : public PageTest {
protected:
    // 36 lower-case hexadecimal digits and hyphens, as the queue wants a ticket's id.
    static constexpr const char *ticketId = "0b9c2f4e-5a6d-4e1f-8a7b-3c2d1e0f9a8b";

    static QByteArray apiPath(const QString &tail = {})
    {
        return QByteArray("/api/v1/support/tickets/") + ticketId + tail.toLatin1();
    }

    // A ticket of another user in state NEW, with the given keys over it.
    static Json ticket(const Json &over = Json::object())
    {
        Json record = { { "subject", "Upload fails" }, { "status", "NEW" }, { "priority", "P1" },
            { "description", "The brief does not upload." }, { "owner_user_id", "31" },
            { "tenant_id", "12345" } };
        for (const auto &[key, value] : over.items()) {
            record[key] = value;
        }
        return record;
    }
    // The signed-in user's own ticket in this state.
    static Json ownTicket(const char *status)
    {
        return ticket({ { "owner_user_id", "7" }, { "status", status } });
    }

    void serveTicket(const Json &record) { server_->route("GET", apiPath(), jsonReply(record)); }

    SupportTicketOptions options()
    {
        SupportTicketOptions options;
        options.picker = [script = picks_](QWidget *) { return scriptedPick(script); };
        return options;
    }

    // The dialog once its first load has ended.
    SupportTicketDialog &openTicket(SupportTicketOptions given, const QString &id = QLatin1String(ticketId))
    {
        dialog_ = &open<SupportTicketDialog>(id, std::move(given));
        EXPECT_TRUE(idle());
        return *dialog_;
    }
    SupportTicketDialog &openTicket() { return openTicket(options()); }

    bool idle()
    {
        return processUntil([&] { return !dialog_->controller().busy(); });
    }
    size_t loads() const { return requestsTo(apiPath(), "GET").size(); }

    // The names of the action buttons, in their order.
    QStringList actionNames() const
    {
        QStringList out;
        if (auto *row = dialog_->findChild<WrappingRow *>(QStringLiteral("actions"))) {
            for (QWidget *piece : row->pieces()) {
                out << piece->objectName();
            }
        }
        return out;
    }
    // The shown widget of this name in the dialog, or null.
    template<class W = QWidget> W *shown(const QString &name) const
    {
        for (W *widget : dialog_->findChildren<W *>(name)) {
            if (widget->isVisibleTo(dialog_)) {
                return widget;
            }
        }
        return nullptr;
    }
    QString shownText(const char *name) const
    {
        QLabel *label = shown<QLabel>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    QStringList texts(const char *name) const
    {
        QStringList out;
        for (QLabel *label : dialog_->findChildren<QLabel *>(QLatin1String(name))) {
            out << label->text();
        }
        return out;
    }
    // Clicks the shown button of this name; false when there is none or it is disabled.
    bool click(const char *name) const
    {
        QPushButton *button = shown<QPushButton>(QLatin1String(name));
        if (!button || !button->isEnabled()) {
            return false;
        }
        button->click();
        return true;
    }
    // Answers the privacy question with "Choose file".
    static bool agreeToPrivacy()
    {
        auto *question = shownWindow<QDialog>("supportAttachmentPrivacy");
        auto *choose = question ? question->findChild<QPushButton *>(QStringLiteral("chooseFile")) : nullptr;
        if (!choose) {
            return false;
        }
        choose->click();
        return true;
    }
    // Attaches the next scripted file, as a user does, and waits until the dialog is idle again.
    bool attach()
    {
        const int before = picks_->calls;
        return click("supportAttachment") && agreeToPrivacy()
            && processUntil([&] { return picks_->calls > before && !dialog_->controller().busy(); });
    }
    static EditDialog *form() { return shownWindow<EditDialog>(); }

    std::shared_ptr<PickerScript> picks_ = std::make_shared<PickerScript>();
    SupportTicketDialog *dialog_ = nullptr;
};

} // namespace rarade::test
