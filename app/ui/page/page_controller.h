#pragma once

#include "app/core/abort.h"
#include "app/core/errors.h"
#include "app/core/task.h"
#include "app/net/api/api_failure.h"
#include "app/ui/page/page_context.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <utility>

class QWidget;

// The base of every page's controller: it holds the page's context and its state, and it owns the
// abort scope of everything the page waits for. Its work ends with its page: as the object that owns
// it (the page, or a dialog) starts to go, and still whole itself, the controller's signals stop
// reaching anyone and its requests and timers are aborted, so its coroutines end at their next
// await while the controller's state still stands; a controller without an owner does the same as
// it goes. Page code therefore needs no self guards, on two rules: every request and timer it
// awaits takes abortSignal(), and anything else is awaited through untilClosed(); and a coroutine
// catches no failure of an await in order to reach the page: failures go to run()'s handler, which
// runs only while the controller lives.
namespace rarade {

class PageController : public QObject {
    Q_OBJECT

public:
    enum class Status { idle, loading, loaded, failed };

    struct State {
        Status status = Status::idle;
        // While failed: the text the user reads, and whether trying again may help.
        QString failure;
        bool retry = false;

        static State failed(QString text, bool retry) { return { Status::failed, std::move(text), retry }; }
        bool operator==(const State &) const = default;
    };

    explicit PageController(PageContext context, QObject *parent = nullptr);
    ~PageController() override;

    const PageContext &context() const { return context_; }
    const State &state() const { return state_; }
    // The signal every request and timer of the controller takes: it fires when the controller goes.
    const AbortSignal &abortSignal() const { return abort_; }

    // The page the controller serves: its flows open their dialogs over it and show their notices on
    // it. The widget that owns the controller (or owns the controller that owns it) unless another
    // was set; none for a controller without a page, or once the page set has gone.
    QWidget *host() const;
    void setHost(QWidget *host);
    // The page is still on screen: a flow checks it after an await before it shows anything more
    // over the page. A controller without a page counts as shown.
    bool shown() const;

    // Whether trying again may help after this failure: a lost connection, a time limit or a server
    // fault may pass; a refusal will not.
    static bool retryMakesSense(const ApiFailure &failure);

Q_SIGNALS:
    // Anything shown changed.
    void changed();

public:
    // Starts task on this controller's scope; a failure of the handler's type reaches onFailure
    // while the controller lives. Once the controller has gone nothing of the task runs and its
    // failures are dropped: there is no page left to tell. A page's widget starts the coroutines of
    // its own dialogs here too, so that they end with the page.
    template<class Handler> void run(Task<> task, Handler onFailure)
    {
        watchOwner();
        launch(this, std::move(task), std::move(onFailure));
    }
    // As above; an ApiFailure sets the failed state.
    void run(Task<> task);

    // Awaits an operation that takes no abort signal of its own (a dialog, a local file, the
    // offline queue): when the controller goes first, the awaiting coroutine ends here and the
    // operation runs on unwatched to its end. Requests and timers take abortSignal() instead.
    template<class T> Task<T> untilClosed(Task<T> operation) const
    {
        return untilAborted<T>(std::move(operation), abort_);
    }

protected:
    // Sets the state and tells the page when it differs.
    void setState(State state);
    // The failed state for a failure: its text and whether to offer retry.
    State failedState(const ApiFailure &failure) const;

private:
    // Follows the owner the controller has now (a page may adopt its controller after making it).
    void watchOwner();
    // Ends the work of the controller and of the controllers it owns: their signals go silent, then
    // their scopes abort.
    void close();

    PageContext context_;
    AbortScope scope_;
    AbortSignal abort_;
    State state_;
    QObject *watched_ = nullptr;
    QMetaObject::Connection ownerGone_;
    QPointer<QWidget> host_;
    bool hosted_ = false;
};

} // namespace rarade
