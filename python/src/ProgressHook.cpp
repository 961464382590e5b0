#include "ProgressHook.h"

#include "CallArguments.h"

#include <utility>

ProgressHook::ProgressHook(py::object callback, std::size_t quietCalls)
    : callback_(std::move(callback)), quietCalls_(quietCalls)
{
}

bool ProgressHook::operator()(std::size_t done, std::size_t total)
{
    const bool moved = done != lastDone_;
    if (!moved && ++quiet_ < quietCalls_)
        return true;
    quiet_ = 0;
    lastDone_ = done;
    py::gil_scoped_acquire locked;
    try {
        if (PyErr_CheckSignals() != 0)
            throw py::error_already_set();
        if (!moved || callback_.is_none())
            return true;
        const py::object answer = callback_(done, total);
        if (answer.is_none())
            return true;
        const int carryOn = PyObject_IsTrue(answer.ptr());
        if (carryOn < 0)
            throw py::error_already_set();
        return carryOn != 0;
    } catch (...) {
        raised_ = std::current_exception();
        return false;
    }
}

void ProgressHook::RethrowRaised() const
{
    if (raised_)
        std::rethrow_exception(raised_);
}

py::object ReadProgress(const py::handle& value, const char* counting)
{
    if (IsBool(value)) {
        if (!ReadBool(value, "progress"))
            return py::none();
        return py::module_::import("emd_workbench._progress").attr("ProgressBar")(counting);
    }
    return ReadCallable(value, "progress");
}
