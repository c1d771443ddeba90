/*
 * Queues and times requests in front of another transport. sendThrough takes a slot through
 * acquire, sends with an abort signal of its own, waits for the headers and wraps the body in a
 * ManagedBodyReader. The slot stays taken until the body ends, fails, stalls, is cancelled or
 * dropped, or the client closes; these ways lead to RequestState::finish, which gives it back
 * once. Gate is the state shared by the client, its requests and their coroutines. There are no
 * locks, so all of it, timers included, counts on running in one thread.
 */
#include "app/net/http/managed_http_client.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace rarade {

namespace {

struct RequestState;

// A queued request: slot is completed when an ending request hands over its place, and failed when
// the wait runs out or the client closes.
struct Waiter {
    Completion<> slot;
    TimerHandle timer;
};

} // namespace

// Held by shared_ptr from the client and from each request, so a request that ends after the
// client is gone still has a gate to report to. The entries in finishers are weak because the
// states own the gate, and strong ones would form a cycle.
struct ManagedHttpClient::Gate {
    std::unique_ptr<HttpTransport> inner;
    qint64 maxActive;
    TimerSource &timers;
    std::deque<std::shared_ptr<Waiter>> waiters;
    std::vector<std::weak_ptr<RequestState>> finishers;
    qint64 active = 0;
    bool closed = false;

    Gate(std::unique_ptr<HttpTransport> innerClient, qint64 limit, TimerSource &timerSource)
        : inner(std::move(innerClient))
        , maxActive(limit)
        , timers(timerSource)
    {
    }

    // Gives a slot back, or hands it to the first waiter without changing `active`.
    void release()
    {
        if (waiters.empty() || closed) {
            --active;
            return;
        }
        // active stays as it is here: with 8 of 8 slots taken, the waiter steps into the place of
        // the ending request and the count remains 8. Lowering it first would let a new request
        // slip in ahead of the queue.
        auto waiter = waiters.front();
        waiters.pop_front();
        waiter->timer.cancel();
        waiter->slot.complete();
    }

    void removeWaiter(const std::shared_ptr<Waiter> &waiter) { std::erase(waiters, waiter); }
};

namespace {

using Gate = ManagedHttpClient::Gate;

// One request from its slot to its end. `finish` runs exactly once, on whichever way out comes first.
struct RequestState : std::enable_shared_from_this<RequestState> {
    std::shared_ptr<Gate> gate;
    AbortSignal done;
    bool finished = false;
    TimerHandle timer;
    std::unique_ptr<BodyReader> inner;
    // Set by the first next(). Until then a stall is only noted in stalled, and the first next()
    // turns it into an error.
    bool listened = false;
    bool stalled = false;
    bool paused = false;
    bool waiting = false;
    // The pending next() of the reader, failed by the silence limit.
    std::optional<Completion<std::optional<QByteArray>>> pending;
    // The error that ended the body, kept so that later next() calls throw it again.
    std::exception_ptr bodyError;
    bool ended = false;
    bool cancelled = false;

    RequestState(std::shared_ptr<Gate> owner, const AbortSignal &callerAbort)
        : gate(std::move(owner))
        , done(AbortSignal::childOf(callerAbort))
    {
    }

    ~RequestState() { finish(); }

    void finish()
    {
        if (finished) {
            return;
        }
        // Set before the calls below, so that a finish() they may lead back to returns at once and
        // the slot is not released twice.
        finished = true;
        timer.cancel();
        std::erase_if(gate->finishers, [this](const std::weak_ptr<RequestState> &entry) {
            auto locked = entry.lock();
            return !locked || locked.get() == this;
        });
        done.abort();
        gate->release();
    }

    void arm()
    {
        timer.cancel();
        // A strong reference here would keep an abandoned request, and its slot, alive until the
        // timer fires.
        std::weak_ptr<RequestState> weak = weak_from_this();
        timer = gate->timers.start(ManagedHttpClient::bodyIdleTimeout, [weak] {
            if (auto self = weak.lock()) {
                self->timeout();
            }
        });
    }

    // The body stayed silent for the whole limit while nobody held a chunk.
    void timeout()
    {
        auto keep = shared_from_this();
        stalled = true;
        // The reader learns of the stall before the abort can reach it as an abort.
        if (listened) {
            bodyError = std::make_exception_ptr(TimeoutError("Transport response stalled"));
            if (pending) {
                // Emptied before the failure is passed on, as the reader may resume at once and
                // resets pending itself.
                auto completion = *std::exchange(pending, std::nullopt);
                completion.fail(bodyError);
            }
        }
        done.abort();
        if (inner) {
            inner->cancel();
        }
        finish();
    }
};

// Awaits the inner reader's next chunk and hands it to the pending completion, unless the silence
// limit already failed it. Holds the state so the inner reader outlives its own pending next().
QCoro::Task<> pullChunk(std::shared_ptr<RequestState> state, Completion<std::optional<QByteArray>> completion)
{
    try {
        auto chunk = co_await state->inner->next();
        completion.complete(std::move(chunk));
    } catch (...) {
        completion.fail(std::current_exception());
    }
}

class ManagedBodyReader final : public BodyReader {
public:
    explicit ManagedBodyReader(std::shared_ptr<RequestState> state)
        : state_(std::move(state))
    {
    }
    // Dropping a response without reading it to the end gives its slot back here.
    ~ManagedBodyReader() override { cancel(); }

    Task<std::optional<QByteArray>> next() override { return nextOf(state_); }

    void pause() override
    {
        if (state_->paused) {
            return;
        }
        state_->paused = true;
        state_->timer.cancel();
        if (state_->inner) {
            state_->inner->pause();
        }
    }

    void resume() override
    {
        if (!state_->paused) {
            return;
        }
        state_->paused = false;
        // Not while the caller is busy with a chunk: the limit measures the silence of the
        // transport, not the pace of the caller.
        if (!state_->finished && (!state_->listened || state_->waiting)) {
            state_->arm();
        }
        if (state_->inner) {
            state_->inner->resume();
        }
    }

    void cancel() override
    {
        if (state_->ended || state_->cancelled) {
            return;
        }
        state_->cancelled = true;
        if (!state_->bodyError) {
            state_->bodyError = std::make_exception_ptr(ClientError("Response body cancelled"));
        }
        state_->finish();
        if (state_->inner) {
            state_->inner->cancel();
        }
    }

private:
    // Static and given the state by value: the coroutine keeps the state alive even if the reader
    // is destroyed while a chunk is awaited.
    static Task<std::optional<QByteArray>> nextOf(std::shared_ptr<RequestState> state)
    {
        if (!state->listened) {
            state->listened = true;
            if (state->stalled || state->gate->closed) {
                state->bodyError = std::make_exception_ptr(ClientError("Transport response unavailable"));
            }
        }
        if (state->bodyError) {
            std::rethrow_exception(state->bodyError);
        }
        if (state->ended) {
            co_return std::nullopt;
        }
        Completion<std::optional<QByteArray>> completion;
        state->pending = completion;
        state->waiting = true;
        if (!state->paused) {
            state->arm();
        }
        (void)pullChunk(state, completion);
        std::exception_ptr failure;
        std::optional<QByteArray> chunk;
        try {
            auto received = co_await completion;
            chunk = std::move(received);
        } catch (...) {
            failure = std::current_exception();
        }
        state->waiting = false;
        state->pending.reset();
        // The reader holds the chunk now: the silence limit waits for the next call.
        state->timer.cancel();
        if (failure) {
            // A stall or cancel() has already set its own error, which says more than the abort it
            // causes in the inner reader.
            if (!state->bodyError) {
                state->bodyError = failure;
            }
            state->finish();
            std::rethrow_exception(state->bodyError);
        }
        if (!chunk) {
            state->ended = true;
            state->finish();
        }
        co_return chunk;
    }

    std::shared_ptr<RequestState> state_;
};

// Returns with one slot counted in active and owned by the caller, or throws with none taken. With
// 8 slots and 32 queue places all in use, the 41st request is refused at once.
Task<> acquire(std::shared_ptr<Gate> gate)
{
    if (gate->closed) {
        throw ClientError("Transport closed");
    }
    if (gate->active < gate->maxActive) {
        ++gate->active;
        co_return;
    }
    if (static_cast<qint64>(gate->waiters.size()) >= ManagedHttpClient::maxQueued) {
        throw ClientError("Transport busy");
    }
    auto waiter = std::make_shared<Waiter>();
    gate->waiters.push_back(waiter);
    std::weak_ptr<Waiter> weakWaiter = waiter;
    std::weak_ptr<Gate> weakGate = gate;
    waiter->timer = gate->timers.start(ManagedHttpClient::queueWait, [weakWaiter, weakGate] {
        auto self = weakWaiter.lock();
        if (!self) {
            return;
        }
        // Taken out of the queue before it fails; otherwise release() could hand the slot to a
        // waiter that has given up, and the slot would be lost.
        if (auto owner = weakGate.lock()) {
            owner->removeWaiter(self);
        }
        self->slot.fail(TimeoutError("Transport queue wait timed out"));
    });
    co_await waiter->slot;
}

// Hands a response that came after its header limit straight back, so the connection is freed.
QCoro::Task<> drainLate(Task<HttpResponse> innerSend, Completion<HttpResponse> headers)
{
    try {
        auto response = co_await std::move(innerSend);
        if (headers.isDone()) {
            if (response.body) {
                response.body->cancel();
            }
        } else {
            headers.complete(std::move(response));
        }
    } catch (...) {
        headers.fail(std::current_exception());
    }
}

Task<HttpResponse> sendThrough(std::shared_ptr<Gate> gate, HttpRequest request)
{
    co_await acquire(gate);
    auto state = std::make_shared<RequestState>(gate, request.abort);
    gate->finishers.push_back(state);
    // close() works on a copy of finishers, so a state added after that copy was taken must end
    // itself.
    if (gate->closed) {
        state->finish();
        throw ClientError("Transport closed");
    }
    auto caller = std::make_shared<const HttpRequest>(request);
    HttpRequest forward = request;
    forward.abort = state->done;
    const Milliseconds limit = ManagedHttpClient::headerLimit(request);

    Completion<HttpResponse> headers;
    TimerHandle headerTimer = gate->timers.start(limit, [headers, weak = std::weak_ptr<RequestState>(state)] {
        if (headers.isDone()) {
            return;
        }
        // Fails first and aborts second: the abort may make the inner send throw, and the caller
        // is to see the timeout.
        headers.fail(TimeoutError("Transport headers timed out"));
        if (auto self = weak.lock()) {
            self->done.abort();
        }
    });
    std::exception_ptr failure;
    try {
        (void)drainLate(gate->inner->send(std::move(forward)), headers);
    } catch (...) {
        failure = std::current_exception();
    }
    std::optional<HttpResponse> received;
    if (!failure) {
        try {
            auto response = co_await headers;
            received.emplace(std::move(response));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    headerTimer.cancel();
    if (failure) {
        state->finish();
        std::rethrow_exception(failure);
    }
    HttpResponse response = std::move(*received);
    state->inner = std::move(response.body);
    // The silence limit starts with the headers, so a body nobody begins to read within 45 seconds
    // loses its slot.
    state->arm();
    response.body = std::make_unique<ManagedBodyReader>(state);
    response.request = caller;
    co_return response;
}

} // namespace

ManagedHttpClient::ManagedHttpClient(
    std::unique_ptr<HttpTransport> inner, qint64 maxActive, TimerSource &timers)
    : gate_(std::make_shared<Gate>(std::move(inner), maxActive, timers))
{
}

ManagedHttpClient::~ManagedHttpClient()
{
    close();
}

Task<HttpResponse> ManagedHttpClient::send(HttpRequest request)
{
    return sendThrough(gate_, std::move(request));
}

void ManagedHttpClient::close()
{
    auto gate = gate_;
    if (gate->closed) {
        return;
    }
    // Set first, so that the finish() calls below lower active instead of serving waiters.
    gate->closed = true;
    auto waiters = std::exchange(gate->waiters, {});
    for (auto &waiter : waiters) {
        waiter->timer.cancel();
        waiter->slot.fail(ClientError("Transport closed"));
    }
    // A copy, since finish() erases entries from the original.
    const auto finishers = gate->finishers;
    for (const auto &entry : finishers) {
        if (auto state = entry.lock()) {
            state->finish();
        }
    }
    gate->inner->close();
}

qint64 ManagedHttpClient::maxActive() const
{
    return gate_->maxActive;
}

qint64 ManagedHttpClient::active() const
{
    return gate_->active;
}

qint64 ManagedHttpClient::queued() const
{
    return static_cast<qint64>(gate_->waiters.size());
}

Milliseconds ManagedHttpClient::headerLimit(QByteArrayView method, QByteArrayView path)
{
    const bool get = method == QByteArrayView("GET");
    // A GET on such a path keeps the 25 seconds; only other methods get 780.
    if (!get && path.contains(QByteArrayView("/document-intelligence/"))) {
        return documentIntelligenceHeaderTimeout;
    }
    return get ? headerTimeout : writeHeaderTimeout;
}

Milliseconds ManagedHttpClient::headerLimit(const HttpRequest &request)
{
    const QByteArray path = request.parsedUrl().path(QUrl::FullyEncoded).toUtf8();
    const Milliseconds gate = headerLimit(request.method, path);
    // A request can lengthen the limit but not shorten it: for a GET, 10 seconds become 25 and 90
    // stay 90.
    return std::max(gate, request.headerLimit.value_or(gate));
}

} // namespace rarade
