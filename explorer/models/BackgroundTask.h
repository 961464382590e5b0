// Long work off the GUI thread: a QtConcurrent run that reports its progress
// through a QPromise, in thousandths, and is stopped by cancelling its
// future. The work gets a progress callback in the library's form (done,
// total) -> go on; cancelling the future makes it return false. Work that
// goes on with a stage whose progress cannot be measured says so with the
// stage's name, as the future's progress text.
#pragma once

#include "explorer/data/ReadError.h"

#include <emd/Progress.h>

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace explorer {

// How a task ended: with a value, with the message of what it threw, or
// cancelled (the future then holds no outcome at all, or this one).
template <typename T>
struct TaskOutcome {
    std::optional<T> value;
    QString error;
};

// The progress the promise reports, as thousandths of the work.
inline constexpr int kProgressSteps = 1000;

// Says that the work goes on with an unmeasured stage of that name, after
// its measured part; returns false once the task is cancelled. A future
// takes a new progress text only with a higher progress value: the measured
// part fills the steps but the last, which the one stage takes.
using TaskStage = std::function<bool(const QString& name)>;

// Starts work(progress), or work(progress, stage), on the global thread
// pool; its result, or the message of the exception it threw, is the
// future's one result. A task stopped through its progress callback
// (emd::Cancelled, ReadCancelled), or cancelled before it ends, adds no
// result.
template <typename T, typename Work>
QFuture<TaskOutcome<T>> StartTask(Work work)
{
    return QtConcurrent::run([work = std::move(work)](QPromise<TaskOutcome<T>>& promise) {
        promise.setProgressRange(0, kProgressSteps);
        const emd::Progress progress = [&promise](std::size_t done, std::size_t total) {
            if (total > 0) {
                const double share = static_cast<double>(std::min(done, total)) / static_cast<double>(total);
                promise.setProgressValue(static_cast<int>(share * (kProgressSteps - 1)));
            }
            return !promise.isCanceled();
        };
        const TaskStage stage = [&promise](const QString& name) {
            promise.setProgressValueAndText(kProgressSteps, name);
            return !promise.isCanceled();
        };
        TaskOutcome<T> outcome;
        try {
            if constexpr (std::is_invocable_v<const Work&, const emd::Progress&, const TaskStage&>)
                outcome.value = work(progress, stage);
            else
                outcome.value = work(progress);
        } catch (const emd::Cancelled&) {
            return;
        } catch (const ReadCancelled&) {
            return;
        } catch (const std::bad_alloc&) {
            outcome.error = QStringLiteral("out of memory");
        } catch (const std::exception& failure) {
            outcome.error = QString::fromStdString(failure.what());
        }
        promise.addResult(std::move(outcome));
    });
}

} // namespace explorer
