// What the engine calls back, on the calling thread, as a decomposition goes
// on: the Python progress callback, and the check for Ctrl-C.
#pragma once

#include <emd/Progress.h>

#include <pybind11/pybind11.h>

#include <cstddef>
#include <exception>
#include <functional>

namespace py = pybind11;

// The engine calls this with the interpreter lock released. It takes the lock
// to hand the count to the Python callback and to see whether Ctrl-C was
// pressed. The callback is called whenever the count of work done moves on
// (after each member of an ensemble, each mode of a decomposition); between
// two such calls, Ctrl-C is looked for every quietCalls calls, so that a
// check costs nothing beside the work between them. Whatever Python raised is
// kept and the run cancelled, so that the caller gets the original exception
// back rather than the engine's cancellation.
// The progress argument of a call: a callable, None or False for none, or
// True for a ready bar (emd_workbench._progress.ProgressBar) named after what
// it counts, which finishes itself when the call lets it go.
py::object ReadProgress(const py::handle& value, const char* counting);

class ProgressHook {
public:
    ProgressHook(py::object callback, std::size_t quietCalls);

    bool operator()(std::size_t done, std::size_t total);

    // Re-raises what the callback (or a signal handler) raised, if anything.
    void RethrowRaised() const;

private:
    py::object callback_;
    std::size_t quietCalls_;
    std::size_t quiet_ = 0;
    std::size_t lastDone_ = 0;
    std::exception_ptr raised_;
};

// run(hook) with the interpreter lock released, so that other Python threads
// go on meanwhile: the engine's cancellation, where the callback (or Ctrl-C)
// raised, comes out as what was raised.
template <typename Run>
auto RunUnlocked(ProgressHook& hook, const Run& run)
{
    py::gil_scoped_release unlocked;
    try {
        return run(emd::Progress(std::ref(hook)));
    } catch (const emd::Cancelled&) {
        py::gil_scoped_acquire locked;
        hook.RethrowRaised();
        throw;
    }
}
