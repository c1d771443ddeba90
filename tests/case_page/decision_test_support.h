#pragma once

#include "app/case_page/judgment_editors.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/page_controller.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>

// The fixture of the decision and completion flows: a plain page that hosts them, the flow run to
// its end on that page, and the forms it opens found and filled by field key.
namespace rarade::test {

class HostPage : public QWidget {
public:
    explicit HostPage(const PageContext &context)
        : controller(new PageController(context, this))
    {
        setObjectName(QStringLiteral("hostPage"));
    }
    PageController *controller;
};

template<class Base> class DecisionFlow : public Base {
protected:
    HostPage &host()
    {
        if (!host_) {
            host_ = &this->template open<HostPage>();
        }
        return *host_;
    }
    // The host page's controller, which the flows run on.
    PageController &page() { return *host().controller; }
    // Runs the flow on the host page; finished() tells when it is over.
    void start(Task<> flow)
    {
        done_ = std::make_shared<bool>(false);
        launch(&host(), flagged(std::move(flow), done_), [](const ApiFailure &) {});
    }
    bool finished() const
    {
        return processUntil([this] { return *done_; });
    }
    bool over() const { return done_ && *done_; }

    // The shown edit form, other than `except`.
    static EditDialog *form(const EditDialog *except = nullptr)
    {
        EditDialog *found = nullptr;
        processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<EditDialog *>(widget);
                if (dialog && dialog != except && dialog->isVisible()) {
                    found = dialog;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    static int field(const EditDialog &dialog, const QString &key)
    {
        const auto &fields = dialog.controller().fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].key == key) {
                return int(i);
            }
        }
        ADD_FAILURE() << "no field " << key.toStdString();
        return -1;
    }
    // Types a text, chooses an option or picks a record ("id" as the text) by the field's kind.
    static void fill(EditDialog &dialog, const QString &key, const QString &text)
    {
        EditDialogController &controller = dialog.controller();
        const int i = field(dialog, key);
        const FieldSpec &entry = controller.fields()[size_t(i)];
        if (entry.effectivePicker()) {
            controller.pick(i, text, text);
        } else if (entry.options) {
            controller.choose(i, text);
        } else {
            controller.setText(i, text);
        }
    }
    // Saves; true when the form closed, false when it stayed open with its reason.
    static bool submit(EditDialog &dialog)
    {
        QPointer<EditDialog> held = &dialog;
        held->controller().save();
        processUntil([&] {
            return !held || !held->isVisible()
                || (!held->controller().saving() && held->controller().error());
        });
        return !held || !held->isVisible();
    }
    static QString errorOf(const EditDialog &dialog)
    {
        return dialog.controller().error().value_or(QString());
    }

    // Adds one order through the editor's own form.
    static bool addOrder(EditDialog &owner, const QString &title, const QString &day)
    {
        auto *editor = owner.findChild<case_deadline_panel::CourtOrderEditor *>();
        if (!editor) {
            return false;
        }
        editor->addButton()->click();
        EditDialog *order = form(&owner);
        if (!order) {
            return false;
        }
        fill(*order, QStringLiteral("title"), title);
        fill(*order, QStringLiteral("due_date"), day);
        return submit(*order);
    }

    Json lastBody(const QByteArray &path, const QByteArray &method = "POST") const
    {
        const auto requests = this->requestsTo(path, method);
        return requests.empty() ? Json() : json::parse(requests.back().body);
    }

private:
    static Task<> flagged(Task<> flow, std::shared_ptr<bool> done)
    {
        co_await std::move(flow);
        *done = true;
    }

    QPointer<HostPage> host_;
    std::shared_ptr<bool> done_;
};

using DecisionFlowTest = DecisionFlow<PageTest>;

} // namespace rarade::test
